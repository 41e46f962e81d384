// The configuration families through the C interface with logging on: their frames, the steps
// some of them add around the operation, and secrets kept out of the day file and its frame
// dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norvane.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Fixture for calls through the exported names, with logging on and both the request list and the
// log emptied. The expected lines show which name is logged: an alias is recorded under the name
// of its pair, so the called and the logged name may differ.
class ConfigurationExportsTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
    LogOn();
    NewLogLines();
    Requests();
  }
  // The call's own lines ("HLI", "HLO", "Exec"), without the frame dumps.
  std::vector<std::string> CallLines() {
    std::vector<std::string> lines;
    // Takes the new lines once and keeps their order, so a second call shows what was logged since
    // the first.
    for (const std::string& sLine : NewLogLines()) {
      if (sLine.rfind("HL", 0) == 0 || sLine.rfind("Exec", 0) == 0) lines.push_back(sLine);
    }
    return lines;
  }
  // A begin step that fails: the per-command port cannot be reopened.
  void FailTheBeginStep() { App().bPerCommandPort = 1; }
};

// This family logs its name and arguments before the begin step. When that step fails, these two
// lines are already written and the result line is missing.
TEST_F(ConfigurationExportsTest, TheDeleteFrameWritesNoElapsedTime) {
  EXPECT_EQ(KORVA_Excluir_Aliquota("T18"), 0);
  EXPECT_EQ(CallLines(),
            (std::vector<std::string>{"HLI KORVA_Delete_Vat", "HLI {\"T18\"}", "HLO {\"0\"}"}));
  EXPECT_EQ(Requests(), std::vector<std::string>{"0541/0000"});
  FailTheBeginStep();
  EXPECT_NE(KORVA_Delete_Manager_Report("X"), 0);
  EXPECT_EQ(CallLines(),
            (std::vector<std::string>{"HLI KORVA_Delete_Manager_Report", "HLI {\"X\"}"}));
}

// Here the begin step comes before the first log line, so a failure leaves no line and no request.
// The return value is the one sign of it.
TEST_F(ConfigurationExportsTest, LateBeginFamiliesAreSilentAfterAFailedBeginStep) {
  FailTheBeginStep();
  EXPECT_NE(KORVA_Set_Currency_Symbol("R$"), 0);
  EXPECT_NE(KORVA_Delete_Payment("05"), 0);
  EXPECT_NE(KORVA_Configurar_Usuario("a", "b", "c", "d", "e", "f"), 0);
  EXPECT_NE(KORVA_Config_Decimal_Places("2", "3"), 0);
  EXPECT_EQ(CallLines(), std::vector<std::string>{});
  EXPECT_EQ(Requests(), std::vector<std::string>{});
}

TEST_F(ConfigurationExportsTest, UserDataGoesOutAsSevenTextsTheFifthEmpty) {
  EXPECT_EQ(KORVA_Config_User("a", "b", "c", "d", "e", "f"), 0);
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(RequestName(requests.back()), "0504/0000");
  // The caller passes six texts, and the printer expects an empty one between the fourth and the
  // fifth. The log shows the six as passed.
  EXPECT_EQ(requests.back().Params(), (std::vector<std::string>{"a", "b", "c", "d", "", "e", "f"}));
  std::vector<std::string> lines = CallLines();
  // Drops what follows the result line. Should there be fewer than three lines, the empty ones
  // added here make the comparison fail.
  lines.resize(3);
  EXPECT_EQ(lines, (std::vector<std::string>{"HLI KORVA_Configurar_Usuario",
                                             "HLI {\"a\",\"b\",\"c\",\"d\",\"e\",\"f\"}",
                                             "HLO {\"0\"}"}));
}

// Build 243 gets command 0550, as if no comparison had been asked for, and 244 gets 0551, answered
// with the same name that was passed.
TEST_F(ConfigurationExportsTest, TheOperatorCompareFlagNeedsABuildAbove243) {
  m_sim.SetReply(0x0551, 0x0000, Reply({"JOSE"}));
  App().iFirmwareBuild = 243;
  EXPECT_EQ(KORVA_Config_OperadorEX("JOSE", 1), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0550/0000"}) << "the flag handed over as 0";
  App().iFirmwareBuild = 244;
  EXPECT_EQ(KORVA_Config_OperatorEX("JOSE", 1), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0551/0000"});

  // A build that cannot be read ends the call after the end step, with no result line.
  App().iFirmwareBuild = -1;
  App().szFirmwareBuild.MarkUnread();
  m_sim.SetReply(0x090B, 0x0000, Reply({}, 0x0A01));
  NewLogLines();
  EXPECT_EQ(KORVA_Config_OperadorEX("JOSE", 1), 1);
  EXPECT_EQ(CallLines(),
            (std::vector<std::string>{"HLI KORVA_Config_OperadorEX", "HLI {\"JOSE\",\"1\"}"}));
}

// The value 2 is neither refused nor treated as on: it sends 0512, and the log shows "T" in place
// of the number.
TEST_F(ConfigurationExportsTest, TheIssDiscountLogsTAndHandsTheValueOver) {
  EXPECT_EQ(KORVA_Config_ISS_Discount(2), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0512/0000"}) << "only 1 is on";
  std::vector<std::string> lines = CallLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"HLI KORVA_Configurar_Desconto_ISS", "HLI {\"T\"}",
                                      "HLO {\"0\"}"}));
  // The elapsed time differs from run to run, so just the start of the line is compared.
  EXPECT_EQ(lines[3].rfind("Exec", 0), 0u);
}

TEST_F(ConfigurationExportsTest, ADaylightSavingChangeIsFollowedByThePostConnectCheck) {
  // Build 310 is one whose post-connect check asks the daylight-saving state again.
  App().iFirmwareBuild = 310;
  m_sim.SetReply(0x0511, 0x0000, Reply({"N"}));
  EXPECT_EQ(KORVA_Horario_Verao(), 0);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0510/0000", "0511/0000", "0511/0000"}));

  // When the printer refuses the change, the call ends at once and the check does not run.
  m_sim.SetReply(0x0510, 0x0000, Reply({}, 0x0A04));
  EXPECT_EQ(KORVA_Day_Light_Saving_Mode(), 1);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0510/0000"});
}

TEST_F(ConfigurationExportsTest, NoByteOfAKeyOrEnableTextReachesTheDayFile) {
  // Five separate output buffers for the extended key call, zeroed beforehand.
  char aszOut[5][40] = {};
  EXPECT_EQ(KORVA_Set_DS_Key("A1B2C3D4E5F60718"), 0);
  EXPECT_EQ(KORVA_Set_DS_KeyEX("0F1E2D3C4B5A6978", aszOut[0], aszOut[1], aszOut[2], aszOut[3],
                               aszOut[4]),
            0);
  EXPECT_EQ(KORVA_Enable_DS_Key("chave-de-ativacao"), 0);
  EXPECT_EQ(KORVA_Config_Habilita_Fiscalizacao("habilita-123"), 0);
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(RequestName(requests[0]), "0521/0000");
  // Sixteen hex digits reach the printer as eight bytes, so the log has to be searched for the
  // typed text and for the dumped bytes.
  EXPECT_EQ(requests[0].Params(), std::vector<std::string>{"\xA1\xB2\xC3\xD4\xE5\xF6\x07\x18"})
      << "the printer gets the key";

  const std::string sLog = DayLog();
  // Without frame dumps the searches below would succeed on a log that had nothing to hide.
  ASSERT_NE(sLog.find("LLO"), std::string::npos) << "the frame dumps are on";
  // Each value is looked for twice, by the start of its text and by the same start as dumped hex
  // bytes.
  for (const char* szSecret :
       {"A1B2C3D4", "A1 B2 C3 D4", "0F1E2D3C", "0F 1E 2D 3C", "chave", "63 68 61 76",
        "habilita", "68 61 62 69"}) {
    EXPECT_EQ(sLog.find(szSecret), std::string::npos) << szSecret;
  }
  // Each dump shows the field's length where its bytes would be.
  EXPECT_NE(sLog.find("28 31 36 20 63 61 72"), std::string::npos) << "(16 cara...";
  // The lengths 17 and 12 belong to the two enable texts passed above.
  EXPECT_NE(sLog.find("28 31 37 20 63 61 72"), std::string::npos) << "(17 cara...";
  EXPECT_NE(sLog.find("28 31 32 20 63 61 72"), std::string::npos) << "(12 cara...";
}

}  // namespace
}  // namespace norvane::test
