// The fixture of the tests where tools/mfd_files and KORVA_Obter_Dados_Arquivos_MF_MFD read a
// detail-tape dump side by side: the simulated printer of two days of each generation, the
// library's own range download of them, the export and the tool over one dump, and the checks
// that both read it whole into the same files or both refuse it.
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "downloads/mfd_spread_cache.h"
#include "mfd/mfd_files_fixture.h"
#include "norvane.h"
#include "sim/sim_printer_days.h"
#include "sim/sim_tape_day.h"
#include "support/build_paths.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_keyed_day.h"
#include "mfd/mfd_parser.h"

// The tool, built into the mfd test program by mfd_files_tool_test.cpp.
int iMfdFilesMain(int argc, char** argv);

namespace norvane::test::tool_agreement {


inline constexpr char kFirst[] = "04032024";
inline constexpr char kLast[] = "05032024";
inline constexpr int kFirstDay = 8829;  // the day number of kFirst
inline constexpr int kMirrorAll = 0xFF;
inline constexpr int kCotepeFromTape = 2;
inline constexpr int kSintegraAndSped = 0x7F | 1024;
// The files both make from a detail tape alone.
inline const char* const kSuffixes[] = {"_CTP.txt", "_ESP.txt", "_SIN.txt", "_SPED.txt"};

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& sLine : lines) s += "\n" + sLine;
  return s;
}

// The mirror's pages name when they were made: the library's clock is the test's, the tool's the
// machine's.
inline std::string WithoutIssueTime(std::string sText) {
  static const std::regex issued("Emiss\xE3o: [0-9/]{10}   [0-9:]{8}");
  return std::regex_replace(sText, issued, "Emiss\xE3o: (time)");
}

// A signed file's last line: EAD and 256 hexadecimal digits.
inline std::string EadLine() {
  std::string s = "EAD";
  for (int i = 0; i < 16; ++i) s += "0123456789ABCDEF";
  return s;
}

// Where the end pattern begins in a dump the library downloaded (npos: none).
inline size_t EndPatternAt(const std::string& sBytes) { return sBytes.rfind(std::string("\xFF\xFF\0\0\0\0\xFF\xFF", 8)); }

// Where the second day's first document begins in a dump of the days (npos: none).
inline size_t SecondDayAt(const stSimPrinterDays& days, const std::string& sBytes) {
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

  // The library's range download of the days, served by the printer: its path, its bytes, and
  // its data and end (from the end pattern on; the data empty when it has none).
  struct stDownloaded {
    std::string sDump, sBytes, sData, sEnd;
  };
  stDownloaded Downloaded(const stSimPrinterDays& days, int iGeneration) {
    Serve(days);
    stDownloaded d;
    d.sDump = Download(iGeneration);
    d.sBytes = FileBytes(d.sDump);
    const size_t nEnd = EndPatternAt(d.sBytes);
    EXPECT_NE(nEnd, std::string::npos);
    if (nEnd == std::string::npos) return d;
    d.sData = d.sBytes.substr(0, nEnd);
    d.sEnd = d.sBytes.substr(nEnd);
    return d;
  }

  int Export(const std::string& sDump, const std::string& sPrefix) {
    App().SetStatusAll({});
    return KORVA_Obter_Dados_Arquivos_MF_MFD(m_sFirst.c_str(), m_sLast.c_str(), 0, kMirrorAll, kCotepeFromTape,
                                             kSintegraAndSped,
                                             m_env.Host(sPrefix).c_str(), "", sDump.c_str());
  }
  // The tool over the dump with the export's outputs and range; its exit status, its output.
  int Tool(int iGeneration, const std::string& sDump, const std::string& sPrefix, std::string& sOut) {
    const std::string sOutFile = m_env.Host("\\tool\\out.txt");
    const std::string sCommand =
        "NORVANE_ROOT='" + m_env.Root() + "' '" + BinaryPath("tools/mfd_files") + "' --gen " +
        (iGeneration == 2 ? std::string("default") : std::to_string(iGeneration)) + " --dump '" +
        m_env.Host(sDump) + "' --prefix '" + m_env.Host(sPrefix) +
        "' --outputs cotepe,mirror,sintegra,sped --cotepe-type 2 --sped 1024 --dates " + m_sFirst + " " + m_sLast +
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
  // Both refuse the dump: the export answers 1 with 0x0B09 and keeps the files of sPrefix, the
  // tool exits 1 telling the offset where the run stopped, and makes no file.
  void ExpectBothStop(int iGeneration, const std::string& sDump, const std::string& sPrefix, size_t nStopped) {
    const std::string sOut = ExpectBothRefuse(iGeneration, sDump, sPrefix);
    char szStopped[64];
    std::snprintf(szStopped, sizeof szStopped, "stopped at offset 0x%08X", static_cast<unsigned>(nStopped));
    EXPECT_NE(sOut.find(szStopped), std::string::npos) << sOut;
  }
  // Both refuse the dump, however the run ended (stopped at a record, or short of the range its
  // header names); the tool's output.
  std::string ExpectBothRefuse(int iGeneration, const std::string& sDump, const std::string& sPrefix) {
    std::vector<std::string> before;
    for (const char* szSuffix : kSuffixes) before.push_back(FileBytes(sPrefix + szSuffix));
    EXPECT_EQ(Export(m_env.Host(sDump), sPrefix), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0B09);
    for (size_t i = 0; i < std::size(kSuffixes); ++i) {
      EXPECT_EQ(FileBytes(sPrefix + kSuffixes[i]), before[i]) << kSuffixes[i] << ": the earlier file stays";
    }
    std::string sOut;
    EXPECT_EQ(Tool(iGeneration, sDump, "\\tool\\stopped", sOut), 1) << sOut;
    EXPECT_NE(sOut.find("files: none made"), std::string::npos) << sOut;
    EXPECT_FALSE(Exists("\\tool\\stopped_CTP.txt"));
    return sOut;
  }

  // The dates of the export and of the tool.
  std::string m_sFirst = kFirst, m_sLast = kLast;
};

struct stPrinter {
  const char* szName;
  int iGeneration;
  stSimPrinterDays (*days)();
};
inline const stPrinter kPrinters[] = {
    {"default", 2, SimPrinterDays},
    {"generation 3", 3, SimTapeDays3},
    {"generation 4", 4, SimPrinterDays4},
};

// A generation 4 dump of type '3': a day opening's coupon with a keyed item, the stream ended by
// sEnd ("KO" or erased memory) and the text tables behind it. nEnd: where sEnd begins.
struct stTables4Day {
  Bytes dump;
  size_t nEnd = 0;
};
inline stTables4Day Tables4Day(const Bytes& sEnd) {
  CMfd4DumpBuilder b;
  b.Header('3').EcfIdentification({kFirstDay, 100}).UserIdentification({kFirstDay, 110}).ConfigurationEvent();
  b.SetMovementDay(kFirstDay);
  b.DayOpening({kFirstDay, 28800}).Item(Mfd4Item("1001", "PAO", 2000, 250)).Payment(1, 500);
  b.EndCupom({kFirstDay, 28810});
  stTables4Day d;
  d.nEnd = b.Size();
  b.Raw(sEnd).TextTables(b.ItemTexts(), {{1, "CURTO"}});
  d.dump = b.Data();
  return d;
}

// The library's run of the generation's parser over the dump at the host path sHostDump.
inline stMfdRunStatus RunOf(int iGeneration, const std::string& sHostDump) {
  stMfdRunStatus status;
  if (iGeneration == 4) {
    CMfdReader4::iRun(nullptr, sHostDump.c_str(), 1, &status);
  } else if (iGeneration == 3) {
    CMfdReader3::iRun(nullptr, sHostDump.c_str(), 1, &status);
  } else {
    CMfdReader::iRun(nullptr, sHostDump.c_str(), 1, &status);
  }
  return status;
}

// The export and tools/mfd_files run in this process side by side over dumps the test writes.
class MfdToolHereTest : public MfdToolAgreementTest {
 protected:
  // The records a run of the dump sends, and how it ended.
  struct stRecords {
    stMfdRunStatus status;
    std::vector<std::string> calls;
  };
  stRecords Records(int iGeneration, const Bytes& dump) {
    WriteFile("\\out\\last.bin", dump);
    const std::string sHost = m_env.Host("\\out\\last.bin");
    CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kRecord, iGeneration == 2 ? 1000 : 1001);
    stRecords r;
    if (iGeneration == 4) {
      CMfdReader4::iRun(&fanOut, sHost.c_str(), 1, &r.status);
    } else if (iGeneration == 3) {
      CMfdReader3::iRun(&fanOut, sHost.c_str(), 1, &r.status);
    } else {
      CMfdReader::iRun(&fanOut, sHost.c_str(), 1, &r.status);
    }
    r.calls = fanOut.Calls();
    return r;
  }

  // tools/mfd_files run in this process over the dump with the export's outputs and range: its
  // exit status, its output (what it printed, then its messages).
  int ToolHere(int iGeneration, const std::string& sDump, const std::string& sPrefix, std::string& sOut) {
    std::vector<std::string> args = {"mfd_files", "--gen", iGeneration == 2 ? std::string("default") : std::to_string(iGeneration),
                                     "--dump", m_env.Host(sDump), "--prefix", m_env.Host(sPrefix),
                                     "--outputs", "cotepe,mirror,sintegra,sped", "--cotepe-type", "2", "--sped", "1024",
                                     "--dates", m_sFirst, m_sLast};
    std::vector<char*> argv;
    for (std::string& sArg : args) argv.push_back(sArg.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int iExit = iMfdFilesMain(static_cast<int>(argv.size()), argv.data());
    std::fflush(stdout);
    std::fflush(stderr);
    sOut = testing::internal::GetCapturedStdout();
    sOut += testing::internal::GetCapturedStderr();
    return iExit;
  }
  // The tool reads the dump whole and makes its files (the Ato COTEPE file never empty).
  void ExpectToolReadsWhole(int iGeneration, const Bytes& dump, const std::string& sName) {
    WriteFile("\\out\\agree.bin", dump);
    const std::string sTool = "\\tool\\" + sName;
    std::string sOut;
    EXPECT_EQ(ToolHere(iGeneration, "\\out\\agree.bin", sTool, sOut), 0) << sOut;
    EXPECT_NE(sOut.find("run: completed\n"), std::string::npos) << sOut;
    EXPECT_FALSE(FileBytes(sTool + "_CTP.txt").empty());
  }
  // The export and the tool read the dump whole into the same files.
  void ExpectSameFiles(int iGeneration, const Bytes& dump, const std::string& sName) {
    ExpectToolReadsWhole(iGeneration, dump, sName);
    const std::string sLibrary = "\\out\\" + sName, sTool = "\\tool\\" + sName;
    for (const char* szSuffix : kSuffixes) Env()->DeleteFile(m_env.Host(sLibrary + szSuffix));
    EXPECT_EQ(Export(m_env.Host("\\out\\agree.bin"), sLibrary), 0)
        << App().LastStatus().iParamError << Joined(NewLogLines());
    for (const char* szSuffix : kSuffixes) {
      SCOPED_TRACE(szSuffix);
      EXPECT_EQ(WithoutIssueTime(FileBytes(sTool + szSuffix)), WithoutIssueTime(FileBytes(sLibrary + szSuffix)));
    }
  }
  // The export and the tool refuse the dump, making no file: the export answers 1 with 0x0B09; the
  // tool refuses the run, or a default-generation dump cut before its serial number ahead of it.
  void ExpectBothRefuseHere(int iGeneration, const Bytes& dump) {
    WriteFile("\\out\\refused.bin", dump);
    EXPECT_EQ(Export(m_env.Host("\\out\\refused.bin"), "\\out\\refused"), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0B09);
    for (const char* szSuffix : kSuffixes) EXPECT_FALSE(Exists(std::string("\\out\\refused") + szSuffix)) << szSuffix;
    std::string sOut;
    EXPECT_EQ(ToolHere(iGeneration, "\\out\\refused.bin", "\\tool\\refused", sOut), 1) << sOut;
    EXPECT_TRUE(sOut.find("files: none made") != std::string::npos ||
                (iGeneration == 2 && sOut.find("gives no serial number that names a folder") != std::string::npos))
        << sOut;
    EXPECT_FALSE(Exists("\\tool\\refused_CTP.txt"));
  }

};

}  // namespace norvane::test::tool_agreement
