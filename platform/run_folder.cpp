#include "platform/run_folder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <map>
#include <vector>

#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/fork_safety.h"
#include "platform/paths.h"

namespace norvane {

namespace {

constexpr int kNameTries = 16;
constexpr unsigned kRunFolderMode = 0700;
// Every temporary and working file is its owner's alone until it takes its final name.
constexpr unsigned kTemporaryMode = 0600;
constexpr unsigned kGroupBits = 0070;
constexpr size_t kTagSize = 12;

LeftoverReporter g_pfnLeftoverReporter = nullptr;
LeftoverReporter g_pfnRunFolderKeptReporter = nullptr;

// Twelve hexadecimal digits from the operating system's random source; false when it gave none.
bool bRandomTag(std::string& sTag) {
  unsigned char ab[6];
  if (!Env()->RandomBytes(ab, sizeof ab)) return false;
  char sz[16];
  std::snprintf(sz, sizeof sz, "%02x%02x%02x%02x%02x%02x", ab[0], ab[1], ab[2], ab[3], ab[4], ab[5]);
  sTag = sz;
  return true;
}

// "<sPrefix><12 lowercase hexadecimal digits><sSuffix>", the names bRandomTag gives.
bool bIsTaggedName(std::string_view sName, std::string_view sPrefix, std::string_view sSuffix) {
  if (sName.size() != sPrefix.size() + kTagSize + sSuffix.size() || !sName.starts_with(sPrefix) ||
      !sName.ends_with(sSuffix)) {
    return false;
  }
  for (char c : sName.substr(sPrefix.size(), kTagSize)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The last part of a host path.
std::string_view NameOf(std::string_view sHostPath) {
  const size_t nSlash = sHostPath.find_last_of('/');
  return nSlash == std::string_view::npos ? sHostPath : sHostPath.substr(nSlash + 1);
}

// The live run folders that hold working files only, as host paths ending with "/". A fork
// waits for an insert or a look-up to end, so a child finds the set whole.
CForkSafeMutex& WorkingFoldersMutex() {
  static CForkSafeMutex mutex(eAtFork::kHeldAcrossFork);
  return mutex;
}
// Each run folder of this process, by its host path with its separator.
std::map<std::string, CRunFolder*>& WorkingFolders() {
  static std::map<std::string, CRunFolder*> folders;
  return folders;
}

}  // namespace

bool bInWorkingRunFolder(std::string_view sHostPath) {
  std::lock_guard<CForkSafeMutex> lock(WorkingFoldersMutex());
  for (const auto& [sFolder, pFolder] : WorkingFolders()) {
    if (sHostPath.starts_with(sFolder)) return true;
  }
  return false;
}

bool bOpenInRunFolder(const std::string& sHostPath, int iFlags, std::unique_ptr<CRawFile>& pFile) {
  std::lock_guard<CForkSafeMutex> lock(WorkingFoldersMutex());
  for (const auto& [sFolder, pFolder] : WorkingFolders()) {
    if (!sHostPath.starts_with(sFolder)) continue;
    const std::string sName = sHostPath.substr(sFolder.size());
    if (sName.empty() || sName.find('/') != std::string::npos) continue;
    pFile = pFolder->OpenFile(sName, iFlags);
    return true;
  }
  return false;
}

CRunFolder::CRunFolder() = default;

CRunFolder::~CRunFolder() { Remove(); }

bool CRunFolder::bCreate(std::string_view sParent, const char* szPrefix, OwnFileNames pfnOwnNames) {
  Remove();
  const char cSeparator = !sParent.empty() && sParent.back() == '/' ? '/' : '\\';
  std::string sBase(sParent);
  if (!sBase.empty() && sBase.back() != '/' && sBase.back() != '\\') sBase.push_back(cSeparator);
  sBase += szPrefix;
  CEnv* pEnv = Env();
  // Where the folders go and how their names begin, as the host sees them.
  const std::string sHostSample = HostPath(sBase + std::string(kTagSize, '0'));
  const std::string_view sSampleName = NameOf(sHostSample);
  if (sSampleName.size() >= kTagSize) {
    RemoveDeadLeftovers(FolderOf(sHostSample), sSampleName.substr(0, sSampleName.size() - kTagSize), "", true,
                        pfnOwnNames);
  }
  for (int i = 0; i < kNameTries; ++i) {
    std::string sTag;
    if (!bRandomTag(sTag)) break;
    const std::string sPath = sBase + sTag;
    const std::string sHost = HostPath(sPath);
    // mkdir never takes an existing name, whatever stands there, so the folder is this run's.
    const eCreateFolder eMade = pEnv->CreateFolder(sHost, kRunFolderMode);
    if (eMade == eCreateFolder::kCreated) {
      // Locked before anything is put in it; a sweep that took it in between removes it, and
      // another name is tried.
      m_pLock = pEnv->TryLockFolder(sHost);
      if (!m_pLock) {
        pEnv->DeleteFolder(sHost);
        continue;
      }
      m_sPath = sPath + cSeparator;
      m_sHost = sHost;
      m_pfnOwnNames = pfnOwnNames;
      {
        std::lock_guard<CForkSafeMutex> lock(WorkingFoldersMutex());
        WorkingFolders()[m_sHost + "/"] = this;
      }
      return true;
    }
    if (eMade == eCreateFolder::kFailed && !pEnv->Exists(sHost)) break;
  }
  return false;
}

std::unique_ptr<CRawFile> CRunFolder::OpenFile(const std::string& sName, int iFlags) {
  if (!m_pLock) return nullptr;
  return Env()->OpenInHeldFolder(*m_pLock, m_sHost, sName, iFlags, kTemporaryMode);
}

bool CRunFolder::RemoveFile(const std::string& sName, uint64_t qwDevice, uint64_t qwInode) {
  return m_pLock && Env()->RemoveInHeldFolder(*m_pLock, m_sHost, sName, qwDevice, qwInode);
}

bool CRunFolder::Remove() {
  if (m_sHost.empty()) return true;
  {
    std::lock_guard<CForkSafeMutex> lock(WorkingFoldersMutex());
    WorkingFolders().erase(m_sHost + "/");
  }
  // Emptied and removed under its lock, released last.
  std::vector<std::pair<std::string, std::string>> kept;
  const bool bOk = m_pLock != nullptr && Env()->RemoveHeldFolder(*m_pLock, m_sHost, m_pfnOwnNames, kept);
  if (g_pfnRunFolderKeptReporter != nullptr) {
    for (const auto& [sName, sWhy] : kept) g_pfnRunFolderKeptReporter(sName, sWhy);
  }
  m_pLock.reset();
  m_sHost.clear();
  m_sPath.clear();
  return bOk;
}

int RemoveDeadLeftovers(const std::string& sHostFolder, std::string_view sPrefix,
                        std::string_view sSuffix, bool bFolders, OwnFileNames pfnOwnNames) {
  CEnv* pEnv = Env();
  std::vector<stFolderEntry> entries;
  if (!pEnv->ListFolder(sHostFolder, entries)) return 0;
  const std::string sSeparated = sHostFolder.ends_with('/') ? sHostFolder : sHostFolder + "/";
  int iRemoved = 0;
  for (const stFolderEntry& entry : entries) {
    // Of the other kind: not what a run of this naming leaves (an earlier version's partial
    // folder beside an output, a link), looked at no further.
    if (entry.bIsFolder != bFolders || !bIsTaggedName(entry.sName, sPrefix, sSuffix)) continue;
    const std::string sEntry = sSeparated + entry.sName;
    std::string sRule;
    if (pEnv->RemoveUnheld(sEntry, bFolders, pfnOwnNames, &sRule)) {
      ++iRemoved;
    } else if (!sRule.empty() && g_pfnLeftoverReporter != nullptr) {
      g_pfnLeftoverReporter(sEntry, sRule);
    }
  }
  return iRemoved;
}

void SetLeftoverReporter(LeftoverReporter pfnReport) { g_pfnLeftoverReporter = pfnReport; }

void SetRunFolderKeptReporter(LeftoverReporter pfnReport) { g_pfnRunFolderKeptReporter = pfnReport; }

bool bNamesHeldFile(const std::string& sHostPath, CFileStream& file, uint64_t qwInode) {
  stNameInfo name, held;
  if (!file.IsOpen() || !Env()->LookAtName(sHostPath, name) || !name.bRegular || !name.bOwn) return false;
  if (!file.Describe(held)) return name.qwInode == qwInode;
  return name.qwDevice == held.qwDevice && name.qwInode == held.qwInode;
}

bool bOpenUniqueSibling(CFileStream& file, const std::string& sHostFinal, const char* szSuffix,
                        const char* szMode, std::string& sHostTemp) {
  sHostTemp.clear();
  const std::string sMode = std::string(szMode) + "x";
  for (int i = 0; i < kNameTries; ++i) {
    std::string sTag;
    if (!bRandomTag(sTag)) return false;
    const std::string sHost = sHostFinal + "." + sTag + szSuffix;
    if (file.OpenHost(sHost, sMode.c_str(), kTemporaryMode)) {
      // Locked at once; one that a sweep took in between goes, and another name is tried.
      if (!file.TryLock(sHost)) {
        file.Close();
        Env()->DeleteFile(sHost);
        continue;
      }
      sHostTemp = sHost;
      return true;
    }
    // Only a name already taken is worth another try; errno keeps why the creation failed.
    const int iError = errno;
    const bool bTaken = Env()->Exists(sHost);
    errno = iError;
    if (!bTaken) return false;
  }
  return false;
}

std::unique_ptr<CRawFile> OpenUniqueRawSibling(const std::string& sHostFinal, const char* szSuffix,
                                               std::string& sHostTemp) {
  sHostTemp.clear();
  CEnv* pEnv = Env();
  for (int i = 0; i < kNameTries; ++i) {
    std::string sTag;
    if (!bRandomTag(sTag)) return nullptr;
    const std::string sHost = sHostFinal + "." + sTag + szSuffix;
    auto pFile = pEnv->OpenFile(sHost, kOpenRead | kOpenWrite | kOpenCreate | kOpenExclusive, kTemporaryMode);
    if (pFile && !pFile->TryLock(sHost)) {
      pFile->Close();
      pEnv->DeleteFile(sHost);
      continue;
    }
    if (pFile) {
      sHostTemp = sHost;
      return pFile;
    }
    const int iError = errno;
    const bool bTaken = pEnv->Exists(sHost);
    errno = iError;
    if (!bTaken) return nullptr;
  }
  return nullptr;
}

unsigned FinalModeOver(const stNameInfo* pEarlier, unsigned uPerms) {
  const unsigned uNew = uPerms & ~Env()->CreationMask() & 0777;
  return pEarlier != nullptr ? uNew & pEarlier->uMode & 0777 : uNew;
}

bool bGiveFinalMode(CFileStream& held, const std::string& sHostTemp, const std::string& sHostFinal, unsigned uPerms) {
  CEnv* pEnv = Env();
  stNameInfo earlier, temp;
  const bool bOver = pEnv->LookAtName(sHostFinal, earlier) && earlier.bRegular;
  unsigned uMode = FinalModeOver(bOver ? &earlier : nullptr, uPerms);
  const bool bDescribed = held.Describe(temp);
  errno = 0;
  // A setgid folder gives a new file its own group, which may hold users the earlier file's
  // did not: the file keeps the earlier group or lets no group in.
  if (bOver && bDescribed && temp.dwGroup != earlier.dwGroup && !held.SetGroup(earlier.dwGroup)) {
    uMode &= ~kGroupBits;
  }
  if (bDescribed && (temp.uMode & 07777) == uMode) return true;
  errno = 0;
  return held.SetMode(uMode) || pEnv->SetPermissions(sHostTemp, uMode);
}

bool bRenamedFileIsHeld(const std::string& sHostFinal, CFileStream& held, uint64_t qwInode, std::string& sWhy) {
  sWhy.clear();
  if (bNamesHeldFile(sHostFinal, held, qwInode)) return true;
  CEnv* pEnv = Env();
  stNameInfo info;
  if (!pEnv->LookAtName(sHostFinal, info)) {
    sWhy = "nada no nome final";
    return false;
  }
  if (info.bRegular && info.bOwn) {
    // Another file of this user's own: it stays, the naming failed.
    sWhy = "outro arquivo deste usu\xE1rio no nome final";
    return false;
  }
  sWhy = info.bFolder    ? "uma pasta no nome final"
         : !info.bRegular ? "um link ou outra coisa que n\xE3o \xE9 arquivo no nome final, removido"
                          : "arquivo de outro usu\xE1rio no nome final, removido";
  if (!info.bFolder && !pEnv->DeleteFile(sHostFinal)) sWhy += " (falhou)";
  return false;
}

void RemoveHeldWorkingFile(CFileStream& file, std::string& sHost, uint64_t qwInode) {
  stNameInfo name, held;
  bool bOurs = !sHost.empty() && file.IsOpen() && Env()->LookAtName(sHost, name) && name.bRegular && name.bOwn;
  // A file layer that cannot describe an open file runs no other user: the inode, when known,
  // stands in for the check.
  if (bOurs && file.Describe(held)) {
    bOurs = name.qwDevice == held.qwDevice && name.qwInode == held.qwInode;
  } else if (bOurs && qwInode != 0) {
    bOurs = name.qwInode == qwInode;
  }
  if (file.IsOpen()) file.Close();
  if (bOurs) Env()->DeleteFile(sHost);
  sHost.clear();
}

int RemoveDeadSiblings(const std::string& sHostFinal, const char* szSuffix) {
  return RemoveDeadLeftovers(FolderOf(sHostFinal), std::string(NameOf(sHostFinal)) + ".", szSuffix, false);
}

bool bIsUniqueSiblingName(std::string_view sName, std::string_view sFinalName, std::string_view sSuffix) {
  return sName.starts_with(sFinalName) && bIsTaggedName(sName, std::string(sFinalName) + ".", sSuffix);
}

std::unique_ptr<CFileLock> LockOutputPrefix(std::string_view /*sLockFolder*/, std::string_view sPrefix,
                                            stLockRefusal* pRefusal) {
  const std::string sHost = HostPath(sPrefix);
  const std::string sFolder = FolderOf(sHost);
  std::string sKey;
  stFileIdentity folder;
  if (Env()->IsFolder(sFolder) && Env()->GetIdentity(sFolder, folder)) {
    sKey = "dev " + std::to_string(folder.qwDevice) + " ino " + std::to_string(folder.qwInode);
  } else {
    // Not there yet: its path, with the parts that name no folder of their own dropped.
    for (size_t nPos = 0; nPos <= sFolder.size();) {
      size_t nEnd = sFolder.find('/', nPos);
      if (nEnd == std::string::npos) nEnd = sFolder.size();
      const std::string_view sPart = std::string_view(sFolder).substr(nPos, nEnd - nPos);
      if (!sPart.empty() && sPart != ".") {
        sKey += '/';
        sKey.append(sPart);
      }
      nPos = nEnd + 1;
    }
  }
  sKey += '\0';
  sKey.append(NameOf(sHost));
  // FNV-1a: one name per output prefix, whatever its length.
  uint64_t qwHash = 14695981039346656037ULL;
  for (unsigned char c : sKey) {
    qwHash ^= c;
    qwHash *= 1099511628211ULL;
  }
  char szName[40];
  std::snprintf(szName, sizeof szName, "out_%016llx.lock", static_cast<unsigned long long>(qwHash));
  // Not under the root: two processes with different roots (a program and a cron job, a tool
  // started from another shell) write one prefix as surely as two with the same root.
  stLockRefusal refusal;
  std::unique_ptr<CFileLock> pLock = Env()->TryLockUserWide(szName, refusal);
  if (!pLock && pRefusal != nullptr) *pRefusal = refusal;
  return pLock;
}

std::unique_ptr<CFileLock> LockKeptFile(std::string_view sPath) {
  return Env()->TryLockFile(HostPath(sPath) + ".lock");
}

}  // namespace norvane
