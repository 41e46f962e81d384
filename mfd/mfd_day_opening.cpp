// The day opening (template 8), the entry into technical intervention (10, and 30 in the
// default generation), the exit from it (11) and generation 3's configuration event (1923).
// The first three print as readings: they go to the mirror and the XML as a reading record and to
// the Ato COTEPE and PAF-ECF files as an "LX" line.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "mfd/mfd_dump_tail.h"
#include "mfd/mfd_formats.h"
#include "mfd/mfd_parser.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

constexpr int kReadingKind = 0;
constexpr int kDocDayOpening = 8;
constexpr int kDocEntry = 10;
constexpr int kDocEntryWithDate = 30;
constexpr int kDocExit = 11;
constexpr int kEndWithDate = 1168;  // end template 1168 + N carries the end date
constexpr int kEndWithoutDate = 1148;  // and 1148 + N does not
constexpr int kHalfDay = 43200;
constexpr uint8_t kAfternoonBit = 0x80;
constexpr int kOperatorField = 1883;
constexpr int kMemoryField = 1900;
constexpr int32_t kCooLimit = 999999;
constexpr uint32_t kOperatingMax = 359999;  // 99:59:59
constexpr int32_t kReadingBit = 8;
constexpr const char* kTitleEntry = "ENTRADA DE INTERVEN\xC7\xC3O";
constexpr const char* kTitleExit = "SA\xCD" "DA DE INTERVEN\xC7\xC3O";

int32_t iDayOffset(uint8_t bFlags) { return (bFlags >> 5) & 3; }

}  // namespace

int CMfdParserCore::iParseAberturaDia(CMfdCursor& cursor, int /*iTemplate*/) {
  // The day opening is where a run over a cached day file starts producing records.
  m_pFanOut->ResumeOutput();
  std::memset(m_document.aszConsumer, 0, sizeof m_document.aszConsumer);
  m_document.bMemoryNotice = 0;
  std::fill(std::begin(m_accounts.allDay), std::end(m_accounts.allDay), 0);
  if (m_generation.data.bGeneration3) cursor.Skip(1);  // the start flags
  const int32_t iStartDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const int32_t iStartSeconds = static_cast<int32_t>(cursor.dwReadLe(4));
  m_iMovementDate = iStartDay;
  if (iParseConfiguration(cursor) != 0) return 1;
  if (!m_bSintegraSent) {
    m_pFanOut->SinSetCompany(m_ident.szSerial, m_company.szEcfNumber, m_ident.szCnpj, m_ident.szIe);
    m_pFanOut->Sin10();
    m_pFanOut->Sin11();
    m_bSintegraSent = true;
  }
  return iFinishReadingDocument(cursor, kDocDayOpening, iStartDay, iStartSeconds, "");
}

int CMfdParserCore::iParseEntradaIntervencao(CMfdCursor& cursor, int iTemplate) {
  std::memset(m_document.aszConsumer, 0, sizeof m_document.aszConsumer);
  m_document.bMemoryNotice = 0;
  const uint8_t bFlags = cursor.bReadByte();
  int32_t iStartDay;
  int32_t iStartSeconds;
  if (m_generation.data.bGeneration3) {
    iStartDay = static_cast<int32_t>(cursor.dwReadLe(2));
    iStartSeconds = static_cast<int32_t>(cursor.dwReadLe(4));
    if (iParseConfiguration(cursor) != 0) {
      // The loop reads on behind a failed entry; one whose block ran into the dump's end was cut.
      if (bMfdPassedFillWord(cursor)) m_bLastEndSound = false;
      return 1;
    }
    return iFinishReadingDocument(cursor, kDocEntry, iStartDay, iStartSeconds, kTitleEntry);
  }
  iStartDay = iTemplate == kDocEntryWithDate ? static_cast<int32_t>(cursor.dwReadLe(2))
                                             : m_iMovementDate + iDayOffset(bFlags);
  m_iMovementDate = iStartDay;
  iStartSeconds = static_cast<int32_t>(cursor.dwReadLe(2)) + ((bFlags & kAfternoonBit) ? kHalfDay : 0);
  // The operator and the memory notice may follow, each told by its template.
  for (int i = 0; i < 2; ++i) {
    uint32_t dwField = 0;
    cursor.iGetLeInt(cursor.Cursor(), 2, dwField);
    if (dwField == kOperatorField) {
      cursor.Skip(2);
      char szOperator[kMfdOperatorMax + 1];
      cursor.nReadText(szOperator, sizeof szOperator);
      SetSlot(m_company.szOperator, szOperator);
    } else if (dwField == kMemoryField) {
      cursor.Skip(2);
      if (cursor.bReadByte() & 0x02) m_document.bMemoryNotice = 1;
    } else {
      break;
    }
  }
  return iFinishReadingDocument(cursor, kDocEntry, iStartDay, iStartSeconds, kTitleEntry);
}

int CMfdParserCore::iParseSaidaIntervencao(CMfdCursor& cursor, int /*iTemplate*/) {
  std::memset(m_document.aszConsumer, 0, sizeof m_document.aszConsumer);
  m_document.bMemoryNotice = 0;
  const bool bGen3 = m_generation.data.bGeneration3;
  if (bGen3) cursor.Skip(1);  // the start flags
  const int32_t iStartDay = static_cast<int32_t>(cursor.dwReadLe(2));
  const int32_t iStartSeconds = static_cast<int32_t>(cursor.dwReadLe(4));
  if (!bGen3) m_iMovementDate = iStartDay;
  if (iParseConfiguration(cursor) != 0) return 1;
  return iFinishReadingDocument(cursor, kDocExit, iStartDay, iStartSeconds, kTitleExit);
}

int CMfdParserCore::ParseConfigurationEvent(CMfdCursor& cursor, int /*iTemplate*/) {
  if (iParseConfiguration(cursor) != 0) {
    // The loop reads on behind a failed event; one whose block ran into the dump's end was cut.
    if (bMfdPassedFillWord(cursor)) m_bLastEndSound = false;
    return 1;
  }
  int32_t iCoo = iCounter(eMfdCounter::kCoo);
  StepCounter(iCoo, kCooLimit);
  SetCounter(eMfdCounter::kCoo, iCoo);
  cursor.Skip(2);  // the template that ended the block carries no fields
  // The loop reads the text tables again after the event.
  return 0;
}

int CMfdParserCore::iFinishReadingDocument(CMfdCursor& cursor, int iDocument, int32_t iStartDay,
                                           int32_t iStartSeconds, const char* szTitle) {
  const bool bGen3 = m_generation.data.bGeneration3;
  const int iEnd = static_cast<int>(cursor.dwReadLe(2));
  // Each ends by its own end template; a word cut into its place is no closing. The loop reads
  // past an intervention entry that fails, but the data cannot end behind it.
  if (iEnd != kEndWithDate + iDocument && iEnd != kEndWithoutDate + iDocument) return 1;
  uint8_t bFlags = cursor.bReadByte();
  int32_t iEndDay;
  int32_t iEndSeconds = 0;
  if (bGen3) {
    iEndDay = static_cast<int32_t>(cursor.dwReadLe(2));
    iEndSeconds = static_cast<int32_t>(cursor.dwReadLe(4));
  } else {
    NormalizeEndFlags(bFlags);
    // 1148 + N: the end date is the movement date and the day offset of the end flags.
    iEndDay = iEnd == kEndWithDate + iDocument ? static_cast<int32_t>(cursor.dwReadLe(2))
                                                : m_iMovementDate + iDayOffset(bFlags);
  }
  const uint32_t dwOperating = cursor.dwReadLe(4);
  const int32_t iOperating = static_cast<int32_t>(dwOperating > kOperatingMax ? kOperatingMax : dwOperating);
  const int32_t iEmitting = static_cast<int32_t>(cursor.dwReadLe(4));
  const int32_t iNotIssued = static_cast<int32_t>(cursor.dwReadLe(2));
  const int32_t iReductionsLeft = static_cast<int32_t>(cursor.dwReadLe(2));
  if (!bGen3) iEndSeconds = iEndShortTime(cursor, bFlags);

  const bool bImShown = m_ident.szIm[0] != 0;
  auto emitReading = [&](auto& report) {
    BuildReportTotals(report, iNotIssued, iOperating, iEmitting, iReductionsLeft);
    EmitDocumentHeader(kReadingKind, iStartDay, iStartSeconds, szTitle, bGen3 ? m_setup.iConfigured : 0);
    report.bIssqnShown = bImShown ? 1 : 0;
    const int32_t iNumber = iDocumentNumber(kReadingKind);
    m_pFanOut->MirrorReading(m_iMovementDate, iNumber, kReadingBit, report);
    m_pFanOut->XmlReading(m_iMovementDate, iNumber, kReadingBit, report);
  };
  if (bGen3) {
    stReportTotals3 report;
    emitReading(report);
  } else {
    stReportTotals report;
    emitReading(report);
  }
  EmitMemoryNotice();
  EmitDocumentTrailer(kReadingKind, iStartDay, iStartSeconds, iEndDay, iEndSeconds, 0);

  char szEndDate[kMfdDateTextSize];
  char szEndTime[kMfdDateTextSize];
  FormatDateCompact(iEndDay, szEndDate);
  FormatTimeCompact(iEndSeconds, szEndTime);
  stCtpOtherDocRecord document{};
  SetSlot(document.szSerial, m_ident.szSerial);
  document.bLetter = m_ident.bAdditionalMf;
  SetSlot(document.szModel, m_ident.szModel);
  document.iCoo = iCounter(eMfdCounter::kCoo);
  SetSlot(document.szDenomination, "LX");
  SetSlot(document.szDate, szEndDate);
  SetSlot(document.szTime, szEndTime);
  const int32_t iCrz = iCounter(eMfdCounter::kCrz);
  const bool bDayOpening = iDocument == kDocDayOpening;
  // The period of the Ato COTEPE file: generation 3 tracks it before the "LX" line.
  auto trackPeriod = [&] {
    char szMovement[kMfdDateTextSize];
    FormatDateCompact(m_iMovementDate, szMovement);
    m_pFanOut->CtpTrackPeriod(m_iMovementDate, szMovement, iCrz);
  };
  if (bDayOpening && bGen3) trackPeriod();
  m_pFanOut->CtpOtherDocument(m_iMovementDate, iCrz, document);
  if (bDayOpening && !bGen3) trackPeriod();
  m_pFanOut->PafOtherDocument(m_iMovementDate, iCrz, document);
  return 0;
}

}  // namespace norvane
