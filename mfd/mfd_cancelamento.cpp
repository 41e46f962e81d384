// The cancellation documents of both detail-tape generations (template 9, and 29 with its explicit
// date in the default generation): the cancellation of the last coupon, of the last voucher, and
// the payment reversal that moves an amount from one payment means to another. Each takes the
// last document's bookings back out of the day's accounts and the staged records.
#include <cstring>
#include <string_view>

#include "mfd/mfd_document_reader.h"
#include "mfd/mfd_formats.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kCouponKind = 6;
constexpr int kVoucherKind = 7;
constexpr int kCancelCoupon = 0;
constexpr int kCancelVoucher = 8;
constexpr int kReversePayment = 24;
// Masking with 0x18 leaves 0, 8, 16 or 24: flags of 0x5A, for example, give 24, the payment
// reversal. The value 16 has no case in the switches of iRead, so such a document gets only a
// trailer.
constexpr uint8_t kOperationBits = 0x18;
constexpr int kEnd = 1157;
constexpr int kEndWithDate = 1177;
constexpr int kFirstAmount = 1867;
constexpr int kLastAmount = 1872;
constexpr char kReversalIndicator = 80;
constexpr int kLastIsCoupon = 1;

}  // namespace

// Reads one cancellation document per object. iRead takes the head and the optional operator, runs
// the body of the operation, and insists on an end template before it emits the trailer and takes
// bookings back. The bodies write the mirror and XML records and, where staging is on, change the
// staged ones. They work on the last document as the parser still holds it in Coupon(), Voucher()
// and the rate accounts, so that state must survive until this document has been read.
class CMfdCancellationReader : public CMfdDocumentReader {
 public:
  using CMfdDocumentReader::CMfdDocumentReader;
  int iRead();

 private:
  void CancelCoupon(const stMfdStamp& head);
  void CancelVoucher(const stMfdStamp& head);
  void ReversePayment(const stMfdStamp& head);
  // A means number (1-based) as a means index, or -1 when it names none.
  static int iMeansIndex(int iNumber) { return iNumber >= 1 && iNumber <= kMfdPaymentMeans ? iNumber - 1 : -1; }
  // The index -1 gives an empty text, so a reversal with an unknown means number can still be
  // recorded.
  const char* szName(int iMeans) const { return iMeans >= 0 ? m_p.Names().aPayment[iMeans].szName : ""; }
  void RewritePayments(int iSource, int iTarget, int64_t a);
  void RewriteLinked(int iSource, int iTarget, int64_t a);
  void StageReversal(int iSource, int iTarget, int64_t a);
  stCtpPaymentRecord PaymentRecord(int32_t iCoo, int32_t iCcf, int32_t iGnf, int iMeans, int64_t a);
  // The bookings of the last document taken back at the end.
  void TakeBackRates();
  void TakeBackVoucherSlots();
  void TakeBackPayments();
  // Table layout "3" of generation 3 leaves the staging out.
  bool bStaging() const { return !(m_bGen3 && m_p.bTableLayout()); }

  int m_iOperation = 0;
};

int CMfdCancellationReader::iRead() {
  stMfdStamp head;
  // Only the operation bits are kept; the other bits ReadHead returns are not used here.
  m_iOperation = ReadHead(head) & kOperationBits;
  if (bTake(kOperatorTemplate)) ReadOperator();
  switch (m_iOperation) {
    case kCancelCoupon: CancelCoupon(head); break;
    case kCancelVoucher: CancelVoucher(head); break;
    case kReversePayment: ReversePayment(head); break;
    default: break;  // no body: the trailer alone
  }
  stMfdStamp end;
  const int iEnd = m_c.iNextTemplate();
  // The document ends by its own end template: a cut one took whatever word followed (zeros
  // behind it read as a closing at the movement day's midnight).
  if (iEnd != kEnd && iEnd != kEndWithDate) return 1;
  // Both end templates go through the same reader, which is told the one with the date so that it
  // can tell them apart.
  ReadEnd(iEnd, kEndWithDate, end);
  // The trailer must carry the same kind as the header the body emitted: voucher for a voucher
  // cancellation and a payment reversal, coupon otherwise, which includes the operation without a
  // body.
  const int iKind = m_iOperation == kCancelVoucher || m_iOperation == kReversePayment ? kVoucherKind : kCouponKind;
  int bWithConsumer = 0;
  stMfdDocumentState& doc = m_p.DocumentState();
  // In generation 3 the first document to find the flag clear asks for the consumer in its trailer
  // and sets the flag, so later ones do not ask again until something clears it.
  if (m_bGen3 && doc.bConsumerInHeader == 0) {
    bWithConsumer = 1;
    doc.bConsumerInHeader = 1;
  }
  m_p.EmitDocumentTrailer(iKind, head.iDay, head.iSeconds, end.iDay, end.iSeconds, bWithConsumer);
  switch (m_iOperation) {
    case kCancelCoupon:
      // The day's accounts change only here, after the end template has been confirmed, so a cut
      // cancellation leaves the rates and the payment totals as they were.
      TakeBackRates();
      TakeBackPayments();
      break;
    case kCancelVoucher:
      SendOtherDocument("NC", end, iCounter(eMfdCounter::kGnf), 0, 0);
      TakeBackVoucherSlots();
      TakeBackPayments();
      break;
    case kReversePayment:
      SendOtherDocument("CN", end, iCounter(eMfdCounter::kGnf), 0, 0);
      break;
    default: break;
  }
  // Stays behind the switch, because TakeBackRates still needs the document's base, discounts and
  // surcharges of each rate.
  m_p.ClearDocumentTaxFields();
  return 0;
}

void CMfdCancellationReader::CancelCoupon(const stMfdStamp& head) {
  m_p.EmitDocumentHeader(kCouponKind, head.iDay, head.iSeconds, "", m_bGen3 ? m_p.Setup().iConfigured : 0);
  const stMfdLastDocument& last = Coupon().last;
  const int32_t iDay = m_p.iMovementDate();
  const int32_t iNumber = m_p.iDocumentNumber(kCouponKind);
  const int32_t iBit = CMfdParserCore::iDocumentBit(kCouponKind);
  const int32_t iReversals = Coupon().vouchers.iReversals;
  Fan().MirrorCouponCancellation(iDay, iNumber, iBit, last.iCoo, last.iCcf, last.llTotal, last.llSubtotalDiscount,
                                 iReversals);
  Fan().XmlCouponCancellation(iDay, iNumber, iBit, last.iCoo, last.iCcf, last.llTotal, last.llSubtotalDiscount,
                              iReversals);
  // The mirror and XML records above are written in every layout; only the staged records and the
  // item marks depend on this test.
  if (!bStaging()) return;
  Fan().CtpMarkCouponCancelled();
  Fan().SpedMarkCouponCancelled();
  Fan().PafMarkCouponCancelled();
  Fan().CtpCancelAllItems();
  Fan().CtpCancelPaymentsOnCancellation();
  stMfdCoupon& c = Coupon();
  // Items are numbered from 1 and slot 0 is passed over. The second bound guards against a count
  // beyond the stored items: with iItems 5 and a vector of 4, items 1 to 3 are marked.
  for (int n = 1; n <= c.iItems && n < static_cast<int>(c.items.size()); ++n) {
    c.items[static_cast<size_t>(n)].bCancelled = 1;
  }
}

void CMfdCancellationReader::CancelVoucher(const stMfdStamp& head) {
  ClearConsumer();
  m_p.EmitDocumentHeader(kVoucherKind, head.iDay, head.iSeconds, "", m_bGen3 ? m_p.Setup().iConfigured : 0);
  const stMfdLastDocument& last = Coupon().last;
  const int32_t iDay = m_p.iMovementDate();
  const int32_t iNumber = m_p.iDocumentNumber(kVoucherKind);
  const int32_t iBit = CMfdParserCore::iDocumentBit(kVoucherKind);
  const int32_t iReversals = Coupon().vouchers.iReversals;
  Fan().MirrorVoucherCancellation(iDay, iNumber, iBit, last.iCoo, last.iCcf, last.llTotal, last.llSubtotalDiscount,
                                  iReversals);
  Fan().XmlVoucherCancellation(iDay, iNumber, iBit, last.iCoo, last.iCcf, last.llTotal, last.llSubtotalDiscount,
                               iReversals);
  if (!bStaging()) return;
  // Unlike the coupon, a voucher touches only the Ctp staging; no Sped or Paf record is marked.
  Fan().CtpMarkVoucherCancelled();
  Fan().CtpCancelAllVoucherItems();
  Fan().CtpCancelPaymentsOnCancellation();
}

void CMfdCancellationReader::ReversePayment(const stMfdStamp& head) {
  ClearConsumer();
  bool bLayout3 = !bStaging();
  int iSource = -1;
  int iTarget = -1;
  // Without staging, neither the means numbers nor an amount are read here. The header is still
  // emitted and the counter corrected before the early return.
  if (!bLayout3) {
    m_c.iNextTemplate();  // not checked
    iSource = iMeansIndex(m_c.bReadByte());
    iTarget = iMeansIndex(m_c.bReadByte());
  }
  m_p.EmitDocumentHeader(kVoucherKind, head.iDay, head.iSeconds, "ESTORNO MEIO DE PAGAMENTO",
                         m_bGen3 ? m_p.Setup().iConfigured : 0);
  // The document counts as a non-fiscal operation, not as a cancellation.
  const int32_t iNcn = iCounter(eMfdCounter::kNcn);
  // Takes one off the cancellation counter, but never below zero: 5 becomes 4, and 0 stays 0.
  m_p.SetCounter(eMfdCounter::kNcn, iNcn > 0 ? iNcn - 1 : 0);
  if (bLayout3) return;

  stMfdCoupon& c = Coupon();
  int64_t a = 0;
  const int iAmount = m_c.iNextTemplate();
  // The amount is optional. The template number itself selects the width of the field, which
  // iIndexFrom1867 hands back in iBytes; its return value is not needed.
  if (iAmount >= kFirstAmount && iAmount <= kLastAmount) {
    int iBytes = 1;
    iIndexFrom1867(iAmount, iBytes);
    m_c.Skip(1);
    a = static_cast<int64_t>(m_c.qwReadLe64(iBytes));
  } else {
    // The template just read belongs to what follows, so its two bytes are given back for iRead to
    // find the end template.
    m_c.Skip(-2);
    // The whole amount the last document paid on the source means, moved to the target.
    if (iSource >= 0) {
      for (int i = 0; i < c.iPayments && i < kMfdCouponPayments; ++i) {
        if (c.aPayments[i].iMeans != iSource) continue;
        AddTo(a, c.aPayments[i].llAmount);
        // Relabelling happens while summing. Source entries of 500 and 300 give an amount of 800
        // and both now name the target, so RewritePayments finds no source entry left and does not
        // move the 800 a second time.
        c.aPayments[i].iMeans = iTarget;
      }
    }
  }

  const int32_t iDay = m_p.iMovementDate();
  const int32_t iNumber = m_p.iDocumentNumber(kVoucherKind);
  const int32_t iBit = CMfdParserCore::iDocumentBit(kVoucherKind);
  const int32_t iLastCoo = c.last.iCoo;
  Fan().MirrorPaymentReversal(iDay, iNumber, iBit, iLastCoo, szName(iSource), a, szName(iTarget), a);
  Fan().XmlPaymentReversal(iDay, iNumber, iBit, iLastCoo, szName(iSource), a, szName(iTarget), a);
  // A means number that names no means books nothing.
  if (iSource >= 0 && iTarget >= 0) {
    stMfdNameTables& names = m_p.NameTables();
    // The amount is widened before the minus sign, since negating the smallest 64-bit value would
    // overflow in 64 bits.
    AddTo(names.aPayment[iSource].llAmount, -static_cast<__int128>(a));
    AddTo(names.aPayment[iTarget].llAmount, a);
    RewritePayments(iSource, iTarget, a);
    RewriteLinked(iSource, iTarget, a);
  }
  StageReversal(iSource, iTarget, a);
}

// Keeps the last document's payment list in step with the reversal, because TakeBackPayments reads
// it if that document is cancelled afterwards. Moving 300 from an entry of 1000 to a means not yet
// listed leaves 700 on the source and adds an entry of 300 for the target.
void CMfdCancellationReader::RewritePayments(int iSource, int iTarget, int64_t a) {
  stMfdCoupon& c = Coupon();
  const int iCount = c.iPayments < kMfdCouponPayments ? c.iPayments : kMfdCouponPayments;
  int iFrom = -1;
  int iTo = -1;
  int iAfterLastPaid = 0;
  for (int i = 0; i < iCount; ++i) {
    if (iFrom < 0 && c.aPayments[i].iMeans == iSource) iFrom = i;
    if (iTo < 0 && c.aPayments[i].iMeans == iTarget) iTo = i;
    if (c.aPayments[i].llAmount != 0) iAfterLastPaid = i + 1;
  }
  if (iTo < 0) {
    // The place after the last paid entry becomes the target's; a full list has none.
    if (iAfterLastPaid >= kMfdCouponPayments) return;
    c.aPayments[iAfterLastPaid] = {iTarget, 0};
    // The count grows only when the place lies behind the list; an unpaid entry within it is
    // simply overwritten.
    if (iAfterLastPaid >= c.iPayments) c.iPayments = iAfterLastPaid + 1;
    iTo = iAfterLastPaid;
    // The overwritten entry may have been the source's own, with nothing paid on it; there is then
    // no source left to take from.
    if (iFrom == iTo) iFrom = -1;
  }
  // Without a source entry nothing is added to the target either, so the sum of the list stays the
  // same.
  if (iFrom < 0) return;
  AddTo(c.aPayments[iFrom].llAmount, -static_cast<__int128>(a));
  AddTo(c.aPayments[iTo].llAmount, a);
}

// Linked payments are matched by means and exact amount, first match only. If both means are
// linked, the entry changes its means; if only the target is, an entry is appended while there is
// room; if only the source is, the entry is blanked in place with means -1, without moving the
// others or lowering iLinked. If neither is linked, nothing changes.
void CMfdCancellationReader::RewriteLinked(int iSource, int iTarget, int64_t a) {
  stMfdCoupon& c = Coupon();
  const stMfdNameTables& names = m_p.Names();
  const bool bSourceLinked = names.aPayment[iSource].bLinked != 0;
  const bool bTargetLinked = names.aPayment[iTarget].bLinked != 0;
  stMfdCouponPayment* pFirst = nullptr;
  for (int i = 0; i < c.iLinked && i < kMfdCouponLinkedPayments; ++i) {
    if (c.aLinked[i].iMeans == iSource && c.aLinked[i].llAmount == a) {
      pFirst = &c.aLinked[i];
      break;
    }
  }
  if (bSourceLinked && bTargetLinked) {
    if (pFirst != nullptr) pFirst->iMeans = iTarget;
  } else if (bTargetLinked) {
    if (c.iLinked < kMfdCouponLinkedPayments) c.aLinked[c.iLinked++] = {iTarget, a};
  } else if (bSourceLinked) {
    if (pFirst != nullptr) *pFirst = {-1, 0};
  }
}

stCtpPaymentRecord CMfdCancellationReader::PaymentRecord(int32_t iCoo, int32_t iCcf, int32_t iGnf, int iMeans,
                                                         int64_t a) {
  const stMfdIdentification& ident = m_p.Identification();
  stCtpPaymentRecord r{};
  SetSlot(r.szSerial, std::string_view(ident.szSerial, strnlen(ident.szSerial, sizeof ident.szSerial)));
  r.bLetter = ident.bAdditionalMf;
  SetSlot(r.szModel, std::string_view(ident.szModel, strnlen(ident.szModel, sizeof ident.szModel)));
  r.iCoo = iCoo;
  r.iCcf = iCcf;
  r.iGnf = iGnf;
  const char* szMeans = szName(iMeans);
  // The length is bounded by the name slot, so a name that fills it without a closing zero is not
  // read past its end.
  SetSlot(r.szMeans, std::string_view(szMeans, strnlen(szMeans, kMfdNameSlot)));
  r.llValue = a;
  r.cReversal = 'N';
  r.llReversed = 0;
  return r;
}

// Marks the amount as reversed on the source means, then stages a new payment of the same amount
// on the target.
void CMfdCancellationReader::StageReversal(int iSource, int iTarget, int64_t a) {
  const stMfdLastDocument& last = Coupon().last;
  const bool bCoupon = last.iKind == kLastIsCoupon;
  const int32_t iDay = m_p.iMovementDate();
  const int32_t iCrz = iCounter(eMfdCounter::kCrz);
  Fan().CtpReversePayment(kReversalIndicator, szName(iSource), a);
  Fan().CtpStagePayment(iDay, iCrz,
                        PaymentRecord(last.iCoo, bCoupon ? last.iCcf : 0, bCoupon ? 0 : last.iCcf, iTarget, a));
  if (!bCoupon) return;
  Fan().PafReversePayment(kReversalIndicator, szName(iSource), a);
  Fan().PafStagePayment(
      iDay, iCrz, PaymentRecord(iCounter(eMfdCounter::kCoo), 0, iCounter(eMfdCounter::kGnf), iTarget, a));
}

// The cancelled amount is the value before discounts. With a base of 900, discounts of 100 and
// surcharges of 50, the cancellation total rises by 1000, the discount total falls by 100, the
// surcharge total by 50 and the rate's own total by 900. An ISSQN rate also lowers the ISSQN total
// by 900.
void CMfdCancellationReader::TakeBackRates() {
  using D = eMfdDayTotal;
  stMfdAccounts& acc = m_p.Accounts();
  for (int i = 0; i < kMfdTaxRates; ++i) {
    stTaxRateEntry& rate = acc.aTax[i];
    const __int128 llBase = rate.llDocumentBase;
    const __int128 llDiscounts = rate.llDocumentDiscounts;
    const __int128 llSurcharges = rate.llDocumentSurcharges;
    if (m_p.bIssqnRate(i)) {
      AddDay(D::kIssqnTotal, -llBase);
      AddDay(D::kIssqnDiscount, -llDiscounts);
      AddDay(D::kIssqnSurcharge, -llSurcharges);
      AddDay(D::kIssqnCancel, llBase + llDiscounts);
    } else {
      AddDay(D::kIcmsDiscount, -llDiscounts);
      AddDay(D::kIcmsSurcharge, -llSurcharges);
      AddDay(D::kIcmsCancel, llBase + llDiscounts);
    }
    AddTo(rate.llTotal, -llBase);
    rate.llDocumentDiscounts = 0;
    rate.llDocumentSurcharges = 0;
  }
}

void CMfdCancellationReader::TakeBackVoucherSlots() {
  using D = eMfdDayTotal;
  MfdVoucherSlots slots = m_p.VoucherSlots();
  // iNextItem is one past the last item used, so a voucher without items gives no pass through the
  // loop.
  int iLast = m_p.Voucher().iNextItem - 1;
  if (iLast > kMfdVoucherLastItem) iLast = kMfdVoucherLastItem;
  stMfdNameTables& names = m_p.NameTables();
  for (int n = 1; n <= iLast; ++n) {
    const stVoucherSlot& s = slots[static_cast<size_t>(n)];
    const __int128 llDiscount = static_cast<__int128>(s.llItemDiscount) + s.llSubtotalDiscountShare;
    const __int128 llSurcharge = static_cast<__int128>(s.llItemSurcharge) + s.llSubtotalSurchargeShare;
    // As with the rates, the discount is added back: a net of 950 with discounts of 30 and 20
    // cancels 1000 and lowers the discount total by 50.
    AddDay(D::kNonFiscalCancel, s.llNet + llDiscount);
    AddDay(D::kNonFiscalDiscount, -llDiscount);
    AddDay(D::kNonFiscalSurcharge, -llSurcharge);
    // An item whose totaliser is out of range still counts in the day totals above, but has no
    // named totaliser to correct.
    if (s.iTotaliser >= 0 && s.iTotaliser < kMfdNonFiscalTotalisers) {
      AddTo(names.aNonFiscal[s.iTotaliser].llAmount, -static_cast<__int128>(s.llNet));
    }
  }
}

void CMfdCancellationReader::TakeBackPayments() {
  stMfdCoupon& c = Coupon();
  stMfdNameTables& names = m_p.NameTables();
  // Every payment the last document listed, the 51st too.
  for (int i = 0; i < kMfdCouponPayments; ++i) {
    const stMfdCouponPayment& p = c.aPayments[i];
    // The loop covers the whole array instead of stopping at iPayments, so entries that name no
    // valid means, such as -1, must be passed over before the index is used.
    if (p.iMeans < 0 || p.iMeans >= kMfdPaymentMeans) continue;
    AddTo(names.aPayment[p.iMeans].llAmount, -static_cast<__int128>(p.llAmount));
  }
  // The change given on the last document leaves the day's change total along with its payments.
  AddDay(eMfdDayTotal::kChange, -static_cast<__int128>(c.last.llChange));
}

// A new reader is built for each document, so no operation carries over. The answer is 0 for a
// document read to its end template and 1 for one that is cut.
int CMfdParserCore::iParseCancelamento(CMfdCursor& cursor, int iTemplate) {
  return CMfdCancellationReader(*this, cursor, iTemplate).iRead();
}

}  // namespace norvane
