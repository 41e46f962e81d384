// The Sintegra side of a journal coupon: each item's Sintegra code and ICMS, and the rows
// handed to the Sintegra record operation, as recorded or after the coupon's subtotal
// adjustments were spread over them in their order of application.
#include "journal/sintegra_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "journal/journal_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Days count from 1 January 2000 as day 0: 8766 lead to 1 January 2024 and 74 more to 15 March.
constexpr int32_t kDay = 8840;  // 15 March 2024
constexpr int32_t kCrz = 43;
constexpr int32_t kCoo = 77;

struct stItemIn {
  const char* szTax;
  int64_t llNetTotal;
  // With three decimals, 1000 is a quantity of 1.000.
  int32_t iQuantity = 1000;
  char cQuantityDecimals = '3';
  char cCancelled = 'N';
  int64_t llDiscount = 0;
  int32_t iCancelledQuantity = 0;
  int64_t llCancelledValue = 0;
};

// The unit price is set to the net total, which agrees with the quantity for one unit only. The
// rows are expected to carry the net total: 1.500 at 2998 must give 2998, not 4497.
stJournalItem MakeItem(const stItemIn& input, int32_t iNumber) {
  stJournalItem item{};
  item.iNumber = iNumber;
  std::snprintf(item.szCode, sizeof item.szCode, "78910%03d", iNumber);
  std::snprintf(item.szDescription, sizeof item.szDescription, "PRODUTO %d", iNumber);
  CopyText(item.szUnit, sizeof item.szUnit, "UN");
  CopyText(item.szTax, sizeof item.szTax, input.szTax);
  item.iQuantity = input.iQuantity;
  item.llUnitPrice = input.llNetTotal;
  item.llNetTotal = input.llNetTotal;
  item.llDiscount = input.llDiscount;
  item.cCancelled = input.cCancelled;
  item.iCancelledQuantity = input.iCancelledQuantity;
  item.llCancelledValue = input.llCancelledValue;
  item.cRounding = 'A';
  item.cQuantityDecimals = input.cQuantityDecimals;
  item.cPriceDecimals = '2';
  return item;
}

std::vector<stJournalItem> MakeItems(const std::vector<stItemIn>& inputs) {
  std::vector<stJournalItem> items;
  for (const stItemIn& input : inputs) {
    // The size is read before the item is added, so numbering starts at 1.
    items.push_back(MakeItem(input, static_cast<int32_t>(items.size() + 1)));
  }
  return items;
}

// Kind 'P' takes the amount in hundredths of a percent (1000 is 10 %), kind 'V' in cents. Order
// 'D' applies the discount first, 'A' the surcharge first, and a blank gives no order.
stJournalDocument MakeCoupon(int64_t llDiscount, char cDiscountKind, int64_t llSurcharge,
                             char cSurchargeKind, char cOrder, char cCancelled = 'N') {
  stJournalDocument document{};
  document.iCcf = 5;
  document.iCoo = kCoo;
  document.llDiscount = llDiscount;
  document.cDiscountKind = cDiscountKind;
  document.llSurcharge = llSurcharge;
  document.cSurchargeKind = cSurchargeKind;
  document.cCancelled = cCancelled;
  document.cOrder = cOrder;
  return document;
}

// What the Sintegra record operation is given for one item, less its texts.
struct stRowOut {
  // Always in thousandths, whatever decimals the item was recorded with.
  int64_t llQuantity;
  int64_t llValue;
  const char* szTaxCode;
  int64_t llIcms;
  // The item's own discount plus its share of the coupon's.
  int64_t llDiscount;
};

void ExpectRows(const std::vector<stSintegraItemRow>& rows, const std::vector<stRowOut>& expected) {
  // ASSERT leaves this helper, not the test that called it, so a caller that indexes the rows
  // afterwards has to check the size again.
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(rows[i].iDay, kDay);
    EXPECT_EQ(rows[i].iCoo, kCoo);
    EXPECT_EQ(rows[i].iCrz, kCrz);
    // The sequence is the position in the coupon and not the item's own number. The test with 1001
    // copies of item 1 depends on this.
    EXPECT_EQ(rows[i].iSequence, static_cast<int32_t>(i + 1));
    EXPECT_EQ(rows[i].llQuantity, expected[i].llQuantity);
    EXPECT_EQ(rows[i].llValue, expected[i].llValue);
    EXPECT_STREQ(rows[i].szTaxCode, expected[i].szTaxCode);
    EXPECT_EQ(rows[i].llIcms, expected[i].llIcms);
    EXPECT_EQ(rows[i].llDiscount, expected[i].llDiscount);
  }
}

TEST(SintegraRows, CodeAndIcmsOfAnItem) {
  struct stCase {
    const char* szTax;
    int64_t llNetTotal;
    char cItemCancelled;
    char cDocumentCancelled;
    const char* szCode;
    int64_t llIcms;
    const char* szUncancelledCode;
    int64_t llUncancelledIcms;
  };
  // The digits after T are the rate in hundredths of a percent: 1000 at 1800 gives 180. An S rate
  // gives "ISS" without ICMS, while an empty tax gives "ISS " with a trailing space, which the
  // string comparison does see. F1, I1 and N1 are recognised with their trailing space, so "F1"
  // alone gives an empty code.
  const stCase cases[] = {
      {"01T1800", 1000, 'N', 'N', "1800", 180, "1800", 180},
      {"01T1800", 1000, 'S', 'N', "CANC", 0, "1800", 180},
      {"01T1800", 1000, 'N', 'S', "CANC", 0, "1800", 180},
      {"01T1800", 1000, 'P', 'N', "1800", 180, "1800", 180},    // a part cancelled: still sold
      {"02T0700", 999, 'N', 'N', "0700", 69, "0700", 69},       // 69.93, truncated
      {"01T1800", -999, 'N', 'N', "1800", -179, "1800", -179},  // toward zero
      {"03S0500", 1000, 'N', 'N', "ISS", 0, "ISS", 0},
      {"", 1000, 'N', 'N', "ISS ", 0, "ISS ", 0},
      {"F1 ", 1000, 'N', 'N', "F", 0, "F", 0},
      {"I1 ", 1000, 'N', 'N', "I", 0, "I", 0},
      {"N1 ", 1000, 'N', 'N', "N", 0, "N", 0},
      {"N1 ", 1000, 'S', 'N', "CANC", 0, "N", 0},
      {"FS1 ", 1000, 'N', 'N', "", 0, "", 0},
      {"IS1 ", 1000, 'N', 'N', "", 0, "", 0},
      {"F1", 1000, 'N', 'N', "", 0, "", 0},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(std::string("tax \"") + c.szTax + "\" cancelled " + c.cItemCancelled +
                 c.cDocumentCancelled);
    stItemIn input{c.szTax, c.llNetTotal};
    input.cCancelled = c.cItemCancelled;
    stSintegraTax tax;
    SintegraTaxOfItem(MakeItem(input, 1), c.cDocumentCancelled, tax);
    EXPECT_STREQ(tax.szCode, c.szCode);
    EXPECT_EQ(tax.llIcms, c.llIcms);
    // The uncancelled pair ignores both cancellation flags: a cancelled 01T1800 item still reports
    // 1800 and 180 here.
    EXPECT_STREQ(tax.szUncancelledCode, c.szUncancelledCode);
    EXPECT_EQ(tax.llUncancelledIcms, c.llUncancelledIcms);
  }
  // A full tax field has no terminator: the byte after it is not read.
  stJournalItem item = MakeItem({"01T1800", 1000}, 1);
  // memcpy fills the field to its last byte, so the rate has to be read by position and not up to
  // a terminator.
  std::memcpy(item.szTax, "01T1800X", sizeof item.szTax);
  stSintegraTax tax;
  SintegraTaxOfItem(item, 'N', tax);
  EXPECT_STREQ(tax.szCode, "1800");
  EXPECT_EQ(tax.llIcms, 180);
}

TEST(SintegraRows, ACouponWithoutSubtotalAdjustmentGoesAsRecorded) {
  // The net total is passed on as it stands: the second item stays at 1000 although 200 of it is
  // recorded as cancelled. ICMS is truncated, 2998 at 18 % being 539.64 and so 539.
  const std::vector<stJournalItem> items = MakeItems({
      {"01T1800", 2998, 1500, '3'},
      {"02T0700", 1000, 250, '2', 'P', 50, 50, 200},
      {"F1 ", 500, 1000, '3', 'S'},
  });
  auto pBuffer = std::make_unique<stApportionBuffer>();
  // Three rows must come back, not six: the build replaces the contents instead of appending to
  // them.
  std::vector<stSintegraItemRow> rows(3);  // what the vector held goes
  BuildCouponRows(MakeCoupon(0, ' ', 0, ' ', ' '), items, kDay, kCrz, 0, *pBuffer, rows);
  ExpectRows(rows, {
                       {1500, 2998, "1800", 539, 0},
                       {2000, 1000, "0700", 70, 50},  // two decimals: (250 - 50) x 10
                       {1000, 500, "CANC", 0, 0},
                   });
  // Repeated because the size check inside ExpectRows cannot stop this test before rows[1] is
  // read.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_STREQ(rows[1].szProductCode, "78910002");
  EXPECT_STREQ(rows[1].szDescription, "PRODUTO 2");
  EXPECT_STREQ(rows[1].szUnit, "UN");
  EXPECT_EQ(rows[1].llCancelledValue, 200);
  // Without an adjustment no item passes through the buffer.
  EXPECT_EQ(pBuffer->iCount, 0);

  // A cancelled coupon sends every item cancelled.
  BuildCouponRows(MakeCoupon(0, ' ', 0, ' ', ' ', 'S'), items, kDay, kCrz, 0, *pBuffer, rows);
  for (const stSintegraItemRow& row : rows) {
    EXPECT_STREQ(row.szTaxCode, "CANC");
    EXPECT_EQ(row.llIcms, 0);
  }
}

TEST(SintegraRows, AdjustmentsAreSpreadInTheirOrderOfApplication) {
  struct stCase {
    const char* szName;
    stJournalDocument document;
    std::vector<stRowOut> expected;
  };
  // Discount first: 1000 loses 70 and 30, and the surcharge is spread over the remaining 630 and
  // 270. Surcharge first: the items grow to 770 and 330, so the same 10 % takes 77 and 33 and
  // leaves 693 and 297. A blank order with both amounts present drops the surcharge, but a
  // surcharge alone needs no order. ICMS is taken on the adjusted value: 693 at 18 % is 124.74, so
  // 124.
  const stCase cases[] = {
      {"discount, then surcharge",
       MakeCoupon(1000, 'P', 100, 'V', 'D'),
       {{1000, 700, "1800", 126, 70}, {2000, 299, "0700", 20, 30}}},
      {"surcharge, then discount",
       MakeCoupon(1000, 'P', 100, 'V', 'A'),
       {{1000, 693, "1800", 124, 77}, {2000, 297, "0700", 20, 33}}},
      {"a surcharge alone",
       MakeCoupon(0, ' ', 100, 'V', ' '),
       {{1000, 770, "1800", 138, 0}, {2000, 330, "0700", 23, 0}}},
      {"no order given: the discount alone",
       MakeCoupon(1000, 'P', 100, 'V', ' '),
       {{1000, 630, "1800", 113, 70}, {2000, 270, "0700", 18, 30}}},
  };
  const std::vector<stJournalItem> items =
      MakeItems({{"01T1800", 700, 1000, '3'}, {"02T0700", 300, 200, '2'}});
  // One buffer serves all four coupons, so rows left by one must not reach the next.
  auto pBuffer = std::make_unique<stApportionBuffer>();
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    std::vector<stSintegraItemRow> rows;
    BuildCouponRows(c.document, items, kDay, kCrz, 0, *pBuffer, rows);
    ExpectRows(rows, c.expected);
  }
}

TEST(SintegraRows, BufferedRowsKeepTheirCodesAndOwnDiscounts) {
  // T1800 (800) and S0500 (300) share a 10 % discount: 80 and 30.
  const std::vector<stJournalItem> items = MakeItems({
      {"01T1800", 700, 1000, '3', 'N', 50},
      {"03S0500", 300},
      {"01T1800", 100, 1000, '3', 'S'},
  });
  auto pBuffer = std::make_unique<stApportionBuffer>();
  std::vector<stSintegraItemRow> rows;
  BuildCouponRows(MakeCoupon(1000, 'P', 0, ' ', 'D'), items, kDay, kCrz, 0, *pBuffer, rows);
  ExpectRows(rows, {
                       {1000, 630, "1800", 113, 120},  // its own 50 and its share 70
                       {1000, 270, "ISS", 0, 30},      // ISSQN: no ICMS
                       {1000, 90, "CANC", 0, 10},
                   });
  EXPECT_EQ(pBuffer->iCount, 3);
  EXPECT_EQ(pBuffer->iCoo, kCoo);
  EXPECT_EQ(pBuffer->iDay, kDay);
  EXPECT_EQ(pBuffer->iCrz, kCrz);
  // The buffer works out 5 % of 270, 13.5 cut to 13, even for an S rate; the row handed on still
  // carries 0.
  EXPECT_EQ(pBuffer->astRows[1].llIcmsOut, 13);
  // The buffer keeps the code the item would have had, while its row says "CANC".
  EXPECT_STREQ(pBuffer->astRows[2].szUncancelledCode, "1800");
}

TEST(SintegraRows, AnItemDiscountAtTheLimitGoesWithoutItsShare) {
  CJournalDisk disk;
  // The log has to be captured before the rows are built, since the message is written during the
  // build.
  disk.CaptureLog();
  const int64_t llMax = std::numeric_limits<int64_t>::max();
  const std::vector<stJournalItem> items =
      MakeItems({{"01T1800", 700, 1000, '3', 'N', llMax}, {"02T0700", 300}});
  auto pBuffer = std::make_unique<stApportionBuffer>();
  std::vector<stSintegraItemRow> rows;
  BuildCouponRows(MakeCoupon(100, 'V', 0, ' ', 'D'), items, kDay, kCrz, 0, *pBuffer, rows);
  // The share of 70 cannot be added to the largest 64-bit value, so the first row reports its own
  // discount alone. Its value still drops to 630, and the second item gets its 30 as usual.
  ExpectRows(rows, {{1000, 630, "1800", 113, llMax}, {1000, 270, "0700", 18, 30}});
  EXPECT_EQ(disk.LogLines("Jornada: desconto do item 1 do COO 77 fora do alcance de 64 bits; sem "
                          "rateio"),
            1);
}

TEST(SintegraRows, ItemsBeyondTheBufferGoAsRecorded) {
  CJournalDisk disk;
  disk.CaptureLog();
  // Every copy has item number 1, so the sequence checked below can come only from the position.
  const std::vector<stJournalItem> items(kApportionRows + 1, MakeItem({"01T1800", 100}, 1));
  auto pBuffer = std::make_unique<stApportionBuffer>();
  std::vector<stSintegraItemRow> rows;
  // 1000 V over the 1,000 buffered items of 100: one cent each.
  BuildCouponRows(MakeCoupon(1000, 'V', 0, ' ', 'D'), items, kDay, kCrz, 0, *pBuffer, rows);
  EXPECT_EQ(pBuffer->iCount, kApportionRows);
  ASSERT_EQ(rows.size(), static_cast<size_t>(kApportionRows + 1));
  // The base is the 1000 buffered items, 100000 in all, giving exactly 1 each. With the last item
  // in the base a share would be 100000 / 100100, less than a cent.
  EXPECT_EQ(rows[0].llValue, 99);
  EXPECT_EQ(rows[kApportionRows - 1].llValue, 99);
  EXPECT_EQ(rows[kApportionRows - 1].llDiscount, 1);
  EXPECT_EQ(rows[kApportionRows].iSequence, kApportionRows + 1);
  EXPECT_EQ(rows[kApportionRows].llValue, 100);
  EXPECT_EQ(rows[kApportionRows].llDiscount, 0);
  EXPECT_EQ(rows[kApportionRows].llIcms, 18);
  // The text holds 1001 and 1000 literally and must follow kApportionRows if that changes. \xE3 is
  // the one-byte Latin-1 letter; its two-byte UTF-8 form would not match.
  EXPECT_EQ(disk.LogLines("Jornada: cupom do COO 77 com 1001 itens; os que passam de 1000 v\xE3o "
                          "ao Sintegra sem rateio"),
            1);
}

}  // namespace
}  // namespace norvane::test
