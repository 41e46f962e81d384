// A saved journal (a day file, or the file of a generation from a saved journal) is only read:
// recording on it changes nothing and says so once, and the generation's flush leaves the walk
// ending with the document still open, as a flush of the working journal writes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_day_script.h"
#include "journal/journal_test_support.h"
#include "support/journal_day_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class JournalSaved : public ::testing::Test {
 protected:
  void SetUp() override {
    disk.CaptureLog();
    AddFiscalDay(day);
    day.Record();
    // The day before the generation's flush: the voucher is still the current document.
    ASSERT_EQ(day.Name(day.Calls() - 1), "generation's flush");
    sOpenDay = day.JournalAfter(day.Calls() - 2);
    disk.fs.Write(sSaved, sOpenDay);
    sWorking = disk.Journal();
  }

  // A journal object pointed at the saved file as the generation from a saved journal does.
  void PointAtSaved(CFiscalJournal& journal) {
    journal.iSetPaths(kDataFolder, kPrinterFolder, kTempFolder, sSaved.c_str());
  }

  CJournalDisk disk;
  CJournalDayBuilder day{disk.fs, disk.InTemp("temp_ctp.dat"), CJournalDisk::Point};
  const std::string sSaved = disk.InPrinter("15032024.DAT");
  std::string sOpenDay;
  std::string sWorking;
};

TEST_F(JournalSaved, RecordingChangesNothingAndIsLoggedOnce) {
  CFiscalJournal journal;
  PointAtSaved(journal);
  const int32_t aiNumbers[5] = {200, 0, 0, 0, 0};
  const char* const aszPaf[8] = {"1", "2", "3", "4", "5", "6", "7", "8"};
  const char* const aszCounters[13] = {"1", "2", "3",  "4",  "5",  "6", "7",
                                       "8", "9", "10", "11", "12", "13"};
  journal.iOpenDocument(200, 90, 0, "20240316");
  journal.iAddItem(1, "1", "ITEM", 1000, "UN", 100, "01T1800", 'A', '3', '2');
  journal.iItemDiscount(0, 10, '$');
  journal.iCancelItem(0, 0, 0);
  journal.iSetConsumer("ANA", "1", 200, 2);
  journal.iSetConsumer2("ANA", "1", 201, 2);
  journal.iSetDocSubtotal(5);
  journal.iSubtotalDiscount(5, 'V');
  journal.iAddPayment("DINHEIRO", 100);
  journal.iCancelPayment("DINHEIRO", 15500);
  journal.iMarkCancelled();
  journal.iCheckDocIdentity(1, 1, 1);
  journal.iWriteTotaliser(aiNumbers, "RZ", "20240316", "080000");
  journal.UpsertPaymentTotal(44, "DINHEIRO       ", 1);
  journal.UpsertNonFiscalTotal(44, "OUTRO", 1);
  journal.iSetDayDate("20240316");
  journal.iSetRzNumber(99);
  journal.iWriteCounters(aszCounters);
  journal.iWriteRzTotals("1", "2", "3", "4");
  journal.iSetPafData(aszPaf);
  journal.iFlushDocument();
  EXPECT_TRUE(disk.fs.Read(sSaved) == sOpenDay);
  EXPECT_TRUE(disk.Journal() == sWorking);
  EXPECT_EQ(disk.LogLines("\xE9 uma jornada guardada; nada \xE9 gravado nela"), 1)
      << disk.LogText();
  EXPECT_EQ(disk.LogLines("Jornada:"), 1) << disk.LogText();
}

TEST_F(JournalSaved, TheFlushLeavesTheOpenDocumentAtTheEndOfTheWalkAsTheWorkingJournalsFlushDoes) {
  const std::vector<std::string> flushedWalk = WalkOfJournal();
  CFiscalJournal journal;
  PointAtSaved(journal);
  const std::vector<std::string> before = WalkLines(journal);
  ASSERT_EQ(before.size() + 4, flushedWalk.size());
  EXPECT_EQ(before, std::vector<std::string>(flushedWalk.begin(), flushedWalk.end() - 4));
  journal.iFlushDocument();
  EXPECT_EQ(WalkLines(journal), flushedWalk);
  // A second generation of the same journal sees the same records.
  journal.iFlushDocument();
  EXPECT_EQ(WalkLines(journal), flushedWalk);
  EXPECT_TRUE(disk.fs.Read(sSaved) == sOpenDay);
}

TEST_F(JournalSaved, PointingBackAtTheWorkingJournalRecordsAgain) {
  CFiscalJournal journal;
  PointAtSaved(journal);
  journal.iFlushDocument();
  CJournalDisk::Point(journal);
  EXPECT_EQ(WalkLines(journal), WalkOfJournal());
  const int32_t aiNumbers[5] = {200, 0, 0, 0, 0};
  journal.iWriteTotaliser(aiNumbers, "LX", "20240316", "080000");
  EXPECT_EQ(HeaderOf(disk.Journal()).iRecordAreaEnd, HeaderOf(sWorking).iRecordAreaEnd + 37);
  EXPECT_TRUE(disk.fs.Read(sSaved) == sOpenDay);
}

}  // namespace
}  // namespace norvane::test
