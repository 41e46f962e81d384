// Discounts, surcharges and cancellations of the fiscal ticket against the printer simulator:
// the extension words and fields each sends, what it records, and the cancellation of the
// last ticket through the credit and debit vouchers the printer asks to cancel first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ticket_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A library whose voucher cancellation and close are written down instead of sent.
class CVoucherApp : public CNorvaneApp {
 public:
  int iCancelarCcd(const char* szPayment, const char* szAmount, int iDecimals,
                   const char* szFourth, const char* szFifth) override {
    // The strings are joined into one, so the caller must pass no null pointer here. An empty
    // argument shows as nothing between two commas.
    calls.push_back("Ccd(" + std::string(szPayment) + "," + szAmount + "," +
                    std::to_string(iDecimals) + "," + szFourth + "," + szFifth + ")");
    return iCcdResult;
  }
  int iFecharComprovante(int bFlag) override {
    calls.push_back("Close(" + std::to_string(bFlag) + ")");
    return iCloseResult;
  }
  // Both overrides write to this one list, so it also shows the order of cancelling and closing.
  std::vector<std::string> calls;
  // These two results are set by a test; left at 0, every voucher is cancelled and closed
  // successfully.
  int iCcdResult = 0;
  int iCloseResult = 0;
};

class TicketAdjustmentsTest : public CTicketTest {
 protected:
  // Puts a CVoucherApp in place of the fixture's library and connects it. The reference returned
  // belongs to m_pApp and is valid until that is replaced. References taken from App() before this
  // call must not be used after it.
  CVoucherApp& LoadVoucherApp() {
    // The port is closed while the old library still exists; the assignment to m_pApp below
    // destroys it.
    App().iClosePort();
    auto pApp = std::make_unique<CVoucherApp>();
    // Moving the unique_ptr moves only the pointer, so this reference stays good after the object
    // changes owner.
    CVoucherApp& app = *pApp;
    m_pApp = std::move(pApp);
    // The registered instance has to be changed too, since it would otherwise still point to the
    // destroyed library.
    SetAppInstance(m_pApp.get());
    // The new object knows none of the fixture's recorders, so each is attached again before
    // connecting. Without this the journal and cache calls would not reach the lists the tests
    // check.
    m_pApp->pJournal = &m_ticketJournal;
    m_pApp->pSpreadCache = &m_spreadCache;
    m_pApp->pMemoryRuns = &m_memoryRuns;
    m_pApp->bFirstCommand = 0;
    Connect();
    return app;
  }
  // A return code, with which the printer refuses 0x0A18/0008 until a voucher is cancelled. The
  // command word 0x0A15 of the partial cancellation has the same digits but is unrelated.
  static constexpr uint16_t kCancelVoucherFirst = 0x0A15;
};

TEST_F(TicketAdjustmentsTest, DiscountsAndSurchargesChooseTheirExtensionWordAndJournalKind) {
  // The tests here that expect journal calls set bCAT52 first.
  App().stSettings_.bCAT52 = 1;
  TicketOpenOnThePrinter();
  // The third field is the subtotal, which the journal gets as SetDocSubtotal(1500) before the
  // subtotal's adjustment.
  m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", "1500"}));
  struct stCase {
    int bDiscount;
    int bPercent;
    const char* szItemWord;
    const char* szItemExWord;
    const char* szSubtotalWord;
    std::string sItemCall;
    std::string sSubtotalCall;
  };
  // The words for 0x0A04 add up from parts: 1 for a surcharge, 2 for the subtotal, 4 for an amount
  // instead of a percentage. A surcharge by amount on the subtotal is 1 + 2 + 4 = 0007. 0x0A07
  // marks an amount with 0x10 instead, so the same surcharge on a numbered item is 0011.
  const stCase kCases[] = {
      {1, 1, "0000", "0000", "0002", "ItemDiscount(0, 500, %)", "SubtotalDiscount(500, P)"},
      {1, 0, "0004", "0010", "0006", "ItemDiscount(0, 500, $)", "SubtotalDiscount(500, V)"},
      {0, 1, "0001", "0001", "0003", "ItemSurcharge(0, 500, %)", "SubtotalSurcharge(500, P)"},
      {0, 0, "0005", "0011", "0007", "ItemSurcharge(0, 500, $)", "SubtotalSurcharge(500, V)"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.sItemCall);
    Requests();
    // 5 without decimals and 500 with two are the same value, so the journal shows 500 for all
    // three calls.
    EXPECT_EQ(App().iDescontoAcrescimoItem("5", 0, c.bDiscount, c.bPercent), 0);
    EXPECT_EQ(App().iDescontoAcrescimoItemEX("2", "500", 2, c.bDiscount, c.bPercent), 0);
    EXPECT_EQ(LastParams(0x0A07), (std::vector<std::string>{"2", "500"})) << "item number first";
    EXPECT_EQ(App().iDescontoAcrescimoSubtotal("500", 2, c.bDiscount, c.bPercent), 0);
    EXPECT_EQ(Requests(), (std::vector<std::string>{std::string("0A04/") + c.szItemWord,
                                                    std::string("0A07/") + c.szItemExWord,
                                                    "090C/0000",
                                                    std::string("0A04/") + c.szSubtotalWord}));
    // The call without an item number is journalled as item 0. Replacing that with 2 gives the
    // expected text of the numbered call, such as ItemDiscount(2, 500, %).
    std::string sItemEx = c.sItemCall;
    sItemEx.replace(sItemEx.find("(0"), 2, "(2");
    EXPECT_EQ(m_ticketJournal.Calls(), (std::vector<std::string>{c.sItemCall, sItemEx,
                                                                 "SetDocSubtotal(1500)",
                                                                 c.sSubtotalCall}));
  }
}

TEST_F(TicketAdjustmentsTest, AmountsAreRescaledToTwoDecimalsButAPercentageIsTakenAsItComes) {
  TicketOpenOnThePrinter();
  // 1234 with three decimals is 1.234, sent as 123 hundredths; the last digit is lost.
  EXPECT_EQ(App().iDescontoAcrescimoItem("1234", 3, 1, 0), 0);
  EXPECT_EQ(LastParams(0x0A04), std::vector<std::string>{"123"});
  // The same 1000 with three decimals is sent twice: unchanged as a percentage, and as 100 when it
  // is an amount.
  EXPECT_EQ(App().iDescontoAcrescimoItemEX("1", "1000", 3, 1, 1), 0);
  EXPECT_EQ(LastParams(0x0A07), (std::vector<std::string>{"1", "1000"}));
  EXPECT_EQ(App().iDescontoAcrescimoItemEX("1", "1000", 3, 1, 0), 0);
  EXPECT_EQ(LastParams(0x0A07), (std::vector<std::string>{"1", "100"}));
}

TEST_F(TicketAdjustmentsTest, MissingArgumentsAreRefusedBeforeAnythingIsSent) {
  Requests();
  CNorvaneApp& app = App();
  struct stCase {
    const char* szWhat;
    std::function<int()> call;
    int32_t iParamError;
  };
  // The low byte of each code is the position of the refused argument. The high byte depends on
  // the method as well as on the argument: a null first argument gives 0x0601 from
  // iDescontoAcrescimoItemEX but 0x0101 from the cancellations. Negative decimals give 0x07 with
  // their position, 2.
  const stCase kCases[] = {
      {"empty amount", [&] { return app.iDescontoAcrescimoItem("", 2, 1, 1); }, 0x0601},
      {"null item number", [&] { return app.iDescontoAcrescimoItemEX(nullptr, "1", 2, 1, 1); },
       0x0601},
      {"null amount of an item",
       [&] { return app.iDescontoAcrescimoItemEX("1", nullptr, 2, 1, 1); }, 0x0602},
      {"null item to cancel a discount of",
       [&] { return app.iCancelarDescontoAcrescimoItemEX(nullptr, 1); }, 0x0101},
      {"null item", [&] { return app.iCancelarItem(nullptr); }, 0x0101},
      {"empty quantity", [&] { return app.iCancelarItemParcial("1", "", 3); }, 0x0602},
      {"negative decimals", [&] { return app.iDescontoAcrescimoSubtotal("1", -1, 1, 1); }, 0x0702},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    // Every case starts from an empty status, since several expect the same code and could pass on
    // one left behind.
    app.SetStatusAll({});
    EXPECT_EQ(c.call(), 1);
    EXPECT_EQ(app.LastStatus().iParamError, c.iParamError);
  }
  EXPECT_TRUE(Requests().empty());
}

TEST_F(TicketAdjustmentsTest, CancellationsSendTheirSelectorAndRecordTheirMark) {
  App().stSettings_.bCAT52 = 1;
  // What the cancels take, on the printer: a discount on the last item (5), a surcharge on item
  // 4, a discount and a surcharge on the subtotal.
  TicketOpenOnThePrinter();
  // The added sales leave item 4 before the last one, so the cancel by number and the cancel on
  // the last item have different targets.
  for (int i = 0; i < 4; ++i) {
    CarryOutOnThePrinter({{0x0A02, 0x0000, {"1", "D", "1000", "UN", "100", "TA"}}});
  }
  CarryOutOnThePrinter({{0x0A04, 0x0000, {"1000"}}, {0x0A07, 0x0001, {"4", "1000"}},
                        {0x0A04, 0x0002, {"500"}}, {0x0A04, 0x0003, {"500"}}});
  Requests();
  // Flag 1 cancels a discount and 0 a surcharge. The selectors follow from that: 0000 and 0001 for
  // an item, 0002 and 0003 for the subtotal.
  EXPECT_EQ(App().iCancelarDescontoAcrescimoItem(1), 0);
  EXPECT_EQ(App().iCancelarDescontoAcrescimoItemEX("4", 0), 0);
  EXPECT_EQ(App().iCancelarAcrescimoDescontoSubtotal(1), 0);
  EXPECT_EQ(App().iCancelarAcrescimoDescontoSubtotal(0), 0);
  EXPECT_EQ(App().iCancelarItemParcial("2", "5", 1), 0);
  // The quantity is sent in thousandths: 5 with one decimal is 0.5, so 500. The journal below gets
  // it as the caller gave it, 5 and 1.
  EXPECT_EQ(LastParams(0x0A15), (std::vector<std::string>{"2", "500"}));
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0A18/0000", "0A18/0001", "0A18/0002",
                                                  "0A18/0003", "0A15/0000"}));
  // A cancelled adjustment is journalled by the same method as the adjustment, with -1 as its
  // value and x as its kind.
  EXPECT_EQ(m_ticketJournal.Calls(),
            (std::vector<std::string>{"ItemDiscount(0, -1, x)", "ItemSurcharge(4, -1, x)",
                                      "SubtotalDiscount(-1, x)", "SubtotalSurcharge(-1, x)",
                                      "CancelItem(2, 5, 1)"}));
  // 0004 is the selector for a whole item; here the printer refuses it.
  m_sim.SetReply(0x0A18, 0x0004, Reply({}, 0x0A01));
  EXPECT_EQ(App().iCancelarItem("3"), 1);
  EXPECT_TRUE(m_ticketJournal.Calls().empty()) << "a refused cancellation records nothing";
}

TEST_F(TicketAdjustmentsTest, StatusFixUpsReadTheCountersAfterTheWork) {
  App().bStatusFixups = 1;
  TicketOpenOnThePrinter();
  Requests();
  EXPECT_EQ(App().iDescontoAcrescimoItem("1", 2, 1, 1), 0);
  EXPECT_EQ(App().iCancelarItem("1"), 0);
  // With the fix-ups on, each operation is followed by one counters query, 0907, after its own
  // command.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0A04/0000", "0907/0000", "0A18/0004",
                                                  "0907/0000"}));
  // The printer made the discount: the counters' failure goes to the status record beside its
  // words, and the result stays the printer's.
  m_sim.SetReply(0x0907, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iDescontoAcrescimoItem("1", 2, 1, 1), 0);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0800);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0);
}

TEST_F(TicketAdjustmentsTest, CancellingTheOpenTicketRecordsItsValuesAndUpdatesTheCache) {
  App().stSettings_.bCAT52 = 1;
  // The last argument is the state the printer reports, an open ticket, which leads the call to
  // cancel that ticket.
  m_sim.SetReply(0x0001, 0x0000, Reply({}, 0, 0, kTicketOpen));
  m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", "777"}));
  TicketOpenOnThePrinter();
  Requests();
  EXPECT_EQ(App().iCancelarCupom(), 0);
  EXPECT_EQ(LastParams(0x0A18), std::vector<std::string>{"01"});
  // The state, the subtotal and the counters are read before the cancel is sent; the two queries
  // after it run only once the printer has accepted it.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0001/0000", "090C/0000", "0907/0000",
                                                  "0A18/0008", "090B/0000", "0522/0000"}));
  // The subtotal of 777 is recorded as the final value too, and the identity, 44 and 30, comes
  // from the counters. All of it is journalled before the ticket's mark of cancellation.
  EXPECT_EQ(m_ticketJournal.Calls(),
            (std::vector<std::string>{"SetDocSubtotal(777)", "SetDocFinalValue(777)",
                                      "CheckDocIdentity(44, 30, 0)", "MarkCancelled()",
                                      "SetConsumer(, , 0, 4)"}));
  EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{"AfterDocumentB"});
}

TEST_F(TicketAdjustmentsTest, TheCacheUpdateFollowsBuild300) {
  for (int iBuild : {299, 300}) {
    SCOPED_TRACE(iBuild);
    App().iFirmwareBuild = iBuild;
    // Unlike the requests, this list is not emptied by reading it, so the first pass has to be
    // cleared away.
    m_spreadCache.calls.clear();
    // The pass before cancelled its ticket, so each one needs a new open ticket.
    TicketOpenOnThePrinter();
    EXPECT_EQ(App().iCancelarCupom(), 0);
    // 299 and 300 are the two sides of the limit: the first gives AfterDocument, the second
    // AfterDocumentB.
    EXPECT_EQ(m_spreadCache.calls,
              std::vector<std::string>{iBuild >= 300 ? "AfterDocumentB" : "AfterDocument"});
  }
}

TEST_F(TicketAdjustmentsTest, TheLastTicketIsCancelledAfterTheVouchersThePrinterAsksFor) {
  CVoucherApp& app = LoadVoucherApp();
  app.stSettings_.bCAT52 = 1;  // the counters answer COO 44 and CCF 30
  m_sim.SetReply(0x0001, 0x0000, Reply({}, 0, 0, kTicketOpen));
  m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", "1000"}));
  // Two queued refusals make the library cancel two vouchers; the third attempt is accepted.
  m_sim.QueueReply(0x0A18, 0x0008, Reply({}, kCancelVoucherFirst));
  m_sim.QueueReply(0x0A18, 0x0008, Reply({}, kCancelVoucherFirst));
  TicketOpenOnThePrinter();
  EXPECT_EQ(app.iCancelarCupomEX(), 0);
  // The first voucher is the last document, COO 44, written with six digits. Each one closed moves
  // the number down by one, so the second is 43.
  EXPECT_EQ(app.calls, (std::vector<std::string>{"Ccd(,,0,,000044)", "Close(1)",
                                                 "Ccd(,,0,,000043)", "Close(1)"}));
  EXPECT_EQ(Extensions(0x0A18), (std::vector<std::string>{"0008", "0008", "0008"}));
  // With two vouchers after it, the ticket itself is 44 - 2 = 42, and that is the number checked.
  // The CCF stays at 30.
  EXPECT_EQ(m_ticketJournal.Calls(),
            (std::vector<std::string>{"SetDocSubtotal(1000)", "SetDocFinalValue(1000)",
                                      "CheckDocIdentity(42, 30, 0)", "MarkCancelled()",
                                      "SetConsumer(, , 0, 4)"}));
}

TEST_F(TicketAdjustmentsTest, ThePrinterAskingForVouchersForeverIsFollowedTwentyTimes) {
  CVoucherApp& app = LoadVoucherApp();
  m_sim.SetReply(0x0001, 0x0000, Reply({}, 0, 0, kTicketOpen));
  // This reply stands for every attempt, so only the library's own limit can end the loop.
  m_sim.SetReply(0x0A18, 0x0008, Reply({}, kCancelVoucherFirst));
  EXPECT_EQ(app.iCancelarCupomEX(), 1);
  EXPECT_EQ(Extensions(0x0A18).size(), 20u);
  // The twentieth refusal ends the loop without another voucher: 19 rounds of one cancel and one
  // close make 38 calls.
  EXPECT_EQ(app.calls.size(), 38u) << "19 vouchers cancelled and closed";
  EXPECT_EQ(app.LastStatus().iReturnCode, kCancelVoucherFirst);
  EXPECT_TRUE(m_spreadCache.calls.empty());

  // A voucher that cannot be closed ends it with the close's result.
  m_sim.ClearTrace();
  app.calls.clear();
  // Any value other than 0 would stop the loop; 28 differs from the 1 of an ordinary failure,
  // which shows that the close's own result is passed on.
  app.iCloseResult = 28;
  EXPECT_EQ(app.iCancelarCupomEX(), 28);
  // After the failed close the ticket's cancellation is not tried again.
  EXPECT_EQ(Extensions(0x0A18).size(), 1u);
}

TEST_F(TicketAdjustmentsTest, WithNoOpenTicketTheLastDocumentDecides) {
  m_sim.SetReply(0x0001, 0x0000, Reply({}));  // no document open
  // The printer holds the last document the query names (a credit voucher's ticket before it
  // included): it takes the cancel.
  m_sim.SetReply(0x0A18, 0x0008, Reply({}));
  struct stCase {
    const char* szKind;
    int iResult;
    std::vector<std::string> requests;
  };
  // The first field of the 0908 reply is the kind of the last document. 28, 01 and 27 lead to the
  // cancel command; for 24 the list ends at the query, so the library refuses by itself.
  const stCase kCases[] = {
      {"28", 0, {"0907/0000", "0001/0000", "0908/0000", "0A18/0008"}},
      {"01", 0, {"0907/0000", "0001/0000", "0908/0000", "0A18/0008"}},
      {"27", 0, {"0907/0000", "0001/0000", "0908/0000", "0A18/0008"}},
      {"24", 1, {"0907/0000", "0001/0000", "0908/0000"}},
  };
  App().iFirmwareBuild = 311;
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szKind);
    m_sim.SetReply(0x0908, 0x0000, Reply({c.szKind, "13032024", "090000", "100"}));
    App().SetStatusAll({});
    Requests();
    EXPECT_EQ(App().iCancelarCupomEX(), c.iResult);
    EXPECT_EQ(Requests(), c.requests);
    // For kind 24 no cancel was sent, so 0x0A12 is a code the library sets, not one the printer
    // answered.
    EXPECT_EQ(App().LastStatus().iReturnCode, c.iResult == 0 ? 0 : 0x0A12);
  }
}

}  // namespace
}  // namespace norvane::test
