// A Z holds the journal's day against the printer's own figures before it makes a file of it:
// through the exported functions, on the simulated printer with the library's own journal and
// memory runs, a day whose figures agree gives its Ato COTEPE file, and a day whose COO, CCF,
// gross sale, cancellations, discounts, surcharges or a payment form's total disagree gives
// none, with parameter error 0x0800 and the first disagreement in the day log and temp_ctp.log.
// Also what temp_ctp.log says of a day it cannot make (one line each, with its day), a Z whose
// clock does not answer before the reduction, a second Z, and a day without sales.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "downloads/memory_runs.h"
#include "fiscal_day_fixture.h"
#include "norvane.h"
#include "sim/sim_fiscal_day.h"
#include "sim/sim_memory.h"
#include "sim/sim_printer_days.h"
#include "support/mf_dump_builder.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr const char kSerial[] = "KO030000000000000123";
constexpr const char kModel[] = "RQ-P59 KX";
constexpr const char kCotepeName[] = "KO000123.D3O";

// The printer's day totals (0906), in cents.
struct stDayTotals {
  int64_t llGross = 0;
  int64_t llCancelIcms = 0, llCancelIss = 0, llCancelNonFiscal = 0;
  int64_t llDiscountIcms = 0, llDiscountIss = 0, llDiscountNonFiscal = 0;
  int64_t llSurchargeIcms = 0, llSurchargeIss = 0, llSurchargeNonFiscal = 0;
};

// A Z over the simulated printer that serves the day's fiscal memory, and what it made: the
// data folder's new files, its status record, its day-log lines and what it added to
// temp_ctp.log.
template <class Base>
class CZOutcomeTest : public Base {
 protected:
  void ServeReducedDayMemory() { ServeReducedDay(m_memory, kSerial, kModel, 125, 2047); }
  // The Z with this date and time; the files it added.
  std::vector<std::string> RunZ(const char* szDate, const char* szTime) {
    const std::vector<std::string> before = OutputFileNames();
    m_sGenerationLogBefore = GenerationLog();
    this->NewLogLines();
    EXPECT_EQ(KORVA_RelatorioFiscal_ReducaoZ(szDate, szTime, 'x', m_szReduction), 0);
    m_zStatus = this->App().LastStatus();
    m_zLines = this->NewLogLines();
    return NamesAdded(before, OutputFileNames());
  }
  std::vector<std::string> OutputFileNames() { return RegularFileNames(this->m_env.Host(m_paths.szKorvaPath)); }
  std::string OutputFile(const std::string& sName) {
    return ReadFileBytes(this->m_env.Host(std::string(m_paths.szKorvaPath) + sName));
  }
  std::string GenerationLog() {
    return ReadFileBytes(
        this->m_env.Host(std::string(m_paths.szKorvaPrinterPath) + "temp_ctp.log"));
  }
  bool bZLogged(const std::string& sText) {
    return std::any_of(m_zLines.begin(), m_zLines.end(), [&](const std::string& sLine) {
      return sLine.find(sText) != std::string::npos;
    });
  }
  // What the last Z added to temp_ctp.log.
  std::string GenerationLogOfZ() { return GenerationLog().substr(m_sGenerationLogBefore.size()); }

  CSimMemory m_memory;
  stKorvaPaths m_paths{};
  std::string m_sGenerationLogBefore;
  stLastStatus m_zStatus{};
  std::vector<std::string> m_zLines;
  char m_szReduction[5] = "";
};

class DayReconcileTest : public CZOutcomeTest<CFiscalDayTest> {
 public:
  void SetUp() override {
    CFiscalDayTest::SetUp();
    UseOwnLibrary();
    ServeReducedDayMemory();
    m_sim.SetHandler([this](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand == 0x0801) m_bReduced = true;
      if (request.wCommand == 0x0502 && !m_bReduced && m_bClockFailsBefore) {
        return Reply({}, 0x0A01);
      }
      if (request.wCommand == 0x0902) {
        if (request.wExtension == 0x0001) {
          const std::vector<std::string> params = request.Params();
          if (!params.empty() && params[0] == "1") return Reply({"LUZ", "250", "12"});
          return Reply({}, 0x0908);
        }
        const std::vector<std::string> params = request.Params();
        auto it = m_payments.find(params.empty() ? "" : params[0]);
        if (it == m_payments.end()) return Reply({}, 0x0908);
        return Reply(it->second);
      }
      for (uint16_t w : {0x0907, 0x0906, 0x0502, 0x0908}) {
        if (request.wCommand == w) return std::nullopt;
      }
      return m_memory.Answer(request);
    });
    ScriptBakeryUser(true);
    ScriptTotals(stDayTotals{.llGross = 2047});
    ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    ASSERT_EQ(KORVA_Config_Habilita_CAT52_Auto(1), 0);
    LogOn();
    NewLogLines();
  }

  void ScriptTotals(const stDayTotals& t) {
    std::vector<std::string> f(21, "0");
    f[0] = "987654321";
    f[1] = std::to_string(t.llGross);
    f[2] = std::to_string(t.llCancelIcms);
    f[5] = std::to_string(t.llCancelIss);
    f[11] = std::to_string(t.llCancelNonFiscal);
    f[3] = std::to_string(t.llDiscountIcms);
    f[6] = std::to_string(t.llDiscountIss);
    f[12] = std::to_string(t.llDiscountNonFiscal);
    f[8] = std::to_string(t.llSurchargeIcms);
    f[9] = std::to_string(t.llSurchargeIss);
    f[13] = std::to_string(t.llSurchargeNonFiscal);
    m_sim.SetReply(0x0906, 0x0000, Reply(f));
  }
  // The counters with this COO and CCF.
  void ScriptCounters(int iCoo, int iCcf) {
    m_sim.SetReply(0x0907, 0x0000,
                   Counters({std::to_string(iCoo), "45", "7", "3", "2", "1", "9",
                             std::to_string(iCcf), "1", "120", "0", "4"}));
  }

  // One ticket of two items paid in cash, COO iCoo and CCF iCoo - 100.
  void SellTicket(int iCoo, const std::string& sFirst, const std::string& sSecond,
                  const std::string& sTotal) {
    ScriptCounters(iCoo, iCoo - 100);
    m_sim.QueueReply(0x0A02, 0x0000, Reply({"1"}, 0, 0, 0x0001));
    m_sim.QueueReply(0x0A02, 0x0000, Reply({"2"}, 0, 0, 0x0001));
    m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", sTotal}));
    m_sim.SetReplyAnyExtension(0x0A06, Reply({std::to_string(iCoo), sTotal, "0"}));
    ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    ASSERT_EQ(KORVA_Fiscal_Vender_Item("001", "CAFE 500G", "1", 0, "UN", sFirst.c_str(), 2,
                                       "1800", 1),
              0);
    ASSERT_EQ(KORVA_Fiscal_Vender_Item("002", "ACUCAR 1KG", "1", 0, "UN", sSecond.c_str(), 2,
                                       "1800", 1),
              0);
    ASSERT_EQ(KORVA_Fiscal_Pagamento("01", sTotal.c_str(), 2, "", ""), 0);
    ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  }

  // The day opening, the sales, an X reading and the Z; the files the Z added.
  std::vector<std::string> RunADay(const std::function<void()>& sales, bool bOpenDay = true) {
    App().iClosePort();
    EXPECT_EQ(KORVA_Serial_Abrir_Porta(9600, kSimPort), 0);
    if (bOpenDay) {
      EXPECT_EQ(KORVA_Abrir_Dia(), 0);
    }
    sales();
    EXPECT_EQ(KORVA_RelatorioFiscal_LeituraX(), 0);
    return RunZ();
  }
  std::vector<std::string> RunZ() { return CZOutcomeTest::RunZ("13032024", "090507"); }
  // The usual day: tickets 124 (14,99) and 125 (5,48), gross 20,47 in cash.
  std::vector<std::string> RunTheDay() {
    return RunADay([this] {
      SellTicket(124, "1299", "0200", "1499");
      SellTicket(125, "0348", "0200", "0548");
    });
  }

  std::map<std::string, std::vector<std::string>> m_payments = {
      {"1", {"DINHEIRO", "2047", "0", "2"}}};
  bool m_bReduced = false;
  bool m_bClockFailsBefore = false;
};

TEST_F(DayReconcileTest, ADayThatAgreesWithThePrinterGivesItsFile) {
  EXPECT_EQ(RunTheDay(), std::vector<std::string>{kCotepeName});
  EXPECT_EQ(m_zStatus.iParamError, 0);
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, OutputFile(kCotepeName));
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  EXPECT_EQ(ctp.Count("E14"), 2u);
  EXPECT_EQ(ctp.Count("E15"), 4u);
  EXPECT_EQ(GenerationLogOfZ().rfind("ARQUIVO COTEPE GERADO COM SUCESSO\r\n", 0), 0u)
      << GenerationLogOfZ();
  EXPECT_FALSE(bZLogged("n\xE3o confere"));
}

// Each figure the printer gives otherwise than the journal holds: no file, 0x0800, and the
// first disagreement named in the day log and in the one line of temp_ctp.log for the file.
struct stDisagreement {
  const char* szName;
  std::function<void(DayReconcileTest&)> script;  // run just before the X reading and the Z
  const char* szText;
};
const stDisagreement kDisagreements[] = {
    {"Gross", [](DayReconcileTest& t) { t.ScriptTotals({.llGross = 2046}); },
     "Total l\xEDquido dos cupons: jornada 20,47, impressora 20,46 (venda bruta 20,46 - "
     "cancelamentos 0,00 - descontos 0,00)"},
    {"Cancellations",
     [](DayReconcileTest& t) { t.ScriptTotals({.llGross = 2047, .llCancelIss = 200}); },
     "Total l\xEDquido dos cupons: jornada 20,47, impressora 18,47 (venda bruta 20,47 - "
     "cancelamentos 2,00 - descontos 0,00)"},
    {"Discounts",
     [](DayReconcileTest& t) { t.ScriptTotals({.llGross = 2047, .llDiscountIcms = 10}); },
     "Total l\xEDquido dos cupons: jornada 20,47, impressora 20,37 (venda bruta 20,47 - "
     "cancelamentos 0,00 - descontos 0,10)"},
    {"Surcharges",
     [](DayReconcileTest& t) { t.ScriptTotals({.llGross = 2047, .llSurchargeIcms = 5}); },
     "Acr\xE9scimos: jornada 0,00, impressora 0,05"},
    {"NonFiscalCancellations",
     [](DayReconcileTest& t) { t.ScriptTotals({.llGross = 2047, .llCancelNonFiscal = 1}); },
     "Cancelamentos n\xE3o fiscais: jornada 0,00, impressora 0,01"},
    {"PaymentForm",
     [](DayReconcileTest& t) { t.m_payments["1"] = {"DINHEIRO", "1499", "0", "1"}; },
     "Meio de pagamento DINHEIRO: jornada 20,47, impressora 14,99"},
    {"PaymentFormTheJournalLacks",
     [](DayReconcileTest& t) { t.m_payments["1"] = {"CHEQUE", "2047", "0", "1"}; },
     "Meio de pagamento CHEQUE: jornada 0,00, impressora 20,47"},
    {"Coo", [](DayReconcileTest& t) { t.ScriptCounters(120, 25); },
     "COO do \xFAltimo documento do dia: jornada 000125, impressora 000120"},
    {"Ccf", [](DayReconcileTest& t) { t.ScriptCounters(126, 26); },
     "CCF do \xFAltimo cupom fiscal do dia: jornada 000025, impressora 000026"},
};

class DayDisagreementTest : public DayReconcileTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(DayDisagreementTest, CostsTheDaysFileAndIsNamed) {
  const stDisagreement& c = kDisagreements[GetParam()];
  const std::vector<std::string> created = RunADay([&] {
    SellTicket(124, "1299", "0200", "1499");
    SellTicket(125, "0348", "0200", "0548");
    c.script(*this);
  });
  EXPECT_EQ(created, std::vector<std::string>{});
  EXPECT_EQ(m_zStatus.iParamError, 0x0800);
  const std::string sWhy = std::string("Jornada n\xE3o confere com a impressora: ") + c.szText;
  EXPECT_TRUE(bZLogged("Arquivos do dia n\xE3o gerados ap\xF3s a Redu\xE7\xE3o Z: " + sWhy));
  EXPECT_EQ(GenerationLogOfZ(), "Arquivo Ato COTEPE n\xE3o gerado. Dia 13/03/2024: " + sWhy +
                                    "; gere-os das mem\xF3rias da impressora "
                                    "(KORVA_Obter_Dados_MF_MFD)\r\n");
}

INSTANTIATE_TEST_SUITE_P(Figures, DayDisagreementTest,
                         ::testing::Range<size_t>(0, std::size(kDisagreements)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(kDisagreements[info.param].szName);
                         });

// Item 7: every message of temp_ctp.log is a line of its own with its day. A day sold without
// its opening, then a second Z with nothing in the journal: two lines, neither glued to the
// other, and the second Z does not call its empty day corrupt.
TEST_F(DayReconcileTest, TheGenerationLogsLinesEndAndNameTheirDay) {
  ScriptTotals({.llGross = 1499});
  m_payments["1"] = {"DINHEIRO", "1499", "0", "1"};
  RunADay([this] { SellTicket(124, "1299", "0200", "1499"); }, false);
  EXPECT_EQ(m_zStatus.iParamError, 0x0800);
  const std::string sFirst = GenerationLogOfZ();
  EXPECT_EQ(sFirst,
            "Arquivo COTEPE n\xE3o gerado devido a falta de Informa\xE7\xF5" "es da Jornada "
            "Completa. Dia sem abertura\r\n");
  ScriptTotals({});
  m_payments["1"] = {"DINHEIRO", "0", "0", "0"};
  EXPECT_TRUE(RunZ().empty());
  EXPECT_EQ(GenerationLogOfZ(),
            "Arquivo COTEPE n\xE3o gerado. Nenhum documento do dia na jornada (Redu\xE7\xE3o Z "
            "sem abertura do dia nem documentos). Dia sem abertura\r\n");
  EXPECT_EQ(GenerationLog().find("corrompido"), std::string::npos) << GenerationLog();
}

// Item 8: the clock refuses every query before the reduction and answers after it: the Z makes
// the day's file all the same, its "RZ" document dated by the clock read after.
TEST_F(DayReconcileTest, AClockThatFailsBeforeTheReductionIsReadAfterIt) {
  RunADay([this] {
    SellTicket(124, "1299", "0200", "1499");
    SellTicket(125, "0348", "0200", "0548");
    m_bClockFailsBefore = true;
  });
  EXPECT_EQ(m_zStatus.iParamError, 0);
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, OutputFile(kCotepeName));
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  bool bRz = false;
  for (const auto* p : ctp.Records("E16")) {
    if (p->Trimmed("denomination") != "RZ") continue;
    bRz = true;
    EXPECT_EQ(p->Text("date"), "20240313") << p->sLine;
  }
  EXPECT_TRUE(bRz);
}

// Item 10: a day without sales (its opening, an X reading, the Z) gives its file without
// coupon, item, voucher or payment records of zeros and blanks.
TEST_F(DayReconcileTest, ADayWithoutSalesHasNoDocumentRecordsOfZeros) {
  ScriptTotals({});
  m_payments["1"] = {"DINHEIRO", "0", "0", "0"};
  EXPECT_EQ(RunADay([] {}), std::vector<std::string>{kCotepeName});
  EXPECT_EQ(m_zStatus.iParamError, 0);
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, OutputFile(kCotepeName));
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  for (const char* szRegister : {"E14", "E15", "E19", "E20", "E21"}) {
    EXPECT_EQ(ctp.Count(szRegister), 0u) << szRegister << "\n" << OutputFile(kCotepeName);
  }
  EXPECT_GE(ctp.Count("E16"), 2u) << "the X reading and the Z";
}

// The same day against the simulator's own figures, which move with every document as a
// printer's do: nothing of the day's counters, totals or tables scripted.
class SimDayReconcileTest : public CZOutcomeTest<COperationsTest> {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    UseOwnLibraryOnALiveDay();
    ServeReducedDayMemory();
    m_sim.SetHandler([this](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand == 0x0801) m_bReduced = true;
      if (m_fault) {
        if (std::optional<stSimReply> faulted = m_fault(request)) return faulted;
      }
      for (uint16_t w : {0x0907, 0x0906, 0x0502, 0x0908}) {
        if (request.wCommand == w) return std::nullopt;
      }
      return m_memory.Answer(request);
    });
    ScriptBakeryUserData(m_sim, false);
    ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    ASSERT_EQ(KORVA_Config_Habilita_CAT52_Auto(1), 0);
    LogOn();
    NewLogLines();
  }

  void Sell(const char* szQuantity, int iDecimals, const char* szPrice, const char* szTax) {
    ASSERT_EQ(KORVA_Fiscal_Vender_Item("1001", "ITEM", szQuantity, iDecimals, "UN", szPrice, 2,
                                       szTax, 1),
              0);
  }
  // A day of adjustments, cancellations and two payment forms, then the Z; the files it made.
  std::vector<std::string> RunTheDay(const std::function<void()>& beforeZ) {
    EXPECT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);
    // 12,99 and 2,5 x 7,99 with 1,00 off the second, 0,50 off the subtotal; 20,00 in cash and
    // 20,00 by cheque.
    EXPECT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    Sell("1", 0, "1299", "TA");
    Sell("2500", 3, "799", "TA");
    EXPECT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Item("100", 2, 1, 0), 0);
    EXPECT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("50", 2, 1, 0), 0);
    EXPECT_EQ(KORVA_Fiscal_Pagamento("01", "2000", 2, "", ""), 0);
    EXPECT_EQ(KORVA_Fiscal_Pagamento("02", "2000", 2, "", ""), 0);
    EXPECT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
    // 5,00 and 3,00 with the second cancelled; paid 10,00 in cash, 5,00 back as change.
    EXPECT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    Sell("1", 0, "500", "TB");
    Sell("1", 0, "300", "TA");
    EXPECT_EQ(KORVA_Fiscal_Cancelar_Item("002"), 0);
    EXPECT_EQ(KORVA_Fiscal_Pagamento("01", "1000", 2, "", ""), 0);
    EXPECT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
    // 4,00 with a 10 % surcharge, cancelled while open.
    EXPECT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    Sell("1", 0, "400", "TA");
    EXPECT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("1000", 2, 0, 1), 0);
    EXPECT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);
    EXPECT_EQ(KORVA_RelatorioFiscal_LeituraX(), 0);
    beforeZ();
    return RunZ("", "");
  }

  // The request refused with a return code (the printer does nothing) while bWhile says so.
  void Refuse(uint16_t wCommand, std::function<bool(const stSimRequest&)> bWhile) {
    m_fault = [wCommand, bWhile](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand == wCommand && bWhile(request)) return Reply({}, 0x0A01);
      return std::nullopt;
    };
  }
  // The first request of wCommand after the reduction command refused, once.
  void RefuseFirstAfterReduction(uint16_t wCommand) {
    auto pDone = std::make_shared<bool>(false);
    Refuse(wCommand, [this, pDone](const stSimRequest&) {
      if (!m_bReduced || *pDone) return false;
      return *pDone = true;
    });
  }
  // A ticket of 12,99 paid 5,00, whose close the printer refuses: left open.
  void LeaveATicketOpen() {
    EXPECT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    Sell("1", 0, "1299", "TA");
    EXPECT_EQ(KORVA_Fiscal_Pagamento("01", "500", 2, "", ""), 0);
    Refuse(0x0A06, [](const stSimRequest&) { return true; });
    EXPECT_NE(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
    m_fault = nullptr;
  }
  // The printer's day as it is.
  bool bPrinterTicketOpen() {
    bool bOpen = false;
    m_sim.WithDay([&bOpen](CSimFiscalDay& day) { bOpen = day.bTicketOpen(); });
    return bOpen;
  }
  // The Z's E14 of this COO.
  const regcheck::stRecord* pCoupon(const regcheck::stCheckResult& ctp, int64_t llCoo) {
    for (const auto* p : ctp.Records("E14")) {
      if (p->Value("COO") == llCoo) return p;
    }
    return nullptr;
  }

  std::function<std::optional<stSimReply>(const stSimRequest&)> m_fault;
  bool m_bReduced = false;
};

TEST_F(SimDayReconcileTest, ADayOfAdjustmentsAndCancellationsAgreesWithThePrinter) {
  const std::vector<std::string> created = RunTheDay([] {});
  for (const std::string& sLine : m_zLines) {
    EXPECT_EQ(sLine.find("n\xE3o confere"), std::string::npos) << sLine;
  }
  ASSERT_EQ(created, std::vector<std::string>{kCotepeName}) << GenerationLogOfZ();
  EXPECT_EQ(m_zStatus.iParamError, 0);
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, OutputFile(kCotepeName));
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  EXPECT_EQ(ctp.Count("E14"), 3u);
}

// A ticket cancelled after it was closed, by a document of its own (a COO the journal has no
// record of): its net goes to the cancellations and its payments back, on both sides.
TEST_F(SimDayReconcileTest, ATicketCancelledAfterItClosedAgreesWithThePrinter) {
  const std::vector<std::string> created = RunTheDay([this] {
    EXPECT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    Sell("1", 0, "1000", "TA");
    Sell("1", 0, "300", "F");
    EXPECT_EQ(KORVA_Fiscal_Pagamento("03", "1300", 2, "", ""), 0);
    EXPECT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
    EXPECT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);
  });
  EXPECT_EQ(created, std::vector<std::string>{kCotepeName}) << GenerationLogOfZ();
  EXPECT_EQ(m_zStatus.iParamError, 0);
}

// A sale the printer made that never reached the journal (its document command answered busy
// past the limit, for one): the printer's gross sale tells, and the day makes no file.
TEST_F(SimDayReconcileTest, ASaleTheJournalLacksCostsTheDaysFile) {
  const std::vector<std::string> created = RunTheDay([this] {
    // Sold and paid behind the library's back: the printer's day moves, the journal's not.
    App().stSettings_.bCAT52 = 0;
    EXPECT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    Sell("1", 0, "250", "TA");
    EXPECT_EQ(KORVA_Fiscal_Pagamento("01", "250", 2, "", ""), 0);
    EXPECT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
    App().stSettings_.bCAT52 = 1;
  });
  EXPECT_EQ(created, std::vector<std::string>{});
  EXPECT_EQ(m_zStatus.iParamError, 0x0800);
  EXPECT_NE(GenerationLogOfZ()
                .find("Jornada n\xE3o confere com a impressora: CCF do \xFAltimo cupom fiscal do "
                      "dia: jornada 000090, impressora 000091"),
            std::string::npos)
      << GenerationLogOfZ();
}

// A ticket left open when the Z runs (its close refused): the printer's reduction cancels it
// first, and the journal records it cancelled with the subtotal the printer gave before the Z;
// the day's cancellations are the reduction's own, read after it, and the 5,00 it took went
// back to its form. The day holds and its file is made, the coupon cancelled in it.
TEST_F(SimDayReconcileTest, ATicketTheReductionCancelsIsRecordedCancelled) {
  const std::vector<std::string> created = RunTheDay([this] {
    LeaveATicketOpen();
    ASSERT_TRUE(bPrinterTicketOpen());
    m_fault = [this](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand == 0x0801) {
        // The printer's own cancellation of the open ticket, before it reduces.
        m_sim.WithDay([](CSimFiscalDay& day) {
          stSimRequest cancel;
          cancel.wCommand = 0x0A18;
          cancel.wExtension = 0x0008;
          cancel.fields = {std::string("\x0A\x18", 2), std::string("\x00\x08", 2)};
          day.Step(cancel, true);
        });
      }
      return std::nullopt;
    };
  });
  ASSERT_EQ(created, std::vector<std::string>{kCotepeName}) << GenerationLogOfZ();
  EXPECT_EQ(m_zStatus.iParamError, 0);
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, OutputFile(kCotepeName));
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  const regcheck::stRecord* pOpen = pCoupon(ctp, 128);
  ASSERT_NE(pOpen, nullptr) << OutputFile(kCotepeName);
  EXPECT_EQ(pOpen->Text("cancel"), "S") << pOpen->sLine;
  EXPECT_EQ(pOpen->Value("subtotal"), 1299) << pOpen->sLine;
  EXPECT_EQ(pOpen->Value("net total"), 1299) << pOpen->sLine;
  EXPECT_TRUE(bZLogged("cancelado pela impressora; registrado cancelado"));
}

// The same ticket when the printer refuses the Z over it: the call says so, the journal keeps
// the ticket open, and once the caller cancels it the Z makes the day's file.
TEST_F(SimDayReconcileTest, AZRefusedOverAnOpenTicketLeavesTheDayToFinish) {
  const std::vector<std::string> created = RunTheDay([this] {
    LeaveATicketOpen();
    Refuse(0x0801, [](const stSimRequest&) { return true; });
    char szReduction[5] = "";
    EXPECT_EQ(KORVA_RelatorioFiscal_ReducaoZ("", "", 'x', szReduction), 1);
    EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
    m_fault = nullptr;
    EXPECT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);
  });
  ASSERT_EQ(created, std::vector<std::string>{kCotepeName}) << GenerationLogOfZ();
  EXPECT_EQ(m_zStatus.iParamError, 0);
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, OutputFile(kCotepeName));
  const regcheck::stRecord* pOpen = pCoupon(ctp, 128);
  ASSERT_NE(pOpen, nullptr);
  EXPECT_EQ(pOpen->Text("cancel"), "S") << pOpen->sLine;
}

// Where the printer cannot tell (its document state refused before the Z), the ticket the Z
// cancelled stays open in the journal: the day does not hold on its own, and no file is made.
TEST_F(SimDayReconcileTest, AnOpenTicketThePrinterCannotTellOfMarksTheDay) {
  const std::vector<std::string> created = RunTheDay([this] {
    LeaveATicketOpen();
    Refuse(0x0001, [this](const stSimRequest&) { return !m_bReduced; });
  });
  EXPECT_EQ(created, std::vector<std::string>{});
  EXPECT_EQ(m_zStatus.iParamError, 0x0800);
  const std::string sWhy = "Jornada n\xE3o se sustenta: Cupom fiscal COO 000128 (CCF 000091): "
                           "nem fechado nem cancelado";
  EXPECT_TRUE(bZLogged(sWhy));
  EXPECT_NE(GenerationLogOfZ().find("Arquivo Ato COTEPE n\xE3o gerado. Dia "), std::string::npos);
  EXPECT_NE(GenerationLogOfZ().find(sWhy), std::string::npos) << GenerationLogOfZ();
}

// A close the printer made that the journal never heard of (its automatic file off for the
// call): the printer's figures all agree, and only the day on its own shows the coupon left
// neither closed nor cancelled.
TEST_F(SimDayReconcileTest, ACloseTheJournalNeverHeardOfCostsTheDaysFile) {
  const std::vector<std::string> created = RunTheDay([this] {
    EXPECT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    Sell("1", 0, "1299", "TA");
    EXPECT_EQ(KORVA_Fiscal_Pagamento("01", "1299", 2, "", ""), 0);
    App().stSettings_.bCAT52 = 0;
    EXPECT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
    App().stSettings_.bCAT52 = 1;
  });
  EXPECT_EQ(created, std::vector<std::string>{});
  EXPECT_EQ(m_zStatus.iParamError, 0x0800);
  EXPECT_EQ(GenerationLogOfZ(),
            "Arquivo Ato COTEPE n\xE3o gerado. Dia 13/03/2024: Jornada n\xE3o se sustenta: Cupom "
            "fiscal COO 000128 (CCF 000091): nem fechado nem cancelado; gere-os das mem\xF3rias da "
            "impressora (KORVA_Obter_Dados_MF_MFD)\r\n");
}

// The counters query after the reduction refused: the printer made the Z, so the call returns 0
// with the reduction's number (the counter before it, plus one); the status record carries
// 0x0800 beside the refusal, the log says what was not read, and the day's file is made.
TEST_F(SimDayReconcileTest, TheCountersRefusedAfterTheZStillGiveTheReductionAndItsNumber) {
  const std::vector<std::string> created =
      RunTheDay([this] { RefuseFirstAfterReduction(0x0907); });
  EXPECT_STREQ(m_szReduction, "0046");
  EXPECT_EQ(m_zStatus.iParamError, 0x0800);
  EXPECT_EQ(m_zStatus.iReturnCode, 0x0A01);
  EXPECT_TRUE(bZLogged("Contadores (0907) ap\xF3s a Redu\xE7\xE3o Z n\xE3o lido(a) da impressora "
                       "(link 0, retorno 0x0A01); n\xFAmero da redu\xE7\xE3o tomado dos contadores "
                       "antes dela"));
  EXPECT_EQ(created, std::vector<std::string>{kCotepeName}) << GenerationLogOfZ();
}

// The day data the record needs refused before the reduction: LReductionData.dat is not
// written and temp_ctp.log says so for the day, beside the day's file, which is made.
TEST_F(SimDayReconcileTest, TheReductionDataNotWrittenIsNamedApartFromTheDaysFiles) {
  const std::vector<std::string> created =
      RunTheDay([this] { Refuse(0x080A, [this](const stSimRequest&) { return !m_bReduced; }); });
  EXPECT_EQ(created, std::vector<std::string>{kCotepeName}) << GenerationLogOfZ();
  EXPECT_EQ(m_zStatus.iParamError, 0x0800);
  EXPECT_EQ(GenerationLogOfZ().rfind(
                "Arquivo LReductionData.dat n\xE3o gravado. Dia 13/03/2024: Dados da jornada "
                "(080A) n\xE3o lido(a) da impressora (link 0, retorno 0x0A01) antes da "
                "Redu\xE7\xE3o Z\r\nARQUIVO COTEPE GERADO COM SUCESSO\r\n",
                0),
            0u)
      << GenerationLogOfZ();
  EXPECT_FALSE(std::filesystem::exists(
      m_env.Host(std::string(m_paths.szKorvaPrinterPath) + "LReductionData.dat")));
}

// A payment-table entry refused at the Z is a query that failed, not a form the printer's table
// lacks: the day gives no file and the log names the entry.
TEST_F(SimDayReconcileTest, APaymentTableEntryRefusedAtTheZIsAQueryThatFailed) {
  const std::vector<std::string> created = RunTheDay([this] {
    Refuse(0x0902, [this](const stSimRequest& request) {
      const std::vector<std::string> params = request.Params();
      return !m_bReduced && request.wExtension == 0x0000 && !params.empty() && params[0] == "2";
    });
  });
  EXPECT_EQ(created, std::vector<std::string>{});
  EXPECT_EQ(m_zStatus.iParamError, 0x0800);
  const std::string sLog = GenerationLogOfZ();
  EXPECT_NE(sLog.find("Tabela de meios de pagamento: entrada 2 n\xE3o lida da impressora (link 0, "
                      "retorno 0x0A01) antes da Redu\xE7\xE3o Z"),
            std::string::npos)
      << sLog;
  EXPECT_EQ(sLog.find("fora da tabela"), std::string::npos) << sLog;
}

// The day opening the printer made whose last-document query then failed: the opening returns
// the printer's 0 with 0x0800, and the Z tells that query, for every file asked, never as a
// day without its opening.
TEST_F(SimDayReconcileTest, ADayOpenedWithoutItsDateIsToldAsTheQueryThatFailed) {
  ASSERT_EQ(KORVA_Config_Habilita_PAFECF_Auto(1), 0);
  auto pOpened = std::make_shared<bool>(false);
  auto pDone = std::make_shared<bool>(false);
  m_fault = [pOpened, pDone](const stSimRequest& request) -> std::optional<stSimReply> {
    if (request.wCommand == 0x0805) *pOpened = true;
    if (request.wCommand == 0x0908 && *pOpened && !*pDone) {
      *pDone = true;
      return Reply({}, 0x0A01);
    }
    return std::nullopt;
  };
  NewLogLines();
  EXPECT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);
  char szStatus[21] = "";
  ASSERT_EQ(KORVA_Obter_Estado_Impressora(szStatus), 0);
  EXPECT_EQ(std::string(szStatus, 4), "0800");
  m_fault = nullptr;
  EXPECT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Sell("1", 0, "1299", "TA");
  EXPECT_EQ(KORVA_Fiscal_Pagamento("01", "1299", 2, "", ""), 0);
  EXPECT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  EXPECT_TRUE(RunZ("", "").empty());
  EXPECT_EQ(m_zStatus.iParamError, 0x0800);
  const std::string sWhy =
      "Dia de data n\xE3o lida: Jornada marcada como inconsistente durante o dia: data do "
      "\xFAltimo documento n\xE3o lida da impressora na abertura do dia; gere-os das "
      "mem\xF3rias da impressora (KORVA_Obter_Dados_MF_MFD)\r\n";
  EXPECT_EQ(GenerationLogOfZ(), "Arquivo Ato COTEPE n\xE3o gerado. " + sWhy +
                                    "Arquivo PAF-ECF n\xE3o gerado. " + sWhy)
      << GenerationLogOfZ();
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
