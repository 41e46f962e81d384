// The generation 4 coupon's tax totals: the rate lookups, the pending shares, and the breakdown
// of a subtotal discount or surcharge over the rates, the day accumulators and the items.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_apportionment.h"
#include "platform/env.h"
#include "support/fake_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

TEST(Mfd4TaxKindTest, SymbolsOfEachKind) {
  struct stCase {
    const char* szSymbol;
    int bIss;
  };
  for (stCase c : {stCase{"TA", 0}, stCase{"Ta", 0}, stCase{"SA", 1}, stCase{"F1", 0}, stCase{"I2", 0},
                   stCase{"N3", 0}, stCase{"FS1", 1}, stCase{"IS2", 1}, stCase{"NS3", 1}, stCase{"", 1}}) {
    EXPECT_EQ(CMfdParser4::bIsIssSymbol(c.szSymbol), c.bIss) << c.szSymbol;
  }
}

TEST(Mfd4TaxKindTest, FloorQuotientOfNegativeProductsAndAZeroDivisor) {
  EXPECT_EQ(MfdFloorQuotient(MfdBigInteger(-7), MfdBigInteger(2)), -4);
  EXPECT_EQ(MfdFloorQuotient(MfdBigInteger(7), MfdBigInteger(-2)), -4);
  EXPECT_EQ(MfdFloorQuotient(MfdBigInteger(-8), MfdBigInteger(2)), -4);
  EXPECT_EQ(MfdFloorQuotient(MfdBigInteger(7), MfdBigInteger(0)), 0);
  const __int128 llWide = static_cast<__int128>(INT64_MAX) * 1000;
  EXPECT_EQ(MfdNarrow(MfdBigInteger(llWide)), static_cast<__int128>(INT64_MAX) + 1);
  EXPECT_EQ(MfdNarrow(MfdBigInteger(-llWide)), static_cast<__int128>(INT64_MIN) - 1);
}

class Mfd4TaxTotalsTest : public ::testing::Test {
 protected:
  Mfd4TaxTotalsTest() : m_pParser(std::make_unique<CMfdParser4>(&m_fanOut)) {
    // Entries 0 to 2 programmable, then the fixed totalisers as the configuration names them.
    SetRate(0, "TA", 1800);
    SetRate(1, "TB", 700);
    SetRate(2, "SA", 500);
    m_pParser->NameFixedRates(false);
    m_pParser->OwnerBlock().bIssDiscountAllowed = 1;
  }
  void SetRate(int r, const char* szSymbol, int iRate) {
    std::snprintf(Rate(r).szSymbol, sizeof Rate(r).szSymbol, "%s", szSymbol);
    Rate(r).iRate = iRate;
  }
  stMfd4TaxRate& Rate(int r) { return m_pParser->AccountBlock().aTax[r]; }
  int64_t Day(int i) { return m_pParser->AccountBlock().allDay[i]; }
  stMfd4CouponItem& Item(int n) { return m_pParser->ItemTable()[n]; }
  // An item sold as the coupon books it: on its rate's day and document totals.
  int Sell(const char* szSymbol, int64_t llTotal) {
    const int n = m_iNext++;
    std::snprintf(Item(n).szCode, sizeof Item(n).szCode, "%d", n);
    std::snprintf(Item(n).szTaxSymbol, sizeof Item(n).szTaxSymbol, "%s", szSymbol);
    Item(n).llTotal = llTotal;
    m_pParser->AccumulateTaxTotal('*', szSymbol, llTotal, 0, 0);
    return n;
  }
  void Cancel(int n) {
    Item(n).bCancelled = 1;
    m_pParser->AccumulateTaxTotal('-', Item(n).szTaxSymbol, -Item(n).llTotal, 0, 0);
  }
  int64_t ItemShares(const char* szSymbol, bool bDiscount) {
    int64_t ll = 0;
    for (int n = 1; n < m_iNext; ++n) {
      if (std::string(Item(n).szTaxSymbol) != szSymbol) continue;
      ll += bDiscount ? Item(n).llApportionedDiscount : Item(n).llApportionedSurcharge;
    }
    return ll;
  }

  IMfdFanOut m_fanOut;
  std::unique_ptr<CMfdParser4> m_pParser;
  int m_iNext = 1;
};

TEST_F(Mfd4TaxTotalsTest, TotalsAndKindsMoveTheRateTheSymbolNames) {
  CMfdParser4& p = *m_pParser;
  p.AccumulateTaxTotal('*', "TB", 500, 0, 0);
  p.AccumulateTaxTotal('-', "TB", -200, 0, 0);
  p.AccumulateTaxTotal('+', "TB", 1000, 0, 0);  // not an operation of these totals
  p.AccumulateTaxTotal('*', "TC", 1000, 0, 0);  // no such rate
  p.AccumulateTaxTotal('*', "", 1000, 0, 0);    // the empty entries are no rate
  p.AccumulateTaxTotal('*', "T", 1000, 0, 0);   // a prefix is not the symbol
  p.AccumulateTaxTotal('*', "IS2", 70, 0, 0);
  EXPECT_EQ(Rate(1).llDayTotal, 300);
  EXPECT_EQ(Rate(1).llDocTotal, 300);
  EXPECT_EQ(Rate(70).llDocTotal, 70);  // "IS2"
  EXPECT_EQ(Rate(78).llDocTotal, 0);
  EXPECT_EQ(Rate(0).llDocTotal, 0);

  // Pending shares wait for their application; giving back and taking back act at once.
  p.AccumulateTaxKind("TB", 0, 30);
  p.AccumulateTaxKind("TB", 1, 10);
  p.AccumulateTaxKind("TB", 5, 99);
  p.AccumulateTaxKind("TZ", 0, 99);
  EXPECT_EQ(Rate(1).llDocTotal, 300);
  p.ApplyApportionedAmounts();
  EXPECT_EQ(Rate(1).llDocTotal, 280);
  EXPECT_EQ(Rate(1).llDayTotal, 280);
  EXPECT_EQ(Rate(1).llDocDiscounts, 30);
  EXPECT_EQ(Rate(1).llDocSurcharges, 10);
  p.ApplyApportionedAmounts();  // the pair was zeroed
  EXPECT_EQ(Rate(1).llDocTotal, 280);
  p.AccumulateTaxKind("TB", 3, 30);  // the discount given back
  p.AccumulateTaxKind("TB", 4, 10);  // the surcharge taken back
  EXPECT_EQ(Rate(1).llDocTotal, 300);
  EXPECT_EQ(Rate(1).llDayTotal, 300);
  EXPECT_EQ(Rate(1).llDocDiscounts, 0);
  EXPECT_EQ(Rate(1).llDocSurcharges, 0);

  Rate(1).llDocSubtotalDiscount = 5;
  Rate(1).llKeptSubtotalDiscount = 5;
  p.ClearDocumentTaxFields();
  EXPECT_EQ(Rate(1).llDocTotal, 0);
  EXPECT_EQ(Rate(1).llDocSubtotalDiscount, 0);
  EXPECT_EQ(Rate(1).llKeptSubtotalDiscount, 0);
  EXPECT_EQ(Rate(1).llDayTotal, 300);
  EXPECT_STREQ(Rate(1).szSymbol, "TB");
  EXPECT_EQ(Rate(1).iRate, 700);
}

TEST_F(Mfd4TaxTotalsTest, AnAmountPastTheRangeIsHeld) {
  m_pParser->AccumulateTaxTotal('*', "TA", INT64_MAX, 0, 0);
  m_pParser->AccumulateTaxTotal('*', "TA", 5, 0, 0);
  EXPECT_EQ(Rate(0).llDocTotal, INT64_MAX);
}

// Rates by their document totals, an adjustment, and what each rate and the day must hold.
struct stApportionCase {
  const char* szName;
  std::vector<std::pair<const char*, int64_t>> items;
  int64_t llAmount, llBase;
  int iKind;
  int64_t llPercent;
  uint8_t bIssDiscountAllowed;
  std::vector<std::pair<int, int64_t>> rateShares;  // rate, its share
  int64_t llIcmsDay, llIssDay;                      // the day's ICMS and ISS discounts or surcharges
};

TEST_F(Mfd4TaxTotalsTest, SubtotalAdjustmentsOverTheRates) {
  const std::vector<stApportionCase> cases = {
      {"value over 30,00 and 70,00", {{"TA", 3000}, {"TB", 7000}}, 1000, 10000, 0, 0, 1, {{0, 300}, {1, 700}}, 1000, 0},
      // 3 + 3 + 3 and the cent left to the first of the equal rates.
      {"0,10 over three equal rates",
       {{"TA", 100}, {"TB", 100}, {"F1", 100}},
       10, 300, 0, 0, 1, {{0, 4}, {1, 3}, {60, 3}}, 10, 0},
      // 10 % of 333 and 667: 33 and 66, the cent to the larger.
      {"percentage", {{"TA", 333}, {"TB", 667}}, 100, 1000, 0, 1000, 1, {{0, 33}, {1, 67}}, 100, 0},
      {"surcharge over every rate",
       {{"TA", 600}, {"SA", 400}},
       100, 1000, 1, 0, 0, {{0, 60}, {2, 40}}, 60, 40},
      {"ISS discount allowed", {{"TA", 600}, {"SA", 400}}, 100, 1000, 0, 0, 1, {{0, 60}, {2, 40}}, 60, 40},
      // Without discounts on ISS, a coupon with ISS items takes no discount at all.
      {"ISS items without ISS discounts", {{"TA", 600}, {"SA", 400}}, 100, 1000, 0, 0, 0, {{0, 0}, {2, 0}}, 0, 0},
      {"ICMS items without ISS discounts", {{"TA", 600}, {"TB", 400}}, 100, 1000, 0, 0, 0, {{0, 60}, {1, 40}}, 100, 0},
      // floor(110.5) and floor(-10.5): the cent left goes to the larger rate.
      {"negative rate", {{"TA", 1105}, {"TB", -105}}, 100, 1000, 0, 0, 1, {{0, 111}, {1, -11}}, 100, 0},
      {"zero base", {{"TA", 0}}, 100, 0, 0, 0, 1, {{0, 0}}, 0, 0},
  };
  for (const stApportionCase& c : cases) {
    SCOPED_TRACE(c.szName);
    m_pParser = std::make_unique<CMfdParser4>(&m_fanOut);
    m_iNext = 1;
    SetRate(0, "TA", 1800);
    SetRate(1, "TB", 700);
    SetRate(2, "SA", 500);
    m_pParser->NameFixedRates(false);
    m_pParser->OwnerBlock().bIssDiscountAllowed = c.bIssDiscountAllowed;
    std::vector<int64_t> before(kMfd4TaxRates);
    for (const auto& [szSymbol, llTotal] : c.items) Sell(szSymbol, llTotal);
    for (int r = 0; r < kMfd4TaxRates; ++r) before[static_cast<size_t>(r)] = Rate(r).llDocTotal;
    m_pParser->ApportionCouponTotals(c.llAmount, c.llBase, c.iKind, c.llPercent);
    const bool bDiscount = c.iKind == 0;
    for (const auto& [r, llShare] : c.rateShares) {
      const stMfd4TaxRate& rate = Rate(r);
      EXPECT_EQ(bDiscount ? rate.llDocSubtotalDiscount : rate.llDocSubtotalSurcharge, llShare) << r;
      EXPECT_EQ(bDiscount ? rate.llKeptSubtotalDiscount : rate.llKeptSubtotalSurcharge, llShare) << r;
      EXPECT_EQ(bDiscount ? rate.llDocDiscounts : rate.llDocSurcharges, llShare) << r;
      const int64_t llAfter = before[static_cast<size_t>(r)] + (bDiscount ? -llShare : llShare);
      EXPECT_EQ(rate.llDocTotal, llAfter) << r;
      EXPECT_EQ(rate.llDayTotal, llAfter) << r;
      // The items of the rate carry exactly its share.
      EXPECT_EQ(ItemShares(rate.szSymbol, bDiscount), llShare) << r;
    }
    EXPECT_EQ(Day(bDiscount ? kMfd4DayIcmsDiscounts : kMfd4DayIcmsSurcharges), c.llIcmsDay);
    EXPECT_EQ(Day(bDiscount ? kMfd4DayIssDiscounts : kMfd4DayIssSurcharges), c.llIssDay);
    EXPECT_EQ(Day(kMfd4DayIssNetSales), bDiscount ? -c.llIssDay : c.llIssDay);
  }
}

TEST_F(Mfd4TaxTotalsTest, ItemSharesAddUpToTheirRateAndSkipCancelledItems) {
  // A surcharge's item ratio divides by the rate's total with its share in it twice: 60 over
  // 300 and 300 is 24 and 24, and the 12 left go to the rate's first live item.
  const int iGone = Sell("TA", 500);
  Cancel(iGone);
  const int a = Sell("TA", 300);
  const int b = Sell("TA", 300);
  const int c = Sell("SA", 400);
  m_pParser->ApportionCouponTotals(100, 1000, 1, 0);
  EXPECT_EQ(Item(a).llApportionedSurcharge, 36);
  EXPECT_EQ(Item(a).llNet, 336);
  EXPECT_EQ(Item(b).llApportionedSurcharge, 24);
  EXPECT_EQ(Item(c).llApportionedSurcharge, 40);
  EXPECT_EQ(Item(iGone).llApportionedSurcharge, 0);
  EXPECT_EQ(Item(iGone).llNet, 500);  // its value is set, untouched
  EXPECT_EQ(Item(iGone).bNetSet, 1);
}

TEST_F(Mfd4TaxTotalsTest, ADiscountRemainderIsTakenFromTheItemsInOrder) {
  // 50 off 100: the shares 0, 0, 0 and 48 leave 2, taken from the first items while they hold.
  const int a = Sell("TA", 1);
  const int b = Sell("TA", 1);
  const int c = Sell("TA", 1);
  const int d = Sell("TA", 97);
  m_pParser->ApportionCouponTotals(50, 100, 0, 0);
  struct stExpect {
    int n;
    int64_t llNet, llShare;
  };
  for (stExpect e : {stExpect{a, 0, 1}, stExpect{b, 0, 1}, stExpect{c, 1, 0}, stExpect{d, 49, 48}}) {
    EXPECT_EQ(Item(e.n).llNet, e.llNet) << e.n;
    EXPECT_EQ(Item(e.n).llApportionedDiscount, e.llShare) << e.n;
  }
}

TEST_F(Mfd4TaxTotalsTest, AllButOneCentGivesTheCentBackToTheFirstLiveItemsRate) {
  const int iZero = Sell("TA", 0);  // a zero item is passed over
  const int a = Sell("TB", 600);
  const int b = Sell("TA", 400);
  m_pParser->ApportionCouponTotals(999, 1000, 0, 0);
  EXPECT_EQ(Rate(1).llDocTotal, 1);
  EXPECT_EQ(Rate(1).llDocDiscounts, 599);
  EXPECT_EQ(Rate(1).llKeptSubtotalDiscount, 599);
  EXPECT_EQ(Rate(1).llDayTotal, 1);
  EXPECT_EQ(Rate(0).llDocTotal, 0);
  EXPECT_EQ(Rate(0).llDocDiscounts, 400);
  EXPECT_EQ(Day(kMfd4DayIcmsDiscounts), 999);
  EXPECT_EQ(Item(a).llNet, 1);
  EXPECT_EQ(Item(a).llApportionedDiscount, 599);
  EXPECT_EQ(Item(b).llNet, 0);
  EXPECT_EQ(Item(b).llApportionedDiscount, 400);
  EXPECT_EQ(Item(iZero).llApportionedDiscount, 0);
}

TEST_F(Mfd4TaxTotalsTest, AllButOneCentOfASurchargeIsASurcharge) {
  const int a = Sell("TA", 1000);
  m_pParser->ApportionCouponTotals(999, 1000, 1, 0);
  EXPECT_EQ(Rate(0).llDocSurcharges, 999);
  EXPECT_EQ(Rate(0).llDocDiscounts, 0);
  EXPECT_EQ(Rate(0).llDocTotal, 1999);
  EXPECT_EQ(Item(a).llApportionedSurcharge, 999);
}

TEST_F(Mfd4TaxTotalsTest, ACentWithoutARateForTheFirstItemIsLoggedOnceAndKept) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  MakeFolders(env.Host("\\log\\"));
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\log\\"));
  const uint8_t bMode = 1;
  SetLibraryLog(&log, &bMode);
  Sell("TQ", 5);  // names no rate: the first live item decides, the later ones are not tried
  Sell("TA", 1000);
  m_pParser->ApportionCouponTotals(999, 1000, 0, 0);
  Rate(0).llDocTotal = 1000;
  m_pParser->ApportionCouponTotals(999, 1000, 0, 0);
  SetLibraryLog(nullptr, nullptr);
  EXPECT_EQ(Rate(0).llDocTotal, 0);
  EXPECT_EQ(Day(kMfd4DayIcmsDiscounts), 2000);
  const std::string sLog = ReadFileBytes(env.Host(log.DayFilePath()));
  const size_t nAt = sLog.find("todo o valor menos um centavo");
  ASSERT_NE(nAt, std::string::npos);
  EXPECT_EQ(sLog.find("todo o valor menos um centavo", nAt + 1), std::string::npos);
}

}  // namespace
}  // namespace norvane::test
