// The table additions and deletions: their results, the free-row search, the segmented-cache
// steps around them, and the cached tables, decimals and settings kept in step with what the
// printer accepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "link/link_api.h"
#include "norvane.h"
#include "operations/ticket_sizes.h"
#include "ticket_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Adds to the ticket fixture what the table tests need: a payment table with chosen names, a count
// of equal requests, and a look at the daylight saving value in the settings store.
class ConfigurationTablesTest : public CTicketTest {
 protected:
  // Payment entries (0902/0000) 1 to 20 with these names, blank where none is given; the words
  // of every answer carry wPrinterStatus.
  void PaymentNames(std::map<int, std::string> names, uint16_t wPrinterStatus = 0) {
    // The names and the word are captured by copy, because the handler goes on answering after
    // this function's parameters are gone.
    m_sim.SetHandler([names, wPrinterStatus](const stSimRequest& request)
                         -> std::optional<stSimReply> {
      // Only the payment query is answered here. Returning nullopt leaves other requests, such as
      // the 050C that follows a search, to the replies the simulator has otherwise.
      if (request.wCommand != 0x0902 || request.wExtension != 0x0000) return std::nullopt;
      const std::vector<std::string> params = request.Params();
      // The row arrives as text, and "04" and "4" both find entry 4. A request without fields
      // looks up 0, which the tests do not name, so it gets a blank name.
      auto it = names.find(params.empty() ? 0 : std::stoi(params[0]));
      return Reply({it == names.end() ? "" : it->second, "0", "0", "0"}, 0, wPrinterStatus);
    });
  }
  uint16_t CountOf(const std::vector<std::string>& requests, const std::string& sName) {
    return static_cast<uint16_t>(std::count(requests.begin(), requests.end(), sName));
  }
  // Loads into a fresh structure, so the value comes from the store and not from the copy in
  // memory, App().stSettings_, which could have changed without being saved.
  int32_t StoredDaylightSaving() {
    stSettings stored;
    App().LoadSettings(stored);
    return stored.iHorariodeVerao;
  }
};

TEST_F(ConfigurationTablesTest, AdditionsReturnALinkErrorAsItIsAndAReturnCodeAsOne) {
  App().iFirmwareBuild = 310;
  int iNumber = 0;
  m_sim.QueueBusyFrames(50);
  // The tightened limits make the queued busy frames end the next command with link result 28.
  // They have to be reset below before the test goes on.
  SetLinkCommTimeout(1, 2, 2, 2, 2);
  // Gives the table a stored value first, as the check for "unread" would mean nothing on a field
  // that was never read.
  App().szTaxRateTable.Store("TA1800");
  EXPECT_EQ(App().iConfigAliquota("1800", 0), 28);
  EXPECT_FALSE(App().szTaxRateTable.bRead()) << "marked unread also after a failure";
  EXPECT_EQ(App().LastStatus().iLinkResult, 28);
  PrinterLink().ResetBusyLimits();
  App().iClosePort();
  App().iFirmwareBuild = 310;  // closing the port forgets it
  // 3 is the link result for a port that is not open. The additions hand it through, while a
  // deletion turns it into 1.
  EXPECT_EQ(App().iConfigAliquota("1800", 0), 3);
  EXPECT_EQ(App().iConfigFormaPagamento(0, "05", "PIX"), 3);
  EXPECT_EQ(App().iConfigRelatorioGerencial("VENDAS"), 3);
  EXPECT_EQ(App().iConfigTotalizadorNaoFiscal("LUZ", &iNumber), 3);
  EXPECT_EQ(App().iDeleteVat("T18"), 1) << "a deletion gives 1 for any failure";
  Connect();
  App().iFirmwareBuild = 310;
  // The refusal carries a number too, so an output written without looking at the return code
  // would turn the -1 into 7.
  m_sim.SetReply(0x0572, 0x0000, Reply({"7"}, 0x0A04));
  iNumber = -1;
  EXPECT_EQ(App().iConfigTotalizadorNaoFiscal("LUZ", &iNumber), 1);
  EXPECT_EQ(iNumber, -1) << "written only on success";
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A04);
  m_sim.SetReply(0x0572, 0x0000, Reply({"07"}));
  EXPECT_EQ(App().iConfigTotalizadorNaoFiscal("LUZ", &iNumber), 0);
  EXPECT_EQ(iNumber, 7);
  // One entry stands for the whole test: none of the failed additions and deletions left a step
  // behind.
  EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{"AfterDocumentB"})
      << "build 310: no step before, the later step after the one success";
}

TEST_F(ConfigurationTablesTest, CacheStepsFollowTheBuildAndOnlyASuccessGetsTheStepAfter) {
  App().iFirmwareBuild = 297;
  EXPECT_EQ(App().iConfigRelatorioGerencial("VENDAS"), 0);
  // Below build 300 there is a step before the command and another one after it.
  EXPECT_EQ(m_spreadCache.calls, (std::vector<std::string>{"AfterCommand", "AfterDocument"}));
  m_spreadCache.calls.clear();
  m_sim.SetReply(0x0570, 0x0000, Reply({}, 0x0A04));
  EXPECT_EQ(App().iConfigRelatorioGerencial("VENDAS"), 1);
  // The step before has already been taken when the printer refuses, so it remains, and only the
  // one after is missing.
  EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{"AfterCommand"});

  // The payment form does not read an unknown build: it takes the steps below 300.
  m_spreadCache.calls.clear();
  // -1 marks the build as not known yet.
  App().iFirmwareBuild = -1;
  Requests();
  EXPECT_EQ(App().iConfigFormaPagamento(0, "05", "PIX"), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"050C/0000"});
  EXPECT_EQ(m_spreadCache.calls, (std::vector<std::string>{"AfterCommand", "AfterDocument"}));
  // The tax rate reads it first.
  m_spreadCache.calls.clear();
  EXPECT_EQ(App().iConfigAliquota("1800", 0), 0);
  // The two queries in front of 0540 read the build. With the number they bring, the call takes
  // the later step only, unlike the payment form just before.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"090B/0000", "0522/0000", "0540/0000"}));
  EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{"AfterDocumentB"});
}

TEST_F(ConfigurationTablesTest, ThePaymentFormGoesToTheFirstRowWithoutAName) {
  App().iFirmwareBuild = 310;
  // Row 4 is the first gap. Row 5 is named, so a search that takes the row after the last name
  // would choose 6.
  PaymentNames({{1, "DINHEIRO"}, {2, "CHEQUE"}, {3, "CARTAO"}, {5, "VALE"}});
  Requests();
  EXPECT_EQ(App().iConfigFormaPagamentoEX(1, "PIX"), 0);
  std::vector<stSimRequest> requests = m_sim.Requests();
  // Twenty row queries and the addition: the search reads the table to its end although row 4 was
  // already found blank. The assertion stops the test here if the list is empty, before back() is
  // used.
  ASSERT_EQ(requests.size(), 21u);
  EXPECT_EQ(RequestName(requests.back()), "050C/0001");
  // The row found goes out as two digits, 4 becoming "04".
  EXPECT_EQ(requests.back().Params(), (std::vector<std::string>{"04", "PIX"}));
}

TEST_F(ConfigurationTablesTest, AFullPaymentTableGivesOneWithReturnCode050CAndTheQueryWords) {
  std::map<int, std::string> names;
  for (int i = 1; i <= 20; ++i) names[i] = "FORMA " + std::to_string(i);
  // Each answer carries the status word 0x0040, which has to survive in the last status when the
  // library sets the return code itself.
  PaymentNames(names, 0x0040);
  Requests();
  EXPECT_EQ(App().iConfigFormaPagamentoEX(0, "PIX"), 1);
  std::vector<std::string> sent = Requests();
  EXPECT_EQ(sent.size(), 20u);
  EXPECT_EQ(CountOf(sent, "050C/0000"), 0);
  // No 050C request was sent, so this return code is the library's own and not an answer of the
  // printer.
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x050C);
  EXPECT_EQ(App().LastStatus().iPrinterStatus, 0x0040);
}

TEST_F(ConfigurationTablesTest, ALookupAfterEachChangeReadsItsTableAgain) {
  App().iFirmwareBuild = 310;
  char szTable[kTaxRateTableSize];
  // A change to a table, the lookup that uses the cached copy of that table, and the query that
  // shows the table was read from the printer again.
  struct stChange {
    const char* szWhat;
    std::function<int()> change;
    std::function<int()> lookup;
    const char* szQuery;
  };
  const stChange kChanges[] = {
      {"tax rate added", [&] { return App().iConfigAliquota("1200", 0); },
       [&] { return App().iGetTaxRateTable(szTable); }, "0542/0000"},
      {"tax rate deleted", [&] { return App().iDeleteVat("TB"); },
       [&] { return App().iGetTaxRateTable(szTable); }, "0542/0000"},
      {"payment form added", [&] { return App().iConfigFormaPagamento(0, "03", "PIX"); },
       [&] { return App().iGetPaymentTable(szTable); }, "0902/0000"},
      {"payment form deleted", [&] { return App().iDeletePayment("CARTAO"); },
       [&] { return App().iGetPaymentTable(szTable); }, "0902/0000"},
      {"totaliser added",
       [&] {
         int iNumber = 0;
         return App().iConfigTotalizadorNaoFiscal("LUZ", &iNumber);
       },
       [&] { return App().iGetNonFiscalTable(szTable); }, "0902/0001"},
      {"totaliser deleted", [&] { return App().iDeleteNonFiscal("LUZ"); },
       [&] { return App().iGetNonFiscalTable(szTable); }, "0902/0001"},
  };
  for (const stChange& c : kChanges) {
    SCOPED_TRACE(c.szWhat);
    // The copy is filled before the trace is emptied, so the queries counted below were sent by
    // the change or by the lookup after it.
    ASSERT_EQ(c.lookup(), 0);
    ASSERT_EQ(c.lookup(), 0);
    Requests();
    EXPECT_EQ(c.change(), 0);
    EXPECT_EQ(c.lookup(), 0);
    // The number is not fixed because a table can take several queries, as the payment table does
    // with one for each row.
    EXPECT_GT(CountOf(Requests(), c.szQuery), 0) << "the table is read again";
  }
  // A deletion the printer refuses leaves the copy as it was.
  ASSERT_EQ(App().iGetTaxRateTable(szTable), 0);
  m_sim.SetReply(0x0541, 0x0000, Reply({}, 0x0A04));
  EXPECT_EQ(App().iDeleteVat("TB"), 1);
  // This differs from an addition, which marks the tax table unread even when it fails.
  EXPECT_TRUE(App().szTaxRateTable.bRead());
}

TEST_F(ConfigurationTablesTest, ASaleAfterNewDecimalPlacesReadsThemAgainAndRescales) {
  // The sale passes its numbers with their decimal places: "1000" with 3 is a quantity of 1.000,
  // and "150" with 2 is a price of 1.50.
  auto sell = [] { return KORVA_Fiscal_Vender_Item("1", "D", "1000", 3, "UN", "150", 2, "TA", 1); };
  TicketOpenOnThePrinter(false);
  ASSERT_EQ(sell(), 0);
  EXPECT_EQ(LastParams(0x0A02).at(2), "1000");
  EXPECT_EQ(LastParams(0x0A02).at(4), "150");
  Requests();
  ASSERT_EQ(sell(), 0);
  EXPECT_EQ(CountOf(Requests(), "0585/0000"), 0) << "known for the load";

  // The query's answer is changed separately from the command below, so the new places reach the
  // sale only if the library asks again.
  m_sim.SetReply(0x0585, 0x0000, Reply({"2", "3"}));
  EXPECT_EQ(App().iConfigDecimalPlaces("2", "3"), 0);
  Requests();
  ASSERT_EQ(sell(), 0);
  EXPECT_EQ(Extensions(0x0585), std::vector<std::string>{"0000"}) << "asked again";
  // 1.000 at 2 places is 100, and 1.50 at 3 places is 1500. Sending the old digits would mean ten
  // times the quantity and a tenth of the price.
  EXPECT_EQ(LastParams(0x0A02).at(2), "100") << "quantity at 2 places";
  EXPECT_EQ(LastParams(0x0A02).at(4), "1500") << "price at 3 places";

  // A refused change keeps what is known.
  m_sim.SetReply(0x0508, 0x0000, Reply({}, 0x0A04));
  EXPECT_EQ(App().iConfigDecimalPlaces("3", "2"), 1);
  // The sale above made the decimals known, and the refusal must not clear that mark.
  EXPECT_EQ(App().bDecimalsKnown, 1);
}

TEST_F(ConfigurationTablesTest, DaylightSavingIsStoredOnlyOnceItsStateWasRead) {
  App().iFirmwareBuild = 310;
  App().stSettings_.iHorariodeVerao = 0;
  m_sim.SetReply(0x0511, 0x0000, Reply({"S"}));
  EXPECT_EQ(App().iConfigHorarioVerao(), 0);
  // The answer "S" becomes 1 in memory and in the store. The "N" further down becomes 0.
  EXPECT_EQ(App().stSettings_.iHorariodeVerao, 1);
  EXPECT_EQ(StoredDaylightSaving(), 1);
  EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{"AfterDocumentB"});

  m_sim.SetReply(0x0511, 0x0000, Reply({"N"}));
  EXPECT_EQ(App().iConfigHorarioVerao(), 0);
  EXPECT_EQ(StoredDaylightSaving(), 0);

  // The answer says "S" but carries an error return code, so it must not be used: the 0 from the
  // previous step stays.
  m_sim.SetReply(0x0511, 0x0000, Reply({"S"}, 0x0A01));
  EXPECT_EQ(App().iConfigHorarioVerao(), 0) << "the change stands";
  EXPECT_EQ(App().stSettings_.iHorariodeVerao, 0);
  EXPECT_EQ(StoredDaylightSaving(), 0);

  m_sim.SetReply(0x0511, 0x0000, Reply({"S"}));
  // Now the change itself is refused while the state query would answer "S". The store staying at
  // 0 shows that this answer is not taken over after a refusal.
  m_sim.SetReply(0x0510, 0x0000, Reply({}, 0x0A04));
  EXPECT_EQ(App().iConfigHorarioVerao(), 1);
  EXPECT_EQ(StoredDaylightSaving(), 0);
}

TEST_F(ConfigurationTablesTest, ANewRoundingModeIsReadAgainForTheJournal) {
  char szRounds[2];
  char szOther[2];
  ASSERT_EQ(App().iGetRoundingMode(szRounds, szOther), 0);
  EXPECT_STREQ(szRounds, "S");
  // The printer's answer changes after the first read, so "N" can appear below only if the
  // configuration made the library drop the mode it had kept.
  m_sim.SetReply(0x0586, 0x0000, Reply({"N", "N"}));
  EXPECT_EQ(App().iConfigRoundTruncManufact("T", "0"), 0);
  ASSERT_EQ(App().iGetRoundingMode(szRounds, szOther), 0);
  EXPECT_STREQ(szRounds, "N");
}

}  // namespace
}  // namespace norvane::test
