// The extended Ato COTEPE kind (5, and 25 in the later layout) runs two passes, the type 1 file
// under the prefix and the type 5 file under "<prefix>_Ampliado"; both files take their names
// together, once both passes succeeded. Over the memories the simulated printer hands out
// (KORVA_Obter_Arquivos_Binarios), the run over caller files and the download-and-generate run:
// a second pass that fails (a detail-tape dump cut short, a name that cannot be given, another
// run on the extended prefix) leaves the earlier files of both prefixes byte for byte; a run
// that succeeds replaces both.
#include <memory>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "norvane.h"
#include "sim/sim_printer_days.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr char kFirstFile[] = "\\out\\p_CTP.txt";
constexpr char kExtendedFile[] = "\\out\\p_Ampliado_CTP.txt";
constexpr char kEarlierFirst[] = "earlier type 1 file\r\n";
constexpr char kEarlierExtended[] = "earlier type 5 file\r\n";

class ExtendedPassesTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\dumps")));
    Printer("300", "RQ-P59 RIDI");
    const stSimPrinterDays days = SimPrinterDays();
    stSimPrinterState state;
    state.sBuild = "300";
    state.sModel = days.sModel;
    state.sSerial = days.sSerial;
    state.iTapeUsed = 524288;  // a full tape: a range reading is the quicker way
    m_memory.SetState(state);
    m_memory.SetFiscalMemory(SimFiscalMemoryOfDump(days.sMfDump));
    m_memory.SetRangeMemory(SimRangeMemoryOf(days));
    ASSERT_EQ(KORVA_Obter_Arquivos_Binarios("04032024", "05032024", kRangeDates,
                                            m_env.Host("\\dumps\\mf.bin").c_str(),
                                            m_env.Host("\\dumps\\mfd.bin").c_str()),
              0);
    m_sTape = FileBytes("\\dumps\\mfd.bin");
    ASSERT_GT(m_sTape.size(), 1000u);
    // The detail-tape dump cut to its first two thirds.
    WriteFile("\\dumps\\cut.bin", m_sTape.substr(0, m_sTape.size() * 2 / 3));
  }

  int FilesRun(int iCotepe, const char* szTape) {
    App().SetStatusAll({});
    return KORVA_Obter_Dados_Arquivos_MF_MFD("04032024", "05032024", kRangeDates, 0, iCotepe, 0,
                                             m_env.Host("\\out\\p").c_str(),
                                             m_env.Host("\\dumps\\mf.bin").c_str(),
                                             m_env.Host(szTape).c_str());
  }
  int DownloadRun(int iCotepe) {
    App().SetStatusAll({});
    return KORVA_Obter_Dados_MF_MFD("04032024", "05032024", kRangeDates, 0, iCotepe, 0,
                                    m_env.Host("\\out\\p").c_str());
  }
  void PlantEarlierFiles() {
    WriteFile(kFirstFile, kEarlierFirst);
    WriteFile(kExtendedFile, kEarlierExtended);
  }
  // The earlier files under both names, and nothing else beside them.
  void ExpectEarlierFiles() {
    EXPECT_EQ(FileBytes(kFirstFile), kEarlierFirst);
    if (!Env()->IsFolder(m_env.Host(kExtendedFile))) {
      EXPECT_EQ(FileBytes(kExtendedFile), kEarlierExtended);
    }
    std::vector<stFolderEntry> entries;
    Env()->ListFolder(m_env.Host("\\out"), entries);
    EXPECT_EQ(entries.size(), 2u) << "no temporary or other output left";
  }
  // Both files made new, each an Ato COTEPE file the checker finds clean.
  void ExpectNewFiles() {
    for (const char* szFile : {kFirstFile, kExtendedFile}) {
      SCOPED_TRACE(szFile);
      const std::string sBytes = FileBytes(szFile);
      EXPECT_NE(sBytes, kEarlierFirst);
      EXPECT_NE(sBytes, kEarlierExtended);
      const regcheck::stCheckResult r = regcheck::CheckBytes(regcheck::eKind::kCotepe, sBytes);
      EXPECT_TRUE(r.bClean()) << r.FindingsText();
    }
  }
  // The output lock of a prefix, as a run of another process would hold it.
  std::unique_ptr<CFileLock> HoldPrefix(const std::string& sPrefix) {
    stKorvaPaths paths{};
    EXPECT_EQ(App().iGetPaths(&paths), 0);
    return LockRunOutputs(paths, m_env.Host(sPrefix));
  }

  std::string m_sTape;
};

// The issue's own case: the second pass reads a cut detail-tape dump.
TEST_F(ExtendedPassesTest, AFilesRunWhoseSecondPassFailsKeepsBothEarlierFiles) {
  for (int iCotepe : {5, 25}) {
    SCOPED_TRACE(iCotepe);
    PlantEarlierFiles();
    EXPECT_EQ(FilesRun(iCotepe, "\\dumps\\cut.bin"), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0B09);
    ExpectEarlierFiles();

    ASSERT_EQ(FilesRun(iCotepe, "\\dumps\\mfd.bin"), 0) << App().LastStatus().iParamError;
    ExpectNewFiles();
  }
}

// The second pass fails after the first made its file: at the naming (a folder stands at the
// extended name) or because another run writes the extended prefix. Either way neither name
// changes; the refusal comes before anything is read.
TEST_F(ExtendedPassesTest, EveryRunOfTheExtendedKindNamesBothFilesOrNeither) {
  enum class eFault { kFolderAtExtendedName, kExtendedPrefixHeld };
  const struct {
    const char* szName;
    bool bDownload;
    eFault eWhat;
  } kCases[] = {
      {"files run, folder at the extended name", false, eFault::kFolderAtExtendedName},
      {"files run, extended prefix held", false, eFault::kExtendedPrefixHeld},
      {"download run, folder at the extended name", true, eFault::kFolderAtExtendedName},
      {"download run, extended prefix held", true, eFault::kExtendedPrefixHeld},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szName);
    PlantEarlierFiles();
    std::unique_ptr<CFileLock> pHeld;
    if (c.eWhat == eFault::kFolderAtExtendedName) {
      Env()->DeleteFile(m_env.Host(kExtendedFile));
      ASSERT_TRUE(EnsureHostFolder(m_env.Host(kExtendedFile)));
    } else {
      pHeld = HoldPrefix("\\out\\p_Ampliado");
      ASSERT_TRUE(pHeld);
    }
    EXPECT_EQ(c.bDownload ? DownloadRun(5) : FilesRun(5, "\\dumps\\mfd.bin"), 1);
    ExpectEarlierFiles();

    pHeld.reset();
    Env()->DeleteFolder(m_env.Host(kExtendedFile));
    ASSERT_EQ(c.bDownload ? DownloadRun(5) : FilesRun(5, "\\dumps\\mfd.bin"), 0)
        << App().LastStatus().iParamError;
    ExpectNewFiles();
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
