// The application object: everything that lives between two calls, the frame every exported
// call passes through (begin, end, closing log lines) and the status of the last call.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>

#include "downloads/memory_runs_seam.h"
#include "frame/log_file.h"
#include "frame/param_validator.h"
#include "frame/settings.h"
#include "frame/status.h"
#include "journal/journal_seam.h"

namespace norvane {

struct stKorvaPaths;

constexpr size_t kLogLineSize = 5012;
constexpr size_t kFolderTextSize = 1025;

class CNorvaneApp {
 public:
  // The load sequence; no printer input or output happens here.
  CNorvaneApp();
  // The unload sequence.
  virtual ~CNorvaneApp();
  CNorvaneApp(const CNorvaneApp&) = delete;
  CNorvaneApp& operator=(const CNorvaneApp&) = delete;

  // ---- Call frame ----
  // Begin step; 0 lets the operation run, anything else is the call's result.
  int iBeginOperation(int iFull);
  int iEndCommand();
  void LogOperationEnd(int iResult);
  int iReopenPortForCommand();
  void SetWindowHandle(uintptr_t hHandle) { hWindow = hHandle; }
  void RefreshWindow();

  // Wrapper lines: "HLI <name>", then lines formatted into szLogLine (never past its size).
  void LogCallName(const char* szCanonicalName);
  void LogFormatted(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
  void VLogFormatted(const char* szFormat, va_list args);
  void LogText(const char* szText);
  uint8_t LogMode() const { return static_cast<uint8_t>(stSettings_.cLog); }

  // ---- Status record ----
  void SetCommandStatus(int32_t iLinkResult, const stReplyWords& reply);
  void SetStatusAll(const stStatusValues& values);
  void SetStatusWords(const stStatusWords& words);
  void SetReturnCode(int32_t iReturnCode);
  void GetStatus(int32_t& iLinkResult, int32_t& iPrinterStatus, int32_t& iFiscalStatus,
                 int32_t& iReturnCode) const;
  const stLastStatus& LastStatus() const { return stLastStatus_; }

  // ---- Settings, folders, marker and event log ----
  void LoadSettings(stSettings& settings);
  void LogSettings();
  int iSaveSetting(int iItem);
  int iCheckDataPath();
  int iPrepareLogFolder(char* szFolder, size_t nSize);
  int iGetPaths(stKorvaPaths* pstKorvaPaths);
  int iReadProcessState();
  int iReplayProcessMarker();
  void DeleteProcessMarker();
  int iCheckEventLog();
  // Gives the printer link's frame log a folder and a level.
  void SetLinkLogFolder(const char* szFolder, uint8_t bMode);
  // The log set-up of the log exports; 0, or 1 for a mode other than 0, 1, 2, 1000, 2000.
  int iSetupLog(const char* szFolder, int iMode, bool bPrepareFolder, const char* szBannerName);

  // ---- Printer operations the frame calls ----
  int iOpenPort(int iPort, int iSpeed, const char* szParity, int iDataBits, int iStopBits);
  int iClosePort();
  int iGetPrinterFamily();
  int iConfigEspacoEntreLinhas(const char* szSpacing, int iOption);
  int iObterEstadoReducaoZAutomatica(int* piState);
  int iConfigReducaoZAutomatica(int iValue);
  int iCancelarComprovante();

  // ---- Printer-free queries ----
  int iObterVersaoDLL(char* szVersion);

  // ---- Members shared by several modules ----
  stSettings stSettings_;
  stLastStatus stLastStatus_;
  CParamValidator validator;
  CLogFile log;
  char szLogLine[kLogLineSize] = {};

  // Neighbours behind their seams: the null versions until those modules are built.
  IFiscalJournal* pJournal;
  IMfdSpreadCache* pSpreadCache;
  IMemoryRuns* pMemoryRuns;

  uint32_t dwBeginTick = 0;
  int32_t bFirstCommand = 1;
  int32_t iPrinterFamily = 2;
  int32_t iFiscalMemoryCapacity = 0;
  int32_t iProcessState = 0;
  int32_t bJournalPathsPending = 1;
  int32_t bPerCommandPort = 0;
  uint16_t iSavedPort = 0;
  int32_t iSavedSpeed = 0;
  uint8_t bPostCommandHook = 0;
  uint8_t bSlipBusy = 0;
  uint8_t bStatusFixups = 0;
  uint8_t bPaperControl = 1;
  int32_t iFirmwareBuild = -1;
  char szFirmwareBuild[4] = "#";
  int32_t bFirmwareBuildValid = 0;
  char szPrinterModel[21] = "#";
  char szSBVersion[9] = "#";
  int32_t bSBLinePending = 1;
  char szQuantityDecimals[4] = "3";
  char szPriceDecimals[4] = "2";
  int32_t bDecimalsKnown = 0;
  int32_t bDocStateChecked = 0;
  char szPrinterFolder[kFolderTextSize] = "#";
  char szSintegraConfig[212] = {};
  char szPafDeveloperData[176] = {};
  uintptr_t hWindow = 0;

 private:
  void ClearMembers();

  std::unique_ptr<IFiscalJournal> pOwnJournal;
  std::unique_ptr<IMfdSpreadCache> pOwnSpreadCache;
  std::unique_ptr<IMemoryRuns> pOwnMemoryRuns;
};

// The library's application object (the one built at load; tests may install their own).
CNorvaneApp& App();
void SetAppInstance(CNorvaneApp* pApp);

}  // namespace norvane
