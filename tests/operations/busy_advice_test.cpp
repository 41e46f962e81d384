// The README's advice on 28 beyond the X reading: a sale item given up on is told by the
// subtotal (the counters and the ticket state are the same whether the printer registered it or
// not); and a new process that opens the port while the printer still answers a command of a
// process that was killed gets 1 from the open or its first query until the printer finishes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "link/frame_protocol.h"
#include "link/link_api.h"
#include "link/serial_link.h"
#include "norvane.h"
#include "ticket_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class BusyAdviceTest : public CTicketTest {
 protected:
  void SetUp() override {
    CTicketTest::SetUp();
    LogOn();
    NewLogLines();
  }
  // Lets a printer still at work finish.
  void LetThePrinterFinish() {
    m_sim.SetLateFrameGapMs(0);
    while (m_sim.LateFramesOwed() > 0) m_sim.Settle();
  }
};

TEST_F(BusyAdviceTest, ASaleItemGivenUpOnIsToldByTheSubtotalNotByTheCountersOrTheTicketState) {
  struct stCase {
    const char* szCase;
    uint16_t wItemReturnCode;
    const char* szSubtotalAfter;
    bool bRegistered;
  };
  const stCase kCases[] = {
      {"registered late", 0x0000, "2598", true},
      {"refused late", 0x0A01, "1299", false},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szCase);
    // An open ticket with one item sold (the decimals, the tax table and the rounding read).
    char szCountersBefore[85] = "", szCountersAfter[85] = "";
    ASSERT_EQ(KORVA_Obter_Contadores(szCountersBefore), 0);
    m_sim.QueueReply(0x0A02, 0x0001, Reply({"1"}, 0, 0, kTicketOpen));
    ASSERT_EQ(KORVA_Fiscal_Vender_Item("001", "CAFE 500G", "1", 0, "UN", "1299", 2, "TA", 0), 0);
    m_sim.QueueReply(0x090C, 0x0000, Reply({"0", "0", "1299"}, 0, 0, kTicketOpen));
    m_sim.QueueReply(0x090C, 0x0000, Reply({"0", "0", c.szSubtotalAfter}, 0, 0, kTicketOpen));
    char szSubtotalBefore[14] = "", szSubtotalAfter[14] = "";
    char szTicketBefore[64] = "", szTicketAfter[64] = "";
    ASSERT_EQ(KORVA_Fiscal_Obter_SubTotal(szSubtotalBefore), 0);
    ASSERT_EQ(KORVA_Obter_Contadores(szCountersBefore), 0);
    ASSERT_EQ(KORVA_Obter_Estado_Cupom(szTicketBefore), 0);

    ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(1, 2, 2, 2, 2), 0);
    m_sim.SetLateFrameGapMs(500);
    m_sim.QueueReply(0x0A02, 0x0001, Reply({"2"}, c.wItemReturnCode, 0, kTicketOpen));
    m_sim.QueueLateBusyFrames(5);
    Requests();
    EXPECT_EQ(KORVA_Fiscal_Vender_Item("001", "CAFE 500G", "1", 0, "UN", "1299", 2, "TA", 0), 28);
    EXPECT_EQ(Requests(), std::vector<std::string>{"0A02/0001"}) << "sent once";

    char szState[21] = "";
    int iTries = 0;
    while (KORVA_Obter_Estado_Impressora(szState) != 0 && ++iTries < 10) {
    }
    ASSERT_LT(iTries, 10);
    ASSERT_EQ(KORVA_Obter_Contadores(szCountersAfter), 0);
    ASSERT_EQ(KORVA_Obter_Estado_Cupom(szTicketAfter), 0);
    ASSERT_EQ(KORVA_Fiscal_Obter_SubTotal(szSubtotalAfter), 0);
    EXPECT_STREQ(szCountersBefore, szCountersAfter);
    EXPECT_STREQ(szTicketBefore, szTicketAfter);
    EXPECT_EQ(std::strcmp(szSubtotalBefore, szSubtotalAfter) != 0, c.bRegistered);
    const std::vector<std::string> after = Requests();
    EXPECT_EQ(std::count(after.begin(), after.end(), "0A02/0001"), 0) << "never sent again";
    LetThePrinterFinish();
    ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(0, 0, 0, 0, 0), 0);
  }
}

// A process killed while the printer works on its X reading: the next process's link knows
// nothing of that command (no late answer awaited, sequence bytes from the first). Its open asks
// the printer's state and meets that command's busy frames: with the busy limits set first the
// open gives 1 with link result 28 and the next call lets the printer finish before it sends
// anything; without limits the open waits until the printer has finished.
TEST_F(BusyAdviceTest, ANewProcessOpeningThePortMeetsAKilledProcesssCommand) {
  for (bool bLimits : {true, false}) {
    SCOPED_TRACE(bLimits ? "busy limits set before the open" : "no busy limits");
    ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(1, 2, 2, 2, 2), 0);
    m_sim.SetLateFrameGapMs(500);
    m_sim.QueueReply(0x0802, 0x0000, Reply({}));
    m_sim.QueueLateBusyFrames(40);
    App().bStatusFixups = 0;
    ASSERT_EQ(KORVA_RelatorioFiscal_LeituraX(), 28);

    // The kill: the port goes with the process; the next one starts as a loaded library does
    // and opens the port through the export.
    App().iClosePort();
    PrinterLink().ResetBusyLimits();
    RestartSequence();
    ReloadWithOwnJournal();
    App().iClosePort();
    LogOn();
    if (bLimits) {
      ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(1, 2, 2, 2, 2), 0);
    }
    ASSERT_GT(m_sim.LateFramesOwed(), 30u);
    EXPECT_EQ(KORVA_Serial_Abrir_Porta(9600, kSimPort), bLimits ? 1 : 0);
    if (bLimits) {
      EXPECT_EQ(App().LastStatus().iLinkResult, kLinkBusy);
      EXPECT_GT(m_sim.LateFramesOwed(), 30u) << "the printer still at work";
      // The next call lets the printer finish first, then asks: its own reply.
      char szState[21] = "";
      EXPECT_EQ(KORVA_Obter_Estado_Impressora(szState), 0);
    }
    EXPECT_LE(m_sim.LateFramesOwed(), 1u) << "the killed process's command has ended";
    LetThePrinterFinish();
    ASSERT_EQ(KORVA_Serial_Configura_Comm_Timeout(0, 0, 0, 0, 0), 0);
  }
}

}  // namespace
}  // namespace norvane::test
