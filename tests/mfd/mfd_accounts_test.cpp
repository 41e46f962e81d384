// The day's accounts of the detail-tape parsers: items and adjustments on their tax rates, the
// clearing at a document and at a reduction, the coupon's tax legend, and the report totals
// record, checked against the test builder that fills it as the parsers do.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mfd/mfd_parser.h"
#include "support/fake_env.h"
#include "support/recording_mfd_fan_out.h"
#include "support/report_totals_builder.h"
#include "writers/regulatory_records.h"
#include "writers/report_totals.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using E = eMfdCounter;
using D = eMfdDayTotal;

// Drives the parsers of both generations through their common core: the accounts are set up by
// hand, one accounting method or a short chain of them is called, and the tables are read back. An
// amount reaches its tax rate at once, or is staged and then booked by a second call. The end of a
// document and a reduction clear different parts of that state, and the report record is built
// from what it holds. The record is checked against hand-worked values and byte by byte against
// the test builder's. A separate case checks the log.
std::unique_ptr<CMfdParserCore> MakeParser(bool bGen3, IMfdFanOut* pFanOut) {
  if (bGen3) return std::make_unique<CMfdParser3>(pFanOut);
  return std::make_unique<CMfdParser>(pFanOut);
}

// The parameter chooses the generation, true for generation 3, so each case runs on both parsers.
// The fan-out is declared before the parser because the parser is built with its address and must
// be destroyed first.
class MfdAccountsTest : public ::testing::TestWithParam<bool> {
 protected:
  MfdAccountsTest() : m_fanOut(CRecordingMfdFanOut::kCheck), m_pParser(MakeParser(GetParam(), &m_fanOut)) {
    Program(0, "Ta", 1800);
    Program(1, "Sb", 500);
    // Amounts here are cents: with this scale a price of 199 and a quantity of 1500 over 1000 book
    // 298.
    Accounts().llPriceScale = 100;
  }
  // This is the parser's own block and not a copy, so the cases can write rates and totals
  // straight into it.
  stMfdAccounts& Accounts() { return m_pParser->Accounts(); }
  stTaxRateEntry& Rate(int i) { return Accounts().aTax[i]; }
  // Only the code and the rate change. Totals already booked on the entry stay, so a case can
  // program an entry again halfway through.
  void Program(int i, const char* szCode, int32_t iRate) {
    SetSlot(Rate(i).szCode, szCode);
    Rate(i).iRate = iRate;
  }
  bool bGen3() const { return GetParam(); }

  CRecordingMfdFanOut m_fanOut;
  std::unique_ptr<CMfdParserCore> m_pParser;
};

TEST_P(MfdAccountsTest, ItemsAndTheirCancellationOnTheirRate) {
  m_pParser->AccumulateTaxTotal('+', "Ta", 199, 1500, 1000);  // 298.5 cents, truncated
  EXPECT_EQ(Rate(0).llTotal, 298);
  EXPECT_EQ(Rate(0).llDocumentBase, 298);
  // 298.5 is cut to 298 on the negative side too. Rounding down would give -299, and an item and
  // its reversal would no longer cancel out.
  m_pParser->AccumulateTaxTotal('+', "Sb", -199, 1500, 1000);  // truncated toward zero
  EXPECT_EQ(Rate(1).llTotal, -298);
  // The '-' operation books the amount it is given and does not multiply it: the quantity of 0
  // would otherwise make it nothing. -298 takes back the item booked above.
  m_pParser->AccumulateTaxTotal('-', "Ta", -298, 0, 1);
  EXPECT_EQ(Rate(0).llTotal, 0);
  EXPECT_EQ(Rate(0).llDocumentBase, 0);

  // Codes no rate carries, ops the generation does not know, and the empty code change nothing.
  const stMfdAccounts before = Accounts();
  m_pParser->AccumulateTaxTotal('+', "Tz", 100, 1000, 1000);
  // A code must match as a whole. "T" is the beginning of "Ta" and "Tab" continues it, and neither
  // may book on it.
  m_pParser->AccumulateTaxTotal('+', "T", 100, 1000, 1000);
  m_pParser->AccumulateTaxTotal('+', "Tab", 100, 1000, 1000);
  m_pParser->AccumulateTaxTotal('+', "", 100, 1000, 1000);
  m_pParser->AccumulateTaxTotal('x', "Ta", 100, 1000, 1000);
  m_pParser->AccumulateTaxKind("Tz", 0, 100);
  // Kinds 0 and 1 stage an adjustment, 3 and 4 take one back; 5 is none of them.
  m_pParser->AccumulateTaxKind("Ta", 5, 100);
  if (!bGen3()) m_pParser->AccumulateTaxTotal('*', "Ta", -100, 0, 1);
  // Comparing the whole block also catches a write to a field that no other check here names.
  EXPECT_EQ(std::memcmp(&before, &Accounts(), sizeof before), 0);

  if (bGen3()) {
    m_pParser->AccumulateTaxTotal('*', "Ta", -100, 0, 1);
    EXPECT_EQ(Rate(0).llTotal, -100);
  }
  // The non-taxed totalisers stand at 20 to 25 in both generations.
  m_pParser->AccumulateTaxTotal('+', "NS1", 250, 1, 1);
  EXPECT_EQ(Rate(25).llTotal, 250);
}

TEST_P(MfdAccountsTest, IcmsAndIssqnEntries) {
  Program(2, "Tc", 1200);
  Program(3, "Sd", 200);
  const struct {
    int iEntry;
    bool bIssqn;
  } kCases[] = {{0, false}, {1, true}, {2, false}, {3, true}, {20, false}, {21, false},
                {22, false}, {23, true}, {24, true}, {25, true}, {-1, false}, {26, false}};
  // Among the programmed rates the letter of the code decides, 'S' for ISSQN. The fixed totalisers
  // go by position: 20 to 22 are ICMS, 23 to 25 ISSQN. -1 and 26 lie outside the table and answer
  // false.
  for (const auto& c : kCases) EXPECT_EQ(m_pParser->bIssqnRate(c.iEntry), c.bIssqn) << c.iEntry;
}

TEST_P(MfdAccountsTest, ProductsPastSixtyFourBitsSaturate) {
  // The product needs about 126 bits. It has to be limited to the 64-bit range before it is added,
  // and the sum limited once more, or the next item would wrap the total to a negative one.
  m_pParser->AccumulateTaxTotal('+', "Ta", INT64_MAX, INT64_MAX, 1);
  EXPECT_EQ(Rate(0).llTotal, INT64_MAX);
  m_pParser->AccumulateTaxTotal('+', "Ta", INT64_MAX, 1, 1);
  EXPECT_EQ(Rate(0).llTotal, INT64_MAX);
  m_pParser->AccumulateTaxTotal('-', "Sb", INT64_MIN, 0, 1);
  // The second INT64_MIN would carry the sum below the range; the total stays at the lower limit.
  m_pParser->AccumulateTaxTotal('-', "Sb", INT64_MIN, 0, 1);
  EXPECT_EQ(Rate(1).llTotal, INT64_MIN);
  m_pParser->AccumulateTaxTotal('+', "Ta", 5, 5, 0);  // a zero scale books nothing
  EXPECT_EQ(Rate(0).llTotal, INT64_MAX);
  // The tax is formed past 64 bits and comes back within them.
  const int64_t kMaxTax = static_cast<int64_t>(static_cast<__int128>(INT64_MAX) * 1800 / 10000);
  stReportTotals3 totals3;
  stReportTotals totals;
  if (bGen3()) {
    m_pParser->BuildReportTotals(totals3, 0, 0, 0, 0);
    EXPECT_EQ(totals3.allIcmsTax[0], kMaxTax);
  } else {
    m_pParser->BuildReportTotals(totals, 0, 0, 0, 0);
    EXPECT_EQ(totals.allIcmsTax[0], kMaxTax);
    // The rate of "Sb" is 500, that is 5,00 %, so the tax is one twentieth of the base.
    EXPECT_EQ(totals.allIssqnTax[0], INT64_MIN / 20);
  }
}

TEST_P(MfdAccountsTest, StagedAdjustmentsBookedAndTakenBack) {
  m_pParser->AccumulateTaxTotal('+', "Ta", 1000, 1, 1);  // 1,000.00 of base
  const stTaxRateEntry start = Rate(0);
  // Kind 0 only stages the discount. The rate's total and its document fields move when
  // ApplyApportionedAmounts is called, which also empties the staged amount so that a second call
  // cannot book it again.
  m_pParser->AccumulateTaxKind("Ta", 0, 50);
  EXPECT_EQ(Accounts().aStaged[0].llDiscount, 50);
  EXPECT_EQ(Rate(0).llTotal, start.llTotal) << "staged only";
  m_pParser->ApplyApportionedAmounts();
  EXPECT_EQ(Accounts().aStaged[0].llDiscount, 0);
  EXPECT_EQ(Rate(0).llTotal, start.llTotal - 50);
  EXPECT_EQ(Rate(0).llDocumentBase, start.llDocumentBase - 50);
  EXPECT_EQ(Rate(0).llDocumentDiscounts, 50);
  // Taking back does not pass through the staging: kind 3 puts the 50 on the total and the base at
  // once and removes it from the document's discounts.
  m_pParser->AccumulateTaxKind("Ta", 3, 50);
  EXPECT_EQ(Rate(0).llTotal, start.llTotal);
  EXPECT_EQ(Rate(0).llDocumentBase, start.llDocumentBase);
  EXPECT_EQ(Rate(0).llDocumentDiscounts, 0);

  m_pParser->AccumulateTaxKind("Ta", 1, 30);
  // Two rates are staged before one call, which must book both: "Ta" goes from 1000 to 1030, and
  // "Sb", with nothing sold on it, to -7.
  m_pParser->AccumulateTaxKind("Sb", 0, 7);
  m_pParser->ApplyApportionedAmounts();
  EXPECT_EQ(Rate(0).llTotal, start.llTotal + 30);
  EXPECT_EQ(Rate(0).llDocumentSurcharges, 30);
  EXPECT_EQ(Rate(1).llTotal, -7);
  m_pParser->AccumulateTaxKind("Ta", 4, 30);
  EXPECT_EQ(Rate(0).llTotal, start.llTotal);
  EXPECT_EQ(Rate(0).llDocumentSurcharges, 0);
  EXPECT_EQ(Rate(0).llDocumentBase, start.llDocumentBase);
  m_pParser->ApplyApportionedAmounts();  // nothing staged any more
  EXPECT_EQ(Rate(0).llTotal, start.llTotal);
}

TEST_P(MfdAccountsTest, ClearingADocumentKeepsTheMovement) {
  stTaxRateEntry& rate = Rate(0);
  rate.llTotal = 11;
  // Each document field gets a value, so one that is left out of the clearing shows in the
  // comparison below.
  rate.llDocumentBase = rate.llDocumentDiscounts = rate.llDocumentSurcharges = 5;
  rate.llDiscountToSpread = rate.llSurchargeToSpread = 5;
  rate.llSubtotalSurchargeShare = rate.llSubtotalDiscountShare = 5;
  m_pParser->ClearDocumentTaxFields();
  stTaxRateEntry expected{};
  SetSlot(expected.szCode, "Ta");
  expected.iRate = 1800;
  expected.llTotal = 11;
  // The code, the rate and the running total are all that may be left; every other byte of the
  // entry must be zero.
  EXPECT_EQ(std::memcmp(&Rate(0), &expected, sizeof expected), 0);
}

TEST_P(MfdAccountsTest, ClearingTheTotalizersAtAReduction) {
  // Each counter gets its own value, 10 plus its position, so a counter that is cleared or
  // exchanged with another can be told from one that is kept.
  for (int i = 0; i < static_cast<int>(E::kCount); ++i) m_pParser->SetCounter(static_cast<E>(i), 10 + i);
  stMfdCounters& block = m_pParser->CounterBlock();
  // The per-report CER area: 12 to 31 in the default generation, 11 to 30 (unused) in generation 3.
  const int iCers = bGen3() ? 11 : 12;
  // These slots are written through the raw block and after SetCounter, so their values are the
  // ones that stand when the totalizers are cleared.
  for (int i = iCers; i < iCers + 20; ++i) block.ai[i] = 70 + i;
  for (int i = 0; i < static_cast<int>(D::kCount); ++i) m_pParser->SetDayTotal(static_cast<D>(i), 1000 + i);
  stMfdNameTables& names = m_pParser->NameTables();
  SetSlot(names.aPayment[3].szName, "Cheque");
  names.aPayment[3].bLinked = 1;
  names.aPayment[3].llAmount = 55;
  SetSlot(names.aNonFiscal[4].szName, "Sangria");
  names.aNonFiscal[4].iKind = 2;
  names.aNonFiscal[4].iCount = 3;
  names.aNonFiscal[4].llAmount = 66;
  SetSlot(names.aReport[5].szName, "Vendas");
  names.aReport[5].iCount = 9;
  Rate(0).llTotal = 77;
  // Copied after all the slots are filled, because generation 3 is later compared with it slot by
  // slot.
  const stMfdCounters before = m_pParser->Counters();

  m_pParser->ClearTotalizers();
  for (E e : {E::kCoo, E::kGnf, E::kGrg, E::kCcf, E::kCrz, E::kCro, E::kFirstCoo, E::kLastDocumentCoo}) {
    EXPECT_EQ(m_pParser->iCounter(e), 10 + static_cast<int>(e));
  }
  // These three counters start again at a reduction, unlike the ones in the loop above, which run
  // on.
  for (E e : {E::kCdc, E::kNcn, E::kCfc}) EXPECT_EQ(m_pParser->iCounter(e), 0);
  // The default generation's per-report CERs (slots 12 to 31) start again; generation 3 keeps
  // none there and leaves the block's slots as they were.
  for (int i = iCers; i < iCers + 20; ++i) EXPECT_EQ(block.ai[i], bGen3() ? before.ai[i] : 0) << i;
  for (int i = 0; i < static_cast<int>(D::kCount); ++i) EXPECT_EQ(m_pParser->llDayTotal(static_cast<D>(i)), 0);
  EXPECT_EQ(Rate(0).llTotal, 0);
  EXPECT_EQ(Rate(0).iRate, 1800);
  EXPECT_STREQ(Rate(0).szCode, "Ta");
  // For means of payment, non-fiscal totalizers and reports the names, kinds and links come from
  // the configuration and stay; the counts and amounts checked here belong to the movement and go
  // to zero.
  EXPECT_EQ(names.aPayment[3].llAmount, 0);
  EXPECT_EQ(names.aPayment[3].bLinked, 1);
  EXPECT_STREQ(names.aPayment[3].szName, "Cheque");
  EXPECT_EQ(names.aNonFiscal[4].iCount, 0);
  EXPECT_EQ(names.aNonFiscal[4].llAmount, 0);
  EXPECT_EQ(names.aNonFiscal[4].iKind, 2);
  EXPECT_EQ(names.aReport[5].iCount, 0);
  EXPECT_STREQ(names.aReport[5].szName, "Vendas");
}

TEST_P(MfdAccountsTest, DayTotalsStandInEachGenerationsOrder) {
  // Each total's value gives its position in the enumeration, so reading the array directly shows
  // which total a generation keeps in which place.
  for (int i = 0; i < static_cast<int>(D::kCount); ++i) m_pParser->SetDayTotal(static_cast<D>(i), 1000 + i);
  const int64_t* pll = Accounts().allDay;
  // Gross sales first in both; then the generation's own order.
  EXPECT_EQ(pll[0], 1000 + static_cast<int>(D::kGrossSales));
  if (bGen3()) {
    EXPECT_EQ(pll[3], 1000 + static_cast<int>(D::kIcmsSurcharge));
    EXPECT_EQ(pll[9], 1000 + static_cast<int>(D::kNonFiscalDiscount));
    EXPECT_EQ(pll[11], 1000 + static_cast<int>(D::kConfiguredF1));
    EXPECT_EQ(pll[17], 1000 + static_cast<int>(D::kChange));
    EXPECT_EQ(pll[18], 1000 + static_cast<int>(D::kNetSales));
  } else {
    EXPECT_EQ(pll[6], 1000 + static_cast<int>(D::kNetSales));
    EXPECT_EQ(pll[12], 1000 + static_cast<int>(D::kChange));
    EXPECT_EQ(pll[13], 0) << "the default generation keeps 13";
    // A total that the generation does not keep is dropped when set and reads as zero.
    EXPECT_EQ(m_pParser->llDayTotal(D::kConfiguredNS1), 0);
  }
}

TEST_P(MfdAccountsTest, TaxLegendOfEighteenTexts) {
  m_pParser->EmitAliquotaLegend();
  EXPECT_TRUE(m_fanOut.Calls().empty()) << "an empty legend sends nothing";
  for (int i = 0; i < kMfdProgrammedRates; ++i) {
    // The letters and the rates advance together, 'a' with 700, so the legend's texts can be
    // worked out from the index: 17 gives "Tr" and 07,17%.
    const char szCode[] = {'T', static_cast<char>('a' + i), 0};
    Program(i, szCode, 700 + i);
  }
  Program(3, "T3", 1234);
  for (int i = 0; i < kMfdProgrammedRates; ++i) m_pParser->AddToLegend(i);
  // A rate that is already listed and indexes outside the table must leave the 18 entries as they
  // are.
  m_pParser->AddToLegend(0);
  m_pParser->AddToLegend(-1);
  m_pParser->AddToLegend(kMfdTaxRates);
  EXPECT_EQ(Accounts().iLegendCount, 18);
  EXPECT_STREQ(Accounts().aszLegend[0], "Ta=07,00%");
  EXPECT_STREQ(Accounts().aszLegend[3], "T3=12,34%");
  EXPECT_STREQ(Accounts().aszLegend[17], "Tr=07,17%");
  // Rate 18 is the nineteenth offered. It found no place, so it must not be marked as listed
  // either.
  EXPECT_EQ(Accounts().abInLegend[18], 0);
  m_pParser->SetCarriesCoo(true);
  m_pParser->SetCounter(E::kCoo, 321);
  m_pParser->EmitAliquotaLegend();
  ASSERT_EQ(m_fanOut.Calls().size(), 2u);
  // A position of 0 from rfind means that the call begins with this text; the legend that follows
  // in the call is not compared.
  EXPECT_EQ(m_fanOut.Calls()[0].rfind("MirrorAliquotaLegend(0, 321, 1, ", 0), 0u) << m_fanOut.Calls()[0];
  EXPECT_EQ(m_fanOut.Calls()[1].rfind("XmlAliquotaLegend(0, 321, 1, ", 0), 0u) << m_fanOut.Calls()[1];
}

// The report record's own cases, read through the generation's record.
template <typename tTotals>
void CheckReportCases(CMfdParserCore& parser, bool bGen3) {
  stMfdAccounts& accounts = parser.Accounts();
  auto program = [&](int i, const char* szCode, int32_t iRate, int64_t llTotal) {
    SetSlot(accounts.aTax[i].szCode, szCode);
    accounts.aTax[i].iRate = iRate;
    accounts.aTax[i].llTotal = llTotal;
  };
  // 18,00 % of 1001 is 180.18 and 5,00 % of -1999 is -99.95. Both taxes are cut toward zero, to
  // 180 and -99.
  program(0, "Ta", 1800, 1001);
  program(1, "Sb", 500, -1999);
  program(2, "", 0, 0);
  program(3, "Tc", 1200, 5000);  // after the empty code: not walked
  // The walk over the programmed rates ends at the empty code, but the fixed totalisers are read
  // by position and still reach the record.
  accounts.aTax[20].llTotal = 1;
  accounts.aTax[24].llTotal = 2;
  stMfdNameTables& names = parser.NameTables();
  SetSlot(names.aNonFiscal[1].szName, "Recebimento de cliente");
  names.aNonFiscal[1].iCount = 4;
  names.aNonFiscal[1].llAmount = 400;
  SetSlot(names.aNonFiscal[4].szName, "Sangria");
  parser.SetCounter(eMfdCounter::kCrz, 7);
  parser.SetDayTotal(eMfdDayTotal::kGrossSales, 10000);
  parser.SetDayTotal(eMfdDayTotal::kIcmsCancel, 100);
  parser.SetDayTotal(eMfdDayTotal::kIssqnDiscount, 10);
  SetSlot(parser.Identification().szMfdSerial, std::string(40, 'M'));

  tTotals totals;
  // The record is filled with a pattern first, so the zeros expected below have to be written by
  // BuildReportTotals itself.
  std::memset(&totals, 0x5A, sizeof totals);
  parser.BuildReportTotals(totals, 3, 400000, 1800, 2500);
  // The record shows a CRZ one below the parser's own count.
  EXPECT_EQ(totals.aiCounters[bGen3 ? int{kTotalsCrzBC} : int{kTotalsCrzA}], 6);
  EXPECT_EQ(parser.iCounter(eMfdCounter::kCrz), 7) << "the parser's CRZ stays";
  EXPECT_EQ(totals.aiIcmsRate[0], 1800);
  EXPECT_EQ(totals.allIcmsBase[0], 1001);
  EXPECT_EQ(totals.allIcmsTax[0], 180);
  EXPECT_EQ(totals.aiIcmsRate[1], 0) << "the walk stops at the empty code";
  EXPECT_EQ(totals.allIssqnTax[0], -99);
  EXPECT_EQ(totals.aiIssqnRate[1], 0);
  EXPECT_EQ(totals.allIcmsUntaxed[0], 1);
  EXPECT_EQ(totals.allIssqnUntaxed[1], 2);
  // Unnamed totalizers are skipped and the named ones close up, each keeping its number counted
  // from 1: entries 1 and 4 become 2 and 5.
  EXPECT_EQ(totals.aiNonFiscalNumber[0], 2);
  // The record keeps 15 characters of a name and the terminator.
  EXPECT_STREQ(totals.aszNonFiscalName[0], "Recebimento de ");
  EXPECT_EQ(totals.aiNonFiscalCon[0], 4);
  EXPECT_EQ(totals.allNonFiscalValue[0], 400);
  EXPECT_EQ(totals.aiNonFiscalNumber[1], 5);
  EXPECT_EQ(totals.aiNonFiscalNumber[2], 0);
  EXPECT_EQ(totals.llNetSales, 10000 - 100 - 10);
  // Building the record has a side effect: the net sales it works out, 9890, are also stored in
  // the parser's day totals.
  EXPECT_EQ(parser.llDayTotal(eMfdDayTotal::kNetSales), 10000 - 100 - 10);
  EXPECT_EQ(totals.iCcdNotIssued, 3);
  // The time given, 400000 seconds, is limited to 359999, which is 99:59:59.
  EXPECT_EQ(totals.iOperatingSeconds, 359999);
  EXPECT_EQ(totals.iFiscalDocSeconds, 1800);
  EXPECT_EQ(totals.iReductionsLeft, 2500);
  EXPECT_EQ(std::string(totals.aszMfdSerial[0]), std::string(31, 'M'));
  EXPECT_EQ(totals.aszMfdSerial[1][0], 0);
  EXPECT_EQ(totals.iMovementDate, 0);
  EXPECT_EQ(totals.bIssqnShown, 0);
}

TEST_P(MfdAccountsTest, ReportTotalsCases) {
  if (bGen3()) {
    CheckReportCases<stReportTotals3>(*m_pParser, true);
  } else {
    CheckReportCases<stReportTotals>(*m_pParser, false);
  }
}

// ---- The record equals the test builder's for the same state ----

stReportScenario FullScenario(bool bGen3) {
  stReportScenario s;
  s.iCoo = 4321;
  s.iCrz = 57;
  s.iCro = 2;
  s.iGnf = 310;
  s.iCcf = 2900;
  s.iGrg = 45;
  s.iCfd = 12;
  s.iCdc = 17;
  s.iNfc = 3;
  s.iCfc = 8;
  s.iCer = 6;
  s.iNextCoo = 4100;
  s.iLastFiscalCoo = 4319;
  s.llGrandTotal = 987654321;
  s.llGrossSales = 500000;
  s.llIcmsCancel = 1500;
  s.llIcmsDiscount = 700;
  s.llIcmsSurcharge = 300;
  s.llIssqnTotal = 25000;
  s.llIssqnCancel = 120;
  s.llIssqnDiscount = 80;
  s.llIssqnSurcharge = 40;
  s.llNonFiscalSurcharge = 11;
  s.llNonFiscalDiscount = 22;
  s.llNonFiscalCancel = 33;
  s.llChangeTotal = 4400;
  s.bIssqnDiscountAllowed = true;
  for (int i = 0; i < 20; ++i) {
    const char cKind = bGen3 ? (i % 2 ? 'S' : 'T') : 'T';
    // Generation 3 gets ten ICMS and ten ISSQN rates in turn. The default generation gets twenty
    // ICMS rates, more than its record holds. Every third base is negative, beginning with the
    // first.
    s.taxTable.push_back({cKind, 100 * (i + 1) + 7, 10007 * (i + 1) * (i % 3 ? 1 : -1)});
  }
  for (int i = 0; i < 3; ++i) {
    s.allIcmsUntaxed[i] = 900 + i;
    s.allIssqnUntaxed[i] = 800 + i;
  }
  const std::string kNames[] = {"Sangria", "Suprimento de caixa", "RECEBIMENTO 123", "X",
                                "Um nome de trinta e um caracte"};
  for (int i = 0; i < 20; ++i) {
    const std::string sName = kNames[i % 5] + std::to_string(i);
    s.nonFiscal.push_back({sName, 10 + i, 1000 * i + 1, 0, false});
    s.reports.push_back({"Relatorio gerencial " + std::to_string(i), 30 + i, 0, 0, false});
    s.payments.push_back({sName + " pagamento", 0, 777 * i - 5, 0, i % 3 == 0});
  }
  s.iCcdNotIssued = 2;
  s.iFiscalDocSeconds = 5400;
  s.iOperatingSeconds = 86400;
  s.iReductionsLeft = 2944;
  // The serial has 37 characters, more than the 31 the record keeps, so both sides have to cut it
  // alike.
  s.sMfdSerial = "MFD0123456789012345678901234567890123";
  return s;
}

// The parser's state for a scenario, as the configuration and the documents would leave it.
void Load(CMfdParserCore& parser, const stReportScenario& s, bool bGen3) {
  const struct {
    E e;
    int32_t iValue;
  } kCounters[] = {{E::kCoo, s.iCoo}, {E::kCrz, s.iCrz}, {E::kCro, s.iCro}, {E::kGnf, s.iGnf},
                   {E::kCcf, s.iCcf}, {E::kGrg, s.iGrg}, {E::kCfd, s.iCfd}, {E::kCdc, s.iCdc},
                   {E::kNcn, s.iNfc}, {E::kCfc, s.iCfc}, {E::kCurrentCer, s.iCer},
                   {E::kFirstCoo, s.iNextCoo}, {E::kLastDocumentCoo, s.iLastFiscalCoo}};
  // The scenario names some counters differently from the parser: iNfc is set as kNcn, iNextCoo as
  // kFirstCoo and iLastFiscalCoo as kLastDocumentCoo.
  for (const auto& c : kCounters) parser.SetCounter(c.e, c.iValue);
  if (!bGen3) {
    for (size_t i = 0; i < s.reports.size(); ++i) {
      // The default generation also holds one CER for each report in its counter block, so the
      // counts have to stand there as well as in the report table.
      parser.CounterBlock().ai[kTotalsReportCerA + i] = s.reports[i].iCounter;
    }
  }
  parser.Identification().llGrandTotal = s.llGrandTotal;
  SetSlot(parser.Identification().szMfdSerial, s.sMfdSerial);
  const struct {
    D e;
    int64_t llValue;
  } kTotals[] = {{D::kGrossSales, s.llGrossSales},       {D::kIcmsCancel, s.llIcmsCancel},
                 {D::kIcmsDiscount, s.llIcmsDiscount},   {D::kIcmsSurcharge, s.llIcmsSurcharge},
                 {D::kIssqnTotal, s.llIssqnTotal},       {D::kIssqnCancel, s.llIssqnCancel},
                 {D::kIssqnDiscount, s.llIssqnDiscount}, {D::kIssqnSurcharge, s.llIssqnSurcharge},
                 {D::kNonFiscalSurcharge, s.llNonFiscalSurcharge},
                 {D::kNonFiscalDiscount, s.llNonFiscalDiscount},
                 {D::kNonFiscalCancel, s.llNonFiscalCancel}, {D::kChange, s.llChangeTotal},
                 {D::kConfiguredF1, 5}, {D::kNetSales, -1}};
  // kNetSales is loaded as -1, a wrong value on purpose to the reader's eye: the record has to
  // carry the figure formed from the other totals, 472600 for the full scenario.
  for (const auto& t : kTotals) parser.SetDayTotal(t.e, t.llValue);
  stMfdAccounts& accounts = parser.Accounts();
  accounts.bIssqnDiscountAllowed = s.bIssqnDiscountAllowed ? 1 : 0;
  for (size_t i = 0; i < s.taxTable.size(); ++i) {
    const char szCode[] = {s.taxTable[i].cKind, static_cast<char>('a' + i), 0};
    SetSlot(accounts.aTax[i].szCode, szCode);
    accounts.aTax[i].iRate = s.taxTable[i].iRate;
    accounts.aTax[i].llTotal = s.taxTable[i].llBase;
  }
  for (int i = 0; i < 3; ++i) {
    accounts.aTax[20 + i].llTotal = s.allIcmsUntaxed[i];
    accounts.aTax[23 + i].llTotal = s.allIssqnUntaxed[i];
  }
  stMfdNameTables& names = parser.NameTables();
  // One index runs over three lists, so reports and payments must be at least as long as
  // nonFiscal. The full scenario gives each of them 20 entries.
  for (size_t i = 0; i < s.nonFiscal.size(); ++i) {
    SetSlot(names.aNonFiscal[i].szName, s.nonFiscal[i].sName);
    names.aNonFiscal[i].iKind = 3;
    names.aNonFiscal[i].iCount = s.nonFiscal[i].iCounter;
    names.aNonFiscal[i].llAmount = s.nonFiscal[i].llValue;
    SetSlot(names.aReport[i].szName, s.reports[i].sName);
    names.aReport[i].iCount = s.reports[i].iCounter;
    SetSlot(names.aPayment[i].szName, s.payments[i].sName);
    // A link is stored as 7 and not 1, because any value other than zero has to count as linked.
    names.aPayment[i].bLinked = s.payments[i].bLinked ? 7 : 0;
    names.aPayment[i].llAmount = s.payments[i].llValue;
  }
}

TEST_P(MfdAccountsTest, RecordEqualsTheBuildersWithEveryListFull) {
  const stReportScenario scenario = FullScenario(bGen3());
  CRecordingMfdFanOut fanOut;
  // The fixture's own parser already has two rates programmed; a new one holds nothing but the
  // scenario.
  auto pParser = MakeParser(bGen3(), &fanOut);
  Load(*pParser, scenario, bGen3());
  if (bGen3()) {
    stReportTotals3 totals;
    pParser->BuildReportTotals(totals, scenario.iCcdNotIssued, scenario.iOperatingSeconds,
                               scenario.iFiscalDocSeconds, scenario.iReductionsLeft);
    const stReportTotals3 expected = BuildReportTotals3(scenario);
    EXPECT_EQ(std::memcmp(&totals, &expected, sizeof totals), 0);
    EXPECT_EQ(totals.aiIssqnRate[9], expected.aiIssqnRate[9]);
    // Two empty slots would also be equal, so the tenth ISSQN rate is checked to be really there.
    EXPECT_NE(totals.aiIssqnRate[9], 0);
  } else {
    stReportTotals totals;
    pParser->BuildReportTotals(totals, scenario.iCcdNotIssued, scenario.iOperatingSeconds,
                               scenario.iFiscalDocSeconds, scenario.iReductionsLeft);
    const stReportTotals expected = BuildReportTotals(scenario);
    EXPECT_EQ(std::memcmp(&totals, &expected, sizeof totals), 0);
    // Twenty ICMS rates: the record keeps 18, the parser still holds the others.
    EXPECT_EQ(totals.aiIcmsRate[17], 1807);
    // The twentieth rate finds no place in the record, but its base must not be lost: 10007 times
    // 20 is still in the accounts.
    EXPECT_EQ(pParser->Accounts().aTax[19].llTotal, 10007 * 20);
    EXPECT_EQ(totals.aiReportNumber[19], 20);
    EXPECT_STREQ(totals.aszPaymentName[4], "Um nome de trin");
  }
  EXPECT_EQ(pParser->llDayTotal(D::kNetSales), 500000 - 1500 - 700 - 25000 - 120 - 80);
}

// Each kind of damage a run can meet again and again is told once.
TEST(MfdAccountsLog, OneLineARunForEachKindOfDamage) {
  CFakeEnv env;
  CScopedEnv scope{&env};
  MakeFolders(env.Host("\\log\\"));
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\log\\"));
  // The log takes the address of this byte, so it has to live until the log is detached at the end
  // of the run.
  const uint8_t bMode = 1;
  SetLibraryLog(&log, &bMode);
  CRecordingMfdFanOut fanOut;
  CMfdParser parser(&fanOut);
  stMfdAccounts& accounts = parser.Accounts();
  for (int i = 0; i < kMfdProgrammedRates; ++i) {
    const char szCode[] = {'T', static_cast<char>('a' + i), 0};
    SetSlot(accounts.aTax[i].szCode, szCode);
    accounts.aTax[i].iRate = 100 + i;  // a rate of 0 with nothing booked is not reported at all
  }
  // This word is the damage behind the first expected line: the grand total cannot be coded with
  // it.
  SetSlot(parser.Identification().szGtWord, "ABC");
  // The second round repeats all four kinds of damage on the same parser, and none of them may add
  // a second line.
  for (int iRound = 0; iRound < 2; ++iRound) {
    char szGt[19];
    parser.FormatCodedGt(szGt);
    for (int i = 0; i < kMfdProgrammedRates; ++i) parser.AddToLegend(i);
    // With the legend emptied, the second round runs past 18 rates once more instead of finding
    // them already listed.
    accounts.iLegendCount = 0;
    std::memset(accounts.abInLegend, 0, sizeof accounts.abInLegend);
    parser.AccumulateTaxTotal('+', "Ta", INT64_MAX, 2, 1);
    stReportTotals totals;
    parser.BuildReportTotals(totals, 0, 0, 0, 0);
  }
  // The library log is shared by the whole process and must be detached before the local log and
  // mode byte go away.
  SetLibraryLog(nullptr, nullptr);
  const std::string sLog = ReadFileBytes(env.Host(log.DayFilePath()));
  for (const char* szLine : {"n\xE3o pode ser codificado", "cupom comporta 18 al\xEDquotas",
                             "sem lugar no registro do relat\xF3rio", "passou da faixa de 64 bits"}) {
    size_t nLines = 0;
    // The search goes on from one byte after each hit, so every occurrence in the log is counted.
    for (size_t n = sLog.find(szLine); n != std::string::npos; n = sLog.find(szLine, n + 1)) ++nLines;
    EXPECT_EQ(nLines, 1u) << szLine << "\n" << sLog;
  }
}

// Bool() gives false and true, so the parameterised cases run once for each generation.
INSTANTIATE_TEST_SUITE_P(BothGenerations, MfdAccountsTest, ::testing::Bool());

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

TEST_P(MfdAccountsTest, ARateOfZeroWithNothingBookedLeavesTheListPacked) {
  // Rates of zero are told apart by what is booked on them: "Tb" has nothing and is skipped, so
  // "Tc" moves up to place 1, while "Td" with 40 takes place 2. Unlike an empty code, a skipped
  // rate does not end the walk.
  Program(1, "Tb", 0);
  Program(2, "Tc", 1200);
  Rate(2).llTotal = 500;
  Program(3, "Td", 0);
  Rate(3).llTotal = 40;  // booked: reported, with no tax
  // The two generations have different record types, so the checks are a generic lambda that takes
  // either.
  auto check = [](const auto& totals) {
    EXPECT_EQ(totals.aiIcmsRate[0], 1800);
    EXPECT_EQ(totals.aiIcmsRate[1], 1200);
    EXPECT_EQ(totals.allIcmsBase[1], 500);
    EXPECT_EQ(totals.aiIcmsRate[2], 0);
    EXPECT_EQ(totals.allIcmsBase[2], 40);
    EXPECT_EQ(totals.allIcmsBase[3], 0);
  };
  if (bGen3()) {
    stReportTotals3 totals;
    m_pParser->BuildReportTotals(totals, 0, 0, 0, 0);
    check(totals);
  } else {
    stReportTotals totals;
    m_pParser->BuildReportTotals(totals, 0, 0, 0, 0);
    check(totals);
  }
}

}  // namespace
}  // namespace norvane::test
