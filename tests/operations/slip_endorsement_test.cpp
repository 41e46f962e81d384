// The endorsement operations against the simulator: the station's arguments, the whole
// sequences with their document wait and closing pair, the busy flag, and the preparation on
// either side of build 244.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr uint16_t kState = 0x0001;
constexpr uint16_t kStation = 0xEE01;
constexpr uint16_t kPrepare = 0xEE08;

class SlipEndorsementTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    m_sim.SetReply(0x0402, 0x0000, PrinterData("KV01000001", "RQ-K4200 SLIP"));
    Connect();
    char szClock[16] = "";
    ASSERT_EQ(App().iObterHoraRelogio(szClock), 0);
    m_sClock = Requests().at(0);
  }
  // The requests since the last call without the model check's clock and model queries.
  std::vector<std::string> SlipRequests() {
    std::vector<std::string> names;
    for (const std::string& sName : Requests()) {
      if (sName != m_sClock && sName != "0402/0000") names.push_back(sName);
    }
    return names;
  }
  std::vector<std::string> FieldsOf(uint16_t wCommand) {
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == wCommand) {
        return std::vector<std::string>(request.fields.begin() + 2, request.fields.end());
      }
    }
    return {};
  }
  const stLastStatus& Status() { return App().LastStatus(); }
  // Every state poll takes a second of the printer's time (the host is blocked on its reply
  // meanwhile); the script still answers it.
  void PollsTakeASecond() {
    m_sim.SetHandler([this](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand == 0x0001) m_env.Advance(1000);
      return std::nullopt;
    });
  }
  std::string m_sClock;
};

TEST_F(SlipEndorsementTest, StationArgumentsAreCheckedBeforeAnythingIsSent) {
  EXPECT_EQ(App().iChequeEndossoEstacao("A", "B", 2), 1);
  EXPECT_EQ(Status().iParamError, 0x0211);
  EXPECT_EQ(SlipRequests(), std::vector<std::string>{});

  EXPECT_EQ(App().iChequeEndossoEstacaoEX("A", "B", 1, ""), 1);
  EXPECT_EQ(Status().iParamError, 0x0604);
  EXPECT_EQ(Requests(), std::vector<std::string>{});  // not even the model check
  EXPECT_EQ(App().iChequeEndossoEstacaoCFG("A", "B", 3, "L", nullptr, 0), 1);
  EXPECT_EQ(Status().iParamError, 0x0211);
  EXPECT_EQ(Requests(), std::vector<std::string>{});

  EXPECT_EQ(App().iChequeEndossoEstacao("first", "second", 0), 0);
  EXPECT_EQ(FieldsOf(kStation), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(SlipRequests(), std::vector<std::string>{"EE01/0000"});
}

TEST_F(SlipEndorsementTest, EndorsementLineIsCutAtFortyInSlotTwo) {
  EXPECT_EQ(App().iChequeImprimirEndosso(std::string(45, 'e').c_str()), 0);
  EXPECT_EQ(FieldsOf(0xEE02), std::vector<std::string>{std::string(40, 'e')});
  // One model check: the clock, the model (read once per load), the line.
  EXPECT_EQ(Requests(), (std::vector<std::string>{m_sClock, "0402/0000", "EE02/0000"}));
}

TEST_F(SlipEndorsementTest, ConfiguredEndorsementRunsWholeAndMarksTheStationBusy) {
  // The state query shows nibble 6; the first poll still has the document pending.
  m_sim.QueueReply(kState, 0x0000, Reply({}, 0, 0x0060));
  m_sim.QueueReply(kState, 0x0000, Reply({}, 0, 0x0080));
  m_sim.SetReply(kState, 0x0000, Reply({}, 0, 0x0200));
  m_sim.SetReplyAnyExtension(0xEE06, Reply({}, 0, 0x0200));
  m_sim.SetReplyAnyExtension(0x090E, Reply({}, 0, 0x0200));
  EXPECT_EQ(App().iChequeEndossoEstacaoCFG("T1", "T2", 1, "line one", "line two", 1), 0);
  EXPECT_EQ(SlipRequests(),
            (std::vector<std::string>{"0001/0000", "0725/0000", "EE01/0001", "0001/0000",
                                      "0001/0000", "EE02/0000", "EE02/0000", "EE06/0000",
                                      "090E/0002", "090E/0000"}));
  EXPECT_EQ(App().bSlipBusy, 1);

  // A reply with the slip bits set keeps it; the next one with them clear clears it.
  char szState[32] = "";
  ASSERT_EQ(App().iObterEstadoImpressora(szState), 0);
  EXPECT_EQ(App().bSlipBusy, 1);
  m_sim.SetReply(kState, 0x0000, Reply({}, 0, 0x0000));
  ASSERT_EQ(App().iObterEstadoImpressora(szState), 0);
  EXPECT_EQ(App().bSlipBusy, 0);
}

TEST_F(SlipEndorsementTest, EjectFlagZeroEjectsAndNoSecondLine) {
  EXPECT_EQ(App().iChequeEndossoEstacaoCFG("T1", "T2", 0, "only", nullptr, 0), 0);
  EXPECT_EQ(SlipRequests(),
            (std::vector<std::string>{"0001/0000", "EE01/0000", "0001/0000", "EE02/0000",
                                      "EE06/0001", "090E/0002", "090E/0000"}));
}

TEST_F(SlipEndorsementTest, DocumentNeverTakenCancelsWithTheExpiredWait) {
  PollsTakeASecond();
  m_sim.SetReply(kState, 0x0000, Reply({}, 0, 0x0080, 0x0002));
  const int64_t llBefore = m_env.MonotonicMs();
  EXPECT_EQ(App().iChequeEndossoEstacaoEX("T1", "T2", 1, "line"), 1);
  EXPECT_GE(m_env.MonotonicMs() - llBefore, 10000);
  EXPECT_LT(m_env.MonotonicMs() - llBefore, 12000);  // no pauses around this wait
  std::vector<std::string> requests = SlipRequests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests.front(), "EE01/0001");
  EXPECT_EQ(requests.back(), "EE12/0000");
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "EE02/0000"), 0);
  EXPECT_EQ(Status().iReturnCode, 0x3009);
  EXPECT_EQ(Status().iPrinterStatus, 0x0080);
  EXPECT_EQ(Status().iFiscalStatus, 0x0002);
  EXPECT_EQ(App().bSlipBusy, 0);
}

TEST_F(SlipEndorsementTest, EndorsementEXPrintsTheLineAndEjects) {
  EXPECT_EQ(App().iChequeEndossoEstacaoEX("T1", "T2", 1, "line"), 0);
  EXPECT_EQ(SlipRequests(), (std::vector<std::string>{"EE01/0001", "0001/0000", "EE02/0000",
                                                      "EE06/0001"}));
  EXPECT_EQ(App().bSlipBusy, 0);
}

TEST_F(SlipEndorsementTest, PreparationSetsTheStationUpFromBuild244) {
  struct stCase {
    const char* szBuild;
    uint16_t wPrepareCode;
    std::vector<std::string> requests;
    int iResult;
  };
  // The build is read (090B, 0522) between the preparation and the station set-up.
  const stCase cases[] = {
      {"243", 0x0101, {"0001/0000", "EE08/0000", "090B/0000", "0522/0000"}, 1},
      {"244", 0x0101, {"0001/0000", "EE08/0000", "090B/0000", "0522/0000", "EE01/0001"}, 0},
      {"244", 0x0000, {"0001/0000", "EE08/0000", "090B/0000", "0522/0000"}, 0},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(std::string(c.szBuild) + " " + std::to_string(c.wPrepareCode));
    App().iFirmwareBuild = -1;
    App().szFirmwareBuild.MarkUnread();
    m_sim.SetReply(0x090B, 0x0000, FirmwareBuild(c.szBuild));
    m_sim.SetReply(kPrepare, 0x0000, Reply({}, c.wPrepareCode));
    m_sim.ClearTrace();
    EXPECT_EQ(App().iChequePrepararEndosso(), c.iResult);
    if (c.requests.back() == "EE01/0001") {
      EXPECT_EQ(FieldsOf(kStation), (std::vector<std::string>{"110", "010"}));
    }
    EXPECT_EQ(SlipRequests(), c.requests);
  }
}

TEST_F(SlipEndorsementTest, PreparationCancelsAPendingSlipFirst) {
  m_sim.QueueReply(kState, 0x0000, Reply({}, 0, 0x0080));
  EXPECT_EQ(App().iChequePrepararEndosso(), 0);
  std::vector<std::string> requests = SlipRequests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests[1], "EE12/0000");
  EXPECT_EQ(requests[2], "EE08/0000");
}

}  // namespace
}  // namespace norvane::test
