// What the non-fiscal document tests share: the ticket's printer with the non-fiscal
// totalisers SANGRIA (01) and SUPRIMENTO (02), counters that tell the journal's numbers apart,
// a last document of a given type, and the automatic files on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "ticket_fixture.h"

namespace norvane::test {

inline constexpr uint16_t kVoucherOpen = 0x0008;

class VoucherTest : public CTicketTest {
 protected:
  void SetUp() override {
    CTicketTest::SetUp();
    App().stSettings_.bCAT52 = 1;
    App().bJournalPathsPending = 0;
    App().iFirmwareBuild = 311;
    // The non-fiscal totalisers: 01 SANGRIA and 02 SUPRIMENTO; the payment forms as the
    // ticket's.
    m_sim.SetHandler([](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand != 0x0902) return std::nullopt;
      const std::vector<std::string> params = request.Params();
      const std::string sEntry = params.empty() ? "" : params[0];
      const bool bNonFiscal = request.wExtension == 0x0001;
      if (sEntry == "1") return PaymentEntry(bNonFiscal ? "SANGRIA" : "DINHEIRO");
      if (sEntry == "2") return PaymentEntry(bNonFiscal ? "SUPRIMENTO" : "CARTAO");
      return Reply({}, 0x0908);
    });
    // Counters: COO 45, non-fiscal number 12, fifth 3, seventh 9.
    m_sim.SetReply(0x0907, 0x0000, Counters({"45", "0", "0", "12", "3", "0", "9", "31"}));
    char szCounters[kCountersSize];
    App().iObterContadores(szCounters);  // takes the ticket's queued counters
    // The last document: a voucher, issued 13/03/2024 at 09:05:07.
    LastDocument("24");
    m_sim.SetReply(0x0E03, 0x0000, Reply({"1250"}));
    m_ticketJournal.Calls();
    Requests();
  }
  void LastDocument(const std::string& sType) {
    m_sim.SetReply(0x0908, 0x0000, Reply({sType, "13032024", "090507", "1250"}));
  }
  int Open(int iMode = 0) { return App().iAbrirComprovante("", "", "", "", iMode, "", ""); }
  // Closes the document an opening left open on the printer, which opens nothing over it, and
  // drops what the close sent, recorded and had the cache do: check those before. A voucher
  // left with no value gets one first (the printer closes none without); a document printed
  // whole (an instalment) leaves nothing to close.
  void CloseTheOpenDocument() {
    bool bOpen = false;
    m_sim.WithDay([&](CSimFiscalDay& day) {
      bOpen = day.bNonFiscalOpen();
      if (day.bEmptyVoucherOpen()) {
        EXPECT_EQ(day.CarryOut(0x0E15, 0x0000, {"02", "100"}), 0);
      }
    });
    if (bOpen) {
      ASSERT_EQ(App().iFecharComprovante(1), 0);
    }
    Requests();
    m_ticketJournal.Calls();
    m_spreadCache.calls.clear();
  }
};

}  // namespace norvane::test
