// A generation 4 coupon's cancellations: of an item's adjustment through 1858 and 1937-1942, of
// the subtotal's, of a whole item by every form, of part of an item, and of the coupon, with the
// item numbers a hostile dump can hold.
#include <cstring>

#include "mfd4_cupom_adjust_fixture.h"

namespace norvane::test::mfd4coupon {
namespace NORVANE_UNITY_ID {

// Cancellation bytes are run against coupons already sold and adjusted, to show that the item,
// subtotal, day counters and rates get back what the adjustment or sale gave them. An 1858 carries
// a kind that selects what is cancelled: 0 and 1 an item's discount or surcharge, 2 and 3 the
// subtotal's, 4 a whole item, 8 the coupon. State left in m_call decides whether a 1937 that
// follows still acts. Cancelling the coupon takes two steps: Run marks it and its items, then
// CancelCouponTotals moves the totals and sends the records.
class Mfd4CupomCancelTest : public Mfd4CouponAdjustFixture {};

// The 1858 does the work and sets bSkipAdjustmentCancel, so the 1937 that repeats it must not take
// the amount off twice. The mirror and XML get a cancellation record with the old amount, while
// the Ctp and Paf sides get the adjustment again with amount 0.
TEST_F(Mfd4CupomCancelTest, ItemAdjustmentCancelledThrough1858AndTheRepeatOnlyConsumed) {
  Sell("Ta", 1000);
  Sell("SC", 2000);
  // Item 1 now stands at 900 and item 2, the last one sold, at 2050; the cancellations must bring
  // them back to 1000 and 2000.
  ASSERT_EQ(Run(Adjust(0x00, 100) + ItemReference(1) + Adjust(0x40, 50)), 0);
  // The 1937 after each 1858 repeats it, and a later one without a new 1858 is only consumed.
  ASSERT_EQ(Run(Cancellation(0) + Target(1) + AdjustCancel(1) + Cancellation(1) + Target(2, true) +
                AdjustCancel(2) + AdjustCancel(2) + AdjustCancel(1)),
            0);
  EXPECT_EQ(AllCalls(), (Calls{"MirrorItemDiscountCancel(0, 5, 1, 1, 100)",
                               "XmlItemDiscountCancel(42, 0, 5, 1, 1, 100)", "CtpItemDiscount(0, 5, 0, 1)",
                               "PafItemDiscount(0, 5, 0, 1)", "MirrorItemSurchargeCancel(0, 5, 1, 2, 50)",
                               "XmlItemSurchargeCancel(42, 0, 5, 1, 2, 50)", "CtpItemSurcharge(0, 5, 0, 2)",
                               "PafItemSurcharge(0, 5, 0, 2)"}));
  EXPECT_EQ(Item(1).llTotal, 1000);
  EXPECT_EQ(Item(1).llDiscount, 0);
  EXPECT_EQ(Item(2).llTotal, 2000);
  EXPECT_EQ(Item(2).llSurcharge, 0);
  EXPECT_EQ(Coupon().llCouponSubtotal, 3000);
  EXPECT_EQ(Rate(0).llDocTotal, 1000);
  EXPECT_EQ(Rate(0).llDocDiscounts, 0);
  EXPECT_EQ(Rate(2).llDocTotal, 2000);
  EXPECT_EQ(Rate(2).llDocSurcharges, 0);
  // A cancelled surcharge counts among its side's cancellations; a cancelled discount does not.
  EXPECT_EQ(Day(kMfd4DayIcmsDiscounts), 0);
  EXPECT_EQ(Day(kMfd4DayIcmsCancellations), 0);
  EXPECT_EQ(Day(kMfd4DayIssSurcharges), 0);
  // The 50 is counted here while the surcharge counter falls to 0, so the net goes from 2050 back
  // to 2000.
  EXPECT_EQ(Day(kMfd4DayIssCancellations), 50);
  EXPECT_EQ(Day(kMfd4DayIssNetSales), 2000);
  // The flag outlives the 1937 that it was set for, which is why the two extra ones at the end of
  // the bytes did nothing.
  EXPECT_TRUE(m_call.bSkipAdjustmentCancel);
}

// Whether a 1937 acts depends on what came before it: after a kind 4 on an adjusted item it is a
// repeat and is skipped, after one on an unadjusted item it acts on that item, and with no item
// named it cannot be read. Only the names of the calls are compared, not their arguments.
TEST_F(Mfd4CupomCancelTest, WhichAdjustmentCancellationActs) {
  struct stCase {
    const char* szName;
    Bytes bytes;
    int iResult;
    Calls names;  // after the 1858's own records
  };
  const Calls kWholeItem = {"MirrorItemCancelC", "XmlItemCancelC", "CtpItemCancel", "PafItemCancel"};
  // Cancelling an item with a discount first cancels the discount, and that sends the mirror and
  // XML records alone, without the zero-amount Ctp and Paf ones.
  Calls withDiscount = {"MirrorItemDiscountCancel", "XmlItemDiscountCancel"};
  withDiscount.insert(withDiscount.end(), kWholeItem.begin(), kWholeItem.end());
  // Item 2 has no surcharge, yet the four surcharge records still follow those of the item.
  Calls actsAfterItem = kWholeItem;
  for (const char* sz : {"MirrorItemSurchargeCancel", "XmlItemSurchargeCancel", "CtpItemSurcharge", "PafItemSurcharge"}) {
    actsAfterItem.push_back(sz);
  }
  const stCase cases[] = {
      {"after the item cancellation of an adjusted item: consumed", Cancellation(4) + Target(1) + AdjustCancel(2), 0,
       withDiscount},
      {"after the item cancellation of an item without adjustments: acts on it",
       Cancellation(4) + Target(2) + AdjustCancel(2), 0, actsAfterItem},
      {"after a 1858 that names no item: unreadable", Cancellation(5) + AdjustCancel(1), 1, {}},
      {"kinds other than 1 and 2: nothing", Cancellation(4) + Target(2) + AdjustCancel(3), 0, kWholeItem},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    Restart();
    Sell("Ta", 1000);
    Sell("Tb", 500);
    ASSERT_EQ(Run(Adjust(0x00, 100) + ItemReference(1)), 0);
    // One row expects 1, so the result is compared with the row's own instead of being required to
    // be 0.
    EXPECT_EQ(Run(c.bytes), c.iResult);
    EXPECT_EQ(Names(), c.names);
  }
}

// Cancelling one subtotal adjustment leaves the other at its old amount. The 36 was worked out
// with the discount in force, and it stays 36, as 9 and 27, after the discount is gone.
TEST_F(Mfd4CupomCancelTest, SubtotalAdjustmentsCancelledGiveTheirSharesBackAndTurnTheOrder) {
  Sell("Ta", 1000);
  Sell("SC", 3000);
  // 400 off (100 and 300 on the rates), then 36 on (9 and 27).
  ASSERT_EQ(Run(Adjust(0x80, 400) + Adjust(0xC0, 36)), 0);
  ASSERT_EQ(Coupon().llCouponSubtotal, 3636);
  ASSERT_EQ(m_call.cAdjustmentOrder, 'D');
  // Each rate keeps its share of the adjustment, so that the cancellation can give back exactly
  // that share: 27 of the 36 here.
  ASSERT_EQ(Rate(2).llKeptSubtotalSurcharge, 27);
  ASSERT_TRUE(Item(1).bNetSet);

  ASSERT_EQ(Run(Cancellation(2)), 0);
  EXPECT_EQ(AllCalls(), (Calls{"MirrorSubtotalDiscountCancel(0, 5, 1, 1, 400)",
                               "XmlSubtotalDiscountCancel(42, 0, 5, 1, 1, 400)"}));
  // The order turns from 'D' to 'A' because the surcharge is now the only adjustment in force.
  EXPECT_EQ(m_call.cAdjustmentOrder, 'A');
  EXPECT_EQ(Coupon().llSubtotalDiscount, 0);
  // 3636 + 400 = 4036, and the Ta rate likewise goes to 1000 + 9 = 1009.
  EXPECT_EQ(Coupon().llCouponSubtotal, 4036);
  EXPECT_EQ(Rate(0).llDocTotal, 1009);
  EXPECT_EQ(Rate(0).llDocDiscounts, 0);
  EXPECT_EQ(Rate(0).llKeptSubtotalDiscount, 0);
  EXPECT_EQ(Rate(2).llDocSubtotalDiscount, 0);
  EXPECT_EQ(Day(kMfd4DayIcmsDiscounts), 0);
  EXPECT_EQ(Day(kMfd4DayIssDiscounts), 0);
  // The items' net amounts were set with the discount in them, so they must no longer count as
  // set.
  EXPECT_FALSE(Item(1).bNetSet);
  EXPECT_FALSE(Item(2).bNetSet);

  ASSERT_EQ(Run(Cancellation(3)), 0);
  EXPECT_EQ(AllCalls(), (Calls{"MirrorSubtotalSurchargeCancel(0, 5, 1, 1, 36)",
                               "XmlSubtotalSurchargeCancel(42, 0, 5, 1, 1, 36)"}));
  EXPECT_EQ(m_call.cAdjustmentOrder, '\0');
  // The amount stays readable here after it has left the subtotal.
  EXPECT_EQ(m_call.iCancelledSurcharge, 36);
  EXPECT_EQ(Coupon().llCouponSubtotal, 4000);
  EXPECT_EQ(Rate(0).llDocTotal, 1000);
  EXPECT_EQ(Rate(0).llDayTotal, 1000);
  EXPECT_EQ(Rate(2).llDocTotal, 3000);
  EXPECT_EQ(Rate(2).llDocSurcharges, 0);
  EXPECT_EQ(Day(kMfd4DayIcmsSurcharges), 0);
  EXPECT_EQ(Day(kMfd4DayIssSurcharges), 0);
  // As with an item's surcharge, each share is added to the cancellations of its own side; the
  // cancelled 400 discount added nothing there.
  EXPECT_EQ(Day(kMfd4DayIcmsCancellations), 9);
  EXPECT_EQ(Day(kMfd4DayIssCancellations), 27);
  EXPECT_EQ(Day(kMfd4DayIssNetSales), 3000);

  // A discount cancelled with no surcharge in force leaves no order.
  ASSERT_EQ(Run(Adjust(0x80, 40) + Cancellation(2)), 0);
  EXPECT_EQ(m_call.cAdjustmentOrder, '\0');
}

// Whichever template names the item, the records and amounts must be the same; only the flags in
// m_call differ. The 1860 adds 255 to its byte, so 0x2D, which is 45, names item 300.
TEST_F(Mfd4CupomCancelTest, WholeItemCancellationInEveryForm) {
  struct stCase {
    const char* szName;
    int iItem;
    Bytes bytes;
    bool bByNumber;
  };
  const stCase cases[] = {
      {"1859, one byte", 2, Tpl(1859) + '\x02', true},
      {"1860, one byte plus 255", 300, Tpl(1860) + '\x2D', true},
      {"1918, two bytes", 300, Tpl(1918) + Le(300, 2), true},
      {"1858 kind 4", 300, Cancellation(4) + Target(300, true), false},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    Restart();
    Sell("SC", 2000);
    // Moving the next number puts the second sale straight into slot 300, without selling the
    // hundreds of items before it.
    m_call.item.iNextItem = c.iItem;
    Sell("Ta", 1000);
    // 100 off and 30 on: the item stands at 930.
    ASSERT_EQ(Run(Adjust(0x00, 100) + Adjust(0x40, 30)), 0);
    ASSERT_EQ(Run(c.bytes), 0);
    const std::string n = std::to_string(c.iItem);
    // Its discount is cancelled with it; its surcharge sends no record of its own.
    EXPECT_EQ(AllCalls(), (Calls{"MirrorItemDiscountCancel(0, 5, 1, " + n + ", 100)",
                                 "XmlItemDiscountCancel(42, 0, 5, 1, " + n + ", 100)",
                                 "MirrorItemCancelC(0, 5, 1, {" + n + ", 0, \"\", 0, 2, \"\", 0, 2, \"\", 0, 1030})",
                                 "XmlItemCancelC(42, 0, 5, 1, {" + n + ", 0, \"\", 0, 2, \"\", 0, 2, \"\", 0, 1030})",
                                 "CtpItemCancel('S', 0, 0, " + n + ")", "PafItemCancel('S', 0, 0, " + n + ")"}));
    EXPECT_TRUE(Item(c.iItem).bCancelled);
    // A cancellation by number sets this flag and leaves the next one clear. The 1858 does the
    // reverse, since a 1937 may follow it.
    EXPECT_EQ(m_call.bItemCancelled, c.bByNumber);
    EXPECT_EQ(m_call.bSkipAdjustmentCancel, !c.bByNumber);
    // The subtotal was 2000 + 930 and loses just the 930 it held, although the day's cancellations
    // count 1030.
    EXPECT_EQ(Coupon().llCouponSubtotal, 2000);
    EXPECT_EQ(Day(kMfd4DayIcmsCancellations), 1030);
    EXPECT_EQ(Day(kMfd4DayIcmsDiscounts), 0);
    EXPECT_EQ(Day(kMfd4DayIcmsSurcharges), 0);
    EXPECT_EQ(Day(kMfd4DayIssCancellations), 0);
    EXPECT_EQ(Rate(0).llDocTotal, 0);
    EXPECT_EQ(Rate(0).llDayTotal, 0);
    EXPECT_EQ(Rate(0).llDocDiscounts, 0);
    EXPECT_EQ(Rate(0).llDocSurcharges, 0);
    EXPECT_EQ(Rate(2).llDocTotal, 2000);
  }
}

// The code is empty only when the item is the last one and nothing was cancelled before it;
// otherwise it is "C" and the item number. In the first byte of Partial, 0x10 gives the quantity 3
// decimals and 0x40 sets the last flag of the record.
TEST_F(Mfd4CupomCancelTest, PartialCancellationWithAndWithoutTheCode) {
  struct stCase {
    const char* szName;
    Bytes before;
    Bytes partial;
    int iItem;
    const char* szCode;
    // They differ in the last row alone: 1.000 at 2,40 is 240 by the printer's price, and at the
    // item's 2,50 it is 250.
    int64_t llGiven, llPriced;  // at the price the printer gave, and at the item's own
    int iIat;
  };
  // Item 1: 3.000 x 2,50 (Ta); item 2: 1.000 x 10,00 (SC).
  const stCase cases[] = {
      {"the last item, before any cancellation", "", Partial(0x10, 2, 500, 1000), 2, "", 500, 500, 0},
      {"after a 1858", Cancellation(7), Partial(0x10, 2, 500, 1000), 2, "C2", 500, 500, 0},
      {"after a whole item cancelled", Tpl(1859) + '\x01', Partial(0x50, 2, 500, 1000), 2, "C2", 500, 500, 1},
      {"not the last item", "", Partial(0x10, 1, 1000, 250), 1, "C1", 250, 250, 0},
      {"a price of its own", "", Partial(0x10, 1, 1000, 240), 1, "C1", 240, 250, 0},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    Restart();
    Sell("Ta", 750, 3000, 250);
    Sell("SC", 1000, 1000, 1000);
    ASSERT_EQ(Run(c.before), 0);
    const int64_t llSubtotal = Coupon().llCouponSubtotal;
    // This must be a copy, because the Run below changes the slot itself and the checks need the
    // old amounts.
    const stMfd4CouponItem before = Item(c.iItem);
    ASSERT_EQ(Run(c.partial), 0);
    const std::string n = std::to_string(c.iItem), q = c.iItem == 1 ? "1000" : "500";
    // The record pairs the item's own unit price with the amount at the printer's price, so the
    // last row shows 250 as the price and 240 as the amount.
    const std::string sRecord = "{" + n + ", 1, \"" + c.szCode + "\", " + q + ", 3, \"UN\", " +
                                std::to_string(before.llUnitPrice) + ", 2, \"" + before.szTaxSymbol + "\", " +
                                std::to_string(c.iIat) + ", " + std::to_string(c.llGiven) + "}";
    EXPECT_EQ(AllCalls(), (Calls{"MirrorItemCancelC(0, 5, 1, " + sRecord + ")",
                                 "XmlItemCancelC(42, 0, 5, 1, " + sRecord + ")",
                                 "CtpItemCancel('P', " + q + ", " + std::to_string(c.llPriced) + ", " + n + ")",
                                 "PafItemCancel('P', " + q + ", " + std::to_string(c.llPriced) + ", " + n + ")"}));
    const stMfd4CouponItem& item = Item(c.iItem);
    EXPECT_EQ(item.llTotal, before.llTotal - c.llGiven);
    EXPECT_EQ(item.llCancelledAmount, c.llGiven);
    EXPECT_EQ(item.llQuantity, before.llQuantity - std::stoll(q));
    EXPECT_EQ(item.llCancelledQuantity, std::stoll(q));
    // The item's total falls by the printer's amount, but the coupon's subtotal falls by the one
    // at the item's price.
    EXPECT_EQ(Coupon().llCouponSubtotal, llSubtotal - c.llPriced);
    EXPECT_EQ(m_call.item.iQuantityDecimals, 3);
    EXPECT_EQ(m_call.item.iPriceDecimals, 2);
  }
  // The ISS side also gives its surcharge back; the ICMS side counts the cancellation alone.
  EXPECT_EQ(Day(kMfd4DayIcmsCancellations), 250);
  Restart();
  Sell("SC", 1000, 1000, 1000);
  // The item stands at 1000 + 20 when half its quantity, 500, is cancelled. The day's surcharge
  // counter loses the whole 20, and net sales come to 1020 - 500 = 520.
  ASSERT_EQ(Run(Adjust(0x40, 20) + Partial(0x10, 1, 500, 1000)), 0);
  EXPECT_EQ(Day(kMfd4DayIssCancellations), 500);
  EXPECT_EQ(Day(kMfd4DayIssSurcharges), 0);
  EXPECT_EQ(Day(kMfd4DayIssNetSales), 1020 - 500);
  EXPECT_EQ(Rate(2).llDocTotal, 1020 - 500);
}

// The amount must come from the item's full five-byte price and not from the four bytes the
// printer gave, or a remainder would be left on the subtotal.
TEST_F(Mfd4CupomCancelTest, PartialCancellationOfALargeItemIsPricedAtItsWholePrice) {
  constexpr uint64_t kPrice5 = 0xFFFFFFFFFF, kQuantity4 = 0xFFFFFFFF;
  // Quantity times price is about 4.7 * 10^21, beyond 64 bits. Divided by 10,000, for 3 and 3
  // decimals brought to cents, it fits again, so the product needs a wider type on the way.
  Sell("Ta", 472236648176583861, static_cast<int64_t>(kQuantity4), static_cast<int64_t>(kPrice5));
  // The whole quantity at 3 and 3 decimals, the printer's price cut to four bytes.
  ASSERT_EQ(Run(Partial(0x30, 1, kQuantity4, 0xFFFFFFFF, 4, 4)), 0);
  EXPECT_EQ(Names(), (Calls{"MirrorItemCancelC", "XmlItemCancelC", "CtpItemCancel", "PafItemCancel"}));
  // The quantity sent is held at the 32-bit limit, while the item's own quantity is reduced by the
  // full number and reaches 0.
  EXPECT_EQ(AllCalls()[2], "CtpItemCancel('P', 2147483647, 472236648176583861, 1)");
  EXPECT_EQ(Coupon().llCouponSubtotal, 0);
  EXPECT_EQ(Rate(0).llDocTotal, 0);
  EXPECT_EQ(Item(1).llQuantity, 0);
}

// After a kind 8 the separated text (1951) and the document value (1956) are both optional, and
// the end template must still be found right after whichever came.
TEST_F(Mfd4CupomCancelTest, CouponCancellationTakesItsValuesAndConsumesTheTemplateAfterThem) {
  struct stCase {
    const char* szName;
    Bytes after;
    const char* szSeparated;
    bool bValue;
  };
  const Bytes value(32, '\x01');
  const stCase cases[] = {
      {"the end template at once", "", "KEPT", false},
      {"separated text and value", Tpl(1951) + "NOVO" + '\0' + Tpl(1956) + value, "NOVO", true},
      {"separated text alone", Tpl(1951) + "NOVO" + '\0', "NOVO", false},
      {"value alone", Tpl(1956) + value, "KEPT", true},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    Restart();
    // A text set beforehand shows that only a 1951 replaces it.
    std::strcpy(m_pParser->OwnerBlock().szSeparatedText, "KEPT");
    Sell("Ta", 1000);
    ASSERT_EQ(Run(Cancellation(8) + c.after), 0);
    EXPECT_TRUE(m_call.bCouponCancelled);
    EXPECT_EQ(m_iConsumed, kEndTemplate);
    EXPECT_EQ(m_pCursor->iNextTemplate(), 0);  // the end template was the last of the bytes
    // The cancellation sends nothing at this point; its records come from CancelCouponTotals.
    EXPECT_TRUE(AllCalls().empty());
    EXPECT_TRUE(Item(1).bCancelled);
    // Slot 2 was never sold, so marking the coupon's items must stop at the last one in use.
    EXPECT_FALSE(Item(2).bCancelled);
    // The value is kept in base64: 32 bytes of 0x01 make 44 characters, the last of them padding.
    EXPECT_STREQ(m_pParser->Owner().szSeparatedText, c.szSeparated);
    EXPECT_STREQ(m_pParser->Owner().szDocumentValueB64,
                 c.bValue ? "AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE=" : "");
  }
}

// Before the call item 1 stands at 900 and item 2 at 2050. The discount is undone first, so ICMS
// counts 1000 as cancelled, while ISS counts 2050 with the surcharge inside.
TEST_F(Mfd4CupomCancelTest, CancelledCouponGivesItsTotalsBack) {
  CMfdParser4& p = *m_pParser;
  p.CounterBlock().ai[kTotalsCfcBC] = 7;
  // The counter has six digits, and after 999999 it must go on at 1, not at 0 or 1000000.
  p.CounterBlock().ai[kTotalsCfcGeneralC] = 999999;
  Sell("Ta", 1000);
  Sell("SC", 2000);
  ASSERT_EQ(Run(Adjust(0x00, 100) + ItemReference(1) + Adjust(0x40, 50) + Cancellation(8)), 0);
  // The Run above recorded the two item adjustments, which would otherwise stand in front of the
  // records checked here.
  m_fanOut.Clear();
  p.CancelCouponTotals();
  EXPECT_EQ(AllCalls(), (Calls{"CtpCancelAllItems()", "CtpCancelPayments()", "PafCancelPayments()",
                               "MirrorCouponCancelled(0, 5, 1)", "XmlCouponCancelled(42, 0, 5, 1)"}));
  EXPECT_EQ(p.Counters().ai[kTotalsCfcBC], 8);
  EXPECT_EQ(p.Counters().ai[kTotalsCfcGeneralC], 1);
  EXPECT_EQ(Day(kMfd4DayIcmsCancellations), 1000);
  EXPECT_EQ(Day(kMfd4DayIcmsDiscounts), 0);
  EXPECT_EQ(Day(kMfd4DayIssCancellations), 2050);
  EXPECT_EQ(Day(kMfd4DayIssSurcharges), 0);
  EXPECT_EQ(Day(kMfd4DayIssNetSales), 0);
  for (int r : {0, 2}) {
    EXPECT_EQ(Rate(r).llDayTotal, 0) << r;
    EXPECT_EQ(Rate(r).llDocTotal, 0) << r;
    EXPECT_EQ(Rate(r).llDocDiscounts, 0) << r;
    EXPECT_EQ(Rate(r).llDocSurcharges, 0) << r;
  }
}

// A template has to be read completely and its item number checked before anything changes, so a
// bad or cut one leaves no record, no changed subtotal and no cancelled item.
TEST_F(Mfd4CupomCancelTest, HostileItemNumbersAndMissingFollowUpsEndTheCoupon) {
  struct stCase {
    const char* szName;
    Bytes bytes;
  };
  // The 1884 takes the top bits of the item number from its first byte: 3 * 256 + 233 = 1,001 and
  // 3 * 256 + 255 = 1,023, both past the last slot. Where a follow-up is absent, the next template
  // must not be taken for it or acted on: the 1859 after the kind 4 leaves item 1 standing.
  const stCase cases[] = {
      {"1858 kind 0, item 0", Cancellation(0) + Target(0) + AdjustCancel(1)},
      {"1858 kind 0, item 1,001", Cancellation(0) + Target(1001, true) + AdjustCancel(1)},
      {"1858 kind 0, item 65,535", Cancellation(0) + Target(65535, true) + AdjustCancel(1)},
      {"1858 kind 1, item 0", Cancellation(1) + Target(0, true) + AdjustCancel(2)},
      {"1858 kind 1, item 1,001", Cancellation(1) + Target(1001, true) + AdjustCancel(2)},
      {"1858 kind 1, item 65,535", Cancellation(1) + Target(65535, true) + AdjustCancel(2)},
      {"1858 kind 4, item 0", Cancellation(4) + Target(0)},
      {"1858 kind 4, item 1,001", Cancellation(4) + Target(1001, true)},
      {"1858 kind 4, item 65,535", Cancellation(4) + Target(65535, true)},
      {"1859, item 0", Tpl(1859) + '\0'},
      {"1918, item 0", Tpl(1918) + Le(0, 2)},
      {"1918, item 1,001", Tpl(1918) + Le(1001, 2)},
      {"1918, item 65,535", Tpl(1918) + Le(65535, 2)},
      {"1884, item 0", Partial(0x00, 0, 1, 100)},
      {"1884, item 1,001 by the high bits", Partial(0x03, 233, 1, 100)},
      {"1884, item 1,023 by the high bits", Partial(0x03, 255, 1, 100)},
      {"1937 with no item named", AdjustCancel(1)},
      {"1858 kind 0 without its target", Cancellation(0) + AdjustCancel(1)},
      {"1858 kind 1 target without its 1937", Cancellation(1) + Target(1)},
      {"1858 kind 4 without its target", Cancellation(4) + Tpl(1859) + '\x01'},
      {"1884 without its price", Tpl(1884) + '\x10' + '\x01' + '\x05'},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    Restart();
    Sell("Ta", 1000);
    EXPECT_EQ(Run(c.bytes), 1);
    EXPECT_TRUE(AllCalls().empty());
    EXPECT_EQ(Coupon().llCouponSubtotal, 1000);
    EXPECT_FALSE(Item(1).bCancelled);
  }
  // Item 1,000 is a slot without an item: a whole-item cancellation acts on its empty record.
  Restart();
  Sell("Ta", 1000);
  ASSERT_EQ(Run(Tpl(1918) + Le(1000, 2)), 0);
  EXPECT_EQ(Names(), (Calls{"MirrorItemCancelC", "XmlItemCancelC", "CtpItemCancel", "PafItemCancel"}));
  // The empty record holds 0, so cancelling it sends the four records but takes nothing from the
  // subtotal.
  EXPECT_EQ(Coupon().llCouponSubtotal, 1000);
}

}  // namespace
}  // namespace norvane::test::mfd4coupon
