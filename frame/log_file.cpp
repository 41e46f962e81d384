/*
 * Appends timed lines to a text log that has one file per day of the month, opening and closing
 * the file for each line. bOpen must accept a folder first: while the folder is empty, writing,
 * keeping and discarding do nothing. Mode 1 goes to the day's file and other nonzero modes to
 * temp.txt, which KeepTemp moves into the day's file and DiscardTemp deletes. Hex dumps become
 * text and take the same path as lines.
 */
#include "frame/log_file.h"

#include <cstdio>
#include <cstring>

#include "frame/version.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

namespace {

constexpr size_t kCopyBlock = 1000;
// The log holds what the calls were given (customers' names and documents): its files and its
// folder are the owner's alone.
constexpr unsigned kLogFileMode = 0600;
constexpr unsigned kLogFolderMode = 0700;
constexpr char kEquals[] = "=============================================================";

// The name holds neither month nor year: day 5 is "kolog_05" every month, so a file left from last
// month is appended to unless the other days are deleted.
std::string DayFileName(int iDay) {
  char sz[16];
  std::snprintf(sz, sizeof sz, "kolog_%02d", iDay);
  return sz;
}

}  // namespace

CLogFile::CLogFile() = default;

void CLogFile::SetDay(int iDay) {
  m_iDay = iDay;
  m_sFileName = DayFileName(iDay);
}

// Spares only the file of m_iDay, so callers set that to the current day first. It tries the 31
// possible names and touches nothing else in the folder.
void CLogFile::DeleteOtherDays() {
  if (!m_bDeleteOtherDays) return;
  CUncountedRefusals uncounted;
  CEnv* pEnv = Env();
  for (int iDay = 1; iDay <= 31; ++iDay) {
    if (iDay == m_iDay) continue;
    std::string sHost = HostPath(m_sFolder + DayFileName(iDay) + ".txt");
    if (pEnv->Exists(sHost)) pEnv->DeleteFile(sHost);
  }
}

// A refused log folder is told on standard error, not made the cause of the call that logs:
// the log's paths go uncounted.
bool CLogFile::bOpen(const char* szFolder) {
  CUncountedRefusals uncounted;
  stLocalTime now = Env()->Now();
  m_iDay = now.iDay;
  m_sFolder.assign(szFolder ? szFolder : "");
  if (m_sFolder.size() > kFolderMax) m_sFolder.resize(kFolderMax);
  m_bOpenMarker = 0;
  if (m_sFolder.empty()) return false;
  DeleteOtherDays();
  SetDay(now.iDay);
  std::string sHost = HostPath(DayFilePath());
  CEnv* pEnv = Env();
  pEnv->SetPermissions(HostPath(m_sFolder), kLogFolderMode);
  if (pEnv->Exists(sHost)) return true;
  CFileStream probe;
  if (!probe.OpenHost(sHost, "a", kLogFileMode, kOpenOwnFile)) {
    // An empty folder turns later writes into no-ops.
    m_sFolder.clear();
    return false;
  }
  probe.Close();
  // The probe only proves that the file can be created. Left behind, it would make iWriteLine take
  // the file for an old one and skip the heading.
  pEnv->DeleteFile(sHost);
  return true;
}

std::string CLogFile::DayFilePath() const { return m_sFolder + "\\" + m_sFileName + ".txt"; }

std::string CLogFile::TempFilePath() const { return m_sFolder + "temp.txt"; }

// Returns 0 on every path, even when the file cannot be opened, so the result does not tell
// whether the line was written.
int CLogFile::iWriteLine(const char* szText, uint8_t bMode) {
  if (m_sFolder.empty() || bMode == 0) return 0;
  CUncountedRefusals uncounted;
  CEnv* pEnv = Env();
  stLocalTime now = pEnv->Now();
  if (now.iDay != m_iDay) {
    // Set before DeleteOtherDays, which would otherwise spare yesterday's file and delete today's.
    m_iDay = now.iDay;
    DeleteOtherDays();
    SetDay(now.iDay);
  }
  std::string sPath = bMode == 1 ? DayFilePath() : TempFilePath();
  std::string sHost = HostPath(sPath);
  // Asked before the open, since mode "a" creates the file and the heading is due only in a new
  // one.
  bool bExisted = pEnv->Exists(sHost);
  CFileStream file;
  // Only the log's own file takes the lines: never one planted at its name, a link or a FIFO.
  if (!file.OpenHost(sHost, "a", kLogFileMode, kOpenOwnFile)) return 0;
  if (!bExisted && sPath.find("temp") == std::string::npos) {
    file.Printf("%s\nLog Ativado - Biblioteca Norvane.dll ver %s\n%s\n", kEquals,
                kVersionText, kEquals);
    file.Printf("Arquivo criado em %2.2d/%2.2d/%4.4d \n%s\n", now.iDay, now.iMonth, now.iYear,
                kEquals);
  }
  file.Printf("%02d:%02d:%02d  ", now.iHour, now.iMinute, now.iSecond);
  if (szText) file.Puts(szText);
  file.Puts("\n");
  file.Close();
  return 0;
}

// Lays out 16 bytes a row: offset, hex cells, then the printable characters, with a dot for the
// others. With "LLI" in the title and more than 8 bytes, a 0x02 is shown first and the data moves
// one place on: 20 bytes make 21 entries, a full row at 000 and five cells at 016.
std::string FormatHexDump(const char* szTitle, const uint8_t* pData, size_t nSize) {
  std::string sEntry = szTitle ? szTitle : "";
  sEntry += '\n';
  bool bLeadingStx = szTitle && std::strstr(szTitle, "LLI") != nullptr && nSize > 8;
  // Entries in display order: the start byte the link consumed, then the frame.
  size_t nEntries = nSize + (bLeadingStx ? 1 : 0);
  char szCell[16];
  for (size_t nRow = 0; nRow * 16 < nEntries; ++nRow) {
    if (sEntry.size() >= CLogFile::kHexDumpMax) break;
    if (nRow > 0) sEntry += '\n';
    std::snprintf(szCell, sizeof szCell, "\t%3.3ld: ", static_cast<long>(nRow * 16));
    sEntry += szCell;
    std::string sChars;
    size_t nInRow = 0;
    for (size_t i = nRow * 16; i < nEntries && nInRow < 16; ++i, ++nInRow) {
      uint8_t b;
      if (bLeadingStx && i == 0) {
        b = 0x02;
      } else {
        b = pData[i - (bLeadingStx ? 1 : 0)];
      }
      std::snprintf(szCell, sizeof szCell, "%2.2X ", b);
      sEntry += szCell;
      sChars += (b >= 32 && b <= 126) ? static_cast<char>(b) : '.';
    }
    // Three blanks stand for each missing cell, the width of "%2.2X ", so the characters of a
    // short last row line up with those above.
    for (; nInRow < 16; ++nInRow) sEntry += "   ";
    sEntry += ' ';
    sEntry += sChars;
  }
  // The loop checks the size only between rows, so the last row may pass the limit and is cut
  // here.
  if (sEntry.size() > CLogFile::kHexDumpMax) sEntry.resize(CLogFile::kHexDumpMax);
  return sEntry;
}

void CLogFile::WriteHexDump(const char* szTitle, const uint8_t* pData, size_t nSize,
                            uint8_t bMode) {
  if (bMode == 0 || m_sFolder.empty()) return;
  // With no data the entry is the title alone, and the size given is not used to read through a
  // null pointer.
  if (pData == nullptr) nSize = 0;
  iWriteLine(FormatHexDump(szTitle, pData, nSize).c_str(), bMode);
}

// If either file cannot be opened, it returns with temp.txt still in place.
void CLogFile::KeepTemp() {
  if (m_sFolder.empty()) return;
  CUncountedRefusals uncounted;
  CFileStream day;
  CFileStream temp;
  if (!day.Open(m_sFolder + m_sFileName + ".txt", "ab", kLogFileMode, kOpenOwnFile)) return;
  if (!temp.Open(TempFilePath(), "rb", kLogFileMode, kOpenOwnFile)) return;
  char block[kCopyBlock];
  for (;;) {
    size_t n = temp.Read(block, sizeof block);
    if (n == 0) break;
    day.Write(block, n);
  }
  day.Close();
  temp.Close();
  // Deleted after the copy, so that the next KeepTemp does not append the same lines again.
  Env()->DeleteFile(HostPath(TempFilePath()));
}

void CLogFile::DiscardTemp() {
  if (m_sFolder.empty()) return;
  CUncountedRefusals uncounted;
  Env()->DeleteFile(HostPath(TempFilePath()));
}

}  // namespace norvane
