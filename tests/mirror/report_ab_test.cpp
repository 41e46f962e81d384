/*
 * Checks the printed body of the fiscal report in layouts A and B, whose lines are 56 columns
 * wide. A scenario is turned into the record of one layout, a test may then change single fields
 * of that record, and the rendered lines are compared as exact text. Most subjects run through
 * both layouts in a loop, so a difference between A and B shows in the expected values. Masks
 * depend on two things together: the report is a reduction and its gross sales are 0. Amounts are
 * in cents and rates in hundredths of a percent.
 */
#include <gtest/gtest.h>

#include <string>

#include "mirror/report_scenarios.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::Labelled;
using test::Lines;
using test::LineStarting;
using test::Mask;
using test::Put;

// The accented letters are single bytes, as in Latin-1, so the size of a label equals the columns
// it takes. In UTF-8 such a letter would take two bytes and the expected padding would be one
// column short.
constexpr const char* kGross = "VENDA BRUTA DI\xC1RIA:";
constexpr const char* kNet = "VENDA L\xCDQUIDA:";
constexpr const char* kIcmsSurcharge = "ACR\xC9SCIMO ICMS:";
constexpr const char* kIssqnSurcharge = "ACR\xC9SCIMO ISSQN:";
constexpr const char* kNotFiscalTotal = "Total Oper N\xE3o-Fiscais";

// The record of a scenario in layout A or B, changed by fChange (which takes either record),
// rendered as a body.
template <typename tChange>
Lines Body(char cLayout, const test::stReportScenario& s, int iReduction, tChange fChange) {
  // 'A' selects the record and renderer of layout A; whatever other letter is passed takes the
  // path of layout B. Both paths are compiled for the same fChange, so a lambda given here needs
  // an auto& parameter and may touch only fields that both records have.
  if (cLayout == 'A') {
    stReportTotals t = test::BuildReportTotals(s);
    // The change comes after the record is built, so it overwrites a field such as llNetSales in
    // its final form, or leaves a gap in a list.
    fChange(t);
    return test::Rendered([&](CMirrorWriter& m) { RenderReportBodyA(m, t, iReduction); });
  }
  stReportTotals3 t = test::BuildReportTotals3(s);
  fChange(t);
  return test::Rendered([&](CMirrorWriter& m) { RenderReportBodyB(m, t, iReduction); });
}

// Renders the scenario as it is: the empty lambda accepts either record.
Lines Body(char cLayout, const test::stReportScenario& s, int iReduction) {
  return Body(cLayout, s, iReduction, [](auto&) {});
}

// A Z reduction without movement whose other values are not 0, so that a mask shows that the
// value was masked whatever it was.
test::stReportScenario ReductionWithValues() {
  // Gross sales keep the 0 of the base scenario, which is what makes this a reduction without
  // movement.
  test::stReportScenario s = test::ReductionWithoutMovementScenario();
  s.llGrandTotal = 12345678;
  // Net sales follow from these deductions: 0 - 100 - 200 - 300 - 400 - 500 = -1500 cents. The
  // surcharges of 600 and 700 do not enter that sum.
  s.llIcmsCancel = 100;
  s.llIcmsDiscount = 200;
  s.llIssqnTotal = 300;
  s.llIssqnCancel = 400;
  s.llIssqnDiscount = 500;  // net sales of -15,00
  s.llIcmsSurcharge = 600;
  s.llIssqnSurcharge = 700;
  // A base of 1500,00 at 18,00 % gives the tax of 270,00 that is expected next to the masked base.
  s.taxTable = {{'T', 1800, 150000}, {'S', 500, 10000}};
  s.allIcmsUntaxed[0] = 800;
  s.allIssqnUntaxed[0] = 900;
  s.payments = {{"DINHEIRO", 0, 0}, {"CHEQUE", 0, 5000}};
  return s;
}

TEST(MirrorReportBodyAB, ReductionWithoutMovementInLayoutA) {
  Lines lines = test::ReductionA(test::BuildReportTotals(ReductionWithValues()));
  // ASSERT ends the test when there are too few lines, because the next two expectations index
  // them directly.
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[0], "MOVIMENTO DO DIA: 11/03/2024" + std::string(28, ' '));
  EXPECT_EQ(lines[1], "SEM MOVIMENTO FISCAL" + std::string(36, ' '));
  // The mask is written out here, while the width table further down builds it with Mask: 11
  // asterisks, a comma and 2 asterisks fill the 14 columns.
  EXPECT_EQ(LineStarting(lines, kGross), Labelled(kGross, "***********,**", 56));
  EXPECT_EQ(LineStarting(lines, "TOTALIZADOR GERAL:"),
            Labelled("TOTALIZADOR GERAL:", "123456,78", 56));
  // A payment form of 0 is masked, one with a value shows it.
  EXPECT_EQ(LineStarting(lines, " 1   DINHEIRO"), Labelled(" 1   DINHEIRO", Mask(13), 56));
  EXPECT_EQ(LineStarting(lines, " 2   CHEQUE"), Labelled(" 2   CHEQUE", "50,00", 56));
  // The base is masked, the tax shown.
  EXPECT_EQ(LineStarting(lines, "T18,00%"),
            "T18,00%" + std::string(15, ' ') + Mask(13) + std::string(15, ' ') + "270,00");
  // The total shares the columns of the tax line: 11 characters, 11 spaces and a mask of 13 end in
  // column 35, then 15 spaces and 270,00 end in column 56.
  EXPECT_EQ(LineStarting(lines, "Total ICMS:"),
            "Total ICMS:" + std::string(11, ' ') + Mask(13) + std::string(15, ' ') + "270,00");
}

// Both layouts print a grand total that is not 0, even without movement. They part at 0, where B
// prints a mask of 19 columns and A prints 0,00.
TEST(MirrorReportBodyAB, GrandTotalOfLayoutBIsMaskedOnlyWhenZero) {
  test::stReportScenario s = ReductionWithValues();
  EXPECT_EQ(LineStarting(Body('B', s, 1), "TOTALIZADOR GERAL:"),
            Labelled("TOTALIZADOR GERAL:", "123456,78", 56));
  EXPECT_EQ(LineStarting(Body('A', s, 1), "TOTALIZADOR GERAL:"),
            Labelled("TOTALIZADOR GERAL:", "123456,78", 56));
  s.llGrandTotal = 0;
  EXPECT_EQ(LineStarting(Body('B', s, 1), "TOTALIZADOR GERAL:"),
            Labelled("TOTALIZADOR GERAL:", Mask(19), 56));
  EXPECT_EQ(LineStarting(Body('A', s, 1), "TOTALIZADOR GERAL:"),
            Labelled("TOTALIZADOR GERAL:", "0,00", 56));
}

// Widths of the masks of a reduction without movement; the value masked is never 0 here, except
// the totals that are masked only when they are 0 (set to 0 below).
TEST(MirrorReportBodyAB, MaskWidthsOfEachLayout) {
  test::stReportScenario s = ReductionWithValues();
  // The masks of layout B are one column wider than those of A, and two wider for net sales and
  // the non-fiscal total.
  struct stCase {
    const char* szLabel;
    int iWidthA;
    int iWidthB;
  } cases[] = {
      {kGross, 14, 15},
      {"CANCELAMENTO ICMS:", 13, 14},
      {"DESCONTO ICMS:", 13, 14},
      {"Total de ISSQN:", 14, 15},
      {"CANCELAMENTO ISSQN:", 13, 14},
      {"DESCONTO ISSQN:", 13, 14},
      {kNet, 13, 15},
      {kIcmsSurcharge, 13, 14},
      {kIssqnSurcharge, 13, 14},
      {"F1 =", 13, 14},
      {"FS1 =", 13, 14},
      {kNotFiscalTotal, 13, 15},
      {"ACRE N\xC3O-FISC", 13, 14},
      {"DESC N\xC3O-FISC", 13, 14},
      {"CANC N\xC3O-FISC", 13, 14},
      {" 1   DINHEIRO", 13, 14},
      {"TROCO", 13, 14},
  };
  for (char cLayout : {'A', 'B'}) {
    Lines lines = Body(cLayout, s, 1);
    for (const stCase& c : cases) {
      int iWidth = cLayout == 'A' ? c.iWidthA : c.iWidthB;
      EXPECT_EQ(LineStarting(lines, c.szLabel), Labelled(c.szLabel, Mask(iWidth), 56))
          << cLayout << " " << c.szLabel;
    }
    // The label includes the counter, which ends in column 35. Only the amount after it is masked;
    // the counter stays 0000.
    EXPECT_EQ(LineStarting(lines, " 1   SANGRIA"),
              Labelled(" 1   SANGRIA                   0000", Mask(cLayout == 'A' ? 13 : 14), 56))
        << cLayout;
    // The bases end in column 35.
    for (const char* szLabel : {"T18,00%", "Total ICMS:", "S05,00%", "Total ISSQN:"}) {
      // The second letter tells "Total ICMS:" and "Total ISSQN:" from the tax line T18,00%, which
      // starts with T as well. In layout B a total has a mask one column wider than a single base.
      bool bTotal = szLabel[0] == 'T' && szLabel[1] == 'o';
      int iWidth = cLayout == 'A' ? 13 : (bTotal ? 15 : 14);
      // substr counts from 0, so a mask of 13 that ends in column 35 starts at offset 22, and one
      // of 15 at offset 20.
      EXPECT_EQ(LineStarting(lines, szLabel)
                    .substr(static_cast<size_t>(35 - iWidth), static_cast<size_t>(iWidth)),
                Mask(iWidth))
          << cLayout << " " << szLabel;
    }
  }
}

TEST(MirrorReportBodyAB, ValuesMaskedWhenZeroShowWhenTheyAreNot) {
  test::stReportScenario s = ReductionWithValues();
  // The five amounts differ, so a value printed on the wrong line fails. The -2 also shows that a
  // negative amount is not masked like a 0.
  s.nonFiscal[0].llValue = 250;
  s.llNonFiscalSurcharge = 1;
  s.llNonFiscalDiscount = -2;
  s.llNonFiscalCancel = 3;
  s.llChangeTotal = 1000;
  for (char cLayout : {'A', 'B'}) {
    Lines lines = Body(cLayout, s, 1);
    EXPECT_EQ(LineStarting(lines, " 1   SANGRIA"),
              " 1   SANGRIA                   0000" + std::string(17, ' ') + "2,50");
    EXPECT_EQ(LineStarting(lines, kNotFiscalTotal), Labelled(kNotFiscalTotal, "2,50", 56));
    EXPECT_EQ(LineStarting(lines, "ACRE N\xC3O-FISC"), Labelled("ACRE N\xC3O-FISC", "0,01", 56));
    EXPECT_EQ(LineStarting(lines, "DESC N\xC3O-FISC"), Labelled("DESC N\xC3O-FISC", "-0,02", 56));
    EXPECT_EQ(LineStarting(lines, "CANC N\xC3O-FISC"), Labelled("CANC N\xC3O-FISC", "0,03", 56));
    EXPECT_EQ(LineStarting(lines, "TROCO"), Labelled("TROCO", "10,00", 56));
  }
}

// Nothing is masked in a reading, nor in a reduction with gross sales.
TEST(MirrorReportBodyAB, OnlyAReductionWithoutSalesIsMasked) {
  test::stReportScenario zero = test::ReductionWithoutMovementScenario();
  test::stReportScenario sales = ReductionWithValues();
  // One cent of gross sales ends the masking, although the other values are those of the masked
  // case.
  sales.llGrossSales = 1;
  struct stCase {
    const char* szName;
    // This is a reference, so the scenarios have to outlive the table.
    const test::stReportScenario& s;
    int iReduction;
  } cases[] = {{"reading, every value 0", zero, 0}, {"reduction with sales", sales, 1}};
  for (char cLayout : {'A', 'B'}) {
    for (const stCase& c : cases) {
      Lines lines = Body(cLayout, c.s, c.iReduction);
      // LineStarting gives "(none)" when no line starts with the text, so equality means that the
      // notice is absent.
      EXPECT_EQ(LineStarting(lines, "SEM MOVIMENTO"), "(none)") << cLayout << " " << c.szName;
      for (const std::string& sLine : lines) {
        EXPECT_EQ(sLine.find('*'), std::string::npos)
            << cLayout << " " << c.szName << ": " << sLine;
      }
    }
    // The search for asterisks would also pass on blank amounts, so the reading is rendered once
    // more to see its zeros printed as 0,00.
    Lines lines = Body(cLayout, zero, 0);
    EXPECT_EQ(LineStarting(lines, kGross), Labelled(kGross, "0,00", 56));
    EXPECT_EQ(LineStarting(lines, "TOTALIZADOR GERAL:"),
              Labelled("TOTALIZADOR GERAL:", "0,00", 56));
    EXPECT_EQ(LineStarting(lines, " 1   DINHEIRO"), Labelled(" 1   DINHEIRO", "0,00", 56));
    EXPECT_EQ(LineStarting(lines, "TROCO"), Labelled("TROCO", "0,00", 56));
  }
}

TEST(MirrorReportBodyAB, ReductionWithSalesHasTheMovementLineAndNoNotice) {
  stReportTotals t = test::BuildReportTotals(test::ReadingScenario());
  t.iMovementDate = test::kMovementDay;
  Lines lines = test::ReductionA(t);
  ASSERT_GT(lines.size(), 1u);
  EXPECT_EQ(lines[0], "MOVIMENTO DO DIA: 11/03/2024" + std::string(28, ' '));
  // The centred heading (23 + 10 + 23 columns) directly follows the movement line, in the place
  // where a reduction without movement has its notice.
  EXPECT_EQ(lines[1], std::string(23, ' ') + "CONTADORES" + std::string(23, ' '));
}

// A rate of 0 makes the layouts skip a slot but does not end the table: slot 2 is still printed
// after slot 1 was left out.
TEST(MirrorReportBodyAB, TaxSlotOfRateZeroIsLeftOut) {
  auto fRateZeroBetween = [](auto& t) {
    t.aiIcmsRate[0] = 1800;
    t.allIcmsBase[0] = 150000;
    t.allIcmsTax[0] = 27000;
    t.aiIcmsRate[1] = 0;
    // If the skipped slot were added in, the totals would be 2599,99 and 388,11 and not 1600,00
    // and 277,00.
    t.allIcmsBase[1] = 99999;
    t.allIcmsTax[1] = 11111;
    t.aiIcmsRate[2] = 700;
    t.allIcmsBase[2] = 10000;
    t.allIcmsTax[2] = 700;
  };
  const Lines expected = {
      "T18,00%" + std::string(21, ' ') + "1500,00" + std::string(15, ' ') + "270,00",
      "T07,00%" + std::string(22, ' ') + "100,00" + std::string(17, ' ') + "7,00",
      std::string(18, ' ') + std::string(38, '-'),
      "Total ICMS:" + std::string(17, ' ') + "1600,00" + std::string(15, ' ') + "277,00",
  };
  for (char cLayout : {'A', 'B'}) {
    Lines lines = Body(cLayout, test::ReadingScenario(), 0, fRateZeroBetween);
    Lines section = test::LinesBetween(lines, "Totalizador", "N\xE3o Tributados");
    EXPECT_EQ(section, expected) << cLayout;
  }
}

// Which ISSQN lines the municipal registration and the discount setting bring.
TEST(MirrorReportBodyAB, IssqnLinesFollowTheMunicipalRegistration) {
  // Without the registration, layout A still prints the ISSQN total and surcharge, while B prints
  // neither. The discount needs the registration and the setting together: in the first two cases
  // the setting is 1 and the line is still left out.
  struct stCase {
    char cLayout;
    uint8_t bShown;
    uint8_t bDiscountAllowed;
    bool bTotal;     // "Total de ISSQN" and "ACRESCIMO ISSQN"
    bool bCancel;    // "CANCELAMENTO ISSQN" and the ISSQN section
    bool bDiscount;  // "DESCONTO ISSQN"
  } cases[] = {
      {'A', 0, 1, true, false, false}, {'B', 0, 1, false, false, false},
      {'A', 1, 0, true, true, false},  {'B', 1, 0, true, true, false},
      {'A', 1, 1, true, true, true},   {'B', 1, 1, true, true, true},
  };
  test::stReportScenario s = test::ReadingScenario();
  for (const stCase& c : cases) {
    s.sIm = c.bShown ? "12345" : "";
    s.bIssqnDiscountAllowed = c.bDiscountAllowed != 0;
    Lines lines = Body(c.cLayout, s, 0);
    // std::to_string promotes a uint8_t to int and gives a digit; written to a stream directly, it
    // would come out as a character.
    std::string sCase = std::string(1, c.cLayout) + " shown " + std::to_string(c.bShown) +
                        " discount " + std::to_string(c.bDiscountAllowed);
    EXPECT_EQ(test::bHasLineStarting(lines, "Total de ISSQN:"), c.bTotal) << sCase;
    EXPECT_EQ(test::bHasLineStarting(lines, kIssqnSurcharge), c.bTotal) << sCase;
    EXPECT_EQ(test::bHasLineStarting(lines, "CANCELAMENTO ISSQN:"), c.bCancel) << sCase;
    // The 25 leading spaces match the centred section heading and no label that merely contains
    // ISSQN.
    EXPECT_EQ(test::bHasLineStarting(lines, std::string(25, ' ') + "ISSQN"), c.bCancel) << sCase;
    EXPECT_EQ(test::bHasLineStarting(lines, "S05,00%"), c.bCancel) << sCase;
    EXPECT_EQ(test::bHasLineStarting(lines, "Total ISSQN:"), c.bCancel) << sCase;
    EXPECT_EQ(test::bHasLineStarting(lines, "FS1 ="), c.bCancel) << sCase;
    EXPECT_EQ(test::bHasLineStarting(lines, "DESCONTO ISSQN:"), c.bDiscount) << sCase;
    // The ICMS lines do not depend on it.
    EXPECT_TRUE(test::bHasLineStarting(lines, "DESCONTO ICMS:")) << sCase;
    EXPECT_TRUE(test::bHasLineStarting(lines, "F1 =")) << sCase;
  }
}

// Each counter is read from its own slot of the layout's counters block.
TEST(MirrorReportBodyAB, CountersComeFromTheirSlots) {
  // With 10 * i + 1 a value names its slot: 41 comes from slot 4, 101 from slot 10. A line read
  // from the wrong slot therefore shows which one was taken.
  stReportTotals a{};
  for (int i = 0; i < 34; ++i) a.aiCounters[i] = 10 * i + 1;
  stReportTotals3 b{};
  for (int i = 0; i < 33; ++i) b.aiCounters[i] = 10 * i + 1;
  // Literals such as "Cr\xE9" "dito" are split because a hex escape takes in all hex digits that
  // follow, and the d would become part of it.
  const Lines expectedA = {
      Labelled("Geral de Opera\xE7\xE3o N\xE3o-Fiscal:", "000041", 56),
      Labelled("Contador de Reinicio de Opera\xE7\xE3o:", "031", 56),
      Labelled("Contador de Redu\xE7\xE3o Z:", "0021", 56),
      Labelled("Contador de Cupom Fiscal:", "000081", 56),
      Labelled("Contador de Fita-Detalhe:", "000101", 56),
      Labelled("Comprovante de Cr\xE9" "dito ou D\xE9" "bito:", "0051", 56),
      Labelled("Geral de Relat\xF3rio Gerencial:", "000071", 56),
      Labelled("Geral Oper. N\xE3o-Fiscal Canc.:", "0061", 56),
      Labelled("Cupom Fiscal Cancelado:", "0091", 56),
  };
  // The lines come in the same order as in layout A, but from other slots, except the last one,
  // which is slot 9 in both. The wording differs too: B has the accent in the restart label and
  // the plural in the reduction label.
  const Lines expectedB = {
      Labelled("Geral de Opera\xE7\xE3o N\xE3o-Fiscal:", "000031", 56),
      Labelled("Contador de Rein\xED" "cio de Opera\xE7\xE3o:", "021", 56),
      Labelled("Contador de Redu\xE7\xF5" "es Z:", "0011", 56),
      Labelled("Contador de Cupom Fiscal:", "000041", 56),
      Labelled("Contador de Fita-Detalhe:", "000061", 56),
      Labelled("Comprovante de Cr\xE9" "dito ou D\xE9" "bito:", "0071", 56),
      Labelled("Geral de Relat\xF3rio Gerencial:", "000051", 56),
      Labelled("Geral Oper. N\xE3o-Fiscal Canc.:", "0081", 56),
      Labelled("Cupom Fiscal Cancelado:", "0091", 56),
  };
  Lines linesA = test::ReadingA(a);
  Lines linesB = test::ReadingB(b);
  EXPECT_EQ(Lines(linesA.begin() + 1, linesA.begin() + 10), expectedA);
  EXPECT_EQ(Lines(linesB.begin() + 1, linesB.begin() + 10), expectedB);
}

// A value too long for its field loses its leading digits: 1234567 in six columns gives 234567,
// 1234 in three gives 234. A negative value loses its sign, so -7 is printed as 0007.
TEST(MirrorReportBodyAB, CountersKeepTheirLastDigits) {
  stReportTotals t{};
  t.aiCounters[kTotalsGnfA] = 1234567;
  t.aiCounters[kTotalsCroA] = 1234;
  t.aiCounters[kTotalsCrzA] = 12345;
  t.aiCounters[kTotalsCfcA] = -7;
  Lines lines = test::ReadingA(t);
  EXPECT_EQ(LineStarting(lines, "Geral de Opera"),
            Labelled("Geral de Opera\xE7\xE3o N\xE3o-Fiscal:", "234567", 56));
  EXPECT_EQ(LineStarting(lines, "Contador de Rein"),
            Labelled("Contador de Reinicio de Opera\xE7\xE3o:", "234", 56));
  EXPECT_EQ(LineStarting(lines, "Contador de Redu"),
            Labelled("Contador de Redu\xE7\xE3o Z:", "2345", 56));
  EXPECT_EQ(LineStarting(lines, "Cupom Fiscal Cancelado:"),
            Labelled("Cupom Fiscal Cancelado:", "0007", 56));
}

// CER and CON keep three digits in their four columns.
TEST(MirrorReportBodyAB, ListCountersKeepThreeDigits) {
  test::stReportScenario s = test::ReadingScenario();
  // The value is cut to three digits before it is padded to four, so 1234 reads 0234 and 1000
  // reads 0000.
  s.reports[0].iCounter = 1234;
  s.nonFiscal[0].iCounter = 1000;
  for (char cLayout : {'A', 'B'}) {
    Lines lines = Body(cLayout, s, 0);
    EXPECT_EQ(LineStarting(lines, " 1   GERAL"), " 1   GERAL" + std::string(42, ' ') + "0234")
        << cLayout;
    EXPECT_EQ(LineStarting(lines, " 1   SANGRIA"),
              " 1   SANGRIA                   0000" + std::string(16, ' ') + "50,00")
        << cLayout;
  }
}

// The mark (V) takes the place of spaces after the name, so the amount still ends in column 56: 15
// + 35 + 6.
TEST(MirrorReportBodyAB, LinkedPaymentFormIsMarked) {
  for (char cLayout : {'A', 'B'}) {
    Lines lines = Body(cLayout, test::ReadingScenario(), 0);
    EXPECT_EQ(LineStarting(lines, " 2   CARTAO"),
              " 2   CARTAO (V)" + std::string(35, ' ') + "378,00")
        << cLayout;
    EXPECT_EQ(LineStarting(lines, " 1   DINHEIRO"),
              " 1   DINHEIRO" + std::string(36, ' ') + "2000,00")
        << cLayout;
  }
}

TEST(MirrorReportBodyAB, ClosingLines) {
  stReportTotals t = test::BuildReportTotals(test::ReadingScenario());
  // 359999 is 99 * 3600 + 59 * 60 + 59, the last time that two digits of hours can show.
  t.iOperatingSeconds = 359999;
  t.iFiscalDocSeconds = 0;
  // This count and the next have four columns, so 12345 loses its first digit.
  t.iCcdNotIssued = 12345;
  t.iReductionsLeft = 12345;
  Put(t.aszMfdSerial[1], "SECOND");
  Lines lines = test::ReadingA(t);
  const Lines expected = {
      Labelled("TROCO", "10,00", 56),
      Labelled("Comprovante N\xE3o Emitido:", "2345", 56),
      Labelled("Tempo Emitindo Doc. Fiscal:", "00:00:00", 56),
      Labelled("Tempo Operacional:", "99:59:59", 56),
      Labelled("Qtd. Redu\xE7\xF5" "es Restantes:", "2345", 56),
      Labelled("N\xFAmero s\xE9rie MFD:", "KV0123456789012345", 56),
      Labelled("N\xFAmero s\xE9rie MFD:", "SECOND", 56),
  };
  ASSERT_GE(lines.size(), expected.size());
  // The closing lines are taken from the end, so the test does not depend on how many lines come
  // before them.
  EXPECT_EQ(Lines(lines.end() - static_cast<long>(expected.size()), lines.end()), expected);
}

TEST(MirrorReportBodyAB, NegativeAmountsCarryOneSign) {
  auto fNegative = [](auto& t) {
    // In C++ -150 / 100 is -1 and -150 % 100 is -50, so a plain split into units and cents would
    // print two signs. For the -5 below, the whole part is 0 and cannot carry the sign.
    t.llNetSales = -150;
    t.allPaymentValue[0] = -5;
  };
  for (char cLayout : {'A', 'B'}) {
    Lines lines = Body(cLayout, test::ReadingScenario(), 0, fNegative);
    EXPECT_EQ(LineStarting(lines, kNet), Labelled(kNet, "-1,50", 56)) << cLayout;
    EXPECT_EQ(LineStarting(lines, " 1   DINHEIRO"), Labelled(" 1   DINHEIRO", "-0,05", 56))
        << cLayout;
  }
}

// A list ends at its first empty name; a serial number list at its first empty slot.
TEST(MirrorReportBodyAB, ListsEndAtTheirFirstEmptySlot) {
  auto fGaps = [](auto& t) {
    // Clearing the first byte is enough to make the name empty, though the rest of its text stays
    // in the slot.
    t.aszPaymentName[1][0] = '\0';
    Put(t.aszPaymentName[2], "AFTER GAP");
    Put(t.aszReportName[2], "AFTER GAP");
    Put(t.aszNonFiscalName[3], "AFTER GAP");
    // If this slot were counted, its 9,99 would raise the expected total from 150,00 to 159,99.
    t.allNonFiscalValue[3] = 999;
    t.aszMfdSerial[0][0] = '\0';
    Put(t.aszMfdSerial[1], "AFTER GAP");
  };
  for (char cLayout : {'A', 'B'}) {
    Lines lines = Body(cLayout, test::ReadingScenario(), 0, fGaps);
    for (const std::string& sLine : lines) {
      EXPECT_EQ(sLine.find("AFTER GAP"), std::string::npos) << cLayout << ": " << sLine;
      EXPECT_EQ(sLine.find("CARTAO"), std::string::npos) << cLayout << ": " << sLine;
    }
    EXPECT_EQ(LineStarting(lines, kNotFiscalTotal), Labelled(kNotFiscalTotal, "150,00", 56));
    // With slot 0 empty, no serial line is printed, although slot 1 holds text.
    EXPECT_FALSE(test::bHasLineStarting(lines, "N\xFAmero s\xE9rie MFD:")) << cLayout;
  }
}

// The width includes the comma and the two asterisks after it, so width - 3 asterisks come first
// and a width of 3 leaves none.
TEST(MirrorReportBodyAB, FormatMaskedAmountGivesItsWidth) {
  EXPECT_EQ(FormatMaskedAmount(13), "**********,**");
  EXPECT_EQ(FormatMaskedAmount(19), "****************,**");
  EXPECT_EQ(FormatMaskedAmount(3), ",**");
}

}  // namespace
}  // namespace norvane
