// The X reading and Z reduction bodies of the three mirror layouts. Layouts A and B print the
// same sections through one renderer over their descriptors; layout C prints more sections and
// computes its taxes, so its body has code of its own on the same line helpers.
#include "mirror/mirror_report_body.h"

#include <iterator>
#include <limits>
#include <string_view>

#include "frame/library_log.h"
#include "mirror/mirror_text.h"

namespace norvane {

namespace {

constexpr int64_t kRateScale = 10000;  // a rate of 1800 is 18,00 %
constexpr int kRateWholeDigits = 2;
constexpr int kCapacityWholeDigits = 1;
constexpr int kListNumberColumns = 2;  // the printer's number of a list entry, right-aligned
constexpr int kListNameColumn = 5;     // the entry's name follows the number and 3 blanks
constexpr int kNonFiscalConColumn = 31;
constexpr int kTaxBaseColumn = 35;     // bases and their totals end here
constexpr int kTotalsRule = 14;        // dashes of the rule under the totalisers
constexpr int kTaxRule = 38;           // dashes of the rule under the tax lines
constexpr int kListDigits = 4;         // CON and CER
constexpr int64_t kListModulus = 1000;  // CON and CER keep three digits in four columns
constexpr int kShortDigits = 4;
constexpr int64_t kShortModulus = 10000;
// Two digits are what the number's two columns hold.
constexpr int64_t kNumberModulus = 100;
// Upper limit for the slot counts that a layout C record states; TaxSectionC also stops at the end
// of the record's arrays.
constexpr int kTaxCountMax = 60;

// Ends in column 35, the column where TaxLine ends the bases below it. The plain heading lacks the
// two characters of the symbol and ends in column 33.
constexpr const char* kTaxHeading = "Totalizador        Base C\xE1lculo(R$)";
constexpr const char* kTaxHeadingPlain = "Totalizador        Base C\xE1lculo()";
constexpr const char* kTaxTail = "Imposto(R$)";
constexpr const char* kTaxTailPlain = "Imposto()";
constexpr const char* kUntaxedHeading = "N\xE3o Tributados";
constexpr const char* kValueTail = "Valor Acumulado(R$)";
constexpr const char* kValueTailPlain = "Valor Acumulado()";
constexpr const char* kNonFiscalHeading = "N\xBA   Opera\xE7\xE3o                   CON";
constexpr const char* kReportHeading = "N\xBA   Relat\xF3rio";
constexpr const char* kNonFiscalTitle = "TOTALIZADORES N\xC3O FISCAIS";
constexpr const char* kReportTitle = "RELAT\xD3RIO GERENCIAL";
constexpr const char* kPaymentTitle = "MEIOS DE PAGAMENTO";
constexpr const char* kLinkedMark = " (V)";

// Each row gives the label, the slot in the record's counter array, the digits printed and the
// modulus that cuts the value to them. The breaks inside some literals end a hexadecimal escape:
// without one, the d after \xE9 would be read as a further digit of it.
constexpr stMirrorReportCounter kCountersA[] = {
    {"Geral de Opera\xE7\xE3o N\xE3o-Fiscal:", kTotalsGnfA, 6, 1000000},
    {"Contador de Reinicio de Opera\xE7\xE3o:", kTotalsCroA, 3, 1000},
    {"Contador de Redu\xE7\xE3o Z:", kTotalsCrzA, 4, 10000},
    {"Contador de Cupom Fiscal:", kTotalsCcfA, 6, 1000000},
    {"Contador de Fita-Detalhe:", kTotalsCfdA, 6, 1000000},
    {"Comprovante de Cr\xE9" "dito ou D\xE9" "bito:", kTotalsCdcA, 4, 10000},
    {"Geral de Relat\xF3rio Gerencial:", kTotalsGrgA, 6, 1000000},
    {"Geral Oper. N\xE3o-Fiscal Canc.:", kTotalsNfcA, 4, 10000},
    {"Cupom Fiscal Cancelado:", kTotalsCfcA, 4, 10000},
};

// The same nine counters as layout A, but with the slot numbers of the other records. The slots
// belong to the record type, so a table must not be used with another layout's record.
constexpr stMirrorReportCounter kCountersB[] = {
    {"Geral de Opera\xE7\xE3o N\xE3o-Fiscal:", kTotalsGnfBC, 6, 1000000},
    {"Contador de Rein\xED" "cio de Opera\xE7\xE3o:", kTotalsCroBC, 3, 1000},
    {"Contador de Redu\xE7\xF5" "es Z:", kTotalsCrzBC, 4, 10000},
    {"Contador de Cupom Fiscal:", kTotalsCcfBC, 6, 1000000},
    {"Contador de Fita-Detalhe:", kTotalsCfdBC, 6, 1000000},
    {"Comprovante de Cr\xE9" "dito ou D\xE9" "bito:", kTotalsCdcBC, 4, 10000},
    {"Geral de Relat\xF3rio Gerencial:", kTotalsGrgBC, 6, 1000000},
    {"Geral Oper. N\xE3o-Fiscal Canc.:", kTotalsNfcBC, 4, 10000},
    {"Cupom Fiscal Cancelado:", kTotalsCfcBC, 4, 10000},
};

// The nine-digit counters keep six digits behind three zeros.
constexpr stMirrorReportCounter kCountersC[] = {
    {"Geral de Opera\xE7\xE3o N\xE3o-Fiscal:", kTotalsGnfBC, 9, 1000000},
    {"Contador de Rein\xED" "cio de Opera\xE7\xE3o:", kTotalsCroBC, 3, 1000},
    {"Contador de Redu\xE7\xF5" "es Z:", kTotalsCrzBC, 4, 10000},
    {"Contador de Cupom Fiscal:", kTotalsCcfBC, 9, 1000000},
    {"Contador de Fita-Detalhe:", kTotalsCfdBC, 6, 1000000},
    {"Comprovante de Cr\xE9" "dito ou D\xE9" "bito:", kTotalsCdcBC, 4, 10000},
    {"Geral de Relat\xF3rio Gerencial:", kTotalsGrgBC, 9, 1000000},
    {"Geral Oper. N\xE3o-Fiscal Canc.:", kTotalsNfcBC, 4, 10000},
    {"Cupom Fiscal Cancelado:", kTotalsCfcBC, 4, 10000},
    {"Contador Geral de CF Cancelado:", kTotalsCfcGeneralC, 4, 10000},
    {"Tentativas Mal Suced. de Sub. SB:", kTotalsSbAttemptsC, 4, 10000},
};

// A non-taxed totaliser line: its value's index in the record's list and, for the second and
// third sets of layout C, the index of its presence flag (-1: always printed).
struct stUntaxedRow {
  const char* szLabel;
  int iValue;
  int iShownFlag;
};

// Layouts A and B have one set each, so the value indexes run 0 to 2 and no row depends on a flag.
constexpr stUntaxedRow kIcmsUntaxedAB[] = {{"F1 =", 0, -1}, {"I1 =", 1, -1}, {"N1 =", 2, -1}};
constexpr stUntaxedRow kIssqnUntaxedAB[] = {{"FS1 =", 0, -1}, {"IS1 =", 1, -1}, {"NS1 =", 2, -1}};

// Printed by letter but stored by set: values 0 to 2 are the first set, 3 to 5 the second, 6 to 8
// the third. The flags have an order of their own, in which I2 comes before F2, so they cannot be
// derived from the value index.
constexpr stUntaxedRow kIcmsUntaxedC[] = {
    {"F1 =", 0, -1}, {"F2 =", 3, 1}, {"F3 =", 6, 7},
    {"I1 =", 1, -1}, {"I2 =", 4, 0}, {"I3 =", 7, 6},
    {"N1 =", 2, -1}, {"N2 =", 5, 2}, {"N3 =", 8, 8},
};
// Reads the ISSQN values but the same flag array as the ICMS rows: those use flags 0 to 2 and 6 to
// 8, these 3 to 5 and 9 to 11.
constexpr stUntaxedRow kIssqnUntaxedC[] = {
    {"FS1 =", 0, -1}, {"FS2 =", 3, 4}, {"FS3 =", 6, 10},
    {"IS1 =", 1, -1}, {"IS2 =", 4, 3}, {"IS3 =", 7, 9},
    {"NS1 =", 2, -1}, {"NS2 =", 5, 5}, {"NS3 =", 8, 11},
};

// The column headings, with and without the currency symbol (layout C's plain form).
struct stHeadingForms {
  const char* szTax;
  const char* szTaxTail;
  const char* szValueTail;
};
constexpr stHeadingForms kHeadings = {kTaxHeading, kTaxTail, kValueTail};
constexpr stHeadingForms kHeadingsPlain = {kTaxHeadingPlain, kTaxTailPlain, kValueTailPlain};

// An amount that does not fit 64 bits prints at the nearest limit.
int64_t SaturatedAmount(__int128 value) {
  // The limits are held in 128 bits so that the comparison happens before anything is narrowed. A
  // value past them is also noted in the library log, as the printed amount is then not the real
  // one.
  constexpr __int128 kMax = std::numeric_limits<int64_t>::max();
  constexpr __int128 kMin = std::numeric_limits<int64_t>::min();
  if (value > kMax || value < kMin) {
    LibraryLogLine("Espelho: valor al\xE9m de 64 bits, impresso no limite");
    return value > kMax ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return static_cast<int64_t>(value);
}

// A running total of a record's amounts; a record from a dump can hold values whose sum passes
// 64 bits.
class CAmountTotal {
 public:
  // The sum is cut to 64 bits only when Value is read. A total that passes the limit midway and
  // comes back through negative amounts therefore stays exact.
  void Add(int64_t llValue) { m_total += llValue; }
  int64_t Value() const { return SaturatedAmount(m_total); }

 private:
  __int128 m_total = 0;
};

// Tax of a base at a rate: the product formed in 128 bits, divided by 10000 and rounded as
// llRoundedDivide rounds. The quotient less its parity is exact; the parity and the dropped
// digits, which fit 64 bits, go through llRoundedDivide so that an exact half still goes to the
// even neighbour.
int64_t RoundedTax(int64_t llBase, int32_t iRate) {
  // The cast must come before the multiplication, or the product would be formed in 64 bits.
  // Example: base 75 at rate 1800 gives 135000, so the quotient is 13 and the rest 5000.
  __int128 product = static_cast<__int128>(llBase) * iRate;
  __int128 quotient = product / kRateScale;
  int64_t llRest = static_cast<int64_t>(product - quotient * kRateScale);
  // Carried into the rounding so that it can see whether the quotient is odd. For 135000 the
  // parity is 1, and 12 plus 15000 / 10000 rounded to the even 2 gives 14; for base 25, 45000
  // gives 4 plus 5000 / 10000 rounded to 0. Division truncates toward zero, so for a negative
  // product rest and parity are both negative or 0.
  int64_t llParity = static_cast<int64_t>(quotient % 2);
  return SaturatedAmount(quotient - llParity +
                         llRoundedDivide(llParity * kRateScale + llRest, kRateScale));
}

// The printer's number of a list entry: its last two digits, without a sign so that the line
// keeps its width.
std::string NumberText(int32_t iNumber) {
  // The remainder lies between -99 and 99, so changing its sign cannot overflow, even for the
  // smallest 32-bit number. 105 prints as 5, without a leading zero, and -12 as 12.
  int64_t llKept = iNumber % kNumberModulus;
  return std::to_string(llKept < 0 ? -llKept : llKept);
}

// 1234 keeps 234 and prints as 0234.
std::string ListCounterText(int32_t iValue) {
  return MirrorCounterText(iValue, kListDigits, kListModulus);
}

// Forms the body's lines in a line buffer of its own and appends them to the mirror.
class CReportBody {
 public:
  // A reduction counts as without movement when its gross sales are 0; a reading passes iReduction
  // 0 and is never masked. The writer and layout are held by reference and must outlive the body.
  CReportBody(CMirrorWriter& mirror, const stMirrorLayout& layout, int iReduction,
              int64_t llGrossSales)
      : m_mirror(mirror),
        m_layout(layout),
        m_report(MirrorReportLayout(layout)),
        m_bWithoutMovement(iReduction != 0 && llGrossSales == 0) {}

  const stMirrorMaskWidths& Masks() const { return m_layout.masks; }
  bool bWithoutMovement() const { return m_bWithoutMovement; }

  // --- Value texts ---

  std::string Amount(int64_t llValue) const { return MirrorAmountText(llValue); }
  // Masked in a reduction without movement whatever the value.
  std::string Masked(int64_t llValue, int iWidth) const {
    // Width 0 is how a layout says that a field has no mask; the amount is then printed even
    // without movement.
    return m_bWithoutMovement && iWidth > 0 ? FormatMaskedAmount(iWidth) : Amount(llValue);
  }
  // Masked in a reduction without movement when the value itself is 0; width 0 never masks.
  std::string MaskedIfZero(int64_t llValue, int iWidth) const {
    // For totals that can hold a value although the day had no sales: a nonzero one is printed, a
    // 0 is masked like the rest. Outside such a reduction a 0 prints as an amount.
    return llValue == 0 ? Masked(llValue, iWidth) : Amount(llValue);
  }

  // --- Lines ---

  // A text filled with blanks to the width ("SEM MOVIMENTO FISCAL", the movement line).
  void Padded(std::string_view sText) {
    NewLine().Text(sText).PadTo(m_layout.iWidth);
    Append();
  }
  // The layout's fill surrounds the title: blanks in A and B, dashes in C.
  void Title(std::string_view sTitle) {
    NewLine().Text(CenteredText(sTitle, m_layout.iWidth, m_report.cTitleFill));
    Append();
  }
  // A heading whose tail ends in the last column.
  void Heading(std::string_view sHead, std::string_view sTail) {
    NewLine().Text(sHead).RightAt(sTail, m_layout.iWidth);
    Append();
  }
  // A label and its value ending in the last column.
  void Labelled(std::string_view sLabel, std::string_view sValue) { Heading(sLabel, sValue); }
  // Dashes closing the line, blanks before them.
  void Rule(int iDashes) {
    // At a width of 56, a rule of 14 dashes follows 42 blanks.
    NewLine().Blanks(m_layout.iWidth - iDashes).Fill('-', iDashes);
    Append();
  }
  // The rate, the base ending at the base column and the tax ending in the last column.
  void TaxLine(char cKind, int32_t iRate, std::string_view sBase, std::string_view sTax) {
    // The kind is a single character without a terminator, so it is passed as a view of length 1.
    // The base and tax are placed by their end columns, which keeps them aligned whatever the
    // rate's length.
    NewLine()
        .Text(std::string_view(&cKind, 1))
        .Text(MirrorPercentText(iRate, kRateWholeDigits))
        .RightAt(sBase, kTaxBaseColumn)
        .RightAt(sTax, m_layout.iWidth);
    Append();
  }
  void TaxTotal(std::string_view sLabel, std::string_view sBases, std::string_view sTaxes) {
    NewLine().Text(sLabel).RightAt(sBases, kTaxBaseColumn).RightAt(sTaxes, m_layout.iWidth);
    Append();
  }
  void NonFiscalLine(int32_t iNumber, std::string_view sName, int32_t iCon,
                     std::string_view sValue) {
    // Padding to column 31 and a four-column CON bring the counter's end to column 35; the value
    // then ends in the last column.
    ListEntry(iNumber, sName)
        .PadTo(kNonFiscalConColumn)
        .Text(ListCounterText(iCon))
        .RightAt(sValue, m_layout.iWidth);
    Append();
  }
  void ReportLine(int32_t iNumber, std::string_view sName, int32_t iCer) {
    ListEntry(iNumber, sName).RightAt(ListCounterText(iCer), m_layout.iWidth);
    Append();
  }
  void PaymentLine(int32_t iNumber, std::string_view sName, bool bLinked,
                   std::string_view sValue) {
    // The mark follows the name directly, without a column of its own, so it moves with the name's
    // length.
    ListEntry(iNumber, sName).Text(bLinked ? kLinkedMark : "").RightAt(sValue, m_layout.iWidth);
    Append();
  }

  // Prints a row for each entry of the layout's table. A slot that is negative or beyond the
  // record's array prints as 0 rather than being left out, so the number of lines stays fixed; the
  // sign is tested before the cast, which would turn -1 into a huge index.
  void Counters(const int32_t* piCounters, size_t nCounters) {
    for (int i = 0; i < m_report.iCounters; ++i) {
      const stMirrorReportCounter& row = m_report.pCounters[i];
      int32_t iValue = row.iSlot >= 0 && static_cast<size_t>(row.iSlot) < nCounters
                           ? piCounters[row.iSlot]
                           : 0;
      Labelled(row.szLabel, MirrorCounterText(iValue, row.iDigits, row.llModulus));
    }
  }

 private:
  // The one buffer serves every line, so a line must be appended before the next is begun.
  CMirrorLine NewLine() { return CMirrorLine(m_szLine, sizeof m_szLine); }
  CMirrorLine ListEntry(int32_t iNumber, std::string_view sName) {
    CMirrorLine line = NewLine();
    // Number 7 gives a blank, the 7, three blanks and then the name. The line is returned by value
    // but writes to the member buffer, so the caller can go on adding to it.
    line.RightAt(NumberText(iNumber), kListNumberColumns).PadTo(kListNameColumn).Text(sName);
    return line;
  }
  void Append() { m_mirror.AppendLine(m_szLine); }

  CMirrorWriter& m_mirror;
  const stMirrorLayout& m_layout;
  const stMirrorReportLayout& m_report;
  bool m_bWithoutMovement;
  // Holds the line between NewLine and Append; its size is the writer's own line size.
  char m_szLine[CMirrorWriter::kMirrorLineSize];
};

// Uses a body of its own with iReduction 0, as it needs no masks; the zeros do not describe the
// reduction that follows.
void RenderMovementLine(CMirrorWriter& mirror, const stMirrorLayout& layout, int32_t iDay) {
  CReportBody body(mirror, layout, 0, 0);
  body.Padded("MOVIMENTO DO DIA: " + MirrorDateText(iDay));
}

template <size_t N>
void UntaxedLines(CReportBody& body, const stUntaxedRow (&rows)[N], const int64_t* pllValues,
                  size_t nValues, const uint8_t* pbShown, size_t nShown) {
  for (const stUntaxedRow& row : rows) {
    // The length is tested before the array is read, so a null pbShown with nShown 0 is never read
    // through. A row with flag -1 skips both tests.
    if (row.iShownFlag >= 0 &&
        (static_cast<size_t>(row.iShownFlag) >= nShown || pbShown[row.iShownFlag] == 0)) {
      continue;
    }
    // A value index past the record's list prints as 0 and the line still appears.
    int64_t llValue = static_cast<size_t>(row.iValue) < nValues ? pllValues[row.iValue] : 0;
    body.Labelled(row.szLabel, body.Masked(llValue, body.Masks().iUntaxed));
  }
}

// Managerial reports; the list ends at its first empty name, as the payment forms do.
template <typename tTotals>
void ReportLines(CReportBody& body, const tTotals& totals) {
  // The name, number and counter arrays are parallel. The first empty name ends the list, so an
  // entry after a gap is not printed.
  for (size_t i = 0; i < std::size(totals.aszReportName); ++i) {
    std::string_view sName = SlotText(totals.aszReportName[i]);
    if (sName.empty()) break;
    body.ReportLine(totals.aiReportNumber[i], sName, totals.aiReportCer[i]);
  }
}

template <typename tTotals>
void PaymentLines(CReportBody& body, const tTotals& totals) {
  for (size_t i = 0; i < std::size(totals.aszPaymentName); ++i) {
    std::string_view sName = SlotText(totals.aszPaymentName[i]);
    if (sName.empty()) break;
    // The mask depends on this entry's own value, so a payment form with an amount is shown in
    // full even in a reduction without movement.
    body.PaymentLine(totals.aiPaymentNumber[i], sName, totals.aiPaymentLinked[i] != 0,
                     body.MaskedIfZero(totals.allPaymentValue[i], body.Masks().iPaymentValue));
  }
}

// Non-fiscal totalisers that bListed(i) accepts, up to the first empty name; their total.
template <typename tTotals, typename tListed>
int64_t NonFiscalLines(CReportBody& body, const tTotals& totals, tListed bListed) {
  CAmountTotal total;
  for (size_t i = 0; i < std::size(totals.aszNonFiscalName); ++i) {
    std::string_view sName = SlotText(totals.aszNonFiscalName[i]);
    if (sName.empty()) break;
    // An entry that is not accepted is passed over and left out of the total, while an empty name
    // ends the list before bListed is asked.
    if (!bListed(i)) continue;
    int64_t llValue = totals.allNonFiscalValue[i];
    body.NonFiscalLine(totals.aiNonFiscalNumber[i], sName, totals.aiNonFiscalCon[i],
                       body.MaskedIfZero(llValue, body.Masks().iNonFiscalValue));
    // Adds the amount itself, so masking a line has no effect on the total.
    total.Add(llValue);
  }
  return total.Value();
}

void NonFiscalAdjustments(CReportBody& body, int64_t llSurcharge, int64_t llDiscount,
                          int64_t llCancel) {
  // All three lines are printed even when 0, with one mask width in common.
  int iWidth = body.Masks().iNonFiscalAdjust;
  body.Labelled("ACRE N\xC3O-FISC", body.MaskedIfZero(llSurcharge, iWidth));
  body.Labelled("DESC N\xC3O-FISC", body.MaskedIfZero(llDiscount, iWidth));
  body.Labelled("CANC N\xC3O-FISC", body.MaskedIfZero(llCancel, iWidth));
}

// --- Layouts A and B ---

// The ICMS or ISSQN section: the lines of the slots whose rate is not 0, the rule, the totals
// of the bases and of the record's taxes, and the non-taxed totalisers.
template <size_t N, size_t U, size_t R>
void TaxSectionAB(CReportBody& body, char cKind, std::string_view sTitle,
                  std::string_view sTotalLabel, const int32_t (&aiRate)[N],
                  const int64_t (&allBase)[N], const int64_t (&allTax)[N],
                  const int64_t (&allUntaxed)[U], const stUntaxedRow (&untaxed)[R]) {
  // Takes the record's arrays by reference so that their sizes come from the types: rates, bases
  // and taxes must have the same length N.
  const stMirrorMaskWidths& masks = body.Masks();
  body.Title(sTitle);
  body.Heading(kHeadings.szTax, kHeadings.szTaxTail);
  CAmountTotal bases, taxes;
  for (size_t i = 0; i < N; ++i) {
    // A slot without a rate is left out of the totals too, even if it holds a base.
    if (aiRate[i] == 0) continue;
    // The base is masked but the tax is always printed as an amount. The tax is the record's own;
    // it is not recomputed from the base.
    body.TaxLine(cKind, aiRate[i], body.Masked(allBase[i], masks.iTaxBase),
                 body.Amount(allTax[i]));
    bases.Add(allBase[i]);
    taxes.Add(allTax[i]);
  }
  body.Rule(kTaxRule);
  body.TaxTotal(sTotalLabel, body.Masked(bases.Value(), masks.iTaxBaseTotal),
                body.Amount(taxes.Value()));
  body.Heading(kUntaxedHeading, kHeadings.szValueTail);
  // No flags are passed because the rows of layouts A and B all carry -1.
  UntaxedLines(body, untaxed, allUntaxed, U, nullptr, 0);
}

// Serves both record types, which share the member names used here; their differences come from
// the record's array types, the mirror layout and the report descriptor. The order of the calls is
// the printed order.
template <typename tTotals>
void RenderBodyAB(CMirrorWriter& mirror, const stMirrorLayout& layout, const tTotals& t,
                  int iReduction) {
  const stMirrorReportLayout& report = MirrorReportLayout(layout);
  CReportBody body(mirror, layout, iReduction, t.llGrossSales);
  const stMirrorMaskWidths& masks = body.Masks();
  bool bIssqn = t.bIssqnShown != 0;
  // Where the descriptor asks for it, as in layout A, the ISSQN total and surcharge appear even if
  // the record hides ISSQN. The cancellation, discount and tax section still need bIssqnShown.
  bool bIssqnTotals = bIssqn || report.bIssqnTotalsAlways;

  if (body.bWithoutMovement()) body.Padded("SEM MOVIMENTO FISCAL");

  body.Title("CONTADORES");
  body.Counters(t.aiCounters, std::size(t.aiCounters));

  body.Title("TOTALIZADORES");
  // Masked only when it is itself 0, unlike the sales lines below, which are masked in every
  // reduction without movement where their mask width is not 0.
  body.Labelled("TOTALIZADOR GERAL:", body.MaskedIfZero(t.llGrandTotal, masks.iGrandTotal));
  body.Labelled("VENDA BRUTA DI\xC1RIA:", body.Masked(t.llGrossSales, masks.iGrossSales));
  body.Labelled("CANCELAMENTO ICMS:", body.Masked(t.llIcmsCancel, masks.iIcmsCancelDiscount));
  body.Labelled("DESCONTO ICMS:", body.Masked(t.llIcmsDiscount, masks.iIcmsCancelDiscount));
  if (bIssqnTotals) {
    body.Labelled("Total de ISSQN:", body.Masked(t.llIssqnTotal, masks.iIssqnTotal));
  }
  if (bIssqn) {
    body.Labelled("CANCELAMENTO ISSQN:",
                  body.Masked(t.llIssqnCancel, masks.iIssqnCancelDiscount));
    // This line needs both flags: ISSQN shown and its discount allowed.
    if (t.bIssqnDiscountAllowed != 0) {
      body.Labelled("DESCONTO ISSQN:", body.Masked(t.llIssqnDiscount, masks.iIssqnCancelDiscount));
    }
  }
  body.Rule(kTotalsRule);
  body.Labelled("VENDA L\xCDQUIDA:", body.Masked(t.llNetSales, masks.iNetSales));
  body.Labelled("ACR\xC9SCIMO ICMS:", body.Masked(t.llIcmsSurcharge, masks.iSurcharge));
  if (bIssqnTotals) {
    body.Labelled("ACR\xC9SCIMO ISSQN:", body.Masked(t.llIssqnSurcharge, masks.iSurcharge));
  }

  TaxSectionAB(body, 'T', "ICMS", "Total ICMS:", t.aiIcmsRate, t.allIcmsBase, t.allIcmsTax,
               t.allIcmsUntaxed, kIcmsUntaxedAB);
  if (bIssqn) {
    TaxSectionAB(body, 'S', "ISSQN", "Total ISSQN:", t.aiIssqnRate, t.allIssqnBase,
                 t.allIssqnTax, t.allIssqnUntaxed, kIssqnUntaxedAB);
  }

  body.Title(kNonFiscalTitle);
  body.Heading(kNonFiscalHeading, kHeadings.szValueTail);
  // Layouts A and B print one list, so every named totaliser is accepted and the total covers them
  // all.
  int64_t llNonFiscal = NonFiscalLines(body, t, [](size_t) { return true; });
  body.Rule(kTotalsRule);
  body.Labelled("Total Oper N\xE3o-Fiscais", body.MaskedIfZero(llNonFiscal, masks.iNonFiscalTotal));
  NonFiscalAdjustments(body, t.llNonFiscalSurcharge, t.llNonFiscalDiscount, t.llNonFiscalCancel);

  body.Title(kReportTitle);
  body.Heading(kReportHeading, "CER");
  ReportLines(body, t);

  body.Title(kPaymentTitle);
  body.Heading(layout.szPaymentHeading, kHeadings.szValueTail);
  PaymentLines(body, t);

  body.Labelled("TROCO", body.MaskedIfZero(t.llChangeTotal, masks.iChange));
  body.Labelled("Comprovante N\xE3o Emitido:",
                MirrorCounterText(t.iCcdNotIssued, kShortDigits, kShortModulus));
  body.Labelled("Tempo Emitindo Doc. Fiscal:", MirrorTimeText(t.iFiscalDocSeconds));
  body.Labelled("Tempo Operacional:", MirrorTimeText(t.iOperatingSeconds));
  // Keeps the last four digits but does not pad them: 12345 prints as 2345 and 10005 as 5.
  body.Labelled("Qtd. Redu\xE7\xF5" "es Restantes:",
                std::to_string(t.iReductionsLeft % kShortModulus));
  // The serials end at the first empty slot; with none, no line is printed.
  for (const auto& acSerial : t.aszMfdSerial) {
    std::string_view sSerial = SlotText(acSerial);
    if (sSerial.empty()) break;
    body.Labelled("N\xFAmero s\xE9rie MFD:", sSerial);
  }
}

// --- Layout C ---

// The ICMS or ISSQN section of layout C: every slot within the count, whatever its rate, with
// the tax computed from its base; the non-taxed totalisers present.
template <size_t N, size_t U, size_t R>
void TaxSectionC(CReportBody& body, const stHeadingForms& headings, char cKind,
                 std::string_view sTitle, std::string_view sTotalLabel, int32_t iCount,
                 const int32_t (&aiRate)[N], const int64_t (&allBase)[N],
                 const int64_t (&allUntaxed)[U], const stUntaxedRow (&untaxed)[R],
                 const uint8_t* pbShown, size_t nShown) {
  const stMirrorMaskWidths& masks = body.Masks();
  body.Title(sTitle);
  body.Heading(headings.szTax, headings.szTaxTail);
  // The count comes from the record and is brought into 0 to 60 first: -3 gives 0 and 75 gives 60.
  // Without the lower bound, the cast to size_t in the loop would turn a negative count into a
  // huge one.
  int iKept = iCount < 0 ? 0 : (iCount > kTaxCountMax ? kTaxCountMax : iCount);
  CAmountTotal bases, taxes;
  for (size_t i = 0; i < N && i < static_cast<size_t>(iKept); ++i) {
    // Computed here for each slot, so the printed total is the sum of the rounded taxes, not the
    // tax of the summed bases. A rate of 0 within the count still prints a line, with a tax of 0.
    int64_t llTax = RoundedTax(allBase[i], aiRate[i]);
    body.TaxLine(cKind, aiRate[i], body.Masked(allBase[i], masks.iTaxBase), body.Amount(llTax));
    bases.Add(allBase[i]);
    taxes.Add(llTax);
  }
  body.TaxTotal(sTotalLabel, body.Masked(bases.Value(), masks.iTaxBaseTotal),
                body.Amount(taxes.Value()));
  body.Heading(kUntaxedHeading, headings.szValueTail);
  UntaxedLines(body, untaxed, allUntaxed, U, pbShown, nShown);
}

// Kinds 1 and 3 are entries of values, kinds 0 and 2 withdrawals.
bool bNonFiscalEntry(int64_t llKind) { return llKind != 0 && llKind != 2; }
// Each test excludes the other side's two kinds instead of naming its own, so a kind outside 0 to
// 3 passes both and is listed and totalled in both sections.
bool bNonFiscalWithdrawal(int64_t llKind) { return llKind != 1 && llKind != 3; }

// Follows the same course as the body of A and B, but hides the ICMS lines too when they are not
// shown, computes the taxes, splits the non-fiscal totalisers in two and closes with a section of
// indicators.
void RenderBodyC(CMirrorWriter& mirror, const stReportTotals4& t, int iReduction) {
  const stMirrorLayout& layout = kMirrorLayoutC;
  CReportBody body(mirror, layout, iReduction, t.llGrossSales);
  const stMirrorMaskWidths& masks = body.Masks();
  // A record without the currency symbol brings in both tax groups whatever their own flags say,
  // and also selects the plain headings.
  bool bIcms = t.bIcmsShown != 0 || t.bNoCurrencySymbol != 0;
  bool bIssqn = t.bIssqnShown != 0 || t.bNoCurrencySymbol != 0;
  const stHeadingForms& headings = t.bNoCurrencySymbol != 0 ? kHeadingsPlain : kHeadings;

  if (body.bWithoutMovement()) body.Padded("SEM MOVIMENTO FISCAL");

  body.Title("CONTADORES");
  body.Counters(t.aiCounters, std::size(t.aiCounters));

  body.Title("TOTALIZADORES FISCAIS");
  body.Labelled("TOTALIZADOR GERAL:", body.MaskedIfZero(t.llGrandTotal, masks.iGrandTotal));
  body.Labelled("VENDA BRUTA DI\xC1RIA:", body.Masked(t.llGrossSales, masks.iGrossSales));
  if (bIcms) {
    body.Labelled("CANCELAMENTO ICMS:", body.Masked(t.llIcmsCancel, masks.iIcmsCancelDiscount));
    body.Labelled("DESCONTO ICMS:", body.Masked(t.llIcmsDiscount, masks.iIcmsCancelDiscount));
  }
  if (bIssqn) {
    body.Labelled("TOTAL DE ISSQN:", body.Masked(t.llIssqnTotal, masks.iIssqnTotal));
    body.Labelled("CANCELAMENTO ISSQN:",
                  body.Masked(t.llIssqnCancel, masks.iIssqnCancelDiscount));
    // Depends on bIssqn alone here; layouts A and B have a further flag for this line.
    body.Labelled("DESCONTO ISSQN:", body.Masked(t.llIssqnDiscount, masks.iIssqnCancelDiscount));
  }
  body.Labelled("VENDA L\xCDQUIDA DI\xC1RIA:", body.Masked(t.llNetSales, masks.iNetSales));
  if (bIcms) {
    body.Labelled("ACR\xC9SCIMO ICMS:", body.Masked(t.llIcmsSurcharge, masks.iSurcharge));
  }
  if (bIssqn) {
    body.Labelled("ACR\xC9SCIMO ISSQN:", body.Masked(t.llIssqnSurcharge, masks.iSurcharge));
  }

  if (bIcms) {
    // Both tax sections get the whole flag array; the row tables pick the flags that belong to
    // each.
    TaxSectionC(body, headings, 'T', "ICMS", "Total ICMS:", t.iIcmsCount, t.aiIcmsRate,
                t.allIcmsBase, t.allIcmsUntaxed, kIcmsUntaxedC, t.abUntaxedShown,
                std::size(t.abUntaxedShown));
  }
  if (bIssqn) {
    TaxSectionC(body, headings, 'S', "ISSQN", "Total ISSQN:", t.iIssqnCount, t.aiIssqnRate,
                t.allIssqnBase, t.allIssqnUntaxed, kIssqnUntaxedC, t.abUntaxedShown,
                std::size(t.abUntaxedShown));
  }

  body.Title(kNonFiscalTitle);
  body.Title("ENTRADA DE VALORES");
  body.Heading(kNonFiscalHeading, headings.szValueTail);
  // The list is walked twice, here for the entries and below for the withdrawals, each time from
  // its start. Each pass returns the total of just the lines it printed.
  int64_t llEntries =
      NonFiscalLines(body, t, [&t](size_t i) { return bNonFiscalEntry(t.allNonFiscalKind[i]); });
  body.Labelled("Total OPNF de Entrada", body.MaskedIfZero(llEntries, masks.iNonFiscalTotal));

  body.Title(kNonFiscalTitle);
  body.Title("SA\xCD" "DA DE VALORES");
  body.Heading(kNonFiscalHeading, headings.szValueTail);
  int64_t llWithdrawals = NonFiscalLines(
      body, t, [&t](size_t i) { return bNonFiscalWithdrawal(t.allNonFiscalKind[i]); });
  body.Labelled("Total OPNF de Sa\xED" "da",
                body.MaskedIfZero(llWithdrawals, masks.iNonFiscalTotal));

  body.Title("ACR\xC9SCIMO-DESCONTO-CANCELAMENTO");
  NonFiscalAdjustments(body, t.llNonFiscalSurcharge, t.llNonFiscalDiscount, t.llNonFiscalCancel);

  body.Title(kReportTitle);
  body.Heading(kReportHeading, "CER");
  ReportLines(body, t);

  body.Title(kPaymentTitle);
  body.Heading(layout.szPaymentHeading, headings.szValueTail);
  PaymentLines(body, t);

  body.Labelled("TROCO", body.MaskedIfZero(t.llChangeTotal, masks.iChange));

  body.Title("INDICADORES");
  body.Labelled("Qtde de CCD N\xE3o Emitido:",
                MirrorCounterText(t.iCcdNotIssued, kShortDigits, kShortModulus));
  body.Labelled("Tempo Emitindo Doc. Fiscal:", MirrorTimeText(t.iFiscalDocSeconds));
  body.Labelled("Tempo Operacional:", MirrorTimeText(t.iOperatingSeconds));
  body.Labelled("Qtde Redu\xE7\xF5" "es Restantes:",
                std::to_string(t.iReductionsLeft % kShortModulus));
  // A percentage with one whole digit, unlike the two used for tax rates.
  body.Labelled("Mem\xF3ria de Fita Detalhe Remanescente:",
                MirrorPercentText(t.iMfdRemaining, kCapacityWholeDigits));
}

}  // namespace

// The count is taken from the table itself, so adding a row needs no second change. This is the
// layout that prints the ISSQN totals even when ISSQN is hidden.
const stMirrorReportLayout kMirrorReportLayoutA = {
    .cTitleFill = ' ',
    .pCounters = kCountersA,
    .iCounters = static_cast<int>(std::size(kCountersA)),
    .bIssqnTotalsAlways = true,
};

const stMirrorReportLayout kMirrorReportLayoutB = {
    .cTitleFill = ' ',
    .pCounters = kCountersB,
    .iCounters = static_cast<int>(std::size(kCountersB)),
    .bIssqnTotalsAlways = false,
};

// Titles are filled with dashes here, and the counter table has two rows more than those of A and
// B.
const stMirrorReportLayout kMirrorReportLayoutC = {
    .cTitleFill = '-',
    .pCounters = kCountersC,
    .iCounters = static_cast<int>(std::size(kCountersC)),
    .bIssqnTotalsAlways = false,
};

// A layout name other than B or C falls back to layout A.
const stMirrorReportLayout& MirrorReportLayout(const stMirrorLayout& layout) {
  switch (layout.cName) {
    case 'B':
      return kMirrorReportLayoutB;
    case 'C':
      return kMirrorReportLayoutC;
    default:
      return kMirrorReportLayoutA;
  }
}

std::string FormatMaskedAmount(int iWidth) { return MirrorMaskText(iWidth); }

// Passing 0 keeps the masks and the line for a day without movement out of a reading, even with
// gross sales of 0.
void RenderReadingA(CMirrorWriter& mirror, const stReportTotals& totals) {
  RenderReportBodyA(mirror, totals, 0);
}
void RenderReadingB(CMirrorWriter& mirror, const stReportTotals3& totals) {
  RenderReportBodyB(mirror, totals, 0);
}
void RenderReadingC(CMirrorWriter& mirror, const stReportTotals4& totals) {
  RenderReportBodyC(mirror, totals, 0);
}

// The movement line goes ahead of the body and is not part of it, so a caller that uses
// RenderReportBodyA directly does not get it. The 1 allows masking, which still depends on the
// gross sales.
void RenderReductionA(CMirrorWriter& mirror, const stReportTotals& totals) {
  RenderMovementLine(mirror, kMirrorLayoutA, totals.iMovementDate);
  RenderReportBodyA(mirror, totals, 1);
}
void RenderReductionB(CMirrorWriter& mirror, const stReportTotals3& totals) {
  RenderMovementLine(mirror, kMirrorLayoutB, totals.iMovementDate);
  RenderReportBodyB(mirror, totals, 1);
}
void RenderReductionC(CMirrorWriter& mirror, const stReportTotals4& totals) {
  RenderMovementLine(mirror, kMirrorLayoutC, totals.iMovementDate);
  RenderReportBodyC(mirror, totals, 1);
}

// The layout is fixed here together with the record type; the counter slots of the descriptor fit
// only that pairing.
void RenderReportBodyA(CMirrorWriter& mirror, const stReportTotals& totals, int iReduction) {
  RenderBodyAB(mirror, kMirrorLayoutA, totals, iReduction);
}
void RenderReportBodyB(CMirrorWriter& mirror, const stReportTotals3& totals, int iReduction) {
  RenderBodyAB(mirror, kMirrorLayoutB, totals, iReduction);
}
// Takes no layout argument further down, because RenderBodyC is written for layout C alone.
void RenderReportBodyC(CMirrorWriter& mirror, const stReportTotals4& totals, int iReduction) {
  RenderBodyC(mirror, totals, iReduction);
}

}  // namespace norvane
