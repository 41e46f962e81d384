/*
 * Defines the constant tables that turn one set of renderers into three text layouts, A, B and C.
 * Two mask-width sets come first because the layouts copy them by value into their masks field: A
 * takes its own, B and C share one. The header's extern declarations give the three layouts
 * external linkage, which a namespace-scope const would otherwise lack. Nothing here runs or
 * changes at run time.
 */
#include "mirror/mirror_layout.h"

namespace norvane {

namespace {

// The zero for the grand total is a rule, not a width: A prints that value even in a reduction
// without movement. A field left out of a designated initializer also becomes zero without an
// error, so a new mask width needs an entry in both sets. Entries must follow the declaration
// order of the struct.
constexpr stMirrorMaskWidths kMasksA = {
    .iGrandTotal = 0,
    .iGrossSales = 14,
    .iIcmsCancelDiscount = 13,
    .iIssqnTotal = 14,
    .iIssqnCancelDiscount = 13,
    .iNetSales = 13,
    .iSurcharge = 13,
    .iTaxBase = 13,
    .iTaxBaseTotal = 13,
    .iUntaxed = 13,
    .iNonFiscalValue = 13,
    .iNonFiscalTotal = 13,
    .iNonFiscalAdjust = 13,
    .iPaymentValue = 13,
    .iChange = 13,
};

// Layouts B and C mask the same values with the same widths.
constexpr stMirrorMaskWidths kMasksBC = {
    .iGrandTotal = 19,
    .iGrossSales = 15,
    .iIcmsCancelDiscount = 14,
    .iIssqnTotal = 15,
    .iIssqnCancelDiscount = 14,
    .iNetSales = 15,
    .iSurcharge = 14,
    .iTaxBase = 14,
    .iTaxBaseTotal = 15,
    .iUntaxed = 14,
    .iNonFiscalValue = 14,
    .iNonFiscalTotal = 15,
    .iNonFiscalAdjust = 14,
    .iPaymentValue = 14,
    .iChange = 14,
};

}  // namespace

// The quantity heading is padded by hand to fill iWidth, 56 columns, so a wording change must keep
// its length. \xBA is one byte in a single-byte code page; as UTF-8 it would take two and upset
// byte-counted columns.
const stMirrorLayout kMirrorLayoutA = {
    .cName = 'A',
    .iWidth = 56,
    .iCounterDigits = 6,
    .cItemNumberFill = ' ',
    .bIatColumn = false,
    .bTrimPriceThousandths = false,
    .iHeaderBlankLines = 2,
    .bDetailTapeTitle = true,
    .bCompactIdLine = false,
    .bCentredIdLines = false,
    .szQuantityHeading = "QTD.   UN.     VL UNIT R$              ST     VL ITEM R$",
    .iReportCountersGap = 11,
    .iReportCountersWidth = 55,  // one column short of the line, as the printer printed it
    .bReportBlankLine = true,
    .bCdcCentred = false,
    .eCouponCancelCounter = eMirrorCounter::kCcf,
    .eVoucherCancelCounter = eMirrorCounter::kGnf,
    .szReversalTitle = "ESTORNO MEIO DE PAGAMENTO",
    .szAddressLabel = "END: ",
    .eCodeLine = eMirrorCodeLine::kGroupsOfSix,
    .bIdentificationFlow = false,
    .bLabelledBrand = false,
    .iFooterBlankLines = 3,
    .szPaymentHeading = "N\xBA   Meio de Pagamento",
    .masks = kMasksA,
};

// With bTrimPriceThousandths a price of 2,500 prints as 2,50, while 2,505 keeps its three
// decimals. The heading makes room for IAT by moving ST four columns left of its place in A, so
// the value heading stays put.
const stMirrorLayout kMirrorLayoutB = {
    .cName = 'B',
    .iWidth = 56,
    .iCounterDigits = 6,
    .cItemNumberFill = ' ',
    .bIatColumn = true,
    .bTrimPriceThousandths = true,
    .iHeaderBlankLines = 2,
    .bDetailTapeTitle = true,
    .bCompactIdLine = true,
    .bCentredIdLines = false,
    .szQuantityHeading = "QTD.   UN.     VL UNIT R$          ST IAT     VL ITEM R$",
    .iReportCountersGap = 11,
    .iReportCountersWidth = 56,
    .bReportBlankLine = false,
    .bCdcCentred = false,
    .eCouponCancelCounter = eMirrorCounter::kCcf,
    .eVoucherCancelCounter = eMirrorCounter::kGnf,
    .szReversalTitle = "ESTORNO MEIO DE PAGAMENTO",
    .szAddressLabel = "END: ",
    .eCodeLine = eMirrorCodeLine::kGrouped,
    .bIdentificationFlow = true,
    .bLabelledBrand = false,
    .iFooterBlankLines = 3,
    .szPaymentHeading = "N\xBA   Meio Pagamento",
    .masks = kMasksBC,
};

// With nine counter digits and zero fill, counter 123 prints as 000000123 and item 7 as 007, where
// A and B give 000123 and a 7 after two blanks. In the address label the O ends the escape \xC7; a
// letter from A to F there would be read as part of it.
const stMirrorLayout kMirrorLayoutC = {
    .cName = 'C',
    .iWidth = 57,
    .iCounterDigits = 9,
    .cItemNumberFill = '0',
    .bIatColumn = false,
    .bTrimPriceThousandths = true,
    .iHeaderBlankLines = 1,
    .bDetailTapeTitle = false,
    .bCompactIdLine = true,
    .bCentredIdLines = true,
    .szQuantityHeading = "QTD.   UN.     VL UNIT R$          ST         VL ITEM R$",
    .iReportCountersGap = 8,
    .iReportCountersWidth = 57,
    .bReportBlankLine = false,
    .bCdcCentred = true,
    .eCouponCancelCounter = eMirrorCounter::kCfc,
    .eVoucherCancelCounter = eMirrorCounter::kNfc,
    .szReversalTitle = "ESTORNO DE MEIO DE PAGAMENTO",
    .szAddressLabel = "ENDERE\xC7O: ",
    .eCodeLine = eMirrorCodeLine::kAsIs,
    .bIdentificationFlow = true,
    .bLabelledBrand = true,
    .iFooterBlankLines = 1,
    .szPaymentHeading = "N\xBA   Meio Pagamento",
    .masks = kMasksBC,
};

}  // namespace norvane
