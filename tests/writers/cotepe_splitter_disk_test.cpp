// The Ato COTEPE splitter on a real disk: a signed input, and many reductions under the usual
// limit of open descriptors.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>

#include "crypto/crypto_test_support.h"
#include "crypto/ead_signature.h"
#include "support/fake_env.h"
#include "writers/cotepe_split_lines.h"
#include "writers/cotepe_splitter.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using namespace test::split_lines;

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
  ASSERT_NE(test::ReadFileBytes(env_.Host("\\out\\s.txt")).find("\r\nEAD"), std::string::npos);
  CCotepeSplitter splitter;
  ASSERT_EQ(splitter.iSplit("\\out\\s.txt"), 0);
  std::string sOut = test::ReadFileBytes(env_.Host("\\out\\s._0003.txt"));
  EXPECT_EQ(sOut.find("EAD"), std::string::npos);
  EXPECT_NE(sOut.find("\r\n" + E14(5) + "\r\n"), std::string::npos);
  EXPECT_EQ(Findings(sOut, true), "");
}

TEST_F(CotepeSplitterDiskTest, TwoThousandReductionsSplitUnderALimitOf1024Descriptors) {
  std::string sInput = Join({E01("TDM", 1), E02()});
  for (int i = 1; i <= 2000; ++i) sInput += E12(i, i * 10, "20240101") + "\r\n";
  for (int i = 2000; i >= 1; i -= 7) sInput += E14(i * 10 - 5) + "\r\n";
  test::WriteFileBytes(env_.Host("\\out\\big.txt"), sInput);
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
  struct rlimit limit = old;
  limit.rlim_cur = std::min<rlim_t>(old.rlim_max, 1024);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  CCotepeSplitter splitter;
  int iResult = splitter.iSplit("\\out\\big.txt");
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
