#include "mfd/mfd4_parser.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "mfd/mfd_dump_tail.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

using A = eMfd4Action;

// Between documents, template by template. The document templates without a row read as
// unknown templates. A Redução Z whose block ends on a word it does not know lost bytes (its
// closing fields cut, the tail's zeros read as its block's end): its failure is taken.
constexpr stMfd4DispatchRow kRows[] = {
    {1, A::kRecord, &CMfdParser4::iParseCupomFiscal, true},
    {2, A::kRecord, &CMfdParser4::iParseComprovanteNaoFiscal, true},
    {3, A::kRecord, &CMfdParser4::iParseReducaoZ, true},
    {4, A::kRecord, &CMfdParser4::iParseLeituraMemoriaFiscal, false},
    {5, A::kRecord, &CMfdParser4::iParseLeituraX, true},
    {6, A::kRecord, &CMfdParser4::iParseComprovanteCredito, true},
    {7, A::kRecord, &CMfdParser4::iParseRelatorioGerencial, true},
    {8, A::kRecord, &CMfdParser4::iParseAberturaDia, true},
    {9, A::kRecord, &CMfdParser4::iParseCancelamento, true},
    {10, A::kRecord, &CMfdParser4::iParseEntradaIntervencao, false},
    {11, A::kRecord, &CMfdParser4::iParseSaidaIntervencao, true},
    {12, A::kRecord, &CMfdParser4::iParseEcfIdentification, false},
    {13, A::kRecord, &CMfdParser4::iParseUserIdentification, false},
    {1902, A::kEvent, nullptr, false},  // power failure and return
    {1903, A::kEvent, nullptr, false},  // hardware block
    {1904, A::kEvent, nullptr, false},  // memory recovery
    {kMfd4TemplateConfigEvent, A::kConfigEvent, nullptr, false},
    {kMfd4TemplateBlocking, A::kBlocking, nullptr, false},
    {kMfdTemplateKO, A::kEndMarker, nullptr, true},
    {kMfdTemplateSF, A::kHeaderSF, nullptr, true},
    {kMfd4TemplateZE, A::kHeaderZE, nullptr, true},
    {kMfdTemplateErased, A::kErased, nullptr, true},
};

constexpr int kTemplateGerencial = 7;
constexpr int kTemplateExitReport = 11;
constexpr int kTemplateUserIdent = 13;
constexpr int64_t kBlockingNoticeBytes = 3;  // the template and its code byte

// The header: the type digit at byte 107 ('3': the dump ends with text tables), the stream
// from byte 108.
constexpr int kTypeDigitAt = 107;
constexpr int kFirstTemplateAt = 108;

// Owner texts until a configuration gives them (Windows-1252).
constexpr const char* kDefaultOwnerName = "RAZ\xC3O SOCIAL N\xC3O DEFINIDA";
constexpr const char* kDefaultOwnerLine = "NAO DEFINIDO";
constexpr const char* kDefaultEcfNumber = "001";
constexpr const char* kDefaultCashMeans = "Dinheiro";
constexpr const char* kDefaultWithdrawal = "Sangria";
constexpr const char* kDefaultFloat = "Fundo de Troco";
constexpr const char* kDefaultReport = "Configura\xE7\xE3o";

}  // namespace

std::span<const stMfd4DispatchRow> Mfd4DispatchRows() { return kRows; }

const stMfd4DispatchRow* Mfd4FindRow(int iTemplate) {
  for (const stMfd4DispatchRow& row : kRows) {
    if (row.iTemplate == iTemplate) return &row;
  }
  return nullptr;
}

CMfdParser4::CMfdParser4(IMfdFanOut* pFanOut)
    : m_pFanOut(pFanOut), m_pItems(std::make_unique<stMfd4CouponItem[]>(kMfd4CouponItems)) {}

CMfdParser4::~CMfdParser4() = default;

stMfdRunStatus CMfdParser4::ParseFile(const char* szPath, int iFlag) {
  m_status = stMfdRunStatus{};
  iSetPages(kCodePagePrinter, kCodePageCaller);  // dump texts are in code page 850
  ClearTotalizers();
  m_iMovementDate = 0;
  m_counters = stMfd4Counters{};
  m_counters.ai[kTotalsCrzBC] = 1;
  m_counters.ai[kTotalsNextCooBC] = 1;  // the day's first COO
  m_user = stMfd4User{};
  m_szDocOption[0] = '\0';
  m_accounts.llGrandTotal = 0;
  m_bNumberIsCoo = iFlag != 0;
  const std::string sPath = szPath ? szPath : "";
  m_pReport = std::make_unique<CMfdDumpReport>(MfdDumpFolder(sPath));
  std::unique_ptr<CRawFile> pFile = sPath.empty() ? nullptr : Env()->OpenFile(HostPath(sPath), kOpenRead);
  if (!pFile) {
    m_status.eResult = eMfdRunResult::kNotOpened;
    return m_status;
  }
  m_llDumpSize = pFile->Size();
  CMfdCursor cursor(*pFile);
  cursor.SetDataEnd(llMfdDumpEnd(*pFile));
  m_pFile = pFile.get();
  m_bTablesRead = false;
  m_iLongTextsInDump = -1;
  m_llBoundKey = -1;
  m_range = {};
  ParseStream(cursor);
  m_pFile = nullptr;
  pFile->Close();
  m_iWindowLoads = cursor.iLoads();
  m_status.iUnwrittenReports = m_pReport->iUnwritten();
  m_status.bReadFailed = cursor.bReadFailed();
  return m_status;
}

void CMfdParser4::SetLoopDefaults() {
  m_bEcfIdentTaken = m_bUserIdentTaken = m_bConfigTaken = false;
  ClearDayAccumulators();
  std::memset(m_accounts.allPendingDiscount, 0, sizeof m_accounts.allPendingDiscount);
  std::memset(m_accounts.allPendingSurcharge, 0, sizeof m_accounts.allPendingSurcharge);
  ClearCustomer();
  m_owner = stMfd4Owner{};
  SetSlot(m_accounts.aPayment[0].szName, kDefaultCashMeans);
  SetSlot(m_accounts.aNonFiscal[0].szName, kDefaultWithdrawal);
  SetSlot(m_accounts.aNonFiscal[1].szName, kDefaultFloat);
  SetSlot(m_accounts.aReport[0].szName, kDefaultReport);
  SetSlot(m_owner.szOwnerName, kDefaultOwnerName);
  SetSlot(m_owner.szTradeName, kDefaultOwnerLine);
  SetSlot(m_owner.szAddress1, kDefaultOwnerLine);
  SetSlot(m_owner.szAddress2, kDefaultOwnerLine);
  SetSlot(m_owner.szEcfNumber, kDefaultEcfNumber);
  m_owner.bIssDiscountAllowed = 1;
}

void CMfdParser4::ReadHeader(CMfdCursor& cursor, bool bPrinterDump) {
  // Counted from where the marker was met: a marker further on sends the reading forward, never
  // back onto itself.
  const int64_t llHeader = cursor.Cursor() - 2;
  if (bPrinterDump) {
    // Until a configuration block sets the counters, a mid-day range numbers from its first COO.
    const int32_t iSeed = iMfdRangeHeaderCooSeed(cursor, llHeader);
    if (iSeed >= 0) m_counters.ai[kTotalsCooBC] = iSeed;
    m_range = MfdRangeHeaderCoos(cursor, llHeader);
  }
  if (cursor.bByteAt(llHeader + kTypeDigitAt) == '3') {
    m_bTextTables = true;
    LoadTextTables();
  }
  cursor.SetCursor(llHeader + kFirstTemplateAt);
}

void CMfdParser4::ReportUnreadable(CMfdCursor& cursor) {
  cursor.Skip(-2);
  uint32_t dwShown = 0;
  cursor.iGetLeInt(cursor.Cursor(), 2, dwShown);
  m_status.eResult = eMfdRunResult::kUnreadableTemplate;
  m_status.llOffset = cursor.FileOffset(cursor.Cursor());
  m_status.wTemplate = static_cast<uint16_t>(dwShown);
  m_pReport->WriteDumpReportWhole(cursor, cursor.Cursor(), static_cast<uint16_t>(dwShown));
}

void CMfdParser4::ReportCutRecord(CMfdCursor& cursor, int64_t llStart) {
  ReportMfdCutRecord(cursor, llStart, m_status, *m_pReport);
}

void CMfdParser4::ParseStream(CMfdCursor& cursor) {
  m_bDayFileHeader = false;
  m_bDocFlag = false;
  m_bAfterIntervention = false;
  SetLoopDefaults();
  cursor.Restart();
  int iTemplate;
  do {
    iTemplate = cursor.iNextTemplate();
    const int64_t llWord = cursor.LastTemplateOffset();
    NoteLogOddityPlace(llWord);
    if (iTemplate == 0) {
      // A zero word, erased memory or "KO" with data behind it cut the stream short, and so did
      // the end of the data reached without an end of the stream: reported like an unknown
      // template.
      if (!bDataEndsAt(llWord) || !bStreamEndedAt(llWord)) {
        if (llWord < 0) {
          ReportCutRecord(cursor, llMfdDumpEnd(*m_pFile));  // no word left in the window
        } else {
          ReportUnreadable(cursor);
        }
      }
      break;
    }
    // Whatever a record's handler answers, a byte it needed past the end of the data cut it, and
    // so did a text it needed from the tables of a dump that has none.
    cursor.ClearReadPastDataEnd();
    cursor.SetDataEnd(llRecordBound());
    m_bTextsLost = false;
    m_bNoFallBack = false;
    const stMfd4DispatchRow* pRow = Mfd4FindRow(iTemplate);
    int iResult = 0;
    if (pRow == nullptr) {
      // The data of a signed dump may run up to its EAD line, but the stream must have ended.
      if (llWord != llMfdDumpEnd(*m_pFile) || !bDataEndsAt(llWord)) {
        iResult = 1;
      } else if (!bStreamEndedAt(llWord)) {
        ReportCutRecord(cursor, llWord);
      }
      iTemplate = 0;
    } else {
      switch (pRow->eAction) {
        case A::kRecord:
          if (pRow->handler == nullptr) {
            iResult = 1;
          } else {
            m_bLastEndSound = true;  // a record that is no document closes at no moment
            const int iHandled = (this->*pRow->handler)(cursor, iTemplate);
            if (pRow->bKeepResult) {
              iResult = iHandled;
            } else if (iHandled != 0) {
              // The loop reads past a record that failed, but such a record lost bytes: the data
              // cannot end behind it; and where no earlier whole record stands in its place, the
              // run stops at it.
              m_bLastEndSound = false;
              if (m_bNoFallBack) iResult = 1;
            }
            if (iResult == 0 && iTemplate == kTemplateGerencial) {
              m_bAfterIntervention = false;
            } else if (iResult == 0 && iTemplate == kTemplateExitReport) {
              m_bAfterUserIdent = false;
              m_bAfterIntervention = true;
            } else if (iResult == 0 && iTemplate == kTemplateUserIdent) {
              m_bAfterUserIdent = true;
            }
          }
          break;
        case A::kHeaderSF:
          m_bDayFileHeader = true;
          m_pFanOut->SuspendOutput();
          ReadHeader(cursor, false);
          break;
        case A::kHeaderZE:
          ReadHeader(cursor, true);
          break;
        case A::kEndMarker:
          if (bDataEndsAt(llWord)) {
            cursor.Skip(-2);
            iTemplate = 0;
          } else {
            iResult = 1;
          }
          break;
        case A::kErased:
          if (bDataEndsAt(llWord)) {
            iTemplate = 0;
          } else {
            iResult = 1;
          }
          break;
        case A::kEvent:
          // Between documents: a bit no output selects. The data cannot end behind an event that
          // holds what no printer writes.
          m_bLastEndSound = ParseEvent(iTemplate, cursor, 0) == 0;
          break;
        case A::kConfigEvent:
          m_bInConfigEvent = true;
          m_bLastEndSound = ParseConfigurationEvent(cursor, iTemplate) == 0;
          m_bInConfigEvent = false;
          if (m_bNoFallBack) iResult = 1;
          LoadTextTables();
          break;
        case A::kBlocking:
          // The notice ends the stream like the other ends: documents behind its code byte were
          // cut off by a word that reads as the notice.
          if (bNoticeEndsAt(llWord + kBlockingNoticeBytes)) {
            ParseBlockingNotice(cursor);
          } else {
            iResult = 1;
          }
          iTemplate = 0;
          break;
      }
    }
    if (cursor.bReadPastDataEnd() || m_bTextsLost) {
      ReportCutRecord(cursor, llWord);
      iTemplate = 0;
    } else if (iResult == 1) {
      ReportUnreadable(cursor);
      iTemplate = 0;
    }
  } while (iTemplate != 0);
  Close();
  if (m_bDayFileHeader) CheckDayTrailerAt(cursor);
  MfdCheckRangeReached(m_range, m_counters.ai[kTotalsCooBC], m_status);
}

bool CMfdParser4::bDataEndsAt(int64_t llWord) {
  if (m_pFile == nullptr) return true;
  CRawFile& file = *m_pFile;
  const int64_t llDumpEnd = llMfdDumpEnd(file);
  if (llWord < 0 || llWord >= llDumpEnd) return true;
  // A word behind where the parts begin was read past a record that took their bytes.
  if (llWord > llRecordBound()) return false;
  if (!m_bLastEndSound) return false;
  // The erased word the stream ends on may be the long table's own FF FF, unless the table's
  // start is uncertain: a first entry "KO" with a filler (the table's own FF FF and first key)
  // may as well be an erased word put in front of the end marker.
  if (m_bTextTables && bTablesLeadAt(file, llWord)) return true;
  std::vector<int64_t> parts = PartsAt();
  // Erased words put in front of the "KO", however many, make the marker the table's first key.
  if (m_bTextTables && bMarkerOpensTables(file, llWord)) parts.clear();
  // A day file ends with its trailer.
  if (m_bDayFileHeader) parts.push_back(llDumpEnd - CMfdParserCore::kDayTrailerSize);
  stMfdTailForms forms;
  forms.bZeroWord = m_bDayFileHeader;  // the zero word before its trailer (bStreamEndedAt)
  forms.bRangeDump = m_range.iLast >= 0;
  // A dump of type '3' ends with its tables, at least their length field: an end with nothing of
  // them behind it was cut before them.
  return bMfdDataEndsAt(file, llWord, parts, m_bTextTables, forms);
}

bool CMfdParser4::bNoticeEndsAt(int64_t llAt) {
  if (m_pFile == nullptr) return true;
  CRawFile& file = *m_pFile;
  const int64_t llDumpEnd = llMfdDumpEnd(file);
  if (llAt >= llDumpEnd) return true;
  if (llAt > llRecordBound()) return false;
  std::vector<int64_t> parts = PartsAt();
  if (m_bDayFileHeader) parts.push_back(llDumpEnd - CMfdParserCore::kDayTrailerSize);
  if (!m_bTextTables && bMfdFillTo(file, llAt, llDumpEnd)) return true;
  return std::any_of(parts.begin(), parts.end(),
                     [&](int64_t llPart) { return llPart >= llAt && bMfdFillTo(file, llAt, llPart); });
}

std::vector<int64_t> CMfdParser4::PartsAt() {
  std::vector<int64_t> parts;
  if (m_pFile == nullptr) return parts;
  CRawFile& file = *m_pFile;
  // A dump of type '3' ends with its text tables, perhaps followed by the information block. A
  // block cut short leaves a cut dump: neither it nor the tables measured from it count.
  if (m_bTextTables) {
    bool bInfoBlock = false;
    const int64_t llEnd = llTextTablesEnd(file, &bInfoBlock);
    if (!bInfoBlock || bInfoBlockWhole(file, llEnd)) {
      if (bInfoBlock) parts.push_back(llEnd);
      parts.push_back(llTextTablesStart(file, llEnd));
    }
  }
  return parts;
}

int64_t CMfdParser4::llRecordBound() {
  if (m_pFile == nullptr) return INT64_MAX;
  CRawFile& file = *m_pFile;
  const int64_t llKey = m_llDumpSize * 4 + (m_bDayFileHeader ? 2 : 0) + (m_bTextTables ? 1 : 0);
  if (llKey != m_llBoundKey) {
    m_llBoundKey = llKey;
    // A day trailer bounds the records where its markers stand: a day file cut short has none.
    std::vector<int64_t> parts = PartsAt();
    parts.push_back(m_bDayFileHeader ? llMfdDayTrailerAt(file) : -1);
    m_llBound = llMfdRecordBound(file, parts);
  }
  return m_llBound;
}

bool CMfdParser4::bStreamEndedAt(int64_t llWord) {
  if (m_pFile == nullptr) return true;
  CRawFile& file = *m_pFile;
  // The data stop without an end: a dump cut between two records.
  if (llWord < 0 || llWord >= llMfdDumpEnd(file)) return false;
  return bMfdPatternTailAt(file, llWord) ||
         (m_bDayFileHeader && llWord + 2 == llMfdDumpEnd(file) - CMfdParserCore::kDayTrailerSize);
}

void CMfdParser4::Close() {
  // What was read reaches the outputs, also when the loop stopped early.
  EmitCotepeIdentification();
  EmitOwnerAndGt();
  m_pFanOut->CtpFlushCouponExt();
  m_pFanOut->CtpFlushItems();
  m_pFanOut->CtpFlushVoucher();
  m_pFanOut->CtpFlushVoucherItems();
  m_pFanOut->CtpFlushPayments();
  m_pFanOut->SpedC460(m_iMovementDate, m_counters.ai[kTotalsCrzBC]);
  EmitPafIdentification();
  m_pFanOut->PafFlushCoupon();
  m_pFanOut->PafFlushItems();
  m_pFanOut->PafFlushPayments();
}

int CMfdReader4::iRun(IMfdFanOut* pFanOut, const char* szPath, uint8_t bFlag, stMfdRunStatus* pStatus) {
  CLogOddityTally tally;
  IMfdFanOut none;
  // The parser holds every table of a run; without memory for it the run sends nothing.
  std::unique_ptr<CMfdParser4> pParser(new (std::nothrow) CMfdParser4(pFanOut ? pFanOut : &none));
  stMfdRunStatus status;
  if (pParser) {
    status = pParser->ParseFile(szPath, bFlag);
  } else {
    status.eResult = eMfdRunResult::kNotOpened;
  }
  pParser.reset();
  if (pStatus) *pStatus = status;
  return iMfdRunAnswer(szPath, status);
}

}  // namespace norvane
