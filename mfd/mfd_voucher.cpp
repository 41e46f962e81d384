// The Comprovante Não-Fiscal of both detail-tape generations: the previous voucher's staged
// records flushed at the start, the head, the body's template table per generation as data, the
// consumer, operator, payments, text lines and device events, and the end with the voucher's
// E16, R06 and staged E19 and the day's bookings of a cancelled voucher taken back.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "mfd/mfd_formats.h"
#include "mfd/mfd_voucher_reader.h"
#include "platform/env.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

// Twelve hours in seconds (12 x 3600), added when the flags byte of a short time stamp has bit 7
// set.
constexpr int32_t kAfternoon = 43200;
// Start template that carries its own 2-byte day instead of an offset from the movement date.
constexpr int kTemplateDated = 22;
constexpr int kTemplateEnd = 1150;
constexpr int kTemplateEndDated = 1170;
constexpr int kTemplateConsumer = 1857;
constexpr int32_t kCounterLimit = 999999;
constexpr int kPromoLines = 8;
constexpr size_t kPaymentTextMax = 40;
constexpr size_t kExtraLineMax = 42;

// The body templates of a generation, as data: a range and what it does there.
template <typename tAction>
struct stBodyRange {
  // Both ends are inclusive, so a single template is written as the same number twice.
  int iFirst, iLast;
  tAction eAction;
};

// The length is bounded by the array, so a slot filled to its last byte without a terminator still
// gives a correct view.
template <size_t N>
std::string_view SlotView(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}

// A text line cut to at most nMax characters, terminated.
template <size_t N>
void CutCopy(char (&acTo)[N], const char* szFrom, size_t nMax) {
  // The shortest of three lengths wins: the text itself, the wanted maximum and the room left
  // beside the terminator. The source must be terminated or readable for a whole text line slot,
  // because strnlen looks no further than that.
  const size_t n = std::min({strnlen(szFrom, kMfdCouponTextLineSlot), nMax, N - 1});
  std::memcpy(acTo, szFrom, n);
  acTo[n] = '\0';
}

}  // namespace

// A reader is built for each voucher, so running totals, marks and flags start afresh, while
// whatever must outlive the voucher is written to the parser. The result is 0 when the end was
// reached and 1 when a template was unknown or its fields could not be taken.
int CMfdParserCore::iParseComprovanteNaoFiscal(CMfdCursor& cursor, int iTemplate) {
  CMfdVoucherReader reader(*this, cursor, iTemplate);
  return reader.iRead();
}

// Looks the template up in the table of the tape's generation. The ranges within a table do not
// overlap, so their order has no effect; a new range must keep it that way, because the first
// match wins. A number outside the ranges gives kUnknown, which stops the voucher with 1.
CMfdVoucherReader::eBody CMfdVoucherReader::Classify(int iTemplate) const {
  using B = eBody;
  static constexpr stBodyRange<B> kDefault[] = {
      {1150, 1150, B::kEnd},          {1170, 1170, B::kEnd},       {1857, 1857, B::kConsumer},
      {1883, 1883, B::kOperator},     {1867, 1872, B::kItem},      {1730, 1735, B::kAdjustment},
      {1858, 1858, B::kSubCode},      {1859, 1860, B::kCancelByNumber}, {1736, 1855, B::kPayment},
      {1992, 2144, B::kTextLine},     {1902, 1904, B::kEvent},
  };
  // Differs from the default table in two places: 1170 does not end a voucher, and text lines
  // start at 1993 instead of 1992.
  static constexpr stBodyRange<B> kGen3[] = {
      {1150, 1150, B::kEnd},          {1857, 1857, B::kConsumer},  {1883, 1883, B::kOperator},
      {1867, 1872, B::kItem},         {1730, 1735, B::kAdjustment}, {1858, 1858, B::kSubCode},
      {1859, 1860, B::kCancelByNumber}, {1736, 1855, B::kPayment}, {1993, 2144, B::kTextLine},
      {1902, 1904, B::kEvent},
  };
  const stBodyRange<B>* pFirst = m_bGen3 ? std::begin(kGen3) : std::begin(kDefault);
  const stBodyRange<B>* pEnd = m_bGen3 ? std::end(kGen3) : std::end(kDefault);
  for (const stBodyRange<B>* p = pFirst; p != pEnd; ++p) {
    if (iTemplate >= p->iFirst && iTemplate <= p->iLast) return p->eAction;
  }
  return B::kUnknown;
}

int CMfdVoucherReader::iRead() { return iReadVoucher(); }

// Runs the voucher from start to end: leftovers of the previous one are flushed and cleared, the
// head gives the start stamp, then templates are handled one by one until an end template or a
// cancellation of the whole voucher leads to iEnd. Each handler must consume exactly the fields of
// its template, since the next template number is read from where it stops.
int CMfdVoucherReader::iReadVoucher() {
  Start();
  ReadHead();
  int iTemplate = m_cursor.iNextTemplate();
  // Generation 3 shows the header before the body in the table layout, and for a voucher that
  // ends at once.
  if (m_bGen3 && (m_p.m_bTableLayout || iTemplate == kTemplateEnd)) EmitHeaderIfDue();
  for (;;) {
    // Kept as a file offset taken just after the template number. iReadItemReference and iSubCode
    // move it on when they read a second template, so that a failure there is reported at that
    // one.
    m_llReportAt = m_cursor.FileOffset(m_cursor.Cursor());
    const eBody eAction = Classify(iTemplate);
    if (eAction == eBody::kEnd) return iEnd(iTemplate);
    // A consumer template holds the header back, so that the consumer's lines are already in the
    // document state when the header goes out. Any other body template brings the header out
    // first, ahead of its own output.
    if (iTemplate != kTemplateConsumer) EmitHeaderIfDue();
    int iResult = 0;
    switch (eAction) {
      case eBody::kConsumer:
        ReadConsumer();
        break;
      case eBody::kOperator:
        ReadOperator();
        break;
      case eBody::kItem:
        iResult = iRegisterItem(iTemplate);
        break;
      case eBody::kAdjustment:
        iResult = iAdjust(iTemplate);
        break;
      case eBody::kSubCode:
        iResult = iSubCode();
        // Once sub-code 8 has cancelled the voucher the body is over: the next template is handed
        // straight to iEnd, which reads the end stamp and reverses the day's bookings.
        if (iResult == 0 && m_bCancelled) return iEnd(m_cursor.iNextTemplate());
        break;
      case eBody::kCancelByNumber:
        iResult = iCancelByNumber(iTemplate);
        break;
      case eBody::kPayment:
        Payment(iTemplate);
        break;
      case eBody::kTextLine:
        ReadTextLine();
        break;
      case eBody::kEvent:
        m_p.ParseEvent(iTemplate, m_cursor, kMfdVoucherBit);
        break;
      case eBody::kEnd:
      case eBody::kUnknown:
        // No field has been read for an unknown template, so the cursor already stands where the
        // report needs it and is not moved back.
        return 1;
    }
    if (iResult != 0) {
      // The report names the template whose fields could not be taken.
      m_cursor.SetCursor(m_llReportAt - m_cursor.WindowBase());
      return 1;
    }
    iTemplate = m_cursor.iNextTemplate();
  }
}

// The flushes come first, since the records staged by the previous voucher must be out before this
// one stages its own. Clearing the slots matters beyond the items in use: the subtotal
// cancellations walk a fixed number of slots and rely on unused ones holding zero shares.
void CMfdVoucherReader::Start() {
  m_fan.CtpFlushVoucher();
  m_fan.CtpFlushVoucherItems();
  m_fan.CtpFlushPayments();
  m_v.Clear();
  std::fill(std::begin(m_p.m_aVoucherSlots), std::end(m_p.m_aVoucherSlots), stVoucherSlot{});
  // The payment lists are the last document's: from here on, this voucher's.
  std::fill(std::begin(m_coupon.aPayments), std::end(m_coupon.aPayments), stMfdCouponPayment{});
  std::fill(std::begin(m_coupon.aLinked), std::end(m_coupon.aLinked), stMfdCouponPayment{});
  m_coupon.iPayments = m_coupon.iLinked = 0;
  std::memset(m_p.m_document.aszConsumer, 0, sizeof m_p.m_document.aszConsumer);
  m_p.m_document.llVoucherTotal = 0;
}

// Reads the start stamp. Generation 3 stores a 2-byte day and a 4-byte second count, and its flags
// byte is read only to move past it. Otherwise two bytes hold at most 65535, less than the 86400
// seconds of a day, so flag bit 7 adds the afternoon; bits 5 and 6 add 0 to 3 days to the movement
// date. Example: flags 0xA0 with 10800 seconds mean the following day at 10800 + 43200 = 54000,
// which is 15:00.
void CMfdVoucherReader::ReadHead() {
  const uint8_t bFlags = m_cursor.bReadByte();
  if (m_bGen3) {
    m_iStartDay = static_cast<int32_t>(m_cursor.dwReadLe(2));
    m_iStartSeconds = static_cast<int32_t>(m_cursor.dwReadLe(4));
    return;
  }
  m_iStartDay = m_iTemplate == kTemplateDated ? static_cast<int32_t>(m_cursor.dwReadLe(2))
                                              : m_p.m_iMovementDate + ((bFlags >> 5) & 3);
  m_iStartSeconds = static_cast<int32_t>(m_cursor.dwReadLe(2)) + ((bFlags & 0x80) ? kAfternoon : 0);
}

// Can be called before each body template, as the flag lets the header out once. It also starts
// the entry for the last document with zero amounts, which iEnd fills in.
void CMfdVoucherReader::EmitHeaderIfDue() {
  if (m_bHeaderEmitted) return;
  m_p.EmitDocumentHeader(kMfdVoucherKind, m_iStartDay, m_iStartSeconds, "", m_bGen3 ? m_p.m_setup.iConfigured : 0);
  m_bHeaderEmitted = true;
  m_coupon.last = stMfdLastDocument{kMfdVoucherKind, iCoo(), iGnf(), 0, 0, 0};
}

void CMfdVoucherReader::ReadConsumer() {
  stMfdDocumentState& doc = m_p.m_document;
  std::memset(doc.aszConsumer, 0, sizeof doc.aszConsumer);
  // Dump texts travel translated from code page 850, to every output alike.
  for (auto& szLine : doc.aszConsumer) {
    m_cursor.nReadText(szLine, sizeof szLine);
    m_p.iConvert(szLine);
  }
  // Consumer lines that come after the header could not be shown in it; the flag is passed to the
  // trailer in iEnd.
  if (m_bHeaderEmitted) m_bConsumerAfterHeader = true;
  // Generation 3 has one more byte after the lines. It must be read, or the next template number
  // would be taken one byte too early.
  if (m_bGen3) doc.bConsumerInHeader = m_cursor.bReadByte();
}

void CMfdVoucherReader::ReadOperator() {
  char szText[kMfdOperatorMax + 1];
  m_cursor.nReadText(szText, sizeof szText);
  SetSlot(m_p.m_company.szOperator, std::string_view(szText));
}

// Gives nullptr for an index out of range, including kMfdNoTotaliser, so that callers can pass a
// slot's index unchecked and an item without a totalizer moves none.
stMfdNonFiscalTotaliser* CMfdVoucherReader::pTotaliser(int32_t iIndex) const {
  if (iIndex < 0 || iIndex >= kMfdNonFiscalTotalisers) return nullptr;
  return &m_p.m_names.aNonFiscal[iIndex];
}

// The 128-bit delta lets callers negate any 64-bit amount without overflow.
void CMfdVoucherReader::MoveTotaliser(int32_t iIndex, __int128 llDelta) const {
  if (stMfdNonFiscalTotaliser* pTotal = pTotaliser(iIndex)) m_p.Add(pTotal->llAmount, llDelta);
}

void CMfdVoucherReader::AddDay(eMfdDayTotal eTotal, __int128 llValue) const {
  m_p.SetDayTotal(eTotal, m_p.llSaturated(m_p.llDayTotal(eTotal) + llValue));
}

// ---- Payments and text lines ----

void CMfdVoucherReader::Payment(int iTemplate) {
  // The means number comes first, then the amount, whose width in bytes follows from the template
  // number.
  const int iMeansNumber = m_cursor.bReadByte();
  int iBytes = 1;
  iIndexFrom1736(iTemplate, iBytes);
  const int64_t a = static_cast<int64_t>(m_cursor.qwReadLe64(iBytes));
  const int32_t iMeans = iMeansNumber - 1;
  const bool bKnown = iMeans >= 0 && iMeans < kMfdPaymentMeans;
  stMfdPaymentMeans* pMeans = bKnown ? &m_p.m_names.aPayment[iMeans] : nullptr;
  const char* szName = pMeans != nullptr ? pMeans->szName : "";
  const int32_t iDay = m_p.m_iMovementDate;
  ++m_iPaymentsSeen;
  // The total goes out once, just before the first payment. SendClosingAmounts sends it for a
  // voucher that is not cancelled and had no payment, so the two counts must stay in step.
  if (m_iPaymentsSeen == 1) {
    m_fan.MirrorTotal(iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, m_llTotal);
    m_fan.XmlTotal(iCoo(), iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, m_llTotal);
  }
  m_p.Add(m_llPaymentSum, a);
  char szText1[kPaymentTextMax + 1], szText2[kPaymentTextMax + 1];
  CutCopy(szText1, m_aszLines[0], kPaymentTextMax);
  CutCopy(szText2, m_aszLines[1], kPaymentTextMax);
  m_fan.MirrorPayment(iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, szName, szText1, szText2, a);
  m_fan.XmlPayment(iCoo(), iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, szName, szText1, szText2, a);
  // A payment beyond the list's capacity is still sent and summed, but neither staged nor booked
  // on its means. Booking and listing stay together because iEnd reverses a cancelled voucher from
  // this list alone.
  if (m_coupon.iPayments < kMfdCouponPayments) {
    const stMfdIdentification& ident = m_p.m_ident;
    stCtpPaymentRecord r{};
    SetSlot(r.szSerial, SlotView(ident.szSerial));
    r.bLetter = ident.bAdditionalMf;
    SetSlot(r.szModel, SlotView(ident.szModel));
    r.iCoo = iCoo();
    r.iCcf = 0;
    r.iGnf = iGnf();
    SetSlot(r.szMeans, std::string_view(szName, strnlen(szName, kMfdNameSlot)));
    r.llValue = a;
    r.cReversal = 'N';
    m_fan.CtpStagePayment(iDay, iCrz(), r);
    // A means number outside 1 to 20 names no means: listed as -1, booked on none.
    const stMfdCouponPayment entry{pMeans != nullptr ? iMeans : -1, a};
    m_coupon.aPayments[m_coupon.iPayments] = entry;
    if (pMeans != nullptr) {
      m_p.Add(pMeans->llAmount, a);
      if (pMeans->bLinked != 0 && m_coupon.iLinked < kMfdCouponLinkedPayments) m_coupon.aLinked[m_coupon.iLinked++] = entry;
    }
    ++m_coupon.iPayments;
  }
  // The text lines gathered so far belong to this payment, which has sent the first two of them.
  // Clearing them leaves only lines read after the last payment for the promotional message at the
  // end.
  std::memset(m_aszLines, 0, sizeof m_aszLines);
  m_iLines = 0;
}

void CMfdVoucherReader::ReadTextLine() {
  char szLine[kMfdCouponTextLineSlot] = {};
  m_cursor.nReadText(szLine, sizeof szLine);
  // Generation 3 lines may hold references that are expanded in place, within the slot's size;
  // other lines are converted like the consumer's.
  if (m_bGen3) {
    m_p.ExpandTextReferences(szLine, sizeof szLine);
  } else {
    m_p.iConvert(szLine);
  }
  // Past the sixteenth line the text is read and dropped.
  if (m_iLines >= kMfdCouponTextLines) return;
  std::memcpy(m_aszLines[m_iLines], szLine, sizeof szLine);
  ++m_iLines;
}

// ---- The end ----

void CMfdVoucherReader::SendClosingAmounts() {
  const int32_t iDay = m_p.m_iMovementDate;
  auto sendTotal = [&] {
    m_fan.MirrorTotal(iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, m_llTotal);
    m_fan.XmlTotal(iCoo(), iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, m_llTotal);
  };
  if (!m_bCancelled && m_iPaymentsSeen == 0) {
    sendTotal();
    return;
  }
  // A cancelled generation 3 voucher sends the total here even when its single payment already
  // did.
  if (m_bCancelled && m_bGen3 && m_iPaymentsSeen < 2) sendTotal();
  if (m_iPaymentsSeen > 1) {
    m_fan.MirrorSum(iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, m_llPaymentSum);
    m_fan.XmlSum(iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, m_llPaymentSum);
  }
  if (m_llPaymentSum > m_llTotal) {
    const int64_t llChange = m_p.llSaturated(static_cast<__int128>(m_llPaymentSum) - m_llTotal);
    m_fan.MirrorChange(iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, llChange);
    m_fan.XmlChange(iCoo(), iDay, iNumber(), kMfdVoucherBit, kMfdNonFiscalForm, llChange);
  }
}

// Closes the voucher in a fixed order. The stored change must exist before the cancellation block,
// which takes it back, and the end stamp must be read before the E16 and the trailer that carry
// it.
int CMfdVoucherReader::iEnd(int iEndTemplate) {
  using D = eMfdDayTotal;
  const int32_t iDay = m_p.m_iMovementDate;
  // 1 and 2. The closing amounts; what the voucher counts as change.
  SendClosingAmounts();
  // Indexes 0 and 1 are the first two totalizers; a voucher whose first item is on one of them
  // stores and books no change. Slot 1 is the first item, as slot 0 is not used for items.
  const int32_t iFirstTotaliser = m_p.m_aVoucherSlots[1].iTotaliser;
  if (iFirstTotaliser != 0 && iFirstTotaliser != 1) {
    m_v.llChange = m_p.llSaturated(static_cast<__int128>(m_llPaymentSum) - m_llTotal);
    AddDay(D::kChange, m_v.llChange);
  }
  m_v.llTotal = m_llTotal;
  // 3. The adjustments of every registered item.
  m_v.llDocumentDiscounts = m_v.llDocumentSurcharges = 0;
  // Item adjustments and shares of subtotal adjustments are added up from the slots, so whatever
  // was cancelled earlier, and zeroed there, no longer counts.
  for (int n = 1; n < m_v.iNextItem; ++n) {
    const stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
    m_p.Add(m_v.llDocumentDiscounts, static_cast<__int128>(slot.llItemDiscount) + slot.llSubtotalDiscountShare);
    m_p.Add(m_v.llDocumentSurcharges, static_cast<__int128>(slot.llItemSurcharge) + slot.llSubtotalSurchargeShare);
  }
  // 4. The end stamp.
  int32_t iEndDay = 0, iEndSeconds = 0;
  uint8_t bFlags = m_cursor.bReadByte();
  if (m_bGen3) {
    iEndDay = static_cast<int32_t>(m_cursor.dwReadLe(2));
    iEndSeconds = static_cast<int32_t>(m_cursor.dwReadLe(4));
  } else {
    NormalizeEndFlags(bFlags);
    // The day precedes the time on the tape, so it is read first; only template 1170 has one, and
    // otherwise bits 5 and 6 of the normalized flags add 0 to 3 days to the movement date.
    iEndDay = iEndTemplate == kTemplateEndDated ? static_cast<int32_t>(m_cursor.dwReadLe(2))
                                                : m_p.m_iMovementDate + ((bFlags >> 5) & 3);
    iEndSeconds = m_p.iEndShortTime(m_cursor, bFlags);
  }
  // 5. E16 and R06.
  const stMfdIdentification& ident = m_p.m_ident;
  stCtpOtherDocRecord other{};
  SetSlot(other.szSerial, SlotView(ident.szSerial));
  other.bLetter = ident.bAdditionalMf;
  SetSlot(other.szModel, SlotView(ident.szModel));
  other.iCoo = iCoo();
  other.iGnf = iGnf();
  SetSlot(other.szDenomination, "CN");
  char szText[kMfdDateTextSize];
  FormatDateCompact(iEndDay, szText);
  SetSlot(other.szDate, std::string_view(szText));
  FormatTimeCompact(iEndSeconds, szText);
  SetSlot(other.szTime, std::string_view(szText));
  // Sent at once and stamped with the end of the voucher, unlike the record of StageVoucher, which
  // waits for the next voucher and carries the start day.
  m_fan.CtpOtherDocument(iDay, iCrz(), other);
  m_fan.PafOtherDocument(iDay, iCrz(), other);
  // 6. The promotional lines; lines past the tenth are never sent.
  if (m_iLines > 0) {
    const auto& l = m_aszLines;
    MfdPromoLines lines = {l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]};
    static_assert(kPromoLines == std::size(lines));
    m_fan.MirrorPromoMessage(iDay, iNumber(), kMfdVoucherBit, lines);
    m_fan.XmlPromoMessage(iCoo(), iDay, iNumber(), kMfdVoucherBit, lines);
    // The ninth and tenth lines travel in a call of their own, cut to 42 characters.
    char szLine9[kExtraLineMax + 1], szLine10[kExtraLineMax + 1];
    CutCopy(szLine9, l[8], kExtraLineMax);
    CutCopy(szLine10, l[9], kExtraLineMax);
    m_fan.MirrorPromoMessageExtra(iDay, iNumber(), kMfdVoucherBit, szLine9, szLine10);
    m_fan.XmlPromoMessageExtra(iDay, iNumber(), kMfdVoucherBit, szLine9, szLine10);
  }
  // 7. A cancelled voucher is taken back out of the day.
  if (m_bCancelled) {
    int32_t iCancelled = m_p.iCounter(eMfdCounter::kNcn);
    CMfdParserCore::StepCounter(iCancelled, kCounterLimit);
    m_p.SetCounter(eMfdCounter::kNcn, iCancelled);
    // CancelVoucher has already taken the nets off the totalizers; here the day totals follow. An
    // item of 1000 with a discount of 100 has a net of 900: the discounts lose 100 and the
    // cancellations gain 900 + 100 = 1000. An item cancelled earlier has zero net and zero
    // adjustments of its own, so these are not reversed twice.
    for (int n = 1; n < m_v.iNextItem; ++n) {
      const stVoucherSlot& slot = m_p.m_aVoucherSlots[n];
      AddDay(D::kNonFiscalDiscount, -(static_cast<__int128>(slot.llItemDiscount) + slot.llSubtotalDiscountShare));
      AddDay(D::kNonFiscalSurcharge,
             -(static_cast<__int128>(slot.llItemSurcharge) + slot.llSubtotalSurchargeShare));
      AddDay(D::kNonFiscalCancel, static_cast<__int128>(slot.llNet) + slot.llItemDiscount);
    }
    // Every payment the voucher listed is taken back.
    for (int i = 0; i < m_coupon.iPayments; ++i) {
      const stMfdCouponPayment& pay = m_coupon.aPayments[i];
      // Entries listed as -1 were booked on no means, so there is nothing to take back.
      if (pay.iMeans >= 0 && pay.iMeans < kMfdPaymentMeans) {
        m_p.Add(m_p.m_names.aPayment[pay.iMeans].llAmount, -static_cast<__int128>(pay.llAmount));
      }
    }
    // Zero when no change was counted, because Start clears the stored amounts, so the line then
    // has no effect.
    AddDay(D::kChange, -static_cast<__int128>(m_v.llChange));
    m_fan.MirrorVoucherCancelled(iDay, iNumber(), kMfdVoucherBit);
    m_fan.XmlVoucherCancelled(iDay, iNumber(), kMfdVoucherBit);
  }
  // 8. The footer; generation 3's code carries the voucher's total.
  m_p.m_document.llVoucherTotal = m_llTotal;
  m_p.EmitDocumentTrailer(kMfdVoucherKind, m_iStartDay, m_iStartSeconds, iEndDay, iEndSeconds,
                          m_bConsumerAfterHeader ? 1 : 0);
  // 9 and 10. E19, staged until the next voucher (the table layout keeps none).
  if (!(m_bGen3 && m_p.m_bTableLayout)) {
    StageVoucher();
    // The record is staged as not cancelled, so the mark can only follow the staging.
    if (m_bCancelled) m_fan.CtpMarkVoucherCancelled();
  }
  m_coupon.last.llTotal = m_v.llTotal;
  m_coupon.last.llSubtotalDiscount = m_v.llSubtotalDiscount;
  m_coupon.last.llChange = m_v.llChange;
  return 0;
}

// Builds the voucher's record from the totals as they stand at the end, so it must run after the
// last adjustment or cancellation.
void CMfdVoucherReader::StageVoucher() {
  const stMfdIdentification& ident = m_p.m_ident;
  const stMfdDocumentState& doc = m_p.m_document;
  stCtpCouponRecord r{};
  SetSlot(r.szSerial, SlotView(ident.szSerial));
  r.bLetter = ident.bAdditionalMf;
  SetSlot(r.szModel, SlotView(ident.szModel));
  r.iGnf() = iGnf();
  r.iCoo = iCoo();
  char szDate[kMfdDateTextSize];
  FormatDateCompact(m_iStartDay, szDate);
  SetSlot(r.szDate, std::string_view(szDate));
  // Undoes the subtotal adjustments to get back to the amount before them: 1000 less 100 plus 50
  // is a total of 950, and 950 + 100 - 50 gives 1000 again.
  r.llSubtotal = m_p.llSaturated(static_cast<__int128>(m_llTotal) + m_v.llSubtotalDiscount - m_v.llSubtotalSurcharge);
  // The mark tells how the field is to be read: 'P' a percentage in hundredths, 'V' an amount. A
  // cancelled adjustment keeps its mark but shows zero, since both the amount and the percentage
  // were cleared. The surcharge below works the same way.
  r.llDiscount = m_cDiscountMark == 'P' ? m_llDiscountPercent : m_v.llSubtotalDiscount;
  r.cDiscountKind = m_cDiscountMark;
  r.llSurcharge = m_cSurchargeMark == 'P' ? m_llSurchargePercent : m_v.llSubtotalSurcharge;
  r.cSurchargeKind = m_cSurchargeMark;
  r.llNetTotal = m_llTotal;
  r.cCancel = 'N';
  r.llCancelledSurcharge = m_llCancelledSurcharges;
  r.cOrder = m_cOrderMark;
  // The second consumer line is taken as the name and the first as the document number.
  SetSlot(r.szBuyerName, SlotView(doc.aszConsumer[1]));
  SetSlot(r.szBuyerDocument, SlotView(doc.aszConsumer[0]));
  m_fan.CtpStageVoucher(m_p.m_iMovementDate, iCrz(), r);
}

}  // namespace norvane
