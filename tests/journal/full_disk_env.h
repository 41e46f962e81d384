// An environment over another whose file layer can be full below one folder: while it is, no
// byte can be written or a file grown there (creating, renaming and removing still work, as
// on a file system that has inodes left but no blocks). Renames can be refused as well.
// Everything else goes to the environment underneath.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/env.h"
#include "support/forwarding_env.h"

namespace norvane::test {

class CFullDiskEnv : public CForwardingEnv {
 public:
  explicit CFullDiskEnv(CEnv& base) : CForwardingEnv(base) {}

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

  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags,
                                     unsigned uMode = 0644) override {
    auto p = Inner().OpenFile(sPath, iFlags, uMode);
    if (p && (iFlags & kOpenWrite) != 0) return std::make_unique<CFullFile>(*this, sPath, std::move(p));
    return p;
  }
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override {
    return !bRenameRefused(sTo) && Inner().RenameFile(sFrom, sTo);
  }
  bool RenameFileNoReplace(const std::string& sFrom, const std::string& sTo) override {
    return !bRenameRefused(sTo) && Inner().RenameFileNoReplace(sFrom, sTo);
  }

 private:
  bool bRenameRefused(const std::string& sTo) const {
    if (m_bRenamesRefused) return true;
    std::string sFolder = m_sNoRenameInto;
    while (sFolder.size() > 1 && sFolder.back() == '/') sFolder.pop_back();
    const size_t nSlash = sTo.find_last_of('/');
    return !sFolder.empty() && nSlash != std::string::npos && sTo.substr(0, nSlash) == sFolder;
  }

  std::string m_sNoRenameInto;
  std::string m_sFullBelow;
  bool m_bFull = false;
  bool m_bRenamesRefused = false;
  int m_iRefused = 0;
};

}  // namespace norvane::test
