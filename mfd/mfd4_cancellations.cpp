// Generation 4 Cupom Fiscal cancellations: an item's discount or surcharge, the subtotal's, a
// whole item, part of an item's quantity, and the coupon itself.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_formats.h"
#include "mirror/mirror_items.h"

namespace norvane {

namespace {

constexpr int kTargetFirst = 1925;  // the item a cancellation 1858 names
constexpr int kTargetLast = 1936;
constexpr int kTargetWideFirst = 1931;  // two-byte item numbers from here
constexpr int kPartialPriceFirst = 1888;
constexpr int kPartialPriceLast = 1891;
constexpr int kPartialPriceSkipped = 4;
constexpr int kCouponKind = 1;
constexpr int kFiscal = 1;
constexpr int32_t kCounterLimit = 999999;
constexpr size_t kDocumentValueBytes = 32;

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
constexpr uint8_t kAdjustSurcharge = 2;

template <size_t N>
std::string_view SlotView(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}

}  // namespace

int CMfdParser4::iReadCancellation(CMfdCursor& cursor, int& iTemplate, stMfd4AdjustState& state) {
  state.bCancellationRead = true;
  state.bSkipAdjustmentCancel = false;
  state.iReferencedItem = 0;
  const uint8_t bKind = cursor.bReadByte();
  switch (bKind) {
    case kCancelItemDiscount:
    case kCancelItemSurcharge:
    case kCancelItem: {
      const int iTarget = cursor.iNextTemplate();
      if (iTarget < kTargetFirst || iTarget > kTargetLast) return 1;
      const int64_t llItem = cursor.dwReadLe(iTarget < kTargetWideFirst ? 1 : 2);
      cursor.Skip(1);  // the tax code: the item's own symbol decides
      cursor.Skip((iTarget - kTargetFirst) % 6 + 1);
      if (!bMfd4ItemSlot(llItem)) return 1;
      state.iReferencedItem = static_cast<int>(llItem);
      if (bKind != kCancelItem) {
        // The adjustment cancellation that must follow repeats this one: it only consumes its bytes.
        iTemplate = cursor.iNextTemplate();
        if (iTemplate < kMfd4TemplateAdjustCancelFirst || iTemplate > kMfd4TemplateAdjustCancelLast) return 1;
        state.bSkipAdjustmentCancel = true;
      }
      break;
    }
    default:
      break;
  }
  const int r = state.iReferencedItem;
  switch (bKind) {
    case kCancelItemDiscount:
      CancelItemDiscount(r);
      break;
    case kCancelItemSurcharge:
      CancelItemSurcharge(r);
      break;
    case kCancelSubtotalDiscount:
      CancelSubtotalDiscount(state);
      break;
    case kCancelSubtotalSurcharge:
      CancelSubtotalSurcharge(state);
      break;
    case kCancelItem: {
      const stMfd4CouponItem& item = m_pItems[static_cast<size_t>(r)];
      if (item.llDiscount != 0 || item.llSurcharge != 0) state.bSkipAdjustmentCancel = true;
      CancelWholeItem(r);
      break;
    }
    case kCancelCoupon: {
      state.bCouponCancelled = true;
      for (int n = 1; n <= kMfd4LastItem; ++n) {
        stMfd4CouponItem& item = m_pItems[static_cast<size_t>(n)];
        if (bItemPresent(item)) item.bCancelled = 1;
      }
      // Each value is taken when present, so that the 32 bytes of a value are never read as
      // the coupon's trailer.
      iTemplate = cursor.iNextTemplate();
      if (iTemplate == kMfd4TemplateSeparatedText) {
        ReadSeparatedText(cursor);
        iTemplate = cursor.iNextTemplate();
      }
      if (iTemplate == kMfd4TemplateDocumentValue) {
        iStoreBase64Value(cursor);
        cursor.Skip(kDocumentValueBytes);
        iTemplate = cursor.iNextTemplate();
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

int CMfdParser4::iReadAdjustmentCancel(CMfdCursor& cursor, int iTemplate, stMfd4AdjustState& state) {
  const uint8_t bKind = cursor.bReadByte();
  cursor.Skip(1);  // the tax code
  cursor.Skip(iTemplate - kMfd4TemplateAdjustCancelFirst + 1);
  if (state.bSkipAdjustmentCancel) return 0;
  if (bKind != kAdjustDiscount && bKind != kAdjustSurcharge) return 0;
  // Without a 1858 that named an item there is nothing to act on.
  if (!bMfd4ItemSlot(state.iReferencedItem)) return 1;
  if (bKind == kAdjustDiscount) {
    CancelItemDiscount(state.iReferencedItem);
  } else {
    CancelItemSurcharge(state.iReferencedItem);
  }
  return 0;
}

int CMfdParser4::iReadItemCancel(CMfdCursor& cursor, int iTemplate, stMfd4AdjustState& state) {
  int64_t llItem = 0;
  switch (iTemplate) {
    case kMfd4TemplateCancelItem: llItem = cursor.dwReadLe(1); break;
    case kMfd4TemplateCancelItem255: llItem = static_cast<int64_t>(cursor.dwReadLe(1)) + 255; break;
    default: llItem = cursor.dwReadLe(2); break;
  }
  if (!bMfd4ItemSlot(llItem)) return 1;
  state.bItemCancelled = true;
  CancelWholeItem(static_cast<int>(llItem));
  return 0;
}

int CMfdParser4::iReadPartialCancel(CMfdCursor& cursor, int iTemplate, stMfd4ItemCall& items,
                                    stMfd4AdjustState& state) {
  const uint8_t bFlags = cursor.bReadByte();
  int64_t llItem = cursor.bReadByte();
  if (bFlags & 0x01) llItem += 256;
  if (bFlags & 0x02) llItem += 512;
  const int iPriceDecimals = (bFlags & 0x20) ? 3 : 2;
  const int iQuantityDecimals = (bFlags & 0x10) ? 3 : 2;
  const int32_t iRounding = (bFlags & 0x40) ? 1 : 0;
  const int64_t q = static_cast<int64_t>(cursor.qwReadLe64(iTemplate - kMfd4TemplatePartialFirst + 1));
  const int iPriceTemplate = cursor.iNextTemplate();
  if (iPriceTemplate < kPartialPriceFirst || iPriceTemplate > kPartialPriceLast) return 1;
  cursor.Skip(kPartialPriceSkipped);
  const int64_t u = static_cast<int64_t>(cursor.qwReadLe64(iPriceTemplate - kPartialPriceFirst + 1));
  if (!bMfd4ItemSlot(llItem)) return 1;
  items.iQuantityDecimals = iQuantityDecimals;
  items.iPriceDecimals = iPriceDecimals;
  const int iItem = static_cast<int>(llItem);
  stMfd4CouponItem& item = m_pItems[static_cast<size_t>(iItem)];
  const int64_t llPriceScale = llPowerOfTen(iPriceDecimals), llQuantityScale = llPowerOfTen(iQuantityDecimals);
  // The amount the printer priced, and the same quantity at the item's own price.
  const int64_t a = llSaturated(ItemTotalTruncated(u, q, llPriceScale, llQuantityScale));
  const int64_t a2 = llSaturated(ItemTotalTruncated(item.llUnitPrice, q, llPriceScale, llQuantityScale));

  const bool bPlain = iItem == items.iNextItem - 1 && !state.bItemCancelled && !state.bCancellationRead;
  stMirrorItemCancel cancel{};
  cancel.iItem = iItem;
  cancel.iPartial = 1;
  cancel.szCode = bPlain ? "" : item.szCode;
  cancel.llQuantity = q;
  cancel.iQuantityDecimals = iQuantityDecimals;
  cancel.szUnit = item.szUnit;
  cancel.llPrice = item.llUnitPrice;
  cancel.iPriceDecimals = iPriceDecimals;
  cancel.szTaxCode = item.szTaxSymbol;
  cancel.iIat = iRounding;
  cancel.llValue = a;
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  m_pFanOut->MirrorItemCancelC(m_iMovementDate, iNumber, iBit, cancel);
  m_pFanOut->XmlItemCancelC(m_coupon.iCouponCoo, m_iMovementDate, iNumber, iBit, cancel);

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
  const int32_t iQuantity = static_cast<int32_t>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
  m_pFanOut->CtpItemCancel('P', iQuantity, a2, iItem);
  m_pFanOut->PafItemCancel('P', iQuantity, a2, iItem);
  return 0;
}

void CMfdParser4::CancelItemDiscount(int iItem) {
  stMfd4CouponItem& item = m_pItems[static_cast<size_t>(iItem)];
  const int64_t d = item.llDiscount;
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  const int32_t iCrz = m_counters.ai[kTotalsCrzBC];
  m_pFanOut->MirrorItemDiscountCancel(m_iMovementDate, iNumber, iBit, iItem, d);
  m_pFanOut->XmlItemDiscountCancel(m_coupon.iCouponCoo, m_iMovementDate, iNumber, iBit, iItem, d);
  m_pFanOut->CtpItemDiscount(m_iMovementDate, iCrz, 0, iItem);
  m_pFanOut->PafItemDiscount(m_iMovementDate, iCrz, 0, iItem);
  AccumulateTaxKind(item.szTaxSymbol, 3, d);
  if (bIsIssSymbol(item.szTaxSymbol)) {
    AddDay(kMfd4DayIssDiscounts, -static_cast<__int128>(d));
    AddDay(kMfd4DayIssNetSales, d);
  } else {
    AddDay(kMfd4DayIcmsDiscounts, -static_cast<__int128>(d));
  }
  AddSaturated(m_coupon.llCouponSubtotal, d);
  AddSaturated(item.llTotal, d);
  item.llDiscount = 0;
}

void CMfdParser4::CancelItemSurcharge(int iItem) {
  stMfd4CouponItem& item = m_pItems[static_cast<size_t>(iItem)];
  const int64_t s = item.llSurcharge;
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  const int32_t iCrz = m_counters.ai[kTotalsCrzBC];
  m_pFanOut->MirrorItemSurchargeCancel(m_iMovementDate, iNumber, iBit, iItem, s);
  m_pFanOut->XmlItemSurchargeCancel(m_coupon.iCouponCoo, m_iMovementDate, iNumber, iBit, iItem, s);
  m_pFanOut->CtpItemSurcharge(m_iMovementDate, iCrz, 0, iItem);
  m_pFanOut->PafItemSurcharge(m_iMovementDate, iCrz, 0, iItem);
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

void CMfdParser4::CancelSubtotalDiscount(stMfd4AdjustState& state) {
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  const int64_t llDiscount = m_coupon.llSubtotalDiscount;
  m_pFanOut->MirrorSubtotalDiscountCancel(m_iMovementDate, iNumber, iBit, kFiscal, llDiscount);
  m_pFanOut->XmlSubtotalDiscountCancel(m_coupon.iCouponCoo, m_iMovementDate, iNumber, iBit, kFiscal, llDiscount);
  AddSaturated(m_coupon.llCouponSubtotal, llDiscount);
  m_coupon.llSubtotalDiscount = 0;
  state.llDiscountPercent = 0;
  if (state.cAdjustmentOrder == 'D') state.cAdjustmentOrder = m_coupon.llSubtotalSurcharge != 0 ? 'A' : '\0';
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
    rate.llKeptSubtotalDiscount = 0;
    rate.llDocSubtotalDiscount = 0;
  }
  for (int n = 1; n <= kMfd4LastItem; ++n) {
    stMfd4CouponItem& item = m_pItems[static_cast<size_t>(n)];
    if (bItemPresent(item)) item.bNetSet = 0;
  }
}

void CMfdParser4::CancelSubtotalSurcharge(stMfd4AdjustState& state) {
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  const int64_t llSurcharge = m_coupon.llSubtotalSurcharge;
  m_pFanOut->MirrorSubtotalSurchargeCancel(m_iMovementDate, iNumber, iBit, kFiscal, llSurcharge);
  m_pFanOut->XmlSubtotalSurchargeCancel(m_coupon.iCouponCoo, m_iMovementDate, iNumber, iBit, kFiscal, llSurcharge);
  AddSaturated(m_coupon.llCouponSubtotal, -static_cast<__int128>(llSurcharge));
  AddSaturated(state.llCancelledSurcharge, llSurcharge);
  m_coupon.llSubtotalSurcharge = 0;
  state.llSurchargePercent = 0;
  if (state.cAdjustmentOrder == 'A') state.cAdjustmentOrder = m_coupon.llSubtotalDiscount != 0 ? 'D' : '\0';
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

void CMfdParser4::CancelWholeItem(int iItem) {
  stMfd4CouponItem& item = m_pItems[static_cast<size_t>(iItem)];
  const int64_t t = item.llTotal, d = item.llDiscount, s = item.llSurcharge;
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  const int32_t iCoo = m_coupon.iCouponCoo;
  item.bCancelled = 1;
  // The item's discount is cancelled with it; its surcharge sends no record of its own.
  if (d != 0) {
    m_pFanOut->MirrorItemDiscountCancel(m_iMovementDate, iNumber, iBit, iItem, d);
    m_pFanOut->XmlItemDiscountCancel(iCoo, m_iMovementDate, iNumber, iBit, iItem, d);
  }
  stMirrorItemCancel cancel{};
  cancel.iItem = iItem;
  cancel.iPartial = 0;
  cancel.szCode = "";
  cancel.iQuantityDecimals = 2;
  cancel.szUnit = "";
  cancel.iPriceDecimals = 2;
  cancel.szTaxCode = "";
  cancel.llValue = llSaturated(static_cast<__int128>(t) + d + item.llCancelledAmount);
  m_pFanOut->MirrorItemCancelC(m_iMovementDate, iNumber, iBit, cancel);
  m_pFanOut->XmlItemCancelC(iCoo, m_iMovementDate, iNumber, iBit, cancel);
  m_pFanOut->CtpItemCancel('S', 0, 0, iItem);
  m_pFanOut->PafItemCancel('S', 0, 0, iItem);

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
  AddSaturated(m_coupon.llCouponSubtotal, -static_cast<__int128>(t));
  AccumulateTaxTotal('-', item.szTaxSymbol, llSaturated(-static_cast<__int128>(t)), 0, 0);
  const int r = iFindRate(item.szTaxSymbol);
  if (r >= 0) {
    AddSaturated(m_accounts.aTax[r].llDocDiscounts, -static_cast<__int128>(d));
    AddSaturated(m_accounts.aTax[r].llDocSurcharges, -static_cast<__int128>(s));
  }
}

void CMfdParser4::ReadSeparatedText(CMfdCursor& cursor) {
  std::memset(m_owner.szSeparatedText, 0, sizeof m_owner.szSeparatedText);
  cursor.nReadText(m_owner.szSeparatedText, sizeof m_owner.szSeparatedText);
  iConvert(m_owner.szSeparatedText);
}

void CMfdParser4::CancelCouponTotals() {
  StepCounter(m_counters.ai[kTotalsCfcBC], kCounterLimit);
  StepCounter(m_counters.ai[kTotalsCfcGeneralC], kCounterLimit);
  for (stMfd4TaxRate& rate : m_accounts.aTax) {
    const int64_t t = rate.llDocTotal, d = rate.llDocDiscounts, s = rate.llDocSurcharges;
    const __int128 llCancelled = static_cast<__int128>(t) + d;
    if (bIsIssSymbol(rate.szSymbol)) {
      AddDay(kMfd4DayIssNetSales, -static_cast<__int128>(t));
      AddDay(kMfd4DayIssCancellations, llCancelled);
      AddDay(kMfd4DayIssDiscounts, -static_cast<__int128>(d));
      AddDay(kMfd4DayIssSurcharges, -static_cast<__int128>(s));
    } else {
      AddDay(kMfd4DayIcmsCancellations, llCancelled);
      AddDay(kMfd4DayIcmsDiscounts, -static_cast<__int128>(d));
      AddDay(kMfd4DayIcmsSurcharges, -static_cast<__int128>(s));
    }
    AddSaturated(rate.llDayTotal, -static_cast<__int128>(t));
  }
  m_pFanOut->CtpCancelAllItems();
  m_pFanOut->CtpCancelPayments();
  m_pFanOut->PafCancelPayments();
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  m_pFanOut->MirrorCouponCancelled(m_iMovementDate, iNumber, iBit);
  m_pFanOut->XmlCouponCancelled(m_coupon.iCouponCoo, m_iMovementDate, iNumber, iBit);
  ClearDocumentTaxFields();
}

}  // namespace norvane
