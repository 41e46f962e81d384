#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "crypto/random_bytes.h"
#include "crypto_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

// A random source that gives the same bytes every time, or fails.
class CFixedRandomEnv : public test::CFakeEnv {
 public:
  bool RandomBytes(void* pData, size_t nSize) override {
    ++m_iCalls;
    if (m_bFail) return false;
    std::memset(pData, m_bByte, nSize);
    return true;
  }
  uint8_t m_bByte = 0x42;
  bool m_bFail = false;
  int m_iCalls = 0;
};

std::string Draw(CRandomGenerator& generator, size_t n) {
  std::string s(n, '\0');
  generator.Fill(reinterpret_cast<uint8_t*>(s.data()), n);
  return s;
}

TEST(RandomBytes, GeneratorFollowsItsSeedFromTheEnvironment) {
  CFixedRandomEnv env;
  test::CScopedEnv scoped(&env);
  CRandomGenerator first, second, other;
  std::string sFirst = Draw(first, 150);
  EXPECT_EQ(env.m_iCalls, 1);
  EXPECT_EQ(Draw(second, 150), sFirst);
  EXPECT_EQ(env.m_iCalls, 2);
  // Drawing on continues the stream; it does not repeat it.
  EXPECT_NE(Draw(first, 150), sFirst);
  EXPECT_EQ(env.m_iCalls, 2);
  env.m_bByte = 0x43;
  EXPECT_NE(Draw(other, 150), sFirst);
}

TEST(RandomBytes, FailingSourceStillGivesBytesAndIsLogged) {
  CFixedRandomEnv env;
  test::CScopedEnv scoped(&env);
  test::CCapturedLog log(env);
  env.m_bFail = true;
  CRandomGenerator generator;
  std::string s = Draw(generator, 86);
  EXPECT_FALSE(generator.IsSeeded());
  EXPECT_NE(s, std::string(86, '\0'));
  EXPECT_NE(log.Text().find("Gerador aleat\xF3rio"), std::string::npos);
  env.m_bFail = false;
  Draw(generator, 1);
  EXPECT_TRUE(generator.IsSeeded());
}

TEST(RandomBytes, FillsExactlyTheCountAndLeavesRandAlone) {
  const size_t counts[] = {0, 1, 19, 20, 21, 25, 150, 256};
  for (size_t nCount : counts) {
    std::vector<uint8_t> buffer(nCount + 8, 0xEE);
    std::srand(1234);
    int iExpected = std::rand();
    std::srand(1234);
    vRandomBytes(buffer.data(), nCount);
    EXPECT_EQ(std::rand(), iExpected) << nCount;
    for (size_t i = nCount; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE) << nCount;
  }
  vRandomBytes(nullptr, 10);
}

TEST(RandomBytes, CallsDoNotRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    std::string s(20, '\0');
    vRandomBytes(s.data(), s.size());
    EXPECT_TRUE(seen.insert(s).second) << i;
  }
}

}  // namespace
}  // namespace norvane
