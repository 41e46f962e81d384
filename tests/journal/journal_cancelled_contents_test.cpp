// Two things the printer keeps and the journal must keep alike. An adjustment on a subtotal keeps
// the value it was given when it was made: cancelling the other one leaves it as it was (a
// percentage given second, of a subtotal the cancelled one had moved, becomes that value), and
// a new one is given after the one left. A cancelled document is held by what it holds: its
// values less its discount plus its surcharge are what the day's cancellations get of it, and,
// when the printer gave its subtotal and net before the cancellation, they must be its values'.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_test_support.h"
#include "support/journal_day_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using J = CFiscalJournal;
constexpr char kDay[] = "20240315";

JournalCall Sale(int32_t iNumber, int64_t llPrice) {
  return [=](J& j) {
    j.iAddItem(iNumber, "7891000100103", "ITEM", 1000, "UN", llPrice, "01T1800", 'A', '3', '2');
  };
}
JournalCall Value(int64_t llValue) {
  return [=](J& j) { j.iAddItem(0, "", "SUPRIMENTO", 0, "", llValue, "", 'T', '0', '0'); };
}

// A step on a subtotal: 'D' a discount and 'A' a surcharge in hundredths of a percent, 'd' and
// 'a' their cancels.
void Adjust(J& j, char cStep, int64_t llPercent) {
  switch (cStep) {
    case 'D': j.iSubtotalDiscount(llPercent, 'P'); break;
    case 'A': j.iSubtotalSurcharge(llPercent, 'P'); break;
    case 'd': j.iSubtotalDiscount(-1, 'x'); break;
    case 'a': j.iSubtotalSurcharge(-1, 'x'); break;
    default: break;
  }
}

struct stStep {
  char cStep;
  int64_t llPercent;
};
const std::vector<stStep> kSurchargeDiscountSurchargeCancelled = {{'A', 1000}, {'D', 500}, {'a', 0}};
const std::vector<stStep> kDiscountSurchargeDiscountCancelled = {{'D', 500}, {'A', 1000}, {'d', 0}};

// A coupon of 13,72 adjusted as the steps say: the net the journal holds, the adjustments it
// keeps and their order, as the printer valued them.
TEST(JournalCancelledContents, ASubtotalAdjustmentKeepsTheValueItWasGiven) {
  struct stCase {
    const char* szName;
    std::vector<stStep> steps;
    int64_t llNet;
    int64_t llDiscount;
    char cDiscountKind;
    int64_t llSurcharge;
    char cSurchargeKind;
    int64_t llCancelledSurcharges;
    char cOrder;
  };
  const stCase kCases[] = {
      // 10 % on: 1,37; 5 % off 15,09: 0,75, kept when the surcharge goes.
      {"surcharge, discount, surcharge cancelled", kSurchargeDiscountSurchargeCancelled, 1297, 75,
       'V', 0, ' ', 137, 'D'},
      // 5 % off: 0,68; 10 % on 13,04: 1,30, kept when the discount goes.
      {"discount, surcharge, discount cancelled", kDiscountSurchargeDiscountCancelled, 1502, 0,
       ' ', 130, 'V', 0, 'A'},
      // The first one given was of the subtotal: it stays a percentage.
      {"discount, surcharge, surcharge cancelled", {{'D', 500}, {'A', 1000}, {'a', 0}}, 1304, 500,
       'P', 0, ' ', 130, 'D'},
      {"surcharge, discount, discount cancelled", {{'A', 1000}, {'D', 500}, {'d', 0}}, 1509, 0, ' ',
       1000, 'P', 0, 'A'},
      // A new surcharge after the discount left: of 13,72 - 0,75, 1,29.
      {"surcharge, discount, surcharge cancelled and given again",
       {{'A', 1000}, {'D', 500}, {'a', 0}, {'A', 1000}}, 1297 + 129, 75, 'V', 1000, 'P', 137, 'D'},
      // Nothing left: no order.
      {"surcharge cancelled", {{'A', 1000}, {'a', 0}}, 1372, 0, ' ', 0, ' ', 137, ' '},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CJournalDisk disk;
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    journal.iOpenDocument(124, 24, 0, kDay);
    Sale(1, 1372)(journal);
    journal.iSetDocSubtotal(1372);
    for (const stStep& step : c.steps) Adjust(journal, step.cStep, step.llPercent);
    int64_t llNet = -1;
    ASSERT_EQ(journal.iReadDocumentNet(&llNet), 0);
    EXPECT_EQ(llNet, c.llNet);
    const stJournalDocument d = DocumentOf(disk.Journal());
    EXPECT_EQ(d.llDiscount, c.llDiscount);
    EXPECT_EQ(d.cDiscountKind, c.cDiscountKind);
    EXPECT_EQ(d.llSurcharge, c.llSurcharge);
    EXPECT_EQ(d.cSurchargeKind, c.cSurchargeKind);
    EXPECT_EQ(d.llCancelledSurcharges, c.llCancelledSurcharges);
    EXPECT_EQ(d.cOrder, c.cOrder);
  }
}

// A coupon of 13,72 with the steps, paid and closed with the printer's net.
void AddAdjustedCoupon(CJournalDayBuilder& day, int32_t iCoo, int32_t iCcf,
                       const std::vector<stStep>& steps, int64_t llNet) {
  day.Add("coupon", [=](J& j) { j.iOpenDocument(iCoo, iCcf, 0, kDay); })
      .Add("item", Sale(1, 1372))
      .Add("subtotal", [](J& j) { j.iSetDocSubtotal(1372); });
  for (const stStep& step : steps) {
    day.Add("adjustment", [step](J& j) { Adjust(j, step.cStep, step.llPercent); });
  }
  day.Add("paid", [=](J& j) { j.iAddPayment("DINHEIRO", llNet); })
      .Add("closed", [=](J& j) { j.iSetDocFinalValue(llNet); });
}

// A voucher of the values, an adjustment of 2,00 on its subtotal ('D', 'A' or none), cancelled
// open with the subtotal the printer gave before the cancellation (-1: not read).
void AddCancelledVoucher(CJournalDayBuilder& day, int32_t iCoo, const std::vector<int64_t>& values,
                         char cAdjustment, int64_t llPrinterSubtotal) {
  day.Add("voucher", [=](J& j) { j.iOpenDocument(iCoo, 0, iCoo - 100, kDay); });
  int64_t llItems = 0;
  for (int64_t ll : values) {
    day.Add("value", Value(ll));
    llItems += ll;
  }
  if (cAdjustment != ' ') {
    day.Add("subtotal", [=](J& j) { j.iSetDocSubtotal(llItems); }).Add("adjustment", [=](J& j) {
      if (cAdjustment == 'D') j.iSubtotalDiscount(200, 'V');
      if (cAdjustment == 'A') j.iSubtotalSurcharge(200, 'V');
    });
  }
  day.Add("cancelled", [=](J& j) {
    j.iMarkCancelled();
    if (llPrinterSubtotal >= 0) {
      j.iSetDocSubtotal(llPrinterSubtotal);
      j.iSetDocFinalValue(llPrinterSubtotal);
    }
    const int32_t aiNumbers[5] = {iCoo, iCoo - 100, 0, 0, 0};
    j.iWriteTotaliser(aiNumbers, "CN", kDay, "100000");
  });
}

void AddDayDate(CJournalDayBuilder& day) {
  day.Add("day date", [](J& j) { j.iSetDayDate(kDay); });
}

// The good day the printer made: the two coupons whose first adjustment was cancelled (nets
// 12,97 and 15,02) and two vouchers of 50,00 cancelled open, one with 2,00 on its subtotal and
// one with 2,00 off: their adjusted nets are the non-fiscal cancellations, their adjustments stay
// among the day's. It holds on its own and against the printer.
TEST(JournalCancelledContents, AGoodDayOfAdjustmentsAndCancelledVouchersHolds) {
  CJournalDisk disk;
  CJournalDayBuilder day(disk.fs, disk.InTemp("temp_ctp.dat"), CJournalDisk::Point);
  AddDayDate(day);
  AddAdjustedCoupon(day, 122, 1, kSurchargeDiscountSurchargeCancelled, 1297);
  AddAdjustedCoupon(day, 123, 2, kDiscountSurchargeDiscountCancelled, 1502);
  AddCancelledVoucher(day, 124, {5000}, 'A', 5200);
  AddCancelledVoucher(day, 125, {5000}, 'D', 4800);
  AddCancelledVoucher(day, 126, {3000, 2000}, ' ', -1);
  day.Record();
  stPrinterDayFigures printer;
  printer.iLastCoo = 126;
  printer.iCcf = 2;
  printer.llGross = 1372 + 137 + 1372 + 130;  // the cancelled surcharge stays in the gross
  printer.llCancellations = 137;
  printer.llDiscounts = 75;
  printer.llSurcharges = 137 + 130;
  printer.llNonFiscalCancellations = 5200 + 4800 + 5000;
  printer.llNonFiscalDiscounts = 200;
  printer.llNonFiscalSurcharges = 200;
  printer.payments = {{"DINHEIRO       ", 1297 + 1502}};

  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  EXPECT_EQ(journal.HoldDayTogether(), "");
  EXPECT_EQ(journal.HoldDayAgainst(printer), "");
  EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, kMarkNone);
}

// A voucher value the journal lost (its reply lost, the printer registered it) in a voucher then
// cancelled: the printer's subtotal before the cancellation, or else the day's non-fiscal
// cancellations, show it; the day is refused and marked, never made into files.
TEST(JournalCancelledContents, AValueLostFromACancelledVoucherRefusesTheDay) {
  struct stCase {
    const char* szName;
    int64_t llPrinterSubtotal;
    const char* szFault;
    int32_t iMark;
  };
  const stCase kCases[] = {
      {"its subtotal read", 8000,
       "Jornada n\xE3o se sustenta: Comprovante n\xE3o fiscal COO 000124 (cancelado): subtotal "
       "80,00, soma dos itens 50,00",
       kMarkDayItself},
      {"its subtotal not read", -1,
       "Jornada n\xE3o confere com a impressora: Cancelamentos n\xE3o fiscais: jornada 50,00, "
       "impressora 80,00",
       kMarkPrinterFigures},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CJournalDisk disk;
    CJournalDayBuilder day(disk.fs, disk.InTemp("temp_ctp.dat"), CJournalDisk::Point);
    AddDayDate(day);
    AddCancelledVoucher(day, 124, {5000}, ' ', c.llPrinterSubtotal);
    day.Record();
    stPrinterDayFigures printer;
    printer.iLastCoo = 124;
    printer.llNonFiscalCancellations = 8000;  // 50,00 and 30,00 registered, then cancelled
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    EXPECT_EQ(journal.HoldDayAgainst(printer), c.szFault);
    EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, c.iMark);
  }
}

// A cancelled coupon whose net the printer gave is held by its contents too: its items and its
// adjustment must come to that net.
TEST(JournalCancelledContents, ACancelledCouponsNetIsHeldAgainstItsItems) {
  CJournalDisk disk;
  CJournalDayBuilder day(disk.fs, disk.InTemp("temp_ctp.dat"), CJournalDisk::Point);
  AddDayDate(day);
  day.Add("coupon", [](J& j) { j.iOpenDocument(122, 1, 0, kDay); })
      .Add("item", Sale(1, 1372))
      .Add("subtotal", [](J& j) { j.iSetDocSubtotal(1372); })
      .Add("5 % off", [](J& j) { j.iSubtotalDiscount(500, 'P'); })
      .Add("cancelled", [](J& j) {
        j.iSetDocFinalValue(1400);  // a net no subtotal of its items gives
        j.iMarkCancelled();
      });
  day.Record();
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  EXPECT_EQ(journal.HoldDayTogether(),
            "Cupom fiscal COO 000122 (CCF 000001) (cancelado): total l\xEDquido 14,00, itens - "
            "desconto + acr\xE9scimo 13,04");
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
