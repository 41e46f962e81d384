// What the journal still owes the printer's open ticket outlives the run: kept whole in its own
// file beside the journal, read by the next run, gone when nothing is owed or the day is set
// aside; a Z's hold finds one left and gives no file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "journal/fiscal_journal.h"
#include "journal/full_disk_env.h"
#include "journal/journal_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr char kOwed[] = "owed\0text:\xE7\r\n";
const std::string kOwedText(kOwed, sizeof kOwed - 1);

TEST(JournalOwed, IsKeptWholeBesideTheJournalUntilNothingIsOwed) {
  CJournalDisk disk;
  {
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    EXPECT_EQ(journal.iWriteOwed(kOwedText), 0);
    EXPECT_EQ(journal.iTakeWriteFailures(), 0);
  }
  EXPECT_TRUE(disk.fs.Read(disk.InTemp("temp_ctp.dev")) == kOwedText);
  unsigned uMode = 0;
  ASSERT_TRUE(disk.fs.GetPermissions(disk.InTemp("temp_ctp.dev"), uMode));
  EXPECT_EQ(uMode & 0777, 0600u);
  // The next run's journal reads it as written, and it stays until replaced.
  CFiscalJournal next;
  CJournalDisk::Point(next);
  std::string sRead;
  ASSERT_TRUE(next.bReadOwed(sRead));
  EXPECT_TRUE(sRead == kOwedText);
  EXPECT_TRUE(next.bOwedLeft());
  EXPECT_EQ(next.iWriteOwed(""), 0);
  EXPECT_FALSE(disk.fs.Exists(disk.InTemp("temp_ctp.dev")));
  EXPECT_FALSE(next.bOwedLeft());
  ASSERT_TRUE(next.bReadOwed(sRead));
  EXPECT_EQ(sRead, "");
  EXPECT_EQ(next.iTakeWriteFailures(), 0);
}

TEST(JournalOwed, NothingIsReadOrWrittenWithoutTheWorkingJournal) {
  CJournalDisk disk;
  CFiscalJournal unpointed;
  std::string sRead = "x";
  EXPECT_FALSE(unpointed.bReadOwed(sRead)) << "read once the journal is there";
  EXPECT_EQ(sRead, "");
  // A saved day file is only read: nothing is owed to it.
  disk.fs.Write(disk.InPrinter("14032024.DAT"), NewJournalBytes());
  CFiscalJournal saved;
  CJournalDisk::Point(saved);
  char szSerial[21];
  saved.iSetJournalPath((std::string(kPrinterFolder) + "14032024.DAT").c_str(), szSerial);
  EXPECT_FALSE(saved.bReadOwed(sRead));
  EXPECT_NE(saved.iWriteOwed(kOwedText), 0);
  EXPECT_FALSE(disk.fs.Exists(disk.InTemp("temp_ctp.dev")));
}

// A full disk: the owed text is not written (the earlier one stays whole), the call counts a
// failed write and the day is marked, since what is owed may not outlive the run.
TEST(JournalOwed, AWriteThatFailsCountsAndMarksTheDay) {
  CJournalDisk disk;
  CFullDiskEnv env(disk.fs);
  CScopedEnv scoped(&env);
  env.SetFullBelow(disk.fs.Host(kTempFolder));
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  ASSERT_EQ(journal.iWriteOwed("earlier"), 0);
  env.SetFull(true);
  EXPECT_NE(journal.iWriteOwed(kOwedText), 0);
  EXPECT_GE(journal.iTakeWriteFailures(), 1);
  env.SetFull(false);
  EXPECT_EQ(disk.fs.Read(disk.InTemp("temp_ctp.dev")), "earlier");
  RunTestTransaction(journal);
  journal.ReadHeader();
  EXPECT_NE(journal.stHeader.iInconsistent, kMarkNone);
}

TEST(JournalOwed, ADaySetAsideTakesNothingOwedWithIt) {
  CJournalDisk disk;
  disk.CaptureLog();
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  journal.ReadHeader();
  std::strcpy(journal.stHeader.szDayDate, "20240315");
  journal.WriteHeader();
  ASSERT_EQ(journal.iWriteOwed(kOwedText), 0);
  journal.iRotateDay();
  ASSERT_TRUE(disk.fs.Exists(disk.InPrinter("15032024.DAT")));
  EXPECT_FALSE(disk.fs.Exists(disk.InTemp("temp_ctp.dev")));
  EXPECT_EQ(disk.LogLines("descartados com ele"), 1);
}

// The Z's hold: a record still owed is a reply the printer never gave, so the day gives no file
// and carries the cause; without it the same day holds.
TEST(JournalOwed, AnOwedRecordLeftAtTheZMarksTheDay) {
  for (const bool bOwed : {false, true}) {
    SCOPED_TRACE(bOwed ? "owed" : "nothing owed");
    CJournalDisk disk;
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    journal.ReadHeader();
    std::strcpy(journal.stHeader.szDayDate, "20240315");
    journal.WriteHeader();
    if (bOwed) {
      ASSERT_EQ(journal.iWriteOwed(kOwedText), 0);
    }
    const std::string sWhy = journal.HoldDayAgainst(stPrinterDayFigures{});
    journal.ReadHeader();
    if (bOwed) {
      EXPECT_NE(sWhy.find(JournalMarkCause(kMarkOwedAtReduction)), std::string::npos) << sWhy;
      EXPECT_EQ(journal.stHeader.iInconsistent, kMarkOwedAtReduction);
    } else {
      EXPECT_EQ(sWhy, "");
      EXPECT_EQ(journal.stHeader.iInconsistent, kMarkNone);
    }
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
