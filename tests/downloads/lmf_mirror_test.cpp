// KORVA_Obter_Espelho_LMF through the C interface: the mirror of a fiscal-memory reading from
// dumps of the three generations, its range texts, the capacities, the refusals, signing and a
// dump that does not split.
#include <cstring>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "downloads/full_disk_env.h"
#include "downloads/throwaway_key.h"
#include "frame/day_numbers.h"
#include "mf/mf_reader.h"
#include "norvane.h"
#include "support/caller_ways.h"
#include "support/mf_dump_builder.h"
#include "support/swap_after_check_env.h"
#include "writers/fiscal_file_generator.h"
#include "support/temp_swap_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

const std::string kSerial = "KO000000000000000001";

uint32_t Day(int iYear, int iMonth, int iDay) {
  return static_cast<uint32_t>(llDaysFromCivil(iYear, iMonth, iDay) - llDaysFromCivil(2000, 1, 1));
}

// A user and three reductions (CRZ 1 to 3, 30/03, 31/03 and 01/04/2024).
CMfScenario Dump(eMfGeneration eGen) {
  CMfScenario s(eGen, false);
  stMfIdentification id;
  id.sSerial = kSerial;
  id.sModel = "RQ-P59 KX";
  s.Add(id, Day(2024, 3, 1), 3600);
  stMfUser u;
  u.sCnpj = "12345678000190";
  u.sIe = "111222333444";
  u.gtWord = "ABCDEFGHIJ";
  u.ucDecimals = 0x32;
  s.Add(u, Day(2024, 3, 1), 7200);
  const uint32_t days[] = {Day(2024, 3, 30), Day(2024, 3, 31), Day(2024, 4, 1)};
  for (uint32_t uCrz = 1; uCrz <= 3; ++uCrz) {
    stMfReduction r;
    r.uCrz = uCrz;
    r.uCoo = 10 * uCrz;
    r.iCooWidth = 2;
    r.uCro = 1;
    r.llGross = 10000 * uCrz;
    stMfRate rate;
    rate.ucType = eGen == eMfGeneration::Gen4 ? 't' : 0;
    rate.iHundredths = 1800;
    rate.llAmount = 10000 * uCrz;
    r.rates = {rate};
    s.Add(r, days[uCrz - 1], 80000);
  }
  return s.Marker();
}

// The dump's bytes, with the printer's header in front for generations 3 and 4.
std::string DumpBytes(eMfGeneration eGen) {
  const std::string sBody = Dump(eGen).Dump();
  return eGen == eMfGeneration::Default ? sBody : MfHeader(eGen, kSerial, '1') + sBody;
}

std::vector<std::string> Lines(const std::string& sText) {
  std::vector<std::string> lines;
  size_t nAt = 0;
  while (nAt < sText.size()) {
    size_t nEnd = sText.find("\r\n", nAt);
    if (nEnd == std::string::npos) nEnd = sText.size();
    lines.push_back(sText.substr(nAt, nEnd - nAt));
    nAt = nEnd + 2;
  }
  return lines;
}

class LmfMirrorTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\ref")));
  }
  // The day log's new lines holding sText.
  size_t LoggedWith(const std::string& sText) {
    size_t n = 0;
    for (const std::string& sLine : NewLogLines()) n += sLine.find(sText) != std::string::npos ? 1 : 0;
    return n;
  }
  std::string Put(eMfGeneration eGen) {
    WriteFile("\\in\\mf.bin", DumpBytes(eGen));
    return m_env.Host("\\in\\mf.bin");
  }
  int Mirror(const std::string& sDump, const char* szKind, const char* szStart, const char* szEnd,
             const char* szPrefix = nullptr) {
    const std::string sPrefix = szPrefix != nullptr ? szPrefix : m_env.Host("\\out\\lmf");
    return KORVA_Obter_Espelho_LMF(sDump.c_str(), sPrefix.c_str(), "0", szKind, szStart, szEnd);
  }
  // The reading as the generation's reader writes it into a generator of its own.
  std::vector<std::string> Direct(eMfGeneration eGen, int32_t iStart, int32_t iEnd, int32_t iKind) {
    WriteFile("\\ref\\mf.bin", DumpBytes(eGen));
    CMfReader reader;
    CMfReader3 reader3;
    CMfReader4 reader4;
    CMfReaderBase& r = eGen == eMfGeneration::Gen3   ? static_cast<CMfReaderBase&>(reader3)
                       : eGen == eMfGeneration::Gen4 ? static_cast<CMfReaderBase&>(reader4)
                                                     : static_cast<CMfReaderBase&>(reader);
    EXPECT_EQ(r.iSplit("\\ref\\mf.bin", "\\ref\\"), 0);
    CFiscalFileGenerator g(eGen == eMfGeneration::Gen3 ? 3 : eGen == eMfGeneration::Gen4 ? 4 : 2);
    g.iSetRange(iStart, iEnd, iKind);
    g.iSetMirrorMask(0xFFFF);
    EXPECT_EQ(g.iOpenOutputs("\\ref\\run", "\\ref\\"), 0);
    EXPECT_EQ(r.iRunMirror(&g, "\\ref\\", 0), 0);
    EXPECT_EQ(g.iCloseOutputs("\\ref\\run", "", ""), 0);
    return Lines(FileBytes("\\ref\\run_ESP.txt"));
  }
};

TEST_F(LmfMirrorTest, EachGenerationWritesTheReadingUnderDocEsp) {
  const struct {
    eMfGeneration eGen;
    const char* szCrzHead;  // the CRZ range's head, the end lowered to the capacity
  } kCases[] = {{eMfGeneration::Default, "REDU\xC7\xC3O: 0001 a 3000"},
                {eMfGeneration::Gen3, "REDU\xC7\xC3O: 0001 a 3500"},
                {eMfGeneration::Gen4, "REDU\xC7\xC3O: 0001 a 3650"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.eGen));
    const std::string sDump = Put(c.eGen);
    ASSERT_EQ(Mirror(sDump, "0", "31032024", "30042024"), 0);
    const std::vector<std::string> lines = Lines(FileBytes("\\out\\lmfDOC_ESP.txt"));
    EXPECT_EQ(lines, Direct(c.eGen, Day(2024, 3, 31), Day(2024, 4, 30), 0));
    ASSERT_GT(lines.size(), 2u);
    EXPECT_NE(lines[1].find("DATA: 31/03/2024 a 30/04/2024"), std::string::npos) << lines[1];
    EXPECT_TRUE(Exists(Data(kSerial + "\\Temp\\"))) << "the dump's printer folders";

    // "01012000" is read from the second day of 2000.
    ASSERT_EQ(Mirror(sDump, "0", "01012000", "30042024"), 0);
    EXPECT_EQ(Lines(FileBytes("\\out\\lmfDOC_ESP.txt")), Direct(c.eGen, 1, Day(2024, 4, 30), 0));
    EXPECT_NE(FileBytes("\\out\\lmfDOC_ESP.txt").find("DATA: 02/01/2000 a 30/04/2024"),
              std::string::npos);

    ASSERT_EQ(Mirror(sDump, "1", "1", "9999"), 0);
    const std::string sText = FileBytes("\\out\\lmfDOC_ESP.txt");
    EXPECT_NE(sText.find(c.szCrzHead), std::string::npos) << sText.substr(0, 200);
  }
}

// A file swapped in at the dump's name right after the mirror judged the user's dump (another
// member of a group folder at work) is not what the mirror reads.
TEST_F(LmfMirrorTest, ADumpSwappedInAfterItWasJudgedIsNotWhatTheMirrorReads) {
  const std::string sDump = Put(eMfGeneration::Default);
  ASSERT_EQ(Mirror(sDump, "1", "1", "3"), 0);
  const std::vector<std::string> plain = Lines(FileBytes("\\out\\lmfDOC_ESP.txt"));
  WriteFile("\\in\\forged.bin", std::string(4096, 'x'));
  CSwapAfterCheckEnv swap(m_env, m_env.Host(sDump), m_env.Host("\\in\\forged.bin"));
  {
    CScopedEnv scope(&swap);
    EXPECT_EQ(Mirror(sDump, "1", "1", "3"), 0);
  }
  EXPECT_EQ(swap.iSwaps(), 1);
  EXPECT_EQ(Lines(FileBytes("\\out\\lmfDOC_ESP.txt")), plain);
}

// The mirror reads only the dump the walk of its name found: another user's link at the name,
// their folder or link in place of the user's subfolder, the user's own link at the name and a
// name missing when walked (another user's dump put there right after) make no mirror and give
// 0x0801; the user's dump in the user's folder, in a group folder and behind the user's own link
// to a folder makes it.
TEST_F(LmfMirrorTest, OnlyTheUsersDumpFoundByTheWholeWayIsRead) {
  CFakeEnv outside;
  int iTag = 0;
  const std::string sDump = DumpBytes(eMfGeneration::Default);
  for (const stCallerWayCase& way : CallerWays()) {
    SCOPED_TRACE(way.szName);
    const std::string sName =
        MakeCallerWay(way.eWay, outside.Root(), std::to_string(++iTag).c_str(), "mf.bin", sDump, sDump);
    Env()->DeleteFile(m_env.Host("\\out\\lmfDOC_ESP.txt"));
    EXPECT_EQ(Mirror(sName, "1", "1", "3"), way.bTaken ? 0 : 1);
    EXPECT_EQ(App().LastStatus().iParamError, way.bTaken ? 0 : 0x0801);
    EXPECT_EQ(Exists("\\out\\lmfDOC_ESP.txt"), way.bTaken);
  }
  Env()->DeleteFile(m_env.Host("\\out\\lmfDOC_ESP.txt"));
  const std::string sMissing = outside.Root() + "/late/mf.bin";
  MakeFolders(outside.Root() + "/late");
  CPlantAfterWalkEnv plant(m_env, sMissing, sDump);
  {
    CScopedEnv scope(&plant);
    EXPECT_EQ(Mirror(sMissing, "1", "1", "3"), 1);
  }
  EXPECT_EQ(plant.iPlanted(), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0801);
  EXPECT_FALSE(Exists("\\out\\lmfDOC_ESP.txt"));
}

TEST_F(LmfMirrorTest, PrefixesAndRefusals) {
  const std::string sDump = Put(eMfGeneration::Default);
  // A prefix that is no host path goes to the data folder.
  ASSERT_EQ(Mirror(sDump, "1", "1", "3", "leitura"), 0);
  EXPECT_TRUE(Exists(Data("leituraDOC_ESP.txt")));
  const std::string sHost = m_env.Host("\\out\\host");
  ASSERT_EQ(Mirror(sDump, "1", "2", "3", sHost.c_str()), 0);
  EXPECT_FALSE(ReadFileBytes(sHost + "DOC_ESP.txt").empty());

  WriteFile("\\in\\other.bin", "not a dump of any kind, nothing at all");
  const struct {
    const char* szName;
    std::string sDump;
    const char *szKind, *szStart, *szEnd;
    int iError;
  } kCases[] = {
      {"range kind 2", sDump, "2", "1", "3", 0x0007},
      {"range kind not a number", sDump, "x", "1", "3", 0x0007},
      {"dates start after end", sDump, "0", "02042024", "01042024", 0x0007},
      {"end date past 2038", sDump, "0", "01012024", "02012038", 0x0007},
      {"no date", sDump, "0", "31022024", "01042024", 0x0007},
      {"CRZ start after end", sDump, "1", "3", "2", 0x0007},
      {"CRZ start 0", sDump, "1", "0", "2", 0x0007},
      {"unknown file", m_env.Host("\\in\\other.bin"), "0", "01012024", "01042024", 0x0800},
      {"no file (refused by the walk of its name)", m_env.Host("\\in\\none.bin"), "0", "01012024", "01042024",
       0x0801},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szName);
    Env()->DeleteFile(m_env.Host("\\out\\lmfDOC_ESP.txt"));
    EXPECT_EQ(Mirror(c.sDump, c.szKind, c.szStart, c.szEnd), 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iError);
    EXPECT_FALSE(Exists("\\out\\lmfDOC_ESP.txt"));
  }
  EXPECT_EQ(KORVA_Obter_Espelho_LMF(sDump.c_str(), m_env.Host("\\out\\lmf").c_str(), "0", "1", nullptr, "3"), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0007);
}

TEST_F(LmfMirrorTest, SignedWithEadOnAndNoMirrorFromADumpCutInsideABlock) {
  InstallThrowawayEadKey(m_env);
  App().stSettings_.bEAD = 1;
  const std::string sDump = Put(eMfGeneration::Gen4);
  ASSERT_EQ(Mirror(sDump, "0", "01032024", "30042024"), 0);
  EXPECT_NE(FileBytes("\\out\\lmfDOC_ESP.txt").find("\r\nEAD"), std::string::npos);
  EXPECT_EQ(KORVA_Verificar_Assinatura_Digital(1, m_env.Host("\\out\\lmfDOC_ESP.txt").c_str()), 0);

  // A generation 3 dump cut inside its last block: identified, its split not whole.
  CMfScenario cut(eMfGeneration::Gen3, false);
  stMfReduction r;
  r.uCrz = 1;
  r.uCoo = 10;
  cut.Add(r, Day(2024, 3, 30), 80000).Add(r, Day(2024, 3, 31), 80000).CutLastBlock(5);
  WriteFile("\\in\\bad.bin", MfHeader(eMfGeneration::Gen3, kSerial, '1') + cut.Dump());
  Env()->DeleteFile(m_env.Host("\\out\\lmfDOC_ESP.txt"));
  EXPECT_EQ(Mirror(m_env.Host("\\in\\bad.bin"), "0", "01032024", "30042024"), 1);
  EXPECT_FALSE(Exists("\\out\\lmfDOC_ESP.txt"));
}

// The mirror is signed through the temporary the run holds, never opened again by its name.
TEST_F(LmfMirrorTest, WithEadTheMirrorIsSignedThroughTheFileHeldNeverByItsName) {
  InstallThrowawayEadKey(m_env);
  App().stSettings_.bEAD = 1;
  const std::string sDump = Put(eMfGeneration::Gen4);
  CTempSwapEnv swap(m_env);
  CScopedEnv scope(&swap);
  ASSERT_EQ(Mirror(sDump, "0", "01032024", "30042024"), 0);
  EXPECT_EQ(swap.Swaps(), 0);
  EXPECT_EQ(KORVA_Verificar_Assinatura_Digital(1, m_env.Host("\\out\\lmfDOC_ESP.txt").c_str()), 0);
}

// A mirror that cannot be made (no folder there, or the output folder's disk full) fails with
// the prefix argument's file class and a log line saying why; an earlier mirror stays as it was.
TEST_F(LmfMirrorTest, AMirrorThatCannotBeWrittenRecordsTheFileClassAndKeepsTheEarlierOne) {
  const std::string sDump = Put(eMfGeneration::Default);
  ASSERT_EQ(Mirror(sDump, "1", "1", "3"), 0);
  const std::string sEarlier = FileBytes("\\out\\lmfDOC_ESP.txt");
  ASSERT_FALSE(sEarlier.empty());
  LogOn();

  NewLogLines();
  EXPECT_EQ(Mirror(sDump, "1", "1", "3", m_env.Host("\\missing\\lmf").c_str()), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0802);
  EXPECT_EQ(LoggedWith("Arquivo do espelho " + m_env.Host("\\missing\\lmfDOC_ESP.txt") +
                                         " n\xE3o p\xF4" "de ser criado"), 1u);

  for (int64_t llBudget : {int64_t{0}, int64_t{10}, int64_t{1500}}) {
    SCOPED_TRACE(llBudget);
    CSmallDiskEnv disk(m_env, {m_env.Host("\\out")}, llBudget);
    int iResult = 0;
    {
      CScopedEnv scope(&disk);
      App().SetStatusAll({});
      iResult = Mirror(sDump, "0", "01032024", "30042024");
    }
    EXPECT_TRUE(disk.bFilled());
    EXPECT_EQ(iResult, 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0802);
    EXPECT_EQ(LoggedWith("n\xE3o p\xF4" "de ser gravado"), 1u);
    EXPECT_EQ(FileBytes("\\out\\lmfDOC_ESP.txt"), sEarlier);
    std::vector<stFolderEntry> entries;
    ASSERT_TRUE(Env()->ListFolder(m_env.Host("\\out"), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].sName, "lmfDOC_ESP.txt");
  }
}

}  // namespace
}  // namespace norvane::test
