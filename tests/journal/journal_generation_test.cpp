// The day's regulatory files made from a recorded journal, checked by the independent checker,
// and the days the generation refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_generated_day.h"
#include "support/journal_day_builder.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;

TEST(JournalGeneration, TheDayGivesItsThreeFilesPassingTheCheckerWithTheDaysRecords) {
  CGeneratedDay day;
  const std::string sJournalBefore = day.Journal();
  ASSERT_EQ(0, day.journal.iGenerateFiles(kMfPath, 1, 1, 1, 0, 0)) << day.LogText();

  const auto ctp = regcheck::CheckBytes(eKind::kCotepe, day.Output(kCtpName));
  const auto paf = regcheck::CheckBytes(eKind::kPaf, day.Output(kPafName));
  const auto sin = regcheck::CheckBytes(eKind::kSintegra, day.Output(kSinName));
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  EXPECT_TRUE(paf.bClean()) << paf.FindingsText();
  EXPECT_TRUE(sin.bClean()) << sin.FindingsText();

  // Documents, items, other documents, keyed totals and payments: those of non-fiscal
  // documents only in the Ato COTEPE file.
  EXPECT_EQ((std::vector<std::string>{"000121", "000122"}), Texts(ctp, "E14", "COO"));
  EXPECT_EQ(4u, ctp.Count("E15"));
  EXPECT_EQ((std::vector<std::string>{"LX", "RG", "CN", "NC", "RZ"}),
            Texts(ctp, "E16", "denomination"));
  EXPECT_EQ((std::vector<std::string>{"RECEBIMENTO", "TAXA ENTREGA"}),
            Texts(ctp, "E17", "totaliser"));
  EXPECT_EQ(3u, ctp.Count("E18"));
  EXPECT_EQ(1u, ctp.Count("E19"));
  EXPECT_EQ(2u, ctp.Count("E20"));
  EXPECT_EQ(4u, ctp.Count("E21"));
  EXPECT_EQ(3u, paf.Count("R07"));
  EXPECT_EQ(2u, paf.Count("R04"));
  EXPECT_EQ(4u, paf.Count("R05"));
  // The counter copy by name: CRO 3 and CRZ 43, never swapped.
  EXPECT_EQ("000003", ctp.First("E11").Text("CRO"));
  EXPECT_EQ("43", ctp.First("E11").Trimmed("CRZ"));
  // The fake reader's 60A records, dated with the day, and the day's 60M.
  EXPECT_EQ((std::vector<std::string>{"1800", "0700", "CANC"}), Texts(sin, "60A", "tax code"));
  EXPECT_EQ(1071, sin.First("60A").Value("value"));
  EXPECT_EQ("20240315", sin.First("60A").Text("date"));
  EXPECT_EQ(120, sin.First("60M").Value("first COO"));
  EXPECT_EQ(43, sin.First("60M").Value("CRZ"));
  EXPECT_EQ(24169, sin.First("60M").Value("gross sales"));
  // Coupon 121's subtotal discount is spread over its items (the "DESC" rows).
  EXPECT_EQ(8u, sin.Count("60D"));

  // The reader: split of the dump into a folder of the generation's own inside the journal
  // folder, the day's range, the run from that folder; the folder goes with the generation.
  const std::vector<std::string> calls = day.reader.Calls();
  ASSERT_EQ(calls.size(), 3u);
  const std::string sSplitHead = "split(\"" + std::string(kMfPath) + "\", \"";
  ASSERT_EQ(calls[0].rfind(sSplitHead, 0), 0u) << calls[0];
  const std::string sFolder = calls[0].substr(sSplitHead.size(), calls[0].size() - sSplitHead.size() - 2);
  // The journal keeps its folder as the frame's text with a backslash appended.
  const std::string sJournalFolder = std::string(kTempFolder) + "\\";
  EXPECT_EQ(sFolder.rfind(sJournalFolder + "run_", 0), 0u) << sFolder;
  EXPECT_EQ(sFolder.size(), sJournalFolder.size() + 4 + 12 + 1) << sFolder;
  EXPECT_EQ(sFolder.back(), '\\');
  EXPECT_EQ((std::vector<std::string>{"range(8840, 43)", "run(\"" + sFolder + "\")"}),
            std::vector<std::string>(calls.begin() + 1, calls.end()));
  EXPECT_FALSE(day.fs.Exists(day.fs.Host(sFolder)));
  EXPECT_EQ("ARQUIVO COTEPE GERADO COM SUCESSO\r\n"
            "KV012345678900012345  20240315         00000000009574    00000000024169\r\n\r\n\r\n",
            day.InfoLog());
  // Not rotated: the journal is as it was, and nothing of the run is left beside it.
  EXPECT_EQ(sJournalBefore, day.Journal());
  day.ExpectNoTemporaryFile();

  // A second generation of the same journal gives the same files.
  const std::string asFirst[] = {day.Output(kCtpName), day.Output(kPafName), day.Output(kSinName)};
  ASSERT_EQ(0, day.journal.iGenerateFiles(kMfPath, 1, 1, 1, 0, 0));
  EXPECT_EQ(asFirst[0], day.Output(kCtpName));
  EXPECT_EQ(asFirst[1], day.Output(kPafName));
  EXPECT_EQ(asFirst[2], day.Output(kSinName));
}

TEST(JournalGeneration, TheDetailTapeFileAloneNeedsNoFiscalMemoryAndReadsNone) {
  CGeneratedDay day;
  ASSERT_EQ(0, day.journal.iGenerateFiles("", 0, 1, 1, 1, 0)) << day.LogText();
  const auto ctp = regcheck::CheckBytes(eKind::kCotepe, day.Output("KO012345.F3O.TXT"));
  const auto sin = regcheck::CheckBytes(eKind::kSintegra, day.Output(kSinName));
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  EXPECT_TRUE(sin.bClean()) << sin.FindingsText();
  EXPECT_EQ("MFD", ctp.First("E01").Trimmed("source"));
  EXPECT_EQ(0u, ctp.Count("E11"));
  EXPECT_EQ(0u, sin.Count("60A"));
  EXPECT_TRUE(day.reader.Calls().empty());
  EXPECT_EQ(std::string(kDataFolder) + "\\KO012345.F3O.TXT", day.journal.szFinalCotepeFile());
  // The journal recorded here holds its tag.
  EXPECT_EQ(1, day.journal.iIntegrityResult());

  // The callers' second pass makes the other files and rotates the day into its day file.
  const std::string sJournal = day.Journal();
  ASSERT_EQ(0, day.journal.iGenerateFiles(kMfPath, 0, 1, 1, 0, 1));
  EXPECT_TRUE(day.bHasOutput(kPafName));
  EXPECT_FALSE(day.fs.Exists(day.InTemp("temp_ctp.dat")));
  EXPECT_EQ(sJournal, day.fs.Read(day.InPrinter("15032024.DAT")));
  EXPECT_EQ(3u, regcheck::CheckBytes(eKind::kSintegra, day.Output(kSinName)).Count("60A"));
}

TEST(JournalGeneration, ACorruptOrIncompleteDayIsRefused) {
  enum eCase { kNoRzOfTheExpectedCounter, kInconsistent, kNoDayDate, kNoMfPath };
  struct {
    eCase eFault;
    int bRotate;
    bool bCorrupt;  // else incomplete
    bool bRotated;
  } cases[] = {
      {kNoRzOfTheExpectedCounter, 1, true, false},
      {kInconsistent, 1, true, false},
      {kNoDayDate, 1, false, true},
      {kNoMfPath, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eFault);
    CGeneratedDay day;
    day.journal.ReadHeader();
    if (c.eFault == kNoRzOfTheExpectedCounter) day.journal.stHeader.iExpectedCrz = 5;
    if (c.eFault == kInconsistent) day.journal.stHeader.iInconsistent = 1;
    if (c.eFault == kNoDayDate) day.journal.stHeader.szDayDate[0] = 0;
    day.journal.WriteHeader();
    const std::string sJournal = day.Journal();

    EXPECT_EQ(1, day.journal.iGenerateFiles(c.eFault == kNoMfPath ? "" : kMfPath, 1, 1, 1, 0,
                                            c.bRotate));
    EXPECT_FALSE(day.bHasOutput(kCtpName));
    EXPECT_FALSE(day.bHasOutput(kSinName));
    // A line of its own, naming the day, in the printer folder's log, the one every other
    // line of the day goes to.
    const std::string sDay = c.eFault == kNoDayDate ? "Dia sem abertura" : "Dia 15/03/2024";
    if (c.bCorrupt) {
      EXPECT_EQ("Arquivo COTEPE n\xE3o gerado. Arquivo de dados corrompido. " + sDay + "\r\n",
                day.InfoLog());
      EXPECT_EQ("", day.OutputLog());
    } else {
      EXPECT_EQ("Arquivo COTEPE n\xE3o gerado devido a falta de Informa\xE7\xF5" "es da Jornada "
                "Completa. " + sDay + "\r\n",
                day.InfoLog());
    }
    EXPECT_EQ(c.bRotated, !day.fs.Exists(day.InTemp("temp_ctp.dat")));
    if (!c.bRotated) {
      EXPECT_EQ(sJournal, day.Journal());
    }
    EXPECT_TRUE(day.reader.Calls().empty());
    day.ExpectNoTemporaryFile();
  }
}

// A fiscal coupon with a value but no item (an item the printer sold and the journal lost) is
// refused as a corrupt day, whether in the record area or still the current document: no file
// is made with a blank item in its place, and the journal stays.
TEST(JournalGeneration, ACouponWithAValueButNoItemIsRefused) {
  for (const bool bFlushed : {true, false}) {
    SCOPED_TRACE(bFlushed ? "in the record area" : "the current document");
    CGeneratedDay day;
    day.journal.iOpenDocument(124, 84, 0, "20240315");
    day.journal.iSetDocSubtotal(500);
    day.journal.iSetDocFinalValue(500);
    if (bFlushed) day.journal.iOpenDocument(125, 85, 0, "20240315");
    const std::string sJournal = day.Journal();
    EXPECT_EQ(1, day.journal.iGenerateFiles(kMfPath, 1, 1, 1, 0, 1));
    EXPECT_FALSE(day.bHasOutput(kCtpName));
    EXPECT_FALSE(day.bHasOutput(kSinName));
    EXPECT_EQ("Arquivo COTEPE n\xE3o gerado. Arquivo de dados corrompido. Dia 15/03/2024\r\n",
              day.InfoLog());
    EXPECT_EQ(1, day.LogLines("cupom fiscal com valor e sem itens")) << day.LogText();
    EXPECT_EQ(sJournal, day.Journal());
  }
}

// An output that the file layer fails to write costs every file of the generation (they are
// finished together); even with rotation asked, the day stays in the journal.
TEST(JournalGeneration, AnUnfinishedOutputMakesNoFileAndKeepsTheJournal) {
  CGeneratedDay day;
  day.fs.Write(day.OutputHost(kCtpName), "earlier");
  const std::string sJournal = day.Journal();
  day.fs.FailWriteAfter(3);
  EXPECT_EQ(1, day.journal.iGenerateFiles(kMfPath, 1, 1, 1, 0, 1));
  day.fs.FailWriteAfter(0);
  EXPECT_EQ(1, day.LogLines("incompletos"));
  EXPECT_EQ("Arquivo COTEPE n\xE3o gerado. Arquivos do dia incompletos. Dia 15/03/2024\r\n",
            day.InfoLog());
  EXPECT_EQ("earlier", day.Output(kCtpName));
  EXPECT_FALSE(day.bHasOutput(kSinName));
  EXPECT_EQ(sJournal, day.Journal());
  day.ExpectNoTemporaryFile();
}

// A journal its tag does not vouch for (changed outside the library, or left untagged by a
// failed write) may lack documents: its first open marks the day inconsistent, and the
// generation refuses it and keeps it.
TEST(JournalGeneration, AnAlteredJournalIsMarkedInconsistentAndGivesNoFiles) {
  CGeneratedDay day;
  std::string sJournal = day.Journal();
  const size_t nAt = sJournal.find("ARROZ TIPO 1");
  ASSERT_NE(std::string::npos, nAt);
  sJournal[nAt] = 'B';
  day.fs.Write(day.InTemp("temp_ctp.dat"), sJournal);
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  EXPECT_TRUE(day.Journal() == WithInconsistencyMark(sJournal));
  EXPECT_EQ(1, journal.iGenerateFiles("", 0, 0, 0, 1, 1));
  EXPECT_EQ(0, journal.iIntegrityResult());
  EXPECT_FALSE(day.bHasOutput("KO012345.F3O.TXT"));
  EXPECT_NE(day.InfoLog().find("corrompido"), std::string::npos);
  EXPECT_TRUE(day.Journal() == WithInconsistencyMark(sJournal)) << "kept where it is";
}

TEST(JournalGeneration, ADumpThatCannotBeReadGivesNo60aRecordsAndTheLogSaysSo) {
  CGeneratedDay day;
  day.journal.SetMfReader(nullptr);  // the journal's own reader; there is no dump at the path
  ASSERT_EQ(0, day.journal.iGenerateFiles(kMfPath, 1, 1, 1, 0, 0));
  const auto sin = regcheck::CheckBytes(eKind::kSintegra, day.Output(kSinName));
  EXPECT_TRUE(sin.bClean()) << sin.FindingsText();
  EXPECT_EQ(0u, sin.Count("60A"));
  EXPECT_EQ(1, day.LogLines("sem registros 60A"));
}

// The journal's gross sum scales each item by its quantity and price decimals and truncates.
TEST(JournalGeneration, TheGrossSumOfTheLogScalesEachItemByItsDecimals) {
  CJournalDisk disk;
  CJournalDayBuilder day(disk.fs, disk.InTemp("temp_ctp.dat"), CJournalDisk::Point);
  using J = CFiscalJournal;
  day.Add("day date", [](J& j) { j.iSetDayDate("20240315"); })
      .Add("serial",
           [](J& j) {
             j.ReadHeader();
             std::strcpy(j.stHeader.szSerial, kDaySerial);
             j.WriteHeader();
           })
      .Add("expected Z counter", [](J& j) { j.iSetRzNumber(1); })
      .Add("coupon", [](J& j) { j.iOpenDocument(2, 1, 0, "20240315"); })
      .Add("2999",
           [](J& j) { j.iAddItem(1, "1", "PRICE IN THOUSANDTHS", 1500, "KG", 19999, "F1 ", 'T', '3', '3'); })
      .Add("2998",
           [](J& j) { j.iAddItem(2, "2", "PRICE IN CENTS", 1500, "KG", 1999, "F1 ", 'T', '3', '2'); })
      .Add("RZ", [](J& j) {
        const int32_t aiNumbers[5] = {3, 0, 0, 0, 1};
        j.iWriteTotaliser(aiNumbers, "RZ", "20240315", "220000");
      });
  day.Record();
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  ASSERT_EQ(0, journal.iGenerateFiles("", 0, 0, 1, 1, 0));
  const std::string sLog = disk.fs.Read(disk.InPrinter("temp_ctp.log"));
  EXPECT_NE(std::string::npos, sLog.find("  00000000005997    ")) << sLog;
}

TEST(JournalGeneration, ASavedJournalIsOnlyReadAndTheWorkingJournalIsUntouched) {
  CGeneratedDay day;
  const std::string sSaved = day.InPrinter("15032024.DAT");
  day.fs.Write(sSaved, day.Journal());
  const std::string sSavedBytes = day.fs.Read(sSaved);
  // The working journal goes on with another day.
  day.journal.ReadHeader();
  std::strcpy(day.journal.stHeader.szDayDate, "20240316");
  day.journal.WriteHeader();
  const std::string sWorking = day.Journal();

  CFiscalJournal saved;
  CJournalDisk::Point(saved);
  char szSerial[21];
  saved.iSetJournalPath((std::string(kPrinterFolder) + "15032024.DAT").c_str(), szSerial);
  EXPECT_STREQ(kDaySerial, szSerial);
  saved.iSnapshotCounters();
  saved.SetMfReader(&day.reader);
  ASSERT_EQ(0, saved.iGenerateFiles(kMfPath, 1, 1, 1, 0, 0)) << day.LogText();
  const auto ctp = regcheck::CheckBytes(eKind::kCotepe, day.Output(kCtpName));
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  EXPECT_EQ(2u, ctp.Count("E14"));
  EXPECT_EQ(0, saved.iIntegrityResult());
  EXPECT_EQ(sSavedBytes, day.fs.Read(sSaved));
  EXPECT_EQ(sWorking, day.Journal());
  day.ExpectNoTemporaryFile();
}

}  // namespace
}  // namespace norvane::test
