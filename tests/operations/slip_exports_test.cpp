// The slip-station families through the C interface: what reaches the operations, the flag of
// the configured endorsement and the instalment step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norvane.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace {

constexpr uint16_t kStation = 0xEE01;

class SlipExportsTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    m_sim.SetReply(0x0402, 0x0000, PrinterData("KV01000001", "RQ-K4200 SLIP"));
    Connect();
    LogOn();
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
    if (sent.empty()) return {};
    return std::vector<std::string>(sent[0].fields.begin() + 2, sent[0].fields.end());
  }
};

TEST_F(SlipExportsTest, StationFamiliesReachTheirOperations) {
  EXPECT_EQ(KORVA_Check_Print_Station("A", "B", 1), 0);
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_Endosso_Estacao_Cheque",
                                                   "HLI {\"A\", \"B\" , \"1\"}", "HLO {\"0\"}"}));
  ASSERT_EQ(Sent(kStation).size(), 1u);
  EXPECT_EQ(Sent(kStation)[0].wExtension, 0x0001);
  EXPECT_EQ(FieldsOf(kStation), (std::vector<std::string>{"A", "B"}));

  m_sim.ClearTrace();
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
  App().stSettings_.instalments[2] = {.iPagamento = 77, .iAtraso = 88, .bExpulsar = 0};
  struct stCase {
    int iInstalment;
    int iLate;
    const char* szText;
    uint16_t wEjectWord;
  };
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
  EXPECT_EQ(KORVA_Autenticar_Imprimir_Parcela("L1", "L2", 25, 0), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0703);
  EXPECT_TRUE(Sent(kStation).empty());
  EXPECT_TRUE(Sent(0x0001).empty());
}

TEST_F(SlipExportsTest, BitmapFamilyLogsTheFlagAsText) {
  EXPECT_EQ(KORVA_Config_Aut_Bitmap(5, "0A", "V"), 0);
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_Config_Aut_Bitmap",
                                                   "HLI {\"T\",\"0A\",\"V\"}", "HLO {\"0\"}"}));
  EXPECT_EQ(Sent(0xEE1C).size(), 1u);
}

}  // namespace
}  // namespace norvane::test
