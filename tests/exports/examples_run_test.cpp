// The examples of `make demo` report what the library did: the files a memory run made, under
// the root when the prefix is root-relative, and the split of the very file the example wrote,
// wherever the root is; each exits 1 when its call failed. Each runs as its own process against
// the printer simulator, in a scratch folder that is also its working folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sim/pty_simulator.h"
#include "sim/sim_memory.h"
#include "sim/sim_script.h"
#include "support/build_paths.h"
#include "support/regcheck/regcheck.h"

extern char** environ;

namespace norvane::test {
namespace NORVANE_UNITY_ID {

namespace fs = std::filesystem;

struct stProgramRun {
  int iStatus = -1;    // exit status, -1 when it did not exit
  std::string sOutput;  // standard output and error together
};

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A scratch folder (0700) that is the examples' working folder, HOME and, when asked, root.
class ExamplesRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char szTemplate[] = "/tmp/norvane_examples_XXXXXX";
    ASSERT_NE(mkdtemp(szTemplate), nullptr);
    m_scratch = szTemplate;
    fs::create_directories(Cwd());
    fs::create_directories(Home());
  }
  void TearDown() override {
    m_sim.Stop();
    std::error_code error;
    fs::remove_all(m_scratch, error);
  }

  fs::path Cwd() const { return m_scratch / "cwd"; }
  fs::path Home() const { return m_scratch / "home"; }
  fs::path DefaultRoot() const { return Home() / ".local/share/norvane"; }

  // Runs a built program in Cwd() with this process's environment but for the root's variables:
  // HOME is Home(), XDG_DATA_HOME unset, NORVANE_ROOT the one given (unset when empty).
  stProgramRun Run(const std::vector<std::string>& args, const std::string& sRoot) {
    std::vector<std::string> env;
    for (char** ppVar = environ; *ppVar != nullptr; ++ppVar) {
      const std::string sVar = *ppVar;
      if (sVar.starts_with("HOME=") || sVar.starts_with("XDG_DATA_HOME=") || sVar.starts_with("NORVANE_ROOT=")) continue;
      env.push_back(sVar);
    }
    env.push_back("HOME=" + Home().string());
    if (!sRoot.empty()) env.push_back("NORVANE_ROOT=" + sRoot);
    std::vector<char*> argv, envp;
    for (const std::string& sArg : args) argv.push_back(const_cast<char*>(sArg.c_str()));
    argv.push_back(nullptr);
    for (std::string& sVar : env) envp.push_back(sVar.data());
    envp.push_back(nullptr);
    const std::string sOut = (m_scratch / "output.txt").string();
    const std::string sCwd = Cwd().string();

    stProgramRun run;
    const pid_t pid = fork();
    if (pid == 0) {
      const int fd = open(sOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || chdir(sCwd.c_str()) != 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    int iWait = 0;
    if (pid > 0 && waitpid(pid, &iWait, 0) == pid && WIFEXITED(iWait)) run.iStatus = WEXITSTATUS(iWait);
    run.sOutput = ReadText(sOut);
    return run;
  }

  // The memory `norvane_sim --write-memory FOLDER <options>` writes, served on COM<iPort> of the
  // root with the demo's script, as `make demo` serves it on COM2.
  void ServeMemory(const fs::path& root, const std::vector<std::string>& options, int iPort = 2) {
    const fs::path folder = m_scratch / "memory";
    std::vector<std::string> args = {BinaryPath("tools/norvane_sim"), "--write-memory", folder.string()};
    args.insert(args.end(), options.begin(), options.end());
    const stProgramRun written = Run(args, "");
    ASSERT_EQ(written.iStatus, 0) << written.sOutput;
    std::string sError;
    ASSERT_TRUE(LoadSimScriptFile(SourcePath("examples/demo_printer.sim"), m_sim, sError)) << sError;
    ASSERT_TRUE(m_memory.LoadFolder(folder.string(), sError)) << sError;
    m_memory.Install(m_sim, true);
    fs::create_directories(root);
    fs::permissions(root, fs::perms::owner_all);
    ASSERT_TRUE(m_sim.Start(root.string(), iPort)) << m_sim.Error();
  }

  // fiscal_day against the printer of the default generation's two days on COM1 of a fresh
  // root, with these queries refused; the printer folder's temp_ctp.log after it.
  stProgramRun RunFiscalDay(const std::vector<uint16_t>& refused, std::string& sFilesLog) {
    const fs::path root = m_scratch / "root";
    ServeMemory(root, {"--gen", "default"}, 1);
    for (uint16_t wCommand : refused) m_memory.FailCommand(wCommand, 0x0A01);
    const stProgramRun run = Run({BinaryPath("examples/fiscal_day")}, root.string());
    sFilesLog = ReadText(FilesLog());
    return run;
  }
  fs::path FilesLog() const {
    return m_scratch / "root/CF/Korva/Norvane/DataFiles/KO000000000000000001/temp_ctp.log";
  }

  // Every file an example's output names as "  <path>: <n> bytes", each checked on disk.
  static std::set<std::string> ListedFiles(const std::string& sOutput) {
    std::set<std::string> files;
    static const std::regex kListed("^  (.+): ([0-9]+) bytes$");
    std::istringstream lines(sOutput);
    std::string sLine;
    std::smatch match;
    while (std::getline(lines, sLine)) {
      if (!std::regex_match(sLine, match, kListed)) continue;
      files.insert(match[1].str());
      EXPECT_TRUE(fs::is_regular_file(match[1].str())) << sLine;
      std::error_code error;
      EXPECT_EQ(std::to_string(fs::file_size(match[1].str(), error)), match[2].str()) << sLine;
      EXPECT_NE(match[2].str(), "0") << sLine;
    }
    return files;
  }

  fs::path m_scratch;
  CPrinterSimulator m_sim;
  CSimMemory m_memory;
};

const char* const kMemorySuffixes[] = {"_CTP.txt", "_PAF.txt", "_ESP.txt", "_.xml", "_SIN.txt", "_SPED.txt"};

struct stPrefixCase {
  const char* szName;
  const char* szPrefix;    // as given; "@" stands for the scratch folder
  const char* szHostPath;  // where the files are, under "<root>/" unless it begins with '@'
  bool bDefaultRoot;       // no NORVANE_ROOT: the root is HOME's
};

// Every form of prefix the README gives: the six files are listed where the library put them.
TEST_F(ExamplesRunTest, MemoryFilesListsTheFilesWhereTheLibraryPutThem) {
  const stPrefixCase kCases[] = {
      {"relative", "files/days", "files/days", false},
      {"relative, default root", "days", "days", true},
      {"dot-relative", ".\\files\\dot", "files/dot", false},
      {"root-relative", "\\files\\rooted", "files/rooted", false},
      {"drive", "C:\\files\\drive", "C/files/drive", false},
      {"folder", "files\\", "files/", false},
      {"host", "@/host/days", "@/host/days", false},
  };
  const fs::path root = m_scratch / "root";
  ServeMemory(root, {"--gen", "4"});
  // The library makes no prefix's folder: they are made first, as `make demo` makes its own.
  for (const fs::path& folder : {m_scratch / "host", root / "files", root / "C" / "files"}) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
  }
  fs::create_directories(DefaultRoot());
  fs::permissions(DefaultRoot(), fs::perms::owner_all);
  for (const stPrefixCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    const fs::path caseRoot = c.bDefaultRoot ? DefaultRoot() : root;
    if (m_sim.PublishedPath() != (caseRoot / "dev" / "COM2").string()) {
      m_sim.Stop();
      ASSERT_TRUE(m_sim.Start(caseRoot.string(), 2)) << m_sim.Error();
    }
    auto scratch = [&](std::string s) { return s[0] == '@' ? m_scratch.string() + s.substr(1) : s; };
    const std::string sPrefix = scratch(c.szPrefix);
    const std::string sExpected =
        c.szHostPath[0] == '@' ? scratch(c.szHostPath) : (caseRoot / c.szHostPath).string();
    const stProgramRun run =
        Run({BinaryPath("examples/memory_files"), "2", sPrefix}, c.bDefaultRoot ? "" : root.string());
    EXPECT_EQ(run.iStatus, 0) << run.sOutput;
    std::set<std::string> expected;
    for (const char* szSuffix : kMemorySuffixes) expected.insert(sExpected + szSuffix);
    EXPECT_EQ(ListedFiles(run.sOutput), expected) << run.sOutput;
    EXPECT_EQ(run.sOutput.find("not written"), std::string::npos) << run.sOutput;
    EXPECT_TRUE(fs::is_empty(Cwd())) << "nothing in the working folder";
  }
}

// The help names the memories its default dates are of, and the one they are not.
TEST_F(ExamplesRunTest, MemoryFilesHelpNamesTheMemoryItsDefaultDatesNeed) {
  const stProgramRun help = Run({BinaryPath("examples/memory_files"), "--help"}, "");
  ASSERT_EQ(help.iStatus, 0) << help.sOutput;
  std::string sHelp = std::regex_replace(help.sOutput, std::regex("\\s+"), " ");
  EXPECT_NE(sHelp.find("default dates, 04032024 05032024, are the two days of the memory "
                       "norvane_sim --write-memory FOLDER --gen 4 (or --gen default) writes; "
                       "its memory without --gen (generation 3) holds no documents of those dates"),
            std::string::npos)
      << help.sOutput;
}

struct stMemoryCase {
  const char* szName;
  std::vector<std::string> options;  // of norvane_sim --write-memory
  int iStatus;
};

void PrintTo(const stMemoryCase& c, std::ostream* pOut) { *pOut << c.szName; }

class MemoryFilesDefaultDates : public ExamplesRunTest, public ::testing::WithParamInterface<stMemoryCase> {};

// With the default dates: the memories the help names give every file; the generation 3 one
// fails, and the example says so and exits 1.
TEST_P(MemoryFilesDefaultDates, GiveWhatTheHelpSays) {
  const fs::path root = m_scratch / "root";
  ServeMemory(root, GetParam().options);
  const stProgramRun run = Run({BinaryPath("examples/memory_files"), "2", "days"}, root.string());
  EXPECT_EQ(run.iStatus, GetParam().iStatus) << run.sOutput;
  const std::set<std::string> listed = ListedFiles(run.sOutput);
  if (GetParam().iStatus == 0) {
    EXPECT_EQ(listed.size(), 6u) << run.sOutput;
  } else {
    EXPECT_TRUE(listed.empty()) << run.sOutput;
    EXPECT_NE(run.sOutput.find("-> 1, progress"), std::string::npos) << run.sOutput;
    EXPECT_NE(run.sOutput.find("no file made"), std::string::npos) << run.sOutput;
  }
}

INSTANTIATE_TEST_SUITE_P(Memories, MemoryFilesDefaultDates,
                         ::testing::Values(stMemoryCase{"Generation4", {"--gen", "4"}, 0},
                                           stMemoryCase{"DefaultGeneration", {"--gen", "default"}, 0},
                                           stMemoryCase{"Generation3WithoutGen", {}, 1}),
                         [](const ::testing::TestParamInfo<stMemoryCase>& info) {
                           return std::string(info.param.szName);
                         });

// A good day (opened, one ticket sold, the X reading) whose Z made its files is a success: the
// printer folder's log says so, the example lists the one file the Z added to the data folder,
// the day's Ato COTEPE file, and the checker finds nothing wrong in it.
TEST_F(ExamplesRunTest, FiscalDayReportsAGoodDayAsASuccess) {
  std::string sFilesLog;
  const stProgramRun run = RunFiscalDay({}, sFilesLog);
  EXPECT_EQ(run.iStatus, 0) << run.sOutput;
  EXPECT_EQ(run.sOutput.find("were not"), std::string::npos) << run.sOutput;
  EXPECT_NE(run.sOutput.find("KORVA_Fiscal_Fechar_Cupom -> 0"), std::string::npos) << run.sOutput;
  EXPECT_NE(sFilesLog.find("ARQUIVO COTEPE GERADO COM SUCESSO"), std::string::npos) << sFilesLog;
  const fs::path cotepe = m_scratch / "root/CF/Korva/Norvane/DataFiles/KO000001.D3O";
  EXPECT_NE(run.sOutput.find("  the Z reduction made the day's files:\n"), std::string::npos)
      << run.sOutput;
  EXPECT_EQ(ListedFiles(run.sOutput), std::set<std::string>{cotepe.string()}) << run.sOutput;
  const regcheck::stCheckResult checked = regcheck::CheckBytes(regcheck::eKind::kCotepe, ReadText(cotepe));
  EXPECT_TRUE(checked.bClean()) << checked.FindingsText();
  std::vector<stSimReduction> reductions;
  m_sim.WithDay([&reductions](CSimFiscalDay& day) { reductions = day.Reductions(); });
  ASSERT_EQ(reductions.size(), 1u);
  EXPECT_EQ(reductions[0].totals.llGross, 1299) << "the ticket reached the printer's day";
}

// A Z the printer made whose files the library could not make (the fiscal-memory reading the
// files need refused, which the day's sale never asks) is told as what it is: the status record
// with 0x0800, the log to read, exit status 3, and no file listed.
TEST_F(ExamplesRunTest, FiscalDayTellsAZWhoseFilesWereNotMade) {
  std::string sFilesLog;
  const stProgramRun run = RunFiscalDay({0x0911}, sFilesLog);
  EXPECT_EQ(run.iStatus, 3) << run.sOutput;
  EXPECT_NE(run.sOutput.find("KORVA_RelatorioFiscal_ReducaoZ(\"\", \"\", 'x') -> 0"), std::string::npos)
      << "the printer made the Z: " << run.sOutput;
  EXPECT_NE(run.sOutput.find("the Z reduction was made, but the day's files were not: status record 0800"),
            std::string::npos)
      << run.sOutput;
  EXPECT_NE(run.sOutput.find("  see " + FilesLog().string() + " for which file and why"), std::string::npos)
      << run.sOutput;
  EXPECT_NE(run.sOutput.find("KORVA_Fiscal_Fechar_Cupom -> 0"), std::string::npos) << run.sOutput;
  EXPECT_TRUE(ListedFiles(run.sOutput).empty()) << run.sOutput;
  EXPECT_NE(sFilesLog.find("n\xE3o gerado"), std::string::npos) << sFilesLog;
  EXPECT_EQ(sFilesLog.find("COM SUCESSO"), std::string::npos) << sFilesLog;
}

// A Z whose day's files were made but whose LReductionData.dat was not (the day data the
// record needs refused before the reduction) is no Z without its files: temp_ctp.log names the
// record beside the day's success, and the example says which file is missing and exits 0.
TEST_F(ExamplesRunTest, FiscalDayTellsTheReductionDataApartFromTheDaysFiles) {
  std::string sFilesLog;
  const stProgramRun run = RunFiscalDay({0x080A}, sFilesLog);
  EXPECT_EQ(run.iStatus, 0) << run.sOutput;
  EXPECT_NE(run.sOutput.find("  the Z reduction made the day's files:\n"), std::string::npos)
      << run.sOutput;
  const fs::path cotepe = m_scratch / "root/CF/Korva/Norvane/DataFiles/KO000001.D3O";
  EXPECT_EQ(ListedFiles(run.sOutput), std::set<std::string>{cotepe.string()}) << run.sOutput;
  EXPECT_NE(run.sOutput.find("status record 0800"), std::string::npos) << run.sOutput;
  EXPECT_NE(run.sOutput.find("LReductionData.dat (the last reduction's data) was not written"),
            std::string::npos)
      << run.sOutput;
  EXPECT_EQ(run.sOutput.find("were not"), std::string::npos) << run.sOutput;
  EXPECT_NE(sFilesLog.find("Arquivo LReductionData.dat n\xE3o gravado. Dia "), std::string::npos)
      << sFilesLog;
  EXPECT_NE(sFilesLog.find("Dados da jornada (080A) n\xE3o lido(a) da impressora"),
            std::string::npos)
      << sFilesLog;
  EXPECT_NE(sFilesLog.find("ARQUIVO COTEPE GERADO COM SUCESSO"), std::string::npos) << sFilesLog;
  EXPECT_FALSE(fs::exists(FilesLog().parent_path() / "LReductionData.dat"));
}

// Whichever variable gives the root, the example splits the file it wrote there, lists the
// pieces the library made beside it and leaves the working folder alone.
TEST_F(ExamplesRunTest, SplitCotepeSplitsItsSampleUnderEveryRoot) {
  struct stRootCase {
    const char* szName;
    std::string sNorvaneRoot;
    fs::path root;
  };
  const stRootCase kCases[] = {
      {"NORVANE_ROOT", (m_scratch / "root").string(), m_scratch / "root"},
      {"HOME", "", DefaultRoot()},
  };
  for (const stRootCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    const stProgramRun run = Run({BinaryPath("examples/split_cotepe")}, c.sNorvaneRoot);
    EXPECT_EQ(run.iStatus, 0) << run.sOutput;
    const fs::path folder = c.root / "demo";
    EXPECT_NE(run.sOutput.find("KORVA_Separar_AtoCOTEPE(" + (folder / "sample_CTP.txt").string() + ") -> 0"),
              std::string::npos)
        << run.sOutput;
    std::set<std::string> made, listed;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
      made.insert(entry.path().filename().string());
    }
    EXPECT_EQ(made.size(), 3u) << "the sample and one piece per reduction: " << run.sOutput;
    std::istringstream lines(run.sOutput);
    std::string sLine;
    while (std::getline(lines, sLine)) {
      if (sLine.starts_with("  ")) listed.insert(sLine.substr(2));
    }
    EXPECT_EQ(listed, made) << run.sOutput;
    EXPECT_TRUE(fs::is_empty(Cwd())) << "nothing in the working folder";
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
