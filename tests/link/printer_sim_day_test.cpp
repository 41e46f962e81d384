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

class SimDayTest : public ::testing::Test {
 protected:
  // Sends one request and returns the reply's data fields (none when no frame came back).
  std::vector<std::string> Send(uint16_t wCommand, uint16_t wExtension,
                                const std::vector<std::string>& params = {}) {
    std::vector<std::string> fields = {Word(wCommand), Word(wExtension)};
    fields.insert(fields.end(), params.begin(), params.end());
    const std::string sRequest = "\x06" + CSimPrinter::EncodeFrame(m_bSequence, fields);
    m_bSequence = static_cast<uint8_t>(m_bSequence == 0xFF ? 0x81 : m_bSequence + 1);
    std::string sAnswer;
    m_printer.Feed(reinterpret_cast<const uint8_t*>(sRequest.data()), sRequest.size(), 9600, sAnswer);
    // The last frame of the answer (busy frames come first); fields 6 on are the data.
    const size_t nStx = sAnswer.rfind('\x02');
    if (nStx == std::string::npos || sAnswer.size() < nStx + 7) return {"<no reply>"};
    std::vector<std::string> out(1);
    for (size_t i = nStx + 2; i < sAnswer.size() - 5; ++i) {
      if (sAnswer[i] == '\x1B') {
        out.back() += sAnswer[++i];
      } else if (sAnswer[i] == '\x1C') {
        out.emplace_back();
      } else {
        out.back() += sAnswer[i];
      }
    }
    return out.size() > 5 ? std::vector<std::string>(out.begin() + 5, out.end()) : std::vector<std::string>{};
  }
  int64_t Coo() { return m_printer.DayTotals().aCounters[0]; }

  CSimPrinter m_printer;
  uint8_t m_bSequence = 0x81;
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

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
