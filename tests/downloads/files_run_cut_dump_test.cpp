// KORVA_Obter_Dados_Arquivos_MF_MFD over a detail-tape dump whose data a zeroed stretch cuts:
// the run stops with result 1, names the offset in the log and leaves no file; the same dump
// padded with zeros at its end makes its files.
#include <string>

#include "downloads/generation_run_fixture.h"
#include "norvane.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class FilesRunCutDumpTest : public GenerationRunTest {
 protected:
  int RunDay() {
    App().SetStatusAll({});
    const std::string sDay = Dmy(kFilesDay);
    return KORVA_Obter_Dados_Arquivos_MF_MFD(sDay.c_str(), sDay.c_str(), kRangeDates, 0xFF, 3, 0, kRunPrefix,
                                             kMfDumpPath, kMfdDumpPath);
  }
};

TEST_F(FilesRunCutDumpTest, AZeroedTemplateInTheMiddleStopsTheRunAndZerosAtTheEndDoNot) {
  LogOn();
  const CMfdDumpBuilder& tape = TapeDay(eMfdGeneration::Default);
  WriteFile(kMfDumpPath, PairFiscalMemory(eMfGeneration::Default, tape, "RQ-P59 KX").Dump());
  // The day's first coupon begins right after its day opening.
  CMfdDumpBuilder prefix(eMfdGeneration::Default);
  OpenDump(prefix);
  prefix.DayOpening(At(28800), At(28801));
  const size_t nCoupon = prefix.Size();
  Bytes dump = tape.Data();
  ASSERT_EQ(dump.substr(0, nCoupon), prefix.Data());
  ASSERT_NE(dump.substr(nCoupon, 2), Bytes(2, '\0'));

  // Padded with zeros behind its end marker's place, the dump stays whole.
  const Bytes whole = dump.substr(0, dump.size() - 2) + Bytes(512, '\0');
  WriteFile(kMfdDumpPath, whole);
  EXPECT_EQ(RunDay(), 0) << App().LastStatus().iParamError;
  EXPECT_TRUE(bOutput(CFiscalFileGenerator::kOutCotepe));
  for (const std::string& sFile : FilesIn("\\out")) Env()->DeleteFile(m_env.Host("\\out\\" + sFile));

  dump.replace(nCoupon, 2, Bytes(2, '\0'));
  WriteFile(kMfdDumpPath, dump);
  NewLogLines();
  EXPECT_EQ(RunDay(), 1);
  EXPECT_TRUE(FilesIn("\\out").empty());
  char szStopped[64];
  std::snprintf(szStopped, sizeof szStopped, "stopped at offset 0x%08X, template 0x0000", static_cast<unsigned>(nCoupon));
  bool bLogged = false;
  for (const std::string& s : NewLogLines()) bLogged |= s.find(szStopped) != std::string::npos;
  EXPECT_TRUE(bLogged) << szStopped;
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
