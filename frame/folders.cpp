#include "frame/folders.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/norvane_app.h"
#include "platform/env.h"
#include "platform/paths.h"

namespace norvane {

namespace {

bool CreateOne(const std::string& sFolder) {
  return Env()->CreateFolder(HostPath(sFolder)) != eCreateFolder::kFailed;
}

int CreateRecursive(const std::string& sFolder, int iDepth) {
  if (sFolder.empty()) return 1;
  if (CreateOne(sFolder)) return 0;
  if (iDepth > 256) return 1;
  // Cut at the last backslash (ignoring a trailing one) and make the parent first.
  std::string sTrimmed = sFolder;
  while (!sTrimmed.empty() && sTrimmed.back() == '\\') sTrimmed.pop_back();
  size_t nCut = sTrimmed.find_last_of('\\');
  if (nCut == std::string::npos) return 1;
  if (nCut == 0) {
    // The parent is the root folder, which may not exist yet on a fresh installation.
    if (!EnsureHostFolder(Env()->Root())) return 1;
  } else if (CreateRecursive(sTrimmed.substr(0, nCut), iDepth + 1) != 0) {
    return 1;
  }
  return CreateOne(sFolder) ? 0 : 1;
}

}  // namespace

int iCreatePath(const char* szFolder) {
  if (szFolder == nullptr) return 1;
  std::string sFolder(szFolder, strnlen(szFolder, kPathTextSize));
  return CreateRecursive(sFolder, 0);
}

int CNorvaneApp::iCheckDataPath() {
  if (iCreatePath(stSettings_.szPath) == 0) return 0;
  const char* szChosen = nullptr;
  if (iCreatePath(kDefaultDataFolder) == 0) {
    szChosen = kDefaultDataFolder;
  } else if (iCreatePath("\\") == 0) {
    szChosen = "\\";
  } else {
    return 1;
  }
  std::snprintf(stSettings_.szPath, sizeof stSettings_.szPath, "%s", szChosen);
  iSaveSetting(11);
  return 0;
}

int CNorvaneApp::iPrepareLogFolder(char* szFolder, size_t nSize) {
  if (szFolder == nullptr || nSize == 0) return 0;
  std::string sFolder(szFolder, strnlen(szFolder, nSize));
  sFolder += '\\';
  if (sFolder.compare(0, 4, "\\CF\\") != 0) sFolder = "\\CF\\" + sFolder;
  if (sFolder.size() > 1023) sFolder.resize(1023);
  if (!CreateOne(sFolder)) sFolder = stSettings_.szPath;
  std::snprintf(szFolder, nSize, "%s", sFolder.c_str());
  return 0;
}

}  // namespace norvane
