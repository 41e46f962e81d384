// The payment-form, non-fiscal and report tables read entry by entry, the cached copies the
// document operations look codes and names up in, and the day totals of a reduction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/ticket_sizes.h"
#include "ticket_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Entries() stages what the simulator answers; a test then calls the library through App() and
// checks the text written, the requests sent and the last status.
class PaymentTablesTest : public CTicketTest {
 protected:
  // Entries given by number answer their fields; the others are refused with 0x0908.
  void Entries(std::map<std::string, std::vector<std::string>> entries) {
    // The map is captured by value because the handler runs after Entries() has returned.
    m_sim.SetHandler([entries](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand != 0x0902) return std::nullopt;
      const std::vector<std::string> params = request.Params();
      auto it = entries.find(params.empty() ? "" : params[0]);
      if (it == entries.end()) return Reply({}, 0x0908);
      return Reply(it->second);
    });
  }
};

TEST_F(PaymentTablesTest, RefusedEntriesAreSkippedAndRowsKeepTheirEntryNumbers) {
  Entries({{"1", {"DINHEIRO", "1500", "0", "1"}},
           {"2", {"CHEQUE", "0", "25", "0"}},
           {"5", {"CARTAO", "12", "34", ""}}});
  char szTable[kPaymentTableSize];
  EXPECT_EQ(App().iObterTabelaPagamentos(szTable), 0);
  // Each row takes 44 characters: the entry number in 2, the name padded to 15, two amounts of 13
  // digits and the flag. Flag 0 gives N, while 1 and an empty flag both give S.
  EXPECT_EQ(std::string(szTable),
            "01DINHEIRO       00000000015000000000000000S"
            "02CHEQUE         00000000000000000000000025N"
            "05CARTAO         00000000000120000000000034S");
  // The gap at entries 3 and 4 does not end the reading: all 20 entries are asked for.
  EXPECT_EQ(Requests(), std::vector<std::string>(20, "0902/0000"));
  EXPECT_EQ(App().LastStatus().iReturnCode, 0) << "only the first entry's outcome is kept";
}

TEST_F(PaymentTablesTest, NonFiscalAndReportRowsEndWithTheirFourDigitNumber) {
  Entries({{"1", {"LUZ", "250", "12"}}, {"2", {"AGUA", "1", "123456"}}});
  char szTable[kNonFiscalTableSize];
  EXPECT_EQ(App().iObterTabelaNaoFiscais(szTable), 0);
  // After the 15-character name come a 13-digit value and a 4-digit number: 250 and 12 give
  // 0000000000250 and 0012, and 123456 gives 3456.
  EXPECT_STREQ(szTable, "01LUZ            00000000002500012"
                        "02AGUA           00000000000013456")
      << "a number too wide keeps its low-order digits";
  EXPECT_EQ(Requests(), std::vector<std::string>(20, "0902/0001"));
  Entries({{"3", {"VENDAS", "7"}}});
  char szReports[kReportTableSize];
  EXPECT_EQ(App().iObterTabelaRelatoriosGerenciais(szReports), 1)
      << "the first entry refused: nothing is written";
  // The buffer is not initialised above, so the empty string has to come from the call itself.
  EXPECT_STREQ(szReports, "");
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0908);
}

TEST_F(PaymentTablesTest, ALongNameIsKeptForTheCallerAndCutInTheCachedCopy) {
  Entries({{"1", {"VALE ALIMENTACAO 1", "0", "0", "0"}}, {"2", {"PIX", "0", "0", "0"}}});
  char szTable[kPaymentTableSize];
  EXPECT_EQ(App().iObterTabelaPagamentos(szTable), 0);
  // The 18-character name is kept whole, so this row takes 2 + 18 + 26 + 1 = 47 characters; the
  // cached row below cuts it to 15 and stays at 44.
  EXPECT_EQ(std::string(szTable).substr(0, 47), "01VALE ALIMENTACAO 100000000000000000000000000N");
  EXPECT_EQ(App().iGetPaymentTable(szTable), 0);
  EXPECT_EQ(std::string(szTable),
            "01VALE ALIMENTACA00000000000000000000000000N"
            "02PIX            00000000000000000000000000N");
}

TEST_F(PaymentTablesTest, TheCachedTableIsReadAgainAfterAFailedRead) {
  Entries({{"2", {"PIX", "0", "0", "0"}}});
  char szTable[kPaymentTableSize];
  Requests();
  // Entry 1 is refused, which stops the reading after one request although entry 2 exists.
  EXPECT_EQ(App().iGetPaymentTable(szTable), 1);
  EXPECT_FALSE(App().szPaymentTable.bRead());
  Entries({{"1", {"PIX", "0", "0", "0"}}});
  EXPECT_EQ(App().iGetPaymentTable(szTable), 0);
  // This call is served from the cache, so the count below is 1 + 20 + 0 requests.
  EXPECT_EQ(App().iGetPaymentTable(szTable), 0);
  EXPECT_EQ(Requests().size(), 21u) << "one refused entry, then one whole read";
}

TEST_F(PaymentTablesTest, DayTotalsFollowTheLetterAndStopAtTheFirstEmptyPair) {
  std::vector<std::string> fields = {"12", "345", "678", "99999999999999"};
  for (int i = 5; i <= 22; ++i) fields.push_back(std::to_string(i));
  fields.insert(fields.end(), {"13032024", "235959", "1"});
  m_sim.SetReply(0x090D, 0x0000, Reply(fields));
  std::vector<std::string> withPairs = fields;
  // Each pair becomes 17 characters, 4 for the first field and 13 for the second: 1800 and 100
  // give 18000000000000100. The empty third pair ends the list, so two pairs add 34.
  withPairs.insert(withPairs.end(), {"1800", "100", "0700", "200", "", ""});
  m_sim.SetReply(0x090D, 0x0001, Reply(withPairs));
  char szTotals[kDayTotalsSize];
  EXPECT_EQ(App().iObterTotalJornada('T', "0012", szTotals), 0);
  EXPECT_EQ(std::string(szTotals).size(), 295u);
  EXPECT_EQ(std::string(szTotals).substr(0, 30), "001200034500067899999999999999");
  EXPECT_EQ(App().iObterTotalJornada('S', "0012", szTotals), 0);
  EXPECT_EQ(std::string(szTotals).size(), 295u + 34u);
  EXPECT_EQ(std::string(szTotals).substr(295), "18000000000000100" "07000000000000200");
  EXPECT_EQ(Requests(), (std::vector<std::string>{"090D/0000", "090D/0001"}));
  EXPECT_EQ(App().iObterTotalJornada('T', "", szTotals), 1);
  // The low byte is the position of the refused argument: 2 for the empty string here, 3 for the
  // null buffer below.
  EXPECT_EQ(App().LastStatus().iParamError, 0x0602);
  EXPECT_EQ(App().iObterTotalJornada('T', "1", nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0103);
  EXPECT_TRUE(Requests().empty());
}

}  // namespace
}  // namespace norvane::test
