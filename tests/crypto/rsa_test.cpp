#include <gtest/gtest.h>
#include <gmpxx.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "crypto/rsa.h"
#include "crypto_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::BytesOfHex;
using test::Hex;

// Right-aligns big-endian bytes given as hexadecimal into a field.
void PutField(const std::string& sHex, uint8_t* pbField, size_t nField) {
  std::string s = BytesOfHex(sHex);
  ASSERT_LE(s.size(), nField);
  std::memset(pbField, 0, nField);
  std::memcpy(pbField + nField - s.size(), s.data(), s.size());
}

// The key record built from the numbers the openssl program reads from the file.
stRsaPrivateKey KeyFromOpenSsl(const std::string& sKeyFile) {
  auto numbers = test::OpenSslKeyNumbers(sKeyFile);
  stRsaPrivateKey key;
  std::memset(&key, 0, sizeof key);
  key.wTag = 0;
  key.wBits = 1024;
  PutField(numbers["modulus"], key.abModulus, kRsaModulusSize);
  PutField(numbers["publicExponent"], key.abPublicExponent, kRsaModulusSize);
  PutField(numbers["privateExponent"], key.abExponent, kRsaModulusSize);
  PutField(numbers["prime1"], key.aabPrime[0], kRsaPrimeSize);
  PutField(numbers["prime2"], key.aabPrime[1], kRsaPrimeSize);
  PutField(numbers["exponent1"], key.aabPrimeExponent[0], kRsaPrimeSize);
  PutField(numbers["exponent2"], key.aabPrimeExponent[1], kRsaPrimeSize);
  PutField(numbers["coefficient"], key.abCoefficient, kRsaPrimeSize);
  return key;
}

mpz_class Number(const uint8_t* pb, size_t n) {
  mpz_class z;
  mpz_import(z.get_mpz_t(), n, 1, 1, 0, 0, pb);
  return z;
}

void PutNumber(const mpz_class& z, uint8_t* pb, size_t n) {
  std::memset(pb, 0, n);
  size_t nCount = 0;
  uint8_t ab[256];
  mpz_export(ab, &nCount, 1, 1, 0, 0, z.get_mpz_t());
  ASSERT_LE(nCount, n);
  std::memcpy(pb + n - nCount, ab, nCount);
}

std::string Data(const stRsaSignature& s) {
  return std::string(reinterpret_cast<const char*>(s.abData), kRsaModulusSize);
}

class Rsa : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(test::EadTestKey().empty()) << "the openssl program made no key";
    key = KeyFromOpenSsl(test::EadTestKey());
  }
  // 128 random bytes below the modulus.
  std::string RandomBlock() {
    std::string s(kRsaModulusSize, '\0');
    for (char& c : s) c = static_cast<char>(random());
    s[0] = static_cast<char>(static_cast<uint8_t>(s[0]) % key.abModulus[0]);
    return s;
  }
  const uint8_t* U(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

  stRsaPrivateKey key;
  std::mt19937 random{7};
};

TEST_F(Rsa, PrivateOperationsMatchOpenSslWithoutPadding) {
  for (int i = 0; i < 6; ++i) {
    std::string sBlock = RandomBlock();
    std::string sExpected = test::OpenSslRaw("-decrypt", test::EadTestKey(), sBlock);
    ASSERT_EQ(sExpected.size(), kRsaModulusSize);
    stRsaSignature crt, plain;
    ASSERT_EQ(iRsaPrivateOp(key, U(sBlock), sBlock.size(), crt, false), 0);
    ASSERT_EQ(iRsaPrivateOpNoCrt(key, U(sBlock), sBlock.size(), plain, false), 0);
    EXPECT_EQ(Hex(Data(crt)), Hex(sExpected));
    EXPECT_EQ(Hex(Data(plain)), Hex(sExpected));
  }
}

TEST_F(Rsa, LengthByteGoesInFrontAndZerosFillTheBlock) {
  const std::string sDigest = BytesOfHex("00112233445566778899AABBCCDDEEFF");
  std::string sBlock = std::string(1, '\x10') + sDigest + std::string(111, '\0');
  std::string sExpected = test::OpenSslRaw("-decrypt", test::EadTestKey(), sBlock);
  stRsaSignature result;
  ASSERT_EQ(iRsaPrivateOp(key, U(sDigest), sDigest.size(), result, true), 0);
  EXPECT_EQ(Hex(Data(result)), Hex(sExpected));
  // Short data without the length byte is followed by zeros.
  std::string sShort = "\x01\x02\x03";
  ASSERT_EQ(iRsaPrivateOpNoCrt(key, U(sShort), 3, result, false), 0);
  EXPECT_EQ(Hex(Data(result)),
            Hex(test::OpenSslRaw("-decrypt", test::EadTestKey(), sShort + std::string(125, '\0'))));
  // The record carries the key's public part.
  EXPECT_EQ(result.wBits, 1024);
  EXPECT_EQ(result.wDataLen, kRsaModulusSize);
  EXPECT_EQ(result.publicKey.wModulusLen, kRsaModulusSize);
  EXPECT_EQ(0, std::memcmp(result.publicKey.abModulus, key.abModulus, kRsaModulusSize));
  EXPECT_EQ(0, std::memcmp(result.publicKey.abExponent, key.abPublicExponent, kRsaModulusSize));
}

TEST_F(Rsa, PublicOperationMatchesOpenSslAndUndoesThePrivateOnes) {
  std::string sValue = RandomBlock();
  stRsaSignature record;
  ASSERT_EQ(iRsaPrivateOp(key, U(sValue), sValue.size(), record, false), 0);
  std::memcpy(record.abData, sValue.data(), kRsaModulusSize);
  uint8_t abOut[kRsaModulusSize];
  size_t nOut = 0;
  ASSERT_EQ(iRsaPublicOp(record, abOut, sizeof abOut, nOut, false), 0);
  EXPECT_EQ(nOut, kRsaModulusSize);
  EXPECT_EQ(Hex(abOut, nOut), Hex(test::OpenSslRaw("-verifyrecover", test::EadTestKey(), sValue)));

  for (size_t nLen : {size_t{0}, size_t{1}, size_t{16}, size_t{32}, size_t{127}}) {
    std::string sData = RandomBlock().substr(0, nLen);
    for (bool bCrt : {true, false}) {
      stRsaSignature signature;
      ASSERT_EQ((bCrt ? iRsaPrivateOp : iRsaPrivateOpNoCrt)(key, U(sData), nLen, signature, true), 0);
      uint8_t abData[kRsaModulusSize];
      size_t nData = 999;
      ASSERT_EQ(iRsaPublicOp(signature, abData, sizeof abData, nData, true), 0);
      EXPECT_EQ(nData, nLen);
      EXPECT_EQ(Hex(abData, nData), Hex(sData)) << nLen << bCrt;
    }
  }
}

TEST_F(Rsa, TooLongDataLeavesTheRecordUntouched) {
  struct stCase {
    size_t nLen;
    bool bLengthByte;
    int iResult;
  };
  const stCase cases[] = {{127, true, 0}, {128, true, 1}, {128, false, 0}, {129, false, 1}};
  std::string sData(200, '\x01');
  for (const auto& c : cases) {
    for (bool bCrt : {true, false}) {
      stRsaSignature record;
      std::memset(&record, 0xCC, sizeof record);
      int iResult = (bCrt ? iRsaPrivateOp : iRsaPrivateOpNoCrt)(key, U(sData), c.nLen, record,
                                                                c.bLengthByte);
      EXPECT_EQ(iResult, c.iResult) << c.nLen << c.bLengthByte;
      bool bUntouched = record.wTag == 0xCCCC && record.abData[0] == 0xCC && record.abData[127] == 0xCC;
      EXPECT_EQ(bUntouched, c.iResult == 1) << c.nLen << c.bLengthByte;
    }
  }
}

TEST_F(Rsa, ZeroBlockGivesZero) {
  std::string sZero(kRsaModulusSize, '\0');
  stRsaSignature crt, plain;
  ASSERT_EQ(iRsaPrivateOp(key, U(sZero), sZero.size(), crt, false), 0);
  ASSERT_EQ(iRsaPrivateOpNoCrt(key, U(sZero), sZero.size(), plain, false), 0);
  EXPECT_EQ(Data(crt), sZero);
  EXPECT_EQ(Data(plain), sZero);
  uint8_t abOut[kRsaModulusSize];
  size_t nOut = 0;
  ASSERT_EQ(iRsaPublicOp(crt, abOut, sizeof abOut, nOut, false), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(abOut), nOut), sZero);
}

TEST_F(Rsa, PublicOperationRefusesAnInconsistentRecord) {
  stRsaSignature good;
  std::string sData = "abc";
  ASSERT_EQ(iRsaPrivateOp(key, U(sData), 3, good, true), 0);
  struct stCase {
    const char* szName;
    void (*Break)(stRsaSignature&);
  };
  const stCase cases[] = {
      {"data length 127", [](stRsaSignature& s) { s.wDataLen = 127; }},
      {"modulus length", [](stRsaSignature& s) { s.publicKey.wModulusLen = 127; }},
      {"exponent length", [](stRsaSignature& s) { s.publicKey.wExponentLen = 64; }},
      {"key bits", [](stRsaSignature& s) { s.publicKey.wBits = 1023; }},
      {"tag", [](stRsaSignature& s) { s.publicKey.wTag = 1; }},
      {"algorithm", [](stRsaSignature& s) { s.wAlgorithm = 1; }},
      {"not 1024 bits", [](stRsaSignature& s) { s.wBits = s.publicKey.wBits = 1016; s.wDataLen = s.publicKey.wModulusLen = s.publicKey.wExponentLen = 127; }},
  };
  for (const auto& c : cases) {
    stRsaSignature record = good;
    c.Break(record);
    uint8_t abOut[kRsaModulusSize];
    std::memset(abOut, 0xEE, sizeof abOut);
    size_t nOut = 4242;
    EXPECT_EQ(iRsaPublicOp(record, abOut, sizeof abOut, nOut, true), 1) << c.szName;
    EXPECT_EQ(nOut, 4242u) << c.szName;
    EXPECT_EQ(abOut[0], 0xEE) << c.szName;
  }
}

TEST_F(Rsa, LengthByteBeyondTheOutputOrTheBlockIsRefused) {
  // A block starting 0x7F claims 127 bytes: more than an output of 16.
  std::string sClaims127 = RandomBlock();
  sClaims127[0] = '\x7F';
  // The modulus less one starts with a byte of 0x80 or more: more than the block holds.
  mpz_class n = Number(key.abModulus, kRsaModulusSize);
  std::string sClaimsTooMuch(kRsaModulusSize, '\0');
  PutNumber(n - 1, reinterpret_cast<uint8_t*>(sClaimsTooMuch.data()), kRsaModulusSize);
  ASSERT_GE(static_cast<uint8_t>(sClaimsTooMuch[0]), 0x80);
  struct stCase {
    std::string sBlock;
    size_t nOutMax;
  };
  const stCase cases[] = {{sClaims127, 16}, {sClaimsTooMuch, 300}};
  for (const auto& c : cases) {
    stRsaSignature record;
    ASSERT_EQ(iRsaPrivateOp(key, U(c.sBlock), kRsaModulusSize, record, false), 0);
    uint8_t abOut[300];
    size_t nOut = 4242;
    EXPECT_EQ(iRsaPublicOp(record, abOut, c.nOutMax, nOut, true), 1);
    EXPECT_EQ(nOut, 4242u);
  }
}

// With the primes exchanged q is above p, and cQ - cP can pass p.
TEST_F(Rsa, ChineseRemainderFormHoldsWhenTheSecondPrimeIsLarger) {
  stRsaPrivateKey swapped = key;
  mpz_class p = Number(key.aabPrime[0], kRsaPrimeSize), q = Number(key.aabPrime[1], kRsaPrimeSize);
  std::memcpy(swapped.aabPrime[0], key.aabPrime[1], kRsaPrimeSize);
  std::memcpy(swapped.aabPrime[1], key.aabPrime[0], kRsaPrimeSize);
  std::memcpy(swapped.aabPrimeExponent[0], key.aabPrimeExponent[1], kRsaPrimeSize);
  std::memcpy(swapped.aabPrimeExponent[1], key.aabPrimeExponent[0], kRsaPrimeSize);
  mpz_class coefficient;
  mpz_invert(coefficient.get_mpz_t(), p.get_mpz_t(), q.get_mpz_t());
  PutNumber(coefficient, swapped.abCoefficient, kRsaPrimeSize);
  if (q > p) std::swap(key, swapped);  // the file's own order already has q larger
  p = Number(swapped.aabPrime[0], kRsaPrimeSize);
  q = Number(swapped.aabPrime[1], kRsaPrimeSize);
  ASSERT_GT(q, p + 1);
  ASSERT_TRUE(bRsaKeyConsistent(swapped));
  // With the second prime the larger, p < q: a block that is 0 modulo p and -1 modulo q gives
  // cP = 0 and cQ = q - 1, a distance above p.
  mpz_class k, pInverse;
  mpz_invert(pInverse.get_mpz_t(), p.get_mpz_t(), q.get_mpz_t());
  k = (q - 1) * pInverse % q;
  std::string sFar(kRsaModulusSize, '\0');
  PutNumber(p * k, reinterpret_cast<uint8_t*>(sFar.data()), kRsaModulusSize);
  std::vector<std::string> blocks = {sFar};
  for (int i = 0; i < 5; ++i) blocks.push_back(RandomBlock());
  for (const std::string& sBlock : blocks) {
    stRsaSignature crt, plain;
    ASSERT_EQ(iRsaPrivateOp(swapped, U(sBlock), sBlock.size(), crt, false), 0);
    ASSERT_EQ(iRsaPrivateOpNoCrt(swapped, U(sBlock), sBlock.size(), plain, false), 0);
    EXPECT_EQ(Hex(Data(crt)), Hex(Data(plain)));
    EXPECT_EQ(Hex(Data(crt)), Hex(test::OpenSslRaw("-decrypt", test::EadTestKey(), sBlock)));
  }
}

TEST_F(Rsa, KeyConsistencyCatchesAnyAlteredNumber) {
  EXPECT_TRUE(bRsaKeyConsistent(key));
  uint8_t* const fields[] = {key.abModulus + 127, key.abPublicExponent + 127, key.abExponent + 127,
                             key.aabPrime[0] + 63, key.aabPrime[1] + 63, key.aabPrimeExponent[0] + 63,
                             key.aabPrimeExponent[1] + 63, key.abCoefficient + 63};
  for (uint8_t* pb : fields) {
    *pb ^= 0x02;
    EXPECT_FALSE(bRsaKeyConsistent(key)) << (pb - reinterpret_cast<uint8_t*>(&key));
    *pb ^= 0x02;
  }
  stRsaPrivateKey zero;
  std::memset(&zero, 0, sizeof zero);
  zero.wBits = 1024;
  EXPECT_FALSE(bRsaKeyConsistent(zero));
  key.wBits = 1023;
  EXPECT_FALSE(bRsaKeyConsistent(key));
  stRsaSignature record;
  EXPECT_EQ(iRsaPrivateOp(key, U("a"), 1, record, true), 1);
  EXPECT_EQ(iRsaPrivateOpNoCrt(key, U("a"), 1, record, true), 1);
}

}  // namespace
}  // namespace norvane
