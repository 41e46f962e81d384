// Cancellation and linked-document bodies of the text mirror: the marks that close a cancelled
// coupon or voucher, the bodies of a coupon cancellation, a voucher cancellation and a payment
// reversal, and the credit or debit voucher (CCD) with its reversal and reprint forms. The
// document header and footer around them are the mirror frame's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "mirror/mirror_layout.h"
#include "mirror/mirror_writer.h"

namespace norvane {

// The value a label row prints.
enum class eMirrorBodyValue : uint8_t {
  kCoo,          // COO of the referred document
  kCounter,      // its CCF or GNF
  kTotal,        // total of the operation, or purchase value
  kDiscount,     // cancelled discount
  kCcdCount,     // number of CCD cancelled
  kPayment,      // payment or reversed value
  kInstalments,  // number of instalments
  kInstalment,   // number of this instalment
};

// A label, then blanks (iFill less the value's length, none when negative), then the value.
struct stMirrorLabelRow {
  const char* szLabel;
  int iFill;
  eMirrorBodyValue eValue;
};

// What differs between the layouts.
struct stMirrorCancellationLayout {
  std::span<const stMirrorLabelRow> couponRows;   // coupon cancellation body
  std::span<const stMirrorLabelRow> voucherRows;  // voucher cancellation body

  // Payment reversal: the COO row, then a line for each means, "<name><suffix>" and the value
  // after blanks of the fill less the lengths of name and value.
  stMirrorLabelRow reversalCooRow;
  const char* szReversedSuffix;
  const char* szEffectiveSuffix;
  int iReversalMeansFill;

  // Credit or debit voucher.
  bool bReprintOwnLine;    // "REIMPRESSÃO" on a line of its own, not before the copy text
  int32_t iCopyLineFrom;   // the copy line shows from this copy number on
  bool bTitle;             // the title text is centred above the copy line (not in a reversal)
  bool bClosingBlankLine;
  std::span<const stMirrorLabelRow> linkedReversalRows;
  std::span<const stMirrorLabelRow> linkedRows;
};

extern const stMirrorCancellationLayout kMirrorCancellationLayoutA;
extern const stMirrorCancellationLayout kMirrorCancellationLayoutB;
extern const stMirrorCancellationLayout kMirrorCancellationLayoutC;

// The cancellation layout of a mirror layout.
const stMirrorCancellationLayout& MirrorCancellationLayout(const stMirrorLayout& layout);

// 56 columns in every layout.
void RenderCouponCancelled(CMirrorWriter& mirror);
void RenderVoucherCancelled(CMirrorWriter& mirror);

// RenderCouponCancellation serves layouts A and B.
void RenderCouponCancellation(CMirrorWriter& mirror, int32_t iCoo, int32_t iCcf, int64_t llTotal,
                              int64_t llDiscount, int32_t iCcdCount);
void RenderCouponCancellationC(CMirrorWriter& mirror, int32_t iCoo, int32_t iCcf,
                               int64_t llTotal, int64_t llDiscount, int32_t iCcdCount);

// Layout A does not print the number of CCD.
void RenderVoucherCancellationA(CMirrorWriter& mirror, int32_t iCoo, int32_t iGnf,
                                int64_t llTotal, int64_t llDiscount, int32_t iCcdCount);
void RenderVoucherCancellationB(CMirrorWriter& mirror, int32_t iCoo, int32_t iGnf,
                                int64_t llTotal, int64_t llDiscount, int32_t iCcdCount);
void RenderVoucherCancellationC(CMirrorWriter& mirror, int32_t iCoo, int32_t iGnf,
                                int64_t llTotal, int64_t llDiscount, int32_t iCcdCount);

// RenderPaymentReversal serves layouts A and B.
void RenderPaymentReversal(CMirrorWriter& mirror, int32_t iCoo, const char* szReversedName,
                           int64_t llReversed, const char* szEffectiveName, int64_t llEffective);
void RenderPaymentReversalC(CMirrorWriter& mirror, int32_t iCoo, const char* szReversedName,
                            int64_t llReversed, const char* szEffectiveName,
                            int64_t llEffective);

// The CCD body of layouts A and B; iReversal and iReprint are flags.
void RenderLinkedDocument(CMirrorWriter& mirror, int32_t iReversal, int32_t iReprint,
                          int32_t iCopy, int32_t iCoo, int64_t llPurchase, int64_t llPayment,
                          int32_t iInstalments);
// The CCD body of layout C; the title is centred in the form without reversal.
void RenderLinkedDocumentC(CMirrorWriter& mirror, int32_t iReversal, int32_t iReprint,
                           int32_t iCopy, int32_t iCoo, int64_t llTotal, int64_t llPayment,
                           int32_t iInstalments, int32_t iInstalment, const char* szTitle);

}  // namespace norvane
