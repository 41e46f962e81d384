// The generation 4 Cupom Fiscal's payments: Total, Sum and Change, the payment block a later
// voucher reads, payment means outside the table, the limits of the block, and a cancelled
// coupon taken back out of the day.
#include <gtest/gtest.h>

#include <string>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mfd4_cupom_fixture.h"
#include "support/fake_fs.h"
#include "writers/regulatory_records.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

class Mfd4CupomPaymentsTest : public Mfd4CupomFixture {};

// One item of 20,00 (2.000 units at 10,00) and the payments.
Bytes PaidCoupon(const Bytes& payments) { return Coupon(Item756("P1", 'a', 1000, 2000) + payments); }

TEST_F(Mfd4CupomPaymentsTest, TotalSumAndChangeFollowThePayments) {
  struct stCase {
    const char* szName;
    Bytes payments;
    Calls sum;
    Calls change;
    int64_t llChange;  // the block's change, and the day's
  };
  const stCase cases[] = {
      {"one payment above the subtotal", Payment(1, 5000), {}, {"MirrorChange(8000, 2, 1, 1, 3000)"}, 3000},
      {"one payment below it", Payment(1, 1500), {}, {}, 0},
      {"one payment of the subtotal", Payment(1, 2000), {}, {}, 0},
      {"two payments", Payment(1, 1500) + Payment(3, 1000), {"MirrorSum(8000, 2, 1, 1, 2500)"},
       {"MirrorChange(8000, 2, 1, 1, 500)"}, 500},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    ASSERT_EQ(Run(Header() + ShopSetup() + PaidCoupon(c.payments) + "KO").eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(CallsOf("MirrorTotal"), Calls{"MirrorTotal(8000, 2, 1, 1, 2000)"});
    EXPECT_EQ(CallsOf("MirrorSum"), c.sum);
    EXPECT_EQ(CallsOf("XmlSum").size(), c.sum.size());
    EXPECT_EQ(CallsOf("MirrorChange"), c.change);
    EXPECT_EQ(CallsOf("XmlChange").size(), c.change.size());
    EXPECT_EQ(m_pParser->Coupon().payments.llChange, c.llChange);
    EXPECT_EQ(m_pParser->Accounts().allDay[kMfd4DayChange], c.llChange);
    EXPECT_EQ(m_pParser->Coupon().payments.llCouponTotal, 2000);
  }
  // A coupon without payments sends no Total.
  ASSERT_EQ(Run(Header() + ShopSetup() + PaidCoupon("") + "KO").eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(CallsOf("MirrorTotal"), Calls{});
  EXPECT_EQ(m_pParser->Coupon().payments.iPaymentCount, 0);
}

TEST_F(Mfd4CupomPaymentsTest, PaymentsAreBookedOnTheirMeansAndLinkedOnesListed) {
  ASSERT_EQ(Run(Header() + ShopSetup() + PaidCoupon(Payment(2, 700) + Payment(1, 300) + Payment(2, 1500)) + "KO")
                .eResult,
            eMfdRunResult::kCompleted);
  const stMfd4Accounts& acc = m_pParser->Accounts();
  EXPECT_EQ(acc.aPayment[0].llAmount, 300);
  EXPECT_EQ(acc.aPayment[1].llAmount, 2200);
  const stMfd4CouponPayments& p = m_pParser->Coupon().payments;
  ASSERT_EQ(p.iPaymentCount, 3);
  EXPECT_EQ((std::vector<int>{p.iMeansIndex[0], p.iMeansIndex[1], p.iMeansIndex[2]}), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ((std::vector<int64_t>{p.llPaymentAmount[0], p.llPaymentAmount[1], p.llPaymentAmount[2]}),
            (std::vector<int64_t>{700, 300, 1500}));
  ASSERT_EQ(p.iLinkedCount, 2);  // "Cartao" takes linked vouchers
  EXPECT_EQ(p.iLinkedMeansIndex[0], 1);
  EXPECT_EQ(p.iLinkedMeansIndex[1], 1);
  EXPECT_EQ(p.llLinkedAmount[0], 700);
  EXPECT_EQ(p.llLinkedAmount[1], 1500);
  // The subtotal was reached at the third payment: 2,500 - 2,000.
  EXPECT_EQ(p.llChange, 500);
  EXPECT_EQ(CallsOf("CtpStagePayment").at(1), R"(CtpStagePayment(8000, 1, {"", 0, "", 2, 1, 0, "Dinheiro", 300, 'N', 0}))");
}

TEST_F(Mfd4CupomPaymentsTest, AMeansNumberOutsideTheTableIsShownAndStagedWithoutANameAndBookedOnNone) {
  for (int iMeans : {0, 21, 255}) {
    SCOPED_TRACE(iMeans);
    ASSERT_EQ(Run(Header() + ShopSetup() + PaidCoupon(Payment(iMeans, 2500)) + "KO").eResult,
              eMfdRunResult::kCompleted);
    EXPECT_EQ(CallsOf("MirrorPaymentC"), Calls{R"(MirrorPaymentC(8000, 2, 1, 1, "", "", "", 2500))"});
    EXPECT_EQ(CallsOf("CtpStagePayment"), Calls{R"(CtpStagePayment(8000, 1, {"", 0, "", 2, 1, 0, "", 2500, 'N', 0}))"});
    EXPECT_EQ(CallsOf("MirrorChange"), Calls{"MirrorChange(8000, 2, 1, 1, 500)"});
    for (const stMfd4PaymentMeans& means : m_pParser->Accounts().aPayment) EXPECT_EQ(means.llAmount, 0);
    EXPECT_EQ(m_pParser->Coupon().payments.iMeansIndex[0], -1);
    EXPECT_EQ(m_pParser->Coupon().payments.iLinkedCount, 0);
  }
}

TEST_F(Mfd4CupomPaymentsTest, PaymentsBeyondTheBlockAreShownButNotStagedAndAFullLinkedListIsLogged) {
  MakeFolders(m_env.Host("\\log\\"));
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\log\\"));
  const uint8_t bMode = 1;
  SetLibraryLog(&log, &bMode);
  Bytes payments;
  for (int i = 0; i < 53; ++i) payments += Payment(2, 100);
  const stMfdRunStatus status = Run(Header() + ShopSetup() + PaidCoupon(payments) + "KO");
  SetLibraryLog(nullptr, nullptr);
  ASSERT_EQ(status.eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(CallsOf("MirrorPaymentC").size(), 53u);
  EXPECT_EQ(CallsOf("XmlPayment").size(), 53u);
  EXPECT_EQ(CallsOf("CtpStagePayment").size(), 51u);
  EXPECT_EQ(CallsOf("PafStagePayment").size(), 51u);
  EXPECT_EQ(CallsOf("MirrorSum"), Calls{"MirrorSum(8000, 2, 1, 1, 5300)"});
  EXPECT_EQ(CallsOf("MirrorChange"), Calls{"MirrorChange(8000, 2, 1, 1, 3300)"});
  const stMfd4CouponPayments& p = m_pParser->Coupon().payments;
  EXPECT_EQ(p.iPaymentCount, 51);
  EXPECT_EQ(p.iLinkedCount, 50);
  EXPECT_EQ(m_pParser->Accounts().aPayment[1].llAmount, 5100);
  const std::string sLog = ReadFileBytes(m_env.Host(log.DayFilePath()));
  EXPECT_NE(sLog.find("COO 2: pagamento 51 em meio vinculado encontra cheia a lista de 50 pagamentos vinculados"),
            std::string::npos)
      << sLog;
}

TEST_F(Mfd4CupomPaymentsTest, ACancelledCouponIsTakenBackOutOfTheDay) {
  CRecordingMfdFanOut fanOut;
  CMfdParser4 parser(&fanOut);
  stMfd4Accounts& acc = parser.AccountBlock();
  acc = stMfd4Accounts{};
  stMfd4TaxRate& icms = acc.aTax[0];
  SetSlot(icms.szSymbol, "Ta");
  icms.llDayTotal = 5000;
  icms.llDocTotal = 1000;
  icms.llDocDiscounts = 100;
  icms.llDocSurcharges = 50;
  icms.llKeptSubtotalDiscount = 7;
  stMfd4TaxRate& iss = acc.aTax[2];
  SetSlot(iss.szSymbol, "SC");
  iss.llDayTotal = 300;
  iss.llDocTotal = 300;
  iss.llDocDiscounts = 20;
  iss.llDocSurcharges = 10;
  for (int i = 0; i < kMfd4DayAccumulators; ++i) acc.allDay[i] = 10000;
  acc.aPayment[0].llAmount = 1000;
  acc.aPayment[4].llAmount = 900;
  stMfd4CouponPayments& p = parser.CouponBlock().payments;
  p.iPaymentCount = 3;
  p.iMeansIndex[0] = 0;
  p.llPaymentAmount[0] = 800;
  p.iMeansIndex[1] = -1;  // a means number that named none
  p.llPaymentAmount[1] = 700;
  p.iMeansIndex[2] = 4;
  p.llPaymentAmount[2] = 100;
  p.llChange = 200;
  stMfd4Counters& counters = parser.CounterBlock();
  counters.ai[kTotalsCooBC] = 77;
  counters.ai[kTotalsCrzBC] = 4;
  counters.ai[kTotalsCfcBC] = 3;
  counters.ai[kTotalsCfcGeneralC] = 5;

  parser.CancelCouponTotals();

  EXPECT_EQ(acc.allDay[kMfd4DayIcmsCancellations], 10000 + 1100);
  EXPECT_EQ(acc.allDay[kMfd4DayIcmsDiscounts], 10000 - 100);
  EXPECT_EQ(acc.allDay[kMfd4DayIcmsSurcharges], 10000 - 50);
  EXPECT_EQ(acc.allDay[kMfd4DayIssNetSales], 10000 - 300);
  EXPECT_EQ(acc.allDay[kMfd4DayIssCancellations], 10000 + 320);
  EXPECT_EQ(acc.allDay[kMfd4DayIssDiscounts], 10000 - 20);
  EXPECT_EQ(acc.allDay[kMfd4DayIssSurcharges], 10000 - 10);
  EXPECT_EQ(acc.allDay[kMfd4DayGrossSales], 10000);  // what was sold stays sold
  EXPECT_EQ(acc.allDay[kMfd4DayChange], 10000 - 200);
  EXPECT_EQ(icms.llDayTotal, 4000);
  EXPECT_EQ(iss.llDayTotal, 0);
  EXPECT_EQ(acc.aPayment[0].llAmount, 200);
  EXPECT_EQ(acc.aPayment[4].llAmount, 800);
  EXPECT_EQ(counters.ai[kTotalsCfcBC], 4);
  EXPECT_EQ(counters.ai[kTotalsCfcGeneralC], 6);
  for (const stMfd4TaxRate& rate : acc.aTax) {
    EXPECT_EQ(rate.llDocTotal | rate.llDocDiscounts | rate.llDocSurcharges | rate.llKeptSubtotalDiscount, 0);
  }
  EXPECT_EQ(fanOut.Calls(), (Calls{"CtpCancelAllItems()", "CtpCancelPayments()", "PafCancelPayments()",
                                   "MirrorCouponCancelled(0, 4, 1)", "XmlCouponCancelled(77, 0, 4, 1)"}));
}

}  // namespace
}  // namespace norvane::test::mfd4
