// The stock fiscal runs are consistent in themselves, so every writer test starts from a day
// that could have happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <variant>

#include "support/fiscal_run_scenario.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Returns 1 for zero and for negative n. The item check passes the decimals of quantity and price
// less 2, so together they must be at least 2 for its scale to be right.
int64_t Pow10(int32_t n) {
  int64_t ll = 1;
  while (n-- > 0) ll *= 10;
  return ll;
}

// Entries with the same name are added up, so a total may be split over several lines. A name
// whose value is 0 still gets an entry, which counts when two maps are compared.
std::map<std::string, int64_t> Totals(const std::vector<stRunTotal>& totals) {
  std::map<std::string, int64_t> map;
  for (const auto& total : totals) map[total.sName] += total.llValue;
  return map;
}

// iPercent is in hundredths of a percent: 1000 on a base of 2500 gives 2500 * 1000 / 10000 = 250,
// any fraction being cut off. Zero means the adjustment was given as an amount, and there is
// nothing to recompute.
void ExpectAdjustment(const stRunAdjustment& adjustment, int64_t llBase, const std::string& sWhere) {
  if (adjustment.iPercent != 0) {
    EXPECT_EQ(adjustment.llAmount, llBase * adjustment.iPercent / 10000) << sWhere;
  }
}

// Checks one day's relations and returns its documents' COOs in order.
void ExpectDayConsistent(const stRunDay& day, int64_t llPreviousGrandTotal, const std::string& sDay) {
  // These sums are rebuilt from the documents alone and compared at the end with the totals the
  // day declares.
  std::map<std::string, int64_t> taxes, payments, nonFiscal;
  int64_t llCancelled = 0, llDiscounts = 0, llSurcharges = 0, llItemTotals = 0;
  // One below the first number, so that the first document may carry iFirstCoo itself.
  int32_t iLastCoo = day.iFirstCoo - 1;
  std::map<int32_t, bool> cancelledLater;  // COO -> cancellation seen

  for (const auto& document : day.documents) {
    int32_t iCoo = std::visit([](const auto& d) { return d.iCoo; }, document);
    EXPECT_GT(iCoo, iLastCoo) << sDay << ": documents in ascending COO";
    iLastCoo = iCoo;
    std::string sWhere = sDay + " COO " + std::to_string(iCoo);

    if (const auto* pCoupon = std::get_if<stRunCoupon>(&document)) {
      const stRunCoupon& coupon = *pCoupon;
      int64_t llSubtotal = 0;
      for (const auto& item : coupon.items) {
        std::string sItem = sWhere + " item " + std::to_string(item.iNumber);
        // The total keeps two decimals: a quantity of 1500 with three decimals at a price of 250
        // with two gives 375000 / 10^3 = 375, that is 1.5 times 2.50 is 3.75.
        EXPECT_EQ(item.llTotal, item.llQuantity * item.llUnitPrice /
                                    Pow10(item.iQuantityDecimals + item.iPriceDecimals - 2))
            << sItem;
        ExpectAdjustment(item.discount, item.llTotal, sItem);
        ExpectAdjustment(item.surcharge, item.llTotal, sItem);
        EXPECT_EQ(item.llNet, item.llTotal - item.discount.llEffective() + item.surcharge.llEffective() -
                                  item.llCancelledValue)
            << sItem;
        EXPECT_EQ(item.llCancelledValue != 0, item.llCancelledQuantity != 0) << sItem;
        // Added before the cancelled items are skipped, because gross sales include them.
        llItemTotals += item.llTotal;
        if (item.bCancelled) {
          EXPECT_EQ(item.llNet, item.llTotal) << sItem << ": a cancelled item carries no adjustment";
          // Only in a coupon that stands. A cancelled coupon adds its own total to llCancelled
          // further down, and counting its items here as well would inflate the sum.
          if (coupon.cancel == eRunCancel::kNone) llCancelled += item.llNet;
          continue;
        }
        llSubtotal += item.llNet;
        if (coupon.cancel == eRunCancel::kNone) {
          llCancelled += item.llCancelledValue;
          llDiscounts += item.discount.llEffective();
          llSurcharges += item.surcharge.llEffective();
        }
      }
      EXPECT_EQ(coupon.llSubtotal, llSubtotal) << sWhere;
      ExpectAdjustment(coupon.discount, coupon.llSubtotal, sWhere);
      ExpectAdjustment(coupon.surcharge, coupon.llSubtotal, sWhere);
      EXPECT_EQ(coupon.llTotal,
                coupon.llSubtotal - coupon.discount.llEffective() + coupon.surcharge.llEffective())
          << sWhere;
      // cOrder is blank exactly when the coupon has neither a discount nor a surcharge on its
      // subtotal.
      bool bAdjusted = coupon.discount.llAmount != 0 || coupon.surcharge.llAmount != 0;
      EXPECT_EQ(coupon.cOrder != ' ', bAdjusted) << sWhere;
      int64_t llPaid = 0;
      for (const auto& payment : coupon.payments) llPaid += payment.llValue - payment.llReversed;
      EXPECT_EQ(llPaid - coupon.llChange, coupon.llTotal) << sWhere;
      EXPECT_LE(coupon.promoLines.size(), 8u) << sWhere;
      // A cancelled coupon reaches llCancelled and nothing else: the continue keeps it out of
      // taxes, adjustments and payments. One cancelled later also names the COO of its
      // cancellation, which stays open until that document is met.
      if (coupon.cancel != eRunCancel::kNone) {
        EXPECT_FALSE(bAdjusted) << sWhere << ": a cancelled coupon carries no adjustment";
        llCancelled += coupon.llTotal;
        if (coupon.cancel == eRunCancel::kLater) cancelledLater[coupon.iCancellationCoo] = false;
        continue;
      }
      llDiscounts += coupon.discount.llEffective();
      llSurcharges += coupon.surcharge.llEffective();
      std::map<std::string, int64_t> byCode;
      for (const auto& item : coupon.items) {
        if (!item.bCancelled) byCode[item.sTaxCode] += item.llNet;
      }
      // The item nets add up to the subtotal, but the tax total must hold the adjusted value: a
      // subtotal of 1000 less 100 counts as 900. With a single tax code the coupon total can
      // simply replace the sum; with several it would have to be shared out.
      if (bAdjusted) {
        ASSERT_EQ(byCode.size(), 1u) << sWhere << ": subtotal adjustments on one tax code";
        byCode.begin()->second = coupon.llTotal;
      }
      for (const auto& [sCode, llValue] : byCode) taxes[sCode] += llValue;
      for (const auto& payment : coupon.payments) payments[payment.sMeans] += payment.llValue - payment.llReversed;
      // Change leaves the drawer in cash whatever the means of payment. The operator[] also
      // creates the "DINHEIRO" entry when the change is 0, so a day with a coupon or voucher that
      // stands must list that means even at zero.
      payments["DINHEIRO"] -= coupon.llChange;
    } else if (const auto* pVoucher = std::get_if<stRunVoucher>(&document)) {
      int64_t llSubtotal = 0;
      for (const auto& item : pVoucher->items) {
        EXPECT_EQ(item.llNet, item.llValue - item.discount.llEffective() + item.surcharge.llEffective()) << sWhere;
        if (item.bCancelled) continue;
        llSubtotal += item.llNet;
        // Vouchers count towards the non-fiscal totals and the payments only, not towards the tax
        // totals or gross sales.
        if (!pVoucher->bCancelled) nonFiscal[item.sTotaliser] += item.llNet;
      }
      EXPECT_EQ(pVoucher->llSubtotal, llSubtotal) << sWhere;
      // Unlike a coupon, a voucher has no adjustment on its subtotal.
      EXPECT_EQ(pVoucher->llTotal, pVoucher->llSubtotal) << sWhere;
      int64_t llPaid = 0;
      for (const auto& payment : pVoucher->payments) llPaid += payment.llValue - payment.llReversed;
      EXPECT_EQ(llPaid - pVoucher->llChange, pVoucher->llTotal) << sWhere;
      if (!pVoucher->bCancelled) {
        for (const auto& payment : pVoucher->payments) payments[payment.sMeans] += payment.llValue - payment.llReversed;
        payments["DINHEIRO"] -= pVoucher->llChange;
      }
    } else if (const auto* pCancellation = std::get_if<stRunCancellation>(&document)) {
      // The map is filled while walking, so the coupon must come before its cancellation in the
      // list.
      ASSERT_TRUE(cancelledLater.count(iCoo)) << sWhere << ": cancels a coupon that names it";
      cancelledLater[iCoo] = true;
      EXPECT_LT(pCancellation->iCancelledCoo, iCoo) << sWhere;
    } else {
      // std::get throws if the variant holds yet another type, so a new kind of document needs its
      // own branch above.
      const auto& other = std::get<stRunOtherDocument>(document);
      static const std::vector<std::string> kDenominations = {"LX", "RZ", "CN", "RG", "CC", "NC", "MF"};
      EXPECT_NE(std::find(kDenominations.begin(), kDenominations.end(), other.sDenomination), kDenominations.end())
          << sWhere;
    }
  }
  for (const auto& [iCoo, bSeen] : cancelledLater) EXPECT_TRUE(bSeen) << sDay << ": cancellation " << iCoo;

  // The Z reduction closes the day.
  ASSERT_FALSE(day.documents.empty());
  // The documents are in ascending COO, so the last one must be the "RZ" and carry the day's last
  // number.
  const auto* pLast = std::get_if<stRunOtherDocument>(&day.documents.back());
  ASSERT_NE(pLast, nullptr) << sDay;
  EXPECT_EQ(pLast->sDenomination, "RZ") << sDay;
  EXPECT_EQ(pLast->iCoo, day.iLastCoo) << sDay;

  // The three extra totals are expected only when they are not zero; a day that lists one of them
  // at 0 fails the comparison.
  std::map<std::string, int64_t> expected = taxes;
  if (llCancelled) expected["Can-T"] = llCancelled;
  if (llDiscounts) expected["DT"] = llDiscounts;
  if (llSurcharges) expected["AT"] = llSurcharges;
  std::map<std::string, int64_t> totalisers = Totals(day.totalisers);
  EXPECT_EQ(totalisers, expected) << sDay << ": totalisers";
  int64_t llSum = 0;
  for (const auto& [sCode, llValue] : taxes) llSum += llValue;
  // Gross is what was sold before adjustments: taxed sales of 900 after a discount of 100 give
  // 1000. Surcharges are taken off because the taxed sales already contain them. The next check
  // reaches the same figure from the item totals.
  EXPECT_EQ(day.llGrossSales, llSum + llCancelled + llDiscounts - llSurcharges) << sDay;
  EXPECT_EQ(day.llGrossSales, llItemTotals) << sDay;
  EXPECT_EQ(day.llGrandTotal, llPreviousGrandTotal + day.llGrossSales) << sDay;
  EXPECT_EQ(Totals(day.nonFiscal), nonFiscal) << sDay;
  EXPECT_EQ(Totals(day.paymentMeans), payments) << sDay;
}

void ExpectRunConsistent(const stFiscalRun& run, const std::string& sName) {
  // The run starts from the grand total the ECF already had, and each day hands its own on to the
  // next.
  int64_t llGrandTotal = run.ecf.llGrandTotal;
  int32_t iLastCoo = 0, iLastCrz = 0;
  std::string sLastDate;
  for (const auto& day : run.days) {
    std::string sDay = sName + " CRZ " + std::to_string(day.iCrz);
    EXPECT_GT(day.iFirstCoo, iLastCoo) << sDay;
    // CRZ numbers must follow without a gap, whereas COOs need only rise. For the first day,
    // marked by 0, the number is compared with itself and so any value passes.
    EXPECT_EQ(day.iCrz, iLastCrz == 0 ? day.iCrz : iLastCrz + 1) << sDay;
    // Comparing text works because the date starts with the year, then the month; the empty start
    // value sorts before any date.
    EXPECT_GT(day.sMovementDate, sLastDate) << sDay;
    ExpectDayConsistent(day, llGrandTotal, sDay);
    llGrandTotal = day.llGrandTotal;
    iLastCoo = day.iLastCoo;
    iLastCrz = day.iCrz;
    sLastDate = day.sMovementDate;
  }
}

TEST(FiscalRunScenario, StockRunsAreConsistentInThemselves) {
  ExpectRunConsistent(CanonicalDay(), "canonical");
  ExpectRunConsistent(CanonicalDayWithVoids(), "canonical with voids");
  ExpectRunConsistent(TwoDaysTwoMonths(), "two days");
  ExpectRunConsistent(TwoDaysTwoMonthsEveryCase(), "every case");
  ExpectRunConsistent(ThreeDaysEveryDocument(), "every document");
  ExpectRunConsistent(GeneratedMonths(7, 2, 3, 12), "generated");
}

TEST(FiscalRunScenario, CanonicalDayHoldsWhatTheWriterTestsNeed) {
  stFiscalRun run = CanonicalDay();
  ASSERT_EQ(run.days.size(), 1u);
  const stRunDay& day = run.days[0];
  EXPECT_EQ(day.iCrz, 12);
  bool bXReading = false, bAdjusted = false, bPartial = false, bReversal = false, bCancelledLater = false;
  int iCoupons = 0, iVoucherItems = 0;
  for (const auto& document : day.documents) {
    if (const auto* p = std::get_if<stRunOtherDocument>(&document)) bXReading = bXReading || p->sDenomination == "LX";
    if (const auto* p = std::get_if<stRunVoucher>(&document)) iVoucherItems += static_cast<int>(p->items.size());
    if (const auto* p = std::get_if<stRunCoupon>(&document)) {
      ++iCoupons;
      // Four coupons within 100 to 103, together with the ascending order checked above, mean that
      // each of these numbers is used once.
      EXPECT_GE(p->iCoo, 100);
      EXPECT_LE(p->iCoo, 103);
      // Both adjustments must be on the same coupon.
      bAdjusted = bAdjusted || (p->discount.llAmount && p->surcharge.llAmount);
      bCancelledLater = bCancelledLater || p->cancel == eRunCancel::kLater;
      for (const auto& item : p->items) bPartial = bPartial || item.llCancelledValue != 0;
      for (const auto& payment : p->payments) bReversal = bReversal || payment.llReversed != 0;
    }
  }
  EXPECT_TRUE(bXReading && bAdjusted && bPartial && bReversal && bCancelledLater);
  EXPECT_EQ(iCoupons, 4);
  EXPECT_EQ(iVoucherItems, 2);
  EXPECT_FALSE(day.nonFiscal.empty());
  EXPECT_FALSE(day.paymentMeans.empty());

  stFiscalRun two = TwoDaysTwoMonths();
  ASSERT_EQ(two.days.size(), 2u);
  // Characters 4 and 5 of the date are the month.
  EXPECT_NE(two.days[0].sMovementDate.substr(4, 2), two.days[1].sMovementDate.substr(4, 2));
}

TEST(FiscalRunScenario, GeneratorRepeatsItsSeed) {
  stFiscalRun a = GeneratedMonths(42, 3, 2, 5);
  stFiscalRun b = GeneratedMonths(42, 3, 2, 5);
  stFiscalRun c = GeneratedMonths(43, 3, 2, 5);
  // Three months of two days each make 6.
  ASSERT_EQ(a.days.size(), 6u);
  int64_t llA = 0, llB = 0, llC = 0;
  for (size_t i = 0; i < a.days.size(); ++i) {
    llA += a.days[i].llGrossSales;
    llB += b.days[i].llGrossSales;
    llC += c.days[i].llGrossSales;
  }
  EXPECT_EQ(llA, llB);
  // Only the sums of gross sales are compared, which is enough to show that the seed matters.
  EXPECT_NE(llA, llC);
  // With two days to a month, index 2 is the first day of the second month.
  EXPECT_EQ(a.days[2].sMovementDate.substr(0, 6), "202402");
}

}  // namespace
}  // namespace norvane::test
