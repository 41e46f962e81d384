// Download-and-generate runs beside other processes: two KORVA_Obter_Dados_MF_MFD runs of one
// printer, each in a process of its own on a simulator of its own over one root, give exactly
// the files each gives alone and leave nothing in the printer's working folder; links and files
// planted at the names the runs' working files once had (and inside that folder) are neither
// followed nor taken over.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "downloads/forked_runs.h"
#include "norvane.h"
#include "sim/pty_simulator.h"
#include "sim/sim_printer_days.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr const char* kDownloadSuffixes[] = {"_CTP.txt", "_PAF.txt", "_ESP.txt", "_.xml", "_SIN.txt", "_SPED.txt"};
constexpr int kDownloadRounds = 3;
// Each run's simulator publishes its own port under the root.
constexpr int kFirstPort = 3;
constexpr int kSecondPort = 4;
// The names the runs' working files had in the printer's working folder.
const std::vector<std::string> kOldWorkingNames = {"temp_mf.bin", "temp_mfd.bin", "temp_serial.bin",
                                                   "SerialAux.txt", "temp_mf_inc.bin"};

// One run: its port, its range and outputs, its prefix.
struct stDownloadRun {
  int iPort;
  std::string sStart, sEnd;
  int iRangeType, iMirror, iCotepe, iSin;
  std::string sPrefix;
};

using DownloadFiles = std::map<std::string, std::string>;

class DownloadIsolationTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
    m_days = SimPrinterDays4();
    m_memory.SetFiscalMemory(SimFiscalMemoryOfDump(m_days.sMfDump));
    m_memory.SetRangeMemory(SimRangeMemoryOf(m_days));
    Printer("300", m_days.sModel);
    stSimPrinterState state;
    state.sBuild = "300";
    state.sModel = m_days.sModel;
    state.sSerial = m_days.sSerial;
    state.iTapeUsed = 500000;
    state.counters = std::vector<std::string>(14, "000001");
    char szCoo[16];
    std::snprintf(szCoo, sizeof szCoo, "%06d", m_days.documents.back().iCoo);
    state.counters[0] = szCoo;
    state.counters[1] = "000002";
    char szGt[24];
    std::snprintf(szGt, sizeof szGt, "%018lld", static_cast<long long>(m_days.llGrandTotal));
    state.sGrandTotal = szGt;
    m_memory.SetState(state);
    stKorvaPaths paths{};
    ASSERT_EQ(App().iGetPaths(&paths), 0);
    m_sPrinterTemp = paths.szTempFilesKorvaPrinterPath;
    // Each run brings a simulator of its own into its process (one that another process also
    // pumped would split frames between them); the fixture's goes.
    App().iClosePort();
    m_sim.Stop();
  }

  std::string Coo(size_t n) const { return std::to_string(m_days.documents[n].iCoo); }
  // Dates of both days with every output (both memories), and the second day's documents by COO
  // with the mirror alone.
  stDownloadRun DatesRun(int iPort) const {
    return {iPort, "04032024", "05032024", kRangeDates, 0x01FF, 8 + 3, 0x047F, "\\out\\dates"};
  }
  stDownloadRun CooRun(int iPort) const {
    return {iPort, Coo(9), Coo(11), kRangeCoo, 0xFF, 0, 0, "\\out\\coo"};
  }

  // The run in a child process on its own port once the start byte arrives; its exit status is
  // the run's result (255 when it could not start).
  pid_t ForkDownload(const stDownloadRun& run, int iStartFd) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      char c = 0;
      if (::read(iStartFd, &c, 1) != 1) ::_exit(255);
      // The same printer as every other run's: the fixture's memory, on this run's port.
      auto* pSim = new CPrinterSimulator;
      pSim->SetReply(0x0402, 0x0000, PrinterData("KV01000001", "RQ-P59 KX"));
      pSim->SetReply(0x090B, 0x0000, FirmwareBuild("311"));
      m_memory.Install(*pSim);
      if (!pSim->Start(m_env, run.iPort)) ::_exit(253);
      if (App().iOpenPort(run.iPort, 9600, "n", 8, 1) != 0) ::_exit(254);
      const int iResult = KORVA_Obter_Dados_MF_MFD(run.sStart.c_str(), run.sEnd.c_str(), run.iRangeType,
                                                   run.iMirror, run.iCotepe, run.iSin,
                                                   m_env.Host(run.sPrefix).c_str());
      App().iClosePort();
      pSim->Stop();
      ::_exit(iResult & 0xFF);
    }
    return pid;
  }
  std::vector<int> DownloadTogether(const std::vector<stDownloadRun>& runs) {
    return RunForkedAtOnce(runs.size(), [&](size_t i, int iStartFd) { return ForkDownload(runs[i], iStartFd); });
  }
  DownloadFiles OutputsOf(const stDownloadRun& run) {
    DownloadFiles files;
    for (const char* szSuffix : kDownloadSuffixes) {
      if (Exists(run.sPrefix + szSuffix)) files[run.sPrefix + szSuffix] = FileBytes(run.sPrefix + szSuffix);
    }
    return files;
  }
  void RemoveOutputs(const stDownloadRun& run) {
    for (const auto& [sName, sBytes] : OutputsOf(run)) Env()->DeleteFile(m_env.Host(sName));
  }
  DownloadFiles Solo(const stDownloadRun& run) {
    EXPECT_EQ(DownloadTogether({run}), std::vector<int>{0});
    DownloadFiles files = OutputsOf(run);
    RemoveOutputs(run);
    return files;
  }
  // What stands in the printer's working folder but the names planted there.
  std::vector<std::string> Leftovers(const std::vector<std::string>& planted) {
    std::vector<std::string> left;
    std::vector<stFolderEntry> entries;
    EXPECT_TRUE(Env()->ListFolder(m_env.Host(m_sPrinterTemp), entries));
    for (const stFolderEntry& entry : entries) {
      if (std::find(planted.begin(), planted.end(), entry.sName) == planted.end()) left.push_back(entry.sName);
    }
    return left;
  }

  stSimPrinterDays m_days;
  std::string m_sPrinterTemp;
};

TEST_F(DownloadIsolationTest, TwoDownloadsOfOnePrinterInTwoProcessesGiveEachTheFilesItGivesAlone) {
  const DownloadFiles soloDates = Solo(DatesRun(kFirstPort));
  const DownloadFiles soloCoo = Solo(CooRun(kSecondPort));
  ASSERT_EQ(soloDates.size(), 6u);
  ASSERT_EQ(soloCoo.size(), 1u);
  EXPECT_EQ(Leftovers({}), std::vector<std::string>{}) << "a run alone leaves nothing there either";
  for (int iRound = 0; iRound < kDownloadRounds; ++iRound) {
    SCOPED_TRACE("round " + std::to_string(iRound));
    // Each order of the ports: the same run on either simulator gives the same files.
    const bool bSwap = iRound % 2 == 1;
    const stDownloadRun dates = DatesRun(bSwap ? kSecondPort : kFirstPort);
    const stDownloadRun coo = CooRun(bSwap ? kFirstPort : kSecondPort);
    EXPECT_EQ(DownloadTogether({dates, coo}), (std::vector<int>{0, 0}));
    EXPECT_EQ(OutputsOf(dates), soloDates);
    EXPECT_EQ(OutputsOf(coo), soloCoo);
    EXPECT_EQ(Leftovers({}), std::vector<std::string>{}) << "run folders and dumps all go";
    RemoveOutputs(dates);
    RemoveOutputs(coo);
  }
}

// Links to another user's file at every old working name and a file created beforehand at each
// of them, and a link inside the folder a run might take for its own: the run writes none of
// them, reads none of them, and its files are those of a run without them.
TEST_F(DownloadIsolationTest, LinksAndFilesPlantedAtTheOldWorkingNamesAreNeitherFollowedNorAdopted) {
  const DownloadFiles soloDates = Solo(DatesRun(kFirstPort));
  const DownloadFiles soloCoo = Solo(CooRun(kFirstPort));
  const std::string sVictim = m_env.Host("\\victim.bin");
  WriteFileBytes(sVictim, "another user's file");
  ::chmod(sVictim.c_str(), 0640);
  for (const bool bLinks : {true, false}) {
    SCOPED_TRACE(bLinks ? "links" : "files");
    std::vector<std::string> planted;
    for (const std::string& sName : kOldWorkingNames) {
      const std::string sHost = m_env.Host(m_sPrinterTemp + sName);
      if (bLinks) {
        ASSERT_EQ(::symlink(sVictim.c_str(), sHost.c_str()), 0) << sName;
      } else {
        // A dump of the same printer, as a file there would have been reused when its header
        // matched the first block read.
        WriteFileBytes(sHost, sName == "temp_mf.bin" ? m_days.sMfDump : m_days.sRangeTape);
      }
      planted.push_back(sName);
    }
    const std::string sFolderLink = m_env.Host(m_sPrinterTemp + "run_000000000000");
    ASSERT_EQ(::symlink(m_env.Host("\\out").c_str(), sFolderLink.c_str()), 0);
    planted.push_back("run_000000000000");
    std::map<std::string, std::string> before;
    for (const std::string& sName : kOldWorkingNames) before[sName] = ReadFileBytes(m_env.Host(m_sPrinterTemp + sName));

    EXPECT_EQ(DownloadTogether({DatesRun(kFirstPort), CooRun(kSecondPort)}), (std::vector<int>{0, 0}));
    EXPECT_EQ(OutputsOf(DatesRun(kFirstPort)), soloDates);
    EXPECT_EQ(OutputsOf(CooRun(kSecondPort)), soloCoo);
    EXPECT_EQ(ReadFileBytes(sVictim), "another user's file");
    struct stat st;
    ASSERT_EQ(::stat(sVictim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    for (const std::string& sName : kOldWorkingNames) {
      const std::string sHost = m_env.Host(m_sPrinterTemp + sName);
      ASSERT_EQ(::lstat(sHost.c_str(), &st), 0) << sName;
      EXPECT_EQ(S_ISLNK(st.st_mode), bLinks) << sName << " left as it was planted";
      EXPECT_EQ(ReadFileBytes(sHost), before[sName]) << sName;
    }
    EXPECT_EQ(Leftovers(planted), std::vector<std::string>{});
    for (const std::string& sName : planted) Env()->DeleteFile(m_env.Host(m_sPrinterTemp + sName));
    RemoveOutputs(DatesRun(kFirstPort));
    RemoveOutputs(CooRun(kSecondPort));
  }
}

// The run folders of the downloads are private: made 0700 inside the printer's working folder,
// the dumps in them 0600 while the run lasts.
TEST_F(DownloadIsolationTest, TheDumpsOfARunStandInAPrivateFolderWhileItLasts) {
  struct stSeen {
    std::string sFolder;
    unsigned uFolderMode = 0;
    std::map<std::string, unsigned> files;
  };
  std::vector<stSeen> seen;
  ASSERT_TRUE(m_sim.Start(m_env, kFirstPort)) << m_sim.Error();
  ASSERT_EQ(App().iOpenPort(kFirstPort, 9600, "n", 8, 1), 0);
  // Looks into the printer's working folder at every reading request of the run.
  m_sim.SetHandler([this, &seen](const stSimRequest& request) {
    if ((request.wCommand & 0xFFF0) == 0x0940) {
      std::vector<stFolderEntry> entries;
      Env()->ListFolder(m_env.Host(m_sPrinterTemp), entries);
      for (const stFolderEntry& entry : entries) {
        if (!entry.bIsFolder) continue;
        stSeen one;
        one.sFolder = entry.sName;
        const std::string sHost = m_env.Host(m_sPrinterTemp) + "/" + entry.sName;
        struct stat st;
        if (::stat(sHost.c_str(), &st) == 0) one.uFolderMode = st.st_mode & 07777;
        std::vector<stFolderEntry> inside;
        Env()->ListFolder(sHost, inside);
        for (const stFolderEntry& file : inside) {
          if (::stat((sHost + "/" + file.sName).c_str(), &st) == 0) one.files[file.sName] = st.st_mode & 07777;
        }
        seen.push_back(one);
      }
    }
    return m_memory.Answer(request);
  });
  const stDownloadRun dates = DatesRun(kFirstPort);
  ASSERT_EQ(KORVA_Obter_Dados_MF_MFD(dates.sStart.c_str(), dates.sEnd.c_str(), dates.iRangeType, dates.iMirror,
                                     dates.iCotepe, dates.iSin, m_env.Host(dates.sPrefix).c_str()),
            0);
  ASSERT_FALSE(seen.empty());
  bool bDumpSeen = false;
  for (const stSeen& one : seen) {
    EXPECT_EQ(one.sFolder.rfind(kRunFolderPrefix, 0), 0u) << one.sFolder;
    EXPECT_EQ(one.sFolder.size(), std::string(kRunFolderPrefix).size() + 12) << one.sFolder;
    EXPECT_EQ(one.uFolderMode, 0700u) << one.sFolder;
    for (const auto& [sName, uMode] : one.files) {
      EXPECT_EQ(uMode & 0077, 0u) << sName << " readable by others";
      bDumpSeen = bDumpSeen || sName == "temp_mfd.bin" || sName == "temp_mf.bin";
    }
  }
  EXPECT_TRUE(bDumpSeen) << "the dumps are written in the run's folder";
  EXPECT_EQ(Leftovers({}), std::vector<std::string>{});
}

}  // namespace
}  // namespace norvane::test
