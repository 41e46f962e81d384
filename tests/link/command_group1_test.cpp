// Group 1 (fiscal ticket and drawer) against the printer simulator: the request of every case
// and the record slots filled from a canned reply.
#include <gtest/gtest.h>

#include "link/command.h"
#include "command_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class CommandGroup1Test : public CCommandTest {};

// 19 digits overrun the 16-byte slot; written twice, its 38 characters overrun the larger ones.
const std::string kLong19 = "1234567890123456789";

TEST_F(CommandGroup1Test, EveryCaseSendsItsFieldsAndFillsItsSlots) {
  auto text = [](const char* szExpected) {
    // Captured by value, because the check runs later, when the helper's parameter no longer
    // exists.
    return Record<stTextReply>(
        [=](const stTextReply& r) { EXPECT_EQ(SLOT_TEXT(r, szText), szExpected); });
  };
  auto number = [](uint16_t wExpected) {
    // The unary plus hands the macro a value instead of a reference to the record's field.
    return Record<stCancelReply>([=](const stCancelReply& r) { EXPECT_EQ(+r.wNumber, wExpected); });
  };
  auto flag = [](int32_t iExpected) {
    return Record<stFlagReply>([=](const stFlagReply& r) { EXPECT_EQ(+r.iFlag, iExpected); });
  };
  // The second field depends on the block's number and differs by case. Often it is the number
  // less one (case 2: 2 gives 0001; case 6: 8 gives 0007), but case 4 sends 12 as 000C and turns 7
  // into 0001, and case 10 maps 6 to 0008. In cases 5, 13 and 14 a number without a mapping leaves
  // the field out altogether, so the texts move up one place: case 5 with 9 sends just the command
  // word and "500".
  const std::vector<stCaseCheck> cases = {
      {1, Block(7, {"ignored"}), {W(0x0A01), W(0x0000), "", ""}, {}, {}},
      {2, Block(2, {"789", "ITEM", "1000", "UN", "250", "T01"}),
       {W(0x0A02), W(0x0001), "789", "ITEM", "1000", "UN", "250", "T01"}, {"003"}, text("003")},
      {2, Block(1, {"789", "ITEM", "1000", "UN", "250", "T01"}),
       {W(0x0A02), W(0x0000), "789", "ITEM", "1000", "UN", "250", "T01"}, {"004"}, text("004")},
      {3, Block(1, {"01", "1000", "L1", "L2"}), {W(0x0A05), W(0x0000), "01", "1000", "L1", "L2"},
       {}, {}},
      {3, Block(2, {"01", "1000", "", ""}), {W(0x0A05), W(0x0001), "01", "1000", "", ""}, {}, {}},
      {4, Block(12), {W(0x0A06), W(0x000C)}, {kLong19, kLong19 + kLong19, "C"},
       Record<stCloseTicketReply>([](const stCloseTicketReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szData1), kLong19.substr(0, 15)) << "cut to its 16-byte slot";
         // 31 of the 38 characters are kept.
         EXPECT_EQ(SLOT_TEXT(r, szData2), (kLong19 + kLong19).substr(0, 31));
         EXPECT_EQ(SLOT_TEXT(r, szData3), "C");
       })},
      {4, Block(1), {W(0x0A06), W(0x0001)}, {}, {}},
      {4, Block(7), {W(0x0A06), W(0x0001)}, {}, {}},
      {4, Block(13), {W(0x0A06), W(0x000D)}, {}, {}},
      {4, Block(0), {W(0x0A06), W(0x0000)}, {}, {}},
      {5, Block(5, {"500"}), {W(0x0A04), W(0x0004), "500"}, {"480"}, text("480")},
      {5, Block(9, {"500"}), {W(0x0A04), "500"}, {"1"}, text("1")},
      {6, Block(8, {"100"}), {W(0x0A04), W(0x0007), "100"}, {"2"}, text("2")},
      {7, Block(1, {"3"}), {W(0x0A18), W(0x0000), "3"}, {"42"}, number(42)},
      {8, Block(2, {"3"}), {W(0x0A18), W(0x0001), "3"}, {"7"}, number(7)},
      {9, Block(4, {"01"}), {W(0x0A18), W(0x0003), "01"}, {"65535"}, number(65535)},
      {10, Block(6, {"01"}), {W(0x0A18), W(0x0008), "01"}, {"9"}, number(9)},
      {10, Block(5, {"12"}), {W(0x0A18), W(0x0004), "12"}, {"12"}, number(12)},
      {14, Block(3, {"01"}), {W(0x0A18), W(0x0002), "01"}, {"1"}, number(1)},
      {14, Block(7, {"01"}), {W(0x0A18), "01"}, {"1"}, number(1)},
      {11, Block(2), {W(0x0A0C), W(0x0000)}, {"a", "b", "c", "d", kLong19 + kLong19},
       Record<stTicketTextsReply>([](const stTicketTextsReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, aszData[0]), "a");
         EXPECT_EQ(SLOT_TEXT(r, aszData[3]), "d");
         // 23 of the 38 characters are kept, and the slots before it are not disturbed.
         EXPECT_EQ(SLOT_TEXT(r, aszData[4]), (kLong19 + kLong19).substr(0, 23));
       })},
      {11, Block(1), {W(0x0A0C), W(0x0002)}, {}, {}},
      {12, Block(0), {W(0x0A03), W(0x0000)}, {"00000001500"}, text("00000001500")},
      {13, Block(3, {"ID", "NAME", "A1", "A2"}), {W(0x0A20), W(0x0002), "ID", "NAME", "A1", "A2"},
       {}, {}},
      {13, Block(4, {"ID", "NAME", "A1", "A2"}), {W(0x0A20), "ID", "NAME", "A1", "A2"}, {}, {}},
      {15, Block(1), {W(0x0707), W(0x0000)}, {}, {}},
      {15, Block(2), {W(0x0707), W(0x0001)}, {}, {}},
      {17, Block(0, {"2", "1000"}), {W(0x0A15), W(0x0000), "2", "1000"}, {}, {}},
      {18, Block(0), {W(0x0708), W(0x0000)}, {"S"}, flag(1)},
      {18, Block(0), {W(0x0708), W(0x0000)}, {"N"}, flag(0)},
      // A text field is cut to its slot; an amount (the subtotal) only loses zeros in front.
      {19, Block(0), {W(0x0A0A), W(0x0000)},
       {"123456789", "00001234567890123", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
       Record<stTicketInfoReply>([](const stTicketInfoReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szData1), "1234567");
         // 17 characters arrive; without the four leading zeros 13 digits remain, and they fit.
         EXPECT_EQ(SLOT_TEXT(r, szData2), "1234567890123");
         EXPECT_EQ(SLOT_TEXT(r, szData3), "3");
         EXPECT_EQ(SLOT_TEXT(r, szData6), "6");
         EXPECT_EQ(SLOT_TEXT(r, szData7), "7");
         EXPECT_EQ(SLOT_TEXT(r, szData10), "10");
         EXPECT_EQ(SLOT_TEXT(r, szData11), "11");
       })},
      // Digits that count beyond the slot: the reply cannot be read, never a cut subtotal.
      {19, Block(0), {W(0x0A0A), W(0x0000)},
       {"123456789", "12345678901234567", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
       Record<stTicketInfoReply>([](const stTicketInfoReply& r) {
         // All 17 digits count here, so the slot is left empty and the result is kLinkOverflow.
         // The fields after it are still read, so the record is filled in part despite the error.
         EXPECT_EQ(SLOT_TEXT(r, szData2), "");
         EXPECT_EQ(SLOT_TEXT(r, szData3), "3");
       }),
       kLinkOverflow},
      {20, Block(0, {"L1", "L2"}), {W(0x0A23), W(0x0000), "L1", "L2"}, {}, {}},
      // The block holds the amount first; the item number goes out first.
      {21, Block(3, {"1500", "004"}), {W(0x0A07), W(0x0010), "004", "1500"}, {"x"}, text("x")},
      {21, Block(2, {"5", "001"}), {W(0x0A07), W(0x0001), "001", "5"}, {}, {}},
      {22, Block(2, {"1", "D", "3", "UN", "5", "T", "3", "2", "A", "1"}),
       {W(0x0A12), W(0x0001), "1", "D", "3", "UN", "5", "T", "3", "2", "A", "1"}, {"005"},
       text("005")},
  };
  RunTable(1, cases);
}

TEST_F(CommandGroup1Test, MessageLinesSendEightSlotsOfAtMost150Characters) {
  // Zeroed, so the six lines not set below go out as empty fields and are not dropped.
  char aszLines[kMessageLines][kMessageLineSize] = {};
  std::strcpy(aszLines[0], "FIRST");
  // Without a terminator, only the limit of 150 characters stops the read of this line.
  std::memset(aszLines[7], 'X', kMessageLineSize);  // no terminator in its slot
  stMessageLinesParams block;
  block.paszLines = aszLines;
  std::vector<uint8_t> record(sizeof(stReply));
  EXPECT_EQ(Run(1, 16, &block, record), kLinkOk);
  std::vector<std::string> expected = {W(0x0A22), W(0x0000), "FIRST", "", "", "", "", "", "",
                                       std::string(150, 'X')};
  EXPECT_EQ(OnlyRequest(), expected);

  // Here the block exists but its pointer to the lines was not set; that is refused just like a
  // null text.
  stMessageLinesParams noLines;
  EXPECT_EQ(Run(1, 16, &noLines, record), kLinkNullData);
  EXPECT_TRUE(m_sim.Requests().empty());
}

// A missing block has three outcomes. Some cases use default values and send all their fields
// empty, some send the command word with a single empty field, and cases 7, 10 and 14 refuse.
TEST_F(CommandGroup1Test, WithoutBlockEachCaseSendsWhatItsRowSays) {
  struct stCase {
    int32_t iCase;
    int iResult;
    std::vector<std::string> request;  // empty: nothing sent
  };
  const std::vector<std::string> kEmpty6(6, "");
  // The default for the second field differs by case: 0000 for case 2, 0001 for case 4 and 0002
  // for case 11.
  const stCase cases[] = {
      {1, 0, {W(0x0A01), W(0x0000), "", ""}},
      {2, 0, {W(0x0A02), W(0x0000), "", "", "", "", "", ""}},
      {3, 0, {W(0x0A05), W(0x0000), "", "", "", ""}},
      {4, 0, {W(0x0A06), W(0x0001)}},
      {11, 0, {W(0x0A0C), W(0x0002)}},
      {12, 0, {W(0x0A03), W(0x0000)}},
      {22, 0, {W(0x0A12), W(0x0000), "", "", "", "", "", "", "", "", "", ""}},
      {5, 0, {W(0x0A04), ""}},
      {13, 0, {W(0x0A20), ""}},
      {16, 0, {W(0x0A22), ""}},
      {19, 0, {W(0x0A0A), ""}},
      {7, kLinkNullData, {}},
      {10, kLinkNullData, {}},
      {14, kLinkNullData, {}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.iCase);
    std::vector<uint8_t> record(sizeof(stReply));
    EXPECT_EQ(Run(1, c.iCase, static_cast<const stTextParams*>(nullptr), record), c.iResult);
    std::vector<stSimRequest> requests = m_sim.Requests();
    if (c.request.empty()) {
      EXPECT_TRUE(requests.empty());
    } else {
      // Has to stop the test here, since the next line reads the first request.
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].fields, c.request) << ShowFields(requests[0].fields);
    }
  }
}

TEST_F(CommandGroup1Test, ShortRepliesLeaveTheDataAndNullTextsRefuse) {
  // Five fields: only the words; the item-number slot keeps its bytes.
  m_sim.SetDefaultReply(CannedReply({}));
  // Case 2 needs all six texts; the fourth is taken away and put back below.
  stTextParams block = Block(1, {"1", "D", "1", "UN", "1", "T"});
  std::vector<uint8_t> record(sizeof(stTextReply), 0xEE);
  EXPECT_EQ(Run(1, 2, &block, record), kLinkOk);
  EXPECT_EQ(record[sizeof(stReply)], 0xEE);

  // A missing text sends nothing.
  block.apszText[3] = nullptr;
  // One null text inside a block refuses the command, although case 2 with no block at all sends
  // six empty texts.
  EXPECT_EQ(Run(1, 2, &block, record), kLinkNullData);
  EXPECT_TRUE(m_sim.Requests().empty());

  // No record: the command still goes out and nothing is read.
  m_sim.SetDefaultReply(CannedReply({"003"}));
  block.apszText[3] = "UN";
  std::vector<uint8_t> none;
  // An empty record is no error: the result is still kLinkOk, but the item number is lost to the
  // caller.
  EXPECT_EQ(Run(1, 2, &block, none), kLinkOk);
  EXPECT_EQ(m_sim.Requests().size(), 1u);

  // A record smaller than its case's slots is filled only as far as it goes (the sanitizer
  // build sees a write past it).
  std::vector<uint8_t> small(sizeof(stReply) + 2, 0xEE);
  EXPECT_EQ(Run(1, 2, &block, small), kLinkOk);
  EXPECT_EQ(small[sizeof(stReply)], '0');
  EXPECT_EQ(small[sizeof(stReply) + 1], 0) << "cut to the record, terminated";
}

TEST_F(CommandGroup1Test, CasesOutsideTheTableSendNothing) {
  stTextParams block = Block(1);
  std::vector<uint8_t> record(sizeof(stReply), 0xEE);
  // 0 and 23 are the neighbours of the valid range 1 to 22; -1 and 100 lie further out.
  for (int32_t iCase : {0, 23, -1, 100}) {
    // 0 is also the result of a command that was sent, so the caller cannot tell the two apart by
    // it.
    EXPECT_EQ(Run(1, iCase, &block, record), 0) << iCase;
    EXPECT_TRUE(m_sim.Requests().empty()) << iCase;
    EXPECT_EQ(record[0], 0xEE);
  }
}

TEST_F(CommandGroup1Test, LinkFailureIsTheResultAndLeavesTheRecord) {
  // Three NAKs use up the attempts, so no reply is ever read.
  m_sim.QueueFault(eSimFault::kNak, 3);
  stTextParams block = Block(0);
  std::vector<uint8_t> record(sizeof(stFlagReply), 0xEE);
  EXPECT_EQ(Run(1, 18, &block, record), kLinkNak);
  // The whole record is compared, so even the common words must keep their bytes when the link
  // fails.
  EXPECT_EQ(record, std::vector<uint8_t>(sizeof(stFlagReply), 0xEE));
}

}  // namespace
}  // namespace norvane::test
