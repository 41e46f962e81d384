// tools/mfd_files and KORVA_Obter_Dados_Arquivos_MF_MFD agree on where a detail-tape dump ends:
// over the range dump the library itself downloads from the simulated printer (two days of the
// default generation, of generation 3 and of generation 4, each ending as the printer ends it)
// both make their files and the files are equal; a signed dump is read whole by both; erased
// memory or "KO" where a document begins, with documents behind it, stops both, and the
// export keeps the files made before; a day file of the cache is read by both only in the
// default generation's form.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "mfd/mfd_files_fixture.h"
#include "norvane.h"
#include "sim/sim_printer_days.h"
#include "support/build_paths.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr char kFirst[] = "04032024";
constexpr char kLast[] = "05032024";
constexpr int kFirstDay = 8829;  // the day number of kFirst
constexpr int kMirrorAll = 0xFF;
constexpr int kCotepeFromTape = 2;
constexpr int kSintegraAndSped = 0x7F | 1024;
// The files both make from a detail tape alone.
const char* const kSuffixes[] = {"_CTP.txt", "_ESP.txt", "_SIN.txt", "_SPED.txt"};

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& sLine : lines) s += "\n" + sLine;
  return s;
}

// The mirror's pages name when they were made: the library's clock is the test's, the tool's the
// machine's.
std::string WithoutIssueTime(std::string sText) {
  static const std::regex issued("Emiss\xE3o: [0-9/]{10}   [0-9:]{8}");
  return std::regex_replace(sText, issued, "Emiss\xE3o: (time)");
}

// A signed file's last line: EAD and 256 hexadecimal digits.
std::string EadLine() {
  std::string s = "EAD";
  for (int i = 0; i < 16; ++i) s += "0123456789ABCDEF";
  return s;
}

// Where the end pattern begins in a dump the library downloaded (npos: none).
size_t EndPatternAt(const std::string& sBytes) { return sBytes.rfind(std::string("\xFF\xFF\0\0\0\0\xFF\xFF", 8)); }

// Where the second day's first document begins in a dump of the days (npos: none).
size_t SecondDayAt(const stSimPrinterDays& days, const std::string& sBytes) {
  size_t nDoc = 0;
  while (nDoc < days.documents.size() && days.documents[nDoc].iDay == days.iFirstDay) ++nDoc;
  return nDoc < days.documents.size() ? sBytes.find(days.documents[nDoc].bytes) : std::string::npos;
}

class MfdToolAgreementTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    for (const char* sz : {"\\out", "\\tool"}) ASSERT_TRUE(EnsureHostFolder(m_env.Host(sz)));
    LogOn();
  }

  // The printer of the days, a range reading the quicker way, serving their detail tape.
  void Serve(const stSimPrinterDays& days) {
    Printer("300", days.sModel);
    stSimPrinterState state;
    state.sBuild = "300";
    state.sModel = days.sModel;
    state.sSerial = days.sSerial;
    state.iTapeUsed = 500000;
    state.counters = std::vector<std::string>(14, "000001");
    m_memory.SetState(state);
    m_memory.SetRangeMemory(SimRangeMemoryOf(days));
  }

  // The library's range download of the days the printer serves: the dump's path.
  std::string Download(int iGeneration) {
    const std::string sDump = std::string("\\out\\mfd") + std::to_string(iGeneration) + ".bin";
    EXPECT_EQ(KORVA_Obter_Arquivos_Binarios(kFirst, kLast, 0, nullptr, sDump.c_str()), 0)
        << App().LastStatus().iParamError << Joined(NewLogLines());
    return sDump;
  }

  int Export(const std::string& sDump, const std::string& sPrefix) {
    App().SetStatusAll({});
    return KORVA_Obter_Dados_Arquivos_MF_MFD(kFirst, kLast, 0, kMirrorAll, kCotepeFromTape, kSintegraAndSped,
                                             m_env.Host(sPrefix).c_str(), "", sDump.c_str());
  }
  // The tool over the dump with the export's outputs and range; its exit status, its output.
  int Tool(int iGeneration, const std::string& sDump, const std::string& sPrefix, std::string& sOut) {
    const std::string sOutFile = m_env.Host("\\tool\\out.txt");
    const std::string sCommand =
        "NORVANE_ROOT='" + m_env.Root() + "' '" + BinaryPath("tools/mfd_files") + "' --gen " +
        (iGeneration == 2 ? std::string("default") : std::to_string(iGeneration)) + " --dump '" +
        m_env.Host(sDump) + "' --prefix '" + m_env.Host(sPrefix) +
        "' --outputs cotepe,mirror,sintegra,sped --cotepe-type 2 --sped 1024 --dates " + kFirst + " " + kLast +
        " > '" + sOutFile + "' 2>&1";
    const int iStatus = std::system(sCommand.c_str());
    sOut = ReadFileBytes(sOutFile);
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
  }
  // Both read the dump whole and made the same files.
  void ExpectAgreement(int iGeneration, const std::string& sDump, const std::string& sName) {
    const std::string sLibrary = "\\out\\" + sName, sTool = "\\tool\\" + sName;
    EXPECT_EQ(Export(m_env.Host(sDump), sLibrary), 0) << App().LastStatus().iParamError;
    std::string sOut;
    EXPECT_EQ(Tool(iGeneration, sDump, sTool, sOut), 0) << sOut;
    EXPECT_NE(sOut.find("run: completed\n"), std::string::npos) << sOut;
    for (const char* szSuffix : kSuffixes) {
      SCOPED_TRACE(szSuffix);
      const std::string sMade = WithoutIssueTime(FileBytes(sLibrary + szSuffix));
      EXPECT_FALSE(sMade.empty());
      EXPECT_EQ(WithoutIssueTime(FileBytes(sTool + szSuffix)), sMade);
    }
  }
};

struct stPrinter {
  const char* szName;
  int iGeneration;
  stSimPrinterDays (*days)();
};
const stPrinter kPrinters[] = {
    {"default", 2, SimPrinterDays},
    {"generation 3", 3, SimTapeDays3},
    {"generation 4", 4, SimPrinterDays4},
};

// The range dump as the library downloads it: the default generation's and generation 3's end
// with the end pattern and 404 zero bytes, generation 4's with the end pattern alone.
TEST_F(MfdToolAgreementTest, ToolAndExportMakeTheSameFilesFromTheLibrarysRangeDownload) {
  for (const stPrinter& p : kPrinters) {
    SCOPED_TRACE(p.szName);
    Serve(p.days());
    const std::string sDump = Download(p.iGeneration);
    const std::string sBytes = FileBytes(sDump);
    const std::string kPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);
    const std::string sEnd = p.iGeneration == 4 ? kPattern : kPattern + std::string(404, '\0');
    ASSERT_GT(sBytes.size(), sEnd.size());
    EXPECT_EQ(sBytes.substr(sBytes.size() - sEnd.size()), sEnd);
    ExpectAgreement(p.iGeneration, sDump, "range" + std::to_string(p.iGeneration));
    // No report of an unreadable record beside the dump.
    EXPECT_FALSE(Exists("\\out\\dump_mfd.txt"));

    // With the EAD setting on, the download leaves the end pattern alone at the end (the
    // library signs the files it makes, never a dump it downloads).
    App().stSettings_.bEAD = 1;
    const int iSigned = KORVA_Obter_Arquivos_Binarios(kFirst, kLast, 0, nullptr, "\\out\\ead.bin");
    App().stSettings_.bEAD = 0;
    ASSERT_EQ(iSigned, 0) << App().LastStatus().iParamError;
    const std::string sEad = FileBytes("\\out\\ead.bin");
    ASSERT_GT(sEad.size(), kPattern.size());
    EXPECT_EQ(sEad.substr(sEad.size() - kPattern.size()), kPattern);
    ExpectAgreement(p.iGeneration, "\\out\\ead.bin", "ead" + std::to_string(p.iGeneration));
    EXPECT_FALSE(Exists("\\out\\dump_mfd.txt"));
  }
}

// The downloaded dump with its end word made a zero word and the EAD line behind it, and with
// erased memory or "KO" over the second day's first template: the signed one is read whole by
// both, the cut ones stop both, and the export's earlier files stay.
TEST_F(MfdToolAgreementTest, SignedDumpsAreReadWholeAndCutOnesStopBoth) {
  for (const stPrinter& p : kPrinters) {
    SCOPED_TRACE(p.szName);
    const stSimPrinterDays days = p.days();
    Serve(days);
    const std::string sDump = Download(p.iGeneration);
    const std::string sBytes = FileBytes(sDump);
    const size_t nEnd = EndPatternAt(sBytes);
    ASSERT_NE(nEnd, std::string::npos);
    const std::string sData = sBytes.substr(0, nEnd);
    // A generation 4 stream must reach its end before the fill: its end pattern stays.
    const std::string sEnd = p.iGeneration == 4 ? sBytes.substr(nEnd) : std::string(2, '\0');
    WriteFile("\\out\\signed.bin", sData + sEnd + EadLine());
    ExpectAgreement(p.iGeneration, "\\out\\signed.bin", "signed" + std::to_string(p.iGeneration));

    // The second day's first document, with the whole second day behind it.
    const size_t nCut = SecondDayAt(days, sData);
    ASSERT_NE(nCut, std::string::npos);
    for (const char* szWord : {"\xFF\xFF", "KO"}) {
      SCOPED_TRACE(szWord);
      std::string sCut = sBytes;
      sCut.replace(nCut, 2, szWord);
      WriteFile("\\out\\cut.bin", sCut);
      const std::string sPrefix = "\\out\\signed" + std::to_string(p.iGeneration);
      const std::string sBefore = FileBytes(sPrefix + "_SPED.txt");
      EXPECT_EQ(Export(m_env.Host("\\out\\cut.bin"), sPrefix), 1);
      EXPECT_EQ(FileBytes(sPrefix + "_SPED.txt"), sBefore) << "the earlier file stays";
      std::string sOut;
      EXPECT_EQ(Tool(p.iGeneration, "\\out\\cut.bin", "\\tool\\cut", sOut), 1) << sOut;
      char szStopped[64];
      std::snprintf(szStopped, sizeof szStopped, "stopped at offset 0x%08X", static_cast<unsigned>(nCut));
      EXPECT_NE(sOut.find(szStopped), std::string::npos) << sOut;
      EXPECT_NE(FileBytes("\\out\\dump_mfd.txt").find("Derail information"), std::string::npos);
      Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
    }
  }
}

// The library's own range download cut at 10, 50 and 90 % of its data, between its two days
// and right behind its last document (its end pattern lost) stops the export with 0x0B09,
// keeping the files made before, and the tool with exit status 1 and no file.
TEST_F(MfdToolAgreementTest, CutRangeDownloadsStopBothAndKeepTheEarlierFiles) {
  for (const stPrinter& p : kPrinters) {
    SCOPED_TRACE(p.szName);
    const stSimPrinterDays days = p.days();
    Serve(days);
    const std::string sDump = Download(p.iGeneration);
    const std::string sBytes = FileBytes(sDump);
    const std::string sPrefix = "whole" + std::to_string(p.iGeneration);
    ExpectAgreement(p.iGeneration, sDump, sPrefix);
    std::vector<std::string> before;
    for (const char* szSuffix : kSuffixes) before.push_back(FileBytes("\\out\\" + sPrefix + szSuffix));

    // Of the data before the end pattern: the zeros behind it are a legitimate tail.
    const size_t nData = EndPatternAt(sBytes);
    ASSERT_NE(nData, std::string::npos);
    std::vector<std::pair<std::string, size_t>> cuts;
    for (size_t nPercent : {10, 50, 90}) cuts.emplace_back(std::to_string(nPercent) + " %", nData * nPercent / 100);
    const size_t nSecondDay = SecondDayAt(days, sBytes);
    ASSERT_LT(nSecondDay, nData);
    cuts.emplace_back("between the two days", nSecondDay);
    cuts.emplace_back("without its end pattern", nData);
    for (const auto& [sName, nSize] : cuts) {
      SCOPED_TRACE(sName);
      WriteFile("\\out\\cut.bin", sBytes.substr(0, nSize));
      NewLogLines();
      EXPECT_EQ(Export(m_env.Host("\\out\\cut.bin"), "\\out\\" + sPrefix), 1);
      EXPECT_EQ(App().LastStatus().iParamError, 0x0B09);
      bool bLogged = false;
      for (const std::string& sLine : NewLogLines()) bLogged |= sLine.find("not read whole") != std::string::npos;
      EXPECT_TRUE(bLogged);
      for (size_t i = 0; i < std::size(kSuffixes); ++i) {
        EXPECT_EQ(FileBytes("\\out\\" + sPrefix + kSuffixes[i]), before[i]) << kSuffixes[i] << ": the earlier file stays";
      }
      std::string sOut;
      EXPECT_EQ(Tool(p.iGeneration, "\\out\\cut.bin", "\\tool\\cut", sOut), 1) << sOut;
      EXPECT_NE(sOut.find("files: none made"), std::string::npos) << sOut;
      EXPECT_FALSE(Exists("\\tool\\cut_CTP.txt"));
      if (nSize == nSecondDay || nSize == nData) {
        // Cut between two records: stopped where the data end.
        char szStopped[64];
        std::snprintf(szStopped, sizeof szStopped, "stopped at offset 0x%08X", static_cast<unsigned>(nSize));
        EXPECT_NE(sOut.find(szStopped), std::string::npos) << sOut;
      }
      Env()->DeleteFile(m_env.Host("\\out\\dump_mfd.txt"));
    }
  }
}

// A day file of the segmented cache ends with its trailer, never with an EAD line: the export
// and the tool refuse a signed one as a day file whose trailer cannot be read (0x0B08; exit
// status 1, the reason and no file).
TEST_F(MfdToolAgreementTest, SignedDayFileIsRefusedByBoth) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.FileHeader('S', 2, 'D').EcfIdentification({kFirstDay, 100}).UserIdentification({kFirstDay, 110});
  b.BeginCupom({kFirstDay, 30000}).Item({}).Payment(1, 100).EndCupom({kFirstDay, 30100});
  b.EndZeros().DayTrailer();
  WriteFile("\\out\\day.bin", b.Data());
  auto exportDay = [&](const std::string& sDump, const std::string& sPrefix) {
    App().SetStatusAll({});
    return KORVA_Obter_Dados_Arquivos_MF_MFD(kFirst, kLast, 0, kMirrorAll, kCotepeFromTape, 0,
                                             m_env.Host(sPrefix).c_str(), "", m_env.Host(sDump).c_str());
  };
  ASSERT_EQ(exportDay("\\out\\day.bin", "\\out\\day"), 0) << App().LastStatus().iParamError;
  std::string sOut;
  ASSERT_EQ(Tool(2, "\\out\\day.bin", "\\tool\\day", sOut), 0) << sOut;

  WriteFile("\\out\\signed.bin", b.Data() + EadLine());
  const std::string sBefore = FileBytes("\\out\\day_CTP.txt");
  EXPECT_EQ(exportDay("\\out\\signed.bin", "\\out\\day"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0B08);
  EXPECT_EQ(FileBytes("\\out\\day_CTP.txt"), sBefore);
  EXPECT_EQ(Tool(2, "\\out\\signed.bin", "\\tool\\signed", sOut), 1) << sOut;
  EXPECT_NE(sOut.find("day trailer cannot be read"), std::string::npos) << sOut;
  EXPECT_FALSE(Exists("\\tool\\signed_CTP.txt"));
}

// A day file of the cache ("SF" at its start), whole with its trailer, in each generation's
// form: the export identifies only the default generation's ("SFD") and reads it as that
// generation's, so both read that one whole with --gen default and make the same files; every
// other pair of file and --gen, and that file with a trailer the export cannot read, is refused
// by both, the export with 0x0B08 keeping the earlier files, the tool with exit status 1, the
// reason and no file.
TEST_F(MfdToolAgreementTest, DayFilesAreReadOnlyInTheDefaultGenerationsFormByBoth) {
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.FileHeader('S', 2, 'D').EcfIdentification(At(100)).UserIdentification(At(110));
    WriteFilesDay(b);
    b.EndZeros().DayTrailer();
    WriteFile("\\out\\day2.bin", b.Data());
  }
  {
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    b.Gen3CacheHeader('4').ConfigurationEvent().EcfIdentification(At(100)).UserIdentification(At(110));
    WriteFilesDay(b);
    b.EndZeros().DayTrailer();
    WriteFile("\\out\\day3.bin", b.Data());
  }
  {
    CMfd4DumpBuilder b;
    b.DayFileHeader('4').EcfIdentification({kFirstDay, 100}).UserIdentification({kFirstDay, 110});
    b.SetMovementDay(kFirstDay);
    b.ConfigurationEvent();
    b.DayOpening({kFirstDay, 28800}).Item(Mfd4Item("1001", "PAO", 2000, 250)).Payment(1, 500);
    b.EndCupom({kFirstDay, 28810});
    b.XReading({kFirstDay, 32000}, {kFirstDay, 32010}).ReductionZ({kFirstDay, 33000}, {kFirstDay, 33010});
    b.EndZeros().DayTrailer();
    WriteFile("\\out\\day4.bin", b.Data());
  }
  ExpectAgreement(2, "\\out\\day2.bin", "day2");
  // The export reads the default generation's trailer before the run, by its three labels; one
  // the parser would pass (its grand total and COO right) but whose "DATETIME" is damaged is
  // refused by both.
  {
    std::string sDamaged = FileBytes("\\out\\day2.bin");
    const size_t nDateTime = sDamaged.size() - 134 + 112;
    ASSERT_EQ(sDamaged.substr(nDateTime, 8), "DATETIME");
    sDamaged[nDateTime + 7] = 'X';
    WriteFile("\\out\\damaged.bin", sDamaged);
    const std::string sBefore = FileBytes("\\out\\day2_CTP.txt");
    EXPECT_EQ(Export(m_env.Host("\\out\\damaged.bin"), "\\out\\day2"), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0B08);
    EXPECT_EQ(FileBytes("\\out\\day2_CTP.txt"), sBefore) << "the earlier file stays";
    std::string sOut;
    EXPECT_EQ(Tool(2, "\\out\\damaged.bin", "\\tool\\damaged", sOut), 1) << sOut;
    EXPECT_NE(sOut.find("day trailer cannot be read"), std::string::npos) << sOut;
    EXPECT_FALSE(Exists("\\tool\\damaged_CTP.txt"));
  }
  for (int iFile : {2, 3, 4}) {
    const std::string sDump = "\\out\\day" + std::to_string(iFile) + ".bin";
    ASSERT_EQ(FileBytes(sDump).substr(0, 2), "SF");
    if (iFile != 2) {
      SCOPED_TRACE("the export, generation " + std::to_string(iFile));
      const std::string sBefore = FileBytes("\\out\\day2_CTP.txt");
      EXPECT_EQ(Export(m_env.Host(sDump), "\\out\\day2"), 1);
      EXPECT_EQ(App().LastStatus().iParamError, 0x0B08);
      EXPECT_EQ(FileBytes("\\out\\day2_CTP.txt"), sBefore) << "the earlier file stays";
    }
    for (int iGeneration : {2, 3, 4}) {
      if (iFile == 2 && iGeneration == 2) continue;
      SCOPED_TRACE("the tool, generation " + std::to_string(iFile) + " read as " + std::to_string(iGeneration));
      std::string sOut;
      EXPECT_EQ(Tool(iGeneration, sDump, "\\tool\\refused", sOut), 1) << sOut;
      EXPECT_NE(sOut.find("is a day file of the cache"), std::string::npos) << sOut;
      EXPECT_FALSE(Exists("\\tool\\refused_CTP.txt"));
    }
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
