// Generation 4 vouchers for the seeded days and the fuzz seeds: every voucher form once, and
// vouchers and credit vouchers drawn from a seed (the same seed writes the same bytes).
#include <random>

#include "support/mfd4_dump_builder.h"

namespace norvane::test {

void Mfd4VoucherForms(CMfd4DumpBuilder& b, int iDay) {
  auto t = [iDay](int iSeconds) { return stMfd4Stamp{iDay, iSeconds}; };
  // A customer before the header, items on three totalizers and one on none, item adjustments
  // by value and percentage, a percentage discount and a surcharge on the subtotal, free text and
  // two payments with change.
  b.BeginVoucher(t(2000), 0x01).VoucherCustomer({"12345678909", "CLIENTE", "", ""});
  b.VoucherItem(2, 5000).VoucherItem(1, 2345).VoucherItem(2, 5000).VoucherItem(0, 100);
  b.VoucherItemAdjustment(false, false, 45, 2).VoucherItemAdjustment(true, true, 1000, 1);
  // A 1937 of its own is only read behind a 1858 that named its item, and cancels that item's
  // surcharge behind one that named none.
  b.VoucherItemAdjustment(true, false, 20, 3).VoucherCancelItemAdjustment(false, 3).VoucherAdjustmentCancellation(2);
  b.VoucherCancelSubtotalAdjustment(false).VoucherAdjustmentCancellation(2, 1942);
  b.VoucherSubtotalAdjustment(false, true, 1000).VoucherSubtotalAdjustment(true, false, 30);
  b.VoucherFreeText("REFERENTE A").PowerFailure(t(2005), 1).VoucherFreeText("JANEIRO", 2144);
  b.VoucherPayment(1, 5000).VoucherPayment(3, b.Voucher().llTotal);
  b.EndVoucher(t(2010));
  // Every cancellation: of an item's discount and surcharge (and the 1937 alone), of items by
  // 1859, 1860 and 1858, of the subtotal adjustments in the order that turns 'D' into 'A'.
  b.BeginVoucher(t(2100));
  for (int i = 0; i < 300; ++i) b.VoucherItem(3, 10 + i);
  b.VoucherItemAdjustment(false, false, 5, 1).VoucherItemAdjustment(true, false, 7, 2);
  b.VoucherCancelItemAdjustment(false, 1).VoucherCancelItemAdjustment(true, 2);
  b.VoucherItemAdjustment(false, false, 3, 3).VoucherCancelItem(3, 1858);
  b.VoucherItemAdjustment(false, false, 2, 4).VoucherCancelItem(4);
  b.VoucherCancelItem(290);
  b.VoucherSubtotalAdjustment(false, false, 100).VoucherSubtotalAdjustment(true, true, 250);
  b.VoucherCancelSubtotalAdjustment(false).VoucherCancelSubtotalAdjustment(true);
  b.VoucherPayment(2, b.Voucher().llTotal);
  b.EndVoucher(t(2110));
  // A voucher cancelled inside itself after its payments and change, an item of it with a
  // discount cancelled first.
  b.BeginVoucher(t(2200)).VoucherItem(1, 1500).VoucherItem(2, 800).VoucherItemAdjustment(false, false, 100, 2);
  b.VoucherCancelItem(2, 1858).VoucherSubtotalAdjustment(false, false, 50);
  b.VoucherPayment(1, 1000).VoucherPayment(3, 1000);
  b.CancelVoucher().EndVoucher(t(2210));
  // A voucher ending at once; a coupon paid on the linked means, then its credit vouchers.
  b.BeginVoucher(t(2300)).EndVoucher(t(2301));
  b.BeginCupom(t(2400)).Item(Mfd4Item("77", "ITEM", 1000, 3000)).Payment(1, 1000).Payment(3, 2000).EndCupom(t(2410));
  stMfd4Credit first;
  first.ucInstalments = 3;
  first.sOperator = "OPERADOR 3";
  first.lines = {{1993, 1, "VIA DO CLIENTE"}, {2145, 3, "ASSINATURA"}};
  first.copies = {{0, t(2430), t(2431), 3}, {0, t(2440), t(2441), 3}, {0, t(2450), t(2451), 4}};
  b.CreditVoucher(t(2420), t(2421), first);
  stMfd4Credit reprint;
  reprint.ucKind = 1;
  reprint.uValue = static_cast<uint32_t>(b.Counters().iCoo);
  b.CreditVoucher(t(2500), t(2501), reprint);
  // A report unlinks the card's means: the coupon's payment stays linked as it was paid. A
  // second one links it again.
  stMfd4Gerencial report;
  report.programming = {{1723, 0, 3, "Cartao", 0}};
  b.Gerencial(t(2550), t(2551), report);
  stMfd4Credit further;
  further.ucKind = 2;
  further.lines = {{2000, 1, "SEGUNDA VIA"}};
  b.CreditVoucher(t(2600), t(2601), further);
  report.programming = {{1723, 1, 3, "Cartao", 0}};
  b.Gerencial(t(2650), t(2651), report);
  // A voucher paid on the linked means, its credit voucher; one naming no linked payment.
  b.BeginVoucher(t(2700)).VoucherItem(3, 4200).VoucherPayment(3, 4200).EndVoucher(t(2710));
  b.CreditVoucher(t(2720), t(2721), stMfd4Credit{});
  stMfd4Credit none;
  none.usLinked = 2;
  b.CreditVoucher(t(2800), t(2801), none);
}

stMfd4Stamp Mfd4RandomVoucher(CMfd4DumpBuilder& b, uint64_t llSeed, stMfd4Stamp start, bool bDayOpening) {
  std::mt19937_64 random(llSeed);
  int iSeconds = start.iSeconds;
  auto next = [&]() {
    iSeconds += 1 + static_cast<int>(random() % 30);
    return stMfd4Stamp{start.iDay, iSeconds};
  };
  if (bDayOpening) b.VoucherDayOpening(start);
  else b.BeginVoucher(start, static_cast<uint8_t>(random() % 2));
  if (random() % 3 == 0) b.VoucherCustomer({"123.456.789-09", "CLIENTE " + std::to_string(random() % 100), "", ""});
  const int iTotalizers = static_cast<int>(b.Config().totalizers.size());
  const int iItems = 1 + static_cast<int>(random() % 6);
  for (int i = 0; i < iItems; ++i) {
    // Now and then a number that names no totalizer.
    const int m = random() % 10 == 0 ? 0 : 1 + static_cast<int>(random() % static_cast<uint64_t>(iTotalizers > 0 ? iTotalizers : 1));
    b.VoucherItem(m, 1 + static_cast<int64_t>(random() % 100000));
    const int n = static_cast<int>(b.Voucher().items.size());
    if (random() % 4 == 0) {
      const bool bSurcharge = random() % 2 == 0;
      const int64_t llAmount = b.Voucher().items.back().llAmount;
      if (random() % 2) b.VoucherItemAdjustment(bSurcharge, true, static_cast<int64_t>(random() % 2000), n);
      else b.VoucherItemAdjustment(bSurcharge, false, llAmount > 2 ? static_cast<int64_t>(random() % static_cast<uint64_t>(llAmount / 2)) : 0, n);
      if (random() % 3 == 0) b.VoucherCancelItemAdjustment(bSurcharge, n);
    }
  }
  // Item cancellations before the subtotal's: a subtotal adjustment merges the share slots.
  if (random() % 4 == 0) {
    const int n = 1 + static_cast<int>(random() % static_cast<uint64_t>(iItems));
    b.VoucherCancelItem(n, random() % 2 ? 0 : 1858);
  }
  if (random() % 3 == 0) {
    const bool bSurcharge = random() % 2 == 0;
    const int64_t llTotal = b.Voucher().llTotal;
    if (random() % 2) b.VoucherSubtotalAdjustment(bSurcharge, true, static_cast<int64_t>(random() % 1500));
    else b.VoucherSubtotalAdjustment(bSurcharge, false, llTotal > 4 ? static_cast<int64_t>(random() % static_cast<uint64_t>(llTotal / 4)) : 0);
    if (random() % 4 == 0) b.VoucherCancelSubtotalAdjustment(bSurcharge);
  }
  if (random() % 3 == 0) b.VoucherFreeText("REFERENTE " + std::to_string(random() % 100), static_cast<uint16_t>(1993 + random() % 152));
  if (random() % 8 == 0) {
    b.CancelVoucher();
  } else {
    const int iMeans = static_cast<int>(b.Config().means.size());
    int64_t llLeft = b.Voucher().llTotal;
    while (llLeft > 0) {
      const int64_t llPay = random() % 3 == 0 ? llLeft + static_cast<int64_t>(random() % 5000)
                                              : 1 + static_cast<int64_t>(random() % static_cast<uint64_t>(llLeft));
      b.VoucherPayment(1 + static_cast<int>(random() % static_cast<uint64_t>(iMeans > 0 ? iMeans : 1)), llPay);
      llLeft -= llPay;
    }
    if (random() % 10 == 0) b.CancelVoucher();
  }
  b.EndVoucher(next());
  return {start.iDay, iSeconds};
}

stMfd4Stamp Mfd4RandomCredit(CMfd4DumpBuilder& b, uint64_t llSeed, stMfd4Stamp start) {
  const size_t nLinked = b.LinkedPayments().size();
  if (nLinked == 0) return start;
  std::mt19937_64 random(llSeed);
  int iSeconds = start.iSeconds;
  auto next = [&]() {
    iSeconds += 1 + static_cast<int>(random() % 30);
    return stMfd4Stamp{start.iDay, iSeconds};
  };
  stMfd4Credit c;
  c.ucKind = static_cast<uint8_t>(random() % 3);
  c.usLinked = static_cast<uint16_t>(1 + random() % nLinked);
  c.ucInstalments = static_cast<uint8_t>(1 + random() % 6);
  c.uValue = static_cast<uint32_t>(random() % 1000);
  c.ucFlags = static_cast<uint8_t>(random() % 2);
  if (random() % 4 == 0) c.sOperator = "OPERADOR " + std::to_string(random() % 10);
  const int iLines = static_cast<int>(random() % 5);
  for (int i = 0; i < iLines; ++i) {
    c.lines.push_back({static_cast<uint16_t>(1993 + random() % 153), static_cast<uint8_t>(1 + random() % 3),
                       "LINHA " + std::to_string(i)});
  }
  stMfd4Stamp at = start;
  if (c.ucKind != 0) {
    // A reprint or a further voucher follows the first voucher of the payment; a reprint names it.
    stMfd4Credit first;
    first.usLinked = c.usLinked;
    first.ucInstalments = c.ucInstalments;
    b.CreditVoucher(start, {start.iDay, start.iSeconds + 1}, first);
    if (c.ucKind == 1) c.uValue = static_cast<uint32_t>(b.Counters().iCoo);
    iSeconds = start.iSeconds + 2;
    at = {start.iDay, iSeconds};
  }
  const stMfd4Stamp end = next();
  const int iCopies = static_cast<int>(random() % 3);
  for (int i = 0; i < iCopies; ++i) {
    const stMfd4Stamp first = next();
    c.copies.push_back({static_cast<uint8_t>(random() % 2), first, next(), static_cast<uint8_t>(3 + random() % 2)});
  }
  b.CreditVoucher(at, end, c);
  return {start.iDay, iSeconds};
}

}  // namespace norvane::test
