// The generation 4 credit or debit voucher: the linked payment of the last coupon it names, its
// kinds (first, reprint, further), its line store and its further printed copies.
#include <gtest/gtest.h>

#include <string>

#include "mfd4_cupom_fixture.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

class Mfd4CreditVoucherTest : public Mfd4CupomFixture {};

// A coupon of 20,00 paid 5,00 in cash and 15,00 on the linked means 2 ("Cartao").
Bytes LinkedCoupon() { return Coupon(Item756("P1", 'a', 1000, 2000) + Payment(1, 500) + Payment(2, 1500)); }

// Template 6 around a body; the end template 1154 and its closing stamp follow it.
Bytes Voucher(int iKind, int iLinked, const Bytes& body, int iValue = 0, int iInstalments = 1) {
  return Le16(6) + '\0' + Le16(kStartDay) + Le(37000, 4) + static_cast<char>(iKind) + Le16(iLinked) +
         static_cast<char>(iInstalments) + Le(static_cast<uint64_t>(iValue), 4) + body + Le16(1154) + '\0' +
         Le16(kEndDay) + Le(37060, 4);
}
Bytes Line(const std::string& sText) { return Le16(1993) + '\x01' + Text(sText); }
// A further printed copy of the kind, with its two stamps.
Bytes Copy(int iKind, int iSeconds) {
  return Le16(1160) + '\0' + Le16(kStartDay) + Le(static_cast<uint64_t>(iSeconds), 4) + Le16(kEndDay) +
         Le(static_cast<uint64_t>(iSeconds + 30), 4) + static_cast<char>(iKind);
}

TEST_F(Mfd4CreditVoucherTest, CopiesOfKind3AreNumberedOnAndStepNoCounter) {
  const Bytes dump = Header() + ShopSetup() + LinkedCoupon() + Voucher(0, 1, Line("VIA CLIENTE")) + Copy(3, 37100) +
                     Copy(3, 37200) + "KO";
  ASSERT_EQ(Run(dump).eResult, eMfdRunResult::kCompleted);
  // COO 2 the coupon, 3 the voucher; the copies print under the voucher's counters.
  EXPECT_EQ(CallsOf("MirrorLinkedDocumentC"),
            (Calls{"MirrorLinkedDocumentC(8000, 3, 32, 0, 0, 1, 2, 2000, 1500, 1, 1, \"Cartao\")",
                   "MirrorLinkedDocumentC(8000, 3, 32, 0, 0, 2, 2, 2000, 1500, 1, 1, \"Cartao\")",
                   "MirrorLinkedDocumentC(8000, 3, 32, 0, 0, 3, 2, 2000, 1500, 1, 1, \"Cartao\")"}));
  EXPECT_EQ(CallsOf("XmlLinkedDocument").size(), 3u);
  const stMfd4Counters& c = m_pParser->Counters();
  EXPECT_EQ(c.ai[kTotalsCooBC], 3);
  EXPECT_EQ(c.ai[kTotalsGnfBC], 1);
  EXPECT_EQ(c.ai[kTotalsCdcBC], 1);
  // Each copy prints the stored line again; only the voucher itself has its E16 and R06.
  size_t nLines = 0;
  for (const std::string& s : CallsOf("MirrorTextBlock")) nLines += s.find("VIA CLIENTE") != std::string::npos;
  EXPECT_EQ(nLines, 3u);
  ASSERT_EQ(CallsOf("CtpOtherDocument").size(), 1u);
  EXPECT_NE(CallsOf("CtpOtherDocument")[0].find("\"CC\""), std::string::npos);
  EXPECT_EQ(CallsOf("PafOtherDocument").size(), 1u);
  EXPECT_EQ(m_pParser->CreditVoucher().iCopy, 3);
  EXPECT_EQ(m_pParser->CreditVoucher().allLastAmount[1], 1500);
}

TEST_F(Mfd4CreditVoucherTest, ReprintAndFurtherVoucherCarryTheirOwnValues) {
  const Bytes dump = Header() + ShopSetup() + LinkedCoupon() + Voucher(0, 1, Line("A")) + Voucher(1, 1, "", 3) +
                     Voucher(2, 1, "") + "KO";
  ASSERT_EQ(Run(dump).eResult, eMfdRunResult::kCompleted);
  // The reprint shows the reprinted voucher's COO (v) and the means' last voucher amount, no
  // title; the further voucher counts 2.
  EXPECT_EQ(CallsOf("MirrorLinkedDocumentC"),
            (Calls{"MirrorLinkedDocumentC(8000, 3, 32, 0, 0, 1, 2, 2000, 1500, 1, 1, \"Cartao\")",
                   "MirrorLinkedDocumentC(8000, 4, 32, 1, 0, 1, 3, 0, 1500, 0, 1, \"\")",
                   "MirrorLinkedDocumentC(8000, 5, 32, 0, 0, 1, 2, 2000, 1500, 1, 2, \"Cartao\")"}));
  EXPECT_EQ(m_pParser->CreditVoucher().iReprintCount, 1);
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsCdcBC], 3);
  // A new coupon clears the reprint count and the last amounts.
  ASSERT_EQ(Run(dump.substr(0, dump.size() - 2) + LinkedCoupon() + "KO").eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(m_pParser->CreditVoucher().iReprintCount, 0);
  EXPECT_EQ(m_pParser->CreditVoucher().allLastAmount[1], 0);
}

TEST_F(Mfd4CreditVoucherTest, LinkedIndexNamingNoLinkedPaymentGivesAnEmptyMeans) {
  // The coupon has one linked payment: 0, 2 and 65,535 name none.
  for (int iLinked : {0, 2, 65535}) {
    SCOPED_TRACE(iLinked);
    ASSERT_EQ(Run(Header() + ShopSetup() + LinkedCoupon() + Voucher(0, iLinked, "") + "KO").eResult,
              eMfdRunResult::kCompleted);
    EXPECT_EQ(CallsOf("MirrorLinkedDocumentC"),
              Calls{"MirrorLinkedDocumentC(8000, 3, 32, 0, 0, 1, 2, 2000, 0, 1, 1, \"\")"});
    for (int64_t ll : m_pParser->CreditVoucher().allLastAmount) EXPECT_EQ(ll, 0);
  }
}

TEST_F(Mfd4CreditVoucherTest, OptionalBlocksBeforeTheBodyAreRead) {
  const Bytes before = Le16(1883) + Text("MARIA") + Customer("123", "JOSE") + Le16(1958) + Le16(7) + '\x01' +
                       Le16(1963) + Le16(7) + Bytes(6, '\x09') + Le16(1951) + Text("SEPARADO");
  ASSERT_EQ(Run(Header() + ShopSetup() + LinkedCoupon() + Voucher(0, 1, Line("X"), 0, 3).insert(17, before) + "KO")
                .eResult,
            eMfdRunResult::kCompleted);
  EXPECT_STREQ(m_pParser->Owner().szOperator, "MARIA");
  EXPECT_STREQ(m_pParser->Owner().szSeparatedText, "SEPARADO");
  EXPECT_EQ(CallsOf("MirrorLinkedDocumentC"),
            Calls{"MirrorLinkedDocumentC(8000, 3, 32, 0, 0, 1, 2, 2000, 1500, 3, 1, \"Cartao\")"});
}

TEST_F(Mfd4CreditVoucherTest, TheLineStoreHolds400Lines) {
  Bytes body;
  for (int i = 1; i <= 401; ++i) body += Line("L" + std::to_string(i));
  ASSERT_EQ(Run(Header() + ShopSetup() + LinkedCoupon() + Voucher(0, 1, body) + Copy(3, 37100) + "KO").eResult,
            eMfdRunResult::kCompleted);
  size_t nLast = 0, n400 = 0;
  for (const std::string& s : CallsOf("MirrorTextBlock")) {
    nLast += s.find("\"L401\"") != std::string::npos;
    n400 += s.find("\"L400\"") != std::string::npos;
  }
  EXPECT_EQ(nLast, 0u);
  EXPECT_EQ(n400, 2u);
  EXPECT_EQ(m_pParser->CreditVoucher().iLines, 400);
}

TEST_F(Mfd4CreditVoucherTest, AnUnknownTemplateOrTheEndOfTheDataEndsTheRunWithAReport) {
  const Bytes start = Header() + ShopSetup() + LinkedCoupon();
  const Bytes voucher = Voucher(0, 1, Line("A") + Le16(1700));
  EXPECT_EQ(Run(start + voucher + "KO").eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_NE(Report(), "");
  EXPECT_EQ(CallsOf("CtpOtherDocument").size(), 0u);
  // Cut inside its body: the zeros past the data end it too.
  const Bytes cut = Voucher(0, 1, Line("A"));
  EXPECT_EQ(Run(start + cut.substr(0, cut.size() - 9)).eResult, eMfdRunResult::kUnreadableTemplate);
  // A whole voucher with its copy, then the stream's end, is read whole.
  EXPECT_EQ(Run(start + cut + Copy(3, 37100) + "KO").eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(CallsOf("MirrorLinkedDocumentC").size(), 2u);
}

}  // namespace
}  // namespace norvane::test::mfd4
