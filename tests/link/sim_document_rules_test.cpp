// The simulator's documents as a printer keeps them: what it refuses with the return code a
// printer gives (a payment or close with nothing of the kind open or nothing in it, the cancel of
// what was never given or is gone, a value, line, reading or adjustment out of its place), the
// last item number of the open document, a credit voucher's new instalment printed whole, a subtotal
// adjustment that keeps the value it was given when another is cancelled, and a voucher cancelled
// open whose adjusted net goes to the cancellations as a ticket's does.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/sim_fiscal_day.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

struct stRequest {
  uint16_t wCommand;
  uint16_t wExtension;
  std::vector<std::string> params;
};

const stRequest kOpenTicket = {0x0A01, 0x0000, {"", ""}};
const stRequest kSale = {0x0A02, 0x0000, {"1", "PAO", "1000", "UN", "1372", "TA"}};
const stRequest kPayTicket = {0x0A05, 0x0000, {"01", "1372", "", ""}};
const stRequest kCloseTicket = {0x0A06, 0x0001, {}};
const stRequest kOpenVoucher = {0x0E01, 0x0000, {"02"}};
const stRequest kOpenReport = {0x0E01, 0x0004, {"01"}};
const stRequest kVoucherValue = {0x0E15, 0x0000, {"02", "5000"}};
const stRequest kPayVoucher = {0x0E1A, 0x0000, {"01", "5000", "", ""}};
const stRequest kCloseNonFiscal = {0x0E06, 0x0001, {}};
const stRequest kCancelVoucher = {0x0E18, 0x0008, {"01"}};
const stRequest kOpenCreditVoucher = {0x0E30, 0x0000, {"01", "1372", "", "0"}};
const stRequest kInstalment = {0x0E30, 0x0008, {"", "", "", ""}};
// Subtotal adjustments in hundredths of a percent, and their cancels.
const stRequest kSurcharge10 = {0x0A04, 0x0003, {"1000"}};
const stRequest kDiscount5 = {0x0A04, 0x0002, {"500"}};
const stRequest kCancelSurcharge = {0x0A18, 0x0003, {"01"}};
const stRequest kCancelDiscount = {0x0A18, 0x0002, {"01"}};

uint16_t CarryOut(CSimFiscalDay& day, const stRequest& r) {
  return day.CarryOut(r.wCommand, r.wExtension, r.params);
}

void CarryOutAll(CSimFiscalDay& day, const std::vector<stRequest>& requests) {
  for (const stRequest& r : requests) {
    ASSERT_EQ(CarryOut(day, r), 0) << std::hex << r.wCommand << "/" << r.wExtension;
  }
}

// Each refusal comes with the printer's return code, and the day's figures and the open
// document stay as they were.
TEST(SimDocumentRules, WhatAPrinterRefusesIsRefusedWithItsCodeAndMovesNothing) {
  struct stCase {
    const char* szName;
    std::vector<stRequest> before;
    stRequest refused;
    uint16_t wReturnCode;
  };
  const stCase kCases[] = {
      {"a ticket payment, nothing open", {}, kPayTicket, 0x0101},
      {"a ticket payment in a voucher", {kOpenVoucher, kVoucherValue}, kPayTicket, 0x0102},
      {"a ticket payment before any item", {kOpenTicket}, kPayTicket, 0x0A0F},
      {"a ticket payment, its only item cancelled",
       {kOpenTicket, kSale, {0x0A18, 0x0004, {"1"}}}, kPayTicket, 0x0A0F},
      {"a ticket close, nothing open", {}, kCloseTicket, 0x0101},
      {"a ticket closed twice", {kOpenTicket, kSale, kPayTicket, kCloseTicket}, kCloseTicket,
       0x0101},
      {"a ticket close in a voucher", {kOpenVoucher, kVoucherValue}, kCloseTicket, 0x0102},
      {"a voucher payment, nothing open", {}, kPayVoucher, 0x0101},
      {"a voucher payment in a ticket", {kOpenTicket, kSale}, kPayVoucher, 0x0E1A},
      {"a voucher payment in a managerial report", {kOpenReport}, kPayVoucher, 0x0102},
      {"a voucher payment before any value", {kOpenVoucher}, kPayVoucher, 0x0A0F},
      {"a voucher payment, its only value cancelled",
       {kOpenVoucher, kVoucherValue, {0x0E18, 0x0004, {"1"}}}, kPayVoucher, 0x0A0F},
      {"a voucher of no value closed", {kOpenVoucher}, kCloseNonFiscal, 0x0A0F},
      {"a subtotal surcharge never given cancelled", {kOpenTicket, kSale}, kCancelSurcharge,
       0x0A1C},
      {"a subtotal discount never given cancelled", {kOpenTicket, kSale}, kCancelDiscount, 0x0A1C},
      {"a subtotal surcharge cancelled twice",
       {kOpenTicket, kSale, kSurcharge10, kCancelSurcharge}, kCancelSurcharge, 0x0A1C},
      {"a subtotal surcharge cancelled, nothing open", {}, kCancelSurcharge, 0x0101},
      {"an item discount never given cancelled", {kOpenTicket, kSale}, {0x0A18, 0x0000, {"1"}},
       0x0A1C},
      {"the current item's surcharge never given cancelled", {kOpenTicket, kSale},
       {0x0A18, 0x0001, {""}}, 0x0A1C},
      {"an item cancelled twice", {kOpenTicket, kSale, kSale, {0x0A18, 0x0004, {"1"}}},
       {0x0A18, 0x0004, {"1"}}, 0x0A1D},
      {"an item never sold cancelled", {kOpenTicket, kSale}, {0x0A18, 0x0004, {"5"}}, 0x0A1D},
      {"a voucher's subtotal discount never given cancelled", {kOpenVoucher, kVoucherValue},
       {0x0E18, 0x0002, {"01"}}, 0x0E05},
      {"a voucher's subtotal surcharge never given cancelled", {kOpenVoucher, kVoucherValue},
       {0x0E18, 0x0003, {"01"}}, 0x0E06},
      {"a voucher's value cancelled twice",
       {kOpenVoucher, kVoucherValue, kVoucherValue, {0x0E18, 0x0004, {"1"}}},
       {0x0E18, 0x0004, {"1"}}, 0x0E13},
      {"a voucher's cancel of a value in a ticket", {kOpenTicket, kSale}, {0x0E18, 0x0004, {"1"}},
       0x0E1A},
      {"an instalment over an open credit voucher", {kOpenCreditVoucher}, kInstalment, 0x0101},
      {"a non-fiscal value with nothing open", {}, kVoucherValue, 0x0101},
      {"a non-fiscal value inside a ticket", {kOpenTicket, kSale}, kVoucherValue, 0x0E1A},
      {"a non-fiscal value inside a report", {kOpenReport}, kVoucherValue, 0x0102},
      {"a report line with nothing open", {}, {0x0E02, 0x0000, {"LINHA"}}, 0x0101},
      {"a report line inside a voucher", {kOpenVoucher, kVoucherValue}, {0x0E02, 0x0000, {"LINHA"}},
       0x0102},
      {"an X reading with a ticket open", {kOpenTicket, kSale}, {0x0802, 0x0000, {}}, 0x0101},
      {"an X reading in blocks with a ticket open", {kOpenTicket}, {0x0802, 0x0001, {}}, 0x0101},
      {"a subtotal discount with no ticket open", {}, kDiscount5, 0x0101},
      {"a subtotal surcharge in a voucher", {kOpenVoucher, kVoucherValue}, kSurcharge10, 0x0102},
      {"a voucher's subtotal discount with nothing open", {}, {0x0E16, 0x0006, {"200"}}, 0x0101},
      {"an item discount after a payment", {kOpenTicket, kSale, kPayTicket},
       {0x0A04, 0x0004, {"100"}}, 0x0A02},
      {"a numbered item's surcharge after a payment", {kOpenTicket, kSale, kPayTicket},
       {0x0A07, 0x0011, {"1", "100"}}, 0x0A02},
      {"a voucher item's discount after a payment", {kOpenVoucher, kVoucherValue, kPayVoucher},
       {0x0E17, 0x0010, {"1", "100"}}, 0x0A02},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CSimFiscalDay day;
    ASSERT_NO_FATAL_FAILURE(CarryOutAll(day, c.before));
    const stSimDayTotals before = day.Totals();
    const int64_t llSubtotal = day.Subtotal();
    const bool bTicket = day.bTicketOpen();
    EXPECT_EQ(CarryOut(day, c.refused), c.wReturnCode);
    EXPECT_TRUE(day.Totals() == before) << "the day's figures moved";
    EXPECT_EQ(day.Subtotal(), llSubtotal);
    EXPECT_EQ(day.bTicketOpen(), bTicket);
  }
}

// The last item number (0903) is the open document's, as the sales numbered it; 0 with none open.
TEST(SimDocumentRules, TheLastItemNumberIsTheOpenDocuments) {
  CSimFiscalDay day;
  auto LastItem = [&] {
    stSimRequest request;
    request.wCommand = 0x0903;
    request.fields = {"\x09\x03", std::string("\0\0", 2)};
    const std::optional<stSimReply> reply = day.Step(request, false);
    EXPECT_TRUE(reply.has_value());
    return reply && !reply->data.empty() ? reply->data[0] : std::string("none");
  };
  EXPECT_EQ(LastItem(), "0");
  CarryOutAll(day, {kOpenTicket, kSale, kSale, {0x0A18, 0x0004, {"2"}}});
  EXPECT_EQ(LastItem(), "2") << "a cancelled item keeps its number";
  CarryOutAll(day, {kSale});
  EXPECT_EQ(LastItem(), "3");
  CarryOutAll(day, {{0x0A05, 0x0000, {"01", "2744", "", ""}}, kCloseTicket});
  EXPECT_EQ(LastItem(), "0");
}

// What a printer still takes beside those refusals: a voucher with a value paid and closed, a
// report and a credit voucher closed with nothing in them, a ticket of one item paid and closed.
TEST(SimDocumentRules, DocumentsWithTheirContentsArePaidAndClosed) {
  CSimFiscalDay day;
  ASSERT_NO_FATAL_FAILURE(CarryOutAll(
      day, {kOpenTicket, kSale, kPayTicket, kCloseTicket, kOpenVoucher, kVoucherValue, kPayVoucher,
            kCloseNonFiscal, kOpenReport, kCloseNonFiscal, kOpenCreditVoucher, kCloseNonFiscal}));
  EXPECT_EQ(day.Totals().llNonFiscalNet, 5000);
  EXPECT_EQ(day.Totals().payments[0].llTotal, 1372 + 5000);
}

// A new instalment is a document of its own, printed whole: it takes a COO and a GNF, and leaves
// nothing open (there is nothing to close after it, and another instalment or a ticket follows
// at once), the paper-control form too.
TEST(SimDocumentRules, ACreditVouchersInstalmentIsPrintedWhole) {
  for (const uint16_t wExtension : {0x0008, 0x0018}) {
    SCOPED_TRACE(wExtension);
    CSimFiscalDay day;
    ASSERT_NO_FATAL_FAILURE(CarryOutAll(day, {kOpenCreditVoucher, kCloseNonFiscal}));
    const stSimDayTotals before = day.Totals();
    ASSERT_EQ(day.CarryOut(0x0E30, wExtension, {"", "", "", ""}), 0);
    const int64_t* aCounters = day.Totals().aCounters;
    EXPECT_EQ(aCounters[static_cast<int>(eSimCounter::kCoo)],
              before.aCounters[static_cast<int>(eSimCounter::kCoo)] + 1);
    EXPECT_EQ(aCounters[static_cast<int>(eSimCounter::kGnf)],
              before.aCounters[static_cast<int>(eSimCounter::kGnf)] + 1);
    EXPECT_EQ(aCounters[static_cast<int>(eSimCounter::kCdc)],
              before.aCounters[static_cast<int>(eSimCounter::kCdc)])
        << "no new credit voucher";
    EXPECT_EQ(CarryOut(day, kCloseNonFiscal), 0x0101) << "nothing left open to close";
    EXPECT_EQ(day.CarryOut(0x0E30, wExtension, {"", "", "", ""}), 0);
    EXPECT_EQ(CarryOut(day, kOpenTicket), 0);
  }
}

// Two percentages on a ticket's subtotal (13,72): the second is of the subtotal as the first left
// it, and cancelling the first leaves the second at the value it was given.
TEST(SimDocumentRules, ASubtotalAdjustmentKeepsItsValueWhenTheOtherIsCancelled) {
  struct stCase {
    const char* szName;
    std::vector<stRequest> steps;
    int64_t llNet;
    int64_t llDiscounts;
    int64_t llSurcharges;
    int64_t llCancelled;
  };
  const stCase kCases[] = {
      // 10 % on: 1,37; 5 % off 15,09: 0,75; the surcharge cancelled: 13,72 - 0,75.
      {"surcharge, discount, surcharge cancelled", {kSurcharge10, kDiscount5, kCancelSurcharge},
       1297, 75, 137, 137},
      // 5 % off: 0,68; 10 % on 13,04: 1,30; the discount cancelled: 13,72 + 1,30.
      {"discount, surcharge, discount cancelled", {kDiscount5, kSurcharge10, kCancelDiscount},
       1502, 0, 130, 0},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CSimFiscalDay day;
    ASSERT_NO_FATAL_FAILURE(CarryOutAll(day, {kOpenTicket, kSale}));
    ASSERT_NO_FATAL_FAILURE(CarryOutAll(day, c.steps));
    EXPECT_EQ(day.Subtotal(), c.llNet);
    EXPECT_EQ(day.Totals().aDiscounts[kSimIcms], c.llDiscounts);
    EXPECT_EQ(day.Totals().aSurcharges[kSimIcms], c.llSurcharges);
    EXPECT_EQ(day.Totals().aCancelled[kSimIcms], c.llCancelled);
    ASSERT_NO_FATAL_FAILURE(CarryOutAll(
        day, {{0x0A05, 0x0000, {"01", std::to_string(c.llNet), "", ""}}, kCloseTicket}));
    EXPECT_EQ(day.Totals().rates[0].llTotal, c.llNet) << "TA holds the ticket's net";
  }
}

// A voucher of 50,00 with 2,00 on or off its subtotal, cancelled open: its adjusted net goes to
// the non-fiscal cancellations, as a ticket's net does to the fiscal ones, and its totaliser and
// the day's non-fiscal net are left as before it; the adjustment stays among the day's.
TEST(SimDocumentRules, AVoucherCancelledOpenTakesBackItsAdjustedNet) {
  struct stCase {
    const char* szName;
    stRequest adjustment;
    int64_t llCancelled;
    int64_t llDiscounts;
    int64_t llSurcharges;
  };
  const stCase kCases[] = {
      {"surcharge", {0x0E16, 0x0007, {"200"}}, 5200, 0, 200},
      {"discount", {0x0E16, 0x0006, {"200"}}, 4800, 200, 0},
      {"10 % surcharge", {0x0E16, 0x0003, {"1000"}}, 5500, 0, 500},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CSimFiscalDay day;
    ASSERT_NO_FATAL_FAILURE(CarryOutAll(day, {kOpenVoucher, kVoucherValue, c.adjustment}));
    const int64_t llNet = day.Subtotal();
    EXPECT_EQ(day.Totals().llNonFiscalNet, llNet);
    EXPECT_EQ(day.Totals().nonFiscal[1].llTotal, llNet) << "the totaliser holds the adjusted net";
    ASSERT_EQ(CarryOut(day, kCancelVoucher), 0);
    const stSimDayTotals& t = day.Totals();
    EXPECT_EQ(t.aCancelled[kSimNonFiscal], c.llCancelled);
    EXPECT_EQ(t.aCancelled[kSimNonFiscal], llNet);
    EXPECT_EQ(t.aDiscounts[kSimNonFiscal], c.llDiscounts);
    EXPECT_EQ(t.aSurcharges[kSimNonFiscal], c.llSurcharges);
    EXPECT_EQ(t.llNonFiscalNet, 0);
    EXPECT_EQ(t.nonFiscal[1].llTotal, 0);
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
