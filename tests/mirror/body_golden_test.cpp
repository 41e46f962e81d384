/*
 * Renders the same three documents in layouts A, B and C and compares each resulting mirror file
 * byte for byte with stored lines. The fixture fixes the clock, creates the file in a fake
 * environment and holds the records the tests share. Each test calls the renderers in printing
 * order, since the order of the calls is the order of the lines, and closes every document with
 * its footer before opening the next. File() then flushes the writer and reads the bytes back, and
 * ExpectFile() checks them. Several renderers serve more than one layout, so a change to one of
 * those shows up in more than one golden list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mirror/mirror_cancellations.h"
#include "mirror/mirror_items.h"
#include "mirror/mirror_test_blocks.h"
#include "mirror/mirror_totals.h"
#include "mirror/mirror_writer.h"
#include "support/fake_env.h"

// A fiscal coupon and a cancelled non-fiscal voucher with its cancellation, each framed by the
// document header and footer, as the mirror file holds them in each layout.
namespace norvane {
namespace NORVANE_UNITY_ID {

using test::Put;
using Lines = std::vector<std::string>;

// Path as the writer sees it. Reading the result back goes through Host(), which gives the
// matching path in the fake environment.
constexpr const char* kPath = "\\CF\\Mirror\\GOLDEN_ESP.txt";
// The 52 characters are too long for the rest of an item line, which forces a continuation line.
// Layouts A and B put 37 characters on the first line and continue with "MARCA"; layout C puts 38
// there, so the word is split into "M" and "ARCA".
constexpr const char* kDescription = "FEIJAO CARIOCA TIPO 1 PACOTE DE 1 KG MARCA EXEMPLO S";

// Lines are 56 columns wide and include their trailing blanks, which are part of the comparison.
// Accented letters are single bytes written as hex escapes. The literal is split after \xD3
// because the D of "DIGO" is itself a hex digit and would be read as part of the escape. The five
// blank lines between documents are three from a footer and two from the next header.
const Lines kGoldenA = {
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
    "11/03/2024 12:34:56  CCF:000056               COO:001234",
    "CNPJ/CPF consumidor: 123.456.789-09                     ",
    "NOME:FULANO DE TAL                                      ",
    "END: RUA A, 1                                           ",
    "     APTO 2                                             ",
    "                      CUPOM FISCAL                      ",
    "ITEM C\xD3" "DIGO          DESCRI\xC7\xC3O                          ",
    "QTD.   UN.     VL UNIT R$              ST     VL ITEM R$",
    "--------------------------------------------------------",
    "  1 789 ARROZ 1UN X                    2,50 F1     2,50#",
    "  2 7891234567890 FEIJAO CARIOCA TIPO 1 PACOTE DE 1 KG  ",
    "    MARCA EXEMPLO S                                     ",
    "    2 KG X 19,99                       T1         39,98#",
    "    desconto item 2 10,00%                        -4,00 ",
    "    cancelamento de item: 1                       -2,50 ",
    "                                          --------------",
    "SUBTOTAL R$                                       35,98 ",
    "  DESCONTO 5,00%                                  -1,80 ",
    "                                          --------------",
    "TOTAL R$                                          34,18 ",
    "DINHEIRO                                          20,00 ",
    "CARTAO CREDITO                                    20,00 ",
    "  AUT 123456                                            ",
    "TROCO R$                                           5,82 ",
    "OBRIGADO PELA PREFERENCIA                               ",
    "VOLTE SEMPRE                                            ",
    "T1=18,00% F1=00,00%                                     ",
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
    "11/03/2024 12:34:56  GNF:000078               COO:001234",
    "CNPJ/CPF consumidor: 123.456.789-09                     ",
    "NOME:FULANO DE TAL                                      ",
    "END: RUA A, 1                                           ",
    "     APTO 2                                             ",
    "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
    "                 COMPROVANTE N\xC3O-FISCAL                 ",
    "                                                        ",
    "  1 RECARGA CELULAR CON:12                         20,00",
    "    desconto item 1                                -1,00",
    "                                          --------------",
    "TOTAL R$                                           19,00",
    "DINHEIRO                                           19,00",
    "                                                        ",
    "                 COMPROVANTE N\xC3O-FISCAL                 ",
    "                       CANCELADO                        ",
    "                                                        ",
    "--------------------------------------------------------",
    "012345    6789AB    CDEFGH    IJKLMN    OPQRST    UVWXYZ",
    "KORVA                                             KV-100",
    "ECF-IF VERS\xC3O:01.00.02                           ECF:001",
    "OPR:JOAO                                                ",
    "GT0123456789ABCDEF                   11/03/2024 12:34:56",
    "FAB:KV0123456789012345                                  ",
    "                                                        ",
    "                                                        ",
    "                                                        ",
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
    "11/03/2024 12:34:56  GNF:000078               COO:001234",
    "CNPJ/CPF consumidor: 123.456.789-09                     ",
    "NOME:FULANO DE TAL                                      ",
    "END: RUA A, 1                                           ",
    "     APTO 2                                             ",
    "                 COMPROVANTE N\xC3O-FISCAL                 ",
    "                      CANCELAMENTO                      ",
    "                                                        ",
    "GNF do comprovante cancelado:                     000078",
    "COO do comprovante cancelado:                     001234",
    "Valor total da opera\xE7\xE3o R$                         19,00",
    "Valor do desconto cancelado R$                      1,00",
    "--------------------------------------------------------",
    "KORVA                                             KV-100",
    "ECF-IF VERS\xC3O:01.00.02                           ECF:001",
    "OPR:JOAO                                                ",
    "GT0123456789ABCDEF                   11/03/2024 12:34:56",
    "FAB:KV0123456789012345                                  ",
    "                                                        ",
    "                                                        ",
    "                                                        ",
};

// Same width as layout A, with these differences to keep in mind when editing: CNPJ and IE share a
// line, item lines gain the IAT column, the rule above subtotal and total has 28 dashes instead of
// 14, the 36-character code is grouped in pairs, the footer is one or two lines shorter, and the
// cancellation ends with a CCD count.
const Lines kGoldenB = {
    "                                                        ",
    "                                                        ",
    "                   EMPRESA TESTE LTDA                   ",
    "                  RUA DAS FLORES, 100                   ",
    "                   CENTRO - SAO PAULO                   ",
    "CNPJ:  12.345.678/0001-90      IE  :     111.222.333.444",
    "--------------------------------------------------------",
    "                      FITA-DETALHE                      ",
    "Emiss\xE3o: 13/03/2024   09:05:07   COOi=000001 COOf=999999",
    "11/03/2024 12:34:56  CCF:000056               COO:001234",
    "CNPJ/CPF consumidor: 123.456.789-09                     ",
    "NOME:FULANO DE TAL                                      ",
    "END: RUA A, 1                                           ",
    "     APTO 2                                             ",
    "                      CUPOM FISCAL                      ",
    "ITEM C\xD3" "DIGO          DESCRI\xC7\xC3O                          ",
    "QTD.   UN.     VL UNIT R$          ST IAT     VL ITEM R$",
    "--------------------------------------------------------",
    "  1 789 ARROZ 1UN X                      2,50 F1 A 2,50#",
    "  2 7891234567890 FEIJAO CARIOCA TIPO 1 PACOTE DE 1 KG  ",
    "    MARCA EXEMPLO S                                     ",
    "    2 KG X 19,99                   T1  T          39,98#",
    "    desconto item 2 10,00%                        -4,00 ",
    "    cancelamento de item: 1                       -2,50 ",
    "                            ----------------------------",
    "SUBTOTAL R$                                       35,98 ",
    "  DESCONTO 5,00%                                  -1,80 ",
    "                            ----------------------------",
    "TOTAL R$                                          34,18 ",
    "DINHEIRO                                          20,00 ",
    "CARTAO CREDITO                                    20,00 ",
    "  AUT 123456                                            ",
    "TROCO R$                                           5,82 ",
    "OBRIGADO PELA PREFERENCIA                               ",
    "VOLTE SEMPRE                                            ",
    "T1=18,00% F1=00,00%                                     ",
    "--------------------------------------------------------",
    "01 23 45 67 89 AB CD EF GH    IJ KL MN OP QR ST UV WX YZ",
    "KORVA KV-100              ECF-IF VERS\xC3O:01.00.02 ECF:001",
    "GT0123456789ABCDEF         OPR:JOAO  11/03/2024 12:34:56",
    "FAB:KV0123456789012345                                BR",
    "                                                        ",
    "                                                        ",
    "                                                        ",
    "                                                        ",
    "                                                        ",
    "                   EMPRESA TESTE LTDA                   ",
    "                  RUA DAS FLORES, 100                   ",
    "                   CENTRO - SAO PAULO                   ",
    "CNPJ:  12.345.678/0001-90      IE  :     111.222.333.444",
    "--------------------------------------------------------",
    "                      FITA-DETALHE                      ",
    "Emiss\xE3o: 13/03/2024   09:05:07   COOi=000001 COOf=999999",
    "11/03/2024 12:34:56  GNF:000078               COO:001234",
    "CNPJ/CPF consumidor: 123.456.789-09                     ",
    "NOME:FULANO DE TAL                                      ",
    "END: RUA A, 1                                           ",
    "     APTO 2                                             ",
    "                 N\xC3O \xC9 DOCUMENTO FISCAL                 ",
    "                 COMPROVANTE N\xC3O-FISCAL                 ",
    "                                                        ",
    "  1 RECARGA CELULAR CON:12                         20,00",
    "    desconto item 1                                -1,00",
    "                            ----------------------------",
    "TOTAL R$                                           19,00",
    "DINHEIRO                                           19,00",
    "                                                        ",
    "                 COMPROVANTE N\xC3O-FISCAL                 ",
    "                       CANCELADO                        ",
    "                                                        ",
    "--------------------------------------------------------",
    "01 23 45 67 89 AB CD EF GH    IJ KL MN OP QR ST UV WX YZ",
    "KORVA KV-100              ECF-IF VERS\xC3O:01.00.02 ECF:001",
    "GT0123456789ABCDEF         OPR:JOAO  11/03/2024 12:34:56",
    "FAB:KV0123456789012345                                  ",
    "                                                        ",
    "                                                        ",
    "                                                        ",
    "                                                        ",
    "                                                        ",
    "                   EMPRESA TESTE LTDA                   ",
    "                  RUA DAS FLORES, 100                   ",
    "                   CENTRO - SAO PAULO                   ",
    "CNPJ:  12.345.678/0001-90      IE  :     111.222.333.444",
    "--------------------------------------------------------",
    "                      FITA-DETALHE                      ",
    "Emiss\xE3o: 13/03/2024   09:05:07   COOi=000001 COOf=999999",
    "11/03/2024 12:34:56  GNF:000078               COO:001234",
    "CNPJ/CPF consumidor: 123.456.789-09                     ",
    "NOME:FULANO DE TAL                                      ",
    "END: RUA A, 1                                           ",
    "     APTO 2                                             ",
    "                 COMPROVANTE N\xC3O-FISCAL                 ",
    "                      CANCELAMENTO                      ",
    "                                                        ",
    "GNF do comprovante cancelado:                     000078",
    "COO do comprovante cancelado:                     001234",
    "Valor total da opera\xE7\xE3o R$                         19,00",
    "Valor do desconto cancelado R$                      1,00",
    "Quantidade de CCD cancelados:                       0000",
    "--------------------------------------------------------",
    "KORVA KV-100              ECF-IF VERS\xC3O:01.00.02 ECF:001",
    "GT0123456789ABCDEF         OPR:JOAO  11/03/2024 12:34:56",
    "FAB:KV0123456789012345                                  ",
    "                                                        ",
    "                                                        ",
    "                                                        ",
};

// Nominal width is 57 columns, but lines from renderers shared with the other layouts keep 56, and
// the 36-character code line is not padded at all. COO, CCF and GNF have nine digits, and the
// FITA-DETALHE heading and the emission line are absent. One blank line from the footer and one
// from the header separate two documents.
const Lines kGoldenC = {
    "                                                         ",
    "                   EMPRESA TESTE LTDA                    ",
    "                  RUA DAS FLORES, 100                    ",
    "                   CENTRO - SAO PAULO                    ",
    "               CNPJ:  12.345.678/0001-90                 ",
    "               IE  :     111.222.333.444                 ",
    "---------------------------------------------------------",
    "11/03/2024 12:34:56  CCF:000000056          COO:000001234",
    "CNPJ/CPF consumidor: 123.456.789-09                      ",
    "NOME:FULANO DE TAL                                       ",
    "ENDERE\xC7O: RUA A, 1                                       ",
    "     APTO 2                                              ",
    "                      CUPOM FISCAL                       ",
    "ITEM C\xD3" "DIGO          DESCRI\xC7\xC3O                          ",
    "QTD.   UN.     VL UNIT R$          ST         VL ITEM R$",
    "---------------------------------------------------------",
    "001 789 ARROZ 1UN X                         2,50 F1 2,50#",
    "002 7891234567890 FEIJAO CARIOCA TIPO 1 PACOTE DE 1 KG M ",
    "    ARCA EXEMPLO S                                       ",
    "    2 KG X 19,99                   T1              39,98#",
    "    desconto item 2 10,00%                        -4,00 ",
    "    cancelamento de item: 1                       -2,50 ",
    "---------------------------------------------------------",
    "Subtotal R$                                        35,98 ",
    "  desconto 5,00%                                   -1,80 ",
    "TOTAL R$                                           34,18 ",
    "DINHEIRO                                           20,00 ",
    "CARTAO CREDITO                                     20,00 ",
    "  AUT 123456                                             ",
    "TROCO R$                                           5,82 ",
    "OBRIGADO PELA PREFERENCIA                                ",
    "VOLTE SEMPRE                                             ",
    "T1=18,00% F1=00,00%                                     ",
    "---------------------------------------------------------",
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "MARCA:KORVA                                   MOD.:KV-100",
    "ECF-IF VERS\xC3O:01.00.02                            ECF:001",
    "GT0123456789ABCDEF         OPR:JOAO   11/03/2024 12:34:56",
    "FAB:KV0123456789012345                                 BR",
    "                                                         ",
    "                                                         ",
    "                   EMPRESA TESTE LTDA                    ",
    "                  RUA DAS FLORES, 100                    ",
    "                   CENTRO - SAO PAULO                    ",
    "               CNPJ:  12.345.678/0001-90                 ",
    "               IE  :     111.222.333.444                 ",
    "---------------------------------------------------------",
    "11/03/2024 12:34:56  GNF:000000078          COO:000001234",
    "CNPJ/CPF consumidor: 123.456.789-09                      ",
    "NOME:FULANO DE TAL                                       ",
    "ENDERE\xC7O: RUA A, 1                                       ",
    "     APTO 2                                              ",
    "                 N\xC3O \xC9 DOCUMENTO FISCAL                  ",
    "                 COMPROVANTE N\xC3O-FISCAL                  ",
    "                                                         ",
    "001 RECARGA CELULAR CON:12   S                      20,00",
    "    desconto item 1                                -1,00",
    "TOTAL R$                                           19,00 ",
    "DINHEIRO                                            19,00",
    "                                                        ",
    "                 COMPROVANTE N\xC3O-FISCAL                 ",
    "                       CANCELADO                        ",
    "                                                        ",
    "---------------------------------------------------------",
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "MARCA:KORVA                                   MOD.:KV-100",
    "ECF-IF VERS\xC3O:01.00.02                            ECF:001",
    "GT0123456789ABCDEF         OPR:JOAO   11/03/2024 12:34:56",
    "FAB:KV0123456789012345                                   ",
    "                                                         ",
    "                                                         ",
    "                   EMPRESA TESTE LTDA                    ",
    "                  RUA DAS FLORES, 100                    ",
    "                   CENTRO - SAO PAULO                    ",
    "               CNPJ:  12.345.678/0001-90                 ",
    "               IE  :     111.222.333.444                 ",
    "---------------------------------------------------------",
    "11/03/2024 12:34:56  NFC:0008               COO:000001234",
    "CNPJ/CPF consumidor: 123.456.789-09                      ",
    "NOME:FULANO DE TAL                                       ",
    "ENDERE\xC7O: RUA A, 1                                       ",
    "     APTO 2                                              ",
    "                 COMPROVANTE N\xC3O-FISCAL                  ",
    "                      CANCELAMENTO                       ",
    "                                                         ",
    "GNF do comprovante cancelado:                   000000078",
    "COO do comprovante cancelado:                   000001234",
    "Valor da opera\xE7\xE3o R$                                19,00",
    "Valor do desconto cancelado R$                       1,00",
    "Quantidade de CCD cancelados:                        0000",
    "---------------------------------------------------------",
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "MARCA:KORVA                                   MOD.:KV-100",
    "ECF-IF VERS\xC3O:01.00.02                            ECF:001",
    "GT0123456789ABCDEF         OPR:JOAO   11/03/2024 12:34:56",
    "FAB:KV0123456789012345                                   ",
    "                                                         ",
};

// Holds one writer on one new mirror file per test, because the test framework builds a fresh
// fixture for each. The records below are shared so that the three layouts are fed the same data
// and their golden lists can be compared side by side.
class MirrorBodyGoldenTest : public ::testing::Test {
 protected:
  // The scoped object takes the address of m_env, so m_env must be declared before it; members are
  // built in declaration order, whatever the order written here.
  MirrorBodyGoldenTest() : m_scoped(&m_env) {
    // This is the moment printed as "13/03/2024   09:05:07" on the emission line of layouts A and
    // B. A running clock would make those lines differ on every run. The documents' own date and
    // time come from the day and seconds passed to each header and footer.
    m_env.SetLocalTime(2024, 3, 13, 9, 5, 7);
    // The folder has to exist in the fake environment before the next statement creates a file in
    // it.
    test::MakeFolders(m_env.Host("\\CF\\Mirror"));
    // EXPECT is used because ASSERT returns from the function, which a constructor does not
    // permit. A failure here is reported, but the test body still runs.
    EXPECT_EQ(m_mirror.iCreateMirrorFile(kPath), 0);
    // Only two legend slots are filled. The others stay empty and add nothing to the line
    // "T1=18,00% F1=00,00%".
    Put(m_legend[0], "T1=18,00%");
    Put(m_legend[1], "F1=00,00%");
  }

  // The file after the run's last flush.
  std::string File() {
    // The flush has to come before the read, since rendered lines may still be held by the writer.
    // Call File() after the last footer.
    EXPECT_TRUE(m_mirror.FlushMirror(true));
    return test::ReadFileBytes(m_env.Host(kPath));
  }

  // Compares twice on purpose: the whole text decides the result, and the loop shows which line
  // differs. It returns void because the ASSERT macros need that. A failed ASSERT leaves only this
  // function, so the tests call it as their last step.
  static void ExpectFile(const std::string& sFile, const Lines& golden) {
    std::string sExpected;
    for (const std::string& sLine : golden) {
      // Guards the golden list itself against a typing slip. 57 is the widest layout, C; shorter
      // lines are accepted because layout C mixes widths.
      ASSERT_LE(sLine.size(), 57u) << sLine;
      // The golden lists leave out line ends. Each line in the file, the last included, is closed
      // by carriage return and line feed.
      sExpected += sLine + "\r\n";
    }
    // This check also catches missing or surplus lines at the end of the file, which the loop
    // below cannot see because it stops at the shorter of the two.
    EXPECT_EQ(sFile, sExpected);
    // Compared line by line too, so that a difference shows where it is.
    size_t nAt = 0;
    // The second condition ends the loop when the file has fewer lines than the list. For the
    // first line of layout A, the line end is found at 56 and the next search starts at 58.
    for (size_t i = 0; i < golden.size() && nAt < sFile.size(); ++i) {
      size_t nEnd = sFile.find("\r\n", nAt);
      // Without a line end the length computed below would be meaningless, so the walk stops here.
      ASSERT_NE(nEnd, std::string::npos);
      // Adding 1 gives a line number that counts from one, as an editor would show it.
      EXPECT_EQ(sFile.substr(nAt, nEnd - nAt), golden[i]) << "line " << i + 1;
      nAt = nEnd + 2;
    }
  }

  // Quantities and prices are integers followed by their number of decimals: 1000 with 3 is 1 UN,
  // and 250 with 2 is 2,50. The description is short enough for the item to fit on a single line.
  // The 1 before the total appears as "A" in the IAT column of layout B.
  stMirrorItem Arroz() const { return {1, 1, "789", "ARROZ", 1000, 3, "UN", 250, 2, "F1", 1, 250}; }
  // The counterpart that needs three lines: 2000 with 3 decimals is 2 KG, at 19,99 each, giving
  // 39,98. The 0 before the total appears as "T" in the IAT column of layout B, so the two items
  // together cover both letters.
  stMirrorItem Feijao() const {
    return {1, 2, "7891234567890", kDescription, 2000, 3, "KG", 1999, 2, "T1", 0, 3998};
  }
  // Cancels item 1 for its whole total of 250. The other texts and amounts are left empty, and the
  // golden lists show a single line, "cancelamento de item: 1" with -2,50.
  static stMirrorItemCancel FullCancel() {
    return {1, 0, "", 0, 3, "", 0, 2, "", 0, 250};
  }

  // Declaration order matters here. Destruction runs backwards, so the writer goes first, then the
  // scoped object, and m_env last, after everything that may still use it.
  test::CFakeEnv m_env;
  test::CScopedEnv m_scoped;
  CMirrorWriter m_mirror;
  stMirrorConsumer m_consumer = test::MakeConsumer<stMirrorConsumer>(true);
  // Layout C has its own consumer type. Both are filled by the same helper, so the golden lists
  // show the same person and address.
  stMirrorConsumerC m_consumerC = test::MakeConsumer<stMirrorConsumerC>(true);
  // Passed to the footers. The consumer is already printed under each header, and with an empty
  // record the footer adds no consumer lines.
  stMirrorConsumer m_noConsumer{};
  stMirrorConsumerC m_noConsumerC{};
  stMirrorFooterId m_footer = test::MakeFooterId();
  MirrorLegend m_legend = {};
  // The empty text in the middle checks that a gap is skipped: the golden lists have the first and
  // third message on adjacent lines. Slots after the third, if the array has them, are null.
  const char* m_aszMessages[kMirrorPromoLines] = {"OBRIGADO PELA PREFERENCIA", "", "VOLTE SEMPRE"};
};

// Follows a sale whose amounts agree from line to line, so that a wrong golden value can be found
// by arithmetic. The renderers receive these amounts ready-made from the test, which means that
// changing one item requires changing the later totals by hand.
TEST_F(MirrorBodyGoldenTest, LayoutA) {
  stMirrorDocIdA id = test::MakeDocId<stMirrorDocIdA>();
  stMirrorCountersA counters = test::MakeCountersA();
  CMirrorWriter& m = m_mirror;
  // The first argument is the document kind, and the footer must be given the same one. Kind 1
  // prints the CCF counter in its header and "BR" at the end of its footer; kinds 2 and 7 print
  // neither.
  m.RenderDocHeaderA(1, &id, &m_consumer, &counters, test::kDay, test::kSeconds, 0, "");
  RenderItem(m, Arroz());
  RenderItem(m, Feijao());
  // Percentages carry two decimals: 1000 is 10,00%. The amount of 400 is 10% of 39,98 rounded to
  // the cent, and is printed as -4,00.
  RenderItemDiscount(m, 2, 1000, 400);
  RenderItemCancel(m, FullCancel());
  // 250 + 3998 - 400 - 250 = 3598: both items, less the discount on item 2 and the cancelled item
  // 1.
  RenderSubtotalA(m, 1, 3598);
  // 5,00% of 35,98 is 1,799, given here as 180 already rounded. What is left is 3598 - 180 = 3418,
  // the total passed next.
  RenderSubtotalDiscount(m, 1, 0, 500, 180);
  RenderTotalA(m, 1, 3418);
  // The 1 leaves the last column blank, as on the other fiscal amount lines; the voucher below
  // passes 0 and its amounts end in the last column. Empty texts add no line, whereas "AUT 123456"
  // in the next payment gets an indented line of its own.
  RenderPayment(m, 1, "DINHEIRO", "", "", 2000);
  RenderPayment(m, 1, "CARTAO CREDITO", "AUT 123456", "", 2000);
  // 2000 + 2000 - 3418 = 582.
  RenderChange(m, 1, 582);
  RenderPromoMessage(m, m_aszMessages);
  RenderAliquotaLegend(m, m_legend);
  // The empty consumer is deliberate, because the filled one was already printed by the header.
  m.RenderDocFooterA(1, &m_footer, &m_noConsumer, test::kDay, test::kSeconds, 0, "JOAO",
                     test::kCode36, test::kGrandTotal);

  // The same counters serve all three documents, so COO 001234 repeats in every header. The test
  // is about layout, not about numbering from one document to the next.
  m.RenderDocHeaderA(2, &id, &m_consumer, &counters, test::kDay, test::kSeconds, 0, "");
  // The 12 is printed as "CON:12" after the name, and 2000 is the value, 20,00.
  RenderNonFiscalItem(m, 1, "RECARGA CELULAR", 12, 2000);
  // The zero stands where the fiscal discount passes its percentage, and the golden line shows
  // only the amount, -1,00. That leaves 2000 - 100 = 1900 for the total and the payment.
  RenderNonFiscalItemDiscount(m, 1, 0, 100);
  RenderTotalA(m, 0, 1900);
  RenderPayment(m, 0, "DINHEIRO", "", "", 1900);
  // Adds the CANCELADO block inside the voucher's own document, so it has to come after the
  // payment and before the footer. The cancellation itself follows as a separate document.
  RenderVoucherCancelled(m);
  m.RenderDocFooterA(2, &m_footer, &m_noConsumer, test::kDay, test::kSeconds, 0, "JOAO",
                     test::kCode36, test::kGrandTotal);

  // Kind 7 is the cancellation document. In layouts A and B its footer leaves out the line with
  // the 36-character code that kinds 1 and 2 print.
  m.RenderDocHeaderA(7, &id, &m_consumer, &counters, test::kDay, test::kSeconds, 0, "");
  // COO and GNF identify the cancelled voucher. They come from the same counters as its header, so
  // both documents must show 001234 and 000078. The final zero leaves no trace in layout A, while
  // layouts B and C print it as a CCD count of 0000.
  RenderVoucherCancellationA(m, counters.iCoo, counters.iGnf, 1900, 100, 0);
  m.RenderDocFooterA(7, &m_footer, &m_noConsumer, test::kDay, test::kSeconds, 0, "JOAO",
                     test::kCode36, test::kGrandTotal);
  ExpectFile(File(), kGoldenA);
}

// Repeats the sale of layout A with the same amounts. Item discount, item cancellation, subtotal
// discount, payment, change and promotional messages use the very same renderers as layout A, so
// their lines are identical in both golden lists and have to be changed together.
TEST_F(MirrorBodyGoldenTest, LayoutB) {
  stMirrorDocIdB id = test::MakeDocIdB(0);
  // Layouts B and C share this counter type but not its formatting: COO 1234 is printed with six
  // digits here and with nine in layout C.
  stMirrorCountersBC counters = test::MakeCountersBC();
  CMirrorWriter& m = m_mirror;
  m.RenderDocHeaderB(1, &id, &m_consumer, &counters, test::kDay, test::kSeconds, 0, "");
  // Needs its own renderer because of the IAT letter, which also moves the tax code to the left:
  // "F1 A" for the first item and "T1  T" for the second.
  RenderItemB(m, Arroz());
  RenderItemB(m, Feijao());
  RenderItemDiscount(m, 2, 1000, 400);
  RenderItemCancel(m, FullCancel());
  // Prints the 28-dash rule above the amount, where layout A has 14 dashes. The total further down
  // has the same rule.
  RenderSubtotalB(m, 1, 3598);
  RenderSubtotalDiscount(m, 1, 0, 500, 180);
  RenderTotalB(m, 1, 3418);
  RenderPayment(m, 1, "DINHEIRO", "", "", 2000);
  RenderPayment(m, 1, "CARTAO CREDITO", "AUT 123456", "", 2000);
  RenderChange(m, 1, 582);
  RenderPromoMessage(m, m_aszMessages);
  // With only two short entries the result equals the legend line of layout A, so this golden list
  // does not show how the two legend renderers differ.
  RenderAliquotaLegendB(m, m_legend);
  m.RenderDocFooterB(1, &m_footer, &m_noConsumer, test::kDay, test::kSeconds, 0, "JOAO",
                     test::kCode36, test::kGrandTotal);

  m.RenderDocHeaderB(2, &id, &m_consumer, &counters, test::kDay, test::kSeconds, 0, "");
  RenderNonFiscalItem(m, 1, "RECARGA CELULAR", 12, 2000);
  RenderNonFiscalItemDiscount(m, 1, 0, 100);
  // As in layout A, the 0 puts the amount in the last column; the coupon's total passed 1 and ends
  // one column earlier.
  RenderTotalB(m, 0, 1900);
  RenderPayment(m, 0, "DINHEIRO", "", "", 1900);
  RenderVoucherCancelled(m);
  m.RenderDocFooterB(2, &m_footer, &m_noConsumer, test::kDay, test::kSeconds, 0, "JOAO",
                     test::kCode36, test::kGrandTotal);

  m.RenderDocHeaderB(7, &id, &m_consumer, &counters, test::kDay, test::kSeconds, 0, "");
  // Takes the same arguments as the layout A version. The last one becomes the additional line
  // "Quantidade de CCD cancelados:" with 0000.
  RenderVoucherCancellationB(m, counters.iCoo, counters.iGnf, 1900, 100, 0);
  m.RenderDocFooterB(7, &m_footer, &m_noConsumer, test::kDay, test::kSeconds, 0, "JOAO",
                     test::kCode36, test::kGrandTotal);
  ExpectFile(File(), kGoldenB);
}

// Mixes renderers of its own with shared ones, which is why this golden list has lines of both 56
// and 57 columns. Replacing a shared call with one specific to this layout would alter the width
// of the line and break the comparison.
TEST_F(MirrorBodyGoldenTest, LayoutC) {
  stMirrorDocIdC id = test::MakeDocIdC(1);
  stMirrorCountersBC counters = test::MakeCountersBC();
  CMirrorWriter& m = m_mirror;
  m.RenderDocHeaderC(1, &id, &m_consumerC, &counters, test::kDay, test::kSeconds, 0, "");
  // Item numbers are padded with zeros to three digits here, "001" instead of "  1".
  RenderItemC(m, Arroz());
  RenderItemC(m, Feijao());
  // Item discounts, full item cancellations, change and legend keep 56 columns in layout C.
  RenderItemDiscount(m, 2, 1000, 400);
  RenderItemCancel(m, FullCancel());
  // Subtotal and total have no flag in this layout: the last column stays blank in the coupon and
  // in the voucher alike. There is a full-width rule above the subtotal and none above the total.
  RenderSubtotalC(m, 3598);
  // Takes only the percentage and the amount, without the two leading arguments of the shared
  // version, and prints "desconto" in small letters.
  RenderSubtotalDiscountC(m, 500, 180);
  RenderTotalC(m, 3418);
  // Unlike the total, the payment keeps its flag: 1 leaves the last column blank and 0, in the
  // voucher below, fills it.
  RenderPaymentC(m, 1, "DINHEIRO", "", "", 2000);
  RenderPaymentC(m, 1, "CARTAO CREDITO", "AUT 123456", "", 2000);
  RenderChange(m, 1, 582);
  RenderPromoMessageC(m, m_aszMessages);
  RenderAliquotaLegend(m, m_legend);
  m.RenderDocFooterC(1, &m_footer, &m_noConsumerC, test::kDay, test::kSeconds, 0, "JOAO",
                     test::kCode36, test::kGrandTotal);

  m.RenderDocHeaderC(2, &id, &m_consumerC, &counters, test::kDay, test::kSeconds, 0, "");
  RenderNonFiscalItemC(m, 1, "RECARGA CELULAR", 12, 2000, 0);
  // This line comes from the shared renderer and keeps 56 columns, directly below an item line of
  // 57.
  RenderNonFiscalItemDiscount(m, 1, 0, 100);
  // The total ends in a blank even in the voucher, so 19,00 stands one column to the left of the
  // same amount in the payment line after it.
  RenderTotalC(m, 1900);
  RenderPaymentC(m, 0, "DINHEIRO", "", "", 1900);
  // The CANCELADO block is shared as well. Its lines, the blank ones included, have 56 columns,
  // while the blank line after the voucher's heading has 57.
  RenderVoucherCancelled(m);
  m.RenderDocFooterC(2, &m_footer, &m_noConsumerC, test::kDay, test::kSeconds, 0, "JOAO",
                     test::kCode36, test::kGrandTotal);

  // For kind 7 this layout prints "NFC:0008" in the header where layouts A and B print the GNF.
  m.RenderDocHeaderC(7, &id, &m_consumerC, &counters, test::kDay, test::kSeconds, 0, "");
  // The voucher's GNF and COO are printed with nine digits, and the value line reads "Valor da"
  // where layouts A and B have "Valor total da".
  RenderVoucherCancellationC(m, counters.iCoo, counters.iGnf, 1900, 100, 0);
  // In this layout the footer of kind 7 does print the line with the 36-character code, unlike in
  // layouts A and B.
  m.RenderDocFooterC(7, &m_footer, &m_noConsumerC, test::kDay, test::kSeconds, 0, "JOAO",
                     test::kCode36, test::kGrandTotal);
  ExpectFile(File(), kGoldenC);
}

}  // namespace
}  // namespace norvane
