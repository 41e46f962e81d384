/*
 * Carries out exported calls that need more than one plain operation: they check or copy
 * arguments, choose defaults, and tell the frame through stCallFlow which log lines to leave out
 * or what to return. The Z reduction entries all end in iReducaoZCall, which hands its trace to
 * the frame.
 */
#include "frame/exports/export_calls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "link/link_api.h"
#include "operations/output_sizes.h"

namespace norvane {

namespace {

constexpr int kReadingModeToBuffer = 0x08;
constexpr unsigned kReplyLoggedWhole = 200;
constexpr unsigned kReplyEndLogged = 100;
constexpr size_t kZDateField = 44;
constexpr size_t kZTimeField = 36;
constexpr int32_t kZDateRefused = 0x0201;
constexpr int32_t kZTimeRefused = 0x0302;
constexpr size_t kReductionNumberSize = 5;

}  // namespace

int iMissingArgument(CNorvaneApp& app, int iArgument) {
  // The argument's number sits in the low byte: argument 3 gives 259, or 0x0103.
  app.SetStatusAll({.iParamError = 1 * 256 + iArgument});
  return 1;
}

int iSintegraStoreCall(CNorvaneApp& app, stCallFlow& flow,
                       const char* const (&aszFields)[kSintegraFieldCount]) {
  int iOutcome = iStoreSintegraData(app, aszFields);
  if (iOutcome == kStoreArgumentMissing) {
    flow.bNoResultLine = true;
    flow.bNoClosing = true;
    return 1;
  }
  // From here on the caller gets 0 whatever the store reported; the outcome returned below goes to
  // the frame for its log.
  flow.bReturnOverride = true;
  flow.iReturned = 0;
  return iOutcome;
}

int iConfigHorarioVeraoCall(CNorvaneApp& app) {
  int iResult = app.iConfigHorarioVerao();
  // The check follows only a successful change, and its own result is dropped, so it cannot turn
  // the call into a failure.
  if (iResult == 0) app.iPostConnectCheck();
  return iResult;
}

int iConfigOperadorEXCall(CNorvaneApp& app, stCallFlow& flow, const char* szName, int iCompare) {
  constexpr int32_t kLastBuildWithoutCompare = 243;
  // A build of -1 is refreshed before it is compared; if the refresh returns 1, the operator is
  // not configured and the call logs no result.
  if (app.iFirmwareBuild == -1 && app.iRefreshFirmwareBuild() == 1) {
    flow.bNoResultLine = true;
    flow.bNoClosing = true;
    return 1;
  }
  // Build 243 gets 0 in place of iCompare; 244 is the first to receive the caller's value.
  return app.iConfigOperador(szName, app.iFirmwareBuild > kLastBuildWithoutCompare ? iCompare : 0);
}

bool bStateQueryReachesPrinter(const CNorvaneApp& app) {
  // In per-command mode the port is opened for each call, so a closed link here does not mean the
  // printer is out of reach.
  return app.bPerCommandPort != 0 || iLinkGetState() != kLinkClosed;
}

int iObterEstadoImpressoraCall(CNorvaneApp& app, char* szStatus) {
  if (bStateQueryReachesPrinter(app)) return app.iObterEstadoImpressora(szStatus);
  app.LogText("Nenhuma porta aberta: estado lido do registro da \xFAltima chamada, sem "
              "consultar a impressora");
  if (szStatus == nullptr) return 1;
  const stLastStatus& status = app.LastStatus();
  // The masks keep negative values at four digits: -1 prints as ffff, not ffffffff, so the text
  // stays 20 characters long.
  std::snprintf(szStatus, kPrinterStateSize, "%04x%04x%04x%04x%04x",
                static_cast<unsigned>(status.iParamError) & 0xFFFFu,
                static_cast<unsigned>(status.iLinkResult) & 0xFFFFu,
                static_cast<unsigned>(status.iPrinterStatus) & 0xFFFFu,
                static_cast<unsigned>(status.iFiscalStatus) & 0xFFFFu,
                static_cast<unsigned>(status.iReturnCode) & 0xFFFFu);
  return 1;
}

int iObterArquivoBinarioMFDCall(CNorvaneApp& app, const char* szFile) {
  char szProgress[kProgressTextSize] = "";
  return app.pMemoryRuns->iObterArquivoBinarioMFD(szFile, szProgress);
}

void LogReadingResult(CNorvaneApp& app, int iResult, int iMode, const char* szReply,
                      const unsigned int* puLength, int iReplySize) {
  unsigned uLength = puLength != nullptr ? *puLength : 0;
  if ((iMode & kReadingModeToBuffer) == 0 || uLength == 0 || szReply == nullptr) {
    app.LogFormatted("HLO {\"%d\"}", iResult);
    return;
  }
  // Never past what the caller's buffer holds, whatever length was reported: a buffer of no
  // size received nothing and shows nothing.
  size_t nShown = std::min<size_t>(uLength, iReplySize > 0 ? static_cast<size_t>(iReplySize) : 0);
  nShown = strnlen(szReply, nShown);
  if (uLength <= kReplyLoggedWhole) {
    app.LogFormatted("HLO {\"%d\", \"%.*s\", \"%d\"}", iResult, static_cast<int>(nShown), szReply,
                     static_cast<int>(uLength));
    return;
  }
  // With 250 bytes to show, the tail starts at 150. When a zero byte or a small buffer leaves
  // fewer than 200, the two parts overlap; the length logged is still the reported one.
  size_t nTailStart = nShown > kReplyEndLogged ? nShown - kReplyEndLogged : 0;
  app.LogFormatted(
      "HLO {\"%d\", \"%.*s\n.. LOG TRUNCADO. GRAVADO SOMENTE OS 100 PRIMEIROS E OS 100 ULTIMOS "
      "BYTES DA RESPOSTA. ..\n%.*s\", \"%d\"}",
      iResult, static_cast<int>(std::min<size_t>(nShown, kReplyEndLogged)), szReply,
      static_cast<int>(nShown - nTailStart), szReply + nTailStart, static_cast<int>(uLength));
}

char DaylightLetter(int iChoice) {
  if (iChoice == 0) return 's';
  if (iChoice == 1) return 'e';
  return 'x';
}

int iReducaoZCall(CNorvaneApp& app, stCallFlow& flow, const char* szDate, const char* szTime,
                  char cDaylight, char* szReduction) {
  std::string sTrace;
  int iResult = app.iReducaoZ(szDate, szTime, cDaylight, szReduction, sTrace);
  // Copied whatever the result, so a failed reduction leaves its trace too; text beyond 1023
  // characters is cut.
  std::snprintf(flow.szTrace, sizeof flow.szTrace, "%s", sTrace.c_str());
  return iResult;
}

int iReducaoZCopiedCall(CNorvaneApp& app, stCallFlow& flow, const char* szDate,
                        const char* szTime, int iDaylight, char* szReduction) {
  char szDateField[kZDateField] = {};
  char szTimeField[kZTimeField] = {};
  if (szDate != nullptr) {
    // At most 43 characters pass, which leaves room for the terminator strcpy writes; a null date
    // skips this and stays an empty text.
    if (std::strlen(szDate) >= sizeof szDateField) {
      app.SetStatusAll({.iParamError = kZDateRefused});
      return 1;
    }
    std::strcpy(szDateField, szDate);
  }
  if (szTime != nullptr) {
    if (std::strlen(szTime) >= sizeof szTimeField) {
      app.SetStatusAll({.iParamError = kZTimeRefused});
      return 1;
    }
    std::strcpy(szTimeField, szTime);
  }
  return iReducaoZCall(app, flow, szDateField, szTimeField, DaylightLetter(iDaylight),
                       szReduction);
}

int iReducaoZNowCall(CNorvaneApp& app, stCallFlow& flow, int iDaylight) {
  // Receives the reduction number for the operation's sake; it is dropped on return, as this call
  // has no output for it.
  char szReduction[kReductionNumberSize] = "";
  return iReducaoZCall(app, flow, "", "", DaylightLetter(iDaylight), szReduction);
}

}  // namespace norvane
