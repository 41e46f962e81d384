#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "crypto_test_support.h"
#include "support/app_fixture.h"
#include "support/build_paths.h"
#include "support/caller_ways.h"
#include "support/other_user.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::CAppFixture;
using test::ReadFileBytes;
using test::WriteFileBytes;

TEST(AppSignatures, KeyFileComesFromTheSettingsFile) {
  CAppFixture fx;
  WriteFileBytes(fx.Env().Host("\\Norvane.xml"),
                 "<KORVA><FISCAL><Version>100</Version><EadKeyFile>\\chaves\\minha.pem</EadKeyFile>"
                 "</FISCAL></KORVA>");
  test::InstallKey(fx.Env(), test::EadTestKey(), "\\chaves\\minha.pem");
  CNorvaneApp& app = fx.Load();
  EXPECT_STREQ(app.stSettings_.szEadKeyFile, "\\chaves\\minha.pem");
  WriteFileBytes(fx.Env().Host("\\out.txt"), "E01ABC\r\n");
  ASSERT_EQ(app.iSignFile(1, "\\out.txt"), 0);
  std::string sSigned = ReadFileBytes(fx.Env().Host("\\out.txt"));
  EXPECT_EQ(sSigned.compare(0, 11, "E01ABC\r\nEAD"), 0);
  EXPECT_EQ(app.iVerifyFileSignature(1, "\\out.txt"), 0);
}

TEST(AppSignatures, DefaultKeyPathWithoutAKeyFails) {
  CAppFixture fx;
  CNorvaneApp& app = fx.Load();
  EXPECT_STREQ(app.stSettings_.szEadKeyFile, "\\keys\\ead_private.pem");
  WriteFileBytes(fx.Env().Host("\\out.txt"), "E01ABC\r\n");
  EXPECT_EQ(app.iSignFile(1, "\\out.txt"), 1);
  EXPECT_EQ(ReadFileBytes(fx.Env().Host("\\out.txt")), "E01ABC\r\n");
  uint8_t block[528] = {};
  char szOut[1281];
  EXPECT_EQ(app.iSignBlock(block, szOut, sizeof szOut), 1);
}

// The shell commands a document gives for the EAD key: the code span around "openssl genrsa"
// (a line end in it stands for a blank), or the indented block that holds it, one command a line.
std::string KeyCommand(const std::string& sText) {
  const size_t nAt = sText.find("openssl genrsa");
  if (nAt == std::string::npos) return "";
  const size_t nLine = sText.rfind('\n', nAt) + 1;
  std::string sCommand;
  if (sText.compare(nLine, 4, "    ") == 0) {
    size_t nFirst = nLine;
    while (nFirst > 1 && sText.compare(sText.rfind('\n', nFirst - 2) + 1, 4, "    ") == 0) {
      nFirst = sText.rfind('\n', nFirst - 2) + 1;
    }
    sCommand = "set -e\n";
    for (size_t n = nFirst; n < sText.size() && sText.compare(n, 4, "    ") == 0;) {
      const size_t nEnd = sText.find('\n', n);
      sCommand += sText.substr(n + 4, nEnd - n - 4) + "\n";
      n = nEnd + 1;
    }
    return sCommand;
  }
  const size_t nStart = sText.rfind('`', nAt);
  const size_t nEnd = sText.find('`', nAt);
  if (nStart == std::string::npos || nEnd == std::string::npos) return "";
  for (char c : sText.substr(nStart + 1, nEnd - nStart - 1)) {
    if (c == '\n') c = ' ';
    if (c != ' ' || sCommand.empty() || sCommand.back() != ' ') sCommand += c;
  }
  return sCommand;
}

// The documents' command for the EAD key, run as it stands in a root the library has not used
// yet: it makes the owner's keys folder and a key the library signs with at its default path.
TEST(AppSignatures, TheDocumentsKeyCommandMakesTheDefaultKeyInAFreshRoot) {
  for (const char* szDocument : {"README.md", "docs/design.md"}) {
    SCOPED_TRACE(szDocument);
    const std::string sCommand = KeyCommand(ReadFileBytes(test::SourcePath(szDocument)));
    ASSERT_FALSE(sCommand.empty()) << "no key command";
    CAppFixture fx;
    std::string sRoot = fx.Env().Host("\\");
    while (sRoot.size() > 1 && sRoot.back() == '/') sRoot.pop_back();
    struct stat folder {};
    ASSERT_NE(stat((sRoot + "/keys").c_str(), &folder), 0) << "the root is not fresh";
    std::string sOut;
    ASSERT_EQ(test::RunCommand("NORVANE_ROOT=" + test::Quote(sRoot) + " sh -c " +
                                   test::Quote(sCommand) + " 2>&1",
                               &sOut),
              0)
        << sCommand << "\n" << sOut;
    ASSERT_EQ(stat((sRoot + "/keys").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    struct stat key {};
    ASSERT_EQ(stat((sRoot + "/keys/ead_private.pem").c_str(), &key), 0);
    EXPECT_EQ(key.st_mode & 077, 0u) << "a key others may read";

    CNorvaneApp& app = fx.Load();
    WriteFileBytes(fx.Env().Host("\\out.txt"), "E01ABC\r\n");
    ASSERT_EQ(app.iSignFile(1, "\\out.txt"), 0);
    EXPECT_EQ(app.iVerifyFileSignature(1, "\\out.txt"), 0);
  }
}

}  // namespace
}  // namespace norvane

namespace norvane {
namespace NORVANE_UNITY_ID {

// KORVA_Display_Antiga on another user's report in a folder others may write: refused with the
// report argument's file cause in the status record, the report untouched.
TEST(AppSignatures, TheCallerKeySignatureRecordsWhyAnotherUsersReportIsRefused) {
  if (!test::bOtherUserPlayable()) GTEST_SKIP() << "the report must be another user's";
  CAppFixture fx;
  CNorvaneApp& app = fx.Load();
  auto numbers = test::OpenSslKeyNumbers(test::DsTestKey());
  auto padded = [](const std::string& sHex) { return std::string(256 - sHex.size(), '0') + sHex; };
  test::CFakeEnv outside;
  const std::string sFile = test::MakeSharedFolder(outside.Root(), "group", 0770) + "/report.txt";
  WriteFileBytes(sFile, "TEXT\r\n");
  ASSERT_EQ(::chown(sFile.c_str(), test::kOtherUser, test::kOtherGroup), 0);
  EXPECT_EQ(app.iSignFileWithKey(sFile.c_str(), padded(numbers["modulus"]).c_str(),
                                 padded(numbers["privateExponent"]).c_str()),
            1);
  EXPECT_EQ(app.LastStatus().iParamError, 0x0801);
  EXPECT_EQ(ReadFileBytes(sFile), "TEXT\r\n");
}

// KORVA_Display_Antiga signs only the report the walk of its name found: another user's link at
// the name, their folder or link in place of the user's subfolder, the user's own link at the
// name and a name missing when walked (another user's report put there right after) are refused
// with 0x0801, every file untouched; the user's report in the user's folder, in a group folder
// and behind the user's own link to a folder is signed.
TEST(AppSignatures, OnlyTheUsersReportFoundByTheWholeWayIsSigned) {
  CAppFixture fx;
  CNorvaneApp& app = fx.Load();
  auto numbers = test::OpenSslKeyNumbers(test::DsTestKey());
  auto padded = [](const std::string& sHex) { return std::string(256 - sHex.size(), '0') + sHex; };
  const std::string sModulus = padded(numbers["modulus"]), sExponent = padded(numbers["privateExponent"]);
  test::CFakeEnv outside;
  const std::string kOwn = "THE USER'S TEXT\r\n", kOthers = "THE OTHER USER'S TEXT\r\n";
  int iTag = 0;
  for (const test::stCallerWayCase& way : test::CallerWays()) {
    SCOPED_TRACE(way.szName);
    const std::string sName =
        test::MakeCallerWay(way.eWay, outside.Root(), std::to_string(++iTag).c_str(), "report.txt", kOwn, kOthers);
    app.SetStatusAll({});
    EXPECT_EQ(app.iSignFileWithKey(sName.c_str(), sModulus.c_str(), sExponent.c_str()), way.bTaken ? 0 : 1);
    EXPECT_EQ(app.LastStatus().iParamError, way.bTaken ? 0 : 0x0801);
    const std::string sAfter = ReadFileBytes(sName);
    if (way.bTaken) {
      EXPECT_EQ(sAfter.substr(0, kOwn.size() + 3), kOwn + "EAD");
    } else {
      EXPECT_EQ(sAfter.find("EAD"), std::string::npos) << "whatever the name reaches is unsigned";
    }
  }
  const std::string sMissing = outside.Root() + "/late/report.txt";
  test::MakeFolders(outside.Root() + "/late");
  test::CPlantAfterWalkEnv plant(fx.Env(), sMissing, kOthers);
  {
    test::CScopedEnv scope(&plant);
    EXPECT_EQ(app.iSignFileWithKey(sMissing.c_str(), sModulus.c_str(), sExponent.c_str()), 1);
  }
  EXPECT_EQ(plant.iPlanted(), 1);
  EXPECT_EQ(app.LastStatus().iParamError, 0x0801);
  EXPECT_EQ(ReadFileBytes(sMissing), kOthers);
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane
