// The X reading: printed, prepared without sending, or returned block by block into a file
// (with the closing lines of build 269).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "frame/param_validator.h"
#include "frame/text_routines.h"
#include "link/classic_records.h"
#include "operations/document_settlement.h"
#include "operations/journal_outcome.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "operations/reduction_data.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_routes.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr int32_t kSpreadStepBFromBuild = 300;
constexpr int32_t kFooterBuild = 269;
constexpr int32_t kSelectorPrinted = 0;
constexpr int32_t kSelectorFirstBlock = 1;
constexpr int32_t kSelectorNextBlock = 3;
constexpr int kReductionsInMemory = 3000;
constexpr size_t kCodeWordLength = 10;
// A printer that keeps announcing blocks cannot hold the reading forever.
constexpr int kMaxBlocks = 100000;
constexpr std::string_view kPaymentsHeading = "MEIOS DE PAGAMENTO";
constexpr const char* kBrand = "KORVA";
// The parameter-error class of a file that cannot be made or written.
constexpr int32_t kFileClass = 8;
// The queries the printed reading's "LX" record needs, as the log names them.
constexpr const char* kDateQuery = "Data do \xFAltimo documento (0908) ap\xF3s a Leitura X";
constexpr const char* kCountersQuery = "Contadores (0907) ap\xF3s a Leitura X";

constexpr const char* kFooterFormat =
    "Comprovante N\xE3o Emitido:                            %4.4s\n"
    "Tempo Emitindo Doc. Fiscal:                     %8.8s\n"
    "Tempo Operacional:                              %8.8s\n"
    "Qtd. Redu\xE7\xF5" "es Restantes:                            %4.4d\n"
    "N\xFAmero s\xE9rie MFD:                   %20.20s\n"
    "--------------------------------------------------------\n"
    "%-20s                %20.20s\n"
    "ECF-IF VERS\xC3O:%8.8s %s%s                   %s%s%s%s\n"
    "%s                   %2.2s/%2.2s/%4.4s %2.2s:%2.2s:%2.2s\n"
    "FAB:%20.20s                              BR";

std::string LettersAndDigits(std::string_view text) {
  std::string s(text);
  vKeepAlnum(s.data());
  return s.c_str();
}

// A block's text in the caller's page.
std::string TranslatedBlock(CNorvaneApp& app, std::string_view printerText) {
  std::string s(printerText.size() + 1, '\0');
  CopyFromPrinterPage(app, printerText, s.data(), s.size());
  s.resize(std::strlen(s.c_str()));
  return s;
}

// The closing lines of build 269: 0 with the text, or 1 at the first failing query (or a GT
// code word that does not code every digit).
int iFooter(CNorvaneApp& app, std::string& sFooter) {
  char szCounters[kCountersSize] = "";
  char szTimes[kOperatingTimesSize] = "";
  char szPrinterData[kPrinterDataSize] = "";
  char szOperator[kOperatorSize] = "";
  char szDate[kDateSize] = "";
  char szTime[kTimeSize] = "";
  char szEcfStore[kEcfStoreNumberSize] = "";
  char szGrandTotal[kGrandTotalSize] = "";
  char szCodeWord[kGtCodeSize] = "";
  if (app.iObterContadores(szCounters) != 0 || app.iObterTemposOperacionais(szTimes) != 0 ||
      app.iObterDadosImpressora(szPrinterData) != 0 || app.iObterOperador(szOperator) != 0 ||
      app.iGetPrinterDateTime(szDate, szTime) != 0 || app.iObterNumeroECFLoja(szEcfStore) != 0 ||
      app.iObterGT(szGrandTotal) != 0 || app.iObterCodigoGT(szCodeWord) != 0) {
    return 1;
  }
  if (std::strlen(szCodeWord) != kCodeWordLength) {
    LibraryLogf("Leitura X: palavra de codificacao do GT invalida (%zu caracteres)",
                std::strlen(szCodeWord));
    return 1;
  }
  std::string sCoded(szGrandTotal);
  for (char& c : sCoded) {
    if (c >= '0' && c <= '9') c = szCodeWord[c - '0'];
  }

  std::string_view counters(szCounters);
  const std::string sNotIssued(Piece(CounterText(counters, eCounter::kNotIssued), 2, 4));
  const int iReductions = iNumberOf(Piece(CounterText(counters, eCounter::kCRZ), 2, 4));
  // More reductions than the memory holds leave none, not a negative count.
  const int iLeft = iReductions < kReductionsInMemory ? kReductionsInMemory - iReductions : 0;
  std::string_view times(szTimes);
  const std::string sIssuing(Piece(times, 0, 8));
  const std::string sOperating(Piece(times, 8, 8));
  std::string_view data(szPrinterData);
  const std::string sSerial(Piece(data, 0, 20));
  const std::string sMfdSerial(Piece(data, 20, 20));
  const std::string sModel(Piece(data, 60, 20));
  const std::string sVersion(Piece(data, 100, 8));
  std::string_view ecfStore(szEcfStore);
  const std::string sEcf = LettersAndDigits(Piece(ecfStore, 0, 3));
  const std::string sStore = LettersAndDigits(Piece(ecfStore, 3, 4));
  std::string_view date(szDate);  // YYYYMMDD
  const std::string sDay(Piece(date, 6, 2)), sMonth(Piece(date, 4, 2)), sYear(Piece(date, 0, 4));
  std::string_view time(szTime);
  const std::string sHours(Piece(time, 0, 2)), sMinutes(Piece(time, 2, 2));
  const std::string sSeconds(Piece(time, 4, 2));

  // Every piece is bounded by its query's output size, so the lines fit.
  char szFooter[2048];
  std::snprintf(szFooter, sizeof szFooter, kFooterFormat, sNotIssued.c_str(), sIssuing.c_str(),
                sOperating.c_str(), iLeft, sMfdSerial.c_str(), kBrand, sModel.c_str(),
                sVersion.c_str(), sEcf.empty() ? "" : "ECF:", sEcf.c_str(),
                sStore.empty() ? "" : "LJ:", sStore.c_str(), szOperator[0] == 0 ? "" : "\nOPR:",
                szOperator, sCoded.c_str(), sDay.c_str(), sMonth.c_str(), sYear.c_str(),
                sHours.c_str(), sMinutes.c_str(), sSeconds.c_str(), sSerial.c_str());
  sFooter = szFooter;
  return 0;
}

// A query the reading's "LX" record needs, asked once more when it fails: its last result.
template <class Query>
int iAskedTwice(const char* szQuery, Query query) {
  if (query() == 0) return 0;
  LibraryLogf("Jornada: %s n\xE3o lido(a); perguntado(a) de novo", szQuery);
  return query();
}

// The saved reading's file cannot be made or written: the name is the caller's first argument.
int iRefuseFile(CNorvaneApp& app, const char* szFile, const CWriterStatus& status) {
  LibraryLogf("Leitura X n\xE3o gravada em %s: %s", szFile, status.FirstFailure().c_str());
  app.SetStatusAll({.iParamError = kFileClass * 256 + 1});
  return 1;
}

// A printed reading whose reply failed: journaled ("LX") when the printer took a new COO for it,
// with the last document's date, nothing when it did not, the day marked when it cannot tell.
void SettleReading(CNorvaneApp& app, int32_t iCooBefore) {
  stPrinterShows shows;
  const stDocumentCommand command{"Leitura X", eOpenDocument::kUnread, iCooBefore};
  if (eSettleOrMarkDay(app, command, shows,
                       "Leitura X sem resposta da impressora; n\xE3o se sabe se foi impressa") !=
      eSettled::kMade) {
    return;
  }
  if (!shows.bLast) {
    app.pJournal->iRecordLost("data da Leitura X n\xE3o lida da impressora; registro LX n\xE3o "
                              "gravado",
                              kMarkReadingX);
    return;
  }
  app.pJournal->iWriteTotaliser({shows.counters.iCoo, 0, 0, 0, 0}, "LX", shows.szDate,
                                shows.szTime);
}

}  // namespace

int CNorvaneApp::iLeituraX() {
  if (iIsQrtProtocol() != 0) return iQrtLeituraX(0, nullptr);
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  if (iFirmwareBuild < kSpreadStepBFromBuild) pSpreadCache->iUpdateBeforeLeituraX();
  const int32_t iCooBefore = iCooBeforeDocument(*this);
  auto pReply = std::make_unique<stReportReply>();
  int iResult = iRunJudged(*this, 3, 1, Selector(kSelectorPrinted), *pReply,
                           eResultPolicy::kBusyPassedOn);
  if (iResult != 0) {
    if (bJournalOn(*this) && bActUntold(*this)) SettleReading(*this, iCooBefore);
    return iResult;
  }
  UpdateSpreadCacheAfterDocument(*this);
  // The printer printed the reading: that is the call's result, whatever is not read after it.
  if (!bJournalOn(*this)) {
    StatusFixupCounters(*this);
    return 0;
  }
  const stLastStatus act = LastStatus();

  char szDate[kDateSize] = "";
  char szTime[kTimeSize] = "";
  char szCounters[kCountersSize] = "";
  const char* szLost = nullptr;
  if (iAskedTwice(kDateQuery, [&] { return iObterDataHoraUltimoDocumento(szDate, szTime); })) {
    szLost = kDateQuery;
  } else if (iAskedTwice(kCountersQuery,
                         [&] { return iReadCountersCheckingDay(*this, szCounters); })) {
    szLost = kCountersQuery;
  }
  if (szLost != nullptr) {
    const std::string sWhy = QueryFailedText(*this, szLost) + "; registro LX n\xE3o gravado";
    pJournal->iRecordLost(sWhy.c_str(), kMarkReadingX);
    // The lost record adds 0x0800 beside the printer's words at the call's end.
    RestoreStatus(act);
    return 0;
  }
  const int32_t aiNumbers[5] = {iNumberOf(CounterText(szCounters, eCounter::kCOO)), 0, 0, 0, 0};
  pJournal->iWriteTotaliser(aiNumbers, "LX", szDate, szTime);
  return 0;
}

int CNorvaneApp::iLeituraXEX() {
  // Prepared only: the block lives as long as the command object may point at it.
  static const stTextParams kPrinted = Selector(kSelectorPrinted);
  command.SetGroup(3);
  command.SetCode(1);
  command.SetParams(&kPrinted);
  command.SetReply(nullptr);
  return 0;
}

int CNorvaneApp::iSalvarLeituraX(const char* szFile) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteSalvarLeituraX(*this, szFile);
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szFile, kCheckNotEmpty)) return 1;
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;

  auto pReply = std::make_unique<stReportReply>();
  // The printer's return code does not stop the reading: it stays in the status record for
  // the caller, and the file holds what the printer sent.
  if (iRunCommand(*this, 3, 1, Selector(kSelectorFirstBlock), *pReply) != kLinkOk) return 1;

  // A text file as the other readings are (CR LF), under a temporary beside its name until whole.
  CWriterStatus status;
  CWriterOutput file(status);
  if (!file.Open(szFile)) return iRefuseFile(*this, szFile, status);
  if (!file.Write(TranslatedBlock(*this, SlotText(pReply->szText)))) {
    return iRefuseFile(*this, szFile, status);
  }
  for (int iBlock = 1; pReply->iMoreBlocks == 1; ++iBlock) {
    if (iBlock == kMaxBlocks) {
      LibraryLogf("Leitura X: mais de %d blocos; leitura interrompida", kMaxBlocks);
      return 1;
    }
    *pReply = stReportReply{};
    if (iRunCommand(*this, 3, 1, Selector(kSelectorNextBlock), *pReply) != kLinkOk) return 1;
    std::string_view printerText = SlotText(pReply->szText);
    if (!file.Write(TranslatedBlock(*this, printerText))) return iRefuseFile(*this, szFile, status);
    if (iFirmwareBuild == kFooterBuild && printerText.find(kPaymentsHeading) != std::string::npos) {
      break;
    }
  }
  if (iFirmwareBuild == kFooterBuild) {
    std::string sFooter;
    if (iFooter(*this, sFooter) != 0) return 1;
    if (!file.Write(sFooter)) return iRefuseFile(*this, szFile, status);
  }
  return file.Commit() ? 0 : iRefuseFile(*this, szFile, status);
}

}  // namespace norvane
