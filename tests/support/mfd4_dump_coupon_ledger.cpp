// The generation 4 builder's coupon arithmetic: item totals, the tax-rate table's bookings and
// the spreading of a subtotal discount or surcharge over the rates and then the items, on
// arbitrary-precision floor quotients.
#include <gmpxx.h>

#include <limits>

#include "support/mfd4_dump_coupon_internal.h"

namespace norvane::test::mfd4_coupon {

namespace {

constexpr int kCentRuleItems = 999;  // the one-cent rule looks no further for its item
// The item's symbol and each rate's symbol are cut to this length before they are compared, so
// symbols that agree in their first four characters count as one rate there, while EntryOf
// compares whole symbols.
constexpr size_t kCentRulePrefix = 4;

// GMP takes no 128-bit integer, so the magnitude is handed over as two 64-bit halves and the sign
// is put back at the end. The halves pass through unsigned long, which has to be 64 bits wide.
mpz_class Big(__int128 v) {
  const bool bNegative = v < 0;
  // Adding 1 before the negation and again after it keeps the smallest 128-bit value from
  // overflowing: -5 becomes -(-4) + 1 = 5.
  unsigned __int128 u = bNegative ? static_cast<unsigned __int128>(-(v + 1)) + 1 : static_cast<unsigned __int128>(v);
  mpz_class high(static_cast<unsigned long>(static_cast<uint64_t>(u >> 64)));
  mpz_class low(static_cast<unsigned long>(static_cast<uint64_t>(u)));
  mpz_class r = (high << 64) + low;
  return bNegative ? mpz_class(-r) : r;
}

mpz_class Pow10Big(int n) {
  mpz_class r = 1;
  while (n-- > 0) r *= 10;
  return r;
}

// Rounded toward minus infinity; 0 for a zero divisor.
mpz_class FloorQuotient(const mpz_class& a, const mpz_class& b) {
  if (b == 0) return 0;
  mpz_class q;
  // Plain mpz_class division would truncate toward zero; the floor matters for negative amounts,
  // where -7 / 2 has to give -4 and not -3.
  mpz_fdiv_q(q.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return q;
}

int64_t ToI64(const mpz_class& v) {
  static const mpz_class kMax(std::to_string(std::numeric_limits<int64_t>::max()));
  static const mpz_class kMin(std::to_string(std::numeric_limits<int64_t>::min()));
  if (v > kMax) return std::numeric_limits<int64_t>::max();
  if (v < kMin) return std::numeric_limits<int64_t>::min();
  // The clamps above come first because stoll throws on a value outside 64 bits.
  return std::stoll(v.get_str());
}

// The ratio is a fraction times scale. At one tenth, 333 gives 33 and -333 gives -34, so what the
// shares leave over has to be settled by the caller.
int64_t Share(int64_t x, const mpz_class& ratio, const mpz_class& scale) {
  return ToI64(FloorQuotient(Big(x) * ratio, scale));
}

}  // namespace

// Whatever neither starts with T nor has a digit as its second character counts as ISS: F1 and N1
// do not, FS1 and NS1 do. An empty symbol is ISS as well, so unused table entries fall on that
// side.
bool IsIss(const std::string& sSymbol) {
  const bool bIcms = (!sSymbol.empty() && sSymbol[0] == 'T') ||
                     (sSymbol.size() >= 2 && sSymbol[1] >= '0' && sSymbol[1] <= '9');
  return !bIcms;
}

int FixedAccumulator(int iEntry) {
  // The entries run by group and the accumulators by kind. Entry 61 has i = 1 and lands on 11 + 3
  // + 0 = 14; entry 66 has i = 6 and lands on 11 + 0 + 1 = 12; the last, 77, lands on 28, just
  // below kDay4Change.
  const int i = iEntry - kMfd4FixedFirstEntry;
  if (i < 0 || i >= kMfd4FixedEntries) return -1;
  // Entries run F1 I1 N1 FS1 IS1 NS1 F2 ...; the accumulators F1 F2 F3 I1 I2 I3 ...
  return kDay4FixedFirst + (i % 6) * 3 + i / 6;
}

int EntryOf(const std::array<stMfd4TaxEntry, kMfd4TaxEntries>& rates, const std::string& sSymbol) {
  // An entry without a rate is no rate: an item without a symbol books on none.
  if (sSymbol.empty()) return -1;
  for (int e = 0; e < kMfd4TaxEntries; ++e) {
    if (rates[static_cast<size_t>(e)].sSymbol == sSymbol) return e;
  }
  return -1;
}

int64_t Saturate(__int128 v) {
  if (v > std::numeric_limits<int64_t>::max()) return std::numeric_limits<int64_t>::max();
  if (v < std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

int64_t ItemTotal(int64_t llQuantity, int64_t llPrice, int iQuantityDecimals, int iPriceDecimals, bool bRounding) {
  const __int128 p = static_cast<__int128>(llQuantity) * llPrice;
  // A count of decimals other than 3 is taken as 2. With three quantity and two price decimals,
  // 1500 x 333 = 499500 is divided by 1000, which leaves 499 and a remainder of 500.
  const __int128 d = (iQuantityDecimals == 3 ? 1000 : 100) * (iPriceDecimals == 3 ? 10 : 1);
  __int128 total = p / d;
  if (bRounding) {
    const __int128 r = p % d, tenth = d / 10;
    const int iDropped = static_cast<int>(r / tenth);
    const bool bRest = r % tenth != 0;
    // An exact half goes to the even neighbour: 499500 keeps an odd 9 and becomes 500, while
    // 498500 keeps an even 8 and stays 498. A negative product has no positive dropped digit, so
    // it is truncated in both modes.
    const bool bOddKept = (p % (10 * d)) / d % 2 == 1;
    if (iDropped > 5 || (iDropped == 5 && (bRest || bOddKept))) ++total;
  }
  return Saturate(total);
}

// The percentage is in hundredths, so 1000 means 10% and 500 gives 50. The division truncates
// toward zero, unlike the floor in Share.
int64_t PercentOf(int64_t llAmount, int64_t llPercent) {
  return Saturate(static_cast<__int128>(llAmount) * llPercent / 10000);
}

// --- Bookings ---

void CBook::AddDayTotal(int iEntry, int64_t v) {
  m_w.rates[static_cast<size_t>(iEntry)].llDayTotal += v;
  // The programmable rates' running totals are what the next block carries in 1966.
  if (iEntry < kMfd4Rates) m_t.rates[static_cast<size_t>(iEntry)] += v;
}

void CBook::TaxTotal(const std::string& sSymbol, int64_t v) {
  const int e = EntryOf(m_w.rates, sSymbol);
  // A symbol the table does not hold is booked nowhere, without an error.
  if (e < 0) return;
  AddDayTotal(e, v);
  m_w.rates[static_cast<size_t>(e)].llDocTotal += v;
}

void CBook::TaxKind(const std::string& sSymbol, int iKind, int64_t v) {
  const int e = EntryOf(m_w.rates, sSymbol);
  if (e < 0 || iKind < 0 || iKind > 4) return;
  stMfd4TaxEntry& r = m_w.rates[static_cast<size_t>(e)];
  // Kinds 0 and 1 only wait in the pending fields until ApplyPending books them; the others move
  // the totals at once. Giving back a discount of 50 raises the day and document totals by 50 and
  // lowers the document's discounts by 50.
  switch (iKind) {
    case 0: r.llPendingDiscount += v; break;
    case 1: r.llPendingSurcharge += v; break;
    case 4: AddDayTotal(e, -v); r.llDocSurcharges -= v; r.llDocTotal -= v; break;
    default: AddDayTotal(e, v); r.llDocDiscounts -= v; r.llDocTotal += v; break;
  }
}

void CBook::ApplyPending() {
  for (int e = 0; e < kMfd4TaxEntries; ++e) {
    stMfd4TaxEntry& r = m_w.rates[static_cast<size_t>(e)];
    const int64_t s = r.llPendingSurcharge, d = r.llPendingDiscount;
    if (s != 0 || d != 0) AddDayTotal(e, s - d);
    r.llDocSurcharges += s;
    r.llDocDiscounts += d;
    r.llDocTotal += s - d;
    // Clearing the pending amounts makes a second call book nothing more.
    r.llPendingSurcharge = r.llPendingDiscount = 0;
  }
}

void CBook::ClearDocumentFields() {
  for (stMfd4TaxEntry& r : m_w.rates) {
    // The day total and the pending amounts are left alone, since they are not part of the
    // document's own sums.
    r.llDocTotal = r.llDocDiscounts = r.llDocSurcharges = r.llDocSubtotalDiscount = r.llDocSubtotalSurcharge =
        r.llKeptSubtotalSurcharge = r.llKeptSubtotalDiscount = 0;
  }
}

// Books one rate's share of a subtotal discount (0) or surcharge (1); other kinds change nothing.
// It moves llDocTotal, so a caller must work out the share from that total beforehand. A negative
// share takes back part of an earlier one.
void CBook::BookShare(int iEntry, int iKind, int64_t s) {
  stMfd4TaxEntry& r = m_w.rates[static_cast<size_t>(iEntry)];
  const bool bIss = IsIss(r.sSymbol);
  if (iKind == 0) {
    if (bIss) {
      Day(kDay4IssDiscounts, s);
      Day(kDay4IssNet, -s);
    } else {
      Day(kDay4IcmsDiscounts, s);
    }
    r.llDocDiscounts += s;
    r.llDocSubtotalDiscount += s;
    AddDayTotal(iEntry, -s);
    r.llKeptSubtotalDiscount += s;
    r.llDocTotal -= s;
  } else if (iKind == 1) {
    if (bIss) {
      Day(kDay4IssSurcharges, s);
      Day(kDay4IssNet, s);
    } else {
      Day(kDay4IcmsSurcharges, s);
    }
    r.llDocSurcharges += s;
    r.llDocSubtotalSurcharge += s;
    AddDayTotal(iEntry, s);
    r.llKeptSubtotalSurcharge += s;
    r.llDocTotal += s;
  }
}

void CBook::Apportion(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent) {
  const bool bIcmsOnly = !m_bIssDiscount && iKind == 0;
  if (bIcmsOnly) {
    __int128 llIcms = 0;
    for (const stMfd4TaxEntry& r : m_w.rates) {
      if (!IsIss(r.sSymbol)) llIcms += r.llDocTotal;
    }
    // When ISS may not be discounted, the discount is dropped whole unless the ICMS rates alone
    // make up the base; nothing is booked and no item's net is set.
    if (llIcms != llBase) return;
  }
  if (llBase == 0) return;
  // All but one cent of the base: every rate gives its whole total and the rate of the first
  // live item takes one cent back (a discount only, and only when that item names a rate).
  if (iKind == 0 && llAmount != 0 && static_cast<__int128>(llBase) - llAmount == 1) {
    // With a base of 1000 and a discount of 999, the rates first give all 1000 and the share of -1
    // below brings the sum back to 999.
    for (int e = 0; e < kMfd4TaxEntries; ++e) BookShare(e, 0, m_w.rates[static_cast<size_t>(e)].llDocTotal);
    const auto& items = m_w.c.items;
    for (size_t i = 0; i < items.size() && i < static_cast<size_t>(kCentRuleItems); ++i) {
      if (items[i].llTotal == 0 || items[i].bCancelled) continue;
      const std::string sPrefix = items[i].sSymbol.substr(0, kCentRulePrefix);
      if (!sPrefix.empty()) {
        for (int e = 0; e < kMfd4TaxEntries; ++e) {
          if (m_w.rates[static_cast<size_t>(e)].sSymbol.substr(0, kCentRulePrefix) == sPrefix) {
            BookShare(e, 0, -1);
            break;
          }
        }
      }
      // The search ends at the first live item even when it names no rate or its rate is not
      // found; a later item does not take its place.
      break;
    }
    SpreadToItems(iKind);
    return;
  }
  mpz_class ratio, scale;
  if (llPercent == 0) {
    scale = Pow10Big(14);
    // The amount form derives the ratio from amount over base at 14 digits, the percentage form
    // below takes it straight from the percentage at 15. Shares can differ by a cent between them,
    // so the scales must stay as they are.
    ratio = FloorQuotient(Big(llAmount) * scale, Big(llBase));
  } else {
    scale = Pow10Big(15);
    ratio = FloorQuotient(Big(llPercent) * scale, 10000);
  }
  int iLargest = 0;
  int64_t llLargest = 0;
  for (int e = 0; e < kMfd4TaxEntries; ++e) {
    const stMfd4TaxEntry& r = m_w.rates[static_cast<size_t>(e)];
    if (bIcmsOnly && IsIss(r.sSymbol)) continue;
    // The strict comparison keeps the first of equal totals, and it reads the total before
    // BookShare changes it.
    if (r.llDocTotal > llLargest) {
      llLargest = r.llDocTotal;
      iLargest = e;
    }
    const int64_t s = Share(r.llDocTotal, ratio, scale);
    llAmount = Saturate(static_cast<__int128>(llAmount) - s);
    BookShare(e, iKind, s);
  }
  // Floored shares rarely add up to the amount. For 100 over totals of 333, 333 and 334, each
  // share is 33, and the cent left over goes to the rate with 334.
  if (llAmount != 0) BookShare(iLargest, iKind, llAmount);
  SpreadToItems(iKind);
}

void CBook::SpreadToItems(int iKind) {
  auto& items = m_w.c.items;
  for (stMfd4LedgerItem& it : items) {
    // The net starts from the item's total only once, so a surcharge after a discount works on the
    // net the discount left.
    if (it.sCode.empty() || it.bNetSet) continue;
    it.bNetSet = true;
    it.llNet = it.llTotal;
  }
  if (iKind != 0 && iKind != 1) return;
  const mpz_class scale = Pow10Big(15);
  for (const stMfd4TaxEntry& r : m_w.rates) {
    const int64_t llSpread = iKind == 0 ? r.llDocSubtotalDiscount : r.llDocSubtotalSurcharge;
    if (llSpread == 0 || r.sSymbol.empty()) continue;
    // After a discount the rate's total has already fallen, so the spread is added back: a total
    // of 900 after a discount of 100 gives 100 / 1000.
    const mpz_class ratio = FloorQuotient(Big(llSpread) * scale, Big(static_cast<__int128>(r.llDocTotal) + llSpread));
    // A cancelled item is out of its rate's total and takes no share.
    auto ofRate = [&](const stMfd4LedgerItem& it) { return !it.sCode.empty() && !it.bCancelled && it.sSymbol == r.sSymbol; };
    __int128 llSpent = 0;
    for (stMfd4LedgerItem& it : items) {
      if (!ofRate(it)) continue;
      const int64_t s = Share(it.llNet, ratio, scale);
      if (iKind == 0) {
        it.llNet -= s;
        it.llApportionedDiscount += s;
      } else {
        it.llNet += s;
        it.llApportionedSurcharge += s;
      }
      llSpent += s;
    }
    if (llSpread <= llSpent) continue;
    int64_t llLeft = Saturate(llSpread - llSpent);
    for (stMfd4LedgerItem& it : items) {
      if (llLeft == 0) break;
      if (!ofRate(it)) continue;
      // The first item of the rate takes the whole remainder of a surcharge, since raising a net
      // has no limit to respect.
      if (iKind == 1) {
        it.llNet += llLeft;
        it.llApportionedSurcharge += llLeft;
        break;
      }
      // A discount cannot push a net below zero here: with 3 left and a net of 2, this item gives
      // 2 and the next one of the rate gives 1.
      if (llLeft <= it.llNet) {
        it.llNet -= llLeft;
        it.llApportionedDiscount += llLeft;
        llLeft = 0;
      } else {
        it.llApportionedDiscount += it.llNet;
        llLeft -= it.llNet;
        it.llNet = 0;
      }
    }
  }
}

}  // namespace norvane::test::mfd4_coupon
