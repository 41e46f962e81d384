// The three layouts of the text mirror as data: one renderer per record kind reads what differs
// between layouts from here, so a layout is a row of this table and not a copy of the code.
#pragma once

#include <cstdint>

namespace norvane {

// Second counter of a document's first line ("CCF:", "GNF:", "CFC:", "NFC:").
enum class eMirrorCounter : uint8_t { kNone, kCcf, kGnf, kCfc, kNfc };

// How the footer prints the document code.
enum class eMirrorCodeLine : uint8_t {
  kGroupsOfSix,  // six groups of six characters spread over the line, types 1, 2 and 5 only
  kGrouped,      // grouped by the length of the code on the line, types 1, 2 and 5 only
  kAsIs,         // the code unchanged on a line of its own, every type, when there is one
};

// Widths of the asterisk masks of a reduction without movement; 0 means never masked.
struct stMirrorMaskWidths {
  int iGrandTotal;
  int iGrossSales;
  int iIcmsCancelDiscount;
  int iIssqnTotal;
  int iIssqnCancelDiscount;
  int iNetSales;
  int iSurcharge;          // ICMS and ISSQN surcharge
  int iTaxBase;            // base of a tax line
  int iTaxBaseTotal;       // "Total ICMS", "Total ISSQN"
  int iUntaxed;            // F1, I1, N1, FS1, IS1, NS1
  int iNonFiscalValue;
  int iNonFiscalTotal;     // total of the non-fiscal lines
  int iNonFiscalAdjust;    // non-fiscal surcharge, discount and cancellation
  int iPaymentValue;
  int iChange;             // TROCO
};

struct stMirrorLayout {
  char cName;           // 'A', 'B' or 'C'
  int iWidth;           // columns of a line
  int iCounterDigits;   // COO, CCF, GNF and GRG are printed with this many digits
  char cItemNumberFill; // item number in three columns: ' ' for "%3d", '0' for "%03d"
  bool bIatColumn;      // item lines carry the IAT letter
  bool bTrimPriceThousandths;  // a price of three decimals loses one final "0"

  // Document header.
  int iHeaderBlankLines;        // blank lines above the company lines
  bool bDetailTapeTitle;        // "FITA-DETALHE" and the issue line follow the rule
  bool bCompactIdLine;          // iIdLineMode 0 without IM puts CNPJ and IE on one line
  bool bCentredIdLines;         // registration lines are centred (their own rules)
  const char* szQuantityHeading;     // second heading of a fiscal coupon
  int iReportCountersGap;       // blanks between the GRG and "CER:" fields
  int iReportCountersWidth;     // columns of the report counters line
  bool bReportBlankLine;        // a management report header ends with a blank line
  bool bCdcCentred;             // the "CDC:" line is centred and the header text not printed
  eMirrorCounter eCouponCancelCounter;   // second counter of a coupon cancellation (type 6)
  eMirrorCounter eVoucherCancelCounter;  // second counter of a voucher cancellation (type 7)
  const char* szReversalTitle;  // title of a payment-means reversal (type 7 with a text)

  // Consumer lines.
  const char* szAddressLabel;

  // Document footer.
  eMirrorCodeLine eCodeLine;
  bool bIdentificationFlow;     // brand, model, version, ECF, operator and grand total flow
  bool bLabelledBrand;          // the flow prints "MARCA:" and "MOD.:" on a line of their own
  int iFooterBlankLines;        // blank lines closing the footer

  // Report bodies.
  const char* szPaymentHeading;
  stMirrorMaskWidths masks;
};

extern const stMirrorLayout kMirrorLayoutA;
extern const stMirrorLayout kMirrorLayoutB;
extern const stMirrorLayout kMirrorLayoutC;

}  // namespace norvane
