// A root of its own on the real file layer for one benchmark: a fresh folder under /tmp with
// the folders the benchmark names made in it, the library's file layer pointed at it while it
// lives, and everything removed when it goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <system_error>

#include "platform/env.h"

namespace norvane::bench {

class CBenchRoot {
 public:
  CBenchRoot(const char* szName, std::initializer_list<const char*> folders) {
    std::string sTemplate = std::string("/tmp/norvane_") + szName + "_XXXXXX";
    const char* szRoot = mkdtemp(sTemplate.data());
    m_root = szRoot != nullptr ? szRoot : "";
    m_env.SetRoot(m_root.string());
    m_pPrevious = SetEnv(&m_env);
    for (const char* szFolder : folders) std::filesystem::create_directories(m_root / szFolder);
  }
  ~CBenchRoot() {
    SetEnv(m_pPrevious);
    std::error_code error;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, error);
  }
  CBenchRoot(const CBenchRoot&) = delete;
  CBenchRoot& operator=(const CBenchRoot&) = delete;

  // Writes the bytes as "\mf\dump.bin"; their count.
  size_t WriteDump(const std::string& sDump) {
    std::ofstream out(m_root / "mf" / "dump.bin", std::ios::binary | std::ios::trunc);
    out.write(sDump.data(), static_cast<std::streamsize>(sDump.size()));
    return sDump.size();
  }

 private:
  CPosixEnv m_env;
  CEnv* m_pPrevious = nullptr;
  std::filesystem::path m_root;
};

}  // namespace norvane::bench
