// The journal's day against the printer's reduction counter before a document is recorded: the
// day keeps the counter its Z must carry (CRZ + 1); a printer already at that counter has
// reduced since, and the day leaves for its day file before anything more is written, marked
// inconsistent when its "RZ" record never reached the journal. A day without a counter (begun
// without a day opening, or written by an earlier version) takes the printer's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "journal/fiscal_journal.h"
#include "journal/full_disk_env.h"
#include "journal/journal_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr char kDayFile[] = "15032024.DAT";

// A journal of 15 March 2024 with a coupon and an "LX", expecting the Z counter given (0:
// none), with an "RZ" record when asked.
std::string MakeDay(CJournalDisk& disk, int32_t iExpected, bool bReduced) {
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  journal.iSetDayDate("20240315");
  if (iExpected != 0) journal.iSetRzNumber(iExpected);
  const int32_t aiLx[5] = {120, 0, 0, 0, 0};
  journal.iWriteTotaliser(aiLx, "LX", "20240315", "080000");
  journal.iOpenDocument(121, 81, 0, "20240315");
  journal.iAddItem(1, "001", "CAFE", 1000, "UN", 1299, "01T1800", 'A', '3', '2');
  if (bReduced) {
    const int32_t aiRz[5] = {122, 0, 0, 0, iExpected != 0 ? iExpected : 46};
    journal.iWriteTotaliser(aiRz, "RZ", "20240315", "220000");
  }
  return disk.Journal();
}

TEST(JournalReductionCounter, ADayThePrinterReducedSinceLeavesBeforeTheNextDocument) {
  struct stCase {
    const char* szName;
    int32_t iExpected;   // the day's expected Z counter
    bool bReduced;       // the day holds its "RZ" record
    int32_t iPrinter;    // the printer's reduction counter now
    bool bSetAside;
    int iMarked;         // the day file's inconsistency mark
    int32_t iAfter;      // the working journal's expected Z counter afterwards
  };
  const stCase kCases[] = {
      {"same day", 46, false, 45, false, 0, 46},
      {"printer behind the day: no reduction since", 46, false, 40, false, 0, 46},
      {"Z not recorded", 46, false, 46, true, 1, 47},
      {"three Zs not recorded", 46, false, 48, true, 1, 49},
      {"Z recorded, day left in the journal", 46, true, 46, true, 0, 47},
      {"no counter, Z recorded", 0, true, 46, true, 0, 47},
      // An earlier version's day, or one begun by a ticket: nothing tells of a reduction.
      {"no counter yet", 0, false, 45, false, 0, 46},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CJournalDisk disk;
    disk.CaptureLog();
    const std::string sDay = MakeDay(disk, c.iExpected, c.bReduced);
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    journal.iCheckReductionCounter(c.iPrinter);
    EXPECT_EQ(journal.iTakeWriteFailures(), 0);
    const stJournalHeader working = HeaderOf(disk.Journal());
    EXPECT_EQ(working.iExpectedCrz, c.iAfter);
    EXPECT_EQ(working.iInconsistent, 0);
    EXPECT_TRUE(disk.TagHolds());
    if (!c.bSetAside) {
      EXPECT_FALSE(disk.fs.Exists(disk.InPrinter(kDayFile)));
      std::string sExpected = sDay;
      sExpected.replace(kJournalExpectedCrzOffset, 4, disk.Journal().substr(kJournalExpectedCrzOffset, 4));
      EXPECT_TRUE(disk.Journal() == sExpected) << "only the counter, when it had none";
      continue;
    }
    const std::string sSetAside = disk.fs.Read(disk.InPrinter(kDayFile));
    EXPECT_TRUE(sSetAside == (c.iMarked ? WithInconsistencyMark(sDay) : sDay))
        << "the day whole, with the mark when its Z was lost";
    EXPECT_STREQ(working.szDayDate, "") << "a new journal";
    EXPECT_EQ(disk.Journal().size(), NewJournalBytes().size());
    EXPECT_EQ(disk.LogLines("sem registro em"), c.iMarked);
  }
}

// A day found reduced while the disk is still full: its mark cannot be written, so it is not
// set aside looking whole; the document that follows is lost (and counted) rather than joining
// it, and once there is space the day leaves, marked, before anything else is written.
TEST(JournalReductionCounter, AMarkThatCannotBeWrittenKeepsTheDayUntilItCan) {
  CJournalDisk disk;
  disk.CaptureLog();
  const std::string sDay = MakeDay(disk, 46, false);
  CFullDiskEnv env(disk.fs);
  CScopedEnv scoped(&env);
  env.SetFullBelow(disk.fs.Host(kTempFolder));
  env.SetFull(true);
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  journal.iCheckReductionCounter(46);
  EXPECT_TRUE(journal.bRotationPending());
  EXPECT_GT(journal.iTakeWriteFailures(), 0);
  journal.iOpenDocument(130, 82, 0, "20240315");
  EXPECT_FALSE(disk.fs.Exists(disk.InPrinter(kDayFile)));
  EXPECT_TRUE(disk.Journal() == sDay) << "nothing of the next day in it";

  env.SetFull(false);
  journal.iOpenDocument(131, 83, 0, "20240315");
  EXPECT_FALSE(journal.bRotationPending());
  EXPECT_TRUE(disk.fs.Read(disk.InPrinter(kDayFile)) == WithInconsistencyMark(sDay));
  EXPECT_EQ(DocumentOf(disk.Journal()).iCoo, 131);
}

// A journal that is not the working one (a saved day) is never touched by the check.
TEST(JournalReductionCounter, ASavedJournalIsLeftAlone) {
  CJournalDisk disk;
  const std::string sDay = MakeDay(disk, 46, false);
  disk.fs.Write(disk.InPrinter(kDayFile), sDay);
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  journal.iSetJournalPath((std::string(kPrinterFolder) + kDayFile).c_str(), nullptr);
  journal.iCheckReductionCounter(50);
  EXPECT_TRUE(disk.fs.Read(disk.InPrinter(kDayFile)) == sDay);
  EXPECT_TRUE(disk.Journal() == sDay);
}

}  // namespace
}  // namespace norvane::test
