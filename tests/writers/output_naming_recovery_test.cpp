// A set of outputs takes its names one rename at a time. A run killed in the middle of that, or
// whose naming fails, must not leave a mixed set for good: the next run of the prefix, before
// anything else, puts the earlier set back (or keeps the new one when every name was given),
// and an earlier file is never deleted while it is the only copy. Kills are real: the naming
// runs in a child process that dies at the chosen rename, so its locks and open files go the
// way a killed run's do.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "support/fake_env.h"
#include "support/fat_mount.h"
#include "support/file_key_of.h"
#include "support/forwarding_env.h"
#include "support/no_modes_view.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_output.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Out = CFiscalFileGenerator;
const char kPrefix[] = "\\out\\p";

// Where the outputs lie: a file system with hard links, one without (some shares), and one that
// keeps neither modes nor links (FAT, exFAT).
enum class eMedium { kLinks, kNoLinks, kNoModes };
const struct {
  eMedium eWhere;
  const char* szName;
} kMedia[] = {{eMedium::kLinks, "hard links"}, {eMedium::kNoLinks, "no hard links"},
              {eMedium::kNoModes, "no modes and no links"}};

// The host file layer, with links refused (a FAT medium) or renames that die or fail at a count,
// or a process that dies inside the writing of a file whose name holds a chosen part.
class CNamingEnv : public CForwardingEnv {
 public:
  explicit CNamingEnv(CEnv& inner) : CForwardingEnv(inner) {}
  int iRenames = 0;
  int iKillAtRename = 0;           // the process dies instead of this rename (0: never)
  std::set<int> failingRenames;    // these renames fail, nothing renamed
  int iDeletes = 0;
  int iKillAtDelete = 0;
  bool bRefuseLinks = false;
  // Writes and syncs of files whose name holds sKillIn, and the names given without replacing
  // (a kept copy, a record, once whole), counted; the process dies instead of the chosen one.
  std::string sKillIn;
  int iWrites = 0, iKillAtWrite = 0;
  bool bKillAtSync = false;
  int iNoReplaceRenames = 0, iKillAtNoReplace = 0;
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override {
    ++iRenames;
    if (iRenames == iKillAtRename) std::_Exit(9);
    if (failingRenames.count(iRenames) != 0) return false;
    return Inner().RenameFile(sFrom, sTo);
  }
  bool RenameFileNoReplace(const std::string& sFrom, const std::string& sTo) override {
    if (++iNoReplaceRenames == iKillAtNoReplace) std::_Exit(9);
    return Inner().RenameFileNoReplace(sFrom, sTo);
  }
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
    std::unique_ptr<CRawFile> pFile = Inner().OpenFile(sPath, iFlags, uMode);
    if (!pFile || sKillIn.empty() || sPath.find(sKillIn) == std::string::npos || (iFlags & kOpenWrite) == 0) return pFile;
    return std::make_unique<CDyingFile>(*this, std::move(pFile));
  }
  bool DeleteFile(const std::string& sPath) override {
    if (++iDeletes == iKillAtDelete) std::_Exit(9);
    return Inner().DeleteFile(sPath);
  }
  bool LinkFile(const std::string& sFrom, const std::string& sTo) override {
    return !bRefuseLinks && Inner().LinkFile(sFrom, sTo);
  }

 private:
  class CDyingFile : public CRawFile {
   public:
    CDyingFile(CNamingEnv& env, std::unique_ptr<CRawFile> pFile) : m_env(env), m_pFile(std::move(pFile)) {}
    int64_t Read(void* pData, size_t nSize) override { return m_pFile->Read(pData, nSize); }
    int64_t Write(const void* pData, size_t nSize) override {
      if (++m_env.iWrites == m_env.iKillAtWrite) {
        // Torn where it died: half of this write reached the file.
        m_pFile->Write(pData, nSize / 2);
        std::_Exit(9);
      }
      return m_pFile->Write(pData, nSize);
    }
    int64_t ReadAt(void* pData, size_t nSize, uint64_t qwOffset) override { return m_pFile->ReadAt(pData, nSize, qwOffset); }
    int64_t WriteAt(const void* pData, size_t nSize, uint64_t qwOffset) override {
      return m_pFile->WriteAt(pData, nSize, qwOffset);
    }
    int64_t Seek(int64_t llOffset, int iWhence) override { return m_pFile->Seek(llOffset, iWhence); }
    int64_t Size() override { return m_pFile->Size(); }
    bool Sync() override {
      if (m_env.bKillAtSync) std::_Exit(9);
      return m_pFile->Sync();
    }
    bool Truncate(uint64_t qwLength) override { return m_pFile->Truncate(qwLength); }
    bool Close() override { return m_pFile->Close(); }
    bool TryLock(const std::string& sPath) override { return m_pFile->TryLock(sPath); }

   private:
    CNamingEnv& m_env;
    std::unique_ptr<CRawFile> m_pFile;
  };
};

class OutputNamingRecoveryTest : public ::testing::Test {
 protected:
  OutputNamingRecoveryTest() : m_view(m_host), m_env(m_view), m_scope(&m_env) {
    MakeFolders(m_host.Host("\\out"));
    MakeFolders(m_host.Host("\\log"));
    m_log.bOpen("\\log\\");
    SetLibraryLog(&m_log, &m_bLogMode);
  }
  ~OutputNamingRecoveryTest() override { SetLibraryLog(nullptr, nullptr); }

  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) names.push_back(Out::OutputName(kPrefix, static_cast<Out::eOutput>(i)));
    return names;
  }
  // Every file of the output folder with its bytes.
  std::map<std::string, std::string> Folder() {
    std::vector<stFolderEntry> entries;
    std::map<std::string, std::string> files;
    EXPECT_TRUE(Env()->ListFolder(m_host.Host("\\out"), entries));
    for (const stFolderEntry& e : entries) files[e.sName] = ReadFileBytes(m_host.Host("\\out\\" + e.sName));
    return files;
  }
  // The earlier set alone in the folder: every output but the SIN one (index 4) has an earlier
  // file.
  std::map<std::string, std::string> PlantEarlier() {
    for (const auto& [sName, sBytes] : Folder()) EXPECT_TRUE(Env()->DeleteFile(m_host.Host("\\out\\" + sName)));
    const std::vector<std::string> names = Names();
    for (size_t i = 0; i + 1 < names.size(); ++i) WriteFileBytes(m_host.Host(names[i]), "earlier " + names[i]);
    return Folder();
  }
  // The next run of the prefix: its sweep first, then its own naming fails at its second rename.
  void NextRunFailsItsNaming() {
    Out::RemoveLeftovers(kPrefix);
    m_env.iRenames = 0;
    m_env.failingRenames = {2};
    CWriterStatus status;
    EXPECT_FALSE(bNameSet("later", status));
    m_env.failingRenames.clear();
  }
  // Stages the five outputs of a run with sTag in their bytes and names them.
  bool bNameSet(const std::string& sTag, CWriterStatus& status) {
    COutputSet set;
    {
      COutputSet::CStaging staging(set);
      for (const std::string& sName : Names()) {
        CWriterOutput output(status);
        if (!output.Open(sName) || !output.Write(sTag + " " + sName) || !output.Commit()) return false;
      }
    }
    return set.bPublish(status);
  }
  // The naming in a child that dies where the environment says; true when the child was killed.
  bool bNamingKilled(const std::string& sTag) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      CWriterStatus status;
      std::_Exit(bNameSet(sTag, status) ? 0 : 1);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 9;
  }
  // The next run of the prefix: its sweep, in a child that may die too.
  bool bSweepKilled() {
    const pid_t pid = ::fork();
    if (pid == 0) {
      Out::RemoveLeftovers(kPrefix);
      std::_Exit(0);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 9;
  }
  size_t Logged(const std::string& sText) {
    const std::string sLog = ReadFileBytes(m_host.Host(m_log.DayFilePath()));
    size_t n = 0;
    for (size_t nPos = 0; (nPos = sLog.find(sText, nPos)) != std::string::npos; ++nPos) ++n;
    return n;
  }
  std::map<std::string, std::string> NewSet(const std::string& sTag) {
    std::map<std::string, std::string> files;
    for (const std::string& sName : Names()) files[sName.substr(5)] = sTag + " " + sName;
    return files;
  }

  void SetMedium(eMedium eWhere) {
    m_env.bRefuseLinks = eWhere == eMedium::kNoLinks;
    m_view.bOn = eWhere == eMedium::kNoModes;
  }
  // The naming record the folder holds (one), as a host path.
  std::string RecordInFolder() {
    std::string sRecord;
    for (const auto& [sName, sBytes] : Folder()) {
      if (sName.ends_with(kNamingRecordSuffix)) {
        EXPECT_TRUE(sRecord.empty()) << "a second record " << sName;
        sRecord = m_host.Host("\\out\\" + sName);
      }
    }
    return sRecord;
  }
  // Each earlier file (of `earlier`, by final name) is still in the folder, under its final name
  // or kept beside it, and no kept file was dropped since the log said nDropped.
  void ExpectNoEarlierFileLost(const std::map<std::string, std::string>& earlier, size_t nDropped) {
    const std::map<std::string, std::string> left = Folder();
    for (const auto& [sFinal, sBytes] : earlier) {
      bool bFound = false;
      for (const auto& [sName, sLeft] : left) {
        bFound = bFound || ((sName == sFinal || bIsUniqueSiblingName(sName, sFinal, kOutputBackupSuffix)) && sLeft == sBytes);
      }
      EXPECT_TRUE(bFound) << "the earlier " << sFinal << " is lost";
    }
    EXPECT_EQ(Logged("Earlier file kept by a naming that had not begun removed"), nDropped);
  }
  // The message of a run refused by a record it would not read.
  static std::string RefusedBy(const std::string& sRecord) {
    return "Naming record of an interrupted run could not be read; nothing named until the outputs beside it are "
           "checked and it is removed: " + sRecord;
  }
  void KillEveryNamingStep(eMedium eWhere);

  CFakeEnv m_host;
  CNoModesView m_view;
  CNamingEnv m_env;
  CScopedEnv m_scope;
  CLogFile m_log;
  uint8_t m_bLogMode = 1;
};

struct stKillCase {
  const char* szWhere;
  int iKillAtRename;   // in the naming
  int iKillAtDelete;   // in the naming, after every rename
  int iRecoveryKill;   // a rename of the first recovery that dies too
  bool bNewSetStays;   // every name had been given: the new set is whole
};

// Five renames name the set; the points that differ: before the first, between two, before the
// last, after the last (the kept files going), and a recovery killed in turn.
const stKillCase kKillCases[] = {
    {"before the first rename", 1, 0, 0, false},
    {"after the first rename", 2, 0, 0, false},
    {"between two renames", 4, 0, 0, false},
    {"before the last rename", 5, 0, 0, false},
    {"after the last rename, while the kept files go", 0, 2, 0, true},
    {"between two renames, and the recovery killed at its second put-back", 3, 0, 2, false},
};

void OutputNamingRecoveryTest::KillEveryNamingStep(eMedium eWhere) {
    for (const stKillCase& c : kKillCases) {
      SCOPED_TRACE(c.szWhere);
      SetMedium(eMedium::kLinks);
      const std::map<std::string, std::string> earlier = PlantEarlier();
      SetMedium(eWhere);
      m_env.iRenames = m_env.iDeletes = 0;
      m_env.iKillAtRename = c.iKillAtRename;
      m_env.iKillAtDelete = c.iKillAtDelete;
      ASSERT_TRUE(bNamingKilled("new"));
      m_env.iKillAtRename = m_env.iKillAtDelete = 0;
      if (c.iRecoveryKill != 0) {
        m_env.iRenames = 0;
        m_env.iKillAtRename = c.iRecoveryKill;
        ASSERT_TRUE(bSweepKilled());
        m_env.iKillAtRename = 0;
      }
      const size_t nPutBack = Logged("Earlier file put back after an interrupted naming");
      // The next run of the prefix fails its own naming at the second rename: the sweep it made
      // first has put things right, and its failure changes nothing.
      NextRunFailsItsNaming();
      EXPECT_EQ(Folder(), c.bNewSetStays ? NewSet("new") : earlier);
      if (!c.bNewSetStays && c.iKillAtRename > 1) {
        EXPECT_GT(Logged("Earlier file put back after an interrupted naming"), nPutBack);
      }
    }
}

TEST_F(OutputNamingRecoveryTest, TheNextRunOfThePrefixPutsBackTheSetOfANamingKilledMidWay) {
  for (const auto& medium : kMedia) {
    SCOPED_TRACE(medium.szName);
    KillEveryNamingStep(medium.eWhere);
  }
}

// The same on a real FAT medium, where the kernel shows every file 0755 and makes no second
// name.
TEST_F(OutputNamingRecoveryTest, OnARealFatMediumEveryKilledNamingIsPutBack) {
  CFatMount fat;
  std::string sWhy;
  if (!fat.bMount(m_host.Host("\\fat.img"), m_host.Host("\\out"), sWhy)) GTEST_SKIP() << sWhy;
  EXPECT_FALSE(Env()->KeepsModesAndLinks(m_host.Host("\\out")));
  KillEveryNamingStep(eMedium::kLinks);
  for (const auto& [sName, sBytes] : Folder()) ASSERT_TRUE(Env()->DeleteFile(m_host.Host("\\out\\" + sName)));
}

// Where the file system gives no second name, the earlier files are kept by copies: a naming
// whose last rename fails leaves the earlier set, and nothing beside it.
TEST_F(OutputNamingRecoveryTest, WithoutHardLinksAFailedNamingLeavesTheEarlierSet) {
  const std::map<std::string, std::string> earlier = PlantEarlier();
  m_env.bRefuseLinks = true;
  m_env.failingRenames = {5};
  CWriterStatus status;
  EXPECT_FALSE(bNameSet("new", status));
  EXPECT_EQ(Folder(), earlier);
  EXPECT_EQ(Logged("could not be put back"), 0u);
  m_env.failingRenames.clear();
  EXPECT_TRUE(bNameSet("new", status));
  EXPECT_EQ(Folder(), NewSet("new"));
}

// A failed naming whose put-back fails too keeps the earlier file under its kept name, says
// where, and the next run of the prefix puts it back.
TEST_F(OutputNamingRecoveryTest, AFailedPutBackKeepsTheEarlierFileForTheNextRun) {
  for (const bool bLinks : {true, false}) {
    SCOPED_TRACE(bLinks ? "hard links" : "no hard links");
    const std::map<std::string, std::string> earlier = PlantEarlier();
    m_env.bRefuseLinks = !bLinks;
    m_env.iRenames = 0;
    // The third rename fails; putting the first output's earlier file back (the fourth) too.
    m_env.failingRenames = {3, 4};
    CWriterStatus status;
    EXPECT_FALSE(bNameSet("new", status));
    m_env.failingRenames.clear();
    const std::string sFirst = Names()[0].substr(5);
    const std::map<std::string, std::string> left = Folder();
    EXPECT_EQ(left.at(sFirst), "new " + Names()[0]);
    size_t nKept = 0;
    for (const auto& [sName, sBytes] : left) {
      if (bIsUniqueSiblingName(sName, sFirst, kOutputBackupSuffix) && sBytes == earlier.at(sFirst)) ++nKept;
    }
    EXPECT_EQ(nKept, 1u) << "the only copy of the earlier file stays";
    EXPECT_GE(Logged("Earlier file could not be put back; it is kept at"), 1u);
    Out::RemoveLeftovers(kPrefix);
    EXPECT_EQ(Folder(), earlier);
  }
}

// A temporary that a live run (of another root, say) holds locked is not a leftover.
TEST_F(OutputNamingRecoveryTest, TheSweepLeavesATemporaryALiveRunHoldsLocked) {
  const std::string sFinal = m_host.Host(Names()[1]);
  CFileStream live;
  std::string sLive;
  ASSERT_TRUE(bOpenUniqueSibling(live, sFinal, kOutputTempSuffix, "wb", 0644, sLive));
  std::string sDead;
  {
    CFileStream dead;
    ASSERT_TRUE(bOpenUniqueSibling(dead, sFinal, kOutputTempSuffix, "wb", 0644, sDead));
  }
  EXPECT_EQ(Out::RemoveLeftovers(kPrefix), 1);
  EXPECT_TRUE(Env()->Exists(sLive));
  EXPECT_FALSE(Env()->Exists(sDead));
  live.Close();
  EXPECT_EQ(Out::RemoveLeftovers(kPrefix), 1);
  EXPECT_FALSE(Env()->Exists(sLive));
}

struct stCopyKill {
  const char* szWhere;
  const char* szIn;  // part of the name of the file written when it dies
  int iKillAtWrite;
  bool bKillAtSync;
  int iKillAtNoReplace;
};

// The earlier mirror is three chunks of a copy long; the others are one. The points that
// differ: inside the first copy, half way through the long one, at its sync, as a copy takes its
// kept name (before the record is), inside the record and as the record takes its name.
const stCopyKill kCopyKills[] = {
    {"at the first write of the first copy", ".prev", 1, false, 0},
    {"half way through the long copy", ".prev", 4, false, 0},
    {"at the sync of a copy", ".prev", 0, true, 0},
    {"as the third copy takes its kept name", "", 0, false, 3},
    {"inside the record", ".naming", 1, false, 0},
    {"as the record takes its name", "", 0, false, 5},
};

// Where no hard link can be made the earlier files are copied aside. A kill anywhere in that,
// then a run that fails and then a good run: the earlier set byte for byte, then the new one.
TEST_F(OutputNamingRecoveryTest, AKillWhileAnEarlierFileIsCopiedAsideLeavesTheEarlierSetThenTheNewOne) {
  for (const eMedium eWhere : {eMedium::kNoLinks, eMedium::kNoModes}) {
  for (const stCopyKill& c : kCopyKills) {
    SCOPED_TRACE(std::string(c.szWhere) + (eWhere == eMedium::kNoModes ? ", no modes" : ""));
    SetMedium(eWhere);
    PlantEarlier();
    // Longer than two chunks of a copy.
    WriteFileBytes(m_host.Host(Names()[2]), std::string(150000, 'e') + "earlier mirror end");
    const std::map<std::string, std::string> earlier = Folder();
    m_env.sKillIn = c.szIn;
    m_env.iWrites = m_env.iNoReplaceRenames = 0;
    m_env.iKillAtWrite = c.iKillAtWrite;
    m_env.bKillAtSync = c.bKillAtSync;
    m_env.iKillAtNoReplace = c.iKillAtNoReplace;
    ASSERT_TRUE(bNamingKilled("new"));
    m_env.sKillIn.clear();
    m_env.iKillAtWrite = m_env.iKillAtNoReplace = 0;
    m_env.bKillAtSync = false;
    // The next run fails its naming; the sweep before it has put things right.
    NextRunFailsItsNaming();
    EXPECT_EQ(Folder(), earlier);
    EXPECT_EQ(Logged("Earlier file put back after an interrupted naming"), 0u) << "no name had been given";
    Out::RemoveLeftovers(kPrefix);
    CWriterStatus status;
    EXPECT_TRUE(bNameSet("good", status));
    EXPECT_EQ(Folder(), NewSet("good"));
  }
  }
}

// A naming killed between its third and fourth renames; the user then puts files of their own
// at the first name (which had an earlier file) and at the last (which had none). The next run
// puts back what it may and leaves both of the user's files, saying where the earlier one is.
TEST_F(OutputNamingRecoveryTest, AFileTheUserPutAtAFinalNameAfterAKillStays) {
  for (const bool bLinks : {true, false}) {
    SCOPED_TRACE(bLinks ? "hard links" : "no hard links");
    std::map<std::string, std::string> expected = PlantEarlier();
    m_env.bRefuseLinks = !bLinks;
    m_env.iRenames = 0;
    m_env.iKillAtRename = 4;
    ASSERT_TRUE(bNamingKilled("new"));
    m_env.iKillAtRename = 0;
    const std::string sFirst = Names()[0].substr(5), sLast = Names()[4].substr(5);
    // Moved there: files of their own, not the ones the naming wrote.
    for (const auto& [iName, szBytes] : {std::pair{0, "the user's own first"}, std::pair{4, "the user's own last"}}) {
      WriteFileBytes(m_host.Host("\\user.txt"), szBytes);
      ASSERT_EQ(std::rename(m_host.Host("\\user.txt").c_str(), m_host.Host(Names()[static_cast<size_t>(iName)]).c_str()), 0);
    }
    Out::RemoveLeftovers(kPrefix);
    std::map<std::string, std::string> left = Folder();
    std::string sKeptAt;
    for (const auto& [sName, sBytes] : left) {
      if (bIsUniqueSiblingName(sName, sFirst, kOutputBackupSuffix)) sKeptAt = sName;
    }
    ASSERT_FALSE(sKeptAt.empty()) << "the earlier file stays kept";
    EXPECT_EQ(left[sKeptAt], expected[sFirst]);
    expected[sFirst] = "the user's own first";
    expected[sLast] = "the user's own last";
    expected[sKeptAt] = left[sKeptAt];
    left.erase(std::find_if(left.begin(), left.end(), [](const auto& item) { return item.first.ends_with(kNamingRecordSuffix); }));
    EXPECT_EQ(left, expected);
    EXPECT_EQ(Logged("Earlier file not put back: the name holds a file the naming did not give; the earlier file is "
                     "kept at " + m_host.Host("\\out\\" + sKeptAt)),
              1u);
  }
}

// A record damaged from outside (garbage, cut short) after a naming was killed half way: the
// sweep touches nothing and says so, and no naming of the prefix is made until the user has
// removed it.
TEST_F(OutputNamingRecoveryTest, AnUnreadableRecordLeavesEveryFileAndTheNamingFailsSayingSo) {
  for (const bool bTruncated : {false, true}) {
    SCOPED_TRACE(bTruncated ? "cut short" : "garbage");
    // The first name has no earlier file: it takes the new one first.
    PlantEarlier();
    ASSERT_TRUE(Env()->DeleteFile(m_host.Host(Names()[0])));
    m_env.iRenames = 0;
    m_env.iKillAtRename = 3;
    ASSERT_TRUE(bNamingKilled("new"));
    m_env.iKillAtRename = 0;
    std::string sRecord;
    for (const auto& [sName, sBytes] : Folder()) {
      if (sName.ends_with(kNamingRecordSuffix)) sRecord = m_host.Host("\\out\\" + sName);
    }
    ASSERT_FALSE(sRecord.empty());
    const std::string sWhole = ReadFileBytes(sRecord);
    WriteFileBytes(sRecord, bTruncated ? sWhole.substr(0, sWhole.size() / 2) : std::string("\x01\x02 not a record"));
    // The killed run's temporaries go with the sweep; everything else stays.
    std::map<std::string, std::string> damaged = Folder();
    std::erase_if(damaged, [](const auto& item) { return item.first.ends_with(kOutputTempSuffix); });
    Out::RemoveLeftovers(kPrefix);
    EXPECT_EQ(Folder(), damaged);
    EXPECT_GE(Logged("Naming record could not be read; its files are left as they are and nothing of the prefix is "
                     "named until the outputs beside it are checked and it is removed: " + sRecord),
              1u);
    CWriterStatus status;
    EXPECT_FALSE(bNameSet("later", status));
    EXPECT_EQ(status.FirstFailure(), "Naming record of an interrupted run could not be read; nothing named until the "
                                     "outputs beside it are checked and it is removed: " + sRecord);
    EXPECT_EQ(Folder(), damaged);
    // Checked and removed by the user: the prefix is named again.
    ASSERT_TRUE(Env()->DeleteFile(sRecord));
    Out::RemoveLeftovers(kPrefix);
    CWriterStatus later;
    EXPECT_TRUE(bNameSet("later", later)) << later.FirstFailure();
    EXPECT_EQ(Folder(), NewSet("later"));
  }
}

// A link at an output name is never read: the naming is refused before anything is kept or
// renamed, the link and what it leads to stay as they were, and no copy of it is made.
TEST_F(OutputNamingRecoveryTest, ALinkAtAnOutputNameIsNeverReadNorCopied) {
  MakeFolders(m_host.Host("\\private"));
  const std::string sSecret = m_host.Host("\\private\\secret.txt");
  WriteFileBytes(sSecret, "the victim's own secret");
  const std::string sMirror = m_host.Host(Names()[2]);
  ASSERT_EQ(::symlink(sSecret.c_str(), sMirror.c_str()), 0);
  m_env.bRefuseLinks = true;
  // A naming that took the first name and died there would have left any copy behind.
  m_env.iRenames = 0;
  m_env.iKillAtRename = 1;
  EXPECT_FALSE(bNamingKilled("new"));
  m_env.iKillAtRename = 0;
  CWriterStatus status;
  EXPECT_FALSE(bNameSet("new", status));
  EXPECT_EQ(status.FirstFailure(), "Output name holds a link or a file that is not this user's own; nothing named: " + Names()[2]);
  for (const auto& [sName, sBytes] : Folder()) {
    if (sName != Names()[2].substr(5)) {
      EXPECT_EQ(sBytes.find("secret"), std::string::npos) << sName;
    }
  }
  char szTarget[512] = {};
  ASSERT_GT(::readlink(sMirror.c_str(), szTarget, sizeof szTarget - 1), 0);
  EXPECT_EQ(std::string(szTarget), sSecret);
  EXPECT_EQ(ReadFileBytes(sSecret), "the victim's own secret");
}

// A naming record is acted on only when it is this user's own file with one name, opened
// without following a link, and only on the prefix's own names and their ".prev" siblings.
// Each record below would delete a file outside the folder, rename another over a third, and
// give a name of the prefix no file; nothing of it may happen.
TEST_F(OutputNamingRecoveryTest, APlantedRecordChangesNothingOutsideThePrefixsOwnNames) {
  MakeFolders(m_host.Host("\\vict"));
  const std::string sVict = m_host.Host("\\vict");
  struct stPlant {
    const char* szHow;
    std::function<void(const std::string& sText, const std::string& sRecord)> plant;
  };
  const stPlant plants[] = {
      {"a hard link of a file someone else may write",
       [&](const std::string& sText, const std::string& sRecord) {
         WriteFileBytes(sVict + "/shared666", sText);
         ASSERT_EQ(::link((sVict + "/shared666").c_str(), sRecord.c_str()), 0);
       }},
      {"a symbolic link", [&](const std::string& sText, const std::string& sRecord) {
         WriteFileBytes(sVict + "/shared666", sText);
         ASSERT_EQ(::symlink((sVict + "/shared666").c_str(), sRecord.c_str()), 0);
       }},
      {"this user's own record naming files elsewhere", [&](const std::string& sText, const std::string& sRecord) {
         WriteFileBytes(sRecord, sText);
         ASSERT_EQ(::chmod(sRecord.c_str(), 0600), 0);
       }},
  };
  for (const stPlant& p : plants) {
    SCOPED_TRACE(p.szHow);
    const std::map<std::string, std::string> earlier = PlantEarlier();
    WriteFileBytes(sVict + "/secret", "secret");
    WriteFileBytes(sVict + "/src", "src");
    WriteFileBytes(sVict + "/target", "target");
    stNamingEntry zero, gone, over;
    zero.sHostFinal = m_host.Host(Names()[0]);
    zero.fresh = {1, 1};
    gone.sHostFinal = sVict + "/secret";
    gone.fresh = FileKeyOf(gone.sHostFinal);
    over.sHostFinal = sVict + "/target";
    over.sHostKept = sVict + "/src";
    over.kept = FileKeyOf(over.sHostKept);
    const std::string sRecord = m_host.Host(Names()[0]) + ".0123456789ab" + kNamingRecordSuffix;
    p.plant(NamingRecordText({zero, gone, over}), sRecord);
    Out::RemoveLeftovers(kPrefix);
    EXPECT_EQ(ReadFileBytes(sVict + "/secret"), "secret");
    EXPECT_EQ(ReadFileBytes(sVict + "/src"), "src");
    EXPECT_EQ(ReadFileBytes(sVict + "/target"), "target");
    std::map<std::string, std::string> left = Folder();
    left.erase(sRecord.substr(sRecord.rfind('/') + 1));
    EXPECT_EQ(left, earlier);
    EXPECT_EQ(Logged("File of an interrupted naming removed"), 0u);
    EXPECT_EQ(Logged("Earlier file put back"), 0u);
    ::unlink(sRecord.c_str());
    ::unlink((sVict + "/shared666").c_str());
  }
}

// The record swapped between a look at its name and the open: what is read is what was
// checked. The name first holds this user's harmless record; as soon as the library has looked
// at it, a hard link of a file someone else may write takes its place.
class CSwappingEnv : public CForwardingEnv {
 public:
  CSwappingEnv(CEnv& inner, std::string sRecord, std::string sPlanted)
      : CForwardingEnv(inner), m_sRecord(std::move(sRecord)), m_sPlanted(std::move(sPlanted)) {}
  bool IsOwnPlainFile(const std::string& sPath) override {
    const bool b = Inner().IsOwnPlainFile(sPath);
    Swap(sPath);
    return b;
  }
  bool LookAtName(const std::string& sPath, stNameInfo& info) override {
    const bool b = Inner().LookAtName(sPath, info);
    Swap(sPath);
    return b;
  }
  std::unique_ptr<CRawFile> OpenNoFollow(const std::string& sPath, stNameInfo& info) override {
    std::unique_ptr<CRawFile> pFile = Inner().OpenNoFollow(sPath, info);
    Swap(sPath);
    return pFile;
  }

 private:
  void Swap(const std::string& sPath) {
    if (sPath != m_sRecord || m_bSwapped) return;
    m_bSwapped = true;
    const std::string sTemp = m_sRecord + ".swap";
    ASSERT_EQ(::link(m_sPlanted.c_str(), sTemp.c_str()), 0);
    ASSERT_EQ(::rename(sTemp.c_str(), m_sRecord.c_str()), 0);
  }
  std::string m_sRecord, m_sPlanted;
  bool m_bSwapped = false;
};

TEST_F(OutputNamingRecoveryTest, ARecordSwappedAfterItsCheckIsNotRead) {
  MakeFolders(m_host.Host("\\vict"));
  const std::string sSecret = m_host.Host("\\vict\\secret");
  WriteFileBytes(sSecret, "secret");
  stNamingEntry harmless, gone;
  harmless.sHostFinal = m_host.Host(Names()[0]);
  harmless.fresh = {1, 1};
  gone.sHostFinal = sSecret;
  ASSERT_TRUE(bFileKeyOf(sSecret, gone.fresh));
  const std::string sRecord = m_host.Host(Names()[0]) + ".0123456789ab" + kNamingRecordSuffix;
  WriteFileBytes(sRecord, NamingRecordText({harmless}));
  ASSERT_EQ(::chmod(sRecord.c_str(), 0600), 0);
  const std::string sPlanted = m_host.Host("\\vict\\shared666");
  WriteFileBytes(sPlanted, NamingRecordText({harmless, gone}));
  CSwappingEnv swapping(m_env, sRecord, sPlanted);
  CScopedEnv scope(&swapping);
  Out::RemoveLeftovers(kPrefix);
  EXPECT_EQ(ReadFileBytes(sSecret), "secret");
}

// What a record is, as the sweep reads it: only this user's regular file with one name that no
// one else may read or write, opened without following a link; a FIFO is never waited on. This
// user's file that fails the mode or link test is told apart: it is not read, but what it keeps
// stays. On a medium that keeps no modes, the mount's mode does not count against a record.
TEST_F(OutputNamingRecoveryTest, ARecordIsReadOnlyWhenItIsThisUsersOwnFileWithOneName) {
  const std::string sDir = m_host.Host("\\out");
  stNamingEntry entry;
  entry.sHostFinal = sDir + "/p_CTP.txt";
  const std::string sWhole = NamingRecordText({entry});
  WriteFileBytes(sDir + "/whole", sWhole);
  WriteFileBytes(sDir + "/garbage", "norvane naming 1\r\nnot an entry\r\nend\r\n");
  WriteFileBytes(sDir + "/others may write", sWhole);
  WriteFileBytes(sDir + "/others may read", sWhole);
  for (const char* szName : {"whole", "garbage"}) ASSERT_EQ(::chmod((sDir + "/" + szName).c_str(), 0600), 0);
  ASSERT_EQ(::chmod((sDir + "/others may write").c_str(), 0666), 0);
  ASSERT_EQ(::chmod((sDir + "/others may read").c_str(), 0644), 0);
  WriteFileBytes(sDir + "/linked", sWhole);
  ASSERT_EQ(::chmod((sDir + "/linked").c_str(), 0600), 0);
  ASSERT_EQ(::link((sDir + "/linked").c_str(), (sDir + "/second name").c_str()), 0);
  ASSERT_EQ(::symlink((sDir + "/whole").c_str(), (sDir + "/symlink").c_str()), 0);
  ASSERT_EQ(::mkfifo((sDir + "/fifo").c_str(), 0600), 0);
  WriteFileBytes(sDir + "/other user's", sWhole);
  ASSERT_EQ(::chmod((sDir + "/other user's").c_str(), 0600), 0);
  const bool bRoot = ::geteuid() == 0;
  if (bRoot) {
    ASSERT_EQ(::chown((sDir + "/other user's").c_str(), 65534, 65534), 0);
  }
  const struct {
    const char* szName;
    eRecordRead eRead;
  } cases[] = {
      {"whole", eRecordRead::kWhole},      {"garbage", eRecordRead::kUnreadable}, {"linked", eRecordRead::kUntrusted},
      {"symlink", eRecordRead::kNotOwn},   {"fifo", eRecordRead::kNotOwn},        {"missing", eRecordRead::kAbsent},
      {"others may write", eRecordRead::kUntrusted},
      {"others may read", eRecordRead::kUntrusted},
      {"other user's", bRoot ? eRecordRead::kNotOwn : eRecordRead::kWhole},
  };
  for (const auto& c : cases) {
    std::vector<stNamingEntry> entries;
    EXPECT_EQ(ReadNamingRecord(sDir + "/" + c.szName, entries), c.eRead) << c.szName;
  }
  // Every file shows 0755 on a FAT medium: only the owner, the type and the single name count.
  m_view.bOn = true;
  for (const char* szName : {"whole", "others may read"}) {
    std::vector<stNamingEntry> entries;
    EXPECT_EQ(ReadNamingRecord(sDir + "/" + szName, entries), eRecordRead::kWhole) << szName;
  }
  std::vector<stNamingEntry> entries;
  EXPECT_EQ(ReadNamingRecord(sDir + "/symlink", entries), eRecordRead::kNotOwn);
}

// A naming killed between two renames, then its record made readable by others (a chmod), given
// a second name (a hard-link backup taken before the next run) or moved aside behind a link of
// this user's: the record is not read,
// but it is this user's, so every file it keeps stays and the prefix is refused, saying which
// record, through a failing run and a good one, until the user has checked and removed it.
TEST_F(OutputNamingRecoveryTest, ARecordOfThisUserThatFailsTheTrustTestKeepsEveryEarlierFile) {
  MakeFolders(m_host.Host("\\backup"));
  struct stSpoil {
    const char* szHow;
    std::function<void(const std::string& sRecord)> spoil;
  };
  const stSpoil spoils[] = {
      {"readable by others", [](const std::string& sRecord) { ASSERT_EQ(::chmod(sRecord.c_str(), 0644), 0); }},
      {"a second name", [&](const std::string& sRecord) {
         ASSERT_EQ(::link(sRecord.c_str(), m_host.Host("\\backup\\record").c_str()), 0);
       }},
      {"moved aside, a link left at its name", [&](const std::string& sRecord) {
         ASSERT_EQ(::rename(sRecord.c_str(), m_host.Host("\\backup\\record").c_str()), 0);
         ASSERT_EQ(::symlink(m_host.Host("\\backup\\record").c_str(), sRecord.c_str()), 0);
       }},
  };
  for (const bool bLinks : {true, false}) {
    for (const stSpoil& spoil : spoils) {
      SCOPED_TRACE(std::string(spoil.szHow) + (bLinks ? ", hard links" : ", no hard links"));
      ::unlink(m_host.Host("\\backup\\record").c_str());
      const std::map<std::string, std::string> earlier = PlantEarlier();
      const size_t nDropped = Logged("Earlier file kept by a naming that had not begun removed");
      SetMedium(bLinks ? eMedium::kLinks : eMedium::kNoLinks);
      m_env.iRenames = 0;
      m_env.iKillAtRename = 3;
      ASSERT_TRUE(bNamingKilled("new"));
      m_env.iKillAtRename = 0;
      const std::string sRecord = RecordInFolder();
      ASSERT_FALSE(sRecord.empty());
      spoil.spoil(sRecord);
      NextRunFailsItsNaming();
      ExpectNoEarlierFileLost(earlier, nDropped);
      CWriterStatus status;
      EXPECT_FALSE(bNameSet("good", status));
      EXPECT_EQ(status.FirstFailure(), RefusedBy(sRecord));
      ExpectNoEarlierFileLost(earlier, nDropped);
      EXPECT_GE(Logged("Naming record of this user not read (a link, a second name, or others may read or write it); "
                       "its files are left as they are and nothing of the prefix is named until the outputs beside it "
                       "are checked and it is removed: " + sRecord),
                1u);
      EXPECT_TRUE(Env()->Exists(sRecord));
      // Checked and removed by the user: the next run names the prefix again.
      ASSERT_TRUE(Env()->DeleteFile(sRecord));
      Out::RemoveLeftovers(kPrefix);
      CWriterStatus later;
      EXPECT_TRUE(bNameSet("later", later)) << later.FirstFailure();
    }
  }
}

// A record left because the user's files held two final names (one that had an earlier file,
// one that had none) after a kill: later good runs give every name, and when the user then
// removes a file of the newest set, no run puts back a file kept from before them. The kept
// file stays under its kept name, and the log says where.
TEST_F(OutputNamingRecoveryTest, ARecordLeftForAUsersFileNeverPutsBackAnOlderFileAfterALaterNaming) {
  for (const auto& medium : kMedia) {
    SCOPED_TRACE(medium.szName);
    SetMedium(eMedium::kLinks);
    PlantEarlier();
    const std::string sSin = Names()[4];
    WriteFileBytes(m_host.Host(sSin), "earlier " + sSin);
    SetMedium(medium.eWhere);
    m_env.iRenames = 0;
    m_env.iKillAtRename = 3;
    ASSERT_TRUE(bNamingKilled("new"));
    m_env.iKillAtRename = 0;
    for (const size_t i : {size_t{0}, size_t{4}}) {
      WriteFileBytes(m_host.Host("\\user.txt"), "the user's own " + std::to_string(i));
      ASSERT_EQ(std::rename(m_host.Host("\\user.txt").c_str(), m_host.Host(Names()[i]).c_str()), 0);
    }
    Out::RemoveLeftovers(kPrefix);
    const size_t nPutBack = Logged("Earlier file put back after an interrupted naming");
    for (const char* szRun : {"good", "better"}) {
      Out::RemoveLeftovers(kPrefix);
      CWriterStatus status;
      ASSERT_TRUE(bNameSet(szRun, status)) << status.FirstFailure();
    }
    // The user takes the newest SIN file away; a failing run, then a good one.
    ASSERT_TRUE(Env()->DeleteFile(m_host.Host(sSin)));
    NextRunFailsItsNaming();
    std::map<std::string, std::string> expected = NewSet("better");
    expected.erase(sSin.substr(5));
    std::map<std::string, std::string> left = Folder();
    for (const std::string& sName : {Names()[0], sSin}) {
      std::string sKeptAt;
      for (const auto& [sLeft, sBytes] : left) {
        if (bIsUniqueSiblingName(sLeft, sName.substr(5), kOutputBackupSuffix)) sKeptAt = sLeft;
      }
      ASSERT_FALSE(sKeptAt.empty()) << "the earlier " << sName << " stays kept";
      EXPECT_EQ(left[sKeptAt], "earlier " + sName);
      EXPECT_GE(Logged("a later naming gave the name; the earlier file is kept at " +
                       m_host.Host("\\out\\" + sKeptAt) + ": " + m_host.Host(sName)),
                1u);
      left.erase(sKeptAt);
      // The user takes it: once both are taken, the record has nothing left to keep.
      ASSERT_TRUE(Env()->DeleteFile(m_host.Host("\\out\\" + sKeptAt)));
    }
    std::erase_if(left, [&](const auto& item) { return item.first.ends_with(kNamingRecordSuffix); });
    EXPECT_EQ(left, expected);
    EXPECT_EQ(Logged("Earlier file put back after an interrupted naming"), nPutBack);
    Out::RemoveLeftovers(kPrefix);
    EXPECT_TRUE(RecordInFolder().empty());
    CWriterStatus status;
    EXPECT_TRUE(bNameSet("last", status)) << status.FirstFailure();
    EXPECT_EQ(Folder(), NewSet("last"));
  }
}

// A killed mfd_files run leaves its working folder beside the outputs; the next run of the
// prefix, the library's too, removes it. A live run's folder (held locked) stays, and so does a
// folder of another name.
TEST_F(OutputNamingRecoveryTest, TheSweepRemovesTheWorkingFolderOfAKilledToolRun) {
  CRunFolder live;
  ASSERT_TRUE(live.bCreate(m_host.Host("\\out"), kToolRunFolderPrefix));
  const std::string sDead = m_host.Host("\\out\\") + kToolRunFolderPrefix + "0123456789ab";
  MakeFolders(sDead + "/inner");
  WriteFileBytes(sDead + "/inner/ctp.tmp", "a killed run's working file");
  MakeFolders(m_host.Host("\\out\\mfd_files_notes"));
  Out::RemoveLeftovers(kPrefix);
  EXPECT_FALSE(Env()->Exists(sDead));
  EXPECT_TRUE(Env()->IsFolder(live.HostFolder()));
  EXPECT_TRUE(Env()->IsFolder(m_host.Host("\\out\\mfd_files_notes")));
  EXPECT_EQ(Logged("Working folders of interrupted mfd_files runs removed: 1 in " + m_host.Host("\\out")), 1u);
}

}  // namespace
}  // namespace norvane::test
