// The apportionment of a coupon's subtotal discount or surcharge: the groups of equal tax code
// share the adjustment by their values, each group's rows share its part, and the cents lost
// to truncation are handed out so that the parts add up.
#include "journal/apportionment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_test_support.h"
#include "journal/sintegra_rows.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// One input row of a coupon. The cancel mark defaults to 'N', so a case writes it only for a
// cancelled item ('S').
struct stRowIn {
  const char* szTax;
  int64_t llNetTotal;
  char cCancelled = 'N';
};

// The rows as the generation buffers a coupon's items.
std::unique_ptr<stApportionBuffer> MakeBuffer(const std::vector<stRowIn>& inputs) {
  // The buffer is value-initialised, so the share fields a case does not touch start at 0. The
  // loop has no bound check: the inputs must not outnumber astRows.
  auto pBuffer = std::make_unique<stApportionBuffer>();
  pBuffer->iCoo = 4321;
  for (const stRowIn& input : inputs) {
    stApportionRow& row = pBuffer->astRows[pBuffer->iCount++];
    // iCount was already raised by the line above, so item numbers start at 1 while row indexes
    // start at 0.
    row.stItem.iNumber = pBuffer->iCount;
    CopyText(row.stItem.szTax, sizeof row.stItem.szTax, input.szTax);
    row.stItem.llNetTotal = input.llNetTotal;
    row.stItem.cCancelled = input.cCancelled;
    stSintegraTax tax;
    // The tax is worked out from the item's fields, so it has to come after tax code, net total
    // and cancel mark are set.
    SintegraTaxOfItem(row.stItem, 'N', tax);
    std::memcpy(row.szSintegraCode, tax.szCode, sizeof tax.szCode);
    std::memcpy(row.szUncancelledCode, tax.szUncancelledCode, sizeof tax.szCode);
    row.llIcms = tax.llIcms;
    // This starting ICMS is what a row keeps when its group gets no share; otherwise the
    // apportionment replaces it with one computed from the new value.
    row.llIcmsOut = tax.llUncancelledIcms;
  }
  return pBuffer;
}

// One adjustment. With kind 'V' llAmount is in cents; with 'P' it is in hundredths of a percent,
// so 1000 takes 10 %: 70 from a row of 700.
struct stStep {
  int32_t iIsDiscount;
  int64_t llAmount;
  char cKind;
};

// What a row must hold after the last step. The two shares add up over the steps. ICMS is the
// value times the rate over 10000, truncated: 630 at 1800 gives 113.
struct stRowOut {
  int64_t llValue;
  int64_t llDiscountShare;
  int64_t llSurchargeShare;
  int64_t llIcmsOut;
};

// The steps run in order on one buffer, so a later step sees what the earlier ones left.
// iIssDiscount 0 keeps ISSQN rows out of discounts but not out of surcharges.
struct stCase {
  const char* szName;
  std::vector<stRowIn> rows;
  std::vector<stStep> steps;
  int32_t iIssDiscount;
  std::vector<stRowOut> expected;
};

TEST(Apportionment, CasesOfTheRule) {
  // The ratio has 15 decimals and truncates. A discount of 1 over 1 + 3 is exactly 0.25, so 1 cent
  // is handed out; both row parts truncate to 0 and the first row takes the cent. Over 1 + 2 the
  // ratio is 0.333333333333333, which times 3 stays below 1, so nothing is handed out. A discount
  // of 2 over 3 leaves one cent, and that case hands out the amount itself instead of using the
  // ratio.
  const stCase cases[] = {
      {"one row: the whole discount",
       {{"01T1800", 1000}},
       {{1, 100, 'V'}},
       0,
       {{900, 100, 0, 162}}},
      {"row parts truncate to 0: the first row gives the remainder",
       {{"01T1800", 1}, {"01T1800", 3}},
       {{1, 1, 'V'}},
       0,
       {{0, 1, 0, 0}, {3, 0, 0, 0}}},
      {"the remainder empties rows in order",
       {{"01T1800", 1}, {"01T1800", 1}, {"01T1800", 1}, {"01T1800", 1}, {"01T1800", 10}},
       {{1, 7, 'V'}},
       0,
       {{0, 1, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {5, 5, 0, 0}}},
      {"a ratio that hands out nothing",
       {{"01T1800", 1}, {"01T1800", 2}},
       {{1, 1, 'V'}},
       0,
       {{1, 0, 0, 0}, {2, 0, 0, 0}}},
      {"two of three cents",
       {{"01T1800", 1}, {"01T1800", 2}},
       {{1, 2, 'V'}},
       0,
       {{0, 1, 0, 0}, {1, 1, 0, 0}}},
      {"one cent left: every group gives its base, the first keeps the cent",
       {{"01T1800", 600}, {"02T0700", 400}},
       {{1, 999, 'V'}},
       0,
       {{1, 599, 0, 0}, {0, 400, 0, 0}}},
      {"one cent left: the first group is the first made by a sold item with a value",
       {{"01T1800", 500, 'S'}, {"02T0700", 500}},
       {{1, 999, 'V'}},
       0,
       {{0, 500, 0, 0}, {1, 499, 0, 0}}},
      {"a percentage over two groups",
       {{"01T1800", 700}, {"02T0700", 300}},
       {{1, 1000, 'P'}},
       0,
       {{630, 70, 0, 113}, {270, 30, 0, 18}}},
      {"ISSQN items keep their value when the printer does not discount them",
       {{"01T1800", 700}, {"FS1 ", 300}},
       {{1, 70, 'V'}},
       0,
       {{630, 70, 0, 113}, {300, 0, 0, 0}}},
      {"ISSQN items share the discount when the printer discounts them",
       {{"01T1800", 700}, {"FS1 ", 300}},
       {{1, 70, 'V'}},
       1,
       {{651, 49, 0, 117}, {279, 21, 0, 0}}},
      {"ISSQN items always share a surcharge",
       {{"01T1800", 700}, {"FS1 ", 300}},
       {{0, 70, 'V'}},
       0,
       {{749, 0, 49, 134}, {321, 0, 21, 0}}},
      {"one cent left with an ISSQN group outside the discount",
       {{"01T1800", 700}, {"FS1 ", 300}},
       {{1, 699, 'V'}},
       0,
       {{1, 699, 0, 0}, {300, 0, 0, 0}}},
      {"substitution rows form one group",
       {{"F1 ", 100}, {"F1 ", 200}},
       {{1, 30, 'V'}},
       0,
       {{90, 10, 0, 0}, {180, 20, 0, 0}}},
      {"one rate under two totalisers is one group",
       {{"01T1800", 300}, {"02T1800", 700}},
       {{1, 100, 'V'}},
       0,
       {{270, 30, 0, 48}, {630, 70, 0, 113}}},
      {"a surcharge after a discount works on what the discount left",
       {{"01T1800", 700}, {"02T0700", 300}},
       {{1, 100, 'V'}, {0, 1000, 'P'}},
       0,
       {{693, 70, 63, 124}, {297, 30, 27, 20}}},
      {"a row that a discount emptied takes no part in the surcharge",
       {{"01T1800", 100}, {"02T0700", 100}},
       {{1, 199, 'V'}, {0, 1000, 'P'}},
       0,
       {{1, 99, 0, 0}, {0, 100, 0, 0}}},
      {"a value discount over a total of 0 leaves the rows",
       {{"FS1 ", 300}, {"01T1800", 0}},
       {{1, 30, 'V'}},
       0,
       {{300, 0, 0, 0}, {0, 0, 0, 0}}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    auto pBuffer = MakeBuffer(c.rows);
    for (const stStep& step : c.steps) {
      // The result is 0 also in the cases where nothing can be spread, so it does not tell whether
      // rows changed.
      EXPECT_EQ(
          ApportionSubtotal(step.iIsDiscount, step.llAmount, step.cKind, *pBuffer, c.iIssDiscount),
          0);
    }
    // A fatal check, because the loop below indexes the rows by the expected list.
    ASSERT_EQ(pBuffer->iCount, static_cast<int32_t>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      const stApportionRow& row = pBuffer->astRows[i];
      // Until cProcessed is set the row's value is still its net total, as in the case whose
      // discountable total is 0.
      const int64_t llValue = row.cProcessed ? row.llApportionedValue : row.stItem.llNetTotal;
      EXPECT_EQ(llValue, c.expected[i].llValue) << "row " << i;
      EXPECT_EQ(row.llDiscountShare, c.expected[i].llDiscountShare) << "row " << i;
      EXPECT_EQ(row.llSurchargeShare, c.expected[i].llSurchargeShare) << "row " << i;
      EXPECT_EQ(row.llIcmsOut, c.expected[i].llIcmsOut) << "row " << i;
    }
  }
}

TEST(Apportionment, GroupsOfTaxCodes) {
  struct stGroupCase {
    const char* szTax;
    const char* szCode;
    int64_t llRate;
  };
  // The two leading totaliser digits are dropped and the digits after the letter are the rate, so
  // 01T1800 and 02T1800 fall into one group. A text without leading digits is its own code,
  // trailing blank included, with rate 0.
  const stGroupCase cases[] = {
      {"01T1800", "T1800", 1800},
      {"02T1800", "T1800", 1800},
      {"03S0500", "S0500", 500},
      {"F1 ", "F1 ", 0},
      {"IS1 ", "IS1 ", 0},
      {"N1 ", "N1 ", 0},
      {"", "", 0},
      {"01T18", "T18", 18},
  };
  for (const stGroupCase& c : cases) {
    char szCode[kGroupCodeWidth + 1];
    // Starts at -1 so that a rate left unwritten fails even where 0 is expected.
    int64_t llRate = -1;
    GroupOfTax(c.szTax, szCode, llRate);
    EXPECT_STREQ(szCode, c.szCode) << c.szTax;
    EXPECT_EQ(llRate, c.llRate) << c.szTax;
  }
  // A full field has no terminator: the byte after it is not part of the code.
  stJournalItem item{};
  // memcpy fills the whole field, leaving no room for a terminator; the X must not show up in the
  // code or the rate.
  std::memcpy(item.szTax, "01T1800X", sizeof item.szTax);
  char szCode[kGroupCodeWidth + 1];
  int64_t llRate = 0;
  GroupOfTax(item.szTax, szCode, llRate);
  EXPECT_STREQ(szCode, "T1800");
  EXPECT_EQ(llRate, 1800);

  // The rows of 300 and 700 merge although the ISSQN row stands between them. With the ISSQN flag
  // at 0 that row still gets a group, but an ineligible one, and its 50 stays out of the total:
  // 1000, not 1050.
  auto pBuffer = MakeBuffer({{"01T1800", 300}, {"FS1 ", 50}, {"02T1800", 700}});
  stApportionPlan plan;
  PlanApportionment(*pBuffer, 1, 100, 'V', 0, plan);
  ASSERT_EQ(plan.groups.size(), 2u);
  EXPECT_STREQ(plan.groups[0].szCode, "T1800");
  // The base is what remains after the share is taken: 900 + 100.
  EXPECT_EQ(plan.groups[0].base + plan.groups[0].share, 1000);
  EXPECT_EQ(plan.groups[0].share, 100);
  EXPECT_TRUE(plan.groups[1].bIssqn);
  EXPECT_FALSE(plan.groups[1].bEligible);
  EXPECT_EQ(plan.total, 1000);
}

TEST(Apportionment, ACouponOfTwentyFiveGroupCodes) {
  std::vector<std::string> taxes;
  std::vector<stRowIn> inputs;
  for (int i = 1; i <= 25; ++i) {
    char sz[8];
    // Seven characters and the terminator fill the 8 bytes exactly, from 01T0100 to 25T2500.
    std::snprintf(sz, sizeof sz, "%02dT%04d", i, i * 100);
    taxes.emplace_back(sz);
  }
  // A second loop is needed because the inputs keep raw pointers into the strings. Taking them
  // while taxes still grows would leave them dangling when the vector reallocates.
  for (const std::string& sTax : taxes) inputs.push_back({sTax.c_str(), 100});
  auto pBuffer = MakeBuffer(inputs);
  stApportionPlan plan;
  PlanApportionment(*pBuffer, 1, 250, 'V', 0, plan);
  EXPECT_EQ(plan.groups.size(), 25u);
  ApportionSubtotal(1, 250, 'V', *pBuffer, 0);
  for (int i = 0; i < 25; ++i) {
    const stApportionRow& row = pBuffer->astRows[i];
    // The discount of 250 over 2500 is a tenth, so each row gives 10 of its 100 with no remainder.
    EXPECT_EQ(row.llApportionedValue, 90) << taxes[i];
    EXPECT_EQ(row.llDiscountShare, 10) << taxes[i];
    EXPECT_EQ(row.llIcmsOut, 90 * (i + 1) * 100 / 10000) << taxes[i];
  }
}

// Adjustments that cannot be spread leave the rows as they were and say so in the log.
TEST(Apportionment, WhatCannotBeSpreadIsLogged) {
  CJournalDisk disk;
  // Capturing has to begin before the first apportionment, or its message could not be counted.
  disk.CaptureLog();

  // An ISSQN row with the flag at 0 leaves a total of 0, over which a value discount has no ratio.
  auto pZero = MakeBuffer({{"IS1 ", 300}});
  ApportionSubtotal(1, 30, 'V', *pZero, 0);
  EXPECT_EQ(pZero->astRows[0].cProcessed, 0);
  EXPECT_EQ(disk.LogLines("Jornada: desconto de 30 no COO 4321 sobre total 0; itens sem rateio"),
            1);

  // Negative values (a damaged journal) can leave the largest group with nothing to divide.
  auto pNoBase = MakeBuffer({{"01T1800", 0}, {"02T0700", -1}, {"03T1200", -1}});
  ApportionSubtotal(1, 5000, 'P', *pNoBase, 0);
  EXPECT_EQ(disk.LogLines("Jornada: desconto no COO 4321: grupo \"T1800\" sem base; seus itens "
                          "sem rateio"),
            1);
  for (int i = 0; i < 3; ++i) {
    // Read directly, not through cProcessed: even without a share the apportioned value must equal
    // the net total.
    EXPECT_EQ(pNoBase->astRows[i].llApportionedValue, pNoBase->astRows[i].stItem.llNetTotal);
    EXPECT_EQ(pNoBase->astRows[i].llDiscountShare, 0);
  }

  // A discount beyond the whole (150.45 %) leaves a remainder that no row can give.
  auto pBeyond = MakeBuffer({{"01T1800", 5}, {"01T1800", 12}});
  ApportionSubtotal(1, 15045, 'P', *pBeyond, 0);
  EXPECT_EQ(disk.LogLines("Jornada: desconto no COO 4321: 1 centavos do grupo \"T1800\" sem item "
                          "que os tome"),
            1);
  EXPECT_EQ(pBeyond->astRows[0].llDiscountShare + pBeyond->astRows[1].llDiscountShare, 24);

  // Results beyond 64 bits are not written.
  const int64_t llMax = std::numeric_limits<int64_t>::max();
  // 2^62 plus the largest 64-bit number does not fit in 64 bits, so value, share and ICMS must all
  // stay as they were.
  auto pHuge = MakeBuffer({{"01T1800", int64_t{1} << 62}});
  const int64_t llIcmsBefore = pHuge->astRows[0].llIcmsOut;
  ApportionSubtotal(0, llMax, 'V', *pHuge, 0);
  EXPECT_EQ(pHuge->astRows[0].cProcessed, 0);
  EXPECT_EQ(pHuge->astRows[0].llSurchargeShare, 0);
  EXPECT_EQ(pHuge->astRows[0].llIcmsOut, llIcmsBefore);
  EXPECT_EQ(disk.LogLines("fora do alcance de 64 bits; itens sem rateio"), 1);

  // A count outside the rows reads only the rows there are.
  auto pCount = MakeBuffer({{"01T1800", 1000}});
  // The rows beyond the first are zero, so reading up to the array's end still totals 1000.
  pCount->iCount = kApportionRows + 5;
  stApportionPlan plan;
  PlanApportionment(*pCount, 1, 100, 'V', 0, plan);
  EXPECT_EQ(plan.total, 1000);
  // The plan still holds the group of the call before, so this also shows that planning clears old
  // groups.
  pCount->iCount = -3;
  PlanApportionment(*pCount, 1, 100, 'V', 0, plan);
  EXPECT_TRUE(plan.groups.empty());
}

TEST(Apportionment, TheJournalForwardsItsIssDiscountFlag) {
  CJournalDisk disk;
  CFiscalJournal journal;
  // The buffer is made anew for each flag because apportioning changes it in place. With flag 1
  // the 70 spreads over 1000, so the ISSQN row gives 21 and keeps 279.
  for (int32_t iFlag : {0, 1}) {
    auto pBuffer = MakeBuffer({{"01T1800", 700}, {"FS1 ", 300}});
    journal.SetIssDiscountFlag(iFlag);
    EXPECT_EQ(journal.ApportionSubtotal(1, 70, 'V', *pBuffer), 0);
    EXPECT_EQ(pBuffer->astRows[1].llApportionedValue, iFlag ? 279 : 300);
  }
}

// ---- Seeded random coupons ----

struct stTaxEntry {
  const char* szTax;
  // The expected group is written out by hand, so the checks do not lean on GroupOfTax.
  const char* szGroup;
  int64_t llRate;
  // True for the empty code as well: it stays out of discounts when the flag is 0.
  bool bIssqn;
};
// Thirty tax codes: rates under several totalisers, ISSQN rates, letters and an empty code.
constexpr stTaxEntry kTaxPool[30] = {
    {"01T1800", "T1800", 1800, false},
    {"02T1800", "T1800", 1800, false},
    {"03T0700", "T0700", 700, false},
    {"04T1200", "T1200", 1200, false},
    {"05T2500", "T2500", 2500, false},
    {"06T0400", "T0400", 400, false},
    {"07T1700", "T1700", 1700, false},
    {"08T0000", "T0000", 0, false},
    {"09T2700", "T2700", 2700, false},
    {"10T0300", "T0300", 300, false},
    {"11T1800", "T1800", 1800, false},
    {"12T0850", "T0850", 850, false},
    {"13T1950", "T1950", 1950, false},
    {"14T0012", "T0012", 12, false},
    {"15T9999", "T9999", 9999, false},
    {"16T0700", "T0700", 700, false},
    {"01S0500", "S0500", 500, false},
    {"02S0200", "S0200", 200, false},
    {"03S0350", "S0350", 350, false},
    {"04S0500", "S0500", 500, false},
    {"05S0125", "S0125", 125, false},
    {"06S0001", "S0001", 1, false},
    {"F1 ", "F1 ", 0, false},
    {"I1 ", "I1 ", 0, false},
    {"N1 ", "N1 ", 0, false},
    {"FS1 ", "FS1 ", 0, true},
    {"IS1 ", "IS1 ", 0, true},
    {"NS1 ", "NS1 ", 0, true},
    {"", "", 0, true},
    {"17T1400", "T1400", 1400, false},
};

const stTaxEntry& EntryOf(const stApportionRow& row) {
  for (const stTaxEntry& entry : kTaxPool) {
    if (std::strcmp(entry.szTax, row.stItem.szTax) == 0) return entry;
  }
  // ADD_FAILURE does not stop the test, so a valid entry must still be returned.
  ADD_FAILURE() << "tax code not in the pool: " << row.stItem.szTax;
  return kTaxPool[0];
}

// The value the next adjustment works on, by the same rule as in the table test.
int64_t llValueOf(const stApportionRow& row) {
  return row.cProcessed ? row.llApportionedValue : row.stItem.llNetTotal;
}

// What the ratio of an adjustment hands out: the amount itself when a value adjustment leaves
// one cent, else the total times the scaled ratio, truncated.
mpz_class ExpectedAmount(const mpz_class& total, int64_t llAmount, char cKind) {
  const mpz_class k("1000000000000000");
  // This must precede the ratio: a discount of 2 over 3 would otherwise truncate to 1.
  if (cKind == 'V' && total - llAmount == 1) return llAmount;
  // The ratio is scaled by 10^15; 1000 as a percentage becomes 10^14, a tenth. A value adjustment
  // needs a total other than 0, which the caller ensures by returning earlier.
  const mpz_class ratio =
      cKind == 'V' ? mpz_class(llAmount * k / total) : mpz_class(llAmount * k / 10000);
  return total * ratio / k;
}

// One apportionment of a random coupon, checked against what it must keep.
void CheckOneApportionment(stApportionBuffer& buffer, int32_t iIsDiscount, int64_t llAmount,
                           char cKind, int32_t iIssDiscount) {
  const bool bDiscount = iIsDiscount != 0;
  // A copy, because the apportionment overwrites the rows that the checks compare with.
  std::vector<stApportionRow> before(buffer.astRows, buffer.astRows + buffer.iCount);
  mpz_class total = 0;
  for (const stApportionRow& row : before) {
    if (!(bDiscount && iIssDiscount == 0 && EntryOf(row).bIssqn)) total += llValueOf(row);
  }
  stApportionPlan plan;
  // The plan has to be made first; after the apportionment the rows would give the shares of
  // another adjustment.
  PlanApportionment(buffer, iIsDiscount, llAmount, cKind, iIssDiscount, plan);
  ApportionSubtotal(iIsDiscount, llAmount, cKind, buffer, iIssDiscount);

  if (cKind == 'V' && total == 0) {
    for (int32_t i = 0; i < buffer.iCount; ++i) {
      ASSERT_EQ(llValueOf(buffer.astRows[i]), llValueOf(before[i]));
    }
    return;
  }
  mpz_class handedOut = 0;
  for (const stApportionGroup& group : plan.groups) {
    handedOut += group.share;
    // The rows of the group share exactly the group's share.
    mpz_class rowShares = 0;
    for (int32_t i = 0; i < buffer.iCount; ++i) {
      if (std::strcmp(EntryOf(before[i]).szGroup, group.szCode) != 0) continue;
      const stApportionRow& row = buffer.astRows[i];
      // Shares accumulate over a coupon's two adjustments, so only the difference belongs to this
      // one.
      const int64_t llShare = bDiscount ? row.llDiscountShare - before[i].llDiscountShare
                                        : row.llSurchargeShare - before[i].llSurchargeShare;
      rowShares += llShare;
      ASSERT_EQ(llValueOf(row), llValueOf(before[i]) + (bDiscount ? -llShare : llShare));
      // A share in the group renews the ICMS of each of its rows, even a row whose own part is 0;
      // without one the earlier ICMS stands.
      if (group.share != 0) {
        ASSERT_EQ(row.llIcmsOut, row.llApportionedValue * EntryOf(row).llRate / 10000)
            << row.stItem.szTax;
      } else {
        ASSERT_EQ(row.llIcmsOut, before[i].llIcmsOut);
      }
      if (bDiscount) {
        ASSERT_GE(llValueOf(row), 0);
      }
    }
    ASSERT_EQ(rowShares, group.share) << group.szCode;
  }
  // Together with the row sums above, this proves that no cent is lost or invented between total,
  // groups and rows.
  ASSERT_EQ(handedOut, ExpectedAmount(total, llAmount, cKind));
}

TEST(Apportionment, SeededRandomCouponsKeepTheirSums) {
  // The fixed seed repeats the engine's numbers, but the distribution's mapping belongs to the
  // standard library, so another library may draw other coupons.
  std::mt19937_64 random(20240315);
  auto Uniform = [&](int64_t llLow, int64_t llHigh) {
    return std::uniform_int_distribution<int64_t>(llLow, llHigh)(random);
  };
  auto pBuffer = std::make_unique<stApportionBuffer>();
  for (int iCoupon = 0; iCoupon < 160; ++iCoupon) {
    SCOPED_TRACE("coupon " + std::to_string(iCoupon));
    // The first coupons are the largest: every row and every code.
    const int32_t iRows = iCoupon < 4 ? kApportionRows : static_cast<int32_t>(Uniform(1, 1000));
    const int iCodes = iCoupon < 4 ? 30 : static_cast<int>(Uniform(1, 30));
    // About a quarter of the coupons hold values of at most 5 cents, where truncation leaves the
    // most remainders to hand out.
    const int64_t llRowMax = Uniform(0, 3) == 0 ? 5 : 200000;
    std::vector<stRowIn> inputs;
    for (int32_t i = 0; i < iRows; ++i) {
      // The first rows take one code each, so all chosen codes occur when there are enough rows;
      // the rest draw at random.
      const stTaxEntry& entry = kTaxPool[i < iCodes ? i : Uniform(0, iCodes - 1)];
      inputs.push_back({entry.szTax, Uniform(0, 9) == 0 ? 0 : Uniform(1, llRowMax),
                        Uniform(0, 19) == 0 ? 'S' : 'N'});
    }
    pBuffer = MakeBuffer(inputs);
    const int32_t iIss = static_cast<int32_t>(Uniform(0, 1));
    mpz_class discountable = 0;
    for (int32_t i = 0; i < pBuffer->iCount; ++i) {
      const stApportionRow& row = pBuffer->astRows[i];
      if (iIss == 1 || !EntryOf(row).bIssqn) discountable += row.stItem.llNetTotal;
    }
    // Value discounts up to the whole, often the whole or the whole less one cent; a few over
    // nothing to discount.
    const bool bValueDiscount = Uniform(0, 1) == 0;
    const int64_t llDiscountable = discountable.get_si();
    int64_t llDiscount = Uniform(1, 10000);
    // Kept apart because Uniform(1, 0) would break the distribution's precondition that low is not
    // above high.
    if (bValueDiscount && llDiscountable == 0) {
      llDiscount = Uniform(1, 100);
    } else if (bValueDiscount) {
      const int64_t llPick = Uniform(0, 5);
      // The whole and the whole less one cent each come up about once in six; max keeps the latter
      // at 1 when only one cent is discountable.
      llDiscount = llPick == 0   ? llDiscountable
                   : llPick == 1 ? std::max<int64_t>(1, llDiscountable - 1)
                                 : Uniform(1, llDiscountable);
    }
    const char cDiscountKind = bValueDiscount ? 'V' : 'P';
    const bool bValueSurcharge = Uniform(0, 1) == 0;
    const int64_t llSurcharge = bValueSurcharge ? Uniform(1, 1000000) : Uniform(1, 10000);
    const char cSurchargeKind = bValueSurcharge ? 'V' : 'P';
    // Both orders are tried. A surcharge made first can only raise the discountable total, so the
    // discount still does not exceed it and no row should fall below 0.
    if (Uniform(0, 1) == 0) {
      // A fatal check inside the helper only leaves the helper; this wrapper ends the test too.
      ASSERT_NO_FATAL_FAILURE(CheckOneApportionment(*pBuffer, 1, llDiscount, cDiscountKind, iIss));
      ASSERT_NO_FATAL_FAILURE(
          CheckOneApportionment(*pBuffer, 0, llSurcharge, cSurchargeKind, iIss));
    } else {
      ASSERT_NO_FATAL_FAILURE(
          CheckOneApportionment(*pBuffer, 0, llSurcharge, cSurchargeKind, iIss));
      ASSERT_NO_FATAL_FAILURE(CheckOneApportionment(*pBuffer, 1, llDiscount, cDiscountKind, iIss));
    }
  }
}

}  // namespace
}  // namespace norvane::test
