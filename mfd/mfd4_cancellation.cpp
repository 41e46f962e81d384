// The generation 4 cancellation document (template 9): the last Cupom Fiscal or Comprovante
// Não-Fiscal cancelled, or a payment of the last coupon moved from one means to another
// ("ESTORNO MEIO DE PAGAMENTO"). It takes back what the cancelled document added to the day,
// marks its staged records cancelled and prints the cancellation; when it carries the printer's
// configuration snapshot, the snapshot already holds the corrected totals.
#include <cstdint>
#include <cstring>

#include "frame/library_log.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_formats.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

// Marks the records of voucher cancellations and payment reversals, and the separated text. The
// record of a cancelled coupon carries kCouponBit instead.
constexpr int32_t kCancellationBit = 128;
constexpr int32_t kCouponBit = 1;
constexpr int kEnd = 1157;
constexpr int kOperatorTemplate = 1883;
constexpr int kDataTemplate = 1955;
constexpr int kDocumentValueTemplate = 1956;
constexpr int kDocumentValueBytes = 32;
constexpr int kHexTemplate = 1953, kHexTemplate2 = 1954;
constexpr int kHexBytes = 22;
constexpr int kHexTrailingBytes = 3;
// The templates of a moved amount: the amount takes 1 byte for 1867 and up to 6 for 1872.
constexpr int kAmountFirst = 1867, kAmountLast = 1872;
constexpr int kFirstTextLine = 1993, kLastTextLine = 2145;
constexpr size_t kRawText = 257;
// Two bits of the flag byte choose the document. The remaining pattern, 0x10, matches no type: it
// gets a header and trailer under the voucher kind, but no cancellation record, and nothing is
// taken back.
constexpr uint8_t kTypeBits = 0x18;
constexpr uint8_t kCouponType = 0x00, kVoucherType = 0x08, kReversalType = 0x18;
constexpr int kCouponCancelKind = 6, kVoucherCancelKind = 7;
constexpr int kVoucherDocument = 2;
constexpr int32_t kCounterLimit = 999999;
constexpr const char* kReversalTitle = "ESTORNO MEIO DE PAGAMENTO";

// Templates that open a configuration snapshot. The parse loop puts such a word back and hands
// over to iParseConfiguration.
bool bConfigurationTemplate(int t) {
  switch (t) {
    case 1722: case 1726: case 1728: case 1862: case 1863: case 1919: case 1920: case 1921: case 1922: case 1966:
      return true;
    default:
      return false;
  }
}

// Holds a large unsigned value at the top of the signed range, where a plain cast would turn it
// negative: 0xFFFFFFFF becomes 2147483647, not -1.
int32_t iSeconds(uint32_t dw) { return dw > INT32_MAX ? INT32_MAX : static_cast<int32_t>(dw); }

int64_t llAmount(uint64_t qw) { return qw > INT64_MAX ? INT64_MAX : static_cast<int64_t>(qw); }

}  // namespace

// Reads the 28 bytes that name the cancelled document (3 + 3 + 6 + 6 + 6 + 2 + 2) over the fields
// the last document left in m_coupon.payments. The payment list and the change are not touched,
// and taking back depends on them.
bool CMfdParser4::bReadCancellationBlock(CMfdCursor& cursor, bool bVoucher) {
  stMfd4CouponPayments& p = m_coupon.payments;
  // A voucher is numbered by iGnf and a coupon by iCcf; the other number keeps its earlier value.
  int32_t& iNumber = bVoucher ? p.iGnf : p.iCcf;
  iNumber = static_cast<int32_t>(cursor.dwReadLe(3));
  p.iCoo = static_cast<int32_t>(cursor.dwReadLe(3));
  p.llCouponTotal = llAmount(cursor.qwReadLe64(6));
  p.llDocDiscount = llAmount(cursor.qwReadLe64(6));
  cursor.Skip(6);
  m_credit.iReprintCount = static_cast<int32_t>(cursor.dwReadLe(2));
  cursor.Skip(2);
  // Three bytes can hold up to 16777215, so a damaged block can pass the six-digit limit. The
  // fields stay stored even then; the caller carries the result into m_bLastEndSound.
  return iNumber <= kCounterLimit && p.iCoo <= kCounterLimit;
}

// Moves a reversal into the document's own payment list, so that a later cancellation of that
// document takes the money back from the right means. A whole move renames the entries and leaves
// their amounts; a partial one shifts the amount between the first entry of each means.
void CMfdParser4::MovePayments(int iFrom, int iTo, int64_t llMoved, bool bWhole) {
  stMfd4CouponPayments& p = m_coupon.payments;
  // The count is held between 0 and the size of the list before it bounds a loop over the arrays.
  const int n = p.iPaymentCount < 0 ? 0 : (p.iPaymentCount > kMfd4CouponPayments ? kMfd4CouponPayments : p.iPaymentCount);
  if (bWhole) {
    for (int i = 0; i < n; ++i) {
      if (p.iMeansIndex[i] == iFrom) p.iMeansIndex[i] = iTo;
    }
    return;
  }
  int iGiver = -1, iTaker = -1;
  for (int i = 0; i < n; ++i) {
    if (iGiver < 0 && p.iMeansIndex[i] == iFrom) iGiver = i;
    if (iTaker < 0 && p.iMeansIndex[i] == iTo) iTaker = i;
  }
  // The giver is lowered before a free place is looked for, so an emptied entry at the end can be
  // used again. With one payment of 5000 moved in full by amount, entry 0 falls to 0, the search
  // finds no amount, and entry 0 takes the new means with 5000.
  if (iGiver >= 0) AddSaturated(p.llPaymentAmount[iGiver], -static_cast<__int128>(llMoved));
  if (iTaker < 0) {
    // The place after the last payment with an amount takes the means, while the list has room.
    int iLast = -1;
    for (int i = 0; i < n; ++i) {
      if (p.llPaymentAmount[i] != 0) iLast = i;
    }
    iTaker = iLast + 1;
    if (iTaker >= kMfd4CouponPayments) {
      LibraryLogOddity("MFD: COO %d: estorno encontra cheia a lista de %d pagamentos; o meio para o qual ele passa "
                  "fica fora dela",
                  p.iCoo, kMfd4CouponPayments);
      return;
    }
    p.iMeansIndex[iTaker] = iTo;
    p.llPaymentAmount[iTaker] = 0;
    // The count grows when the place lies beyond it; a reused place leaves it as it was.
    if (iTaker >= p.iPaymentCount) p.iPaymentCount = iTaker + 1;
  }
  AddSaturated(p.llPaymentAmount[iTaker], llMoved);
}

// Keeps the list of linked payments in step with a reversal. Both indexes must name a means, which
// ReversePayment checks first. If neither means is linked, nothing changes; if the money goes from
// an unlinked means to a linked one, an entry is added at the end.
void CMfdParser4::MoveLinkedPayments(int iFrom, int iTo, int64_t llMoved, bool bWhole) {
  stMfd4CouponPayments& p = m_coupon.payments;
  const bool bFromLinked = m_accounts.aPayment[iFrom].bLinked != 0;
  const bool bToLinked = m_accounts.aPayment[iTo].bLinked != 0;
  const int n = p.iLinkedCount < 0 ? 0 : (p.iLinkedCount > kMfd4LinkedPayments ? kMfd4LinkedPayments : p.iLinkedCount);
  if (bFromLinked) {
    // The entry of the means given up with this amount (every entry of it when the whole means
    // moves) goes to the other means, or names nothing when that one is not linked.
    for (int i = 0; i < n; ++i) {
      // A partial move looks for an entry of exactly the moved amount: moving 3000 does not touch
      // an entry of 5000.
      if (p.iLinkedMeansIndex[i] != iFrom || (!bWhole && p.llLinkedAmount[i] != llMoved)) continue;
      if (bToLinked) {
        p.iLinkedMeansIndex[i] = iTo;
      } else {
        // The entry stays in the list with no means and no amount, so the entries behind it keep
        // their places.
        p.iLinkedMeansIndex[i] = -1;
        p.llLinkedAmount[i] = 0;
      }
      // A partial move is one payment, so a second entry with the same means and amount must stay.
      if (!bWhole) break;
    }
    return;
  }
  if (!bToLinked) return;
  if (n >= kMfd4LinkedPayments) {
    LibraryLogOddity("MFD: COO %d: estorno encontra cheia a lista de %d pagamentos vinculados; ela fica como "
                "est\xE1",
                p.iCoo, kMfd4LinkedPayments);
    return;
  }
  p.iLinkedMeansIndex[n] = iTo;
  p.llLinkedAmount[n] = llMoved;
  p.iLinkedCount = n + 1;
}

// Moves money between two means of the last document. It sends the reversal records, corrects the
// means' totals and both payment lists, then stages the payment under its new means. It relies on
// m_coupon.payments still describing that document.
void CMfdParser4::ReversePayment(CMfdCursor& cursor) {
  cursor.iNextTemplate();  // not used
  const int iFromNumber = cursor.bReadByte();
  const int iToNumber = cursor.bReadByte();
  // The data numbers the means from 1 and the table from 0. Zero or a number past the table
  // becomes -1, which the bookings below test for.
  const int iFrom = iFromNumber >= 1 && iFromNumber <= kMfd4PaymentMeans ? iFromNumber - 1 : -1;
  const int iTo = iToNumber >= 1 && iToNumber <= kMfd4PaymentMeans ? iToNumber - 1 : -1;
  stMfd4CouponPayments& p = m_coupon.payments;
  const int iTemplate = cursor.iNextTemplate();
  int64_t llMoved = 0;
  const bool bWhole = !(iTemplate >= kAmountFirst && iTemplate <= kAmountLast);
  if (!bWhole) {
    cursor.Skip(1);
    // The width follows the template: 1869 gives 2 % 6 + 1 = 3 bytes.
    llMoved = llAmount(cursor.qwReadLe64((iTemplate - kAmountFirst) % 6 + 1));
  } else {
    // No amount was given, so the word goes back for the parse loop and the whole of the giving
    // means moves. Its sum has to be taken here, before MovePayments renames the entries.
    cursor.Skip(-2);
    const int n = p.iPaymentCount < 0 ? 0 : (p.iPaymentCount > kMfd4CouponPayments ? kMfd4CouponPayments : p.iPaymentCount);
    for (int i = 0; i < n; ++i) {
      if (iFrom >= 0 && p.iMeansIndex[i] == iFrom) AddSaturated(llMoved, p.llPaymentAmount[i]);
    }
  }
  const char* szFrom = iFrom >= 0 ? m_accounts.aPayment[iFrom].szName : "";
  const char* szTo = iTo >= 0 ? m_accounts.aPayment[iTo].szName : "";
  const int32_t iNumber = iRangeNumber();
  m_pFanOut->MirrorPaymentReversal(m_iMovementDate, iNumber, kCancellationBit, p.iCoo, szFrom, llMoved, szTo, llMoved);
  m_pFanOut->XmlPaymentReversal(m_iMovementDate, iNumber, kCancellationBit, p.iCoo, szFrom, llMoved, szTo, llMoved);
  // A means that names no entry books nothing, on either side.
  if (iFrom >= 0 && iTo >= 0) {
    // The two bookings are equal and opposite: short of saturation, the total over the means stays
    // the same.
    AddSaturated(m_accounts.aPayment[iFrom].llAmount, -static_cast<__int128>(llMoved));
    AddSaturated(m_accounts.aPayment[iTo].llAmount, llMoved);
    MovePayments(iFrom, iTo, llMoved, bWhole);
    MoveLinkedPayments(iFrom, iTo, llMoved, bWhole);
  } else {
    LibraryLogOddity("MFD: COO %d: estorno do meio %d para o meio %d n\xE3o nomeia meio algum; nada \xE9 "
                "lan\xE7" "ado",
                p.iCoo, iFromNumber, iToNumber);
  }

  // Any document kind other than the voucher counts as a coupon here.
  const bool bCoupon = p.iDocumentKind != kVoucherDocument;
  m_pFanOut->CtpReversePayment('P', szFrom, llMoved);
  m_pFanOut->CtpAddChangePaymentVoid(p.iCoo, szFrom);
  stCtpPaymentRecord r{};
  SetSlot(r.szSerial, SlotText(m_ident.szEcfSerial));
  r.bLetter = m_ident.cMfAdditional;
  SetSlot(r.szModel, SlotText(m_ident.szModel));
  r.iCoo = p.iCoo;
  r.iCcf = bCoupon ? p.iCcf : 0;
  r.iGnf = bCoupon ? 0 : p.iGnf;
  SetSlot(r.szMeans, SlotText(szTo, sizeof(stMfd4PaymentMeans::szName)));
  r.llValue = llMoved;
  r.cReversal = 'N';
  r.llReversed = 0;
  m_pFanOut->CtpStagePayment(m_iMovementDate, iCrz(), r);
  if (!bCoupon) return;
  m_pFanOut->PafReversePayment('P', szFrom, llMoved);
  // The same record is used again with other numbers: the first staging names the document that
  // was paid, this one the reversal itself. The GNF counter was stepped in iParseCancelamento
  // before this call, so it already belongs to the reversal.
  r.iCoo = iCoo();
  r.iCcf = 0;
  r.iGnf = m_counters.ai[kTotalsGnfBC];
  m_pFanOut->PafStagePayment(m_iMovementDate, iCrz(), r);
}

// Lowers the totals of the means by the last document's payments, and the day's change by its
// change. Coupons and vouchers share it.
void CMfdParser4::TakeBackPayments() {
  // Every payment the last document recorded, up to the list's 51.
  const stMfd4CouponPayments& p = m_coupon.payments;
  for (int n = 0; n < p.iPaymentCount && n < kMfd4CouponPayments; ++n) {
    const int iMeans = p.iMeansIndex[n];
    if (iMeans < 0 || iMeans >= kMfd4PaymentMeans) continue;  // booked on no means
    AddSaturated(m_accounts.aPayment[iMeans].llAmount, -static_cast<__int128>(p.llPaymentAmount[n]));
  }
  AddDay(kMfd4DayChange, -static_cast<__int128>(p.llChange));
}

// Takes the last voucher off the day, item by item from slot 1, and then its payments. It runs
// when the cancellation brought no snapshot.
void CMfdParser4::TakeBackVoucher() {
  const int iLast = m_voucher.iNextItem - 1 < kMfd4LastVoucherItem ? m_voucher.iNextItem - 1 : kMfd4LastVoucherItem;
  for (int i = 1; i <= iLast; ++i) {
    const stMfd4VoucherShare& slot = m_voucher.aShare[i];
    const __int128 llDiscounts = static_cast<__int128>(slot.llItemDiscount) + slot.llShareDiscount;
    // The amount is net of discounts, so they are added back for the cancelled value: an amount of
    // 900 with a discount of 100 books 1000 as cancelled, takes 100 off the discounts and 900 off
    // the totalizer.
    AddDay(kMfd4DayNonFiscalCancellations, llDiscounts + slot.llAmount);
    AddDay(kMfd4DayNonFiscalDiscounts, -llDiscounts);
    AddDay(kMfd4DayNonFiscalSurcharges, -(static_cast<__int128>(slot.llItemSurcharge) + slot.llShareSurcharge));
    // An item whose number named no totalizer moves none.
    if (slot.iTotalizer >= 0 && slot.iTotalizer < kMfd4NonFiscalTotalizers) {
      AddSaturated(m_accounts.aNonFiscal[slot.iTotalizer].llAmount, -static_cast<__int128>(slot.llAmount));
    }
  }
  TakeBackPayments();
}

// Takes the last coupon off the day from the figures held per tax rate, not from its items. It
// must not run after a snapshot, whose totals and counters are already corrected.
void CMfdParser4::TakeBackCoupon() {
  for (stMfd4TaxRate& rate : m_accounts.aTax) {
    const int64_t llTotal = rate.llDocTotal;
    const int64_t llDiscounts = rate.llDocDiscounts;
    const int64_t llSurcharges = rate.llDocSurcharges;
    // The document total is net of discounts: 4500 with discounts of 500 was a sale of 5000, and
    // 5000 is booked as cancelled.
    const __int128 llCancelled = static_cast<__int128>(llTotal) + llDiscounts;
    if (bIsIssSymbol(rate.szSymbol)) {
      AddDay(kMfd4DayIssNetSales, -static_cast<__int128>(llTotal));
      AddDay(kMfd4DayIssDiscounts, -static_cast<__int128>(llDiscounts));
      AddDay(kMfd4DayIssSurcharges, -static_cast<__int128>(llSurcharges));
      AddDay(kMfd4DayIssCancellations, llCancelled);
    } else {
      AddDay(kMfd4DayIcmsDiscounts, -static_cast<__int128>(llDiscounts));
      AddDay(kMfd4DayIcmsSurcharges, -static_cast<__int128>(llSurcharges));
      AddDay(kMfd4DayIcmsCancellations, llCancelled);
    }
    AddSaturated(rate.llDayTotal, -static_cast<__int128>(llTotal));
    rate.llDocDiscounts = 0;
    rate.llDocSurcharges = 0;
  }
  StepCounter(m_counters.ai[kTotalsCcfBC], kCounterLimit);
  StepCounter(m_counters.ai[kTotalsCfcGeneralC], kCounterLimit);
  TakeBackPayments();
}

// Reads the document in order: head, at most one template before the header goes out, the loop up
// to template 1157, then the trailer. Returns 1 when it cannot be read to its end and 0 when it is
// booked. m_bCooCounted, set when a snapshot is met, decides at the end whether totals are taken
// back.
int CMfdParser4::iParseCancelamento(CMfdCursor& cursor, int /*iTemplate*/) {
  const uint8_t bFlags = cursor.bReadByte();
  const int32_t iStartDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const int32_t iStartSeconds = iSeconds(cursor.dwReadLe(4));
  const uint8_t bType = bFlags & kTypeBits;
  const bool bVoucher = bType == kVoucherType;
  bool bBlockSound = true;  // its counters are ones a printer keeps
  bool bBlockRead = false;  // the data block of the document cancelled was met
  char szText[kRawText];
  switch (cursor.iNextTemplate()) {
    // The operator's name is taken in this place alone, ahead of EmitDocumentHeader; the loop
    // further down does not look for it.
    case kOperatorTemplate:
      cursor.nReadText(szText, sizeof szText);
      iConvert(szText);
      SetSlot(m_owner.szOperator, SlotText(szText));
      break;
    case kDataTemplate:
      bBlockSound = bReadCancellationBlock(cursor, bVoucher) && bBlockSound;
      bBlockRead = true;
      break;
    case kDocumentValueTemplate:
      iStoreBase64Value(cursor);
      cursor.Skip(kDocumentValueBytes);
      break;
    default:
      // The word belongs to the loop below, so it is put back.
      cursor.Skip(-2);
      break;
  }

  const int iKind = bType == kCouponType ? kCouponCancelKind : kVoucherCancelKind;
  if (bType == kReversalType) {
    ClearCustomer();
    // The counter is stepped before the header and before ReversePayment, which stages its value.
    StepCounter(m_counters.ai[kTotalsGnfBC], kCounterLimit);
    EmitDocumentHeader(kVoucherCancelKind, iStartDay, iStartSeconds, kReversalTitle, m_iHeaderOption, bFlags);
    --m_counters.ai[kTotalsNfcBC];  // a reversal cancels no voucher
    if (!m_bTextTables) ReversePayment(cursor);
  } else {
    EmitDocumentHeader(iKind, iStartDay, iStartSeconds, "", m_iHeaderOption, bFlags);
  }

  stMfd4CouponCall unused;
  for (;;) {
    int iTemplate = cursor.iNextTemplate();
    if (iTemplate == kEnd) break;
    if (bConfigurationTemplate(iTemplate)) {
      // iParseConfiguration starts from the template word itself, so the cursor goes back over it.
      cursor.Skip(-2);
      m_bCooCounted = true;
      if (iParseConfiguration(cursor) == 1) return 1;
      m_pFanOut->CtpAddRemoteDoc(m_coupon.payments.iCoo);
    } else if (iTemplate == kHexTemplate || iTemplate == kHexTemplate2) {
      uint8_t abValue[kHexBytes];
      cursor.CopyOut(cursor.Cursor(), abValue, sizeof abValue);
      // Template 1954 has 3 bytes behind the 22 of the value, 25 in all; leaving them unread would
      // shift the templates that follow.
      cursor.Skip(kHexBytes + (iTemplate == kHexTemplate2 ? kHexTrailingBytes : 0));
      iStoreHexValue(abValue);
    } else if (iTemplate == kDataTemplate) {
      // The read stands first in the condition on purpose: with bBlockSound in front, an earlier
      // bad block would short-circuit it and leave the cursor inside the data.
      bBlockSound = bReadCancellationBlock(cursor, bVoucher) && bBlockSound;
      bBlockRead = true;
    } else if (iTemplate == kDocumentValueTemplate) {
      iStoreBase64Value(cursor);
      cursor.Skip(kDocumentValueBytes);
    } else if (iTemplate >= kFirstTextLine && iTemplate <= kLastTextLine) {
      FreeTextLine(cursor, iTemplate, unused);
    } else if (iTemplate == 0 && bPastData(cursor)) {
      // A zero word alone does not end the loop; it is passed over like an unknown template unless
      // the cursor is past the data.
      return 1;  // the data stops before the end template
    }
    // Any other template is passed over.
  }
  // The printer names the document it cancels in the data block: a cancellation without it lost
  // the block's template, its 28 bytes passed over as unknown templates.
  if ((bType == kCouponType || bType == kVoucherType) && !bBlockRead) {
    // The header has gone out by now, but no cancellation record or trailer has, and no total was
    // taken back.
    LibraryLogf("MFD: cancelamento sem o bloco de dados do documento cancelado");
    return 1;
  }

  const stMfd4CouponPayments& p = m_coupon.payments;
  const int32_t iNumber = iRangeNumber();
  if (bType == kVoucherType) {
    ClearCustomer();
    m_pFanOut->MirrorVoucherCancellation(m_iMovementDate, iNumber, kCancellationBit, p.iCoo, p.iGnf, p.llCouponTotal,
                                         p.llDocDiscount, m_credit.iReprintCount);
    m_pFanOut->XmlVoucherCancellation(m_iMovementDate, iNumber, kCancellationBit, p.iCoo, p.iGnf, p.llCouponTotal,
                                      p.llDocDiscount, m_credit.iReprintCount);
    if (!m_bTextTables) {
      m_pFanOut->CtpMarkVoucherCancelled();
      m_pFanOut->CtpCancelAllVoucherItems();
      m_pFanOut->CtpCancelPaymentsOnCancellation();
    }
  } else if (bType == kCouponType) {
    m_pFanOut->MirrorCouponCancellation(m_iMovementDate, iNumber, kCouponBit, p.iCoo, p.iCcf, p.llCouponTotal,
                                        p.llDocDiscount, m_credit.iReprintCount);
    m_pFanOut->XmlCouponCancellation(m_iMovementDate, iNumber, kCouponBit, p.iCoo, p.iCcf, p.llCouponTotal,
                                     p.llDocDiscount, m_credit.iReprintCount);
    if (!m_bCooCounted) {
      m_pFanOut->CtpMarkCouponCancelled();
      m_pFanOut->SpedMarkCouponCancelled();
      m_pFanOut->PafMarkCouponCancelled();
      m_pFanOut->CtpCancelAllItems();
      m_pFanOut->CtpCancelPaymentsOnCancellation();
    }
    if (!m_bTextTables) {
      // The slot count is capped at the last item, as it bounds the index into m_pItems.
      const int iUsed = m_coupon.iItemSlotsUsed < kMfd4LastItem ? m_coupon.iItemSlotsUsed : kMfd4LastItem;
      for (int i = 1; i <= iUsed; ++i) {
        if (bItemPresent(m_pItems[static_cast<size_t>(i)])) m_pItems[static_cast<size_t>(i)].bCancelled = 1;
      }
    }
  }

  // The trailer has the layout of the head: flags, a two-byte day and four bytes of seconds.
  const uint8_t bEndFlags = cursor.bReadByte();
  const int32_t iEndDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const int32_t iEndSeconds = iSeconds(cursor.dwReadLe(4));
  EmitSeparatedText(m_iMovementDate, iRangeNumber(), kCancellationBit, m_owner.szSeparatedText);
  EmitDocumentTrailer(iKind, iStartDay, iStartSeconds, iEndDay, iEndSeconds, m_iCustomerFlag == 0, bEndFlags, false);
  // This can lower the flag but not raise it, so a sound block does not hide a fault found
  // elsewhere.
  if (!bBlockSound) m_bLastEndSound = false;
  // The trailer takes the old value of the flag, so the reset has to come after it.
  m_iCustomerFlag = 1;

  if (bType == kVoucherType || bType == kReversalType) {
    EmitOtherDocument(iCrz(), bType == kVoucherType ? "NC" : "CN", m_counters.ai[kTotalsGnfBC], 0, 0, 0, iEndDay,
                      iEndSeconds);
  }
  if (bType != kCouponType && bType != kVoucherType) {
    m_bCooCounted = false;  // a snapshot inside a reversal must not hold over to the next document
  } else {
    // A snapshot already holds the corrected totals, and taking the document back as well would
    // subtract it twice. The flag is cleared so that the next document is booked as usual.
    if (m_bCooCounted) {
      m_bCooCounted = false;
    } else if (bType == kCouponType) {
      TakeBackCoupon();
    } else {
      TakeBackVoucher();
    }
  }
  // TakeBackCoupon works from the document fields of the rates, so they may be cleared only after
  // it.
  ClearDocumentTaxFields();
  return 0;
}

}  // namespace norvane
