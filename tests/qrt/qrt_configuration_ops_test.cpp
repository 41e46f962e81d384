// The configuration operations and the MIL/MIT modes of the QRT/ECF set against the simulator:
// the exact fields each sends (names in the printer's page, the FIN switches, the rate's four
// digits, the logo's bytes), the checks that stop a command, and the two kinds of result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qrt_operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Switching FIN on and switching it off are separate commands, so the code tells them apart and no
// field does.
constexpr uint8_t kFinOnCode = 0x52, kFinOffCode = 0x53, kRateCode = 0x51;

// Calls the application's operations rather than the command object, so each test sees both ends:
// the fields that reach the simulator and the result and status record that the caller gets.
class QrtConfigurationOpsTest : public CQrtOperationsTest {
 protected:
  void SetUp() override {
    CQrtOperationsTest::SetUp();
    // With a known build the logo switch goes out directly. An unknown one (-1) makes it ask the
    // printer first, and that extra request would break the comparisons with exactly one command.
    App().iFirmwareBuild = 300;
  }
  // Every request since the last call, the information queries included.
  std::vector<stSentCommand> AllRequests() {
    std::vector<stSentCommand> requests;
    for (const stSimRequest& request : m_sim.Requests()) {
      // Only the code and the fields are kept, so the option byte plays no part in these
      // comparisons.
      requests.push_back({request.bQrtCode, request.qrtFields});
    }
    // Emptying the trace here lets a loop compare each operation by itself, without a reset
    // between its turns.
    m_sim.ClearTrace();
    return requests;
  }
};

// One table serves both the success and the failure test. The code in sent also picks the request
// to which the failure test attaches its refusal.
struct stOperation {
  const char* szName;
  std::function<int()> run;
  stSentCommand sent;
  bool bLinkResult;  // answers the link result itself when the link fails
};

// Every operation with arguments that pass, and what it sends.
std::vector<stOperation> Operations(CNorvaneApp& app) {
  // The callbacks hold the application by reference, so the list must not outlive it. Names are
  // converted to the printer's page, as a-tilde 0xE3 becomes 0xC6, but the public key keeps its
  // 0xE9. A FIN switch of 0 or 1 travels as an empty field and 2 or 3 as its digit, so 0, 1, 2, 3,
  // 2, 0 gives two empty fields, 2, 3, 2 and an empty one. Logo strings carry an explicit length
  // because their bytes may include zero, which would end a plain literal.
  return {
      {"38", [&app] { return app.iQrtConfig38(); }, {0x1A, {"99", "38"}}, true},
      // The caller's e-acute (0xE9) is 0x82 in the printer's page.
      {"message", [&app] { return app.iQrtConfigMensagemAplicacao("Caf\xE9"); },
       {0x18, {"Caf\x82"}}, false},
      {"daylight saving", [&app] { return app.iQrtConfigHorarioVerao(1); }, {0x50, {"1"}}, false},
      {"tax rate", [&app] { return app.iQrtConfigAliquota(3, "T", 1800); },
       {kRateCode, {"3", "T", "1800"}}, false},
      {"FIN on", [&app] { return app.iQrtConfigHabilitarFIN(0, 1, 2, 3, 2, 0); },
       {kFinOnCode, {"", "", "2", "3", "2", ""}}, false},
      {"FIN off", [&app] { return app.iQrtConfigDesabilitarFIN(3, 0, 0, 0, 1, 2); },
       {kFinOffCode, {"3", "", "", "", "", "2"}}, false},
      {"payment form", [&app] { return app.iQrtConfigFormaPagamento(20, "Cart\xE3o", 1); },
       {0x54, {"20", "Cart\xC6o", "1"}}, false},
      {"totaliser", [&app] { return app.iQrtConfigTotalizadorNaoFiscal(30, "Recarga", "+"); },
       {0x55, {"30", "Recarga", "+"}}, false},
      {"report", [&app] { return app.iQrtConfigRelatorioGerencial(0, "Rel\xF3gio"); },
       {0x56, {"0", "Rel\xA2gio"}}, false},
      {"key", [&app] { return app.iQrtConfigChavePublicaFisco("AB\xE9", "01"); },
       {0x59, {"AB\xE9", "01"}}, false},
      {"address", [&app] { return app.iQrtConfigEnderecoTransmissaoEletronica("http://x"); },
       {0x5A, {"http://x"}}, false},
      {"shop", [&app] { return app.iQrtConfigLoja("0001"); }, {0x5B, {"0001"}}, false},
      {"ECF number", [&app] { return app.iQrtConfigNumeroECF("001"); }, {0x5C, {"001"}}, true},
      {"user data", [&app] { return app.iQrtConfigInformacoesUsuario("Jo\xE3o", "", "Rua"); },
       {0x5D, {"Jo\xC6o", "", "Rua"}}, true},
      {"documents", [&app] { return app.iQrtConfigQuantidadeDocumentosAutorizados("12"); },
       {0x5E, {"12"}}, true},
      {"CNPJ IE IM",
       [&app] { return app.iQrtConfigCNPJIEIM("11222333000181", "IE", "IM", "RJ", "001", 1, "X"); },
       {0x5F, {"11222333000181", "IE", "IM", "RJ", "001", "1", "X"}}, true},
      {"currency", [&app] { return app.iQrtConfigSimboloMoeda("R$"); }, {0x62, {"R$"}}, true},
      {"clock", [&app] { return app.iQrtConfigRelogio("15122026", "033000", "1"); },
       {0x65, {"15122026", "033000", "1"}}, true},
      // The id loses its punctuation and no character of it is converted.
      {"footer",
       [&app] { return app.iQrtConfigDadosConsumidorRodape("12.345.678/0001-9\xE9", "Jo\xE3o", "Rua"); },
       {0x95, {"123456780001\x39\xE9", "Jo\xC6o", "Rua"}}, true},
      {"operator", [&app] { return app.iQrtConfigOperador("Ana"); }, {0x9A, {"Ana"}}, true},
      {"GT coding", [&app] { return app.iQrtConfigCodificacaoGT("ABCDEFGHIJ"); },
       {0x9B, {"ABCDEFGHIJ"}}, true},
      {"logo", [&app] { return app.iQrtConfigLogotipo("0A1b", 4, "12"); },
       {0x1A, {"99", std::string("41&\x12\x0A\x1B", 6)}}, false},
      {"logo switch", [&app] { return app.iQrtHabilitaLogotipo(7); },
       {0x1A, {"99", std::string("42&\x01\x07", 5)}}, false},
      {"enter MIL", [&app] { return app.iQrtEntrarMIL("15122026", "033000", "1", "X"); },
       {0x46, {"15122026", "033000", "1", "X"}}, true},
      {"leave MIL", [&app] { return app.iQrtSairMIL(); }, {0x47, {}}, true},
      {"leave MIT", [&app] { return app.iQrtSairMIT("a", "b", "c", "d", "e", "f"); },
       {0x47, {"a", "b", "c", "d", "e", "f"}}, true},
  };
}

// Runs the whole table on one application, so a setting left behind by one operation would show in
// the next one's request or status.
TEST_F(QrtConfigurationOpsTest, EachOperationSendsItsFields) {
  for (const stOperation& op : Operations(App())) {
    SCOPED_TRACE(op.szName);
    EXPECT_EQ(op.run(), 0);
    // Comparing whole lists also proves that no information query went ahead of the command and
    // that it was sent just once.
    EXPECT_EQ(AllRequests(), std::vector<stSentCommand>{op.sent});
    EXPECT_EQ(Status(), kPlainSuccess);
    EXPECT_EQ(App().command.QrtOperand(), 0);
  }
}

// Two failures are tried on each operation. When the link fails, the two kinds differ in what they
// return but leave the same status; when the printer refuses, they do not differ at all.
TEST_F(QrtConfigurationOpsTest, LinkOperationsAnswerTheLinkFailureItself) {
  for (const stOperation& op : Operations(App())) {
    SCOPED_TRACE(op.szName);
    // Ten silences are meant to outlast the link's own repetitions. The ones left over are cleared
    // before the refusal, which needs a working link.
    m_sim.QueueFault(eSimFault::kSilence, 10);
    EXPECT_EQ(op.run(), op.bLinkResult ? kLinkTimeout : 1);
    m_sim.ClearFaults();
    // No reply arrived, so every printer word in the status is zero and only the link result is
    // set.
    EXPECT_EQ(Status(), (stStatusSeen{kLinkTimeout, 0, 0, 0, 0}));
    // A refusal gives 1 in both kinds.
    m_sim.QueueQrtReply(op.sent.bCode, Refusal());
    // The refusal came over a working link: the link result is 0 and the reason stands in the last
    // word, 0x0202. The 0xC000 before it is what a reply without state flags gives.
    EXPECT_EQ(op.run(), 1);
    EXPECT_EQ(Status(), (stStatusSeen{0, 0, 0, 0xC000, 0x0202}));
    m_sim.ClearTrace();
  }
}

// Covers the values at the edges of each conversion. A rate is padded to four digits, so 5 becomes
// 0005. The logo switch sends an on/off byte and a number byte: 99 gives 01 99, its decimal digits
// packed into one byte, while 0 and anything below give 00 01. An id of blanks and punctuation
// loses the dot, dash and slash but keeps its two blanks.
TEST_F(QrtConfigurationOpsTest, NumbersAndSwitchesAsThePrinterTakesThem) {
  struct stCase {
    const char* szName;
    std::function<int()> run;
    stSentCommand sent;
  };
  const std::vector<stCase> cases = {
      {"rate of one digit", [this] { return App().iQrtConfigAliquota(3, "S", 5); },
       {kRateCode, {"3", "S", "0005"}}},
      {"rate 9999", [this] { return App().iQrtConfigAliquota(30, "T", 9999); },
       {kRateCode, {"30", "T", "9999"}}},
      {"FIN all off", [this] { return App().iQrtConfigHabilitarFIN(0, 0, 1, 1, 0, 1); },
       {kFinOnCode, {"", "", "", "", "", ""}}},
      {"logo switch 0", [this] { return App().iQrtHabilitaLogotipo(0); },
       {0x1A, {"99", std::string("42&\x00\x01", 5)}}},
      {"logo switch below 0", [this] { return App().iQrtHabilitaLogotipo(-5); },
       {0x1A, {"99", std::string("42&\x00\x01", 5)}}},
      {"logo switch 99", [this] { return App().iQrtHabilitaLogotipo(99); },
       {0x1A, {"99", std::string("42&\x01\x99", 5)}}},
      // Only the counted digits go; what follows them is not looked at.
      {"logo number 0 and a count short of the text",
       [this] { return App().iQrtConfigLogotipo("1cG", 2, "0"); },
       {0x1A, {"99", std::string("41&\x00\x1C", 5)}}},
      {"logo of no byte", [this] { return App().iQrtConfigLogotipo("", 0, "99"); },
       {0x1A, {"99", std::string("41&\x99", 4)}}},
      {"id of blanks and punctuation",
       [this] { return App().iQrtConfigDadosConsumidorRodape(" .-/ ", "", ""); },
       {0x95, {"  ", "", ""}}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(c.run(), 0);
    // A logo with a count of 0 is still sent, with its number byte and no logo bytes, so an empty
    // logo is not treated as an error.
    EXPECT_EQ(AllRequests(), std::vector<stSentCommand>{c.sent});
  }
}

TEST_F(QrtConfigurationOpsTest, ChecksStopTheCommandBeforeAnythingIsSent) {
  // Each string is exactly as long as its limit allows. The accepted calls matter as much as the
  // refused ones: with the refusals alone, a limit set too low would go unnoticed.
  const std::string s15(15, 'n'), s20(20, 'i'), s30(30, 'm'), s40(40, 'u'), s79(79, 'r');
  const std::string s84(84, 'm'), s120(120, 'u');
  // One character more is the shortest text that must fail, as 84 becomes 85 for the message. The
  // string it returns lives until the end of the calling expression, so its c_str is valid
  // throughout the operation.
  auto longer = [](const std::string& s) { return s + "x"; };
  // The texts at their limit pass.
  ASSERT_EQ(App().iQrtConfigMensagemAplicacao(s84.c_str()), 0);
  ASSERT_EQ(App().iQrtConfigFormaPagamento(1, s15.c_str(), 0), 0);
  ASSERT_EQ(App().iQrtConfigInformacoesUsuario(s40.c_str(), s40.c_str(), s120.c_str()), 0);
  ASSERT_EQ(App().iQrtConfigDadosConsumidorRodape(s20.c_str(), s30.c_str(), s79.c_str()), 0);
  ASSERT_EQ(App().iQrtConfigOperador(s20.c_str()), 0);
  // The accepted calls above did send commands; they are dropped here so that they do not count
  // against the calls that must send nothing.
  m_sim.ClearTrace();
  char szKeep[8] = "keep";
  // The last value of each row is the expected argument error. Its high byte is 01 for a missing
  // text and 07 for an unacceptable one, and the low byte names a position. A number out of range
  // mostly gives 0, though the logo switch at 100 gives 0x0701. Missing texts are looked for
  // before ranges: rate index 31 with a null kind gives 0x0102, and so does payment form 21 with a
  // null name and switch 2. For the logo, a bad count is 0x0702, a bad digit 0x0701 and a bad
  // number 0x0703.
  ExpectStopped({
      {"message missing", [this] { return App().iQrtConfigMensagemAplicacao(nullptr); }, 0x0102},
      {"message of 85", [&] { return App().iQrtConfigMensagemAplicacao(longer(s84).c_str()); },
       0x0702},
      {"daylight saving 2", [this] { return App().iQrtConfigHorarioVerao(2); }, 0},
      {"rate kind missing, index out of range",
       [this] { return App().iQrtConfigAliquota(31, nullptr, 1); }, 0x0102},
      {"rate index 31", [this] { return App().iQrtConfigAliquota(31, "T", 1); }, 0},
      {"rate 10000", [this] { return App().iQrtConfigAliquota(1, "T", 10000); }, 0},
      {"FIN 4 first", [this] { return App().iQrtConfigHabilitarFIN(4, 0, 0, 0, 0, 0); }, 0},
      {"FIN 4 last", [this] { return App().iQrtConfigHabilitarFIN(0, 0, 0, 0, 0, 4); }, 0},
      {"FIN off 4", [this] { return App().iQrtConfigDesabilitarFIN(0, 0, 4, 0, 0, 0); }, 0},
      {"payment name of 16",
       [&] { return App().iQrtConfigFormaPagamento(1, longer(s15).c_str(), 0); }, 0x0702},
      {"payment name missing", [this] { return App().iQrtConfigFormaPagamento(21, nullptr, 2); },
       0x0102},
      {"payment form 21", [this] { return App().iQrtConfigFormaPagamento(21, "x", 0); }, 0},
      {"payment switch 2", [this] { return App().iQrtConfigFormaPagamento(1, "x", 2); }, 0},
      {"totaliser kind missing",
       [this] { return App().iQrtConfigTotalizadorNaoFiscal(1, "x", nullptr); }, 0x0103},
      {"totaliser name of 16",
       [&] { return App().iQrtConfigTotalizadorNaoFiscal(1, longer(s15).c_str(), "+"); },
       0x0702},
      {"totaliser 31", [this] { return App().iQrtConfigTotalizadorNaoFiscal(31, "x", "+"); }, 0},
      {"report name of 16",
       [&] { return App().iQrtConfigRelatorioGerencial(1, longer(s15).c_str()); }, 0x0702},
      {"report 31", [this] { return App().iQrtConfigRelatorioGerencial(31, "x"); }, 0},
      {"key second missing", [this] { return App().iQrtConfigChavePublicaFisco("a", nullptr); },
       0x0102},
      {"address missing",
       [this] { return App().iQrtConfigEnderecoTransmissaoEletronica(nullptr); }, 0x0101},
      {"shop missing", [this] { return App().iQrtConfigLoja(nullptr); }, 0x0101},
      {"ECF number missing", [this] { return App().iQrtConfigNumeroECF(nullptr); }, 0x0101},
      {"user third missing",
       [this] { return App().iQrtConfigInformacoesUsuario("a", "b", nullptr); }, 0x0103},
      {"user first of 41",
       [&] { return App().iQrtConfigInformacoesUsuario(longer(s40).c_str(), "", ""); }, 0x0701},
      {"user third of 121",
       [&] { return App().iQrtConfigInformacoesUsuario("", "", longer(s120).c_str()); },
       0x0703},
      {"documents missing",
       [this] { return App().iQrtConfigQuantidadeDocumentosAutorizados(nullptr); }, 0x0101},
      {"CNPJ argument 7 missing",
       [this] { return App().iQrtConfigCNPJIEIM("a", "b", "c", "d", "e", 0, nullptr); }, 0x0107},
      {"CNPJ switch 2", [this] { return App().iQrtConfigCNPJIEIM("a", "b", "c", "d", "e", 2, "g"); },
       0},
      {"currency missing", [this] { return App().iQrtConfigSimboloMoeda(nullptr); }, 0x0101},
      {"clock third missing", [this] { return App().iQrtConfigRelogio("a", "b", nullptr); }, 0x0103},
      {"footer id of 21",
       [&] { return App().iQrtConfigDadosConsumidorRodape(longer(s20).c_str(), "", ""); },
       0x0701},
      {"footer name of 31",
       [&] { return App().iQrtConfigDadosConsumidorRodape("", longer(s30).c_str(), ""); },
       0x0702},
      {"footer address of 80",
       [&] { return App().iQrtConfigDadosConsumidorRodape("", "", longer(s79).c_str()); },
       0x0703},
      {"operator of 21", [&] { return App().iQrtConfigOperador(longer(s20).c_str()); }, 0x0701},
      {"GT coding missing", [this] { return App().iQrtConfigCodificacaoGT(nullptr); }, 0x0101},
      {"MIL argument 4 missing", [this] { return App().iQrtEntrarMIL("a", "b", "c", nullptr); },
       0x0104},
      {"MIT argument 6 missing",
       [this] { return App().iQrtSairMIT("a", "b", "c", "d", "e", nullptr); }, 0x0106},
      {"logo missing", [this] { return App().iQrtConfigLogotipo(nullptr, 2, "1"); }, 0x0101},
      {"logo number missing", [this] { return App().iQrtConfigLogotipo("00", 2, nullptr); }, 0x0103},
      {"logo number 100", [this] { return App().iQrtConfigLogotipo("00", 2, "100"); }, 0x0703},
      {"logo number below 0", [this] { return App().iQrtConfigLogotipo("00", 2, "-1"); }, 0x0703},
      {"logo count odd", [this] { return App().iQrtConfigLogotipo("000", 3, "1"); }, 0x0702},
      {"logo count above the text", [this] { return App().iQrtConfigLogotipo("0011", 6, "1"); },
       0x0702},
      {"logo count below 0", [this] { return App().iQrtConfigLogotipo("00", -2, "1"); }, 0x0702},
      {"logo G among the counted digits",
       [this] { return App().iQrtConfigLogotipo("0G11", 4, "1"); }, 0x0701},
      {"logo switch 100", [this] { return App().iQrtHabilitaLogotipo(100); }, 0x0701},
  }, szKeep);
}

// The switch depends on the firmware build, so a build that is not known has to be read before the
// command can go out. If that read fails, the operation ends there.
TEST_F(QrtConfigurationOpsTest, LogoSwitchReadsAnUnknownBuildFirst) {
  // Known: no read.
  ASSERT_EQ(App().iQrtHabilitaLogotipo(1), 0);
  // The single request is the switch itself.
  EXPECT_EQ(AllRequests().size(), 1u);

  // Unknown and the printer silent: the read's failure, and the switch is never sent.
  App().iFirmwareBuild = -1;
  // The build is held both as a number and as a text, and both have to be put back to unknown for
  // the operation to ask the printer again.
  App().szFirmwareBuild.MarkUnread();
  // The silence has to cover every attempt of the read; if one got through, the switch could still
  // be sent.
  m_sim.QueueFault(eSimFault::kSilence, 100);
  // The logo switch is one of the operations that answer 1 for a link failure, so the timeout
  // itself is found only in the status record.
  EXPECT_EQ(App().iQrtHabilitaLogotipo(1), 1);
  m_sim.ClearFaults();
  EXPECT_EQ(Status(), (stStatusSeen{kLinkTimeout, 0, 0, 0, 0}));
  std::vector<stSimRequest> requests = m_sim.Requests();
  EXPECT_FALSE(requests.empty()) << "the build was asked";
  for (const stSimRequest& request : requests) {
    // The code cannot identify the switch, since 0x1A also carries information queries such as 99
    // and 38. It is known by its two fields, the second starting with 42 and an ampersand; rfind
    // from position 0 tests just that prefix.
    EXPECT_FALSE(request.qrtFields.size() == 2 && request.qrtFields[1].rfind("42&", 0) == 0);
  }
  // A failed read must not store a made-up build. While it stays at -1, a later call still knows
  // that it has to ask.
  EXPECT_EQ(App().iFirmwareBuild, -1);
}

}  // namespace
}  // namespace norvane::test
