// The simulator's fiscal day on the wire: what it answers beside a script, and which
// receptions move it (a request the printer carried out, whatever became of its answer).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sim/sim_fiscal_day.h"
#include "sim/sim_memory.h"
#include "sim/sim_printer.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

std::string Word(uint16_t w) { return {static_cast<char>(w >> 8), static_cast<char>(w & 0xFF)}; }

// A printer on the wire: requests framed and sent, the replies' return code and data read.
class CSimWire {
  static constexpr size_t kChecksumSize = 4;  // four hexadecimal digits after the ETX

 public:
  // Sends one request and returns the reply's data fields (none when no frame came back).
  std::vector<std::string> Send(uint16_t wCommand, uint16_t wExtension,
                                const std::vector<std::string>& params = {}) {
    std::vector<std::string> fields = {Word(wCommand), Word(wExtension)};
    fields.insert(fields.end(), params.begin(), params.end());
    const std::string sRequest = "\x06" + CSimPrinter::EncodeFrame(m_bSequence, fields);
    m_bSequence = static_cast<uint8_t>(m_bSequence == 0xFF ? 0x81 : m_bSequence + 1);
    std::string sAnswer;
    printer.Feed(reinterpret_cast<const uint8_t*>(sRequest.data()), sRequest.size(), 9600, sAnswer);
    // The last frame of the answer (busy frames come first), walked frame by frame since a
    // field may hold an escaped STX; field 4 is the return code, fields 6 on are the data.
    wReturnCode = 0xFFFF;
    size_t nStx = std::string::npos;
    for (size_t i = 0; i < sAnswer.size();) {
      if (sAnswer[i] != '\x02') {
        ++i;
        continue;
      }
      nStx = i;
      for (i += 2; i < sAnswer.size() && sAnswer[i] != '\x03'; i += sAnswer[i] == '\x1B' ? 2 : 1) {
      }
      i += 1 + kChecksumSize;
    }
    if (nStx == std::string::npos || sAnswer.size() < nStx + 7) return {"<no reply>"};
    std::vector<std::string> out(1);
    for (size_t i = nStx + 2; i < sAnswer.size() - 1 - kChecksumSize; ++i) {
      if (sAnswer[i] == '\x1B') {
        out.back() += sAnswer[++i];
      } else if (sAnswer[i] == '\x1C') {
        out.emplace_back();
      } else {
        out.back() += sAnswer[i];
      }
    }
    if (out.size() > 3 && out[3].size() == 2) {
      wReturnCode = static_cast<uint16_t>(static_cast<uint8_t>(out[3][0]) << 8 |
                                          static_cast<uint8_t>(out[3][1]));
    }
    return out.size() > 5 ? std::vector<std::string>(out.begin() + 5, out.end()) : std::vector<std::string>{};
  }

  CSimPrinter printer;
  uint16_t wReturnCode = 0xFFFF;  // of the last reply

 private:
  uint8_t m_bSequence = 0x81;
};

class SimDayTest : public ::testing::Test {
 protected:
  std::vector<std::string> Send(uint16_t wCommand, uint16_t wExtension,
                                const std::vector<std::string>& params = {}) {
    return m_wire.Send(wCommand, wExtension, params);
  }
  int64_t Coo() { return m_printer.DayTotals().aCounters[0]; }

  CSimWire m_wire;
  CSimPrinter& m_printer = m_wire.printer;
};

TEST_F(SimDayTest, AScriptedReplyAnswersButTheDayStillMovesWhenItsCodeIsZero) {
  stSimReply counters;
  counters.data = {"999"};
  m_printer.SetReply(0x0907, 0x0000, counters);
  stSimReply refused;
  refused.wReturnCode = 0x0A01;
  m_printer.QueueReply(0x0A01, 0x0000, refused);
  Send(0x0A01, 0x0000, {"", ""});
  EXPECT_EQ(Coo(), 0) << "a refused opening prints nothing";
  Send(0x0A01, 0x0000, {"", ""});
  EXPECT_EQ(Coo(), 1);
  stSimReply item;
  item.data = {"7"};
  m_printer.SetReply(0x0A02, 0x0000, item);
  EXPECT_EQ(Send(0x0A02, 0x0000, {"1", "D", "1000", "UN", "250", "TA"}), std::vector<std::string>{"7"});
  EXPECT_EQ(m_printer.DayTotals().llGross, 250) << "the scripted item was sold all the same";
  EXPECT_EQ(Send(0x0907, 0x0000), std::vector<std::string>{"999"});
  EXPECT_EQ(Send(0x090C, 0x0000), (std::vector<std::string>{"250", "0", "250"}));
}

TEST_F(SimDayTest, ARequestLostBeforeThePrinterMovesNothingOneAnsweredLateMovesIt) {
  struct stCase {
    const char* szName;
    std::function<void(CSimPrinter&)> fault;
    int64_t llCooAfter;
  };
  const stCase kCases[] = {
      {"NAK", [](CSimPrinter& p) { p.QueueFault(eSimFault::kNak); }, 0},
      {"silence", [](CSimPrinter& p) { p.QueueFault(eSimFault::kSilence); }, 0},
      {"busy frames", [](CSimPrinter& p) { p.QueueBusyFrames(5); }, 1},
      {"bad checksum", [](CSimPrinter& p) { p.QueueFault(eSimFault::kBadChecksum); }, 2},
      {"partial reply", [](CSimPrinter& p) { p.QueueFault(eSimFault::kPartialFrame); }, 3},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    c.fault(m_printer);
    Send(0x0802, 0x0000);
    EXPECT_EQ(Coo(), c.llCooAfter);
  }
}

TEST_F(SimDayTest, WithADefaultReplyOrTheDayOffTheScriptAloneAnswers) {
  Send(0x0A01, 0x0000, {"", ""});
  EXPECT_EQ(Send(0x0907, 0x0000).at(0), "000001");
  stSimReply canned;
  canned.data = {"X"};
  m_printer.SetDefaultReply(canned);
  EXPECT_EQ(Send(0x0907, 0x0000), std::vector<std::string>{"X"});
  Send(0x0A02, 0x0000, {"1", "D", "1000", "UN", "250", "TA"});
  Send(0x0A05, 0x0000, {"01", "250", "", ""});
  Send(0x0A06, 0x0001);
  Send(0x0A01, 0x0000, {"", ""});
  EXPECT_EQ(Coo(), 2) << "the day moves behind the default reply";
  CSimPrinter off;
  off.SetKeepDay(false);
  std::string sAnswer;
  const std::string sRequest = "\x06" + CSimPrinter::EncodeFrame(0x81, {Word(0x0907), Word(0x0000)});
  off.Feed(reinterpret_cast<const uint8_t*>(sRequest.data()), sRequest.size(), 9600, sAnswer);
  EXPECT_EQ(sAnswer, "\x06" + CSimPrinter::EncodeReply(0x81, stSimReply()));
}

// A memory installed with a live day starts the day from its state and leaves the counters to
// it; installed as it stands, its state answers whatever the printer does.
TEST_F(SimDayTest, AMemoryWithALiveDayHandsItsCountersToTheDay) {
  stSimPrinterState state;
  state.counters.assign(14, "000000");
  state.counters[0] = "000041";
  state.sGrandTotal = "000000000000012345";
  for (bool bLive : {true, false}) {
    SCOPED_TRACE(bLive);
    CSimMemory memory;
    memory.SetState(state);
    memory.Install(m_printer, bLive);
    EXPECT_EQ(Send(0x0907, 0x0000).at(0), "000041");
    Send(0x0A01, 0x0000, {"", ""});
    Send(0x0A02, 0x0000, {"1", "D", "1000", "UN", "250", "TA"});
    EXPECT_EQ(Send(0x0907, 0x0000).at(0), bLive ? "000042" : "000041");
    EXPECT_EQ(Send(0x0906, 0x0000).at(0), bLive ? "000000000000012595" : "000000000000012345");
    Send(0x0A06, 0x0001);
    m_printer.SetHandler(nullptr);
  }
}

// What a printer refuses out of order it refuses with its return code and does nothing: a sale
// with no ticket open, in a non-fiscal document, once the subtotal is adjusted or a payment
// made; a ticket closed with no item left; a voucher whose payments, once begun, fall short of
// it; a voucher cancel with no voucher open or last, which never reaches a fiscal ticket; a
// ticket cancel with no ticket open or last. The day's figures and the open document stay.
TEST(SimDayRefusals, ARequestOutOfOrderIsRefusedWithItsCodeAndMovesNothing) {
  struct stRequest {
    uint16_t wCommand;
    uint16_t wExtension;
    std::vector<std::string> params;
  };
  const stRequest kOpenTicket = {0x0A01, 0x0000, {"", ""}};
  const stRequest kSale = {0x0A02, 0x0000, {"1", "PAO", "1000", "UN", "250", "TA"}};
  const stRequest kPay = {0x0A05, 0x0000, {"01", "250", "", ""}};
  const stRequest kClose = {0x0A06, 0x0001, {}};
  const stRequest kCancelTicket = {0x0A18, 0x0008, {"01"}};
  const stRequest kOpenVoucher = {0x0E01, 0x0000, {"02"}};
  const stRequest kVoucherValue = {0x0E15, 0x0000, {"02", "5000"}};
  const stRequest kCloseVoucher = {0x0E06, 0x0001, {}};
  const stRequest kCancelVoucher = {0x0E18, 0x0008, {"01"}};
  struct stCase {
    const char* szName;
    std::vector<stRequest> before;
    stRequest refused;
    uint16_t wReturnCode;
  };
  const stCase kCases[] = {
      {"a sale, nothing open", {}, kSale, 0x0101},
      {"a sale in a voucher", {kOpenVoucher}, kSale, 0x0102},
      {"a sale after a subtotal discount",
       {kOpenTicket, kSale, {0x0A04, 0x0002, {"1000"}}}, kSale, 0x0A01},
      {"a sale after a subtotal surcharge, cancelled",
       {kOpenTicket, kSale, {0x0A04, 0x0003, {"1000"}}, {0x0A18, 0x0003, {"01"}}}, kSale, 0x0A01},
      {"a sale after a payment", {kOpenTicket, kSale, {0x0A05, 0x0000, {"01", "100", "", ""}}},
       kSale, 0x0A02},
      {"a close of a ticket with no item", {kOpenTicket}, kClose, 0x0A0F},
      {"a close of a ticket whose every item was cancelled",
       {kOpenTicket, kSale, {0x0A18, 0x0004, {"1"}}}, kClose, 0x0A0F},
      {"a voucher closed paid in part",
       {kOpenVoucher, kVoucherValue, {0x0E1A, 0x0000, {"01", "1000", "", ""}}}, kCloseVoucher,
       0x0A09},
      {"a voucher cancel, the last document a ticket",
       {kOpenTicket, kSale, kPay, kClose}, kCancelVoucher, 0x0E0A},
      {"a voucher cancel in an open ticket", {kOpenTicket, kSale}, kCancelVoucher, 0x0E0A},
      {"a voucher cancel, nothing printed", {}, kCancelVoucher, 0x0E0A},
      {"a ticket cancel, the last document a voucher",
       {kOpenVoucher, kVoucherValue, kCloseVoucher}, kCancelTicket, 0x0A13},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CSimWire wire;
    for (const stRequest& r : c.before) {
      wire.Send(r.wCommand, r.wExtension, r.params);
      ASSERT_EQ(wire.wReturnCode, 0) << std::hex << r.wCommand;
    }
    const stSimDayTotals before = wire.printer.DayTotals();
    int64_t llSubtotal = -1;
    wire.printer.WithDay([&](CSimFiscalDay& day) { llSubtotal = day.Subtotal(); });
    wire.Send(c.refused.wCommand, c.refused.wExtension, c.refused.params);
    EXPECT_EQ(wire.wReturnCode, c.wReturnCode);
    EXPECT_TRUE(wire.printer.DayTotals() == before) << "the day's figures moved";
    wire.printer.WithDay([&](CSimFiscalDay& day) { EXPECT_EQ(day.Subtotal(), llSubtotal); });
  }
}

// What a printer takes: a voucher closed unpaid (a withdrawal or change float pays nothing), a
// ticket of one item worth 0,00 closed, and a voucher cancel that takes the last voucher, never
// the ticket before it.
TEST(SimDayRefusals, AVoucherUnpaidAndAnItemOfNothingCloseAndAVoucherCancelTakesTheVoucher) {
  CSimWire wire;
  auto Sent = [&wire](uint16_t wCommand, uint16_t wExtension, const std::vector<std::string>& params) {
    wire.Send(wCommand, wExtension, params);
    EXPECT_EQ(wire.wReturnCode, 0) << std::hex << wCommand;
  };
  Sent(0x0A01, 0x0000, {"", ""});
  Sent(0x0A02, 0x0000, {"1", "BALA", "1", "UN", "1", "TA"});  // 0,001 x 0,01
  Sent(0x0A06, 0x0001, {});
  Sent(0x0E01, 0x0000, {"02"});
  Sent(0x0E15, 0x0000, {"02", "5000"});
  Sent(0x0E06, 0x0001, {});
  Sent(0x0E18, 0x0008, {"01"});
  const stSimDayTotals day = wire.printer.DayTotals();
  EXPECT_EQ(day.aCounters[static_cast<int>(eSimCounter::kCfc)], 0) << "no fiscal ticket cancelled";
  EXPECT_EQ(day.aCancelled[kSimNonFiscal], 5000);
  EXPECT_EQ(day.aCancelled[kSimIcms], 0);
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
