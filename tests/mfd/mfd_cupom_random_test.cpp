// Seeded coupons of both detail-tape generations (ICMS and ISSQN items, item adjustments and
// cancellations, subtotal discounts and surcharges as values and percentages in either order and
// cancelled, up to 60 payments over 20 means, cancelled coupons), with and without discounts on
// ISSQN, run through a parser and compared with the builder's ledger: the rates' running totals,
// the day's accumulators, the means, each coupon's staged E14 values and each item's value and
// discount as Sintegra receives them; a rate's item shares add up to its share.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"
#include "writers/regulatory_records.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Builds seeded coupons, parses them and checks the result against the figures the builder booked
// while writing the same bytes. The scenario writes through the builder and returns only the facts
// about subtotal adjustments that the test needs beside the ledger. The finished dump goes through
// the parser into a fan-out that keeps the coupon and item records. Records are then matched with
// ledger entries by position, so their number and order matter as much as their values.
constexpr int kDay = 101;
constexpr int kCoupons = 6;

// Calls the recording base first, so its own handling still runs, then keeps a copy of each record
// in arrival order for matching by index.
class CCapture : public CRecordingMfdFanOut {
 public:
  using CRecordingMfdFanOut::CRecordingMfdFanOut;
  void CtpStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) override {
    CRecordingMfdFanOut::CtpStageCoupon(iDay, iCrz, coupon);
    coupons.push_back(coupon);
  }
  void SinAddDocument(const stSinItemRecord& item) override {
    CRecordingMfdFanOut::SinAddDocument(item);
    sin.push_back(item);
  }
  std::vector<stCtpCouponRecord> coupons;
  std::vector<stSinItemRecord> sin;
};

// What the scenario wrote of a coupon's subtotal adjustments, for its E14 record.
struct stWritten {
  // 0 means no adjustment in force, 'A' that the surcharge came first, 'D' the discount.
  char cOrder = 0;
  // 'P' marks a percentage and 'V' a value. 'V' also stands when there was no adjustment, and a
  // cancellation leaves the mark as it was.
  char cDiscountMark = 'V', cSurchargeMark = 'V';
  int64_t llDiscountPercent = 0, llSurchargePercent = 0;
  bool bAdjustmentCancelled = false;
};

// Holds a reference to the builder, which must outlive it. Every draw comes from one generator, so
// adding, dropping or moving a draw changes all that follows for that seed.
class CScenario {
 public:
  CScenario(CMfdDumpBuilder& b, uint64_t llSeed) : m_b(b), m_rng(llSeed) {}

  int64_t Pick(int64_t llLow, int64_t llHigh) { return std::uniform_int_distribution<int64_t>(llLow, llHigh)(m_rng); }
  bool Chance(int iPercent) { return Pick(1, 100) <= iPercent; }

  // Expects an open day. The coupon spans iSeconds to iSeconds + 50, so callers must space the
  // starts further apart than that.
  stWritten Coupon(int iSeconds) {
    static const char* const kTaxes[] = {"Ta", "Tb", "Sc", "F1", "N1", "FS1"};
    stWritten w;
    m_b.BeginCupom({kDay, iSeconds});
    const int nItems = static_cast<int>(Pick(1, 12));
    for (int n = 1; n <= nItems; ++n) {
      stMfdItem item;
      item.sTax = kTaxes[Pick(0, 5)];
      item.sDescription = "ITEM " + std::to_string(n);
      item.llUnitPrice = Pick(1, 200000);
      item.llQuantity = Chance(60) ? 1000 * Pick(1, 3) : Pick(1, 5000);
      // The growth of the subtotal from here is the item's own value, the limit for a discount
      // given as a value.
      const int64_t llBefore = m_b.Subtotal();
      m_b.Item(item);
      if (Chance(20)) {
        // Drawn in the order the call that wrote it drew them.
        const int64_t v = Chance(50) ? Pick(1, 2000) : Pick(1, 50);
        const bool bPercent = Chance(50), bSurcharge = Chance(50);
        // A printer takes no discount above the item's value.
        if (bSurcharge || bPercent || v <= m_b.Subtotal() - llBefore) m_b.ItemAdjustment(bSurcharge, bPercent, v);
      }
    }
    for (int n = 1; n <= nItems; ++n) {
      if (Chance(12)) m_b.CancelItem(n, 1);
    }
    // Drawn here but acted on only after the payments, so a cancelled coupon still carries its
    // items, adjustments and payments.
    const bool bCancel = Chance(15);
    const int iAdjustments = static_cast<int>(Pick(0, 2));
    const bool bSurchargeFirst = Chance(50);
    int64_t llDiscount = 0, llSurcharge = 0;
    for (int i = 0; i < iAdjustments; ++i) {
      // Two adjustments are one of each kind: with bSurchargeFirst the first pass gives a
      // surcharge and the second a discount, otherwise the reverse. No kind comes twice, so the
      // fields of w are not overwritten.
      const bool bSurcharge = (i == 0) == bSurchargeFirst;
      const bool bPercent = Chance(50);
      const int64_t llFallsOn = bSurcharge ? m_b.Subtotal() : m_b.DiscountBase();
      // The inner max keeps the range valid when a third rounds down to 0. With a discount base of
      // 0, v becomes 1 and the check below skips the adjustment.
      const int64_t v = bPercent ? Pick(1, 3000) : Pick(1, std::max<int64_t>(1, llFallsOn / 3));
      // A printer takes no discount above what it falls on.
      if (!bSurcharge && !bPercent && v > llFallsOn) continue;
      // The change is signed, negative for a discount; later it is only compared with 0.
      const int64_t llBefore = m_b.Subtotal();
      m_b.SubtotalAdjustment(bSurcharge, bPercent, v);
      (bSurcharge ? llSurcharge : llDiscount) = m_b.Subtotal() - llBefore;
      if (w.cOrder == 0) w.cOrder = bSurcharge ? 'A' : 'D';
      (bSurcharge ? w.cSurchargeMark : w.cDiscountMark) = bPercent ? 'P' : 'V';
      (bSurcharge ? w.llSurchargePercent : w.llDiscountPercent) = bPercent ? v : 0;
    }
    if (iAdjustments > 0 && Chance(25)) {
      const bool bSurcharge = iAdjustments == 1 ? bSurchargeFirst : Chance(50);
      m_b.CancelSubtotalAdjustment(bSurcharge);
      w.bAdjustmentCancelled = true;
      (bSurcharge ? w.llSurchargePercent : w.llDiscountPercent) = 0;
      // If the leading adjustment is cancelled, the other kind takes its place, provided it moved
      // the subtotal. For example, surcharge then discount with the surcharge cancelled turns 'A'
      // into 'D', or into 0 if the discount came to nothing. Cancelling the second one leaves the
      // order alone.
      const int64_t llOther = bSurcharge ? llDiscount : llSurcharge;
      if (w.cOrder == (bSurcharge ? 'A' : 'D')) w.cOrder = llOther != 0 ? (bSurcharge ? 'D' : 'A') : 0;
    }
    // Payments: up to 60 over the 20 means, reaching the total with some change or falling short.
    const int nPayments = static_cast<int>(Pick(1, 60));
    const int64_t llTotal = std::max<int64_t>(m_b.Subtotal(), 0);
    for (int i = 0; i < nPayments; ++i) {
      // The division drops the remainder: a total of 1000 in 3 payments gives 333 each, 1 short
      // unless the last one's extra covers it.
      const int64_t llShare = i + 1 == nPayments ? llTotal / nPayments + Pick(0, 5000) : llTotal / nPayments;
      m_b.Payment(static_cast<int>(Pick(1, 20)), std::max<int64_t>(llShare, 1));
    }
    if (bCancel) m_b.CancelCupom();
    m_b.EndCupom({kDay, iSeconds + 50});
    return w;
  }

 private:
  CMfdDumpBuilder& m_b;
  // The engine's sequence is fixed by the standard but the distribution's is not, so a seed may
  // give other coupons under another standard library.
  std::mt19937_64 m_rng;
};

class MfdCupomRandomTest : public ::testing::Test {
 protected:
  MfdCupomRandomTest() { MakeFolders(m_env.Host("\\dumps")); }
  CFakeEnv m_env;
  // Declared after m_env because it takes its address, so it is also destroyed first.
  CScopedEnv m_scope{&m_env};
};

TEST_F(MfdCupomRandomTest, SeededCouponsAgreeWithTheLedger) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    for (uint64_t llSeed = 1; llSeed <= 40; ++llSeed) {
      SCOPED_TRACE(std::string(bGen3 ? "gen3" : "default") + " seed " + std::to_string(llSeed));
      stMfdConfig config;
      config.bIssDiscount = llSeed % 2 == 0;
      config.rates = {{'a', 1800}, {'b', 1200}, {'C', 500}};
      // Both lists are emptied and refilled together so that they stay parallel; every third means
      // is linked.
      config.means.clear();
      config.meansLinked.clear();
      for (int i = 1; i <= 20; ++i) {
        config.means.push_back("MEIO " + std::to_string(i));
        config.meansLinked.push_back(i % 3 == 0);
      }
      CMfdDumpBuilder b(eGen, config);
      if (bGen3) b.Gen3Header('4'); else b.FileHeader('M', 2, 'D');
      b.EcfIdentification({100, 100}).UserIdentification({100, 200}).DayOpening({kDay, 28800}, {kDay, 28860});
      // Seeds lie 7919 apart and the generations differ by 1, so no two runs share a random
      // stream.
      CScenario scenario(b, llSeed * 7919 + (bGen3 ? 1 : 0));
      std::vector<stWritten> written;
      for (int i = 0; i < kCoupons; ++i) written.push_back(scenario.Coupon(30000 + 100 * i));
      // This empty coupon is a document too, which is why the counts below expect kCoupons + 1
      // while the loop checks only kCoupons.
      b.BeginCupom({kDay, 40000}).EndCupom({kDay, 40010}).EndKO();  // hands the last items on

      WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), b.Data());
      // Declared before the parser, which is given its address.
      CCapture fan(CRecordingMfdFanOut::kCheck, bGen3 ? 1001 : 1000);
      std::unique_ptr<CMfdParserCore> parser;
      if (bGen3) parser = std::make_unique<CMfdParser3>(&fan); else parser = std::make_unique<CMfdParser>(&fan);
      ASSERT_EQ(parser->ParseFile("\\dumps\\mfd.bin", 1).eResult, eMfdRunResult::kCompleted);

      const stLedgerTotals& want = b.Totals();
      using D = eMfdDayTotal;
      EXPECT_EQ(parser->llDayTotal(D::kIcmsDiscount), want.llDt);
      EXPECT_EQ(parser->llDayTotal(D::kIssqnDiscount), want.llDs);
      EXPECT_EQ(parser->llDayTotal(D::kIcmsSurcharge), want.llAt);
      EXPECT_EQ(parser->llDayTotal(D::kIssqnSurcharge), want.llAs);
      EXPECT_EQ(parser->llDayTotal(D::kIssqnTotal), want.llIss);
      EXPECT_EQ(parser->llDayTotal(D::kIcmsCancel), want.llCanT);
      EXPECT_EQ(parser->llDayTotal(D::kIssqnCancel), want.llCanS);
      EXPECT_EQ(parser->llDayTotal(D::kGrossSales), want.llGross);
      EXPECT_EQ(parser->llDayTotal(D::kChange), want.llChange);
      EXPECT_EQ(parser->Identification().llGrandTotal, want.llGt);
      for (int r = 0; r < kMfdTaxRates; ++r) EXPECT_EQ(parser->Accounts().aTax[r].llTotal, want.running[r]) << r;
      for (int m = 0; m < kMfdPaymentMeans; ++m) EXPECT_EQ(parser->Names().aPayment[m].llAmount, want.means[m]) << m;

      // The ledger also holds other documents, such as the day opening, so the coupons are picked
      // out to line up with the staged records.
      std::vector<const stLedgerDocument*> docs;
      for (const stLedgerDocument& d : b.Ledger().documents) {
        if (d.iKind == kDocCupom) docs.push_back(&d);
      }
      ASSERT_EQ(docs.size(), static_cast<size_t>(kCoupons + 1));
      ASSERT_EQ(fan.coupons.size(), docs.size());
      size_t nSin = 0;
      for (int i = 0; i < kCoupons; ++i) {
        SCOPED_TRACE("coupon " + std::to_string(i + 1));
        const stLedgerDocument& d = *docs[static_cast<size_t>(i)];
        const stWritten& w = written[static_cast<size_t>(i)];
        const stCtpCouponRecord& r = fan.coupons[static_cast<size_t>(i)];
        EXPECT_EQ(r.llNetTotal, d.llTotal);
        // Undoes the adjustments: a net total of 950 after a discount of 100 and a surcharge of 50
        // gives a subtotal of 1000.
        EXPECT_EQ(r.llSubtotal, d.llTotal + d.llSubtotalDiscount - d.llSubtotalSurcharge);
        EXPECT_EQ(r.cDiscountKind, w.cDiscountMark);
        // For 'P' the record carries the percentage, 0 once cancelled, and not the amount it came
        // to.
        EXPECT_EQ(r.llDiscount, w.cDiscountMark == 'P' ? w.llDiscountPercent : d.llSubtotalDiscount);
        EXPECT_EQ(r.cSurchargeKind, w.cSurchargeMark);
        EXPECT_EQ(r.llSurcharge, w.cSurchargeMark == 'P' ? w.llSurchargePercent : d.llSubtotalSurcharge);
        EXPECT_EQ(r.cOrder, w.cOrder);

        std::array<int64_t, kMfdTaxRates> discountByRate{}, surchargeByRate{};
        for (const stLedgerItem& item : d.items) {
          SCOPED_TRACE("item " + std::to_string(item.iNumber));
          ASSERT_LT(nSin, fan.sin.size());
          // nSin runs on across coupons, so one missing or extra item shifts every later
          // comparison.
          const stSinItemRecord& s = fan.sin[nSin++];
          EXPECT_EQ(s.iSequence, item.iNumber);
          EXPECT_EQ(s.llValue, item.bWorkingValueSet ? item.llWorkingValue : item.llNet);
          EXPECT_EQ(s.llDiscount, item.llDiscount + (item.bWorkingValueSet ? item.llApportionedDiscount : 0));
          const int r = parser->iFindRate(item.sTax.c_str());
          // Items whose tax is not found among the rates, or that have no working value, add
          // nothing to the shares.
          if (r >= 0 && item.bWorkingValueSet) {
            discountByRate[static_cast<size_t>(r)] += s.llDiscount - item.llDiscount;
            // The working value is net minus discount share plus surcharge share, so adding the
            // discount share back leaves the surcharge: net 1000 with shares 30 and 20 is 990, and
            // 990 - 1000 + 30 = 20.
            surchargeByRate[static_cast<size_t>(r)] += s.llValue - item.llNet + (s.llDiscount - item.llDiscount);
          }
        }
        // Without a cancelled subtotal adjustment, each rate's items carry exactly its shares.
        if (!w.bAdjustmentCancelled && !d.bCancelled) {
          for (int r = 0; r < kMfdTaxRates; ++r) {
            EXPECT_EQ(discountByRate[static_cast<size_t>(r)], d.rateDiscountShares[static_cast<size_t>(r)]) << r;
            EXPECT_EQ(surchargeByRate[static_cast<size_t>(r)], d.rateSurchargeShares[static_cast<size_t>(r)]) << r;
          }
        }
      }
      // Every received item was matched, so the closing empty coupon brought none.
      EXPECT_EQ(nSin, fan.sin.size());
    }
  }
}

}  // namespace
}  // namespace norvane::test
