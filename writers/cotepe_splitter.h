// Cuts an Ato COTEPE file into one file per Z reduction (CRZ): each holds the file's E01 rewritten
// for that reduction, the header registers, the reduction's registers and the documents of its
// COO range, fillers for the register types the file lacks and, in layout version 2, the E22 lines.
// The input is outside data: a malformed line, a CRZ out of range or a name the content cannot
// give fails the split with a log line and the failure's parameter error; so does an input that
// is not a regular file (a FIFO, a device), at once. The input is opened once and every pass
// reads that open file. Working files are created exclusively under unique names in a folder of
// the split's own (0700, inside the output folder), reached only through the descriptor the
// split holds and removed with it on every exit; a split file is written to a 0600 temporary
// beside its name and reaches its final name only whole.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_stream.h"
#include "writers/cotepe_splitter_seam.h"

namespace norvane {

class CRunFolder;

class CCotepeSplitter : public ICotepeSplitter {
 public:
  static constexpr int kMaxCrz = 4999;
  static constexpr int kMaxOpenFiles = 128;
  static constexpr size_t kMaxLine = 1023;
  static constexpr size_t kMaxPath = 1023;

  CCotepeSplitter();
  ~CCotepeSplitter() override;
  CCotepeSplitter(const CCotepeSplitter&) = delete;
  CCotepeSplitter& operator=(const CCotepeSplitter&) = delete;

  void SetNamingMode(int iMode) override;
  // 0 when every output file was written, 1 on any failure (logged).
  int iSplit(const char* szPath) override;
  // The naming mode and the split under one lock: the splitter is one object for the process.
  int iSplitWithMode(int iMode, const char* szPath, int* piFailure = nullptr) override;

 private:
  struct stWorkFile;
  struct stCrzEntry {
    int iFirstCoo = 0;
    int iLastCoo = 0;
    std::string sDate;
    std::string sFileName;
    std::unique_ptr<stWorkFile> pWork;
  };

  int iSplitLocked(const char* szPath, int* piFailure);
  bool bRun(const std::string& sPath);
  bool bDispatch(const std::string& sLine, int iType, int iLineNo);
  bool bOnE01(const std::string& sLine, int iLineNo);
  bool bOnE02(const std::string& sLine);
  bool bOnE12(const std::string& sLine, int iLineNo);
  bool bPreScanMfd();
  bool bFindMfdDates();
  bool bCreateCrzFile(int iCrz, const std::string& sSerial);
  bool bBuildName(int iCrz, const std::string& sSerial, std::string& sName);
  bool bWriteToCrz(int iCrz, const std::string& sLine);
  bool bEnsureOpen(int iCrz);
  bool bFinish();
  bool bFillAndPublish(int iCrz);
  void WriteFillers(std::string& sOut, int iFrom, int iTo) const;
  int iCrzOfCoo(int iCoo) const;
  bool bNewWorkFile(stWorkFile& work, const char* szWhat);
  void Cleanup();

  std::mutex m_mutex;
  // Per split.
  int m_iFailure = 0;  // the parameter error of the failure met (kSplit...), 0 while none
  std::string m_sInputPath;
  std::string m_sBaseName;
  std::string m_sDirectory;   // the folder, with its separator, or empty (the root)
  std::string m_sE01Head;
  std::string m_sE01Tail;
  bool m_bSeenE01 = false;
  bool m_bHeaderClosed = false;
  std::unique_ptr<stWorkFile> m_pHeader;
  std::unique_ptr<stWorkFile> m_pE22;
  std::unique_ptr<CFileStream> m_pInput;
  std::unique_ptr<CRunFolder> m_pWork;
  std::array<stCrzEntry, kMaxCrz + 1> m_astCrz;
  std::vector<int> m_aiCreated;  // CRZ numbers with a file, in creation order
  int m_iOpenFiles = 0;
  int m_iLowestCrz = 0;
  int m_iHighestCrz = 0;
  // Kept from one split to the next until an E01 or E02 sets them again.
  int m_iLayoutVersion = 1;
  bool m_bNotMfd = true;
  std::string m_sFillerPrefix;
  // Kept while the library is loaded.
  std::string m_sLastMode1Name;
  int m_iMode1Repeats = 0;
};

}  // namespace norvane
