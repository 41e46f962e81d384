// A fiscal day through the exported functions against the simulated printer, which keeps its
// day as a printer does: the counters the documents step, the day's gross sales,
// cancellations, discounts, surcharges, payments by form, tax totals and grand total as the
// printer then answers them, and the Z reduction that keeps the day and starts the next one at
// zero.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "norvane.h"
#include "operations_fixture.h"
#include "sim/sim_fiscal_day.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr size_t kOut = 4096;

class PrinterDayTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    m_sim.WithDay([](CSimFiscalDay& day) {
      day.SetCounter(eSimCounter::kCoo, 122);
      day.SetCounter(eSimCounter::kCrz, 45);
      day.SetCounter(eSimCounter::kCcf, 87);
      day.SetGrandTotal(1000000);
    });
    Connect();
  }

  // Counter n (1 on) of KORVA_Obter_Contadores.
  int Counter(int n) {
    char sz[kOut] = "";
    EXPECT_EQ(KORVA_Obter_Contadores(sz), 0);
    return std::atoi(std::string(sz).substr(static_cast<size_t>(n - 1) * 6, 6).c_str());
  }
  // The three 17-digit totals of a query, ICMS, ISS and non-fiscal.
  std::vector<long long> Three(int (*pQuery)(char*)) {
    char sz[kOut] = "";
    EXPECT_EQ(pQuery(sz), 0);
    const std::string s(sz);
    std::vector<long long> totals;
    for (size_t i = 0; i + 17 <= s.size() && totals.size() < 3; i += 17) {
      totals.push_back(std::atoll(s.substr(i, 17).c_str()));
    }
    return totals;
  }
  long long GrandTotal() {
    char sz[kOut] = "";
    EXPECT_EQ(KORVA_Obter_GT(sz), 0);
    return std::atoll(sz);
  }
  // Day's and last reduction's gross sales.
  std::vector<long long> Gross() {
    char szDay[kOut] = "";
    char szLast[kOut] = "";
    EXPECT_EQ(KORVA_Obter_Venda_Bruta(szDay, szLast), 0);
    return {std::atoll(szDay), std::atoll(szLast)};
  }
  // Each payment form's name and day total, from the rows of 44 characters.
  std::vector<std::string> Payments() {
    char sz[kOut] = "";
    EXPECT_EQ(KORVA_Obter_Tabela_Pagamentos(sz), 0);
    const std::string s(sz);
    std::vector<std::string> rows;
    for (size_t i = 0; i + 44 <= s.size(); i += 44) {
      std::string sName = s.substr(i + 2, 15);
      sName.erase(sName.find_last_not_of(' ') + 1);
      rows.push_back(sName + " " + std::to_string(std::atoll(s.substr(i + 17, 13).c_str())));
    }
    return rows;
  }
  long long Change() {
    char sz[kOut] = "";
    EXPECT_EQ(KORVA_Obter_Total_Troco(sz), 0);
    return std::atoll(sz);
  }
  // The total of a tax-table row ("TA", "F ", ...), from the rows of 23 characters.
  long long TaxTotal(const std::string& sCode) {
    char sz[kOut] = "";
    EXPECT_EQ(KORVA_Obter_Tabela_Aliquotas(sz), 0);
    const std::string s(sz);
    for (size_t i = 0; i + 23 <= s.size(); i += 23) {
      if (s.compare(i, sCode.size(), sCode) == 0) return std::atoll(s.substr(i + 6, 17).c_str());
    }
    ADD_FAILURE() << sCode << " not in " << s;
    return -1;
  }
  void Sell(const char* szQuantity, int iQuantityDecimals, const char* szPrice, const char* szTax) {
    ASSERT_EQ(KORVA_Fiscal_Vender_Item("1001", "ITEM", szQuantity, iQuantityDecimals, "UN", szPrice, 2,
                                       szTax, 1),
              0);
  }
};

TEST_F(PrinterDayTest, TheDaysDocumentsMoveThePrintersFiguresAndTheZStartsTheNextDay) {
  ASSERT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);
  EXPECT_EQ(Counter(1), 123) << "the day opening prints its X reading";

  // Ticket 1: 12.99 and 2.5 x 7.99 (19.975, rounded), a discount of 1.00 on the second item,
  // 0.50 off the subtotal; paid 20.00 cash and 20.00 by cheque.
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("1", 0, "1299", "TA");
  Sell("2500", 3, "799", "TA");
  ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Item("100", 2, 1, 0), 0);
  ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("50", 2, 1, 0), 0);
  char szSubtotal[kOut] = "";
  ASSERT_EQ(KORVA_Fiscal_Obter_SubTotal(szSubtotal), 0);
  EXPECT_EQ(std::atoll(szSubtotal), 3147);
  ASSERT_EQ(KORVA_Fiscal_Pagamento("01", "2000", 2, "", ""), 0);
  ASSERT_EQ(KORVA_Fiscal_Pagamento("02", "2000", 2, "", ""), 0);
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  EXPECT_EQ(Counter(1), 124);
  EXPECT_EQ(Counter(8), 88) << "CCF";

  // Ticket 2: 5.00 at TB with a 10 % surcharge on the subtotal, cancelled while open.
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("1", 0, "500", "TB");
  ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("1000", 2, 0, 1), 0);
  ASSERT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);

  // Ticket 3: 10.00 at TA, cancelled, and 3.00 under substitution (F) paid by card; the whole
  // ticket cancelled after it was closed, by a document of its own.
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("1", 0, "1000", "TA");
  Sell("1", 0, "300", "F");
  ASSERT_EQ(KORVA_Fiscal_Cancelar_Item("001"), 0);
  ASSERT_EQ(KORVA_Fiscal_Pagamento("03", "300", 2, "", ""), 0);
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  EXPECT_EQ(Payments(), (std::vector<std::string>{"DINHEIRO 2000", "CHEQUE 2000", "CARTAO 300"}));
  ASSERT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);

  ASSERT_EQ(KORVA_RelatorioFiscal_LeituraX(), 0);

  EXPECT_EQ(Counter(1), 128) << "opening, three tickets, a cancellation and the X reading";
  EXPECT_EQ(Counter(2), 45);
  EXPECT_EQ(Counter(8), 90);
  EXPECT_EQ(Counter(9), 2) << "CFC: two tickets cancelled";
  const long long llGross = 1299 + 1998 + 500 + 50 + 1000 + 300;
  EXPECT_EQ(Gross()[0], llGross);
  EXPECT_EQ(GrandTotal(), 1000000 + llGross);
  EXPECT_EQ(Three(KORVA_Obter_Total_Cancelado), (std::vector<long long>{550 + 1000 + 300, 0, 0}));
  EXPECT_EQ(Three(KORVA_Obter_Total_Descontos), (std::vector<long long>{150, 0, 0}));
  EXPECT_EQ(Three(KORVA_Obter_Total_Acrescimos), (std::vector<long long>{50, 0, 0}));
  EXPECT_EQ(Payments(), (std::vector<std::string>{"DINHEIRO 2000", "CHEQUE 2000", "CARTAO 0"}));
  EXPECT_EQ(Change(), 853);
  // What stays under the taxes is the gross less cancellations and discounts.
  EXPECT_EQ(TaxTotal("TA"), 3147);
  EXPECT_EQ(TaxTotal("TB"), 0);
  EXPECT_EQ(TaxTotal("F "), 0);

  char szReduction[5] = "";
  ASSERT_EQ(KORVA_RelatorioFiscal_ReducaoZ("", "", 'x', szReduction), 0);
  EXPECT_STREQ(szReduction, "0046");
  EXPECT_EQ(Counter(1), 129);
  EXPECT_EQ(Counter(2), 46);
  EXPECT_EQ(Gross(), (std::vector<long long>{0, llGross}));
  EXPECT_EQ(GrandTotal(), 1000000 + llGross) << "the grand total never goes back";
  EXPECT_EQ(Three(KORVA_Obter_Total_Cancelado), (std::vector<long long>{0, 0, 0}));
  EXPECT_EQ(Three(KORVA_Obter_Total_Descontos), (std::vector<long long>{0, 0, 0}));
  EXPECT_EQ(Payments(), (std::vector<std::string>{"DINHEIRO 0", "CHEQUE 0", "CARTAO 0"}));
  EXPECT_EQ(TaxTotal("TA"), 0);
  // The reduced day stays the printer's to tell: CRZ, COO, gross and grand total, then the
  // cancellations, discounts and surcharges, and TA's rate and total.
  char szDay[kOut] = "";
  ASSERT_EQ(KORVA_Obter_Total_Jornada('T', "0046", szDay), 0);
  const std::string sDay(szDay);
  EXPECT_EQ(sDay.substr(0, 30), "0046000129000001" + std::string("00000000005147"));
  std::string sAdjustments;
  for (long long ll : {1850LL, 0LL, 0LL, 150LL, 0LL, 0LL, 50LL, 0LL, 0LL}) {
    sAdjustments += std::string(13 - std::to_string(ll).size(), '0') + std::to_string(ll);
  }
  EXPECT_EQ(sDay.substr(30 + 6 * 13, 9 * 13), sAdjustments);
  EXPECT_EQ(sDay.substr(295 - 17, 17), "00000000001005147");
  EXPECT_EQ(sDay.substr(295, 17), "18000000000003147");
}

// A sale's value is the printer's: rounded or truncated as the printer says it works.
TEST_F(PrinterDayTest, ItemValuesFollowThePrintersRoundingMode) {
  struct stCase {
    bool bRounds;
    long long llValue;
  };
  for (const stCase& c : {stCase{true, 1998}, stCase{false, 1997}}) {
    SCOPED_TRACE(c.bRounds);
    m_sim.WithDay([&](CSimFiscalDay& day) { day.SetRounding(c.bRounds); });
    const long long llBefore = Gross()[0];
    ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    Sell("2500", 3, "799", "TA");
    char szSubtotal[kOut] = "";
    ASSERT_EQ(KORVA_Fiscal_Obter_SubTotal(szSubtotal), 0);
    EXPECT_EQ(std::atoll(szSubtotal), c.llValue);
    EXPECT_EQ(Gross()[0] - llBefore, c.llValue);
    ASSERT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
