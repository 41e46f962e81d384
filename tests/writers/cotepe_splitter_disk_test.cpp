// The Ato COTEPE splitter on a real disk: a signed input, and many reductions under the usual
// limit of open descriptors.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <string>

#include "crypto/crypto_test_support.h"
#include "crypto/ead_signature.h"
#include "support/fake_env.h"
#include "writers/cotepe_split_lines.h"
#include "writers/cotepe_splitter.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using namespace test::split_lines;

// Tests here share this setup: env_ is a real folder tree with an output folder, and scope_ holds
// its address. Members are built in the order declared and destroyed in reverse, so env_ must stay
// first, or scope_ would outlive what it points to.
class CotepeSplitterDiskTest : public ::testing::Test {
 protected:
  CotepeSplitterDiskTest() : scope_(&env_) { test::MakeFolders(env_.Host("\\out\\")); }
  test::CFakeEnv env_;
  test::CScopedEnv scope_;
};

TEST_F(CotepeSplitterDiskTest, TheSignatureLineOfASignedInputReachesNoOutput) {
  ASSERT_FALSE(test::EadTestKey().empty());
  test::InstallKey(env_, test::EadTestKey(), kEadPrivateKeyPath);
  test::WriteFileBytes(env_.Host("\\out\\s.txt"),
                       Join({E01("TDM", 1), E02(), E12(3, 9, "20240101"), E14(5)}));
  ASSERT_EQ(iSignFile(1, "\\out\\s.txt", kEadPrivateKeyPath), 0);
  // Shows that signing did add the EAD line, without which its absence from the piece below would
  // prove nothing.
  ASSERT_NE(test::ReadFileBytes(env_.Host("\\out\\s.txt")).find("\r\nEAD"), std::string::npos);
  CCotepeSplitter splitter;
  ASSERT_EQ(splitter.iSplit("\\out\\s.txt"), 0);
  // The coupon's COO 5 lies below the closing COO 9 of reduction 3, so it belongs in the piece
  // numbered 0003.
  std::string sOut = test::ReadFileBytes(env_.Host("\\out\\s._0003.txt"));
  EXPECT_EQ(sOut.find("EAD"), std::string::npos);
  EXPECT_NE(sOut.find("\r\n" + E14(5) + "\r\n"), std::string::npos);
  EXPECT_EQ(Findings(sOut, true), "");
}

// A piece is named as every output: over an earlier file it keeps that file's mode (never
// wider), a new one takes the umask; a link, a folder or another user's file at a piece's name
// fails the split with the output's parameter error, the object left as it was and no working
// folder left behind.
TEST_F(CotepeSplitterDiskTest, PiecesKeepAnEarlierFilesModeAndAnOccupiedNameFailsTheSplitWithItsCause) {
  // A fixed umask makes the mode of a new piece predictable: 0666 without 022 gives 0644.
  const mode_t uOldMask = ::umask(022);
  test::WriteFileBytes(env_.Host("\\out\\in.txt"),
                       Join({E01("TDM", 1), E02(), E12(1, 10, "20240101"), E12(2, 20, "20240102")}));
  const std::string sFirst = env_.Host("\\out\\in._0001.txt");
  const std::string sSecond = env_.Host("\\out\\in._0002.txt");
  test::WriteFileBytes(sFirst, "the user's earlier piece");
  ASSERT_EQ(::chmod(sFirst.c_str(), 0600), 0);
  CCotepeSplitter splitter;
  int iFailure = -1;
  ASSERT_EQ(splitter.iSplitWithMode(0, "\\out\\in.txt", &iFailure), 0);
  EXPECT_EQ(iFailure, 0);
  struct stat st {};
  // lstat looks at the name itself, so a link standing there would not pass for the piece.
  ASSERT_EQ(::lstat(sFirst.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(test::ReadFileBytes(sFirst).substr(0, 3), "E01");
  ASSERT_EQ(::lstat(sSecond.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  ::umask(uOldMask);

  const std::string sSecret = env_.Host("\\secret.txt");
  test::WriteFileBytes(sSecret, "the user's secret");
  struct stCase {
    const char* szWhat;
    bool bNeedsRoot;
  };
  for (const stCase c : {stCase{"a link", false}, stCase{"a folder", false}, stCase{"another user's file", true}}) {
    // Only root may give a file to another user, so this case is skipped for other accounts.
    if (c.bNeedsRoot && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.szWhat);
    // Clears what the previous round left: first the piece of the successful split, then the link
    // (not its target), then the empty file that replaced the folder.
    ASSERT_EQ(std::remove(sSecond.c_str()), 0);
    const std::string sWhat = c.szWhat;
    if (sWhat == "a link") {
      ASSERT_EQ(::symlink(sSecret.c_str(), sSecond.c_str()), 0);
    }
    if (sWhat == "a folder") {
      ASSERT_EQ(::mkdir(sSecond.c_str(), 0700), 0);
    }
    if (sWhat == "another user's file") {
      test::WriteFileBytes(sSecond, "theirs");
      ASSERT_EQ(::chown(sSecond.c_str(), 65534, 65534), 0);
    }
    struct stat before {};
    ASSERT_EQ(::lstat(sSecond.c_str(), &before), 0);
    EXPECT_EQ(splitter.iSplitWithMode(0, "\\out\\in.txt", &iFailure), 1);
    EXPECT_EQ(iFailure, kSplitOutputFailed);
    ASSERT_EQ(::lstat(sSecond.c_str(), &st), 0);
    // The same inode means the object was neither replaced by a rename nor deleted and made again.
    EXPECT_EQ(st.st_ino, before.st_ino);
    EXPECT_EQ(test::ReadFileBytes(sSecret), "the user's secret");
    std::vector<stFolderEntry> entries;
    ASSERT_TRUE(env_.ListFolder(env_.Host("\\out"), entries));
    EXPECT_EQ(entries.size(), 3u) << "the input, the first piece and what stands at the second's name";
    if (S_ISDIR(st.st_mode)) {
      // rmdir succeeds only on an empty folder, so this also shows that nothing was written into
      // it.
      ASSERT_EQ(::rmdir(sSecond.c_str()), 0);
      test::WriteFileBytes(sSecond, "");
    }
  }
}

TEST_F(CotepeSplitterDiskTest, TwoThousandReductionsSplitUnderALimitOf1024Descriptors) {
  std::string sInput = Join({E01("TDM", 1), E02()});
  for (int i = 1; i <= 2000; ++i) sInput += E12(i, i * 10, "20240101") + "\r\n";
  // Reduction i closes at COO 10i, so COO 10i - 5 falls inside it. Going backwards in steps of 7
  // gives 286 coupons, from COO 19995 down to 45, in pieces far apart.
  for (int i = 2000; i >= 1; i -= 7) sInput += E14(i * 10 - 5) + "\r\n";
  test::WriteFileBytes(env_.Host("\\out\\big.txt"), sInput);
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  struct rlimit limit = old;
  // Only the soft limit is lowered, and not above the hard one, which setrlimit would refuse. With
  // 1024 descriptors, 2000 pieces cannot all be open at once.
  limit.rlim_cur = std::min<rlim_t>(old.rlim_max, 1024);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  CCotepeSplitter splitter;
  int iResult = splitter.iSplit("\\out\\big.txt");
  // Restored before the checks, so that reading the pieces and later tests run under the usual
  // limit.
  setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_EQ(iResult, 0);
  std::string sLast = test::ReadFileBytes(env_.Host("\\out\\big._2000.txt"));
  EXPECT_NE(sLast.find(E14(19995)), std::string::npos);
  EXPECT_EQ(Findings(sLast, true), "");
  std::vector<stFolderEntry> entries;
  ASSERT_TRUE(env_.ListFolder(env_.Host("\\out"), entries));
  EXPECT_EQ(entries.size(), 2001u);
}

}  // namespace
}  // namespace norvane
