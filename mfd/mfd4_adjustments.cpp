// Generation 4 Cupom Fiscal discounts and surcharges: on an item, by value or percentage of its
// total, and on the subtotal, spread over the rates and the items.
#include <algorithm>
#include <cstdint>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_field_domains.h"

namespace norvane {

namespace {

// The twelve reference templates form two runs of six: 1906 to 1911 carry a one-byte item number,
// 1912 to 1917 a two-byte one. The place within the run gives the length of the tail, 1 to 6
// bytes.
constexpr int kReferenceFirst = 1906;  // item reference after an item adjustment
constexpr int kReferenceLast = 1917;
constexpr int kReferenceWideFirst = 1912;  // two-byte item numbers from here
constexpr int kPercentScale = 10000;       // hundredths of a percent
constexpr int kCouponKind = 1;
constexpr int kFiscal = 1;

constexpr uint8_t kOnSubtotal = 0x80;
constexpr uint8_t kSurcharge = 0x40;
constexpr uint8_t kPercentage = 0x20;

// Narrows the percentage for the records, which take 32 bits. The amounts are worked out from the
// full 64-bit value, so a clamp here changes no total.
int32_t iPercentArgument(int64_t llPercent) {
  return static_cast<int32_t>(std::clamp<int64_t>(llPercent, INT32_MIN, INT32_MAX));
}

}  // namespace

// Reads the flag byte and the value, then sends a subtotal adjustment to bAdjustSubtotal and an
// item adjustment to AdjustItem. An item adjustment is checked before anything is booked, so
// kUnreadable leaves the totals as they were.
eMfd4Sub CMfdParser4::CouponAdjustment(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call) {
  const uint8_t bFlags = cursor.bReadByte();
  // The template number gives the width of the value: the first adjustment template has one byte,
  // and the next ones a byte more apiece.
  const int64_t llValue = static_cast<int64_t>(cursor.qwReadLe64(iTemplate - kMfd4TemplateAdjustFirst + 1));
  const bool bSurcharge = (bFlags & kSurcharge) != 0;
  const bool bPercent = (bFlags & kPercentage) != 0;
  if (bFlags & kOnSubtotal) {
    if (!bAdjustSubtotal(bSurcharge, bPercent, llValue, call)) {
      cursor.Skip(-(1 + (iTemplate - kMfd4TemplateAdjustFirst + 1)));  // behind the template word
      return eMfd4Sub::kUnreadable;
    }
    return eMfd4Sub::kTaken;
  }
  // With no reference template behind the value, the adjustment falls on the item before the next
  // free number, the last one sold.
  int64_t llItem = call.item.iNextItem - 1;
  // An item number that names no slot leaves the cursor behind the template word that carried
  // it, so that the report shows that template.
  int64_t llBack = 1 + (iTemplate - kMfd4TemplateAdjustFirst + 1);
  const int iNext = cursor.iNextTemplate();
  if (iNext >= kReferenceFirst && iNext <= kReferenceLast) {
    const int iWidth = iNext < kReferenceWideFirst ? 1 : 2;
    llItem = cursor.dwReadLe(iWidth);
    cursor.Skip(1);  // the tax code: the item's own symbol decides
    // For template 1913 the number takes 2 bytes, the tax code 1 and the tail 7 % 6 + 1 = 2, so
    // llBack becomes 5.
    cursor.Skip((iNext - kReferenceFirst) % 6 + 1);
    llBack = iWidth + 1 + (iNext - kReferenceFirst) % 6 + 1;
  } else {
    // The word read ahead was no reference. It goes back, so that the caller meets it as the next
    // template.
    cursor.Skip(-2);
  }
  // This test must stay ahead of the narrowing to int and the indexing of m_pItems, because the
  // number comes straight from the data.
  if (!bMfd4ItemSlot(llItem)) {
    cursor.Skip(-llBack);
    return eMfd4Sub::kUnreadable;
  }
  const int iItem = static_cast<int>(llItem);
  const stMfd4CouponItem& item = m_pItems[static_cast<size_t>(iItem)];
  // The product is formed in 128 bits, so it cannot overflow, and the division drops the fraction:
  // 10.00% of 1999 is 1999 * 1000 / 10000 = 199.
  const int64_t llAmount =
      bPercent ? llSaturated(static_cast<__int128>(item.llTotal) * llValue / kPercentScale) : llValue;
  if (!bSurcharge && !bMfdItemNetHolds(item.llTotal, llAmount)) {
    cursor.Skip(-llBack);
    return eMfd4Sub::kUnreadable;
  }
  AdjustItem(iItem, bSurcharge, bPercent ? llValue : 0, llAmount);
  return eMfd4Sub::kTaken;
}

// Books an adjustment whose amount is already settled. Both directions move the item total, the
// coupon subtotal and the day's figures for the item's tax; a surcharge also raises the grand
// total and gross sales, which a discount leaves alone.
void CMfdParser4::AdjustItem(int iItem, bool bSurcharge, int64_t llPercent, int64_t llAmount) {
  stMfd4CouponItem& item = CouponItemSlot(iItem);
  const bool bIss = bIsIssSymbol(item.szTaxSymbol) == 1;
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  const int32_t iPercent = iPercentArgument(llPercent);
  if (!bSurcharge) {
    item.llDiscount = llAmount;
    // The cast comes before the minus sign, since negating the lowest 64-bit value in its own type
    // would overflow.
    AddSaturated(m_coupon.llCouponSubtotal, -static_cast<__int128>(llAmount));
    AddSaturated(item.llTotal, -static_cast<__int128>(llAmount));
    if (bIss) {
      AddDay(kMfd4DayIssDiscounts, llAmount);
      AddDay(kMfd4DayIssNetSales, -static_cast<__int128>(llAmount));
    } else {
      AddDay(kMfd4DayIcmsDiscounts, llAmount);
    }
    m_pFanOut->MirrorItemDiscount(m_iMovementDate, iNumber, iBit, iItem, iPercent, llAmount);
    m_pFanOut->XmlItemDiscount(iCoo(), m_iMovementDate, iNumber, iBit, iItem, iPercent, llAmount);
    m_pFanOut->CtpItemDiscount(m_iMovementDate, iCrz(), llAmount, iItem);
    m_pFanOut->PafItemDiscount(m_iMovementDate, iCrz(), llAmount, iItem);
  } else {
    item.llSurcharge = llAmount;
    AddSaturated(m_coupon.llCouponSubtotal, llAmount);
    AddSaturated(item.llTotal, llAmount);
    if (bIss) {
      AddDay(kMfd4DayIssSurcharges, llAmount);
      AddDay(kMfd4DayIssNetSales, llAmount);
    } else {
      AddDay(kMfd4DayIcmsSurcharges, llAmount);
    }
    AddSaturated(m_accounts.llGrandTotal, llAmount);
    AddDay(kMfd4DayGrossSales, llAmount);
    m_pFanOut->MirrorItemSurcharge(m_iMovementDate, iNumber, iBit, iItem, iPercent, llAmount);
    m_pFanOut->XmlItemSurcharge(iCoo(), m_iMovementDate, iNumber, iBit, iItem, iPercent, llAmount);
    m_pFanOut->CtpItemSurcharge(m_iMovementDate, iCrz(), llAmount, iItem);
    m_pFanOut->PafItemSurcharge(m_iMovementDate, iCrz(), llAmount, iItem);
  }
  // Kinds 0 and 1 book a discount and a surcharge; CancelItemDiscount and CancelItemSurcharge pass
  // 3 and 4 to undo them.
  AccumulateTaxKind(item.szTaxSymbol, bSurcharge ? 1 : 0, llAmount);
  ApplyApportionedAmounts();
}

// Returns false when the base cannot carry the discount; a surcharge is not tested. A pending
// subtotal record has gone out by then even if the discount is refused.
bool CMfdParser4::bAdjustSubtotal(bool bSurcharge, bool bPercent, int64_t llValue, stMfd4CouponCall& call) {
  const int32_t iNumber = iRangeNumber();
  const int32_t iBit = iDocumentBit(kCouponKind);
  const int32_t iDocCoo = iCoo();
  // This is a reference into the coupon, so the steps that need the subtotal before the adjustment
  // must run ahead of the AddSaturated on it.
  int64_t& llSubtotal = m_coupon.llCouponSubtotal;
  if (call.bSubtotalPending) {
    m_pFanOut->MirrorSubtotal(m_iMovementDate, iNumber, iBit, kFiscal, llSubtotal);
    m_pFanOut->XmlSubtotal(iDocCoo, m_iMovementDate, iNumber, iBit, kFiscal, llSubtotal);
    call.bSubtotalPending = false;
  }
  const int32_t iPercent = bPercent ? iPercentArgument(llValue) : 0;
  if (!bSurcharge) {
    int64_t llBase = llSubtotal;
    if (bPercent && m_owner.bIssDiscountAllowed != 1) {
      // Without discounts on ISS the percentage falls on the live ICMS items alone.
      __int128 llIcms = 0;
      // The cap keeps the loop inside the item slots. With no item sold the loop does not run, the
      // base is 0 and so is the amount.
      const int iLast = std::min(call.item.iNextItem - 1, kMfd4LastItem);
      for (int n = 1; n <= iLast; ++n) {
        const stMfd4CouponItem& item = m_pItems[static_cast<size_t>(n)];
        if (!item.bCancelled && bIsIssSymbol(item.szTaxSymbol) == 0) llIcms += item.llTotal;
      }
      llBase = llSaturated(llIcms);
    }
    // With a subtotal of 10000, of which 8000 is ICMS, a 5.00% discount barred from ISS gives 8000
    // * 500 / 10000 = 400, not 500.
    const int64_t llAmount = bPercent ? llSaturated(static_cast<__int128>(llBase) * llValue / kPercentScale) : llValue;
    // A printer takes no more than the discount falls on; more leaves the coupon or its items
    // below zero.
    if (!bMfdItemNetHolds(llBase, llAmount)) return false;
    const int32_t iIcms = m_owner.bIssDiscountAllowed == 0 ? 1 : 0;
    m_pFanOut->MirrorSubtotalDiscount(m_iMovementDate, iNumber, iBit, kFiscal, iIcms, iPercent, llAmount);
    m_pFanOut->XmlSubtotalDiscount(iDocCoo, m_iMovementDate, iNumber, iBit, kFiscal, iIcms, iPercent, llAmount);
    // The letter keeps which adjustment came first, so a later one of the other direction leaves
    // it alone. Cancelling the subtotal adjustment it names changes it.
    if (call.cAdjustmentOrder == '\0') call.cAdjustmentOrder = 'D';
    ApportionCouponTotals(llAmount, llBase, 0, bPercent ? llValue : 0);
    m_coupon.llSubtotalDiscount = llAmount;
    AddSaturated(llSubtotal, -static_cast<__int128>(llAmount));
    call.cDiscountForm = bPercent ? 'P' : 'V';
    if (bPercent) call.llDiscountPercent = llValue;
    return true;
  }
  // A percentage surcharge falls on the whole subtotal, ISS items included, whatever
  // bIssDiscountAllowed says.
  const int64_t llAmount =
      bPercent ? llSaturated(static_cast<__int128>(llSubtotal) * llValue / kPercentScale) : llValue;
  m_pFanOut->MirrorSubtotalSurcharge(m_iMovementDate, iNumber, iBit, kFiscal, iPercent, llAmount);
  m_pFanOut->XmlSubtotalSurcharge(iDocCoo, m_iMovementDate, iNumber, iBit, kFiscal, iPercent, llAmount);
  if (call.cAdjustmentOrder == '\0') call.cAdjustmentOrder = 'A';
  AddSaturated(m_accounts.llGrandTotal, llAmount);
  AddDay(kMfd4DayGrossSales, llAmount);
  ApportionCouponTotals(llAmount, llSubtotal, 1, bPercent ? llValue : 0);
  m_coupon.llSubtotalSurcharge = llAmount;
  AddSaturated(llSubtotal, llAmount);
  call.cSurchargeForm = bPercent ? 'P' : 'V';
  if (bPercent) call.llSurchargePercent = llValue;
  return true;
}

}  // namespace norvane
