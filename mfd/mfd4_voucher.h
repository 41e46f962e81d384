// A generation 4 Comprovante Não-Fiscal's state: its running total and subtotal adjustments in
// force, the item counter and the share table that carries each item's amount, adjustments and
// shares of the subtotal adjustments to the non-fiscal totalizers.
#pragma once

#include <cstdint>

namespace norvane {

// Items are numbered from 1 to 499; slot 0 is never written by an item.
constexpr int kMfd4VoucherSlots = 500;
constexpr int kMfd4LastVoucherItem = kMfd4VoucherSlots - 1;
// Slots 1 to 199 take shares of a subtotal adjustment and give them back.
constexpr int kMfd4VoucherSharedSlots = 200;

struct stMfd4VoucherShare {
  uint8_t bUsed;       // written by an item (or moved here by the merge); an empty slot merges nothing
  int32_t iTotalizer;  // counted from 0; -1 for an item whose number named no totalizer
  int64_t llAmount;    // after its own adjustments and its shares
  int64_t llItemDiscount;
  int64_t llItemSurcharge;
  int64_t llShareDiscount;
  int64_t llShareSurcharge;
};

struct stMfd4VoucherDocument {
  int64_t llVoucherTotal;  // items, less discounts, plus surcharges
  int64_t llSubtotalDiscount;   // in force; 0 when none or cancelled
  int64_t llSubtotalSurcharge;
  int32_t iNextItem;  // the number the next item takes
  int32_t iCoo;       // taken when the voucher's header is sent
  int32_t iGnf;
  uint8_t bCancelled;  // the voucher was cancelled while it was open
  stMfd4VoucherShare aShare[kMfd4VoucherSlots];
};

}  // namespace norvane
