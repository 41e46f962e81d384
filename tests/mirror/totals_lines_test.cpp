/*
 * Pins, byte for byte, the lines that the total, payment, message and text block renderers append
 * to a mirror writer. Each check runs one renderer on a fresh writer through Rendered and compares
 * the buffered lines with literals, trailing blanks included. Most cases sit in tables whose rows
 * pair a render function with its expected output, and the row name is printed on failure. Layouts
 * A and B fill 56 columns and layout C 57, so a literal one blank too long or too short fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mirror/mirror_test_blocks.h"
#include "mirror/mirror_totals.h"
#include "mirror/mirror_writer.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using Lines = std::vector<std::string>;

// Takes function pointers from the case tables as well as lambdas that capture locals.
template <typename tRender>
Lines Rendered(tRender&& render) {
  // A new writer for each call keeps the lines of one case out of the next.
  CMirrorWriter mirror;
  render(mirror);
  return test::BufferedLines(mirror);
}

// Gives text in which each position can be recognised, so a cut at the wrong column shows up in
// the comparison. Example: index 56 is 56 % 36 = 20, the letter U, so a text cut after 57
// characters ends in U.
std::string Cycled(size_t n) {
  static const std::string kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(kChars[i % kChars.size()]);
  return s;
}

// The rules for A and B are 56 characters wide and differ only in where the dashes begin; the rule
// for C is 57 dashes.
const char* const kRuleA = "                                          --------------";
const char* const kRuleB = "                            ----------------------------";
const char* const kRuleC = "---------------------------------------------------------";

// Amounts are in hundredths: 1234 prints as 12,34. The fiscal form ends the amount one column
// early and closes with a blank, while the non-fiscal form runs to column 56. Layout C takes no
// form flag, ends the amount in column 56 and adds a blank as column 57. Its total has no rule
// above it.
TEST(MirrorTotals, TotalOf1234InEachLayoutAndForm) {
  struct stCase {
    const char* szName;
    // A plain function pointer, so the lambdas in the table must not capture anything; one with a
    // capture would not convert.
    void (*pRender)(CMirrorWriter&);
    Lines expected;
  } cases[] = {
      {"A fiscal", [](CMirrorWriter& m) { RenderTotalA(m, 1, 1234); },
       {kRuleA, "TOTAL R$                                          12,34 "}},
      {"A non-fiscal", [](CMirrorWriter& m) { RenderTotalA(m, 0, 1234); },
       {kRuleA, "TOTAL R$                                           12,34"}},
      {"B fiscal", [](CMirrorWriter& m) { RenderTotalB(m, 1, 1234); },
       {kRuleB, "TOTAL R$                                          12,34 "}},
      {"B non-fiscal", [](CMirrorWriter& m) { RenderTotalB(m, 0, 1234); },
       {kRuleB, "TOTAL R$                                           12,34"}},
      {"C", [](CMirrorWriter& m) { RenderTotalC(m, 1234); },
       {"TOTAL R$                                           12,34 "}},
  };
  for (const stCase& c : cases) EXPECT_EQ(Rendered(c.pRender), c.expected) << c.szName;
}

// Unlike its total, the layout C subtotal does start with a rule, and its label is in mixed case.
TEST(MirrorTotals, SubtotalInEachLayoutAndForm) {
  struct stCase {
    const char* szName;
    void (*pRender)(CMirrorWriter&);
    Lines expected;
  } cases[] = {
      {"A fiscal", [](CMirrorWriter& m) { RenderSubtotalA(m, 1, 1234); },
       {kRuleA, "SUBTOTAL R$                                       12,34 "}},
      {"A non-fiscal", [](CMirrorWriter& m) { RenderSubtotalA(m, 0, 1234); },
       {kRuleA, "SUBTOTAL R$                                        12,34"}},
      {"B fiscal", [](CMirrorWriter& m) { RenderSubtotalB(m, 1, 1234); },
       {kRuleB, "SUBTOTAL R$                                       12,34 "}},
      {"B non-fiscal", [](CMirrorWriter& m) { RenderSubtotalB(m, 0, 1234); },
       {kRuleB, "SUBTOTAL R$                                        12,34"}},
      {"C", [](CMirrorWriter& m) { RenderSubtotalC(m, 1234); },
       {kRuleC, "Subtotal R$                                        12,34 "}},
  };
  for (const stCase& c : cases) EXPECT_EQ(Rendered(c.pRender), c.expected) << c.szName;
}

// The sum drops the R$ from its label in the fiscal form; the change label is the same in both
// forms.
TEST(MirrorTotals, ChangeAndSum) {
  struct stCase {
    const char* szName;
    void (*pRender)(CMirrorWriter&);
    const char* szExpected;
  } cases[] = {
      {"change fiscal", [](CMirrorWriter& m) { RenderChange(m, 1, 1234); },
       "TROCO R$                                          12,34 "},
      {"change non-fiscal", [](CMirrorWriter& m) { RenderChange(m, 0, 1234); },
       "TROCO R$                                           12,34"},
      {"sum fiscal", [](CMirrorWriter& m) { RenderSum(m, 1, 1234); },
       "SOMA                                              12,34 "},
      {"sum non-fiscal", [](CMirrorWriter& m) { RenderSum(m, 0, 1234); },
       "SOMA R$                                            12,34"},
  };
  for (const stCase& c : cases) EXPECT_EQ(Rendered(c.pRender), Lines{c.szExpected}) << c.szName;
}

// In C++ both -150 / 100 and -150 % 100 are negative, so printing the two parts as they come would
// give -1,-50. The sign has to appear once, in front.
TEST(MirrorTotals, NegativeAmountCarriesOneMinusSign) {
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderChange(m, 0, -150); }),
            Lines{"TROCO R$                                           -1,50"});
}

// INT64_MAX prints in 20 characters. With the 8 of the label and the closing blank that leaves 28
// blanks of fill in the 57 columns of layout C. The sum also has a 20-character amount, in a line
// of 56.
TEST(MirrorTotals, WidestAmountsStillFitTheirLine) {
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderTotalC(m, INT64_MAX); }),
            Lines{"TOTAL R$                            92233720368547758,07 "});
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderSum(m, 1, 1234567890123456789); }),
            Lines{"SOMA                               12345678901234567,89 "});
}

// Amounts go in as positive numbers and the renderer sets the sign: a discount prints -2,50 and a
// surcharge 2,50, and cancelling either one turns its sign round. A percentage of 500 prints as
// 5,00%, and 0 leaves it out of the label. The fiscal surcharge puts a # where the other fiscal
// rows have their closing blank.
TEST(MirrorSubtotalAdjustments, EveryRowWithAndWithoutPercentage) {
  struct stCase {
    const char* szName;
    void (*pRender)(CMirrorWriter&);
    const char* szExpected;
  } cases[] = {
      {"ICMS discount 5,00%", [](CMirrorWriter& m) { RenderSubtotalDiscount(m, 1, 1, 500, 250); },
       "  DESCONTO-ICMS 5,00%                             -2,50 "},
      {"ICMS discount", [](CMirrorWriter& m) { RenderSubtotalDiscount(m, 1, 1, 0, 250); },
       "  DESCONTO-ICMS                                   -2,50 "},
      {"discount 5,00%", [](CMirrorWriter& m) { RenderSubtotalDiscount(m, 1, 0, 500, 250); },
       "  DESCONTO 5,00%                                  -2,50 "},
      {"discount", [](CMirrorWriter& m) { RenderSubtotalDiscount(m, 1, 0, 0, 250); },
       "  DESCONTO                                        -2,50 "},
      // The ICMS flag is not read in the non-fiscal form.
      {"non-fiscal discount 5,00%",
       [](CMirrorWriter& m) { RenderSubtotalDiscount(m, 0, 1, 500, 250); },
       "  desconto 5,00%                                   -2,50"},
      {"non-fiscal discount", [](CMirrorWriter& m) { RenderSubtotalDiscount(m, 0, 0, 0, 250); },
       "  desconto                                         -2,50"},
      {"C discount 5,00%", [](CMirrorWriter& m) { RenderSubtotalDiscountC(m, 500, 250); },
       "  desconto 5,00%                                   -2,50 "},
      {"C discount", [](CMirrorWriter& m) { RenderSubtotalDiscountC(m, 0, 250); },
       "  desconto                                         -2,50 "},
      {"surcharge 5,00%", [](CMirrorWriter& m) { RenderSubtotalSurcharge(m, 1, 500, 250); },
       "  ACR\xC9SCIMO 5,00%                                  2,50#"},
      {"surcharge", [](CMirrorWriter& m) { RenderSubtotalSurcharge(m, 1, 0, 250); },
       "  ACR\xC9SCIMO                                        2,50#"},
      {"non-fiscal surcharge 5,00%",
       [](CMirrorWriter& m) { RenderSubtotalSurcharge(m, 0, 500, 250); },
       "  acr\xE9scimo 5,00%                                   2,50"},
      {"non-fiscal surcharge", [](CMirrorWriter& m) { RenderSubtotalSurcharge(m, 0, 0, 250); },
       "  acr\xE9scimo                                         2,50"},
      {"discount cancelled", [](CMirrorWriter& m) { RenderSubtotalDiscountCancel(m, 1, 250); },
       "  DESCONTO CANCELADO                               2,50 "},
      {"non-fiscal discount cancelled",
       [](CMirrorWriter& m) { RenderSubtotalDiscountCancel(m, 0, 250); },
       "  desconto cancelado                                2,50"},
      {"surcharge cancelled", [](CMirrorWriter& m) { RenderSubtotalSurchargeCancel(m, 1, 250); },
       "  ACR\xC9SCIMO CANCELADO                             -2,50 "},
      {"non-fiscal surcharge cancelled",
       [](CMirrorWriter& m) { RenderSubtotalSurchargeCancel(m, 0, 250); },
       "  acr\xE9scimo cancelado                              -2,50"},
  };
  for (const stCase& c : cases) EXPECT_EQ(Rendered(c.pRender), Lines{c.szExpected}) << c.szName;
}

// --- Payments ---

const std::string kText50 = "PARCELADO EM 3 VEZES SEM JUROS NO CARTAO DE CREDIT";

TEST(MirrorPayments, LinesAndAdditionalTexts) {
  // Guards the fixture. At 50 characters the text is longer than the 40 kept in some places and
  // shorter than the 54 kept in another, so the same text appears both cut and whole below.
  ASSERT_EQ(kText50.size(), 50u);
  // Empty additional texts add no line of their own, not even a blank one.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderPayment(m, 1, "CARTAO CREDITO", "", "", 5000); }),
            Lines{"CARTAO CREDITO                                    50,00 "});
  // Each additional text goes on its own line, indented by two and padded to the layout width. The
  // parentheses around a Lines list with several entries are needed because the macro would
  // otherwise split its arguments at the commas.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) {
              RenderPayment(m, 0, "CARTAO CREDITO", kText50.c_str(), "AUT 123456", 5000);
            }),
            (Lines{
                "CARTAO CREDITO                                     50,00",
                "  PARCELADO EM 3 VEZES SEM JUROS NO CARTAO              ",
                "  AUT 123456                                            ",
            }));
  // Layout C keeps 54 characters of the first text, still 40 of the second.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) {
              // kText50 has namespace scope, so this lambda can use it without a capture; sName
              // below is local and needs one.
              RenderPaymentC(m, 1, "CARTAO CREDITO", kText50.c_str(), kText50.c_str(), 5000);
            }),
            (Lines{
                "CARTAO CREDITO                                     50,00 ",
                "  PARCELADO EM 3 VEZES SEM JUROS NO CARTAO DE CREDIT     ",
                "  PARCELADO EM 3 VEZES SEM JUROS NO CARTAO               ",
            }));
  // A name that leaves no room: no fill, and the line is cut to 57 characters.
  const std::string sName(50, 'N');
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) {
              // The amount is 1234567,89, ten characters, so name and amount need 60 columns. The
              // cut at 57 drops the last three, which are the comma and the cents.
              RenderPayment(m, 1, sName.c_str(), "", "", 123456789);
            }),
            Lines{"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN1234567"});
  // Only the second text.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) {
              // A null text counts as absent, just like the empty one above, and the second text
              // moves up into its place.
              RenderPayment(m, 1, "DINHEIRO", nullptr, "TROCO EM NOTAS", 100);
            }),
            (Lines{
                "DINHEIRO                                           1,00 ",
                "  TROCO EM NOTAS                                        ",
            }));
}

// --- Message lines ---

TEST(MirrorMessages, EmptyLinesAreSkippedAndTheRestPaddedToTheWidth) {
  // At 69 characters this is too long for either layout: 47 of the X's remain in 56 columns and 48
  // in 57.
  const std::string sLong = "PROMOCAO " + std::string(60, 'X');
  // Holds both kinds of missing line, an empty string and a null pointer. The pointer taken from
  // sLong stays valid because sLong is unchanged and outlives both renderings.
  const char* aszLines[kMirrorPromoLines] = {"OBRIGADO PELA PREFERENCIA", "", "VOLTE SEMPRE",
                                             sLong.c_str(), nullptr, "LINHA 6", "LINHA 7",
                                             "LINHA 8"};
  // Skipped lines leave no gap: LINHA 6 follows directly on the cut line, although a null entry
  // stands between them.
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderPromoMessage(m, aszLines); }),
            (Lines{
                "OBRIGADO PELA PREFERENCIA                               ",
                "VOLTE SEMPRE                                            ",
                "PROMOCAO XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
                "LINHA 6                                                 ",
                "LINHA 7                                                 ",
                "LINHA 8                                                 ",
            }));
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderPromoMessageC(m, aszLines); }),
            (Lines{
                "OBRIGADO PELA PREFERENCIA                                ",
                "VOLTE SEMPRE                                             ",
                "PROMOCAO XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
                "LINHA 6                                                  ",
                "LINHA 7                                                  ",
                "LINHA 8                                                  ",
            }));
}

TEST(MirrorMessages, LinesNineAndTenAreCutTo42) {
  // The first 14 characters are the heading, so the cut at 42 leaves 28 of the 40 Y's. The line is
  // then padded back to 56 columns.
  std::string sNine = "MENSAGEM NOVE " + std::string(40, 'Y');
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderPromoMessageExtra(m, sNine.c_str(), "DEZ"); }),
            (Lines{
                "MENSAGEM NOVE YYYYYYYYYYYYYYYYYYYYYYYYYYYY              ",
                "DEZ                                                     ",
            }));
  // With both lines missing, nothing is appended at all.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderPromoMessageExtra(m, "", nullptr); }), Lines{});
}

// --- Text blocks ---

TEST(MirrorTextBlocks, LinesBetweenLineFeeds) {
  // The input has two line feeds in a row, and the empty line between them is dropped in all four
  // cases. Centring puts (56 - 4) / 2 = 26 blanks on each side of a four-letter word. Without
  // centring, layout C leaves its lines unpadded.
  struct stCase {
    const char* szName;
    void (*pRender)(CMirrorWriter&, const char*, int32_t);
    int32_t iCentre;
    Lines expected;
  } cases[] = {
      {"A", RenderTextBlock, 0, {
          "ALFA                                                    ",
          "BETA                                                    ",
      }},
      {"A centred", RenderTextBlock, 1, {
          "                          ALFA                          ",
          "                          BETA                          ",
      }},
      {"C", RenderTextBlockC, 0, {"ALFA", "BETA"}},
      // Layout C centres on 56 columns too.
      {"C centred", RenderTextBlockC, 1, {
          "                          ALFA                          ",
          "                          BETA                          ",
      }},
  };
  for (const stCase& c : cases) {
    // The lambda binds the text and the centring flag, since Rendered passes nothing but the
    // writer.
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) { c.pRender(m, "ALFA\n\nBETA", c.iCentre); }),
              c.expected)
        << c.szName;
  }
}

TEST(MirrorTextBlocks, LongLinesInLayoutsAAndC) {
  const std::string s120 = Cycled(120);
  // Layouts differ in how they treat a long line. Here it wraps: 120 characters become two full
  // lines of 56 and a remainder of 8.
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderTextBlock(m, s120.c_str(), 0); }),
            (Lines{
                "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRST",
                "UVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD",
                "EFGHIJKL                                                ",
            }));
  // Only what is left of a cut line is centred.
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderTextBlock(m, s120.c_str(), 1); }),
            (Lines{
                "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRST",
                "UVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD",
                "                        EFGHIJKL                        ",
            }));
  // A line longer than 57 ends a layout C block after its first 57 characters.
  const std::string sBlock = "PRIMEIRA\n" + Cycled(60) + "\nTERCEIRA";
  // TERCEIRA is missing from the expected lines because the 60-character line before it ended the
  // block; its own last three characters are lost too.
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderTextBlockC(m, sBlock.c_str(), 0); }),
            (Lines{
                "PRIMEIRA",
                "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTU",
            }));
  // A line of 57 characters stays as it is, centred or not.
  const std::string s57 = "\n" + Cycled(57) + "\n";
  // Asks for centring, though the text is already one column wider than the 56 used for it, so no
  // fill can be added. The line feeds at both ends add no lines.
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderTextBlockC(m, s57.c_str(), 1); }),
            Lines{"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTU"});
}

TEST(MirrorTextBlocks, AbsentOrEmptyTextRendersNothing) {
  // The cast is needed: a bare nullptr has a type of its own, and the list could not then be
  // deduced as one of const char*.
  for (const char* szText : {static_cast<const char*>(nullptr), "", "\n\n\n"}) {
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderTextBlock(m, szText, 0); }), Lines{});
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderTextBlockC(m, szText, 1); }), Lines{});
  }
}

// The lengths sit on the edges: 57 just fills one line, and 58 starts a second one with a single
// V. At 120 the second line is full as well and the last 6 characters are dropped, as there is no
// third line. An empty text also suppresses the rule, so no lone rule is left behind.
TEST(MirrorSeparatedText, RuleThenOneOrTwoLines) {
  struct stCase {
    size_t nLength;
    Lines expected;
  } cases[] = {
      {57, {kRuleC, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTU"}},
      {58, {kRuleC, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTU", "V"}},
      {120, {
          kRuleC,
          "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTU",
          "VWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEF",
      }},
      {0, {}},
  };
  for (const stCase& c : cases) {
    // Keeps the text alive while the renderer reads it through c_str().
    std::string sText = Cycled(c.nLength);
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderSeparatedTextC(m, sText.c_str()); }),
              c.expected)
        << c.nLength;
  }
  // A null text behaves like the one of length 0 above: no rule and no line.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderSeparatedTextC(m, nullptr); }), Lines{});
}

TEST(MirrorRawLine, AppendedAsItIs) {
  // No padding, trimming or centring applies here: the second text keeps its blanks at both ends
  // and stays shorter than the layout, so the caller has to supply the full width itself.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderRawLineC(m, kRuleC); }), Lines{kRuleC});
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderRawLineC(m, "  texto  "); }),
            Lines{"  texto  "});
}

}  // namespace
}  // namespace norvane
