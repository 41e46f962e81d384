// Runs killed in the middle (SIGKILL, as a watchdog or a power cut ends them) leave their run
// folders and temporaries behind; the next run of the same printer, prefix or destination
// removes every one of them: a file run over caller dumps, the whole detail-tape download and
// the two memories downloaded together. A download killed while its files take their names
// leaves whole files, some new and some earlier; no later call puts an earlier file back, and
// the next good call leaves the whole set.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "downloads/generation_run_fixture.h"
#include "norvane.h"
#include "platform/paths.h"
#include "sim/pty_simulator.h"
#include "support/forwarding_env.h"
#include "support/mf_dump_builder.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr int kKills = 4;

// Stops the whole process, every thread at once, where it stands.
void FreezeHere() { ::kill(::getpid(), SIGSTOP); }

// Runs run() in a child process and kills it (SIGKILL) once it froze itself; true when it was
// killed there, false when it ended on its own.
bool KilledWhereItFroze(const std::function<void()>& run) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    run();
    ::_exit(0);
  }
  int iStatus = 0;
  if (pid < 0 || ::waitpid(pid, &iStatus, WUNTRACED) != pid) return false;
  if (!WIFSTOPPED(iStatus)) return false;
  ::kill(pid, SIGKILL);
  return ::waitpid(pid, &iStatus, 0) == pid && WIFSIGNALED(iStatus) && WTERMSIG(iStatus) == SIGKILL;
}

// Runs call() in a child process to its end: its result (-1 when it did not end normally).
int ResultInAChild(const std::function<int()>& call) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(call() & 0xFF);
  int iStatus = 0;
  if (pid < 0 || ::waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus)) return -1;
  return WEXITSTATUS(iStatus);
}

// The fixture's root as a child run sees it, freezing the process right after the n-th file
// the run creates whose host path begins with sWatched.
class CFreezingEnv : public CFakeEnv {
 public:
  CFreezingEnv(const std::string& sRoot, std::string sWatched, int iFreezeAt)
      : m_sWatched(std::move(sWatched)), m_iFreezeAt(iFreezeAt) {
    std::error_code error;
    std::filesystem::remove(Root(), error);
    SetRoot(sRoot);
  }
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode) override {
    auto pFile = CFakeEnv::OpenFile(sPath, iFlags, uMode);
    if (pFile && (iFlags & kOpenCreate) && sPath.starts_with(m_sWatched) && ++m_iCreated == m_iFreezeAt) {
      FreezeHere();
    }
    return pFile;
  }
  // A run's working files are made through the folder it holds.
  std::unique_ptr<CRawFile> OpenInHeldFolder(CFileLock& lock, const std::string& sFolder, const std::string& sName,
                                             int iFlags, unsigned uMode) override {
    auto pFile = CFakeEnv::OpenInHeldFolder(lock, sFolder, sName, iFlags, uMode);
    if (pFile && (iFlags & kOpenCreate) && (sFolder + "/" + sName).starts_with(m_sWatched) &&
        ++m_iCreated == m_iFreezeAt) {
      FreezeHere();
    }
    return pFile;
  }

 private:
  std::string m_sWatched;
  int m_iFreezeAt;
  int m_iCreated = 0;
};

class KilledFilesRunTest : public GenerationRunTest {
 protected:
  void SetUp() override {
    GenerationRunTest::SetUp();
    const CMfdDumpBuilder& tape = TapeDay(eMfdGeneration::Default);
    FiscalMemory(PairFiscalMemory(eMfGeneration::Default, tape, "RQ-P59 KX"));
    const std::string sDay = Dmy(kFilesDay);
    m_sPrinterTemp = CallerJob(kRangeDates, sDay.c_str(), sDay.c_str(), 3, 0, 0).stPaths.szTempFilesKorvaPrinterPath;
  }
  int Run() {
    const std::string sDay = Dmy(kFilesDay);
    return KORVA_Obter_Dados_Arquivos_MF_MFD(sDay.c_str(), sDay.c_str(), kRangeDates, kEveryMirrorAndXml, 8 + 3,
                                             kEverySintegraAndSped, kRunPrefix, kMfDumpPath, kMfdDumpPath);
  }
  std::string m_sPrinterTemp;
};

TEST_F(KilledFilesRunTest, FourKilledRunsLeaveNothingInThePrintersFolderOnceTheNextRunIsDone) {
  std::string sRunFolders = m_env.Host(m_sPrinterTemp);
  if (!sRunFolders.ends_with('/')) sRunFolders.push_back('/');
  sRunFolders += kRunFolderPrefix;
  // Each killed run leaves its folder; each run after it removes the one before.
  std::vector<std::string> previous;
  for (int i = 1; i <= kKills; ++i) {
    SCOPED_TRACE("killed at the file " + std::to_string(i) + " made in its run folder");
    EXPECT_TRUE(KilledWhereItFroze([&] {
      // Never destroyed: its destructor would remove the shared root.
      SetEnv(new CFreezingEnv(m_env.Root(), sRunFolders, i));
      Run();
    }));
    const std::vector<std::string> left = FilesIn(m_sPrinterTemp);
    ASSERT_EQ(left.size(), 1u) << ::testing::PrintToString(left);
    EXPECT_EQ(left[0].rfind(kRunFolderPrefix, 0), 0u) << left[0];
    EXPECT_NE(left, previous);
    previous = left;
  }

  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(FilesIn(m_sPrinterTemp), std::vector<std::string>{});
}

const int kKilledMar2 = MfdDayNumber(2024, 3, 2);
// The port each child's own simulator publishes.
constexpr int kChildPort = 5;
// What a printer answers to a request it refuses.
constexpr uint16_t kRefusalCode = 0x0104;

class KilledDownloadsTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    CMfScenario mf(eMfGeneration::Default);
    std::vector<stSimTapeDocument> documents;
    for (int i = 1; i <= 8; ++i) documents.push_back({i, 2, kKilledMar2, "document " + std::to_string(i)});
    RangeQuickerPrinter(mf, kKilledMar2, std::move(documents));
    stKorvaPaths paths{};
    ASSERT_EQ(App().iGetPaths(&paths), 0);
    m_sPrinterTemp = paths.szTempFilesKorvaPrinterPath;
    // Each child brings a simulator of its own: the fixture's answers in this process only.
    App().iClosePort();
    m_sim.Stop();
  }

  // In a child: call() against a simulator of its own that freezes the process at the n-th
  // request of wCommand (0: never), or refuses every request of wCommand (bRefuse).
  int OnOwnPrinter(const std::function<int()>& call, uint16_t wCommand, int iFreezeAt, bool bRefuse = false) {
    auto* pSim = new CPrinterSimulator;
    pSim->SetReply(0x0402, 0x0000, PrinterData("KV01000001", "RQ-P59 KX"));
    pSim->SetReply(0x090B, 0x0000, FirmwareBuild("311"));
    m_memory.Install(*pSim);
    int iSeen = 0;
    pSim->SetHandler([this, &iSeen, wCommand, iFreezeAt, bRefuse](const stSimRequest& request) {
      if (request.wCommand == wCommand && bRefuse) {
        stSimReply refused;
        refused.wReturnCode = kRefusalCode;
        return std::optional<stSimReply>(refused);
      }
      if (request.wCommand == wCommand && ++iSeen == iFreezeAt) FreezeHere();
      return m_memory.Answer(request);
    });
    if (!pSim->Start(m_env, kChildPort)) ::_exit(253);
    if (App().iOpenPort(kChildPort, 9600, "n", 8, 1) != 0) ::_exit(254);
    return call();
  }
  // Kills four runs of call(), at the iFirst-th request of wCommand and the three after it, then
  // runs it once more. After each kill, what stands in the output folder.
  std::vector<std::vector<std::string>> KillFourThenRunAgain(const std::function<int()>& call, uint16_t wCommand,
                                                             int iFirst) {
    std::vector<std::vector<std::string>> left;
    for (int i = iFirst; i < iFirst + kKills; ++i) {
      SCOPED_TRACE("killed at request " + std::to_string(i));
      EXPECT_TRUE(KilledWhereItFroze([&] { OnOwnPrinter(call, wCommand, i); }));
      left.push_back(FilesIn("\\out"));
    }
    EXPECT_EQ(ResultInAChild([&] { return OnOwnPrinter(call, wCommand, 0); }), 0);
    return left;
  }
  std::vector<std::string> FilesIn(const std::string& sFolder) {
    std::vector<stFolderEntry> entries;
    Env()->ListFolder(m_env.Host(sFolder), entries);
    std::vector<std::string> names;
    for (const stFolderEntry& e : entries) names.push_back(e.sName + (e.bIsFolder ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
  }
  // How many names begin with sStart and end with sEnd.
  static size_t Count(const std::vector<std::string>& names, const std::string& sStart, const std::string& sEnd) {
    return static_cast<size_t>(std::count_if(names.begin(), names.end(), [&](const std::string& s) {
      return s.size() == sStart.size() + 12 + sEnd.size() && s.starts_with(sStart) && s.ends_with(sEnd);
    }));
  }

  std::string m_sPrinterTemp;
};

// Each killed download leaves its temporaries; each download after it removes the ones before;
// the last, whole, leaves none.
TEST_F(KilledDownloadsTest, FourKilledWholeTapeDownloadsLeaveNoPartialFileOnceTheNextOneIsDone) {
  // The restart and the first block come before the file is begun.
  const auto left = KillFourThenRunAgain([] { return KORVA_Obter_Arquivo_Binario_MFD("\\out\\whole.bin"); },
                                         0x090E, 3);
  for (size_t i = 0; i < left.size(); ++i) {
    ASSERT_EQ(left[i].size(), 1u) << ::testing::PrintToString(left[i]);
    EXPECT_EQ(Count(left[i], "whole.bin.", ".partial"), 1u) << left[i][0];
    if (i > 0) {
      EXPECT_NE(left[i], left[i - 1]);
    }
  }
  EXPECT_EQ(FilesIn("\\out"), std::vector<std::string>{"whole.bin"});
}

TEST_F(KilledDownloadsTest, FourKilledDownloadsOfBothMemoriesLeaveNoTemporaryOnceTheNextOneIsDone) {
  const auto left = KillFourThenRunAgain(
      [] { return KORVA_Obter_Arquivos_Binarios("02032024", "02032024", 0, "\\out\\mf.bin", "\\out\\mfd.bin"); },
      0x0942, 1);
  for (size_t i = 0; i < left.size(); ++i) {
    // The fiscal memory whole, waiting for the tape; the tape's own once its first block came
    // (the estimate's request and the download's first come before it).
    const size_t nTape = i < 2 ? 0 : 1;
    EXPECT_EQ(Count(left[i], "mf.bin.", ".partial"), 1u) << ::testing::PrintToString(left[i]);
    EXPECT_EQ(Count(left[i], "mfd.bin.", ".partial"), nTape) << ::testing::PrintToString(left[i]);
    EXPECT_EQ(left[i].size(), 1 + nTape) << "no earlier file, no folder";
    if (i > 0) {
      EXPECT_NE(left[i], left[i - 1]);
    }
  }
  EXPECT_EQ(FilesIn("\\out"), (std::vector<std::string>{"mf.bin", "mfd.bin"}));
  EXPECT_EQ(FilesIn(m_sPrinterTemp), std::vector<std::string>{}) << "the downloads' working folders too";
}

// The child's file layer: the process dies where a kill would take it while the two memories
// take their names, before the n-th rename onto one of them, or (iDieAt 0) at the first sync of
// their folder after both renames.
class CDyingEnv : public CForwardingEnv {
 public:
  CDyingEnv(CEnv& inner, std::vector<std::string> finals, int iDieAt)
      : CForwardingEnv(inner), m_finals(std::move(finals)), m_iDieAt(iDieAt) {}
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override {
    if (std::find(m_finals.begin(), m_finals.end(), sTo) != m_finals.end() && ++m_iRenames == m_iDieAt) {
      std::_Exit(kDied);
    }
    return Inner().RenameFile(sFrom, sTo);
  }
  bool SyncFolder(const std::string& sPath) override {
    if (m_iDieAt == 0 && m_iRenames == static_cast<int>(m_finals.size()) && sPath == FolderOf(m_finals.front())) {
      std::_Exit(kDied);
    }
    return Inner().SyncFolder(sPath);
  }
  static constexpr int kDied = 9;

 private:
  std::vector<std::string> m_finals;
  int m_iDieAt;
  int m_iRenames = 0;
};

TEST_F(KilledDownloadsTest, AKillWhileTheMemoriesTakeTheirNamesLeavesWholeFilesAndNothingComesBack) {
  auto call = [] { return KORVA_Obter_Arquivos_Binarios("02032024", "02032024", 0, "\\out\\mf.bin", "\\out\\mfd.bin"); };
  ASSERT_EQ(ResultInAChild([&] { return OnOwnPrinter(call, 0, 0); }), 0);
  const std::string sMf = m_env.Host("\\out\\mf.bin"), sMfd = m_env.Host("\\out\\mfd.bin");
  const std::string sNewMf = ReadFileBytes(sMf), sNewMfd = ReadFileBytes(sMfd);
  ASSERT_FALSE(sNewMf.empty());
  ASSERT_FALSE(sNewMfd.empty());
  const struct {
    const char* szWhere;
    int iDieAt;
    bool bMfNew, bMfdNew;
  } kKills[] = {
      {"between the two renames", 2, true, false},
      {"after both renames, before the folder is synced", 0, true, true},
  };
  for (const auto& kill : kKills) {
    SCOPED_TRACE(kill.szWhere);
    WriteFileBytes(sMf, "earlier fiscal memory");
    WriteFileBytes(sMfd, "earlier detail tape");
    EXPECT_EQ(ResultInAChild([&] {
                // Never destroyed: the process dies inside the call.
                SetEnv(new CDyingEnv(m_env, {sMf, sMfd}, kill.iDieAt));
                return OnOwnPrinter(call, 0, 0);
              }),
              CDyingEnv::kDied);
    EXPECT_EQ(ReadFileBytes(sMf), kill.bMfNew ? sNewMf : "earlier fiscal memory");
    EXPECT_EQ(ReadFileBytes(sMfd), kill.bMfdNew ? sNewMfd : "earlier detail tape");

    // The user moves the fiscal memory away; the next call fails at the tape: nothing comes
    // back at its name, the tape's name keeps what it held.
    const std::string sTape = ReadFileBytes(sMfd);
    ASSERT_EQ(std::rename(sMf.c_str(), m_env.Host("\\moved.bin").c_str()), 0);
    EXPECT_EQ(ResultInAChild([&] { return OnOwnPrinter(call, 0x0942, 0, true); }), 1);
    EXPECT_FALSE(Env()->Exists(sMf));
    EXPECT_EQ(ReadFileBytes(sMfd), sTape);

    // The next good call: its two files and nothing else.
    EXPECT_EQ(ResultInAChild([&] { return OnOwnPrinter(call, 0, 0); }), 0);
    EXPECT_EQ(FilesIn("\\out"), (std::vector<std::string>{"mf.bin", "mfd.bin"}));
    EXPECT_EQ(ReadFileBytes(sMf), sNewMf);
    EXPECT_EQ(ReadFileBytes(sMfd), sNewMfd);
  }
}

}  // namespace
}  // namespace norvane::test
