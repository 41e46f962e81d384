// The frame of a generation 4 Cupom Fiscal: its start (the previous coupon's staged records
// written and its items handed to Sintegra and SPED), its leading fields, the sub-template loop
// with its handlers in their fixed order, the texts and values a coupon carries, and its end.
#include <cstring>
#include <string_view>

#include "mfd/mfd4_parser.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kCouponKind = 1;
constexpr int32_t kCouponBit = 1;
constexpr int kTemplateEnd = 1149;
constexpr int kTemplateEndInDayOpening = 1156;
constexpr int kTemplateHexValue = 1953;
constexpr int kTemplateCustomer = 1857;
constexpr int kHexValueBytes = 22;
constexpr int kDocumentValueBytes = 32;
// Inside a day opening these bytes stand where another coupon has its one additional coupon byte.
constexpr int kDayOpeningTrailerSkip = 14;
constexpr size_t kRawTextSize = 512;  // a text read whole before it is cut to its field
constexpr int kPromoLines = 8;
constexpr const char* kRule = "---------------------------------------------------------";  // 57

// The coupon's sub-templates in the order they are offered; a handler that reads a follow-up
// template leaves it current for the rows after it.
constexpr stMfd4CouponRow kCouponRows[] = {
    {1883, 1883, &CMfdParser4::OperatorText},
    {kMfd4TemplateCancellation, kMfd4TemplateCancellation, &CMfdParser4::CouponCancellation},
    {kMfd4TemplateAdjustCancelFirst, kMfd4TemplateAdjustCancelLast, &CMfdParser4::AdjustmentCancellation},
    {kMfd4TemplateCancelItem, kMfd4TemplateCancelItem255, &CMfdParser4::WholeItemCancellation},
    {kMfd4TemplateCancelItemWide, kMfd4TemplateCancelItemWide, &CMfdParser4::WholeItemCancellation},
    {kMfd4TemplateAdjustFirst, kMfd4TemplateAdjustLast, &CMfdParser4::CouponAdjustment},
    {kMfd4TemplateItemFirst, kMfd4TemplateItemLast, &CMfdParser4::CouponItem},
    {kMfd4TemplatePartialFirst, kMfd4TemplatePartialLast, &CMfdParser4::PartialItemCancellation},
    {1736, 1855, &CMfdParser4::CouponPayment},
    {1993, 2145, &CMfdParser4::FreeTextLine},
    {1902, 1904, &CMfdParser4::CouponEvent},
    {1956, 1956, &CMfdParser4::DocumentValue},
    {1951, 1951, &CMfdParser4::SeparatedText},
};

// A 4-byte count of seconds, held at the 32-bit signed limit.
int32_t iReadSeconds(CMfdCursor& cursor) {
  // Without the limit a count such as 0xFFFFFFFF would turn into -1; it becomes 2147483647
  // instead.
  const uint32_t dw = cursor.dwReadLe(4);
  return dw > INT32_MAX ? INT32_MAX : static_cast<int32_t>(dw);
}

}  // namespace

// Reads one coupon from just after its template number. StartCoupon goes first because it still
// needs the previous coupon's state. The result is 0 for a coupon read to its end or cancelled,
// and 1 when a sub-template could not be read.
int CMfdParser4::iParseCupomFiscal(CMfdCursor& cursor, int /*iTemplate*/) {
  StartCoupon();
  stMfd4CouponCall call;
  if (!m_bInDayOpening) call.bLeadingFlags = cursor.bReadByte();
  call.iStartDay = static_cast<int32_t>(cursor.dwReadLe(2));
  call.iStartSeconds = iReadSeconds(cursor);
  const int iResult = iReadCoupon(cursor, call);
  // Also a coupon that failed leaves the day opening: the next coupon has its flags byte.
  m_bInDayOpening = false;
  return iResult;
}

// Closes the previous coupon, then clears the state for the new one. The order matters: the
// flushes and the item handoff come before the resets, which would otherwise wipe the item table
// and the COO that the handoff takes.
void CMfdParser4::StartCoupon() {
  m_pFanOut->CtpFlushCouponExt();
  m_pFanOut->CtpFlushItems();
  m_pFanOut->CtpFlushVoucher();
  m_pFanOut->CtpFlushVoucherItems();
  m_pFanOut->CtpFlushPayments();
  m_pFanOut->PafFlushCoupon();
  m_pFanOut->PafFlushItems();
  m_pFanOut->PafFlushPayments();
  HandOffCouponItems(m_coupon.iCouponCoo);
  ClearDocumentTaxFields();
  // Only the slots the last coupon wrote are cleared, slot 0 included: a highest slot of 12 clears
  // 13 entries. The cap at 1000 keeps the clearing inside the table's 1001 entries. This must
  // precede the reset of m_coupon, which sets iItemSlotsUsed back to 0.
  const int iUsed = m_coupon.iItemSlotsUsed < kMfd4LastItem ? m_coupon.iItemSlotsUsed : kMfd4LastItem;
  std::memset(static_cast<void*>(m_pItems.get()), 0, sizeof(stMfd4CouponItem) * static_cast<size_t>(iUsed + 1));
  m_coupon = stMfd4CouponDocument{};
  // A voucher reprinted or cancelled from here on belongs to this coupon.
  m_credit.iReprintCount = 0;
  // A reprinted voucher takes its amount from here, so one left over would show a payment of the
  // previous coupon.
  std::memset(m_credit.allLastAmount, 0, sizeof m_credit.allLastAmount);
  std::memset(m_accounts.allPendingDiscount, 0, sizeof m_accounts.allPendingDiscount);
  std::memset(m_accounts.allPendingSurcharge, 0, sizeof m_accounts.allPendingSurcharge);
  ClearCustomer();
}

// Reads sub-templates until the end template, which is 1156 inside a day opening and 1149
// otherwise. Result 1 leaves at once, without EndCoupon, so no trailer is read and no closing is
// staged.
int CMfdParser4::iReadCoupon(CMfdCursor& cursor, stMfd4CouponCall& call) {
  const int iEnd = m_bInDayOpening ? kTemplateEndInDayOpening : kTemplateEnd;
  int iTemplate = cursor.iNextTemplate();
  while (iTemplate != iEnd) {
    // Tested ahead of the header, so a value that leads the coupon is stored before the header is
    // sent and does not itself cause it to be sent.
    if (iTemplate == kTemplateHexValue) {
      uint8_t abValue[kHexValueBytes];
      cursor.CopyOut(cursor.Cursor(), abValue, sizeof abValue);
      cursor.Skip(kHexValueBytes);
      iStoreHexValue(abValue);
      iTemplate = cursor.iNextTemplate();
      continue;
    }
    bool bTaken = false;
    // Customer lines that open the coupon are read before the header goes out. Later ones set
    // bCustomerAfterHeader, which EndCoupon passes to the trailer.
    if (iTemplate == kTemplateCustomer) {
      ClearCustomer();
      char szText[kRawTextSize];
      for (char(&szLine)[kMfd4CustomerLineSize] : m_aszCustomer) {
        cursor.nReadText(szText, sizeof szText);
        iConvert(szText);
        SetSlot(szLine, SlotText(szText));
      }
      m_iCustomerFlag = cursor.bReadByte();
      if (call.bHeaderSent) call.bCustomerAfterHeader = true;
      bTaken = true;
    }
    // The header goes out once, at the first template that is neither the end nor a hexadecimal
    // value. The COO and CCF are copied after it because the header steps the counters.
    if (!call.bHeaderSent) {
      EmitDocumentHeader(kCouponKind, call.iStartDay, call.iStartSeconds, "", m_iHeaderOption, call.bLeadingFlags);
      call.bHeaderSent = true;
      call.bCustomerAfterHeader = false;
      m_coupon.iCouponCoo = iCoo();
      m_coupon.payments.iCoo = iCoo();
      m_coupon.payments.iCcf = m_counters.ai[kTotalsCcfBC];
      m_coupon.payments.iCouponOpen = 1;
      m_coupon.payments.iDocumentKind = kCouponKind;
    }
    // The loop goes on after a row has taken the template, since a handler may change iTemplate:
    // if the item row leaves 1884 current, the partial cancellation row below takes it in the same
    // pass. Rows already passed are not offered the new template, so a follow-up's row must stand
    // below the row that reads it.
    for (const stMfd4CouponRow& row : kCouponRows) {
      if (iTemplate < row.iFirst || iTemplate > row.iLast) continue;
      switch ((this->*row.handler)(cursor, iTemplate, call)) {
        case eMfd4Sub::kNotMine:
          break;
        case eMfd4Sub::kTaken:
          bTaken = true;
          break;
        case eMfd4Sub::kUnreadable:
          return 1;
        case eMfd4Sub::kCouponEnds:
          // EndCoupon reads the trailer straight away, so the handler must leave the reader on the
          // trailer's flags byte.
          EndCoupon(cursor, call);
          return 0;
      }
    }
    // A template nobody took has an unknown length, so reading cannot go on behind it. The
    // customer template passes because it sets bTaken itself; no row covers 1857.
    if (!bTaken) return 1;
    iTemplate = cursor.iNextTemplate();
  }
  EndCoupon(cursor, call);
  return 0;
}

// Reads the trailer and sends the closing records. The trailer is a flags byte, a 2-byte day and
// 4-byte seconds, then one more byte, or 14 skipped ones inside a day opening. m_bInDayOpening may
// be cleared only after that choice.
void CMfdParser4::EndCoupon(CMfdCursor& cursor, stMfd4CouponCall& call) {
  if (!call.bBeforeFirstPayment) SumAndChange(call);
  call.bTrailerFlags = cursor.bReadByte();
  call.iEndDay = static_cast<int32_t>(cursor.dwReadLe(2));
  call.iEndSeconds = iReadSeconds(cursor);
  if (m_bInDayOpening) {
    cursor.Skip(kDayOpeningTrailerSkip);
  } else {
    call.bAdditionalCoupon = cursor.bReadByte();
  }
  m_bInDayOpening = false;
  if (m_coupon.iFreeTextLines > 0) SendFreeTextLines();
  stMfd4CouponPayments& payments = m_coupon.payments;
  // Restarted from 0 because the fields still hold the figures of the first payment; the sums over
  // the tax rates replace them.
  payments.llDocSurcharge = 0;
  payments.llDocDiscount = 0;
  for (const stMfd4TaxRate& rate : m_accounts.aTax) {
    AddSaturated(payments.llDocSurcharge, rate.llDocSurcharges);
    AddSaturated(payments.llDocDiscount, rate.llDocDiscounts);
  }
  if (call.bCouponCancelled) CancelCouponTotals();
  const int32_t iNumber = iRangeNumber();
  EmitSeparatedText(m_iMovementDate, iNumber, kCouponBit, m_owner.szSeparatedText);
  EmitDocumentTrailer(kCouponKind, call.iStartDay, call.iStartSeconds, call.iEndDay, call.iEndSeconds,
                      call.bCustomerAfterHeader, call.bTrailerFlags, false);
  // Stays 0 inside a day opening, where the byte is not read, so such a coupon has no extra one.
  if (call.bAdditionalCoupon == 1) ExtraCoupon(call);
  StageCouponClosing(call);
}

void CMfdParser4::SendFreeTextLines() {
  const int32_t iNumber = iRangeNumber();
  const auto& l = m_coupon.szFreeText;
  static_assert(kMfd4FreeTextLines >= kPromoLines + 2, "lines 9 and 10 are sent apart");
  MfdPromoLines lines = {l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]};
  m_pFanOut->MirrorRawLineC(m_iMovementDate, iNumber, kCouponBit, kRule);
  m_pFanOut->MirrorPromoMessageC(m_iMovementDate, iNumber, kCouponBit, lines);
  m_pFanOut->XmlPromoMessage(iCoo(), m_iMovementDate, iNumber, kCouponBit, lines);
  m_pFanOut->MirrorPromoMessageExtra(m_iMovementDate, iNumber, kCouponBit, l[8], l[9]);
  m_pFanOut->XmlPromoMessageExtra(m_iMovementDate, iNumber, kCouponBit, l[8], l[9]);
}

eMfd4Sub CMfdParser4::OperatorText(CMfdCursor& cursor, int& /*iTemplate*/, stMfd4CouponCall& /*call*/) {
  char szText[kRawTextSize];
  cursor.nReadText(szText, sizeof szText);
  iConvert(szText);
  SetSlot(m_owner.szOperator, SlotText(szText));
  return eMfd4Sub::kTaken;
}

eMfd4Sub CMfdParser4::FreeTextLine(CMfdCursor& cursor, int& /*iTemplate*/, stMfd4CouponCall& /*call*/) {
  // Read whole and expanded, then cut to its line; past the sixteenth the line is dropped.
  char szText[kRawTextSize];
  cursor.nReadText(szText, sizeof szText);
  ExpandTextReferences(szText, sizeof szText);
  // A dropped line still counts as taken because its bytes have been read; kNotMine would make the
  // whole coupon unreadable.
  if (m_coupon.iFreeTextLines < 0 || m_coupon.iFreeTextLines >= kMfd4FreeTextLines) return eMfd4Sub::kTaken;
  SetSlot(m_coupon.szFreeText[m_coupon.iFreeTextLines], SlotText(szText));
  ++m_coupon.iFreeTextLines;
  return eMfd4Sub::kTaken;
}

eMfd4Sub CMfdParser4::CouponEvent(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& /*call*/) {
  // The lines so far print before the event; their count goes on after it.
  if (m_coupon.iFreeTextLines > 0) {
    SendFreeTextLines();
    // Only the texts are cleared. After three lines and an event the next line goes to slot 3, and
    // the closing block carries it behind three empty ones. The limit of sixteen therefore holds
    // for the whole coupon, not for each block.
    std::memset(m_coupon.szFreeText, 0, sizeof m_coupon.szFreeText);
  }
  ParseEvent(iTemplate, cursor, kCouponBit);
  return eMfd4Sub::kTaken;
}

eMfd4Sub CMfdParser4::DocumentValue(CMfdCursor& cursor, int& /*iTemplate*/, stMfd4CouponCall& /*call*/) {
  iStoreBase64Value(cursor);
  // The reader must stand behind the 32 bytes of the value, or the loop would take its next
  // template number from inside them.
  cursor.Skip(kDocumentValueBytes);
  return eMfd4Sub::kTaken;
}

// Only stores the text; EndCoupon sends it just before the trailer, so a second one in the same
// coupon replaces the first.
eMfd4Sub CMfdParser4::SeparatedText(CMfdCursor& cursor, int& /*iTemplate*/, stMfd4CouponCall& /*call*/) {
  char szText[kRawTextSize];
  cursor.nReadText(szText, sizeof szText);
  iConvert(szText);
  SetSlot(m_owner.szSeparatedText, SlotText(szText));
  return eMfd4Sub::kTaken;
}

}  // namespace norvane
