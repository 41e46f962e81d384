// The line spacing and the automatic Z reduction, as the first call and their exports run them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norvane.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class PrinterConfigurationTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
  }
  // Reads the setting back through LoadSettings into a fresh structure, so a test can tell what
  // was saved from what App() holds in memory.
  uint8_t StoredRzAutomatica() {
    stSettings stored;
    App().LoadSettings(stored);
    return stored.bRZ_Automatica;
  }
};

TEST_F(PrinterConfigurationTest, LineSpacingSendsItsTextWithTheModeAsOption) {
  // The export takes no mode and goes out with option 0000; the member call passes mode 1, which
  // becomes option 0001.
  EXPECT_EQ(KORVA_Config_Espaco_Entre_Linhas("36"), 0);
  EXPECT_EQ(App().iConfigEspacoEntreLinhas("40", 1), 0);
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(RequestName(requests[0]), "0750/0000");
  EXPECT_EQ(requests[0].Params(), std::vector<std::string>{"36"});
  EXPECT_EQ(RequestName(requests[1]), "0750/0001");
  EXPECT_EQ(requests[1].Params(), std::vector<std::string>{"40"});
  // A null text gives 1 and sets the parameter error.
  EXPECT_EQ(App().iConfigEspacoEntreLinhas(nullptr, 1), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
}

TEST_F(PrinterConfigurationTest, AutomaticZReductionIsSavedOnlyOnceThePrinterTookIt) {
  // Any value but 0 need not be kept as given: 5 is sent as option 0001 and stored as 1.
  EXPECT_EQ(App().iConfigReducaoZAutomatica(5), 0);
  EXPECT_EQ(App().stSettings_.bRZ_Automatica, 1);
  EXPECT_EQ(StoredRzAutomatica(), 1);
  EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{"AfterCommand"});
  // Only the request with option 0000 is refused, so switching off fails after switching on has
  // worked, and both the memory and the saved copy must stay at 1.
  m_sim.SetReply(0x0803, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(KORVA_Config_ReducaoZ_Automatica(0), 1);
  EXPECT_EQ(App().stSettings_.bRZ_Automatica, 1);
  EXPECT_EQ(StoredRzAutomatica(), 1);
  // Both requests went out, so the second failure is the printer's refusal and not a check made
  // before sending.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0803/0001", "0803/0000"}));
  m_sim.SetReply(0x0804, 0x0000, Reply({"S"}));
  // Starts at 0 so that the 1 expected for the answer "S" must have been written by the call.
  int iState = 0;
  EXPECT_EQ(KORVA_Obter_Estado_ReducaoZ_Automatica(&iState), 0);
  EXPECT_EQ(iState, 1);
  EXPECT_EQ(App().iObterEstadoReducaoZAutomatica(nullptr), 1);
}

}  // namespace
}  // namespace norvane::test
