// The breakdown of subtotal adjustments: the proportion and its floor shares, the voucher slot
// merge and shares over the non-fiscal totalizers, and a coupon's shares over its tax rates,
// the day's accumulators and its items.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mfd/mfd_apportionment.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "writers/regulatory_records.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Checks how a subtotal discount or surcharge is split into whole-number shares. A proportion
// scaled by 10^15 gives floored shares, and what the flooring leaves over goes to one chosen slot
// or rate or, among items, is handed out in item order. The plain tests call the free functions
// directly or on a hand-filled VoucherTable; the fixture builds a parser with Make, books items
// with Sell and then runs ApportionCouponTotals, which settles the rates before their items. Make
// must come before Sell, because it creates the parser that the other helpers use. Amounts beyond
// the int64_t range are expected to stop at kMax.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// ---- Proportion and shares ----

TEST(MfdApportionmentTest, ProportionIsScaledAndFloored) {
  // The proportion is floor(amount * 10^15 / base): 100 over 1500 is 0.0666..., kept as
  // 66666666666666. It is an mpz_class because a large amount times 10^15 does not fit in 64 bits,
  // as the kMax case below shows.
  EXPECT_EQ(MfdApportionProportion(100, 1500, 0), mpz_class("66666666666666"));
  // The percent is in hundredths, so 1000 means 10.00 % and gives 1000 * 10^11 = 10^14.
  EXPECT_EQ(MfdApportionProportion(150, 1500, 1000), mpz_class("100000000000000"));  // the percent wins
  // A zero base yields proportion 0 instead of a division by zero; the shares are then 0 and the
  // whole amount is left as the remainder.
  EXPECT_EQ(MfdApportionProportion(100, 0, 0), 0);
  EXPECT_EQ(MfdApportionProportion(-1, 3, 0), mpz_class("-333333333333334"));  // floor, not truncation
  EXPECT_EQ(MfdApportionProportion(kMax, 1, 0), mpz_class(std::to_string(kMax) + "000000000000000"));
  const mpz_class q = MfdApportionProportion(7, 1000, 0);
  // A share is floor(value * q / 10^15). With q = 7 * 10^12, 1300 gives 9.1 and so 9; negative
  // values also round down, so their shares grow in magnitude.
  EXPECT_EQ(MfdApportionShare(1300, q), 9);
  EXPECT_EQ(MfdApportionShare(-300, q), -3);  // -2.1
  EXPECT_EQ(MfdApportionShare(-1000, q), -7);
}

// ---- Voucher slots ----

struct VoucherTable {
  stVoucherSlot aSlots[kMfdVoucherSlots] = {};
  stMfdNonFiscalTotaliser aTotalisers[kMfdNonFiscalTotalisers] = {};
  // Slots are filled from 1 and slot 0 stays empty, so the nth Add is read back as aSlots[n].
  int iNext = 1;

  void Add(int iTotaliser, int64_t llNet) {
    // The slot keeps the totalizer number as given, while the modulo on the next line keeps the
    // array access in range for numbers that name no totalizer.
    aSlots[iNext++] = stVoucherSlot{iTotaliser, llNet, 0, 0, 0, 0};
    aTotalisers[iTotaliser % kMfdNonFiscalTotalisers].llAmount += llNet;
  }
  // The result tells whether an amount had to be held at its limit: false for ordinary sums, true
  // once a share or net would pass kMax.
  bool Apportion(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent) {
    return ApportionVoucherTotals(MfdVoucherSlots(aSlots), MfdNonFiscalTotalisers(aTotalisers), llAmount, llBase,
                                  iKind, llPercent);
  }
};

TEST(MfdApportionmentTest, VoucherSharesAndTheRemainderToTheLargestSlot) {
  // In the value cases 1000 and 500 over 1500 give 66.67 and 33.33, floored to 66 and 33; the
  // missing 1 goes to the larger slot, making 67. The 10.00 % case divides evenly into 100 and 50
  // and leaves no remainder.
  struct {
    const char* szCase;
    int64_t llAmount, llPercent;
    int iKind;
    int64_t aShare[2], aNet[2];
  } const kCases[] = {
      {"value discount", 100, 0, kMfdApportionDiscount, {67, 33}, {933, 467}},
      {"10.00 % discount", 150, 1000, kMfdApportionDiscount, {100, 50}, {900, 450}},
      {"value surcharge", 100, 0, kMfdApportionSurcharge, {67, 33}, {1067, 533}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szCase);
    VoucherTable v;
    v.Add(4, 1000);
    v.Add(7, 500);
    EXPECT_FALSE(v.Apportion(c.llAmount, 1500, c.iKind, c.llPercent));
    for (int i = 0; i < 2; ++i) {
      const stVoucherSlot& slot = v.aSlots[i + 1];
      const int64_t llShare = c.iKind == kMfdApportionDiscount ? slot.llSubtotalDiscountShare
                                                               : slot.llSubtotalSurchargeShare;
      EXPECT_EQ(llShare, c.aShare[i]);
      EXPECT_EQ(slot.llNet, c.aNet[i]);
    }
    // The totalizers must move by the same shares as their slots, or the day's non-fiscal sums
    // would part from the voucher.
    EXPECT_EQ(v.aTotalisers[4].llAmount, c.aNet[0]);
    EXPECT_EQ(v.aTotalisers[7].llAmount, c.aNet[1]);
  }
}

TEST(MfdApportionmentTest, EqualSlotsGiveTheRemainderToTheEarliestAndAZeroBaseGivesItAll) {
  VoucherTable v;
  v.Add(2, 100);
  v.Add(3, 100);
  v.Add(5, 100);
  // Each slot's floor share is 33, which adds up to 99; among equal nets the lowest slot gets the
  // remaining 1.
  v.Apportion(100, 300, kMfdApportionDiscount, 0);
  EXPECT_EQ(v.aSlots[1].llSubtotalDiscountShare, 34);
  EXPECT_EQ(v.aSlots[2].llSubtotalDiscountShare, 33);
  EXPECT_EQ(v.aSlots[3].llSubtotalDiscountShare, 33);

  VoucherTable z;
  z.Add(2, 100);
  z.Add(3, 300);
  // With base 0 both floor shares are 0, so all 40 is remainder and lands on the largest net, slot
  // 2: 300 - 40 = 260.
  z.Apportion(40, 0, kMfdApportionDiscount, 0);
  EXPECT_EQ(z.aSlots[1].llSubtotalDiscountShare, 0);
  EXPECT_EQ(z.aSlots[2].llSubtotalDiscountShare, 40);
  EXPECT_EQ(z.aTotalisers[3].llAmount, 260);
}

TEST(MfdApportionmentTest, MergeJoinsOneTotaliserAndClosesTheGaps) {
  VoucherTable v;
  v.Add(3, 100);
  v.Add(5, 200);
  v.Add(3, 300);
  v.Add(0, 50);  // totalizer 1: index 0, yet an item
  v.Add(7, 70);
  v.Add(5, 5);
  // A discount set on the second slot of totalizer 3 must be carried into slot 1 when the two are
  // joined.
  v.aSlots[3].llItemDiscount = 9;
  // Slots of one totalizer are summed into its first slot and later ones move up, so first-seen
  // order is kept: 3 becomes 100 + 300 = 400 and 5 becomes 200 + 5 = 205. Since 0 is a valid
  // totalizer index, it cannot serve as the sign of an empty slot.
  MergeVoucherSlots(MfdVoucherSlots(v.aSlots));
  const struct { int iTotaliser; int64_t llNet; } kExpected[] = {{3, 400}, {5, 205}, {0, 50}, {7, 70}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v.aSlots[i + 1].iTotaliser, kExpected[i].iTotaliser);
    EXPECT_EQ(v.aSlots[i + 1].llNet, kExpected[i].llNet);
  }
  EXPECT_EQ(v.aSlots[1].llItemDiscount, 9);
  for (int i = 5; i < kMfdVoucherSlots; ++i) ASSERT_EQ(v.aSlots[i].llNet, 0) << i;

  // Totalizer 1's item after another totalizer keeps its own slot and share.
  VoucherTable w;
  w.Add(2, 100);
  w.Add(0, 100);
  w.Add(6, 100);
  // The proportion is exactly 0.1, so each of the three slots gives up 10 and no remainder hides a
  // share booked on the wrong totalizer.
  w.Apportion(30, 300, kMfdApportionDiscount, 0);
  EXPECT_EQ(w.aSlots[2].iTotaliser, 0);
  EXPECT_EQ(w.aSlots[3].iTotaliser, 6);
  EXPECT_EQ(w.aTotalisers[0].llAmount, 90);
  EXPECT_EQ(w.aTotalisers[6].llAmount, 90);
}

TEST(MfdApportionmentTest, SlotsPast199TakeNoShare) {
  VoucherTable v;
  for (int i = 1; i <= 250; ++i) v.Add(i, 10);  // indexes past 19 name no totalizer
  // Every slot's share would be 10, but slots 1 to 199 take just 1990 of the 2500. The remaining
  // 510 goes to slot 1, the first of the equal nets.
  v.Apportion(2500, 2500, kMfdApportionDiscount, 0);
  EXPECT_EQ(v.aSlots[199].llSubtotalDiscountShare, 10);
  EXPECT_EQ(v.aSlots[200].llSubtotalDiscountShare, 0);
  EXPECT_EQ(v.aSlots[250].llNet, 10);
  EXPECT_EQ(v.aSlots[1].llSubtotalDiscountShare, 10 + 510);  // what slots 200 to 250 would have had
}

TEST(MfdApportionmentTest, HostileVoucherAmountsAreHeldAtTheirLimits) {
  VoucherTable v;
  v.Add(1, kMax / 2);
  v.Add(2, kMax / 2);
  // Base 1 makes both raw shares far larger than int64_t can hold, so each is cut to kMax. They
  // then add up to 2 * kMax, and the remainder, kMax - 2 * kMax = -kMax, is booked on slot 1.
  EXPECT_TRUE(v.Apportion(kMax, 1, kMfdApportionSurcharge, 0));
  EXPECT_EQ(v.aSlots[2].llSubtotalSurchargeShare, kMax);
  EXPECT_EQ(v.aSlots[2].llNet, kMax);
  EXPECT_EQ(v.aSlots[1].llNet, 0);  // the shares overshot: the remainder, -kMax, takes it back
  // The second run starts from the nets the first one left, now with a percent of 2^48 - 1; a
  // totalizer already at kMax must stay there and not wrap.
  EXPECT_TRUE(v.Apportion(kMax, 1, kMfdApportionSurcharge, (int64_t{1} << 48) - 1));
  EXPECT_EQ(v.aTotalisers[2].llAmount, kMax);
}

// ---- Coupon rates and items ----

class MfdCouponApportionmentTest : public ::testing::Test {
 protected:
  // Each call replaces the parser, so a test can run several scenarios without carrying over
  // rates, items or day totals.
  void Make(bool bGen3, bool bIssqnDiscount) {
    if (bGen3) {
      m_pParser = std::make_unique<CMfdParser3>(nullptr);
    } else {
      m_pParser = std::make_unique<CMfdParser>(nullptr);
    }
    stMfdAccounts& acc = m_pParser->Accounts();
    // The array position is the index that Rate() takes: 0 is Ta, 1 is Tb and 2 is Sc. In the
    // tests below the T rates feed the ICMS day totals and Sc the ISSQN ones.
    const struct { const char* szCode; int iRate; } kRates[] = {{"Ta", 1800}, {"Tb", 1200}, {"Sc", 500}};
    for (int i = 0; i < 3; ++i) {
      SetSlot(acc.aTax[i].szCode, kRates[i].szCode);
      acc.aTax[i].iRate = kRates[i].iRate;
    }
    acc.bIssqnDiscountAllowed = bIssqnDiscount ? 1 : 0;
  }
  // An item sold on a rate, booked on it as a sale is.
  stMfdCouponItem& Sell(const char* szTax, int64_t llNet, bool bCancelled = false) {
    stMfdCoupon& coupon = m_pParser->CouponBlock();
    // Coupon items are numbered from 1, so the counter is raised before it is used as an index,
    // and Item(1) is the first sale.
    stMfdCouponItem& item = coupon.items[static_cast<size_t>(++coupon.iItems)];
    item = stMfdCouponItem{};
    SetSlot(item.szTaxCode, szTax);
    item.llNet = llNet;
    item.bCancelled = bCancelled ? 1 : 0;
    const int r = m_pParser->iFindRate(szTax);
    // A cancelled item, or one whose code names no rate, stays in the coupon's list but adds
    // nothing to a base. The tests rely on this to set up items that cannot take a share.
    if (r >= 0 && !bCancelled) {
      m_pParser->Accounts().aTax[r].llDocumentBase += llNet;
      m_pParser->Accounts().aTax[r].llTotal += llNet;
    }
    return item;
  }
  stTaxRateEntry& Rate(int r) { return m_pParser->Accounts().aTax[r]; }
  const stMfdCouponItem& Item(int n) { return m_pParser->CouponBlock().items[static_cast<size_t>(n)]; }
  int64_t Day(eMfdDayTotal e) { return m_pParser->llDayTotal(e); }

  std::unique_ptr<CMfdParserCore> m_pParser;
};

TEST_F(MfdCouponApportionmentTest, SurchargeOverTheItemsOfARate) {
  Make(false, true);
  Sell("Ta", 600);
  Sell("Ta", 400);
  // The rate takes the whole 100, so its base becomes 1100. The item spread then divides by that
  // base plus the amount to spread, 1100 + 100 = 1200, which is where the item proportion noted
  // below comes from.
  m_pParser->ApportionCouponTotals(100, 1000, kMfdApportionSurcharge, 0);
  EXPECT_EQ(Rate(0).llDocumentBase, 1100);
  EXPECT_EQ(Rate(0).llTotal, 1100);
  EXPECT_EQ(Rate(0).llSubtotalSurchargeShare, 100);
  EXPECT_EQ(Day(eMfdDayTotal::kIcmsSurcharge), 100);
  // Q = 83333333333333 over working values 600 and 400: 49 and 33, the 18 left to the first.
  EXPECT_EQ(Item(1).llApportionedSurcharge, 67);
  EXPECT_EQ(Item(2).llApportionedSurcharge, 33);
  EXPECT_EQ(Item(1).llWorking, 667);
  EXPECT_EQ(Item(2).llWorking, 433);
}

TEST_F(MfdCouponApportionmentTest, ACancelledItemTakesNoShare) {
  Make(false, true);
  Sell("Ta", 600);
  Sell("Ta", 500, true);
  Sell("Ta", 400);
  // For a discount the divisor returns to the base before it: 900 + 100 = 1000. The live items
  // therefore get exactly 60 and 40, and the cancelled 500 enters neither the divisor nor the
  // shares.
  m_pParser->ApportionCouponTotals(100, 1000, kMfdApportionDiscount, 0);
  EXPECT_EQ(Item(1).llApportionedDiscount, 60);
  EXPECT_EQ(Item(2).llApportionedDiscount, 0);
  EXPECT_EQ(Item(3).llApportionedDiscount, 40);
}

TEST_F(MfdCouponApportionmentTest, DiscountSharesFloorNegativeBasesAndTiesGoToTheLowestRate) {
  Make(false, true);
  Sell("Ta", 1300);
  Sell("Tb", -300);  // a base taken below 0 by cancellations
  m_pParser->ApportionCouponTotals(7, 1000, kMfdApportionDiscount, 0);
  EXPECT_EQ(Rate(0).llSubtotalDiscountShare, 10);  // 9, and the remainder 1
  EXPECT_EQ(Rate(1).llSubtotalDiscountShare, -3);  // floor(-2.1)
  // The day total adds the signed shares, 10 - 3 = 7, which is the amount given.
  EXPECT_EQ(Day(eMfdDayTotal::kIcmsDiscount), 7);

  Make(false, true);
  Sell("Ta", 500);
  Sell("Tb", 500);
  // Both shares are 1.5, floored to 1; the bases are equal, so the remaining 1 goes to the rate
  // with the lower index.
  m_pParser->ApportionCouponTotals(3, 1000, kMfdApportionDiscount, 0);
  EXPECT_EQ(Rate(0).llDocumentDiscounts, 2);
  EXPECT_EQ(Rate(1).llDocumentDiscounts, 1);
}

TEST_F(MfdCouponApportionmentTest, IssqnDiscountFlagClear) {
  // Default generation: the ICMS rates take the discount on their own sum.
  Make(false, false);
  Sell("Ta", 800);
  Sell("Sc", 200);
  // The base passed in is 1000, but with the flag clear the proportion is taken over the ICMS sum
  // of 800, so Ta bears the full 100 and Sc none.
  m_pParser->ApportionCouponTotals(100, 1000, kMfdApportionDiscount, 0);
  EXPECT_EQ(Rate(0).llDocumentDiscounts, 100);
  EXPECT_EQ(Rate(2).llDocumentDiscounts, 0);
  EXPECT_EQ(Day(eMfdDayTotal::kIcmsDiscount), 100);
  EXPECT_EQ(Day(eMfdDayTotal::kIssqnDiscount), 0);
  EXPECT_EQ(Item(2).llApportionedDiscount, 0);

  // Generation 3: nothing when the ICMS sum is not the base given, as the default otherwise.
  Make(true, false);
  Sell("Ta", 800);
  Sell("Sc", 200);
  m_pParser->ApportionCouponTotals(100, 1000, kMfdApportionDiscount, 0);
  EXPECT_EQ(Rate(0).llDocumentDiscounts, 0);
  EXPECT_EQ(Day(eMfdDayTotal::kIcmsDiscount), 0);
  // A mark still at 0 shows that the item spread did not touch the item either.
  EXPECT_EQ(Item(1).bWorkingSet, 0);
  // The refused call changed nothing, so the same parser can be used again. This time the base
  // given equals the ICMS sum of 800, and 10.00 % of it is 80.
  m_pParser->ApportionCouponTotals(80, 800, kMfdApportionDiscount, 1000);
  EXPECT_EQ(Rate(0).llDocumentDiscounts, 80);
  EXPECT_EQ(Item(1).llApportionedDiscount, 80);

  // A surcharge falls on every rate whatever the flag.
  Make(false, false);
  Sell("Ta", 800);
  Sell("Sc", 200);
  m_pParser->ApportionCouponTotals(100, 1000, kMfdApportionSurcharge, 0);
  EXPECT_EQ(Day(eMfdDayTotal::kIcmsSurcharge), 80);
  EXPECT_EQ(Day(eMfdDayTotal::kIssqnSurcharge), 20);
  // Sell does not book the ISSQN day total, so it holds just the surcharge share here; a discount
  // lowers it in the same way.
  EXPECT_EQ(Day(eMfdDayTotal::kIssqnTotal), 20);
}

// When the discount is the base less 1, the rates are first taken down to 0 and one unit is then
// given back. For 999 off 600 and 400, plain floor shares with the remainder on the largest would
// leave the 1 on Tb; here it must end on Ta, the rate of the first live item.
TEST_F(MfdCouponApportionmentTest, AllButOneCentGivesTheCentBackToTheFirstLiveItemsRate) {
  struct {
    const char* szCase;
    bool bIssqnDiscount;
    bool bFirstCancelled;
    const char* szFirst;  // the first item's rate; the second is on Tb, the third on Sc
    int64_t llFirst, llDiscount, llBase;
    int64_t aBase[3];     // each rate's document base after
    int64_t llDt, llDs;
  } const kCases[] = {
      {"999 off 1000", true, false, "Ta", 600, 999, 1000, {1, 0, 0}, 999, 0},
      {"first item's rate", true, false, "Ta", 1000, 1399, 1400, {1, 0, 0}, 1399, 0},
      {"first item cancelled", true, true, "Ta", 1000, 399, 400, {0, 1, 0}, 399, 0},
      {"ISS first, flag set", true, false, "Sc", 1000, 1399, 1400, {0, 0, 1}, 400, 999},
      // Flag clear: the ISS rates stay whole and the cent goes to the first ICMS item's rate.
      {"ISS first, flag clear", false, false, "Sc", 1000, 399, 400, {0, 1, 1000}, 399, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szCase);
    Make(false, c.bIssqnDiscount);
    Sell(c.szFirst, c.llFirst, c.bFirstCancelled);
    Sell("Tb", 400);
    if (std::string(c.szFirst) != "Sc") Sell("Sc", 0);
    m_pParser->ApportionCouponTotals(c.llDiscount, c.llBase, kMfdApportionDiscount, 0);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(Rate(r).llDocumentBase, c.aBase[r]) << r;
    EXPECT_EQ(Day(eMfdDayTotal::kIcmsDiscount), c.llDt);
    EXPECT_EQ(Day(eMfdDayTotal::kIssqnDiscount), c.llDs);
    EXPECT_EQ(Day(eMfdDayTotal::kIssqnTotal), -c.llDs);
    // The items of each rate carry exactly what their rate spread.
    for (int r = 0; r < 3; ++r) {
      int64_t llItems = 0;
      // Summing by rate code includes cancelled items, which must add 0 for the totals to agree.
      for (int n = 1; n <= m_pParser->CouponBlock().iItems; ++n) {
        if (std::string(Item(n).szTaxCode) == Rate(r).szCode) llItems += Item(n).llApportionedDiscount;
      }
      EXPECT_EQ(llItems, Rate(r).llDiscountToSpread) << r;
    }
  }
}

TEST_F(MfdCouponApportionmentTest, ACentWithoutATargetIsLoggedAndNotBooked) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  MakeFolders(env.Host("\\log\\"));
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\log\\"));
  const uint8_t bMode = 1;
  SetLibraryLog(&log, &bMode);
  Make(false, true);
  Sell("Tz", 0);  // a zero item: skipped
  // The base is set by hand so that the rate has something to discount while no item names it; the
  // search for a rate to take the unit back then finds none.
  Rate(0).llDocumentBase = 1000;
  Sell("Tq", 1000);  // names no rate
  m_pParser->ApportionCouponTotals(999, 1000, kMfdApportionDiscount, 0);
  // The rate's base is already 0 by now, so the day total stays at 1000. The repeated call is
  // there to show that the message is not written a second time.
  m_pParser->ApportionCouponTotals(999, 1000, kMfdApportionDiscount, 0);
  // The log and the mode byte are locals of this test, so the pointers are withdrawn before they
  // go out of scope, and ahead of the ASSERT below that can return early.
  SetLibraryLog(nullptr, nullptr);
  EXPECT_EQ(Rate(0).llDocumentBase, 0);
  // The full 1000 stays booked instead of 999, because the unit had no rate to go back to.
  EXPECT_EQ(Day(eMfdDayTotal::kIcmsDiscount), 1000);
  const std::string sLog = ReadFileBytes(env.Host(log.DayFilePath()));
  const size_t nAt = sLog.find("todo o valor menos um centavo");
  ASSERT_NE(nAt, std::string::npos);
  EXPECT_EQ(sLog.find("todo o valor menos um centavo", nAt + 1), std::string::npos);  // once a run
}

TEST_F(MfdCouponApportionmentTest, ItemSpreadWithAZeroDivisorWalksTheRemainder) {
  Make(false, true);
  Sell("Ta", 30);
  Sell("Ta", 100);
  // The spread is called directly, without the step over the rates, so the two fields it reads are
  // set by hand.
  Rate(0).llDiscountToSpread = 50;
  Rate(0).llDocumentBase = -50;  // base + D = 0
  // A divisor of 0 makes the floor shares 0 and leaves all 50 as remainder. It is walked in item
  // order, not to the largest: item 1 can give up just its 30, and item 2 takes the other 20.
  m_pParser->SpreadRateAdjustmentsOverItems(kMfdApportionDiscount);
  EXPECT_EQ(Item(1).llApportionedDiscount, 30);  // as much as its working value allows
  EXPECT_EQ(Item(2).llApportionedDiscount, 20);
  EXPECT_EQ(Item(1).llWorking, 0);
  EXPECT_EQ(Item(2).llWorking, 80);
}

TEST_F(MfdCouponApportionmentTest, HostileAmountsAreHeldAtTheirLimits) {
  Make(false, true);
  Sell("Ta", kMax / 2);
  Sell("Sc", kMax / 2);
  // The two halves add up to kMax - 1 because kMax is odd, so the base given matches the rates.
  m_pParser->ApportionCouponTotals(kMax, kMax - 1, kMfdApportionSurcharge, (int64_t{1} << 48) - 1);
  // Each share is held at kMax; the remainder (-kMax) goes back to the first of the largest.
  EXPECT_EQ(Rate(2).llDocumentBase, kMax);
  EXPECT_EQ(Day(eMfdDayTotal::kIssqnSurcharge), kMax);
  EXPECT_EQ(Day(eMfdDayTotal::kIcmsSurcharge), 0);
  EXPECT_EQ(Item(2).llWorking, kMax);
  m_pParser->ApportionCouponTotals(kMax, 1, kMfdApportionDiscount, 0);
  // After a run at the limits the exact figure matters less than its sign: a sum that wrapped
  // around could show up here as a negative discount.
  EXPECT_GE(Rate(2).llDocumentDiscounts, 0);
}

}  // namespace
}  // namespace norvane::test
