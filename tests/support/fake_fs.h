// An in-memory environment whose file layer models a power cut. Every change (create, write,
// sync, folder sync, rename, delete, truncate) is an event; the layer can stop after any one,
// after which every change fails, and then give the disk as a restart would find it.
//
// What survives a cut: a file's bytes as of its last sync, plus, for names, everything up to
// the last create, rename or delete of a folder that was synced (the folder's journal commits
// in order, so the names found are always a prefix of the changes made). Clocks are fake and
// advance at once when the library sleeps; random bytes come from a seeded generator.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/serial_device.h"

namespace norvane::test {

enum class ePowerCut {
  kTornLastWrite,   // everything written, the last unsynced write cut in half
  kSyncedOnly,      // file bytes by the file's sync, names by the folder's sync
  kRandomUnsynced,  // a seeded random part of what had not been synced
};

class CFakeFs : public CEnv {
 public:
  explicit CFakeFs(std::string sRoot = "/fake");
  ~CFakeFs() override;

  std::string Root() const override { return m_sRoot; }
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
  std::unique_ptr<CFileLock> TryLockFile(const std::string& sPath) override;
  // A file no lock of TryLockFile holds goes: the in-memory layer runs no other process, so
  // nothing else holds what a run left (folders are not removed).
  bool RemoveUnheld(const std::string& sPath, bool bFolder, OwnFileNames pfnOwnNames = nullptr,
                    std::string* pRule = nullptr) override;

  uint32_t TickCount() override { return static_cast<uint32_t>(m_llMonotonicMs); }
  int64_t MonotonicMs() override { return m_llMonotonicMs; }
  int64_t WallClockMs() override { return m_llWallMs; }
  stLocalTime LocalTime(int64_t llUnixSeconds) override;
  int64_t MakeLocalTime(const stLocalTime& local) override;
  void SleepMs(uint32_t dwMs) override { Advance(dwMs); }
  bool RandomBytes(void* pData, size_t nSize) override;
  std::unique_ptr<CSerialDevice> OpenSerial(const std::string&) override { return nullptr; }
  void RepaintWindow(uintptr_t) override {}

  void SetWallClockMs(int64_t llMs) { m_llWallMs = llMs; }
  void Advance(uint32_t dwMs) {
    m_llMonotonicMs += dwMs;
    m_llWallMs += dwMs;
  }

  // ---- The power-cut model ----
  // Events since construction.
  int64_t Events() const { return m_state.llEvents; }
  // Lets event n (counted since construction) happen and fails every change after it.
  void CutPowerAfter(int64_t llEvent) { m_llCutAfter = llEvent; }
  bool PowerIsCut() const { return m_bCut; }
  // Replaces the disk with what a restart finds and turns the power back on. Files opened
  // before stop working; locks are released.
  void Restart(ePowerCut eVariant, uint32_t dwSeed);
  // The whole disk, to run one change again from the same start.
  struct stState;
  std::shared_ptr<const stState> Snapshot() const;
  void Restore(const std::shared_ptr<const stState>& pState);

  // ---- Faults ----
  // The n-th write from now (1 = the next) fails as on a full disk; once.
  void FailWriteAfter(int iWrites) { m_iWritesToFailure = iWrites; }
  bool WriteFailurePending() const { return m_iWritesToFailure > 0; }
  // The n-th read from now fails as on a bad sector; once.
  void FailReadAfter(int iReads) { m_iReadsToFailure = iReads; }
  bool ReadFailurePending() const { return m_iReadsToFailure > 0; }
  // The next rename fails, nothing renamed; once.
  void FailNextRename() { m_bFailRename = true; }
  // Creating a file in that folder (not in its subfolders) fails with EACCES, as in a folder the
  // process may not write, once iAllowed more creates there have succeeded; its files still open.
  // "" lifts it.
  void FailCreateIn(const std::string& sHostFolder, int iAllowed = 0) {
    m_sNoCreateFolder = sHostFolder.empty() ? std::string() : Normal(sHostFolder);
    m_iCreatesAllowed = iAllowed;
    m_bNoCreateBelow = false;
  }
  // The same for the folder and everything below it, folders made there counted with files.
  void FailCreateUnder(const std::string& sHostFolder, int iAllowed = 0) {
    FailCreateIn(sHostFolder, iAllowed);
    m_bNoCreateBelow = true;
  }

  // ---- For the tests (host paths) ----
  std::string Host(const std::string& sPath) const;
  // The file's bytes ("" when missing) and whether it exists.
  std::string Read(const std::string& sHostPath) const;
  // Writes a whole file as another program would (creates missing folders; counts as events).
  void Write(const std::string& sHostPath, const std::string& sData, unsigned uMode = 0600);
  // Sets the modification time as utimensat does; the change time moves to now.
  bool SetModifiedNs(const std::string& sHostPath, int64_t llNs);
  // Names of the files in a folder, sorted.
  std::vector<std::string> Files(const std::string& sHostFolder) const;
  void MakeFolders(const std::string& sHostPath);
  // The events so far, one line each, for failure messages.
  std::string EventTrace() const;
  // Events after event llAfter whose line begins with sKind ("write", "sync", "rename" ...).
  int CountEvents(const std::string& sKind, int64_t llAfter) const;

  // Internal state, public for the file objects.
  struct stDataChange {
    int64_t llSequence = 0;
    bool bTruncate = false;
    uint64_t qwOffset = 0;  // or the new length of a truncate
    std::string sBytes;
  };
  struct stInode {
    std::string sData;
    std::string sDurable;  // as of the last sync
    std::vector<stDataChange> pending;
    unsigned uMode = 0644;
    int64_t llModifiedNs = 0;
    int64_t llChangedNs = 0;
  };
  enum class eNameChange { kLink, kUnlink, kRename };
  struct stNameChange {
    eNameChange eKind;
    std::string sFrom;  // the name linked or unlinked, or the old name
    std::string sTo;
    uint64_t qwInode = 0;
  };
  struct stState {
    std::map<uint64_t, stInode> inodes;
    std::map<std::string, uint64_t> names;
    std::map<std::string, uint64_t> durableNames;
    std::vector<stNameChange> pendingNames;
    std::set<std::string> folders;
    uint64_t qwNextInode = 1;
    int64_t llEvents = 0;
    std::vector<std::string> trace;
  };

  // Counts an event; false when the power is off (the change must not happen).
  bool bEvent(const std::string& sWhat);
  bool bTakeWriteFailure();
  bool bTakeReadFailure();
  int64_t NowNs() const { return m_llWallMs * 1000000; }
  stInode* FindInode(uint64_t qwInode);
  uint64_t Generation() const { return m_qwGeneration; }
  void AddDataChange(uint64_t qwInode, stDataChange change);

 private:
  static std::string Normal(const std::string& sPath);
  static std::string FolderPart(const std::string& sPath);
  bool bFolderExists(const std::string& sFolder) const;
  void AddNameChange(stNameChange change);
  static void ApplyName(std::map<std::string, uint64_t>& names, const stNameChange& change);

  std::string m_sRoot;
  stState m_state;
  int64_t m_llCutAfter = -1;
  bool m_bCut = false;
  int m_iWritesToFailure = 0;
  int m_iReadsToFailure = 0;
  bool m_bFailRename = false;
  std::string m_sNoCreateFolder;
  int m_iCreatesAllowed = 0;
  bool m_bNoCreateBelow = false;
  // True when a create of sName must fail now (counts the allowed ones).
  bool bCreateRefused(const std::string& sName);
  uint64_t m_qwGeneration = 0;
  int64_t m_llMonotonicMs = 1000000;
  int64_t m_llWallMs = 1710497700000;  // 2024-03-15 10:15:00 UTC
  std::mt19937 m_random{12345};
  CPosixEnv m_calendar;  // for its time-zone conversions only
  std::shared_ptr<std::set<std::string>> m_pLocks = std::make_shared<std::set<std::string>>();
};

}  // namespace norvane::test
