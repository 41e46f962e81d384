// The non-fiscal operations of the QRT/ECF set against the simulator: the exact commands each
// sends and what it hands out, the voucher's payment number through "ptable.bin" and its stored
// data for the next instalments, the voucher close with the pending message, the QR code's
// printer data, the checks that stop a command, and the failures that leave everything alone.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/guarded_buffer.h"
#include "qrt_operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Both the opening of a voucher and its next instalments go out with 0x08, so a test tells them
// apart only by the instalment field. In the same way 0x09 carries the text lines and the QR
// code's printer data.
constexpr uint8_t kCcdCode = 0x08, kLineCode = 0x09, kVoucherOpenCode = 0x10,
                  kVoucherCloseCode = 0x12;

using QrtNonFiscalOperationsTest = CQrtOperationsTest;

// A ticket whose payments 1, 2 and 3 have the forms 1, 2 and 3: the entered ones, 2 and 3,
// stand at positions 1 and 2 of "ptable.bin".
void TicketWithThreePayments(CNorvaneApp& app) {
  // An ASSERT in a plain function returns from that function only: if a step fails here, the
  // calling test is marked failed but still runs on with an incomplete table.
  ASSERT_EQ(app.iQrtAbrirCupom("", "", "", nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(app.iQrtPagamento(1, 100, 1, "Dinheiro", 1, nullptr), 0);
  ASSERT_EQ(app.iQrtPagamento(2, 200, 1, "Cartao", 1, nullptr), 0);
  ASSERT_EQ(app.iQrtPagamento(3, 300, 1, "Debito", 1, nullptr), 0);
}

// With the setting on, the payment's sequence number is looked up among the entered payments and
// its position is sent instead: payment 3 is the second entered one, so "2" goes out. A number
// that is not found gives "0" and the command is still sent, not stopped.
TEST_F(QrtNonFiscalOperationsTest, VoucherOpenSendsThePositionOfTheSequenceNumber) {
  TicketWithThreePayments(App());
  // A reply set this way stays in force, so this one answers all five opens of the loop.
  m_sim.SetQrtReply(kCcdCode, Answer({"000125", "140126", "CCD", "E1", "01", "02", "03"}));
  struct stCase {
    uint8_t bSetting;
    uint32_t uPayment;
    std::string sSent;
  };
  const stCase cases[] = {
      {1, 3, "2"}, {1, 2, "1"},
      {1, 1, "0"},  // a payment not entered
      {1, 9, "0"},  // none such
      {0, 3, "3"},  // the setting off: as given
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.bSetting) + "/" + std::to_string(c.uPayment));
    App().stSettings_.bTrocaTabelaPgto = c.bSetting;
    // On the first pass this drops the requests of the ticket itself, which would otherwise be
    // compared along with the voucher's.
    m_sim.ClearTrace();
    char sz[7][32];
    // The marker text shows an output the operation failed to write, which an empty buffer would
    // hide.
    for (auto& s : sz) std::strcpy(s, "keep");
    ASSERT_EQ(App().iQrtAbrirCcd(c.uPayment, 3, 2, 1, "12345678909", "Ana", "Rua 1", sz[0], sz[1],
                                 sz[2], sz[3], sz[4], sz[5], sz[6]),
              0);
    // Only the first field depends on the setting; the other six reach the printer exactly as the
    // caller gave them.
    EXPECT_EQ(Commands(), (std::vector<stSentCommand>{
                              {kCcdCode, {c.sSent, "3", "2", "1", "12345678909", "Ana", "Rua 1"}}}));
    const std::vector<std::string> expected = {"000125", "140126", "CCD", "E1", "01", "02", "03"};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sz[i], expected[i]) << i;
  }
}

TEST_F(QrtNonFiscalOperationsTest, NextInstalmentsSendTheStoredVoucher) {
  // With the setting off the payment number is not looked up, so the 4 given below is also the 4
  // sent, and no ticket is needed first.
  App().stSettings_.bTrocaTabelaPgto = 0;
  // Before any voucher: zeros and empty texts, the instalment raised to 1.
  EXPECT_EQ(App().iQrtNovaParcelaCcd(), 0);
  // The stored instalment is raised before sending: from 0 to 1 here, while the other numbers stay
  // 0.
  EXPECT_EQ(Commands(),
            (std::vector<stSentCommand>{{kCcdCode, {"0", "0", "0", "1", "", "", ""}}}));

  // The open is refused, but what it would have sent is kept all the same.
  m_sim.QueueQrtReply(kCcdCode, Refusal());
  // The data are stored before the printer's answer is known. A change that stored them only on
  // success would make the next instalment repeat the zeros sent above.
  EXPECT_EQ(App().iQrtAbrirCcd(4, 2, 3, 1, "111", "Ana", "Rua 1", nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr),
            1);
  m_sim.QueueQrtReply(kCcdCode, Refusal());
  // A refused instalment is counted as well: this call sends 2 and fails, and the next one sends 3
  // instead of trying 2 again.
  EXPECT_EQ(App().iQrtNovaParcelaCcd(), 1);
  EXPECT_EQ(App().iQrtNovaParcelaCcd(), 0);
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{
                            {kCcdCode, {"4", "2", "3", "1", "111", "Ana", "Rua 1"}},
                            {kCcdCode, {"4", "2", "3", "2", "111", "Ana", "Rua 1"}},
                            {kCcdCode, {"4", "2", "3", "3", "111", "Ana", "Rua 1"}},
                        }));
  EXPECT_EQ(App().stCcdInstalmentData.iInstalment, 3);
}

// One table covers the operations that only pass their arguments on. The same oversized reply
// serves each, so a wrong slot width shows up as a wrong number of sevens or a broken guard.
TEST_F(QrtNonFiscalOperationsTest, CommandsAndTheirOutputs) {
  // Every command answers eight slots of 300 characters; each operation hands out its own, cut
  // to their widths.
  const std::string sLong(300, '7');
  m_sim.SetQrtDefaultReply(Answer(std::vector<std::string>(8, sLong)));
  struct stCase {
    const char* szName;
    std::function<int(char**)> run;
    stSentCommand sent;
    // Counted without the terminating zero, in the order of the output arguments. A width of 9
    // needs a 10-byte buffer.
    std::vector<size_t> widths;  // the characters each output receives
    // The command object's operand once the operation is over: 10 for the managerial report, 0 for
    // the rest.
    int32_t iClass;
  };
  const std::vector<stCase> cases = {
      {"print line", [&](char**) { return App().iQrtImprimirLinha("Linha de teste", 5); },
       {kLineCode, {"Linha"}}, {}, 0},
      {"print line with a zero byte",
       [&](char**) { return App().iQrtImprimirLinha("A\0B", 3); },
       {kLineCode, {std::string("A\0B", 3)}}, {}, 0},
      {"close voucher or report",
       [&](char** o) { return App().iQrtFecharCcdRg(1, o[0], o[1], o[2]); }, {0x0A, {"1"}},
       {9, 15, 14}, 0},
      {"open managerial report",
       [&](char** o) { return App().iQrtAbrirRelatorioGerencial(30, o[0], o[1], o[2], o[3]); },
       {0x0C, {"30"}}, {9, 15, 14, 20}, 10},
      {"cancel credit voucher",
       [&](char** o) {
         // The largest voucher number that passes; 1000000000 is stopped in ChecksStopTheCommand.
         return App().iQrtCancelarCcd(999999999, "1", "Ana", "Rua", o[0], o[1], o[2], o[3], o[4],
                                      o[5]);
       },
       {0x0D, {"999999999", "1", "Ana", "Rua"}}, {9, 15, 14, 20, 2, 2}, 0},
      {"voucher copy", [&](char**) { return App().iQrtNovaViaCcd(); }, {0x0E, {}}, {}, 0},
      {"voucher reprint", [&](char**) { return App().iQrtReimprimirCcd(); }, {0x0F, {}}, {}, 0},
      {"non-fiscal item",
       [&](char** o) { return App().iQrtVenderItemNaoFiscal(99, 9999999999999LL, o[0], o[1]); },
       {0x11, {"99", "9999999999999"}}, {3, 13}, 0},
      {"payment cancellation",
       [&](char** o) {
         // The amount is 2 to the power of 31, one more than a signed 32-bit integer holds, so a
         // narrowing anywhere on the way to the printer would change the text sent. The payment
         // form 20 is the last one accepted, as 21 is stopped by the checks.
         return App().iQrtCancelarPagamento(20, 1, 2147483648LL, 99, "Troca", o[0], o[1], o[2],
                                            o[3], o[4], o[5], o[6], o[7]);
       },
       {0x13, {"20", "1", "2147483648", "99", "Troca"}}, {9, 15, 14, 20, 40, 40, 260, 40}, 0},
      {"withdrawal",
       [&](char** o) {
         return App().iQrtSangriaFundoTroco(2, 1050, "Sangria", o[0], o[1], o[2], o[3]);
       },
       {0x17, {"2", "1050", "Sangria"}}, {9, 15, 14, 20}, 0},
      {"change float",
       [&](char** o) { return App().iQrtSangriaFundoTroco(1, 0, "", o[0], o[1], o[2], o[3]); },
       {0x17, {"1", "0", ""}}, {9, 15, 14, 20}, 0},
      {"open non-fiscal voucher as given",
       [&](char** o) {
         // The punctuation of the id and the single blank must arrive unchanged: this operation
         // neither strips nor trims its texts.
         return App().iQrtAbrirComprovante("1.2-3/4", " ", "", o[0], o[1], o[2], o[3]);
       },
       // Class 10 goes with the command; the table's identification query then sets its own.
       {kVoucherOpenCode, {"1.2-3/4", " ", ""}}, {9, 15, 14, 20}, 0},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    std::vector<std::unique_ptr<CGuardedBuffer>> buffers;
    char* apOut[8] = {};
    for (size_t i = 0; i < 8; ++i) {
      // Each output gets exactly its width plus the zero, so one character too many hits the
      // guard. The positions an operation does not use get 16 bytes that must stay empty.
      size_t n = i < c.widths.size() ? c.widths[i] + 1 : 16;
      buffers.push_back(std::make_unique<CGuardedBuffer>(n, true));
      apOut[i] = buffers[i]->Data();
    }
    // Without a different class set beforehand, an expected 0 could simply be a value left from
    // the previous case.
    App().command.iExecuteQrt(5);  // any class, to see which one the operation leaves
    m_sim.ClearTrace();
    EXPECT_EQ(c.run(apOut), 0);
    EXPECT_EQ(Commands(), std::vector<stSentCommand>{c.sent});
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_TRUE(buffers[i]->bGuardsIntact()) << i;
      std::string sExpected = i < c.widths.size() ? std::string(c.widths[i], '7') : "";
      // The search for the end is bounded by the buffer's size, so a missing terminator gives a
      // failed comparison and not a read past the buffer.
      EXPECT_EQ(std::string(apOut[i], strnlen(apOut[i], buffers[i]->Size())), sExpected) << i;
    }
    EXPECT_EQ(App().command.QrtOperand(), c.iClass);
    EXPECT_EQ(Status(), kPlainSuccess);
  }
  // The non-fiscal voucher started the table with its number.
  EXPECT_EQ(std::string(Table().szDocument), "777777777");
}

// The pending message must survive a refused close and be used up by an accepted one, and the
// payments in the reply must come back as the caller's sequence numbers.
TEST_F(QrtNonFiscalOperationsTest, VoucherCloseAsTheTicketClose) {
  TicketWithThreePayments(App());
  // The same setting works in the opposite direction here: the positions 2 and 1 in the reply are
  // handed out as the payments 3 and 2.
  App().stSettings_.bTrocaTabelaPgto = 1;
  // A 30-byte pending message with two CR LF pairs.
  const std::string sPending = "Linha um\r\nLinha dois\r\nFim 1234";
  SetPending(sPending);
  // After the three document texts the reply holds groups of four, one group per payment: 2, 02,
  // 5,00, A and then 1, 03, 1,00, B. The operation regroups them by column, each value followed by
  // a bar, which gives "3|2|", "02|03|", "5,00|1,00|" and "A|B|".
  m_sim.SetQrtReply(kVoucherCloseCode, Answer({"000126", "140126103100", "COO", "2", "02",
                                               "5,00", "A", "1", "03", "1,00", "B"}));
  // A queued reply is taken once and before the one set for the code, so the first close is
  // refused and the second gets the full answer.
  m_sim.QueueQrtReply(kVoucherCloseCode, Refusal());
  char sz[7][64];
  for (auto& s : sz) std::strcpy(s, "keep");
  // An empty message with count 0 lets the pending message go out in its place.
  EXPECT_EQ(App().iQrtFecharComprovante(1, "", 0, sz[0], sz[1], sz[2], sz[3], sz[4], sz[5],
                                        sz[6]),
            1);
  // All 30 bytes are still pending, so the retry below can print them.
  EXPECT_EQ(App().iPendingMessageLength, 30);
  for (auto& s : sz) EXPECT_STREQ(s, "keep");
  m_sim.ClearTrace();
  EXPECT_EQ(App().iQrtFecharComprovante(1, "", 0, sz[0], sz[1], sz[2], sz[3], sz[4], sz[5],
                                        sz[6]),
            0);
  // Each CR LF pair goes out as a single LF, so the 30 pending bytes become 28.
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{
                            {kVoucherCloseCode, {"1", "Linha um\nLinha dois\nFim 1234"}}}));
  EXPECT_EQ(App().iPendingMessageLength, 0);
  const std::vector<std::string> expected = {"000126", "140126103100", "COO", "3|2|",
                                             "02|03|", "5,00|1,00|", "A|B|"};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sz[i], expected[i]) << i;

  // The caller's own message, with its count.
  EXPECT_EQ(App().iQrtFecharComprovante(0, "Obrigado\r\n!", 11, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr),
            0);
  // The caller's 11 bytes go through the same line end change and arrive as 10. The call also
  // shows that all seven outputs may be null.
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kVoucherCloseCode, {"0", "Obrigado\n!"}}}));
}

TEST_F(QrtNonFiscalOperationsTest, QrCodePrinterData) {
  // A length above 255 is needed to see both length bytes in use: 300 is 1 x 256 + 44, sent low
  // byte first as 2C 01.
  const std::string sData(300, 'q');
  EXPECT_EQ(App().iQrtImprimeQRCode("4", "3", "0", sData.c_str()), 0);
  std::vector<stSentCommand> sent = Commands();
  // This has to be an ASSERT, because the lines below index the first command.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].bCode, kLineCode);
  ASSERT_EQ(sent[0].fields.size(), 1u);
  // The three numbers come in as texts and go out as the single bytes 04 03 00. The explicit count
  // of 8 keeps that last zero byte in the expected string.
  EXPECT_EQ(sent[0].fields[0], std::string("\x1B\x40\xB1\x2C\x01\x04\x03\x00", 8) + sData);

  // Beyond what one command carries: link result 9, nothing sent.
  MarkStatus();
  EXPECT_EQ(App().iQrtImprimeQRCode("4", "3", "0", std::string(5000, 'q').c_str()), 1);
  EXPECT_TRUE(m_sim.Requests().empty());
  EXPECT_EQ(Status(), (stStatusSeen{kLinkOverflow, 0, 0, 0, 0}));
}

TEST_F(QrtNonFiscalOperationsTest, ChecksStopTheCommand) {
  char sz[64] = "keep";
  // The expected codes have 01 in the high byte for a missing text and 07 for one that is too
  // long; a number out of range gives 0. The low byte usually is the argument's position, but not
  // in the two cancellations: a missing name, the third argument, gives 0x0102, and so does the
  // payment cancellation's fifth.
  ExpectStopped({
      {"voucher cancellation without name",
       [&] { return App().iQrtCancelarCcd(1, "", nullptr, "", sz, sz, sz, sz, sz, sz); }, 0x0102},
      {"voucher cancellation without id, number out of range",
       [&] {
         // Two faults at once: the missing id is the one reported, although the number before it
         // is out of range as well.
         return App().iQrtCancelarCcd(1000000000, nullptr, "", "", sz, sz, sz, sz, sz, sz);
       },
       0x0101},
      {"withdrawal without text",
       [&] { return App().iQrtSangriaFundoTroco(2, 100, nullptr, sz, sz, sz, sz); }, 0x0103},
      {"payment cancellation without text",
       [&] { return App().iQrtCancelarPagamento(21, 1, 1, 1, nullptr, sz, sz, sz, sz, sz, sz, sz, sz); },
       0x0102},
      {"voucher open without address",
       [&] { return App().iQrtAbrirCcd(1, 1, 1, 1, "", "", nullptr, sz, sz, sz, sz, sz, sz, sz); },
       0x0107},
      {"voucher consumer id of 15 characters",
       [&] {
         return App().iQrtAbrirCcd(1, 1, 1, 1, "123456789012345", "", "", sz, sz, sz, sz, sz, sz,
                                   sz);
       },
       0x0705},
      {"voucher name of 31 characters",
       [&] {
         return App().iQrtAbrirCcd(1, 1, 1, 1, "", std::string(31, 'n').c_str(), "", sz, sz, sz,
                                   sz, sz, sz, sz);
       },
       0x0706},
      {"voucher address of 80 characters",
       [&] {
         return App().iQrtAbrirCcd(1, 1, 1, 1, "", "", std::string(80, 'a').c_str(), sz, sz, sz,
                                   sz, sz, sz, sz);
       },
       0x0707},
      {"voucher close message of 1025 bytes",
       [&] {
         return App().iQrtFecharComprovante(0, std::string(1025, 'm').c_str(), 1025, sz, sz, sz,
                                            sz, sz, sz, sz);
       },
       0x0702},
      {"non-fiscal voucher open without id",
       [&] { return App().iQrtAbrirComprovante(nullptr, "", "", sz, sz, sz, sz); }, 0x0101},
      {"line without text", [&] { return App().iQrtImprimirLinha(nullptr, 3); }, 0x0101},
      {"QR code without data", [&] { return App().iQrtImprimeQRCode("1", "2", "3", nullptr); },
       0x0104},
      {"QR code without its second number",
       [&] { return App().iQrtImprimeQRCode("1", nullptr, "3", "x"); }, 0x0102},
      {"withdrawal of kind 3",
       [&] { return App().iQrtSangriaFundoTroco(3, 100, "x", sz, sz, sz, sz); }, 0},
      {"withdrawal of -1", [&] { return App().iQrtSangriaFundoTroco(2, -1, "x", sz, sz, sz, sz); },
       0},
      {"item of 10^13",
       [&] { return App().iQrtVenderItemNaoFiscal(1, 10000000000000LL, sz, sz); }, 0},
      {"totaliser 100", [&] { return App().iQrtVenderItemNaoFiscal(100, 1, sz, sz); }, 0},
      {"payment cancellation form 21",
       [&] { return App().iQrtCancelarPagamento(1, 21, 1, 1, "x", sz, sz, sz, sz, sz, sz, sz, sz); },
       0},
      {"payment cancellation of -1",
       [&] { return App().iQrtCancelarPagamento(1, 1, -1, 1, "x", sz, sz, sz, sz, sz, sz, sz, sz); },
       0},
      {"voucher instalment 100",
       [&] { return App().iQrtAbrirCcd(1, 1, 1, 100, "", "", "", sz, sz, sz, sz, sz, sz, sz); },
       0},
      {"report 31",
       [&] { return App().iQrtAbrirRelatorioGerencial(31, sz, sz, sz, sz); }, 0},
      {"report close selector 2", [&] { return App().iQrtFecharCcdRg(2, sz, sz, sz); }, 0},
      {"voucher close selector 2",
       [&] { return App().iQrtFecharComprovante(2, "", 0, sz, sz, sz, sz, sz, sz, sz); }, 0},
  }, sz);
  // No check let a voucher's data through.
  EXPECT_EQ(App().stCcdInstalmentData.iInstalments, 0);
  // A refusal by the printer keeps the voucher's data, but a failed check must not, or the next
  // instalment would send values that never passed.
  EXPECT_EQ(App().stCcdInstalmentData.szConsumerName[0], '\0');
}

TEST_F(QrtNonFiscalOperationsTest, FailuresLeaveOutputsAndTheTable) {
  // A first successful open gives the table a known content to compare with after each failure.
  ASSERT_EQ(App().iQrtAbrirComprovante("", "", "", nullptr, nullptr, nullptr, nullptr), 0);
  const std::string sTable = ReadFileBytes(TablePath());
  // This number would turn up in the outputs or the table if a failed open were treated as
  // answered.
  m_sim.SetQrtReply(kVoucherOpenCode, Answer({"000999"}));
  struct stCase {
    const char* szName;
    std::function<void()> script;
    stStatusSeen status;
  };
  // A time-out shows only in the link result. A refusal arrives over a working link, so that stays
  // 0 and the last two values are filled instead.
  const stCase cases[] = {
      {"link time-out", [&] { m_sim.QueueFault(eSimFault::kSilence, 10); },
       {kLinkTimeout, 0, 0, 0, 0}},
      {"printer refusal", [&] { m_sim.QueueQrtReply(kVoucherOpenCode, Refusal()); },
       {0, 0, 0, 0xC000, 0x0202}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    c.script();
    char sz[4][32];
    for (auto& s : sz) std::strcpy(s, "keep");
    EXPECT_EQ(App().iQrtAbrirComprovante("", "", "", sz[0], sz[1], sz[2], sz[3]), 1);
    // Silent answers that the open did not use up would otherwise also swallow the refusal
    // scripted for the next case.
    m_sim.ClearFaults();
    EXPECT_EQ(Status(), c.status);
    for (auto& s : sz) EXPECT_STREQ(s, "keep");
    EXPECT_EQ(ReadFileBytes(TablePath()), sTable);
    // Kept for the translation of the return code that a state query reads next.
    EXPECT_EQ(App().command.QrtOperand(), 10);
  }
}

}  // namespace
}  // namespace norvane::test
