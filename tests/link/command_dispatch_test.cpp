// The classic dispatcher (repetition on an invalid frame, groups without executor, the
// post-command pair, the slip-busy flag), the reply caches and the protocol test.
#include <gtest/gtest.h>

#include <memory>

#include "command_test_support.h"
#include "frame/norvane_app.h"
#include "link/command.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class CommandDispatchTest : public CCommandTest {
 protected:
  // Only the two words are set, so a case can steer the repetition by return code or the busy flag
  // by printer status.
  stSimReply Answer(uint16_t wReturnCode, uint16_t wPrinterStatus = 0) {
    stSimReply reply;
    reply.wReturnCode = wReturnCode;
    reply.wPrinterStatus = wPrinterStatus;
    return reply;
  }
  // The printer-state query 6/11 (0001).
  int State(stReply& reply) {
    stTextParams block;
    return m_command.iExecute(6, 11, &block, &reply);
  }
};

// Return code 0x0201 is what causes a repetition; 0x0202 is an error too but ends after one run.
TEST_F(CommandDispatchTest, InvalidFrameAnswerRepeatsTheCommandAtMostThreeRuns) {
  struct stCase {
    std::vector<stSimReply> answers;
    size_t nSends;
    uint16_t wFinalStatus;
    uint16_t wFinalCode;
  };
  // The printer statuses 1, 2 and 3 act as tags that show which reply ended up in the record. In
  // the second case the first answer asks for a repetition and the second ends it, so two frames
  // go out and status 2 remains.
  const stCase cases[] = {
      {{Answer(0x0201, 1), Answer(0x0201, 2), Answer(0x0201, 3)}, 3, 3, 0x0201},
      {{Answer(0x0201, 1), Answer(0x0000, 2)}, 2, 2, 0x0000},
      {{Answer(0x0202, 1)}, 1, 1, 0x0202},
  };
  for (const stCase& c : cases) {
    m_sim.ClearTrace();
    for (const stSimReply& answer : c.answers) m_sim.QueueReply(0x0001, 0x0000, answer);
    stReply reply{};
    // The link result tells only that the exchange worked. It stays kLinkOk even when the third
    // answer is still 0x0201, so callers must look at the return code as well.
    EXPECT_EQ(State(reply), kLinkOk);
    EXPECT_EQ(m_sim.Requests().size(), c.nSends);
    EXPECT_EQ(reply.wPrinterStatus, c.wFinalStatus) << "the record holds the last reply";
    EXPECT_EQ(reply.wReturnCode, c.wFinalCode);
  }
}

TEST_F(CommandDispatchTest, OnlyARunThatReadItsReplyIsJudged) {
  // The first run is answered "invalid frame"; the second gets no answer at all (its frame three
  // times, then three NAKs). The record still holds the first answer, which is not taken for
  // the second's: there is no third run.
  m_sim.SetReply(0x0001, 0x0000, Answer(0x0201, 0x0010));
  m_sim.QueueBusyFrames(0);  // the first reception is answered as scripted
  // Queued after the entry for the first reception, so that the silence falls on the second run.
  // Six silences cover its three frames and three NAKs.
  m_sim.QueueFault(eSimFault::kSilence, 6);
  stReply reply{};
  // The failure of the last run is the result, although an earlier run was answered.
  EXPECT_EQ(State(reply), kLinkTimeout);
  EXPECT_EQ(m_sim.Requests().size(), 4u) << "one answered frame, then three unanswered";
  EXPECT_EQ(reply.wReturnCode, 0x0201);
}

TEST_F(CommandDispatchTest, GroupsWithoutExecutorGiveOneAndSendNothing) {
  stTextParams block;
  stReply reply{};
  for (int32_t iGroup : {0, 5, 8, 14, -1, 255}) {
    m_sim.ClearTrace();
    // A group without executor gives 1, whereas an unknown case inside an existing group gives 0,
    // as the group tests show.
    EXPECT_EQ(m_command.iExecute(iGroup, 1, &block, &reply), 1) << iGroup;
    EXPECT_TRUE(m_sim.Requests().empty()) << iGroup;
  }
}

TEST_F(CommandDispatchTest, PostCommandPairFollowsEveryCommandButItsOwn) {
  uint8_t bHook = 1;
  // The object keeps the pointer and reads the flag at each command: setting bHook to 0 further
  // down stops the pair without another call here.
  m_command.SetHookFlag(&bHook);
  stReply reply{};
  EXPECT_EQ(State(reply), kLinkOk);
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].fields, (std::vector<std::string>{W(0x0001), W(0x0000)}));
  EXPECT_EQ(requests[1].fields, (std::vector<std::string>{W(0x090E), W(0x0002), ""}));
  EXPECT_EQ(requests[2].fields, (std::vector<std::string>{W(0x090E), W(0x0000), "0"}));
  // The pair runs through the same object, so group and code have to be put back for a caller that
  // reads them afterwards.
  EXPECT_EQ(m_command.Group(), 6) << "the command in the object is left as it was";
  EXPECT_EQ(m_command.Code(), 11);

  m_sim.ClearTrace();
  stTextParams block = Block(2, {"x"});
  // 6/34 sends 090E itself, the command the pair is made of. If the pair followed it too, each
  // pair would call for another.
  EXPECT_EQ(m_command.iExecute(6, 34, &block, &reply), kLinkOk);
  EXPECT_EQ(m_sim.Requests().size(), 1u) << "090E is not followed by the pair";

  // Each command of the pair is itself repeated on an invalid frame.
  m_sim.ClearTrace();
  m_sim.QueueReply(0x090E, 0x0002, Answer(0x0201));
  EXPECT_EQ(State(reply), kLinkOk);
  // One query, the first command of the pair twice and its second command once.
  EXPECT_EQ(m_sim.Requests().size(), 4u);

  // A repeated command is followed by the pair after each run.
  m_sim.ClearTrace();
  m_sim.QueueReply(0x0001, 0x0000, Answer(0x0201));
  EXPECT_EQ(State(reply), kLinkOk);
  // Two runs of three frames each: the pair also follows the run whose answer was rejected.
  EXPECT_EQ(m_sim.Requests().size(), 6u);

  bHook = 0;
  m_sim.ClearTrace();
  EXPECT_EQ(State(reply), kLinkOk);
  EXPECT_EQ(m_sim.Requests().size(), 1u);
}

TEST_F(CommandDispatchTest, SlipBusyClearsOnlyWithoutTheBusyBits) {
  // The busy bits are 0x0200, 0x0100 and 0x0080, and one of them is enough to keep the flag.
  // 0x0400 and 0x8001 contain none of them, so the flag is cleared even though the status is not
  // zero.
  const std::pair<uint16_t, uint8_t> cases[] = {
      {0x0400, 0}, {0x0000, 0}, {0x8001, 0}, {0x0200, 1}, {0x0100, 1}, {0x0080, 1}, {0x0380, 1},
  };
  for (auto [wStatus, bAfter] : cases) {
    SCOPED_TRACE(wStatus);
    uint8_t bSlipBusy = 1;
    // The flag is a new variable in each round, so its address has to be registered again before
    // the command runs.
    m_command.SetSlipBusyFlag(&bSlipBusy);
    m_sim.SetReply(0x0001, 0x0000, Answer(0, wStatus));
    stReply reply{};
    EXPECT_EQ(State(reply), kLinkOk);
    EXPECT_EQ(bSlipBusy, bAfter);
  }
  // No reply read (no record, or a failed exchange): the flag stays.
  uint8_t bSlipBusy = 1;
  // The variables registered in the loop are gone, so the pointer must be replaced before the next
  // command writes through it.
  m_command.SetSlipBusyFlag(&bSlipBusy);
  m_sim.SetReply(0x0001, 0x0000, Answer(0, 0));
  stTextParams block;
  // The scripted status 0 would clear the flag if it were read; that it stays 1 shows that nothing
  // was read.
  EXPECT_EQ(m_command.iExecute(6, 11, &block, nullptr), kLinkOk);
  EXPECT_EQ(bSlipBusy, 1);
  // Three NAKs use up the attempts, so the exchange fails before a reply arrives.
  m_sim.QueueFault(eSimFault::kNak, 3);
  stReply reply{};
  EXPECT_EQ(State(reply), kLinkNak);
  EXPECT_EQ(bSlipBusy, 1);
}

TEST_F(CommandDispatchTest, NoRecordMeansNothingReadAndNoRepetition) {
  m_sim.SetReply(0x0001, 0x0000, Answer(0x0201));
  stTextParams block;
  // The printer answers "invalid frame", but without a record the return code is not seen and
  // nothing is repeated.
  EXPECT_EQ(m_command.iExecute(6, 11, &block, nullptr), kLinkOk);
  EXPECT_EQ(m_sim.Requests().size(), 1u);
  // A record too small for the three words counts as none.
  m_sim.ClearTrace();
  // Three 16-bit words need six bytes and this has four.
  uint8_t abTiny[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  m_command.SetGroup(6);
  m_command.SetCode(11);
  m_command.SetParams(&block);
  // The setters are used here because this call takes the size of the record explicitly.
  m_command.SetReply(abTiny, sizeof abTiny);
  EXPECT_EQ(m_command.iExecute(), kLinkOk);
  EXPECT_EQ(m_sim.Requests().size(), 1u);
  EXPECT_EQ(abTiny[0], 0xEE);
}

// The flags are plain members of the application object. The command object must already point at
// them, since no flag is registered here: the hook adds the pair, and status 0x0400 clears the
// busy flag.
TEST_F(CommandDispatchTest, ApplicationObjectHandsItsFlagsToItsCommandObject) {
  auto pApp = std::make_unique<CNorvaneApp>();
  EXPECT_EQ(pApp->bPostCommandHook, 0);
  EXPECT_EQ(pApp->bSlipBusy, 0);
  pApp->bPostCommandHook = 1;
  pApp->bSlipBusy = 1;
  m_sim.SetReply(0x0001, 0x0000, Answer(0, 0x0400));
  stTextParams block;
  stReply reply{};
  EXPECT_EQ(pApp->command.iExecute(6, 11, &block, &reply), kLinkOk);
  EXPECT_EQ(m_sim.Requests().size(), 3u) << "the command and the post-command pair";
  EXPECT_EQ(pApp->bSlipBusy, 0);
}

TEST_F(CommandDispatchTest, ClassicProtocolIsTheOneDriven) {
  EXPECT_EQ(iIsQrtProtocol(), 0);
  EXPECT_EQ(iIsClassicProtocol(), 1);
}

// ---- Reply caches ----

TEST_F(CommandDispatchTest, CachedReplyServesForTenSecondsOfTheMonotonicClock) {
  m_sim.SetDefaultReply(
      CannedReply({"SERIAL", "f2", "f3", "MODEL", "f5", "01.00.00", "f7", "f8", "f9"}));
  stTextParams block = Block(1);
  stPrinterDataReply reply{};
  ASSERT_EQ(m_command.iExecute(6, 6, &block, &reply), kLinkOk);
  stPrinterDataReply cached{};
  // 0 means a hit and 1 a miss. Running the query does not fill the cache; the caller has to store
  // the reply itself.
  EXPECT_EQ(m_command.iGetCachedReply(6, &cached), 1) << "nothing kept yet";
  m_command.StoreCachedReply(6, &reply);

  // The entry is still good at 9999 ms and expires at exactly 10000.
  m_env.Advance(9999);
  EXPECT_EQ(m_command.iGetCachedReply(6, &cached), 0);
  EXPECT_EQ(std::memcmp(&cached, &reply, sizeof reply), 0);
  // The calendar going back or forward does not age the entry; the monotonic clock does.
  m_env.SetWallClockMs(0);
  EXPECT_EQ(m_command.iGetCachedReply(6, &cached), 0);
  m_env.Advance(1);
  EXPECT_EQ(m_command.iGetCachedReply(6, &cached), 1);
  // The one request is the query at the start; hits and misses add none.
  EXPECT_EQ(m_sim.Requests().size(), 1u) << "the cache itself sends nothing";
}

TEST_F(CommandDispatchTest, CacheKeepsOnlyItsThreeQueriesInTheirOwnRecords) {
  stUserDataReply user{};
  std::strcpy(user.szCnpj, "CNPJ");
  stCountersReply counters{};
  std::strcpy(counters.aszCounter[0], "000001");
  m_command.StoreCachedReply(2, &user);
  m_command.StoreCachedReply(16, &counters);
  stTextReply other{};
  // Code 5 is not one of the cached queries (2, 6 and 16). Storing it is ignored without an error,
  // and reading it back misses.
  m_command.StoreCachedReply(5, &other);

  stUserDataReply userBack{};
  EXPECT_EQ(m_command.iGetCachedReply(2, &userBack), 0);
  EXPECT_STREQ(userBack.szCnpj, "CNPJ");
  stCountersReply countersBack{};
  EXPECT_EQ(m_command.iGetCachedReply(16, &countersBack), 0);
  EXPECT_STREQ(countersBack.aszCounter[0], "000001");
  EXPECT_EQ(m_command.iGetCachedReply(5, &other), 1);
  // The size is passed by hand because this record does not belong to query 6.
  EXPECT_EQ(m_command.iGetCachedReply(6, &userBack, sizeof userBack), 1) << "nothing for 6";
  // The size has to match the stored record, so a wrong type gives a miss and not a partial copy.
  EXPECT_EQ(m_command.iGetCachedReply(2, &countersBack), 1) << "another record size";
  EXPECT_EQ(m_command.iGetCachedReply(2, nullptr, sizeof userBack), 1);
  m_command.ClearCachedReplies();
  EXPECT_EQ(m_command.iGetCachedReply(2, &userBack), 1);
}

TEST_F(CommandDispatchTest, CacheIsDroppedWhenThePortIsClosedOrOpened) {
  stCountersReply counters{};
  m_command.StoreCachedReply(16, &counters);
  EXPECT_EQ(m_command.iGetCachedReply(16, &counters), 0);
  ASSERT_EQ(iLinkClose(), kLinkOk);
  EXPECT_EQ(m_command.iGetCachedReply(16, &counters), 1) << "no line to check";
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  // While the port was closed the miss could have come from the line check alone. Now the line is
  // good again, so this miss shows that the entry itself is gone.
  EXPECT_EQ(m_command.iGetCachedReply(16, &counters), 1) << "kept before the port was reopened";
  m_command.StoreCachedReply(16, &counters);
  EXPECT_EQ(m_command.iGetCachedReply(16, &counters), 0);
}

// The line check on a port whose modem lines the test switches.
class CommandCacheLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The link is reset first so that no open port is left from an earlier test. The fake port
    // must be registered and connected to the printer before iLinkOpen looks for it.
    ResetPrinterLink();
    m_env.AddFakePort(1, m_port);
    ConnectFakePort(m_port, m_printer);
    stPortParams params = PortParams(1);
    ASSERT_EQ(iLinkOpen(&params), kLinkOk);
  }
  // TearDown runs before the members are destroyed, so the link lets go of the port while it still
  // exists.
  void TearDown() override { ResetPrinterLink(); }

  CSerialTestEnv m_env;
  // Declared after m_env, whose address it takes, and therefore destroyed before it.
  CScopedEnv m_scoped{&m_env};
  CFakeSerialPort m_port;
  CSimPrinter m_printer;
  CCommand m_command;
};

TEST_F(CommandCacheLineTest, FailedLineCheckMissesTheCache) {
  stCountersReply counters{};
  stTextParams block;
  ASSERT_EQ(m_command.iExecute(6, 16, &block, &counters), kLinkOk);
  m_command.StoreCachedReply(16, &counters);
  EXPECT_EQ(m_command.iGetCachedReply(16, &counters), 0);
  // The check fails when both lines are low; CTS alone is enough to pass it again.
  m_port.bCts = false;
  m_port.bDsr = false;
  EXPECT_EQ(m_command.iGetCachedReply(16, &counters), 1);
  m_port.bCts = true;
  EXPECT_EQ(m_command.iGetCachedReply(16, &counters), 0) << "the entry itself is kept";
  // CTS is still high, so this miss comes from the failed status read and not from the state of
  // the lines.
  m_port.bModemStatusFails = true;
  EXPECT_EQ(m_command.iGetCachedReply(16, &counters), 1);
}

}  // namespace
}  // namespace norvane::test
