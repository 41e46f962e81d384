// tools/mfd_files on builder days of each generation: the outputs asked and no other, the run's
// status printed and told by the exit status (0 complete, 1 stopped, 2 a wrong command line);
// paths from the working folder, the Sintegra period, a dump it cannot read, its help, and the
// report beside the dump whatever stands at its name. mfd_synth's command line is checked here
// too.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/folders.h"
#include "mfd/mfd_files_fixture.h"
#include "platform/run_folder.h"
#include "support/build_paths.h"
#include "support/forwarding_env.h"
#include "support/mfd4_dump_builder.h"
#include "writers/writer_output.h"

// The tool itself, run in this process under a test environment.
#define NORVANE_MFD_FILES_NO_MAIN
#include "tools/mfd_files.cpp"
#include "support/other_user.h"
#undef NORVANE_MFD_FILES_NO_MAIN

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A tool run from a working folder: its exit status, standard output and standard error apart.
struct stFilesToolRun {
  int iExit = -1;
  bool bKilled = false;
  std::string sOut, sErr;
};
// The two outputs go to files in sScratch, which is also the library's root for the tool.
// sShell comes before the tool in the same shell (limits, signal dispositions).
stFilesToolRun RunFilesToolIn(const std::string& sScratch, const std::string& sTool,
                              const std::string& sFolder, const std::string& sArgs,
                              const std::string& sShell = "") {
  const std::string sOutFile = sScratch + "/files_tool_out.txt";
  const std::string sErrFile = sScratch + "/files_tool_err.txt";
  const std::string sCommand = "cd '" + sFolder + "' && " + sShell + " NORVANE_ROOT='" + sScratch + "' '" +
                               BinaryPath(sTool) + "' " + sArgs + " > '" + sOutFile + "' 2> '" + sErrFile + "'";
  const int iStatus = std::system(sCommand.c_str());
  stFilesToolRun run;
  run.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
  // A tool killed by a signal, told by the shell as 128 and the signal or seen as it is.
  run.bKilled = WIFSIGNALED(iStatus) || run.iExit > 128;
  run.sOut = ReadFileBytes(sOutFile);
  run.sErr = ReadFileBytes(sErrFile);
  return run;
}

// The paths of the "file: " lines.
std::vector<std::string> FilesToolFileLines(const std::string& sOut) {
  std::vector<std::string> paths;
  std::istringstream in(sOut);
  for (std::string sLine; std::getline(in, sLine);) {
    if (sLine.rfind("file: ", 0) == 0) paths.push_back(sLine.substr(6));
  }
  return paths;
}

std::set<std::string> FilesToolFolderNames(const std::string& sFolder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(sFolder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Every option the usage names has a line of its own in the help that explains it.
void ExpectEveryOptionExplained(const std::string& sHelp) {
  const std::string sUsage = sHelp.substr(0, sHelp.find("\n\n") == std::string::npos ? 0 : sHelp.find("\n\n"));
  const std::regex option("--[a-z][a-z-]*");
  std::set<std::string> options;
  for (std::sregex_iterator it(sUsage.begin(), sUsage.end(), option), end; it != end; ++it) {
    options.insert(it->str());
  }
  EXPECT_GE(options.size(), 3u) << sHelp;
  for (const std::string& sOption : options) {
    const std::regex explained("\n  " + sOption + "\\b[^\n]*[a-z]{3,}[^\n]*");
    EXPECT_TRUE(std::regex_search(sHelp, explained)) << sOption << " not explained in\n" << sHelp;
  }
}

// Runs the tool with the arguments under the library root sRoot; its exit status, its output in
// sOut.
int RunTool(const std::string& sRoot, const std::string& sArgs, const std::string& sOutFile, std::string& sOut) {
  const std::string sTool = BinaryPath("tools/mfd_files");
  const std::string sCommand = "NORVANE_ROOT='" + sRoot + "' " + sTool + " " + sArgs + " > " + sOutFile + " 2>&1";
  const int iStatus = std::system(sCommand.c_str());
  sOut = ReadFileBytes(sOutFile);
  return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

// A generation 3 dump cut inside its first coupon: the run stops there.
Bytes CutGeneration3Dump() {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  OpenDump(b);
  b.DayOpening(At(28800), At(28801));
  const uint64_t llAt = b.Size();
  b.BeginCupom(At(29000)).Item(stMfdItem{}).Payment(1, 100).EndCupom(At(29010));
  Bytes dump = b.Data();
  dump[llAt] = static_cast<char>(0x63);
  return dump;
}

TEST_F(MfdFilesTest, ToolMakesTheFilesAskedAndTellsTheRunsStatus) {
  const std::string sFolder = m_env.Root() + "/tool";
  MakeFolders(sFolder);
  std::string sOut;
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    WriteFileBytes(sFolder + "/day.bin", FilesDayDump(b));
  }
  ASSERT_EQ(RunTool(m_env.Root(), "--gen default --dump " + sFolder + "/day.bin --prefix " + sFolder +
                        "/day --outputs cotepe,mirror --cotepe-type 3 --later --crz 1 1",
                    sFolder + "/out.txt", sOut),
            0)
      << sOut;
  EXPECT_NE(sOut.find("run: completed\n"), std::string::npos) << sOut;
  EXPECT_NE(sOut.find("files: complete\n"), std::string::npos) << sOut;
  EXPECT_TRUE(std::filesystem::exists(sFolder + "/day_ESP.txt"));
  EXPECT_FALSE(std::filesystem::exists(sFolder + "/day_PAF.txt"));
  EXPECT_FALSE(std::filesystem::exists(sFolder + "/day_.xml"));
  const stCheckResult ctp = regcheck::CheckFile(eKind::kCotepe, sFolder + "/day_CTP.txt");
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  EXPECT_EQ(ctp.iLayoutVersion, 2);
  EXPECT_GT(ctp.Count("E14"), 0u);

  // A generation 3 dump cut inside its first coupon stops there.
  WriteFileBytes(sFolder + "/cut.bin", CutGeneration3Dump());
  EXPECT_EQ(RunTool(m_env.Root(), "--gen 3 --dump " + sFolder + "/cut.bin --prefix " + sFolder + "/cut --outputs all",
                    sFolder + "/out.txt", sOut),
            1)
      << sOut;
  EXPECT_NE(sOut.find("run: stopped at offset 0x"), std::string::npos) << sOut;
  // No file of what came before the stop is passed off as a whole one.
  EXPECT_FALSE(std::filesystem::exists(sFolder + "/cut_SPED.txt"));
  EXPECT_NE(sOut.find("files: none made"), std::string::npos) << sOut;
  EXPECT_EQ(sOut.find("file: "), std::string::npos) << sOut;
  // The stop is reported once beside the dump, though the dump is read for its days first.
  const std::string sReport = ReadFileBytes(sFolder + "/dump_mfd.txt");
  EXPECT_NE(sReport.find("Derail information"), std::string::npos);
  EXPECT_EQ(sReport.find("Derail information"), sReport.rfind("Derail information")) << sReport;

  // A generation 4 day (a coupon, an X reading and a Z) into the Sintegra and SPED files alone.
  {
    CMfd4DumpBuilder b;
    b.Header('4');
    b.EcfIdentification({kFilesDay, 100}).UserIdentification({kFilesDay, 110});
    b.SetMovementDay(kFilesDay);
    b.ConfigurationEvent();
    b.DayOpening({kFilesDay, 28800}).Item(Mfd4Item("1001", "PAO", 2000, 250)).Payment(1, 500);
    b.EndCupom({kFilesDay, 28810});
    b.XReading({kFilesDay, 32000}, {kFilesDay, 32010}).ReductionZ({kFilesDay, 33000}, {kFilesDay, 33010});
    b.EndKO();
    WriteFileBytes(sFolder + "/g4.bin", b.Data());
  }
  ASSERT_EQ(RunTool(m_env.Root(), "--gen 4 --dump " + sFolder + "/g4.bin --prefix " + sFolder + "/g4 --outputs sintegra,sped",
                    sFolder + "/out.txt", sOut),
            0)
      << sOut;
  EXPECT_NE(sOut.find("run: completed\n"), std::string::npos) << sOut;
  EXPECT_NE(sOut.find("files: complete\n"), std::string::npos) << sOut;
  const std::string sG4 = sFolder + "/g4";
  EXPECT_FALSE(std::filesystem::exists(Out::OutputName(sG4.c_str(), Out::kOutCotepe)));
  EXPECT_FALSE(std::filesystem::exists(Out::OutputName(sG4.c_str(), Out::kOutMirror)));
  const stCheckResult sin = regcheck::CheckFile(eKind::kSintegra, Out::OutputName(sG4.c_str(), Out::kOutSintegra));
  EXPECT_TRUE(sin.bClean()) << sin.FindingsText();
  EXPECT_EQ(sin.Count("60M"), 1u);
  const stCheckResult sped = regcheck::CheckFile(eKind::kSped, Out::OutputName(sG4.c_str(), Out::kOutSped));
  EXPECT_TRUE(sped.bClean()) << sped.FindingsText();
  EXPECT_EQ(sped.Count("C405"), 1u);

  for (const char* szArgs : {"", "--gen 5 --dump x --prefix y", "--gen default --dump x --prefix y --outputs cash",
                             "--gen default --dump x --prefix y --dates 2024 2025", "--gen default --dump x"}) {
    EXPECT_EQ(RunTool(m_env.Root(), szArgs, sFolder + "/out.txt", sOut), 2) << szArgs;
  }
}

TEST_F(MfdFilesTest, ToolTakesPathsFromTheWorkingFolder) {
  const std::string sFolder = m_env.Root() + "/relative";
  MakeFolders(sFolder + "/out");
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    WriteFileBytes(sFolder + "/day.bin", FilesDayDump(b));
  }
  const stFilesToolRun run = RunFilesToolIn(
      m_env.Root(), "tools/mfd_files", sFolder,
      "--gen default --dump day.bin --prefix out/day --outputs cotepe,sintegra");
  ASSERT_EQ(run.iExit, 0) << run.sOut << run.sErr;
  EXPECT_NE(run.sOut.find("files: complete\n"), std::string::npos) << run.sOut;
  const std::vector<std::string> expected = {sFolder + "/out/day_CTP.txt", sFolder + "/out/day_SIN.txt"};
  EXPECT_EQ(FilesToolFileLines(run.sOut), expected);
  for (const std::string& sPath : expected) EXPECT_TRUE(std::filesystem::exists(sPath)) << sPath;
  const stCheckResult sin = regcheck::CheckFile(eKind::kSintegra, sFolder + "/out/day_SIN.txt");
  EXPECT_TRUE(sin.bClean()) << sin.FindingsText();
  EXPECT_EQ(sin.Count("60M"), 1u);
}

// The library's lock of the prefix (in the user's lock folder, whatever the root, as a run of
// the library takes it): the tool makes nothing, says why and exits with 1, leaving the earlier
// files as they were; once the lock is free a run makes the files. A lock file in the output
// folder, which any user who may write there can hold, stops no run.
TEST_F(MfdFilesTest, ToolIsRefusedWhileAnotherRunMakesTheSamePrefix) {
  const std::string sFolder = m_env.Root() + "/locked";
  MakeFolders(sFolder);
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    WriteFileBytes(sFolder + "/day.bin", FilesDayDump(b));
  }
  WriteFileBytes(sFolder + "/day_CTP.txt", "earlier run");
  const std::string sArgs = "--gen default --dump day.bin --prefix day --outputs cotepe,mirror";
  {
    const std::unique_ptr<CFileLock> pHeld = LockOutputPrefix("", sFolder + "/day");
    ASSERT_NE(pHeld, nullptr);
    const std::set<std::string> before = FilesToolFolderNames(sFolder);
    const stFilesToolRun run = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder, sArgs);
    EXPECT_EQ(run.iExit, 1) << run.sOut << run.sErr;
    EXPECT_NE(run.sErr.find("being made by another run"), std::string::npos) << run.sErr;
    EXPECT_EQ(run.sOut.find("files: complete"), std::string::npos) << run.sOut;
    EXPECT_EQ(FilesToolFolderNames(sFolder), before) << "no output and no working folder";
    EXPECT_EQ(ReadFileBytes(sFolder + "/day_CTP.txt"), "earlier run");
    // Another prefix in the same folder is not held by that lock.
    const stFilesToolRun other = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder,
                                                "--gen default --dump day.bin --prefix other --outputs cotepe");
    EXPECT_EQ(other.iExit, 0) << other.sOut << other.sErr;
  }
  {
    const std::unique_ptr<CFileLock> pPlanted = Env()->TryLockFile(sFolder + "/day.lock");
    ASSERT_NE(pPlanted, nullptr);
    const stFilesToolRun run = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder, sArgs);
    ASSERT_EQ(run.iExit, 0) << run.sOut << run.sErr;
    EXPECT_NE(run.sOut.find("files: complete\n"), std::string::npos) << run.sOut;
  }
  const stCheckResult ctp = regcheck::CheckFile(eKind::kCotepe, sFolder + "/day_CTP.txt");
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
}

// A run that stops on a damaged record, fails on a full disk or is killed half-way leaves the
// earlier files of the prefix byte for byte and no file of its own under a final name, and
// lists none; a run that stopped or failed also leaves no working folder. The next whole run
// makes every file, and removes the working files of dead runs that stand beside the final
// names (only names of the writers' own form).
TEST_F(MfdFilesTest, ToolMakesNoFileUnlessTheWholeRunSucceeded) {
  const std::string sFolder = m_env.Root() + "/failing";
  MakeFolders(sFolder);
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    OpenDump(b);
    WriteFilesDay(b, kFilesDay);
    const uint64_t llSecondDay = b.Size();
    WriteFilesDay(b, kFilesDay + 1);
    CloseDump(b);
    WriteFileBytes(sFolder + "/day.bin", b.Data());
    // A template no record has where the second day starts.
    Bytes cut = b.Data();
    cut[llSecondDay] = static_cast<char>(0x63);
    WriteFileBytes(sFolder + "/cut.bin", cut);
    // The second day's template word zeroed, its data left behind it.
    Bytes zeroed = b.Data();
    zeroed[llSecondDay] = '\0';
    zeroed[llSecondDay + 1] = '\0';
    WriteFileBytes(sFolder + "/zeroed.bin", zeroed);
  }
  const std::string sPrefix = sFolder + "/p";
  std::vector<std::string> finals;
  for (int i = 0; i < Out::kOutputs; ++i) {
    finals.push_back(Out::OutputName(sPrefix.c_str(), static_cast<Out::eOutput>(i)));
    WriteFileBytes(finals.back(), "earlier " + std::to_string(i));
  }
  struct stCase {
    const char* szName;
    const char* szDump;
    std::string sShell;
    bool bKilled;
    const char* szSaid;  // on standard output and error
  };
  // A file may grow to 4 KB (8 blocks of 512 bytes): past it the write fails (the signal
  // ignored) or the signal kills the run, as a full disk or a kill would meet it half-way.
  const stCase kCases[] = {
      {"stopped on a damaged record", "cut.bin", "", false, "run: stopped at offset"},
      {"stopped on a zero word with data behind it", "zeroed.bin", "", false, "run: stopped at offset"},
      {"full disk", "day.bin", "trap '' XFSZ; ulimit -f 8;", false, "could not be finished"},
      {"killed", "day.bin", "ulimit -f 8;", true, ""},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    const stFilesToolRun run = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder,
                                              std::string("--gen default --dump ") + c.szDump +
                                                  " --prefix p --outputs all", c.sShell);
    EXPECT_EQ(run.bKilled, c.bKilled) << run.iExit << run.sOut << run.sErr;
    if (!c.bKilled) {
      EXPECT_EQ(run.iExit, 1) << run.sOut << run.sErr;
    }
    EXPECT_TRUE(FilesToolFileLines(run.sOut).empty()) << run.sOut;
    EXPECT_EQ(run.sOut.find("files: complete"), std::string::npos) << run.sOut;
    EXPECT_NE((run.sOut + run.sErr).find(c.szSaid), std::string::npos) << run.sOut << run.sErr;
    for (int i = 0; i < Out::kOutputs; ++i) {
      EXPECT_EQ(ReadFileBytes(finals[static_cast<size_t>(i)]), "earlier " + std::to_string(i));
    }
    for (const std::string& sName : FilesToolFolderNames(sFolder)) {
      // A killed run may leave its temporaries beside the final names, for the next run to sweep.
      bool bDeadTemporary = false;
      for (const std::string& sFinal : finals) {
        for (const char* szSuffix : kOutputSiblingSuffixes) {
          bDeadTemporary = bDeadTemporary || bIsUniqueSiblingName(sName, sFinal.substr(sFolder.size() + 1), szSuffix);
        }
      }
      if (sName.rfind("p_", 0) == 0 && !(c.bKilled && bDeadTemporary)) {
        EXPECT_NE(std::find(finals.begin(), finals.end(), sFolder + "/" + sName), finals.end()) << sName;
      }
      if (!c.bKilled) {
        EXPECT_NE(sName.rfind("mfd_files_", 0), 0u) << sName;
      }
    }
  }
  // A dead run's temporary beside a final name goes; a name of another form stays.
  WriteFileBytes(sFolder + "/p_ESP.txt.0123456789ab.tmp", "dead run");
  WriteFileBytes(sFolder + "/p_SIN.txt.0123456789ab60I_temp.txt", "dead run");
  WriteFileBytes(sFolder + "/p_CTP.txt.0123456789ab.partial", "dead run");
  WriteFileBytes(sFolder + "/p_CTP.txt.keep", "the caller's");
  const stFilesToolRun run = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder,
                                            "--gen default --dump day.bin --prefix p --outputs all");
  ASSERT_EQ(run.iExit, 0) << run.sOut << run.sErr;
  EXPECT_EQ(FilesToolFileLines(run.sOut), finals);
  const stCheckResult ctp = regcheck::CheckFile(eKind::kCotepe, finals[Out::kOutCotepe]);
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  std::set<std::string> expected = {"p_CTP.txt.keep"};
  for (const std::string& sFinal : finals) expected.insert(sFinal.substr(sFolder.size() + 1));
  std::set<std::string> left;
  for (const std::string& sName : FilesToolFolderNames(sFolder)) {
    if (sName.rfind("p_", 0) == 0) left.insert(sName);
  }
  EXPECT_EQ(left, expected);
}

// A generation 4 dump read whole by the tool: --dates takes the days asked and no other.
TEST_F(MfdFilesTest, ToolTakesOnlyTheDaysAskedOfAGeneration4Dump) {
  const std::string sFolder = m_env.Root() + "/g4dates";
  MakeFolders(sFolder);
  {
    CMfd4DumpBuilder b;
    b.Header('4');
    b.EcfIdentification({kFilesDay, 100}).UserIdentification({kFilesDay, 110});
    for (int iDay : {kFilesDay, kFilesDay + 1}) {
      b.SetMovementDay(iDay);
      b.ConfigurationEvent();
      b.DayOpening({iDay, 28800}).Item(Mfd4Item("1001", "PAO", 2000, 250)).Payment(1, 500);
      b.EndCupom({iDay, 28810});
      b.XReading({iDay, 32000}, {iDay, 32010}).ReductionZ({iDay, 33000}, {iDay, 33010});
    }
    b.EndKO();
    WriteFileBytes(sFolder + "/g4.bin", b.Data());
  }
  struct stCase {
    std::string sRange;
    size_t nDays;
  };
  const stCase kCases[] = {
      {"", 2},
      {"--dates " + Dmy(kFilesDay + 1) + " " + Dmy(kFilesDay + 1), 1},
      {"--dates " + Dmy(kFilesDay) + " " + Dmy(kFilesDay + 1), 2},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.sRange);
    const stFilesToolRun run = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder,
                                              "--gen 4 --dump g4.bin --prefix g4 --outputs sintegra,sped " + c.sRange);
    ASSERT_EQ(run.iExit, 0) << run.sOut << run.sErr;
    const stCheckResult sin = regcheck::CheckFile(eKind::kSintegra, sFolder + "/g4_SIN.txt");
    EXPECT_TRUE(sin.bClean()) << sin.FindingsText();
    EXPECT_EQ(sin.Count("60M"), c.nDays);
    const stCheckResult sped = regcheck::CheckFile(eKind::kSped, sFolder + "/g4_SPED.txt");
    EXPECT_TRUE(sped.bClean()) << sped.FindingsText();
    EXPECT_EQ(sped.Count("C405"), c.nDays);
  }
}

// Record 10's period: the dates asked, else the movement days of the dump that the range
// takes in, whatever the year.
TEST_F(MfdFilesTest, ToolSetsTheSintegraPeriod) {
  const std::string sFolder = m_env.Root() + "/period";
  MakeFolders(sFolder);
  constexpr int kLateDay = 13900;  // 2038-01-21, past the 32-bit seconds
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    OpenDump(b);
    WriteFilesDay(b, kFilesDay);
    WriteFilesDay(b, kFilesDay + 1);
    CloseDump(b);
    WriteFileBytes(sFolder + "/two.bin", b.Data());
    CMfdDumpBuilder late(eMfdGeneration::Default);
    OpenDump(late, kLateDay);
    WriteFilesDay(late, kLateDay);
    CloseDump(late);
    WriteFileBytes(sFolder + "/late.bin", late.Data());
  }
  struct stCase {
    const char* szDump;
    std::string sRange;
    std::string sStart, sEnd;
    size_t n60M;
  };
  const stCase kCases[] = {
      {"two.bin", "", Ymd(kFilesDay), Ymd(kFilesDay + 1), 2},
      {"two.bin", "--dates 01032024 31032024", "20240301", "20240331", 2},
      {"late.bin", "", Ymd(kLateDay), Ymd(kLateDay), 1},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string(c.szDump) + " " + c.sRange);
    const stFilesToolRun run = RunFilesToolIn(
        m_env.Root(), "tools/mfd_files", sFolder,
        std::string("--gen default --dump ") + c.szDump + " --prefix p --outputs sintegra " + c.sRange);
    ASSERT_EQ(run.iExit, 0) << run.sOut << run.sErr;
    const stCheckResult sin = regcheck::CheckFile(eKind::kSintegra, sFolder + "/p_SIN.txt");
    EXPECT_TRUE(sin.bClean()) << sin.FindingsText();
    ASSERT_EQ(sin.Count("10"), 1u);
    EXPECT_EQ(sin.First("10").Text("period start"), c.sStart);
    EXPECT_EQ(sin.First("10").Text("period end"), c.sEnd);
    EXPECT_EQ(sin.Count("60M"), c.n60M);
  }
}

// Sintegra and SPED are made of whole days, and no Ato COTEPE kind (PAF-ECF among them) of a
// range of documents: a range that asks for one is a wrong command line, as the library refuses
// it, and nothing is made; the same range without them runs.
TEST_F(MfdFilesTest, ToolRefusesSintegraAndSpedForAReductionOrDocumentRange) {
  const std::string sFolder = m_env.Root() + "/ranges";
  MakeFolders(sFolder);
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    OpenDump(b);
    WriteFilesDay(b, kFilesDay);
    WriteFilesDay(b, kFilesDay + 1);
    CloseDump(b);
    WriteFileBytes(sFolder + "/two.bin", b.Data());
  }
  constexpr const char* kNoDays = "make no Sintegra or SPED file";
  constexpr const char* kNoCotepe = "makes no Ato COTEPE or PAF-ECF file";
  struct stCase {
    const char* szRange;
    int iExit;
    const char* szWhy;  // with exit status 2
  };
  const stCase kCases[] = {
      {"--crz 2 2", 2, kNoDays},
      {"--crz 2 2 --outputs cotepe,sped", 2, kNoDays},
      {"--outputs sintegra --coo 1 5", 2, kNoDays},
      {"--crz 2 2 --outputs cotepe,paf,mirror,xml", 0, nullptr},
      // The library refuses every Ato COTEPE kind, PAF-ECF among them, over a range of documents.
      {"--coo 1 900 --outputs cotepe", 2, kNoCotepe},
      {"--coo 1 900 --outputs mirror,paf", 2, kNoCotepe},
      {"--coo 1 900 --outputs mirror,xml", 0, nullptr},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szRange);
    std::filesystem::remove_all(sFolder + "/out");
    MakeFolders(sFolder + "/out");
    const stFilesToolRun run = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder,
                                              std::string("--gen default --dump two.bin --prefix out/p ") + c.szRange);
    EXPECT_EQ(run.iExit, c.iExit) << run.sOut << run.sErr;
    if (c.iExit == 2) {
      EXPECT_NE(run.sErr.find(c.szWhy), std::string::npos) << run.sErr;
      EXPECT_TRUE(run.sOut.empty()) << run.sOut;
      EXPECT_TRUE(FilesToolFolderNames(sFolder + "/out").empty());
    } else {
      EXPECT_NE(run.sOut.find("files: complete\n"), std::string::npos) << run.sOut;
    }
  }
  // The help says so where it tells --coo.
  const stFilesToolRun help = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder, "--help");
  EXPECT_TRUE(std::regex_search(help.sOut, std::regex("\n  --coo FROM TO[^\n]*\n[^\n]*cotepe or paf \\(refused")))
      << help.sOut;
}

// The files take their names as one set: when one of them cannot (a folder stands at its
// name), every earlier file of the prefix stays byte for byte, the folder too, no new file is
// listed and the exit status is 1; once the name is free a run names every file.
TEST_F(MfdFilesTest, ToolWhoseNamingFailsAtOneFileKeepsTheEarlierSet) {
  const std::string sFolder = m_env.Root() + "/naming";
  MakeFolders(sFolder);
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    WriteFileBytes(sFolder + "/day.bin", FilesDayDump(b));
  }
  const std::string sPrefix = sFolder + "/p";
  std::vector<std::string> finals;
  for (int i = 0; i < Out::kOutputs; ++i) {
    finals.push_back(Out::OutputName(sPrefix.c_str(), static_cast<Out::eOutput>(i)));
    if (i != Out::kOutSintegra) WriteFileBytes(finals.back(), "earlier " + std::to_string(i));
  }
  const std::string sPlanted = finals[Out::kOutSintegra];
  MakeFolders(sPlanted);
  WriteFileBytes(sPlanted + "/keep.txt", "the caller's");
  const stFilesToolRun run = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder,
                                            "--gen default --dump day.bin --prefix p --outputs all");
  EXPECT_EQ(run.iExit, 1) << run.sOut << run.sErr;
  EXPECT_TRUE(FilesToolFileLines(run.sOut).empty()) << run.sOut;
  EXPECT_EQ(run.sOut.find("files: complete"), std::string::npos) << run.sOut;
  EXPECT_NE(run.sErr.find("earlier files stay"), std::string::npos) << run.sErr;
  for (int i = 0; i < Out::kOutputs; ++i) {
    if (i == Out::kOutSintegra) continue;
    EXPECT_EQ(ReadFileBytes(finals[static_cast<size_t>(i)]), "earlier " + std::to_string(i)) << finals[i];
  }
  EXPECT_EQ(ReadFileBytes(sPlanted + "/keep.txt"), "the caller's");
  std::set<std::string> left;
  for (const std::string& sName : FilesToolFolderNames(sFolder)) {
    if (sName.rfind("p_", 0) == 0) left.insert(sName);
  }
  std::set<std::string> expected;
  for (const std::string& sFinal : finals) expected.insert(sFinal.substr(sFolder.size() + 1));
  EXPECT_EQ(left, expected) << "no temporary stays beside the final names";

  std::filesystem::remove_all(sPlanted);
  const stFilesToolRun again = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder,
                                              "--gen default --dump day.bin --prefix p --outputs all");
  ASSERT_EQ(again.iExit, 0) << again.sOut << again.sErr;
  EXPECT_EQ(FilesToolFileLines(again.sOut), finals);
  for (const std::string& sFinal : finals) EXPECT_NE(ReadFileBytes(sFinal).rfind("earlier", 0), 0u) << sFinal;
}

// The help tells a naming cut short as the tool handles it: nothing is put back; the next run
// makes the whole set. Files at the final names, some of a run killed while naming and some
// earlier, and the aside copies an earlier version kept, are never read back: every final name
// gets the new run's file, and the copies stay as they were.
TEST_F(MfdFilesTest, ToolPutsNothingBackAfterANamingCutShortAndMakesTheWholeSet) {
  const std::string sFolder = m_env.Root() + "/cut_naming";
  MakeFolders(sFolder);
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    WriteFileBytes(sFolder + "/day.bin", FilesDayDump(b));
  }
  const stFilesToolRun help = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder, "--help");
  std::string sHelp = help.sOut;
  for (size_t n; (n = sHelp.find("\n")) != std::string::npos;) sHelp[n] = ' ';
  EXPECT_NE(sHelp.find("nothing is put back, and the next run of the prefix, of this tool or of the library, makes "
                       "the whole set"),
            std::string::npos)
      << help.sOut;
  EXPECT_EQ(sHelp.find("puts the earlier"), std::string::npos) << help.sOut;

  const std::string sPrefix = sFolder + "/p";
  std::vector<std::string> finals;
  for (int i = 0; i < Out::kOutputs; ++i) {
    finals.push_back(Out::OutputName(sPrefix.c_str(), static_cast<Out::eOutput>(i)));
    // Half of them new of the killed run, half earlier; an earlier version's copies beside them.
    WriteFileBytes(finals.back(), (i % 2 == 0 ? "killed run's " : "earlier ") + std::to_string(i));
    WriteFileBytes(finals.back() + ".prev", "kept aside " + std::to_string(i));
  }
  const stFilesToolRun run = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder,
                                            "--gen default --dump day.bin --prefix p --outputs all");
  ASSERT_EQ(run.iExit, 0) << run.sOut << run.sErr;
  EXPECT_EQ(FilesToolFileLines(run.sOut), finals);
  for (size_t i = 0; i < finals.size(); ++i) {
    const std::string sMade = ReadFileBytes(finals[i]);
    EXPECT_EQ(sMade.find("killed run's"), std::string::npos) << finals[i];
    EXPECT_EQ(sMade.find("earlier"), std::string::npos) << finals[i];
    EXPECT_EQ(ReadFileBytes(finals[i] + ".prev"), "kept aside " + std::to_string(i)) << "never put back nor removed";
  }
}

TEST_F(MfdFilesTest, ToolReportsWhatItCannotRead) {
  const std::string sFolder = m_env.Root() + "/unreadable";
  MakeFolders(sFolder + "/folder.bin");
  // A FIFO at the dump is refused at once, never waited on.
  ASSERT_EQ(::mkfifo((sFolder + "/fifo.bin").c_str(), 0600), 0);
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    WriteFileBytes(sFolder + "/day.bin", FilesDayDump(b));
  }
  struct stCase {
    const char* szArgs;
    const char* szReason;
  };
  const stCase kCases[] = {
      {"--dump missing.bin --prefix p", "cannot read the dump"},
      {"--dump folder.bin --prefix p", "cannot read the dump"},
      {"--dump fifo.bin --prefix p", "not a regular file"},
      {"--dump day.bin --prefix nowhere/p", "does not exist"},
  };
  const std::set<std::string> before = FilesToolFolderNames(sFolder);
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szArgs);
    const stFilesToolRun run =
        RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder, std::string("--gen default ") + c.szArgs);
    EXPECT_EQ(run.iExit, 1);
    EXPECT_NE(run.sErr.find(c.szReason), std::string::npos) << run.sErr;
    EXPECT_EQ(run.sOut.find("files: complete"), std::string::npos) << run.sOut;
    EXPECT_TRUE(FilesToolFileLines(run.sOut).empty()) << run.sOut;
    EXPECT_EQ(FilesToolFolderNames(sFolder), before) << "nothing made";
  }
}

// Another user's dump at the name given, in a folder others than its owner may write, is not
// read as the user's: refused, saying why, nothing made.
TEST_F(MfdFilesTest, ToolRefusesAnotherUsersDumpWhereOthersMayWriteItsFolder) {
  if (!bOtherUserPlayable()) GTEST_SKIP() << "the dump must be another user's";
  CFakeEnv outside;
  const std::string sFolder = MakeSharedFolder(outside.Root(), "group", 0770);
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    WriteFileBytes(sFolder + "/day.bin", FilesDayDump(b));
  }
  ASSERT_EQ(::chown((sFolder + "/day.bin").c_str(), kOtherUser, kOtherGroup), 0);
  const stFilesToolRun run = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder,
                                            "--gen default --dump day.bin --prefix p --outputs all");
  EXPECT_EQ(run.iExit, 1);
  EXPECT_NE(run.sErr.find("another user's file"), std::string::npos) << run.sErr;
  EXPECT_EQ(FilesToolFolderNames(sFolder), std::set<std::string>{"day.bin"}) << "nothing made";
}

TEST_F(MfdFilesTest, ToolsAnswerHelpAndVersionOnStandardOutput) {
  const std::string sFolder = m_env.Root();
  for (const char* szTool : {"tools/mfd_files", "tools/mfd_synth"}) {
    SCOPED_TRACE(szTool);
    const stFilesToolRun help = RunFilesToolIn(m_env.Root(), szTool, sFolder, "--help");
    EXPECT_EQ(help.iExit, 0);
    EXPECT_EQ(help.sErr, "");
    EXPECT_EQ(help.sOut.rfind("usage: ", 0), 0u) << help.sOut;
    ExpectEveryOptionExplained(help.sOut);
    EXPECT_NE(help.sOut.find("Exit status"), std::string::npos) << help.sOut;
    const stFilesToolRun version = RunFilesToolIn(m_env.Root(), szTool, sFolder, "--version");
    EXPECT_EQ(version.iExit, 0);
    EXPECT_TRUE(std::regex_match(version.sOut, std::regex("[a-z_]+ \\(norvane\\) [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.sOut;
    // A wrong command line names what is wrong, on standard error.
    const stFilesToolRun wrong = RunFilesToolIn(m_env.Root(), szTool, sFolder, "--gen 9");
    EXPECT_EQ(wrong.iExit, 2);
    EXPECT_EQ(wrong.sOut, "");
    EXPECT_NE(wrong.sErr.find("unknown generation 9"), std::string::npos) << wrong.sErr;
  }
}

// mfd_synth's three-day dumps of every generation read whole; cut before their end (10 % and
// 50 % of their bytes, 30, 200 and 600 bytes before it, and, in generation 4, just its final
// "KO") the tool stops, exits 1 and makes no file.
TEST_F(MfdFilesTest, ToolStopsOnSynthDumpsCutBeforeTheirEnd) {
  const std::string sFolder = m_env.Root() + "/synthcut";
  MakeFolders(sFolder + "/out");
  for (const char* szGen : {"default", "3", "4"}) {
    SCOPED_TRACE(szGen);
    const std::string sGen = szGen;
    const stFilesToolRun made =
        RunFilesToolIn(m_env.Root(), "tools/mfd_synth", sFolder, "--gen " + sGen + " --seed 3 --days 3 --out whole.bin");
    ASSERT_EQ(made.iExit, 0) << made.sErr;
    const Bytes whole = ReadFileBytes(sFolder + "/whole.bin");
    const std::string sArgs = "--gen " + sGen + " --prefix out/p --outputs cotepe,mirror,sintegra,sped --dump ";
    const stFilesToolRun read = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder, sArgs + "whole.bin");
    ASSERT_EQ(read.iExit, 0) << read.sOut << read.sErr;
    const std::set<std::string> before = FilesToolFolderNames(sFolder + "/out");
    // The data, before a generation 3 dump's tables (its stream ends on erased memory).
    const size_t nData = sGen == "3" ? whole.find("\xFF\xFF") : whole.size();
    ASSERT_NE(nData, std::string::npos);
    std::vector<size_t> cuts = {nData / 10, nData / 2, nData - 30, nData - 200, nData - 600};
    if (sGen == "4") cuts.push_back(nData - 2);  // "KO" alone
    for (size_t nCut : cuts) {
      SCOPED_TRACE(nCut);
      WriteFileBytes(sFolder + "/cut.bin", whole.substr(0, nCut));
      const stFilesToolRun run = RunFilesToolIn(m_env.Root(), "tools/mfd_files", sFolder, sArgs + "cut.bin");
      EXPECT_EQ(run.iExit, 1) << run.sOut << run.sErr;
      EXPECT_NE(run.sOut.find("run: stopped at offset"), std::string::npos) << run.sOut;
      EXPECT_NE(run.sOut.find("files: none made"), std::string::npos) << run.sOut;
      EXPECT_EQ(FilesToolFolderNames(sFolder + "/out"), before);
    }
  }
}

TEST_F(MfdFilesTest, SynthRefusesWhatItCannotTakeAndWritesFromTheWorkingFolder) {
  const std::string sFolder = m_env.Root() + "/synth";
  std::filesystem::create_directories(sFolder);
  for (const char* szArgs : {"--seed abc --days 1 --out x.bin", "--days 1x --out x.bin",
                             "--days 0 --out x.bin", "--size -5 --out x.bin",
                             "--size 99999999999G --out x.bin", "--days 1 --size 1M --out x.bin",
                             "--days 1", "--out"}) {
    SCOPED_TRACE(szArgs);
    const stFilesToolRun run = RunFilesToolIn(m_env.Root(), "tools/mfd_synth", sFolder, szArgs);
    EXPECT_EQ(run.iExit, 2);
    EXPECT_NE(run.sErr.find("mfd_synth: "), std::string::npos) << run.sErr;
    EXPECT_FALSE(std::filesystem::exists(sFolder + "/x.bin"));
  }
  const stFilesToolRun made = RunFilesToolIn(m_env.Root(), "tools/mfd_synth", sFolder, "--seed 3 --days 1 --out day.bin");
  EXPECT_EQ(made.iExit, 0) << made.sErr;
  EXPECT_GT(std::filesystem::file_size(sFolder + "/day.bin"), 0u);
  // A folder that cannot be made: the reason, and a failure.
  const stFilesToolRun seeds = RunFilesToolIn(m_env.Root(), "tools/mfd_synth", sFolder, "--seeds none/deeper");
  EXPECT_EQ(seeds.iExit, 1);
  EXPECT_NE(seeds.sErr.find("cannot write " + std::string("none/deeper/")), std::string::npos) << seeds.sErr;
  EXPECT_NE(seeds.sErr.find("No such file or directory"), std::string::npos) << seeds.sErr;
}

// The dump's opens through the library's file layer; at the first (the dump's second: the tool
// reads its head itself first), the pass that looks for the days, a hook runs.
class CDumpOpenHookEnv : public CForwardingEnv {
 public:
  CDumpOpenHookEnv(CEnv& inner, std::string sDump, std::function<void()> atFirstPass)
      : CForwardingEnv(inner), m_sDump(std::move(sDump)), m_atFirstPass(std::move(atFirstPass)) {}
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode) override {
    if (sPath == m_sDump && ++m_iOpens == 1 && m_atFirstPass) m_atFirstPass();
    return CForwardingEnv::OpenFile(sPath, iFlags, uMode);
  }
  int iOpens() const { return m_iOpens; }

 private:
  std::string m_sDump;
  std::function<void()> m_atFirstPass;
  int m_iOpens = 0;
};

// The Sintegra period's pass over the dump and "dump_mfd.txt" beside it, in a folder others may
// write: whatever stands at the name, and whatever another user puts there during the pass (a
// link to a file of the user among them), the tool changes no file through it. The user's own
// report keeps what it held and gets each block of the run once; the pass itself writes no
// report.
TEST_F(MfdFilesTest, ToolChangesNoFileThroughALinkAtTheReport) {
  const std::string sFolder = m_env.Root() + "/shared";
  const std::string sReport = sFolder + "/dump_mfd.txt";
  const std::string sVictim = m_env.Root() + "/home/notes.txt";
  const std::string sTheirs = sFolder + "/theirs.txt";
  const std::string kVictim(5000, 'n');
  MakeFolders(sFolder);
  MakeFolders(m_env.Root() + "/home");
  {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    WriteFileBytes(sFolder + "/day.bin", FilesDayDump(b));
  }
  WriteFileBytes(sFolder + "/cut.bin", CutGeneration3Dump());
  auto link = [](const std::string& sTarget, const std::string& sName) {
    std::remove(sName.c_str());
    ASSERT_EQ(::symlink(sTarget.c_str(), sName.c_str()), 0);
  };
  struct stReportCase {
    const char* szName;
    bool bCut;
    std::function<void()> before;  // what stands at the name when the tool starts
    std::function<void()> during;   // what another user does while the days are looked for
    std::function<void()> check;
  };
  auto victimWhole = [&] { EXPECT_EQ(ReadFileBytes(sVictim), kVictim); };
  auto isLink = [&] {
    struct stat st;
    ASSERT_EQ(::lstat(sReport.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "left where it stands";
  };
  auto blocks = [&](const std::string& sFile) {
    size_t n = 0;
    for (size_t at = sFile.find("Derail information"); at != std::string::npos; at = sFile.find("Derail information", at + 1)) ++n;
    return n;
  };
  const stReportCase cases[] = {
      {"a link to their file, pointed at the user's during the pass", false,
       [&] {
         WriteFileBytes(sTheirs, "");
         link(sTheirs, sReport);
       },
       [&] { link(sVictim, sReport); },
       [&] {
         victimWhole();
         isLink();
       }},
      {"nothing, and a link to the user's file put there during the pass", false, [] {},
       [&] { link(sVictim, sReport); },
       [&] {
         victimWhole();
         isLink();
       }},
      {"the user's report, moved away for a link during the pass", true,
       [&] { WriteFileBytes(sReport, "earlier\n"); },
       [&] {
         ASSERT_EQ(std::rename(sReport.c_str(), (sFolder + "/moved.txt").c_str()), 0);
         link(sVictim, sReport);
       },
       [&] {
         victimWhole();
         isLink();
         EXPECT_EQ(ReadFileBytes(sFolder + "/moved.txt"), "earlier\n");
       }},
      {"nothing, a whole dump", false, [] {}, nullptr,
       [&] {
         struct stat st;
         EXPECT_NE(::lstat(sReport.c_str(), &st), 0) << "no report";
       }},
      {"nothing, a cut dump", true, [] {}, nullptr,
       [&] { EXPECT_EQ(blocks(ReadFileBytes(sReport)), 1u) << ReadFileBytes(sReport); }},
      {"the user's report, a cut dump", true, [&] { WriteFileBytes(sReport, "earlier\n"); }, nullptr,
       [&] {
         const std::string sAfter = ReadFileBytes(sReport);
         EXPECT_EQ(sAfter.rfind("earlier\n", 0), 0u) << sAfter;
         EXPECT_EQ(blocks(sAfter), 1u) << sAfter;
       }},
  };
  for (const stReportCase& c : cases) {
    SCOPED_TRACE(c.szName);
    for (const char* szName : {"dump_mfd.txt", "moved.txt", "theirs.txt"}) std::remove((sFolder + "/" + szName).c_str());
    WriteFileBytes(sVictim, kVictim);
    c.before();
    const std::string sDump = sFolder + (c.bCut ? "/cut.bin" : "/day.bin");
    CDumpOpenHookEnv env(m_env, sDump, c.during);
    CScopedEnv scope(&env);
    const std::string sPrefix = sFolder + "/out";
    std::vector<std::string> args = {"mfd_files", "--gen", c.bCut ? "3" : "default", "--dump", sDump,
                                     "--prefix", sPrefix, "--outputs", "sintegra"};
    std::vector<char*> argv;
    for (std::string& sArg : args) argv.push_back(sArg.data());
    testing::internal::CaptureStdout();
    const int iExit = iMfdFilesMain(static_cast<int>(argv.size()), argv.data());
    std::fflush(stdout);
    const std::string sOut = testing::internal::GetCapturedStdout();
    EXPECT_GE(env.iOpens(), 2) << "the pass and the run proper";
    if (c.bCut) {
      EXPECT_EQ(iExit, 1) << sOut;
      EXPECT_NE(sOut.find("files: none made"), std::string::npos) << sOut;
    } else {
      EXPECT_EQ(iExit, 0) << sOut;
      EXPECT_NE(sOut.find("files: complete\n"), std::string::npos) << sOut;
    }
    c.check();
  }
}


// A run killed in the pass that looks for the Sintegra period leaves nothing beside the dump: no
// report, empty or not, that the next run would keep. The next run's report holds its own blocks
// only.
TEST_F(MfdFilesTest, ToolKilledInItsFirstPassLeavesNoReportBesideTheDump) {
  const std::string sFolder = m_env.Root() + "/killed_pass";
  const std::string sReport = sFolder + "/dump_mfd.txt";
  MakeFolders(sFolder);
  WriteFileBytes(sFolder + "/cut.bin", CutGeneration3Dump());
  const std::string sDump = sFolder + "/cut.bin";
  std::vector<std::string> args = {"mfd_files", "--gen", "3", "--dump", sDump, "--prefix", sFolder + "/out",
                                   "--outputs", "sintegra"};
  std::vector<char*> argv;
  for (std::string& sArg : args) argv.push_back(sArg.data());
  // Killed once the pass has read the dump's first block, as a watchdog ends it.
  class CKilledInThePassEnv : public CForwardingEnv {
   public:
    CKilledInThePassEnv(CEnv& inner, std::string sDump) : CForwardingEnv(inner), m_sDump(std::move(sDump)) {}
    std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode) override {
      auto pFile = CForwardingEnv::OpenFile(sPath, iFlags, uMode);
      if (sPath == m_sDump && pFile) {
        char ab[512];
        pFile->ReadAt(ab, sizeof ab, 0);
        ::kill(::getpid(), SIGKILL);
      }
      return pFile;
    }

   private:
    std::string m_sDump;
  };
  const pid_t pid = ::fork();
  if (pid == 0) {
    SetEnv(new CKilledInThePassEnv(m_env, sDump));  // never destroyed: the process ends in the call
    iMfdFilesMain(static_cast<int>(argv.size()), argv.data());
    ::_exit(0);
  }
  ASSERT_GT(pid, 0);
  int iStatus = 0;
  ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(iStatus)) << "killed in the pass";
  struct stat st;
  EXPECT_NE(::lstat(sReport.c_str(), &st), 0) << "nothing at the report's name";

  testing::internal::CaptureStdout();
  EXPECT_EQ(iMfdFilesMain(static_cast<int>(argv.size()), argv.data()), 1);
  std::fflush(stdout);
  testing::internal::GetCapturedStdout();
  const std::string sAfter = ReadFileBytes(sReport);
  size_t nBlocks = 0;
  for (size_t at = sAfter.find("Derail information"); at != std::string::npos;
       at = sAfter.find("Derail information", at + 1)) {
    ++nBlocks;
  }
  EXPECT_EQ(nBlocks, 1u) << sAfter;
}

}  // namespace
}  // namespace norvane::test
