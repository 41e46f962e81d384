// The PAF-ECF file of a files run names one ECF: every register that carries the ECF's serial,
// additional-MF letter and model carries those of R01, and a user number, whatever the fiscal
// memory of the generation gives its reductions (a generation 3 memory gives them none).
#include <string>
#include <vector>

#include "downloads/generation_run_fixture.h"
#include "norvane.h"
#include "sim/sim_printer_days.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Out = CFiscalFileGenerator;
using regcheck::eKind;
using regcheck::stCheckResult;

const std::string kSimTapeEnd("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);

class PafEcfIdentityTest : public GenerationRunTest {
 protected:
  // A builder pair of the generation: the tape's day and the fiscal memory of the model.
  void BuilderPair(eMfdGeneration eGen, const std::string& sModel) {
    const CMfdDumpBuilder& tape = TapeDay(eGen);
    const eMfGeneration eMf = eGen == eMfdGeneration::Gen3 ? eMfGeneration::Gen3 : eMfGeneration::Default;
    std::string sMemory = PairFiscalMemory(eMf, tape, sModel).Dump();
    if (eMf == eMfGeneration::Gen3) sMemory.replace(kMfDumpSerialOffset, kMfDumpSerialBytes, kPairSerial);
    WriteFile(kMfDumpPath, sMemory);
  }
  // The simulator's two days: its fiscal memory, and the detail tape as a reading gives it.
  void SimulatorDays(const stSimPrinterDays& days) {
    WriteFile(kMfDumpPath, days.sMfDump);
    if (days.iGeneration == 4) {
      WriteFile(kMfdDumpPath, days.sRangeTape);
      return;
    }
    std::string sTape = "MFD000DATA0101200001012038" + days.sTapeHead;
    for (const stSimTapeDocument& doc : days.documents) sTape += doc.bytes;
    WriteFile(kMfdDumpPath, sTape + kSimTapeEnd + std::string(404, '\0'));
  }

  void ExpectOneEcf(const char* szStart, const char* szEnd, const std::string& sSerial) {
    App().SetStatusAll({});
    ASSERT_EQ(KORVA_Obter_Dados_Arquivos_MF_MFD(szStart, szEnd, kRangeDates, 0, 8 + 3, 0, kRunPrefix, kMfDumpPath,
                                                kMfdDumpPath),
              0)
        << App().LastStatus().iParamError;
    const stCheckResult paf = Checked(Out::kOutPaf, eKind::kPaf);
    ASSERT_FALSE(paf.bNoDataNotice);
    ASSERT_EQ(paf.Count("R01"), 1u);
    const auto& r01 = paf.First("R01");
    EXPECT_EQ(r01.Trimmed("serial"), sSerial);
    ASSERT_NE(r01.Trimmed("model"), "");
    size_t nReductionLines = 0;
    for (const char* szRegister : {"R02", "R03", "R04", "R05", "R06", "R07"}) {
      SCOPED_TRACE(szRegister);
      const std::vector<const regcheck::stRecord*> lines = paf.Records(szRegister);
      EXPECT_FALSE(lines.empty());
      for (const regcheck::stRecord* p : lines) {
        EXPECT_EQ(p->Text("serial"), r01.Text("serial")) << p->sLine;
        EXPECT_EQ(p->Text("MF letter"), r01.Text("MF letter")) << p->sLine;
        EXPECT_EQ(p->Text("model"), r01.Text("model")) << p->sLine;
        EXPECT_EQ(p->Text("user number").size(), 2u) << p->sLine;
        EXPECT_NE(p->Trimmed("user number"), "") << p->sLine;
      }
      if (szRegister[2] <= '3') nReductionLines += lines.size();
    }
    EXPECT_GE(nReductionLines, 2u);
  }
};

TEST_F(PafEcfIdentityTest, EveryRegisterNamesTheEcfOfR01InEveryGeneration) {
  const std::string sDay = Dmy(kFilesDay);
  {
    SCOPED_TRACE("default generation, builder pair");
    BuilderPair(eMfdGeneration::Default, "RQ-P59 KX");
    ExpectOneEcf(sDay.c_str(), sDay.c_str(), kPairSerial);
  }
  {
    SCOPED_TRACE("generation 3, builder pair");
    BuilderPair(eMfdGeneration::Gen3, "RQ-P59 DIDOZ");
    ExpectOneEcf(sDay.c_str(), sDay.c_str(), kPairSerial);
  }
  for (const auto& [szName, pDays] : {std::pair{"default generation, simulator", &SimPrinterDays},
                                      std::pair{"generation 4, simulator", &SimPrinterDays4}}) {
    SCOPED_TRACE(szName);
    const stSimPrinterDays days = pDays();
    SimulatorDays(days);
    ExpectOneEcf("04032024", "05032024", days.sSerial);
  }
}

}  // namespace
}  // namespace norvane::test
