// The Cupom Fiscal of the detail-tape parsers: the coupon's item table and the state that lives
// from the start of one coupon to the start of the next (the cancellation and credit-voucher
// documents in between read it), and the reader of one coupon, which walks its body template by
// template (mfd_cupom.cpp: the frame and the end; mfd_items.cpp: the item operations).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mfd/mfd_item_tax.h"

namespace norvane {

class CMfdCursor;
class CMfdParserCore;

constexpr int kMfdItemCodeSlot = 16;         // 14 characters are kept
constexpr int kMfdItemUnitSlot = 4;
constexpr int kMfdItemDescriptionSlot = 233;
constexpr int kMfdCouponTextLines = 16;
constexpr int kMfdCouponTextLineSlot = 64;
constexpr int kMfdCouponPayments = 51;
constexpr int kMfdCouponLinkedPayments = 51;  // every staged payment may be linked

// One item sold in the coupon.
struct stMfdCouponItem {
  char szCode[kMfdItemCodeSlot];
  int64_t llQuantity;             // in units of its quantity decimals; partial cancellations take it down
  char szUnit[kMfdItemUnitSlot];
  int64_t llUnitPrice;            // in units of its price decimals (the low 32 bits read)
  char szTaxCode[4];              // as the dump gives it: its kind books the day's totals
  stMfdItemTax tax;               // the tax every file states, decided at the sale
  char szDescription[kMfdItemDescriptionSlot];  // code page 850, the one-line mark cleared
  int64_t llNet;                  // cents: after item adjustments and partial cancellations
  int64_t llWorking;              // after the shares of subtotal adjustments
  uint8_t bWorkingSet;
  int64_t llDiscount;
  int64_t llSurcharge;
  int64_t llApportionedDiscount;
  int64_t llApportionedSurcharge;
  int64_t llCancelledAmount;      // the sum of its partial cancellations
  int64_t llCancelledQuantity;    // the same in quantity, thousandths
  uint8_t bCancelled;             // the whole item, or the whole coupon
  int32_t iQuantityDecimals;
  int32_t iPriceDecimals;
  uint8_t bRounding;              // generation 3
};

struct stMfdCouponPayment {
  int32_t iMeans;  // 0-based; -1 for a means number that names none
  int64_t llAmount;
};

// The last coupon or voucher, for the cancellation and credit-voucher documents.
struct stMfdLastDocument {
  int32_t iKind;        // 1 coupon, 2 voucher
  int32_t iCoo;
  int32_t iCcf;         // the GNF of a voucher
  int64_t llTotal;
  int64_t llSubtotalDiscount;
  int64_t llChange;
};

// The credit or debit vouchers issued since the coupon, per payment means.
constexpr int kMfdVoucherMeans = 20;
constexpr int kMfdVoucherCoos = 50;
constexpr int kMfdVoucherLines = 400;
constexpr int kMfdVoucherLineSlot = 60;
struct stMfdCreditVouchers {
  int32_t aaiCoo[kMfdVoucherMeans][kMfdVoucherCoos] = {};  // in issue order; a reversed one is -1
  int32_t aiCount[kMfdVoucherMeans] = {};
  int64_t allLastAmount[kMfdVoucherMeans] = {};             // the payment of the means' last voucher
  int32_t iReversals = 0;
};

// What a coupon leaves in the parser until the next one starts.
struct stMfdCoupon {
  // Items 1 to iItems; entry 0 is never used. Sized by the generation's item table.
  std::vector<stMfdCouponItem> items;
  int iItems = 0;
  int iItemsUsed = 0;  // entries 1 to this may hold an item since the table was last emptied
  int64_t llSubtotal = 0;
  int64_t llSubtotalDiscount = 0;
  int64_t llSubtotalSurcharge = 0;
  char aszLines[kMfdCouponTextLines][kMfdCouponTextLineSlot] = {};
  int32_t iLines = 0;
  stMfdCouponPayment aPayments[kMfdCouponPayments] = {};
  int32_t iPayments = 0;
  stMfdCouponPayment aLinked[kMfdCouponLinkedPayments] = {};
  int32_t iLinked = 0;
  int64_t llStoredChange = 0;
  int64_t llTotalAtFirstPayment = 0;
  int64_t llDocumentSurcharges = 0;
  int64_t llDocumentDiscounts = 0;
  int32_t iDocumentOpen = 0;
  int32_t iHeaderCoo = 0;
  int32_t iHeaderCcf = 0;
  int32_t iCurrentCoo = 0;        // not cleared at the start: the previous coupon's items carry it
  int64_t llPriceScale = 1;
  int64_t llQuantityScale = 1;
  stMfdLastDocument last = {};    // not cleared at the start either
  stMfdCreditVouchers vouchers;
  // The current voucher's lines, kept for its further copies.
  std::vector<std::array<char, kMfdVoucherLineSlot>> voucherLines;
  // The newest voucher emitted and whether a head of kind 1 was emitted at that instant: kept
  // for the whole run (default generation).
  int32_t iLastVoucherDay = -1;
  int32_t iLastVoucherSeconds = -1;
  uint8_t bSameTimeVoucher = 0;

  // Clears everything a new coupon starts without (the current COO and the last document stay).
  void Clear();
  // Empties the entries an item may have filled (not the whole table) and sets iItems to 0.
  void ClearItems();
  // Item n was written.
  void ItemWritten(int n) { iItemsUsed = n > iItemsUsed ? n : iItemsUsed; }
};

// The nSize bytes at p read whole as an item's block (default generation and generation 3: flags,
// tax code, unit, code up to its 0x1B, description), every field in its domain.
bool bMfdItemBlockReads(const uint8_t* p, size_t nSize);

}  // namespace norvane
