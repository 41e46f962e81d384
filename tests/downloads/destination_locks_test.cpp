// A download holds the lock of each file it writes (the lock a file run takes of its prefix)
// from before the printer is asked anything until the files have their names: a second download
// aimed at one of them, in another process, is refused with the class 8 code of the destination
// it met and a line saying so, never mixed into the first one's files. And the download-and-
// generate run names the file and the cause of an output it cannot make.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "downloads/forked_runs.h"
#include "downloads/full_disk_env.h"
#include "norvane.h"
#include "platform/run_folder.h"
#include "sim/pty_simulator.h"
#include "sim/sim_printer_days.h"
#include "support/forwarding_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr char kMf[] = "\\out\\mf.bin";
constexpr char kMfd[] = "\\out\\mfd.bin";
// What a forked download's exit status tells.
constexpr int kDownloaded = 0;
constexpr int kRefusedAsHeld = 8;  // 1 with 0x0804 or 0x0805
constexpr int kOtherFailure = 1;

// A printer of these days, as the simulated memory answers it.
void SetPrinterDays(CSimMemory& memory, const stSimPrinterDays& days) {
  stSimPrinterState state;
  state.sBuild = "300";
  state.sModel = days.sModel;
  state.sSerial = days.sSerial;
  state.iTapeUsed = 524288;  // a full tape: a range reading is the quicker way
  memory.SetState(state);
  memory.SetFiscalMemory(SimFiscalMemoryOfDump(days.sMfDump));
  memory.SetRangeMemory(SimRangeMemoryOf(days));
}

class DestinationLocksTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
    Printer("300", "RQ-P59 RIDI");
    SetPrinterDays(m_memory, SimPrinterDays());
    std::string sStream(6 * 4224, 'w');
    for (size_t i = 0; i < sStream.size(); ++i) sStream[i] = static_cast<char>('a' + i % 26);
    m_memory.SetTapeMemory(
        SimTapeMemory(MfdMemoryImage(eMfdMemoryGeneration::Gen3, 300, sStream, MemoryOptions({}, {}))));
    RereadPrinterData();
  }
  // The lock of a destination, as a download of another process would hold it.
  std::unique_ptr<CFileLock> Hold(const std::string& sPath) { return LockOutputPrefix("", m_env.Host(sPath)); }
  // The memory requests sent (the firmware build and the printer's data aside).
  int MemoryRequests() {
    int iCount = 0;
    for (const std::string& sName : Requests()) {
      if (sName.compare(0, 2, "09") == 0 && sName.compare(0, 4, "090B") != 0) ++iCount;
    }
    return iCount;
  }
};

// Each download form against a destination another download holds: refused before any memory
// request with the destination's class 8 code and the line that names it, the earlier file as
// it was; let go, the same call succeeds.
TEST_F(DestinationLocksTest, ADownloadAimedAtAFileAnotherHoldsIsRefusedBeforeAnythingIsAsked) {
  struct stCase {
    const char* szName;
    const char* szHeld;
    std::function<int()> call;
    int iParamError;
  };
  const stCase kCases[] = {
      {"paired, the detail tape held", kMfd,
       [] { return KORVA_Obter_Arquivos_Binarios("04032024", "05032024", 0, kMf, kMfd); }, 0x0805},
      {"paired, the fiscal memory held", kMf,
       [] { return KORVA_Obter_Arquivos_Binarios("04032024", "05032024", 0, kMf, kMfd); }, 0x0804},
      // A name without a folder of its own is one in the data folder: a host path names this one.
      {"the fiscal memory alone", kMf, [&] { return KORVA_Salvar_Binario_MF(m_env.Host(kMf).c_str()); }, 0x0801},
      {"the whole detail tape", kMfd, [] { return KORVA_Obter_Arquivo_Binario_MFD(kMfd); }, 0x0801},
      {"the detail tape by CRZ", "\\out\\fita_CRZ_1_2.bin",
       [] { return KORVA_Obter_Arquivo_MFD("1", "2", 1, "\\out\\fita"); }, 0x0804},
  };
  LogOn();
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    WriteFile(c.szHeld, "earlier");
    {
      const std::unique_ptr<CFileLock> pHeld = Hold(c.szHeld);
      ASSERT_TRUE(pHeld);
      Requests();
      NewLogLines();
      App().SetStatusAll({});
      EXPECT_EQ(c.call(), 1);
      EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
      EXPECT_EQ(MemoryRequests(), 0);
      const std::vector<std::string> lines = NewLogLines();
      const std::string sNamed = c.iParamError == 0x0801 && c.szHeld == kMf ? m_env.Host(kMf) : c.szHeld;
      const std::string sLine = "Arquivo " + sNamed + " em gera\xE7\xE3o por outra execu\xE7\xE3o; nada gerado";
      EXPECT_EQ(std::count(lines.begin(), lines.end(), sLine), 1) << ::testing::PrintToString(lines);
      EXPECT_EQ(FileBytes(c.szHeld), "earlier");
    }
    App().SetStatusAll({});
    EXPECT_EQ(c.call(), 0) << App().LastStatus().iParamError;
    EXPECT_NE(FileBytes(c.szHeld), "earlier");
  }
}

// Two paired downloads of two printers into one pair of names, each in a process of its own,
// started at once: each gives the pair it gives alone or is refused as held, and the pair left
// is always one printer's, never a mix.
class DestinationLocksForkedTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
    m_printers = {SimPrinterDays(), SimPrinterDays4()};
    ASSERT_NE(m_printers[0].sMfDump, m_printers[1].sMfDump);
    // Each run brings a simulator of its own into its process; the fixture's goes.
    App().iClosePort();
    m_sim.Stop();
  }

  // Printer iPrinter's paired download into kMf and kMfd on port iPort, once the start byte comes.
  pid_t ForkDownload(size_t iPrinter, int iPort, int iStartFd) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      char c = 0;
      if (::read(iStartFd, &c, 1) != 1) ::_exit(255);
      auto* pMemory = new CSimMemory;
      SetPrinterDays(*pMemory, m_printers[iPrinter]);
      auto* pSim = new CPrinterSimulator;
      pMemory->Install(*pSim);
      if (!pSim->Start(m_env, iPort)) ::_exit(253);
      RereadPrinterData();
      if (App().iOpenPort(iPort, 9600, "n", 8, 1) != 0) ::_exit(254);
      App().SetStatusAll({});
      const int iResult = KORVA_Obter_Arquivos_Binarios("04032024", "05032024", kRangeDates,
                                                        m_env.Host(kMf).c_str(), m_env.Host(kMfd).c_str());
      const int32_t iParamError = App().LastStatus().iParamError;
      App().iClosePort();
      pSim->Stop();
      if (iResult == 0) ::_exit(kDownloaded);
      ::_exit(iParamError == 0x0804 || iParamError == 0x0805 ? kRefusedAsHeld : kOtherFailure);
    }
    return pid;
  }
  std::vector<int> DownloadTogether(const std::vector<size_t>& printers) {
    return RunForkedAtOnce(printers.size(), [&](size_t i, int iStartFd) {
      return ForkDownload(printers[i], 3 + static_cast<int>(i), iStartFd);
    });
  }
  std::pair<std::string, std::string> Pair() { return {FileBytes(kMf), FileBytes(kMfd)}; }
  void RemovePair() {
    Env()->DeleteFile(m_env.Host(kMf));
    Env()->DeleteFile(m_env.Host(kMfd));
  }

  std::vector<stSimPrinterDays> m_printers;
};

TEST_F(DestinationLocksForkedTest, TwoPairedDownloadsIntoOnePairNeverLeaveAMixedPair) {
  std::vector<std::pair<std::string, std::string>> solo;
  for (size_t i = 0; i < m_printers.size(); ++i) {
    ASSERT_EQ(DownloadTogether({i}), std::vector<int>{kDownloaded});
    solo.push_back(Pair());
    ASSERT_FALSE(solo.back().first.empty());
    ASSERT_FALSE(solo.back().second.empty());
    RemovePair();
  }
  ASSERT_NE(solo[0].first, solo[1].first);
  ASSERT_NE(solo[0].second, solo[1].second);
  constexpr int kRounds = 4;
  for (int iRound = 0; iRound < kRounds; ++iRound) {
    SCOPED_TRACE("round " + std::to_string(iRound));
    const std::vector<size_t> order = iRound % 2 == 0 ? std::vector<size_t>{0, 1} : std::vector<size_t>{1, 0};
    const std::vector<int> results = DownloadTogether(order);
    ASSERT_EQ(results.size(), 2u);
    for (int iResult : results) EXPECT_TRUE(iResult == kDownloaded || iResult == kRefusedAsHeld) << iResult;
    EXPECT_NE(std::count(results.begin(), results.end(), kDownloaded), 0) << "one of them gets the files";
    const std::pair<std::string, std::string> pair = Pair();
    EXPECT_TRUE(pair == solo[0] || pair == solo[1]) << "a mixed pair";
    // The pair is the one of a download that succeeded.
    bool bOfASuccess = false;
    for (size_t i = 0; i < order.size(); ++i) {
      bOfASuccess = bOfASuccess || (results[i] == kDownloaded && pair == solo[order[i]]);
    }
    EXPECT_TRUE(bOfASuccess);
    RemovePair();
  }
}

// The host file layer with every file created under one folder refused as on a read-only mount.
class CReadOnlyFolderEnv : public CForwardingEnv {
 public:
  CReadOnlyFolderEnv(CEnv& inner, std::string sFolder) : CForwardingEnv(inner), m_sFolder(std::move(sFolder)) {}
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
    if ((iFlags & (kOpenCreate | kOpenWrite)) != 0 && sPath.starts_with(m_sFolder + "/")) {
      errno = EROFS;
      return nullptr;
    }
    return CForwardingEnv::OpenFile(sPath, iFlags, uMode);
  }

 private:
  std::string m_sFolder;
};

// KORVA_Obter_Dados_MF_MFD with an output prefix it cannot use: 1 with 0x0807 and a line naming
// the file and why, a missing folder and a read-only mount each with their own cause; the
// earlier file stays.
TEST_F(DestinationLocksTest, ADownloadAndGenerateRunNamesTheFileAndTheCauseOfAnOutputItCannotMake) {
  enum class eFault { kMissingFolder, kReadOnly, kLinkAtAName, kFullDisk };
  const std::string sOut = m_env.Host("\\out");
  const struct {
    const char* szName;
    eFault eWhat;
    std::string sPrefix;
    std::string sLine;  // the start of the line that names the file and the cause
  } kCases[] = {
      {"a missing folder", eFault::kMissingFolder, m_env.Host("\\none") + "/p",
       "Arquivo " + m_env.Host("\\none") + "/p_CTP.txt recusado: pasta inexistente"},
      {"a read-only mount", eFault::kReadOnly, sOut + "/p",
       "Arquivo " + sOut + "/p_CTP.txt recusado: sistema de arquivos somente leitura"},
      {"a link at one output name", eFault::kLinkAtAName, sOut + "/p",
       "Arquivo " + sOut + "/p_CTP.txt recusado: o nome guarda um link"},
      {"a full disk", eFault::kFullDisk, sOut + "/p",
       "Falha ao concluir a grava\xE7\xE3o (disco cheio): " + sOut + "/p_CTP.txt"},
  };
  LogOn();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szName);
    std::filesystem::remove_all(sOut);
    ASSERT_TRUE(EnsureHostFolder(sOut));
    if (c.eWhat == eFault::kLinkAtAName) {
      ASSERT_EQ(::symlink((sOut + "/elsewhere").c_str(), (sOut + "/p_CTP.txt").c_str()), 0);
    }
    CReadOnlyFolderEnv readOnly(m_env, sOut);
    CSmallDiskEnv fullDisk(m_env, {sOut}, 0);
    CEnv* pEnv = c.eWhat == eFault::kReadOnly ? static_cast<CEnv*>(&readOnly)
                 : c.eWhat == eFault::kFullDisk ? static_cast<CEnv*>(&fullDisk)
                                                : static_cast<CEnv*>(&m_env);
    NewLogLines();
    App().SetStatusAll({});
    int iResult = 0;
    {
      CScopedEnv scope(pEnv);
      iResult = KORVA_Obter_Dados_MF_MFD("04032024", "05032024", kRangeDates, 0, 1, 0, c.sPrefix.c_str());
    }
    EXPECT_EQ(iResult, 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0807);
    const std::vector<std::string> lines = NewLogLines();
    std::vector<std::string> named;  // the lines that name the prefix's files
    for (const std::string& sLine : lines) {
      if (sLine.find("/p_") != std::string::npos || sLine.find("/p ") != std::string::npos) named.push_back(sLine);
    }
    const auto bStartsSo = [&](const std::string& s) { return s.rfind(c.sLine, 0) == 0; };
    EXPECT_EQ(std::count_if(named.begin(), named.end(), bStartsSo), 1) << ::testing::PrintToString(named);
    std::vector<stFolderEntry> entries;
    Env()->ListFolder(sOut, entries);
    EXPECT_EQ(entries.size(), c.eWhat == eFault::kLinkAtAName ? 1u : 0u) << "nothing made, nothing left";
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
