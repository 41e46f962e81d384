// What the configuration operations put on the wire for representative arguments, and the
// arguments they refuse with nothing sent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "operations/output_sizes.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A request as "CCCC/EEEE" followed by its parameter fields, each in brackets; a byte outside
// the printable range shows as \xNN.
std::string Rendered(const stSimRequest& request) {
  std::string sOut = RequestName(request);
  for (const std::string& sParam : request.Params()) {
    sOut += " [";
    // The byte is taken as unsigned: 0xE3 in a signed char would be negative, and %02X would then
    // print FFFFFFE3 instead of E3.
    for (unsigned char c : sParam) {
      if (c >= 0x20 && c < 0x7F) {
        sOut += static_cast<char>(c);
      } else {
        // The longest text written here is four characters and the terminator, as in \xE3, so
        // eight bytes hold it.
        char sz[8];
        std::snprintf(sz, sizeof sz, "\\x%02X", c);
        sOut += sz;
      }
    }
    // An empty field still leaves its brackets, so "[]" tells a field without text from a field
    // that was not sent.
    sOut += "]";
  }
  return sOut;
}

// Connects the library to the printer simulator before each test and reads back, through Sent(),
// what the operations put on the wire. NewModel() changes the printer model that the next lookup
// finds.
class ConfigurationRequestsTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
  }
  // Another printer data answer, read at the next model lookup.
  void NewModel(const stSimReply& reply) {
    // The new answer alone is not enough: a model already read is kept, so its field is marked
    // unread and time is moved on before the next lookup.
    m_sim.SetReply(0x0402, 0x0000, reply);
    App().szPrinterModel.MarkUnread();
    m_env.Advance(60000);  // past the reuse of the last answer
  }
  // Returns the requests sent since the trace was last emptied and empties it again, so a call
  // whose result is dropped serves to forget earlier requests.
  std::vector<std::string> Sent() {
    std::vector<std::string> sent;
    for (const stSimRequest& request : m_sim.Requests()) sent.push_back(Rendered(request));
    m_sim.ClearTrace();
    return sent;
  }
};

// One row: a call, or several calls whose results are added up, with the complete list of requests
// expected from it. With an expected sum of 0, a call that returns 1 shows in the result.
struct stRequestCase {
  const char* szWhat;
  int32_t iBuild;  // the firmware build known to the library
  std::function<int(CNorvaneApp&)> call;
  int iResult;
  std::vector<std::string> sent;
};

TEST_F(ConfigurationRequestsTest, EachOperationSendsItsCodeExtensionWordAndFields) {
  const std::string s45(45, 'R');
  // The 25 characters are 2 blanks, 13 of name, 5 blanks and 5 letters. Cutting to 20 first drops
  // XYZWQ, and trimming then leaves the 13 of the name. Trimming first would leave 23 characters,
  // and the cut to 20 would keep "XY" at the end.
  const std::string sOperator25 = std::string("  JOSE DA SILVA") + std::string(5, ' ') + "XYZWQ";
  const stRequestCase kCases[] = {
      {"tax rate, ISS", 310, [](CNorvaneApp& a) { return a.iConfigAliquota("0500", 1); }, 0,
       {"0540/0001 [0500]"}},
      {"tax rate, ICMS", 310, [](CNorvaneApp& a) { return a.iConfigAliquota("1800", 0); }, 0,
       {"0540/0000 [1800]"}},
      {"payment form with the flag", 310,
       [](CNorvaneApp& a) { return a.iConfigFormaPagamento(1, "05", "Cart\xE3o"); }, 0,
       {"050C/0001 [05] [Cart\\xC6o]"}},
      {"report name of 45 characters cut to 40", 310,
       [&](CNorvaneApp& a) { return a.iConfigRelatorioGerencial(s45.c_str()); }, 0,
       {"0570/0000 [" + std::string(40, 'R') + "]"}},
      {"totaliser name of 45 characters cut to 40", 310,
       [&](CNorvaneApp& a) {
         // The number output has to be there even though only the request is looked at, because a
         // null one is refused before anything is sent.
         int iNumber = 0;
         return a.iConfigTotalizadorNaoFiscal(s45.c_str(), &iNumber);
       },
       0, {"0572/0000 [" + std::string(40, 'R') + "]"}},
      {"deletions send their text uncut and untranslated", 310,
       [&](CNorvaneApp& a) {
         // Unlike the additions above, a deletion sends 45 characters as 45, and the byte E3 goes
         // out as E3, where adding the payment form turned it into C6.
         return a.iDeleteVat("T18") + a.iDeleteManagerReport(s45.c_str()) +
                a.iDeletePayment("Cart\xE3o") + a.iDeleteNonFiscal("LUZ");
       },
       0, {"0541/0000 [T18]", "0574/0000 [" + s45 + "]", "050E/0000 [Cart\\xE3o]",
           "0576/0000 [LUZ]"}},
      {"clock with its option", 310,
       [](CNorvaneApp& a) {
         // The option travels as the extension word, not as a field: 5 gives 0001 and 0 gives
         // 0000.
         return a.iAjustarRelogio("25122026", "101500", 5) +
                a.iAjustarRelogio("25122026", "101500", 0);
       },
       0, {"0501/0001 [25122026] [101500]", "0501/0000 [25122026] [101500]"}},
      {"clock, a leap day in the short form, goes out as written", 310,
       [](CNorvaneApp& a) { return a.iAjustarRelogio("290228", "235959", 0); }, 0,
       {"0501/0000 [290228] [235959]"}},
      {"spacing between documents", 310,
       [](CNorvaneApp& a) { return a.iConfigEspacoEntreDocumentos("5"); }, 0, {"0752/0000 [5]"}},
      {"paper cut", 310,
       [](CNorvaneApp& a) { return a.iConfigCortePapel(7) + a.iConfigCortePapel(0); }, 0,
       {"0754/0001", "0754/0000"}},
      {"ISS discount takes only 1 as on", 310,
       [](CNorvaneApp& a) { return a.iConfigurarDescontoISS(2) + a.iConfigurarDescontoISS(1); },
       0, {"0512/0000", "0512/0001"}},
      {"serial speed 57600", 310, [](CNorvaneApp& a) { return a.iConfigSerialImpressora("57600"); },
       0, {"000A/0003"}},
      {"logo switch, build 297", 297,
       [](CNorvaneApp& a) {
         // At build 297 the modes 1 and 2 both become extension 0001. The form without EX takes 9
         // as plain "on" and sends what mode 1 sends.
         return a.iConfigHabilitaLogotipoEX(0) + a.iConfigHabilitaLogotipoEX(1) +
                a.iConfigHabilitaLogotipoEX(2) + a.iConfigHabilitaLogotipo(9);
       },
       0, {"0591/0000", "0591/0001", "0591/0001", "0591/0001"}},
      {"logo switch, build 300", 300,
       [](CNorvaneApp& a) {
         // From this build's row on, the modes are told apart: 1 goes out as 0003 and 2 as 0005.
         // The 9 given to the form without EX again sends the same as mode 1.
         return a.iConfigHabilitaLogotipoEX(0) + a.iConfigHabilitaLogotipoEX(1) +
                a.iConfigHabilitaLogotipoEX(2) + a.iConfigHabilitaLogotipo(9);
       },
       0, {"0591/0000", "0591/0003", "0591/0005", "0591/0003"}},
      {"logo switch, build 310", 310,
       [](CNorvaneApp& a) {
         // Same mapping as build 300. The last call passes 0 this time, which shows that the form
         // without EX can also switch the logo off.
         return a.iConfigHabilitaLogotipoEX(0) + a.iConfigHabilitaLogotipoEX(1) +
                a.iConfigHabilitaLogotipoEX(2) + a.iConfigHabilitaLogotipo(0);
       },
       0, {"0591/0000", "0591/0003", "0591/0005", "0591/0000"}},
      {"logo picture and text", 310,
       [](CNorvaneApp& a) { return a.iConfigLogotipo("0aFF1B7e", 6, "LOGO"); }, 0,
       {"0520/0000 [\\x0A\\xFF\\x1B] [LOGO]"}},
      {"operator of 25 characters: its first 20 less the blanks at its ends", 310,
       [&](CNorvaneApp& a) { return a.iConfigOperador(sOperator25.c_str(), 0); }, 0,
       {"0550/0000 [JOSE DA SILVA]"}},
      {"rounding mode A", 310,
       [](CNorvaneApp& a) { return a.iConfigRoundTruncManufact("Arredonda", "1"); }, 0,
       {"0509/0001 [1]"}},
      {"rounding mode T", 310,
       [](CNorvaneApp& a) { return a.iConfigRoundTruncManufact("T", "0"); }, 0,
       {"0509/0000 [0]"}},
      {"fiscalization, both forms the same request", 310,
       [](CNorvaneApp& a) {
         // The six texts go out in array order as six fields. The expected list also holds a
         // printer data query, 0402/0000, between the two equal 0503 requests.
         const char* const aszTexts[6] = {"1", "2", "3", "4", "5", "6"};
         return a.iFiscalize(aszTexts) + a.iFiscalizeEX(aszTexts);
       },
       0, {"0503/0000 [1] [2] [3] [4] [5] [6]", "0402/0000", "0503/0000 [1] [2] [3] [4] [5] [6]"}},
      {"DS key as bytes", 310, [](CNorvaneApp& a) { return a.iSetDSKey("A1b20C"); }, 0,
       {"0521/0000 [\\xA1\\xB2\\x0C]"}},
      {"one-text settings", 310,
       [](CNorvaneApp& a) {
         // The texts here go out unchanged, and the two decimal places travel as two fields of one
         // request, not as two requests.
         return a.iEnableDSKey("k") + a.iEnableFiscalize("f") + a.iSetCurrencySymbol("R$") +
                a.iConfigIM("123") + a.iConfigDecimalPlaces("2", "3");
       },
       0, {"0525/0000 [k]", "0506/0000 [f]", "0580/0000 [R$]", "050A/0000 [123]",
           "0508/0000 [2] [3]"}},
      {"commands without fields", 310,
       [](CNorvaneApp& a) { return a.iSetNewMFD() + a.iConfirmFiscalize(); }, 0,
       {"0412/0000", "0505/0000"}},
  };
  for (const stRequestCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    // Set for each row and before the call, since the logo rows get different extension words from
    // the same arguments depending on this number.
    App().iFirmwareBuild = c.iBuild;
    // Drops what is still in the trace, so that the comparison below sees this row's requests
    // only.
    Sent();
    EXPECT_EQ(c.call(App()), c.iResult);
    // The whole list is compared, in order, so an additional query or a missing request fails the
    // row as much as a wrong field does.
    EXPECT_EQ(Sent(), c.sent);
  }
}

TEST_F(ConfigurationRequestsTest, MalformedArgumentsAreRefusedWithNothingSent) {
  // One refused call and the parameter error it leaves. There is no field for the result because
  // the loop expects 1 from each row.
  struct stRefusal {
    const char* szWhat;
    std::function<int(CNorvaneApp&)> call;
    // The low byte follows the position of the argument: in iSetDSKeyEX the key is 1, so a missing
    // second output gives 0x0103. The payment-form row differs: the name stands third in the call
    // but gives 0x0102, the flag in front of it not being counted.
    int32_t iParamError;
  };
  // One buffer stands in for several outputs at once. That is enough here because these calls are
  // refused and its content is not looked at.
  char szOut[33] = "";
  const stRefusal kCases[] = {
      {"DS key of odd length", [](CNorvaneApp& a) { return a.iSetDSKey("A1B"); }, 0x0701},
      {"DS key with a non-hexadecimal character",
       [](CNorvaneApp& a) { return a.iSetDSKey("A1G2"); }, 0x0701},
      {"DS key EX of odd length",
       [&](CNorvaneApp& a) {
         // All five outputs are present, so the odd length of "ABC" is the only thing left to
         // refuse.
         return a.iSetDSKeyEX("ABC", {szOut, szOut, szOut, szOut, szOut});
       },
       0x0701},
      {"logo count odd", [](CNorvaneApp& a) { return a.iConfigLogotipo("0A0B", 3, "x"); }, 0x0702},
      {"logo count beyond its text",
       [](CNorvaneApp& a) { return a.iConfigLogotipo("0A0B", 6, "x"); }, 0x0702},
      {"logo count negative", [](CNorvaneApp& a) { return a.iConfigLogotipo("0A", -2, "x"); },
       0x0702},
      {"logo with a non-hexadecimal character",
       [](CNorvaneApp& a) { return a.iConfigLogotipo("0AZB", 4, "x"); }, 0x0701},
      {"missing logo text", [](CNorvaneApp& a) { return a.iConfigLogotipo("0A", 2, nullptr); },
       0x0103},
      {"missing payment-form name",
       [](CNorvaneApp& a) { return a.iConfigFormaPagamento(0, "05", nullptr); }, 0x0102},
      {"missing totaliser number output",
       [](CNorvaneApp& a) { return a.iConfigTotalizadorNaoFiscal("LUZ", nullptr); }, 0x0102},
      {"missing fourth confirmation output",
       [&](CNorvaneApp& a) {
         // The outputs are the only arguments, so the fourth one missing is reported with 4 in the
         // low byte.
         return a.iConfirmFiscalizeEX({szOut, szOut, szOut, nullptr, szOut, szOut});
       },
       0x0104},
      {"missing DS-key output",
       [&](CNorvaneApp& a) { return a.iSetDSKeyEX("AB", {szOut, nullptr, szOut, szOut, szOut}); },
       0x0103},
      {"missing seventh user text",
       [](CNorvaneApp& a) {
         // Only a null text is refused. An empty one is accepted and sent as an empty field, as
         // the fifth text of the user data test shows.
         return a.iConfigurarUsuario({"1", "2", "3", "4", "5", "6", nullptr});
       },
       0x0107},
      {"missing speed", [](CNorvaneApp& a) { return a.iConfigSerialImpressora(nullptr); }, 0x0601},
      {"missing file name",
       [](CNorvaneApp& a) { return a.iConfigRenomeiaAtoCotepe(nullptr, 2, 0); }, 0x0101},
      {"clock on the 32nd", [](CNorvaneApp& a) { return a.iAjustarRelogio("32012024", "101500", 0); },
       0x0201},
      {"clock on 29 February of a common year",
       [](CNorvaneApp& a) { return a.iAjustarRelogio("290227", "101500", 0); }, 0x0201},
      {"clock date with slashes, a form the printer does not take",
       [](CNorvaneApp& a) { return a.iAjustarRelogio("25/12/2026", "101500", 0); }, 0x0201},
      {"clock date missing", [](CNorvaneApp& a) { return a.iAjustarRelogio(nullptr, "101500", 0); },
       0x0101},
      {"clock at 25 o'clock", [](CNorvaneApp& a) { return a.iAjustarRelogio("25122026", "250000", 0); },
       0x0302},
      {"clock time with colons",
       [](CNorvaneApp& a) { return a.iAjustarRelogio("25122026", "10:15:00", 0); }, 0x0302},
      {"clock time empty", [](CNorvaneApp& a) { return a.iAjustarRelogio("25122026", "", 0); },
       0x0302},
  };
  for (const stRefusal& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    // The status is cleared before each row because neighbouring rows expect the same code: a
    // 0x0701 left by the row before would hide a refusal that recorded nothing.
    App().SetStatusAll({});
    EXPECT_EQ(c.call(App()), 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
    EXPECT_EQ(Sent(), std::vector<std::string>{});
  }
}

TEST_F(ConfigurationRequestsTest, ASpeedOutsideTheTableIsRefusedLeavingTheStatusAsItWas) {
  // The return code and both status words are nonzero, so a status that was reset to zero later
  // could not pass for one left alone.
  m_sim.SetReply(0x0502, 0x0000, Reply({}, 0x0A01, 0x1234, 0x0040));
  char szDate[kDateTimeSize];
  EXPECT_EQ(App().iObterHoraRelogio(szDate), 1);  // any command that leaves a status behind
  // A copy is kept, not a reference, so that the call under test cannot change both sides of the
  // comparison.
  const stLastStatus before = App().LastStatus();
  Sent();
  // 4800 is a well-formed text that has no entry in the speed table. It differs from a null speed,
  // which records the parameter error 0x0601.
  EXPECT_EQ(App().iConfigSerialImpressora("4800"), 1);
  EXPECT_EQ(Sent(), std::vector<std::string>{});
  const stLastStatus after = App().LastStatus();
  EXPECT_EQ(after.iLinkResult, before.iLinkResult);
  EXPECT_EQ(after.iReturnCode, before.iReturnCode);
  EXPECT_EQ(after.iPrinterStatus, before.iPrinterStatus);
}

TEST_F(ConfigurationRequestsTest, UserDataIsCutByTheGenerationOfTheModel) {
  const std::string s60(60, 'U');
  // Texts 1 to 4 and 6 are 60 characters long, beyond either limit, so the sixth shows that the
  // cut stops after the fourth. The fifth is empty and must still go out, to keep the seventh in
  // its place.
  const char* const aszTexts[7] = {s60.c_str(), s60.c_str(), s60.c_str(), s60.c_str(), "",
                                   s60.c_str(), "7"};
  NewModel(PrinterData("KV01000001", "RQ-P59 DIDOZ"));
  EXPECT_EQ(App().iConfigurarUsuario(aszTexts), 0);
  const std::string s56 = "[" + std::string(56, 'U') + "]";
  // Only the last request is compared, as the model may have to be asked for before the data goes
  // out.
  EXPECT_EQ(Sent().back(), "0504/0000 " + s56 + " " + s56 + " " + s56 + " " + s56 + " [] [" +
                               s60 + "] [7]")
      << "generation 3: 56 characters, texts 5 to 7 unchanged";

  // The printer data query now answers with an error return code. The operation still succeeds and
  // falls back to the shorter cut.
  NewModel(Reply({}, 0x0A01));
  EXPECT_EQ(App().iConfigurarUsuario(aszTexts), 0);
  const std::string s40 = "[" + std::string(40, 'U') + "]";
  EXPECT_EQ(Sent().back(), "0504/0000 " + s40 + " " + s40 + " " + s40 + " " + s40 + " [] [" +
                               s60 + "] [7]")
      << "a model that cannot be read: 40 characters";
}

TEST_F(ConfigurationRequestsTest, TheOperatorAlreadySetIsOnlyAskedFor) {
  // With the build known, no query for it gets into the request lists compared below.
  App().iFirmwareBuild = 310;
  m_sim.SetReply(0x0551, 0x0000, Reply({"JOSE"}));
  // The blanks are trimmed before the comparison, so "  JOSE  " equals the JOSE the printer
  // reports and no 0550 follows. The second argument asks for this check: the request table passes
  // 0 and gets the 0550 without a query.
  EXPECT_EQ(App().iConfigOperador("  JOSE  ", 1), 0);
  EXPECT_EQ(Sent(), std::vector<std::string>{"0551/0000"});
  // Nothing was changed on the printer, so no segmented-cache step is taken either.
  EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{});

  // MARIA differs from the JOSE still answered by the simulator, so the query is followed by the
  // name and then by the step after a success.
  EXPECT_EQ(App().iConfigOperador("MARIA", 1), 0);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0551/0000", "0550/0000 [MARIA]"}));
  EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{"AfterDocumentB"});

  m_sim.SetReply(0x0551, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iConfigOperador("MARIA", 1), 1);
  EXPECT_EQ(Sent(), std::vector<std::string>{"0551/0000"}) << "a failed query sends no name";
}

TEST_F(ConfigurationRequestsTest, ConfirmationAndDsKeyOutputsFollowTheirWidths) {
  // The widths are 32, 20, 20, 10, 8 and 8. Shorter answers are padded with blanks on the left and
  // longer ones keep their first characters: "4444" gets 6 blanks, and "123456789" loses its 9.
  m_sim.SetReply(0x0505, 0x0000,
                 Reply({"ABC", std::string(25, 'x'), "22", "4444", "55555", "123456789"}));
  char aszOut[6][40];
  // The buffers start with a known text, so an output that was not written can be recognised.
  for (auto& sz : aszOut) std::snprintf(sz, sizeof sz, "caller");
  EXPECT_EQ(App().iConfirmFiscalizeEX({aszOut[0], aszOut[1], aszOut[2], aszOut[3], aszOut[4],
                                       aszOut[5]}),
            0);
  EXPECT_EQ(std::string(aszOut[0]), std::string(29, ' ') + "ABC");
  EXPECT_EQ(std::string(aszOut[1]), std::string(20, 'x'));
  EXPECT_EQ(std::string(aszOut[2]), std::string(18, ' ') + "22");
  EXPECT_EQ(std::string(aszOut[3]), "      4444");
  EXPECT_EQ(std::string(aszOut[4]), "   55555");
  EXPECT_EQ(std::string(aszOut[5]), "12345678");

  // The failing answer carries a field as well. If outputs were filled before the return code is
  // looked at, "NEW" would replace the earlier text.
  m_sim.SetReply(0x0505, 0x0000, Reply({"NEW"}, 0x0A01));
  EXPECT_EQ(App().iConfirmFiscalizeEX({aszOut[0], aszOut[1], aszOut[2], aszOut[3], aszOut[4],
                                       aszOut[5]}),
            1);
  EXPECT_EQ(std::string(aszOut[0]), std::string(29, ' ') + "ABC") << "untouched on failure";

  // The DS key's outputs: written by a generation 3 printer, left as passed by the others.
  NewModel(PrinterData("KV01000001", "RQ-P59 RIDI"));
  m_sim.SetReply(0x0521, 0x0000, Reply({"K1", "K2", "K3", "K4", "K5"}));
  char aszKey[5][40];
  for (auto& sz : aszKey) std::snprintf(sz, sizeof sz, "caller");
  // This printer runs before the generation 3 one because the buffers must still hold "caller" for
  // the check. The simulator answers five fields in both cases, so only the model decides whether
  // they are copied.
  EXPECT_EQ(App().iSetDSKeyEX("A1B2", {aszKey[0], aszKey[1], aszKey[2], aszKey[3], aszKey[4]}), 0);
  for (auto& sz : aszKey) EXPECT_STREQ(sz, "caller") << "generation 2 printer";

  NewModel(PrinterData("KV01000001", "RQ-P52 DIDOZ"));
  EXPECT_EQ(App().iSetDSKeyEX("A1B2", {aszKey[0], aszKey[1], aszKey[2], aszKey[3], aszKey[4]}), 0);
  // Same layout as above: K1 is padded to 32 characters, K4 to 10 and K5 to 8.
  EXPECT_EQ(std::string(aszKey[0]), std::string(30, ' ') + "K1");
  EXPECT_EQ(std::string(aszKey[3]), std::string(8, ' ') + "K4");
  EXPECT_EQ(std::string(aszKey[4]), "      K5");
}

}  // namespace
}  // namespace norvane::test
