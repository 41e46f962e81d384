// The generation 4 builder's voucher state: the Comprovante Não-Fiscal being written with its
// share table, and what the credit or debit vouchers carry from one to the next. Written from
// the dump format's rules alone (no header of mfd/).
#pragma once

#include <array>
#include <cstdint>

#include "support/mfd4_dump_builder.h"

namespace norvane::test {

struct CMfd4DumpBuilder::stVoucherWork {
  bool bOpen = false;
  bool bEndWritten = false;  // the cancellation wrote the end template
  bool bBeforeFirstPayment = true;
  bool bSubWritten = false;  // a sub-template (the customer block too) was written
  // A 1937 to 1942 of its own acts on the item of the last 1925 to 1936 record, unless the last
  // 1858 read its own (kinds 0, 1 and 4).
  bool bDetailOnlyRead = false;
  int iReferencedItem = 0;
  int iNextItem = 1;
  int iRecorded = 0;         // payments recorded (at most 51)
  uint64_t llBlock = 0;      // the payment block this voucher started
  int iVoucherCoo = 0;       // taken at its header (0: none sent)
  stMfd4Voucher v;
  // The credit vouchers': the count of the current payment, the line store, and each means'
  // last voucher amount with the payment block it belongs to (a coupon or voucher start clears it).
  int iCreditCount = 0;
  std::vector<std::string> creditLines;
  std::array<int64_t, kMfd4PaymentMeans> lastAmounts{};
  uint64_t llAmountsBlock = 0;
};

namespace mfd4_voucher {

// floor(llValue x llRatio / 10^15) on arbitrary precision, held to 64 bits. The ratio is
// floor(llAmount x 10^15 / llBase), or floor(llPercent x 10^15 / 10000) for a percentage.
int64_t Share(int64_t llValue, int64_t llAmount, int64_t llBase, int64_t llPercent);

// Merges the slots of one totalizer into the first of them and moves the used slots up to
// close the gaps (slot 1 stays where it is).
void MergeSlots(std::vector<stMfd4VoucherSlot>& slots);

}  // namespace mfd4_voucher
}  // namespace norvane::test
