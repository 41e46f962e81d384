/*
 * Polls the host's file system for a file, and turns mode numbers into switches kept on the app or
 * passed to the link; an ignored mode still returns 0.
 */
#include "operations/library_utilities.h"

#include "frame/norvane_app.h"
#include "link/link_api.h"
#include "platform/env.h"
#include "platform/paths.h"

namespace norvane {

namespace {
// Between two looks at the file, so the wait does not spin a core.
constexpr uint32_t kFilePollMs = 50;
}  // namespace

int iWaitFile(CNorvaneApp& app, const char* szFile, int iLimitSeconds, int /*bUnused*/,
              int bNoWait) {
  app.validator.Clear();
  // Comes before the bNoWait test, so a null name is refused even without a wait.
  if (app.validator.iCheck(1, szFile, 0, kCheckNotNull, 0) != 0) {
    app.SetStatusAll({.iParamError = app.validator.iErrorCode()});
    return 1;
  }
  if (bNoWait != 0) return 0;
  CEnv* pEnv = Env();
  const std::string sHostPath = HostPath(szFile);
  const int64_t llStartMs = pEnv->MonotonicMs();
  for (;;) {
    // The limit is tested before the file, in whole seconds: with a limit of 2, 1999 ms still
    // looks, while 2000 ms returns 1 even if the file appeared during the last sleep.
    if ((pEnv->MonotonicMs() - llStartMs) / 1000 >= iLimitSeconds) return 1;
    if (pEnv->Exists(sHostPath)) return 0;
    pEnv->SleepMs(kFilePollMs);
  }
}

int iBlockInput(int /*bBlock*/) { return 0; }

int iSetPaperControl(CNorvaneApp& app, int iMode) {
  if (iMode == 1) app.bPaperControl = 1;
  else if (iMode == 0) app.bPaperControl = 0;
  return 0;
}

int iSetSimplifiedConfig(int iMode) {
  SetLinkSimplifiedConfig(static_cast<uint8_t>(iMode));
  return 0;
}

int iSetCommTimeout(CNorvaneApp& app, int iEnable, int iLimit1, int iLimit2, int iLimit3,
                    int iLimit4) {
  // The app's flag and the link's limits change together.
  if (iEnable == 1) {
    app.bStatusFixups = 1;
    SetLinkCommTimeout(1, iLimit1, iLimit2, iLimit3, iLimit4);
  } else if (iEnable == 0) {
    app.bStatusFixups = 0;
    SetLinkCommTimeout(0, 0, 0, 0, 0);
  }
  return 0;
}

}  // namespace norvane
