// The credit or debit voucher of both detail-tape generations: the voucher of a coupon's linked
// payment with its records and counters, the default generation's emission test, reversals and
// the voucher they take back, further copies and reprints, and hostile links and copy counts.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using E = eMfdCounter;
using Args = std::vector<std::string>;

// The arguments of a recorded call whose texts hold no comma.
Args ArgsOf(const std::string& sCall) {
  Args args;
  const size_t nOpen = sCall.find('(');
  std::stringstream in(sCall.substr(nOpen + 1, sCall.size() - nOpen - 2));
  std::string sArg;
  while (std::getline(in, sArg, ',')) {
    if (!sArg.empty() && sArg[0] == ' ') sArg.erase(0, 1);
    args.push_back(sArg);
  }
  return args;
}

// The linked-document fields after day, number and bit: reversal, reprint, copy, linked COO,
// purchase, payment, instalments.
Args LinkedFields(const std::string& sCall) {
  Args args = ArgsOf(sCall);
  return Args(args.begin() + 3, args.end());
}

Args Fields(int iReversal, int iReprint, int iCopy, int iLinkedCoo, int64_t llPurchase, int64_t llPayment,
            int iInstalments) {
  return {std::to_string(iReversal), std::to_string(iReprint), std::to_string(iCopy), std::to_string(iLinkedCoo),
          std::to_string(llPurchase), std::to_string(llPayment), std::to_string(iInstalments)};
}

class MfdCreditVoucherTest : public ::testing::Test {
 protected:
  MfdCreditVoucherTest() { MakeFolders(m_env.Host("\\dumps")); }

  stMfdRunStatus Run(eMfdGeneration eGen, const Bytes& dump,
                     CRecordingMfdFanOut::eMode eMode = CRecordingMfdFanOut::kCheck) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    m_fanOut = std::make_unique<CRecordingMfdFanOut>(eMode);
    if (eGen == eMfdGeneration::Default) {
      m_pParser = std::make_unique<CMfdParser>(m_fanOut.get());
    } else {
      m_pParser = std::make_unique<CMfdParser3>(m_fanOut.get());
    }
    return m_pParser->ParseFile("\\dumps\\mfd.bin", 1);
  }
  // The day opening and a coupon of one item of 10.00 paid 4.00 in cash and 6.00 on the
  // linked means 3.
  static void StartWithCoupon(CMfdDumpBuilder& b) {
    if (b.Generation() == eMfdGeneration::Gen3) {
      b.Gen3Header('4');
    } else {
      b.FileHeader('M', 2, 'D');
    }
    b.EcfIdentification({100, 100}).UserIdentification({100, 200}).DayOpening({101, 28800}, {101, 28860});
    stMfdItem item;
    item.llUnitPrice = 1000;
    b.BeginCupom({101, 29000}).Item(item).Payment(1, 400).Payment(3, 600).EndCupom({101, 29010});
  }
  // A default-generation voucher written by hand: head kind, seconds, link, instalments,
  // distance (reversals), its lines (count byte 0) and the bytes after its end.
  static Bytes RawVoucher(int iKind, int iSeconds, int iLinked, int iInstalments, int iDistance,
                          const std::vector<std::string>& lines = {}, const Bytes& after = "") {
    Bytes s = MfdLe(6, 2) + MfdLe(iKind, 1) + MfdLe(iSeconds, 2) + MfdLe(iLinked, 2) + MfdLe(iInstalments, 1);
    if (iKind == 4) s += MfdLe(iDistance, 2);
    for (const std::string& l : lines) s += MfdLe(1992, 2) + MfdLe(0, 1) + MfdText(l);
    return s + MfdLe(1154, 2) + MfdLe(0, 1) + MfdLe(iSeconds + 5, 2) + after;
  }
  std::vector<std::string> Calls(const std::string& sName) const {
    std::vector<std::string> out;
    for (const std::string& s : m_fanOut->Calls()) {
      if (s.rfind(sName + "(", 0) == 0) out.push_back(s);
    }
    return out;
  }
  int32_t Counter(E eCounter) const { return m_pParser->iCounter(eCounter); }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  std::unique_ptr<CRecordingMfdFanOut> m_fanOut;
  std::unique_ptr<CMfdParserCore> m_pParser;
};

TEST_F(MfdCreditVoucherTest, VoucherOfALinkedPaymentWithACopy) {
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    const bool bGen3 = eGen == eMfdGeneration::Gen3;
    SCOPED_TRACE(bGen3 ? "gen3" : "default");
    CMfdDumpBuilder b(eGen);
    StartWithCoupon(b);
    const int iCouponCoo = b.Counters().iCoo;
    b.CreditVoucher({101, 29100}, {101, 29110}, 1, 2, {"CARTAO 1234", "VIA CLIENTE"}, 1).EndKO();
    ASSERT_EQ(Run(eGen, b.Data()).eResult, eMfdRunResult::kCompleted);

    const stLedgerCounters& ledger = b.Ledger().documents.back().counters;
    EXPECT_EQ(Counter(E::kCoo), ledger.iCoo);
    EXPECT_EQ(Counter(E::kGnf), ledger.iGnf);
    EXPECT_EQ(Counter(E::kCdc), ledger.iCdc);
    EXPECT_EQ(Counter(E::kCdc), 1);

    const std::vector<std::string> linked = Calls("MirrorLinkedDocument");
    const std::vector<std::string> xml = Calls("XmlLinkedDocument");
    ASSERT_EQ(linked.size(), 2u);
    ASSERT_EQ(xml.size(), 2u);
    EXPECT_EQ(LinkedFields(linked[0]), Fields(0, 0, 1, iCouponCoo, 1000, 600, 2));
    EXPECT_EQ(ArgsOf(linked[0])[1], std::to_string(ledger.iCoo));
    EXPECT_EQ(ArgsOf(linked[0])[2], "32");
    // The copy repeats the voucher's numbers. The default generation's copy at the voucher's
    // own time (mark 1) is a reprint; generation 3's copy kind 3 is the second copy.
    EXPECT_EQ(ArgsOf(linked[1])[1], std::to_string(ledger.iCoo));
    EXPECT_EQ(LinkedFields(linked[1]), bGen3 ? Fields(0, 0, 2, iCouponCoo, 1000, 600, 2)
                                             : Fields(0, 1, 1, iCouponCoo, 1000, 600, 2));
    EXPECT_EQ(LinkedFields(xml[1]), LinkedFields(linked[1]));

    const std::vector<std::string> headers = Calls("MirrorDocHeader");
    EXPECT_NE(headers.back().find("\"Cartao Credito\")"), std::string::npos) << headers.back();
    const std::vector<std::string> lines = Calls("MirrorTextBlock");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("\"CARTAO 1234\""), std::string::npos);
    EXPECT_EQ(lines[2], lines[0]);
    const std::vector<std::string> others = Calls("CtpOtherDocument");
    // The voucher's CC line, and generation 3's... none for a copy.
    ASSERT_EQ(others.size(), 2u);  // the day opening's and the voucher's
    EXPECT_NE(others.back().find(", 0, 1, 0, \"CC\""), std::string::npos) << others.back();
  }
}

TEST_F(MfdCreditVoucherTest, DefaultEmissionTestSkipsVouchersAlreadyEmitted) {
  struct stCase {
    const char* szName;
    int iKind;
    int iSeconds;
    bool bEmitted;
  } kCases[] = {
      {"same instant", 0, 29100, false},
      {"same instant, head kind 1", 1, 29100, true},
      {"one second later", 0, 29101, true},
      {"earlier", 0, 29099, false},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    StartWithCoupon(b);
    b.Raw(RawVoucher(0, 29100, 1, 1, 0, {"A"}) + RawVoucher(c.iKind, c.iSeconds, 1, 1, 0, {"B"})).EndKO();
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(Calls("MirrorLinkedDocument").size(), c.bEmitted ? 2u : 1u);
    EXPECT_EQ(Calls("MirrorTextBlock").size(), c.bEmitted ? 2u : 1u);
    EXPECT_EQ(Counter(E::kCdc), c.bEmitted ? 2 : 1);
  }
  // Two vouchers of kind 1 at one instant: the second is skipped.
  CMfdDumpBuilder b(eMfdGeneration::Default);
  StartWithCoupon(b);
  b.Raw(RawVoucher(0, 29100, 1, 1, 0) + RawVoucher(1, 29100, 1, 1, 0) + RawVoucher(1, 29100, 1, 1, 0)).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(Counter(E::kCdc), 2);
}

TEST_F(MfdCreditVoucherTest, ReversalTakesBackTheVoucherOfItsSlot) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  StartWithCoupon(b);
  const int iCoupon = b.Counters().iCoo;
  // Vouchers at COO +1 and +2; a reversal with distance 0 and instalments 2 takes back slot 1's,
  // and its further copy (mark 0) repeats it as copy 2; a second reversal finds slot 1 taken
  // back and takes slot 0's.
  const Bytes copy = MfdLe(1160, 2) + MfdLe(0, 1) + MfdLe(29300, 2) + MfdLe(29305, 2);
  b.Raw(RawVoucher(0, 29100, 1, 1, 0) + RawVoucher(0, 29200, 1, 1, 0) + RawVoucher(4, 29250, 1, 2, 0, {}, copy) +
        RawVoucher(4, 29400, 1, 2, 0))
      .EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  const std::vector<std::string> linked = Calls("MirrorLinkedDocument");
  ASSERT_EQ(linked.size(), 5u);
  const int iReversalCoo = iCoupon + 3;
  EXPECT_EQ(LinkedFields(linked[2]), Fields(1, 0, 1, iReversalCoo - 1, 0, 600, 0));
  EXPECT_EQ(ArgsOf(linked[3])[1], std::to_string(iReversalCoo));  // the copy repeats the COO
  EXPECT_EQ(LinkedFields(linked[3]), Fields(1, 0, 2, iCoupon + 2, 0, 600, 0));
  EXPECT_EQ(LinkedFields(linked[4]), Fields(1, 0, 1, iReversalCoo, 0, 600, 0));
  EXPECT_EQ(m_pParser->Coupon().vouchers.aaiCoo[2][0], -1);
  EXPECT_EQ(m_pParser->Coupon().vouchers.aaiCoo[2][1], -1);
  EXPECT_EQ(m_pParser->Coupon().vouchers.iReversals, 2);
  EXPECT_EQ(Counter(E::kCdc), 4);

  // A distance names the voucher by COO.
  CMfdDumpBuilder d(eMfdGeneration::Default);
  StartWithCoupon(d);
  d.Raw(RawVoucher(0, 29100, 1, 1, 0) + RawVoucher(4, 29250, 1, 1, 1)).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, d.Data()).eResult, eMfdRunResult::kCompleted);
  ASSERT_EQ(Calls("MirrorLinkedDocument").size(), 2u);
  EXPECT_EQ(LinkedFields(Calls("MirrorLinkedDocument")[1]), Fields(1, 0, 1, iCoupon + 1, 0, 600, 0));
}

TEST_F(MfdCreditVoucherTest, CopyMarksOfTheDefaultGeneration) {
  // Mark 0 adds a copy, mark 2 starts again at 1 and appends its COO; the mirror's reprint mark
  // is mark != 0, the XML's mark == 1. Kind 2 keeps the counters as stepped.
  struct stCase {
    int iFlags;
    int iCopy, iMirrorReprint, iXmlReprint;
    bool bOtherDocument;
    int iCooStep;
  } kCases[] = {{0x00, 2, 0, 0, false, 0}, {0x06, 1, 1, 0, true, 0}, {0x01, 1, 1, 1, false, 0},
                {0x02, 1, 1, 0, true, 1}};
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.iFlags);
    CMfdDumpBuilder b(eMfdGeneration::Default);
    StartWithCoupon(b);
    const int iCoupon = b.Counters().iCoo;
    const Bytes copy = MfdLe(1160, 2) + MfdLe(c.iFlags, 1) + MfdLe(29300, 2) + MfdLe(29305, 2);
    b.Raw(RawVoucher(1, 29100, 1, 3, 0, {"L"}, copy)).EndKO();
    ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
    const std::vector<std::string> linked = Calls("MirrorLinkedDocument");
    ASSERT_EQ(linked.size(), 2u);
    EXPECT_EQ(LinkedFields(linked[1]), Fields(0, c.iMirrorReprint, c.iCopy, iCoupon, 1000, 600, 3));
    EXPECT_EQ(LinkedFields(Calls("XmlLinkedDocument")[1]), Fields(0, c.iXmlReprint, c.iCopy, iCoupon, 1000, 600, 3));
    EXPECT_EQ(Counter(E::kCoo), iCoupon + 1 + c.iCooStep);
    EXPECT_EQ(Calls("CtpOtherDocument").size(), c.bOtherDocument ? 3u : 2u);
    EXPECT_EQ(Calls("MirrorTextBlock").size(), 2u);
    EXPECT_EQ(m_pParser->Coupon().vouchers.aiCount[2], c.iFlags & 2 ? 2 : 1);
  }
}

TEST_F(MfdCreditVoucherTest, Generation3KindsAndCopyKinds) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  StartWithCoupon(b);
  const int iCoupon = b.Counters().iCoo;
  b.CreditVoucher({101, 29100}, {101, 29110}, 1, 1, {"V1"});
  b.CreditVoucherAgain({101, 29200}, {101, 29210}, 1, 1, {"V2"});
  // A copy of kind 4 is a reprint; then a reversal naming the first voucher's COO.
  b.Template(1160).Le(0, 1).Le(101, 2).Le(29300, 4).Le(101, 2).Le(29310, 4).Le(4, 1);
  b.CreditVoucherReversal({101, 29400}, {101, 29410}, 1, 2).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Gen3, b.Data()).eResult, eMfdRunResult::kCompleted);
  const std::vector<std::string> linked = Calls("MirrorLinkedDocument");
  ASSERT_EQ(linked.size(), 4u);
  EXPECT_EQ(LinkedFields(linked[1]), Fields(0, 0, 1, iCoupon, 1000, 600, 1));
  EXPECT_EQ(LinkedFields(linked[2]), Fields(0, 1, 1, iCoupon, 1000, 600, 1));
  EXPECT_EQ(LinkedFields(linked[3]), Fields(1, 0, 1, iCoupon + 1, 0, 600, 0));
  // The new voucher for the same payment prints the kept lines first, its copy all of them.
  std::vector<std::string> texts;
  for (const std::string& s : Calls("MirrorTextBlock")) texts.push_back(ArgsOf(s)[3]);
  EXPECT_EQ(texts, (std::vector<std::string>{"\"V1\"", "\"V1\"", "\"V2\"", "\"V1\"", "\"V2\""}));
  EXPECT_EQ(Counter(E::kCoo), b.Counters().iCoo);
  EXPECT_EQ(Counter(E::kCdc), b.Counters().iCdc);
}

TEST_F(MfdCreditVoucherTest, LinksThatNameNoPaymentAndFullTables) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  StartWithCoupon(b);
  Bytes vouchers = RawVoucher(0, 29100, 0, 1, 0) + RawVoucher(0, 29101, 300, 1, 0) +
                   RawVoucher(4, 29102, 1, 0, 0);  // instalments 0, distance 0: COO 0
  for (int i = 0; i < 60; ++i) vouchers += RawVoucher(0, 29200 + i, 1, 1, 0);
  vouchers += RawVoucher(4, 29300, 1, 255, 0);  // past the 50 slots: the last one kept
  b.Raw(vouchers).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data()).eResult, eMfdRunResult::kCompleted);
  const std::vector<std::string> linked = Calls("MirrorLinkedDocument");
  ASSERT_EQ(linked.size(), 64u);
  const std::vector<std::string> headers = Calls("MirrorDocHeader");
  EXPECT_NE(headers[headers.size() - 64].find("\"\")"), std::string::npos);
  EXPECT_EQ(LinkedFields(linked[0]).at(5), "0");
  EXPECT_EQ(LinkedFields(linked[1]).at(5), "0");
  const stMfdCreditVouchers& v = m_pParser->Coupon().vouchers;
  EXPECT_EQ(v.aiCount[2], 50);
  const int iFirst = m_pParser->Coupon().last.iCoo + 4;
  EXPECT_EQ(v.aaiCoo[2][0], iFirst);
  EXPECT_EQ(v.aaiCoo[2][49], -1);  // the reversal took back the 50th
  for (int i = 0; i < kMfdVoucherMeans; ++i) {
    EXPECT_EQ(v.aiCount[i], i == 2 ? 50 : 0);
  }
}

TEST_F(MfdCreditVoucherTest, CopiesResendAtMostTheStoredLines) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  StartWithCoupon(b);
  std::vector<std::string> lines(400, "LINHA");
  lines.push_back("FORA");
  Bytes copies;
  // Each copy a second later than the one before: every one is emitted and resends the lines.
  for (int i = 1; i <= 1000; ++i) copies += MfdLe(1160, 2) + MfdLe(0, 1) + MfdLe(29100 + i, 2) + MfdLe(29100 + i, 2);
  Bytes voucher = RawVoucher(1, 29100, 1, 1, 0, lines, copies);
  b.Raw(voucher).EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, b.Data(), CRecordingMfdFanOut::kCount).eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(m_pParser->Coupon().voucherLines.size(), 400u);
  EXPECT_EQ(Counter(E::kCdc), 1);  // every copy repeats the voucher's numbers
  // The voucher and each copy send the 400 stored lines, the 401st never; each copy adds its
  // header, records and footer (fewer than ten calls).
  const long long llLines = 2LL * 400 * 1001;
  EXPECT_GE(m_fanOut->CallCount(), llLines);
  EXPECT_LT(m_fanOut->CallCount(), llLines + 10 * 1001 + 200);

  CMfdDumpBuilder c(eMfdGeneration::Default);
  StartWithCoupon(c);
  c.Raw(MfdLe(6, 2) + MfdLe(0, 1) + MfdLe(29100, 2) + MfdLe(1, 2) + MfdLe(1, 1) + MfdLe(1992, 2) + MfdLe(3, 1) +
        MfdText("X") + MfdLe(1154, 2) + MfdLe(0, 1) + MfdLe(29105, 2))
      .EndKO();
  ASSERT_EQ(Run(eMfdGeneration::Default, c.Data()).eResult, eMfdRunResult::kCompleted);
  std::vector<std::string> texts;
  for (const std::string& s : Calls("MirrorTextBlock")) texts.push_back(ArgsOf(s)[3]);
  EXPECT_EQ(texts, (std::vector<std::string>{"\" \"", "\" \"", "\" \"", "\"X\""}));
}

TEST_F(MfdCreditVoucherTest, UnknownBodyTemplateStopsTheVoucher) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  StartWithCoupon(b);
  b.Raw(MfdLe(6, 2) + MfdLe(0, 1) + MfdLe(29100, 2) + MfdLe(1, 2) + MfdLe(1, 1) + MfdLe(1000, 2)).EndKO();
  const stMfdRunStatus status = Run(eMfdGeneration::Default, b.Data());
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.wTemplate, 1000);
  EXPECT_EQ(Calls("MirrorDocFooter").size(), 2u);  // the day opening's and the coupon's
}

}  // namespace
}  // namespace norvane::test
