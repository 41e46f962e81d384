/*
 * Prints the bodies from tables of label rows. Each public function packs its arguments into one
 * stBodyValues and names a mirror layout; the shared body function then fetches that layout's
 * cancellation entry and appends its rows in table order, with ValueText turning the value a row
 * names into text. Wording, order and widths therefore live in the tables, and only the
 * linked-document body also branches on layout flags. Nothing is kept between calls: the lines go
 * to the writer in the order the functions are called.
 */
#include "mirror/mirror_cancellations.h"

#include <string>
#include <string_view>

#include "mirror/mirror_items.h"
#include "mirror/mirror_text.h"

namespace norvane {

namespace {

using enum eMirrorBodyValue;

constexpr int kMarkWidth = 56;   // the two marks, in every layout
constexpr size_t kLineTextMax = CMirrorWriter::kMirrorLineSize - 1;  // nothing further shows
// Counters are printed whole, however wide: a wider one shortens its fill.
constexpr int64_t kWholeCounter = 10000000000LL;
// The CCD count has a width of its own; COO, CCF and GNF take theirs from the layout.
constexpr int kCcdCountDigits = 4;

// One byte per accented letter, as in Latin-1, so bytes and columns agree. A hex escape swallows
// every hex digit after it, so a letter from A to F right behind one would need a split literal.
constexpr const char* kReprint = "REIMPRESS\xC3O";

// The values of one body, each printed by the row that names it.
struct stBodyValues {
  // A value the calling form does not set stays 0; the rows used by that form do not name it.
  int32_t iCoo = 0;
  int32_t iCounter = 0;
  int64_t llTotal = 0;
  int64_t llDiscount = 0;
  int32_t iCcdCount = 0;
  int64_t llPayment = 0;
  int32_t iInstalments = 0;
  int32_t iInstalment = 0;
};

std::string ValueText(const stMirrorLayout& layout, const stBodyValues& values,
                      eMirrorBodyValue eValue) {
  switch (eValue) {
    case kCoo:
      // kWholeCounter lies above the largest int32_t, 2147483647, so no counter reaches it.
      return MirrorCounterText(values.iCoo, layout.iCounterDigits, kWholeCounter);
    case kCounter:
      return MirrorCounterText(values.iCounter, layout.iCounterDigits, kWholeCounter);
    case kTotal:
      return MirrorAmountText(values.llTotal);
    case kDiscount:
      return MirrorAmountText(values.llDiscount);
    case kCcdCount:
      return MirrorCounterText(values.iCcdCount, kCcdCountDigits, kWholeCounter);
    case kPayment:
      return MirrorAmountText(values.llPayment);
    case kInstalments:
      return std::to_string(values.iInstalments);
    case kInstalment:
      return std::to_string(values.iInstalment);
  }
  // Reached only by a value outside the enumeration. Without a default case, a compiler can warn
  // when a new enumerator has no case here.
  return {};
}

void AppendRows(CMirrorWriter& mirror, const stMirrorLayout& layout,
                std::span<const stMirrorLabelRow> rows, const stBodyValues& values) {
  for (const stMirrorLabelRow& row : rows) {
    AppendBodyLabelRow(mirror, row.szLabel, row.iFill, ValueText(layout, values, row.eValue));
  }
}

void RenderCouponCancellationBody(CMirrorWriter& mirror, const stMirrorLayout& layout,
                                  const stBodyValues& values) {
  AppendRows(mirror, layout, MirrorCancellationLayout(layout).couponRows, values);
}

void RenderVoucherCancellationBody(CMirrorWriter& mirror, const stMirrorLayout& layout,
                                   const stBodyValues& values) {
  AppendRows(mirror, layout, MirrorCancellationLayout(layout).voucherRows, values);
}

void RenderPaymentReversalBody(CMirrorWriter& mirror, const stMirrorLayout& layout, int32_t iCoo,
                               const char* szReversedName, int64_t llReversed,
                               const char* szEffectiveName, int64_t llEffective) {
  const stMirrorCancellationLayout& cl = MirrorCancellationLayout(layout);
  stBodyValues values;
  values.iCoo = iCoo;
  // A span of one element sends the single COO row through the same path as the tables.
  AppendRows(mirror, layout, std::span(&cl.reversalCooRow, 1), values);
  struct {
    std::string_view sName;
    const char* szSuffix;
    int64_t llValue;
  } const means[] = {
      {ArgumentText(szReversedName, kLineTextMax), cl.szReversedSuffix, llReversed},
      {ArgumentText(szEffectiveName, kLineTextMax), cl.szEffectiveSuffix, llEffective},
  };
  for (const auto& m : means) {
    std::string sLabel(m.sName);
    sLabel.append(m.szSuffix);
    // The fill covers name, blanks and value, so the name's length comes off first. In layout A a
    // name of 8 characters leaves 42 - 8 = 34; with a value of 5 that is 29 blanks, and 8 + 14
    // (suffix) + 29 + 5 = 56 columns. The cast keeps the subtraction signed: a name longer than
    // the fill gives a negative fill, not a huge unsigned one.
    AppendBodyLabelRow(mirror, sLabel, cl.iReversalMeansFill - static_cast<int>(m.sName.size()),
                       MirrorAmountText(m.llValue));
  }
}

// The CCD body; the C form also has the title and the number of this instalment.
void RenderLinkedDocumentBody(CMirrorWriter& mirror, const stMirrorLayout& layout,
                              bool bReversal, bool bReprint, int32_t iCopy,
                              const stBodyValues& values, const char* szTitle) {
  const stMirrorCancellationLayout& cl = MirrorCancellationLayout(layout);
  const int iWidth = layout.iWidth;
  std::string sCopy = std::to_string(iCopy) + "\xAA VIA";
  // In layouts A and B the reprint mark shares the copy line: copy 2 reads "2ª VIA", and its
  // reprint "REIMPRESSÃO 2ª VIA".
  if (bReprint && !cl.bReprintOwnLine) sCopy = std::string(kReprint) + " " + sCopy;

  if (bReversal) AppendBodyCentred(mirror, "ESTORNO", iWidth, ' ');
  if (bReprint && cl.bReprintOwnLine) AppendBodyCentred(mirror, kReprint, iWidth, ' ');
  if (!bReversal && cl.bTitle) {
    AppendBodyCentred(mirror, ArgumentText(szTitle, kLineTextMax), iWidth, ' ');
  }
  // Layouts A and B start at INT32_MIN, so every copy number shows. Layout C starts at 2: copy 1
  // has no copy line, and its reprint is still marked because the mark has its own line there.
  if (iCopy >= cl.iCopyLineFrom) AppendBodyCentred(mirror, sCopy, iWidth, ' ');
  // A reversal has its own, shorter table; purchase value and instalments are not printed in it.
  AppendRows(mirror, layout, bReversal ? cl.linkedReversalRows : cl.linkedRows, values);
  if (cl.bClosingBlankLine) AppendBodyBlankLine(mirror, iWidth);
}

// Serves coupons and vouchers alike: the CCF or the GNF goes into iCounter, and the row's label
// says which one it is.
stBodyValues CancellationValues(int32_t iCoo, int32_t iCounter, int64_t llTotal,
                                int64_t llDiscount, int32_t iCcdCount) {
  stBodyValues values;
  values.iCoo = iCoo;
  values.iCounter = iCounter;
  values.llTotal = llTotal;
  values.llDiscount = llDiscount;
  values.iCcdCount = iCcdCount;
  return values;
}

// llTotal is the purchase value in layouts A and B and the total of the operation in layout C.
stBodyValues LinkedValues(int32_t iCoo, int64_t llTotal, int64_t llPayment, int32_t iInstalments,
                          int32_t iInstalment) {
  stBodyValues values;
  values.iCoo = iCoo;
  values.llTotal = llTotal;
  values.llPayment = llPayment;
  values.iInstalments = iInstalments;
  values.iInstalment = iInstalment;
  return values;
}

// --- Label rows ---

constexpr const char* kTotalLabel = "Valor total da opera\xE7\xE3o R$";
// The shared labels stand in tables with different fills; changing the length of one means
// changing the fill of every row that uses it.
constexpr const char* kDiscountLabel = "Valor do desconto cancelado R$";
constexpr const char* kCcdLabel = "Quantidade de CCD cancelados:";

// In the tables of layouts A and B, label length plus fill is 56, which puts the end of every
// value in the same column. The total label has 26 characters and a fill of 30: a value of 5 gets
// 25 blanks. A value longer than its fill makes the line wider.
constexpr stMirrorLabelRow kCouponRowsAB[] = {
    {"Cancelamento de Cupom Fiscal (CCF):", 21, kCounter},
    {"COO do Cupom Fiscal cancelado:", 26, kCoo},
    {kTotalLabel, 30, kTotal},
    {kDiscountLabel, 26, kDiscount},
    {kCcdLabel, 27, kCcdCount},
};
// Layout C's tables add up to 57 instead: the same total label of 26 takes a fill of 31.
constexpr stMirrorLabelRow kCouponRowsC[] = {
    {"CCF do Cupom Fiscal cancelado:", 27, kCounter},
    {"COO do Cupom Fiscal cancelado:", 27, kCoo},
    {kTotalLabel, 31, kTotal},
    {kDiscountLabel, 27, kDiscount},
    {kCcdLabel, 28, kCcdCount},
};

constexpr stMirrorLabelRow kVoucherRowsA[] = {
    {"GNF do comprovante cancelado:", 27, kCounter},
    {"COO do comprovante cancelado:", 27, kCoo},
    {kTotalLabel, 30, kTotal},
    {kDiscountLabel, 26, kDiscount},
};
constexpr stMirrorLabelRow kVoucherRowsB[] = {
    {"GNF do comprovante cancelado:", 27, kCounter},
    {"COO do comprovante cancelado:", 27, kCoo},
    {kTotalLabel, 30, kTotal},
    {kDiscountLabel, 26, kDiscount},
    {kCcdLabel, 27, kCcdCount},
};
// The total label is shorter here, 20 characters, so its fill grows to 37 to keep the sum of 57.
constexpr stMirrorLabelRow kVoucherRowsC[] = {
    {"GNF do comprovante cancelado:", 28, kCounter},
    {"COO do comprovante cancelado:", 28, kCoo},
    {"Valor da opera\xE7\xE3o R$", 37, kTotal},
    {kDiscountLabel, 27, kDiscount},
    {kCcdLabel, 28, kCcdCount},
};

constexpr stMirrorLabelRow kLinkedReversalRowsAB[] = {
    {"COO do Comprovante estornado:", 27, kCoo},
    {"Valor estornado R$", 38, kPayment},
};
constexpr stMirrorLabelRow kLinkedRowsAB[] = {
    {"COO do documento vinculado:", 29, kCoo},
    {"Valor da compra R$", 38, kTotal},
    {"Valor do pagamento R$", 35, kPayment},
    {"N\xFAmero de Parcelas:", 37, kInstalments},
};
constexpr stMirrorLabelRow kLinkedReversalRowsC[] = {
    {"COO do Comprovante estornado:", 28, kCoo},
    {"Valor estornado R$", 39, kPayment},
};
// Only this table has a row for the number of this instalment.
constexpr stMirrorLabelRow kLinkedRowsC[] = {
    {"COO do documento vinculado:", 30, kCoo},
    {kTotalLabel, 31, kTotal},
    {"Valor do pagamento R$", 36, kPayment},
    {"Quantidade de Parcelas:", 34, kInstalments},
    {"N\xFAmero desta parcela:", 36, kInstalment},
};

}  // namespace

// The spans only refer to the tables above, which have static storage and so outlive every use.
// These objects stand outside the unnamed namespace because the header declares them extern.
const stMirrorCancellationLayout kMirrorCancellationLayoutA = {
    .couponRows = kCouponRowsAB,
    .voucherRows = kVoucherRowsA,
    .reversalCooRow = {"COO do documento estornado:", 29, kCoo},
    .szReversedSuffix = " estornado R$:",
    .szEffectiveSuffix = " efetivado R$:",
    .iReversalMeansFill = 42,
    .bReprintOwnLine = false,
    .iCopyLineFrom = INT32_MIN,
    .bTitle = false,
    .bClosingBlankLine = true,
    .linkedReversalRows = kLinkedReversalRowsAB,
    .linkedRows = kLinkedRowsAB,
};

// Differs from layout A only in the voucher rows. The coupon, reversal and linked-document
// functions shared by A and B pass kMirrorLayoutA, so whatever they print must stay alike in both
// entries.
const stMirrorCancellationLayout kMirrorCancellationLayoutB = {
    .couponRows = kCouponRowsAB,
    .voucherRows = kVoucherRowsB,
    .reversalCooRow = {"COO do documento estornado:", 29, kCoo},
    .szReversedSuffix = " estornado R$:",
    .szEffectiveSuffix = " efetivado R$:",
    .iReversalMeansFill = 42,
    .bReprintOwnLine = false,
    .iCopyLineFrom = INT32_MIN,
    .bTitle = false,
    .bClosingBlankLine = true,
    .linkedReversalRows = kLinkedReversalRowsAB,
    .linkedRows = kLinkedRowsAB,
};

// The suffixes carry no "R$" here and have 11 characters instead of 14, hence a fill of 46: 11 +
// 46 = 57.
const stMirrorCancellationLayout kMirrorCancellationLayoutC = {
    .couponRows = kCouponRowsC,
    .voucherRows = kVoucherRowsC,
    .reversalCooRow = {"COO do documento estornado:", 30, kCoo},
    .szReversedSuffix = " estornado:",
    .szEffectiveSuffix = " efetivado:",
    .iReversalMeansFill = 46,
    .bReprintOwnLine = true,
    .iCopyLineFrom = 2,
    .bTitle = true,
    .bClosingBlankLine = false,
    .linkedReversalRows = kLinkedReversalRowsC,
    .linkedRows = kLinkedRowsC,
};

// Any name other than B or C gets the entry of layout A.
const stMirrorCancellationLayout& MirrorCancellationLayout(const stMirrorLayout& layout) {
  switch (layout.cName) {
    case 'B':
      return kMirrorCancellationLayoutB;
    case 'C':
      return kMirrorCancellationLayoutC;
    default:
      return kMirrorCancellationLayoutA;
  }
}

// Takes no layout: the mark is centred in 56 columns even in layout C, whose rows are 57 wide.
void RenderCouponCancelled(CMirrorWriter& mirror) {
  AppendBodyBlankLine(mirror, kMarkWidth);
  AppendBodyCentred(mirror, "CUPOM FISCAL CANCELADO", kMarkWidth, ' ');
  AppendBodyBlankLine(mirror, kMarkWidth);
}

void RenderVoucherCancelled(CMirrorWriter& mirror) {
  AppendBodyBlankLine(mirror, kMarkWidth);
  AppendBodyCentred(mirror, "COMPROVANTE N\xC3O-FISCAL", kMarkWidth, ' ');
  AppendBodyCentred(mirror, "CANCELADO", kMarkWidth, ' ');
  AppendBodyBlankLine(mirror, kMarkWidth);
}

void RenderCouponCancellation(CMirrorWriter& mirror, int32_t iCoo, int32_t iCcf, int64_t llTotal,
                              int64_t llDiscount, int32_t iCcdCount) {
  RenderCouponCancellationBody(mirror, kMirrorLayoutA,
                               CancellationValues(iCoo, iCcf, llTotal, llDiscount, iCcdCount));
}
void RenderCouponCancellationC(CMirrorWriter& mirror, int32_t iCoo, int32_t iCcf,
                               int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) {
  RenderCouponCancellationBody(mirror, kMirrorLayoutC,
                               CancellationValues(iCoo, iCcf, llTotal, llDiscount, iCcdCount));
}

void RenderVoucherCancellationA(CMirrorWriter& mirror, int32_t iCoo, int32_t iGnf,
                                int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) {
  // iCcdCount is passed on although layout A's voucher table has no row for it, which keeps the
  // three voucher functions alike.
  RenderVoucherCancellationBody(mirror, kMirrorLayoutA,
                                CancellationValues(iCoo, iGnf, llTotal, llDiscount, iCcdCount));
}
void RenderVoucherCancellationB(CMirrorWriter& mirror, int32_t iCoo, int32_t iGnf,
                                int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) {
  RenderVoucherCancellationBody(mirror, kMirrorLayoutB,
                                CancellationValues(iCoo, iGnf, llTotal, llDiscount, iCcdCount));
}
void RenderVoucherCancellationC(CMirrorWriter& mirror, int32_t iCoo, int32_t iGnf,
                                int64_t llTotal, int64_t llDiscount, int32_t iCcdCount) {
  RenderVoucherCancellationBody(mirror, kMirrorLayoutC,
                                CancellationValues(iCoo, iGnf, llTotal, llDiscount, iCcdCount));
}

void RenderPaymentReversal(CMirrorWriter& mirror, int32_t iCoo, const char* szReversedName,
                           int64_t llReversed, const char* szEffectiveName, int64_t llEffective) {
  RenderPaymentReversalBody(mirror, kMirrorLayoutA, iCoo, szReversedName, llReversed,
                            szEffectiveName, llEffective);
}
void RenderPaymentReversalC(CMirrorWriter& mirror, int32_t iCoo, const char* szReversedName,
                            int64_t llReversed, const char* szEffectiveName,
                            int64_t llEffective) {
  RenderPaymentReversalBody(mirror, kMirrorLayoutC, iCoo, szReversedName, llReversed,
                            szEffectiveName, llEffective);
}

void RenderLinkedDocument(CMirrorWriter& mirror, int32_t iReversal, int32_t iReprint,
                          int32_t iCopy, int32_t iCoo, int64_t llPurchase, int64_t llPayment,
                          int32_t iInstalments) {
  // Any nonzero flag counts as set. The 0 for the instalment number and the empty title are
  // placeholders: layout A has no row for the one and bTitle is false for the other.
  RenderLinkedDocumentBody(mirror, kMirrorLayoutA, iReversal != 0, iReprint != 0, iCopy,
                           LinkedValues(iCoo, llPurchase, llPayment, iInstalments, 0), "");
}
void RenderLinkedDocumentC(CMirrorWriter& mirror, int32_t iReversal, int32_t iReprint,
                           int32_t iCopy, int32_t iCoo, int64_t llTotal, int64_t llPayment,
                           int32_t iInstalments, int32_t iInstalment, const char* szTitle) {
  RenderLinkedDocumentBody(mirror, kMirrorLayoutC, iReversal != 0, iReprint != 0, iCopy,
                           LinkedValues(iCoo, llTotal, llPayment, iInstalments, iInstalment),
                           szTitle);
}

}  // namespace norvane
