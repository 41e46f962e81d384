// The two memories a call downloads together take their names together: when a move fails,
// every earlier file the moves before it replaced is put back byte for byte (one that had no
// earlier file goes) and no partial folder is left; on the file layer of the host (hard links)
// and on the in-memory one (copies).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "downloads/paired_outputs.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A file layer whose n-th rename from now fails, nothing renamed.
template <class TEnv>
class CRenameFailingEnv : public TEnv {
 public:
  int iRenamesToFailure = 0;
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override {
    if (iRenamesToFailure > 0 && --iRenamesToFailure == 0) return false;
    return TEnv::RenameFile(sFrom, sTo);
  }
};

void WriteThrough(const std::string& sHost, const std::string& sBytes) {
  CFileStream file;
  ASSERT_TRUE(file.OpenHost(sHost, "wb", 0644)) << sHost;
  ASSERT_TRUE(file.Write(sBytes.data(), sBytes.size()));
  ASSERT_TRUE(file.Close());
}

std::string ReadThrough(const std::string& sHost) {
  std::string sBytes;
  return ReadWholeFile(sHost, sBytes) ? sBytes : "<missing>";
}

std::set<std::string> NamesIn(const std::string& sHostFolder) {
  std::vector<stFolderEntry> entries;
  EXPECT_TRUE(Env()->ListFolder(sHostFolder, entries));
  std::set<std::string> names;
  for (const stFolderEntry& e : entries) names.insert(e.sName);
  return names;
}

struct stCommitCase {
  const char* szName;
  bool bEarlierTape;      // an earlier detail tape stands at its name
  int iFailingRename;     // 0: none fails
  bool bCommitted;
};

const stCommitCase kCommitCases[] = {
    {"the second move fails: both earlier files stay", true, 2, false},
    {"the second move fails where the tape had no earlier file", false, 2, false},
    {"the first move fails", true, 1, false},
    {"no move fails: both new", true, 0, true},
};

template <class TEnv>
void CommitEachCase() {
  for (const stCommitCase& c : kCommitCases) {
    SCOPED_TRACE(c.szName);
    CRenameFailingEnv<TEnv> env;
    CScopedEnv scope(&env);
    const std::string sOut = env.Host("\\out");
    ASSERT_TRUE(EnsureHostFolder(sOut));
    const std::string sMf = sOut + "/mf.bin", sMfd = sOut + "/mfd.bin";
    WriteThrough(sMf, "earlier fiscal memory");
    if (c.bEarlierTape) WriteThrough(sMfd, "earlier detail tape");
    const std::set<std::string> before = NamesIn(sOut);
    {
      CPairedOutputs paired;
      std::string sPartialMf, sPartialMfd;
      ASSERT_TRUE(paired.bReserve(0, "\\out\\mf.bin", sPartialMf));
      ASSERT_TRUE(paired.bReserve(1, "\\out\\mfd.bin", sPartialMfd));
      WriteThrough(sPartialMf, "new fiscal memory");
      WriteThrough(sPartialMfd, "new detail tape");
      env.iRenamesToFailure = c.iFailingRename;
      EXPECT_EQ(paired.bCommit(), c.bCommitted);
    }
    EXPECT_EQ(ReadThrough(sMf), c.bCommitted ? "new fiscal memory" : "earlier fiscal memory");
    EXPECT_EQ(ReadThrough(sMfd), c.bCommitted       ? "new detail tape"
                                 : c.bEarlierTape ? "earlier detail tape"
                                                  : "<missing>");
    std::set<std::string> after = before;
    if (c.bCommitted) after.insert("mfd.bin");
    EXPECT_EQ(NamesIn(sOut), after) << "no partial folder, no kept copy left";
  }
}

TEST(PairedOutputsTest, AFailedMovePutsBackEveryEarlierFileAndLeavesNoPartial) {
  {
    SCOPED_TRACE("host file layer");
    CommitEachCase<CFakeEnv>();
  }
  {
    SCOPED_TRACE("in-memory file layer");
    CommitEachCase<CFakeFs>();
  }
}

// A split detail tape moves as three files; the earlier three stay when the last move fails.
TEST(PairedOutputsTest, ASplitTapeMovesAsThreeFilesAndItsEarlierOnesStayOnFailure) {
  CRenameFailingEnv<CFakeEnv> env;
  CScopedEnv scope(&env);
  const std::string sOut = env.Host("\\out");
  ASSERT_TRUE(EnsureHostFolder(sOut));
  for (int i = 0; i < 3; ++i) WriteThrough(sOut + "/tape_" + std::to_string(i) + ".MFD", "earlier " + std::to_string(i));
  for (const int iFailing : {3, 0}) {
    SCOPED_TRACE(iFailing);
    CPairedOutputs paired;
    std::string sPartial;
    ASSERT_TRUE(paired.bReserve(1, "\\out\\tape.bin", sPartial));
    const std::string sBase = sPartial.substr(0, sPartial.size() - 4);
    for (int i = 0; i < 3; ++i) WriteThrough(sBase + "_" + std::to_string(i) + ".MFD", "new " + std::to_string(i));
    env.iRenamesToFailure = iFailing;
    EXPECT_EQ(paired.bCommit(), iFailing == 0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(ReadThrough(sOut + "/tape_" + std::to_string(i) + ".MFD"),
                (iFailing == 0 ? "new " : "earlier ") + std::to_string(i));
    }
    EXPECT_EQ(NamesIn(sOut), (std::set<std::string>{"tape_0.MFD", "tape_1.MFD", "tape_2.MFD"}));
  }
}

}  // namespace
}  // namespace norvane::test
