// The two memories a call downloads together are named one after the other. A call killed
// between the two namings leaves the earlier file kept in its partial folder; the next download
// of the destination puts it back (the set is whole again), and a partial folder of a dead call
// loses only what the library wrote there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "downloads/paired_outputs.h"
#include "frame/library_log.h"
#include "frame/log_file.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/forwarding_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The host file layer, whose process dies at a chosen rename.
class CKillingEnv : public CForwardingEnv {
 public:
  explicit CKillingEnv(CEnv& inner) : CForwardingEnv(inner) {}
  int iRenames = 0;
  int iKillAtRename = 0;
  int iDeletes = 0;
  int iKillAtDelete = 0;
  bool bRefuseLinks = false;
  bool DeleteFile(const std::string& sPath) override {
    if (++iDeletes == iKillAtDelete) std::_Exit(9);
    return Inner().DeleteFile(sPath);
  }
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override {
    if (++iRenames == iKillAtRename) std::_Exit(9);
    return Inner().RenameFile(sFrom, sTo);
  }
  bool LinkFile(const std::string& sFrom, const std::string& sTo) override {
    return !bRefuseLinks && Inner().LinkFile(sFrom, sTo);
  }
};

class PairedNamingRecoveryTest : public ::testing::Test {
 protected:
  PairedNamingRecoveryTest() : m_env(m_host), m_scope(&m_env) {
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
  // Downloads both memories and names them, in a child; true when it was killed.
  bool bCommitKilled() {
    const pid_t pid = ::fork();
    if (pid == 0) {
      CPairedOutputs paired;
      std::string sMf, sMfd;
      if (!paired.bReserve(0, "\\out\\mf.bin", sMf) || !paired.bReserve(1, "\\out\\mfd.bin", sMfd)) std::_Exit(2);
      WriteFileBytes(sMf, "new fiscal memory");
      WriteFileBytes(sMfd, "new detail tape");
      std::_Exit(paired.bCommit() ? 0 : 1);
    }
    int iStatus = 0;
    ::waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 9;
  }

  CFakeEnv m_host;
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
};

const stPairedKill kPairedKills[] = {
    {"before the first naming", true, 1, 0, false},
    {"between the two namings", true, 2, 0, false},
    {"between the two namings, no earlier tape", false, 2, 0, false},
    {"after both namings, while the partial folders go", true, 0, 1, true},
};

TEST_F(PairedNamingRecoveryTest, TheNextDownloadPutsBackTheEarlierFilesOfACallKilledBetweenItsNamings) {
  for (const bool bLinks : {true, false}) {
    for (const stPairedKill& c : kPairedKills) {
      SCOPED_TRACE(std::string(c.szWhere) + (bLinks ? ", hard links" : ", no hard links"));
      for (const auto& [sName, sBytes] : Folder()) {
        ASSERT_EQ(std::system(("rm -rf '" + m_host.Host("\\out\\" + sName) + "'").c_str()), 0);
      }
      WriteFileBytes(m_host.Host("\\out\\mf.bin"), "earlier fiscal memory");
      if (c.bEarlierTape) WriteFileBytes(m_host.Host("\\out\\mfd.bin"), "earlier detail tape");
      const std::map<std::string, std::string> earlier = Folder();
      m_env.bRefuseLinks = !bLinks;
      m_env.iRenames = m_env.iDeletes = 0;
      m_env.iKillAtRename = c.iKillAtRename;
      m_env.iKillAtDelete = c.iKillAtDelete;
      EXPECT_TRUE(bCommitKilled());
      m_env.iKillAtRename = m_env.iKillAtDelete = 0;
      // The next downloads of each memory alone.
      {
        CPairedOutputs next;
        std::string sPartial;
        ASSERT_TRUE(next.bReserve(0, "\\out\\mf.bin", sPartial));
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
}

// A dead call's partial folder loses the library's files; a foreign file and folder stay, and
// so does the folder that holds them.
TEST_F(PairedNamingRecoveryTest, ADeadPartialFolderKeepsWhatTheLibraryDidNotWrite) {
  const std::string sDead = "\\out\\mfd.bin.0123456789ab.partial";
  MakeFolders(m_host.Host(sDead + "\\sub"));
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

}  // namespace
}  // namespace norvane::test
