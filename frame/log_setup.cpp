#include <cstdio>
#include <cstring>

#include "frame/norvane_app.h"
#include "frame/version.h"
#include "link/link_api.h"

namespace norvane {

void CNorvaneApp::SetLinkLogFolder(const char* szFolder, uint8_t bMode) {
  SetLinkLog(szFolder, bMode);
}

int CNorvaneApp::iSetupLog(const char* szFolder, int iMode, bool bPrepareFolder,
                           const char* szBannerName) {
  char szPrepared[kFolderTextSize] = "";
  if (szFolder) std::snprintf(szPrepared, 1024, "%s", szFolder);
  const int iRefused = bPrepareFolder ? iPrepareLogFolder(szPrepared, sizeof szPrepared) : 0;
  if (iMode != 0 && iMode != 1 && iMode != 2 && iMode != 1000 && iMode != 2000) return 1;
  // A folder above the root is refused as every other path is (the refusal is logged where
  // the log is now); the log goes on as it was.
  if (iRefused != 0) return 1;

  // 1000 and 2000 are 1 and 2 without the banner; the setting never keeps them.
  bool bBanner = iMode < 1000;
  stSettings_.cLog = static_cast<int8_t>(bBanner ? iMode : iMode / 1000);
  if (bPrepareFolder) iSaveSetting(1);
  log.bOpen(szPrepared);
  if (bBanner) {
    if (iMode != 0) {
      std::snprintf(szLogLine, sizeof szLogLine, "Log Ativado (%d) - Biblioteca %s ver %s", iMode,
                    szBannerName, kVersionText);
      log.iWriteLine(szLogLine, 1);
    }
    if (bPrepareFolder) LogSettings();
  }
  WritePendingLoadLine();
  SetLinkLogFolder(szPrepared, LogMode());
  return 0;
}

}  // namespace norvane
