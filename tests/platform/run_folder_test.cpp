// Private working places and files created without following links: the run folder, the
// unpredictable names beside a final file, and what a planted link or file does to them.
#include <gtest/gtest.h>
#include <signal.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "support/fake_env.h"
#include "support/other_user.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::ReadFileBytes;
using test::WriteFileBytes;

// Random bytes from a script: each call takes the next byte value and fills the request with it,
// so a test knows the names the library will try.
class CScriptedRandomEnv : public test::CFakeEnv {
 public:
  std::vector<unsigned char> abNext;
  bool RandomBytes(void* pData, size_t nSize) override {
    if (abNext.empty()) return test::CFakeEnv::RandomBytes(pData, nSize);
    std::memset(pData, abNext.front(), nSize);
    abNext.erase(abNext.begin());
    return true;
  }
};

class RunFolderTest : public ::testing::Test {
 protected:
  RunFolderTest() : m_scopeRunFolder(&m_envRunFolder) {}
  // Mode bits of a host path, not following a link; -1 when missing.
  static int ModeOf(const std::string& sHost) {
    struct stat st;
    if (::lstat(sHost.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 07777);
  }
  static bool IsLink(const std::string& sHost) {
    struct stat st;
    return ::lstat(sHost.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
  // A file outside the working places, standing for what another user owns.
  std::string Victim() {
    const std::string sHost = m_envRunFolder.Host("\\victim.txt");
    WriteFileBytes(sHost, "victim's own bytes");
    ::chmod(sHost.c_str(), 0640);
    return sHost;
  }

  CScriptedRandomEnv m_envRunFolder;
  test::CScopedEnv m_scopeRunFolder;
};

std::vector<std::pair<std::string, std::string>> g_leftAtEnd;
void RecordLeftAtEnd(const std::string& sHostPath, const std::string& sWhy) { g_leftAtEnd.emplace_back(sHostPath, sWhy); }

// The names a test run gives its folder's files.
bool bTestRunNames(std::string_view sName) { return sName == "ctp_tmp_01.tmp" || sName == "paf_tmp_03.tmp"; }

// Each run gets a private folder of its own. When it ends it takes away its own files only,
// through the folder it holds: a folder inside, links (never followed) and a file of a name it
// does not give stay, reported, and so does the folder holding them.
TEST_F(RunFolderTest, EachRunGetsItsOwnPrivateFolderAndTakesAwayOnlyItsOwnFiles) {
  test::MakeFolders(m_envRunFolder.Host("\\P\\Temp"));
  const std::string sVictim = Victim();
  test::MakeFolders(m_envRunFolder.Host("\\outside"));
  WriteFileBytes(m_envRunFolder.Host("\\outside\\kept.txt"), "kept");
  SetRunFolderKeptReporter(&RecordLeftAtEnd);
  g_leftAtEnd.clear();
  std::string sFirstHost, sSecondHost;
  {
    CRunFolder first, second;
    ASSERT_TRUE(first.bCreate("\\P\\Temp\\", "run_", &bTestRunNames));
    ASSERT_TRUE(second.bCreate("\\P\\Temp\\", "run_"));
    EXPECT_NE(first.Path(), second.Path());
    EXPECT_EQ(first.Path().rfind("\\P\\Temp\\run_", 0), 0u) << first.Path();
    EXPECT_EQ(first.Path().size(), std::strlen("\\P\\Temp\\run_") + 12 + 1);
    EXPECT_EQ(first.Path().back(), '\\');
    EXPECT_EQ(ModeOf(first.HostFolder()), 0700);
    sFirstHost = first.HostFolder();
    sSecondHost = second.HostFolder();
    WriteFileBytes(HostPath(first.Path() + "ctp_tmp_01.tmp"), "x");
    WriteFileBytes(HostPath(first.Path() + "paf_tmp_03.tmp"), "y");
    // What the run does not make: a nested folder, links to a file and to a folder outside,
    // a file of another name.
    test::MakeFolders(HostPath(first.Path() + "nested"));
    WriteFileBytes(HostPath(first.Path() + "nested\\mf01.tmp"), "y");
    ASSERT_EQ(::symlink(sVictim.c_str(), HostPath(first.Path() + "to_file").c_str()), 0);
    ASSERT_EQ(::symlink(m_envRunFolder.Host("\\outside").c_str(), HostPath(first.Path() + "to_folder").c_str()), 0);
    WriteFileBytes(HostPath(first.Path() + "report.txt"), "z");
    // A run that names no file of its own takes every regular file of this user.
    WriteFileBytes(HostPath(second.Path() + "temp_mfd.bin"), "dump");
  }
  SetRunFolderKeptReporter(nullptr);
  EXPECT_EQ(ModeOf(sSecondHost), -1) << "emptied and removed";
  EXPECT_EQ(ModeOf(sFirstHost + "/ctp_tmp_01.tmp"), -1);
  EXPECT_EQ(ModeOf(sFirstHost + "/paf_tmp_03.tmp"), -1);
  EXPECT_EQ(ReadFileBytes(sFirstHost + "/nested/mf01.tmp"), "y");
  EXPECT_TRUE(IsLink(sFirstHost + "/to_file"));
  EXPECT_TRUE(IsLink(sFirstHost + "/to_folder"));
  EXPECT_EQ(ReadFileBytes(sFirstHost + "/report.txt"), "z");
  const std::set<std::pair<std::string, std::string>> left(g_leftAtEnd.begin(), g_leftAtEnd.end());
  EXPECT_EQ(left, (std::set<std::pair<std::string, std::string>>{
                      {sFirstHost + "/nested", "uma pasta"},
                      {sFirstHost + "/to_file", "um link"},
                      {sFirstHost + "/to_folder", "um link"},
                      {sFirstHost + "/report.txt", "nome que sua execu\xE7\xE3o n\xE3o d\xE1"},
                  }));
  EXPECT_EQ(ReadFileBytes(sVictim), "victim's own bytes");
  EXPECT_EQ(ReadFileBytes(m_envRunFolder.Host("\\outside\\kept.txt")), "kept");
}

std::string ReadLine(int fd);

using test::bAsOtherUser;

// In a folder the user shares with a group, without the sticky bit (0770, 2770), another user of
// the group renames the run's live working folder away and puts one of the user's own folders
// (which that user cannot empty) at its name. When the run ends, the user's folder and every file
// in it stay; the run's own folder, where it was moved, is emptied of the run's files and left,
// and the log says why.
TEST_F(RunFolderTest, AnotherUserSwappingTheLiveFolderGetsNothingOfTheUsersRemoved) {
  for (const unsigned uShared : {0770u, 02770u}) {
    SCOPED_TRACE(uShared);
    // Outside the root, where no folder others may write is ever used.
    test::CFakeEnv outside;
    const std::string sShared = outside.Root() + (uShared == 0770u ? "/group" : "/setgid");
    test::MakeFolders(sShared);
    ASSERT_EQ(::chown(sShared.c_str(), ::geteuid(), ::geteuid() == 0 ? 65534 : ::getegid()), 0);
    ASSERT_EQ(::chmod(sShared.c_str(), uShared), 0);
    test::MakeFolders(sShared + "/reports");
    WriteFileBytes(sShared + "/reports/q1.txt", "the user's report");
    WriteFileBytes(sShared + "/reports/ctp_tmp_01.tmp", "a file of the run's naming, the user's own");
    ASSERT_EQ(::chmod((sShared + "/reports").c_str(), 0755), 0);
    SetRunFolderKeptReporter(&RecordLeftAtEnd);
    g_leftAtEnd.clear();
    std::string sRunFolder;
    {
      CRunFolder run;
      ASSERT_TRUE(run.bCreate(sShared + "/", "mfd_files_", &bTestRunNames));
      sRunFolder = run.HostFolder();
      WriteFileBytes(sRunFolder + "/ctp_tmp_01.tmp", "the run's working file");
      const std::string sName = sRunFolder.substr(sRunFolder.rfind('/') + 1);
      ASSERT_TRUE(bAsOtherUser(sShared, [&](const std::string& sIn) {
        return std::rename((sIn + sName).c_str(), (sIn + "stolen").c_str()) == 0 &&
               std::rename((sIn + "reports").c_str(), (sIn + sName).c_str()) == 0;
      }));
      EXPECT_FALSE(run.Remove());
    }
    SetRunFolderKeptReporter(nullptr);
    EXPECT_EQ(ReadFileBytes(sRunFolder + "/q1.txt"), "the user's report");
    EXPECT_EQ(ReadFileBytes(sRunFolder + "/ctp_tmp_01.tmp"), "a file of the run's naming, the user's own");
    EXPECT_EQ(ModeOf(sRunFolder), 0755);
    std::vector<stFolderEntry> moved;
    ASSERT_TRUE(Env()->ListFolder(sShared + "/stolen", moved));
    EXPECT_TRUE(moved.empty()) << "the run's own file went, through the folder it held";
    EXPECT_EQ(g_leftAtEnd, (std::vector<std::pair<std::string, std::string>>{
                               {sRunFolder, "o nome j\xE1 n\xE3o leva \xE0 pasta da execu\xE7\xE3o, que ficou vazia "
                                            "onde foi posta"}}));
  }
}

// A run killed in a setgid folder leaves its folder 2700 (the bit comes from the parent): the
// next run's sweep takes it, as a 0700 one; a folder its group may enter stays.
TEST_F(RunFolderTest, ADeadRunsFolderInASetgidFolderGoesWithTheNextRun) {
  test::CFakeEnv outside;
  const std::string sShared = outside.Root() + "/setgid";
  test::MakeFolders(sShared);
  ASSERT_EQ(::chmod(sShared.c_str(), 02770), 0);
  int aiReport[2];
  ASSERT_EQ(::pipe(aiReport), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(aiReport[0]);
    CRunFolder* pRun = new CRunFolder;  // never destroyed: the run dies
    if (!pRun->bCreate(sShared + "/", "mfd_files_", &bTestRunNames)) ::_exit(1);
    WriteFileBytes(pRun->HostFolder() + "/ctp_tmp_01.tmp", "dead run's");
    const std::string sReport = pRun->HostFolder() + "\n";
    if (::write(aiReport[1], sReport.data(), sReport.size()) != static_cast<ssize_t>(sReport.size())) ::_exit(1);
    ::_exit(0);
  }
  ASSERT_GT(pid, 0);
  ::close(aiReport[1]);
  const std::string sDead = ReadLine(aiReport[0]);
  ::close(aiReport[0]);
  int iStatus = 0;
  ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);
  ASSERT_FALSE(sDead.empty());
  ASSERT_EQ(ModeOf(sDead), 02700);
  const std::string sOpen = sShared + "/mfd_files_0123456789ab";
  ASSERT_EQ(::mkdir(sOpen.c_str(), 0750), 0);
  SetLeftoverReporter(&RecordLeftAtEnd);
  g_leftAtEnd.clear();
  EXPECT_EQ(RemoveDeadLeftovers(sShared, "mfd_files_", "", true, &bTestRunNames), 1);
  SetLeftoverReporter(nullptr);
  EXPECT_EQ(ModeOf(sDead), -1);
  EXPECT_EQ(ModeOf(sOpen), 02750);
  EXPECT_EQ(g_leftAtEnd, (std::vector<std::pair<std::string, std::string>>{
                             {sOpen, "modo 2750, com acesso de grupo ou outros"}}));
}

TEST_F(RunFolderTest, AFolderNameAlreadyTakenIsNeverAdoptedAndAHostParentKeepsItsSeparator) {
  test::MakeFolders(m_envRunFolder.Host("\\T"));
  const std::string sVictim = Victim();
  // The first two names tried are taken: a live run's folder, then a link to a folder.
  test::MakeFolders(m_envRunFolder.Host("\\T\\run_111111111111"));
  ::chmod(m_envRunFolder.Host("\\T\\run_111111111111").c_str(), 0700);  // as a run makes it
  const auto pLive = Env()->TryLockFolder(m_envRunFolder.Host("\\T\\run_111111111111"));
  ASSERT_NE(pLive, nullptr);
  ASSERT_EQ(::symlink(m_envRunFolder.Host("\\T").c_str(), m_envRunFolder.Host("\\T\\run_222222222222").c_str()), 0);
  m_envRunFolder.abNext = {0x11, 0x22, 0x33};
  CRunFolder run;
  ASSERT_TRUE(run.bCreate(m_envRunFolder.Host("\\T") + "/", "run_"));
  EXPECT_EQ(run.Path(), m_envRunFolder.Host("\\T") + "/run_333333333333/");
  run.Remove();
  EXPECT_EQ(ModeOf(m_envRunFolder.Host("\\T\\run_111111111111")), 0700) << "left as it was";
  EXPECT_TRUE(IsLink(m_envRunFolder.Host("\\T\\run_222222222222")));
  EXPECT_EQ(ReadFileBytes(sVictim), "victim's own bytes");

  CRunFolder missing;
  EXPECT_FALSE(missing.bCreate("\\no\\such\\folder\\", "run_"));
  EXPECT_TRUE(missing.Path().empty());
}

// A planted link or a file created beforehand at the first name tried: neither is written nor
// taken over; the file goes under the next name.
TEST_F(RunFolderTest, UniqueSiblingSkipsAPlantedLinkOrFileAndIsOnlyItsOwnersWhateverTheUmask) {
  struct {
    const char* szName;
    bool bLink;
    unsigned uMask;
  } cases[] = {{"a link to another user's file", true, 022}, {"a file created beforehand", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    const std::string sVictim = Victim();
    const std::string sFinal = m_envRunFolder.Host("\\run_CTP.txt");
    const std::string sTaken = sFinal + ".444444444444.partial";
    ::unlink(sTaken.c_str());
    if (c.bLink) {
      ASSERT_EQ(::symlink(sVictim.c_str(), sTaken.c_str()), 0);
    } else {
      WriteFileBytes(sTaken, "planted");
    }
    m_envRunFolder.abNext = {0x44, 0x55};
    CFileStream file;
    std::string sTemp;
    const mode_t uOldMask = ::umask(static_cast<mode_t>(c.uMask));
    ASSERT_TRUE(bOpenUniqueSibling(file, sFinal, ".partial", "wt", sTemp));
    ::umask(uOldMask);
    EXPECT_EQ(sTemp, sFinal + ".555555555555.partial");
    // Its owner's alone from its first byte, whatever mode its final name takes later.
    EXPECT_EQ(ModeOf(sTemp), 0600);
    ASSERT_TRUE(file.Puts("line\n"));
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadFileBytes(sTemp), "line\r\n");
    EXPECT_EQ(ReadFileBytes(sVictim), "victim's own bytes");
    EXPECT_EQ(ModeOf(sVictim), 0640);
    if (!c.bLink) {
      EXPECT_EQ(ReadFileBytes(sTaken), "planted");
    }
    ::unlink(sTemp.c_str());
    ::unlink(sTaken.c_str());
  }
}

TEST_F(RunFolderTest, UniqueSiblingNamesDifferFromRunToRun) {
  const std::string sFinal = m_envRunFolder.Host("\\out.txt");
  std::set<std::string> names;
  for (int i = 0; i < 8; ++i) {
    CFileStream file;
    std::string sTemp;
    ASSERT_TRUE(bOpenUniqueSibling(file, sFinal, ".tmp", "wb", sTemp));
    names.insert(sTemp);
  }
  EXPECT_EQ(names.size(), 8u);
  CFileStream file;
  std::string sTemp = "stale";
  EXPECT_FALSE(bOpenUniqueSibling(file, m_envRunFolder.Host("\\missing\\out.txt"), ".tmp", "wb", sTemp));
  EXPECT_TRUE(sTemp.empty());
}

// Every way the library opens a file for writing refuses a link at the name; reading a
// caller's file through one still works outside the root (under it every file is the
// library's own, and a link there is not read either).
TEST_F(RunFolderTest, WritingOpensNeverFollowALinkAndModesAreNotPassedThroughOne) {
  const char* const kWritingModes[] = {"w", "wt", "wb", "w+", "w+t", "a", "at", "ab", "r+", "r+b", "wx"};
  const std::string sLink = m_envRunFolder.Host("\\ctp_tmp_01.tmp");
  for (const char* szMode : kWritingModes) {
    SCOPED_TRACE(szMode);
    const std::string sVictim = Victim();
    ::unlink(sLink.c_str());
    ASSERT_EQ(::symlink(sVictim.c_str(), sLink.c_str()), 0);
    CFileStream file;
    EXPECT_FALSE(file.OpenHost(sLink, szMode, 0600));
    EXPECT_EQ(ReadFileBytes(sVictim), "victim's own bytes");
    EXPECT_EQ(ModeOf(sVictim), 0640);
  }
  CFileStream in;
  EXPECT_FALSE(in.OpenHost(sLink, "rb")) << "under the root";
  // A caller's name is never followed through a link at its last name either, the user's own
  // included: one answer for a name, whichever call is given it.
  test::CFakeEnv callers;  // a folder of the caller's, outside the root
  const std::string sCallersLink = callers.Root() + "/dump.bin";
  ASSERT_EQ(::symlink(Victim().c_str(), sCallersLink.c_str()), 0);
  EXPECT_FALSE(in.OpenHost(sCallersLink, "rb"));

  EXPECT_FALSE(Env()->SetPermissions(sLink, 0600));
  EXPECT_EQ(ModeOf(Victim()), 0640);
  EXPECT_FALSE(Env()->TryLockFile(sLink)) << "a lock file is created like any other";
}

// The replacement of a whole file (settings, registry keys) writes under a name of its own and
// leaves a link planted at the old fixed temporary name alone.
TEST_F(RunFolderTest, WholeFileReplacementIgnoresALinkAtTheOldTemporaryName) {
  const std::string sVictim = Victim();
  const std::string sTarget = m_envRunFolder.Host("\\Norvane.xml");
  ASSERT_EQ(::symlink(sVictim.c_str(), (sTarget + ".tmp").c_str()), 0);
  ASSERT_TRUE(ReplaceFileAtomically(sTarget, "<settings/>", 0600));
  EXPECT_EQ(ReadFileBytes(sTarget), "<settings/>");
  EXPECT_EQ(ModeOf(sTarget), 0600);
  EXPECT_FALSE(IsLink(sTarget));
  EXPECT_EQ(ReadFileBytes(sVictim), "victim's own bytes");
  std::vector<stFolderEntry> entries;
  ASSERT_TRUE(Env()->ListFolder(m_envRunFolder.Root(), entries));
  std::set<std::string> names;
  for (const stFolderEntry& e : entries) names.insert(e.sName);
  EXPECT_EQ(names, (std::set<std::string>{"Norvane.xml", "Norvane.xml.tmp", "victim.txt"}));
}

// The raw form of a unique sibling: a planted link or file at the first name tried is skipped,
// the file is made with its mode; and the names it gives are told from every other.
TEST_F(RunFolderTest, RawUniqueSiblingSkipsWhatIsPlantedAndItsNamesAreRecognised) {
  const std::string sVictim = Victim();
  const std::string sFinal = m_envRunFolder.Host("\\journal.dat");
  ASSERT_EQ(::symlink(sVictim.c_str(), (sFinal + ".666666666666.tmp").c_str()), 0);
  WriteFileBytes(sFinal + ".777777777777.tmp", "planted");
  m_envRunFolder.abNext = {0x66, 0x77, 0x88};
  std::string sTemp;
  auto pFile = OpenUniqueRawSibling(sFinal, ".tmp", sTemp);
  ASSERT_NE(pFile, nullptr);
  EXPECT_EQ(sTemp, sFinal + ".888888888888.tmp");
  ASSERT_EQ(pFile->WriteAt("new", 3, 0), 3);
  ASSERT_TRUE(pFile->Close());
  EXPECT_EQ(ReadFileBytes(sTemp), "new");
  EXPECT_EQ(ModeOf(sTemp) & 0077, 0);
  EXPECT_EQ(ReadFileBytes(sVictim), "victim's own bytes");
  EXPECT_EQ(ReadFileBytes(sFinal + ".777777777777.tmp"), "planted");

  const struct {
    const char* szName;
    bool bSibling;
  } kNames[] = {
      {"journal.dat.0123456789ab.tmp", true},  {"journal.dat.0123456789AB.tmp", false},
      {"journal.dat.0123456789a.tmp", false},  {"journal.dat.0123456789abc.tmp", false},
      {"journal.dat.tmp", false},              {"journal.dat_0123456789ab.tmp", false},
      {"journal.dat.0123456789ab.tm", false},  {"other.dat.0123456789ab.tmp", false},
      {"journal.dat.01234567-9ab.tmp", false},
  };
  for (const auto& c : kNames) {
    EXPECT_EQ(bIsUniqueSiblingName(c.szName, "journal.dat", ".tmp"), c.bSibling) << c.szName;
  }
}

// The lock of a kept file and the lock of an output prefix: one holder at a time, the lock file
// beside the file (or in the folder given) made 0600, a link planted at its name refused and
// never followed; released with its holder.
TEST_F(RunFolderTest, KeptFileAndOutputLocksHaveOneHolderAndNeverFollowALink) {
  const std::string sKept = "\\kept.bin";
  {
    auto pFirst = LockKeptFile(sKept);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(LockKeptFile(sKept), nullptr) << "held";
    EXPECT_NE(LockKeptFile("\\other.bin"), nullptr) << "another file, another lock";
    EXPECT_EQ(ModeOf(m_envRunFolder.Host(sKept) + ".lock") & 0077, 0);
  }
  EXPECT_NE(LockKeptFile(sKept), nullptr) << "released with its holder";

  {
    // The folder given plays no part: the lock is kept in the user's own lock folder.
    auto pFirst = LockOutputPrefix("\\no\\such\\locks\\", "\\out\\day");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(LockOutputPrefix("\\locks\\", "\\out\\day"), nullptr) << "one name per prefix";
    EXPECT_NE(LockOutputPrefix("\\locks\\", "\\out\\night"), nullptr);
    EXPECT_FALSE(Env()->Exists(m_envRunFolder.Host("\\locks"))) << "nothing made in the folder given";
  }

  const std::string sVictim = Victim();
  const std::string sLinked = "\\linked.bin";
  ASSERT_EQ(::symlink(sVictim.c_str(), (m_envRunFolder.Host(sLinked) + ".lock").c_str()), 0);
  EXPECT_EQ(LockKeptFile(sLinked), nullptr);
  EXPECT_EQ(ReadFileBytes(sVictim), "victim's own bytes");
  EXPECT_EQ(ModeOf(sVictim), 0640);
}

// Dumps downloaded into a live run folder are working files; a folder removed makes none.
TEST_F(RunFolderTest, OnlyALiveRunFolderMakesItsFilesWorkingFiles) {
  CRunFolder working;
  ASSERT_TRUE(working.bCreate("\\", "run_"));
  EXPECT_TRUE(bInWorkingRunFolder(working.HostFolder() + "/temp_mf.bin"));
  EXPECT_FALSE(bInWorkingRunFolder(working.HostFolder() + "x/temp_mf.bin")) << "a sibling with a longer name";
  EXPECT_FALSE(bInWorkingRunFolder(m_envRunFolder.Host("\\temp_mf.bin")));
  const std::string sGone = working.HostFolder();
  ASSERT_TRUE(working.Remove());
  EXPECT_FALSE(bInWorkingRunFolder(sGone + "/temp_mf.bin"));
}

// What a dead run left under the library's own naming goes when the next one starts; a live
// run's (locked), another user's, a folder holding more than files of this user (a nested
// folder, links), a link, a file where a folder is looked for, a name of another form and a
// folder elsewhere all stay, and nothing is followed through a link.
TEST_F(RunFolderTest, DeadLeftoversOfTheSameNamingGoAndNothingElseIsTouched) {
  const std::string sVictim = Victim();
  test::MakeFolders(m_envRunFolder.Host("\\outside"));
  WriteFileBytes(m_envRunFolder.Host("\\outside\\kept.txt"), "kept");
  const bool bOtherUser = ::geteuid() == 0;  // only root can give a folder to another user
  enum eKind { kDeadFolder, kDeadFolderWithMore, kLiveFolder, kOtherUsersFolder, kLinkToFolder, kFile, kDeadFile,
               kLiveFile, kLinkToFile, kOtherUsersFile };
  struct stPlanted {
    const char* szPath;
    eKind eWhat;
    bool bGoes;
  };
  const std::vector<stPlanted> planted = {
      {"\\T\\run_aaaaaaaaaaaa", kDeadFolder, true},
      {"\\T\\run_a0a0a0a0a0a0", kDeadFolderWithMore, false},
      {"\\T\\run_bbbbbbbbbbbb", kLiveFolder, false},
      {"\\T\\run_cccccccccccc", kOtherUsersFolder, !bOtherUser},
      {"\\T\\run_dddddddddddd", kLinkToFolder, false},
      {"\\T\\run_eeeeeeeeeeee", kFile, false},
      {"\\T\\run_ABCDEF012345", kDeadFolder, false},
      {"\\T\\run_0123456789a", kDeadFolder, false},
      {"\\T\\run_0123456789abc", kDeadFolder, false},
      {"\\T\\other_ffffffffffff", kDeadFolder, false},
      {"\\U\\run_999999999999", kDeadFolder, false},
      {"\\T\\dump.bin.aaaaaaaaaaaa.partial", kDeadFile, true},
      {"\\T\\dump.bin.bbbbbbbbbbbb.partial", kLiveFile, false},
      {"\\T\\dump.bin.cccccccccccc.partial", kLinkToFile, false},
      {"\\T\\dump.bin.dddddddddddd.partial", kDeadFolder, false},
      {"\\T\\dump.bin.eeeeeeeeeeee.partial", kOtherUsersFile, !bOtherUser},
      {"\\T\\dump.bin.ffffffffffff.tmp", kDeadFile, false},
      {"\\T\\dump.bin.partial", kDeadFile, false},
      {"\\T\\dump.bit.111111111111.partial", kDeadFile, false},
  };
  test::MakeFolders(m_envRunFolder.Host("\\U"));
  std::vector<std::unique_ptr<CFileLock>> live;
  std::vector<std::unique_ptr<CRawFile>> liveFiles;
  for (const stPlanted& p : planted) {
    const std::string sHost = m_envRunFolder.Host(p.szPath);
    switch (p.eWhat) {
      case kDeadFolder:
      case kDeadFolderWithMore:
      case kLiveFolder:
      case kOtherUsersFolder:
        test::MakeFolders(sHost);
        ASSERT_EQ(::chmod(sHost.c_str(), 0700), 0);
        WriteFileBytes(sHost + "/temp_mfd.bin", "x");
        if (p.eWhat == kDeadFolderWithMore) {
          test::MakeFolders(sHost + "/nested");
          WriteFileBytes(sHost + "/nested/mf01.tmp", "y");
          ASSERT_EQ(::symlink(sVictim.c_str(), (sHost + "/to_file").c_str()), 0);
          ASSERT_EQ(::symlink(m_envRunFolder.Host("\\outside").c_str(), (sHost + "/to_folder").c_str()), 0);
        }
        if (p.eWhat == kLiveFolder) live.push_back(Env()->TryLockFolder(sHost));
        if (p.eWhat == kOtherUsersFolder && bOtherUser) {
          ASSERT_EQ(::chown(sHost.c_str(), 65534, 65534), 0);
        }
        break;
      case kLinkToFolder:
        ASSERT_EQ(::symlink(m_envRunFolder.Host("\\outside").c_str(), sHost.c_str()), 0);
        break;
      case kLinkToFile:
        ASSERT_EQ(::symlink(sVictim.c_str(), sHost.c_str()), 0);
        break;
      case kFile:
      case kDeadFile:
      case kLiveFile:
      case kOtherUsersFile:
        WriteFileBytes(sHost, "partial bytes");
        if (p.eWhat == kLiveFile) {
          liveFiles.push_back(Env()->OpenFile(sHost, kOpenRead | kOpenWrite));
          ASSERT_TRUE(liveFiles.back() && liveFiles.back()->TryLock(sHost));
        }
        if (p.eWhat == kOtherUsersFile && bOtherUser) {
          ASSERT_EQ(::chown(sHost.c_str(), 65534, 65534), 0);
        }
        break;
    }
  }
  for (const auto& pLock : live) ASSERT_NE(pLock, nullptr);

  CRunFolder run;
  ASSERT_TRUE(run.bCreate("\\T\\", "run_"));
  EXPECT_EQ(RemoveDeadSiblings(m_envRunFolder.Host("\\T\\dump.bin"), ".partial"), 1);
  for (const stPlanted& p : planted) {
    struct stat st;
    EXPECT_EQ(::lstat(m_envRunFolder.Host(p.szPath).c_str(), &st) != 0, p.bGoes) << p.szPath;
  }
  EXPECT_EQ(ReadFileBytes(sVictim), "victim's own bytes");
  EXPECT_EQ(ModeOf(sVictim), 0640);
  EXPECT_EQ(ReadFileBytes(m_envRunFolder.Host("\\outside\\kept.txt")), "kept");
  EXPECT_TRUE(IsLink(m_envRunFolder.Host("\\T\\run_dddddddddddd")));
  EXPECT_EQ(ModeOf(run.HostFolder()), 0700) << "the new run's own folder";
}

// A line from a pipe (without its "\n"); empty at the end.
std::string ReadLine(int fd) {
  std::string sLine;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') sLine.push_back(c);
  return sLine;
}

// Two processes: a child holds a run folder and a partial file and waits; the parent's runs
// leave both alone while the child lives, and remove both once it was killed.
TEST_F(RunFolderTest, AnotherProcessesRunFolderAndPartialFileStayWhileItLivesAndGoOnceItIsKilled) {
  test::MakeFolders(m_envRunFolder.Host("\\T"));
  const std::string sFinal = m_envRunFolder.Host("\\T\\dump.bin");
  int aiReport[2], aiHold[2];
  ASSERT_EQ(::pipe(aiReport), 0);
  ASSERT_EQ(::pipe(aiHold), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(aiReport[0]);
    ::close(aiHold[1]);
    CRunFolder folder;
    CFileStream partial;
    std::string sPartial;
    if (!folder.bCreate("\\T\\", "run_") || !bOpenUniqueSibling(partial, sFinal, ".partial", "wb", sPartial)) {
      ::_exit(1);
    }
    const std::string sReport = folder.HostFolder() + "\n" + sPartial + "\n";
    if (::write(aiReport[1], sReport.data(), sReport.size()) != static_cast<ssize_t>(sReport.size())) ::_exit(1);
    char c = 0;
    while (::read(aiHold[0], &c, 1) < 0) {
    }
    ::_exit(0);
  }
  ASSERT_GT(pid, 0);
  ::close(aiReport[1]);
  ::close(aiHold[0]);
  const std::string sChildFolder = ReadLine(aiReport[0]);
  const std::string sChildPartial = ReadLine(aiReport[0]);
  ASSERT_FALSE(sChildFolder.empty());
  ASSERT_FALSE(sChildPartial.empty());
  {
    CRunFolder mine;
    ASSERT_TRUE(mine.bCreate("\\T\\", "run_"));
    EXPECT_EQ(RemoveDeadSiblings(sFinal, ".partial"), 0);
    EXPECT_EQ(ModeOf(sChildFolder), 0700) << "a live run's folder stays";
    EXPECT_NE(ModeOf(sChildPartial), -1) << "a live run's partial file stays";
  }
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  int iStatus = 0;
  ASSERT_EQ(::waitpid(pid, &iStatus, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(iStatus));
  ::close(aiReport[0]);
  ::close(aiHold[1]);
  CRunFolder next;
  ASSERT_TRUE(next.bCreate("\\T\\", "run_"));
  EXPECT_EQ(ModeOf(sChildFolder), -1) << "the killed run's folder went with the next run";
  EXPECT_EQ(RemoveDeadSiblings(sFinal, ".partial"), 1);
  EXPECT_EQ(ModeOf(sChildPartial), -1);
  std::vector<stFolderEntry> left;
  ASSERT_TRUE(Env()->ListFolder(m_envRunFolder.Host("\\T"), left));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(m_envRunFolder.Host("\\T") + "/" + left[0].sName, next.HostFolder());
}

// Another process's sweep that finds a new folder or file in the moment between its creation
// and its lock removes it: the run loses that name only and goes on under the next, locked.
class CSweptAtCreationEnv : public CScriptedRandomEnv {
 public:
  int iSwept = 0;
  eCreateFolder CreateFolder(const std::string& sPath, unsigned uMode) override {
    const eCreateFolder eMade = CScriptedRandomEnv::CreateFolder(sPath, uMode);
    if (eMade == eCreateFolder::kCreated && iSwept++ == 0) {
      EXPECT_TRUE(RemoveUnheld(sPath, true));
    }
    return eMade;
  }
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode) override {
    auto pFile = CScriptedRandomEnv::OpenFile(sPath, iFlags, uMode);
    if (pFile && (iFlags & kOpenExclusive) && iSwept++ == 0) {
      EXPECT_TRUE(RemoveUnheld(sPath, false));
    }
    return pFile;
  }
};

TEST_F(RunFolderTest, ASweepBetweenCreationAndLockCostsTheRunOneNameOnly) {
  CSweptAtCreationEnv env;
  test::CScopedEnv scope(&env);
  test::MakeFolders(env.Host("\\T"));
  env.abNext = {0x11, 0x22};
  CRunFolder folder;
  ASSERT_TRUE(folder.bCreate("\\T\\", "run_"));
  EXPECT_EQ(folder.HostFolder(), env.Host("\\T\\run_222222222222"));
  EXPECT_EQ(ModeOf(env.Host("\\T\\run_111111111111")), -1);
  EXPECT_FALSE(env.RemoveUnheld(folder.HostFolder(), true)) << "locked";

  env.iSwept = 0;
  env.abNext = {0x33, 0x44, 0x55, 0x66};
  const std::string sFinal = env.Host("\\T\\dump.bin");
  CFileStream stream;
  std::string sStream;
  ASSERT_TRUE(bOpenUniqueSibling(stream, sFinal, ".partial", "wb", sStream));
  EXPECT_EQ(sStream, sFinal + ".444444444444.partial");
  EXPECT_EQ(ModeOf(sFinal + ".333333333333.partial"), -1);
  EXPECT_FALSE(env.RemoveUnheld(sStream, false)) << "locked";

  env.iSwept = 0;
  std::string sRaw;
  auto pRaw = OpenUniqueRawSibling(sFinal, ".tmp", sRaw);
  ASSERT_NE(pRaw, nullptr);
  EXPECT_EQ(sRaw, sFinal + ".666666666666.tmp");
  EXPECT_EQ(ModeOf(sFinal + ".555555555555.tmp"), -1);
  EXPECT_FALSE(env.RemoveUnheld(sRaw, false)) << "locked";
  pRaw->Close();
  EXPECT_TRUE(env.RemoveUnheld(sRaw, false)) << "released when closed";
}

// A file with a second name is not a dead run's alone: the sweep leaves it, and both names,
// as they are.
TEST_F(RunFolderTest, AFileWithASecondNameIsNotRemoved) {
  test::MakeFolders(m_envRunFolder.Host("\\T"));
  const std::string sDead = m_envRunFolder.Host("\\T\\out.txt.0123456789ab.partial");
  const std::string sOther = m_envRunFolder.Host("\\T\\kept.txt");
  test::WriteFileBytes(sDead, "someone's");
  ASSERT_EQ(::link(sDead.c_str(), sOther.c_str()), 0);
  EXPECT_FALSE(Env()->RemoveUnheld(sDead, false));
  EXPECT_EQ(test::ReadFileBytes(sDead), "someone's");
  ASSERT_EQ(::unlink(sOther.c_str()), 0);
  EXPECT_TRUE(Env()->RemoveUnheld(sDead, false)) << "its only name now";
  EXPECT_EQ(ModeOf(sDead), -1);
}

// The lock of an output prefix belongs to the folder the outputs go to, however its path is
// written, and to their name; the lock file is named the same in whatever folder holds it.
TEST_F(RunFolderTest, AnOutputPrefixHasOneLockHoweverItsFolderIsWritten) {
  test::MakeFolders(m_envRunFolder.Host("\\cb"));
  test::MakeFolders(m_envRunFolder.Host("\\locks"));
  test::MakeFolders(m_envRunFolder.Host("\\other_locks"));
  ASSERT_EQ(::symlink(m_envRunFolder.Host("\\cb").c_str(), m_envRunFolder.Host("\\linked").c_str()), 0);
  const std::string sCb = m_envRunFolder.Host("\\cb");
  const std::string sRoot = m_envRunFolder.Host("\\");
  const auto pHeld = LockOutputPrefix("\\locks\\", "\\cb\\Z");
  ASSERT_NE(pHeld, nullptr);
  const struct {
    std::string sPrefix;
    bool bSame;
  } kPrefixes[] = {
      {sCb + "/Z", true},           {sCb + "/./Z", true},          {sCb + "//Z", true},
      {m_envRunFolder.Host("\\linked") + "/Z", true},              {"cb\\Z", true},
      {"\\cb\\.\\Z", true},         {sRoot + "/./cb/Z", true},     {sCb + "/Y", false},
      {sCb + "/Z_", false},         {"\\Z", false},                {sCb + "/sub/Z", false},
  };
  for (const auto& c : kPrefixes) {
    EXPECT_EQ(LockOutputPrefix("\\locks\\", c.sPrefix) == nullptr, c.bSame) << c.sPrefix;
  }
  // A folder not made yet: named by its path, "." and doubled separators aside.
  {
    const auto pMissing = LockOutputPrefix("\\locks\\", m_envRunFolder.Host("\\missing") + "/Z");
    ASSERT_NE(pMissing, nullptr);
    EXPECT_EQ(LockOutputPrefix("\\locks\\", m_envRunFolder.Host("\\missing") + "/.//Z"), nullptr);
  }
  // Whatever folder the caller names for it.
  EXPECT_EQ(LockOutputPrefix("\\other_locks\\", sCb + "/./Z"), nullptr);
  std::vector<stFolderEntry> entries;
  ASSERT_TRUE(Env()->ListFolder(m_envRunFolder.Host("\\other_locks"), entries));
  EXPECT_TRUE(entries.empty());
}


std::vector<std::pair<std::string, std::string>> g_kept;
void RecordKept(const std::string& sHostPath, const std::string& sRule) { g_kept.emplace_back(sHostPath, sRule); }

// A folder of a dead run's naming goes only when it is provably that run's: this user's, 0700,
// holding nothing but this user's files with one name each, named as the run names them. Anything
// else of that name (a folder of the user's that another user renamed to it, one others may
// write, one holding a folder, a link, another user's file or a second name of a file) stays
// whole and is reported with the rule it fails; nothing in it is removed.
TEST_F(RunFolderTest, AFolderOfARunsNamingGoesOnlyWhenProvablyADeadRunsOwn) {
  const bool bOtherUser = ::geteuid() == 0;  // only root can give a file to another user
  const std::string sVictim = Victim();
  const std::string sParent = m_envRunFolder.Host("\\shared");
  test::MakeFolders(sParent);
  const std::string sFolder = sParent + "/mfd_files_0123456789ab";
  struct stCase {
    const char* szName;
    std::function<void()> make;  // makes sFolder
    const char* szRule;          // empty: removed
    bool bNeedsOtherUser;
  };
  const auto made = [&](unsigned uMode, std::initializer_list<const char*> files) {
    test::MakeFolders(sFolder);
    for (const char* szFile : files) WriteFileBytes(sFolder + "/" + szFile, "the user's bytes");
    ASSERT_EQ(::chmod(sFolder.c_str(), uMode), 0);
  };
  const std::vector<stCase> cases = {
      {"a dead run's own", [&] { made(0700, {"ctp_tmp_01.tmp", "paf_tmp_03.tmp"}); }, "", false},
      {"a dead run's own, empty", [&] { made(0700, {}); }, "", false},
      {"the user's reports, renamed to the name by another user",
       [&] {
         test::MakeFolders(sParent + "/reports");
         WriteFileBytes(sParent + "/reports/q1.txt", "the user's report");
         ASSERT_EQ(::chmod((sParent + "/reports").c_str(), 0755), 0);
         ASSERT_EQ(::rename((sParent + "/reports").c_str(), sFolder.c_str()), 0);
       },
       "modo 0755, com acesso de grupo ou outros", false},
      {"a folder of the user's, 0700, holding the user's own file", [&] { made(0700, {"q1.txt"}); },
       "cont\xE9m q1.txt, nome que sua execu\xE7\xE3o n\xE3o d\xE1", false},
      {"a folder others may write", [&] { made(0777, {"ctp_tmp_01.tmp"}); }, "modo 0777, com acesso de grupo ou outros", false},
      {"a folder holding a folder",
       [&] {
         made(0700, {"ctp_tmp_01.tmp"});
         test::MakeFolders(sFolder + "/ctp_tmp_02.tmp");
         WriteFileBytes(sFolder + "/ctp_tmp_02.tmp/kept.txt", "kept");
       },
       "cont\xE9m ctp_tmp_02.tmp, uma pasta", false},
      {"a folder holding a link to the user's file",
       [&] {
         made(0700, {});
         ASSERT_EQ(::symlink(sVictim.c_str(), (sFolder + "/ctp_tmp_01.tmp").c_str()), 0);
       },
       "cont\xE9m ctp_tmp_01.tmp, um link", false},
      {"a folder holding a second name of the user's file",
       [&] {
         made(0700, {});
         ASSERT_EQ(::link(sVictim.c_str(), (sFolder + "/ctp_tmp_01.tmp").c_str()), 0);
       },
       "cont\xE9m ctp_tmp_01.tmp, arquivo com outro nome", false},
      {"a folder holding another user's file",
       [&] {
         made(0700, {"paf_tmp_03.tmp"});
         ASSERT_EQ(::chown((sFolder + "/paf_tmp_03.tmp").c_str(), 65534, 65534), 0);
       },
       "cont\xE9m paf_tmp_03.tmp, arquivo de outro usu\xE1rio", true},
      {"another user's folder",
       [&] {
         made(0700, {"ctp_tmp_01.tmp"});
         ASSERT_EQ(::chown(sFolder.c_str(), 65534, 65534), 0);
       },
       "de outro usu\xE1rio", true},
  };
  SetLeftoverReporter(&RecordKept);
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    if (c.bNeedsOtherUser && !bOtherUser) continue;
    std::filesystem::remove_all(sFolder);
    g_kept.clear();
    c.make();
    std::set<std::string> before;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sFolder)) before.insert(entry.path());
    const int iRemoved = RemoveDeadLeftovers(sParent, "mfd_files_", "", true, &bTestRunNames);
    if (c.szRule[0] == '\0') {
      EXPECT_EQ(iRemoved, 1);
      EXPECT_EQ(ModeOf(sFolder), -1);
      EXPECT_TRUE(g_kept.empty());
      continue;
    }
    EXPECT_EQ(iRemoved, 0);
    std::set<std::string> after;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sFolder)) after.insert(entry.path());
    EXPECT_EQ(after, before) << "nothing in it removed";
    EXPECT_EQ(g_kept, (std::vector<std::pair<std::string, std::string>>{{sFolder, c.szRule}}));
    EXPECT_EQ(ReadFileBytes(sVictim), "victim's own bytes");
  }
  // A live run's folder of the naming stays, and is no fault to report.
  std::filesystem::remove_all(sFolder);
  g_kept.clear();
  {
    CRunFolder live;
    ASSERT_TRUE(live.bCreate(sParent + "/", "mfd_files_", &bTestRunNames));
    WriteFileBytes(live.HostFolder() + "/ctp_tmp_01.tmp", "live");
    EXPECT_EQ(RemoveDeadLeftovers(sParent, "mfd_files_", "", true, &bTestRunNames), 0);
    EXPECT_EQ(ReadFileBytes(live.HostFolder() + "/ctp_tmp_01.tmp"), "live");
    EXPECT_TRUE(g_kept.empty());
  }
  SetLeftoverReporter(nullptr);
}

}  // namespace
}  // namespace norvane

namespace norvane {
namespace NORVANE_UNITY_ID {

// A run's working folder is locked only when it is the user's own and closed to everyone else
// (the setgid bit a shared parent passes on aside): a folder put at its name in between is not.
TEST_F(RunFolderTest, OnlyTheUsersOwnPrivateFolderIsLockedForARun) {
  struct stCase {
    const char* szName;
    unsigned uMode;
    bool bOthers;
    bool bLocked;
  } const cases[] = {
      {"private", 0700, false, true},  {"setgid", 02700, false, true}, {"open", 0755, false, false},
      {"world", 0777, false, false},   {"others", 0700, true, false},  {"others-world", 0777, true, false},
  };
  for (const stCase& c : cases) {
    if (c.bOthers && !test::bOtherUserPlayable()) continue;
    SCOPED_TRACE(c.szName);
    const std::string sFolder = m_envRunFolder.Host(std::string("\\L\\") + c.szName);
    test::MakeFolders(sFolder);
    ASSERT_EQ(::chmod(sFolder.c_str(), c.uMode), 0);
    if (c.bOthers) {
      ASSERT_EQ(::chown(sFolder.c_str(), test::kOtherUser, test::kOtherGroup), 0);
    }
    EXPECT_EQ(Env()->TryLockFolder(sFolder) != nullptr, c.bLocked);
  }
}

// A folder another user puts at the name of the run's new folder, between its making and its
// lock, is never adopted; the run takes another name.
TEST_F(RunFolderTest, AFolderPutAtTheNameBeforeTheLockIsNeverAdopted) {
  struct CSwapAtCreation : CScriptedRandomEnv {
    std::string sSwapped;
    eCreateFolder CreateFolder(const std::string& sPath, unsigned uMode) override {
      const eCreateFolder eMade = CScriptedRandomEnv::CreateFolder(sPath, uMode);
      if (eMade == eCreateFolder::kCreated && sSwapped.empty()) {
        sSwapped = sPath;
        EXPECT_EQ(::rmdir(sPath.c_str()), 0);
        EXPECT_EQ(::mkdir(sPath.c_str(), 0777), 0);
        EXPECT_EQ(::chmod(sPath.c_str(), 0777), 0);
        if (test::bOtherUserPlayable()) {
      EXPECT_EQ(::chown(sPath.c_str(), test::kOtherUser, test::kOtherGroup), 0);
    }
      }
      return eMade;
    }
  } env;
  test::CScopedEnv scope(&env);
  test::MakeFolders(env.Host("\\T"));
  env.abNext = {0x11, 0x22};
  CRunFolder folder;
  ASSERT_TRUE(folder.bCreate("\\T\\", "run_"));
  EXPECT_EQ(env.sSwapped, env.Host("\\T\\run_111111111111"));
  EXPECT_EQ(folder.HostFolder(), env.Host("\\T\\run_222222222222"));
}

// A working file named inside a live run folder is made through the folder held, new and 0600,
// whatever another folder now bears the folder's name.
TEST_F(RunFolderTest, AWorkingFileIsMadeThroughTheFolderHeld) {
  test::MakeFolders(m_envRunFolder.Host("\\W"));
  CRunFolder folder;
  ASSERT_TRUE(folder.bCreate("\\W\\", "run_"));
  const std::string sHost = folder.HostFolder();
  ASSERT_EQ(::rename(sHost.c_str(), (sHost + ".away").c_str()), 0);
  ASSERT_EQ(::mkdir(sHost.c_str(), 0777), 0);
  CFileStream file;
  ASSERT_TRUE(file.Open(folder.Path() + "mf01.tmp", "wbx", 0644));
  ASSERT_TRUE(file.Puts("record"));
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(ModeOf(sHost + "/mf01.tmp"), -1) << "nothing in the folder put at the name";
  EXPECT_EQ(ModeOf(sHost + ".away/mf01.tmp"), 0600);
  CFileStream again;
  EXPECT_FALSE(again.Open(folder.Path() + "mf01.tmp", "wbx", 0644)) << "made new only";
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane
