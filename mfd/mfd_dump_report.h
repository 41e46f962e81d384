// The report of an unreadable detail-tape template: "dump_mfd.txt" in the dump's folder, one
// block per template the parser could not read, with the bytes around it. A run writes at most
// kMaxReports blocks and counts the rest, so a hostile dump cannot grow the file without end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace norvane {

class CMfdCursor;

// The dump's path up to and including its last "\" or "/", whichever comes later; empty when
// it has neither.
std::string MfdDumpFolder(std::string_view sDumpPath);

// While one lives on a thread, the reports of that thread are neither written nor counted: a
// pass that reads a dump only to learn its days leaves the report to the run proper, and a kill
// in that pass leaves nothing behind.
class CMutedDumpReports {
 public:
  CMutedDumpReports();
  ~CMutedDumpReports();
  CMutedDumpReports(const CMutedDumpReports&) = delete;
  CMutedDumpReports& operator=(const CMutedDumpReports&) = delete;
};

class CMfdDumpReport {
 public:
  static constexpr int kMaxReports = 64;
  static constexpr int kDumpBytes = 112;    // bytes shown around the template
  static constexpr int kBytesBefore = 56;   // of them, before it
  static constexpr int kBytesPerLine = 16;

  explicit CMfdDumpReport(std::string sDumpFolder) : m_sFolder(std::move(sDumpFolder)) {}

  // Appends the report of wTemplate found at window position llCursor, into a file created
  // 0600, or one of this user's with one name (never through a link, never a FIFO). A report
  // that cannot be written is dropped, logged once; past kMaxReports nothing is written and the
  // report is counted. True when the block was written.
  bool WriteDumpReport(const CMfdCursor& cursor, int64_t llCursor, uint16_t wTemplate);
  // The same, but the whole stretch is shown: bytes past the window's end are those the cursor
  // reads there (the file's, zeros past its end); a position before the window (negative) shows
  // the file's bytes around it.
  bool WriteDumpReportWhole(CMfdCursor& cursor, int64_t llCursor, uint16_t wTemplate);

  const std::string& Folder() const { return m_sFolder; }
  // Reports asked for beyond kMaxReports.
  int iUnwritten() const { return m_iUnwritten; }

 private:
  // The block for the template at file offset llTemplateOffset, showing nBytes bytes from file
  // offset llFirstOffset.
  bool WriteBlock(int64_t llTemplateOffset, uint16_t wTemplate, int64_t llFirstOffset, const uint8_t* pBytes,
                  int64_t nBytes);

  std::string m_sFolder;
  int m_iAsked = 0;
  int m_iUnwritten = 0;
  bool m_bRefusalLogged = false;
};

}  // namespace norvane
