/*
 * Checks the text CMirrorWriter prints for document headers and consumer lines in three layouts: A
 * and B at 56 columns, C at 57. Tables pair a document type and a header text with the exact lines
 * expected after a fixed prefix. The fixture's helpers fill the input blocks, render into a new
 * writer and return its buffered lines for comparison. Two separate times reach the header: the
 * faked local clock feeds the issue line, while the day and seconds passed in feed the document
 * line. The literals rest on the values the Make helpers put in the blocks, so a change there
 * needs matching changes here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mirror/mirror_test_blocks.h"
#include "mirror/mirror_writer.h"
#include "support/fake_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::MakeConsumer;
using test::MakeCountersA;
using test::MakeCountersBC;
using test::MakeDocId;
using test::MakeDocIdB;
using test::MakeDocIdC;
using test::Put;

using Lines = std::vector<std::string>;

// The header's own lines before the document lines: blank lines, company lines, registrations,
// the rule and, in layouts A and B, the detail-tape title and the issue line.
const Lines kPrefixA = {
    "                                                        ",
    "                                                        ",
    "                   EMPRESA TESTE LTDA                   ",
    "                  RUA DAS FLORES, 100                   ",
    "                   CENTRO - SAO PAULO                   ",
    "CNPJ:  12.345.678/0001-90                               ",
    "IE  :     111.222.333.444                               ",
    "--------------------------------------------------------",
    "                      FITA-DETALHE                      ",
    "Emiss\xE3o: 13/03/2024   09:05:07   COOi=000001 COOf=999999",
};
// Must stay below kPrefixA: globals of one source file are initialised from top to bottom, and a
// copy placed higher would read a vector not yet built. The copy matches because mode 1 gives CNPJ
// and IE a line of their own; in mode 0 with an empty IM they share one line.
const Lines kPrefixB = kPrefixA;  // the same lines with iIdLineMode 1
// Layout C has one blank line at the top instead of two, centres the registrations and stops at
// the rule. Centred text keeps the left margin it has in 56 columns and the extra column goes to
// the right: "RUA DAS FLORES, 100" has 19 characters, so (56 - 19) / 2 gives 18 spaces before it
// and 20 after.
const Lines kPrefixC = {
    "                                                         ",
    "                   EMPRESA TESTE LTDA                    ",
    "                  RUA DAS FLORES, 100                    ",
    "                   CENTRO - SAO PAULO                    ",
    "               CNPJ:  12.345.678/0001-90                 ",
    "               IE  :     111.222.333.444                 ",
    "---------------------------------------------------------",
};

// One row of a layout table. The type and text go unchanged to the layout's RenderDocHeader
// method, and the test joins the layout's prefix and the expected lines before comparing, so a
// missing, extra or misplaced line fails as surely as a wrong character.
struct stHeaderCase {
  // The tables run from type 0 to type 9. Type 9 adds no document lines at all, which is why the
  // later tests use it when they want to look at the prefix alone.
  int32_t iType;
  // An empty text acts differently by type: type 0 prints a blank line in its place, types 2 and 4
  // leave the line out, and type 7 prints the cancellation wording instead of the reversal
  // wording.
  const char* szText;
  Lines expected;  // the document lines after the prefix
};

// Accented letters are written as single bytes, so one byte fills one column and a string's length
// is its printed width. Literals such as "C\xD3" "DIGO" are split because a hex escape takes in as
// many hex digits as follow it; unsplit, the D would become part of the escape. Padding is part of
// the comparison, so trailing spaces must be kept: the GRG line of type 3 is one column shorter
// here than in layout B and is followed by a blank line that B does not print.
const stHeaderCase kHeaderCasesA[] = {
    {0, "", {
        "11/03/2024 12:34:56                           COO:001234",
        "                       LEITURA X                        ",
        "                                                        ",
    }},
    {0, "ENTRADA DE INTERVEN\xC7\xC3O", {
        "11/03/2024 12:34:56                           COO:001234",
        "                       LEITURA X                        ",
        "                 ENTRADA DE INTERVEN\xC7\xC3O                 ",
    }},
    {1, "", {
        "11/03/2024 12:34:56  CCF:000056               COO:001234",
        "NOME:FULANO DE TAL                                      ",
        "                      CUPOM FISCAL                      ",
        "ITEM C\xD3" "DIGO          DESCRI\xC7\xC3O                          ",
        "QTD.   UN.     VL UNIT R$              ST     VL ITEM R$",
        "--------------------------------------------------------",
    }},
    {2, "", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "NOME:FULANO DE TAL                                      ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
        "                 COMPROVANTE N\xC3O-FISCAL                 ",
        "                                                        ",
    }},
    {2, "AVISO", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "NOME:FULANO DE TAL                                      ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
        "                 COMPROVANTE N\xC3O-FISCAL                 ",
        "                         AVISO                          ",
        "                                                        ",
    }},
    {3, "RELATORIO X", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "GRG:000009           CER:0003                          ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
        "                  RELAT\xD3RIO GERENCIAL                   ",
        "                      RELATORIO X                       ",
        "                                                        ",
    }},
    {4, "", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "CDC:0012                                                ",
        "NOME:FULANO DE TAL                                      ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
        "                 COMPROVANTE CR\xC9" "DITO OU                 ",
        "                         D\xC9" "BITO                         ",
    }},
    {4, "AVISO", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "CDC:0012                                                ",
        "NOME:FULANO DE TAL                                      ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
        "                 COMPROVANTE CR\xC9" "DITO OU                 ",
        "                         D\xC9" "BITO                         ",
        "                         AVISO                          ",
    }},
    {5, "", {
        "11/03/2024 12:34:56                           COO:001234",
        "                       REDU\xC7\xC3O Z                        ",
    }},
    {6, "", {
        "11/03/2024 12:34:56  CCF:000056               COO:001234",
        "NOME:FULANO DE TAL                                      ",
        "                      CUPOM FISCAL                      ",
        "                      CANCELAMENTO                      ",
        "                                                        ",
    }},
    {7, "", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "NOME:FULANO DE TAL                                      ",
        "                 COMPROVANTE N\xC3O-FISCAL                 ",
        "                      CANCELAMENTO                      ",
        "                                                        ",
    }},
    {7, "ESTORNO MEIO DE PAGAMENTO", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "NOME:FULANO DE TAL                                      ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
        "                 COMPROVANTE N\xC3O-FISCAL                 ",
        "               ESTORNO MEIO DE PAGAMENTO                ",
        "                                                        ",
    }},
    {8, "", {
        "11/03/2024 12:34:56                           COO:001234",
        "                 LEITURA MEM\xD3RIA FISCAL                 ",
    }},
    {9, "", {
    }},
};

// Differs from the layout A table in two rows. The column titles of type 1 carry IAT beside ST,
// and type 3 ends with the report name, with no blank line after it and with its GRG line padded
// to the full 56 columns. The other rows are the same text, but are written out so that either
// layout can change alone.
const stHeaderCase kHeaderCasesB[] = {
    {0, "", {
        "11/03/2024 12:34:56                           COO:001234",
        "                       LEITURA X                        ",
        "                                                        ",
    }},
    {0, "ENTRADA DE INTERVEN\xC7\xC3O", {
        "11/03/2024 12:34:56                           COO:001234",
        "                       LEITURA X                        ",
        "                 ENTRADA DE INTERVEN\xC7\xC3O                 ",
    }},
    {1, "", {
        "11/03/2024 12:34:56  CCF:000056               COO:001234",
        "NOME:FULANO DE TAL                                      ",
        "                      CUPOM FISCAL                      ",
        "ITEM C\xD3" "DIGO          DESCRI\xC7\xC3O                          ",
        "QTD.   UN.     VL UNIT R$          ST IAT     VL ITEM R$",
        "--------------------------------------------------------",
    }},
    {2, "", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "NOME:FULANO DE TAL                                      ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
        "                 COMPROVANTE N\xC3O-FISCAL                 ",
        "                                                        ",
    }},
    {2, "AVISO", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "NOME:FULANO DE TAL                                      ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
        "                 COMPROVANTE N\xC3O-FISCAL                 ",
        "                         AVISO                          ",
        "                                                        ",
    }},
    {3, "RELATORIO X", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "GRG:000009           CER:0003                           ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
        "                  RELAT\xD3RIO GERENCIAL                   ",
        "                      RELATORIO X                       ",
    }},
    {4, "", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "CDC:0012                                                ",
        "NOME:FULANO DE TAL                                      ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
        "                 COMPROVANTE CR\xC9" "DITO OU                 ",
        "                         D\xC9" "BITO                         ",
    }},
    {4, "AVISO", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "CDC:0012                                                ",
        "NOME:FULANO DE TAL                                      ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
        "                 COMPROVANTE CR\xC9" "DITO OU                 ",
        "                         D\xC9" "BITO                         ",
        "                         AVISO                          ",
    }},
    {5, "", {
        "11/03/2024 12:34:56                           COO:001234",
        "                       REDU\xC7\xC3O Z                        ",
    }},
    {6, "", {
        "11/03/2024 12:34:56  CCF:000056               COO:001234",
        "NOME:FULANO DE TAL                                      ",
        "                      CUPOM FISCAL                      ",
        "                      CANCELAMENTO                      ",
        "                                                        ",
    }},
    {7, "", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "NOME:FULANO DE TAL                                      ",
        "                 COMPROVANTE N\xC3O-FISCAL                 ",
        "                      CANCELAMENTO                      ",
        "                                                        ",
    }},
    {7, "ESTORNO MEIO DE PAGAMENTO", {
        "11/03/2024 12:34:56  GNF:000078               COO:001234",
        "NOME:FULANO DE TAL                                      ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
        "                 COMPROVANTE N\xC3O-FISCAL                 ",
        "               ESTORNO MEIO DE PAGAMENTO                ",
        "                                                        ",
    }},
    {8, "", {
        "11/03/2024 12:34:56                           COO:001234",
        "                 LEITURA MEM\xD3RIA FISCAL                 ",
    }},
    {9, "", {
    }},
};

// Beyond the extra column, layout C prints COO, CCF, GNF and GRG with nine digits and centres the
// CDC line. Type 4 prints the same lines with or without a text, so "AVISO" must not appear. Type
// 6 shows a four-digit CFC where A and B show CCF, and type 7 without a text shows NFC where they
// show GNF. For the reversal, type 7 prints "ESTORNO DE MEIO DE PAGAMENTO", which is not the text
// passed in. Type 3 has no closing blank line, as in B.
const stHeaderCase kHeaderCasesC[] = {
    {0, "", {
        "11/03/2024 12:34:56                         COO:000001234",
        "                       LEITURA X                         ",
        "                                                         ",
    }},
    {0, "ENTRADA DE INTERVEN\xC7\xC3O", {
        "11/03/2024 12:34:56                         COO:000001234",
        "                       LEITURA X                         ",
        "                 ENTRADA DE INTERVEN\xC7\xC3O                  ",
    }},
    {1, "", {
        "11/03/2024 12:34:56  CCF:000000056          COO:000001234",
        "NOME:FULANO DE TAL                                       ",
        "                      CUPOM FISCAL                       ",
        "ITEM C\xD3" "DIGO          DESCRI\xC7\xC3O                          ",
        "QTD.   UN.     VL UNIT R$          ST         VL ITEM R$",
        "---------------------------------------------------------",
    }},
    {2, "", {
        "11/03/2024 12:34:56  GNF:000000078          COO:000001234",
        "NOME:FULANO DE TAL                                       ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                  ",
        "                 COMPROVANTE N\xC3O-FISCAL                  ",
        "                                                         ",
    }},
    {2, "AVISO", {
        "11/03/2024 12:34:56  GNF:000000078          COO:000001234",
        "NOME:FULANO DE TAL                                       ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                  ",
        "                 COMPROVANTE N\xC3O-FISCAL                  ",
        "                         AVISO                           ",
        "                                                         ",
    }},
    {3, "RELATORIO X", {
        "11/03/2024 12:34:56  GNF:000000078          COO:000001234",
        "GRG:000000009        CER:0003                            ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                  ",
        "                  RELAT\xD3RIO GERENCIAL                    ",
        "                      RELATORIO X                        ",
    }},
    {4, "", {
        "11/03/2024 12:34:56  GNF:000000078          COO:000001234",
        "                        CDC:0012                         ",
        "NOME:FULANO DE TAL                                       ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                  ",
        "                 COMPROVANTE CR\xC9" "DITO OU                  ",
        "                         D\xC9" "BITO                          ",
    }},
    {4, "AVISO", {
        "11/03/2024 12:34:56  GNF:000000078          COO:000001234",
        "                        CDC:0012                         ",
        "NOME:FULANO DE TAL                                       ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                  ",
        "                 COMPROVANTE CR\xC9" "DITO OU                  ",
        "                         D\xC9" "BITO                          ",
    }},
    {5, "", {
        "11/03/2024 12:34:56                         COO:000001234",
        "                       REDU\xC7\xC3O Z                         ",
    }},
    {6, "", {
        "11/03/2024 12:34:56  CFC:0007               COO:000001234",
        "NOME:FULANO DE TAL                                       ",
        "                      CUPOM FISCAL                       ",
        "                      CANCELAMENTO                       ",
        "                                                         ",
    }},
    {7, "", {
        "11/03/2024 12:34:56  NFC:0008               COO:000001234",
        "NOME:FULANO DE TAL                                       ",
        "                 COMPROVANTE N\xC3O-FISCAL                  ",
        "                      CANCELAMENTO                       ",
        "                                                         ",
    }},
    {7, "ESTORNO MEIO DE PAGAMENTO", {
        "11/03/2024 12:34:56  GNF:000000078          COO:000001234",
        "NOME:FULANO DE TAL                                       ",
        "                 N\xC3O \xC9 DOCUMENTO FISCAL                  ",
        "                 COMPROVANTE N\xC3O-FISCAL                  ",
        "              ESTORNO DE MEIO DE PAGAMENTO               ",
        "                                                         ",
    }},
    {8, "", {
        "11/03/2024 12:34:56                         COO:000001234",
        "                 LEITURA MEM\xD3RIA FISCAL                  ",
    }},
    {9, "", {
    }},
};

// Holds the fake environment that fixes the local clock, and one helper per layout that turns a
// type, a text and two blocks into printed lines. GoogleTest builds a new fixture for each test,
// so a test that moves the clock does not affect the others.
class MirrorHeaderTest : public ::testing::Test {
 protected:
  // The clock is set two days after the document date, 13/03/2024 09:05:07 against 11/03/2024
  // 12:34:56. Since the values differ, a header that took the issue line from the document time,
  // or the reverse, would fail the tables.
  MirrorHeaderTest() : m_scoped(&m_env) { m_env.SetLocalTime(2024, 3, 13, 9, 5, 7); }

  // Renders one layout A header and returns its lines. The counters are fixed here, so a test that
  // needs other counters or the summer-time mark has to call RenderDocHeaderA itself, as
  // DocumentTimeCarriesTheSummerTimeMark does.
  Lines HeaderA(int32_t iType, const char* szText, const stMirrorDocIdA& id,
                const stMirrorConsumer& consumer) {
    // A new writer per call keeps the buffer down to this one header; a shared one would also
    // return the lines of earlier calls.
    CMirrorWriter mirror;
    stMirrorCountersA counters = MakeCountersA();
    // The 0 after the seconds is the summer-time flag; with 1 a V follows the time and the line no
    // longer matches the tables.
    mirror.RenderDocHeaderA(iType, &id, &consumer, &counters, test::kDay, test::kSeconds, 0,
                            szText);
    return test::BufferedLines(mirror);
  }
  // Same steps as HeaderA with B's own id block. The consumer block type is shared with A, while
  // the counters block is shared with C.
  Lines HeaderB(int32_t iType, const char* szText, const stMirrorDocIdB& id,
                const stMirrorConsumer& consumer) {
    CMirrorWriter mirror;
    stMirrorCountersBC counters = MakeCountersBC();
    mirror.RenderDocHeaderB(iType, &id, &consumer, &counters, test::kDay, test::kSeconds, 0,
                            szText);
    return test::BufferedLines(mirror);
  }
  // Layout C has its own consumer type, which carries bBareIdLabels, the flag that reduces the
  // registrations to their labels. Its counters come from the same MakeCountersBC block as in
  // HeaderB.
  Lines HeaderC(int32_t iType, const char* szText, const stMirrorDocIdC& id,
                const stMirrorConsumerC& consumer) {
    CMirrorWriter mirror;
    stMirrorCountersBC counters = MakeCountersBC();
    mirror.RenderDocHeaderC(iType, &id, &consumer, &counters, test::kDay, test::kSeconds, 0,
                            szText);
    return test::BufferedLines(mirror);
  }

  // Works on a copy of the first list, because the prefixes are shared constants used again for
  // the next row. An empty second list returns the prefix unchanged, which is what the type 9 rows
  // compare with.
  static Lines Concat(const Lines& first, const Lines& second) {
    Lines all = first;
    all.insert(all.end(), second.begin(), second.end());
    return all;
  }

  test::CFakeEnv m_env;
  test::CScopedEnv m_scoped;
};

// Compares the whole header, prefix included, for each row. EXPECT_EQ lets the loop go on after a
// mismatch, so one run reports all failing rows, and the type and text in the message tell apart
// rows that share a type.
TEST_F(MirrorHeaderTest, LayoutAPrintsTheDocumentLinesOfEveryType) {
  stMirrorDocIdA id = MakeDocId<stMirrorDocIdA>();
  // With false the block shows up in these headers as the NOME line alone, with no consumer id or
  // address lines. Types 0, 3, 5 and 8 do not print even that, so the same block can serve the
  // whole table.
  stMirrorConsumer consumer = MakeConsumer<stMirrorConsumer>(false);
  for (const stHeaderCase& c : kHeaderCasesA) {
    EXPECT_EQ(HeaderA(c.iType, c.szText, id, consumer), Concat(kPrefixA, c.expected))
        << "type " << c.iType << " text " << c.szText;
  }
}

// The id block comes from MakeDocIdB without an argument, so its default line mode has to keep
// CNPJ and IE on separate lines for kPrefixB to match.
TEST_F(MirrorHeaderTest, LayoutBPrintsTheDocumentLinesOfEveryType) {
  stMirrorDocIdB id = MakeDocIdB();
  stMirrorConsumer consumer = MakeConsumer<stMirrorConsumer>(false);
  for (const stHeaderCase& c : kHeaderCasesB) {
    EXPECT_EQ(HeaderB(c.iType, c.szText, id, consumer), Concat(kPrefixB, c.expected))
        << "type " << c.iType << " text " << c.szText;
  }
}

// Uses the layout C variants of both the id and the consumer block; the expected lines are 57
// columns wide, so rows cannot be copied over from the A or B table without padding them again.
TEST_F(MirrorHeaderTest, LayoutCPrintsTheDocumentLinesOfEveryType) {
  stMirrorDocIdC id = MakeDocIdC();
  stMirrorConsumerC consumer = MakeConsumer<stMirrorConsumerC>(false);
  for (const stHeaderCase& c : kHeaderCasesC) {
    EXPECT_EQ(HeaderC(c.iType, c.szText, id, consumer), Concat(kPrefixC, c.expected))
        << "type " << c.iType << " text " << c.szText;
  }
}

// Moves the clock away from the fixture's value to show that the issue line follows it in both A
// and B. The COO range is cut to its last six digits, 1234567 giving 234567, and loses its sign,
// -42 giving 000042. B is rendered with its default range, which prints as 000001 to 999999.
TEST_F(MirrorHeaderTest, IssueLineTakesTheLocalClockAndTheCooRange) {
  m_env.SetLocalTime(2031, 12, 1, 23, 0, 59);
  stMirrorDocIdA id = MakeDocId<stMirrorDocIdA>();
  id.iFirstCoo = 1234567;  // keeps six digits
  id.iLastCoo = -42;
  stMirrorConsumer consumer{};
  // Type 9 makes the issue line the last one, so back() reaches it without an index. The size
  // check that follows confirms that no document line came after it.
  Lines lines = HeaderA(9, "", id, consumer);
  ASSERT_EQ(lines.size(), kPrefixA.size());
  EXPECT_EQ(lines.back(), "Emiss\xE3o: 01/12/2031   23:00:59   COOi=234567 COOf=000042");
  stMirrorDocIdB idB = MakeDocIdB();
  EXPECT_EQ(HeaderB(9, "", idB, consumer).back(),
            "Emiss\xE3o: 01/12/2031   23:00:59   COOi=000001 COOf=999999");
}

TEST_F(MirrorHeaderTest, EmptyCompanyLinesOneAndThreeStayAsBlankLines) {
  stMirrorDocIdA id = MakeDocId<stMirrorDocIdA>();
  Put(id.szCompanyLine[0], "");
  Put(id.szCompanyLine[1], "LINHA 2");
  Put(id.szCompanyLine[2], "");
  Put(id.szCompanyLine[3], "");
  Lines lines = HeaderA(9, "", id, stMirrorConsumer{});
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 7),
            (Lines{
                "                                                        ",
                "                                                        ",
                "                                                        ",
                "                        LINHA 2                         ",
                "                                                        ",
                "CNPJ:  12.345.678/0001-90                               ",
                "IE  :     111.222.333.444                               ",
            }));

  // Layout C also prints a company line at index 4. Its empty neighbour at index 3 leaves no gap,
  // so "LINHA 5" comes right after the blank left by index 2. Only the first blank line here
  // belongs to the header itself.
  stMirrorDocIdC idC = MakeDocIdC();
  Put(idC.szCompanyLine[0], "");
  Put(idC.szCompanyLine[1], "LINHA 2");
  Put(idC.szCompanyLine[2], "");
  Put(idC.szCompanyLine[3], "");
  Put(idC.szCompanyLine[4], "LINHA 5");
  Lines linesC = HeaderC(9, "", idC, stMirrorConsumerC{});
  EXPECT_EQ(Lines(linesC.begin(), linesC.begin() + 7),
            (Lines{
                "                                                         ",
                "                                                         ",
                "                        LINHA 2                          ",
                "                                                         ",
                "                        LINHA 5                          ",
                "               CNPJ:  12.345.678/0001-90                 ",
                "               IE  :     111.222.333.444                 ",
            }));
}

// Covers how IM and the line mode shape the registrations. Label and value fill 25 columns, so in
// compact form two of them and a gap of 6 make exactly 56. That form needs layout B, mode 0 and an
// empty IM: with an IM present, mode 0 falls back to one line per registration, and mode 1 uses
// separate lines even without an IM.
TEST_F(MirrorHeaderTest, RegistrationLinesOfLayoutsAAndB) {
  struct stCase {
    char cLayout;
    int32_t iIdLineMode;
    const char* szIm;
    Lines expected;  // from the registrations to the rule
  } cases[] = {
      {'A', 0, "98765",
       {"CNPJ:  12.345.678/0001-90                               ",
        "IE  :     111.222.333.444                               ",
        "IM  :               98765                               ",
        "--------------------------------------------------------"}},
      {'A', 0, "",  // layout A has no compact line
       {"CNPJ:  12.345.678/0001-90                               ",
        "IE  :     111.222.333.444                               ",
        "--------------------------------------------------------"}},
      {'B', 0, "",
       {"CNPJ:  12.345.678/0001-90      IE  :     111.222.333.444",
        "--------------------------------------------------------"}},
      {'B', 0, "98765",
       {"CNPJ:  12.345.678/0001-90                               ",
        "IE  :     111.222.333.444                               ",
        "IM  :               98765                               ",
        "--------------------------------------------------------"}},
      {'B', 1, "",
       {"CNPJ:  12.345.678/0001-90                               ",
        "IE  :     111.222.333.444                               ",
        "--------------------------------------------------------"}},
  };
  for (const stCase& c : cases) {
    Lines lines;
    if (c.cLayout == 'A') {
      stMirrorDocIdA id = MakeDocId<stMirrorDocIdA>();
      Put(id.szIm, c.szIm);
      lines = HeaderA(9, "", id, stMirrorConsumer{});
    } else {
      // Only layout B receives the mode; for the A rows iIdLineMode serves just the failure
      // message.
      stMirrorDocIdB id = MakeDocIdB(c.iIdLineMode);
      Put(id.szIm, c.szIm);
      lines = HeaderB(9, "", id, stMirrorConsumer{});
    }
    // Guards the iterator arithmetic below, since moving past the end of a vector is undefined.
    // ASSERT leaves the test function, so a header that is too short also ends the remaining
    // cases.
    ASSERT_GE(lines.size(), 5 + c.expected.size());
    // Registrations start at index 5, after two blank lines and the three company lines that the
    // id block fills. The slice ends with the expected count because the detail-tape title and the
    // issue line follow the rule. The cast gives the iterator a signed offset.
    EXPECT_EQ(Lines(lines.begin() + 5, lines.begin() + 5 + static_cast<long>(c.expected.size())),
              c.expected)
        << c.cLayout << " mode " << c.iIdLineMode << " IM " << c.szIm;
  }
}

// In layout C the mode decides what happens to an empty IE: mode 0 prints the bare label, mode 1
// drops the line. An empty IM is dropped in mode 0 as well. The flag for bare labels overrides all
// this and prints the three labels without values, centred on their own five characters, so they
// start at column 25 instead of 15, counting from 0.
TEST_F(MirrorHeaderTest, RegistrationLinesOfLayoutCAreCentred) {
  struct stCase {
    bool bBareIdLabels;
    int32_t iIdLineMode;
    const char* szIe;
    const char* szIm;
    Lines expected;  // from the registrations to the rule
  } cases[] = {
      {true, 1, "111.222.333.444", "98765",  // whatever the block holds
       {"                         CNPJ:                           ",
        "                         IE  :                           ",
        "                         IM  :                           ",
        "---------------------------------------------------------"}},
      {false, 0, "", "",  // the IE line is printed even when empty
       {"               CNPJ:  12.345.678/0001-90                 ",
        "               IE  :                                     ",
        "---------------------------------------------------------"}},
      {false, 1, "", "98765",  // an empty IE is left out
       {"               CNPJ:  12.345.678/0001-90                 ",
        "               IM  :               98765                 ",
        "---------------------------------------------------------"}},
      {false, 0, "111.222.333.444", "98765",
       {"               CNPJ:  12.345.678/0001-90                 ",
        "               IE  :     111.222.333.444                 ",
        "               IM  :               98765                 ",
        "---------------------------------------------------------"}},
  };
  for (const stCase& c : cases) {
    stMirrorDocIdC id = MakeDocIdC(c.iIdLineMode);
    Put(id.szIe, c.szIe);
    Put(id.szIm, c.szIm);
    stMirrorConsumerC consumer{};
    // Set on the consumer block, not on the id block, although it changes how the registrations
    // print.
    consumer.bBareIdLabels = c.bBareIdLabels ? 1 : 0;
    Lines lines = HeaderC(9, "", id, consumer);
    // Index 4 skips one blank line and three company lines. The slice can run to the end because a
    // type 9 header in layout C stops at the rule; any line printed after it would fail the
    // comparison.
    EXPECT_EQ(Lines(lines.begin() + 4, lines.end()), c.expected)
        << "bare " << c.bBareIdLabels << " mode " << c.iIdLineMode;
  }
}

// Calls the renderer directly because HeaderA fixes both the flag and the counters. The V takes
// one column and the gap before COO shrinks from 15 spaces to 14, so COO stays at the right edge
// and the line keeps its 56 columns. The document's COO is cut to six digits like the range in the
// issue line: 1234567 prints as 234567.
TEST_F(MirrorHeaderTest, DocumentTimeCarriesTheSummerTimeMark) {
  stMirrorDocIdA id = MakeDocId<stMirrorDocIdA>();
  stMirrorConsumer consumer{};
  stMirrorCountersA counters = MakeCountersA();
  counters.iCoo = 1234567;
  CMirrorWriter mirror;
  mirror.RenderDocHeaderA(1, &id, &consumer, &counters, test::kDay, test::kSeconds, 1, "");
  // The prefix length is the index of the first document line, the one that holds date, time and
  // counters.
  EXPECT_EQ(test::BufferedLines(mirror)[kPrefixA.size()],
            "11/03/2024 12:34:56V  CCF:000056              COO:234567");
}

// Type 0 prints the header text as its last line, so back() holds it. Of the 70 characters passed
// in, 56 remain in layout A and 57 in layout C: the cut follows the layout's width, and the rest
// is dropped, not wrapped onto another line.
TEST_F(MirrorHeaderTest, HeaderTextIsCutToTheLineWidth) {
  std::string sLong(70, 'T');
  stMirrorDocIdA id = MakeDocId<stMirrorDocIdA>();
  Lines lines = HeaderA(0, sLong.c_str(), id, stMirrorConsumer{});
  EXPECT_EQ(lines.back(), std::string(56, 'T'));
  stMirrorDocIdC idC = MakeDocIdC();
  Lines linesC = HeaderC(0, sLong.c_str(), idC, stMirrorConsumerC{});
  EXPECT_EQ(linesC.back(), std::string(57, 'T'));
}

TEST_F(MirrorHeaderTest, MissingBlocksPrintAsEmptyOnes) {
  CMirrorWriter mirror;
  mirror.RenderDocHeaderC(5, nullptr, nullptr, nullptr, 0, 0, 0, nullptr);
  EXPECT_EQ(test::BufferedLines(mirror),
            (Lines{
                "                                                         ",
                "                                                         ",
                "                                                         ",
                "               CNPJ:                                     ",
                "               IE  :                                     ",
                "---------------------------------------------------------",
                "01/01/2000 00:00:00                         COO:000000000",
                "                       REDU\xC7\xC3O Z                         ",
            }));
}

// Needs no fixture, as the consumer lines hold no date or clock value. The label moves to
// whichever address line comes first: with the second one alone, "END: " stands before it, while
// after a first address it is indented by five spaces. Layout C writes the longer label when the
// first address is present, yet uses "END: " for a second address on its own.
TEST(MirrorConsumerLines, PrintEachFieldThatIsNotEmpty) {
  struct stCase {
    char cLayout;
    bool bAll;  // every field at its longest, else only the second address line
    Lines expected;
  } cases[] = {
      {'A', false, {"END: APTO 2                                             "}},
      {'B', false, {"END: APTO 2                                             "}},
      {'C', false, {"END: APTO 2                                              "}},
      {'A', true,
       {"CNPJ/CPF consumidor: 11111111111111111111               ",
        "NOME:NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN                     ",
        "END: EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE           ",
        "     SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS            "}},
      {'B', true,
       {"CNPJ/CPF consumidor: 11111111111111111111               ",
        "NOME:NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN                     ",
        "END: EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE           ",
        "     SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS            "}},
      {'C', true,
       {"CNPJ/CPF consumidor: 11111111111111111111                ",
        "NOME:NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN                      ",
        "ENDERE\xC7O: EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE       ",
        "     SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS             "}},
  };
  for (const stCase& c : cases) {
    // Both block types are zeroed and filled for each case although one of them is printed; fields
    // not set stay empty and so produce no line.
    stMirrorConsumer consumer{};
    stMirrorConsumerC consumerC{};
    if (c.bAll) {
      // Slots filled to their last byte, without a terminator: read up to the slot's end.
      std::memset(consumer.szConsumerId, '1', sizeof consumer.szConsumerId);
      // The sizes come from the fields themselves, so the expected runs of N, E and S show how
      // much of each field gets printed. Changing a field's length in the structs means changing
      // these literals too.
      std::memset(consumer.szConsumerName, 'N', sizeof consumer.szConsumerName);
      std::memset(consumer.szConsumerAddress, 'E', sizeof consumer.szConsumerAddress);
      std::memset(consumer.szConsumerAddress2, 'S', sizeof consumer.szConsumerAddress2);
      std::memset(consumerC.szConsumerId, '1', sizeof consumerC.szConsumerId);
      std::memset(consumerC.szConsumerName, 'N', sizeof consumerC.szConsumerName);
      std::memset(consumerC.szConsumerAddress, 'E', sizeof consumerC.szConsumerAddress);
      std::memset(consumerC.szConsumerAddress2, 'S', sizeof consumerC.szConsumerAddress2);
    } else {
      // The first address stays empty here, which shows that the second one is printed without it
      // and takes over the label.
      Put(consumer.szConsumerAddress2, "APTO 2");
      Put(consumerC.szConsumerAddress2, "APTO 2");
    }
    CMirrorWriter mirror;
    if (c.cLayout == 'A') mirror.RenderConsumerA(&consumer);
    if (c.cLayout == 'B') mirror.RenderConsumerB(&consumer);
    if (c.cLayout == 'C') mirror.RenderConsumerC(&consumerC);
    EXPECT_EQ(test::BufferedLines(mirror), c.expected) << c.cLayout << " all " << c.bAll;
  }
}

// The three calls share one writer, so a single character printed by any of them makes the final
// length differ from 0. Layout B gets a null block, which must behave like an empty one, and
// layout C gets a block whose only set field is bBareIdLabels: that flag concerns the
// registrations and must not bring out a consumer line.
TEST(MirrorConsumerLines, AnEmptyBlockPrintsNothing) {
  CMirrorWriter mirror;
  stMirrorConsumer consumer{};
  stMirrorConsumerC consumerC{};
  consumerC.bBareIdLabels = 1;
  mirror.RenderConsumerA(&consumer);
  mirror.RenderConsumerB(nullptr);
  mirror.RenderConsumerC(&consumerC);
  EXPECT_EQ(mirror.MirrorLength(), 0u);
}

}  // namespace
}  // namespace norvane
