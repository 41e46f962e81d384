// A power cut after every change of the file layer, in each way a disk can be found after it,
// followed by the first open of a new journal object: the journal is as it was before the
// interrupted change or as it is after it, its tag holds, and nothing temporary is left.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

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

// The first open marks the untagged journal inconsistent, in the transaction's commit or in the
// reopened object's own.
TEST(JournalPowerCut, AnUntaggedJournalStaysUntaggedWholeOrNotAtAll) {
  CJournalDisk disk;
  RunTransactionOfANewObject();
  const std::string sOutsideTag(256, '\x5C');
  disk.fs.Write(disk.InTemp("temp_jornal_info.dat"), sOutsideTag);
  const auto [sBefore, sAfter] = JournalBeforeAndAfter(disk);
  ASSERT_TRUE(sAfter != sBefore);
  ASSERT_EQ(HeaderOf(sAfter).iInconsistent, 1);
  ForEachCut(disk, RunTransactionOfANewObject, [&](CFiscalJournal& reopened) {
    const std::string sJournal = disk.Journal();
    EXPECT_TRUE(sJournal == WithInconsistencyMark(sBefore) || sJournal == sAfter);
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

// A write that fails in a commit is undone by the same object, which then marks the day in a
// transaction of its own from the digest it carried out of the undoing; a cut at any change of
// the commit, the undoing or the mark leaves the journal as it was or marked, with its tag
// holding.
TEST(JournalPowerCut, AFailedCommitIsUndoneAndMarkedWholeOrNotAtAll) {
  CJournalDisk disk;
  RunTransactionOfANewObject();
  const std::string sBefore = disk.Journal();
  std::string sMarked = sBefore;
  sMarked.replace(460, 4, std::string("\x01\0\0\0", 4));
  const auto pStart = disk.fs.Snapshot();
  // The record, the first write of the journal, and the next write.
  for (int iFail = 1; iFail <= 3; ++iFail) {
    SCOPED_TRACE("write " + std::to_string(iFail) + " fails");
    disk.fs.Restore(pStart);
    ForEachCut(
        disk,
        [&] {
          CFiscalJournal journal;
          CJournalDisk::Point(journal);
          disk.fs.FailWriteAfter(iFail);
          RunTestTransaction(journal);
          disk.fs.FailWriteAfter(0);
        },
        [&](CFiscalJournal& reopened) {
          const std::string sJournal = disk.Journal();
          EXPECT_TRUE(sJournal == sBefore || sJournal == sMarked);
          EXPECT_EQ(reopened.iValid, 1);
          EXPECT_TRUE(disk.TagHolds());
        });
  }
}

// One object carries the journal's digest from commit to commit. Whatever mix of appends,
// writes past the end, overwrites of earlier bytes, failed commits, power cuts and reopens it
// goes through, the journal holds what was written (or, after a cut, what was there before the
// cut transaction) and its tag is the digest of the file as it stands.
TEST(JournalPowerCut, TheTagFollowsTheFileThroughAnyMixOfCommitsFailuresAndCuts) {
  constexpr int kSteps = 80;
  for (uint32_t dwSeed = 1; dwSeed <= 3; ++dwSeed) {
    SCOPED_TRACE("seed " + std::to_string(dwSeed));
    CJournalDisk disk;
    std::mt19937 rng(dwSeed);
    auto Below = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    auto pJournal = std::make_unique<CFiscalJournal>();
    CJournalDisk::Point(*pJournal);
    std::string sModel = disk.Journal();
    ASSERT_TRUE(disk.TagHolds());

    struct stWrite {
      uint64_t qwOffset;
      std::string sBytes;
    };
    // Anywhere after the header, so that a failure's mark leaves the header as a decode and
    // encode of it gives it back.
    auto RandomWrite = [&](size_t nSize) {
      stWrite write;
      const size_t nLength = 1 + Below(400);
      switch (Below(3)) {
        case 0:
          write.qwOffset = nSize;  // append
          break;
        case 1:
          write.qwOffset = nSize + 1 + Below(200);  // past the end: zeros between
          break;
        default:
          write.qwOffset = kJournalHeaderSize + Below(nSize - kJournalHeaderSize);
          break;
      }
      for (size_t i = 0; i < nLength; ++i) write.sBytes += static_cast<char>(rng());
      return write;
    };
    auto Apply = [](std::string& sFile, const stWrite& write) {
      const size_t nEnd = static_cast<size_t>(write.qwOffset) + write.sBytes.size();
      if (sFile.size() < nEnd) sFile.resize(nEnd, '\0');
      sFile.replace(static_cast<size_t>(write.qwOffset), write.sBytes.size(), write.sBytes);
    };
    auto Reopen = [&] {
      pJournal.reset();
      pJournal = std::make_unique<CFiscalJournal>();
      CJournalDisk::Point(*pJournal);
    };

    // The kinds of step, drawn alike; several writes come up twice as often as the others.
    enum : size_t { kOneWrite, kSeveralWrites, kSeveralWritesAgain, kFailedWrite, kCut, kReopen };
    for (int iStep = 0; iStep < kSteps; ++iStep) {
      const size_t nKind = Below(kReopen + 1);
      SCOPED_TRACE("step " + std::to_string(iStep) + ", kind " + std::to_string(nKind));
      if (nKind == kReopen) {
        Reopen();
      } else {
        std::vector<stWrite> writes;
        std::string sAfter = sModel;
        const size_t nWrites = nKind == kOneWrite ? 1 : 1 + Below(4);
        for (size_t i = 0; i < nWrites; ++i) {
          writes.push_back(RandomWrite(sAfter.size()));
          Apply(sAfter, writes.back());
        }
        const size_t nFailAt = 1 + Below(3);  // the record, or a write of the journal or tag
        const int64_t llCutAt = disk.fs.Events() + 1 + static_cast<int64_t>(Below(24));
        // A failed commit is undone and the day marked inconsistent in a transaction of its
        // own; half of them meet a cut as well, in the commit, its undoing or the mark.
        std::string sMarked = sModel;
        sMarked.replace(460, 4, std::string("\x01\0\0\0", 4));
        if (nKind == kFailedWrite) disk.fs.FailWriteAfter(static_cast<int>(nFailAt));
        if (nKind == kCut || (nKind == kFailedWrite && Below(2) == 0)) {
          disk.fs.CutPowerAfter(llCutAt);
        }
        pJournal->iOpenJournal();
        for (const auto& write : writes) {
          ASSERT_TRUE(pJournal->bWriteAt(write.qwOffset, write.sBytes.data(), write.sBytes.size()));
        }
        pJournal->CloseJournal();
        if (disk.fs.PowerIsCut()) {
          disk.fs.FailWriteAfter(0);
          disk.fs.Restart(static_cast<ePowerCut>(Below(3)), dwSeed + static_cast<uint32_t>(iStep));
          Reopen();
          const std::string sFound = disk.Journal();
          ASSERT_TRUE(sFound == sModel || sFound == (nKind == kFailedWrite ? sMarked : sAfter))
              << "cut after event " << llCutAt;
          sModel = sFound;
        } else {
          disk.fs.CutPowerAfter(-1);
          ASSERT_FALSE(disk.fs.WriteFailurePending());
          sModel = nKind == kFailedWrite ? sMarked : sAfter;
        }
      }
      ASSERT_TRUE(disk.Journal() == sModel) << disk.Journal().size() << " " << sModel.size();
      ASSERT_EQ(pJournal->iValid, 1);
      ASSERT_TRUE(disk.TagHolds());
      ASSERT_FALSE(disk.bTransactionPending());
    }
  }
}

}  // namespace
}  // namespace norvane::test
