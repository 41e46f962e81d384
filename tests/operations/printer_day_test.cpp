// A fiscal day through the exported functions against the simulated printer, which keeps its
// day as a printer does: the counters the documents step, the day's gross sales,
// cancellations, discounts, surcharges, payments by form, tax totals and grand total as the
// printer then answers them, and the Z reduction that keeps the day and starts the next one at
// zero.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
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

// A sale's value is the printer's: rounded (ABNT NBR 5891: more than half up, exactly half to
// the even cent) or truncated as the printer says it works.
TEST_F(PrinterDayTest, ItemValuesFollowThePrintersRoundingMode) {
  struct stCase {
    const char* szQuantity;  // thousandths
    const char* szPrice;
    long long llRounded, llTruncated;
  };
  const stCase kCases[] = {
      {"2500", "799", 1998, 1997},      // 19,975: half, the kept 7 is odd
      {"350", "4590", 1606, 1606},      // 16,065: half, the kept 6 is even
      {"1300", "48185", 62640, 62640},  // 626,405
      {"1500", "1997", 2996, 2995},     // 29,955
      {"1500", "1999", 2998, 2998},     // 29,985
      {"1333", "1000", 1333, 1333},     // 13,33 exactly
      {"2501", "799", 1998, 1998},      // 19,98299: under half
      {"2503", "799", 2000, 1999},      // 19,99897: over half
  };
  for (const stCase& c : kCases) {
    for (const bool bRounds : {true, false}) {
      SCOPED_TRACE(std::string(c.szQuantity) + " x " + c.szPrice + (bRounds ? " rounded" : " truncated"));
      m_sim.WithDay([&](CSimFiscalDay& day) { day.SetRounding(bRounds); });
      const long long llBefore = Gross()[0];
      ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
      Sell(c.szQuantity, 3, c.szPrice, "TA");
      char szSubtotal[kOut] = "";
      ASSERT_EQ(KORVA_Fiscal_Obter_SubTotal(szSubtotal), 0);
      const long long llValue = bRounds ? c.llRounded : c.llTruncated;
      EXPECT_EQ(std::atoll(szSubtotal), llValue);
      EXPECT_EQ(Gross()[0] - llBefore, llValue);
      ASSERT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);
    }
  }
}

// A percentage's remainder is dropped, whether the printer rounds item values or not; an item's
// percentage applies to what the item stands at, a subtotal's to the items' total.
TEST_F(PrinterDayTest, PercentagesDropTheirRemainder) {
  struct stCase {
    const char* szName;
    const char* szPrice;
    bool bSubtotal, bDiscount;
    const char* szPercent;  // hundredths of a percent
    long long llAdjustment;
  };
  const stCase kCases[] = {
      {"10 % off 19,76", "1976", true, true, "1000", 197},
      {"2,50 % on 19,00", "1900", true, false, "250", 47},
      {"0,60 % on 1,00", "100", true, false, "60", 0},
      {"2,50 % off the item of 19,00", "1900", false, true, "250", 47},
      {"3,33 % on the item of 45,55", "4555", false, false, "333", 151},
  };
  for (const bool bRounds : {true, false}) {
    m_sim.WithDay([&](CSimFiscalDay& day) { day.SetRounding(bRounds); });
    for (const stCase& c : kCases) {
      SCOPED_TRACE(std::string(c.szName) + (bRounds ? ", rounding" : ", truncating"));
      const long long llDiscounts = Three(KORVA_Obter_Total_Descontos)[0];
      const long long llSurcharges = Three(KORVA_Obter_Total_Acrescimos)[0];
      ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
      Sell("1", 0, c.szPrice, "TA");
      if (c.bSubtotal) {
        ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal(c.szPercent, 2, c.bDiscount, 1), 0);
      } else {
        ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Item(c.szPercent, 2, c.bDiscount, 1), 0);
      }
      char szSubtotal[kOut] = "";
      ASSERT_EQ(KORVA_Fiscal_Obter_SubTotal(szSubtotal), 0);
      const long long llSign = c.bDiscount ? -1 : 1;
      EXPECT_EQ(std::atoll(szSubtotal), std::atoll(c.szPrice) + llSign * c.llAdjustment);
      EXPECT_EQ(Three(KORVA_Obter_Total_Descontos)[0] - llDiscounts, c.bDiscount ? c.llAdjustment : 0);
      EXPECT_EQ(Three(KORVA_Obter_Total_Acrescimos)[0] - llSurcharges,
                c.bDiscount ? 0 : c.llAdjustment);
      ASSERT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);
    }
  }
}

// Part of an item cancelled takes the part of the item's net (its discount taken in) that the
// quantity is of the item's, its remainder dropped.
TEST_F(PrinterDayTest, APartialCancelTakesItsShareOfTheItemsNet) {
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("2500", 3, "799", "TA");  // 19,98
  ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Item("100", 2, 1, 0), 0);
  ASSERT_EQ(KORVA_Fiscal_Cancelar_Item_Parcial("001", "1000", 3), 0);
  char szSubtotal[kOut] = "";
  ASSERT_EQ(KORVA_Fiscal_Obter_SubTotal(szSubtotal), 0);
  EXPECT_EQ(std::atoll(szSubtotal), 1898 - 759) << "1,000 of 2,500 of 18,98 is 7,592";
  EXPECT_EQ(Three(KORVA_Obter_Total_Cancelado)[0], 759);
}

// What a printer refuses it refuses with a return code, and does nothing: a ticket opened over
// an open document, a ticket closed before it is paid in full, a non-fiscal close with no
// non-fiscal document open. The call returns 1 with the printer's return code; the counters stay.
TEST_F(PrinterDayTest, ThePrinterRefusesWhatItCannotDoAndDoesNothing) {
  App().iFirmwareBuild = 311;
  auto ExpectRefused = [this](int iResult, int iReturnCode, const char* szWhat) {
    EXPECT_EQ(iResult, 1) << szWhat;
    EXPECT_EQ(App().LastStatus().iReturnCode, iReturnCode) << szWhat;
    EXPECT_EQ(App().LastStatus().iLinkResult, 0) << szWhat;
  };
  ExpectRefused(KORVA_NaoFiscal_Fechar_Comprovante(1), 0x0101, "a voucher close, nothing open");
  EXPECT_EQ(Counter(1), 122);

  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("1", 0, "1299", "TA");
  ExpectRefused(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0x0101, "a ticket over a ticket");
  ExpectRefused(KORVA_NaoFiscal_Fechar_Comprovante(1), 0x0101, "a voucher close in a ticket");
  EXPECT_EQ(Counter(1), 123);
  EXPECT_EQ(Counter(8), 88) << "one ticket opened";
  ExpectRefused(KORVA_Fiscal_Fechar_Cupom(1, 0), 0x0A09, "a close unpaid");
  ASSERT_EQ(KORVA_Fiscal_Pagamento("01", "1000", 2, "", ""), 0);
  ExpectRefused(KORVA_Fiscal_Fechar_Cupom(1, 0), 0x0A09, "a close paid in part");
  char szState[kOut] = "";
  ASSERT_EQ(KORVA_Obter_Estado_Cupom(szState), 0);
  EXPECT_EQ(std::string(szState).substr(0, 2), "01") << "still open";
  ASSERT_EQ(KORVA_Fiscal_Pagamento("02", "299", 2, "", ""), 0);
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  EXPECT_EQ(Counter(1), 123) << "the close is the ticket's own document";
  EXPECT_EQ(Payments(), (std::vector<std::string>{"DINHEIRO 1000", "CHEQUE 299", "CARTAO 0"}));

  ASSERT_EQ(KORVA_NaoFiscal_Abrir_Comprovante("", "", "", "", 1), 0);
  ExpectRefused(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0x0101, "a ticket over a voucher");
  EXPECT_EQ(Counter(1), 124);
  EXPECT_EQ(Counter(8), 88);
  ExpectRefused(KORVA_NaoFiscal_Pagamento("01", "500", 2, "", ""), 0x0A0F,
                "a voucher paid before any value");
  ExpectRefused(KORVA_NaoFiscal_Fechar_Comprovante(1), 0x0A0F, "a voucher of no value closed");
  ASSERT_EQ(KORVA_NaoFiscal_Vender_Item("02", "500", 2), 0);
  ASSERT_EQ(KORVA_NaoFiscal_Fechar_Comprovante(1), 0);
  ExpectRefused(KORVA_NaoFiscal_Fechar_Comprovante(1), 0x0101, "a voucher closed twice");
}

// A printer opens no document over an open one: every opening, over every kind of document
// left open, is refused with 0101 and moves nothing (counters, totals, tables), the open
// document kept as it was; once that document is closed the same opening is taken. A credit
// voucher's instalment, copy and reprint go out only behind a credit voucher (the library
// refuses them itself behind any other document), so they are tried over an open one.
TEST_F(PrinterDayTest, NoDocumentOpensOverAnOpenOne) {
  App().iFirmwareBuild = 311;
  auto CloseNonFiscal = [] { ASSERT_EQ(KORVA_NaoFiscal_Fechar_Comprovante(1), 0); };
  struct stOpen {
    const char* szName;
    std::function<void()> open;   // opens it with something in it
    std::function<void()> close;  // closes it, nothing owed
    bool bCreditVoucher;
  };
  const stOpen kOpenDocuments[] = {
      {"a ticket",
       [this] {
         ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
         Sell("1", 0, "1299", "TA");
       },
       [] {
         ASSERT_EQ(KORVA_Fiscal_Pagamento("01", "1299", 2, "", ""), 0);
         ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
       },
       false},
      {"a voucher",
       [] {
         ASSERT_EQ(KORVA_NaoFiscal_Abrir_Comprovante("", "", "", "", 0), 0);
         ASSERT_EQ(KORVA_NaoFiscal_Vender_Item("02", "500", 2), 0);
       },
       CloseNonFiscal, false},
      {"a report", [] { ASSERT_EQ(KORVA_NaoFiscal_Abrir_Relatorio_Gerencial("01"), 0); },
       CloseNonFiscal, false},
      {"a credit voucher", [] { ASSERT_EQ(KORVA_NaoFiscal_Abrir_CCD("03", "1299", 2, ""), 0); },
       CloseNonFiscal, true},
  };
  struct stOpening {
    const char* szName;
    std::function<int()> open;
    std::function<void()> end;  // ends what it opened
    bool bOnlyBehindCreditVoucher;
  };
  const stOpening kOpenings[] = {
      {"ticket", [] { return KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1); },
       [] { ASSERT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0); }, false},
      {"voucher", [] { return KORVA_NaoFiscal_Abrir_Comprovante("", "", "", "", 0); },
       [&] {
         ASSERT_EQ(KORVA_NaoFiscal_Vender_Item("02", "500", 2), 0);
         CloseNonFiscal();
       },
       false},
      {"report", [] { return KORVA_NaoFiscal_Abrir_Relatorio_Gerencial("01"); }, CloseNonFiscal,
       false},
      {"credit voucher", [] { return KORVA_NaoFiscal_Abrir_CCD("03", "1000", 2, ""); },
       CloseNonFiscal, false},
      {"credit voucher cancel", [] { return KORVA_NaoFiscal_Cancelar_CCD("", "", 0, "", ""); },
       CloseNonFiscal, false},
      {"instalment", [] { return KORVA_NaoFiscal_Nova_Parcela_CCD(); }, [] {}, true},
      {"copy", [] { return KORVA_NaoFiscal_Nova_Via_CCD(); }, CloseNonFiscal, true},
      {"reprint", [] { return KORVA_NaoFiscal_Reimprimir_CCD(); }, CloseNonFiscal, true},
  };
  auto OpenSubtotal = [this] {
    int64_t ll = -1;
    m_sim.WithDay([&](CSimFiscalDay& day) { ll = day.Subtotal(); });
    return ll;
  };
  for (const stOpen& open : kOpenDocuments) {
    for (const stOpening& opening : kOpenings) {
      if (opening.bOnlyBehindCreditVoucher && !open.bCreditVoucher) continue;
      SCOPED_TRACE(std::string(opening.szName) + " over " + open.szName);
      open.open();
      const stSimDayTotals before = m_sim.DayTotals();
      const int64_t llSubtotal = OpenSubtotal();
      EXPECT_EQ(opening.open(), 1);
      EXPECT_EQ(App().LastStatus().iReturnCode, 0x0101);
      EXPECT_TRUE(m_sim.DayTotals() == before) << "the day's figures moved";
      EXPECT_EQ(OpenSubtotal(), llSubtotal) << "the open document as it was";

      open.close();
      const int64_t llCoo = m_sim.DayTotals().aCounters[static_cast<int>(eSimCounter::kCoo)];
      EXPECT_EQ(opening.open(), 0) << "taken once the document is closed";
      EXPECT_EQ(m_sim.DayTotals().aCounters[static_cast<int>(eSimCounter::kCoo)], llCoo + 1);
      opening.end();
    }
  }
}

// A Z with a ticket open cancels it first, as a cancellation of that ticket: the cancellations
// take its net, CFC counts it, its payments go back, and the reduction holds the day so; a
// voucher open is cancelled to the non-fiscal cancellations.
TEST_F(PrinterDayTest, AZWithADocumentOpenCancelsItFirstAndCountsIt) {
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("1", 0, "1299", "TA");
  ASSERT_EQ(KORVA_Fiscal_Pagamento("01", "500", 2, "", ""), 0);
  char szReduction[5] = "";
  ASSERT_EQ(KORVA_RelatorioFiscal_ReducaoZ("", "", 'x', szReduction), 0);
  EXPECT_STREQ(szReduction, "0046");
  EXPECT_EQ(Counter(1), 124) << "the ticket and the Z; the cancellation took no COO";
  EXPECT_EQ(Counter(9), 1) << "CFC";
  char szState[kOut] = "";
  ASSERT_EQ(KORVA_Obter_Estado_Cupom(szState), 0);
  EXPECT_EQ(std::string(szState).substr(0, 2), "00");
  char szDay[kOut] = "";
  ASSERT_EQ(KORVA_Obter_Total_Jornada('T', "0046", szDay), 0);
  const std::string sDay(szDay);
  EXPECT_EQ(std::atoll(sDay.substr(16, 14).c_str()), 1299) << "gross";
  EXPECT_EQ(std::atoll(sDay.substr(30 + 6 * 13, 13).c_str()), 1299) << "ICMS cancellations";
  EXPECT_EQ(std::atoll(sDay.substr(295, 17).c_str()), 1800'0000000000000LL) << "TA: nothing left";
  std::vector<stSimReduction> reductions;
  m_sim.WithDay([&](CSimFiscalDay& day) { reductions = day.Reductions(); });
  ASSERT_EQ(reductions.size(), 1u);
  EXPECT_EQ(reductions[0].totals.payments[0].llTotal, 0) << "the cash given back";

  // A voucher left open goes the same way, to the non-fiscal cancellations.
  ASSERT_EQ(KORVA_NaoFiscal_Abrir_Comprovante("", "", "", "", 1), 0);
  ASSERT_EQ(KORVA_NaoFiscal_Vender_Item("02", "5000", 2), 0);
  ASSERT_EQ(KORVA_RelatorioFiscal_ReducaoZ("", "", 'x', szReduction), 0);
  EXPECT_STREQ(szReduction, "0047");
  m_sim.WithDay([&](CSimFiscalDay& day) { reductions = day.Reductions(); });
  ASSERT_EQ(reductions.size(), 2u);
  EXPECT_EQ(reductions[1].totals.aCancelled[kSimNonFiscal], 5000);
  EXPECT_EQ(reductions[1].totals.nonFiscal[1].llTotal, 0) << "nothing left under SUPRIMENTO";
  EXPECT_EQ(Counter(9), 1) << "no fiscal ticket cancelled";
}

// The last-document query answers the document's kind, date, time and COO, never an amount.
TEST_F(PrinterDayTest, TheLastDocumentQueryAnswersKindDateTimeAndCoo) {
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("1", 0, "4554", "TA");
  ASSERT_EQ(KORVA_Fiscal_Pagamento("01", "4554", 2, "", ""), 0);
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  char szLast[kOut] = "";
  ASSERT_EQ(KORVA_Obter_Informacao_Ultimo_Documento(szLast), 0);
  EXPECT_EQ(std::string(szLast), "01" "13032024" "090507" "00000000000123");
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
