// Whole Z reduction documents as the mirror prints them in layouts A, B and C, for the tests
// that read a reduction back from its mirror.
#pragma once

#include <string>

#include "mirror/mirror_test_blocks.h"
#include "mirror/report_scenarios.h"

namespace norvane::test {

// A Z reduction of a day with sales: two ICMS rates and one ISSQN rate, two non-fiscal entries,
// totals apart from each other.
inline stReportScenario SoldDay() {
  stReportScenario s = ReadingScenario();
  s.bReduction = true;
  s.iMovementDate = kMovementDay;
  s.iCoo = 1301;
  s.llIssqnCancel = 700;
  s.llIssqnSurcharge = 800;
  s.llNonFiscalCancel = 900;
  s.llNonFiscalDiscount = 1000;
  s.llNonFiscalSurcharge = 1100;
  s.iCcdNotIssued = 6;
  s.nonFiscal = {{"SANGRIA", 3, 5000, 0}, {"SUPRIMENTO", 2, 10000, 1}};
  return s;
}

// The whole reduction document of a layout: header, body, footer.
inline Lines Document(char cLayout, const stReportScenario& s) {
  CMirrorWriter m;
  stMirrorFooterId footer = MakeFooterId();
  stMirrorConsumer noConsumer{};
  stMirrorConsumerC noConsumerC{};
  stMirrorCountersA countersA = MakeCountersA();
  stMirrorCountersBC countersBC = MakeCountersBC();
  countersA.iCoo = countersBC.iCoo = s.iCoo;
  if (cLayout == 'A') {
    stMirrorDocIdA id = MakeDocId<stMirrorDocIdA>();
    m.RenderDocHeaderA(kMirrorDocReduction, &id, &noConsumer, &countersA, kDay, kSeconds, 0, "");
    RenderReductionA(m, BuildReportTotals(s));
    m.RenderDocFooterA(kMirrorDocReduction, &footer, &noConsumer, kDay + 2, kSeconds, 0, "JOAO",
                       kCode36, kGrandTotal);
  } else if (cLayout == 'B') {
    stMirrorDocIdB id = MakeDocIdB(0);
    m.RenderDocHeaderB(kMirrorDocReduction, &id, &noConsumer, &countersBC, kDay, kSeconds, 0, "");
    RenderReductionB(m, BuildReportTotals3(s));
    m.RenderDocFooterB(kMirrorDocReduction, &footer, &noConsumer, kDay + 2, kSeconds, 0, "JOAO",
                       kCode36, kGrandTotal);
  } else {
    stMirrorDocIdC id = MakeDocIdC(0);
    m.RenderDocHeaderC(kMirrorDocReduction, &id, &noConsumerC, &countersBC, kDay, kSeconds, 0,
                       "");
    RenderReductionC(m, BuildReportTotals4(s));
    m.RenderDocFooterC(kMirrorDocReduction, &footer, &noConsumerC, kDay + 2, kSeconds, 0, "JOAO",
                       kCode36, kGrandTotal);
  }
  return BufferedLines(m);
}

}  // namespace norvane::test
