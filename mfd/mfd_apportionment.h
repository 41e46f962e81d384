// The breakdown of a subtotal discount or surcharge: over the non-fiscal totalizers of a voucher
// (its slot table), and over the tax rates and then the items of a fiscal coupon (the parser's
// members ApportionCouponTotals and SpreadRateAdjustmentsOverItems, in mfd_apportionment.cpp).
//
// A proportion is an integer scaled by 10^15 and every division is a floor, negative values
// included (GMP's fdiv). The journal's apportionment truncates instead: a rule of its own.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <span>

#include "mfd/mfd_parser_state.h"

namespace norvane {

constexpr int kMfdVoucherSlots = 500;
// Slots 1 to 199 take shares of a subtotal adjustment; the later ones never do.
constexpr int kMfdVoucherSharedSlots = 200;
constexpr int kMfdApportionDiscount = 0;
constexpr int kMfdApportionSurcharge = 1;

// One item of a non-fiscal voucher: slot n holds item n, slot 0 is never filled.
struct stVoucherSlot {
  int32_t iTotaliser;  // 0-based index of the non-fiscal totalizer
  int64_t llNet;       // after its own adjustments and its shares of subtotal adjustments
  int64_t llItemDiscount;
  int64_t llItemSurcharge;
  int64_t llSubtotalDiscountShare;
  int64_t llSubtotalSurchargeShare;
};

using MfdVoucherSlots = std::span<stVoucherSlot, kMfdVoucherSlots>;
using MfdNonFiscalTotalisers = std::span<stMfdNonFiscalTotaliser, kMfdNonFiscalTotalisers>;

// Q, scaled by 10^15: percent x 10^11 when a percentage (hundredths of a percent) is given,
// else floor(amount x 10^15 / base); 0 when the divisor is 0.
mpz_class MfdApportionProportion(int64_t llAmount, int64_t llBase, int64_t llPercent);
// floor(value x Q / 10^15).
mpz_class MfdApportionShare(int64_t llValue, const mpz_class& q);
// A 128-bit value as a GMP integer, and floor(a / b), 0 when b is 0: for shares on other scales.
mpz_class MfdBigInteger(__int128 llValue);
mpz_class MfdFloorQuotient(const mpz_class& a, const mpz_class& b);
// The value, or one past the nearest 64-bit limit when it does not fit (for a saturating step).
__int128 MfdNarrow(const mpz_class& v);

// Merges the slots of one totalizer into the first of them, then closes the gaps from slot 2
// on. A slot is free when it has index 0 and no amount: index 0 is also totalizer 1, whose
// items must neither be taken for a gap nor be added to another totalizer's slot.
void MergeVoucherSlots(MfdVoucherSlots slots);

// Merges the slots, then gives each of slots 1 to 199 its share of the amount (kind 0 a
// discount, 1 a surcharge; percent 0 for an adjustment given as a value): the slot's net and
// its totalizer's accumulated value move by it, and the share is assigned. What the shares
// leave goes to the slot with the largest net (the earliest among equals). A slot whose index
// names no totalizer moves no totalizer. True when an amount was held at its 64-bit limit.
bool ApportionVoucherTotals(MfdVoucherSlots slots, MfdNonFiscalTotalisers totalisers, int64_t llAmount,
                            int64_t llBase, int iKind, int64_t llPercent);

}  // namespace norvane
