#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/serial_device.h"

namespace norvane {

namespace {

// How deep a dead run's folder is walked; the library's own nest far less.
constexpr int kDeepestLeftover = 32;

enum class eLockTry { kTaken, kHeldElsewhere, kNoLocksHere };

eLockTry TryLockNow(int fd) {
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r == 0) return eLockTry::kTaken;
  return errno == EWOULDBLOCK ? eLockTry::kHeldElsewhere : eLockTry::kNoLocksHere;
}

bool bLockNow(int fd) { return TryLockNow(fd) == eLockTry::kTaken; }

// A run's own folder or file: locked, or on a file system that takes no locks (where no sweep
// can take one either, so nothing there is ever removed as dead).
bool bHoldForRun(int fd) { return TryLockNow(fd) != eLockTry::kHeldElsewhere; }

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

// Removes everything inside the folder open at fd, reached only through that descriptor, so a
// link or a folder swapped in by name is never followed.
bool bRemoveInside(int fd, int iDepth) {
  if (iDepth > kDeepestLeftover) return false;
  const int fdList = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fdList < 0) return false;
  DIR* pDir = ::fdopendir(fdList);
  if (pDir == nullptr) {
    ::close(fdList);
    return false;
  }
  std::vector<std::string> names;
  while (dirent* pEntry = ::readdir(pDir)) {
    const std::string sName = pEntry->d_name;
    if (sName != "." && sName != "..") names.push_back(sName);
  }
  ::closedir(pDir);
  bool bOk = true;
  for (const std::string& sName : names) {
    struct stat st;
    if (::fstatat(fd, sName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      bOk = false;
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      const int fdSub = ::openat(fd, sName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fdSub < 0) {
        bOk = false;
        continue;
      }
      bOk = bRemoveInside(fdSub, iDepth + 1) && bOk;
      ::close(fdSub);
      bOk = ::unlinkat(fd, sName.c_str(), AT_REMOVEDIR) == 0 && bOk;
    } else {
      bOk = ::unlinkat(fd, sName.c_str(), 0) == 0 && bOk;
    }
  }
  return bOk;
}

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
  bool TryLock(const std::string& sPath) override {
    if (m_fd < 0 || !bHoldForRun(m_fd)) return false;
    if (bNamesDescriptor(sPath, m_fd)) return true;
    ::flock(m_fd, LOCK_UN);
    return false;
  }
  bool Close() override {
    if (m_fd < 0) return true;
    int r = ::close(m_fd);
    m_fd = -1;
    return r == 0;
  }

 private:
  int m_fd;
};

// flock locks belong to the open file description, so two opens in one process also exclude
// each other, and the lock goes with the descriptor when the process ends.
class CPosixFileLock : public CFileLock {
 public:
  explicit CPosixFileLock(int fd) : m_fd(fd) {}
  ~CPosixFileLock() override {
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
  }

 private:
  int m_fd;
};

int64_t TimespecNs(const timespec& ts) {
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace

std::string DefaultRootFolder() {
  if (const char* szRoot = std::getenv("NORVANE_ROOT"); szRoot && *szRoot) return szRoot;
  if (const char* szData = std::getenv("XDG_DATA_HOME"); szData && *szData) {
    return std::string(szData) + "/norvane";
  }
  const char* szHome = std::getenv("HOME");
  return std::string(szHome && *szHome ? szHome : "/tmp") + "/.local/share/norvane";
}

CPosixEnv::CPosixEnv() : m_sRoot(DefaultRootFolder()) {}

std::string CPosixEnv::Root() const { return m_sRoot; }
void CPosixEnv::SetRoot(const std::string& sRoot) { m_sRoot = sRoot; }

std::unique_ptr<CRawFile> CPosixEnv::OpenFile(const std::string& sPath, int iFlags,
                                              unsigned uMode) {
  int iOpen = O_CLOEXEC;
  if ((iFlags & kOpenRead) && (iFlags & kOpenWrite)) iOpen |= O_RDWR;
  else if (iFlags & kOpenWrite) iOpen |= O_WRONLY;
  else iOpen |= O_RDONLY;
  if (iFlags & kOpenCreate) iOpen |= O_CREAT;
  if (iFlags & kOpenTruncate) iOpen |= O_TRUNC;
  if (iFlags & kOpenAppend) iOpen |= O_APPEND;
  if (iFlags & kOpenExclusive) iOpen |= O_EXCL;
  // What the library creates or writes is never reached through a symbolic link planted at its
  // name; reading a caller's file through one stays possible.
  if (iFlags & (kOpenWrite | kOpenCreate)) iOpen |= O_NOFOLLOW;
  int fd = ::open(sPath.c_str(), iOpen, static_cast<mode_t>(uMode));
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<CPosixFile>(fd);
}

bool CPosixEnv::Exists(const std::string& sPath) {
  struct stat st;
  return ::stat(sPath.c_str(), &st) == 0;
}

bool CPosixEnv::IsFolder(const std::string& sPath) {
  struct stat st;
  return ::stat(sPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CPosixEnv::DeleteFile(const std::string& sPath) { return ::unlink(sPath.c_str()) == 0; }

bool CPosixEnv::RenameFile(const std::string& sFrom, const std::string& sTo) {
  return ::rename(sFrom.c_str(), sTo.c_str()) == 0;
}

bool CPosixEnv::RenameFileNoReplace(const std::string& sFrom, const std::string& sTo) {
  if (::renameat2(AT_FDCWD, sFrom.c_str(), AT_FDCWD, sTo.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a new link fails on an existing name just the same.
  if (::link(sFrom.c_str(), sTo.c_str()) != 0) return false;
  if (::unlink(sFrom.c_str()) == 0) return true;
  ::unlink(sTo.c_str());
  return false;
}

eCreateFolder CPosixEnv::CreateFolder(const std::string& sPath, unsigned uMode) {
  std::string s = sPath;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  if (::mkdir(s.c_str(), static_cast<mode_t>(uMode)) == 0) return eCreateFolder::kCreated;
  if (errno == EEXIST && IsFolder(s)) return eCreateFolder::kExists;
  return eCreateFolder::kFailed;
}

bool CPosixEnv::DeleteFolder(const std::string& sPath) { return ::rmdir(sPath.c_str()) == 0; }

bool CPosixEnv::ListFolder(const std::string& sPath, std::vector<stFolderEntry>& entries) {
  entries.clear();
  DIR* pDir = ::opendir(sPath.c_str());
  if (pDir == nullptr) return false;
  while (dirent* pEntry = ::readdir(pDir)) {
    std::string sName = pEntry->d_name;
    if (sName == "." || sName == "..") continue;
    stFolderEntry entry;
    entry.sName = sName;
    // A symbolic link to a folder is not a folder of this one: whoever walks the list never
    // descends through it.
    struct stat st;
    entry.bIsFolder = ::lstat((sPath + "/" + sName).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries.push_back(std::move(entry));
  }
  ::closedir(pDir);
  return true;
}

bool CPosixEnv::SyncFolder(const std::string& sPath) {
  int fd = ::open(sPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool bOk = ::fsync(fd) == 0;
  ::close(fd);
  return bOk;
}

bool CPosixEnv::GetIdentity(const std::string& sPath, stFileIdentity& identity) {
  struct stat st;
  if (::stat(sPath.c_str(), &st) != 0) return false;
  identity.llModifiedNs = TimespecNs(st.st_mtim);
  identity.llChangedNs = TimespecNs(st.st_ctim);
  identity.qwSize = static_cast<uint64_t>(st.st_size);
  identity.qwInode = static_cast<uint64_t>(st.st_ino);
  identity.qwDevice = static_cast<uint64_t>(st.st_dev);
  return true;
}

bool CPosixEnv::LinkFile(const std::string& sFrom, const std::string& sTo) {
  return ::linkat(AT_FDCWD, sFrom.c_str(), AT_FDCWD, sTo.c_str(), 0) == 0;
}

bool CPosixEnv::IsOwnPlainFile(const std::string& sPath) {
  struct stat st;
  if (::lstat(sPath.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool CPosixEnv::GetPermissions(const std::string& sPath, unsigned& uMode) {
  struct stat st;
  if (::stat(sPath.c_str(), &st) != 0) return false;
  uMode = st.st_mode & 07777;
  return true;
}

bool CPosixEnv::SetPermissions(const std::string& sPath, unsigned uMode) {
  // A symbolic link at the name fails rather than passing the mode on to its target.
  return ::fchmodat(AT_FDCWD, sPath.c_str(), static_cast<mode_t>(uMode), AT_SYMLINK_NOFOLLOW) == 0;
}

std::unique_ptr<CFileLock> CPosixEnv::TryLockFile(const std::string& sPath) {
  int fd = ::open(sPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  if (!bLockNow(fd)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<CPosixFileLock>(fd);
}

std::unique_ptr<CFileLock> CPosixEnv::TryLockFolder(const std::string& sPath) {
  const int fd = ::open(sPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Checked under the lock: a folder a sweeper removed (and another made in its place) fails.
  if (!bHoldForRun(fd) || !bNamesDescriptor(sPath, fd)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<CPosixFileLock>(fd);
}

bool CPosixEnv::RemoveUnheld(const std::string& sPath, bool bFolder) {
  struct stat st;
  if (::lstat(sPath.c_str(), &st) != 0 || st.st_uid != ::geteuid()) return false;
  if (bFolder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return false;
  const int fd = ::open(sPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC |
                                           (bFolder ? O_DIRECTORY : 0));
  if (fd < 0) return false;
  struct stat stOpen;
  bool bOk = ::fstat(fd, &stOpen) == 0 && bSameObject(st, stOpen) && bLockNow(fd);
  if (bOk && bFolder) bOk = bRemoveInside(fd, 0);
  // The name is checked again under the lock: what goes is what was locked.
  if (bOk) {
    bOk = bNamesDescriptor(sPath, fd) &&
          (bFolder ? ::rmdir(sPath.c_str()) : ::unlink(sPath.c_str())) == 0;
  }
  ::close(fd);
  return bOk;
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

stLocalTime CPosixEnv::LocalTime(int64_t llUnixSeconds) {
  tzset();
  time_t t = static_cast<time_t>(llUnixSeconds);
  tm parts{};
  localtime_r(&t, &parts);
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

int64_t CPosixEnv::MakeLocalTime(const stLocalTime& local) {
  tzset();
  tm parts{};
  parts.tm_year = local.iYear - 1900;
  parts.tm_mon = local.iMonth - 1;
  parts.tm_mday = local.iDay;
  parts.tm_hour = local.iHour;
  parts.tm_min = local.iMinute;
  parts.tm_sec = local.iSecond;
  parts.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&parts));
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
