// What the fiscal-ticket tests share: a journal stand-in that writes down every document call
// with its arguments, and a printer scripted for a sale (decimals, tax rates, payment forms,
// counters, clock, rounding, item numbers, subtotals and the close).
#pragma once

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "operations_fixture.h"

namespace norvane::test {

// Every document, item and payment call, as "Name(arg, ...)"; null texts show as "null".
class CTicketJournal : public CRecordingJournal {
 public:
  int iOpenDocument(int32_t iCoo, int32_t iCcf, int32_t iNonFiscal, const char* szDate) override {
    return Note("OpenDocument(%d, %d, %d, %s)", iCoo, iCcf, iNonFiscal, T(szDate));
  }
  int iSetDocSubtotal(int64_t ll) override { return Note("SetDocSubtotal(%" PRId64 ")", ll); }
  int iSetDocFinalValue(int64_t ll) override { return Note("SetDocFinalValue(%" PRId64 ")", ll); }
  int iSetConsumer(const char* szName, const char* szNumber, int32_t iValue, int32_t iMode) override {
    return Note("SetConsumer(%s, %s, %d, %d)", T(szName), T(szNumber), iValue, iMode);
  }
  int iSetConsumer2(const char* szName, const char* szNumber, int32_t iValue,
                    int32_t iMode) override {
    return Note("SetConsumer2(%s, %s, %d, %d)", T(szName), T(szNumber), iValue, iMode);
  }
  int iMarkCancelled() override { return Note("MarkCancelled()"); }
  int iMarkCancelledDocument(int32_t iCoo, bool bFiscal) override {
    return Note("MarkCancelledDocument(%d, %s)", iCoo, bFiscal ? "coupon" : "voucher");
  }
  int iCheckDocIdentity(int32_t iCoo, int32_t iCcf, int32_t iNonFiscal) override {
    return Note("CheckDocIdentity(%d, %d, %d)", iCoo, iCcf, iNonFiscal);
  }
  int iAddItem(int32_t iItem, const char* szCode, const char* szDescription, int32_t iQuantity,
               const char* szUnit, int64_t llPrice, const char* szTax, char cRounding,
               char cQuantityDecimals, char cPriceDecimals) override {
    return Note("AddItem(%d, %s, %s, %d, %s, %" PRId64 ", %s, %c, %c, %c)", iItem, T(szCode),
                T(szDescription), iQuantity, T(szUnit), llPrice, T(szTax), cRounding,
                cQuantityDecimals, cPriceDecimals);
  }
  int iRecordLost(const char* szWhy, int32_t) override { return Note("RecordLost(%s)", T(szWhy)); }
  int iItemDiscount(int32_t iItem, int64_t ll, char cKind) override {
    return Note("ItemDiscount(%d, %" PRId64 ", %c)", iItem, ll, cKind);
  }
  int iItemSurcharge(int32_t iItem, int64_t ll, char cKind) override {
    return Note("ItemSurcharge(%d, %" PRId64 ", %c)", iItem, ll, cKind);
  }
  int iCancelItem(int32_t iItem, int32_t iQuantity, int32_t iDecimals) override {
    return Note("CancelItem(%d, %d, %d)", iItem, iQuantity, iDecimals);
  }
  int iSubtotalDiscount(int64_t ll, char cKind) override {
    return Note("SubtotalDiscount(%" PRId64 ", %c)", ll, cKind);
  }
  int iSubtotalSurcharge(int64_t ll, char cKind) override {
    return Note("SubtotalSurcharge(%" PRId64 ", %c)", ll, cKind);
  }
  int iAddPayment(const char* szName, int64_t ll) override {
    return Note("AddPayment(%s, %" PRId64 ")", T(szName), ll);
  }
  int iCancelPayment(const char* szName, int64_t ll) override {
    return Note("CancelPayment(%s, %" PRId64 ")", T(szName), ll);
  }
  int iWriteTotaliser(const int32_t (&aiNumbers)[5], const char* szName, const char* szDate,
                      const char* szTime) override {
    return Note("WriteTotaliser(%d, %d, %d, %d, %d, %s, %s, %s)", aiNumbers[0], aiNumbers[1],
                aiNumbers[2], aiNumbers[3], aiNumbers[4], T(szName), T(szDate), T(szTime));
  }

  // The calls since the last look.
  std::vector<std::string> Calls() {
    std::vector<std::string> seen;
    seen.swap(m_calls);
    return seen;
  }
  // Each call answers this (the operations must not care).
  int iAnswer = 0;

 private:
  static const char* T(const char* sz) { return sz != nullptr ? sz : "null"; }
  int Note(const char* szFormat, ...) __attribute__((format(printf, 2, 3))) {
    char szLine[1024];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szLine, sizeof szLine, szFormat, args);
    va_end(args);
    m_calls.push_back(szLine);
    return iAnswer;
  }
  std::vector<std::string> m_calls;
};

// The tax-rate rows (0542) as code, rate and total triples.
inline stSimReply TaxRates(const std::vector<std::string>& triples) { return Reply(triples); }

// One payment-form entry (0902): name, two amounts, flag.
inline stSimReply PaymentEntry(const std::string& sName) {
  return Reply({sName, "0", "0", "1"});
}

class CTicketTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    App().pJournal = &m_ticketJournal;
    Connect();
    ScriptPrinter();
  }

  // A printer with 3 quantity and 2 price decimals, tax rates TA 18.00 %, TB 7.00 % and SC
  // 5.00 %, payment forms DINHEIRO (1) and CARTAO (2) and the others refused, counters COO 44
  // and CCF 30 until the ticket opens (45 and 31 after), rounding on, build 311.
  void ScriptPrinter() {
    m_sim.SetReply(0x0585, 0x0000, Reply({"3", "2"}));
    m_sim.SetReply(0x0542, 0x0000,
                   TaxRates({"TA", "1800", "0", "TB", "0700", "0", "SC", "0500", "0", "", "", ""}));
    m_sim.SetReply(0x0906, 0x0000, Reply(std::vector<std::string>(21, "0")));
    m_sim.SetReply(0x0502, 0x0000, Reply({"13032024", "090507"}));
    m_sim.SetReply(0x0586, 0x0000, Reply({"S", "N"}));
    m_sim.QueueReply(0x0907, 0x0000, Counters({"44", "0", "0", "0", "0", "0", "0", "30"}));
    m_sim.SetReply(0x0907, 0x0000, Counters({"45", "0", "0", "0", "0", "0", "0", "31"}));
    m_sim.SetHandler([](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand != 0x0902) return std::nullopt;
      const std::vector<std::string> params = request.Params();
      const std::string sEntry = params.empty() ? "" : params[0];
      if (sEntry == "1") return PaymentEntry("DINHEIRO");
      if (sEntry == "2") return PaymentEntry("CARTAO");
      return Reply({}, 0x0908);
    });
  }

  // A fresh library whose journal is its own (the journal file), the other neighbours still
  // recording, connected to the simulator.
  void ReloadWithOwnJournal() {
    App().iClosePort();
    m_pApp.reset();
    m_pApp = std::make_unique<CNorvaneApp>();
    SetAppInstance(m_pApp.get());
    m_pApp->pSpreadCache = &m_spreadCache;
    m_pApp->pMemoryRuns = &m_memoryRuns;
    m_pApp->bFirstCommand = 0;
    Connect();
  }

  // The parameter fields of the last request with this command code (empty when none came).
  std::vector<std::string> LastParams(uint16_t wCommand) {
    std::vector<std::string> params;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == wCommand) params = request.Params();
    }
    return params;
  }
  // The extension words of the requests with this command code, as "%04X".
  std::vector<std::string> Extensions(uint16_t wCommand) {
    std::vector<std::string> words;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand != wCommand) continue;
      char sz[8];
      std::snprintf(sz, sizeof sz, "%04X", request.wExtension);
      words.push_back(sz);
    }
    return words;
  }

  // The fiscal status word with document state 1: a ticket is open.
  static constexpr uint16_t kTicketOpen = 0x0001;

  CTicketJournal m_ticketJournal;
};

}  // namespace norvane::test
