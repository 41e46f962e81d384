// The closing of the Cupom Fiscal in both detail-tape generations, on builder dumps whose day
// opening carries the configuration (rates, payment means, discounts on ISSQN): subtotal
// discounts and surcharges with their cancellations and marks, payments with the Total, Sum and
// Change, the payment and linked lists, the reversal of a cancelled coupon, and the coupon's
// staged records, seen through the recording fan-out and against the builder's ledger.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"
#include "writers/regulatory_records.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Calls = std::vector<std::string>;
constexpr int kDay = 101;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Keeps the closing records whole, besides their lines.
class CCloseCapture : public CRecordingMfdFanOut {
 public:
  using CRecordingMfdFanOut::CRecordingMfdFanOut;
  // The base call comes first in each override because it writes the text line that Tails
  // searches; the copy kept here gives the tests the record's own fields, which a line does not
  // let them compare one by one.
  void CtpStageCoupon(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon) override {
    CRecordingMfdFanOut::CtpStageCoupon(iDay, iCrz, coupon);
    coupons.push_back(coupon);
  }
  void CtpStageCouponExt(int32_t iDay, int32_t iCrz, const stCtpCouponRecord& coupon, const char* szText1,
                         const char* szText2, const char* szText3) override {
    CRecordingMfdFanOut::CtpStageCouponExt(iDay, iCrz, coupon, szText1, szText2, szText3);
    // Both staging routes append to the same list, so a test can read coupons.at(0) without
    // knowing which of the two calls delivered the coupon. Only the first two texts are kept
    // besides.
    coupons.push_back(coupon);
    joined.push_back({szText1, szText2});
  }
  void CtpStagePayment(int32_t iDay, int32_t iCrz, const stCtpPaymentRecord& payment) override {
    CRecordingMfdFanOut::CtpStagePayment(iDay, iCrz, payment);
    payments.push_back(payment);
  }
  void MirrorPayment(int32_t iDay, int32_t iNumber, int32_t iBit, int32_t iFiscal, const char* szName,
                     const char* szText1, const char* szText2, int64_t llAmount) override {
    CRecordingMfdFanOut::MirrorPayment(iDay, iNumber, iBit, iFiscal, szName, szText1, szText2, llAmount);
    shown.push_back({szName, szText1, szText2, llAmount});
  }
  void SinAddDocument(const stSinItemRecord& item) override {
    CRecordingMfdFanOut::SinAddDocument(item);
    sin.push_back(item);
  }

  // The texts are copied into strings, so they can be compared after the parse, when the pointers
  // passed to MirrorPayment need no longer hold.
  struct stShown {
    std::string sName, sText1, sText2;
    int64_t llAmount;
  };
  std::vector<stCtpCouponRecord> coupons;
  std::vector<std::pair<std::string, std::string>> joined;
  std::vector<stCtpPaymentRecord> payments;
  std::vector<stShown> shown;
  std::vector<stSinItemRecord> sin;
};

// The tax code decides which books an item reaches: in these tests "Ta" feeds the ICMS totals and
// aTax[0], while "Sc" is an ISSQN item and stays out of the ICMS adjustments.
stMfdItem ItemOf(const char* szTax, int64_t llCents) {
  stMfdItem item;
  item.sTax = szTax;
  item.llUnitPrice = llCents;  // one unit, two price decimals: the net is the price
  return item;
}

// A test starts its dump with Open, adds coupons through the builder and hands it to Run.
// Afterwards m_fan holds what the parser sent out and m_parser what it booked, and Tails, Day and
// Means read those two. Amounts are in cents throughout.
class MfdPaymentsTest : public ::testing::Test {
 protected:
  // The folder has to exist before Run writes the dump into it. The members are already built when
  // this body runs, so m_env is ready for use.
  MfdPaymentsTest() { MakeFolders(m_env.Host("\\dumps")); }

  // A dump's head: identification and the day opening with the configuration block.
  static void Open(CMfdDumpBuilder& b) {
    // Only the header depends on the generation; the identification, user and day opening records
    // that follow are requested alike for both.
    if (b.Generation() == eMfdGeneration::Gen3) b.Gen3Header('4'); else b.FileHeader('M', 2, 'D');
    b.EcfIdentification({100, 100}).UserIdentification({100, 200}).DayOpening({kDay, 28800}, {kDay, 28860});
  }

  // Each call overwrites the same dump file and builds a new fan-out and parser, so nothing
  // carries over from one generation or case to the next, and the results of an earlier Run are
  // gone. The tests assert the returned status before they read any totals.
  stMfdRunStatus Run(const CMfdDumpBuilder& b, int iExtended = 0) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), b.Data());
    const bool bGen3 = b.Generation() == eMfdGeneration::Gen3;
    m_fan = std::make_unique<CCloseCapture>(CRecordingMfdFanOut::kCheck, bGen3 ? 1001 : 1000);
    m_fan->m_bExtended = iExtended;
    // The parser must be of the builder's generation, since Open has already written that
    // generation's header into the dump.
    if (bGen3) {
      m_parser = std::make_unique<CMfdParser3>(m_fan.get());
    } else {
      m_parser = std::make_unique<CMfdParser>(m_fan.get());
    }
    return m_parser->ParseFile("\\dumps\\mfd.bin", 1);
  }

  // The calls named, in order, each without its leading date, number and bit.
  Calls Tails(std::initializer_list<const char*> names) const {
    Calls out;
    // The outer loop goes over the recorded calls, so the result is in the order the parser made
    // them, whatever the order of the names asked for.
    for (const std::string& s : m_fan->Calls()) {
      for (const char* szName : names) {
        // The opening bracket is part of the prefix, so asking for MirrorSubtotal does not also
        // collect MirrorSubtotalDiscount.
        const std::string sPrefix = std::string(szName) + "(";
        if (s.rfind(sPrefix, 0) != 0) continue;
        size_t nAt = sPrefix.size();
        // Steps past three separators, which drops the first three arguments: a call with
        // arguments 101, number, bit, 1, 10000 becomes "MirrorSubtotal(1, 10000)", where the
        // remaining 1 is the fiscal flag.
        for (int i = 0; i < 3 && nAt != std::string::npos; ++i) {
          nAt = s.find(", ", nAt);
          if (nAt != std::string::npos) nAt += 2;
        }
        // A call with three arguments or fewer runs out of separators and leaves nAt at npos. It
        // is then given as the bare name with empty brackets, as in "MirrorCouponCancelled()".
        out.push_back(std::string(szName) + "(" + (nAt == std::string::npos ? ")" : s.substr(nAt)));
      }
    }
    return out;
  }
  int64_t Day(eMfdDayTotal e) const { return m_parser->llDayTotal(e); }
  // The index counts from zero while the builder's Payment counts means from one, so Payment(1,
  // ...) is read back with Means(0).
  int64_t Means(int i) const { return m_parser->Names().aPayment[i].llAmount; }

  // The order of these members matters. The scope points at the environment and the parser holds a
  // raw pointer to the fan-out, and as members are destroyed in reverse, each user goes before
  // what it uses.
  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  std::unique_ptr<CCloseCapture> m_fan;
  std::unique_ptr<CMfdParserCore> m_parser;
};

const eMfdGeneration kBoth[] = {eMfdGeneration::Default, eMfdGeneration::Gen3};
const char* Name(eMfdGeneration e) { return e == eMfdGeneration::Gen3 ? "gen3" : "default"; }

TEST_F(MfdPaymentsTest, ValueDiscountIsStagedWithGrossDiscountAndTotal) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(Name(eGen));
    CMfdDumpBuilder b(eGen);
    Open(b);
    b.BeginCupom({kDay, 30000}).Item(ItemOf("Ta", 10000)).SubtotalAdjustment(false, false, 500);
    b.Payment(1, 9500).EndCupom({kDay, 30100}).EndKO();
    ASSERT_EQ(Run(b).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(Tails({"MirrorSubtotal", "MirrorSubtotalDiscount", "MirrorTotal", "MirrorPayment"}),
              (Calls{"MirrorSubtotal(1, 10000)", "MirrorSubtotalDiscount(1, 1, 0, 500)", "MirrorTotal(1, 9500)",
                     "MirrorPayment(1, \"Dinheiro\", \"\", \"\", 9500)"}));
    ASSERT_EQ(m_fan->coupons.size(), 1u);
    const stCtpCouponRecord& r = m_fan->coupons[0];
    EXPECT_EQ(r.llSubtotal, 10000);
    // For a discount by value the record carries the amount itself, 10000 - 9500 = 500, with mark
    // "V"; a percentage discount puts the rate in this same field.
    EXPECT_EQ(r.llDiscount, 500);
    EXPECT_EQ(r.cDiscountKind, 'V');
    EXPECT_EQ(r.llNetTotal, 9500);
    EXPECT_EQ(r.cOrder, 'D');
    EXPECT_EQ(Day(eMfdDayTotal::kIcmsDiscount), 500);
    // The rate's total is net of the subtotal discount: the only item bears all 500 of it.
    EXPECT_EQ(m_parser->Accounts().aTax[0].llTotal, 9500);
    EXPECT_EQ(Means(0), 9500);
  }
}

TEST_F(MfdPaymentsTest, PercentDiscountWithoutIssqnDiscountsIsTakenOfTheIcmsItems) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(Name(eGen));
    CMfdDumpBuilder b(eGen);
    Open(b);
    b.BeginCupom({kDay, 30000}).Item(ItemOf("Ta", 8000)).Item(ItemOf("Sc", 2000));
    // The rate is in hundredths of a percent, so 1000 is 10%. It applies to the 8000 of the "Ta"
    // item alone, which gives 800 and a total of 10000 - 800 = 9200; taken of the whole subtotal
    // it would be 1000.
    b.SubtotalAdjustment(false, true, 1000).Payment(1, 9200).EndCupom({kDay, 30100}).EndKO();
    ASSERT_EQ(Run(b).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(Tails({"MirrorSubtotalDiscount"}), (Calls{"MirrorSubtotalDiscount(1, 1, 1000, 800)"}));
    const stCtpCouponRecord& r = m_fan->coupons.at(0);
    EXPECT_EQ(r.llSubtotal, 10000);
    EXPECT_EQ(r.llDiscount, 1000);  // the percentage, for mark "P"
    EXPECT_EQ(r.cDiscountKind, 'P');
    EXPECT_EQ(r.llNetTotal, 9200);
    EXPECT_EQ(Day(eMfdDayTotal::kIcmsDiscount), 800);
    EXPECT_EQ(Day(eMfdDayTotal::kIssqnDiscount), 0);
    const stMfdCoupon& c = m_parser->Coupon();
    // The coupon's items are indexed from one here: items[1] is the "Ta" item and takes the whole
    // 800, items[2] is the "Sc" item and takes nothing.
    EXPECT_EQ(c.items[1].llApportionedDiscount, 800);
    EXPECT_EQ(c.items[2].llApportionedDiscount, 0);
  }
}

TEST_F(MfdPaymentsTest, OrderMarkAndTheSubtotalRecordFollowTheAdjustments) {
  struct stStep { bool bCancel, bSurcharge; };
  const struct {
    const char* szCase;
    std::vector<stStep> steps;
    // The mark names the first adjustment still standing: 'D' for a discount, 'A' for a surcharge,
    // 0 when none is left. Cancelling the discount in the third case therefore turns 'D' into 'A',
    // with 1000 + 50 = 1050 to pay.
    char cOrder;
    int64_t llTotal;
  } kCases[] = {
      {"discount, surcharge", {{false, false}, {false, true}}, 'D', 1000 - 100 + 50},
      {"surcharge, discount", {{false, true}, {false, false}}, 'A', 1000 + 50 - 100},
      {"then the discount cancelled", {{false, false}, {false, true}, {true, false}}, 'A', 1050},
      {"then both cancelled", {{false, false}, {false, true}, {true, false}, {true, true}}, 0, 1000},
      {"surcharge cancelled first", {{false, false}, {false, true}, {true, true}}, 'D', 900},
  };
  for (eMfdGeneration eGen : kBoth) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(Name(eGen)) + ": " + c.szCase);
      CMfdDumpBuilder b(eGen);
      Open(b);
      b.BeginCupom({kDay, 30000}).Item(ItemOf("Ta", 1000));
      for (const stStep& s : c.steps) {
        // A cancellation names only the kind of adjustment and no amount, so no case has more than
        // one discount and one surcharge.
        if (s.bCancel) b.CancelSubtotalAdjustment(s.bSurcharge);
        else b.SubtotalAdjustment(s.bSurcharge, false, s.bSurcharge ? 50 : 100);
      }
      b.Payment(1, c.llTotal).EndCupom({kDay, 30100}).EndKO();
      ASSERT_EQ(Run(b).eResult, eMfdRunResult::kCompleted);
      EXPECT_EQ(Tails({"MirrorSubtotal"}), Calls{"MirrorSubtotal(1, 1000)"});  // before the first only
      const stCtpCouponRecord& r = m_fan->coupons.at(0);
      EXPECT_EQ(r.cOrder, c.cOrder);
      EXPECT_EQ(r.llNetTotal, c.llTotal);
      const stLedgerTotals& want = b.Totals();
      EXPECT_EQ(Day(eMfdDayTotal::kIcmsDiscount), want.llDt);
      EXPECT_EQ(Day(eMfdDayTotal::kIcmsSurcharge), want.llAt);
      EXPECT_EQ(Day(eMfdDayTotal::kIcmsCancel), want.llCanT);
      // With the 50 surcharge cancelled, the gross remains 1050 although the coupon's net total
      // falls back by 50; the reversal shows in the cancellations instead.
      EXPECT_EQ(Day(eMfdDayTotal::kGrossSales), want.llGross);  // a cancelled surcharge stays
      EXPECT_EQ(m_parser->Identification().llGrandTotal, want.llGt);
      EXPECT_EQ(m_parser->Accounts().aTax[0].llTotal, want.running[0]);
    }
  }
}

TEST_F(MfdPaymentsTest, TwoPaymentsGiveTotalAtTheFirstThenSumAndChange) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(Name(eGen));
    CMfdDumpBuilder b(eGen);
    Open(b);
    // Text lines ahead of a payment belong to that payment, as its first and second text, while
    // the line after the last payment becomes the promotional message.
    b.BeginCupom({kDay, 30000}).Item(ItemOf("Ta", 9500)).TextLine("PAGO EM DUAS").TextLine("VEZES");
    b.Payment(1, 5000).Payment(2, 5000).TextLine("VOLTE SEMPRE").EndCupom({kDay, 30100}).EndKO();
    ASSERT_EQ(Run(b).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(Tails({"MirrorTotal", "MirrorPayment", "MirrorSum", "MirrorChange", "MirrorPromoMessage"}),
              (Calls{"MirrorTotal(1, 9500)", "MirrorPayment(1, \"Dinheiro\", \"PAGO EM DUAS\", \"VEZES\", 5000)",
                     "MirrorPayment(1, \"Cheque\", \"\", \"\", 5000)", "MirrorSum(1, 10000)",
                     "MirrorChange(1, 500)",
                     "MirrorPromoMessage({\"VOLTE SEMPRE\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"})"}));
    const stMfdCoupon& c = m_parser->Coupon();
    EXPECT_EQ(c.llStoredChange, 500);
    EXPECT_EQ(c.llTotalAtFirstPayment, 9500);
    EXPECT_EQ(c.last.llChange, 500);
    EXPECT_EQ(Day(eMfdDayTotal::kChange), 500);
    // The means keep the full 5000 each, 10000 for a coupon of 9500; the 500 handed back is booked
    // only in the day's change and is not taken off either means.
    EXPECT_EQ(Means(0), 5000);
    EXPECT_EQ(Means(1), 5000);
    ASSERT_EQ(m_fan->payments.size(), 2u);
    EXPECT_STREQ(m_fan->payments[1].szMeans, "Cheque");
    EXPECT_EQ(m_fan->payments[1].llValue, 5000);
    EXPECT_EQ(m_fan->payments[1].cReversal, 'N');
  }
}

TEST_F(MfdPaymentsTest, PaymentListsLinkedMeansAndMeansThatNameNone) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(Name(eGen));
    CMfdDumpBuilder b(eGen);
    Open(b);
    // The item is far above the 5738 paid in all, so no change arises to disturb the totals below.
    b.BeginCupom({kDay, 30000}).Item(ItemOf("Ta", 100000));
    b.Payment(3, 700).Payment(0, 11).Payment(25, 22).Payment(1, 5);  // means 3 takes linked vouchers
    for (int i = 0; i < 50; ++i) b.Payment(3, 100);                   // the 51st staged, then the 52nd...
    b.EndCupom({kDay, 30100}).EndKO();
    ASSERT_EQ(Run(b).eResult, eMfdRunResult::kCompleted);
    const stMfdCoupon& c = m_parser->Coupon();
    // The list stops at 51 entries: the four payments above and the first 47 from the loop. The
    // last three are still shown, but neither staged nor booked.
    ASSERT_EQ(c.iPayments, 51);
    EXPECT_EQ(c.aPayments[0].iMeans, 2);
    // Numbers 0 and 25 match no configured means. Such a payment still takes a slot and is staged
    // with its amount, but its index is -1, so no means total moves.
    EXPECT_EQ(c.aPayments[1].iMeans, -1);
    EXPECT_EQ(c.aPayments[2].iMeans, -1);
    EXPECT_EQ(c.aLinked[0].iMeans, 2);
    EXPECT_EQ(c.aLinked[0].llAmount, 700);
    EXPECT_EQ(c.iLinked, 1 + 47);
    EXPECT_EQ(c.aLinked[47].iMeans, 2);
    // Shown 54 times, staged and booked 51 times; means 0 and 25 without a name or a booking.
    EXPECT_EQ(m_fan->shown.size(), 54u);
    EXPECT_EQ(m_fan->shown[1].sName, "");
    ASSERT_EQ(m_fan->payments.size(), 51u);
    EXPECT_STREQ(m_fan->payments[2].szMeans, "");
    EXPECT_EQ(m_fan->payments[2].llValue, 22);
    EXPECT_EQ(Means(2), 700 + 47 * 100);
    EXPECT_EQ(Means(0), 5);
    EXPECT_EQ(c.llStoredChange, 0);
  }

  // Every staged payment on a linked means finds room in the linked list.
  CMfdDumpBuilder b(eMfdGeneration::Default);
  Open(b);
  // The item equals 51 payments of 100, the number that can be staged, so the 52nd is exactly the
  // change of 100.
  b.BeginCupom({kDay, 30000}).Item(ItemOf("Ta", 5100));
  for (int i = 0; i < 52; ++i) b.Payment(3, 100);
  b.EndCupom({kDay, 30100}).EndKO();
  ASSERT_EQ(Run(b).eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(m_parser->Coupon().iLinked, 51);
  EXPECT_EQ(m_parser->Coupon().aLinked[50].llAmount, 100);
  EXPECT_EQ(Means(2), 5100);
  EXPECT_EQ(m_parser->Coupon().llStoredChange, 100);  // the 52nd still counts in the sum
}

TEST_F(MfdPaymentsTest, CancelledCouponTakesItsPaymentsAndChangeBack) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(Name(eGen));
    CMfdDumpBuilder b(eGen);
    Open(b);
    // The total is 800 + 200 + 30 - 10 = 1020, and the two payments of 600 give a sum of 1200 and
    // a change of 180, all of which the cancellation must undo.
    b.BeginCupom({kDay, 30000}).Item(ItemOf("Ta", 800)).Item(ItemOf("Sc", 200)).SubtotalAdjustment(true, false, 30);
    b.SubtotalAdjustment(false, false, 10).Payment(1, 600).Payment(3, 600).CancelCupom().EndCupom({kDay, 30100});
    // A second, valid coupon shows that the reversal stops at the cancelled one: its 300 is all
    // that remains on the first means. Paid exactly with one payment, it gives a Total but no Sum
    // or Change.
    b.BeginCupom({kDay, 30200}).Item(ItemOf("Tb", 300)).Payment(1, 300).EndCupom({kDay, 30300}).EndKO();
    ASSERT_EQ(Run(b).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(Tails({"MirrorSum", "MirrorChange", "MirrorTotal", "MirrorCouponCancelled"}),
              (Calls{"MirrorTotal(1, 1020)", "MirrorSum(1, 1200)", "MirrorChange(1, 180)", "MirrorCouponCancelled()",
                     "MirrorTotal(1, 300)"}));
    const stLedgerTotals& want = b.Totals();
    EXPECT_EQ(Means(0), 300);
    EXPECT_EQ(Means(2), 0);
    EXPECT_EQ(Day(eMfdDayTotal::kChange), 0);
    EXPECT_EQ(Day(eMfdDayTotal::kIcmsCancel), want.llCanT);
    EXPECT_EQ(Day(eMfdDayTotal::kIssqnCancel), want.llCanS);
    EXPECT_EQ(Day(eMfdDayTotal::kIcmsSurcharge), want.llAt);
    EXPECT_EQ(Day(eMfdDayTotal::kIssqnSurcharge), want.llAs);
    EXPECT_EQ(Day(eMfdDayTotal::kIcmsDiscount), want.llDt);
    EXPECT_EQ(Day(eMfdDayTotal::kIssqnTotal), want.llIss);
    for (int r = 0; r < kMfdTaxRates; ++r) EXPECT_EQ(m_parser->Accounts().aTax[r].llTotal, want.running[r]) << r;
    // Each of the two record sets is told once to reverse the cancelled coupon's payments; the
    // second coupon adds no such call.
    EXPECT_EQ(Tails({"CtpCancelPayments", "PafCancelPayments"}).size(), 2u);
  }
}

TEST_F(MfdPaymentsTest, Generation3LinesOfAPaymentAndTheMessageExpandTheirReferences) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  Open(b);
  b.AddShortText(0x0102, "abc");
  b.BeginCupom({kDay, 30000}).Item(ItemOf("Ta", 700)).TextLine("X" + MfdShortTextRef(0x0102) + "Y");
  b.Payment(1, 700).TextLine("OBRIGADO " + MfdShortTextRef(0x0102)).EndCupom({kDay, 30100});
  b.EndKO().KeyedTextTables(false);
  ASSERT_EQ(Run(b).eResult, eMfdRunResult::kCompleted);
  const std::vector<std::string>& lines = b.Ledger().documents.back().textLines;
  ASSERT_EQ(lines.size(), 2u);
  // The ledger's lines are first pinned to literal text. Otherwise the comparisons below could
  // agree on a reference that neither side had expanded.
  EXPECT_EQ(lines[0], "XabcY");
  EXPECT_EQ(lines[1], "OBRIGADO abc");
  ASSERT_EQ(m_fan->shown.size(), 1u);
  EXPECT_EQ(m_fan->shown[0].sText1, lines[0]);
  EXPECT_EQ(Tails({"MirrorPromoMessage"}),
            Calls{"MirrorPromoMessage({\"" + lines[1] + "\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"})"});
}

TEST_F(MfdPaymentsTest, CancelledSurchargesPast32BitsAreSummedWhole) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  Open(b);
  const int64_t llLarge = 3000000000;  // above 2^31 - 1 cents
  b.BeginCupom({kDay, 30000}).Item(ItemOf("Ta", 1000));
  b.SubtotalAdjustment(true, false, llLarge).CancelSubtotalAdjustment(true);
  b.SubtotalAdjustment(true, false, llLarge).CancelSubtotalAdjustment(true);
  b.Payment(1, 1000).EndCupom({kDay, 30100}).EndKO();
  ASSERT_EQ(Run(b).eResult, eMfdRunResult::kCompleted);
  const stCtpCouponRecord& r = m_fan->coupons.at(0);
  // The sum is 6000000000, which passes even the unsigned 32-bit range; kept in 32 bits it would
  // come out as 1705032704.
  EXPECT_EQ(r.llCancelledSurcharge, 2 * llLarge);
  EXPECT_EQ(r.llNetTotal, 1000);
  EXPECT_EQ(Day(eMfdDayTotal::kIcmsCancel), 2 * llLarge);
  // Both surcharges stay in the gross after their cancellation, giving 6000001000, while the net
  // total is back at the item's 1000.
  EXPECT_EQ(Day(eMfdDayTotal::kGrossSales), 1000 + 2 * llLarge);
}

TEST_F(MfdPaymentsTest, HugePercentagesAndAmountsAreHeldAtTheirLimitsWithALogLine) {
  MakeFolders(m_env.Host("\\log\\"));
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\log\\"));
  const uint8_t bMode = 1;
  SetLibraryLog(&log, &bMode);
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(Name(eGen));
    stMfdItem big = ItemOf("Ta", 1000000000000);  // 10^12 cents
    // A 6-byte percentage: as a discount it takes more than the subtotal, which no printer does.
    CMfdDumpBuilder d(eGen);
    Open(d);
    d.BeginCupom({kDay, 30000}).Item(big).Template(1735).Le(0xA0, 1).Le(0xFFFFFFFFFFFF, 6);
    d.Template(1741).Le(1, 1).Le(1000000000000, 6).EndCupom({kDay, 30100}).EndKO();
    // The discount exceeds what it is taken from, so the parse ends with an error status instead
    // of booking a negative total.
    EXPECT_EQ(Run(d).eResult, eMfdRunResult::kUnreadableTemplate);
    // As a surcharge, with a 6-byte payment.
    CMfdDumpBuilder b(eGen);
    Open(b);
    // 0xE0 differs from the discount's 0xA0 only in bit 0x40, which turns the same percentage into
    // a surcharge.
    b.BeginCupom({kDay, 30000}).Item(big).Template(1735).Le(0xE0, 1).Le(0xFFFFFFFFFFFF, 6);
    b.Template(1741).Le(1, 1).Le(0xFFFFFFFFFFFF, 6).EndCupom({kDay, 30100}).EndKO();
    ASSERT_EQ(Run(b).eResult, eMfdRunResult::kCompleted);
    const Calls surcharge = Tails({"MirrorSubtotalSurcharge"});
    // The two limits differ: the percentage is held at 2^31 - 1 and the amount at 2^63 - 1. The
    // full percentage of 10^12 cents would be about 2.8 x 10^22, well past 64 bits.
    EXPECT_EQ(surcharge, Calls{"MirrorSubtotalSurcharge(1, 2147483647, " + std::to_string(kMax) + ")"});
    // The surcharge alone already fills the range, so adding it to the item's 10^12 must stop at
    // the limit; a plain signed addition would overflow.
    EXPECT_EQ(Day(eMfdDayTotal::kGrossSales), kMax);
    // The largest 6-byte amount, 281474976710655, fits easily in 64 bits and is booked unchanged.
    EXPECT_EQ(Means(0), 0xFFFFFFFFFFFF);
  }
  SetLibraryLog(nullptr, nullptr);
  const std::string sLog = ReadFileBytes(m_env.Host(log.DayFilePath()));
  EXPECT_NE(sLog.find("faixa de 64 bits"), std::string::npos);
}

}  // namespace
}  // namespace norvane::test
