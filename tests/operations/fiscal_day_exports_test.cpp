// The fiscal-day families through the C interface, against the simulated printer: the letters
// the integer Z forms hand over, their trace line and pause, the over-long texts the copying
// form refuses, and the last reduction's data read back after a reduction.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fiscal_day_fixture.h"
#include "norvane.h"
#include "operations/reduction_data.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class FiscalDayExportsTest : public CFiscalDayTest {
 protected:
  void SetUp() override {
    CFiscalDayTest::SetUp();
    LogOn();
    NewLogLines();
    Requests();
  }
  // The call's "HLI" and "HLO" lines with the trace line the Z frame logs just before "HLO".
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::string sPrevious;
    for (const std::string& sLine : NewLogLines()) {
      if (sLine.rfind("HLO", 0) == 0) lines.push_back(sPrevious);
      if (sLine.rfind("HLI", 0) == 0 || sLine.rfind("HLO", 0) == 0) lines.push_back(sLine);
      sPrevious = sLine;
    }
    return lines;
  }
};

TEST_F(FiscalDayExportsTest, IntegerFormsHandTheirLetterAndPauseAfterTheCall) {
  struct stCase {
    int iChoice;
    uint16_t wExtension;
    int32_t iStored;
  };
  for (const stCase& c : {stCase{1, 0x0003, 1}, stCase{0, 0x0005, 0}, stCase{7, 0x0001, 2}}) {
    SCOPED_TRACE(c.iChoice);
    char szReduction[5] = "####";
    const int64_t llSlept = m_env.SleptMs();
    EXPECT_EQ(KORVA_RelatorioFiscal_RZ("13032024", "090507", c.iChoice, szReduction), 0);
    EXPECT_GE(m_env.SleptMs() - llSlept, 500);
    EXPECT_STREQ(szReduction, "0045");
    EXPECT_EQ(LastSent(0x0801).wExtension, c.wExtension);
    EXPECT_EQ(App().stSettings_.iHorariodeVerao, c.iStored);
    const std::vector<std::string> lines = CallLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "HLI {\"13032024\", \"090507\", \"" + std::to_string(c.iChoice) + "\"}");
    EXPECT_EQ(lines[2], "HLO {\"0\", \"0045\"}");
  }
  // The forms without a date take the printer's time; the trace line shows how.
  m_env.SetLocalTime(2024, 3, 13, 9, 5, 7);
  EXPECT_EQ(KORVA_RelatorioFiscal_RZEx(1), 0);
  EXPECT_EQ(LastSent(0x0801).wExtension, 0x0003);
  EXPECT_EQ(LastSent(0x0801).Params(), (std::vector<std::string>{"13032024", "090509"}));
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "HLI {\"1\"}");
  EXPECT_EQ(lines[2], "PcT 1710320707\t\tRtcT 1710320704\t\tNewRtcT 1710320709");
  EXPECT_EQ(lines[3], "HLO {\"0\"}");
  EXPECT_EQ(KORVA_RelatorioFiscal_RZEX(9), 0);
  EXPECT_EQ(LastSent(0x0801).wExtension, 0x0001);
  lines = CallLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "HLI KORVA_RelatorioFiscal_RZEX");
}

TEST_F(FiscalDayExportsTest, TheCharacterFormTakesTheLowByteAndLogsTheTrace) {
  char szReduction[5] = "####";
  EXPECT_EQ(KORVA_RelatorioFiscal_ReducaoZ("13032024", "090507", 0x100 | 'E', szReduction), 0);
  EXPECT_EQ(LastSent(0x0801).wExtension, 0x0003);
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "HLI KORVA_RelatorioFiscal_ReducaoZ");
  EXPECT_EQ(lines[1], "HLI {\"13032024\", \"090507\", \"E\"}");
  EXPECT_EQ(lines[2], "") << "nothing synchronised: a line with its time stamp only";
  EXPECT_EQ(lines[3], "HLO {\"0\", \"0045\"}");
}

TEST_F(FiscalDayExportsTest, OverLongTextsAreRefusedWithTheReductionsOwnErrors) {
  const std::string sLong44(44, '1');
  const std::string sLong36(36, '1');
  struct stCase {
    const char* szDate;
    const char* szTime;
    int32_t iParamError;
  };
  for (const stCase& c : {stCase{sLong44.c_str(), "090507", 0x0201},
                          stCase{"13032024", sLong36.c_str(), 0x0302}}) {
    SCOPED_TRACE(c.iParamError);
    char szReduction[5] = "####";
    EXPECT_EQ(KORVA_RelatorioFiscal_RZ(c.szDate, c.szTime, 1, szReduction), 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
    EXPECT_STREQ(szReduction, "") << "emptied by the wrapper";
    const std::vector<std::string> requests = Requests();
    EXPECT_EQ(iRequestsThrough(requests, "0907/0000"), -1) << "nothing of the reduction sent";
    EXPECT_EQ(iRequestsThrough(requests, "0801/0001"), -1);
  }
  // 43 and 35 characters fit their fields and reach the reduction's own checks.
  char szReduction[5];
  EXPECT_EQ(KORVA_RelatorioFiscal_RZ(std::string(43, '1').c_str(), "090507", 1, szReduction), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0201);
}

TEST_F(FiscalDayExportsTest, ReportFamiliesRunTheirOperations) {
  EXPECT_EQ(KORVA_RelatorioFiscal_LeituraX(), 0);
  EXPECT_EQ(iRequestsThrough(Requests(), "0802/0000"), 1);
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_RelatorioFiscal_LeituraX",
                                                   "HLO {\"0\"}"}));
  EXPECT_EQ(KORVA_RelatorioFiscal_LeituraXEX(), 0);
  EXPECT_EQ(iRequestsThrough(Requests(), "0802/0000"), -1);
  EXPECT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);
  EXPECT_EQ(iRequestsThrough(Requests(), "0805/0000"), 1);
  m_sim.QueueReply(0x0802, 0x0001, Reply({"0", "N", "LEITURA X"}));
  EXPECT_EQ(KORVA_RelatorioFiscal_Salvar_LeituraX("\\lx.txt"), 0);
  EXPECT_EQ(ReadFileBytes(m_env.Host("\\lx.txt")), "LEITURA X\r\n");
  NewLogLines();
  EXPECT_EQ(KORVA_RelatorioFiscal_Salvar_LeituraX(""), 1);
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_RelatorioFiscal_Salvar_LeituraX",
                                                   "HLI {\"\"}", "HLO {\"1\"}"}));
}

// A saved reading killed while written leaves its temporary: a file of the user's at a name of
// the reading's, its lock gone with its process. The next saving of that reading removes it; a
// live writer's temporary (locked) stays.
TEST_F(FiscalDayExportsTest, SavingAReadingRemovesTheTemporaryAKilledSavingLeft) {
  const std::string sDead = m_env.Host("\\lx.txt.0123456789ab.partial");
  const std::string sLive = m_env.Host("\\lx.txt.ba9876543210.partial");
  WriteFileBytes(sDead, "LEITURA X cut sh");
  WriteFileBytes(sLive, "LEITURA X of a live run");
  auto pLive = Env()->OpenFile(sLive, kOpenRead | kOpenWrite);
  ASSERT_TRUE(pLive && pLive->TryLock(sLive));
  m_sim.QueueReply(0x0802, 0x0001, Reply({"0", "N", "LEITURA X"}));
  EXPECT_EQ(KORVA_RelatorioFiscal_Salvar_LeituraX("\\lx.txt"), 0);
  EXPECT_EQ(ReadFileBytes(m_env.Host("\\lx.txt")), "LEITURA X\r\n");
  EXPECT_FALSE(Env()->Exists(sDead)) << "the killed saving's temporary went";
  EXPECT_EQ(ReadFileBytes(sLive), "LEITURA X of a live run");
}

TEST_F(FiscalDayExportsTest, TheLastReductionsDataIsReadBackFromTheReduction) {
  char szReduction[5];
  EXPECT_EQ(KORVA_RelatorioFiscal_ReducaoZ("13032024", "090507", 'x', szReduction), 0);
  // The printer now counts the reduction the file was written for.
  m_sim.SetReply(0x0907, 0x0000,
                 Counters({"124", "46", "7", "3", "2", "1", "9", "88", "1", "120", "0", "4"}));
  m_env.Advance(10000);
  const std::string sLine = ReadFileBytes(
      m_env.Host(std::string(App().szPrinterFolder) + "LReductionData.dat"));
  ASSERT_EQ(sLine.size(), kReductionLineSize);
  std::vector<char> data(kReductionLineSize + 1, '#');
  EXPECT_EQ(KORVA_Obter_Dados_Ultima_RZ(data.data()), 0);
  EXPECT_EQ(std::string(data.data()), sLine.substr(0, kReductionShortLineSize));
  EXPECT_EQ(KORVA_Obter_Dados_Ultima_RZEX(data.data()), 0);
  EXPECT_EQ(std::string(data.data()), sLine);
  const std::vector<std::string> lines = CallLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "HLI KORVA_RelatorioFiscal_ReducaoZ");
  EXPECT_EQ(lines[3], "HLI KORVA_Obter_Dados_Ultima_RZ");
  EXPECT_EQ(lines[4], "HLO {\"0\", \"" + sLine.substr(0, kReductionShortLineSize) + "\"}");
}

}  // namespace
}  // namespace norvane::test
