// A generation 4 document's totals per tax rate, and the breakdown of a coupon's subtotal
// discount or surcharge over its rates and then its items. Ratios and shares are exact GMP
// integers with floor quotients; amounts leave them as 64-bit cents held at their limits.
#include <cstring>
#include <string_view>

#include "frame/library_log.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_apportionment.h"

namespace norvane {

namespace {

constexpr int kCentRuleItems = 999;  // the one-cent rule looks no further for its item
constexpr size_t kCentRulePrefix = 4;

const mpz_class& Scale15() {
  static const mpz_class kScale("1000000000000000");
  return kScale;
}

const mpz_class& Scale14() {
  static const mpz_class kScale("100000000000000");
  return kScale;
}

template <size_t N>
std::string_view SlotView(const char (&acSlot)[N]) {
  return std::string_view(acSlot, strnlen(acSlot, N));
}

}  // namespace

int CMfdParser4::bIsIssSymbol(const char* szSymbol) {
  if (szSymbol == nullptr || szSymbol[0] == '\0') return 1;
  const bool bIcms = szSymbol[0] == 'T' || (szSymbol[1] >= '0' && szSymbol[1] <= '9');
  return bIcms ? 0 : 1;
}

int CMfdParser4::iFindRate(const char* szSymbol) const {
  // An entry without a rate is no rate: an item without a symbol books on none.
  if (szSymbol == nullptr || szSymbol[0] == '\0') return -1;
  const std::string_view sSymbol(szSymbol, strnlen(szSymbol, sizeof(stMfd4CouponItem::szTaxSymbol)));
  for (int r = 0; r < kMfd4TaxRates; ++r) {
    if (SlotView(m_accounts.aTax[r].szSymbol) == sSymbol) return r;
  }
  return -1;
}

void CMfdParser4::ClearDocumentTaxFields() {
  for (stMfd4TaxRate& rate : m_accounts.aTax) {
    rate.llDocTotal = 0;
    rate.llDocDiscounts = 0;
    rate.llDocSurcharges = 0;
    rate.llDocSubtotalDiscount = 0;
    rate.llDocSubtotalSurcharge = 0;
    rate.llKeptSubtotalSurcharge = 0;
    rate.llKeptSubtotalDiscount = 0;
  }
}

void CMfdParser4::AccumulateTaxTotal(char cOperation, const char* szSymbol, int64_t llAmount, int64_t, int64_t) {
  if (cOperation != '*' && cOperation != '-') return;
  const int r = iFindRate(szSymbol);
  if (r < 0) return;
  stMfd4TaxRate& rate = m_accounts.aTax[r];
  AddSaturated(rate.llDayTotal, llAmount);
  AddSaturated(rate.llDocTotal, llAmount);
}

void CMfdParser4::AccumulateTaxKind(const char* szSymbol, int iKind, int64_t llAmount) {
  if (iKind < 0 || iKind > 4) return;
  const int r = iFindRate(szSymbol);
  if (r < 0) return;
  stMfd4TaxRate& rate = m_accounts.aTax[r];
  switch (iKind) {
    case 0:
      AddSaturated(m_accounts.allPendingDiscount[r], llAmount);
      break;
    case 1:
      AddSaturated(m_accounts.allPendingSurcharge[r], llAmount);
      break;
    case 2:
    case 3:  // a discount of that size given back
      AddSaturated(rate.llDayTotal, llAmount);
      AddSaturated(rate.llDocDiscounts, -static_cast<__int128>(llAmount));
      AddSaturated(rate.llDocTotal, llAmount);
      break;
    default:  // 4: a surcharge of that size taken back
      AddSaturated(rate.llDayTotal, -static_cast<__int128>(llAmount));
      AddSaturated(rate.llDocSurcharges, -static_cast<__int128>(llAmount));
      AddSaturated(rate.llDocTotal, -static_cast<__int128>(llAmount));
      break;
  }
}

void CMfdParser4::ApplyApportionedAmounts() {
  for (int r = 0; r < kMfd4TaxRates; ++r) {
    stMfd4TaxRate& rate = m_accounts.aTax[r];
    const int64_t llDiscount = m_accounts.allPendingDiscount[r];
    const int64_t llSurcharge = m_accounts.allPendingSurcharge[r];
    const __int128 llMove = static_cast<__int128>(llSurcharge) - llDiscount;
    AddSaturated(rate.llDayTotal, llMove);
    AddSaturated(rate.llDocSurcharges, llSurcharge);
    AddSaturated(rate.llDocDiscounts, llDiscount);
    AddSaturated(rate.llDocTotal, llMove);
    m_accounts.allPendingDiscount[r] = 0;
    m_accounts.allPendingSurcharge[r] = 0;
  }
}

void CMfdParser4::BookSubtotalShare(int r, int iKind, int64_t s) {
  stMfd4TaxRate& rate = m_accounts.aTax[r];
  int64_t* day = m_accounts.allDay;
  const bool bIss = bIsIssSymbol(rate.szSymbol) == 1;
  const __int128 llMinus = -static_cast<__int128>(s);
  if (iKind == 0) {
    if (bIss) {
      AddSaturated(day[kMfd4DayIssDiscounts], s);
      AddSaturated(day[kMfd4DayIssNetSales], llMinus);
    } else {
      AddSaturated(day[kMfd4DayIcmsDiscounts], s);
    }
    AddSaturated(rate.llDocDiscounts, s);
    AddSaturated(rate.llDocSubtotalDiscount, s);
    AddSaturated(rate.llDayTotal, llMinus);
    AddSaturated(rate.llKeptSubtotalDiscount, s);
    AddSaturated(rate.llDocTotal, llMinus);
  } else if (iKind == 1) {
    if (bIss) {
      AddSaturated(day[kMfd4DayIssSurcharges], s);
      AddSaturated(day[kMfd4DayIssNetSales], s);
    } else {
      AddSaturated(day[kMfd4DayIcmsSurcharges], s);
    }
    AddSaturated(rate.llDocSurcharges, s);
    AddSaturated(rate.llDocSubtotalSurcharge, s);
    AddSaturated(rate.llDayTotal, s);
    AddSaturated(rate.llKeptSubtotalSurcharge, s);
    AddSaturated(rate.llDocTotal, s);
  }
}

void CMfdParser4::ApportionCouponTotals(int64_t llAmount, int64_t llBase, int iKind, int64_t llPercent) {
  const bool bIcmsOnly = m_owner.bIssDiscountAllowed == 0 && iKind == 0;
  if (bIcmsOnly) {
    __int128 llIcms = 0;
    for (const stMfd4TaxRate& rate : m_accounts.aTax) {
      if (bIsIssSymbol(rate.szSymbol) == 0) llIcms += rate.llDocTotal;
    }
    // Without discounts on ISS, a subtotal that ISS items are part of takes no discount.
    if (llIcms != llBase) return;
  }
  if (llBase == 0) return;

  // All but one cent: every rate gives its whole total and the rate of the first live item
  // gets the cent back. Only for a discount: a surcharge so close to its base is a surcharge.
  if (iKind == 0 && llAmount != 0 && static_cast<__int128>(llBase) - llAmount == 1) {
    for (int r = 0; r < kMfd4TaxRates; ++r) BookSubtotalShare(r, 0, m_accounts.aTax[r].llDocTotal);
    const stMfd4CouponItem* pItems = m_pItems.get();
    int iTarget = -1;
    for (int n = 1; n <= kCentRuleItems; ++n) {
      const stMfd4CouponItem& item = pItems[n];
      if (item.llTotal == 0 || item.bCancelled == 1) continue;
      if (item.szTaxSymbol[0] != '\0') {
        for (int r = 0; r < kMfd4TaxRates && iTarget < 0; ++r) {
          if (std::strncmp(m_accounts.aTax[r].szSymbol, item.szTaxSymbol, kCentRulePrefix) == 0) iTarget = r;
        }
      }
      break;
    }
    if (iTarget >= 0) {
      BookSubtotalShare(iTarget, 0, -1);
    } else if (!m_bCentLogged) {
      m_bCentLogged = true;
      LibraryLogLine("MFD: desconto no subtotal de todo o valor menos um centavo sem al\xEDquota de item para "
                     "devolver o centavo; ele fica descontado");
    }
    SpreadRateAdjustmentsToItems(iKind);
    return;
  }

  // A value's ratio is scaled by 10^14, a percentage's by 10^15.
  const mpz_class& scale = llPercent == 0 ? Scale14() : Scale15();
  const mpz_class ratio = llPercent == 0
                              ? MfdFloorQuotient(MfdBigInteger(llAmount) * scale, MfdBigInteger(llBase))
                              : MfdFloorQuotient(MfdBigInteger(llPercent) * scale, mpz_class(10000));
  __int128 llLeft = llAmount;
  int64_t llLargest = 0;
  int iLargest = 0;
  for (int r = 0; r < kMfd4TaxRates; ++r) {
    const stMfd4TaxRate& rate = m_accounts.aTax[r];
    if (bIcmsOnly && bIsIssSymbol(rate.szSymbol) == 1) continue;
    if (rate.llDocTotal > llLargest) {
      llLargest = rate.llDocTotal;
      iLargest = r;
    }
    const int64_t s = llSaturated(MfdNarrow(MfdFloorQuotient(MfdBigInteger(rate.llDocTotal) * ratio, scale)));
    llLeft -= s;
    BookSubtotalShare(r, iKind, s);
  }
  if (llLeft != 0) BookSubtotalShare(iLargest, iKind, llSaturated(llLeft));
  SpreadRateAdjustmentsToItems(iKind);
}

void CMfdParser4::SpreadRateAdjustmentsToItems(int iKind) {
  stMfd4CouponItem* pItems = m_pItems.get();
  for (int n = 1; n <= kMfd4LastItem; ++n) {
    stMfd4CouponItem& item = pItems[n];
    if (!bItemPresent(item) || item.bNetSet != 0) continue;
    item.bNetSet = 1;
    item.llNet = item.llTotal;
  }
  if (iKind != 0 && iKind != 1) return;
  const bool bDiscount = iKind == 0;
  for (const stMfd4TaxRate& rate : m_accounts.aTax) {
    const int64_t llSpread = bDiscount ? rate.llDocSubtotalDiscount : rate.llDocSubtotalSurcharge;
    if (llSpread == 0 || rate.szSymbol[0] == '\0') continue;
    const mpz_class ratio = MfdFloorQuotient(MfdBigInteger(llSpread) * Scale15(),
                                             MfdBigInteger(static_cast<__int128>(rate.llDocTotal) + llSpread));
    const std::string_view sSymbol = SlotView(rate.szSymbol);
    // A cancelled item is out of the rate's total: a share of it would be taken from the live
    // items and booked on an item that was not sold.
    auto ofRate = [&](const stMfd4CouponItem& item) {
      return bItemPresent(item) && item.bCancelled != 1 && SlotView(item.szTaxSymbol) == sSymbol;
    };
    __int128 llSpent = 0;
    for (int n = 1; n <= kMfd4LastItem; ++n) {
      stMfd4CouponItem& item = pItems[n];
      if (!ofRate(item)) continue;
      const int64_t s = llSaturated(MfdNarrow(MfdFloorQuotient(MfdBigInteger(item.llNet) * ratio, Scale15())));
      if (bDiscount) {
        AddSaturated(item.llNet, -static_cast<__int128>(s));
        AddSaturated(item.llApportionedDiscount, s);
      } else {
        AddSaturated(item.llNet, s);
        AddSaturated(item.llApportionedSurcharge, s);
      }
      llSpent += s;
    }
    if (llSpread <= llSpent) continue;
    __int128 llLeft = llSpread - llSpent;
    for (int n = 1; n <= kMfd4LastItem && llLeft != 0; ++n) {
      stMfd4CouponItem& item = pItems[n];
      if (!ofRate(item)) continue;
      if (!bDiscount) {
        AddSaturated(item.llNet, llLeft);
        AddSaturated(item.llApportionedSurcharge, llLeft);
        break;
      }
      // An item gives at most what it still holds; one below zero gives nothing.
      const __int128 llTaken = llLeft <= item.llNet ? llLeft : (item.llNet > 0 ? item.llNet : 0);
      AddSaturated(item.llNet, -llTaken);
      AddSaturated(item.llApportionedDiscount, llTaken);
      llLeft -= llTaken;
    }
  }
}

}  // namespace norvane
