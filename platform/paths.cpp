#include "platform/paths.h"

#include <cctype>

#include "platform/env.h"

namespace norvane {

std::string TranslatePath(std::string_view sPath, std::string_view sRoot) {
  std::string sJoined;
  if (!sPath.empty() && sPath[0] == '/') {
    sJoined.assign(sPath);
  } else {
    std::string_view sRest = sPath;
    std::string sDrive;
    if (sRest.size() >= 2 && std::isalpha(static_cast<unsigned char>(sRest[0])) &&
        sRest[1] == ':') {
      sDrive.assign(1, sRest[0]);
      sRest.remove_prefix(2);
    }
    // ".\x" had no meaning on the original platform beyond "x" under the root.
    while (sRest.size() >= 2 && sRest[0] == '.' && (sRest[1] == '\\' || sRest[1] == '/')) {
      sRest.remove_prefix(2);
    }
    sJoined.assign(sRoot);
    sJoined += '/';
    if (!sDrive.empty()) {
      sJoined += sDrive;
      sJoined += '/';
    }
    sJoined.append(sRest);
  }
  std::string sOut;
  sOut.reserve(sJoined.size());
  for (char c : sJoined) {
    if (c == '\\') c = '/';
    if (c == '/' && !sOut.empty() && sOut.back() == '/') continue;
    sOut += c;
  }
  return sOut;
}

std::string HostPath(std::string_view sPath) { return TranslatePath(sPath, Env()->Root()); }

bool EnsureHostFolder(const std::string& sHostPath) {
  CEnv* pEnv = Env();
  if (sHostPath.empty() || pEnv->IsFolder(sHostPath)) return !sHostPath.empty();
  size_t nSlash = sHostPath.find_last_of('/', sHostPath.size() > 1 ? sHostPath.size() - 2 : 0);
  if (nSlash != std::string::npos && nSlash > 0) {
    if (!EnsureHostFolder(sHostPath.substr(0, nSlash))) return false;
  }
  return pEnv->CreateFolder(sHostPath) != eCreateFolder::kFailed;
}

}  // namespace norvane
