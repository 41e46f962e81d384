// The day opening: the month-change reading of build 310, the opening command, and, while an
// automatic-file setting is on, the left-over journal day turned into its files before the new
// day's header and "LX" totaliser go into the journal.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "frame/folders.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "link/classic_records.h"
#include "operations/document_settlement.h"
#include "operations/journal_outcome.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "operations/reduction_data.h"
#include "operations/ticket_support.h"
#include "platform/env.h"
#include "platform/run_folder.h"

namespace norvane {

namespace {

constexpr int32_t kSpreadStepBFromBuild = 300;
constexpr int32_t kMonthChangeBuild = 310;
constexpr int kMonthChangeMode = 5;  // printed, complete, by date
constexpr size_t kDayFirstFlagAt = 64;
constexpr uint16_t kDayAlreadyOpen = 0x0802;
constexpr int32_t kUserDataCase = 2;
constexpr int32_t kCachedQuerySelector = 0;
constexpr const char* kIncrementFile = "temp_mf_inc.bin";

std::string WithoutLeadingBlanks(std::string_view text) {
  size_t nFrom = text.find_first_not_of(' ');
  return nFrom == std::string_view::npos ? std::string() : std::string(text.substr(nFrom));
}

std::string DigitsOf(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c >= '0' && c <= '9') s += c;
  }
  return s;
}

// YYYYMM of a date whose year and month sit at the given places.
std::string YearMonth(std::string_view date, size_t nYearAt, size_t nMonthAt) {
  return std::string(Piece(date, nYearAt, 4)) + std::string(Piece(date, nMonthAt, 2));
}

// A counter of the counters text, or six zeros where the text does not hold it.
std::string CounterOr0(std::string_view counters, eCounter counter) {
  std::string_view text = CounterText(counters, counter);
  return text.empty() ? std::string("000000") : std::string(text);
}

// A day opening whose reply failed: the printer opened the day when it took a new COO for it.
// One it cannot tell marks the day.
bool bDayOpenedUnanswered(CNorvaneApp& app, int32_t iCooBefore) {
  stPrinterShows shows;
  const stDocumentCommand command{"abertura do dia", eOpenDocument::kUnread, iCooBefore};
  return eSettleOrMarkDay(app, command, shows,
                          "abertura do dia sem resposta da impressora; n\xE3o se sabe se foi "
                          "feita") == eSettled::kMade;
}

}  // namespace

int CNorvaneApp::iMonthChangeMFReading() {
  if (iFirmwareBuild == -1 && iRefreshFirmwareBuild() == 1) return 1;
  if (iFirmwareBuild != kMonthChangeBuild) return 0;
  char szDay[kDayDataSize] = "";
  if (iObterDadosJornada(szDay) == 1) return 1;
  if (std::strlen(szDay) <= kDayFirstFlagAt || szDay[kDayFirstFlagAt] != '0') return 0;
  char szClock[kDateTimeSize] = "";  // DDMMYYYYHHMMSS
  if (iObterHoraRelogio(szClock) == 1) return 1;
  // Both DDMMYYYY: compared as YYYYMM.
  if (YearMonth(szDay, 4, 2) >= YearMonth(szClock, 4, 2)) return 0;
  char szFirst[16];
  std::snprintf(szFirst, sizeof szFirst, "01%.2s%.4s", std::string(Piece(szDay, 2, 2)).c_str(),
                std::string(Piece(szDay, 4, 4)).c_str());
  const std::string sClockDate(Piece(szClock, 0, 8));
  return iLeituraMF(szFirst, sClockDate.c_str(), kMonthChangeMode, nullptr, "", nullptr, 0);
}

int CNorvaneApp::iGenerateLeftOverDay() {
  char szIssDiscount[kIssDiscountSize] = "";
  if (int iResult = iObterDescontoIss(szIssDiscount)) return iResult;
  char szCounters[kCountersSize] = "";
  if (int iResult = iObterContadores(szCounters)) return iResult;
  const std::string sCoo = CounterOr0(szCounters, eCounter::kCOO);
  const std::string sCrz = CounterOr0(szCounters, eCounter::kCRZ);
  const std::string sCro = CounterOr0(szCounters, eCounter::kCRO);
  const std::string sGnf = CounterOr0(szCounters, eCounter::kGNF);
  const std::string sGrg = CounterOr0(szCounters, eCounter::kGRG);
  const std::string sCcf = CounterOr0(szCounters, eCounter::kCCF);
  const std::string sCfd = CounterOr0(szCounters, eCounter::kCFD);
  // Reads whose failure is ignored hand the journal an empty text, never an earlier call's.
  char szClockDate[kDateSize] = "";
  char szClockTime[kTimeSize] = "";
  if (iGetPrinterDateTime(szClockDate, szClockTime) != 0) szClockDate[0] = szClockTime[0] = '\0';
  char szGrossSale[kDayGrossSaleSize] = "";
  if (iObterVendaBrutaMemoria(szGrossSale) != 0) szGrossSale[0] = '\0';
  char szGrandTotal[kGrandTotalSize] = "";
  if (iObterGT(szGrandTotal) != 0) szGrandTotal[0] = '\0';
  stKorvaPaths paths{};
  if (int iResult = iGetPaths(&paths)) return iResult;
  std::string sDump = paths.szTempFilesKorvaPrinterPath;
  if (sDump.empty() || sDump.back() != '\\') sDump += '\\';
  sDump += kIncrementFile;
  // The file is kept between runs; held until the journal has read it, so that no other run
  // rewrites it in between (another run holding it refuses this one, as a file not opened).
  std::unique_ptr<CFileLock> pIncrementLock = LockKeptFile(sDump);
  if (!pIncrementLock) {
    LibraryLogf("MF incremental %s em uso por outra execu\xE7\xE3o; nada feito", sDump.c_str());
    SetStatusAll({});
    return 1;
  }
  if (int iResult = pMemoryRuns->iDownloadMFIncrement(sDump.c_str())) return iResult;

  const std::string sFromCro(Piece(szCounters, 2 * kCounterTextWidth, std::string::npos));
  pJournal->iWriteRzTotals(szGrandTotal, sFromCro.c_str(), szGrossSale, sCrz.c_str());
  const char* const aszCounters[13] = {sCrz.c_str(), sCro.c_str(), sCoo.c_str(), sGnf.c_str(),
                                       sCcf.c_str(), "000000",     "000000",     sGrg.c_str(),
                                       "000000",     sCfd.c_str(), szGrandTotal, szClockDate,
                                       szClockTime};
  pJournal->iWriteCounters(aszCounters);
  char szNational[kNationalCodeSize] = "";
  char szNationalFile[kNationalFileNameSize] = "";
  if (iObterCodigoNacionalECF(szNational, szNationalFile) != 0) szNational[0] = '\0';
  pJournal->iSetPafCode(szNational);
  char szVersion[9] = "", szSwDate[9] = "", szSwTime[7] = "";
  if (iObterVersaoSWBasico(szVersion, szSwDate, szSwTime) != 0) szSwDate[0] = szSwTime[0] = '\0';
  pJournal->SetSoftwareDateTime(szSwDate, szSwTime);
  char szUserDate[9] = "", szUserTime[7] = "", szUserCro[7] = "";
  if (iLerMemoriaFiscalUsuarios(szUserDate, szUserTime, szUserCro) != 0) {
    szUserDate[0] = szUserTime[0] = szUserCro[0] = '\0';
  }
  pJournal->SetUserDateTimes(szUserDate, szUserTime, szUserCro);
  pJournal->SetIssDiscountFlag(szIssDiscount[0] == 'S' ? 1 : 0);
  pJournal->SetPrinterFamily(iPrinterFamily);

  LogStoredFilesNotMade(*this);
  const stSettings& s = stSettings_;
  int iGenerated = 0;
  if (s.bRJ_SSER_16 && (s.bPAFECF || s.bSINTEGRA)) {
    // Signed, while the journal's tag held, before it takes its name.
    pJournal->SetDetailTapeSigner(
        [this](const std::string& sHost) { return iSignFile(1, sHost.c_str()); });
    pJournal->iGenerateFiles(sDump.c_str(), 0, 0, 0, 1, 0);
    pJournal->SetDetailTapeSigner(nullptr);
    iGenerated = pJournal->iGenerateFiles(sDump.c_str(), 0, s.bPAFECF, s.bSINTEGRA, 0, 1);
  } else {
    iGenerated = pJournal->iGenerateFiles(sDump.c_str(), s.bCAT52, s.bPAFECF, s.bSINTEGRA,
                                          s.bRJ_SSER_16, 1);
  }
  if (iGenerated != 0) {
    // A failed generation leaves the journal in place; the new day must start in an empty one,
    // so the old day goes whole to its day file, from which a later generation makes the files.
    LibraryLogf("Jornada: arquivos do dia anterior n\xE3o gerados; dia guardado para "
                "gera\xE7\xE3o posterior");
    pJournal->iRotateDay();
  }
  bJournalPathsPending = 1;
  return 0;
}

void CNorvaneApp::WriteDayHeader() {
  char szData[kPrinterDataSize] = "";
  char szCliche[kClicheSize] = "";
  char szUser[kUserDataSize] = "";
  char szEcfStore[kEcfStoreNumberSize] = "";
  if (iObterDadosImpressora(szData) != 0) szData[0] = '\0';
  if (iObterClicheUsuario(szCliche) != 0) szCliche[0] = '\0';
  if (iObterDadosUsuario(szUser) != 0) szUser[0] = '\0';
  if (iObterNumeroECFLoja(szEcfStore) != 0) szEcfStore[0] = '\0';

  std::string sRegistration = "00000000";
  int iUserNumber = 1;
  stUserDataReply reply{};
  int iRead = command.iGetCachedReply(kUserDataCase, &reply);
  if (iRead != 0) {
    reply = stUserDataReply{};
    iRead = iRunJudged(*this, 6, kUserDataCase, Selector(kCachedQuerySelector), reply,
                       eResultPolicy::kFailureIsOne);
    if (iRead == 0) command.StoreCachedReply(kUserDataCase, &reply);
  }
  if (iRead == 0) {
    // The registration date comes as DDMMYYYY; anything else stays unknown.
    std::string_view date = SlotText(reply.szData11);
    if (date.size() == 8 && DigitsOf(date).size() == 8) {
      sRegistration = std::string(date.substr(4, 4)) + std::string(date.substr(2, 2)) +
                      std::string(date.substr(0, 2));
    }
    iUserNumber = iNumberOf(SlotText(reply.szUserNumber));
  }
  char szUserNumber[8];
  std::snprintf(szUserNumber, sizeof szUserNumber, "%2.2d", iUserNumber % 100);

  std::string_view data(szData);
  const std::string sEcfType = WithoutLeadingBlanks(Piece(data, 80, 20));
  const std::string sBrand = WithoutLeadingBlanks(Piece(data, 40, 20));
  const std::string sModel = WithoutLeadingBlanks(Piece(data, 60, 20));
  const std::string sVersion(Piece(data, 100, std::string::npos));
  std::string_view user(szUser);
  const std::string sCnpj = DigitsOf(Piece(user, 0, 18));
  const std::string sIe = DigitsOf(Piece(user, 18, 15));
  const std::string sAddress(Piece(szCliche, 80, std::string::npos));
  const char* const aszFields[18] = {
      szData,        "0",           sEcfType.c_str(), sBrand.c_str(),
      sModel.c_str(), sVersion.c_str(), "        ",     "000000",
      szEcfStore,    sCnpj.c_str(), sIe.c_str(),      szCliche,
      sAddress.c_str(), sRegistration.c_str(), "000000", "000000",
      szUserNumber,  ""};
  pJournal->iWriteDayHeader(aszFields);
}

int CNorvaneApp::iAbrirJornada() {
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  if (iFirmwareBuild < kSpreadStepBFromBuild) pSpreadCache->iUpdateAfterCommand();
  iMonthChangeMFReading();

  const int32_t iCooBefore = iCooBeforeDocument(*this);
  stReply reply{};
  int iResult = iRunJudged(*this, 3, 7, Selector(0), reply, eResultPolicy::kFailureIsOne);
  // A day already open may be one whose opening was cut off before its journal day was
  // generated: the journal check still runs then, and the result stays the refusal.
  const bool bAlreadyOpen = iResult != 0 && reply.wReturnCode == kDayAlreadyOpen &&
                            LastStatus().iLinkResult == kLinkOk;
  // An opening whose reply failed is journaled as any other when the printer printed it; the
  // result stays the command's.
  const bool bOpenedUnanswered = iResult != 0 && bJournalOn(*this) &&
                                 bActUntold(*this) && bDayOpenedUnanswered(*this, iCooBefore);
  if (iResult != 0 && !(bAlreadyOpen && bJournalOn(*this)) && !bOpenedUnanswered) return 1;
  // The caller learns of the refusal from the status record, whatever the journal work reads.
  const bool bKeepsRefusal = bAlreadyOpen || bOpenedUnanswered;
  if (bKeepsRefusal) SaveReturnCode();
  if (iResult == 0 || bOpenedUnanswered) {
    if (iFirmwareBuild >= kSpreadStepBFromBuild) {
      pSpreadCache->iDeleteCache();
      pSpreadCache->iUpdateAfterDocumentB();
    } else {
      pSpreadCache->iUpdateAfterDocument();
    }
  }

  if (bJournalOn(*this)) {
    // What the last ticket still owes is settled before its day is generated.
    SettleTicketJournal(*this, eSettleAt::kTicketOver);
    char szDate[kDateSize] = "";
    char szTime[kTimeSize] = "";
    if (int iRead = iObterDataHoraUltimoDocumento(szDate, szTime)) {
      if (bAlreadyOpen) {
        RestoreReturnCode();
        return 1;
      }
      // The printer opened the day: that is the call's result. Without the date the journal
      // cannot tell the day, which is marked with the query that failed (not as a day without
      // its opening).
      const std::string sWhy = QueryFailedText(*this, "Data do \xFAltimo documento (0908) ap\xF3s a "
                                                      "abertura do dia");
      pJournal->iRecordLost(sWhy.c_str(), kMarkDayOpening);
      LibraryLogf("Jornada: %s; o resultado \xE9 o da impressora (%d da consulta)", sWhy.c_str(),
                  iRead);
      if (!bOpenedUnanswered) SaveReturnCode();
      iPostConnectCheck();
      RestoreReturnCode();
      return bOpenedUnanswered ? 1 : 0;
    }
    int iOtherDay = 0;
    pJournal->iCheckDayComplete(szDate, 0, &iOtherDay);
    if (bAlreadyOpen && iOtherDay == 0) {
      RestoreReturnCode();
      return 1;
    }
    if (iOtherDay != 0) {
      if (int iFailed = iGenerateLeftOverDay()) {
        if (bAlreadyOpen) RestoreReturnCode();
        return bAlreadyOpen ? 1 : iFailed;
      }
    }
    // Read before the new day's header: a day the printer reduced without the journal hearing
    // of it (the same date, no "RZ" record) is set aside first. The day's "LX" record needs
    // them: a failed query is asked again once.
    char szCounters[kCountersSize] = "";
    int iCounters = iReadCountersCheckingDay(*this, szCounters);
    if (iCounters != 0) {
      LibraryLogf("Jornada: contadores da abertura do dia n\xE3o lidos; perguntados de novo");
      iCounters = iReadCountersCheckingDay(*this, szCounters);
    }
    pJournal->iSetDayDate(szDate);
    WriteDayHeader();
    if (iCounters == 0) {
      pJournal->iSetRzNumber(iNumberOf(CounterText(szCounters, eCounter::kCRZ)) + 1);
      const int32_t aiNumbers[5] = {iNumberOf(CounterText(szCounters, eCounter::kCOO)), 0, 0, 0,
                                    0};
      pJournal->iWriteTotaliser(aiNumbers, "LX", szDate, szTime);
    } else {
      // The printer opened the day: that is the call's result; the day's files are lost.
      pJournal->iRecordLost("contadores da abertura do dia n\xE3o lidos da impressora; registro "
                            "LX n\xE3o gravado",
                            kMarkDayCounters);
    }
    if (bKeepsRefusal) {
      RestoreReturnCode();
      return 1;
    }
    iResult = 0;
  } else if (bStatusFixups) {
    char szCounters[kCountersSize] = "";
    if (int iCounters = iObterContadores(szCounters)) return iCounters;
  }
  SaveReturnCode();
  iPostConnectCheck();
  RestoreReturnCode();
  return iResult;
}

}  // namespace norvane
