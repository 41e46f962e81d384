// KORVA_Obter_Dados_Arquivos_MF_MFD with a journal day file as the detail tape: the route makes
// the Ato COTEPE and PAF-ECF files only, so a call that asks it for anything else is refused
// before anything is done; the files it makes take their names together, so a naming that fails
// leaves every earlier file of the prefix as it was.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "downloads/generation_run_fixture.h"
#include "journal/journal_generated_day.h"
#include "norvane.h"
#include "support/forwarding_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Out = CFiscalFileGenerator;

constexpr char kJournalPath[] = "\\dumps\\journal.dat";
constexpr char kDataFolderPath[] = "\\CF\\Korva\\Norvane\\DataFiles";

// Renames onto one host name fail; everything else goes to the environment underneath.
class CRenameRefusedEnv : public CForwardingEnv {
 public:
  CRenameRefusedEnv(CEnv& inner, std::string sRefused) : CForwardingEnv(inner), m_sRefused(std::move(sRefused)) {}
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override {
    if (sTo == m_sRefused) return false;
    return CForwardingEnv::RenameFile(sFrom, sTo);
  }

 private:
  std::string m_sRefused;
};

class JournalRouteTest : public GenerationRunTest {
 protected:
  void SetUp() override {
    GenerationRunTest::SetUp();
    {
      CGeneratedDay day(kPairSerial);  // on a disk of its own
      m_sJournal = day.Journal();
    }
    // The day's journal took the library's log for its own.
    SetLibraryLog(&App().log, reinterpret_cast<const uint8_t*>(&App().stSettings_.cLog));
    LogOn();
    // The library's own journal in place of the fixture's recording one.
    m_pJournal = std::make_unique<CFiscalJournal>();
    App().pJournal = m_pJournal.get();
    const CMfdDumpBuilder& tape = TapeDay(eMfdGeneration::Default);
    FiscalMemory(PairFiscalMemory(eMfGeneration::Default, tape, "RQ-P59 KX"));
    WriteFile(kJournalPath, m_sJournal);
  }
  int Run(int iMirror, int iCotepe, int iSintegraSped, const char* szPrefix) {
    App().SetStatusAll({});
    const std::string sDay = Dmy(kFilesDay);
    return KORVA_Obter_Dados_Arquivos_MF_MFD(sDay.c_str(), sDay.c_str(), kRangeDates, iMirror, iCotepe,
                                             iSintegraSped, szPrefix, kMfDumpPath, kJournalPath);
  }
  // The regulatory files in the data folder, where the journal's generation puts them.
  std::vector<std::string> DataFolderFiles() {
    std::vector<std::string> files;
    for (const std::string& sName : FilesIn(kDataFolderPath)) {
      if (sName.ends_with(".txt") || sName.ends_with(".TXT") || sName.starts_with("Sintegra_")) files.push_back(sName);
    }
    return files;
  }

  std::string m_sJournal;
  std::unique_ptr<CFiscalJournal> m_pJournal;
};

TEST_F(JournalRouteTest, AnOutputTheRouteDoesNotMakeIsRefusedBeforeAnythingIsDone) {
  const struct {
    const char* szName;
    int iMirror, iCotepe, iSintegraSped;
  } kCases[] = {
      {"the mirror", 0xFF, 3, 0},
      {"the XML file", 0x7F00, 8 + 3, 0},
      {"the Sintegra file", 0, 3, 0x7F},
      {"the SPED file", 0, 0, 0x0400},
      {"the Sintegra file with the extended kind", 0, 5, 0x7F},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szName);
    NewLogLines();
    EXPECT_EQ(Run(c.iMirror, c.iCotepe, c.iSintegraSped, kRunPrefix), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0903);
    const std::vector<std::string> lines = NewLogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "the journal route makes only the Ato COTEPE and PAF-ECF files"),
              lines.end());
    EXPECT_EQ(FilesIn("\\out"), std::vector<std::string>{});
    EXPECT_EQ(DataFolderFiles(), std::vector<std::string>{}) << "no Sintegra file, asked or not";
    EXPECT_EQ(FileBytes(kJournalPath), m_sJournal);
  }
  // What it makes it still makes.
  ASSERT_EQ(Run(0, 8 + 3, 0, kRunPrefix), 0) << App().LastStatus().iParamError;
  Checked(Out::kOutCotepe, regcheck::eKind::kCotepe);
  Checked(Out::kOutPaf, regcheck::eKind::kPaf);
}

// Without an open port a damaged day's refusal is what the record and the cause line say, not
// the link result of the query the route asks the printer on its way.
TEST_F(JournalRouteTest, ADamagedDayWithoutAPortRecordsItsRefusal) {
  std::string sDamaged;
  {
    CGeneratedDay day(kPairSerial);  // on a disk of its own
    day.journal.ReadHeader();
    day.journal.stHeader.iInconsistent = 1;
    day.journal.WriteHeader();
    sDamaged = day.Journal();
  }
  WriteFile(kJournalPath, sDamaged);
  SetLibraryLog(&App().log, reinterpret_cast<const uint8_t*>(&App().stSettings_.cLog));
  App().iClosePort();
  NewLogLines();
  EXPECT_EQ(Run(0, 8 + 3, 0, kRunPrefix), 1);
  const stLastStatus status = App().LastStatus();
  EXPECT_EQ(status.iParamError, 0x0B09);
  EXPECT_EQ(status.iLinkResult, 0) << "not the ISS query's 3";
  const std::vector<std::string> lines = NewLogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "Parametro recusado: argumento 9, classe 11 (arquivo de memoria do chamador "
                       "recusado ou nao lido inteiro), codigo 0x0B09"),
            1)
      << ::testing::PrintToString(lines);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& sLine) {
                            return sLine.find("resultado do link") != std::string::npos;
                          }),
            0)
      << ::testing::PrintToString(lines);
  EXPECT_EQ(FilesIn("\\out"), std::vector<std::string>{});
}

TEST_F(JournalRouteTest, ItsFilesTakeTheirNamesTogether) {
  const std::string sCotepe = Out::OutputName(kRunPrefix, Out::kOutCotepe);
  const std::string sPaf = Out::OutputName(kRunPrefix, Out::kOutPaf);
  WriteFile(sCotepe, "earlier Ato COTEPE file\r\n");
  WriteFile(sPaf, "earlier PAF-ECF file\r\n");
  {
    // The second naming fails.
    CRenameRefusedEnv refusing(m_env, m_env.Host(sPaf));
    CScopedEnv scope(&refusing);
    EXPECT_EQ(Run(0, 8 + 3, 0, kRunPrefix), 1);
  }
  EXPECT_EQ(App().LastStatus().iParamError, 0x0807);
  EXPECT_EQ(FileBytes(sCotepe), "earlier Ato COTEPE file\r\n");
  EXPECT_EQ(FileBytes(sPaf), "earlier PAF-ECF file\r\n");
  EXPECT_EQ(FilesIn("\\out").size(), 2u) << "no temporary left";
  EXPECT_EQ(DataFolderFiles(), std::vector<std::string>{}) << "the journal's own copies go";

  ASSERT_EQ(Run(0, 8 + 3, 0, kRunPrefix), 0) << App().LastStatus().iParamError;
  Checked(Out::kOutCotepe, regcheck::eKind::kCotepe);
  Checked(Out::kOutPaf, regcheck::eKind::kPaf);
  EXPECT_EQ(DataFolderFiles(), std::vector<std::string>{});
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
