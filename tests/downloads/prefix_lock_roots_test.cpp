// One run per output prefix whatever the root: a run stopped half-way in a process of one root
// holds the prefix; a run of the library or the `mfd_files` tool from another root is refused
// and touches nothing of it (the stopped run's temporaries stay), and the stopped run, let go,
// succeeds.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "downloads/generation_run_fixture.h"
#include "norvane.h"
#include "support/build_paths.h"
#include "support/flush_counting_file.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The fixture's root as a child run sees it, stopping the whole process right after the first
// temporary it creates under sWatched.
// A file that stops its process at the first write of the run (once for the whole run).
class CStopAtFirstWrite : public CFlushCountingFile {
 public:
  CStopAtFirstWrite(std::unique_ptr<CRawFile> pFile, bool& bStopped)
      : CFlushCountingFile(std::move(pFile), m_llSyncs), m_bStopped(bStopped) {}
  int64_t Write(const void* pData, size_t nSize) override {
    Stop();
    return CFlushCountingFile::Write(pData, nSize);
  }
  int64_t WriteAt(const void* pData, size_t nSize, uint64_t qwOffset) override {
    Stop();
    return CFlushCountingFile::WriteAt(pData, nSize, qwOffset);
  }

 private:
  void Stop() {
    if (m_bStopped) return;
    m_bStopped = true;
    ::kill(::getpid(), SIGSTOP);
  }
  int64_t m_llSyncs = 0;
  bool& m_bStopped;
};

class CStopAtFirstFileEnv : public CFakeEnv {
 public:
  CStopAtFirstFileEnv(const std::string& sRoot, std::string sWatched) : m_sWatched(std::move(sWatched)) {
    std::error_code error;
    std::filesystem::remove(Root(), error);
    SetRoot(sRoot);
  }
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode) override {
    auto pFile = CFakeEnv::OpenFile(sPath, iFlags, uMode);
    const std::string_view sName = std::string_view(sPath).substr(sPath.rfind('/') + 1);
    // A temporary of an output ("<output>.<tag>.tmp", ".partial"), stopped at its first write:
    // the check of a final name (a temporary removed at once) writes nothing.
    if (!pFile || (iFlags & kOpenCreate) == 0 || !sPath.starts_with(m_sWatched) ||
        std::count(sName.begin(), sName.end(), '.') < 2) {
      return pFile;
    }
    return std::make_unique<CStopAtFirstWrite>(std::move(pFile), m_bStopped);
  }

 private:
  std::string m_sWatched;
  bool m_bStopped = false;
};

// Names and bytes of what stands in a host folder.
std::map<std::string, std::string> FolderState(const std::string& sHost) {
  std::map<std::string, std::string> state;
  for (const auto& entry : std::filesystem::directory_iterator(sHost)) {
    state[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
  }
  return state;
}

class PrefixLockRootsTest : public GenerationRunTest {
 protected:
  void SetUp() override {
    GenerationRunTest::SetUp();
    const CMfdDumpBuilder& tape = TapeDay(eMfdGeneration::Default);
    FiscalMemory(PairFiscalMemory(eMfGeneration::Default, tape, "RQ-P59 KX"));
    m_sOut = m_env.Host("\\out");
    m_sPrefix = m_sOut + "/run";
  }
  void TearDown() override {
    if (m_stopped > 0) {
      ::kill(m_stopped, SIGKILL);
      ::waitpid(m_stopped, nullptr, 0);
    }
    GenerationRunTest::TearDown();
  }
  // Every output of a run over the fixture's dumps, named by host paths so that a process of
  // another root reaches the same files.
  int Run() {
    const std::string sDay = Dmy(kFilesDay);
    return KORVA_Obter_Dados_Arquivos_MF_MFD(sDay.c_str(), sDay.c_str(), kRangeDates, kEveryMirrorAndXml, 8 + 3,
                                             kEverySintegraAndSped, m_sPrefix.c_str(),
                                             m_env.Host(kMfDumpPath).c_str(), m_env.Host(kMfdDumpPath).c_str());
  }
  // A run of the fixture's root in a child process, stopped once it made its first temporary
  // beside the outputs; true when it stopped there.
  bool StartStoppedRun() {
    const std::string sRoot = m_env.Root();
    const std::string sWatched = m_sOut + "/";
    m_stopped = ::fork();
    if (m_stopped == 0) {
      SetEnv(new CStopAtFirstFileEnv(sRoot, sWatched));  // never destroyed: it would remove the root
      ::_exit(Run() & 0xFF);
    }
    int iStatus = 0;
    return m_stopped > 0 && ::waitpid(m_stopped, &iStatus, WUNTRACED) == m_stopped && WIFSTOPPED(iStatus);
  }
  // Lets the stopped run go on to its end: its result (-1 when it did not end normally).
  int FinishStoppedRun() {
    ::kill(m_stopped, SIGCONT);
    int iStatus = 0;
    const pid_t pid = ::waitpid(m_stopped, &iStatus, 0);
    m_stopped = 0;
    return pid > 0 && WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
  }

  std::string m_sOut;
  std::string m_sPrefix;
  pid_t m_stopped = 0;
};

// The refused run is the library in a process of another root, or the tool started with
// another NORVANE_ROOT.
TEST_F(PrefixLockRootsTest, ARunFromAnotherRootIsRefusedAndTheStoppedRunSucceeds) {
  struct stCase {
    const char* szName;
    bool bTool;
  };
  for (const stCase& c : {stCase{"the library", false}, stCase{"mfd_files", true}}) {
    SCOPED_TRACE(c.szName);
    for (const auto& [sName, sBytes] : FolderState(m_sOut)) std::filesystem::remove(m_sOut + "/" + sName);
    ASSERT_TRUE(StartStoppedRun());
    const std::map<std::string, std::string> before = FolderState(m_sOut);
    ASSERT_FALSE(before.empty()) << "the stopped run's temporary";
    CFakeEnv other;  // another root, empty
    int iRefused = -1;
    std::string sErr;
    if (c.bTool) {
      const std::string sErrFile = other.Root() + "/err.txt";
      const std::string sCommand = "NORVANE_ROOT='" + other.Root() + "' '" + BinaryPath("tools/mfd_files") +
                                   "' --gen default --dump '" + m_env.Host(kMfdDumpPath) + "' --prefix '" + m_sPrefix +
                                   "' --outputs cotepe,mirror > /dev/null 2> '" + sErrFile + "'";
      const int iStatus = std::system(sCommand.c_str());
      iRefused = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
      sErr = ReadFileBytes(sErrFile);
    } else {
      const pid_t pid = ::fork();
      if (pid == 0) {
        SetEnv(&other);
        ::_exit(Run() & 0xFF);
      }
      int iStatus = 0;
      if (pid > 0 && ::waitpid(pid, &iStatus, 0) == pid && WIFEXITED(iStatus)) iRefused = WEXITSTATUS(iStatus);
    }
    EXPECT_EQ(iRefused, 1) << sErr;
    if (c.bTool) {
      EXPECT_NE(sErr.find("being made by another run"), std::string::npos) << sErr;
    }
    EXPECT_EQ(FolderState(m_sOut), before) << "nothing of the stopped run touched, nothing made";
    EXPECT_EQ(FinishStoppedRun(), 0);
    for (int i = 0; i < CFiscalFileGenerator::kOutputs; ++i) {
      const auto eOutput = static_cast<CFiscalFileGenerator::eOutput>(i);
      EXPECT_TRUE(std::filesystem::exists(CFiscalFileGenerator::OutputName(m_sPrefix.c_str(), eOutput))) << i;
    }
    EXPECT_EQ(FolderState(m_sOut).size(), static_cast<size_t>(CFiscalFileGenerator::kOutputs)) << "no temporary left";
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
