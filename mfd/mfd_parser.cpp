#include "mfd/mfd_parser.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "frame/library_log.h"
#include "mfd/mfd_dump_tail.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "writers/regulatory_records.h"

namespace norvane {

namespace {

using A = eMfdAction;

// Between documents, template by template. Rows keep their handler null until the document's
// handler is built; such a row reads as an unknown template.
constexpr stMfdDispatchRow kDefaultRows[] = {
    {1, A::kDocument, 1, &CMfdParserCore::iParseCupomFiscal, true},  // Cupom Fiscal
    {2, A::kDocument, 2, &CMfdParserCore::iParseComprovanteNaoFiscal, true},  // Comprovante Não-Fiscal
    {3, A::kDocument, 3, &CMfdParserCore::iParseReducaoZ, true},  // Redução Z
    {4, A::kDocument, 4, &CMfdParserCore::iParseLeituraMemoriaFiscal, false},
    {5, A::kDocument, 5, &CMfdParserCore::iParseLeituraX, true},  // Leitura X
    {6, A::kDocument, 6, &CMfdParserCore::iParseComprovanteCredito, true},  // Comprovante de Crédito ou Débito
    {7, A::kDocument, 7, &CMfdParserCore::iParseRelatorioGerencial, true},  // Relatório Gerencial
    {8, A::kDocument, 8, &CMfdParserCore::iParseAberturaDia, true},
    {9, A::kDocument, 9, &CMfdParserCore::iParseCancelamento, true},  // cancellation
    {10, A::kDocument, 10, &CMfdParserCore::iParseEntradaIntervencao, false},
    {11, A::kDocument, 11, &CMfdParserCore::iParseSaidaIntervencao, true},
    {12, A::kDocument, 12, &CMfdParserCore::iParseEcfIdentification, false},
    {13, A::kDocument, 13, &CMfdParserCore::iParseUserIdentification, false},
    // The same documents with an explicit date in their start stamp (28 is not one).
    {21, A::kDocument, 1, &CMfdParserCore::iParseCupomFiscal, true},
    {22, A::kDocument, 2, &CMfdParserCore::iParseComprovanteNaoFiscal, true},
    {23, A::kDocument, 3, &CMfdParserCore::iParseReducaoZ, true},
    {24, A::kDocument, 4, &CMfdParserCore::iParseLeituraMemoriaFiscal, false},
    {25, A::kDocument, 5, &CMfdParserCore::iParseLeituraX, true},
    {26, A::kDocument, 6, &CMfdParserCore::iParseComprovanteCredito, true},
    {27, A::kDocument, 7, &CMfdParserCore::iParseRelatorioGerencial, true},
    {29, A::kDocument, 9, &CMfdParserCore::iParseCancelamento, true},
    {30, A::kDocument, 10, &CMfdParserCore::iParseEntradaIntervencao, false},
    {kMfdTemplateMF, A::kHeaderMF, 0, nullptr, true},
    {kMfdTemplateSF, A::kHeaderSF, 0, nullptr, true},
    {kMfdTemplateKO, A::kEndMarker, 0, nullptr, true},
};

constexpr stMfdDispatchRow kGen3Rows[] = {
    {1, A::kDocument, 1, &CMfdParserCore::iParseCupomFiscal, true},
    {2, A::kDocument, 2, &CMfdParserCore::iParseComprovanteNaoFiscal, true},
    // A reduction whose configuration block fails stops the run: what follows it cannot be read.
    {3, A::kDocument, 3, &CMfdParserCore::iParseReducaoZ, true},
    {4, A::kDocument, 4, &CMfdParserCore::iParseLeituraMemoriaFiscal, false},
    {5, A::kDocument, 5, &CMfdParserCore::iParseLeituraX, true},
    {6, A::kDocument, 6, &CMfdParserCore::iParseComprovanteCredito, true},
    {7, A::kDocument, 7, &CMfdParserCore::iParseRelatorioGerencial, true},
    {8, A::kDocument, 8, &CMfdParserCore::iParseAberturaDia, true},
    {9, A::kDocument, 9, &CMfdParserCore::iParseCancelamento, true},
    {10, A::kDocument, 10, &CMfdParserCore::iParseEntradaIntervencao, false},
    {11, A::kDocument, 11, &CMfdParserCore::iParseSaidaIntervencao, true},
    {12, A::kDocument, 12, &CMfdParserCore::iParseEcfIdentification, false},
    {13, A::kDocument, 13, &CMfdParserCore::iParseUserIdentification, false},
    {1902, A::kEvent, 0, &CMfdParserCore::iParseEventBetweenDocuments, false},  // power failure and return
    {1903, A::kEvent, 0, &CMfdParserCore::iParseEventBetweenDocuments, false},  // hardware block
    {1904, A::kEvent, 0, &CMfdParserCore::iParseEventBetweenDocuments, false},  // memory recovery
    {1923, A::kConfigEvent, 0, &CMfdParserCore::ParseConfigurationEvent, false},
    {kMfdTemplateSF, A::kHeaderSF, 0, nullptr, true},
    {kMfdTemplateQV, A::kHeaderQV, 0, nullptr, true},
    {kMfdTemplateKO, A::kEndMarker, 0, nullptr, true},
    {kMfdTemplateErased, A::kErased, 0, nullptr, true},
};

// Counter positions, in the order of eMfdCounter.
constexpr stMfdCounterLayout kDefaultCounters = {34, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 32, 33}};
// Generation 3 has no layout digit and keeps its slots 11 to 30 at zero (its report counters
// live in the report table).
constexpr stMfdCounterLayout kGen3Counters = {33, {-1, 0, 1, 2, 3, 7, 8, 5, 4, 9, 6, 10, -1, 31, 32}};

// Day total positions, in the order of eMfdDayTotal.
constexpr stMfdDayTotalLayout kDefaultDayTotals = {
    13, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -1, -1, -1, -1, -1}};
constexpr stMfdDayTotalLayout kGen3DayTotals = {
    19, {0, 1, 2, 4, 5, 6, 18, 3, 7, 8, 10, 9, 17, 11, 12, 13, 14, 15, 16}};

constexpr stMfdGeneration kDefaultGeneration = {
    "default", kDefaultRows, static_cast<int>(std::size(kDefaultRows)),
    {kDefaultCounters, false, 2940, kDefaultDayTotals, 1000, 48, 1, nullptr, nullptr, nullptr, nullptr}};
constexpr stMfdGeneration kGeneration3 = {
    "generation 3", kGen3Rows, static_cast<int>(std::size(kGen3Rows)),
    {kGen3Counters, true, 3441, kGen3DayTotals, 1001, 57, 2, "Dinheiro", "Sangria", "Fundo de Troco",
     "Configura\xE7\xE3o"}};

// Company texts until a configuration block gives them (Windows-1252).
constexpr const char* kDefaultCompanyLine1 = "RAZ\xC3O SOCIAL N\xC3O DEFINIDA";
constexpr const char* kDefaultCompanyLine = "NAO DEFINIDO";
constexpr const char* kDefaultEcfNumber = "001";

// The "MF"/"SF" header: "D", three version digits, the range letter, the range text.
constexpr int kHeaderVersionAt = 3;
constexpr std::string_view kLibraryRangeHeader = "MFD000";
constexpr char kRangeLetters[] = "DRC";
constexpr int kHeaderLetterAt = 6;
constexpr int kHeaderDates = 26;
constexpr int kHeaderReductions = 16;
constexpr int kHeaderDocumentsShort = 21;  // versions below 2: 6-digit document numbers
constexpr int kHeaderDocumentsLong = 23;   // from version 2 on: 7 digits
constexpr int kLongDocumentRangeVersion = 2;
constexpr int kHeaderFirstCooAt = 9;  // after "MFDnnnCOO"
constexpr int kShortCooDigits = 6;
constexpr int kLongCooDigits = 7;
constexpr int32_t kHeaderCooModulus = 1000000;
// Generation 3: byte 107 of the header says how the text tables end the file; templates at 108.
constexpr int kGen3LayoutByteAt = 107;
constexpr int kGen3FirstTemplate = 108;
// The 108-byte printer header of generations 3 and 4: first and last COO of a range dump.
constexpr int kPrinterFirstCooAt = 69;
constexpr int kPrinterLastCooAt = 76;
constexpr int kPrinterCooDigits = 7;
constexpr int kPrinterTypeDigitAt = 107;
constexpr uint8_t kRangeDumpTypeDigit = '2';

// The value of iDigits decimal digits at llAt, or -1 when any byte is not a digit.
int32_t iHeaderDigits(CMfdCursor& cursor, int64_t llAt, int iDigits) {
  int32_t iValue = 0;
  for (int i = 0; i < iDigits; ++i) {
    const uint8_t bDigit = cursor.bByteAt(llAt + i);
    if (bDigit < '0' || bDigit > '9') return -1;
    iValue = iValue * 10 + (bDigit - '0');
  }
  return iValue;
}

// The first and last COO of a range dump's printer header; false for anything else. A first
// above the last names a range across the counter's wrap (999999, then 1).
bool bRangeHeaderCoos(CMfdCursor& cursor, int64_t llHeader, int32_t& iFirst, int32_t& iLast) {
  if (cursor.bByteAt(llHeader + kPrinterTypeDigitAt) != kRangeDumpTypeDigit) return false;
  iFirst = iHeaderDigits(cursor, llHeader + kPrinterFirstCooAt, kPrinterCooDigits);
  iLast = iHeaderDigits(cursor, llHeader + kPrinterLastCooAt, kPrinterCooDigits);
  return iFirst >= 0 && iLast >= 0;
}

}  // namespace

int32_t iMfdRangeHeaderCooSeed(CMfdCursor& cursor, int64_t llHeader) {
  // A reading by COO may start mid-day, before any configuration block sets the counters.
  int32_t iFirst = 0, iLast = 0;
  if (!bRangeHeaderCoos(cursor, llHeader, iFirst, iLast)) return -1;
  return (iFirst % kHeaderCooModulus + kHeaderCooModulus - 1) % kHeaderCooModulus;
}

stMfdHeaderRange MfdRangeHeaderCoos(CMfdCursor& cursor, int64_t llHeader) {
  // No document has COO 0: a header of zeros names no range.
  int32_t iFirst = 0, iLast = 0;
  if (!bRangeHeaderCoos(cursor, llHeader, iFirst, iLast) || iLast == 0) return {};
  return {iFirst % kHeaderCooModulus, iLast % kHeaderCooModulus};
}

void MfdCheckRangeReached(const stMfdHeaderRange& range, int32_t iCoo, stMfdRunStatus& status) {
  if (range.iLast < 0 || status.eResult != eMfdRunResult::kCompleted) return;
  // Counted from the COO before the range's first (no document read), with the six-digit wrap:
  // documents that stop short of the last COO lost some; documents past it lose nothing.
  const int32_t iBefore = (range.iFirst + kHeaderCooModulus - 1) % kHeaderCooModulus;
  const int32_t iSpan = (range.iLast - iBefore + kHeaderCooModulus) % kHeaderCooModulus;
  const int32_t iReached = iCoo < 0 ? 0 : (iCoo % kHeaderCooModulus - iBefore + kHeaderCooModulus) % kHeaderCooModulus;
  if (iReached >= iSpan) return;
  status.eResult = eMfdRunResult::kRangeNotReached;
  status.iRangeLastCoo = range.iLast;
  status.iReachedCoo = iCoo;
}

const stMfdGeneration& MfdDefaultGeneration() { return kDefaultGeneration; }
const stMfdGeneration& MfdGeneration3() { return kGeneration3; }

const stMfdDispatchRow* MfdFindRow(const stMfdGeneration& generation, int iTemplate) {
  for (int i = 0; i < generation.iRows; ++i) {
    if (generation.pRows[i].iTemplate == iTemplate) return &generation.pRows[i];
  }
  return nullptr;
}

CMfdParserCore::CMfdParserCore(IMfdFanOut* pFanOut, const stMfdGeneration& generation)
    : m_pFanOut(pFanOut), m_generation(generation) {
  // The non-taxed totalisers stand after the programmed rates in every generation.
  static constexpr const char* kUntaxedCodes[] = {"F1", "I1", "N1", "FS1", "IS1", "NS1"};
  for (int i = 0; i < kMfdTaxRates - kMfdProgrammedRates; ++i) {
    SetSlot(m_accounts.aTax[kMfdProgrammedRates + i].szCode, kUntaxedCodes[i]);
  }
  m_accounts.llPriceScale = 1;
  m_coupon.items.resize(static_cast<size_t>(generation.data.iItemTable));
}

CMfdParserCore::~CMfdParserCore() = default;

CMfdParser::CMfdParser(IMfdFanOut* pFanOut) : CMfdParserCore(pFanOut, kDefaultGeneration) {}

CMfdParser3::CMfdParser3(IMfdFanOut* pFanOut) : CMfdParserCore(pFanOut, kGeneration3) {}

stMfdRunStatus CMfdParserCore::ParseFile(const char* szPath, int iFlag) {
  m_status = stMfdRunStatus{};
  iSetPages(kCodePagePrinter, kCodePageCaller);  // dump texts are in code page 850
  // The day's accumulators and the counters start afresh; the names, codes and rates stay.
  m_counters = stMfdCounters{};
  ClearTotalizers();
  SetCounter(eMfdCounter::kCrz, 1);
  SetCounter(eMfdCounter::kFirstCoo, 1);
  m_bCarriesCoo = iFlag != 0;
  m_bSintegraSent = false;
  m_bGtLogged = m_bRatesLogged = m_bLegendLogged = m_bSaturationLogged = m_bItemKeyLogged = m_bCentLogged = false;
  m_coupon.Clear();
  m_coupon.iCurrentCoo = 0;
  m_coupon.last = stMfdLastDocument{};
  m_voucher.Clear();
  std::fill(std::begin(m_aVoucherSlots), std::end(m_aVoucherSlots), stVoucherSlot{});
  m_coupon.iLastVoucherDay = m_coupon.iLastVoucherSeconds = -1;
  m_coupon.bSameTimeVoucher = 0;
  // A run's texts are its own dump's.
  m_texts.Clear();
  m_pEndFile = nullptr;  // a new file, whatever its address
  m_llLongTextsFileSize = -1;
  m_setup.iTrailerByte = 0;
  m_llDayTrailerAt = -1;
  m_llBoundKey = -1;
  m_range = {};
  m_tailForms = {};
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
  m_pCursor = &cursor;
  m_pFile = pFile.get();
  ParseStream();
  m_pFile = nullptr;
  m_pCursor = nullptr;
  pFile->Close();
  m_status.iUnwrittenReports = m_pReport->iUnwritten();
  m_status.bReadFailed = cursor.bReadFailed();
  return m_status;
}

int32_t CMfdParserCore::iCounter(eMfdCounter eCounter) const {
  const int iAt = m_generation.data.counters.aiPosition[static_cast<int>(eCounter)];
  return iAt < 0 ? 0 : m_counters.ai[iAt];
}

void CMfdParserCore::SetCounter(eMfdCounter eCounter, int32_t iValue) {
  const int iAt = m_generation.data.counters.aiPosition[static_cast<int>(eCounter)];
  if (iAt >= 0) m_counters.ai[iAt] = iValue;
}

void CMfdParserCore::SetLoopDefaults() {
  const stMfdGenerationData& data = m_generation.data;
  m_bEcfIdentTaken = m_bUserIdentTaken = m_bConfigTaken = false;
  m_company = stMfdCompanyTexts{};
  SetSlot(m_company.aszLine[0], kDefaultCompanyLine1);
  for (int i = 1; i < kMfdCompanyLines; ++i) SetSlot(m_company.aszLine[i], kDefaultCompanyLine);
  SetSlot(m_company.szEcfNumber, kDefaultEcfNumber);
  if (data.szPaymentMeans1) SetSlot(m_names.aPayment[0].szName, data.szPaymentMeans1);
  if (data.szNonFiscal1) SetSlot(m_names.aNonFiscal[0].szName, data.szNonFiscal1);
  if (data.szNonFiscal2) SetSlot(m_names.aNonFiscal[1].szName, data.szNonFiscal2);
  if (data.szReport1) SetSlot(m_names.aReport[0].szName, data.szReport1);
}

void CMfdParserCore::ReadHeaderMF(CMfdCursor& cursor) {
  const int64_t llHeader = cursor.Cursor() - 2;
  // "MFD000" and a range letter: the header the library's range download writes, whose blocks end
  // with the end pattern. A day file's "SFD" header is no range download's.
  bool bLibraryRange = std::strchr(kRangeLetters, cursor.bByteAt(llHeader + kHeaderLetterAt)) != nullptr;
  for (size_t i = 0; i < kLibraryRangeHeader.size(); ++i) {
    bLibraryRange = bLibraryRange && cursor.bByteAt(llHeader + static_cast<int64_t>(i)) == kLibraryRangeHeader[i];
  }
  m_tailForms.bRangeDump = bLibraryRange;
  m_iHeaderVersion = 0;
  for (int i = 0; i < 3; ++i) {
    uint8_t bDigit = cursor.bByteAt(llHeader + kHeaderVersionAt + i);
    if (bDigit < '0' || bDigit > '9') break;
    m_iHeaderVersion = m_iHeaderVersion * 10 + (bDigit - '0');
  }
  switch (cursor.bByteAt(llHeader + kHeaderLetterAt)) {
    case 'D':
      cursor.SetCursor(llHeader + kHeaderDates);
      break;
    case 'R':
      cursor.SetCursor(llHeader + kHeaderReductions);
      break;
    case 'C':
      SeedCooFromHeader(cursor, llHeader);
      cursor.SetCursor(llHeader + (m_iHeaderVersion < kLongDocumentRangeVersion ? kHeaderDocumentsShort
                                                                                : kHeaderDocumentsLong));
      break;
    default:
      break;  // an unknown letter: the reading goes on just after the two marker bytes
  }
}

void CMfdParserCore::SeedCooFromHeader(CMfdCursor& cursor, int64_t llHeader) {
  // A range by COO may start mid-day, where no configuration block has set the counters yet:
  // the range's first COO numbers its first document. Digits only; anything else seeds nothing.
  const int iDigits = m_iHeaderVersion < kLongDocumentRangeVersion ? kShortCooDigits : kLongCooDigits;
  int32_t iFirst = iHeaderDigits(cursor, llHeader + kHeaderFirstCooAt, iDigits);
  if (iFirst < 0) return;
  iFirst %= kHeaderCooModulus;
  SetCounter(eMfdCounter::kCoo, (iFirst + kHeaderCooModulus - 1) % kHeaderCooModulus);
}

void CMfdParserCore::ReadHeaderQV(CMfdCursor& cursor, bool bPrinterDump) {
  // Counted from where the header was met, not from the window's start: a "QV" further on
  // would otherwise send the reading back to it again and again.
  const int64_t llHeader = cursor.Cursor() - 2;
  if (bPrinterDump) {
    const int32_t iSeed = iMfdRangeHeaderCooSeed(cursor, llHeader);
    if (iSeed >= 0) SetCounter(eMfdCounter::kCoo, iSeed);
    m_range = MfdRangeHeaderCoos(cursor, llHeader);
    m_tailForms.bRangeDump = m_range.iLast >= 0;
  }
  if (cursor.bByteAt(llHeader + kGen3LayoutByteAt) == '3') {
    m_bTableLayout = true;
    LoadTextTablesAtHeader();
  }
  cursor.SetCursor(llHeader + kGen3FirstTemplate);
}

void CMfdParserCore::ParseStream() {
  CMfdCursor& cursor = *m_pCursor;
  m_bSf = false;
  SetLoopDefaults();
  cursor.Restart();
  int iTemplate;
  do {
    iTemplate = cursor.iNextTemplate();
    const int64_t llWord = cursor.LastTemplateOffset();
    NoteLogOddityPlace(llWord);
    int iResult = 0;
    if (iTemplate == 0 && llWord < 0) {
      ReportCutRecord(cursor, llMfdDumpEnd(*m_pFile));  // no word left in the window
      break;
    }
    // A zero word, erased memory or "KO" with data behind it cut the stream short, and so did
    // the end of the data reached with no end word at all: reported like an unknown template.
    if (iTemplate == 0 && (bNoWordLeft(llWord) || !bDataEndsAt(llWord))) iResult = 1;
    // Whatever a record's handler answers, a byte it needed past the end of the data cut it, and
    // so did a text it needed from the tables of a dump that has none.
    cursor.ClearReadPastDataEnd();
    cursor.SetDataEnd(llRecordBound());
    m_bTextsLost = false;
    m_bNoFallBack = false;
    const stMfdDispatchRow* pRow = iTemplate == 0 ? nullptr : MfdFindRow(m_generation, iTemplate);
    if (iTemplate != 0 && pRow == nullptr) {
      if (bEndsUnmarked(iTemplate, llWord) && bDataEndsAt(llWord)) {
        iTemplate = 0;
      } else {
        iResult = 1;
      }
    }
    if (pRow != nullptr) {
      switch (pRow->eAction) {
        case eMfdAction::kDocument:
        case eMfdAction::kEvent:
        case eMfdAction::kConfigEvent:
          if (pRow->handler == nullptr) {
            iResult = 1;
          } else {
            m_bLastEndSound = true;  // a record that is no document closes at no moment
            m_bEndTimeOver = false;
            int iHandled = (this->*pRow->handler)(cursor, iTemplate);
            // A closing time past the half day that no trailer took (a voucher's copy not printed
            // again) is no closing a printer writes either.
            if (m_bEndTimeOver) m_bLastEndSound = false;
            m_bEndTimeOver = false;
            if (pRow->bKeepResult) {
              iResult = iHandled;
            } else if (iHandled != 0) {
              // The loop reads past a record that failed, but such a record lost bytes: the data
              // cannot end behind it; and where no earlier whole record stands in its place, the
              // run stops at it.
              m_bLastEndSound = false;
              if (m_bNoFallBack) iResult = 1;
            }
            // A configuration event may have changed the texts its documents refer to.
            if (pRow->eAction == eMfdAction::kConfigEvent) LoadTextTables();
          }
          break;
        case eMfdAction::kHeaderSF:
          m_bSf = true;
          m_pFanOut->SuspendOutput();
          if (&m_generation == &kGeneration3) {
            ReadHeaderQV(cursor, false);
          } else {
            ReadHeaderMF(cursor);
          }
          break;
        case eMfdAction::kHeaderMF:
          ReadHeaderMF(cursor);
          break;
        case eMfdAction::kHeaderQV:
          ReadHeaderQV(cursor, true);
          break;
        case eMfdAction::kEndMarker:
          if (bDataEndsAt(llWord)) {
            cursor.Skip(-2);
            iTemplate = 0;
          } else {
            iResult = 1;
          }
          break;
        case eMfdAction::kErased:
          if (bDataEndsAt(llWord)) {
            iTemplate = 0;
          } else {
            iResult = 1;
          }
          break;
      }
    }
    if (cursor.bReadPastDataEnd() || m_bTextsLost) {
      ReportCutRecord(cursor, llWord);
      iTemplate = 0;
    } else if (iResult == 1) {
      cursor.Skip(-2);
      uint32_t dwShown = 0;
      cursor.iGetLeInt(cursor.Cursor(), 2, dwShown);
      m_status.eResult = eMfdRunResult::kUnreadableTemplate;
      m_status.llOffset = cursor.FileOffset(cursor.Cursor());
      m_status.wTemplate = static_cast<uint16_t>(dwShown);
      m_pReport->WriteDumpReport(cursor, cursor.Cursor(), static_cast<uint16_t>(dwShown));
      iTemplate = 0;
    }
  } while (iTemplate != 0);
  Close();
}

bool CMfdParserCore::bDataEndsAt(int64_t llWord) {
  if (m_pFile == nullptr) return true;
  CRawFile& file = *m_pFile;
  const int64_t llEnd = llMfdDumpEnd(file);
  if (llWord < 0 || llWord >= llEnd) return true;
  // A word behind where the tail begins was read past a record that took the tail's bytes.
  if (llWord > llRecordBound()) return false;
  if (!m_bLastEndSound) return false;
  if (m_generation.data.bGeneration3 && !m_bSf) {
    // The segmented cache's later form is the printer's own dump; closed, the day's trailer
    // follows its end pattern and zeros, to be checked as an "SF" file's.
    const int64_t llTrailer = llMfdDayTrailerAt(file);
    if (llTrailer >= 0 && bMfdDataEndsAt(file, llWord, {llTrailer}, true, m_tailForms)) {
      m_llDayTrailerAt = llTrailer;
      return true;
    }
  }
  std::vector<int64_t> parts = PartsAt();
  // Tables read back from their length field lie behind the whole fill of the form, never on it.
  for (int64_t& llPart : parts) {
    if (bTablesStartOnFill(file, llWord, llPart)) llPart = -1;
  }
  // A day file ends with its trailer.
  if (m_bSf) parts.push_back(llEnd - kDayTrailerSize);
  // A dump of table layout "3" ends with its tables, at least their length field: an end word
  // with nothing of them behind it was cut before them.
  return bMfdDataEndsAt(file, llWord, parts, m_bTableLayout, m_tailForms);
}

std::vector<int64_t> CMfdParserCore::PartsAt() {
  std::vector<int64_t> parts;
  if (m_pFile == nullptr) return parts;
  CRawFile& file = *m_pFile;
  const int64_t llEnd = llMfdDumpEnd(file);
  if (m_generation.data.bGeneration3) {
    parts.push_back(llTextTablesStart(file, llEnd));
    // A whole dump's trailer behind the tables, once a configuration announced it (or, for the
    // table layout "3", as its header reading allows). It counts only behind whole tables that
    // end where it begins: its place alone, measured from the end, says nothing.
    if (iTrailerByte() > 0 || m_bTableLayout) {
      const int64_t llTrailer = llEnd - (m_bTableLayout ? kMfdDumpTrailerLongOnly : kMfdDumpTrailer);
      parts.push_back(llTablesBeforeTrailer(file, llTrailer));
    }
  }
  return parts;
}

int64_t CMfdParserCore::llRecordBound() {
  if (m_pFile == nullptr) return INT64_MAX;
  CRawFile& file = *m_pFile;
  // What the parts depend on: the dump's size (found once a run: this runs for every record),
  // the "SF" header, the table layout, an announced trailer.
  const int64_t llKey = m_llDumpSize * 8 + (m_bSf ? 4 : 0) + (m_bTableLayout ? 2 : 0) + (iTrailerByte() > 0 ? 1 : 0);
  if (llKey != m_llBoundKey) {
    m_llBoundKey = llKey;
    // A day trailer bounds the records where its markers stand: a day file cut short has none.
    std::vector<int64_t> parts = PartsAt();
    if (m_bSf || m_generation.data.bGeneration3) parts.push_back(llMfdDayTrailerAt(file));
    m_llBound = llMfdRecordBound(file, parts);
  }
  return m_llBound;
}

bool CMfdParserCore::bEndsUnmarked(int iTemplate, int64_t llWord) {
  // The default generation knows no erased memory, yet a range dump read from the printer ends
  // with the end pattern, whose first word is FF FF.
  return iTemplate == kMfdTemplateErased && !bNoWordLeft(llWord);
}

bool CMfdParserCore::bNoWordLeft(int64_t llWord) const {
  // Every dump the printer or the library writes ends its data with a word (zeros, erased
  // memory, "KO"); data running into the end of the file, or into a signed dump's EAD line, were
  // cut between two records.
  return m_pFile != nullptr && llWord >= llMfdDumpEnd(*m_pFile);
}

void CMfdParserCore::Close() {
  // What was read reaches the outputs, also when the loop stopped early.
  EmitCotepeIdentification();
  EmitOwnerAndGt();
  m_pFanOut->CtpFlushCoupon();
  m_pFanOut->CtpFlushItems();
  m_pFanOut->CtpFlushVoucher();
  m_pFanOut->CtpFlushVoucherItems();
  m_pFanOut->CtpFlushPayments();
  m_pFanOut->SpedC460(m_iMovementDate, iCounter(eMfdCounter::kCrz));
  EmitPafIdentification();
  m_pFanOut->PafFlushCoupon();
  m_pFanOut->PafFlushItems();
  m_pFanOut->PafFlushPayments();
  if (m_bSf) {
    CheckDayTrailerAt(*m_pCursor, m_pCursor->FileOffset(m_pCursor->Cursor()));
  } else if (m_llDayTrailerAt >= 0) {
    CheckDayTrailerAt(*m_pCursor, m_llDayTrailerAt);
  }
  MfdCheckRangeReached(m_range, iCounter(eMfdCounter::kCoo), m_status);
}

int iMfdRunAnswer(const char* szPath, const stMfdRunStatus& status) {
  switch (status.eResult) {
    case eMfdRunResult::kCompleted:
      if (!status.bReadFailed) return 0;
      LibraryLogf("MFD: dump %s n\xE3o p\xF4" "de ser lido por inteiro", szPath ? szPath : "");
      break;
    case eMfdRunResult::kNotOpened:
      LibraryLogf("MFD: dump %s n\xE3o aberto", szPath ? szPath : "");
      break;
    case eMfdRunResult::kUnreadableTemplate:
      LibraryLogf("MFD: dump %s parou na posi\xE7\xE3o 0x%08llX, modelo 0x%04X", szPath ? szPath : "",
                  static_cast<unsigned long long>(status.llOffset), status.wTemplate);
      break;
    case eMfdRunResult::kDayTrailerMismatch:
      LibraryLogf("MFD: dump %s: fecho do dia n\xE3o confere", szPath ? szPath : "");
      break;
    case eMfdRunResult::kRangeNotReached:
      LibraryLogf("MFD: dump %s: documentos param no COO %06d, antes do \xFAltimo COO do cabe\xE7" "alho, %06d",
                  szPath ? szPath : "", status.iReachedCoo, status.iRangeLastCoo);
      break;
  }
  return 1;
}

namespace {

template <class Parser>
int iRunParser(IMfdFanOut* pFanOut, const char* szPath, uint8_t bFlag, stMfdRunStatus* pStatus) {
  CLogOddityTally tally;
  IMfdFanOut none;
  auto pParser = std::make_unique<Parser>(pFanOut ? pFanOut : &none);
  stMfdRunStatus status = pParser->ParseFile(szPath, bFlag);
  pParser.reset();
  if (pStatus) *pStatus = status;
  return iMfdRunAnswer(szPath, status);
}

}  // namespace

int CMfdReader::iRun(IMfdFanOut* pFanOut, const char* szPath, uint8_t bFlag, stMfdRunStatus* pStatus) {
  return iRunParser<CMfdParser>(pFanOut, szPath, bFlag, pStatus);
}

int CMfdReader3::iRun(IMfdFanOut* pFanOut, const char* szPath, uint8_t bFlag, stMfdRunStatus* pStatus) {
  return iRunParser<CMfdParser3>(pFanOut, szPath, bFlag, pStatus);
}

void ReportMfdCutRecord(CMfdCursor& cursor, int64_t llStart, stMfdRunStatus& status, CMfdDumpReport& report) {
  const int64_t llAt = llStart - cursor.WindowBase();
  uint32_t dwShown = 0;
  cursor.iGetLeInt(llAt, 2, dwShown);
  status.eResult = eMfdRunResult::kUnreadableTemplate;
  status.llOffset = llStart;
  status.wTemplate = static_cast<uint16_t>(dwShown);
  report.WriteDumpReportWhole(cursor, llAt, static_cast<uint16_t>(dwShown));
}

void CMfdParserCore::ReportCutRecord(CMfdCursor& cursor, int64_t llStart) {
  ReportMfdCutRecord(cursor, llStart, m_status, *m_pReport);
}

}  // namespace norvane
