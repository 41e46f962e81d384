// The walk of a name the caller gives to read, sign or rename: one name at a time from "/",
// each found through the folder already held, so what is judged is what is used.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <memory>
#include <string>
#include <string_view>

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

// A descriptor closed with its holder.
class CDescriptor {
 public:
  explicit CDescriptor(int fd = -1) : m_fd(fd) {}
  ~CDescriptor() { Reset(); }
  CDescriptor(const CDescriptor&) = delete;
  CDescriptor& operator=(const CDescriptor&) = delete;
  int Get() const { return m_fd; }
  int Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }
  void Reset(int fd = -1) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }

 private:
  int m_fd;
};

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

std::unique_ptr<CRawFile> CPosixEnv::OpenCallerName(const std::string& sHostPath, int iFlags,
                                                    eCallerFileFault& eFault,
                                                    std::unique_ptr<CCallerFolder>* ppFolder) {
  eFault = eCallerFileFault::kNotOpened;
  std::deque<std::string> names;
  SplitNames(sHostPath, names, false);
  const bool bAbsolute = !sHostPath.empty() && sHostPath[0] == '/';
  CDescriptor folder(::open(bAbsolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat stFolder;
  if (folder.Get() < 0 || ::fstat(folder.Get(), &stFolder) != 0) return nullptr;
  if (names.empty()) {
    eFault = eCallerFileFault::kNotRegular;
    return nullptr;
  }
  int iLinks = 0;
  while (!names.empty()) {
    const std::string sName = std::move(names.front());
    names.pop_front();
    const bool bLast = names.empty();
    if (sName == "." && !bLast) continue;
    // What is opened here is looked at, never read: a FIFO or a device is not touched.
    CDescriptor next(::openat(folder.Get(), sName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (next.Get() < 0) {
      eFault = errno == ENOENT ? eCallerFileFault::kMissing
               : errno == ENOTDIR ? eCallerFileFault::kNotAFolderOnWay
                                  : eCallerFileFault::kNotOpened;
      return nullptr;
    }
    if (::fstat(next.Get(), &st) != 0) return nullptr;
    const bool bLink = S_ISLNK(st.st_mode);
    if (bLast && bLink) {
      eFault = eCallerFileFault::kLinkAtName;
      return nullptr;
    }
    // ".." is no entry another user can replace: it is the parent of the folder held.
    if (sName != ".." && bOthersMayWrite(stFolder.st_mode) && !bUsersOrRoots(st.st_uid)) {
      eFault = bLast ? eCallerFileFault::kOthersFileInShared : eCallerFileFault::kOthersFolderOnWay;
      return nullptr;
    }
    if (bLink) {
      if (!bUsersOrRoots(st.st_uid)) {
        eFault = eCallerFileFault::kOthersLinkOnWay;
        return nullptr;
      }
      if (++iLinks > kMostLinks) return nullptr;
      std::string sTarget(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 1, '\0');
      const ssize_t n = ::readlinkat(next.Get(), "", sTarget.data(), sTarget.size());
      if (n <= 0 || static_cast<size_t>(n) >= sTarget.size()) return nullptr;
      sTarget.resize(static_cast<size_t>(n));
      SplitNames(sTarget, names, true);
      if (sTarget[0] == '/') {
        folder.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() < 0 || ::fstat(folder.Get(), &stFolder) != 0) return nullptr;
      }
      // A link to "/" itself leaves the way at "/": its final name is a folder.
      if (names.empty()) {
        eFault = eCallerFileFault::kNotRegular;
        return nullptr;
      }
      continue;
    }
    if (!bLast) {
      if (!S_ISDIR(st.st_mode)) {
        eFault = eCallerFileFault::kNotAFolderOnWay;
        return nullptr;
      }
      folder.Reset(next.Release());
      stFolder = st;
      continue;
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
    if (file.Get() < 0 && errno != EACCES && errno != EPERM) file.Reset(::openat(folder.Get(), sName.c_str(), iOpen));
    struct stat stOpen;
    if (file.Get() < 0 || ::fstat(file.Get(), &stOpen) != 0) return nullptr;
    if (stOpen.st_dev != st.st_dev || stOpen.st_ino != st.st_ino) {
      // Another file was put at the name between the look and the open.
      eFault = !bUsersOrRoots(stOpen.st_uid) && bOthersMayWrite(stFolder.st_mode) ? eCallerFileFault::kOthersFileInShared
                                                                               : eCallerFileFault::kNotOpened;
      return nullptr;
    }
    ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    if (ppFolder != nullptr) *ppFolder = std::make_unique<CPosixCallerFolder>(folder.Release(), sName);
    eFault = eCallerFileFault::kNone;
    return AdoptDescriptor(file.Release());
  }
  return nullptr;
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
