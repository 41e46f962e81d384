// KORVA_Obter_Dados_MF_MFD_Progresso through the C interface against the pseudo-terminal
// simulator holding a generation 4 printer of two days (builds 299 and 300): the files of date,
// CRZ and COO ranges equal to those KORVA_Obter_Dados_Arquivos_MF_MFD makes of the builders'
// dumps, the checker's verdict, the progress and the request trace; the second attempt and the
// no-movement mirror; a whole tape read again by COO and a failed whole-dump run downloaded
// again by range.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "operations/data_stores.h"
#include "norvane.h"
#include "sim/sim_printer_days.h"
#include "support/build_paths.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

const char* const kSuffixes[] = {"_CTP.txt", "_PAF.txt", "_ESP.txt", "_.xml", "_SIN.txt", "_SPED.txt"};
// The mirror of every document, the XML of the coupons (which generation 4 leaves empty).
constexpr int kEveryOutput = 0x01FF;
constexpr int kSintegraAndSped = 0x047F;
constexpr size_t kSecondDay = 8;  // the second day's first record: its configuration record
constexpr size_t kMidDay = kSecondDay + 2;  // the second day's second coupon

class MemoryRunGen4Test : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    for (const char* sz : {"\\out", "\\ref"}) ASSERT_TRUE(EnsureHostFolder(m_env.Host(sz)));
    LogOn();
    m_days = SimPrinterDays4();
    WriteFile("\\ref\\mf.bin", m_days.sMfDump);
    WriteFile("\\ref\\mfd.bin", m_days.sRangeTape);
    m_memory.SetFiscalMemory(SimFiscalMemoryOfDump(m_days.sMfDump));
    m_memory.SetRangeMemory(SimRangeMemoryOf(m_days));
    Build("300");
  }
  // The printer of this build, its last document the one at nCurrent (default: the last).
  void Build(const std::string& sBuild, size_t nCurrent = std::string::npos) {
    Printer(sBuild, m_days.sModel);
    stSimPrinterState state;
    state.sBuild = sBuild;
    state.sModel = m_days.sModel;
    state.sSerial = m_days.sSerial;
    state.iTapeUsed = 500000;  // a full tape: an estimate would take the range
    // The COO of the current document, the CRZ of the reductions made up to it.
    nCurrent = std::min(nCurrent, m_days.documents.size() - 1);
    int iReductions = 0;
    for (size_t n = 0; n <= nCurrent; ++n) {
      const std::string& sBytes = m_days.documents[n].bytes;
      iReductions += sBytes.size() >= 2 && sBytes[0] == 3 && sBytes[1] == 0 ? 1 : 0;
    }
    char szCoo[16], szCrz[16];
    std::snprintf(szCoo, sizeof szCoo, "%06d", m_days.documents[nCurrent].iCoo);
    std::snprintf(szCrz, sizeof szCrz, "%06d", iReductions);
    state.counters = std::vector<std::string>(14, "000001");
    state.counters[0] = szCoo;
    state.counters[1] = szCrz;
    char szGt[24];
    std::snprintf(szGt, sizeof szGt, "%018lld", static_cast<long long>(m_days.llGrandTotal));
    state.sGrandTotal = szGt;
    m_memory.SetState(state);
  }
  int Run(const std::string& sStart, const std::string& sEnd, int iType, int iMirror, int iCotepe, int iSin,
          const std::string& sPrefix, char* szProgress = nullptr) {
    return KORVA_Obter_Dados_MF_MFD_Progresso(sStart.c_str(), sEnd.c_str(), iType, iMirror, iCotepe, iSin,
                                              m_env.Host(sPrefix).c_str(), szProgress);
  }
  // The same outputs from the caller's files.
  int Reference(const std::string& sStart, const std::string& sEnd, int iType, int iMirror, int iCotepe,
                int iSin, const std::string& sPrefix, const char* szMfd = "\\ref\\mfd.bin") {
    return KORVA_Obter_Dados_Arquivos_MF_MFD(sStart.c_str(), sEnd.c_str(), iType, iMirror, iCotepe, iSin,
                                             m_env.Host(sPrefix).c_str(),
                                             iCotepe != 0 ? m_env.Host("\\ref\\mf.bin").c_str() : "",
                                             m_env.Host(szMfd).c_str());
  }
  // The memory requests in order, repeats folded.
  std::vector<std::string> Trace() {
    std::vector<std::string> names;
    for (const std::string& name : Requests()) {
      const std::string sCommand = name.substr(0, 4);
      if (sCommand == "0911" || sCommand == "090E" || sCommand.compare(0, 3, "094") == 0) {
        if (names.empty() || names.back() != sCommand) names.push_back(sCommand);
      }
    }
    return names;
  }
  // Every output of both prefixes the same, each passing the checker; the suffixes made.
  std::vector<std::string> SameFiles(const std::string& sRun, const std::string& sReference) {
    std::vector<std::string> made;
    for (const char* szSuffix : kSuffixes) {
      SCOPED_TRACE(szSuffix);
      const bool bMade = Exists(sRun + szSuffix);
      EXPECT_EQ(bMade, Exists(sReference + szSuffix));
      if (!bMade) continue;
      made.push_back(szSuffix);
      EXPECT_EQ(FileBytes(sRun + szSuffix), FileBytes(sReference + szSuffix));
      const std::string sSuffix = szSuffix;
      regcheck::eKind kind;
      const char* szKind = sSuffix == "_CTP.txt"    ? "cotepe"
                           : sSuffix == "_PAF.txt"  ? "paf"
                           : sSuffix == "_SIN.txt"  ? "sintegra"
                           : sSuffix == "_SPED.txt" ? "sped"
                           : sSuffix == "_.xml"     ? "xml"
                                                    : "";  // the mirror has no checker
      if (regcheck::bKindFromName(szKind, &kind)) {
        const regcheck::stCheckResult r = regcheck::CheckFile(kind, m_env.Host(sRun + szSuffix));
        EXPECT_TRUE(r.bClean()) << r.FindingsText();
      }
    }
    return made;
  }
  // Snapshots of the caller's progress text at every reading request.
  void WatchProgress(const char* szProgress) {
    m_sim.SetHandler([this, szProgress](const stSimRequest& request) {
      if ((request.wCommand & 0xFFF0) == 0x0940) {
        std::lock_guard lock(m_watchMutex);
        m_progress.push_back(szProgress);
      }
      return m_memory.Answer(request);
    });
  }
  std::vector<std::string> LogLinesWith(const std::string& sText) {
    std::vector<std::string> found;
    for (const std::string& s : NewLogLines()) {
      if (s.find(sText) != std::string::npos) found.push_back(s);
    }
    return found;
  }
  std::string Coo(size_t n) const { return std::to_string(m_days.documents[n].iCoo); }

  stSimPrinterDays m_days;
  std::mutex m_watchMutex;
  std::vector<std::string> m_progress;
};

TEST_F(MemoryRunGen4Test, RangesGiveTheFilesOfTheCallersDumps) {
  struct stCase {
    const char* szName;
    std::string sStart, sEnd;
    int iType, iMirror, iCotepe, iSin;
    std::vector<std::string> trace;  // memory requests in order, repeats folded
    size_t nFiles;
    const char* szMfd;  // the caller's detail-tape dump of the same range
  };
  // A reading from the middle of a day holds no configuration record: the caller's dump of it is
  // the printer's header, its identification and the documents of the range.
  std::string sMidDay = SimPrinterHeader(4, m_days.sSerial, m_days.documents[kMidDay].iCoo,
                                         m_days.documents[kSecondDay + 3].iCoo) +
                        m_days.sTapeHead;
  for (size_t n = kMidDay; n <= kSecondDay + 3; ++n) sMidDay += m_days.documents[n].bytes;
  WriteFile("\\ref\\midday.bin", sMidDay + std::string("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12));
  const stCase kCases[] = {
      {"dates", "04032024", "05032024", kRangeDates, kEveryOutput, 8 + 3, kSintegraAndSped,
       {"0911", "0942", "0940"}, 6, "\\ref\\mfd.bin"},
      // The Ato COTEPE file of the detail tape alone: its period comes from the day openings.
      {"CRZ", "2", "2", kRangeCrz, kEveryOutput, 2, 0, {"0943", "0940"}, 3, "\\ref\\mfd.bin"},
      // From the middle of the second day: the reading's header numbers its documents.
      {"COO", Coo(kMidDay), Coo(kSecondDay + 3), kRangeCoo, 0xFF, 0, 0, {"0940"}, 1, "\\ref\\midday.bin"},
  };
  ASSERT_EQ(m_days.documents[kSecondDay].iDay, m_days.iFirstDay + 1);
  ASSERT_EQ(m_days.documents[kSecondDay - 1].iDay, m_days.iFirstDay);
  for (const char* szBuild : {"299", "300"}) {
    Build(szBuild);
    for (const stCase& c : kCases) {
      SCOPED_TRACE(std::string(c.szName) + " on build " + szBuild);
      const std::string sRun = std::string("\\out\\") + c.szName + szBuild;
      const std::string sReference = std::string("\\ref\\") + c.szName + szBuild;
      char szProgress[12] = "";
      m_progress.clear();
      WatchProgress(szProgress);
      Requests();
      ASSERT_EQ(Run(c.sStart, c.sEnd, c.iType, c.iMirror, c.iCotepe, c.iSin, sRun, szProgress), 0)
          << App().LastStatus().iParamError;
      EXPECT_EQ(Trace(), c.trace) << "both memories by range, never the whole tape";
      m_progress.push_back(szProgress);
      int iShown = 0;
      for (const std::string& s : m_progress) {
        if (s.empty()) continue;
        const int i = std::atoi(s.c_str());
        EXPECT_GE(i, iShown) << "progress went down";
        EXPECT_LE(i, 9999);
        iShown = i;
      }
      EXPECT_GT(iShown, 0);
      ASSERT_EQ(Reference(c.sStart, c.sEnd, c.iType, c.iMirror, c.iCotepe, c.iSin, sReference, c.szMfd), 0)
          << App().LastStatus().iParamError;
      EXPECT_EQ(SameFiles(sRun, sReference).size(), c.nFiles);
    }
  }
  // The COO range's mirror holds the documents asked for, under their own COO, and no other.
  const std::string sMirror = FileBytes("\\out\\COO300_ESP.txt");
  for (size_t n = 0; n < m_days.documents.size(); ++n) {
    char szCoo[16];
    std::snprintf(szCoo, sizeof szCoo, "COO:%09d", m_days.documents[n].iCoo);
    EXPECT_EQ(sMirror.find(szCoo) != std::string::npos, n >= kMidDay && n <= kSecondDay + 3) << szCoo;
  }
  // CRZ 2 is the second day: E01's first and last date are its movement date.
  const std::string sCotepe = FileBytes("\\out\\CRZ300_CTP.txt");
  ASSERT_EQ(sCotepe.compare(0, 3, "E01"), 0);
  EXPECT_EQ(sCotepe.substr(127, 16), "2024030520240305");
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class MemoryRunGen4AttemptsTest : public MemoryRunGen4Test {
 protected:
  // The day open (day-data state "1") on sDay; the first reading by dates refused.
  void DayOpen(const std::string& sDay, const std::string& sBuild, size_t nCurrent) {
    Build(sBuild, nCurrent);
    m_sim.SetReply(0x080A, 0x0000,
                   Reply({sDay, "080000", "ABC", "12", "1", "22", "333", "4444", "55555", "1234567", "S", "N", "N"}));
    m_memory.FailCommand(0x0942, 0x0915);
  }
};

// The day open on another day: the second job reads the current document by COO. On build 300
// its files are the run's (the current document is the second day's Z, which its configuration
// block numbers); on build 501 the same job ends in the one-line mirror instead.
TEST_F(MemoryRunGen4AttemptsTest, RefusedReadingGivesTheSecondJobOrNoMovementFrom501) {
  const size_t nZ = m_days.documents.size() - 1;
  char szZ[16];
  std::snprintf(szZ, sizeof szZ, "COO:%09d", m_days.documents[nZ].iCoo);
  const std::string kNoMovement = "-----N\xE3o existe movimento para o per\xEDodo solicitado.-----";
  for (const char* szBuild : {"300", "501"}) {
    SCOPED_TRACE(szBuild);
    DayOpen("01042024", szBuild, nZ);
    const std::string sPrefix = std::string("\\out\\second") + szBuild;
    NewLogLines();
    Requests();
    ASSERT_EQ(Run("05032024", "05032024", kRangeDates, 0xFF, 0, 0, sPrefix), 0);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"0942", "0940"})) << "the refused reading, then the second job";
    EXPECT_EQ(LogLinesWith("INICIANDO O DOWNLOAD DOS BINARIOS DA MEM\xD3RIAS - SEGUNDA TENTATIVA").size(), 1u);
    const std::string sMirror = FileBytes(sPrefix + "_ESP.txt");
    if (std::string(szBuild) == "300") {
      EXPECT_NE(sMirror.find(szZ), std::string::npos) << "the second job's document";
    } else {
      EXPECT_EQ(sMirror, kNoMovement);
    }
  }
  // An Ato COTEPE kind asked keeps the second job's files on build 501 too.
  ASSERT_EQ(Run("05032024", "05032024", kRangeDates, 0xFF, 2, 0, "\\out\\kept"), 0);
  EXPECT_NE(FileBytes("\\out\\kept_ESP.txt").find(szZ), std::string::npos);
}

// The day open on the range's own date: the second job reads from the COO after the last
// reduction (the second day's configuration record) to the current COO.
TEST_F(MemoryRunGen4AttemptsTest, SameDayReadsFromTheLastReductionsNextCoo) {
  const size_t nCurrent = kSecondDay + 3;
  DayOpen("05032024", "300", nCurrent);
  ASSERT_EQ(App().iBuildPrinterPath(), 0);
  std::string sLine(1487, ' ');
  char szZ[8];
  std::snprintf(szZ, sizeof szZ, "%06d", m_days.documents[kSecondDay - 1].iCoo);
  sLine.replace(20, 6, szZ);
  sLine.replace(26, 6, "000001");
  sLine.replace(1167, 20, m_days.sSerial);
  WriteFile(App().szPrinterFolder + std::string("LReductionData.dat"), sLine);
  Requests();
  ASSERT_EQ(Run("05032024", "05032024", kRangeDates, 0xFF, 0, 0, "\\out\\today"), 0);
  std::vector<std::string> readings;
  for (const stSimRequest& request : m_sim.Requests()) {
    if (request.wCommand == 0x0940 && !request.Params().empty()) {
      readings.push_back(request.Params()[0] + "-" + (request.Params().size() > 1 ? request.Params()[1] : ""));
    }
  }
  char szRange[32];
  std::snprintf(szRange, sizeof szRange, "%06d-%06d", m_days.documents[kSecondDay].iCoo,
                m_days.documents[nCurrent].iCoo);
  ASSERT_FALSE(readings.empty());
  EXPECT_EQ(readings.front(), szRange);
  const std::string sMirror = FileBytes("\\out\\today_ESP.txt");
  for (size_t n = 0; n < m_days.documents.size(); ++n) {
    char szCoo[16];
    std::snprintf(szCoo, sizeof szCoo, "COO:%09d", m_days.documents[n].iCoo);
    EXPECT_EQ(sMirror.find(szCoo) != std::string::npos, n > kSecondDay && n <= nCurrent) << szCoo;
  }
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The caller's whole tape (header type '4') is read again from the printer by COO into
// "temp_serial.bin", which the generation 4 parser reads to its end: the mirror of the range
// dump of the same documents, and the file kept for generation 4.
TEST_F(MemoryRunGen4Test, AWholeTapeIsReadAgainByCooAndParsedToItsEnd) {
  WriteFile("\\ref\\whole.bin", m_days.sWholeTape);
  const std::string sFirst = Coo(kSecondDay), sLast = Coo(kSecondDay + 3);
  Requests();
  ASSERT_EQ(Reference(sFirst, sLast, kRangeCoo, 0xFF, 0, 0, "\\out\\whole", "\\ref\\whole.bin"), 0)
      << App().LastStatus().iParamError;
  std::vector<std::string> readings;
  for (const stSimRequest& request : m_sim.Requests()) {
    if (request.wCommand == 0x0940 && request.Params().size() >= 2) {
      readings.push_back(request.Params()[0] + "-" + request.Params()[1]);
    }
  }
  ASSERT_FALSE(readings.empty());
  EXPECT_EQ(readings.front(), sFirst + "-" + sLast) << "the range texts as COOs";
  ASSERT_EQ(Reference(sFirst, sLast, kRangeCoo, 0xFF, 0, 0, "\\ref\\whole"), 0);
  EXPECT_EQ(SameFiles("\\out\\whole", "\\ref\\whole"), std::vector<std::string>{"_ESP.txt"});
  const std::string sMirror = FileBytes("\\out\\whole_ESP.txt");
  char szLast[16];
  std::snprintf(szLast, sizeof szLast, "COO:%09d", m_days.documents[kSecondDay + 3].iCoo);
  EXPECT_NE(sMirror.find(szLast), std::string::npos) << "the last document of the range";
  stKorvaPaths paths;
  ASSERT_EQ(App().iGetPaths(&paths), 0);
  EXPECT_TRUE(Exists(std::string(paths.szTempFilesKorvaPrinterPath) + "temp_serial.bin")) << "kept for generation 4";
}

// The generation run as it runs after a download that took the whole tape (a download of this
// operation always takes the range, so the job is marked here): its re-read by COO finds nothing
// under the date texts and fails, and the operation downloads again by range.
class CAsAfterAWholeDump : public CMemoryRuns {
 public:
  using CMemoryRuns::CMemoryRuns;
  int iProcessMemories(stMfMfdJob& job) override {
    if (++iCalls == 1) job.bWholeMFD = 1;
    return CMemoryRuns::iProcessMemories(job);
  }
  int iCalls = 0;
};

TEST_F(MemoryRunGen4Test, AFailedWholeDumpRunIsDownloadedAgainByRange) {
  CAsAfterAWholeDump runs(App());
  App().pMemoryRuns = &runs;
  NewLogLines();
  Requests();
  const int iResult = Run("04032024", "05032024", kRangeDates, 0xFF, 3, 0, "\\out\\again");
  App().pMemoryRuns = m_pRuns.get();
  ASSERT_EQ(iResult, 0) << App().LastStatus().iParamError;
  EXPECT_EQ(runs.iCalls, 2);
  bool bReread = false;
  for (const stSimRequest& request : m_sim.Requests()) {
    bReread |= request.wCommand == 0x0940 && !request.Params().empty() && request.Params()[0] == "04032024";
  }
  EXPECT_TRUE(bReread) << "the re-read by COO with the date texts";
  EXPECT_EQ(Trace(), (std::vector<std::string>{"0911", "0942", "0940", "0911", "0942", "0940"}))
      << "the refused re-read by COO between two downloads by range";
  EXPECT_EQ(LogLinesWith("PELA SEGUNDA VEZ - FOR\xC7" "ANDO SERIAL").size(), 1u);
  EXPECT_TRUE(LogLinesWith("NA SEGUNDA TENTATIVA").empty()) << "the second run succeeded";
  ASSERT_EQ(Reference("04032024", "05032024", kRangeDates, 0xFF, 3, 0, "\\ref\\again"), 0);
  EXPECT_EQ(SameFiles("\\out\\again", "\\ref\\again").size(), 2u);
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The folder norvane_sim --write-memory DIR --gen 4 writes, served as --memory serves it: the
// files of the caller-file run over the builders' dumps.
TEST_F(MemoryRunGen4Test, TheSimulatorsMemoryFolderServesTheSameDays) {
  const std::string sFolder = m_env.Host("\\memory");
  ASSERT_TRUE(EnsureHostFolder(sFolder));
  std::string sError;
  ASSERT_TRUE(WritePrinterDaysFolder(sFolder, m_days, 300, sError)) << sError;
  Printer("300", m_days.sModel);  // the library reads the printer again
  m_memory.SetRangeMemory({});
  m_memory.SetFiscalMemory({});
  ASSERT_TRUE(m_memory.LoadFolder(sFolder, sError)) << sError;
  ASSERT_EQ(Run("04032024", "05032024", kRangeDates, kEveryOutput, 8 + 3, kSintegraAndSped, "\\out\\folder"), 0)
      << App().LastStatus().iParamError;
  ASSERT_EQ(Reference("04032024", "05032024", kRangeDates, kEveryOutput, 8 + 3, kSintegraAndSped, "\\ref\\folder"), 0);
  EXPECT_EQ(SameFiles("\\out\\folder", "\\ref\\folder").size(), 6u);
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The fields of every line of a SPED file that begins with sRegister ("|C470|").
std::vector<std::vector<std::string>> SpedLines(const std::string& sFile, const std::string& sRegister) {
  std::vector<std::vector<std::string>> lines;
  for (size_t nStart = 0; nStart < sFile.size();) {
    size_t nEnd = sFile.find('\n', nStart);
    if (nEnd == std::string::npos) nEnd = sFile.size();
    std::string sLine = sFile.substr(nStart, nEnd - nStart);
    nStart = nEnd + 1;
    if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
    if (sLine.rfind(sRegister, 0) != 0) continue;
    std::vector<std::string> fields;
    for (size_t n = 0, nBar; (nBar = sLine.find('|', n)) != std::string::npos; n = nBar + 1) {
      fields.push_back(sLine.substr(n, nBar - n));
    }
    lines.push_back(fields);
  }
  return lines;
}

// The README's SPED paragraph: a run made before KORVA_Config_Dados_SPED writes CFOP "0000" and
// PIS and COFINS of 0 on every taxed item (C470) and its summary (C490); after the call, the
// values given.
TEST_F(MemoryRunGen4Test, ASpedFileBeforeTheSpedDataHoldsCfop0000AndNoPisCofins) {
  struct stSpedCase {
    const char* szName;
    const char* szPrefix;
    bool bGiven;
    const char *szCfop, *szPis, *szCofins;
  };
  std::ifstream readme(SourcePath("README.md"), std::ios::binary);
  std::ostringstream readmeText;
  readmeText << readme.rdbuf();
  const std::string sReadme = std::regex_replace(readmeText.str(), std::regex("\\s+"), " ");
  EXPECT_NE(sReadme.find("`KORVA_Config_Dados_SPED`, which is not saved: give it after each load, before the "
                         "run. A run made before that call writes CFOP \"0000\" and PIS and COFINS of 0"),
            std::string::npos);
  const stSpedCase kCases[] = {
      {"before", "\\out\\before", false, "0000", "0,00", "0,00"},
      {"after", "\\out\\after", true, "5102", "", ""},
  };
  ResetSpedConfig();
  for (const stSpedCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    if (c.bGiven) {
      ASSERT_EQ(KORVA_Config_Dados_SPED("5102", "1,65", "7,60", "0", "SP"), 0);
    }
    ASSERT_EQ(Run("04032024", "05032024", kRangeDates, 0, 0, kSintegraAndSped, c.szPrefix), 0)
        << App().LastStatus().iParamError;
    const std::string sSped = FileBytes(std::string(c.szPrefix) + "_SPED.txt");
    // |C470|product|quantity|cancelled|unit|value|CST|CFOP|rate|PIS|COFINS|
    size_t nTaxed = 0;
    for (const std::vector<std::string>& f : SpedLines(sSped, "|C470|")) {
      ASSERT_EQ(f.size(), 12u);
      if (f[7] != "000") continue;
      ++nTaxed;
      EXPECT_EQ(f[8], c.szCfop);
      if (c.bGiven) {
        EXPECT_NE(f[10], "0,00");
        EXPECT_NE(f[11], "0,00");
      } else {
        EXPECT_EQ(f[10], c.szPis);
        EXPECT_EQ(f[11], c.szCofins);
      }
    }
    EXPECT_GT(nTaxed, 0u) << sSped;
    size_t nSummaries = 0;
    for (const std::vector<std::string>& f : SpedLines(sSped, "|C490|")) {
      ASSERT_GE(f.size(), 4u);
      if (f[2] != "000") continue;
      ++nSummaries;
      EXPECT_EQ(f[3], c.szCfop);
    }
    EXPECT_GT(nSummaries, 0u) << sSped;
  }
  ResetSpedConfig();
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
