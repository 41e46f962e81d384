// The device events the printer writes into the detail-tape stream, between documents
// (generation 3) or inside them: power failure and return, hardware block and working-memory
// recovery. Each becomes a mirror notice and an XML record.
#include "mfd/mfd_parser.h"

namespace norvane {

namespace {

constexpr int kPowerFail = 1902;
constexpr int kHardwareBlock = 1903;
constexpr int kRecovery = 1904;
constexpr int kHardwareTextBytes = 4;
constexpr uint32_t kDaySeconds = 86400;

}  // namespace

int CMfdParserCore::ParseEvent(int iTemplate, CMfdCursor& cursor, int32_t iBit) {
  const bool bGeneration3 = m_generation.data.bGeneration3;
  const int32_t iNumber = m_bCarriesCoo ? iCounter(eMfdCounter::kCoo) : iCounter(eMfdCounter::kCrz);
  int iResult = 0;
  switch (iTemplate) {
    case kPowerFail: {
      // The lead-in: the template again, or a 1 (default generation: 0 or 1) and the template.
      uint32_t dwNext = 0;
      cursor.iGetLeInt(cursor.Cursor(), 2, dwNext);
      if (dwNext == kPowerFail) {
        cursor.Skip(2);
      } else if (dwNext == 1 || (!bGeneration3 && dwNext == 0)) {
        uint32_t dwAfter = 0;
        cursor.iGetLeInt(cursor.Cursor() + 2, 2, dwAfter);
        if (dwAfter == kPowerFail) cursor.Skip(4);
      }
      const auto iDay = static_cast<int32_t>(cursor.dwReadLe(2));
      const uint32_t dwSeconds = cursor.dwReadLe(4);
      cursor.Skip(1);  // not used
      // A time of day: anything past its last second was read from bytes that are not its own.
      if (dwSeconds >= kDaySeconds) iResult = 1;
      const auto iSeconds = static_cast<int32_t>(dwSeconds);
      m_pFanOut->MirrorPowerFail(m_iMovementDate, iNumber, iBit, iDay, iSeconds);
      m_pFanOut->XmlPowerFail(m_iMovementDate, iNumber, iBit, iDay, iSeconds);
      break;
    }
    case kHardwareBlock: {
      const auto iCause = static_cast<int32_t>(cursor.bReadByte());
      const uint32_t dwCode = cursor.dwReadLe(4);
      char szText[kHardwareTextBytes + 1] = {};
      cursor.CopyOut(cursor.Cursor(), szText, kHardwareTextBytes);
      cursor.Skip(kHardwareTextBytes);
      const auto iValue = static_cast<int32_t>(cursor.dwReadLe(4));
      if (bGeneration3) {
        m_pFanOut->MirrorHardwareBlockB(m_iMovementDate, iNumber, iBit, iCause, dwCode, szText, iValue);
      } else {
        m_pFanOut->MirrorHardwareBlock(m_iMovementDate, iNumber, iBit, iCause, dwCode, szText, iValue);
      }
      m_pFanOut->XmlHardwareBlock(m_iMovementDate, iNumber, iBit, iCause, dwCode, szText, iValue);
      break;
    }
    case kRecovery: {
      const int32_t iStarted = cursor.bReadByte() == 0 ? 1 : 0;
      m_pFanOut->MirrorRecovery(m_iMovementDate, iNumber, iBit, iStarted);
      m_pFanOut->XmlRecovery(m_iMovementDate, iNumber, iBit, iStarted);
      break;
    }
    default:
      break;  // not an event: nothing read, nothing sent
  }
  return iResult;
}

int CMfdParserCore::iParseEventBetweenDocuments(CMfdCursor& cursor, int iTemplate) {
  return ParseEvent(iTemplate, cursor, 0);
}

}  // namespace norvane
