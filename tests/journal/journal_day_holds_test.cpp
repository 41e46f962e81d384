// The journal's day held on its own before a Z makes a file of it, document by document: a
// closed coupon's subtotal is its items' (wholly cancelled ones out), its net total its subtotal
// less its discount plus its surcharge, and what was paid covers it; a voucher's subtotal is its
// items'; no document is left neither closed nor cancelled. Then the coupons' net totals against
// the printer's gross sale less its cancellations and discounts. Each broken day names its first
// document and figure, and the Z's hold marks the day with its cause.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_day_script.h"
#include "journal/journal_test_support.h"
#include "support/journal_day_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using J = CFiscalJournal;

// One item of a unit price in cents, quantity in thousandths, rounded as the printer does.
JournalCall Item(int32_t iNumber, int32_t iQuantity, int64_t llPrice) {
  return [=](J& j) {
    j.iAddItem(iNumber, "7891000100103", "ITEM", iQuantity, "UN", llPrice, "01T1800", 'A', '3',
               '2');
  };
}

// The day both sides start from: coupon 121 (CCF 81) of 12,99 and 2,00, the second cancelled,
// 10 % off the subtotal (1,29, the remainder dropped), net 11,70, paid 20,00 in cash.
void AddGoodCoupon(CJournalDayBuilder& day) {
  day.Add("day date", [](J& j) { j.iSetDayDate("20240315"); })
      .Add("LX",
           [](J& j) {
             const int32_t aiNumbers[5] = {120, 0, 0, 0, 0};
             j.iWriteTotaliser(aiNumbers, "LX", "20240315", "080000");
           })
      .Add("coupon 121", [](J& j) { j.iOpenDocument(121, 81, 0, "20240315"); })
      .Add("item 1", Item(1, 1000, 1299))
      .Add("item 2", Item(2, 1000, 200))
      .Add("item 2 cancelled", [](J& j) { j.iCancelItem(2, 0, 0); })
      .Add("subtotal", [](J& j) { j.iSetDocSubtotal(1299); })
      .Add("10 % off", [](J& j) { j.iSubtotalDiscount(1000, 'P'); })
      .Add("paid", [](J& j) { j.iAddPayment("DINHEIRO", 2000); })
      .Add("closed", [](J& j) { j.iSetDocFinalValue(1170); });
}

// The printer's figures of that day.
stPrinterDayFigures GoodCouponFigures() {
  stPrinterDayFigures printer;
  printer.iLastCoo = 121;
  printer.iCcf = 81;
  printer.llGross = 1499;
  printer.llCancellations = 200;
  printer.llDiscounts = 129;
  printer.payments = {{"DINHEIRO       ", 2000}};
  return printer;
}

// A fiscal coupon of items, its subtotal, net total and payment; a value of -1 is not recorded.
struct stCoupon {
  int32_t iCoo;
  std::vector<int64_t> items;  // prices of one unit each
  int64_t llSubtotal;
  int64_t llDiscount;  // by value
  int64_t llNet;
  int64_t llPaid;
};
void AddCoupon(CJournalDayBuilder& day, const stCoupon& c) {
  day.Add("coupon", [c](J& j) { j.iOpenDocument(c.iCoo, c.iCoo - 40, 0, "20240315"); });
  int32_t iNumber = 0;
  for (int64_t llPrice : c.items) day.Add("item", Item(++iNumber, 1000, llPrice));
  if (c.llSubtotal >= 0) day.Add("subtotal", [c](J& j) { j.iSetDocSubtotal(c.llSubtotal); });
  if (c.llDiscount > 0) day.Add("discount", [c](J& j) { j.iSubtotalDiscount(c.llDiscount, 'V'); });
  if (c.llPaid >= 0) day.Add("paid", [c](J& j) { j.iAddPayment("DINHEIRO", c.llPaid); });
  if (c.llNet >= 0) day.Add("closed", [c](J& j) { j.iSetDocFinalValue(c.llNet); });
}

// A fiscal coupon of one item with percentages on its subtotal, in the order given ('D' a
// discount, 'A' a surcharge, 'x' the surcharge cancelled), paid and closed with its net total.
struct stAdjusted {
  int32_t iCoo;
  int64_t llPrice;
  std::vector<std::pair<char, int64_t>> steps;
  int64_t llNet;
};
void AddAdjustedCoupon(CJournalDayBuilder& day, const stAdjusted& c) {
  day.Add("coupon", [c](J& j) { j.iOpenDocument(c.iCoo, c.iCoo - 40, 0, "20240315"); })
      .Add("item", Item(1, 1000, c.llPrice))
      .Add("subtotal", [c](J& j) { j.iSetDocSubtotal(c.llPrice); });
  for (const auto& [cStep, llPercent] : c.steps) {
    day.Add("adjustment", [cStep, llPercent](J& j) {
      if (cStep == 'D') j.iSubtotalDiscount(llPercent, 'P');
      if (cStep == 'A') j.iSubtotalSurcharge(llPercent, 'P');
      if (cStep == 'x') j.iSubtotalSurcharge(-1, 'x');
    });
  }
  day.Add("paid", [c](J& j) { j.iAddPayment("DINHEIRO", c.llNet); })
      .Add("closed", [c](J& j) { j.iSetDocFinalValue(c.llNet); });
}

struct stBrokenDay {
  const char* szName;
  std::function<void(CJournalDayBuilder&)> add;  // after the good coupon
  std::function<void(stPrinterDayFigures&)> printer;  // the printer's figures, changed
  const char* szFault;  // as the Z names it
  int32_t iMark;
};
inline void PrintTo(const stBrokenDay& c, std::ostream* pOut) { *pOut << c.szName; }

const stBrokenDay kBrokenDays[] = {
    {"SubtotalOff",
     [](CJournalDayBuilder& day) {
       // The subtotal read after a 2,00 discount, as if before it.
       AddCoupon(day, {122, {2702, 200}, 2702, 200, 2702, 3000});
     },
     nullptr,
     "Jornada n\xE3o se sustenta: Cupom fiscal COO 000122 (CCF 000082): subtotal 27,02, soma dos "
     "itens 29,02",
     kMarkDayItself},
    {"NetOff",
     [](CJournalDayBuilder& day) {
       // The net total taken from a reply field that is not one.
       AddCoupon(day, {122, {2902}, 2902, 200, 123, 3000});
     },
     nullptr,
     "Jornada n\xE3o se sustenta: Cupom fiscal COO 000122 (CCF 000082): total l\xEDquido 1,23, "
     "subtotal - desconto + acr\xE9scimo 27,02",
     kMarkDayItself},
    {"NetOffByAPercentagesRemainder",
     [](CJournalDayBuilder& day) {
       // 10 % of 19,76 is 1,976: the journal drops the remainder, 21,73.
       AddAdjustedCoupon(day, {122, 1976, {{'A', 1000}}, 2174});
     },
     nullptr,
     "Jornada n\xE3o se sustenta: Cupom fiscal COO 000122 (CCF 000082): total l\xEDquido 21,74, "
     "subtotal - desconto + acr\xE9scimo 21,73",
     kMarkDayItself},
    {"Underpaid",
     [](CJournalDayBuilder& day) {
       AddCoupon(day, {122, {1299}, 1299, 0, 1299, 1000});
       day.Add("more paid, then cancelled", [](J& j) {
         j.iAddPayment("CHEQUE", 500);
         j.iCancelPayment("CHEQUE", 500);
       });
     },
     nullptr,
     "Jornada n\xE3o se sustenta: Cupom fiscal COO 000122 (CCF 000082): pago 10,00, menos que o "
     "total l\xEDquido 12,99",
     kMarkDayItself},
    {"VoucherTotalOff",
     [](CJournalDayBuilder& day) {
       day.Add("voucher", [](J& j) { j.iOpenDocument(122, 0, 11, "20240315"); })
           .Add("value", [](J& j) { j.iAddItem(0, "", "SUPRIMENTO", 0, "", 5000, "", 'T', '0', '0'); })
           .Add("closed", [](J& j) {
             j.iSetDocFinalValue(4000);
             j.iSetDocSubtotal(4000);
           });
     },
     nullptr,
     "Jornada n\xE3o se sustenta: Comprovante n\xE3o fiscal COO 000122: subtotal 40,00, soma dos "
     "itens 50,00",
     kMarkDayItself},
    {"DocumentLeftOpenAmongTheDays",
     [](CJournalDayBuilder& day) {
       // Neither its close nor its cancel reached the journal; the next document followed it.
       AddCoupon(day, {122, {1299}, 1299, 0, -1, 1299});
       AddCoupon(day, {123, {500}, 400, 0, 400, 400});
     },
     nullptr,
     "Jornada n\xE3o se sustenta: Cupom fiscal COO 000122 (CCF 000082): nem fechado nem "
     "cancelado",
     kMarkDayItself},
    {"DocumentOpenAtTheZ",
     [](CJournalDayBuilder& day) { AddCoupon(day, {122, {1299}, -1, 0, -1, -1}); }, nullptr,
     "Jornada n\xE3o se sustenta: Cupom fiscal COO 000122 (CCF 000082): nem fechado nem "
     "cancelado",
     kMarkDayItself},
    {"EveryItemCancelledAndClosedWithNothing",
     [](CJournalDayBuilder& day) {
       // The printer closes no ticket with no item: a net of 0,00 is no close here.
       AddCoupon(day, {122, {1299}, -1, 0, -1, -1});
       day.Add("item cancelled", [](J& j) { j.iCancelItem(1, 0, 0); });
     },
     nullptr,
     "Jornada n\xE3o se sustenta: Cupom fiscal COO 000122 (CCF 000082): nem fechado nem "
     "cancelado",
     kMarkDayItself},
    {"SurchargeAfterADiscountOnTheSubtotal",
     [](CJournalDayBuilder& day) {
       // 7,77 % taken of 19,99 (1,55) where the discount of 3,33 % (0,66) came first: 20,88.
       AddAdjustedCoupon(day, {122, 1999, {{'D', 333}, {'A', 777}}, 2088});
     },
     nullptr,
     "Jornada n\xE3o se sustenta: Cupom fiscal COO 000122 (CCF 000082): total l\xEDquido 20,88, "
     "subtotal - desconto + acr\xE9scimo 20,83",
     kMarkDayItself},
    {"SumAgainstThePrinter",
     nullptr,
     // The printer took 1,30 off where the journal took 1,29.
     [](stPrinterDayFigures& printer) { printer.llDiscounts = 130; },
     "Jornada n\xE3o confere com a impressora: Total l\xEDquido dos cupons: jornada 11,70, "
     "impressora 11,69 (venda bruta 14,99 - cancelamentos 2,00 - descontos 1,30)",
     kMarkPrinterFigures},
};

class JournalDayHoldsTest : public ::testing::TestWithParam<stBrokenDay> {};

TEST_P(JournalDayHoldsTest, TheFirstDocumentAndFigureAreNamedAndTheDayIsMarked) {
  const stBrokenDay& c = GetParam();
  CJournalDisk disk;
  CJournalDayBuilder day(disk.fs, disk.InTemp("temp_ctp.dat"), CJournalDisk::Point);
  AddGoodCoupon(day);
  if (c.add) c.add(day);
  day.Record();
  stPrinterDayFigures printer = GoodCouponFigures();
  if (c.printer) c.printer(printer);

  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  const std::string sFault = c.iMark == kMarkDayItself ? journal.HoldDayTogether() : "";
  EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, kMarkNone) << "the check alone marks nothing";
  EXPECT_EQ(journal.HoldDayAgainst(printer), c.szFault);
  if (c.iMark == kMarkDayItself) {
    EXPECT_EQ("Jornada n\xE3o se sustenta: " + sFault, c.szFault);
  }
  EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, c.iMark);
}

INSTANTIATE_TEST_SUITE_P(BrokenDays, JournalDayHoldsTest, ::testing::ValuesIn(kBrokenDays),
                         [](const ::testing::TestParamInfo<stBrokenDay>& info) {
                           return std::string(info.param.szName);
                         });

TEST(JournalDayHolds, AGoodDayHoldsOnItsOwnAndAgainstThePrinter) {
  CJournalDisk disk;
  CJournalDayBuilder day(disk.fs, disk.InTemp("temp_ctp.dat"), CJournalDisk::Point);
  AddGoodCoupon(day);
  day.Record();
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  EXPECT_EQ(journal.HoldDayTogether(), "");
  EXPECT_EQ(journal.HoldDayAgainst(GoodCouponFigures()), "");
  EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, kMarkNone);
}

// The whole recorded day: weighed items, an item discount by percent, a partial cancellation, a
// subtotal discount by percent and a surcharge cancelled, payments with one cancelled, a coupon
// cancelled and a voucher of two values.
TEST(JournalDayHolds, TheFullDayScriptHoldsOnItsOwn) {
  CJournalDisk disk;
  CJournalDayBuilder day(disk.fs, disk.InTemp("temp_ctp.dat"), CJournalDisk::Point);
  AddFiscalDay(day);
  day.Record();
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  EXPECT_EQ(journal.HoldDayTogether(), "");
}

// Coupons the printer closed as it values them: a surcharge after a discount on the subtotal less
// it, kept (19,99 - 0,66 + 1,50) or cancelled (1,50 among the cancellations, which the printer's
// gross holds); a discount after a surcharge on the subtotal plus it (19,99 + 1,55 - 0,71); an
// item of 0,001 x 0,01 closed with 0,00. The day holds on its own and against the printer.
TEST(JournalDayHolds, AdjustmentsOnTheSubtotalAsItStandsAndATicketOfNothingSoldHold) {
  CJournalDisk disk;
  CJournalDayBuilder day(disk.fs, disk.InTemp("temp_ctp.dat"), CJournalDisk::Point);
  AddGoodCoupon(day);
  AddAdjustedCoupon(day, {122, 1999, {{'D', 333}, {'A', 777}}, 2083});
  AddAdjustedCoupon(day, {123, 1999, {{'D', 333}, {'A', 777}, {'x', 0}}, 1933});
  AddAdjustedCoupon(day, {124, 1999, {{'A', 777}, {'D', 333}}, 2083});
  day.Add("coupon of nothing", [](J& j) { j.iOpenDocument(125, 85, 0, "20240315"); })
      .Add("item", Item(1, 1, 1))
      .Add("closed", [](J& j) { j.iSetDocFinalValue(0); });
  day.Record();
  stPrinterDayFigures printer = GoodCouponFigures();
  printer.iLastCoo = 125;
  printer.iCcf = 85;
  printer.llGross += 3 * 1999 + 150 + 150 + 155;
  printer.llCancellations += 150;
  printer.llDiscounts += 66 + 66 + 71;
  printer.llSurcharges += 150 + 150 + 155;
  printer.payments[0].llAmount += 2083 + 1933 + 2083;

  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  EXPECT_EQ(journal.HoldDayTogether(), "");
  EXPECT_EQ(journal.HoldDayAgainst(printer), "");
  EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, kMarkNone);
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
