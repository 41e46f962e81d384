#include "mfd/mfd_dump_report.h"

#include <algorithm>

#include "frame/library_log.h"
#include "mfd/mfd_cursor.h"
#include "platform/env.h"
#include "platform/file_stream.h"

namespace norvane {

namespace {

constexpr const char* kReportName = "dump_mfd.txt";
// It holds excerpts of the caller's dump (buyers' documents among them).
constexpr unsigned kReportMode = 0600;
constexpr const char* kWeekDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "Www Mmm dd hh:mm:ss yyyy", the day of the month padded with a blank: 24 characters.
bool PrintLocalTime(CFileStream& report) {
  stLocalTime now = Env()->Now();
  const char* szDay = kWeekDays[std::clamp(now.iWeekDay, 0, 6)];
  const char* szMonth = kMonths[std::clamp(now.iMonth, 1, 12) - 1];
  return report.Printf("%.3s %.3s%3d %.2d:%.2d:%.2d %d", szDay, szMonth, now.iDay, now.iHour,
                       now.iMinute, now.iSecond, now.iYear);
}

thread_local int t_iMuted = 0;

}  // namespace

CMutedDumpReports::CMutedDumpReports() { ++t_iMuted; }
CMutedDumpReports::~CMutedDumpReports() { --t_iMuted; }

std::string MfdDumpFolder(std::string_view sDumpPath) {
  size_t nCut = sDumpPath.find_last_of("\\/");
  if (nCut == std::string_view::npos) return "";
  return std::string(sDumpPath.substr(0, nCut + 1));
}

bool CMfdDumpReport::WriteDumpReport(const CMfdCursor& cursor, int64_t llCursor, uint16_t wTemplate) {
  // The bytes shown are the window's own, from 56 before the template to the window's end at
  // most; a cursor past the window shows none.
  const int64_t llStart = std::max<int64_t>(0, llCursor - kBytesBefore);
  const int64_t llEnd = std::min<int64_t>(llStart + kDumpBytes, CMfdCursor::kWindowSize);
  return WriteBlock(cursor.FileOffset(llCursor), wTemplate, cursor.FileOffset(llStart),
                    llStart < llEnd ? cursor.Window() + llStart : nullptr, std::max<int64_t>(0, llEnd - llStart));
}

bool CMfdDumpReport::WriteDumpReportWhole(CMfdCursor& cursor, int64_t llCursor, uint16_t wTemplate) {
  // A template before the window (a record the window slid past) shows the file's bytes.
  const int64_t llFirst = llCursor < 0 ? -cursor.WindowBase() : 0;
  const int64_t llStart = std::max<int64_t>(llFirst, llCursor - kBytesBefore);
  uint8_t abBytes[kDumpBytes];
  cursor.CopyAhead(llStart, abBytes, sizeof abBytes);  // shown, not read as a record's
  return WriteBlock(cursor.FileOffset(llCursor), wTemplate, cursor.FileOffset(llStart), abBytes, kDumpBytes);
}

bool CMfdDumpReport::WriteBlock(int64_t llTemplateOffset, uint16_t wTemplate, int64_t llFirstOffset,
                                const uint8_t* pBytes, int64_t nBytes) {
  if (t_iMuted > 0) return false;
  if (m_iAsked >= kMaxReports) {
    ++m_iUnwritten;
    return false;
  }
  ++m_iAsked;
  // Beside a caller's dump, in a folder others may share: only this user's own file takes the
  // excerpts, never one planted there, a link or a FIFO.
  CFileStream report;
  // One of the user's made before with a wider mode is narrowed before it receives anything.
  if (!report.Open(m_sFolder + kReportName, "a+", kReportMode, kOpenOwnFile | kOpenSetMode)) {
    if (!m_bRefusalLogged) {
      m_bRefusalLogged = true;
      LibraryLogf("%s%s n\xE3o gravado: n\xE3o foi criado, ou o que est\xE1 em seu nome n\xE3o \xE9 arquivo comum "
                  "deste usu\xE1rio com um s\xF3 nome",
                  m_sFolder.c_str(), kReportName);
    }
    return false;
  }
  bool bOk = report.Puts("Derail information\n") && report.Puts("Date/Time:") && PrintLocalTime(report) &&
             report.Puts("\n") && report.Printf("Address:0x%08X\n", static_cast<unsigned>(llTemplateOffset)) &&
             report.Printf("Template:0x%04X\n", wTemplate) && report.Puts("Dump:\n");
  for (int64_t llLine = 0; bOk && llLine < nBytes; llLine += kBytesPerLine) {
    bOk = report.Printf("0x%08X   ", static_cast<unsigned>(llFirstOffset + llLine));
    for (int64_t i = llLine; bOk && i < std::min(llLine + kBytesPerLine, nBytes); ++i) {
      bOk = report.Printf("%02X ", pBytes[i]);
    }
    bOk = bOk && report.Puts("\n");
  }
  bOk = bOk && report.Puts("\n\n\n");
  return report.Close() && bOk;
}

}  // namespace norvane
