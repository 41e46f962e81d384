#include "journal/journal_arithmetic.h"

#include <limits>

namespace norvane {

namespace {

using int128 = __int128;

bool bStore(int128 llValue, int64_t& llOut) {
  if (llValue < std::numeric_limits<int64_t>::min() ||
      llValue > std::numeric_limits<int64_t>::max()) {
    return false;
  }
  llOut = static_cast<int64_t>(llValue);
  return true;
}

// An adjustment of its kind on the base it is given on.
bool bAdjustment(int64_t llAmount, char cKind, int64_t llBase, int64_t& llOut) {
  if (cKind != 'P') {
    llOut = llAmount;
    return true;
  }
  return bMulDiv64(llBase, llAmount, 10000, llOut);
}

}  // namespace

bool bMulDiv64(int64_t llA, int64_t llB, int64_t llC, int64_t& llOut) {
  if (llC == 0) return false;
  // |a × b| < 2^126, so the product and its quotient (C++ truncates toward zero) stay exact.
  return bStore(static_cast<int128>(llA) * llB / llC, llOut);
}

bool bAdd64(int64_t llA, int64_t llB, int64_t& llOut) {
  return bStore(static_cast<int128>(llA) + llB, llOut);
}

bool bSub64(int64_t llA, int64_t llB, int64_t& llOut) {
  return bStore(static_cast<int128>(llA) - llB, llOut);
}

bool bItemNetTotal(int32_t iQuantity, int64_t llUnitPrice, char cRounding, char cQuantityDecimals,
                   char cPriceDecimals, int64_t& llTotal) {
  int128 p = static_cast<int128>(iQuantity) * llUnitPrice;
  const int128 iPriceScale = cPriceDecimals == '3' ? 10 : 1;
  if (cRounding == 'T') {
    // Two truncations toward zero equal one by their product.
    return bStore(p / ((cQuantityDecimals == '3' ? 1000 : 100) * iPriceScale), llTotal);
  }
  const int128 v = (cQuantityDecimals == '2' ? 100 : 1000) * iPriceScale;
  const int128 r = p % v;
  const int128 u = v / 10;
  const int128 iFirst = r / u;
  const bool bKeptOdd = (p % (10 * v)) / v % 2 != 0;
  if (iFirst > 5 || (iFirst == 5 && (r % u != 0 || bKeptOdd))) p += v;
  return bStore(p / v, llTotal);
}

bool bSubtotalAdjustments(const stJournalDocument& d, stSubtotalAdjustments& out) {
  out = stSubtotalAdjustments{};
  if (d.cOrder == 'A') {
    int64_t llBase = 0;
    return bAdjustment(d.llSurcharge, d.cSurchargeKind, d.llSubtotal, out.llSurcharge) &&
           bAdd64(d.llSubtotal, out.llSurcharge, llBase) &&
           bAdjustment(d.llDiscount, d.cDiscountKind, llBase, out.llDiscount);
  }
  // Order 'D', or a blank: with one adjustment left, it is of the subtotal.
  int64_t llBase = 0;
  return bAdjustment(d.llDiscount, d.cDiscountKind, d.llSubtotal, out.llDiscount) &&
         bSub64(d.llSubtotal, out.llDiscount, llBase) &&
         bAdjustment(d.llSurcharge, d.cSurchargeKind, llBase, out.llSurcharge);
}

bool bDocumentNetTotal(const stJournalDocument& d, int64_t& llNet) {
  stSubtotalAdjustments adjustments;
  return bSubtotalAdjustments(d, adjustments) &&
         bSub64(d.llSubtotal, adjustments.llDiscount, llNet) &&
         bAdd64(llNet, adjustments.llSurcharge, llNet);
}

}  // namespace norvane
