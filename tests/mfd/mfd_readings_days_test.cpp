// Readings of builder days with payments on several means, subtotal adjustments and non-fiscal
// vouchers: the report records and the reduction's E17 and E18 lines against the ledger, and the
// items a reduction sends when the day's last document is a voucher.
#include <algorithm>
#include <cstdio>

#include "mfd_readings_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class MfdReadingsDaysTest : public MfdReadingsTest {
 protected:
  // The names of the calls of the n-th reduction, from its 60M up to its 60D.
  Names ReductionItems(size_t nZ) const { return NamesBetween("Sin60M", "Sin60D", nZ); }
};

stMfdItem ItemOf(const std::string& sCode, const std::string& sTax, int64_t llPrice) {
  stMfdItem item;
  item.sCode = sCode;
  item.sTax = sTax;
  item.llUnitPrice = llPrice;
  return item;
}

std::string Value13(int64_t llValue) {
  char sz[32];
  std::snprintf(sz, sizeof sz, "%013lld", static_cast<long long>(llValue));
  return std::string("\"") + sz + "\"";
}

// A day of coupons with subtotal adjustments paid on several means (one with change), vouchers
// on every totaliser with their own adjustments and payments, an X reading between them and a Z.
void DayWithPaymentsAndVouchers(CMfdDumpBuilder& b, int iDay, const stReadingValues& values) {
  b.DayOpening({iDay, 28800}, {iDay, 28860});
  b.BeginCupom({iDay, 30000}).Item(ItemOf("1", "Ta", 4000)).Item(ItemOf("2", "Sc", 1500));
  b.Item(ItemOf("3", "Tb", 999)).SubtotalAdjustment(false, true, 1000);
  const int64_t llFirst = b.Subtotal();
  b.Payment(2, 2000).Payment(3, 1500).Payment(1, llFirst - 3500 + 250).EndCupom({iDay, 30100});  // 2.50 change
  b.BeginNaoFiscal({iDay, 30500}).NfItem(3, 2500).NfItem(2, 1000).Payment(1, 3500).EndNaoFiscal({iDay, 30600});
  b.LeituraX({iDay, 31000}, {iDay, 31010}, values);
  b.BeginCupom({iDay, 32000}).Item(ItemOf("4", "Tb", 2000)).Item(ItemOf("5", "F1", 300));
  b.SubtotalAdjustment(true, false, 115);
  b.Payment(3, b.Subtotal()).EndCupom({iDay, 32100});
  b.BeginNaoFiscal({iDay, 33000}).NfItem(3, 4000).SubtotalAdjustment(false, false, 400);
  b.Payment(2, 1000).Payment(1, 3000).EndNaoFiscal({iDay, 33100});
  b.BeginNaoFiscal({iDay, 34000}).NfItem(1, 1200).Payment(1, 1200).EndNaoFiscal({iDay, 34100});
  b.ReducaoZ({iDay, 40000}, {iDay, 40030}, values);
}

TEST_F(MfdReadingsDaysTest, DaysWithPaymentsAndVouchersReportTheLedgersAccounts) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    stMfdConfig config;
    config.sIm = "IM1";
    CMfdDumpBuilder b(eGen, config);
    Start(b);
    const stReadingValues values{5000, 700, 3, 1999};
    for (int iDay = 101; iDay <= 102; ++iDay) DayWithPaymentsAndVouchers(b, iDay, values);
    b.EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);

    const std::vector<std::string> xs = Lines("MirrorReading");
    const std::vector<std::string> zs = Lines("MirrorReduction");
    ASSERT_EQ(xs.size(), 2u + 2u);  // the day openings, then the X readings
    ASSERT_EQ(zs.size(), 2u);
    const std::vector<std::string> e17 = Lines("CtpE17");
    const std::vector<std::string> e18 = Lines("CtpE18");
    ASSERT_EQ(e17.size(), 2u * config.totalizers.size());
    ASSERT_EQ(e18.size(), 2u * (config.means.size() + 1));
    const std::vector<std::string> sin60a = Lines("Sin60A");
    ASSERT_EQ(sin60a.size(), 2u * 8u);
    size_t nX = 0;
    size_t nZ = 0;
    for (const stLedgerReading& reading : b.Ledger().readings) {
      const bool bZ = reading.iKind == kDocReducaoZ;
      SCOPED_TRACE(std::string(bZ ? "Z " : "X ") + std::to_string(reading.iMovementDay));
      const stLedgerTotals& t = reading.totals;
      // The X follows the first coupon and voucher: every means, the change, the discount and
      // two totalisers hold something; by the Z every account the day moves does.
      for (size_t i = 0; i < config.means.size(); ++i) EXPECT_GT(t.means[i], 0) << i;
      EXPECT_GT(t.llChange, 0);
      EXPECT_GT(t.llDt, 0);
      EXPECT_GT(t.totalizers[1], 0);
      EXPECT_GT(t.totalizers[2], 0);
      if (bZ) {
        EXPECT_GT(t.totalizers[0], 0);
        EXPECT_GT(t.llAt, 0);
        EXPECT_GT(t.llNfDiscounts, 0);
      }

      const std::string& sLine = bZ ? zs[nZ] : xs[2 * nX + 1];
      stReportScenario scenario = ScenarioOf(config, reading, values);
      if (bGen3) {
        scenario.iLastFiscalCoo = 0;  // the reading's configuration block clears it
        const stReportTotals3& actual = Totals<stReportTotals3>(sLine);
        const stReportTotals3 expected = BuildReportTotals3(scenario);
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0);
        EXPECT_EQ(actual.llChangeTotal, t.llChange);
      } else {
        const stReportTotals& actual = Totals<stReportTotals>(sLine);
        stReportTotals expected = BuildReportTotals(scenario);
        expected.aiCounters[0] = 1;  // the layout digit, which the report builder leaves out
        EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0);
        EXPECT_EQ(actual.llChangeTotal, t.llChange);
      }
      if (!bZ) {
        ++nX;
        continue;
      }
      // E17 per named totaliser and E18 per means, then "TROCO", under the reduction's CRZ.
      const std::string sHead = std::to_string(reading.iMovementDay) + ", " + std::to_string(reading.iReduction) +
                                ", \"KO000000000000000001\", 0, \"RQ-P59 KX\", \"" +
                                std::string(6 - std::to_string(reading.iReduction).size(), '0') +
                                std::to_string(reading.iReduction) + "\", \"";
      for (size_t i = 0; i < config.totalizers.size(); ++i) {
        EXPECT_EQ(e17[nZ * config.totalizers.size() + i],
                  "CtpE17(" + sHead + config.totalizers[i] + "\", " + Value13(t.totalizers[i]) + ")");
      }
      const size_t nE18 = config.means.size() + 1;
      for (size_t i = 0; i < config.means.size(); ++i) {
        EXPECT_EQ(e18[nZ * nE18 + i], "CtpE18(" + sHead + config.means[i] + "\", " + Value13(t.means[i]) + ")");
      }
      EXPECT_EQ(e18[nZ * nE18 + config.means.size()], "CtpE18(" + sHead + "TROCO\", " + Value13(t.llChange) + ")");
      // The rates' totals after the subtotal adjustments spread over them.
      const std::string sDay = std::to_string(reading.iMovementDay) + ", " + std::to_string(reading.iReduction);
      const std::vector<std::string> expectedSin = {
          "Sin60A(" + sDay + ", \"1800\", " + std::to_string(t.running[0]) + ")",
          "Sin60A(" + sDay + ", \"1200\", " + std::to_string(t.running[1]) + ")",
          "Sin60A(" + sDay + ", \"F\", " + std::to_string(t.running[20]) + ")",
          "Sin60A(" + sDay + ", \"I\", " + std::to_string(t.running[21]) + ")",
          "Sin60A(" + sDay + ", \"N\", " + std::to_string(t.running[22]) + ")",
          "Sin60A(" + sDay + ", \"ISS\", " + std::to_string(t.running[2] + t.running[23] + t.running[24] + t.running[25]) + ")",
          "Sin60A(" + sDay + ", \"CANC\", " + std::to_string(t.llCanT + t.llCanS) + ")",
          "Sin60A(" + sDay + ", \"DESC\", " + std::to_string(t.llDt + t.llDs) + ")",
      };
      EXPECT_EQ(std::vector<std::string>(sin60a.begin() + 8 * nZ, sin60a.begin() + 8 * nZ + 8), expectedSin);
      EXPECT_GT(t.running[20], 0);
      ++nZ;
    }
    // The second day starts from zero: its accounts are its own day's alone.
    const std::vector<stLedgerReading>& readings = b.Ledger().readings;
    ASSERT_EQ(readings.size(), 4u);
    EXPECT_EQ(readings[3].totals.means, readings[1].totals.means);
    EXPECT_EQ(readings[3].totals.totalizers, readings[1].totals.totalizers);
  }
}

// The items a reduction sends are its day's last coupon's, whatever documents follow it: a
// voucher after the coupon leaves them to the Z, and a day with no coupon sends none.
TEST_F(MfdReadingsDaysTest, ReductionAfterAVoucherSendsTheDaysLastCouponOnly) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    CMfdDumpBuilder b(eGen);
    Start(b);
    // Day 101: a coupon of two items, then a voucher ends the day.
    b.DayOpening({101, 28800}, {101, 28860});
    b.BeginCupom({101, 30000}).Item(ItemOf("1", "Ta", 1000)).Item(ItemOf("2", "Tb", 500));
    b.Payment(1, 1500).EndCupom({101, 30100});
    b.BeginNaoFiscal({101, 31000}).NfItem(3, 700).Payment(2, 700).EndNaoFiscal({101, 31100});
    b.ReducaoZ({101, 40000}, {101, 40030});
    // Day 102: vouchers only.
    b.DayOpening({102, 28800}, {102, 28860});
    b.BeginNaoFiscal({102, 31000}).NfItem(3, 900).Payment(1, 900).EndNaoFiscal({102, 31100});
    b.ReducaoZ({102, 40000}, {102, 40030}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);

    const Names first = ReductionItems(0);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.back(), "Sin60D");
    EXPECT_EQ(std::count(first.begin(), first.end(), "SinAddDocument"), 2);
    EXPECT_EQ(std::count(first.begin(), first.end(), "SpedStoreDocument"), 2);
    const std::vector<std::string> sin = Lines("SinAddDocument");
    ASSERT_EQ(sin.size(), 2u);  // the coupon's items go once, with the first reduction
    const std::string sCouponCoo = std::to_string(Doc(b, kDocCupom).counters.iCoo);
    for (const std::string& sLine : sin) {
      EXPECT_EQ(Args(sLine)[1], sCouponCoo) << sLine;
      EXPECT_EQ(Args(sLine)[2], "1") << sLine;
    }

    const Names second = ReductionItems(1);
    ASSERT_FALSE(second.empty());
    ASSERT_EQ(second.back(), "Sin60D");
    EXPECT_EQ(std::count(second.begin(), second.end(), "SinAddDocument"), 0);
    EXPECT_EQ(std::count(second.begin(), second.end(), "SpedStoreDocument"), 0);
    EXPECT_EQ(Lines("SpedStoreDocument").size(), 2u);
  }
}

}  // namespace
}  // namespace norvane::test
