/*
 * Tests the signing of files with a final line of "EAD" and hexadecimal digits, and the check of
 * that line. The line holds a raw RSA signature over a block with the MD5 of all that precedes it,
 * so the tests recover the block with openssl and compare it with ExpectedBlock. One group signs
 * with a key file, the other with a modulus and exponent passed as text. Variants of the fake
 * environment refuse or shorten writes, to show what a failed call leaves in the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "crypto/ead_signature.h"
#include "crypto/md5.h"
#include "crypto_test_support.h"
#include "support/other_user.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::BytesOfHex;
using test::Hex;

constexpr char kFile[] = "\\out\\Arquivo.txt";
const std::string kContent = "E1ABC123\r\nE2DEF456\r\n";

// The block the line signs: 0x10, the MD5 of the content, zero bytes.
std::string ExpectedBlock(const std::string& sContent) {
  uint8_t abDigest[kMd5Size];
  vMd5OfMemory(sContent.data(), sContent.size(), abDigest);
  // 1 + 16 + 111 = 128 bytes, the size of a 1024-bit key; the leading 0x10 keeps the number below
  // the modulus.
  return std::string(1, '\x10') + std::string(reinterpret_cast<char*>(abDigest), kMd5Size) +
         std::string(111, '\0');
}

// Caller-key texts of a key file: 256 hexadecimal digits each.
std::string Padded(const std::string& sHex) { return std::string(256 - sHex.size(), '0') + sHex; }

// Each test starts with a usable key installed and an unsigned file in place. Sign and Verify use
// mode 1 and that key unless a test calls the functions itself.
class EadSignature : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(test::EadTestKey().empty());
    test::InstallKey(env, test::EadTestKey(), kEadPrivateKeyPath);
    Write(kContent);
  }
  void Write(const std::string& sData, const char* szPath = kFile) {
    test::WriteFileBytes(env.Host(szPath), sData);
  }
  std::string Read(const char* szPath = kFile) { return test::ReadFileBytes(env.Host(szPath)); }
  // The signature value of the file's last line, checked for form.
  std::string LineValue(const std::string& sFile) {
    EXPECT_GE(sFile.size(), kEadLineSize);
    // The line is found by its size from the end of the file. It has no line end of its own: all
    // that follows "EAD" must be digits.
    std::string sLine = sFile.substr(sFile.size() - kEadLineSize);
    EXPECT_EQ(sLine.substr(0, 3), "EAD");
    std::string sDigits = sLine.substr(3);
    EXPECT_TRUE(std::all_of(sDigits.begin(), sDigits.end(), [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    })) << sDigits;
    return BytesOfHex(sDigits);
  }
  int Sign(const char* szPath = kFile) { return iSignFile(1, szPath, kEadPrivateKeyPath); }
  int Verify(const char* szPath = kFile) { return iVerifyFileSignature(1, szPath, kEadPrivateKeyPath); }

  test::CFakeEnv env;
  test::CScopedEnv scoped{&env};
  test::CCapturedLog log{env};
};

TEST_F(EadSignature, SignedFileVerifiesHereAndWithOpenSsl) {
  ASSERT_EQ(Sign(), 0);
  std::string sFile = Read();
  ASSERT_EQ(sFile.size(), kContent.size() + kEadLineSize);
  EXPECT_EQ(sFile.substr(0, kContent.size()), kContent);
  // The public operation gives back the signed block, so the line is proved right without relying
  // on the library's own check.
  std::string sRecovered = test::OpenSslRaw("-verifyrecover", test::EadTestKey(), LineValue(sFile));
  EXPECT_EQ(Hex(sRecovered), Hex(ExpectedBlock(kContent)));
  EXPECT_EQ(Verify(), 0);
}

TEST_F(EadSignature, SameContentGivesTheSameLine) {
  Write(kContent, "\\out\\copy.txt");
  ASSERT_EQ(Sign(), 0);
  ASSERT_EQ(Sign("\\out\\copy.txt"), 0);
  // The file name and the time of signing do not enter the line; only the content does.
  EXPECT_EQ(Read(), Read("\\out\\copy.txt"));
}

TEST_F(EadSignature, AnyChangeAfterSigningFailsTheCheck) {
  ASSERT_EQ(Sign(), 0);
  const std::string sSigned = Read();
  // The first, middle and last content bytes, then the E of "EAD" and the first and last signature
  // digits.
  const size_t positions[] = {0, kContent.size() / 2, kContent.size() - 1, kContent.size(),
                              kContent.size() + 3, sSigned.size() - 1};
  for (size_t nAt : positions) {
    std::string sChanged = sSigned;
    // Picks a byte that surely differs from the one there: '1' becomes '2' and anything else
    // becomes '1'.
    sChanged[nAt] = sChanged[nAt] == '1' ? '2' : '1';
    Write(sChanged);
    EXPECT_EQ(Verify(), 1) << nAt;
  }
  // One byte more or less shifts the part taken for the signature line, so both must fail. The
  // untouched text is checked last, to show that the failures came from the changes.
  Write(sSigned + "x");
  EXPECT_EQ(Verify(), 1);
  Write(sSigned.substr(0, sSigned.size() - 1));
  EXPECT_EQ(Verify(), 1);
  Write(sSigned);
  EXPECT_EQ(Verify(), 0);
}

// The platform refuses to open one file for writing, as for a read-only file (tests may run
// as root, who writes anything).
class CReadOnlyEnv : public test::CFakeEnv {
 public:
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode) override {
    // Only opens that ask for writing are refused, so a check that opens the file for reading
    // alone still works.
    if (sPath == m_sReadOnly && (iFlags & kOpenWrite)) return nullptr;
    return CFakeEnv::OpenFile(sPath, iFlags, uMode);
  }
  // The host path to protect, set only after the file has been created and signed through the same
  // environment.
  std::string m_sReadOnly;
};

TEST(EadSignatureReadOnly, ReadOnlySignedFileVerifies) {
  CReadOnlyEnv env;
  test::CScopedEnv scoped(&env);
  test::InstallKey(env, test::EadTestKey(), kEadPrivateKeyPath);
  test::WriteFileBytes(env.Host(kFile), kContent);
  ASSERT_EQ(iSignFile(1, kFile, kEadPrivateKeyPath), 0);
  chmod(env.Host(kFile).c_str(), 0444);
  env.m_sReadOnly = env.Host(kFile);
  // Fails if the check ever asks for write access it does not need.
  EXPECT_EQ(iVerifyFileSignature(1, kFile, kEadPrivateKeyPath), 0);
  // And signing it again is a failure, not a success.
  EXPECT_EQ(iSignFile(1, kFile, kEadPrivateKeyPath), 1);
}

TEST_F(EadSignature, SigningTwiceAppendsTwoLinesAndTheLastCoversTheFirst) {
  ASSERT_EQ(Sign(), 0);
  std::string sOnce = Read();
  ASSERT_EQ(Sign(), 0);
  std::string sTwice = Read();
  ASSERT_EQ(sTwice.size(), sOnce.size() + kEadLineSize);
  EXPECT_EQ(sTwice.substr(0, sOnce.size()), sOnce);
  // The second signature covers the first line too: its digest is that of the whole file as it
  // stood after the first signing.
  EXPECT_EQ(Hex(test::OpenSslRaw("-verifyrecover", test::EadTestKey(), LineValue(sTwice))),
            Hex(ExpectedBlock(sOnce)));
  EXPECT_EQ(Verify(), 0);
}

TEST_F(EadSignature, ModeOtherThanOneIsRefused) {
  // Only mode 1 is accepted; the other values must fail before anything is appended to the file.
  for (int iMode : {0, 2, -1}) {
    EXPECT_EQ(iSignFile(iMode, kFile, kEadPrivateKeyPath), 1);
    EXPECT_EQ(iVerifyFileSignature(iMode, kFile, kEadPrivateKeyPath), 1);
  }
  EXPECT_EQ(Read(), kContent);
}

TEST_F(EadSignature, WithoutAUsableKeySigningFailsAndSaysWhy) {
  struct stCase {
    const char* szName;
    // Spoils the installed key in one way. The lambdas below capture nothing, so they convert to
    // this plain function pointer.
    void (*Prepare)(test::CFakeEnv&);
    const char* szLogged;
  };
  const stCase cases[] = {
      {"missing", [](test::CFakeEnv& e) { std::remove(e.Host(kEadPrivateKeyPath).c_str()); },
       "arquivo de chave ausente"},
      {"readable by others", [](test::CFakeEnv& e) { chmod(e.Host(kEadPrivateKeyPath).c_str(), 0644); },
       "acess\xEDvel a outros usu\xE1rios"},
      {"2048 bits", [](test::CFakeEnv& e) {
         test::InstallKey(e, test::MakeKeyFile("ead2048.pem", 2048, test::eKeyForm::kPkcs1), kEadPrivateKeyPath);
       }, "diferente de 1024 bits"},
      {"not a key", [](test::CFakeEnv& e) { test::WriteFileBytes(e.Host(kEadPrivateKeyPath), "hello"); },
       "sem chave privada PEM"},
  };
  const auto numbers = test::OpenSslKeyNumbers(test::EadTestKey());
  for (const auto& c : cases) {
    // Puts the good key back with mode 0600, since the case before has removed, exposed or
    // replaced it.
    test::InstallKey(env, test::EadTestKey(), kEadPrivateKeyPath);
    c.Prepare(env);
    EXPECT_EQ(Sign(), 1) << c.szName;
    EXPECT_EQ(Read(), kContent) << c.szName;
    std::string sLog = log.Text();
    EXPECT_NE(sLog.find(c.szLogged), std::string::npos) << c.szName << "\n" << sLog;
    // The message must name the key's path as well as the reason, so that the user knows which
    // file to mend.
    EXPECT_NE(sLog.find("\\keys\\ead_private.pem"), std::string::npos) << c.szName;
  }
  // A verification without a key fails too, and says why.
  test::InstallKey(env, test::EadTestKey(), kEadPrivateKeyPath);
  ASSERT_EQ(Sign(), 0);
  std::remove(env.Host(kEadPrivateKeyPath).c_str());
  EXPECT_EQ(Verify(), 1);
  EXPECT_NE(log.Text().find("Verifica\xE7\xE3o EAD"), std::string::npos);
  for (const auto& [name, hex] : numbers) {
    // Looks for the first 16 digits of each number of the key, private ones included; a shorter
    // number such as the public exponent is looked for whole.
    EXPECT_EQ(log.Text().find(hex.substr(0, 16)), std::string::npos) << name;
  }
  EXPECT_EQ(iSignFile(1, kFile, nullptr), 1);
  EXPECT_EQ(iSignFile(1, kFile, ""), 1);
}

TEST_F(EadSignature, FileThatCannotBeOpenedIsAFailure) {
  EXPECT_EQ(Sign("\\out\\missing.txt"), 1);
  // A failed signing must not create the file it was asked to sign.
  EXPECT_FALSE(env.Exists(env.Host("\\out\\missing.txt")));
  EXPECT_NE(log.Text().find("\\out\\missing.txt"), std::string::npos);
  EXPECT_EQ(Sign(nullptr), 1);
  EXPECT_EQ(Verify("\\out\\missing.txt"), 1);
  EXPECT_EQ(Verify(nullptr), 1);
}

TEST_F(EadSignature, LinesNotMadeBySignerFailTheCheck) {
  ASSERT_EQ(Sign(), 0);
  std::string sLine = Read().substr(kContent.size());
  std::string sLower = sLine;
  // Starts after "EAD", so only the digits change case and the tag stays as the check expects it.
  std::transform(sLower.begin() + 3, sLower.end(), sLower.begin() + 3, ::tolower);
  struct stCase {
    const char* szName;
    std::string sFile;
    int iResult;
  };
  // The line alone is well formed but covers an empty content, whose MD5 is not the signed one.
  // The first case is a single byte shorter than a line.
  const stCase cases[] = {
      {"shorter than a line", sLine.substr(1), 1},
      {"no EAD", kContent + "XAD" + sLine.substr(3), 1},
      {"not hexadecimal", kContent + sLine.substr(0, 100) + "G" + sLine.substr(101), 1},
      {"line alone, other content", sLine, 1},
      {"lower-case digits read alike", kContent + sLower, 0},
  };
  for (const auto& c : cases) {
    Write(c.sFile);
    EXPECT_EQ(Verify(), c.iResult) << c.szName;
  }
  // Another key's check fails.
  Write(kContent + sLine);
  test::InstallKey(env, test::DsTestKey(), "\\keys\\other.pem");
  EXPECT_EQ(iVerifyFileSignature(1, kFile, "\\keys\\other.pem"), 1);
}

// Writes that stop short: the file is cut back to what it was and the call fails.
class CShortWriteEnv : public test::CFakeEnv {
 public:
  // Passes each call on to the real file but writes only half of the bytes given. Truncate is left
  // working, because cutting the file back depends on it.
  class CShortFile : public CRawFile {
   public:
    explicit CShortFile(std::unique_ptr<CRawFile> p) : m_p(std::move(p)) {}
    int64_t Read(void* pData, size_t nSize) override { return m_p->Read(pData, nSize); }
    int64_t Write(const void* pData, size_t nSize) override { return m_p->Write(pData, nSize / 2); }
    int64_t ReadAt(void* pData, size_t nSize, uint64_t qwOffset) override { return m_p->ReadAt(pData, nSize, qwOffset); }
    int64_t WriteAt(const void* pData, size_t nSize, uint64_t qwOffset) override {
      return m_p->WriteAt(pData, nSize / 2, qwOffset);
    }
    int64_t Seek(int64_t llOffset, int iWhence) override { return m_p->Seek(llOffset, iWhence); }
    int64_t Size() override { return m_p->Size(); }
    bool Sync() override { return m_p->Sync(); }
    bool Truncate(uint64_t qwLength) override { return m_p->Truncate(qwLength); }
    bool Close() override { return m_p->Close(); }

   private:
    std::unique_ptr<CRawFile> m_p;
  };
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode) override {
    auto p = CFakeEnv::OpenFile(sPath, iFlags, uMode);
    // Only the target is wrapped, so the key and the log are read and written normally.
    if (p && sPath == m_sTarget) return std::make_unique<CShortFile>(std::move(p));
    return p;
  }
  // The caller's report, found by the walk of its name, writes short as well.
  std::unique_ptr<CRawFile> OpenCallerName(const std::string& sHostPath, int iFlags, eCallerFileFault& eFault,
                                           std::unique_ptr<CCallerFolder>* ppFolder) override {
    auto p = CFakeEnv::OpenCallerName(sHostPath, iFlags, eFault, ppFolder);
    if (p && sHostPath == m_sTarget) return std::make_unique<CShortFile>(std::move(p));
    return p;
  }
  std::string m_sTarget;
};

TEST(EadSignatureWrites, ShortWriteLeavesTheFileAsItWas) {
  CShortWriteEnv env;
  test::CScopedEnv scoped(&env);
  test::InstallKey(env, test::EadTestKey(), kEadPrivateKeyPath);
  env.m_sTarget = env.Host(kFile);
  auto numbers = test::OpenSslKeyNumbers(test::EadTestKey());
  // The second content lacks a line end, which signing with key texts would add first, so that
  // addition has to be undone as well.
  for (const std::string& sContent : {kContent, std::string("no line end")}) {
    test::WriteFileBytes(env.Host(kFile), sContent);
    EXPECT_EQ(iSignFile(1, kFile, kEadPrivateKeyPath), 1);
    EXPECT_EQ(test::ReadFileBytes(env.Host(kFile)), sContent);
    // The key is passed as text here, which takes the other way of opening the file, so both ways
    // must restore it.
    EXPECT_EQ(iSignFileWithKey(kFile, Padded(numbers["modulus"]).c_str(),
                               Padded(numbers["privateExponent"]).c_str()), 1);
    EXPECT_EQ(test::ReadFileBytes(env.Host(kFile)), sContent);
  }
}

// Signs with a key given as two hexadecimal texts. The DS key plays the caller's key, so a line
// made with the installed EAD key by mistake would not pass.
class EadCallerKey : public EadSignature {
 protected:
  void SetUp() override {
    EadSignature::SetUp();
    ASSERT_FALSE(test::DsTestKey().empty());
    auto numbers = test::OpenSslKeyNumbers(test::DsTestKey());
    sModulus = Padded(numbers["modulus"]);
    sExponent = Padded(numbers["privateExponent"]);
    // The same key is also installed as a file, because the check takes a key path and not key
    // texts.
    test::InstallKey(env, test::DsTestKey(), "\\keys\\caller.pem");
  }
  int SignWithKey(const std::string& sModulusHex, const std::string& sExponentHex) {
    return iSignFileWithKey(kFile, sModulusHex.c_str(), sExponentHex.c_str());
  }
  std::string sModulus, sExponent;
};

TEST_F(EadCallerKey, LineEndIsAddedWhenMissingAndSignedWithTheContent) {
  struct stCase {
    std::string sContent;
    std::string sSigned;
  };
  // "\r\n" is added only when the last byte is neither CR nor LF, so "ABC\n" stays as it is, and
  // an empty file gets a line end too.
  const stCase cases[] = {
      {"ABC", "ABC\r\n"},
      {"ABC\r\n", "ABC\r\n"},
      {"ABC\n", "ABC\n"},
      {"ABC\r", "ABC\r"},
      {"", "\r\n"},
  };
  for (const auto& c : cases) {
    Write(c.sContent);
    ASSERT_EQ(SignWithKey(sModulus, sExponent), 0) << c.sContent;
    std::string sFile = Read();
    ASSERT_EQ(sFile.size(), c.sSigned.size() + kEadLineSize) << c.sContent;
    EXPECT_EQ(sFile.substr(0, c.sSigned.size()), c.sSigned);
    // The digest covers the added line end, so it is taken over the content as completed and not
    // as it was passed in.
    EXPECT_EQ(Hex(test::OpenSslRaw("-verifyrecover", test::DsTestKey(), LineValue(sFile))),
              Hex(ExpectedBlock(c.sSigned)));
    EXPECT_EQ(iVerifyFileSignature(1, kFile, "\\keys\\caller.pem"), 0);
  }
}

// The report the caller names is signed only when it is the user's to sign: another user's file
// at its name in a folder others may write is refused, untouched, saying why; in a folder only
// its owner may write, it is signed as any readable file.
TEST_F(EadCallerKey, AnotherUsersReportIsSignedOnlyWhereOthersCannotWriteItsFolder) {
  // The test gives its files to another user with chown, which an ordinary account may not do.
  if (!test::bOtherUserPlayable()) GTEST_SKIP() << "the report must be another user's";
  test::CFakeEnv outside;
  struct stCase {
    const char* szFolder;
    unsigned uMode;
    int iResult;
    eCallerFileFault eFault;
  } const cases[] = {{"group", 0770, 1, eCallerFileFault::kOthersFileInShared},
                     {"setgid", 02770, 1, eCallerFileFault::kOthersFileInShared},
                     {"sticky", 01777, 1, eCallerFileFault::kOthersFileInShared},
                     {"own", 0755, 0, eCallerFileFault::kNone}};
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szFolder);
    const std::string sFile = test::MakeSharedFolder(outside.Root(), c.szFolder, c.uMode) + "/report.txt";
    test::WriteFileBytes(sFile, "THE OTHER USER'S TEXT\r\n");
    // The report itself may be read and written by everyone, so the folder's mode is all that
    // decides the result.
    ASSERT_EQ(::chmod(sFile.c_str(), 0666), 0);
    ASSERT_EQ(::chown(sFile.c_str(), test::kOtherUser, test::kOtherGroup), 0);
    // Starts at a value that no case expects, so the call must set it both on success and on
    // refusal.
    eCallerFileFault eFault = eCallerFileFault::kNotOpened;
    EXPECT_EQ(iSignFileWithKey(sFile.c_str(), sModulus.c_str(), sExponent.c_str(), &eFault), c.iResult);
    EXPECT_EQ(eFault, c.eFault);
    const std::string sAfter = test::ReadFileBytes(sFile);
    // The text is 23 bytes with its line end, so a signed report grows by exactly one signature
    // line and a refused one keeps its size.
    EXPECT_EQ(sAfter.size(), c.iResult == 0 ? 23 + kEadLineSize : 23u);
  }
}

TEST_F(EadCallerKey, LowerCaseKeyTextsSignAlike) {
  ASSERT_EQ(SignWithKey(sModulus, sExponent), 0);
  std::string sUpper = Read();
  // Puts the unsigned content back; otherwise the second signing would cover the first line and
  // the two files could not match.
  Write(kContent);
  std::string sModulusLower = sModulus, sExponentLower = sExponent;
  std::transform(sModulusLower.begin(), sModulusLower.end(), sModulusLower.begin(), ::tolower);
  std::transform(sExponentLower.begin(), sExponentLower.end(), sExponentLower.begin(), ::tolower);
  ASSERT_EQ(SignWithKey(sModulusLower, sExponentLower), 0);
  EXPECT_EQ(Read(), sUpper);
}

TEST_F(EadCallerKey, BadKeyTextsFailAndLeaveTheFile) {
  // Has no line end on purpose: a call that completed the line before it looked at the key would
  // leave "ABC\r\n" behind.
  Write("ABC");
  std::string sNotHex = sModulus;
  sNotHex[17] = 'x';
  std::string sSpace = sExponent;
  sSpace[0] = ' ';
  const std::string sZero(256, '0');
  const std::string sOne = std::string(255, '0') + "1";
  struct stCase {
    const char* szName;
    std::string sModulusHex;
    std::string sExponentHex;
  };
  // Each text must be exactly 256 hexadecimal digits, so one digit less or more fails, as do a
  // letter outside the range and a leading blank. A modulus of 0 or 1 has the right form but is
  // refused too.
  const stCase cases[] = {
      {"modulus of 255", sModulus.substr(1), sExponent},
      {"modulus of 257", sModulus + "0", sExponent},
      {"exponent of 255", sModulus, sExponent.substr(1)},
      {"empty", "", ""},
      {"modulus not hexadecimal", sNotHex, sExponent},
      {"exponent with a blank", sModulus, sSpace},
      {"modulus 0", sZero, sExponent},
      {"modulus 1", sOne, sExponent},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SignWithKey(c.sModulusHex, c.sExponentHex), 1) << c.szName;
    EXPECT_EQ(Read(), "ABC") << c.szName;
  }
  // Null arguments and a missing file must fail in the same way, without touching the report.
  EXPECT_EQ(iSignFileWithKey(kFile, nullptr, sExponent.c_str()), 1);
  EXPECT_EQ(iSignFileWithKey(kFile, sModulus.c_str(), nullptr), 1);
  EXPECT_EQ(iSignFileWithKey("\\out\\missing.txt", sModulus.c_str(), sExponent.c_str()), 1);
  EXPECT_EQ(iSignFileWithKey(nullptr, sModulus.c_str(), sExponent.c_str()), 1);
  EXPECT_EQ(Read(), "ABC");
  // The caller's key never reaches the log.
  std::string sLog = log.Text();
  // First shows that the failures were logged at all, since the two searches after it would also
  // pass on an empty log.
  EXPECT_NE(sLog.find("Assinatura EAD"), std::string::npos);
  EXPECT_EQ(sLog.find(sModulus.substr(0, 32)), std::string::npos);
  EXPECT_EQ(sLog.find(sExponent.substr(0, 32)), std::string::npos);
}

}  // namespace
}  // namespace norvane
