// The Ato COTEPE splitter on a real disk: a signed input, and many reductions under the usual
// limit of open descriptors.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>

#include "crypto/crypto_test_support.h"
#include "crypto/ead_signature.h"
#include "support/fake_env.h"
#include "writers/cotepe_splitter.h"

namespace norvane {
namespace {

std::string Line(int iType, size_t nLen) {
  char sz[8];
  std::snprintf(sz, sizeof sz, "E%02d", iType);
  return sz + std::string(nLen - 3, '0');
}
std::string E01() {
  std::string s = Line(1, 175);
  s.replace(112, 3, "TDM");
  s.replace(151, 15, "AC1704 01.00.00");
  return s;
}
std::string E12(int iCrz, int iCoo) {
  std::string s = Line(12, 101);
  std::string sCrz = std::to_string(iCrz), sCoo = std::to_string(iCoo);
  s.replace(52 - sCrz.size(), sCrz.size(), sCrz);
  s.replace(58 - sCoo.size(), sCoo.size(), sCoo);
  s.replace(64, 8, "20240101");
  return s;
}
std::string E14(int iCoo) {
  std::string s = Line(14, 191);
  std::string sCoo = std::to_string(iCoo);
  s.replace(58 - sCoo.size(), sCoo.size(), sCoo);
  return s;
}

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
                       E01() + "\r\n" + Line(2, 200) + "\r\n" + E12(3, 9) + "\r\n");
  ASSERT_EQ(iSignFile(1, "\\out\\s.txt", kEadPrivateKeyPath), 0);
  ASSERT_NE(test::ReadFileBytes(env_.Host("\\out\\s.txt")).find("\r\nEAD"), std::string::npos);
  CCotepeSplitter splitter;
  ASSERT_EQ(splitter.iSplit("\\out\\s.txt"), 0);
  std::string sOut = test::ReadFileBytes(env_.Host("\\out\\s._0003.txt"));
  EXPECT_EQ(sOut.find("EAD"), std::string::npos);
  EXPECT_EQ(sOut.substr(0, 3), "E01");
}

TEST_F(CotepeSplitterDiskTest, TwoThousandReductionsSplitUnderALimitOf1024Descriptors) {
  std::string sInput = E01() + "\r\n" + Line(2, 200) + "\r\n";
  for (int i = 1; i <= 2000; ++i) sInput += E12(i, i * 10) + "\r\n";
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
  std::vector<stFolderEntry> entries;
  ASSERT_TRUE(env_.ListFolder(env_.Host("\\out"), entries));
  EXPECT_EQ(entries.size(), 2001u);
}

}  // namespace
}  // namespace norvane
