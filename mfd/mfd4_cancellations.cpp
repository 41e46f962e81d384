// Generation 4 Cupom Fiscal cancellations: an item's discount or surcharge, the subtotal's, a
// whole item, part of an item's quantity, and the coupon itself.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_field_domains.h"
#include "mfd/mfd_formats.h"
#include "mirror/mirror_items.h"

namespace norvane {

namespace {

// Laid out in two runs of six: 1925 to 1930 have a one-byte number, 1931 to 1936 a two-byte one,
// and the place in the run gives a tail of 1 to 6 bytes.
constexpr int kTargetFirst = 1925;  // the item a cancellation 1858 names
constexpr int kTargetLast = 1936;
constexpr int kTargetWideFirst = 1931;  // two-byte item numbers from here
// The price is 1 to 4 bytes wide by its template, behind 4 bytes that are skipped.
constexpr int kPartialPriceFirst = 1888;
constexpr int kPartialPriceLast = 1891;
constexpr int kPartialPriceSkipped = 4;
constexpr int kCouponKind = 1;
constexpr int kFiscal = 1;

// Kinds read from template 1858. A value not listed here is accepted and books nothing.
enum : int {
  kCancelItemDiscount = 0,
  kCancelItemSurcharge = 1,
  kCancelSubtotalDiscount = 2,
  kCancelSubtotalSurcharge = 3,
  kCancelItem = 4,
  kCancelCoupon = 8,
};

// Adjustment cancellation kinds of 1937 to 1942.
constexpr uint8_t kAdjustDiscount = 1;
// These count from 1, while the kinds of 1858 give the same two adjustments 0 and 1; the two sets
// must not be mixed.
constexpr uint8_t kAdjustSurcharge = 2;

}  // namespace

// Works in two passes over the kind: the first reads and checks the item, the second books. A
// target that cannot be read therefore leaves the totals alone. What it stores in the call steers
// the AdjustmentCancellation that may follow.
eMfd4Sub CMfdParser4::CouponCancellation(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call) {
  // PartialItemCancellation reads this mark to decide whether its record carries the item's code.
  call.bCancellationRead = true;
  call.bSkipAdjustmentCancel = false;
  // Cleared on entry, so that a later adjustment cancellation cannot act on the item of an earlier
  // 1858.
  call.iReferencedItem = 0;
  const uint8_t bKind = cursor.bReadByte();
  switch (bKind) {
    case kCancelItemDiscount:
    case kCancelItemSurcharge:
    case kCancelItem: {
      const int iTarget = cursor.iNextTemplate();
      if (iTarget < kTargetFirst || iTarget > kTargetLast) return eMfd4Sub::kUnreadable;
      const int iWidth = iTarget < kTargetWideFirst ? 1 : 2;
      const int64_t llItem = cursor.dwReadLe(iWidth);
      cursor.Skip(1);  // the tax code: the item's own symbol decides
      // For target 1932 the number takes 2 bytes, the tax code 1 and the tail 7 % 6 + 1 = 2.
      cursor.Skip((iTarget - kTargetFirst) % 6 + 1);
      if (!bMfd4ItemSlot(llItem)) {
        // Behind the target's template word: the report shows the target.
        cursor.Skip(-(iWidth + 1 + (iTarget - kTargetFirst) % 6 + 1));
        return eMfd4Sub::kUnreadable;
      }
      call.iReferencedItem = static_cast<int>(llItem);
      if (bKind != kCancelItem) {
        // The adjustment cancellation that must follow repeats this one: it only consumes its bytes.
        iTemplate = cursor.iNextTemplate();
        if (iTemplate < kMfd4TemplateAdjustCancelFirst || iTemplate > kMfd4TemplateAdjustCancelLast) {
          return eMfd4Sub::kUnreadable;
        }
        // Without the mark the next template would run the cancellation again. The item's
        // adjustment is zero by then, so that would send a second record, of value 0.
        call.bSkipAdjustmentCancel = true;
      }
      break;
    }
    default:
      break;
  }
  const int r = call.iReferencedItem;
  // CancelItemSurcharge has no way to refuse, so the test comes before it. The first switch has
  // already proved r to be a slot for this kind.
  if (bKind == kCancelItemSurcharge && !bSurchargeGivesBack(r)) return eMfd4Sub::kUnreadable;
  switch (bKind) {
    case kCancelItemDiscount:
      CancelItemDiscount(r);
      break;
    case kCancelItemSurcharge:
      CancelItemSurcharge(r);
      break;
    case kCancelSubtotalDiscount:
      CancelSubtotalDiscount(call);
      break;
    case kCancelSubtotalSurcharge:
      CancelSubtotalSurcharge(call);
      break;
    case kCancelItem: {
      const stMfd4CouponItem& item = m_pItems[static_cast<size_t>(r)];
      // CancelWholeItem takes the adjustments off the day but leaves their amounts in the item. An
      // adjustment cancellation that followed would undo them a second time.
      if (item.llDiscount != 0 || item.llSurcharge != 0) call.bSkipAdjustmentCancel = true;
      CancelWholeItem(r);
      break;
    }
    case kCancelCoupon: {
      call.bCouponCancelled = true;
      // Marks the items and moves no totals; the caller learns from kCouponEnds that the coupon is
      // over.
      for (int n = 1; n <= kMfd4LastItem; ++n) {
        stMfd4CouponItem& item = m_pItems[static_cast<size_t>(n)];
        if (bItemPresent(item)) item.bCancelled = 1;
      }
      // Each value is taken when present, so that the 32 bytes of a value are never read as
      // the coupon's trailer.
      iTemplate = cursor.iNextTemplate();
      if (iTemplate == kMfd4TemplateSeparatedText) {
        SeparatedText(cursor, iTemplate, call);
        // iTemplate is advanced after each value taken, so on return it holds the first template
        // not yet handled.
        iTemplate = cursor.iNextTemplate();
      }
      if (iTemplate == kMfd4TemplateDocumentValue) {
        DocumentValue(cursor, iTemplate, call);
        iTemplate = cursor.iNextTemplate();
      }
      return eMfd4Sub::kCouponEnds;
    }
    default:
      break;
  }
  return eMfd4Sub::kTaken;
}

// Its bytes are read before any decision, so a repeated or unknown cancellation is passed over
// whole. It acts on the item the last 1858 named, since the template's own number is not given.
eMfd4Sub CMfdParser4::AdjustmentCancellation(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call) {
  const uint8_t bKind = cursor.bReadByte();
  cursor.Skip(1);  // the tax code
  cursor.Skip(iTemplate - kMfd4TemplateAdjustCancelFirst + 1);
  if (call.bSkipAdjustmentCancel) return eMfd4Sub::kTaken;
  if (bKind != kAdjustDiscount && bKind != kAdjustSurcharge) return eMfd4Sub::kTaken;
  // Without a 1858 that named an item there is nothing to act on.
  if (!bMfd4ItemSlot(call.iReferencedItem)) {
    // Goes back over the kind, the tax code and the tail, to just behind the template word.
    cursor.Skip(-(2 + iTemplate - kMfd4TemplateAdjustCancelFirst + 1));
    return eMfd4Sub::kUnreadable;
  }
  if (bKind == kAdjustDiscount) {
    CancelItemDiscount(call.iReferencedItem);
  } else if (!bSurchargeGivesBack(call.iReferencedItem)) {
    return eMfd4Sub::kUnreadable;
  } else {
    CancelItemSurcharge(call.iReferencedItem);
  }
  return eMfd4Sub::kTaken;
}

// Reads an item number in one of three forms: two bytes, one byte, or one byte counted on from
// 255, where a byte of 1 means item 256.
eMfd4Sub CMfdParser4::WholeItemCancellation(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call) {
  const int iWidth = iTemplate == kMfd4TemplateCancelItemWide ? 2 : 1;
  int64_t llItem = cursor.dwReadLe(iWidth);
  if (iTemplate == kMfd4TemplateCancelItem255) llItem += 255;
  if (!bMfd4ItemSlot(llItem)) {
    cursor.Skip(-iWidth);  // behind the template word, which the report shows
    return eMfd4Sub::kUnreadable;
  }
  call.bItemCancelled = true;
  CancelWholeItem(static_cast<int>(llItem));
  return eMfd4Sub::kTaken;
}

// Cancels part of an item's quantity. The item stays live with its quantity and total lowered, and
// the cancelled part is kept beside them for a later cancellation of the whole item.
eMfd4Sub CMfdParser4::PartialItemCancellation(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call) {
  const uint8_t bFlags = cursor.bReadByte();
  int64_t llItem = cursor.bReadByte();
  // Two flag bits extend the one-byte number: both set with a byte of 10 give 10 + 256 + 512 =
  // 778.
  if (bFlags & 0x01) llItem += 256;
  if (bFlags & 0x02) llItem += 512;
  const int iPriceDecimals = (bFlags & 0x20) ? 3 : 2;
  const int iQuantityDecimals = (bFlags & 0x10) ? 3 : 2;
  const int32_t iRounding = (bFlags & 0x40) ? 1 : 0;
  if (!bMfd4ItemSlot(llItem)) {
    cursor.Skip(-2);  // behind the template word, which the report shows
    return eMfd4Sub::kUnreadable;
  }
  const int64_t q = static_cast<int64_t>(cursor.qwReadLe64(iTemplate - kMfd4TemplatePartialFirst + 1));
  const int iPriceTemplate = cursor.iNextTemplate();
  if (iPriceTemplate < kPartialPriceFirst || iPriceTemplate > kPartialPriceLast) return eMfd4Sub::kUnreadable;
  cursor.Skip(kPartialPriceSkipped);
  const int64_t u = static_cast<int64_t>(cursor.qwReadLe64(iPriceTemplate - kPartialPriceFirst + 1));
  // The decimals replace those of the coupon's current item and stay in force after this call.
  call.item.iQuantityDecimals = iQuantityDecimals;
  call.item.iPriceDecimals = iPriceDecimals;
  const int iItem = static_cast<int>(llItem);
  stMfd4CouponItem& item = CouponItemSlot(iItem);
  const int64_t llPriceScale = llPowerOfTen(iPriceDecimals), llQuantityScale = llPowerOfTen(iQuantityDecimals);
  // The amount the printer priced, and the same quantity at the item's own price.
  const int64_t a = llSaturated(ItemTotalTruncated(u, q, llPriceScale, llQuantityScale));
  const int64_t a2 = llSaturated(ItemTotalTruncated(item.llUnitPrice, q, llPriceScale, llQuantityScale));
  // The larger of the two amounts is tested, because the item moves by one and the coupon by the
  // other. The way back counts each part read: a 3-byte quantity and a 2-byte price make 2 + 3 + 2
  // + 4 + 2 = 13 bytes.
  if (!bMfdItemNetHolds(item.llTotal, std::max(a, a2))) {
    // Behind the template word, which the report shows.
    cursor.Skip(-(2 + (iTemplate - kMfd4TemplatePartialFirst + 1) + 2 + kPartialPriceSkipped +
                  (iPriceTemplate - kPartialPriceFirst + 1)));
    return eMfd4Sub::kUnreadable;
  }

  // Holds for the last item sold while the coupon has seen no other cancellation; the record then
  // goes out without the item's code.
  const bool bPlain = iItem == call.item.iNextItem - 1 && !call.bItemCancelled && !call.bCancellationRead;
  stMirrorItemCancel cancel{};
  cancel.iItem = iItem;
  cancel.iPartial = 1;
  cancel.szCode = bPlain ? "" : item.szCode;
  cancel.llQuantity = q;
  cancel.iQuantityDecimals = iQuantityDecimals;
  cancel.szUnit = item.szUnit;
  cancel.llPrice = item.llUnitPrice;
  cancel.iPriceDecimals = iPriceDecimals;
  cancel.szTaxCode = bMfdTaxKnown(item.tax) ? item.szTaxSymbol : "";  // no symbol the item had no tax of
  cancel.iIat = iRounding;
  cancel.llValue = a;
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  m_pFanOut->MirrorItemCancelC(m_iMovementDate, iNumber, iBit, cancel);
  m_pFanOut->XmlItemCancelC(iCoo(), m_iMovementDate, iNumber, iBit, cancel);

  // The item and the cancel record use the amount at the printed price; the day, the subtotal, the
  // rate and the staged items use the amount at the item's own price. They differ when the two
  // prices do.
  AddSaturated(item.llCancelledAmount, a);
  AddSaturated(item.llQuantity, -static_cast<__int128>(q));
  AddSaturated(item.llCancelledQuantity, q);
  AddSaturated(item.llTotal, -static_cast<__int128>(a));
  if (bIsIssSymbol(item.szTaxSymbol)) {
    AddDay(kMfd4DayIssCancellations, a2);
    AddDay(kMfd4DayIssNetSales, -static_cast<__int128>(a2));
    AddDay(kMfd4DayIssSurcharges, -static_cast<__int128>(item.llSurcharge));
  } else {
    AddDay(kMfd4DayIcmsCancellations, a2);
  }
  AddSaturated(m_coupon.llCouponSubtotal, -static_cast<__int128>(a2));
  AccumulateTaxTotal('-', item.szTaxSymbol, llSaturated(-static_cast<__int128>(a2)), 0, 0);
  // Clamped for the staged items, which take 32 bits; the cancel record above carried the full
  // quantity.
  const int32_t iQuantity = static_cast<int32_t>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
  m_pFanOut->CtpItemCancel('P', iQuantity, a2, iItem);
  m_pFanOut->PafItemCancel('P', iQuantity, a2, iItem);
  return eMfd4Sub::kTaken;
}

// Reverses the discount side of AdjustItem: the amount returns to the item total, the subtotal
// and, for ISS, the net sales. No cancellation is counted for the day. The staged items are sent a
// discount of 0.
void CMfdParser4::CancelItemDiscount(int iItem) {
  stMfd4CouponItem& item = CouponItemSlot(iItem);
  const int64_t d = item.llDiscount;
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  m_pFanOut->MirrorItemDiscountCancel(m_iMovementDate, iNumber, iBit, iItem, d);
  m_pFanOut->XmlItemDiscountCancel(iCoo(), m_iMovementDate, iNumber, iBit, iItem, d);
  m_pFanOut->CtpItemDiscount(m_iMovementDate, iCrz(), 0, iItem);
  m_pFanOut->PafItemDiscount(m_iMovementDate, iCrz(), 0, iItem);
  AccumulateTaxKind(item.szTaxSymbol, 3, d);
  if (bIsIssSymbol(item.szTaxSymbol)) {
    AddDay(kMfd4DayIssDiscounts, -static_cast<__int128>(d));
    AddDay(kMfd4DayIssNetSales, d);
  } else {
    AddDay(kMfd4DayIcmsDiscounts, -static_cast<__int128>(d));
  }
  AddSaturated(m_coupon.llCouponSubtotal, d);
  AddSaturated(item.llTotal, d);
  // Zeroed last, after the amount is booked, so that a repeated cancellation gives back nothing
  // more.
  item.llDiscount = 0;
}

// Tells whether the item's total can still give up its surcharge. A discount or a partial
// cancellation after the surcharge may have lowered it: a total of 300 cannot return 500. The item
// number must already be checked.
bool CMfdParser4::bSurchargeGivesBack(int iItem) const {
  const stMfd4CouponItem& item = m_pItems[static_cast<size_t>(iItem)];
  return bMfdItemNetHolds(item.llTotal, item.llSurcharge);
}

// Reverses an item surcharge. Unlike a discount, it also counts as a cancellation for the day; the
// grand total and gross sales raised by AdjustItem are not lowered here. Callers test
// bSurchargeGivesBack first.
void CMfdParser4::CancelItemSurcharge(int iItem) {
  stMfd4CouponItem& item = CouponItemSlot(iItem);
  const int64_t s = item.llSurcharge;
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  m_pFanOut->MirrorItemSurchargeCancel(m_iMovementDate, iNumber, iBit, iItem, s);
  m_pFanOut->XmlItemSurchargeCancel(iCoo(), m_iMovementDate, iNumber, iBit, iItem, s);
  m_pFanOut->CtpItemSurcharge(m_iMovementDate, iCrz(), 0, iItem);
  m_pFanOut->PafItemSurcharge(m_iMovementDate, iCrz(), 0, iItem);
  AccumulateTaxKind(item.szTaxSymbol, 4, s);
  const __int128 llMinus = -static_cast<__int128>(s);
  if (bIsIssSymbol(item.szTaxSymbol)) {
    AddDay(kMfd4DayIssCancellations, s);
    AddDay(kMfd4DayIssSurcharges, llMinus);
    AddDay(kMfd4DayIssNetSales, llMinus);
  } else {
    AddDay(kMfd4DayIcmsCancellations, s);
    AddDay(kMfd4DayIcmsSurcharges, llMinus);
  }
  AddSaturated(m_coupon.llCouponSubtotal, llMinus);
  AddSaturated(item.llTotal, llMinus);
  item.llSurcharge = 0;
}

// Undoes the subtotal discount rate by rate, from the share kept in each rate, instead of
// spreading the amount again; the rates get back what was recorded for them.
void CMfdParser4::CancelSubtotalDiscount(stMfd4CouponCall& call) {
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  const int64_t llDiscount = m_coupon.llSubtotalDiscount;
  m_pFanOut->MirrorSubtotalDiscountCancel(m_iMovementDate, iNumber, iBit, kFiscal, llDiscount);
  m_pFanOut->XmlSubtotalDiscountCancel(iCoo(), m_iMovementDate, iNumber, iBit, kFiscal, llDiscount);
  AddSaturated(m_coupon.llCouponSubtotal, llDiscount);
  m_coupon.llSubtotalDiscount = 0;
  call.llDiscountPercent = 0;
  // If a surcharge remains, it becomes the first adjustment; with none left the letter is cleared,
  // and the next adjustment sets it.
  if (call.cAdjustmentOrder == 'D') call.cAdjustmentOrder = m_coupon.llSubtotalSurcharge != 0 ? 'A' : '\0';
  for (stMfd4TaxRate& rate : m_accounts.aTax) {
    const int64_t x = rate.llKeptSubtotalDiscount;
    AddSaturated(rate.llDayTotal, x);
    AddSaturated(rate.llDocDiscounts, -static_cast<__int128>(x));
    AddSaturated(rate.llDocTotal, x);
    if (bIsIssSymbol(rate.szSymbol)) {
      AddDay(kMfd4DayIssDiscounts, -static_cast<__int128>(x));
      AddDay(kMfd4DayIssNetSales, x);
    } else {
      AddDay(kMfd4DayIcmsDiscounts, -static_cast<__int128>(x));
    }
    // The share is dropped once returned, so a second cancellation moves nothing on the rate.
    rate.llKeptSubtotalDiscount = 0;
    rate.llDocSubtotalDiscount = 0;
  }
  for (int n = 1; n <= kMfd4LastItem; ++n) {
    stMfd4CouponItem& item = m_pItems[static_cast<size_t>(n)];
    // The mark goes because the discount spread over the items no longer applies.
    if (bItemPresent(item)) item.bNetSet = 0;
  }
}

// Takes the surcharge off the rates by their kept shares, as for the discount, but the shares also
// count as cancellations for the day.
void CMfdParser4::CancelSubtotalSurcharge(stMfd4CouponCall& call) {
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  const int64_t llSurcharge = m_coupon.llSubtotalSurcharge;
  m_pFanOut->MirrorSubtotalSurchargeCancel(m_iMovementDate, iNumber, iBit, kFiscal, llSurcharge);
  m_pFanOut->XmlSubtotalSurchargeCancel(iCoo(), m_iMovementDate, iNumber, iBit, kFiscal, llSurcharge);
  AddSaturated(m_coupon.llCouponSubtotal, -static_cast<__int128>(llSurcharge));
  // Added up over the coupon, since a surcharge can be given and cancelled more than once.
  AddSaturated(call.iCancelledSurcharge, llSurcharge);
  m_coupon.llSubtotalSurcharge = 0;
  call.llSurchargePercent = 0;
  if (call.cAdjustmentOrder == 'A') call.cAdjustmentOrder = m_coupon.llSubtotalDiscount != 0 ? 'D' : '\0';
  for (stMfd4TaxRate& rate : m_accounts.aTax) {
    const int64_t x = rate.llKeptSubtotalSurcharge;
    const __int128 llMinus = -static_cast<__int128>(x);
    AddSaturated(rate.llDayTotal, llMinus);
    AddSaturated(rate.llDocSurcharges, llMinus);
    AddSaturated(rate.llDocTotal, llMinus);
    if (bIsIssSymbol(rate.szSymbol)) {
      AddDay(kMfd4DayIssSurcharges, llMinus);
      AddDay(kMfd4DayIssCancellations, x);
      AddDay(kMfd4DayIssNetSales, llMinus);
    } else {
      AddDay(kMfd4DayIcmsSurcharges, llMinus);
      AddDay(kMfd4DayIcmsCancellations, x);
    }
    rate.llKeptSubtotalSurcharge = 0;
  }
  for (int n = 1; n <= kMfd4LastItem; ++n) {
    stMfd4CouponItem& item = m_pItems[static_cast<size_t>(n)];
    if (bItemPresent(item)) item.bNetSet = 0;
  }
}

// Cancels an item that callers have checked to be a slot. The item is marked and its amounts stay
// in it; the day, the subtotal and the item's rate are what change.
void CMfdParser4::CancelWholeItem(int iItem) {
  stMfd4CouponItem& item = CouponItemSlot(iItem);
  const int64_t t = item.llTotal, d = item.llDiscount, s = item.llSurcharge;
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  const int32_t iDocCoo = iCoo();
  item.bCancelled = 1;
  // The item's discount is cancelled with it; its surcharge sends no record of its own.
  if (d != 0) {
    m_pFanOut->MirrorItemDiscountCancel(m_iMovementDate, iNumber, iBit, iItem, d);
    m_pFanOut->XmlItemDiscountCancel(iDocCoo, m_iMovementDate, iNumber, iBit, iItem, d);
  }
  stMirrorItemCancel cancel{};
  cancel.iItem = iItem;
  cancel.iPartial = 0;
  cancel.szCode = "";
  cancel.iQuantityDecimals = 2;
  cancel.szUnit = "";
  cancel.iPriceDecimals = 2;
  cancel.szTaxCode = "";
  // The record shows the value before discounts and partial cancellations. An item of 5000 with
  // 2000 cancelled in part has a total of 3000, and its record says 3000 + 0 + 2000 = 5000.
  cancel.llValue = llSaturated(static_cast<__int128>(t) + d + item.llCancelledAmount);
  m_pFanOut->MirrorItemCancelC(m_iMovementDate, iNumber, iBit, cancel);
  m_pFanOut->XmlItemCancelC(iDocCoo, m_iMovementDate, iNumber, iBit, cancel);
  m_pFanOut->CtpItemCancel('S', 0, 0, iItem);
  m_pFanOut->PafItemCancel('S', 0, 0, iItem);

  // The day is charged without the part cancelled earlier, which was booked then. The discount is
  // added because the total is net of it: 4500 + 500 = 5000.
  const __int128 llCancelled = static_cast<__int128>(t) + d;
  if (bIsIssSymbol(item.szTaxSymbol)) {
    AddDay(kMfd4DayIssCancellations, llCancelled);
    AddDay(kMfd4DayIssNetSales, -static_cast<__int128>(t));
    AddDay(kMfd4DayIssSurcharges, -static_cast<__int128>(s));
    AddDay(kMfd4DayIssDiscounts, -static_cast<__int128>(d));
  } else {
    AddDay(kMfd4DayIcmsCancellations, llCancelled);
    AddDay(kMfd4DayIcmsSurcharges, -static_cast<__int128>(s));
    AddDay(kMfd4DayIcmsDiscounts, -static_cast<__int128>(d));
  }
  // The discount had already lowered the subtotal, so what is left to take off is the net total.
  AddSaturated(m_coupon.llCouponSubtotal, -static_cast<__int128>(t));
  AccumulateTaxTotal('-', item.szTaxSymbol, llSaturated(-static_cast<__int128>(t)), 0, 0);
  const int r = iFindRate(item.szTaxSymbol);
  // A symbol that has no rate gives a negative index, and then there are no document adjustments
  // to lower.
  if (r >= 0) {
    AddSaturated(m_accounts.aTax[r].llDocDiscounts, -static_cast<__int128>(d));
    AddSaturated(m_accounts.aTax[r].llDocSurcharges, -static_cast<__int128>(s));
  }
}

}  // namespace norvane
