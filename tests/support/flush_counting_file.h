// A file of the platform layer that counts its flushes to the disk, for the tests' environment
// and the journal's benchmark.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/env.h"

namespace norvane::test {

// Wraps another CRawFile, which it owns, and passes each call on with its arguments and result
// unchanged; only Sync does more, adding one to a counter kept by whoever built the wrapper.
class CFlushCountingFile : public CRawFile {
 public:
  CFlushCountingFile(std::unique_ptr<CRawFile> pFile, int64_t& llFlushes)
      : m_pFile(std::move(pFile)), m_llFlushes(llFlushes) {}
  int64_t Read(void* pData, size_t nSize) override { return m_pFile->Read(pData, nSize); }
  int64_t Write(const void* pData, size_t nSize) override { return m_pFile->Write(pData, nSize); }
  int64_t ReadAt(void* pData, size_t nSize, uint64_t qwOffset) override {
    return m_pFile->ReadAt(pData, nSize, qwOffset);
  }
  int64_t WriteAt(const void* pData, size_t nSize, uint64_t qwOffset) override {
    return m_pFile->WriteAt(pData, nSize, qwOffset);
  }
  int64_t Seek(int64_t llOffset, int iWhence) override { return m_pFile->Seek(llOffset, iWhence); }
  int64_t Size() override { return m_pFile->Size(); }
  bool Sync() override {
    // Counted before the wrapped file is asked, so a flush that fails counts too: two calls, one
    // of them refused, add 2.
    ++m_llFlushes;
    return m_pFile->Sync();
  }
  bool Truncate(uint64_t qwLength) override { return m_pFile->Truncate(qwLength); }
  bool Close() override { return m_pFile->Close(); }
  bool TryLock(const std::string& sPath) override { return m_pFile->TryLock(sPath); }
  bool Describe(stNameInfo& info) override { return m_pFile->Describe(info); }
  bool SetMode(unsigned uMode) override { return m_pFile->SetMode(uMode); }
  bool SetGroup(uint32_t dwGroup) override { return m_pFile->SetGroup(dwGroup); }

 private:
  std::unique_ptr<CRawFile> m_pFile;
  // A reference, so several files can add to one total that is still readable after they are gone;
  // the counter must outlive this object.
  int64_t& m_llFlushes;
};

}  // namespace norvane::test
