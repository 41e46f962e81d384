// The journal's amounts: products formed in 128 bits, quotients truncated toward zero, and a
// result that does not fit 64 bits refused (false), so that a journal never holds a wrapped
// amount.
#pragma once

#include <cstdint>

namespace norvane {

// a × b / c; false when c is 0 or the quotient does not fit.
bool bMulDiv64(int64_t llA, int64_t llB, int64_t llC, int64_t& llOut);
// a + b and a − b; false when the result does not fit.
bool bAdd64(int64_t llA, int64_t llB, int64_t& llOut);
bool bSub64(int64_t llA, int64_t llB, int64_t& llOut);

// An item's net total, quantity × unit price scaled down by the quantity and price decimals:
// truncated for rounding 'T', otherwise rounded by ABNT NBR 5891 (more than half up, exactly
// half to the even digit). False when the total does not fit 64 bits.
bool bItemNetTotal(int32_t iQuantity, int64_t llUnitPrice, char cRounding, char cQuantityDecimals,
                   char cPriceDecimals, int64_t& llTotal);

// A subtotal discount or surcharge in cents: a 'P' kind is hundredths of a percent of the
// subtotal, its remainder dropped; any other kind is the amount itself. False when it does not fit.
bool bSubtotalAdjustment(int64_t llAmount, char cKind, int64_t llSubtotal, int64_t& llOut);
// A document's net total: its subtotal less its discount plus its surcharge, each of the kind
// given. False when it does not fit 64 bits.
bool bDocumentNetTotal(int64_t llSubtotal, int64_t llDiscount, char cDiscountKind,
                       int64_t llSurcharge, char cSurchargeKind, int64_t& llNet);

}  // namespace norvane
