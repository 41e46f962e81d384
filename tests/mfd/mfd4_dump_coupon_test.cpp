// The generation 4 builder's coupons against the format: each coupon record's bytes worked out by
// hand from the record layouts, and the ledger's arithmetic (item totals, adjustments, the shares
// per rate and per item, the day accumulators, payments and change) against values worked out
// by hand from the coupon rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/mfd4_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Stamps put the day in two bytes, low byte first, so this one reads 3F 22 in the expected bytes;
// the seconds follow in four bytes.
constexpr int kDay = 8767;  // 0x223F
// Day accumulators of the block, by position.
constexpr size_t kGross = 0, kIcmsCanc = 1, kIcmsDisc = 2, kIssNet = 4, kIssDisc = 6, kIssSurch = 7, kChange = 29;

stMfd4Stamp T(int iSeconds) { return {kDay, iSeconds}; }

// A dump up to a configuration record, so that the tax-rate table is named.
void Start(CMfd4DumpBuilder& b, char cType = '4') {
  // Type '4' is a dump without text tables. The test that needs an item's text remembered under
  // its key passes '3' instead.
  b.Header(cType);
  b.EcfIdentification(T(1)).UserIdentification(T(2)).ConfigurationEvent();
}

// With three quantity decimals the default quantity of 1000 is one unit, so an item's total equals
// its price and the sums below can be read straight from the prices. With two decimals the same
// 1000 would be ten units.
stMfd4Item Sold(int64_t llPrice, char cRate = 'a', int64_t llQuantity = 1000) {
  stMfd4Item item = Mfd4Item("1", "D", llQuantity, llPrice);
  item.cRate = cRate;
  return item;
}

// --- Bytes ---

TEST(Mfd4DumpCouponTest, EachCouponRecordIsWrittenInItsLayout) {
  // The way an item number is written depends on its size: item 4 fits the one byte of 1859 (43
  // 07), item 300 goes out under 1860 (44 07) as 300 - 255 = 45 (2D), and item 600, beyond 255 +
  // 255, needs the two bytes of 1918 (7E 07). Passing 1858 explicitly gives the other form, kind 4
  // followed by a 1925 that carries the number.
  struct stCase {
    const char* szName;
    std::function<void(CMfd4DumpBuilder&)> write;
    // The byte after an adjustment's template is a sum: 20 for a percentage, 40 for a surcharge,
    // 80 for the subtotal. An item surcharge in percent is thus 60 and a subtotal discount in
    // percent is A0. The width of the value picks the template: 50 fits one byte and goes out
    // under 1730 (C2 06), while 1000 takes two and goes out under 1731 (C3 06).
    const char* szHex;
  };
  // Takes the item by value and returns the changed copy, so a row can set fields that Mfd4Item
  // has no argument for within a single expression.
  auto item = [](stMfd4Item i, std::function<void(stMfd4Item&)> f) {
    f(i);
    return i;
  };
  // Template numbers stand low byte first, so 40 02 is 576, chosen for a two-byte price, and 3F 02
  // is 575, for a one-byte price. FF FF fills the key's place when the item has no key; key 1000
  // puts E8 03 there, and no texts follow it. That keyed row is 660 (94 02): price 333 as 4D 01,
  // then quantity 1500 as DC 05.
  const std::vector<stCase> cases = {
      {"inline text item, one implied unit", [](CMfd4DumpBuilder& b) { b.Item(Mfd4Item("AB", "D", 1000, 300)); },
       "40 02 FF FF 12 61 01 41 42 1B 44 00 2C 01"},
      {"item by key with its quantity", [&](CMfd4DumpBuilder& b) { b.Item(item(Mfd4Item("AB", "D", 1500, 333), [](stMfd4Item& i) { i.iKey = 1000; })); },
       "94 02 E8 03 4D 01 DC 05"},
      {"packed code, unit, line form 1",
       [&](CMfd4DumpBuilder& b) {
         // The unit goes out with a space in front, 20 4B 47, ahead of the packed code. Line form
         // 1 shows in the first byte of the description, where 'D' is C4, its 44 with the high bit
         // set.
         b.Item(item(Mfd4Item("125", "D", 1000, 1, eMfd4Code::kPacked), [](stMfd4Item& i) { i.sUnit = "KG"; i.bLineForm1 = true; }));
       },
       "3F 02 FF FF 8A 61 01 20 4B 47 ED 1C FA 1B C4 00 01"},
      {"789 code, fixed tax byte, 1947",
       [&](CMfd4DumpBuilder& b) {
         // A fixed tax byte takes the place of the two tax bytes 61 01, so the low bits of the
         // flags byte fall from 2 to 1. The decimals byte adds a 1947 of its own (9B 07 05) behind
         // the item.
         b.Item(item(Mfd4Item("7891234567890", "D", 1000, 1, eMfd4Code::k789), [](stMfd4Item& i) { i.iFixedByte = 0xA0; i.iDecimalsByte = 5; }));
       },
       "3F 02 FF FF 01 A0 ED CB A9 87 6F 1B 44 00 01 9B 07 05"},
      {"766: five-byte price, four-byte quantity",
       [&](CMfd4DumpBuilder& b) {
         // Mfd4Item takes the quantity before the price, but the record holds the price first: 05
         // 04 03 02 01 is the price, 0D 0C 0B 0A the quantity. Distinct byte values make a swapped
         // field or a wrong byte order show up.
         b.Item(item(Mfd4Item("A", "D", 0x0A0B0C0D, 0x0102030405), [](stMfd4Item& i) { i.usTemplate = 766; }));
       },
       "FE 02 FF FF 12 61 01 41 1B 44 00 05 04 03 02 01 0D 0C 0B 0A"},
      {"repeat", [](CMfd4DumpBuilder& b) { b.RepeatItem(1944); }, "98 07 00"},
      {"item discount by reference", [](CMfd4DumpBuilder& b) { b.ItemAdjustment(false, false, 50, 1); }, "C2 06 00 32 72 07 01 00 00"},
      {"item surcharge in percent on the last item", [](CMfd4DumpBuilder& b) { b.ItemAdjustment(true, true, 1000); }, "C3 06 60 E8 03"},
      {"wide reference", [](CMfd4DumpBuilder& b) { b.ItemAdjustment(false, false, 1, 1, true); }, "C2 06 00 01 78 07 01 00 00 00"},
      {"subtotal discount in percent", [](CMfd4DumpBuilder& b) { b.SubtotalAdjustment(false, true, 500); }, "C3 06 A0 F4 01"},
      {"subtotal surcharge", [](CMfd4DumpBuilder& b) { b.SubtotalAdjustment(true, false, 40); }, "C2 06 C0 28"},
      {"item discount cancelled", [](CMfd4DumpBuilder& b) { b.CancelItemAdjustment(false, 2); }, "42 07 00 85 07 02 00 00 91 07 01 00 00"},
      {"item surcharge cancelled, wide target", [](CMfd4DumpBuilder& b) { b.CancelItemAdjustment(true, 2, true); },
       "42 07 01 8B 07 02 00 00 00 91 07 02 00 00"},
      {"subtotal surcharge cancelled", [](CMfd4DumpBuilder& b) { b.CancelSubtotalAdjustment(true); }, "42 07 03"},
      {"adjustment cancellation of its own", [](CMfd4DumpBuilder& b) { b.AdjustmentCancellation(2, 1939); }, "93 07 02 00 00 00 00"},
      {"whole item, one byte", [](CMfd4DumpBuilder& b) { b.CancelItem(4); }, "43 07 04"},
      {"whole item, byte plus 255", [](CMfd4DumpBuilder& b) { b.CancelItem(300); }, "44 07 2D"},
      {"whole item, two bytes", [](CMfd4DumpBuilder& b) { b.CancelItem(600); }, "7E 07 58 02"},
      {"whole item by 1858", [](CMfd4DumpBuilder& b) { b.CancelItem(5, 1858); }, "42 07 04 85 07 05 00 00"},
      {"part of an item",
       [](CMfd4DumpBuilder& b) { b.Item(Mfd4Item("A", "D", 1000, 300)).CancelItemPart(1, 500); },
       "40 02 FF FF 12 61 01 41 1B 44 00 2C 01 5D 07 10 01 F4 01 61 07 00 00 00 00 2C 01"},
      {"payment", [](CMfd4DumpBuilder& b) { b.Payment(2, 5000); }, "CF 06 02 00 00 88 13"},
      {"customer", [](CMfd4DumpBuilder& b) { b.Customer({"A", "B", "", ""}); }, "41 07 41 00 42 00 00 00 01"},
      {"operator", [](CMfd4DumpBuilder& b) { b.CouponOperator("OP"); }, "5B 07 4F 50 00"},
      {"free text", [](CMfd4DumpBuilder& b) { b.FreeText("X", 2000); }, "D0 07 58 00"},
      {"separated text", [](CMfd4DumpBuilder& b) { b.SeparatedText("S"); }, "9F 07 53 00"},
      {"1953", [](CMfd4DumpBuilder& b) { b.Value1953(Bytes(22, '\x07')); }, "A1 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 07"},
      {"coupon cancelled", [](CMfd4DumpBuilder& b) { b.CancelCupom(); }, "42 07 08 7D 04"},
      {"end with the additional coupon", [](CMfd4DumpBuilder& b) { b.EndCupom({kDay, 0x20}, 2, true); }, "7D 04 02 3F 22 20 00 00 00 01"},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    CMfd4DumpBuilder b;
    Start(b);
    b.BeginCupom({kDay, 0x10}, 0x01);
    // Taken after the opening, so the row's own records start here and the nine bytes before it
    // are the opening: template 1, the flags byte 01, the day and the seconds.
    const uint64_t llAt = b.Size();
    EXPECT_EQ(MfdHexText(b.Data().substr(llAt - 9)), MfdHexText(MfdHex("01 00 01 3F 22 10 00 00 00")));
    c.write(b);
    EXPECT_EQ(MfdHexText(b.Data().substr(llAt)), MfdHexText(MfdHex(c.szHex)));
  }
}

TEST(Mfd4DumpCouponTest, ADayOpeningFramesItsCouponWithoutTheFlagsByte) {
  CMfd4DumpBuilder b;
  Start(b);
  // The ledger record is compared with this offset further down: one record spans the coupon from
  // the opening's template number to the last byte of its end.
  const uint64_t llAt = b.Size();
  // The five values go out behind the end stamp, two in four bytes and three in two. The end is
  // 1156 (84 04) here, where an ordinary coupon's is 1149 (7D 04), and the true passed for the
  // additional coupon writes no byte.
  b.DayOpening({kDay, 0x10}).EndCupom({kDay, 0x20}, 0, true, {1, 2, 3, 4, 5});
  EXPECT_EQ(MfdHexText(b.Data().substr(llAt)), MfdHexText(MfdHex("08 00 04 3F 22 10 00 00 00 84 04 00 3F 22 20 00 00 00 "
                                                  "01 00 00 00 02 00 00 00 03 00 04 00 05 00")));
  const stMfd4LedgerRecord& r = b.Ledger().records.back();
  EXPECT_EQ(r.iTemplate, 8);
  EXPECT_EQ(r.llOffset, llAt);
  EXPECT_EQ(r.llLength, b.Size() - llAt);
  ASSERT_TRUE(r.coupon.has_value());
  EXPECT_TRUE(r.coupon->bInDayOpening);
  EXPECT_FALSE(r.coupon->bExtraCoupon);  // a day opening carries no such byte
}

// --- Items ---

TEST(Mfd4DumpCouponTest, ItemTotalsTruncateOrRoundAsTheDecimalsSay) {
  // The total is quantity times price scaled down by the decimals. 1500 x 333 at three quantity
  // decimals is 499.5, which truncates to 499 and rounds to 500. 2500 x 333 is 832.5 and stays 832
  // when rounded, as 100.5 stays 100: an exact half goes to the even neighbour, so a plain
  // round-half-up would fail here.
  struct stCase {
    int64_t q, u;
    int iDecimals;  // the 1947 byte, rounding bit clear
    int64_t llTruncated, llRounded;
  };
  for (stCase c : {stCase{1500, 333, 1, 499, 500}, stCase{2500, 333, 1, 832, 832}, stCase{1000, 3336, 3, 333, 334},
                   stCase{1500, 200, 1, 300, 300}, stCase{1005, 100, 1, 100, 100}}) {
    for (bool bRounding : {false, true}) {
      SCOPED_TRACE(std::to_string(c.q) + " x " + std::to_string(c.u) + (bRounding ? " rounded" : " truncated"));
      CMfd4DumpBuilder b;
      Start(b);
      b.BeginCupom(T(10));
      stMfd4Item item = Sold(c.u, 'a', c.q);
      // Bit 2 of the 1947 byte switches rounding on. Bit 0 stands for three quantity decimals and
      // bit 1 for a third price decimal, so with 3 the row 1000 x 3336 is 333.6.
      item.iDecimalsByte = c.iDecimals | (bRounding ? 4 : 0);
      b.Item(item);
      EXPECT_EQ(b.Coupon().items.at(0).llTotal, bRounding ? c.llRounded : c.llTruncated);
      EXPECT_EQ(b.Coupon().llSubtotal, b.Coupon().items.at(0).llTotal);
    }
  }
}

// Some templates have no quantity field and imply one or two units, written in the config's
// decimals. Once a 1947 follows, the implied quantity is 100 whatever its bit 0 says, so with the
// bit set it means a tenth of a unit. A quantity that was written as a field keeps its digits, and
// the 1947 changes just the decimals they are read with.
TEST(Mfd4DumpCouponTest, ItemTemplatesCarryTheirQuantityAndDecimals) {
  struct stCase {
    const char* szName;
    int iDefaultQuantityDecimals;
    uint16_t usTemplate;
    // The value -1 leaves the 1947 out. 0 is a real byte with its bits clear, so it can't serve as
    // the "none" value.
    int iDecimalsByte;
    int64_t llQuantity;  // as the scenario gives it (a field) or ignored (implied)
    int64_t llExpected;
    int iExpectedDecimals;
  };
  const stCase cases[] = {
      {"575, 3 decimals: one unit", 3, 575, -1, 7, 1000, 3},
      {"575 then 1947 bit 0 clear: 100 at 2", 3, 575, 0, 7, 100, 2},
      {"575, 2 decimals: one unit", 2, 575, -1, 7, 100, 2},
      {"575, 2 decimals, then 1947 bit 0 set: 100 at 3", 2, 575, 1, 7, 100, 3},
      {"579: two units", 3, 579, -1, 7, 2000, 3},
      {"671: two-byte price, one unit", 3, 671, -1, 7, 1000, 3},
      {"751: two-byte price, one-byte quantity", 3, 751, -1, 7, 7, 3},
      {"655 with 1947 keeps a quantity field as written", 3, 655, 0, 7, 7, 2},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    stMfd4Config config;
    config.iQuantityDecimals = c.iDefaultQuantityDecimals;
    CMfd4DumpBuilder b(config);
    Start(b);
    b.BeginCupom(T(10));
    stMfd4Item item = Sold(100, 'a', c.llQuantity);
    item.usTemplate = c.usTemplate;
    item.iDecimalsByte = c.iDecimalsByte;
    const uint64_t llAt = b.Size();
    b.Item(item);
    // The casts to an unsigned byte matter: 655 is 0x028F, and a low byte of 8F held in a signed
    // char would sign-extend and spoil the combined number.
    EXPECT_EQ(static_cast<uint8_t>(b.Data()[llAt]) | static_cast<uint8_t>(b.Data()[llAt + 1]) << 8, c.usTemplate);
    EXPECT_EQ(b.Coupon().items.at(0).llQuantity, c.llExpected);
    EXPECT_EQ(b.Coupon().items.at(0).iQuantityDecimals, c.iExpectedDecimals);
  }
}

TEST(Mfd4DumpCouponTest, ItemTextsCodesAndTaxTexts) {
  CMfd4DumpBuilder b;
  Start(b);
  b.BeginCupom(T(10));
  stMfd4Item rate = Mfd4Item("ABCDEFGHIJKLMNOPQ", "ARROZ", 1000, 100);
  // The leading space belongs to the written form of the unit; the ledger expects the unit without
  // it.
  rate.sUnit = " KG";
  b.Item(rate);
  b.Item(Mfd4Item("125", "D", 1000, 100, eMfd4Code::kPacked));
  b.Item(Mfd4Item("7891234567890", "D", 1000, 100, eMfd4Code::k789));
  stMfd4Item iss = Sold(100, 'C');
  b.Item(iss);
  // The bytes run in the order of the names expected below: A0 gives F1, C3 gives IS2, E4 gives N3
  // and A1 gives FS1. These items belong to no entry of the rate table, so the same name serves as
  // symbol, mirror text and COTEPE code.
  for (int iByte : {0xA0, 0xC3, 0xE4, 0xA1}) {
    stMfd4Item fixed = Sold(100);
    fixed.iFixedByte = iByte;
    b.Item(fixed);
  }
  const std::vector<stMfd4LedgerItem>& items = b.Coupon().items;
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[0].sCode, "ABCDEFGHIJKLMN");  // cut to 14
  EXPECT_EQ(items[0].sUnit, "KG");
  EXPECT_EQ(items[0].sSymbol, "Ta");
  EXPECT_EQ(items[0].sMirrorTax, "T18,00%");
  EXPECT_EQ(items[0].sXmlTax, "T18,00");
  EXPECT_EQ(items[0].sCotepeCode, "01T1800");
  EXPECT_EQ(items[1].sCode, "125");
  EXPECT_EQ(items[2].sCode, "7891234567890");
  EXPECT_EQ(items[3].sSymbol, "SC");
  EXPECT_EQ(items[3].sMirrorTax, "S5,00%");
  EXPECT_EQ(items[3].sCotepeCode, "03S0500");
  const char* fixed[] = {"F1", "IS2", "N3", "FS1"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(items[4 + i].sSymbol, fixed[i]);
    EXPECT_EQ(items[4 + i].sMirrorTax, fixed[i]);
    EXPECT_EQ(items[4 + i].sCotepeCode, fixed[i]);
  }
  // Each total lands on its rate: the ISS rate's also in the ISS net sales.
  EXPECT_EQ(b.TaxTable()[0].llDayTotal, 300);
  EXPECT_EQ(b.TaxTable()[2].llDayTotal, 100);
  // Three items sell at rate 'a': the long code, the packed one and the 789 one. The gross takes
  // in the fixed-tax items too, eight times 100.
  EXPECT_EQ(b.Totals().rates[0], 300);
  EXPECT_EQ(b.Totals().day[kGross], 800);
  EXPECT_EQ(b.Totals().day[kIssNet], 300);  // SC, IS2 and FS1
  EXPECT_EQ(b.Totals().llGt, 800);
}

TEST(Mfd4DumpCouponTest, RepeatsKeysAndTheItemLimit) {
  CMfd4DumpBuilder b;
  Start(b);
  b.BeginCupom(T(10));
  stMfd4Item first = Sold(333, 'a', 1500);
  first.iDecimalsByte = 5;  // rounding: 500
  b.Item(first);
  b.RepeatItem();           // back to the defaults: truncation, 499
  b.RepeatItem(1945, 5);    // its own 1947: 500
  // A reference to the vector itself, so the item added below is visible as items[3]. A reference
  // to one element could be left dangling when the vector grows.
  const auto& items = b.Coupon().items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].llTotal, 500);
  EXPECT_EQ(items[1].llTotal, 499);
  EXPECT_EQ(items[2].llTotal, 500);
  EXPECT_EQ(items[1].iNumber, 2);
  EXPECT_EQ(items[2].sCode, items[0].sCode);

  // By key: without text tables the key names nothing, but the amounts count.
  stMfd4Item keyed = Sold(100);
  keyed.iKey = 1000;
  b.Item(keyed);
  EXPECT_EQ(items[3].sCode, "");
  EXPECT_EQ(items[3].llTotal, 100);
  // 500 + 499 + 500 for the first three items and 100 for the keyed one.
  EXPECT_EQ(b.Coupon().llSubtotal, 1599);

  // With tables, a key gives the text first written under it.
  CMfd4DumpBuilder t;
  Start(t, '3');
  t.BeginCupom(T(10));
  t.Item(keyed);
  stMfd4Item other = Mfd4Item("OTHER", "OTHER", 1000, 200);
  other.iKey = 1000;
  // The second item brings other texts under key 1000. The first texts stay, so its code reads
  // "1", while the price is its own.
  t.Item(other);
  EXPECT_EQ(t.Coupon().items[1].sCode, "1");
  EXPECT_EQ(t.Coupon().items[1].llTotal, 200);
  ASSERT_EQ(t.ItemTexts().size(), 1u);

  // The thousandth item is written and not booked: the coupon ends there.
  CMfd4DumpBuilder m;
  Start(m);
  m.BeginCupom(T(10));
  for (int i = 0; i < 1000; ++i) m.Item(Sold(1));
  EXPECT_EQ(m.Coupon().items.size(), 999u);
  EXPECT_EQ(m.Coupon().llSubtotal, 999);
}

TEST(Mfd4DumpCouponTest, LargeAmountsAreExactOrHeld) {
  {
    // 0xFFFFFFFFFF times 1000 is about 1.1e15, well inside 64 bits, so the total has to come back
    // exact.
    CMfd4DumpBuilder b;
    Start(b);
    b.BeginCupom(T(10));
    stMfd4Item item = Sold(0xFFFFFFFFFFLL, 'a', 1000);
    item.usTemplate = 766;
    b.Item(item);
    EXPECT_EQ(b.Coupon().items[0].llTotal, 0xFFFFFFFFFFLL);
  }
  {
    stMfd4Config config;
    // Two decimals are what makes this case overflow. The product is about 4.7e21; divided by 1000
    // it would still fit in 64 bits, but divided by 100 it is about 4.7e19, above the limit of
    // 9.2e18, and the total is held at the maximum.
    config.iQuantityDecimals = 2;
    CMfd4DumpBuilder b(config);
    Start(b);
    b.BeginCupom(T(10));
    stMfd4Item item = Sold(0xFFFFFFFFFFLL, 'a', 0xFFFFFFFFLL);
    b.Item(item);
    EXPECT_EQ(b.Coupon().items[0].llTotal, std::numeric_limits<int64_t>::max());
  }
}

TEST(Mfd4DumpCouponTest, ItemNumbersThatNameNoSlotAreWrittenAndBookNothing) {
  // Item numbers start at 1, so 0 names no slot, and 1,001 and 65,535 lie beyond the 999 items a
  // coupon books. The bytes still have to go out, because a dump may carry such numbers and the
  // parser must be given them.
  struct stCase {
    const char* szName;
    std::function<void(CMfd4DumpBuilder&, int)> write;
    const char* szHex1001;  // the bytes for item 1,001
  };
  const stCase cases[] = {
      {"1918", [](CMfd4DumpBuilder& b, int i) { b.CancelItem(i, 1918); }, "7E 07 E9 03"},
      {"1858 kind 4", [](CMfd4DumpBuilder& b, int i) { b.CancelItem(i, 1858); }, "42 07 04 8B 07 E9 03 00 00"},
      {"1858 kind 0", [](CMfd4DumpBuilder& b, int i) { b.CancelItemAdjustment(false, i, true); },
       "42 07 00 8B 07 E9 03 00 00 91 07 01 00 00"},
      {"item reference", [](CMfd4DumpBuilder& b, int i) { b.ItemAdjustment(true, false, 5, i, true); },
       "C2 06 40 05 78 07 E9 03 00 00"},
      {"1884 with the high bits", [](CMfd4DumpBuilder& b, int i) { b.CancelItemPart(i & 0x3FF, 1); },
       "5C 07 13 E9 01 60 07 00 00 00 00 00"},
  };
  for (const stCase& c : cases) {
    for (int iItem : {0, 1001, 65535}) {
      // Masking 65,535 to ten bits would give 1,023, a different number from the one in the trace.
      // 1,001 is 0x3E9 and passes the mask: E9 goes in its own byte and the 3 in the low bits of
      // the byte before it.
      if (iItem == 65535 && std::string(c.szName).rfind("1884", 0) == 0) continue;  // ten bits at most
      SCOPED_TRACE(std::string(c.szName) + " " + std::to_string(iItem));
      CMfd4DumpBuilder b;
      Start(b);
      b.BeginCupom(T(10)).Item(Sold(100));
      // A copy, taken after the one good item is booked, so the comparison below isolates what the
      // odd item number did.
      const stMfd4Totals before = b.Totals();
      const uint64_t llAt = b.Size();
      c.write(b, iItem);
      if (iItem == 1001) {
        EXPECT_EQ(MfdHexText(b.Data().substr(llAt)), MfdHexText(MfdHex(c.szHex1001)));
      }
      EXPECT_EQ(b.Coupon().items.size(), 1u);
      EXPECT_EQ(b.Coupon().llSubtotal, 100);
      EXPECT_EQ(b.Totals().day, before.day);
    }
  }
  // An item whose flags byte carries a tax length of 0 is written and not booked.
  CMfd4DumpBuilder b;
  Start(b);
  b.BeginCupom(T(10));
  stMfd4Item item = Sold(100);
  item.iTaxBytes = 0;
  const uint64_t llAt = b.Size();
  b.Item(item);
  EXPECT_EQ(MfdHexText(b.Data().substr(llAt)), MfdHexText(MfdHex("3F 02 FF FF 10 31 1B 44 00 64")));
  EXPECT_TRUE(b.Coupon().items.empty());
}

// --- Subtotal apportionment ---

TEST(Mfd4DumpCouponTest, SubtotalDiscountsAndSurchargesSpreadOverRatesAndItems) {
  struct stCase {
    const char* szName;
    std::vector<std::pair<char, int64_t>> items;
    bool bIssDiscount, bSurcharge;
    int64_t llAmount;
    std::vector<int64_t> rateShares;  // entries 0, 1, 2 (a, b, third rate)
    // Within a rate the share is split again over its items. 70 over 101, 202 and 397 gives 10, 20
    // and 39, and the missing 1 goes to the first item. With four items of 1 and a share of 2
    // every quotient rounds down to 0, and the first two items give 1 each, since an item can't
    // give more than its total.
    std::vector<int64_t> itemShares;
  };
  const stCase cases[] = {
      {"10,00 over 30,00 and 70,00", {{'a', 3000}, {'b', 7000}}, false, false, 1000, {300, 700, 0}, {300, 700}},
      {"0,10 over three rates of 1,00: the cent left on the first", {{'a', 100}, {'b', 100}, {'d', 100}}, false, false, 10,
       {4, 3, 3}, {4, 3, 3}},
      {"all but one cent: the cent back on the first live item's rate", {{'a', 300}, {'b', 200}}, false, false, 499,
       {299, 200, 0}, {299, 200}},
      {"ISS items and no ISS discount: nothing spread", {{'a', 1000}, {'C', 1000}}, false, false, 100, {0, 0, 0}, {0, 0}},
      {"ISS items with the ISS discount", {{'a', 1000}, {'C', 1000}}, true, false, 100, {50, 0, 50}, {50, 50}},
      {"a surcharge takes every rate", {{'a', 1000}, {'C', 1000}}, false, true, 100, {50, 0, 50}, {50, 50}},
      {"item shares add up to the rate's, the rest on the first item", {{'a', 101}, {'a', 202}, {'a', 397}, {'b', 300}},
       false, false, 100, {70, 30, 0}, {11, 20, 39, 30}},
      {"a discount's rest taken from the items in order", {{'a', 1}, {'a', 1}, {'a', 1}, {'a', 1}}, false, false, 2,
       {2, 0, 0}, {1, 1, 0, 0}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    stMfd4Config config;
    config.rates = {{'a', 1800}, {'b', 1200}, {'d', 700}};
    // The third entry must be the ISS rate when the case sells at 'C'. The test looks at the
    // second of exactly two items, so a new ISS case of another shape needs this condition
    // widened.
    if (c.items.size() == 2 && c.items[1].first == 'C') config.rates = {{'a', 1800}, {'b', 1200}, {'C', 500}};
    config.bIssDiscount = c.bIssDiscount;
    CMfd4DumpBuilder b(config);
    Start(b);
    b.BeginCupom(T(10));
    for (auto [cRate, llPrice] : c.items) b.Item(Sold(llPrice, cRate));
    b.SubtotalAdjustment(c.bSurcharge, false, c.llAmount);
    for (size_t e = 0; e < 3; ++e) {
      const stMfd4TaxEntry& r = b.TaxTable()[e];
      EXPECT_EQ(c.bSurcharge ? r.llDocSubtotalSurcharge : r.llDocSubtotalDiscount, c.rateShares[e]) << e;
    }
    for (size_t i = 0; i < c.itemShares.size(); ++i) {
      const stMfd4LedgerItem& it = b.Coupon().items[i];
      EXPECT_EQ(c.bSurcharge ? it.llApportionedSurcharge : it.llApportionedDiscount, c.itemShares[i]) << i;
      // Where nothing is spread, as in the ISS case without the ISS discount, the items have no
      // net value to compare.
      if (it.bNetSet) {
        EXPECT_EQ(it.llNet, it.llTotal + (c.bSurcharge ? 1 : -1) * c.itemShares[i]) << i;
      }
    }
    // The coupon keeps the whole discount even when no rate or item took a share of it.
    EXPECT_EQ(b.Coupon().llSubtotalDiscount, c.bSurcharge ? 0 : c.llAmount);
  }
}

TEST(Mfd4DumpCouponTest, SharesOfANegativeRateFloorTowardMinusInfinity) {
  CMfd4DumpBuilder b;
  Start(b);
  b.BeginCupom(T(10));
  b.Item(Sold(300, 'a')).Item(Sold(100, 'b'));
  // Cancelling 2000 of a quantity of 1000 takes back 200 on an item of 100 and leaves it at -100,
  // which gives a rate with a negative total to share over.
  b.CancelItemPart(2, 2000);  // 200 cancelled of 100: the rate stands at -100
  EXPECT_EQ(b.Coupon().items[1].llTotal, -100);
  EXPECT_EQ(b.Coupon().llSubtotal, 200);
  // 7 over 300 and -100: 10.5 gives 10, -3.5 gives -4, and the cent left goes to the largest.
  b.SubtotalAdjustment(true, false, 7);
  EXPECT_EQ(b.TaxTable()[0].llDocSubtotalSurcharge, 11);
  EXPECT_EQ(b.TaxTable()[1].llDocSubtotalSurcharge, -4);
}

TEST(Mfd4DumpCouponTest, DayAccumulatorsOfAdjustmentsAndCancellations) {
  // A fixed rate table puts an ICMS rate, another ICMS rate and the ISS rate at entries 0, 1 and
  // 2, which the document totals below rely on.
  stMfd4Config config;
  config.rates = {{'a', 1800}, {'b', 1200}, {'C', 500}};
  CMfd4DumpBuilder b(config);
  Start(b);
  b.BeginCupom(T(10));
  b.Item(Sold(1000, 'a')).Item(Sold(1000, 'C')).Item(Sold(1000, 'b'));
  b.ItemAdjustment(false, false, 100, 1);  // item discount, ICMS
  b.ItemAdjustment(true, true, 1000, 2);   // 10 % surcharge on the ISS item: 100
  b.CancelItem(3);                         // ICMS cancellation of 1000
  const auto& items = b.Coupon().items;
  EXPECT_EQ(items[0].llTotal, 900);
  EXPECT_EQ(items[1].llTotal, 1100);
  EXPECT_TRUE(items[2].bCancelled);
  EXPECT_EQ(b.Coupon().llSubtotal, 2000);
  const auto& day = b.Totals().day;
  // Three items of 1000 and the item surcharge of 100. Neither the discount nor the cancellation
  // lowers the gross; they go to accumulators of their own.
  EXPECT_EQ(day[kGross], 3100);
  EXPECT_EQ(day[kIcmsDisc], 100);
  EXPECT_EQ(day[kIcmsCanc], 1000);
  EXPECT_EQ(day[kIssSurch], 100);
  EXPECT_EQ(day[kIssNet], 1100);
  EXPECT_EQ(b.TaxTable()[0].llDocTotal, 900);
  EXPECT_EQ(b.TaxTable()[1].llDocTotal, 0);
  EXPECT_EQ(b.TaxTable()[2].llDocTotal, 1100);

  // Percentage discount without ISS discounts: the base is the live ICMS items (900).
  b.SubtotalAdjustment(false, true, 1000);
  EXPECT_EQ(b.Coupon().llSubtotalDiscount, 90);
  EXPECT_EQ(b.Coupon().cDiscountForm, 'P');
  EXPECT_EQ(b.Coupon().llDiscountPercent, 1000);
  EXPECT_EQ(b.TaxTable()[0].llDocSubtotalDiscount, 90);
  EXPECT_EQ(b.Coupon().llSubtotalShown, 2000);
  b.SubtotalAdjustment(true, false, 50);
  EXPECT_EQ(b.Coupon().llSubtotalShown, 2000);  // sent once
  EXPECT_EQ(b.Coupon().cAdjustmentOrder, 'D');
  // 2000 - 90 + 50. Giving back the discount leaves 2010, and giving back the surcharge leaves
  // 2000 again.
  EXPECT_EQ(b.Coupon().llSubtotal, 1960);
  b.CancelSubtotalAdjustment(false);
  EXPECT_EQ(b.Coupon().cAdjustmentOrder, 'A');
  EXPECT_EQ(day[kIcmsDisc], 100);  // the subtotal discount given back
  b.CancelSubtotalAdjustment(true);
  EXPECT_EQ(b.Coupon().cAdjustmentOrder, 0);
  EXPECT_EQ(b.Coupon().llCancelledSurcharge, 50);
  EXPECT_EQ(b.Coupon().llSubtotal, 2000);
  for (const stMfd4LedgerItem& it : items) EXPECT_FALSE(it.bNetSet);

  // A surcharge cancelled counts as a cancellation of its side; a discount cancelled does not.
  const int64_t llIcmsCancellations = day[kIcmsCanc], llIssCancellations = day[5];
  b.CancelItemAdjustment(false, 1);
  EXPECT_EQ(items[0].llTotal, 1000);
  EXPECT_EQ(day[kIcmsCanc], llIcmsCancellations);
  b.CancelItemAdjustment(true, 2);
  EXPECT_EQ(items[1].llTotal, 1000);
  EXPECT_EQ(day[5], llIssCancellations + 100);  // ISS cancellations
  // A 1937 after a 1858 of kind 0 or 1 is only consumed, also later without a new 1858.
  b.ItemAdjustment(false, false, 10, 1);
  b.AdjustmentCancellation(1);
  EXPECT_EQ(items[0].llDiscount, 10);
}

// --- Payments, cancellation, frame ---

TEST(Mfd4DumpCouponTest, PaymentsTotalSumAndChange) {
  CMfd4DumpBuilder b;
  Start(b);
  const stMfd4Totals before = b.Totals();
  b.BeginCupom(T(10));
  b.Item(Sold(1000));
  // 600 + 600 + 5 + 5 = 1210 is paid on 1000. The last two payments name no means but still count
  // toward the sum, so the change is 210.
  b.Payment(1, 600).Payment(3, 600).Payment(21, 5).Payment(0, 5);
  b.EndCupom(T(20));
  const stMfd4Coupon& c = *b.Ledger().records.back().coupon;
  EXPECT_EQ(c.llTotal, 1000);
  EXPECT_EQ(c.llPaid, 1210);
  EXPECT_EQ(c.llChange, 210);
  EXPECT_EQ(c.llChangeShown, 210);
  EXPECT_EQ(b.Totals().day[kChange], before.day[kChange] + 210);
  EXPECT_EQ(b.Totals().means[0], before.means[0] + 600);
  EXPECT_EQ(b.Totals().means[2], before.means[2] + 600);
  ASSERT_EQ(c.payments.size(), 4u);
  EXPECT_TRUE(c.payments[2].bRecorded);  // means 21 and 0: counted, booked to no means
}

TEST(Mfd4DumpCouponTest, ACancelledCouponTakesItsBookingsBack) {
  CMfd4DumpBuilder b;
  Start(b);
  b.BeginCupom(T(10));
  b.Item(Sold(1000));
  b.Payment(1, 1500);
  // Cancelling after the payment puts the change of 500 on the record first, which the checks
  // below tell apart from the day's change of 0.
  b.CancelCupom(std::string("CANCELADO"), Bytes(32, '\x01'));
  b.EndCupom(T(20));
  const stMfd4LedgerRecord& r = b.Ledger().records.back();
  const stMfd4Coupon& c = *r.coupon;
  EXPECT_TRUE(c.bCancelled);
  EXPECT_TRUE(c.items[0].bCancelled);
  EXPECT_EQ(c.llChangeShown, 500);
  EXPECT_EQ(c.sSeparatedText, "CANCELADO");
  EXPECT_EQ(b.Totals().day[kChange], 0);  // shown, then taken back
  EXPECT_EQ(b.Totals().means[0], 0);
  EXPECT_EQ(b.Totals().day[kIcmsCanc], 1000);
  EXPECT_EQ(b.Totals().rates[0], 0);
  EXPECT_EQ(b.Counters().iCfc, 1);
  EXPECT_EQ(b.Counters().iCfCancellations, 1);
  EXPECT_EQ(b.Config().sSeparatedText, "CANCELADO");  // the next block carries it
}

TEST(Mfd4DumpCouponTest, FrameCountersTextsAndEvents) {
  CMfd4DumpBuilder b;
  Start(b);
  // One step is expected over both coupons below: the empty one sends no header, and the second
  // sends it with its item.
  const int iCoo = b.Counters().iCoo, iCcf = b.Counters().iCcf;
  // Ending at once: no header, so no counter steps.
  b.BeginCupom(T(10)).EndCupom(T(11));
  EXPECT_EQ(b.Counters().iCoo, iCoo);
  EXPECT_FALSE(b.Ledger().records.back().coupon->bHeaderSent);
  // 1953 first sends no header; a customer after the header is marked.
  b.BeginCupom(T(20)).Value1953(Bytes(22, 'x'));
  EXPECT_FALSE(b.Coupon().bHeaderSent);
  b.Item(Sold(100)).Customer({"1", "2", "3", "4"});
  EXPECT_TRUE(b.Coupon().bCustomerAfterHeader);
  EXPECT_EQ(b.Counters().iCoo, iCoo + 1);
  EXPECT_EQ(b.Counters().iCcf, iCcf + 1);
  // Free text before an event is sent and cleared, its count kept; the event is kept apart.
  b.FreeText("A").FreeText("B").Recovery(1).FreeText("C");
  ASSERT_EQ(b.Coupon().freeText.size(), 3u);
  EXPECT_EQ(b.Coupon().freeText[0], "");
  EXPECT_EQ(b.Coupon().freeText[2], "C");
  for (int i = 0; i < 20; ++i) b.FreeText(std::string(70, 'L'));
  EXPECT_EQ(b.Coupon().freeText.size(), 16u);
  EXPECT_EQ(b.Coupon().freeText[15], std::string(63, 'L'));
  b.CouponOperator(std::string(60, 'O')).SeparatedText(std::string(90, 'S'));
  b.Customer({std::string(70, 'N'), "", "", ""});
  b.EndCupom(T(30));
  const std::vector<stMfd4LedgerRecord>& records = b.Ledger().records;
  // The event stands ahead of its coupon in the ledger although the coupon starts earlier in the
  // data: the coupon's record is added when the coupon ends.
  const stMfd4LedgerRecord& event = records[records.size() - 2];
  EXPECT_EQ(event.iTemplate, 1904);
  EXPECT_TRUE(event.bInsideDocument);
  const stMfd4LedgerRecord& r = records.back();
  EXPECT_LT(r.llOffset, event.llOffset);
  EXPECT_EQ(r.iCoo, iCoo + 1);
  EXPECT_EQ(r.coupon->events, std::vector<int>{1904});
  EXPECT_EQ(r.coupon->sOperator, std::string(47, 'O'));
  EXPECT_EQ(r.coupon->sSeparatedText, std::string(84, 'S'));
  EXPECT_EQ(r.coupon->customer[0], std::string(59, 'N'));

  // A day opening starts the day's accumulators, CDC and CFC again and sets the day's first COO.
  b.Totals().day[kGross] = 77;
  b.DayOpening(T(40)).Item(Sold(100)).Payment(1, 100).EndCupom(T(50));
  EXPECT_EQ(b.Totals().day[kGross], 100);
  EXPECT_EQ(b.Counters().iCfc, 0);
  EXPECT_EQ(b.Counters().iFirstCoo, b.Counters().iCoo);
}

TEST(Mfd4DumpCouponTest, SeededDaysWriteCouponsAndTheSameBytes) {
  CMfd4DumpBuilder a, c;
  // Two builders with the same seed must agree byte for byte, otherwise a failure in a seeded test
  // could not be repeated.
  Mfd4RandomDump(a, 5, 2, '3');
  Mfd4RandomDump(c, 5, 2, '3');
  EXPECT_EQ(a.Data(), c.Data());
  int iCoupons = 0, iDayOpenings = 0;
  for (const stMfd4LedgerRecord& r : a.Ledger().records) {
    if (!r.coupon) continue;
    ++iCoupons;
    iDayOpenings += r.iTemplate == 8;
    // A paid coupon's sums hold together.
    if (!r.coupon->payments.empty() && !r.coupon->bCancelled) {
      int64_t llPaid = 0;
      for (const stMfd4LedgerPayment& p : r.coupon->payments) llPaid += p.llAmount;
      EXPECT_EQ(llPaid, r.coupon->llPaid);
      // The change can't go below zero: a coupon paid short of its subtotal shows 0.
      EXPECT_EQ(r.coupon->llChangeShown, std::max<int64_t>(0, llPaid - r.coupon->llSubtotal));
    }
  }
  EXPECT_EQ(iDayOpenings, 2);
  EXPECT_GT(iCoupons, 2);
  // Without coupons the days hold the records between documents alone.
  CMfd4DumpBuilder plain;
  Mfd4RandomDump(plain, 5, 2, '4', false);
  for (const stMfd4LedgerRecord& r : plain.Ledger().records) EXPECT_FALSE(r.coupon.has_value());
}

}  // namespace
}  // namespace norvane::test
