// The generation 4 cancellation document: the last coupon taken back out of the day, a payment
// of the last coupon moved between means (with and without an amount, between linked and
// unlinked means, with full lists, naming no means), the cancellation data block, a
// configuration snapshot inside it, and a cancellation cut before its end.
#include <gtest/gtest.h>

#include <string>

#include "mfd4_cupom_fixture.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

class Mfd4CancellationTest : public Mfd4CupomFixture {};

constexpr uint8_t kCancelCoupon = 0x00, kCancelVoucher = 0x08, kReversal = 0x18;

// Template 9 with its flags, the body and the end template 1157 with its closing stamp.
Bytes Cancellation(uint8_t bFlags, const Bytes& body) {
  return Le16(9) + static_cast<char>(bFlags) + Le16(kStartDay) + Le(38000, 4) + body + Le16(1157) + '\0' +
         Le16(kEndDay) + Le(38010, 4);
}
// The reversal's head: an unused template, the means given up and the means taken (from 1), and
// the amount in template 1868's two bytes when given.
Bytes Reversal(int iFrom, int iTo, int iAmount = -1) {
  Bytes out = Le16(1866) + static_cast<char>(iFrom) + static_cast<char>(iTo);
  if (iAmount >= 0) out += Le16(1868) + '\0' + Le16(iAmount);
  return out;
}
// Sub-template 1955: CCF, COO, total, discounts, an unused amount, the reprint count, unused.
Bytes Data1955(int iCcf, int iCoo, int iTotal, int iDiscount, int iReprints) {
  return Le16(1955) + Le(static_cast<uint64_t>(iCcf), 3) + Le(static_cast<uint64_t>(iCoo), 3) +
         Le(static_cast<uint64_t>(iTotal), 6) + Le(static_cast<uint64_t>(iDiscount), 6) + Le(0, 6) +
         Le16(iReprints) + Le16(0);
}
// A subtotal discount by value (template 1731: flags 0x80, two bytes).
Bytes SubtotalDiscount(int iValue) { return Le16(1731) + '\x80' + Le16(iValue); }

// 10,00 on the ICMS rate 'a' less a subtotal discount of 1,00, paid 9,00 in cash.
Bytes DiscountedCoupon() { return Coupon(Item756("P1", 'a', 1000, 1000) + SubtotalDiscount(100) + Payment(1, 900)); }

TEST_F(Mfd4CancellationTest, CancellingTheLastCouponTakesItBackOutOfTheDay) {
  ASSERT_EQ(Run(Header() + ShopSetup() + DiscountedCoupon() + "KO").eResult, eMfdRunResult::kCompleted);
  const stMfd4Accounts before = m_pParser->Accounts();
  const stMfd4Counters countersBefore = m_pParser->Counters();
  ASSERT_EQ(Run(Header() + ShopSetup() + DiscountedCoupon() + Cancellation(kCancelCoupon, Data1955(1, 2, 900, 100, 0)) + "KO").eResult,
            eMfdRunResult::kCompleted);
  const stMfd4Accounts& after = m_pParser->Accounts();
  EXPECT_EQ(after.aTax[0].llDayTotal - before.aTax[0].llDayTotal, -900);
  EXPECT_EQ(after.allDay[kMfd4DayIcmsDiscounts] - before.allDay[kMfd4DayIcmsDiscounts], -100);
  EXPECT_EQ(after.allDay[kMfd4DayIcmsCancellations] - before.allDay[kMfd4DayIcmsCancellations], 1000);
  EXPECT_EQ(after.aPayment[0].llAmount, 0);
  // COO and CFC by the header; CCF and the general count of cancelled coupons by the take-back.
  const stMfd4Counters& c = m_pParser->Counters();
  EXPECT_EQ(c.ai[kTotalsCooBC], countersBefore.ai[kTotalsCooBC] + 1);
  EXPECT_EQ(c.ai[kTotalsCfcBC], countersBefore.ai[kTotalsCfcBC] + 1);
  EXPECT_EQ(c.ai[kTotalsCcfBC], countersBefore.ai[kTotalsCcfBC] + 1);
  EXPECT_EQ(c.ai[kTotalsCfcGeneralC], countersBefore.ai[kTotalsCfcGeneralC] + 1);
  EXPECT_EQ(CallsOf("MirrorCouponCancellation"), Calls{"MirrorCouponCancellation(8000, 3, 1, 2, 1, 900, 100, 0)"});
  for (const char* sz : {"CtpMarkCouponCancelled", "SpedMarkCouponCancelled", "PafMarkCouponCancelled",
                         "CtpCancelAllItems", "CtpCancelPaymentsOnCancellation"}) {
    EXPECT_EQ(CallsOf(sz).size(), 1u) << sz;
  }
  EXPECT_EQ(m_pParser->ItemTable()[1].bCancelled, 1);
  EXPECT_EQ(CallsOf("CtpOtherDocument").size(), 0u);  // a coupon's cancellation has no E16
}

TEST_F(Mfd4CancellationTest, TheDataBlockNamesTheCancelledDocument) {
  ASSERT_EQ(Run(Header() + ShopSetup() + DiscountedCoupon() +
                Cancellation(kCancelCoupon, Data1955(7, 41, 1234, 56, 2)) + "KO")
                .eResult,
            eMfdRunResult::kCompleted);
  EXPECT_EQ(CallsOf("MirrorCouponCancellation"), Calls{"MirrorCouponCancellation(8000, 3, 1, 41, 7, 1234, 56, 2)"});
  EXPECT_EQ(CallsOf("XmlCouponCancellation").size(), 1u);
}

TEST_F(Mfd4CancellationTest, ASnapshotInsideLeavesTheDayAlone) {
  ASSERT_EQ(Run(Header() + ShopSetup() + DiscountedCoupon() + "KO").eResult, eMfdRunResult::kCompleted);
  const int64_t llRateBefore = m_pParser->Accounts().aTax[0].llDayTotal;
  stCounters counters;
  counters.iCoo = 3;
  counters.iCrz = 1;
  ASSERT_EQ(Run(Header() + ShopSetup() + DiscountedCoupon() + Cancellation(kCancelCoupon, Data1955(1, 2, 900, 100, 0) + Counters(counters)) +
                    "KO")
                .eResult,
            eMfdRunResult::kCompleted);
  EXPECT_EQ(CallsOf("CtpAddRemoteDoc"), Calls{"CtpAddRemoteDoc(2)"});
  EXPECT_EQ(m_pParser->Accounts().aTax[0].llDayTotal, llRateBefore);
  EXPECT_EQ(CallsOf("CtpMarkCouponCancelled").size(), 0u);
  EXPECT_EQ(CallsOf("MirrorCouponCancellation").size(), 1u);
}

TEST_F(Mfd4CancellationTest, AReversalWithoutAnAmountMovesEveryPaymentOfTheMeans) {
  const Bytes coupon = Coupon(Item756("P1", 'a', 1000, 2000) + Payment(1, 500) + Payment(3, 300) + Payment(1, 1200));
  ASSERT_EQ(Run(Header() + ShopSetup() + coupon + Cancellation(kReversal, Reversal(1, 3)) + "KO").eResult,
            eMfdRunResult::kCompleted);
  EXPECT_EQ(CallsOf("MirrorPaymentReversal"),
            Calls{"MirrorPaymentReversal(8000, 3, 128, 2, \"Dinheiro\", 1700, \"Cheque\", 1700)"});
  const stMfd4Accounts& acc = m_pParser->Accounts();
  EXPECT_EQ(acc.aPayment[0].llAmount, 0);
  EXPECT_EQ(acc.aPayment[2].llAmount, 2000);
  const stMfd4CouponPayments& p = m_pParser->Coupon().payments;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.iMeansIndex[i], 2) << i;
  EXPECT_EQ(p.llPaymentAmount[2], 1200);
  EXPECT_EQ(CallsOf("CtpReversePayment"), Calls{"CtpReversePayment('P', \"Dinheiro\", 1700)"});
  EXPECT_EQ(CallsOf("CtpAddChangePaymentVoid"), Calls{"CtpAddChangePaymentVoid(2, \"Dinheiro\")"});
  EXPECT_EQ(CallsOf("PafReversePayment").size(), 1u);
  // The reversal steps GNF and COO but no NCN, and files "CN".
  const stMfd4Counters& c = m_pParser->Counters();
  EXPECT_EQ(c.ai[kTotalsGnfBC], 1);
  EXPECT_EQ(c.ai[kTotalsNfcBC], 0);
  ASSERT_EQ(CallsOf("CtpOtherDocument").size(), 1u);
  EXPECT_NE(CallsOf("CtpOtherDocument")[0].find("\"CN\""), std::string::npos);
}

TEST_F(Mfd4CancellationTest, AReversalBetweenALinkedAndAnUnlinkedMeansAddsOrEmptiesALinkedEntry) {
  const Bytes coupon = Coupon(Item756("P1", 'a', 1000, 2000) + Payment(1, 500) + Payment(2, 1500));
  // From the linked "Cartao" to cash: its linked entry names nothing, and a voucher for it then
  // has an empty means.
  const Bytes voucher = Le16(6) + '\0' + Le16(kStartDay) + Le(39000, 4) + '\0' + Le16(1) + '\x01' + Le(0, 4) +
                        Le16(1154) + '\0' + Le16(kEndDay) + Le(39010, 4);
  ASSERT_EQ(Run(Header() + ShopSetup() + coupon + Cancellation(kReversal, Reversal(2, 1, 1500)) + voucher + "KO")
                .eResult,
            eMfdRunResult::kCompleted);
  const stMfd4CouponPayments& p = m_pParser->Coupon().payments;
  EXPECT_EQ(p.iLinkedCount, 1);
  EXPECT_EQ(p.iLinkedMeansIndex[0], -1);
  EXPECT_EQ(p.llLinkedAmount[0], 0);
  EXPECT_EQ(p.llPaymentAmount[0], 2000);
  EXPECT_EQ(p.llPaymentAmount[1], 0);
  EXPECT_EQ(m_pParser->Accounts().aPayment[0].llAmount, 2000);
  EXPECT_EQ(m_pParser->Accounts().aPayment[1].llAmount, 0);
  EXPECT_EQ(CallsOf("MirrorLinkedDocumentC"),
            Calls{"MirrorLinkedDocumentC(8000, 4, 32, 0, 0, 1, 2, 2000, 0, 1, 1, \"\")"});

  // From cash to "Cartao": a linked entry of the amount is added.
  ASSERT_EQ(Run(Header() + ShopSetup() + coupon + Cancellation(kReversal, Reversal(1, 2, 500)) + "KO").eResult,
            eMfdRunResult::kCompleted);
  const stMfd4CouponPayments& q = m_pParser->Coupon().payments;
  ASSERT_EQ(q.iLinkedCount, 2);
  EXPECT_EQ(q.iLinkedMeansIndex[1], 1);
  EXPECT_EQ(q.llLinkedAmount[1], 500);
  EXPECT_EQ(q.llPaymentAmount[0], 0);
  EXPECT_EQ(q.llPaymentAmount[1], 2000);
  EXPECT_EQ(CallsOf("CtpStagePayment").back().find("\"Cartao\"") != std::string::npos, true);
}

TEST_F(Mfd4CancellationTest, HostileReversals) {
  struct stCase {
    const char* szName;
    Bytes payments;
    Bytes reversal;
    int64_t llCash, llCheque, llCard;  // the means' amounts after it
    int iPaymentCount, iLinkedCount;
  };
  Bytes fiftyOneCash, fiftyCards;
  for (int i = 0; i < 51; ++i) fiftyOneCash += Payment(1, 10);
  for (int i = 0; i < 50; ++i) fiftyCards += Payment(2, 10);
  const stCase cases[] = {
      // A means that names no entry: shown with an empty name, booked nowhere.
      {"given-up means 0", Payment(1, 2000), Reversal(0, 3, 100), 2000, 0, 0, 1, 0},
      {"taken means 21", Payment(1, 2000), Reversal(1, 21, 100), 2000, 0, 0, 1, 0},
      {"taken means 255", Payment(1, 2000), Reversal(1, 255, 100), 2000, 0, 0, 1, 0},
      // Full lists: the amounts still move; the lists stay as they are.
      {"payment list full", fiftyOneCash, Reversal(1, 3, 100), 410, 100, 0, 51, 0},
      {"linked list full", fiftyCards + Payment(1, 1500), Reversal(1, 2, 100), 1400, 0, 600, 51, 50},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    const Bytes coupon = Coupon(Item756("P1", 'a', 1000, 2000) + c.payments);
    ASSERT_EQ(Run(Header() + ShopSetup() + coupon + Cancellation(kReversal, c.reversal) + "KO").eResult,
              eMfdRunResult::kCompleted);
    const stMfd4Accounts& acc = m_pParser->Accounts();
    EXPECT_EQ(acc.aPayment[0].llAmount, c.llCash);
    EXPECT_EQ(acc.aPayment[2].llAmount, c.llCheque);
    EXPECT_EQ(acc.aPayment[1].llAmount, c.llCard);
    EXPECT_EQ(m_pParser->Coupon().payments.iPaymentCount, c.iPaymentCount);
    EXPECT_EQ(m_pParser->Coupon().payments.iLinkedCount, c.iLinkedCount);
    EXPECT_EQ(CallsOf("MirrorPaymentReversal").size(), 1u);
  }
}

// Stopped at the cancellation's own template, as a cut record, with nothing of it printed.
TEST_F(Mfd4CancellationTest, ACancellationCutBeforeItsEndStopsTheRun) {
  const Bytes cut = Cancellation(kCancelCoupon, FreeText("MOTIVO"));
  const Bytes before = Header() + ShopSetup() + DiscountedCoupon();
  for (size_t nCut : {size_t{9}, size_t{12}, size_t{20}}) {
    SCOPED_TRACE(nCut);
    const stMfdRunStatus status = Run(before + cut.substr(0, cut.size() - nCut));
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(before.size()));
    EXPECT_EQ(CallsOf("MirrorCouponCancellation").size(), 0u);
  }
}

// Totalizers 1 "Sangria", 2 "Suprimento", 3 "Recarga", and the means, in one configuration.
Bytes VoucherSetup() {
  Bytes totalizers = Le16(1726) + '\x90' + Bytes(7, '\0');
  const char* const aszNames[] = {"Sangria", "Suprimento", "Recarga"};
  for (int i = 0; i < 30; ++i) totalizers += Text(i < 3 ? aszNames[i] : "");
  return UserIdentification(8000, 0, "12345678000199", "IE 1", "IM 2", "ABCDEFGHIJ") + Le16(1923) + Means() +
         totalizers + Le16(1924);
}
// A voucher of 10,00 on totalizer 2 and 5,00 on totalizer 3, less 1,50 on its subtotal, paid
// 15,00 in cash (change 1,50).
Bytes DiscountedVoucher() {
  const Bytes body = Le16(1868) + '\x02' + Le16(1000) + Le16(1868) + '\x03' + Le16(500) + Le16(1731) + '\x80' +
                     Le16(150) + Payment(1, 1500);
  return Le16(2) + '\0' + Le16(kStartDay) + Le(kStartSeconds, 4) + body + Le16(1150) + '\0' + Le16(kEndDay) +
         Le(kEndSeconds, 4);
}

TEST_F(Mfd4CancellationTest, CancellingTheLastVoucherTakesItBackOutOfTheDay) {
  ASSERT_EQ(Run(Header() + VoucherSetup() + "KO").eResult, eMfdRunResult::kCompleted);
  const stMfd4Accounts none = m_pParser->Accounts();
  ASSERT_EQ(Run(Header() + VoucherSetup() + DiscountedVoucher() + "KO").eResult, eMfdRunResult::kCompleted);
  const stMfd4Accounts sold = m_pParser->Accounts();
  ASSERT_NE(sold.aNonFiscal[1].llAmount, none.aNonFiscal[1].llAmount);
  ASSERT_EQ(Run(Header() + VoucherSetup() + DiscountedVoucher() + Cancellation(kCancelVoucher, Data1955(1, 2, 1350, 150, 0)) + "KO").eResult,
            eMfdRunResult::kCompleted);
  const stMfd4Accounts& after = m_pParser->Accounts();
  for (int t = 0; t < 3; ++t) EXPECT_EQ(after.aNonFiscal[t].llAmount, none.aNonFiscal[t].llAmount) << t;
  EXPECT_EQ(after.aPayment[0].llAmount, none.aPayment[0].llAmount);
  EXPECT_EQ(after.allDay[kMfd4DayNonFiscalDiscounts], none.allDay[kMfd4DayNonFiscalDiscounts]);
  EXPECT_EQ(after.allDay[kMfd4DayNonFiscalCancellations] - sold.allDay[kMfd4DayNonFiscalCancellations], 1500);
  EXPECT_EQ(after.allDay[kMfd4DayChange], none.allDay[kMfd4DayChange]);
  // COO 2 and GNF 1 the voucher's; the cancellation steps the NCN.
  EXPECT_EQ(CallsOf("MirrorVoucherCancellation"),
            Calls{"MirrorVoucherCancellation(8000, 3, 128, 2, 1, 1350, 150, 0)"});
  for (const char* sz : {"CtpMarkVoucherCancelled", "CtpCancelAllVoucherItems", "CtpCancelPaymentsOnCancellation"}) {
    EXPECT_EQ(CallsOf(sz).size(), 1u) << sz;
  }
  ASSERT_EQ(CallsOf("CtpOtherDocument").size(), 2u);
  EXPECT_NE(CallsOf("CtpOtherDocument")[1].find("\"NC\""), std::string::npos);
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsNfcBC], 1);
  // The data block names the voucher by its GNF.
  ASSERT_EQ(Run(Header() + VoucherSetup() + DiscountedVoucher() +
                Cancellation(kCancelVoucher, Data1955(4, 9, 500, 0, 1)) + "KO")
                .eResult,
            eMfdRunResult::kCompleted);
  EXPECT_EQ(CallsOf("MirrorVoucherCancellation"), Calls{"MirrorVoucherCancellation(8000, 3, 128, 9, 4, 500, 0, 1)"});
}

// A coupon's or voucher's cancellation without its data block lost the block's template: it fails
// where it stands and sends nothing (the mirror read the payment block's CCF instead).
TEST_F(Mfd4CancellationTest, ACancellationWithoutItsDataBlockFails) {
  const Bytes kLostTemplate = Data1955(1, 2, 900, 100, 0).substr(2);
  for (const Bytes& body : {Bytes(), kLostTemplate}) {
    SCOPED_TRACE(body.size());
    EXPECT_EQ(Run(Header() + ShopSetup() + DiscountedCoupon() + Cancellation(kCancelCoupon, body) + "KO").eResult,
              eMfdRunResult::kUnreadableTemplate);
    EXPECT_TRUE(CallsOf("MirrorCouponCancellation").empty());
    EXPECT_TRUE(CallsOf("CtpMarkCouponCancelled").empty());
    EXPECT_EQ(Run(Header() + VoucherSetup() + DiscountedVoucher() + Cancellation(kCancelVoucher, body) + "KO").eResult,
              eMfdRunResult::kUnreadableTemplate);
    EXPECT_TRUE(CallsOf("MirrorVoucherCancellation").empty());
  }
}

}  // namespace
}  // namespace norvane::test::mfd4
