// The two memories a call downloads together are named one after the other. A call killed
// between the two namings leaves the earlier file kept in its partial folder; the next download
// of the destination puts it back (the set is whole again), and a partial folder of a dead call
// loses only what the library wrote there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "downloads/dump_file.h"
#include "downloads/paired_outputs.h"
#include "frame/library_log.h"
#include "frame/log_file.h"
#include "platform/env.h"
#include "writers/writer_output.h"
#include "support/fake_env.h"
#include "support/file_key_of.h"
#include "support/fat_mount.h"
#include "support/forwarding_env.h"
#include "support/no_modes_view.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The host file layer, whose process dies at a chosen rename or removal (of a name holding
// sDeleteIn, when given), or at a write of a file whose name holds sWriteIn.
class CKillingEnv : public CForwardingEnv {
 public:
  explicit CKillingEnv(CEnv& inner) : CForwardingEnv(inner) {}
  int iRenames = 0;
  int iKillAtRename = 0;
  int iDeletes = 0;
  int iKillAtDelete = 0;
  std::string sDeleteIn;
  std::string sWriteIn;
  bool bRefuseLinks = false;
  bool DeleteFile(const std::string& sPath) override {
    if ((sDeleteIn.empty() || sPath.find(sDeleteIn) != std::string::npos) && ++iDeletes == iKillAtDelete) std::_Exit(9);
    return Inner().DeleteFile(sPath);
  }
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
    std::unique_ptr<CRawFile> pFile = Inner().OpenFile(sPath, iFlags, uMode);
    if (!pFile || sWriteIn.empty() || sPath.find(sWriteIn) == std::string::npos || (iFlags & kOpenWrite) == 0) return pFile;
    return std::make_unique<CDyingFile>(std::move(pFile));
  }
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override {
    if (++iRenames == iKillAtRename) std::_Exit(9);
    return Inner().RenameFile(sFrom, sTo);
  }
  bool LinkFile(const std::string& sFrom, const std::string& sTo) override {
    return !bRefuseLinks && Inner().LinkFile(sFrom, sTo);
  }

 private:
  // Dies at its first write, half of it written.
  class CDyingFile : public CRawFile {
   public:
    explicit CDyingFile(std::unique_ptr<CRawFile> pFile) : m_pFile(std::move(pFile)) {}
    int64_t Read(void* pData, size_t nSize) override { return m_pFile->Read(pData, nSize); }
    int64_t Write(const void* pData, size_t nSize) override {
      m_pFile->Write(pData, nSize / 2);
      std::_Exit(9);
    }
    int64_t ReadAt(void* pData, size_t nSize, uint64_t qwOffset) override { return m_pFile->ReadAt(pData, nSize, qwOffset); }
    int64_t WriteAt(const void*, size_t, uint64_t) override { std::_Exit(9); }
    int64_t Seek(int64_t llOffset, int iWhence) override { return m_pFile->Seek(llOffset, iWhence); }
    int64_t Size() override { return m_pFile->Size(); }
    bool Sync() override { return m_pFile->Sync(); }
    bool Truncate(uint64_t qwLength) override { return m_pFile->Truncate(qwLength); }
    bool Close() override { return m_pFile->Close(); }
    bool TryLock(const std::string& sPath) override { return m_pFile->TryLock(sPath); }

   private:
    std::unique_ptr<CRawFile> m_pFile;
  };
};

class PairedNamingRecoveryTest : public ::testing::Test {
 protected:
  PairedNamingRecoveryTest() : m_view(m_host), m_env(m_view), m_scope(&m_env) {
    MakeFolders(m_host.Host("\\out"));
    MakeFolders(m_host.Host("\\log"));
    m_log.bOpen("\\log\\");
    SetLibraryLog(&m_log, &m_bLogMode);
  }
  ~PairedNamingRecoveryTest() override { SetLibraryLog(nullptr, nullptr); }

  std::map<std::string, std::string> Folder(const std::string& sFolder = "\\out") {
    std::vector<stFolderEntry> entries;
    std::map<std::string, std::string> files;
    EXPECT_TRUE(Env()->ListFolder(m_host.Host(sFolder), entries));
    for (const stFolderEntry& e : entries) {
      files[e.sName] = e.bIsFolder ? "<folder>" : ReadFileBytes(m_host.Host(sFolder + "\\" + e.sName));
    }
    return files;
  }
  size_t Logged(const std::string& sText) {
    const std::string sLog = ReadFileBytes(m_host.Host(m_log.DayFilePath()));
    size_t n = 0;
    for (size_t nPos = 0; (nPos = sLog.find(sText, nPos)) != std::string::npos; ++nPos) ++n;
    return n;
  }
  // Downloads both memories and names them; true when both took their names.
  static bool bDownloadBoth(const std::string& sTag) {
    CPairedOutputs paired;
    std::string sMf, sMfd;
    if (!paired.bReserve(0, "\\out\\mf.bin", sMf) || !paired.bReserve(1, "\\out\\mfd.bin", sMfd)) return false;
    WriteFileBytes(sMf, sTag + " fiscal memory");
    WriteFileBytes(sMfd, sTag + " detail tape");
    return paired.bCommit();
  }
  // The same in a child; true when it was killed.
  bool bCommitKilled() {
    const pid_t pid = ::fork();
    if (pid == 0) std::_Exit(bDownloadBoth("new") ? 0 : 1);
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 9;
  }

  void ExpectPlantedRecordChangesNothing(bool bOtherUsersFolder, bool bLinked);
  // Every kill of the table, links allowed or refused, or (bNoModes) on a medium that keeps
  // neither modes nor links.
  void KillEveryPairedStep(bool bNoModes);
  void ClearFolder() {
    for (const auto& [sName, sBytes] : Folder()) {
      ASSERT_EQ(std::system(("rm -rf '" + m_host.Host("\\out\\" + sName) + "'").c_str()), 0);
    }
  }
  // The partial folder of the fiscal memory that a dead call left, as a host path; empty when none.
  std::string MemoryPartialFolder() {
    for (const auto& [sName, sBytes] : Folder()) {
      if (sBytes == "<folder>" && sName.starts_with("mf.bin.")) return m_host.Host("\\out\\" + sName);
    }
    return {};
  }
  // The earlier pair, then a call killed between its two namings (the fiscal memory new, the
  // detail tape earlier); the fiscal memory's partial folder it left.
  std::string KillBetweenNamings() {
    WriteFileBytes(m_host.Host("\\out\\mf.bin"), "earlier fiscal memory");
    WriteFileBytes(m_host.Host("\\out\\mfd.bin"), "earlier detail tape");
    m_env.iRenames = 0;
    m_env.iKillAtRename = 2;
    EXPECT_TRUE(bCommitKilled());
    m_env.iKillAtRename = 0;
    return MemoryPartialFolder();
  }

  CFakeEnv m_host;
  CNoModesView m_view;
  CKillingEnv m_env;
  CScopedEnv m_scope;
  CLogFile m_log;
  uint8_t m_bLogMode = 1;
};

struct stPairedKill {
  const char* szWhere;
  bool bEarlierTape;  // an earlier detail tape stands at its name
  int iKillAtRename;
  int iKillAtDelete;  // the first removal comes after both namings
  bool bNewSet;       // both had been named
  const char* szDeleteIn = "";  // the removals counted
  const char* szWriteIn = "";   // a write that dies
  bool bCopiesOnly = false;     // where no hard link is made
};

const stPairedKill kPairedKills[] = {
    {"before the first naming", true, 1, 0, false},
    {"between the two namings", true, 2, 0, false},
    {"between the two namings, no earlier tape", false, 2, 0, false},
    {"after both namings, while the partial folders go", true, 0, 1, true},
    // The kept file and the record of the fiscal memory's folder go in turn: a kill between
    // them keeps the pair.
    {"after both namings, at the first removal of a kept file or record", true, 0, 1, true, "/mf.bin."},
    {"after both namings, at the second removal of a kept file or record", true, 0, 2, true, "/mf.bin."},
    {"inside the copy of the earlier fiscal memory", true, 0, 0, false, "", "mf.bin.earlier", true},
    {"inside the record", true, 0, 0, false, "", ".naming", false},
};

void PairedNamingRecoveryTest::KillEveryPairedStep(bool bNoModes) {
  for (const bool bLinks : {true, false}) {
    if (bNoModes && bLinks) continue;
    for (const stPairedKill& c : kPairedKills) {
      if (bLinks && c.bCopiesOnly) continue;
      SCOPED_TRACE(std::string(c.szWhere) + (bLinks ? ", hard links" : ", no hard links"));
      m_view.bOn = false;
      ClearFolder();
      m_view.bOn = bNoModes;
      WriteFileBytes(m_host.Host("\\out\\mf.bin"), "earlier fiscal memory");
      if (c.bEarlierTape) WriteFileBytes(m_host.Host("\\out\\mfd.bin"), "earlier detail tape");
      const std::map<std::string, std::string> earlier = Folder();
      m_env.bRefuseLinks = !bLinks;
      m_env.iRenames = m_env.iDeletes = 0;
      m_env.iKillAtRename = c.iKillAtRename;
      m_env.iKillAtDelete = c.iKillAtDelete;
      m_env.sDeleteIn = c.szDeleteIn;
      m_env.sWriteIn = c.szWriteIn;
      EXPECT_TRUE(bCommitKilled());
      m_env.iKillAtRename = m_env.iKillAtDelete = 0;
      m_env.sDeleteIn.clear();
      m_env.sWriteIn.clear();
      // The next downloads of each memory alone; the first fails after its sweep.
      {
        CPairedOutputs next;
        std::string sPartial;
        ASSERT_TRUE(next.bReserve(0, "\\out\\mf.bin", sPartial));
        WriteFileBytes(sPartial, "a download cut short");
      }
      {
        CPairedOutputs next;
        std::string sPartial;
        ASSERT_TRUE(next.bReserve(1, "\\out\\mfd.bin", sPartial));
      }
      if (c.bNewSet) {
        EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"mf.bin", "new fiscal memory"},
                                                                {"mfd.bin", "new detail tape"}}));
      } else {
        EXPECT_EQ(Folder(), earlier);
      }
    }
  }
  EXPECT_GE(Logged("Earlier file put back after an interrupted naming"), 1u);
  m_view.bOn = false;
}

TEST_F(PairedNamingRecoveryTest, TheNextDownloadPutsBackTheEarlierFilesOfACallKilledBetweenItsNamings) {
  KillEveryPairedStep(false);
}

// Where every folder shows the mount's mode and no second name is made (FAT, exFAT), a dead
// call's partial folder is still this user's own, and its record is read.
TEST_F(PairedNamingRecoveryTest, OnAMediumWithoutModesOrLinksEveryKilledCallIsPutBack) { KillEveryPairedStep(true); }

// The same on a real FAT medium.
TEST_F(PairedNamingRecoveryTest, OnARealFatMediumEveryKilledCallIsPutBack) {
  CFatMount fat;
  std::string sWhy;
  if (!fat.bMount(m_host.Host("\\fat.img"), m_host.Host("\\out"), sWhy)) GTEST_SKIP() << "a real FAT medium: " << sWhy;
  EXPECT_FALSE(Env()->KeepsModesAndLinks(m_host.Host("\\out")));
  KillEveryPairedStep(false);
  ClearFolder();
}

// A call killed between its namings, then the record of its partial folder made readable by
// others or given a second name: the folder keeps everything it holds, and no download of the
// destination begins until the user has checked it and removed it.
TEST_F(PairedNamingRecoveryTest, ARecordOfThisUserThatFailsTheTrustTestKeepsItsFolderWhole) {
  MakeFolders(m_host.Host("\\backup"));
  for (const bool bLinked : {false, true}) {
    SCOPED_TRACE(bLinked ? "a second name" : "readable by others");
    ClearFolder();
    const std::string sFolder = KillBetweenNamings();
    ASSERT_FALSE(sFolder.empty());
    const std::string sRecord = sFolder + "/mf.bin.naming";
    ::unlink(m_host.Host("\\backup\\record").c_str());
    if (bLinked) {
      ASSERT_EQ(::link(sRecord.c_str(), m_host.Host("\\backup\\record").c_str()), 0);
    } else {
      ASSERT_EQ(::chmod(sRecord.c_str(), 0644), 0);
    }
    const std::map<std::string, std::string> kept = Folder("\\out\\" + sFolder.substr(sFolder.rfind('/') + 1));
    EXPECT_EQ(kept.at("mf.bin.earlier"), "earlier fiscal memory");
    CPairedOutputs next;
    std::string sPartial;
    EXPECT_FALSE(next.bReserve(0, "\\out\\mf.bin", sPartial));
    EXPECT_EQ(Folder("\\out\\" + sFolder.substr(sFolder.rfind('/') + 1)), kept);
    EXPECT_EQ(ReadFileBytes(m_host.Host("\\out\\mf.bin")), "new fiscal memory");
    EXPECT_GE(Logged("Download: registro de nomes com segundo nome ou que outros podem ler ou gravar; a pasta parcial "
                     "fica com o que guarda e nada e gravado em " + m_host.Host("\\out\\mf.bin") +
                     " ate que os arquivos sejam conferidos e ela removida: " + sRecord),
              1u);
  }
}

// A call killed between its namings; the user's own file then takes the fiscal memory's name,
// so its partial folder stays with the earlier file. Later downloads give both names; when the
// user then removes the newest fiscal memory, no download puts back the one kept from before.
TEST_F(PairedNamingRecoveryTest, AFolderLeftForAUsersFileNeverPutsBackAnOlderFileAfterALaterDownload) {
  // The later naming: two paired downloads, or one single download of the fiscal memory.
  const std::pair<bool, bool> cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  for (const auto& [bSingle, bNoModes] : cases) {
    SCOPED_TRACE(bNoModes ? "no modes and no links" : "hard links");
    SCOPED_TRACE(bSingle ? "a single download of the fiscal memory" : "paired downloads");
    m_view.bOn = false;
    ClearFolder();
    m_view.bOn = bNoModes;
    KillBetweenNamings();
    WriteFileBytes(m_host.Host("\\user.bin"), "the user's own");
    ASSERT_EQ(std::rename(m_host.Host("\\user.bin").c_str(), m_host.Host("\\out\\mf.bin").c_str()), 0);
    const size_t nPutBack = Logged("Earlier file put back after an interrupted naming");
    if (bSingle) {
      CDumpFile single;
      ASSERT_TRUE(single.Create("\\out\\mf.bin"));
      ASSERT_TRUE(single.Write("later fiscal memory", 19));
      ASSERT_TRUE(single.Commit());
    } else {
      ASSERT_TRUE(bDownloadBoth("later"));
      ASSERT_TRUE(bDownloadBoth("newest"));
    }
    ASSERT_TRUE(Env()->DeleteFile(m_host.Host("\\out\\mf.bin")));
    {
      CPairedOutputs next;
      std::string sPartial;
      ASSERT_TRUE(next.bReserve(0, "\\out\\mf.bin", sPartial));
      ASSERT_TRUE(next.bReserve(1, "\\out\\mfd.bin", sPartial));
    }
    EXPECT_FALSE(Env()->Exists(m_host.Host("\\out\\mf.bin")));
    EXPECT_EQ(ReadFileBytes(m_host.Host("\\out\\mfd.bin")), bSingle ? "earlier detail tape" : "newest detail tape");
    EXPECT_EQ(Logged("Earlier file put back after an interrupted naming"), nPutBack);
    // The earlier file stays where it was kept, and the log says where.
    const std::string sFolder = MemoryPartialFolder();
    ASSERT_FALSE(sFolder.empty());
    EXPECT_EQ(ReadFileBytes(sFolder + "/mf.bin.earlier"), "earlier fiscal memory");
    EXPECT_GE(Logged("a later naming gave the name; the earlier file is kept at " + sFolder + "/mf.bin.earlier"), 1u);
  }
  m_view.bOn = false;
}

// A dead call's partial folder loses the library's files; a foreign file and folder stay, and
// so does the folder that holds them.
TEST_F(PairedNamingRecoveryTest, ADeadPartialFolderKeepsWhatTheLibraryDidNotWrite) {
  const std::string sDead = "\\out\\mfd.bin.0123456789ab.partial";
  MakeFolders(m_host.Host(sDead + "\\sub"));
  // Made as the library makes one: this user's own, 0700.
  ASSERT_EQ(::chmod(m_host.Host(sDead).c_str(), 0700), 0);
  WriteFileBytes(m_host.Host(sDead + "\\sub\\keep.txt"), "someone's");
  WriteFileBytes(m_host.Host(sDead + "\\notes.txt"), "someone's too");
  for (const char* szOurs : {"mfd.bin", "mfd_0.MFD", "mfd_2.MFD", "mfd.bin.a1b2c3d4e5f6.partial"}) {
    WriteFileBytes(m_host.Host(sDead + "\\" + szOurs), "left by a killed download");
  }
  {
    CPairedOutputs next;
    std::string sPartial;
    ASSERT_TRUE(next.bReserve(1, "\\out\\mfd.bin", sPartial));
  }
  EXPECT_EQ(Folder(sDead), (std::map<std::string, std::string>{{"notes.txt", "someone's too"}, {"sub", "<folder>"}}));
  EXPECT_EQ(ReadFileBytes(m_host.Host(sDead + "\\sub\\keep.txt")), "someone's");
  EXPECT_GE(Logged("arquivo mantido na pasta parcial"), 2u);
  // Emptied of them, it goes.
  ASSERT_EQ(std::system(("rm -rf '" + m_host.Host(sDead + "\\sub") + "' '" + m_host.Host(sDead + "\\notes.txt") + "'").c_str()), 0);
  {
    CPairedOutputs next;
    std::string sPartial;
    ASSERT_TRUE(next.bReserve(1, "\\out\\mfd.bin", sPartial));
  }
  EXPECT_EQ(Folder().count("mfd.bin.0123456789ab.partial"), 0u);
}

// A record in a partial folder is acted on only when the folder is this user's own 0700 folder
// and the record this user's own file with one name, and then only on a destination's fixed
// names with their earlier files kept in its own partial folder. The record planted here would
// delete a file outside, rename another over a third and put a planted file over the fiscal
// memory; nothing of it may happen. bOtherUsersFolder: the folder is another user's; bLinked:
// the record is a second name of a file someone else may write.
void PairedNamingRecoveryTest::ExpectPlantedRecordChangesNothing(bool bOtherUsersFolder, bool bLinked) {
  MakeFolders(m_host.Host("\\vict"));
  const std::string sVict = m_host.Host("\\vict");
  for (const auto& [sName, sBytes] : Folder()) {
    ASSERT_EQ(std::system(("rm -rf '" + m_host.Host("\\out\\" + sName) + "'").c_str()), 0);
  }
  WriteFileBytes(m_host.Host("\\out\\mf.bin"), "earlier fiscal memory");
  WriteFileBytes(sVict + "/secret", "secret");
  WriteFileBytes(sVict + "/src", "src");
  WriteFileBytes(sVict + "/target", "target");
  const std::string sFolder = m_host.Host("\\out\\mf.bin.0123456789ab.partial");
  ASSERT_EQ(::mkdir(sFolder.c_str(), 0700), 0);
  stNamingEntry gone, over, memory;
  gone.sHostFinal = sVict + "/secret";
  gone.fresh = FileKeyOf(gone.sHostFinal);
  over.sHostFinal = sVict + "/target";
  over.sHostKept = sVict + "/src";
  over.kept = FileKeyOf(over.sHostKept);
  // A planted "earlier" fiscal memory, with a new file that is not there.
  memory.sHostFinal = m_host.Host("\\out\\mf.bin");
  memory.sHostKept = sFolder + "/mf.bin.earlier";
  memory.earlier = {1, 1};
  memory.fresh = {1, 2};
  WriteFileBytes(memory.sHostKept, "planted earlier file");
  memory.kept = FileKeyOf(memory.sHostKept);
  const std::string sText = NamingRecordText({gone, over, memory});
  const std::string sRecord = sFolder + "/mf.bin.naming";
  if (bLinked) {
    WriteFileBytes(sVict + "/shared666", sText);
    ASSERT_EQ(::link((sVict + "/shared666").c_str(), sRecord.c_str()), 0);
  } else {
    WriteFileBytes(sRecord, sText);
    ASSERT_EQ(::chmod(sRecord.c_str(), 0600), 0);
  }
  if (bOtherUsersFolder) {
    ASSERT_EQ(::chown(sFolder.c_str(), 65534, 65534), 0);
  }
  {
    CPairedOutputs next;
    std::string sPartial;
    next.bReserve(0, "\\out\\mf.bin", sPartial);
  }
  EXPECT_EQ(ReadFileBytes(sVict + "/secret"), "secret");
  EXPECT_EQ(ReadFileBytes(sVict + "/src"), "src");
  EXPECT_EQ(ReadFileBytes(sVict + "/target"), "target");
  EXPECT_EQ(ReadFileBytes(m_host.Host("\\out\\mf.bin")), "earlier fiscal memory");
  EXPECT_EQ(Logged("File of an interrupted naming removed"), 0u);
  EXPECT_EQ(Logged("Earlier file put back"), 0u);
  ::unlink((sVict + "/shared666").c_str());
}

TEST_F(PairedNamingRecoveryTest, APlantedRecordInThisUsersFolderChangesNothingOutsideTheDownloadsOwnNames) {
  for (const bool bLinked : {true, false}) {
    SCOPED_TRACE(bLinked ? "a record with a second name" : "this user's record naming files elsewhere");
    ExpectPlantedRecordChangesNothing(false, bLinked);
  }
}

TEST_F(PairedNamingRecoveryTest, AnotherUsersPartialFolderIsLeftAsItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's folder needs a second user: the test makes one only as root";
  ExpectPlantedRecordChangesNothing(true, true);
}

// A record damaged from outside in a dead call's partial folder: the folder keeps everything,
// the log says which record and what to do (once a call), and no download of the destination
// begins, paired or single.
TEST_F(PairedNamingRecoveryTest, AnUnreadableRecordKeepsItsFolderAndNoDownloadBegins) {
  WriteFileBytes(m_host.Host("\\out\\mf.bin"), "new fiscal memory");
  const std::string sFolder = m_host.Host("\\out\\mf.bin.0123456789ab.partial");
  ASSERT_EQ(::mkdir(sFolder.c_str(), 0700), 0);
  WriteFileBytes(sFolder + "/mf.bin.earlier", "earlier fiscal memory");
  WriteFileBytes(sFolder + "/mf.bin.naming", "norvane naming 1\r\n6d66 - 1 2");
  ASSERT_EQ(::chmod((sFolder + "/mf.bin.naming").c_str(), 0600), 0);
  const std::map<std::string, std::string> damaged = Folder("\\out\\mf.bin.0123456789ab.partial");
  CPairedOutputs next;
  std::string sPartial;
  EXPECT_FALSE(next.bReserve(0, "\\out\\mf.bin", sPartial));
  EXPECT_EQ(Folder("\\out\\mf.bin.0123456789ab.partial"), damaged);
  EXPECT_EQ(ReadFileBytes(m_host.Host("\\out\\mf.bin")), "new fiscal memory");
  const std::string sUnreadable =
      "Download: registro de nomes ilegivel; a pasta parcial fica com o que guarda e nada e gravado em " +
      m_host.Host("\\out\\mf.bin") + " ate que os arquivos sejam conferidos e ela removida: " + sFolder +
      "/mf.bin.naming";
  EXPECT_EQ(Logged(sUnreadable), 1u);
  EXPECT_EQ(Folder().size(), 2u) << "no partial folder of its own";
  // Nor does a single download of the destination begin.
  CDumpFile single;
  EXPECT_FALSE(single.Create("\\out\\mf.bin"));
  EXPECT_EQ(Folder("\\out\\mf.bin.0123456789ab.partial"), damaged);
  EXPECT_EQ(ReadFileBytes(m_host.Host("\\out\\mf.bin")), "new fiscal memory");
  EXPECT_EQ(Logged(sUnreadable), 2u);
  EXPECT_EQ(Folder().size(), 2u) << "no partial file of its own";
}

// A link at a destination is never read: the pair is refused before anything moves, and no
// copy of what the link leads to is made beside it.
TEST_F(PairedNamingRecoveryTest, ALinkAtADestinationIsNeverReadNorCopied) {
  MakeFolders(m_host.Host("\\private"));
  const std::string sSecret = m_host.Host("\\private\\secret.bin");
  WriteFileBytes(sSecret, "the victim's own secret");
  ASSERT_EQ(::symlink(sSecret.c_str(), m_host.Host("\\out\\mf.bin").c_str()), 0);
  m_env.bRefuseLinks = true;
  // A call that died at its first move would have left any copy behind.
  m_env.iKillAtRename = 1;
  EXPECT_FALSE(bCommitKilled());
  m_env.iKillAtRename = 0;
  EXPECT_GE(Logged("e um link, uma pasta ou arquivo de outro usuario; nada movido"), 1u);
  EXPECT_EQ(ReadFileBytes(sSecret), "the victim's own secret");
  EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"mf.bin", "the victim's own secret"}}));
  struct stat st;
  ASSERT_EQ(::lstat(m_host.Host("\\out\\mf.bin").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

}  // namespace
}  // namespace norvane::test
