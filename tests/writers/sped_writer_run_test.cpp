// The fiscal-run scenario through the SPED writer, as the detail-tape parsers send it: every line
// passes the checker, in register order, with the scenario's values by name.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/regcheck/regcheck.h"
#include "support/sped_records_builder.h"
#include "writers/sped_writer.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace {

const char* const kOut = "\\out\\run_SPED.txt";

TEST(SpedWriterRun, TwoReductionsInTwoMonthsThroughC420AndThroughC425) {
  const test::stFiscalRun scenario = test::TwoDaysTwoMonths();
  const test::stSpedRunData data = test::SpedRecords(scenario);
  ASSERT_EQ(data.reductions.size(), 2u);
  for (bool bC425 : {false, true}) {
    SCOPED_TRACE(bC425 ? "C425" : "C420");
    test::CWriterDisk disk;
    CSpedWriter writer;
    writer.SetConfig(scenario.sped.iCfop, scenario.sped.iPisRate, scenario.sped.iCofinsRate, 0, 1);
    writer.Open(kOut);
    test::FeedSped(writer, data, bC425);
    writer.Close();
    ASSERT_FALSE(writer.Status().bFailed()) << writer.Status().FirstFailure();
    std::string sFile = disk.fs.Read(disk.fs.Host(kOut));
    auto check = regcheck::CheckBytes(regcheck::eKind::kSped, sFile);
    ASSERT_TRUE(check.bClean()) << check.FindingsText() << sFile;

    // Register order, runs of one register taken as one; C425 and C470 right after their heads.
    std::vector<std::string> order;
    for (size_t n = 0; n < check.records.size(); ++n) {
      const std::string& sRegister = check.records[n].sRegister;
      if (sRegister == "C425" || sRegister == "C470") {
        ASSERT_GT(n, 0u);
        const std::string& sBefore = check.records[n - 1].sRegister;
        EXPECT_TRUE(sBefore == sRegister || sBefore == (sRegister == "C425" ? "C420" : "C460")) << n;
        continue;
      }
      if (order.empty() || order.back() != sRegister) order.push_back(sRegister);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"C400", "C405", "C410", "C420", "C460", "C490", "C495", "C405",
                                                "C410", "C420", "C460", "C490", "C495"}))
        << sFile;
    EXPECT_EQ(check.Count("C425") > 0, bC425);

    EXPECT_EQ(check.First("C400").Text("ECF serial"), scenario.ecf.sSerial);
    EXPECT_EQ(check.First("C400").Value("ECF number"), scenario.ecf.iEcfNumber % 1000);
    auto c405 = check.Records("C405");
    ASSERT_EQ(c405.size(), scenario.days.size());
    std::vector<const regcheck::stRecord*> c460 = check.Records("C460");
    size_t nCoupon = 0, nItems = 0;
    std::map<std::string, int64_t> monthValues;  // "MMYYYY" -> the sum of the stored item values
    for (size_t d = 0; d < scenario.days.size(); ++d) {
      const auto& day = scenario.days[d];
      const std::string& s = day.sMovementDate;
      EXPECT_EQ(c405[d]->Text("date"), s.substr(6, 2) + s.substr(4, 2) + s.substr(0, 4));
      EXPECT_EQ(c405[d]->Value("CRZ"), day.iCrz);
      EXPECT_EQ(c405[d]->Value("CRO"), day.iCro);
      EXPECT_EQ(c405[d]->Value("COO"), day.iLastCoo);
      EXPECT_EQ(c405[d]->Value("grand total"), day.llGrandTotal);
      EXPECT_EQ(c405[d]->Value("gross sales"), day.llGrossSales);
      for (const auto& c : data.reductions[d].coupons) {
        ASSERT_LT(nCoupon, c460.size());
        const auto& r = *c460[nCoupon++];
        EXPECT_EQ(r.Value("COO"), c.iCoo);
        EXPECT_EQ(r.Text("situation"), c.bCancelled ? "02" : "00");
        EXPECT_EQ(r.Value("total"), c.bCancelled ? 0 : c.llTotal);
        if (!c.bCancelled && c.llTotal != 0) {
          EXPECT_EQ(r.Text("buyer name"), c.sBuyerName);
        }
        for (const auto& i : c.items) {
          if (i.llValue == 0) continue;
          monthValues[s.substr(4, 2) + s.substr(0, 4)] += i.llValue;
          if (!c.bCancelled) ++nItems;
        }
      }
    }
    EXPECT_EQ(nCoupon, c460.size());
    EXPECT_EQ(check.Count("C470"), nItems);

    // The partial totalisers written are the reductions' non-zero ones, with their values.
    std::vector<std::string> c420, expected;
    for (const auto* r : check.Records("C420")) c420.push_back(r->Text("totaliser") + " " + r->Text("value"));
    for (const auto& r : data.reductions) {
      for (const auto& t : r.totalisers) {
        if (t.llValue != 0) expected.push_back(t.sCode + " " + SpedDecimalText(t.llValue, 2));
      }
    }
    EXPECT_EQ(c420, expected);

    // One C495 group per month, its values the month's items.
    std::vector<int64_t> groups;
    int64_t llGroup = 0;
    for (size_t n = 0; n < check.records.size(); ++n) {
      if (check.records[n].sRegister != "C495") continue;
      llGroup += check.records[n].Value("value");
      if (n + 1 == check.records.size() || check.records[n + 1].sRegister != "C495") {
        groups.push_back(llGroup);
        llGroup = 0;
      }
    }
    std::vector<int64_t> expectedGroups = {monthValues["012024"], monthValues["022024"]};
    EXPECT_EQ(groups, expectedGroups);
  }
}

}  // namespace
}  // namespace norvane
