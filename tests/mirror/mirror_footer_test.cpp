/*
 * Renders document footers in layouts A, B and C and compares them line by line with fixed text.
 * Footer() calls the renderer of the chosen layout on a writer that has no file open and reads the
 * lines back from its buffer; the golden tests instead write a header and a footer through a real
 * flush and compare the bytes of the file. Layouts A and B are 56 columns wide and C is 57.
 * Expected texts depend on the shared test values for day, time, code and grand total, so changing
 * one of those changes many expectations here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mirror/mirror_test_blocks.h"
#include "mirror/mirror_writer.h"
#include "support/fake_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::MakeFooterId;
using test::Put;

using Lines = std::vector<std::string>;

// Defaults describe a type 1 document with no operator and no code, so a test sets just the fields
// it is about. With an empty operator the OPR text is left out of the footer.
struct stFooterArgs {
  int32_t iType = 1;
  stMirrorFooterId id = MakeFooterId();
  int32_t iDaylight = 0;
  std::string sOperator;
  std::string sCode;
  std::string sGrandTotal = test::kGrandTotal;
};

// No mirror file is created, so the rendered lines stay in the buffer for BufferedLines to split.
// The consumer is zeroed because these tests look at the footer's own lines. A layout letter other
// than 'A' or 'B' selects C, which takes its own consumer type.
Lines Footer(char cLayout, const stFooterArgs& a) {
  CMirrorWriter mirror;
  stMirrorConsumer consumer{};
  stMirrorConsumerC consumerC{};
  switch (cLayout) {
    case 'A':
      mirror.RenderDocFooterA(a.iType, &a.id, &consumer, test::kDay, test::kSeconds, a.iDaylight,
                              a.sOperator.c_str(), a.sCode.c_str(), a.sGrandTotal.c_str());
      break;
    case 'B':
      mirror.RenderDocFooterB(a.iType, &a.id, &consumer, test::kDay, test::kSeconds, a.iDaylight,
                              a.sOperator.c_str(), a.sCode.c_str(), a.sGrandTotal.c_str());
      break;
    default:
      mirror.RenderDocFooterC(a.iType, &a.id, &consumerC, test::kDay, test::kSeconds, a.iDaylight,
                              a.sOperator.c_str(), a.sCode.c_str(), a.sGrandTotal.c_str());
      break;
  }
  return test::BufferedLines(mirror);
}

// Ten lines: the rule, the code, brand and model, version and ECF number, operator, grand total
// with date, FAB, and three blank ones. Two of them are optional, the code and the operator; other
// tests here count on eight lines without them.
TEST(MirrorFooterA, PrintsItsLinesInOrder) {
  stFooterArgs a;
  a.sOperator = "JOAO";
  a.sCode = test::kCode36;
  EXPECT_EQ(Footer('A', a), (Lines{
                                "--------------------------------------------------------",
                                "012345    6789AB    CDEFGH    IJKLMN    OPQRST    UVWXYZ",
                                "KORVA                                             KV-100",
                                "ECF-IF VERS\xC3O:01.00.02                           ECF:001",
                                "OPR:JOAO                                                ",
                                "GT0123456789ABCDEF                   11/03/2024 12:34:56",
                                "FAB:KV0123456789012345                                BR",
                                "                                                        ",
                                "                                                        ",
                                "                                                        ",
                            }));
}

// Six groups of six leave five gaps to share the remaining blanks. A full code has 56 - 36 = 20
// blanks, so each gap is 4. With 30 characters there are 26, so each gap is 5 and the odd blank
// goes to the end; with 20 there are 36, so each gap is 7 and again one is left for the end.
TEST(MirrorFooterA, CodeLineSpreadsSixGroupsOverTheLine) {
  struct stCase {
    int32_t iType;
    std::string sCode;
    Lines expected;  // the line after the rule, or none
  } cases[] = {
      {1, test::kCode36, {"012345    6789AB    CDEFGH    IJKLMN    OPQRST    UVWXYZ"}},
      // A shorter code: the sixth group is empty and the gaps still fill the line.
      {2, std::string(test::kCode36).substr(0, 30),
       {"012345     6789AB     CDEFGH     IJKLMN     OPQRST      "}},
      {5, std::string(test::kCode36).substr(0, 20),
       {"012345       6789AB       CDEFGH       IJ               "}},
      // A code longer than its 36 characters keeps them.
      {1, std::string(test::kCode36) + "EXTRA",
       {"012345    6789AB    CDEFGH    IJKLMN    OPQRST    UVWXYZ"}},
      {0, test::kCode36, {}},
      {3, test::kCode36, {}},
      {9, test::kCode36, {}},
  };
  for (const stCase& c : cases) {
    stFooterArgs a;
    a.iType = c.iType;
    a.sCode = c.sCode;
    Lines lines = Footer('A', a);
    // For a type without a code line this slice is empty whatever was printed, so the line count
    // checked below is what catches an unwanted code line.
    Lines code(lines.begin() + 1, lines.begin() + 1 + static_cast<long>(c.expected.size()));
    EXPECT_EQ(code, c.expected) << "type " << c.iType << " code " << c.sCode;
    EXPECT_EQ(lines.size(), 8 + c.expected.size());
  }
}

// Without a store number the ECF number moves to the right edge. With one, it follows the version
// and the store number takes the edge. An empty ECF number keeps its label beside the version in
// both cases.
TEST(MirrorFooterA, EcfAndStoreNumbersOnTheVersionLine) {
  struct stCase {
    const char* szEcf;
    const char* szStore;
    const char* szExpected;
  } cases[] = {
      {"001", "", "ECF-IF VERS\xC3O:01.00.02                           ECF:001"},
      {"001", "02", "ECF-IF VERS\xC3O:01.00.02 ECF:001                     LJ:02"},
      {"", "02", "ECF-IF VERS\xC3O:01.00.02 ECF:                        LJ:02"},
      {"", "", "ECF-IF VERS\xC3O:01.00.02 ECF:                             "},
  };
  for (const stCase& c : cases) {
    stFooterArgs a;
    // Type 9 prints no code line, so the version line is at index 2, after the rule and the brand.
    a.iType = 9;
    Put(a.id.szEcfNumber, c.szEcf);
    Put(a.id.szStoreNumber, c.szStore);
    EXPECT_EQ(Footer('A', a)[2], c.szExpected) << c.szEcf << "/" << c.szStore;
  }
}

// Lengths 12 and 13 are where layout B changes from a shared line to a separate one. Layout A has
// no such limit, so both lengths must give the same form: eight basic lines plus one, padded by 52
// less the operator's length.
TEST(MirrorFooterA, OperatorTakesALineOfItsOwn) {
  for (const char* szOperator : {"OPERADOR1234", "OPERADOR12345"}) {
    stFooterArgs a;
    a.iType = 9;
    a.sOperator = szOperator;
    Lines lines = Footer('A', a);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[3], std::string("OPR:") + szOperator +
                            std::string(52 - std::string(szOperator).size(), ' '));
  }
}

// The code is cut to 56 characters and split into pairs as long as there are blanks to separate
// them. At 38 characters the 18 blanks left exactly part 19 pairs. At 40 just 16 are left, so
// there are 17 groups and the outer two grow to 5. At 55 one blank parts 27 characters from 28.
TEST(MirrorFooterB, CodeLineIsGroupedByItsLength) {
  // Two copies make 72 characters, enough for the longest case of 60.
  const std::string sLong = std::string(test::kCode36) + test::kCode36;
  struct stCase {
    size_t nLength;
    const char* szExpected;
  } cases[] = {
      // 18 pairs; the blanks that fill the line stand between the ninth and tenth pairs.
      {36, "01 23 45 67 89 AB CD EF GH    IJ KL MN OP QR ST UV WX YZ"},
      // 17 groups: 5, fifteen pairs, 5.
      {40, "01234 56 78 9A BC DE FG HI JK LM NO PQ RS TU VW XY Z0123"},
      {56, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJ"},
      {60, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJ"},
      {55, "0123456789ABCDEFGHIJKLMNOPQ RSTUVWXYZ0123456789ABCDEFGHI"},
      {38, "01 23 45 67 89 AB CD EF GH IJ KL MN OP QR ST UV WX YZ 01"},
      {37, "01 23 45 67 89 AB CD EF GH   IJ KL MN OP QR ST UV WX YZ0"},
      {10, "01 23                                           45 67 89"},
      {5, "01                                                   234"},
      {4, "01                                                    23"},
      {3, "012                                                     "},
      {0, "                                                        "},
  };
  // Short codes push the surplus blanks into one middle gap: 10 characters are five pairs, and the
  // 42 blanks beyond the four separators widen the gap after the second pair to 43. An odd
  // character joins the last group, as in "234" for length 5. An empty code still prints a line,
  // made of blanks.
  for (const stCase& c : cases) {
    stFooterArgs a;
    a.sCode = sLong.substr(0, c.nLength);
    Lines lines = Footer('B', a);
    EXPECT_EQ(lines[1], c.szExpected) << c.nLength;
    EXPECT_EQ(lines[1].size(), 56u);
  }
}

// Compares for equality with bCode, so a missing code line fails for types 1, 2 and 5 and an
// unwanted one fails for the others.
TEST(MirrorFooterB, CodeLineOnlyForCouponsVouchersAndReductions) {
  for (int32_t iType = 0; iType <= 9; ++iType) {
    stFooterArgs a;
    a.iType = iType;
    a.sCode = test::kCode36;
    bool bCode = iType == 1 || iType == 2 || iType == 5;
    EXPECT_EQ(Footer('B', a)[1] == "01 23 45 67 89 AB CD EF GH    IJ KL MN OP QR ST UV WX YZ",
              bCode)
        << iType;
  }
}

// In layout B the version starts at column 26, which leaves 30 columns: 22 for the version text, a
// blank, and 7 for "ECF:001". "ECF:0001" needs one more and so wraps. The long brand and model
// take 31 columns with their blank, would run past column 26, and get a line of their own.
TEST(MirrorFooterFlow, LinesOfLayoutsBAndC) {
  struct stCase {
    char cLayout;
    const char* szWhat;
    const char* szBrand;
    const char* szModel;
    const char* szEcf;
    const char* szStore;
    const char* szOperator;
    int32_t iDaylight;
    Lines expected;  // from the line after the rule to the FAB line
  } cases[] = {
      {'B', "short brand and model share the line", "KORVA", "KV-100", "001", "", "JOAO", 1,
       {"KORVA KV-100              ECF-IF VERS\xC3O:01.00.02 ECF:001",
        "GT0123456789ABCDEF         OPR:JOAO 11/03/2024 12:34:56V",
        "FAB:KV0123456789012345                                BR"}},
      {'B', "a store number gives brand and model a line", "KORVA", "KV-100", "001", "02", "", 0,
       {"KORVA                                             KV-100",
        "ECF-IF VERS\xC3O:01.00.02 ECF:001                     LJ:02",
        "GT0123456789ABCDEF                   11/03/2024 12:34:56",
        "FAB:KV0123456789012345                                BR"}},
      {'B', "long brand and model", "MARCA MUITO LONGA", "MODELO GRANDE", "001", "", "", 0,
       {"MARCA MUITO LONGA                          MODELO GRANDE",
        "ECF-IF VERS\xC3O:01.00.02                           ECF:001",
        "GT0123456789ABCDEF                   11/03/2024 12:34:56",
        "FAB:KV0123456789012345                                BR"}},
      {'B', "operator of 12", "KORVA", "KV-100", "001", "", "OPERADOR1234", 0,
       {"KORVA KV-100              ECF-IF VERS\xC3O:01.00.02 ECF:001",
        "GT0123456789ABCDEF OPR:OPERADOR1234  11/03/2024 12:34:56",
        "FAB:KV0123456789012345                                BR"}},
      {'B', "operator of 13", "KORVA", "KV-100", "001", "", "OPERADOR12345", 0,
       {"KORVA KV-100              ECF-IF VERS\xC3O:01.00.02 ECF:001",
        "OPR:OPERADOR12345                                       ",
        "GT0123456789ABCDEF                   11/03/2024 12:34:56",
        "FAB:KV0123456789012345                                BR"}},
      // The ECF number does not fit behind the version: it opens a line, and that line is
      // written before the grand total's, with a short operator as with a long one.
      {'B', "wrapped ECF number, short operator", "KORVA", "KV-100", "0001", "", "JOAO", 0,
       {"KORVA KV-100              ECF-IF VERS\xC3O:01.00.02        ",
        "ECF:0001                                                ",
        "GT0123456789ABCDEF         OPR:JOAO  11/03/2024 12:34:56",
        "FAB:KV0123456789012345                                BR"}},
      {'B', "wrapped ECF number, long operator", "KORVA", "KV-100", "0001", "", "OPERADOR12345", 0,
       {"KORVA KV-100              ECF-IF VERS\xC3O:01.00.02        ",
        "ECF:0001                                                ",
        "OPR:OPERADOR12345                                       ",
        "GT0123456789ABCDEF                   11/03/2024 12:34:56",
        "FAB:KV0123456789012345                                BR"}},
      {'C', "operator of 12", "KORVA", "KV-100", "001", "", "OPERADOR1234", 0,
       {"MARCA:KORVA                                   MOD.:KV-100",
        "ECF-IF VERS\xC3O:01.00.02                            ECF:001",
        "GT0123456789ABCDEF OPR:OPERADOR1234   11/03/2024 12:34:56",
        "FAB:KV0123456789012345                                 BR"}},
      {'C', "operator of 13", "KORVA", "KV-100", "001", "", "OPERADOR12345", 0,
       {"MARCA:KORVA                                   MOD.:KV-100",
        "ECF-IF VERS\xC3O:01.00.02                            ECF:001",
        "OPR:OPERADOR12345                                        ",
        "GT0123456789ABCDEF                    11/03/2024 12:34:56",
        "FAB:KV0123456789012345                                 BR"}},
      {'C', "store number", "KORVA", "KV-100", "001", "02", "", 0,
       {"MARCA:KORVA                                   MOD.:KV-100",
        "ECF-IF VERS\xC3O:01.00.02 ECF:001                      LJ:02",
        "GT0123456789ABCDEF                    11/03/2024 12:34:56",
        "FAB:KV0123456789012345                                 BR"}},
  };
  // An operator of up to 12 characters shares the grand total line: 18 + 1 + 16 + 2 + 19 = 56
  // columns in layout B. The limit is the same in C, where the extra column becomes a third blank
  // before the date. When daylight is set, the date moves left by one and a V takes the right
  // edge.
  for (const stCase& c : cases) {
    stFooterArgs a;
    // Type 0 has no code line in layout B, and C prints none for an empty code, so the expected
    // lines start right after the rule.
    a.iType = 0;
    Put(a.id.szBrand, c.szBrand);
    Put(a.id.szModel, c.szModel);
    Put(a.id.szEcfNumber, c.szEcf);
    Put(a.id.szStoreNumber, c.szStore);
    a.sOperator = c.szOperator;
    a.iDaylight = c.iDaylight;
    Lines lines = Footer(c.cLayout, a);
    // Layout C ends with one blank line where B ends with three; both counts go into the total and
    // into the end of the slice.
    size_t nBlank = c.cLayout == 'C' ? 1 : 3;
    ASSERT_EQ(lines.size(), 1 + c.expected.size() + nBlank) << c.szWhat;
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end() - static_cast<long>(nBlank)), c.expected)
        << c.cLayout << ": " << c.szWhat;
    EXPECT_EQ(lines.back(), std::string(c.cLayout == 'C' ? 57 : 56, ' '));
  }
}

// "OPR:" takes 4 of the 56 columns, so 52 of the 80 characters remain. The line is at index 3
// because type 1 prints a code line even when the code is empty.
TEST(MirrorFooterFlow, LongOperatorIsCutToTheLine) {
  stFooterArgs a;
  a.sOperator = std::string(80, 'O');
  Lines lines = Footer('B', a);
  EXPECT_EQ(lines[3], "OPR:" + std::string(52, 'O'));
}

// Unlike A and B, layout C prints the code for each type from 0 to 9, ungrouped and without
// padding, cut at 57 characters. An empty code leaves the line out, so the brand line moves up to
// index 1.
TEST(MirrorFooterC, CodeLineForEveryTypeUnchanged) {
  for (int32_t iType = 0; iType <= 9; ++iType) {
    stFooterArgs a;
    a.iType = iType;
    a.sCode = "CODE 123";
    EXPECT_EQ(Footer('C', a)[1], "CODE 123") << iType;
    a.sCode = std::string(70, 'K');
    EXPECT_EQ(Footer('C', a)[1], std::string(57, 'K')) << iType;
    a.sCode = "";
    EXPECT_EQ(Footer('C', a)[1], "MARCA:KORVA                                   MOD.:KV-100")
        << iType;
  }
}

TEST(MirrorFooterFab, BrStandsAtTheRightEdgeOfReadingsCouponsAndReductionsOnly) {
  for (char cLayout : {'A', 'B', 'C'}) {
    for (int32_t iType = 0; iType <= 9; ++iType) {
      stFooterArgs a;
      a.iType = iType;
      Lines lines = Footer(cLayout, a);
      // Counted from the end, because the code line comes and goes with the type while the blank
      // lines after FAB are fixed: one in C, three in A and B.
      const std::string& sFab = lines[lines.size() - (cLayout == 'C' ? 2 : 4)];
      bool bBr = iType == 0 || iType == 1 || iType == 5 || iType == 6 || iType == 8;
      std::string sExpected = "FAB:KV0123456789012345";
      // The FAB text is 22 characters, so 32 blanks follow it in A and B and 33 in C, before the
      // last two columns. Types without BR keep those two columns blank and the line its full
      // width.
      sExpected.append((cLayout == 'C' ? 57 : 56) - sExpected.size() - 2, ' ');
      sExpected.append(bBr ? "BR" : "  ");
      EXPECT_EQ(sFab, sExpected) << cLayout << " type " << iType;
    }
  }
}

// One document framed in each layout, as the file holds it.
const char kGoldenA[] =
    "                                                        \r\n"
    "                                                        \r\n"
    "                   EMPRESA TESTE LTDA                   \r\n"
    "                  RUA DAS FLORES, 100                   \r\n"
    "                   CENTRO - SAO PAULO                   \r\n"
    "CNPJ:  12.345.678/0001-90                               \r\n"
    "IE  :     111.222.333.444                               \r\n"
    "--------------------------------------------------------\r\n"
    "                      FITA-DETALHE                      \r\n"
    "Emiss\xE3o: 13/03/2024   09:05:07   COOi=000001 COOf=999999\r\n"
    "11/03/2024 12:34:56  CCF:000056               COO:001234\r\n"
    "CNPJ/CPF consumidor: 123.456.789-09                     \r\n"
    "NOME:FULANO DE TAL                                      \r\n"
    "END: RUA A, 1                                           \r\n"
    "     APTO 2                                             \r\n"
    "                      CUPOM FISCAL                      \r\n"
    "ITEM C\xD3" "DIGO          DESCRI\xC7\xC3O                          \r\n"
    "QTD.   UN.     VL UNIT R$              ST     VL ITEM R$\r\n"
    "--------------------------------------------------------\r\n"
    "--------------------------------------------------------\r\n"
    "012345    6789AB    CDEFGH    IJKLMN    OPQRST    UVWXYZ\r\n"
    "KORVA                                             KV-100\r\n"
    "ECF-IF VERS\xC3O:01.00.02                           ECF:001\r\n"
    "OPR:JOAO                                                \r\n"
    "GT0123456789ABCDEF                   11/03/2024 12:34:56\r\n"
    "FAB:KV0123456789012345                                BR\r\n"
    "                                                        \r\n"
    "                                                        \r\n"
    "                                                        \r\n"
    ;
// Differs from layout A in its "ST IAT" column heading, in the code printed as pairs, and in brand
// and operator sharing lines with the version and the grand total. The literal is broken after
// \xD3 because the D of "DIGO" is a hex digit and would be read as part of the escape.
const char kGoldenB[] =
    "                                                        \r\n"
    "                                                        \r\n"
    "                   EMPRESA TESTE LTDA                   \r\n"
    "                  RUA DAS FLORES, 100                   \r\n"
    "                   CENTRO - SAO PAULO                   \r\n"
    "CNPJ:  12.345.678/0001-90                               \r\n"
    "IE  :     111.222.333.444                               \r\n"
    "--------------------------------------------------------\r\n"
    "                      FITA-DETALHE                      \r\n"
    "Emiss\xE3o: 13/03/2024   09:05:07   COOi=000001 COOf=999999\r\n"
    "11/03/2024 12:34:56  CCF:000056               COO:001234\r\n"
    "CNPJ/CPF consumidor: 123.456.789-09                     \r\n"
    "NOME:FULANO DE TAL                                      \r\n"
    "END: RUA A, 1                                           \r\n"
    "     APTO 2                                             \r\n"
    "                      CUPOM FISCAL                      \r\n"
    "ITEM C\xD3" "DIGO          DESCRI\xC7\xC3O                          \r\n"
    "QTD.   UN.     VL UNIT R$          ST IAT     VL ITEM R$\r\n"
    "--------------------------------------------------------\r\n"
    "--------------------------------------------------------\r\n"
    "01 23 45 67 89 AB CD EF GH    IJ KL MN OP QR ST UV WX YZ\r\n"
    "KORVA KV-100              ECF-IF VERS\xC3O:01.00.02 ECF:001\r\n"
    "GT0123456789ABCDEF         OPR:JOAO  11/03/2024 12:34:56\r\n"
    "FAB:KV0123456789012345                                BR\r\n"
    "                                                        \r\n"
    "                                                        \r\n"
    "                                                        \r\n"
    ;
// Each full line is 57 columns, with one blank line at the top and one at the bottom. There is no
// FITA-DETALHE or emission line, CCF and COO have nine digits instead of six, and the code line is
// neither grouped nor padded, so it is shorter than the rest.
const char kGoldenC[] =
    "                                                         \r\n"
    "                   EMPRESA TESTE LTDA                    \r\n"
    "                  RUA DAS FLORES, 100                    \r\n"
    "                   CENTRO - SAO PAULO                    \r\n"
    "               CNPJ:  12.345.678/0001-90                 \r\n"
    "               IE  :     111.222.333.444                 \r\n"
    "---------------------------------------------------------\r\n"
    "11/03/2024 12:34:56  CCF:000000056          COO:000001234\r\n"
    "CNPJ/CPF consumidor: 123.456.789-09                      \r\n"
    "NOME:FULANO DE TAL                                       \r\n"
    "ENDERE\xC7O: RUA A, 1                                       \r\n"
    "     APTO 2                                              \r\n"
    "                      CUPOM FISCAL                       \r\n"
    "ITEM C\xD3" "DIGO          DESCRI\xC7\xC3O                          \r\n"
    "QTD.   UN.     VL UNIT R$          ST         VL ITEM R$\r\n"
    "---------------------------------------------------------\r\n"
    "---------------------------------------------------------\r\n"
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n"
    "MARCA:KORVA                                   MOD.:KV-100\r\n"
    "ECF-IF VERS\xC3O:01.00.02                            ECF:001\r\n"
    "GT0123456789ABCDEF         OPR:JOAO   11/03/2024 12:34:56\r\n"
    "FAB:KV0123456789012345                                 BR\r\n"
    "                                                         \r\n"
    ;

// Holds what the golden tests share: a fake environment with a fixed clock, and the footer and
// counter values. Layouts B and C use the same counters, while A has its own type.
class MirrorGoldenFrameTest : public ::testing::Test {
 protected:
  MirrorGoldenFrameTest() : m_scoped(&m_env) {
    // This time appears in the emission line of layouts A and B as 13/03/2024 09:05:07. The
    // document's own date comes from kDay and kSeconds instead, so mixing up the two clocks would
    // show.
    m_env.SetLocalTime(2024, 3, 13, 9, 5, 7);
    // The folder has to exist before iCreateMirrorFile is called, which returns 1 for a missing
    // one.
    test::MakeFolders(m_env.Host("\\CF\\Mirror"));
  }

  // The final flush comes before the read because the file has its real name only after it. A
  // failed flush is recorded without stopping, so the comparison that follows is likely to fail as
  // well.
  std::string Written(CMirrorWriter& mirror) {
    EXPECT_TRUE(mirror.FlushMirror(true));
    EXPECT_TRUE(mirror.bMirrorComplete());
    return test::ReadFileBytes(m_env.Host(kPath));
  }

  static constexpr const char* kPath = "\\CF\\Mirror\\GOLDEN_ESP.txt";
  // Declared before m_scoped, which keeps its address, so it is also destroyed later.
  test::CFakeEnv m_env;
  test::CScopedEnv m_scoped;
  stMirrorFooterId m_footer = MakeFooterId();
  stMirrorCountersA m_countersA = test::MakeCountersA();
  stMirrorCountersBC m_countersBC = test::MakeCountersBC();
};

// The header has to be rendered before the footer, since the lines go into the file in call order.
// No items come between them, so the rule that closes the header and the one that opens the footer
// stand next to each other in the golden text.
TEST_F(MirrorGoldenFrameTest, LayoutA) {
  CMirrorWriter mirror;
  ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
  stMirrorDocIdA id = test::MakeDocId<stMirrorDocIdA>();
  stMirrorConsumer consumer = test::MakeConsumer<stMirrorConsumer>(true);
  // The consumer's data goes to the header, and the footer gets an empty record, so name and
  // address appear once in the document.
  stMirrorConsumer none{};
  mirror.RenderDocHeaderA(1, &id, &consumer, &m_countersA, test::kDay, test::kSeconds, 0, "");
  mirror.RenderDocFooterA(1, &m_footer, &none, test::kDay, test::kSeconds, 0, "JOAO",
                          test::kCode36, test::kGrandTotal);
  EXPECT_EQ(Written(mirror), kGoldenA);
}

// Goes through the whole path for layout B: header and footer into the buffer, one final flush,
// then a byte comparison that also covers the CR LF endings and the padding.
TEST_F(MirrorGoldenFrameTest, LayoutB) {
  CMirrorWriter mirror;
  ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
  stMirrorDocIdB id = test::MakeDocIdB();
  stMirrorConsumer consumer = test::MakeConsumer<stMirrorConsumer>(true);
  stMirrorConsumer none{};
  mirror.RenderDocHeaderB(1, &id, &consumer, &m_countersBC, test::kDay, test::kSeconds, 0, "");
  mirror.RenderDocFooterB(1, &m_footer, &none, test::kDay, test::kSeconds, 0, "JOAO",
                          test::kCode36, test::kGrandTotal);
  EXPECT_EQ(Written(mirror), kGoldenB);
}

// Uses the consumer type that belongs to layout C for both the filled and the empty record. Its
// address label is longer than in A and B, yet the line still has to come out at 57 columns.
TEST_F(MirrorGoldenFrameTest, LayoutC) {
  CMirrorWriter mirror;
  ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
  stMirrorDocIdC id = test::MakeDocIdC();
  stMirrorConsumerC consumer = test::MakeConsumer<stMirrorConsumerC>(true);
  stMirrorConsumerC none{};
  mirror.RenderDocHeaderC(1, &id, &consumer, &m_countersBC, test::kDay, test::kSeconds, 0, "");
  mirror.RenderDocFooterC(1, &m_footer, &none, test::kDay, test::kSeconds, 0, "JOAO",
                          test::kCode36, test::kGrandTotal);
  EXPECT_EQ(Written(mirror), kGoldenC);
}

}  // namespace
}  // namespace norvane
