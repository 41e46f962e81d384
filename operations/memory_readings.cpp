// The fiscal-memory reading: printed by the printer, or returned block by block into the
// caller's buffer and into a text file (signed while EAD is on), and the reading saved in the
// printer's "LMF" folder under the number of its document.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "frame/folders.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "frame/text_routines.h"
#include "link/classic_records.h"
#include "operations/document_settlement.h"
#include "operations/output_sizes.h"
#include "operations/operation_support.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_routes.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr int kModeDates = 0x01;
constexpr int kModeSimplified = 0x02;
constexpr int kModePrinted = 0x04;
constexpr int kModeToBuffer = 0x08;
constexpr int kModeToFile = 0x10;
constexpr int kModeKindBits = kModeDates | kModeSimplified | kModePrinted;

constexpr uint16_t kInvalidZRange = 0x0914;
constexpr uint16_t kInvalidDateRange = 0x0915;
constexpr int32_t kReplyTooLong = 0x0707;

// Builds from which the printed reading updates the segmented cache with its B step and no
// longer before the command; the build whose returned reading ends with the coded grand total.
constexpr int32_t kCacheStepBFromBuild = 300;
constexpr int32_t kClosingLinesBuild = 269;

// A printer that keeps announcing blocks cannot hold the reading forever: far beyond a full
// fiscal memory.
constexpr int kMaxBlocks = 100000;

// Selectors of 3/3 by mode bits 2, 1, 0: the first block and the next one (-1: printed, none).
struct stReadingSelectors {
  int32_t iFirst;
  int32_t iNext;
};
constexpr stReadingSelectors kReadingSelectors[8] = {
    {4, 5},    // 000 returned, complete, Z counters
    {2, 3},    // 001 returned, complete, dates
    {10, 11},  // 010 returned, simplified, Z counters
    {8, 9},    // 011 returned, simplified, dates
    {1, -1},   // 100 printed, complete, Z counters
    {0, -1},   // 101 printed, complete, dates
    {7, -1},   // 110 printed, simplified, Z counters
    {6, -1},   // 111 printed, simplified, dates
};

constexpr const char* kClosingFormat =
    "CODIFICA\xC7\xC3O GT:                                         \n"
    "0=%c, 1=%c, 2=%c, 3=%c, 4=%c, 5=%c, 6=%c, 7=%c, 8=%c, 9=%c\n"
    "--------------------------------------------------------\n"
    "%-20s                %20.20s\n"
    "ECF-IF VERS\xC3O:%8.8s %s%s                   %s%s%s%s\n"
    "%s                   %2.2s/%2.2s/%4.4s %2.2s:%2.2s:%2.2s\n"
    "FAB:%20.20s                              BR";
constexpr const char* kBrand = "KORVA";

std::string LettersAndDigits(std::string_view text) {
  std::string s(text);
  vKeepAlnum(s.data());
  return s.c_str();
}

// Each digit d of the grand total becomes the character at position d of the code word.
std::string CodedGrandTotal(std::string_view grandTotal, std::string_view codeWord) {
  std::string s(grandTotal);
  for (char& c : s) {
    if (c >= '0' && c <= '9' && static_cast<size_t>(c - '0') < codeWord.size()) {
      c = codeWord[static_cast<size_t>(c - '0')];
    }
  }
  return s;
}

// The closing lines of a returned reading on build 269: 0 with the text, or the first failing
// query's result.
int iClosingLines(CNorvaneApp& app, std::string& sText) {
  char szPrinterData[kPrinterDataSize] = "";
  char szOperator[kOperatorSize] = "";
  char szDate[kDateSize] = "";
  char szTime[kTimeSize] = "";
  char szEcfStore[kEcfStoreNumberSize] = "";
  char szGrandTotal[kGrandTotalSize] = "";
  char szCodeWord[kGtCodeSize] = "";
  if (app.iObterDadosImpressora(szPrinterData) != 0) return 1;
  if (app.iObterOperador(szOperator) != 0) return 1;
  if (app.iGetPrinterDateTime(szDate, szTime) != 0) return 1;
  if (app.iObterNumeroECFLoja(szEcfStore) != 0) return 1;
  if (app.iObterGT(szGrandTotal) != 0) return 1;
  if (app.iObterCodigoGT(szCodeWord) != 0) return 1;

  std::string_view printerData(szPrinterData);
  std::string_view ecfStore(szEcfStore);
  std::string sEcf = LettersAndDigits(Piece(ecfStore, 0, 3));
  std::string sStore = LettersAndDigits(Piece(ecfStore, 3, 4));
  std::string sSerial(Piece(printerData, 0, 20));
  std::string sModel(Piece(printerData, 60, 20));
  std::string sVersion(Piece(printerData, 100, 8));
  std::string sCoded = CodedGrandTotal(szGrandTotal, szCodeWord);
  char acCode[10];
  for (size_t i = 0; i < 10; ++i) acCode[i] = i < std::strlen(szCodeWord) ? szCodeWord[i] : ' ';
  std::string_view date(szDate);  // YYYYMMDD
  std::string sDay(Piece(date, 6, 2)), sMonth(Piece(date, 4, 2)), sYear(Piece(date, 0, 4));
  std::string_view time(szTime);
  std::string sHours(Piece(time, 0, 2)), sMinutes(Piece(time, 2, 2)), sSeconds(Piece(time, 4, 2));

  // Every piece is bounded by its query's output size, so the lines fit.
  char szClosing[1024];
  std::snprintf(szClosing, sizeof szClosing, kClosingFormat, acCode[0], acCode[1], acCode[2],
                acCode[3], acCode[4], acCode[5], acCode[6], acCode[7], acCode[8], acCode[9],
                kBrand, sModel.c_str(), sVersion.c_str(), sEcf.empty() ? "" : "ECF:",
                sEcf.c_str(), sStore.empty() ? "" : "LJ:", sStore.c_str(),
                szOperator[0] == 0 ? "" : "\nOPR:", szOperator, sCoded.c_str(), sDay.c_str(),
                sMonth.c_str(), sYear.c_str(), sHours.c_str(), sMinutes.c_str(),
                sSeconds.c_str(), sSerial.c_str());
  sText = szClosing;
  return 0;
}

// A block's text in the caller's page.
std::string TranslatedBlock(CNorvaneApp& app, std::string_view printerText) {
  std::string s(printerText.size() + 1, '\0');
  CopyFromPrinterPage(app, printerText, s.data(), s.size());
  s.resize(std::strlen(s.c_str()));
  return s;
}

// The "MF" totaliser of a printed reading: its date and time and counter 1, each empty or 0
// when its query failed.
void WriteReadingTotaliser(CNorvaneApp& app) {
  char szDate[kDateSize] = "";
  char szTime[kTimeSize] = "";
  if (app.iObterDataHoraUltimoDocumento(szDate, szTime) != 0) {
    szDate[0] = 0;
    szTime[0] = 0;
  }
  stTicketCounters counters;
  iReadTicketCounters(app, counters);
  const int32_t aiNumbers[5] = {counters.iCoo, 0, 0, 0, 0};
  app.pJournal->iWriteTotaliser(aiNumbers, "MF", szDate, szTime);
}

// A printed reading whose reply failed: journaled ("MF") when the printer took a new COO for
// it, nothing when it did not, the day marked when it cannot tell.
void SettlePrintedReading(CNorvaneApp& app, int32_t iCooBefore) {
  stPrinterShows shows;
  const stDocumentCommand command{"Leitura da Mem\xF3ria Fiscal", eOpenDocument::kUnread, iCooBefore};
  if (eSettleOrMarkDay(app, command, shows,
                       "Leitura da Mem\xF3ria Fiscal sem resposta da impressora; n\xE3o se sabe "
                       "se foi impressa") != eSettled::kMade) {
    return;
  }
  app.pJournal->iWriteTotaliser({shows.counters.iCoo, 0, 0, 0, 0}, "MF",
                                shows.bLast ? shows.szDate : "", shows.bLast ? shows.szTime : "");
}

// The returned text copied into the caller's buffer, one block after the other; each copy must
// fit with its terminator.
class CReplyBuffer {
 public:
  CReplyBuffer(char* szReply, unsigned int* puLength, int iSize)
      : m_szReply(szReply), m_puLength(puLength), m_nSize(iSize > 0 ? static_cast<size_t>(iSize) : 0) {}
  bool bAppend(std::string_view text, bool bFirst) {
    size_t nFrom = bFirst ? 0 : *m_puLength;
    if (nFrom + text.size() + 1 > m_nSize) return false;
    std::memcpy(m_szReply + nFrom, text.data(), text.size());
    m_szReply[nFrom + text.size()] = 0;
    *m_puLength = static_cast<unsigned int>(nFrom + text.size());
    return true;
  }

 private:
  char* m_szReply;
  unsigned int* m_puLength;
  size_t m_nSize;
};

int iRefuseTooLong(CNorvaneApp& app) {
  app.SetStatusAll({.iParamError = kReplyTooLong});
  return 1;
}

}  // namespace

int CNorvaneApp::iLeituraMF(const char* szFirst, const char* szSecond, int iMode, char* szReply,
                            const char* szFile, unsigned int* puLength, int iReplySize) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteLeituraMF(*this, szFirst, szSecond, iMode, szReply, puLength, iReplySize);
  }
  const bool bPrinted = (iMode & kModePrinted) != 0;
  const bool bToBuffer = !bPrinted && (iMode & kModeToBuffer) != 0;
  const bool bToFile = (iMode & kModeToFile) != 0;
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szFirst, kCheckNotEmpty) || !check.bCheck(2, szSecond, kCheckNotEmpty) ||
      !check.bCheck(5, szFile, kCheckNotNull) ||
      (bToFile && !check.bCheck(5, szFile, kCheckNotEmpty))) {
    return 1;
  }
  if (bToBuffer && (!check.bPresent(4, szReply) || !check.bPresent(6, puLength))) return 1;
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;

  const stReadingSelectors& selectors = kReadingSelectors[iMode & kModeKindBits];
  if (bPrinted && iFirmwareBuild < kCacheStepBFromBuild) pSpreadCache->iUpdateAfterCommand();

  const int32_t iCooBefore = bPrinted ? iCooBeforeDocument(*this) : 0;
  auto pReply = std::make_unique<stMemoryReadingReply>();
  stTextParams first = SelectorAndTexts(selectors.iFirst, {szFirst, szSecond});
  if (iRunCommand(*this, 3, 3, first, *pReply) != kLinkOk) {
    if (bPrinted && bJournalOn(*this) && bActUntold(*this)) SettlePrintedReading(*this, iCooBefore);
    return 1;
  }
  const uint16_t wReturnCode = pReply->words.wReturnCode;
  if (wReturnCode == kInvalidZRange || wReturnCode == kInvalidDateRange) return 1;

  if (bPrinted) {
    if (bJournalOn(*this)) {
      WriteReadingTotaliser(*this);
    } else if (bStatusFixups) {
      char szCounters[kCountersSize] = "";
      if (int iResult = iObterContadores(szCounters)) return iResult;
    }
    if (iFirmwareBuild >= kCacheStepBFromBuild) {
      pSpreadCache->iUpdateAfterDocumentB();
    } else {
      pSpreadCache->iUpdateAfterDocument();
    }
    return 0;
  }

  // A refusal without text is no reading: nothing is written anywhere.
  if (wReturnCode != 0 && SlotText(pReply->szText).empty()) return 1;

  CWriterStatus fileStatus;
  CWriterOutput file(fileStatus);
  if (bToFile && !file.Open(szFile)) return 1;
  CReplyBuffer buffer(szReply, puLength, iReplySize);

  for (int iBlock = 0;; ++iBlock) {
    if (iBlock == kMaxBlocks) {
      LibraryLogf("Leitura MF: mais de %d blocos; leitura interrompida", kMaxBlocks);
      return 1;
    }
    std::string_view printerText = SlotText(pReply->szText);
    std::string sText = TranslatedBlock(*this, printerText);
    if (bToFile && !file.Write(sText)) return 1;
    if (bToBuffer && !buffer.bAppend(sText, iBlock == 0)) return iRefuseTooLong(*this);
    if (iBlock > 0 && iFirmwareBuild == kClosingLinesBuild && printerText.starts_with("MFD:")) {
      break;
    }
    if (pReply->iMoreBlocks != 1) break;
    *pReply = stMemoryReadingReply{};
    stTextParams next = SelectorAndTexts(selectors.iNext, {szFirst, szSecond});
    if (iRunCommand(*this, 3, 3, next, *pReply) != kLinkOk) return 1;
  }

  if (iFirmwareBuild == kClosingLinesBuild) {
    std::string sClosing;
    if (iClosingLines(*this, sClosing) != 0) return 1;
    if (bToFile && !file.Write(sClosing)) return 1;
  }
  if (bToFile) {
    if (!file.Finish()) return 1;
    if (stSettings_.bEAD && iSignHeldFile(file.Held(), szFile) != 0) {
      LibraryLogf("Leitura MF: arquivo %s gravado sem assinatura EAD", szFile);
    }
    if (!file.Commit()) return 1;
  }
  return 0;
}

int CNorvaneApp::iReadMFToLmfFile(const char* szFirst, const char* szSecond, int iMode) {
  // Only the printed modes name a reading; the others are left undefined.
  if ((iMode & kModePrinted) == 0) return iRefuseArgument(*this, 3);
  if (iBuildPrinterPath() != 0) return 1;
  std::string sFolder = std::string(szPrinterFolder) + "LMF";
  if (iCreatePath(sFolder.c_str()) != 0) return 1;
  char szCounters[kCountersSize] = "";
  if (iObterContadores(szCounters) != 0) return 1;
  std::string sCoo(Piece(szCounters, 0, 6));
  if (!bIsSixDigitCounter(sCoo)) {
    LibraryLogf("Leitura MF: COO invalido para o nome do arquivo: %s", sCoo.c_str());
    return 1;
  }
  char szFile[kFolderTextSize + 16];
  std::snprintf(szFile, sizeof szFile, "%s/%s.txt", sFolder.c_str(), sCoo.c_str());
  char szNoBuffer[1] = "";
  unsigned int uLength = 0;
  return iLeituraMF(szFirst, szSecond, kModeToFile | (iMode & (kModeDates | kModeSimplified)),
                    szNoBuffer, szFile, &uLength, 0);
}

}  // namespace norvane
