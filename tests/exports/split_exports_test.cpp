// The split exports: each sets its naming mode and splits as one step, with the families' log
// lines, and returns the split's result unchanged.
#include <string>

#include "exports/exports_fixture.h"
#include "norvane.h"
#include "writers/cotepe_split_lines.h"
#include "writers/cotepe_splitter.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// E01, E02 and one E12 of reduction 5 (serial characters 16 to 20 "ABCDE", 2 March 2024).
std::string SampleFile() {
  using namespace split_lines;
  return Join({E01("TDM", 1), E02(), E12(5, 40, "20240302")});
}

class SplitExportsTest : public ExportsTest {
 protected:
  // The name, argument and result lines of the last call (the time line after them aside).
  Lines CallLines() {
    Lines lines = NewLines();
    if (!lines.empty() && lines.back() == "Exec") lines.pop_back();
    return lines;
  }
  SplitExportsTest() { SetCotepeSplitterInstance(&m_splitter); }
  ~SplitExportsTest() override { SetCotepeSplitterInstance(nullptr); }
  CCotepeSplitter m_splitter;
};

TEST_F(SplitExportsTest, EachFormSetsItsModeLogsItsFormatsAndReturnsTheSplitsResult) {
  WriteFileBytes(m_env.Host("\\in_CTP.txt"), SampleFile());
  LogMode(1);
  NewLines();
  EXPECT_EQ(KORVA_Obter_AtoCOTEPE_Separado_EX("\\in_CTP.txt", 1), 0);
  EXPECT_EQ(CallLines(), (Lines{"HLI KORVA_Separar_AtoCOTEPE_EX", "HLI {\"\\in_CTP.txt\"}",
                               "HLO {\"0\"}"}));
  EXPECT_EQ(ReadFileBytes(m_env.Host("\\KO0ABCDE.23O")).substr(115, 12), "000005000005");

  // The plain form goes back to naming mode 0.
  EXPECT_EQ(KORVA_Separar_AtoCOTEPE("\\in_CTP.txt"), 0);
  EXPECT_EQ(CallLines(), (Lines{"HLI KORVA_Separar_AtoCOTEPE", "HLI {\"\\in_CTP.txt\"}",
                               "HLO {\"0\"}"}));
  EXPECT_EQ(ReadFileBytes(m_env.Host("\\in_CTP._0005.txt")).substr(0, 3), "E01");

  EXPECT_EQ(KORVA_Obter_AtoCOTEPE_SeparadoEX("\\in_CTP.txt", 1), 0);
  EXPECT_EQ(CallLines(), (Lines{"HLI KORVA_Obter_AtoCOTEPE_SeparadoEX",
                               "HLI {\"\\in_CTP.txt\", \"1\"}", "HLO {\"0\"}"}));
  EXPECT_EQ(ReadFileBytes(m_env.Host("\\KO0ABCDE.23O_01")).substr(0, 3), "E01");

  // A failed split's 1 comes back unchanged and the status record is left alone.
  int iBefore = App().LastStatus().iParamError;
  EXPECT_EQ(KORVA_Obter_AtoCOTEPE_Separado("\\missing.txt"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, iBefore);
  Lines lines = CallLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "HLO {\"1\"}");
}

}  // namespace
}  // namespace norvane::test
