// The sections of a fiscal-memory reading in the three mirror layouts. One renderer per section
// takes the layout; the named entries are one-line calls. What differs between layouts with the
// same structure comes from the reading's descriptor, found from the mirror layout.
#include "mirror/mirror_lmf.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "mirror/mirror_text.h"

namespace norvane {

namespace {

// Characters a formed line holds; an A/B totaliser line reaches it with its trailing blank.
constexpr int kLineColumns = static_cast<int>(CMirrorWriter::kMirrorLineSize) - 1;
// An A/B restart takes 26 columns: CRO 3, mark 1, blank 1, date 10, two blanks, time 8, mark 1.
// With this gap of 5 the second restart starts after 31 columns, right under the second "CRO" of
// the heading in RenderRestartsAB, so the gap and that heading must change together.
constexpr int kRestartGap = 5;           // blanks between the two restarts of a line
// The comparison is strict: 59 reductions left print the warning, 60 do not.
constexpr int kReductionsLeftWarning = 60;
constexpr int kGtDigits = 10;
constexpr int kCroDigits = 3;
constexpr int kCrzDigits = 4;
constexpr int kCounterDigits = 6;        // COO and CFD of layouts A and B
constexpr int kLongCounterDigits = 9;    // COO and CRZ of layout C
constexpr int kUserDigits = 3;
constexpr int kTrDigits = 1;
constexpr int kCfcDigits = 4;
constexpr int kSerialColumn = 36;        // detail-tape memory serials start here
constexpr int kCurrencyColumns = 16;     // layout C: the currency symbol and its blanks
constexpr int kWideGap = 15;             // layout C: between the fields of a dated line
constexpr int kAttemptGap = 13;
constexpr int kAttemptCroGap = 17;
constexpr int kGtWordGap = 12;
// Gross sales of the totals, and of layout C's reduction, end here in every layout.
constexpr int kGrossSaleColumn = 56;

// Header counter lines: GNF, CRZ, CRO, CFD, then layout C's cancelled coupons and attempts.
constexpr int kHeaderCounters = 6;
// Rows pair by position with the counters RenderHeader receives, so reordering a row puts its
// label on another counter. Label columns plus digits come to 56 in each row, which lines up the
// right edge of the counters. A literal is split after an escape such as \xF5 when the next letter
// is a hexadecimal digit, since the compiler would otherwise read that letter as part of the
// escape.
constexpr stLmfCounterLine kCounterLinesAB[] = {
    {"Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:", 50, 6},
    {"Contador de Redu\xE7\xF5" "es Z:", 50, 6},
    {"Contador de Reinicio de Opera\xE7\xE3o:", 50, 6},
    {"Contador de Fita-detalhe:", 50, 6},
};
// Digits vary from row to row here, and the label columns make up the difference: 48+9, 53+4, 54+3
// and 51+6 all end at column 57. Widening a counter means taking the same number of columns from
// its label.
constexpr stLmfCounterLine kCounterLinesC[] = {
    {"Contador Geral de Opera\xE7\xE3o N\xE3o-Fiscal:", 48, 9},
    {"Contador de Redu\xE7\xF5" "es Z:", 53, 4},
    {"Contador de Reinicio de Opera\xE7\xE3o:", 54, 3},
    {"Contador de Fita-detalhe:", 51, 6},
    {"Contador Geral de CF Cancelado:", 53, 4},
    {"Tentativas Mal Suced. de Sub. SB:", 53, 4},
};

// The three tax legend lines are shared by both heading tables, so an edit here shows in all
// layouts.
constexpr const char* kDtLine = "DT = desconto ICMS                   DS = desconto ISSQN";
constexpr const char* kAtLine = "AT = acr\xE9scimo ICMS                 AS = acrescimo ISSQN";
constexpr const char* kCtLine = "CT = canc. ICMS                         CS = canc. ISSQN";
constexpr const char* kReductionsHeadingAB[] = {
    "CRZ  CRO  COO  DATA  HORA         VENDA BRUTA DI\xC1RIA(R$)",
    kDtLine,
    kAtLine,
    kCtLine,
    "ON = opera\xE7\xE3o n\xE3o-fiscal                                ",
};
constexpr const char* kReductionsHeadingC[] = {
    "CRZ      TR        CRO      COO        DATA      HORA",
    "CFC                               VENDA BRUTA DI\xC1RIA(R$)",
    kDtLine,
    kAtLine,
    kCtLine,
    "ONE = opera\xE7\xE3o n\xE3o-fiscal de entrada",
    "ONS = opera\xE7\xE3o n\xE3o-fiscal de sa\xED" "da",
};

// Takes the array by reference so that N is deduced: the line counts in the descriptors follow the
// tables when a row is added, and passing a plain pointer does not compile.
template <typename T, size_t N>
constexpr int Count(const T (&)[N]) {
  return static_cast<int>(N);
}

}  // namespace

// The initialisers must stay in the order in which stLmfLayout declares its fields, as C++
// requires of designated initialisers. The extern declarations in the header give these const
// objects external linkage, which a namespace-scope const would not have by itself.
const stLmfLayout kLmfLayoutA = {
    .cTitleFill = ' ',
    .pCounterLines = kCounterLinesAB,
    .iCounterLines = Count(kCounterLinesAB),
    .iDetailTapeCooDigits = 6,
    .bDetailTapeCnpj = true,
    .szReductionsTitle = "REDU\xC7\xD5" "ES DI\xC1RIAS",
    .bReductionsUserLine = true,
    .ppszReductionsHeading = kReductionsHeadingAB,
    .iReductionsHeadingLines = Count(kReductionsHeadingAB),
    .iTotalizerLimit = 56,
    .szPeriodTitle = "Total do per\xEDodo:",
    .bReductionMark = false,
    .bSbMark = false,
    .bSerialsStopAtShort = false,
};

// The counter and heading tables are the same objects layout A points to, so a changed row affects
// both layouts. Plain values such as iTotalizerLimit are written out in each descriptor and have
// to be changed in both.
const stLmfLayout kLmfLayoutB = {
    .cTitleFill = ' ',
    .pCounterLines = kCounterLinesAB,
    .iCounterLines = Count(kCounterLinesAB),
    .iDetailTapeCooDigits = 6,
    .bDetailTapeCnpj = true,
    .szReductionsTitle = "REDU\xC7\xD5" "ES DI\xC1RIAS",
    .bReductionsUserLine = true,
    .ppszReductionsHeading = kReductionsHeadingAB,
    .iReductionsHeadingLines = Count(kReductionsHeadingAB),
    .iTotalizerLimit = 56,
    .szPeriodTitle = "Total do per\xEDodo:",
    .bReductionMark = true,
    .bSbMark = true,
    .bSerialsStopAtShort = true,
};

const stLmfLayout kLmfLayoutC = {
    .cTitleFill = '-',
    .pCounterLines = kCounterLinesC,
    .iCounterLines = Count(kCounterLinesC),
    .iDetailTapeCooDigits = 9,
    .bDetailTapeCnpj = false,
    .szReductionsTitle = "REDU\xC7\xD5" "ES Z DI\xC1RIAS",
    .bReductionsUserLine = false,
    .ppszReductionsHeading = kReductionsHeadingC,
    .iReductionsHeadingLines = Count(kReductionsHeadingC),
    .iTotalizerLimit = 57,
    .szPeriodTitle = "TOTAL DO PER\xCDODO DA LEITURA:",
    .bReductionMark = false,  // layout C forms its reduction line in its own renderer
    .bSbMark = true,
    .bSerialsStopAtShort = true,
};

namespace {

// Any letter other than B or C gets layout A's descriptor without an error, so a further layout
// needs its own case here before the shared renderers can print it differently.
const stLmfLayout& LmfLayoutOf(const stMirrorLayout& layout) {
  switch (layout.cName) {
    case 'B':
      return kLmfLayoutB;
    case 'C':
      return kLmfLayoutC;
    default:
      return kLmfLayoutA;
  }
}

// A record's text slot, read to its terminator or to the slot's end: the readers may fill a
// slot completely.
template <size_t N>
std::string_view SlotBytes(const char (&acSlot)[N]) {
  // The view points into the record and copies nothing, so it is good only while the record lives
  // and its slot is unchanged. A slot of N characters without a terminator gives a view of length
  // N; strnlen never reads past it.
  return std::string_view(acSlot, strnlen(acSlot, N));
}

std::string Counter(int64_t llValue, int iDigits) {
  return MirrorCounterText(llValue, iDigits, 0);
}

// "DD/MM/YYYY HH:MM:SS" of a record's day and seconds.
std::string DateTime(int32_t iDay, int32_t iSeconds) {
  return MirrorDateText(iDay) + " " + MirrorTimeText(iSeconds);
}

// A dated entry of a list: a day and seconds both 0 end the list.
bool bDated(int32_t iDay, int32_t iSeconds) { return iDay != 0 || iSeconds != 0; }

// One line formed in its own bounded buffer, appended to the mirror when complete.
class CLmfLine {
 public:
  // m_line writes into m_szLine of this same object, so the two belong together for the object's
  // whole life.
  explicit CLmfLine(CMirrorWriter& mirror)
      : m_mirror(mirror), m_line(m_szLine, sizeof m_szLine) {}
  // A copied line would hold an m_line still pointing at the buffer of the object it was copied
  // from, hence no copying.
  CLmfLine(const CLmfLine&) = delete;
  CLmfLine& operator=(const CLmfLine&) = delete;

  // Calls chained after -> return the inner CMirrorLine, which has no access to Mark or Append of
  // this class. That is why the renderers break a chain and write line.Mark(...) as its own
  // statement between two line-> chains.
  CMirrorLine* operator->() { return &m_line; }
  // The mark takes exactly one column whatever its value, so the fields after it keep their place.
  CLmfLine& Mark(char cMark) {
    m_line.Fill(MirrorMarkChar(cMark), 1);
    return *this;
  }
  // Appends what was formed and starts an empty line.
  void Append() {
    // The text has to reach the mirror before m_line is rebuilt over the same buffer. Nothing is
    // appended on destruction: a line that was formed but never passed through Append is lost, so
    // each renderer must end its last line itself.
    m_mirror.AppendLine(m_szLine);
    m_line = CMirrorLine(m_szLine, sizeof m_szLine);
  }

 private:
  CMirrorWriter& m_mirror;
  char m_szLine[CMirrorWriter::kMirrorLineSize];
  // Declared after m_szLine because members are constructed in declaration order and this one is
  // built on that buffer.
  CMirrorLine m_line;
};

// Text goes through a CLmfLine so that its length is bounded by the line buffer, whatever the size
// of the view passed in.
void AppendText(CMirrorWriter& mirror, std::string_view sText) {
  CLmfLine line(mirror);
  line->Text(sText);
  line.Append();
}

void AppendCentred(CMirrorWriter& mirror, const stMirrorLayout& layout, std::string_view sText,
                   char cFill) {
  AppendText(mirror, CenteredText(sText, layout.iWidth, cFill));
}

void AppendFilled(CMirrorWriter& mirror, const stMirrorLayout& layout, char cFill) {
  CLmfLine line(mirror);
  line->Fill(cFill, layout.iWidth);
  line.Append();
}

void AppendEmptyLine(CMirrorWriter& mirror) { mirror.AppendLine(""); }

// --- Header, restarts, detail tapes, users ---

void RenderHeader(CMirrorWriter& mirror, const stMirrorLayout& layout, int32_t iRangeStart,
                  int32_t iRangeEnd, int32_t iRangeKind, int32_t iSimplified,
                  const int32_t (&aiCounters)[kHeaderCounters]) {
  const stLmfLayout& lmf = LmfLayoutOf(layout);
  AppendCentred(mirror, layout, "LEITURA MEM\xD3RIA FISCAL", ' ');
  if (iSimplified != 0) AppendCentred(mirror, layout, "SIMPLIFICADA", ' ');
  switch (iRangeKind) {
    case 0:
      AppendCentred(mirror, layout,
                    "DATA: " + MirrorDateText(iRangeStart) + " a " + MirrorDateText(iRangeEnd),
                    ' ');
      break;
    case 1:
      AppendCentred(mirror, layout,
                    "REDU\xC7\xC3O: " + Counter(iRangeStart, kCrzDigits) + " a " +
                        Counter(iRangeEnd, kCrzDigits),
                    ' ');
      break;
    default:
      // The reading has no line of its own for another range; the blanks keep its place.
      AppendFilled(mirror, layout, ' ');
      break;
  }
  // The descriptor decides how many counters are printed: the A/B table has four rows, so the last
  // two values passed in are not reached, while layout C's six rows use them all. The second bound
  // keeps a longer table from reading past aiCounters.
  for (int i = 0; i < lmf.iCounterLines && i < kHeaderCounters; ++i) {
    const stLmfCounterLine& counter = lmf.pCounterLines[i];
    std::string_view sLabel(counter.szLabel);
    CLmfLine line(mirror);
    // The label is cut and then padded to the same width, so neither a long nor a short one moves
    // the counter. In layout A the label fills 50 columns and the six digits end at column 56.
    line->Text(sLabel.substr(0, static_cast<size_t>(counter.iLabelColumns)))
        .PadTo(counter.iLabelColumns)
        .Text(Counter(aiCounters[i], counter.iDigits));
    line.Append();
  }
}

// Prints restarts two to a line until the first entry whose CRO is 0, which ends the list even if
// later entries are filled. A null record still gets the title and the column heading.
void RenderRestartsAB(CMirrorWriter& mirror, const stMirrorLayout& layout,
                      const stLmfRestarts* pRestarts) {
  AppendCentred(mirror, layout, "REIN\xCD" "CIO OPERA\xC7\xC3O", ' ');
  AppendText(mirror, "CRO     DATA       HORA        CRO     DATA       HORA");
  if (pRestarts == nullptr) return;
  CLmfLine line(mirror);
  // Declared outside the loop because its final value tells whether a line is left half filled.
  // With three restarts, entries 0 and 1 share an appended line, entry 2 is formed alone, and the
  // loop ends with i at 3; being odd, that triggers the last Append.
  int i = 0;
  // The bound is tested first, so a list that fills all its entries and has no closing 0 is not
  // read past its end.
  for (; i < kLmfRestarts && pRestarts->iCro[i] != 0; ++i) {
    bool bSecond = i % 2 != 0;
    if (bSecond) line->Blanks(kRestartGap);
    line->Text(Counter(pRestarts->iCro[i], kCroDigits));
    line.Mark(pRestarts->cCroMark[i]);
    line->Text(" ").Text(MirrorDateText(pRestarts->iDay[i])).Text("  ").Text(
        MirrorTimeText(pRestarts->iSeconds[i]));
    line.Mark(pRestarts->cTimeMark[i]);
    if (bSecond) line.Append();
  }
  if (i % 2 != 0) line.Append();
}

// Titles and headings come out even for a null record or an empty list; the prints follow until
// the first CFD of 0.
void RenderDetailTapes(CMirrorWriter& mirror, const stMirrorLayout& layout,
                       const stLmfDetailTapes* pTapes) {
  const stLmfLayout& lmf = LmfLayoutOf(layout);
  AppendCentred(mirror, layout, "IMPRESS\xC3O FITA-DETALHE", lmf.cTitleFill);
  AppendText(mirror, "CFD      DATA       HORA     COOi    COOf");
  if (lmf.bDetailTapeCnpj) AppendText(mirror, "CNPJ");
  if (pTapes == nullptr) return;
  for (int i = 0; i < kLmfDetailTapes && pTapes->iCfd[i] != 0; ++i) {
    CLmfLine line(mirror);
    // The first COO starts after 28 columns in every layout: 6 for the CFD, a blank, 19 for date
    // and time, the mark and a blank. The second starts after 36 columns with six-digit COOs and
    // after 39 with layout C's nine digits, under the same heading.
    line->Text(Counter(pTapes->iCfd[i], kCounterDigits))
        .Text(" ")
        .Text(DateTime(pTapes->iDay[i], pTapes->iSeconds[i]));
    line.Mark(pTapes->cTimeMark[i]);
    line->Text(" ")
        .Text(Counter(pTapes->iFirstCoo[i], lmf.iDetailTapeCooDigits))
        .Text("  ")
        .Text(Counter(pTapes->iLastCoo[i], lmf.iDetailTapeCooDigits));
    line.Append();
    // Each print gets its CNPJ line even when the slot is empty, so prints keep a steady two lines
    // in layouts A and B.
    if (lmf.bDetailTapeCnpj) AppendText(mirror, SlotBytes(pTapes->szCnpj[i]));
  }
}

// The parameter points to a whole array, so its length is part of the type and a shorter array
// does not compile. The list ends at the first user whose CRO is 0, and the user number printed is
// the position in the array plus one, not a stored value.
void RenderUsers(CMirrorWriter& mirror, const stMirrorLayout& layout,
                 const stLmfUser (*pUsers)[kLmfUsers]) {
  AppendCentred(mirror, layout, "USU\xC1RIOS", ' ');
  if (pUsers == nullptr) return;
  const int iWidth = layout.iWidth;
  for (int i = 0; i < kLmfUsers && (*pUsers)[i].iCro != 0; ++i) {
    const stLmfUser& user = (*pUsers)[i];
    // Blank lines go between users and not after the last: three users take 3 x 5 lines and 2
    // blanks, 17 in all.
    if (i > 0) AppendEmptyLine(mirror);
    CLmfLine line(mirror);
    line->Text("Usu\xE1rio:")
        .Text(Counter(i + 1, kUserDigits))
        .Text(" CRO:")
        .Text(Counter(user.iCro, kCroDigits))
        .RightAt(DateTime(user.iDay, user.iSeconds), iWidth);
    line.Append();
    line->Text("CNPJ:").RightAt(SlotBytes(user.szCnpj), iWidth);
    line.Append();
    line->Text("IE  :").RightAt(SlotBytes(user.szIe), iWidth);
    line.Append();
    line->Text("IM  :").RightAt(SlotBytes(user.szIm), iWidth);
    line.Append();
    line->Text("GT  :").RightAt(MirrorAmountText(user.llGt), iWidth);
    line.Append();
  }
}

// --- Reductions and totals ---

void RenderReductionsHeader(CMirrorWriter& mirror, const stMirrorLayout& layout, int32_t iUser,
                            int32_t iContinued) {
  const stLmfLayout& lmf = LmfLayoutOf(layout);
  // A continued heading drops just the title; the user line, the legend and the closing rule are
  // printed again.
  if (iContinued == 0) AppendCentred(mirror, layout, lmf.szReductionsTitle, lmf.cTitleFill);
  if (lmf.bReductionsUserLine) {
    AppendCentred(mirror, layout, "Usu\xE1rio:" + Counter(iUser, kUserDigits), ' ');
  }
  for (int i = 0; i < lmf.iReductionsHeadingLines; ++i) {
    AppendText(mirror, lmf.ppszReductionsHeading[i]);
  }
  AppendFilled(mirror, layout, '-');
}

// The used slots as "code=amount" items, as many to a line as fit within iLimit columns, each
// followed by one blank while the line has room for it.
template <size_t nSlots, size_t nCode>
void RenderTotalizerLines(CMirrorWriter& mirror, int iLimit,
                          const char (&acCode)[nSlots][nCode], const int64_t (&allAmount)[nSlots]) {
  CLmfLine line(mirror);
  for (size_t i = 0; i < nSlots; ++i) {
    // An amount of 0 marks a slot as unused whatever its code says. Used slots may lie after
    // unused ones, so the loop skips instead of stopping; negative amounts are printed.
    if (allAmount[i] == 0) continue;
    std::string sItem(SlotBytes(acCode[i]));
    sItem += "=" + MirrorAmountText(allAmount[i]);
    // Length includes the blank after the previous item. With a limit of 56 and items of 18
    // columns, the second is tested as 19+18=37 and the third as 38+18=56, which still fits; a
    // fourth starts a new line. The test for a non-empty line keeps an item wider than the limit
    // from producing an empty line before it.
    if (line->Length() > 0 && line->Length() + static_cast<int>(sItem.size()) > iLimit) {
      line.Append();
    }
    line->Text(sItem);
    // An item may end at the last column the buffer can hold, and then there is no room for the
    // blank.
    if (line->Length() < kLineColumns) line->Blanks(1);
  }
  // With no used slot nothing is printed at all, not even an empty line.
  if (line->Length() > 0) line.Append();
}

// The "T" slots ordered among themselves and the "S" slots among themselves, by amount from the
// largest down, equal amounts by rate from the highest down; every other slot keeps its place.
template <size_t nSlots, size_t nCode>
void OrderTaxSlots(char (&acCode)[nSlots][nCode], int32_t (&aiRate)[nSlots],
                   int64_t (&allAmount)[nSlots]) {
  // One exchange pass per group, comparing a slot only with later slots of the same group. From T
  // 100, F 50, T 300 the first and third slots trade places and F stays in the middle, giving T
  // 300, F 50, T 100. An unused slot with an empty code belongs to neither group and does not
  // move.
  for (char cGroup : {'T', 'S'}) {
    for (size_t i = 0; i < nSlots; ++i) {
      // Only the first character of the code counts. The test holds for the whole inner loop,
      // since slot i is exchanged only with slots of the same group.
      if (acCode[i][0] != cGroup) continue;
      for (size_t j = i + 1; j < nSlots; ++j) {
        if (acCode[j][0] != cGroup) continue;
        // Both comparisons are strict, so two slots with equal amount and equal rate are not
        // exchanged.
        if (allAmount[i] < allAmount[j] ||
            (allAmount[i] == allAmount[j] && aiRate[i] < aiRate[j])) {
          // A slot is spread over three parallel arrays, so all three must be swapped together or
          // an amount would end up beside another slot's code. std::swap on the code exchanges the
          // whole character array, not a pointer.
          std::swap(acCode[i], acCode[j]);
          std::swap(aiRate[i], aiRate[j]);
          std::swap(allAmount[i], allAmount[j]);
        }
      }
    }
  }
}

void AppendGrossSaleLine(CMirrorWriter& mirror, int64_t llGrossSale) {
  CLmfLine line(mirror);
  line->Text("Venda Bruta(R$)").RightAt(MirrorAmountText(llGrossSale), kGrossSaleColumn);
  line.Append();
}

// A null record does not skip the section, as it does in the list renderers: the reduction line
// and the closing blank line are printed from an empty record.
void RenderReductionAB(CMirrorWriter& mirror, const stMirrorLayout& layout,
                       const stLmfReduction* pReduction) {
  static const stLmfReduction kEmpty{};
  if (pReduction == nullptr) pReduction = &kEmpty;
  const stLmfLayout& lmf = LmfLayoutOf(layout);
  const stLmfReduction& reduction = *pReduction;
  CLmfLine line(mirror);
  line->Text(Counter(reduction.iCrz, kCrzDigits))
      .Text(" ")
      .Text(Counter(reduction.iCro, kCroDigits))
      .Text(" ")
      .Text(Counter(reduction.iCoo, kCounterDigits))
      .Text(" ")
      .Text(DateTime(reduction.iDay, reduction.iSeconds));
  // The mark goes in before the gross sale is placed. As the sale is aligned to end at the
  // layout's width, the extra column in layout B does not shift it.
  if (lmf.bReductionMark) line.Mark(reduction.cMark);
  line->RightAt(MirrorAmountText(reduction.llGrossSale), layout.iWidth);
  line.Append();
  RenderTotalizerLines(mirror, lmf.iTotalizerLimit, reduction.szTotalizerCode,
                       reduction.llAmount);
  AppendEmptyLine(mirror);
}

// Prints two fixed lines, then the totalisers, where layouts A and B need one fixed line. It
// serves layout C alone and so reads that descriptor directly.
void RenderReductionLineC(CMirrorWriter& mirror, const stLmfReductionC* pReduction) {
  static const stLmfReductionC kEmpty{};
  if (pReduction == nullptr) pReduction = &kEmpty;
  const stLmfReductionC& reduction = *pReduction;
  CLmfLine line(mirror);
  // Under the heading's columns: CRZ, TR, CRO, COO, date and time; then CFC and the gross sale.
  line->Text(Counter(reduction.iCrz, kCrzDigits))
      .Blanks(5)
      .Text(Counter(reduction.sReductionType, kTrDigits))
      .Blanks(9)
      .Text(Counter(reduction.iCro, kCroDigits))
      .Blanks(3)
      .Text(Counter(reduction.iCoo, kLongCounterDigits))
      .Blanks(2)
      .Text(DateTime(reduction.iDay, reduction.iSeconds));
  // The fields and gaps before the mark add up to 4+5+1+9+3+3+9+2+19=55 columns, so the mark is
  // column 56. Widening a field needs a narrower gap beside it to keep the line within its width.
  line.Mark(reduction.cMark);
  line.Append();
  line->Text(Counter(reduction.iCfc, kCfcDigits))
      .Text(" ")
      .RightAt(MirrorAmountText(reduction.llGrossSale), kGrossSaleColumn);
  line.Append();
  RenderTotalizerLines(mirror, kLmfLayoutC.iTotalizerLimit, reduction.szTotalizerCode,
                       reduction.llAmount);
  AppendEmptyLine(mirror);
}

// A template because layout C has a record type of its own; both types must offer the same member
// names. The slots are ordered before they are rendered, since the renderer prints them in array
// order.
template <typename tMonth>
void RenderMonthTotal(CMirrorWriter& mirror, const stMirrorLayout& layout, tMonth* pTotal) {
  // A fresh, writable local stands in for a null record: ordering the slots writes to the record,
  // so a shared constant one would not do here.
  tMonth empty{};
  tMonth& total = pTotal != nullptr ? *pTotal : empty;
  AppendText(mirror, "Total do m\xEAs " + std::string(SlotBytes(total.szMonthName)) + " de " +
                         std::to_string(total.iYear) + ":");
  AppendGrossSaleLine(mirror, total.llGrossSale);
  OrderTaxSlots(total.szTotalizerCode, total.iRate, total.llAmount);
  RenderTotalizerLines(mirror, LmfLayoutOf(layout).iTotalizerLimit, total.szTotalizerCode,
                       total.llAmount);
  AppendEmptyLine(mirror);
}

// Follows the month total's steps, but takes its title from the descriptor and adds no blank line
// at the end.
template <typename tPeriod>
void RenderPeriodTotal(CMirrorWriter& mirror, const stMirrorLayout& layout, tPeriod* pTotal) {
  tPeriod empty{};
  tPeriod& total = pTotal != nullptr ? *pTotal : empty;
  const stLmfLayout& lmf = LmfLayoutOf(layout);
  AppendText(mirror, lmf.szPeriodTitle);
  AppendGrossSaleLine(mirror, total.llGrossSale);
  OrderTaxSlots(total.szTotalizerCode, total.iRate, total.llAmount);
  RenderTotalizerLines(mirror, lmf.iTotalizerLimit, total.szTotalizerCode, total.llAmount);
}

// --- General data ---

// "0=X, 1=Y, ..., 9=Z" of a GT coding word.
void AppendGtDigits(CMirrorWriter& mirror, const char (&acWord)[kGtDigits]) {
  // The word is an array of exactly ten characters, indexed by the digit it codes, and needs no
  // terminator. The line takes 48 columns: ten items of 3 and nine separators of 2.
  CLmfLine line(mirror);
  for (int iDigit = 0; iDigit < kGtDigits; ++iDigit) {
    if (iDigit > 0) line->Text(", ");
    line->Text(std::to_string(iDigit)).Text("=");
    line.Mark(acWord[iDigit]);
  }
  line.Append();
}

void AppendMemoryLowRule(CMirrorWriter& mirror, const stMirrorLayout& layout) {
  AppendFilled(mirror, layout, '_');
}

void RenderGeneralDataAB(CMirrorWriter& mirror, const stMirrorLayout& layout,
                         const stLmfGeneralData* pData) {
  static const stLmfGeneralData kEmpty{};
  if (pData == nullptr) pData = &kEmpty;
  const stLmfGeneralData& data = *pData;
  const stLmfLayout& lmf = LmfLayoutOf(layout);
  // This one line serves all the lists below, while AppendText and AppendCentred write lines of
  // their own straight to the mirror. It must therefore be appended before they are called, or its
  // text would come out after theirs.
  CLmfLine line(mirror);

  line->Text("N\xFAmero de Redu\xE7\xF5" "es Restantes:")
      .RightAt(std::to_string(data.iReductionsLeft), layout.iWidth);
  line.Append();
  if (data.iReductionsLeft < kReductionsLeftWarning) {
    AppendMemoryLowRule(mirror, layout);
    AppendCentred(mirror, layout, "MEM\xD3RIA EM ESGOTAMENTO -", ' ');
    AppendCentred(mirror, layout, "INFORMAR AO CREDENCIADO", ' ');
    AppendMemoryLowRule(mirror, layout);
  }
  AppendCentred(mirror, layout, "DADOS GERAIS", ' ');

  AppendText(mirror, "SOFTWARE B\xC1SICO");
  // An entry at midnight has seconds 0 but still counts through its day. The first undated entry
  // ends the list, and the lists below stop in the same way, each by its own day and seconds.
  for (int i = 0; i < kLmfGeneralEntries && bDated(data.iSbDay[i], data.iSbSeconds[i]); ++i) {
    line->Text(SlotBytes(data.szSbVersion[i])).Text(" ").Text(
        DateTime(data.iSbDay[i], data.iSbSeconds[i]));
    if (lmf.bSbMark) line.Mark(data.cSbMark[i]);
    line.Append();
  }
  for (int i = 0;
       i < kLmfGeneralEntries && bDated(data.iCurrencyDay[i], data.iCurrencySeconds[i]); ++i) {
    line->Text("MOEDA: ").Text(SlotBytes(data.szCurrency[i])).Text(" ").Text(
        DateTime(data.iCurrencyDay[i], data.iCurrencySeconds[i]));
    line.Append();
  }
  for (int i = 0; i < kLmfGeneralEntries && bDated(data.iQtyDay[i], data.iQtySeconds[i]); ++i) {
    line->Text("QUANTIDADE: ").Text(std::to_string(data.iQtyDecimals[i])).Text(" ").Text(
        DateTime(data.iQtyDay[i], data.iQtySeconds[i]));
    line.Append();
  }
  for (int i = 0; i < kLmfGeneralEntries && bDated(data.iUnitDay[i], data.iUnitSeconds[i]);
       ++i) {
    line->Text("VALOR UNIT\xC1RIO: ").Text(std::to_string(data.iUnitDecimals[i])).Text(" ").Text(
        DateTime(data.iUnitDay[i], data.iUnitSeconds[i]));
    line.Append();
  }

  // The first serial is printed even when empty; the others only when present.
  line->Text("MFD:").PadTo(kSerialColumn).Text(SlotBytes(data.szMfdSerial[0]));
  line.Mark(data.cMfdLetter[0]);
  line.Append();
  // These serials carry no dates, so their text decides. With slot 1 empty and slot 2 filled,
  // layout A passes over slot 1 and prints slot 2, while layout B stops at slot 1. A serial of one
  // character is printed in layout A and ends the list in layout B.
  for (int i = 1; i < kLmfGeneralEntries; ++i) {
    std::string_view sSerial = SlotBytes(data.szMfdSerial[i]);
    if (lmf.bSerialsStopAtShort && sSerial.size() < 2) break;
    if (sSerial.empty()) continue;
    // Blanks as wide as the padded "MFD:" label put the further serials directly under the first.
    line->Blanks(kSerialColumn).Text(sSerial);
    line.Mark(data.cMfdLetter[i]);
    line.Append();
  }

  AppendText(mirror, "CODIFICA\xC7\xC3O GT:");
  for (int i = 0; i < kLmfGeneralEntries && bDated(data.iGtWordDay[i], data.iGtWordSeconds[i]);
       ++i) {
    line->Text("a partir de ").Text(DateTime(data.iGtWordDay[i], data.iGtWordSeconds[i]));
    line.Append();
    // The dated line has already been appended, so the coding word comes out on the line below its
    // date.
    AppendGtDigits(mirror, data.szGtWord[i]);
  }
}

// Orders the sections differently from layouts A and B: currencies come before the software
// versions, replacement attempts have a section, and the low-memory warning closes the data
// instead of following the count. Section titles are printed even when their lists are empty.
void RenderGeneralDataC(CMirrorWriter& mirror, const stLmfGeneralData* pData) {
  static const stLmfGeneralData kEmpty{};
  if (pData == nullptr) pData = &kEmpty;
  const stLmfGeneralData& data = *pData;
  const stMirrorLayout& layout = kMirrorLayoutC;
  const char cFill = kLmfLayoutC.cTitleFill;
  CLmfLine line(mirror);

  AppendCentred(mirror, layout, "DADOS GERAIS", cFill);
  line->Text("Qtde Redu\xE7\xF5" "es Restantes:")
      .RightAt(std::to_string(data.iReductionsLeft), layout.iWidth);
  line.Append();
  for (int i = 0;
       i < kLmfGeneralEntries && bDated(data.iCurrencyDay[i], data.iCurrencySeconds[i]); ++i) {
    std::string_view sSymbol = SlotBytes(data.szCurrency[i]);
    // The symbol and its blanks share 16 columns, so the date starts after 23 columns for any
    // symbol that fits: "R$" is followed by 14 blanks. The whole line is 7+16+10+15+8+1=57
    // columns.
    line->Text("MOEDA: ")
        .Text(sSymbol)
        .Blanks(kCurrencyColumns - static_cast<int>(sSymbol.size()))
        .Text(MirrorDateText(data.iCurrencyDay[i]))
        .Blanks(kWideGap)
        .Text(MirrorTimeText(data.iCurrencySeconds[i]));
    line.Mark(data.cCurrencyMark[i]);
    line.Append();
  }

  AppendCentred(mirror, layout, "SOFTWARE B\xC1SICO", cFill);
  for (int i = 0; i < kLmfGeneralEntries && bDated(data.iSbDay[i], data.iSbSeconds[i]); ++i) {
    line->Text(SlotBytes(data.szSbVersion[i]))
        .Blanks(kWideGap)
        .Text(MirrorDateText(data.iSbDay[i]))
        .Blanks(kWideGap)
        .Text(MirrorTimeText(data.iSbSeconds[i]));
    line.Mark(data.cSbMark[i]);
    line.Append();
  }

  AppendCentred(mirror, layout, "TENTATIVAS DE SUBSTITUI\xC7\xC3O DO SB", cFill);
  // The attempts have a bound of their own, kLmfSbAttempts, and must not be walked with the one
  // used for the other lists.
  for (int i = 0;
       i < kLmfSbAttempts && bDated(data.iSbAttemptDay[i], data.iSbAttemptSeconds[i]); ++i) {
    line->Text(MirrorDateText(data.iSbAttemptDay[i]))
        .Blanks(kAttemptGap)
        .Text(MirrorTimeText(data.iSbAttemptSeconds[i]));
    line.Mark(data.cSbAttemptMark[i]);
    line->Blanks(kAttemptCroGap).Text("CRO:").Text(Counter(data.iSbAttemptCro[i], kCroDigits));
    line.Append();
  }

  AppendCentred(mirror, layout, "CODIFICA\xC7\xC3O GT", cFill);
  for (int i = 0; i < kLmfGeneralEntries && bDated(data.iGtWordDay[i], data.iGtWordSeconds[i]);
       ++i) {
    // The gap of 12 after the 11 characters of text brings the date to the same column as in the
    // currency lines, after 23 columns.
    line->Text("a partir de")
        .Blanks(kGtWordGap)
        .Text(MirrorDateText(data.iGtWordDay[i]))
        .Blanks(kWideGap)
        .Text(MirrorTimeText(data.iGtWordSeconds[i]));
    line.Mark(data.cGtWordMark[i]);
    line.Append();
    AppendGtDigits(mirror, data.szGtWord[i]);
  }

  if (data.iReductionsLeft < kReductionsLeftWarning) {
    AppendMemoryLowRule(mirror, layout);
    AppendCentred(mirror, layout, "MEM\xD3RIA FISCAL EM ESGOTAMENTO -", ' ');
    AppendMemoryLowRule(mirror, layout);
  }
}

}  // namespace

// --- Named entries ---

void RenderLmfHeader(CMirrorWriter& mirror, int32_t iRangeStart, int32_t iRangeEnd, int32_t iGnf,
                     int32_t iCrz, int32_t iCro, int32_t iCfd, int32_t iSimplified,
                     int32_t iRangeKind) {
  // RenderHeader takes the range kind before the simplified flag, the reverse of this entry's own
  // parameters. Both are int32_t, so the compiler would not notice a swap. The two zeros fill
  // counters that the four-row table does not print.
  RenderHeader(mirror, kMirrorLayoutA, iRangeStart, iRangeEnd, iRangeKind, iSimplified,
               {iGnf, iCrz, iCro, iCfd, 0, 0});
}

void RenderLmfHeaderC(CMirrorWriter& mirror, int32_t iRangeStart, int32_t iRangeEnd,
                      int32_t iGnf, int32_t iCrz, int32_t iCro, int32_t iCfd,
                      int32_t iCancelledCoupons, int32_t iSbAttempts, int32_t iSimplified,
                      int32_t iRangeKind) {
  // The braced values must follow the row order of kCounterLinesC, with cancelled coupons before
  // attempts.
  RenderHeader(mirror, kMirrorLayoutC, iRangeStart, iRangeEnd, iRangeKind, iSimplified,
               {iGnf, iCrz, iCro, iCfd, iCancelledCoupons, iSbAttempts});
}

void RenderLmfRestartsA(CMirrorWriter& mirror, const stLmfRestarts* pRestarts) {
  RenderRestartsAB(mirror, kMirrorLayoutA, pRestarts);
}

void RenderLmfRestartsB(CMirrorWriter& mirror, const stLmfRestarts* pRestarts) {
  RenderRestartsAB(mirror, kMirrorLayoutB, pRestarts);
}

// Prints one intervention to a line, unlike the paired restarts of layouts A and B, because each
// also carries its type, CRZ and COO. The list ends at the first CRO of 0, and a null record
// leaves just the title and heading.
void RenderLmfRestartsC(CMirrorWriter& mirror, const stLmfRestartsC* pRestarts) {
  const stMirrorLayout& layout = kMirrorLayoutC;
  AppendCentred(mirror, layout, "INTERVEN\xC7\xD5" "ES", kLmfLayoutC.cTitleFill);
  AppendText(mirror, "CRO  TIPO     DATA        HOR          CRZ        COO");
  if (pRestarts == nullptr) return;
  for (int i = 0; i < kLmfRestarts && pRestarts->iCro[i] != 0; ++i) {
    CLmfLine line(mirror);
    // Under the heading's columns: CRO, type, date, time, CRZ and COO.
    line->Text(Counter(pRestarts->iCro[i], kCroDigits)).Blanks(3);
    // The type is stored as an integer holding a character code. It is narrowed to a char and
    // printed through Mark, so it takes one column like the marks do.
    line.Mark(static_cast<char>(pRestarts->iType[i]));
    line->Blanks(4)
        .Text(MirrorDateText(pRestarts->iDay[i]))
        .Blanks(3)
        .Text(MirrorTimeText(pRestarts->iSeconds[i]));
    line.Mark(pRestarts->cTimeMark[i]);
    // After the time mark, which is column 33, two gaps of 3 and two counters of 9 digits bring
    // the line to 57 columns.
    line->Blanks(3)
        .Text(Counter(pRestarts->iCrz[i], kLongCounterDigits))
        .Blanks(3)
        .Text(Counter(pRestarts->iCoo[i], kLongCounterDigits));
    line.Append();
  }
}

void RenderLmfDetailTapesA(CMirrorWriter& mirror, const stLmfDetailTapes* pTapes) {
  RenderDetailTapes(mirror, kMirrorLayoutA, pTapes);
}

void RenderLmfDetailTapesB(CMirrorWriter& mirror, const stLmfDetailTapes* pTapes) {
  RenderDetailTapes(mirror, kMirrorLayoutB, pTapes);
}

void RenderLmfDetailTapesC(CMirrorWriter& mirror, const stLmfDetailTapes* pTapes) {
  RenderDetailTapes(mirror, kMirrorLayoutC, pTapes);
}

void RenderLmfUsersA(CMirrorWriter& mirror, const stLmfUser (*pUsers)[kLmfUsers]) {
  RenderUsers(mirror, kMirrorLayoutA, pUsers);
}

void RenderLmfUsersB(CMirrorWriter& mirror, const stLmfUser (*pUsers)[kLmfUsers]) {
  RenderUsers(mirror, kMirrorLayoutB, pUsers);
}

void RenderLmfUsersC(CMirrorWriter& mirror, const stLmfUser (*pUsers)[kLmfUsers]) {
  RenderUsers(mirror, kMirrorLayoutC, pUsers);
}

// The descriptors of A and B agree on each field that RenderReductionsHeader reads, so layout A's
// stands for both here. If one of those fields ever differs, layout B needs an entry of its own.
void RenderLmfReductionsHeader(CMirrorWriter& mirror, int32_t iUser, int32_t iContinued) {
  RenderReductionsHeader(mirror, kMirrorLayoutA, iUser, iContinued);
}

void RenderLmfReductionsHeaderC(CMirrorWriter& mirror, int32_t iUser, int32_t iContinued) {
  RenderReductionsHeader(mirror, kMirrorLayoutC, iUser, iContinued);
}

void RenderLmfReductionA(CMirrorWriter& mirror, const stLmfReduction* pReduction) {
  RenderReductionAB(mirror, kMirrorLayoutA, pReduction);
}

void RenderLmfReductionB(CMirrorWriter& mirror, const stLmfReduction* pReduction) {
  RenderReductionAB(mirror, kMirrorLayoutB, pReduction);
}

void RenderLmfReductionC(CMirrorWriter& mirror, const stLmfReductionC* pReduction) {
  RenderReductionLineC(mirror, pReduction);
}

void RenderLmfMonthTotalA(CMirrorWriter& mirror, stLmfMonthTotal* pTotal) {
  RenderMonthTotal(mirror, kMirrorLayoutA, pTotal);
}

void RenderLmfMonthTotalB(CMirrorWriter& mirror, stLmfMonthTotal* pTotal) {
  RenderMonthTotal(mirror, kMirrorLayoutB, pTotal);
}

// Instantiates the shared template with layout C's record; the slot counts are deduced from its
// arrays, so they may differ from those of A and B.
void RenderLmfMonthTotalC(CMirrorWriter& mirror, stLmfMonthTotalC* pTotal) {
  RenderMonthTotal(mirror, kMirrorLayoutC, pTotal);
}

void RenderLmfPeriodTotalA(CMirrorWriter& mirror, stLmfPeriodTotal* pTotal) {
  RenderPeriodTotal(mirror, kMirrorLayoutA, pTotal);
}

void RenderLmfPeriodTotalB(CMirrorWriter& mirror, stLmfPeriodTotal* pTotal) {
  RenderPeriodTotal(mirror, kMirrorLayoutB, pTotal);
}

void RenderLmfPeriodTotalC(CMirrorWriter& mirror, stLmfPeriodTotalC* pTotal) {
  RenderPeriodTotal(mirror, kMirrorLayoutC, pTotal);
}

void RenderLmfGeneralDataA(CMirrorWriter& mirror, const stLmfGeneralData* pData) {
  RenderGeneralDataAB(mirror, kMirrorLayoutA, pData);
}

void RenderLmfGeneralDataB(CMirrorWriter& mirror, const stLmfGeneralData* pData) {
  RenderGeneralDataAB(mirror, kMirrorLayoutB, pData);
}

// Takes no layout argument further, as RenderGeneralDataC is bound to kMirrorLayoutC and its
// descriptor.
void RenderLmfGeneralDataC(CMirrorWriter& mirror, const stLmfGeneralData* pData) {
  RenderGeneralDataC(mirror, pData);
}

}  // namespace norvane
