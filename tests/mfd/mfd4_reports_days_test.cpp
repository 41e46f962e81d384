// Seeded generation 4 days with readings, managerial reports, fiscal-memory readings and
// reductions, document by document against the builder's ledger: the counters of every header,
// the totals of every X reading and Z, and the Z's 60M and 60A day totals.
#include "mfd4_reports_fixture.h"
#include "mirror/mirror_blocks.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

class Mfd4ReportsDaysTest : public Mfd4ReportsFixture {};

std::string Ll(int64_t ll) { return std::to_string(ll); }

TEST_F(Mfd4ReportsDaysTest, SeededDaysMatchTheLedgerDocumentByDocument) {
  int iReductions = 0, iGerencial = 0, iMemoryReadings = 0, iXReadings = 0;
  for (uint64_t llSeed = 1; llSeed <= 10; ++llSeed) {
    for (char cType : {'4', '3'}) {
      SCOPED_TRACE(std::to_string(llSeed) + " " + cType);
      CMfd4DumpBuilder b;
      Mfd4RandomDump(b, llSeed, 3, cType);
      const int iFlag = static_cast<int>(llSeed % 2);
      ASSERT_EQ(Run(b.Data(), iFlag).eResult, eMfdRunResult::kCompleted) << Report();
      EXPECT_EQ(Report(), "");

      // Every document but the short reduction of a dump with text tables has a header.
      std::vector<const stMfd4LedgerRecord*> documents, reductions, readings;
      for (const stMfd4LedgerRecord& r : b.Ledger().records) {
        if (r.iKind < 0 || (r.iTemplate == 3 && cType == '3')) continue;
        documents.push_back(&r);
        // Each further printed copy of a credit voucher repeats its header and counters.
        if (r.credit) documents.insert(documents.end(), r.credit->copies.size(), &r);
        if (r.iTemplate == 3) reductions.push_back(&r);
        if (r.iTemplate == 5 || r.iTemplate == 10 || r.iTemplate == 11) readings.push_back(&r);
        iGerencial += r.iTemplate == 7;
        iMemoryReadings += r.iTemplate == 4;
        iXReadings += r.iTemplate == 5;
      }
      const Calls headers = CallsOf("MirrorDocHeader");
      ASSERT_EQ(headers.size(), documents.size());
      for (size_t i = 0; i < documents.size(); ++i) {
        const stMfd4LedgerRecord& r = *documents[i];
        SCOPED_TRACE(std::to_string(r.iTemplate) + " at " + std::to_string(r.llOffset));
        const auto& counters = m_fanOut->Block<stMirrorCountersBC>(BlockAt(headers[i], 2));
        EXPECT_EQ(counters.iCoo, r.counters.iCoo);
        EXPECT_EQ(counters.iGnf, r.counters.iGnf);
        EXPECT_EQ(counters.iGrg, r.counters.iGrg);
        // A short reduction clears nothing the parser holds, so only a type '4' dump keeps the counts.
        if (r.iTemplate == 7 && r.iReportCount != 0 && cType == '4') {
          EXPECT_EQ(counters.iCer, r.iReportCount);
        }
      }

      // The readings' and reductions' totals are those their blocks carried (a type '3' dump's
      // blocks carry the day's accumulators, not the tables' amounts).
      const Calls readingCalls = CallsOf("MirrorReading");
      ASSERT_EQ(readingCalls.size(), readings.size());
      for (size_t i = 0; i < readings.size(); ++i) {
        const auto& t = m_fanOut->Block<stReportTotals4>(BlockAt(readingCalls[i], 0));
        EXPECT_EQ(t.llGrandTotal, readings[i]->reportTotals ? readings[i]->reportTotals->llGt : t.llGrandTotal);
        if (readings[i]->reportTotals) {
          EXPECT_EQ(t.llGrossSales, readings[i]->reportTotals->day[0]);
        }
      }
      const Calls reductionCalls = CallsOf("MirrorReduction");
      const Calls masters = CallsOf("Sin60M");
      const Calls partials = CallsOf("Sin60A");
      ASSERT_EQ(reductionCalls.size(), reductions.size());
      ASSERT_EQ(masters.size(), reductions.size());
      for (size_t i = 0; i < reductions.size(); ++i) {
        const stMfd4LedgerRecord& z = *reductions[i];
        const stMfd4Totals& carried = *z.reportTotals;
        const auto& t = m_fanOut->Block<stReportTotals4>(BlockAt(reductionCalls[i], 0));
        EXPECT_EQ(t.aiCounters[kTotalsCrzBC], z.iCrz - 1);
        EXPECT_EQ(t.llGrossSales, carried.day[0]);
        EXPECT_EQ(t.llIcmsCancel, carried.day[1]);
        EXPECT_EQ(t.llIssqnTotal, carried.day[4]);
        EXPECT_EQ(t.llChangeTotal, carried.day[29]);
        EXPECT_EQ(t.llGrandTotal, carried.llGt);
        const std::string sMaster = masters[i];
        EXPECT_EQ(sMaster.substr(sMaster.find(", ") + 2),
                  std::to_string(z.counters.iFirstCoo) + ", " + std::to_string(z.iCoo) + ", " +
                      std::to_string(z.iCrz - 1) + ", " + std::to_string(z.counters.iCro) + ", " +
                      Ll(carried.day[0]) + ", " + Ll(carried.llGt) + ")");
        const std::string sAt = "Sin60A(" + std::to_string(z.iMovementDay) + ", " + std::to_string(z.iCrz - 1);
        auto has = [&](const std::string& sCode, int64_t llValue) {
          return std::find(partials.begin(), partials.end(), sAt + ", \"" + sCode + "\", " + Ll(llValue) + ")") !=
                 partials.end();
        };
        EXPECT_TRUE(has("CANC", carried.day[1] + carried.day[5]));
        EXPECT_TRUE(has("DESC", carried.day[2] + carried.day[6]));
        EXPECT_TRUE(has("F", carried.day[11]));
      }
      EXPECT_EQ(m_pParser->Counters().ai[kTotalsCooBC], b.Counters().iCoo);
      EXPECT_EQ(m_pParser->Accounts().llGrandTotal, b.Totals().llGt);
      iReductions += static_cast<int>(reductions.size());
    }
  }
  // The seeds reach every document of the kind.
  EXPECT_GT(iReductions, 5);
  EXPECT_GT(iGerencial, 5);
  EXPECT_GT(iMemoryReadings, 2);
  EXPECT_GT(iXReadings, 5);
}

}  // namespace
}  // namespace norvane::test::mfd4
