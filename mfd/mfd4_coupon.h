// A generation 4 Cupom Fiscal's item table: what each item sold carries from its record to the
// apportionment of the coupon's subtotal adjustments, its cancellations and the item records
// handed to Sintegra and SPED.
#pragma once

#include <cstdint>

#include "mfd/mfd4_state.h"
#include "mfd/mfd_item_tax.h"

namespace norvane {

// Items are numbered from 1; slot 0 is never used.
constexpr int kMfd4CouponItems = 1001;
constexpr int kMfd4LastItem = kMfd4CouponItems - 1;

struct stMfd4CouponItem {
  char szCode[16];  // at most 14 characters; an item is present while it is not empty
  // Quantity and unit price keep 64 bits: a five-byte price times a four-byte quantity must be
  // priced again exactly by a partial cancellation.
  int64_t llQuantity;  // units of 10^-d, d the item's quantity decimals; lowered by partial cancellations
  char szUnit[4];
  int64_t llUnitPrice;  // units of 10^-p, p the item's price decimals
  char szTaxSymbol[16];  // "T" or "S" and the rate's letter, or a fixed totaliser such as "F1", "IS2"
  char szDescription[233];
  int64_t llTotal;  // cents, after the item's own adjustments and partial cancellations
  int64_t llNet;    // cents, after its shares of the subtotal adjustments
  uint8_t bNetSet;  // llNet holds the item's value
  int64_t llDiscount;
  int64_t llSurcharge;
  int64_t llApportionedDiscount;
  int64_t llApportionedSurcharge;
  int64_t llCancelledAmount;  // the item's partial cancellations
  uint8_t bCancelled;         // the whole item is cancelled
  // Kept beyond the printer's record: the Sintegra and SPED writers take quantities in
  // thousandths, and SPED's cancelled quantity is a quantity, not the amount cancelled.
  int32_t iQuantityDecimals;
  int64_t llCancelledQuantity;
  // The tax every file states, decided at the sale (mfd/mfd_item_tax.h); the symbol above stays
  // for the tax kind the day's totals book.
  stMfdItemTax tax;
};

inline bool bItemPresent(const stMfd4CouponItem& item) { return item.szCode[0] != '\0'; }

// What an item text holds: its flags byte, tax byte, unit, product code and description.
struct stMfd4ItemText {
  int iTaxLength;        // n, bits 0 to 2 of the flags byte
  uint8_t bTaxByte;      // a fixed totaliser when n is 1, else the rate's letter
  char szUnit[4];        // leading blanks removed
  char szCode[16];       // at most 14 characters
  char szDescription[233];  // code page 850, bit 7 of its first byte cleared
  int iLineForm;         // 1 when that bit was set, else 2
};

// The values of the item being read that its records take, and the number the next item gets.
struct stMfd4ItemCall {
  int iQuantityDecimals;
  int iPriceDecimals;
  bool bRounding;
  int iLineForm;
  char szMirrorTax[16];
  char szXmlTax[16];
  char szCotepeCode[16];
  int iNextItem = 1;
};

// Items get numbers up to 999; one more ends the coupon.
constexpr int kMfd4MaxItemNumber = 999;
constexpr int kMfd4TemplateItemFirst = 575;
constexpr int kMfd4TemplateItemLast = 766;
constexpr int kMfd4TemplateRepeatFirst = 1943;
constexpr int kMfd4TemplateRepeatLast = 1946;
constexpr int kMfd4TemplateDecimals = 1947;

// The coupon's payment block: what its payments were, read again by a credit or debit voucher
// and by the cancellation of the last coupon that follow it.
constexpr int kMfd4CouponPayments = 51;
constexpr int kMfd4LinkedPayments = 50;
struct stMfd4CouponPayments {
  int32_t iCouponOpen;  // 1 from the coupon's header on
  int32_t iMeansIndex[kMfd4CouponPayments];  // counted from 0; -1 for a number that names no means
  int64_t llPaymentAmount[kMfd4CouponPayments];
  int64_t llCouponTotal;  // the subtotal when the first payment came
  int64_t llChange;
  int32_t iPaymentCount;
  int32_t iLinkedMeansIndex[kMfd4LinkedPayments];
  int64_t llLinkedAmount[kMfd4LinkedPayments];
  int32_t iLinkedCount;
  int32_t iCoo;
  int32_t iCcf;
  int32_t iDocumentKind;  // 1 a Cupom Fiscal, 2 a Comprovante Não-Fiscal
  int32_t iGnf;           // of a voucher
  int64_t llDocSurcharge;  // at the first payment, then at the end the rates' document surcharges
  int64_t llDocDiscount;
};

// The credit or debit voucher's state, kept across the vouchers of the last coupon's payments.
constexpr int kMfd4CreditLines = 400;
constexpr int kMfd4CreditLineSize = 61;  // 60 characters
struct stMfd4CreditVoucher {
  int32_t iCopy = 1;          // the printed copy's number
  int32_t iVoucherCount = 0;  // vouchers of the current payment
  int32_t iReprintCount = 0;  // cleared when a coupon or a voucher starts
  int64_t allLastAmount[kMfd4PaymentMeans] = {};  // per payment means: the amount of its last voucher
  char aszLines[kMfd4CreditLines][kMfd4CreditLineSize] = {};
  int32_t iLines = 0;
};

// What one coupon keeps from its start to the next coupon's start (the item table aside).
constexpr int kMfd4FreeTextLines = 16;
constexpr int kMfd4FreeTextLineSize = 64;
struct stMfd4CouponDocument {
  int64_t llCouponSubtotal;  // items, less discounts, plus surcharges, less cancellations
  int64_t llSubtotalDiscount;   // in force; 0 when none or cancelled
  int64_t llSubtotalSurcharge;
  int32_t iCouponCoo;  // taken when the coupon's header is sent; its items are handed off under it
  char szFreeText[kMfd4FreeTextLines][kMfd4FreeTextLineSize];
  int32_t iFreeTextLines;  // may stay above the lines held after they were sent before an event
  stMfd4CouponPayments payments;
  int32_t iItemSlotsUsed;  // the highest slot of the item table the coupon wrote (CouponItemSlot)
};

// The state of one coupon while it is read.
struct stMfd4CouponCall {
  uint8_t bLeadingFlags = 0;  // absent inside a day opening
  int32_t iStartDay = 0;
  int32_t iStartSeconds = 0;
  bool bHeaderSent = false;
  bool bCustomerAfterHeader = false;
  bool bBeforeFirstPayment = true;
  bool bSubtotalPending = true;  // the Subtotal record is still to be sent
  bool bCouponCancelled = false;
  int32_t iPaymentTemplates = 0;
  int64_t llPaidSum = 0;
  char cAdjustmentOrder = 0;  // 'D' or 'A': which subtotal adjustment came first; 0 none
  char cDiscountForm = 'V';   // 'V' value, 'P' percentage
  int64_t llDiscountPercent = 0;  // hundredths of a percent
  char cSurchargeForm = 'V';
  int64_t llSurchargePercent = 0;
  int64_t iCancelledSurcharge = 0;  // 64 bits: the cancelled subtotal surcharges of the coupon
  bool bItemCancelled = false;   // a whole item was cancelled
  bool bCancellationRead = false;
  bool bSkipAdjustmentCancel = false;  // the next adjustment cancellation only consumes its bytes
  int32_t iReferencedItem = 0;
  stMfd4ItemCall item;  // the item being read, and the number the next one gets
  uint8_t bTrailerFlags = 0;
  int32_t iEndDay = 0;
  int32_t iEndSeconds = 0;
  uint8_t bAdditionalCoupon = 0;
};

// What a sub-template handler made of the template it was offered.
enum class eMfd4Sub {
  kNotMine,     // not its template: the next handler of the order is offered it
  kTaken,       // read; a follow-up template it read may be the current one now
  kUnreadable,  // the coupon ends with result 1
  kCouponEnds,  // the coupon was cancelled: it goes to its end
};
class CMfdParser4;
class CMfdCursor;
using Mfd4CouponHandler = eMfd4Sub (CMfdParser4::*)(CMfdCursor& cursor, int& iTemplate, stMfd4CouponCall& call);
// The handlers of a coupon's sub-templates, offered in the order of their rows.
struct stMfd4CouponRow {
  int iFirst;
  int iLast;
  Mfd4CouponHandler handler;
};

// Item numbers that name a slot of the table; any other makes its sub-template unreadable.
inline bool bMfd4ItemSlot(int64_t llItem) { return llItem >= 1 && llItem <= kMfd4LastItem; }

constexpr int kMfd4TemplateAdjustFirst = 1730;
constexpr int kMfd4TemplateAdjustLast = 1735;
constexpr int kMfd4TemplateCancellation = 1858;
constexpr int kMfd4TemplateCancelItem = 1859;
constexpr int kMfd4TemplateCancelItem255 = 1860;
constexpr int kMfd4TemplateCancelItemWide = 1918;
constexpr int kMfd4TemplatePartialFirst = 1884;
constexpr int kMfd4TemplatePartialLast = 1887;
constexpr int kMfd4TemplateAdjustCancelFirst = 1937;
constexpr int kMfd4TemplateAdjustCancelLast = 1942;
constexpr int kMfd4TemplateSeparatedText = 1951;
constexpr int kMfd4TemplateDocumentValue = 1956;

// Decodes the item text in the nSize bytes at p; *pnUsed gets the bytes it took, up to the
// description's terminator. False when the text is unreadable: a tax length of 0 or a field that
// runs past the bytes (*pbCut then true), or a field outside its domain (a flags byte, tax byte,
// unit, code character or packed digit no printer writes, a code longer than its 14 characters).
bool bDecodeMfd4ItemText(const uint8_t* p, size_t nSize, stMfd4ItemText& text, size_t* pnUsed,
                         bool* pbCut = nullptr);
// The fixed totaliser of a tax byte: "F", "I" or "N" by its top three bits (none otherwise),
// "S" by bit 0, then '2' by bit 1, '3' by bit 2, else '1'.
void FixedTaxSymbol(uint8_t bTaxByte, char (&szSymbol)[16]);

}  // namespace norvane
