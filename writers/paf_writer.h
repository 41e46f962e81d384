// The PAF-ECF register file of one generation run (R01 to R07). The document registers go to a
// temporary file of their own as the run goes on; the identification, the reduction table and
// the totaliser table wait in memory for the finish, and Close joins the seven temporary files
// register by register into the output. A run in which no Z reduction was seen ends with the
// fixed no-data notice in place of the registers.
//
// The writer lives for one run: construction with the capacity, Reset, Open, the records, then
// WriteR01, WriteR02, WriteR03, the fill step, Close and WriteNoDataNotice. Failures do not
// stop the run: the first one is kept (Status) and logged with the file, and no incomplete file
// is ever left under the output name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_stream.h"
#include "writers/regulatory_records.h"
#include "writers/writer_output.h"

namespace norvane {

// The identification of the ECF as the PAF-ECF file uses it.
struct stPafIdentRecord {
  char szSerial[21];
  uint8_t bLetter;
  char szEcfType[8];
  char szBrand[21];
  char szModel[21];
  char szSoftwareVersion[11];
  char szInstallationDate[9];
  char szInstallationTime[7];
  char szSequenceNumber[4];
  char szUserCnpj[15];
  char szUserIe[32];  // as printed: the writer keeps digits, letters, ".", "-" and "/"
};

// The software house and the PAF program (R01).
struct stPafDeveloperRecord {
  char szCnpj[15];
  char szIe[15];
  char szIm[15];
  char szName[41];
  char szProgramName[41];
  char szProgramVersion[11];
  char szProgramMd5[41];
  char szRequirementsVersion[5];
};

// The R01 fields; the letter is printed as stored.
struct stPafIdentification {
  char szSerial[21];
  char cLetter;
  char szEcfType[8];
  char szBrand[21];
  char szModel[21];
  char szSoftwareVersion[11];
  char szInstallationDate[9];
  char szInstallationTime[7];
  char szSequenceNumber[4];
  char szUserCnpj[15];
  char szUserIe[15];
  stPafDeveloperRecord developer;
};

// One reduction number's slot of R02 and R03.
struct stPafReduction {
  char szSerial[21];
  char cLetter;  // zero = none
  char szModel[21];
  char szUserNumber[3];
  char szCrz[7];
  char szCoo[7];
  char szCro[7];
  char szMovementDate[9];
  char szEmissionDate[9];
  char szEmissionTime[7];
  char szGrossSales[15];
  char cIssqnDiscount;  // zero = none
};

struct stPafTotaliser {
  char szCode[8];  // empty ends a reduction's list
  char szValue[14];
};

class CPafWriter {
 public:
  static constexpr int kRegisters = 7;
  static constexpr int kTotaliserSlots = 40;
  static constexpr size_t kPathLimit = 1023;

  explicit CPafWriter(int32_t iCapacity);
  // A writer destroyed before Close deletes its temporary files and leaves no output.
  ~CPafWriter();
  CPafWriter(const CPafWriter&) = delete;
  CPafWriter& operator=(const CPafWriter&) = delete;

  // ---- Object, identification, reductions and assembly ----
  void Reset(int32_t iStart, int32_t iEnd, int32_t iKind);
  // szTempFolder ends with its separator. A path over 1023 characters is refused (nothing is
  // created, the failure is kept): a cut path would name another file.
  void Open(const char* szOutputPath, const char* szTempFolder);
  void SetUserNumber(const char* szUserNumber);
  void SetEcfIdentification(const stPafIdentRecord& ident);
  void SetDeveloper(const stPafDeveloperRecord& developer);
  void SetEcfSerial(const char* szSerial, uint8_t bLetter, const char* szModel);
  void StoreReduction(const stCtpReductionRecord& reduction);
  void StoreTotaliser(const char* szCrz, const char* szCode, const char* szValue);
  void WriteR01();
  void WriteR02();
  void WriteR03();
  // Assembles the output, then closes and deletes every temporary file.
  void Close();
  // Without a Z reduction in the run, replaces the output with the no-data notice.
  void WriteNoDataNotice();

  // ---- Other documents (R06) ----
  // "RZ" notes the reduction's day (iDayNumber, days from 2000-01-01) for R01 and writes no
  // line; "LX" and "MF" write nothing; any other document writes one R06 line.
  void OtherDocument(const char* szSerial, uint8_t bLetter, const char* szModel, int32_t iCoo,
                     int32_t iGnf, int32_t iGrg, int32_t iCdc, const char* szDenomination,
                     const char* szDate, const char* szTime, int32_t iDayNumber);

  // ---- State ----
  const CWriterStatus& Status() const { return m_status; }
  bool bReductionSeen() const { return m_bReductionSeen != 0; }
  bool bWritten(int iRegister) const {
    return iRegister >= 1 && iRegister <= kRegisters && m_abWritten[iRegister - 1] != 0;
  }

 private:
  void WriteLine(std::string_view sLine, int iRegister);
  void NoteReductionDay(int32_t iDayNumber);
  void CloseTempFiles();
  bool CopyWhole(int iIndex, CWriterOutput& out);
  bool bPresent(const stPafReduction& slot) const;
  void LogIgnored();

  stPafIdentification m_ident{};
  std::unique_ptr<stPafReduction[]> m_pReductions;
  std::unique_ptr<stPafTotaliser[]> m_pTotalisers;
  int32_t m_iCapacity;
  int32_t m_iTotaliserCrz = 0;   // reduction number of the last stored totaliser
  int32_t m_iTotaliserSlot = 0;  // next slot
  int32_t m_iFirstReductionDay = 0;  // 0 = none yet
  int32_t m_iLastReductionDay = 0;
  int32_t m_bReductionSeen = 0;
  char m_szUserNumber[3] = "01";
  char m_szDefaultSerial[21] = {};
  char m_szDefaultModel[21] = {};
  uint8_t m_bDefaultLetter = 0;
  char m_szFillerSerial[21] = {};
  char m_szFillerModel[21] = {};
  char m_cR06Letter = ' ';
  int32_t m_abWritten[kRegisters] = {};
  CFileStream m_temp[kRegisters];
  bool m_abTempFailed[kRegisters] = {};
  std::string m_sOutputPath;
  std::string m_sTempFolder;
  bool m_bOpen = false;
  bool m_bClosed = false;
  CWriterStatus m_status;
  // Records the tables could not take, counted for one log line at the finish.
  int32_t m_iIgnoredReductions = 0;
  int32_t m_iIgnoredTotalisers = 0;
};

}  // namespace norvane
