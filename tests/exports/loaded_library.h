// The shared library as an application loads it: once per test process, on a root folder of
// its own. At the end of the process it is unloaded (its unload steps still find the root),
// then the root is removed.
#pragma once

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <system_error>

#include "support/build_paths.h"

namespace norvane::test {

class CLoadedLibrary {
 public:
  static CLoadedLibrary& Get() {
    static CLoadedLibrary library;
    return library;
  }
  CLoadedLibrary(const CLoadedLibrary&) = delete;
  CLoadedLibrary& operator=(const CLoadedLibrary&) = delete;

  // Null, with the reason in Error(), when the library did not load.
  void* Handle() const { return m_pHandle; }
  const std::string& Error() const { return m_sError; }
  const std::filesystem::path& Root() const { return m_root; }

  template <class Signature>
  Signature* Function(const char* szName) const {
    return m_pHandle != nullptr ? reinterpret_cast<Signature*>(dlsym(m_pHandle, szName)) : nullptr;
  }

 private:
  CLoadedLibrary() {
    char szTemplate[] = "/tmp/norvane_library_XXXXXX";
    const char* szMade = mkdtemp(szTemplate);
    if (szMade == nullptr) {
      m_sError = "no root folder";
      return;
    }
    m_root = szMade;
    const std::string sLibrary = BinaryPath("libnorvane.so");
    if (dlopen(sLibrary.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD) != nullptr) {
      m_sError = "the library was loaded before, on another root";
      return;
    }
    setenv("NORVANE_ROOT", m_root.c_str(), 1);
    m_pHandle = dlopen(sLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_pHandle == nullptr) m_sError = dlerror();
  }
  ~CLoadedLibrary() {
    if (m_pHandle != nullptr) dlclose(m_pHandle);
    std::error_code error;
    if (!m_root.empty()) std::filesystem::remove_all(m_root, error);
  }

  void* m_pHandle = nullptr;
  std::filesystem::path m_root;
  std::string m_sError;
};

// Times, dates and elapsed times vary from run to run; the golden files have them masked, and
// their lines end with a line feed where the log's end with CR LF.
inline std::string MaskTimes(const std::string& sLog) {
  std::string sLines = std::regex_replace(sLog, std::regex("\r\n"), "\n");
  std::string sMasked =
      std::regex_replace(sLines, std::regex(R"((^|\n)\d\d:\d\d:\d\d  )"), "$1hh:mm:ss  ");
  sMasked = std::regex_replace(sMasked, std::regex(R"(Exec: \d+\.\d\d\d seg)"), "Exec: s.mmm seg");
  return std::regex_replace(sMasked, std::regex(R"(criado em \d\d/\d\d/\d\d\d\d)"),
                            "criado em dd/mm/yyyy");
}

}  // namespace norvane::test
