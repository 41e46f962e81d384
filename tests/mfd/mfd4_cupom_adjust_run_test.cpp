// The dump builder's coupons with discounts, surcharges and cancellations run through the whole
// generation 4 parser: each item, the coupon's amounts, the rates and the day accumulators as
// the builder's ledger books them, and hostile item numbers reported at the template that
// carries them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "mfd4_fixture.h"
#include "support/mfd4_dump_builder.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

constexpr int kDay = 8767;

stMfd4Stamp At(int iSeconds) { return {kDay, iSeconds}; }

stMfd4Config Config(bool bIssDiscount) {
  stMfd4Config config;
  config.bIssDiscount = bIssDiscount;
  return config;
}

// A dump up to a configuration record, so that the tax-rate table is named.
void Start(CMfd4DumpBuilder& b) {
  b.Header('4');
  b.EcfIdentification(At(1)).UserIdentification(At(2)).ConfigurationEvent();
}

stMfd4Item Sold(const std::string& sCode, int64_t llPrice, char cRate = 'a', int64_t llQuantity = 1000) {
  stMfd4Item item = Mfd4Item(sCode, "D", llQuantity, llPrice);
  item.cRate = cRate;
  return item;
}

class Mfd4CupomAdjustRunTest : public Mfd4Fixture {
 protected:
  // The day accumulators and the grand total as the ledger has them.
  void ExpectDayOfTheLedger(CMfd4DumpBuilder& b) {
    const stMfd4Accounts& acc = m_pParser->Accounts();
    for (int i = 0; i < kMfd4DayAccumulators; ++i) EXPECT_EQ(acc.allDay[i], b.Totals().day[i]) << "accumulator " << i;
    EXPECT_EQ(acc.llGrandTotal, b.Totals().llGt);
  }
  // Those, and every rate.
  void ExpectTotalsOfTheLedger(CMfd4DumpBuilder& b) {
    ExpectDayOfTheLedger(b);
    const stMfd4Accounts& acc = m_pParser->Accounts();
    for (int r = 0; r < kMfd4TaxRates; ++r) {
      const stMfd4TaxEntry& e = b.TaxTable()[r];
      const stMfd4TaxRate& rate = acc.aTax[r];
      SCOPED_TRACE("rate " + std::to_string(r) + " " + e.sSymbol);
      EXPECT_EQ(rate.llDayTotal, e.llDayTotal);
      EXPECT_EQ(rate.llDocTotal, e.llDocTotal);
      EXPECT_EQ(rate.llDocDiscounts, e.llDocDiscounts);
      EXPECT_EQ(rate.llDocSurcharges, e.llDocSurcharges);
      EXPECT_EQ(rate.llDocSubtotalDiscount, e.llDocSubtotalDiscount);
      EXPECT_EQ(rate.llDocSubtotalSurcharge, e.llDocSubtotalSurcharge);
      EXPECT_EQ(rate.llKeptSubtotalDiscount, e.llKeptSubtotalDiscount);
      EXPECT_EQ(rate.llKeptSubtotalSurcharge, e.llKeptSubtotalSurcharge);
    }
  }
};

TEST_F(Mfd4CupomAdjustRunTest, EveryAdjustmentAndCancellationBooksAsTheLedger) {
  for (bool bIssDiscount : {false, true}) {
    SCOPED_TRACE(bIssDiscount ? "discounts on ISS" : "discounts on ICMS only");
    CMfd4DumpBuilder b(Config(bIssDiscount));
    Start(b);
    b.BeginCupom(At(10));
    b.Item(Sold("1", 1000)).Item(Sold("2", 2550, 'C')).Item(Sold("3", 777, 'b', 3000));
    b.Item(Sold("4", 1234, 'a', 2500)).Item(Sold("5", 999, 'C')).Item(Sold("6", 450, 'b'));
    b.ItemAdjustment(false, true, 1250, 1);       // 12,50 % off item 1
    b.ItemAdjustment(true, false, 35, 2);         // 0,35 on item 2 (ISS)
    b.ItemAdjustment(false, false, 40, 4, true);  // 0,40 off item 4, by a wide reference
    b.ItemAdjustment(true, true, 333);            // 3,33 % on the last item
    b.CancelItemAdjustment(true, 2);              // 1858 kind 1 and its 1937
    b.AdjustmentCancellation(2);                  // only consumed
    b.CancelItem(4, 1858);                        // kind 4 of an item with a discount
    b.CancelItem(5, 1859);
    b.CancelItemPart(3, 1000);
    b.SubtotalAdjustment(false, true, 1000);
    b.SubtotalAdjustment(true, false, 123);
    b.CancelSubtotalAdjustment(false);
    b.SubtotalAdjustment(false, false, 50);
    b.Payment(1, 1000000);
    b.EndCupom(At(20));
    b.EndKO();
    const stMfd4Coupon coupon = b.Coupon();
    ASSERT_EQ(Run(b.Data()).eResult, eMfdRunResult::kCompleted);

    const stMfd4CouponDocument& doc = m_pParser->Coupon();
    EXPECT_EQ(doc.llCouponSubtotal, coupon.llSubtotal);
    EXPECT_EQ(doc.llSubtotalDiscount, coupon.llSubtotalDiscount);
    EXPECT_EQ(doc.llSubtotalSurcharge, coupon.llSubtotalSurcharge);
    ASSERT_EQ(coupon.items.size(), 6u);
    for (const stMfd4LedgerItem& expected : coupon.items) {
      SCOPED_TRACE("item " + std::to_string(expected.iNumber));
      const stMfd4CouponItem& item = m_pParser->ItemTable()[expected.iNumber];
      EXPECT_EQ(item.llQuantity, expected.llQuantity);
      EXPECT_EQ(item.llTotal, expected.llTotal);
      EXPECT_EQ(item.llDiscount, expected.llDiscount);
      EXPECT_EQ(item.llSurcharge, expected.llSurcharge);
      EXPECT_EQ(item.llCancelledAmount, expected.llCancelledAmount);
      EXPECT_EQ(item.bCancelled != 0, expected.bCancelled);
      EXPECT_EQ(item.bNetSet != 0, expected.bNetSet);
      EXPECT_EQ(item.llNet, expected.llNet);
      EXPECT_EQ(item.llApportionedDiscount, expected.llApportionedDiscount);
      EXPECT_EQ(item.llApportionedSurcharge, expected.llApportionedSurcharge);
    }
    ExpectTotalsOfTheLedger(b);
    // The staged E14 carries the forms, the order and the cancelled surcharge.
    const Calls staged = CallsOf("CtpStageCouponExt");
    ASSERT_EQ(staged.size(), 1u);
    EXPECT_NE(staged[0].find(", 'V', 123, 'V', "), std::string::npos) << staged[0];
    EXPECT_NE(staged[0].find(", 'N', 0, 'A', "), std::string::npos) << staged[0];
    EXPECT_EQ(CallsOf("MirrorSubtotal").size(), 1u);
    EXPECT_EQ(CallsOf("MirrorItemSurchargeCancel").size(), 1u);
    EXPECT_EQ(CallsOf("MirrorItemDiscountCancel").size(), 1u);  // item 4's, with its cancellation
    EXPECT_EQ(CallsOf("CtpItemCancel").size(), 3u);
  }
}

// An item whose rate letter no programmed entry carries names no tax: its amounts count in the
// coupon and the day but on no rate, not on the first entry that holds none (an unprogrammed one
// could be named later and would then show the sale).
TEST_F(Mfd4CupomAdjustRunTest, AnItemWithoutASymbolBooksOnNoRate) {
  CMfd4DumpBuilder b;
  Start(b);
  const stMfd4Item untaxed = Sold("2", 2000, 'z');
  b.BeginCupom(At(10)).Item(Sold("1", 1000)).Item(untaxed).ItemAdjustment(false, false, 100);
  b.SubtotalAdjustment(false, false, 300).Payment(1, 10000).EndCupom(At(20));
  b.BeginCupom(At(30)).Item(untaxed).Item(Sold("3", 500, 'b')).CancelItem(1);
  b.SubtotalAdjustment(true, false, 50).Payment(1, 10000).EndCupom(At(40));
  b.EndKO();
  ASSERT_EQ(Run(b.Data()).eResult, eMfdRunResult::kCompleted);
  ASSERT_EQ(b.Coupon().items[0].sSymbol, "Tz");
  ExpectTotalsOfTheLedger(b);
  EXPECT_EQ(m_pParser->Accounts().allDay[kMfd4DayGrossSales], 1000 + 2000 + 2000 + 500 + 50);
  for (const stMfd4TaxRate& rate : m_pParser->Accounts().aTax) {
    if (rate.szSymbol[0] == '\0') {
      EXPECT_EQ(rate.llDayTotal, 0);
    }
  }
}

// Nor does the mirror name a tax for it: neither the item line nor its partial cancellation's,
// while an item of a programmed rate shows both.
TEST_F(Mfd4CupomAdjustRunTest, APartialCancellationOfAnItemWithoutASymbolNamesNoTax) {
  CMfd4DumpBuilder b;
  Start(b);
  b.BeginCupom(At(10)).Item(Sold("2", 2000, 'y', 3000)).Item(Sold("1", 1000, 'a', 2000)).Item(Sold("3", 500, 'z', 1000));
  b.CancelItemPart(1, 1000).CancelItemPart(2, 500).CancelItemPart(3, 250);
  b.Payment(1, 10000).EndCupom(At(20));
  b.EndKO();
  ASSERT_EQ(Run(b.Data()).eResult, eMfdRunResult::kCompleted);
  ExpectTotalsOfTheLedger(b);
  const Calls items = CallsOf("MirrorItemC");
  const Calls cancels = CallsOf("MirrorItemCancelC");
  ASSERT_EQ(items.size(), 3u);
  ASSERT_EQ(cancels.size(), 3u);
  EXPECT_EQ(items[0].find("%"), std::string::npos) << items[0];
  EXPECT_NE(items[1].find("\"T18,00%\""), std::string::npos) << items[1];
  EXPECT_EQ(items[2].find("%"), std::string::npos) << items[2];
  EXPECT_EQ(cancels[0].find("\"Ty\""), std::string::npos) << cancels[0];
  EXPECT_NE(cancels[1].find("\"Ta\""), std::string::npos) << cancels[1];
  EXPECT_EQ(cancels[2].find("\"Tz\""), std::string::npos) << cancels[2];
}

TEST_F(Mfd4CupomAdjustRunTest, EveryCouponFormOfADayBooksAsTheLedger) {
  CMfd4DumpBuilder b;
  Start(b);
  Mfd4CouponForms(b, kDay);
  b.EndKO();
  ASSERT_EQ(Run(b.Data()).eResult, eMfdRunResult::kCompleted);
  ExpectTotalsOfTheLedger(b);
  EXPECT_EQ(CallsOf("MirrorCouponCancelled").size(), 1u);
  EXPECT_EQ(CallsOf("MirrorDocFooter").size(), 4u);
}

TEST_F(Mfd4CupomAdjustRunTest, ACancelledCouponEndsWhereItsBytesEndWithOrWithoutItsValues) {
  struct stCase {
    const char* szName;
    std::optional<std::string> text;
    std::optional<Bytes> value;
  };
  const stCase cases[] = {
      {"the end template at once", {}, {}},
      {"separated text and value", std::string("CANCELADO"), Bytes(32, '\x22')},
      {"separated text alone", std::string("CANCELADO"), {}},
      // Taken too: its 32 bytes are never read as the trailer.
      {"value alone", {}, Bytes(32, '\x22')},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    CMfd4DumpBuilder b;
    Start(b);
    b.BeginCupom(At(10)).Item(Sold("1", 700, 'C')).Payment(1, 1000);
    b.CancelCupom(c.text, c.value);
    b.EndCupom(At(20));
    b.BeginCupom(At(30)).Item(Sold("2", 100)).EndCupom(At(40));  // read from where the first ended
    b.EndKO();
    ASSERT_EQ(Run(b.Data()).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(CallsOf("MirrorCouponCancelled").size(), 1u);
    const Calls footers = CallsOf("MirrorDocFooter");
    ASSERT_EQ(footers.size(), 2u);
    EXPECT_NE(footers[0].find(", 8767, 20, "), std::string::npos) << footers[0];
    const Calls separated = CallsOf("MirrorSeparatedTextC");
    ASSERT_EQ(separated.size(), 2u);
    EXPECT_EQ(separated[0].find("CANCELADO") != std::string::npos, c.text.has_value());
    EXPECT_STREQ(m_pParser->Owner().szDocumentValueB64,
                 c.value ? "IiIiIiIiIiIiIiIiIiIiIiIiIiIiIiIiIiIiIiIiIiI=" : "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    ExpectTotalsOfTheLedger(b);
  }
}

TEST_F(Mfd4CupomAdjustRunTest, AnEmptySlotActedOnIsEmptyAgainInTheNextCoupon) {
  CMfd4DumpBuilder b;
  Start(b);
  b.BeginCupom(At(10)).Item(Sold("1", 100)).ItemAdjustment(true, false, 5, 1000, true).EndCupom(At(20));
  b.BeginCupom(At(30)).Item(Sold("2", 100)).CancelItem(1000, 1918).EndCupom(At(40));
  b.EndKO();
  ASSERT_EQ(Run(b.Data()).eResult, eMfdRunResult::kCompleted);
  // Slot 1,000 holds the second coupon's cancellation alone: nothing of the first's surcharge.
  const Calls cancels = CallsOf("MirrorItemCancelC");
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_NE(cancels[0].find("{1000, 0, \"\", 0, 2, \"\", 0, 2, \"\", 0, 0}"), std::string::npos) << cancels[0];
  EXPECT_EQ(m_pParser->ItemTable()[1000].llSurcharge, 0);
  EXPECT_EQ(m_pParser->Accounts().allDay[kMfd4DayIssCancellations], 0);
  // (An empty symbol books on no rate here, and on the first empty entry in the ledger.)
  ExpectDayOfTheLedger(b);
}

// No printer takes more from an item than it holds: a discount above its total, a part of its
// quantity worth more than is left of it, a surcharge given back after a discount took its total
// below it, a subtotal discount above the subtotal. Each would leave an item's net or the coupon's
// below zero, which E14 and E15 cannot carry (written as zeros), so the coupon fails where the
// record stands and nothing of it is applied.
TEST_F(Mfd4CupomAdjustRunTest, ARecordThatWouldTakeAnItemBelowZeroFailsTheCoupon) {
  struct stCase {
    const char* szName;
    std::function<void(CMfd4DumpBuilder&)> write;  // behind an item of 10,00 (one unit)
  };
  const stCase cases[] = {
      {"a discount above the item's total", [](CMfd4DumpBuilder& b) { b.ItemAdjustment(false, false, 1001); }},
      {"a discount by reference above it", [](CMfd4DumpBuilder& b) { b.ItemAdjustment(false, false, 1001, 1, true); }},
      {"a discount of more than 100 %", [](CMfd4DumpBuilder& b) { b.ItemAdjustment(false, true, 10100); }},
      {"a part worth more than the discount left",
       [](CMfd4DumpBuilder& b) { b.ItemAdjustment(false, false, 900).CancelItemPart(1, 500); }},
      {"a surcharge given back below zero", [](CMfd4DumpBuilder& b) {
         b.ItemAdjustment(true, false, 500).ItemAdjustment(false, false, 1400).CancelItemAdjustment(true, 1);
       }},
      {"a subtotal discount above the subtotal", [](CMfd4DumpBuilder& b) { b.SubtotalAdjustment(false, false, 1001); }},
      {"a subtotal discount of more than 100 %", [](CMfd4DumpBuilder& b) { b.SubtotalAdjustment(false, true, 10100); }},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    CMfd4DumpBuilder b;
    Start(b);
    b.BeginCupom(At(10)).Item(Sold("1", 1000));
    c.write(b);
    b.Payment(1, 1000).EndCupom(At(20));
    b.EndKO();
    EXPECT_EQ(Run(b.Data()).eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_GE(m_pParser->ItemTable()[1].llTotal, 0);
    EXPECT_TRUE(CallsOf("MirrorDocFooter").empty());
  }
  // What the item holds, taken whole, reads.
  CMfd4DumpBuilder b;
  Start(b);
  b.BeginCupom(At(10)).Item(Sold("1", 1000)).ItemAdjustment(false, false, 400).CancelItemPart(1, 600);
  b.Payment(1, 1000).EndCupom(At(20)).EndKO();
  ASSERT_EQ(Run(b.Data()).eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(m_pParser->ItemTable()[1].llTotal, 0);
}

TEST_F(Mfd4CupomAdjustRunTest, ItemNumbersThatNameNoSlotAreReportedAtTheirTemplate) {
  struct stCase {
    const char* szName;
    std::function<void(CMfd4DumpBuilder&, int)> write;
    int iReportedAt;  // bytes from the sub-template to the template the report shows
  };
  const stCase cases[] = {
      {"1859", [](CMfd4DumpBuilder& b, int i) { b.CancelItem(i, 1859); }, 0},
      {"1918", [](CMfd4DumpBuilder& b, int i) { b.CancelItem(i, 1918); }, 0},
      {"1858 kind 4", [](CMfd4DumpBuilder& b, int i) { b.CancelItem(i, 1858); }, 3},
      {"1858 kind 0", [](CMfd4DumpBuilder& b, int i) { b.CancelItemAdjustment(false, i, true); }, 3},
      {"1858 kind 1", [](CMfd4DumpBuilder& b, int i) { b.CancelItemAdjustment(true, i, true); }, 3},
      {"item reference", [](CMfd4DumpBuilder& b, int i) { b.ItemAdjustment(true, false, 5, i, true); }, 4},
      {"1884 with the high bits", [](CMfd4DumpBuilder& b, int i) { b.CancelItemPart(i & 0x3FF, 1); }, 0},
  };
  for (const stCase& c : cases) {
    for (int iItem : {0, 1001, 65535}) {
      if (iItem != 0 && c.szName == std::string("1859")) continue;  // one byte
      SCOPED_TRACE(std::string(c.szName) + ", item " + std::to_string(iItem));
      CMfd4DumpBuilder b;
      Start(b);
      b.BeginCupom(At(10)).Item(Sold("1", 100));
      const uint64_t llAt = b.Size();
      c.write(b, iItem);
      b.Payment(1, 100).EndCupom(At(20));
      b.EndKO();
      const stMfdRunStatus status = Run(b.Data());
      EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
      const uint64_t llReported = llAt + static_cast<uint64_t>(c.iReportedAt);
      EXPECT_EQ(status.llOffset, static_cast<int64_t>(llReported));
      const Bytes& data = b.Data();
      EXPECT_EQ(status.wTemplate, static_cast<uint8_t>(data[llReported]) | (static_cast<uint8_t>(data[llReported + 1]) << 8));
      EXPECT_FALSE(Report().empty());
      // Nothing of the sub-template was applied, and the coupon did not end.
      EXPECT_EQ(m_pParser->Coupon().llCouponSubtotal, 100);
      EXPECT_FALSE(m_pParser->ItemTable()[1].bCancelled);
      EXPECT_EQ(CallsOf("MirrorItemC").size(), 1u);
      EXPECT_TRUE(CallsOf("MirrorDocFooter").empty());
      EXPECT_TRUE(CallsOf("MirrorPaymentC").empty());
    }
  }
}

}  // namespace
}  // namespace norvane::test::mfd4
