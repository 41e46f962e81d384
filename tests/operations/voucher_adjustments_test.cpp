// The voucher's discounts, surcharges, payments and cancellations against the printer
// simulator: the extension words and fields each sends and what the journal records, and the
// cancellation of the open or last voucher (and of the fiscal ticket) through the credit or
// debit vouchers the printer asks to cancel first.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "voucher_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr uint16_t kCancelVoucherFirst = 0x0A15;

class VoucherAdjustmentsTest : public VoucherTest {
 protected:
  // The parameters of every request with this command code, in order.
  std::vector<std::vector<std::string>> AllParams(uint16_t wCommand) {
    std::vector<std::vector<std::string>> all;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == wCommand) all.push_back(request.Params());
    }
    return all;
  }
};

TEST_F(VoucherAdjustmentsTest, DiscountsAndSurchargesChooseTheirWordAndJournalKind) {
  CarryOutOnThePrinter({{0x0E01, 0x0000, {"02"}}, {0x0E15, 0x0000, {"02", "1250"}}});
  m_sim.SetReply(0x0E16, 0x0002, Reply({"1150"}));
  struct stCase {
    int bDiscount;
    int bPercent;
    const char* szItemWord;
    const char* szItemExWord;
    const char* szSubtotalWord;
    const char* szItemCall;
    const char* szItemExCall;
    const char* szSubtotalCall;
  };
  const stCase kCases[] = {
      {1, 1, "0000", "0000", "0002", "ItemDiscount(0, 500, %)", "ItemDiscount(2, 500, %)",
       "SubtotalDiscount(500, P)"},
      {1, 0, "0004", "0010", "0006", "ItemDiscount(0, 500, $)", "ItemDiscount(2, 500, $)",
       "SubtotalDiscount(500, V)"},
      {0, 1, "0001", "0001", "0003", "ItemSurcharge(0, 500, %)", "ItemSurcharge(2, 500, %)",
       "SubtotalSurcharge(500, P)"},
      {0, 0, "0005", "0011", "0007", "ItemSurcharge(0, 500, $)", "ItemSurcharge(2, 500, $)",
       "SubtotalSurcharge(500, V)"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szItemCall);
    EXPECT_EQ(App().iDescontoAcrescimoItemNaoFiscal("5", 0, c.bDiscount, c.bPercent), 0);
    EXPECT_EQ(LastParams(0x0E16), std::vector<std::string>{"500"});
    // A percentage is taken as having two decimals already; an amount is rescaled.
    EXPECT_EQ(App().iDescontoAcrescimoItemNaoFiscalEX("2", c.bPercent ? "500" : "5", 0,
                                                      c.bDiscount, c.bPercent),
              0);
    EXPECT_EQ(LastParams(0x0E17), (std::vector<std::string>{"2", "500"})) << "item number first";
    EXPECT_EQ(App().iDescontoAcrescimoSubtotalNaoFiscal("500", 2, c.bDiscount, c.bPercent), 0);
    EXPECT_EQ(Requests(), (std::vector<std::string>{std::string("0E16/") + c.szItemWord,
                                                    std::string("0E17/") + c.szItemExWord,
                                                    "0E03/0000",
                                                    std::string("0E16/") + c.szSubtotalWord}));
    EXPECT_EQ(m_ticketJournal.Calls(),
              (std::vector<std::string>{c.szItemCall, c.szItemExCall, "SetDocSubtotal(1250)",
                                        c.szSubtotalCall}));
  }
  int64_t llSubtotal = 0;
  m_sim.WithDay([&](CSimFiscalDay& day) { llSubtotal = day.Subtotal(); });
  EXPECT_EQ(App().iNonFiscalSubtotal, llSubtotal) << "the subtotal the last reply carried";
}

TEST_F(VoucherAdjustmentsTest, ASubtotalAdjustmentLeavesThePrintersSubtotalForTheSumBelowBuild244) {
  App().iFirmwareBuild = 243;
  App().stSettings_.bCAT52 = 0;
  m_sim.SetReply(0x0E16, 0x0006, Reply({"1150"}));
  EXPECT_EQ(App().iDescontoAcrescimoSubtotalNaoFiscal("100", 2, 1, 0), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0E16/0006"});
  char szOut[kSubtotalSize] = "";
  EXPECT_EQ(App().iObterSubTotalNaoFiscalSoma(szOut), 0);
  EXPECT_STREQ(szOut, "1150");
  EXPECT_TRUE(Requests().empty());

  // A refused adjustment leaves the last one's subtotal and the journal alone.
  App().stSettings_.bCAT52 = 1;
  m_sim.SetReply(0x0E16, 0x0006, Reply({"99"}, 0x0E10));
  EXPECT_EQ(App().iDescontoAcrescimoSubtotalNaoFiscal("100", 2, 1, 0), 1);
  EXPECT_EQ(App().iNonFiscalSubtotal, 1150);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0E10);
  EXPECT_TRUE(m_ticketJournal.Calls().empty());
}

TEST_F(VoucherAdjustmentsTest, AdjustmentRefusalsSendNothing) {
  struct stCase {
    const char* szName;
    std::function<int()> call;
    int32_t iParamError;
  };
  auto& app = App();
  const stCase kCases[] = {
      {"item amount", [&] { return app.iDescontoAcrescimoItemNaoFiscal("", 2, 1, 1); }, 0x0601},
      {"given item's amount first",
       [&] { return app.iDescontoAcrescimoItemNaoFiscalEX(nullptr, nullptr, 2, 1, 1); }, 0x0602},
      {"given item", [&] { return app.iDescontoAcrescimoItemNaoFiscalEX("", "5", 2, 1, 1); },
       0x0601},
      {"subtotal amount",
       [&] { return app.iDescontoAcrescimoSubtotalNaoFiscal(nullptr, 2, 0, 0); }, 0x0601},
      {"item to cancel", [&] { return app.iCancelarItemNaoFiscal(""); }, 0x0601},
      {"item whose adjustment to cancel",
       [&] { return app.iCancelarDescontoAcrescimoItemNaoFiscalEX(nullptr, 1); }, 0x0101},
      {"payment", [&] { return app.iPagamentoNaoFiscal("", "100", 2, "", ""); }, 0x0601},
      {"payment amount", [&] { return app.iPagamentoNaoFiscal("01", nullptr, 2, "", ""); },
       0x0602},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(c.call(), 1);
    EXPECT_EQ(app.LastStatus().iParamError, c.iParamError);
  }
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(m_ticketJournal.Calls().empty());
}

TEST_F(VoucherAdjustmentsTest, CancellationsSendTheirWordAndFieldAndRecordAnEmptyAdjustment) {
  struct stCase {
    const char* szName;
    std::function<int()> call;
    const char* szRequest;
    const char* szField;
    const char* szJournal;
  };
  auto& app = App();
  ASSERT_EQ(app.iBuildPrinterPath(), 0);  // the subtotal's records need the printer folder
  // What the cancels take, on the printer: five values, a discount and a surcharge on the last
  // one (5) and on item 4, a discount and a surcharge on the subtotal.
  CarryOutOnThePrinter({{0x0E01, 0x0000, {"02"}}});
  for (int i = 0; i < 5; ++i) CarryOutOnThePrinter({{0x0E15, 0x0000, {"02", "1000"}}});
  CarryOutOnThePrinter({{0x0E16, 0x0000, {"1000"}}, {0x0E16, 0x0001, {"1000"}},
                        {0x0E17, 0x0000, {"4", "1000"}}, {0x0E17, 0x0001, {"4", "1000"}},
                        {0x0E16, 0x0002, {"500"}}, {0x0E16, 0x0003, {"500"}}});
  Requests();
  const stCase kCases[] = {
      {"item", [&] { return app.iCancelarItemNaoFiscal("3"); }, "0E18/0004", "3",
       "CancelItem(3, 0, 0)"},
      {"item discount", [&] { return app.iCancelarDescontoAcrescimoItemNaoFiscal(1); },
       "0E18/0000", "", "ItemDiscount(0, -1, x)"},
      {"item surcharge", [&] { return app.iCancelarDescontoAcrescimoItemNaoFiscal(0); },
       "0E18/0001", "", "ItemSurcharge(0, -1, x)"},
      {"given item's discount",
       [&] { return app.iCancelarDescontoAcrescimoItemNaoFiscalEX("4", 1); }, "0E18/0000", "4",
       "ItemDiscount(4, -1, x)"},
      {"given item's surcharge",
       [&] { return app.iCancelarDescontoAcrescimoItemNaoFiscalEX("4", 0); }, "0E18/0001", "4",
       "ItemSurcharge(4, -1, x)"},
      {"subtotal discount", [&] { return app.iCancelarDescontoAcrescimoSubtotalNaoFiscal(1); },
       "0E18/0002", "01", "SubtotalDiscount(-1, x)"},
      {"subtotal surcharge", [&] { return app.iCancelarDescontoAcrescimoSubtotalNaoFiscal(0); },
       "0E18/0003", "01", "SubtotalSurcharge(-1, x)"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(LastParams(0x0E18), std::vector<std::string>{c.szField});
    EXPECT_EQ(Requests(), std::vector<std::string>{c.szRequest});
    EXPECT_EQ(m_ticketJournal.Calls(), std::vector<std::string>{c.szJournal});
  }
  m_sim.SetReply(0x0E18, 0x0004, Reply({}, 0x0E11));
  EXPECT_EQ(app.iCancelarItemNaoFiscal("3"), 1);
  EXPECT_EQ(app.LastStatus().iReturnCode, 0x0E11);
  EXPECT_TRUE(m_ticketJournal.Calls().empty());
}

TEST_F(VoucherAdjustmentsTest, APaymentSendsOnlyLinesThatBeginWithANumberAboveZero) {
  m_sim.SetReply(0x0E1A, 0x0000, Reply({}, 0, 0, kVoucherOpen));
  struct stCase {
    const char* szLine1;
    const char* szLine2;
    std::vector<std::string> sent;
  };
  const std::string s45(45, '7');
  const stCase kCases[] = {
      {"12 PARCELAS", "SEM JUROS", {"1", "1500", "12 PARCELAS", ""}},
      {" +3x", nullptr, {"1", "1500", " +3x", ""}},
      {"0 PARCELAS", "-2", {"1", "1500", "", ""}},
      {s45.c_str(), "", {"1", "1500", std::string(40, '7'), ""}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szLine1);
    App().bDocStateChecked = 1;
    EXPECT_EQ(App().iPagamentoNaoFiscal("1", "15", 0, c.szLine1, c.szLine2), 0);
    EXPECT_EQ(LastParams(0x0E1A), c.sent);
    EXPECT_EQ(App().bDocStateChecked, 0);
  }
  std::vector<std::string> expected = {"0E03/0000", "0E1A/0000"};
  expected.insert(expected.end(), 20, "0902/0000");  // the payment table, read once
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), {"0E03/0000", "0E1A/0000"});
  EXPECT_EQ(Requests(), expected);
  EXPECT_EQ(m_ticketJournal.Calls().back(), "AddPayment(DINHEIRO       , 1500)");
}

TEST_F(VoucherAdjustmentsTest, APaymentByNameAndAPaymentThatEndsTheVoucher) {
  // By name: the table gives the code; the voucher stays open, so the payment is recorded.
  m_sim.SetReply(0x0E1A, 0x0000, Reply({}, 0, 0, kVoucherOpen));
  EXPECT_EQ(App().iPagamentoNaoFiscal("CARTAO", "2500", 2, "", ""), 0);
  EXPECT_EQ(LastParams(0x0E1A), (std::vector<std::string>{"02", "2500", "", ""}));
  EXPECT_EQ(m_ticketJournal.Calls(),
            (std::vector<std::string>{"SetDocSubtotal(1250)", "AddPayment(CARTAO         , 2500)"}));
  Requests();

  // Document state 0 after the payment: the printer ended the voucher, recorded as "CN".
  m_sim.SetReply(0x0E1A, 0x0000, Reply({}));
  EXPECT_EQ(App().iPagamentoNaoFiscal("02", "2500", 2, "", ""), 0);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0E03/0000", "0E1A/0000", "0908/0000",
                                                  "0907/0000", "0908/0000"}));
  EXPECT_EQ(m_ticketJournal.Calls(),
            (std::vector<std::string>{"SetDocSubtotal(1250)", "MarkCancelled()",
                                      "WriteTotaliser(45, 12, 0, 0, 0, CN, 20240313, 090507)"}));

  // The subtotal the journal needs cannot be read: nothing is paid.
  m_sim.SetReply(0x0E03, 0x0000, Reply({}, 0x0E01));
  EXPECT_EQ(App().iPagamentoNaoFiscal("02", "2500", 2, "", ""), 1);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0E03/0000"});
}

TEST_F(VoucherAdjustmentsTest, TheVoucherCancelEXCancelsAndClosesEachCreditVoucherFirst) {
  // COO 45: the printer asks twice for a credit or debit voucher to be cancelled first.
  m_sim.QueueReply(0x0E18, 0x0008, Reply({}, kCancelVoucherFirst));
  m_sim.QueueReply(0x0E18, 0x0008, Reply({}, kCancelVoucherFirst));
  // The printer takes the third cancel: the voucher is there (the credit vouchers it asked
  // for are the script's, which the printer's day does not keep).
  m_sim.QueueReply(0x0E18, 0x0008, Reply({}));
  EXPECT_EQ(App().iCancelarComprovanteEX(), 0);
  EXPECT_EQ(AllParams(0x0E30),
            (std::vector<std::vector<std::string>>{{"", "", "", "000045"}, {"", "", "", "000044"}}));
  std::vector<std::string> sent = Requests();
  const std::vector<std::string> kHead = {"0907/0000", "0001/0000", "0908/0000", "0E03/0000",
                                          "0E18/0008", "0E30/0011", "0E03/0000", "0E06/0001"};
  ASSERT_GE(sent.size(), kHead.size());
  EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + kHead.size()), kHead);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "0E18/0008"), 3);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "0E06/0001"), 2);
  // The voucher's own record carries the COO lowered once per pass.
  const std::vector<std::string> calls = m_ticketJournal.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "WriteTotaliser(43, 12, 0, 0, 0, CN, 20240313, 090507)");
  EXPECT_EQ(m_spreadCache.calls.back(), "AfterDocumentB");
}

TEST_F(VoucherAdjustmentsTest, TheVoucherCancelEXRefusals) {
  struct stCase {
    const char* szLast;
    int iResult;
    int32_t iReturnCode;
    std::vector<std::string> sent;
  };
  const stCase kCases[] = {
      // A fiscal ticket is not this operation's to cancel.
      {"01", 1, 0x0A12, {"0907/0000", "0001/0000", "0908/0000"}},
      // A debit voucher: the plain cancellation.
      {"28", 0, 0, {"0907/0000", "0001/0000", "0908/0000", "0E03/0000", "0907/0000", "0001/0000",
                    "0E18/0008", "0908/0000", "0907/0000", "0908/0000"}},
  };
  // The printer holds the debit voucher the query names and takes its cancel.
  m_sim.SetReply(0x0E18, 0x0008, Reply({}));
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szLast);
    LastDocument(c.szLast);
    App().SetReturnCode(0);
    EXPECT_EQ(App().iCancelarComprovanteEX(), c.iResult);
    EXPECT_EQ(App().LastStatus().iReturnCode, c.iReturnCode);
    EXPECT_EQ(Requests(), c.sent);
  }
  // A refusal other than "cancel the credit voucher first" ends with 1 and no record.
  LastDocument("24");
  m_ticketJournal.Calls();
  m_sim.SetReply(0x0E18, 0x0008, Reply({}, 0x0E07));
  EXPECT_EQ(App().iCancelarComprovanteEX(), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0E07);
  EXPECT_TRUE(m_ticketJournal.Calls().empty());
}

TEST_F(VoucherAdjustmentsTest, ThePrinterThatKeepsAskingIsNotFollowedPastTwentyPasses) {
  App().stSettings_.bCAT52 = 0;
  m_sim.SetReply(0x0E18, 0x0008, Reply({}, kCancelVoucherFirst));
  EXPECT_EQ(App().iCancelarComprovanteEX(), 1);
  EXPECT_EQ(AllParams(0x0E18).size(), 20u);
  EXPECT_EQ(AllParams(0x0E30).size(), 19u);
}

TEST_F(VoucherAdjustmentsTest, TheTicketCancelRunsTheRealVoucherCancelAndClose) {
  App().stSettings_.bCAT52 = 0;
  LastDocument("01");
  m_sim.QueueReply(0x0A18, 0x0008, Reply({}, kCancelVoucherFirst));
  m_sim.QueueReply(0x0A18, 0x0008, Reply({}, kCancelVoucherFirst));
  // The third cancel is taken: the ticket is the printer's last (the credit vouchers before it
  // are the script's, which the printer's day does not keep).
  m_sim.QueueReply(0x0A18, 0x0008, Reply({}));
  EXPECT_EQ(App().iCancelarCupomEX(), 0);
  EXPECT_EQ(AllParams(0x0E30),
            (std::vector<std::vector<std::string>>{{"", "", "", "000045"}, {"", "", "", "000044"}}));
  const std::vector<std::string> sent = Requests();
  EXPECT_EQ(sent, (std::vector<std::string>{"0907/0000", "0001/0000", "0908/0000", "0A18/0008",
                                             "0E30/0011", "0E06/0001", "0A18/0008", "0E30/0011",
                                             "0E06/0001", "0A18/0008"}));
  EXPECT_EQ(App().LastStatus().iReturnCode, 0);
}

}  // namespace
}  // namespace norvane::test
