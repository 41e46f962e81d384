// KORVA_Obter_Dados_Arquivos_MF_MFD with a journal day file as the detail tape: the route makes
// the Ato COTEPE and PAF-ECF files only, so a call that asks it for anything else is refused
// before anything is done; the files it makes take their names together, so a naming that fails
// leaves every earlier file of the prefix as it was; and a day file the library cannot vouch for
// (cut anywhere, or with garbage over its records) is refused with the earlier files kept.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "downloads/generation_run_fixture.h"
#include "journal/journal_generated_day.h"
#include "journal/journal_records.h"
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
    EXPECT_NE(std::find(lines.begin(), lines.end(), "a rota da jornada gera apenas os arquivos Ato COTEPE e PAF-ECF"),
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

// Both files are whole before either is named; a rename that fails stops the naming, each name
// holding a whole file (the first new, the second earlier), and the next run makes both.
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
  EXPECT_EQ(FileBytes(sCotepe).rfind("E01KO000000000000000001 ", 0), 0u) << "the first name was given";
  EXPECT_EQ(FileBytes(sPaf), "earlier PAF-ECF file\r\n");
  EXPECT_EQ(FilesIn("\\out").size(), 2u) << "no temporary left";
  EXPECT_EQ(DataFolderFiles(), std::vector<std::string>{}) << "the journal's own copies go";

  ASSERT_EQ(Run(0, 8 + 3, 0, kRunPrefix), 0) << App().LastStatus().iParamError;
  Checked(Out::kOutCotepe, regcheck::eKind::kCotepe);
  Checked(Out::kOutPaf, regcheck::eKind::kPaf);
  EXPECT_EQ(DataFolderFiles(), std::vector<std::string>{});
}

// Where each record of a journal's record area starts, in file order, with its tag.
struct stRecordAt {
  size_t nOffset;
  char cTag;
  size_t nBody;
};
std::vector<stRecordAt> RecordsOf(const std::string& sJournal) {
  const auto body = [](char cTag) -> size_t {
    switch (cTag) {
      case 'M': case 'S': return kJournalDocumentSize;
      case 'A': case 'P': return kJournalItemSize;
      case 'L': return kJournalPaymentSize;
      case 'T': return kJournalTotaliserSize;
      case 'E': case 'U': return kJournalKeyedTotalSize;
      default: return 0;
    }
  };
  const size_t nEnd = static_cast<size_t>(LoadLe32(reinterpret_cast<const uint8_t*>(sJournal.data()) + 439));
  std::vector<stRecordAt> records;
  for (size_t n = kJournalRecordAreaOffset; n < nEnd && n < sJournal.size();) {
    const size_t nBody = body(sJournal[n]);
    if (nBody == 0) break;
    records.push_back({n, sJournal[n], nBody});
    n += 1 + nBody;
  }
  return records;
}

// The "RZ" totaliser record, the day's last word on its totals.
size_t RzRecord(const std::vector<stRecordAt>& records, const std::string& sJournal) {
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].cTag == 'T' && sJournal.compare(records[i].nOffset + 1 + 20, 2, "RZ") == 0) return i;
  }
  return records.size();
}

class JournalRouteDamageTest : public JournalRouteTest {
 protected:
  // Runs the route over a damaged day file with earlier files under the prefix: refused with
  // iCode, a log line saying why, nothing new under the prefix and the earlier files as they were.
  void ExpectRefused(const std::string& sDamaged, int iCode, const char* szLogged) {
    const std::string sCotepe = Out::OutputName(kRunPrefix, Out::kOutCotepe);
    const std::string sPaf = Out::OutputName(kRunPrefix, Out::kOutPaf);
    WriteFile(sCotepe, "earlier Ato COTEPE file\r\n");
    WriteFile(sPaf, "earlier PAF-ECF file\r\n");
    WriteFile(kJournalPath, sDamaged);
    NewLogLines();
    EXPECT_EQ(Run(0, 8 + 3, 0, kRunPrefix), 1);
    EXPECT_EQ(App().LastStatus().iParamError, iCode);
    const std::vector<std::string> lines = NewLogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& s) { return s.find(szLogged) != std::string::npos; }))
        << "no log line with \"" << szLogged << "\"";
    EXPECT_EQ(FileBytes(sCotepe), "earlier Ato COTEPE file\r\n");
    EXPECT_EQ(FileBytes(sPaf), "earlier PAF-ECF file\r\n");
    EXPECT_EQ(FilesIn("\\out").size(), 2u) << "nothing else under the prefix";
    EXPECT_EQ(DataFolderFiles(), std::vector<std::string>{});
    EXPECT_EQ(FileBytes(kJournalPath), sDamaged) << "the day file is only read";
  }
};

// A day file cut after its "RZ" record, inside its last document (its header still names the
// whole record area), is refused; so are the cuts before the RZ record, in the item table and in
// the header. The whole day still makes its files.
TEST_F(JournalRouteDamageTest, ADayFileCutAnywhereIsRefused) {
  const std::vector<stRecordAt> records = RecordsOf(m_sJournal);
  const size_t nRz = RzRecord(records, m_sJournal);
  ASSERT_LT(nRz + 2, records.size()) << "the day holds documents after its RZ record";
  const stRecordAt& last = records.back();
  const stRecordAt& rz = records[nRz];
  struct {
    const char* szName;
    size_t nKept;
    int iCode;
    const char* szLogged;
  } kCuts[] = {
      {"inside the last document's last record", last.nOffset + 1 + last.nBody / 2, 0x0B09, "recusado"},
      {"one byte short of the end", m_sJournal.size() - 1, 0x0B09, "recusado"},
      {"right after its first byte", last.nOffset + 1, 0x0B09, "recusado"},
      {"right after the RZ record", rz.nOffset + 1 + rz.nBody, 0x0B09, "recusado"},
      {"inside the RZ record", rz.nOffset + 10, 0x0B09, "recusado"},
      {"inside the first record", kJournalRecordAreaOffset + 5, 0x0B09, "recusado"},
      {"inside the item table", kJournalItemTableOffset + 3 * kJournalItemSize + 7, 0x0B09, "recusado"},
      {"inside the header", 300, 0x0B08, "MFD"},
  };
  for (const auto& cut : kCuts) {
    SCOPED_TRACE(cut.szName);
    ExpectRefused(m_sJournal.substr(0, cut.nKept), cut.iCode, cut.szLogged);
  }
  WriteFile(kJournalPath, m_sJournal);
  ASSERT_EQ(Run(0, 8 + 3, 0, kRunPrefix), 0) << App().LastStatus().iParamError;
  Checked(Out::kOutCotepe, regcheck::eKind::kCotepe);
}

// Random bytes over record bodies, the "RZ" record and every tag byte intact: the walk would take
// the records for whole, so the library's check refuses the day. Seeded, so each case is one
// fixed day file.
TEST_F(JournalRouteDamageTest, GarbageOverRecordBodiesIsRefused) {
  const std::vector<stRecordAt> records = RecordsOf(m_sJournal);
  const size_t nRz = RzRecord(records, m_sJournal);
  ASSERT_LT(nRz, records.size());
  for (uint32_t uSeed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(uSeed));
    std::mt19937 random(uSeed);
    std::string sDamaged = m_sJournal;
    for (int iRun = 0; iRun < 4; ++iRun) {
      size_t nRecord = nRz;
      while (nRecord == nRz) nRecord = random() % records.size();
      const stRecordAt& r = records[nRecord];
      const size_t nLength = 1 + random() % 12;
      const size_t nStart = r.nOffset + 1 + random() % (r.nBody - nLength);
      for (size_t n = nStart; n < nStart + nLength; ++n) sDamaged[n] = static_cast<char>(random() & 0xFF);
    }
    ExpectRefused(sDamaged, 0x0B09, "recusado");
  }
  // Each way the check finds a record wrong, on its own: a control byte in a text, an indicator
  // outside its set, an amount past its field, a byte behind a text's end.
  const auto field = [&](char cTag, size_t nAt) {
    for (const stRecordAt& r : records) {
      if (r.cTag == cTag) return r.nOffset + 1 + nAt;
    }
    return std::string::npos;
  };
  struct {
    const char* szName;
    size_t nAt;
    std::string sBytes;
  } kFaults[] = {
      {"a carriage return in an item's description", field('A', 20), "\r"},
      {"a cancel indicator outside S, N and P", field('A', 164), "X"},
      {"a negative unit price", field('A', 129), std::string("\xFF\xFF\xFF\xFF", 4)},
      {"a byte behind a payment's name", field('L', 14), "Z"},
  };
  for (const auto& fault : kFaults) {
    SCOPED_TRACE(fault.szName);
    ASSERT_NE(fault.nAt, std::string::npos);
    std::string sDamaged = m_sJournal;
    sDamaged.replace(fault.nAt, fault.sBytes.size(), fault.sBytes);
    ASSERT_NE(sDamaged, m_sJournal);
    ExpectRefused(sDamaged, 0x0B09, "recusado");
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
