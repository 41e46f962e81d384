// The customer display's commands, against the simulator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norvane.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Calls the display operations through the KORVA_ exports and directly on App(), and compares each
// request's command, extension and fields with what the arguments should produce. Connecting sends
// requests of its own, so the trace is cleared at the end of SetUp. Sent() copies the trace and
// then clears it, which means each comparison covers only the calls since the one before.
class CustomerDisplayTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
    m_sim.ClearTrace();
  }
  // The requests since the last call, each as "CCCC/EEEE" followed by its fields.
  std::vector<std::vector<std::string>> Sent() {
    std::vector<std::vector<std::string>> sent;
    for (const stSimRequest& request : m_sim.Requests()) {
      std::vector<std::string> row{RequestName(request)};
      for (const std::string& sField : request.Params()) row.push_back(sField);
      sent.push_back(row);
    }
    m_sim.ClearTrace();
    return sent;
  }
};

using Rows = std::vector<std::vector<std::string>>;

TEST_F(CustomerDisplayTest, EachCommandSendsItsWordAndFields) {
  EXPECT_EQ(KORVA_Display_Enviar_Texto("Bem-vindo \xE7"), 0);
  EXPECT_EQ(Sent(), (Rows{{"DD02/0000", "Bem-vindo \xE7"}})) << "the text goes untranslated";
  // The first argument becomes the extension, and 11 falls back to 0000. A zero position goes out
  // as an empty field, while -5 is sent as it is.
  EXPECT_EQ(KORVA_Display_Cursor(3, 0, 12), 0);
  EXPECT_EQ(App().iDisplayCursor(11, -5, 1234567), 0);
  EXPECT_EQ(Sent(), (Rows{{"DD10/0003", "", "12"}, {"DD10/0000", "-5", "1234567"}}));
  EXPECT_EQ(KORVA_Display_Apagar_Texto(2), 0);
  EXPECT_EQ(App().iDisplayApagarTexto(1), 0);
  EXPECT_EQ(Sent(), (Rows{{"DD03/0000"}, {"DD03/0001"}}));
  // 3 is kept as the extension, while 4 falls back to 0000.
  EXPECT_EQ(KORVA_Display_Inicializar(3), 0);
  EXPECT_EQ(App().iDisplayInicializar(4), 0);
  EXPECT_EQ(Sent(), (Rows{{"DD40/0003"}, {"DD40/0000"}}));
}

// Each argument is a request of its own, with its position from 0 as the extension. 17 and -1 are
// skipped without an error; 0 and 16 are still sent.
TEST_F(CustomerDisplayTest, ConfigurationSendsOnlyValuesUpToSixteen) {
  EXPECT_EQ(KORVA_Display_Configurar(17, 5, -1), 0);
  EXPECT_EQ(Sent(), (Rows{{"DD20/0001", "5"}}));
  EXPECT_EQ(App().iDisplayConfigurar(0, 16, 2), 0);
  EXPECT_EQ(Sent(), (Rows{{"DD20/0000", "0"}, {"DD20/0001", "16"}, {"DD20/0002", "2"}}));

  App().SetStatusAll({.iParamError = 0x0203, .iReturnCode = 0x0A01});
  EXPECT_EQ(App().iDisplayConfigurar(20, 20, 20), 0);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(App().LastStatus().iParamError, 0x0203) << "nothing sent, nothing recorded";
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);

  m_sim.SetReply(0xDD20, 0x0000, Reply({}, 0x0A05));
  EXPECT_EQ(App().iDisplayConfigurar(1, 2, 3), 1);
  EXPECT_EQ(Sent(), (Rows{{"DD20/0000", "1"}})) << "the first failure ends the operation";
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A05);
}

TEST_F(CustomerDisplayTest, BadArgumentsAndFailuresGiveOne) {
  EXPECT_EQ(App().iDisplayEnviarTexto(nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  // A position may take seven characters. 12345678 has eight, and the error's low byte names the
  // argument: 2 here, 3 for the next call.
  EXPECT_EQ(KORVA_Display_Cursor(1, 12345678, 1), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0702);
  EXPECT_EQ(App().iDisplayCursor(1, 1, -1234567), 1) << "eight characters with the sign";
  EXPECT_EQ(App().LastStatus().iParamError, 0x0703);
  EXPECT_TRUE(Sent().empty());
  m_sim.SetReply(0xDD03, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iDisplayApagarTexto(0), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
}

}  // namespace
}  // namespace norvane::test
