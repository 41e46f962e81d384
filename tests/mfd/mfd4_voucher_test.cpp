// The generation 4 Comprovante Não-Fiscal on hand-made dumps: its frame and customer, items on
// the non-fiscal totalizers, item and subtotal adjustments with the subtotal's apportionment and
// their cancellations, payments and the cancelled voucher, the day opening on a voucher, and
// the indexes from the dump that name nothing.
#include <gtest/gtest.h>

#include <string>

#include "mfd4_cupom_fixture.h"
#include "mirror/mirror_blocks.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

// Builds voucher dumps byte by byte from small record helpers, runs them through the parser and
// compares the recorded calls, the day's accounts, the counters and the voucher's share slots with
// figures worked out by hand. A dump is a header and a configuration, then vouchers, then "KO". An
// item counts on the voucher, on its totalizer and on a share slot; adjustments and cancellations
// move the same figures, so they are checked together. The last cases fill the slots directly and
// call the parser's merging and apportioning themselves.
class Mfd4VoucherTest : public Mfd4CupomFixture {};

// Totalizers 1 "Sangria" (kind 2), 2 "Suprimento" (kind 1), 3 "Recarga"; the others unnamed.
Bytes Totalizers() {
  // The kinds take two bits each, the first totalizer in the highest pair: 0x90 is binary 10 01 00
  // 00, so kinds 2, 1, 0 and 0. Thirty pairs need 60 bits, hence eight bytes before the names.
  Bytes out = Le16(1726) + '\x90' + Bytes(7, '\0');
  const char* const aszNames[] = {"Sangria", "Suprimento", "Recarga"};
  for (int i = 0; i < 30; ++i) out += Text(i < 3 ? aszNames[i] : "");
  return out;
}
// Counts and amounts of the 30 totalizers as a configuration carries them.
Bytes TotalizerTotals(int iCount1, int iCount2) {
  // Only the first two counts can be chosen; the other 28 counts and the 30 six-byte amounts are
  // zeros that keep the record at its full length.
  Bytes out = Le16(1921) + Le16(iCount1) + Le16(iCount2) + Bytes(28 * 2, '\0');
  return out + Bytes(30 * 6, '\0');
}
// What a test passes in extra goes between the totalizers and the closing record 1924, so counts
// given there meet totalizers that already have their names.
Bytes VoucherSetup(const Bytes& extra = {}) {
  return UserIdentification(8000, 0, "12345678000199", "IE 1", "IM 2", "ABCDEFGHIJ") + Le16(1923) + Means() +
         Totalizers() + extra + Le16(1924);
}

// Nine bytes come before the body: two of template number, one of flags, two of day and four of
// seconds. The test of refused records adds this 9 to find an offset, so a change of the frame
// must be made there too.
Bytes Voucher(const Bytes& body, uint8_t bFlags = 0) {
  return Le16(2) + static_cast<char>(bFlags) + Le16(kStartDay) + Le(kStartSeconds, 4) + body + Le16(1150) + '\0' +
         Le16(kEndDay) + Le(kEndSeconds, 4);
}
// The opening form has its own template numbers, 8 and 1156 in place of 2 and 1150, and 14 more
// bytes after the closing time, which the reader must step over to find the next voucher.
Bytes VoucherDayOpening(const Bytes& body) {
  return Le16(8) + '\0' + Le16(kStartDay) + Le(kStartSeconds, 4) + body + Le16(1156) + '\0' + Le16(kEndDay) +
         Le(kEndSeconds, 4) + Bytes(14, '\x55');
}
// An item of totalizer m with a 2-byte amount.
Bytes VItem(int m, int iAmount) { return Le16(1868) + static_cast<char>(m) + Le(static_cast<uint64_t>(iAmount), 2); }
// Three independent bits. A discount in money on an item is 0, a percentage surcharge on an item
// 0x60, a discount in money on the subtotal 0x80.
char AdjustFlags(bool bSurcharge, bool bPercent, bool bSubtotal) {
  return static_cast<char>((bSubtotal ? 0x80 : 0) | (bSurcharge ? 0x40 : 0) | (bPercent ? 0x20 : 0));
}
// The value is in cents, or in hundredths of a percent when bPercent is set: 1000 is then 10,00 %.
// It is written in two bytes, so it must not pass 65535.
Bytes VSubtotal(bool bSurcharge, bool bPercent, int iValue) {
  return Le16(1731) + AdjustFlags(bSurcharge, bPercent, true) + Le(static_cast<uint64_t>(iValue), 2);
}
// An item adjustment with its one-byte reference (or the two bytes given).
Bytes VItemAdjust(bool bSurcharge, bool bPercent, int iValue, int n, const Bytes& wide = {}) {
  // A wide reference replaces n altogether and changes the record from 1906 to 1912.
  const Bytes ref = wide.empty() ? Le16(1906) + static_cast<char>(n) : Le16(1912) + wide;
  return Le16(1731) + AdjustFlags(bSurcharge, bPercent, false) + Le(static_cast<uint64_t>(iValue), 2) + ref + '!' +
         '\0';
}
// An adjustment cancellation of kind k; kinds 0, 1 and 4 name their item.
Bytes VCancel(int k, int n = 0) {
  // Kinds 0 and 1 take back an item's discount and surcharge, 2 and 3 those of the subtotal, 4 an
  // item and 8 the whole voucher. Kinds 2, 3 and 8 end after the kind byte.
  Bytes out = Le16(1858) + static_cast<char>(k);
  if (k != 0 && k != 1 && k != 4) return out;
  out += Le16(1925) + static_cast<char>(n) + '!' + '\0';
  if (k != 4) out += Le16(1937) + '\0' + '\0' + '!';
  return out;
}
Bytes VCancelItem(int n) { return Le16(1859) + static_cast<char>(n); }

const Bytes kBefore = Header() + VoucherSetup();

TEST_F(Mfd4VoucherTest, AVoucherEndingAtOnceSendsItsHeaderTotalAndFooterOnly) {
  ASSERT_EQ(Run(kBefore + Voucher("") + "KO").eResult, eMfdRunResult::kCompleted) << Report();
  EXPECT_EQ(CallsOf("MirrorDocHeader").size(), 1u);
  EXPECT_EQ(CallsOf("MirrorDocFooter").size(), 1u);
  // With no item the total is still sent, as zero, for COO 2; the sum of payments is not.
  EXPECT_EQ(CallsOf("MirrorTotal"), Calls{"MirrorTotal(8000, 2, 64, 0, 0)"});
  EXPECT_EQ(CallsOf("MirrorNonFiscalItemC").size(), 0u);
  EXPECT_EQ(CallsOf("MirrorPaymentC").size(), 0u);
  EXPECT_EQ(CallsOf("MirrorSum").size(), 0u);
  EXPECT_EQ(CallsOf("CtpOtherDocument"),
            Calls{R"(CtpOtherDocument(8000, 1, {"", 0, "", 2, 1, 0, 0, 0, "CN", "20240822", "100140"}))"});
  EXPECT_EQ(CallsOf("CtpStageVoucher"),
            Calls{R"(CtpStageVoucher(8000, 1, {"", 0, "", 1, 2, "20240822", 0, 0, 'V', 0, 'V', 0, 'N', 0, 0, "", ""}))"});
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsGnfBC], 1);
  EXPECT_EQ(m_pParser->Coupon().payments.iDocumentKind, 2);
  EXPECT_EQ(m_pParser->Coupon().payments.iCoo, 2);
}

TEST_F(Mfd4VoucherTest, WithTextTablesTheHeaderIsSentOnceAndNothingIsStaged) {
  ASSERT_EQ(Run(Header('3') + VoucherSetup() + Voucher(VItem(1, 100) + Payment(1, 100)) + "KO" + EmptyTextTables())
                .eResult,
            eMfdRunResult::kCompleted)
      << Report();
  ASSERT_TRUE(m_pParser->bTextTables());
  EXPECT_EQ(CallsOf("MirrorDocHeader").size(), 1u);
  // These are the same GNF and COO that a single voucher reaches without text tables, so the
  // tables must not make the voucher count twice.
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsGnfBC], 1);
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsCooBC], 2);
  EXPECT_EQ(CallsOf("MirrorNonFiscalItemC").size(), 1u);
  EXPECT_EQ(CallsOf("CtpStageVoucher").size(), 0u);
}

TEST_F(Mfd4VoucherTest, ACustomerBeforeTheHeaderIsInItAndOneAfterItIsInTheTrailer) {
  struct stCase {
    const char* szName;
    Bytes body;
    const char* szInHeader;
    const char* szInTrailer;
  };
  // Both customer records lie inside the body, after the voucher's opening bytes. The header call
  // can therefore not be made on those bytes alone: it would lack the customer of the first case.
  const stCase cases[] = {
      {"before", Customer("111", "JOAO") + VItem(1, 100), "111", ""},
      {"after", VItem(1, 100) + Customer("222", "MARIA"), "", "222"},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    ASSERT_EQ(Run(kBefore + Voucher(c.body) + "KO").eResult, eMfdRunResult::kCompleted) << Report();
    ASSERT_EQ(CallsOf("MirrorDocHeader").size(), 1u);
    const std::string sHeader = CallsOf("MirrorDocHeader").at(0);
    const std::string sFooter = CallsOf("MirrorDocFooter").at(0);
    EXPECT_STREQ(m_fanOut->Block<stMirrorConsumerC>(BlockAt(sHeader, 1)).szConsumerId, c.szInHeader);
    EXPECT_STREQ(m_fanOut->Block<stMirrorConsumerC>(BlockAt(sFooter, 1)).szConsumerId, c.szInTrailer);
  }
}

TEST_F(Mfd4VoucherTest, APercentageSubtotalDiscountIsTruncatedAndApportionedOverMergedTotalizers) {
  // 50,00 + 23,45 + 50,00 = 123,45; 10,00 % of it is 12,34. The two items of "Suprimento" merge
  // into slot 1, "Sangria" (the first totalizer, index 0) moves up to slot 2 and still takes its
  // share: 10,00 and 2,34 (2,345 floored), nothing left over.
  const Bytes body = VItem(2, 5000) + VItem(1, 2345) + VItem(2, 5000) + VSubtotal(false, true, 1000) +
                     Payment(1, 11111);
  // The payment of 111,11 is exactly 123,45 less 12,34, so no change falls due and the figures
  // below come from the items and the discount alone.
  ASSERT_EQ(Run(kBefore + Voucher(body) + "KO").eResult, eMfdRunResult::kCompleted) << Report();
  EXPECT_EQ(CallsOf("MirrorSubtotal"), Calls{"MirrorSubtotal(8000, 2, 64, 0, 12345)"});
  EXPECT_EQ(CallsOf("MirrorSubtotalDiscount"), Calls{"MirrorSubtotalDiscount(8000, 2, 64, 0, 0, 1000, 1234)"});
  EXPECT_EQ(CallsOf("MirrorTotal"), Calls{"MirrorTotal(8000, 2, 64, 0, 11111)"});
  const stMfd4Accounts& acc = m_pParser->Accounts();
  // The shares come off the totalizers: 100,00 less 10,00 and 23,45 less 2,34. Together they make
  // the voucher's 111,11, the equality that the apportionment has to keep.
  EXPECT_EQ(acc.aNonFiscal[1].llAmount, 9000);
  EXPECT_EQ(acc.aNonFiscal[0].llAmount, 2111);
  EXPECT_EQ(acc.aNonFiscal[1].iCount, 2);
  EXPECT_EQ(acc.allDay[kMfd4DayNonFiscalDiscounts], 1234);
  const stMfd4VoucherDocument& v = m_pParser->Voucher();
  EXPECT_EQ(v.llVoucherTotal, 11111);
  // Slots count from 1 but hold the totalizer's zero-based index, so 1 stands for totalizer number
  // 2.
  EXPECT_EQ(v.aShare[1].iTotalizer, 1);
  EXPECT_EQ(v.aShare[1].llShareDiscount, 1000);
  EXPECT_EQ(v.aShare[2].iTotalizer, 0);
  EXPECT_EQ(v.aShare[2].llShareDiscount, 234);
  EXPECT_EQ(v.aShare[3].bUsed, 0);
  // A percentage is staged as its rate with 'P', here 1000, and not as the 12,34 it came to.
  EXPECT_EQ(CallsOf("CtpStageVoucher"),
            Calls{R"(CtpStageVoucher(8000, 1, {"", 0, "", 1, 2, "20240822", 12345, 1000, 'P', 0, 'V', 11111, 'N', 0, 'D', "", ""}))"});
}

TEST_F(Mfd4VoucherTest, SubtotalCancellationsGiveTheSharesBackAndTurnTheOrder) {
  struct stCase {
    const char* szName;
    Bytes adjustments;
    char cOrder;
    int64_t llTotal;
    int64_t llDayDiscounts, llDaySurcharges;
  };
  // 30,00 on "Sangria" and 10,00 on "Recarga"; a discount of 4,00 and a surcharge of 2,00.
  const Bytes d = VSubtotal(false, false, 400);
  const Bytes s = VSubtotal(true, false, 200);
  // 40,00 less 4,00 plus 2,00 is 38,00. The order tells which adjustment came first, 'D' for the
  // discount and 'A' for the surcharge. When that one is cancelled the other takes its place, and
  // with both cancelled it is 0.
  const stCase cases[] = {
      {"discount then surcharge", d + s, 'D', 3800, 400, 200},
      {"the first discount cancelled", d + s + VCancel(2), 'A', 4200, 0, 200},
      {"both cancelled", d + s + VCancel(2) + VCancel(3), 0, 4000, 0, 0},
      {"surcharge then discount, surcharge cancelled", s + d + VCancel(3), 'D', 3600, 400, 0},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    ASSERT_EQ(Run(kBefore + Voucher(VItem(1, 3000) + VItem(3, 1000) + c.adjustments) + "KO").eResult,
              eMfdRunResult::kCompleted)
        << Report();
    const stMfd4VoucherDocument& v = m_pParser->Voucher();
    EXPECT_EQ(v.llVoucherTotal, c.llTotal);
    const stMfd4Accounts& acc = m_pParser->Accounts();
    // Totalizers and slots are compared as sums: whatever the split, both must follow the
    // voucher's total to the cent, also after shares were given back.
    EXPECT_EQ(acc.aNonFiscal[0].llAmount + acc.aNonFiscal[2].llAmount, c.llTotal);
    EXPECT_EQ(v.aShare[1].llAmount + v.aShare[2].llAmount, c.llTotal);
    EXPECT_EQ(acc.allDay[kMfd4DayNonFiscalDiscounts], c.llDayDiscounts);
    EXPECT_EQ(acc.allDay[kMfd4DayNonFiscalSurcharges], c.llDaySurcharges);
    const std::string sStaged = CallsOf("CtpStageVoucher").at(0);
    const std::string sOrder = c.cOrder == 0 ? ", 0, \"\", \"\"})" : std::string(", '") + c.cOrder + "', \"\", \"\"})";
    EXPECT_NE(sStaged.find(sOrder), std::string::npos) << sStaged;
  }
}

TEST_F(Mfd4VoucherTest, ItemAdjustmentsAndTheirCancellationsMoveItemTotalizerAndDay) {
  struct stCase {
    const char* szName;
    Bytes body;
    int64_t llTotal;  // the voucher's, and the totalizer's
    int64_t llDiscounts, llSurcharges, llCancellations;
  };
  // 10,00 on "Sangria", a 10,00 % surcharge (1,00) and a discount of 0,50.
  const Bytes adjusted = VItem(1, 1000) + VItemAdjust(true, true, 1000, 1) + VItemAdjust(false, false, 50, 1);
  // 10,00 plus 1,00 less 0,50 is 10,50. Cancelling the item by record 1859 books 11,00 as
  // cancelled, the item with its surcharge and its discount given back; by record 1858 the day
  // takes 10,00. Either way the discount and the surcharge leave the day's totals.
  const stCase cases[] = {
      {"adjusted", adjusted, 1050, 50, 100, 0},
      {"discount cancelled", adjusted + VCancel(0, 1), 1100, 0, 100, 0},
      {"surcharge cancelled", adjusted + VCancel(1, 1), 950, 50, 0, 0},
      {"item cancelled by number", adjusted + VCancelItem(1), 0, 0, 0, 1100},
      {"item cancelled by 1858", adjusted + VCancel(4, 1), 0, 0, 0, 1000},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    ASSERT_EQ(Run(kBefore + Voucher(c.body) + "KO").eResult, eMfdRunResult::kCompleted) << Report();
    const stMfd4Accounts& acc = m_pParser->Accounts();
    EXPECT_EQ(m_pParser->Voucher().llVoucherTotal, c.llTotal);
    EXPECT_EQ(acc.aNonFiscal[0].llAmount, c.llTotal);
    EXPECT_EQ(acc.allDay[kMfd4DayNonFiscalDiscounts], c.llDiscounts);
    EXPECT_EQ(acc.allDay[kMfd4DayNonFiscalSurcharges], c.llSurcharges);
    EXPECT_EQ(acc.allDay[kMfd4DayNonFiscalCancellations], c.llCancellations);
  }
  // Every run starts the recorded calls anew: all five cases adjust the item, yet one surcharge is
  // found here, the last case's.
  EXPECT_EQ(CallsOf("MirrorNonFiscalItemSurcharge"), Calls{"MirrorNonFiscalItemSurcharge(8000, 2, 64, 1, 1000, 100)"});
  EXPECT_EQ(CallsOf("MirrorNonFiscalItemDiscountCancel"),
            Calls{"MirrorNonFiscalItemDiscountCancel(8000, 2, 64, 1, 50)"});
  // The last item is cancelled without its name, its discount given back first.
  EXPECT_EQ(CallsOf("MirrorNonFiscalItemCancelC"), Calls{R"(MirrorNonFiscalItemCancelC(8000, 2, 64, 1, "", 1100))"});
  EXPECT_EQ(CallsOf("CtpCancelVoucherItem"), Calls{"CtpCancelVoucherItem(1)"});
}

TEST_F(Mfd4VoucherTest, ATotalizerCountOf9999WrapsTo1) {
  ASSERT_EQ(Run(Header() + VoucherSetup(TotalizerTotals(9999, 41)) + Voucher(VItem(1, 100) + VItem(2, 200)) + "KO")
                .eResult,
            eMfdRunResult::kCompleted)
      << Report();
  // The number after the name is the totalizer's count, which continues from the configuration: 41
  // is followed by 42, but 9999 by 1 and not by 0. The last number is the kind.
  EXPECT_EQ(CallsOf("MirrorNonFiscalItemC"),
            (Calls{R"(MirrorNonFiscalItemC(8000, 2, 64, 1, "Sangria", 1, 100, 2))",
                   R"(MirrorNonFiscalItemC(8000, 2, 64, 2, "Suprimento", 42, 200, 1))"}));
  EXPECT_EQ(m_pParser->Accounts().aNonFiscal[0].iCount, 1);
}

TEST_F(Mfd4VoucherTest, ACancelledVoucherTakesBackItsPaymentsAndChangeAndCountsOneNcn) {
  // 10,00 paid with 6,00 in cash and 6,00 by card: 2,00 of change; then the whole voucher cancelled.
  const Bytes body = VItem(1, 1000) + Payment(1, 600) + Payment(2, 600) + VCancel(8);
  // The first voucher puts 5,00 on the same means of payment that the cancelled one uses, so
  // taking back too much or too little would show.
  ASSERT_EQ(Run(kBefore + Voucher(VItem(2, 500) + Payment(1, 500)) + Voucher(body) + "KO").eResult,
            eMfdRunResult::kCompleted)
      << Report();
  const stMfd4Accounts& acc = m_pParser->Accounts();
  EXPECT_EQ(acc.aPayment[0].llAmount, 500);  // the first voucher's alone
  EXPECT_EQ(acc.aPayment[1].llAmount, 0);
  EXPECT_EQ(acc.allDay[kMfd4DayChange], 0);
  EXPECT_EQ(acc.aNonFiscal[0].llAmount, 0);
  EXPECT_EQ(acc.aNonFiscal[1].llAmount, 500);
  EXPECT_EQ(acc.allDay[kMfd4DayNonFiscalCancellations], 1000);
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsNfcBC], 1);
  // The mirror is still sent the 12,00 paid and the 2,00 of change of the cancelled voucher, while
  // the day's accounts drop both.
  EXPECT_EQ(CallsOf("MirrorSum"), Calls{"MirrorSum(8000, 3, 64, 0, 1200)"});
  EXPECT_EQ(CallsOf("MirrorChange"), Calls{"MirrorChange(8000, 3, 64, 0, 200)"});
  EXPECT_EQ(CallsOf("MirrorVoucherCancelled"), Calls{"MirrorVoucherCancelled(8000, 3, 64)"});
  EXPECT_EQ(CallsOf("CtpCancelAllVoucherItems").size(), 1u);
  EXPECT_EQ(CallsOf("CtpCancelPayments").size(), 1u);
  EXPECT_EQ(CallsOf("CtpMarkVoucherCancelled").size(), 1u);
  EXPECT_TRUE(m_pParser->Voucher().bCancelled);
}

TEST_F(Mfd4VoucherTest, ACancelledVoucherTakesBackTheAdjustmentsOfItemsPastThe199th) {
  // The items must pass 199 and still be reachable by the one-byte reference. 201 is above 127, so
  // that byte has to be read as unsigned.
  Bytes items;
  for (int i = 0; i < 201; ++i) items += VItem(1, 10);
  const Bytes body = items + VItemAdjust(false, false, 5, 201) + VItemAdjust(true, false, 3, 1) + VCancel(8);
  ASSERT_EQ(Run(kBefore + Voucher(body) + "KO").eResult, eMfdRunResult::kCompleted) << Report();
  const stMfd4Accounts& acc = m_pParser->Accounts();
  EXPECT_EQ(acc.allDay[kMfd4DayNonFiscalDiscounts], 0);
  EXPECT_EQ(acc.allDay[kMfd4DayNonFiscalSurcharges], 0);
  // 201 items of 10 are 2010, and the adjustments bring the voucher to 2008. The discount of 5 is
  // given back before the cancellation is booked, which makes 2013.
  EXPECT_EQ(acc.allDay[kMfd4DayNonFiscalCancellations], 201 * 10 - 5 + 3 + 5);
  EXPECT_EQ(acc.aNonFiscal[0].llAmount, 0);
  EXPECT_EQ(m_pParser->Coupon().payments.llDocDiscount, 5);
  EXPECT_EQ(m_pParser->Coupon().payments.llDocSurcharge, 3);
}

TEST_F(Mfd4VoucherTest, PaymentsBeyondThe51stAreShownOnly) {
  Bytes payments;
  // With payments of one cent the amounts equal the counts: 52 shown and summed, 51 staged and
  // booked.
  for (int i = 0; i < 52; ++i) payments += Payment(1, 1);
  ASSERT_EQ(Run(kBefore + Voucher(VItem(1, 52) + payments) + "KO").eResult, eMfdRunResult::kCompleted) << Report();
  EXPECT_EQ(CallsOf("MirrorPaymentC").size(), 52u);
  EXPECT_EQ(CallsOf("CtpStagePayment").size(), 51u);
  EXPECT_EQ(m_pParser->Coupon().payments.iPaymentCount, 51);
  EXPECT_EQ(m_pParser->Accounts().aPayment[0].llAmount, 51);
  EXPECT_EQ(CallsOf("MirrorSum"), Calls{"MirrorSum(8000, 2, 64, 0, 52)"});
}

TEST_F(Mfd4VoucherTest, ADayOpenedByAVoucherReadsItWithoutFlagsAndEndsAt1156) {
  const Bytes dump = kBefore + VoucherDayOpening(VItem(2, 700) + Payment(1, 700)) +
                     Voucher(VItem(2, 300)) + "KO";
  ASSERT_EQ(Run(dump).eResult, eMfdRunResult::kCompleted) << Report();
  EXPECT_EQ(CallsOf("ResumeOutput").size(), 1u);
  EXPECT_EQ(CallsOf("MirrorDocHeader").size(), 2u);
  EXPECT_EQ(CallsOf("Sin10").size(), 1u);
  EXPECT_EQ(m_pParser->Accounts().aNonFiscal[1].llAmount, 1000);
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsNextCooBC], 2);
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsGnfBC], 2);
}

TEST_F(Mfd4VoucherTest, IndexesThatNameNothingEndTheVoucherAtTheirSubTemplate) {
  struct stCase {
    const char* szName;
    Bytes before;     // the voucher's body before the refused sub-template
    Bytes refused;
    int iTemplate;
  };
  Bytes items499;
  // A voucher holds 499 items at most, so one more is refused although its record is well formed.
  for (int i = 0; i < 499; ++i) items499 += VItem(1, 1);
  const Bytes one = VItem(1, 100);
  const stCase cases[] = {
      {"item adjustment on item 0", one, VItemAdjust(false, false, 1, 0), 1731},
      {"item adjustment one past the items", one, VItemAdjust(false, false, 1, 2), 1731},
      {"item adjustment on item 1791", one, VItemAdjust(false, false, 1, 0, Bytes("\xFF\x07", 2)), 1731},
      {"item adjustment on item 257", one, VItemAdjust(false, false, 1, 0, Bytes("\x01\x01", 2)), 1731},
      {"item cancellation of item 0", one, VCancelItem(0), 1859},
      {"item cancellation one past the items", one, VCancelItem(2), 1859},
      {"item cancellation of item 510", one, Le16(1860) + '\xFF', 1860},
      {"adjustment cancellation of item 0", one, VCancel(4, 0), 1858},
      {"adjustment cancellation one past the items", one, VCancel(0, 2), 1858},
      {"a detail record before any reference", one, Le16(1937) + '\x01' + '\0' + '!', 1937},
      {"a 500th item", items499, VItem(1, 1), 1868},
      // Not an index: the record that should have followed is refused.
      {"an item adjustment without its reference", one + Le16(1731) + '\0' + Le16(1), VItem(1, 1), 1868},
      {"a cancellation without its detail", one + Le16(1858) + '\0' + Le16(1925) + '\x01' + '!' + '\0',
       VItem(1, 1), 1868},
      {"a sub-template of a coupon", one, Item756("P1", 'a', 100, 1000), 756},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    const stMfdRunStatus status = Run(kBefore + Voucher(c.before + c.refused) + "KO");
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.wTemplate, c.iTemplate);
    // The offset is that of the refused record's first byte: the configuration, the nine bytes of
    // the frame, then the body read so far. After a single item of five bytes it lies 14 past the
    // configuration.
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(kBefore.size() + 9 + c.before.size()));
    EXPECT_EQ(CallsOf("MirrorDocFooter").size(), 0u);
  }
  // 499 items, and free text beyond 16 lines, are read.
  Bytes lines;
  for (int i = 0; i < 17; ++i) lines += FreeText("L" + std::to_string(i));
  ASSERT_EQ(Run(kBefore + Voucher(items499 + lines) + "KO").eResult, eMfdRunResult::kCompleted) << Report();
  EXPECT_EQ(CallsOf("MirrorNonFiscalItemC").size(), 499u);
  EXPECT_EQ(m_pParser->Coupon().iFreeTextLines, 16);
}

TEST_F(Mfd4VoucherTest, TotalizerAndMeansNumbersThatNameNothingAreShownAndBookedNowhere) {
  // Totalizers are numbered from 1 to 30, so these are the numbers just outside and the highest
  // one a byte can hold.
  for (int iNumber : {0, 31, 255}) {
    SCOPED_TRACE(iNumber);
    const Bytes body = VItem(iNumber, 100) + VItem(iNumber, 50) + VSubtotal(false, false, 30) +
                       Payment(iNumber == 31 ? 21 : iNumber, 120);
    ASSERT_EQ(Run(kBefore + Voucher(body) + "KO").eResult, eMfdRunResult::kCompleted) << Report();
    EXPECT_EQ(CallsOf("MirrorNonFiscalItemC").at(1), R"(MirrorNonFiscalItemC(8000, 2, 64, 2, "", 0, 50, 0))");
    EXPECT_EQ(CallsOf("MirrorPaymentC"), Calls{R"(MirrorPaymentC(8000, 2, 64, 0, "", "", "", 120))"});
    // 100 plus 50 less 30: the voucher's own total counts the items and the discount even though
    // no totalizer takes them.
    EXPECT_EQ(m_pParser->Voucher().llVoucherTotal, 120);
    const stMfd4Accounts& acc = m_pParser->Accounts();
    for (const stMfd4NonFiscalTotalizer& t : acc.aNonFiscal) {
      EXPECT_EQ(t.llAmount, 0);
      EXPECT_EQ(t.iCount, 0);
    }
    for (const stMfd4PaymentMeans& m : acc.aPayment) EXPECT_EQ(m.llAmount, 0);
    // -1 marks a payment that names no means; 0 would be the first means in the table.
    EXPECT_EQ(m_pParser->Coupon().payments.iMeansIndex[0], -1);
    EXPECT_EQ(CallsOf("CtpStagePayment").size(), 1u);
  }
}

class Mfd4VoucherApportionTest : public Mfd4VoucherTest {
 protected:
  void SetUp() override { ASSERT_EQ(Run(Header() + "KO").eResult, eMfdRunResult::kCompleted); }
  stMfd4VoucherShare& Slot(int i, int iTotalizer, int64_t llAmount) {
    // The slot is returned by reference so that a case can set further fields. Nothing is booked
    // on the totalizer, so Totalizer() later shows only what the apportionment moved.
    stMfd4VoucherShare& slot = m_pParser->VoucherBlock().aShare[i];
    slot.bUsed = 1;
    slot.iTotalizer = iTotalizer;
    slot.llAmount = llAmount;
    return slot;
  }
  const stMfd4VoucherShare& At(int i) const { return m_pParser->Voucher().aShare[i]; }
  int64_t Totalizer(int i) const { return m_pParser->Accounts().aNonFiscal[i].llAmount; }
};

TEST_F(Mfd4VoucherApportionTest, AZeroBaseGivesTheWholeAmountToTheLargestSlot) {
  Slot(1, 0, 300);
  Slot(2, 1, 500);
  Slot(3, 2, 500);  // equal to the largest: the earlier one keeps it
  // The arguments begin with the amount, the base it is shared over, and 0 for a discount or 1 for
  // a surcharge. Over a base of 0 no proportion can be formed.
  m_pParser->ApportionVoucherTotals(100, 0, 0, 0);
  EXPECT_EQ(At(1).llAmount, 300);
  EXPECT_EQ(At(2).llAmount, 400);
  EXPECT_EQ(At(2).llShareDiscount, 100);
  EXPECT_EQ(At(3).llShareDiscount, 0);
  EXPECT_EQ(Totalizer(1), -100);
}

TEST_F(Mfd4VoucherApportionTest, TheRemainderGoesToTheLargestAndWithoutAPositiveSlotToSlot0) {
  Slot(1, 0, 100);
  Slot(2, 1, 100);
  Slot(3, 2, 100);
  m_pParser->ApportionVoucherTotals(100, 300, 1, 0);  // 33 each, 1 left to slot 1
  EXPECT_EQ(At(1).llShareSurcharge, 34);
  EXPECT_EQ(At(2).llShareSurcharge, 33);
  EXPECT_EQ(At(3).llAmount, 133);
  EXPECT_EQ(Totalizer(0), 34);
  EXPECT_EQ(Totalizer(1) + Totalizer(2), 66);

  // A new run clears slots and totalizers; without it totalizer 0 would start from the 34 booked
  // above.
  ASSERT_EQ(Run(Header() + "KO").eResult, eMfdRunResult::kCompleted);
  Slot(1, 3, -50);
  // The only slot is negative and cannot count as the largest, so the 7 goes to slot 0. Its index
  // is still zero, which books the amount on totalizer 0.
  m_pParser->ApportionVoucherTotals(7, 0, 1, 0);
  EXPECT_EQ(At(0).llShareSurcharge, 7);
  EXPECT_EQ(Totalizer(0), 7);
  EXPECT_EQ(Totalizer(3), 0);
}

TEST_F(Mfd4VoucherApportionTest, MergingJoinsOneTotalizerAndClosesTheGapsWithoutTakingTotalizer0ForEmpty) {
  Slot(1, 4, 100).llItemDiscount = 5;
  Slot(2, 0, 0);  // an item of the first totalizer, of no amount: still an item
  Slot(3, 4, 200).llItemDiscount = 7;
  Slot(5, -1, 40);  // named no totalizer; slot 4 was never written
  Slot(6, 0, 60);
  // Totalizer 4 gathers slots 1 and 3, totalizer 0 slots 2 and 6. Groups keep the order of their
  // first item, so the 40 of no totalizer ends in slot 3. Only bUsed tells slot 2 from the
  // unwritten slot 4.
  m_pParser->MergeVoucherShares();
  EXPECT_EQ(At(1).iTotalizer, 4);
  EXPECT_EQ(At(1).llAmount, 300);
  EXPECT_EQ(At(1).llItemDiscount, 12);
  EXPECT_EQ(At(2).iTotalizer, 0);
  EXPECT_EQ(At(2).llAmount, 60);
  EXPECT_EQ(At(3).iTotalizer, -1);
  EXPECT_EQ(At(3).llAmount, 40);
  for (int i = 4; i < kMfd4VoucherSlots; ++i) EXPECT_EQ(At(i).bUsed, 0) << i;
  // The item of no totalizer takes its share and moves none.
  m_pParser->ApportionVoucherTotals(40, 400, 0, 0);
  // 40 over 300 + 60 + 40 gives shares of 30, 6 and 4. The totalizers take the first two, 36 in
  // all, and the 4 stays in its slot.
  EXPECT_EQ(At(3).llShareDiscount, 4);
  EXPECT_EQ(Totalizer(4) + Totalizer(0), -36);
}

}  // namespace
}  // namespace norvane::test::mfd4
