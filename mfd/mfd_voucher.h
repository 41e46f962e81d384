// The Comprovante Não-Fiscal of the detail-tape parsers: what a voucher leaves in the parser from
// its start to the start of the next one, besides its item slots (the cancellation document
// reads them and these stored amounts). The reader of one voucher is mfd_voucher.cpp.
#pragma once

#include <cstdint>

#include "mfd/mfd_apportionment.h"


namespace norvane {

// A voucher keeps items 1 to 499 in the parser's slot table (mfd_apportionment.h).
constexpr int kMfdVoucherLastItem = kMfdVoucherSlots - 1;
// The totalizer index of an item whose totalizer number names no configured totalizer.
constexpr int32_t kMfdNoTotaliser = -1;

struct stMfdVoucher {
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
