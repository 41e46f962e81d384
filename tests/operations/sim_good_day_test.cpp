// A good day of every document kind through the exported functions against the simulated
// printer, which keeps its own day and answers every count and total: a change float, tickets
// of several items (one weighed), an item cancelled, subtotal discounts and surcharges by value
// and by percent, two and three payment forms with change, a ticket cancelled while open and one
// after its close, a card ticket with its credit voucher, a withdrawal, a managerial report, the
// X reading and the Z; then a second day after it. The weighed item, the percentages and a
// quantity of 1,3 give amounts that end in half a cent, where the printer's rounding (ABNT NBR
// 5891) and its dropped remainders decide the cent: the journal and the printer must agree to
// the cent for the Z to make the day's Ato COTEPE, PAF-ECF and Sintegra files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fiscal_day_fixture.h"
#include "frame/folders.h"
#include "norvane.h"
#include "sim/sim_fiscal_day.h"
#include "sim/sim_memory.h"
#include "support/mf_dump_builder.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr const char kSerial[] = "KO030000000000000123";
constexpr const char kModel[] = "RQ-P59 KX";

class SimGoodDayTest : public CFiscalDayTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    stSimPrinterState state;
    state.sSerial = kSerial;
    state.sModel = kModel;
    state.sBuild = "311";
    state.counters = {"000122", "000045", "000007", "000000", "000000", "000000", "000000",
                      "000087", "000000", "000000", "000000", "000000", "000000", "000000"};
    state.sGrandTotal = "1000000";
    m_memory.SetState(state);
    CMfScenario before(eMfGeneration::Default);
    stMfIdentification id;
    id.sSerial = kSerial;
    id.sModel = kModel;
    before.Add(id, 8800, 100).Add(stMfVersion{0, 1, 0, 5}, 8800, 101).Marker();
    m_memory.SetFiscalMemory(SimFiscalMemoryOfDump(before.Dump()));
    m_memory.Install(m_sim, true);
    UseOwnLibrary();
    ScriptBakeryUserData(m_sim, false);
    ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    ASSERT_EQ(KORVA_Config_Habilita_CAT52_Auto(1), 0);
    ASSERT_EQ(KORVA_Config_Habilita_PAFECF_Auto(1), 0);
    ASSERT_EQ(KORVA_Config_Habilita_Sintegra_Auto(1), 0);
    ASSERT_EQ(KORVA_Config_Dados_Sintegra("PADARIA BOM PAO", "RUA DAS FLORES", "12", "", "CENTRO",
                                          "SAO PAULO", "01234567", "SP", "", "1133334444", "JOAO"),
              0);
    LogOn();
    NewLogLines();
  }

  void Sell(const char* szDescription, const char* szQuantity, int iQuantityDecimals,
            const char* szUnit, const char* szPrice, const char* szTax) {
    ASSERT_EQ(KORVA_Fiscal_Vender_Item("1001", szDescription, szQuantity, iQuantityDecimals,
                                       szUnit, szPrice, 2, szTax, 1),
              0)
        << szDescription;
  }
  void Pay(const char* szForm, const char* szAmount) {
    ASSERT_EQ(KORVA_Fiscal_Pagamento(szForm, szAmount, 2, "", ""), 0) << szForm << " " << szAmount;
  }

  // The Z of the day; the files it added to the output folder, and its status and log.
  std::vector<std::string> RunZ() {
    const std::vector<std::string> before = OutputFileNames();
    const std::string sLogBefore = GenerationLog();
    NewLogLines();
    char szReduction[5] = "";
    EXPECT_EQ(KORVA_RelatorioFiscal_ReducaoZ("", "", 'x', szReduction), 0);
    m_zStatus = App().LastStatus();
    m_zLines = NewLogLines();
    m_sZGenerationLog = GenerationLog().substr(sLogBefore.size());
    return NamesAdded(before, OutputFileNames());
  }
  std::vector<std::string> OutputFileNames() { return RegularFileNames(m_env.Host(m_paths.szKorvaPath)); }
  std::string OutputFile(const std::string& sName) {
    return ReadFileBytes(m_env.Host(std::string(m_paths.szKorvaPath) + sName));
  }
  std::string GenerationLog() {
    return ReadFileBytes(m_env.Host(std::string(m_paths.szKorvaPrinterPath) + "temp_ctp.log"));
  }

  // The Z made the day's three files as a success, each clean for the checker; the Ato COTEPE
  // file's checker result.
  regcheck::stCheckResult ExpectEveryFileMade(const std::vector<std::string>& created,
                                              const std::string& sDate) {
    EXPECT_EQ(m_zStatus.iParamError, 0) << m_sZGenerationLog;
    for (const std::string& sLine : m_zLines) {
      EXPECT_EQ(sLine.find("n\xE3o confere"), std::string::npos) << sLine;
      EXPECT_EQ(sLine.find("n\xE3o gerado"), std::string::npos) << sLine;
    }
    EXPECT_NE(m_sZGenerationLog.find("GERADO COM SUCESSO"), std::string::npos) << m_sZGenerationLog;
    const std::string sPafName = std::string("000000") + (kSerial + 6) + sDate + ".txt";
    const std::string sSintegraName = "Sintegra_" + sDate + ".txt";
    std::string sCotepeName;
    for (const std::string& sName : created) {
      if (sName != sPafName && sName != sSintegraName) sCotepeName = sName;
    }
    EXPECT_EQ(created.size(), 3u) << m_sZGenerationLog;
    EXPECT_NE(std::find(created.begin(), created.end(), sPafName), created.end());
    EXPECT_NE(std::find(created.begin(), created.end(), sSintegraName), created.end());
    const auto paf = regcheck::CheckBytes(regcheck::eKind::kPaf, OutputFile(sPafName));
    EXPECT_TRUE(paf.bClean()) << paf.FindingsText();
    const auto sin = regcheck::CheckBytes(regcheck::eKind::kSintegra, OutputFile(sSintegraName));
    EXPECT_TRUE(sin.bClean()) << sin.FindingsText();
    auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, OutputFile(sCotepeName));
    EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
    return ctp;
  }

  // An E14's figure of the ticket of this COO.
  static int64_t TicketFigure(const regcheck::stCheckResult& ctp, int64_t llCoo,
                              const char* szField) {
    for (const auto* pRecord : ctp.Records("E14")) {
      if (pRecord->Value("COO") == llCoo) return pRecord->Value(szField);
    }
    ADD_FAILURE() << "no E14 of COO " << llCoo;
    return -1;
  }

  CSimMemory m_memory;
  stKorvaPaths m_paths{};
  stLastStatus m_zStatus{};
  std::vector<std::string> m_zLines;
  std::string m_sZGenerationLog;
};

TEST_F(SimGoodDayTest, EveryDocumentKindWithHalfCentAmountsMakesEveryFileOnTwoDays) {
  ASSERT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);  // COO 123
  ASSERT_EQ(KORVA_NaoFiscal_Fundo_Troco("10000", 2), 0);  // 124

  // 125: 12,99; 0,350 kg x 45,90 = 16,065, which rounds to the even 16,06; 3,00 cancelled.
  // 29,05 less 2,00 is 27,05, paid 20,00 in cash and 10,00 by cheque: 2,95 change.
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("CAFE 500G", "1", 0, "UN", "1299", "1800");
  Sell("QUEIJO", "350", 3, "KG", "4590", "1800");
  Sell("PAO", "1", 0, "UN", "300", "0700");
  ASSERT_EQ(KORVA_Fiscal_Cancelar_Item("003"), 0);
  ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("200", 2, 1, 0), 0);
  Pay("01", "2000");
  Pay("02", "1000");
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);

  // 126: 19,76 with 10 % off: 1,976, its remainder dropped: 1,97. 17,79 paid in three forms,
  // 20,00 in all: 2,21 change.
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("ARROZ 5KG", "1", 0, "UN", "1976", "0700");
  ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("1000", 2, 1, 1), 0);
  Pay("03", "500");
  Pay("02", "500");
  Pay("01", "1000");
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);

  // 127: 19,00 with 2,50 % on top: 0,475, which drops to 0,47.
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("LEITE", "1", 0, "UN", "1900", "1800");
  ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("250", 2, 0, 1), 0);
  Pay("01", "1947");
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);

  // 128: 1,00 with 0,60 % on top (0,006: nothing) and 129: 1,00 with 0,50 on top, paid 2,00.
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("BALA", "1", 0, "UN", "100", "1800");
  ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("60", 2, 0, 1), 0);
  Pay("01", "100");
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("BALA", "1", 0, "UN", "100", "1800");
  ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("50", 2, 0, 0), 0);
  Pay("01", "200");
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);

  // 130 cancelled while open; 131 closed and then cancelled (132).
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("SUCO", "1", 0, "UN", "500", "1800");
  ASSERT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("BOLO", "1", 0, "UN", "700", "1800");
  Pay("01", "700");
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  ASSERT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);

  // 133 paid by card, and its credit voucher (134).
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("VINHO", "1", 0, "UN", "5000", "1800");
  Pay("03", "5000");
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  ASSERT_EQ(KORVA_NaoFiscal_Abrir_CCD("03", "5000", 2, ""), 0);
  ASSERT_EQ(KORVA_NaoFiscal_Imprimir_Linha("VIA DO CLIENTE"), 0);
  ASSERT_EQ(KORVA_NaoFiscal_Fechar_CCD(1), 0);

  ASSERT_EQ(KORVA_NaoFiscal_Sangria("3000", 2), 0);  // 135
  ASSERT_EQ(KORVA_NaoFiscal_Abrir_Relatorio_Gerencial("01"), 0);  // 136
  ASSERT_EQ(KORVA_NaoFiscal_Imprimir_Linha("CONFERENCIA DE CAIXA"), 0);
  ASSERT_EQ(KORVA_NaoFiscal_Fechar_Relatorio_Gerencial(1), 0);
  ASSERT_EQ(KORVA_RelatorioFiscal_LeituraX(), 0);  // 137

  const regcheck::stCheckResult day = ExpectEveryFileMade(RunZ(), "13032024");
  // The cents the half-cent amounts came to, in the day's files.
  bool bWeighed = false;
  for (const auto* pItem : day.Records("E15")) {
    if (pItem->Trimmed("description") != "QUEIJO") continue;
    bWeighed = true;
    EXPECT_EQ(pItem->Value("net total"), 1606) << pItem->sLine;
  }
  EXPECT_TRUE(bWeighed);
  EXPECT_EQ(TicketFigure(day, 125, "net total"), 2705);
  EXPECT_EQ(TicketFigure(day, 126, "net total"), 1779);
  EXPECT_EQ(TicketFigure(day, 127, "net total"), 1947);
  EXPECT_EQ(TicketFigure(day, 128, "net total"), 100);
  EXPECT_EQ(TicketFigure(day, 129, "net total"), 150);
  const stSimReduction reduced = [this] {
    stSimReduction r;
    m_sim.WithDay([&r](CSimFiscalDay& sim) { r = sim.Reductions().back(); });
    return r;
  }();
  EXPECT_EQ(reduced.totals.aDiscounts[kSimIcms] + reduced.totals.aDiscounts[kSimIss], 200 + 197);
  EXPECT_EQ(reduced.totals.aSurcharges[kSimIcms] + reduced.totals.aSurcharges[kSimIss], 47 + 50);

  // The next day: 1,3 x 481,85 = 626,405, which rounds to the even 626,40; 700,00 in cash.
  m_sim.WithDay([](CSimFiscalDay& sim) { sim.SetClock("14032024", "080000"); });
  ASSERT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("TELA", "1300", 3, "M", "48185", "1800");
  Pay("01", "70000");
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  const regcheck::stCheckResult next = ExpectEveryFileMade(RunZ(), "14032024");
  ASSERT_EQ(next.Records("E15").size(), 1u);
  EXPECT_EQ(next.Records("E15")[0]->Value("net total"), 62640) << next.Records("E15")[0]->sLine;
}

// Good days the Z once refused, each a day of its own: a percentage surcharge and discount on
// the subtotal, one given after the other, kept or cancelled, are each of the subtotal as it
// stands when given (19,99 less 3,33 % is 19,33, whose 7,77 % is 1,50, not the 1,55 of 19,99);
// a ticket of 0,00 left open at the Z (nothing sold, every item cancelled), which the Z records
// cancelled with the 0,00 the printer answered; a ticket whose every item was cancelled, whose
// close the printer refuses (0A0F) and which is then cancelled; and a ticket of one item of
// 0,001 x 0,01, closed with 0,00. Each makes its three files, the ticket's E14 as the printer
// made it.
TEST_F(SimGoodDayTest, DaysOfAdjustmentsOnTheSubtotalAndOfTicketsOfNothingMakeTheirFiles) {
  auto Adjust = [](const char* szPercent, int bDiscount) {
    ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal(szPercent, 2, bDiscount, 1), 0);
  };
  auto Close = [] { ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0); };
  struct stDay {
    const char* szName;
    std::function<void()> ticket;  // after the ticket's opening
    char cCancelled;
    int64_t llNet;
    int64_t llCancelledSurcharge;
  };
  const stDay kDays[] = {
      {"a surcharge after a discount, cancelled",
       [&] {
         Sell("CAFE", "1", 0, "UN", "1999", "1800");
         Adjust("333", 1);
         Adjust("777", 0);
         ASSERT_EQ(KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(0), 0);
         Pay("01", "1933");
         Close();
       },
       'N', 1933, 150},
      {"a surcharge after a discount, kept",
       [&] {
         Sell("CAFE", "1", 0, "UN", "1999", "1800");
         Adjust("333", 1);
         Adjust("777", 0);
         Pay("01", "2083");
         Close();
       },
       'N', 2083, 0},
      {"a discount after a surcharge",  // 19,99 and 1,55 is 21,54, whose 3,33 % is 0,71
       [&] {
         Sell("CAFE", "1", 0, "UN", "1999", "1800");
         Adjust("777", 0);
         Adjust("333", 1);
         Pay("01", "2083");
         Close();
       },
       'N', 2083, 0},
      {"nothing sold, left open", [] {}, 'S', 0, 0},
      {"every item cancelled, left open",
       [&] {
         Sell("CAFE", "1", 0, "UN", "1999", "1800");
         ASSERT_EQ(KORVA_Fiscal_Cancelar_Item("001"), 0);
       },
       'S', 0, 0},
      {"every item cancelled, its close refused, then cancelled",
       [&] {
         Sell("CAFE", "1", 0, "UN", "1999", "1800");
         ASSERT_EQ(KORVA_Fiscal_Cancelar_Item("001"), 0);
         EXPECT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 1);
         EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A0F);
         ASSERT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);
       },
       'S', 0, 0},
      {"an item of 0,001 x 0,01, closed",
       [&] {
         Sell("BALA", "1", 3, "UN", "1", "1800");
         Close();
       },
       'N', 0, 0},
  };
  int iDay = 13;
  for (const stDay& d : kDays) {
    SCOPED_TRACE(d.szName);
    const std::string sDate = std::to_string(iDay++) + "032024";
    m_sim.WithDay([&](CSimFiscalDay& sim) { sim.SetClock(sDate, "080000"); });
    ASSERT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);
    ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    const int64_t llCoo = m_sim.DayTotals().aCounters[static_cast<int>(eSimCounter::kCoo)];
    d.ticket();
    const regcheck::stCheckResult day = ExpectEveryFileMade(RunZ(), sDate);
    for (const auto* pRecord : day.Records("E14")) {
      if (pRecord->Value("COO") != llCoo) continue;
      EXPECT_EQ(pRecord->Trimmed("cancel"), std::string(1, d.cCancelled)) << pRecord->sLine;
    }
    EXPECT_EQ(TicketFigure(day, llCoo, "net total"), d.llNet);
    EXPECT_EQ(TicketFigure(day, llCoo, "cancelled surcharge"), d.llCancelledSurcharge);
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
