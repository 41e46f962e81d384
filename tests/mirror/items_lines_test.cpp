/*
 * Checks the exact rows printed for sold items, item cancellations, discounts and surcharges,
 * non-fiscal items and the tax-rate legend. For sales and cancellations, a struct with default
 * values owns the texts; Item and Cancel turn it into the renderer's own struct, choose the
 * renderer by layout letter and return the rows through Rendered. A test changes the fields it is
 * about and compares the outcome with literal rows. Quantities, prices, amounts and percentages
 * are all scaled integers, so the expected texts also fix where the decimal comma goes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mirror/mirror_items.h"
#include "mirror/mirror_test_blocks.h"
#include "mirror/mirror_writer.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using Lines = std::vector<std::string>;

// Starts from a new writer on each call, so the rows of one case in a loop cannot show up in the
// result of the next.
template <typename tRender>
Lines Rendered(tRender&& render) {
  CMirrorWriter mirror;
  render(mirror);
  return test::BufferedLines(mirror);
}

// Characters of the alphabet and the digits in turn, from the given one.
std::string Cycled(size_t n, size_t nStart = 0) {
  static const std::string kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s;
  // The modulo wraps after 36 characters, so Cycled(47) is the whole set followed by A to K. As
  // neighbours always differ, a character lost or doubled at a line break shows up in the
  // comparison.
  for (size_t i = 0; i < n; ++i) s.push_back(kChars[(nStart + i) % kChars.size()]);
  return s;
}

// The defaults sell one unit: 1000 with 3 decimals is 1, and 250 with 2 decimals is 2,50. They fit
// on one row in each layout, so a test sees a second row only when it asks for one or makes a text
// longer.
struct stItemArgs {
  // 0 and 1 give the one-row form as long as the texts fit; 2 splits the item into a description
  // row and a quantity row even when they would fit.
  int32_t iLineForm = 1;
  int32_t iItem = 1;
  std::string sCode = "789";
  std::string sDescription = "ARROZ";
  int64_t llQuantity = 1000;
  int32_t iQuantityDecimals = 3;
  std::string sUnit = "UN";
  int64_t llPrice = 250;
  int32_t iPriceDecimals = 2;
  std::string sTax = "F1";
  // Of the three sale layouts only B prints this, as A for 1 and as T for the other values tried
  // here.
  int32_t iIat = 1;
  int64_t llTotal = 250;
};

Lines Item(char cLayout, const stItemArgs& a) {
  // The initializer is positional, so its order must follow the fields of stMirrorItem. The
  // pointers belong to the strings in a, which outlive the render call below.
  stMirrorItem item = {a.iLineForm, a.iItem, a.sCode.c_str(), a.sDescription.c_str(),
                       a.llQuantity, a.iQuantityDecimals, a.sUnit.c_str(), a.llPrice,
                       a.iPriceDecimals, a.sTax.c_str(), a.iIat, a.llTotal};
  // The rows are collected before item goes out of scope; a letter other than A, B or C would run
  // no renderer at all.
  return Rendered([&](CMirrorWriter& mirror) {
    if (cLayout == 'A') RenderItem(mirror, item);
    if (cLayout == 'B') RenderItemB(mirror, item);
    if (cLayout == 'C') RenderItemC(mirror, item);
  });
}

stItemArgs WithForm(int32_t iForm) {
  stItemArgs a;
  a.iLineForm = iForm;
  return a;
}

// Item numbers are padded with blanks in A and B and with zeros in C. The one-row form joins
// quantity and unit, as in 1UN, while the split form writes 1 UN. In split rows the tax code
// starts after 39 columns in A and after 35 in B and C.
TEST(MirrorItems, ArrozInEachLayoutAndForm) {
  struct stCase {
    char cLayout;
    stItemArgs args;
    Lines expected;
  } cases[] = {
      {'A', WithForm(1), {"  1 789 ARROZ 1UN X                    2,50 F1     2,50#"}},
      {'A', WithForm(0), {"  1 789 ARROZ 1UN X                    2,50 F1     2,50#"}},
      {'A', WithForm(2), {
          "  1 789 ARROZ                                           ",
          "    1 UN X 2,50                        F1          2,50#",
      }},
      {'B', WithForm(1), {"  1 789 ARROZ 1UN X                      2,50 F1 A 2,50#"}},
      {'B', WithForm(2), {
          "  1 789 ARROZ                                           ",
          "    1 UN X 2,50                    F1  A           2,50#",
      }},
      {'C', WithForm(1), {"001 789 ARROZ 1UN X                         2,50 F1 2,50#"}},
      {'C', WithForm(2), {
          "001 789 ARROZ                                            ",
          "    1 UN X 2,50                    F1               2,50#",
      }},
  };
  for (const stCase& c : cases) {
    EXPECT_EQ(Item(c.cLayout, c.args), c.expected)
        << "layout " << c.cLayout << " form " << c.args.iLineForm;
  }
}

TEST(MirrorItems, IatLetterIsAForOneAndTOtherwiseInLayoutB) {
  for (int32_t iIat : {0, 2, -1}) {
    stItemArgs a;
    a.iIat = iIat;
    EXPECT_EQ(Item('B', a), Lines{"  1 789 ARROZ 1UN X                      2,50 F1 T 2,50#"})
        << iIat;
  }
}

// The first row spends 4 columns on the item number and its blank, and ends in a blank. With the
// code 789 and its separator, 47 characters of description fit in the 56 columns of A and B, and
// 48 in the 57 of C. One character more opens a continuation row, indented by 4.
TEST(MirrorItems, DescriptionFillsTheFirstLineUpToItsRoom) {
  struct stCase {
    char cLayout;
    size_t nDescription;
    Lines expected;
  } cases[] = {
      // Code and description take exactly 50 columns: no fill, no continuation.
      {'A', 47, {
          "  7 789 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJK ",
          "    1 UN X 2,50                        F1          2,50#",
      }},
      {'A', 48, {
          "  7 789 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJK ",
          "    L                                                   ",
          "    1 UN X 2,50                        F1          2,50#",
      }},
      {'B', 47, {
          "  7 789 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJK ",
          "    1 UN X 2,50                    F1  T           2,50#",
      }},
      {'B', 48, {
          "  7 789 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJK ",
          "    L                                                   ",
          "    1 UN X 2,50                    F1  T           2,50#",
      }},
      {'C', 48, {
          "007 789 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKL ",
          "    1 UN X 2,50                    F1               2,50#",
      }},
      {'C', 49, {
          "007 789 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKL ",
          "    M                                                    ",
          "    1 UN X 2,50                    F1               2,50#",
      }},
  };
  for (const stCase& c : cases) {
    stItemArgs a;
    a.iLineForm = 2;
    a.iItem = 7;
    a.sDescription = Cycled(c.nDescription);
    // Any value but 1 would do to get the T in the layout B rows; A and C do not show it.
    a.iIat = 0;
    EXPECT_EQ(Item(c.cLayout, a), c.expected) << c.cLayout << " " << c.nDescription;
  }
}

// The line form is still 1 here, yet the item is split. In layout A the code takes 13 of the 50
// text columns, so 37 characters of the description stay in the first row and the other 15 move
// down. Layout C has one column more: 38 stay and 14 move.
TEST(MirrorItems, LongCodeAndDescriptionTakeContinuationLines) {
  stItemArgs a;
  a.iItem = 12;
  a.sCode = "7891234567890";
  a.sDescription = Cycled(52);
  a.llQuantity = 2000;
  a.sUnit = "KG";
  a.llPrice = 1999;
  a.sTax = "T18";
  a.llTotal = 3998;
  // Too long for one line, whatever the line form.
  EXPECT_EQ(Item('A', a), (Lines{
                              " 12 7891234567890 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789A ",
                              "    BCDEFGHIJKLMNOP                                     ",
                              "    2 KG X 19,99                       T18        39,98#",
                          }));
  EXPECT_EQ(Item('C', a), (Lines{
                              "012 7891234567890 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789AB ",
                              "    CDEFGHIJKLMNOP                                       ",
                              "    2 KG X 19,99                   T18             39,98#",
                          }));
}

// Quantities lose their trailing zeros, and the comma too when nothing is left after it: 1500 with
// 3 decimals gives 1,5 and 2500 with 2 decimals gives 25. Prices keep at least two decimals. For
// 2500 with 3 decimals layout A prints 2,500, while B and C drop the last zero and print 2,50;
// 2555 keeps its third decimal in all three.
TEST(MirrorItems, QuantityAndPriceTexts) {
  struct stCase {
    char cLayout;
    int64_t llQuantity;
    int32_t iQuantityDecimals;
    int64_t llPrice;
    int32_t iPriceDecimals;
    const char* szExpected;
  } cases[] = {
      {'A', 1000, 3, 250, 2, "  1 789 ARROZ 1UN X                    2,50 F1     2,50#"},
      {'A', 1500, 3, 250, 2, "  1 789 ARROZ 1,5UN X                  2,50 F1     2,50#"},
      {'A', 1250, 3, 250, 2, "  1 789 ARROZ 1,25UN X                 2,50 F1     2,50#"},
      {'A', 0, 3, 250, 2, "  1 789 ARROZ 0UN X                    2,50 F1     2,50#"},
      {'A', 2500, 2, 250, 2, "  1 789 ARROZ 25UN X                   2,50 F1     2,50#"},
      {'A', 1000, 3, 2500, 3, "  1 789 ARROZ 1UN X                   2,500 F1     2,50#"},
      {'B', 1000, 3, 2500, 3, "  1 789 ARROZ 1UN X                      2,50 F1 T 2,50#"},
      {'C', 1000, 3, 2500, 3, "001 789 ARROZ 1UN X                         2,50 F1 2,50#"},
      {'A', 1000, 3, 2555, 3, "  1 789 ARROZ 1UN X                   2,555 F1     2,50#"},
      {'B', 1000, 3, 2555, 3, "  1 789 ARROZ 1UN X                     2,555 F1 T 2,50#"},
      {'C', 1000, 3, 2555, 3, "001 789 ARROZ 1UN X                        2,555 F1 2,50#"},
  };
  for (const stCase& c : cases) {
    stItemArgs a;
    a.llQuantity = c.llQuantity;
    a.iQuantityDecimals = c.iQuantityDecimals;
    a.llPrice = c.llPrice;
    a.iPriceDecimals = c.iPriceDecimals;
    a.iIat = 0;
    // The total stays at 2,50 even for 1,5 or 25 units, because the row shows the total it is
    // given and does not multiply quantity by price.
    EXPECT_EQ(Item(c.cLayout, a), Lines{c.szExpected})
        << c.cLayout << " " << c.llQuantity << "/" << c.iQuantityDecimals << " " << c.llPrice
        << "/" << c.iPriceDecimals;
  }
}

TEST(MirrorItems, DescriptionIsCutTo233AndAFinalDeleteShowsAsABlank) {
  stItemArgs a;
  a.iItem = 5;
  // 240 characters go in and the cut at 233 leaves the delete character last. The first row takes
  // 47 and three continuation rows take 51 each, 200 in all, so the fifth row has 32 visible
  // characters and the blank. The escape stands in a literal of its own, where no following text
  // can extend it.
  a.sDescription = Cycled(232) + "\x7F" + Cycled(7);
  EXPECT_EQ(Item('A', a), (Lines{
                              "  5 789 ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJK ",
                              "    LMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ ",
                              "    0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDE ",
                              "    FGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRST ",
                              "    UVWXYZ0123456789ABCDEFGHIJKLMNOP                    ",
                              "    1 UN X 2,50                        F1          2,50#",
                          }));
  // Back to the defaults, so the item number is 1 again and the long description is gone.
  a = stItemArgs{};
  // The delete character still takes a column: two blanks come before the quantity, and the fill
  // is one shorter than in the plain ARROZ row.
  a.sDescription = "ARROZ\x7F";
  EXPECT_EQ(Item('A', a), Lines{"  1 789 ARROZ  1UN X                   2,50 F1     2,50#"});
}

// The limits are 14 characters for the code, 3 for the unit and 7 for the tax code, cut from the
// end: UNID becomes UNI and ABCDEFGHIJ becomes ABCDEFG.
TEST(MirrorItems, CodeUnitAndTaxCodeAreCutToTheirMaximum) {
  stItemArgs a;
  a.iItem = 5;
  a.sCode = Cycled(60, 5);  // a code of 50 characters or more leaves room for the description
  a.sDescription = "FEIJAO";
  a.sUnit = "UNID";
  a.sTax = "ABCDEFGHIJ";
  EXPECT_EQ(Item('A', a), Lines{"  5 FGHIJKLMNOPQRS FEIJAO 1UNI X  2,50 ABCDEFG     2,50#"});
  // Cutting comes before layout, so the split form shows the same shortened texts. With 7
  // characters the tax code ends after column 46 and the total keeps the last 10 columns.
  a.iLineForm = 2;
  EXPECT_EQ(Item('A', a), (Lines{
                              "  5 FGHIJKLMNOPQRS FEIJAO                               ",
                              "    1 UNI X 2,50                       ABCDEFG     2,50#",
                          }));
}

TEST(MirrorItems, NullTextsLeaveTheirFieldsEmpty) {
  // Built by hand because c_str() of the strings in stItemArgs never gives null. The separators of
  // the missing fields remain, which is why three blanks stand between the item number and the
  // quantity, and six between price and total.
  stMirrorItem item = {1, 1, nullptr, nullptr, 1000, 3, nullptr, 250, 2, nullptr, 0, 250};
  Lines lines = Rendered([&](CMirrorWriter& mirror) { RenderItem(mirror, item); });
  EXPECT_EQ(lines, Lines{"  1   1 X                                2,50      2,50#"});
}

// --- Item cancellations ---

struct stCancelArgs {
  // The defaults describe a full cancellation without a code, which needs just the item number and
  // the value.
  int32_t iItem = 3;
  // 0 cancels the whole item and 1 a part of it; the heading changes from "cancelamento de item"
  // to "canc parcial de item".
  int32_t iPartial = 0;
  std::string sCode;
  int64_t llQuantity = 0;
  int32_t iQuantityDecimals = 3;
  std::string sUnit;
  int64_t llPrice = 0;
  int32_t iPriceDecimals = 2;
  std::string sTax;
  int32_t iIat = 1;
  // Passed as a positive amount; the renderers put the minus sign in front of it.
  int64_t llValue = 250;
};

Lines Cancel(char cLayout, const stCancelArgs& a) {
  // As in Item, the order of the values must match the fields of stMirrorItemCancel, and the
  // strings in a must stay alive until the render returns.
  stMirrorItemCancel cancel = {a.iItem,  a.iPartial,     a.sCode.c_str(), a.llQuantity,
                               a.iQuantityDecimals, a.sUnit.c_str(), a.llPrice,
                               a.iPriceDecimals,   a.sTax.c_str(),  a.iIat, a.llValue};
  return Rendered([&](CMirrorWriter& mirror) {
    if (cLayout == 'A') RenderItemCancel(mirror, cancel);
    if (cLayout == 'B') RenderItemCancelB(mirror, cancel);
    if (cLayout == 'C') RenderItemCancelC(mirror, cancel);
  });
}

// The price has a zero as its third decimal on purpose to the comparison: it prints as 2,50 in
// layout A too, where a sale row would show 2,500.
stCancelArgs FullWithCode() {
  stCancelArgs a;
  a.sCode = "789";
  a.llQuantity = 1000;
  a.sUnit = "UN";
  a.llPrice = 2500;
  a.iPriceDecimals = 3;
  a.sTax = "F1";
  return a;
}

// The price stays 0 and is not printed: without a code the detail row has only quantity, unit, tax
// code and value. 500 with 3 decimals shows as 0,5.
stCancelArgs PartialNoCode() {
  stCancelArgs a;
  a.iPartial = 1;
  a.llQuantity = 500;
  a.sUnit = "KG";
  a.sTax = "T1";
  a.llValue = 125;
  return a;
}

// Builds on PartialNoCode, so a change to its quantity, unit or value also changes the rows
// expected for this form.
stCancelArgs PartialWithCode() {
  stCancelArgs a = PartialNoCode();
  a.sCode = "789";
  a.llPrice = 2500;
  a.iPriceDecimals = 3;
  a.sTax = "F1";
  return a;
}

// A full cancellation without a code fits in one row; the other forms print a heading row and then
// a detail row. After the code, the full form leaves one blank before the quantity and the partial
// form four.
TEST(MirrorItemCancel, FullAndPartialFormsInEachLayout) {
  struct stCase {
    const char* szForm;
    char cLayout;
    stCancelArgs args;
    Lines expected;
  } cases[] = {
      {"full", 'A', stCancelArgs{}, {"    cancelamento de item: 3                       -2,50 "}},
      {"full", 'B', stCancelArgs{}, {"    cancelamento de item: 3                       -2,50 "}},
      {"full", 'C', stCancelArgs{}, {"    cancelamento de item: 3                        -2,50 "}},
      {"full with code", 'A', FullWithCode(), {
          "cancelamento de item: 3                                 ",
          "    789 1 UN X 2,50                    F1         -2,50 ",
      }},
      {"full with code", 'B', FullWithCode(), {
          "cancelamento de item: 3                                 ",
          "    789 1 UN X 2,50                    F1         -2,50 ",
      }},
      {"full with code", 'C', FullWithCode(), {
          "cancelamento de item: 3                                  ",
          "    789 1 UN X 2,50                    F1          -2,50 ",
      }},
      {"partial", 'A', PartialNoCode(), {
          "canc parcial de item: 3                                 ",
          "    0,5 KG                             T1         -1,25 ",
      }},
      {"partial", 'B', PartialNoCode(), {
          "canc parcial de item: 3                                 ",
          "    0,5 KG                         T1             -1,25 ",
      }},
      {"partial", 'C', PartialNoCode(), {
          "canc parcial de item: 3                                  ",
          "    0,5 KG                         T1              -1,25 ",
      }},
      {"partial with code", 'A', PartialWithCode(), {
          "canc parcial de item: 3                                 ",
          "    789    0,5 KG X 2,50               F1         -1,25 ",
      }},
      {"partial with code", 'B', PartialWithCode(), {
          "canc parcial de item: 3                                 ",
          "    789    0,5 KG X 2,50           F1  A          -1,25 ",
      }},
      {"partial with code", 'C', PartialWithCode(), {
          "canc parcial de item: 3                                  ",
          "    789    0,5 KG X 2,50           F1  A           -1,25 ",
      }},
  };
  // The tax code starts after 39 columns in the full form of each layout and in the partial form
  // of A. In the partial form of B and C it starts after 35, and the letter for iIat follows it
  // when there is a code, in layout C as well, whose sale rows have no such letter.
  for (const stCase& c : cases) {
    EXPECT_EQ(Cancel(c.cLayout, c.args), c.expected) << c.szForm << " " << c.cLayout;
  }
}

// F is 23 minus the combined length of the code, quantity, unit and price texts, and is the number
// of blanks left before the tax code at column 35. In the first case 13 + 3 + 2 + 4 = 22 gives 1.
// At 0 or less nothing would separate price and tax code, so B and C move the tax code, letter and
// value to a third row. Layout A starts its tax code 4 columns later and still has room in all
// three cases.
TEST(MirrorItemCancel, PartialWithCodeSplitsInLayoutsBAndCWhenTheTaxCodeHasNoRoom) {
  stCancelArgs room;  // code, quantity, unit and price texts of 22 characters: F is 1
  room.iItem = 14;
  room.iPartial = 1;
  room.sCode = "ABCDEFGHIJKLM";
  room.llQuantity = 1500;
  room.sUnit = "UN";
  room.llPrice = 250;
  room.sTax = "FF";
  room.iIat = 2;
  room.llValue = 125;
  // Each case copies the one before, so a field changed in room also reaches none, and less
  // wherever it is not set again.
  stCancelArgs none = room;  // 23 characters: F is 0
  none.sCode = "ABCDEFGHIJKLMN";
  stCancelArgs less = none;  // 25 characters: F is -2
  less.llQuantity = 1250;
  less.sUnit = "KG";
  less.llPrice = 1234;
  less.sTax = "T18";
  less.iIat = 1;
  less.llValue = 1234;
  struct stCase {
    char cLayout;
    stCancelArgs args;
    Lines expected;
  } cases[] = {
      {'A', room, {
          "canc parcial de item: 14                                ",
          "    ABCDEFGHIJKLM    1,5 UN X 2,50     FF         -1,25 ",
      }},
      {'A', none, {
          "canc parcial de item: 14                                ",
          "    ABCDEFGHIJKLMN    1,5 UN X 2,50    FF         -1,25 ",
      }},
      {'A', less, {
          "canc parcial de item: 14                                ",
          "    ABCDEFGHIJKLMN    1,25 KG X 12,34  T18       -12,34 ",
      }},
      {'B', room, {
          "canc parcial de item: 14                                ",
          "    ABCDEFGHIJKLM    1,5 UN X 2,50 FF  T          -1,25 ",
      }},
      {'B', none, {
          "canc parcial de item: 14                                ",
          "    ABCDEFGHIJKLMN    1,5 UN X 2,50                     ",
          "                                   FF  T          -1,25 ",
      }},
      {'B', less, {
          "canc parcial de item: 14                                ",
          "    ABCDEFGHIJKLMN    1,25 KG X 12,34                   ",
          "                                   T18  A        -12,34 ",
      }},
      {'C', room, {
          "canc parcial de item: 14                                 ",
          "    ABCDEFGHIJKLM    1,5 UN X 2,50 FF  T           -1,25 ",
      }},
      {'C', none, {
          "canc parcial de item: 14                                 ",
          "    ABCDEFGHIJKLMN    1,5 UN X 2,50                      ",
          "                                   FF  T           -1,25 ",
      }},
      {'C', less, {
          "canc parcial de item: 14                                 ",
          "    ABCDEFGHIJKLMN    1,25 KG X 12,34                    ",
          "                                   T18  A         -12,34 ",
      }},
  };
  for (const stCase& c : cases) {
    EXPECT_EQ(Cancel(c.cLayout, c.args), c.expected) << c.cLayout << " " << c.args.sCode;
  }
}

// The dash is right-aligned in a field of 16 minus the lengths of tax code and value. For T1 and
// 1,25 that is 10, nine blanks and the dash. Here it is -2, and the sign must still be printed, or
// the amount would read as positive.
TEST(MirrorItemCancel, DashFieldWithoutRoomKeepsItsDashOnly) {
  stCancelArgs a = PartialNoCode();
  a.sTax = "ABCDEFG";
  // With the tax code from column 39, the text reaches 39 + 7 + 1 + 11 = 58 columns before its
  // closing blank, so the cut takes the blank and the last digit.
  a.llValue = 1234567890;  // 12345678,90: the field of 16 - 7 - 11 has no room for blanks
  // The line grows past the width and is cut to 57 characters.
  EXPECT_EQ(Cancel('A', a)[1], "    0,5 KG                             ABCDEFG-12345678,9");
}

// --- Discounts and surcharges on an item ---

TEST(MirrorItemAdjustments, LinesWithAndWithoutPercentage) {
  struct stCase {
    const char* szName;
    // The renderers share one signature, so one table can drive them all. A renderer with a
    // further parameter, even a defaulted one, would no longer convert to this pointer type.
    void (*pRender)(CMirrorWriter&, int32_t, int32_t, int64_t);
    // In hundredths of a percent: 1000 prints as 10,00%. With 0 the percentage is left out and the
    // fill grows by its 7 columns, so the amount does not move.
    int32_t iPercent;
    const char* szExpected;
  } cases[] = {
      {"discount", RenderItemDiscount, 1000,
       "    desconto item 2 10,00%                        -1,50 "},
      {"discount", RenderItemDiscount, 0,
       "    desconto item 2                               -1,50 "},
      {"surcharge", RenderItemSurcharge, 1000,
       "    acr\xE9scimo item 2 10,00%                       +1,50#"},
      {"surcharge", RenderItemSurcharge, 0,
       "    acr\xE9scimo item 2                              +1,50#"},
      {"non-fiscal discount", RenderNonFiscalItemDiscount, 1000,
       "    desconto item 2 10,00%                         -1,50"},
      {"non-fiscal discount", RenderNonFiscalItemDiscount, 0,
       "    desconto item 2                                -1,50"},
      {"non-fiscal surcharge", RenderNonFiscalItemSurcharge, 1000,
       "    acr\xE9scimo item 2 10,00%                         1,50"},
      {"non-fiscal surcharge", RenderNonFiscalItemSurcharge, 0,
       "    acr\xE9scimo item 2                                1,50"},
  };
  for (const stCase& c : cases) {
    // The same 150 cents go to each renderer, so sign and ending come from the renderer: item
    // discounts end in a blank and surcharges in #, while the non-fiscal rows run to the last
    // column and their surcharge has no plus sign.
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) { c.pRender(m, 2, c.iPercent, 150); }),
              Lines{c.szExpected})
        << c.szName << " " << c.iPercent;
  }
}

TEST(MirrorItemAdjustments, Cancellations) {
  struct stCase {
    const char* szName;
    // No percentage here: a cancellation takes only the item number and the amount.
    void (*pRender)(CMirrorWriter&, int32_t, int64_t);
    const char* szExpected;
  } cases[] = {
      {"discount", RenderItemDiscountCancel,
       "    canc desconto item 2                           1,50 "},
      {"surcharge", RenderItemSurchargeCancel,
       "    canc acr\xE9scimo item 2                         -1,50 "},
      {"non-fiscal discount", RenderNonFiscalItemDiscountCancel,
       "    canc desconto item 2                            1,50"},
      {"non-fiscal surcharge", RenderNonFiscalItemSurchargeCancel,
       "    canc acr\xE9scimo item 2                          -1,50"},
  };
  // The signs are the reverse of the original adjustment: cancelling a discount gives 1,50 back
  // without a sign, and cancelling a surcharge prints -1,50.
  for (const stCase& c : cases) {
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) { c.pRender(m, 2, 150); }), Lines{c.szExpected})
        << c.szName;
  }
}

TEST(MirrorItemAdjustments, ItemNumberIsTakenModuloOneThousand) {
  // The number keeps its last three digits, so 1234 prints as 234. The amount is not shortened,
  // and 123456 cents print in full as 1234,56.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderItemDiscount(m, 1234, 1000, 123456); }),
            Lines{"    desconto item 234 10,00%                   -1234,56 "});
}

// --- Non-fiscal items ---

TEST(MirrorNonFiscalItems, ItemLines) {
  // Only the last four digits of the counter are shown, 2345 for 12345. Layout A pads the item
  // number with blanks; the layout C rows below use zeros.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderNonFiscalItem(m, 1, "RECARGA", 12345, 1000); }),
            Lines{"  1 RECARGA CON:2345                               10,00"});
  struct stCase {
    // 0 and 2 print S, 1 and 3 print E. For 5 the letter's place stays blank, so the amount keeps
    // its column.
    int32_t iDirection;
    const char* szExpected;
  } cases[] = {
      {0, "001 RECARGA CON:2345   S                            10,00"},
      {1, "001 RECARGA CON:2345   E                            10,00"},
      {2, "001 RECARGA CON:2345   S                            10,00"},
      {3, "001 RECARGA CON:2345   E                            10,00"},
      {5, "001 RECARGA CON:2345                               10,00"},
  };
  for (const stCase& c : cases) {
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) {
                RenderNonFiscalItemC(m, 1, "RECARGA", 12345, 1000, c.iDirection);
              }),
              Lines{c.szExpected})
        << c.iDirection;
  }
}

TEST(MirrorNonFiscalItems, Cancellations) {
  // With a description, the heading has a row of its own and the amount moves to the second row,
  // next to the description.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderNonFiscalItemCancel(m, 3, "RECARGA", 1000); }),
            (Lines{
                "cancelamento item 3                                     ",
                "    RECARGA                                       -10,00",
            }));
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderNonFiscalItemCancel(m, 3, "", 1000); }),
            Lines{"    cancelamento item 3                           -10,00"});
  // Layout C takes the description as an argument but prints neither it nor a second row.
  EXPECT_EQ(Rendered([](CMirrorWriter& m) { RenderNonFiscalItemCancelC(m, 3, "RECARGA", 1000); }),
            Lines{"    cancelamento item 3                            -10,00"});
}

// --- Tax-rate legend ---

struct stLegend {
  // Zeroed so that slots which are not filled read as empty and end the legend. The struct around
  // the array also lets Legend return it by value, which a bare array does not allow.
  MirrorLegend aszEntry = {};
};

// Fills the slots from the first one on. The list must not be longer than the array, since the
// loop does not check; the longest one here has 18 entries.
stLegend Legend(const std::vector<std::string>& entries) {
  stLegend legend;
  for (size_t i = 0; i < entries.size(); ++i) test::Put(legend.aszEntry[i], entries[i]);
  return legend;
}

// Entries are joined by one blank, so five of 9 characters take 49 columns and the fill adds 7; a
// sixth would need 59. Eighteen entries thus give rows of 5, 5, 5 and 3. An empty legend still
// prints one blank row, and an entry behind an empty slot is not reached.
TEST(MirrorLegend, EntriesFlowFivePerLine) {
  struct stCase {
    const char* szName;
    std::vector<std::string> entries;
    Lines expected;
  } cases[] = {
      {"seven",
       {"F1=18,00%", "T2=12,00%", "T3=07,00%", "S1=05,00%", "I1=00,00%", "N1=00,00%", "T4=25,00%"},
       {
           "F1=18,00% T2=12,00% T3=07,00% S1=05,00% I1=00,00%       ",
           "N1=00,00% T4=25,00%                                     ",
       }},
      {"eighteen",
       {"T01=1,00%", "T02=2,00%", "T03=3,00%", "T04=4,00%", "T05=5,00%", "T06=6,00%",
        "T07=7,00%", "T08=8,00%", "T09=9,00%", "T10=0,00%", "T11=1,00%", "T12=2,00%",
        "T13=3,00%", "T14=4,00%", "T15=5,00%", "T16=6,00%", "T17=7,00%", "T18=8,00%"},
       {
           "T01=1,00% T02=2,00% T03=3,00% T04=4,00% T05=5,00%       ",
           "T06=6,00% T07=7,00% T08=8,00% T09=9,00% T10=0,00%       ",
           "T11=1,00% T12=2,00% T13=3,00% T14=4,00% T15=5,00%       ",
           "T16=6,00% T17=7,00% T18=8,00%                           ",
       }},
      {"none", {}, {"                                                        "}},
      {"stops at the first empty slot", {"F1=18,00%", "", "T2=12,00%"},
       {"F1=18,00%                                               "}},
  };
  for (const stCase& c : cases) {
    stLegend legend = Legend(c.entries);
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderAliquotaLegend(m, legend.aszEntry); }),
              c.expected)
        << c.szName;
    // Layout B must give the same rows as the call above, so both are checked against one expected
    // list.
    EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderAliquotaLegendB(m, legend.aszEntry); }),
              c.expected)
        << c.szName;
  }
}

// The text of a slot is bounded by its size as well as by a terminator. Otherwise the slot full of
// Z would run on into the X behind it.
TEST(MirrorLegend, SlotWithoutTerminatorShowsNineCharacters) {
  stLegend legend = Legend({"F=1,00%"});
  // Overwrites the whole slot, including the byte where a terminator would stand.
  std::memset(legend.aszEntry[1], 'Z', sizeof legend.aszEntry[1]);
  // Shows that the legend goes on with the next slot after the full one, again with a single blank
  // between them.
  test::Put(legend.aszEntry[2], "X");
  EXPECT_EQ(Rendered([&](CMirrorWriter& m) { RenderAliquotaLegend(m, legend.aszEntry); }),
            Lines{"F=1,00% ZZZZZZZZZ X                                     "});
}

}  // namespace
}  // namespace norvane
