// The Cupom Fiscal as a whole while it is read: the discount or surcharge on its subtotal (as a
// value or a percentage) with its breakdown over rates and items, their cancellations, and the
// payments with the Total before the first of them.
#include <cstring>
#include <limits>
#include <string_view>

#include "frame/library_log.h"
#include "mfd/mfd_cupom_reader.h"
#include "mfd/mfd_field_domains.h"
#include "mfd/mfd_formats.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int32_t kCouponBit = 1;
constexpr int32_t kFiscal = 1;
constexpr int kPercentScale = 10000;
constexpr uint8_t kSurchargeBit = 0x40;
constexpr uint8_t kPercentBit = 0x20;

template <size_t N>
std::string_view SlotView(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}

}  // namespace

int32_t CMfdCupomReader::iPercentField(int64_t llPercent) {
  constexpr int64_t llMax = std::numeric_limits<int32_t>::max();
  if (llPercent <= llMax && llPercent >= -llMax) return static_cast<int32_t>(llPercent);
  m_p.llSaturated(static_cast<__int128>(std::numeric_limits<int64_t>::max()) + 1);  // logs it once a run
  return static_cast<int32_t>(llPercent > 0 ? llMax : -llMax);
}

int CMfdCupomReader::iAdjustSubtotal(int iTemplate) {
  const uint8_t bFlags = m_cursor.bReadByte();
  int iBytes = 1;
  iIndexFrom1730(iTemplate, iBytes);
  const int64_t v = static_cast<int64_t>(m_cursor.qwReadLe64(iBytes));
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const int32_t iDay = m_p.m_iMovementDate;
  stMfdCoupon& c = m_coupon;
  using D = eMfdDayTotal;
  if (!m_bSubtotalShown) {
    fan.MirrorSubtotal(iDay, iNumber(), kCouponBit, kFiscal, c.llSubtotal);
    fan.XmlSubtotal(iCoo(), iDay, iNumber(), kCouponBit, kFiscal, c.llSubtotal);
    m_bSubtotalShown = true;
  }
  const bool bPercent = (bFlags & kPercentBit) != 0;
  const int32_t iIcmsOnly = m_p.m_accounts.bIssqnDiscountAllowed == 0 ? 1 : 0;
  if ((bFlags & kSurchargeBit) == 0) {
    int64_t llBase = c.llSubtotal, llIcms = c.llSubtotal;
    if (iIcmsOnly) {
      // Without discounts on ISSQN, a percentage is taken of the live ICMS items alone.
      __int128 llSum = 0;
      for (int n = 1; n <= c.iItems; ++n) {
        const stMfdCouponItem& item = c.items[static_cast<size_t>(n)];
        if (item.bCancelled == 0 && !bIssqn(item.szTaxCode)) llSum += item.llNet;
      }
      llIcms = m_p.llSaturated(llSum);
      if (bPercent) llBase = llIcms;
    }
    const int64_t d = bPercent ? m_p.llSaturated(static_cast<__int128>(llBase) * v / kPercentScale) : v;
    // A printer takes no more than the discount falls on: the subtotal, and in the default
    // generation without discounts on ISSQN the ICMS items it is spread over (generation 3 spreads
    // it only when they are the whole subtotal). More leaves the coupon or its items below zero.
    if (!bMfdItemNetHolds(c.llSubtotal, d) || (!m_bGen3 && !bMfdItemNetHolds(llIcms, d))) return 1;
    const int32_t iPercent = bPercent ? iPercentField(v) : 0;
    if (!bPercent) {
      fan.MirrorSubtotalDiscount(iDay, iNumber(), kCouponBit, kFiscal, iIcmsOnly, 0, d);
      fan.XmlSubtotalDiscount(iCoo(), iDay, iNumber(), kCouponBit, kFiscal, iIcmsOnly, 0, d);
      if (m_cOrderMark == 0) m_cOrderMark = 'D';
    }
    m_p.ApportionCouponTotals(d, llBase, kMfdApportionDiscount, bPercent ? v : 0);
    if (bPercent) {
      fan.MirrorSubtotalDiscount(iDay, iNumber(), kCouponBit, kFiscal, iIcmsOnly, iPercent, d);
      fan.XmlSubtotalDiscount(iCoo(), iDay, iNumber(), kCouponBit, kFiscal, iIcmsOnly, iPercent, d);
      if (m_cOrderMark == 0) m_cOrderMark = 'D';
    }
    // A second discount replaces the stored one and is taken off the subtotal again.
    c.llSubtotalDiscount = d;
    m_p.Add(c.llSubtotal, -static_cast<__int128>(d));
    m_cDiscountMark = bPercent ? 'P' : 'V';
    if (bPercent) m_llDiscountPercent = v;
    return 0;
  }
  const int64_t s = bPercent ? m_p.llSaturated(static_cast<__int128>(c.llSubtotal) * v / kPercentScale) : v;
  const int32_t iPercent = bPercent ? iPercentField(v) : 0;
  fan.MirrorSubtotalSurcharge(iDay, iNumber(), kCouponBit, kFiscal, iPercent, s);
  fan.XmlSubtotalSurcharge(iCoo(), iDay, iNumber(), kCouponBit, kFiscal, iPercent, s);
  if (m_cOrderMark == 0) m_cOrderMark = 'A';
  m_p.Add(m_p.m_ident.llGrandTotal, s);
  AddDay(D::kGrossSales, s);
  m_p.ApportionCouponTotals(s, c.llSubtotal, kMfdApportionSurcharge, bPercent ? v : 0);
  c.llSubtotalSurcharge = s;
  m_p.Add(c.llSubtotal, s);
  m_cSurchargeMark = bPercent ? 'P' : 'V';
  if (bPercent) m_llSurchargePercent = v;
  return 0;
}

void CMfdCupomReader::CancelSubtotalDiscount() {
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const int32_t iDay = m_p.m_iMovementDate;
  stMfdCoupon& c = m_coupon;
  const int64_t d = c.llSubtotalDiscount;
  fan.MirrorSubtotalDiscountCancel(iDay, iNumber(), kCouponBit, kFiscal, d);
  fan.XmlSubtotalDiscountCancel(iCoo(), iDay, iNumber(), kCouponBit, kFiscal, d);
  m_p.Add(c.llSubtotal, d);
  c.llSubtotalDiscount = 0;
  m_llDiscountPercent = 0;  // the discount mark stays
  if (m_cOrderMark == 'D') m_cOrderMark = c.llSubtotalSurcharge != 0 ? 'A' : 0;
  using D = eMfdDayTotal;
  for (int i = 0; i < kMfdTaxRates; ++i) {
    stTaxRateEntry& rate = m_p.m_accounts.aTax[i];
    const int64_t h = rate.llSubtotalDiscountShare;
    m_p.Add(rate.llTotal, h);
    m_p.Add(rate.llDocumentDiscounts, -static_cast<__int128>(h));
    m_p.Add(rate.llDocumentBase, h);
    if (m_p.bIssqnRate(i)) {
      AddDay(D::kIssqnDiscount, -static_cast<__int128>(h));
      AddDay(D::kIssqnTotal, h);
    } else {
      AddDay(D::kIcmsDiscount, -static_cast<__int128>(h));
    }
    rate.llSubtotalDiscountShare = 0;
    if (m_bGen3) rate.llDiscountToSpread = 0;
  }
  for (int n = 1; n <= c.iItems; ++n) c.items[static_cast<size_t>(n)].bWorkingSet = 0;
}

void CMfdCupomReader::CancelSubtotalSurcharge() {
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const int32_t iDay = m_p.m_iMovementDate;
  stMfdCoupon& c = m_coupon;
  const int64_t s = c.llSubtotalSurcharge;
  fan.MirrorSubtotalSurchargeCancel(iDay, iNumber(), kCouponBit, kFiscal, s);
  fan.XmlSubtotalSurchargeCancel(iCoo(), iDay, iNumber(), kCouponBit, kFiscal, s);
  m_p.Add(c.llSubtotal, -static_cast<__int128>(s));
  m_p.Add(m_llCancelledSurcharges, s);
  c.llSubtotalSurcharge = 0;
  m_llSurchargePercent = 0;
  if (m_cOrderMark == 'A') m_cOrderMark = c.llSubtotalDiscount != 0 ? 'D' : 0;
  // The surcharge stays in GT and the gross sales; its cancellation is counted instead.
  using D = eMfdDayTotal;
  for (int i = 0; i < kMfdTaxRates; ++i) {
    stTaxRateEntry& rate = m_p.m_accounts.aTax[i];
    const int64_t g = rate.llSubtotalSurchargeShare;
    m_p.Add(rate.llTotal, -static_cast<__int128>(g));
    m_p.Add(rate.llDocumentSurcharges, -static_cast<__int128>(g));
    m_p.Add(rate.llDocumentBase, -static_cast<__int128>(g));
    if (m_p.bIssqnRate(i)) {
      AddDay(D::kIssqnSurcharge, -static_cast<__int128>(g));
      AddDay(D::kIssqnCancel, g);
      AddDay(D::kIssqnTotal, -static_cast<__int128>(g));
    } else {
      AddDay(D::kIcmsSurcharge, -static_cast<__int128>(g));
      AddDay(D::kIcmsCancel, g);
    }
    rate.llSubtotalSurchargeShare = 0;
  }
  for (int n = 1; n <= c.iItems; ++n) c.items[static_cast<size_t>(n)].bWorkingSet = 0;
}

void CMfdCupomReader::Payment(int iTemplate) {
  IMfdFanOut& fan = *m_p.m_pFanOut;
  const int32_t iDay = m_p.m_iMovementDate;
  stMfdCoupon& c = m_coupon;
  ++m_iPaymentsRead;
  if (m_bTotalPending) {
    fan.MirrorTotal(iDay, iNumber(), kCouponBit, kFiscal, c.llSubtotal);
    fan.XmlTotal(iCoo(), iDay, iNumber(), kCouponBit, kFiscal, c.llSubtotal);
    c.llTotalAtFirstPayment = c.llSubtotal;
    c.llDocumentDiscounts = c.llSubtotalDiscount;
    c.llDocumentSurcharges = c.llSubtotalSurcharge;
    m_bTotalPending = false;
  }
  const int iMeansNumber = m_cursor.bReadByte();
  int iBytes = 1;
  iIndexFrom1736(iTemplate, iBytes);
  const int64_t a = static_cast<int64_t>(m_cursor.qwReadLe64(iBytes));
  // A means number outside 1 to 20 names no means: shown and staged without a name, booked on none.
  const bool bMeans = iMeansNumber >= 1 && iMeansNumber <= kMfdPaymentMeans;
  stMfdPaymentMeans* pMeans = bMeans ? &m_p.m_names.aPayment[iMeansNumber - 1] : nullptr;
  const char* szName = pMeans != nullptr ? pMeans->szName : "";
  fan.MirrorPayment(iDay, iNumber(), kCouponBit, kFiscal, szName, c.aszLines[0], c.aszLines[1], a);
  fan.XmlPayment(iCoo(), iDay, iNumber(), kCouponBit, kFiscal, szName, c.aszLines[0], c.aszLines[1], a);
  m_p.Add(m_llPaymentSum, a);
  if (m_llPaymentSum >= c.llSubtotal) c.llStoredChange = m_p.llSaturated(static_cast<__int128>(m_llPaymentSum) - c.llSubtotal);
  // The lines read before a payment were that payment's.
  std::memset(c.aszLines, 0, sizeof c.aszLines);
  c.iLines = 0;
  if (c.iPayments >= kMfdCouponPayments) return;  // shown, but neither staged nor booked

  const stMfdIdentification& ident = m_p.m_ident;
  stCtpPaymentRecord r{};
  SetSlot(r.szSerial, SlotView(ident.szSerial));
  r.bLetter = ident.bAdditionalMf;
  SetSlot(r.szModel, SlotView(ident.szModel));
  r.iCoo = iCoo();
  r.iCcf = m_p.iCounter(eMfdCounter::kCcf);
  r.iGnf = 0;
  SetSlot(r.szMeans, std::string_view(szName, strnlen(szName, kMfdNameSlot)));
  r.llValue = a;
  r.cReversal = 'N';
  r.llReversed = 0;
  fan.CtpStagePayment(iDay, iCrz(), r);
  fan.PafStagePayment(iDay, iCrz(), r);
  const stMfdCouponPayment entry{bMeans ? iMeansNumber - 1 : -1, a};
  c.aPayments[c.iPayments] = entry;
  if (pMeans != nullptr) {
    m_p.Add(pMeans->llAmount, a);
    if (pMeans->bLinked != 0 && c.iLinked < kMfdCouponLinkedPayments) c.aLinked[c.iLinked++] = entry;
  }
  ++c.iPayments;
}

}  // namespace norvane
