#include "mfd/mfd4_parser.h"

#include <iterator>
#include <new>
#include <string>

#include "platform/env.h"
#include "platform/paths.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

using A = eMfd4Action;

// Between documents, template by template. The document templates 1 to 9 have no row until
// their handlers are built: they read as unknown templates. A row with bBound clear is known but
// not built yet, and reads as unknown too.
constexpr stMfd4DispatchRow kRows[] = {
    {10, A::kRecord, nullptr, false, false},  // intervention entry report
    {11, A::kRecord, nullptr, true, false},   // intervention exit report
    {12, A::kRecord, nullptr, false, false},  // ECF identification
    {13, A::kRecord, nullptr, false, false},  // user identification
    {1902, A::kEvent, nullptr, false, false},  // power failure and return
    {1903, A::kEvent, nullptr, false, false},  // hardware block
    {1904, A::kEvent, nullptr, false, false},  // memory recovery
    {kMfd4TemplateConfigEvent, A::kConfigEvent, nullptr, false, false},
    {kMfd4TemplateBlocking, A::kBlocking, nullptr, false, false},
    {kMfdTemplateKO, A::kEndMarker, nullptr, true, true},
    {kMfdTemplateSF, A::kHeaderSF, nullptr, true, false},  // needs the day trailer check
    {kMfd4TemplateZE, A::kHeaderZE, nullptr, true, true},
    {kMfdTemplateErased, A::kErased, nullptr, true, true},
};

// The header: the type digit at byte 107 ('3': the dump ends with text tables), the stream
// from byte 108.
constexpr int kTypeDigitAt = 107;
constexpr int kFirstTemplateAt = 108;

// Owner texts until a configuration gives them (Windows-1252).
constexpr const char* kDefaultOwnerName = "RAZ\xC3O SOCIAL N\xC3O DEFINIDA";
constexpr const char* kDefaultOwnerLine = "NAO DEFINIDO";
constexpr const char* kDefaultEcfNumber = "001";

}  // namespace

const stMfd4DispatchRow* Mfd4FindRow(int iTemplate) {
  for (const stMfd4DispatchRow& row : kRows) {
    if (row.iTemplate == iTemplate) return &row;
  }
  return nullptr;
}

CMfdParser4::CMfdParser4(IMfdFanOut* pFanOut) : m_pFanOut(pFanOut) {}

CMfdParser4::~CMfdParser4() = default;

stMfdRunStatus CMfdParser4::ParseFile(const char* szPath, int iFlag) {
  m_status = stMfdRunStatus{};
  iSetPages(kCodePagePrinter, kCodePageCaller);  // dump texts are in code page 850
  m_iMovementDate = 0;
  m_counters = stMfd4Counters{};
  m_counters.ai[kTotalsCrzBC] = 1;
  m_counters.ai[kTotalsNextCooBC] = 1;  // the day's first COO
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
  m_pFile = pFile.get();
  m_bTablesRead = false;
  ParseStream(cursor);
  m_pFile = nullptr;
  pFile->Close();
  m_iWindowLoads = cursor.iLoads();
  m_status.iUnwrittenReports = m_pReport->iUnwritten();
  m_status.bReadFailed = cursor.bReadFailed();
  return m_status;
}

void CMfdParser4::SetLoopDefaults() {
  m_owner = stMfd4Owner{};
  SetSlot(m_owner.szOwnerName, kDefaultOwnerName);
  SetSlot(m_owner.szTradeName, kDefaultOwnerLine);
  SetSlot(m_owner.szAddress1, kDefaultOwnerLine);
  SetSlot(m_owner.szAddress2, kDefaultOwnerLine);
  SetSlot(m_owner.szEcfNumber, kDefaultEcfNumber);
  m_owner.bIssDiscountAllowed = 1;
}

void CMfdParser4::ReadHeader(CMfdCursor& cursor) {
  // Counted from where the marker was met: a marker further on sends the reading forward, never
  // back onto itself.
  const int64_t llHeader = cursor.Cursor() - 2;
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

void CMfdParser4::ParseStream(CMfdCursor& cursor) {
  m_bDayFileHeader = false;
  m_bDocFlag = false;
  m_bAfterIntervention = false;
  SetLoopDefaults();
  cursor.Restart();
  int iTemplate;
  do {
    iTemplate = cursor.iNextTemplate();
    if (iTemplate == 0) break;
    const stMfd4DispatchRow* pRow = Mfd4FindRow(iTemplate);
    int iResult = 0;
    if (pRow == nullptr || !pRow->bBound) {
      iResult = 1;
    } else {
      switch (pRow->eAction) {
        case A::kRecord:
          if (pRow->handler == nullptr) {
            iResult = 1;
          } else {
            const int iHandled = (this->*pRow->handler)(cursor, iTemplate);
            if (pRow->bKeepResult) iResult = iHandled;
          }
          break;
        case A::kHeaderSF:
          m_bDayFileHeader = true;
          m_pFanOut->SuspendOutput();
          ReadHeader(cursor);
          break;
        case A::kHeaderZE:
          ReadHeader(cursor);
          break;
        case A::kEndMarker:
          cursor.Skip(-2);
          iTemplate = 0;
          break;
        case A::kErased:
          iTemplate = 0;
          break;
        case A::kEvent:
        case A::kConfigEvent:
        case A::kBlocking:
          iResult = 1;  // not reached: these rows are bound with their handlers
          break;
      }
    }
    if (iResult == 1) {
      ReportUnreadable(cursor);
      iTemplate = 0;
    }
  } while (iTemplate != 0);
  Close();
}

void CMfdParser4::Close() {
  // What was read reaches the outputs, also when the loop stopped early.
  m_pFanOut->CtpFlushCouponExt();
  m_pFanOut->CtpFlushItems();
  m_pFanOut->CtpFlushVoucher();
  m_pFanOut->CtpFlushVoucherItems();
  m_pFanOut->CtpFlushPayments();
  m_pFanOut->SpedC460(m_iMovementDate, m_counters.ai[kTotalsCrzBC]);
  m_pFanOut->PafFlushCoupon();
  m_pFanOut->PafFlushItems();
  m_pFanOut->PafFlushPayments();
}

int CMfdReader4::iRun(IMfdFanOut* pFanOut, const char* szPath, uint8_t bFlag, stMfdRunStatus* pStatus) {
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
