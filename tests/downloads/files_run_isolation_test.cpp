// Generation runs beside other processes: two runs of one printer at once, each in a process of
// its own over one root, give exactly the files each gives alone; links and files planted at the
// names the working and temporary files once had are neither followed nor taken over; a run
// whose outputs another run is writing is refused without touching them.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "downloads/forked_runs.h"
#include "downloads/generation_run_fixture.h"
#include "norvane.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using IsolationOut = CFiscalFileGenerator;

// One printer, two different pairs of dumps: a day of the default generation and one of
// generation 3.
struct stIsolationDumps {
  const char* szMf;
  const char* szMfd;
  const char* szPrefix;
};
constexpr stIsolationDumps kIsolationDefault = {"\\dumps\\mf_a.bin", "\\dumps\\mfd_a.bin", "\\out\\first"};
constexpr stIsolationDumps kIsolationGen3 = {"\\dumps\\mf_b.bin", "\\dumps\\mfd_b.bin", "\\out\\second"};
constexpr int kIsolationRounds = 4;

// The outputs of a prefix by file name; a missing file is absent from the map.
using IsolationFiles = std::map<std::string, std::string>;

class FilesRunIsolationTest : public GenerationRunTest {
 protected:
  void SetUp() override {
    GenerationRunTest::SetUp();
    for (const auto& [dumps, eGen] : {std::pair{kIsolationDefault, eMfdGeneration::Default},
                                      std::pair{kIsolationGen3, eMfdGeneration::Gen3}}) {
      const CMfdDumpBuilder& tape = TapeDay(eGen, dumps.szMfd);
      const eMfGeneration eMf = eGen == eMfdGeneration::Gen3 ? eMfGeneration::Gen3 : eMfGeneration::Default;
      std::string sMemory = PairFiscalMemory(eMf, tape, eGen == eMfdGeneration::Gen3 ? "RQ-P59 DIDOZ" : "RQ-P59 KX").Dump();
      if (eMf == eMfGeneration::Gen3) sMemory.replace(kMfDumpSerialOffset, kMfDumpSerialBytes, kPairSerial);
      WriteFile(dumps.szMf, sMemory);
    }
    const std::string sDay = Dmy(kFilesDay);
    m_sPrinterTemp = CallerJob(kRangeDates, sDay.c_str(), sDay.c_str(), 3, 0, 0, kIsolationDefault.szMf,
                               kIsolationDefault.szMfd).stPaths.szTempFilesKorvaPrinterPath;
    const std::string sOther = CallerJob(kRangeDates, sDay.c_str(), sDay.c_str(), 3, 0, 0, kIsolationGen3.szMf,
                                         kIsolationGen3.szMfd).stPaths.szTempFilesKorvaPrinterPath;
    ASSERT_EQ(m_sPrinterTemp, sOther) << "both pairs belong to one printer";
  }

  // Every output of every kind: the Ato COTEPE file of both memories, PAF-ECF, mirror, XML,
  // Sintegra and SPED.
  int RunIsolated(const stIsolationDumps& dumps) {
    App().SetStatusAll({});
    const std::string sDay = Dmy(kFilesDay);
    return KORVA_Obter_Dados_Arquivos_MF_MFD(sDay.c_str(), sDay.c_str(), kRangeDates, kEveryMirrorAndXml, 8 + 3,
                                             kEverySintegraAndSped, dumps.szPrefix, dumps.szMf, dumps.szMfd);
  }
  // Runs in a child process once the byte of the start pipe arrives; the child's exit status is
  // the run's result (255 when it could not start).
  pid_t ForkRun(const stIsolationDumps& dumps, int iStartFd) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      char c = 0;
      if (::read(iStartFd, &c, 1) != 1) ::_exit(255);
      ::_exit(RunIsolated(dumps) & 0xFF);
    }
    return pid;
  }
  // Runs each of the dumps in a process of its own, all started at once; the results in order.
  std::vector<int> RunTogether(const std::vector<stIsolationDumps>& runs) {
    return RunForkedAtOnce(runs.size(), [&](size_t i, int iStartFd) { return ForkRun(runs[i], iStartFd); });
  }
  IsolationFiles OutputsOf(const stIsolationDumps& dumps) {
    IsolationFiles files;
    for (int i = 0; i < IsolationOut::kOutputs; ++i) {
      const std::string sName = IsolationOut::OutputName(dumps.szPrefix, static_cast<IsolationOut::eOutput>(i));
      if (Exists(sName)) files[sName] = FileBytes(sName);
    }
    return files;
  }
  void RemoveOutputs(const stIsolationDumps& dumps) {
    for (const auto& [sName, sBytes] : OutputsOf(dumps)) Env()->DeleteFile(m_env.Host(sName));
  }
  // What a run leaves in the printer's working folder and beside the outputs (all but these).
  std::vector<std::string> Leftovers(const std::vector<std::string>& planted) {
    std::vector<std::string> left;
    for (const char* szFolder : {m_sPrinterTemp.c_str(), "\\out"}) {
      for (const std::string& sName : FilesIn(szFolder)) {
        bool bOutput = false;
        for (int i = 0; i < IsolationOut::kOutputs; ++i) {
          for (const char* szPrefix : {kIsolationDefault.szPrefix, kIsolationGen3.szPrefix}) {
            const std::string sOutput = IsolationOut::OutputName(szPrefix, static_cast<IsolationOut::eOutput>(i));
            bOutput = bOutput || sOutput == "\\out\\" + sName;
          }
        }
        if (!bOutput && std::find(planted.begin(), planted.end(), sName) == planted.end()) left.push_back(sName);
      }
    }
    return left;
  }
  // The outputs of each run made alone, from the state the concurrent runs start from.
  IsolationFiles SoloOutputs(const stIsolationDumps& dumps) {
    EXPECT_EQ(RunTogether({dumps}), std::vector<int>{0});
    IsolationFiles files = OutputsOf(dumps);
    RemoveOutputs(dumps);
    return files;
  }

  std::string m_sPrinterTemp;
};

TEST_F(FilesRunIsolationTest, TwoRunsOfOnePrinterInTwoProcessesGiveEachTheFilesItGivesAlone) {
  const IsolationFiles soloDefault = SoloOutputs(kIsolationDefault);
  const IsolationFiles soloGen3 = SoloOutputs(kIsolationGen3);
  ASSERT_EQ(soloDefault.size(), static_cast<size_t>(IsolationOut::kOutputs));
  ASSERT_EQ(soloGen3.size(), static_cast<size_t>(IsolationOut::kOutputs));
  for (int iRound = 0; iRound < kIsolationRounds; ++iRound) {
    SCOPED_TRACE("round " + std::to_string(iRound));
    EXPECT_EQ(RunTogether({kIsolationDefault, kIsolationGen3}), (std::vector<int>{0, 0}));
    EXPECT_EQ(OutputsOf(kIsolationDefault), soloDefault);
    EXPECT_EQ(OutputsOf(kIsolationGen3), soloGen3);
    EXPECT_EQ(Leftovers({}), std::vector<std::string>{}) << "working folders and temporary files all go";
    RemoveOutputs(kIsolationDefault);
    RemoveOutputs(kIsolationGen3);
  }
}

// Links to another user's file and files created beforehand at the fixed names the working files
// and the temporary outputs had: the run writes none of them, takes none over, and its files are
// those of a run without them.
TEST_F(FilesRunIsolationTest, LinksAndFilesPlantedAtWorkingAndTemporaryNamesAreNeitherFollowedNorAdopted) {
  const IsolationFiles solo = SoloOutputs(kIsolationDefault);
  const std::string sVictim = m_env.Host("\\victim.txt");
  WriteFileBytes(sVictim, "another user's file");
  ::chmod(sVictim.c_str(), 0640);
  const std::string sPrefix = kIsolationDefault.szPrefix;
  const std::vector<std::string> links = {"ctp_tmp_01.tmp", "ctp_tmp_15.tmp", "paf_tmp_01.tmp", "mf01.tmp"};
  const std::vector<std::string> besideLinks = {"first_CTP.txt.partial", "first_ESP.txt.tmp", "first_SPED.txt.tmp",
                                                "first_SIN.txt60I_temp.txt"};
  const std::vector<std::string> besideFiles = {"first_PAF.txt.partial", "first_.xml.partial"};
  for (const std::string& sName : links) {
    ASSERT_EQ(::symlink(sVictim.c_str(), m_env.Host(m_sPrinterTemp + sName).c_str()), 0) << sName;
  }
  for (const std::string& sName : besideLinks) {
    ASSERT_EQ(::symlink(sVictim.c_str(), m_env.Host("\\out\\" + sName).c_str()), 0) << sName;
  }
  for (const std::string& sName : besideFiles) WriteFileBytes(m_env.Host("\\out\\" + sName), "planted");

  EXPECT_EQ(RunTogether({kIsolationDefault}), std::vector<int>{0});
  EXPECT_EQ(OutputsOf(kIsolationDefault), solo);
  EXPECT_EQ(ReadFileBytes(sVictim), "another user's file");
  struct stat st;
  ASSERT_EQ(::stat(sVictim.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  for (const std::string& sName : besideFiles) EXPECT_EQ(FileBytes("\\out\\" + sName), "planted") << sName;
  for (int i = 0; i < IsolationOut::kOutputs; ++i) {
    const std::string sHost = m_env.Host(IsolationOut::OutputName(sPrefix.c_str(), static_cast<IsolationOut::eOutput>(i)));
    ASSERT_EQ(::lstat(sHost.c_str(), &st), 0) << sHost;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << sHost << " is the run's own file, not a planted one renamed";
  }
  std::vector<std::string> planted = links;
  planted.insert(planted.end(), besideLinks.begin(), besideLinks.end());
  planted.insert(planted.end(), besideFiles.begin(), besideFiles.end());
  EXPECT_EQ(Leftovers(planted), std::vector<std::string>{});
}

// While another run holds the outputs of a prefix, a run on it is refused at once: result 1, a
// log line, the earlier files untouched and nothing left behind; once released, it runs.
TEST_F(FilesRunIsolationTest, ARunOnOutputsAnotherRunIsWritingIsRefusedAndLeavesThemAlone) {
  const std::string sCotepe = IsolationOut::OutputName(kIsolationDefault.szPrefix, IsolationOut::kOutCotepe);
  WriteFile(sCotepe, "the other run's file");
  const std::string sDay = Dmy(kFilesDay);
  const stMfMfdJob job = CallerJob(kRangeDates, sDay.c_str(), sDay.c_str(), 3, 0, 0, kIsolationDefault.szMf,
                                   kIsolationDefault.szMfd);
  {
    std::unique_ptr<CFileLock> pHeld = LockRunOutputs(job.stPaths, kIsolationDefault.szPrefix);
    ASSERT_TRUE(pHeld);
    LogOn();
    NewLogLines();
    EXPECT_EQ(RunIsolated(kIsolationDefault), 1);
    const std::vector<std::string> lines = NewLogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Arquivos de \\out\\first em gera\xE7\xE3o por outra execu\xE7\xE3o; nada gerado"),
              1);
    EXPECT_EQ(OutputsOf(kIsolationDefault), (IsolationFiles{{sCotepe, "the other run's file"}}));
    EXPECT_EQ(Leftovers({}), std::vector<std::string>{});
    // Another prefix is another lock.
    EXPECT_EQ(RunIsolated(kIsolationGen3), 0);
  }
  EXPECT_EQ(RunIsolated(kIsolationDefault), 0);
  Checked(IsolationOut::kOutCotepe, regcheck::eKind::kCotepe, kIsolationDefault.szPrefix);
}

}  // namespace
}  // namespace norvane::test
