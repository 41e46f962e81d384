// The breakdown of a subtotal discount or surcharge over a voucher's totalizers and over a
// coupon's tax rates and items. Proportions and shares are exact GMP integers; amounts enter
// and leave as 64-bit cents, held at their limits (and logged) where a hostile input would pass
// them.
#include "mfd/mfd_apportionment.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "frame/library_log.h"
#include "mfd/mfd_parser.h"

namespace norvane {

namespace {

constexpr int kCentRuleItems = 999;  // the one-cent rule looks no further for its item
constexpr size_t kRatePrefix = 4;    // an item's rate is chosen by its code's first characters

const mpz_class& Scale() {
  static const mpz_class kScale("1000000000000000");  // 10^15
  return kScale;
}

mpz_class Big(__int128 llValue) {
  // Through two halves: GMP takes at most a long.
  const bool bNegative = llValue < 0;
  const unsigned __int128 u = bNegative ? -static_cast<unsigned __int128>(llValue) : static_cast<unsigned __int128>(llValue);
  mpz_class v(static_cast<unsigned long>(u >> 64));
  v <<= 64;
  v += static_cast<unsigned long>(u & 0xFFFFFFFFFFFFFFFFull);
  return bNegative ? mpz_class(-v) : v;
}

mpz_class FloorQuotient(const mpz_class& a, const mpz_class& b) {
  mpz_class q;
  mpz_fdiv_q(q.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return q;
}

// The value, or one past the nearest 64-bit limit when it does not fit, so that the saturating
// step after it both holds and reports it.
__int128 Narrow(const mpz_class& v) {
  if (mpz_fits_slong_p(v.get_mpz_t())) return v.get_si();
  return sgn(v) > 0 ? static_cast<__int128>(std::numeric_limits<int64_t>::max()) + 1
                    : static_cast<__int128>(std::numeric_limits<int64_t>::min()) - 1;
}

int64_t Saturate(__int128 llValue, bool& bSaturated) {
  constexpr __int128 llMax = std::numeric_limits<int64_t>::max();
  constexpr __int128 llMin = std::numeric_limits<int64_t>::min();
  if (llValue > llMax) {
    bSaturated = true;
    return static_cast<int64_t>(llMax);
  }
  if (llValue < llMin) {
    bSaturated = true;
    return static_cast<int64_t>(llMin);
  }
  return static_cast<int64_t>(llValue);
}

bool bFreeSlot(const stVoucherSlot& slot) {
  return slot.iTotaliser == 0 && slot.llNet == 0 && slot.llItemDiscount == 0 && slot.llItemSurcharge == 0 &&
         slot.llSubtotalDiscountShare == 0 && slot.llSubtotalSurchargeShare == 0;
}

void AddSlotAmounts(stVoucherSlot& to, const stVoucherSlot& from, bool& bSaturated) {
  auto add = [&](int64_t& llTo, int64_t llFrom) { llTo = Saturate(static_cast<__int128>(llTo) + llFrom, bSaturated); };
  add(to.llNet, from.llNet);
  add(to.llItemDiscount, from.llItemDiscount);
  add(to.llItemSurcharge, from.llItemSurcharge);
  add(to.llSubtotalDiscountShare, from.llSubtotalDiscountShare);
  add(to.llSubtotalSurchargeShare, from.llSubtotalSurchargeShare);
}

template <size_t N>
std::string_view SlotView(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}

}  // namespace

namespace {

mpz_class Proportion(int64_t llAmount, const mpz_class& base, int64_t llPercent) {
  if (llPercent != 0) return FloorQuotient(mpz_class(static_cast<long>(llPercent)) * Scale(), mpz_class(10000));
  if (sgn(base) == 0) return 0;
  return FloorQuotient(mpz_class(static_cast<long>(llAmount)) * Scale(), base);
}

}  // namespace

mpz_class MfdApportionProportion(int64_t llAmount, int64_t llBase, int64_t llPercent) {
  return Proportion(llAmount, mpz_class(static_cast<long>(llBase)), llPercent);
}

mpz_class MfdApportionShare(int64_t llValue, const mpz_class& q) {
  return FloorQuotient(mpz_class(static_cast<long>(llValue)) * q, Scale());
}

mpz_class MfdBigInteger(__int128 llValue) { return Big(llValue); }

__int128 MfdNarrow(const mpz_class& v) { return Narrow(v); }

mpz_class MfdFloorQuotient(const mpz_class& a, const mpz_class& b) {
  if (sgn(b) == 0) return 0;
  return FloorQuotient(a, b);
}

void MergeVoucherSlots(MfdVoucherSlots slots) {
  bool bSaturated = false;
  for (int j = 2; j < kMfdVoucherSlots; ++j) {
    stVoucherSlot& slot = slots[static_cast<size_t>(j)];
    if (bFreeSlot(slot)) continue;
    for (int k = 1; k < j; ++k) {
      stVoucherSlot& first = slots[static_cast<size_t>(k)];
      if (first.iTotaliser != slot.iTotaliser) continue;
      AddSlotAmounts(first, slot, bSaturated);
      slot = stVoucherSlot{};
      break;
    }
  }
  for (int j = 2; j < kMfdVoucherSlots; ++j) {
    stVoucherSlot& gap = slots[static_cast<size_t>(j)];
    if (!bFreeSlot(gap)) continue;
    int k = j + 1;
    while (k < kMfdVoucherSlots && bFreeSlot(slots[static_cast<size_t>(k)])) ++k;
    if (k >= kMfdVoucherSlots) break;
    gap = slots[static_cast<size_t>(k)];  // the gap holds nothing to add to
    slots[static_cast<size_t>(k)] = stVoucherSlot{};
  }
}

bool ApportionVoucherTotals(MfdVoucherSlots slots, MfdNonFiscalTotalisers totalisers, int64_t llAmount,
                            int64_t llBase, int iKind, int64_t llPercent) {
  bool bSaturated = false;
  MergeVoucherSlots(slots);
  const mpz_class q = MfdApportionProportion(llAmount, llBase, llPercent);
  const bool bDiscount = iKind == kMfdApportionDiscount;
  auto book = [&](stVoucherSlot& slot, int64_t s, bool bAddToShare) {
    int64_t& llShare = bDiscount ? slot.llSubtotalDiscountShare : slot.llSubtotalSurchargeShare;
    llShare = bAddToShare ? Saturate(static_cast<__int128>(llShare) + s, bSaturated) : s;
    const __int128 llMove = bDiscount ? -static_cast<__int128>(s) : static_cast<__int128>(s);
    slot.llNet = Saturate(slot.llNet + llMove, bSaturated);
    if (slot.iTotaliser >= 0 && slot.iTotaliser < kMfdNonFiscalTotalisers) {
      int64_t& llValue = totalisers[static_cast<size_t>(slot.iTotaliser)].llAmount;
      llValue = Saturate(llValue + llMove, bSaturated);
    }
  };
  __int128 llLeft = llAmount;
  int64_t llLargest = 0;
  int iLargest = 0;
  for (int i = 1; i < kMfdVoucherSharedSlots; ++i) {
    stVoucherSlot& slot = slots[static_cast<size_t>(i)];
    if (slot.llNet > llLargest) {
      llLargest = slot.llNet;
      iLargest = i;
    }
    const int64_t s = Saturate(Narrow(MfdApportionShare(slot.llNet, q)), bSaturated);
    llLeft -= s;
    book(slot, s, false);
  }
  if (llLeft != 0) book(slots[static_cast<size_t>(iLargest)], Saturate(llLeft, bSaturated), true);
  return bSaturated;
}

// ---- The parser's copies ----

void CMfdParserCore::MergeVoucherSlots() { ::norvane::MergeVoucherSlots(VoucherSlots()); }

void CMfdParserCore::ApportionVoucherTotals(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent) {
  if (::norvane::ApportionVoucherTotals(VoucherSlots(), MfdNonFiscalTotalisers(m_names.aNonFiscal), llAmount, llBase,
                                        iKind, llPercent)) {
    llSaturated(static_cast<__int128>(std::numeric_limits<int64_t>::max()) + 1);  // logs it once a run
  }
}

void CMfdParserCore::ApportionCouponTotals(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent) {
  using D = eMfdDayTotal;
  const bool bDiscount = iKind == kMfdApportionDiscount;
  // Without discounts on ISSQN, a discount falls on the ICMS rates alone.
  const bool bIcmsOnly = bDiscount && m_accounts.bIssqnDiscountAllowed == 0;
  auto takesPart = [&](int r) { return !(bIcmsOnly && bIssqnRate(r)); };
  auto addDay = [&](D eTotal, __int128 llValue) { SetDayTotal(eTotal, llSaturated(llDayTotal(eTotal) + llValue)); };
  auto book = [&](int r, int64_t s) {
    stTaxRateEntry& rate = m_accounts.aTax[r];
    const bool bIssqn = bIssqnRate(r);
    if (bDiscount) {
      if (bIssqn) {
        addDay(D::kIssqnDiscount, s);
        addDay(D::kIssqnTotal, -static_cast<__int128>(s));
      } else {
        addDay(D::kIcmsDiscount, s);
      }
      Add(rate.llDocumentDiscounts, s);
      Add(rate.llDiscountToSpread, s);
      Add(rate.llSubtotalDiscountShare, s);
      Add(rate.llTotal, -static_cast<__int128>(s));
      Add(rate.llDocumentBase, -static_cast<__int128>(s));
    } else {
      if (bIssqn) {
        addDay(D::kIssqnSurcharge, s);
        addDay(D::kIssqnTotal, s);
      } else {
        addDay(D::kIcmsSurcharge, s);
      }
      Add(rate.llDocumentSurcharges, s);
      Add(rate.llSurchargeToSpread, s);
      Add(rate.llSubtotalSurchargeShare, s);
      Add(rate.llTotal, s);
      Add(rate.llDocumentBase, s);
    }
  };

  __int128 llDivisorBase = llBase;
  if (bIcmsOnly) {
    __int128 llIcms = 0;
    for (int r = 0; r < kMfdTaxRates; ++r) {
      if (!bIssqnRate(r)) llIcms += m_accounts.aTax[r].llDocumentBase;
    }
    // Generation 3 apportions nothing when its ICMS rates do not hold the subtotal given.
    if (m_generation.data.bGeneration3 && llIcms != llBase) return;
    llDivisorBase = llIcms;
  }
  if (llDivisorBase == 0) return;

  if (bDiscount && llAmount != 0 && llDivisorBase - llAmount == 1) {
    // All but one cent: every rate that takes part gives its whole base, and the cent goes back
    // to the rate of the first live item on one of them.
    for (int r = 0; r < kMfdTaxRates; ++r) {
      if (takesPart(r)) book(r, m_accounts.aTax[r].llDocumentBase);
    }
    int iTarget = -1;
    const int iLast = std::min(std::min(m_coupon.iItems, kCentRuleItems), static_cast<int>(m_coupon.items.size()) - 1);
    for (int n = 1; n <= iLast; ++n) {
      const stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
      if (item.szTaxCode[0] == 0) break;
      if (item.llNet == 0 || item.bCancelled == 1) continue;
      int r = 0;
      while (r < kMfdTaxRates && std::strncmp(m_accounts.aTax[r].szCode, item.szTaxCode, kRatePrefix) != 0) ++r;
      if (r == kMfdTaxRates) break;
      if (!takesPart(r)) continue;
      iTarget = r;
      break;
    }
    if (iTarget >= 0) {
      book(iTarget, -1);
    } else if (!m_bCentLogged) {
      m_bCentLogged = true;
      LibraryLogLine("MFD: desconto no subtotal de todo o valor menos um centavo sem al\xEDquota de item para "
                     "devolver o centavo; ele fica descontado");
    }
    SpreadRateAdjustmentsOverItems(iKind);
    return;
  }

  const mpz_class q = Proportion(llAmount, Big(llDivisorBase), llPercent);
  __int128 llLeft = llAmount;
  int64_t llLargest = 0;
  int iLargest = 0;
  for (int r = 0; r < kMfdTaxRates; ++r) {
    if (!takesPart(r)) continue;
    const int64_t llRateBase = m_accounts.aTax[r].llDocumentBase;
    if (llRateBase > llLargest) {
      llLargest = llRateBase;
      iLargest = r;
    }
    const int64_t s = llSaturated(Narrow(MfdApportionShare(llRateBase, q)));
    llLeft -= s;
    book(r, s);
  }
  if (llLeft != 0) book(iLargest, llSaturated(llLeft));
  SpreadRateAdjustmentsOverItems(iKind);
}

void CMfdParserCore::SpreadRateAdjustmentsOverItems(int iKind) {
  const bool bDiscount = iKind == kMfdApportionDiscount;
  // The list ends at the last item sold or at the first record without a tax code.
  int iLast = std::min(m_coupon.iItems, static_cast<int>(m_coupon.items.size()) - 1);
  for (int n = 1; n <= iLast; ++n) {
    if (m_coupon.items[static_cast<size_t>(n)].szTaxCode[0] == 0) {
      iLast = n - 1;
      break;
    }
  }
  for (int n = 1; n <= iLast; ++n) {
    stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
    if (item.bWorkingSet) continue;
    item.llWorking = item.llNet;
    item.bWorkingSet = 1;
  }
  for (const stTaxRateEntry& rate : m_accounts.aTax) {
    const int64_t llSpread = bDiscount ? rate.llDiscountToSpread : rate.llSurchargeToSpread;
    if (llSpread == 0) continue;
    // The discount's divisor is the base before it; the surcharge's holds it twice, as the
    // printer does.
    const mpz_class divisor = Big(static_cast<__int128>(rate.llDocumentBase) + llSpread);
    const mpz_class q = Proportion(llSpread, divisor, 0);
    const std::string_view sCode = SlotView(rate.szCode);
    // A cancelled item is out of the rate's base: a share of it would be taken from the live
    // items' remainder and booked on an item that was not sold.
    auto ofRate = [&](const stMfdCouponItem& item) {
      return item.bCancelled != 1 && SlotView(item.szTaxCode) == sCode;
    };
    __int128 llSum = 0;
    for (int n = 1; n <= iLast; ++n) {
      stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
      if (!ofRate(item)) continue;
      const int64_t s = llSaturated(Narrow(MfdApportionShare(item.llWorking, q)));
      if (bDiscount) {
        Add(item.llWorking, -static_cast<__int128>(s));
        Add(item.llApportionedDiscount, s);
      } else {
        Add(item.llWorking, s);
        Add(item.llApportionedSurcharge, s);
      }
      llSum += s;
    }
    __int128 llLeft = llSpread - llSum;
    for (int n = 1; n <= iLast && llLeft > 0; ++n) {
      stMfdCouponItem& item = m_coupon.items[static_cast<size_t>(n)];
      if (!ofRate(item)) continue;
      if (!bDiscount) {
        Add(item.llWorking, llLeft);
        Add(item.llApportionedSurcharge, llLeft);
        break;
      }
      const __int128 llTaken = std::min<__int128>(std::max<int64_t>(item.llWorking, 0), llLeft);
      Add(item.llWorking, -llTaken);
      Add(item.llApportionedDiscount, llTaken);
      llLeft -= llTaken;
    }
  }
}

}  // namespace norvane
