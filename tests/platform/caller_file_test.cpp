// The one rule for a name the caller gives to read as the user's data or to write into in place:
// another user's file is refused in a folder that users other than its owner and root may write
// (sticky or not), and taken, as any readable regular file, in a folder only its owner may write.
// The other user is a real second uid where the tests run as root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/caller_file.h"
#include "support/fake_env.h"
#include "support/caller_ways.h"
#include "support/other_user.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::eCallerWay;
using test::MakeSharedFolder;
using test::ReadFileBytes;
using test::stCallerWayCase;
using test::WriteFileBytes;

class CallerFileTest : public ::testing::Test {
 protected:
  CallerFileTest() : m_scope(&m_env) {}
  // A file in a folder of the mode given, the second user's when bOthers.
  std::string FileIn(const char* szFolder, unsigned uFolderMode, bool bOthers) {
    const std::string sFile = MakeSharedFolder(m_outside.Root(), szFolder, uFolderMode) + "/dump.bin";
    WriteFileBytes(sFile, "the dump");
    ::chmod(sFile.c_str(), 0666);
    if (bOthers) {
      EXPECT_EQ(::chown(sFile.c_str(), test::kOtherUser, test::kOtherGroup), 0);
    }
    return sFile;
  }
  test::CFakeEnv m_env;
  test::CScopedEnv m_scope;
  test::CFakeEnv m_outside;  // holds the folders, outside the root (where every file is the user's own)
};

TEST_F(CallerFileTest, AnotherUsersFileIsRefusedWhereOthersMayWriteTheFolder) {
  if (!test::bOtherUserPlayable()) GTEST_SKIP() << "the file must be another user's";
  struct stCase {
    const char* szFolder;
    unsigned uMode;
    bool bOthers;
    eCallerFileFault eExpected;
  } const cases[] = {
      {"sticky", 01777, true, eCallerFileFault::kOthersFileInShared},
      {"group", 0770, true, eCallerFileFault::kOthersFileInShared},
      {"setgid", 02770, true, eCallerFileFault::kOthersFileInShared},
      {"world", 0777, true, eCallerFileFault::kOthersFileInShared},
      {"own", 0755, true, eCallerFileFault::kNone},
      {"own-sticky", 01777, false, eCallerFileFault::kNone},
      {"own-group", 0770, false, eCallerFileFault::kNone},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szFolder);
    const std::string sFile = FileIn(c.szFolder, c.uMode, c.bOthers);
    EXPECT_EQ(eCheckCallerFile(sFile), c.eExpected);
    for (const int iFlags : {int{kOpenRead}, kOpenRead | kOpenWrite}) {
      eCallerFileFault eFault = eCallerFileFault::kNotOpened;
      const bool bOpened = OpenCallerFile(sFile, iFlags, eFault) != nullptr;
      EXPECT_EQ(bOpened, c.eExpected == eCallerFileFault::kNone) << iFlags;
      EXPECT_EQ(eFault, c.eExpected) << iFlags;
    }
  }
}

// Whatever stands at the final name that is not a regular file is refused with its own cause,
// the user's own link too; so is a way through something that is no folder.
TEST_F(CallerFileTest, ALinkAFifoAFolderOrNothingAtTheNameIsRefusedWithItsCause) {
  const std::string sFolder = MakeSharedFolder(m_outside.Root(), "own", 0755);
  WriteFileBytes(sFolder + "/real.bin", "bytes");
  ASSERT_EQ(::symlink((sFolder + "/real.bin").c_str(), (sFolder + "/link.bin").c_str()), 0);
  ASSERT_EQ(::mkfifo((sFolder + "/fifo.bin").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir((sFolder + "/folder.bin").c_str(), 0700), 0);
  const struct {
    const char* szName;
    eCallerFileFault eFault;
  } cases[] = {
      {"/link.bin", eCallerFileFault::kLinkAtName},
      {"/fifo.bin", eCallerFileFault::kNotRegular},
      {"/folder.bin", eCallerFileFault::kNotRegular},
      {"/missing.bin", eCallerFileFault::kMissing},
      {"/missing/real.bin", eCallerFileFault::kMissing},
      {"/real.bin/x", eCallerFileFault::kNotAFolderOnWay},
      {"/real.bin", eCallerFileFault::kNone},
      {"/./folder.bin/../real.bin", eCallerFileFault::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(eCheckCallerFile(sFolder + c.szName), c.eFault);
    EXPECT_STRNE(CallerFileFaultText(c.eFault), "");
  }
  EXPECT_EQ(eCheckCallerFile("/dev/null"), eCallerFileFault::kNotRegular);
}

// Each way another user could give a call a file of theirs at the user's name (a link of theirs
// at it, a folder or a link of theirs in place of the user's subfolder, in group and setgid
// folders) is refused with its cause, and so is the user's own link at the name; the user's own
// file in the user's folder, in a group folder and behind the user's own link to a folder is
// opened, to read and to write, and read as the user's bytes.
TEST_F(CallerFileTest, EachWayToAFileIsJudgedWholeNotByItsLastName) {
  const struct {
    eCallerWay eWay;
    eCallerFileFault eFault;
  } expected[] = {
      {eCallerWay::kOthersLinkAtName, eCallerFileFault::kLinkAtName},
      {eCallerWay::kOthersLinkAtNameSetgid, eCallerFileFault::kLinkAtName},
      {eCallerWay::kOthersFolderInPlace, eCallerFileFault::kOthersFolderOnWay},
      {eCallerWay::kOthersLinkOnWay, eCallerFileFault::kOthersFolderOnWay},
      {eCallerWay::kOwnLinkAtName, eCallerFileFault::kLinkAtName},
      {eCallerWay::kOwnFileOwnFolder, eCallerFileFault::kNone},
      {eCallerWay::kOwnFileGroupFolder, eCallerFileFault::kNone},
      {eCallerWay::kOwnLinkToFolder, eCallerFileFault::kNone},
  };
  int iTag = 0;
  for (const stCallerWayCase& way : test::CallerWays()) {
    SCOPED_TRACE(way.szName);
    eCallerFileFault eExpected = eCallerFileFault::kNotOpened;
    for (const auto& e : expected) {
      if (e.eWay == way.eWay) eExpected = e.eFault;
    }
    const std::string sName = test::MakeCallerWay(way.eWay, m_outside.Root(), std::to_string(++iTag).c_str(),
                                                  "dump.bin", "the user's dump", "the other user's dump");
    for (const int iFlags : {int{kOpenRead}, kOpenRead | kOpenWrite}) {
      eCallerFileFault eFault = eCallerFileFault::kNotOpened;
      std::unique_ptr<CRawFile> pFile = OpenCallerFile(sName, iFlags, eFault);
      EXPECT_EQ(eFault, eExpected) << iFlags;
      ASSERT_EQ(pFile != nullptr, way.bTaken) << iFlags;
      if (!pFile) continue;
      std::string sRead(64, '\0');
      sRead.resize(static_cast<size_t>(std::max<int64_t>(pFile->ReadAt(sRead.data(), sRead.size(), 0), 0)));
      EXPECT_EQ(sRead, "the user's dump");
    }
  }
}

// A link on the way is followed only when it is the user's or root's, wherever it stands; the
// folders its target leads through are judged as any on the way.
TEST_F(CallerFileTest, ALinkOnTheWayIsFollowedOnlyWhenItIsTheUsersOrRoots) {
  if (!test::bOtherUserPlayable()) GTEST_SKIP() << "the link must be another user's";
  const std::string sOwn = MakeSharedFolder(m_outside.Root(), "own", 0755);
  WriteFileBytes(sOwn + "/real/dump.bin", "the user's dump");
  ASSERT_EQ(::symlink("real", (sOwn + "/mine").c_str()), 0);
  ASSERT_EQ(::symlink((sOwn + "/real").c_str(), (sOwn + "/theirs").c_str()), 0);
  ASSERT_EQ(::lchown((sOwn + "/theirs").c_str(), test::kOtherUser, test::kOtherGroup), 0);
  EXPECT_EQ(eCheckCallerFile(sOwn + "/mine/dump.bin"), eCallerFileFault::kNone);
  EXPECT_EQ(eCheckCallerFile(sOwn + "/theirs/dump.bin"), eCallerFileFault::kOthersLinkOnWay);
  // The user's link into a shared folder, to another user's folder there: refused there.
  const std::string sShared = MakeSharedFolder(m_outside.Root(), "shared", 01777);
  ASSERT_EQ(::mkdir((sShared + "/others").c_str(), 0755), 0);
  WriteFileBytes(sShared + "/others/dump.bin", "the other user's dump");
  ASSERT_EQ(::chown((sShared + "/others").c_str(), test::kOtherUser, test::kOtherGroup), 0);
  ASSERT_EQ(::symlink((sShared + "/others").c_str(), (sOwn + "/into").c_str()), 0);
  EXPECT_EQ(eCheckCallerFile(sOwn + "/into/dump.bin"), eCallerFileFault::kOthersFolderOnWay);
  // A loop of the user's own links ends.
  ASSERT_EQ(::symlink("loop2", (sOwn + "/loop1").c_str()), 0);
  ASSERT_EQ(::symlink("loop1", (sOwn + "/loop2").c_str()), 0);
  EXPECT_EQ(eCheckCallerFile(sOwn + "/loop1/dump.bin"), eCallerFileFault::kNotOpened);
}

// The rename gives the new name to the file the walk found, through the folder it holds: never
// over a file that stands at the new name, and never to a file another user put at the found
// name after the walk.
TEST_F(CallerFileTest, ANameIsGivenOnlyToTheFileTheWalkFound) {
  const std::string sFolder = MakeSharedFolder(m_outside.Root(), "group", 0770);
  const std::string sFile = sFolder + "/in_CTP.txt";
  auto open = [&](std::unique_ptr<CCallerFolder>& pFolder) {
    eCallerFileFault eFault = eCallerFileFault::kNotOpened;
    std::unique_ptr<CRawFile> pFile = OpenCallerFile(sFile, kOpenRead, eFault, &pFolder);
    EXPECT_EQ(eFault, eCallerFileFault::kNone);
    return pFile;
  };
  WriteFileBytes(sFile, "the user's file");
  {
    std::unique_ptr<CCallerFolder> pFolder;
    std::unique_ptr<CRawFile> pFile = open(pFolder);
    ASSERT_TRUE(pFile && pFolder);
    WriteFileBytes(sFolder + "/taken.txt", "an earlier file");
    EXPECT_FALSE(pFolder->GiveName(*pFile, "taken.txt"));
    EXPECT_EQ(ReadFileBytes(sFolder + "/taken.txt"), "an earlier file");
    EXPECT_FALSE(pFolder->GiveName(*pFile, "../escaped.txt"));
    ASSERT_TRUE(pFolder->GiveName(*pFile, "new.txt"));
    EXPECT_EQ(ReadFileBytes(sFolder + "/new.txt"), "the user's file");
    EXPECT_FALSE(std::filesystem::exists(sFile));
  }
  WriteFileBytes(sFile, "the user's file");
  {
    std::unique_ptr<CCallerFolder> pFolder;
    std::unique_ptr<CRawFile> pFile = open(pFolder);
    ASSERT_TRUE(pFile && pFolder);
    // Another member moves the user's file away and puts theirs at the name.
    ASSERT_EQ(std::rename(sFile.c_str(), (sFolder + "/moved.txt").c_str()), 0);
    WriteFileBytes(sFile, "the other user's file");
    if (test::bOtherUserPlayable()) {
      ASSERT_EQ(::chown(sFile.c_str(), test::kOtherUser, test::kOtherGroup), 0);
    }
    ASSERT_TRUE(pFolder->GiveName(*pFile, "named.txt"));
    EXPECT_EQ(ReadFileBytes(sFolder + "/named.txt"), "the user's file");
    EXPECT_EQ(ReadFileBytes(sFile), "the other user's file") << "left where it was put";
  }
}

// A run reads its caller's file by name after judging it: inside a hold, that read reaches the
// file judged, though a member of a group folder put a file of another user at the name since;
// a write, a name not judged and a read after the hold reach what stands at the name.
TEST_F(CallerFileTest, AHeldFileIsWhatTheRunReadsByItsName) {
  const std::string sFile = FileIn("group", 0770, false);
  const std::string sFolder = sFile.substr(0, sFile.rfind('/'));
  auto read = [](const std::string& sPath, int iFlags) {
    std::unique_ptr<CRawFile> pFile = Env()->OpenFile(sPath, iFlags);
    if (!pFile) return std::string("(not opened)");
    std::string s(64, '\0');
    const int64_t n = pFile->ReadAt(s.data(), s.size(), 0);
    s.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return s;
  };
  {
    CCallerFileHold hold;
    ASSERT_EQ(eCheckCallerFile(sFile), eCallerFileFault::kNone);
    WriteFileBytes(sFolder + "/forged.bin", "a forged dump");
    if (test::bOtherUserPlayable()) {
      EXPECT_EQ(::chown((sFolder + "/forged.bin").c_str(), test::kOtherUser, test::kOtherGroup), 0);
    }
    ASSERT_EQ(std::rename((sFolder + "/forged.bin").c_str(), sFile.c_str()), 0);
    EXPECT_EQ(read(sFile, kOpenRead), "the dump");
    EXPECT_EQ(read(sFile, kOpenRead), "the dump") << "each read starts at the file's start";
    EXPECT_EQ(read(sFile, kOpenRead | kOpenWrite), "a forged dump");
    WriteFileBytes(sFolder + "/other.bin", "not judged");
    EXPECT_EQ(read(sFolder + "/other.bin", kOpenRead), "not judged");
  }
  EXPECT_EQ(read(sFile, kOpenRead), "a forged dump");
  // Judged outside a hold, nothing is held.
  EXPECT_EQ(eCheckCallerFile(sFolder + "/other.bin"), eCallerFileFault::kNone);
  WriteFileBytes(sFolder + "/new.bin", "replaced");
  ASSERT_EQ(std::rename((sFolder + "/new.bin").c_str(), (sFolder + "/other.bin").c_str()), 0);
  EXPECT_EQ(read(sFolder + "/other.bin", kOpenRead), "replaced");
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane
