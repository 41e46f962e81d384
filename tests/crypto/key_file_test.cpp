#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "crypto/key_file.h"
#include "crypto_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::Hex;

std::string Field(const uint8_t* pb, size_t n) {
  std::string s = Hex(pb, n);
  while (s.size() > 2 && s.compare(0, 2, "00") == 0) s.erase(0, 2);
  return s;
}

std::string Base64(const std::string& sBytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  for (size_t i = 0; i < sBytes.size(); i += 3) {
    uint32_t dw = static_cast<uint8_t>(sBytes[i]) << 16;
    if (i + 1 < sBytes.size()) dw |= static_cast<uint8_t>(sBytes[i + 1]) << 8;
    if (i + 2 < sBytes.size()) dw |= static_cast<uint8_t>(sBytes[i + 2]);
    s += kAlphabet[dw >> 18 & 63];
    s += kAlphabet[dw >> 12 & 63];
    s += i + 1 < sBytes.size() ? kAlphabet[dw >> 6 & 63] : '=';
    s += i + 2 < sBytes.size() ? kAlphabet[dw & 63] : '=';
    if (s.size() % 65 == 64) s += '\n';
  }
  return s;
}

std::string Pem(const std::string& sLabel, const std::string& sDer) {
  return "-----BEGIN " + sLabel + "-----\n" + Base64(sDer) + "\n-----END " + sLabel + "-----\n";
}

// The DER bytes of a key file, by the openssl program.
std::string Der(const std::string& sKeyFile, bool bPkcs1) {
  std::string sOut = test::ScratchFolder() + "/der_" + std::to_string(bPkcs1);
  std::string sCommand = bPkcs1 ? "openssl rsa -traditional -outform DER" : "openssl pkcs8 -topk8 -nocrypt -outform DER";
  test::RunCommand(sCommand + " -in " + test::Quote(sKeyFile) + " -out " + test::Quote(sOut) + " 2>/dev/null");
  return test::ReadFileBytes(sOut);
}

class KeyFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(test::EadTestKey().empty()); }
  eKeyFileStatus Load(const std::string& sContent, unsigned uMode = 0600) {
    std::string sHost = env.Host("\\keys\\k.pem");
    test::WriteFileBytes(sHost, sContent);
    chmod(sHost.c_str(), uMode);
    return eReadKeyFile("\\keys\\k.pem", key);
  }
  // A key made by the openssl program in another form.
  std::string Converted(const std::string& sCommand) {
    std::string sOut;
    test::RunCommand(sCommand + " -in " + test::Quote(test::EadTestKey()) + " 2>/dev/null", &sOut);
    return sOut;
  }
  bool bCleared() const {
    const uint8_t* pb = reinterpret_cast<const uint8_t*>(&key);
    for (size_t i = 0; i < sizeof key; ++i) {
      if (pb[i] != 0) return false;
    }
    return true;
  }

  test::CFakeEnv env;
  test::CScopedEnv scoped{&env};
  stRsaPrivateKey key;
};

TEST_F(KeyFile, BothFormsGiveTheNumbersOpenSslReads) {
  const std::string forms[] = {
      test::ReadFileBytes(test::EadTestKey()),
      Converted("openssl rsa -traditional"),
      "Bag Attributes\n    localKeyID: 01\n" + test::ReadFileBytes(test::DsTestKey()),
  };
  const std::string sources[] = {test::EadTestKey(), test::EadTestKey(), test::DsTestKey()};
  for (size_t i = 0; i < std::size(forms); ++i) {
    ASSERT_EQ(Load(forms[i]), eKeyFileStatus::kOk) << i;
    auto numbers = test::OpenSslKeyNumbers(sources[i]);
    EXPECT_EQ(key.wTag, 0);
    EXPECT_EQ(key.wBits, 1024);
    EXPECT_EQ(Field(key.abModulus, kRsaModulusSize), numbers["modulus"]);
    EXPECT_EQ(Field(key.abPublicExponent, kRsaModulusSize), numbers["publicExponent"]);
    EXPECT_EQ(Field(key.abExponent, kRsaModulusSize), numbers["privateExponent"]);
    EXPECT_EQ(Field(key.aabPrime[0], kRsaPrimeSize), numbers["prime1"]);
    EXPECT_EQ(Field(key.aabPrime[1], kRsaPrimeSize), numbers["prime2"]);
    EXPECT_EQ(Field(key.aabPrimeExponent[0], kRsaPrimeSize), numbers["exponent1"]);
    EXPECT_EQ(Field(key.aabPrimeExponent[1], kRsaPrimeSize), numbers["exponent2"]);
    EXPECT_EQ(Field(key.abCoefficient, kRsaPrimeSize), numbers["coefficient"]);
  }
}

TEST_F(KeyFile, OnlyTheOwnerMayHaveAccess) {
  struct stCase {
    unsigned uMode;
    eKeyFileStatus eExpected;
  };
  const stCase cases[] = {
      {0600, eKeyFileStatus::kOk},          {0400, eKeyFileStatus::kOk},
      {0644, eKeyFileStatus::kPermissions}, {0640, eKeyFileStatus::kPermissions},
      {0604, eKeyFileStatus::kPermissions}, {0620, eKeyFileStatus::kPermissions},
      {0602, eKeyFileStatus::kPermissions}, {0610, eKeyFileStatus::kPermissions},
      {0601, eKeyFileStatus::kPermissions},
  };
  std::string sPem = test::ReadFileBytes(test::EadTestKey());
  for (const auto& c : cases) {
    EXPECT_EQ(Load(sPem, c.uMode), c.eExpected) << std::oct << c.uMode;
    EXPECT_EQ(bCleared(), c.eExpected != eKeyFileStatus::kOk);
  }
}

TEST_F(KeyFile, UnusableFilesAreRefusedWithTheirReason) {
  std::string sPem = test::ReadFileBytes(test::EadTestKey());
  std::string sPkcs1 = Der(test::EadTestKey(), true);
  std::string sBadCoefficient = sPkcs1;
  sBadCoefficient.back() ^= 0x01;  // the last byte of the coefficient
  std::string sBody = sPem.substr(sPem.find('\n') + 1);
  struct stCase {
    const char* szName;
    std::string sContent;
    eKeyFileStatus eExpected;
  };
  const stCase cases[] = {
      {"2048 bits", test::ReadFileBytes(test::MakeKeyFile("big.pem", 2048, test::eKeyForm::kPkcs8)),
       eKeyFileStatus::kWrongSize},
      {"512 bits", test::ReadFileBytes(test::MakeKeyFile("small.pem", 512, test::eKeyForm::kPkcs1)),
       eKeyFileStatus::kWrongSize},
      {"encrypted PKCS#8", Converted("openssl pkcs8 -topk8 -v2 aes-128-cbc -passout pass:x"),
       eKeyFileStatus::kEncrypted},
      {"encrypted PKCS#1", Converted("openssl rsa -traditional -aes128 -passout pass:x"),
       eKeyFileStatus::kEncrypted},
      {"public key", Converted("openssl rsa -pubout"), eKeyFileStatus::kNotPem},
      {"EC key", [] {
         std::string s;
         test::RunCommand("openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 2>/dev/null", &s);
         return s;
       }(), eKeyFileStatus::kNotRsa},
      {"empty", "", eKeyFileStatus::kNotPem},
      {"no end line", sPem.substr(0, sPem.find("-----END")), eKeyFileStatus::kNotPem},
      {"not base64", "-----BEGIN PRIVATE KEY-----\nMII*\n-----END PRIVATE KEY-----\n", eKeyFileStatus::kNotPem},
      {"base64 cut short", "-----BEGIN PRIVATE KEY-----\nMIIC\nA\n-----END PRIVATE KEY-----\n", eKeyFileStatus::kNotPem},
      {"label mismatch", "-----BEGIN RSA PRIVATE KEY-----\n" + sBody, eKeyFileStatus::kNotPem},
      {"too large", std::string(20000, '\n') + sPem, eKeyFileStatus::kTooLarge},
      {"inconsistent", Pem("RSA PRIVATE KEY", sBadCoefficient), eKeyFileStatus::kInconsistent},
      {"PKCS#8 with a PKCS#1 label", Pem("RSA PRIVATE KEY", Der(test::EadTestKey(), false)),
       eKeyFileStatus::kMalformed},
      {"trailing bytes", Pem("RSA PRIVATE KEY", sPkcs1 + std::string(1, '\0')), eKeyFileStatus::kMalformed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.sContent), c.eExpected) << c.szName;
    EXPECT_TRUE(bCleared()) << c.szName;
  }
  EXPECT_EQ(eReadKeyFile("\\keys\\none.pem", key), eKeyFileStatus::kMissing);
  EXPECT_EQ(eReadKeyFile("", key), eKeyFileStatus::kNoPath);
  EXPECT_EQ(eReadKeyFile(nullptr, key), eKeyFileStatus::kNoPath);
  test::MakeFolders(env.Host("\\keys\\folder.pem"));
  chmod(env.Host("\\keys\\folder.pem").c_str(), 0700);
  EXPECT_EQ(eReadKeyFile("\\keys\\folder.pem", key), eKeyFileStatus::kMissing);
}

// Every cut and every changed byte of both DER forms is refused or read, never read past.
TEST_F(KeyFile, DamagedDerIsReadWithinItsBounds) {
  for (bool bPkcs1 : {true, false}) {
    std::string sDer = Der(test::EadTestKey(), bPkcs1);
    ASSERT_FALSE(sDer.empty());
    const char* szLabel = bPkcs1 ? "RSA PRIVATE KEY" : "PRIVATE KEY";
    ASSERT_EQ(Load(Pem(szLabel, sDer)), eKeyFileStatus::kOk);
    for (size_t n = 0; n < sDer.size(); ++n) {
      EXPECT_NE(Load(Pem(szLabel, sDer.substr(0, n))), eKeyFileStatus::kOk) << n;
    }
    std::vector<size_t> accepted;
    for (size_t i = 0; i < sDer.size(); ++i) {
      std::string sChanged = sDer;
      sChanged[i] ^= static_cast<char>(i % 2 ? 0x80 : 0x01);
      if (Load(Pem(szLabel, sChanged)) == eKeyFileStatus::kOk) accepted.push_back(i);
    }
    // Only the PKCS#8 version, 0 made 1 (after "30 82 xx xx 02 01"), may change.
    EXPECT_EQ(accepted, bPkcs1 ? std::vector<size_t>{} : std::vector<size_t>{6});
  }
}

}  // namespace
}  // namespace norvane
