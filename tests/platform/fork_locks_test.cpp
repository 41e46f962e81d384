// The library's locks and its own mutexes across processes and forks: the output lock lives in
// the one folder every process of the user shares whatever its root, and is refused there when
// that folder is not this user's alone; a child that forks and never execs keeps no lock of a
// dead parent; a child forked while a thread of the parent was inside the library's mutexes
// or the C library's zone functions still runs its own calls; the log's clock gives what the C
// library gives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "crypto/random_bytes.h"
#include "platform/file_stream.h"
#include "platform/fork_safety.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "platform/serial_device.h"
#include "support/fake_env.h"
#include "support/fake_users.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::ReadFileBytes;
using test::WriteFileBytes;

int ModeOf(const std::string& sHost) {
  struct stat st;
  if (::lstat(sHost.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

std::vector<std::string> NamesIn(const std::string& sHost) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(sHost, error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// A line from a pipe (without its "\n"); empty at the end.
std::string ReadLine(int fd) {
  std::string sLine;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') sLine.push_back(c);
  return sLine;
}

bool WriteAll(int fd, const std::string& s) { return ::write(fd, s.data(), s.size()) == static_cast<ssize_t>(s.size()); }

// The refusals the lock folder reports, in order.
std::vector<eLockPlaceFault> g_reported;
void RecordLockPlace(const std::string&, eLockPlaceFault eFault) { g_reported.push_back(eFault); }

// A root of its own, and a home and a runtime folder of its own in place of the user's, so the
// checks of the lock folder can be tried on what is planted there. The runtime folder is
// missing until a test makes it.
class UserLockFolderTest : public ::testing::Test {
 protected:
  UserLockFolderTest() : m_scope(&m_env) {
    m_sHome = m_env.Root() + "/home";
    m_sRuntime = m_env.Root() + "/run";
    test::MakeFolders(m_sHome);
    ::chmod(m_sHome.c_str(), 0700);
    m_env.SetLockHome(m_sHome);
    m_env.SetLockRuntime(m_sRuntime);
    // What the tests make has a team's group, not the user's private one, unless a test says so.
    m_users.m_groups[m_users.m_user.dwGroup].sName = "equipe";
    m_env.SetUserLookup(&m_users);
    g_reported.clear();
    SetLockPlaceReporter(&RecordLockPlace);
  }
  ~UserLockFolderTest() override { SetLockPlaceReporter(nullptr); }

  std::unique_ptr<CFileLock> Take(const std::string& sName) {
    stLockRefusal refusal;
    return m_env.TryLockUserWide(sName, refusal);
  }

  test::CFakeUsers m_users;
  test::CFakeEnv m_env;
  test::CScopedEnv m_scope;
  std::string m_sHome;
  std::string m_sRuntime;
};

// Made 0700 in the home when missing, whatever the umask; one holder per name; the file goes
// with its holder, so the folder holds the locks of live runs only.
TEST_F(UserLockFolderTest, MadeForTheUserAloneAndEmptiedAsItsLocksAreLetGo) {
  const std::string sFolder = m_env.UserLockFolder();
  EXPECT_EQ(sFolder, m_sHome + "/.norvane-locks");
  const mode_t uOld = ::umask(0077 | 0200);
  auto pFirst = Take("a.lock");
  ::umask(uOld);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(ModeOf(sFolder), 0700);
  EXPECT_EQ(ModeOf(sFolder + "/a.lock") & 0077, 0);
  EXPECT_EQ(Take("a.lock"), nullptr) << "held";
  auto pOther = Take("b.lock");
  EXPECT_NE(pOther, nullptr) << "another name, another lock";
  pFirst.reset();
  pOther.reset();
  EXPECT_EQ(NamesIn(sFolder), std::vector<std::string>{});
  EXPECT_NE(Take("a.lock"), nullptr) << "free again";
  EXPECT_TRUE(g_reported.empty());
}

// A folder that is not this user's alone is refused, reported and left as it is; nothing is
// made through a link planted at its name.
TEST_F(UserLockFolderTest, AFolderNotTheUsersAloneIsRefusedAndLeftAsItIs) {
  const std::string sFolder = m_env.UserLockFolder();
  const std::string sElsewhere = m_env.Root() + "/elsewhere";
  const bool bRoot = ::geteuid() == 0;
  struct stCase {
    const char* szName;
    std::function<void()> plant;
    std::optional<eLockPlaceFault> eFault;
  };
  const std::vector<stCase> cases = {
      {"a link to a folder", [&] { ASSERT_EQ(::symlink(sElsewhere.c_str(), sFolder.c_str()), 0); },
       eLockPlaceFault::kNotAFolder},
      {"a file", [&] { WriteFileBytes(sFolder, "x"); }, eLockPlaceFault::kNotAFolder},
      {"open to the group", [&] { ASSERT_EQ(::mkdir(sFolder.c_str(), 0750), 0); ::chmod(sFolder.c_str(), 0750); },
       eLockPlaceFault::kWrongMode},
      {"closed to its owner", [&] { ASSERT_EQ(::mkdir(sFolder.c_str(), 0500), 0); ::chmod(sFolder.c_str(), 0500); },
       eLockPlaceFault::kWrongMode},
      {"another user's", [&] {
         ASSERT_EQ(::mkdir(sFolder.c_str(), 0700), 0);
         if (bRoot) {
           ASSERT_EQ(::chown(sFolder.c_str(), 65534, 65534), 0);
         }
       },
       bRoot ? std::optional(eLockPlaceFault::kOtherOwner) : std::nullopt},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    std::filesystem::remove_all(sElsewhere);
    test::MakeFolders(sElsewhere);
    ::chmod(sFolder.c_str(), 0700);
    std::filesystem::remove_all(sFolder);
    g_reported.clear();
    c.plant();
    stLockRefusal refusal;
    auto pLock = m_env.TryLockUserWide("a.lock", refusal);
    if (!c.eFault) {
      EXPECT_NE(pLock, nullptr) << "only root can give the folder away";
      continue;
    }
    EXPECT_EQ(pLock, nullptr);
    EXPECT_EQ(refusal.eWhy, eLockRefusal::kNoPlace);
    EXPECT_EQ(refusal.sFolder, sFolder);
    EXPECT_EQ(g_reported, std::vector<eLockPlaceFault>{*c.eFault});
    EXPECT_EQ(NamesIn(sElsewhere), std::vector<std::string>{}) << "nothing made through the link";
  }
  ::chmod(sFolder.c_str(), 0700);
}

// The home holds the folder only when no other user can make or replace it there; else the
// runtime folder does, when it is this user's alone; else the root does, when it is this
// user's and no one else may write it (a user without a home, with a root of its own); else
// every lock is refused and reported, never taken in a place another user controls.
TEST_F(UserLockFolderTest, AHomeOthersMayWriteGivesWayToTheRuntimeFolderThenTheRootElseNothing) {
  const bool bRoot = ::geteuid() == 0;
  const std::string sInHome = m_sHome + "/.norvane-locks";
  const std::string sInRuntime = m_sRuntime + "/norvane-locks";
  const std::string sInRoot = m_env.Root() + "/.norvane-locks";
  struct stCase {
    const char* szName;
    unsigned uHomeMode;          // 0: no home at all
    bool bOtherUsersHome;        // owned by another user (root only)
    unsigned uRuntimeMode;       // 0: no runtime folder
    unsigned uRootMode;          // the root's
    const char* szFolder;        // where the lock goes; null: refused
    bool bPrivateGroup = false;  // the folders' group is the user's private group
  };
  const stCase kCases[] = {
      {"a home of the user's alone", 0700, false, 0700, 0700, "home"},
      {"a home others may read", 0755, false, 0, 0700, "home"},
      {"a home the group may write", 0770, false, 0700, 0700, "runtime"},
      {"a home the user's private group may write", 0770, false, 0700, 0700, "home", true},
      {"no home, no runtime folder, a root the user's private group may write", 0, false, 0, 0770, "root", true},
      {"a home anyone may write", 01777, false, 0700, 0700, "runtime"},
      {"another user's home", 0700, true, 0700, 0700, "runtime"},
      {"no home", 0, false, 0700, 0700, "runtime"},
      {"no home, a runtime folder others may enter", 0, false, 0755, 0700, "root"},
      {"a home the group may write, no runtime folder", 0770, false, 0, 0755, "root"},
      {"no home, no runtime folder", 0, false, 0, 0700, "root"},
      {"no home, no runtime folder, a root others may write", 0, false, 0, 0757, nullptr},
      {"no home, no runtime folder, a root the group may write", 0, false, 0, 0770, nullptr},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    if (c.bOtherUsersHome && !bRoot) continue;
    m_users.m_groups[m_users.m_user.dwGroup].sName = c.bPrivateGroup ? m_users.m_user.sName : "equipe";
    ASSERT_EQ(::chmod(m_env.Root().c_str(), 0700), 0);
    std::filesystem::remove_all(m_sHome);
    std::filesystem::remove_all(m_sRuntime);
    std::filesystem::remove_all(sInRoot);
    if (c.uHomeMode != 0) {
      ASSERT_EQ(::mkdir(m_sHome.c_str(), 0700), 0);
      ASSERT_EQ(::chmod(m_sHome.c_str(), c.uHomeMode), 0);
      if (c.bOtherUsersHome) {
        ASSERT_EQ(::chown(m_sHome.c_str(), 65534, 65534), 0);
      }
    }
    if (c.uRuntimeMode != 0) {
      ASSERT_EQ(::mkdir(m_sRuntime.c_str(), 0700), 0);
      ASSERT_EQ(::chmod(m_sRuntime.c_str(), c.uRuntimeMode), 0);
    }
    ASSERT_EQ(::chmod(m_env.Root().c_str(), c.uRootMode), 0);
    g_reported.clear();
    stLockRefusal refusal;
    auto pLock = m_env.TryLockUserWide("a.lock", refusal);
    if (c.szFolder == nullptr) {
      EXPECT_EQ(pLock, nullptr);
      EXPECT_EQ(refusal.eWhy, eLockRefusal::kNoPlace);
      EXPECT_EQ(g_reported, std::vector<eLockPlaceFault>{eLockPlaceFault::kNoPlace});
      EXPECT_EQ(refusal.sFolder, sInHome) << "the folder the user would mend, in the home the database names";
      EXPECT_EQ(ModeOf(sInHome), -1);
      EXPECT_EQ(ModeOf(sInRuntime), -1);
      EXPECT_EQ(ModeOf(sInRoot), -1);
      continue;
    }
    const std::string sWhere = c.szFolder;
    const std::string sExpected = sWhere == "home" ? sInHome : sWhere == "runtime" ? sInRuntime : sInRoot;
    ASSERT_NE(pLock, nullptr);
    EXPECT_EQ(m_env.UserLockFolder(), sExpected);
    EXPECT_EQ(ModeOf(sExpected), 0700);
    EXPECT_EQ(ModeOf(sExpected + "/a.lock") & 0777, 0600);
    for (const std::string& sOther : {sInHome, sInRuntime, sInRoot}) {
      if (sOther != sExpected) {
        EXPECT_EQ(ModeOf(sOther), -1) << "one place only";
      }
    }
    EXPECT_TRUE(g_reported.empty());
  }
  ::chmod(m_env.Root().c_str(), 0700);
}

// A user whose home and runtime folder cannot hold the locks (a service whose home is
// "/nonexistent", a dynamic user) but whose root is its own takes the output lock there, and
// one prefix is still one lock for every run of that root.
TEST_F(UserLockFolderTest, AUserWithoutAHomeTakesTheOutputLockInItsOwnRoot) {
  m_env.SetLockHome("/nonexistent");
  test::MakeFolders(m_env.Host("\\out"));
  const std::string sPrefix = m_env.Host("\\out") + "/day";
  stLockRefusal refusal;
  auto pHeld = LockOutputPrefix("", sPrefix, &refusal);
  ASSERT_NE(pHeld, nullptr) << refusal.sFolder;
  EXPECT_EQ(m_env.UserLockFolder(), m_env.Root() + "/.norvane-locks");
  EXPECT_EQ(LockOutputPrefix("", sPrefix, &refusal), nullptr);
  EXPECT_EQ(refusal.eWhy, eLockRefusal::kHeld);
  EXPECT_TRUE(g_reported.empty());
}

// Why a lock was not taken: held by another, no usable place, or a file that cannot be made
// there (here a folder stands at the lock file's name).
TEST_F(UserLockFolderTest, ARefusalSaysWhy) {
  const std::string sFolder = m_env.UserLockFolder();
  stLockRefusal refusal;
  {
    auto pHeld = Take("a.lock");
    ASSERT_NE(pHeld, nullptr);
    EXPECT_EQ(m_env.TryLockUserWide("a.lock", refusal), nullptr);
    EXPECT_EQ(refusal.eWhy, eLockRefusal::kHeld);
    EXPECT_EQ(refusal.sFolder, sFolder);
  }
  ASSERT_EQ(::mkdir((sFolder + "/a.lock").c_str(), 0700), 0);
  EXPECT_EQ(m_env.TryLockUserWide("a.lock", refusal), nullptr);
  EXPECT_EQ(refusal.eWhy, eLockRefusal::kNotOpened);
  EXPECT_EQ(refusal.iError, EISDIR);
  // A lock is this user's regular file: a FIFO or another user's file at its name would be
  // taken by every run alike, and is left as it stands.
  const std::string sFifo = sFolder + "/c.lock";
  ASSERT_EQ(::mkfifo(sFifo.c_str(), 0600), 0);
  EXPECT_EQ(m_env.TryLockUserWide("c.lock", refusal), nullptr);
  EXPECT_EQ(refusal.eWhy, eLockRefusal::kNotOwnFile);
  struct stat st;
  ASSERT_EQ(::lstat(sFifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  if (::geteuid() == 0) {
    WriteFileBytes(sFolder + "/d.lock", "");
    ASSERT_EQ(::chown((sFolder + "/d.lock").c_str(), 65534, 65534), 0);
    EXPECT_EQ(m_env.TryLockUserWide("d.lock", refusal), nullptr);
    EXPECT_EQ(refusal.eWhy, eLockRefusal::kNotOwnFile);
  }
  m_env.SetLockHome(m_env.Root() + "/missing");
  ASSERT_EQ(::chmod(m_env.Root().c_str(), 0757), 0);  // nor a root no one else may write
  EXPECT_EQ(m_env.TryLockUserWide("b.lock", refusal), nullptr);
  ::chmod(m_env.Root().c_str(), 0700);
  EXPECT_EQ(refusal.eWhy, eLockRefusal::kNoPlace);
  EXPECT_EQ(refusal.sFolder, m_env.Root() + "/missing/.norvane-locks");
}

// The place comes from the password database, whatever the environment names: a service or a
// cron job without HOME or a runtime folder finds the same one, and neither a shared /tmp nor
// a variable another program set moves it.
TEST(UserLockPlace, IsTheHomeThePasswordDatabaseGivesWhateverTheEnvironmentSays) {
  const passwd* pEntry = ::getpwuid(::geteuid());
  if (pEntry == nullptr || pEntry->pw_dir == nullptr || pEntry->pw_dir[0] != '/') {
    GTEST_SKIP() << "this user has no home in the password database";
  }
  const std::string sHome = pEntry->pw_dir;
  CPosixEnv env;
  const std::string sBefore = env.UserLockFolder();
  if (sBefore != (sHome.ends_with('/') ? sHome : sHome + "/") + ".norvane-locks") {
    GTEST_SKIP() << "this user's home " << sHome << " cannot hold the lock folder (" << sBefore << ")";
  }
  test::CFakeEnv planted;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* szName : {"HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "TMPDIR", "NORVANE_ROOT"}) {
    const char* szOld = ::getenv(szName);
    saved.emplace_back(szName, szOld ? std::optional<std::string>(szOld) : std::nullopt);
    ::setenv(szName, planted.Root().c_str(), 1);
  }
  EXPECT_EQ(CPosixEnv().UserLockFolder(), sBefore);
  for (const char* szName : {"HOME", "XDG_RUNTIME_DIR"}) ::unsetenv(szName);
  EXPECT_EQ(CPosixEnv().UserLockFolder(), sBefore);
  for (const auto& [sName, old] : saved) {
    if (old) {
      ::setenv(sName.c_str(), old->c_str(), 1);
    } else {
      ::unsetenv(sName.c_str());
    }
  }
}

// Whatever another user plants at the old shared name /tmp/norvane-<user id> (a folder of
// theirs open to all, a link, a file), the runs of this user take their locks. Tried in a
// mount namespace of its own with a /tmp of its own, so the machine's /tmp is never touched.
TEST(UserLockPlace, WhatAnotherUserPutsInTmpStopsNoRun) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, for a /tmp of its own and another user's folder";
  int aiReport[2];
  ASSERT_EQ(::pipe(aiReport), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(aiReport[0]);
    alarm(60);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0) {
      WriteAll(aiReport[1], "skip\n");
      ::_exit(0);
    }
    const std::string sOld = "/tmp/norvane-" + std::to_string(::geteuid());
    std::string sResults;
    const std::function<bool()> kPlants[] = {
        [&] { return ::mkdir(sOld.c_str(), 0777) == 0 && ::chmod(sOld.c_str(), 0777) == 0 &&
                     ::chown(sOld.c_str(), 65534, 65534) == 0; },
        [&] { return ::symlink("/tmp/elsewhere", sOld.c_str()) == 0; },
        [&] { return ::close(::open(sOld.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666)) == 0; },
    };
    for (const auto& plant : kPlants) {
      std::filesystem::remove_all(sOld);
      if (!plant()) {
        sResults += "unplanted ";
        continue;
      }
      // A root and an output folder of their own, in the private /tmp.
      test::CFakeEnv env;
      test::CScopedEnv scope(&env);
      test::MakeFolders(env.Host("\\out"));
      stLockRefusal refusal;
      const auto pLock = LockOutputPrefix("", env.Host("\\out") + "/day", &refusal);
      sResults += pLock ? "taken " : "refused(" + refusal.sFolder + ") ";
    }
    WriteAll(aiReport[1], sResults + "\n");
    ::_exit(0);
  }
  ASSERT_GT(pid, 0);
  ::close(aiReport[1]);
  const std::string sResults = ReadLine(aiReport[0]);
  ::close(aiReport[0]);
  int iStatus = 0;
  ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);
  if (sResults == "skip") GTEST_SKIP() << "no mount namespace of its own here";
  EXPECT_EQ(sResults, "taken taken taken ");
}

// The output lock is the same for two environments with different roots, since it is kept
// in the user's folder and not under either root.
TEST_F(UserLockFolderTest, OnePrefixIsOneLockFromEveryRoot) {
  test::MakeFolders(m_env.Host("\\out"));
  const std::string sPrefix = m_env.Host("\\out") + "/day";
  auto pHeld = LockOutputPrefix("\\Temp\\", sPrefix);
  ASSERT_NE(pHeld, nullptr);
  test::CFakeEnv other;
  other.SetLockHome(m_sHome);
  {
    test::CScopedEnv scope(&other);
    EXPECT_EQ(LockOutputPrefix("\\Temp\\", sPrefix), nullptr) << "held from the other root";
    EXPECT_NE(LockOutputPrefix("\\Temp\\", m_env.Host("\\out") + "/night"), nullptr);
  }
  pHeld.reset();
  test::CScopedEnv scope(&other);
  EXPECT_NE(LockOutputPrefix("\\Temp\\", sPrefix), nullptr);
}

// A program holds a prefix's lock, a run folder and a temporary, forks a child that never
// execs and is then killed: the child keeps none of them, so the next run takes the lock and
// sweeps what the dead run left while the child still lives.
TEST_F(UserLockFolderTest, AChildThatNeverExecsKeepsNoLockOfItsDeadParent) {
  test::MakeFolders(m_env.Host("\\T"));
  test::MakeFolders(m_env.Host("\\out"));
  const std::string sPrefix = m_env.Host("\\out") + "/day";
  const std::string sFinal = sPrefix + "_CTP.txt";
  int aiReport[2], aiHold[2], aiReady[2];
  ASSERT_EQ(::pipe(aiReport), 0);
  ASSERT_EQ(::pipe(aiHold), 0);
  ASSERT_EQ(::pipe(aiReady), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(aiReport[0]);
    ::close(aiHold[1]);
    ::close(aiReady[0]);
    auto pPrefix = LockOutputPrefix("\\Temp\\", sPrefix);
    CRunFolder folder;
    CFileStream partial;
    std::string sPartial;
    if (!pPrefix || !folder.bCreate("\\T\\", "run_") ||
        !bOpenUniqueSibling(partial, sFinal, ".tmp", "wb", sPartial)) {
      ::_exit(1);
    }
    // The sleeping child: it waits for the test to let it go, never exec'ing.
    if (::fork() == 0) {
      // Past its fork handlers: whatever it still holds now, it holds for good.
      WriteAll(aiReady[1], "r");
      char c = 0;
      while (::read(aiHold[0], &c, 1) < 0) {
      }
      ::_exit(0);
    }
    ::close(aiHold[0]);
    if (!WriteAll(aiReport[1], folder.HostFolder() + "\n" + sPartial + "\n")) ::_exit(1);
    for (;;) ::pause();
  }
  ASSERT_GT(pid, 0);
  ::close(aiReport[1]);
  ::close(aiHold[0]);
  ::close(aiReady[1]);
  char cReady = 0;
  ASSERT_EQ(::read(aiReady[0], &cReady, 1), 1) << "the sleeping child runs";
  ::close(aiReady[0]);
  const std::string sDeadFolder = ReadLine(aiReport[0]);
  const std::string sDeadPartial = ReadLine(aiReport[0]);
  ::close(aiReport[0]);
  ASSERT_FALSE(sDeadFolder.empty());
  ASSERT_FALSE(sDeadPartial.empty());
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  int iStatus = 0;
  ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);

  // The child lives until aiHold's write end closes.
  const auto pNext = LockOutputPrefix("\\Temp\\", sPrefix);
  EXPECT_NE(pNext, nullptr) << "the dead run's lock ended with it";
  CRunFolder next;
  ASSERT_TRUE(next.bCreate("\\T\\", "run_"));
  EXPECT_EQ(ModeOf(sDeadFolder), -1) << "the dead run's folder was swept";
  EXPECT_EQ(RemoveDeadSiblings(sFinal, ".tmp"), 1);
  EXPECT_EQ(ModeOf(sDeadPartial), -1);
  ::close(aiHold[1]);
}

// Where a thread of a run forks while the run takes a lock: the moment the hook stops at
// (once), and the thread that forks there, waiting until its fork returned or waits for the
// lock's registration. The child waits on fdHold and never execs.
struct stForkWindow {
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<eForkPoint> eAt;
  bool bGo = false;
  bool bForked = false;
  bool bForkWaits = false;
  int fdHold = -1;
  int fdReady = -1;  // the child writes a byte here once past its fork handlers
};
stForkWindow g_window;

void ForkFromAnotherThreadAt(eForkPoint ePoint) {
  std::unique_lock<std::mutex> lock(g_window.mutex);
  if (ePoint == eForkPoint::kForkWaits) {
    g_window.bForkWaits = true;
    g_window.changed.notify_all();
    return;
  }
  if (g_window.eAt != ePoint) return;
  g_window.eAt.reset();
  g_window.bGo = true;
  g_window.changed.notify_all();
  g_window.changed.wait(lock, [] { return g_window.bForked || g_window.bForkWaits; });
}

// Forks, once the hook says so, a child that keeps whatever it inherits until fdHold's other
// end closes.
std::thread Forker() {
  return std::thread([] {
    {
      std::unique_lock<std::mutex> lock(g_window.mutex);
      g_window.changed.wait(lock, [] { return g_window.bGo; });
    }
    if (::fork() == 0) {
      WriteAll(g_window.fdReady, "r");
      char c = 0;
      while (::read(g_window.fdHold, &c, 1) < 0) {
      }
      ::_exit(0);
    }
    std::lock_guard<std::mutex> lock(g_window.mutex);
    g_window.bForked = true;
    g_window.changed.notify_all();
  });
}

// A process takes a lock (a user-wide lock, a run folder's or a temporary's) while another of
// its threads forks a child that never execs, at each moment of the taking; the process is
// then killed: the lock ended with it, however long the child lives. Between the open and the
// registration the fork must wait for the registration (it is never let through there).
TEST_F(UserLockFolderTest, AChildForkedAtAnyMomentOfALocksTakingKeepsNoLockAfterItsParentDies) {
  enum eKind { kUserWide, kRunFolder, kTemporary, kSerialPort };
  struct stCase {
    const char* szName;
    eKind eLock;
    std::optional<eForkPoint> eAt;  // none: the fork comes between the temporary's open and its lock
  };
  const stCase kCases[] = {
      {"user-wide, opened", kUserWide, eForkPoint::kOpenedUnregistered},
      {"user-wide, registered", kUserWide, eForkPoint::kRegistered},
      {"user-wide, locked", kUserWide, eForkPoint::kLocked},
      {"run folder, opened", kRunFolder, eForkPoint::kOpenedUnregistered},
      {"run folder, registered", kRunFolder, eForkPoint::kRegistered},
      {"run folder, locked", kRunFolder, eForkPoint::kLocked},
      {"temporary, before its lock", kTemporary, std::nullopt},
      {"temporary, opened", kTemporary, eForkPoint::kOpenedUnregistered},
      {"temporary, registered", kTemporary, eForkPoint::kRegistered},
      {"temporary, locked", kTemporary, eForkPoint::kLocked},
      {"serial port, opened", kSerialPort, eForkPoint::kOpenedUnregistered},
      {"serial port, registered", kSerialPort, eForkPoint::kRegistered},
  };
  test::MakeFolders(m_env.Host("\\out"));
  const std::string sFinal = m_env.Host("\\out") + "/day_CTP.txt";
  int iCase = 0;
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    const std::string sLockName = "case" + std::to_string(iCase) + ".lock";
    char szTag[16];
    std::snprintf(szTag, sizeof szTag, "%012x", iCase);
    const std::string sTag = szTag;
    const std::string sFolder = m_env.Host("\\out") + "/run" + std::to_string(iCase++);
    ASSERT_EQ(::mkdir(sFolder.c_str(), 0700), 0);
    int aiReport[2], aiHold[2], aiReady[2];
    ASSERT_EQ(::pipe(aiReport), 0);
    ASSERT_EQ(::pipe(aiHold), 0);
    ASSERT_EQ(::pipe(aiReady), 0);
    // A pseudo-terminal stands for the port; its master end stays with the test.
    int fdMaster = -1;
    std::string sPort;
    if (c.eLock == kSerialPort) {
      fdMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
      ASSERT_GE(fdMaster, 0);
      ASSERT_EQ(::grantpt(fdMaster), 0);
      ASSERT_EQ(::unlockpt(fdMaster), 0);
      sPort = ::ptsname(fdMaster);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      alarm(30);
      ::close(aiReport[0]);
      ::close(aiHold[1]);
      ::close(aiReady[0]);
      g_window.fdHold = aiHold[0];
      g_window.fdReady = aiReady[1];
      std::thread forker = Forker();
      forker.detach();
      std::string sTemp;
      bool bTaken = false;
      std::unique_ptr<CFileLock> pLock;
      std::unique_ptr<CRawFile> pFile;
      std::unique_ptr<CSerialDevice> pPort;
      if (c.eAt) {
        g_window.eAt = c.eAt;
        SetForkPointHook(&ForkFromAnotherThreadAt);
      }
      switch (c.eLock) {
        case kUserWide: {
          stLockRefusal refusal;
          pLock = m_env.TryLockUserWide(sLockName, refusal);
          bTaken = pLock != nullptr;
          break;
        }
        case kRunFolder:
          pLock = m_env.TryLockFolder(sFolder);
          bTaken = pLock != nullptr;
          break;
        case kTemporary:
          sTemp = sFinal + "." + sTag + ".tmp";
          pFile = m_env.OpenFile(sTemp, kOpenRead | kOpenWrite | kOpenCreate | kOpenExclusive, 0600);
          if (!c.eAt && pFile) {
            std::unique_lock<std::mutex> lock(g_window.mutex);
            g_window.bGo = true;
            g_window.changed.notify_all();
            g_window.changed.wait(lock, [] { return g_window.bForked; });
          }
          bTaken = pFile && pFile->TryLock(sTemp);
          break;
        case kSerialPort:
          pPort = OpenPosixSerialDevice(sPort);
          bTaken = pPort != nullptr;
          break;
      }
      SetForkPointHook(nullptr);
      {
        // A fork that waited for the registration has gone through by now, or soon.
        std::unique_lock<std::mutex> lock(g_window.mutex);
        g_window.changed.wait(lock, [] { return !g_window.bGo || g_window.bForked; });
      }
      const bool bForked = g_window.bForked;
      WriteAll(aiReport[1], std::string(bTaken ? "taken" : "refused") + (bForked ? " forked" : " alone") +
                                (g_window.bForkWaits ? " waited\n" : "\n"));
      for (;;) ::pause();
    }
    ASSERT_GT(pid, 0);
    ::close(aiReport[1]);
    ::close(aiHold[0]);
    ::close(aiReady[1]);
    const std::string sReport = ReadLine(aiReport[0]);
    ::close(aiReport[0]);
    ::kill(pid, SIGKILL);
    ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
    // The forked child past its fork handlers (end of file: there is none).
    char cReady = 0;
    EXPECT_EQ(::read(aiReady[0], &cReady, 1), 1) << "the forked child runs";
    ::close(aiReady[0]);
    EXPECT_EQ(sReport.substr(0, 12), "taken forked") << sReport;
    if (c.eAt == eForkPoint::kOpenedUnregistered) {
      EXPECT_EQ(sReport, "taken forked waited") << "the fork waited for the registration";
    }
    // The child lives on until aiHold's write end closes.
    switch (c.eLock) {
      case kUserWide:
        EXPECT_NE(Take(sLockName), nullptr) << "the dead run's lock ended with it";
        break;
      case kRunFolder:
        EXPECT_TRUE(m_env.RemoveUnheld(sFolder, true)) << "the dead run's folder is swept";
        break;
      case kTemporary:
        EXPECT_EQ(RemoveDeadSiblings(sFinal, ".tmp"), 1) << "the dead run's temporary is swept";
        break;
      case kSerialPort:
        EXPECT_NE(OpenPosixSerialDevice(sPort), nullptr) << "the dead run's port is free";
        ::close(fdMaster);
        break;
    }
    ::close(aiHold[1]);
  }
}

// The fork handlers: Prepare locks the mutexes fork() waits for, never the ones renewed in the
// child, and Parent unlocks exactly those; a mutex made between the two (a first file run's,
// made by the program's own fork handler, say) is never unlocked by Parent, held or not.
TEST(ForkHandlers, ParentUnlocksExactlyWhatItsPrepareLocked) {
  const auto FreeElsewhere = [](CForkSafeMutex& mutex) {
    return std::async(std::launch::async, [&mutex] {
             const bool bFree = mutex.try_lock();
             if (bFree) mutex.unlock();
             return bFree;
           }).get();
  };
  CForkSafeMutex waited(eAtFork::kHeldAcrossFork);
  CForkSafeMutex renewed(eAtFork::kRenewInChild);
  stForkHandlers::Prepare();
  const bool bWaitedHeld = !FreeElsewhere(waited);
  const bool bRenewedFree = FreeElsewhere(renewed);
  CForkSafeMutex madeBetween(eAtFork::kHeldAcrossFork);
  madeBetween.lock();
  stForkHandlers::Parent();
  EXPECT_TRUE(bWaitedHeld) << "Prepare locks what fork() waits for";
  EXPECT_TRUE(bRenewedFree) << "Prepare leaves what the child renews";
  EXPECT_TRUE(FreeElsewhere(waited)) << "Parent unlocks what Prepare locked";
  EXPECT_FALSE(FreeElsewhere(madeBetween)) << "Parent unlocked a mutex its Prepare never locked";
  madeBetween.unlock();
}

// A child takes locks of its own after the fork handlers ran in it (its thread has another id
// than the one that locked the registry in its parent's Prepare).
TEST(ForkHandlers, AChildTakesLocksOfItsOwn) {
  test::CFakeEnv env;
  test::CScopedEnv scope(&env);
  const std::string sLock = env.Root() + "/child.lock";
  const pid_t pid = ::fork();
  if (pid == 0) {
    alarm(30);
    const auto pLock = Env()->TryLockFile(sLock);
    ::_exit(pLock != nullptr ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  int iStatus = 0;
  ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);
  ASSERT_TRUE(WIFEXITED(iStatus)) << "ended by signal " << WTERMSIG(iStatus) << ": stuck on the registry";
  EXPECT_EQ(WEXITSTATUS(iStatus), 0);
}

// Random bytes: a child forked while a thread of the parent was inside the generator (here,
// held in the operating system's random source as the seed is read) gets bytes at once; a child forked
// at rest gets bytes other than its parent's.
class CParkedRandomEnv : public CPosixEnv {
 public:
  std::promise<void> parked;
  std::shared_future<void> release;
  bool bPark = false;
  bool RandomBytes(void* pData, size_t nSize) override {
    if (bPark) {
      bPark = false;
      parked.set_value();
      release.wait();
    }
    return CPosixEnv::RandomBytes(pData, nSize);
  }
};

// Sixteen bytes of the generator in a child of fork(), through a pipe; empty when the child
// did not end well (a child stuck on a lock is ended by its alarm, never waited for forever).
std::string BytesOfAChild() {
  int aiBytes[2];
  if (::pipe(aiBytes) != 0) return "";
  const pid_t child = ::fork();
  if (child == 0) {
    alarm(30);
    unsigned char ab[16] = {};
    vRandomBytes(ab, sizeof ab);
    ::_exit(WriteAll(aiBytes[1], std::string(reinterpret_cast<char*>(ab), sizeof ab)) ? 0 : 3);
  }
  ::close(aiBytes[1]);
  int iStatus = 0;
  const bool bRan = child > 0 && ::waitpid(child, &iStatus, 0) == child && WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
  std::string sBytes(16, '\0');
  const bool bRead = ::read(aiBytes[0], sBytes.data(), sBytes.size()) == 16;
  ::close(aiBytes[0]);
  return bRan && bRead ? sBytes : "";
}

TEST(ForkedChild, GetsRandomBytesOfItsOwnWhateverAParentThreadDoesWithTheGenerator) {
  // In a process of its own, whose first bytes seed the generator there.
  const pid_t pid = ::fork();
  if (pid == 0) {
    alarm(60);
    CParkedRandomEnv env;
    SetEnv(&env);
    std::promise<void> release;
    env.release = release.get_future().share();
    env.bPark = true;
    std::thread seeding([] {
      unsigned char ab[16];
      vRandomBytes(ab, sizeof ab);
    });
    env.parked.get_future().wait();
    const bool bRanWhileHeld = !BytesOfAChild().empty();
    release.set_value();
    seeding.join();
    const std::string sChild = BytesOfAChild();
    unsigned char ab[16];
    vRandomBytes(ab, sizeof ab);
    const bool bOwn = !sChild.empty() && sChild != std::string(reinterpret_cast<char*>(ab), sizeof ab);
    ::_exit(!bRanWhileHeld ? 4 : !bOwn ? 5 : 0);
  }
  ASSERT_GT(pid, 0);
  int iStatus = 0;
  ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);
  ASSERT_TRUE(WIFEXITED(iStatus)) << "ended by signal " << WTERMSIG(iStatus);
  EXPECT_EQ(WEXITSTATUS(iStatus), 0) << "4: the child's bytes waited for its parent's thread, 5: the child repeated "
                                        "its parent's bytes";
}

// Sets TZ for the scope of a test (without tzset: the library must notice the change itself)
// and puts the previous value back.
class CScopedZone {
 public:
  explicit CScopedZone(const char* szZone) {
    if (const char* szOld = getenv("TZ")) m_old = szOld;
    Set(szZone);
  }
  ~CScopedZone() {
    if (m_old) {
      setenv("TZ", m_old->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  void Set(const char* szZone) { setenv("TZ", szZone, 1); }

 private:
  std::optional<std::string> m_old;
};

// The C library's own answer.
stLocalTime SystemLocalTime(int64_t llSeconds) {
  tzset();
  time_t t = static_cast<time_t>(llSeconds);
  tm parts{};
  localtime_r(&t, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
          parts.tm_sec,         parts.tm_wday,    parts.tm_isdst > 0};
}

std::string Text(const stLocalTime& t) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "%04d-%02d-%02d %02d:%02d:%02d wd%d%s", t.iYear, t.iMonth, t.iDay, t.iHour,
                t.iMinute, t.iSecond, t.iWeekDay, t.bDaylight ? " dst" : "");
  return sz;
}

// The offset kept for a quarter hour of UTC gives the C library's answer second by second
// around every change of offset: on a quarter hour, on a half hour, within a quarter hour,
// across the year's end and before 1970.
TEST(LogClock, GivesTheCLibrarysLocalTimeAroundEveryChangeOfOffset) {
  struct stCase {
    const char* szName;
    const char* szZone;
    int64_t llChange;  // a moment of UTC near which the offset changes
  };
  const stCase kCases[] = {
      {"Europe, spring", "CET-1CEST,M3.5.0,M10.5.0/3", 1711846800},       // 2024-03-31 01:00 UTC
      {"Europe, autumn", "CET-1CEST,M3.5.0,M10.5.0/3", 1729990800},       // 2024-10-27 01:00 UTC
      {"a half-hour shift", "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", 1727883000},  // 2024-10-06 02:00 local
      {"Nepal's quarter", "<+0545>-5:45", 1704067200},
      {"Brazil 2018, at midnight", "<-03>3<-02>,M11.1.0/0,M2.3.0/0", 1541300400},  // 2018-11-04 03:00 UTC
      {"a change within a quarter hour", "CET-1CEST,M3.5.0/2:07:31,M10.5.0/3", 1711847251},
      {"year's end", "<-03>3", 1704078000},                               // 2024-01-01 00:00 local
      {"before 1970", "CET-1CEST,M3.5.0,M10.5.0/3", -86400 * 365},
  };
  CPosixEnv env;
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CScopedZone zone(c.szZone);
    for (int64_t llDelta : {-3600, -901, -900, -899, -61, -2, -1, 0, 1, 2, 59, 60, 449, 450, 899, 900, 3600}) {
      const int64_t t = c.llChange + llDelta;
      EXPECT_EQ(Text(env.LocalTime(t)), Text(SystemLocalTime(t))) << "at " << t;
    }
  }
}

// A change of TZ while the program runs is seen at the next reading, within the same quarter
// hour, and the inverse reading follows it.
TEST(LogClock, FollowsAChangeOfTzAtOnce) {
  CPosixEnv env;
  const int64_t t = 1718800000;  // 2024-06-19 12:26:40 UTC
  CScopedZone zone("UTC0");
  EXPECT_EQ(env.LocalTime(t).iHour, 12);
  zone.Set("<-03>3");
  EXPECT_EQ(env.LocalTime(t).iHour, 9);
  EXPECT_EQ(env.MakeLocalTime(env.LocalTime(t)), t);
  zone.Set("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(env.LocalTime(t + 1).iHour, 14);
  EXPECT_TRUE(env.LocalTime(t + 1).bDaylight);
  EXPECT_EQ(env.MakeLocalTime(env.LocalTime(t + 1)), t + 1);
}

// A child forked while a thread of the parent is inside the C library's zone functions (here
// reading a zone file that is a pipe, which holds that library's zone lock until the pipe is
// written) still reads its clock: it keeps to the last offset read and never asks that library.
TEST(LogClock, AChildForkedWhileAThreadReadsTheZoneStillReadsItsClock) {
  const std::string sFolder = ::testing::TempDir() + "zone_fifo_" + std::to_string(::getpid());
  std::filesystem::create_directories(sFolder);
  const std::string sFifo = sFolder + "/zone";
  ::unlink(sFifo.c_str());
  ASSERT_EQ(::mkfifo(sFifo.c_str(), 0600), 0);
  CPosixEnv env;
  const int64_t t = 1718800000;
  CScopedZone zone("<-03>3");
  ASSERT_EQ(env.LocalTime(t).iHour, 9);
  zone.Set((":" + sFifo).c_str());
  std::thread reading([&] { env.LocalTime(t + 3600); });
  // Opened once the reading thread has opened it: that thread is then inside the zone lock.
  const int fdWriter = ::open(sFifo.c_str(), O_WRONLY);
  ASSERT_GE(fdWriter, 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    alarm(30);
    const stLocalTime local = env.LocalTime(t + 60);
    const int64_t llBack = env.MakeLocalTime(local);
    ::_exit(local.iHour == 9 && local.iMinute == 27 && llBack == t + 60 ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  int iStatus = 0;
  const pid_t waited = ::waitpid(pid, &iStatus, 0);
  ::close(fdWriter);  // the reading thread meets the end of an empty zone file
  reading.join();
  std::filesystem::remove_all(sFolder);
  ASSERT_EQ(waited, pid);
  ASSERT_TRUE(WIFEXITED(iStatus)) << "ended by signal " << WTERMSIG(iStatus) << ": stuck on the zone lock";
  EXPECT_EQ(WEXITSTATUS(iStatus), 0);
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane
