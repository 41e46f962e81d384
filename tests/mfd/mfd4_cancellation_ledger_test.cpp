// The builder's cancellation documents through the generation 4 parser: the last coupon
// cancelled, a payment of it moved between means in each form, the last voucher cancelled, with
// and without the printer's snapshot inside; what the parser books on the day, its means and its
// counters equals what the builder's ledger booked, and the mirror names the cancelled document
// as the ledger does. Hostile rows end where their bytes end.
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

stMfd4Stamp At(int iSeconds) { return {kDay, iSeconds}; }

// The day up to the document a cancellation acts on: identification, a configuration record and
// a day opening's coupon.
void OpenDay(CMfd4DumpBuilder& b) {
  b.Header('4');
  b.EcfIdentification(At(100)).UserIdentification(At(110));
  b.ConfigurationEvent();
  b.DayOpening(At(200)).Item(Mfd4Sold("1", 2000, 250)).Payment(1, 500).EndCupom(At(210));
}

// 10,00 on the ICMS rate 'a' less a subtotal discount of 1,00, paid 9,00 in cash.
void DiscountedCoupon(CMfd4DumpBuilder& b) {
  b.BeginCupom(At(300)).Item(Mfd4Sold("10", 1000, 1000)).SubtotalAdjustment(false, false, 100);
  b.Payment(1, 900).EndCupom(At(310));
}

// Items on an ICMS rate, the ISSQN rate 'C' and a fixed symbol, an item discount and a subtotal
// surcharge, paid in cash, by cheque and by the linked card with change.
void MixedCoupon(CMfd4DumpBuilder& b) {
  b.BeginCupom(At(300)).Item(Mfd4Sold("20", 2000, 1250)).ItemAdjustment(false, false, 150);
  b.Item(Mfd4Sold("21", 1000, 990, 'C'));
  stMfd4Item fixed = Mfd4Sold("22", 3000, 120);
  fixed.iFixedByte = 0xA0;
  b.Item(fixed).SubtotalAdjustment(true, false, 77);
  b.Payment(1, 1000).Payment(2, 2000).Payment(3, 1000).Payment(1, b.Coupon().llSubtotal - 3000 + 35);
  b.EndCupom(At(310));
}

class Mfd4CancellationLedgerTest : public Mfd4Fixture {
 protected:
  // The parser's day, rates, means, totalizers and counters equal the builder's.
  void ExpectBooks(CMfd4DumpBuilder& b) {
    const stMfd4Accounts& a = m_pParser->Accounts();
    const stMfd4Totals& t = b.Totals();
    for (size_t e = 0; e < kMfd4TaxEntries; ++e) EXPECT_EQ(a.aTax[e].llDayTotal, b.TaxTable()[e].llDayTotal) << "rate " << e;
    for (size_t i = 0; i < kMfd4DayAccumulators; ++i) {
      if (i < 11 || i == 29) {
        EXPECT_EQ(a.allDay[i], t.day[i]) << "day " << i;
      }
    }
    for (size_t i = 0; i < kMfd4PaymentMeans; ++i) EXPECT_EQ(a.aPayment[i].llAmount, t.means[i]) << "means " << i;
    for (size_t i = 0; i < kMfd4Totalizers; ++i) EXPECT_EQ(a.aNonFiscal[i].llAmount, t.totalizers[i]) << "totalizer " << i;
    ExpectCounters(b);
  }
  void ExpectCounters(const CMfd4DumpBuilder& b, bool bCfc = true) {
    const stMfd4Counters& c = m_pParser->Counters();
    const stMfd4LedgerCounters& k = b.Counters();
    EXPECT_EQ(c.ai[kTotalsCooBC], k.iCoo);
    EXPECT_EQ(c.ai[kTotalsCcfBC], k.iCcf);
    EXPECT_EQ(c.ai[kTotalsGnfBC], k.iGnf);
    if (bCfc) {
      EXPECT_EQ(c.ai[kTotalsCfcBC], k.iCfc);
    }
    EXPECT_EQ(c.ai[kTotalsNfcBC], k.iNcn);
    EXPECT_EQ(c.ai[kTotalsCfcGeneralC], k.iCfCancellations);
  }
  static const stMfd4LedgerRecord& LastRecord(const CMfd4DumpBuilder& b) { return b.Ledger().records.back(); }
};

// The bytes of a reversal and of a cancellation, field by field: flags with the kind's bits,
// start, the lead sub-template, the reversal head with its amount, the body, the end 1157.
TEST_F(Mfd4CancellationLedgerTest, TheRecordsAreWrittenInTheirLayout) {
  CMfd4DumpBuilder b;
  OpenDay(b);
  DiscountedCoupon(b);
  const stMfd4LedgerCounters k = b.Counters();
  const uint64_t llAt = b.Size();
  stMfd4CancellationForm form;
  form.ucFlags = 0x40 | 0x08;  // the kind's bits are the document's own
  form.iReprints = 3;
  form.freeText = {"X"};
  b.ReversePayment(At(400), At(410), 1, 2, 300, form);
  const Bytes data1955 = Le16(1955) + Le(static_cast<uint64_t>(k.iCcf), 3) + Le(static_cast<uint64_t>(k.iCoo), 3) +
                         Le(900, 6) + Le(100, 6) + Le(0, 6) + Le16(3) + Le16(0);
  const Bytes reversal = Le16(9) + '\x58' + Le16(kDay) + Le(400, 4) + data1955 + Le16(1866) + '\x01' + '\x02' +
                         Le16(1868) + '\0' + Le16(300) + Le16(1993) + Text("X") + Le16(1157) + '\0' + Le16(kDay) +
                         Le(410, 4);
  EXPECT_EQ(b.Data().substr(llAt), reversal);
  const stMfd4LedgerRecord& r = b.Ledger().records.back();
  EXPECT_EQ(r.llOffset, llAt);
  EXPECT_EQ(r.llLength, reversal.size());
  EXPECT_EQ(r.counters.iGnf, k.iGnf + 1);
  EXPECT_EQ(r.counters.iNcn, k.iNcn);

  const uint64_t llNext = b.Size();
  stMfd4CancellationForm lead;
  lead.usLead = 1883;
  lead.sOperator = "OP";
  lead.bDataBlock = false;
  lead.sValue1953 = Bytes(22, '\x01');
  lead.b1954 = true;
  b.CancelLastCoupon(At(420), At(430), lead);
  EXPECT_EQ(b.Data().substr(llNext), Le16(9) + '\0' + Le16(kDay) + Le(420, 4) + Le16(1883) + Text("OP") + Le16(1954) +
                                         Bytes(22, '\x01') + Bytes(3, '\0') + Le16(1157) + '\0' + Le16(kDay) +
                                         Le(430, 4));
}

// The coupon of 10,00 with a discount of 1,00 cancelled: rate 'a' falls by 9,00, the ICMS
// discounts by 1,00, the ICMS cancellations grow by 10,00; the cash comes back; COO and CFC by
// the header, CCF and the count of cancelled coupons by the take-back.
TEST_F(Mfd4CancellationLedgerTest, TheLastCouponCancelledIsTakenBackAsTheLedgerHasIt) {
  CMfd4DumpBuilder b;
  OpenDay(b);
  DiscountedCoupon(b);
  const stMfd4Totals before = b.Totals();
  const int64_t llRateBefore = b.TaxTable()[0].llDayTotal;
  const stMfd4LedgerCounters k = b.Counters();
  b.CancelLastCoupon(At(400), At(410));
  b.EndKO();
  EXPECT_EQ(b.TaxTable()[0].llDayTotal - llRateBefore, -900);
  EXPECT_EQ(b.Totals().day[2] - before.day[2], -100);
  EXPECT_EQ(b.Totals().day[1] - before.day[1], 1000);
  EXPECT_EQ(b.Totals().means[0] - before.means[0], -900);
  EXPECT_EQ(b.Totals().day[0], before.day[0]);  // the gross sales keep what was sold
  EXPECT_EQ(b.Counters().iCoo, k.iCoo + 1);
  EXPECT_EQ(b.Counters().iCfc, k.iCfc + 1);
  EXPECT_EQ(b.Counters().iCcf, k.iCcf + 1);
  EXPECT_EQ(b.Counters().iCfCancellations, k.iCfCancellations + 1);

  ASSERT_EQ(Run(b.Data()).eResult, eMfdRunResult::kCompleted) << Report();
  ExpectBooks(b);
  const stMfd4LedgerRecord& r = LastRecord(b);
  ASSERT_TRUE(r.cancellation);
  EXPECT_EQ(r.iKind, kKind4CancelCupom);
  EXPECT_EQ(CallsOf("MirrorCouponCancellation"),
            Calls{"MirrorCouponCancellation(" + std::to_string(kDay) + ", " + std::to_string(r.iCoo) + ", 1, " +
                  std::to_string(r.cancellation->iCoo) + ", " + std::to_string(r.cancellation->iCcf) + ", 900, 100, 0)"});
  EXPECT_EQ(r.cancellation->iCoo, r.iCoo - 1);
}

// Every form of the document: the data block in the lead or the body (or none), an operator or a
// value in the lead, 1953, 1954, 1956 and free text in the body, the snapshot inside; on a coupon
// of every tax side with change, and on the coupon whose payment was moved before.
TEST_F(Mfd4CancellationLedgerTest, EveryFormOfACouponCancellationBooksAsTheLedger) {
  struct stCase {
    const char* szName;
    std::function<void(stMfd4CancellationForm&)> form;
    bool bReversedFirst = false;
  };
  const stCase cases[] = {
      {"data block in the lead", [](stMfd4CancellationForm&) {}},
      {"operator in the lead, data in the body",
       [](stMfd4CancellationForm& f) {
         f.usLead = 1883;
         f.sOperator = "OPERADORA";
         f.iReprints = 2;
       }},
      {"value in the lead, values and text in the body",
       [](stMfd4CancellationForm& f) {
         f.usLead = 1956;
         f.sValue1956 = Bytes(32, '\x33');
         f.sValue1953 = Bytes(22, '\x44');
         f.freeText = {"MOTIVO: DESISTENCIA", "SEGUNDA LINHA"};
         f.usFreeTextTemplate = 2000;
       }},
      {"1954 in the body", [](stMfd4CancellationForm& f) {
         f.sValue1953 = Bytes(22, '\x55');
         f.b1954 = true;
       }},
      {"snapshot inside", [](stMfd4CancellationForm& f) { f.bSnapshot = true; }},
      {"after a reversal", [](stMfd4CancellationForm&) {}, true},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    CMfd4DumpBuilder b;
    OpenDay(b);
    MixedCoupon(b);
    if (c.bReversedFirst) b.ReversePayment(At(350), At(351), 1, 2, 500);
    stMfd4CancellationForm form;
    c.form(form);
    b.CancelLastCoupon(At(400), At(410), form);
    // The next coupon sells on what the cancellation left.
    b.BeginCupom(At(500)).Item(Mfd4Sold("30", 1000, 300, 'b')).Payment(2, 300).EndCupom(At(510));
    b.EndKO();
    ASSERT_EQ(Run(b.Data()).eResult, eMfdRunResult::kCompleted) << Report();
    ExpectBooks(b);
    const stMfd4LedgerRecord* r = nullptr;
    for (const stMfd4LedgerRecord& x : b.Ledger().records) {
      if (x.cancellation && x.cancellation->ucType == 0) r = &x;
    }
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(CallsOf("MirrorCouponCancellation").size(), 1u);
    const stMfd4CancellationLedger& k = *r->cancellation;
    const std::string sWant = ", " + std::to_string(k.iCoo) + ", " + std::to_string(k.iCcf) + ", " +
                              std::to_string(k.llTotal) + ", " + std::to_string(k.llDiscount) + ", " +
                              std::to_string(k.iReprints) + ")";
    EXPECT_NE(CallsOf("MirrorCouponCancellation")[0].find(sWant), std::string::npos) << CallsOf("MirrorCouponCancellation")[0];
    // A snapshot holds the corrected day; the staged records are then left as they are.
    EXPECT_EQ(CallsOf("CtpMarkCouponCancelled").size(), k.bSnapshot ? 0u : 1u);
    EXPECT_EQ(k.bBooked, !k.bSnapshot);
  }
  // Without its data block (its template lost, the 28 bytes passed over as unknown templates) the
  // cancellation names no document: it fails where it stands, and nothing of it is sent.
  CMfd4DumpBuilder b;
  OpenDay(b);
  MixedCoupon(b);
  stMfd4CancellationForm form;
  form.bDataBlock = false;
  b.CancelLastCoupon(At(400), At(410), form);
  b.EndKO();
  EXPECT_EQ(Run(b.Data()).eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_TRUE(CallsOf("MirrorCouponCancellation").empty());
}

// The reversal in each form: an amount between two means that have payments, to a means without
// one, every payment of a means, a snapshot inside; between linked and unlinked means.
TEST_F(Mfd4CancellationLedgerTest, PaymentReversalsMoveWhatTheLedgerMoves) {
  struct stCase {
    const char* szName;
    int iFrom, iTo;
    std::optional<int64_t> amount;
    bool bSnapshot;
    int64_t llMoved;
  };
  // The mixed coupon pays 10,00 and the rest in cash, 20,00 by cheque and 10,00 by card.
  const stCase cases[] = {
      {"cash to cheque", 1, 2, 600, false, 600},
      {"card to cash", 3, 1, 1000, false, 1000},
      {"every cash payment to the card", 1, 3, std::nullopt, false, -1},
      {"cheque to a means without a payment", 2, 4, 700, false, 700},
      {"snapshot inside", 2, 1, 2000, true, 2000},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    stMfd4Config config;
    config.means.push_back("Vale");
    config.meansLinked.push_back(false);
    CMfd4DumpBuilder b(config);
    OpenDay(b);
    MixedCoupon(b);
    int64_t llCash = 0;
    for (const stMfd4LedgerPayment& p : b.Coupon().payments) llCash += p.iMeans == 1 ? p.llAmount : 0;
    stMfd4CancellationForm form;
    form.bSnapshot = c.bSnapshot;
    b.ReversePayment(At(400), At(410), c.iFrom, c.iTo, c.amount, form);
    const stMfd4LedgerRecord reversal = LastRecord(b);
    // A second reversal and a cancellation work on the list as the first left it.
    b.ReversePayment(At(420), At(430), c.iTo, c.iFrom);
    b.CancelLastCoupon(At(440), At(450));
    b.EndKO();
    ASSERT_EQ(Run(b.Data()).eResult, eMfdRunResult::kCompleted) << Report();
    ExpectBooks(b);
    ASSERT_TRUE(reversal.cancellation);
    const stMfd4CancellationLedger& k = *reversal.cancellation;
    EXPECT_EQ(k.llMoved, c.llMoved < 0 ? llCash : c.llMoved);
    EXPECT_EQ(reversal.iKind, kKind4CancelNaoFiscal);
    const Calls reversals = CallsOf("MirrorPaymentReversal");
    ASSERT_EQ(reversals.size(), 2u);
    const std::string sFrom = b.Config().means[static_cast<size_t>(c.iFrom - 1)];
    const std::string sTo = b.Config().means[static_cast<size_t>(c.iTo - 1)];
    EXPECT_NE(reversals[0].find(", " + std::to_string(k.iCoo) + ", " + CallQuoted(sFrom) + ", " + std::to_string(k.llMoved) +
                                ", " + CallQuoted(sTo) + ", " + std::to_string(k.llMoved) + ")"),
              std::string::npos)
        << reversals[0];
    // The reversal files "CN" under the GNF it stepped.
    ASSERT_FALSE(CallsOf("CtpOtherDocument").empty());
    EXPECT_NE(CallsOf("CtpOtherDocument")[0].find("\"CN\""), std::string::npos);
  }
}

// A reversal that names no means shows its records and books nothing; one that finds the list
// full still moves the amounts between the means; a dump with text tables carries no head.
TEST_F(Mfd4CancellationLedgerTest, HostileReversals) {
  struct stCase {
    const char* szName;
    int iFrom, iTo, iPayments;
    char cType;
  };
  const stCase cases[] = {
      {"given-up means 0", 0, 2, 1, '4'},
      {"taken means 21", 1, 21, 1, '4'},
      {"taken means 255", 1, 255, 1, '4'},
      {"given-up means 255", 255, 1, 1, '4'},
      {"payment list full", 1, 2, 51, '4'},
      {"more payments than the list", 1, 2, 53, '4'},
      {"text tables", 1, 2, 1, '3'},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    CMfd4DumpBuilder b;
    b.Header(c.cType);
    b.EcfIdentification(At(100)).UserIdentification(At(110)).ConfigurationEvent();
    b.BeginCupom(At(300)).Item(Mfd4Sold("10", 1000, 5100));
    for (int i = 0; i < c.iPayments; ++i) b.Payment(1, 100);
    b.EndCupom(At(310));
    b.ReversePayment(At(400), At(410), c.iFrom, c.iTo, 100);
    b.BeginCupom(At(500)).Item(Mfd4Sold("11", 1000, 100)).Payment(2, 100).EndCupom(At(510));
    if (c.cType == '3') b.EndErased().TextTables(b.ItemTexts(), {{1, "CURTO"}});
    else b.EndKO();
    ASSERT_EQ(Run(b.Data()).eResult, eMfdRunResult::kCompleted) << Report();
    ExpectBooks(b);
    EXPECT_EQ(CallsOf("MirrorPaymentReversal").size(), c.cType == '3' ? 0u : 1u);
    EXPECT_EQ(b.Ledger().records[b.Ledger().records.size() - 2].cancellation->bBooked,
              c.cType == '4' && c.iFrom >= 1 && c.iFrom <= 20 && c.iTo >= 1 && c.iTo <= 20);
  }
}

// A cancellation whose data stops before its end template stops the run at its own template, as
// a cut record: nothing of it is booked or printed.
TEST_F(Mfd4CancellationLedgerTest, ACancellationCutBeforeItsEndBooksNothing) {
  CMfd4DumpBuilder whole;
  OpenDay(whole);
  DiscountedCoupon(whole);
  const uint64_t llCut = whole.Size();
  stMfd4CancellationForm form;
  form.freeText = {"MOTIVO"};
  whole.CancelLastCoupon(At(400), At(410), form);
  const Bytes dump = whole.Data();
  for (size_t nKept : {size_t{3}, size_t{9}, size_t{20}, dump.size() - llCut - 9}) {
    SCOPED_TRACE(nKept);
    const stMfdRunStatus status = Run(dump.substr(0, llCut + nKept));
    ASSERT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(llCut));
    EXPECT_EQ(status.wTemplate, 9);
    EXPECT_EQ(CallsOf("MirrorCouponCancellation").size(), 0u);
    EXPECT_EQ(m_pParser->Counters().ai[kTotalsCfcGeneralC], 0);
  }
}

// The last voucher cancelled, the voucher written by hand: 10,00 on the second totalizer and
// 5,00 on the third less 1,50 on its subtotal (shares of 1,00 and 0,50), paid 15,00 in cash with
// 1,50 change. What the cancellation takes back equals what the ledger takes back.
TEST_F(Mfd4CancellationLedgerTest, TheLastVoucherCancelledIsTakenBackAsTheLedgerHasIt) {
  const Bytes voucher = Le16(2) + '\0' + Le16(kDay) + Le(600, 4) + Le16(1868) + '\x02' + Le16(1000) + Le16(1868) +
                        '\x03' + Le16(500) + Le16(1731) + '\x80' + Le16(150) + Le16(1737) + '\x01' + Le16(0) +
                        Le16(1500) + Le16(1150) + '\0' + Le16(kDay) + Le(610, 4);
  stMfd4CancelledVoucher v;
  v.slots = {{1, 900, 0, 0, 100, 0}, {2, 450, 0, 0, 50, 0}};
  v.payments = {{1, 1500, true}};
  v.llChange = 150;
  v.llTotal = 1350;
  v.llDiscount = 150;

  auto write = [&](CMfd4DumpBuilder& b, bool bCancel) {
    OpenDay(b);
    b.Raw(voucher);
    stMfd4LedgerCounters k = b.Counters();  // the voucher's COO and GNF
    ++k.iCoo;
    ++k.iGnf;
    b.SetCounters(k);
    v.iCoo = k.iCoo;
    v.iGnf = k.iGnf;
    if (bCancel) b.CancelLastVoucher(At(700), At(710), v);
    b.EndKO();
  };
  CMfd4DumpBuilder sold, cancelled;
  write(sold, false);
  write(cancelled, true);
  ASSERT_EQ(Run(sold.Data()).eResult, eMfdRunResult::kCompleted) << Report();
  const stMfd4Accounts before = m_pParser->Accounts();
  ASSERT_EQ(Run(cancelled.Data()).eResult, eMfdRunResult::kCompleted) << Report();
  const stMfd4Accounts& after = m_pParser->Accounts();
  const stMfd4Totals& t0 = sold.Totals();
  const stMfd4Totals& t1 = cancelled.Totals();
  EXPECT_EQ(t1.day[8] - t0.day[8], 1500);
  EXPECT_EQ(t1.day[9] - t0.day[9], -150);
  for (size_t i : {size_t{8}, size_t{9}, size_t{10}, size_t{29}}) {
    EXPECT_EQ(after.allDay[i] - before.allDay[i], t1.day[i] - t0.day[i]) << i;
  }
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(after.aNonFiscal[i].llAmount - before.aNonFiscal[i].llAmount, t1.totalizers[i] - t0.totalizers[i]) << i;
  }
  EXPECT_EQ(after.aPayment[0].llAmount - before.aPayment[0].llAmount, t1.means[0] - t0.means[0]);
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsNfcBC], cancelled.Counters().iNcn);
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsCooBC], cancelled.Counters().iCoo);
  EXPECT_EQ(CallsOf("MirrorVoucherCancellation"),
            Calls{"MirrorVoucherCancellation(" + std::to_string(kDay) + ", " + std::to_string(cancelled.Counters().iCoo) +
                  ", 128, " + std::to_string(v.iCoo) + ", " + std::to_string(v.iGnf) + ", 1350, 150, 0)"});
}

// Every form once, in both dump types: the parser books each as the ledger does.
TEST_F(Mfd4CancellationLedgerTest, EveryCancellationFormOnceBooksAsTheLedger) {
  for (char cType : {'4', '3'}) {
    SCOPED_TRACE(cType);
    CMfd4DumpBuilder b;
    b.Header(cType);
    b.EcfIdentification(At(100)).UserIdentification(At(110)).ConfigurationEvent();
    Mfd4CancellationForms(b, kDay);
    if (cType == '3') b.EndErased().TextTables(b.ItemTexts(), {{1, "CURTO"}});
    else b.EndKO();
    ASSERT_EQ(Run(b.Data()).eResult, eMfdRunResult::kCompleted) << Report();
    ExpectBooks(b);
    EXPECT_EQ(CallsOf("MirrorCouponCancellation").size(), cType == '4' ? 3u : 2u);
    EXPECT_EQ(CallsOf("MirrorPaymentReversal").size(), cType == '4' ? 4u : 0u);
  }
}

// Seeded days mix cancellations and reversals in behind their coupons: the parser ends each dump
// with the counters and the grand total of the builder's ledger (the case tables above check the
// bookings; a seeded day's reductions start its totals again).
TEST_F(Mfd4CancellationLedgerTest, SeededDaysWithCancellationsBookAsTheLedger) {
  int iCancellations = 0, iReversals = 0, iSnapshots = 0;
  for (uint64_t llSeed = 1; llSeed <= 16; ++llSeed) {
    for (char cType : {'4', '3'}) {
      SCOPED_TRACE(std::to_string(llSeed) + " " + cType);
      CMfd4DumpBuilder b;
      Mfd4RandomDump(b, llSeed, 2, cType);
      ASSERT_EQ(Run(b.Data(), static_cast<int>(llSeed % 2)).eResult, eMfdRunResult::kCompleted) << Report();
      // The short reduction of a dump with text tables clears nothing in the reader, while the
      // builder starts the CFC again behind every reduction.
      ExpectCounters(b, cType == '4');
      EXPECT_EQ(m_pParser->Accounts().llGrandTotal, b.Totals().llGt);
      for (const stMfd4LedgerRecord& r : b.Ledger().records) {
        if (!r.cancellation) continue;
        (r.cancellation->ucType == 0 ? iCancellations : iReversals) += 1;
        iSnapshots += r.cancellation->bSnapshot;
      }
    }
  }
  EXPECT_GT(iCancellations, 5);
  EXPECT_GT(iReversals, 5);
  EXPECT_GT(iSnapshots, 0);
}

}  // namespace
}  // namespace norvane::test::mfd4
