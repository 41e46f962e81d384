// The in-memory file layer that the journal's power-cut tests stand on: what each way of
// finding the disk after a cut keeps.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/fake_fs.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Each test prepares files in the in-memory file system, then checks what can still be read after
// a restart or an injected failure. fs.Write leaves both bytes and name able to survive a cut,
// while the fixture's WriteAt leaves the name unsynced and syncs the bytes only on request.
// Because Restart changes the state, tests that try several cuts take a Snapshot first and Restore
// it before each one.
class CFakeFsTest : public ::testing::Test {
 protected:
  CFakeFsTest() {
    fs.MakeFolders("/fake/a");
    fs.MakeFolders("/fake/b");
  }

  // Writes bytes at an offset through a file opened for writing (created when missing).
  void WriteAt(const std::string& sPath, uint64_t qwOffset, const std::string& sBytes,
               bool bSync) {
    // A failed ASSERT here returns from this helper only; the calling test carries on.
    auto pFile = fs.OpenFile(sPath, kOpenRead | kOpenWrite | kOpenCreate);
    ASSERT_TRUE(pFile);
    ASSERT_EQ(pFile->WriteAt(sBytes.data(), sBytes.size(), qwOffset),
              static_cast<int64_t>(sBytes.size()));
    if (bSync) {
      ASSERT_TRUE(pFile->Sync());
    }
  }

  CFakeFs fs;
};

TEST_F(CFakeFsTest, SyncedBytesSurviveEveryCutAndUnsyncedOnesOnlySome) {
  fs.Write("/fake/a/f", std::string(1024, 'o'));
  WriteAt("/fake/a/f", 0, std::string(1024, 'n'), false);
  const auto pStart = fs.Snapshot();

  fs.Restart(ePowerCut::kSyncedOnly, 1);
  EXPECT_EQ(fs.Read("/fake/a/f"), std::string(1024, 'o'));

  fs.Restore(pStart);
  fs.Restart(ePowerCut::kTornLastWrite, 1);
  // The torn write stops at a sector boundary: of 1024 new bytes the first 512 arrive and the last
  // 512 stay old.
  EXPECT_EQ(fs.Read("/fake/a/f"), std::string(512, 'n') + std::string(512, 'o'));

  // Sector by sector: some seed keeps each sector's old bytes and some its new ones.
  bool abSeen[2][2] = {};
  for (uint32_t dwSeed = 1; dwSeed <= 16; ++dwSeed) {
    fs.Restore(pStart);
    fs.Restart(ePowerCut::kRandomUnsynced, dwSeed);
    std::string s = fs.Read("/fake/a/f");
    ASSERT_EQ(s.size(), 1024u);
    for (int iSector = 0; iSector < 2; ++iSector) {
      std::string sSector = s.substr(iSector * 512, 512);
      ASSERT_TRUE(sSector == std::string(512, 'o') || sSector == std::string(512, 'n'));
      // The first byte can stand for the whole sector because the assertion above has shown it to
      // be all old or all new.
      abSeen[iSector][sSector[0] == 'n'] = true;
    }
  }
  EXPECT_TRUE(abSeen[0][0] && abSeen[0][1] && abSeen[1][0] && abSeen[1][1]);
}

TEST_F(CFakeFsTest, NamesLastOnlyOnceTheirFolderIsSynced) {
  fs.Write("/fake/a/old", "old");
  // The sync covers the bytes but not the new name, so a synced-only cut loses the file even
  // though its data was synced.
  WriteAt("/fake/a/new", 0, "data", true);
  fs.RenameFile("/fake/a/old", "/fake/a/renamed");
  const auto pStart = fs.Snapshot();

  fs.Restart(ePowerCut::kSyncedOnly, 1);
  EXPECT_FALSE(fs.Exists("/fake/a/new"));
  EXPECT_EQ(fs.Read("/fake/a/old"), "old");
  EXPECT_FALSE(fs.Exists("/fake/a/renamed"));

  fs.Restore(pStart);
  // This cut keeps folder changes that were never synced, so both the new file and the rename
  // survive.
  fs.Restart(ePowerCut::kTornLastWrite, 1);
  EXPECT_EQ(fs.Read("/fake/a/new"), "data");
  EXPECT_EQ(fs.Read("/fake/a/renamed"), "old");

  fs.Restore(pStart);
  fs.SyncFolder("/fake/a");
  fs.Restart(ePowerCut::kSyncedOnly, 1);
  EXPECT_EQ(fs.Read("/fake/a/new"), "data");
  EXPECT_EQ(fs.Read("/fake/a/renamed"), "old");
}

TEST_F(CFakeFsTest, AFileRenamedToAnotherFolderIsInExactlyOnePlace) {
  fs.Write("/fake/a/day", "day");
  fs.Write("/fake/b/x", "x");
  fs.RenameFile("/fake/a/day", "/fake/b/day");
  fs.Write("/fake/b/y", "y");  // syncs folder b, and with it the rename
  const auto pStart = fs.Snapshot();
  for (ePowerCut eVariant : {ePowerCut::kTornLastWrite, ePowerCut::kSyncedOnly, ePowerCut::kRandomUnsynced}) {
    fs.Restore(pStart);
    fs.Restart(eVariant, 3);
    // Two bools that differ mean exactly one is true: the file is neither lost nor doubled.
    EXPECT_NE(fs.Exists("/fake/a/day"), fs.Exists("/fake/b/day"));
    EXPECT_TRUE(fs.Exists("/fake/b/day"));
  }
  // Without a sync of either folder, a restart finds it in one place or the other.
  fs.Restore(pStart);
  // The synced place is now folder b and the move back is pending, so either folder is a valid
  // result, but never both or neither.
  fs.RenameFile("/fake/b/day", "/fake/a/day");
  const auto pMoved = fs.Snapshot();
  for (uint32_t dwSeed = 1; dwSeed <= 8; ++dwSeed) {
    fs.Restore(pMoved);
    fs.Restart(ePowerCut::kRandomUnsynced, dwSeed);
    EXPECT_NE(fs.Exists("/fake/a/day"), fs.Exists("/fake/b/day"));
  }
}

TEST_F(CFakeFsTest, AfterTheCutNothingChangesUntilTheRestart) {
  fs.Write("/fake/a/f", "before");
  // One more event is let through, which the six-byte write below uses up; every change after it
  // is refused.
  fs.CutPowerAfter(fs.Events() + 1);
  WriteAt("/fake/a/f", 0, "after!", false);
  EXPECT_TRUE(fs.PowerIsCut());
  auto pFile = fs.OpenFile("/fake/a/f", kOpenRead | kOpenWrite);
  ASSERT_TRUE(pFile);
  EXPECT_EQ(pFile->WriteAt("x", 1, 0), -1);
  EXPECT_FALSE(pFile->Sync());
  EXPECT_FALSE(fs.RenameFile("/fake/a/f", "/fake/a/g"));
  EXPECT_FALSE(fs.DeleteFile("/fake/a/f"));
  EXPECT_FALSE(fs.OpenFile("/fake/a/new", kOpenWrite | kOpenCreate));
  char ac[6];
  // Until the restart, reads still see the unsynced write; only the restart drops it.
  EXPECT_EQ(pFile->ReadAt(ac, 6, 0), 6);
  EXPECT_EQ(std::string(ac, 6), "after!");

  fs.Restart(ePowerCut::kSyncedOnly, 1);
  EXPECT_EQ(pFile->ReadAt(ac, 6, 0), -1) << "a file opened before the cut is gone with it";
  EXPECT_EQ(fs.Read("/fake/a/f"), "before");
  EXPECT_TRUE(fs.RenameFile("/fake/a/f", "/fake/a/g"));
}

TEST_F(CFakeFsTest, AFullDiskFailsOneWriteWithoutChangingAnything) {
  fs.Write("/fake/a/f", "abc");
  auto pFile = fs.OpenFile("/fake/a/f", kOpenRead | kOpenWrite);
  // The second write from here fails, and only that one: X lands, Y is refused and leaves the b, Z
  // lands, giving "XbZ".
  fs.FailWriteAfter(2);
  EXPECT_EQ(pFile->WriteAt("X", 1, 0), 1);
  EXPECT_EQ(pFile->WriteAt("Y", 1, 1), -1);
  EXPECT_FALSE(fs.WriteFailurePending());
  EXPECT_EQ(pFile->WriteAt("Z", 1, 2), 1);
  EXPECT_EQ(fs.Read("/fake/a/f"), "XbZ");
}

TEST_F(CFakeFsTest, AFolderRefusingCreatesStillOpensTheFilesItHolds) {
  fs.Write("/fake/a/f", "abc");
  fs.FailCreateIn("/fake/a/", 1);
  EXPECT_TRUE(fs.OpenFile("/fake/a/g", kOpenWrite | kOpenCreate)) << "the one create allowed";
  for (int iFlags : {kOpenWrite | kOpenCreate, kOpenWrite | kOpenCreate | kOpenExclusive}) {
    // Cleared on each pass so that EACCES must come from this open and not from the previous one.
    errno = 0;
    EXPECT_FALSE(fs.OpenFile("/fake/a/h", iFlags));
    EXPECT_EQ(errno, EACCES);
  }
  EXPECT_FALSE(fs.Exists("/fake/a/h"));
  // The create flag on a file that already exists is not a create, so the refusal does not apply.
  auto pOld = fs.OpenFile("/fake/a/f", kOpenRead | kOpenWrite | kOpenCreate);
  ASSERT_TRUE(pOld);
  EXPECT_EQ(pOld->WriteAt("X", 1, 0), 1);
  EXPECT_EQ(fs.Read("/fake/a/f"), "Xbc");
  // The refusal covers the named folder alone, neither its subfolders nor its siblings.
  fs.MakeFolders("/fake/a/sub");
  EXPECT_TRUE(fs.OpenFile("/fake/a/sub/h", kOpenWrite | kOpenCreate));
  EXPECT_TRUE(fs.OpenFile("/fake/b/h", kOpenWrite | kOpenCreate));
  fs.FailCreateIn("");
  EXPECT_TRUE(fs.OpenFile("/fake/a/h", kOpenWrite | kOpenCreate));
}

TEST_F(CFakeFsTest, ALockIsHeldByOneHolderAtATime) {
  auto pFirst = fs.TryLockFile("/fake/a/lck");
  ASSERT_TRUE(pFirst);
  EXPECT_FALSE(fs.TryLockFile("/fake/a/lck"));
  EXPECT_TRUE(fs.TryLockFile("/fake/b/lck"));
  // Destroying the holder releases the lock; the unnamed locks in this test are likewise released
  // at the end of their own statement.
  pFirst.reset();
  EXPECT_TRUE(fs.TryLockFile("/fake/a/lck"));
  EXPECT_FALSE(fs.TryLockFile("/fake/missing/lck"));
}

TEST_F(CFakeFsTest, IdentityTellsAnEditFromTheFileAsItWas) {
  fs.Write("/fake/a/f", "abc");
  stFileIdentity before, after;
  ASSERT_TRUE(fs.GetIdentity("/fake/a/f", before));
  fs.Advance(1000);
  WriteAt("/fake/a/f", 0, "x", false);
  // With the time put back, and one byte of three overwritten so that the size stays 3, the
  // comparison has to notice the edit by something other than time or size.
  fs.SetModifiedNs("/fake/a/f", before.llModifiedNs);
  ASSERT_TRUE(fs.GetIdentity("/fake/a/f", after));
  EXPECT_EQ(after.llModifiedNs, before.llModifiedNs);
  EXPECT_EQ(after.qwSize, before.qwSize);
  EXPECT_FALSE(after == before);
}

}  // namespace
}  // namespace norvane::test
