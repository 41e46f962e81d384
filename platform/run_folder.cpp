#include "platform/run_folder.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

namespace {

constexpr int kNameTries = 16;
constexpr unsigned kRunFolderMode = 0700;

// Twelve hexadecimal digits from the system's random source; false when it gave none.
bool bRandomTag(std::string& sTag) {
  unsigned char ab[6];
  if (!Env()->RandomBytes(ab, sizeof ab)) return false;
  char sz[16];
  std::snprintf(sz, sizeof sz, "%02x%02x%02x%02x%02x%02x", ab[0], ab[1], ab[2], ab[3], ab[4], ab[5]);
  sTag = sz;
  return true;
}

// The live run folders that hold working files only, as host paths ending with "/".
std::mutex& WorkingFoldersMutex() {
  static std::mutex mutex;
  return mutex;
}
std::set<std::string>& WorkingFolders() {
  static std::set<std::string> folders;
  return folders;
}

}  // namespace

bool bInWorkingRunFolder(std::string_view sHostPath) {
  std::lock_guard<std::mutex> lock(WorkingFoldersMutex());
  for (const std::string& sFolder : WorkingFolders()) {
    if (sHostPath.starts_with(sFolder)) return true;
  }
  return false;
}

bool CRunFolder::bCreate(std::string_view sParent, const char* szPrefix, bool bWorkingFilesOnly) {
  Remove();
  const char cSeparator = !sParent.empty() && sParent.back() == '/' ? '/' : '\\';
  std::string sBase(sParent);
  if (!sBase.empty() && sBase.back() != '/' && sBase.back() != '\\') sBase.push_back(cSeparator);
  sBase += szPrefix;
  CEnv* pEnv = Env();
  for (int i = 0; i < kNameTries; ++i) {
    std::string sTag;
    if (!bRandomTag(sTag)) break;
    const std::string sPath = sBase + sTag;
    const std::string sHost = HostPath(sPath);
    // mkdir never takes an existing name, whatever stands there, so the folder is this run's.
    const eCreateFolder eMade = pEnv->CreateFolder(sHost, kRunFolderMode);
    if (eMade == eCreateFolder::kCreated) {
      m_sPath = sPath + cSeparator;
      m_sHost = sHost;
      if (bWorkingFilesOnly) {
        std::lock_guard<std::mutex> lock(WorkingFoldersMutex());
        WorkingFolders().insert(m_sHost + "/");
      }
      return true;
    }
    if (eMade == eCreateFolder::kFailed && !pEnv->Exists(sHost)) break;
  }
  return false;
}

bool CRunFolder::Remove() {
  if (m_sHost.empty()) return true;
  {
    std::lock_guard<std::mutex> lock(WorkingFoldersMutex());
    WorkingFolders().erase(m_sHost + "/");
  }
  const bool bOk = RemoveHostTree(m_sHost);
  m_sHost.clear();
  m_sPath.clear();
  return bOk;
}

bool RemoveHostTree(const std::string& sHostFolder) {
  CEnv* pEnv = Env();
  std::vector<stFolderEntry> entries;
  if (!pEnv->ListFolder(sHostFolder, entries)) return false;
  bool bOk = true;
  for (const stFolderEntry& entry : entries) {
    const std::string sHost = sHostFolder + "/" + entry.sName;
    bOk = (entry.bIsFolder ? RemoveHostTree(sHost) : pEnv->DeleteFile(sHost)) && bOk;
  }
  return pEnv->DeleteFolder(sHostFolder) && bOk;
}

bool bOpenUniqueSibling(CFileStream& file, const std::string& sHostFinal, const char* szSuffix,
                        const char* szMode, unsigned uPerms, std::string& sHostTemp) {
  sHostTemp.clear();
  const std::string sMode = std::string(szMode) + "x";
  for (int i = 0; i < kNameTries; ++i) {
    std::string sTag;
    if (!bRandomTag(sTag)) return false;
    const std::string sHost = sHostFinal + "." + sTag + szSuffix;
    if (file.OpenHost(sHost, sMode.c_str(), uPerms)) {
      sHostTemp = sHost;
      return true;
    }
    // Only a name already taken is worth another try.
    if (!Env()->Exists(sHost)) return false;
  }
  return false;
}

std::unique_ptr<CRawFile> OpenUniqueRawSibling(const std::string& sHostFinal, const char* szSuffix,
                                               unsigned uPerms, std::string& sHostTemp) {
  sHostTemp.clear();
  CEnv* pEnv = Env();
  for (int i = 0; i < kNameTries; ++i) {
    std::string sTag;
    if (!bRandomTag(sTag)) return nullptr;
    const std::string sHost = sHostFinal + "." + sTag + szSuffix;
    auto pFile = pEnv->OpenFile(sHost, kOpenRead | kOpenWrite | kOpenCreate | kOpenExclusive, uPerms);
    if (pFile) {
      sHostTemp = sHost;
      return pFile;
    }
    if (!pEnv->Exists(sHost)) return nullptr;
  }
  return nullptr;
}

bool bIsUniqueSiblingName(std::string_view sName, std::string_view sFinalName, std::string_view sSuffix) {
  constexpr size_t kTagSize = 12;
  if (sName.size() != sFinalName.size() + 1 + kTagSize + sSuffix.size() ||
      !sName.starts_with(sFinalName) || !sName.ends_with(sSuffix) || sName[sFinalName.size()] != '.') {
    return false;
  }
  for (char c : sName.substr(sFinalName.size() + 1, kTagSize)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::unique_ptr<CFileLock> LockOutputPrefix(std::string_view sLockFolder, std::string_view sPrefix) {
  // FNV-1a of the host path: one name per output prefix, whatever its length.
  uint64_t qwHash = 14695981039346656037ULL;
  for (unsigned char c : HostPath(sPrefix)) {
    qwHash ^= c;
    qwHash *= 1099511628211ULL;
  }
  char szName[40];
  std::snprintf(szName, sizeof szName, "out_%016llx.lock", static_cast<unsigned long long>(qwHash));
  std::string sFolder(sLockFolder);
  if (!sFolder.empty() && sFolder.back() != '/' && sFolder.back() != '\\') {
    sFolder.push_back(sFolder.front() == '/' ? '/' : '\\');
  }
  return Env()->TryLockFile(HostPath(sFolder + szName));
}

std::unique_ptr<CFileLock> LockKeptFile(std::string_view sPath) {
  return Env()->TryLockFile(HostPath(sPath) + ".lock");
}

}  // namespace norvane
