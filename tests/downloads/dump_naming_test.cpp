// How a call's downloads take their names, on the in-memory disk that loses power at any change:
// a single download, both memories of a paired call, a split detail tape alone and with the
// fiscal memory. Each dump is written whole to a temporary of its own and none is named before
// every one is whole; a cut anywhere leaves at every name a whole file, the earlier one or the
// killed call's, and no later call ever puts an earlier file back; the next good call leaves
// exactly its files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "downloads/dump_file.h"
#include "platform/env.h"
#include "writers/writer_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A call's dumps: the destinations it claims (each with whether it is a detail tape that may
// split) and the files it writes, in order.
struct stShape {
  const char* szName;
  std::vector<std::pair<std::string, bool>> claims;
  std::vector<std::string> files;
};

const stShape kShapes[] = {
    {"a single download", {}, {"whole.bin"}},
    {"both memories", {{"mf.bin", false}, {"mfd.bin", true}}, {"mf.bin", "mfd.bin"}},
    {"a split detail tape", {{"tape.bin", true}}, {"tape_0.MFD", "tape_1.MFD", "tape_2.MFD"}},
    {"both memories, the tape split", {{"mf.bin", false}, {"mfd.bin", true}}, {"mf.bin", "mfd_0.MFD", "mfd_1.MFD", "mfd_2.MFD"}},
};

std::string Out(const std::string& sName) { return "\\out\\" + sName; }

// The bytes a call tagged sTag downloads for sName: long enough for a torn write to show.
std::string Bytes(const std::string& sTag, const std::string& sName) {
  std::string sBytes = sTag + " " + sName + "\n";
  while (sBytes.size() < 3000) sBytes += sBytes;
  return sBytes;
}

// Runs the call: every dump of the shape written, committed and named; true when all took their
// names. The dump nCutAt (when given) is cut short, as by a printer that stops answering.
bool bCall(const stShape& shape, const std::string& sTag, size_t nCutAt = SIZE_MAX) {
  CDumpSet set;
  for (const auto& [sClaim, bTape] : shape.claims) set.Claim(Out(sClaim), bTape);
  for (size_t i = 0; i < shape.files.size(); ++i) {
    CDumpFile dump;
    const std::string sBytes = Bytes(sTag, shape.files[i]);
    if (!dump.Create(Out(shape.files[i]))) return false;
    if (i == nCutAt) {
      dump.Write(sBytes.data(), sBytes.size() / 2);
      return false;
    }
    if (!dump.Write(sBytes.data(), sBytes.size()) || !dump.Commit()) return false;
  }
  return set.bPublish();
}

constexpr const char* kTags[] = {"earlier", "new", "newer", "failed"};

// What the output folder holds: each file by the call whose whole file it is, else by its size.
std::map<std::string, std::string> Folder(CFakeFs& fs) {
  std::map<std::string, std::string> files;
  for (const std::string& sName : fs.Files(fs.Host("\\out"))) {
    const std::string sBytes = fs.Read(fs.Host(Out(sName)));
    files[sName] = std::to_string(sBytes.size()) + " bytes";
    for (const char* szTag : kTags) {
      if (sBytes == Bytes(szTag, sName)) files[sName] = szTag;
    }
  }
  return files;
}

// The folder after a good call tagged sTag: its files and nothing else.
std::map<std::string, std::string> CallsSet(const stShape& shape, const std::string& sTag) {
  std::map<std::string, std::string> files;
  for (const std::string& sFile : shape.files) files[sFile] = sTag;
  return files;
}

// The renames onto a name of the shape since event llAfter.
int RenamesOntoNames(const CFakeFs& fs, const stShape& shape, int64_t llAfter) {
  const std::string sTrace = fs.EventTrace();
  int n = 0;
  for (size_t nLine = 0; nLine < sTrace.size();) {
    const size_t nEnd = std::min(sTrace.find('\n', nLine), sTrace.size());
    const std::string sLine = sTrace.substr(nLine, nEnd - nLine);
    nLine = nEnd + 1;
    const size_t nColon = sLine.find(": rename ");
    if (nColon == std::string::npos || std::stoll(sLine.substr(0, nColon)) <= llAfter) continue;
    for (const std::string& sFile : shape.files) {
      if (sLine.ends_with(" to " + fs.Host(Out(sFile)))) ++n;
    }
  }
  return n;
}

// Earlier files at every name of the shape but its last, which has none.
void WriteEarlier(CFakeFs& fs, const stShape& shape) {
  for (size_t i = 0; i + 1 < shape.files.size(); ++i) {
    fs.Write(fs.Host(Out(shape.files[i])), Bytes("earlier", shape.files[i]), 0644);
  }
}

// Each name holds the earlier call's file (or nothing, where there was none) or the cut call's,
// whole. The number of names that hold the cut call's.
size_t ExpectWholeFilesOfEitherCall(CFakeFs& fs, const stShape& shape) {
  const std::map<std::string, std::string> found = Folder(fs);
  size_t nNew = 0;
  for (size_t i = 0; i < shape.files.size(); ++i) {
    const std::string& sFile = shape.files[i];
    const bool bHadOne = i + 1 < shape.files.size();
    const auto it = found.find(sFile);
    const std::string sHeld = it == found.end() ? "nothing" : it->second;
    EXPECT_TRUE(sHeld == (bHadOne ? "earlier" : "nothing") || sHeld == "new") << sFile << " holds " << sHeld;
    if (sHeld == "new") ++nNew;
  }
  return nNew;
}

// Runs the call once whole on a disk that holds the earlier files, then again from the same
// disk cut after each event the whole call made; atCut gets the disk as the cut left it (the
// power still off), the event cut after and the call's number of events.
void ForEveryCut(const stShape& shape, const std::function<void(CFakeFs&, int64_t, int64_t)>& atCut) {
  CWriterDisk disk;
  CFakeFs& fs = disk.fs;
  WriteEarlier(fs, shape);
  const auto pBefore = fs.Snapshot();
  const int64_t llFirst = fs.Events();
  ASSERT_TRUE(bCall(shape, "new"));
  const int64_t llLast = fs.Events();
  ASSERT_EQ(Folder(fs), CallsSet(shape, "new"));
  for (int64_t llCut = llFirst; llCut < llLast; ++llCut) {
    fs.Restore(pBefore);
    fs.CutPowerAfter(llCut);
    bCall(shape, "new");
    atCut(fs, llCut - llFirst, llLast - llFirst);
  }
}

TEST(DumpNamingTest, APowerCutAnywhereLeavesWholeFilesAndTheNextCallItsWholeSet) {
  for (const stShape& shape : kShapes) {
    SCOPED_TRACE(shape.szName);
    // How many names a cut left new: every count from none to all is met (a kill between two
    // renames leaves a set some new and some earlier).
    std::vector<bool> seen(shape.files.size() + 1, false);
    ForEveryCut(shape, [&](CFakeFs& fs, int64_t llCut, int64_t llEvents) {
      const auto pCut = fs.Snapshot();
      for (const ePowerCut eVariant : {ePowerCut::kSyncedOnly, ePowerCut::kTornLastWrite}) {
        SCOPED_TRACE("cut after event " + std::to_string(llCut) + " of " + std::to_string(llEvents) +
                     (eVariant == ePowerCut::kSyncedOnly ? ", synced only" : ", last write torn"));
        fs.Restore(pCut);
        fs.Restart(eVariant, 7);
        seen[ExpectWholeFilesOfEitherCall(fs, shape)] = true;
        ASSERT_TRUE(bCall(shape, "newer"));
        EXPECT_EQ(Folder(fs), CallsSet(shape, "newer")) << "no temporary left, nothing else touched";
      }
    });
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<std::ptrdiff_t>(seen.size()))
        << ::testing::PrintToString(seen);
  }
}

// After a cut, the user moves the first output away and the next call fails: nothing comes back
// at that name and every other name keeps what the cut left.
TEST(DumpNamingTest, NoLaterCallPutsAnEarlierFileBack) {
  for (const stShape& shape : kShapes) {
    SCOPED_TRACE(shape.szName);
    ForEveryCut(shape, [&](CFakeFs& fs, int64_t llCut, int64_t) {
      SCOPED_TRACE("cut after event " + std::to_string(llCut));
      fs.Restart(ePowerCut::kTornLastWrite, 7);
      const std::string sMoved = fs.Host(Out(shape.files.front()));
      if (fs.Exists(sMoved)) {
        fs.MakeFolders(fs.Host("\\kept"));
        ASSERT_TRUE(fs.RenameFile(sMoved, fs.Host("\\kept\\moved")));
      }
      const std::map<std::string, std::string> left = Folder(fs);
      // The call fails at its first dump, or at its last once the others are whole.
      for (const size_t nCutAt : {size_t{0}, shape.files.size() - 1}) {
        EXPECT_FALSE(bCall(shape, "failed", nCutAt));
        std::map<std::string, std::string> now = Folder(fs);
        // The cut call's temporaries may go; nothing else changes and nothing is added.
        for (const auto& [sName, sBytes] : left) {
          if (sName.find(".partial") != std::string::npos && now.count(sName) == 0) now[sName] = sBytes;
        }
        EXPECT_EQ(now, left) << "the failed call leaves nothing behind and brings nothing back";
      }
    });
  }
}

// The temporaries a killed download left go at the next download of the destination, whether
// the tape comes split or whole either time; a live download's stay.
TEST(DumpNamingTest, TheNextDownloadOfADestinationRemovesWhatDeadOnesLeftOfItsNames) {
  const stShape kWholeTape = {"the tape whole", {{"tape.bin", true}}, {"tape.bin"}};
  const std::vector<std::string> kDead = {"tape.bin.0123456789ab.partial", "tape_0.MFD.0123456789ab.partial",
                                          "tape_2.MFD.a1b2c3d4e5f6.partial"};
  for (const stShape* pShape : {&kWholeTape, &kShapes[2]}) {
    SCOPED_TRACE(pShape->szName);
    CWriterDisk disk;
    CFakeFs& fs = disk.fs;
    for (const std::string& sDead : kDead) fs.Write(fs.Host(Out(sDead)), "left by a killed download");
    const std::string sLive = fs.Host(Out("tape_1.MFD.5a5a5a5a5a5a.partial"));
    fs.Write(sLive, "a live download's");
    const std::unique_ptr<CFileLock> pLive = fs.TryLockFile(sLive);
    ASSERT_TRUE(bCall(*pShape, "new"));
    std::map<std::string, std::string> expected = CallsSet(*pShape, "new");
    expected["tape_1.MFD.5a5a5a5a5a5a.partial"] = std::to_string(std::string("a live download's").size()) + " bytes";
    EXPECT_EQ(Folder(fs), expected);
  }
}

// A folder at any name of the set refuses the call before anything is named: every earlier file
// stays byte for byte and no temporary is left.
TEST(DumpNamingTest, AFolderAtAnyNameRefusesTheWholeSet) {
  for (const stShape& shape : kShapes) {
    for (const std::string& sBlocked : shape.files) {
      SCOPED_TRACE(std::string(shape.szName) + ", a folder at " + sBlocked);
      CWriterDisk disk;
      CFakeFs& fs = disk.fs;
      WriteEarlier(fs, shape);
      if (fs.Exists(fs.Host(Out(sBlocked)))) {
        ASSERT_TRUE(fs.DeleteFile(fs.Host(Out(sBlocked))));
      }
      fs.MakeFolders(fs.Host(Out(sBlocked)));
      const std::map<std::string, std::string> before = Folder(fs);
      const int64_t llFirst = fs.Events();
      EXPECT_FALSE(bCall(shape, "new"));
      EXPECT_EQ(Folder(fs), before);
      EXPECT_EQ(RenamesOntoNames(fs, shape, llFirst), 0) << "nothing named\n" << fs.EventTrace();
      EXPECT_TRUE(fs.IsFolder(fs.Host(Out(sBlocked))));
    }
  }
}

}  // namespace
}  // namespace norvane::test
