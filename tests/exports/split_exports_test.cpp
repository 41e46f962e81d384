// The split exports: each sets its naming mode and splits as one step, with the families' log
// lines, and returns the split's result unchanged.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "exports/exports_fixture.h"
#include "norvane.h"
#include "support/caller_ways.h"
#include "support/other_user.h"
#include "support/swap_after_check_env.h"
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

  // A failed split's 1 comes back unchanged.
  EXPECT_EQ(KORVA_Obter_AtoCOTEPE_Separado("\\missing.txt"), 1);
  Lines lines = CallLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "HLO {\"1\"}");
}

// Another user's Ato COTEPE file at the name, in a folder others than its owner may write, is
// not the user's to split: refused with the file's cause, no piece made.
TEST_F(SplitExportsTest, AnotherUsersFileInAFolderOthersMayWriteIsNotSplit) {
  if (!bOtherUserPlayable()) GTEST_SKIP() << "the file must be another user's";
  CFakeEnv outside;
  const std::string sFolder = MakeSharedFolder(outside.Root(), "group", 0770);
  const std::string sFile = sFolder + "/in_CTP.txt";
  WriteFileBytes(sFile, SampleFile());
  ASSERT_EQ(::chown(sFile.c_str(), kOtherUser, kOtherGroup), 0);
  EXPECT_EQ(KORVA_Separar_AtoCOTEPE(sFile.c_str()), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0B01);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sFolder), std::filesystem::directory_iterator{}), 1)
      << "the file alone";
}

// Each form splits only the file the walk of its name found: another user's link at the name,
// their folder or link in place of the user's subfolder, the user's own link at the name and a
// name missing when walked (another user's file put there right after) make no piece and give
// 0x0B01; the user's file in the user's folder, in a group folder and behind the user's own link
// to a folder is split.
TEST_F(SplitExportsTest, EachFormSplitsOnlyTheUsersFileFoundByTheWholeWay) {
  using Split = std::function<int(const char*)>;
  const struct {
    const char* szForm;
    Split split;
  } forms[] = {
      {"Separar", [](const char* sz) { return KORVA_Separar_AtoCOTEPE(sz); }},
      {"Obter_Separado", [](const char* sz) { return KORVA_Obter_AtoCOTEPE_Separado(sz); }},
      {"Obter_Separado_EX", [](const char* sz) { return KORVA_Obter_AtoCOTEPE_Separado_EX(sz, 0); }},
  };
  CFakeEnv outside;
  auto count = [](const std::string& sFolder) {
    return std::distance(std::filesystem::directory_iterator(sFolder), std::filesystem::directory_iterator{});
  };
  int iTag = 0;
  for (const auto& form : forms) {
    for (const stCallerWayCase& way : CallerWays()) {
      SCOPED_TRACE(std::string(form.szForm) + ": " + way.szName);
      const std::string sName = MakeCallerWay(way.eWay, outside.Root(), std::to_string(++iTag).c_str(),
                                              "in_CTP.txt", SampleFile(), SampleFile());
      const std::string sFolder = sName.substr(0, sName.rfind('/'));
      const auto nBefore = count(sFolder);
      EXPECT_EQ(form.split(sName.c_str()), way.bTaken ? 0 : 1);
      EXPECT_EQ(App().LastStatus().iParamError, way.bTaken ? 0 : 0x0B01);
      EXPECT_EQ(count(sFolder) > nBefore, way.bTaken) << "the pieces beside the file";
    }
    const std::string sMissing = outside.Root() + "/late" + std::to_string(++iTag) + "/in_CTP.txt";
    MakeFolders(sMissing.substr(0, sMissing.rfind('/')));
    CPlantAfterWalkEnv plant(m_env, sMissing, SampleFile());
    {
      CScopedEnv scope(&plant);
      EXPECT_EQ(form.split(sMissing.c_str()), 1);
    }
    EXPECT_EQ(plant.iPlanted(), 1);
    EXPECT_EQ(count(sMissing.substr(0, sMissing.rfind('/'))), 1) << "the other user's file alone";
  }
}

// A failed split records its cause, with zeros in the other four values, whatever the previous
// call left; a good one clears the parameter error.
// A file swapped in at the name right after the split judged the user's file (another member of
// a group folder at work) is not what is split: the pieces are the judged file's.
TEST_F(SplitExportsTest, AFileSwappedInAfterItWasJudgedIsNotWhatIsSplit) {
  WriteFileBytes(m_env.Host("\\in_CTP.txt"), SampleFile());
  WriteFileBytes(m_env.Host("\\forged.txt"), "not an Ato COTEPE file\r\n");
  CSwapAfterCheckEnv swap(m_env, m_env.Host("\\in_CTP.txt"), m_env.Host("\\forged.txt"));
  {
    CScopedEnv scope(&swap);
    EXPECT_EQ(KORVA_Obter_AtoCOTEPE_Separado_EX("\\in_CTP.txt", 1), 0);
  }
  EXPECT_EQ(swap.iSwaps(), 1);
  EXPECT_EQ(ReadFileBytes(m_env.Host("\\KO0ABCDE.23O")).substr(115, 12), "000005000005");
}

TEST_F(SplitExportsTest, AFailedSplitRecordsItsCause) {
  WriteFileBytes(m_env.Host("\\in_CTP.txt"), SampleFile());
  WriteFileBytes(m_env.Host("\\bad_CTP.txt"), "E99 not a register\r\n");
  struct stCase {
    const char* szWhat;
    std::function<int()> call;
    int iParamError;
  };
  const stCase cases[] = {
      {"no file", [] { return KORVA_Separar_AtoCOTEPE(nullptr); }, 0x0101},
      {"a path too long", [] { return KORVA_Separar_AtoCOTEPE(("\\" + std::string(1100, 'a')).c_str()); }, 0x0701},
      {"a file that is not there", [] { return KORVA_Separar_AtoCOTEPE("\\missing.txt"); }, 0x0B01},
      {"a file it cannot cut", [] { return KORVA_Obter_AtoCOTEPE_Separado_EX("\\bad_CTP.txt", 0); }, 0x0B01},
      {"a folder at a piece's name",
       [this] {
         MakeFolders(m_env.Host("\\in_CTP._0005.txt"));
         return KORVA_Obter_AtoCOTEPE_SeparadoEX("\\in_CTP.txt", 0);
       },
       0x0801},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szWhat);
    App().RestoreStatus({.iLinkResult = 6, .iParamError = 0, .iFiscalStatus = 0x5678, .iPrinterStatus = 0x1234,
                         .iReturnCode = 0x0A0B});
    EXPECT_EQ(c.call(), 1);
    const stLastStatus after = App().LastStatus();
    EXPECT_EQ(after.iParamError, c.iParamError);
    EXPECT_EQ(after.iLinkResult, 0);
    EXPECT_EQ(after.iPrinterStatus, 0);
    EXPECT_EQ(after.iFiscalStatus, 0);
    EXPECT_EQ(after.iReturnCode, 0);
  }
  std::filesystem::remove(m_env.Host("\\in_CTP._0005.txt"));
  EXPECT_EQ(KORVA_Separar_AtoCOTEPE("\\in_CTP.txt"), 0);
  EXPECT_EQ(App().LastStatus().iParamError, 0);
}

}  // namespace
}  // namespace norvane::test
