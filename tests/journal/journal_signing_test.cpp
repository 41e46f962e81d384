// The callers' two passes over a tagged journal, through the application's own journal as the
// day opening drives it: the detail-tape file alone, signed under the key the settings name
// before it takes its name and verified by the checker; then the PAF-ECF and Sintegra files,
// and the day rotated.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "crypto/crypto_test_support.h"
#include "frame/norvane_app.h"
#include "journal/journal_generated_day.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;

constexpr char kKeyPath[] = "\\chaves\\ead_teste.pem";

TEST(JournalSigning, TheDetailTapeFileOfATaggedJournalIsSignedAndTheSecondPassRotates) {
  const std::string& sKey = EadTestKey();
  ASSERT_FALSE(sKey.empty()) << "the openssl program makes the throwaway key";
  CGeneratedDay day;
  day.fs.MakeFolders(day.fs.Host("\\chaves"));
  day.fs.Write(day.fs.Host(kKeyPath), ReadFileBytes(sKey), 0600);
  CNorvaneApp app;
  std::snprintf(app.stSettings_.szEadKeyFile, sizeof app.stSettings_.szEadKeyFile, "%s", kKeyPath);
  IFiscalJournal& journal = *app.pJournal;
  journal.iSetPaths(kDataFolder, kPrinterFolder, kTempFolder, kJournalPathAsGiven);
  journal.iSnapshotCounters();

  // First pass: the detail-tape file alone, and the tag held.
  std::vector<std::string> signedPaths;
  journal.SetDetailTapeSigner([&](const std::string& sHost) {
    signedPaths.push_back(sHost);
    return app.iSignFile(1, sHost.c_str());
  });
  ASSERT_EQ(0, journal.iGenerateFiles(kMfPath, 0, 0, 0, 1, 0));
  journal.SetDetailTapeSigner(nullptr);
  EXPECT_EQ(1, journal.iIntegrityResult());
  // The folder as the caller gave it, and the backslash the journal adds to it.
  EXPECT_EQ(std::string(kDataFolder) + "\\KO012345.F3O.TXT", journal.szFinalCotepeFile());
  EXPECT_FALSE(day.bHasOutput(kPafName));
  EXPECT_FALSE(day.bHasOutput(kSinName));
  // Signed once, in the generation's own folder, never under its name.
  ASSERT_EQ(signedPaths.size(), 1u);
  EXPECT_NE(signedPaths[0].find("/Temp/run_"), std::string::npos) << signedPaths[0];
  regcheck::stOptions options;
  options.sPublicKeyPem = sKey;
  const std::string sSigned = day.Output("KO012345.F3O.TXT");
  const auto ctp = regcheck::CheckBytes(eKind::kCotepe, sSigned, options);
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  EXPECT_TRUE(ctp.bEadVerified);
  EXPECT_EQ("MFD", ctp.First("E01").Trimmed("source"));

  // Second pass: the PAF-ECF and Sintegra files, the signed file left alone, the day rotated.
  const std::string sJournal = day.Journal();
  ASSERT_EQ(0, journal.iGenerateFiles(kMfPath, 0, 1, 1, 0, 1));
  const auto sin = regcheck::CheckBytes(eKind::kSintegra, day.Output(kSinName));
  EXPECT_TRUE(sin.bClean()) << sin.FindingsText();
  EXPECT_TRUE(day.bHasOutput(kPafName));
  EXPECT_FALSE(day.bHasOutput(kCtpName));
  EXPECT_EQ(sSigned, day.Output("KO012345.F3O.TXT"));
  EXPECT_FALSE(day.fs.Exists(day.InTemp("temp_ctp.dat")));
  EXPECT_EQ(sJournal, day.fs.Read(day.InPrinter("15032024.DAT")));
  day.ExpectNoTemporaryFile();
}

}  // namespace
}  // namespace norvane::test
