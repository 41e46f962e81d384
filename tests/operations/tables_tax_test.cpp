// The tax-rate table with its totaliser rows, the open ticket's table and tax sums, the
// fiscal totals and the cached table the sale reads, against the printer simulator.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "operations/ticket_sizes.h"
#include "ticket_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The tax tables are built from two replies, the rates of 0x0542 and the totals of 0x0906, so a
// test stages both, with Rows() and Totals() or with replies of its own. Extension 0000 serves the
// day and 0001 the open ticket.
class TaxTablesTest : public CTicketTest {
 protected:
  // n rows TA, TB, ... with rate 1800 and total 100 for the day (0000) and the open ticket.
  void Rows(int iRows) {
    std::vector<std::string> triples;
    for (int i = 0; i < iRows; ++i) {
      // The letter wraps after Z, so with 49 rows the codes from TA on appear a second time.
      triples.push_back(std::string("T") + static_cast<char>('A' + i % 26));
      triples.push_back("1800");
      triples.push_back("100");
    }
    // The empty triple closes the list and yields no row; Rows(0) sends it alone.
    triples.insert(triples.end(), {"", "", ""});
    m_sim.SetReply(0x0542, 0x0000, TaxRates(triples));
    m_sim.SetReply(0x0542, 0x0001, TaxRates(triples));
  }
  // Fiscal totals: field n holds n (and field 16 to 21 their number times 10).
  void Totals() {
    std::vector<std::string> fields;
    // Nearly every field has a value of its own, so an expected text shows which field it was
    // taken from.
    for (int i = 1; i <= 21; ++i) fields.push_back(std::to_string(i >= 16 ? i * 10 : i));
    m_sim.SetReply(0x0906, 0x0000, Reply(fields));
    m_sim.SetReply(0x0906, 0x0001, Reply(fields));
  }
  // Six rows of 23 characters, 138 in all: the code padded to 6 and the total in 17 digits. They
  // come from fields 16 to 21 in that order, so F shows 160 and NS shows 210.
  static std::string TotaliserRows() {
    return "F     00000000000000160I     00000000000000170N     00000000000000180"
           "FS    00000000000000190IS    00000000000000200NS    00000000000000210";
  }
};

TEST_F(TaxTablesTest, TheDaysTableHoldsEveryRowThePrinterSendsAndTheSixTotaliserRows) {
  Totals();
  struct stCase {
    int iRows;
    size_t nLength;
  };
  for (const stCase& c : {stCase{0, 138}, stCase{24, 24 * 23 + 138}, stCase{49, 49 * 23 + 138}}) {
    SCOPED_TRACE(c.iRows);
    Rows(c.iRows);
    // The filler has no terminator where the text ends, so the length checked below depends on the
    // call writing one.
    std::string sTable(kTaxRateTableSize, 'x');
    EXPECT_EQ(App().iObterTabelaAliquotas(sTable.data()), 0);
    const std::string sText = sTable.c_str();
    ASSERT_EQ(sText.size(), c.nLength);
    EXPECT_EQ(sText.substr(sText.size() - 138), TotaliserRows());
    if (c.iRows > 0) {
      // A rate row is also 23 characters: code in 2, rate in 4 and total in 17.
      EXPECT_EQ(sText.substr(0, 23), "TA180000000000000000100");
    }
    // The cached copy keeps all of it too: the sale finds a code in the last row.
    App().szTaxRateTable.MarkUnread();
    std::string sCached(kTaxRateTableSize, 'x');
    // Without the unread mark set above, the second pass would get the table cached by the first
    // pass, which has no rate rows.
    EXPECT_EQ(App().iGetTaxRateTable(sCached.data()), 0);
    EXPECT_EQ(std::string(sCached.c_str()), sText);
  }
}

TEST_F(TaxTablesTest, TheTicketsTableIsCutAt532AndItsTaxSumsTruncate) {
  Totals();
  // Rates are in hundredths of a percent. TA gives 10000 at 18% = 1800 and TB gives 999 at 7% =
  // 69.93, cut to 69, so the first sum is 1869. SA gives 1000 at 5% = 50 for the second sum, and
  // FF adds to neither.
  m_sim.SetReply(0x0542, 0x0001,
                 TaxRates({"TA", "1800", "10000", "TB", "0700", "999", "SA", "0500", "1000", "FF",
                           "0000", "5000", "", "", ""}));
  char szTable[kTicketTaxTableSize];
  char szIcms[kTotal17Size];
  char szIss[kTotal17Size];
  EXPECT_EQ(App().iObterTabelaAliquotasCupom(szTable, szIcms, szIss), 0);
  EXPECT_EQ(std::string(szTable), "TA180000000000000010000TB070000000000000000999SA050000000000000001000"
                                  "FF000000000000000005000" + TotaliserRows());
  EXPECT_STREQ(szIcms, "00000000000001869") << "1800 + 69 (69.93 truncated)";
  EXPECT_STREQ(szIss, "00000000000000050");
  // One call sends each command once, with the open ticket's extension, and both tax sums come
  // from the same rates reply as the table.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0542/0001", "0906/0001"}));

  Rows(24);
  std::string sTable(kTicketTaxTableSize, 'x');
  // Both sum buffers may be null; the table is still written.
  EXPECT_EQ(App().iObterTabelaAliquotasCupom(sTable.data(), nullptr, nullptr), 0);
  // The whole text would be 24 * 23 + 138 = 690 characters. At 532 there is room for 23 rows (529)
  // and 3 characters of the 24th, so the totaliser rows are lost entirely.
  EXPECT_EQ(std::string(sTable.c_str()).size(), 532u);
  EXPECT_EQ(sTable.substr(529, 3), "TX1") << "the last row cut after its third character";
  EXPECT_EQ(sTable[532], '\0');
}

TEST_F(TaxTablesTest, TotalsAreWrittenInTheirFixedWidths) {
  Totals();
  // iObterTotalICMS below reads the rates as well, so it needs a reply here, even one with no
  // rows.
  Rows(0);
  char szValues[kTicketValuesSize];
  EXPECT_EQ(App().iObterValoresCupom(szValues), 0);
  EXPECT_EQ(std::string(szValues).size(), 279u);
  EXPECT_EQ(std::string(szValues).substr(0, 45), "000000000000000001000000000000020000000000003");
  char szThree[kThreeTotalsSize];
  EXPECT_EQ(App().iObterTotalCancelado(szThree), 0);
  // Three 17-digit totals in a row, here fields 3, 6 and 12. The discounts take 4, 7 and 13, the
  // surcharges 9, 10 and 14.
  EXPECT_STREQ(szThree, "000000000000000030000000000000000600000000000000012");
  EXPECT_EQ(App().iObterTotalDescontos(szThree), 0);
  EXPECT_STREQ(szThree, "000000000000000040000000000000000700000000000000013");
  EXPECT_EQ(App().iObterTotalAcrescimos(szThree), 0);
  EXPECT_STREQ(szThree, "000000000000000090000000000000001000000000000000014");
  EXPECT_EQ(App().iObterTotalAliquotas(szThree), 0);
  // The order is fields 8, 5 and 11, not rising. Fields 8 and 5 come back below as the two net
  // sales, in 13 digits.
  EXPECT_STREQ(szThree, "000000000000000080000000000000000500000000000000011");
  char sz13[kAmount13Size];
  EXPECT_EQ(App().iObterVendaLiquidaICMS(sz13), 0);
  EXPECT_STREQ(sz13, "0000000000008");
  EXPECT_EQ(App().iObterVendaLiquidaISSQN(sz13), 0);
  EXPECT_STREQ(sz13, "0000000000005");
  EXPECT_EQ(App().iObterTotalICMS(sz13), 0);
  EXPECT_STREQ(sz13, "0000000000000") << "no T rows";
  char sz17[kTotal17Size];
  EXPECT_EQ(App().iObterTotalBruto(sz17), 0);
  EXPECT_STREQ(sz17, "00000000000000002");
}

TEST_F(TaxTablesTest, AMissingBufferOrARefusedCommandWritesNothing) {
  EXPECT_EQ(App().iObterTabelaAliquotas(nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  EXPECT_EQ(App().iObterTotalICMS(nullptr), 1);
  // The null buffer is refused before the printer is asked for anything.
  EXPECT_TRUE(Requests().empty());
  m_sim.SetReply(0x0906, 0x0000, Reply({}, 0x0A01));
  // The preset text shows that a refused command leaves the caller's buffer as it was, without
  // even a terminator at its start.
  char szThree[kThreeTotalsSize] = "keep";
  EXPECT_EQ(App().iObterTotalCancelado(szThree), 1);
  EXPECT_STREQ(szThree, "keep");
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
}

// A total is never written as another amount: zeros in front give way to its field, digits
// that do not fit make the reply one the library cannot read (link result 9), nothing written.
TEST_F(TaxTablesTest, TotalsLongerThanTheirFieldsAreNeverCut) {
  struct stCase {
    const char* szWhat;
    std::vector<std::string> rates;   // 6/1: code, rate, total
    std::vector<std::string> totals;  // 6/15, data fields 1 to 21
    std::function<int(CNorvaneApp&, char*)> call;
    int iResult;
    const char* szOut;
  };
  // 37 digits are more than a 64-bit integer holds, which is at most 20.
  const std::string sHuge(37, '9');
  std::vector<std::string> zeros(21, "0");
  std::vector<std::string> wideNet = zeros;
  // Index 7 is field 8, the net sale. Without its nine zeros it still has 14 digits, one more than
  // the buffer's field takes.
  wideNet[7] = std::string(9, '0') + "12345678901234";  // 14 digits that count
  std::vector<std::string> zerosInFront = zeros;
  // At 21 characters this is longer than the 13-digit field, but only one digit counts, so it must
  // be accepted.
  zerosInFront[7] = std::string(20, '0') + "8";
  const std::vector<std::string> kNoRates = {"", "", ""};
  const auto icms = [](CNorvaneApp& a, char* sz) { return a.iObterTotalICMS(sz); };
  const auto netIcms = [](CNorvaneApp& a, char* sz) { return a.iObterVendaLiquidaICMS(sz); };
  // iObterTotalICMS adds the rows' totals, not the tax on them: 42 at rate 1800 gives 42. In the
  // second case each total fits in 13 digits, but their sum, 18000000000000, has 14.
  const stCase kCases[] = {
      {"a rate total past 64 bits", {"TA", "1800", sHuge, "", "", ""}, zeros, icms, 1, "keep"},
      {"two rate totals whose sum passes 13 digits",
       {"TA", "1800", "9000000000000", "TB", "0700", "9000000000000", "", "", ""}, zeros, icms, 1,
       "keep"},
      {"a rate total with zeros in front", {"TA", "1800", std::string(30, '0') + "42", "", "", ""},
       zeros, icms, 0, "0000000000042"},
      {"a net sale of 14 digits in 13", kNoRates, wideNet, netIcms, 1, "keep"},
      {"a net sale with zeros in front", kNoRates, zerosInFront, netIcms, 0, "0000000000008"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    m_sim.SetReply(0x0542, 0x0000, TaxRates(c.rates));
    m_sim.SetReply(0x0906, 0x0000, Reply(c.totals));
    // The status is cleared so that a link result left by the case before cannot satisfy the check
    // below.
    App().SetStatusAll({});
    char sz13[kAmount13Size] = "keep";
    EXPECT_EQ(c.call(App(), sz13), c.iResult);
    EXPECT_STREQ(sz13, c.szOut);
    EXPECT_EQ(App().LastStatus().iLinkResult, c.iResult == 0 ? 0 : 9);
  }
}

// A totaliser's total sent in 18 characters or more keeps the rows at 23 characters: its zeros
// in front give way; 18 digits that count make the reply unreadable, the tax-rate rows alone.
TEST_F(TaxTablesTest, TotaliserRowsKeepTheirWidthWhateverTheTotalsLength) {
  Rows(2);
  const std::string kRates = "TA180000000000000000100TB180000000000000000100";
  struct stCase {
    const char* szWhat;
    std::string sField16;
    int iResult;
    std::string sTable;
  };
  // Only field 16, the F row, varies; substr(23) skips that row and takes the other five
  // unchanged. In the last case the call fails, yet the rate rows already built stay in the
  // buffer, unlike the single totals, which write nothing.
  const stCase kCases[] = {
      {"zeros in front up to 18 characters", "000000000000012345", 0,
       kRates + "F     00000000000012345" + TotaliserRows().substr(23)},
      {"zeros in front up to 24 characters", std::string(19, '0') + "12345", 0,
       kRates + "F     00000000000012345" + TotaliserRows().substr(23)},
      {"17 digits that count", "12345678901234567", 0,
       kRates + "F     12345678901234567" + TotaliserRows().substr(23)},
      {"18 digits that count", "123456789012345678", 1, kRates},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    std::vector<std::string> fields;
    for (int i = 1; i <= 21; ++i) fields.push_back(std::to_string(i >= 16 ? i * 10 : i));
    fields[15] = c.sField16;
    // Both extensions get the same fields, because the day's table and the open ticket's table are
    // checked in each pass.
    m_sim.SetReply(0x0906, 0x0000, Reply(fields));
    m_sim.SetReply(0x0906, 0x0001, Reply(fields));
    App().SetStatusAll({});
    std::string sTable(kTaxRateTableSize, 'x');
    EXPECT_EQ(App().iObterTabelaAliquotas(sTable.data()), c.iResult);
    EXPECT_EQ(std::string(sTable.c_str()), c.sTable);
    EXPECT_EQ(App().LastStatus().iLinkResult, c.iResult == 0 ? 0 : 9);
    // The open ticket's table and the cached one the sale reads are built the same way.
    char szTicket[kTicketTaxTableSize];
    char szIcms[kTotal17Size];
    EXPECT_EQ(App().iObterTabelaAliquotasCupom(szTicket, szIcms, nullptr), c.iResult);
    EXPECT_EQ(std::string(szTicket), c.sTable);
    // The cache has to be unread in each pass, or a table read successfully by an earlier case
    // would be returned in place of the failure.
    App().szTaxRateTable.MarkUnread();
    std::string sCached(kTaxRateTableSize, 'x');
    EXPECT_EQ(App().iGetTaxRateTable(sCached.data()), c.iResult);
    // After a failure only the result of the cached read is checked, not what the buffer holds.
    if (c.iResult == 0) {
      EXPECT_EQ(std::string(sCached.c_str()), c.sTable);
    }
  }
}

TEST_F(TaxTablesTest, TheCachedTableIsReadOnceAndAgainAfterAFailureOrAChange) {
  Totals();
  Rows(2);
  char szTable[kTaxRateTableSize];
  // The queued reply is used once, ahead of the standing one from Totals(), so only the first read
  // fails, and it does so after its rates were read.
  m_sim.QueueReply(0x0906, 0x0000, Reply({}, 0x0A01));
  Requests();
  EXPECT_EQ(App().iGetTaxRateTable(szTable), 1);
  EXPECT_FALSE(App().szTaxRateTable.bRead());
  EXPECT_EQ(App().iGetTaxRateTable(szTable), 0);
  EXPECT_EQ(App().iGetTaxRateTable(szTable), 0);
  // Three calls send two pairs of requests: the failed read, the full read after it, and nothing
  // for the third call. The retry asks for the rates again instead of keeping those of the failed
  // read.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0542/0000", "0906/0000", "0542/0000",
                                                  "0906/0000"}));
  App().szTaxRateTable.MarkUnread();  // as a change of the tax rates does
  EXPECT_EQ(App().iGetTaxRateTable(szTable), 0);
  // Reading the requests above also emptied the record, so this is the new read alone.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0542/0000", "0906/0000"}));
}

}  // namespace
}  // namespace norvane::test
