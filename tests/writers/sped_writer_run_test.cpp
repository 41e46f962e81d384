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
namespace NORVANE_UNITY_ID {

const char* const kOut = "\\out\\run_SPED.txt";

// Coupons with items under a rate, "I1", "IS1", "N1", "NS1" and "F1", a coupon of total 0, a
// cancelled coupon and "Can-T", the C495 flag on.
TEST(SpedWriterRun, TwoReductionsInTwoMonthsThroughC420AndThroughC425) {
  const test::stFiscalRun scenario = test::TwoDaysTwoMonthsEveryCase();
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

    // The cancelled coupon (COO 103) is the short form with situation 02 and no C470 lines; the
    // coupon of total 0 (COO 111) the short form with situation 00 followed by its item.
    size_t n103 = 0, n111 = 0;
    for (size_t n = 0; n < check.records.size(); ++n) {
      if (check.records[n].sRegister != "C460") continue;
      if (check.records[n].Value("COO") == 103) n103 = n;
      if (check.records[n].Value("COO") == 111) n111 = n;
    }
    ASSERT_TRUE(n103 > 0 && n111 > 0);
    EXPECT_EQ(check.records[n103].Text("situation"), "02");
    EXPECT_EQ(check.records[n103].Text("date"), "");
    EXPECT_NE(check.records[n103 + 1].sRegister, "C470");
    EXPECT_EQ(check.records[n111].Text("situation"), "00");
    EXPECT_EQ(check.records[n111].Text("date"), "");
    ASSERT_EQ(check.records[n111 + 1].sRegister, "C470");
    EXPECT_EQ(check.records[n111 + 1].Text("code"), "20");
    EXPECT_EQ(check.records[n111 + 1].Value("value"), 450);
    EXPECT_NE(check.records[n111 + 2].sRegister, "C470");

    // Situation and CFOP of the second day's items by tax code; PIS and COFINS at the rates.
    struct {
      const char* szCode;
      const char* szCst;
      int64_t llCfop, llRate;
    } items[] = {{"7891000100103", "000", 5102, 1800}, {"30", "040", 5102, 0}, {"50", "041", 5102, 0},
                 {"70", "090", 5102, 0},              {"80", "041", 5102, 0}, {"20", "060", 5405, 0}};
    for (const auto& e : items) {
      SCOPED_TRACE(e.szCode);
      const regcheck::stRecord* pLast = nullptr;
      for (const auto* r : check.Records("C470")) {
        if (r->Text("code") == e.szCode) pLast = r;
      }
      ASSERT_NE(pLast, nullptr);
      EXPECT_EQ(pLast->Text("CST"), e.szCst);
      EXPECT_EQ(pLast->Value("CFOP"), e.llCfop);
      EXPECT_EQ(pLast->Value("rate"), e.llRate);
      EXPECT_EQ(pLast->Value("PIS"), pLast->Value("value") * scenario.sped.iPisRate / 10000);
      EXPECT_EQ(pLast->Value("COFINS"), pLast->Value("value") * scenario.sped.iCofinsRate / 10000);
    }
    // Items of quantity 0 or price 0 store nothing.
    for (const auto* r : check.Records("C470")) EXPECT_TRUE(r->Text("code") != "90" && r->Text("code") != "91");

    // "Can-T" of the first day is its positive totaliser, with no further line of 0,00.
    std::vector<std::string> canT;
    for (const auto* r : check.Records("C420")) {
      if (r->Text("totaliser") == "Can-T") canT.push_back(r->Text("value"));
    }
    EXPECT_EQ(canT, std::vector<std::string>{"13,00"});
  }
}

}  // namespace
}  // namespace norvane
