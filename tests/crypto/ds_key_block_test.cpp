/*
 * Tests iSignBlock, which turns a key block into five RSA results written as one hexadecimal text.
 * Each result is undone with the public operation of the openssl program and compared with the
 * number that should have been signed: four 128-byte ranges reduced by the modulus, then a block
 * built from the last 16 bytes and an MD5. The fixture installs both the DS and the EAD key, so
 * the tests can tell which one did the work.
 */
#include <gtest/gtest.h>
#include <gmpxx.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "crypto/ds_key_block.h"
#include "crypto/ead_signature.h"
#include "crypto/md5.h"
#include "crypto_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::BytesOfHex;
using test::Hex;

// A 128-byte number reduced by the key's modulus, as 128 bytes.
std::string Reduced(const std::string& sBlock, const std::string& sModulusHex) {
  // The block is read as one big-endian number, most significant byte first.
  mpz_class m, n(sModulusHex, 16);
  mpz_import(m.get_mpz_t(), sBlock.size(), 1, 1, 0, 0, sBlock.data());
  m %= n;
  std::string s(128, '\0');
  size_t nCount = 0;
  uint8_t ab[128];
  mpz_export(ab, &nCount, 1, 1, 0, 0, m.get_mpz_t());
  // The export leaves out leading zero bytes, so the value is moved to the right-hand end; a
  // remainder of zero exports nothing and leaves 128 zeros.
  std::memcpy(s.data() + 128 - nCount, ab, nCount);
  return s;
}

class DsKeyBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(test::DsTestKey().empty());
    ASSERT_FALSE(test::EadTestKey().empty());
    test::InstallKey(env, test::DsTestKey(), kDsPrivateKeyPath);
    test::InstallKey(env, test::EadTestKey(), kEadPrivateKeyPath);
    // The fixed seed gives the same block in every run.
    std::mt19937 random(528);
    block.resize(kDsKeyBlockSize);
    for (auto& b : block) b = static_cast<uint8_t>(random());
  }
  std::string Sign(const std::vector<uint8_t>& input) {
    // The buffer has exactly the required size, and the 'Z' fill proves that the terminator in its
    // last place was written by the call.
    std::vector<char> out(kSignedDsKeyTextSize, 'Z');
    EXPECT_EQ(iSignBlock(input.data(), out.data(), out.size(), kDsPrivateKeyPath), 0);
    EXPECT_EQ(out.back(), '\0');
    return std::string(out.data());
  }
  std::string Range(const std::vector<uint8_t>& input, size_t nFrom, size_t nSize) {
    return std::string(reinterpret_cast<const char*>(input.data()) + nFrom, nSize);
  }

  test::CFakeEnv env;
  test::CScopedEnv scoped{&env};
  test::CCapturedLog log{env};
  std::vector<uint8_t> block;
};

TEST_F(DsKeyBlock, FiveResultsRecoverTheRangesAndTheDigestUnderTheDsKey) {
  // The second range is above any modulus: it is signed as its remainder.
  std::fill(block.begin() + 128, block.begin() + 256, 0xFF);
  std::string sText = Sign(block);
  // Five results of 128 bytes, two digits to a byte: 5 * 256 = 1280.
  ASSERT_EQ(sText.size(), 1280u);
  EXPECT_TRUE(std::all_of(sText.begin(), sText.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
  }));
  const std::string sModulus = test::OpenSslKeyNumbers(test::DsTestKey())["modulus"];
  uint8_t abDigest[kMd5Size];
  vMd5OfMemory(block.data(), block.size(), abDigest);
  // The fifth number is 1 + 16 + 16 + 95 = 128 bytes. Its leading 0x20 keeps it below a 1024-bit
  // modulus, whose top bit is set, so it is expected unreduced.
  const std::string expected[5] = {
      Reduced(Range(block, 0, 128), sModulus),
      Reduced(Range(block, 128, 128), sModulus),
      Reduced(Range(block, 256, 128), sModulus),
      Reduced(Range(block, 384, 128), sModulus),
      "\x20" + Range(block, 512, 16) + std::string(reinterpret_cast<char*>(abDigest), 16) +
          std::string(95, '\0'),
  };
  for (int i = 0; i < 5; ++i) {
    std::string sValue = BytesOfHex(sText.substr(static_cast<size_t>(i) * 256, 256));
    // Raising a result to the public exponent gives back the number that was signed, so this needs
    // no second implementation of the private operation.
    EXPECT_EQ(Hex(test::OpenSslRaw("-verifyrecover", test::DsTestKey(), sValue)), Hex(expected[i])) << i;
    // Not the EAD key's work.
    EXPECT_NE(Hex(test::OpenSslRaw("-verifyrecover", test::EadTestKey(), sValue)), Hex(expected[i])) << i;
  }
}

TEST_F(DsKeyBlock, ZeroRangeGivesZeroDigitsAndTheTextRepeats) {
  // Zero to any positive power is zero, so the first 256 digits must all be 0 while the next range
  // still gives a normal result.
  std::fill(block.begin(), block.begin() + 128, 0);
  std::string sText = Sign(block);
  EXPECT_EQ(sText.substr(0, 256), std::string(256, '0'));
  EXPECT_NE(sText.substr(256, 256), std::string(256, '0'));
  // Nothing random enters the signature, so the same block gives the same text.
  EXPECT_EQ(Sign(block), sText);
}

TEST_F(DsKeyBlock, WithoutItsKeyOrRoomNothingIsSigned) {
  std::vector<char> out(kSignedDsKeyTextSize, 'Z');
  // The EAD key alone does not sign the block.
  std::remove(env.Host(kDsPrivateKeyPath).c_str());
  EXPECT_EQ(iSignBlock(block.data(), out.data(), out.size(), kDsPrivateKeyPath), 1);
  EXPECT_EQ(out[0], '\0');
  EXPECT_NE(log.Text().find("Assinatura da chave DS n\xE3o feita: arquivo de chave ausente"),
            std::string::npos);
  // The right key, but readable by its group: the mode alone must make the call refuse it.
  test::InstallKey(env, test::DsTestKey(), kDsPrivateKeyPath, 0640);
  EXPECT_EQ(iSignBlock(block.data(), out.data(), out.size(), kDsPrivateKeyPath), 1);
  EXPECT_NE(log.Text().find("outros usu\xE1rios (\\keys\\ds_private.pem)"), std::string::npos);

  test::InstallKey(env, test::DsTestKey(), kDsPrivateKeyPath);
  // One byte too few: the call fails and writes only an empty text, so the second byte keeps its
  // fill.
  std::vector<char> small(kSignedDsKeyTextSize - 1, 'Z');
  EXPECT_EQ(iSignBlock(block.data(), small.data(), small.size(), kDsPrivateKeyPath), 1);
  EXPECT_EQ(small[0], '\0');
  EXPECT_EQ(small[1], 'Z');
  EXPECT_EQ(iSignBlock(nullptr, out.data(), out.size(), kDsPrivateKeyPath), 1);
  EXPECT_EQ(iSignBlock(block.data(), nullptr, 0, kDsPrivateKeyPath), 1);
  // The block's bytes never reach the log.
  EXPECT_EQ(log.Text().find(Hex(block.data(), 8)), std::string::npos);
}

}  // namespace
}  // namespace norvane
