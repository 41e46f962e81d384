// The cancellation documents of both detail-tape generations: the cancellation of the last coupon
// and of the last voucher with the bookings they take back, the payment reversal with its list
// rewrites and staging calls, generation 3's table layout "3", and hostile means numbers.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mfd/mfd_parser.h"
#include "mirror/mirror_blocks.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using E = eMfdCounter;
using D = eMfdDayTotal;
using Args = std::vector<std::string>;

Args ArgsOf(const std::string& sCall) {
  Args args;
  const size_t nOpen = sCall.find('(');
  std::stringstream in(sCall.substr(nOpen + 1, sCall.size() - nOpen - 2));
  std::string sArg;
  while (std::getline(in, sArg, ',')) {
    if (!sArg.empty() && sArg[0] == ' ') sArg.erase(0, 1);
    if (!sArg.empty() && sArg[0] == '{') sArg.erase(0, 1);
    if (!sArg.empty() && sArg.back() == '}') sArg.pop_back();
    args.push_back(sArg);
  }
  return args;
}

// The names and amounts of a payment-reversal record.
Args ReversalFields(const std::string& sCall) {
  const Args args = ArgsOf(sCall);
  return Args(args.begin() + 4, args.end());
}

std::string NameOf(const std::string& sCall) { return sCall.substr(0, sCall.find('(')); }

class MfdCancelamentoTest : public ::testing::Test {
 protected:
  MfdCancelamentoTest() { MakeFolders(m_env.Host("\\dumps")); }

  stMfdRunStatus Run(eMfdGeneration eGen, const Bytes& dump) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    m_fanOut = std::make_unique<CRecordingMfdFanOut>(CRecordingMfdFanOut::kCheck);
    if (eGen == eMfdGeneration::Default) {
      m_pParser = std::make_unique<CMfdParser>(m_fanOut.get());
    } else {
      m_pParser = std::make_unique<CMfdParser3>(m_fanOut.get());
    }
    return m_pParser->ParseFile("\\dumps\\mfd.bin", 1);
  }
  static void Start(CMfdDumpBuilder& b, char cLayout = '4') {
    if (b.Generation() == eMfdGeneration::Gen3) {
      b.Gen3Header(cLayout);
    } else {
      b.FileHeader('M', 2, 'D');
    }
    b.EcfIdentification({100, 100}).UserIdentification({100, 200}).DayOpening({101, 28800}, {101, 28860});
  }
  std::vector<std::string> Calls(const std::string& sName) const {
    std::vector<std::string> out;
    for (const std::string& s : m_fanOut->Calls()) {
      if (s.rfind(sName + "(", 0) == 0) out.push_back(s);
    }
    return out;
  }
  // The names of the calls after the last one named sFrom.
  std::vector<std::string> NamesAfterLast(const std::string& sFrom) const {
    const std::vector<std::string>& calls = m_fanOut->Calls();
    size_t nFrom = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (NameOf(calls[i]) == sFrom) nFrom = i;
    }
    std::vector<std::string> out;
    for (size_t i = nFrom + 1; i < calls.size(); ++i) out.push_back(NameOf(calls[i]));
    return out;
  }
  // The names of the n calls after the first one named sFrom.
  std::vector<std::string> NamesAfterFirst(const std::string& sFrom, size_t n) const {
    const std::vector<std::string>& calls = m_fanOut->Calls();
    std::vector<std::string> out;
    for (size_t i = 0; i < calls.size(); ++i) {
      if (NameOf(calls[i]) != sFrom) continue;
      for (size_t j = i + 1; j < calls.size() && out.size() < n; ++j) out.push_back(NameOf(calls[j]));
      break;
    }
    return out;
  }
  int64_t Means(int iNumber) const { return m_pParser->Names().aPayment[iNumber - 1].llAmount; }
  int64_t Day(D eTotal) const { return m_pParser->llDayTotal(eTotal); }
  // The parser's accounts against the ledger's as they stand after the builder's last document.
  void ExpectLedgerAccounts(const stLedgerTotals& t) const {
    EXPECT_EQ(Day(D::kIcmsCancel), t.llCanT);
    EXPECT_EQ(Day(D::kIcmsDiscount), t.llDt);
    EXPECT_EQ(Day(D::kIcmsSurcharge), t.llAt);
    EXPECT_EQ(Day(D::kIssqnCancel), t.llCanS);
    EXPECT_EQ(Day(D::kIssqnDiscount), t.llDs);
    EXPECT_EQ(Day(D::kIssqnTotal), t.llIss);
    EXPECT_EQ(Day(D::kNonFiscalCancel), t.llNfCancellations);
    EXPECT_EQ(Day(D::kNonFiscalDiscount), t.llNfDiscounts);
    EXPECT_EQ(Day(D::kNonFiscalSurcharge), t.llNfSurcharges);
    EXPECT_EQ(Day(D::kChange), t.llChange);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Means(i), t.means[static_cast<size_t>(i - 1)]) << "means " << i;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(m_pParser->Names().aNonFiscal[i].llAmount, t.totalizers[static_cast<size_t>(i)]) << "totalizer " << i;
    }
    for (size_t i = 0; i < t.rateCodes.size(); ++i) {
      if (t.rateCodes[i].empty()) continue;
      const int iEntry = m_pParser->iFindRate(t.rateCodes[i].c_str());
      ASSERT_GE(iEntry, 0) << t.rateCodes[i];
      EXPECT_EQ(m_pParser->Accounts().aTax[iEntry].llTotal, t.running[i])
          << t.rateCodes[i];
    }
    EXPECT_EQ(m_pParser->iCounter(E::kCoo), t.counters.iCoo);
    EXPECT_EQ(m_pParser->iCounter(E::kGnf), t.counters.iGnf);
    EXPECT_EQ(m_pParser->iCounter(E::kNcn), t.counters.iNcn);
    EXPECT_EQ(m_pParser->iCounter(E::kCcf), t.counters.iCcf);
  }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  std::unique_ptr<CRecordingMfdFanOut> m_fanOut;
  std::unique_ptr<CMfdParserCore> m_pParser;
};

// A day of cancelled coupons and vouchers and payment reversals: every booking taken back as the
// ledger has it, the records and the staging calls in order.
TEST_F(MfdCancelamentoTest, CancelledDocumentsAndReversalsLeaveTheLedgersAccounts) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    CMfdDumpBuilder b(eGen);
    Start(b);
    stMfdItem icms;
    icms.llUnitPrice = 1100;
    stMfdItem iss;
    iss.llUnitPrice = 500;
    iss.sTax = "Sa";
    // A coupon of an ICMS and an ISSQN item with adjustments, paid with change, then cancelled.
    b.BeginCupom({101, 29000}).Item(icms).ItemAdjustment(false, false, 100).Item(iss);
    b.SubtotalAdjustment(false, false, 50).Payment(1, 1000).Payment(3, 600).EndCupom({101, 29010});
    b.CancelLastCupom({101, 29100}, {101, 29110});
    // A voucher of two items with a subtotal discount, then cancelled.
    b.BeginNaoFiscal({101, 29200}).NfItem(1, 700).NfItemAdjustment(false, false, 50).NfItem(2, 300);
    b.SubtotalAdjustment(false, false, 90).Payment(1, 1000).EndNaoFiscal({101, 29210});
    b.CancelLastNaoFiscal({101, 29300}, {101, 29310});
    // A coupon whose payments are moved: part by amount, then the rest of a means whole.
    b.BeginCupom({101, 29400}).Item(icms).Payment(1, 700).Payment(2, 400).EndCupom({101, 29410});
    b.PaymentReversal({101, 29500}, {101, 29510}, 1, 3, 300);
    b.PaymentReversal({101, 29600}, {101, 29610}, 2, 1);
    b.LeituraX({101, 30000}, {101, 30010}).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
    ExpectLedgerAccounts(b.Ledger().readings.back().totals);

    const std::vector<std::string> coupon = Calls("MirrorCouponCancellation");
    ASSERT_EQ(coupon.size(), 1u);
    // Bit 1, the cancelled coupon's COO and CCF, its stored total and subtotal discount.
    const Args a = ArgsOf(coupon[0]);
    EXPECT_EQ(a[2], "1");
    EXPECT_EQ(a[5], "1450");
    EXPECT_EQ(a[6], "50");
    EXPECT_EQ(Calls("XmlCouponCancellation").size(), 1u);
    const std::vector<std::string> voucher = Calls("MirrorVoucherCancellation");
    ASSERT_EQ(voucher.size(), 1u);
    EXPECT_EQ(ArgsOf(voucher[0])[2], "128");
    EXPECT_EQ(ArgsOf(voucher[0])[5], "860");
    const std::vector<std::string> reversal = Calls("MirrorPaymentReversal");
    ASSERT_EQ(reversal.size(), 2u);
    EXPECT_EQ(ReversalFields(reversal[0]), (Args{"\"Dinheiro\"", "300", "\"Cartao Credito\"", "300"}));
    EXPECT_EQ(ReversalFields(reversal[1]), (Args{"\"Cheque\"", "400", "\"Dinheiro\"", "400"}));
    // The last reversal's staging calls.
    const std::vector<std::string> after = NamesAfterLast("XmlPaymentReversal");
    const std::vector<std::string> expected = {"CtpReversePayment", "CtpStagePayment", "PafReversePayment",
                                               "PafStagePayment"};
    ASSERT_GE(after.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 4), expected);
    std::string sTypes;
    for (const std::string& s : Calls("CtpOtherDocument")) {
      if (s.find("\"NC\"") != std::string::npos) sTypes += "NC ";
      if (s.find("\"CN\"") != std::string::npos) sTypes += "CN ";
    }
    // The voucher's own line, its cancellation's, and the two reversals'; a coupon's cancellation
    // sends none.
    EXPECT_EQ(sTypes, "CN NC CN CN ");
    const std::vector<std::string> couponSteps = NamesAfterFirst("XmlCouponCancellation", 5);
    EXPECT_EQ(couponSteps, (std::vector<std::string>{"CtpMarkCouponCancelled", "SpedMarkCouponCancelled",
                                                     "PafMarkCouponCancelled", "CtpCancelAllItems",
                                                     "CtpCancelPaymentsOnCancellation"}));
    EXPECT_EQ(NamesAfterFirst("XmlVoucherCancellation", 3),
              (std::vector<std::string>{"CtpMarkVoucherCancelled", "CtpCancelAllVoucherItems",
                                        "CtpCancelPaymentsOnCancellation"}));
  }
}


// A reversal of 1,000 from means 1 (3,000 paid) to the unused, linked means 3: the amounts move,
// the target's entry comes after the last paid one, NCN ends as it was and COO and GNF step.
TEST_F(MfdCancelamentoTest, PaymentReversalMovesTheAmountToANewEntry) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(eGen == eMfdGeneration::Gen3 ? "gen3" : "default");
    CMfdDumpBuilder b(eGen);
    Start(b);
    stMfdItem item;
    item.llUnitPrice = 3000;
    b.BeginCupom({101, 29000}).Item(item).Payment(1, 3000).EndCupom({101, 29010});
    const stLedgerCounters before = b.Counters();
    b.PaymentReversal({101, 29100}, {101, 29110}, 1, 3, 1000).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);

    EXPECT_EQ(Means(1), 2000);
    EXPECT_EQ(Means(3), 1000);
    const stMfdCoupon& c = m_pParser->Coupon();
    ASSERT_EQ(c.iPayments, 2);
    EXPECT_EQ(c.aPayments[0].iMeans, 0);
    EXPECT_EQ(c.aPayments[0].llAmount, 2000);
    EXPECT_EQ(c.aPayments[1].iMeans, 2);
    EXPECT_EQ(c.aPayments[1].llAmount, 1000);
    // Means 3 takes linked vouchers, means 1 does not: the reversed amount becomes linked.
    ASSERT_EQ(c.iLinked, 1);
    EXPECT_EQ(c.aLinked[0].iMeans, 2);
    EXPECT_EQ(c.aLinked[0].llAmount, 1000);
    EXPECT_EQ(m_pParser->iCounter(E::kNcn), before.iNcn);
    EXPECT_EQ(m_pParser->iCounter(E::kCoo), before.iCoo + 1);
    EXPECT_EQ(m_pParser->iCounter(E::kGnf), before.iGnf + 1);

    // The last document is a coupon: its COO and CCF staged on the target, and the PAF-ECF
    // payment with this document's COO and GNF.
    const std::vector<std::string> ctp = Calls("CtpStagePayment");
    const Args stage = ArgsOf(ctp.back());
    EXPECT_EQ(Args(stage.begin() + 5, stage.end()),
              (Args{std::to_string(before.iCoo), std::to_string(before.iCcf), "0", "\"Cartao Credito\"", "1000",
                    "'N'", "0"}));
    const Args paf = ArgsOf(Calls("PafStagePayment").back());
    EXPECT_EQ(Args(paf.begin() + 5, paf.end()),
              (Args{std::to_string(before.iCoo + 1), "0", std::to_string(before.iGnf + 1), "\"Cartao Credito\"",
                    "1000", "'N'", "0"}));
    EXPECT_EQ(ArgsOf(Calls("CtpReversePayment").back()), (Args{"'P'", "\"Dinheiro\"", "1000"}));
  }
}

// Cancelling a coupon of an ICMS rate with document base 1,000 and discount 100: the rate's
// running total 1,000 lower, DT 100 lower and Can-T 1,100 higher than without the cancellation.
TEST_F(MfdCancelamentoTest, CouponCancellationTakesTheRateBack) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    SCOPED_TRACE(eGen == eMfdGeneration::Gen3 ? "gen3" : "default");
    struct stState {
      int64_t llRunning, llDt, llCanT, llMeans;
    };
    stState states[2];
    for (int iCancel = 0; iCancel < 2; ++iCancel) {
      CMfdDumpBuilder b(eGen);
      Start(b);
      stMfdItem item;
      item.llUnitPrice = 1100;
      b.BeginCupom({101, 29000}).Item(item).ItemAdjustment(false, false, 100).Payment(1, 1000);
      b.EndCupom({101, 29010});
      if (iCancel == 1) b.CancelLastCupom({101, 29100}, {101, 29110});
      b.EndKO();
      ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);
      const int iRate = m_pParser->iFindRate("Ta");
      ASSERT_GE(iRate, 0);
      const stTaxRateEntry& rate = m_pParser->Accounts().aTax[iRate];
      states[iCancel] = {rate.llTotal, Day(D::kIcmsDiscount), Day(D::kIcmsCancel), Means(1)};
      if (iCancel == 1) {
        // Every item of the coupon carries the cancelled mark; the tax amounts are cleared.
        EXPECT_EQ(m_pParser->Coupon().items[1].bCancelled, 1);
        EXPECT_EQ(rate.llDocumentDiscounts, 0);
        EXPECT_EQ(rate.llDocumentBase, 0);
        const Args a = ArgsOf(Calls("MirrorCouponCancellation").at(0));
        EXPECT_EQ(Args(a.begin() + 5, a.end()), (Args{"1000", "0", "0"}));
      }
    }
    EXPECT_EQ(states[1].llRunning, states[0].llRunning - 1000);
    EXPECT_EQ(states[1].llDt, states[0].llDt - 100);
    EXPECT_EQ(states[1].llCanT, states[0].llCanT + 1100);
    EXPECT_EQ(states[1].llMeans, states[0].llMeans - 1000);
  }
}

// Raw cancellation documents: head, operation flag and end, with the bytes between.
Bytes RawCancellation(bool bGen3, int iFlag, const Bytes& body = "") {
  Bytes s = MfdLe(9, 2) + MfdLe(iFlag, 1);
  s += bGen3 ? MfdLe(101, 2) + MfdLe(29500, 4) : MfdLe(29500, 2);
  s += body + MfdLe(1157, 2) + MfdLe(0, 1);
  s += bGen3 ? MfdLe(101, 2) + MfdLe(29510, 4) : MfdLe(29510, 2);
  return s;
}

// Generation 3's table layout "3": the records of operations 0 and 8 without their staging
// calls or cancelled marks, and operation 24 its header alone; the bookings still go.
TEST_F(MfdCancelamentoTest, TableLayoutThreeLeavesTheStagingOut) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  Start(b, '3');
  Bytes dump = b.Data();
  dump += RawCancellation(true, 0x00) + RawCancellation(true, 0x08) + RawCancellation(true, 0x18) + "KO";
  dump += Bytes(4, '\0');  // its long table's length: no text
  ASSERT_EQ(Run(eMfdGeneration::Gen3, dump).eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(Calls("MirrorCouponCancellation").size(), 1u);
  EXPECT_EQ(Calls("MirrorVoucherCancellation").size(), 1u);
  EXPECT_EQ(Calls("MirrorPaymentReversal").size(), 0u);
  for (const char* szName : {"CtpMarkCouponCancelled", "SpedMarkCouponCancelled", "PafMarkCouponCancelled",
                             "CtpCancelAllItems", "CtpMarkVoucherCancelled", "CtpCancelAllVoucherItems",
                             "CtpCancelPaymentsOnCancellation", "CtpReversePayment", "CtpStagePayment"}) {
    EXPECT_EQ(Calls(szName).size(), 0u) << szName;
  }
  const std::vector<std::string> headers = Calls("MirrorDocHeader");
  EXPECT_NE(headers.back().find("ESTORNO MEIO DE PAGAMENTO"), std::string::npos) << headers.back();
  std::string sTypes;
  for (const std::string& s : Calls("CtpOtherDocument")) sTypes += ArgsOf(s)[10] + " ";
  EXPECT_NE(sTypes.find("\"NC\" \"CN\""), std::string::npos) << sTypes;
}

// Hostile streams: a cancellation with no document before it, means numbers 0 and 200, an
// operation that has no body. Records with empty names or zeros, nothing booked, no overrun.
TEST_F(MfdCancelamentoTest, HostileCancellationsBookNothing) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    CMfdDumpBuilder b(eGen);
    Start(b);
    Bytes dump = b.Data();
    const Bytes reverse0 = MfdLe(1866, 2) + MfdLe(0, 1) + MfdLe(200, 1) + MfdLe(1868, 2) + MfdLe(0, 1) + MfdLe(500, 2);
    const Bytes reverseWhole = MfdLe(1866, 2) + MfdLe(200, 1) + MfdLe(1, 1);
    dump += RawCancellation(bGen3, 0x00) + RawCancellation(bGen3, 0x08) + RawCancellation(bGen3, 0x18, reverse0) +
            RawCancellation(bGen3, 0x18, reverseWhole) + RawCancellation(bGen3, 0x10) + "KO";
    ASSERT_EQ(Run(eGen, dump).eResult, eMfdRunResult::kCompleted);
    const std::vector<std::string> coupon = Calls("MirrorCouponCancellation");
    ASSERT_EQ(coupon.size(), 1u);
    const Args a = ArgsOf(coupon[0]);
    EXPECT_EQ(Args(a.begin() + 3, a.end()), (Args{"0", "0", "0", "0", "0"}));
    const std::vector<std::string> reversal = Calls("MirrorPaymentReversal");
    ASSERT_EQ(reversal.size(), 2u);
    EXPECT_EQ(ReversalFields(reversal[0]), (Args{"\"\"", "500", "\"\"", "500"}));
    EXPECT_EQ(ReversalFields(reversal[1]), (Args{"\"\"", "0", "\"Dinheiro\"", "0"}));
    for (int i = 1; i <= kMfdPaymentMeans; ++i) EXPECT_EQ(Means(i), 0) << i;
    EXPECT_EQ(Day(D::kIcmsCancel), 0);
    EXPECT_EQ(Day(D::kNonFiscalCancel), 0);
    // Operation 16 sends its trailer without a header.
    EXPECT_EQ(Calls("MirrorDocFooter").size(), Calls("MirrorDocHeader").size() + 1);
  }
}

// Generation 3: a cancellation's trailer carries the consumer while the position mark is 0, and
// the mark then becomes 1.
TEST_F(MfdCancelamentoTest, Generation3TrailerTakesTheConsumerOnce) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  Start(b);
  stMfdItem item;
  b.BeginCupom({101, 29000}).Consumer({"12345678909", "JOSE DA SILVA", "RUA A", "CENTRO"}, 0).Item(item);
  b.Payment(1, 100).EndCupom({101, 29010});
  // The second cancellation leaves the consumer lines as they were, but the mark is spent.
  b.CancelLastCupom({101, 29100}, {101, 29110}).CancelLastCupom({101, 29200}, {101, 29210}).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Gen3, b.Data()).eResult, eMfdRunResult::kCompleted);
  const std::vector<std::string> footers = Calls("MirrorDocFooter");
  ASSERT_GE(footers.size(), 2u);
  // The footer's second block is its consumer.
  auto consumerName = [&](const std::string& sFooter) {
    const size_t nBlock = std::stoul(ArgsOf(sFooter)[5].substr(1));
    return std::string(m_fanOut->Block<stMirrorConsumer>(nBlock).szConsumerName);
  };
  EXPECT_EQ(consumerName(footers[footers.size() - 2]), "JOSE DA SILVA");
  EXPECT_EQ(consumerName(footers.back()), "");
  EXPECT_EQ(m_pParser->DocumentState().bConsumerInHeader, 1);
}

}  // namespace
}  // namespace norvane::test
