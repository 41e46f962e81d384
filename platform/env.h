// The operating system behind one interface: files, folders, clocks, random bytes, serial
// devices and the window hook. The POSIX implementation is the default; tests install fakes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norvane {

class CSerialDevice;

// Flags of CEnv::OpenFile, combined with |.
enum : int {
  kOpenRead = 1,
  kOpenWrite = 2,
  kOpenCreate = 4,
  kOpenTruncate = 8,
  kOpenAppend = 16,
  kOpenExclusive = 32,
  // Only a regular file of this process's user with one name, never reached through a link nor
  // blocking on a FIFO or a device; a file it creates is this user's.
  kOpenOwnFile = 64,
  // With kOpenOwnFile: a file found there gets the mode given before anything is written, so
  // what it receives is no more readable than a file made now.
  kOpenSetMode = 128,
};

// What stands at a name itself (a link is not followed), or what a descriptor opened without
// following one refers to.
struct stNameInfo {
  bool bRegular = false;
  bool bFolder = false;   // neither: a link, a device, a FIFO, a socket
  bool bOwn = false;      // this process's effective user owns it
  uint32_t dwOwner = 0;   // the owning user
  unsigned uMode = 0;     // permission bits
  uint32_t dwGroup = 0;   // the owning group
  uint64_t qwLinks = 0;   // names of the file
  uint64_t qwDevice = 0;
  uint64_t qwInode = 0;
  uint64_t qwSize = 0;
  int64_t llModifiedNs = 0;
};

// Byte-level file. Positions are absolute byte offsets; no text translation happens here.
class CRawFile {
 public:
  virtual ~CRawFile() = default;
  // Both return the bytes moved, or -1 on error.
  virtual int64_t Read(void* pData, size_t nSize) = 0;
  virtual int64_t Write(const void* pData, size_t nSize) = 0;
  virtual int64_t ReadAt(void* pData, size_t nSize, uint64_t qwOffset) = 0;
  virtual int64_t WriteAt(const void* pData, size_t nSize, uint64_t qwOffset) = 0;
  // whence as for lseek: SEEK_SET, SEEK_CUR, SEEK_END. Returns the new position or -1.
  virtual int64_t Seek(int64_t llOffset, int iWhence) = 0;
  virtual int64_t Size() = 0;
  virtual bool Sync() = 0;
  virtual bool Truncate(uint64_t qwLength) = 0;
  virtual bool Close() = 0;
  // Takes an exclusive advisory lock on this file without waiting, held until it is closed,
  // and checks that sPath (a host path) still names it: false when another holder has the lock
  // or the name now names something else. It tells a live run's file from a dead run's. On a
  // file system that takes no locks the file is kept without one (RemoveUnheld, which needs
  // the lock, then removes nothing there). The default holds it at once: an environment that
  // runs no other process has nothing to keep apart.
  virtual bool TryLock(const std::string& /*sPath*/) { return true; }
  // What the open file is (fstat), to be held against what stands at a name; false where the
  // file layer cannot tell.
  virtual bool Describe(stNameInfo& /*info*/) { return false; }
  // Sets the permission bits of the open file itself (fchmod); false when it cannot.
  virtual bool SetMode(unsigned /*uMode*/) { return false; }
  // Gives the open file itself to the group dwGroup (fchown), its owner unchanged; false when it
  // cannot (the user is not in that group).
  virtual bool SetGroup(uint32_t /*dwGroup*/) { return false; }
  // The open file itself opened again to read, at its start and on its own position; null
  // where the file layer cannot.
  virtual std::unique_ptr<CRawFile> ReopenForReading() { return nullptr; }
};

// The names a run gives the files of its folder: true for one of them.
using OwnFileNames = bool (*)(std::string_view sName);

struct stFolderEntry {
  std::string sName;
  bool bIsFolder = false;
};

// What tells one state of a file from another, even when its modification time was put back.
struct stFileIdentity {
  int64_t llModifiedNs = 0;
  int64_t llChangedNs = 0;
  uint64_t qwSize = 0;
  uint64_t qwInode = 0;
  uint64_t qwDevice = 0;
  bool operator==(const stFileIdentity&) const = default;
};

struct stLocalTime {
  int iYear = 0;    // four digits
  int iMonth = 0;   // 1 to 12
  int iDay = 0;     // 1 to 31
  int iHour = 0;
  int iMinute = 0;
  int iSecond = 0;
  int iWeekDay = 0;  // 0 Sunday
  bool bDaylight = false;
};

enum class eCreateFolder { kCreated, kExists, kFailed };

// An advisory lock on a file, held until the object is destroyed.
class CFileLock {
 public:
  virtual ~CFileLock() = default;
};

// Why a user-wide lock (CEnv::TryLockUserWide) was not taken.
enum class eLockRefusal {
  kHeld,       // another holder has it
  kNoPlace,    // the folder of the user's locks cannot be used; the lock-place reporter said why
  kNotOpened,  // its file could not be made or opened in that folder (iError)
  kNoLocks,    // the file system of that folder takes no locks (iError)
  kNotOwnFile, // what stands at its name is not this user's regular file (a FIFO, a device)
};
struct stLockRefusal {
  eLockRefusal eWhy = eLockRefusal::kHeld;
  std::string sFolder;  // the folder of the user's locks
  int iError = 0;       // errno
};

// Why the root, or a folder on the way from it to a path under it, is not used.
enum class eRootFault {
  kNone,
  kNoRoot,          // no root could be chosen: no variable names one and the user has no home
  kNotAbsolute,     // the root is a relative path (NORVANE_ROOT, XDG_DATA_HOME or HOME was)
  kNotAFolder,      // a file, a dangling link or something unreadable stands at the name of the
                    // root or of a folder above it (below the root, only folders are judged)
  kOtherOwner,      // another user owns it (or, above the root, a user other than root), or
                    // a link on the way is not this user's or root's
  kOthersMayWrite,  // a group other than the user's private one, or others, may write it (above
                    // the root: without the sticky bit)
};

// Why a name the caller gives to read, sign or rename is refused (CEnv::OpenCallerName;
// platform/caller_file.h says it in the log's words).
enum class eCallerFileFault {
  kNone,
  kNotOpened,           // the walk or the open failed (no access, too many links, an error)
  kMissing,             // nothing at the name, or at a name on the way to it
  kLinkAtName,          // a link at the final name, whoever owns it
  kNotRegular,          // a folder, a FIFO, a device or a socket at the final name
  kNotAFolderOnWay,     // a name on the way to it is neither a folder nor a link
  kOthersFileInShared,  // another user's file in a folder others than its owner and root may write
  kOthersFolderOnWay,   // another user's folder (or link) on the way, in a folder others may write
  kOthersLinkOnWay,     // a link on the way that is neither this user's nor root's
};

// The folder that holds the final name a caller's name led to, held open by the walk that found
// it (CEnv::OpenCallerName).
class CCallerFolder {
 public:
  virtual ~CCallerFolder() = default;
  // Gives the file found, open as file, the name sNewName (one name, no separator) in this
  // folder, never replacing what stands there and never giving it to another file that stands
  // at the found name by then. False when it cannot.
  virtual bool GiveName(CRawFile& file, const std::string& sNewName) = 0;
};

// This process's user and a group as the password and group databases give them. Tests put
// their own in place of the databases (CPosixEnv::SetUserLookup), so they need no real users.
struct stUserEntry {
  std::string sName;
  std::string sHome;
  uint32_t dwGroup = 0;  // the primary group
};
struct stGroupEntry {
  std::string sName;
  std::vector<std::string> members;  // the members the group database lists by name
};
class CUserLookup {
 public:
  virtual ~CUserLookup() = default;
  // The entry of this process's effective user; false when the database has none.
  virtual bool ThisUser(stUserEntry& user) const;
  // False when the database has no such group.
  virtual bool Group(uint32_t dwGroup, stGroupEntry& group) const;
  // True when a user other than this process's has dwGroup as primary group, or when the
  // password database could not be read to its end (a group is never taken for private on a
  // guess).
  virtual bool OthersHavePrimaryGroup(uint32_t dwGroup) const;
};
// The system's databases (getpwuid_r, getgrgid_r).
const CUserLookup& SystemUsers();
// True when dwGroup is this user's private group: the user's primary group, named as the user,
// listing no other member, and no other user's primary group. A folder only that group may write
// is the user's alone.
bool IsPrivateGroup(uint32_t dwGroup, const CUserLookup& users);

class CEnv {
 public:
  virtual ~CEnv() = default;

  // Root folder under which printer-style absolute paths ("\dir\file", "C:\dir") live.
  virtual std::string Root() const = 0;
  // Whether the root and every folder on the way from it to sHostPath (a path under it) may
  // hold the library's files: each that exists is this user's (above the root, this user's or
  // root's) and no other user may write it (its group only when that is the user's private
  // group; above the root, a folder with the sticky bit may be shared), so no one else can
  // plant or replace anything there. A link on the way is taken only when it is this user's or
  // root's (as the kernel's protected links take one in a shared folder), so no one else can
  // point it elsewhere once judged; it is followed and the real folders judged, each from "/":
  // those a link leads through as folders above the root. sHostPath itself is looked at
  // only when it is a folder. sFolder gets the first folder refused (for kNoRoot and
  // kNotAbsolute, the root as set). The default, for an environment without users, refuses
  // nothing.
  virtual eRootFault CheckUnderRoot(const std::string& /*sHostPath*/, std::string& /*sFolder*/) const {
    return eRootFault::kNone;
  }

  // CheckUnderRoot with the folder sBase (a host path) in the root's place: a data folder outside
  // the root is held to the root's rule. The default refuses nothing.
  virtual eRootFault CheckUnderFolder(const std::string& /*sBase*/, const std::string& /*sHostPath*/,
                                      std::string& /*sFolder*/) const {
    return eRootFault::kNone;
  }
  // The process's file creation mask (umask), read without changing it. The default, for an
  // environment without one: 022.
  virtual unsigned CreationMask() { return 022; }

  // Files and folders. Every path here is a host path (already translated).
  virtual std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags,
                                             unsigned uMode = 0644) = 0;
  virtual bool Exists(const std::string& sPath) = 0;
  virtual bool IsFolder(const std::string& sPath) = 0;
  virtual bool DeleteFile(const std::string& sPath) = 0;
  // Replaces the destination when it exists.
  virtual bool RenameFile(const std::string& sFrom, const std::string& sTo) = 0;
  // Fails, both files left as they were, when the destination exists.
  virtual bool RenameFileNoReplace(const std::string& sFrom, const std::string& sTo) = 0;
  virtual eCreateFolder CreateFolder(const std::string& sPath, unsigned uMode = 0755) = 0;
  virtual bool DeleteFolder(const std::string& sPath) = 0;
  virtual bool ListFolder(const std::string& sPath, std::vector<stFolderEntry>& entries) = 0;
  virtual bool SyncFolder(const std::string& sPath) = 0;
  virtual bool GetIdentity(const std::string& sPath, stFileIdentity& identity) = 0;
  virtual bool GetPermissions(const std::string& sPath, unsigned& uMode) = 0;
  virtual bool SetPermissions(const std::string& sPath, unsigned uMode) = 0;
  // True when the name sPath itself (not what a link leads to) is a regular file of this
  // process's user. The default, for an environment without links or users: a file, not a folder.
  virtual bool IsOwnPlainFile(const std::string& sPath) { return Exists(sPath) && !IsFolder(sPath); }
  // What the name sPath itself is (lstat); false when nothing stands there. The default, for an
  // environment without links or users: a file or a folder of this user with one name.
  virtual bool LookAtName(const std::string& sPath, stNameInfo& info);
  // Opens sPath for reading only when the name itself is a regular file (never through a link,
  // never blocking on a FIFO or device); info gets what the opened object is (fstat), so a check
  // of it is a check of what will be read, whatever the name holds by then. Null when nothing
  // could be opened or it is not a regular file (info then says what was found, when anything).
  virtual std::unique_ptr<CRawFile> OpenNoFollow(const std::string& sPath, stNameInfo& info);
  // Resolves a name the caller gives to read, sign or rename (a host path) once, one name at
  // a time from "/" through descriptors, and opens what it found (kOpenRead, with kOpenWrite to
  // write in place; never blocking): a name found in a folder that users other than its owner
  // and root may write (its group or others, sticky or not; an ACL shows in the group bits) must
  // be this user's or root's; a link on the way is followed only when it is this user's or
  // root's; the final name must be a regular file. Null, with eFault saying why, when refused;
  // ppFolder, when given, gets the final name's folder held. The default, for an environment
  // without descriptors, judges each name by looking at it.
  virtual std::unique_ptr<CRawFile> OpenCallerName(const std::string& sHostPath, int iFlags, eCallerFileFault& eFault,
                                                   std::unique_ptr<CCallerFolder>* ppFolder = nullptr);
  // Takes an exclusive advisory lock on a file (created owner-only when missing) without
  // waiting; null when another holder has it or the file cannot be opened. It keeps processes
  // of the library apart, not other programs. The default grants every request: an environment
  // that runs no other process has nothing to keep apart.
  virtual std::unique_ptr<CFileLock> TryLockFile(const std::string& /*sPath*/) {
    return std::make_unique<CFileLock>();
  }
  // The same lock on a folder that exists (never through a link at its name), held for the
  // folder's life; null when another holder has it or sPath no longer names the folder opened.
  // Without locks on the file system, as TryLock.
  virtual std::unique_ptr<CFileLock> TryLockFolder(const std::string& /*sPath*/) {
    return std::make_unique<CFileLock>();
  }
  // Takes the lock sName (a file name) in the place that every process of this user shares,
  // whatever its root, without waiting; null, with refusal saying why, when another holder has
  // it or the place cannot be used. The default keeps it in the root: an environment that runs
  // no other process has no wider place to share.
  virtual std::unique_ptr<CFileLock> TryLockUserWide(const std::string& sName, stLockRefusal& refusal) {
    refusal = {eLockRefusal::kHeld, Root(), 0};
    return TryLockFile(Root() + "/" + sName);
  }
  // Removes what a dead run left at sPath, only when no live holder has its lock (taken, and
  // held while it goes) and it is provably that run's: a file (bFolder false) that is this
  // user's regular file with one name; a folder that is this user's, not a link, that neither its
  // group nor others may enter, read or write (the setgid bit a shared parent passes on aside), holding
  // only regular files of this user with one name each, named as pfnOwnNames allows (null: any
  // name). Nothing inside is followed or walked into, and a folder holding anything else is left
  // whole. False when it stayed; pRule, when given, then gets the rule it failed (empty when
  // nothing stood there or a live run holds it).
  // The default removes nothing: without other processes nothing is dead.
  virtual bool RemoveUnheld(const std::string& /*sPath*/, bool /*bFolder*/, OwnFileNames /*pfnOwnNames*/ = nullptr,
                            std::string* /*pRule*/ = nullptr) {
    return false;
  }
  // Empties a live run's own folder, held by lock (TryLockFolder of sPath), of the regular files
  // of this user in it whose names pfnOwnNames allows (null: any name), through the descriptor
  // the lock holds: never by its path, never into a folder inside it, never through a link.
  // Then removes the folder, only while sPath still names the folder held. kept gets each name
  // left (the folder too, when it stays) with why. False when anything stayed. The default, for
  // an environment without descriptors or other users, works by the path.
  virtual bool RemoveHeldFolder(CFileLock& lock, const std::string& sPath, OwnFileNames pfnOwnNames,
                                std::vector<std::pair<std::string, std::string>>& kept);

  // Opens the file sName in a folder held by lock (TryLockFolder of sFolder), through the
  // descriptor the lock holds: never by the folder's path, never through a link, never blocking
  // on a FIFO or device, and only a regular file of this user with one name. The default, for an
  // environment without descriptors or other users, opens it by its path as kOpenOwnFile.
  virtual std::unique_ptr<CRawFile> OpenInHeldFolder(CFileLock& lock, const std::string& sFolder,
                                                     const std::string& sName, int iFlags, unsigned uMode = 0600);
  // Removes the file sName of a folder held by lock, through its descriptor, only while that name
  // itself is the file qwDevice/qwInode (a regular file of this user); false when anything else
  // stands there or it could not go. The default works by the path.
  virtual bool RemoveInHeldFolder(CFileLock& lock, const std::string& sFolder, const std::string& sName,
                                  uint64_t qwDevice, uint64_t qwInode);

  // Clocks. The tick is 32-bit milliseconds and wraps; durations use the monotonic clock.
  virtual uint32_t TickCount() = 0;
  virtual int64_t MonotonicMs() = 0;
  virtual int64_t WallClockMs() = 0;  // milliseconds since 1970-01-01 UTC
  // Honours TZ. The POSIX environment reads the zone's offset from the C library once per
  // quarter hour of UTC (and whenever TZ changes), so a log line takes none of its locks.
  virtual stLocalTime LocalTime(int64_t llUnixSeconds) = 0;
  virtual int64_t MakeLocalTime(const stLocalTime& local) = 0;  // inverse of LocalTime
  virtual void SleepMs(uint32_t dwMs) = 0;

  // Cryptographically strong random bytes from the operating system.
  virtual bool RandomBytes(void* pData, size_t nSize) = 0;

  // Serial device at a host path (a tty, a pseudo-terminal); null when it cannot be opened.
  virtual std::unique_ptr<CSerialDevice> OpenSerial(const std::string& sPath) = 0;

  // The caller's window repaint; nothing to do on Linux.
  virtual void RepaintWindow(uintptr_t hWindow) = 0;

  // Convenience: the local time now.
  stLocalTime Now() { return LocalTime(WallClockMs() / 1000); }
};

// The environment every part of the library uses.
CEnv* Env();
// Installs another environment (tests); null puts the default back. Returns the previous one.
CEnv* SetEnv(CEnv* pEnv);

// The default POSIX environment. Its root is DefaultRootFolder(); SetRoot overrides it.
// Under the root, and under a data folder outside it (PrivateDataFolder), every file is opened
// as with kOpenOwnFile (a second name allowed), and a folder it makes there is 0700 and one
// found there is used only as CheckUnderRoot allows: the path is followed through its links and
// every real folder it passes is judged, from "/". Every file it opens is opened without
// blocking and used only when it is a regular file: a FIFO, a device or a socket at any name
// fails at once (errno left as it was), never waits.
class CPosixEnv : public CEnv {
 public:
  CPosixEnv();
  std::string Root() const override;
  void SetRoot(const std::string& sRoot);
  eRootFault CheckUnderRoot(const std::string& sHostPath, std::string& sFolder) const override;
  eRootFault CheckUnderFolder(const std::string& sBase, const std::string& sHostPath,
                              std::string& sFolder) const override;
  // Read from /proc/self/status; where that cannot be read, taken by setting it and putting it back.
  unsigned CreationMask() override;

  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags,
                                     unsigned uMode = 0644) override;
  bool Exists(const std::string& sPath) override;
  bool IsFolder(const std::string& sPath) override;
  bool DeleteFile(const std::string& sPath) override;
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override;
  bool RenameFileNoReplace(const std::string& sFrom, const std::string& sTo) override;
  eCreateFolder CreateFolder(const std::string& sPath, unsigned uMode = 0755) override;
  bool DeleteFolder(const std::string& sPath) override;
  bool ListFolder(const std::string& sPath, std::vector<stFolderEntry>& entries) override;
  bool SyncFolder(const std::string& sPath) override;
  bool GetIdentity(const std::string& sPath, stFileIdentity& identity) override;
  bool GetPermissions(const std::string& sPath, unsigned& uMode) override;
  bool SetPermissions(const std::string& sPath, unsigned uMode) override;
  bool IsOwnPlainFile(const std::string& sPath) override;
  bool LookAtName(const std::string& sPath, stNameInfo& info) override;
  std::unique_ptr<CRawFile> OpenNoFollow(const std::string& sPath, stNameInfo& info) override;
  // Without /proc, a name is given through the held folder by a rename checked afterwards.
  std::unique_ptr<CRawFile> OpenCallerName(const std::string& sHostPath, int iFlags, eCallerFileFault& eFault,
                                           std::unique_ptr<CCallerFolder>* ppFolder = nullptr) override;
  std::unique_ptr<CFileLock> TryLockFile(const std::string& sPath) override;
  std::unique_ptr<CFileLock> TryLockFolder(const std::string& sPath) override;
  // In UserLockFolder(), made 0700 when missing and refused (reported) unless it is a folder,
  // not a link, of this user's alone (0700). The lock is taken only on this user's regular file
  // (kNotOwnFile otherwise); the file goes when its holder lets it go.
  std::unique_ptr<CFileLock> TryLockUserWide(const std::string& sName, stLockRefusal& refusal) override;
  bool RemoveUnheld(const std::string& sPath, bool bFolder, OwnFileNames pfnOwnNames = nullptr,
                    std::string* pRule = nullptr) override;
  bool RemoveHeldFolder(CFileLock& lock, const std::string& sPath, OwnFileNames pfnOwnNames,
                        std::vector<std::pair<std::string, std::string>>& kept) override;
  std::unique_ptr<CRawFile> OpenInHeldFolder(CFileLock& lock, const std::string& sFolder, const std::string& sName,
                                             int iFlags, unsigned uMode = 0600) override;
  bool RemoveInHeldFolder(CFileLock& lock, const std::string& sFolder, const std::string& sName, uint64_t qwDevice,
                          uint64_t qwInode) override;

  // The folder of the user-wide locks, in a place no other user can make or replace:
  // "<home>/.norvane-locks", the home being the one the password database gives this
  // process's user (never $HOME), when it is a folder of this user or root that no other user
  // may write (its group only when that is the user's private group), in which the folder
  // stands or this user may make it; else
  // "<runtime>/norvane-locks" when the runtime folder "/run/user/<user id>" is this user's
  // alone (0700, not a link); else "<root>/.norvane-locks" when the root exists and
  // CheckUnderRoot takes it (a user without a home, a service with a root of its own: runs of
  // two roots of that user on one prefix are then not kept apart); else none, and every
  // user-wide lock is refused (reported). Never a place the other environment variables name:
  // a cron job, a service and a desktop program of one user all find the same folder. Without
  // a place, the folder it would have used in the home (or, without a home, in the runtime
  // folder).
  std::string UserLockFolder() const;
  // Tests: another home and another runtime folder in place of the user's.
  void SetLockHome(const std::string& sHome) { m_sLockHome = sHome; }
  void SetLockRuntime(const std::string& sRuntime) { m_sLockRuntime = sRuntime; }
  // Tests: other password and group databases; null puts the system's back.
  void SetUserLookup(const CUserLookup* pUsers) { m_pUsers = pUsers != nullptr ? pUsers : &SystemUsers(); }

  uint32_t TickCount() override;
  int64_t MonotonicMs() override;
  int64_t WallClockMs() override;
  stLocalTime LocalTime(int64_t llUnixSeconds) override;
  int64_t MakeLocalTime(const stLocalTime& local) override;
  void SleepMs(uint32_t dwMs) override;

  bool RandomBytes(void* pData, size_t nSize) override;
  std::unique_ptr<CSerialDevice> OpenSerial(const std::string& sPath) override;
  void RepaintWindow(uintptr_t hWindow) override;

 private:
  // Opens the parent of the lock folder (the home or the runtime folder) and names the lock
  // folder in it; -1 when the user has neither usable.
  int OpenLockParent(std::string& sFolder, std::string& sName) const;

  std::string m_sRoot;
  std::string m_sLockHome;     // empty: the password database's
  std::string m_sLockRuntime;  // empty: /run/user/<user id>
  const CUserLookup* m_pUsers;
};

// Why the folder of the user-wide locks was refused.
enum class eLockPlaceFault {
  kNotMade,       // missing and could not be made, or could not be opened
  kNotAFolder,    // a link or a file stands at its name
  kOtherOwner,    // another user owns it
  kWrongMode,     // its permissions are not 0700
  kNoPlace,       // the user has no usable home and no runtime folder of their own
};
// Called with the folder and the fault each time the place is refused; the library log
// installs one that writes it. Null reports nothing.
using LockPlaceReporter = void (*)(const std::string& sFolder, eLockPlaceFault eFault);
void SetLockPlaceReporter(LockPlaceReporter pfnReport);

// The default root folder: $NORVANE_ROOT, else $XDG_DATA_HOME/norvane, else
// <home>/.local/share/norvane, the home being $HOME or, without one, the password database's.
// Never a shared folder: without any home it is empty, a root CheckUnderRoot refuses, as it
// refuses one a relative variable made.
std::string DefaultRootFolder(const CUserLookup& users = SystemUsers());

}  // namespace norvane
