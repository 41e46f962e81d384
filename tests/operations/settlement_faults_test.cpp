// One reply at a time refused (a return code in its place; the printer does nothing) or busy past
// the limit (the printer does it), through the exported functions against the simulated printer
// that keeps its own day: every call keeps the printer's result, the journal records what the
// printer did, asked again where the printer can still tell, and the Z makes the day's file
// holding each document as the printer made it; or the day is marked with its cause, the call
// that gave up records 0x0800, and the Z makes no file and names why.
#include <gtest/gtest.h>

#include <algorithm>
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
  // What a request of a command meets: answered, refused, busy frames past the limit, or done
  // with its answer cut short at each of the link's attempts.
  enum class eNext { kAnswered, kRefused, kBusy, kLost };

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
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_next.clear();
    }
    m_sim.SetLateFrameGapMs(0);
    EXPECT_EQ(KORVA_Serial_Configura_Comm_Timeout(0, 0, 0, 0, 0), 0);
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

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
