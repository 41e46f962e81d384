// The in-memory disk the writer tests run on, with the library log captured on it.
#pragma once

#include <cstdint>
#include <string>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"

namespace norvane::test {

class CWriterDisk {
 public:
  // The folders must exist before bOpen, and the log must be open before the library is given a
  // pointer to it.
  CWriterDisk() : m_scope(&fs) {
    fs.MakeFolders(fs.Host("\\log"));
    fs.MakeFolders(fs.Host("\\out"));
    fs.MakeFolders(fs.Host("\\tmp"));
    m_log.bOpen("\\log\\");
    SetLibraryLog(&m_log, &m_bLogMode);
  }
  // The library log holds pointers to members of this object, so it is detached before they are
  // destroyed.
  ~CWriterDisk() { SetLibraryLog(nullptr, nullptr); }
  CWriterDisk(const CWriterDisk&) = delete;
  CWriterDisk& operator=(const CWriterDisk&) = delete;

  std::string LogText() const { return fs.Read(fs.Host(m_log.DayFilePath())); }
  int LogLines(const std::string& sWith) const {
    std::string sLog = LogText();
    int n = 0;
    // Counts occurrences, so a text found twice in one line counts twice.
    for (size_t nPos = 0; (nPos = sLog.find(sWith, nPos)) != std::string::npos; ++nPos) ++n;
    return n;
  }

  // Declared ahead of m_scope, which takes its address, so it is built first and destroyed last.
  CFakeFs fs;

 private:
  CScopedEnv m_scope;
  CLogFile m_log;
  uint8_t m_bLogMode = 1;
};

}  // namespace norvane::test
