// The generation 4 builder's vouchers: the bytes of each form, the cases worked out by hand with
// their ledger, and whole builder dumps of every voucher form and of seeded days through the
// parser, each voucher and credit voucher read as the ledger wrote it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "mfd4_fixture.h"
#include "support/call_recorder.h"
#include "support/mfd4_dump_builder.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

constexpr int kDay = 8767;
// Positions in the day accumulators, shared by the builder's totals and the parser's accounts,
// which is why ExpectBooked can compare them index by index.
constexpr size_t kCancellations = 8, kDiscounts = 9, kSurcharges = 10, kChange = 29;

stMfd4Stamp T(int iSeconds) { return {kDay, iSeconds}; }

// The dump's frame around the records a case writes: header, identification, a configuration
// record carrying the totals as the case set them.
Bytes Dump(CMfd4DumpBuilder& b, const std::function<void(CMfd4DumpBuilder&)>& write, char cType = '4') {
  // The writing order counts. Totals set before this call go out in the configuration record and
  // give the parser its starting values. A case that sets totals inside its write function comes
  // too late for that record and has to write another ConfigurationEvent itself.
  b.Header(cType);
  b.EcfIdentification(T(1)).UserIdentification(T(2));
  b.SetMovementDay(kDay);
  b.ConfigurationEvent();
  write(b);
  b.EndKO();
  return b.Data();
}

// A record's character as the recorder prints it.
std::string Ch(char c) { return c == 0 ? "0" : std::string("'") + c + "'"; }

class Mfd4DumpVoucherTest : public Mfd4Fixture {
 protected:
  // What the parser booked on the non-fiscal totalizers, the means, the day and the counters
  // equals the ledger, when no configuration block came after the vouchers.
  void ExpectBooked(CMfd4DumpBuilder& b) {
    const stMfd4Accounts& a = m_pParser->Accounts();
    const stMfd4Totals& t = b.Totals();
    for (size_t i = 0; i < kMfd4Totalizers; ++i) {
      EXPECT_EQ(a.aNonFiscal[i].llAmount, t.totalizers[i]) << "totalizer " << i;
      EXPECT_EQ(a.aNonFiscal[i].iCount, t.totalizerCounts[i]) << "totalizer " << i;
    }
    for (size_t i = 0; i < kMfd4PaymentMeans; ++i) EXPECT_EQ(a.aPayment[i].llAmount, t.means[i]) << "means " << i;
    // Compares the four day accumulators that vouchers move: cancellations, discounts, surcharges
    // and change. The sales accumulators of coupons are left out here.
    for (size_t i : {kCancellations, kDiscounts, kSurcharges, kChange}) EXPECT_EQ(a.allDay[i], t.day[i]) << "day " << i;
    const stMfd4Counters& k = m_pParser->Counters();
    EXPECT_EQ(k.ai[kTotalsCooBC], b.Counters().iCoo);
    EXPECT_EQ(k.ai[kTotalsGnfBC], b.Counters().iGnf);
    EXPECT_EQ(k.ai[kTotalsNfcBC], b.Counters().iNcn);
    EXPECT_EQ(k.ai[kTotalsCdcBC], b.Counters().iCdc);
  }
};

// The builders here write no header, so Data() holds the voucher alone and is compared whole. The
// expected bytes are put together from template numbers and little-endian fields.
TEST_F(Mfd4DumpVoucherTest, EachFormIsWrittenByteForByte) {
  struct stCase {
    const char* szName;
    std::function<void(CMfd4DumpBuilder&)> write;
    Bytes bytes;
  };
  // A stamp is the day in two bytes and the seconds in four, both low byte first; the end stamp
  // has the same layout.
  const Bytes start = Le16(9000) + Le(100, 4);
  const Bytes end = Le16(9000) + Le(110, 4);
  const stCase cases[] = {
      {"item, item discount by percentage, payment",
       [](CMfd4DumpBuilder& b) {
         // The amount's width picks the template: 300 takes two bytes and goes out under 1868,
         // where a one-byte amount goes under 1867 and a three-byte one under 1869. The byte
         // behind it is the totalizer. The 20 in the adjustment marks a percentage, as it does on
         // a coupon.
         b.BeginVoucher({9000, 100}, 0x01).VoucherItem(2, 300).VoucherItemAdjustment(false, true, 1000, 1);
         b.VoucherPayment(1, 500).EndVoucher({9000, 110});
       },
       Le16(2) + '\x01' + start + Le16(1868) + '\x02' + Le(300, 2) + Le16(1731) + '\x20' + Le(1000, 2) + Le16(1906) +
           '\x01' + Bytes(2, '\0') + Le16(1737) + '\x01' + Bytes(2, '\0') + Le(500, 2) + Le16(1150) + '\0' + end},
      {"subtotal surcharge, wide item reference, item cancellations, means 20",
       [](CMfd4DumpBuilder& b) {
         // The third argument forces a width, so the small amount 5 goes out in three bytes under
         // 1869. 70000 needs three bytes by itself and moves the subtotal adjustment to 1732.
         b.BeginVoucher({9000, 100}).VoucherItem(1, 5, 3).VoucherSubtotalAdjustment(true, false, 70000);
         // Item 300 does not fit the single number byte of 1906, so the reference goes out under
         // 1912 with two. The cancellation of the same item uses 1860, which holds 300 - 255 = 45
         // (2D).
         b.VoucherItemAdjustment(true, false, 1, 300).VoucherCancelItem(1).VoucherCancelItem(300);
         // Payment templates run in steps of six per means from 1736, plus one for each further
         // byte of the amount: means 1 with a two-byte amount is 1737, and means 20 with one byte
         // is 1736 + 19 * 6 = 1850.
         b.VoucherCancelItem(1, 1858).VoucherPayment(20, 1).EndVoucher({9000, 110});
       },
       Le16(2) + '\0' + start + Le16(1869) + '\x01' + Le(5, 3) + Le16(1732) + '\xC0' + Le(70000, 3) + Le16(1730) +
           '\x40' + '\x01' + Le16(1912) + Le16(300) + Bytes(2, '\0') + Le16(1859) + '\x01' + Le16(1860) + '\x2D' +
           Le16(1858) + '\x04' + Le16(1925) + '\x01' + Bytes(2, '\0') + Le16(1736 + 19 * 6) + '\x14' +
           Bytes(2, '\0') + '\x01' + Le16(1150) + '\0' + end},
      {"cancellations of adjustments and of the voucher",
       [](CMfd4DumpBuilder& b) {
         // The voucher has no items, yet the cancellation of item 2's surcharge is written in
         // full. The byte after 1858 tells the kinds apart: 0 and 1 for an item's discount and
         // surcharge, 2 for the subtotal discount, 4 for an item and 8 for the whole voucher.
         b.BeginVoucher({9000, 100}).VoucherCancelItemAdjustment(true, 2).VoucherCancelSubtotalAdjustment(false);
         b.VoucherAdjustmentCancellation(1, 1942).CancelVoucher().EndVoucher({9000, 110});
       },
       Le16(2) + '\0' + start + Le16(1858) + '\x01' + Le16(1925) + '\x02' + Bytes(2, '\0') + Le16(1937) + '\x02' +
           Bytes(2, '\0') + Le16(1858) + '\x02' + Le16(1942) + '\x01' + Bytes(7, '\0') + Le16(1858) + '\x08' +
           Le16(1150) + '\0' + end},
      {"day opening on a voucher, customer and free text",
       [](CMfd4DumpBuilder& b) {
         // The opening is given 0x05 and the byte written is 01; a coupon's day opening has 04 in
         // that place. The customer's four texts end in a zero byte each, empty ones too, and the
         // 2 follows them. Bytes takes an explicit length because of those zeros inside the text.
         b.VoucherDayOpening({9000, 100}, 0x05).VoucherCustomer({"1", "A", "", ""}, 2).VoucherFreeText("F", 2000);
         // The five values go out in four, four, two, two and two bytes behind the end stamp. The
         // end of a day opening is 1156, where a plain voucher's is 1150.
         b.EndVoucher({9000, 110}, 0, {1, 2, 3, 4, 5});
       },
       Le16(8) + '\x01' + start + Le16(1857) + Bytes("1\0A\0\0\0\x02", 7) + Le16(2000) + Bytes("F\0", 2) + Le16(1156) +
           '\0' + end + Le(1, 4) + Le(2, 4) + Le16(3) + Le16(4) + Le16(5)},
      {"credit voucher with a line and a copy",
       [](CMfd4DumpBuilder& b) {
         // The linked payment keeps its default, which goes out as 1 ahead of the instalments and
         // the value. Operator and lines stand before the end (1154), while a copy is a record of
         // its own (1160) behind it, with its own two stamps.
         stMfd4Credit c;
         c.ucInstalments = 2;
         c.uValue = 0x01020304;
         c.sOperator = "OP";
         c.lines = {{2145, 3, "ABC"}};
         c.copies = {{0x01, {9000, 120}, {9000, 130}, 3}};
         b.CreditVoucher({9000, 100}, {9000, 110}, c);
       },
       Le16(6) + '\0' + start + '\0' + Le16(1) + '\x02' + Le(0x01020304, 4) + Le16(1883) + Bytes("OP\0", 3) +
           Le16(2145) + '\x03' + Bytes("ABC\0", 4) + Le16(1154) + '\0' + end + Le16(1160) + '\x01' + Le16(9000) +
           Le(120, 4) + Le16(9000) + Le(130, 4) + '\x03'},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    CMfd4DumpBuilder b;
    c.write(b);
    EXPECT_EQ(b.Data(), c.bytes);
  }
}

// Cases worked out by hand from the format's rules; the parser then books what the ledger booked.
TEST_F(Mfd4DumpVoucherTest, HandWorkedCasesAndTheParserBookAlike) {
  struct stCase {
    const char* szName;
    std::function<void(CMfd4DumpBuilder&)> write;
    std::function<void(CMfd4DumpBuilder&)> expect;
  };
  const stCase cases[] = {
      {"10,00 % of 123,45 is 12,34, one share per totalizer",
       [](CMfd4DumpBuilder& b) {
         b.BeginVoucher(T(10)).VoucherItem(2, 5000).VoucherItem(1, 2345).VoucherItem(2, 5000);
         // The payment equals the reduced total, 12345 - 1234 = 11111, so no change enters the
         // day.
         b.VoucherSubtotalAdjustment(false, true, 1000).VoucherPayment(1, 11111).EndVoucher(T(20));
       },
       [](CMfd4DumpBuilder& b) {
         // Totalizer 2's items merge into slot 1 (share 10,00); totalizer 1 (index 0) moves up
         // to slot 2 and takes 2,34 (2,345 floored); nothing is left over.
         EXPECT_EQ(b.Totals().totalizers[1], 9000);
         // Totalizers are numbered from 1 and stored from 0, so this is totalizer 1: 2345 - 234.
         EXPECT_EQ(b.Totals().totalizers[0], 2111);
         EXPECT_EQ(b.Totals().day[kDiscounts], 1234);
         EXPECT_EQ(b.Voucher().slots[2].iTotalizer, 0);
         EXPECT_EQ(b.Voucher().slots[2].llShareDiscount, 234);
         EXPECT_FALSE(b.Voucher().slots[3].bUsed);
         EXPECT_EQ(b.Voucher().llSubtotalShown, 12345);
         EXPECT_EQ(b.Voucher().llTotal, 11111);
       }},
      {"a count of 9999 wraps to 1",
       [](CMfd4DumpBuilder& b) {
         b.Totals().totalizerCounts[0] = 9999;
         // The frame's configuration record went out before this count was set. Writing it again
         // hands 9999 to the parser, so that it wraps as the ledger does.
         b.ConfigurationEvent();
         b.BeginVoucher(T(10)).VoucherItem(1, 100).VoucherItem(2, 100).EndVoucher(T(20));
       },
       [](CMfd4DumpBuilder& b) {
         EXPECT_EQ(b.Totals().totalizerCounts[0], 1);
         EXPECT_EQ(b.Voucher().items[0].iCount, 1);
         EXPECT_EQ(b.Voucher().items[1].iCount, 1);
       }},
      {"a zero base gives the whole surcharge to slot 0's totalizer",
       [](CMfd4DumpBuilder& b) {
         // The item is on totalizer 2 but amounts to 0, so there is nothing to share over. Items
         // fill the slots from 1 on, and the untouched slot 0 stands for index 0, so totalizer 1
         // gets the 50 although no item named it.
         b.BeginVoucher(T(10)).VoucherItem(2, 0).VoucherSubtotalAdjustment(true, false, 50).EndVoucher(T(20));
       },
       [](CMfd4DumpBuilder& b) {
         EXPECT_EQ(b.Totals().totalizers[0], 50);
         EXPECT_EQ(b.Totals().totalizers[1], 0);
         EXPECT_EQ(b.Totals().day[kSurcharges], 50);
         EXPECT_EQ(b.Voucher().slots[0].llShareSurcharge, 50);
       }},
      {"item discount cancellations: their order, 'D' turning 'A', then nothing",
       [](CMfd4DumpBuilder& b) {
         b.BeginVoucher(T(10)).VoucherItem(1, 1000).VoucherSubtotalAdjustment(false, false, 100);
         // The percentage is taken once, of the 900 that stood at that moment. Giving back the
         // discount later does not work it out again, so the surcharge stays at 90 and not at 100.
         b.VoucherSubtotalAdjustment(true, true, 1000).VoucherCancelSubtotalAdjustment(false).EndVoucher(T(20));
       },
       [](CMfd4DumpBuilder& b) {
         // 10,00 % of 900 = 90 on top; the discount given back: 1000 + 90.
         EXPECT_EQ(b.Voucher().cOrder, 'A');
         EXPECT_EQ(b.Voucher().llTotal, 1090);
         EXPECT_EQ(b.Totals().totalizers[0], 1090);
         EXPECT_EQ(b.Totals().day[kDiscounts], 0);
         EXPECT_EQ(b.Totals().day[kSurcharges], 90);
       }},
      {"a cancelled voucher takes back its items, payments and change and counts one NCN",
       [](CMfd4DumpBuilder& b) {
         b.BeginVoucher(T(10)).VoucherItem(1, 1500).VoucherPayment(1, 2000).CancelVoucher().EndVoucher(T(20));
       },
       [](CMfd4DumpBuilder& b) {
         EXPECT_EQ(b.Totals().means[0], 0);
         EXPECT_EQ(b.Totals().day[kChange], 0);
         EXPECT_EQ(b.Totals().day[kCancellations], 1500);
         EXPECT_EQ(b.Totals().totalizers[0], 0);
         // The amount is taken back, but the totalizer's count is not: the cancelled item still
         // used its number.
         EXPECT_EQ(b.Totals().totalizerCounts[0], 1);
         EXPECT_EQ(b.Counters().iNcn, 1);
       }},
      {"an item with a discount cancelled by 1858, then the voucher: the discount leaves once",
       [](CMfd4DumpBuilder& b) {
         b.BeginVoucher(T(10)).VoucherItem(2, 800).VoucherItemAdjustment(false, false, 100, 1);
         // The item stands at 800 - 100 + 30 = 730 when it is cancelled. The cancellation books
         // the 800 it was sold for, and the discount and surcharge are taken back separately, so
         // cancelling the voucher afterwards must skip this item.
         b.VoucherItemAdjustment(true, false, 30, 1).VoucherCancelItem(1, 1858).VoucherItem(1, 1500);
         b.CancelVoucher().EndVoucher(T(20));
       },
       [](CMfd4DumpBuilder& b) {
         EXPECT_EQ(b.Totals().day[kDiscounts], 0);
         EXPECT_EQ(b.Totals().day[kSurcharges], 0);
         EXPECT_EQ(b.Totals().day[kCancellations], 800 + 1500);
         EXPECT_EQ(b.Totals().totalizers[0], 0);
         EXPECT_EQ(b.Totals().totalizers[1], 0);
       }},
      {"a 52nd payment is shown only",
       [](CMfd4DumpBuilder& b) {
         b.BeginVoucher(T(10)).VoucherItem(1, 52);
         // Payments of 1 make the result countable: 51 reach the means, while the sum paid goes on
         // to 52.
         for (int i = 0; i < 52; ++i) b.VoucherPayment(1, 1);
         b.EndVoucher(T(20));
       },
       [](CMfd4DumpBuilder& b) {
         EXPECT_EQ(b.Totals().means[0], 51);
         EXPECT_FALSE(b.Voucher().payments.back().bRecorded);
         EXPECT_EQ(b.Voucher().llPaid, 52);
       }},
      {"totalizers 0, 31 and 255 and means 0 and 21 name nothing and book nothing",
       [](CMfd4DumpBuilder& b) {
         // The base is 1000, of which 600 name no totalizer. The discount of 100 therefore splits
         // into 60 and 40, and totalizer 1 keeps 400 - 40 = 360. The total still counts the
         // unnamed items: 1000 - 100 = 900.
         b.BeginVoucher(T(10)).VoucherItem(0, 100).VoucherItem(31, 200).VoucherItem(255, 300).VoucherItem(1, 400);
         b.VoucherSubtotalAdjustment(false, false, 100).VoucherPayment(0, 500).VoucherPayment(21, 400);
         b.EndVoucher(T(20));
       },
       [](CMfd4DumpBuilder& b) {
         // The three unnamed items merge into one slot of 600 (share 60, and the remainder of
         // 0 goes nowhere); totalizer 1 takes 40.
         EXPECT_EQ(b.Totals().totalizers[0], 360);
         EXPECT_EQ(b.Voucher().items[1].sName, "");
         EXPECT_EQ(b.Voucher().items[1].iCount, 0);
         EXPECT_EQ(b.Voucher().llTotal, 900);
         for (int64_t ll : b.Totals().means) EXPECT_EQ(ll, 0);
         EXPECT_EQ(b.Totals().day[kChange], 0);
       }},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    CMfd4DumpBuilder b;
    const Bytes dump = Dump(b, c.write);
    // Runs after the dump is complete, and Voucher() still gives the last voucher then. The parser
    // is checked afterwards, so a wrong ledger shows up under its own expectation first.
    c.expect(b);
    ASSERT_EQ(Run(dump).eResult, eMfdRunResult::kCompleted) << Report();
    EXPECT_EQ(Report(), "");
    ExpectBooked(b);
  }
}

// Item numbers from the dump that name no item of the voucher make it unreadable at the
// sub-template that carries them (a 500th item at its own), with nothing read past the data;
// a credit voucher's linked payment that names none prints an empty means and 0.
TEST_F(Mfd4DumpVoucherTest, HostileIndexesEndWithTheirStatedResult) {
  struct stRow {
    const char* szName;
    std::function<void(CMfd4DumpBuilder&)> hostile;  // written after three items
    // Names the template that opens the group, not the one holding the number: an adjustment's
    // item number stands in the 1906 or 1912 behind it, but the run stops at 1730.
    uint16_t wTemplate;                              // 0: the run completes
  };
  const stRow rows[] = {
      {"adjustment of item 0", [](CMfd4DumpBuilder& b) { b.VoucherItemAdjustment(false, false, 1, 0); }, 1730},
      {"adjustment of item 4", [](CMfd4DumpBuilder& b) { b.VoucherItemAdjustment(true, true, 1, 4); }, 1730},
      {"adjustment of item 65,535", [](CMfd4DumpBuilder& b) { b.VoucherItemAdjustment(false, false, 1, 65535); }, 1730},
      {"1859 of item 0", [](CMfd4DumpBuilder& b) { b.VoucherCancelItem(0, 1859); }, 1859},
      {"1859 of item 4", [](CMfd4DumpBuilder& b) { b.VoucherCancelItem(4, 1859); }, 1859},
      {"1860 of item 255", [](CMfd4DumpBuilder& b) { b.VoucherCancelItem(255, 1860); }, 1860},
      {"1858 of item 0", [](CMfd4DumpBuilder& b) { b.VoucherCancelItem(0, 1858); }, 1858},
      {"1858 of item 65,535", [](CMfd4DumpBuilder& b) { b.VoucherCancelItem(65535, 1858); }, 1858},
      {"discount cancellation of item 4", [](CMfd4DumpBuilder& b) { b.VoucherCancelItemAdjustment(false, 4); }, 1858},
      {"surcharge cancellation of item 0", [](CMfd4DumpBuilder& b) { b.VoucherCancelItemAdjustment(true, 0); }, 1858},
      {"a 500th item",
       [](CMfd4DumpBuilder& b) {
         // With the three items written before, these make 499, the most a voucher takes. The
         // 500th is added after this function returns, so that its offset can be noted.
         for (int i = 0; i < 496; ++i) b.VoucherItem(1, 1);
       },
       1867},
  };
  for (const stRow& row : rows) {
    SCOPED_TRACE(row.szName);
    CMfd4DumpBuilder b;
    uint64_t llAt = 0;
    const Bytes dump = Dump(b, [&](CMfd4DumpBuilder& x) {
      x.BeginVoucher(T(10)).VoucherItem(1, 100).VoucherItem(2, 200).VoucherItem(3, 300);
      const uint64_t llBefore = x.Size();
      row.hostile(x);
      // For the item limit the stop is expected at the extra item, behind the 496 good ones. In
      // the other rows it is the first byte the row writes.
      llAt = row.wTemplate == 1867 ? x.Size() : llBefore;
      if (row.wTemplate == 1867) x.VoucherItem(1, 1);
      // Good records follow the bad one, so the parser has to stop because of the item number and
      // not because the data ran out.
      x.VoucherPayment(1, 600).EndVoucher(T(20));
    });
    const stMfdRunStatus status = Run(dump);
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.wTemplate, row.wTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(llAt));
    EXPECT_NE(Report(), "");
  }

  // Linked payments 0, one past the coupon's one and 65,535.
  for (uint16_t usLinked : {0, 2, 65535}) {
    SCOPED_TRACE(usLinked);
    CMfd4DumpBuilder b;
    const Bytes dump = Dump(b, [&](CMfd4DumpBuilder& x) {
      x.BeginCupom(T(10)).Item(Mfd4Item("1", "A", 1000, 500)).Payment(3, 500).EndCupom(T(20));
      stMfd4Credit c;
      c.usLinked = usLinked;
      x.CreditVoucher(T(30), T(40), c);
    });
    ASSERT_EQ(Run(dump).eResult, eMfdRunResult::kCompleted) << Report();
    const stMfd4Credit& c = *b.Ledger().records.back().credit;
    EXPECT_EQ(c.iMeans, -1);
    EXPECT_EQ(c.llLinked, 0);
    // The credit voucher has COO 3 and belongs to the coupon with COO 2 and total 500. The 0 after
    // the 500 is the linked amount and the closing "" the means; the rest of the document is read
    // as usual.
    EXPECT_EQ(CallsOf("MirrorLinkedDocumentC"),
              Calls{"MirrorLinkedDocumentC(" + std::to_string(kDay) + ", 3, 32, 0, 0, 1, 2, 500, 0, 1, 1, \"\")"});
    ExpectBooked(b);
  }
}

// Every voucher and credit voucher form, read document by document against the ledger.
TEST_F(Mfd4DumpVoucherTest, EveryFormReadsAsItsLedger) {
  CMfd4DumpBuilder b;
  const Bytes dump = Dump(b, [](CMfd4DumpBuilder& x) {
    // Paid 1000 on 990, so a change of 10 stands in the day before the other forms are written.
    x.VoucherDayOpening(T(5)).VoucherItem(2, 990).VoucherPayment(2, 1000).EndVoucher(T(6));
    Mfd4VoucherForms(x, kDay);
  });
  ASSERT_EQ(Run(dump).eResult, eMfdRunResult::kCompleted) << Report();
  EXPECT_EQ(Report(), "");
  ExpectBooked(b);

  const Calls items = CallsOf("MirrorNonFiscalItemC");
  const Calls stages = CallsOf("CtpStageVoucher");
  const Calls linked = CallsOf("MirrorLinkedDocumentC");
  Calls totals;
  for (const std::string& s : CallsOf("MirrorTotal")) {
    // Keeps the totals of vouchers, which carry 64 as their document code; coupons report totals
    // through the same call.
    if (s.find(", 64, 0, ") != std::string::npos) totals.push_back(s);
  }
  // A cursor for each kind of call. The ledger is walked in writing order, so the nth voucher must
  // match the nth call, and a call too many or too few shifts the rest or fails the closing
  // counts.
  size_t nItem = 0, nVoucher = 0, nTotal = 0, nLinked = 0;
  int iVouchers = 0, iCredits = 0;
  for (const stMfd4LedgerRecord& r : b.Ledger().records) {
    const std::string sAt = "(" + std::to_string(kDay) + ", " + std::to_string(r.counters.iCoo) + ", ";
    if (r.voucher) {
      const stMfd4Voucher& v = *r.voucher;
      SCOPED_TRACE("voucher COO " + std::to_string(r.counters.iCoo));
      ++iVouchers;
      for (const stMfd4VoucherItem& it : v.items) {
        ASSERT_LT(nItem, items.size());
        // The totalizer's kind is looked up at its number less one. An item whose totalizer names
        // nothing has an empty name and expects 0; without that test a totalizer 0 would turn into
        // a huge index.
        EXPECT_EQ(items[nItem++], "MirrorNonFiscalItemC" + sAt + "64, " + std::to_string(it.iNumber) + ", " +
                                      CallQuoted(it.sName) + ", " + std::to_string(it.iCount) + ", " +
                                      std::to_string(it.llAmount) + ", " +
                                      std::to_string(it.sName.empty() ? 0 : b.Config().totalizerKinds[static_cast<size_t>(it.iTotalizer - 1)]) + ")");
      }
      // A negative llTotalShown means that the total was not shown while the voucher was open. It
      // then goes out at the end, unless the voucher was cancelled, in which case no call is
      // expected.
      if (v.llTotalShown >= 0 || !v.bCancelled) {
        ASSERT_LT(nTotal, totals.size());
        EXPECT_EQ(totals[nTotal++], "MirrorTotal" + sAt + "64, 0, " +
                                        std::to_string(v.llTotalShown >= 0 ? v.llTotalShown : v.llTotal) + ")");
      }
      ASSERT_LT(nVoucher, stages.size());
      // The first value undoes the subtotal adjustments: a total of 900 after a discount of 100
      // gives 1000. With form 'P' the percentage is passed in place of the amount, so a discount
      // of 10,00 % appears as 1000.
      const std::string sWant =
          std::to_string(v.llTotal + v.llSubtotalDiscount - v.llSubtotalSurcharge) + ", " +
          std::to_string(v.cDiscountForm == 'P' ? v.llDiscountPercent : v.llSubtotalDiscount) + ", " +
          Ch(v.cDiscountForm) + ", " +
          std::to_string(v.cSurchargeForm == 'P' ? v.llSurchargePercent : v.llSubtotalSurcharge) + ", " +
          Ch(v.cSurchargeForm) + ", " + std::to_string(v.llTotal) + ", 'N', " + std::to_string(v.llCancelledSurcharge) +
          ", " + Ch(v.cOrder) + ", " + CallQuoted(v.customer[1]) + ", " + CallQuoted(v.customer[0]) + "})";
      const std::string& sStage = stages[nVoucher++];
      EXPECT_NE(sStage.find(", " + std::to_string(r.counters.iCoo) + ", "), std::string::npos) << sStage;
      // Compares the end of the call, where the fields built above stand. Limiting the length to
      // the call's own size keeps substr from throwing when the call is too short, and the
      // comparison then fails normally.
      EXPECT_EQ(sStage.substr(sStage.size() - std::min(sStage.size(), sWant.size())), sWant);
    }
    if (r.credit) {
      const stMfd4Credit& c = *r.credit;
      SCOPED_TRACE("credit voucher COO " + std::to_string(r.counters.iCoo));
      ++iCredits;
      for (size_t i = 0; i < c.copyNumbers.size(); ++i) {
        const bool bReprint = c.ucKind == 1;
        // Entry 0 of the copy numbers is the voucher itself and entry i belongs to copies[i - 1],
        // so entry 0 can't be of kind 4.
        const bool bKind4 = i > 0 && c.copies[i - 1].ucKind == 4;
        const std::string sWant =
            "MirrorLinkedDocumentC" + sAt + "32, " + (bReprint ? "1" : "0") + ", " + (bKind4 ? "1" : "0") + ", " +
            std::to_string(c.copyNumbers[i]) + ", " + std::to_string(bReprint ? c.uValue : c.iCouponCoo) + ", " +
            std::to_string(bReprint ? 0 : c.llCouponTotal) + ", " + std::to_string(bReprint ? c.llReprinted : c.llLinked) +
            ", " + std::to_string(bReprint ? 0 : c.ucInstalments) + ", " + std::to_string(c.iVoucherCount) + ", " +
            CallQuoted(bReprint ? "" : c.sMeans) + ")";
        ASSERT_LT(nLinked, linked.size());
        EXPECT_EQ(linked[nLinked++], sWant);
      }
    }
  }
  // The loops above look at calls the ledger expects. These checks make sure that the parser made
  // no further ones.
  EXPECT_EQ(nItem, items.size());
  EXPECT_EQ(nVoucher, stages.size());
  EXPECT_EQ(nTotal, totals.size());
  EXPECT_EQ(nLinked, linked.size());
  EXPECT_EQ(iVouchers, 6);
  EXPECT_EQ(iCredits, 5);
  // The power failure inside the first voucher goes out with the voucher's bit, under its COO.
  size_t nInside = 0;
  for (const stMfd4LedgerRecord& r : b.Ledger().records) {
    if (r.iTemplate != 1902 || !r.bInsideDocument) continue;
    ++nInside;
    // The call ends with the voucher's 64 and then the day and seconds at which the power failure
    // started.
    const std::string sTail = ", 64, " + std::to_string(r.start.iDay) + ", " + std::to_string(r.start.iSeconds) + ")";
    ASSERT_EQ(CallsOf("MirrorPowerFail").size(), 1u);
    const std::string sCall = CallsOf("MirrorPowerFail")[0];
    EXPECT_EQ(sCall.substr(sCall.size() - std::min(sCall.size(), sTail.size())), sTail);
  }
  EXPECT_EQ(nInside, 1u);
}

// Seeded days mix vouchers and credit vouchers among their coupons; each document's header
// carries the ledger's counters and the day ends where the ledger's does.
TEST_F(Mfd4DumpVoucherTest, SeededDaysWithVouchersReadAsTheirLedger) {
  int iVouchers = 0, iCredits = 0, iCopies = 0;
  for (uint64_t llSeed = 1; llSeed <= 8; ++llSeed) {
    for (char cType : {'4', '3'}) {
      SCOPED_TRACE(std::to_string(llSeed) + " " + cType);
      CMfd4DumpBuilder b;
      Mfd4RandomDump(b, llSeed, 3, cType);
      // Odd and even seeds pass a different second argument to Run, so both settings are tried
      // with either dump type.
      ASSERT_EQ(Run(b.Data(), static_cast<int>(llSeed % 2)).eResult, eMfdRunResult::kCompleted) << Report();
      EXPECT_EQ(Report(), "");
      size_t nNonFiscalItems = 0;
      for (const stMfd4LedgerRecord& r : b.Ledger().records) {
        if (r.voucher) {
          ++iVouchers;
          nNonFiscalItems += r.voucher->items.size();
        }
        if (r.credit) {
          ++iCredits;
          iCopies += static_cast<int>(r.credit->copies.size());
        }
      }
      // Just the number of items is compared here; the test above checks their contents field by
      // field.
      EXPECT_EQ(CallsOf("MirrorNonFiscalItemC").size(), nNonFiscalItems);
      const stMfd4Counters& k = m_pParser->Counters();
      EXPECT_EQ(k.ai[kTotalsCooBC], b.Counters().iCoo);
      EXPECT_EQ(k.ai[kTotalsGnfBC], b.Counters().iGnf);
      EXPECT_EQ(k.ai[kTotalsNfcBC], b.Counters().iNcn);
      EXPECT_EQ(m_pParser->Accounts().llGrandTotal, b.Totals().llGt);
    }
  }
  // Guards against an empty success: if the seeded days stopped producing these documents, the
  // loops above would pass without checking anything. The counts add up over the sixteen dumps.
  EXPECT_GT(iVouchers, 5);
  EXPECT_GT(iCredits, 2);
  EXPECT_GT(iCopies, 0);
}

}  // namespace
}  // namespace norvane::test::mfd4
