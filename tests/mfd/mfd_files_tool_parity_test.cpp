// tools/mfd_files and KORVA_Obter_Dados_Arquivos_MF_MFD over one generation 4 detail-tape dump,
// with text tables (short reductions: C400 and the months' C495 lines) and a range dump: the SPED
// file of the same profile and the same SPED values is the same file, byte for byte, and the
// checker finds nothing wrong with it.
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "downloads/generation_run_fixture.h"
#include "norvane.h"
#include "operations/data_stores.h"
#include "support/build_paths.h"
#include "support/mfd4_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Out = CFiscalFileGenerator;

// Two days of three coupons each (ICMS rates 'a' and 'b', substitution 'C') and their Z.
Bytes TwoDays(char cTypeDigit) {
  CMfd4DumpBuilder b;
  b.Header(cTypeDigit);
  b.EcfIdentification({kFilesDay, 100}).UserIdentification({kFilesDay, 110});
  for (int iDay : {kFilesDay, kFilesDay + 1}) {
    b.SetMovementDay(iDay);
    b.ConfigurationEvent();
    b.DayOpening({iDay, 28800}).Item(Mfd4Sold("1001", 2000, 250, 'a')).Payment(1, 500).EndCupom({iDay, 28810});
    b.BeginCupom({iDay, 29000}).Item(Mfd4Sold("2002", 1000, 1000, 'b')).Payment(1, 1000).EndCupom({iDay, 29100});
    b.BeginCupom({iDay, 29200}).Item(Mfd4Sold("F1", 1000, 300, 'C')).Payment(1, 300).EndCupom({iDay, 29300});
    b.ReductionZ({iDay, 33000}, {iDay, 33010});
  }
  if (cTypeDigit == '3') {
    b.EndErased().TextTables(b.ItemTexts(), {{1, "CURTO"}});
  } else {
    b.EndKO();
  }
  return b.Data();
}

class MfdFilesToolParityTest : public GenerationRunTest {};

TEST_F(MfdFilesToolParityTest, ToolSpedEqualsTheLibrarysForTheSameDumpAndValues) {
  ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\tool")));
  struct stCase {
    const char* szName;
    char cTypeDigit;
    int iProfile;
    const char* aszSped[5];  // none: the values the library holds at load
  };
  const stCase kCases[] = {
      {"text tables, profile 1024, values at load", '3', 1024, {}},
      {"text tables, profile 1024, values given", '3', 1024, {"5102", "1,65", "7,60", "0", "SP"}},
      {"text tables, profile 256, Bahia", '3', 256, {"5405", "0,65", "3,00", "9", "BA"}},
      {"profile 1024, values at load", '2', 1024, {}},
      {"profile 256, Bahia", '2', 256, {"5405", "0,65", "3,00", "9", "BA"}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    WriteFile(kMfdDumpPath, TwoDays(c.cTypeDigit));
    ResetSpedConfig();
    std::string sSpedData;
    if (c.aszSped[0] != nullptr) {
      ASSERT_EQ(KORVA_Config_Dados_SPED(c.aszSped[0], c.aszSped[1], c.aszSped[2], c.aszSped[3], c.aszSped[4]), 0);
      sSpedData = " --sped-data";
      for (const char* sz : c.aszSped) sSpedData += std::string(" '") + sz + "'";
    }
    App().SetStatusAll({});
    const std::string sFirst = Dmy(kFilesDay), sLast = Dmy(kFilesDay + 1);
    ASSERT_EQ(KORVA_Obter_Dados_Arquivos_MF_MFD(sFirst.c_str(), sLast.c_str(), kRangeDates, 0, 0, c.iProfile,
                                                kRunPrefix, "", kMfdDumpPath),
              0)
        << App().LastStatus().iParamError;
    const std::string sLibrary = Output(Out::kOutSped);
    const regcheck::stCheckResult sped = Checked(Out::kOutSped, regcheck::eKind::kSped);
    EXPECT_GT(sped.Count("C495"), 0u);
    EXPECT_EQ(sped.Count("C405"), c.cTypeDigit == '3' ? 0u : 2u);

    const std::string sCommand = "NORVANE_ROOT='" + m_env.Root() + "' '" + BinaryPath("tools/mfd_files") +
                                 "' --gen 4 --dump '" + m_env.Host(kMfdDumpPath) + "' --prefix '" +
                                 m_env.Host("\\tool\\run") + "' --outputs sped --sped " +
                                 std::to_string(c.iProfile) + sSpedData + " > '" + m_env.Host("\\tool\\out.txt") +
                                 "' 2>&1";
    const int iStatus = std::system(sCommand.c_str());
    ASSERT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << FileBytes("\\tool\\out.txt");
    EXPECT_EQ(FileBytes("\\tool\\run_SPED.txt"), sLibrary);
  }
  ResetSpedConfig();
}

}  // namespace
}  // namespace norvane::test
