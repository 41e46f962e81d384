/*
 * Runs the notice and extra coupon renderers and compares their output, line by line, with
 * complete expected texts. In most tests a fresh writer is handed to a small callback, and its
 * buffer is split into lines before anything is flushed; one recovery test goes on to a file in
 * the fake environment to check the line endings. Expected lists are put together from shared
 * heads and tails. Layouts A and B are 56 columns wide, while layout C mixes 57-column lines with
 * some it shares with the 56-column notices. The coupon tests share a fixture that fixes the local
 * clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mirror/mirror_notices.h"
#include "mirror/mirror_test_blocks.h"
#include "mirror/mirror_writer.h"
#include "support/fake_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::Put;
using Lines = std::vector<std::string>;

// The lines are copied out before the writer is destroyed on return. The writer gets no mirror
// file here, so the text is still in its buffer. Splitting keeps empty lines, but the line feed
// after the last line does not add another: "A\n\nB\n" gives "A", "" and "B".
template <typename tRender>
Lines Rendered(tRender&& render) {
  CMirrorWriter mirror;
  render(mirror);
  return test::BufferedLines(mirror);
}

// The first list is taken by value, so appending to it leaves shared constants such as
// kRecoveryHead as they were.
Lines Joined(Lines first, const Lines& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A line of 56 blanks is not the same as an empty line, which the expected lists write as "".
const std::string kBlank56(56, ' ');
const std::string kRule56(56, '-');
const std::string kRule57(57, '-');

// Day 0 is 01/01/2000 and 3661 seconds are 1 hour, 1 minute and 1 second. The text takes 28 + 19 =
// 47 columns and is padded with nine blanks to 56.
TEST(MirrorPowerFail, ReturnDateAndTimeBetweenBlankLines) {
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderPowerFail(m, 0, 3661); }),
            (Lines{
                kBlank56,
                "FALTA DE ENERGIA - RETORNO: 01/01/2000 01:01:01         ",
                kBlank56,
            }));
}

const Lines kRecoveryHead = {
    "********************************************************",
    "*************** PROCESSO DE RECUPERA\xC7\xC3O ****************",
    "***************** MEMORIA DE TRABALHO ******************",
};
const std::string kStars56(56, '*');

// Argument 0 prints the finished message and 1 the started one. Only the started form adds five
// lines, and these hold no characters, not even blanks.
TEST(MirrorRecovery, FinishedAndStarted) {
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderRecovery(m, 0); }),
            Joined(kRecoveryHead,
                   {"**************** FINALIZADO COM SUCESSO ****************", kStars56}));
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderRecovery(m, 1); }),
            Joined(kRecoveryHead, {"***************** INICIADO COM SUCESSO *****************",
                                   kStars56, "", "", "", "", ""}));
}

TEST(MirrorRecovery, StartedRecoveryEndsWithFiveEmptyLinesInTheFile) {
  // The environment is declared before the writer, so it is destroyed after it and is still in
  // place when the writer goes away.
  test::CFakeEnv env;
  test::CScopedEnv scoped(&env);
  test::MakeFolders(env.Host("\\CF\\Mirror"));
  CMirrorWriter mirror;
  ASSERT_EQ(mirror.iCreateMirrorFile("\\CF\\Mirror\\RECOVERY_ESP.txt"), 0);
  RenderRecovery(mirror, 1);
  // The file is read back while the writer still exists, so the buffered text has to be flushed
  // first.
  ASSERT_TRUE(mirror.FlushMirror(true));
  std::string sExpected;
  for (const std::string& sLine : kRecoveryHead) sExpected += sLine + "\r\n";
  // In the file each line feed becomes a carriage return and line feed. Of the six pairs after the
  // stars, the first ends the star line and the other five are the empty lines.
  sExpected += "***************** INICIADO COM SUCESSO *****************\r\n" + kStars56 +
               "\r\n\r\n\r\n\r\n\r\n\r\n";
  EXPECT_EQ(test::ReadFileBytes(env.Host("\\CF\\Mirror\\RECOVERY_ESP.txt")), sExpected);
}

// --- Hardware block ---

const char* const kBlockTitle = "**************** BLOQUEIO POR HARDWARE *****************";
const char* const kCallTechnician = "************* CHAME O INTERVENTOR TECNICO **************";
// The message has 32 characters, 34 with the blank on each side. That leaves 11 stars on either
// side of 56 columns, and 11 on the left and 12 on the right of 57.
const char* const kEventLog56 = "*********** EXECUTE O COMANDO LOG DE EVENTOS ***********";
const char* const kEventLog57 = "*********** EXECUTE O COMANDO LOG DE EVENTOS ************";

// The second argument prints as eight hexadecimal digits, so 0x1A2B becomes 00001A2B, and the text
// and number follow on one line with a blank between them. A type without a message, such as 12 or
// -1, drops the cause line but keeps the rest of the block.
TEST(MirrorHardwareBlock, CauseMessagesOfLayoutA) {
  const Lines kHead = {
      kBlockTitle,
      "*********************** 00001A2B ***********************",
      "*********************** E001 42 ************************",
  };
  struct stCase {
    int32_t iType;
    Lines expected;
  } cases[] = {
      {6, Joined(kHead, {"************ ERRO INTERNO EM SE\xC7\xC3O CR\xCDTICA *************",
                         kCallTechnician})},
      {0, Joined(kHead, {"**************** ERRO NA MEM\xD3RIA FISCAL ****************",
                         kCallTechnician})},
      {2, Joined(kHead, {"*********** LIMITE DE INTERVEN\xC7\xD5" "ES ATINGIDO ************",
                         kCallTechnician})},
      {10, Joined(kHead, {"*************** ERRO NO PROCESSO INTERNO ***************",
                          kCallTechnician})},
      {12, Joined(kHead, {kCallTechnician})},
      {-1, Joined(kHead, {kCallTechnician})},
      // Layout A has no coded notice: type 11 is a block without a message.
      {11, Joined(kHead, {kCallTechnician})},
  };
  for (const stCase& c : cases) {
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) {
                RenderHardwareBlock(m, c.iType, 0x1A2B, "E001", 42);
              }),
              c.expected)
        << c.iType;
  }
}

// The code 0xABCD1234 is shown as two halves with their bytes swapped: the low half 1234 prints as
// 3412, the high half ABCD as CDAB. Unlike in the plain notice, text and number are joined without
// a blank, so "AB1z" and 7 give "AB1z7". The literals are split after \xF3 because the D that
// follows would be read as part of the hexadecimal escape.
const Lines kCodedNotice = {
    kBlockTitle,
    "********************* C\xF3" "DIGO: 3412 *********************",
    "************************ AB1z7 *************************",
    "********************* STATUS: CDAB *********************",
    kCallTechnician,
};

// Type 11 selects the coded notice. Layouts B and C print the same six lines as the direct call
// and add the event log line, centred on 56 or 57 columns.
TEST(MirrorHardwareBlock, CodedNoticeOfLayoutsBAndC) {
  EXPECT_EQ(Rendered([](CMirrorWriter& m) {
              RenderHardwareBlockCode(m, 11, 0xABCD1234, "AB1z", 7);
            }),
            kCodedNotice);
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderHardwareBlockB(m, 11, 0xABCD1234, "AB1z", 7); }),
            Joined(kCodedNotice, {kEventLog56}));
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderHardwareBlockC(m, 11, 0xABCD1234, "AB1z", 7); }),
            Joined(kCodedNotice, {kEventLog57}));
  // Other types take the plain notice; only the closing line is centred on 57 in layout C.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderHardwareBlockC(m, 3, 0xFFFFFFFF, "", -5); }),
            (Lines{
                kBlockTitle,
                "*********************** FFFFFFFF ***********************",
                "*************************  -5 **************************",
                "*********** ERRO NA MEM\xD3RIA DE FITA-DETALHE ************",
                kCallTechnician,
                kEventLog57,
            }));
  // Type 0 shows that layout B falls back to the plain notice, with the same five lines as layout
  // A, and still closes with the event log line.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderHardwareBlockB(m, 0, 0x1A2B, "E001", 42); }),
            (Lines{
                kBlockTitle,
                "*********************** 00001A2B ***********************",
                "*********************** E001 42 ************************",
                "**************** ERRO NA MEM\xD3RIA FISCAL ****************",
                kCallTechnician,
                kEventLog56,
            }));
}

TEST(MirrorHardwareBlock, SubstitutionTouchesOnlyTheFirstFourCharactersFromA) {
  // Below "A" taken as a signed byte: control bytes, blanks, digits and the bytes from 0x80 up.
  for (int c = 0; c < 256; ++c) {
    // The values 0x41 to 0x7F are skipped, so this loop makes no demand on them; every other byte
    // must come back unchanged.
    if (c >= 0x41 && c <= 0x7F) continue;
    EXPECT_EQ(MirrorEventTextChar(static_cast<char>(c)), static_cast<char>(c)) << c;
  }
  Lines lines =
      Rendered([](CMirrorWriter& m) { RenderHardwareBlockCode(m, 11, 0, "9 \xC7" "ABCDEF", 12); });
  // The text has nine bytes and the number two, 13 columns with the blanks around them, which
  // leaves 21 stars on the left and 22 on the right. The literal is split after \xC7 because the
  // letters A to F would otherwise extend the escape.
  EXPECT_EQ(lines[2], "********************* 9 \xC7" "ABCDEF12 **********************");
}

// --- Memory running out ---

TEST(MirrorMemoryLow, LayoutsAAndBAndLayoutC) {
  // Layout A spreads a message over two centred lines, where layout C has a single line for it.
  const Lines kFiscalA = {"                MEM\xD3RIA EM ESGOTAMENTO -                ",
                          "                INFORMAR AO CREDENCIADO                 "};
  const Lines kTapeA = {"        MEM\xD3RIA DE FITA-DETALHE EM ESGOTAMENTO -        ",
                        "                INFORMAR AO CREDENCIADO                 "};
  const std::string kFiscalC = "             MEM\xD3RIA FISCAL EM ESGOTAMENTO              ";
  const std::string kTapeC = "         MEM\xD3RIA DE FITA-DETALHE EM ESGOTAMENTO         ";
  struct stCase {
    int32_t iFiscal, iTape;
    Lines expectedA, expectedC;
  } cases[] = {
      {1, 0, Joined({kRule56}, kFiscalA), {kRule57, kFiscalC}},
      {0, 1, Joined({kRule56}, kTapeA), {kRule57, kTapeC}},
      {1, 1, Joined(Joined({kRule56}, kFiscalA), kTapeA), {kRule57, kFiscalC, kTapeC}},
      {0, 0, {}, {}},
  };
  // The rule is printed once, ahead of the first message, even when both memories run low, with
  // the fiscal message first. With both flags at zero nothing is printed, not even the rule.
  for (const stCase& c : cases) {
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderMemoryLow(m, c.iFiscal, c.iTape); }),
              c.expectedA)
        << c.iFiscal << c.iTape;
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderMemoryLowC(m, c.iFiscal, c.iTape); }),
              c.expectedC)
        << c.iFiscal << c.iTape;
  }
}

// The two text lines are neither centred nor padded, so they end with their last character. The
// code prints in upper-case hexadecimal without leading zeros and may grow, as 0x1ABCD shows with
// five digits.
TEST(MirrorBlockedNotice, DefinitiveBlock) {
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderBlockedNoticeC(m, 0x3C); }),
            (Lines{
                "------------------------ATEN\xC7\xC3O--------------------------",
                "IMPRESSORA EM MODO BLOQUEIO DEFINITIVO(MDB)",
                "C\xF3" "digo do Bloqueio(hex): 3C",
                kRule57,
            }));
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderBlockedNoticeC(m, 0x1ABCD); })[2],
            "C\xF3" "digo do Bloqueio(hex): 1ABCD");
}

// --- Extra coupon ---

class MirrorExtraCouponTest : public ::testing::Test {
 protected:
  // The clock is set two days after test::kDay and to a different time. A renderer that mixed up
  // the current time with the date and time passed to it would print the wrong one.
  MirrorExtraCouponTest() : m_scoped(&m_env) { m_env.SetLocalTime(2024, 3, 13, 9, 5, 7); }

  test::CFakeEnv m_env;
  // Must stay below m_env: members are built in this order and destroyed in reverse, so the
  // environment exists for as long as the scope refers to it.
  test::CScopedEnv m_scoped;
  stMirrorFooterId m_footer = test::MakeFooterId();
};

// The values are the CCF 56 and the COO 1234 of the test counters, six digits each and ending at
// column 56. kRule56 is a string built at start-up and copied here, so it has to be defined above
// this list.
const Lines kCountersA = {
    "N\xFAmero do Cupom Fiscal(CCF):                      000056",
    "COO do Cupom Fiscal:                              001234",
    kRule56,
};
// "FAB:" and the serial take 22 columns, date and time 19, so 15 blanks push the time to column
// 56.
const char* const kFab = "FAB:KV0123456789012345               11/03/2024 12:34:56";

TEST_F(MirrorExtraCouponTest, LayoutA) {
  stMirrorDocIdA id = test::MakeDocId<stMirrorDocIdA>();
  stMirrorCountersA counters = test::MakeCountersA();
  const Lines kTitle = {kBlank56, "                    CUPOM ADICIONAL                     ",
                        kBlank56};
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) {
              RenderExtraCouponA(m, &id, &counters, test::kDay, test::kSeconds, 0, &m_footer);
            }),
            Joined(Joined(Joined({"CNPJ:  12.345.678/0001-90                               ",
                                  "IE  :     111.222.333.444                               "},
                                 kTitle),
                          kCountersA),
                   {kFab}));
  // Filling the IM adds a third registration line. The flag, now 1, puts a V after the time, and
  // the gap shrinks from 15 to 14 blanks so that the line keeps its 56 columns.
  Put(id.szIm, "9876543");
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) {
              RenderExtraCouponA(m, &id, &counters, test::kDay, test::kSeconds, 1, &m_footer);
            }),
            Joined(Joined(Joined({"CNPJ:  12.345.678/0001-90                               ",
                                  "IE  :     111.222.333.444                               ",
                                  "IM  :             9876543                               "},
                                 kTitle),
                          kCountersA),
                   {"FAB:KV0123456789012345              11/03/2024 12:34:56V"}));
}

TEST_F(MirrorExtraCouponTest, LayoutBCompactRegistrationLine) {
  stMirrorCountersBC counters = test::MakeCountersBC();
  // The issue line takes its date and time from the fixture's clock, and its COO range from the
  // first and last COO in the identification block. The FAB line below uses the day and seconds
  // passed in.
  const Lines kTail = Joined({"                      FITA-DETALHE                      ",
                              "Emiss\xE3o: 13/03/2024   09:05:07   COOi=000001 COOf=999999",
                              "                    CUPOM ADICIONAL                     "},
                             Joined(kCountersA, {kFab}));
  // Mode 0 without an IM puts CNPJ and IE on one line: each takes 25 columns, and six blanks
  // between them make 56.
  stMirrorDocIdB id = test::MakeDocIdB(0);
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) {
              RenderExtraCouponB(m, &id, &counters, test::kDay, test::kSeconds, 0, &m_footer);
            }),
            Joined({"CNPJ:  12.345.678/0001-90      IE  :     111.222.333.444"}, kTail));
  // With an IM present, the same mode 0 goes back to one line for each registration.
  Put(id.szIm, "9876543");
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) {
              RenderExtraCouponB(m, &id, &counters, test::kDay, test::kSeconds, 0, &m_footer);
            }),
            Joined({"CNPJ:  12.345.678/0001-90                               ",
                    "IE  :     111.222.333.444                               ",
                    "IM  :             9876543                               "},
                   kTail));
}

TEST_F(MirrorExtraCouponTest, LayoutCCentredWithNineDigitCounters) {
  stMirrorCountersBC counters = test::MakeCountersBC();
  // Seven digits show that the nine-digit field still carries only the last six: 1234567 prints as
  // 000234567.
  counters.iCoo = 1234567;
  const Lines kTail = {
      "                    CUPOM ADICIONAL                      ",
      kRule57,
      "N\xFAmero do Cupom Fiscal(CCF):                    000000056",
      "COO do Cupom Fiscal:                            000234567",
      kRule57,
      "FAB:KV0123456789012345                11/03/2024 12:34:56",
  };
  // A registration text is 25 columns wide, so centring on 57 puts (56 - 25) / 2 = 15 blanks on
  // its left and 17 on its right.
  stMirrorDocIdC id = test::MakeDocIdC(1);
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) {
              RenderExtraCouponC(m, &id, &counters, test::kDay, test::kSeconds, 0, &m_footer);
            }),
            Joined({"               CNPJ:  12.345.678/0001-90                 ",
                    "               IE  :     111.222.333.444                 "},
                   kTail));
}

TEST_F(MirrorExtraCouponTest, LayoutCRegistrationLinesByIdLineMode) {
  stMirrorCountersBC counters = test::MakeCountersBC();
  stMirrorDocIdC id = test::MakeDocIdC(0);
  // Put clears the whole slot before it copies, so an empty text removes the IE that MakeDocIdC
  // stored.
  Put(id.szIe, "");
  // Mode 0 without IM: the IE line is printed even when empty.
  Lines lines = Rendered([&](CMirrorWriter& m) {
    RenderExtraCouponC(m, &id, &counters, test::kDay, test::kSeconds, 0, &m_footer);
  });
  // The title is compared as the third line, so a registration line too many or too few would move
  // it and fail the test.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
            (Lines{"               CNPJ:  12.345.678/0001-90                 ",
                   "               IE  :                                     ",
                   "                    CUPOM ADICIONAL                      "}));
  // In mode 1 the IE is still empty but now has no line of its own; the IM line follows the CNPJ
  // directly.
  id.iIdLineMode = 1;
  Put(id.szIm, "9876543");
  lines = Rendered([&](CMirrorWriter& m) {
    RenderExtraCouponC(m, &id, &counters, test::kDay, test::kSeconds, 1, &m_footer);
  });
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
            (Lines{"               CNPJ:  12.345.678/0001-90                 ",
                   "               IM  :             9876543                 ",
                   "                    CUPOM ADICIONAL                      "}));
  // On 57 columns the V takes the last one, so the gap stays at 15 blanks and the time still ends
  // at column 56.
  EXPECT_EQ(lines.back(), "FAB:KV0123456789012345               11/03/2024 12:34:56V");
}

// Null blocks must not stop the coupon. Texts read as empty and counters as 000000, the IE line is
// still printed, the IM line is left out, and day 0 with 0 seconds gives 01/01/2000 00:00:00,
// still ending at column 56 without a serial.
TEST_F(MirrorExtraCouponTest, MissingBlocksReadAsZeros) {
  Lines lines = Rendered([](CMirrorWriter& m) {
    RenderExtraCouponA(m, nullptr, nullptr, 0, 0, 0, nullptr);
  });
  EXPECT_EQ(lines, (Lines{
                       "CNPJ:                                                   ",
                       "IE  :                                                   ",
                       kBlank56,
                       "                    CUPOM ADICIONAL                     ",
                       kBlank56,
                       "N\xFAmero do Cupom Fiscal(CCF):                      000000",
                       "COO do Cupom Fiscal:                              000000",
                       kRule56,
                       "FAB:                                 01/01/2000 00:00:00",
                   }));
}

}  // namespace
}  // namespace norvane
