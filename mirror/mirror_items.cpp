/*
 * Forms the body lines of a detail-tape document: items sold, their cancellations, discounts and
 * surcharges, non-fiscal items and the tax-rate legend. The public renderers choose a layout and
 * pass the record to one shared renderer per kind, which reads its column widths from the row
 * MirrorItemLayout picks. Values are turned into texts first and measured; a fill is then a fixed
 * width less those lengths, so changing a text after measuring would shift the line. Lines are
 * built locally and reach the writer in call order. The adjustment lines take constant rows
 * instead of a layout.
 */
#include "mirror/mirror_items.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace norvane {

namespace {

// Numbers wrap at a thousand: item 1000 prints as zero and 1001 as 1.
constexpr int kItemNumberModulus = 1000;
constexpr int kCounterModulus = 10000;     // operation counter of a non-fiscal item
constexpr size_t kLineTextMax = CMirrorWriter::kMirrorLineSize - 1;  // nothing further shows
constexpr int kBodyWidth = 56;             // the unsuffixed renderers, in every layout
// The indent and separators before the tax code take 9 columns (4 + 1 + 1 + 3); with 30 shared by
// the four texts and their blanks, 39 columns precede it.
constexpr int kFullCodeTaxFill = 30;       // the tax code of a full cancellation at column 40
constexpr int kSplitTaxIndent = 35;        // the tax code of a split cancellation at column 36
constexpr int kNamedCancelFill = 38;       // "cancelamento item N" padded to the line
constexpr int kNamedCancelValueFill = 52;  // the name's line: blanks less name and value
constexpr int kLegendEntryRoom = 10;       // an entry is taken while line + this < the width

// Item number text: the number modulo 1000 with "%d".
std::string ItemNumberText(int32_t iItem) { return std::to_string(iItem % kItemNumberModulus); }

// The item number in three columns: "%3d", or "%03d" when the layout fills them with zeros.
std::string ItemNumberColumns(int32_t iItem, char cColumnsFill) {
  char szNumber[16];
  std::snprintf(szNumber, sizeof szNumber, cColumnsFill == '0' ? "%03d" : "%3d",
                iItem % kItemNumberModulus);
  return szNumber;
}

// Thousandths as "2,500", with one minus sign for a negative value.
std::string ThousandthsText(int64_t llValue) {
  // The magnitude is taken without negating the lowest int64_t, which has no positive counterpart:
  // add one, negate, convert, add one back. For -2500 that is 2499 + 1 = 2500.
  uint64_t qwMagnitude = llValue < 0 ? static_cast<uint64_t>(-(llValue + 1)) + 1
                                     : static_cast<uint64_t>(llValue);
  char szText[40];
  // The sign is printed on its own because the whole part may be zero: -500 gives "-0,500", where
  // a signed division would print 0 and put the minus in the decimals.
  std::snprintf(szText, sizeof szText, "%s%" PRIu64 ",%03" PRIu64, llValue < 0 ? "-" : "",
                qwMagnitude / 1000, qwMagnitude % 1000);
  return szText;
}

// Quantity with its trailing zeros dropped, and the comma when nothing follows it: 1500
// thousandths give "1,5", 1000 give "1", 2500 hundredths give "25".
std::string QuantityText(int64_t llQuantity, int32_t iDecimals) {
  std::string sText = iDecimals == 2 ? MirrorAmountText(llQuantity) : ThousandthsText(llQuantity);
  // Stops at the comma, so zeros of the whole part stay: "10,000" becomes "10," and then "10". A
  // zero quantity ends as "0".
  while (sText.size() > 1) {
    char cLast = sText.back();
    if (cLast == '0') {
      sText.pop_back();
    } else {
      if (cLast == ',') sText.pop_back();
      break;
    }
  }
  return sText;
}

// Unit price: with three decimals "2,500", losing one final "0" where the layout trims it.
std::string PriceText(int64_t llPrice, int32_t iDecimals, bool bTrimThousandths) {
  if (iDecimals != 3) return MirrorAmountText(llPrice);
  std::string sText = ThousandthsText(llPrice);
  // Just one digit goes, so at least two decimals remain: "2,500" becomes "2,50", while "2,505"
  // stays.
  if (bTrimThousandths && sText.back() == '0') sText.pop_back();
  return sText;
}

char IatLetter(int32_t iIat) { return iIat == 1 ? 'A' : 'T'; }

// Lengths as int, so that a fill of width less lengths goes negative for long texts instead of
// wrapping round as a size_t would.
int Len(std::string_view sText) { return static_cast<int>(sText.size()); }

// Blanks, then "-" at the right end of a field of iField characters (just "-" when the field
// has no room for blanks).
void DashField(CMirrorLine& line, int iField) { line.Blanks(iField - 1).Text("-"); }

// The texts of an item as its lines print them.
struct stItemTexts {
  // These three are views into the record's strings, so the record has to outlive the texts; the
  // description is a copy because its last character may be changed.
  std::string_view sCode, sUnit, sTax;
  std::string sDescription, sQuantity, sPrice;
};

stItemTexts ItemTexts(const char* szCode, const char* szDescription, int64_t llQuantity,
                      int32_t iQuantityDecimals, const char* szUnit, int64_t llPrice,
                      int32_t iPriceDecimals, const char* szTaxCode, bool bTrimThousandths) {
  stItemTexts texts;
  texts.sCode = ArgumentText(szCode, kMirrorItemCodeMax);
  texts.sDescription = ArgumentText(szDescription, kMirrorDescriptionMax);
  // A final 0x7F of the printed description shows as a blank.
  if (!texts.sDescription.empty() && texts.sDescription.back() == '\x7F') {
    texts.sDescription.back() = ' ';
  }
  texts.sUnit = ArgumentText(szUnit, kMirrorUnitMax);
  texts.sTax = ArgumentText(szTaxCode, kMirrorTaxCodeMax);
  texts.sQuantity = QuantityText(llQuantity, iQuantityDecimals);
  texts.sPrice = PriceText(llPrice, iPriceDecimals, bTrimThousandths);
  return texts;
}

// --- Items ---

void RenderItemLines(CMirrorWriter& mirror, const stMirrorLayout& layout,
                     const stMirrorItem& item) {
  const stMirrorItemLayout& il = MirrorItemLayout(layout);
  const int iWidth = layout.iWidth;
  stItemTexts t = ItemTexts(item.szCode, item.szDescription, item.llQuantity,
                            item.iQuantityDecimals, item.szUnit, item.llPrice, item.iPriceDecimals,
                            item.szTaxCode, layout.bTrimPriceThousandths);
  std::string sNumber = ItemNumberColumns(item.iItem, layout.cItemNumberFill);
  std::string sTotal = MirrorAmountText(item.llTotal);
  // Padding comes before the lengths are taken, so ltot counts these blanks and the fills stay
  // right. With a width of 0, as in layouts B and C, nothing is added.
  if (Len(sTotal) < il.iTotalWidth) {
    sTotal.insert(0, static_cast<size_t>(il.iTotalWidth - Len(sTotal)), ' ');
  }
  const char cIat = IatLetter(item.iIat);
  const int lc = Len(t.sCode), ld = Len(t.sDescription), lq = Len(t.sQuantity),
            lu = Len(t.sUnit), lp = Len(t.sPrice), lt = Len(t.sTax), ltot = Len(sTotal);
  const int iSum = lc + ld + lq + lu + lp + lt + ltot;

  // iOneLineExtra is the fixed characters plus one blank. In layout A, without the IAT letter,
  // these are 11 + 1: texts of 24 in all pass as 24 + 12 <= 56, get 45 - 24 = 21 blanks after the
  // X, and 11 + 24 + 21 = 56. At 44 a single blank is left; beyond that the item takes several
  // lines.
  if (item.iLineForm != kMirrorMultiLineForm && iSum + il.iOneLineExtra <= iWidth) {
    CMirrorBodyLine line;
    line.Form()
        .Text(sNumber).Text(" ").Text(t.sCode).Text(" ").Text(t.sDescription).Text(" ")
        .Text(t.sQuantity).Text(t.sUnit).Text(" X")
        .Blanks(il.iOneLineFill - iSum)
        .Text(t.sPrice).Text(" ").Text(t.sTax).Text(" ");
    if (layout.bIatColumn) line.Form().Text(std::string_view(&cIat, 1)).Text(" ");
    line.Form().Text(sTotal).Text("#");
    line.AppendTo(mirror);
    return;
  }

  // First line: as much of the description as the code leaves room for.
  const int iRoom = il.iFirstLineRoom - lc;
  const bool bFits = lc + ld <= il.iFirstLineRoom;
  std::string_view sDescription = t.sDescription;
  {
    CMirrorBodyLine line;
    line.Form()
        .Text(sNumber).Text(" ").Text(t.sCode).Text(" ")
        .Text(sDescription.substr(0, static_cast<size_t>(std::max(iRoom, 0))))
        .Blanks(bFits ? iRoom - ld : 0)
        .Text(" ");
    line.AppendTo(mirror);
  }
  if (!bFits) {
    const size_t nChunk = static_cast<size_t>(il.iContinuationWidth);
    // Takes up exactly where the first line stopped, so no character is lost or printed twice:
    // with 37 columns there, a description of 45 puts its last 8 here, behind an indent of 4.
    for (size_t nAt = static_cast<size_t>(std::max(iRoom, 0)); nAt < sDescription.size();
         nAt += nChunk) {
      CMirrorBodyLine line;
      line.Form().Blanks(4).Text(sDescription.substr(nAt, nChunk)).PadTo(4 + il.iContinuationWidth)
          .Text(" ");
      line.AppendTo(mirror);
    }
  }
  // In layout A the 4 + 1 + 3 + 31 columns before the tax code put it at column 40; in B and C a
  // fill of 27 puts it at column 36.
  CMirrorBodyLine last;
  last.Form()
      .Blanks(4).Text(t.sQuantity).Text(" ").Text(t.sUnit).Text(" X ").Text(t.sPrice)
      .Blanks(il.iLastPriceFill - lq - lu - lp)
      .Text(t.sTax).Text(il.szTaxGap);
  if (layout.bIatColumn) last.Form().Text(std::string_view(&cIat, 1));
  last.Form().Blanks(il.iLastTotalFill - lt - ltot).Text(sTotal).Text("#");
  last.AppendTo(mirror);
}

// --- Item cancellations ---

void RenderItemCancelLines(CMirrorWriter& mirror, const stMirrorLayout& layout,
                           const stMirrorItemCancel& cancel) {
  // There are four shapes: full without code on one line; full with code, partial without and
  // partial with code on a heading and a detail line. The last may split its detail when the texts
  // leave no room.
  const stMirrorItemLayout& il = MirrorItemLayout(layout);
  const int iWidth = layout.iWidth;
  // A cancellation trims a price of three decimals in every layout.
  stItemTexts t = ItemTexts(cancel.szCode, "", cancel.llQuantity, cancel.iQuantityDecimals,
                            cancel.szUnit, cancel.llPrice, cancel.iPriceDecimals,
                            cancel.szTaxCode, true);
  std::string sNumber = ItemNumberText(cancel.iItem);
  std::string sValue = MirrorAmountText(cancel.llValue);
  const char cIat = IatLetter(cancel.iIat);
  const int li = Len(sNumber), lc = Len(t.sCode), lq = Len(t.sQuantity), lu = Len(t.sUnit),
            lp = Len(t.sPrice), lt = Len(t.sTax), lv = Len(sValue);
  const bool bPartial = cancel.iPartial != 0;
  const bool bCode = !t.sCode.empty();

  if (!bPartial && !bCode) {
    CMirrorBodyLine line;
    line.Form()
        .Text("    cancelamento de item: ").Text(sNumber).Blanks(il.iFullFill - li - lv)
        .Text("-").Text(sValue).Text(" ");
    line.AppendTo(mirror);
    return;
  }

  {
    CMirrorBodyLine head;
    head.Form()
        .Text(bPartial ? "canc parcial de item: " : "cancelamento de item: ")
        .Text(sNumber).PadTo(iWidth);
    head.AppendTo(mirror);
  }

  CMirrorBodyLine line;
  CMirrorLine& form = line.Form();
  if (!bPartial) {
    form.Blanks(4).Text(t.sCode).Text(" ").Text(t.sQuantity).Text(" ").Text(t.sUnit).Text(" X ")
        .Text(t.sPrice).Blanks(kFullCodeTaxFill - lc - lq - lu - lp)
        .Text(t.sTax).Blanks(il.iFullCodeFill - lt - lv).Text("-").Text(sValue).Text(" ");
  } else if (!bCode) {
    form.Blanks(4).Text(t.sQuantity).Text(" ").Text(t.sUnit)
        .Blanks(il.iPartialTaxFill - lq - lu).Text(t.sTax);
    // DashField gets what tax code and value leave, so the dash ends up against the value: in
    // layout A 39 + 16 + a closing blank = 56.
    DashField(form, il.iPartialDashField - lt - lv);
    form.Text(sValue).Text(" ");
  } else {
    // Four texts of 23 characters together, for instance 13 + 3 + 2 + 5, bring this to 0 in
    // layouts B and C. Layout A has no IAT letter here and stays on one line whatever the sum.
    const int iTaxFill = il.iCodedTaxFill - lc - lq - lu - lp;
    form.Blanks(4).Text(t.sCode).Blanks(4).Text(t.sQuantity).Text(" ").Text(t.sUnit)
        .Text(" X ").Text(t.sPrice);
    if (il.bCodedIat && iTaxFill <= 0) {
      // No room for the tax code: the texts fill their own line and the tax code starts the
      // next one at its column.
      form.PadTo(iWidth);
      // This first half goes out here, so the function has to return below; falling through would
      // append the same line again.
      line.AppendTo(mirror);
      CMirrorBodyLine second;
      second.Form().Blanks(kSplitTaxIndent).Text(t.sTax).Text("  ")
          .Text(std::string_view(&cIat, 1));
      DashField(second.Form(), il.iCodedDashField - lt - lv);
      second.Form().Text(sValue).Text(" ");
      second.AppendTo(mirror);
      return;
    }
    form.Blanks(iTaxFill).Text(t.sTax);
    if (il.bCodedIat) form.Text("  ").Text(std::string_view(&cIat, 1));
    DashField(form, il.iCodedDashField - lt - lv);
    form.Text(sValue).Text(" ");
  }
  line.AppendTo(mirror);
}

// --- Discounts and surcharges on an item ---

// One kind of adjustment line on an item, 56 columns in every layout.
struct stItemAdjustment {
  const char* szHead;   // the line up to the item number
  const char* szSign;   // before the amount
  const char* szMark;   // after the amount, inside its field
  int iEndColumn;       // where the amount field ends
  const char* szTail;   // after the field
};

// The field end and the tail together make 56: 55 with one blank, or 56 with none. The minus or
// plus is a fixed text of the kind, not taken from the value.
constexpr stItemAdjustment kItemDiscount = {"    desconto item ", "-", "", 55, " "};
constexpr stItemAdjustment kItemSurcharge = {"    acr\xE9scimo item ", "+", "#", 56, ""};
constexpr stItemAdjustment kItemDiscountCancel = {"    canc desconto item ", "", "", 55, " "};
constexpr stItemAdjustment kItemSurchargeCancel = {"    canc acr\xE9scimo item ", "-", "", 55,
                                                   " "};
constexpr stItemAdjustment kNonFiscalDiscount = {"    desconto item ", "-", "", 56, ""};
constexpr stItemAdjustment kNonFiscalSurcharge = {"    acr\xE9scimo item ", "", "", 56, ""};
constexpr stItemAdjustment kNonFiscalDiscountCancel = {"    canc desconto item ", "", "", 56, ""};
constexpr stItemAdjustment kNonFiscalSurchargeCancel = {"    canc acr\xE9scimo item ", "-", "",
                                                        56, ""};

// iPercent 0 is the form without a percentage.
void RenderItemAdjustment(CMirrorWriter& mirror, const stItemAdjustment& kind, int32_t iItem,
                          int32_t iPercent, int64_t llValue) {
  std::string sHead = std::string(kind.szHead) + ItemNumberText(iItem);
  std::string sAmount = kind.szSign + MirrorAmountText(llValue) + kind.szMark;
  AppendBodyAdjustment(mirror, sHead, iPercent != 0 ? MirrorPercentText(iPercent, 1) : "",
                       sAmount, kind.iEndColumn, kind.szTail);
}

// --- Non-fiscal items ---

void RenderNonFiscalItemLine(CMirrorWriter& mirror, const stMirrorLayout& layout, int32_t iItem,
                             const char* szName, int32_t iCounter, int64_t llValue,
                             int32_t iDirection) {
  const stMirrorItemLayout& il = MirrorItemLayout(layout);
  std::string_view sName = ArgumentText(szName, kLineTextMax);
  std::string sCounter = std::to_string(iCounter % kCounterModulus);
  std::string sValue = MirrorAmountText(llValue);
  CMirrorBodyLine line;
  line.Form().Text(ItemNumberColumns(iItem, layout.cItemNumberFill)).Text(" ").Text(sName)
      .Text(" CON:").Text(sCounter);
  // In layout C the letter is part of the sum: 3 + 1 + 5 + 3 + 1 fixed columns and the fill of 44
  // make 57. A direction outside 0 to 3 has no letter, and the value then ends a column earlier.
  if (il.bDirectionLetter) {
    const char* szDirection = "";
    if (iDirection == 0 || iDirection == 2) szDirection = "S";
    if (iDirection == 1 || iDirection == 3) szDirection = "E";
    line.Form().Text("   ").Text(szDirection);
  }
  line.Form().Blanks(il.iNonFiscalFill - Len(sName) - Len(sCounter) - Len(sValue)).Text(sValue);
  line.AppendTo(mirror);
}

void RenderNonFiscalItemCancelLines(CMirrorWriter& mirror, const stMirrorLayout& layout,
                                    int32_t iItem, const char* szName, int64_t llValue) {
  const stMirrorItemLayout& il = MirrorItemLayout(layout);
  std::string_view sName = ArgumentText(szName, kLineTextMax);
  std::string sNumber = ItemNumberText(iItem);
  // The minus is part of the text, so Len(sValue) counts it in both fills below.
  std::string sValue = "-" + MirrorAmountText(llValue);
  // With a name and a layout that allows it, number and name take two lines; otherwise the name is
  // left out and one line holds number and value.
  if (il.bNamedCancel && !sName.empty()) {
    CMirrorBodyLine head;
    head.Form().Text("cancelamento item ").Text(sNumber).Blanks(kNamedCancelFill - Len(sNumber));
    head.AppendTo(mirror);
    CMirrorBodyLine line;
    line.Form().Blanks(4).Text(sName)
        .Blanks(kNamedCancelValueFill - Len(sName) - Len(sValue)).Text(sValue);
    line.AppendTo(mirror);
    return;
  }
  CMirrorBodyLine line;
  line.Form().Text("    cancelamento item ").Text(sNumber)
      .Blanks(il.iNonFiscalCancelFill - Len(sNumber) - Len(sValue)).Text(sValue);
  line.AppendTo(mirror);
}

// --- Tax-rate legend ---

void RenderLegendLines(CMirrorWriter& mirror, const MirrorLegend& aszLegend) {
  std::string sLine;
  auto appendPadded = [&]() {
    CMirrorBodyLine line;
    line.Form().Text(sLine).PadTo(kBodyWidth);
    line.AppendTo(mirror);
    sLine.clear();
  };
  // i moves on only when an entry has been placed, so an entry refused goes to the next line. The
  // loop cannot stall, since an emptied line has 0 + 10 < 56. The first empty slot ends the
  // legend, even if later slots are filled.
  for (size_t i = 0; i < kMirrorLegendSlots;) {
    std::string_view sEntry = SlotText(aszLegend[i]);
    if (sEntry.empty()) break;
    // The entry itself is not measured. Entries of 7 characters take 8 with their blank: at 40
    // columns the sixth still goes in, at 48 the seventh starts a new line.
    if (Len(sLine) + kLegendEntryRoom < kBodyWidth) {
      sLine.append(sEntry);
      sLine.push_back(' ');
      ++i;
    } else {
      appendPadded();  // the same entry is tried again on the new line
    }
  }
  // Writes the line still open; an empty legend therefore yields one blank line.
  appendPadded();
}

}  // namespace

// --- Lines shared by the body renderers ---

void AppendBodyText(CMirrorWriter& mirror, std::string_view sText) {
  CMirrorBodyLine line;
  line.Form().Text(sText);
  line.AppendTo(mirror);
}

void AppendBodyBlankLine(CMirrorWriter& mirror, int iWidth) {
  CMirrorBodyLine line;
  line.Form().Blanks(iWidth);
  line.AppendTo(mirror);
}

void AppendBodyRule(CMirrorWriter& mirror, char c, int iWidth) {
  char szRule[CMirrorWriter::kMirrorLineSize];
  // The size includes the terminator. The clamp keeps it inside the local buffer for a wide iWidth
  // and at 1, an empty text, for a negative one.
  FillChars(szRule, c, std::clamp(iWidth + 1, 1, static_cast<int>(sizeof szRule)));
  mirror.AppendLine(szRule);
}

void AppendBodyCentred(CMirrorWriter& mirror, std::string_view sText, int iWidth, char cFill) {
  AppendBodyText(mirror, CenteredText(sText, iWidth, cFill));
}

void AppendBodyLabelRow(CMirrorWriter& mirror, std::string_view sLabel, int iFill,
                        std::string_view sValue) {
  CMirrorBodyLine line;
  line.Form().Text(sLabel).Blanks(iFill - Len(sValue)).Text(sValue);
  line.AppendTo(mirror);
}

void AppendBodyAdjustment(CMirrorWriter& mirror, std::string_view sHead,
                          std::string_view sPercent, std::string_view sAmount, int iEndColumn,
                          std::string_view sTail) {
  CMirrorBodyLine line;
  line.Form().Text(sHead);
  // The separating blank belongs to the percentage, so an empty one leaves no gap; the amount is
  // placed by its end column in either case.
  if (!sPercent.empty()) line.Form().Text(" ").Text(sPercent);
  line.Form().RightAt(sAmount, iEndColumn).Text(sTail);
  line.AppendTo(mirror);
}

// --- Layouts ---

const stMirrorItemLayout kMirrorItemLayoutA = {
    .iOneLineExtra = 12,
    .iOneLineFill = 45,
    .iTotalWidth = 8,  // "%5d,%02d"
    .iFirstLineRoom = 50,
    .iContinuationWidth = 51,
    .iLastPriceFill = 31,
    .szTaxGap = "",
    .iLastTotalFill = 16,
    .iFullFill = 28,
    .iFullCodeFill = 15,
    .iPartialTaxFill = 34,
    .iPartialDashField = 16,
    .iCodedTaxFill = 27,
    .bCodedIat = false,
    .iCodedDashField = 16,
    .bDirectionLetter = false,
    .iNonFiscalFill = 47,
    .bNamedCancel = true,
    .iNonFiscalCancelFill = 34,
};

// The widths of a line must keep adding up when one is changed. The first line of an item, for
// example, is 3 + 1 + 1 + 50 + 1 = 56, its last, with the IAT letter, 4 + 1 + 3 + 27 + 2 + 1 + 17
// + 1 = 56.
const stMirrorItemLayout kMirrorItemLayoutB = {
    .iOneLineExtra = 14,
    .iOneLineFill = 43,
    .iTotalWidth = 0,
    .iFirstLineRoom = 50,
    .iContinuationWidth = 51,
    .iLastPriceFill = 27,
    .szTaxGap = "  ",
    .iLastTotalFill = 17,
    .iFullFill = 28,
    .iFullCodeFill = 15,
    .iPartialTaxFill = 30,
    .iPartialDashField = 20,
    .iCodedTaxFill = 23,
    .bCodedIat = true,
    .iCodedDashField = 17,
    .bDirectionLetter = false,
    .iNonFiscalFill = 47,
    .bNamedCancel = true,
    .iNonFiscalCancelFill = 34,
};

// One column wider than A and B: the first line of an item is 3 + 1 + 1 + 51 + 1 = 57, its last,
// without the IAT letter, 4 + 1 + 3 + 27 + 2 + 19 + 1 = 57.
const stMirrorItemLayout kMirrorItemLayoutC = {
    .iOneLineExtra = 12,
    .iOneLineFill = 46,
    .iTotalWidth = 0,
    .iFirstLineRoom = 51,
    .iContinuationWidth = 52,
    .iLastPriceFill = 27,
    .szTaxGap = "  ",
    .iLastTotalFill = 19,
    .iFullFill = 29,
    .iFullCodeFill = 16,
    .iPartialTaxFill = 30,
    .iPartialDashField = 21,
    .iCodedTaxFill = 23,
    .bCodedIat = true,
    .iCodedDashField = 18,
    .bDirectionLetter = true,
    .iNonFiscalFill = 44,
    .bNamedCancel = false,
    .iNonFiscalCancelFill = 35,
};

// Goes by the one-letter name of the layout. Any other name falls back to layout A, so a new
// layout without a case here would be printed with A's widths.
const stMirrorItemLayout& MirrorItemLayout(const stMirrorLayout& layout) {
  switch (layout.cName) {
    case 'B':
      return kMirrorItemLayoutB;
    case 'C':
      return kMirrorItemLayoutC;
    default:
      return kMirrorItemLayoutA;
  }
}

// --- Renderers ---

void RenderItem(CMirrorWriter& mirror, const stMirrorItem& item) {
  RenderItemLines(mirror, kMirrorLayoutA, item);
}
void RenderItemB(CMirrorWriter& mirror, const stMirrorItem& item) {
  RenderItemLines(mirror, kMirrorLayoutB, item);
}
void RenderItemC(CMirrorWriter& mirror, const stMirrorItem& item) {
  RenderItemLines(mirror, kMirrorLayoutC, item);
}

void RenderItemCancel(CMirrorWriter& mirror, const stMirrorItemCancel& cancel) {
  RenderItemCancelLines(mirror, kMirrorLayoutA, cancel);
}
void RenderItemCancelB(CMirrorWriter& mirror, const stMirrorItemCancel& cancel) {
  RenderItemCancelLines(mirror, kMirrorLayoutB, cancel);
}
void RenderItemCancelC(CMirrorWriter& mirror, const stMirrorItemCancel& cancel) {
  RenderItemCancelLines(mirror, kMirrorLayoutC, cancel);
}

void RenderItemDiscount(CMirrorWriter& mirror, int32_t iItem, int32_t iPercent, int64_t llValue) {
  RenderItemAdjustment(mirror, kItemDiscount, iItem, iPercent, llValue);
}
void RenderItemSurcharge(CMirrorWriter& mirror, int32_t iItem, int32_t iPercent,
                         int64_t llValue) {
  RenderItemAdjustment(mirror, kItemSurcharge, iItem, iPercent, llValue);
}
// A cancellation carries no percentage; the 0 passed on selects the form without one.
void RenderItemDiscountCancel(CMirrorWriter& mirror, int32_t iItem, int64_t llValue) {
  RenderItemAdjustment(mirror, kItemDiscountCancel, iItem, 0, llValue);
}
void RenderItemSurchargeCancel(CMirrorWriter& mirror, int32_t iItem, int64_t llValue) {
  RenderItemAdjustment(mirror, kItemSurchargeCancel, iItem, 0, llValue);
}
void RenderNonFiscalItemDiscount(CMirrorWriter& mirror, int32_t iItem, int32_t iPercent,
                                 int64_t llValue) {
  RenderItemAdjustment(mirror, kNonFiscalDiscount, iItem, iPercent, llValue);
}
void RenderNonFiscalItemSurcharge(CMirrorWriter& mirror, int32_t iItem, int32_t iPercent,
                                  int64_t llValue) {
  RenderItemAdjustment(mirror, kNonFiscalSurcharge, iItem, iPercent, llValue);
}
void RenderNonFiscalItemDiscountCancel(CMirrorWriter& mirror, int32_t iItem, int64_t llValue) {
  RenderItemAdjustment(mirror, kNonFiscalDiscountCancel, iItem, 0, llValue);
}
void RenderNonFiscalItemSurchargeCancel(CMirrorWriter& mirror, int32_t iItem, int64_t llValue) {
  RenderItemAdjustment(mirror, kNonFiscalSurchargeCancel, iItem, 0, llValue);
}

void RenderNonFiscalItem(CMirrorWriter& mirror, int32_t iItem, const char* szName,
                         int32_t iCounter, int64_t llValue) {
  // Layout A prints no direction letter, so the -1 is never looked at.
  RenderNonFiscalItemLine(mirror, kMirrorLayoutA, iItem, szName, iCounter, llValue, -1);
}
void RenderNonFiscalItemC(CMirrorWriter& mirror, int32_t iItem, const char* szName,
                          int32_t iCounter, int64_t llValue, int32_t iDirection) {
  RenderNonFiscalItemLine(mirror, kMirrorLayoutC, iItem, szName, iCounter, llValue, iDirection);
}
void RenderNonFiscalItemCancel(CMirrorWriter& mirror, int32_t iItem, const char* szName,
                               int64_t llValue) {
  RenderNonFiscalItemCancelLines(mirror, kMirrorLayoutA, iItem, szName, llValue);
}
void RenderNonFiscalItemCancelC(CMirrorWriter& mirror, int32_t iItem, const char* szName,
                                int64_t llValue) {
  RenderNonFiscalItemCancelLines(mirror, kMirrorLayoutC, iItem, szName, llValue);
}

void RenderAliquotaLegend(CMirrorWriter& mirror, const MirrorLegend& aszLegend) {
  RenderLegendLines(mirror, aszLegend);
}
// Gives the same lines as RenderAliquotaLegend: the legend reads no layout and keeps to 56
// columns.
void RenderAliquotaLegendB(CMirrorWriter& mirror, const MirrorLegend& aszLegend) {
  RenderLegendLines(mirror, aszLegend);
}

}  // namespace norvane
