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

bool bSubtotalAdjustment(int64_t llAmount, char cKind, int64_t llSubtotal, int64_t& llOut) {
  if (cKind != 'P') {
    llOut = llAmount;
    return true;
  }
  return bMulDiv64(llSubtotal, llAmount, 10000, llOut);
}

bool bDocumentNetTotal(int64_t llSubtotal, int64_t llDiscount, char cDiscountKind,
                       int64_t llSurcharge, char cSurchargeKind, int64_t& llNet) {
  int64_t llLess = 0;
  int64_t llMore = 0;
  int64_t llAfterDiscount = 0;
  return bSubtotalAdjustment(llDiscount, cDiscountKind, llSubtotal, llLess) &&
         bSubtotalAdjustment(llSurcharge, cSurchargeKind, llSubtotal, llMore) &&
         bSub64(llSubtotal, llLess, llAfterDiscount) && bAdd64(llAfterDiscount, llMore, llNet);
}

}  // namespace norvane
