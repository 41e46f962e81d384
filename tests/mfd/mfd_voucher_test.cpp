// The Comprovante Não-Fiscal of both detail-tape generations on builder dumps: the voucher's
// records, its item bookings against the builder's ledger, its cancellations and payments, its
// stamps and texts, generation 3's item references and hostile streams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfd/mfd_voucher_fixture.h"

namespace norvane::test {

// Builds detail-tape dumps with CMfdDumpBuilder, runs them through the parser, and checks what
// comes out on three sides: the calls and records the fan-out captured, the state the parser still
// holds, and the totals the builder kept while writing. A dump has to be closed and run before a
// check reads anything, since the totalisers, day totals and E16 records are the results of that
// run. Where a test writes templates by number instead of through the builder's helpers, it
// compares against fixed amounts. Tests looping over both generations share the expectations
// except where the generations differ.
TEST_F(MfdVoucherTest, ItemRegistrationStagesTheItemAndBooksItsTotaliser) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(GenName(eGen));
    CMfdDumpBuilder b(eGen);
    Head(b);
    b.BeginNaoFiscal({kDay, 30000}).NfItem(3, 1234).NfItem(3, 200000).Payment(1, 201234).EndNaoFiscal({kDay, 30100});
    b.EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(Totaliser(3).llAmount, 201234);
    EXPECT_EQ(Totaliser(3).iCount, 2);
    // Two items give two calls each, so index 0 opens the first item's pair and index 2 the
    // second's. The searched text leaves out the call's name, so either of the two calls may come
    // first.
    const Calls items = Only({"MirrorNonFiscalItem", "XmlNonFiscalItem"});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_NE(items[0].find(", 1, \"Recebimento\", 1, 1234)"), std::string::npos) << items[0];
    EXPECT_NE(items[2].find(", 2, \"Recebimento\", 2, 200000)"), std::string::npos) << items[2];
    ASSERT_EQ(m_fanOut->items.size(), 2u);
    const stCtpVoucherItemRecord& r = m_fanOut->items[1];
    const stLedgerCounters& c = FirstVoucher(b.Ledger()).counters;
    EXPECT_EQ(std::string(r.szSerial), "KO000000000000000001");
    // Adding 1000000 and dropping the leading 1 pads the counter with zeros to six digits: 7
    // becomes 1000007 and then "000007". This holds for counters below 1000000.
    EXPECT_EQ(std::string(r.szFirstCounter), std::to_string(1000000 + c.iCoo).substr(1));
    EXPECT_EQ(std::string(r.szSecondCounter), std::to_string(1000000 + c.iGnf).substr(1));
    EXPECT_EQ(std::string(r.szItemNumber), "2");
    EXPECT_EQ(std::string(r.szTotaliser), "Recebimento");
    EXPECT_EQ(r.llValue, 200000);
    EXPECT_EQ(r.llNetValue, 200000);
    EXPECT_EQ(r.llDiscount, 0);
    EXPECT_EQ(r.cCancel, 'N');
    // The voucher's E16 and R06.
    ASSERT_EQ(Cn().size(), 1u);
    EXPECT_EQ(Cn()[0].iCoo, c.iCoo);
    EXPECT_EQ(Cn()[0].iGnf, c.iGnf);
    EXPECT_EQ(Cn()[0].iGrg, 0);
    EXPECT_EQ(Cn()[0].iCdc, 0);
    EXPECT_EQ(Cn()[0].iCrz, 0);
    EXPECT_EQ(Count("PafOtherDocument"), 1u);
    const stMfdLastDocument& last = m_pParser->Coupon().last;
    EXPECT_EQ(last.iKind, 2);
    EXPECT_EQ(last.iCoo, c.iCoo);
    // The last-document record has no GNF field checked here: for a voucher, iCcf carries the GNF.
    // The payment test further down relies on the same rule when it compares a payment's iGnf with
    // last.iCcf.
    EXPECT_EQ(last.iCcf, c.iGnf);
    EXPECT_EQ(last.llTotal, 201234);
    ExpectDayAsLedger(b.Totals());
  }
}

namespace NORVANE_UNITY_ID {

struct stAdjustCase {
  const char* szName;
  // A plain function pointer, so the lambdas in the table must capture nothing; whatever a script
  // needs has to come from the builder it is given.
  void (*script)(CMfdDumpBuilder& b);
  // The voucher's total and its totaliser are kept apart because a cancelled voucher still keeps
  // its total: the last case ends with llTotal 500 while totaliser 3 is back at 0.
  int64_t llTotal, llDiscounts, llSurcharges, llCancellations, llTotaliser3;
  std::vector<std::pair<const char*, std::string>> calls;  // name and the end of its line
  bool bPaidByScript = false;  // a script that cancels the voucher pays it first
};

// Item adjustments and cancellations of a voucher, each with its bookings and records; the
// voucher is paid exactly, so no change is booked.
TEST_F(MfdVoucherTest, ItemAdjustmentsAndCancellationsBookAndRecordAsTheirCase) {
  // A percentage is in hundredths: 1000 means 10.00 %, so an item of 1000 loses 100 and 900
  // remains. Cancelling an adjustment is not symmetric: a cancelled discount leaves no trace in
  // the day totals, while a cancelled surcharge of 50 is booked as a cancellation of 50.
  // Cancelling a discounted item removes the discount and books the gross 1000, not the net 900.
  const stAdjustCase kCases[] = {
      {"item discount 10.00 %", [](CMfdDumpBuilder& b) { b.NfItem(3, 1000).NfItemAdjustment(false, true, 1000); },
       900, 100, 0, 0, 900,
       {{"MirrorNonFiscalItemDiscount", ", 64, 1, 1000, 100)"}, {"XmlNonFiscalItemDiscount", ", 64, 1, 1000, 100)"},
        {"CtpVoucherItemDiscount", ", 100, 1)"}}},
      {"item surcharge of 50", [](CMfdDumpBuilder& b) { b.NfItem(3, 1000).NfItemAdjustment(true, false, 50); },
       1050, 0, 50, 0, 1050,
       {{"MirrorNonFiscalItemSurcharge", ", 64, 1, 0, 50)"}, {"CtpVoucherItemSurcharge", ", 50, 1)"}}},
      {"item discount cancelled",
       [](CMfdDumpBuilder& b) { b.NfItem(3, 1000).NfItemAdjustment(false, false, 100).NfCancelItemAdjustment(false); },
       1000, 0, 0, 0, 1000,
       {{"MirrorNonFiscalItemDiscountCancel", ", 64, 1, 100)"}, {"XmlNonFiscalItemDiscountCancel", ", 64, 1, 100)"},
        {"CtpVoucherItemDiscount", ", 0, 1)"}}},
      {"item surcharge cancelled",
       [](CMfdDumpBuilder& b) { b.NfItem(3, 1000).NfItemAdjustment(true, false, 50).NfCancelItemAdjustment(true); },
       1000, 0, 0, 50, 1000,
       {{"MirrorNonFiscalItemSurchargeCancel", ", 64, 1, 50)"}, {"CtpVoucherItemSurcharge", ", 0, 1)"}}},
      {"last item cancelled with its discount",
       [](CMfdDumpBuilder& b) { b.NfItem(3, 1000).NfItemAdjustment(false, false, 100).NfCancelItem(); },
       0, 0, 0, 1000, 0,
       {{"MirrorNonFiscalItemDiscountCancel", ", 64, 1, 100)"}, {"CtpCancelVoucherItem", "(1)"}}},
      {"first item cancelled by number",
       [](CMfdDumpBuilder& b) { b.NfItem(3, 1000).NfItem(3, 500).NfItemAdjustment(true, false, 50).NfCancelItem(1); },
       550, 0, 50, 1000, 550,
       {{"MirrorNonFiscalItemCancel", ", 64, 1, \"Recebimento\", 1000)"},
        {"XmlNonFiscalItemCancel", ", 64, 1, \"Recebimento\", 1000)"}, {"CtpCancelVoucherItem", "(1)"}}},
      {"discounted item cancelled, then the voucher",
       [](CMfdDumpBuilder& b) {
         // The first item books a cancellation of 1000 and its discount goes back to 0. Cancelling
         // the voucher then adds the remaining item's 500, giving 1500. The payment has to be
         // written here, before the cancellation, because the shared loop could add it only
         // afterwards.
         b.NfItem(3, 1000).NfItemAdjustment(false, false, 100).NfCancelItem().NfItem(3, 500).Payment(1, 500);
         b.CancelNaoFiscal();
       },
       500, 0, 0, 1500, 0, {{"CtpCancelAllVoucherItems", "()"}, {"MirrorVoucherCancelled", ", 64)"}}, true},
  };
  for (eMfdGeneration eGen : kBoth) {
    for (const stAdjustCase& c : kCases) {
      SCOPED_TRACE(std::string(GenName(eGen)) + ": " + c.szName);
      CMfdDumpBuilder b(eGen);
      Head(b);
      b.BeginNaoFiscal({kDay, 30000});
      c.script(b);
      // Paying exactly the subtotal keeps the change at 0, which is checked below. When the single
      // item was cancelled the subtotal is 0, and no payment is written.
      if (!c.bPaidByScript && b.Subtotal() > 0) b.Payment(1, b.Subtotal());
      b.EndNaoFiscal({kDay, 30100}).EndKO();
      ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
      EXPECT_EQ(m_pParser->Voucher().llTotal, c.llTotal);
      EXPECT_EQ(Day(D::kNonFiscalDiscount), c.llDiscounts);
      EXPECT_EQ(Day(D::kNonFiscalSurcharge), c.llSurcharges);
      EXPECT_EQ(Day(D::kNonFiscalCancel), c.llCancellations);
      EXPECT_EQ(Totaliser(3).llAmount, c.llTotaliser3);
      EXPECT_EQ(Day(D::kChange), 0);
      // The expected text is the end of the recorded line, so the arguments before it are left
      // unchecked.
      for (const auto& [szName, sTail] : c.calls) EXPECT_TRUE(bHasCall(szName, sTail)) << szName << sTail;
      ExpectDayAsLedger(b.Totals());
    }
  }
}

TEST_F(MfdVoucherTest, DefaultSubCodeFourCancelsTheLastItemUnnamedWithItsNetAmount) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.BeginNaoFiscal({kDay, 30000}).NfItem(3, 1000).NfItemAdjustment(false, false, 100).NfCancelItem();
  b.EndNaoFiscal({kDay, 30100}).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  // The amount is net of the discount, 1000 - 100 = 900, and the name stays empty although the
  // item's totaliser has one. The day still books the gross amount, as the case table above shows;
  // 900 is what the record displays.
  EXPECT_TRUE(bHasCall("MirrorNonFiscalItemCancel", ", 64, 1, \"\", 900)"));
  EXPECT_TRUE(bHasCall("XmlNonFiscalItemCancel", ", 64, 1, \"\", 900)"));
}

TEST_F(MfdVoucherTest, Generation3SubCodeFourShowsTheAmountWithTheDiscountAndNamesAnItemNotTheLast) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  Head(b);
  // The last argument of the adjustment is the number of the item it refers to, counted from 1.
  // The discount of 100 therefore belongs to item 1 and the one of 50, written after the second
  // item, to item 2.
  b.BeginNaoFiscal({kDay, 30000}).NfItem(3, 1000).NfItemAdjustment(false, false, 100, 1).NfItem(3, 500);
  b.NfItemAdjustment(false, false, 50, 2);
  // The reference names item 1, which is not the last: the record names its totalizer.
  b.Template(1858).Le(4, 1).Template(1925).Le(1, 1).Raw("!").Le(0, 1);
  // The last item, by its reference: unnamed.
  b.Template(1858).Le(4, 1).Template(1925).Le(2, 1).Raw("!").Le(0, 1);
  b.Template(1150).Le(0, 1).Le(kDay, 2).Le(30100, 4).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Gen3, b.Data()).eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(Only({"MirrorNonFiscalItemCancel"}).size(), 2u);
  EXPECT_TRUE(bHasCall("MirrorNonFiscalItemCancel", ", 64, 1, \"Recebimento\", 1000)"));
  EXPECT_TRUE(bHasCall("MirrorNonFiscalItemCancel", ", 64, 2, \"\", 500)"));
  // The bookings are those of the default generation: the day keeps nothing of either item.
  EXPECT_EQ(Day(D::kNonFiscalCancel), 1500);
  // Both discounts, 100 and 50, are taken back when their items go, and the cancellations grow by
  // the gross amounts, 1000 + 500 = 1500. Booking the net amounts would give 1350.
  EXPECT_EQ(Day(D::kNonFiscalDiscount), 0);
  EXPECT_EQ(Totaliser(3).llAmount, 0);
  EXPECT_EQ(m_pParser->Voucher().llTotal, 0);
}

TEST_F(MfdVoucherTest, TheTenThousandthUseOfATotaliserCountsOne) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  for (int i = 0; i < 10000; ++i) b.BeginNaoFiscal({kDay, 30000}).NfItem(3, 1).Payment(1, 1).EndNaoFiscal({kDay, 30001});
  b.EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data(), CRecordingMfdFanOut::kCount).eResult, eMfdRunResult::kCompleted);
  // After 10000 uses the count stands at 1, so it starts over at one and not at zero. The amount
  // does not start over with it: 10000 items of 1 still add up to 10000.
  EXPECT_EQ(Totaliser(3).iCount, 1);
  EXPECT_EQ(Totaliser(3).llAmount, 10000);
  ExpectDayAsLedger(b.Totals());
}

TEST_F(MfdVoucherTest, FiftyTwoPaymentsStageAndBookFiftyOne) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(GenName(eGen));
    CMfdDumpBuilder b(eGen);
    Head(b);
    b.BeginNaoFiscal({kDay, 30000}).NfItem(3, 5200);
    // Even turns pay with means 1 and odd turns with means 3, 26 payments each. The 52nd is turn
    // 51, an odd one, so means 3 is the one that ends a payment short: 25 x 100 = 2500 against
    // 2600 for means 1.
    for (int i = 0; i < 52; ++i) b.Payment(i % 2 == 0 ? 1 : 3, 100);
    b.EndNaoFiscal({kDay, 30100}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(Count("MirrorPayment"), 52u);
    EXPECT_EQ(Count("XmlPayment"), 52u);
    EXPECT_EQ(m_fanOut->payments.size(), 51u);
    EXPECT_EQ(m_pParser->Coupon().iPayments, 51);
    EXPECT_EQ(m_pParser->Names().aPayment[0].llAmount, 2600);
    EXPECT_EQ(m_pParser->Names().aPayment[2].llAmount, 2500);  // the 52nd went to means 3
    // Means 3 carries the linked-voucher mark; its list holds the payments it can keep.
    EXPECT_EQ(m_pParser->Coupon().iLinked, 25);
    // The sum shown counts all 52 payments, including the one that was neither staged nor booked.
    // It therefore equals the item's 5200 and no change arises; a sum over the 51 listed payments
    // would come to 5100 and fall short.
    EXPECT_TRUE(bHasCall("MirrorSum", ", 64, 0, 5200)"));
    EXPECT_EQ(Count("MirrorChange"), 0u);
    // The last staged payment is the 51st, turn 50, which paid with means 1. That is why the name
    // is that of means 1, although the last payment in the dump used means 3.
    const stCtpPaymentRecord& r = m_fanOut->payments.back();
    EXPECT_EQ(std::string(r.szMeans), "Dinheiro");
    EXPECT_EQ(r.llValue, 100);
    EXPECT_EQ(r.iCcf, 0);
    EXPECT_EQ(r.iCoo, m_pParser->Coupon().last.iCoo);
    EXPECT_EQ(r.iGnf, m_pParser->Coupon().last.iCcf);
    EXPECT_EQ(r.cReversal, 'N');
    ExpectDayAsLedger(b.Totals());
  }
}

TEST_F(MfdVoucherTest, ACancelledVoucherTakesBackEveryPaymentItListed) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.BeginNaoFiscal({kDay, 30000}).NfItem(3, 5100);
  // 51 payments are as many as the voucher lists, so the reversal has to reach the very last
  // entry. Stopping one short would leave 100 on means 1.
  for (int i = 0; i < 51; ++i) b.Payment(1, 100);
  b.CancelNaoFiscal().EndNaoFiscal({kDay, 30100}).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(m_pParser->Names().aPayment[0].llAmount, 0);
  ExpectDayAsLedger(b.Totals());
}

TEST_F(MfdVoucherTest, SubCodeEightRestoresTheTotalisersStepsNcnAndMarksTheVoucher) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(GenName(eGen));
    CMfdDumpBuilder b(eGen);
    Head(b);
    // The voucher comes to 1000 + 300 + 20 = 1320 and is paid with 2000, so 680 is change. The two
    // items use different totalisers, so the cancellation has to find the right one for each item.
    b.BeginNaoFiscal({kDay, 30000}).NfItem(3, 1000).NfItem(1, 300).NfItemAdjustment(true, false, 20).Payment(1, 2000);
    b.CancelNaoFiscal().EndNaoFiscal({kDay, 30100}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(Totaliser(3).llAmount, 0);
    EXPECT_EQ(Totaliser(1).llAmount, 0);
    EXPECT_EQ(m_pParser->iCounter(eMfdCounter::kNcn), 1);
    EXPECT_EQ(Day(D::kNonFiscalSurcharge), 0);
    // The surcharge of 20 leaves its own day total and comes back inside the cancellations, 1000 +
    // 300 + 20 = 1320. The staged voucher record keeps the same 1320 as its net total although the
    // voucher is cancelled.
    EXPECT_EQ(Day(D::kNonFiscalCancel), 1320);
    EXPECT_EQ(Day(D::kChange), 0);
    EXPECT_EQ(m_pParser->Names().aPayment[0].llAmount, 0);
    // The filtered list keeps the order of recording. Items and payments are taken back first, the
    // change and the cancellation are shown next, and the voucher's record is staged after the
    // footer and marked as cancelled last.
    const Calls order = Only({"CtpCancelAllVoucherItems", "CtpCancelPayments", "MirrorChange", "MirrorVoucherCancelled",
                              "XmlVoucherCancelled", "MirrorDocFooter", "CtpStageVoucher", "CtpMarkVoucherCancelled"});
    Calls names;
    // Cutting each line at its first parenthesis leaves the bare name, so the comparison is about
    // order and number of calls, not about their arguments.
    for (const std::string& s : order) names.push_back(s.substr(0, s.find('(')));
    EXPECT_EQ(names, (Calls{"CtpCancelAllVoucherItems", "CtpCancelPayments", "MirrorChange", "MirrorVoucherCancelled",
                            "XmlVoucherCancelled", "MirrorDocFooter", "CtpStageVoucher", "CtpMarkVoucherCancelled"}));
    // The change of 2000 - 1320 = 680 is still shown, while the day's change total ends at 0. The
    // two must not be derived from one another.
    EXPECT_TRUE(bHasCall("MirrorChange", ", 64, 0, 680)"));
    ASSERT_EQ(m_fanOut->vouchers.size(), 1u);
    EXPECT_EQ(m_fanOut->vouchers[0].llNetTotal, 1320);
    ExpectDayAsLedger(b.Totals());
  }
}

TEST_F(MfdVoucherTest, ACancelledVoucherShowsItsTotalAgainOnlyInGeneration3) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(GenName(eGen));
    CMfdDumpBuilder b(eGen);
    Head(b);
    b.BeginNaoFiscal({kDay, 30000}).NfItem(3, 700).PowerFailure(kDay, 30050).Payment(1, 700).CancelNaoFiscal();
    b.EndNaoFiscal({kDay, 30100}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    // The first at the payment; generation 3 shows it again at the end of a voucher cancelled
    // with fewer than two payments.
    EXPECT_EQ(Count("MirrorTotal"), eGen == eMfdGeneration::Gen3 ? 2u : 1u);
    EXPECT_EQ(Count("XmlTotal"), eGen == eMfdGeneration::Gen3 ? 2u : 1u);
    // An event inside the voucher carries the voucher's bit.
    const Calls events = Only({"MirrorPowerFail"});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find(", 64, "), std::string::npos) << events[0];
  }
}

TEST_F(MfdVoucherTest, ABodyOfOnlyTheEndGetsAHeaderOnlyInGeneration3) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(GenName(eGen));
    CMfdDumpBuilder b(eGen);
    Head(b);
    b.BeginNaoFiscal({kDay, 30000}).EndNaoFiscal({kDay, 30100}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    EXPECT_EQ(Count("MirrorDocHeader"), bGen3 ? 1u : 0u);
    // The GNF moves together with the header: without a header the default generation leaves it at
    // 0. The footer, the zero total, the E16 and the E19 come out in both generations.
    EXPECT_EQ(m_pParser->iCounter(eMfdCounter::kGnf), bGen3 ? 1 : 0);
    EXPECT_EQ(Count("MirrorDocFooter"), 1u);
    EXPECT_TRUE(bHasCall("MirrorTotal", ", 64, 0, 0)"));
    EXPECT_EQ(Cn().size(), 1u);
    EXPECT_EQ(m_fanOut->vouchers.size(), 1u);
  }
}

TEST_F(MfdVoucherTest, Generation3TableLayoutShowsTheHeaderAtOnceAndStagesNoE19) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  b.Gen3Header('3');
  b.BeginNaoFiscal({kDay, 30000}).Consumer({"12345678909", "FULANO", "", ""}, 1).NfItem(3, 700).Payment(1, 700);
  // The text tables stand behind the end marker, so their content comes after the last document in
  // the stream.
  b.CancelNaoFiscal().EndNaoFiscal({kDay, 30100}).EndKO().TextTables({}, {}, true);
  ASSERT_EQ(Run(eMfdGeneration::Gen3, b.Data()).eResult, eMfdRunResult::kCompleted);
  const Calls calls = Only({"MirrorDocHeader", "MirrorNonFiscalItem", "CtpStageVoucherItem"});
  // One header, one item and one staged item make three calls, and the header must come first. The
  // item itself is still staged in this layout; it is the voucher's own record that is left out,
  // and with it the mark for its cancellation.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].substr(0, calls[0].find('(')), "MirrorDocHeader");
  EXPECT_EQ(Count("CtpStageVoucher"), 0u);
  EXPECT_EQ(Count("CtpMarkVoucherCancelled"), 0u);
  EXPECT_EQ(Cn().size(), 1u);
}

TEST_F(MfdVoucherTest, HeadAndEndStampsReachE16AndE19) {
  struct stCase {
    eMfdGeneration eGen;
    stMfdStamp start, end;
    const char *szHeadDate, *szEndDate, *szEndTime;
  };
  // Days count from 2000-01-01 as day 0, so day 40 is 10 February and day 41 the 11th. Seconds
  // count from midnight: 3600 gives 010000 and 86399, the last second of the day, gives 235959.
  const stCase kCases[] = {
      {eMfdGeneration::Default, {kDay, 50000}, {kDay + 1, 3600}, "20000103", "20000104", "010000"},
      // Dates outside the movement date's reach: templates 22 and 1170.
      {eMfdGeneration::Default, {40, 100}, {41, 86399}, "20000210", "20000211", "235959"},
      {eMfdGeneration::Gen3, {40, 100}, {41, 86399}, "20000210", "20000211", "235959"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string(GenName(c.eGen)) + " " + c.szHeadDate);
    CMfdDumpBuilder b(c.eGen);
    Head(b);
    b.BeginNaoFiscal(c.start).NfItem(3, 100).Payment(1, 100).EndNaoFiscal(c.end).EndKO();
    ASSERT_EQ(Run(c.eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    ASSERT_EQ(Cn().size(), 1u);
    // The start and end lie on different days so that a mix-up shows: the E16 takes the date and
    // time of the voucher's end, the E19 the date of its head.
    EXPECT_EQ(std::string(Cn()[0].szDate), c.szEndDate);
    EXPECT_EQ(std::string(Cn()[0].szTime), c.szEndTime);
    ASSERT_EQ(m_fanOut->vouchers.size(), 1u);
    EXPECT_EQ(std::string(m_fanOut->vouchers[0].szDate), c.szHeadDate);
  }
}

TEST_F(MfdVoucherTest, TextLinesGoWithTheirPaymentAndTheRestAreThePromotionalMessage) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  const std::string s50(50, 'x');
  // Three lines precede the payment, but its record has room for two. The first is cut from 50
  // characters to 40, the second is taken whole, and the third does not appear in the payment.
  b.BeginNaoFiscal({kDay, 30000}).NfItem(3, 100).TextLine(s50).TextLine("SECOND").TextLine("THIRD").Payment(2, 100);
  for (int i = 1; i <= 17; ++i) b.TextLine(i == 9 ? s50 : "L" + std::to_string(i));
  b.EndNaoFiscal({kDay, 30100}).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  EXPECT_TRUE(bHasCall("MirrorPayment", ", 64, 0, \"Cheque\", \"" + std::string(40, 'x') + "\", \"SECOND\", 100)"));
  EXPECT_TRUE(bHasCall("MirrorPromoMessage", "{\"L1\", \"L2\", \"L3\", \"L4\", \"L5\", \"L6\", \"L7\", \"L8\"})"))
      << Only({"MirrorPromoMessage"}).at(0);
  EXPECT_TRUE(bHasCall("MirrorPromoMessageExtra", ", 64, \"" + std::string(42, 'x') + "\", \"L10\")"));
  EXPECT_EQ(Count("XmlPromoMessage"), 1u);
}

TEST_F(MfdVoucherTest, ConsumerAndOperatorReachTheHeaderFooterAndE19) {
  for (eMfdGeneration eGen : kBoth) {
    SCOPED_TRACE(GenName(eGen));
    CMfdDumpBuilder b(eGen);
    Head(b);
    b.BeginNaoFiscal({kDay, 30000}).Consumer({"12345678909", "FULANO DE TAL", "RUA X", "CIDADE"}, 1);
    b.Operator("CAIXA 7").NfItem(3, 100).Payment(1, 100).EndNaoFiscal({kDay, 30100}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    ASSERT_EQ(m_fanOut->vouchers.size(), 1u);
    EXPECT_EQ(std::string(m_fanOut->vouchers[0].szBuyerName), "FULANO DE TAL");
    EXPECT_EQ(std::string(m_fanOut->vouchers[0].szBuyerDocument), "12345678909");
    const Calls footer = Only({"MirrorDocFooter"});
    // Stops the test when no footer was recorded, because back() on an empty vector is undefined.
    ASSERT_FALSE(footer.empty());
    EXPECT_NE(footer.back().find("\"CAIXA 7\""), std::string::npos) << footer.back();
  }
}

// Unreadable streams end the voucher with result 1 at the template that could not be taken.
TEST_F(MfdVoucherTest, ItemsTheVoucherCannotKeepStopTheRunAtTheirTemplate) {
  struct stCase {
    const char* szName;
    eMfdGeneration eGen;
    void (*script)(CMfdDumpBuilder& b);
    int iTemplate;
  };
  // A voucher holds 499 items, so the 500th fails at its own template. Items count from 1, which
  // makes 0 unreadable, and by its case name 1860 with byte 255 means item 510, beyond the 300
  // present. In generation 3 an adjustment needs its reference directly behind it: if another
  // template stands there, that template is reported, not the adjustment.
  const stCase kCases[] = {
      {"a 500th item", eMfdGeneration::Default,
       [](CMfdDumpBuilder& b) { for (int i = 0; i < 500; ++i) b.NfItem(3, 1); }, 1867},
      {"1859 naming item 0", eMfdGeneration::Default, [](CMfdDumpBuilder& b) { b.NfItem(3, 1).Template(1859).Le(0, 1); },
       1859},
      {"1860 naming item 510", eMfdGeneration::Default,
       [](CMfdDumpBuilder& b) { for (int i = 0; i < 300; ++i) b.NfItem(3, 1); b.Template(1860).Le(255, 1); }, 1860},
      {"an item adjustment before any item", eMfdGeneration::Default,
       [](CMfdDumpBuilder& b) { b.Template(1730).Le(0, 1).Le(5, 1); }, 1730},
      {"sub-code 4 before any item", eMfdGeneration::Default, [](CMfdDumpBuilder& b) { b.Template(1858).Le(4, 1); },
       1858},
      {"an adjustment without its reference", eMfdGeneration::Gen3,
       [](CMfdDumpBuilder& b) { b.NfItem(3, 100).Template(1730).Le(0, 1).Le(5, 1).Template(1883).Text("X"); }, 1883},
      {"a reference past the last item", eMfdGeneration::Gen3,
       [](CMfdDumpBuilder& b) { b.NfItem(3, 100).Template(1730).Le(0, 1).Le(5, 1).Template(1906).Le(2, 1).Raw("!").Le(0, 1); },
       1906},
      {"sub-code 0 without its adjustment-cancel template", eMfdGeneration::Gen3,
       [](CMfdDumpBuilder& b) {
         // The reference to item 1 is valid and is taken. The run stops one template later, at the
         // text standing where the cancelled adjustment should follow.
         b.NfItem(3, 100).NfItemAdjustment(false, false, 5, 1);
         b.Template(1858).Le(0, 1).Template(1925).Le(1, 1).Raw("!").Le(0, 1).Template(1883).Text("X");
       },
       1883},
      {"a 1937 on its own", eMfdGeneration::Gen3,
       [](CMfdDumpBuilder& b) { b.NfItem(3, 100).Template(1937).Le(1, 1).Le(0, 1).Raw("!"); }, 1937},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CMfdDumpBuilder b(c.eGen);
    Head(b);
    b.BeginNaoFiscal({kDay, 30000});
    const uint64_t llBody = b.Size();
    c.script(b);
    b.EndNaoFiscal({kDay, 30100}).EndKO();
    const stMfdRunStatus status = Run(c.eGen, b.Data());
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.wTemplate, c.iTemplate);
    // The offset must lie at or behind the first byte the script wrote, which rules out a stop in
    // the head of the dump.
    EXPECT_GE(static_cast<uint64_t>(status.llOffset), llBody);
    EXPECT_TRUE(Cn().empty());
  }
}

TEST_F(MfdVoucherTest, Generation3ReferencesAddTheirHighBitsToTheItemNumber) {
  struct stCase {
    int iHigh;  // the reference's second byte
    bool bReadable;
  };
  // Item 44 + 256 = 300 is the voucher's last item; bits 1 and 2 name items past it; the
  // other bits of the byte add nothing.
  const stCase kCases[] = {{0x01, true}, {0x09, true}, {0xF1, true}, {0x02, false}, {0x04, false}};
  // With 44 as the low byte, bit 0 adds 256 and gives 300, the last item. Bit 1 would give 44 +
  // 512 = 556 and bit 2 would give 1068, both past the end. 0x09 and 0xF1 also set bit 0, and
  // their further bits are ignored, so they name item 300 too.
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.iHigh);
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    Head(b);
    b.BeginNaoFiscal({kDay, 30000});
    for (int i = 0; i < 300; ++i) b.NfItem(3, 10);
    b.Template(1730).Le(0x40, 1).Le(7, 1).Template(1912).Le(44, 1).Le(c.iHigh, 1).Raw("!").Le(0, 1);
    b.Template(1150).Le(0, 1).Le(kDay, 2).Le(30100, 4).EndKO();
    const stMfdRunStatus status = Run(eMfdGeneration::Gen3, b.Data());
    if (!c.bReadable) {
      EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
      EXPECT_EQ(status.wTemplate, 1912);
      continue;
    }
    ASSERT_EQ(status.eResult, eMfdRunResult::kCompleted);
    EXPECT_TRUE(bHasCall("MirrorNonFiscalItemSurcharge", ", 64, 300, 0, 7)"));
    // The slots are indexed by item number, not from zero, so slot 300 is the last item. Its net
    // is 10 + 7 = 17.
    EXPECT_EQ(m_pParser->VoucherSlots()[300].llNet, 17);
  }
  // The one-byte form names items below 256.
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  Head(b);
  // Item 2 is the last one but the reference names item 1, so the discount shows that the
  // reference decides and not the position.
  b.BeginNaoFiscal({kDay, 30000}).NfItem(3, 10).NfItem(3, 10).NfItemAdjustment(false, false, 3, 1);
  b.EndNaoFiscal({kDay, 30100}).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Gen3, b.Data()).eResult, eMfdRunResult::kCompleted);
  EXPECT_TRUE(bHasCall("MirrorNonFiscalItemDiscount", ", 64, 1, 0, 3)"));
}

TEST_F(MfdVoucherTest, TotaliserNumbersThatNameNoTotaliserBookNoTotaliser) {
  for (int iNumber : {0, 21, 99, 255}) {
    SCOPED_TRACE(iNumber);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.BeginNaoFiscal({kDay, 30000}).NfItem(3, 1000);
    b.Template(1867).Le(iNumber, 1).Le(200, 1).NfItemAdjustment(true, false, 30).NfCancelItemAdjustment(true);
    b.NfItemAdjustment(false, false, 10).Template(1859).Le(2, 1).Payment(1, 1000);
    b.EndNaoFiscal({kDay, 30100}).EndKO();
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    EXPECT_TRUE(bHasCall("MirrorNonFiscalItem", ", 64, 2, \"\", 0, 200)"));
    EXPECT_TRUE(bHasCall("MirrorNonFiscalItemCancel", ", 64, 2, \"\", 190)"));
    ASSERT_EQ(m_fanOut->items.size(), 2u);
    EXPECT_EQ(std::string(m_fanOut->items[1].szTotaliser), "");
    for (int i = 1; i <= kMfdNonFiscalTotalisers; ++i) {
      EXPECT_EQ(Totaliser(i).llAmount, i == 3 ? 1000 : 0) << i;
      EXPECT_EQ(Totaliser(i).iCount, i == 3 ? 1 : 0) << i;
    }
    EXPECT_EQ(m_pParser->Voucher().llTotal, 1000);
    // The second item has no totaliser but still counts for the day: its cancelled surcharge adds
    // 30 and the item its gross 200, together 230. The record above shows the net instead, 200 -
    // 10 = 190.
    EXPECT_EQ(Day(D::kNonFiscalCancel), 230);
  }
}

TEST_F(MfdVoucherTest, HostileTextsAndPaymentsStayWithinTheirRoom) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  const std::string sLong(5000, 'C');
  b.BeginNaoFiscal({kDay, 30000}).Consumer({sLong, sLong, sLong, sLong}).Operator(sLong).NfItem(3, 6000);
  for (int i = 0; i < 40; ++i) b.TextLine(sLong);
  for (int i = 0; i < 60; ++i) b.Payment(i % 25 + 1, 100);  // means 21 to 25 name none
  b.EndNaoFiscal({kDay, 30100}).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  ASSERT_EQ(m_fanOut->vouchers.size(), 1u);
  EXPECT_EQ(std::string(m_fanOut->vouchers[0].szBuyerName), std::string(40, 'C'));
  // strnlen is bounded by the array's size, so the check cannot read past the field even if its
  // terminator is missing.
  EXPECT_EQ(strnlen(m_pParser->Company().szOperator, sizeof m_pParser->Company().szOperator), 21u);
  EXPECT_EQ(Count("MirrorPayment"), 60u);
  EXPECT_EQ(m_fanOut->payments.size(), 51u);
  // This matches a payment whose means has no name, the 21st at the earliest. Its two texts are
  // empty as well, because the long lines were written before the first payment and do not carry
  // over to later ones.
  EXPECT_TRUE(bHasCall("MirrorPayment", ", 64, 0, \"\", \"\", \"\", 100)"));
  int64_t llBooked = 0;
  // Summing over every means, not just the ones expected, also catches an amount booked to the
  // wrong one.
  for (const stMfdPaymentMeans& m : m_pParser->Names().aPayment) llBooked += m.llAmount;
  EXPECT_EQ(llBooked, 4100);  // 51 listed, ten of them for means 21 to 25, which book nothing
}

}  // namespace

}  // namespace norvane::test
