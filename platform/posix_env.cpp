#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "frame/day_numbers.h"
#include "platform/caller_file.h"
#include "platform/caller_way.h"
#include "platform/env.h"
#include "platform/fork_safety.h"
#include "platform/paths.h"
#include "platform/posix_descriptor.h"
#include "platform/serial_device.h"

namespace norvane {

namespace {

// The permission bits a run's own folder (CRunFolder, made 0700) never has.
constexpr mode_t kGroupOrOthers = S_IRWXG | S_IRWXO;

enum class eLockTry { kTaken, kHeldElsewhere, kNoLocksHere };

// Opens a descriptor to take a lock on, registered as it opens (OpenHeldDescriptor): no child
// of fork() ever holds it unregistered. -1 with errno set when it cannot be opened.
int OpenHeld(int fdFolder, const char* szPath, int iFlags, mode_t uMode = 0) {
  return OpenHeldDescriptor([&] { return ::openat(fdFolder, szPath, iFlags | O_CLOEXEC, uMode); });
}

// errno says why when the lock was not taken.
eLockTry TryLockNow(int fd) {
  AtForkPoint(eForkPoint::kRegistered);
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r == 0) {
    AtForkPoint(eForkPoint::kLocked);
    return eLockTry::kTaken;
  }
  return errno == EWOULDBLOCK ? eLockTry::kHeldElsewhere : eLockTry::kNoLocksHere;
}

bool bLockNow(int fd) { return TryLockNow(fd) == eLockTry::kTaken; }

// A run's own folder or file: locked, or on a file system that takes no locks (where no sweep
// can take one either, so nothing there is ever removed as dead).
bool bHoldForRun(int fd) { return TryLockNow(fd) != eLockTry::kHeldElsewhere; }

// Closes a descriptor of OpenHeld, its lock released first.
void CloseHeld(int fd) {
  ::flock(fd, LOCK_UN);
  ForgetHeldDescriptor(fd);
  ::close(fd);
}

bool bSameObject(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when sPath, not followed through a link, names what is open at fd.
bool bNamesDescriptor(const std::string& sPath, int fd) {
  std::string s = sPath;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  struct stat stName, stOpen;
  return ::lstat(s.c_str(), &stName) == 0 && ::fstat(fd, &stOpen) == 0 && bSameObject(stName, stOpen);
}

// The entries of the folder open at fd, read through that descriptor; false when it could not
// be read.
bool bNamesInside(int fd, std::vector<std::string>& names) {
  names.clear();
  const int fdList = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fdList < 0) return false;
  DIR* pDir = ::fdopendir(fdList);
  if (pDir == nullptr) {
    ::close(fdList);
    return false;
  }
  while (dirent* pEntry = ::readdir(pDir)) {
    const std::string sName = pEntry->d_name;
    if (sName != "." && sName != "..") names.push_back(sName);
  }
  ::closedir(pDir);
  return true;
}

// Why the entry sName of the folder open at fd is not a file a run of this user puts in its own
// folder (a regular file of this user, with one name when bOneName, named as pfnOwnNames allows,
// null: any name); empty when it is one.
std::string NotRunsOwn(int fd, const std::string& sName, OwnFileNames pfnOwnNames, bool bOneName) {
  struct stat st;
  if (::fstatat(fd, sName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return "que n\xE3o p\xF4" "de ser examinado";
  if (S_ISDIR(st.st_mode)) return "uma pasta";
  if (S_ISLNK(st.st_mode)) return "um link";
  if (!S_ISREG(st.st_mode)) return "algo que n\xE3o \xE9 arquivo";
  if (st.st_uid != ::geteuid()) return "arquivo de outro usu\xE1rio";
  if (bOneName && st.st_nlink != 1) return "arquivo com outro nome";
  if (pfnOwnNames != nullptr && !pfnOwnNames(sName)) return "nome que sua execu\xE7\xE3o n\xE3o d\xE1";
  return {};
}

// Whether the folder open at fd holds only what a run of this user puts in its own folder,
// each file with one name. sRule gets the first entry that is not, and why.
bool bOnlyOwnFilesInside(int fd, const std::vector<std::string>& names, OwnFileNames pfnOwnNames, std::string& sRule) {
  for (const std::string& sName : names) {
    const std::string sWhy = NotRunsOwn(fd, sName, pfnOwnNames, true);
    if (sWhy.empty()) continue;
    sRule = "cont\xE9m " + sName + ", " + sWhy;
    return false;
  }
  return true;
}

// What the file layer's own files and locks need of a path: the lock opened at it, and whether
// it still names a descriptor, both through the folder the caller rule walked (CAt).
int OpenHeldAtPath(const std::string& sPath, int iFlags);
bool bNamesDescriptorAtPath(const std::string& sPath, int fd);

class CPosixFile : public CRawFile {
 public:
  explicit CPosixFile(int fd) : m_fd(fd) {}
  ~CPosixFile() override { Close(); }

  int64_t Read(void* pData, size_t nSize) override {
    ssize_t n;
    do {
      n = ::read(m_fd, pData, nSize);
    } while (n < 0 && errno == EINTR);
    return n;
  }
  int64_t Write(const void* pData, size_t nSize) override {
    const char* p = static_cast<const char*>(pData);
    size_t nDone = 0;
    while (nDone < nSize) {
      ssize_t n = ::write(m_fd, p + nDone, nSize - nDone);
      if (n < 0) {
        if (errno == EINTR) continue;
        return nDone > 0 ? static_cast<int64_t>(nDone) : -1;
      }
      nDone += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(nDone);
  }
  int64_t ReadAt(void* pData, size_t nSize, uint64_t qwOffset) override {
    char* p = static_cast<char*>(pData);
    size_t nDone = 0;
    while (nDone < nSize) {
      ssize_t n = ::pread(m_fd, p + nDone, nSize - nDone, static_cast<off_t>(qwOffset + nDone));
      if (n < 0) {
        if (errno == EINTR) continue;
        return nDone > 0 ? static_cast<int64_t>(nDone) : -1;
      }
      if (n == 0) break;
      nDone += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(nDone);
  }
  int64_t WriteAt(const void* pData, size_t nSize, uint64_t qwOffset) override {
    const char* p = static_cast<const char*>(pData);
    size_t nDone = 0;
    while (nDone < nSize) {
      ssize_t n = ::pwrite(m_fd, p + nDone, nSize - nDone, static_cast<off_t>(qwOffset + nDone));
      if (n < 0) {
        if (errno == EINTR) continue;
        return nDone > 0 ? static_cast<int64_t>(nDone) : -1;
      }
      nDone += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(nDone);
  }
  int64_t Seek(int64_t llOffset, int iWhence) override {
    return ::lseek(m_fd, static_cast<off_t>(llOffset), iWhence);
  }
  int64_t Size() override {
    struct stat st;
    if (fstat(m_fd, &st) != 0) return -1;
    return st.st_size;
  }
  bool Sync() override { return ::fsync(m_fd) == 0; }
  bool Truncate(uint64_t qwLength) override {
    return ::ftruncate(m_fd, static_cast<off_t>(qwLength)) == 0;
  }
  std::unique_ptr<CRawFile> ReopenForReading() override {
    if (m_fd < 0) return nullptr;
    // The descriptor's own entry reaches this very file whatever its name names now; without
    // /proc a duplicate shares this one's position, which ReadAt never moves.
    const std::string sSelf = "/proc/self/fd/" + std::to_string(m_fd);
    int fd = ::open(sSelf.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    return std::make_unique<CPosixFile>(fd);
  }
  bool TryLock(const std::string& sPath) override {
    if (m_fd < 0) return false;
    if (m_fdLock >= 0) return bNamesDescriptorAtPath(sPath, m_fdLock);
    // The lock is taken on a description of its own, opened and registered as one step: m_fd
    // was opened unregistered, and a child forked since shares its description.
    const int iFlags = ::fcntl(m_fd, F_GETFL);
    if (iFlags < 0) return false;
    const int fd = OpenHeldAtPath(sPath, (iFlags & O_ACCMODE) | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat stOwn, stLock;
    // Checked under the lock: a file a sweeper removed (and another made in its place) fails.
    if (::fstat(m_fd, &stOwn) != 0 || ::fstat(fd, &stLock) != 0 || !bSameObject(stOwn, stLock) ||
        !bHoldForRun(fd) || !bNamesDescriptorAtPath(sPath, fd)) {
      CloseHeld(fd);
      return false;
    }
    m_fdLock = fd;
    return true;
  }
  bool Describe(stNameInfo& info) override;
  int Descriptor() const { return m_fd; }
  bool SetMode(unsigned uMode) override { return m_fd >= 0 && ::fchmod(m_fd, static_cast<mode_t>(uMode & 07777)) == 0; }
  bool SetGroup(uint32_t dwGroup) override {
    return m_fd >= 0 && ::fchown(m_fd, static_cast<uid_t>(-1), static_cast<gid_t>(dwGroup)) == 0;
  }
  bool Close() override {
    if (m_fd < 0) return true;
    if (m_fdLock >= 0) CloseHeld(m_fdLock);
    m_fdLock = -1;
    int r = ::close(m_fd);
    m_fd = -1;
    return r == 0;
  }

 private:
  int m_fd;
  int m_fdLock = -1;  // the description that holds the lock
};

// flock locks belong to the open file description, so two opens in one process also exclude
// each other, and the lock goes with the descriptor when the process ends.
// The descriptor comes from OpenHeld, locked through bLockNow or bHoldForRun.
class CPosixFileLock : public CFileLock {
 public:
  explicit CPosixFileLock(int fd) : m_fd(fd) {}
  ~CPosixFileLock() override { CloseHeld(m_fd); }

  int Descriptor() const { return m_fd; }

 private:
  int m_fd;
};

// A lock in the user's lock folder: its file is removed, under the lock, when the holder lets
// it go, so the folder keeps the locks of live runs only. A process that opened the file just
// before gets the lock of a name that is gone; it sees that and takes the name afresh.
class CUserWideLock : public CPosixFileLock {
 public:
  CUserWideLock(int fd, std::string sPath) : CPosixFileLock(fd), m_sPath(std::move(sPath)) {}
  ~CUserWideLock() override {
    if (bNamesDescriptor(m_sPath, Descriptor())) ::unlink(m_sPath.c_str());
  }

 private:
  std::string m_sPath;
};

// Tries at a lock file whose holder removed it in the moment it was opened.
constexpr int kUserLockTries = 4;
constexpr unsigned kUserLockFolderMode = 0700;
// The lock folder's name in the home and in the runtime folder.
constexpr char kHomeLockFolder[] = ".norvane-locks";
constexpr char kRuntimeLockFolder[] = "norvane-locks";
constexpr size_t kLargestPasswordEntry = 1 << 20;

LockPlaceReporter g_pfnLockPlaceReporter = nullptr;

void ReportLockPlace(const std::string& sFolder, eLockPlaceFault eFault) {
  if (g_pfnLockPlaceReporter != nullptr) g_pfnLockPlaceReporter(sFolder, eFault);
}

// An entry of the system's databases, read into a buffer that grows while the entry does not
// fit; take() copies what is needed while the buffer lives. False when there is no entry.
template <class Lookup, class Take>
bool LookUpEntry(long lSizeHint, Lookup lookUp, Take take) {
  std::vector<char> buffer(lSizeHint > 0 ? static_cast<size_t>(lSizeHint) : 16384);
  int iError;
  bool bFound = false;
  while ((iError = lookUp(buffer, bFound)) == ERANGE && buffer.size() < kLargestPasswordEntry) {
    buffer.resize(buffer.size() * 2);
  }
  if (iError != 0 || !bFound) return false;
  take();
  return true;
}

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

// Whether a folder keeps other users out: this user owns it (or root, where bRootMayOwn) and no
// one else may write it: its group only when that is the user's private group; anyone when it
// has the sticky bit and bStickyShares, since no one may then remove or rename another's entry.
eRootFault JudgeFolder(const struct stat& st, bool bRootMayOwn, bool bStickyShares, const CUserLookup& users) {
  if (!S_ISDIR(st.st_mode)) return eRootFault::kNotAFolder;
  if (st.st_uid != ::geteuid() && !(bRootMayOwn && st.st_uid == 0)) return eRootFault::kOtherOwner;
  if ((st.st_mode & kOthersWrite) == 0 || (bStickyShares && (st.st_mode & S_ISVTX) != 0)) return eRootFault::kNone;
  if ((st.st_mode & S_IWOTH) != 0 || !IsPrivateGroup(static_cast<uint32_t>(st.st_gid), users)) {
    return eRootFault::kOthersMayWrite;
  }
  return eRootFault::kNone;
}

// The home opened when the lock folder may live in it: an absolute path to a folder of this user
// or root that no other user may write (so no other user can make or replace the folder), in
// which the folder stands or this user may make it. -1 otherwise.
int OpenLockHome(const std::string& sHome, const CUserLookup& users) {
  if (sHome.empty() || sHome[0] != '/') return -1;
  const int fd = ::open(sHome.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st, stFolder;
  if (::fstat(fd, &st) == 0 && JudgeFolder(st, true, false, users) == eRootFault::kNone &&
      (::fstatat(fd, kHomeLockFolder, &stFolder, AT_SYMLINK_NOFOLLOW) == 0 ||
       ::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) == 0)) {
    return fd;
  }
  ::close(fd);
  return -1;
}

// The runtime folder opened when it is this user's alone (not a link, 0700); -1 otherwise.
int OpenLockRuntime(const std::string& sRuntime) {
  const int fd = ::open(sRuntime.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 07777) == kUserLockFolderMode) return fd;
  ::close(fd);
  return -1;
}

// The lock folder sName in the folder open at fdParent (sFolder its path), made when missing;
// -1 (reported) unless it is a folder, not a link, that this user owns and no one else may
// enter. A folder someone else put there is refused, never adopted.
int OpenUserLockFolder(int fdParent, const std::string& sName, const std::string& sFolder) {
  const bool bMade = ::mkdirat(fdParent, sName.c_str(), kUserLockFolderMode) == 0;
  if (!bMade && errno != EEXIST) {
    ReportLockPlace(sFolder, eLockPlaceFault::kNotMade);
    return -1;
  }
  const int fd = ::openat(fdParent, sName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    ReportLockPlace(sFolder, errno == ELOOP || errno == ENOTDIR ? eLockPlaceFault::kNotAFolder
                                                                : eLockPlaceFault::kNotMade);
    return -1;
  }
  struct stat st;
  eLockPlaceFault eFault = eLockPlaceFault::kNotMade;
  if (::fstat(fd, &st) == 0) {
    // The umask may have narrowed the folder just made.
    if (bMade && st.st_uid == ::geteuid() && (st.st_mode & 07777) != kUserLockFolderMode &&
        ::fchmod(fd, kUserLockFolderMode) == 0) {
      st.st_mode = (st.st_mode & ~07777u) | kUserLockFolderMode;
    }
    if (st.st_uid != ::geteuid()) {
      eFault = eLockPlaceFault::kOtherOwner;
    } else if ((st.st_mode & 07777) != kUserLockFolderMode) {
      eFault = eLockPlaceFault::kWrongMode;
    } else {
      return fd;
    }
  }
  ::close(fd);
  ReportLockPlace(sFolder, eFault);
  return -1;
}

int64_t TimespecNs(const timespec& ts) {
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// The folders the library makes under the root are its owner's alone.
constexpr unsigned kRootFolderMode = 0700;

// The root without a trailing "/"; empty when it is not an absolute path.
std::string RootFolderOf(const std::string& sRoot) {
  std::string s = sRoot;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return !s.empty() && s[0] == '/' ? s : "";
}

// True when sPath is the root sRootFolder (as RootFolderOf gives it) or lies under it.
bool bUnderRoot(const std::string& sPath, const std::string& sRootFolder) {
  if (sRootFolder.empty() || sRootFolder == "/") return false;
  return sPath.starts_with(sRootFolder) &&
         (sPath.size() == sRootFolder.size() || sPath[sRootFolder.size()] == '/');
}

// True when sPath lies under the root sRoot (as set) or under the data folder outside it, where
// every file is the library's own.
bool bInPrivateFolder(const std::string& sPath, const std::string& sRoot) {
  return bUnderRoot(sPath, RootFolderOf(sRoot)) || bUnderRoot(sPath, RootFolderOf(PrivateDataFolder()));
}

// The names of a path, in order, without the empty ones its separators leave.
std::vector<std::string> NamesOf(std::string_view sPath) {
  std::vector<std::string> names;
  for (size_t nPos = 0; nPos < sPath.size();) {
    size_t nEnd = sPath.find('/', nPos);
    if (nEnd == std::string_view::npos) nEnd = sPath.size();
    if (nEnd > nPos) names.emplace_back(sPath.substr(nPos, nEnd - nPos));
    nPos = nEnd + 1;
  }
  return names;
}

std::string JoinName(const std::string& sFolder, const std::string& sName) {
  return (sFolder == "/" ? "" : sFolder) + "/" + sName;
}

// True when a ".." stands among the names of sPath.
bool bClimbs(const std::string& sPath) {
  for (const std::string& sName : NamesOf(sPath)) {
    if (sName == "..") return true;
  }
  return false;
}

// Where a path operation acts. A host path outside the library's own folders (the root, a
// private data folder) came from a caller: its folder is walked by the caller rule
// (OpenWayFolder) and the operation acts on its last name inside the folder found, never through
// the folder's name again. Any other path is used as it is. bFolderItself: the path is a folder
// the operation opens itself (to list or sync it), walked whole.
class CAt {
 public:
  CAt(const std::string& sPath, const std::string& sRoot, bool bFolderItself = false) {
    // Under the root (or a private data folder) the root's own rule holds, but not for a path
    // whose ".." may climb out of it.
    if (sPath.empty() || sPath[0] != '/' || (bInPrivateFolder(sPath, sRoot) && !bClimbs(sPath))) {
      m_sName = sPath;
      return;
    }
    m_bWalked = true;
    std::string s = sPath;
    const bool bTrailing = s.size() > 1 && s.back() == '/';
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    const size_t n = s.rfind('/');
    std::string sLast = s.substr(n + 1);
    eCallerFileFault eFault = eCallerFileFault::kNone;
    // "." and ".." are no names in a folder: the folder they reach is walked as any other.
    if (bFolderItself || sLast.empty() || sLast == "." || sLast == "..") {
      m_dir.Reset(OpenWayFolder(s, eFault));
      m_sName = ".";
    } else {
      m_dir.Reset(OpenWayFolder(n == 0 ? "/" : s.substr(0, n), eFault));
      // A trailing separator keeps its meaning: the name must be a folder.
      m_sName = bTrailing ? sLast + "/" : sLast;
    }
    m_bOk = m_dir.Get() >= 0;
  }
  // False when the way was refused (errno says why).
  bool bOk() const { return m_bOk; }
  int Dir() const { return m_bWalked ? m_dir.Get() : AT_FDCWD; }
  const char* Name() const { return m_sName.c_str(); }
  bool bWalked() const { return m_bWalked; }

 private:
  CDescriptor m_dir;
  std::string m_sName;
  bool m_bWalked = false;
  bool m_bOk = true;
};

// fstatat of at's name; a link at it is followed only when it is this user's or root's (a link of
// another user's is looked at itself).
bool bStatAt(const CAt& at, struct stat& st) {
  if (!at.bOk()) return false;
  if (!at.bWalked()) return ::fstatat(at.Dir(), at.Name(), &st, 0) == 0;
  if (::fstatat(at.Dir(), at.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISLNK(st.st_mode) || !bUserOrRoot(st.st_uid)) return true;
  return ::fstatat(at.Dir(), at.Name(), &st, 0) == 0;
}

// True when at's name, not followed through a link, names what is open at fd.
bool bNamesDescriptorAt(const CAt& at, int fd) {
  std::string sName = at.Name();
  while (sName.size() > 1 && sName.back() == '/') sName.pop_back();
  struct stat stName, stOpen;
  return at.bOk() && ::fstatat(at.Dir(), sName.c_str(), &stName, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstat(fd, &stOpen) == 0 && bSameObject(stName, stOpen);
}

int OpenHeldAtPath(const std::string& sPath, int iFlags) {
  const CAt at(sPath, Env()->Root());
  return at.bOk() ? OpenHeld(at.Dir(), at.Name(), iFlags) : -1;
}

bool bNamesDescriptorAtPath(const std::string& sPath, int fd) { return bNamesDescriptorAt(CAt(sPath, Env()->Root()), fd); }

// One folder on the way: above the root it may be root's and, with the sticky bit, shared;
// from the root down it is this user's alone.
eRootFault JudgeWayFolder(const struct stat& st, bool bAboveRoot, const CUserLookup& users) {
  return JudgeFolder(st, bAboveRoot, bAboveRoot, users);
}

// The real folders from "/" to sReal (a path without links, as realpath gives it): each one
// before sReal as a folder above the root, since whoever may write it could swap what it
// holds; sReal itself by its place on the way (bAboveRoot). sFolder gets the one refused.
eRootFault JudgeRealWay(const std::string& sReal, bool bAboveRoot, const CUserLookup& users, std::string& sFolder) {
  std::string sStep = "/";
  const std::vector<std::string> names = NamesOf(sReal);
  for (size_t i = 0; i <= names.size(); ++i) {
    if (i > 0) sStep = JoinName(sStep, names[i - 1]);
    const bool bLast = i == names.size();
    struct stat st;
    // A link here is one put in place since it was resolved.
    const eRootFault eFault = ::lstat(sStep.c_str(), &st) != 0 || S_ISLNK(st.st_mode)
                                  ? eRootFault::kNotAFolder
                                  : JudgeWayFolder(st, !bLast || bAboveRoot, users);
    if (eFault != eRootFault::kNone) {
      sFolder = sStep;
      return eFault;
    }
  }
  return eRootFault::kNone;
}

// CPosixEnv::CheckUnderRoot for the root sRootSetting. The path is walked one name at a time
// from "/" as the kernel resolves it: a link is followed, and the real folders on the way to
// what it leads to are judged from "/" (a link's owner and its own folder decide nothing, the
// folders that hold its target do).
eRootFault CheckRootWay(const std::string& sRootSetting, const std::string& sHostPath, const CUserLookup& users,
                        std::string& sFolder) {
  const std::string sRoot = RootFolderOf(sRootSetting);
  if (sRoot.empty() || sRoot == "/") {
    sFolder = sRootSetting;
    return sRoot.empty() && !sRootSetting.empty() ? eRootFault::kNotAbsolute : eRootFault::kNoRoot;
  }
  // The names from "/" to the root, then those below it on the way to sHostPath.
  std::vector<std::string> names = NamesOf(sRoot);
  const size_t nRootAt = names.size() - 1;
  if (bUnderRoot(sHostPath, sRoot)) {
    for (std::string& sName : NamesOf(std::string_view(sHostPath).substr(sRoot.size()))) {
      names.push_back(std::move(sName));
    }
  }
  std::string sReal = "/";
  if (const eRootFault eFault = JudgeRealWay(sReal, true, users, sFolder); eFault != eRootFault::kNone) return eFault;
  struct stat st;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& sName = names[i];
    const bool bAboveRoot = i < nRootAt;
    // Below the root only folders are judged: a file or a link to nothing there stops the way,
    // and whatever is asked through it fails by itself.
    const bool bBelowRoot = i > nRootAt;
    if (sName == ".") continue;
    if (sName == "..") {
      sReal = sReal.substr(0, std::max<size_t>(sReal.find_last_of('/'), 1));
      continue;
    }
    const std::string sNext = JoinName(sReal, sName);
    if (::lstat(sNext.c_str(), &st) != 0) {
      // What is missing is made by the library, in a folder judged here.
      if (errno == ENOENT) return eRootFault::kNone;
      sFolder = sNext;
      return eRootFault::kNotAFolder;
    }
    if (S_ISLNK(st.st_mode)) {
      // Whoever owns a link may point it elsewhere at any time, after this judgement as well.
      if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        sFolder = sNext;
        return eRootFault::kOtherOwner;
      }
      struct stat stTarget;
      if (bBelowRoot && (::stat(sNext.c_str(), &stTarget) != 0 || !S_ISDIR(stTarget.st_mode))) return eRootFault::kNone;
      char* szReal = ::realpath(sNext.c_str(), nullptr);
      if (szReal == nullptr) {
        sFolder = sNext;
        return eRootFault::kNotAFolder;
      }
      sReal = szReal;
      std::free(szReal);
      const eRootFault eFault = JudgeRealWay(sReal, bAboveRoot, users, sFolder);
      if (eFault != eRootFault::kNone) return eFault;
      continue;
    }
    if (bBelowRoot && !S_ISDIR(st.st_mode)) return eRootFault::kNone;
    const eRootFault eFault = JudgeWayFolder(st, bAboveRoot, users);
    if (eFault != eRootFault::kNone) {
      sFolder = sNext;
      return eFault;
    }
    sReal = sNext;
  }
  return eRootFault::kNone;
}

// The root opened when it exists and CheckUnderRoot takes it, opened as the folder it checked;
// -1 otherwise, the root's refusal counted and reported (a root not made yet is none).
int OpenLockRoot(const std::string& sRoot, const CUserLookup& users) {
  const std::string sFolder = RootFolderOf(sRoot);
  std::string sRefused;
  const eRootFault eFault = CheckRootWay(sRoot, sFolder, users, sRefused);
  if (eFault != eRootFault::kNone) {
    NoteRootRefusal(sRefused, eFault);
    return -1;
  }
  struct stat stBefore, stOpen;
  if (::stat(sFolder.c_str(), &stBefore) != 0) return -1;
  const int fd = ::open(sFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &stOpen) == 0 && bSameObject(stBefore, stOpen) &&
      JudgeWayFolder(stOpen, false, users) == eRootFault::kNone) {
    return fd;
  }
  ::close(fd);
  return -1;
}

}  // namespace

bool CUserLookup::ThisUser(stUserEntry& user) const {
  passwd entry{};
  passwd* pFound = nullptr;
  return LookUpEntry(
      ::sysconf(_SC_GETPW_R_SIZE_MAX),
      [&](std::vector<char>& buffer, bool& bFound) {
        const int iError = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &pFound);
        bFound = pFound != nullptr;
        return iError;
      },
      [&] {
        user.sName = entry.pw_name != nullptr ? entry.pw_name : "";
        user.sHome = entry.pw_dir != nullptr ? entry.pw_dir : "";
        user.dwGroup = static_cast<uint32_t>(entry.pw_gid);
      });
}

bool CUserLookup::Group(uint32_t dwGroup, stGroupEntry& group) const {
  struct group entry{};
  struct group* pFound = nullptr;
  return LookUpEntry(
      ::sysconf(_SC_GETGR_R_SIZE_MAX),
      [&](std::vector<char>& buffer, bool& bFound) {
        const int iError = ::getgrgid_r(static_cast<gid_t>(dwGroup), &entry, buffer.data(), buffer.size(), &pFound);
        bFound = pFound != nullptr;
        return iError;
      },
      [&] {
        group.sName = entry.gr_name != nullptr ? entry.gr_name : "";
        group.members.clear();
        for (char** ppMember = entry.gr_mem; ppMember != nullptr && *ppMember != nullptr; ++ppMember) {
          group.members.emplace_back(*ppMember);
        }
      });
}

bool CUserLookup::OthersHavePrimaryGroup(uint32_t dwGroup) const {
  // The database's walk is one per process: no two walks of the library at once.
  static CForkSafeMutex mutex(eAtFork::kRenewInChild);
  std::lock_guard<CForkSafeMutex> lock(mutex);
  std::vector<char> buffer(16384);
  bool bOthers = false;
  ::setpwent();
  for (;;) {
    passwd entry{};
    passwd* pFound = nullptr;
    const int iError = ::getpwent_r(&entry, buffer.data(), buffer.size(), &pFound);
    if (iError == ERANGE && buffer.size() < kLargestPasswordEntry) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (iError == ENOENT || (iError == 0 && pFound == nullptr)) break;
    if (iError != 0) {
      bOthers = true;
      break;
    }
    if (entry.pw_gid == static_cast<gid_t>(dwGroup) && entry.pw_uid != ::geteuid()) {
      bOthers = true;
      break;
    }
  }
  ::endpwent();
  return bOthers;
}

const CUserLookup& SystemUsers() {
  static const CUserLookup users;
  return users;
}

bool IsPrivateGroup(uint32_t dwGroup, const CUserLookup& users) {
  stUserEntry user;
  stGroupEntry group;
  if (!users.ThisUser(user) || user.sName.empty() || user.dwGroup != dwGroup || !users.Group(dwGroup, group)) {
    return false;
  }
  return group.sName == user.sName &&
         std::all_of(group.members.begin(), group.members.end(),
                     [&](const std::string& sMember) { return sMember == user.sName; }) &&
         !users.OthersHavePrimaryGroup(dwGroup);
}

std::string DefaultRootFolder(const CUserLookup& users) {
  if (const char* szRoot = std::getenv("NORVANE_ROOT"); szRoot && *szRoot) return szRoot;
  if (const char* szData = std::getenv("XDG_DATA_HOME"); szData && *szData) {
    return std::string(szData) + "/norvane";
  }
  // A service started without HOME still has its user's home; never a folder others share.
  const char* szHome = std::getenv("HOME");
  stUserEntry user;
  const std::string sHome = szHome && *szHome ? szHome : users.ThisUser(user) ? user.sHome : "";
  if (sHome.empty()) return "";
  return (sHome.ends_with('/') ? sHome : sHome + "/") + ".local/share/norvane";
}

CPosixEnv::CPosixEnv() : m_sRoot(DefaultRootFolder()), m_pUsers(&SystemUsers()) {}

std::string CPosixEnv::Root() const { return m_sRoot; }
void CPosixEnv::SetRoot(const std::string& sRoot) { m_sRoot = sRoot; }

eRootFault CPosixEnv::CheckUnderRoot(const std::string& sHostPath, std::string& sFolder) const {
  return CheckRootWay(m_sRoot, sHostPath, *m_pUsers, sFolder);
}

eRootFault CPosixEnv::CheckUnderFolder(const std::string& sBase, const std::string& sHostPath,
                                       std::string& sFolder) const {
  return CheckRootWay(sBase, sHostPath, *m_pUsers, sFolder);
}

unsigned CPosixEnv::CreationMask() {
  // Linux shows it since 4.7; umask() itself cannot be read without being set.
  if (FILE* pStatus = std::fopen("/proc/self/status", "re")) {
    char szLine[256];
    unsigned uMask = 0;
    bool bFound = false;
    while (!bFound && std::fgets(szLine, sizeof szLine, pStatus) != nullptr) {
      bFound = std::sscanf(szLine, "Umask: %o", &uMask) == 1;
    }
    std::fclose(pStatus);
    if (bFound) return uMask & 0777;
  }
  const mode_t uMask = ::umask(077);
  ::umask(uMask);
  return static_cast<unsigned>(uMask) & 0777;
}

std::unique_ptr<CRawFile> CPosixEnv::OpenFile(const std::string& sPath, int iFlags,
                                              unsigned uMode) {
  // A caller's file the run judged is read as judged, whatever stands at its name now.
  if ((iFlags & (kOpenWrite | kOpenCreate)) == 0) {
    bool bHeld = false;
    std::unique_ptr<CRawFile> pHeld = CCallerFileHold::ReopenHeld(sPath, bHeld);
    if (bHeld) return pHeld;
  }
  int iOpen = O_CLOEXEC;
  if ((iFlags & kOpenRead) && (iFlags & kOpenWrite)) iOpen |= O_RDWR;
  else if (iFlags & kOpenWrite) iOpen |= O_WRONLY;
  else iOpen |= O_RDONLY;
  if (iFlags & kOpenCreate) iOpen |= O_CREAT;
  if (iFlags & kOpenTruncate) iOpen |= O_TRUNC;
  if (iFlags & kOpenAppend) iOpen |= O_APPEND;
  if (iFlags & kOpenExclusive) iOpen |= O_EXCL;
  // What the library creates or writes is never reached through a symbolic link planted at its
  // name; reading a caller's file through one stays possible, except under the root and a data
  // folder outside it, where every file is the library's own.
  const bool bOwnOnly = (iFlags & kOpenOwnFile) != 0 || bInPrivateFolder(sPath, m_sRoot);
  if (iFlags & (kOpenWrite | kOpenCreate)) iOpen |= O_NOFOLLOW;
  // A FIFO or a device is never waited on: it is refused once open.
  iOpen |= O_NONBLOCK | O_NOCTTY;
  // What is not this user's file is never emptied: it is truncated once it passed the checks.
  if (bOwnOnly) iOpen = (iOpen | O_NOFOLLOW) & ~O_TRUNC;
  const CAt at(sPath, m_sRoot);
  if (!at.bOk()) return nullptr;
  // A caller's name is never followed through a link at its last name either.
  if (at.bWalked()) iOpen |= O_NOFOLLOW;
  int fd = ::openat(at.Dir(), at.Name(), iOpen, static_cast<mode_t>(uMode));
  if (fd < 0) return nullptr;
  struct stat st {};
  // Refused after the open, errno untouched: the caller tells "not a regular file" from an open
  // that failed.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // Where others may write the folder, another user's file at a caller's name is not the user's.
  if (at.bWalked() && !bUserOrRoot(st.st_uid) && bOthersMayWriteFolder(at.Dir())) {
    ::close(fd);
    RefuseWay(sPath, eCallerFileFault::kOthersFileInShared);
    return nullptr;
  }
  if ((bOwnOnly && (st.st_uid != ::geteuid() ||
                    ((iFlags & kOpenOwnFile) != 0 && st.st_nlink != 1))) ||
      (bOwnOnly && (iFlags & kOpenSetMode) && (st.st_mode & 07777) != (uMode & 07777) &&
       ::fchmod(fd, static_cast<mode_t>(uMode & 07777)) != 0) ||
      (bOwnOnly && (iFlags & kOpenTruncate) && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    return nullptr;
  }
  // A regular file reads and writes alike without it; a later reader may rely on blocking.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<CPosixFile>(fd);
}

bool CPosixEnv::Exists(const std::string& sPath) {
  struct stat st;
  return bStatAt(CAt(sPath, m_sRoot), st);
}

bool CPosixEnv::IsFolder(const std::string& sPath) {
  struct stat st;
  return bStatAt(CAt(sPath, m_sRoot), st) && S_ISDIR(st.st_mode);
}

bool CPosixEnv::DeleteFile(const std::string& sPath) {
  const CAt at(sPath, m_sRoot);
  return at.bOk() && ::unlinkat(at.Dir(), at.Name(), 0) == 0;
}

bool CPosixEnv::RenameFile(const std::string& sFrom, const std::string& sTo) {
  const CAt from(sFrom, m_sRoot), to(sTo, m_sRoot);
  if (!from.bOk() || !to.bOk() || ::renameat(from.Dir(), from.Name(), to.Dir(), to.Name()) != 0) return false;
  // A folder renamed by the library is no longer where it was held, nor is what it replaced.
  CCallerFileHold::ForgetFolders(sFrom);
  CCallerFileHold::ForgetFolders(sTo);
  return true;
}

bool CPosixEnv::RenameFileNoReplace(const std::string& sFrom, const std::string& sTo) {
  const CAt from(sFrom, m_sRoot), to(sTo, m_sRoot);
  if (!from.bOk() || !to.bOk()) return false;
  if (::renameat2(from.Dir(), from.Name(), to.Dir(), to.Name(), RENAME_NOREPLACE) == 0) {
    CCallerFileHold::ForgetFolders(sFrom);
    CCallerFileHold::ForgetFolders(sTo);
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a new link fails on an existing name just the same.
  if (::linkat(from.Dir(), from.Name(), to.Dir(), to.Name(), 0) != 0) return false;
  if (::unlinkat(from.Dir(), from.Name(), 0) == 0) return true;
  ::unlinkat(to.Dir(), to.Name(), 0);
  return false;
}

eCreateFolder CPosixEnv::CreateFolder(const std::string& sPath, unsigned uMode) {
  std::string s = sPath;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  const bool bInRoot = bUnderRoot(s, RootFolderOf(m_sRoot));
  const std::string sData = RootFolderOf(PrivateDataFolder());
  const bool bInData = !bInRoot && bUnderRoot(s, sData);
  if (bInRoot || bInData) uMode &= kRootFolderMode;
  const CAt at(s, m_sRoot);
  if (!at.bOk()) return eCreateFolder::kFailed;
  if (::mkdirat(at.Dir(), at.Name(), static_cast<mode_t>(uMode)) == 0) return eCreateFolder::kCreated;
  if (errno != EEXIST || !IsFolder(s)) return eCreateFolder::kFailed;
  // One someone else made there meanwhile is not taken for the library's.
  std::string sRefused;
  if (bInRoot && CheckUnderRoot(s + "/", sRefused) != eRootFault::kNone) return eCreateFolder::kFailed;
  if (bInData && CheckUnderFolder(sData, s + "/", sRefused) != eRootFault::kNone) return eCreateFolder::kFailed;
  return eCreateFolder::kExists;
}

bool CPosixEnv::DeleteFolder(const std::string& sPath) {
  const CAt at(sPath, m_sRoot);
  if (!at.bOk() || ::unlinkat(at.Dir(), at.Name(), AT_REMOVEDIR) != 0) return false;
  CCallerFileHold::ForgetFolders(sPath);
  return true;
}

bool CPosixEnv::ListFolder(const std::string& sPath, std::vector<stFolderEntry>& entries) {
  entries.clear();
  const CAt at(sPath, m_sRoot, true);
  if (!at.bOk()) return false;
  const int fdList = ::openat(at.Dir(), at.Name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fdList < 0) return false;
  DIR* pDir = ::fdopendir(fdList);
  if (pDir == nullptr) {
    ::close(fdList);
    return false;
  }
  while (dirent* pEntry = ::readdir(pDir)) {
    std::string sName = pEntry->d_name;
    if (sName == "." || sName == "..") continue;
    stFolderEntry entry;
    entry.sName = sName;
    // A symbolic link to a folder is not a folder of this one: whoever walks the list never
    // descends through it.
    struct stat st;
    entry.bIsFolder = ::fstatat(::dirfd(pDir), sName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    entries.push_back(std::move(entry));
  }
  ::closedir(pDir);
  return true;
}

bool CPosixEnv::SyncFolder(const std::string& sPath) {
  const CAt at(sPath, m_sRoot, true);
  if (!at.bOk()) return false;
  int fd = ::openat(at.Dir(), at.Name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool bOk = ::fsync(fd) == 0;
  ::close(fd);
  return bOk;
}

bool CPosixEnv::GetIdentity(const std::string& sPath, stFileIdentity& identity) {
  struct stat st;
  if (!bStatAt(CAt(sPath, m_sRoot), st)) return false;
  identity.llModifiedNs = TimespecNs(st.st_mtim);
  identity.llChangedNs = TimespecNs(st.st_ctim);
  identity.qwSize = static_cast<uint64_t>(st.st_size);
  identity.qwInode = static_cast<uint64_t>(st.st_ino);
  identity.qwDevice = static_cast<uint64_t>(st.st_dev);
  return true;
}

bool CPosixEnv::IsOwnPlainFile(const std::string& sPath) {
  struct stat st;
  const CAt at(sPath, m_sRoot);
  if (!at.bOk() || ::fstatat(at.Dir(), at.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool CEnv::LookAtName(const std::string& sPath, stNameInfo& info) {
  info = {};
  if (!Exists(sPath)) return false;
  info.bFolder = IsFolder(sPath);
  info.bRegular = !info.bFolder;
  info.bOwn = info.bFolder || IsOwnPlainFile(sPath);
  info.qwLinks = 1;
  stFileIdentity identity;
  if (GetIdentity(sPath, identity)) {
    info.qwDevice = identity.qwDevice;
    info.qwInode = identity.qwInode;
    info.qwSize = identity.qwSize;
    info.llModifiedNs = identity.llModifiedNs;
  }
  GetPermissions(sPath, info.uMode);
  return true;
}

bool CEnv::RemoveHeldFolder(CFileLock& /*lock*/, const std::string& sPath, OwnFileNames pfnOwnNames,
                            std::vector<std::pair<std::string, std::string>>& kept) {
  std::vector<stFolderEntry> entries;
  if (!ListFolder(sPath, entries)) {
    kept.emplace_back(sPath, "n\xE3o p\xF4" "de ser lida");
    return false;
  }
  bool bOk = true;
  for (const stFolderEntry& entry : entries) {
    const std::string sEntry = JoinName(sPath, entry.sName);
    const char* szWhy = entry.bIsFolder                                         ? "uma pasta"
                        : pfnOwnNames != nullptr && !pfnOwnNames(entry.sName) ? "nome que sua execu\xE7\xE3o n\xE3o d\xE1"
                        : !DeleteFile(sEntry)                                  ? "n\xE3o removido"
                                                                               : nullptr;
    if (szWhy == nullptr) continue;
    kept.emplace_back(sEntry, szWhy);
    bOk = false;
  }
  if (bOk && !DeleteFolder(sPath)) {
    kept.emplace_back(sPath, "n\xE3o removida");
    bOk = false;
  }
  return bOk;
}

std::unique_ptr<CRawFile> CEnv::OpenNoFollow(const std::string& sPath, stNameInfo& info) {
  if (!LookAtName(sPath, info) || !info.bRegular) return nullptr;
  return OpenFile(sPath, kOpenRead);
}

std::unique_ptr<CRawFile> CEnv::OpenInHeldFolder(CFileLock& /*lock*/, const std::string& sFolder,
                                                 const std::string& sName, int iFlags, unsigned uMode) {
  return OpenFile(JoinName(sFolder, sName), iFlags | kOpenOwnFile, uMode);
}

bool CEnv::RemoveInHeldFolder(CFileLock& /*lock*/, const std::string& sFolder, const std::string& sName,
                              uint64_t qwDevice, uint64_t qwInode) {
  const std::string sPath = JoinName(sFolder, sName);
  stNameInfo info;
  return LookAtName(sPath, info) && info.bRegular && info.bOwn && info.qwDevice == qwDevice &&
         info.qwInode == qwInode && DeleteFile(sPath);
}

namespace {

void FillNameInfo(const struct stat& st, stNameInfo& info) {
  info.bRegular = S_ISREG(st.st_mode);
  info.bFolder = S_ISDIR(st.st_mode);
  info.bOwn = st.st_uid == ::geteuid();
  info.dwOwner = static_cast<uint32_t>(st.st_uid);
  info.uMode = st.st_mode & 07777;
  info.dwGroup = static_cast<uint32_t>(st.st_gid);
  info.qwLinks = static_cast<uint64_t>(st.st_nlink);
  info.qwDevice = static_cast<uint64_t>(st.st_dev);
  info.qwInode = static_cast<uint64_t>(st.st_ino);
  info.qwSize = static_cast<uint64_t>(st.st_size);
  info.llModifiedNs = TimespecNs(st.st_mtim);
}

}  // namespace

std::unique_ptr<CRawFile> AdoptDescriptor(int fd) { return std::make_unique<CPosixFile>(fd); }

int DescriptorOf(CRawFile& file) {
  auto* pFile = dynamic_cast<CPosixFile*>(&file);
  return pFile != nullptr ? pFile->Descriptor() : -1;
}

bool CPosixFile::Describe(stNameInfo& info) {
  info = {};
  struct stat st;
  if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return false;
  FillNameInfo(st, info);
  return true;
}

bool CPosixEnv::LookAtName(const std::string& sPath, stNameInfo& info) {
  info = {};
  struct stat st;
  const CAt at(sPath, m_sRoot);
  if (!at.bOk() || ::fstatat(at.Dir(), at.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  FillNameInfo(st, info);
  return true;
}

std::unique_ptr<CRawFile> CPosixEnv::OpenNoFollow(const std::string& sPath, stNameInfo& info) {
  info = {};
  const CAt at(sPath, m_sRoot);
  if (!at.bOk()) return nullptr;
  const int fd = ::openat(at.Dir(), at.Name(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    LookAtName(sPath, info);
    return nullptr;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  FillNameInfo(st, info);
  // Reads of a regular file do not care for O_NONBLOCK; anything else is not read at all.
  if (!info.bRegular) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<CPosixFile>(fd);
}

bool CPosixEnv::GetPermissions(const std::string& sPath, unsigned& uMode) {
  struct stat st;
  if (!bStatAt(CAt(sPath, m_sRoot), st)) return false;
  uMode = st.st_mode & 07777;
  return true;
}

bool CPosixEnv::SetPermissions(const std::string& sPath, unsigned uMode) {
  // A symbolic link at the name fails rather than passing the mode on to its target.
  const CAt at(sPath, m_sRoot);
  return at.bOk() && ::fchmodat(at.Dir(), at.Name(), static_cast<mode_t>(uMode), AT_SYMLINK_NOFOLLOW) == 0;
}

std::unique_ptr<CFileLock> CPosixEnv::TryLockFile(const std::string& sPath) {
  const CAt at(sPath, m_sRoot);
  const int fd = at.bOk() ? OpenHeld(at.Dir(), at.Name(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600) : -1;
  if (fd < 0) return nullptr;
  // A lock file is this user's regular file: nothing planted at its name is locked or kept open.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || !bLockNow(fd)) {
    CloseHeld(fd);
    return nullptr;
  }
  return std::make_unique<CPosixFileLock>(fd);
}

std::unique_ptr<CFileLock> CPosixEnv::TryLockFolder(const std::string& sPath) {
  const CAt at(sPath, m_sRoot);
  const int fd = at.bOk() ? OpenHeld(at.Dir(), at.Name(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW) : -1;
  if (fd < 0) return nullptr;
  // A run's working folder is the user's alone: one another user put at the name between its
  // making and this open (or one group or others may enter) is never adopted. The setgid bit a
  // shared parent passes on aside.
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 0777) != 0700) {
    CloseHeld(fd);
    return nullptr;
  }
  // Checked under the lock: a folder a sweeper removed (and another made in its place) fails.
  if (!bHoldForRun(fd) || !bNamesDescriptorAt(at, fd)) {
    CloseHeld(fd);
    return nullptr;
  }
  return std::make_unique<CPosixFileLock>(fd);
}

int CPosixEnv::OpenLockParent(std::string& sFolder, std::string& sName) const {
  stUserEntry user;
  const std::string sHome = !m_sLockHome.empty() ? m_sLockHome : m_pUsers->ThisUser(user) ? user.sHome : "";
  const std::string sRuntime =
      m_sLockRuntime.empty() ? "/run/user/" + std::to_string(::geteuid()) : m_sLockRuntime;
  const std::string sInHome = (sHome.ends_with('/') ? sHome : sHome + "/") + kHomeLockFolder;
  const std::string sInRuntime = sRuntime + "/" + kRuntimeLockFolder;
  if (const int fd = OpenLockHome(sHome, *m_pUsers); fd >= 0) {
    sFolder = sInHome;
    sName = kHomeLockFolder;
    return fd;
  }
  if (const int fd = OpenLockRuntime(sRuntime); fd >= 0) {
    sFolder = sInRuntime;
    sName = kRuntimeLockFolder;
    return fd;
  }
  // A user without either (a service with a home of "/nonexistent", a dynamic user) keeps its
  // locks in its own root, when no one else may write there.
  if (const int fd = OpenLockRoot(m_sRoot, *m_pUsers); fd >= 0) {
    sFolder = RootFolderOf(m_sRoot) + "/" + kHomeLockFolder;
    sName = kHomeLockFolder;
    return fd;
  }
  // Neither: the folder the user would mend, in the home when there is one.
  sFolder = !sHome.empty() && sHome[0] == '/' ? sInHome : sInRuntime;
  return -1;
}

std::string CPosixEnv::UserLockFolder() const {
  std::string sFolder, sName;
  const int fd = OpenLockParent(sFolder, sName);
  if (fd >= 0) ::close(fd);
  return sFolder;
}

std::unique_ptr<CFileLock> CPosixEnv::TryLockUserWide(const std::string& sName, stLockRefusal& refusal) {
  refusal = {};
  std::string sLockName;
  const int fdParent = OpenLockParent(refusal.sFolder, sLockName);
  if (fdParent < 0) {
    refusal.eWhy = eLockRefusal::kNoPlace;
    ReportLockPlace(refusal.sFolder, eLockPlaceFault::kNoPlace);
    return nullptr;
  }
  const int fdFolder = OpenUserLockFolder(fdParent, sLockName, refusal.sFolder);
  ::close(fdParent);
  if (fdFolder < 0) {
    refusal.eWhy = eLockRefusal::kNoPlace;
    return nullptr;
  }
  std::unique_ptr<CFileLock> pLock;
  for (int i = 0; i < kUserLockTries && !pLock; ++i) {
    const int fd = OpenHeld(fdFolder, sName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
      refusal.eWhy = eLockRefusal::kNotOpened;
      refusal.iError = errno;
      break;
    }
    // A FIFO or a device at the name would be taken as the lock by every run alike.
    struct stat stOpen;
    if (::fstat(fd, &stOpen) != 0 || !S_ISREG(stOpen.st_mode) || stOpen.st_uid != ::geteuid()) {
      refusal.eWhy = eLockRefusal::kNotOwnFile;
      CloseHeld(fd);
      break;
    }
    const eLockTry eTry = TryLockNow(fd);
    if (eTry != eLockTry::kTaken) {
      refusal.eWhy = eTry == eLockTry::kHeldElsewhere ? eLockRefusal::kHeld : eLockRefusal::kNoLocks;
      refusal.iError = errno;
      CloseHeld(fd);
      break;
    }
    struct stat stName;
    if (::fstatat(fdFolder, sName.c_str(), &stName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &stOpen) == 0 &&
        bSameObject(stName, stOpen)) {
      pLock = std::make_unique<CUserWideLock>(fd, refusal.sFolder + "/" + sName);
    } else {
      // Its holder removed the name as it let go: another holder may have it now.
      refusal.eWhy = eLockRefusal::kHeld;
      CloseHeld(fd);
    }
  }
  ::close(fdFolder);
  return pLock;
}

void SetLockPlaceReporter(LockPlaceReporter pfnReport) { g_pfnLockPlaceReporter = pfnReport; }

bool CPosixEnv::RemoveUnheld(const std::string& sPath, bool bFolder, OwnFileNames pfnOwnNames, std::string* pRule) {
  std::string sRule;
  const bool bRemoved = [&] {
    struct stat st;
    const CAt at(sPath, m_sRoot);
    if (!at.bOk() || ::fstatat(at.Dir(), at.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (bFolder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) {
      sRule = bFolder ? "n\xE3o \xE9 pasta" : "n\xE3o \xE9 arquivo comum";
      return false;
    }
    if (st.st_uid != ::geteuid()) {
      sRule = "de outro usu\xE1rio";
      return false;
    }
    // A file with a second name is someone's: a dead run's temporary has only its own.
    if (!bFolder && st.st_nlink != 1) {
      sRule = "arquivo com outro nome";
      return false;
    }
    // A run makes its folder 0700: one its group or anybody else could enter or read is not
    // provably its. The setgid bit a shared parent passes on to it gives no one access.
    if (bFolder && (st.st_mode & kGroupOrOthers) != 0) {
      char szRule[64];
      std::snprintf(szRule, sizeof szRule, "modo %04o, com acesso de grupo ou outros",
                    static_cast<unsigned>(st.st_mode & 07777));
      sRule = szRule;
      return false;
    }
    const int fd = OpenHeld(at.Dir(), at.Name(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | (bFolder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    struct stat stOpen;
    bool bOk = ::fstat(fd, &stOpen) == 0 && bSameObject(st, stOpen) && bLockNow(fd);
    if (bOk && bFolder) {
      // Judged whole before anything goes: a folder holding anything else stays as it is.
      std::vector<std::string> names;
      bOk = bNamesInside(fd, names) && bOnlyOwnFilesInside(fd, names, pfnOwnNames, sRule);
      for (size_t i = 0; bOk && i < names.size(); ++i) bOk = ::unlinkat(fd, names[i].c_str(), 0) == 0;
    }
    // The name is checked again under the lock: what goes is what was locked.
    if (bOk) {
      bOk = bNamesDescriptorAt(at, fd) && ::unlinkat(at.Dir(), at.Name(), bFolder ? AT_REMOVEDIR : 0) == 0;
      if (bOk && bFolder) CCallerFileHold::ForgetFolders(sPath);
    }
    CloseHeld(fd);
    return bOk;
  }();
  if (pRule != nullptr) *pRule = bRemoved ? std::string() : sRule;
  return bRemoved;
}

bool CPosixEnv::RemoveHeldFolder(CFileLock& lock, const std::string& sPath, OwnFileNames pfnOwnNames,
                                 std::vector<std::pair<std::string, std::string>>& kept) {
  const auto* pHeld = dynamic_cast<const CPosixFileLock*>(&lock);
  if (pHeld == nullptr) return CEnv::RemoveHeldFolder(lock, sPath, pfnOwnNames, kept);
  const int fd = pHeld->Descriptor();
  // Through the descriptor: whatever another user renamed to the folder's name meanwhile is
  // neither listed nor emptied.
  std::vector<std::string> names;
  if (!bNamesInside(fd, names)) {
    kept.emplace_back(sPath, std::string("n\xE3o p\xF4" "de ser lida: ") + std::strerror(errno));
    return false;
  }
  bool bOk = true;
  for (const std::string& sName : names) {
    // A second name of a file elsewhere goes too: only this name is the run's.
    std::string sWhy = NotRunsOwn(fd, sName, pfnOwnNames, false);
    if (sWhy.empty() && ::unlinkat(fd, sName.c_str(), 0) != 0) sWhy = std::strerror(errno);
    if (sWhy.empty()) continue;
    kept.emplace_back(JoinName(sPath, sName), sWhy);
    bOk = false;
  }
  if (!bOk) return false;
  // Its name may lead elsewhere by now (the folder renamed away, another put in its place).
  const CAt at(sPath, m_sRoot);
  if (!bNamesDescriptorAt(at, fd)) {
    kept.emplace_back(sPath, "o nome j\xE1 n\xE3o leva \xE0 pasta da execu\xE7\xE3o, que ficou vazia onde foi posta");
    return false;
  }
  if (::unlinkat(at.Dir(), at.Name(), AT_REMOVEDIR) != 0) {
    kept.emplace_back(sPath, std::strerror(errno));
    return false;
  }
  CCallerFileHold::ForgetFolders(sPath);
  return true;
}

std::unique_ptr<CRawFile> CPosixEnv::OpenInHeldFolder(CFileLock& lock, const std::string& sFolder,
                                                      const std::string& sName, int iFlags, unsigned uMode) {
  const auto* pHeld = dynamic_cast<const CPosixFileLock*>(&lock);
  if (pHeld == nullptr) return CEnv::OpenInHeldFolder(lock, sFolder, sName, iFlags, uMode);
  int iOpen = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  if ((iFlags & kOpenRead) && (iFlags & kOpenWrite)) iOpen |= O_RDWR;
  else if (iFlags & kOpenWrite) iOpen |= O_WRONLY;
  else iOpen |= O_RDONLY;
  if (iFlags & kOpenCreate) iOpen |= O_CREAT;
  if (iFlags & kOpenAppend) iOpen |= O_APPEND;
  if (iFlags & kOpenExclusive) iOpen |= O_EXCL;
  const int fd = ::openat(pHeld->Descriptor(), sName.c_str(), iOpen, static_cast<mode_t>(uMode));
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1 ||
      ((iFlags & kOpenTruncate) && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    errno = EINVAL;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<CPosixFile>(fd);
}

bool CPosixEnv::RemoveInHeldFolder(CFileLock& lock, const std::string& sFolder, const std::string& sName,
                                   uint64_t qwDevice, uint64_t qwInode) {
  const auto* pHeld = dynamic_cast<const CPosixFileLock*>(&lock);
  if (pHeld == nullptr) return CEnv::RemoveInHeldFolder(lock, sFolder, sName, qwDevice, qwInode);
  struct stat st;
  return ::fstatat(pHeld->Descriptor(), sName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
         st.st_uid == ::geteuid() && static_cast<uint64_t>(st.st_dev) == qwDevice &&
         static_cast<uint64_t>(st.st_ino) == qwInode && ::unlinkat(pHeld->Descriptor(), sName.c_str(), 0) == 0;
}

uint32_t CPosixEnv::TickCount() { return static_cast<uint32_t>(MonotonicMs()); }

int64_t CPosixEnv::MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t CPosixEnv::WallClockMs() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

namespace {

// The offset is read from the C library for a quarter hour of UTC at a time: every zone in use
// changes its offset on a quarter hour of UTC, and a slot in which it changes anyway (an old
// local mean time, a leap second of a "right/" zone) is seen by its two ends differing and is
// converted second by second.
constexpr int64_t kZoneSlotSeconds = 900;
constexpr int64_t kSecondsPerDay = 86400;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Plain data, so that it is whole before any constructor runs: the library's own globals log,
// and so read the clock, while the shared library is being loaded.
struct stZoneSlot {
  bool bSet = false;
  bool bZoneSet = false;  // TZ was set, to szZone
  char szZone[1024] = ""; // a longer TZ is never taken as the same: the slot is read again
  int64_t llFirst = 0;    // the slot's first second
  int64_t llOffset = 0;   // local time minus UTC, in seconds
  bool bDaylight = false;
};

// The C library's zone functions take a lock of their own. The library calls them under this
// mutex with g_bInZoneCalls set; a child forked meanwhile finds the flag set, knows that lock
// may stay held for good (its holder is not in the child) and keeps to the last offset read.
CForkSafeMutex& ZoneMutex() {
  static CForkSafeMutex mutex(eAtFork::kRenewInChild);
  return mutex;
}
stZoneSlot g_zoneSlot;
bool g_bInZoneCalls = false;

int64_t CivilSecondsOf(const tm& parts) {
  return llDaysFromCivil(parts.tm_year + 1900LL, parts.tm_mon + 1, parts.tm_mday) * kSecondsPerDay +
         parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec;
}

stLocalTime FromParts(const tm& parts) {
  stLocalTime local;
  local.iYear = parts.tm_year + 1900;
  local.iMonth = parts.tm_mon + 1;
  local.iDay = parts.tm_mday;
  local.iHour = parts.tm_hour;
  local.iMinute = parts.tm_min;
  local.iSecond = parts.tm_sec;
  local.iWeekDay = parts.tm_wday;
  local.bDaylight = parts.tm_isdst > 0;
  return local;
}

stLocalTime FromCivilSeconds(int64_t llLocal, bool bDaylight) {
  const int64_t llDays = FloorDiv(llLocal, kSecondsPerDay);
  const int64_t llSecond = llLocal - llDays * kSecondsPerDay;
  int64_t llYear = 0;
  stLocalTime local;
  vCivilFromDays(llDays, &llYear, &local.iMonth, &local.iDay);
  local.iYear = static_cast<int>(llYear);
  local.iHour = static_cast<int>(llSecond / 3600);
  local.iMinute = static_cast<int>(llSecond / 60 % 60);
  local.iSecond = static_cast<int>(llSecond % 60);
  const int64_t llWeekDay = (llDays + 4) % 7;  // 1970-01-01 was a Thursday
  local.iWeekDay = static_cast<int>(llWeekDay < 0 ? llWeekDay + 7 : llWeekDay);
  local.bDaylight = bDaylight;
  return local;
}

// The C library's local time of llSeconds; only under ZoneMutex with g_bInZoneCalls set.
tm SystemLocal(int64_t llSeconds) {
  time_t t = static_cast<time_t>(llSeconds);
  tm parts{};
  localtime_r(&t, &parts);
  return parts;
}

}  // namespace

stLocalTime CPosixEnv::LocalTime(int64_t llUnixSeconds) {
  std::lock_guard<CForkSafeMutex> lock(ZoneMutex());
  stZoneSlot& slot = g_zoneSlot;
  if (g_bInZoneCalls) return FromCivilSeconds(llUnixSeconds + slot.llOffset, slot.bDaylight);
  const char* szZone = std::getenv("TZ");
  const int64_t llFirst = FloorDiv(llUnixSeconds, kZoneSlotSeconds) * kZoneSlotSeconds;
  const bool bSameZone = slot.bSet && slot.bZoneSet == (szZone != nullptr) &&
                         (szZone == nullptr || (std::strlen(szZone) < sizeof slot.szZone &&
                                                std::strcmp(slot.szZone, szZone) == 0));
  if (bSameZone && slot.llFirst == llFirst) {
    return FromCivilSeconds(llUnixSeconds + slot.llOffset, slot.bDaylight);
  }
  g_bInZoneCalls = true;
  tzset();
  const tm first = SystemLocal(llFirst);
  const tm last = SystemLocal(llFirst + kZoneSlotSeconds - 1);
  const int64_t llOffset = CivilSecondsOf(first) - llFirst;
  const bool bUniform = CivilSecondsOf(last) - (llFirst + kZoneSlotSeconds - 1) == llOffset &&
                        (first.tm_isdst > 0) == (last.tm_isdst > 0);
  const tm exact = bUniform ? first : SystemLocal(llUnixSeconds);
  g_bInZoneCalls = false;
  if (!bUniform) return FromParts(exact);
  slot.bSet = true;
  slot.bZoneSet = szZone != nullptr;
  const size_t nZone = szZone != nullptr ? std::strlen(szZone) : 0;
  if (nZone >= sizeof slot.szZone) {
    slot.bSet = false;
  } else {
    std::memcpy(slot.szZone, szZone != nullptr ? szZone : "", nZone + 1);
  }
  slot.llFirst = llFirst;
  slot.llOffset = llOffset;
  slot.bDaylight = first.tm_isdst > 0;
  return FromCivilSeconds(llUnixSeconds + llOffset, slot.bDaylight);
}

int64_t CPosixEnv::MakeLocalTime(const stLocalTime& local) {
  std::lock_guard<CForkSafeMutex> lock(ZoneMutex());
  tm parts{};
  parts.tm_year = local.iYear - 1900;
  parts.tm_mon = local.iMonth - 1;
  parts.tm_mday = local.iDay;
  parts.tm_hour = local.iHour;
  parts.tm_min = local.iMinute;
  parts.tm_sec = local.iSecond;
  parts.tm_isdst = -1;
  if (g_bInZoneCalls) return CivilSecondsOf(parts) - g_zoneSlot.llOffset;
  g_bInZoneCalls = true;
  tzset();
  const int64_t llSeconds = static_cast<int64_t>(mktime(&parts));
  g_bInZoneCalls = false;
  return llSeconds;
}

void CPosixEnv::SleepMs(uint32_t dwMs) {
  timespec ts{static_cast<time_t>(dwMs / 1000), static_cast<long>(dwMs % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

bool CPosixEnv::RandomBytes(void* pData, size_t nSize) {
  char* p = static_cast<char*>(pData);
  size_t nDone = 0;
  while (nDone < nSize) {
    ssize_t n = getrandom(p + nDone, nSize - nDone, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    nDone += static_cast<size_t>(n);
  }
  return true;
}

std::unique_ptr<CSerialDevice> CPosixEnv::OpenSerial(const std::string& sPath) {
  return OpenPosixSerialDevice(sPath);
}

void CPosixEnv::RepaintWindow(uintptr_t) {}

namespace {
CPosixEnv& DefaultEnv() {
  static CPosixEnv env;
  return env;
}
CEnv* g_pEnv = nullptr;
}  // namespace

CEnv* Env() { return g_pEnv ? g_pEnv : &DefaultEnv(); }

CEnv* SetEnv(CEnv* pEnv) {
  CEnv* pOld = Env();
  g_pEnv = pEnv;
  return pOld;
}

}  // namespace norvane
