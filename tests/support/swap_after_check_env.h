// Another member of a shared folder at work: right after the library's check opens a caller's
// file at a name (the judgement's own open), the file at sForged is renamed over that name.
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
  std::unique_ptr<CRawFile> OpenNoFollow(const std::string& sPath, stNameInfo& info) override {
    std::unique_ptr<CRawFile> pFile = CForwardingEnv::OpenNoFollow(sPath, info);
    if (pFile && sPath == m_sName && std::rename(m_sForged.c_str(), m_sName.c_str()) == 0) ++m_iSwaps;
    return pFile;
  }
  // How many times a file was swapped in.
  int iSwaps() const { return m_iSwaps; }

 private:
  std::string m_sName, m_sForged;
  int m_iSwaps = 0;
};

}  // namespace norvane::test
