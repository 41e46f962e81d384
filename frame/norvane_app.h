// The application object: everything that lives between two calls, the frame every exported
// call passes through (begin, end, closing log lines) and the status of the last call.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>

#include "downloads/memory_runs_seam.h"
#include "frame/code_page.h"
#include "frame/log_file.h"
#include "frame/param_validator.h"
#include "frame/settings.h"
#include "frame/status.h"
#include "journal/journal_seam.h"
#include "link/command.h"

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
  int iReadSettingsXml(stSettings& settings);
  void ReadSettingsRegistry(stSettings& settings);
  // Rewrites the file's element of one item (0: every item); unchanged elements are not
  // written, and the file is replaced atomically. 0, or 1 when the file cannot be used.
  int WriteSettingsXml(const stSettings& settings, int iItem);
  void WriteRegistrySetting(const stSettings& settings, int iItem);
  void LogSettings();
  int iSaveSetting(int iItem);
  int iRegGetValue(const char* szName, char* szOut, size_t nOutSize, int iKind);
  int iRegSetValue(const char* szName, const char* szText, int iKind);
  int iSetSpreadDownload(int iValue);
  int iSetSintegraAuto(int iValue);
  int iSetEad(int iValue);
  int iSetCat52Auto(int iValue);
  int iSetRjSser16Auto(int iValue);
  int iSetCupomManiaMessage(int iValue);
  int iSetMinasLegalMessage(int iValue);
  int iSetPafEcfAuto(int iValue);
  int iSetEmulaCmc7(int iValue);
  int iAdjustSpreadBinary();
  // Points the journal at the printer's folders (working folders from the serial number);
  // 0, or the failure that leaves it pending.
  int iPointJournalAtPrinterFolders();
  int iCheckDataPath();
  int iGetDataPath(char* szOut, size_t nSize);
  int iPrepareLogFolder(char* szFolder, size_t nSize);
  int iBuildPrinterPath();
  int iCreatePaths(const char* szSerial, stKorvaPaths* pstKorvaPaths);
  int iGetPaths(stKorvaPaths* pstKorvaPaths);
  int iResolveFileName(char* szOut, size_t nSize, const char* szName, int bFlag);
  int iWriteProcessMarker(int iState, const char* szLine);
  int iReadProcessState();
  int iReplayProcessMarker();
  void DeleteProcessMarker();
  int iCheckEventLog();
  int iWriteEventLog();
  // Gives the printer link's frame log a folder and a level.
  void SetLinkLogFolder(const char* szFolder, uint8_t bMode);
  // The log set-up of the log exports; 0, or 1 for a mode other than 0, 1, 2, 1000, 2000.
  int iSetupLog(const char* szFolder, int iMode, bool bPrepareFolder, const char* szBannerName);

  // ---- Printer operations the frame calls (virtual: tests stand in for the printer) ----
  virtual int iOpenPort(int iPort, int iSpeed, const char* szParity, int iDataBits,
                        int iStopBits);
  virtual int iClosePort();
  virtual int iGetPrinterFamily();
  virtual int iConfigEspacoEntreLinhas(const char* szSpacing, int iOption);
  virtual int iObterEstadoReducaoZAutomatica(int* piState);
  virtual int iConfigReducaoZAutomatica(int iValue);
  virtual int iCancelarComprovante();
  // The printer's serial number (at least 21 bytes).
  virtual int iObterNumeroSerie(char* szSerial);
  // The printer's command log and its size as text.
  virtual int iObterLogComandos(std::string& sLog, std::string& sSize);
  virtual int iImprimirLinhaEX(const char* szLine);

  // ---- Signatures (keys from the files the settings name) ----
  int iSignFile(int iMode, const char* szPath);
  int iVerifyFileSignature(int iMode, const char* szPath);
  int iSignFileWithKey(const char* szPath, const char* szModulusHex, const char* szExponentHex);
  // Signs the printer's DS-key block; szOut takes 1281 bytes.
  int iSignBlock(const uint8_t* pbBlock, char* szOut, size_t nOutSize);

  // ---- Printer-free queries ----
  int iObterVersaoDLL(char* szVersion);

  // ---- Members shared by several modules ----
  // Built first: every printer operation goes through it.
  CCommand command;
  stSettings stSettings_;
  stLastStatus stLastStatus_;
  CParamValidator validator;
  CCodePage codePage;  // caller's page to the printer's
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
  int iSetSwitch(int iItem, int iValue);
  int iReadSerialForFolder(char* szSerial, size_t nSize);

  std::unique_ptr<IFiscalJournal> pOwnJournal;
  std::unique_ptr<IMfdSpreadCache> pOwnSpreadCache;
  std::unique_ptr<IMemoryRuns> pOwnMemoryRuns;
};

// The library's application object (the one built at load; tests may install their own).
CNorvaneApp& App();
void SetAppInstance(CNorvaneApp* pApp);

}  // namespace norvane
