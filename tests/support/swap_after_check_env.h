// Another member of a shared folder at work: right after the library's check opens a caller's
// file at a name (the walk's own open), the file at sForged is renamed over that name.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "support/forwarding_env.h"

namespace norvane::test {

class CSwapAfterCheckEnv : public CForwardingEnv {
 public:
  CSwapAfterCheckEnv(CEnv& inner, std::string sName, std::string sForged)
      : CForwardingEnv(inner), m_sName(std::move(sName)), m_sForged(std::move(sForged)) {}
  std::unique_ptr<CRawFile> OpenCallerName(const std::string& sHostPath, int iFlags, eCallerFileFault& eFault,
                                           std::unique_ptr<CCallerFolder>* ppFolder = nullptr) override {
    std::unique_ptr<CRawFile> pFile = CForwardingEnv::OpenCallerName(sHostPath, iFlags, eFault, ppFolder);
    if (pFile && sHostPath == m_sName && std::rename(m_sForged.c_str(), m_sName.c_str()) == 0) ++m_iSwaps;
    return pFile;
  }
  // How many times a file was swapped in.
  int iSwaps() const { return m_iSwaps; }

 private:
  std::string m_sName, m_sForged;
  int m_iSwaps = 0;
};

}  // namespace norvane::test
