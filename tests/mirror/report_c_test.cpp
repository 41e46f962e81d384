/*
 * Checks the printed body of the fiscal report in layout C, whose lines are 57 columns wide. Tests
 * start from a record built from a scenario, or from one filled by hand, set fields or flags in
 * it, and compare the rendered lines as exact text. Small helpers build the expected lines from
 * their column positions, so that a test states only labels and values. Unlike the records of A
 * and B, this one carries flags and counts that decide which tax lines appear, and the tax amounts
 * are calculated while rendering.
 */
#include <gtest/gtest.h>

#include <string>

#include "mirror/report_scenarios.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::Labelled;
using test::LineStarting;
using test::Lines;
using test::Mask;
using test::Put;

// CON ends in column 35, above the last digit of the counters, and the value heading ends in
// column 57: 13 + 19 + 3 + 3 + 19.
const std::string kNonFiscalHeading = "N\xBA   Opera\xE7\xE3o" + std::string(19, ' ') + "CON" +
                                      std::string(3, ' ') + "Valor Acumulado(R$)";
const std::string kUntaxedHeading =
    "N\xE3o Tributados" + std::string(24, ' ') + "Valor Acumulado(R$)";

// Builds a 57-column heading. An even title gets one dash more on the right (ICMS: 26 and 27), an
// odd one two more (ISSQN: 25 and 27). The title may have at most 56 characters, since the
// unsigned subtraction would wrap beyond that.
std::string Dashed(const std::string& sTitle) {
  size_t nLeft = 28 - (sTitle.size() + 1) / 2;
  return std::string(nLeft, '-') + sTitle + std::string(57 - nLeft - sTitle.size(), '-');
}

// Returns a new record at each call, so the changes of one test do not reach another.
stReportTotals4 Reading() { return test::BuildReportTotals4(test::ReadingScenario()); }

// Takes the finished record and not a scenario, because the tests set flags, counts and slots that
// belong to the record of this layout.
Lines Body(const stReportTotals4& t, int iReduction) {
  return test::Rendered([&](CMirrorWriter& m) { RenderReportBodyC(m, t, iReduction); });
}

// The tax lines of the ICMS section, between its heading and its total.
Lines IcmsLines(const Lines& lines) {
  // There is no dashed rule above the total in this layout, so the result holds nothing but tax
  // lines and its size is their number.
  return test::LinesBetween(lines, "Totalizador", "Total ICMS:");
}

// Places the base so that it ends in column 35 and the tax so that it ends in column 57. The texts
// have to fit their columns, because the paddings are unsigned differences. The leading T makes it
// a line of the ICMS section.
std::string TaxLine(const std::string& sRate, const std::string& sBase, const std::string& sTax) {
  std::string s = "T" + sRate;
  s += std::string(35 - s.size() - sBase.size(), ' ') + sBase;
  return s + std::string(57 - s.size() - sTax.size(), ' ') + sTax;
}

// Which parts the state and municipal registrations and the plain headings bring.
TEST(MirrorReportBodyC, TaxPartsFollowTheRegistrations) {
  // A registration brings the part of its own tax. The last case has neither, and the plain
  // headings alone bring both parts.
  struct stCase {
    uint8_t bIcmsShown;
    uint8_t bIssqnShown;
    uint8_t bNoCurrencySymbol;
    bool bIcms;
    bool bIssqn;
  } cases[] = {
      {0, 0, 0, false, false}, {1, 0, 0, true, false}, {0, 1, 0, false, true},
      {1, 1, 0, true, true},   {0, 0, 1, true, true},
  };
  stReportTotals4 t = Reading();
  for (const stCase& c : cases) {
    // One record serves all cases, so the three flags are set anew in each round and none is left
    // over from the round before.
    t.bIcmsShown = c.bIcmsShown;
    t.bIssqnShown = c.bIssqnShown;
    t.bNoCurrencySymbol = c.bNoCurrencySymbol;
    Lines lines = Body(t, 0);
    std::string sCase = "IE " + std::to_string(c.bIcmsShown) + " IM " +
                        std::to_string(c.bIssqnShown) + " plain " +
                        std::to_string(c.bNoCurrencySymbol);
    for (const char* szLabel : {"CANCELAMENTO ICMS:", "DESCONTO ICMS:", "ACR\xC9SCIMO ICMS:",
                                "T18,00%", "Total ICMS:", "F1 =", "N1 ="}) {
      EXPECT_EQ(test::bHasLineStarting(lines, szLabel), c.bIcms) << sCase << " " << szLabel;
    }
    EXPECT_EQ(test::bHasLineStarting(lines, Dashed("ICMS")), c.bIcms) << sCase;
    for (const char* szLabel : {"TOTAL DE ISSQN:", "CANCELAMENTO ISSQN:", "DESCONTO ISSQN:",
                                "ACR\xC9SCIMO ISSQN:", "S05,00%", "Total ISSQN:", "FS1 ="}) {
      EXPECT_EQ(test::bHasLineStarting(lines, szLabel), c.bIssqn) << sCase << " " << szLabel;
    }
    EXPECT_EQ(test::bHasLineStarting(lines, Dashed("ISSQN")), c.bIssqn) << sCase;
    // The grand total and the gross and net sales belong to neither tax, so they are expected in
    // all five cases.
    for (const char* szLabel :
         {"TOTALIZADOR GERAL:", "VENDA BRUTA DI\xC1RIA:", "VENDA L\xCDQUIDA DI\xC1RIA:"}) {
      EXPECT_TRUE(test::bHasLineStarting(lines, szLabel)) << sCase << " " << szLabel;
    }
  }
}

TEST(MirrorReportBodyC, HeadingsWithAndWithoutTheCurrencySymbol) {
  stReportTotals4 t = Reading();
  const std::string sTax = "Totalizador        Base C\xE1lculo";
  const std::string sUntaxed = "N\xE3o Tributados";
  const std::string sNonFiscal = "N\xBA   Opera\xE7\xE3o" + std::string(19, ' ') + "CON";
  const std::string sPayment = "N\xBA   Meio Pagamento";
  const Lines normal = {
      sTax + "(R$)" + std::string(11, ' ') + "Imposto(R$)",
      sUntaxed + std::string(24, ' ') + "Valor Acumulado(R$)",
      sNonFiscal + std::string(3, ' ') + "Valor Acumulado(R$)",
      sPayment + std::string(19, ' ') + "Valor Acumulado(R$)",
  };
  // Without "R$" a title is two characters shorter and gets two more spaces before it, which keeps
  // its end in column 57. In the tax heading both titles shrink, so the gap between them grows by
  // four, from 11 to 15.
  const Lines plain = {
      sTax + "()" + std::string(15, ' ') + "Imposto()",
      sUntaxed + std::string(26, ' ') + "Valor Acumulado()",
      sNonFiscal + std::string(5, ' ') + "Valor Acumulado()",
      sPayment + std::string(21, ' ') + "Valor Acumulado()",
  };
  for (bool bPlain : {false, true}) {
    // The registrations are switched off in the plain case, so the two tax sections counted below
    // can only come from this flag.
    t.bNoCurrencySymbol = bPlain ? 1 : 0;
    t.bIcmsShown = bPlain ? 0 : 1;
    t.bIssqnShown = bPlain ? 0 : 1;
    Lines lines = Body(t, 0);
    const Lines& expected = bPlain ? plain : normal;
    const char* aszStarts[] = {"Totalizador", "N\xE3o Tributados", "N\xBA   Opera",
                               "N\xBA   Meio"};
    for (size_t i = 0; i < expected.size(); ++i) {
      // Counting the matches catches a heading that is missing; the comparison inside the loop
      // alone would pass if no line matched.
      int iCount = 0;
      for (const std::string& sLine : lines) {
        // rfind with position 0 looks only at the start of the line, so this skips the lines that
        // do not begin with the text.
        if (sLine.rfind(aszStarts[i], 0) != 0) continue;
        EXPECT_EQ(sLine, expected[i]) << "plain " << bPlain;
        ++iCount;
      }
      // Tax and non-taxed headings in both tax sections, the non-fiscal one in both lists.
      EXPECT_EQ(iCount, i < 3 ? 2 : 1) << "plain " << bPlain << " " << expected[i];
    }
  }
}

// Layout C computes each tax from base and rate, rounding an exact half to the even
// neighbour, and never reads the record's taxes.
TEST(MirrorReportBodyC, TaxesAreComputedAndRounded) {
  stReportTotals4 t = Reading();
  // The tax is base * rate / 10000. 12345 gives 2222,1 cents and so 2222; 12375 gives 2227,5 and
  // goes up to the even 2228; 12125 gives 2182,5 and goes down to the even 2182. The two halves
  // are both needed, since rounding halves up would pass the first and fail the second.
  const int64_t allBase[] = {12345, 12375, 12125, 150000, -12375};
  // The rate of 0 keeps its line here, printed as 00,00%, whereas layouts A and B leave such a
  // slot out.
  const int32_t aiRate[] = {1800, 1800, 1800, 0, 1800};
  for (int i = 0; i < 5; ++i) {
    t.allIcmsBase[i] = allBase[i];
    t.aiIcmsRate[i] = aiRate[i];
    // If the renderer took the tax from the record, each line would show 9999,99.
    t.allIcmsTax[i] = 999999;
  }
  t.iIcmsCount = 5;
  const Lines expected = {
      TaxLine("18,00%", "123,45", "22,22"),
      TaxLine("18,00%", "123,75", "22,28"),
      TaxLine("18,00%", "121,25", "21,82"),
      TaxLine("00,00%", "1500,00", "0,00"),
      TaxLine("18,00%", "-123,75", "-22,27"),  // a negative tax is truncated toward zero
  };
  Lines lines = Body(t, 0);
  EXPECT_EQ(IcmsLines(lines), expected);
  // 36845 + 150000 - 12375 of bases, 2222 + 2228 + 2182 + 0 - 2227 of taxes.
  std::string sTotal = "Total ICMS:" + std::string(24 - 7, ' ') + "1744,70";
  EXPECT_EQ(LineStarting(lines, "Total ICMS:"), sTotal + std::string(57 - 35 - 5, ' ') + "44,05");
}

// A product past 64 bits is still exact.
TEST(MirrorReportBodyC, TaxProductIsFormedIn128Bits) {
  // A signed 64-bit integer ends near 9,22e18, so the first product of 1,62e19 would overflow it.
  // The second one still fits and checks that no digit is lost close to that limit.
  stReportTotals4 t = Reading();
  t.iIcmsCount = 2;
  t.allIcmsBase[0] = 9000000000000000;  // 9e15 cents at 18 %: a product of 1,62e19
  t.aiIcmsRate[0] = 1800;
  t.allIcmsBase[1] = 5000000000000001;  // 9e18 + 1800: the dropped 0,18 rounds down
  t.aiIcmsRate[1] = 1800;
  Lines lines = IcmsLines(Body(t, 0));
  ASSERT_EQ(lines.size(), 2u);
  // Offset 35 is where the tax column begins. It has 22 characters, of which this amount fills 17
  // and the next one 16.
  EXPECT_EQ(lines[0].substr(35), std::string(22 - 17, ' ') + "16200000000000,00");
  EXPECT_EQ(lines[1].substr(35), std::string(22 - 16, ' ') + "9000000000000,00");
}

TEST(MirrorReportBodyC, TaxLinesFollowTheirCount) {
  stReportTotals4 t = Reading();
  // The count is held between 0 and 60: -5 gives no line and 200 gives 60. Within these limits it
  // alone decides, so slots without a rate are printed too.
  struct stCase {
    int32_t iCount;
    size_t nLines;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {-5, 0}, {200, 60}};
  for (const stCase& c : cases) {
    t.iIcmsCount = c.iCount;
    EXPECT_EQ(IcmsLines(Body(t, 0)).size(), c.nLines) << c.iCount;
  }
}

// The labels of non-taxed lines, up to their "=".
Lines Labels(const Lines& lines) {
  Lines labels;
  // On a line without "=", find gives npos, and npos + 1 wraps to 0. The label is then empty and
  // cannot equal an expected one.
  for (const std::string& sLine : lines) labels.push_back(sLine.substr(0, sLine.find('=') + 1));
  return labels;
}

// The second and third non-taxed totalisers appear with their presence flags.
TEST(MirrorReportBodyC, UntaxedLinesFollowTheirFlags) {
  struct stCase {
    // The index of the one flag to set, or -1 for none. The first row shows that F1, I1 and N1 and
    // their ISSQN counterparts need no flag. Flags 0 to 2 and 6 to 8 belong to ICMS, 3 to 5 and 9
    // to 11 to ISSQN.
    int iFlag;
    Lines icms;
    Lines issqn;
  } cases[] = {
      {-1, {"F1 =", "I1 =", "N1 ="}, {"FS1 =", "IS1 =", "NS1 ="}},
      {7, {"F1 =", "F3 =", "I1 =", "N1 ="}, {"FS1 =", "IS1 =", "NS1 ="}},
      {0, {"F1 =", "I1 =", "I2 =", "N1 ="}, {"FS1 =", "IS1 =", "NS1 ="}},
      {1, {"F1 =", "F2 =", "I1 =", "N1 ="}, {"FS1 =", "IS1 =", "NS1 ="}},
      {2, {"F1 =", "I1 =", "N1 =", "N2 ="}, {"FS1 =", "IS1 =", "NS1 ="}},
      {6, {"F1 =", "I1 =", "I3 =", "N1 ="}, {"FS1 =", "IS1 =", "NS1 ="}},
      {8, {"F1 =", "I1 =", "N1 =", "N3 ="}, {"FS1 =", "IS1 =", "NS1 ="}},
      {3, {"F1 =", "I1 =", "N1 ="}, {"FS1 =", "IS1 =", "IS2 =", "NS1 ="}},
      {4, {"F1 =", "I1 =", "N1 ="}, {"FS1 =", "FS2 =", "IS1 =", "NS1 ="}},
      {5, {"F1 =", "I1 =", "N1 ="}, {"FS1 =", "IS1 =", "NS1 =", "NS2 ="}},
      {9, {"F1 =", "I1 =", "N1 ="}, {"FS1 =", "IS1 =", "IS3 =", "NS1 ="}},
      {10, {"F1 =", "I1 =", "N1 ="}, {"FS1 =", "FS3 =", "IS1 =", "NS1 ="}},
      {11, {"F1 =", "I1 =", "N1 ="}, {"FS1 =", "IS1 =", "NS1 =", "NS3 ="}},
  };
  for (const stCase& c : cases) {
    // The record is built again for each case, so the flag of the previous one is not still set.
    stReportTotals4 t = Reading();
    if (c.iFlag >= 0) t.abUntaxedShown[c.iFlag] = 1;
    Lines lines = Body(t, 0);
    // The non-taxed heading occurs in both tax sections, so the ISSQN lines are found from the
    // total above them, and the heading comes along as the first line.
    Lines issqn =
        test::LinesBetween(lines, "Total ISSQN:", Dashed("TOTALIZADORES N\xC3O FISCAIS"));
    // Erasing the first element of an empty vector is undefined behaviour, so the test stops here
    // if nothing was found.
    ASSERT_FALSE(issqn.empty());
    issqn.erase(issqn.begin());  // its heading
    EXPECT_EQ(Labels(test::LinesBetween(lines, kUntaxedHeading, Dashed("ISSQN"))), c.icms)
        << "flag " << c.iFlag;
    EXPECT_EQ(Labels(issqn), c.issqn) << "flag " << c.iFlag;
  }
}

TEST(MirrorReportBodyC, UntaxedValuesComeFromTheirSlots) {
  stReportTotals4 t = Reading();
  // The amount gives the slot: 4,00 comes from slot 3. The slots run F1, I1, N1, F2, I2, N2, F3,
  // I3, N3, while the printed lines are grouped by letter, F1 to F3 first.
  for (int i = 0; i < 9; ++i) {
    t.allIcmsUntaxed[i] = 100 * (i + 1);
    t.allIssqnUntaxed[i] = 1000 * (i + 1);
  }
  for (uint8_t& b : t.abUntaxedShown) b = 1;
  Lines lines = Body(t, 0);
  const Lines expectedIcms = {
      Labelled("F1 =", "1,00", 57), Labelled("F2 =", "4,00", 57), Labelled("F3 =", "7,00", 57),
      Labelled("I1 =", "2,00", 57), Labelled("I2 =", "5,00", 57), Labelled("I3 =", "8,00", 57),
      Labelled("N1 =", "3,00", 57), Labelled("N2 =", "6,00", 57), Labelled("N3 =", "9,00", 57),
  };
  EXPECT_EQ(test::LinesBetween(lines, kUntaxedHeading, Dashed("ISSQN")), expectedIcms);
  EXPECT_EQ(LineStarting(lines, "FS2 ="), Labelled("FS2 =", "40,00", 57));
  EXPECT_EQ(LineStarting(lines, "IS3 ="), Labelled("IS3 =", "80,00", 57));
  EXPECT_EQ(LineStarting(lines, "NS1 ="), Labelled("NS1 =", "30,00", 57));
}

// Builds an expected line of either non-fiscal list: the number right-aligned in two columns, the
// name from column 6, the counter in columns 32 to 35 and the value up to column 57. A name can
// have at most 26 characters here.
std::string NonFiscalLine(const std::string& sNumber, const std::string& sName,
                          const std::string& sCon, const std::string& sValue) {
  std::string s = std::string(2 - sNumber.size(), ' ') + sNumber + "   " + sName;
  s += std::string(31 - s.size(), ' ') + sCon;
  return s + std::string(57 - s.size() - sValue.size(), ' ') + sValue;
}

// Kinds 1 and 3 are entries, 0 and 2 withdrawals; each list has its total.
TEST(MirrorReportBodyC, NonFiscalTotalisersByKind) {
  test::stReportScenario s = test::ReadingScenario();
  // The values 1, 2, 4 and 8 give a different sum for each selection, so a total shows which
  // entries went into it: 2 + 8 for the entries, 1 + 4 for the withdrawals. An entry keeps its
  // number from the whole list, hence 2 and 4 in the first list. The counter 1000 is cut to three
  // digits and reads 0000.
  s.nonFiscal = {{"K0", 1, 100, 0}, {"K1", 2, 200, 1}, {"K2", 3, 400, 2}, {"K3", 1000, 800, 3}};
  Lines lines = Body(test::BuildReportTotals4(s), 0);
  const Lines entries = {
      kNonFiscalHeading,
      NonFiscalLine("2", "K1", "0002", "2,00"),
      NonFiscalLine("4", "K3", "0000", "8,00"),
      Labelled("Total OPNF de Entrada", "10,00", 57),
  };
  // "Sa\xED" "da" is split because d is a hex digit and would be read as part of the escape.
  const Lines withdrawals = {
      kNonFiscalHeading,
      NonFiscalLine("1", "K0", "0001", "1,00"),
      NonFiscalLine("3", "K2", "0003", "4,00"),
      Labelled("Total OPNF de Sa\xED" "da", "5,00", 57),
  };
  EXPECT_EQ(test::LinesBetween(lines, Dashed("ENTRADA DE VALORES"),
                               Dashed("TOTALIZADORES N\xC3O FISCAIS")),
            entries);
  EXPECT_EQ(test::LinesBetween(lines, Dashed("SA\xCD" "DA DE VALORES"),
                               Dashed("ACR\xC9SCIMO-DESCONTO-CANCELAMENTO")),
            withdrawals);
}

TEST(MirrorReportBodyC, ReductionWithoutMovementMasksEmptyListTotals) {
  test::stReportScenario s = test::ReductionWithoutMovementScenario();
  // One list adds up to 0 and the other to 5,00, so a single report shows a masked and a printed
  // total. The masks differ in width: 14 columns for an entry, 15 for a total.
  s.nonFiscal = {{"K1", 0, 0, 1}, {"K2", 0, 500, 2}};
  Lines lines = test::ReductionC(test::BuildReportTotals4(s));
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0], "MOVIMENTO DO DIA: 11/03/2024" + std::string(29, ' '));
  EXPECT_EQ(lines[1], "SEM MOVIMENTO FISCAL" + std::string(37, ' '));
  EXPECT_EQ(LineStarting(lines, " 1   K1"), NonFiscalLine("1", "K1", "0000", Mask(14)));
  EXPECT_EQ(LineStarting(lines, "Total OPNF de Entrada"),
            Labelled("Total OPNF de Entrada", Mask(15), 57));
  EXPECT_EQ(LineStarting(lines, " 2   K2"), NonFiscalLine("2", "K2", "0000", "5,00"));
  EXPECT_EQ(LineStarting(lines, "Total OPNF de Sa"),
            Labelled("Total OPNF de Sa\xED" "da", "5,00", 57));
}

// Mask widths of layout C in a reduction without movement, with values that are not 0 where
// the value is masked whatever it is.
TEST(MirrorReportBodyC, MaskWidths) {
  test::stReportScenario s = test::ReductionWithoutMovementScenario();
  s.llIcmsCancel = 1;
  s.llIssqnTotal = 2;
  s.taxTable = {{'T', 1800, 150000}};
  // Slot 4 holds the amount of I2, but its flag is index 0: amounts and flags are ordered
  // differently. The amount of 5 cents shows that a non-taxed line is masked even when it is not
  // 0.
  s.allIcmsUntaxed[4] = 5;
  stReportTotals4 t = test::BuildReportTotals4(s);
  t.abUntaxedShown[0] = 1;  // I2
  Lines lines = test::ReductionC(t);
  // Sales figures, the ISSQN total and the totals of the lists have masks of 15 columns, other
  // amounts 14, and the grand total 19.
  struct stCase {
    const char* szLabel;
    int iWidth;
  } cases[] = {
      {"TOTALIZADOR GERAL:", 19},
      {"VENDA BRUTA DI\xC1RIA:", 15},
      {"CANCELAMENTO ICMS:", 14},
      {"DESCONTO ICMS:", 14},
      {"TOTAL DE ISSQN:", 15},
      {"CANCELAMENTO ISSQN:", 14},
      {"DESCONTO ISSQN:", 14},
      {"VENDA L\xCDQUIDA DI\xC1RIA:", 15},
      {"ACR\xC9SCIMO ICMS:", 14},
      {"ACR\xC9SCIMO ISSQN:", 14},
      {"F1 =", 14},
      {"I2 =", 14},
      {"NS1 =", 14},
      {"Total OPNF de Entrada", 15},
      {"ACRE N\xC3O-FISC", 14},
      {"DESC N\xC3O-FISC", 14},
      {"CANC N\xC3O-FISC", 14},
      {" 1   DINHEIRO", 14},
      {"TROCO", 14},
  };
  for (const stCase& c : cases) {
    EXPECT_EQ(LineStarting(lines, c.szLabel), Labelled(c.szLabel, Mask(c.iWidth), 57)) << c.szLabel;
  }
  // Only the base is masked. The tax is still calculated from the hidden value, 1500,00 at 18,00 %
  // = 270,00.
  EXPECT_EQ(LineStarting(lines, "T18,00%"), TaxLine("18,00%", Mask(14), "270,00"));
  EXPECT_EQ(LineStarting(lines, "Total ICMS:"),
            "Total ICMS:" + std::string(9, ' ') + Mask(15) + std::string(16, ' ') + "270,00");
}

TEST(MirrorReportBodyC, CountersComeFromTheirSlots) {
  stReportTotals4 t{};
  // As in the tests of the other layouts, a value names its slot, so 331 has to come from slot 33.
  // The nine counters shared with layout B use the same slots as there; slots 33 and 34 feed the
  // two lines that B does not have.
  for (int i = 0; i < 35; ++i) t.aiCounters[i] = 10 * i + 1;
  // This counter has nine columns but keeps six digits, so 1234567 is printed as 000234567.
  t.aiCounters[kTotalsGnfBC] = 1234567;
  const Lines expected = {
      Dashed("CONTADORES"),
      Labelled("Geral de Opera\xE7\xE3o N\xE3o-Fiscal:", "000234567", 57),
      Labelled("Contador de Rein\xED" "cio de Opera\xE7\xE3o:", "021", 57),
      Labelled("Contador de Redu\xE7\xF5" "es Z:", "0011", 57),
      Labelled("Contador de Cupom Fiscal:", "000000041", 57),
      Labelled("Contador de Fita-Detalhe:", "000061", 57),
      Labelled("Comprovante de Cr\xE9" "dito ou D\xE9" "bito:", "0071", 57),
      Labelled("Geral de Relat\xF3rio Gerencial:", "000000051", 57),
      Labelled("Geral Oper. N\xE3o-Fiscal Canc.:", "0081", 57),
      Labelled("Cupom Fiscal Cancelado:", "0091", 57),
      Labelled("Contador Geral de CF Cancelado:", "0331", 57),
      Labelled("Tentativas Mal Suced. de Sub. SB:", "0341", 57),
  };
  Lines lines = test::ReadingC(t);
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
}

TEST(MirrorReportBodyC, ReportsPaymentsAndIndicators) {
  stReportTotals4 t = Reading();
  // 31 characters pass the column where the counter starts in the non-fiscal lists. A report line
  // has no amount, so the name is printed in full: 5 + 31 + 17 + 4 = 57.
  const std::string sLongName(31, 'R');
  Put(t.aszReportName[1], sLongName);
  // The printed number is read from the record and not derived from the position: this report is
  // in slot 1 and is listed as 30.
  t.aiReportNumber[1] = 30;
  t.aiReportCer[1] = 1234;
  t.aiNonFiscalCon[1] = 1000;
  t.iOperatingSeconds = 359999;
  Lines lines = Body(t, 0);
  EXPECT_EQ(LineStarting(lines, " 1   GERAL"), " 1   GERAL" + std::string(43, ' ') + "0005");
  EXPECT_EQ(LineStarting(lines, "30   R"), "30   " + sLongName + std::string(17, ' ') + "0234");
  EXPECT_EQ(LineStarting(lines, " 3   SUPRIMENTO"),
            NonFiscalLine("3", "SUPRIMENTO", "0000", "100,00"));
  EXPECT_EQ(LineStarting(lines, " 2   CARTAO"),
            " 2   CARTAO (V)" + std::string(36, ' ') + "378,00");
  EXPECT_EQ(LineStarting(lines, " 1   DINHEIRO"),
            " 1   DINHEIRO" + std::string(37, ' ') + "2000,00");
  // The last lines of the body. The payment list ends with the change, and the indicators close
  // with the remaining memory, where layouts A and B have the serial numbers.
  const Lines indicators = {
      Labelled("TROCO", "10,00", 57),
      Dashed("INDICADORES"),
      Labelled("Qtde de CCD N\xE3o Emitido:", "0000", 57),
      Labelled("Tempo Emitindo Doc. Fiscal:", "01:02:05", 57),
      Labelled("Tempo Operacional:", "99:59:59", 57),
      Labelled("Qtde Redu\xE7\xF5" "es Restantes:", "1500", 57),
      "Mem\xF3ria de Fita Detalhe Remanescente:" + std::string(14, ' ') + "85,30%",
  };
  ASSERT_GE(lines.size(), indicators.size());
  EXPECT_EQ(Lines(lines.end() - static_cast<long>(indicators.size()), lines.end()), indicators);
}

// The remaining capacity is in hundredths of a percent, so 8530 is 85,30% and 5 is 0,05%. The sign
// % takes the last column and the digits grow to the left, which leaves room for 100,00% and for a
// minus sign.
TEST(MirrorReportBodyC, CapacityKeepsOnePercentSignInTheLastColumn) {
  struct stCase {
    int32_t iRemaining;
    const char* szValue;
  } cases[] = {{8530, "85,30%"}, {10000, "100,00%"}, {5, "0,05%"}, {0, "0,00%"}, {-150, "-1,50%"}};
  stReportTotals4 t = Reading();
  for (const stCase& c : cases) {
    t.iMfdRemaining = c.iRemaining;
    Lines lines = Body(t, 0);
    EXPECT_EQ(lines.back(), Labelled("Mem\xF3ria de Fita Detalhe Remanescente:", c.szValue, 57))
        << c.iRemaining;
  }
}

}  // namespace
}  // namespace norvane
