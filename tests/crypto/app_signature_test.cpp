#include <gtest/gtest.h>

#include "crypto_test_support.h"
#include "support/app_fixture.h"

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

}  // namespace
}  // namespace norvane
