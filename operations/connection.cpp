// The connection to the printer: opening and closing the port with the outcome recorded, the
// probe with the status command, the full and quick automatic detection, the
// open-and-close-per-command mode, the steps after a connection, and what the serial exports
// run around them.
#include <cstdint>
#include <cstdio>

#include "link/link_api.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"

namespace norvane {

namespace {

constexpr int kDataBits = 8;
constexpr char kParity[] = "n";
constexpr int kStopBits = 1;
constexpr uint16_t kDetectPort = 0xFFFF;  // the per-command mode finds its port itself
constexpr int kSpeedItem = 13;
constexpr int kPortItem = 14;
constexpr int32_t kParamNoSpeedBuffer = 0x0901;
constexpr int32_t kParamNoPortBuffer = 0x0902;
constexpr int kPostCommandFirstBuild = 300;
constexpr int kPostCommandLastBuild = 310;
// The third hexadecimal digit of the fiscal status word in the printer-state text.
constexpr size_t kFiscalBits7to4 = 14;

// Full detection: every port at each speed in this order.
constexpr int kFullSpeeds[] = {38400, 115200, 19200, 9600, 57600};
constexpr int kFullPorts[] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
// Quick detection: both speeds at each port in this order.
constexpr int kQuickPorts[] = {1, 2, 3, 4, 5, 6};
constexpr int kQuickSpeeds[] = {115200, 38400};

enum class eAttempt { kAnswered, kSilent, kNotOpened };

// The status command (6/11, a block of four zero bytes): its link result, not recorded.
int iProbePrinter(CNorvaneApp& app) {
  stReply reply{};
  return iRunCommand(app, 6, 11, Selector(0), reply, eRecord::kLeave);
}

bool bPrinterAnswers(CNorvaneApp& app) { return iProbePrinter(app) == kLinkOk; }

// One detection attempt: a port that opens but whose printer does not answer is closed again.
eAttempt TryPrinterAt(CNorvaneApp& app, int iSpeed, int iPort) {
  if (app.iOpenPort(iPort, iSpeed, kParity, kDataBits, kStopBits) != 0) return eAttempt::kNotOpened;
  if (bPrinterAnswers(app)) return eAttempt::kAnswered;
  app.iClosePort();
  return eAttempt::kSilent;
}

void WriteFound(char* szSpeed, char* szPort, int iSpeed, int iPort) {
  COutputText(szSpeed, kPortTextSize).Add("%d", iSpeed);
  COutputText(szPort, kPortTextSize).Add("%d", iPort);
}

// The full detection into the two buffers (already checked), with the winner in the ints.
int iDetectFull(CNorvaneApp& app, char* szSpeed, char* szPort, int& riSpeed, int& riPort) {
  // The stored port and speed first; finding the printer there changes no setting.
  const int iStoredSpeed = app.stSettings_.iSpeed;
  const int iStoredPort = app.stSettings_.iPort;
  if (TryPrinterAt(app, iStoredSpeed, iStoredPort) == eAttempt::kAnswered) {
    WriteFound(szSpeed, szPort, riSpeed = iStoredSpeed, riPort = iStoredPort);
    return 0;
  }
  for (int iSpeed : kFullSpeeds) {
    for (int iPort : kFullPorts) {
      if (TryPrinterAt(app, iSpeed, iPort) != eAttempt::kAnswered) continue;
      WriteFound(szSpeed, szPort, riSpeed = iSpeed, riPort = iPort);
      app.stSettings_.iSpeed = iSpeed;
      app.iSaveSetting(kSpeedItem);
      app.stSettings_.iPort = iPort;
      app.iSaveSetting(kPortItem);
      return 0;
    }
  }
  return 1;
}

}  // namespace

int CNorvaneApp::iOpenPort(int iPort, int iSpeed, const char* szParity, int iDataBits,
                           int iStopBits) {
  stPortParams params;
  // A number beyond 16 bits must not wrap into a port that exists: -1 is refused (4).
  params.shPort = static_cast<int16_t>(iPort >= INT16_MIN && iPort <= INT16_MAX ? iPort : -1);
  params.iSpeed = iSpeed;
  params.wParity = static_cast<uint8_t>(szParity != nullptr ? szParity[0] : 0);
  params.wDataBits = static_cast<uint16_t>(iDataBits);
  params.wStopBits = static_cast<uint16_t>(iStopBits);
  int iResult = iLinkOpen(&params);
  if (iResult != kLinkOk) {
    SetCommandStatus(iResult, {});
    return iResult;
  }
  if (iPort > 0) bPortEverOpened = 1;
  bJournalPathsPending = 1;
  return 0;
}

int CNorvaneApp::iClosePort() {
  int iResult = iLinkClose();
  // A port that was not open has nothing to report: in the per-command mode the end step of
  // a call that never opened it would otherwise replace that call's own status with 3.
  if (iResult == kLinkNotOpen) return iResult;
  if (iResult != kLinkOk) {
    SetCommandStatus(iResult, {});
    return iResult;
  }
  bJournalPathsPending = 1;
  iFirmwareBuild = -1;
  return 0;
}

int CNorvaneApp::iClosePortAndRecord() {
  int iResult = iClosePort();
  SetCommandStatus(iResult, {});
  return iResult != 0 ? 1 : 0;
}

int CNorvaneApp::iGetLineState() { return iLinkCheckLine(); }

int CNorvaneApp::iOpenPortAndProbe(int iSpeed, int iPort, int iDataBits, const char* szParity,
                                   int iStopBits) {
  if (iOpenPort(iPort, iSpeed, szParity, iDataBits, iStopBits) != 0) return 1;
  const int iProbe = iProbePrinter(*this);
  if (iProbe == kLinkOk) return 0;
  // The port stays open: the record says the printer did not answer (6), not what closing
  // a port that was not open said before the opening (3).
  SetCommandStatus(iProbe, {});
  return 1;
}

int CNorvaneApp::iAutoDetectPort(char* szSpeed, char* szPort) {
  if (szSpeed == nullptr || szPort == nullptr) {
    SetStatusAll({.iParamError = szSpeed == nullptr ? kParamNoSpeedBuffer : kParamNoPortBuffer});
    return 1;
  }
  int iSpeed = 0;
  int iPort = 0;
  return iDetectFull(*this, szSpeed, szPort, iSpeed, iPort);
}

int CNorvaneApp::iAutoDetectPortQuick(char* szSpeed, char* szPort) {
  if (szSpeed == nullptr || szPort == nullptr) {
    SetStatusAll({.iParamError = szSpeed != nullptr ? kParamNoPortBuffer : kParamNoSpeedBuffer});
    return 1;
  }
  for (int iPort : kQuickPorts) {
    for (int iSpeed : kQuickSpeeds) {
      if (TryPrinterAt(*this, iSpeed, iPort) != eAttempt::kAnswered) continue;
      WriteFound(szSpeed, szPort, iSpeed, iPort);
      return 0;
    }
  }
  return 1;
}

int CNorvaneApp::iAutoDetectAndConnect() {
  char szSpeed[kPortTextSize] = "";
  char szPort[kPortTextSize] = "";
  int iResult = iAutoDetectPort(szSpeed, szPort);
  if (iResult == 0) {
    iCachePrinterId();
    iPostConnectCheck();
  }
  return iResult;
}

int CNorvaneApp::iAutoOpenIfEnabled() {
  if (!stSettings_.bPortAuto) return 1;
  return iAutoDetectAndConnect();
}

int CNorvaneApp::iSetPerCommandPort(int32_t iSpeed, uint16_t wPort) {
  bPerCommandPort = 1;
  iSavedPort = wPort;
  iSavedSpeed = iSpeed;
  iClosePort();  // a port that was not open is recorded and otherwise ignored
  int iResult = 1;
  if (wPort == kDetectPort) {
    char szSpeed[kPortTextSize] = "";
    char szPort[kPortTextSize] = "";
    int iFoundSpeed = 0;
    int iFoundPort = 0;
    iResult = iDetectFull(*this, szSpeed, szPort, iFoundSpeed, iFoundPort);
    if (iResult == 0) {
      iSavedPort = static_cast<uint16_t>(iFoundPort);
      iSavedSpeed = iFoundSpeed;
      iCachePrinterId();
      iPostConnectCheck();
    }
  } else {
    iResult = iOpenPortAndProbe(iSavedSpeed, iSavedPort, kDataBits, kParity, kStopBits);
    if (iResult == 0) {
      char szState[kPrinterStateSize];
      iResult = iObterEstadoImpressora(szState);
      if (iResult == 0) {
        iCachePrinterId();
        iPostConnectCheck();
      }
    }
  }
  if (iResult != 0) {
    bPerCommandPort = 0;
    return iResult;
  }
  // Each exported call reopens the port in its begin step and closes it in its end step.
  iClosePort();
  return 0;
}

int CNorvaneApp::iCachePrinterId() {
  char szData[kPrinterDataSize];
  if (int iResult = iObterDadosImpressora(szData)) return iResult;
  COutputText(szSBVersion, sizeof szSBVersion).Right(Piece(szData, 100, 8), 8);
  return 0;
}

int CNorvaneApp::iPostConnectCheck() {
  bPostCommandHook = 0;
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  if (iFirmwareBuild < kPostCommandFirstBuild || iFirmwareBuild > kPostCommandLastBuild) return 0;
  int iDaylightSaving = 0;
  if (int iResult = iObterEstadoHorarioVerao(&iDaylightSaving)) return iResult;
  if (iDaylightSaving == 0) return 0;
  char szState[kPrinterStateSize];
  if (int iResult = iObterEstadoImpressora(szState)) return iResult;
  if (szState[kFiscalBits7to4] == '0') {
    bPostCommandHook = 1;
    // Through the dispatcher, this query is the first followed by the post-command pair.
    iObterEstadoImpressora(szState);
  }
  return 0;
}

// ---- The serial exports ----

int CNorvaneApp::iSerialOpenPerCommand(int iSpeed, int iPort) {
  iClosePortAndRecord();
  // The steps after the connection ran inside, while the port was open: run again on the
  // port the mode has just closed, they would only record a closed port and clear the
  // post-command decision.
  return iSetPerCommandPort(iSpeed, static_cast<uint16_t>(iPort));
}

int CNorvaneApp::iSerialOpenPort(int iSpeed, int iPort) {
  iClosePortAndRecord();
  int iResult = iAutoOpenIfEnabled();
  if (iResult != 0) {
    iResult = iOpenPortAndProbe(iSpeed, static_cast<uint16_t>(iPort), kDataBits, kParity,
                                kStopBits);
  }
  if (iResult == 0) {
    char szState[kPrinterStateSize];
    iObterEstadoImpressora(szState);
    iCachePrinterId();
    iPostConnectCheck();
  }
  return iResult;
}

int CNorvaneApp::iSerialOpenDetected(char* szSpeed, char* szPort, bool bQuick) {
  int iResult = bQuick ? iAutoDetectPortQuick(szSpeed, szPort) : iAutoDetectPort(szSpeed, szPort);
  if (iResult == 0) {
    iCachePrinterId();
    iPostConnectCheck();
  }
  return iResult;
}

}  // namespace norvane
