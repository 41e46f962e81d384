// The cash drawer (open, state) and the paper (cut, feed).
#include <cstdio>
#include <cstring>

#include "frame/clock_routines.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

// The one model whose drawer needs a pause after opening, on builds before this one.
constexpr const char* kPausedDrawerModel = "RQ-K4200 RIDI";
constexpr int32_t kFirstUnpausedBuild = 300;
constexpr uint32_t kDrawerPauseMs = 3000;

constexpr int32_t kDrawerCase = 15;
constexpr int32_t kDrawerStateCase = 18;
constexpr int32_t kFeedCase = 1;
constexpr int32_t kCutCase = 2;

bool bDrawerNeedsPause(CNorvaneApp& app) {
  if (app.iFirmwareBuild >= kFirstUnpausedBuild) return false;
  char szModel[kPrinterModelSize] = {};
  if (app.iGetPrinterModel(szModel) != 0) return false;
  return std::strcmp(szModel, kPausedDrawerModel) == 0 &&
         app.stSettings_.bDesabilitaSleepGaveta == 0;
}

}  // namespace

int CNorvaneApp::iAbrirGaveta() {
  if (iIsQrtProtocol() != 0) return iQrtImpressoraAbrirGaveta();
  // The printer is given both drawer commands; only the second one's outcome counts.
  stReply first{};
  iRunCommand(*this, 1, kDrawerCase, Selector(1), first, eRecord::kLeave);
  stReply second{};
  if (iRunJudged(*this, 1, kDrawerCase, Selector(2), second, eResultPolicy::kFailureIsOne)) {
    return 1;
  }
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  if (bDrawerNeedsPause(*this)) vWaitTicks(kDrawerPauseMs);
  return 0;
}

int CNorvaneApp::iObterEstadoGaveta(int* piOpen) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, piOpen)) return 1;
  stFlagReply reply{};
  if (iRunJudged(*this, 1, kDrawerStateCase, Selector(0), reply, eResultPolicy::kFailureIsOne)) {
    return 1;
  }
  *piOpen = reply.iFlag;
  return 0;
}

int CNorvaneApp::iImpressoraCortarPapel() {
  if (iIsQrtProtocol() != 0) return iQrtImpressoraCortarPapel();
  stReply reply{};
  return iRunJudged(*this, 13, kCutCase, Selector(0), reply, eResultPolicy::kBusyPassedOn);
}

int CNorvaneApp::iImpressoraAvancarPapel(int iLines) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteAvancarPapel(*this, iLines);
  // The count is taken without sign and only its last two decimal digits reach the printer.
  char szLines[4];
  std::snprintf(szLines, sizeof szLines, "%u", static_cast<uint32_t>(iLines) % 100U);
  stReply reply{};
  return iRunJudged(*this, 13, kFeedCase, SelectorAndTexts(0, {szLines}), reply,
                    eResultPolicy::kBusyPassedOn);
}

}  // namespace norvane
