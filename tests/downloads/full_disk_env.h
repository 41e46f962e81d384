// An environment that passes everything to another one, except that the files under chosen
// folders share a budget of bytes: a write past it is cut where the budget ends and fails as on
// a full disk (ENOSPC), and every later write there fails too. The folders of a run's outputs and
// of the day log on a small disk filled to zero, the rest of the root unharmed.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/env.h"
#include "platform/serial_device.h"
#include "support/forwarding_env.h"

namespace norvane::test {

class CSmallDiskEnv : public CForwardingEnv {
 public:
  // sFolders: host folders (their files and everything below them) on the small disk.
  CSmallDiskEnv(CEnv& inner, std::vector<std::string> folders, int64_t llBudget)
      : CForwardingEnv(inner), m_folders(std::move(folders)), m_llBudget(llBudget) {}

  // True once a write found the disk full.
  bool bFilled() const { return m_bFilled; }

  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
    std::unique_ptr<CRawFile> pFile = Inner().OpenFile(sPath, iFlags, uMode);
    if (!pFile || !bOnSmallDisk(sPath)) return pFile;
    return std::make_unique<CBudgetFile>(*this, std::move(pFile));
  }

 private:
  class CBudgetFile : public CRawFile {
   public:
    CBudgetFile(CSmallDiskEnv& env, std::unique_ptr<CRawFile> pFile) : m_env(env), m_pFile(std::move(pFile)) {}
    int64_t Read(void* pData, size_t nSize) override { return m_pFile->Read(pData, nSize); }
    int64_t ReadAt(void* pData, size_t nSize, uint64_t qwOffset) override {
      return m_pFile->ReadAt(pData, nSize, qwOffset);
    }
    int64_t Write(const void* pData, size_t nSize) override {
      const size_t n = m_env.Take(nSize);
      const int64_t llWritten = n > 0 ? m_pFile->Write(pData, n) : 0;
      return Result(llWritten, nSize);
    }
    int64_t WriteAt(const void* pData, size_t nSize, uint64_t qwOffset) override {
      const size_t n = m_env.Take(nSize);
      const int64_t llWritten = n > 0 ? m_pFile->WriteAt(pData, n, qwOffset) : 0;
      return Result(llWritten, nSize);
    }
    int64_t Seek(int64_t llOffset, int iWhence) override { return m_pFile->Seek(llOffset, iWhence); }
    int64_t Size() override { return m_pFile->Size(); }
    bool Sync() override { return m_pFile->Sync(); }
    bool Truncate(uint64_t qwLength) override { return m_pFile->Truncate(qwLength); }
    bool Close() override { return m_pFile->Close(); }

   private:
    // A write cut short reports what it wrote; one that wrote nothing fails.
    static int64_t Result(int64_t llWritten, size_t nAsked) {
      if (llWritten == static_cast<int64_t>(nAsked)) return llWritten;
      // Cut short as the system's write is: errno says why.
      errno = ENOSPC;
      if (llWritten > 0) return llWritten;
      return nAsked == 0 ? 0 : -1;
    }
    CSmallDiskEnv& m_env;
    std::unique_ptr<CRawFile> m_pFile;
  };

  bool bOnSmallDisk(const std::string& sPath) const {
    for (const std::string& sFolder : m_folders) {
      if (sPath.size() > sFolder.size() && sPath.compare(0, sFolder.size(), sFolder) == 0 &&
          sPath[sFolder.size()] == '/') {
        return true;
      }
    }
    return false;
  }
  // The bytes of a write of nSize the disk still takes.
  size_t Take(size_t nSize) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(m_llBudget, static_cast<int64_t>(nSize)));
    m_llBudget -= static_cast<int64_t>(n);
    if (n < nSize) m_bFilled = true;
    return n;
  }

  std::vector<std::string> m_folders;
  int64_t m_llBudget;
  bool m_bFilled = false;
};

}  // namespace norvane::test
