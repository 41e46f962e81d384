// The slip station's shared steps (model check, status fix-up, cancel, document wait) and the
// authentication operations: print, reprint, their forms that wait for the paper, and the
// authentication bitmap.
#include <cstring>

#include "frame/clock_routines.h"
#include "operations/configuration_support.h"
#include "operations/output_sizes.h"
#include "operations/slip_support.h"
#include "operations/ticket_support.h"
#include "platform/env.h"

namespace norvane {

namespace {

constexpr char kSlipModelPrefix[] = "RQ-K4200";
constexpr size_t kSlipModelPrefixLength = sizeof kSlipModelPrefix - 1;
constexpr int kAuthenticationChars = 50;
constexpr uint32_t kPaperPauseMs = 2000;
constexpr int64_t kSlipWaitMs = 10000;

// The authentication print or reprint (10/1), then the paper wait when asked and the print
// was carried out.
int iAuthenticate(CNorvaneApp& app, int32_t iSelector, const char* szText, bool bWait) {
  stReply reply{};
  int iResult = iRunJudged(app, 10, 1, SelectorAndTexts(iSelector, {"", szText}), reply,
                           eResultPolicy::kFailureIsOne);
  if (iResult != 0 || !bWait) return iResult;
  return iWaitForSlipDocument(app, eSlipPauses::kAround);
}

}  // namespace

int iWaitForSlipDocument(CNorvaneApp& app, eSlipPauses ePauses) {
  if (ePauses == eSlipPauses::kAround) vWaitTicks(kPaperPauseMs);
  // Measured on the monotonic clock: a step of the wall clock must not stretch the wait.
  const int64_t llStart = Env()->MonotonicMs();
  stReply poll{};
  int iLinkResult = 0;
  do {
    poll = {};
    iLinkResult = iRunCommand(app, 6, 11, Selector(0), poll);
    if (iLinkResult != kLinkOk || poll.wReturnCode != 0) return 1;
  } while (Env()->MonotonicMs() - llStart < kSlipWaitMs && (poll.wPrinterStatus & kSlipPaperBit));
  if (ePauses == eSlipPauses::kAround) vWaitTicks(kPaperPauseMs);
  if ((poll.wPrinterStatus & kSlipPaperBit) == 0) return 0;
  app.iChequeCancelarImpressao();
  poll.wReturnCode = kSlipWaitExpired;
  app.SetCommandStatus(iLinkResult, poll);
  return 1;
}

int CNorvaneApp::iCheckSlipModel() {
  char szClock[kDateTimeSize] = "";
  iObterHoraRelogio(szClock);  // read first, as the printer expects; its result is not used
  char szModel[kPrinterModelSize] = "";
  if (int iResult = iGetPrinterModel(szModel)) return iResult;
  if (std::strncmp(szModel, kSlipModelPrefix, kSlipModelPrefixLength) != 0) {
    SetReturnCode(kSlipModelUnsupported);
    return 1;
  }
  return 0;
}

void CNorvaneApp::iSlipStatusFixup() {
  stReply reply{};
  iRunCommand(*this, 10, 7, Selector(0), reply);
}

int CNorvaneApp::iChequeCancelarImpressao() {
  if (int iResult = iCheckSlipModel()) return iResult;
  stReply reply{};
  return iRunJudged(*this, 10, 14, Selector(0), reply, eResultPolicy::kFailureIsOne);
}

int CNorvaneApp::iAutenticarImprimir(const char* szText) {
  if (int iResult = iCheckSlipModel()) return iResult;
  CArgumentCheck check(*this);
  if (!check.bCheck(2, szText, kCheckNotNull)) return 1;
  char szPrinted[kAuthenticationChars + 1];
  CopyToPrinterPage(*this, szText, szPrinted, sizeof szPrinted);
  return iAuthenticate(*this, 0, szPrinted, false);
}

int CNorvaneApp::iAutenticarImprimirEX(const char* szText) {
  if (int iResult = iCheckSlipModel()) return iResult;
  CArgumentCheck check(*this);
  if (!check.bCheck(2, szText, kCheckNotNull)) return 1;
  char szPrinted[kAuthenticationChars + 1];
  CopyToPrinterPage(*this, szText, szPrinted, sizeof szPrinted);
  return iAuthenticate(*this, 0, szPrinted, true);
}

int CNorvaneApp::iAutenticarReimprimir() {
  if (int iResult = iCheckSlipModel()) return iResult;
  return iAuthenticate(*this, 1, "", false);
}

int CNorvaneApp::iAutenticarReimprimirEX() {
  if (int iResult = iCheckSlipModel()) return iResult;
  return iAuthenticate(*this, 1, "", true);
}

int CNorvaneApp::iConfigAutBitmap(int bEnable, const char* szBitmap, const char* szValue) {
  stReply reply{};
  if (bEnable == 0) {
    return iRunJudged(*this, 10, 3, SelectorAndTexts(0, {"", "0"}), reply,
                      eResultPolicy::kFailureIsOne);
  }
  CArgumentCheck check(*this);
  if (!check.bCheck(2, szBitmap, kCheckNotNull) || !check.bCheck(3, szValue, kCheckNotNull)) {
    return 1;
  }
  // Anything but whole pairs of digits would leave the bitmap out of the frame and send the
  // value text in its place.
  if (!bHexPairs(szBitmap, std::strlen(szBitmap))) return iRefuseArgument(*this, 2);
  return iRunJudged(*this, 10, 3, SelectorAndTexts(1, {szBitmap, szValue}), reply,
                    eResultPolicy::kFailureIsOne);
}

}  // namespace norvane
