// The journal's amounts: products formed in 128 bits, quotients truncated toward zero, and a
// result that does not fit 64 bits refused (false), so that a journal never holds a wrapped
// amount.
#pragma once

#include <cstdint>

#include "journal/journal_records.h"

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

// A document's subtotal discount and surcharge in cents, as the printer values them. A 'P' kind
// is hundredths of a percent of the subtotal as it stands when the adjustment is given: the
// first one given (the order 'D' or 'A') is of the subtotal, the other of the subtotal less the
// discount (order 'D') or plus the surcharge (order 'A'); the remainder is dropped. Any other
// kind is the amount itself. False when a figure does not fit 64 bits.
struct stSubtotalAdjustments {
  int64_t llDiscount = 0;
  int64_t llSurcharge = 0;
};
bool bSubtotalAdjustments(const stJournalDocument& d, stSubtotalAdjustments& out);
// A document's net total: its subtotal less its discount plus its surcharge, valued as above.
// False when it does not fit 64 bits.
bool bDocumentNetTotal(const stJournalDocument& d, int64_t& llNet);

}  // namespace norvane
