// tools/mf_synth's command line: its help and version on standard output, the values it refuses
// with the reason, a dump written from the working folder, and a failure to write told as one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "support/build_paths.h"
#include "support/fake_env.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Runs the built mf_synth binary through the shell and judges it by its exit status, its two
// output streams and the files it leaves. The fixture makes a temporary folder for each test, and
// Run starts the tool in its subfolder "work" and collects the result in this struct. The tests
// expect exit status 0 for success, 2 for refused arguments and 1 for a failure to write.
struct stMfSynthRun {
  int iExit = -1;
  std::string sOut, sErr;
};

class MfSynthToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    m_sFolder = (std::filesystem::temp_directory_path() /
                 ("mf_synth_tool_" + std::to_string(::getpid())))
                    .string();
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(m_sFolder);
    std::filesystem::create_directories(m_sFolder + "/work");
  }
  void TearDown() override { std::filesystem::remove_all(m_sFolder); }

  // The tool run from the folder "work": exit status, standard output and error apart.
  stMfSynthRun Run(const std::string& sArgs) {
    // The arguments are left unquoted so that the shell splits them into words. The captured
    // streams go beside "work", which keeps them apart from the files the tool writes.
    const std::string sCommand = "cd '" + m_sFolder + "/work' && '" + BinaryPath("tools/mf_synth") +
                                 "' " + sArgs + " > '" + m_sFolder + "/out' 2> '" + m_sFolder + "/err'";
    const int iStatus = std::system(sCommand.c_str());
    stMfSynthRun run;
    // A tool that was ended by a signal has no exit status and gives -1, which matches none of the
    // expected values.
    run.iExit = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    run.sOut = ReadFileBytes(m_sFolder + "/out");
    run.sErr = ReadFileBytes(m_sFolder + "/err");
    return run;
  }

  std::string m_sFolder;
};

TEST_F(MfSynthToolTest, HelpAndVersionOnStandardOutput) {
  const stMfSynthRun help = Run("--help");
  EXPECT_EQ(help.iExit, 0);
  EXPECT_EQ(help.sErr, "");
  EXPECT_EQ(help.sOut.rfind("usage: mf_synth ", 0), 0u) << help.sOut;
  // Every option of the usage has a line of the help that explains it.
  const std::string sUsage = help.sOut.substr(0, help.sOut.find("\n\n"));
  const std::regex option("--[a-z][a-z-]*");
  std::set<std::string> options;
  for (std::sregex_iterator it(sUsage.begin(), sUsage.end(), option), end; it != end; ++it) {
    options.insert(it->str());
  }
  // The list is exact, so an option added to the usage has to be added here too.
  EXPECT_EQ(options, (std::set<std::string>{"--blocks", "--gen", "--help", "--maximal", "--out",
                                            "--seed", "--seeds", "--version"}));
  for (const std::string& sOption : options) {
    // Looks for an indented line that starts with the option and goes on with a word of at least
    // three lower-case letters. The word boundary keeps the line of "--seeds" from counting for
    // "--seed".
    const std::regex explained("\n  " + sOption + "\\b[^\n]*[a-z]{3,}[^\n]*");
    EXPECT_TRUE(std::regex_search(help.sOut, explained)) << sOption << " not explained";
  }
  const stMfSynthRun version = Run("--version");
  EXPECT_EQ(version.iExit, 0);
  EXPECT_TRUE(std::regex_match(version.sOut, std::regex("mf_synth \\(norvane\\) [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.sOut;
}

TEST_F(MfSynthToolTest, RefusesWhatItCannotTake) {
  struct {
    const char* pszArgs;
    // A part of the message expected on standard error, not its full text.
    const char* pszWhy;
  } cases[] = {{"--blocks x --out d.bin", "--blocks needs a number"},
               {"--blocks -3 --out d.bin", "--blocks needs a number"},
               {"--seed 1x --blocks 3 --out d.bin", "--seed needs a number"},
               {"--gen 5 --maximal --out d.bin", "unknown generation 5"},
               {"--maximal --blocks 3 --out d.bin", "either --maximal or --blocks"},
               {"--blocks 3", "--out or --seeds is required"},
               {"--blocks 3 --out", "--out needs a value"},
               {"--fast", "unknown argument --fast"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszArgs);
    const stMfSynthRun run = Run(c.pszArgs);
    EXPECT_EQ(run.iExit, 2);
    EXPECT_EQ(run.sOut, "");
    EXPECT_NE(run.sErr.find(c.pszWhy), std::string::npos) << run.sErr;
    // A refusal must come before the output file is created.
    EXPECT_FALSE(std::filesystem::exists(m_sFolder + "/work/d.bin"));
  }
}

TEST_F(MfSynthToolTest, WritesFromTheWorkingFolderAndTellsAFailure) {
  const stMfSynthRun made = Run("--gen 3 --seed 4 --blocks 20 --out d.bin");
  ASSERT_EQ(made.iExit, 0) << made.sErr;
  // The same seed gives the dump the builder gives.
  EXPECT_EQ(ReadFileBytes(m_sFolder + "/work/d.bin"), MfRandomScenario(eMfGeneration::Gen3, 4, 20).Dump());

  // The folder "none" doesn't exist under "work", and the tool is expected to report that and not
  // to create it.
  for (const char* szArgs : {"--blocks 2 --out none/d.bin", "--seeds none/deeper"}) {
    SCOPED_TRACE(szArgs);
    const stMfSynthRun failed = Run(szArgs);
    EXPECT_EQ(failed.iExit, 1);
    EXPECT_NE(failed.sErr.find("mf_synth: cannot write none/"), std::string::npos) << failed.sErr;
    EXPECT_NE(failed.sErr.find("No such file or directory"), std::string::npos) << failed.sErr;
  }
}

}  // namespace
}  // namespace norvane::test
