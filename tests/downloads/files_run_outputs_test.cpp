// What a file run (KORVA_Obter_Dados_Arquivos_MF_MFD) does to the files it makes when it cannot
// finish: a dump cut short, the output folder's disk full (the day log's too), a prefix whose
// temporary names pass the host's limit; and what runs killed mid-way left beside the outputs,
// which the next run of the prefix removes, and nothing else.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "downloads/full_disk_env.h"
#include "downloads/generation_run_fixture.h"
#include "norvane.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Out = CFiscalFileGenerator;

class FilesRunOutputsTest : public GenerationRunTest {
 protected:
  void SetUp() override {
    GenerationRunTest::SetUp();
    LogOn();
    const CMfdDumpBuilder& tape = TapeDay(eMfdGeneration::Default);
    m_sTape = tape.Data();
    WriteFile(kMfDumpPath, PairFiscalMemory(eMfGeneration::Default, tape, "RQ-P59 KX").Dump());
  }
  int RunDay(const char* szPrefix = kRunPrefix) {
    App().SetStatusAll({});
    const std::string sDay = Dmy(kFilesDay);
    return KORVA_Obter_Dados_Arquivos_MF_MFD(sDay.c_str(), sDay.c_str(), kRangeDates, kEveryMirrorAndXml, 8 + 3,
                                             kEverySintegraAndSped, szPrefix, kMfDumpPath, kMfdDumpPath);
  }
  // The day log's new lines holding sText.
  size_t LoggedWith(const std::string& sText) {
    size_t n = 0;
    for (const std::string& sLine : NewLogLines()) n += sLine.find(sText) != std::string::npos ? 1 : 0;
    return n;
  }
  // Every file of the output folder with its bytes.
  std::map<std::string, std::string> OutFolder() {
    std::map<std::string, std::string> files;
    for (const std::string& sName : FilesIn("\\out")) files[sName] = FileBytes("\\out\\" + sName);
    return files;
  }

  std::string m_sTape;
};

TEST_F(FilesRunOutputsTest, ADumpCutShortFailsTheRunAndLeavesEveryEarlierOutputByteEqual) {
  ASSERT_EQ(RunDay(), 0);
  const std::map<std::string, std::string> earlier = OutFolder();
  ASSERT_EQ(earlier.size(), static_cast<size_t>(Out::kOutputs));

  WriteFile(kMfdDumpPath, m_sTape.substr(0, m_sTape.size() / 2));
  EXPECT_EQ(RunDay(), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0B09);
  EXPECT_EQ(OutFolder(), earlier);
}

// The output folder and the day log on a disk that fills at every point of the run in turn:
// the run fails, records the output class although the log cannot say why, and leaves the
// earlier outputs byte for byte with nothing beside them; past the run's last byte it succeeds.
TEST_F(FilesRunOutputsTest, AFullDiskAtAnyPointKeepsTheEarlierOutputsAndRecordsTheOutputClass) {
  ASSERT_EQ(RunDay(), 0);
  const std::map<std::string, std::string> earlier = OutFolder();
  int64_t llTotal = 0;
  for (const auto& [sName, sBytes] : earlier) llTotal += static_cast<int64_t>(sBytes.size());
  std::vector<int64_t> budgets = {0, 1, 100, 4096, 5000, 20000, 65536};
  for (int64_t ll = 100000; ll < llTotal + 200000; ll += llTotal / 7 + 1) budgets.push_back(ll);
  budgets.push_back(64 * llTotal);
  bool bWholeRun = false;
  for (int64_t llBudget : budgets) {
    SCOPED_TRACE(llBudget);
    CSmallDiskEnv disk(m_env, {m_env.Host("\\out"), m_env.Host("\\CF\\Logs")}, llBudget);
    int iResult = 0;
    {
      CScopedEnv scope(&disk);
      iResult = RunDay();
    }
    if (!disk.bFilled()) {
      bWholeRun = true;
      EXPECT_EQ(iResult, 0);
      EXPECT_EQ(App().LastStatus().iParamError, 0);
      continue;
    }
    EXPECT_EQ(iResult, 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0807);
    EXPECT_EQ(OutFolder(), earlier);
  }
  EXPECT_TRUE(bWholeRun);
}

// The temporary names beside an output are up to 29 characters longer than its name: a prefix
// whose last part is 223 to 230 characters long gave names that fit and temporaries that did not.
TEST_F(FilesRunOutputsTest, APrefixWhoseTemporaryNamesPassTheHostLimitIsRefusedBeforeAnyWrite) {
  ASSERT_EQ(RunDay(), 0);
  const std::map<std::string, std::string> earlier = OutFolder();
  for (size_t nLast : {size_t{218}, size_t{223}, size_t{230}}) {
    SCOPED_TRACE(nLast);
    const std::string sPrefix = "\\out\\" + std::string(nLast, 'k');
    NewLogLines();
    EXPECT_EQ(RunDay(sPrefix.c_str()), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0807);
    EXPECT_EQ(OutFolder(), earlier);
    EXPECT_EQ(LoggedWith("nome longo demais"), 1u);
  }
  // The extended Ato COTEPE pass's names are checked too, before the first pass writes.
  const std::string sPrefix = "\\out\\" + std::string(210, 'k');
  const std::string sDay = Dmy(kFilesDay);
  EXPECT_EQ(KORVA_Obter_Dados_Arquivos_MF_MFD(sDay.c_str(), sDay.c_str(), kRangeDates, 0, 5, 0, sPrefix.c_str(),
                                              kMfDumpPath, kMfdDumpPath),
            1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0807);
  EXPECT_EQ(OutFolder(), earlier);
  EXPECT_EQ(RunDay(("\\out\\" + std::string(217, 'k')).c_str()), 0);
}

// What runs killed while writing the prefix's outputs leave beside them goes with the next run of
// the prefix: only files of the library's own naming for those outputs, never a file named
// otherwise, a link (nor what it leads to) or a folder.
TEST_F(FilesRunOutputsTest, TheNextRunRemovesTheLeftoversOfKilledRunsAndNothingElse) {
  const std::vector<std::string> ours = {
      "run_ESP.txt.0123456789ab.tmp",        "run_.xml.0123456789ab.partial",
      "run_.xml.a1b2c3d4e5f6.partial.coupons", "run_SIN.txt.a1b2c3d4e5f6.partial",
      "run_SIN.txt.a1b2c3d4e5f660I_temp.txt", "run_SPED.txt.aaaaaaaaaaaa.tmp",
      "run_CTP.txt.ffffffffffff.partial",
  };
  // What earlier versions kept aside to put a set back is the user's to delete: never touched.
  const std::string sKeptByAnEarlierVersion = "run_PAF.txt.000000000000.prev";
  WriteFile("\\out\\" + sKeptByAnEarlierVersion, "earlier kept aside");
  const std::vector<std::string> others = {
      "run_ESP.txt.0123456789AB.tmp",  // not our tag: upper case
      "run_ESP.txt.tmp",                "run_ESP.txt.0123456789a.tmp", "other_ESP.txt.0123456789ab.tmp",
      "run_ESP.txt.0123456789ab.tmp.bak", "run_ESP.txt.0123456789ab.txt", "run_Ampliado_CTP.txt.0123456789ab.tmp",
  };
  for (const std::string& sName : ours) WriteFile("\\out\\" + sName, "left by a killed run");
  for (const std::string& sName : others) WriteFile("\\out\\" + sName, "someone else's");
  // A link of our naming, to a file elsewhere, and a folder of our naming.
  WriteFile("\\elsewhere\\kept.txt", "kept");
  const std::string sLink = m_env.Host("\\out\\run_ESP.txt.bbbbbbbbbbbb.tmp");
  ASSERT_EQ(::symlink(m_env.Host("\\elsewhere\\kept.txt").c_str(), sLink.c_str()), 0);
  ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out\\run_SPED.txt.cccccccccccc.tmp")));

  NewLogLines();
  ASSERT_EQ(RunDay(), 0);
  for (const std::string& sName : ours) EXPECT_FALSE(Exists("\\out\\" + sName)) << sName;
  for (const std::string& sName : others) EXPECT_EQ(FileBytes("\\out\\" + sName), "someone else's") << sName;
  EXPECT_TRUE(std::filesystem::is_symlink(sLink));
  EXPECT_EQ(FileBytes("\\elsewhere\\kept.txt"), "kept");
  EXPECT_TRUE(Env()->IsFolder(m_env.Host("\\out\\run_SPED.txt.cccccccccccc.tmp")));
  size_t nRemoved = 0;
  for (const std::string& sLine : NewLogLines()) {
    nRemoved += sLine.find("Sobra de execu\xE7\xE3o interrompida removida") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(nRemoved, ours.size());
  EXPECT_EQ(FileBytes("\\out\\" + sKeptByAnEarlierVersion), "earlier kept aside");
  EXPECT_EQ(FilesIn("\\out").size(), static_cast<size_t>(Out::kOutputs) + others.size() + 3);
}

}  // namespace
}  // namespace norvane::test
