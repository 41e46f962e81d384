// A power cut after every change of the file layer, in each way a disk can be found after it,
// followed by the first open of a new journal object: the journal is as it was before the
// interrupted change or as it is after it, its tag holds, and nothing temporary is left.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "journal/fiscal_journal.h"
#include "journal/journal_test_support.h"

namespace norvane::test {
namespace {

constexpr uint32_t kRandomSeeds = 4;

const char* VariantName(ePowerCut eVariant) {
  switch (eVariant) {
    case ePowerCut::kTornLastWrite:
      return "torn last write";
    case ePowerCut::kSyncedOnly:
      return "synced only";
    case ePowerCut::kRandomUnsynced:
      return "random part of the unsynced";
  }
  return "";
}

// Runs the operation once to count its changes, then again from the same start with the power
// cut after each one, in each variant; restarts and hands a newly opened journal to the check.
void ForEachCut(CJournalDisk& disk, const std::function<void()>& operation,
                const std::function<void(CFiscalJournal&)>& check) {
  const auto pStart = disk.fs.Snapshot();
  const int64_t llBase = disk.fs.Events();
  operation();
  const int64_t llChanges = disk.fs.Events() - llBase;
  ASSERT_GT(llChanges, 0);
  const std::string sTrace = disk.fs.EventTrace();
  for (int64_t k = 1; k <= llChanges; ++k) {
    for (ePowerCut eVariant :
         {ePowerCut::kTornLastWrite, ePowerCut::kSyncedOnly, ePowerCut::kRandomUnsynced}) {
      const uint32_t dwSeeds = eVariant == ePowerCut::kRandomUnsynced ? kRandomSeeds : 1;
      for (uint32_t dwSeed = 1; dwSeed <= dwSeeds; ++dwSeed) {
        std::string sEvent = std::to_string(llBase + k) + ": ";
        size_t nLine = sTrace.find(sEvent);
        SCOPED_TRACE("cut after " + sTrace.substr(nLine, sTrace.find('\n', nLine) - nLine) +
                     ", " + VariantName(eVariant) + ", seed " + std::to_string(dwSeed));
        disk.fs.Restore(pStart);
        disk.fs.CutPowerAfter(llBase + k);
        operation();
        ASSERT_TRUE(disk.fs.PowerIsCut());
        disk.fs.Restart(eVariant, dwSeed);
        CFiscalJournal reopened;
        CJournalDisk::Point(reopened);
        check(reopened);
        EXPECT_FALSE(disk.bTransactionPending());
        for (const char* szLeft : {"temp_ctp.dat.tmp", "temp_jornal_info.dat.tmp"}) {
          EXPECT_FALSE(disk.fs.Exists(disk.InTemp(szLeft))) << szLeft;
        }
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

void RunTransactionOfANewObject() {
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  RunTestTransaction(journal);
}

// The journal before and after one transaction; the disk is put back as it was before.
std::pair<std::string, std::string> JournalBeforeAndAfter(CJournalDisk& disk) {
  const std::string sBefore = disk.Journal();
  const auto pStart = disk.fs.Snapshot();
  RunTransactionOfANewObject();
  std::pair<std::string, std::string> journals(sBefore, disk.Journal());
  disk.fs.Restore(pStart);
  return journals;
}

TEST(JournalPowerCut, ATransactionIsWholeOrNotAtAllAndStaysTagged) {
  CJournalDisk disk;
  RunTransactionOfANewObject();  // a journal with a day already in it
  const auto [sBefore, sAfter] = JournalBeforeAndAfter(disk);
  ASSERT_TRUE(sAfter != sBefore);
  ForEachCut(disk, RunTransactionOfANewObject, [&](CFiscalJournal& reopened) {
    const std::string sJournal = disk.Journal();
    EXPECT_TRUE(sJournal == sBefore || sJournal == sAfter);
    EXPECT_EQ(reopened.iValid, 1);
    EXPECT_TRUE(disk.TagHolds());
  });
}

TEST(JournalPowerCut, ATransactionThatGrowsANewJournalIsWholeOrNotAtAll) {
  CJournalDisk disk;
  { CFiscalJournal journal; CJournalDisk::Point(journal); }
  const auto [sBefore, sAfter] = JournalBeforeAndAfter(disk);
  ASSERT_EQ(sBefore.size(), kNewJournalSize);
  ASSERT_GT(sAfter.size(), sBefore.size());
  ForEachCut(disk, RunTransactionOfANewObject, [&](CFiscalJournal& reopened) {
    const std::string sJournal = disk.Journal();
    EXPECT_TRUE(sJournal == sBefore || sJournal == sAfter) << sJournal.size();
    EXPECT_EQ(reopened.iValid, 1);
    EXPECT_TRUE(disk.TagHolds());
  });
}

TEST(JournalPowerCut, ATransactionThatReturnedOutlivesThePowerCutThatFollows) {
  for (ePowerCut eVariant :
       {ePowerCut::kTornLastWrite, ePowerCut::kSyncedOnly, ePowerCut::kRandomUnsynced}) {
    SCOPED_TRACE(VariantName(eVariant));
    CJournalDisk disk;
    RunTransactionOfANewObject();
    RunTransactionOfANewObject();
    const std::string sAfter = disk.Journal();
    disk.fs.Restart(eVariant, 1);
    CFiscalJournal reopened;
    CJournalDisk::Point(reopened);
    EXPECT_TRUE(disk.Journal() == sAfter);
    EXPECT_EQ(reopened.iValid, 1);
    EXPECT_TRUE(disk.TagHolds());
    EXPECT_FALSE(disk.bTransactionPending());
  }
}

TEST(JournalPowerCut, AnUntaggedJournalStaysUntaggedWholeOrNotAtAll) {
  CJournalDisk disk;
  RunTransactionOfANewObject();
  const std::string sOutsideTag(256, '\x5C');
  disk.fs.Write(disk.InTemp("temp_jornal_info.dat"), sOutsideTag);
  const auto [sBefore, sAfter] = JournalBeforeAndAfter(disk);
  ASSERT_TRUE(sAfter != sBefore);
  ForEachCut(disk, RunTransactionOfANewObject, [&](CFiscalJournal& reopened) {
    const std::string sJournal = disk.Journal();
    EXPECT_TRUE(sJournal == sBefore || sJournal == sAfter);
    EXPECT_EQ(reopened.iValid, 0);
    EXPECT_EQ(disk.TagFile(), sOutsideTag);
  });
}

TEST(JournalPowerCut, ANewJournalIsMadeWholeWithItsTag) {
  CJournalDisk disk;
  ForEachCut(
      disk, [] { CFiscalJournal journal; CJournalDisk::Point(journal); },
      [&](CFiscalJournal& reopened) {
        EXPECT_TRUE(disk.Journal() == NewJournalBytes());
        EXPECT_EQ(reopened.iValid, 1);
        EXPECT_TRUE(disk.TagHolds());
      });
}

TEST(JournalPowerCut, ABadJournalIsSetAsideWithoutLosingAnySetAsideBefore) {
  CJournalDisk disk;
  { CFiscalJournal journal; CJournalDisk::Point(journal); }
  std::string sBad = disk.Journal();
  sBad.replace(451, 8, "04.05.00");
  disk.fs.Write(disk.InTemp("temp_ctp.ERR"), "earlier bad journal");
  disk.fs.Advance(60000);
  disk.fs.Write(disk.InTemp("temp_ctp.dat"), sBad);
  ForEachCut(
      disk, [] { CFiscalJournal journal; CJournalDisk::Point(journal); },
      [&](CFiscalJournal& reopened) {
        EXPECT_TRUE(disk.Journal() == NewJournalBytes());
        EXPECT_EQ(reopened.iValid, 1);
        EXPECT_TRUE(disk.TagHolds());
        EXPECT_TRUE(disk.fs.Read(disk.InTemp("temp_ctp.ERR")) == sBad);
        EXPECT_EQ(disk.fs.Read(disk.InTemp("temp_ctp.20240315T101500Z.ERR")), "earlier bad journal");
      });
}

TEST(JournalPowerCut, ARotatedDayIsWholeInExactlyOnePlace) {
  CJournalDisk disk;
  RunTransactionOfANewObject();
  const std::string sDay = disk.Journal();
  for (const char* szOld : {"15032024.DAT", "14032024.DAT", "01032024.DAT", "14022024.DAT"}) {
    disk.fs.Write(disk.InPrinter(szOld), std::string("old ") + szOld);
  }
  ForEachCut(
      disk,
      [] {
        CFiscalJournal journal;
        CJournalDisk::Point(journal);
        journal.iRotateDay();
      },
      [&](CFiscalJournal& reopened) {
        const std::string sJournal = disk.Journal();
        const std::string sDayFile = disk.fs.Read(disk.InPrinter("15032024.DAT"));
        const bool bInJournal = sJournal == sDay;
        const bool bInDayFile = sDayFile == sDay;
        EXPECT_NE(bInJournal, bInDayFile);
        EXPECT_TRUE(sJournal == (bInDayFile ? NewJournalBytes() : sDay));
        if (bInJournal) {
          EXPECT_EQ(sDayFile, "old 15032024.DAT");
        }
        EXPECT_EQ(reopened.iValid, 1);
        EXPECT_TRUE(disk.TagHolds());
        EXPECT_EQ(disk.fs.Read(disk.InPrinter("14032024.DAT")), "old 14032024.DAT");
      });
}

TEST(JournalPowerCut, AnInterruptedTransactionIsUndoneAndLoggedAtTheNextOpen) {
  CJournalDisk disk;
  RunTransactionOfANewObject();
  const auto [sBefore, sAfter] = JournalBeforeAndAfter(disk);
  const auto pStart = disk.fs.Snapshot();
  const int64_t llBase = disk.fs.Events();
  RunTransactionOfANewObject();
  // Right after the journal's new bytes were synced, before the commit mark.
  const std::string sTrace = disk.fs.EventTrace();
  const size_t nLine = sTrace.rfind(": sync " + disk.InTemp("temp_ctp.dat") + "\n");
  ASSERT_NE(nLine, std::string::npos);
  const int64_t llSync = std::stoll(sTrace.substr(sTrace.rfind('\n', nLine) + 1));
  ASSERT_GT(llSync, llBase);

  disk.fs.Restore(pStart);
  disk.fs.CutPowerAfter(llSync);
  RunTransactionOfANewObject();
  disk.fs.Restart(ePowerCut::kSyncedOnly, 1);
  EXPECT_TRUE(disk.Journal() == sAfter) << "found as the cut left it";
  EXPECT_TRUE(disk.bTransactionPending());
  disk.CaptureLog();
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  EXPECT_TRUE(disk.Journal() == sBefore);
  EXPECT_EQ(journal.iValid, 1);
  EXPECT_FALSE(disk.bTransactionPending());
  EXPECT_EQ(disk.LogLines("transa\xE7\xE3o interrompida desfeita em"), 1);
  journal.ReadHeader();
  EXPECT_EQ(disk.LogLines("Jornada:"), 1);
}

}  // namespace
}  // namespace norvane::test
