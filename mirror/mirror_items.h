// Item lines of the text mirror: the items of a fiscal coupon in their one-line and multi-line
// forms, item cancellations, discounts and surcharges on an item and their cancellations, the
// items of a non-fiscal voucher, and the tax-rate legend. Also the line helpers that every body
// renderer (items, totals, cancellations, notices) forms its lines with.
//
// A renderer keeps the layout of its name wherever it is called: the unsuffixed ones write 56
// columns also in a layout C run, the C ones 57.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mirror/mirror_layout.h"
#include "mirror/mirror_text.h"
#include "mirror/mirror_writer.h"

namespace norvane {

// --- Lines shared by the body renderers ---

// One line formed in a buffer of the mirror's line size, cut to 57 characters like every line.
class CMirrorBodyLine {
 public:
  CMirrorBodyLine() : m_line(m_szLine, sizeof m_szLine) {}
  CMirrorBodyLine(const CMirrorBodyLine&) = delete;
  CMirrorBodyLine& operator=(const CMirrorBodyLine&) = delete;

  CMirrorLine& Form() { return m_line; }
  void AppendTo(CMirrorWriter& mirror) const { mirror.AppendLine(m_szLine); }

 private:
  char m_szLine[CMirrorWriter::kMirrorLineSize];
  CMirrorLine m_line;  // after the buffer it writes into
};

// A text appended as one line (cut to 57 characters).
void AppendBodyText(CMirrorWriter& mirror, std::string_view sText);
// A line of iWidth blanks.
void AppendBodyBlankLine(CMirrorWriter& mirror, int iWidth);
// A line of iWidth copies of c.
void AppendBodyRule(CMirrorWriter& mirror, char c, int iWidth);
// sText centred on iWidth columns with cFill.
void AppendBodyCentred(CMirrorWriter& mirror, std::string_view sText, int iWidth, char cFill);
// A label row: the label, iFill less the value's length in blanks (none when negative), the value.
void AppendBodyLabelRow(CMirrorWriter& mirror, std::string_view sLabel, int iFill,
                        std::string_view sValue);
// A discount, surcharge or cancellation line: the head, " " and the percentage text when there is
// one, the amount ending at iEndColumn, then the tail (a blank, "#" or nothing).
void AppendBodyAdjustment(CMirrorWriter& mirror, std::string_view sHead,
                          std::string_view sPercent, std::string_view sAmount, int iEndColumn,
                          std::string_view sTail);

// --- Records ---

// One item of a fiscal coupon.
struct stMirrorItem {
  int32_t iLineForm;          // kMirrorMultiLineForm forces the multi-line form
  int32_t iItem;              // 1 to 999
  const char* szCode;         // at most 14 characters are used
  const char* szDescription;  // at most 233 characters are used
  int64_t llQuantity;
  int32_t iQuantityDecimals;  // 2: hundredths, else thousandths
  const char* szUnit;         // at most 3 characters are used
  int64_t llPrice;
  int32_t iPriceDecimals;     // 3: thousandths of the currency unit, else cents
  const char* szTaxCode;      // at most 7 characters are used ("FS1")
  int32_t iIat;               // read in layouts B and C: 1 prints "A", anything else "T"
  int64_t llTotal;            // cents
};

// The cancellation of an item. A full cancellation comes with iPartial 0, an empty code, unit
// and tax code and zero quantity and price.
struct stMirrorItemCancel {
  int32_t iItem;
  int32_t iPartial;           // nonzero for a partial cancellation
  const char* szCode;
  int64_t llQuantity;
  int32_t iQuantityDecimals;
  const char* szUnit;
  int64_t llPrice;
  int32_t iPriceDecimals;
  const char* szTaxCode;
  int32_t iIat;               // read in layouts B and C
  int64_t llValue;            // cents
};

constexpr int32_t kMirrorMultiLineForm = 2;
constexpr size_t kMirrorItemCodeMax = 14;
constexpr size_t kMirrorDescriptionMax = 233;
constexpr size_t kMirrorUnitMax = 3;
constexpr size_t kMirrorTaxCodeMax = 7;

// The tax-rate legend: 18 slots of 10 bytes, each an entry of at most 9 characters ("F1=18,00%");
// the first empty slot ends the list.
constexpr size_t kMirrorLegendSlots = 18;
constexpr size_t kMirrorLegendSlotSize = 10;
using MirrorLegend = char[kMirrorLegendSlots][kMirrorLegendSlotSize];

// --- What differs between the layouts ---

struct stMirrorItemLayout {
  // Item lines. S is the sum of the lengths of code, description, quantity, unit, price, tax
  // code and total texts.
  int iOneLineExtra;        // the one-line form fits when S + this <= the width
  int iOneLineFill;         // blanks between "X" and the price: this less S
  int iTotalWidth;          // the total text right-aligned in at least this many columns
  int iFirstLineRoom;       // code and description share this many columns on a first line
  int iContinuationWidth;   // a continuation line carries this many description characters
  int iLastPriceFill;       // last line: blanks after the price, less quantity, unit and price
  const char* szTaxGap;     // last line: between the tax code and the IAT letter or fill
  int iLastTotalFill;       // last line: blanks before the total, less tax code and total

  // Item cancellation lines; each dash field ends in "-" right before the value.
  int iFullFill;            // full, no code: blanks less item number and value
  int iFullCodeFill;        // full, with code: blanks after the tax code, less it and the value
  int iPartialTaxFill;      // partial, no code: blanks before the tax code, less quantity, unit
  int iPartialDashField;    // partial, no code: dash field, less tax code and value
  int iCodedTaxFill;        // partial, with code: blanks before the tax code, less the texts
  bool bCodedIat;           // partial, with code: the IAT letter follows the tax code, and a
                            // line without room for the tax code splits in two
  int iCodedDashField;      // partial, with code: dash field, less tax code and value

  // Non-fiscal items.
  bool bDirectionLetter;    // "S" or "E" after the counter
  int iNonFiscalFill;       // blanks before the value, less name, counter and value
  bool bNamedCancel;        // a cancellation shows the totaliser's name on a line of its own
  int iNonFiscalCancelFill; // one-line cancellation: blanks less item number and value
};

extern const stMirrorItemLayout kMirrorItemLayoutA;
extern const stMirrorItemLayout kMirrorItemLayoutB;
extern const stMirrorItemLayout kMirrorItemLayoutC;

// The item layout of a mirror layout.
const stMirrorItemLayout& MirrorItemLayout(const stMirrorLayout& layout);

// --- Renderers ---

void RenderItem(CMirrorWriter& mirror, const stMirrorItem& item);
void RenderItemB(CMirrorWriter& mirror, const stMirrorItem& item);
void RenderItemC(CMirrorWriter& mirror, const stMirrorItem& item);

// RenderItemCancel also writes the full cancellations of layouts B and C.
void RenderItemCancel(CMirrorWriter& mirror, const stMirrorItemCancel& cancel);
void RenderItemCancelB(CMirrorWriter& mirror, const stMirrorItemCancel& cancel);
void RenderItemCancelC(CMirrorWriter& mirror, const stMirrorItemCancel& cancel);

// 56 columns in every layout. iPercent is in hundredths of a percent, 0 when given as a value.
void RenderItemDiscount(CMirrorWriter& mirror, int32_t iItem, int32_t iPercent, int64_t llValue);
void RenderItemSurcharge(CMirrorWriter& mirror, int32_t iItem, int32_t iPercent, int64_t llValue);
void RenderItemDiscountCancel(CMirrorWriter& mirror, int32_t iItem, int64_t llValue);
void RenderItemSurchargeCancel(CMirrorWriter& mirror, int32_t iItem, int64_t llValue);
void RenderNonFiscalItemDiscount(CMirrorWriter& mirror, int32_t iItem, int32_t iPercent,
                                 int64_t llValue);
void RenderNonFiscalItemSurcharge(CMirrorWriter& mirror, int32_t iItem, int32_t iPercent,
                                  int64_t llValue);
void RenderNonFiscalItemDiscountCancel(CMirrorWriter& mirror, int32_t iItem, int64_t llValue);
void RenderNonFiscalItemSurchargeCancel(CMirrorWriter& mirror, int32_t iItem, int64_t llValue);

// iCounter is the operation counter; iDirection 0 and 2 print "S", 1 and 3 "E", others nothing.
void RenderNonFiscalItem(CMirrorWriter& mirror, int32_t iItem, const char* szName,
                         int32_t iCounter, int64_t llValue);
void RenderNonFiscalItemC(CMirrorWriter& mirror, int32_t iItem, const char* szName,
                          int32_t iCounter, int64_t llValue, int32_t iDirection);
void RenderNonFiscalItemCancel(CMirrorWriter& mirror, int32_t iItem, const char* szName,
                               int64_t llValue);
void RenderNonFiscalItemCancelC(CMirrorWriter& mirror, int32_t iItem, const char* szName,
                                int64_t llValue);

// 56 columns in every layout; the two behave alike.
void RenderAliquotaLegend(CMirrorWriter& mirror, const MirrorLegend& aszLegend);
void RenderAliquotaLegendB(CMirrorWriter& mirror, const MirrorLegend& aszLegend);

}  // namespace norvane
