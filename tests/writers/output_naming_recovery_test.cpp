// A set of outputs takes its names one rename at a time. A run killed in the middle of that, or
// whose naming fails, must not leave a mixed set for good: the next run of the prefix, before
// anything else, puts the earlier set back (or keeps the new one when every name was given),
// and an earlier file is never deleted while it is the only copy. Kills are real: the naming
// runs in a child process that dies at the chosen rename, so its locks and open files go the
// way a killed run's do.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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
#include "support/forwarding_env.h"
#include "writers/fiscal_file_generator.h"
#include "writers/writer_output.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Out = CFiscalFileGenerator;
const char kPrefix[] = "\\out\\p";

// The host file layer, with links refused (a FAT medium) or renames that die or fail at a count.
class CNamingEnv : public CForwardingEnv {
 public:
  explicit CNamingEnv(CEnv& inner) : CForwardingEnv(inner) {}
  int iRenames = 0;
  int iKillAtRename = 0;           // the process dies instead of this rename (0: never)
  std::set<int> failingRenames;    // these renames fail, nothing renamed
  int iDeletes = 0;
  int iKillAtDelete = 0;
  bool bRefuseLinks = false;
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override {
    ++iRenames;
    if (iRenames == iKillAtRename) std::_Exit(9);
    if (failingRenames.count(iRenames) != 0) return false;
    return Inner().RenameFile(sFrom, sTo);
  }
  bool DeleteFile(const std::string& sPath) override {
    if (++iDeletes == iKillAtDelete) std::_Exit(9);
    return Inner().DeleteFile(sPath);
  }
  bool LinkFile(const std::string& sFrom, const std::string& sTo) override {
    return !bRefuseLinks && Inner().LinkFile(sFrom, sTo);
  }
};

class OutputNamingRecoveryTest : public ::testing::Test {
 protected:
  OutputNamingRecoveryTest() : m_env(m_host), m_scope(&m_env) {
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
  // The earlier set: every output but the SIN one (index 4) has an earlier file.
  std::map<std::string, std::string> PlantEarlier() {
    const std::vector<std::string> names = Names();
    for (size_t i = 0; i + 1 < names.size(); ++i) WriteFileBytes(m_host.Host(names[i]), "earlier " + names[i]);
    return Folder();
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

  CFakeEnv m_host;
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

TEST_F(OutputNamingRecoveryTest, TheNextRunOfThePrefixPutsBackTheSetOfANamingKilledMidWay) {
  for (const bool bLinks : {true, false}) {
    for (const stKillCase& c : kKillCases) {
      SCOPED_TRACE(std::string(c.szWhere) + (bLinks ? ", hard links" : ", no hard links"));
      for (const auto& [sName, sBytes] : Folder()) ASSERT_TRUE(Env()->DeleteFile(m_host.Host("\\out\\" + sName)));
      const std::map<std::string, std::string> earlier = PlantEarlier();
      m_env.bRefuseLinks = !bLinks;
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
      Out::RemoveLeftovers(kPrefix);
      m_env.iRenames = 0;
      m_env.failingRenames = {2};
      CWriterStatus status;
      EXPECT_FALSE(bNameSet("later", status));
      m_env.failingRenames.clear();
      EXPECT_EQ(Folder(), c.bNewSetStays ? NewSet("new") : earlier);
      if (!c.bNewSetStays && c.iKillAtRename > 1) {
        EXPECT_GT(Logged("Earlier file put back after an interrupted naming"), nPutBack);
      }
    }
  }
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
    for (const auto& [sName, sBytes] : Folder()) ASSERT_TRUE(Env()->DeleteFile(m_host.Host("\\out\\" + sName)));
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

}  // namespace
}  // namespace norvane::test
