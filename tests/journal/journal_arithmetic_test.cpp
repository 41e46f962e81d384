// The journal's amounts: item totals truncated or rounded by ABNT NBR 5891, products in 128
// bits, and results beyond 64 bits refused instead of wrapped.
#include "journal/journal_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace norvane {
namespace NORVANE_UNITY_ID {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(JournalArithmetic, ItemTotals) {
  struct stRow {
    int32_t iQuantity;
    int64_t llPrice;
    char cRounding, cQuantityDecimals, cPriceDecimals;
    int64_t llTotal;
  };
  const stRow rows[] = {
      {1500, 1999, 'A', '3', '2', 2998},  // exactly half, kept digit even: stays
      {1500, 1997, 'A', '3', '2', 2996},  // exactly half, kept digit odd: up
      {1500, 1999, 'T', '3', '2', 2998},
      {1500, 1997, 'T', '3', '2', 2995},
      {1501, 1999, 'A', '3', '2', 3000},   // 3000.499: the first digit cut is below half
      {1503, 1999, 'A', '3', '2', 3004},   // 3004.497
      {2250, 899, 'A', '3', '2', 2023},    // 2022.75: above half
      {755, 4590, 'A', '3', '2', 3465},    // 3465.45
      {1000, 1005, 'A', '3', '3', 100},    // 100.5 at three price decimals, kept digit even
      {1500, 19999, 'A', '3', '3', 3000},  // 2999.85
      {1500, 19999, 'T', '3', '3', 2999},
      {250, 1001, 'A', '2', '2', 2502},  // 2502.5, kept digit even
      {250, 1003, 'A', '2', '2', 2508},  // 2507.5, kept digit odd
      {250, 1003, 'T', '2', '2', 2507},
      {1000, 2515, 'A', '3', '3', 252},  // 251.5, kept digit odd
      {1000, 2500, 'A', '3', '3', 250},  // nothing cut
      {0, 15000, 'A', '3', '2', 0},
      {-1500, 1997, 'A', '3', '2', -2995},  // a negative total is truncated toward zero
      {-1500, 1997, 'T', '3', '2', -2995},
  };
  for (const stRow& row : rows) {
    int64_t llTotal = -1;
    ASSERT_TRUE(bItemNetTotal(row.iQuantity, row.llPrice, row.cRounding, row.cQuantityDecimals,
                              row.cPriceDecimals, llTotal));
    EXPECT_EQ(llTotal, row.llTotal) << row.iQuantity << " x " << row.llPrice << " " << row.cRounding
                                    << row.cQuantityDecimals << row.cPriceDecimals;
  }
}

TEST(JournalArithmetic, AnItemTotalBeyondSixtyFourBitsIsRefused) {
  int64_t llTotal = 7;
  EXPECT_FALSE(bItemNetTotal(INT32_MAX, kMax, 'T', '2', '2', llTotal));
  EXPECT_FALSE(bItemNetTotal(INT32_MAX, kMax, 'A', '3', '3', llTotal));
  EXPECT_EQ(llTotal, 7);
  // The product passes 64 bits, the total does not.
  EXPECT_TRUE(bItemNetTotal(1000, kMax, 'T', '3', '2', llTotal));
  EXPECT_EQ(llTotal, kMax);
}

TEST(JournalArithmetic, ProductsAndSums) {
  int64_t ll = 0;
  EXPECT_TRUE(bMulDiv64(3000000, 1000, 10000, ll));
  EXPECT_EQ(ll, 300000);
  EXPECT_TRUE(bMulDiv64(-7, 3, 2, ll));
  EXPECT_EQ(ll, -10);  // toward zero
  EXPECT_TRUE(bMulDiv64(kMax, kMax, kMax, ll));
  EXPECT_EQ(ll, kMax);
  EXPECT_FALSE(bMulDiv64(kMax, 2, 1, ll));
  EXPECT_FALSE(bMulDiv64(1, 1, 0, ll));
  EXPECT_FALSE(bMulDiv64(kMin, -1, 1, ll));
  EXPECT_TRUE(bAdd64(kMax - 1, 1, ll));
  EXPECT_EQ(ll, kMax);
  EXPECT_FALSE(bAdd64(kMax, 1, ll));
  EXPECT_FALSE(bSub64(kMin, 1, ll));
  EXPECT_TRUE(bSub64(0, kMax, ll));
  EXPECT_EQ(ll, -kMax);
}

// A percentage on the subtotal is of the subtotal as it stands when it is given: the first one
// (the order) of the subtotal, the other of the subtotal moved by it; a value is itself.
TEST(JournalArithmetic, SubtotalAdjustmentsAreOfTheSubtotalAsItStands) {
  struct stCase {
    const char* szName;
    int64_t llDiscount;
    char cDiscountKind;
    int64_t llSurcharge;
    char cSurchargeKind;
    char cOrder;
    int64_t llDiscountCents, llSurchargeCents, llNet;
  };
  const stCase kCases[] = {
      {"surcharge after a discount", 333, 'P', 777, 'P', 'D', 66, 150, 2083},
      {"discount after a surcharge", 333, 'P', 777, 'P', 'A', 71, 155, 2083},
      {"a surcharge left alone", 0, ' ', 777, 'P', ' ', 0, 155, 2154},
      {"a percentage after a value", 100, 'V', 1000, 'P', 'D', 100, 189, 2088},
      {"values", 100, 'V', 50, 'V', 'A', 100, 50, 1949},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    stJournalDocument d{};
    d.llSubtotal = 1999;
    d.llDiscount = c.llDiscount;
    d.cDiscountKind = c.cDiscountKind;
    d.llSurcharge = c.llSurcharge;
    d.cSurchargeKind = c.cSurchargeKind;
    d.cOrder = c.cOrder;
    stSubtotalAdjustments adjustments;
    ASSERT_TRUE(bSubtotalAdjustments(d, adjustments));
    EXPECT_EQ(adjustments.llDiscount, c.llDiscountCents);
    EXPECT_EQ(adjustments.llSurcharge, c.llSurchargeCents);
    int64_t llNet = 0;
    ASSERT_TRUE(bDocumentNetTotal(d, llNet));
    EXPECT_EQ(llNet, c.llNet);
  }
  stJournalDocument d{};
  d.llSubtotal = kMax;
  d.llSurcharge = 20000;
  d.cSurchargeKind = 'P';
  d.cOrder = 'A';
  stSubtotalAdjustments adjustments;
  EXPECT_FALSE(bSubtotalAdjustments(d, adjustments)) << "200 % of the largest subtotal";
}

}  // namespace
}  // namespace norvane
