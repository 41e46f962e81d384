// "temp_mf_inc.bin", the incremental fiscal memory kept in the printer's working folder from one
// run to the next: the after-reduction run completes it in a private copy renamed into place
// over nothing or the user's own file (anything else at its name refuses the run), and while
// another run holds its lock a run is refused with nothing sent and nothing generated.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "downloads/after_reduction_day.h"
#include "downloads/downloads_fixture.h"
#include "platform/run_folder.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class IncrementFileTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    Printer("287", "RQ-P59 RIDI");
    const CMfScenario scenario = AfterReductionMemory();
    m_sDump = scenario.Dump();
    m_memory.SetFiscalMemory(SimFiscalMemory(MfPrinterMemory(scenario)));
    stKorvaPaths paths{};
    ASSERT_EQ(App().iGetPaths(&paths), 0);
    m_sFolder = paths.szTempFilesKorvaPrinterPath;
    m_sIncrement = m_sFolder + kIncrementFile;
    App().stSettings_.bCAT52 = 1;
    LogOn();
    Requests();
    NewLogLines();
    m_journal.calls.clear();
  }
  std::vector<std::string> Generations() const {
    std::vector<std::string> calls;
    for (const std::string& s : m_journal.calls) {
      if (s.rfind("GenerateFiles", 0) == 0) calls.push_back(s);
    }
    return calls;
  }
  // The names in the printer's working folder but the increment and its lock file.
  std::vector<std::string> Others() {
    std::vector<std::string> others;
    std::vector<stFolderEntry> entries;
    Env()->ListFolder(m_env.Host(m_sFolder), entries);
    for (const stFolderEntry& entry : entries) {
      if (entry.sName != kIncrementFile && entry.sName != std::string(kIncrementFile) + ".lock") {
        others.push_back(entry.sName);
      }
    }
    return others;
  }

  std::string m_sDump, m_sFolder, m_sIncrement;
};

// A link, a FIFO or a folder at the name is not the kept file: the run is refused before it
// reads a record, names nothing and leaves the thing as it stands; once it is gone the next run
// makes the file whole and a later one asks only for the records it lacks.
TEST_F(IncrementFileTest, ALinkAFifoOrAFolderAtTheNameRefusesTheRunAndStaysAsItIs) {
  const std::string sVictim = m_env.Host("\\victim.bin");
  const std::string sHost = m_env.Host(m_sIncrement);
  const auto recordReadings = [](const std::vector<std::string>& requests) {
    return std::count_if(requests.begin(), requests.end(),
                         [](const std::string& s) { return s.rfind("0911", 0) == 0; });
  };
  const struct {
    const char* szCase;
    int (*plant)(const char* szVictim, const char* szName);
    bool (*stands)(const struct stat& st);
  } kCases[] = {
      {"link", [](const char* szVictim, const char* szName) { return ::symlink(szVictim, szName); },
       [](const struct stat& st) { return S_ISLNK(st.st_mode); }},
      {"FIFO", [](const char*, const char* szName) { return ::mkfifo(szName, 0600); },
       [](const struct stat& st) { return S_ISFIFO(st.st_mode); }},
      {"folder", [](const char*, const char* szName) { return ::mkdir(szName, 0700); },
       [](const struct stat& st) { return S_ISDIR(st.st_mode); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szCase);
    WriteFileBytes(sVictim, "a file of the user's");
    ASSERT_EQ(c.plant(sVictim.c_str(), sHost.c_str()), 0);
    Requests();
    NewLogLines();
    m_journal.calls.clear();

    EXPECT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0801);
    const std::vector<std::string> lines = NewLogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         std::string(kOutputNameRefused) + " " + sHost),
              1);
    EXPECT_EQ(recordReadings(Requests()), 0) << "no record read for a file that cannot be named";
    EXPECT_TRUE(Generations().empty());
    EXPECT_EQ(ReadFileBytes(sVictim), "a file of the user's");
    struct stat st;
    ASSERT_EQ(::lstat(sHost.c_str(), &st), 0);
    EXPECT_TRUE(c.stands(st)) << "what stood at the name stays";
    EXPECT_EQ(Others(), std::vector<std::string>{}) << "no private copy left";
    ASSERT_EQ(::remove(sHost.c_str()), 0);
  }

  Requests();
  ASSERT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 0);
  const auto llWhole = recordReadings(Requests());
  struct stat st;
  ASSERT_EQ(::lstat(sHost.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0077, 0u) << "the kept file is the owner's alone";
  EXPECT_EQ(FileBytes(m_sIncrement), m_sDump) << "the whole memory";
  EXPECT_EQ(Generations(), std::vector<std::string>{"GenerateFiles " + m_sIncrement + "|10001"});
  EXPECT_EQ(Others(), std::vector<std::string>{});

  // Brought up to date once more: only the records it lacks are asked, and it stays whole.
  m_journal.calls.clear();
  ASSERT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 0);
  EXPECT_EQ(FileBytes(m_sIncrement), m_sDump);
  const auto llAgain = recordReadings(Requests());
  EXPECT_GE(llAgain, 1);
  EXPECT_LT(llAgain, llWhole) << "the records it holds are not read again";
  EXPECT_EQ(Others(), std::vector<std::string>{});
}

// A run killed while it brought the file up to date left its private copy beside it: the next
// run removes it and makes the file whole.
TEST_F(IncrementFileTest, TheCopyAKilledRunLeftGoesWithTheNextRun) {
  const std::string sLeft = m_sIncrement + ".0123456789ab.tmp";
  WriteFile(sLeft, m_sDump.substr(0, m_sDump.size() / 2));
  ASSERT_EQ(Others(), std::vector<std::string>{std::string(kIncrementFile) + ".0123456789ab.tmp"});
  ASSERT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 0);
  EXPECT_EQ(FileBytes(m_sIncrement), m_sDump);
  EXPECT_EQ(Others(), std::vector<std::string>{}) << "the dead copy is swept";
}

TEST_F(IncrementFileTest, ARunWhileAnotherHoldsTheFileIsRefusedAndTouchesNothing) {
  WriteFile(m_sIncrement, "another run's file");
  {
    std::unique_ptr<CFileLock> pHeld = LockKeptFile(m_sIncrement);
    ASSERT_TRUE(pHeld);
    App().SetStatusAll({.iParamError = 0x123});
    EXPECT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0) << "the refusal's own status";
    const std::vector<std::string> lines = NewLogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "MF incremental " + m_sIncrement + " em uso por outra execu\xE7\xE3o; nada feito"),
              1);
    EXPECT_EQ(FileBytes(m_sIncrement), "another run's file");
    EXPECT_TRUE(Generations().empty());
    for (const std::string& sRequest : Requests()) EXPECT_NE(sRequest.substr(0, 4), "0911") << sRequest;
    EXPECT_EQ(Others(), std::vector<std::string>{});
  }
  Env()->DeleteFile(m_env.Host(m_sIncrement));
  ASSERT_EQ(Runs().iGenerateFilesAfterReducaoZ(AfterReductionRecord()), 0);
  EXPECT_EQ(FileBytes(m_sIncrement), m_sDump);
  EXPECT_EQ(Generations().size(), 1u);
}

}  // namespace
}  // namespace norvane::test
