// The slip station's model check, cancel and authentication operations against the simulator:
// the frames they send, the paper wait on the fake clock and the bitmap's refusals.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr uint16_t kAuthenticate = 0xEE11;
constexpr uint16_t kBitmap = 0xEE1C;
constexpr uint16_t kState = 0x0001;

// Fixture for a connected printer whose 0402 reply names the slip model. Each test calls one or
// more operations on App() and then checks two traces of it: the frames the simulator recorded and
// the last status. Requests() gives frame names since its previous call, while Sent() filters the
// simulator's own record and keeps the fields.
class SlipAuthenticationTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    m_sim.SetReply(0x0402, 0x0000, PrinterData("KV01000001", "RQ-K4200 SLIP"));
    Connect();
    // Discards the frames of the connection itself, so the next Requests() begins with the test's
    // first frame; the model check test relies on this to count exactly two.
    Requests();
  }
  // The requests with a given command code, in order.
  std::vector<stSimRequest> Sent(uint16_t wCommand) {
    // Returns copies, so a result stays usable after ClearTrace(). An operation that never sent
    // the command gives an empty vector.
    std::vector<stSimRequest> found;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == wCommand) found.push_back(request);
    }
    return found;
  }
  const stLastStatus& Status() { return App().LastStatus(); }
  // Every state poll takes a second of the printer's time (the host is blocked on its reply
  // meanwhile); the script still answers it.
  void PollsTakeASecond() {
    m_sim.SetHandler([this](const stSimRequest& request) -> std::optional<stSimReply> {
      // The clock moves while the poll is being answered, so the time counts against the wait.
      // Returning nullopt leaves the reply to the queued and fixed ones.
      if (request.wCommand == 0x0001) m_env.Advance(1000);
      return std::nullopt;
    });
  }
};

TEST_F(SlipAuthenticationTest, AnotherModelRefusesEveryOperationButTheBitmap) {
  // Replacing the reply after Connect() still takes effect because the model is first queried by
  // the operation that needs it.
  m_sim.SetReply(0x0402, 0x0000, PrinterData("KV01000001", "RQ-K4100 SLIP"));
  char szClock[16] = "";
  ASSERT_EQ(App().iObterHoraRelogio(szClock), 0);
  // Takes the clock query's frame name from a real call, so the loop below can recognise it
  // without a fixed code.
  const std::string sClock = Requests().at(0);
  const std::vector<std::pair<const char*, std::function<int(CNorvaneApp&)>>> operations = {
      {"print", [](CNorvaneApp& app) { return app.iAutenticarImprimir("abc"); }},
      {"print EX", [](CNorvaneApp& app) { return app.iAutenticarImprimirEX("abc"); }},
      {"reprint", [](CNorvaneApp& app) { return app.iAutenticarReimprimir(); }},
      {"reprint EX", [](CNorvaneApp& app) { return app.iAutenticarReimprimirEX(); }},
      {"cancel", [](CNorvaneApp& app) { return app.iChequeCancelarImpressao(); }},
  };
  for (const auto& [szName, operation] : operations) {
    SCOPED_TRACE(szName);
    // Clears the status left by the previous operation; otherwise a stale 0x0307 would satisfy the
    // check for the next one.
    App().SetStatusAll({});
    EXPECT_EQ(operation(App()), 1);
    EXPECT_EQ(Status().iReturnCode, 0x0307);
    // Only the clock and the model queries (the model is read once per load).
    for (const std::string& sRequest : Requests()) {
      EXPECT_TRUE(sRequest == sClock || sRequest == "0402/0000") << sRequest;
    }
  }
  // With flag 0 both texts may be null, and the call succeeds although the model is still the
  // wrong one.
  EXPECT_EQ(App().iConfigAutBitmap(0, nullptr, nullptr), 0);
  EXPECT_EQ(Sent(kBitmap).size(), 1u);
}

TEST_F(SlipAuthenticationTest, ModelCheckReadsTheClockThenTheModel) {
  EXPECT_EQ(App().iCheckSlipModel(), 0);
  std::vector<std::string> requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], "0402/0000");
}

TEST_F(SlipAuthenticationTest, AuthenticationSendsTheTextCutAtFiftyAfterAnEmptySlot) {
  // Fifty x's followed by ten y's show which end is dropped: any y in the field would mean the cut
  // was misplaced.
  EXPECT_EQ(App().iAutenticarImprimir((std::string(50, 'x') + std::string(10, 'y')).c_str()), 0);
  std::vector<stSimRequest> sent = Sent(kAuthenticate);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].wExtension, 0x0000);
  // The first two fields are the command and extension words, so the operation's own texts start
  // at index 2.
  ASSERT_EQ(sent[0].fields.size(), 4u);
  EXPECT_EQ(sent[0].fields[2], "");
  EXPECT_EQ(sent[0].fields[3], std::string(50, 'x'));
  EXPECT_TRUE(Sent(kState).empty());  // the plain form does not wait

  // Without this the frame of the successful call above would still be found, and the check that a
  // null text sends nothing would fail.
  m_sim.ClearTrace();
  App().SetStatusAll({});
  EXPECT_EQ(App().iAutenticarImprimir(nullptr), 1);
  EXPECT_EQ(Status().iParamError, 0x0102);
  EXPECT_TRUE(Sent(kAuthenticate).empty());
}

TEST_F(SlipAuthenticationTest, ReprintSendsTwoEmptyFieldsAfterItsWord) {
  EXPECT_EQ(App().iAutenticarReimprimir(), 0);
  std::vector<stSimRequest> sent = Sent(kAuthenticate);
  ASSERT_EQ(sent.size(), 1u);
  // Print and reprint share one command code and differ in this word. The two text slots are still
  // sent, though empty.
  EXPECT_EQ(sent[0].wExtension, 0x0001);
  ASSERT_EQ(sent[0].fields.size(), 4u);
  EXPECT_EQ(sent[0].fields[2], "");
  EXPECT_EQ(sent[0].fields[3], "");
}

TEST_F(SlipAuthenticationTest, RefusedAuthenticationSkipsThePaperWait) {
  // The second argument of Reply is the return code. A nonzero one ends the EX form before its
  // first state poll.
  m_sim.SetReply(kAuthenticate, 0x0000, Reply({}, 0x0101));
  EXPECT_EQ(App().iAutenticarImprimirEX("abc"), 1);
  EXPECT_EQ(Status().iReturnCode, 0x0101);
  EXPECT_TRUE(Sent(kState).empty());
}

TEST_F(SlipAuthenticationTest, PaperWaitEndsWhenTheSlipBitClears) {
  const int64_t llBefore = m_env.MonotonicMs();
  // Queued replies are used up before the fixed one, so the polls see 0x0080, 0x0080 and then
  // 0x0000: three polls, the last of which ends the wait without a cancel.
  m_sim.QueueReply(kState, 0x0000, Reply({}, 0, 0x0080));
  m_sim.QueueReply(kState, 0x0000, Reply({}, 0, 0x0080));
  // Only this reply carries fiscal status 0x0004, which proves that the status kept at the end is
  // the final poll's.
  m_sim.SetReply(kState, 0x0000, Reply({}, 0, 0x0000, 0x0004));
  EXPECT_EQ(App().iAutenticarImprimirEX("abc"), 0);
  EXPECT_EQ(Sent(kState).size(), 3u);
  EXPECT_TRUE(Sent(0xEE12).empty());
  EXPECT_EQ(Status().iFiscalStatus, 0x0004);
  EXPECT_GE(m_env.MonotonicMs() - llBefore, 4000);  // the two pauses, on the fake clock
}

TEST_F(SlipAuthenticationTest, PaperNeverTakenCancelsAndRecordsTheExpiredWait) {
  // Ten polls of 1000 ms use up the wait; with about 4000 ms of pauses the total is near 14000,
  // inside the limits checked below.
  PollsTakeASecond();
  m_sim.SetReply(kState, 0x0000, Reply({}, 0, 0x0080, 0x0031));
  const int64_t llBefore = m_env.MonotonicMs();
  EXPECT_EQ(App().iAutenticarReimprimirEX(), 1);
  const int64_t llWaited = m_env.MonotonicMs() - llBefore;
  EXPECT_GE(llWaited, 10000);
  EXPECT_LT(llWaited, 16000);  // ten one-second polls between the two pauses
  std::vector<std::string> requests = Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back(), "EE12/0000");  // the cancel, last
  // The expired wait has its own return code, and it must survive the cancel sent after it. The
  // link result stays 0 because every poll was answered, and both status words match the poll's
  // reply.
  EXPECT_EQ(Status().iReturnCode, 0x3009);
  EXPECT_EQ(Status().iLinkResult, 0);
  EXPECT_EQ(Status().iPrinterStatus, 0x0080);
  EXPECT_EQ(Status().iFiscalStatus, 0x0031);
}

TEST_F(SlipAuthenticationTest, FailedPollEndsThePaperWait) {
  m_sim.QueueReply(kState, 0x0000, Reply({}, 0, 0x0080));
  // The slip bit is still set here, so it is the return code 0x0203 that stops the polling. Unlike
  // an expired wait, this sends no cancel and keeps the printer's code.
  m_sim.QueueReply(kState, 0x0000, Reply({}, 0x0203, 0x0080));
  EXPECT_EQ(App().iAutenticarImprimirEX("abc"), 1);
  EXPECT_EQ(Status().iReturnCode, 0x0203);
  EXPECT_EQ(Sent(kState).size(), 2u);
  EXPECT_TRUE(Sent(0xEE12).empty());
}

TEST_F(SlipAuthenticationTest, BitmapGoesOutAsBytesAndBadTextsAreRefused) {
  // Each pair of hex digits becomes one byte, in either letter case: six characters give the three
  // bytes 0A, 1B and FF.
  EXPECT_EQ(App().iConfigAutBitmap(1, "0A1bFF", "V1"), 0);
  std::vector<stSimRequest> sent = Sent(kBitmap);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].wExtension, 0x0001);
  ASSERT_EQ(sent[0].fields.size(), 4u);
  EXPECT_EQ(sent[0].fields[2], std::string("\x0A\x1B\xFF"));
  EXPECT_EQ(sent[0].fields[3], "V1");

  struct stCase {
    const char* szBitmap;
    const char* szValue;
    int32_t iParamError;
  };
  // "ABC" has an odd length and "0G" a character that is not hex. "0A 1" has an even length, so
  // only its space can cause the refusal. A null text gets a code that tells which argument it
  // was.
  const stCase cases[] = {
      {"ABC", "V", 0x0702}, {"0G", "V", 0x0702}, {"0A 1", "V", 0x0702},
      {nullptr, "V", 0x0102}, {"0A", nullptr, 0x0103},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szBitmap == nullptr ? "(null)" : c.szBitmap);
    m_sim.ClearTrace();
    App().SetStatusAll({});
    EXPECT_EQ(App().iConfigAutBitmap(1, c.szBitmap, c.szValue), 1);
    EXPECT_EQ(Status().iParamError, c.iParamError);
    EXPECT_TRUE(m_sim.Requests().empty());
  }

  m_sim.ClearTrace();
  // Flag 0 overrides the texts passed: "0A" and "V9" are dropped, and an empty field and "0" go
  // out instead.
  EXPECT_EQ(App().iConfigAutBitmap(0, "0A", "V9"), 0);
  sent = Sent(kBitmap);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].wExtension, 0x0000);
  ASSERT_EQ(sent[0].fields.size(), 4u);
  EXPECT_EQ(sent[0].fields[2], "");
  EXPECT_EQ(sent[0].fields[3], "0");
}

}  // namespace
}  // namespace norvane::test
