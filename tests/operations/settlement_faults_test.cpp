// One reply at a time refused (a return code in its place; the printer does nothing) or busy past
// the limit (the printer does it), through the exported functions against the simulated printer
// that keeps its own day: every call keeps the printer's result, the journal records what the
// printer did, asked again where the printer can still tell, and the Z makes the day's file
// holding each document as the printer made it; or the day is marked with its cause, the call
// that gave up records 0x0800, and the Z makes no file and names why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <tuple>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "downloads/memory_runs.h"
#include "link/serial_link.h"
#include "fiscal_day_fixture.h"
#include "norvane.h"
#include "sim/sim_fiscal_day.h"
#include "sim/sim_memory.h"
#include "sim/sim_printer_days.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr const char kSerial[] = "KO030000000000000123";
constexpr const char kModel[] = "RQ-P59 KX";
constexpr const char kCotepeName[] = "KO000123.D3O";
constexpr uint16_t kRefusedCode = 0x0A01;

class SettlementFaultsTest : public COperationsTest {
 public:
  // What a request of a command meets: answered, refused, busy frames past the limit, done with
  // its answer cut short at each of the link's attempts, or refused with that refusal cut short
  // the same way (nothing done, and the library cannot read that).
  enum class eNext { kAnswered, kRefused, kBusy, kLost, kLostUndone };

 protected:

  void SetUp() override {
    COperationsTest::SetUp();
    UseOwnLibraryOnALiveDay();
    ServeReducedDay(m_memory, kSerial, kModel, 125, 2047);
    m_sim.SetHandler([this](const stSimRequest& request) { return Printer(request); });
    ScriptBakeryUserData(m_sim, false);
    ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    ASSERT_EQ(KORVA_Config_Habilita_CAT52_Auto(1), 0);
    LogOn();
    if (bOpensTheDay()) {
      ASSERT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);
    }
    NewLogLines();
  }
  // Whether the day is opened before the test.
  virtual bool bOpensTheDay() const { return true; }

  // Faults off and the link's time-outs back, for what follows the call.
  void Calm() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_next.clear();
    }
    m_sim.SetLateFrameGapMs(0);
    EXPECT_EQ(KORVA_Serial_Configura_Comm_Timeout(0, 0, 0, 0, 0), 0);
  }
  // The application's run ends (its process gone, with whatever it held in memory) and the
  // next one starts over the same root and printer, as a point of sale started again.
  void EndTheRun() {
    App().iClosePort();
    m_pApp.reset();
    m_pApp = std::make_unique<CNorvaneApp>();
    SetAppInstance(m_pApp.get());
    m_pApp->pSpreadCache = &m_spreadCache;
    ASSERT_EQ(KORVA_Serial_Abrir_Porta(9600, kSimPort), 0);
    ASSERT_EQ(KORVA_Config_Habilita_CAT52_Auto(1), 0);
    ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    LogOn();
    NewLogLines();
  }

  // The next requests of a command and extension (kAnyExtension: whichever) meet these, in
  // order.
  static constexpr uint32_t kAnyExtension = 0x10000;
  static uint32_t Key(uint16_t wCommand, uint32_t dwExtension) {
    return static_cast<uint32_t>(wCommand) << 17 | dwExtension;
  }
  void Next(uint16_t wCommand, uint32_t dwExtension, std::vector<eNext> next) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& queue = m_next[Key(wCommand, dwExtension)];
    queue.insert(queue.end(), next.begin(), next.end());
    if (std::find(next.begin(), next.end(), eNext::kBusy) != next.end()) {
      m_sim.SetLateFrameGapMs(500);
      EXPECT_EQ(KORVA_Serial_Configura_Comm_Timeout(1, 2, 2, 2, 2), 0);
    }
  }
  std::optional<stSimReply> Printer(const stSimRequest& request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_next.find(Key(request.wCommand, request.wExtension));
    if (it == m_next.end() || it->second.empty()) {
      it = m_next.find(Key(request.wCommand, kAnyExtension));
    }
    if (it != m_next.end() && !it->second.empty()) {
      const eNext what = it->second.front();
      it->second.erase(it->second.begin());
      if (what == eNext::kRefused) return Reply({}, kRefusedCode);
      if (what == eNext::kLostUndone) {
        m_sim.QueueFault(eSimFault::kPartialFrame, CSerialLink::kRecoveryAttempts + 1);
        return Reply({}, kRefusedCode);
      }
      // The printer does it; the reply and each copy the link asks for come cut short.
      if (what == eNext::kLost) m_sim.QueueFault(eSimFault::kPartialFrame, CSerialLink::kRecoveryAttempts + 1);
      // The printer does it and answers late: the day answers, and moves.
      if (what == eNext::kBusy) m_sim.QueueLateBusyFrames(5);
    }
    for (uint16_t w : {0x0907, 0x0906, 0x0502, 0x0908}) {
      if (request.wCommand == w) return std::nullopt;
    }
    return m_memory.Answer(request);
  }

  int Sell(const char* szDescription, const char* szPrice) {
    return KORVA_Fiscal_Vender_Item("1001", szDescription, "1", 0, "UN", szPrice, 2, "TA", 1);
  }
  // A ticket of 12,99 and 16,03 (29,02) open.
  void OpenTheTicket() {
    ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    ASSERT_EQ(Sell("ARROZ", "1299"), 0);
    ASSERT_EQ(Sell("FEIJAO", "1603"), 0);
  }
  int Pay(const char* szAmount) { return KORVA_Fiscal_Pagamento("01", szAmount, 2, "", ""); }
  int Close() { return KORVA_Fiscal_Fechar_Cupom(1, 0); }
  int32_t ParamError() const { return m_pApp->LastStatus().iParamError; }
  bool bLogged(const std::string& sPart) {
    const std::vector<std::string> lines = NewLogLines();
    m_lines.insert(m_lines.end(), lines.begin(), lines.end());
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const std::string& sLine) {
      return sLine.find(sPart) != std::string::npos;
    });
  }

  // The Z: the Ato COTEPE file it made ("" when none), its status record in m_zStatus.
  std::string ReduceTheDay() {
    Calm();
    NewLogLines();
    char szReduction[5] = "";
    EXPECT_EQ(KORVA_RelatorioFiscal_ReducaoZ("", "", 'x', szReduction), 0);
    m_zStatus = App().LastStatus();
    m_lines = NewLogLines();
    const std::string sFile = m_env.Host(std::string(m_paths.szKorvaPath) + kCotepeName);
    return std::filesystem::exists(sFile) ? ReadFileBytes(sFile) : std::string();
  }
  std::string GenerationLog() {
    return ReadFileBytes(m_env.Host(std::string(m_paths.szKorvaPrinterPath) + "temp_ctp.log"));
  }
  // The Z made no file, named the cause in temp_ctp.log and recorded 0x0800.
  void ExpectTheDayMarked(const std::string& sCause) {
    EXPECT_TRUE(ReduceTheDay().empty());
    EXPECT_EQ(m_zStatus.iParamError, 0x0800);
    EXPECT_NE(GenerationLog().find("Jornada marcada como inconsistente durante o dia: " + sCause),
              std::string::npos)
        << GenerationLog();
  }

  // The file's documents, one text per coupon or voucher with its items and payments:
  // "E14 COO subtotal discount surcharge net cancel | items | payments".
  static std::vector<std::string> Documents(const std::string& sFile) {
    const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, sFile);
    EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
    std::vector<std::string> documents;
    for (const char* szDocument : {"E14", "E19"}) {
      const bool bFiscal = std::string(szDocument) == "E14";
      for (const auto* d : ctp.Records(szDocument)) {
        const int64_t llCoo = d->Value("COO");
        std::string s = std::string(szDocument) + " " + std::to_string(llCoo) + " " +
                        std::to_string(d->Value("subtotal")) + " " +
                        std::to_string(d->Value("discount")) + " " +
                        std::to_string(d->Value("surcharge")) + " " +
                        std::to_string(d->Value("net total")) + " " + d->Text("cancel") + " |";
        for (const auto* i : ctp.Records(bFiscal ? "E15" : "E20")) {
          if (i->Value("COO") != llCoo) continue;
          s += " " + std::to_string(i->Value("item number")) + ":" +
               std::to_string(i->Value("net total")) + i->Text("cancel");
        }
        s += " |";
        for (const auto* p : ctp.Records("E21")) {
          if (p->Value("COO") == llCoo) s += " " + std::to_string(p->Value("value"));
        }
        documents.push_back(s);
      }
    }
    return documents;
  }
  // The E16 totalisers' denominations with their COO and CDC counter ("CC 125 1").
  static std::vector<std::string> Totalisers(const std::string& sFile) {
    const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, sFile);
    std::vector<std::string> totalisers;
    for (const auto* t : ctp.Records("E16")) {
      totalisers.push_back(t->Trimmed("denomination") + " " + std::to_string(t->Value("COO")) +
                           " " + std::to_string(t->Value("CDC")));
    }
    return totalisers;
  }

  CSimMemory m_memory;
  stKorvaPaths m_paths{};
  std::mutex m_mutex;
  std::map<uint32_t, std::vector<eNext>> m_next;
  std::vector<std::string> m_lines;
  stLastStatus m_zStatus{};
};

using eNext = SettlementFaultsTest::eNext;

// A close that gave 28: the coupon's net total is what the journal holds of it as the printer
// gave it (its subtotal less its discount), never a field of the last-document query.
TEST_F(SettlementFaultsTest, ACloseBusyPastTheLimitTakesTheCouponsNetFromItsSubtotal) {
  OpenTheTicket();
  ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("200", 2, 1, 0), 0);
  ASSERT_EQ(Pay("3000"), 0);
  Next(0x0A06, 0x0001, {eNext::kBusy});
  EXPECT_EQ(Close(), 28);
  EXPECT_EQ(ParamError(), 0);
  EXPECT_TRUE(bLogged("Jornada: fechamento do cupom obtido(a) da impressora depois"));
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Documents(sFile),
            std::vector<std::string>{"E14 124 2902 200 0 2702 N | 1:1299N 2:1603N | 3000"});
}

// The subtotal query before an adjustment by value refused: the subtotal is never taken from a
// query after the adjustment as if before it; the printer's subtotal after it, with the
// adjustment taken back, gives it.
struct stValueAdjustment {
  const char* szName;
  int bDiscount;
  const char* szPaid;
  const char* szDocument;
};
const stValueAdjustment kValueAdjustments[] = {
    {"Discount", 1, "2702", "E14 124 2902 200 0 2702 N | 1:1299N 2:1603N | 2702"},
    {"Surcharge", 0, "3102", "E14 124 2902 0 200 3102 N | 1:1299N 2:1603N | 3102"},
};

class SubtotalRefusedTest : public SettlementFaultsTest,
                            public ::testing::WithParamInterface<stValueAdjustment> {};

TEST_P(SubtotalRefusedTest, BeforeAnAdjustmentByValueItIsToldBackFromTheOneAfter) {
  const stValueAdjustment& c = GetParam();
  OpenTheTicket();
  Next(0x090C, 0x0000, {eNext::kRefused});
  EXPECT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("200", 2, c.bDiscount, 0), 0);
  EXPECT_EQ(ParamError(), 0);
  EXPECT_TRUE(bLogged("Jornada: subtotal do cupom obtido(a) da impressora depois"));
  ASSERT_EQ(Pay(c.szPaid), 0);
  ASSERT_EQ(Close(), 0);
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Documents(sFile), std::vector<std::string>{c.szDocument});
}

INSTANTIATE_TEST_SUITE_P(Adjustments, SubtotalRefusedTest, ::testing::ValuesIn(kValueAdjustments),
                         [](const ::testing::TestParamInfo<stValueAdjustment>& info) {
                           return std::string(info.param.szName);
                         });

// By percentage the subtotal after it does not tell the one before: the day is marked at once.
TEST_F(SettlementFaultsTest, ASubtotalRefusedBeforeAPercentageAdjustmentMarksTheDay) {
  OpenTheTicket();
  Next(0x090C, 0x0000, {eNext::kRefused});
  EXPECT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("1000", 2, 1, 1), 0);
  EXPECT_EQ(ParamError(), 0x0800);
  EXPECT_TRUE(
      bLogged("subtotal do cupom antes do desconto ou acr\xE9scimo percentual n\xE3o lido"));
  ASSERT_EQ(Pay("2612"), 0);
  ASSERT_EQ(Close(), 0);
  ExpectTheDayMarked("subtotal de cupom n\xE3o lido da impressora");
}

// A discount, surcharge or cancellation in the ticket that gave 28 though the printer made it:
// the subtotal tells, and the file holds it as the printer made it.
struct stBusyStep {
  const char* szName;
  uint16_t wCommand;
  uint16_t wExtension;
  std::function<int()> step;
  const char* szPaid;
  const char* szDocument;
};
const stBusyStep kBusySteps[] = {
    {"ItemDiscountByValue", 0x0A04, 0x0004,
     [] { return KORVA_Fiscal_Desconto_Acrescimo_Item("103", 2, 1, 0); }, "2799",
     "E14 124 2799 0 0 2799 N | 1:1299N 2:1500N | 2799"},
    {"SurchargeOnItemOne", 0x0A07, 0x0011,
     [] { return KORVA_Fiscal_Desconto_Acrescimo_ItemEX("1", "101", 2, 0, 0); }, "3003",
     "E14 124 3003 0 0 3003 N | 1:1400N 2:1603N | 3003"},
    {"SubtotalDiscountByValue", 0x0A04, 0x0006,
     [] { return KORVA_Fiscal_Desconto_Acrescimo_Subtotal("200", 2, 1, 0); }, "2702",
     "E14 124 2902 200 0 2702 N | 1:1299N 2:1603N | 2702"},
    {"SubtotalSurchargeByPercentage", 0x0A04, 0x0003,
     [] { return KORVA_Fiscal_Desconto_Acrescimo_Subtotal("1000", 2, 0, 1); }, "3192",
     "E14 124 2902 0 1000 3192 N | 1:1299N 2:1603N | 3192"},
    {"ItemCancel", 0x0A18, 0x0004, [] { return KORVA_Fiscal_Cancelar_Item("001"); }, "1603",
     "E14 124 1603 0 0 1603 N | 1:1299S 2:1603N | 1603"},
};

class BusyStepTest : public SettlementFaultsTest,
                     public ::testing::WithParamInterface<stBusyStep> {};

TEST_P(BusyStepTest, IsToldByTheSubtotalAndJournaledAsThePrinterMadeIt) {
  const stBusyStep& c = GetParam();
  OpenTheTicket();
  Next(c.wCommand, c.wExtension, {eNext::kBusy});
  m_sim.ClearTrace();
  EXPECT_EQ(c.step(), 28);
  EXPECT_EQ(ParamError(), 0);
  EXPECT_TRUE(bLogged("obtido(a) da impressora depois e registrado(a)"));
  ASSERT_EQ(Pay(c.szPaid), 0);
  ASSERT_EQ(Close(), 0);
  size_t nSent = 0;
  for (const stSimRequest& request : m_sim.Requests()) {
    nSent += request.wCommand == c.wCommand && request.wExtension == c.wExtension;
  }
  EXPECT_EQ(nSent, 1u) << "sent once";
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Documents(sFile), std::vector<std::string>{c.szDocument});
  EXPECT_EQ(m_zStatus.iParamError, 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, BusyStepTest, ::testing::ValuesIn(kBusySteps),
                         [](const ::testing::TestParamInfo<stBusyStep>& info) {
                           return std::string(info.param.szName);
                         });

// Busy, and then the subtotal refused until the ticket's next call gives up: the day is marked.
TEST_F(SettlementFaultsTest, AnAdjustmentTheSubtotalCannotTellMarksTheDay) {
  OpenTheTicket();
  Next(0x0A04, 0x0004, {eNext::kBusy});
  Next(0x090C, 0x0000, {eNext::kRefused, eNext::kRefused});
  EXPECT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Item("103", 2, 1, 0), 28);
  EXPECT_EQ(ParamError(), 0);
  ASSERT_EQ(Pay("2799"), 0);
  EXPECT_EQ(ParamError(), 0x0800);
  EXPECT_TRUE(bLogged("desconto no item sem resposta da impressora; n\xE3o se sabe se foi feito"));
  ASSERT_EQ(Close(), 0);
  ExpectTheDayMarked("desconto, acr\xE9scimo ou cancelamento no cupom sem resposta da impressora");
}

// The printer cancelled the item or the ticket: the call returns 0 although the counters query
// after it (comm time-outs on) is refused; the status record carries 0x0800 and the log why.
TEST_F(SettlementFaultsTest, ACancelThePrinterMadeReturnsZeroWhenTheCountersAfterItFail) {
  ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(1, 2, 2, 2, 2), 0);
  OpenTheTicket();
  Next(0x0907, 0x0000, {eNext::kRefused});
  EXPECT_EQ(KORVA_Fiscal_Cancelar_Item("002"), 0);
  EXPECT_EQ(ParamError(), 0x0800);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0);
  EXPECT_TRUE(bLogged("Contadores n\xE3o lido(a) da impressora"));
  // The cancel reads the counters for its record first, then after it.
  Next(0x0907, 0x0000, {eNext::kAnswered, eNext::kRefused});
  EXPECT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);
  EXPECT_EQ(ParamError(), 0x0800);
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Documents(sFile),
            std::vector<std::string>{"E14 124 1299 0 0 1299 S | 1:1299N 2:1603S |"});
}

// The firmware build, unknown, asked after the printer cancelled the ticket and refused: the
// cancel still returns 0, the detail-tape cache is not brought up, and 0x0800 and the log say so.
TEST_F(SettlementFaultsTest, ATicketCancelKeepsItsResultWhenTheBuildAfterItIsRefused) {
  OpenTheTicket();
  App().iFirmwareBuild = -1;
  Next(0x090B, 0x0000, {eNext::kRefused});
  m_spreadCache.calls.clear();
  EXPECT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);
  EXPECT_EQ(ParamError(), 0x0800);
  EXPECT_TRUE(m_spreadCache.calls.empty());
  EXPECT_TRUE(bLogged("Vers\xE3o do firmware (cache da fita detalhe n\xE3o atualizado) n\xE3o "
                      "lido(a) da impressora"));
}

// Cancelling the open ticket while its state or subtotal query is refused: asked once more, the
// printer still tells, and the coupon is recorded cancelled with its total; refused again, the
// total is not invented: the day is marked.
struct stRefusedBeforeCancel {
  const char* szName;
  uint16_t wCommand;
  int iTimes;
};
const stRefusedBeforeCancel kRefusedBeforeCancel[] = {
    {"StateRefusedOnce", 0x0001, 1},
    {"SubtotalRefusedOnce", 0x090C, 1},
    {"StateRefusedTwice", 0x0001, 2},
    {"SubtotalRefusedTwice", 0x090C, 2},
};

class CancelOpenTicketTest : public SettlementFaultsTest,
                             public ::testing::WithParamInterface<stRefusedBeforeCancel> {};

TEST_P(CancelOpenTicketTest, IsRecordedWithItsTotalOrMarksTheDay) {
  const stRefusedBeforeCancel& c = GetParam();
  OpenTheTicket();
  Next(c.wCommand, 0x0000, std::vector<eNext>(c.iTimes, eNext::kRefused));
  EXPECT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);
  if (c.iTimes == 1) {
    EXPECT_EQ(ParamError(), 0);
    const std::string sFile = ReduceTheDay();
    ASSERT_FALSE(sFile.empty()) << GenerationLog();
    EXPECT_EQ(Documents(sFile),
              std::vector<std::string>{"E14 124 2902 0 0 2902 S | 1:1299N 2:1603N |"});
  } else {
    EXPECT_EQ(ParamError(), 0x0800);
    ExpectTheDayMarked("cupom cancelado sem estado ou subtotal lido da impressora");
  }
}

INSTANTIATE_TEST_SUITE_P(Queries, CancelOpenTicketTest, ::testing::ValuesIn(kRefusedBeforeCancel),
                         [](const ::testing::TestParamInfo<stRefusedBeforeCancel>& info) {
                           return std::string(info.param.szName);
                         });

// A change float whose totaliser table query is refused: asked once more, the value is
// journaled under its totaliser; refused again, the day is marked.
TEST_F(SettlementFaultsTest, AChangeFloatsTotaliserRefusedOnceIsAskedAgain) {
  Next(0x0902, 0x0001, {eNext::kRefused});
  EXPECT_EQ(KORVA_NaoFiscal_Fundo_Troco("5000", 2), 0);
  EXPECT_EQ(ParamError(), 0);
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Documents(sFile), std::vector<std::string>{"E19 124 5000 0 0 5000 N | 1:5000N |"});
}

TEST_F(SettlementFaultsTest, AChangeFloatsTotaliserRefusedTwiceMarksTheDay) {
  Next(0x0902, 0x0001, {eNext::kRefused, eNext::kRefused});
  EXPECT_EQ(KORVA_NaoFiscal_Fundo_Troco("5000", 2), 0);
  EXPECT_EQ(ParamError(), 0x0800);
  ExpectTheDayMarked(
      "valor de comprovante n\xE3o fiscal sem resposta ou sem totalizador lido da impressora");
}

// A withdrawal's value busy past the limit: the voucher's subtotal tells it was made, and the
// voucher the library then cancels is listed with it.
TEST_F(SettlementFaultsTest, AWithdrawalsValueBusyPastTheLimitIsToldByTheSubtotal) {
  Next(0x0E15, kAnyExtension, {eNext::kBusy});
  EXPECT_EQ(KORVA_NaoFiscal_Sangria("2000", 2), 28);
  EXPECT_TRUE(bLogged("Jornada: valor de 2000 obtido(a) da impressora depois e registrado(a)"));
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Documents(sFile), std::vector<std::string>{"E19 124 2000 0 0 2000 S | 1:2000N |"});
}

// ---- Documents settled from what the printer shows ----

// A sale of 29,02 paid and closed: the coupon a voucher's recovery must never touch.
void SellTheCoupon() {
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  ASSERT_EQ(KORVA_Fiscal_Vender_Item("1001", "ARROZ", "1", 0, "UN", "1299", 2, "TA", 1), 0);
  ASSERT_EQ(KORVA_Fiscal_Vender_Item("1001", "FEIJAO", "1", 0, "UN", "1603", 2, "TA", 1), 0);
  ASSERT_EQ(KORVA_Fiscal_Pagamento("01", "2902", 2, "", ""), 0);
  ASSERT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
}


// A voucher's opening date is the printer's clock after the opening, asked once more when it
// fails; without it nothing is filed with a date the printer did not give: the day is marked.
struct stVoucherDateCase {
  const char* szCase;
  std::vector<eNext> clock;
  bool bFiled;
};
class VoucherDateTest : public SettlementFaultsTest,
                        public ::testing::WithParamInterface<stVoucherDateCase> {};

TEST_P(VoucherDateTest, IsThePrintersOrTheDayIsMarked) {
  Next(0x0502, 0x0000, GetParam().clock);
  EXPECT_EQ(KORVA_NaoFiscal_Fundo_Troco("5000", 2), 0);
  if (!GetParam().bFiled) {
    EXPECT_EQ(ParamError(), 0x0800);
    ExpectTheDayMarked("data ou contadores da abertura de comprovante n\xE3o fiscal n\xE3o lidos "
                       "da impressora");
    return;
  }
  EXPECT_EQ(ParamError(), 0);
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, sFile);
  ASSERT_EQ(ctp.Records("E19").size(), 1u);
  EXPECT_EQ(ctp.Records("E19")[0]->Text("date"), "20240313");
}
const stVoucherDateCase kVoucherDates[] = {
    {"RefusedOnce", {eNext::kRefused}, true},
    {"BusyOnce", {eNext::kBusy}, true},
    {"RefusedTwice", {eNext::kRefused, eNext::kRefused}, false},
    {"BusyThenRefused", {eNext::kBusy, eNext::kRefused}, false},
};
INSTANTIATE_TEST_SUITE_P(Clock, VoucherDateTest, ::testing::ValuesIn(kVoucherDates),
                         [](const auto& info) { return std::string(info.param.szCase); });

// A document printed whole whose reply failed, and what the counters query meets after it.
struct stUnansweredCase {
  const char* szCase;
  std::vector<eNext> document;
  std::vector<eNext> counters;  // from the one read before the document
  int iResult;
  bool bJournaled;  // false with bMarked: the day is marked
  bool bMarked;
};

// An X reading whose reply failed is journaled ("LX") when the printer took a new COO for it,
// not when it refused, and marks the day when the printer cannot tell.
class UnansweredReadingTest : public SettlementFaultsTest,
                              public ::testing::WithParamInterface<stUnansweredCase> {};

TEST_P(UnansweredReadingTest, IsJournaledAsThePrinterShowsIt) {
  const stUnansweredCase& c = GetParam();
  Next(0x0802, 0x0000, c.document);
  Next(0x0907, 0x0000, c.counters);
  EXPECT_EQ(KORVA_RelatorioFiscal_LeituraX(), c.iResult);
  if (c.bMarked) {
    ExpectTheDayMarked("documento sem resposta que a impressora n\xE3o diz se fez");
    return;
  }
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  const std::vector<std::string> totalisers = Totalisers(sFile);
  EXPECT_EQ(std::count(totalisers.begin(), totalisers.end(), "LX 124 0"), c.bJournaled ? 1 : 0)
      << ::testing::PrintToString(totalisers);
}
const stUnansweredCase kReadings[] = {
    {"BusyPrinted", {eNext::kBusy}, {}, 28, true, false},
    {"Refused", {eNext::kRefused}, {}, 1, false, false},
    {"BusyCountersRefusedAfter",
     {eNext::kBusy},
     {eNext::kAnswered, eNext::kRefused, eNext::kRefused},
     28, false, true},
};
INSTANTIATE_TEST_SUITE_P(Replies, UnansweredReadingTest, ::testing::ValuesIn(kReadings),
                         [](const auto& info) { return std::string(info.param.szCase); });

// A day opening whose reply was lost (no busy limit governs it): opened by the printer (it took a
// new COO for it), the call keeps the command's result and the day is journaled from it, so the Z
// makes its file; refused, nothing is journaled and the next call opens the day; untold, the day
// is marked.
class UnansweredDayOpeningTest : public SettlementFaultsTest,
                                 public ::testing::WithParamInterface<stUnansweredCase> {
 protected:
  bool bOpensTheDay() const override { return false; }
};

TEST_P(UnansweredDayOpeningTest, IsJournaledAsThePrinterShowsIt) {
  const stUnansweredCase& c = GetParam();
  Next(0x0805, 0x0000, c.document);
  Next(0x0907, 0x0000, c.counters);
  EXPECT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), c.iResult);
  if (c.bMarked) {
    // The journal holds no opening: the Z names the mark and the day without its opening.
    EXPECT_TRUE(ReduceTheDay().empty());
    EXPECT_EQ(m_zStatus.iParamError, 0x0800);
    EXPECT_NE(GenerationLog().find("Arquivo de dados corrompido: documento sem resposta que a impressora n\xE3o diz "
                                   "se fez. Dia sem abertura"),
              std::string::npos)
        << GenerationLog();
    return;
  }
  const std::vector<std::string> sent = Requests();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "0805/0000"), 1) << ::testing::PrintToString(sent);
  if (!c.bJournaled) {
    EXPECT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);
  }
  SellTheCoupon();
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Documents(sFile), std::vector<std::string>{"E14 124 2902 0 0 2902 N | 1:1299N 2:1603N | 2902"});
}
const stUnansweredCase kDayOpenings[] = {
    {"LostOpened", {eNext::kLost}, {}, 1, true, false},
    {"Refused", {eNext::kRefused}, {}, 1, false, false},
    {"LostCountersRefusedAfter",
     {eNext::kLost},
     {eNext::kAnswered, eNext::kRefused, eNext::kRefused},
     1, false, true},
};
INSTANTIATE_TEST_SUITE_P(Replies, UnansweredDayOpeningTest, ::testing::ValuesIn(kDayOpenings),
                         [](const auto& info) { return std::string(info.param.szCase); });

// A withdrawal that fails before or at its voucher's opening leaves no voucher open: the next
// call cancels nothing, and the day's last coupon stays the customer's sale.
struct stCutWithdrawalCase {
  const char* szCase;
  uint16_t wCommand;
  eNext eReply;
};
class CutWithdrawalTest : public SettlementFaultsTest,
                          public ::testing::WithParamInterface<stCutWithdrawalCase> {};

TEST_P(CutWithdrawalTest, CancelsNothingTheShopDidNotAsk) {
  SellTheCoupon();
  Next(GetParam().wCommand, kAnyExtension, {GetParam().eReply});
  KORVA_NaoFiscal_Sangria("2000", 2);
  Requests();
  const std::string sFile = ReduceTheDay();
  const std::vector<std::string> sent = Requests();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "0E18/0008"), 0)
      << ::testing::PrintToString(sent);
  EXPECT_FALSE(App().iProcessState) << "the marker is cleared";
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  const std::vector<std::string> documents = Documents(sFile);
  ASSERT_FALSE(documents.empty());
  EXPECT_EQ(documents[0], "E14 124 2902 0 0 2902 N | 1:1299N 2:1603N | 2902");
}
const stCutWithdrawalCase kCutWithdrawals[] = {
    {"ConsumerDataRefused", 0x0A20, eNext::kRefused},
    {"ConsumerDataBusy", 0x0A20, eNext::kBusy},
    {"DecimalsBusy", 0x0585, eNext::kBusy},
    {"OpeningRefused", 0x0E01, eNext::kRefused},
};
INSTANTIATE_TEST_SUITE_P(Steps, CutWithdrawalTest, ::testing::ValuesIn(kCutWithdrawals),
                         [](const auto& info) { return std::string(info.param.szCase); });

// A withdrawal whose opening gave 28 after the printer opened the voucher: the opening is
// journaled from what the printer shows, the next call cancels that voucher, and the journal
// marks it cancelled, never the coupon before it.
TEST_F(SettlementFaultsTest, AWithdrawalOpenedUnansweredIsTheVoucherTheRecoveryCancels) {
  SellTheCoupon();
  Next(0x0E01, kAnyExtension, {eNext::kBusy});
  EXPECT_EQ(KORVA_NaoFiscal_Sangria("2000", 2), 28);
  EXPECT_TRUE(bLogged("abertura de comprovante n\xE3o fiscal sem resposta; feito(a) pela "
                      "impressora (COO 000125)"));
  Requests();
  const std::string sFile = ReduceTheDay();
  const std::vector<std::string> sent = Requests();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "0E18/0008"), 1)
      << ::testing::PrintToString(sent);
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Documents(sFile), (std::vector<std::string>{
                                  "E14 124 2902 0 0 2902 N | 1:1299N 2:1603N | 2902",
                                  "E19 125 0 0 0 0 S | |"}));
}

// A credit voucher whose close gave 28: the document state tells the printer closed it, and its
// "CC" record carries its COO and CDC counter. Its last-document query refused after the close
// is asked once more; refused twice, the record is not guessed: the day is marked.
class CreditVoucherSettlementTest : public SettlementFaultsTest {
 protected:
  void SellByCard() {
    // The simulated printer opens a credit voucher on the plain command word only.
    App().bPaperControl = 0;
    ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
    ASSERT_EQ(Sell("ARROZ", "1299"), 0);
    ASSERT_EQ(KORVA_Fiscal_Pagamento("03", "1299", 2, "", ""), 0);
    ASSERT_EQ(Close(), 0);
    ASSERT_EQ(KORVA_NaoFiscal_Abrir_CCD("03", "1299", 2, ""), 0);
  }
  void ExpectItsRecord() {
    const std::string sFile = ReduceTheDay();
    ASSERT_FALSE(sFile.empty()) << GenerationLog();
    const std::vector<std::string> totalisers = Totalisers(sFile);
    EXPECT_NE(std::find(totalisers.begin(), totalisers.end(), "CC 125 1"), totalisers.end())
        << ::testing::PrintToString(totalisers);
  }
};

TEST_F(CreditVoucherSettlementTest, ItsCloseBusyPastTheLimitIsToldByTheDocumentState) {
  SellByCard();
  Next(0x0E06, kAnyExtension, {eNext::kBusy});
  EXPECT_EQ(KORVA_NaoFiscal_Fechar_CCD(1), 28);
  EXPECT_EQ(ParamError(), 0);
  ExpectItsRecord();
}

TEST_F(CreditVoucherSettlementTest, ItsLastDocumentRefusedOnceIsAskedAgain) {
  SellByCard();
  Next(0x0908, 0x0000, {eNext::kRefused});
  EXPECT_EQ(KORVA_NaoFiscal_Fechar_CCD(1), 0);
  EXPECT_EQ(ParamError(), 0);
  ExpectItsRecord();
}

TEST_F(CreditVoucherSettlementTest, ItsLastDocumentRefusedTwiceMarksTheDay) {
  SellByCard();
  Next(0x0908, 0x0000, {eNext::kRefused, eNext::kRefused});
  EXPECT_EQ(KORVA_NaoFiscal_Fechar_CCD(1), 0);
  EXPECT_EQ(ParamError(), 0x0800);
  ExpectTheDayMarked(
      "fechamento de comprovante n\xE3o fiscal sem resposta ou sem dados lidos da impressora");
}

// ---- What a run owes the journal when it ends ----

// A ticket of 12,99 and an item of 0,00 (0,001 kg at 0,99) whose sale's reply failed and whose
// last item number could not be read then: owed when the run ends with the ticket open. The
// next run settles it from the printer, at its Z or at the ticket's next call, and the file
// holds both items, as the fault-free day's does.
struct stOwedSale {
  const char* szName;
  eNext eFailure;
  bool bClosedInNextRun;  // the next run pays and closes the ticket before its Z
  const char* szDocument;
};
const stOwedSale kOwedSales[] = {
    {"LostAtTheZ", eNext::kLost, false, "E14 124 1299 0 0 1299 S | 1:1299N 2:0N |"},
    {"BusyAtTheZ", eNext::kBusy, false, "E14 124 1299 0 0 1299 S | 1:1299N 2:0N |"},
    {"LostThenClosed", eNext::kLost, true, "E14 124 1299 0 0 1299 N | 1:1299N 2:0N | 1299"},
    {"BusyThenClosed", eNext::kBusy, true, "E14 124 1299 0 0 1299 N | 1:1299N 2:0N | 1299"},
};

class OwedSaleTest : public SettlementFaultsTest,
                     public ::testing::WithParamInterface<stOwedSale> {};

TEST_P(OwedSaleTest, IsSettledByTheNextRunFromThePrinter) {
  const stOwedSale& c = GetParam();
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  ASSERT_EQ(Sell("ARROZ", "1299"), 0);
  Next(0x0A02, kAnyExtension, {c.eFailure});
  Next(0x0903, 0x0000, {eNext::kRefused, eNext::kRefused});
  EXPECT_NE(KORVA_Fiscal_Vender_Item("1002", "GRAO", "1", 3, "KG", "99", 2, "TA", 1), 0);
  EXPECT_TRUE(bLogged("resultado da venda do item \"GRAO\" n\xE3o obtido(a) da impressora"));
  Calm();
  EndTheRun();
  if (c.bClosedInNextRun) {
    ASSERT_EQ(Pay("1299"), 0);
    EXPECT_EQ(ParamError(), 0);
    ASSERT_EQ(Close(), 0);
  }
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(m_zStatus.iParamError, 0) << GenerationLog();
  EXPECT_EQ(Documents(sFile), std::vector<std::string>{c.szDocument});
}

INSTANTIATE_TEST_SUITE_P(Runs, OwedSaleTest, ::testing::ValuesIn(kOwedSales),
                         [](const ::testing::TestParamInfo<stOwedSale>& info) {
                           return std::string(info.param.szName);
                         });

// A query after a step the printer made refused once, the ticket left open when the run ends:
// what it owes (an item's rounding, the opening's COO and CCF) is asked by the next run's Z
// while the printer still holds the ticket, and the cancelled coupon is the fault-free day's.
TEST_F(SettlementFaultsTest, AnItemsRoundingOwedWhenTheRunEndsIsSettledAtTheNextRunsZ) {
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  Next(0x0586, 0x0000, {eNext::kRefused});
  ASSERT_EQ(KORVA_Fiscal_Vender_Item("1002", "GRAO", "1", 3, "KG", "99", 2, "TA", 1), 0);
  EXPECT_TRUE(bLogged("arredondamento do item \"GRAO\" n\xE3o obtido(a) da impressora"));
  EndTheRun();
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(m_zStatus.iParamError, 0) << GenerationLog();
  EXPECT_EQ(Documents(sFile), std::vector<std::string>{"E14 124 0 0 0 0 S | 1:0N |"});
}

TEST_F(SettlementFaultsTest, AnOpeningsCountersOwedWhenTheRunEndsAreSettledAtTheNextRunsZ) {
  // The opening reads the counters twice before it and once after it.
  Next(0x0907, 0x0000, {eNext::kAnswered, eNext::kAnswered, eNext::kRefused});
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  EXPECT_TRUE(bLogged("COO e CCF do cupom aberto n\xE3o obtido(a) da impressora"));
  EndTheRun();
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(m_zStatus.iParamError, 0) << GenerationLog();
  EXPECT_EQ(Documents(sFile), std::vector<std::string>{"E14 124 0 0 0 0 S | |"});
}

// What the next run cannot settle is given up with its cause, and its Z makes no file.
TEST_F(SettlementFaultsTest, AnOwedSaleTheNextRunCannotTellMarksTheDay) {
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  ASSERT_EQ(Sell("ARROZ", "1299"), 0);
  Next(0x0A02, kAnyExtension, {eNext::kLost});
  Next(0x0903, 0x0000, {eNext::kRefused, eNext::kRefused});
  EXPECT_NE(KORVA_Fiscal_Vender_Item("1002", "GRAO", "1", 3, "KG", "99", 2, "TA", 1), 0);
  EndTheRun();
  Next(0x0903, 0x0000, {eNext::kRefused, eNext::kRefused});
  EXPECT_EQ(Pay("1299"), 0);
  EXPECT_EQ(ParamError(), 0x0800);
  EXPECT_TRUE(bLogged("venda do item \"GRAO\" sem resposta da impressora; n\xE3o se sabe se foi "
                      "registrada"));
  ASSERT_EQ(Close(), 0);
  ExpectTheDayMarked("venda de item sem resposta da impressora");
}

// The cancel of the last ticket, closed, whose reply failed: the COO it took and the last
// document tell it made (the file the answered cancel's), in this run or the next; a cancel
// the printer did not make leaves the coupon as it was.
struct stClosedCancel {
  const char* szName;
  eNext eFailure;
  bool bEndsRun;
  const char* szCancelled;  // the coupon's cancel indicator in the file
};
const stClosedCancel kClosedCancels[] = {
    {"Answered", eNext::kAnswered, false, "S"},  {"Lost", eNext::kLost, false, "S"},
    {"Busy", eNext::kBusy, false, "S"},          {"LostUndone", eNext::kLostUndone, false, "N"},
    {"LostRunEnds", eNext::kLost, true, "S"},    {"BusyRunEnds", eNext::kBusy, true, "S"},
    {"LostUndoneRunEnds", eNext::kLostUndone, true, "N"},
};

class ClosedTicketCancelTest : public SettlementFaultsTest,
                               public ::testing::WithParamInterface<stClosedCancel> {};

TEST_P(ClosedTicketCancelTest, IsSettledFromTheCooAndTheLastDocument) {
  const stClosedCancel& c = GetParam();
  OpenTheTicket();
  ASSERT_EQ(Pay("2902"), 0);
  ASSERT_EQ(Close(), 0);
  Next(0x0A18, 0x0008, {c.eFailure});
  EXPECT_EQ(KORVA_Fiscal_Cancelar_Cupom() == 0, c.eFailure == eNext::kAnswered);
  EXPECT_EQ(ParamError(), 0);
  EXPECT_FALSE(bLogged("n\xE3o se sabe se foi feito"));
  if (c.bEndsRun) {
    Calm();
    EndTheRun();
  }
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(m_zStatus.iParamError, 0) << GenerationLog();
  // As the answered cancel's day: the coupon marked, its items as sold.
  EXPECT_EQ(Documents(sFile), std::vector<std::string>{std::string("E14 124 2902 0 0 2902 ") +
                                                       c.szCancelled + " | 1:1299N 2:1603N | 2902"});
}

INSTANTIATE_TEST_SUITE_P(Replies, ClosedTicketCancelTest, ::testing::ValuesIn(kClosedCancels),
                         [](const ::testing::TestParamInfo<stClosedCancel>& info) {
                           return std::string(info.param.szName);
                         });

// ---- Every document command, under every way its reply fails ----

// The export table's families, each with the section it is listed under.
struct stExportFamily {
  const char* szSection;  // a section's title; nullptr for a family
  const char* szNames;    // "(KORVA_X, KORVA_Y)"; nullptr for a section
};
#define SECTION(title, ...) stExportFamily{title, nullptr},
#define FAMILY(names, ...) stExportFamily{nullptr, #names},
const stExportFamily kExportRows[] = {
#include "frame/exports/export_table.def"
};
#undef SECTION
#undef FAMILY

// The sections whose families print, change or cancel documents.
const char* const kDocumentSections[] = {"Fiscal ticket", "Non-fiscal documents",
                                         "Fiscal reports and readings"};

std::vector<std::string> DocumentSectionFamilies() {
  std::vector<std::string> names;
  bool bIn = false;
  for (const stExportFamily& row : kExportRows) {
    if (row.szSection != nullptr) {
      bIn = std::any_of(std::begin(kDocumentSections), std::end(kDocumentSections),
                        [&](const char* sz) { return std::string(row.szSection) == sz; });
      continue;
    }
    if (!bIn) continue;
    const std::string sList(row.szNames);
    const size_t nStart = sList.find_first_not_of("( ");
    names.push_back(sList.substr(nStart, sList.find_first_of(",)", nStart) - nStart));
  }
  return names;
}

// What stands at the printer (and in the journal, every step through the library) before the
// call.
enum class eStage {
  kDayClosed,           // the day not yet opened
  kDay,                 // the day opened, nothing open
  kTicket,              // a ticket of 12,99 and 16,03 open
  kTicketOfThree,       // and three units of 2,50
  kTicketItemAdjusted,  // and 1,03 off its last item
  kTicketSubtotalAdjusted,  // and 2,00 off its subtotal
  kTicketPaid,          // paid in full
  kVoucher,             // a voucher with a value of 5,00 open
  kVoucherItemAdjusted,  // and 1,00 off it
  kVoucherSubtotalAdjusted,  // and 1,00 off its subtotal
  kVoucherPaid,         // paid in full
  kReport,              // a managerial report open
  kCardSale,            // a ticket of 12,99 paid by card closed
  kCreditVoucher,       // and its credit voucher open
  kCreditVoucherClosed,  // and closed
};

struct stDocumentCommandRow {
  const char* szExport;
  eStage eAt;
  uint16_t wCommand;  // the document command whose reply fails
  std::function<int()> call;
  bool bCancelsByName = false;  // the call is itself a cancel
  bool bReduction = false;      // the call is a Z
  // The call opens a voucher of its own, which its recovery may cancel (its COO read back).
  bool bOwnVoucher = false;
};

int SellOne(const char* szDescription, const char* szQuantity, const char* szPrice) {
  return KORVA_Fiscal_Vender_Item("1001", szDescription, szQuantity, 0, "UN", szPrice, 2, "TA", 1);
}

const stDocumentCommandRow kDocumentCommands[] = {
    {"KORVA_Fiscal_Abrir_Cupom", eStage::kDay, 0x0A01,
     [] { return KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1); }},
    {"KORVA_Fiscal_Vender_Item", eStage::kTicket, 0x0A02, [] { return SellOne("SAL", "1", "250"); }},
    {"KORVA_Fiscal_Vender_Item_AD", eStage::kTicket, 0x0A02,
     [] { return KORVA_Fiscal_Vender_Item_AD("1001", "SAL", "1", 0, "UN", "250", 2, "TA", 1, 0, 0); }},
    {"KORVA_Fiscal_Vender_ItemEX", eStage::kTicket, 0x0A02,
     [] { return KORVA_Fiscal_Vender_ItemEX("1001", "SAL", "1", 0, "UN", "250", 2, "TA", 1, 0); }},
    {"KORVA_Fiscal_Pagamento", eStage::kTicket, 0x0A05,
     [] { return KORVA_Fiscal_Pagamento("01", "1000", 2, "", ""); }},
    {"KORVA_Fiscal_Desconto_Acrescimo_Item", eStage::kTicket, 0x0A04,
     [] { return KORVA_Fiscal_Desconto_Acrescimo_Item("103", 2, 1, 0); }},
    {"KORVA_Fiscal_Desconto_Acrescimo_ItemEX", eStage::kTicket, 0x0A07,
     [] { return KORVA_Fiscal_Desconto_Acrescimo_ItemEX("1", "101", 2, 0, 0); }},
    {"KORVA_Fiscal_Desconto_Acrescimo_Subtotal", eStage::kTicket, 0x0A04,
     [] { return KORVA_Fiscal_Desconto_Acrescimo_Subtotal("200", 2, 1, 0); }},
    {"KORVA_Fiscal_Cancelar_Cupom", eStage::kTicket, 0x0A18, [] { return KORVA_Fiscal_Cancelar_Cupom(); },
     true},
    {"KORVA_Fiscal_Cancelar_CupomEX", eStage::kTicket, 0x0A18,
     [] { return KORVA_Fiscal_Cancelar_CupomEX(); }, true},
    {"KORVA_Fiscal_Cancelar_Item", eStage::kTicket, 0x0A18,
     [] { return KORVA_Fiscal_Cancelar_Item("001"); }},
    {"KORVA_Fiscal_Cancelar_Ultimo_Item", eStage::kTicket, 0x0A18,
     [] { return KORVA_Fiscal_Cancelar_Ultimo_Item(); }},
    {"KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item", eStage::kTicketItemAdjusted, 0x0A18,
     [] { return KORVA_Fiscal_Cancelar_Desconto_Acrescimo_Item(1); }},
    {"KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX", eStage::kTicketItemAdjusted, 0x0A18,
     [] { return KORVA_Fiscal_Cancelar_Desconto_Acrescimo_ItemEX("002", 1); }},
    {"KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal", eStage::kTicketSubtotalAdjusted, 0x0A18,
     [] { return KORVA_Fiscal_Cancelar_Acrescimo_Desconto_Subtotal(1); }},
    {"KORVA_Fiscal_Cancelar_Item_Parcial", eStage::kTicketOfThree, 0x0A15,
     [] { return KORVA_Fiscal_Cancelar_Item_Parcial("003", "1", 0); }},
    {"KORVA_Fiscal_Fechar_CupomEx", eStage::kTicketPaid, 0x0A06, [] {
       char szPaid[32] = "";
       return KORVA_Fiscal_Fechar_CupomEx(szPaid);
     }},
    {"KORVA_Fiscal_Fechar_CupomEX", eStage::kTicketPaid, 0x0A06, [] {
       char szPaid[32] = "";
       return KORVA_Fiscal_Fechar_CupomEX(szPaid);
     }},
    {"KORVA_Fiscal_Fechar_Cupom", eStage::kTicketPaid, 0x0A06,
     [] { return KORVA_Fiscal_Fechar_Cupom(1, 0); }},

    {"KORVA_NaoFiscal_Abrir_Comprovante", eStage::kDay, 0x0E01,
     [] { return KORVA_NaoFiscal_Abrir_Comprovante("", "", "", "", 1); }},
    {"KORVA_NaoFiscal_Vender_Item", eStage::kVoucher, 0x0E15,
     [] { return KORVA_NaoFiscal_Vender_Item("02", "300", 2); }},
    {"KORVA_NaoFiscal_Desconto_Acrescimo_Item", eStage::kVoucher, 0x0E16,
     [] { return KORVA_NaoFiscal_Desconto_Acrescimo_Item("100", 2, 1, 0); }},
    {"KORVA_NaoFiscal_Desconto_Acrescimo_ItemEX", eStage::kVoucher, 0x0E17,
     [] { return KORVA_NaoFiscal_Desconto_Acrescimo_ItemEX("1", "100", 2, 0, 0); }},
    {"KORVA_NaoFiscal_Desconto_Acrescimo_Subtotal", eStage::kVoucher, 0x0E16,
     [] { return KORVA_NaoFiscal_Desconto_Acrescimo_Subtotal("100", 2, 1, 0); }},
    {"KORVA_NaoFiscal_Pagamento", eStage::kVoucher, 0x0E1A,
     [] { return KORVA_NaoFiscal_Pagamento("01", "500", 2, "", ""); }},
    {"KORVA_NaoFiscal_Cancelar_Item", eStage::kVoucher, 0x0E18,
     [] { return KORVA_NaoFiscal_Cancelar_Item("1"); }},
    {"KORVA_NaoFiscal_Cancelar_Ultimo_Item", eStage::kVoucher, 0x0E18,
     [] { return KORVA_NaoFiscal_Cancelar_Ultimo_Item(); }},
    {"KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Item", eStage::kVoucherItemAdjusted, 0x0E18,
     [] { return KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Item(1); }},
    {"KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX", eStage::kVoucherItemAdjusted, 0x0E18,
     [] { return KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_ItemEX("1", 1); }},
    {"KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal", eStage::kVoucherSubtotalAdjusted,
     0x0E18, [] { return KORVA_NaoFiscal_Cancelar_Desconto_Acrescimo_Subtotal(1); }},
    {"KORVA_NaoFiscal_Cancelar_Comprovante", eStage::kVoucher, 0x0E18,
     [] { return KORVA_NaoFiscal_Cancelar_Comprovante(); }, true},
    {"KORVA_NaoFiscal_Cancelar_ComprovanteEX", eStage::kVoucher, 0x0E18,
     [] { return KORVA_NaoFiscal_Cancelar_ComprovanteEX(); }, true},
    {"KORVA_NaoFiscal_Fechar_Comprovante", eStage::kVoucherPaid, 0x0E06,
     [] { return KORVA_NaoFiscal_Fechar_Comprovante(1); }},
    {"KORVA_NaoFiscal_Abrir_CCD", eStage::kCardSale, 0x0E30,
     [] { return KORVA_NaoFiscal_Abrir_CCD("03", "1299", 2, ""); }},
    {"KORVA_NaoFiscal_Abrir_Relatorio_Gerencial", eStage::kDay, 0x0E01,
     [] { return KORVA_NaoFiscal_Abrir_Relatorio_Gerencial("01"); }},
    {"KORVA_NaoFiscal_Fechar_CCD", eStage::kCreditVoucher, 0x0E06,
     [] { return KORVA_NaoFiscal_Fechar_CCD(1); }},
    {"KORVA_NaoFiscal_Fechar_Relatorio_Gerencial", eStage::kReport, 0x0E06,
     [] { return KORVA_NaoFiscal_Fechar_Relatorio_Gerencial(1); }},
    {"KORVA_NaoFiscal_Cancelar_CCD", eStage::kCreditVoucherClosed, 0x0E30,
     [] { return KORVA_NaoFiscal_Cancelar_CCD("03", "1299", 2, "", ""); }, true},
    {"KORVA_NaoFiscal_Nova_Parcela_CCD", eStage::kCreditVoucherClosed, 0x0E30,
     [] { return KORVA_NaoFiscal_Nova_Parcela_CCD(); }},
    {"KORVA_NaoFiscal_Nova_Via_CCD", eStage::kCreditVoucherClosed, 0x0E30,
     [] { return KORVA_NaoFiscal_Nova_Via_CCD(); }},
    {"KORVA_NaoFiscal_Reimprimir_CCD", eStage::kCreditVoucherClosed, 0x0E30,
     [] { return KORVA_NaoFiscal_Reimprimir_CCD(); }},
    // Each document command of the withdrawal and the change float on its own.
    {"KORVA_NaoFiscal_Sangria", eStage::kDay, 0x0E01, [] { return KORVA_NaoFiscal_Sangria("2000", 2); }, false, false, true},
    {"KORVA_NaoFiscal_Sangria", eStage::kDay, 0x0E15, [] { return KORVA_NaoFiscal_Sangria("2000", 2); }, false, false, true},
    {"KORVA_NaoFiscal_Sangria", eStage::kDay, 0x0E06, [] { return KORVA_NaoFiscal_Sangria("2000", 2); }, false, false, true},
    {"KORVA_NaoFiscal_Fundo_Troco", eStage::kDay, 0x0E01,
     [] { return KORVA_NaoFiscal_Fundo_Troco("5000", 2); }, false, false, true},
    {"KORVA_NaoFiscal_Fundo_Troco", eStage::kDay, 0x0E15,
     [] { return KORVA_NaoFiscal_Fundo_Troco("5000", 2); }, false, false, true},
    {"KORVA_NaoFiscal_Fundo_Troco", eStage::kDay, 0x0E06,
     [] { return KORVA_NaoFiscal_Fundo_Troco("5000", 2); }, false, false, true},

    {"KORVA_RelatorioFiscal_LeituraX", eStage::kDay, 0x0802,
     [] { return KORVA_RelatorioFiscal_LeituraX(); }},
    {"KORVA_RelatorioFiscal_ReducaoZ", eStage::kDay, 0x0801, [] {
       char szReduction[5] = "";
       return KORVA_RelatorioFiscal_ReducaoZ("", "", 'x', szReduction);
     }, false, true},
    {"KORVA_RelatorioFiscal_RZ", eStage::kDay, 0x0801,
     [] { return KORVA_RelatorioFiscal_RZ("", "", 0, nullptr); }, false, true},
    {"KORVA_RelatorioFiscal_RZEx", eStage::kDay, 0x0801, [] { return KORVA_RelatorioFiscal_RZEx(0); },
     false, true},
    {"KORVA_RelatorioFiscal_RZEX", eStage::kDay, 0x0801, [] { return KORVA_RelatorioFiscal_RZEX(0); },
     false, true},
    {"KORVA_RelatorioFiscal_Abrir_Jornada", eStage::kDayClosed, 0x0805,
     [] { return KORVA_RelatorioFiscal_Abrir_Jornada(); }},

    // What the printer refuses whatever it shows after: a close of nothing, an opening over an
    // open document, a withdrawal or change float over the caller's own open document (which
    // stays the caller's: no cancel goes out, now or at the next call).
    {"KORVA_NaoFiscal_Fechar_Comprovante", eStage::kDay, 0x0E06,
     [] { return KORVA_NaoFiscal_Fechar_Comprovante(1); }},
    {"KORVA_NaoFiscal_Fechar_Relatorio_Gerencial", eStage::kDay, 0x0E06,
     [] { return KORVA_NaoFiscal_Fechar_Relatorio_Gerencial(1); }},
    {"KORVA_NaoFiscal_Fechar_CCD", eStage::kDay, 0x0E06, [] { return KORVA_NaoFiscal_Fechar_CCD(1); }},
    {"KORVA_Fiscal_Abrir_Cupom", eStage::kTicket, 0x0A01,
     [] { return KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1); }},
    {"KORVA_NaoFiscal_Abrir_Comprovante", eStage::kVoucher, 0x0E01,
     [] { return KORVA_NaoFiscal_Abrir_Comprovante("", "", "", "", 1); }},
    {"KORVA_NaoFiscal_Sangria", eStage::kVoucher, 0x0E01, [] { return KORVA_NaoFiscal_Sangria("2000", 2); }},
    {"KORVA_NaoFiscal_Sangria", eStage::kReport, 0x0E01, [] { return KORVA_NaoFiscal_Sangria("2000", 2); }},
    {"KORVA_NaoFiscal_Fundo_Troco", eStage::kCreditVoucher, 0x0E01,
     [] { return KORVA_NaoFiscal_Fundo_Troco("5000", 2); }},
};

// The families of those sections that need no row, and why.
const char* const kWithoutDocumentCommand[] = {
    // Queries, text in a document, and settings: no document, no figure of one.
    "KORVA_Fiscal_Obter_SubTotal", "KORVA_NaoFiscal_Obter_SubTotal",
    "KORVA_Fiscal_Imprimir_Mensagem", "KORVA_Fiscal_Imprimir_MensagemEX",
    "KORVA_Fiscal_Configurar_Codigo_Barras_Mensagem", "KORVA_Fiscal_Mensagem_Aplicacao",
    "KORVA_Config_Mensagem_Aplicacao", "KORVA_Config_Mensagem_Aplicacao_Auto",
    "KORVA_NaoFiscal_Imprimir_Linha", "KORVA_NaoFiscal_Imprimir_LinhaEX",
    "KORVA_NaoFiscal_Imprimir_15Linhas", "KORVA_NaoFiscal_Imprimir_Codigo_Barras",
    // Readings returned to the caller or a file, and downloads: nothing printed.
    "KORVA_RelatorioFiscal_LeituraXEX", "KORVA_RelatorioFiscal_Salvar_LeituraX",
    "KORVA_Leitura_MF_Binaria", "KORVA_Leitura_MFD", "KORVA_Leitura_MFD_Data",
    "KORVA_Leitura_MFD_CRZ",
};
// Families that do send a document command the simulated printer does not carry out (the
// consumer's data in a ticket, a voucher payment's change of form, a printed fiscal-memory
// reading): their failed replies are settled by the same path and tested on scripted replies.
const char* const kNotSimulated[] = {
    "KORVA_Fiscal_Dados_Consumidor", "KORVA_NaoFiscal_Cancelar_Pagamento",
    "KORVA_RelatorioFiscal_Leitura_MF",
};

TEST(DocumentCommandTableTest, NamesEveryFamilyOfTheDocumentSectionsOnce) {
  std::vector<std::string> listed;
  for (const stDocumentCommandRow& row : kDocumentCommands) {
    if (std::find(listed.begin(), listed.end(), row.szExport) == listed.end()) {
      listed.push_back(row.szExport);
    }
  }
  listed.insert(listed.end(), std::begin(kWithoutDocumentCommand), std::end(kWithoutDocumentCommand));
  listed.insert(listed.end(), std::begin(kNotSimulated), std::end(kNotSimulated));
  std::vector<std::string> families = DocumentSectionFamilies();
  ASSERT_GT(families.size(), 60u);
  std::sort(listed.begin(), listed.end());
  std::sort(families.begin(), families.end());
  EXPECT_EQ(listed, families) << "a family of the document sections without a row, or a row "
                                 "naming no family";
}

const eNext kFailures[] = {eNext::kRefused, eNext::kBusy, eNext::kLost, eNext::kLostUndone};
const char* const kFailureNames[] = {"Refused", "Busy", "LostDone", "LostUndone"};

// Each row under each failure, the next call in the same run or (the run ends after the
// failure) in the next one.
class DocumentCommandFaultTest
    : public SettlementFaultsTest,
      public ::testing::WithParamInterface<std::tuple<size_t, size_t, bool>> {
 protected:
  bool bOpensTheDay() const override { return false; }

  void Stage(eStage e) {
    if (e == eStage::kDayClosed) return;
    ASSERT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), 0);
    switch (e) {
      case eStage::kTicket:
      case eStage::kTicketOfThree:
      case eStage::kTicketItemAdjusted:
      case eStage::kTicketSubtotalAdjusted:
      case eStage::kTicketPaid:
        OpenTheTicket();
        if (e == eStage::kTicketOfThree) {
          ASSERT_EQ(SellOne("SAL", "3", "250"), 0);
        }
        if (e == eStage::kTicketItemAdjusted) {
          ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Item("103", 2, 1, 0), 0);
        }
        if (e == eStage::kTicketSubtotalAdjusted) {
          ASSERT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("200", 2, 1, 0), 0);
        }
        if (e == eStage::kTicketPaid) {
          ASSERT_EQ(Pay("2902"), 0);
        }
        break;
      case eStage::kVoucher:
      case eStage::kVoucherItemAdjusted:
      case eStage::kVoucherSubtotalAdjusted:
      case eStage::kVoucherPaid:
        ASSERT_EQ(KORVA_NaoFiscal_Abrir_Comprovante("", "", "", "", 1), 0);
        ASSERT_EQ(KORVA_NaoFiscal_Vender_Item("02", "500", 2), 0);
        if (e == eStage::kVoucherItemAdjusted) {
          ASSERT_EQ(KORVA_NaoFiscal_Desconto_Acrescimo_Item("100", 2, 1, 0), 0);
        }
        if (e == eStage::kVoucherSubtotalAdjusted) {
          ASSERT_EQ(KORVA_NaoFiscal_Desconto_Acrescimo_Subtotal("100", 2, 1, 0), 0);
        }
        if (e == eStage::kVoucherPaid) {
          ASSERT_EQ(KORVA_NaoFiscal_Pagamento("01", "500", 2, "", ""), 0);
        }
        break;
      case eStage::kReport:
        ASSERT_EQ(KORVA_NaoFiscal_Abrir_Relatorio_Gerencial("01"), 0);
        break;
      case eStage::kCardSale:
      case eStage::kCreditVoucher:
      case eStage::kCreditVoucherClosed:
        // The simulated printer opens a credit voucher on the plain command word only.
        App().bPaperControl = 0;
        ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
        ASSERT_EQ(Sell("ARROZ", "1299"), 0);
        ASSERT_EQ(KORVA_Fiscal_Pagamento("03", "1299", 2, "", ""), 0);
        ASSERT_EQ(Close(), 0);
        if (e == eStage::kCardSale) break;
        ASSERT_EQ(KORVA_NaoFiscal_Abrir_CCD("03", "1299", 2, ""), 0);
        if (e == eStage::kCreditVoucherClosed) {
          ASSERT_EQ(KORVA_NaoFiscal_Fechar_CCD(1), 0);
        }
        break;
      default:
        break;
    }
  }
  // What a point of sale does next with a document the printer holds open: a ticket or a
  // voucher is cancelled, a report or a credit voucher closed.
  void FinishOpenDocument() {
    char szState[64] = "";
    ASSERT_EQ(App().iObterEstadoCupom(szState), 0);
    if (std::strncmp(szState, "01", 2) == 0) {
      EXPECT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 0);
      return;
    }
    if (std::strncmp(szState, "05", 2) != 0) return;
    char szLast[64] = "";
    ASSERT_EQ(App().iObterInformacaoUltimoDocumento(szLast), 0);
    if (std::strncmp(szLast, "24", 2) == 0) {
      EXPECT_EQ(KORVA_NaoFiscal_Cancelar_Comprovante(), 0);
    } else {
      EXPECT_EQ(KORVA_NaoFiscal_Fechar_Comprovante(1), 0);
    }
  }
  int64_t Counter(eSimCounter e) {
    int64_t ll = 0;
    m_sim.WithDay([&](CSimFiscalDay& day) {
      ll = day.Reductions().empty() ? day.Totals().aCounters[static_cast<int>(e)]
                                    : day.Reductions().back().totals.aCounters[static_cast<int>(e)];
    });
    return ll;
  }
  size_t ReductionsMade() {
    size_t n = 0;
    m_sim.WithDay([&](CSimFiscalDay& day) { n = day.Reductions().size(); });
    return n;
  }
};

TEST_P(DocumentCommandFaultTest, TheDayIsWhatThePrinterDidOrToldWithItsCause) {
  const stDocumentCommandRow& row = kDocumentCommands[std::get<0>(GetParam())];
  const eNext eFailure = kFailures[std::get<1>(GetParam())];
  const bool bEndsRun = std::get<2>(GetParam());
  int64_t aBefore[kSimCounters];
  for (int i = 0; i < kSimCounters; ++i) aBefore[i] = Counter(static_cast<eSimCounter>(i));
  Stage(row.eAt);
  if (HasFatalFailure()) return;
  const size_t nReductionsBefore = ReductionsMade();
  Requests();
  Next(row.wCommand, kAnyExtension, {eFailure});
  const int iResult = row.call();
  const int32_t iCallError = ParamError();
  Calm();
  // What the run still owed lives on in the journal alone.
  if (bEndsRun) EndTheRun();
  if (HasFatalFailure()) return;
  if (eFailure == eNext::kRefused) {
    EXPECT_NE(iResult, 0) << "a refusal is no success";
  }
  // The next call of the day: a withdrawal's or change float's recovery runs there.
  char szStatus[32] = "";
  EXPECT_EQ(KORVA_Obter_Estado_Impressora(szStatus), 0);
  const std::vector<std::string> sent = Requests();
  if (!row.bCancelsByName && !row.bOwnVoucher) {
    for (const char* szCancel : {"0A18/0008", "0E18/0008", "0E30/0001", "0E30/0011"}) {
      EXPECT_EQ(std::count(sent.begin(), sent.end(), szCancel), 0)
          << szCancel << " sent by a call that names no cancel: " << ::testing::PrintToString(sent);
    }
  }
  if (!row.bReduction || ReductionsMade() == nReductionsBefore) FinishOpenDocument();
  // A day opening that failed is asked again, as a point of sale would; the printer refuses it
  // when it did open the day.
  if (row.eAt == eStage::kDayClosed && iResult != 0) KORVA_RelatorioFiscal_Abrir_Jornada();

  std::string sFile;
  if (row.bReduction && ReductionsMade() > nReductionsBefore) {
    // The Z under test reduced the day: its files are the ones made, or the call said why.
    const std::string sName = m_env.Host(std::string(m_paths.szKorvaPath) + kCotepeName);
    sFile = std::filesystem::exists(sName) ? ReadFileBytes(sName) : std::string();
    m_zStatus = App().LastStatus();
    if (sFile.empty()) {
      EXPECT_EQ(iCallError, 0x0800) << "a Z made without files says so";
      return;
    }
  } else {
    sFile = ReduceTheDay();
  }
  if (sFile.empty()) {
    // Only where the printer cannot tell: the day told, with its cause.
    EXPECT_EQ(m_zStatus.iParamError, 0x0800);
    EXPECT_NE(GenerationLog().find("Jornada marcada como inconsistente"), std::string::npos)
        << GenerationLog();
    ADD_FAILURE() << "no file: " << GenerationLog();
    return;
  }
  EXPECT_EQ(m_zStatus.iParamError, 0) << GenerationLog();
  // The file's documents are the ones the printer counted.
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, sFile);
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  auto Delta = [&](eSimCounter e) { return Counter(e) - aBefore[static_cast<int>(e)]; };
  int64_t llCancelled = 0;
  for (const auto* d : ctp.Records("E14")) llCancelled += d->Text("cancel") == "S";
  EXPECT_EQ(static_cast<int64_t>(ctp.Records("E14").size()), Delta(eSimCounter::kCcf));
  EXPECT_EQ(llCancelled, Delta(eSimCounter::kCfc));
  EXPECT_EQ(static_cast<int64_t>(ctp.Records("E19").size()), Delta(eSimCounter::kNfc));
  const std::vector<std::string> totalisers = Totalisers(sFile);
  auto Named = [&](const char* szName) {
    return static_cast<int64_t>(std::count_if(totalisers.begin(), totalisers.end(),
                                              [&](const std::string& s) { return s.rfind(szName, 0) == 0; }));
  };
  EXPECT_EQ(Named("RG "), Delta(eSimCounter::kGrg)) << ::testing::PrintToString(totalisers);
  EXPECT_LE(Named("CN "), Delta(eSimCounter::kNfc)) << ::testing::PrintToString(totalisers);
  // Every other non-fiscal document is a credit or debit voucher's: opened, cancelled, printed
  // again or an instalment.
  EXPECT_EQ(Named("CC ") + Delta(eSimCounter::kNfc) + Delta(eSimCounter::kGrg),
            Delta(eSimCounter::kGnf))
      << ::testing::PrintToString(totalisers);
}

std::vector<std::tuple<size_t, size_t, bool>> DocumentCommandCases() {
  std::vector<std::tuple<size_t, size_t, bool>> cases;
  for (size_t i = 0; i < std::size(kDocumentCommands); ++i) {
    for (size_t k = 0; k < std::size(kFailures); ++k) {
      for (const bool bEndsRun : {false, true}) cases.emplace_back(i, k, bEndsRun);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Exports, DocumentCommandFaultTest, ::testing::ValuesIn(DocumentCommandCases()),
    [](const ::testing::TestParamInfo<std::tuple<size_t, size_t, bool>>& info) {
      const stDocumentCommandRow& row = kDocumentCommands[std::get<0>(info.param)];
      char szCommand[8];
      std::snprintf(szCommand, sizeof szCommand, "%04X", row.wCommand);
      return std::string(row.szExport + 6) + "_" + szCommand + "_At" +
             std::to_string(static_cast<int>(row.eAt)) + "_" + kFailureNames[std::get<1>(info.param)] +
             (std::get<2>(info.param) ? "_RunEnds" : "");
    });

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
