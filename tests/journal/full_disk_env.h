// An environment over another whose file layer can be full below one folder: while it is, no
// byte can be written or a file grown there (creating, renaming and removing still work, as
// on a file system that has inodes left but no blocks). Renames can be refused as well.
// Everything else goes to the environment underneath.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/env.h"

namespace norvane::test {

class CFullDiskEnv : public CEnv {
 public:
  explicit CFullDiskEnv(CEnv& base) : m_base(base) {}

  // Writes below sHostFolder fail from now on ("" lets them through again).
  void SetFullBelow(const std::string& sHostFolder) { m_sFullBelow = sHostFolder; }
  void SetFull(bool bFull) { m_bFull = bFull; }
  void SetRenamesRefused(bool bRefused) { m_bRenamesRefused = bRefused; }
  // Renames into that folder (not its subfolders) are refused ("" lets them through again).
  void SetRenamesRefusedInto(const std::string& sHostFolder) { m_sNoRenameInto = sHostFolder; }
  bool bFull(const std::string& sPath) const {
    return m_bFull && !m_sFullBelow.empty() && sPath.compare(0, m_sFullBelow.size(), m_sFullBelow) == 0;
  }
  // Writes refused so far.
  int RefusedWrites() const { return m_iRefused; }

  class CFullFile : public CRawFile {
   public:
    CFullFile(CFullDiskEnv& env, std::string sPath, std::unique_ptr<CRawFile> pFile)
        : m_env(env), m_sPath(std::move(sPath)), m_pFile(std::move(pFile)) {}
    int64_t Read(void* pData, size_t nSize) override { return m_pFile->Read(pData, nSize); }
    int64_t Write(const void* pData, size_t nSize) override {
      if (bRefused(nSize)) return -1;
      return m_pFile->Write(pData, nSize);
    }
    int64_t ReadAt(void* pData, size_t nSize, uint64_t qwOffset) override {
      return m_pFile->ReadAt(pData, nSize, qwOffset);
    }
    int64_t WriteAt(const void* pData, size_t nSize, uint64_t qwOffset) override {
      if (bRefused(nSize)) return -1;
      return m_pFile->WriteAt(pData, nSize, qwOffset);
    }
    int64_t Seek(int64_t llOffset, int iWhence) override { return m_pFile->Seek(llOffset, iWhence); }
    int64_t Size() override { return m_pFile->Size(); }
    bool Sync() override { return m_pFile->Sync(); }
    bool Truncate(uint64_t qwLength) override {
      const int64_t llSize = m_pFile->Size();
      if (llSize >= 0 && qwLength > static_cast<uint64_t>(llSize) && bRefused(1)) return false;
      return m_pFile->Truncate(qwLength);
    }
    bool Close() override { return m_pFile->Close(); }

   private:
    bool bRefused(size_t nSize) {
      if (nSize == 0 || !m_env.bFull(m_sPath)) return false;
      ++m_env.m_iRefused;
      return true;
    }
    CFullDiskEnv& m_env;
    std::string m_sPath;
    std::unique_ptr<CRawFile> m_pFile;
  };

  std::string Root() const override { return m_base.Root(); }
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags,
                                     unsigned uMode = 0644) override {
    auto p = m_base.OpenFile(sPath, iFlags, uMode);
    if (p && (iFlags & kOpenWrite) != 0) return std::make_unique<CFullFile>(*this, sPath, std::move(p));
    return p;
  }
  bool Exists(const std::string& sPath) override { return m_base.Exists(sPath); }
  bool IsFolder(const std::string& sPath) override { return m_base.IsFolder(sPath); }
  bool DeleteFile(const std::string& sPath) override { return m_base.DeleteFile(sPath); }
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override {
    return !bRenameRefused(sTo) && m_base.RenameFile(sFrom, sTo);
  }
  bool RenameFileNoReplace(const std::string& sFrom, const std::string& sTo) override {
    return !bRenameRefused(sTo) && m_base.RenameFileNoReplace(sFrom, sTo);
  }
  eCreateFolder CreateFolder(const std::string& sPath, unsigned uMode = 0755) override {
    return m_base.CreateFolder(sPath, uMode);
  }
  bool DeleteFolder(const std::string& sPath) override { return m_base.DeleteFolder(sPath); }
  bool ListFolder(const std::string& sPath, std::vector<stFolderEntry>& entries) override {
    return m_base.ListFolder(sPath, entries);
  }
  bool SyncFolder(const std::string& sPath) override { return m_base.SyncFolder(sPath); }
  bool GetIdentity(const std::string& sPath, stFileIdentity& identity) override {
    return m_base.GetIdentity(sPath, identity);
  }
  bool GetPermissions(const std::string& sPath, unsigned& uMode) override {
    return m_base.GetPermissions(sPath, uMode);
  }
  bool SetPermissions(const std::string& sPath, unsigned uMode) override {
    return m_base.SetPermissions(sPath, uMode);
  }
  std::unique_ptr<CFileLock> TryLockFile(const std::string& sPath) override {
    return m_base.TryLockFile(sPath);
  }
  uint32_t TickCount() override { return m_base.TickCount(); }
  int64_t MonotonicMs() override { return m_base.MonotonicMs(); }
  int64_t WallClockMs() override { return m_base.WallClockMs(); }
  stLocalTime LocalTime(int64_t llSeconds) override { return m_base.LocalTime(llSeconds); }
  int64_t MakeLocalTime(const stLocalTime& local) override { return m_base.MakeLocalTime(local); }
  void SleepMs(uint32_t dwMs) override { m_base.SleepMs(dwMs); }
  bool RandomBytes(void* pData, size_t nSize) override { return m_base.RandomBytes(pData, nSize); }
  std::unique_ptr<CSerialDevice> OpenSerial(const std::string& sPath) override {
    return m_base.OpenSerial(sPath);
  }
  void RepaintWindow(uintptr_t hWindow) override { m_base.RepaintWindow(hWindow); }

 private:
  bool bRenameRefused(const std::string& sTo) const {
    if (m_bRenamesRefused) return true;
    std::string sFolder = m_sNoRenameInto;
    while (sFolder.size() > 1 && sFolder.back() == '/') sFolder.pop_back();
    const size_t nSlash = sTo.find_last_of('/');
    return !sFolder.empty() && nSlash != std::string::npos && sTo.substr(0, nSlash) == sFolder;
  }

  CEnv& m_base;
  std::string m_sNoRenameInto;
  std::string m_sFullBelow;
  bool m_bFull = false;
  bool m_bRenamesRefused = false;
  int m_iRefused = 0;
};

}  // namespace norvane::test
