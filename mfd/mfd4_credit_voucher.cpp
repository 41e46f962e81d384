// The generation 4 Comprovante de Crédito ou Débito (template 6): the voucher printed for a
// linked payment of the last Cupom Fiscal, a reprint of it or a further voucher of the same
// payment, then the further printed copies (1160) that repeat its header, body and text lines.
#include <cstdint>
#include <cstring>

#include "frame/library_log.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_formats.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kVoucherKind = 4;
constexpr int32_t kVoucherBit = 32;
constexpr int kEnd = 1154;
constexpr int kCopyTemplate = 1160;
constexpr int kOperatorTemplate = 1883;
constexpr int kCustomerTemplate = 1857;
constexpr int kCustomerTemplate2 = 1957;
constexpr int kUnusedFirst = 1958, kUnusedLast = 1963;
constexpr int kSeparatedTextTemplate = 1951;
constexpr int kDocumentValueTemplate = 1956;
constexpr int kDocumentValueBytes = 32;
constexpr int kFirstEvent = 1902, kLastEvent = 1904;
constexpr int kFirstTextLine = 1993, kLastTextLine = 2145;
constexpr size_t kRawText = 257;
constexpr int kFirstVoucher = 0, kReprint = 1, kFurtherVoucher = 2;
constexpr uint8_t kCopyKindStamped = 3;  // the copy carries its own start and end
constexpr uint8_t kCopyKind4 = 4;
constexpr int32_t kCounterLimit = 999999;

int32_t iSeconds(uint32_t dw) { return dw > INT32_MAX ? INT32_MAX : static_cast<int32_t>(dw); }

}  // namespace

struct CMfdParser4::stMfd4CreditCall {
  int iKind = 0;  // 0 first voucher, 1 reprint, 2 further voucher
  int iMeans = -1;  // the linked payment's means, -1 for none
  int64_t llLinked = 0;
  int32_t iInstalments = 0;
  int32_t iValue = 0;  // v: the reprinted voucher's COO
  int32_t iStartDay = 0, iStartSeconds = 0, iEndDay = 0, iEndSeconds = 0;
  uint8_t bEndFlags = 0;
  const char* szMeans = "";
};

void CMfdParser4::SendCreditCopy(const stMfd4CreditCall& call, bool bKind4, uint8_t bHeaderFlags) {
  const bool bReprint = call.iKind == kReprint;
  EmitDocumentHeader(kVoucherKind, call.iStartDay, call.iStartSeconds, bReprint ? "" : call.szMeans, m_iHeaderOption,
                     bHeaderFlags);
  const int32_t iNumber = iRangeNumber();
  const stMfd4CouponPayments& p = m_coupon.payments;
  const int32_t iCoo = bReprint ? call.iValue : p.iCoo;
  const int64_t llTotal = bReprint ? 0 : p.llCouponTotal;
  const int64_t llLinked = bReprint ? (call.iMeans >= 0 ? m_credit.allLastAmount[call.iMeans] : 0) : call.llLinked;
  const int32_t iInstalments = bReprint ? 0 : call.iInstalments;
  m_pFanOut->MirrorLinkedDocumentC(m_iMovementDate, iNumber, kVoucherBit, bReprint ? 1 : 0, bKind4 ? 1 : 0,
                                   m_credit.iCopy, iCoo, llTotal, llLinked, iInstalments, m_credit.iVoucherCount,
                                   bReprint ? "" : call.szMeans);
  m_pFanOut->XmlLinkedDocument(m_iMovementDate, iNumber, kVoucherBit, bReprint ? 1 : 0, bKind4 ? 1 : 0,
                               m_credit.iCopy, iCoo, llTotal, llLinked, iInstalments);
}

int CMfdParser4::iReadCreditBody(CMfdCursor& cursor) {
  for (;;) {
    const int iTemplate = cursor.iNextTemplate();
    if (iTemplate == kEnd) return 0;
    if (iTemplate == kDocumentValueTemplate) {
      iStoreBase64Value(cursor);
      cursor.Skip(kDocumentValueBytes);
    } else if (iTemplate >= kFirstTextLine && iTemplate <= kLastTextLine) {
      cursor.bReadByte();  // the line count
      char szText[kRawText] = {};
      cursor.nReadText(szText, sizeof szText);
      ExpandTextReferences(szText, sizeof szText);
      // Past the store's last line a line is neither kept nor printed.
      if (m_credit.iLines < 0 || m_credit.iLines >= kMfd4CreditLines) continue;
      SetSlot(m_credit.aszLines[m_credit.iLines++], SlotText(szText));
      SendText(kVoucherBit, m_credit.aszLines[m_credit.iLines - 1]);
    } else if (iTemplate >= kFirstEvent && iTemplate <= kLastEvent) {
      ParseEvent(iTemplate, cursor, kVoucherBit);
    } else {
      return 1;
    }
  }
}

int CMfdParser4::iParseComprovanteCredito(CMfdCursor& cursor, int /*iTemplate*/) {
  FlushStagedVoucher();
  stMfd4CreditCall call;
  const uint8_t bFlags = cursor.bReadByte();
  call.iStartDay = static_cast<int32_t>(cursor.dwReadLe(2));
  call.iStartSeconds = iSeconds(cursor.dwReadLe(4));
  call.iKind = cursor.bReadByte();
  const uint32_t dwLinked = cursor.dwReadLe(2);
  call.iInstalments = cursor.bReadByte();
  call.iValue = iSeconds(cursor.dwReadLe(4));
  // Each voucher counts its printed copies from 1.
  m_credit.iCopy = 1;

  int iTemplate = cursor.iNextTemplate();
  if (iTemplate == kOperatorTemplate) {
    char szText[kRawText];
    cursor.nReadText(szText, sizeof szText);
    iConvert(szText);
    SetSlot(m_owner.szOperator, SlotText(szText));
    iTemplate = cursor.iNextTemplate();
  }
  if (iTemplate == kCustomerTemplate || iTemplate == kCustomerTemplate2) {
    ClearCustomer();
    char szText[kRawText];
    for (char(&szLine)[kMfd4CustomerLineSize] : m_aszCustomer) {
      cursor.nReadText(szText, sizeof szText);
      iConvert(szText);
      SetSlot(szLine, SlotText(szText));
    }
    m_iCustomerFlag = cursor.bReadByte();
    iTemplate = cursor.iNextTemplate();
  }
  while (iTemplate >= kUnusedFirst && iTemplate <= kUnusedLast) {
    cursor.Skip(2 + (iTemplate - kUnusedFirst) % 6 + 1);
    iTemplate = cursor.iNextTemplate();
  }

  // Linked payment x of the last coupon; one that names no recorded linked payment (or one a
  // reversal emptied) gives an empty means and an amount of 0, and books nothing.
  const stMfd4CouponPayments& p = m_coupon.payments;
  const int iLinked = static_cast<int>(dwLinked) - 1;
  if (iLinked >= 0 && iLinked < p.iLinkedCount && iLinked < kMfd4LinkedPayments &&
      p.iLinkedMeansIndex[iLinked] >= 0 && p.iLinkedMeansIndex[iLinked] < kMfd4PaymentMeans) {
    call.iMeans = p.iLinkedMeansIndex[iLinked];
    call.llLinked = p.llLinkedAmount[iLinked];
    call.szMeans = m_accounts.aPayment[call.iMeans].szName;
  } else {
    LibraryLogOddity("MFD: COO %d: o pagamento vinculado %u do comprovante de cr\xE9" "dito n\xE3o \xE9 nenhum dos %d "
                "do \xFAltimo cupom",
                iCoo() + 1, dwLinked, p.iLinkedCount);
  }

  auto clearLines = [this]() {
    std::memset(m_credit.aszLines, 0, sizeof m_credit.aszLines);
    m_credit.iLines = 0;
  };
  switch (call.iKind) {
    case kFirstVoucher:
      m_credit.iVoucherCount = 1;
      std::memset(m_coupon.szFreeText, 0, sizeof m_coupon.szFreeText);
      m_coupon.iFreeTextLines = 0;
      clearLines();
      break;
    case kReprint:
      std::memset(m_coupon.szFreeText, 0, sizeof m_coupon.szFreeText);
      m_coupon.iFreeTextLines = 0;
      clearLines();
      StepCounter(m_credit.iReprintCount, kCounterLimit);
      break;
    case kFurtherVoucher:
      StepCounter(m_credit.iVoucherCount, kCounterLimit);
      break;
    default:
      break;  // another kind prints as a further voucher would, without a count
  }
  SendCreditCopy(call, false, bFlags);
  if (call.iKind != kReprint && call.iMeans >= 0) m_credit.allLastAmount[call.iMeans] = call.llLinked;

  if (iTemplate == kSeparatedTextTemplate) {
    cursor.nReadText(m_owner.szSeparatedText, sizeof m_owner.szSeparatedText);
    iConvert(m_owner.szSeparatedText);
  } else {
    cursor.Skip(-2);
  }
  if (iReadCreditBody(cursor) != 0) return 1;

  call.bEndFlags = cursor.bReadByte();
  call.iEndDay = static_cast<int32_t>(cursor.dwReadLe(2));
  call.iEndSeconds = iSeconds(cursor.dwReadLe(4));
  const int32_t iNumber = iRangeNumber();
  EmitSeparatedText(m_iMovementDate, iNumber, kVoucherBit, m_owner.szSeparatedText);
  EmitDocumentTrailer(kVoucherKind, call.iStartDay, call.iStartSeconds, call.iEndDay, call.iEndSeconds, false,
                      call.bEndFlags, false);
  EmitOtherDocument(iCrz(), "CC", m_counters.ai[kTotalsGnfBC], 0, m_counters.ai[kTotalsCdcBC], 0, call.iEndDay,
                    call.iEndSeconds);

  // The further printed copies; a copy steps no counter, and whatever else follows is the next
  // record's (the zeros past the data among it: the voucher itself is whole).
  for (;;) {
    iTemplate = cursor.iNextTemplate();
    if (iTemplate == kOperatorTemplate) {
      char szText[kRawText];
      cursor.nReadText(szText, sizeof szText);
      iConvert(szText);
      SetSlot(m_owner.szOperator, SlotText(szText));
    } else if (iTemplate >= kFirstEvent && iTemplate <= kLastEvent) {
      ParseEvent(iTemplate, cursor, kVoucherBit);
    } else if (iTemplate == kDocumentValueTemplate) {
      iStoreBase64Value(cursor);
      cursor.Skip(kDocumentValueBytes);
    } else if (iTemplate == kCopyTemplate) {
      const uint8_t bCopyFlags = cursor.bReadByte();
      const int32_t iDay1 = static_cast<int32_t>(cursor.dwReadLe(2));
      const int32_t iSeconds1 = iSeconds(cursor.dwReadLe(4));
      const int32_t iDay2 = static_cast<int32_t>(cursor.dwReadLe(2));
      const int32_t iSeconds2 = iSeconds(cursor.dwReadLe(4));
      const uint8_t bCopyKind = cursor.bReadByte();
      // The copy's header steps these back to where the voucher left them.
      --m_counters.ai[kTotalsCooBC];
      --m_counters.ai[kTotalsGnfBC];
      --m_counters.ai[kTotalsCdcBC];
      if (bCopyKind == kCopyKindStamped) {
        call.iStartDay = iDay1;
        call.iStartSeconds = iSeconds1;
        call.iEndDay = iDay2;
        call.iEndSeconds = iSeconds2;
        StepCounter(m_credit.iCopy, kCounterLimit);
      }
      SendCreditCopy(call, bCopyKind == kCopyKind4, bCopyFlags);
      for (int i = 0; i < m_credit.iLines && i < kMfd4CreditLines; ++i) SendText(kVoucherBit, m_credit.aszLines[i]);
      EmitSeparatedText(m_iMovementDate, iRangeNumber(), kVoucherBit, m_owner.szSeparatedText);
      EmitDocumentTrailer(kVoucherKind, call.iStartDay, call.iStartSeconds, call.iEndDay, call.iEndSeconds, false,
                          call.bEndFlags, false);
    } else {
      // Put back for the loop; the reader stands still on the zeros past the data.
      if (!(iTemplate == 0 && bPastData(cursor))) cursor.Skip(-2);
      return 0;
    }
  }
}

}  // namespace norvane
