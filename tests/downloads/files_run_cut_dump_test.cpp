// KORVA_Obter_Dados_Arquivos_MF_MFD over a detail-tape dump whose data a zeroed stretch cuts:
// the run stops with result 1, names the offset in the log and leaves no file; the same dump
// padded with zeros at its end makes its files. The generation 4 pair of the simulated printer
// with its detail tape cut short stops the run with 0x0B09 and keeps the files made before.
#include <string>

#include "downloads/generation_run_fixture.h"
#include "norvane.h"
#include "sim/sim_printer_days.h"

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
  std::snprintf(szStopped, sizeof szStopped, "parou na posi\xE7\xE3o 0x%08X, modelo 0x0000", static_cast<unsigned>(nCoupon));
  bool bLogged = false;
  for (const std::string& s : NewLogLines()) bLogged |= s.find(szStopped) != std::string::npos;
  EXPECT_TRUE(bLogged) << szStopped;
}

TEST_F(FilesRunCutDumpTest, Generation4DetailTapeCutShortKeepsTheEarlierFiles) {
  LogOn();
  const stSimPrinterDays days = SimPrinterDays4();
  WriteFile(kMfDumpPath, days.sMfDump);
  WriteFile(kMfdDumpPath, days.sRangeTape);
  auto run = [&]() {
    App().SetStatusAll({});
    return KORVA_Obter_Dados_Arquivos_MF_MFD("04032024", "05032024", kRangeDates, kEveryMirrorAndXml, 8 + 3,
                                             kEverySintegraAndSped, kRunPrefix, kMfDumpPath, kMfdDumpPath);
  };
  ASSERT_EQ(run(), 0) << App().LastStatus().iParamError;
  const std::vector<std::string> names = FilesIn("\\out");
  ASSERT_FALSE(names.empty());
  std::vector<std::string> before;
  for (const std::string& sName : names) before.push_back(ReadFileBytes(m_env.Host("\\out\\" + sName)));

  // The tape's data: everything before its end pattern.
  const size_t nData = days.sRangeTape.size() - 12;
  for (size_t nPercent : {10, 50, 90, 100}) {
    SCOPED_TRACE(nPercent);
    WriteFile(kMfdDumpPath, days.sRangeTape.substr(0, nData * nPercent / 100));
    NewLogLines();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0B09);
    bool bLogged = false;
    for (const std::string& sLine : NewLogLines()) bLogged |= sLine.find("n\xE3o lido por inteiro") != std::string::npos;
    EXPECT_TRUE(bLogged);
    ASSERT_EQ(FilesIn("\\out"), names);
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(ReadFileBytes(m_env.Host("\\out\\" + names[i])), before[i]) << names[i];
    }
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
