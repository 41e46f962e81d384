// The reports and printer functions of the QRT/ECF set against the simulator: the readings
// joined block by block within the caller's room, the Z reduction, the reprints, the drawer,
// cutter and interruption, and the raw command line with its blocks and code page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "crypto/crypto_test_support.h"
#include "qrt/qrt_text.h"
#include "qrt_operations_fixture.h"
#include "support/guarded_buffer.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Calls the report operations of the application and checks four things after each: the text
// handed out, the result of 0 or 1, the recorded status and the commands the printer received. The
// first block of a reply is set on the simulator and the later ones are queued on the transport
// fake, both before the call, so Delivered counts only the later ones. Commands empties the trace
// as it reads it, which is why some cases call it just to start the next one clean.
constexpr uint8_t kXReadingCode = 0x14, kReductionCode = 0x15, kMemoryReadingCode = 0x16;
constexpr uint8_t kRtdCode = 0x23, kReprintCode = 0x64;
constexpr uint8_t kDrawerCode = 0x06, kCutterCode = 0x0B, kInterruptCode = 0x19;

// A block of a reading: field 10 with the byte the printer adds at its end.
stSimQrtReply ReadingBlock(const std::string& sText) {
  // The operations drop this byte from each block: the joined texts expected below do not contain
  // it.
  return Answer({sText + stSimQrtReply::kExtraByte});
}

// An answer to a raw command line: fields 1 to 9 exactly, the reply type as given, field 9 as
// given.
stSimQrtReply RawAnswer(const std::string& sField9, uint16_t wType = 0, uint16_t wDetail = 0) {
  stSimQrtReply reply;
  std::string sZero(2, '\0');
  // A word goes as two bytes, high byte first: 0x0203 is 02 03.
  auto word = [](uint16_t w) {
    return std::string{static_cast<char>(w >> 8), static_cast<char>(w & 0xFF)};
  };
  // The third and fourth fields are the type and the detail, which open the reply text: type 2 and
  // detail 3 read "2|3|0|0|0|".
  reply.rawFields =
      std::vector<std::string>{sZero, sZero, word(wType), word(wDetail), sZero, "0", "0", "",
                               sField9};
  return reply;
}

using QrtReportsTest = CQrtOperationsTest;

TEST_F(QrtReportsTest, XReadingJoinsItsBlocksInOrder) {
  m_sim.SetQrtReply(kXReadingCode, ReadingBlock("Leitura X\n"));
  m_fake.QueueFurtherBlocks({ReadingBlock("Totais\n"), ReadingBlock("Fim\n")});
  CGuardedBuffer out(64);
  // Mode 1 goes on taking blocks until none is left and joins them in the caller's buffer.
  EXPECT_EQ(App().iQrtLeituraX(1, out.Data(), out.Size()), 0);
  EXPECT_STREQ(out.Data(), "Leitura X\nTotais\nFim\n");
  EXPECT_TRUE(out.bGuardsIntact());
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kXReadingCode, {"1"}}}));
  EXPECT_EQ(m_fake.Delivered(), 2);
  EXPECT_EQ(App().command.QrtOperand(), 14);
  EXPECT_EQ(Status(), kPlainSuccess);

  // The short form gives the documented room.
  m_sim.SetQrtReply(kXReadingCode, ReadingBlock("X"));
  // The buffer is filled with 'u', so the comparison below also shows that the call writes the
  // terminator itself.
  std::vector<char> whole(CNorvaneApp::kQrtReadingTextSize, 'u');
  EXPECT_EQ(App().iQrtLeituraX(1, whole.data()), 0);
  EXPECT_STREQ(whole.data(), "X");
}

TEST_F(QrtReportsTest, XReadingInMode0EndsAfterOneExchange) {
  m_sim.SetQrtReply(kXReadingCode, ReadingBlock("one"));
  m_fake.QueueFurtherBlocks({ReadingBlock("two"), ReadingBlock("three")});
  char szOut[16] = "keep";
  EXPECT_EQ(App().iQrtLeituraX(0, szOut), 0);
  // Mode 0 does not touch the output, even though the exchange succeeded and carried text.
  EXPECT_STREQ(szOut, "keep");
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kXReadingCode, {"0"}}}));
  EXPECT_EQ(m_fake.Delivered(), 0);

  // The next command reads its own reply; the waiting blocks are dropped.
  m_sim.SetQrtReply(kReductionCode, Answer({"00001234"}));
  char szReduction[16] = "";
  // Had the two waiting blocks not been dropped, one of them could have been taken for the answer
  // to this command.
  EXPECT_EQ(App().iQrtReducaoZ("15122026", "033000", 0, szReduction), 0);
  EXPECT_STREQ(szReduction, "00001234");
  EXPECT_EQ(m_fake.Dropped(), 2);
  EXPECT_EQ(m_fake.Delivered(), 0);
}

TEST_F(QrtReportsTest, ReadingLongerThanItsRoomIsCutAndStillTakenWhole) {
  CCapturedLog log(m_env);
  m_sim.SetQrtReply(kXReadingCode, ReadingBlock("aaaa"));
  m_fake.QueueFurtherBlocks({ReadingBlock("bbbb"), ReadingBlock("cccc")});
  // Room for six characters and the terminator: "aaaa" fits whole and "bbbb" gives its first two.
  CGuardedBuffer out(7);
  EXPECT_EQ(App().iQrtLeituraX(1, out.Data(), out.Size()), 1);
  EXPECT_STREQ(out.Data(), "aaaabb");
  EXPECT_TRUE(out.bGuardsIntact());
  EXPECT_EQ(m_fake.Delivered(), 2) << "no block is left for the next command";
  // The printer did nothing wrong, so the status is that of a success; the cut shows only in the
  // result and in the log.
  EXPECT_EQ(Status(), kPlainSuccess);
  EXPECT_NE(log.Text().find("Leitura de 12 bytes cortada em 6"), std::string::npos);

  // Exactly the room: no cut.
  m_sim.SetQrtReply(kXReadingCode, ReadingBlock("aaaaaa"));
  // Six characters and the terminator fill the seven bytes.
  CGuardedBuffer exact(7);
  EXPECT_EQ(App().iQrtLeituraX(1, exact.Data(), exact.Size()), 0);
  EXPECT_STREQ(exact.Data(), "aaaaaa");
}

TEST_F(QrtReportsTest, ReadingThatStopsMidwayKeepsWhatCameBefore) {
  stSimQrtReply refusal = Refusal();
  stSimQrtReply bare;  // nine fields: no text, no word on further blocks
  struct stCase {
    const char* szName;
    stSimQrtReply second;
    int iResult;
    stStatusSeen status;
  };
  // In both cases the text before the stop is kept and "three" is never joined. Only the refusal
  // makes the result 1; a block without text ends the reading as if it were complete.
  const stCase cases[] = {
      {"a refused block", refusal, 1, {0, 0, 0, 0xC000, 0x0202}},
      // The first block is not handed out again, and the loop ends there.
      {"a block without text", bare, 0, kPlainSuccess},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    m_sim.SetQrtReply(kXReadingCode, ReadingBlock("one"));
    m_fake.QueueFurtherBlocks({c.second, ReadingBlock("three")});
    char szOut[32] = "keep";
    EXPECT_EQ(App().iQrtLeituraX(1, szOut, sizeof szOut), c.iResult);
    EXPECT_STREQ(szOut, "one");
    EXPECT_EQ(Status(), c.status);
    Commands();
  }
  // A failure of the first exchange writes nothing.
  m_sim.QueueFault(eSimFault::kSilence, 10);
  char szOut[32] = "keep";
  EXPECT_EQ(App().iQrtLeituraX(1, szOut, sizeof szOut), 1);
  // Takes away the silences that were not used up, so they cannot reach a later exchange.
  m_sim.ClearFaults();
  EXPECT_STREQ(szOut, "keep");
  // Nothing was received, so only the link result is set and even the fiscal word is 0.
  EXPECT_EQ(Status(), (stStatusSeen{kLinkTimeout, 0, 0, 0, 0}));
}

TEST_F(QrtReportsTest, ReadingOfAPrinterThatNeverEndsStops) {
  CCapturedLog log(m_env);
  m_sim.SetQrtReply(kXReadingCode, ReadingBlock("x"));
  m_fake.QueueFurtherBlocks(std::vector<stSimQrtReply>(5000, ReadingBlock("x")));
  char szOut[16] = "";
  EXPECT_EQ(App().iQrtLeituraX(0, szOut), 0) << "mode 0 takes one block";
  m_fake.QueueFurtherBlocks(std::vector<stSimQrtReply>(5000, ReadingBlock("x")));
  // A null output is accepted: the blocks are still taken, and here the limit on their number ends
  // the loop.
  EXPECT_EQ(App().iQrtLeituraX(1, nullptr), 1);
  // The first block came from the simulator, so 4095 further ones make the 4096 allowed.
  EXPECT_EQ(m_fake.Delivered(), 4095);
  EXPECT_NE(log.Text().find("Leitura interrompida: mais de 4096 blocos"), std::string::npos);
}

TEST_F(QrtReportsTest, MemoryReadingSendsItsFieldsAndJoinsItsBlocks) {
  m_sim.SetQrtReply(kMemoryReadingCode, ReadingBlock("MF 1\n"));
  m_fake.QueueFurtherBlocks({ReadingBlock("MF 2\n")});
  char szOut[64] = "";
  // All five arguments go out as fields, in the order they are given.
  EXPECT_EQ(App().iQrtLeituraMF(1, 2, 0, "01122026", "15122026", szOut), 0);
  EXPECT_STREQ(szOut, "MF 1\nMF 2\n");
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{
                            {kMemoryReadingCode, {"1", "2", "0", "01122026", "15122026"}}}));
  EXPECT_EQ(App().command.QrtOperand(), 16);
}

TEST_F(QrtReportsTest, ReductionHandsOutItsNumberAndKeepsItsClass) {
  // Nine characters, one more than the operation hands out.
  m_sim.SetQrtReply(kReductionCode, Answer({"000012345"}));
  char szOut[16] = "keep";
  EXPECT_EQ(App().iQrtReducaoZ("15122026", "033000", 1, szOut), 0);
  EXPECT_STREQ(szOut, "00001234") << "eight characters";
  EXPECT_EQ(Commands(),
            (std::vector<stSentCommand>{{kReductionCode, {"15122026", "033000", "1"}}}));
  EXPECT_EQ(App().command.QrtOperand(), 15);
  // The number may be left out: a null output is no error.
  EXPECT_EQ(App().iQrtReducaoZ("15122026", "033000", 0, nullptr), 0);

  // The queued refusal goes before the standing answer set above.
  m_sim.QueueQrtReply(kReductionCode, Refusal());
  std::strcpy(szOut, "keep");
  EXPECT_EQ(App().iQrtReducaoZ("15122026", "033000", 0, szOut), 1);
  // A refused reduction leaves the caller's text as it was.
  EXPECT_STREQ(szOut, "keep");
  EXPECT_EQ(Status(), (stStatusSeen{0, 0, 0, 0xC000, 0x0202}));
}

TEST_F(QrtReportsTest, ChecksStopReportsBeforeAnythingIsSent) {
  // Each call that takes an output gets this one buffer, so a write by any of them breaks the
  // "keep" that is checked after each case.
  char sz[16] = "keep";
  // The low byte of the parameter error is the position of the argument: a missing date of the
  // reduction gives 0x0101, its time 0x0102, and the end of a memory reading, its fifth argument,
  // 0x0105. A mode or selector out of range records nothing, which is the 0 in the table.
  ExpectStopped({
      {"reading mode 2", [&] { return App().iQrtLeituraX(2, sz); }, 0},
      {"reduction date missing", [&] { return App().iQrtReducaoZ(nullptr, "0", 0, sz); },
       0x0101},
      {"reduction time missing", [&] { return App().iQrtReducaoZ("0", nullptr, 0, sz); },
       0x0102},
      {"reduction selector 2", [&] { return App().iQrtReducaoZ("0", "0", 2, sz); }, 0},
      // The presence checks come before the range checks.
      {"memory reading end missing, selector out of range",
       [&] { return App().iQrtLeituraMF(0, 3, 0, "1", nullptr, sz); }, 0x0105},
      {"memory reading start missing",
       [&] { return App().iQrtLeituraMF(5, 0, 0, nullptr, "1", sz); }, 0x0104},
      {"memory reading mode 2", [&] { return App().iQrtLeituraMF(2, 0, 0, "1", "2", sz); }, 0},
      {"memory reading selector 3",
       [&] { return App().iQrtLeituraMF(0, 0, 3, "1", "2", sz); }, 0},
      {"RTD text null", [&] { return App().iQrtImprimeRTDRZ(nullptr); }, 0x0701},
      {"reprint second text missing",
       [&] { return App().iQrtReimprimirMFD(9, nullptr, "1"); }, 0x0102},
      {"reprint third text missing", [&] { return App().iQrtReimprimirMFD(0, "1", nullptr); },
       0x0103},
      {"reprint selector 3", [&] { return App().iQrtReimprimirMFD(3, "1", "2"); }, 0},
      {"raw line null", [&] { return App().iQrtSendFromFileEX(nullptr, sz, sizeof sz); },
       0x0701},
      {"raw line of 4097 characters",
       [&] {
         // 3 + 4094 = 4097 characters, one over the limit. The operation stops it as a parameter
         // error, before the link's own length check would.
         std::string sLine = "0B|" + std::string(4094, 'x');
         return App().iQrtSendFromFileEX(sLine.c_str(), sz, sizeof sz);
       },
       0x0701},
  }, sz);
}

TEST_F(QrtReportsTest, PrintsAndPrinterFunctionsSendTheirFields) {
  struct stCase {
    const char* szName;
    std::function<int()> run;
    stSentCommand sent;
  };
  // The printed texts go out unchanged, an empty one as one empty field; the drawer, the cutter
  // and the interruption send no field at all.
  const std::vector<stCase> cases = {
      {"RTD print", [this] { return App().iQrtImprimeRTDRZ("0042"); }, {kRtdCode, {"0042"}}},
      {"RTD print of an empty text", [this] { return App().iQrtImprimeRTDRZ(""); }, {kRtdCode, {""}}},
      {"reprint", [this] { return App().iQrtReimprimirMFD(2, "000100", "000120"); },
       {kReprintCode, {"2", "000100", "000120"}}},
      {"drawer", [this] { return App().iQrtImpressoraAbrirGaveta(); }, {kDrawerCode, {}}},
      {"cutter", [this] { return App().iQrtImpressoraCortarPapel(); }, {kCutterCode, {}}},
      {"interruption", [this] { return App().iQrtImpressoraInterrompeLeitura(); },
       {kInterruptCode, {}}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(c.run(), 0);
    // Reading the commands also empties the trace, so the refused run below starts from nothing.
    EXPECT_EQ(Commands(), std::vector<stSentCommand>{c.sent});
    EXPECT_EQ(Status(), kPlainSuccess);
    EXPECT_EQ(App().command.QrtOperand(), 0);
    // A refusal is recorded and gives 1.
    m_sim.QueueQrtReply(c.sent.bCode, Refusal());
    EXPECT_EQ(c.run(), 1);
    // The refusal's words differ from a success only in the return code.
    EXPECT_EQ(Status(), (stStatusSeen{0, 0, 0, 0xC000, 0x0202}));
    Commands();
  }
}

TEST_F(QrtReportsTest, RawLineJoinsItsBlocksInTheCallersPage) {
  // 0x87 is "c with cedilla" in the printer's page, 0xE7 in the caller's.
  m_sim.SetQrtReply(0x91, RawAnswer("Pre\x87o"));
  // The letter after 87 is written as \x61, since a plain "a" would be read as another hexadecimal
  // digit of the escape.
  m_fake.QueueFurtherBlocks({RawAnswer(" a\x87\x61o")});
  CGuardedBuffer out(64);
  EXPECT_EQ(App().iQrtSendFromFileEX("91|A|B|", out.Data(), out.Size()), 0);
  // The five words appear once: they are taken off the second block before it is joined, so its
  // text follows directly.
  EXPECT_STREQ(out.Data(), "0|0|0|0|0|Pre\xE7o a\xE7\x61o");
  EXPECT_TRUE(out.bGuardsIntact());
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{0x91, {"A", "B"}}}));
  EXPECT_EQ(m_fake.Delivered(), 1);
  EXPECT_EQ(Status(), kPlainSuccess);

  // The short form gives the documented room; a line of 4096 characters goes out.
  m_sim.SetQrtReply(0x0B, RawAnswer("OK"));
  std::vector<char> whole(kCommandLineReplyMax, 'u');
  // 3 + 4092 + 1 = 4096 characters, the longest line that is still sent.
  std::string sLongest = "0B|" + std::string(4092, 'x') + "|";
  ASSERT_EQ(sLongest.size(), 4096u);
  EXPECT_EQ(App().iQrtSendFromFileEX(sLongest.c_str(), whole.data()), 0);
  EXPECT_STREQ(whole.data(), "0|0|0|0|0|OK");
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{0x0B, {std::string(4092, 'x')}}}));
}

TEST_F(QrtReportsTest, RawLineFailureHandsItsTextOut) {
  struct stCase {
    const char* szName;
    std::vector<stSimQrtReply> further;  // empty: the first exchange fails
    std::string sOut;
    stStatusSeen status;
  };
  stSimQrtReply refusal = RawAnswer("NAO", 2, 3);
  // A refused later block is joined whole, words included, so the caller can read the refusal
  // after the text that came before it. A successful later block would lose its words.
  const stCase cases[] = {
      {"refused command", {}, "2|3|0|0|0|NAO", {0, 0, 0, 0, 0x0203}},
      // A later refusal keeps the blocks handed out before it.
      {"refused second block", {refusal}, "0|0|0|0|0|one2|3|0|0|0|NAO", {0, 0, 0, 0, 0x0203}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    m_sim.SetQrtReply(0x0B, c.further.empty() ? refusal : RawAnswer("one"));
    if (!c.further.empty()) m_fake.QueueFurtherBlocks(c.further);
    char szOut[64] = "keep";
    EXPECT_EQ(App().iQrtSendFromFileEX("0B|", szOut, sizeof szOut), 1);
    EXPECT_EQ(std::string(szOut), c.sOut);
    // Only the return code is compared; the other columns of the expected status are not used.
    EXPECT_EQ(Status().iReturnCode, c.status.iReturnCode);
    Commands();
  }
  // A link failure leaves nothing to hand out: the output is emptied.
  m_sim.QueueFault(eSimFault::kSilence, 10);
  char szOut[64] = "keep";
  EXPECT_EQ(App().iQrtSendFromFileEX("0B|", szOut, sizeof szOut), 1);
  m_sim.ClearFaults();
  // Unlike the X reading, which leaves the caller's text alone when the link fails.
  EXPECT_STREQ(szOut, "");
  EXPECT_EQ(Status(), (stStatusSeen{kLinkTimeout, 0, 0, 0, 0}));
  // A line without a bar is no command: the builder's 14, nothing sent.
  Commands();
  EXPECT_EQ(App().iQrtSendFromFileEX("0B", szOut, sizeof szOut), 1);
  EXPECT_TRUE(m_sim.Requests().empty());
  EXPECT_EQ(Status().iLinkResult, kLinkNullData);
  // A comment sends nothing and answers 0.
  EXPECT_EQ(App().iQrtSendFromFileEX("; nada", szOut, sizeof szOut), 0);
  EXPECT_TRUE(m_sim.Requests().empty());
  EXPECT_STREQ(szOut, "");
}

TEST_F(QrtReportsTest, RawLineLongerThanItsRoomIsCut) {
  CCapturedLog log(m_env);
  m_sim.SetQrtReply(0x0B, RawAnswer("abcdef"));
  m_fake.QueueFurtherBlocks({RawAnswer("ghij"), RawAnswer("klm")});
  // 19 characters and the terminator. The whole text would be 10 for the words and 6 + 4 + 3 for
  // the blocks, 23 in all, so "ghij" loses its last letter and "klm" is left out.
  CGuardedBuffer out(20);
  EXPECT_EQ(App().iQrtSendFromFileEX("0B|", out.Data(), out.Size()), 1);
  EXPECT_STREQ(out.Data(), "0|0|0|0|0|abcdefghi");
  EXPECT_TRUE(out.bGuardsIntact());
  EXPECT_EQ(m_fake.Delivered(), 2);
  EXPECT_NE(log.Text().find("Resposta do comando de 23 bytes cortada em 19"),
            std::string::npos);
  // Without an output the blocks are still taken, and nothing is cut.
  m_fake.QueueFurtherBlocks({RawAnswer("ghij")});
  // Gives 0 where the short buffer gave 1, since with no output nothing can be cut. Delivered goes
  // on counting from the 2 above.
  EXPECT_EQ(App().iQrtSendFromFileEX("0B|", nullptr, 0), 0);
  EXPECT_EQ(m_fake.Delivered(), 3);
}

TEST(QrtRawLineTextTest, LaterBlocksLoseTheirFirstTenCharacters) {
  // Ten is the length of five one-digit words with their bars. The cut counts characters and not
  // bars, so with a two-digit word, as in the last case, the final bar stays in the text.
  const std::pair<std::string, std::string> cases[] = {
      {"0|0|0|0|0|more", "more"},
      {"0|0|0|0|0|", ""},
      {"0|0|0|", ""},  // six characters add nothing
      {"", ""},
      {"12|3|0|0|0|x", "|x"},
  };
  for (const auto& [sBlock, sAdded] : cases) {
    EXPECT_EQ(RawLineLaterBlockText(sBlock), sAdded) << sBlock;
  }
}

}  // namespace
}  // namespace norvane::test
