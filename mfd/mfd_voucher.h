// The Comprovante Não-Fiscal of the detail-tape parsers: what a voucher leaves in the parser from
// its start to the start of the next one (the cancellation document reads its slots and stored
// amounts). The reader of one voucher is mfd_voucher.cpp.
#pragma once

#include <cstdint>


namespace norvane {

// One item of the voucher, as the apportionment of a subtotal adjustment moves it.
struct stVoucherSlot {
  int32_t iTotalizer;  // 0-based; 0 also marks a free slot
  int64_t llNet;
  int64_t llItemDiscount;
  int64_t llItemSurcharge;
  int64_t llSubtotalDiscountShare;
  int64_t llSubtotalSurchargeShare;
};

// Slot n holds item n; slot 0 is never filled, so a voucher keeps items 1 to 499.
constexpr int kMfdVoucherSlots = 500;
constexpr int kMfdVoucherLastItem = kMfdVoucherSlots - 1;
// The totalizer index of an item whose totalizer number names no configured totalizer.
constexpr int32_t kMfdNoTotaliser = -1;

struct stMfdVoucher {
  stVoucherSlot aSlots[kMfdVoucherSlots] = {};
  int32_t iNextItem = 1;         // the last registered item is iNextItem - 1
  int64_t llSubtotalDiscount = 0;
  int64_t llSubtotalSurcharge = 0;
  int64_t llTotal = 0;           // stored at the end
  int64_t llChange = 0;          // stored at the end: payment sum - total, when it counts as change
  int64_t llDocumentDiscounts = 0;
  int64_t llDocumentSurcharges = 0;

  void Clear() { *this = stMfdVoucher{}; }
};

}  // namespace norvane
