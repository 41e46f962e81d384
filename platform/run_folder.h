// Private working places of a run: a folder made for it alone, and temporary names beside a
// final file that no other process can guess. Both keep two runs of one printer, or a planted
// file or link, out of each other's way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/env.h"

namespace norvane {

class CFileLock;
class CFileStream;
class CRawFile;
struct stLockRefusal;

// A folder made for one run (0700, a fresh unpredictable name inside a given folder), held
// open under an advisory lock that dies with its process, and emptied of the run's own files
// through that descriptor and removed when the object goes (CEnv::RemoveHeldFolder): another
// user who renames it away, or puts a folder of the user's at its name, costs the run nothing
// but the folder left behind, reported. Making one first removes the folders of the same naming in the same place that
// dead runs left (a kill, a power cut): the lock tells them from live ones, and only a folder
// provably a dead run's goes (CEnv::RemoveUnheld); any other is left, reported.
class CRunFolder {
 public:
  CRunFolder();
  ~CRunFolder();
  CRunFolder(const CRunFolder&) = delete;
  CRunFolder& operator=(const CRunFolder&) = delete;

  // Makes "<sParent><szPrefix><12 hex digits>" followed by the separator sParent ends with ("\"
  // when it ends with none). sParent is a printer-style or a host path. False when no folder
  // could be made. A dump downloaded into it is a working file of the run (created 0600, see
  // bInWorkingRunFolder). pfnOwnNames: the names the run gives the files it puts there (null:
  // any), by which a dead run's folder of this naming is told from anything else.
  bool bCreate(std::string_view sParent, const char* szPrefix, OwnFileNames pfnOwnNames = nullptr);
  bool IsCreated() const { return !m_sHost.empty(); }
  // The folder as the library names it, ending with its separator; empty until created.
  const std::string& Path() const { return m_sPath; }
  const std::string& HostFolder() const { return m_sHost; }
  // Opens the file sName of the folder (CEnv::OpenInHeldFolder), through the descriptor it holds:
  // whatever another user renamed to the folder's name is never reached. Files it creates are
  // 0600. Null when it could not be opened or is not this user's regular file.
  std::unique_ptr<CRawFile> OpenFile(const std::string& sName, int iFlags);
  // Removes the file sName through the folder held, only while that name is still the file
  // qwDevice/qwInode (CEnv::RemoveInHeldFolder).
  bool RemoveFile(const std::string& sName, uint64_t qwDevice, uint64_t qwInode);
  // Removes the run's files (this user's regular files named as the run names them) through the
  // folder held, then the folder while its name still names it; anything else stays, reported
  // (SetRunFolderKeptReporter). False when something stayed.
  bool Remove();

 private:
  std::string m_sPath;
  std::string m_sHost;
  OwnFileNames m_pfnOwnNames = nullptr;
  std::unique_ptr<CFileLock> m_pLock;
};

// Removes what dead runs left in the host folder sHostFolder under the library's own naming
// "<sPrefix><12 hex digits><sSuffix>": folders (bFolders, holding only files named as
// pfnOwnNames allows) or files, each only when no live run holds its lock and it is provably a
// dead run's (CEnv::RemoveUnheld). One of that naming that stays for a rule it fails is
// reported with the rule. Nothing of another naming is looked at. The number removed.
int RemoveDeadLeftovers(const std::string& sHostFolder, std::string_view sPrefix,
                        std::string_view sSuffix, bool bFolders, OwnFileNames pfnOwnNames = nullptr);

// Called with a name of a dead run's naming that was left where it stands, and the rule it
// failed; the library log installs one that writes it. Null reports nothing.
using LeftoverReporter = void (*)(const std::string& sHostPath, const std::string& sRule);
void SetLeftoverReporter(LeftoverReporter pfnReport);

// Called with what a live run left in or of its own folder when it ended (a name it does not
// give, a folder, a link; the folder whose name another user took) and why; the library log
// installs one that writes it. Null reports nothing.
void SetRunFolderKeptReporter(LeftoverReporter pfnReport);

// True when sHostPath lies inside a run folder of this process that holds working files only.
bool bInWorkingRunFolder(std::string_view sHostPath);
// When sHostPath names a file directly inside a run folder of this process, opens it through the
// folder held (CRunFolder::OpenFile: created 0600, only this user's regular file), pFile null
// when it could not be, and returns true; false, pFile untouched, for any other path.
bool bOpenInRunFolder(const std::string& sHostPath, int iFlags, std::unique_ptr<CRawFile>& pFile);

// True when the name sHostPath itself (never followed through a link) is this user's regular
// file and the very file held open in file: the same device and inode. Where the file layer
// cannot describe an open file, the inode qwInode it had when created stands in for it.
bool bNamesHeldFile(const std::string& sHostPath, CFileStream& file, uint64_t qwInode);

// Creates a new file beside sHostFinal under the name "<sHostFinal>.<12 hex digits><szSuffix>",
// exclusively (never an existing file, never through a link), 0600 whatever mode it takes later
// (another user who may read the folder never opens it while it is written), opened with szMode
// ("w", "w+", with "b" or "t") and locked for as long as it stays open (CRawFile::TryLock), so
// that RemoveDeadSiblings leaves it alone. Fills sHostTemp with its name; false, errno saying
// why, when none could be made.
bool bOpenUniqueSibling(CFileStream& file, const std::string& sHostFinal, const char* szSuffix,
                        const char* szMode, std::string& sHostTemp);

// The same, opened for reading and writing as a raw file; null, errno saying why, when none
// could be made.
std::unique_ptr<CRawFile> OpenUniqueRawSibling(const std::string& sHostFinal, const char* szSuffix,
                                               std::string& sHostTemp);

// The mode a finished temporary takes just before its rename over sHostFinal, uPerms being the
// mode of a new file of its kind (0644 for an output, 0600 for the library's own file): uPerms
// less the umask for a new name; over an earlier regular file, the bits both have. False when
// the earlier file's bits could not be read.
unsigned FinalModeOver(const stNameInfo* pEarlier, unsigned uPerms);

// Gives the held temporary file, about to be renamed over sHostFinal, its final mode
// (FinalModeOver) and, over an earlier file of another group (a setgid folder gives its own),
// the earlier file's group, or, where the user cannot give it that group, no group bits at all:
// whoever could not read the earlier file cannot read the new one. sHostTemp is used only where
// the file layer cannot set the mode of an open file. False, errno saying why, when it could not.
bool bGiveFinalMode(CFileStream& held, const std::string& sHostTemp, const std::string& sHostFinal, unsigned uPerms);

// After a rename of the held file to sHostFinal: true when that name itself (never followed)
// names the file held open, as bNamesHeldFile. Otherwise another file took the temporary's name
// before the rename (a swap in a folder others may write): whatever the rename put at
// sHostFinal that is not this user's regular file is removed, so nothing of another user's bears
// the final name, and sWhy says what was found there.
bool bRenamedFileIsHeld(const std::string& sHostFinal, CFileStream& held, uint64_t qwInode, std::string& sWhy);

// Closes a working file held open (a writer's pending or held lines) and removes it by its name
// sHost only while that name itself still is the file held (bNamesHeldFile): a link or another
// file put at the name stays as it is. Clears sHost.
void RemoveHeldWorkingFile(CFileStream& file, std::string& sHost, uint64_t qwInode = 0);

// Removes the files "<sHostFinal>.<12 hex digits><szSuffix>" that dead runs left beside
// sHostFinal, as RemoveDeadLeftovers does; a file still open in a live run stays. The number
// removed.
int RemoveDeadSiblings(const std::string& sHostFinal, const char* szSuffix);

// True for a name that bOpenUniqueSibling or OpenUniqueRawSibling gives a file named sFinalName
// with szSuffix: "<sFinalName>.<12 hex digits><szSuffix>" (names only, no folder).
bool bIsUniqueSiblingName(std::string_view sName, std::string_view sFinalName, std::string_view sSuffix);

// The advisory lock on the outputs of a prefix, for as long as a run writes them: the lock file
// "out_<16 hex digits>.lock" in the place every process of this user shares whatever its root
// (CEnv::TryLockUserWide), made 0600 and never through a link. The digits hash the identity of
// the prefix's folder (device and inode, so "cb/Z", "cb/./Z", "cb//Z", a link to cb and a
// root-relative name of it are one prefix) and its last part. A folder that does not exist yet
// is named by its path, "." parts dropped. sLockFolder is not used: a lock kept under a root
// kept out no process of another root. Null when another run holds it (that run is not waited
// for) or it cannot be made; pRefusal, when given, then says which.
std::unique_ptr<CFileLock> LockOutputPrefix(std::string_view sLockFolder, std::string_view sPrefix,
                                            stLockRefusal* pRefusal = nullptr);

// The advisory lock of a file kept from one run to the next under a fixed name (sPath, a
// printer-style or a host path): the lock file "<name>.lock" beside it, made 0600 and never
// through a link. Null when another run holds it (not waited for) or it cannot be made.
std::unique_ptr<CFileLock> LockKeptFile(std::string_view sPath);

}  // namespace norvane
