// The root folder and what the library keeps under it: chosen without HOME from the password
// database, never a shared folder; refused, with every folder on the way to a file, when another
// user owns it or may write it; and a file under it is used only when it is this user's regular
// file, never reached through a link nor blocking on a FIFO.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "support/fake_env.h"
#include "support/fake_users.h"
#include "support/scoped_variables.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::CScopedVariables;
using test::ReadFileBytes;
using test::RunGuarded;
using test::WriteFileBytes;

constexpr uid_t kOtherUser = 65534;

// Without NORVANE_ROOT, XDG_DATA_HOME and HOME (a service started without a user), the root is
// under the home the password database gives, never under the shared /tmp.
TEST(DefaultRoot, WithoutHomeIsUnderThePasswordDatabasesHome) {
  const passwd* pEntry = ::getpwuid(::geteuid());
  if (pEntry == nullptr || pEntry->pw_dir == nullptr || pEntry->pw_dir[0] != '/') {
    GTEST_SKIP() << "this user has no home in the password database";
  }
  const std::string sHome = pEntry->pw_dir;
  const std::string sExpected = (sHome.ends_with('/') ? sHome : sHome + "/") + ".local/share/norvane";
  {
    CScopedVariables unset({{"NORVANE_ROOT", nullptr}, {"XDG_DATA_HOME", nullptr}, {"HOME", nullptr}});
    EXPECT_EQ(DefaultRootFolder(), sExpected);
    EXPECT_EQ(CPosixEnv().Root(), sExpected);
  }
  {
    CScopedVariables empty({{"NORVANE_ROOT", ""}, {"XDG_DATA_HOME", ""}, {"HOME", ""}});
    EXPECT_EQ(DefaultRootFolder(), sExpected) << "an empty HOME is no home";
  }
  {
    CScopedVariables given({{"NORVANE_ROOT", nullptr}, {"XDG_DATA_HOME", nullptr}, {"HOME", "/srv/pos"}});
    EXPECT_EQ(DefaultRootFolder(), "/srv/pos/.local/share/norvane") << "a HOME given is still taken";
  }
}

// Without any root (no home anywhere) nothing under the root is translated: every path is
// refused, and so under a root a relative variable made, each with its own fault.
TEST(DefaultRoot, NoRootRefusesEveryPathUnderIt) {
  test::CFakeEnv env;
  const std::string sMade = env.Root();
  env.SetRoot("");
  test::CScopedEnv scope(&env);
  std::string sFolder;
  EXPECT_EQ(env.CheckUnderRoot("/CF/x", sFolder), eRootFault::kNoRoot);
  EXPECT_TRUE(IsRefusedHostPath(HostPath("\\CF\\Logs\\kolog_01.txt")));
  EXPECT_TRUE(IsRefusedHostPath(HostPath("Norvane.xml")));
  EXPECT_EQ(HostPath("/srv/out/x"), "/srv/out/x") << "a host path the caller names stays";
  env.SetRoot("relative/norvane");
  EXPECT_EQ(env.CheckUnderRoot("relative/norvane/x", sFolder), eRootFault::kNotAbsolute);
  EXPECT_EQ(sFolder, "relative/norvane");
  EXPECT_TRUE(IsRefusedHostPath(HostPath("Norvane.xml")));
  env.SetRoot(sMade);
}

// The root each variable makes, a relative one included (refused as kNotAbsolute, naming it),
// and without HOME the home of the password database, or none without an entry there.
TEST(DefaultRoot, EachVariableOrThePasswordEntryMakesTheRoot) {
  test::CFakeUsers users("/home/kassia");
  struct stCase {
    const char* szName;
    const char* szRoot;
    const char* szData;
    const char* szHome;
    bool bHasEntry;
    const char* szExpected;
  };
  const stCase kCases[] = {
      {"NORVANE_ROOT", "/srv/pdv", "/x", "/y", true, "/srv/pdv"},
      {"a relative NORVANE_ROOT", "pdv", nullptr, "/y", true, "pdv"},
      {"XDG_DATA_HOME", nullptr, "/srv/dados", "/y", true, "/srv/dados/norvane"},
      {"a relative XDG_DATA_HOME", nullptr, "dados", "/y", true, "dados/norvane"},
      {"HOME", nullptr, nullptr, "/srv/casa/", true, "/srv/casa/.local/share/norvane"},
      {"a relative HOME", nullptr, nullptr, "casa", true, "casa/.local/share/norvane"},
      {"no HOME: the password entry's", nullptr, nullptr, nullptr, true, "/home/kassia/.local/share/norvane"},
      {"no HOME and no password entry", nullptr, nullptr, nullptr, false, ""},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CScopedVariables set({{"NORVANE_ROOT", c.szRoot}, {"XDG_DATA_HOME", c.szData}, {"HOME", c.szHome}});
    users.m_bHasEntry = c.bHasEntry;
    EXPECT_EQ(DefaultRootFolder(users), c.szExpected);
  }
}

// The root and each folder on the way to a file under it: this user's, and no one else may write
// it, its group only when that is the user's private group (primary, named as the user, no
// other member); above the root, root's folders and shared folders with the sticky bit (/tmp)
// pass too. A link is followed and the real folders that hold its target are judged, from "/":
// whoever may write one of them could put another folder in the target's place.
TEST(RootFolder, RefusedWhenAnotherUserOwnsOrMayWriteAFolderOnTheWay) {
  const bool bRoot = ::geteuid() == 0;
  test::CFakeEnv base;  // a folder of this user's, 0700, in which the cases are made
  const std::string sParent = base.Root() + "/parent";
  const std::string sRoot = sParent + "/root";
  const uint32_t dwGroup = static_cast<uint32_t>(::getegid());  // the group of what the cases make
  test::CFakeUsers shared;  // the folders' group is a team's, not the user's own
  shared.m_groups[dwGroup] = {"equipe", {}};
  const test::CFakeUsers own;  // the user's private group
  test::CFakeUsers withMember;
  withMember.m_groups[dwGroup] = {"kassia", {"kassia", "bruno"}};
  test::CFakeUsers notPrimary;  // named as the user, but another group is the user's primary
  notPrimary.m_user.dwGroup = dwGroup + 1;
  test::CFakeUsers othersPrimary;  // the user's private group by its entry, but another user's primary too
  othersPrimary.m_othersPrimary.insert(dwGroup);
  struct stCase {
    const char* szName;
    std::function<void()> make;
    eRootFault eExpected;
    const char* szRefused;  // under sParent; null when nothing is refused
    bool bNeedsRoot;
    const CUserLookup* pUsers = nullptr;  // null: the team's group
    const char* szRoot = nullptr;         // under sParent; null: sRoot
  };
  const auto folder = [](const std::string& s, unsigned uMode) {
    test::MakeFolders(s);
    ASSERT_EQ(::chmod(s.c_str(), uMode), 0);
  };
  const auto give = [](const std::string& s) { ASSERT_EQ(::chown(s.c_str(), kOtherUser, kOtherUser), 0); };
  const auto link = [](const std::string& sTarget, const std::string& sName) {
    ASSERT_EQ(::symlink(sTarget.c_str(), sName.c_str()), 0);
  };
  const auto groupHome = [&] {
    folder(sRoot, 0700);
    ASSERT_EQ(::chmod(sParent.c_str(), 0775), 0);
  };
  const std::vector<stCase> cases = {
      {"a root of this user's alone", [&] { folder(sRoot + "/CF/Logs", 0700); }, eRootFault::kNone, nullptr, false},
      {"a root others may read", [&] { folder(sRoot, 0755); folder(sRoot + "/CF/Logs", 0755); }, eRootFault::kNone,
       nullptr, false},
      {"a root not made yet", [] {}, eRootFault::kNone, nullptr, false},
      {"a root others may write", [&] { folder(sRoot, 0757); }, eRootFault::kOthersMayWrite, "/root", false},
      {"a root its group may write", [&] { folder(sRoot, 0770); }, eRootFault::kOthersMayWrite, "/root", false},
      {"a root shared with the sticky bit", [&] { folder(sRoot, 01777); }, eRootFault::kOthersMayWrite, "/root",
       false},
      {"a root another user made", [&] { folder(sRoot, 0700); give(sRoot); }, eRootFault::kOtherOwner, "/root",
       true},
      {"a file at the root's name", [&] { WriteFileBytes(sRoot, "x"); }, eRootFault::kNotAFolder, "/root", false},
      {"a folder below the root others may write", [&] { folder(sRoot, 0700); folder(sRoot + "/CF", 0777); },
       eRootFault::kOthersMayWrite, "/root/CF", false},
      {"a folder below the root another user made",
       [&] { folder(sRoot + "/CF/Logs", 0700); give(sRoot + "/CF/Logs"); }, eRootFault::kOtherOwner,
       "/root/CF/Logs", true},
      {"a parent others may write", [&] { folder(sRoot, 0700); ASSERT_EQ(::chmod(sParent.c_str(), 0777), 0); },
       eRootFault::kOthersMayWrite, "", false},
      {"a parent shared with the sticky bit", [&] { folder(sRoot, 0700); ASSERT_EQ(::chmod(sParent.c_str(), 01777), 0); },
       eRootFault::kNone, nullptr, false},
      {"a parent of another user's", [&] { folder(sRoot, 0700); give(sParent); }, eRootFault::kOtherOwner, "", true},
      // A home of umask 002: ~/.local and ~/.local/share 0775, of the user's private group.
      {"a parent its private group may write", groupHome, eRootFault::kNone, nullptr, false, &own},
      {"a root and a folder below it their private group may write",
       [&] { folder(sRoot, 0770); folder(sRoot + "/CF", 0775); }, eRootFault::kNone, nullptr, false, &own},
      {"a parent of a group with another member", groupHome, eRootFault::kOthersMayWrite, "", false, &withMember},
      {"a parent of a group not named as the user", groupHome, eRootFault::kOthersMayWrite, "", false, &shared},
      {"a parent of a group that is not the user's primary", groupHome, eRootFault::kOthersMayWrite, "", false,
       &notPrimary},
      {"a parent of a group another user has as primary", groupHome, eRootFault::kOthersMayWrite, "", false,
       &othersPrimary},
      {"a root and a folder below it a group another user has as primary may write",
       [&] { folder(sRoot, 0770); folder(sRoot + "/CF", 0775); }, eRootFault::kOthersMayWrite, "/root", false,
       &othersPrimary},
      {"a parent others may write, its group private",
       [&] { folder(sRoot, 0700); ASSERT_EQ(::chmod(sParent.c_str(), 0777), 0); }, eRootFault::kOthersMayWrite, "",
       false, &own},
      {"a link of this user's to a folder of this user's",
       [&] { folder(sParent + "/real", 0700); link("real", sRoot); }, eRootFault::kNone, nullptr, false},
      {"a link to a folder others may write",
       [&] { folder(sParent + "/real", 0777); link("real", sRoot); }, eRootFault::kOthersMayWrite, "/real", false},
      {"a link to a folder of this user's in a folder others may write",
       [&] {
         folder(sParent + "/shared/real", 0700);
         ASSERT_EQ(::chmod((sParent + "/shared").c_str(), 0777), 0);
         link(sParent + "/shared/real", sRoot);
       },
       eRootFault::kOthersMayWrite, "/shared", false},
      {"a link to a folder of this user's in a shared folder with the sticky bit",
       [&] {
         folder(sParent + "/shared/real", 0700);
         ASSERT_EQ(::chmod((sParent + "/shared").c_str(), 01777), 0);
         link(sParent + "/shared/real", sRoot);
       },
       eRootFault::kNone, nullptr, false},
      {"a link below the root to a folder in a folder others may write",
       [&] {
         folder(sRoot, 0700);
         folder(sParent + "/shared/cf", 0700);
         ASSERT_EQ(::chmod((sParent + "/shared").c_str(), 0777), 0);
         link(sParent + "/shared/cf", sRoot + "/CF");
       },
       eRootFault::kOthersMayWrite, "/shared", false},
      // Below the root only folders are judged: what is asked through anything else fails by itself.
      {"a link below the root that leads nowhere",
       [&] { folder(sRoot, 0700); link(sParent + "/gone", sRoot + "/CF"); }, eRootFault::kNone, nullptr, false},
      {"a file below the root where a folder goes",
       [&] { folder(sRoot, 0700); WriteFileBytes(sRoot + "/CF", "x"); }, eRootFault::kNone, nullptr, false},
      {"a link above the root that leads nowhere",
       [&] { link(sParent + "/gone", sRoot); }, eRootFault::kNotAFolder, "/root", false},
      // A link's owner may point it elsewhere at any time: only this user's or root's is followed.
      {"a link below the root of another user's to a folder of this user's",
       [&] {
         folder(sRoot, 0700);
         folder(sParent + "/real", 0700);
         link(sParent + "/real", sRoot + "/CF");
         ASSERT_EQ(::lchown((sRoot + "/CF").c_str(), kOtherUser, kOtherUser), 0);
       },
       eRootFault::kOtherOwner, "/root/CF", true},
      {"a link above the root of another user's, in a shared folder, to a folder of this user's",
       [&] {
         folder(sParent + "/shared", 01777);
         folder(sParent + "/mine/root", 0700);
         link(sParent + "/mine", sParent + "/shared/olink");
         ASSERT_EQ(::lchown((sParent + "/shared/olink").c_str(), kOtherUser, kOtherUser), 0);
       },
       eRootFault::kOtherOwner, "/shared/olink", true, nullptr, "/shared/olink/root"},
      {"a link above the root of this user's, in a shared folder, to a folder of this user's",
       [&] {
         folder(sParent + "/shared", 01777);
         folder(sParent + "/mine/root", 0700);
         link(sParent + "/mine", sParent + "/shared/olink");
       },
       eRootFault::kNone, nullptr, false, nullptr, "/shared/olink/root"},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    if (c.bNeedsRoot && !bRoot) continue;
    std::filesystem::remove_all(sParent);
    test::MakeFolders(sParent);
    ::chmod(sParent.c_str(), 0700);
    c.make();
    test::CFakeEnv env;
    const std::string sCaseRoot = c.szRoot != nullptr ? sParent + c.szRoot : sRoot;
    env.SetRoot(sCaseRoot);
    env.SetUserLookup(c.pUsers != nullptr ? c.pUsers : &shared);
    std::string sFolder;
    EXPECT_EQ(env.CheckUnderRoot(sCaseRoot + "/CF/Logs/kolog_01.txt", sFolder), c.eExpected);
    if (c.szRefused != nullptr) {
      EXPECT_EQ(sFolder, sParent + c.szRefused);
    }
    // Every path under the root goes the same way; the folder named last counts as well.
    test::CScopedEnv scope(&env);
    EXPECT_EQ(IsRefusedHostPath(HostPath("\\CF\\Logs\\")), c.eExpected != eRootFault::kNone);
    env.SetRoot(base.Root() + "/unused");  // so the fake's clean-up leaves the cases alone
  }
}

// A path refused for its root is reported, and nothing is made or written in that root: not
// a folder, not the registry's key, not a file.
TEST(RootFolder, ARefusedRootIsReportedAndNothingIsMadeInIt) {
  static std::vector<std::pair<std::string, eRootFault>> s_reported;
  s_reported.clear();
  SetRootRefusalReporter([](const std::string& sFolder, eRootFault eFault) { s_reported.emplace_back(sFolder, eFault); });
  test::CFakeEnv env;
  test::CScopedEnv scope(&env);
  ASSERT_EQ(::chmod(env.Root().c_str(), 0777), 0);
  EXPECT_TRUE(IsRefusedHostPath(HostPath("\\CF\\Korva\\")));
  EXPECT_FALSE(EnsureHostFolder(HostPath("\\CF\\Korva\\")));
  CRegistryKey key;
  EXPECT_FALSE(key.Open("SOFTWARE\\KORVA\\Norvane", true));
  CFileStream file;
  EXPECT_FALSE(file.Open("\\Norvane.xml", "w"));
  SetRootRefusalReporter(nullptr);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(env.Root())) names.push_back(entry.path().string());
  EXPECT_EQ(names, std::vector<std::string>{});
  ASSERT_FALSE(s_reported.empty());
  EXPECT_EQ(s_reported.front(), std::make_pair(env.Root(), eRootFault::kOthersMayWrite));
  ::chmod(env.Root().c_str(), 0700);
}

// What the library makes under the root is its owner's alone, whatever the umask: the root
// itself, its folders and the registry's keys.
TEST(RootFolder, FoldersMadeUnderTheRootAndTheRegistryAreTheOwnersAlone) {
  test::CFakeEnv base;
  test::CFakeEnv env;
  env.SetRoot(base.Root() + "/norvane");
  test::CScopedEnv scope(&env);
  const mode_t uOld = ::umask(0);
  const bool bMade = EnsureHostFolder(HostPath("\\CF\\Korva\\"));
  CRegistryKey key;
  const bool bKey = key.Open("SOFTWARE\\KORVA\\Norvane", true) && key.SetDword("Log", 1);
  ::umask(uOld);
  ASSERT_TRUE(bMade);
  ASSERT_TRUE(bKey);
  for (const std::string& s : {env.Root(), env.Root() + "/CF", env.Root() + "/CF/Korva", env.Root() + "/Registry",
                               env.Root() + "/Registry/SOFTWARE/KORVA"}) {
    struct stat st;
    ASSERT_EQ(::lstat(s.c_str(), &st), 0) << s;
    EXPECT_EQ(st.st_mode & 07777, 0700u) << s;
  }
  struct stat st;
  ASSERT_EQ(::lstat(CRegistryKey::KeyFile("SOFTWARE\\KORVA\\Norvane").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  env.SetRoot(base.Root() + "/unused");
}

// Under the root a file is opened only when it is this user's regular file: a link, a FIFO (no
// wait for a reader or a writer), a device or another user's file at its name is neither read
// nor written, and what the link leads to stays as it was.
TEST(RootFolder, AFileUnderTheRootIsOnlyThisUsersRegularFile) {
  const bool bRoot = ::geteuid() == 0;
  test::CFakeEnv env;
  test::CScopedEnv scope(&env);
  const std::string sName = env.Host("\\CF\\kept.txt");
  const std::string sTarget = env.Root() + "/target.txt";
  struct stCase {
    const char* szName;
    std::function<void()> plant;
    bool bNeedsRoot;
  };
  const std::vector<stCase> cases = {
      {"a link to a file of this user's", [&] { ASSERT_EQ(::symlink(sTarget.c_str(), sName.c_str()), 0); }, false},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(sName.c_str(), 0666), 0); }, false},
      {"a link to a device", [&] { ASSERT_EQ(::symlink("/dev/zero", sName.c_str()), 0); }, false},
      {"another user's file", [&] {
         WriteFileBytes(sName, "theirs");
         ASSERT_EQ(::chmod(sName.c_str(), 0666), 0);
         ASSERT_EQ(::chown(sName.c_str(), kOtherUser, kOtherUser), 0);
       },
       true},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    if (c.bNeedsRoot && !bRoot) continue;
    std::filesystem::remove_all(env.Host("\\CF"));
    test::MakeFolders(env.Host("\\CF"));
    WriteFileBytes(sTarget, "target");
    c.plant();
    for (const char* szMode : {"r", "rb", "a", "w", "r+"}) {
      SCOPED_TRACE(szMode);
      const int iOpened = RunGuarded([&] {
        CFileStream file;
        if (!file.Open("\\CF\\kept.txt", szMode, 0600)) return 0;
        file.Puts("written");
        file.Close();
        return 1;
      });
      EXPECT_EQ(iOpened, 0) << "1: opened, -1: it blocked";
    }
    EXPECT_EQ(ReadFileBytes(sTarget), "target");
    if (c.bNeedsRoot) {
      EXPECT_EQ(ReadFileBytes(sName), "theirs");
    }
  }
  std::filesystem::remove_all(env.Host("\\CF"));
  test::MakeFolders(env.Host("\\CF"));
  CFileStream own;
  ASSERT_TRUE(own.Open("\\CF\\kept.txt", "w", 0600));
  EXPECT_TRUE(own.Puts("own"));
  EXPECT_TRUE(own.Close());
  ASSERT_TRUE(own.Open("\\CF\\kept.txt", "r"));
  std::string sLine;
  EXPECT_TRUE(own.GetLine(sLine));
  EXPECT_EQ(sLine, "own");
}

// A lock file is this user's regular file: a FIFO or another user's file at its name is not
// locked nor kept open, wherever it stands.
TEST(OwnFileFlag, ALockIsTakenOnlyOnThisUsersRegularFile) {
  test::CFakeEnv env;
  test::CScopedEnv scope(&env);
  const std::string sFifo = env.Root() + "/fifo.lock";
  ASSERT_EQ(::mkfifo(sFifo.c_str(), 0666), 0);
  EXPECT_EQ(Env()->TryLockFile(sFifo), nullptr);
  if (::geteuid() == 0) {
    const std::string sTheirs = env.Root() + "/theirs.lock";
    WriteFileBytes(sTheirs, "");
    ASSERT_EQ(::chown(sTheirs.c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(Env()->TryLockFile(sTheirs), nullptr);
  }
  EXPECT_NE(Env()->TryLockFile(env.Root() + "/own.lock"), nullptr);
}

// kOpenOwnFile anywhere (beside a caller's file): a new file is made with the mode given, an own
// file with one name is taken, and a second name of a file is not.
TEST(OwnFileFlag, TakesOnlyAFileOfThisUsersWithOneName) {
  test::CFakeEnv env;
  const std::string sFolder = env.Root() + "/outside";
  test::MakeFolders(sFolder);
  test::CFakeEnv other;  // the files are outside this root
  test::CScopedEnv scope(&other);
  const std::string sName = sFolder + "/report.txt";
  const mode_t uOld = ::umask(0);
  auto pNew = Env()->OpenFile(sName, kOpenWrite | kOpenCreate | kOpenAppend | kOpenOwnFile, 0600);
  ::umask(uOld);
  ASSERT_NE(pNew, nullptr);
  pNew.reset();
  struct stat st;
  ASSERT_EQ(::lstat(sName.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_NE(Env()->OpenFile(sName, kOpenWrite | kOpenAppend | kOpenOwnFile), nullptr);
  ASSERT_EQ(::link(sName.c_str(), (sFolder + "/second").c_str()), 0);
  EXPECT_EQ(Env()->OpenFile(sName, kOpenWrite | kOpenAppend | kOpenOwnFile), nullptr);
  EXPECT_NE(Env()->OpenFile(sName, kOpenWrite | kOpenAppend), nullptr) << "without the flag, as before";
}


// The system's password database, walked whole: a group that another user's entry names as
// primary is not private, one no entry names is.
TEST(PrivateGroup, TheSystemDatabaseTellsWhetherAnotherUserHasAGroupAsPrimary) {
  std::set<gid_t> others, all;
  ::setpwent();
  while (const passwd* pEntry = ::getpwent()) {
    all.insert(pEntry->pw_gid);
    if (pEntry->pw_uid != ::geteuid()) others.insert(pEntry->pw_gid);
  }
  ::endpwent();
  if (others.empty()) GTEST_SKIP() << "the password database lists no other user";
  EXPECT_TRUE(SystemUsers().OthersHavePrimaryGroup(static_cast<uint32_t>(*others.begin())));
  gid_t unused = 4000000;
  while (all.count(unused) != 0) ++unused;
  EXPECT_FALSE(SystemUsers().OthersHavePrimaryGroup(static_cast<uint32_t>(unused)));
}

}  // namespace
}  // namespace norvane
