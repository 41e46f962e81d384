// A generation 4 coupon's discounts and surcharges: on an item by value or percentage, the item
// the reference names, and on the subtotal with its Subtotal record, forms and order.
#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mfd4_cupom_adjust_fixture.h"
#include "support/fake_env.h"

namespace norvane::test::mfd4coupon {
namespace NORVANE_UNITY_ID {

// Items are sold, adjustment bytes go through Run, and the recorded calls and the parser's amounts
// are compared with figures worked out by hand. Run gives 0 when the bytes were read and 1 when
// they are unreadable, and AllCalls then holds the records of that Run, not those of the sales or
// Runs before it. One adjustment moves the item, the coupon subtotal, the day counters and the tax
// rate together, so they are checked side by side. Rates 0, 1 and 2 belong to Ta, Tb and SC.
class Mfd4CupomAdjustTest : public Mfd4CouponAdjustFixture {};

// In the first byte of Adjust, 0x40 makes a surcharge of what is otherwise a discount, and 0x20
// makes the amount a percentage in hundredths. So 0x60 with 1234 is 12,34% on: 1000 * 1234 / 10000
// = 123.4, cut to 123. Without a reference the adjustment falls on the last item sold.
TEST_F(Mfd4CupomAdjustTest, ItemAdjustmentsMoveTheItemTheSubtotalTheDayAndTheRate) {
  // The rows fill these fields by position, so a field added or moved here must be added or moved
  // in every row; most are integers, and a slip would still compile.
  struct stCase {
    const char* szName;
    Bytes bytes;
    int iItem, iRate;
    int64_t llTotal, llDiscount, llSurcharge, llSubtotal;
    int64_t llIcmsDiscounts, llIssDiscounts, llIcmsSurcharges, llIssSurcharges, llIssNet, llGross;
    int64_t llDocTotal, llDocDiscounts, llDocSurcharges;
    Calls records;
  };
  // Item 1 is Ta 10,00 and item 2 SC 20,00 (ISS): sales 3,000, of them ISS 2,000.
  const stCase cases[] = {
      {"value discount on the last item, ISS", Adjust(0x00, 150), 2, 2, 1850, 150, 0, 2850, 0, 150, 0, 0, 1850, 3000,
       1850, 150, 0,
       {"MirrorItemDiscount(0, 5, 1, 2, 0, 150)", "XmlItemDiscount(42, 0, 5, 1, 2, 0, 150)",
        "CtpItemDiscount(0, 5, 150, 2)", "PafItemDiscount(0, 5, 150, 2)"}},
      {"10% discount on the item a one-byte reference names", Adjust(0x20, 1000) + ItemReference(1), 1, 0, 900, 100, 0,
       2900, 100, 0, 0, 0, 2000, 3000, 900, 100, 0,
       {"MirrorItemDiscount(0, 5, 1, 1, 1000, 100)", "XmlItemDiscount(42, 0, 5, 1, 1, 1000, 100)",
        "CtpItemDiscount(0, 5, 100, 1)", "PafItemDiscount(0, 5, 100, 1)"}},
      {"12,34% surcharge, truncated, by a two-byte reference", Adjust(0x60, 1234) + ItemReference(1, true), 1, 0, 1123,
       0, 123, 3123, 0, 0, 123, 0, 2000, 3123, 1123, 0, 123,
       {"MirrorItemSurcharge(0, 5, 1, 1, 1234, 123)", "XmlItemSurcharge(42, 0, 5, 1, 1, 1234, 123)",
        "CtpItemSurcharge(0, 5, 123, 1)", "PafItemSurcharge(0, 5, 123, 1)"}},
      {"value surcharge on the last item, ISS", Adjust(0x40, 77, 6), 2, 2, 2077, 0, 77, 3077, 0, 0, 0, 77, 2077, 3077,
       2077, 0, 77,
       {"MirrorItemSurcharge(0, 5, 1, 2, 0, 77)", "XmlItemSurcharge(42, 0, 5, 1, 2, 0, 77)",
        "CtpItemSurcharge(0, 5, 77, 2)", "PafItemSurcharge(0, 5, 77, 2)"}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    // The day counters and rate totals add up over a coupon, so every row needs a fresh start for
    // its absolute figures to hold.
    Restart();
    Sell("Ta", 1000);
    Sell("SC", 2000);
    ASSERT_EQ(Run(c.bytes), 0);
    EXPECT_EQ(AllCalls(), c.records);
    const stMfd4CouponItem& item = Item(c.iItem);
    EXPECT_EQ(item.llTotal, c.llTotal);
    EXPECT_EQ(item.llDiscount, c.llDiscount);
    EXPECT_EQ(item.llSurcharge, c.llSurcharge);
    EXPECT_EQ(Coupon().llCouponSubtotal, c.llSubtotal);
    EXPECT_EQ(Day(kMfd4DayIcmsDiscounts), c.llIcmsDiscounts);
    EXPECT_EQ(Day(kMfd4DayIssDiscounts), c.llIssDiscounts);
    EXPECT_EQ(Day(kMfd4DayIcmsSurcharges), c.llIcmsSurcharges);
    EXPECT_EQ(Day(kMfd4DayIssSurcharges), c.llIssSurcharges);
    EXPECT_EQ(Day(kMfd4DayIssNetSales), c.llIssNet);
    // Gross sales and the grand total ignore discounts but take in surcharges: 3000 stays 3000
    // after 150 off, and becomes 3123 after 123 on.
    EXPECT_EQ(Day(kMfd4DayGrossSales), c.llGross);
    EXPECT_EQ(m_pParser->AccountBlock().llGrandTotal, c.llGross);
    const stMfd4TaxRate& rate = Rate(c.iRate);
    EXPECT_EQ(rate.llDocTotal, c.llDocTotal);
    // This coupon is the only one of the day, so the day's total for the rate must equal the
    // document's.
    EXPECT_EQ(rate.llDayTotal, c.llDocTotal);
    EXPECT_EQ(rate.llDocDiscounts, c.llDocDiscounts);
    EXPECT_EQ(rate.llDocSurcharges, c.llDocSurcharges);
    // An item adjustment is not a subtotal one.
    EXPECT_TRUE(m_call.bSubtotalPending);
    EXPECT_EQ(m_call.cAdjustmentOrder, '\0');
  }
}

// With ISS discounts not allowed, the percentage is taken on the live ICMS items and not on the
// whole subtotal: 10% of 1000 + 1000 is 200, where 10% of the 5000 left would be 500.
TEST_F(Mfd4CupomAdjustTest, PercentageDiscountWithoutIssDiscountsFallsOnTheLiveIcmsItems) {
  m_pParser->OwnerBlock().bIssDiscountAllowed = 0;
  const int a = Sell("Ta", 1000);
  Sell("SC", 3000);
  Sell("Tb", 500);
  const int d = Sell("Tb", 1000);
  // Item 3 cancelled, then 10% off the subtotal: on items 1 and 4 only, 200 of the 5,000 left.
  ASSERT_EQ(Run(Tpl(1859) + '\x03' + Adjust(0xA0, 1000)), 0);
  EXPECT_EQ(Coupon().llSubtotalDiscount, 200);
  EXPECT_EQ(Coupon().llCouponSubtotal, 4800);
  EXPECT_EQ(Rate(0).llDocSubtotalDiscount, 100);
  EXPECT_EQ(Rate(1).llDocSubtotalDiscount, 100);
  // SC is the ISS rate here, so it bears no share of the discount.
  EXPECT_EQ(Rate(2).llDocSubtotalDiscount, 0);
  EXPECT_EQ(Day(kMfd4DayIcmsDiscounts), 200);
  EXPECT_EQ(Day(kMfd4DayIssDiscounts), 0);
  EXPECT_EQ(Item(a).llNet, 900);
  EXPECT_EQ(Item(d).llNet, 900);
  // A cancelled item must be left out of both the base and the split, or the shares would not add
  // up to 200.
  EXPECT_EQ(Item(3).llApportionedDiscount, 0);
  EXPECT_EQ(m_call.cDiscountForm, 'P');
  EXPECT_EQ(m_call.llDiscountPercent, 1000);
  EXPECT_EQ(m_call.cAdjustmentOrder, 'D');
  const Calls& calls = AllCalls();
  // The slice below steps back four records from the end, which needs at least four to be there.
  // The item cancellation's own records come before them.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(Calls(calls.end() - 4, calls.end()),
            (Calls{"MirrorSubtotal(0, 5, 1, 1, 5000)", "XmlSubtotal(42, 0, 5, 1, 1, 5000)",
                   "MirrorSubtotalDiscount(0, 5, 1, 1, 1, 1000, 200)",
                   "XmlSubtotalDiscount(42, 0, 5, 1, 1, 1, 1000, 200)"}));

  // A 1% surcharge then: over every rate, the Subtotal record not sent again, the order kept.
  ASSERT_EQ(Run(Adjust(0xE0, 100)), 0);
  EXPECT_EQ(AllCalls(), (Calls{"MirrorSubtotalSurcharge(0, 5, 1, 1, 100, 48)",
                               "XmlSubtotalSurcharge(42, 0, 5, 1, 1, 100, 48)"}));
  // The surcharge has no ISS restriction and starts from the discounted subtotal: 1% of 4800 is
  // 48, split as 9 on Ta, 9 on Tb and 30 on SC.
  EXPECT_EQ(Coupon().llSubtotalSurcharge, 48);
  EXPECT_EQ(Coupon().llCouponSubtotal, 4848);
  EXPECT_EQ(Day(kMfd4DayIcmsSurcharges), 18);
  EXPECT_EQ(Day(kMfd4DayIssSurcharges), 30);
  // The 5500 is everything sold, since neither the cancelled item nor the discount lowers the
  // gross.
  EXPECT_EQ(Day(kMfd4DayGrossSales), 5500 + 48);
  EXPECT_EQ(m_pParser->AccountBlock().llGrandTotal, 5500 + 48);
  EXPECT_EQ(m_call.cSurchargeForm, 'P');
  EXPECT_EQ(m_call.llSurchargePercent, 100);
  EXPECT_EQ(m_call.cAdjustmentOrder, 'D');
}

// The second adjustment works on what the first left: 4000 + 40 = 4040, then 4040 - 404 = 3636.
// Both are split over the rates in proportion to their totals, and the order keeps the letter of
// whichever came first.
TEST_F(Mfd4CupomAdjustTest, ValueAdjustmentsOnTheSubtotalWithIssDiscounts) {
  Sell("Ta", 1000);
  Sell("SC", 3000);
  // A surcharge first gives the order 'A'; the values keep the form 'V'.
  ASSERT_EQ(Run(Adjust(0xC0, 40) + Adjust(0x80, 404, 3)), 0);
  EXPECT_EQ(AllCalls(),
            (Calls{"MirrorSubtotal(0, 5, 1, 1, 4000)", "XmlSubtotal(42, 0, 5, 1, 1, 4000)",
                   "MirrorSubtotalSurcharge(0, 5, 1, 1, 0, 40)", "XmlSubtotalSurcharge(42, 0, 5, 1, 1, 0, 40)",
                   "MirrorSubtotalDiscount(0, 5, 1, 1, 0, 0, 404)",
                   "XmlSubtotalDiscount(42, 0, 5, 1, 1, 0, 0, 404)"}));
  EXPECT_EQ(m_call.cAdjustmentOrder, 'A');
  EXPECT_EQ(m_call.cDiscountForm, 'V');
  EXPECT_EQ(m_call.cSurchargeForm, 'V');
  EXPECT_EQ(Coupon().llCouponSubtotal, 3636);
  // 40 over 1,000 and 3,000; then 404 over 1,010 and 3,030, the ISS side included.
  EXPECT_EQ(Rate(0).llDocTotal, 1010 - 101);
  EXPECT_EQ(Rate(2).llDocTotal, 3030 - 303);
  EXPECT_EQ(Day(kMfd4DayIssDiscounts), 303);
  EXPECT_EQ(Day(kMfd4DayIssNetSales), 3000 + 30 - 303);
}

// Slots run from 1 to 1,000. A number outside them must stop the reading before a record is sent
// or an amount changes, which the untouched subtotal shows.
TEST_F(Mfd4CupomAdjustTest, ItemNumbersThatNameNoSlotMakeTheAdjustmentUnreadable) {
  struct stCase {
    const char* szName;
    Bytes bytes;
    bool bSold;
  };
  const stCase cases[] = {
      {"reference to item 0", Adjust(0x00, 5) + ItemReference(0), true},
      {"reference to item 1,001", Adjust(0x00, 5) + ItemReference(1001, true), true},
      {"reference to item 65,535", Adjust(0x40, 5) + ItemReference(65535, true), true},
      {"no item read yet", Adjust(0x00, 5), false},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    Restart();
    if (c.bSold) Sell("Ta", 1000);
    EXPECT_EQ(Run(c.bytes), 1);
    EXPECT_TRUE(AllCalls().empty());
    EXPECT_EQ(Coupon().llCouponSubtotal, c.bSold ? 1000 : 0);
  }
  // Slot 1,000 holds no item: a surcharge acts on its empty record; a discount would take it
  // below zero.
  Restart();
  Sell("Ta", 1000);
  // The empty record counts as a total of 0, so 5 on gives the item 5 and the coupon 1000 + 5 =
  // 1005.
  ASSERT_EQ(Run(Adjust(0x40, 5) + ItemReference(1000, true)), 0);
  EXPECT_EQ(AllCalls()[0], "MirrorItemSurcharge(0, 5, 1, 1000, 0, 5)");
  EXPECT_EQ(Item(1000).llTotal, 5);
  EXPECT_EQ(Coupon().llCouponSubtotal, 1005);
  Restart();
  Sell("Ta", 1000);
  // Here 0 - 5 would be negative, so the same slot is refused and its total stays 0.
  EXPECT_EQ(Run(Adjust(0x00, 5) + ItemReference(1000, true)), 1);
  EXPECT_EQ(Item(1000).llTotal, 0);
}

// Two products overflow in one Run, yet the log must gain a single line about it, and the Run must
// still succeed with the amounts held at the limit.
TEST_F(Mfd4CupomAdjustTest, ProductsPastSixtyFourBitsAreHeldAtTheLimitWithOneLogLine) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  MakeFolders(env.Host("\\log\\"));
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\log\\"));
  const uint8_t bMode = 1;
  SetLibraryLog(&log, &bMode);
  // 2^62 fits in an int64_t, but 655,35% of it is over six times as much and passes the limit of
  // 2^63 - 1.
  constexpr int64_t kHuge = int64_t{1} << 62;
  Sell("Ta", kHuge, 1000, kHuge);
  // 655,35 % of 2^62, then 4,294,967,295 units at 2 decimals of the same price.
  const int iResult = Run(Adjust(0x60, 65535) + Partial(0x00, 1, 0xFFFFFFFF, 1, 4, 1));
  // The log and its mode are locals of this test, so the library must let go of them before the
  // first assertion that can return early.
  SetLibraryLog(nullptr, nullptr);
  ASSERT_EQ(iResult, 0);
  EXPECT_EQ(AllCalls()[0], "MirrorItemSurcharge(0, 5, 1, 1, 65535, 9223372036854775807)");
  // The surcharge sends records 0 to 3, so the third record of the cancellation is at 6. Its
  // quantity is held at the 32-bit limit and its amount at the 64-bit one.
  EXPECT_EQ(AllCalls()[6], "CtpItemCancel('P', 2147483647, 9223372036854775807, 1)");
  const std::string sLog = ReadFileBytes(env.Host(log.DayFilePath()));
  const size_t nAt = sLog.find("passou da faixa de 64 bits");
  ASSERT_NE(nAt, std::string::npos);
  // A second search from just past the first hit proves that the message was not written again.
  EXPECT_EQ(sLog.find("passou da faixa de 64 bits", nAt + 1), std::string::npos);
}

}  // namespace
}  // namespace norvane::test::mfd4coupon
