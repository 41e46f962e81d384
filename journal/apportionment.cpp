#include "journal/apportionment.h"

#include <cinttypes>
#include <cstring>
#include <string>

#include "frame/library_log.h"

namespace norvane {

static_assert(sizeof(long) == sizeof(int64_t), "row values pass through GMP's long");

namespace {

// K, the scale of every ratio: 10^15.
constexpr char kScaleText[] = "1000000000000000";
constexpr int64_t kRateUnit = 10000;  // rates and percentages are hundredths of a percent

bool bIsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading decimal digits of a text.
int64_t llDigitsValue(const char* sz) {
  int64_t llValue = 0;
  for (size_t i = 0; i < kGroupCodeWidth && bIsDigit(sz[i]); ++i)
    llValue = llValue * 10 + (sz[i] - '0');
  return llValue;
}

const char* KindName(bool bDiscount) { return bDiscount ? "desconto" : "acr\xE9scimo"; }

// A row's value so far: the item's net total until an apportionment has run. A row that a
// discount emptied stays at 0 for a surcharge that follows.
mpz_class RowValue(const stApportionRow& row) {
  return mpz_class(
      static_cast<long>(row.cProcessed ? row.llApportionedValue : row.stItem.llNetTotal));
}

int32_t iRowCount(const stApportionBuffer& buffer) {
  return buffer.iCount < 0 ? 0 : (buffer.iCount > kApportionRows ? kApportionRows : buffer.iCount);
}

// A row takes part in a group when the rate part of its tax code is the group's code, or its
// first two characters are the code's (which covers the first three as well).
bool bRowMatches(const char (&szTax)[kTaxCodeWidth + 1], const char* szCode) {
  return std::strncmp(szTax + 2, szCode, kGroupCodeWidth) == 0 ||
         std::strncmp(szTax, szCode, 2) == 0;
}

bool bFits(const mpz_class& value) { return value.fits_slong_p(); }

// A row's values while an apportionment runs; written back only when all of them fit.
struct stRowWork {
  char szTax[kTaxCodeWidth + 1];
  mpz_class value;
  mpz_class share;
  mpz_class icms;
};

}  // namespace

void TaxCodeText(const char* szTax, char (&szText)[kTaxCodeWidth + 1]) {
  const size_t n = szTax != nullptr ? strnlen(szTax, kTaxCodeWidth) : 0;
  std::memset(szText, 0, sizeof szText);
  if (n) std::memcpy(szText, szTax, n);
}

void GroupOfTax(const char* szTax, char (&szCode)[kGroupCodeWidth + 1], int64_t& llRate) {
  char szText[kTaxCodeWidth + 1];
  TaxCodeText(szTax, szText);
  std::memset(szCode, 0, sizeof szCode);
  llRate = 0;
  if (szText[0] == 'F' || szText[0] == 'I' || szText[0] == 'N') {
    std::memcpy(szCode, szText, kGroupCodeWidth);
    return;
  }
  std::memcpy(szCode, szText + 2, kGroupCodeWidth);
  if (szCode[0] != 0) llRate = llDigitsValue(szCode + 1);
}

void PlanApportionment(const stApportionBuffer& buffer, int32_t iIsDiscount, int64_t llAmount,
                       char cKind, int32_t iIssDiscount, stApportionPlan& plan) {
  const mpz_class kK(kScaleText);
  const bool bDiscount = iIsDiscount != 0;
  const bool bSkipIssqn = bDiscount && iIssDiscount == 0;
  plan = stApportionPlan{};
  auto& groups = plan.groups;

  // The first group is the first that takes part, made by an item that is sold and has a value.
  int iFirst = -1;
  for (int32_t i = 0; i < iRowCount(buffer); ++i) {
    const stApportionRow& row = buffer.astRows[i];
    stApportionGroup candidate{};
    GroupOfTax(row.stItem.szTax, candidate.szCode, candidate.llRate);
    const mpz_class value = RowValue(row);
    size_t g = 0;
    while (g < groups.size() && std::strcmp(groups[g].szCode, candidate.szCode) != 0) ++g;
    if (g < groups.size()) {
      groups[g].base += value;
    } else {
      candidate.bIssqn = candidate.szCode[0] != 'T' && !bIsDigit(candidate.szCode[1]);
      candidate.bEligible = !(bSkipIssqn && candidate.bIssqn);
      candidate.base = value;
      if (iFirst < 0 && candidate.bEligible && row.stItem.cCancelled != 'S' &&
          row.stItem.llNetTotal > 0) {
        iFirst = static_cast<int>(groups.size());
      }
      groups.push_back(candidate);
    }
    plan.total += value;
  }
  if (bSkipIssqn) {
    plan.total = 0;
    for (const auto& group : groups) {
      if (group.bEligible) plan.total += group.base;
    }
  }
  int iFirstEligible = -1;
  for (size_t g = 0; g < groups.size() && iFirstEligible < 0; ++g) {
    if (groups[g].bEligible) iFirstEligible = static_cast<int>(g);
  }
  if (iFirst < 0) iFirst = iFirstEligible;

  const bool bValue = cKind == 'V';
  if (bValue && plan.total == 0) return;
  plan.bDivisible = true;
  const mpz_class divisor = bValue ? plan.total : mpz_class(static_cast<long>(kRateUnit));
  const mpz_class ratio = mpz_class(llAmount) * kK / divisor;
  mpz_class left = plan.total * ratio / kK;

  // One cent left: the groups that take part give their whole bases and the first keeps the
  // cent, so the parts add up to the amount.
  if (bValue && plan.total - llAmount == 1) {
    plan.bOneCent = true;
    plan.amount = llAmount;
    for (auto& group : groups) {
      if (!group.bEligible) continue;
      group.share += group.base;
      group.base = 0;
    }
    if (iFirst >= 0) {
      groups[iFirst].share -= 1;
      groups[iFirst].base += 1;
    }
    return;
  }

  plan.amount = left;
  // The largest group starts as the first that takes part, with a base of 0 to beat.
  int iLargest = iFirstEligible;
  mpz_class largest = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    stApportionGroup& group = groups[g];
    if (!group.bEligible) continue;
    if (group.base > largest) {
      largest = group.base;
      iLargest = static_cast<int>(g);
    }
    const mpz_class part = group.base * ratio / kK;
    left -= part;
    group.share += part;
    if (bDiscount) {
      group.base -= part;
    } else {
      group.base += part;
    }
  }
  // The cents lost to the truncated parts go to the largest group.
  if (left != 0 && iLargest >= 0) {
    groups[iLargest].share += left;
    if (bDiscount) {
      groups[iLargest].base -= left;
    } else {
      groups[iLargest].base += left;
    }
  }
}

int ApportionSubtotal(int32_t iIsDiscount, int64_t llAmount, char cKind, stApportionBuffer& buffer,
                      int32_t iIssDiscount) {
  const mpz_class kK(kScaleText);
  const bool bDiscount = iIsDiscount != 0;
  stApportionPlan plan;
  PlanApportionment(buffer, iIsDiscount, llAmount, cKind, iIssDiscount, plan);
  if (!plan.bDivisible) {
    LibraryLogf("Jornada: %s de %" PRId64 " no COO %d sobre total 0; itens sem rateio",
                KindName(bDiscount), llAmount, buffer.iCoo);
    return 0;
  }

  const int32_t iCount = iRowCount(buffer);
  std::vector<stRowWork> rows(static_cast<size_t>(iCount));
  for (int32_t i = 0; i < iCount; ++i) {
    const stApportionRow& row = buffer.astRows[i];
    TaxCodeText(row.stItem.szTax, rows[i].szTax);
    rows[i].value = RowValue(row);
    rows[i].share = static_cast<long>(bDiscount ? row.llDiscountShare : row.llSurchargeShare);
    rows[i].icms = static_cast<long>(row.llIcmsOut);
  }

  for (const stApportionGroup& group : plan.groups) {
    if (group.share == 0) continue;
    const mpz_class divisor = group.base + group.share;
    if (divisor == 0) {
      LibraryLogf("Jornada: %s no COO %d: grupo \"%s\" sem base; seus itens sem rateio",
                  KindName(bDiscount), buffer.iCoo, group.szCode);
      continue;
    }
    const mpz_class groupRatio = group.share * kK / divisor;
    const mpz_class rateRatio = mpz_class(static_cast<long>(group.llRate)) * kK / kRateUnit;
    auto Recompute = [&](stRowWork& row) { row.icms = row.value * rateRatio / kK; };
    mpz_class given = 0;
    int iFirstMatch = -1;
    for (int32_t i = 0; i < iCount; ++i) {
      stRowWork& row = rows[i];
      if (!bRowMatches(row.szTax, group.szCode)) continue;
      if (iFirstMatch < 0) iFirstMatch = i;
      const mpz_class part = row.value * groupRatio / kK;
      if (bDiscount) {
        row.value -= part;
      } else {
        row.value += part;
      }
      // Added, not set: a row that two codes reach keeps both parts.
      row.share += part;
      given += part;
      Recompute(row);
    }
    if (given >= group.share || iFirstMatch < 0) continue;
    mpz_class rest = group.share - given;
    if (!bDiscount) {
      stRowWork& row = rows[iFirstMatch];
      row.value += rest;
      row.share += rest;
      Recompute(row);
      continue;
    }
    // A discount's remainder empties rows in order until one can give the rest; a row
    // without value has nothing to give.
    for (int32_t i = iFirstMatch; i < iCount && rest > 0; ++i) {
      stRowWork& row = rows[i];
      if (!bRowMatches(row.szTax, group.szCode) || row.value <= 0) continue;
      const mpz_class taken = rest > row.value ? row.value : rest;
      row.value -= taken;
      row.share += taken;
      rest -= taken;
      Recompute(row);
    }
    if (rest > 0) {
      LibraryLogf("Jornada: desconto no COO %d: %s centavos do grupo \"%s\" sem item que os tome",
                  buffer.iCoo, rest.get_str().c_str(), group.szCode);
    }
  }

  for (const stRowWork& row : rows) {
    if (!bFits(row.value) || !bFits(row.share) || !bFits(row.icms)) {
      LibraryLogf("Jornada: %s de %" PRId64
                  " no COO %d fora do alcance de 64 bits; itens sem rateio",
                  KindName(bDiscount), llAmount, buffer.iCoo);
      return 0;
    }
  }
  for (int32_t i = 0; i < iCount; ++i) {
    stApportionRow& row = buffer.astRows[i];
    row.cProcessed = 1;
    row.llApportionedValue = rows[i].value.get_si();
    (bDiscount ? row.llDiscountShare : row.llSurchargeShare) = rows[i].share.get_si();
    row.llIcmsOut = rows[i].icms.get_si();
  }
  return 0;
}

}  // namespace norvane
