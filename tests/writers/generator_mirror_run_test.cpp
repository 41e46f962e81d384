// Whole runs of the mirror and the XML file through the run feeder: the fiscal-memory reading's
// sections and every document of the detail tape, as the readers and parsers of each generation
// send them. The mirror file is compared with the lines the renderers of the run's layout write
// for the same records in the same order (rendered here apart from the generator's dispatch),
// and the XML file is read back through the checker.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "mirror/mirror_cancellations.h"
#include "mirror/mirror_items.h"
#include "mirror/mirror_lmf.h"
#include "mirror/mirror_notices.h"
#include "mirror/mirror_report_body.h"
#include "mirror/mirror_totals.h"
#include "support/fiscal_run_scenario.h"
#include "support/recording_generator.h"
#include "support/regcheck/regcheck.h"
#include "support/run_feeder.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using Out = CFiscalFileGenerator;

// iOpenOutputs, iCloseOutputs and OutputName must all get this same prefix, or a test would look
// for a file under another name. The finished files are run_ESP.txt and run_.xml in the out
// folder.
const char kPrefix[] = "\\out\\run";
// Lies in the same folder as the generator's outputs, so it also turns up in the file listing
// checked by the first test.
const char kExpectedPath[] = "\\out\\expected_ESP.txt";

// Passed field by field to iSetRange. With kind 1 the bounds are CRZ numbers, as in the second
// test's {13, 14, 1}.
struct stRange {
  int32_t iStart, iEnd, iKind;
};
constexpr stRange kEveryDay = {0, 13880, 0};

// A generator whose mirror operations render the records with the renderers of the layout the
// test names, into a writer of its own, whatever its own dispatch would do; every reading section
// is also listed. An operation not taken here reaches the generator's own mirror, not the
// writer, so the comparison shows it. The reading's range test is the generator's.
class CExpectedMirror : public CFiscalFileGenerator {
 public:
  // The code goes to the base generator, while cLayout alone steers the choices made here, so a
  // caller has to pass a matching pair such as 3 and 'B'. The range is used twice: set on the base
  // it drives bMirrorAccepts, and kept in m_range it feeds the reading's header.
  CExpectedMirror(int32_t iCode, char cLayout, CMirrorWriter& w, const stRange& range)
      : CFiscalFileGenerator(iCode), m_c(cLayout), m_w(w), m_range(range) {
    iSetRange(range.iStart, range.iEnd, range.iKind);
    iSetMirrorMask(0xFF);
  }

  // Names in call order, added before any range test, so a section that renders no line is still
  // listed.
  std::vector<std::string> sections;

  // The id type selects the overload and m_c then has to agree; a header sent with another
  // layout's records renders nothing, and its lines are missing from the expected text. The three
  // leading arguments stay unnamed because the document operations make no range test here. A
  // caller that wants documents kept out must remove them from the run before feeding it.
  void MirrorDocHeader(int32_t, int32_t, int32_t, int32_t iType, const stMirrorDocIdA& id,
                       const stMirrorConsumer& consumer, const stMirrorCountersA& counters, int32_t iDocDay,
                       int32_t iSeconds, int32_t iDaylight, const char* szText) override {
    if (m_c == 'A') m_w.RenderDocHeaderA(iType, &id, &consumer, &counters, iDocDay, iSeconds, iDaylight, szText);
  }
  void MirrorDocHeader(int32_t, int32_t, int32_t, int32_t iType, const stMirrorDocIdB& id,
                       const stMirrorConsumer& consumer, const stMirrorCountersBC& counters, int32_t iDocDay,
                       int32_t iSeconds, int32_t iDaylight, const char* szText) override {
    if (m_c == 'B') m_w.RenderDocHeaderB(iType, &id, &consumer, &counters, iDocDay, iSeconds, iDaylight, szText);
  }
  // Layout C has its own id and consumer types but shares the counters type with layout B.
  void MirrorDocHeader(int32_t, int32_t, int32_t, int32_t iType, const stMirrorDocIdC& id,
                       const stMirrorConsumerC& consumer, const stMirrorCountersBC& counters, int32_t iDocDay,
                       int32_t iSeconds, int32_t iDaylight, const char* szText) override {
    if (m_c == 'C') m_w.RenderDocHeaderC(iType, &id, &consumer, &counters, iDocDay, iSeconds, iDaylight, szText);
  }
  // Layouts A and B send the same record types, so the overload cannot tell them apart and m_c
  // makes the choice. Under 'C' this overload writes nothing.
  void MirrorDocFooter(int32_t, int32_t, int32_t, int32_t iType, const stMirrorFooterId& id,
                       const stMirrorConsumer& consumer, int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                       const char* szOperator, const char* szCode, const char* szGt) override {
    if (m_c == 'A') {
      m_w.RenderDocFooterA(iType, &id, &consumer, iDocDay, iSeconds, iDaylight, szOperator, szCode, szGt);
    } else if (m_c == 'B') {
      m_w.RenderDocFooterB(iType, &id, &consumer, iDocDay, iSeconds, iDaylight, szOperator, szCode, szGt);
    }
  }
  // Differs from the footer above only in the consumer type, which is what brings layout C's calls
  // here.
  void MirrorDocFooter(int32_t, int32_t, int32_t, int32_t iType, const stMirrorFooterId& id,
                       const stMirrorConsumerC& consumer, int32_t iDocDay, int32_t iSeconds, int32_t iDaylight,
                       const char* szOperator, const char* szCode, const char* szGt) override {
    if (m_c == 'C') {
      m_w.RenderDocFooterC(iType, &id, &consumer, iDocDay, iSeconds, iDaylight, szOperator, szCode, szGt);
    }
  }
  // For items and item cancellations the layout is part of the operation's name, so m_c is not
  // asked: the operation the feeder calls decides the renderer.
  void MirrorItem(int32_t, int32_t, int32_t, const stMirrorItem& item) override { RenderItem(m_w, item); }
  void MirrorItemB(int32_t, int32_t, int32_t, const stMirrorItem& item) override { RenderItemB(m_w, item); }
  void MirrorItemC(int32_t, int32_t, int32_t, const stMirrorItem& item) override { RenderItemC(m_w, item); }
  void MirrorItemCancel(int32_t, int32_t, int32_t, const stMirrorItemCancel& c) override { RenderItemCancel(m_w, c); }
  void MirrorItemCancelB(int32_t, int32_t, int32_t, const stMirrorItemCancel& c) override {
    RenderItemCancelB(m_w, c);
  }
  void MirrorItemCancelC(int32_t, int32_t, int32_t, const stMirrorItemCancel& c) override {
    RenderItemCancelC(m_w, c);
  }
  // Discounts, surcharges and their cancellations on an item have a single renderer, shared by the
  // three layouts.
  void MirrorItemDiscount(int32_t, int32_t, int32_t, int32_t iItem, int32_t iPercent, int64_t llValue) override {
    RenderItemDiscount(m_w, iItem, iPercent, llValue);
  }
  void MirrorItemSurcharge(int32_t, int32_t, int32_t, int32_t iItem, int32_t iPercent, int64_t llValue) override {
    RenderItemSurcharge(m_w, iItem, iPercent, llValue);
  }
  void MirrorItemDiscountCancel(int32_t, int32_t, int32_t, int32_t iItem, int64_t llValue) override {
    RenderItemDiscountCancel(m_w, iItem, llValue);
  }
  void MirrorItemSurchargeCancel(int32_t, int32_t, int32_t, int32_t iItem, int64_t llValue) override {
    RenderItemSurchargeCancel(m_w, iItem, llValue);
  }
  void MirrorCouponCancelled(int32_t, int32_t, int32_t) override { RenderCouponCancelled(m_w); }
  void MirrorVoucherCancelled(int32_t, int32_t, int32_t) override { RenderVoucherCancelled(m_w); }
  void MirrorNonFiscalItem(int32_t, int32_t, int32_t, int32_t iItem, const char* szName, int32_t iCounter,
                           int64_t llValue) override {
    RenderNonFiscalItem(m_w, iItem, szName, iCounter, llValue);
  }
  // The C form carries one more value than the plain one, the direction, and hands it on to its
  // renderer.
  void MirrorNonFiscalItemC(int32_t, int32_t, int32_t, int32_t iItem, const char* szName, int32_t iCounter,
                            int64_t llValue, int32_t iDirection) override {
    RenderNonFiscalItemC(m_w, iItem, szName, iCounter, llValue, iDirection);
  }
  void MirrorNonFiscalItemCancel(int32_t, int32_t, int32_t, int32_t iItem, const char* szName,
                                 int64_t llValue) override {
    RenderNonFiscalItemCancel(m_w, iItem, szName, llValue);
  }
  void MirrorNonFiscalItemCancelC(int32_t, int32_t, int32_t, int32_t iItem, const char* szName,
                                  int64_t llValue) override {
    RenderNonFiscalItemCancelC(m_w, iItem, szName, llValue);
  }
  void MirrorNonFiscalItemDiscount(int32_t, int32_t, int32_t, int32_t iItem, int32_t iPercent,
                                   int64_t llValue) override {
    RenderNonFiscalItemDiscount(m_w, iItem, iPercent, llValue);
  }
  void MirrorNonFiscalItemSurcharge(int32_t, int32_t, int32_t, int32_t iItem, int32_t iPercent,
                                    int64_t llValue) override {
    RenderNonFiscalItemSurcharge(m_w, iItem, iPercent, llValue);
  }
  void MirrorNonFiscalItemDiscountCancel(int32_t, int32_t, int32_t, int32_t iItem, int64_t llValue) override {
    RenderNonFiscalItemDiscountCancel(m_w, iItem, llValue);
  }
  void MirrorNonFiscalItemSurchargeCancel(int32_t, int32_t, int32_t, int32_t iItem, int64_t llValue) override {
    RenderNonFiscalItemSurchargeCancel(m_w, iItem, llValue);
  }
  // Layout C prints the fiscal form whatever the flag.
  void MirrorTotal(int32_t, int32_t, int32_t, int32_t iFiscal, int64_t llTotal) override {
    // A letter other than 'A' or 'B' falls through to the layout C renderer, here and in the other
    // nested choices below.
    m_c == 'A' ? RenderTotalA(m_w, iFiscal, llTotal)
               : m_c == 'B' ? RenderTotalB(m_w, iFiscal, llTotal) : RenderTotalC(m_w, llTotal);
  }
  // As with the total, the layout C renderer is not given the fiscal flag.
  void MirrorSubtotal(int32_t, int32_t, int32_t, int32_t iFiscal, int64_t llSubtotal) override {
    m_c == 'A' ? RenderSubtotalA(m_w, iFiscal, llSubtotal)
               : m_c == 'B' ? RenderSubtotalB(m_w, iFiscal, llSubtotal) : RenderSubtotalC(m_w, llSubtotal);
  }
  // Unlike the total and subtotal, the change has one renderer for the three layouts, and it takes
  // the fiscal flag in each of them.
  void MirrorChange(int32_t, int32_t, int32_t, int32_t iFiscal, int64_t llChange) override {
    RenderChange(m_w, iFiscal, llChange);
  }
  void MirrorPayment(int32_t, int32_t, int32_t, int32_t iFiscal, const char* szName, const char* szText1,
                     const char* szText2, int64_t llAmount) override {
    RenderPayment(m_w, iFiscal, szName, szText1, szText2, llAmount);
  }
  void MirrorPaymentC(int32_t, int32_t, int32_t, int32_t iFiscal, const char* szName, const char* szText1,
                      const char* szText2, int64_t llAmount) override {
    RenderPaymentC(m_w, iFiscal, szName, szText1, szText2, llAmount);
  }
  void MirrorPromoMessage(int32_t, int32_t, int32_t, MirrorPromoLines& aszLines) override {
    RenderPromoMessage(m_w, aszLines);
  }
  void MirrorPromoMessageC(int32_t, int32_t, int32_t, MirrorPromoLines& aszLines) override {
    RenderPromoMessageC(m_w, aszLines);
  }
  // Layout C drops both the fiscal flag and iIcms and prints from the percentage and value alone;
  // A and B share the form that takes all four.
  void MirrorSubtotalDiscount(int32_t, int32_t, int32_t, int32_t iFiscal, int32_t iIcms, int32_t iPercent,
                              int64_t llValue) override {
    m_c == 'C' ? RenderSubtotalDiscountC(m_w, iPercent, llValue)
               : RenderSubtotalDiscount(m_w, iFiscal, iIcms, iPercent, llValue);
  }
  void MirrorSubtotalSurcharge(int32_t, int32_t, int32_t, int32_t iFiscal, int32_t iPercent,
                               int64_t llValue) override {
    RenderSubtotalSurcharge(m_w, iFiscal, iPercent, llValue);
  }
  void MirrorSubtotalDiscountCancel(int32_t, int32_t, int32_t, int32_t iFiscal, int64_t llValue) override {
    RenderSubtotalDiscountCancel(m_w, iFiscal, llValue);
  }
  void MirrorSubtotalSurchargeCancel(int32_t, int32_t, int32_t, int32_t iFiscal, int64_t llValue) override {
    RenderSubtotalSurchargeCancel(m_w, iFiscal, llValue);
  }
  // Both renderers take the same six values, so only the layout letter separates them; A and B
  // share the plain form.
  void MirrorCouponCancellation(int32_t, int32_t, int32_t, int32_t iCoo, int32_t iCcf, int64_t llTotal,
                                int64_t llDiscount, int32_t iCcdCount) override {
    m_c == 'C' ? RenderCouponCancellationC(m_w, iCoo, iCcf, llTotal, llDiscount, iCcdCount)
               : RenderCouponCancellation(m_w, iCoo, iCcf, llTotal, llDiscount, iCcdCount);
  }
  void MirrorTextBlock(int32_t, int32_t, int32_t, const char* szText, int32_t iCentre) override {
    m_c == 'C' ? RenderTextBlockC(m_w, szText, iCentre) : RenderTextBlock(m_w, szText, iCentre);
  }
  // The totals type alone picks the layout for readings and reductions: stReportTotals goes to A,
  // stReportTotals3 to B and stReportTotals4 to C. A change of type in the feeder therefore
  // changes the renderer without m_c having a say.
  void MirrorReading(int32_t, int32_t, int32_t, const stReportTotals& t) override { RenderReadingA(m_w, t); }
  void MirrorReading(int32_t, int32_t, int32_t, const stReportTotals3& t) override { RenderReadingB(m_w, t); }
  void MirrorReading(int32_t, int32_t, int32_t, const stReportTotals4& t) override { RenderReadingC(m_w, t); }
  void MirrorReduction(int32_t, int32_t, int32_t, const stReportTotals& t) override { RenderReductionA(m_w, t); }
  void MirrorReduction(int32_t, int32_t, int32_t, const stReportTotals3& t) override { RenderReductionB(m_w, t); }
  void MirrorReduction(int32_t, int32_t, int32_t, const stReportTotals4& t) override { RenderReductionC(m_w, t); }

  // ---- The reading: every section listed; the reductions and month totals follow the range ----
  void MirrorLmfHeader(int32_t, int32_t, int32_t, int32_t iGnf, int32_t iCrz, int32_t iCro, int32_t iCfd,
                       int32_t iSimplified) override {
    sections.push_back("Header");
    // The call does not carry the range, so the bounds and kind come from m_range. They have to
    // equal what the generator under test was given through iSetRange, or the header lines differ.
    RenderLmfHeader(m_w, m_range.iStart, m_range.iEnd, iGnf, iCrz, iCro, iCfd, iSimplified, m_range.iKind);
  }
  void MirrorLmfHeaderC(int32_t, int32_t, int32_t, int32_t iGnf, int32_t iCrz, int32_t iCro, int32_t iCfd,
                        int32_t iCancelled, int32_t iAttempts, int32_t iSimplified) override {
    sections.push_back("Header");
    RenderLmfHeaderC(m_w, m_range.iStart, m_range.iEnd, iGnf, iCrz, iCro, iCfd, iCancelled, iAttempts, iSimplified,
                     m_range.iKind);
  }
  // A and B share this record type and are told apart by m_c; layout C arrives through the
  // overload below with a type of its own.
  void MirrorLmfRestarts(int32_t, const stLmfRestarts& r) override {
    sections.push_back("Restarts");
    m_c == 'B' ? RenderLmfRestartsB(m_w, &r) : RenderLmfRestartsA(m_w, &r);
  }
  void MirrorLmfRestarts(int32_t, const stLmfRestartsC& r) override {
    sections.push_back("Restarts");
    RenderLmfRestartsC(m_w, &r);
  }
  // One record type serves the three layouts, so the letter is the only thing that selects the
  // renderer.
  void MirrorLmfDetailTapes(int32_t, const stLmfDetailTapes& t) override {
    sections.push_back("DetailTapes");
    m_c == 'A' ? RenderLmfDetailTapesA(m_w, &t)
               : m_c == 'B' ? RenderLmfDetailTapesB(m_w, &t) : RenderLmfDetailTapesC(m_w, &t);
  }
  // The parameter is a reference to the whole array, so its length stays in the type and &aUsers
  // is a pointer to an array of kLmfUsers entries, not to the first user.
  void MirrorLmfUsers(int32_t, const stLmfUser (&aUsers)[kLmfUsers]) override {
    sections.push_back("Users");
    m_c == 'A'   ? RenderLmfUsersA(m_w, &aUsers)
    : m_c == 'B' ? RenderLmfUsersB(m_w, &aUsers)
                 : RenderLmfUsersC(m_w, &aUsers);
  }
  void MirrorLmfReductionsHeader(int32_t iUser, int32_t iContinued) override {
    // The user and the continued flag become part of the listed name, so user 1 on a first header
    // gives "ReductionsHeader 1 0".
    sections.push_back("ReductionsHeader " + std::to_string(iUser) + " " + std::to_string(iContinued));
    m_c == 'C' ? RenderLmfReductionsHeaderC(m_w, iUser, iContinued) : RenderLmfReductionsHeader(m_w, iUser, iContinued);
  }
  // The name is listed first and the range is tested after it. With CRZ bounds 13 and 14, the
  // reduction of CRZ 12 adds "Reduction 12" to the list but no line to the expected text. Moving
  // the test up would break the second test's comparison of the two section lists.
  void MirrorLmfReduction(int32_t iDay, int32_t iCrz, int32_t iBit, const stLmfReduction& r) override {
    sections.push_back("Reduction " + std::to_string(r.iCrz));
    if (!bMirrorAccepts(iDay, iCrz, iBit)) return;
    m_c == 'B' ? RenderLmfReductionB(m_w, &r) : RenderLmfReductionA(m_w, &r);
  }
  void MirrorLmfReduction(int32_t iDay, int32_t iCrz, int32_t iBit, const stLmfReductionC& r) override {
    sections.push_back("Reduction " + std::to_string(r.iCrz));
    if (bMirrorAccepts(iDay, iCrz, iBit)) RenderLmfReductionC(m_w, &r);
  }
  // Follows the same order as a reduction: listed, then tested against the range with the day and
  // CRZ passed in the call, then rendered.
  void MirrorLmfMonthTotal(int32_t iDay, int32_t iCrz, int32_t iBit, stLmfMonthTotal& t) override {
    sections.push_back(std::string("MonthTotal ") + t.szMonthName);
    if (!bMirrorAccepts(iDay, iCrz, iBit)) return;
    m_c == 'B' ? RenderLmfMonthTotalB(m_w, &t) : RenderLmfMonthTotalA(m_w, &t);
  }
  void MirrorLmfMonthTotal(int32_t iDay, int32_t iCrz, int32_t iBit, stLmfMonthTotalC& t) override {
    sections.push_back(std::string("MonthTotal ") + t.szMonthName);
    if (bMirrorAccepts(iDay, iCrz, iBit)) RenderLmfMonthTotalC(m_w, &t);
  }
  // The period total comes without a day or CRZ, so no range test applies and its lines are
  // rendered under any range.
  void MirrorLmfPeriodTotal(int32_t, stLmfPeriodTotal& t) override {
    sections.push_back("PeriodTotal");
    m_c == 'B' ? RenderLmfPeriodTotalB(m_w, &t) : RenderLmfPeriodTotalA(m_w, &t);
  }
  void MirrorLmfPeriodTotal(int32_t, stLmfPeriodTotalC& t) override {
    sections.push_back("PeriodTotal");
    RenderLmfPeriodTotalC(m_w, &t);
  }
  void MirrorLmfGeneralData(int32_t, const stLmfGeneralData& d) override {
    sections.push_back("GeneralData");
    m_c == 'A' ? RenderLmfGeneralDataA(m_w, &d)
               : m_c == 'B' ? RenderLmfGeneralDataB(m_w, &d) : RenderLmfGeneralDataC(m_w, &d);
  }

 private:
  // Layout letter 'A', 'B' or 'C', consulted where the operation's name and record types do not
  // already settle the layout.
  char m_c;
  // Borrowed, not owned: the writer must outlive this object, which is why ExpectedMirror declares
  // it first.
  CMirrorWriter& m_w;
  stRange m_range;
};

// Ties a generator code to the layout its runs are expected to print.
struct stRunCase {
  int32_t iCode;
  char cLayout;
  size_t nWidth;  // columns of the layout
};
// The order matters, because the second test takes the first two entries by index.
const stRunCase kCases[] = {{2, 'A', 56}, {3, 'B', 56}, {4, 'C', 57}};

// Turns the backslash path used by the writers into the test disk's own path and returns the
// file's whole content, line ends included.
std::string Read(const test::CWriterDisk& disk, const std::string& sPath) { return disk.fs.Read(disk.fs.Host(sPath)); }

// The mirror and XML files of the whole run, mirror every kind, XML the coupons.
int RunMirrorAndXml(CFiscalFileGenerator& g, const test::stFiscalRun& run, const stRange& range = kEveryDay) {
  g.iSetRange(range.iStart, range.iEnd, range.iKind);
  g.iSetMirrorMask(0x01FF);
  g.iSetXmlMask(0x01FF);
  EXPECT_EQ(g.iOpenOutputs(kPrefix, "\\tmp\\"), 0);
  test::FeedRun(g, run);
  return g.iCloseOutputs(kPrefix, "", "");
}

// What the renderers write for the run's records, in the order the feeder sends them.
std::string ExpectedMirror(const test::CWriterDisk& disk, const test::stFiscalRun& run, const stRunCase& c,
                           std::vector<std::string>& sections, const stRange& range = kEveryDay) {
  CMirrorWriter w;
  w.AllocMirrorBuffer();
  EXPECT_EQ(w.iCreateMirrorFile(kExpectedPath), 0);
  CExpectedMirror expected(c.iCode, c.cLayout, w, range);
  test::FeedRun(expected, run);
  // The writer is still alive when the file is read below, so lines left in its buffer have to be
  // flushed first or the end of the text would be missing.
  EXPECT_TRUE(w.FlushMirror(true));
  // An operation without an override above lands in the generator's own mirror buffer; a length of
  // 0 shows that none did.
  EXPECT_EQ(expected.Mirror().MirrorLength(), 0u) << "a mirror operation was not rendered apart";
  sections = expected.sections;
  return Read(disk, kExpectedPath);
}

TEST(GeneratorMirrorRun, TheMirrorHoldsTheRenderersLinesOfTheRunsLayoutInRecordOrder) {
  const test::stFiscalRun run = test::ThreeDaysEveryDocument();
  for (const stRunCase& c : kCases) {
    SCOPED_TRACE(c.iCode);
    test::CWriterDisk disk;
    {
      CFiscalFileGenerator g(c.iCode);
      ASSERT_EQ(RunMirrorAndXml(g, run), 0);
      EXPECT_TRUE(g.Mirror().bMirrorComplete());
      EXPECT_EQ(g.Mirror().DroppedLines(), 0u);
    }
    const std::string sMirror = Read(disk, Out::OutputName(kPrefix, Out::kOutMirror));
    std::vector<std::string> sections;
    const std::string sExpected = ExpectedMirror(disk, run, c, sections);
    EXPECT_GT(sExpected.size(), 20480u);  // past the buffer: flushed on the way
    // Compares the full text, so a missing, extra or reordered line fails as well as a wrong one.
    EXPECT_EQ(sMirror, sExpected);

    // Every line ends in CR LF and keeps to the line buffer; the rules fill the layout's width.
    size_t nLines = 0, nWidest = 0, nRule = 0;
    // Walks the text one line feed at a time. For "ab\r\n" from 0, nEnd is 3, the byte at 2 must
    // be the carriage return, and sLine is the two characters before it. The loop ends when nStart
    // reaches the size, which needs a line feed as the last byte.
    for (size_t nStart = 0; nStart < sMirror.size();) {
      const size_t nEnd = sMirror.find('\n', nStart);
      ASSERT_NE(nEnd, std::string::npos) << "a last line without its line end";
      // A line feed right at nStart would have no carriage return of its own: nEnd - 1 would point
      // into the previous line, or wrap round at 0.
      ASSERT_GT(nEnd, nStart);
      ASSERT_EQ(sMirror[nEnd - 1], '\r') << nLines;
      const std::string sLine = sMirror.substr(nStart, nEnd - 1 - nStart);
      EXPECT_EQ(sLine.find('\r'), std::string::npos) << nLines;
      nWidest = std::max(nWidest, sLine.size());
      // A rule is a line made up of dashes only. The empty test is needed because
      // find_first_not_of also returns npos for an empty line.
      if (!sLine.empty() && sLine.find_first_not_of('-') == std::string::npos) nRule = std::max(nRule, sLine.size());
      ++nLines;
      nStart = nEnd + 1;
    }
    EXPECT_LE(nWidest, CMirrorWriter::kMirrorLineSize - 1);
    // The longest rule must match the width exactly, 56 for A and B and 57 for C. Shorter rules
    // are allowed, and text lines are held only to the line buffer's limit above.
    EXPECT_EQ(nRule, c.nWidth);
    EXPECT_GT(nLines, 400u);
    // Complete: under its name only, beside the XML file.
    EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")),
              (std::vector<std::string>{"expected_ESP.txt", "run_.xml", "run_ESP.txt"}));

    // The reading: newest reduction first, a month total when the month changes and at the end.
    std::vector<std::string> expectedSections = {"Header", "Restarts", "DetailTapes"};
    // Runs of layout C are expected to send no users section.
    if (c.cLayout != 'C') expectedSections.push_back("Users");
    // CRZ 14 and 13 belong to February and 12 to January, so February's total stands between 13
    // and 12, and January's closes the list before the period total.
    for (const char* sz : {"ReductionsHeader 1 0", "Reduction 14", "Reduction 13", "MonthTotal FEVEREIRO",
                           "Reduction 12", "MonthTotal JANEIRO", "PeriodTotal", "GeneralData"}) {
      expectedSections.push_back(sz);
    }
    EXPECT_EQ(sections, expectedSections);
  }
}

// Under a range of CRZ 13 and 14 the first day's documents stay out, and so do its reduction line
// and its month's total in the reading; the header prints the range and the period total sums
// the two days in it.
TEST(GeneratorMirrorRun, UnderARangeTheDocumentsAndReductionLinesOutsideItStayOut) {
  const test::stFiscalRun run = test::ThreeDaysEveryDocument();
  // The test relies on the first day being CRZ 12, the one just below the range; another scenario
  // would make clearing its documents wrong.
  ASSERT_EQ(run.days.front().iCrz, 12);
  test::stFiscalRun inRange = run;
  // Only the documents go, since CExpectedMirror renders documents without a range test. The day
  // itself stays, so its reduction still reaches the reading and is kept out there by
  // bMirrorAccepts.
  inRange.days.front().documents.clear();
  constexpr stRange kCrz13To14 = {13, 14, 1};
  for (const stRunCase& c : {kCases[0], kCases[1]}) {
    SCOPED_TRACE(c.iCode);
    test::CWriterDisk disk;
    {
      CFiscalFileGenerator g(c.iCode);
      ASSERT_EQ(RunMirrorAndXml(g, run, kCrz13To14), 0);
    }
    std::vector<std::string> sections;
    const std::string sExpected = ExpectedMirror(disk, inRange, c, sections, kCrz13To14);
    EXPECT_EQ(Read(disk, Out::OutputName(kPrefix, Out::kOutMirror)), sExpected);
    std::vector<std::string> everyDay;
    // The returned text is not needed: this second pass is for its section list and for the file
    // it leaves at kExpectedPath.
    ExpectedMirror(disk, run, c, everyDay, kEveryDay);
    EXPECT_EQ(sections, everyDay);  // the same calls; the range keeps lines out
    // By now the path holds the text of the whole run, while sExpected was returned by the ranged
    // pass. Their difference shows that the range really removed something, so the equality above
    // is not met by a range without effect.
    EXPECT_NE(Read(disk, kExpectedPath), sExpected);
  }
}

TEST(GeneratorMirrorRun, TheXmlFileHoldsTheScenariosCouponsForCodes2And3AndOnlyItsTagsForCode4) {
  const test::stFiscalRun run = test::ThreeDaysEveryDocument();
  // Collected in day and document order, so the later comparison checks the order of the coupons
  // in the XML file as well as their numbers.
  std::vector<int64_t> coos;
  size_t nItems = 0, nPayments = 0;
  for (const auto& day : run.days) {
    for (const auto& document : day.documents) {
      // A document is a variant; get_if returns null for the other kinds, which add nothing to the
      // expected counts.
      if (const auto* p = std::get_if<test::stRunCoupon>(&document)) {
        coos.push_back(p->iCoo);
        nItems += p->items.size();
        nPayments += p->payments.size();
      }
    }
  }
  for (const stRunCase& c : kCases) {
    SCOPED_TRACE(c.iCode);
    test::CWriterDisk disk;
    {
      CFiscalFileGenerator g(c.iCode);
      ASSERT_EQ(RunMirrorAndXml(g, run), 0);
    }
    const std::string sXml = Read(disk, Out::OutputName(kPrefix, Out::kOutXml));
    regcheck::stCheckResult check = regcheck::CheckBytes(regcheck::eKind::kXml, sXml);
    // Stops the test here on findings, before records are looked up in a file the checker did not
    // accept.
    ASSERT_TRUE(check.bClean()) << check.FindingsText();
    if (c.iCode == 4) {
      // The match is exact: a line end between the two tags and none after the closing one.
      EXPECT_EQ(sXml, "<mfd>\r\n</mfd>");
      continue;
    }
    std::vector<int64_t> written;
    for (const auto* p : check.Records("cupomFiscal")) written.push_back(p->Value("coo"));
    EXPECT_EQ(written, coos);
    EXPECT_EQ(check.Records("item").size(), nItems);
    EXPECT_EQ(check.Records("pagamento").size(), nPayments);
  }
}

// The recording generator passed on makes the same files for every layout, and records the
// layout C records and the reading's sections too.
TEST(GeneratorMirrorRun, TheRecordingGeneratorRecordsEveryLayoutAndMakesTheSameFiles) {
  const test::stFiscalRun run = test::ThreeDaysEveryDocument();
  for (const stRunCase& c : kCases) {
    SCOPED_TRACE(c.iCode);
    // Kept outside the block so the plain run's files outlive its disk. That disk is gone before
    // the second one is made, and both runs can use the same file names.
    std::string sPlainMirror, sPlainXml;
    {
      test::CWriterDisk disk;
      {
        CFiscalFileGenerator g(c.iCode);
        ASSERT_EQ(RunMirrorAndXml(g, run), 0);
      }
      sPlainMirror = Read(disk, Out::OutputName(kPrefix, Out::kOutMirror));
      sPlainXml = Read(disk, Out::OutputName(kPrefix, Out::kOutXml));
    }
    test::CWriterDisk disk;
    test::CRecordingGenerator g(c.iCode);
    ASSERT_EQ(RunMirrorAndXml(g, run), 0);
    EXPECT_EQ(Read(disk, Out::OutputName(kPrefix, Out::kOutMirror)), sPlainMirror);
    EXPECT_EQ(Read(disk, Out::OutputName(kPrefix, Out::kOutXml)), sPlainXml);
    // Gives "MirrorItem" for A, "MirrorItemB" for B and "MirrorItemC" for C, and the XmlItem names
    // likewise.
    const std::string sSuffix = c.cLayout == 'A' ? "" : std::string(1, c.cLayout);
    // Guards the next comparison, which two empty lists would also pass.
    EXPECT_FALSE(g.Calls("MirrorItem" + sSuffix).empty());
    // The calls are counted, not the file's content, so this also holds for code 4, whose XML file
    // has nothing but its root tags.
    EXPECT_EQ(g.Calls("MirrorItem" + sSuffix).size(), g.Calls("XmlItem" + sSuffix).size());
    // The reading's header has a separate name for layout C only; B shares the plain one with A,
    // so sSuffix cannot be used here.
    EXPECT_EQ(g.Calls(c.cLayout == 'C' ? "MirrorLmfHeaderC" : "MirrorLmfHeader").size(), 1u);
    // One reduction per day of the run; both overloads are looked up under this one name, so no
    // suffix is needed.
    EXPECT_EQ(g.Calls("MirrorLmfReduction").size(), run.days.size());
    EXPECT_EQ(g.Calls("MirrorLmfGeneralData").size(), 1u);
    EXPECT_EQ(g.Calls("MirrorDocHeader").size(), g.Calls("MirrorDocFooter").size());
  }
}

}  // namespace
}  // namespace norvane
