// Replies the journal could not get during the day (a query refused, a command or query busy
// past the limit) are asked again later in the ticket and journaled then, so that the Z's file
// holds what the printer did; what cannot be settled costs the day its file, with 0x0800 in
// the status record of the call that gave up and the cause named by the Z. One ticket of one
// item ("ARROZ", 12.99, tax TA) per day unless said, through the exported functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "downloads/memory_runs.h"
#include "fiscal_day_fixture.h"
#include "norvane.h"
#include "sim/sim_memory.h"
#include "sim/sim_printer_days.h"
#include "support/mf_dump_builder.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr const char kSerial[] = "KO030000000000000123";
constexpr const char kModel[] = "RQ-P59 KX";
constexpr uint16_t kTicketOpen = 0x0001;
constexpr uint16_t kRefused = 0x0A01;

class TicketSettlementTest : public CFiscalDayTest {
 protected:
  void SetUp() override {
    CFiscalDayTest::SetUp();
    UseOwnLibrary();
    stSimPrinterState state;
    state.sSerial = kSerial;
    state.sBuild = "311";
    state.sModel = kModel;
    m_memory.SetState(state);
    m_day = {};
    m_next.clear();
    m_lines.clear();
    m_sim.SetHandler([this](const stSimRequest& request) { return Printer(request); });
    ScriptBakeryUser(true);
    ASSERT_EQ(App().iGetPaths(&m_paths), 0);
    LogOn();
    NewLogLines();
    ASSERT_EQ(KORVA_Config_Habilita_CAT52_Auto(1), 0);
    App().iClosePort();
    ASSERT_EQ(KORVA_Serial_Abrir_Porta(9600, kSimPort), 0);
  }

  // ---- The printer's day, as the handler keeps it: the document open, its subtotal and
  // items, the counters (COO from 123, CCF from 23, a fiscal ticket counting both) and the
  // last document's total. ----
  struct stDay {
    bool bOpen = false;
    int iCoo = 123;
    int iCcf = 23;
    int iItems = 0;
    int64_t llSubtotal = 0;
    int64_t llLastTotal = 0;
    // The day's totals the Z holds the journal against: gross sales, cash paid, cancelled.
    int64_t llGross = 0;
    int64_t llPaid = 0;
    int64_t llCancelled = 0;
  };
  // What the next request of a command meets: busy frames past the limit (the printer still
  // carries it out), a refusal (nothing done), both (refused when it answers at last), or its
  // answer (a request to let by before the failing one).
  enum class eNext { kBusy, kRefused, kRefusedLate, kAnswered };
  void Next(uint16_t wCommand, eNext eWhat) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_next[wCommand].push_back(eWhat);
    if (eWhat == eNext::kBusy || eWhat == eNext::kRefusedLate) {
      m_sim.SetLateFrameGapMs(500);
      EXPECT_EQ(KORVA_Serial_Configura_Comm_Timeout(1, 2, 2, 2, 2), 0);
    }
  }
  static int64_t llOf(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }
  std::optional<stSimReply> Printer(const stSimRequest& request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::optional<eNext> fault;
    auto it = m_next.find(request.wCommand);
    if (it != m_next.end() && !it->second.empty()) {
      fault = it->second.front();
      it->second.erase(it->second.begin());
    }
    if (fault == eNext::kAnswered) fault.reset();
    if (fault == eNext::kRefused) return Reply({}, kRefused);
    const bool bDone = fault != eNext::kRefusedLate;
    const std::vector<std::string> params = request.Params();
    const uint16_t wState = m_day.bOpen ? kTicketOpen : 0;
    std::optional<stSimReply> reply;
    switch (request.wCommand) {
      case 0x0A01:
        if (bDone) {
          m_day.bOpen = true;
          ++m_day.iCoo;
          ++m_day.iCcf;
          m_day.iItems = 0;
          m_day.llSubtotal = 0;
        }
        reply = Reply({}, 0, 0, kTicketOpen);
        break;
      case 0x0A02:
        if (bDone) {
          ++m_day.iItems;
          const int64_t llValue = llOf(params.at(2)) * llOf(params.at(4)) / 1000;
          m_day.llSubtotal += llValue;
          m_day.llGross += llValue;
        }
        reply = Reply({std::to_string(m_day.iItems)}, 0, 0, kTicketOpen);
        break;
      case 0x0A05:
        if (bDone && params.size() >= 2) m_day.llPaid += llOf(params.at(1));
        reply = Reply({}, 0, 0, kTicketOpen);
        break;
      case 0x0A06:
        if (bDone) {
          m_day.bOpen = false;
          m_day.llLastTotal = m_day.llSubtotal;
        }
        reply = Reply({std::to_string(m_day.iCoo), std::to_string(m_day.llSubtotal), "0"});
        break;
      case 0x0802:  // the X reading, a document of its own
        if (bDone) ++m_day.iCoo;
        reply = Reply({});
        break;
      case 0x0A18:
        if (bDone && m_day.bOpen) m_day.llCancelled += m_day.llSubtotal;
        if (bDone) m_day.bOpen = false;
        reply = Reply({"0"});
        break;
      case 0x090C:
        reply = Reply({"0", "0", std::to_string(m_day.bOpen ? m_day.llSubtotal : 0)}, 0, 0, wState);
        break;
      case 0x0001:
        reply = Reply({}, 0, 0, wState);
        break;
      case 0x0907:
        reply = Counters({std::to_string(m_day.iCoo), "45", "7", "3", "2", "1", "9",
                          std::to_string(m_day.iCcf), "1", "120", "0", "4"});
        break;
      case 0x0908:
        reply = Reply({"1", "13032024", "093000", std::to_string(m_day.llLastTotal)});
        break;
      case 0x0902:
        if (request.wExtension == 0x0000 && !params.empty() && params[0] == "1") {
          reply = Reply({"DINHEIRO", std::to_string(m_day.llPaid), "0", "1"});
        } else if (request.wExtension == 0x0001 && !params.empty() && params[0] == "1") {
          reply = Reply({"LUZ", "0", "0"});
        } else {
          reply = Reply({}, 0x0908);
        }
        break;
      case 0x0502:
        reply = Reply({"13032024", "090504"});
        break;
      case 0x0586:
        reply = Reply({"S", "N"});
        break;
      case 0x0906: {
        std::vector<std::string> totals(21, "0");
        totals[1] = std::to_string(m_day.llGross);
        totals[2] = std::to_string(m_day.llCancelled);
        reply = Reply(totals);
        break;
      }
      case 0x0507:
      case 0x0513:
      case 0x0585:
      case 0x0542:
        break;  // the script's
      default:
        reply = m_memory.Answer(request);
    }
    if (fault == eNext::kRefusedLate && reply) reply->wReturnCode = kRefused;
    if (fault && reply) {
      reply->eFault = eSimFault::kLateBusyFrames;
      reply->iBusyFrames = 5;
    }
    return reply;
  }

  // The day opening (COO 123), then the printer's fiscal memory once it is reduced with the
  // day's last COO and gross sale.
  void OpenTheDay(int iResult = 0) { EXPECT_EQ(KORVA_RelatorioFiscal_Abrir_Jornada(), iResult); }
  void MemoryReducedAt(int iCoo, int64_t llGross) {
    m_memory.SetFiscalMemory(
        SimFiscalMemoryOfDump(ReducedDayMemory(kSerial, kModel, iCoo, llGross).Dump()));
  }

  int iOpen() { return KORVA_Fiscal_Abrir_Cupom("", "", "", "", 0); }
  int iSell(const char* szDescription, const char* szPrice) {
    return KORVA_Fiscal_Vender_Item("001", szDescription, "1", 0, "UN", szPrice, 2, "TA", 1);
  }
  int iPay(const char* szAmount) { return KORVA_Fiscal_Pagamento("01", szAmount, 2, "", ""); }
  int iClose() { return KORVA_Fiscal_Fechar_Cupom(1, 0); }
  // One ticket of one item ("ARROZ", 12.99, TA), paid in cash.
  void SellTheTicket() {
    ASSERT_EQ(iOpen(), 0);
    ASSERT_EQ(iSell("ARROZ", "1299"), 0);
    ASSERT_EQ(iPay("1299"), 0);
    ASSERT_EQ(iClose(), 0);
  }

  // The status record after the last call, as the caller reads it: parameter error, link
  // result, printer and fiscal status words, return code.
  std::string StatusSeen() {
    const std::vector<std::string> lines = NewLogLines();
    m_lines.insert(m_lines.end(), lines.begin(), lines.end());
    char szStatus[21] = "";
    EXPECT_EQ(KORVA_Obter_Estado_Impressora(szStatus), 0);
    NewLogLines();
    return szStatus;
  }
  std::string ParamErrorSeen() { return StatusSeen().substr(0, 4); }
  bool bLogged(const std::string& sPart) {
    const std::vector<std::string> lines = NewLogLines();
    m_lines.insert(m_lines.end(), lines.begin(), lines.end());
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const std::string& sLine) {
      return sLine.find(sPart) != std::string::npos;
    });
  }

  // The Z of the day; the Ato COTEPE file it made ("" when none).
  std::string ReduceTheDay() {
    m_sim.SetLateFrameGapMs(0);
    EXPECT_EQ(KORVA_Serial_Configura_Comm_Timeout(0, 0, 0, 0, 0), 0);
    m_lines.clear();
    NewLogLines();
    char szReduction[5] = "";
    EXPECT_EQ(KORVA_RelatorioFiscal_ReducaoZ("13032024", "090507", 'x', szReduction), 0);
    m_lines = NewLogLines();
    const std::string sFile = m_env.Host(std::string(m_paths.szKorvaPath) + "KO000123.D3O");
    return std::filesystem::exists(sFile) ? ReadFileBytes(sFile) : std::string();
  }
  std::string GenerationLog() {
    return ReadFileBytes(m_env.Host(std::string(m_paths.szKorvaPrinterPath) + "temp_ctp.log"));
  }

  // A coupon of the file: its E14 and its items and payments.
  struct stCoupon {
    int64_t llCoo;
    int64_t llCcf;
    std::string sDate;
    int64_t llSubtotal;
    int64_t llNet;
    std::string sCancel;
    std::vector<std::string> items;     // "number|description|net total|rounding"
    std::vector<std::string> payments;  // "name|value"
    bool operator==(const stCoupon&) const = default;
  };
  std::vector<stCoupon> Coupons(const std::string& sFile) {
    const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, sFile);
    EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
    std::vector<stCoupon> coupons;
    for (const auto* p : ctp.Records("E14")) {
      stCoupon c{p->Value("COO"), p->Value("CCF"),  p->Text("date"), p->Value("subtotal"),
                 p->Value("net total"), p->Text("cancel"), {}, {}};
      for (const auto* i : ctp.Records("E15")) {
        if (i->Value("COO") != c.llCoo) continue;
        c.items.push_back(std::to_string(i->Value("item number")) + "|" +
                          i->Trimmed("description") + "|" +
                          std::to_string(i->Value("net total")) + "|" + i->Text("rounding"));
      }
      for (const auto* i : ctp.Records("E21")) {
        if (i->Value("COO") != c.llCoo) continue;
        c.payments.push_back(i->Trimmed("payment means") + "|" + std::to_string(i->Value("value")));
      }
      coupons.push_back(c);
    }
    return coupons;
  }
  // The one-item ticket as the file must hold it.
  static stCoupon TheTicket() {
    return {124, 24, "20240313", 1299, 1299, "N", {"1|ARROZ|1299|A"}, {"DINHEIRO|1299"}};
  }

  CSimMemory m_memory;
  stKorvaPaths m_paths{};
  std::mutex m_mutex;
  stDay m_day;
  std::map<uint16_t, std::vector<eNext>> m_next;
  std::vector<std::string> m_lines;
};

// A sale, a payment, a close, a ticket opening and a cancel that each gave 28 while the printer
// carried them out: each call gives 28, nothing is sent again, and the Z's file holds the day as
// the printer made it: each coupon's items, payments, totals and date.
TEST_F(TicketSettlementTest, CommandsBusyPastTheLimitAreJournaledAsThePrinterDidThem) {
  OpenTheDay();
  MemoryReducedAt(125, 2047);
  ASSERT_EQ(iOpen(), 0);
  Next(0x0A02, eNext::kBusy);
  EXPECT_EQ(iSell("ARROZ", "1299"), 28);
  EXPECT_EQ(ParamErrorSeen(), "0000");
  EXPECT_EQ(iSell("FEIJAO", "748"), 0);
  Next(0x0A05, eNext::kBusy);
  EXPECT_EQ(iPay("2047"), 28);
  Next(0x0A06, eNext::kBusy);
  EXPECT_EQ(iClose(), 28);
  EXPECT_EQ(ParamErrorSeen(), "0000");
  Next(0x0A01, eNext::kBusy);
  EXPECT_EQ(iOpen(), 28);
  EXPECT_EQ(iSell("ACUCAR", "500"), 0);
  Next(0x0A18, eNext::kBusy);
  EXPECT_EQ(KORVA_Fiscal_Cancelar_Cupom(), 28);
  EXPECT_EQ(ParamErrorSeen(), "0000");
  size_t nSent = 0;
  for (const stSimRequest& request : m_sim.Requests()) {
    for (uint16_t w : {0x0A01, 0x0A02, 0x0A05, 0x0A06, 0x0A18}) nSent += request.wCommand == w;
  }
  EXPECT_EQ(nSent, 8u) << "every command sent once";

  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Coupons(sFile),
            (std::vector<stCoupon>{
                {124, 24, "20240313", 2047, 2047, "N", {"1|ARROZ|1299|A", "2|FEIJAO|748|A"},
                 {"DINHEIRO|2047"}},
                {125, 25, "20240313", 500, 500, "S", {"1|ACUCAR|500|A"}, {}}}));
}

// What the printer cannot tell right after the 28 (its state or subtotal query refused then)
// is asked at the ticket's next call, or at the Z for the ticket's last call.
TEST_F(TicketSettlementTest, ASaleLeftUnknownIsSettledAtTheNextCall) {
  OpenTheDay();
  MemoryReducedAt(124, 1299);
  ASSERT_EQ(iOpen(), 0);
  Next(0x0A02, eNext::kBusy);
  Next(0x090C, eNext::kRefused);
  EXPECT_EQ(iSell("ARROZ", "1299"), 28);
  EXPECT_TRUE(bLogged("Jornada: resultado da venda do item \"ARROZ\" n\xE3o obtido(a)"));
  EXPECT_EQ(iPay("1299"), 0);
  EXPECT_EQ(ParamErrorSeen(), "0000");
  EXPECT_TRUE(bLogged("Jornada: item \"ARROZ\" obtido(a) da impressora depois e registrado(a)"));
  EXPECT_EQ(iClose(), 0);
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Coupons(sFile), std::vector<stCoupon>{TheTicket()});
}

TEST_F(TicketSettlementTest, ACloseLeftUnknownIsSettledAtTheZ) {
  OpenTheDay();
  MemoryReducedAt(124, 1299);
  ASSERT_EQ(iOpen(), 0);
  ASSERT_EQ(iSell("ARROZ", "1299"), 0);
  ASSERT_EQ(iPay("1299"), 0);
  Next(0x0A06, eNext::kBusy);
  // The document state refused when asked and when asked again right after the close.
  Next(0x0001, eNext::kRefused);
  Next(0x0001, eNext::kRefused);
  EXPECT_EQ(iClose(), 28);
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_TRUE(bLogged("Jornada: fechamento do cupom obtido(a) da impressora depois"));
  EXPECT_EQ(Coupons(sFile), std::vector<stCoupon>{TheTicket()});
}

// A payment that gave 28: the open ticket's paid total tells it at once, and it is journaled.
TEST_F(TicketSettlementTest, APaymentThatGaveBusyIsToldByTheTicketsPaidTotal) {
  OpenTheDay();
  MemoryReducedAt(124, 1299);
  ASSERT_EQ(iOpen(), 0);
  ASSERT_EQ(iSell("ARROZ", "1299"), 0);
  Next(0x0A05, eNext::kBusy);
  EXPECT_EQ(iPay("1299"), 28);
  EXPECT_EQ(ParamErrorSeen(), "0000");
  EXPECT_TRUE(bLogged("Jornada: pagamento 01 de 1299 obtido(a) da impressora depois e "
                      "registrado(a)"));
  EXPECT_EQ(iClose(), 0);
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Coupons(sFile), std::vector<stCoupon>{TheTicket()});
}

// A payment that gave 28 when the ticket's state is refused until the close, and the payments
// journaled already cover the ticket: the close cannot tell whether it was made, so the day's
// file is not made as a success.
TEST_F(TicketSettlementTest, APaymentTheCloseCannotTellCostsTheDayItsFile) {
  OpenTheDay();
  MemoryReducedAt(124, 1299);
  ASSERT_EQ(iOpen(), 0);
  ASSERT_EQ(iSell("ARROZ", "1299"), 0);
  Next(0x0A05, eNext::kBusy);
  for (int i = 0; i < 8; ++i) Next(0x0A0A, eNext::kRefused);
  EXPECT_EQ(iPay("1299"), 28);
  ASSERT_EQ(iPay("1299"), 0);  // paid again, not knowing
  EXPECT_EQ(iClose(), 0);
  EXPECT_EQ(ParamErrorSeen(), "0800");
  EXPECT_TRUE(bLogged("Jornada: pagamento 01 de 1299 sem resposta da impressora; o fechamento "
                      "n\xE3o diz se foi registrado"));
  EXPECT_TRUE(ReduceTheDay().empty());
  EXPECT_NE(GenerationLog().find("pagamento sem resposta da impressora"), std::string::npos)
      << GenerationLog();
}

// The same commands refused when the printer answers at last: nothing of them is journaled, and
// the file holds what the printer did instead.
TEST_F(TicketSettlementTest, CommandsRefusedLateAreNotJournaled) {
  OpenTheDay();
  MemoryReducedAt(124, 1299);
  Next(0x0A01, eNext::kRefusedLate);
  EXPECT_EQ(iOpen(), 28);
  ASSERT_EQ(iOpen(), 0);
  ASSERT_EQ(iSell("ARROZ", "1299"), 0);
  Next(0x0A02, eNext::kRefusedLate);
  EXPECT_EQ(iSell("FEIJAO", "748"), 28);
  ASSERT_EQ(iPay("1299"), 0);
  Next(0x0A06, eNext::kRefusedLate);
  EXPECT_EQ(iClose(), 28);
  ASSERT_EQ(iClose(), 0);
  EXPECT_EQ(ParamErrorSeen(), "0000");
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Coupons(sFile), std::vector<stCoupon>{TheTicket()});
}

// Queries of the ticket that fail once (refused, or busy past the limit) are asked again later
// in the ticket: the calls keep the printer's result and a clean status record, and the file
// holds the ticket as the printer made it.
struct stFailedQuery {
  const char* szCase;
  uint16_t wCommand;
  int iCall;  // the query fails in this call (0 opening, 1 sale, 2 payment) and, when it cannot
              // be settled, again in the next
  const char* szLine;   // the log line of the call that gives up
  const char* szCause;  // what the Z names
};
const stFailedQuery kFailedQueries[] = {
    {"clock after the opening", 0x0502, 0, "data do cupom n\xE3o lida da impressora",
     "data de cupom n\xE3o lida da impressora"},
    {"counters after the opening", 0x0907, 0, "COO e CCF do cupom n\xE3o lidos da impressora",
     "COO e CCF de cupom n\xE3o lidos da impressora"},
    {"rounding mode of the sale", 0x0586, 1,
     "arredondamento do item \"ARROZ\" n\xE3o lido da impressora",
     "arredondamento de item n\xE3o lido da impressora"},
    {"subtotal before the payment", 0x090C, 2, "subtotal do cupom n\xE3o lido da impressora",
     "subtotal de cupom n\xE3o lido da impressora"},
    {"payment table after the payment", 0x0902, 2,
     "meio de pagamento do pagamento 01 de 1299 n\xE3o lido",
     "meio de pagamento n\xE3o lido da impressora"},
};

class TicketQuerySettlementTest : public TicketSettlementTest,
                                  public ::testing::WithParamInterface<stFailedQuery> {
 protected:
  // The one-item ticket, the query failing (eHow) in the calls given; the status record's
  // parameter error after each call.
  std::vector<std::string> SellWithTheQueryFailing(eNext eHow, int iTimes) {
    OpenTheDay();
    MemoryReducedAt(124, 1299);
    const std::function<int()> calls[] = {[&] { return iOpen(); },
                                          [&] { return iSell("ARROZ", "1299"); },
                                          [&] { return iPay("1299"); },
                                          [&] { return iClose(); }};
    std::vector<std::string> errors;
    for (int i = 0; i < 4; ++i) {
      // The opening reads the counters before it, too: that read is answered, the one after
      // it fails.
      if (i == 0 && GetParam().wCommand == 0x0907) Next(0x0907, eNext::kAnswered);
      if (i >= GetParam().iCall && i < GetParam().iCall + iTimes) Next(GetParam().wCommand, eHow);
      EXPECT_EQ(calls[i](), 0) << i;
      errors.push_back(ParamErrorSeen());
    }
    return errors;
  }
};

TEST_P(TicketQuerySettlementTest, RefusedOnceItIsAskedAgainAndTheFileHoldsTheTicket) {
  EXPECT_EQ(SellWithTheQueryFailing(eNext::kRefused, 1), std::vector<std::string>(4, "0000"));
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Coupons(sFile), std::vector<stCoupon>{TheTicket()});
}

TEST_P(TicketQuerySettlementTest, BusyOnceItIsAskedAgainAndTheFileHoldsTheTicket) {
  EXPECT_EQ(SellWithTheQueryFailing(eNext::kBusy, 1), std::vector<std::string>(4, "0000"));
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  EXPECT_EQ(Coupons(sFile), std::vector<stCoupon>{TheTicket()});
}

// Failing again when asked later, it cannot be settled: the call that gave up records 0x0800
// with a log line naming what is missing, and the Z makes no file of the day, its generation log
// and day log naming the cause.
TEST_P(TicketQuerySettlementTest, FailingAgainItCostsTheDayItsFileAndTheZNamesWhy) {
  std::vector<std::string> expected(4, "0000");
  expected[GetParam().iCall + 1] = "0800";
  EXPECT_EQ(SellWithTheQueryFailing(eNext::kRefused, 2), expected);
  EXPECT_TRUE(bLogged(std::string("Jornada: ") + GetParam().szLine)) << GetParam().szLine;
  EXPECT_TRUE(bLogged("e dia marcado como inconsistente"));
  EXPECT_TRUE(ReduceTheDay().empty());
  const std::string sCause =
      std::string("Jornada marcada como inconsistente durante o dia: ") + GetParam().szCause;
  EXPECT_NE(GenerationLog().find(sCause), std::string::npos) << GenerationLog();
  EXPECT_TRUE(bLogged(GetParam().szCause));
}

// A parameterized test's name from its case's text: the letters and digits.
std::string CaseName(const char* szCase) {
  std::string sName;
  for (const char* p = szCase; *p != '\0'; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) sName += *p;
  }
  return sName;
}

INSTANTIATE_TEST_SUITE_P(Queries, TicketQuerySettlementTest, ::testing::ValuesIn(kFailedQueries),
                         [](const ::testing::TestParamInfo<stFailedQuery>& info) {
                           return CaseName(info.param.szCase);
                         });

// The day opening whose counters query fails: asked again at once, the day's "LX" record is
// kept and the call gives 0; failing again, the printer's result stands (0), the status record
// carries 0x0800 with a log line, and the Z makes no file of the day, naming why.
TEST_F(TicketSettlementTest, TheDayOpeningsCountersRefusedOnceAreAskedAgain) {
  MemoryReducedAt(124, 1299);
  Next(0x0907, eNext::kAnswered);  // the COO before the opening
  Next(0x0907, eNext::kRefused);
  OpenTheDay(0);
  EXPECT_EQ(ParamErrorSeen(), "0000");
  SellTheTicket();
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, sFile);
  const auto e16 = ctp.Records("E16");
  ASSERT_FALSE(e16.empty());
  EXPECT_EQ(e16[0]->Text("denomination"), "LX");
  EXPECT_EQ(e16[0]->Value("COO"), 123);
  EXPECT_EQ(Coupons(sFile), std::vector<stCoupon>{TheTicket()});
}

TEST_F(TicketSettlementTest, TheDayOpeningsCountersRefusedTwiceCostTheDayItsFile) {
  MemoryReducedAt(124, 1299);
  Next(0x0907, eNext::kAnswered);  // the COO before the opening
  Next(0x0907, eNext::kRefused);
  Next(0x0907, eNext::kRefused);
  OpenTheDay(0);
  EXPECT_EQ(ParamErrorSeen(), "0800");
  EXPECT_TRUE(bLogged("contadores da abertura do dia n\xE3o lidos da impressora; registro LX n\xE3o "
                      "gravado"));
  SellTheTicket();
  EXPECT_TRUE(ReduceTheDay().empty());
  EXPECT_NE(GenerationLog().find("Jornada marcada como inconsistente durante o dia: contadores "
                                 "da abertura do dia n\xE3o lidos da impressora"),
            std::string::npos)
      << GenerationLog();
}

// The printed X reading's "LX" record needs the last document's date (0908) and the counters
// (0907) read after it. The printer printed the reading, so that stays the call's result: a
// query refused or busy once is asked again and the record kept; failing twice, the record is
// lost, the status record carries 0x0800 beside the reading's own words, the log names the
// query, and the Z makes no file of the day, naming why.
struct stXQuery {
  const char* szCase;
  uint16_t wCommand;
  bool bBusy;
  const char* szLogged;
  // The commands the reading sends with the query failing once, and twice.
  std::vector<uint16_t> sentOnce;
  std::vector<uint16_t> sentTwice;
  friend void PrintTo(const stXQuery& q, std::ostream* pOut) { *pOut << q.szCase; }
};
class XReadingQueryTest : public TicketSettlementTest,
                          public ::testing::WithParamInterface<stXQuery> {
 protected:
  // The day opened (COO 123), the ticket sold (124), then the X reading (125) with its query
  // failing iTimes times; the commands the reading sent.
  std::vector<uint16_t> ReadXWithTheQueryFailing(int iTimes) {
    OpenTheDay();
    SellTheTicket();
    MemoryReducedAt(125, 1299);
    // The counters read before the reading, for its settlement, are not the ones after it.
    if (GetParam().wCommand == 0x0907) Next(0x0907, eNext::kAnswered);
    for (int i = 0; i < iTimes; ++i) {
      Next(GetParam().wCommand, GetParam().bBusy ? eNext::kBusy : eNext::kRefused);
    }
    m_sim.ClearTrace();
    EXPECT_EQ(KORVA_RelatorioFiscal_LeituraX(), 0);
    std::vector<uint16_t> sent;
    for (const stSimRequest& request : m_sim.Requests()) sent.push_back(request.wCommand);
    return sent;
  }
};

constexpr const char* kXDate = "Data do \xFAltimo documento (0908) ap\xF3s a Leitura X";
constexpr const char* kXCounters = "Contadores (0907) ap\xF3s a Leitura X";
const stXQuery kXQueries[] = {
    {"date refused", 0x0908, false, kXDate, {0x0907, 0x0802, 0x0908, 0x0908, 0x0907},
     {0x0907, 0x0802, 0x0908, 0x0908}},
    {"date busy", 0x0908, true, kXDate, {0x0907, 0x0802, 0x0908, 0x0908, 0x0907},
     {0x0907, 0x0802, 0x0908, 0x0908}},
    {"counters refused", 0x0907, false, kXCounters, {0x0907, 0x0802, 0x0908, 0x0907, 0x0907},
     {0x0907, 0x0802, 0x0908, 0x0907, 0x0907}},
    {"counters busy", 0x0907, true, kXCounters, {0x0907, 0x0802, 0x0908, 0x0907, 0x0907},
     {0x0907, 0x0802, 0x0908, 0x0907, 0x0907}},
};

TEST_P(XReadingQueryTest, FailingOnceItIsAskedAgainAndTheLxRecordIsKept) {
  EXPECT_EQ(ReadXWithTheQueryFailing(1), GetParam().sentOnce);
  EXPECT_EQ(ParamErrorSeen(), "0000");
  const std::string sFile = ReduceTheDay();
  ASSERT_FALSE(sFile.empty()) << GenerationLog();
  const auto ctp = regcheck::CheckBytes(regcheck::eKind::kCotepe, sFile);
  std::vector<std::string> lx;
  for (const auto* p : ctp.Records("E16")) {
    lx.push_back(p->Text("denomination") + "|" + std::to_string(p->Value("COO")));
  }
  EXPECT_EQ(lx, (std::vector<std::string>{"LX|123", "LX|125", "RZ|126"}));
  EXPECT_EQ(Coupons(sFile), std::vector<stCoupon>{TheTicket()});
}

TEST_P(XReadingQueryTest, FailingTwiceTheReadingStandsAndTheDayLosesItsFile) {
  EXPECT_EQ(ReadXWithTheQueryFailing(2), GetParam().sentTwice);
  const std::string sStatus = StatusSeen();
  EXPECT_EQ(sStatus.substr(0, 4), "0800");
  EXPECT_EQ(sStatus.substr(16), "0000") << "the reading's return code, not the query's";
  EXPECT_TRUE(bLogged(std::string("Jornada: ") + GetParam().szLogged +
                      " n\xE3o lido(a) da impressora"))
      << GetParam().szLogged;
  EXPECT_TRUE(bLogged("registro LX n\xE3o gravado"));
  EXPECT_TRUE(ReduceTheDay().empty());
  EXPECT_NE(GenerationLog().find("Jornada marcada como inconsistente durante o dia: data ou "
                                 "contadores da Leitura X n\xE3o lidos da impressora"),
            std::string::npos)
      << GenerationLog();
  EXPECT_TRUE(bLogged("data ou contadores da Leitura X n\xE3o lidos da impressora"));
}

INSTANTIATE_TEST_SUITE_P(Queries, XReadingQueryTest, ::testing::ValuesIn(kXQueries),
                         [](const ::testing::TestParamInfo<stXQuery>& info) {
                           return CaseName(info.param.szCase);
                         });

// A sale's arguments that would reach the printer other than given are refused before anything
// is sent: a description made only of control bytes (it would go empty), a quantity or a price
// that grows past its field in the printer's decimals.
TEST_F(TicketSettlementTest, SaleArgumentsThatWouldChangeOnTheWayAreRefused) {
  struct stCase {
    const char* szCase;
    const char* szDescription;
    const char* szQuantity;
    int iQuantityDecimals;
    const char* szPrice;
    const char* szParamError;
  };
  const stCase kCases[] = {
      {"control bytes only", "\x01\t\r\n\x7F", "1", 0, "1299", "0702"},
      {"quantity of 10 digits in the printer's decimals", "ARROZ", "9999999", 0, "1299", "0703"},
      {"price of 9 digits in the printer's decimals", "ARROZ", "1", 0, "99999999", "0706"},
  };
  OpenTheDay();
  ASSERT_EQ(iOpen(), 0);
  // The printer takes unit prices with 3 decimals.
  m_sim.SetReply(0x0585, 0x0000, Reply({"3", "3"}));
  App().bDecimalsKnown = 0;
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szCase);
    m_sim.ClearTrace();
    EXPECT_EQ(KORVA_Fiscal_Vender_Item("001", c.szDescription, c.szQuantity, c.iQuantityDecimals,
                                       "UN", c.szPrice, 2, "TA", 1),
              1);
    EXPECT_EQ(ParamErrorSeen(), c.szParamError);
    for (const stSimRequest& request : m_sim.Requests()) EXPECT_NE(request.wCommand, 0x0A02);
  }
  // The largest that fit still go.
  EXPECT_EQ(KORVA_Fiscal_Vender_Item("001", "\x01" "ARROZ", "9999", 0, "UN", "999999", 2, "TA", 1), 0);
}

}  // namespace
}  // namespace norvane::test
