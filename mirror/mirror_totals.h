// Closing lines of a coupon or voucher in the text mirror: subtotal, total, sum and change with
// their rules, discounts and surcharges on the subtotal and their cancellations, payments,
// message lines, free text blocks, the text after a rule and the ready-made line.
//
// The fiscal form flag is nonzero in a fiscal coupon: the amount then ends one column before the
// line's end, which a blank (or "#") closes; in a non-fiscal voucher the amount ends the line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mirror/mirror_layout.h"
#include "mirror/mirror_writer.h"

namespace norvane {

// A rule of blanks followed by dashes; no dashes means no rule.
struct stMirrorRuleLine {
  int iBlanks;
  int iDashes;
};

// What differs between the layouts.
struct stMirrorTotalsLayout {
  stMirrorRuleLine totalRule;
  stMirrorRuleLine subtotalRule;
  const char* szSubtotalLabel;
  const char* szFiscalDiscountHead;  // discount on the subtotal in the fiscal form
  size_t nPaymentTextMax;            // the first additional text of a payment is cut to this
  int iTextLineWidth;                // a text block line longer than this is cut at it
  bool bPadTextLines;                // a line that is not centred is padded to that width
  bool bTextEndsAtLongLine;          // a line that had to be cut ends the block
};

extern const stMirrorTotalsLayout kMirrorTotalsLayoutA;
extern const stMirrorTotalsLayout kMirrorTotalsLayoutB;
extern const stMirrorTotalsLayout kMirrorTotalsLayoutC;

// The totals layout of a mirror layout.
const stMirrorTotalsLayout& MirrorTotalsLayout(const stMirrorLayout& layout);

// A caller's text block is read to at most this many bytes.
constexpr size_t kMirrorTextBlockMax = 65536;
constexpr size_t kMirrorPromoLines = 8;
using MirrorPromoLines = const char* const[kMirrorPromoLines];

// The C renderers always print the fiscal form on 57 columns.
void RenderTotalA(CMirrorWriter& mirror, int32_t iFiscal, int64_t llTotal);
void RenderTotalB(CMirrorWriter& mirror, int32_t iFiscal, int64_t llTotal);
void RenderTotalC(CMirrorWriter& mirror, int64_t llTotal);
void RenderSubtotalA(CMirrorWriter& mirror, int32_t iFiscal, int64_t llSubtotal);
void RenderSubtotalB(CMirrorWriter& mirror, int32_t iFiscal, int64_t llSubtotal);
void RenderSubtotalC(CMirrorWriter& mirror, int64_t llSubtotal);
// 56 columns in every layout.
void RenderChange(CMirrorWriter& mirror, int32_t iFiscal, int64_t llChange);
void RenderSum(CMirrorWriter& mirror, int32_t iFiscal, int64_t llAmount);

// iPercent in hundredths of a percent, 0 when the adjustment was given as a value; iIcms nonzero
// prints the ICMS form of a fiscal discount.
void RenderSubtotalDiscount(CMirrorWriter& mirror, int32_t iFiscal, int32_t iIcms,
                            int32_t iPercent, int64_t llValue);
void RenderSubtotalDiscountC(CMirrorWriter& mirror, int32_t iPercent, int64_t llValue);
void RenderSubtotalSurcharge(CMirrorWriter& mirror, int32_t iFiscal, int32_t iPercent,
                             int64_t llValue);
void RenderSubtotalDiscountCancel(CMirrorWriter& mirror, int32_t iFiscal, int64_t llValue);
void RenderSubtotalSurchargeCancel(CMirrorWriter& mirror, int32_t iFiscal, int64_t llValue);

// The payment line, then each additional text that is not empty on a line of its own.
void RenderPayment(CMirrorWriter& mirror, int32_t iFiscal, const char* szName,
                   const char* szText1, const char* szText2, int64_t llAmount);
void RenderPaymentC(CMirrorWriter& mirror, int32_t iFiscal, const char* szName,
                    const char* szText1, const char* szText2, int64_t llAmount);

// Message lines 1 to 8, each possibly empty or null; lines 9 and 10.
void RenderPromoMessage(CMirrorWriter& mirror, MirrorPromoLines& aszLines);
void RenderPromoMessageC(CMirrorWriter& mirror, MirrorPromoLines& aszLines);
void RenderPromoMessageExtra(CMirrorWriter& mirror, const char* szLine9, const char* szLine10);

// A text of lines separated by line feeds (null renders nothing); iCentre nonzero centres each
// line on 56 columns, in every layout.
void RenderTextBlock(CMirrorWriter& mirror, const char* szText, int32_t iCentre);
void RenderTextBlockC(CMirrorWriter& mirror, const char* szText, int32_t iCentre);
// A rule, then the text on one line or two (characters past the 114th are not shown).
void RenderSeparatedTextC(CMirrorWriter& mirror, const char* szText);
// The line as it is.
void RenderRawLineC(CMirrorWriter& mirror, const char* szLine);

}  // namespace norvane
