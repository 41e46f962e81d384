// The fiscal ticket's end against the printer simulator: subtotal, payments by code and by
// name, the message lines and their rules, the application message and the close; and the
// steps the ticket's exports run around their operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norvane.h"
#include "operations/ticket_sizes.h"
#include "ticket_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Checks what the library sends, records and returns when a ticket is subtotalled, paid, given its
// messages and closed, against a scripted simulator. The first fixture starts from an open ticket
// and calls the operations directly; the second goes through the exported functions and also
// compares the lines they log. LastParams and Extensions read a command's requests without
// consuming them, while Requests and CallLines hand over only what came since they were last
// called, which is why a bare Requests() stands before some operations. Scripted replies stay in
// force until replaced, so later steps of a test build on earlier ones.
class TicketClosingTest : public CTicketTest {
 protected:
  // The printer holds the ticket these calls end: open, with an item of 1,00.
  void SetUp() override {
    CTicketTest::SetUp();
    TicketOpenOnThePrinter();
  }
  // The lines are padded to eight because the operation is handed an array of eight texts; those
  // not given are therefore empty strings, not null. The pointers stay valid since the vector is
  // not touched after the resize.
  int Message(std::vector<std::string> lines) {
    lines.resize(8);
    const char* aszLines[8];
    for (int i = 0; i < 8; ++i) aszLines[i] = lines[i].c_str();
    return App().iImprimirMensagem(aszLines);
  }
};

TEST_F(TicketClosingTest, APaymentIsSentByItsCodeOrFoundByItsName) {
  struct stCase {
    const char* szGiven;
    const char* szSent;
  };
  // One or two digits go out as given, so "1" is not padded. Anything else is matched as a name,
  // letter case included, and sent as its entry number in two digits: CARTAO is entry 2, hence
  // "02". A text that matches no name goes as "21", and so do "1A" and the three digits "123".
  const stCase kCases[] = {{"1", "1"},       {"07", "07"}, {"CARTAO", "02"}, {"DINHEIRO", "01"},
                           {"cartao", "21"}, {"1A", "21"}, {"VALE", "21"},   {"123", "21"}};
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szGiven);
    EXPECT_EQ(App().iPagamento(c.szGiven, "1", 0, "", ""), 0);
    EXPECT_EQ(LastParams(0x0A05).at(0), c.szSent);
    // The amount "1" with 0 decimals becomes "100", the same amount in hundredths.
    EXPECT_EQ(LastParams(0x0A05).at(1), "100");
  }
  // Several cases need the names, yet the count stays at 20 because the entries are kept after the
  // first lookup. The script refuses every entry but 1 and 2, and those refusals do not stop the
  // read early.
  EXPECT_EQ(Extensions(0x0902).size(), 20u) << "the payment forms are read once";
}

TEST_F(TicketClosingTest, PaymentLinesAreSplitOnlyBelowBuild244) {
  // The text has 48 characters, so build 244 must drop the last 8 and end the line at "CARTAO DE".
  const char* szLine = "PARC1DE DEZ VEZES SEM JUROS NO CARTAO DE CREDITO";
  std::vector<std::string> sent;
  for (int iBuild : {243, 244}) {
    App().iFirmwareBuild = iBuild;
    EXPECT_EQ(App().iPagamento("01", "1", 0, szLine, ""), 0);
    sent.push_back(LastParams(0x0A05).at(2));
  }
  EXPECT_EQ(sent[1], std::string(szLine).substr(0, 40)) << "cut to 40 characters";
  // Only a difference is asked of build 243; how the split line looks is not fixed here.
  EXPECT_NE(sent[0], sent[1]);
}

TEST_F(TicketClosingTest, MessageAndApplicationLinesAreSplitOnlyBelowBuild244) {
  const char* szLine = "PARC1DE DEZ VEZES SEM JUROS NO CARTAO DE CREDITO";
  std::vector<std::string> messages;
  std::vector<std::string> appLines;
  for (int iBuild : {243, 244}) {
    App().iFirmwareBuild = iBuild;
    EXPECT_EQ(Message({szLine}), 0);
    messages.push_back(LastParams(0x0A22).at(0));
    EXPECT_EQ(App().iMensagemAplicacao(szLine, ""), 0);
    appLines.push_back(LastParams(0x0A23).at(0));
  }
  // The same 48 characters pass whole as a message line at build 244, while the application line
  // stops after 42, at "CARTAO DE C".
  EXPECT_EQ(messages[1], szLine);
  EXPECT_NE(messages[0], messages[1]);
  EXPECT_EQ(appLines[1], std::string(szLine).substr(0, 42));
  EXPECT_NE(appLines[0], appLines[1]);
}

TEST_F(TicketClosingTest, TheCloseUpdatesTheCacheInTheFormOfItsBuild) {
  for (int iBuild : {299, 300}) {
    SCOPED_TRACE(iBuild);
    App().iFirmwareBuild = iBuild;
    // The recorder is emptied in each round, so exactly one cache call per close is accepted; one
    // left from build 299 would make the second comparison fail.
    m_spreadCache.calls.clear();
    TicketPaidOnThePrinter();
    EXPECT_EQ(App().iFecharCupom(0, 0), 0);
    EXPECT_EQ(m_spreadCache.calls,
              std::vector<std::string>{iBuild >= 300 ? "AfterDocumentB" : "AfterDocument"});
  }
}

TEST_F(TicketClosingTest, APaymentThatCancelledTheTicketIsRecordedAsACancellation) {
  App().stSettings_.bCAT52 = 1;
  m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", "990"}));
  m_sim.SetReply(0x0A05, 0x0000, Reply({}));  // document state 0 after the payment
  // The payment succeeds, but its reply reports no open document, which the operation takes as a
  // cancelled ticket. The journal gets the subtotal, the cancel mark and a consumer entry with
  // empty texts; no AddPayment appears among the calls.
  EXPECT_EQ(App().iPagamento("01", "990", 2, "", ""), 0);
  EXPECT_EQ(m_ticketJournal.Calls(),
            (std::vector<std::string>{"SetDocSubtotal(990)", "MarkCancelled()",
                                      "SetConsumer(, , 0, 4)"}));
  // The record is cleared so that the codes below come from these calls. The low byte is the
  // argument's position: 0x0602 is an empty second one, the amount, and 0x0105 a null fifth one,
  // which may be empty but not null.
  App().SetStatusAll({});
  EXPECT_EQ(App().iPagamento("01", "", 2, "", ""), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0602);
  EXPECT_EQ(App().iPagamento("01", "1", 2, "", nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0105);
}

TEST_F(TicketClosingTest, TheSubtotalFallsBackOnTheStateAndTheLastDocument) {
  struct stCase {
    const char* szGross;
    uint16_t wFiscalStatus;
    const char* szLastKind;
    int iResult;
    const char* szOut;
    uint16_t wReturnCode;
  };
  // A gross of 0 is accepted while a ticket is open, even with "24" as the last document, and also
  // with no ticket open when the last document is "01". With neither, the call fails with return
  // code 0x0102, though the output still reads "0".
  const stCase kCases[] = {
      {"1234", 0, "01", 0, "1234", 0},  {"0", kTicketOpen, "24", 0, "0", 0},
      {"0", 0, "01", 0, "0", 0},        {"0", 0, "24", 1, "0", 0x0102},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szGross);
    m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", c.szGross}));
    m_sim.SetReply(0x0001, 0x0000, Reply({}, 0, 0, c.wFiscalStatus));
    m_sim.SetReply(0x0908, 0x0000, Reply({c.szLastKind, "13032024", "090000", "100"}));
    // The buffer is new and unset in each round, so the operation has to fill it in the failing
    // case too.
    char szSubtotal[kSubtotalSize];
    EXPECT_EQ(App().iObterSubTotal(szSubtotal), c.iResult);
    EXPECT_STREQ(szSubtotal, c.szOut);
    EXPECT_EQ(App().LastStatus().iReturnCode, c.wReturnCode);
  }
}

TEST_F(TicketClosingTest, EveryFourthBlankLineInARunIsSentAsADot) {
  struct stCase {
    std::vector<std::string> lines;
    std::vector<std::string> sent;
  };
  const stCase kCases[] = {
      {{" ", "  ", " ", "   "}, {" ", "  ", " ", ".", "", "", "", ""}},
      {{" ", " ", " ", "X", " "}, {" ", " ", " ", "X", " ", "", "", ""}},
      {{" ", "", " ", " ", " "}, {" ", "", " ", " ", ".", "", "", ""}},
      {{" ", " ", " ", " ", " ", " ", " ", " "}, {" ", " ", " ", ".", " ", " ", " ", "."}},
  };
  for (const stCase& c : kCases) {
    EXPECT_EQ(Message(c.lines), 0);
    EXPECT_EQ(LastParams(0x0A22), c.sent);
  }
}

TEST_F(TicketClosingTest, AMessageTextIsCutIntoLinesAtItsBreaksAnd56Characters) {
  struct stCase {
    std::string sText;
    std::vector<std::string> lines;
  };
  const std::string s60(60, 'x');
  // Two adjacent break characters make one break, be they \r\n or \n\n, so three \n leave one
  // empty line between UM and DOIS. Sixty characters become 56 and 4, and a break straight after a
  // full line of 56 adds no empty line. A ninth line is dropped and the call still returns 0.
  const stCase kCases[] = {
      {"UM\r\nDOIS", {"UM", "DOIS"}},
      {"UM\n\n\nDOIS", {"UM", "", "DOIS"}},
      {"UM\n\nDOIS", {"UM", "DOIS"}},
      {s60, {s60.substr(0, 56), "xxxx"}},
      {std::string(56, 'y') + "\r\nZ", {std::string(56, 'y'), "Z"}},
      {"1\n2\n3\n4\n5\n6\n7\n8\n9", {"1", "2", "3", "4", "5", "6", "7", "8"}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.sText);
    EXPECT_EQ(App().iImprimirMensagemEX(c.sText.c_str()), 0);
    std::vector<std::string> expected = c.lines;
    expected.resize(8);
    EXPECT_EQ(LastParams(0x0A22), expected);
  }
}

TEST_F(TicketClosingTest, ALinesBarCodeServesTheNextMessageOnly) {
  // Slots 0 and 9 lie just outside the eight message lines and are refused. Slot 2 below is the
  // second line, index 1 in what is sent.
  EXPECT_EQ(App().iConfigurarCodigoBarrasMensagem(0, 2, 1, 1, 0, 0), 1);
  EXPECT_EQ(App().iConfigurarCodigoBarrasMensagem(9, 2, 1, 1, 0, 0), 1);
  EXPECT_EQ(App().iConfigurarCodigoBarrasMensagem(2, 0x43, 80, 2, 1, 0), 0);
  EXPECT_EQ(Message({"A", "12345", "<b>x</b>"}), 0);
  std::vector<std::string> sent = LastParams(0x0A22);
  // The prefix ends with the configured values as raw bytes, 80 being 0x50, except that the last 0
  // goes as the character 0x30. The literal is broken in two because the hex escape would
  // otherwise take in the digits 12345.
  EXPECT_EQ(sent.at(1), "\x1B\x80\x43\x50\x02\x01\x30" "12345");
  EXPECT_EQ(Message({"A", "12345"}), 0);
  EXPECT_EQ(LastParams(0x0A22).at(1), "12345") << "the slot is used once";
}

TEST_F(TicketClosingTest, CupomManiaAddsItsTwoLinesAfterTheLastFilledLine) {
  App().stSettings_.bRJ_CupomMania = 1;
  m_sim.SetReply(0x0001, 0x0000, Reply({}, 0, 0, kTicketOpen));
  m_sim.SetReply(0x0507, 0x0000,
                 Reply({"H1", "H2", "H3", "H4", "", "12.345.678/0001-90", "IE123", "IM456", "007",
                        "0001", "", "1"}));
  EXPECT_EQ(Message({"L1", "L2"}), 0);
  const std::vector<std::string> sent = LastParams(0x0A22);
  EXPECT_EQ(sent.at(2), "CUPOM MANIA, CONCORRA A PR\xD2MIOS") << "in code page 850";
  EXPECT_EQ(sent.at(3).substr(0, 19), "ENVIE SMS P/ 6789: ");
  EXPECT_EQ(sent.at(4), "");
  EXPECT_EQ(Message({"", "", "", "", "", "", "L7"}), 0);
  EXPECT_EQ(LastParams(0x0A22), (std::vector<std::string>{"", "", "", "", "", "", "L7", ""}));
}

TEST_F(TicketClosingTest, TheCloseSendsItsOptionsAndPrintsTheAutomaticMessageFirst) {
  struct stCase {
    int bFirst;
    int bSecond;
    const char* szWord;
  };
  // The options are separate bits of the extension word: the first sets 0001, the second 000C, and
  // together they give 000D.
  for (const stCase& c : {stCase{0, 0, "0000"}, stCase{1, 0, "0001"}, stCase{0, 1, "000C"},
                          stCase{1, 1, "000D"}}) {
    TicketPaidOnThePrinter();
    EXPECT_EQ(App().iFecharCupom(c.bFirst, c.bSecond), 0);
    EXPECT_EQ(Extensions(0x0A06).back(), c.szWord);
  }
  // Each stored text is filled with spaces to 42 characters, so the empty second one is sent as 42
  // spaces.
  EXPECT_EQ(App().iConfigMensagemAplicacaoAuto("VOLTE SEMPRE", ""), 0);
  TicketPaidOnThePrinter();
  Requests();
  EXPECT_EQ(App().iFecharCupom(1, 0), 0);
  EXPECT_EQ(LastParams(0x0A23), (std::vector<std::string>{
                                    "VOLTE SEMPRE                              ",
                                    std::string(42, ' ')}));
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0A23/0000", "0A06/0001"}));
  // Storing two empty texts switches the automatic message off, and the close goes out alone.
  EXPECT_EQ(App().iConfigMensagemAplicacaoAuto("", ""), 0);
  TicketPaidOnThePrinter();
  EXPECT_EQ(App().iFecharCupom(1, 0), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0A06/0001"});
}

TEST_F(TicketClosingTest, TheQuickCloseTotalisesPaysTheTotalInCashAndCloses) {
  // The totalising reply 1990 reaches both the caller's buffer and the payment under form 01. The
  // close then carries 0001, the word of the first option alone.
  m_sim.SetReply(0x0A03, 0x0000, Reply({"1990"}));
  Requests();
  char szTotal[kTotalPaidSize];
  EXPECT_EQ(App().iFecharCupomEX(szTotal), 0);
  EXPECT_STREQ(szTotal, "1990");
  EXPECT_EQ(LastParams(0x0A05), (std::vector<std::string>{"01", "1990", "", ""}));
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0A03/0000", "090B/0000", "0522/0000",
                                                  "0A05/0000", "0A06/0001"}))
      << "the payment reads the build once";
  // When totalising is refused nothing is paid or closed, and the 1990 left in the buffer is
  // replaced by "0".
  m_sim.SetReply(0x0A03, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iFecharCupomEX(szTotal), 1);
  EXPECT_STREQ(szTotal, "0");
  EXPECT_EQ(Requests(), std::vector<std::string>{"0A03/0000"});
}

// ---- The exports' own steps ----

class TicketExportsTest : public CTicketTest {
 protected:
  void SetUp() override {
    CTicketTest::SetUp();
    LogOn();
    NewLogLines();
  }
};

TEST_F(TicketExportsTest, AFailedDecimalPreStepEndsTheSaleBeforeItsCommand) {
  // The exports read the decimals with 0585 before they sell or discount. With that refused no
  // 0A02 may follow, so the three calls below leave three 0585 requests and nothing else.
  m_sim.SetReply(0x0585, 0x0000, Reply({}, 0x0A01));
  TicketOpenOnThePrinter(false);
  Requests();
  EXPECT_EQ(KORVA_Fiscal_Vender_Item("1", "D", "1", 3, "UN", "1", 2, "TA", 1), 1);
  EXPECT_EQ(CallLines().back(), "HLO {\"1\"}");
  EXPECT_EQ(KORVA_Fiscal_Vender_ItemEX("1", "D", "1", 3, "UN", "1", 2, "TA", 1, 7), 1);
  EXPECT_EQ(CallLines(), (std::vector<std::string>{
                             "HLI KORVA_Fiscal_Vender_ItemEX",
                             "HLI {\"1\",\"D\",\"1\",\"3\",\"UN\",\"1\",\"2\",\"TA\",\"1\",\"1\"}"}))
      << "no HLO line on this path";
  EXPECT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Item("100", 2, 1, 0), 1);
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_Fiscal_Desconto_Acrescimo_Item",
                                                   "HLI {\"100\",\"2\",\"T\",\"F\"}",
                                                   "HLO {\"1\"}"}));
  EXPECT_EQ(Requests(), std::vector<std::string>(3, "0585/0000"));
  // Once the decimals can be read, the same arguments sell the item and its description gets the
  // end mark.
  m_sim.SetReply(0x0585, 0x0000, Reply({"3", "2"}));
  EXPECT_EQ(KORVA_Sell_ItemEX("1", "D", "1", 3, "UN", "1", 2, "TA", 1, 7), 0);
  EXPECT_EQ(LastParams(0x0A02).at(1), "D\x7F") << "the flag 7 hands 1 to the operation";
}

TEST_F(TicketExportsTest, TheSubtotalComesFromTheTicketStateBelowBuild244) {
  m_sim.SetReply(0x0001, 0x0000, Reply({}, 0, 0, kTicketOpen));
  m_sim.SetReply(0x0A0A, 0x0000, Reply({"45", "1234", "99", "1", "2", "3", "4", "5", "6", "7",
                                        "8"}));
  m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", "5678"}));
  char szSubtotal[kSubtotalSize] = "x";
  // Build 243 takes the second field of 0A0A and fills it with zeros to 13 digits; build 244 takes
  // the third field of 090C as it stands. The replies hold different amounts, 1234 and 5678, so
  // the source shows in the result.
  App().iFirmwareBuild = 243;
  EXPECT_EQ(KORVA_Fiscal_Obter_SubTotal(szSubtotal), 0);
  EXPECT_STREQ(szSubtotal, "0000000001234");
  App().iFirmwareBuild = 244;
  EXPECT_EQ(KORVA_SubTotal_Cupom_Fiscal(szSubtotal), 0);
  EXPECT_STREQ(szSubtotal, "5678");
  EXPECT_EQ(CallLines().back(), "HLO {\"0\", \"5678\"}");
  // A build that cannot be read ends the call with no HLO line.
  App().iFirmwareBuild = -1;
  // With the build at -1 the export has to ask the printer for it, so refusing 090B is enough to
  // make it fail after its first log line.
  m_sim.SetReply(0x090B, 0x0000, Reply({}, 0x0A01));
  EXPECT_NE(KORVA_Fiscal_Obter_SubTotal(szSubtotal), 0);
  EXPECT_EQ(CallLines(), std::vector<std::string>{"HLI KORVA_Fiscal_Obter_SubTotal"});
}

// A subtotal field wider than the library's 13 digits loses only its leading zeros; one whose
// digits do not fit is a reply the library cannot read (link result 9), never a cut amount.
TEST_F(TicketExportsTest, ASubtotalWiderThanItsFieldIsNeverCut) {
  struct stCase {
    int32_t iBuild;
    const char* szField;  // the ticket state's (0A0A) below build 244, else the gross sale's
    int iResult;
    const char* szOut;
  };
  // Only as many zeros go as are needed to reach 13 digits: the field of 14 loses one, the field
  // of 15 loses two. Fourteen significant digits cannot be shortened, so the call fails and the
  // buffer's "x" gives way to an empty text.
  const stCase kCases[] = {
      {243, "00000000012345", 0, "0000000012345"},
      {243, "0000000001234", 0, "0000000001234"},
      {243, "12345678901234", 1, ""},
      {244, "000000000012345", 0, "0000000012345"},
      {244, "12345678901234", 1, ""},
  };
  m_sim.SetReply(0x0001, 0x0000, Reply({}, 0, 0, kTicketOpen));
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.iBuild) + " " + c.szField);
    // Both sources get the same field, since the build decides which of them is read.
    m_sim.SetReply(0x0A0A, 0x0000, Reply({"45", c.szField, "99", "1", "2", "3", "4", "5", "6",
                                          "7", "8"}));
    m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", c.szField}));
    App().iFirmwareBuild = c.iBuild;
    // Without this, a link result 9 from a failing row could still stand in the next one.
    App().SetStatusAll({});
    char szSubtotal[kSubtotalSize] = "x";
    EXPECT_EQ(KORVA_Fiscal_Obter_SubTotal(szSubtotal), c.iResult);
    EXPECT_STREQ(szSubtotal, c.szOut);
    EXPECT_EQ(App().LastStatus().iLinkResult, c.iResult == 0 ? 0 : 9);
  }
}

TEST_F(TicketExportsTest, FamiliesHandTheirOperationTheFixedArguments) {
  // The ticket and its items are made on the printer itself, so that there is a last item to
  // cancel.
  CarryOutOnThePrinter({{0x0A01, 0x0000, {"", ""}}});
  for (int i = 0; i < 2; ++i) {
    CarryOutOnThePrinter({{0x0A02, 0x0000, {"1", "D", "1000", "UN", "100", "TA"}}});
  }
  EXPECT_EQ(KORVA_Fiscal_Cancelar_Ultimo_Item(), 0);
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_Fiscal_Cancelar_Ultimo_Item",
                                                   "HLO {\"0\"}"}));
  // The export takes no item number; "000" goes out in its place.
  EXPECT_EQ(LastParams(0x0A18), std::vector<std::string>{"000"});
  EXPECT_EQ(KORVA_Config_Mensagem_Aplicacao("A", "B"), 0);
  EXPECT_EQ(CallLines().front(), "HLI KORVA_Config_Mensagem_Aplicacao");
  EXPECT_EQ(KORVA_Fiscal_Mensagem_Aplicacao("A", "B"), 0);
  EXPECT_EQ(CallLines().front(), "HLI KORVA_Fiscal_Mensagem_Aplicacao");
  EXPECT_EQ(Extensions(0x0A23), (std::vector<std::string>{"0000", "0000"}));
  TicketPaidOnThePrinter();
  // A first option of 5 gives the same word as 1, so the value itself does not reach the printer.
  EXPECT_EQ(KORVA_Fiscal_Fechar_Cupom(5, 0), 0);
  EXPECT_EQ(Extensions(0x0A06).back(), "0001");
  EXPECT_EQ(KORVA_Fiscal_Imprimir_Mensagem("A", "B", "C", "D", "E", "F", "G", nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0108);
}

}  // namespace
}  // namespace norvane::test
