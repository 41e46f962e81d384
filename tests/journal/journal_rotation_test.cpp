/*
 * Checks how a finished day leaves the working journal: it is renamed to a file in the printer
 * folder, older day files are thinned out, and a fresh journal takes its place. The tests build a
 * journal on a simulated disk, keep its exact bytes, rotate, and compare the moved file with those
 * bytes. Faults are injected by refusing renames or filling the temp folder, and a rotation that
 * cannot finish stays pending inside the same CFiscalJournal object. The last tests cover the
 * check at a day opening, which either reports a waiting day or rotates a journal that has
 * documents but no date.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame/day_numbers.h"
#include "journal/fiscal_journal.h"
#include "journal/full_disk_env.h"
#include "journal/journal_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The cases sit on both sides of leap days. 15032024 is 24 years of 365 days plus 6 leap days
// (8766), plus 31 + 29 + 14 days into 2024, giving 8840. 2100 is not a leap year, so 28 February
// and 1 March of it are consecutive numbers.
TEST(JournalDays, DayNumbersCountFromTheFirstOf2000OnTheCivilCalendar) {
  struct {
    // Day first (DDMMYYYY), as in the day file names; the journal header keeps its date year first
    // (YYYYMMDD).
    const char* szDate;
    int32_t iDay;
  } cases[] = {
      {"01012000", 0},    {"29022000", 59},   {"01032000", 60},   {"31122000", 365},
      {"01012001", 366},  {"01032001", 425},  {"15032024", 8840}, {"31122099", 36524},
      {"28022100", 36583}, {"01032100", 36584},
  };
  CFiscalJournal journal;
  for (const auto& c : cases) EXPECT_EQ(journal.iDateToDayNumber(c.szDate), c.iDay) << c.szDate;
}

// A journal of 15 March 2024 with documents, in a printer folder seeded with day files.
class CRotationDisk : public CJournalDisk {
 public:
  // The date is copied straight into the header so that malformed ones can be planted too. It must
  // fit szDayDate with its terminator, since strcpy checks nothing.
  explicit CRotationDisk(const char* szDayDate) {
    CFiscalJournal journal;
    Point(journal);
    journal.ReadHeader();
    std::strcpy(journal.stHeader.szDayDate, szDayDate);
    journal.WriteHeader();
    RunTestTransactionKeepingDate(journal, szDayDate);
    // 45 consecutive days, 1 February to 16 March, reach past both ends of the deletion range for
    // 15 March and include the day after it.
    for (int32_t iDay = iDateToDayNumber("01022024"); iDay <= iDateToDayNumber("16032024"); ++iDay) {
      char szDate[9];
      vDayNumberToDate(iDay, szDate, sizeof szDate);
      // Each file holds its own name, so a file left alone can be told from one that was
      // overwritten. 15032024.DAT is among them, which makes the rotation replace an existing
      // file.
      fs.Write(InPrinter(std::string(szDate) + ".DAT"), std::string(szDate) + ".DAT");
    }
    fs.Write(InPrinter("temp_ctp.log"), "");
    // Taken last, once the date is final: these are the bytes a rotation must deliver unchanged.
    journalBytes = Journal();
  }
  // The date is written again after the transaction, so the journal ends with the one asked for
  // whatever the transaction left in the header.
  static void RunTestTransactionKeepingDate(CFiscalJournal& journal, const char* szDayDate) {
    RunTestTransaction(journal);
    journal.ReadHeader();
    std::strcpy(journal.stHeader.szDayDate, szDayDate);
    journal.WriteHeader();
  }
  std::string journalBytes;
};

TEST(JournalRotation, ADayGoesToItsDayFileAndDaysSixToThirtyBeforeAreDeleted) {
  CRotationDisk disk("20240315");
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  journal.iRotateDay();

  std::vector<std::string> kept, deleted;
  for (int32_t iDay = iDateToDayNumber("01022024"); iDay <= iDateToDayNumber("16032024"); ++iDay) {
    char szDate[9];
    vDayNumberToDate(iDay, szDate, sizeof szDate);
    std::string sName = std::string(szDate) + ".DAT";
    (disk.fs.Exists(disk.InPrinter(sName)) ? kept : deleted).push_back(sName);
  }
  // 15 March is day 8840. Six days before is 8834 (9 March) and thirty before is 8810 (14
  // February), both deleted: 25 files. The 20 kept are 1 to 13 February, 10 to 14 March, the
  // rotated day and 16 March.
  std::vector<std::string> expectedKept = {"01022024.DAT", "02022024.DAT", "03022024.DAT", "04022024.DAT",
                                           "05022024.DAT", "06022024.DAT", "07022024.DAT", "08022024.DAT",
                                           "09022024.DAT", "10022024.DAT", "11022024.DAT", "12022024.DAT",
                                           "13022024.DAT", "10032024.DAT", "11032024.DAT", "12032024.DAT",
                                           "13032024.DAT", "14032024.DAT", "15032024.DAT", "16032024.DAT"};
  EXPECT_EQ(kept, expectedKept);
  EXPECT_EQ(deleted.front(), "14022024.DAT");
  EXPECT_EQ(deleted.back(), "09032024.DAT");
  EXPECT_EQ(deleted.size(), 25u);
  EXPECT_TRUE(disk.fs.Read(disk.InPrinter("15032024.DAT")) == disk.journalBytes);
  EXPECT_EQ(disk.fs.Read(disk.InPrinter("14032024.DAT")), "14032024.DAT");
  // The rotation only moves the file away; the new journal does not exist until the ReadHeader
  // below creates it.
  EXPECT_FALSE(disk.fs.Exists(disk.InTemp("temp_ctp.dat")));

  journal.ReadHeader();
  EXPECT_TRUE(disk.Journal() == NewJournalBytes());
  EXPECT_EQ(disk.Journal().size(), 189330u);
  EXPECT_TRUE(disk.TagHolds());
  EXPECT_EQ(journal.iValid, 1);
  EXPECT_EQ(journal.stAreas.iItemWritePos, kJournalItemTableOffset);
}

TEST(JournalRotation, AJournalWithoutARealDayDateGetsANameOfItsOwn) {
  // In turn: empty, one digit short, month 13, 30 February, and a letter O in place of a zero. The
  // last two show that length alone does not make a date real.
  for (const char* szDate : {"", "2024031", "20241315", "20240230", "2024O315"}) {
    SCOPED_TRACE(szDate);
    CRotationDisk disk(szDate);
    const std::vector<std::string> before = disk.fs.Files(disk.fs.Host(kPrinterFolder));
    disk.fs.SetWallClockMs(1710497700000);  // 2024-03-15 10:15:00 UTC
    // Occupies the name the clock would give, so the rotation must go on to the suffix _2 instead
    // of overwriting it.
    disk.fs.Write(disk.InPrinter("SEMDATA_20240315101500.DAT"), "taken");
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    journal.iRotateDay();
    EXPECT_TRUE(disk.fs.Read(disk.InPrinter("SEMDATA_20240315101500_2.DAT")) == disk.journalBytes);
    EXPECT_EQ(disk.fs.Read(disk.InPrinter("SEMDATA_20240315101500.DAT")), "taken");
    std::vector<std::string> after = disk.fs.Files(disk.fs.Host(kPrinterFolder));
    std::vector<std::string> expected = before;
    expected.push_back("SEMDATA_20240315101500.DAT");
    expected.push_back("SEMDATA_20240315101500_2.DAT");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected) << "no day file deleted";
  }
}

// A rotation whose rename is refused waits, and is completed before anything more is written:
// the day file holds the day as it was, and the next day starts in a journal of its own. A
// write made while the rename is still refused is lost (and counted) rather than joining the
// earlier day, and the next day's journal is then marked inconsistent.
TEST(JournalRotation, ARefusedRotationIsCompletedBeforeTheNextWrite) {
  for (const bool bStillRefused : {false, true}) {
    SCOPED_TRACE(bStillRefused ? "refused at the next write too" : "allowed at the next write");
    CRotationDisk disk("20240315");
    disk.CaptureLog();
    CFullDiskEnv env(disk.fs);
    CScopedEnv scoped(&env);
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    // Taking the count also clears it, so the failure expected below belongs to the rotation
    // alone.
    journal.iTakeWriteFailures();
    env.SetRenamesRefused(true);
    journal.iRotateDay();
    EXPECT_TRUE(journal.bRotationPending());
    EXPECT_EQ(journal.iTakeWriteFailures(), 1);
    EXPECT_TRUE(disk.Journal() == disk.journalBytes);
    // The earlier file of that name survives a refused rename; it is not removed beforehand.
    EXPECT_EQ(disk.fs.Read(disk.InPrinter("15032024.DAT")), "15032024.DAT");
    EXPECT_EQ(disk.LogLines("ser\xE1 arquivado antes de qualquer grava\xE7\xE3o do dia seguinte"), 1);

    if (bStillRefused) {
      RunTestTransaction(journal);
      EXPECT_EQ(journal.iTakeWriteFailures(), 2) << "the retried rotation and the lost write";
      EXPECT_TRUE(disk.Journal() == disk.journalBytes) << "nothing of the next day joins it";
    }
    env.SetRenamesRefused(false);
    RunTestTransaction(journal);
    EXPECT_EQ(journal.iTakeWriteFailures(), 0);
    EXPECT_FALSE(journal.bRotationPending());
    EXPECT_TRUE(disk.fs.Read(disk.InPrinter("15032024.DAT")) == disk.journalBytes);
    const std::string sNext = disk.Journal();
    // The record area ends one byte and one totaliser past its start; a record carried over from
    // the earlier day would push the end further.
    EXPECT_EQ(HeaderOf(sNext).iRecordAreaEnd,
              static_cast<int32_t>(kJournalRecordAreaOffset + 1 + kJournalTotaliserSize))
        << "a new journal holds the next write alone";
    EXPECT_EQ(HeaderOf(sNext).iInconsistent, bStillRefused ? 1 : 0);
    EXPECT_EQ(journal.bDamaged(), bStillRefused);
  }
}

// A day that lost a write on a full disk (its tag gone, the mark not written) is not moved out
// as a day that looks whole: the rotation waits until the mark can be written, then the day
// goes to its day file with it, and the next day starts clean.
TEST(JournalRotation, ADamagedDayLeavesOnlyWithItsInconsistencyMark) {
  CRotationDisk disk("20240315");
  CFullDiskEnv env(disk.fs);
  CScopedEnv scoped(&env);
  // Limited to the temp folder, where the working journal and its tag live.
  env.SetFullBelow(disk.fs.Host(kTempFolder));
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  env.SetFull(true);
  RunTestTransaction(journal);
  ASSERT_TRUE(journal.bDamaged());
  EXPECT_FALSE(disk.fs.Exists(disk.InTemp("temp_jornal_info.dat")));
  journal.iRotateDay();
  EXPECT_TRUE(journal.bRotationPending());
  EXPECT_TRUE(disk.Journal() == disk.journalBytes);
  EXPECT_EQ(disk.fs.Read(disk.InPrinter("15032024.DAT")), "15032024.DAT");

  env.SetFull(false);
  // Reading the header is enough to complete the pending rotation; no write has to come first.
  journal.ReadHeader();
  EXPECT_FALSE(journal.bRotationPending());
  // The day as it was before the lost transaction, changed only by the mark.
  EXPECT_TRUE(disk.fs.Read(disk.InPrinter("15032024.DAT")) == WithInconsistencyMark(disk.journalBytes));
  EXPECT_TRUE(disk.Journal() == NewJournalBytes());
  EXPECT_TRUE(disk.TagHolds());
  EXPECT_FALSE(journal.bDamaged());
  EXPECT_EQ(journal.stHeader.iInconsistent, 0);
}

// The answer comes through iOut, while the return value is 0 in every case: 1 means another day
// waits, and a nonzero flag silences that. Rotation happens only for a journal without a date that
// holds a document, open or recorded; iOut is then 0, as nothing waits any longer.
TEST(JournalDayCheck, TheDayOpeningLearnsWhetherAnotherDayWaits) {
  struct {
    const char* szWhat;
    const char* szDayDate;
    int iCoo;
    const char* szGiven;
    int iFlag;
    int iOut;
    bool bRotated;
    const char* szTotaliser = nullptr;  // a totaliser record of that name
    bool bRecordedDocument = false;     // a document moved to the records
  } cases[] = {
      {"same date", "20240315", 0, "20240315", 0, 0, false},
      {"another date", "20240315", 0, "20240316", 0, 1, false},
      {"another date with the flag", "20240315", 0, "20240316", 1, 0, false},
      {"no day and no document", "", 0, "20240316", 0, 0, false},
      {"no day and an open document", "", 4567, "20240316", 0, 0, true},
      // A reduced day is another day, even of the same date.
      {"same date, the day reduced", "20240315", 0, "20240315", 0, 1, false, "RZ"},
      {"same date, a reading", "20240315", 0, "20240315", 0, 0, false, "LX"},
      {"no day and a recorded document", "", 0, "20240316", 0, 0, true, nullptr, true},
      {"no day and a totaliser alone", "", 0, "20240316", 0, 0, false, "MF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    CJournalDisk disk;
    // Ends without a line break, so the comparison below shows the message appended directly after
    // the existing text.
    disk.fs.Write(disk.InPrinter("temp_ctp.log"), "earlier;");
    {
      CFiscalJournal journal;
      CJournalDisk::Point(journal);
      journal.ReadHeader();
      std::strcpy(journal.stHeader.szDayDate, c.szDayDate);
      journal.WriteHeader();
      journal.stDocument.iCoo = c.iCoo;
      journal.WriteDocument();
      if (c.szTotaliser != nullptr) {
        const int32_t aiNumbers[5] = {4560, 0, 0, 0, 45};
        journal.iWriteTotaliser(aiNumbers, c.szTotaliser, "20240315", "220000");
      }
      if (c.bRecordedDocument) {
        journal.iOpenDocument(4567, 12, 0, "20240315");
        journal.iFlushDocument();
        journal.ReadDocument();
        // Makes sure the document has left the open slot, so this case can be recognised only
        // through the records.
        ASSERT_EQ(journal.stDocument.iCoo, 0);
      }
    }
    const std::string sJournal = disk.Journal();
    // Sampled after all the setup, so a later difference can come only from the check.
    const int64_t llEvents = disk.fs.Events();
    // A fresh object, so the check has to work from what is on the disk.
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    // Starts at a value the check does not give, so an output left unset fails the comparison.
    int iOut = -1;
    EXPECT_EQ(journal.iCheckDayComplete(c.szGiven, c.iFlag, &iOut), 0);
    EXPECT_EQ(iOut, c.iOut);
    if (c.bRotated) {
      EXPECT_EQ(disk.fs.Read(disk.InPrinter("temp_ctp.log")),
                "earlier;Arquivo COTEPE n\xE3o gerado devido a falta de Informa\xE7\xF5"
                "es da Jornada Completa. Dia sem abertura\r\n");
      EXPECT_FALSE(disk.fs.Exists(disk.InTemp("temp_ctp.dat")));
      EXPECT_TRUE(disk.fs.Read(disk.InPrinter("SEMDATA_20240315101500.DAT")) == sJournal);
    } else {
      EXPECT_EQ(disk.fs.Events(), llEvents) << "no file touched";
    }
  }
}

TEST(JournalDayCheck, TheMessageStartsTheLogWhenThereIsNone) {
  CJournalDisk disk;
  {
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    // A nonzero iCoo makes this an open document, and the header was given no date, which is the
    // combination that rotates and logs.
    journal.stDocument.iCoo = 1;
    journal.WriteDocument();
  }
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  int iOut = -1;
  journal.iCheckDayComplete("20240315", 0, &iOut);
  EXPECT_EQ(iOut, 0);
  EXPECT_EQ(disk.fs.Read(disk.InPrinter("temp_ctp.log")),
            "Arquivo COTEPE n\xE3o gerado devido a falta de Informa\xE7\xF5"
            "es da Jornada Completa. Dia sem abertura\r\n");
}

}  // namespace
}  // namespace norvane::test
