// The generation 4 Comprovante de Crédito ou Débito (template 6): the voucher of a linked payment
// of the last coupon or voucher, a reprint or a further voucher of it, its text lines and its
// further printed copies (1160), with what the ledger makes of each. Widths and template numbers
// are typed from the format.
#include "support/mfd4_dump_voucher_internal.h"

namespace norvane::test {

namespace {

constexpr uint16_t kCredit = 6, kOperator = 1883, kCopy = 1160;
constexpr uint8_t kFirst = 0, kReprint = 1, kFurther = 2, kStampedCopy = 3;
constexpr int kCountLimit = 999999;
constexpr size_t kStoredLines = 400, kLineRoom = 60;

void Step(int& iCounter, int iLimit) { iCounter = iCounter >= iLimit ? 1 : iCounter + 1; }

}  // namespace

std::vector<std::pair<int, int64_t>> CMfd4DumpBuilder::LinkedPayments() const {
  // The payment block of the document started last: a voucher's or the last coupon's linked
  // payments (the first fifty recorded on a means linked when it was paid).
  const bool bVoucher = m_pVoucher && m_pVoucher->llBlock != 0 && m_pVoucher->llBlock == m_llPaymentBlocks;
  if (bVoucher) return m_pVoucher->v.linked;
  std::vector<std::pair<int, int64_t>> linked;
  for (const stMfd4LedgerPayment& pay : Coupon().payments) {
    if (pay.bLinked) linked.emplace_back(pay.iMeans - 1, pay.llAmount);
  }
  return linked;
}

CMfd4DumpBuilder& CMfd4DumpBuilder::CreditVoucher(stMfd4Stamp start, stMfd4Stamp end, const stMfd4Credit& in) {
  stVoucherWork& w = VoucherWork();
  stMfd4Credit c = in;
  OpenRecord(kCredit, kKind4Credito, start);
  Template(kCredit);
  WriteStart(in.ucFlags, start);
  Le(in.ucKind, 1).Le(in.usLinked, 2).Le(in.ucInstalments, 1).Le(in.uValue, 4);
  if (!in.sOperator.empty()) {
    Template(kOperator).Text(in.sOperator);
    m_config.sOperator = in.sOperator;
  }

  const std::vector<std::pair<int, int64_t>> linked = LinkedPayments();
  const bool bVoucher = w.llBlock != 0 && w.llBlock == m_llPaymentBlocks;
  c.iCouponCoo = bVoucher ? w.iVoucherCoo : Coupon().iCoo;
  c.llCouponTotal = bVoucher ? w.v.llTotal : Coupon().llTotal;
  // A linked payment that names none of them: no means, an amount of 0, nothing booked.
  if (in.usLinked >= 1 && in.usLinked <= linked.size()) {
    c.iMeans = linked[in.usLinked - 1u].first;
    c.llLinked = linked[in.usLinked - 1u].second;
    c.sMeans = static_cast<size_t>(c.iMeans) < m_config.means.size() ? m_config.means[static_cast<size_t>(c.iMeans)] : "";
  }
  // The means' last voucher amounts belong to the payment block they were taken in.
  if (w.llAmountsBlock != m_llPaymentBlocks) {
    w.lastAmounts = {};
    w.llAmountsBlock = m_llPaymentBlocks;
  }

  StepDocumentCounters(kKind4Credito);
  switch (in.ucKind) {
    case kFirst: w.iCreditCount = 1; w.creditLines.clear(); break;
    case kReprint: w.creditLines.clear(); break;
    case kFurther: Step(w.iCreditCount, kCountLimit); break;
    default: break;
  }
  if (in.ucKind == kReprint) {
    c.llReprinted = c.iMeans >= 0 ? w.lastAmounts[static_cast<size_t>(c.iMeans)] : 0;
  } else if (c.iMeans >= 0) {
    w.lastAmounts[static_cast<size_t>(c.iMeans)] = c.llLinked;
  }
  c.iVoucherCount = w.iCreditCount;

  // Lines past the store's 400th are neither kept nor printed.
  for (const stMfd4CreditLine& line : in.lines) {
    Template(line.usTemplate).Le(line.ucCount, 1).Raw(line.sText + Bytes(1, '\0'));
    if (w.creditLines.size() < kStoredLines) w.creditLines.push_back(line.sText.substr(0, kLineRoom));
  }
  WriteEnd(kCredit, in.ucEndFlags, end);
  int iCopy = 1;
  c.copyNumbers = {iCopy};
  for (const stMfd4CreditCopy& copy : in.copies) {
    Template(kCopy).Le(copy.ucFlags, 1);
    Le(static_cast<uint16_t>(copy.first.iDay), 2).Le(static_cast<uint32_t>(copy.first.iSeconds), 4);
    Le(static_cast<uint16_t>(copy.second.iDay), 2).Le(static_cast<uint32_t>(copy.second.iSeconds), 4);
    Le(copy.ucKind, 1);
    if (copy.ucKind == kStampedCopy) ++iCopy;
    c.copyNumbers.push_back(iCopy);
  }
  c.storedLines = w.creditLines;
  if (stMfd4LedgerRecord* p = Current()) {
    p->iCoo = m_counters.iCoo;
    p->counters = m_counters;
    p->credit = c;
  }
  CloseRecord(end);
  return *this;
}

}  // namespace norvane::test
