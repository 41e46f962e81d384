// The generation 4 Redução Z on the builder's dumps: the day-level records against what the
// reduction's block carried (E17 and E18 from the run's own totals before it), the partial
// totalisers of the first 20 rates, the short form of a dump with text tables, the next day
// starting from zero, and a reduction whose block fails.
#include "mfd4_reports_fixture.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

class Mfd4ReductionTest : public Mfd4ReportsFixture {};

// Day accumulators as the block carries them: gross, ICMS cancellations, discounts and
// surcharges, ISS net sales, cancellations, discounts and surcharges, F1, I1, N1, FS1, IS1, NS1.
void FillDay(stMfd4Totals& t) {
  t.llGt = 5000000;
  t.day = {};
  t.day[0] = 100000;
  t.day[1] = 1000;
  t.day[2] = 500;
  t.day[3] = 70;
  t.day[4] = 20000;
  t.day[5] = 300;
  t.day[6] = 200;
  t.day[7] = 30;
  t.day[11] = 111;  // F1
  t.day[14] = 222;  // I1
  t.day[17] = 333;  // N1
  t.day[20] = 10;   // FS1
  t.day[23] = 20;   // IS1
  t.day[26] = 30;   // NS1
  t.day[29] = 55;   // change
  t.rates = {};
  t.rates[0] = 40000;  // 'a' 18,00 %
  t.rates[1] = 30000;  // 'b' 12,00 %
  t.rates[2] = 5000;   // 'C' ISSQN 5,00 %
}

TEST_F(Mfd4ReductionTest, AReductionSendsEveryDayRecordFromItsBlockAndTheRunsOwnTotalsBeforeIt) {
  CMfd4DumpBuilder& b = Begin();
  // What the run accumulated before the reduction: a configuration record's snapshot.
  b.Totals().means[0] = 1000;
  b.Totals().means[2] = 2500;
  b.Totals().totalizers[0] = 300;
  b.Totals().day[29] = 50;
  b.ConfigurationEvent();
  FillDay(b.Totals());
  stMfd4ReadingValues v;
  v.uOperating = 400000;
  b.ReductionZ(At(80000), At(80100), v);

  for (int iFlag : {0, 1}) {
    SCOPED_TRACE(iFlag);
    ASSERT_EQ(Run(b.Data() + "KO", iFlag).eResult, eMfdRunResult::kCompleted) << Report();
    const stMfd4LedgerRecord& z = Last(3);
    const int iOwn = z.iCrz - 1;  // the reduction's own number
    ASSERT_EQ(iOwn, 1);
    const std::string sOwn = std::to_string(iOwn), sCoo = std::to_string(z.iCoo);
    const Calls expected = {
        "SpedC400",  // the configuration record's
        "CtpE17", "CtpE17", "CtpE17", "CtpE18", "CtpE18", "CtpE18", "CtpE18", "SpedC400", "MirrorDocHeader",
        "XmlDocHeader", "MirrorReduction", "XmlReduction", "MirrorMemoryLow", "XmlMemoryLow", "MirrorSeparatedTextC",
        "MirrorDocFooter", "XmlDocFooter", "CtpOtherDocument", "PafOtherDocument", "CtpStoreEmptyReduction",
        "PafStoreEmptyReduction", "Sin60M", "Sin60A", "SpedAddTotaliser", "Sin60A", "SpedAddTotaliser",
        "SpedAddTotaliser", "Sin60A", "Sin60A", "Sin60A", "SpedAddTotaliser", "SpedAddTotaliser", "SpedAddTotaliser",
        "SpedAddTotaliser", "SpedAddTotaliser", "SpedAddTotaliser", "Sin60A", "Sin60A", "SpedAddTotaliser",
        "SpedAddTotaliser", "Sin60A", "SpedAddTotaliser", "SpedAddTotaliser", "SpedAddTotaliser", "SpedAddTotaliser",
        "Sin60D", "Sin60I", "SinReset60I", "SpedC460", "SpedC405", "SpedC410", "SpedC420", "SpedC425", "SpedC490"};
    EXPECT_EQ(DocumentNames(), expected);

    // E17 and E18: the amounts the run held before the reduction's block, under the CRZ then.
    const std::string sHead = "(8767, 1, \"KO000000000000000004\", 0, \"RQ-N550G\", \"000001\", ";
    EXPECT_EQ(CallsOf("CtpE17"), (Calls{"CtpE17" + sHead + "\"Sangria\", \"0000000000300\")",
                                        "CtpE17" + sHead + "\"Fundo de Troco\", \"0000000000000\")",
                                        "CtpE17" + sHead + "\"Recebimento\", \"0000000000000\")"}));
    EXPECT_EQ(CallsOf("CtpE18"), (Calls{"CtpE18" + sHead + "\"Dinheiro\", \"0000000001000\")",
                                        "CtpE18" + sHead + "\"Cheque\", \"0000000000000\")",
                                        "CtpE18" + sHead + "\"Cart\\xE3o Cr\\xE9" "dito\", \"0000000002500\")",
                                        "CtpE18" + sHead + "\"TROCO\", \"0000000000050\")"}));

    // The mirror and the frame carry CRZ - 1 (or the COO); the report totals the block's.
    const std::string sNumber = iFlag ? sCoo : sOwn;
    const std::string sReduction = CallsOf("MirrorReduction").at(0);
    EXPECT_EQ(sReduction.rfind("MirrorReduction(8767, " + sNumber + ", 2, #", 0), 0u) << sReduction;
    const auto& totals = m_fanOut->Block<stReportTotals4>(BlockAt(sReduction, 0));
    const stMfd4Totals& carried = *z.reportTotals;
    EXPECT_EQ(totals.iMovementDate, kDay);
    EXPECT_EQ(totals.aiCounters[kTotalsCrzBC], iOwn);
    EXPECT_EQ(totals.aiCounters[kTotalsCooBC], z.iCoo);
    EXPECT_EQ(totals.llGrossSales, carried.day[0]);
    EXPECT_EQ(totals.iOperatingSeconds, 359999);
    EXPECT_EQ(totals.allPaymentValue[0], carried.means[0]);
    EXPECT_EQ(CallsOf("MirrorDocHeader").at(0).rfind("MirrorDocHeader(8767, " + sNumber + ", 2, 5, #", 0), 0u);

    const std::string sDocument = "{\"KO000000000000000004\", 0, \"RQ-N550G\", " + sCoo + ", 0, 0, 0, ";
    EXPECT_EQ(CallsOf("CtpOtherDocument").at(0),
              "CtpOtherDocument(8767, " + sOwn + ", " + sDocument + sOwn + ", \"RZ\", \"20240102\", \"221500\"})");
    EXPECT_EQ(CallsOf("PafOtherDocument").at(0),
              "PafOtherDocument(8767, " + sOwn + ", " + sDocument + "0, \"RZ\", \"20240102\", \"221500\"})");
    EXPECT_EQ(CallsOf("CtpStoreEmptyReduction"),
              Calls{"CtpStoreEmptyReduction(8767, " + sOwn + ", \"000001\", \"20240102\")"});
    EXPECT_EQ(CallsOf("Sin60M"), Calls{"Sin60M(8767, 1, " + sCoo + ", " + sOwn + ", 0, 100000, 5000000)"});
    // The partial totalisers: the ICMS rates by their rate, F, I and N, the ISSQN sum (rates
    // and FS1, IS1, NS1), cancellations and discounts of both kinds.
    EXPECT_EQ(CallsOf("Sin60A"), (Calls{"Sin60A(8767, " + sOwn + ", \"1800\", 40000)",
                                        "Sin60A(8767, " + sOwn + ", \"1200\", 30000)",
                                        "Sin60A(8767, " + sOwn + ", \"F\", 111)",
                                        "Sin60A(8767, " + sOwn + ", \"I\", 222)",
                                        "Sin60A(8767, " + sOwn + ", \"N\", 333)",
                                        "Sin60A(8767, " + sOwn + ", \"ISS\", 5060)",
                                        "Sin60A(8767, " + sOwn + ", \"CANC\", 1300)",
                                        "Sin60A(8767, " + sOwn + ", \"DESC\", 700)"}));
    EXPECT_EQ(CallsOf("SpedAddTotaliser"),
              (Calls{"SpedAddTotaliser(\"01T1800\", 40000, 1, 0)", "SpedAddTotaliser(\"02T1200\", 30000, 2, 0)",
                     "SpedAddTotaliser(\"01S0500\", 5000, 1, 0)", "SpedAddTotaliser(\"F1\", 111, 0, 0)",
                     "SpedAddTotaliser(\"I1\", 222, 0, 0)",        "SpedAddTotaliser(\"N1\", 333, 0, 0)",
                     "SpedAddTotaliser(\"FS1\", 10, 0, 0)",        "SpedAddTotaliser(\"IS1\", 20, 0, 0)",
                     "SpedAddTotaliser(\"NS1\", 30, 0, 0)",        "SpedAddTotaliser(\"Can-S\", 300, 0, 0)",
                     "SpedAddTotaliser(\"Can-T\", 1000, 0, 0)",    "SpedAddTotaliser(\"DS\", 200, 0, 0)",
                     "SpedAddTotaliser(\"DT\", 500, 0, 0)",        "SpedAddTotaliser(\"AS\", 30, 0, 0)",
                     "SpedAddTotaliser(\"AT\", 70, 0, 0)"}));
    EXPECT_EQ(CallsOf("SpedC405"), Calls{"SpedC405(8767, 0, " + sOwn + ", " + sCoo + ", 5000000, 100000)"});
    EXPECT_EQ(CallsOf("SpedC460").at(0), "SpedC460(8767, " + std::to_string(z.iCrz) + ")");

    // The day is cleared; the next one starts at the document after the reduction.
    EXPECT_EQ(m_pParser->Accounts().allDay[0], 0);
    EXPECT_EQ(m_pParser->Accounts().aTax[0].llDayTotal, 0);
    EXPECT_EQ(m_pParser->Accounts().aPayment[2].llAmount, 0);
    EXPECT_EQ(m_pParser->Accounts().llGrandTotal, 5000000);
    EXPECT_EQ(m_pParser->Counters().ai[kTotalsNextCooBC], z.iCoo + 1);
  }
}

TEST_F(Mfd4ReductionTest, OnlyTheFirstTwentyRatesUpToAnEmptyOneAreTotalised) {
  struct stCase {
    const char* szName;
    std::vector<stMfd4Rate> rates;
    size_t nListed;
    const char* szLastCode;
  };
  std::vector<stMfd4Rate> twentyFive;
  for (int i = 0; i < 25; ++i) twentyFive.push_back({static_cast<char>('a' + i), static_cast<uint16_t>(100 + i)});
  const stCase kCases[] = {{"25 rates: entries 21 to 25 left out", twentyFive, 20, "20T0119"},
                           {"an empty third entry ends the list", {{'a', 700}, {'b', 1200}, {0, 0}, {'d', 2500}}, 2,
                            "02T1200"}};
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    stMfd4Config config;
    config.rates = c.rates;
    Begin('4', config).ReductionZ(At(80000), At(80100));
    ASSERT_EQ(RunBuilt().eResult, eMfdRunResult::kCompleted) << Report();
    Calls rateCodes;
    for (const std::string& sCall : CallsOf("SpedAddTotaliser")) {
      if (sCall[20] == 'T') rateCodes.push_back(sCall.substr(18, 7));
    }
    ASSERT_EQ(rateCodes.size(), c.nListed);
    EXPECT_EQ(rateCodes.back(), c.szLastCode);
    EXPECT_EQ(CallsOf("Sin60A").size(), c.nListed + 6);
  }
}

TEST_F(Mfd4ReductionTest, InADumpWithTextTablesAReductionIsASingleE16WithBlankDateAndTime) {
  CMfd4DumpBuilder& b = Begin('3');
  b.ReductionZ(At(80000), At(80100));
  ASSERT_EQ(RunBuilt(0).eResult, eMfdRunResult::kCompleted) << Report();
  EXPECT_EQ(DocumentNames(), Calls{"CtpOtherDocument"});
  const stMfd4LedgerRecord& z = Last(3);
  const std::string sCrz = std::to_string(z.iCrz - 1);
  EXPECT_EQ(CallsOf("CtpOtherDocument").at(0), "CtpOtherDocument(8767, " + sCrz +
                                                   ", {\"KO000000000000000004\", 0, \"RQ-N550G\", " +
                                                   std::to_string(z.iCoo) + ", 0, 0, 0, " + sCrz +
                                                   ", \"RZ\", \"        \", \"      \"})");
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsCooBC], z.iCoo);
}

TEST_F(Mfd4ReductionTest, TheNextDaysReadingAndReductionStartFromZeroTotals) {
  CMfd4DumpBuilder& b = Begin();
  FillDay(b.Totals());
  b.Totals().means[1] = 900;
  b.Totals().reportCounts[1] = 3;
  b.Totals().totalizerCounts[0] = 2;
  b.ReductionZ(At(80000), At(80100));
  const int iFirstZCoo = b.Counters().iCoo;
  // The next day's blocks carry no amounts: what the readings print is the parser's own.
  std::vector<uint16_t>& subs = b.Config().subTemplates;
  for (uint16_t usAmounts : {kMfd4SubDayTotals, kMfd4SubMeansAmounts, kMfd4SubTotalizerAmounts,
                             kMfd4SubReportCounts, kMfd4SubRateTotals}) {
    subs.erase(std::find(subs.begin(), subs.end(), usAmounts));
  }
  b.SetMovementDay(kDay + 1);
  b.XReading({kDay + 1, 100}, {kDay + 1, 200});
  b.ReductionZ({kDay + 1, 80000}, {kDay + 1, 80100});
  ASSERT_EQ(RunBuilt().eResult, eMfdRunResult::kCompleted) << Report();

  const auto& x = m_fanOut->Block<stReportTotals4>(BlockAt(CallsOf("MirrorReading").at(0), 0));
  EXPECT_EQ(x.llGrossSales, 0);
  EXPECT_EQ(x.llNetSales, 0);
  EXPECT_EQ(x.llChangeTotal, 0);
  for (int i = 0; i < x.iIcmsCount; ++i) EXPECT_EQ(x.allIcmsBase[i], 0);
  for (int i = 0; i < x.iIssqnCount; ++i) EXPECT_EQ(x.allIssqnBase[i], 0);
  for (int64_t ll : x.allIcmsUntaxed) EXPECT_EQ(ll, 0);
  for (int64_t ll : x.allPaymentValue) EXPECT_EQ(ll, 0);
  for (int n : x.aiReportCer) EXPECT_EQ(n, 0);
  for (int n : x.aiNonFiscalCon) EXPECT_EQ(n, 0);
  EXPECT_EQ(x.llGrandTotal, 5000000);  // the grand total runs on
  EXPECT_EQ(x.aiCounters[kTotalsCrzBC], 1);  // one reduction made
  // The second reduction's 60M starts the day after the first reduction.
  EXPECT_EQ(CallsOf("Sin60M").at(1), "Sin60M(8768, " + std::to_string(iFirstZCoo + 1) + ", " +
                                         std::to_string(b.Counters().iCoo) + ", 2, 0, 0, 5000000)");
}

// A block that ends on a word it does not know is damage (a reduction cut short reads the zeros
// behind it as that word): the run stops at the word, never reading on as if the day had closed.
TEST_F(Mfd4ReductionTest, AReductionWhoseBlockEndsOnAWordItDoesNotKnowStopsTheRunThere) {
  CMfd4DumpBuilder& b = Begin();
  b.Config().subTemplates = {kMfd4SubCounters, 0x1234};
  const size_t nZ = b.Size();
  b.ReductionZ(At(80000), At(80100));
  const stMfdRunStatus status = RunBuilt();
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.wTemplate, 0x1234);
  EXPECT_GT(status.llOffset, static_cast<int64_t>(nZ));
  EXPECT_TRUE(CallsOf("MirrorReduction").empty());
  EXPECT_TRUE(CallsOf("Sin60M").empty());
  // Sent before the block was read: the default cash means and the change.
  EXPECT_EQ(CallsOf("CtpE18").size(), 2u);
}

}  // namespace
}  // namespace norvane::test::mfd4
