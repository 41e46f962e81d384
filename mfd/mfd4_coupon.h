// A generation 4 Cupom Fiscal's item table: what each item sold carries from its record to the
// apportionment of the coupon's subtotal adjustments, its cancellations and the item records
// handed to Sintegra and SPED.
#pragma once

#include <cstdint>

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

// A coupon's running amounts (cents), kept from its start to the next coupon's.
struct stMfd4CouponAmounts {
  int64_t llCouponSubtotal;     // items, less discounts, plus surcharges, less cancellations
  int64_t llSubtotalDiscount;   // in force; 0 when none or cancelled
  int64_t llSubtotalSurcharge;  // in force; 0 when none or cancelled
  int32_t iCouponCoo;           // taken when the coupon's header is sent
};

// What one coupon's discounts, surcharges and cancellations keep while it is read.
struct stMfd4AdjustState {
  bool bSubtotalPending = true;   // the Subtotal record is not sent yet
  bool bCouponCancelled = false;  // a coupon cancellation was read: the coupon ends
  char cAdjustmentOrder = '\0';   // 'D' or 'A': which subtotal adjustment came first; 0 none
  char cDiscountForm = 'V';       // 'V' value or 'P' percentage
  int64_t llDiscountPercent = 0;  // hundredths of a percent
  char cSurchargeForm = 'V';
  int64_t llSurchargePercent = 0;
  // Cancelled subtotal surcharges; 64 bits, where the printer's record kept 32.
  int64_t llCancelledSurcharge = 0;
  bool bItemCancelled = false;         // a whole item was cancelled by its number
  bool bCancellationRead = false;      // a cancellation 1858 was read
  bool bSkipAdjustmentCancel = false;  // an adjustment cancellation only consumes its bytes
  int iReferencedItem = 0;             // the item the last 1858 named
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
// description's terminator. False when the text is unreadable: a tax length of 0, or a field
// that runs past the bytes.
bool bDecodeMfd4ItemText(const uint8_t* p, size_t nSize, stMfd4ItemText& text, size_t* pnUsed);
// The fixed totaliser of a tax byte: "F", "I" or "N" by its top three bits (none otherwise),
// "S" by bit 0, then '2' by bit 1, '3' by bit 2, else '1'.
void FixedTaxSymbol(uint8_t bTaxByte, char (&szSymbol)[16]);

}  // namespace norvane
