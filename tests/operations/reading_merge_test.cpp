// The merge of saved fiscal-memory reading texts into a text mirror, on the in-memory file
// layer: which title is replaced by which text, what is dropped, the work file made beside the
// given file (never in the printer folder), and a failed read, write or rename leaving the given
// file as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/norvane_app.h"
#include "support/caller_ways.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr const char* kPrinterFolder = "\\CF\\Korva\\Norvane\\DataFiles\\KV01000001\\";

// A 56-column line.
std::string Col56(const std::string& s) { return s + std::string(56 - s.size(), ' '); }
std::string CooLine(const std::string& sCoo) { return Col56(std::string(46, ' ') + "COO:" + sCoo); }
// The title with the accent of either code page at column 28.
std::string Title(char cAccent) {
  return std::string("                 LEITURA MEM") + cAccent + "RIA FISCAL                 ";
}
const std::string kSeparator(56, '-');

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& line : lines) s += line + "\r\n";
  return s;
}

class ReadingMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pApp = std::make_unique<CNorvaneApp>();
    SetAppInstance(m_pApp.get());
    std::snprintf(m_pApp->szPrinterFolder, sizeof m_pApp->szPrinterFolder, "%s", kPrinterFolder);
    m_fs.MakeFolders(m_fs.Host(std::string(kPrinterFolder) + "LMF"));
    // A saved reading: one separator before its title, the third one ends what is taken.
    m_fs.Write(Lmf("001234.txt"), Lines({"CABECALHO", kSeparator, Title('\xD3'), "LINHA A",
                                          kSeparator, "LINHA B", kSeparator, "DEPOIS",
                                          "EAD0123456789"}));
  }
  void TearDown() override {
    m_pApp.reset();
    SetAppInstance(nullptr);
  }
  std::string Lmf(const std::string& sName) {
    return m_fs.Host(std::string(kPrinterFolder) + "LMF\\" + sName);
  }

  CFakeFs m_fs;
  CScopedEnv m_scope{&m_fs};
  std::unique_ptr<CNorvaneApp> m_pApp;
  std::vector<std::string> MirrorFolder() { return m_fs.Files(m_fs.Host("\\espelhos")); }

  const std::string kMirror = "\\espelhos\\espelho.txt";
};

TEST_F(ReadingMergeTest, TitleAfterACooLineIsReplacedByThatReadingUpToItsThirdSeparator) {
  m_fs.Write(m_fs.Host(kMirror),
             Lines({Col56("CUPOM"), CooLine("001234"), Title('\xE0'), Col56("RODAPE"),
                    "EAD9999", Col56("APOS")}));
  ASSERT_EQ(m_pApp->iDisplayAntiga3(kMirror.c_str()), 0);
  EXPECT_EQ(m_fs.Read(m_fs.Host(kMirror)),
            Lines({Col56("CUPOM"), CooLine("001234"), Title('\xD3'), "LINHA A", kSeparator,
                   "LINHA B", Col56("RODAPE")}));
  EXPECT_EQ(m_fs.Files(m_fs.Host(std::string(kPrinterFolder) + "LMF")),
            std::vector<std::string>{"001234.txt"})
      << "no work file left";
  EXPECT_EQ(MirrorFolder(), std::vector<std::string>{"espelho.txt"});
}

// The merged text takes the mirror's mode with its name, never a wider one: a mirror kept from
// other users stays so.
TEST_F(ReadingMergeTest, TheRewrittenMirrorKeepsTheGivenFilesMode) {
  for (const unsigned uMode : {0600u, 0640u, 0644u, 0400u}) {
    SCOPED_TRACE(uMode);
    m_fs.Write(m_fs.Host(kMirror), Lines({CooLine("001234"), Title('\xE0'), Col56("RODAPE")}));
    ASSERT_TRUE(m_fs.SetPermissions(m_fs.Host(kMirror), uMode));
    ASSERT_EQ(m_pApp->iDisplayAntiga3(kMirror.c_str()), 0);
    unsigned uAfter = 0;
    ASSERT_TRUE(m_fs.GetPermissions(m_fs.Host(kMirror), uAfter));
    EXPECT_EQ(uAfter, uMode);
    EXPECT_EQ(m_fs.Read(m_fs.Host(kMirror)),
              Lines({CooLine("001234"), Title('\xD3'), "LINHA A", kSeparator, "LINHA B", Col56("RODAPE")}));
    ASSERT_TRUE(m_fs.SetPermissions(m_fs.Host(kMirror), 0600));
  }
}

// The work file is the given file's sibling: a printer folder that takes no new file does not
// stop the merge, a folder of the given file that takes none does.
TEST_F(ReadingMergeTest, WorkFileIsMadeBesideTheGivenFile) {
  const std::string kBefore = Lines({CooLine("001234"), Title('\xE0'), Col56("RODAPE")});
  m_fs.Write(m_fs.Host(kMirror), kBefore);
  m_fs.FailCreateUnder(m_fs.Host(kPrinterFolder));
  ASSERT_EQ(m_pApp->iDisplayAntiga3(kMirror.c_str()), 0);
  EXPECT_EQ(m_fs.Read(m_fs.Host(kMirror)),
            Lines({CooLine("001234"), Title('\xD3'), "LINHA A", kSeparator, "LINHA B", Col56("RODAPE")}));
  EXPECT_EQ(MirrorFolder(), std::vector<std::string>{"espelho.txt"});

  m_fs.FailCreateIn("");
  m_fs.Write(m_fs.Host(kMirror), kBefore);
  m_fs.FailCreateIn(m_fs.Host("\\espelhos"));
  EXPECT_EQ(m_pApp->iDisplayAntiga3(kMirror.c_str()), 1);
  EXPECT_EQ(m_fs.Read(m_fs.Host(kMirror)), kBefore);
  EXPECT_EQ(MirrorFolder(), std::vector<std::string>{"espelho.txt"});
}

TEST_F(ReadingMergeTest, TitlesWithoutAUsableReadingStay) {
  m_fs.Write(Lmf("12 34 .txt"), Lines({Title('\xD3'), "NAO"}));
  struct stCase {
    const char* szWhat;
    std::vector<std::string> mirror;
  };
  const stCase kCases[] = {
      {"no title", {Col56("CUPOM"), CooLine("001234"), Col56("RODAPE")}},
      {"no COO yet", {Title('\xE0'), CooLine("001234")}},
      {"no reading text", {CooLine("009999"), Title('\xE0'), Col56("RODAPE")}},
      {"COO not six digits", {CooLine("12 34 "), Title('\xE0')}},
      {"path in the COO", {CooLine("../../"), Title('\xE0')}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    m_fs.Write(m_fs.Host(kMirror), Lines(c.mirror));
    ASSERT_EQ(m_pApp->iDisplayAntiga3(kMirror.c_str()), 0);
    EXPECT_EQ(m_fs.Read(m_fs.Host(kMirror)), Lines(c.mirror));
  }
}

TEST_F(ReadingMergeTest, AFailedReadWriteOrRenameLeavesTheGivenFileAsItWas) {
  const std::string kBefore = Lines({CooLine("001234"), Title('\xE0'), "EAD1"});
  struct stCase {
    const char* szWhat;
    void (CFakeFs::*pfnFault)(int);
    int iAfter;
  };
  const stCase kCases[] = {
      {"mirror read", &CFakeFs::FailReadAfter, 1},
      {"reading text read", &CFakeFs::FailReadAfter, 2},
      {"work file write", &CFakeFs::FailWriteAfter, 1},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    m_fs.Write(m_fs.Host(kMirror), kBefore);
    (m_fs.*c.pfnFault)(c.iAfter);
    EXPECT_EQ(m_pApp->iDisplayAntiga3(kMirror.c_str()), 1);
    EXPECT_EQ(m_fs.Read(m_fs.Host(kMirror)), kBefore);
    EXPECT_EQ(m_fs.Files(m_fs.Host(std::string(kPrinterFolder) + "LMF")).size(), 1u);
    EXPECT_EQ(MirrorFolder(), std::vector<std::string>{"espelho.txt"});
  }
  m_fs.FailNextRename();
  EXPECT_EQ(m_pApp->iDisplayAntiga3(kMirror.c_str()), 1);
  EXPECT_EQ(m_fs.Read(m_fs.Host(kMirror)), kBefore);
  EXPECT_EQ(m_fs.Files(m_fs.Host(std::string(kPrinterFolder) + "LMF")).size(), 1u);
  EXPECT_EQ(MirrorFolder(), std::vector<std::string>{"espelho.txt"});
}

TEST_F(ReadingMergeTest, MissingMirrorOrLmfFolderFails) {
  EXPECT_EQ(m_pApp->iDisplayAntiga3("\\nenhum.txt"), 1);
  EXPECT_EQ(m_pApp->iDisplayAntiga3(nullptr), 1);
  EXPECT_EQ(m_pApp->LastStatus().iParamError, 0x0101);
}

// On the host's file layer, with another user: the merge reads only the mirror the walk of its
// name found. Another user's link at the name, their folder or link in place of the user's
// subfolder, the user's own link at the name and a name missing when walked (another user's
// mirror put there right after) are refused, whatever the name reaches left as it was; the
// user's mirror in the user's folder, in a group folder and behind the user's own link to a folder
// is merged.
TEST(ReadingMergeWays, OnlyTheUsersMirrorFoundByTheWholeWayIsMerged) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  CNorvaneApp app;
  SetAppInstance(&app);
  std::snprintf(app.szPrinterFolder, sizeof app.szPrinterFolder, "%s", kPrinterFolder);
  const std::string sLmf = env.Host(std::string(kPrinterFolder) + "LMF");
  MakeFolders(sLmf);
  WriteFileBytes(sLmf + "/001234.txt", Lines({kSeparator, Title('\xD3'), "LINHA A", kSeparator, kSeparator}));
  const std::string kOwn = Lines({CooLine("001234"), Title('\xE0'), Col56("DO USUARIO")});
  const std::string kOthers = Lines({CooLine("001234"), Title('\xE0'), Col56("DO OUTRO")});
  CFakeEnv outside;
  int iTag = 0;
  for (const stCallerWayCase& way : CallerWays()) {
    SCOPED_TRACE(way.szName);
    const std::string sName =
        MakeCallerWay(way.eWay, outside.Root(), std::to_string(++iTag).c_str(), "espelho.txt", kOwn, kOthers);
    const std::string sBefore = ReadFileBytes(sName);
    EXPECT_EQ(app.iDisplayAntiga3(sName.c_str()), way.bTaken ? 0 : 1);
    const std::string sAfter = ReadFileBytes(sName);
    if (way.bTaken) {
      EXPECT_NE(sAfter.find("LINHA A"), std::string::npos);
      EXPECT_NE(sAfter.find("DO USUARIO"), std::string::npos);
    } else {
      EXPECT_EQ(sAfter, sBefore);
    }
  }
  const std::string sMissing = outside.Root() + "/late/espelho.txt";
  MakeFolders(outside.Root() + "/late");
  CPlantAfterWalkEnv plant(env, sMissing, kOthers);
  {
    CScopedEnv planted(&plant);
    EXPECT_EQ(app.iDisplayAntiga3(sMissing.c_str()), 1);
  }
  EXPECT_EQ(plant.iPlanted(), 1);
  EXPECT_EQ(ReadFileBytes(sMissing), kOthers);
  SetAppInstance(nullptr);
}

}  // namespace
}  // namespace norvane::test
