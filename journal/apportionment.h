// The apportionment of a coupon's subtotal discount or surcharge over its items, for the
// Sintegra file: the adjustment is divided among the tax-rate groups in proportion to their
// values, then within each group among its rows, so that the rows' parts add up to it.
//
// Every ratio is a GMP integer scaled by K = 10^15 and every quotient truncates toward zero,
// so the cents lost to truncation are known and handed out by fixed rules.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <vector>

#include "journal/journal_records.h"

namespace norvane {

// The rows one coupon can hold: as many as the items of a document.
constexpr int32_t kApportionRows = kJournalItemSlots;
// Group codes are the tax code's rate part: up to five characters.
constexpr size_t kGroupCodeWidth = 5;

struct stApportionRow {
  stJournalItem stItem;       // its net total is the value before any apportionment
  char cProcessed;            // 1 once an apportionment of the coupon has run
  char szSintegraCode[5];     // "CANC" for a cancelled item
  char szUncancelledCode[5];  // the code before a cancellation replaced it
  int64_t llIcms;             // 0 for a cancelled item
  int64_t llIcmsOut;          // ICMS before cancellation, then recomputed by each apportionment
  int64_t llApportionedValue;
  int64_t llSurchargeShare;
  int64_t llDiscountShare;
};

struct stApportionBuffer {
  stApportionRow astRows[kApportionRows];
  int32_t iCount;
  int32_t iDay;
  int32_t iCoo;
  int32_t iCrz;
  char cOrder;         // 'D', 'A' or a blank
  int64_t llDiscount;  // cents, or hundredths of a percent
  char cDiscountKind;  // 'V' a value; any other kind is a percentage
  char cSurchargeKind;
  int64_t llSurcharge;
};

// One tax-rate group of a coupon, for one apportionment.
struct stApportionGroup {
  char szCode[kGroupCodeWidth + 1];
  int64_t llRate;  // hundredths of a percent
  bool bIssqn;     // "FS1 ", "IS1 ", "NS1 ": left out of a discount unless the printer says so
  bool bEligible;  // takes part in this apportionment
  mpz_class base;
  mpz_class share;
};

// What an apportionment hands out before it reaches the rows.
struct stApportionPlan {
  std::vector<stApportionGroup> groups;
  mpz_class total;          // the value the ratio applies to
  mpz_class amount;         // what the groups' shares add up to
  bool bDivisible = false;  // false: a value adjustment over a total of 0, nothing to spread
  bool bOneCent = false;    // the value left is one cent: the groups give their whole bases
};

// The tax code of an item as a text: the 7-byte field, which has no terminator when full.
constexpr size_t kTaxCodeWidth = 7;
void TaxCodeText(const char* szTax, char (&szText)[kTaxCodeWidth + 1]);

// A tax code (at most 7 characters) as its group code and rate: "F…", "I…" and "N…" are their
// own code at rate 0; any other is the five characters from its third, with the rate read from
// the code's second character (01T1800 → T1800 at 1800).
void GroupOfTax(const char* szTax, char (&szCode)[kGroupCodeWidth + 1], int64_t& llRate);

// The groups of the buffer's rows and the share of the adjustment that each receives.
void PlanApportionment(const stApportionBuffer& buffer, int32_t iIsDiscount, int64_t llAmount,
                       char cKind, int32_t iIssDiscount, stApportionPlan& plan);

// Spreads a subtotal discount (iIsDiscount 1) or surcharge (0) of llAmount, a value when cKind
// is 'V' and a percentage otherwise, over the buffer's rows. iIssDiscount 1: the printer also
// discounts ISSQN items. An adjustment that cannot be spread, or whose results do not fit 64
// bits, leaves the rows as they were and is logged. Returns 0.
int ApportionSubtotal(int32_t iIsDiscount, int64_t llAmount, char cKind, stApportionBuffer& buffer,
                      int32_t iIssDiscount);

}  // namespace norvane
