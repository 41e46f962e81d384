// The Comprovante Não-Fiscal's subtotal discounts and surcharges shared over its totalizers, and
// seeded days mixing vouchers with coupons against the builder's ledger.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "mfd/mfd_voucher_fixture.h"

namespace norvane::test {

using MfdVoucherDayTest = MfdVoucherTest;

// One voucher of 1000 with 10.00 % off is worth 900 and is paid with 1000, leaving 100 of change.
// Only the totalizer varies between the cases, so a difference in the booked change can come from
// nothing else.
TEST_F(MfdVoucherDayTest, APercentageSubtotalDiscountIsStagedWithItsMarksAndTheChangeCounts) {
  struct stCase {
    int iTotaliser;
    int64_t llChange;  // what the day's change total gets
  };
  // Withdrawals and change float (totalizers 1 and 2) give no change.
  const stCase kCases[] = {{3, 100}, {1, 0}, {2, 0}};
  for (eMfdGeneration eGen : kBoth) {
    for (const stCase& c : kCases) {
      SCOPED_TRACE(std::string(GenName(eGen)) + " totalizer " + std::to_string(c.iTotaliser));
      CMfdDumpBuilder b(eGen);
      Head(b);
      // The arguments are surcharge or discount, percentage or value, and the amount; as a
      // percentage, 1000 means 10.00 %.
      b.BeginNaoFiscal({kDay, 30000}).NfItem(c.iTotaliser, 1000).SubtotalAdjustment(false, true, 1000);
      b.Payment(1, 1000).EndNaoFiscal({kDay, 30100}).EndKO();
      ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
      // The mirrored subtotal is the one before the discount; MirrorTotal below has the 900 after
      // it.
      EXPECT_TRUE(bHasCall("MirrorSubtotal", ", 64, 0, 1000)"));
      // A percentage discount passes on both the rate, 1000, and the value worked out from it,
      // 100.
      EXPECT_TRUE(bHasCall("MirrorSubtotalDiscount", ", 64, 0, 0, 1000, 100)"));
      EXPECT_TRUE(bHasCall("XmlSubtotalDiscount", ", 64, 0, 0, 1000, 100)"));
      EXPECT_TRUE(bHasCall("MirrorTotal", ", 64, 0, 900)"));
      // The printed change is 100 in all three cases, even where the day's change total gets 0.
      // The exclusion of totalizers 1 and 2 concerns the booking and not the mirror.
      EXPECT_TRUE(bHasCall("MirrorChange", ", 64, 0, 100)"));
      EXPECT_EQ(Day(D::kNonFiscalDiscount), 100);
      EXPECT_EQ(Day(D::kChange), c.llChange);
      // The totalizer receives the net amount, 1000 - 100, not the item's price.
      EXPECT_EQ(Totaliser(c.iTotaliser).llAmount, 900);
      ASSERT_EQ(m_fanOut->vouchers.size(), 1u);
      const stCtpCouponRecord& e19 = m_fanOut->vouchers[0];
      EXPECT_EQ(e19.llSubtotal, 1000);
      // The E19 keeps the rate with kind P, while the voucher's and the day's discount totals hold
      // the value of 100.
      EXPECT_EQ(e19.llDiscount, 1000);
      EXPECT_EQ(e19.cDiscountKind, 'P');
      EXPECT_EQ(e19.llSurcharge, 0);
      // Without a surcharge the kind is still filled in, as V beside a zero amount.
      EXPECT_EQ(e19.cSurchargeKind, 'V');
      EXPECT_EQ(e19.llNetTotal, 900);
      EXPECT_EQ(e19.cOrder, 'D');
      EXPECT_EQ(e19.cCancel, 'N');
      // The voucher's own change follows the booking rule, so it is 0 for totalizers 1 and 2
      // although 100 was handed back.
      EXPECT_EQ(m_pParser->Voucher().llChange, c.llChange);
      EXPECT_EQ(m_pParser->Voucher().llDocumentDiscounts, 100);
      // The parser's record of the last coupon takes over the closing values of a voucher too.
      EXPECT_EQ(m_pParser->Coupon().last.llChange, c.llChange);
      EXPECT_EQ(m_pParser->Coupon().last.llSubtotalDiscount, 100);
      ExpectDayAsLedger(b.Totals());
    }
  }
}

// Each script adjusts a voucher of 1000 + 500. The mark is D or A after the earliest adjustment
// not cancelled, and 0 when none is left.
TEST_F(MfdVoucherDayTest, OrderMarkFollowsTheFirstSubtotalAdjustmentStillStanding) {
  struct stCase {
    const char* szName;
    // A plain function pointer, so the scripts must be lambdas without captures.
    void (*script)(CMfdDumpBuilder& b);
    char cOrder;
    int64_t llCancelledSurcharge;
  };
  const stCase kCases[] = {
      {"discount, surcharge", [](CMfdDumpBuilder& b) { b.SubtotalAdjustment(false, false, 100).SubtotalAdjustment(true, false, 40); },
       'D', 0},
      {"discount, surcharge, discount cancelled",
       [](CMfdDumpBuilder& b) {
         // The discount came first but no longer stands, so the surcharge decides: A, with a net
         // total of 1500 + 40 = 1540. The cancelled surcharge stays 0 because what was cancelled
         // is a discount.
         b.SubtotalAdjustment(false, false, 100).SubtotalAdjustment(true, false, 40).CancelSubtotalAdjustment(false);
       },
       'A', 0},
      {"surcharge, discount, surcharge cancelled",
       [](CMfdDumpBuilder& b) {
         // The mirror case: D remains, the net total is 1500 - 100 = 1400, and the 40 taken back
         // shows up as cancelled surcharge.
         b.SubtotalAdjustment(true, false, 40).SubtotalAdjustment(false, false, 100).CancelSubtotalAdjustment(true);
       },
       'D', 40},
      {"discount cancelled alone",
       [](CMfdDumpBuilder& b) { b.SubtotalAdjustment(false, false, 100).CancelSubtotalAdjustment(false); }, 0, 0},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.BeginNaoFiscal({kDay, 30000}).NfItem(3, 1000).NfItem(4, 500);
    c.script(b);
    // Pays exactly what the builder has as due after the script, so no change enters the
    // comparison with the ledger.
    b.Payment(1, b.Subtotal()).EndNaoFiscal({kDay, 30100}).EndKO();
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    ASSERT_EQ(m_fanOut->vouchers.size(), 1u);
    EXPECT_EQ(m_fanOut->vouchers[0].cOrder, c.cOrder);
    EXPECT_EQ(m_fanOut->vouchers[0].llCancelledSurcharge, c.llCancelledSurcharge);
    EXPECT_EQ(m_fanOut->vouchers[0].llNetTotal, b.Subtotal());
    // The subtotal is mirrored once per voucher, also when two adjustments follow it.
    EXPECT_EQ(Count("MirrorSubtotal"), 1u);
    ExpectDayAsLedger(b.Totals());
  }
}

// The shares of a subtotal adjustment as the voucher's slots and totalizers end with them.
TEST_F(MfdVoucherDayTest, SubtotalAdjustmentsAreSharedOverTheTotalisersSlots) {
  struct stCase {
    const char* szName;
    void (*script)(CMfdDumpBuilder& b);
    // Both lists need the same length, as the loop below indexes shares by the size of nets.
    std::vector<int64_t> nets, shares;  // slots 1, 2, ...
    int64_t llTotaliser3, llTotaliser4;
  };
  // Shares are proportional to the slots: 100 on 1000 and 500 gives 66.67 and 33.33, rounded to 67
  // and 33, which still add up to 100. The nets are then 933 and 467.
  const stCase kCases[] = {
      {"a value discount of 100 on 1,000 and 500",
       [](CMfdDumpBuilder& b) { b.NfItem(3, 1000).NfItem(4, 500).SubtotalAdjustment(false, false, 100); },
       {933, 467}, {67, 33}, 933, 467},
      {"a 10.00 % discount on 1,000 and 500",
       [](CMfdDumpBuilder& b) { b.NfItem(3, 1000).NfItem(4, 500).SubtotalAdjustment(false, true, 1000); },
       {900, 450}, {100, 50}, 900, 450},
      {"two items of one totalizer merged before the shares",
       [](CMfdDumpBuilder& b) {
         // The third item joins the first one's slot, 600 + 400 = 1000, and leaves slot 3 empty.
         // The shares are therefore those of the first case; unmerged, they would be split three
         // ways.
         b.NfItem(3, 600).NfItem(4, 500).NfItem(3, 400).SubtotalAdjustment(false, false, 100);
       },
       {933, 467, 0}, {67, 33, 0}, 933, 467},
      {"the discount cancelled gives the shares back",
       [](CMfdDumpBuilder& b) {
         b.NfItem(3, 1000).NfItem(4, 500).SubtotalAdjustment(false, false, 100).CancelSubtotalAdjustment(false);
       },
       {1000, 500}, {0, 0}, 1000, 500},
      {"a surcharge and its cancellation",
       [](CMfdDumpBuilder& b) {
         // The share checked below is the discount's and would be 0 for a surcharge anyway, so
         // here it is the nets of 1000 and 500 that prove the cancellation.
         b.NfItem(3, 1000).NfItem(4, 500).SubtotalAdjustment(true, false, 30).CancelSubtotalAdjustment(true);
       },
       {1000, 500}, {0, 0}, 1000, 500},
  };
  for (eMfdGeneration eGen : kBoth) {
    for (const stCase& c : kCases) {
      SCOPED_TRACE(std::string(GenName(eGen)) + ": " + c.szName);
      CMfdDumpBuilder b(eGen);
      Head(b);
      b.BeginNaoFiscal({kDay, 30000});
      c.script(b);
      b.Payment(1, b.Subtotal()).EndNaoFiscal({kDay, 30100}).EndKO();
      ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
      for (size_t i = 0; i < c.nets.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i + 1));
        // Slots count from 1 while the expected lists count from 0.
        const stVoucherSlot& slot = m_pParser->VoucherSlots()[i + 1];
        EXPECT_EQ(slot.llNet, c.nets[i]);
        EXPECT_EQ(slot.llSubtotalDiscountShare, c.shares[i]);
      }
      EXPECT_EQ(Totaliser(3).llAmount, c.llTotaliser3);
      EXPECT_EQ(Totaliser(4).llAmount, c.llTotaliser4);
      ExpectDayAsLedger(b.Totals());
    }
  }
}

// The voucher has an item discount, both kinds of subtotal adjustment and an overpayment, so the
// cancellation has something to undo in each of the day totals checked.
TEST_F(MfdVoucherDayTest, ACancelledVoucherTakesItsSubtotalAdjustmentsOutOfTheDay) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.BeginNaoFiscal({kDay, 30000}).NfItem(3, 1000).NfItem(4, 500).NfItemAdjustment(false, false, 20);
  b.SubtotalAdjustment(false, false, 100).SubtotalAdjustment(true, true, 500).Payment(1, 2000).CancelNaoFiscal();
  b.EndNaoFiscal({kDay, 30100}).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(Day(D::kNonFiscalDiscount), 0);
  EXPECT_EQ(Day(D::kNonFiscalSurcharge), 0);
  EXPECT_EQ(Totaliser(3).llAmount, 0);
  EXPECT_EQ(Totaliser(4).llAmount, 0);
  EXPECT_EQ(Day(D::kChange), 0);
  // The voucher's own state still holds its discounts, 20 on the item and 100 on the subtotal;
  // only the day's totals are taken back.
  EXPECT_EQ(m_pParser->Voucher().llDocumentDiscounts, 120);
  ExpectDayAsLedger(b.Totals());
}

namespace NORVANE_UNITY_ID {

// A day of coupons and vouchers from a seed: vouchers on five totalizers with every kind of item
// adjustment and cancellation, subtotal adjustments, payments in four means and some cancelled
// whole.
void MixedDay(CMfdDumpBuilder& b, uint32_t uSeed) {
  std::mt19937 rng(uSeed);
  auto pick = [&](int iLow, int iHigh) { return std::uniform_int_distribution<int>(iLow, iHigh)(rng); };
  const bool bGen3 = b.Generation() == eMfdGeneration::Gen3;
  int iSeconds = 30000;
  for (int iDocument = 0; iDocument < 14; ++iDocument) {
    // Each document lasts 5 seconds and the next starts 10 after the last start, so the stamps
    // rise without overlap, from 30000 to 30135.
    const stMfdStamp start{kDay, iSeconds}, end{kDay, iSeconds + 5};
    iSeconds += 10;
    // About one document in four is a coupon. Coupons have to leave the non-fiscal totals alone,
    // which the comparison with the ledger would reveal.
    if (pick(0, 3) == 0) {
      b.BeginCupom(start);
      const int iItems = pick(1, 4);
      for (int i = 0; i < iItems; ++i) {
        stMfdItem item;
        item.llUnitPrice = pick(1, 9000);
        b.Item(item);
      }
      if (pick(0, 2) == 0) b.ItemAdjustment(pick(0, 1) == 1, false, pick(1, 50));
      b.EndCupom(end);
      continue;
    }
    b.BeginNaoFiscal(start);
    if (pick(0, 3) == 0) b.Consumer({"12345678909", "CLIENTE " + std::to_string(iDocument), "", ""}, 1);
    int iItems = 0;
    const int iSteps = pick(1, 9);
    for (int i = 0; i < iSteps; ++i) {
      // The first step is forced to be an item, so that adjustments and cancellations have one to
      // refer to.
      const int iOp = iItems == 0 ? 0 : pick(0, 7);
      const int iItem = bGen3 && iItems > 0 ? pick(1, iItems) : 0;  // the default generation adjusts the last item
      switch (iOp) {
        case 0:
        case 1:
          b.NfItem(pick(1, 5), pick(1, 50000));
          // Counts the items registered and is not lowered by a cancellation, since it serves as
          // the highest item number. A later step may thus pick an item already cancelled.
          ++iItems;
          break;
        case 2:
          b.NfItemAdjustment(false, pick(0, 1) == 1, pick(1, 900), iItem);
          break;
        case 3:
          b.NfItemAdjustment(true, pick(0, 1) == 1, pick(1, 900), iItem);
          break;
        case 4:
          b.NfCancelItemAdjustment(pick(0, 1) == 1, iItem);
          break;
        case 5:
          b.NfCancelItem();
          break;
        case 6:
          b.NfCancelItem(pick(1, iItems));
          break;
        default:
          b.TextLine("LINHA " + std::to_string(i));
          break;
      }
    }
    // Subtotal adjustments come after the items, as the printer takes them.
    if (iItems > 0 && pick(0, 1) == 0) {
      const bool bSurcharge = pick(0, 1) == 1;
      b.SubtotalAdjustment(bSurcharge, pick(0, 1) == 1, pick(1, 900));
      // The second adjustment is of the opposite kind, so a voucher gets at most one discount and
      // one surcharge on its subtotal.
      if (pick(0, 2) == 0) b.SubtotalAdjustment(!bSurcharge, false, pick(1, 90));
      // The kind to cancel is drawn without regard to what was applied, so it may name an
      // adjustment the voucher does not have.
      if (pick(0, 3) == 0) b.CancelSubtotalAdjustment(pick(0, 1) == 1);
    }
    int64_t llLeft = b.Subtotal();
    // Zero is a case of its own: the voucher ends with nothing paid.
    const int iPayments = pick(0, 3);
    for (int i = 0; i < iPayments; ++i) {
      // The last payment settles the rest plus up to 500, which gives change. Earlier ones are
      // random and may overpay: with 5000 due and 20000 paid the rest is -15000, and the lower
      // bound of 1 keeps the last payment positive.
      const int64_t llAmount = i + 1 == iPayments ? std::max<int64_t>(llLeft + pick(0, 500), 1) : pick(1, 20000);
      b.Payment(pick(1, 4), llAmount);
      llLeft -= llAmount;
    }
    // Comes after the payments, so a cancelled voucher can have amounts to reverse.
    if (pick(0, 4) == 0) b.CancelNaoFiscal();
    b.EndNaoFiscal(end);
  }
}

// The ledger the builder keeps while writing the dump is the expected result; the parser sees only
// the bytes.
TEST_F(MfdVoucherDayTest, DaysMixingVouchersWithCouponsBookAndStageAsTheLedger) {
  for (eMfdGeneration eGen : kBoth) {
    for (uint32_t uSeed = 1; uSeed <= 12; ++uSeed) {
      SCOPED_TRACE(std::string(GenName(eGen)) + " seed " + std::to_string(uSeed));
      CMfdDumpBuilder b(eGen);
      Head(b);
      MixedDay(b, uSeed);
      b.EndKO();
      ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
      ExpectDayAsLedger(b.Totals());
      EXPECT_EQ(m_pParser->iCounter(eMfdCounter::kNcn), b.Counters().iNcn);
      EXPECT_EQ(m_pParser->iCounter(eMfdCounter::kGnf), b.Counters().iGnf);
      // The indexes run on over the whole day because vouchers and items are staged in ledger
      // order. After the loop they must equal the staged counts, which catches surplus records.
      size_t nVoucher = 0, nItem = 0, nCancelled = 0;
      const std::vector<std::string> means = stMfdConfig{}.means;
      for (const stLedgerDocument& doc : b.Ledger().documents) {
        if (doc.iKind != kDocNaoFiscal) continue;
        SCOPED_TRACE("voucher of COO " + std::to_string(doc.counters.iCoo));
        ASSERT_LT(nVoucher, m_fanOut->vouchers.size());
        const stCtpCouponRecord& e19 = m_fanOut->vouchers[nVoucher++];
        EXPECT_EQ(e19.iCoo, doc.counters.iCoo);
        EXPECT_EQ(e19.iGnf(), doc.counters.iGnf);
        EXPECT_EQ(e19.llNetTotal, doc.llTotal);
        // The ledger keeps the total after the adjustments, so the subtotal is worked back: a
        // total of 900 with a discount of 100 gives 1000.
        EXPECT_EQ(e19.llSubtotal, doc.llTotal + doc.llSubtotalDiscount - doc.llSubtotalSurcharge);
        EXPECT_EQ(std::string(e19.szBuyerName), doc.consumer[1]);
        for (const stLedgerItem& item : doc.items) {
          ASSERT_LT(nItem, m_fanOut->items.size());
          const stCtpVoucherItemRecord& e20 = m_fanOut->items[nItem++];
          EXPECT_EQ(std::string(e20.szItemNumber), std::to_string(item.iNumber));
          EXPECT_EQ(std::string(e20.szTotaliser), item.sDescription);
          // Pads the COO to six digits: 37 becomes 1000037, and dropping the first character
          // leaves 000037.
          EXPECT_EQ(std::string(e20.szFirstCounter), std::to_string(1000000 + doc.counters.iCoo).substr(1));
        }
        std::vector<stCtpPaymentRecord> e21;
        // The payments of the day lie in one list, so the voucher's own are picked out by COO, in
        // their order.
        for (const stCtpPaymentRecord& r : m_fanOut->payments) {
          if (r.iCoo == doc.counters.iCoo) e21.push_back(r);
        }
        // MixedDay makes at most three payments per voucher, so the limit of 51 lines is not
        // reached here.
        ASSERT_EQ(e21.size(), std::min<size_t>(doc.payments.size(), 51));
        for (size_t i = 0; i < e21.size(); ++i) {
          EXPECT_EQ(e21[i].llValue, doc.payments[i].llAmount);
          const size_t nMeans = static_cast<size_t>(doc.payments[i].iMeans - 1);
          // Means are numbered from 1; one beyond the configured names is expected with an empty
          // name.
          EXPECT_EQ(std::string(e21[i].szMeans), nMeans < means.size() ? means[nMeans] : "");
          EXPECT_EQ(e21[i].iGnf, doc.counters.iGnf);
        }
        if (doc.bCancelled) ++nCancelled;
      }
      // A cancelled voucher is staged like the others and then marked by one call, so the calls
      // must match the ledger's cancelled vouchers.
      EXPECT_EQ(Count("CtpMarkVoucherCancelled"), nCancelled);
      EXPECT_EQ(nVoucher, m_fanOut->vouchers.size());
      EXPECT_EQ(nItem, m_fanOut->items.size());
    }
  }
}

}  // namespace

}  // namespace norvane::test
