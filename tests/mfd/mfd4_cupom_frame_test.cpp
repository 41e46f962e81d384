// The generation 4 Cupom Fiscal as a frame: its start, its sub-templates in their order, the
// texts and values it carries, its end, and the day opening that introduces a day's first coupon.
#include <gtest/gtest.h>

#include <string>

#include "mfd4_cupom_fixture.h"
#include "mirror/mirror_blocks.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

const Calls kCouponStart = {"CtpFlushCouponExt", "CtpFlushItems",  "CtpFlushVoucher", "CtpFlushVoucherItems",
                            "CtpFlushPayments",  "PafFlushCoupon", "PafFlushItems",   "PafFlushPayments",
                            "SpedC460"};
const Calls kCouponEnd = {"MirrorSeparatedTextC", "MirrorDocFooter", "XmlDocFooter"};
const Calls kCouponStaging = {"CtpStageCouponExt", "SpedStageCoupon", "PafStageCoupon"};

Calls Joined(std::initializer_list<Calls> parts) {
  Calls out;
  for (const Calls& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The names from the first coupon's start up to the run's closing records.
Calls CouponNames(const Calls& all) {
  Calls names = Names(all);
  Calls out;
  bool bIn = false;
  for (const std::string& s : names) {
    if (s == "CtpFlushCouponExt") bIn = true;
    if (s == "CtpSetEcfIdentification") break;
    if (bIn) out.push_back(s);
  }
  return out;
}

class Mfd4CupomFrameTest : public Mfd4CupomFixture {};

TEST_F(Mfd4CupomFrameTest, ACouponSendsItsRecordsInOrderAndStagesItsClosing) {
  // 2.000 units at 10,00 (rate 'a', 18,00%) paid with 50,00 in money.
  ASSERT_EQ(Run(Header() + ShopSetup() + Coupon(Item756("P1", 'a', 1000, 2000) + Payment(1, 5000)) + "KO").eResult,
            eMfdRunResult::kCompleted);
  EXPECT_EQ(CouponNames(AllCalls()),
            Joined({kCouponStart,
                    {"MirrorDocHeader", "XmlDocHeader", "MirrorItemC", "XmlItemC", "CtpStageItem", "PafStageItem",
                     "MirrorTotal", "XmlTotal", "MirrorPaymentC", "XmlPayment", "CtpStagePayment", "PafStagePayment",
                     "MirrorChange", "XmlChange"},
                    kCouponEnd,
                    kCouponStaging}));
  // The configuration record stepped the COO to 1: the coupon is COO 2 and CCF 1.
  EXPECT_EQ(CallsOf("MirrorItemC"),
            Calls{R"(MirrorItemC(8000, 2, 1, {2, 1, "P1", "ARROZ", 2000, 3, "", 1000, 2, "T18,00%", 0, 2000}))"});
  EXPECT_EQ(CallsOf("XmlItemC"),
            Calls{R"(XmlItemC(8000, 2, 2, 1, {2, 1, "P1", "ARROZ", 2000, 3, "", 1000, 2, "T18,00", 0, 2000}))"});
  EXPECT_EQ(CallsOf("CtpStageItem"),
            Calls{R"(CtpStageItem(8000, 1, {"", 0, "", "000002", "000001", "1", "P1", "ARROZ", 2000, "", 1000, 0, 0, )"
                  R"(2000, "01T1800", 'N', "", "", "        ", 'T', '3', '2'}))"});
  EXPECT_EQ(CallsOf("PafStageItem"),
            Calls{R"(PafStageItem(8000, 1, {"", 0, "", "000002", "000001", "1", "P1", "ARROZ", 2000, "", 1000, 0, 0, )"
                  R"(2000, "01T1800", 'N', "", "", "", 'T', '3', '2'}))"});
  EXPECT_EQ(CallsOf("MirrorTotal"), Calls{"MirrorTotal(8000, 2, 1, 1, 2000)"});
  EXPECT_EQ(CallsOf("MirrorPaymentC"), Calls{R"(MirrorPaymentC(8000, 2, 1, 1, "Dinheiro", "", "", 5000))"});
  EXPECT_EQ(CallsOf("CtpStagePayment"),
            Calls{R"(CtpStagePayment(8000, 1, {"", 0, "", 2, 1, 0, "Dinheiro", 5000, 'N', 0}))"});
  EXPECT_EQ(CallsOf("MirrorChange"), Calls{"MirrorChange(8000, 2, 1, 1, 3000)"});
  EXPECT_EQ(CallsOf("XmlChange"), Calls{"XmlChange(2, 8000, 2, 1, 1, 3000)"});
  EXPECT_EQ(CallsOf("MirrorSum"), Calls{});  // one payment: no Sum
  // Day 9000 is 2024-08-22.
  EXPECT_EQ(CallsOf("CtpStageCouponExt"),
            Calls{R"(CtpStageCouponExt(8000, 1, {"", 0, "", 1, 2, "20240822", 2000, 0, 'V', 0, 'V', 2000, 'N', 0, )"
                  R"(0, "", ""}, "", "", ""))"});
  EXPECT_EQ(CallsOf("SpedStageCoupon"), Calls{R"(SpedStageCoupon(2, 9000, 2000, "", ""))"});

  const stMfd4Accounts& acc = m_pParser->Accounts();
  EXPECT_EQ(acc.llGrandTotal, 2000);
  EXPECT_EQ(acc.allDay[kMfd4DayGrossSales], 2000);
  EXPECT_EQ(acc.allDay[kMfd4DayIssNetSales], 0);  // a 'T' rate is ICMS
  EXPECT_EQ(acc.allDay[kMfd4DayChange], 3000);
  EXPECT_EQ(acc.aTax[0].llDayTotal, 2000);
  EXPECT_EQ(acc.aPayment[0].llAmount, 5000);
  const stMfd4CouponDocument& coupon = m_pParser->Coupon();
  EXPECT_EQ(coupon.llCouponSubtotal, 2000);
  const stMfd4CouponPayments& p = coupon.payments;
  EXPECT_EQ(p.iCouponOpen, 1);
  EXPECT_EQ(p.iCoo, 2);
  EXPECT_EQ(p.iCcf, 1);
  EXPECT_EQ(p.iPaymentCount, 1);
  EXPECT_EQ(p.iMeansIndex[0], 0);
  EXPECT_EQ(p.llPaymentAmount[0], 5000);
  EXPECT_EQ(p.llCouponTotal, 2000);
  EXPECT_EQ(p.llChange, 3000);
  EXPECT_EQ(p.iLinkedCount, 0);
}

TEST_F(Mfd4CupomFrameTest, TheNextCouponWritesWhatThePreviousStagedAndHandsOffItsItems) {
  ASSERT_EQ(Run(Header() + ShopSetup() + Coupon(Item756("P1", 'a', 1000, 2000) + Item756("P2", 'C', 150, 1000)) +
                Coupon("") + "KO")
                .eResult,
            eMfdRunResult::kCompleted);
  const Calls all = AllCalls();
  // The second coupon's start: the flushes, then the first coupon's items under its COO 2.
  size_t nSecond = 0;
  for (size_t i = 0, nSeen = 0; i < all.size(); ++i) {
    if (all[i] == "CtpFlushCouponExt()" && ++nSeen == 2) nSecond = i;
  }
  ASSERT_NE(nSecond, 0u);
  const Calls second(all.begin() + static_cast<long>(nSecond), all.end());
  EXPECT_EQ(Names(Calls(second.begin(), second.begin() + 13)),
            Joined({Calls(kCouponStart.begin(), kCouponStart.end() - 1),
                    {"SinAddDocument", "SpedStoreDocument", "SinAddDocument", "SpedStoreDocument", "SpedC460"}}));
  EXPECT_NE(second[8].find("\"P1\""), std::string::npos) << second[8];
  EXPECT_NE(second[10].find("\"P2\""), std::string::npos) << second[10];
  // ISS item 'C' (1,50 x 1.000): ISS net sales, not ICMS.
  EXPECT_EQ(m_pParser->Accounts().allDay[kMfd4DayIssNetSales], 150);
  EXPECT_EQ(m_pParser->Accounts().allDay[kMfd4DayGrossSales], 2150);
  // The second coupon cleared the table and the coupon's amounts.
  EXPECT_EQ(m_pParser->ItemTable()[1].szCode[0], '\0');
  EXPECT_EQ(m_pParser->Coupon().llCouponSubtotal, 0);

  // A coupon of three items, then one of a single item: the third coupon hands off that one item
  // alone, nothing of the first coupon's.
  ASSERT_EQ(Run(Header() + ShopSetup() +
                Coupon(Item756("P1", 'a', 100, 1000) + Item756("P2", 'a', 100, 1000) + Item756("P3", 'a', 100, 1000)) +
                Coupon(Item756("Q1", 'b', 100, 1000)) + Coupon("") + "KO")
                .eResult,
            eMfdRunResult::kCompleted);
  const Calls sintegra = CallsOf("SinAddDocument");
  ASSERT_EQ(sintegra.size(), 4u);
  EXPECT_NE(sintegra[3].find("\"Q1\""), std::string::npos) << sintegra[3];
}

TEST_F(Mfd4CupomFrameTest, ACouponEndingAtOnceSendsNoHeaderButItsTrailerExtraCouponAndStaging) {
  ASSERT_EQ(Run(Header() + ShopSetup() + Coupon("", 1) + "KO").eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(CouponNames(AllCalls()),
            Joined({kCouponStart, kCouponEnd, {"MirrorExtraCoupon", "XmlExtraCoupon"}, kCouponStaging}));
  const std::string sExtra = CallsOf("MirrorExtraCoupon").at(0);
  EXPECT_EQ(sExtra.substr(0, sExtra.find('#')), "MirrorExtraCoupon(8000, 1, 1, ");
  EXPECT_NE(sExtra.find(", 9000, 36100, 0, #"), std::string::npos) << sExtra;
  const auto& id = m_fanOut->Block<stMirrorDocIdC>(BlockAt(sExtra, 0));
  EXPECT_STREQ(id.szCnpj, "12345678000199");
  EXPECT_STREQ(id.szIe, "IE 1");
  EXPECT_STREQ(id.szIm, "IM 2");
  EXPECT_STREQ(id.szCompanyLine[0], "");
  EXPECT_EQ(m_fanOut->Block<stMirrorCountersBC>(BlockAt(sExtra, 1)).iCoo, 1);
  // Without a header the coupon holds nothing: its closing carries the counters as they were.
  EXPECT_EQ(CallsOf("SpedStageCoupon"), Calls{R"(SpedStageCoupon(1, 9000, 0, "", ""))"});
}

TEST_F(Mfd4CupomFrameTest, AValueOf22BytesIsStoredWithoutSendingTheHeader) {
  Bytes value;
  for (int i = 0; i < 22; ++i) value += static_cast<char>(0xA0 + i);
  struct stCase {
    const char* szName;
    Bytes body;
    bool bHeader;
  };
  const stCase cases[] = {
      {"the value alone", Le16(1953) + value, false},
      {"the value, then an operator", Le16(1953) + value + Le16(1883) + Text("ANA"), true},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    ASSERT_EQ(Run(Header() + ShopSetup() + Coupon(c.body) + "KO").eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(CallsOf("MirrorDocHeader").size(), c.bHeader ? 1u : 0u);
    EXPECT_STREQ(m_pParser->ValueHex(), "A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5");
  }
  EXPECT_STREQ(m_pParser->Owner().szOperator, "ANA");
}

TEST_F(Mfd4CupomFrameTest, ACustomerBeforeTheHeaderIsInItAndOneAfterItIsInTheTrailer) {
  struct stCase {
    const char* szName;
    Bytes body;
    const char* szInHeader;
    const char* szInTrailer;
    const char* szStaged;  // whenever it came, the customer is the staged coupon's buyer
  };
  const stCase cases[] = {
      {"before", Customer("111", "JOAO") + Item756("P1", 'a', 100, 1000), "111", "", R"(SpedStageCoupon(2, 9000, 100, "111", "JOAO"))"},
      {"after", Item756("P1", 'a', 100, 1000) + Customer("222", "MARIA"), "", "222", R"(SpedStageCoupon(2, 9000, 100, "222", "MARIA"))"},
      // A customer flag other than 1 keeps the block out of the header.
      {"before, flag 0", Customer("333", "JOSE", 0) + Item756("P1", 'a', 100, 1000), "", "", R"(SpedStageCoupon(2, 9000, 100, "333", "JOSE"))"},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    ASSERT_EQ(Run(Header() + ShopSetup() + Coupon(c.body) + "KO").eResult, eMfdRunResult::kCompleted);
    const std::string sHeader = CallsOf("MirrorDocHeader").at(0);
    const std::string sFooter = CallsOf("MirrorDocFooter").at(0);
    EXPECT_STREQ(m_fanOut->Block<stMirrorConsumerC>(BlockAt(sHeader, 1)).szConsumerId, c.szInHeader);
    EXPECT_STREQ(m_fanOut->Block<stMirrorConsumerC>(BlockAt(sFooter, 1)).szConsumerId, c.szInTrailer);
    EXPECT_EQ(CallsOf("SpedStageCoupon"), Calls{c.szStaged});
  }
}

TEST_F(Mfd4CupomFrameTest, TheSameCouponInsideAndOutsideADayOpening) {
  const Bytes body = Item756("P1", 'a', 1000, 2000) + Payment(1, 2000);
  ASSERT_EQ(Run(Header() + ShopSetup() + Coupon(body) + "KO").eResult, eMfdRunResult::kCompleted);
  const Calls outside = CouponNames(AllCalls());
  const Calls outsideItems = CallsOf("MirrorItemC");
  ASSERT_EQ(Run(Header() + ShopSetup() + DayOpening(body) + "KO").eResult, eMfdRunResult::kCompleted);
  Calls inside = CouponNames(AllCalls());
  // The day opening adds the Ato COTEPE period of its day, then the Sintegra company records.
  EXPECT_EQ(inside, Joined({outside, {"CtpTrackPeriod", "SinSetCompany", "Sin10", "Sin11"}}));
  EXPECT_EQ(CallsOf("MirrorItemC"), outsideItems);
  const Calls names = Names(AllCalls());
  size_t nStart = 0;
  while (nStart < names.size() && names[nStart] != "CtpFlushCouponExt") ++nStart;
  ASSERT_GT(nStart, 0u);
  EXPECT_EQ(names[nStart - 1], "ResumeOutput");
  // The day's first COO is the coupon's.
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsNextCooBC], 2);
}

TEST_F(Mfd4CupomFrameTest, DayOpeningsStartTheDayAndSendTheSintegraCompanyRecordsOnce) {
  // A day file writes nothing before its first day opening: the outputs are suspended at the
  // header and resumed by it.
  const Bytes dump = Header('0', "SF") + ShopSetup() + Coupon(Item756("P1", 'a', 100, 1000)) +
                     DayOpening(Item756("P2", 'a', 100, 1000)) + DayOpening(Item756("P3", 'a', 100, 1000)) + "KO";
  Run(dump);
  const Calls names = Names(AllCalls());
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0], "SuspendOutput");
  size_t nResume = 0, nFirstItem = 0, nItems = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == "ResumeOutput" && nResume == 0) nResume = i;
    if (names[i] == "MirrorItemC" && nItems++ == 1) nFirstItem = i;
  }
  EXPECT_LT(nResume, nFirstItem);
  EXPECT_EQ(CallsOf("ResumeOutput").size(), 2u);
  EXPECT_EQ(CallsOf("SinSetCompany"), Calls{R"(SinSetCompany("", "001", "12345678000199", "IE 1"))"});
  EXPECT_EQ(CallsOf("Sin10").size(), 1u);
  EXPECT_EQ(CallsOf("Sin11").size(), 1u);
  // The second day opening cleared the day: only its own item counts (1,00 x 1.000).
  EXPECT_EQ(m_pParser->Accounts().allDay[kMfd4DayGrossSales], 100);
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsNextCooBC], 4);
}

TEST_F(Mfd4CupomFrameTest, FreeTextLinesTravelWithAPaymentOrPrintBeforeAnEventAndAtTheEnd) {
  const Bytes dump = Header() + ShopSetup() +
                     Coupon(Item756("P1", 'a', 1000, 1000) + FreeText("L1") + FreeText("L2") + PowerFail(9000, 50) +
                            FreeText("L3") + FreeText("PAGO") + Payment(1, 1000) + FreeText("FIM")) +
                     "KO";
  ASSERT_EQ(Run(dump).eResult, eMfdRunResult::kCompleted);
  const Calls names = CouponNames(AllCalls());
  const Calls promo = {"MirrorRawLineC", "MirrorPromoMessageC", "XmlPromoMessage", "MirrorPromoMessageExtra",
                       "XmlPromoMessageExtra"};
  EXPECT_EQ(names, Joined({kCouponStart,
                           {"MirrorDocHeader", "XmlDocHeader", "MirrorItemC", "XmlItemC", "CtpStageItem",
                            "PafStageItem"},
                           promo,
                           {"MirrorPowerFail", "XmlPowerFail", "MirrorTotal", "XmlTotal", "MirrorPaymentC",
                            "XmlPayment", "CtpStagePayment", "PafStagePayment"},
                           promo,
                           kCouponEnd,
                           kCouponStaging}));
  const Calls lines = CallsOf("MirrorPromoMessageC");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"(MirrorPromoMessageC(8000, 2, 1, {"L1", "L2", "", "", "", "", "", ""}))");
  EXPECT_EQ(CallsOf("MirrorRawLineC").at(0),
            "MirrorRawLineC(8000, 2, 1, \"" + std::string(57, '-') + "\")");
  EXPECT_EQ(CallsOf("MirrorPowerFail"), Calls{"MirrorPowerFail(8000, 2, 1, 9000, 50)"});
  // The event left the count at 2: "L3" and "PAGO" took lines 3 and 4, and the payment carries
  // lines 1 and 2, which the event cleared.
  EXPECT_EQ(CallsOf("MirrorPaymentC"), Calls{R"(MirrorPaymentC(8000, 2, 1, 1, "Dinheiro", "", "", 1000))"});
  EXPECT_EQ(lines[1], R"(MirrorPromoMessageC(8000, 2, 1, {"FIM", "", "", "", "", "", "", ""}))");
  EXPECT_NE(CallsOf("CtpStageCouponExt").at(0).find("}, \"FIM\", "), std::string::npos);

  // Lines read before a payment are that payment's, and gone for the next one.
  ASSERT_EQ(Run(Header() + ShopSetup() +
                Coupon(Item756("P1", 'a', 1000, 1000) + FreeText("A") + FreeText("B") + FreeText("C") +
                       Payment(1, 500) + Payment(2, 500)) +
                "KO")
                .eResult,
            eMfdRunResult::kCompleted);
  EXPECT_EQ(CallsOf("MirrorPaymentC"), (Calls{R"(MirrorPaymentC(8000, 2, 1, 1, "Dinheiro", "A", "B", 500))",
                                              R"(MirrorPaymentC(8000, 2, 1, 1, "Cartao", "", "", 500))"}));
  EXPECT_EQ(CallsOf("MirrorPromoMessageC").size(), 0u);
}

TEST_F(Mfd4CupomFrameTest, AnItemsRepeatsAndEventsAreSentUnderTheirNumbers) {
  // Item 1, a power failure, a repeat (one skipped byte) with its own 1947 (3 quantity
  // decimals, 2 price decimals, rounding), a repeat without one, then a payment.
  const Bytes body = Item756("P1", 'a', 333, 1500) + PowerFail(9000, 7) + Le16(1943) + '\0' + Le16(1947) + '\x05' +
                     Le16(1944) + '\0' + Payment(1, 1500);
  ASSERT_EQ(Run(Header() + ShopSetup() + Coupon(body) + "KO").eResult, eMfdRunResult::kCompleted);
  // 1.500 x 3,33 = 4,995: truncated 499 by default, rounded 500 with the 1947.
  EXPECT_EQ(CallsOf("MirrorItemC"),
            (Calls{R"(MirrorItemC(8000, 2, 1, {2, 1, "P1", "ARROZ", 1500, 3, "", 333, 2, "T18,00%", 0, 499}))",
                   R"(MirrorItemC(8000, 2, 1, {2, 2, "P1", "ARROZ", 1500, 3, "", 333, 2, "T18,00%", 1, 500}))",
                   R"(MirrorItemC(8000, 2, 1, {2, 3, "P1", "ARROZ", 1500, 3, "", 333, 2, "T18,00%", 0, 499}))"}));
  EXPECT_EQ(CallsOf("MirrorPowerFail"), Calls{"MirrorPowerFail(8000, 2, 1, 9000, 7)"});
  const Calls staged = CallsOf("CtpStageItem");
  ASSERT_EQ(staged.size(), 3u);
  EXPECT_NE(staged[1].find(R"("2", "P1", "ARROZ", 1500, "", 333, 0, 0, 500, "01T1800", 'N', "", "", "        ", 'A')"),
            std::string::npos)
      << staged[1];
  EXPECT_EQ(CallsOf("MirrorTotal"), Calls{"MirrorTotal(8000, 2, 1, 1, 1498)"});
  EXPECT_EQ(m_pParser->Accounts().aTax[0].llDayTotal, 1498);
  EXPECT_EQ(m_pParser->Accounts().llGrandTotal, 1498);
}

// An item by a key the dump's tables do not hold counts without its code or symbol. A dump
// without text tables lost the item's texts with them: the run stops at the coupon, cut.
TEST_F(Mfd4CupomFrameTest, AnItemWhoseKeyTheTextsDoNotHoldStopsTheRunAsInADumpWithoutTables) {
  const Bytes body = Le16(756) + Le16(77) + Le(250, 3) + Le(2000, 2) + Payment(1, 500);
  const Bytes stream = ShopSetup() + Coupon(body) + Coupon("") + "KO";
  // A long table of key 5 alone, and an empty short table: the entry of key 77 was lost (a
  // table whose head lost bytes counts its other entries under other keys).
  const Bytes tables = Bytes("\xFF\xFF") + Le16(5) + Text("OUTRO") + Le(8, 4) + "\xFF\xFF" + Le(0, 4);
  for (const Bytes& dump : {Header('3') + stream + tables, Header() + stream}) {
    const stMfdRunStatus status = Run(dump);
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(Header().size() + ShopSetup().size()));
    EXPECT_EQ(status.wTemplate, 1);
    EXPECT_EQ(CallsOf("MirrorItemC"), Calls{});
  }
}

TEST_F(Mfd4CupomFrameTest, TheThousandthItemEndsTheCouponUnreadable) {
  Bytes items;
  for (int i = 0; i < 999; ++i) items += Item756("P", 'a', 1, 1000);
  const Bytes before = Header() + ShopSetup() + Le16(1) + '\0' + Le16(kStartDay) + Le(kStartSeconds, 4) + items;
  const Bytes last = Item756("P", 'a', 1, 1000);
  ASSERT_EQ(Run(before + Le16(1149) + '\0' + Le16(kEndDay) + Le(kEndSeconds, 4) + '\0' + "KO").eResult,
            eMfdRunResult::kCompleted);
  EXPECT_EQ(CallsOf("MirrorItemC").size(), 999u);

  // The item is read whole before its number is refused; what came before stays sent and staged.
  const stMfdRunStatus status = Run(before + last + Le16(1149) + "KO");
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.llOffset, static_cast<int64_t>(before.size() + last.size() - 2));
  EXPECT_EQ(CallsOf("MirrorItemC").size(), 999u);
  EXPECT_EQ(CallsOf("CtpStageItem").size(), 999u);
  EXPECT_EQ(CallsOf("MirrorDocFooter").size(), 0u);
  // A repeat would be the thousandth as well.
  EXPECT_EQ(Run(before + Le16(1943) + '\0' + Le16(1149) + "KO").eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(CallsOf("MirrorItemC").size(), 999u);
}

TEST_F(Mfd4CupomFrameTest, ATemplateTheCouponDoesNotAcceptEndsItAtThatTemplate) {
  struct stCase {
    const char* szName;
    Bytes bytes;  // the refused template and what follows it
    int iTemplate;
  };
  const stCase cases[] = {
      {"an unknown template", Le16(1900) + Bytes(8, '\0'), 1900},
      {"the day opening's end outside one", Le16(1156) + Bytes(8, '\0'), 1156},
      {"a decimals record without its item", Le16(1947) + '\x01', 1947},
      {"a repeat without its item", Le16(1944) + '\0', 1944},
      // Read whole (its fields and the template after it) before it is refused.
      {"an item text with a tax part of length 0", Le16(756) + Le16(0xFFFF) + "\x10\xA0" "C\x1B" "D" + '\0', 756},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    // The operator text stands between: right behind an item, 1947 and 1943-1946 are its own.
    const Bytes before = Header() + ShopSetup() + Le16(1) + '\0' + Le16(kStartDay) + Le(kStartSeconds, 4) +
                         Item756("P1", 'a', 100, 1000) + Le16(1883) + Text("ANA");
    const stMfdRunStatus status = Run(before + c.bytes + Le16(1149) + Bytes(8, '\0') + "KO");
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(before.size()));
    EXPECT_EQ(status.wTemplate, c.iTemplate);
    EXPECT_EQ(CallsOf("MirrorItemC").size(), 1u);
    EXPECT_EQ(CallsOf("MirrorDocFooter").size(), 0u);
  }
  // A coupon cut by the end of the data is reported at its own template.
  const Bytes setup = Header() + ShopSetup();
  const stMfdRunStatus cut = Run(setup + Coupon(Item756("P1", 'a', 100, 1000)).substr(0, 30));
  EXPECT_EQ(cut.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(cut.llOffset, static_cast<int64_t>(setup.size()));
  EXPECT_EQ(cut.wTemplate, 1);
  // Inside a day opening the coupon's usual end is refused, and the day opening with it: the
  // coupon it holds ends by its own layout as one standing alone does.
  const Bytes openingHead =
      setup + Le16(8) + '\x04' + Le16(kStartDay) + Le(kStartSeconds, 4) + Item756("P1", 'a', 100, 1000);
  const stMfdRunStatus opening = Run(openingHead + Le16(1149) + "KO");
  EXPECT_EQ(opening.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(opening.llOffset, static_cast<int64_t>(openingHead.size()));
  EXPECT_EQ(opening.wTemplate, 1149);
  EXPECT_EQ(CallsOf("MirrorItemC").size(), 1u);
  EXPECT_EQ(CallsOf("MirrorDocFooter").size(), 0u);
}

TEST_F(Mfd4CupomFrameTest, LongTextsAreCutToTheirFieldsAndTheReadingGoesOnBehindThem) {
  const std::string sLong(100, 'x');
  Bytes lines;
  for (int i = 1; i <= 17; ++i) lines += FreeText(std::string(70, static_cast<char>('a' + i - 1)));
  const Bytes body = Le16(1883) + Text(sLong) + Le16(1857) + Text(sLong) + Text(sLong) + Text(sLong) + Text(sLong) +
                     '\x01' + Le16(1951) + Text(std::string(120, 's')) + lines + Item756("P1", 'a', 100, 1000);
  ASSERT_EQ(Run(Header() + ShopSetup() + Coupon(body) + "KO").eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(std::string(m_pParser->Owner().szOperator), std::string(20, 'x'));
  EXPECT_EQ(std::string(m_pParser->Owner().szSeparatedText), std::string(84, 's'));
  // The operator sent the header: the customer goes with the trailer, cut to its field there.
  const std::string sFooter = CallsOf("MirrorDocFooter").at(0);
  EXPECT_EQ(std::string(m_fanOut->Block<stMirrorConsumerC>(BlockAt(sFooter, 1)).szConsumerId), std::string(20, 'x'));
  EXPECT_EQ(CallsOf("SpedStageCoupon").at(0),
            "SpedStageCoupon(2, 9000, 100, \"" + std::string(59, 'x') + "\", \"" + std::string(59, 'x') + "\")");
  // Sixteen lines are held, each of 63 characters; the seventeenth is read and dropped.
  const stMfd4CouponDocument& coupon = m_pParser->Coupon();
  EXPECT_EQ(coupon.iFreeTextLines, 16);
  EXPECT_EQ(std::string(coupon.szFreeText[15]), std::string(63, 'p'));
  EXPECT_EQ(CallsOf("MirrorPromoMessageExtra"),
            Calls{"MirrorPromoMessageExtra(8000, 2, 1, \"" + std::string(63, 'i') + "\", \"" + std::string(63, 'j') +
                  "\")"});
  // The staged coupon joins lines 1 to 8, each cut at 57 characters.
  std::string sJoined;
  for (char c = 'a'; c <= 'h'; ++c) sJoined += std::string(57, c);
  EXPECT_NE(CallsOf("CtpStageCouponExt").at(0).find("}, \"" + sJoined + "\", \"" + std::string(84, 's') + "\", \"\")"),
            std::string::npos);
}

}  // namespace
}  // namespace norvane::test::mfd4
