// An environment that passes every call to another one. A test environment that changes one
// or two things (a full disk, a refused rename) derives from it and overrides only those, so a
// call added to the environment later reaches the real one instead of a default.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/serial_device.h"

namespace norvane::test {

// Holds a reference to an inner environment and answers each call by making the same call on it,
// handing back its result and letting it fill the output parameters directly. A derived class
// overrides a call to change it and reaches the unchanged behaviour through Inner(). An override
// is seen only by callers that come through this object: what the inner environment calls on
// itself does not come back here. The class adds no state of its own, so files, locks and times
// all belong to the inner environment.
class CForwardingEnv : public CEnv {
 public:
  // The inner environment is borrowed, not owned, and must outlive this object.
  explicit CForwardingEnv(CEnv& inner) : m_inner(inner) {}

  std::string Root() const override { return m_inner.Root(); }
  eRootFault CheckUnderFolder(const std::string& sBase, const std::string& sHostPath,
                              std::string& sFolder) const override {
    return m_inner.CheckUnderFolder(sBase, sHostPath, sFolder);
  }
  unsigned CreationMask() override { return m_inner.CreationMask(); }
  // The default mode is filled in from the type the caller uses, then passed on explicitly, so the
  // inner environment's own default plays no part. OpenNoFollow, OpenCallerName and
  // OpenInHeldFolder also return files; a derived class that wraps files only here leaves those
  // three unwrapped.
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
    return m_inner.OpenFile(sPath, iFlags, uMode);
  }
  bool Exists(const std::string& sPath) override { return m_inner.Exists(sPath); }
  bool IsFolder(const std::string& sPath) override { return m_inner.IsFolder(sPath); }
  bool DeleteFile(const std::string& sPath) override { return m_inner.DeleteFile(sPath); }
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override { return m_inner.RenameFile(sFrom, sTo); }
  // Forwarded apart from RenameFile, so a test that refuses renames must override both to refuse
  // both.
  bool RenameFileNoReplace(const std::string& sFrom, const std::string& sTo) override {
    return m_inner.RenameFileNoReplace(sFrom, sTo);
  }
  eCreateFolder CreateFolder(const std::string& sPath, unsigned uMode = 0755) override {
    return m_inner.CreateFolder(sPath, uMode);
  }
  bool DeleteFolder(const std::string& sPath) override { return m_inner.DeleteFolder(sPath); }
  bool ListFolder(const std::string& sPath, std::vector<stFolderEntry>& entries) override {
    return m_inner.ListFolder(sPath, entries);
  }
  bool SyncFolder(const std::string& sPath) override { return m_inner.SyncFolder(sPath); }
  bool GetIdentity(const std::string& sPath, stFileIdentity& identity) override {
    return m_inner.GetIdentity(sPath, identity);
  }
  bool GetPermissions(const std::string& sPath, unsigned& uMode) override { return m_inner.GetPermissions(sPath, uMode); }
  bool SetPermissions(const std::string& sPath, unsigned uMode) override { return m_inner.SetPermissions(sPath, uMode); }
  bool IsOwnPlainFile(const std::string& sPath) override { return m_inner.IsOwnPlainFile(sPath); }
  bool LookAtName(const std::string& sPath, stNameInfo& info) override { return m_inner.LookAtName(sPath, info); }
  std::unique_ptr<CRawFile> OpenNoFollow(const std::string& sPath, stNameInfo& info) override {
    return m_inner.OpenNoFollow(sPath, info);
  }
  // A null ppFolder is passed on as null, so the inner environment can tell that the caller did
  // not ask for the folder.
  std::unique_ptr<CRawFile> OpenCallerName(const std::string& sHostPath, int iFlags, eCallerFileFault& eFault,
                                           std::unique_ptr<CCallerFolder>* ppFolder = nullptr) override {
    return m_inner.OpenCallerName(sHostPath, iFlags, eFault, ppFolder);
  }
  std::unique_ptr<CFileLock> TryLockFile(const std::string& sPath) override { return m_inner.TryLockFile(sPath); }
  std::unique_ptr<CFileLock> TryLockFolder(const std::string& sPath) override { return m_inner.TryLockFolder(sPath); }
  bool RemoveUnheld(const std::string& sPath, bool bFolder, OwnFileNames pfnOwnNames = nullptr,
                    std::string* pRule = nullptr) override {
    return m_inner.RemoveUnheld(sPath, bFolder, pfnOwnNames, pRule);
  }
  // The lock goes to the inner environment as it came. A derived class that hands out locks of its
  // own from TryLockFolder should therefore override the calls that take a CFileLock as well.
  bool RemoveHeldFolder(CFileLock& lock, const std::string& sPath, OwnFileNames pfnOwnNames,
                        std::vector<std::pair<std::string, std::string>>& kept) override {
    return m_inner.RemoveHeldFolder(lock, sPath, pfnOwnNames, kept);
  }
  std::unique_ptr<CRawFile> OpenInHeldFolder(CFileLock& lock, const std::string& sFolder, const std::string& sName,
                                             int iFlags, unsigned uMode = 0600) override {
    return m_inner.OpenInHeldFolder(lock, sFolder, sName, iFlags, uMode);
  }
  bool RemoveInHeldFolder(CFileLock& lock, const std::string& sFolder, const std::string& sName, uint64_t qwDevice,
                          uint64_t qwInode) override {
    return m_inner.RemoveInHeldFolder(lock, sFolder, sName, qwDevice, qwInode);
  }
  std::unique_ptr<CFileLock> TryLockUserWide(const std::string& sName, stLockRefusal& refusal) override {
    return m_inner.TryLockUserWide(sName, refusal);
  }
  uint32_t TickCount() override { return m_inner.TickCount(); }
  // Each clock is forwarded by itself. With only SleepMs overridden to return at once, a sleep of
  // 500 leaves this clock where the inner environment has it, not 500 further on; a test that
  // needs them to agree overrides them together.
  int64_t MonotonicMs() override { return m_inner.MonotonicMs(); }
  int64_t WallClockMs() override { return m_inner.WallClockMs(); }
  stLocalTime LocalTime(int64_t llUnixSeconds) override { return m_inner.LocalTime(llUnixSeconds); }
  int64_t MakeLocalTime(const stLocalTime& local) override { return m_inner.MakeLocalTime(local); }
  void SleepMs(uint32_t dwMs) override { m_inner.SleepMs(dwMs); }
  bool RandomBytes(void* pData, size_t nSize) override { return m_inner.RandomBytes(pData, nSize); }
  std::unique_ptr<CSerialDevice> OpenSerial(const std::string& sPath) override { return m_inner.OpenSerial(sPath); }
  void RepaintWindow(uintptr_t hWindow) override { m_inner.RepaintWindow(hWindow); }

 protected:
  // Calling a method on this skips the derived class's overrides, so an override can fall back on
  // the real call without calling itself again.
  CEnv& Inner() { return m_inner; }

 private:
  CEnv& m_inner;
};

}  // namespace norvane::test
