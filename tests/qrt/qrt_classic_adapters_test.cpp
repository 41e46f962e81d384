// The classic tables, codes and closing-message lines rebuilt from QRT/ECF answers, against the
// simulator: the queries asked and the fixed-width texts handed out, compared with golden texts.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "qrt_classic_fixture.h"
#include "support/guarded_buffer.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Queries_t = std::vector<std::vector<std::string>>;

// Blanks pad text columns on the right and Zeros pad numbers on the left. The expected rows spell
// out both widths, so a column that is one character off fails the comparison.
std::string Blanks(size_t n) { return std::string(n, ' '); }
std::string Zeros(size_t n) { return std::string(n, '0'); }

class QrtClassicAdaptersTest : public CQrtClassicTest {
 protected:
  // Rates of the printer: ICMS 18.00 (index 01), ISS 5.00 (index 02), ICMS 7.00 (index 03).
  void GiveRates() {
    // Four pieces for each rate: index, kind (T for ICMS, S for ISS), rate and total. The classic
    // rows drop the decimal point and widen the total to 17 digits.
    Give("5/0", "01|T|18.00|000000000001234|02|S|05.00|000000000000500|03|T|07.00|000000000000001");
  }
};

TEST_F(QrtClassicAdaptersTest, RateTableHasEighteenRateRowsThenTheTotalisers) {
  GiveRates();
  Give("6/01", "F1|000000000000100|FS1|000000000000050|I1|7");
  // Room for 55 rows of 23 characters and the terminator (55 * 23 + 1 = 1266). The guards around
  // it reveal a write outside that size.
  CGuardedBuffer out(1266);
  EXPECT_EQ(App().iQrtTabelaAliquotas(out.Data()), 0);
  // A rate row is the kind, a letter for its place in the table (a, b, c), four rate digits and 17
  // digits of total: 4 + 13 zeros and 1234 give the first one.
  std::string sExpected = "Ta1800" + Zeros(13) + "1234" + "Sb0500" + Zeros(14) + "500" +
                          "Tc0700" + Zeros(16) + "1";
  // Three rates leave 15 of the 18 rate rows to fill, so the totalisers start at the same offset,
  // 18 * 23 = 414, however many rates the printer has.
  for (int i = 0; i < 15; ++i) sExpected += Blanks(6) + Zeros(17);
  sExpected +=
      "F     " + Zeros(14) + "100" + "FS    " + Zeros(15) + "50" + "I     " + Zeros(16) + "7";
  EXPECT_EQ(std::string(out.Data()), sExpected);
  EXPECT_TRUE(out.bGuardsIntact());
  EXPECT_EQ(Queries(), (Queries_t{{"5", "0"}, {"6", "01"}}));
}

TEST_F(QrtClassicAdaptersTest, RateTableRefusals) {
  // A refused rate query leaves 18 blank rows and does not fail; a refused totaliser query is
  // the result, the 18 rows written.
  Refuse("5/0");
  Give("6/01", "N1|3");
  char szOut[1266];
  EXPECT_EQ(App().iQrtTabelaAliquotas(szOut), 0);
  std::string sBlank;
  for (int i = 0; i < 18; ++i) sBlank += Blanks(6) + Zeros(17);
  EXPECT_EQ(std::string(szOut), sBlank + "N     " + Zeros(16) + "3");
  // Both queries are refused now. The result is 1, but the text is ended after the 18 blank rows,
  // so the totaliser row of the previous call is no longer part of it.
  Refuse("6/01");
  EXPECT_EQ(App().iQrtTabelaAliquotas(szOut), 1);
  EXPECT_EQ(std::string(szOut), sBlank);
}

TEST_F(QrtClassicAdaptersTest, TaxCodeOfAClassicRate) {
  struct stCase {
    const char* szRate;
    const char* szCode;  // "keep": not found, the output untouched
  };
  GiveRates();
  // The kind matches in either case and may be left out. An ICMS code has two digits and an ISS
  // code one (T01, S2). T0500 finds nothing because 5.00 exists as S alone, and 1200 is no rate at
  // all.
  const stCase cases[] = {{"T1800", "T01"}, {"t1800", "T01"}, {"S0500", "S2"}, {"0700", "T03"},
                          {"T0500", "keep"}, {"1200", "keep"}};
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szRate);
    char szCode[8] = "keep";
    // A rate that is not found also answers 0, so the result alone does not tell a caller that a
    // code was written. The preset "keep" shows whether the output was touched.
    EXPECT_EQ(App().iQrtFindAliquota(c.szRate, szCode), 0);
    EXPECT_STREQ(szCode, c.szCode);
  }
  // Without a kind the first row of the rate wins, of either kind.
  Give("5/0", "01|S|18.00|0|02|T|18.00|0");
  char szCode[4] = "";
  // Index 01 is the ISS row here, so the answer is S1 although an ICMS row of the same rate
  // follows.
  EXPECT_EQ(App().iQrtFindAliquota("1800", szCode), 0);
  EXPECT_STREQ(szCode, "S1");
  Refuse("5/0");
  EXPECT_EQ(App().iQrtFindAliquota("1800", szCode), 1);
}

TEST_F(QrtClassicAdaptersTest, TicketTableAddsTotalsBeyondThirtyTwoBits) {
  Give("11/0", "01|T|18.00|02|S|05.00|03|T|07.00");
  // 3 000 000 000 and 2 500 000 000 cents, both above 2^31.
  Give("99/31",
       "F1|100|T01|1800|3000000000|FS1|50|S02|0500|2500000000|I1|7|T03|0700|1|N1|2|NS1|1|IS1|4");
  CGuardedBuffer table(533);
  char szIcms[18], szIss[18];
  // The rate rows take their kind and rate from 11/0 and their totals from 99/31, where T01, S02
  // and T03 carry the matching index.
  EXPECT_EQ(App().iQrtTabelaAliquotasCupom(table.Data(), szIcms, szIss), 0);
  const std::string sExpected = "Ta1800" + Zeros(7) + "3000000000" + "Sb0500" + Zeros(7) +
                                "2500000000" + "Tc0700" + Zeros(16) + "1" + "F     " +
                                Zeros(14) + "100" + "I     " + Zeros(16) + "7" + "N     " +
                                Zeros(16) + "2" + "FS    " + Zeros(15) + "50" + "IS    " +
                                Zeros(16) + "4" + "NS    " + Zeros(16) + "1";
  EXPECT_EQ(std::string(table.Data()), sExpected);
  // The ICMS total adds the two T rows, 3000000000 + 1, and the ISS total is the single S row.
  // Each is 17 digits, so the 18-byte buffers are exactly filled with the terminator.
  EXPECT_STREQ(szIcms, "00000003000000001");
  EXPECT_STREQ(szIss, "00000002500000000");
  EXPECT_TRUE(table.bGuardsIntact());
  EXPECT_EQ(Queries(), (Queries_t{{"11", "0"}, {"99", "31"}}));
}

TEST_F(QrtClassicAdaptersTest, TicketTableKeepsToItsDocumentedSize) {
  // 18 rates and the six sums are 552 characters: the last sum row does not fit in 533 bytes.
  std::string sRates;
  // The separator goes before each rate but the first, since a leading one would add an empty
  // piece and shift the rest.
  for (int i = 1; i <= 18; ++i) sRates += (i > 1 ? "|" : "") + std::to_string(i) + "|T|01.00";
  Give("11/0", sRates);
  Give("99/31", "F1|1");
  CGuardedBuffer table(533);
  // Both total outputs may be null when a caller wants just the table.
  EXPECT_EQ(App().iQrtTabelaAliquotasCupom(table.Data(), nullptr, nullptr), 0);
  // 23 whole rows are 529 characters. A 24th would need 553 bytes with its terminator, so it is
  // left out whole, not cut.
  EXPECT_EQ(std::strlen(table.Data()), 23u * 23);
  EXPECT_TRUE(table.bGuardsIntact());
  Refuse("99/31");
  EXPECT_EQ(App().iQrtTabelaAliquotasCupom(table.Data(), nullptr, nullptr), 1);
}

TEST_F(QrtClassicAdaptersTest, PaymentTableRowsAndFill) {
  Give("99/36", "1|Dinheiro|150|0|0|2|Cartao de credito longo|2000|100|1");
  // Twenty rows of 44 characters and the terminator: 2 for the number, 15 for the name, 13 for
  // each of two amounts and 1 for the flag.
  CGuardedBuffer out(881);
  EXPECT_EQ(App().iQrtTabelaPagamentos(out.Data()), 0);
  // The name is padded or cut to 15 characters, so "Cartao de credito longo" ends at "credi". The
  // last piece becomes N for 0 and S for 1.
  std::string sExpected = "01Dinheiro       " + Zeros(10) + "150" + Zeros(13) + "N" +
                          "02Cartao de credi" + Zeros(9) + "2000" + Zeros(10) + "100" + "S";
  for (int i = 3; i <= 20; ++i) {
    sExpected += (i < 10 ? "0" : "") + std::to_string(i) + Blanks(15) + Zeros(26) + "N";
  }
  EXPECT_EQ(std::string(out.Data()), sExpected);
  EXPECT_EQ(sExpected.size(), 880u);
  EXPECT_TRUE(out.bGuardsIntact());
}

TEST_F(QrtClassicAdaptersTest, NonFiscalTableSwapsItsFirstTwoRows) {
  struct stCase {
    const char* szName;
    uint8_t bSetting;
    std::string sNames, sCounts, sHead;  // sHead: the rows before the fill
    int iFillFrom;
  };
  // A row is 34 characters: number, name, 13 digits of amount and 4 of count. The answer to 3/0
  // gives the count before the amount (1 and 100 for A), and the row turns them round.
  const std::string sA = "01A              " + Zeros(10) + "100" + "0001";
  const std::string sB = "02B              " + Zeros(10) + "200" + "0002";
  const std::string sEmpty = Blanks(15) + Zeros(17);
  // With setting 0 the contents of the first two rows change places while the numbers 01 and 02
  // stay. This happens even when a row is absent: with A alone, row 01 is empty and A stands in
  // row 02.
  const stCase cases[] = {
      {"swapped", 0, "01|A|02|B", "01|1|100|02|2|200", "01" + sB.substr(2) + "02" + sA.substr(2),
       3},
      {"in order", 1, "01|A|02|B", "01|1|100|02|2|200", sA + sB, 3},
      {"one row swapped", 0, "01|A", "01|1|100", "01" + sEmpty + "02" + sA.substr(2), 3},
      {"no row swapped", 0, "", "", "01" + sEmpty + "02" + sEmpty, 3},
      {"no row in order", 1, "", "", "", 1},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    App().stSettings_.bTabelaNaoFiscal = c.bSetting;
    Give("12/0", c.sNames);
    Give("3/0", c.sCounts);
    CGuardedBuffer out(681);
    EXPECT_EQ(App().iQrtTabelaNaoFiscais(out.Data()), 0);
    std::string sExpected = c.sHead;
    for (int i = c.iFillFrom; i <= 20; ++i) {
      sExpected += (i < 10 ? "0" : "") + std::to_string(i) + sEmpty;
    }
    const std::string sOut = out.Data();
    EXPECT_EQ(sOut, sExpected);
    ASSERT_EQ(sOut.size(), 680u);
    // Collects the number of each row. Twenty different values show that neither the swap nor the
    // fill repeats or loses one.
    std::set<std::string> numbers;
    for (size_t r = 0; r < 20; ++r) numbers.insert(sOut.substr(r * 34, 2));
    EXPECT_EQ(numbers.size(), 20u);
    EXPECT_TRUE(out.bGuardsIntact());
    EXPECT_EQ(Queries(), (Queries_t{{"12", "0"}, {"3", "0"}}));
  }
}

TEST_F(QrtClassicAdaptersTest, ReportTableJoinsNamesAndCountsByPosition) {
  Give("13/0", "01|Vendas|02|Trocas");
  Give("2/0", "05|3|06|12");
  CGuardedBuffer out(421);
  EXPECT_EQ(App().iQrtTabelaRelatorios(out.Data()), 0);
  // The first name is joined to the first count although their numbers differ (01 and 05), and the
  // row shows the number from the counts. The fill goes on by position, so 03 follows 06.
  std::string sExpected = "05Vendas         0003" "06Trocas         0012";
  for (int i = 3; i <= 20; ++i)
    sExpected += (i < 10 ? "0" : "") + std::to_string(i) + Blanks(15) + "0000";
  EXPECT_EQ(std::string(out.Data()), sExpected);
  EXPECT_TRUE(out.bGuardsIntact());
  Refuse("2/0");
  EXPECT_EQ(App().iQrtTabelaRelatorios(out.Data()), 1);
}

TEST_F(QrtClassicAdaptersTest, PaymentCodeOfANameIgnoresCase) {
  Give("14/0", "01|dinheiro|0|02|Cartao|1");
  struct stCase {
    const char* szName;
    const char* szCode;
  };
  const stCase cases[] = {{"DINHEIRO", "01"}, {"cartao", "02"}, {"Cheque", "kp"}};
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    char szCode[3] = "kp";
    // A name that is not found answers 0 and leaves the output as it was. The refused query below
    // leaves it alone too but answers 1, so the result separates the two cases.
    EXPECT_EQ(App().iQrtFindPagamento(c.szName, szCode), 0);
    EXPECT_STREQ(szCode, c.szCode);
  }
  Refuse("14/0");
  char szCode[3] = "kp";
  EXPECT_EQ(App().iQrtFindPagamento("Dinheiro", szCode), 1);
  EXPECT_STREQ(szCode, "kp");
}

TEST_F(QrtClassicAdaptersTest, MessageLines) {
  Give("9/0", "15122026|103000");
  Give("15/08", "12.345.678/0001-90");
  Give("99/22", "12345");
  Give("15/09", "ABCDEFGHIJ");
  Give("1/01", "00000123456789");
  Give("15/05", "007");
  char szText[256] = "Obrigado\n";
  // The result is the number of characters appended, not the new length: 13 for "MINAS LEGAL: "
  // and 19 digits. Those are the first 8 digits of the 15/08 answer, the date as 8 digits, and
  // 12345 without its last two.
  EXPECT_EQ(App().iQrtMensagemMinasLegal(szText, sizeof szText), 32);
  EXPECT_STREQ(szText, "Obrigado\nMINAS LEGAL: 1234567815122026123");
  EXPECT_EQ(Queries(), (Queries_t{{"9", "0"}, {"15", "08"}, {"99", "22"}}));

  // The hex escape ends at M, which is no hex digit, so CA is a single byte. The code joins 8
  // characters of the 15/09 answer, the date with a two-digit year, characters 6 to 11 of the 1/01
  // answer and the whole of 15/05.
  const std::string sMania =
      "CUPOM MANIA, CONCORRA A PR\xCAMIOS\nENVIE SMS P/ 6789: ABCDEFGH151226123456007";
  char szMania[128] = "";
  EXPECT_EQ(App().iQrtMensagemCupomMania(szMania, sizeof szMania), static_cast<int>(sMania.size()));
  EXPECT_EQ(std::string(szMania), sMania);
  EXPECT_EQ(Queries(), (Queries_t{{"15", "09"}, {"9", "0"}, {"1", "01"}, {"15", "05"}}));

  // A refused query, or a line that does not fit, appends nothing.
  Refuse("15/05");
  // The refused query is the last of the four, so the pieces already collected are dropped as well
  // and the line from the first call stays as it was.
  EXPECT_EQ(App().iQrtMensagemCupomMania(szMania, sizeof szMania), 0);
  EXPECT_EQ(std::string(szMania), sMania);
  char szShort[16] = "abc";
  // "abc", the 32 characters and the terminator would need 36 bytes, and the buffer has 16.
  EXPECT_EQ(App().iQrtMensagemMinasLegal(szShort, sizeof szShort), 0);
  EXPECT_STREQ(szShort, "abc");
}

TEST_F(QrtClassicAdaptersTest, ExportedNonFiscalTable) {
  Give("99/27", "1|CR|123|Recebimento longo demais|S|02|D|5|Sangria|N");
  // Thirty rows of 36 characters and the terminator: number 2, short text 4, total 14, name 15 and
  // flag 1.
  CGuardedBuffer out(1081);
  EXPECT_EQ(App().iQrtObterTabelaNaoFiscais(out.Data()), 0);
  std::string sExpected = "01CR  " + Zeros(11) + "123" + "Recebimento lon" + "S" + "02D   " +
                          Zeros(13) + "5" + "Sangria        " + "N";
  // Fill rows have no number here, unlike the other tables. Their 18 zeros cover the short text
  // column as well as the 14 digits of the total.
  for (int i = 3; i <= 30; ++i) sExpected += "  " + Zeros(18) + Blanks(16);
  EXPECT_EQ(std::string(out.Data()), sExpected);
  EXPECT_TRUE(out.bGuardsIntact());
  EXPECT_EQ(App().iQrtObterTabelaNaoFiscais(nullptr), 0);
}

TEST_F(QrtClassicAdaptersTest, AnEntryCutByTheAnswersRoomIsDroppedWhole) {
  // 20 entries of 41 characters, then one whose fifth piece the 1230-character room cuts
  // after its first character: without the drop it would read as a whole entry.
  std::string sData;
  // Each entry is 2 + 4 + 14 + 15 + 1 characters and five separators, 41 in all. The assertion
  // below keeps this sum true, because the cut point depends on it.
  for (int i = 1; i <= 20; ++i) {
    sData += (i < 10 ? "0" : "") + std::to_string(i) + "|ABCD|00000000000001|Name of fifteen|S|";
  }
  ASSERT_EQ(sData.size(), 820u);
  // The three leading pieces and their separators take 23 characters. The 385 letters bring the
  // text to 1228, so the next separator and the X fill the room to 1230 and YZW falls outside.
  sData += "21|ABCD|00000000000001|" + std::string(1230 - 820 - 25, 'n') + "|XYZW";
  Give("99/27", sData);
  std::vector<char> out(1081);
  EXPECT_EQ(App().iQrtObterTabelaNaoFiscais(out.data()), 0);
  const std::string sOut = out.data();
  ASSERT_EQ(sOut.size(), 1080u);
  // Entry 20, the last whole one, is still there. Row 21 must be fill like the rest, with no trace
  // of the cut entry's number or name.
  EXPECT_EQ(sOut.substr(19 * 36, 2), "20");
  EXPECT_EQ(sOut.substr(20 * 36), [] {
    std::string s;
    for (int i = 21; i <= 30; ++i) s += "  " + Zeros(18) + Blanks(16);
    return s;
  }());
}

}  // namespace
}  // namespace norvane::test
