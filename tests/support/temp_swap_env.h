// Another user's move at each opening of an output's temporary by its name after the run made
// it: the temporary is renamed away and a file of the other user's choosing is put at its name,
// just before the open goes on. A run that signs through the file it holds never meets one.
#pragma once

#include <cstdio>
#include <string>

#include "support/fake_env.h"
#include "support/forwarding_env.h"

namespace norvane::test {

class CTempSwapEnv : public CForwardingEnv {
 public:
  using CForwardingEnv::CForwardingEnv;
  static constexpr char kPlanted[] = "the other user's text\r\n";

  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
    if ((iFlags & kOpenCreate) == 0) Swap(sPath);
    return Inner().OpenFile(sPath, iFlags, uMode);
  }
  std::unique_ptr<CRawFile> OpenNoFollow(const std::string& sPath, stNameInfo& info) override {
    Swap(sPath);
    return Inner().OpenNoFollow(sPath, info);
  }
  // The temporaries opened again by name (each swapped).
  int Swaps() const { return m_iSwaps; }

 private:
  // "<final>.<12 hex digits>.partial" or ".tmp": an output's temporary.
  static bool bIsTemporary(const std::string& sPath) {
    for (const std::string sSuffix : {".partial", ".tmp"}) {
      if (!sPath.ends_with(sSuffix) || sPath.size() < sSuffix.size() + 13) continue;
      const size_t nTag = sPath.size() - sSuffix.size() - 12;
      if (sPath[nTag - 1] != '.') continue;
      if (sPath.find_first_not_of("0123456789abcdef", nTag) >= nTag + 12) return true;
    }
    return false;
  }
  void Swap(const std::string& sPath) {
    if (!bIsTemporary(sPath)) return;
    if (std::rename(sPath.c_str(), (sPath + ".moved").c_str()) != 0) return;
    ++m_iSwaps;
    WriteFileBytes(sPath, kPlanted);
  }
  int m_iSwaps = 0;
};

}  // namespace norvane::test
