// The fiscal ticket operations of the QRT/ECF set against the simulator: the exact commands a
// ticket sends, the checks that stop a command, the closing message and the pending message,
// the payment numbers the close hands out through "ptable.bin", and the failures that leave the
// outputs and the ticket's state alone.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/guarded_buffer.h"
#include "qrt_operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Command codes that need their own scripted replies; the other operations are checked against the
// literal code in their case.
constexpr uint8_t kOpenCode = 0x01, kSellCode = 0x02, kPayCode = 0x04, kCloseCode = 0x05;

using QrtTicketOperationsTest = CQrtOperationsTest;

// A close's answer: document number, two more slots, then one group of four per payment.
stSimQrtReply ClosingAnswer(const std::vector<std::vector<std::string>>& groups) {
  // Flattens the groups behind the three leading texts: two payments give 3 + 2 * 4 = 11 texts,
  // and no payment gives just the three.
  std::vector<std::string> texts = {"000124", "140126103000", "CCF000045"};
  for (const auto& group : groups) texts.insert(texts.end(), group.begin(), group.end());
  return Answer(texts);
}

// Seven buffers, as many as a close hands out. Each starts as "keep", so an operation that fails
// can be shown to have written none of them.
struct stOutputs {
  char sz[7][300];
  stOutputs() { for (auto& s : sz) std::strcpy(s, "keep"); }
};

// Runs open, sale, three payments and close in ticket order, because the close depends on the
// payment table that the open started and the payments filled. Each case repeats the whole ticket,
// so it also shows that an open starts the table afresh.
TEST_F(QrtTicketOperationsTest, ScriptedTicketHandsOutPaymentNumbers) {
  struct stCase {
    uint8_t bSetting;
    // One group per payment. Its first text is the position that may be translated; the other
    // three go out unchanged, each into its own list.
    std::vector<std::vector<std::string>> groups;
    std::string sPayments;
  };
  const stCase cases[] = {
      // The printer names positions 1 and 2: the entered payments 2 and 3 of the ticket.
      {1, {{"1", "02", "5,00", "A"}, {"2", "03", "2,50", "B"}}, "2|3|"},
      {0, {{"1", "02", "5,00", "A"}, {"2", "03", "2,50", "B"}}, "1|2|"},
      // A position the table does not hold is no payment of the ticket.
      {1, {{"2", "02", "5,00", "A"}, {"7", "03", "2,50", "B"}}, "3|0|"},
      {1, {}, ""},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.sPayments);
    // With 1 the position is looked up in the table; with 0 it is handed out as the printer sent
    // it. The same groups therefore give "2|3|" or "1|2|".
    App().stSettings_.bTrocaTabelaPgto = c.bSetting;
    m_sim.ClearTrace();
    m_sim.SetQrtReply(kOpenCode, Answer({"000123", "140126102959", "CCF000044", "E1"}));
    stOutputs open;
    // The consumer id is sent without its punctuation, and a name made only of blanks is sent as
    // an empty field.
    ASSERT_EQ(App().iQrtAbrirCupom("12.345.678/0001-90", "   ", "", open.sz[0], open.sz[1],
                                   open.sz[2], open.sz[3]),
              0);
    EXPECT_EQ(open.sz[0], std::string("000123"));
    EXPECT_EQ(open.sz[3], std::string("E1"));
    EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kOpenCode, {"12345678000190", "", ""}}}));
    // The table keeps the document number without leading zeros, while the caller's output still
    // gets 000123.
    EXPECT_EQ(std::string(Table().szDocument), "123");

    m_sim.SetQrtReply(kSellCode, Answer({"001", "T01", "2,50"}));
    // Sized for the slot widths 3, 8 and 13 plus a terminator each.
    char szItem[4] = "", szTax[9] = "", szTotal[14] = "";
    ASSERT_EQ(App().iQrtVenderItem("7891", "Cafe", "T01", "UN", 1000, 3, 250, 2, "A", szItem,
                                   szTax, szTotal),
              0);
    EXPECT_EQ(std::string(szItem) + szTax + szTotal, "001T012,50");
    m_sim.SetQrtReply(kPayCode, Answer({"7,50"}));
    char szRemaining[14] = "";
    ASSERT_EQ(App().iQrtPagamento(1, 250, 1, "Dinheiro", 1, szRemaining), 0);
    EXPECT_EQ(std::string(szRemaining), "7,50");
    // The remaining amount is optional: with a null output the payment still has to be sent and
    // entered.
    ASSERT_EQ(App().iQrtPagamento(2, 500, 1, "Cartao", 1, nullptr), 0);
    ASSERT_EQ(App().iQrtPagamento(3, 250, 1, "Debito", 0, nullptr), 0);
    // Commands() covers what was sent since its previous call, so the open checked earlier is not
    // in this list and the order of calls is part of the check.
    EXPECT_EQ(Commands(), (std::vector<stSentCommand>{
                              {kSellCode, {"7891", "Cafe", "T01", "UN", "1000", "3", "250", "2", "A"}},
                              {kPayCode, {"1", "250", "1", "Dinheiro", "1"}},
                              {kPayCode, {"2", "500", "1", "Cartao", "1"}},
                              {kPayCode, {"3", "250", "1", "Debito", "0"}},
                          }));
    stPaymentTableFile table = Table();
    // Three payments were numbered but two entries are held. That is why position 1 means payment
    // 2 and position 2 means payment 3 when the close translates them.
    EXPECT_EQ(table.iLastSequence, 3);
    EXPECT_EQ(table.iCount, 2);

    m_sim.SetQrtReply(kCloseCode, ClosingAnswer(c.groups));
    stOutputs close;
    // The message length is passed separately: "Volte sempre" has 12 characters.
    ASSERT_EQ(App().iQrtFecharCupom(1, 0, "Volte sempre", 12, close.sz[0], close.sz[1],
                                    close.sz[2], close.sz[3], close.sz[4], close.sz[5],
                                    close.sz[6]),
              0);
    EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kCloseCode, {"1", "0", "Volte sempre"}}}));
    EXPECT_EQ(close.sz[0], std::string("000124"));
    EXPECT_EQ(close.sz[1], std::string("140126103000"));
    EXPECT_EQ(close.sz[2], std::string("CCF000045"));
    EXPECT_EQ(close.sz[3], c.sPayments);
    // Builds each list as the close does, with a bar after every entry including the last; with no
    // groups the three lists stay empty.
    std::string sSecond, sThird, sFourth;
    for (const auto& group : c.groups) {
      sSecond += group[1] + "|";
      sThird += group[2] + "|";
      sFourth += group[3] + "|";
    }
    EXPECT_EQ(close.sz[4], sSecond);
    EXPECT_EQ(close.sz[5], sThird);
    EXPECT_EQ(close.sz[6], sFourth);
  }
}

TEST_F(QrtTicketOperationsTest, CommandsAndTheirOutputs) {
  // Each command answers four slots; each operation hands out its own, cut to their widths.
  const std::string s20 = "ABCDEFGHIJKLMNOPQRST";
  // The same 20 distinct letters in every slot make each cut visible: a width of 3 must give ABC
  // and a width of 8 ABCDEFGH.
  m_sim.SetQrtDefaultReply(Answer({s20, s20, s20, s20}));
  struct stCase {
    const char* szName;
    // Gets three buffers whatever the operation needs; a case uses as many as it has outputs.
    std::function<int(char*, char*, char*)> run;
    stSentCommand sent;
    // Expected texts for the first buffers in order. Buffers beyond this list must still read
    // "keep".
    std::vector<std::string> outputs;
  };
  const std::string s13 = s20.substr(0, 13);
  const std::vector<stCase> cases = {
      {"cancel item", [&](char* a, char*, char*) { return App().iQrtCancelarItem(999, a); },
       {0x03, {"999"}}, {s13}},
      {"cancel ticket", [&](char*, char*, char*) { return App().iQrtCancelarCupom(999999999); },
       {0x07, {"999999999"}}, {}},
      {"item adjustment",
       [&](char* a, char* b, char*) {
         // 2147483648 is one more than a signed 32-bit integer holds, so the amount has to stay 64
         // bits wide all the way to the text that is sent.
         return App().iQrtDescontoAcrescimoItem(1, 0, 2147483648LL, 999, a, b);
       },
       {0x1B, {"1", "0", "2147483648", "999"}}, {s13, s13}},
      {"cancel item adjustment",
       [&](char* a, char* b, char*) { return App().iQrtCancelaDescontoAcrescimoItem(0, 7, a, b); },
       {0x1C, {"0", "7"}}, {s13, s13}},
      {"subtotal adjustment",
       [&](char* a, char*, char*) {
         // Thirteen nines is the largest amount accepted; the next value, 10^13, is refused in
         // ChecksStopTheCommand.
         return App().iQrtDescontoAcrescimoSubtotal(0, 1, 9999999999999LL, a);
       },
       {0x1D, {"0", "1", "9999999999999"}}, {s13}},
      {"cancel subtotal adjustment",
       [&](char* a, char*, char*) { return App().iQrtCancelaDescontoAcrescimoSubtotal(1, a); },
       {0x1E, {"1"}}, {s13}},
      {"cancel last document",
       [&](char*, char*, char*) { return App().iQrtCancelaCupomFiscalNaoFiscal(); }, {0x1F, {}},
       {}},
      {"partial item cancellation",
       [&](char* a, char* b, char*) { return App().iQrtCancelaItemParcial(3, 9999999, a, b); },
       {0x97, {"3", "9999999"}}, {s13, s13}},
      {"CF-e open",
       [&](char*, char*, char*) {
         // The sixth text is empty and must still be sent as a field of its own, or the later ones
         // would move up one place.
         return App().iQrtAbrirCupomCFE("1", "2", "3", "04", "005", "", "7", "8", "9", "0");
       },
       {0x9C, {"1", "2", "3", "04", "005", "", "7", "8", "9", "0"}}, {}},
      {"detailed sale",
       [&](char* a, char* b, char* c) {
         // Each of the twelve trailing texts is different, so two swapped or skipped arguments
         // would show in the command sent.
         return App().iQrtVenderItemDetalhado("12", "Pao", "F1", "KG", 9999999, 7, 99999999, 8,
                                              "T", "a10", "a11", "a12", "a13", "a14", "a15",
                                              "a16", "a17", "a18", "a19", "a20", "a21", a, b, c);
       },
       {0x9D, {"12", "Pao", "F1", "KG", "9999999", "7", "99999999", "8", "T", "a10", "a11",
               "a12", "a13", "a14", "a15", "a16", "a17", "a18", "a19", "a20", "a21"}},
       {"ABC", "ABCDEFGH", s13}},
      // No table file: the table's failure changes nothing.
      {"payment",
       [&](char* a, char*, char*) {
         // The operation succeeds on the printer's answer alone: without a table file there is
         // nothing to enter the payment in, and the result must still be 0.
         return App().iQrtPagamento(99, 2147483648LL, 99, "Vale", 99, a);
       },
       {0x04, {"99", "2147483648", "99", "Vale", "99"}}, {s13}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    // Drops the previous case's traffic so that exactly one command is expected.
    m_sim.ClearTrace();
    char sz[3][64];
    for (auto& s : sz) std::strcpy(s, "keep");
    EXPECT_EQ(c.run(sz[0], sz[1], sz[2]), 0);
    EXPECT_EQ(Commands(), std::vector<stSentCommand>{c.sent});
    // Goes over all three buffers, not just the expected outputs, to catch a write to one that the
    // operation does not own.
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(sz[i], i < c.outputs.size() ? c.outputs[i] : std::string("keep"));
    }
    EXPECT_EQ(Status(), kPlainSuccess);
  }
  // After the whole series the command object's operand must be back at 0, so that none of these
  // operations leaves a value behind for the next command.
  EXPECT_EQ(App().command.QrtOperand(), 0);
}

// The last value of each case is the expected code. 0x01nn reports a null argument and 0x07nn a
// text that is too long, nn being the argument's position: a missing argument 21 gives 0x0115.
// Numbers out of range give 0. The null check comes first, as the payment with form 100 and no
// description gives 0x0104.
TEST_F(QrtTicketOperationsTest, ChecksStopTheCommand) {
  char sz[64] = "keep";
  // Without punctuation only 17 digits remain, so the case shows that the length is checked on the
  // text as given, before the punctuation is removed.
  const std::string s21 = "12.345.678/0001-90123";  // 21 characters with the punctuation
  ExpectStopped({
      {"payment without description, form out of range too",
       [&] { return App().iQrtPagamento(100, 1, 1, nullptr, 1, sz); }, 0x0104},
      {"open without name", [&] { return App().iQrtAbrirCupom("", nullptr, "", sz, sz, sz, sz); },
       0x0102},
      {"consumer id of 21 characters",
       [&] { return App().iQrtAbrirCupom(s21.c_str(), "", "", sz, sz, sz, sz); }, 0x0701},
      {"name of 31 characters",
       [&] { return App().iQrtAbrirCupom("", std::string(31, 'n').c_str(), "", sz, sz, sz, sz); },
       0x0702},
      {"address of 80 characters",
       [&] { return App().iQrtAbrirCupom("", "", std::string(80, 'a').c_str(), sz, sz, sz, sz); },
       0x0703},
      {"closing message of 1025 bytes",
       [&] {
         // A caller's message of 1025 bytes is refused, unlike a pending message, which is cut to
         // 1024 bytes and sent.
         return App().iQrtFecharCupom(0, 0, std::string(1025, 'm').c_str(), 1025, sz, sz, sz, sz,
                                      sz, sz, sz);
       },
       0x0703},
      {"close without message",
       [&] { return App().iQrtFecharCupom(3, 0, nullptr, 0, sz, sz, sz, sz, sz, sz, sz); },
       0x0103},
      {"sale without rounding mode",
       [&] { return App().iQrtVenderItem("1", "d", "T1", "UN", 1, 0, 1, 0, nullptr, sz, sz, sz); },
       0x0109},
      {"detailed sale without argument 21",
       [&] {
         // The quantity 10000000 is out of range as well, yet the missing text decides the code.
         return App().iQrtVenderItemDetalhado("1", "d", "T1", "UN", 10000000, 0, 1, 0, "", "", "",
                                              "", "", "", "", "", "", "", "", "", nullptr, sz,
                                              sz, sz);
       },
       0x0115},
      {"CF-e open without argument 10",
       [&] {
         return App().iQrtAbrirCupomCFE("", "", "", "", "", "", "", "", "", nullptr);
       },
       0x010A},
      {"quantity 10 000 000",
       [&] { return App().iQrtVenderItem("1", "d", "T1", "UN", 10000000, 0, 1, 0, "A", sz, sz, sz); },
       0},
      {"quantity decimals 8",
       [&] { return App().iQrtVenderItem("1", "d", "T1", "UN", 1, 8, 1, 0, "A", sz, sz, sz); }, 0},
      {"unit price 100 000 000",
       [&] {
         // One more than 99999999, the unit price that the detailed sale passes on in
         // CommandsAndTheirOutputs.
         return App().iQrtVenderItem("1", "d", "T1", "UN", 1, 0, 100000000, 0, "A", sz, sz, sz);
       },
       0},
      {"negative number read as a large one",
       [&] { return App().iQrtCancelarItem(static_cast<uint32_t>(-1), sz); }, 0},
      {"amount 10 000 000 000 000",
       [&] { return App().iQrtPagamento(1, 10000000000000LL, 1, "x", 1, sz); }, 0},
      {"amount -1", [&] { return App().iQrtPagamento(1, -1, 1, "x", 1, sz); }, 0},
      {"item adjustment of -1",
       [&] { return App().iQrtDescontoAcrescimoItem(0, 0, -1, 1, sz, sz); }, 0},
      {"subtotal adjustment of 10^13",
       [&] { return App().iQrtDescontoAcrescimoSubtotal(0, 0, 10000000000000LL, sz); }, 0},
      {"selector 2", [&] { return App().iQrtCancelaDescontoAcrescimoSubtotal(2, sz); }, 0},
      {"closing selector 3",
       [&] { return App().iQrtFecharCupom(0, 3, "", 0, sz, sz, sz, sz, sz, sz, sz); }, 0},
      {"payment number 100", [&] { return App().iQrtPagamento(1, 1, 1, "x", 100, sz); }, 0},
      {"document 1 000 000 000", [&] { return App().iQrtCancelarCupom(1000000000); }, 0},
      {"partial quantity 10 000 000",
       [&] { return App().iQrtCancelaItemParcial(1, 10000000, sz, sz); }, 0},
  }, sz);
}

// Checks where the closing text comes from and when the pending message ends: a successful close
// clears it, whichever text was sent, and a refused close does not.
TEST_F(QrtTicketOperationsTest, ClosingMessageFromThePendingMessage) {
  m_sim.SetQrtReply(kCloseCode, ClosingAnswer({}));
  // 30 bytes with two CR LF pairs: 28 sent.
  const std::string sPending = "Linha um\r\nLinha dois\r\nFim 1234";
  // 8 + 2 + 10 + 2 + 8 bytes. The two pairs shrink to one byte each, which leaves the 28 that are
  // sent.
  ASSERT_EQ(sPending.size(), 30u);
  SetPending(sPending);

  // A refusal keeps it for the next close.
  m_sim.QueueQrtReply(kCloseCode, Refusal());
  EXPECT_EQ(App().iQrtFecharCupom(0, 0, "", 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr),
            1);
  // Still 30, not 28: the line ends must be collapsed outside the pending buffer, or the second
  // close would start from altered text.
  EXPECT_EQ(App().iPendingMessageLength, 30);
  EXPECT_EQ(App().iQrtFecharCupom(0, 0, "", 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr),
            0);
  const std::string sSent = "Linha um\nLinha dois\nFim 1234";
  // Both closes must send the same bytes, which shows that the refused one left the text intact as
  // well as its length.
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kCloseCode, {"0", "0", sSent}},
                                                    {kCloseCode, {"0", "0", sSent}}}));
  EXPECT_EQ(App().iPendingMessageLength, 0);
  // All 30 bytes are checked, since resetting the length alone would leave the old text in the
  // buffer.
  EXPECT_EQ(std::string(App().szPendingMessage, 30), std::string(30, '\0'));

  // The caller's own message goes instead, and the pending one is cleared all the same; the
  // count given is the count sent, zero bytes included.
  SetPending("pendente");
  // Six bytes before the terminator, with a zero in the middle and an LF CR pair. The pair becomes
  // one LF, so five are sent; taking the length from the terminator would send only "a".
  const char acOwn[] = "a\0b\n\rc";
  EXPECT_EQ(App().iQrtFecharCupom(2, 2, acOwn, 6, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr),
            0);
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kCloseCode, {"2", "2", std::string("a\0b\nc", 5)}}}));
  EXPECT_EQ(App().iPendingMessageLength, 0);
  EXPECT_EQ(App().szPendingMessage[0], '\0');

  // No message at all: an empty field.
  EXPECT_EQ(App().iQrtFecharCupom(0, 0, "ignored", 0, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kCloseCode, {"0", "0", ""}}}));
}

TEST_F(QrtTicketOperationsTest, LongPendingMessageSendsItsFirst1024Bytes) {
  LogOn();
  // Reads off the lines logged so far, so the later call returns only those of this close.
  NewLogLines();
  m_sim.SetQrtReply(kCloseCode, ClosingAnswer({}));
  std::string sPending(1500, 'x');
  // Puts a different letter, A to O, at every hundredth byte. A block of 1024 bytes taken from
  // anywhere but the start would then differ from the expected one.
  for (size_t i = 0; i < sPending.size(); i += 100) sPending[i] = static_cast<char>('A' + i / 100);
  SetPending(sPending);
  EXPECT_EQ(App().iQrtFecharCupom(0, 0, "", 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr),
            0);
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kCloseCode, {"0", "0", sPending.substr(0, 1024)}}}));
  std::vector<std::string> lines = NewLogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Mensagem pendente de 1500 bytes: enviados 1024"),
            lines.end());
  // The 476 bytes that were not sent are dropped too; they are not kept for the next close.
  EXPECT_EQ(App().iPendingMessageLength, 0);
}

// An open, a payment and a close fail in turn, once on the link and once by the printer's refusal.
// A failure must return 1, set the status words and skip the steps that follow a success: starting
// the table, entering a payment, clearing the pending message.
TEST_F(QrtTicketOperationsTest, FailuresLeaveOutputsAndSpecialSteps) {
  App().stSettings_.bTrocaTabelaPgto = 1;
  m_sim.SetQrtReply(kOpenCode, Answer({"000077", "", "", ""}));
  ASSERT_EQ(App().iQrtAbrirCupom("", "", "", nullptr, nullptr, nullptr, nullptr), 0);
  // Taken after a successful open, so there is a real table that a failed open or payment could
  // spoil.
  const std::string sTable = ReadFileBytes(TablePath());
  SetPending("Obrigado");
  m_sim.ClearTrace();

  struct stCase {
    const char* szName;
    std::function<void(uint8_t)> script;  // for the command of the code
    // The same status is expected from all three operations, as it depends on the failure and not
    // on the command.
    stStatusSeen status;
  };
  stSimQrtReply refusal = Refusal();
  // State 0x00A0 shows up as printer status 0x1001, so the refusal case also proves that the state
  // flags are mapped when the command fails.
  refusal.wStateFlags = 0x00A0;
  const stCase cases[] = {
      {"link time-out", [&](uint8_t) { m_sim.QueueFault(eSimFault::kSilence, 10); },
       {kLinkTimeout, 0, 0, 0, 0}},
      {"printer refusal", [&](uint8_t bCode) { m_sim.QueueQrtReply(bCode, refusal); },
       {0, 0, 0x1001, 0xC000, 0x0202}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    stOutputs out;
    c.script(kOpenCode);
    EXPECT_EQ(App().iQrtAbrirCupom("1", "", "", out.sz[0], out.sz[1], out.sz[2], out.sz[3]), 1);
    EXPECT_EQ(Status(), c.status);
    // Silences still queued would otherwise hit the next operation before its own script is set.
    m_sim.ClearFaults();
    c.script(kPayCode);
    EXPECT_EQ(App().iQrtPagamento(2, 100, 1, "Cartao", 1, out.sz[0]), 1);
    EXPECT_EQ(Status(), c.status);
    m_sim.ClearFaults();
    c.script(kCloseCode);
    // An empty message with a pending one present takes the path that would clear the pending
    // message after success, which is the step under test.
    EXPECT_EQ(App().iQrtFecharCupom(0, 0, "", 0, out.sz[0], out.sz[1], out.sz[2], out.sz[3],
                                    out.sz[4], out.sz[5], out.sz[6]),
              1);
    EXPECT_EQ(Status(), c.status);
    m_sim.ClearFaults();
    for (auto& s : out.sz) EXPECT_STREQ(s, "keep");
    // No table started or entered, the pending message kept.
    EXPECT_EQ(ReadFileBytes(TablePath()), sTable);
    EXPECT_EQ(App().iPendingMessageLength, 8);
    // Shows that commands did reach the simulator; a check that stopped them early would also
    // leave the outputs alone and prove nothing here.
    EXPECT_FALSE(Commands().empty());
  }
}

// One oversized answer serves all three operations. Each output has to be cut to its slot, and the
// payment lists have to stop before their buffers end.
TEST_F(QrtTicketOperationsTest, LongAnswersStayWithinTheOutputs) {
  App().stSettings_.bTrocaTabelaPgto = 0;
  // Every field far longer than any slot, and more payment groups than a list holds.
  const std::string sLong(300, '9');
  const std::string sEntry(20, '9');
  std::vector<std::string> texts(3, sLong);
  for (int i = 0; i < 30; ++i) {
    // 30 groups give 3 + 30 * 4 = 123 texts. Only the very first position has 300 digits, which
    // tests a single huge entry; the 20-digit ones test the number of entries.
    texts.insert(texts.end(), {i == 0 ? sLong : sEntry, sEntry, sEntry, sEntry});
  }
  m_sim.SetQrtDefaultReply(Answer(texts));
  auto guarded = [](std::initializer_list<size_t> sizes) {
    std::vector<std::unique_ptr<CGuardedBuffer>> buffers;
    // The sizes count characters, so one more byte is allocated for the terminator.
    for (size_t n : sizes) buffers.push_back(std::make_unique<CGuardedBuffer>(n + 1));
    return buffers;
  };
  auto check = [](const std::vector<std::unique_ptr<CGuardedBuffer>>& buffers,
                  std::initializer_list<size_t> sizes) {
    size_t i = 0;
    for (size_t n : sizes) {
      EXPECT_TRUE(buffers[i]->bGuardsIntact()) << i;
      // The search stops at n + 1 bytes. A missing terminator therefore yields n + 1 and fails the
      // check without reading beyond the buffer.
      EXPECT_LE(strnlen(buffers[i]->Data(), n + 1), n) << i;
      ++i;
    }
  };
  auto open = guarded({9, 15, 14, 20});
  ASSERT_EQ(App().iQrtAbrirCupom("", "", "", open[0]->Data(), open[1]->Data(), open[2]->Data(),
                                 open[3]->Data()),
            0);
  check(open, {9, 15, 14, 20});
  auto sale = guarded({3, 8, 13});
  ASSERT_EQ(App().iQrtVenderItem("1", "d", "T1", "UN", 1, 0, 1, 0, "A", sale[0]->Data(),
                                 sale[1]->Data(), sale[2]->Data()),
            0);
  check(sale, {3, 8, 13});
  // The 300 nines are cut to the slot's three, so the output is filled to its width and not just
  // left empty.
  EXPECT_EQ(std::string(sale[0]->Data()), "999");
  // The fourth output is built in two ways, copied from the answer or looked up in the table, and
  // both have to respect its 40 characters.
  for (uint8_t bSetting : {0, 1}) {
    App().stSettings_.bTrocaTabelaPgto = bSetting;
    // The sixth output is the widest at 260 characters; a single limit shared by all the lists
    // would not fit these sizes.
    auto close = guarded({9, 15, 14, 40, 40, 260, 40});
    ASSERT_EQ(App().iQrtFecharCupom(0, 0, "", 0, close[0]->Data(), close[1]->Data(),
                                    close[2]->Data(), close[3]->Data(), close[4]->Data(),
                                    close[5]->Data(), close[6]->Data()),
              0)
        << Status();
    check(close, {9, 15, 14, 40, 40, 260, 40});
  }
}

}  // namespace
}  // namespace norvane::test
