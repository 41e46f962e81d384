// The parts the Relatório Gerencial, credit or debit voucher and cancellation readers share.
#include "mfd/mfd_document_reader.h"

#include <cstring>
#include <string_view>

#include "mfd/mfd_formats.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

// Bits 5 and 6 hold 0 to 3 days; the mask keeps the afternoon bit out, so 0xA0 gives 1.
int32_t iDayOffset(uint8_t bFlags) { return (bFlags >> 5) & 3; }

}  // namespace

// Generation 3 stores the day and the full seconds. The default generation's 16-bit time cannot
// hold a whole day's seconds, so a flag adds the half day: 0x80 with 3600 stored gives 46800, or
// 13:00. The movement date is used here but not changed.
uint8_t CMfdDocumentReader::ReadHead(stMfdStamp& head) {
  const uint8_t bFlags = m_c.bReadByte();
  if (m_bGen3) {
    head.iDay = static_cast<int32_t>(m_c.dwReadLe(2));
    head.iSeconds = static_cast<int32_t>(m_c.dwReadLe(4));
    return bFlags;
  }
  head.iDay = m_iTemplate > kExplicitDateOffset ? static_cast<int32_t>(m_c.dwReadLe(2))
                                                : m_p.iMovementDate() + iDayOffset(bFlags);
  head.iSeconds = static_cast<int32_t>(m_c.dwReadLe(2)) + ((bFlags & kAfternoonBit) ? kHalfDay : 0);
  return bFlags;
}

uint8_t CMfdDocumentReader::ReadEnd(int iEnd, int iEndWithDate, stMfdStamp& end) {
  uint8_t bFlags = m_c.bReadByte();
  if (m_bGen3) {
    end.iDay = static_cast<int32_t>(m_c.dwReadLe(2));
    end.iSeconds = static_cast<int32_t>(m_c.dwReadLe(4));
    return bFlags;
  }
  // This comes before the day offset and the time are worked out, as both use the flags it may
  // change; the caller gets the changed byte too.
  NormalizeEndFlags(bFlags);
  end.iDay = iEnd == iEndWithDate ? static_cast<int32_t>(m_c.dwReadLe(2)) : m_p.iMovementDate() + iDayOffset(bFlags);
  end.iSeconds = m_p.iEndShortTime(m_c, bFlags);
  return bFlags;
}

bool CMfdDocumentReader::bTake(int iTemplate) {
  if (m_c.iNextTemplate() == iTemplate) return true;
  // Nothing may be read between the two calls: the cursor restores its past-data mark only for a
  // step of exactly 2 back from where the template read left it.
  m_c.Skip(-2);
  return false;
}

void CMfdDocumentReader::ReadOperator() {
  char szText[kMfdOperatorMax + 1];
  // The cursor passes the whole stored text even when the buffer cuts it, so the next read starts
  // in the right place.
  m_c.nReadText(szText, sizeof szText);
  SetSlot(m_p.m_company.szOperator, std::string_view(szText));
}

void CMfdDocumentReader::ReadConsumer() {
  stMfdDocumentState& doc = m_p.m_document;
  std::memset(doc.aszConsumer, 0, sizeof doc.aszConsumer);
  // Dump texts travel translated from code page 850, to every output alike.
  for (auto& szLine : doc.aszConsumer) {
    m_c.nReadText(szLine, sizeof szLine);
    m_p.iConvert(szLine);
  }
  // Read only for generation 3: in the default generation it would shift every later read by one
  // byte.
  if (m_bGen3) doc.bConsumerInHeader = m_c.bReadByte();
}

void CMfdDocumentReader::ClearConsumer() {
  std::memset(m_p.m_document.aszConsumer, 0, sizeof m_p.m_document.aszConsumer);
}

void CMfdDocumentReader::SendText(int iKind, const char* szText, int32_t iCentred) {
  const int32_t iDay = m_p.iMovementDate();
  const int32_t iNumber = m_p.iDocumentNumber(iKind);
  const int32_t iBit = CMfdParserCore::iDocumentBit(iKind);
  Fan().MirrorTextBlock(iDay, iNumber, iBit, szText, iCentred);
  Fan().XmlTextBlock(iDay, iNumber, iBit, szText, iCentred);
}

// The line carries the document's end date and time but is filed under the movement date. COO and
// CRZ are taken as the counters stand at the call, so they must be up to date by then.
void CMfdDocumentReader::SendOtherDocument(const char* szType, const stMfdStamp& end, int32_t iGnf, int32_t iGrg,
                                           int32_t iCdc) {
  char szDate[kMfdDateTextSize];
  char szTime[kMfdDateTextSize];
  FormatDateCompact(end.iDay, szDate);
  FormatTimeCompact(end.iSeconds, szTime);
  const stMfdIdentification& ident = m_p.m_ident;
  stCtpOtherDocRecord document{};
  // The bounded length keeps the read inside the array even if the serial fills it without a NUL.
  SetSlot(document.szSerial, std::string_view(ident.szSerial, strnlen(ident.szSerial, sizeof ident.szSerial)));
  document.bLetter = ident.bAdditionalMf;
  SetSlot(document.szModel, std::string_view(ident.szModel, strnlen(ident.szModel, sizeof ident.szModel)));
  document.iCoo = iCounter(eMfdCounter::kCoo);
  document.iGnf = iGnf;
  document.iGrg = iGrg;
  document.iCdc = iCdc;
  SetSlot(document.szDenomination, szType);
  SetSlot(document.szDate, std::string_view(szDate));
  SetSlot(document.szTime, std::string_view(szTime));
  const int32_t iCrz = iCounter(eMfdCounter::kCrz);
  Fan().CtpOtherDocument(m_p.iMovementDate(), iCrz, document);
  Fan().PafOtherDocument(m_p.iMovementDate(), iCrz, document);
}

}  // namespace norvane
