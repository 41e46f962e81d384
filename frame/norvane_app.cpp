#include "frame/norvane_app.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "downloads/memory_runs.h"
#include "downloads/mfd_spread_cache.h"
#include "frame/failure_causes.h"
#include "frame/folders.h"
#include "frame/library_log.h"
#include "journal/fiscal_journal.h"
#include "operations/journal_outcome.h"
#include "frame/version.h"
#include "platform/env.h"
#include "platform/paths.h"

namespace norvane {

namespace {

// Constant arrays, not strings: the unload lines are written during static destruction.
constexpr char kEquals61[] = "=============================================================";
constexpr char kHyphens50[] = "--------------------------------------------------";

CNorvaneApp* g_pApp = nullptr;

}  // namespace

CNorvaneApp& App() { return *g_pApp; }
void SetAppInstance(CNorvaneApp* pApp) { g_pApp = pApp; }

CNorvaneApp::CNorvaneApp()
    : pOwnJournal(std::make_unique<CFiscalJournal>()),
      pOwnSpreadCache(std::make_unique<CMfdSpreadCache>()),
      pOwnMemoryRuns(std::make_unique<CMemoryRuns>(*this)) {
  // 1. Sub-objects: the log starts closed (logging off) and deletes other days' files.
  pJournal = pOwnJournal.get();
  pSpreadCache = pOwnSpreadCache.get();
  pMemoryRuns = pOwnMemoryRuns.get();
  SetLibraryLog(&log, reinterpret_cast<const uint8_t*>(&stSettings_.cLog));

  // 2. The hook and slip-busy flags live here; the command object reads them.
  bPostCommandHook = 0;
  bSlipBusy = 0;
  command.SetHookFlag(&bPostCommandHook);
  command.SetSlipBusyFlag(&bSlipBusy);

  // 3.
  stLastStatus_ = stLastStatus{};

  // 4. Defaults the store may overwrite.
  stSettings_ = stSettings{};
  for (auto& row : stSettings_.instalments) row.bExpulsar = 1;
  stSettings_.bTrocaTabelaPgto = 1;
  LoadSettings(stSettings_);

  // 5.
  iCheckDataPath();

  // 6. Nothing in the log or the journal reads this flag; they keep it.
  log.SetCompressFlag(stSettings_.bNaoCompactarLog);
  pJournal->SetAuxFlag(stSettings_.bNaoCompactarLog);

  // 7.
  pSpreadCache->Attach(this);

  // 8.
  codePage.iSetPages(1, 3);

  // 9.
  ClearMembers();

  // 10.
  if (stSettings_.cLog == 1 || stSettings_.cLog == 2) {
    char szFolder[kFolderTextSize] = "";
    iPrepareLogFolder(szFolder, sizeof szFolder);
    if (log.bOpen(szFolder)) {
      // The banner goes to the day file itself, so that mode 2 keeps it.
      const uint8_t bMode = 1;
      log.iWriteLine(kEquals61, bMode);
      std::snprintf(szLogLine, sizeof szLogLine, "Log Ativado (%d) - Biblioteca Norvane.dll ver %s",
                    stSettings_.cLog, kVersionText);
      log.iWriteLine(szLogLine, bMode);
      log.iWriteLine(kEquals61, bMode);
      LogSettings();
      log.iWriteLine(kEquals61, bMode);
      WritePendingLoadLine();
      SetLinkLogFolder(szFolder, LogMode());
    }
  }

  // 11.
  std::snprintf(szQuantityDecimals, sizeof szQuantityDecimals, "3");
  std::snprintf(szPriceDecimals, sizeof szPriceDecimals, "2");
  bJournalPathsPending = 1;

  // 12. In memory only: a freshly loaded library makes CAT52 files and no others.
  stSettings_.bCAT52 = 1;
  stSettings_.bPAFECF = 0;
  stSettings_.bSINTEGRA = 0;
  stSettings_.bRJ_SSER_16 = 0;
}

CNorvaneApp::~CNorvaneApp() {
  uint8_t bMode = LogMode();
  log.iWriteLine(kEquals61, bMode);
  log.iWriteLine("DLL descarregada com sucesso.", bMode);
  log.iWriteLine(kEquals61, bMode);
  SetLibraryLog(nullptr, nullptr);
}

void CNorvaneApp::ClearMembers() {
  std::memset(szLogLine, 0, sizeof szLogLine);
  dwBeginTick = 0;
  bFirstCommand = 1;
  iPrinterFamily = 2;
  iFiscalMemoryCapacity = 0;
  iProcessState = 0;
  bPerCommandPort = 0;
  iSavedPort = 0;
  iSavedSpeed = 0;
  bStatusFixups = 0;
  bPaperControl = 1;
  iFirmwareBuild = -1;
  iNonFiscalSubtotal = 0;
  iBlankLineRun = 0;
  std::memset(szPendingMessage, 0, sizeof szPendingMessage);
  iPendingMessageLength = 0;
  stCcdInstalmentData = stCcdInstalment{};
  szFirmwareBuild.MarkUnread();
  bDSKeySupport = 0;
  szPrinterModel.MarkUnread();
  szTaxRateTable.MarkUnread();
  szPaymentTable.MarkUnread();
  szNonFiscalTable.MarkUnread();
  std::snprintf(szSBVersion, sizeof szSBVersion, "#");
  bSBLinePending = 1;
  bDecimalsKnown = 0;
  bDocStateChecked = 0;
  std::snprintf(szPrinterFolder, sizeof szPrinterFolder, "#");
  bPortEverOpened = 0;
  iSavedReturnCode = 0;
  std::memset(szSintegraConfig, 0, sizeof szSintegraConfig);
  std::memset(szPafDeveloperData, 0, sizeof szPafDeveloperData);
  hWindow = 0;
}

// ---- Log lines ----

void CNorvaneApp::NoteLoadLine(const std::string& sLine) {
  if (std::find(notedLoadLines.begin(), notedLoadLines.end(), sLine) != notedLoadLines.end()) return;
  notedLoadLines.push_back(sLine);
  pendingLoadLines.push_back(sLine);
  WritePendingLoadLine();
}

void CNorvaneApp::WritePendingLoadLine() {
  if (pendingLoadLines.empty() || !log.IsOpen() || LogMode() == 0) return;
  // Straight to the day file, as the settings dump: a load line belongs to no call, so mode 2
  // must not drop it with the next call that succeeds.
  for (const std::string& sLine : pendingLoadLines) log.iWriteLine(sLine.c_str(), 1);
  pendingLoadLines.clear();
}

void CNorvaneApp::LogText(const char* szText) { log.iWriteLine(szText ? szText : "", LogMode()); }

void CNorvaneApp::LogCallName(const char* szCanonicalName) {
  std::snprintf(szLogLine, sizeof szLogLine, "HLI %s", szCanonicalName ? szCanonicalName : "");
  log.iWriteLine(szLogLine, LogMode());
}

void CNorvaneApp::VLogFormatted(const char* szFormat, va_list args) {
  // A line that would not fit the buffer is cut there.
  std::vsnprintf(szLogLine, sizeof szLogLine, szFormat, args);
  log.iWriteLine(szLogLine, LogMode());
}

void CNorvaneApp::LogFormatted(const char* szFormat, ...) {
  va_list args;
  va_start(args, szFormat);
  VLogFormatted(szFormat, args);
  va_end(args);
}

// ---- Status record ----

void CNorvaneApp::SetCommandStatus(int32_t iLinkResult, const stReplyWords& reply) {
  NoteStatusWrite();
  stLastStatus_.iParamError = 0;
  stLastStatus_.iLinkResult = iLinkResult;
  if (iLinkResult != 0) {
    stLastStatus_.iPrinterStatus = 0;
    stLastStatus_.iFiscalStatus = 0;
    stLastStatus_.iReturnCode = 0;
  } else {
    stLastStatus_.iPrinterStatus = reply.wPrinterStatus;
    stLastStatus_.iFiscalStatus = reply.wFiscalStatus;
    stLastStatus_.iReturnCode = reply.wReturnCode;
  }
}

void CNorvaneApp::SetStatusAll(const stStatusValues& values) {
  NoteStatusWrite();
  stLastStatus_.iParamError = values.iParamError;
  stLastStatus_.iLinkResult = values.iLinkResult;
  stLastStatus_.iPrinterStatus = values.iPrinterStatus;
  stLastStatus_.iFiscalStatus = values.iFiscalStatus;
  stLastStatus_.iReturnCode = values.iReturnCode;
}

void CNorvaneApp::SetStatusWords(const stStatusWords& words) {
  NoteStatusWrite();
  stLastStatus_.iLinkResult = words.iLinkResult;
  stLastStatus_.iPrinterStatus = words.iPrinterStatus;
  stLastStatus_.iFiscalStatus = words.iFiscalStatus;
}

void CNorvaneApp::SetReturnCode(int32_t iReturnCode) { stLastStatus_.iReturnCode = iReturnCode; }

void CNorvaneApp::GetStatus(int32_t& iLinkResult, int32_t& iPrinterStatus, int32_t& iFiscalStatus,
                            int32_t& iReturnCode) const {
  iLinkResult = stLastStatus_.iLinkResult;
  iPrinterStatus = stLastStatus_.iPrinterStatus;
  iFiscalStatus = stLastStatus_.iFiscalStatus;
  iReturnCode = stLastStatus_.iReturnCode;
}

void CNorvaneApp::StartCallRecord(bool bKeepRecord) {
  if (!bKeepRecord) stLastStatus_.iParamError = 0;
  dwCallStartWrites = dwStatusWrites;
  dwCallStartRuns = command.RunCount();
  dwCallStartRootRefusals = RootRefusalCount();
  iRefusedArgument_ = 0;
  MarkCauseBaseline();
  bOperationCauseNoted = false;
  sOperationCause.clear();
  bCallCauseLogged = false;
}

void CNorvaneApp::MarkCauseBaseline() {
  dwCallStatusWrites = dwStatusWrites;
  dwCallCommandRuns = command.RunCount();
}

void CNorvaneApp::NoteOperationEnd() {
  sOperationCause = CauseSinceBaseline();
  bOperationCauseNoted = true;
}

void CNorvaneApp::NoteStatusWrite() {
  ++dwStatusWrites;
  iRefusedArgument_ = 0;
  dwRunsAtLastWrite = command.RunCount();
}

bool CNorvaneApp::bRootRefusedInCall() const { return RootRefusalCount() != dwCallStartRootRefusals; }

void CNorvaneApp::RecordRootRefusal(int iResult) {
  if (!bRootRefusedInCall()) return;
  if (iResult != 0 && command.RunCount() == dwCallStartRuns) {
    SetStatusAll({.iParamError = kParamRootRefused});
    return;
  }
  NoteStatusWrite();
  stLastStatus_.iParamError = kParamRootRefused;
}

std::string CNorvaneApp::CauseSinceBaseline() const {
  // Whatever else failed on the way, the refused folder is why: the lines before name it.
  if (bRootRefusedInCall()) return ParamErrorCause(kParamRootRefused);
  // The latest event is the cause: a command whose outcome was left unrecorded after the last
  // write (a probe, a state query) speaks over what the record holds.
  const bool bCommandSince = command.RunCount() != dwCallCommandRuns &&
                             command.RunCount() != dwRunsAtLastWrite;
  if (bCommandSince && command.LastLinkResult() != 0) {
    return LinkFailureCause(command.LastLinkResult());
  }
  if (dwStatusWrites != dwCallStatusWrites) {
    // The record is this call's own; a printer return code speaks for itself.
    if (stLastStatus_.iParamError != 0) {
      return ParamErrorCause(stLastStatus_.iParamError, iRefusedArgument_);
    }
    if (stLastStatus_.iLinkResult != 0) return LinkFailureCause(stLastStatus_.iLinkResult);
    return "";
  }
  return "";
}

void CNorvaneApp::LogFailureCause(int iResult) {
  if (iResult == 0 || bCallCauseLogged) return;
  // What the operation left; what the end step and the adjustments do after it is not why.
  const std::string sCause = bOperationCauseNoted ? sOperationCause : CauseSinceBaseline();
  if (sCause.empty()) return;
  bCallCauseLogged = true;
  LogText(sCause.c_str());
}

// ---- Frame ----

int CNorvaneApp::iReopenPortForCommand() {
  if (!bPerCommandPort) return 0;
  return iOpenPort(iSavedPort, iSavedSpeed, "n", 8, 1) != 0 ? 1 : 0;
}

int CNorvaneApp::iBeginOperation(int iFull) {
  dwBeginTick = Env()->TickCount();
  if (iFull != 0) {
    int32_t iRememberedReturnCode = stLastStatus_.iReturnCode;
    int iReopen = iReopenPortForCommand();
    if (iReopen != 0) return iReopen;

    if (bFirstCommand || iPrinterFamily == 0) {
      if (stSettings_.AnyAutomaticFile() && bJournalPathsPending) {
        int iPaths = iPointJournalRecorded();
        if (iPaths != 0) {
          SetReturnCode(iRememberedReturnCode);
          return iPaths;
        }
      }
      iGetPrinterFamily(&iPrinterFamily);
      if (iPrinterFamily == 2) {
        iFiscalMemoryCapacity = 3000;
      } else {
        static const char* const kSpacing[] = {"30", "36", "38", "40"};
        if (stSettings_.iFlagKO >= 0 && stSettings_.iFlagKO <= 3) {
          iConfigEspacoEntreLinhas(kSpacing[stSettings_.iFlagKO], 1);
        }
        iFiscalMemoryCapacity = iPrinterFamily == 3 ? 3500 : 3650;
        int iState = 0;
        if (iObterEstadoReducaoZAutomatica(&iState) == 0 &&
            iState != stSettings_.bRZ_Automatica) {
          // The printer follows the setting.
          iConfigReducaoZAutomatica(stSettings_.bRZ_Automatica);
        }
      }
      iProcessState = iReadProcessState();
      bFirstCommand = 0;
    }

    if (iProcessState != 0) {
      int iRecovery = 1;
      if (iProcessState == 1 || iProcessState == 2) {
        iRecovery = iRecoverCashVoucher();
      } else if (iProcessState == 3) {
        iRecovery = iReplayProcessMarker();
      } else {
        iRecovery = -1;  // an unknown state has nothing to recover
      }
      if (iRecovery == 0) DeleteProcessMarker();
    }
    SetReturnCode(iRememberedReturnCode);
  }
  iSaveSetting(5);
  // What the set-up recorded is not why the operation may fail.
  MarkCauseBaseline();
  return 0;
}

int CNorvaneApp::iEndCommand() {
  iCheckEventLog();
  const int iResult = bPerCommandPort ? iClosePort() : 0;
  // The printer's result stands; a journal write that failed shows in the status record.
  RecordJournalFailures(*this);
  return iResult;
}

void CNorvaneApp::LogOperationEnd(int iResult) {
  uint32_t dwElapsed = Env()->TickCount() - dwBeginTick;  // unsigned: a wrap still gives the span
  LogFormatted("Exec: %d.%03d seg", static_cast<int>(dwElapsed / 1000),
               static_cast<int>(dwElapsed % 1000));
  uint8_t bMode = LogMode();
  if (bMode == 2) {
    if (iResult != 0) log.KeepTemp();
    else log.DiscardTemp();
  }
  if (bSBLinePending && szSBVersion[0] != '#') {
    bSBLinePending = 0;
    log.iWriteLine(kHyphens50, bMode);
    LogFormatted("SB %8.8s%39s", szSBVersion, "");
    log.iWriteLine(kHyphens50, bMode);
    if (bMode == 2) log.KeepTemp();
  }
}

int CNorvaneApp::iPointJournalAtPrinterFolders() {
  return iUnreported([this] { return iPointJournalRecorded(); });
}

int CNorvaneApp::iPointJournalRecorded() {
  stKorvaPaths paths{};
  int iPaths = iGetPaths(&paths);
  if (iPaths != 0) return iPaths;
  std::string sJournalFile = std::string(paths.szTempFilesKorvaPrinterPath) + "\\temp_ctp.dat";
  pJournal->iSetPaths(paths.szKorvaPath, paths.szKorvaPrinterPath,
                      paths.szTempFilesKorvaPrinterPath, sJournalFile.c_str());
  bJournalPathsPending = 0;
  return 0;
}

void CNorvaneApp::RefreshWindow() {
  if (hWindow != 0) Env()->RepaintWindow(hWindow);
}

}  // namespace norvane
