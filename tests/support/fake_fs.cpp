/*
 * Keeps a whole file system in memory and plays out what a power cut leaves of it. Each inode
 * holds its visible bytes, its synced bytes and the changes between the two, and names are tracked
 * the same way, with a folder sync making them durable. Changes to files and their names pass
 * through bEvent, which numbers them and refuses them once the chosen cut is reached. Restart then
 * builds the disk found after the cut, by the variant asked for. Handles carry the generation they
 * were opened in, so those from before a Restart or Restore stop working.
 */
#include "support/fake_fs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/paths.h"

namespace norvane::test {

namespace {

// The unit in which an unsynced write is kept or lost by a random restart.
constexpr size_t kSectorSize = 512;

// Refers to its file by inode number and not by name, so a handle goes on working after the file
// is renamed or deleted.
class CFakeFile : public CRawFile {
 public:
  CFakeFile(CFakeFs& fs, uint64_t qwInode, int iFlags, std::string sName)
      : m_fs(fs), m_qwInode(qwInode), m_iFlags(iFlags), m_sName(std::move(sName)),
        m_qwGeneration(fs.Generation()) {}

  int64_t Read(void* pData, size_t nSize) override {
    int64_t n = ReadAt(pData, nSize, m_qwPos);
    if (n > 0) m_qwPos += static_cast<uint64_t>(n);
    return n;
  }
  int64_t Write(const void* pData, size_t nSize) override {
    // In append mode each write first moves to the current end, whatever position an earlier read
    // or seek left.
    if ((m_iFlags & kOpenAppend) && Inode()) m_qwPos = Inode()->sData.size();
    int64_t n = WriteAt(pData, nSize, m_qwPos);
    if (n > 0) m_qwPos += static_cast<uint64_t>(n);
    return n;
  }
  // Gives -1 for a stale handle or one not opened for reading, 0 at or past the end, and otherwise
  // what is there: 4 bytes asked at offset 8 of a 10-byte file give 2.
  int64_t ReadAt(void* pData, size_t nSize, uint64_t qwOffset) override {
    CFakeFs::stInode* pInode = Inode();
    if (pInode == nullptr || !(m_iFlags & kOpenRead)) return -1;
    // Tested before the end of file, so a read that would return 0 also counts towards the planned
    // failure.
    if (m_fs.bTakeReadFailure()) return -1;
    if (qwOffset >= pInode->sData.size()) return 0;
    size_t n = std::min<uint64_t>(nSize, pInode->sData.size() - qwOffset);
    std::memcpy(pData, pInode->sData.data() + qwOffset, n);
    return static_cast<int64_t>(n);
  }
  int64_t WriteAt(const void* pData, size_t nSize, uint64_t qwOffset) override {
    CFakeFs::stInode* pInode = Inode();
    // The cut is tested ahead of the planned failure, so writes refused after a cut do not use up
    // that countdown.
    if (pInode == nullptr || !(m_iFlags & kOpenWrite) || m_fs.PowerIsCut()) return -1;
    if (m_fs.bTakeWriteFailure()) {
      errno = ENOSPC;
      return -1;
    }
    char szWhat[64];
    std::snprintf(szWhat, sizeof szWhat, "@%llu+%zu", static_cast<unsigned long long>(qwOffset),
                  nSize);
    // The event comes before the change, because AddDataChange stamps the change with the current
    // event number. The write that reaches the cut still goes in whole here; Restart may later
    // tear it.
    if (!m_fs.bEvent("write " + m_sName + szWhat)) return -1;
    CFakeFs::stDataChange change;
    change.qwOffset = qwOffset;
    change.sBytes.assign(static_cast<const char*>(pData), nSize);
    m_fs.AddDataChange(m_qwInode, std::move(change));
    return static_cast<int64_t>(nSize);
  }
  // A whence other than SEEK_CUR or SEEK_END counts from the start. A negative result is refused
  // and the position kept. Going past the end is allowed, and a later write there fills the gap
  // with zeros.
  int64_t Seek(int64_t llOffset, int iWhence) override {
    CFakeFs::stInode* pInode = Inode();
    if (pInode == nullptr) return -1;
    int64_t llBase = iWhence == SEEK_CUR   ? static_cast<int64_t>(m_qwPos)
                     : iWhence == SEEK_END ? static_cast<int64_t>(pInode->sData.size())
                                           : 0;
    if (llBase + llOffset < 0) return -1;
    m_qwPos = static_cast<uint64_t>(llBase + llOffset);
    return static_cast<int64_t>(m_qwPos);
  }
  int64_t Size() override {
    CFakeFs::stInode* pInode = Inode();
    return pInode ? static_cast<int64_t>(pInode->sData.size()) : -1;
  }
  // Makes the contents durable but not the name: a new file also needs SyncFolder on its folder,
  // or a kSyncedOnly restart finds no such name.
  bool Sync() override {
    CFakeFs::stInode* pInode = Inode();
    if (pInode == nullptr || !m_fs.bEvent("sync " + m_sName)) return false;
    pInode->sDurable = pInode->sData;
    pInode->pending.clear();
    return true;
  }
  // A length beyond the current size extends the file with zeros.
  bool Truncate(uint64_t qwLength) override {
    CFakeFs::stInode* pInode = Inode();
    if (pInode == nullptr || !(m_iFlags & kOpenWrite)) return false;
    if (!m_fs.bEvent("truncate " + m_sName + " to " + std::to_string(qwLength))) return false;
    CFakeFs::stDataChange change;
    change.bTruncate = true;
    change.qwOffset = qwLength;
    m_fs.AddDataChange(m_qwInode, std::move(change));
    return true;
  }
  bool Close() override { return true; }

 private:
  // The generation test makes a handle from before a restart fail even though its inode number
  // still exists.
  CFakeFs::stInode* Inode() {
    return m_fs.Generation() == m_qwGeneration ? m_fs.FindInode(m_qwInode) : nullptr;
  }

  CFakeFs& m_fs;
  uint64_t m_qwInode;
  int m_iFlags;
  std::string m_sName;
  uint64_t m_qwGeneration;
  uint64_t m_qwPos = 0;
};

// Shares ownership of the lock set it was entered in. Restart and Restore put a new set in place,
// so an old lock destroyed afterwards erases from the old set and cannot release a lock taken
// since.
class CFakeLock : public CFileLock {
 public:
  CFakeLock(std::shared_ptr<std::set<std::string>> pLocks, std::string sPath)
      : m_pLocks(std::move(pLocks)), m_sPath(std::move(sPath)) {}
  ~CFakeLock() override { m_pLocks->erase(m_sPath); }

 private:
  std::shared_ptr<std::set<std::string>> m_pLocks;
  std::string m_sPath;
};

// Applies a truncation in full, or the first nKeep bytes of a write; nKeep must not exceed the
// bytes the change holds. A write past the end grows the data first: 4 bytes at offset 10 of a
// 6-byte file give 14 bytes, with 6 to 9 zero.
void ApplyData(std::string& sData, const CFakeFs::stDataChange& change, size_t nKeep) {
  if (change.bTruncate) {
    sData.resize(change.qwOffset);
    return;
  }
  if (nKeep == 0) return;
  if (sData.size() < change.qwOffset + nKeep) sData.resize(change.qwOffset + nKeep);
  std::memcpy(sData.data() + change.qwOffset, change.sBytes.data(), nKeep);
}

}  // namespace

CFakeFs::CFakeFs(std::string sRoot) : m_sRoot(Normal(sRoot)) {
  // Must be there before MakeFolders runs: its recursion ends at a folder that exists, and the
  // parent of "/" is "/" again.
  m_state.folders.insert("/");
  MakeFolders(m_sRoot);
}

CFakeFs::~CFakeFs() = default;

// Collapses repeated slashes and drops trailing ones, so "//a//b/" becomes "/a/b" while "/" stays.
// Names are compared as text in this form; "." and ".." are not resolved.
std::string CFakeFs::Normal(const std::string& sPath) {
  std::string s;
  for (char c : sPath) {
    if (c == '/' && !s.empty() && s.back() == '/') continue;
    s += c;
  }
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Expects a path already put through Normal. Both "/a" and a bare "a" give "/", and so does "/"
// itself, which is why the loops over folders have to leave out the root.
std::string CFakeFs::FolderPart(const std::string& sPath) {
  size_t n = sPath.find_last_of('/');
  if (n == std::string::npos || n == 0) return "/";
  return sPath.substr(0, n);
}

bool CFakeFs::bFolderExists(const std::string& sFolder) const {
  return m_state.folders.count(sFolder) != 0;
}

// The gate a change passes before it touches the state. The event that reaches the cut still
// succeeds: with a cut after 3, events 1 to 3 happen and the next is refused without being
// numbered or traced.
bool CFakeFs::bEvent(const std::string& sWhat) {
  if (m_bCut) return false;
  ++m_state.llEvents;
  m_state.trace.push_back(std::to_string(m_state.llEvents) + ": " + sWhat);
  if (m_state.llEvents == m_llCutAfter) m_bCut = true;
  return true;
}

// A countdown that fires once: at 3, two reads succeed, the third fails, and later ones succeed
// again because the count rests at 0.
bool CFakeFs::bTakeReadFailure() {
  if (m_iReadsToFailure <= 0) return false;
  return --m_iReadsToFailure == 0;
}

bool CFakeFs::bTakeWriteFailure() {
  if (m_iWritesToFailure <= 0) return false;
  return --m_iWritesToFailure == 0;
}

CFakeFs::stInode* CFakeFs::FindInode(uint64_t qwInode) {
  auto it = m_state.inodes.find(qwInode);
  return it == m_state.inodes.end() ? nullptr : &it->second;
}

// Call it right after a successful bEvent, whose number becomes the change's sequence; Restart
// uses that to find the last write. The visible bytes change at once, and the pending entry lets
// Restart replay the change over the synced bytes.
void CFakeFs::AddDataChange(uint64_t qwInode, stDataChange change) {
  stInode* pInode = FindInode(qwInode);
  if (pInode == nullptr) return;
  change.llSequence = m_state.llEvents;
  ApplyData(pInode->sData, change, change.sBytes.size());
  pInode->llModifiedNs = pInode->llChangedNs = NowNs();
  pInode->pending.push_back(std::move(change));
}

// Serves the visible names, the durable names and the names rebuilt by Restart, so all three
// follow the same rules. A rename onto an existing name takes that name over, and the inode it
// pointed to stays in the table without it.
void CFakeFs::ApplyName(std::map<std::string, uint64_t>& names, const stNameChange& change) {
  switch (change.eKind) {
    case eNameChange::kLink:
      names[change.sFrom] = change.qwInode;
      break;
    case eNameChange::kUnlink:
      names.erase(change.sFrom);
      break;
    case eNameChange::kRename:
      names.erase(change.sFrom);
      names[change.sTo] = change.qwInode;
      break;
  }
}

// Visible at once, durable only when SyncFolder carries it over.
void CFakeFs::AddNameChange(stNameChange change) {
  ApplyName(m_state.names, change);
  m_state.pendingNames.push_back(std::move(change));
}

std::unique_ptr<CRawFile> CFakeFs::OpenFile(const std::string& sPath, int iFlags,
                                            unsigned uMode) {
  std::string sName = Normal(sPath);
  // errno as the system's open gives it, for the causes the library logs.
  if (bFolderExists(sName) || !bFolderExists(FolderPart(sName))) {
    errno = bFolderExists(sName) ? EISDIR : ENOENT;
    return nullptr;
  }
  auto it = m_state.names.find(sName);
  uint64_t qwInode;
  if (it != m_state.names.end()) {
    if ((iFlags & kOpenCreate) && (iFlags & kOpenExclusive)) {
      errno = EEXIST;
      return nullptr;
    }
    qwInode = it->second;
    if (iFlags & kOpenTruncate) {
      // Truncation needs write access and is an event of its own, so a cut can fall between
      // emptying the file and writing its new contents.
      if (!(iFlags & kOpenWrite) || !bEvent("truncate " + sName + " to 0")) return nullptr;
      stDataChange change;
      change.bTruncate = true;
      AddDataChange(qwInode, std::move(change));
    }
  } else {
    if (!(iFlags & kOpenCreate)) {
      errno = ENOENT;
      return nullptr;
    }
    // Asked before the event, so a refused creation takes no number.
    if (bCreateRefused(sName)) return nullptr;
    if (!bEvent("create " + sName)) return nullptr;
    qwInode = m_state.qwNextInode++;
    stInode& inode = m_state.inodes[qwInode];
    inode.uMode = uMode & 07777;
    inode.llModifiedNs = inode.llChangedNs = NowNs();
    // Until its folder is synced, the new name is only pending.
    AddNameChange({eNameChange::kLink, sName, "", qwInode});
  }
  return std::make_unique<CFakeFile>(*this, qwInode, iFlags, sName);
}

bool CFakeFs::Exists(const std::string& sPath) {
  std::string sName = Normal(sPath);
  return bFolderExists(sName) || m_state.names.count(sName) != 0;
}

bool CFakeFs::IsFolder(const std::string& sPath) { return bFolderExists(Normal(sPath)); }

bool CFakeFs::DeleteFile(const std::string& sPath) {
  std::string sName = Normal(sPath);
  auto it = m_state.names.find(sName);
  if (it == m_state.names.end() || !bEvent("delete " + sName)) return false;
  // Only the name goes; the inode and its bytes remain for handles already open.
  AddNameChange({eNameChange::kUnlink, sName, "", it->second});
  return true;
}

bool CFakeFs::RenameFile(const std::string& sFrom, const std::string& sTo) {
  std::string sOld = Normal(sFrom), sNew = Normal(sTo);
  auto it = m_state.names.find(sOld);
  if (it == m_state.names.end() || bFolderExists(sNew) || !bFolderExists(FolderPart(sNew))) {
    return false;
  }
  // Renaming a file to itself succeeds without an event and without using up a planned rename
  // failure.
  if (sOld == sNew) return true;
  if (m_bFailRename) {
    m_bFailRename = false;
    return false;
  }
  if (!bEvent("rename " + sOld + " to " + sNew)) return false;
  // Copied out first, because AddNameChange erases the old name and with it the entry the iterator
  // points to.
  uint64_t qwInode = it->second;
  AddNameChange({eNameChange::kRename, sOld, sNew, qwInode});
  FindInode(qwInode)->llChangedNs = NowNs();
  return true;
}

// An existing target file is refused here, even when it is the source itself; RenameFile would
// replace it or report success.
bool CFakeFs::RenameFileNoReplace(const std::string& sFrom, const std::string& sTo) {
  if (m_state.names.count(Normal(sTo)) != 0) return false;
  return RenameFile(sFrom, sTo);
}

// Creations in the chosen folder succeed until m_iCreatesAllowed runs out, then fail with EACCES.
// Each permitted one lowers the count, so ask once per creation.
bool CFakeFs::bCreateRefused(const std::string& sName) {
  if (m_sNoCreateFolder.empty()) return false;
  const std::string sFolder = FolderPart(sName);
  // The slash in the comparison keeps "/a/bc" from counting as below "/a/b".
  const bool bBelow = m_bNoCreateBelow && sFolder.size() > m_sNoCreateFolder.size() &&
                      sFolder.compare(0, m_sNoCreateFolder.size() + 1, m_sNoCreateFolder + "/") == 0;
  if (sFolder != m_sNoCreateFolder && !bBelow) return false;
  if (m_iCreatesAllowed <= 0) {
    errno = EACCES;
    return true;
  }
  --m_iCreatesAllowed;
  return false;
}

// A new folder is neither an event nor pending: it takes no number, and Restart keeps it.
eCreateFolder CFakeFs::CreateFolder(const std::string& sPath, unsigned) {
  std::string sName = Normal(sPath);
  if (bFolderExists(sName)) return eCreateFolder::kExists;
  if (m_state.names.count(sName) || !bFolderExists(FolderPart(sName))) {
    return eCreateFolder::kFailed;
  }
  // Folder creations are held to the creation limit only when the limit reaches below the chosen
  // folder, and then they use up its count like files.
  if (m_bNoCreateBelow && bCreateRefused(sName)) return eCreateFolder::kFailed;
  m_state.folders.insert(sName);
  return eCreateFolder::kCreated;
}

// Refuses the root and a folder that still holds a file or another folder.
bool CFakeFs::DeleteFolder(const std::string& sPath) {
  std::string sName = Normal(sPath);
  if (!bFolderExists(sName) || sName == "/") return false;
  for (const auto& [sFile, qwInode] : m_state.names) {
    if (FolderPart(sFile) == sName) return false;
  }
  for (const auto& sFolder : m_state.folders) {
    if (sFolder != sName && FolderPart(sFolder) == sName) return false;
  }
  m_state.folders.erase(sName);
  return true;
}

bool CFakeFs::ListFolder(const std::string& sPath, std::vector<stFolderEntry>& entries) {
  entries.clear();
  std::string sName = Normal(sPath);
  if (!bFolderExists(sName)) return false;
  for (const auto& sFolder : m_state.folders) {
    // The root is its own parent, so without the first test it would be listed inside itself under
    // an empty name.
    if (sFolder != "/" && FolderPart(sFolder) == sName) {
      entries.push_back({sFolder.substr(sFolder.find_last_of('/') + 1), true});
    }
  }
  for (const auto& [sFile, qwInode] : m_state.names) {
    if (FolderPart(sFile) == sName) entries.push_back({sFile.substr(sFile.find_last_of('/') + 1), false});
  }
  return true;
}

// Makes durable the pending name changes up to the last one touching this folder, including
// earlier ones elsewhere, so names reach the disk in the order they were made. With /a/x, /b/y,
// /a/z and /b/w created in turn, syncing /a settles the first three and leaves /b/w pending.
bool CFakeFs::SyncFolder(const std::string& sPath) {
  std::string sName = Normal(sPath);
  if (!bFolderExists(sName) || !bEvent("sync folder " + sName)) return false;
  size_t nLast = 0;
  for (size_t i = 0; i < m_state.pendingNames.size(); ++i) {
    const stNameChange& change = m_state.pendingNames[i];
    if (FolderPart(change.sFrom) == sName ||
        (!change.sTo.empty() && FolderPart(change.sTo) == sName)) {
      nLast = i + 1;
    }
  }
  for (size_t i = 0; i < nLast; ++i) ApplyName(m_state.durableNames, m_state.pendingNames[i]);
  m_state.pendingNames.erase(m_state.pendingNames.begin(),
                             m_state.pendingNames.begin() + static_cast<std::ptrdiff_t>(nLast));
  return true;
}

bool CFakeFs::GetIdentity(const std::string& sPath, stFileIdentity& identity) {
  auto it = m_state.names.find(Normal(sPath));
  if (it == m_state.names.end()) return false;
  const stInode& inode = *FindInode(it->second);
  identity.llModifiedNs = inode.llModifiedNs;
  identity.llChangedNs = inode.llChangedNs;
  identity.qwSize = inode.sData.size();
  identity.qwInode = it->second;
  return true;
}

bool CFakeFs::GetPermissions(const std::string& sPath, unsigned& uMode) {
  auto it = m_state.names.find(Normal(sPath));
  if (it == m_state.names.end()) return false;
  uMode = FindInode(it->second)->uMode;
  return true;
}

bool CFakeFs::SetPermissions(const std::string& sPath, unsigned uMode) {
  auto it = m_state.names.find(Normal(sPath));
  // A change of its own, as a rename is: a temporary takes its mode just before its name.
  if (it == m_state.names.end() || !bEvent("chmod " + Normal(sPath))) return false;
  stInode& inode = *FindInode(it->second);
  inode.uMode = uMode & 07777;
  // The mode is not kept as a pending change, so a restart does not undo it.
  inode.llChangedNs = NowNs();
  return true;
}

// Creates the file when it is missing, which is an event and can fail; locking an existing one is
// not. The lock is held by path in the set, and a second attempt gives null until the first lock
// is destroyed.
std::unique_ptr<CFileLock> CFakeFs::TryLockFile(const std::string& sPath) {
  std::string sName = Normal(sPath);
  if (!m_state.names.count(sName) && !OpenFile(sName, kOpenRead | kOpenWrite | kOpenCreate, 0600)) {
    return nullptr;
  }
  if (!m_pLocks->insert(sName).second) return nullptr;
  return std::make_unique<CFakeLock>(m_pLocks, sName);
}

// Deletes a file only while no lock is held on it; folders and missing names give false.
bool CFakeFs::RemoveUnheld(const std::string& sPath, bool bFolder, OwnFileNames /*pfnOwnNames*/, std::string* pRule) {
  if (pRule != nullptr) pRule->clear();
  const std::string sName = Normal(sPath);
  if (bFolder || m_pLocks->count(sName) != 0 || !m_state.names.count(sName)) return false;
  return DeleteFile(sName);
}

// Local time as the process's time zone gives it, as on the real layer.
stLocalTime CFakeFs::LocalTime(int64_t llUnixSeconds) { return m_calendar.LocalTime(llUnixSeconds); }

int64_t CFakeFs::MakeLocalTime(const stLocalTime& local) { return m_calendar.MakeLocalTime(local); }

bool CFakeFs::RandomBytes(void* pData, size_t nSize) {
  uint8_t* pb = static_cast<uint8_t*>(pData);
  for (size_t i = 0; i < nSize; ++i) pb[i] = static_cast<uint8_t>(m_random());
  return true;
}

// Rebuilds names and contents as found after the cut. kSyncedOnly keeps what was synced,
// kTornLastWrite keeps everything but half of the last unsynced write, and kRandomUnsynced draws
// from dwSeed what else survived. It then clears the cut and the planned failures; event numbers
// run on.
void CFakeFs::Restart(ePowerCut eVariant, uint32_t dwSeed) {
  std::mt19937 random(dwSeed);
  std::map<std::string, uint64_t> names;
  switch (eVariant) {
    case ePowerCut::kTornLastWrite:
      names = m_state.names;
      break;
    case ePowerCut::kSyncedOnly:
      names = m_state.durableNames;
      break;
    case ePowerCut::kRandomUnsynced: {
      names = m_state.durableNames;
      // A prefix of the pending changes, from none to all of them, so a later name change does not
      // survive without the earlier ones it builds on.
      size_t nKept = random() % (m_state.pendingNames.size() + 1);
      for (size_t i = 0; i < nKept; ++i) ApplyName(names, m_state.pendingNames[i]);
      break;
    }
  }
  // Looks across all files, since only one write in the whole system is torn. Truncations are left
  // out, as they have no bytes to halve.
  int64_t llLastWrite = -1;
  for (const auto& [qwInode, inode] : m_state.inodes) {
    for (const auto& change : inode.pending) {
      if (!change.bTruncate && change.llSequence > llLastWrite) llLastWrite = change.llSequence;
    }
  }
  for (auto& [qwInode, inode] : m_state.inodes) {
    std::string sFound = inode.sDurable;
    switch (eVariant) {
      case ePowerCut::kTornLastWrite:
        for (const auto& change : inode.pending) {
          bool bTorn = change.llSequence == llLastWrite && !change.bTruncate;
          // The first half stays, rounded down: 2 of 5 bytes, and nothing of a single byte.
          ApplyData(sFound, change, bTorn ? change.sBytes.size() / 2 : change.sBytes.size());
        }
        break;
      case ePowerCut::kSyncedOnly:
        break;
      case ePowerCut::kRandomUnsynced:
        for (const auto& change : inode.pending) {
          if (change.bTruncate) {
            if (random() & 1) ApplyData(sFound, change, 0);
            continue;
          }
          // Sector by sector, each kept or lost.
          uint64_t qwPos = change.qwOffset;
          uint64_t qwEnd = change.qwOffset + change.sBytes.size();
          while (qwPos < qwEnd) {
            // Pieces end at sector borders of the file, not of the write: 600 bytes at offset 500
            // split into 500-512, 512-1024 and 1024-1100. A lost piece leaves the older bytes, or
            // zeros where a later piece extends the file.
            uint64_t qwNext = std::min<uint64_t>(qwEnd, (qwPos / kSectorSize + 1) * kSectorSize);
            if (random() & 1) {
              stDataChange sector;
              sector.qwOffset = qwPos;
              sector.sBytes = change.sBytes.substr(qwPos - change.qwOffset, qwNext - qwPos);
              ApplyData(sFound, sector, sector.sBytes.size());
            }
            qwPos = qwNext;
          }
        }
        break;
    }
    // What was found is now both the visible and the synced content, so a second restart starts
    // from here.
    inode.sData = sFound;
    inode.sDurable = sFound;
    inode.pending.clear();
  }
  m_state.names = names;
  m_state.durableNames = names;
  m_state.pendingNames.clear();
  // Has no number in front, so CountEvents skips it.
  m_state.trace.push_back("restart");
  m_bCut = false;
  m_llCutAfter = -1;
  m_iWritesToFailure = 0;
  m_iReadsToFailure = 0;
  m_bFailRename = false;
  m_sNoCreateFolder.clear();
  m_bNoCreateBelow = false;
  ++m_qwGeneration;
  // A fresh set, so locks held before the cut do not block the run after it.
  m_pLocks = std::make_shared<std::set<std::string>>();
}

// A full copy, so later changes do not reach it and one snapshot can be restored many times.
std::shared_ptr<const CFakeFs::stState> CFakeFs::Snapshot() const {
  return std::make_shared<const stState>(m_state);
}

// Brings back the event count and trace along with the files. A cut and planned failures are not
// part of the snapshot and are switched off.
void CFakeFs::Restore(const std::shared_ptr<const stState>& pState) {
  m_state = *pState;
  m_bCut = false;
  m_llCutAfter = -1;
  m_iWritesToFailure = 0;
  m_iReadsToFailure = 0;
  m_bFailRename = false;
  m_sNoCreateFolder.clear();
  m_bNoCreateBelow = false;
  ++m_qwGeneration;
  m_pLocks = std::make_shared<std::set<std::string>>();
}

std::string CFakeFs::Host(const std::string& sPath) const { return TranslatePath(sPath, m_sRoot); }

// Looks at the visible bytes directly, so it works after a cut and does not count towards a
// planned read failure. A missing file gives "".
std::string CFakeFs::Read(const std::string& sHostPath) const {
  auto it = m_state.names.find(Normal(sHostPath));
  if (it == m_state.names.end()) return "";
  return m_state.inodes.at(it->second).sData;
}

// Goes through the ordinary calls, so it is numbered and can hit a cut or a planned failure, which
// it does not report. Non-empty data takes four events: create or truncate, write, sync and folder
// sync; empty data takes three.
void CFakeFs::Write(const std::string& sHostPath, const std::string& sData, unsigned uMode) {
  std::string sName = Normal(sHostPath);
  MakeFolders(FolderPart(sName));
  auto pFile = OpenFile(sName, kOpenWrite | kOpenCreate | kOpenTruncate, uMode);
  if (!pFile) return;
  if (!sData.empty()) pFile->WriteAt(sData.data(), sData.size(), 0);
  pFile->Sync();
  SyncFolder(FolderPart(sName));
}

bool CFakeFs::SetModifiedNs(const std::string& sHostPath, int64_t llNs) {
  auto it = m_state.names.find(Normal(sHostPath));
  if (it == m_state.names.end()) return false;
  stInode& inode = *FindInode(it->second);
  inode.llModifiedNs = llNs;
  inode.llChangedNs = NowNs();
  return true;
}

std::vector<std::string> CFakeFs::Files(const std::string& sHostFolder) const {
  std::string sName = Normal(sHostFolder);
  std::vector<std::string> files;
  for (const auto& [sFile, qwInode] : m_state.names) {
    if (FolderPart(sFile) == sName) files.push_back(sFile.substr(sFile.find_last_of('/') + 1));
  }
  return files;
}

// Adds missing parents first, with no events and no regard to the creation limit.
void CFakeFs::MakeFolders(const std::string& sHostPath) {
  std::string sName = Normal(sHostPath);
  if (sName.empty() || bFolderExists(sName)) return;
  MakeFolders(FolderPart(sName));
  m_state.folders.insert(sName);
}

std::string CFakeFs::EventTrace() const {
  std::string s;
  for (const auto& sLine : m_state.trace) s += sLine + "\n";
  return s;
}

// Counts events numbered above llAfter whose text starts with sKind. It is a prefix match, so
// "sync" counts file syncs and folder syncs alike.
int CFakeFs::CountEvents(const std::string& sKind, int64_t llAfter) const {
  int n = 0;
  for (const auto& sLine : m_state.trace) {
    size_t nColon = sLine.find(": ");
    if (nColon == std::string::npos || std::stoll(sLine.substr(0, nColon)) <= llAfter) continue;
    if (sLine.compare(nColon + 2, sKind.size(), sKind) == 0) ++n;
  }
  return n;
}

}  // namespace norvane::test
