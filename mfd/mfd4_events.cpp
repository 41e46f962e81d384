// The printer's own life in a generation 4 dump: power failures, hardware blocks and working-
// memory recoveries (1902 to 1904), the definitive blocking notice (1952) and the intervention
// entry and exit reports (templates 10 and 11), which print as readings.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_dump_tail.h"
#include "mfd/mfd_formats.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kTemplateEntry = 10;
constexpr int kEventPowerFail = 1902;
constexpr int kEventHardwareBlock = 1903;
constexpr int kEventRecovery = 1904;
constexpr int32_t kReadingBit = 8;
constexpr int32_t kDaySeconds = 86400;
constexpr const char* kTitleEntry = "ENTRADA DE INTERVEN\xC7\xC3O";
constexpr const char* kTitleExit = "SA\xCD""DA DE INTERVEN\xC7\xC3O";

// A 4-byte count of seconds, held at the 32-bit signed limit.
int32_t iReadSeconds(CMfdCursor& cursor) {
  const uint32_t dw = cursor.dwReadLe(4);
  return dw > INT32_MAX ? INT32_MAX : static_cast<int32_t>(dw);
}

}  // namespace

int CMfdParser4::ParseEvent(int iTemplate, CMfdCursor& cursor, int32_t iBit) {
  const int32_t iNumber = iRangeNumber();
  int iResult = 0;
  switch (iTemplate) {
    case kEventPowerFail: {
      // The event's template may be written again in front of its body, alone or behind a 1.
      uint32_t dwFirst = 0;
      uint32_t dwSecond = 0;
      cursor.iGetLeInt(cursor.Cursor(), 2, dwFirst);
      cursor.iGetLeInt(cursor.Cursor() + 2, 2, dwSecond);
      if (dwFirst == kEventPowerFail) {
        cursor.Skip(2);
      } else if (dwFirst == 1 && dwSecond == kEventPowerFail) {
        cursor.Skip(4);
      }
      const int32_t iDay = static_cast<int32_t>(cursor.dwReadLe(2));
      const int32_t iSeconds = iReadSeconds(cursor);
      cursor.Skip(1);
      // A time of day: anything past its last second was read from bytes that are not its own.
      if (iSeconds >= kDaySeconds) iResult = 1;
      m_pFanOut->MirrorPowerFail(m_iMovementDate, iNumber, iBit, iDay, iSeconds);
      m_pFanOut->XmlPowerFail(m_iMovementDate, iNumber, iBit, iDay, iSeconds);
      break;
    }
    case kEventHardwareBlock: {
      const int32_t iCause = static_cast<int32_t>(cursor.dwReadLe(4));
      const uint32_t dwValue = cursor.dwReadLe(4);
      char szCode[5] = {};
      cursor.CopyOut(cursor.Cursor(), szCode, 4);
      cursor.Skip(4);
      iConvert(szCode);
      const int32_t iStatus = static_cast<int32_t>(cursor.dwReadLe(4));
      m_pFanOut->MirrorHardwareBlockC(m_iMovementDate, iNumber, iBit, iCause, dwValue, szCode, iStatus);
      m_pFanOut->XmlHardwareBlock(m_iMovementDate, iNumber, iBit, iCause, dwValue, szCode, iStatus);
      break;
    }
    case kEventRecovery: {
      const int32_t iStarted = cursor.bReadByte() == 0 ? 1 : 0;
      m_pFanOut->MirrorRecovery(m_iMovementDate, iNumber, iBit, iStarted);
      m_pFanOut->XmlRecovery(m_iMovementDate, iNumber, iBit, iStarted);
      break;
    }
    default:
      break;
  }
  return iResult;
}

void CMfdParser4::ParseBlockingNotice(CMfdCursor& cursor) {
  // Bit 0: the notice belongs to no document kind.
  m_pFanOut->MirrorBlockedNoticeC(m_iMovementDate, iRangeNumber(), 0, cursor.bByteAt(cursor.Cursor()));
}

int CMfdParser4::iParseEntradaIntervencao(CMfdCursor& cursor, int iTemplate) {
  return iParseIntervention(cursor, iTemplate);
}

int CMfdParser4::iParseSaidaIntervencao(CMfdCursor& cursor, int iTemplate) {
  return iParseIntervention(cursor, iTemplate);
}

int CMfdParser4::iParseIntervention(CMfdCursor& cursor, int iTemplate) {
  const bool bEntry = iTemplate == kTemplateEntry;
  int32_t& iCro = m_counters.ai[kTotalsCroBC];
  if (bEntry && m_bTextTables && iCro < INT32_MAX) ++iCro;
  ClearCustomer();
  m_bMfdNearFull = false;
  const uint8_t bFlags = cursor.bReadByte();
  const int32_t iStartDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const int32_t iStartSeconds = iReadSeconds(cursor);
  if (iParseConfiguration(cursor) == 1) {
    // The loop reads on behind a failed entry; one whose block ran into the dump's end was cut.
    if (bMfdPassedFillWord(cursor)) m_bLastEndSound = false;
    return 1;
  }
  cursor.iNextTemplate();  // the end template the block stopped at
  stClosingFields f;
  ReadClosingFields(cursor, f);

  stReportTotals4 totals;
  BuildReportTotals(totals, f.iCcdNotIssued, f.iOperating, f.iIssuing, f.iReductionsLeft, f.iMfdRemaining);
  const char* szTitle = bEntry ? kTitleEntry : kTitleExit;
  if (bEntry && m_bAfterUserIdent) {
    szTitle = "";
    m_bAfterUserIdent = false;
  }
  EmitDocumentHeader(kMfd4KindReading, iStartDay, iStartSeconds, szTitle, m_iHeaderOption, bFlags);
  totals.bIssqnShown = m_user.szUserIm[0] != '\0';
  totals.bIcmsShown = m_user.szUserIe[0] != '\0';
  const int32_t iNumber = iRangeNumber();
  m_pFanOut->MirrorReading(m_iMovementDate, iNumber, kReadingBit, totals);
  m_pFanOut->XmlReading(m_iMovementDate, iNumber, kReadingBit, totals);
  EmitMemoryNotice();
  EmitSeparatedText(m_iMovementDate, iNumber, kReadingBit, m_owner.szSeparatedText);
  EmitDocumentTrailer(kMfd4KindReading, iStartDay, iStartSeconds, f.iEndDay, f.iEndSeconds, false, f.bEndFlags,
                      false);
  // Both carry the CRZ itself, whatever the range number of the run.
  EmitOtherDocument(m_counters.ai[kTotalsCrzBC], "LX", 0, 0, 0, 0, f.iEndDay, f.iEndSeconds);
  return 0;
}

}  // namespace norvane
