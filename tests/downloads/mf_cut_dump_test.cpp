// A fiscal-memory dump cut between two blocks, through KORVA_Obter_Dados_Arquivos_MF_MFD and
// KORVA_Obter_Espelho_LMF: a dump of generation 3 or 4 (the printer's header in front) ends with
// its end marker, so without it the run fails with 0x0B08 and no mirror is made, the earlier
// files kept; a default-generation dump has no marker to miss, so the same cut reads as whole.
// Each cut has its whole twin, the same blocks with the marker.
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "norvane.h"
#include "support/mf_dump_builder.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

const std::string kSerial = "KO000000000000000001";
constexpr char kDump[] = "\\in\\mf.bin";
constexpr char kPrefix[] = "\\out\\run";

// An identification, a user and reductions on 30 and 31 March 2024, without the marker.
CMfScenario Blocks(eMfGeneration eGen) {
  const auto uFirstDay = static_cast<uint32_t>(MfdDayNumber(2024, 3, 1));
  CMfScenario s(eGen, false);
  stMfIdentification id;
  id.sSerial = kSerial;
  id.sModel = "RQ-P59 KX";
  stMfUser user;
  user.sCnpj = "12345678000190";
  user.gtWord = "ABCDEFGHIJ";
  s.Add(id, uFirstDay, 3600).Add(user, uFirstDay, 7200);
  for (uint32_t uCrz = 1; uCrz <= 2; ++uCrz) {
    stMfReduction z;
    z.uCrz = uCrz;
    z.uCoo = 10 * uCrz;
    z.uCro = 1;
    s.Add(z, uFirstDay + 28 + uCrz, 80000);
  }
  return s;
}

class MfCutDumpTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    for (const char* sz : {"\\in", "\\out"}) ASSERT_TRUE(EnsureHostFolder(m_env.Host(sz)));
    LogOn();
  }
  int FilesRun() {
    App().SetStatusAll({});
    return KORVA_Obter_Dados_Arquivos_MF_MFD("30032024", "31032024", 0, 0, 1, 0, kPrefix, kDump, "");
  }
  // Its prefix a host path: any other is put in the data folder.
  int Mirror() {
    return KORVA_Obter_Espelho_LMF(kDump, m_env.Host(kPrefix).c_str(), "0", "0", "30032024", "31032024");
  }
  size_t LoggedWith(const std::vector<std::string>& lines, const std::string& sText) {
    size_t n = 0;
    for (const std::string& s : lines) n += s.find(sText) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(MfCutDumpTest, ACutBetweenBlocksFailsWhereTheDumpsFormEndsWithAMarker) {
  struct stCase {
    const char* szWhat;
    eMfGeneration eGen;
    bool bMarkerDue;
  };
  const stCase kCases[] = {
      {"generation 3", eMfGeneration::Gen3, true},
      {"generation 4", eMfGeneration::Gen4, true},
      {"default", eMfGeneration::Default, false},
  };
  const std::string sCotepe = std::string(kPrefix) + "_CTP.txt";
  const std::string sMirror = std::string(kPrefix) + "DOC_ESP.txt";
  for (const stCase& c : kCases) {
    const CMfScenario blocks = Blocks(c.eGen);
    const std::string sHeader = c.eGen == eMfGeneration::Default ? "" : MfHeader(c.eGen, kSerial, '1');
    const std::string sBody = blocks.Dump();
    // Where the dump may be cut: behind the header, the identification and the last block.
    std::vector<size_t> cuts = {blocks.Ledger()[1].nOffset, sBody.size()};
    if (c.eGen != eMfGeneration::Default) cuts.insert(cuts.begin(), 0);

    for (size_t nCut : cuts) {
      SCOPED_TRACE(std::string(c.szWhat) + ", cut at " + std::to_string(sHeader.size() + nCut));
      // The whole twin: the blocks up to the cut and the marker.
      WriteFile(kDump, sHeader + sBody.substr(0, nCut) + MfMarker(c.eGen));
      ASSERT_EQ(FilesRun(), 0) << std::hex << App().LastStatus().iParamError;
      ASSERT_EQ(Mirror(), 0);
      const std::string sWholeCotepe = FileBytes(sCotepe);
      const std::string sWholeMirror = FileBytes(sMirror);

      WriteFile(kDump, sHeader + sBody.substr(0, nCut));
      NewLogLines();
      if (c.bMarkerDue) {
        EXPECT_EQ(FilesRun(), 1);
        EXPECT_EQ(App().LastStatus().iParamError, 0x0B08);
        EXPECT_EQ(Mirror(), 1);
        const std::vector<std::string> lines = NewLogLines();
        EXPECT_EQ(LoggedWith(lines, "sem marca de fim na posi\xE7\xE3o " + std::to_string(sHeader.size() + nCut)), 2u);
        EXPECT_EQ(LoggedWith(lines, "n\xE3o lido por inteiro; nenhum arquivo gerado"), 1u);
      } else {
        // Its blocks are all the run can see: it cannot be told from a whole dump.
        EXPECT_EQ(FilesRun(), 0);
        EXPECT_EQ(Mirror(), 0);
      }
      EXPECT_EQ(FileBytes(sCotepe), sWholeCotepe) << "the earlier file kept, or the same made";
      EXPECT_EQ(FileBytes(sMirror), sWholeMirror);
    }
  }
}

}  // namespace
}  // namespace norvane::test
