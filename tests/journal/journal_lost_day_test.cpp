// A journal whose tag does not vouch for it, and a day on a full disk: each failed write is
// undone and counted for the caller's status record, and the next open marks the day
// inconsistent, so that no file is made of a day that may lack documents.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "journal/fiscal_journal.h"
#include "journal/full_disk_env.h"
#include "journal/journal_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr char kMarkedLine[] = "dia marcado como inconsistente";

void RunTestTransactionOfANewObject() {
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  RunTestTransaction(journal);
}

TEST(JournalUntrusted, AJournalNoTagVouchesForIsMarkedAtItsNextOpen) {
  enum class eChange { kTagDeleted, kTagOfOtherBytes, kJournalEdited, kMaskRefused };
  struct stCase {
    const char* szName;
    eChange eWhat;
    int iMarked;
  };
  const stCase kCases[] = {
      {"tag deleted", eChange::kTagDeleted, 1},
      {"tag of other bytes", eChange::kTagOfOtherBytes, 1},
      {"journal edited by another program", eChange::kJournalEdited, 1},
      // Without a usable mask no journal has a tag: its absence says nothing.
      {"mask refused", eChange::kMaskRefused, 0},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CJournalDisk disk;
    RunTestTransactionOfANewObject();
    disk.CaptureLog();
    std::string sJournal = disk.Journal();
    switch (c.eWhat) {
      case eChange::kTagDeleted:
        disk.fs.DeleteFile(disk.InTemp("temp_jornal_info.dat"));
        break;
      case eChange::kTagOfOtherBytes: {
        std::string sTag = disk.TagFile();
        sTag.replace(kTagOffset, kSha1Size, Masked(Sha1Of("other bytes"), TestMask()));
        disk.fs.Write(disk.InTemp("temp_jornal_info.dat"), sTag);
        break;
      }
      case eChange::kJournalEdited:
        sJournal[300] = '9';
        disk.fs.Advance(1000);
        disk.fs.Write(disk.InTemp("temp_ctp.dat"), sJournal);
        break;
      case eChange::kMaskRefused:
        disk.fs.SetPermissions(disk.fs.Host("\\keys\\journal.mask"), 0644);
        break;
    }
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    EXPECT_EQ(journal.iValid, 0);
    EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, c.iMarked);
    EXPECT_TRUE(disk.Journal() == (c.iMarked ? WithInconsistencyMark(sJournal) : sJournal));
    EXPECT_EQ(disk.LogLines(kMarkedLine), c.iMarked);
    journal.ReadHeader();
    EXPECT_EQ(journal.stHeader.iInconsistent, c.iMarked);
    EXPECT_EQ(journal.iTakeWriteFailures(), 0) << "no write of the library failed";
    EXPECT_EQ(disk.LogLines(kMarkedLine), c.iMarked) << "said once";
  }
}

// Every write of a day on a full disk is undone and counted; the mark cannot be written either,
// so the tag goes. Once space is back, the next open (of this run or of the next) marks the day.
TEST(JournalFailure, ADayOnAFullDiskIsMarkedAtTheFirstOpenWithSpace) {
  for (const bool bNextRun : {false, true}) {
    SCOPED_TRACE(bNextRun ? "next run" : "same run");
    CJournalDisk disk;
    CFullDiskEnv env(disk.fs);
    CScopedEnv scoped(&env);
    env.SetFullBelow(disk.fs.Host(kTempFolder));
    disk.CaptureLog();
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    const std::string sBefore = disk.Journal();
    env.SetFull(true);
    for (int i = 1; i <= 3; ++i) {
      RunTestTransaction(journal);
      EXPECT_EQ(journal.iTakeWriteFailures(), 1) << "transaction " << i;
    }
    EXPECT_TRUE(disk.Journal() == sBefore) << "every write undone";
    EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, 0) << "the mark could not be written";
    EXPECT_FALSE(disk.fs.Exists(disk.InTemp("temp_jornal_info.dat")));
    EXPECT_EQ(disk.LogLines("falha de grava\xE7\xE3o em"), 3);
    EXPECT_TRUE(journal.bDamaged());

    env.SetFull(false);
    CFiscalJournal next;
    CFiscalJournal& reader = bNextRun ? next : journal;
    if (bNextRun) CJournalDisk::Point(next);
    reader.ReadHeader();
    EXPECT_EQ(reader.stHeader.iInconsistent, 1);
    EXPECT_TRUE(disk.Journal() == WithInconsistencyMark(sBefore));
    // Three for the failed writes, one for the missing tag the next run finds.
    EXPECT_EQ(disk.LogLines(kMarkedLine), 3 + (bNextRun ? 1 : 0)) << disk.LogText();
    EXPECT_EQ(reader.iTakeWriteFailures(), 0);
  }
}

}  // namespace
}  // namespace norvane::test
