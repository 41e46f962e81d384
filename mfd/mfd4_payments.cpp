// A generation 4 Cupom Fiscal's payments and what closes it: the Total before the first
// payment, the payment block a later voucher or cancellation reads, Sum and Change, the
// cancelled coupon taken back out of the day, the additional coupon and the closing records the
// coupon stages for the Ato COTEPE, PAF-ECF and SPED files.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/library_log.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_formats.h"
#include "mirror/mirror_blocks.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

// Turns each payment template of a coupon into printed lines, file records and day totals, then
// settles the coupon. The call structure carries the running paid sum and flags from one payment
// to the next; m_coupon.payments keeps the amounts and means indexes, and m_accounts holds the
// day's totals. CouponPayment fills all three, SumAndChange derives the change from the paid sum,
// and CancelCouponTotals walks the stored payments and the per-rate document totals to reverse
// what they added. A cancellation can therefore only reverse payments that were stored, and it
// needs the document totals still uncleared. Amounts are cents, computed in 128 bits and held at
// the 64-bit limits.
constexpr int32_t kCouponBit = 1;
constexpr int32_t kFiscal = 1;
// Payment templates run in groups of six, and the place within the group gives the width of the
// amount in bytes.
constexpr int kTemplatePaymentFirst = 1736;
constexpr int kAmountWidths = 6;
constexpr int32_t kCounterLimit = 999999;
constexpr int kClosingLines = 8;
constexpr size_t kClosingLineChars = 57;
constexpr size_t kClosingTextSize = 561;
constexpr int kCounterBlockSlots = 11;

}  // namespace

// Takes one payment: reads it, shows it, stages it and books it on its means. The early returns
// still report kTaken because the template's bytes have been read by then.
eMfd4Sub CMfdParser4::CouponPayment(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call) {
  stMfd4CouponPayments& payments = m_coupon.payments;
  const int32_t iNumber = iRangeNumber();
  // Counts every payment template, also one that finds the payment list full, so SumAndChange can
  // tell a single payment from several.
  ++call.iPaymentTemplates;
  // The first payment fixes the coupon's total, discount and surcharge in the payment block.
  // Clearing the flag keeps later payments from sending Total again.
  if (call.bBeforeFirstPayment) {
    m_pFanOut->MirrorTotal(m_iMovementDate, iNumber, kCouponBit, kFiscal, m_coupon.llCouponSubtotal);
    m_pFanOut->XmlTotal(iCoo(), m_iMovementDate, iNumber, kCouponBit, kFiscal, m_coupon.llCouponSubtotal);
    payments.llCouponTotal = m_coupon.llCouponSubtotal;
    payments.llDocDiscount = m_coupon.llSubtotalDiscount;
    payments.llDocSurcharge = m_coupon.llSubtotalSurcharge;
    call.bBeforeFirstPayment = false;
  }
  const int iMeans = cursor.bReadByte();
  cursor.Skip(2);
  // The amount is 1 to 6 bytes wide: template 1736 gives 0 % 6 + 1 = 1 byte, 1741 gives 6, and
  // 1742 starts again at 1.
  const int64_t a = static_cast<int64_t>(cursor.qwReadLe64((iTemplate - kTemplatePaymentFirst) % kAmountWidths + 1));
  // A number outside 1 to 20 names no means: shown and staged without a name, booked on none.
  stMfd4PaymentMeans* pMeans = iMeans >= 1 && iMeans <= kMfd4PaymentMeans ? &m_accounts.aPayment[iMeans - 1] : nullptr;
  const char* szName = pMeans != nullptr ? pMeans->szName : "";
  const auto& l = m_coupon.szFreeText;
  m_pFanOut->MirrorPaymentC(m_iMovementDate, iNumber, kCouponBit, kFiscal, szName, l[0], l[1], a);
  m_pFanOut->XmlPayment(iCoo(), m_iMovementDate, iNumber, kCouponBit, kFiscal, szName, l[0], l[1], a);
  AddSaturated(call.llPaidSum, a);
  // Recomputed at each payment once the subtotal is covered: 50.00 and then 20.00 on a subtotal of
  // 60.00 leave it untouched first, then set it to 10.00.
  if (call.llPaidSum >= m_coupon.llCouponSubtotal) {
    payments.llChange = llSaturated(static_cast<__int128>(call.llPaidSum) - m_coupon.llCouponSubtotal);
  }
  // The lines read before a payment were that payment's.
  std::memset(m_coupon.szFreeText, 0, sizeof m_coupon.szFreeText);
  m_coupon.iFreeTextLines = 0;
  // With the list full the payment has been shown and counted in the paid sum, but it is neither
  // staged nor booked on its means. CancelCouponTotals, which works from the list, thus has
  // nothing to take back for it.
  if (payments.iPaymentCount < 0 || payments.iPaymentCount >= kMfd4CouponPayments) return eMfd4Sub::kTaken;

  stCtpPaymentRecord r{};
  SetSlot(r.szSerial, SlotText(m_ident.szEcfSerial));
  r.bLetter = m_ident.cMfAdditional;
  SetSlot(r.szModel, SlotText(m_ident.szModel));
  r.iCoo = iCoo();
  r.iCcf = m_counters.ai[kTotalsCcfBC];
  r.iGnf = 0;
  SetSlot(r.szMeans, SlotText(szName, sizeof(stMfd4PaymentMeans::szName)));
  r.llValue = a;
  r.cReversal = 'N';
  r.llReversed = 0;
  m_pFanOut->CtpStagePayment(m_iMovementDate, iCrz(), r);
  m_pFanOut->PafStagePayment(m_iMovementDate, iCrz(), r);
  const int n = payments.iPaymentCount++;
  // An index of -1 keeps the payment in the list while telling CancelCouponTotals that no means
  // was credited.
  payments.iMeansIndex[n] = pMeans != nullptr ? iMeans - 1 : -1;
  payments.llPaymentAmount[n] = a;
  if (pMeans == nullptr) return eMfd4Sub::kTaken;
  AddSaturated(pMeans->llAmount, a);
  if (pMeans->bLinked == 0) return eMfd4Sub::kTaken;
  // Only the linked list is full here: the payment is already staged, stored and booked, so just
  // its linked entry is dropped and logged.
  if (payments.iLinkedCount < 0 || payments.iLinkedCount >= kMfd4LinkedPayments) {
    LibraryLogOddity("MFD: COO %d: pagamento %d em meio vinculado encontra cheia a lista de %d pagamentos vinculados; "
                "fica fora dela",
                iCoo(), n + 1, kMfd4LinkedPayments);
    return eMfd4Sub::kTaken;
  }
  payments.iLinkedMeansIndex[payments.iLinkedCount] = iMeans - 1;
  payments.llLinkedAmount[payments.iLinkedCount] = a;
  ++payments.iLinkedCount;
  return eMfd4Sub::kTaken;
}

// Sends Sum only for two or more payments, and Change only when more was paid than the subtotal.
// The change is also added to the day's total, which CancelCouponTotals lowers again by
// payments.llChange.
void CMfdParser4::SumAndChange(const stMfd4CouponCall& call) {
  const int32_t iNumber = iRangeNumber();
  if (call.iPaymentTemplates >= 2) {
    m_pFanOut->MirrorSum(m_iMovementDate, iNumber, kCouponBit, kFiscal, call.llPaidSum);
    m_pFanOut->XmlSum(m_iMovementDate, iNumber, kCouponBit, kFiscal, call.llPaidSum);
  }
  // A cancelled coupon without a stored payment has no change to show or book.
  if (call.bCouponCancelled && m_coupon.payments.iPaymentCount < 1) return;
  const int64_t llChange = llSaturated(static_cast<__int128>(call.llPaidSum) - m_coupon.llCouponSubtotal);
  if (llChange <= 0) return;
  m_pFanOut->MirrorChange(m_iMovementDate, iNumber, kCouponBit, kFiscal, llChange);
  m_pFanOut->XmlChange(iCoo(), m_iMovementDate, iNumber, kCouponBit, kFiscal, llChange);
  AddSaturated(m_accounts.allDay[kMfd4DayChange], llChange);
}

// Moves the coupon from the day's sales to its cancellations, rate by rate, then takes its
// payments and change back out.
void CMfdParser4::CancelCouponTotals() {
  StepCounter(m_counters.ai[kTotalsCfcBC], kCounterLimit);
  StepCounter(m_counters.ai[kTotalsCfcGeneralC], kCounterLimit);
  int64_t* allDay = m_accounts.allDay;
  for (stMfd4TaxRate& rate : m_accounts.aTax) {
    const int64_t llTotal = rate.llDocTotal;
    const int64_t llDiscounts = rate.llDocDiscounts;
    const int64_t llSurcharges = rate.llDocSurcharges;
    // The document total is already net of discounts, so they are added back: 10.00 sold with 1.00
    // off has a total of 9.00 and cancels as 10.00, while the 1.00 leaves the day's discounts.
    const __int128 llCancelled = static_cast<__int128>(llTotal) + llDiscounts;
    // The fixed totalisers divide here too: F1 has a digit in second place and counts as ICMS, FS1
    // does not and counts as ISS.
    if (bIsIssSymbol(rate.szSymbol)) {
      // Only ISS keeps a net sales accumulator, so the ICMS branch has no matching line.
      AddSaturated(allDay[kMfd4DayIssNetSales], -static_cast<__int128>(llTotal));
      AddSaturated(allDay[kMfd4DayIssCancellations], llCancelled);
      AddSaturated(allDay[kMfd4DayIssDiscounts], -static_cast<__int128>(llDiscounts));
      AddSaturated(allDay[kMfd4DayIssSurcharges], -static_cast<__int128>(llSurcharges));
    } else {
      AddSaturated(allDay[kMfd4DayIcmsCancellations], llCancelled);
      AddSaturated(allDay[kMfd4DayIcmsDiscounts], -static_cast<__int128>(llDiscounts));
      AddSaturated(allDay[kMfd4DayIcmsSurcharges], -static_cast<__int128>(llSurcharges));
    }
    AddSaturated(rate.llDayTotal, -static_cast<__int128>(llTotal));
  }
  const stMfd4CouponPayments& payments = m_coupon.payments;
  // The second bound keeps the walk inside the arrays even if the count is too high; a negative
  // count skips it.
  for (int n = 0; n < payments.iPaymentCount && n < kMfd4CouponPayments; ++n) {
    const int iMeans = payments.iMeansIndex[n];
    if (iMeans < 0 || iMeans >= kMfd4PaymentMeans) continue;  // booked on no means
    AddSaturated(m_accounts.aPayment[iMeans].llAmount, -static_cast<__int128>(payments.llPaymentAmount[n]));
  }
  m_pFanOut->CtpCancelAllItems();
  m_pFanOut->CtpCancelPayments();
  m_pFanOut->PafCancelPayments();
  AddSaturated(allDay[kMfd4DayChange], -static_cast<__int128>(payments.llChange));
  const int32_t iNumber = iRangeNumber();
  m_pFanOut->MirrorCouponCancelled(m_iMovementDate, iNumber, kCouponBit);
  m_pFanOut->XmlCouponCancelled(iCoo(), m_iMovementDate, iNumber, kCouponBit);
  // Must follow the loop over the rates, which reads these fields; cleared earlier, nothing would
  // be taken out of the day.
  ClearDocumentTaxFields();
}

void CMfdParser4::ExtraCoupon(const stMfd4CouponCall& call) {
  stMirrorDocIdC id{};
  SetSlot(id.szCnpj, SlotText(m_user.szUserCnpj));
  SetSlot(id.szIe, SlotText(m_user.szUserIe));
  SetSlot(id.szIm, SlotText(m_user.szUserIm));
  stMirrorCountersBC counters{};
  // The copy below is a raw one, so the block must stay exactly 11 32-bit counters, in the order
  // of the first slots of m_counters.ai.
  static_assert(sizeof counters == kCounterBlockSlots * sizeof(int32_t), "the block is the first counter slots");
  std::memcpy(&counters, m_counters.ai, sizeof counters);
  stMirrorFooterId footer{};
  SetSlot(footer.szSerial, SlotText(m_ident.szEcfSerial));
  const int32_t iNumber = iRangeNumber();
  m_pFanOut->MirrorExtraCoupon(m_iMovementDate, iNumber, kCouponBit, id, counters, call.iEndDay, call.iEndSeconds,
                               m_bDocFlag, footer);
  m_pFanOut->XmlExtraCoupon(m_iMovementDate, iNumber, kCouponBit, id, counters, call.iEndDay, call.iEndSeconds,
                            m_bDocFlag, footer);
}

// Stages the coupon for each file first and marks it cancelled afterwards, since the record itself
// is always built as not cancelled.
void CMfdParser4::StageCouponClosing(const stMfd4CouponCall& call) {
  char szDate[kMfdDateTextSize] = {};
  FormatDateCompact(call.iStartDay, szDate);
  std::string sText;
  // Joins the lines without a separator. CouponPayment empties them at each payment, so a paid
  // coupon contributes only lines read after its last payment.
  for (int i = 0; i < kClosingLines; ++i) {
    const std::string_view sLine = SlotText(m_coupon.szFreeText[i]);
    sText += sLine.substr(0, kClosingLineChars);
  }
  // Eight lines of at most 57 characters make 456, below the 560 allowed here; the cut matters
  // only if those constants grow.
  sText.resize(std::min(sText.size(), kClosingTextSize - 1));
  const int64_t llSubtotal = m_coupon.llCouponSubtotal;

  stCtpCouponRecord r{};
  SetSlot(r.szSerial, SlotText(m_ident.szEcfSerial));
  r.bLetter = m_ident.cMfAdditional;
  SetSlot(r.szModel, SlotText(m_ident.szModel));
  r.iCcf = m_counters.ai[kTotalsCcfBC];
  r.iCoo = iCoo();
  SetSlot(r.szDate, SlotText(szDate));
  // Works back to the subtotal before adjustments: a net 95.00 after a 5.00 discount gives 100.00,
  // and a net 103.00 after a 3.00 surcharge gives 100.00 as well.
  r.llSubtotal = llSaturated(static_cast<__int128>(llSubtotal) + m_coupon.llSubtotalDiscount -
                             m_coupon.llSubtotalSurcharge);
  // Form 'V' puts the amount in cents in the field; any other form puts the percentage there, so
  // the value can only be read together with cDiscountKind.
  r.llDiscount = call.cDiscountForm == 'V' ? m_coupon.llSubtotalDiscount : call.llDiscountPercent;
  r.cDiscountKind = call.cDiscountForm;
  r.llSurcharge = call.cSurchargeForm == 'V' ? m_coupon.llSubtotalSurcharge : call.llSurchargePercent;
  r.cSurchargeKind = call.cSurchargeForm;
  r.llNetTotal = llSubtotal;
  r.cCancel = 'N';
  r.llCancelledSurcharge = call.iCancelledSurcharge;
  r.cOrder = call.cAdjustmentOrder;
  SetSlot(r.szBuyerName, SlotText(m_aszCustomer[1]));
  SetSlot(r.szBuyerDocument, SlotText(m_aszCustomer[0]));
  m_pFanOut->CtpStageCouponExt(m_iMovementDate, iCrz(), r, sText.c_str(), m_owner.szSeparatedText,
                               m_owner.szDocumentValueB64);
  m_pFanOut->SpedStageCoupon(iCoo(), call.iStartDay, llSubtotal, m_aszCustomer[0], m_aszCustomer[1]);
  m_pFanOut->PafStageCoupon(m_iMovementDate, iCrz(), r);
  // The marks carry no coupon number, so they have to come after the staging calls above.
  if (!call.bCouponCancelled) return;
  m_pFanOut->CtpMarkCouponCancelled();
  m_pFanOut->SpedMarkCouponCancelled();
  m_pFanOut->PafMarkCouponCancelled();
}

}  // namespace norvane
