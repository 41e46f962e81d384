#include "platform/paths.h"

#include <atomic>
#include <cctype>
#include <mutex>
#include <vector>

#include "platform/env.h"
#include "platform/fork_safety.h"

namespace norvane {

namespace {

PathRefusalReporter g_pfnReportRefusal = nullptr;
RootRefusalReporter g_pfnReportRootRefusal = nullptr;
std::atomic<uint32_t> g_dwRootRefusals{0};
thread_local int t_iUncountedScopes = 0;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The data folder outside the root; set at load, read by every translation.
CForkSafeMutex& DataFolderMutex() {
  static CForkSafeMutex mutex(eAtFork::kRenewInChild);
  return mutex;
}
std::string& DataFolder() {
  static std::string sFolder;
  return sFolder;
}

// True when sHost is sFolder (a host folder, without its trailing "/") or lies under it.
bool bWithin(const std::string& sHost, const std::string& sFolder) {
  return sFolder.size() > 1 && sHost.starts_with(sFolder) &&
         (sHost.size() == sFolder.size() || sHost[sFolder.size()] == '/');
}

// The part below the root with "." and ".." resolved; false when ".." climbs above it.
bool ResolveBelowRoot(std::string_view sRest, std::string& sOut) {
  std::vector<std::string_view> components;
  size_t nPos = 0;
  while (nPos < sRest.size()) {
    size_t nEnd = nPos;
    while (nEnd < sRest.size() && !IsSeparator(sRest[nEnd])) ++nEnd;
    std::string_view sComponent = sRest.substr(nPos, nEnd - nPos);
    if (sComponent == "..") {
      if (components.empty()) return false;
      components.pop_back();
    } else if (!sComponent.empty() && sComponent != ".") {
      components.push_back(sComponent);
    }
    nPos = nEnd + 1;
  }
  sOut.clear();
  for (std::string_view sComponent : components) {
    sOut += '/';
    sOut.append(sComponent);
  }
  // A name that ends with a separator (or with "." or "..") names a folder.
  std::string_view sLast = sRest;
  size_t nCut = sLast.find_last_of("\\/");
  if (nCut != std::string_view::npos) sLast.remove_prefix(nCut + 1);
  if (!sRest.empty() && (IsSeparator(sRest.back()) || sLast == "." || sLast == "..")) {
    sOut += '/';
  }
  return true;
}

// Every "\\" as "/", runs of separators as one.
std::string CollapseSeparators(std::string_view sPath) {
  std::string sOut;
  sOut.reserve(sPath.size());
  for (char c : sPath) {
    if (c == '\\') c = '/';
    if (c == '/' && !sOut.empty() && sOut.back() == '/') continue;
    sOut += c;
  }
  return sOut;
}

}  // namespace

std::string TranslatePath(std::string_view sPath, std::string_view sRoot) {
  if (!sPath.empty() && sPath[0] == '/') return CollapseSeparators(sPath);
  std::string_view sRest = sPath;
  std::string sBelow;
  if (sRest.size() >= 2 && std::isalpha(static_cast<unsigned char>(sRest[0])) &&
      sRest[1] == ':') {
    sBelow.assign(1, sRest[0]);
    sBelow += '/';
    sRest.remove_prefix(2);
  }
  // ".\x" means nothing beyond "x" under the root; a drive's ".."
  // may climb out of its drive folder as long as it stays under the root.
  std::string sResolved;
  if (!ResolveBelowRoot(sBelow + std::string(sRest), sResolved)) {
    if (g_pfnReportRefusal != nullptr) g_pfnReportRefusal(sPath);
    return std::string(kRefusedHostPath);
  }
  if (sResolved.empty()) sResolved = "/";
  std::string sJoined(sRoot);
  sJoined += sResolved;
  return CollapseSeparators(sJoined);
}

void SetPrivateDataFolder(const std::string& sHostFolder) {
  std::string sFolder = CollapseSeparators(sHostFolder);
  while (sFolder.size() > 1 && sFolder.back() == '/') sFolder.pop_back();
  std::lock_guard<CForkSafeMutex> lock(DataFolderMutex());
  DataFolder() = sFolder;
}

std::string PrivateDataFolder() {
  std::lock_guard<CForkSafeMutex> lock(DataFolderMutex());
  return DataFolder();
}

std::string HostPath(std::string_view sPath) {
  CEnv* pEnv = Env();
  std::string sHost = TranslatePath(sPath, pEnv->Root());
  if (IsRefusedHostPath(sHost)) return sHost;
  std::string sFolder;
  eRootFault eFault = eRootFault::kNone;
  if (!sPath.empty() && sPath[0] == '/') {
    // A host path is the caller's, except under the data folder, which is the library's own.
    const std::string sData = PrivateDataFolder();
    if (!bWithin(sHost, sData)) return sHost;
    eFault = pEnv->CheckUnderFolder(sData, sHost, sFolder);
  } else {
    eFault = pEnv->CheckUnderRoot(sHost, sFolder);
  }
  if (eFault == eRootFault::kNone) return sHost;
  NoteRootRefusal(sFolder, eFault);
  return std::string(kRefusedHostPath);
}

bool IsRefusedHostPath(std::string_view sHostPath) {
  return sHostPath.substr(0, kRefusedHostPath.size()) == kRefusedHostPath;
}

void NoteRootRefusal(const std::string& sFolder, eRootFault eFault) {
  if (t_iUncountedScopes == 0) g_dwRootRefusals.fetch_add(1, std::memory_order_relaxed);
  if (g_pfnReportRootRefusal != nullptr) g_pfnReportRootRefusal(sFolder, eFault);
}

uint32_t RootRefusalCount() { return g_dwRootRefusals.load(std::memory_order_relaxed); }

CUncountedRefusals::CUncountedRefusals() { ++t_iUncountedScopes; }
CUncountedRefusals::~CUncountedRefusals() { --t_iUncountedScopes; }

void SetPathRefusalReporter(PathRefusalReporter pfnReport) { g_pfnReportRefusal = pfnReport; }
void SetRootRefusalReporter(RootRefusalReporter pfnReport) { g_pfnReportRootRefusal = pfnReport; }

bool EnsureHostFolder(const std::string& sHostPath) {
  CEnv* pEnv = Env();
  if (sHostPath.empty() || IsRefusedHostPath(sHostPath)) return false;
  if (pEnv->IsFolder(sHostPath)) return true;
  size_t nSlash = sHostPath.find_last_of('/', sHostPath.size() > 1 ? sHostPath.size() - 2 : 0);
  if (nSlash != std::string::npos && nSlash > 0) {
    if (!EnsureHostFolder(sHostPath.substr(0, nSlash))) return false;
  }
  return pEnv->CreateFolder(sHostPath) != eCreateFolder::kFailed;
}

}  // namespace norvane
