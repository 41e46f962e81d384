// The generation 4 Cupom Fiscal's discounts, surcharges, cancellations, payments, texts and end,
// written in their forms and booked as the reader must book them.
#include <algorithm>

#include "support/mfd4_dump_coupon_internal.h"

namespace norvane::test {

using namespace mfd4_coupon;

namespace {

// The three kWhole templates cancel an item by its number alone: in one byte, in one byte counted
// on from 255, or in two bytes.
constexpr uint16_t kCustomer = 1857, kCancellation = 1858, kOperator = 1883, kSeparated = 1951,
                   kValue1953 = 1953, kValue1956 = 1956, kWhole1 = 1859, kWhole256 = 1860, kWhole2 = 1918;
// A template named First is the narrowest of its run: a value of n bytes takes First + n - 1, so
// an adjustment of three bytes is 1732. The Wide ones carry a two-byte item number instead of one
// byte.
constexpr uint16_t kAdjustmentFirst = 1730, kPaymentFirst = 1736, kReferenceFirst = 1906, kReferenceWide = 1912,
                   kTargetFirst = 1925, kTargetWide = 1931, kPartFirst = 1884, kPartPriceFirst = 1888,
                   kAdjustmentCancelFirst = 1937;
// The most characters of each text that the ledger keeps. The text itself is handed to the dump
// uncut.
constexpr size_t kCustomerRoom = 59, kOperatorRoom = 47, kSeparatedRoom = 84, kFreeTextRoom = 63;
// Bits of the adjustment's flag byte. With none set it is a discount on an item, given as an
// amount; a percent surcharge on the subtotal is 0xE0.
constexpr uint8_t kSubtotalBit = 0x80, kSurchargeBit = 0x40, kPercentBit = 0x20;
// The kind byte behind template 1858, which says what is being cancelled.
constexpr uint8_t kKindItemDiscount = 0, kKindItemSurcharge = 1, kKindSubtotalDiscount = 2,
                  kKindSubtotalSurcharge = 3, kKindItem = 4, kKindCoupon = 8;
constexpr int kDecimalsThree = 3;
constexpr int kLastPaymentMeans = kMfd4PaymentMeans;

// Gives 1 for zero or a negative n. An int64_t holds the result up to n = 18.
int64_t Pow10(int n) {
  int64_t v = 1;
  while (n-- > 0) v *= 10;
  return v;
}

}  // namespace

// A target or reference: the item number in one byte (or two in the wide form), a tax code
// byte and a one-byte value, none of which the reader uses but the number.
void CMfd4DumpBuilder::WriteTarget(uint16_t usFirst, uint16_t usWide, int iItem, bool bWide) {
  // A number above 255 does not fit the narrow form, so it takes two bytes even when the caller
  // did not ask for them. bWide forces the wide form for a small number.
  const bool bTwo = bWide || iItem > 0xFF || iItem < 0;
  Template(bTwo ? usWide : usFirst).Le(static_cast<uint64_t>(iItem), bTwo ? 2 : 1).Le(0, 1).Le(0, 1);
}

// --- Discounts and surcharges ---

CMfd4DumpBuilder& CMfd4DumpBuilder::ItemAdjustment(bool bSurcharge, bool bPercent, int64_t llValue, int iItem,
                                                   bool bWide) {
  stCouponWork& w = Work();
  CouponHeaderIfDue();
  // The width of the value picks the template, so the two must come from the same n. Seen as
  // unsigned, a negative value is huge and is held to 6 bytes.
  const int n = std::clamp(BytesFor(static_cast<uint64_t>(llValue)), 1, 6);
  Template(static_cast<uint16_t>(kAdjustmentFirst + n - 1));
  Le(static_cast<uint8_t>((bSurcharge ? kSurchargeBit : 0) | (bPercent ? kPercentBit : 0)), 1);
  Le(static_cast<uint64_t>(llValue), n);
  // A negative iItem writes no reference, and the adjustment then falls on the last item sold.
  // Item 0 does write a reference, but it names no slot, so nothing is booked.
  if (iItem >= 0) WriteTarget(kReferenceFirst, kReferenceWide, iItem, bWide);
  stMfd4LedgerItem* p = ItemSlot(iItem >= 0 ? iItem : w.iNextItem - 1);
  if (p == nullptr) return *this;
  CBook book(w, m_totals, m_config.bIssDiscount);
  // The percentage is taken on the item's total as it stands now, after earlier adjustments or
  // partial cancellations.
  const int64_t a = bPercent ? PercentOf(p->llTotal, llValue) : llValue;
  const bool bIss = IsIss(p->sSymbol);
  if (!bSurcharge) {
    p->llDiscount = a;
    w.c.llSubtotal -= a;
    p->llTotal -= a;
    // ISS has a net accumulator that must move together with its discounts and surcharges. ICMS
    // has only the discount or surcharge accumulator to move here.
    if (bIss) {
      book.Day(kDay4IssDiscounts, a);
      book.Day(kDay4IssNet, -a);
    } else {
      book.Day(kDay4IcmsDiscounts, a);
    }
  } else {
    p->llSurcharge = a;
    w.c.llSubtotal += a;
    p->llTotal += a;
    if (bIss) {
      book.Day(kDay4IssSurcharges, a);
      book.Day(kDay4IssNet, a);
    } else {
      book.Day(kDay4IcmsSurcharges, a);
    }
    // A surcharge counts as new sales and raises the grand total and the day's gross. A discount
    // leaves both as the sale set them.
    m_totals.llGt += a;
    book.Day(kDay4Gross, a);
  }
  // Kinds 0 and 1 enter a discount and a surcharge; CancelItemAdjustmentOf undoes them with kinds
  // 3 and 4.
  book.TaxKind(p->sSymbol, bSurcharge ? 1 : 0, a);
  book.ApplyPending();
  return *this;
}

// Writes the same templates as an item adjustment, with the subtotal bit set and no item
// reference, and has the amount apportioned instead of booking it to one item.
CMfd4DumpBuilder& CMfd4DumpBuilder::SubtotalAdjustment(bool bSurcharge, bool bPercent, int64_t llValue) {
  stCouponWork& w = Work();
  stMfd4Coupon& c = w.c;
  CouponHeaderIfDue();
  const int n = std::clamp(BytesFor(static_cast<uint64_t>(llValue)), 1, 6);
  Template(static_cast<uint16_t>(kAdjustmentFirst + n - 1));
  Le(static_cast<uint8_t>(kSubtotalBit | (bSurcharge ? kSurchargeBit : 0) | (bPercent ? kPercentBit : 0)), 1);
  Le(static_cast<uint64_t>(llValue), n);
  // The subtotal shown is taken once, before this adjustment changes it.
  if (w.bSubtotalPending) {
    c.llSubtotalShown = c.llSubtotal;
    w.bSubtotalPending = false;
  }
  CBook book(w, m_totals, m_config.bIssDiscount);
  if (!bSurcharge) {
    int64_t llBase = c.llSubtotal, a = llValue;
    if (bPercent) {
      // When ISS discounts are off, a percent discount is reckoned only on items that are neither
      // cancelled nor ISS. With 1000 of ICMS and 500 of ISS, ten percent gives 100, not 150. A
      // discount given as an amount keeps the whole subtotal as its base.
      if (!m_config.bIssDiscount) {
        llBase = 0;
        // ItemSlot may have made slots beyond the last item sold, so the loop is bounded by
        // iNextItem as well as by the size of the list.
        for (int i = 1; i < w.iNextItem && i <= static_cast<int>(c.items.size()); ++i) {
          const stMfd4LedgerItem& it = c.items[static_cast<size_t>(i - 1)];
          if (!it.bCancelled && !IsIss(it.sSymbol)) llBase += it.llTotal;
        }
      }
      a = PercentOf(llBase, llValue);
    }
    // Remembers which kind came first, 'D' for a discount or 'A' for a surcharge. A later
    // adjustment of the other kind does not change it; only a cancellation does.
    if (c.cAdjustmentOrder == 0) c.cAdjustmentOrder = 'D';
    book.Apportion(a, llBase, 0, bPercent ? llValue : 0);
    c.llSubtotalDiscount = a;
    c.llSubtotal -= a;
    c.cDiscountForm = bPercent ? 'P' : 'V';
    if (bPercent) c.llDiscountPercent = llValue;
  } else {
    const int64_t a = bPercent ? PercentOf(c.llSubtotal, llValue) : llValue;
    if (c.cAdjustmentOrder == 0) c.cAdjustmentOrder = 'A';
    m_totals.llGt += a;
    book.Day(kDay4Gross, a);
    // The apportioning needs the subtotal without this surcharge, so it must run before the amount
    // is added below.
    book.Apportion(a, c.llSubtotal, 1, bPercent ? llValue : 0);
    c.llSubtotalSurcharge = a;
    c.llSubtotal += a;
    c.cSurchargeForm = bPercent ? 'P' : 'V';
    if (bPercent) c.llSurchargePercent = llValue;
  }
  return *this;
}

// --- Cancellations ---

// Gives an item's discount back (kind 0) or takes its surcharge back (kind 1).
static void CancelItemAdjustmentOf(CBook& book, stMfd4Coupon& c, stMfd4LedgerItem& r, bool bSurcharge) {
  // Both branches read the amount from the item and clear it at the end, so a second cancellation
  // of the same adjustment books zero.
  const bool bIss = IsIss(r.sSymbol);
  if (!bSurcharge) {
    const int64_t d = r.llDiscount;
    book.TaxKind(r.sSymbol, 3, d);
    if (bIss) {
      book.Day(kDay4IssDiscounts, -d);
      book.Day(kDay4IssNet, d);
    } else {
      book.Day(kDay4IcmsDiscounts, -d);
    }
    c.llSubtotal += d;
    r.llTotal += d;
    r.llDiscount = 0;
  } else {
    const int64_t s = r.llSurcharge;
    book.TaxKind(r.sSymbol, 4, s);
    if (bIss) {
      // A surcharge taken back is also counted as a cancellation, while a discount given back is
      // not. The grand total and the gross keep the surcharge.
      book.Day(kDay4IssCancellations, s);
      book.Day(kDay4IssSurcharges, -s);
      book.Day(kDay4IssNet, -s);
    } else {
      book.Day(kDay4IcmsCancellations, s);
      book.Day(kDay4IcmsSurcharges, -s);
    }
    c.llSubtotal -= s;
    r.llTotal -= s;
    r.llSurcharge = 0;
  }
}

// Writes three templates in a row: 1858 with the kind, the target with the item number, and 1937.
// The amounts are booked once, for the three together.
CMfd4DumpBuilder& CMfd4DumpBuilder::CancelItemAdjustment(bool bSurcharge, int iItem, bool bWide) {
  stCouponWork& w = Work();
  CouponHeaderIfDue();
  Template(kCancellation).Le(bSurcharge ? kKindItemSurcharge : kKindItemDiscount, 1);
  WriteTarget(kTargetFirst, kTargetWide, iItem, bWide);
  Template(kAdjustmentCancelFirst).Le(bSurcharge ? 2 : 1, 1).Le(0, 1).Le(0, 1);
  w.bCancellationRead = true;
  w.iReferencedItem = iItem;
  w.bSkipAdjustmentCancel = true;  // the 1937 behind it is only consumed
  if (stMfd4LedgerItem* p = ItemSlot(iItem)) {
    CBook book(w, m_totals, m_config.bIssDiscount);
    CancelItemAdjustmentOf(book, w.c, *p, bSurcharge);
  }
  return *this;
}

// Writes the adjustment cancellation alone. The item it acts on is the one named by the last 1858,
// so the cancellation that names it must be called first.
CMfd4DumpBuilder& CMfd4DumpBuilder::AdjustmentCancellation(uint8_t ucKind, uint16_t usTemplate) {
  stCouponWork& w = Work();
  CouponHeaderIfDue();
  // The zero tail grows with the template number: 1937 has one byte after the two written here and
  // 1939 has three.
  Template(usTemplate).Le(ucKind, 1).Le(0, 1).Raw(Bytes(static_cast<size_t>(usTemplate - 1936), '\0'));
  // The skip flag is set when the 1858 before it has already booked the adjustment. Kinds other
  // than 1 (discount) and 2 (surcharge) are written but book nothing.
  if (w.bSkipAdjustmentCancel || (ucKind != 1 && ucKind != 2)) return *this;
  // Item 0 (no 1858 named one) is the table's unused slot: an empty record, amounts 0.
  if (w.iReferencedItem == 0) return *this;
  if (stMfd4LedgerItem* p = ItemSlot(w.iReferencedItem)) {
    CBook book(w, m_totals, m_config.bIssDiscount);
    CancelItemAdjustmentOf(book, w.c, *p, ucKind == 2);
  }
  return *this;
}

// Undoes the subtotal adjustment entry by entry in the tax table, then in the coupon's own fields.
CMfd4DumpBuilder& CMfd4DumpBuilder::CancelSubtotalAdjustment(bool bSurcharge) {
  stCouponWork& w = Work();
  stMfd4Coupon& c = w.c;
  CouponHeaderIfDue();
  Template(kCancellation).Le(bSurcharge ? kKindSubtotalSurcharge : kKindSubtotalDiscount, 1);
  w.bCancellationRead = true;
  w.bSkipAdjustmentCancel = false;
  // No item is named here, so an adjustment cancellation that follows finds item 0 and books
  // nothing.
  w.iReferencedItem = 0;
  CBook book(w, m_totals, m_config.bIssDiscount);
  for (int e = 0; e < kMfd4TaxEntries; ++e) {
    stMfd4TaxEntry& r = w.rates[static_cast<size_t>(e)];
    const bool bIss = IsIss(r.sSymbol);
    if (!bSurcharge) {
      // Uses the share kept on this tax entry and does not work the percentage out again, so what
      // is taken back is exactly what was kept.
      const int64_t x = r.llKeptSubtotalDiscount;
      book.AddDayTotal(e, x);
      r.llDocDiscounts -= x;
      r.llDocTotal += x;
      if (bIss) {
        book.Day(kDay4IssDiscounts, -x);
        book.Day(kDay4IssNet, x);
      } else {
        book.Day(kDay4IcmsDiscounts, -x);
      }
      r.llKeptSubtotalDiscount = r.llDocSubtotalDiscount = 0;
    } else {
      const int64_t x = r.llKeptSubtotalSurcharge;
      book.AddDayTotal(e, -x);
      r.llDocSurcharges -= x;
      r.llDocTotal -= x;
      if (bIss) {
        book.Day(kDay4IssSurcharges, -x);
        book.Day(kDay4IssCancellations, x);
        book.Day(kDay4IssNet, -x);
      } else {
        book.Day(kDay4IcmsSurcharges, -x);
        book.Day(kDay4IcmsCancellations, x);
      }
      r.llKeptSubtotalSurcharge = 0;
    }
  }
  if (!bSurcharge) {
    c.llSubtotal += c.llSubtotalDiscount;
    c.llSubtotalDiscount = c.llDiscountPercent = 0;
    // If the discount came first and a surcharge still stands, the surcharge becomes the first
    // ('A'); if none stands, the order is empty again. When the order was already 'A' it stays.
    if (c.cAdjustmentOrder == 'D') c.cAdjustmentOrder = c.llSubtotalSurcharge != 0 ? 'A' : 0;
  } else {
    c.llSubtotal -= c.llSubtotalSurcharge;
    // Cancelled surcharges add up over the coupon. The discount branch keeps no such sum.
    c.llCancelledSurcharge += c.llSubtotalSurcharge;
    c.llSubtotalSurcharge = c.llSurchargePercent = 0;
    if (c.cAdjustmentOrder == 'A') c.cAdjustmentOrder = c.llSubtotalDiscount != 0 ? 'D' : 0;
  }
  // The net amounts set on the items no longer hold once the adjustment is gone. Slots without a
  // code keep their mark.
  for (stMfd4LedgerItem& it : c.items) {
    if (!it.sCode.empty()) it.bNetSet = false;
  }
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::CancelItem(int iItem, uint16_t usTemplate) {
  stCouponWork& w = Work();
  CouponHeaderIfDue();
  // Picks the narrowest form when the caller names no template: item 255 is 1859 with byte 255,
  // item 256 is 1860 with byte 1, item 510 is 1860 with byte 255, and item 511 needs the two bytes
  // of 1918.
  if (usTemplate == 0) usTemplate = iItem >= 0 && iItem <= 0xFF ? kWhole1 : iItem <= 0xFF + 0xFF ? kWhole256 : kWhole2;
  if (usTemplate == kCancellation) {
    Template(kCancellation).Le(kKindItem, 1);
    WriteTarget(kTargetFirst, kTargetWide, iItem, false);
    w.bCancellationRead = true;
    w.bSkipAdjustmentCancel = false;
    w.iReferencedItem = iItem;
  } else {
    Template(usTemplate);
    if (usTemplate == kWhole1) Le(static_cast<uint64_t>(iItem), 1);
    else if (usTemplate == kWhole256) Le(static_cast<uint64_t>(iItem - 0xFF), 1);
    else Le(static_cast<uint64_t>(iItem), 2);
    w.bItemCancelled = true;
  }
  // A number not sold yet still gets an empty slot. Its amounts are zero, but the cancelled mark
  // stays and BookItem carries it over if that item is sold later.
  stMfd4LedgerItem* p = ItemSlot(iItem);
  if (p == nullptr) return *this;
  stMfd4LedgerItem& r = *p;
  // The bookings below already take out the item's discount and surcharge, so an adjustment
  // cancellation behind this one must not take them out again.
  if (usTemplate == kCancellation && (r.llDiscount != 0 || r.llSurcharge != 0)) w.bSkipAdjustmentCancel = true;
  r.bCancelled = true;
  r.bCancelledAlone = true;
  CBook book(w, m_totals, m_config.bIssDiscount);
  if (IsIss(r.sSymbol)) {
    // The cancellation counts the item before its discount. Sold at 1000 with a discount of 100,
    // its total is 900: cancellations rise by 1000, net falls by 900 and discounts fall by 100.
    book.Day(kDay4IssCancellations, r.llTotal + r.llDiscount);
    book.Day(kDay4IssNet, -r.llTotal);
    book.Day(kDay4IssSurcharges, -r.llSurcharge);
    book.Day(kDay4IssDiscounts, -r.llDiscount);
  } else {
    book.Day(kDay4IcmsCancellations, r.llTotal + r.llDiscount);
    book.Day(kDay4IcmsSurcharges, -r.llSurcharge);
    book.Day(kDay4IcmsDiscounts, -r.llDiscount);
  }
  // The slot keeps its own total, discount and surcharge. Only the sums around it change.
  w.c.llSubtotal -= r.llTotal;
  book.TaxTotal(r.sSymbol, -r.llTotal);
  const int e = EntryOf(w.rates, r.sSymbol);
  // A symbol that has no entry in the tax table leaves the per-entry sums alone.
  if (e >= 0) {
    w.rates[static_cast<size_t>(e)].llDocDiscounts -= r.llDiscount;
    w.rates[static_cast<size_t>(e)].llDocSurcharges -= r.llSurcharge;
  }
  return *this;
}

// Cancels part of an item's quantity, with the unit price and the decimals the item was booked
// with. The item is reduced but not marked as cancelled.
CMfd4DumpBuilder& CMfd4DumpBuilder::CancelItemPart(int iItem, int64_t llQuantity, bool bRounding) {
  stCouponWork& w = Work();
  CouponHeaderIfDue();
  stMfd4LedgerItem* p = ItemSlot(iItem);
  const int qd = p != nullptr ? p->iQuantityDecimals : m_config.iQuantityDecimals;
  const int pd = p != nullptr ? p->iPriceDecimals : m_config.iPriceDecimals;
  const int64_t u = p != nullptr ? p->llUnitPrice : 0;
  uint8_t f = static_cast<uint8_t>((pd == kDecimalsThree ? 0x20 : 0) | (qd == kDecimalsThree ? 0x10 : 0) |
                                   (bRounding ? 0x40 : 0));
  // The low two bits of the flag byte carry bits 8 and 9 of the item number. Item 300 is 0x12C, so
  // 1 goes here and 0x2C in the byte that follows.
  f |= static_cast<uint8_t>((iItem >> 8) & 0x03);
  const int wq = std::clamp(BytesFor(static_cast<uint64_t>(llQuantity)), 1, 4);
  const int wu = std::clamp(BytesFor(static_cast<uint64_t>(u)), 1, 4);
  Template(static_cast<uint16_t>(kPartFirst + wq - 1)).Le(f, 1).Le(static_cast<uint8_t>(iItem & 0xFF), 1);
  Le(static_cast<uint64_t>(llQuantity), wq);
  Template(static_cast<uint16_t>(kPartPriceFirst + wu - 1)).Le(0, 4).Le(static_cast<uint64_t>(u), wu);
  if (p == nullptr) return *this;
  stMfd4LedgerItem& r = *p;
  // Price times quantity times 100 can exceed 64 bits, so it is worked out in 128. A price of 250
  // with two decimals and a quantity of 1500 with three give 250 * 1500 * 100 / 100000 = 375; any
  // fraction is dropped.
  const __int128 scale = static_cast<__int128>(Pow10(qd)) * Pow10(pd);
  const int64_t a = Saturate(static_cast<__int128>(u) * llQuantity * 100 / scale);
  r.llCancelledAmount += a;
  r.llQuantity -= llQuantity;
  r.llCancelledQuantity += llQuantity;
  r.llTotal -= a;
  CBook book(w, m_totals, m_config.bIssDiscount);
  if (IsIss(r.sSymbol)) {
    book.Day(kDay4IssCancellations, a);
    book.Day(kDay4IssNet, -a);
    book.Day(kDay4IssSurcharges, -r.llSurcharge);
  } else {
    book.Day(kDay4IcmsCancellations, a);
  }
  w.c.llSubtotal -= a;
  book.TaxTotal(r.sSymbol, -a);
  return *this;
}

// --- Payments ---

CMfd4DumpBuilder& CMfd4DumpBuilder::Payment(int iMeans, int64_t llAmount, int iAmountBytes) {
  stCouponWork& w = Work();
  stMfd4Coupon& c = w.c;
  CouponHeaderIfDue();
  // iAmountBytes can only widen the amount. One that is too small is raised to what the amount
  // needs.
  const int n = std::clamp(std::max(iAmountBytes, BytesFor(static_cast<uint64_t>(llAmount))), 1, 6);
  // Each means has a row of six templates, one per amount width, so means 2 with a two-byte amount
  // is 1736 + 6 + 1 = 1743. A number outside the table uses the nearest row, but its byte is still
  // written as given.
  const int iRow = std::clamp(iMeans - 1, 0, kMfd4PaymentMeans - 1);
  Template(static_cast<uint16_t>(kPaymentFirst + iRow * 6 + n - 1));
  Le(static_cast<uint8_t>(iMeans), 1).Le(0, 2).Le(static_cast<uint64_t>(llAmount), n);
  ++w.iPaymentTemplates;
  // The first payment fixes the coupon's total and its subtotal adjustments. Later payments leave
  // them alone.
  if (w.bBeforeFirstPayment) {
    c.llTotal = c.llSubtotal;
    c.llDocDiscount = c.llSubtotalDiscount;
    c.llDocSurcharge = c.llSubtotalSurcharge;
    w.bBeforeFirstPayment = false;
  }
  c.llPaid += llAmount;
  // Worked out again at each payment that covers the subtotal: for 1000, payments of 600 and 500
  // give a change of 100.
  if (c.llPaid >= c.llSubtotal) c.llChange = c.llPaid - c.llSubtotal;
  c.freeText.clear();  // the lines read before it went with it
  stMfd4LedgerPayment pay{iMeans, llAmount, false};
  // Payments beyond the recorded limit still count in the amount paid and stay in the list, but
  // they reach no means total, and a cancellation takes nothing back for them.
  if (w.iRecorded < kMfd4RecordedPayments) {
    pay.bRecorded = true;
    ++w.iRecorded;
    // A number that names no means is counted in the sums and booked to none.
    if (iMeans >= 1 && iMeans <= kLastPaymentMeans) {
      m_totals.means[static_cast<size_t>(iMeans - 1)] += llAmount;
      const size_t i = static_cast<size_t>(iMeans - 1);
      if (i < m_config.meansLinked.size() && m_config.meansLinked[i] && w.iLinked < kMfd4LinkedPayments) {
        ++w.iLinked;
        pay.bLinked = true;
      }
    }
  }
  c.payments.push_back(pay);
  return *this;
}

// --- Texts and values ---

CMfd4DumpBuilder& CMfd4DumpBuilder::Customer(const std::array<std::string, 4>& lines, uint8_t ucFlag) {
  stCouponWork& w = Work();
  Template(kCustomer);
  for (const std::string& s : lines) Text(s);
  Le(ucFlag, 1);
  for (size_t i = 0; i < lines.size(); ++i) w.c.customer[i] = Cut(lines[i], kCustomerRoom);
  w.c.iCustomerFlag = ucFlag;
  // This must be tested before the header call below, which sets bHeaderSent and clears this mark.
  // Data given before the header therefore stays unmarked.
  if (w.c.bHeaderSent) w.c.bCustomerAfterHeader = true;
  CouponHeaderIfDue();
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::CouponOperator(std::string_view sText) {
  CouponHeaderIfDue();
  Template(kOperator).Text(sText);
  // The operator text outlives the coupon: the next block carries it again.
  Work().c.sOperator = m_config.sOperator = Cut(sText, kOperatorRoom);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::FreeText(std::string_view sText, uint16_t usTemplate) {
  stCouponWork& w = Work();
  CouponHeaderIfDue();
  Template(usTemplate).Text(sText);
  // Lines beyond the sixteenth are read and dropped.
  if (w.c.freeText.size() < static_cast<size_t>(kMfd4FreeTextLines)) w.c.freeText.push_back(Cut(sText, kFreeTextRoom));
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::SeparatedText(std::string_view sText) {
  CouponHeaderIfDue();
  Template(kSeparated).Text(sText);
  // Kept in the configuration too, like the operator text, so it outlasts this coupon's work.
  Work().c.sSeparatedText = m_config.sSeparatedText = Cut(sText, kSeparatedRoom);
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::Value1953(const Bytes& value22) {
  // The field has a fixed width of 22 bytes: longer input is cut and shorter input is filled with
  // zeros.
  Bytes v = value22.substr(0, 22);
  v.resize(22, '\0');
  Template(kValue1953).Raw(v);  // sends no header
  Work().c.sValue1953 = v;
  return *this;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::Value1956(const Bytes& value32) {
  CouponHeaderIfDue();
  // The width comes from the configured value, so the copy back into it below fills it exactly.
  Bytes v = value32.substr(0, m_config.docValue.size());
  v.resize(m_config.docValue.size(), '\0');
  Template(kValue1956).Raw(v);
  Work().c.sValue1956 = v;
  std::copy(v.begin(), v.end(), reinterpret_cast<char*>(m_config.docValue.data()));
  return *this;
}

// --- Coupon cancellation and end ---

CMfd4DumpBuilder& CMfd4DumpBuilder::CancelCupom(std::optional<std::string> separatedText,
                                                std::optional<Bytes> value1956) {
  stCouponWork& w = Work();
  CouponHeaderIfDue();
  Template(kCancellation).Le(kKindCoupon, 1);
  w.c.bCancelled = true;
  // Only slots with a code are marked. Amounts are not touched here; EndCupom reverses them from
  // the tax table.
  for (stMfd4LedgerItem& it : w.c.items) {
    if (!it.sCode.empty()) it.bCancelled = true;
  }
  if (separatedText) SeparatedText(*separatedText);
  if (value1956) Value1956(*value1956);
  // Only the template number of the end is written, 8 for a day opening and 1 for a coupon.
  // EndCupom must follow to write its fields.
  Template(static_cast<uint16_t>(kMfd4EndBase + (w.c.bInDayOpening ? 8 : 1)));
  w.bEndWritten = true;
  return *this;
}

// Writes the end, settles the change, reverses the bookings if the coupon was cancelled and hands
// the coupon to its ledger record.
CMfd4DumpBuilder& CMfd4DumpBuilder::EndCupom(stMfd4Stamp end, uint8_t ucFlags, bool bExtraCoupon,
                                             const stMfd4ReadingValues& v) {
  stCouponWork& w = Work();
  stMfd4Coupon& c = w.c;
  const int iTemplate = c.bInDayOpening ? 8 : 1;
  // CancelCupom has already written the end's template number, so only the flags, day and seconds
  // are still due.
  if (w.bEndWritten) {
    Le(ucFlags, 1).Le(static_cast<uint16_t>(end.iDay), 2).Le(static_cast<uint32_t>(end.iSeconds), 4);
  } else {
    WriteEnd(iTemplate, ucFlags, end);
  }
  if (c.bInDayOpening) {
    Le(v.uOperating, 4).Le(v.uEmitting, 4).Le(v.usNotIssued, 2).Le(v.usReductionsLeft, 2).Le(v.usMemoryLeft, 2);
    c.dayOpeningValues = v;
  } else {
    Le(bExtraCoupon ? 1 : 0, 1);
    c.bExtraCoupon = bExtraCoupon;
  }
  c.ucEndFlags = ucFlags;
  CBook book(w, m_totals, m_config.bIssDiscount);
  // Change is booked only if a payment was made, and on a cancelled coupon only if at least one
  // was recorded. It is measured against the subtotal as it is now, which may have moved since the
  // payment.
  if (!w.bBeforeFirstPayment && (!c.bCancelled || w.iRecorded >= 1)) {
    const int64_t llChange = c.llPaid - c.llSubtotal;
    if (llChange > 0) {
      c.llChangeShown = llChange;
      book.Day(kDay4Change, llChange);
    }
  }
  // Replaces the figures taken at the first payment with the sums over the tax table.
  c.llDocDiscount = c.llDocSurcharge = 0;
  for (const stMfd4TaxEntry& r : w.rates) {
    c.llDocDiscount += r.llDocDiscounts;
    c.llDocSurcharge += r.llDocSurcharges;
  }
  if (c.bCancelled) {
    ++m_counters.iCfc;
    ++m_counters.iCfCancellations;
    // The same arithmetic as for a cancelled item, applied to what the document left on each tax
    // entry.
    for (int e = 0; e < kMfd4TaxEntries; ++e) {
      const stMfd4TaxEntry& r = w.rates[static_cast<size_t>(e)];
      if (IsIss(r.sSymbol)) {
        book.Day(kDay4IssNet, -r.llDocTotal);
        book.Day(kDay4IssCancellations, r.llDocTotal + r.llDocDiscounts);
        book.Day(kDay4IssDiscounts, -r.llDocDiscounts);
        book.Day(kDay4IssSurcharges, -r.llDocSurcharges);
      } else {
        book.Day(kDay4IcmsCancellations, r.llDocTotal + r.llDocDiscounts);
        book.Day(kDay4IcmsDiscounts, -r.llDocDiscounts);
        book.Day(kDay4IcmsSurcharges, -r.llDocSurcharges);
      }
      book.AddDayTotal(e, -r.llDocTotal);
    }
    // Takes back just the payments that were booked, under the same conditions Payment used.
    for (const stMfd4LedgerPayment& pay : c.payments) {
      if (pay.bRecorded && pay.iMeans >= 1 && pay.iMeans <= kLastPaymentMeans)
        m_totals.means[static_cast<size_t>(pay.iMeans - 1)] -= pay.llAmount;
    }
    book.Day(kDay4Change, -c.llChange);
    // This has to come after the loop above, which reads the document fields it clears.
    book.ClearDocumentFields();
  }
  // The opening's own number becomes the first of the day.
  if (c.bInDayOpening) m_counters.iFirstCoo = m_counters.iCoo;
  w.bOpen = false;
  // The record gets its copy here, once the totals and the cancellation are settled.
  if (stMfd4LedgerRecord* p = Current()) p->coupon = c;
  CloseRecord(end);
  return *this;
}

}  // namespace norvane::test
