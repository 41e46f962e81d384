// The QRT/ECF dispatcher on the command object, the mapped head as the printer answers it, the
// checked request fields, and the selection of the set through the transport seam.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/link_api.h"
#include "qrt/qrt_builder.h"
#include "qrt_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using QrtDispatchTest = CQrtCommandTest;

// Two results are told apart: 1 for a group that cannot be executed and 0 for a code outside a
// group's range. Group 6 is the exception and answers 1 for its bad codes too. Since 0 is also
// what success gives, a caller cannot tell from it alone that nothing was sent.
TEST_F(QrtDispatchTest, GroupsAndCodesWithoutABuilderSendNothing) {
  struct stCase {
    int32_t iGroup, iCode;
    int iResult;
  };
  const stCase cases[] = {
      // Groups without an executor.
      {0, 1, 1}, {4, 1, 1}, {7, 1, 1}, {9, 1, 1}, {10, 1, 1}, {-1, 1, 1},
      // Codes outside a group's range: 0, the record untouched; group 6: 1.
      {1, 0, 0}, {1, 15, 0}, {2, 0, 0}, {2, 14, 0}, {3, 0, 0}, {3, 6, 0},
      {5, 0, 0}, {5, 27, 0}, {6, 0, 1}, {6, 5, 1}, {8, 0, 0}, {8, 9, 0}, {8, -3, 0},
  };
  // The fields are well formed, so a refusal can only come from the group or the code.
  stQrtParams params = QrtParams({"1", "1", "1"});
  for (const stCase& c : cases) {
    SCOPED_TRACE("group " + std::to_string(c.iGroup) + " code " + std::to_string(c.iCode));
    auto reply = std::make_unique<stQrtReply>();
    // Every byte starts as 0xEE, so a head that was cleared or filled would no longer read 0xEEEE.
    // The cast to void pointer states that overwriting the object's bytes is intended.
    std::memset(static_cast<void*>(reply.get()), 0xEE, sizeof *reply);
    EXPECT_EQ(Run(c.iGroup, c.iCode, &params, reply.get()), c.iResult);
    EXPECT_TRUE(m_sim.Received().empty());
    EXPECT_EQ(reply->head.wReturnCode, 0xEEEE);
    EXPECT_EQ(reply->abData[0], 0xEE);
  }
}

// The steps share one command object, so their order matters. Zero or a positive operand replaces
// the stored one and a negative operand keeps it: 14 survives -1, 0 replaces it, and 16 then
// survives -7.
TEST_F(QrtDispatchTest, OperandIsKeptUntilAnotherClassIsGiven) {
  EXPECT_EQ(CCommand().QrtOperand(), 0);
  stQrtParams params = QrtParams({"1"});
  stQrtVersionReply reply{};
  struct stStep {
    int32_t iOperand;
    int32_t iStored;
  };
  for (const stStep& step : {stStep{14, 14}, stStep{-1, 14}, stStep{0, 0}, stStep{16, 16},
                             stStep{-7, 16}}) {
    EXPECT_EQ(Run(8, 6, &params, &reply, step.iOperand), kLinkOk);
    EXPECT_EQ(m_command.QrtOperand(), step.iStored) << step.iOperand;
  }
}

// Each reply head as the printer sends it, with the words it gives; read through 8/6.
TEST_F(QrtDispatchTest, ReplyHeadGivesTheClassicWords) {
  struct stCase {
    const char* szName;
    stSimQrtReply answer;
    uint16_t wType, wState;
    uint16_t wFiscal, wPrinter, wReturn;
    int iResult = 0;
  };
  // The third word gets a marker because it should reach the caller unmapped, whatever the other
  // words turn into.
  auto answer = [](uint16_t wType, uint16_t wDetail, uint16_t wFourth, uint16_t wState) {
    stSimQrtReply reply;
    reply.wReplyType = wType;
    reply.wDetail = wDetail;
    reply.wFourthWord = wFourth;
    reply.wStateFlags = wState;
    reply.wThirdWord = 0x5A5A;
    return reply;
  };
  stSimQrtReply notDecimal;
  // Words in the head are two bytes, high byte first, so these give type 2 and detail 2. The
  // explicit lengths are needed because a literal starting with a zero byte would otherwise be
  // read as empty.
  notDecimal.rawFields = std::vector<std::string>{
      std::string(2, '\0'), std::string(2, '\0'), std::string("\x00\x02", 2),
      std::string("\x00\x02", 2), std::string(2, '\0'), "1x", "12y", "", ""};
  stSimQrtReply shortHead;
  shortHead.rawFields = std::vector<std::string>{std::string(2, '\0'), std::string(2, '\0'),
                                                 std::string(2, '\0')};
  stSimQrtReply oddType;
  oddType.rawFields = std::vector<std::string>{std::string(2, '\0'), std::string(2, '\0'),
                                               std::string(1, '\0'), std::string(2, '\0'),
                                               std::string(2, '\0'), "0", "0", "", ""};
  // The return word is mapped, not copied: type 2 with detail 2 gives 0x0204, and detail 9, which
  // has no mapping, gives 0xFFFF. Type 16 combines two words, 0x08 from the fourth word 0x0108 and
  // 0x04 from the detail, into 0x0804. The state flags feed both status words: 160 leaves the
  // fiscal status at 0xC000 and sets the printer status to 0x1001, while 0x00FF changes both.
  const stCase cases[] = {
      {"state 0x00FF", answer(0, 0, 0, 0x00FF), 0, 0x00FF, 0xD083, 0x3001, 0x0000},
      {"type 12 detail 5", answer(12, 5, 0, 0), 12, 0, 0xC000, 0x0002, 0xFFFF},
      {"type 2 detail 2", answer(2, 2, 0, 0), 2, 0, 0xC000, 0, 0x0204},
      {"type 2 detail 9", answer(2, 9, 0, 0), 2, 0, 0xC000, 0, 0xFFFF},
      {"type 16", answer(16, 0x04, 0x0108, 0), 16, 0, 0xC000, 0, 0x0804},
      {"type 15 detail 1", answer(15, 1, 0, 0), 15, 0, 0xC000, 0, 0x0201},
      {"field 7 160", answer(0, 0, 0, 160), 0, 0x00A0, 0xC000, 0x1001, 0x0000},
      // Fields 6 and 7 that are not decimal read as 0 and fail nothing.
      {"not decimal", notDecimal, 2, 0, 0xC000, 0, 0x0204},
      // A head the printer did not send whole is no answer: the missing type would read as
      // "no error".
      {"short head", shortHead, 0, 0, 0xC000, 0, 0x0000, kLinkFieldNumber},
      {"one-byte type", oddType, 0, 0, 0xC000, 0, 0x0000, kLinkFieldType},
  };
  stQrtParams params = QrtParams({"1"});
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    m_sim.SetQrtReply(0x93, c.answer);
    stQrtVersionReply reply{};
    EXPECT_EQ(Run(8, 6, &params, &reply), c.iResult);
    // A malformed head still arrives in a good frame, so the link has no reason to ask for it
    // again.
    EXPECT_EQ(m_sim.Requests().size(), 1u) << "sent once, never repeated";
    EXPECT_EQ(reply.head.wReplyType, c.wType);
    EXPECT_EQ(reply.head.wStateFlags, c.wState);
    EXPECT_EQ(reply.head.wFiscalStatus, c.wFiscal);
    EXPECT_EQ(reply.head.wPrinterStatus, c.wPrinter);
    EXPECT_EQ(reply.head.wReturnCode, c.wReturn);
    // The heads built from raw fields carry no marker, so the check is skipped for them.
    if (c.answer.wThirdWord != 0) {
      EXPECT_EQ(reply.head.wThirdWord, 0x5A5A);
    }
  }
}

// Unlike a malformed head, which still writes 0xC000 into the record, a failed exchange writes
// nothing at all, so the caller keeps what was there before.
TEST_F(QrtDispatchTest, ALinkFailureLeavesTheRecordAsItWas) {
  // Three refused frames are enough to use up the link's attempts and end the call with kLinkNak.
  m_sim.QueueFault(eSimFault::kNak, 3);
  stQrtParams params = QrtParams({"1"});
  stQrtVersionReply reply{};
  reply.head.wReturnCode = 0x1234;
  std::strcpy(reply.szVersion, "old");
  EXPECT_EQ(Run(8, 6, &params, &reply), kLinkNak);
  EXPECT_EQ(reply.head.wReturnCode, 0x1234);
  EXPECT_STREQ(reply.szVersion, "old");
  // A closed port: 3 and nothing decoded.
  iLinkClose();
  EXPECT_EQ(Run(8, 6, &params, &reply), kLinkNotOpen);
  EXPECT_EQ(reply.head.wReturnCode, 0x1234);
}

TEST_F(QrtDispatchTest, ARefusedFieldSendsNothingAndGivesTheLinkCode) {
  using qrt::eField;
  // The limit covers the request as a whole: one text of 4097 bytes passes it, and so does a full
  // 4096 followed by a single sized byte. Only sized fields go by the given length; texts and
  // hexadecimal fields are passed with 0 here and are still read in full.
  std::string sLong(4097, 'a');
  std::string s4096(4096, 'a');
  struct stCase {
    const char* szName;
    std::vector<eField> kinds;
    std::vector<stQrtField> fields;
    int iResult;
  };
  // In several rows a good field comes before the bad one, which shows that the first is not sent
  // before the rest has been checked.
  const stCase cases[] = {
      {"fields past 4096 bytes", {eField::kText, eField::kText},
       {{"1", 0}, {sLong.c_str(), 0}}, kLinkOverflow},
      {"4096 and one more", {eField::kText, eField::kSized},
       {{s4096.c_str(), 0}, {"x", 1}}, kLinkOverflow},
      {"bad hexadecimal pair", {eField::kText, eField::kHex}, {{"1", 0}, {"0G", 0}},
       kLinkBadHexField},
      {"odd hexadecimal digits", {eField::kHex}, {{"ABC", 0}}, kLinkBadHexField},
      {"null text", {eField::kText, eField::kText}, {{"1", 0}, {nullptr, 0}}, kLinkNullData},
      {"negative length", {eField::kSized}, {{"abc", -1}}, kLinkOverflow},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    m_sim.ClearTrace();
    EXPECT_EQ(qrt::iSendFields(0x1A, 0x00, c.kinds, c.fields), c.iResult);
    // The wait comes before the check, since bytes still on their way would otherwise be missed.
    m_sim.Settle();
    EXPECT_TRUE(m_sim.Received().empty());
  }
  // The next command goes out clean: nothing of a refused request stays behind.
  EXPECT_EQ(qrt::iSendFields(0x93, 0x00, std::vector<eField>{eField::kHex},
                             std::vector<stQrtField>{{"0A1B", 0}}),
            kLinkOk);
  stSimRequest request = OnlyRequest();
  EXPECT_EQ(request.bQrtCode, 0x93);
  EXPECT_EQ(request.qrtFields, std::vector<std::string>{std::string("\x0A\x1B", 2)});
  // Through a builder: a missing field record is refused the same way.
  stQrtVersionReply reply{};
  m_sim.ClearTrace();
  EXPECT_EQ(Run(8, 6, static_cast<const stQrtParams*>(nullptr), &reply), kLinkNullData);
  // The same limit has to hold when the fields come through a command's builder and not straight
  // from the caller.
  stQrtParams tooLong = QrtParams({sLong.c_str()});
  EXPECT_EQ(Run(8, 6, &tooLong, &reply), kLinkOverflow);
  m_sim.Settle();
  EXPECT_TRUE(m_sim.Received().empty());
}

// Uses no fixture, because the test has to begin with no transport installed.
TEST(QrtSelectionTest, WithoutATransportTheLinkSpeaksTheClassicSet) {
  // Stops at once if a transport is already there, since every expectation below rests on its
  // absence.
  ASSERT_EQ(InstalledQrtTransport(), nullptr);
  EXPECT_EQ(iLinkIsQrtProtocol(), 0);
  EXPECT_EQ(iLinkReceiveNextBlock(), 0);
  EXPECT_FALSE(bLinkHasMoreBlocks());
  EXPECT_EQ(iIsQrtProtocol(), 0);
  EXPECT_EQ(iIsClassicProtocol(), 1);
  SetLinkQrtMode(1);
  EXPECT_EQ(iIsClassicProtocol(), 1) << "the mode switch changes nothing";

  CQrtBlockFake fake;
  {
    // The fake is declared outside the block so that it outlives its installation. Leaving the
    // block takes the transport out, and the check after it finds the classic set again.
    CScopedQrtTransport installed(&fake);
    EXPECT_EQ(iLinkIsQrtProtocol(), 1);
    EXPECT_EQ(iIsClassicProtocol(), 0);
    // With a transport but no block waiting the answer is a timeout, whereas without a transport
    // the same call gave 0.
    EXPECT_EQ(iLinkReceiveNextBlock(), kLinkTimeout) << "no block pending";
  }
  EXPECT_EQ(iIsClassicProtocol(), 1);
}

}  // namespace
}  // namespace norvane::test
