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
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/caller_file.h"
#include "platform/caller_way.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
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
// a write and a read after the hold reach what stands at the name, and take it only when it is
// the user's (another user's file in a folder others may write is refused); a name not judged is
// read as it stands.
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
    const std::string sForged = test::bOtherUserPlayable() ? "(not opened)" : "a forged dump";
    EXPECT_EQ(read(sFile, kOpenRead | kOpenWrite), sForged);
    WriteFileBytes(sFolder + "/other.bin", "not judged");
    EXPECT_EQ(read(sFolder + "/other.bin", kOpenRead), "not judged");
  }
  EXPECT_EQ(read(sFile, kOpenRead), test::bOtherUserPlayable() ? "(not opened)" : "a forged dump");
  // Judged outside a hold, nothing is held.
  EXPECT_EQ(eCheckCallerFile(sFolder + "/other.bin"), eCallerFileFault::kNone);
  WriteFileBytes(sFolder + "/new.bin", "replaced");
  ASSERT_EQ(std::rename((sFolder + "/new.bin").c_str(), (sFolder + "/other.bin").c_str()), 0);
  EXPECT_EQ(read(sFolder + "/other.bin", kOpenRead), "replaced");
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane

namespace norvane {
namespace NORVANE_UNITY_ID {

// Every primitive of the file layer that takes a caller's name walks it: another user's folder
// in place of the user's subfolder refuses each (errno EACCES, the refusal reported with its
// cause and path), and nothing is made or changed in that folder.
TEST(CallerWayPrimitives, EachPrimitiveRefusesAnotherUsersFolderOnTheWay) {
  if (!test::bOtherUserPlayable()) GTEST_SKIP() << "the folder must be another user's";
  test::CFakeEnv env;
  test::CScopedEnv scope(&env);
  test::CFakeEnv outside;
  const std::string sShared = MakeSharedFolder(outside.Root(), "group", 0770);
  const std::string sSub = sShared + "/sub";
  ASSERT_EQ(::mkdir(sSub.c_str(), 0777), 0);
  ::chmod(sSub.c_str(), 0777);
  WriteFileBytes(sSub + "/file.bin", "the other user's");
  ASSERT_EQ(::chown((sSub + "/file.bin").c_str(), test::kOtherUser, test::kOtherGroup), 0);
  ASSERT_EQ(::chown(sSub.c_str(), test::kOtherUser, test::kOtherGroup), 0);
  static std::vector<std::pair<std::string, eCallerFileFault>> reported;
  reported.clear();
  SetWayRefusalReporter([](const std::string& sPath, eCallerFileFault eFault) { reported.emplace_back(sPath, eFault); });
  CEnv& e = *Env();
  const std::string sFile = sSub + "/file.bin", sNew = sSub + "/new.bin";
  stNameInfo info;
  stFileIdentity identity;
  unsigned uMode = 0;
  std::vector<stFolderEntry> entries;
  const struct {
    const char* szPrimitive;
    std::function<bool()> use;  // true when it acted
  } primitives[] = {
      {"OpenFile to read", [&] { return e.OpenFile(sFile, kOpenRead) != nullptr; }},
      {"OpenFile to make", [&] { return e.OpenFile(sNew, kOpenWrite | kOpenCreate, 0600) != nullptr; }},
      {"OpenNoFollow", [&] { return e.OpenNoFollow(sFile, info) != nullptr; }},
      {"Exists", [&] { return e.Exists(sFile); }},
      {"IsFolder", [&] { return e.IsFolder(sSub + "/."); }},
      {"LookAtName", [&] { return e.LookAtName(sFile, info); }},
      {"GetIdentity", [&] { return e.GetIdentity(sFile, identity); }},
      {"GetPermissions", [&] { return e.GetPermissions(sFile, uMode); }},
      {"SetPermissions", [&] { return e.SetPermissions(sFile, 0666); }},
      {"DeleteFile", [&] { return e.DeleteFile(sFile); }},
      {"RenameFile", [&] { return e.RenameFile(sFile, sNew); }},
      {"RenameFileNoReplace", [&] { return e.RenameFileNoReplace(sFile, sNew); }},
      {"CreateFolder", [&] { return e.CreateFolder(sSub + "/made", 0700) != eCreateFolder::kFailed; }},
      {"DeleteFolder", [&] { return e.DeleteFolder(sSub + "/made"); }},
      {"ListFolder", [&] { return e.ListFolder(sSub, entries); }},
      {"SyncFolder", [&] { return e.SyncFolder(sSub); }},
      {"IsOwnPlainFile", [&] { return e.IsOwnPlainFile(sFile); }},
      {"TryLockFile", [&] { return e.TryLockFile(sSub + "/lock") != nullptr; }},
      {"TryLockFolder", [&] { return e.TryLockFolder(sSub + "/.") != nullptr; }},
      {"RemoveUnheld", [&] { return e.RemoveUnheld(sFile, false); }},
  };
  for (const auto& primitive : primitives) {
    SCOPED_TRACE(primitive.szPrimitive);
    reported.clear();
    errno = 0;
    EXPECT_FALSE(primitive.use());
    EXPECT_EQ(errno, EACCES);
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(reported.front().first.starts_with(sSub)) << reported.front().first;
    EXPECT_EQ(reported.front().second, eCallerFileFault::kOthersFolderOnWay);
  }
  SetWayRefusalReporter(nullptr);
  EXPECT_EQ(ReadFileBytes(sFile), "the other user's");
  EXPECT_FALSE(std::filesystem::exists(sNew));
  EXPECT_FALSE(std::filesystem::exists(sSub + "/made"));
}

// ".." reaches either the folder the walk came through or a folder judged as a name of its own
// parent: the user's way through ".." is taken, and so is one after a folder of the user's that
// nobody moved; a folder moved into another user's folder while the walk stands in it is not.
TEST(CallerWayPrimitives, DotDotIsJudgedAsTheFolderItReaches) {
  if (!test::bOtherUserPlayable()) GTEST_SKIP() << "the folder must be another user's";
  test::CFakeEnv env;
  test::CScopedEnv scope(&env);
  test::CFakeEnv outside;
  const std::string sShared = MakeSharedFolder(outside.Root(), "group", 0770);
  WriteFileBytes(sShared + "/dump.bin", "the user's dump");
  MakeSharedFolder(sShared, "w", 0770);
  auto read = [](const std::string& sPath) {
    std::string s;
    std::unique_ptr<CRawFile> pFile = Env()->OpenFile(sPath, kOpenRead);
    return pFile && ReadWholeFile(*pFile, s) ? s : std::string("(not opened)");
  };
  EXPECT_EQ(read(sShared + "/w/../dump.bin"), "the user's dump");
  eCallerFileFault eFault = eCallerFileFault::kNotOpened;
  EXPECT_NE(OpenCallerFile(sShared + "/w/../dump.bin", kOpenRead, eFault), nullptr);
  // The other user moves w into a folder of theirs, with a dump of theirs beside it.
  ASSERT_EQ(::mkdir((sShared + "/theirs").c_str(), 0777), 0);
  WriteFileBytes(sShared + "/theirs/dump.bin", "the other user's dump");
  ASSERT_EQ(::chown((sShared + "/theirs/dump.bin").c_str(), test::kOtherUser, test::kOtherGroup), 0);
  ASSERT_EQ(::chown((sShared + "/theirs").c_str(), test::kOtherUser, test::kOtherGroup), 0);
  static std::string s_sShared;
  s_sShared = sShared;
  SetWayStepHook([](const std::string& sName) {
    if (sName == "w") ::rename((s_sShared + "/w").c_str(), (s_sShared + "/theirs/w").c_str());
  });
  EXPECT_EQ(OpenCallerFile(sShared + "/w/../dump.bin", kOpenRead, eFault), nullptr);
  EXPECT_EQ(eFault, eCallerFileFault::kOthersFolderOnWay);
  SetWayStepHook(nullptr);
  EXPECT_EQ(read(sShared + "/theirs/dump.bin"), "(not opened)");
  // Named through the other user's folder, it is refused there.
  EXPECT_EQ(OpenCallerFile(sShared + "/theirs/w/../dump.bin", kOpenRead, eFault), nullptr);
  EXPECT_EQ(eFault, eCallerFileFault::kOthersFolderOnWay);
}

// A name ending in a separator names a folder, as the kernel reads it: the walk refuses it as a
// file, in the host spelling and in the library's own, never reading the file before it.
TEST(CallerWayPrimitives, ANameEndingInASeparatorIsNoFile) {
  test::CFakeEnv env;
  test::CScopedEnv scope(&env);
  test::CFakeEnv outside;
  WriteFileBytes(outside.Root() + "/dump.bin", "the user's dump");
  for (const std::string& sName : {outside.Root() + "/dump.bin/", outside.Root() + "/dump.bin//"}) {
    SCOPED_TRACE(sName);
    EXPECT_EQ(eCheckCallerFile(sName), eCallerFileFault::kNotRegular);
    EXPECT_EQ(Env()->OpenFile(sName, kOpenRead), nullptr);
  }
  EXPECT_EQ(eCheckCallerFile(HostPath(outside.Root() + "\\dump.bin\\")), eCallerFileFault::kNotRegular);
  EXPECT_EQ(eCheckCallerFile(outside.Root() + "/dump.bin"), eCallerFileFault::kNone);
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane
