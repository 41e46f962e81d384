/*
 * Forms the closing lines of a mirror document and hands them to the CMirrorWriter passed in;
 * apart from constant tables it keeps no state. Renderers that exist for several layouts share one
 * helper, which takes the columns and labels that differ from MirrorTotalsLayout. Lines with an
 * amount meet in AppendAmountLine, the one place that decides where the amount ends in the fiscal
 * and the non-fiscal form. Texts of the caller are cut to a limit before a line is formed from
 * them. The order of calls is the order of the lines in the mirror.
 */
#include "mirror/mirror_totals.h"

#include <string>
#include <string_view>

#include "mirror/mirror_items.h"
#include "mirror/mirror_text.h"

namespace norvane {

namespace {

constexpr size_t kLineTextMax = CMirrorWriter::kMirrorLineSize - 1;  // nothing further shows
// The second text keeps this limit in each layout; the first one follows nPaymentTextMax, 40 or
// 54.
constexpr size_t kSecondPaymentTextMax = 40;
// Shorter than the 56 columns the line is padded to, so at least 14 blanks end such a line.
constexpr size_t kExtraMessageMax = 42;
constexpr int kBodyWidth = 56;          // the unsuffixed renderers, in every layout
constexpr int kTextCentreWidth = 56;    // text blocks centre on 56 columns in every layout
constexpr int kSeparatedWidth = 57;
// Two lines of 57, 114 bytes: this cut lets RenderSeparatedTextC put what follows the first 57 on
// a single second line.
constexpr size_t kSeparatedTextMax = 2 * kSeparatedWidth;

// A discount, surcharge or cancellation on the subtotal.
struct stSubtotalAdjustment {
  const char* szFiscalHead;
  const char* szNonFiscalHead;
  // Joined directly before the amount text: "-" with 150 cents gives "-1,50", an empty sign leaves
  // "1,50".
  const char* szSign;
  const char* szFiscalTail;  // in the last column of the fiscal form
};

// The fiscal head here stands only for a nonzero iIcms; RenderSubtotalDiscountLines replaces it
// otherwise.
constexpr stSubtotalAdjustment kSubtotalIcmsDiscount = {"  DESCONTO-ICMS", "  desconto", "-",
                                                        " "};
constexpr stSubtotalAdjustment kSubtotalSurcharge = {"  ACR\xC9SCIMO", "  acr\xE9scimo", "", "#"};
constexpr stSubtotalAdjustment kSubtotalDiscountCancel = {"  DESCONTO CANCELADO",
                                                          "  desconto cancelado", "", " "};
// Taking back a surcharge lowers the subtotal, hence the minus sign; taking back a discount raises
// it and carries none.
constexpr stSubtotalAdjustment kSubtotalSurchargeCancel = {"  ACR\xC9SCIMO CANCELADO",
                                                           "  acr\xE9scimo cancelado", "-", " "};

bool bFiscalForm(int32_t iFiscal) { return iFiscal != 0; }

// The label, then the amount: ending one column early and followed by sTail in the fiscal form,
// ending the line otherwise.
void AppendAmountLine(CMirrorWriter& mirror, int iWidth, bool bFiscal, std::string_view sHead,
                      std::string_view sPercent, std::string_view sAmount,
                      std::string_view sFiscalTail) {
  // On 56 columns the fiscal amount ends in column 55 and the tail takes column 56. The non-fiscal
  // amount ends in column 56 and gets an empty tail, so the "#" of a surcharge is not printed
  // there.
  AppendBodyAdjustment(mirror, sHead, sPercent, sAmount, bFiscal ? iWidth - 1 : iWidth,
                       bFiscal ? sFiscalTail : std::string_view());
}

void AppendRuleLine(CMirrorWriter& mirror, const stMirrorRuleLine& rule) {
  // Layout C has {0, 0} above its total; without this return a line with no text would be appended
  // there.
  if (rule.iDashes <= 0) return;
  CMirrorBodyLine line;
  line.Form().Blanks(rule.iBlanks).Fill('-', rule.iDashes);
  line.AppendTo(mirror);
}

void RenderTotalLines(CMirrorWriter& mirror, const stMirrorLayout& layout, bool bFiscal,
                      int64_t llTotal) {
  // The rule comes first so that it stands directly above the amount line.
  AppendRuleLine(mirror, MirrorTotalsLayout(layout).totalRule);
  AppendAmountLine(mirror, layout.iWidth, bFiscal, "TOTAL R$", "", MirrorAmountText(llTotal), " ");
}

void RenderSubtotalLines(CMirrorWriter& mirror, const stMirrorLayout& layout, bool bFiscal,
                         int64_t llSubtotal) {
  const stMirrorTotalsLayout& tl = MirrorTotalsLayout(layout);
  AppendRuleLine(mirror, tl.subtotalRule);
  AppendAmountLine(mirror, layout.iWidth, bFiscal, tl.szSubtotalLabel, "",
                   MirrorAmountText(llSubtotal), " ");
}

void RenderSubtotalAdjustment(CMirrorWriter& mirror, const stMirrorLayout& layout, bool bFiscal,
                              const stSubtotalAdjustment& kind, int32_t iPercent,
                              int64_t llValue) {
  // An iPercent of 1000 prints "10,00%"; 0 passes an empty text, which is how the cancellations
  // leave the percentage out. The temporary strings live until the call returns, so the views made
  // from them stay valid during it.
  AppendAmountLine(mirror, layout.iWidth, bFiscal,
                   bFiscal ? kind.szFiscalHead : kind.szNonFiscalHead,
                   iPercent != 0 ? MirrorPercentText(iPercent, 1) : "",
                   kind.szSign + MirrorAmountText(llValue), kind.szFiscalTail);
}

void RenderSubtotalDiscountLines(CMirrorWriter& mirror, const stMirrorLayout& layout,
                                 bool bFiscal, int32_t iIcms, int32_t iPercent, int64_t llValue) {
  // Works on a copy, since the shared table is constant. Only the fiscal head depends on iIcms:
  // the non-fiscal form prints "  desconto" either way.
  stSubtotalAdjustment kind = kSubtotalIcmsDiscount;
  if (iIcms == 0) kind.szFiscalHead = MirrorTotalsLayout(layout).szFiscalDiscountHead;
  RenderSubtotalAdjustment(mirror, layout, bFiscal, kind, iPercent, llValue);
}

void RenderPaymentLines(CMirrorWriter& mirror, const stMirrorLayout& layout, bool bFiscal,
                        const char* szName, const char* szText1, const char* szText2,
                        int64_t llAmount) {
  const stMirrorTotalsLayout& tl = MirrorTotalsLayout(layout);
  AppendAmountLine(mirror, layout.iWidth, bFiscal, ArgumentText(szName, kLineTextMax), "",
                   MirrorAmountText(llAmount), " ");
  // The two blanks put before each text count toward the width: 40 + 2 leaves room on 56 columns,
  // and 54 + 2 = 56 still fits the 57 of layout C. Raising a limit must keep that sum within the
  // layout's width.
  const std::string_view asText[] = {ArgumentText(szText1, tl.nPaymentTextMax),
                                     ArgumentText(szText2, kSecondPaymentTextMax)};
  for (std::string_view sText : asText) {
    // A null text reads as empty, so a payment without additional texts is the amount line alone.
    if (sText.empty()) continue;
    CMirrorBodyLine line;
    line.Form().Text("  ").Text(sText).PadTo(layout.iWidth);
    line.AppendTo(mirror);
  }
}

void AppendPaddedMessage(CMirrorWriter& mirror, const char* szText, size_t nMax, int iWidth) {
  std::string_view sText = ArgumentText(szText, nMax);
  // A null or empty message gives no line at all, not a blank one.
  if (sText.empty()) return;
  CMirrorBodyLine line;
  line.Form().Text(sText).PadTo(iWidth);
  line.AppendTo(mirror);
}

void RenderPromoLines(CMirrorWriter& mirror, const stMirrorLayout& layout,
                      MirrorPromoLines& aszLines) {
  for (const char* szLine : aszLines) {
    // Cut and padding use the same width, so a message fills its line exactly: 56 columns in
    // layout A, 57 in C.
    AppendPaddedMessage(mirror, szLine, static_cast<size_t>(layout.iWidth), layout.iWidth);
  }
}

void RenderTextBlockLines(CMirrorWriter& mirror, const stMirrorLayout& layout,
                          const char* szText, bool bCentre) {
  const stMirrorTotalsLayout& tl = MirrorTotalsLayout(layout);
  const size_t nTextLineWidth = static_cast<size_t>(tl.iTextLineWidth);
  std::string_view sText = ArgumentText(szText, kMirrorTextBlockMax);
  // The step past the line feed ends the loop, because the last line sets nAt to size + 1.
  // "A\n\nB" is read from positions 0, 2 and 3 and gives two lines; a text that ends in a line
  // feed only gets one more empty pass.
  for (size_t nAt = 0; nAt <= sText.size();) {
    size_t nEnd = sText.find('\n', nAt);
    if (nEnd == std::string_view::npos) nEnd = sText.size();
    std::string_view sTextLine = sText.substr(nAt, nEnd - nAt);
    nAt = nEnd + 1;
    if (sTextLine.empty()) continue;  // consecutive line feeds give no line
    // A line of exactly the width is not cut. With 130 characters, width 56 gives pieces of 56 and
    // 56 and leaves 18 for the code below. Layout C writes the first 57 and returns, which drops
    // the other 73 and also the lines after them.
    while (sTextLine.size() > nTextLineWidth) {
      AppendBodyText(mirror, sTextLine.substr(0, nTextLineWidth));
      if (tl.bTextEndsAtLongLine) return;
      sTextLine.remove_prefix(nTextLineWidth);
    }
    // Only what remains after the cuts is centred; the full-width pieces above were appended as
    // they are, whatever bCentre says.
    if (bCentre) {
      AppendBodyCentred(mirror, sTextLine, kTextCentreWidth, ' ');
    } else {
      CMirrorBodyLine line;
      line.Form().Text(sTextLine);
      // Layout C leaves the line at its own length, without trailing blanks.
      if (tl.bPadTextLines) line.Form().PadTo(tl.iTextLineWidth);
      line.AppendTo(mirror);
    }
  }
}

}  // namespace

// Blanks and dashes add up to the line width, 42 + 14 = 56, so the rule ends with the line and
// covers its last 14 columns.
const stMirrorTotalsLayout kMirrorTotalsLayoutA = {
    .totalRule = {42, 14},
    .subtotalRule = {42, 14},
    .szSubtotalLabel = "SUBTOTAL R$",
    .szFiscalDiscountHead = "  DESCONTO",
    .nPaymentTextMax = 40,
    .iTextLineWidth = 56,
    .bPadTextLines = true,
    .bTextEndsAtLongLine = false,
};

// Differs from layout A only in the rules, which cover the right half of the line: 28 + 28 = 56.
const stMirrorTotalsLayout kMirrorTotalsLayoutB = {
    .totalRule = {28, 28},
    .subtotalRule = {28, 28},
    .szSubtotalLabel = "SUBTOTAL R$",
    .szFiscalDiscountHead = "  DESCONTO",
    .nPaymentTextMax = 40,
    .iTextLineWidth = 56,
    .bPadTextLines = true,
    .bTextEndsAtLongLine = false,
};

// Subtotal rule across the full 57 columns and none above the total; the labels are in lower or
// mixed case.
const stMirrorTotalsLayout kMirrorTotalsLayoutC = {
    .totalRule = {0, 0},
    .subtotalRule = {0, 57},
    .szSubtotalLabel = "Subtotal R$",
    .szFiscalDiscountHead = "  desconto",
    .nPaymentTextMax = 54,
    .iTextLineWidth = 57,
    .bPadTextLines = false,
    .bTextEndsAtLongLine = true,
};

const stMirrorTotalsLayout& MirrorTotalsLayout(const stMirrorLayout& layout) {
  switch (layout.cName) {
    case 'B':
      return kMirrorTotalsLayoutB;
    case 'C':
      return kMirrorTotalsLayoutC;
    // A name other than B or C gets the table of layout A, so a new layout without a case here
    // would silently print with A's columns.
    default:
      return kMirrorTotalsLayoutA;
  }
}

void RenderTotalA(CMirrorWriter& mirror, int32_t iFiscal, int64_t llTotal) {
  RenderTotalLines(mirror, kMirrorLayoutA, bFiscalForm(iFiscal), llTotal);
}
void RenderTotalB(CMirrorWriter& mirror, int32_t iFiscal, int64_t llTotal) {
  RenderTotalLines(mirror, kMirrorLayoutB, bFiscalForm(iFiscal), llTotal);
}
// Takes no fiscal flag: the amount ends in column 56 and a blank closes column 57.
void RenderTotalC(CMirrorWriter& mirror, int64_t llTotal) {
  RenderTotalLines(mirror, kMirrorLayoutC, true, llTotal);
}

void RenderSubtotalA(CMirrorWriter& mirror, int32_t iFiscal, int64_t llSubtotal) {
  RenderSubtotalLines(mirror, kMirrorLayoutA, bFiscalForm(iFiscal), llSubtotal);
}
void RenderSubtotalB(CMirrorWriter& mirror, int32_t iFiscal, int64_t llSubtotal) {
  RenderSubtotalLines(mirror, kMirrorLayoutB, bFiscalForm(iFiscal), llSubtotal);
}
void RenderSubtotalC(CMirrorWriter& mirror, int64_t llSubtotal) {
  RenderSubtotalLines(mirror, kMirrorLayoutC, true, llSubtotal);
}

// Has no rule above it and does not look at a layout, so the width comes from kBodyWidth.
void RenderChange(CMirrorWriter& mirror, int32_t iFiscal, int64_t llChange) {
  AppendAmountLine(mirror, kBodyWidth, bFiscalForm(iFiscal), "TROCO R$", "",
                   MirrorAmountText(llChange), " ");
}

void RenderSum(CMirrorWriter& mirror, int32_t iFiscal, int64_t llAmount) {
  const bool bFiscal = bFiscalForm(iFiscal);
  // Here the form changes the label too: the currency sign is printed only in the non-fiscal one.
  AppendAmountLine(mirror, kBodyWidth, bFiscal, bFiscal ? "SOMA" : "SOMA R$", "",
                   MirrorAmountText(llAmount), " ");
}

void RenderSubtotalDiscount(CMirrorWriter& mirror, int32_t iFiscal, int32_t iIcms,
                            int32_t iPercent, int64_t llValue) {
  RenderSubtotalDiscountLines(mirror, kMirrorLayoutA, bFiscalForm(iFiscal), iIcms, iPercent,
                              llValue);
}
void RenderSubtotalDiscountC(CMirrorWriter& mirror, int32_t iPercent, int64_t llValue) {
  // An iIcms of 0 makes the head come from the layout table, "  desconto" in layout C.
  RenderSubtotalDiscountLines(mirror, kMirrorLayoutC, true, 0, iPercent, llValue);
}
void RenderSubtotalSurcharge(CMirrorWriter& mirror, int32_t iFiscal, int32_t iPercent,
                             int64_t llValue) {
  RenderSubtotalAdjustment(mirror, kMirrorLayoutA, bFiscalForm(iFiscal), kSubtotalSurcharge,
                           iPercent, llValue);
}
void RenderSubtotalDiscountCancel(CMirrorWriter& mirror, int32_t iFiscal, int64_t llValue) {
  RenderSubtotalAdjustment(mirror, kMirrorLayoutA, bFiscalForm(iFiscal), kSubtotalDiscountCancel,
                           0, llValue);
}
void RenderSubtotalSurchargeCancel(CMirrorWriter& mirror, int32_t iFiscal, int64_t llValue) {
  RenderSubtotalAdjustment(mirror, kMirrorLayoutA, bFiscalForm(iFiscal),
                           kSubtotalSurchargeCancel, 0, llValue);
}

void RenderPayment(CMirrorWriter& mirror, int32_t iFiscal, const char* szName,
                   const char* szText1, const char* szText2, int64_t llAmount) {
  RenderPaymentLines(mirror, kMirrorLayoutA, bFiscalForm(iFiscal), szName, szText1, szText2,
                     llAmount);
}
void RenderPaymentC(CMirrorWriter& mirror, int32_t iFiscal, const char* szName,
                    const char* szText1, const char* szText2, int64_t llAmount) {
  // Unlike the total and subtotal of layout C, the form follows the caller's iFiscal.
  RenderPaymentLines(mirror, kMirrorLayoutC, bFiscalForm(iFiscal), szName, szText1, szText2,
                     llAmount);
}

void RenderPromoMessage(CMirrorWriter& mirror, MirrorPromoLines& aszLines) {
  RenderPromoLines(mirror, kMirrorLayoutA, aszLines);
}
void RenderPromoMessageC(CMirrorWriter& mirror, MirrorPromoLines& aszLines) {
  RenderPromoLines(mirror, kMirrorLayoutC, aszLines);
}
void RenderPromoMessageExtra(CMirrorWriter& mirror, const char* szLine9, const char* szLine10) {
  AppendPaddedMessage(mirror, szLine9, kExtraMessageMax, kBodyWidth);
  AppendPaddedMessage(mirror, szLine10, kExtraMessageMax, kBodyWidth);
}

void RenderTextBlock(CMirrorWriter& mirror, const char* szText, int32_t iCentre) {
  RenderTextBlockLines(mirror, kMirrorLayoutA, szText, iCentre != 0);
}
void RenderTextBlockC(CMirrorWriter& mirror, const char* szText, int32_t iCentre) {
  RenderTextBlockLines(mirror, kMirrorLayoutC, szText, iCentre != 0);
}

void RenderSeparatedTextC(CMirrorWriter& mirror, const char* szText) {
  std::string_view sText = ArgumentText(szText, kSeparatedTextMax);
  // Tested before the rule is appended, so that a null or empty text leaves no rule standing
  // alone.
  if (sText.empty()) return;
  AppendBodyRule(mirror, '-', kSeparatedWidth);
  AppendBodyText(mirror, sText.substr(0, kSeparatedWidth));
  // A text of 100 characters gives lines of 57 and 43; one of exactly 57 must not get here, or an
  // empty second line would follow.
  if (sText.size() > kSeparatedWidth) AppendBodyText(mirror, sText.substr(kSeparatedWidth));
}

// Goes straight to the writer, which cuts at 57 characters; a null or empty line still gives a
// blank line in the mirror.
void RenderRawLineC(CMirrorWriter& mirror, const char* szLine) { mirror.AppendLine(szLine); }

}  // namespace norvane
