// The generation 4 readings that sell nothing: the X reading (template 5), which prints the
// day's totals from the configuration snapshot it carries, and the printed Leitura da Memória
// Fiscal (template 4), which the detail tape records only by its frame. Also what every
// document of this kind shares: the closing fields, the E16 and R06 lines and the text lines.
#include <cstdint>
#include <cstring>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_formats.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int32_t kReadingBit = 8;
constexpr uint32_t kOperatingSecondsMax = 359999;  // 99:59:59
constexpr int32_t kDaySeconds = 86400;
constexpr uint8_t kAllSectionsBit = 0x40;
constexpr uint8_t kNoCodedTotalBit = 0x40;  // of a fiscal-memory reading's start flags
constexpr int kMemoryReadingEnd = 1152;
constexpr int kOperatorTemplate = 1883;
constexpr int kSeparatedTextTemplate = 1951;
constexpr int kDocumentValueTemplate = 1956;
constexpr int kDocumentValueBytes = 32;

// A 4-byte count of seconds, held at the 32-bit signed limit.
int32_t iReadSeconds(CMfdCursor& cursor) {
  const uint32_t dw = cursor.dwReadLe(4);
  return dw > INT32_MAX ? INT32_MAX : static_cast<int32_t>(dw);
}

}  // namespace

void CMfdParser4::ReadClosingFields(CMfdCursor& cursor, stClosingFields& f) {
  f.bEndFlags = cursor.bReadByte();
  f.iEndDay = static_cast<int32_t>(cursor.dwReadLe(2));
  f.iEndSeconds = iReadSeconds(cursor);
  const uint32_t dwOperating = cursor.dwReadLe(4);
  f.iOperating = static_cast<int32_t>(dwOperating > kOperatingSecondsMax ? kOperatingSecondsMax : dwOperating);
  f.iIssuing = iReadSeconds(cursor);
  f.iCcdNotIssued = static_cast<int32_t>(cursor.dwReadLe(2));
  f.iReductionsLeft = static_cast<int32_t>(cursor.dwReadLe(2));
  f.iMfdRemaining = static_cast<int32_t>(cursor.dwReadLe(2));
}

void CMfdParser4::EmitOtherDocument(int32_t iFileCrz, const char* szDenomination, int32_t iGnf, int32_t iGrg,
                                    int32_t iCdc, int32_t iCrz, int32_t iEndDay, int32_t iEndSeconds) {
  stCtpOtherDocRecord document{};
  SetSlot(document.szSerial, SlotText(m_ident.szEcfSerial));
  document.bLetter = m_ident.cMfAdditional;
  SetSlot(document.szModel, SlotText(m_ident.szModel));
  document.iCoo = m_counters.ai[kTotalsCooBC];
  document.iGnf = iGnf;
  document.iGrg = iGrg;
  document.iCdc = iCdc;
  document.iCrz = iCrz;
  SetSlot(document.szDenomination, szDenomination);
  char szText[kMfdDateTextSize];
  FormatDateCompact(iEndDay, szText);
  SetSlot(document.szDate, szText);
  FormatTimeCompact(iEndSeconds, szText);
  SetSlot(document.szTime, szText);
  m_pFanOut->CtpOtherDocument(m_iMovementDate, iFileCrz, document);
  document.iCrz = 0;  // R06 has no CRZ of its own
  m_pFanOut->PafOtherDocument(m_iMovementDate, iFileCrz, document);
}

void CMfdParser4::FlushStagedVoucher() {
  m_pFanOut->CtpFlushVoucher();
  m_pFanOut->CtpFlushVoucherItems();
  m_pFanOut->CtpFlushPayments();
}

void CMfdParser4::SendText(int32_t iBit, const char* szText, int32_t iCentre, bool bXml) {
  const int32_t iNumber = iRangeNumber();
  m_pFanOut->MirrorTextBlock(m_iMovementDate, iNumber, iBit, szText, iCentre);
  if (bXml) m_pFanOut->XmlTextBlock(m_iMovementDate, iNumber, iBit, szText, iCentre);
}

int CMfdParser4::iParseLeituraX(CMfdCursor& cursor, int /*iTemplate*/) {
  FlushStagedVoucher();
  ClearCustomer();
  m_bMfdNearFull = false;
  const uint8_t bFlags = cursor.bReadByte();
  const int32_t iStartDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const int32_t iStartSeconds = iReadSeconds(cursor);
  if (iParseConfiguration(cursor) == 1) return 1;
  cursor.iNextTemplate();  // the end template the block stopped at
  stClosingFields f;
  ReadClosingFields(cursor, f);

  EmitDocumentHeader(kMfd4KindReading, iStartDay, iStartSeconds, "", m_iHeaderOption, bFlags);
  stReportTotals4 totals;
  BuildReportTotals(totals, f.iCcdNotIssued, f.iOperating, f.iIssuing, f.iReductionsLeft, f.iMfdRemaining);
  totals.bIssqnShown = m_user.szUserIm[0] != '\0';
  totals.bIcmsShown = m_user.szUserIe[0] != '\0';
  const bool bAllSections = (bFlags & kAllSectionsBit) != 0 && m_szDocOption[0] == '\0';
  totals.bNoCurrencySymbol = bAllSections ? 1 : 0;
  const int32_t iNumber = iRangeNumber();
  m_pFanOut->MirrorReading(m_iMovementDate, iNumber, kReadingBit, totals);
  m_pFanOut->XmlReading(m_iMovementDate, iNumber, kReadingBit, totals);
  EmitMemoryNotice();
  EmitSeparatedText(m_iMovementDate, iNumber, kReadingBit, m_owner.szSeparatedText);
  EmitDocumentTrailer(kMfd4KindReading, iStartDay, iStartSeconds, f.iEndDay, f.iEndSeconds, false, f.bEndFlags,
                      bAllSections);
  EmitOtherDocument(m_counters.ai[kTotalsCrzBC], "LX", 0, 0, 0, 0, f.iEndDay, f.iEndSeconds);
  return 0;
}

int CMfdParser4::iParseLeituraMemoriaFiscal(CMfdCursor& cursor, int /*iTemplate*/) {
  m_pFanOut->CtpFlushPayments();
  ClearCustomer();
  const uint8_t bFlags = cursor.bReadByte();
  const int32_t iStartDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const int32_t iStartSeconds = iReadSeconds(cursor);
  for (;;) {
    const int iTemplate = cursor.iNextTemplate();
    if (iTemplate == kMemoryReadingEnd) break;
    switch (iTemplate) {
      case kDocumentValueTemplate:
        iStoreBase64Value(cursor);
        cursor.Skip(kDocumentValueBytes);
        break;
      case kOperatorTemplate:
        cursor.nReadText(m_owner.szOperator, sizeof m_owner.szOperator);
        iConvert(m_owner.szOperator);
        break;
      case kSeparatedTextTemplate:
        cursor.nReadText(m_owner.szSeparatedText, sizeof m_owner.szSeparatedText);
        iConvert(m_owner.szSeparatedText);
        break;
      default:
        // Passed over two bytes at a time; the zeros behind the data end the reading.
        if (iTemplate == 0 && bPastData(cursor)) return 1;
        break;
    }
  }
  const uint8_t bEndFlags = cursor.bReadByte();
  const int32_t iEndDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const int32_t iEndSeconds = iReadSeconds(cursor);
  EmitDocumentHeader(kMfd4KindMemoryReading, iStartDay, iStartSeconds, "", m_iHeaderOption, bFlags);
  EmitDocumentTrailer(kMfd4KindMemoryReading, iStartDay, iStartSeconds, iEndDay, iEndSeconds, false, bEndFlags,
                      (bFlags & kNoCodedTotalBit) != 0);
  EmitOtherDocument(m_counters.ai[kTotalsCrzBC], "MF", 0, 0, 0, 0, iEndDay, iEndSeconds);
  // Its opening is a time of day; past the day's last second it was read from bytes not its own.
  // The loop reads past the reading, but the data cannot end behind it.
  return iStartSeconds >= kDaySeconds ? 1 : 0;
}

bool CMfdParser4::bPastData(const CMfdCursor& cursor) const {
  // The reader answers 0 without moving once the cursor stands at the window's end.
  if (cursor.Cursor() >= CMfdCursor::kWindowSize || m_llDumpSize < 0) return true;
  return cursor.FileOffset(cursor.Cursor()) - 2 >= m_llDumpSize;
}

}  // namespace norvane
