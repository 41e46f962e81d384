// The slip-station families through the C interface: what reaches the operations, the flag of
// the configured endorsement and the instalment step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norvane.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr uint16_t kStation = 0xEE01;

// Fixture that calls the exported C functions with the log switched on, so a test can compare
// three things: the function's result, the frames sent and the lines logged. CallLines() yields
// the call lines since it was last read, which makes the order of the checks matter.
class SlipExportsTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    m_sim.SetReply(0x0402, 0x0000, PrinterData("KV01000001", "RQ-K4200 SLIP"));
    Connect();
    LogOn();
    // Drops the log lines and, below, the frames produced by the set-up, so that exact comparisons
    // see only the test's own calls.
    NewLogLines();
    m_sim.ClearTrace();
  }
  std::vector<stSimRequest> Sent(uint16_t wCommand) {
    std::vector<stSimRequest> found;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == wCommand) found.push_back(request);
    }
    return found;
  }
  // The texts after the extension word of the first request with that code.
  std::vector<std::string> FieldsOf(uint16_t wCommand) {
    std::vector<stSimRequest> sent = Sent(wCommand);
    // A command that was never sent shows up as an empty list in the comparison instead of an
    // access past the end.
    if (sent.empty()) return {};
    return std::vector<std::string>(sent[0].fields.begin() + 2, sent[0].fields.end());
  }
};

TEST_F(SlipExportsTest, StationFamiliesReachTheirOperations) {
  EXPECT_EQ(KORVA_Check_Print_Station("A", "B", 1), 0);
  // The English-named export logs under the name KORVA_Endosso_Estacao_Cheque, so the log does not
  // show which alias was called.
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_Endosso_Estacao_Cheque",
                                                   "HLI {\"A\", \"B\" , \"1\"}", "HLO {\"0\"}"}));
  ASSERT_EQ(Sent(kStation).size(), 1u);
  EXPECT_EQ(Sent(kStation)[0].wExtension, 0x0001);
  EXPECT_EQ(FieldsOf(kStation), (std::vector<std::string>{"A", "B"}));

  m_sim.ClearTrace();
  // The last argument is a flag: 7 is reduced to 1, as both the logged "1" and the eject word
  // show.
  EXPECT_EQ(KORVA_Cheque_Endosso_EstacaoCFG("A", "B", 0, "line", 7), 0);
  EXPECT_EQ(CallLines(),
            (std::vector<std::string>{"HLI KORVA_Cheque_Endosso_EstacaoCFG",
                                      "HLI {\"A\", \"B\" , \"0\", \"line\", \"1\"}", "HLO {\"0\"}"}));
  std::vector<stSimRequest> ejects = Sent(0xEE06);
  ASSERT_EQ(ejects.size(), 1u);
  EXPECT_EQ(ejects[0].wExtension, 0x0000);  // the flag passed as 1: expel
  EXPECT_EQ(Sent(0xEE02).size(), 1u);       // no second line
  EXPECT_EQ(App().bSlipBusy, 1);
}

TEST_F(SlipExportsTest, InstalmentTextComesFromTheSettingsRow) {
  // Instalments count from 1, so row index 2 serves instalment 3. The two amounts differ to show
  // which one was picked.
  App().stSettings_.instalments[2] = {.iPagamento = 77, .iAtraso = 88, .bExpulsar = 0};
  struct stCase {
    int iInstalment;
    int iLate;
    const char* szText;
    uint16_t wEjectWord;
  };
  // Instalment 0 prints "0" and expels with word 0x0000. Instalment 3 takes 77 when the late
  // argument is 0 and 88 when it is 2, and the row's bExpulsar of 0 turns the eject word into
  // 0x0001.
  const stCase cases[] = {{0, 0, "0", 0x0000}, {3, 0, "77", 0x0001}, {3, 2, "88", 0x0001}};
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.iInstalment * 10 + c.iLate);
    m_sim.ClearTrace();
    EXPECT_EQ(KORVA_Autenticar_Imprimir_Parcela("L1", "L2", c.iInstalment, c.iLate), 0);
    EXPECT_EQ(FieldsOf(kStation), (std::vector<std::string>{"5", c.szText}));
    EXPECT_EQ(Sent(kStation).at(0).wExtension, 0x0001);
    EXPECT_EQ(Sent(0xEE02).size(), 2u);
    ASSERT_EQ(Sent(0xEE06).size(), 1u);
    EXPECT_EQ(Sent(0xEE06)[0].wExtension, c.wEjectWord);
  }

  m_sim.ClearTrace();
  // Instalment 25 is refused before the first slip frame; not even the state query goes out.
  EXPECT_EQ(KORVA_Autenticar_Imprimir_Parcela("L1", "L2", 25, 0), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0703);
  EXPECT_TRUE(Sent(kStation).empty());
  EXPECT_TRUE(Sent(0x0001).empty());
}

TEST_F(SlipExportsTest, BitmapFamilyLogsTheFlagAsText) {
  // Any nonzero flag would do to switch the bitmap on; 5 shows that the log writes "T" rather than
  // the number.
  EXPECT_EQ(KORVA_Config_Aut_Bitmap(5, "0A", "V"), 0);
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_Config_Aut_Bitmap",
                                                   "HLI {\"T\",\"0A\",\"V\"}", "HLO {\"0\"}"}));
  EXPECT_EQ(Sent(0xEE1C).size(), 1u);
}

TEST_F(SlipExportsTest, ReprintsKeepTheirLinesInLogMode2OnlyWhenTheyFail) {
  ASSERT_EQ(App().iSetupLog("Logs", 2000, true, "x"), 0);
  // Drops whatever the log set-up wrote, so the empty list below speaks only for the two
  // successful reprints.
  NewLogLines();
  EXPECT_EQ(KORVA_Autenticar_Reimprimir(), 0);
  EXPECT_EQ(KORVA_ReAuthenticateEX(), 0);
  EXPECT_EQ(CallLines(), std::vector<std::string>{});

  // The reply is set for extension 0x0001 alone, the reprint word. Both forms send it, so both
  // fail, and each then leaves its HLI and HLO lines under the name of its main export.
  m_sim.SetReply(0xEE11, 0x0001, Reply({}, 0x0A01));
  EXPECT_EQ(KORVA_Autenticar_Reimprimir(), 1);
  EXPECT_EQ(KORVA_Reimprimir_AutenticacaoEX(), 1);
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_Autenticar_Reimprimir",
                                                   "HLO {\"1\"}",
                                                   "HLI KORVA_Autenticar_ReimprimirEX",
                                                   "HLO {\"1\"}"}));
}

TEST_F(SlipExportsTest, ChequeFamiliesReachTheirOperations) {
  // A failed decimal pre-step: its result, and no slip command.
  m_sim.SetReply(0x0585, 0x0000, Reply({}, 0x0A01));
  // Both forms must pass on the pre-step's failure: neither the state query nor the print command
  // may follow it.
  EXPECT_EQ(KORVA_Cheque_Imprimir("341", "100", 2, "p", "c", "d", "m"), 1);
  EXPECT_EQ(KORVA_Print_CheckEX("341", "100", 2, "p", "c", "d", "m"), 1);
  EXPECT_TRUE(Sent(0x0001).empty());
  EXPECT_TRUE(Sent(0xEE10).empty());
  EXPECT_EQ(CallLines().back(), "HLO {\"1\"}");

  m_sim.SetReply(0x0585, 0x0000, Reply({"3", "2"}));
  // The row is chosen by the bank code 341. Its last six values, 10 to 15, reach the printer as
  // "010" to "015".
  WriteFileBytes(m_env.Host("\\Cheques\\poscheque.dat"),
                 "341,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\r\n");
  EXPECT_EQ(KORVA_Check_Set_Path("\\Cheques\\"), 0);
  EXPECT_EQ(KORVA_Cheque_ImprimirEX("341", "100", 2, "p", std::string(30, 'c').c_str(), "d",
                                    "m"),
            0);
  EXPECT_EQ(FieldsOf(0xEE18), (std::vector<std::string>{"01", "010", "011", "012", "013", "014",
                                                        "015"}));
  EXPECT_EQ(FieldsOf(0xEE10).at(1), "100");
  std::vector<std::string> lines = CallLines();
  // Three lines for each of two calls: the path at index 0 and the print at index 3. The failed
  // prints are not counted because CallLines() was already read after them.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "HLI KORVA_Cheque_Set_Path");
  EXPECT_EQ(lines[3], "HLI KORVA_Cheque_ImprimirEX");

  // A failed reading logs an empty output, whatever the caller's buffer held.
  m_sim.SetReply(0x0724, 0x0000, Reply({"123"}, 0x0A01));
  // The buffer starts with old text and the failing reply carries "123", so an empty result shows
  // that the buffer was cleared and the reply's data withheld.
  char szMicr[256] = "old text";
  EXPECT_EQ(KORVA_Check_Read_MICR(szMicr), 1);
  EXPECT_EQ(std::string(szMicr), "");
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_Cheque_Ler_MICR",
                                                   "HLO {\"1\", \"\"}"}));
}

}  // namespace
}  // namespace norvane::test
