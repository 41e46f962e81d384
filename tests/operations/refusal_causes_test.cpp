// Printer calls that refuse what they were given say why, as their entries do: the record holds
// the parameter error and zeros, the day log its cause line (with the log on), and nothing that
// the refusal stops is sent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "entry_texts.h"
#include "fiscal_day_fixture.h"
#include "norvane.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Everything the entry says: its parameters, results and failure.
std::string EntryText(const std::string& sFamily) {
  const stEntryText entry = EntryOf(sFamily);
  return entry.sParams + entry.sResults + "\n" + entry.sFailure;
}

class RefusalCausesTest : public CFiscalDayTest {
 protected:
  void SetUp() override {
    CFiscalDayTest::SetUp();
    LogOn();
    NewLogLines();
  }
};

TEST_F(RefusalCausesTest, EachRefusalLeavesItsRecordAndCauseLineAndSendsNothingItStops) {
  const std::string kLong = "Parametro recusado: argumento 1, classe 7 (texto longo demais ou "
                            "valor fora do limite), codigo 0x0701";
  struct stCase {
    const char* szFamily;
    std::function<int()> call;
    const char* szEntry;  // what the entry says of the refusal
    int32_t iParamError;
    std::vector<std::string> causes;    // the call's lines between its argument and result lines
    std::vector<std::string> requests;  // sent all the same (before the refusal)
  };
  const std::string sNowhere = "\\nowhere\\lx.txt";
  const std::string sNotCreated = "Arquivo de sa\xED" "da n\xE3o criado (pasta inexistente): ";
  const stCase kCases[] = {
      {"KORVA_NaoFiscal_Sangria", [] { return KORVA_NaoFiscal_Sangria("123456789012", 2); },
       "a longer one is refused with 0x0701 (class 7, argument 1) and nothing is sent", 0x0701,
       {kLong}, {}},
      {"KORVA_NaoFiscal_Fundo_Troco",
       [] { return KORVA_NaoFiscal_Fundo_Troco("123456789012", 2); },
       "a longer one is refused with 0x0701 (class 7, argument 1) and nothing is sent", 0x0701,
       {kLong}, {}},
      {"KORVA_Fiscal_Obter_SubTotal", [] { return KORVA_Fiscal_Obter_SubTotal(nullptr); },
       "null is refused (0x0101, nothing sent)", 0x0101,
       {"Parametro recusado: argumento 1, classe 1 (argumento ausente), codigo 0x0101"}, {}},
      {"KORVA_RelatorioFiscal_Salvar_LeituraX",
       [&] { return KORVA_RelatorioFiscal_Salvar_LeituraX(sNowhere.c_str()); },
       "a file that cannot be made, written or named (parameter error 0x0801, the day log naming "
       "the file and why",
       0x0801,
       {sNotCreated + sNowhere,
        "Leitura X n\xE3o gravada em " + sNowhere + ": " + sNotCreated + sNowhere,
        "Parametro recusado: argumento 1, classe 8 (arquivo que nao pode ser aberto, criado ou "
        "gravado), codigo 0x0801"},
       {"0802/0001"}},
  };
  m_sim.SetReply(0x0802, 0x0001, Reply({"0", "N", "LEITURA X"}));
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szFamily);
    EXPECT_NE(EntryText(c.szFamily).find(c.szEntry), std::string::npos) << EntryText(c.szFamily);
    // Unknown, the firmware build would be asked first: a refusal made first asks nothing.
    App().iFirmwareBuild = c.requests.empty() ? -1 : 311;
    App().SetStatusAll({.iLinkResult = 6, .iPrinterStatus = 1, .iFiscalStatus = 2,
                        .iReturnCode = 0x0E0A});
    EXPECT_EQ(c.call(), 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
    EXPECT_EQ(App().LastStatus().iLinkResult, 0);
    EXPECT_EQ(App().LastStatus().iPrinterStatus, 0);
    EXPECT_EQ(App().LastStatus().iFiscalStatus, 0);
    EXPECT_EQ(App().LastStatus().iReturnCode, 0);
    std::vector<std::string> body;
    for (const std::string& sLine : NewLogLines()) {
      if (sLine.rfind("HLI", 0) != 0 && sLine.rfind("HLO", 0) != 0 &&
          sLine.rfind("Exec:", 0) != 0 && sLine.rfind("LL", 0) != 0) {
        body.push_back(sLine);
      }
    }
    EXPECT_EQ(body, c.causes);
    EXPECT_EQ(Requests(), c.requests);
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
