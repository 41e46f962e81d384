// The walk of a name the caller gives to read, sign or rename: one name at a time from "/",
// each found through the folder already held, so what is judged is what is used.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <vector>
#include <memory>
#include <string>
#include <string_view>

#include "platform/caller_file.h"
#include "platform/caller_way.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/posix_descriptor.h"

namespace norvane {

namespace {

constexpr unsigned kWrittenByOthers = 0022;
// As the kernel's own bound on links followed in one resolution.
constexpr int kMostLinks = 40;

// True when users other than the folder's owner and root may write the folder of mode uMode.
bool bOthersMayWrite(unsigned uMode) { return (uMode & kWrittenByOthers) != 0; }

bool bUsersOrRoots(uid_t uid) { return uid == ::geteuid() || uid == 0; }

void SplitNames(std::string_view sPath, std::deque<std::string>& names, bool bFront) {
  std::deque<std::string> found;
  for (size_t nPos = 0; nPos < sPath.size();) {
    size_t nEnd = sPath.find('/', nPos);
    if (nEnd == std::string_view::npos) nEnd = sPath.size();
    if (nEnd > nPos) found.emplace_back(sPath.substr(nPos, nEnd - nPos));
    nPos = nEnd + 1;
  }
  if (bFront) {
    names.insert(names.begin(), found.begin(), found.end());
  } else {
    names.insert(names.end(), found.begin(), found.end());
  }
}

// The final name's folder, held by the descriptor the walk reached it through.
class CPosixCallerFolder : public CCallerFolder {
 public:
  CPosixCallerFolder(int fd, std::string sName) : m_fd(fd), m_sName(std::move(sName)) {}

  bool GiveName(CRawFile& file, const std::string& sNewName) override {
    stNameInfo found;
    if (sNewName.empty() || sNewName.find('/') != std::string::npos || !file.Describe(found)) return false;
    // A second name for the very file held, made only where nothing stands; then the name it
    // was found at goes, only while it still is that file.
    if (bLinkHeld(file, sNewName)) {
      struct stat st;
      if (::fstatat(m_fd.Get(), m_sName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          static_cast<uint64_t>(st.st_dev) == found.qwDevice && static_cast<uint64_t>(st.st_ino) == found.qwInode) {
        ::unlinkat(m_fd.Get(), m_sName.c_str(), 0);
      }
      return true;
    }
    if (errno == EEXIST) return false;
    // Without /proc or links on the file system: the found name is renamed, and the rename
    // undone when what moved is not the file held.
    if (::renameat2(m_fd.Get(), m_sName.c_str(), m_fd.Get(), sNewName.c_str(), RENAME_NOREPLACE) != 0) return false;
    struct stat st;
    if (::fstatat(m_fd.Get(), sNewName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        static_cast<uint64_t>(st.st_dev) == found.qwDevice && static_cast<uint64_t>(st.st_ino) == found.qwInode) {
      return true;
    }
    ::renameat2(m_fd.Get(), sNewName.c_str(), m_fd.Get(), m_sName.c_str(), RENAME_NOREPLACE);
    return false;
  }

 private:
  // Links the held file itself at sNewName; errno says why not.
  bool bLinkHeld(CRawFile& file, const std::string& sNewName) {
    const int fd = DescriptorOf(file);
    if (fd < 0) {
      errno = ENOSYS;
      return false;
    }
    const std::string sSelf = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, sSelf.c_str(), m_fd.Get(), sNewName.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }

  CDescriptor m_fd;
  std::string m_sName;
};

}  // namespace

namespace {

// Why a walk refused, to the reporter the library log installs.
WayRefusalReporter g_pfnWayReporter = nullptr;
WayStepHook g_pfnWayStep = nullptr;

// The errno a refusal leaves, for callers that tell causes by errno.
int ErrnoOf(eCallerFileFault eFault) {
  switch (eFault) {
    case eCallerFileFault::kMissing: return ENOENT;
    case eCallerFileFault::kNotAFolderOnWay: return ENOTDIR;
    case eCallerFileFault::kNotRegular: return EISDIR;
    case eCallerFileFault::kLinkAtName: return ELOOP;
    case eCallerFileFault::kOthersFileInShared:
    case eCallerFileFault::kOthersFolderOnWay:
    case eCallerFileFault::kOthersLinkOnWay: return EACCES;
    default: return errno != 0 ? errno : EIO;
  }
}

bool bSame(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What stands at sName in the folder open at fdFolder, opened to be looked at, never read (a FIFO
// or a device is not touched), with st what it is; -1, eFault saying why, when nothing can be.
int LookAt(int fdFolder, const std::string& sName, struct stat& st, eCallerFileFault& eFault) {
  const int fd = ::openat(fdFolder, sName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    eFault = errno == ENOENT ? eCallerFileFault::kMissing
             : errno == ENOTDIR ? eCallerFileFault::kNotAFolderOnWay
                                : eCallerFileFault::kNotOpened;
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One walk: the folder it stands in, held and judged, and the folders it entered to get there,
// so that ".." is known to lead back to one of them or is judged as a folder of its own parent.
class CWalk {
 public:
  // Starts at "/", or at fdStart (a folder already walked; the walk owns it).
  bool bStart(int fdStart = -1) {
    m_folder.Reset(fdStart >= 0 ? fdStart : ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    m_trail.clear();
    if (m_folder.Get() < 0 || ::fstat(m_folder.Get(), &m_stFolder) != 0) return false;
    m_trail.push_back(m_stFolder);
    return true;
  }
  int Folder() const { return m_folder.Get(); }
  const struct stat& FolderStat() const { return m_stFolder; }
  int Release() { return m_folder.Release(); }

  // Enters each of names as a folder, by the rule; with bKeepLast, the last name is left in
  // names, not entered. False, eFault saying why, when refused. With sFrom, the path of the
  // folder the walk starts at, each folder entered by a name of that spelling (no link followed
  // yet) is held for the scope (CCallerFileHold::KeepFolder) under its path.
  bool bWalk(std::deque<std::string>& names, bool bKeepLast, eCallerFileFault& eFault,
             const std::string* psFrom = nullptr) {
    std::string sPrefix = psFrom != nullptr ? *psFrom : std::string();
    bool bSpelled = psFrom != nullptr;
    while (names.size() > (bKeepLast ? 1u : 0u)) {
      const std::string sName = std::move(names.front());
      names.pop_front();
      if (sName == ".") {
        bSpelled = false;
        continue;
      }
      if (bSpelled) sPrefix += (sPrefix.empty() || sPrefix.back() != '/' ? "/" : "") + sName;
      struct stat st;
      CDescriptor next(LookAt(m_folder.Get(), sName, st, eFault));
      if (next.Get() < 0) return false;
      if (sName == "..") {
        if (!bClimb(next, st, eFault)) return false;
        if (bSpelled) CCallerFileHold::KeepFolder(sPrefix, m_folder.Get());
        continue;
      }
      if (bOthersMayWrite(m_stFolder.st_mode) && !bUsersOrRoots(st.st_uid)) {
        eFault = eCallerFileFault::kOthersFolderOnWay;
        return false;
      }
      if (S_ISLNK(st.st_mode)) {
        if (!bUsersOrRoots(st.st_uid)) {
          eFault = eCallerFileFault::kOthersLinkOnWay;
          return false;
        }
        if (++m_iLinks > kMostLinks) return false;
        bSpelled = false;
        std::string sTarget(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 1, '\0');
        const ssize_t n = ::readlinkat(next.Get(), "", sTarget.data(), sTarget.size());
        if (n <= 0 || static_cast<size_t>(n) >= sTarget.size()) return false;
        sTarget.resize(static_cast<size_t>(n));
        SplitNames(sTarget, names, true);
        if (sTarget[0] == '/' && !bStart()) return false;
        // A link to "/" itself leaves the way at "/".
        if (bKeepLast && names.empty()) {
          eFault = eCallerFileFault::kNotRegular;
          return false;
        }
        continue;
      }
      if (!S_ISDIR(st.st_mode)) {
        eFault = eCallerFileFault::kNotAFolderOnWay;
        return false;
      }
      m_folder.Reset(next.Release());
      m_stFolder = st;
      m_trail.push_back(st);
      if (bSpelled) CCallerFileHold::KeepFolder(sPrefix, m_folder.Get());
      if (g_pfnWayStep != nullptr) g_pfnWayStep(sName);
    }
    return true;
  }

 private:
  // "..": the folder the walk came from, or else a folder judged as a name of its own parent
  // (another user may have moved the folder held into a folder of theirs).
  bool bClimb(CDescriptor& up, const struct stat& stUp, eCallerFileFault& eFault) {
    if (m_trail.size() >= 2 && bSame(m_trail[m_trail.size() - 2], stUp)) {
      m_trail.pop_back();
    } else if (!bSame(m_stFolder, stUp)) {
      CDescriptor parent(::openat(up.Get(), "..", O_PATH | O_CLOEXEC));
      struct stat stParent;
      if (parent.Get() < 0 || ::fstat(parent.Get(), &stParent) != 0) return false;
      if (bOthersMayWrite(stParent.st_mode) && !bUsersOrRoots(stUp.st_uid)) {
        eFault = eCallerFileFault::kOthersFolderOnWay;
        return false;
      }
      m_trail.assign({stParent, stUp});
    }
    m_folder.Reset(up.Release());
    m_stFolder = stUp;
    return true;
  }

  CDescriptor m_folder;
  struct stat m_stFolder {};
  std::vector<struct stat> m_trail;
  int m_iLinks = 0;
};

// Starts a walk toward sHostFolder: from the folder of it (or of the nearest folder above it) a
// scope holds, the names still to walk left in names; else from "/".
// sFrom gets the path of the folder it starts at.
bool bStartNear(CWalk& walk, const std::string& sHostFolder, std::deque<std::string>& names, std::string& sFrom) {
  const int fd = CCallerFileHold::HeldFolder(sHostFolder, sFrom);
  if (fd >= 0) {
    const int fdOwn = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (fdOwn < 0 || !walk.bStart(fdOwn)) return false;
    SplitNames(std::string_view(sHostFolder).substr(sFrom.size()), names, false);
    return true;
  }
  sFrom = "/";
  SplitNames(sHostFolder, names, false);
  return walk.bStart();
}

}  // namespace

void RefuseWay(const std::string& sHostPath, eCallerFileFault eFault) {
  const int iError = ErrnoOf(eFault);
  if (g_pfnWayReporter != nullptr &&
      (eFault == eCallerFileFault::kOthersFileInShared || eFault == eCallerFileFault::kOthersFolderOnWay ||
       eFault == eCallerFileFault::kOthersLinkOnWay)) {
    g_pfnWayReporter(sHostPath, eFault);
  }
  errno = iError;
}

void SetWayRefusalReporter(WayRefusalReporter pfnReport) { g_pfnWayReporter = pfnReport; }
void SetWayStepHook(WayStepHook pfnHook) { g_pfnWayStep = pfnHook; }

int OpenWayFolder(const std::string& sHostFolder, eCallerFileFault& eFault) {
  eFault = eCallerFileFault::kNotOpened;
  if (sHostFolder.empty() || sHostFolder[0] != '/') {
    errno = EINVAL;
    return -1;
  }
  CWalk walk;
  std::deque<std::string> names;
  std::string sFrom;
  if (!bStartNear(walk, sHostFolder, names, sFrom) || !walk.bWalk(names, false, eFault, &sFrom)) {
    RefuseWay(sHostFolder, eFault);
    return -1;
  }
  eFault = eCallerFileFault::kNone;
  CCallerFileHold::KeepFolder(sHostFolder, walk.Folder());
  return walk.Release();
}

bool bUserOrRoot(uint32_t dwOwner) { return bUsersOrRoots(static_cast<uid_t>(dwOwner)); }

bool bOthersMayWriteFolder(int fdFolder) {
  struct stat st;
  return ::fstat(fdFolder, &st) != 0 || bOthersMayWrite(st.st_mode);
}

std::unique_ptr<CRawFile> CPosixEnv::OpenCallerName(const std::string& sHostPath, int iFlags,
                                                    eCallerFileFault& eFault,
                                                    std::unique_ptr<CCallerFolder>* ppFolder) {
  eFault = eCallerFileFault::kNotOpened;
  const bool bAbsolute = !sHostPath.empty() && sHostPath[0] == '/';
  // A name ending in a separator names a folder, as the kernel reads it: never the file before it.
  if (sHostPath.empty() || sHostPath.back() == '/') {
    eFault = eCallerFileFault::kNotRegular;
    return nullptr;
  }
  CWalk walk;
  std::deque<std::string> names;
  const std::string sFolderPath = FolderOf(sHostPath);
  std::string sFrom;
  if (bAbsolute) {
    if (!bStartNear(walk, sFolderPath, names, sFrom)) return nullptr;
    names.push_back(sHostPath.substr(sHostPath.rfind('/') + 1));
  } else {
    if (!walk.bStart(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC))) return nullptr;
    SplitNames(sHostPath, names, false);
  }
  // The final name may come from a link on the way: the walk leaves it, whatever it is.
  if (!walk.bWalk(names, true, eFault, bAbsolute ? &sFrom : nullptr)) {
    RefuseWay(sHostPath, eFault);
    return nullptr;
  }
  if (names.empty()) {
    eFault = eCallerFileFault::kNotRegular;
    return nullptr;
  }
  const std::string sName = names.front();
  if (sName == "." || sName == "..") {
    eFault = eCallerFileFault::kNotRegular;
    return nullptr;
  }
  const int fdFolder = walk.Folder();
  const struct stat& stFolder = walk.FolderStat();
  struct stat st;
  CDescriptor next(LookAt(fdFolder, sName, st, eFault));
  if (next.Get() < 0) return nullptr;
  if (S_ISLNK(st.st_mode)) {
    eFault = eCallerFileFault::kLinkAtName;
    return nullptr;
  }
  if (bOthersMayWrite(stFolder.st_mode) && !bUsersOrRoots(st.st_uid)) {
    eFault = eCallerFileFault::kOthersFileInShared;
    RefuseWay(sHostPath, eFault);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    eFault = eCallerFileFault::kNotRegular;
    return nullptr;
  }
  // The file looked at is the one opened: through its own descriptor where /proc shows it,
  // else by its name in the folder held, taken only when that is still the same file.
  const int iAccess = (iFlags & kOpenWrite) != 0 ? O_RDWR : O_RDONLY;
  const int iOpen = iAccess | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const std::string sSelf = "/proc/self/fd/" + std::to_string(next.Get());
  CDescriptor file(::open(sSelf.c_str(), iOpen & ~O_NOFOLLOW));
  if (file.Get() < 0 && errno != EACCES && errno != EPERM) file.Reset(::openat(fdFolder, sName.c_str(), iOpen));
  struct stat stOpen;
  if (file.Get() < 0 || ::fstat(file.Get(), &stOpen) != 0) return nullptr;
  if (stOpen.st_dev != st.st_dev || stOpen.st_ino != st.st_ino) {
    // Another file was put at the name between the look and the open.
    eFault = !bUsersOrRoots(stOpen.st_uid) && bOthersMayWrite(stFolder.st_mode) ? eCallerFileFault::kOthersFileInShared
                                                                             : eCallerFileFault::kNotOpened;
    return nullptr;
  }
  ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
  // What stands beside the input (an output made there, a piece of a split) is made in the
  // folder found now, for the rest of the call.
  if (bAbsolute) CCallerFileHold::KeepFolder(sFolderPath, fdFolder);
  if (ppFolder != nullptr) *ppFolder = std::make_unique<CPosixCallerFolder>(walk.Release(), sName);
  eFault = eCallerFileFault::kNone;
  return AdoptDescriptor(file.Release());
}

namespace {

// The final name's folder, for an environment without descriptors: the name is given by
// renaming it, only while it is the file found.
class CNamedCallerFolder : public CCallerFolder {
 public:
  CNamedCallerFolder(CEnv& env, std::string sPath) : m_env(env), m_sPath(std::move(sPath)) {}
  bool GiveName(CRawFile& file, const std::string& sNewName) override {
    stNameInfo found, now;
    if (sNewName.empty() || sNewName.find('/') != std::string::npos) return false;
    const bool bDescribed = file.Describe(found);
    if (!m_env.LookAtName(m_sPath, now) || !now.bRegular ||
        (bDescribed && (now.qwDevice != found.qwDevice || now.qwInode != found.qwInode))) {
      return false;
    }
    return m_env.RenameFileNoReplace(m_sPath, FolderOf(m_sPath) + "/" + sNewName);
  }

 private:
  CEnv& m_env;
  std::string m_sPath;
};

}  // namespace

std::unique_ptr<CRawFile> CEnv::OpenCallerName(const std::string& sHostPath, int iFlags, eCallerFileFault& eFault,
                                               std::unique_ptr<CCallerFolder>* ppFolder) {
  eFault = eCallerFileFault::kNotOpened;
  stNameInfo info;
  if (sHostPath.empty() || sHostPath.back() == '/') {
    eFault = eCallerFileFault::kNotRegular;
    return nullptr;
  }
  if (!LookAtName(sHostPath, info)) {
    eFault = eCallerFileFault::kMissing;
    return nullptr;
  }
  if (!info.bRegular) {
    eFault = info.bFolder ? eCallerFileFault::kNotRegular : eCallerFileFault::kLinkAtName;
    return nullptr;
  }
  unsigned uFolderMode = 0;
  if (!info.bOwn && (!GetPermissions(FolderOf(sHostPath), uFolderMode) || bOthersMayWrite(uFolderMode))) {
    eFault = eCallerFileFault::kOthersFileInShared;
    return nullptr;
  }
  std::unique_ptr<CRawFile> pFile = OpenFile(sHostPath, (iFlags & (kOpenRead | kOpenWrite)) | kOpenRead);
  if (!pFile) return nullptr;
  if (ppFolder != nullptr) *ppFolder = std::make_unique<CNamedCallerFolder>(*this, sHostPath);
  eFault = eCallerFileFault::kNone;
  return pFile;
}

}  // namespace norvane
