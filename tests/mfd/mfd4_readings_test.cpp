// The generation 4 X reading and printed fiscal-memory reading on the builder's dumps: the
// records in order, the report totals against what the reading's block carried, the closing
// fields, the footer's coded total, the E16 lines, and the readings that stop early.
#include "mfd4_reports_fixture.h"
#include "mirror/mirror_blocks.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

// Writes X readings and fiscal memory readings with the dump builder, runs the parser over them
// and checks the order of the calls, the totals block behind MirrorReading and the last arguments
// of the footer. Begin hands out the builder, a test adds one reading to it, and Run or RunBuilt
// gives the bytes to the parser; in the readings that succeed, the ledger's last record of
// template 5 or 4 supplies expected numbers. Two tests break a reading on purpose and pin both the
// offset where the run stops and the calls already sent by then.
class Mfd4ReadingsTest : public Mfd4ReportsFixture {};

// Compared as an exact sequence: the flushes and the C400 go out before the header, and the E16
// and R06 lines only after the footers.
const Calls kXReadingNames = {"CtpFlushVoucher", "CtpFlushVoucherItems", "CtpFlushPayments", "SpedC400",
                              "MirrorDocHeader", "XmlDocHeader",         "MirrorReading",    "XmlReading",
                              "MirrorMemoryLow", "XmlMemoryLow",         "MirrorSeparatedTextC",
                              "MirrorDocFooter", "XmlDocFooter",         "CtpOtherDocument", "PafOtherDocument"};

TEST_F(Mfd4ReadingsTest, AnXReadingPrintsTheTotalsItsBlockCarriesAndFilesAnLxLine) {
  CMfd4DumpBuilder& b = Begin();
  // A reference into the builder, so these amounts must be in place before XReading writes them
  // into the reading's block.
  stMfd4Totals& t = b.Totals();
  t.llGt = 987654321;
  t.day[0] = 100000;  // gross sales
  t.day[1] = 1000;    // ICMS cancellations
  t.day[2] = 500;     // ICMS discounts
  t.day[4] = 20000;   // ISS net sales
  t.day[29] = 75;     // change
  t.rates[0] = 40000;
  t.rates[2] = 5000;  // the ISSQN rate 'C'
  t.means[2] = 12345;
  t.totalizerCounts[2] = 4;
  t.totalizers[2] = 800;
  t.reportCounts[1] = 7;
  stMfd4ReadingValues v;
  v.uOperating = 360000;  // reported as 99:59:59
  v.uEmitting = 1234;
  v.usNotIssued = 2;
  v.usReductionsLeft = 1500;
  v.usMemoryLeft = 4321;
  b.XReading(At(1000), At(1010), v, 0, 0x02);

  for (int iFlag : {1, 0}) {
    SCOPED_TRACE(iFlag);
    ASSERT_EQ(Run(b.Data() + "KO", iFlag).eResult, eMfdRunResult::kCompleted) << Report();
    EXPECT_EQ(DocumentNames(), kXReadingNames);
    const stMfd4LedgerRecord& x = Last(5);
    const int32_t iNumber = iFlag ? x.iCoo : x.iCrz;
    EXPECT_EQ(CallsOf("MirrorReading").at(0).rfind("MirrorReading(8767, " + std::to_string(iNumber) + ", 8, #", 0),
              0u);

    const auto& totals = m_fanOut->Block<stReportTotals4>(BlockAt(CallsOf("MirrorReading").at(0), 0));
    EXPECT_EQ(totals.aiCounters[kTotalsCooBC], x.iCoo);  // the header stepped it first
    // Unlike the COO, the CRZ in the block is still one below the reading's own.
    EXPECT_EQ(totals.aiCounters[kTotalsCrzBC], x.iCrz - 1);
    EXPECT_EQ(totals.iOperatingSeconds, 359999);
    EXPECT_EQ(totals.iFiscalDocSeconds, 1234);
    EXPECT_EQ(totals.iCcdNotIssued, 2);
    EXPECT_EQ(totals.iReductionsLeft, 1500);
    EXPECT_EQ(totals.iMfdRemaining, 4321);
    const stMfd4Totals& carried = *x.reportTotals;
    EXPECT_EQ(totals.llGrandTotal, carried.llGt);
    EXPECT_EQ(totals.llGrossSales, carried.day[0]);
    // 78500: gross sales less ICMS cancellations, ICMS discounts and ISS net sales.
    EXPECT_EQ(totals.llNetSales, 100000 - 1000 - 500 - 20000);
    EXPECT_EQ(totals.llChangeTotal, carried.day[29]);
    ASSERT_EQ(totals.iIcmsCount, 2);
    ASSERT_EQ(totals.iIssqnCount, 1);
    EXPECT_EQ(totals.aiIcmsRate[0], 1800);
    EXPECT_EQ(totals.allIcmsBase[0], carried.rates[0]);
    EXPECT_EQ(totals.aiIssqnRate[0], 500);
    // The report numbers each tax from zero: the builder's rate 2, the ISSQN one, comes out as
    // ISSQN entry 0.
    EXPECT_EQ(totals.allIssqnBase[0], carried.rates[2]);
    EXPECT_EQ(totals.allPaymentValue[2], carried.means[2]);
    EXPECT_EQ(totals.aiNonFiscalCon[2], 4);
    EXPECT_EQ(totals.allNonFiscalValue[2], 800);
    EXPECT_EQ(totals.aiReportCer[1], 7);
    EXPECT_EQ(totals.bIcmsShown, 1);   // the user has an IE
    EXPECT_EQ(totals.bIssqnShown, 0);  // and no IM
    EXPECT_EQ(totals.bNoCurrencySymbol, 0);

    // The E16 and R06 carry the CRZ itself; R06 has no CRZ field of its own.
    const std::string sDocument = "{\"KO000000000000000004\", 0, \"RQ-N550G\", " + std::to_string(x.iCoo) +
                                  ", 0, 0, 0, 0, \"LX\", \"20240102\", \"001650\"})";
    const std::string sCrz = std::to_string(x.iCrz);
    // Day 8767 counts from 1 January 2000 as day 0, which gives 20240102, and the time is the end
    // stamp: 1010 seconds are 00:16:50.
    EXPECT_EQ(CallsOf("CtpOtherDocument"), Calls{"CtpOtherDocument(8767, " + sCrz + ", " + sDocument});
    EXPECT_EQ(CallsOf("PafOtherDocument"), Calls{"PafOtherDocument(8767, " + sCrz + ", " + sDocument});
    EXPECT_EQ(m_pParser->Counters().ai[kTotalsCooBC], b.Counters().iCoo);
  }
}

TEST_F(Mfd4ReadingsTest, BitSixPrintsEverySectionWithoutTheCodedTotalUnlessADocumentOptionIsSet) {
  struct stCase {
    uint8_t ucFlags;
    const char* szDocOption;
    bool bAllSections;
  };
  // Bit six alone shows all sections and empties the coded total; a document option cancels that,
  // and the outcome is the same as with the bit clear.
  for (const stCase& c : {stCase{0x40, "", true}, stCase{0x40, "R$", false}, stCase{0x00, "", false}}) {
    SCOPED_TRACE(std::to_string(c.ucFlags) + " " + c.szDocOption);
    stMfd4Config config;
    config.sDocOption = c.szDocOption;
    Begin('4', config).XReading(At(1000), At(1010), {}, c.ucFlags);
    ASSERT_EQ(RunBuilt().eResult, eMfdRunResult::kCompleted);
    const auto& totals = m_fanOut->Block<stReportTotals4>(BlockAt(CallsOf("MirrorReading").at(0), 0));
    EXPECT_EQ(totals.bNoCurrencySymbol, c.bAllSections ? 1 : 0);
    // Grand total 0 through "ABCDEFGHIJ": eighteen A.
    const std::string sFooter = CallsOf("MirrorDocFooter").at(0);
    EXPECT_EQ(sFooter.substr(sFooter.rfind(", \"")), c.bAllSections ? ", \"\")" : ", \"AAAAAAAAAAAAAAAAAA\")");
  }
}

TEST_F(Mfd4ReadingsTest, AnXReadingWhoseBlockFailsStopsTheRunAtTheUnknownSubTemplate) {
  CMfd4DumpBuilder& b = Begin();
  // The counters come first and are readable, so the failure falls inside the block, not at its
  // start.
  b.Config().subTemplates = {kMfd4SubCounters, 0x1234};
  // Taken before XReading makes the dump longer: the unknown sub-template lies 41 bytes past the
  // start of the reading, and the run has to stop there rather than at the reading's own template.
  const uint64_t llAt = b.Size() + 2 + 7 + 2 + 30;  // template, start, 1862 and its 30 bytes
  b.XReading(At(1000), At(1010));
  const stMfdRunStatus status = RunBuilt();
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.wTemplate, 0x1234);
  EXPECT_EQ(status.llOffset, static_cast<int64_t>(llAt));
  // The flushes come before the block is read; the C400 and the header wait for a block that can
  // be read.
  EXPECT_EQ(DocumentNames(), (Calls{"CtpFlushVoucher", "CtpFlushVoucherItems", "CtpFlushPayments"}));
}

TEST_F(Mfd4ReadingsTest, AFiscalMemoryReadingIsFramedAfterItsBodyAndBitSixDropsTheCodedTotal) {
  Bytes value;
  // Bytes 0 to 31, which the footer shows as base64: 32 bytes make 44 characters, the last one a
  // pad.
  for (int i = 0; i < 32; ++i) value += static_cast<char>(i);
  // Operator, separated text and document value, with a template it passes over between them.
  const Bytes body = Le16(1883) + Text("OPERADOR LMF") + Le16(0x0707) + Le16(1951) + Text("SEPARADO") +
                     Le16(1956) + value;
  for (uint8_t ucFlags : {0x00, 0x40}) {
    SCOPED_TRACE(static_cast<int>(ucFlags));
    CMfd4DumpBuilder& b = Begin();
    b.FiscalMemoryReading(At(2000), At(2100), ucFlags, body, 0x02);
    ASSERT_EQ(RunBuilt(0).eResult, eMfdRunResult::kCompleted) << Report();
    // The body has no call of its own in this list: the operator and the document value show up in
    // the footer, the separated text in the owner data.
    EXPECT_EQ(DocumentNames(), (Calls{"CtpFlushPayments", "MirrorDocHeader", "XmlDocHeader", "MirrorDocFooter",
                                      "XmlDocFooter", "CtpOtherDocument", "PafOtherDocument"}));
    const stMfd4LedgerRecord& r = Last(4);
    const std::string sHeader = CallsOf("MirrorDocHeader").at(0);
    EXPECT_EQ(sHeader.rfind("MirrorDocHeader(8767, 1, 4, 8, #", 0), 0u) << sHeader;  // CRZ, bit 4, kind 8
    EXPECT_EQ(m_fanOut->Block<stMirrorCountersBC>(BlockAt(sHeader, 2)).iCoo, r.iCoo);
    EXPECT_EQ(m_pParser->Counters().ai[kTotalsLastFiscalCooBC], r.iCoo);
    const std::string sFooter = CallsOf("MirrorDocFooter").at(0);
    // With bit six set both the document value and the coded total are empty, while the operator
    // stays.
    const std::string sTail = ucFlags ? "\"OPERADOR LMF\", \"\", \"\")"
                                      : "\"OPERADOR LMF\", \"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=\", "
                                        "\"AAAAAAAAAAAAAAAAAA\")";
    EXPECT_EQ(sFooter.substr(sFooter.size() - sTail.size()), sTail);
    EXPECT_NE(sFooter.find("8767, 2100, 1, "), std::string::npos) << sFooter;  // end stamp, end flag 0x02
    EXPECT_STREQ(m_pParser->Owner().szSeparatedText, "SEPARADO");
    EXPECT_EQ(CallsOf("CtpOtherDocument").at(0),
              "CtpOtherDocument(8767, 1, {\"KO000000000000000004\", 0, \"RQ-N550G\", " + std::to_string(r.iCoo) +
                  ", 0, 0, 0, 0, \"MF\", \"20240102\", \"003500\"})");
  }
}

// A cut record: the run stops at the reading's own template.
TEST_F(Mfd4ReadingsTest, AFiscalMemoryReadingCutBeforeItsEndSendsNothingAndTheRunEnds) {
  CMfd4DumpBuilder& b = Begin();
  // Remembered before the record is written, since the parser must report the reading's own
  // template and not the point where the data ran out.
  const uint64_t llReading = b.Size();
  b.FiscalMemoryReading(At(2000), At(2100), 0, Le16(0x0707) + Le16(1883) + Text("OP"));
  // The data stops before the end template (1152 and its 7 bytes).
  const Bytes cut = b.Data().substr(0, b.Data().size() - 9);
  const stMfdRunStatus status = Run(cut);
  ASSERT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate) << Report();
  EXPECT_EQ(status.llOffset, static_cast<int64_t>(llReading));
  EXPECT_EQ(status.wTemplate, 4);
  // The header waits until the body has been read, so a reading without its end leaves only the
  // flush that goes before it.
  EXPECT_EQ(DocumentNames(), Calls{"CtpFlushPayments"});
}

}  // namespace
}  // namespace norvane::test::mfd4
