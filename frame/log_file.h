// A daily log file in one folder: "kolog_<day>.txt", other days' files deleted, each line
// prefixed with the local time. Logging never makes a call fail: a log that cannot write is off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace norvane {

class CLogFile {
 public:
  static constexpr size_t kFolderMax = 1031;
  static constexpr size_t kHexDumpMax = 921600;

  CLogFile();

  void SetCompressFlag(uint8_t bFlag) { m_bCompressFlag = bFlag; }
  uint8_t CompressFlag() const { return m_bCompressFlag; }
  void SetDeleteOtherDays(bool bDelete) { m_bDeleteOtherDays = bDelete; }

  // Opens the log in a folder (a printer-style path, ending with a backslash). False, and
  // logging off, when the folder cannot be written.
  bool bOpen(const char* szFolder);
  bool IsOpen() const { return !m_sFolder.empty(); }
  const std::string& Folder() const { return m_sFolder; }
  // Turns logging off.
  void Close() { m_sFolder.clear(); }

  // Mode 0 or a closed log writes nothing; 1 writes to the day file, any other mode to
  // "temp.txt". Returns 0.
  int iWriteLine(const char* szText, uint8_t bMode);
  // Title and a hexadecimal dump of the bytes as one entry.
  void WriteHexDump(const char* szTitle, const uint8_t* pData, size_t nSize, uint8_t bMode);
  // Appends "temp.txt" to the day file and deletes it.
  void KeepTemp();
  // Deletes "temp.txt".
  void DiscardTemp();

  // Printer-style path of the current day file and of the temporary file.
  std::string DayFilePath() const;
  std::string TempFilePath() const;

 private:
  void DeleteOtherDays();
  void SetDay(int iDay);

  std::string m_sFileName;  // "kolog_%02d"
  std::string m_sFolder;
  uint8_t m_bOpenMarker = 1;
  int m_iDay = 0;
  bool m_bDeleteOtherDays = true;
  uint8_t m_bCompressFlag = 0;
};

// The hexadecimal dump entry of WriteHexDump, without the time prefix.
std::string FormatHexDump(const char* szTitle, const uint8_t* pData, size_t nSize);

}  // namespace norvane
