// Group 10 (slip station) against the printer simulator.
#include <gtest/gtest.h>

#include "command_test_support.h"
#include "link/command.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class CommandGroup10Test : public CCommandTest {};

TEST_F(CommandGroup10Test, EveryCaseSendsItsFieldsAndFillsItsSlots) {
  const std::string k30(30, 'M');
  // Each entry gives the case, its block, the expected request fields, the reply fields fed back
  // and a check of the record. The first field is the command word and the second is derived from
  // the block's number: in case 1 the number 1 gives 0001 and blanks both texts, while 0 and 2
  // give 0000 and send them. Case 12 takes any non-zero number, even -2, as 0001, and case 15
  // ignores it. Case 3 turns hex pairs into bytes, so "FF00" becomes two bytes; its expected
  // string needs an explicit length because of the embedded zero.
  const std::vector<stCaseCheck> cases = {
      {1, Block(1, {"S1", "S2"}), {W(0xEE11), W(0x0001), "", ""}, {}, {}},
      {1, Block(0, {"", "S2"}), {W(0xEE11), W(0x0000), "", "S2"}, {}, {}},
      {1, Block(2, {"A", "B"}), {W(0xEE11), W(0x0000), "A", "B"}, {}, {}},
      // Slot 1 is not read.
      {2, Block(0, {nullptr, "001", "100", "PAYEE", "CITY", "M1", "M2", "01012026"}),
       {W(0xEE10), W(0x0000), "001", "100", "PAYEE", "CITY", "M1", "M2", "01012026"}, {}, {}},
      {3, Block(0, {"", "0"}), {W(0xEE1C), W(0x0000), "", "0"}, {}, {}},
      {3, Block(1, {"FF00", "1"}), {W(0xEE1C), W(0x0001), std::string("\xFF\x00", 2), "1"}, {}, {}},
      // Digits that are not whole pairs are left out with their separator.
      {3, Block(0, {"F", "1"}), {W(0xEE1C), W(0x0000), "1"}, {}, {}},
      {4, Block(0, {"REAL", "REAIS"}), {W(0xEE20), W(0x0000), "REAL", "REAIS"}, {}, {}},
      {5, Block(0, {"a", "b", "c"}), {W(0x0721), W(0x0000), "a", "b", "c"}, {}, {}},
      {6, Block(0), {W(0x0724), W(0x0000)}, {k30},
       Record<stTextReply>([&](const stTextReply& r) { EXPECT_EQ(SLOT_TEXT(r, szText), k30); })},
      {7, Block(0), {W(0x0725), W(0x0000)}, {}, {}},
      {8, Block(0), {W(0x0722), W(0x0000)}, {}, {}},
      {9, Block(0, {"001", "1", "2", "3", "4", "5", "6"}),
       {W(0xEE18), W(0x0000), "001", "1", "2", "3", "4", "5", "6"}, {}, {}},
      {10, Block(1, {"001", "1", "2", "3", "4", "5", "6", "7", "8", "9"}),
       {W(0xEE1A), W(0x0001), "001", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, {}, {}},
      {10, Block(3, {"001", "1", "2", "3", "4", "5", "6", "7", "8", "9"}),
       {W(0xEE1A), W(0x0000), "001", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, {}, {}},
      {11, Block(0, {nullptr, "ENDOSSO"}), {W(0xEE02), W(0x0000), "ENDOSSO"}, {}, {}},
      {11, Block(7, {"x", "ENDOSSO"}), {W(0xEE02), W(0x0800), "ENDOSSO"}, {}, {}},
      {12, Block(0), {W(0xEE06), W(0x0000)}, {}, {}},
      {12, Block(1), {W(0xEE06), W(0x0001)}, {}, {}},
      {12, Block(-2), {W(0xEE06), W(0x0001)}, {}, {}},
      {13, Block(0), {W(0xEE08), W(0x0000)}, {}, {}},
      {14, Block(0), {W(0xEE12), W(0x0000)}, {}, {}},
      {15, Block(5), {W(0x0705), W(0x0000)}, {}, {}},
      {16, Block(0, {"A", "B"}), {W(0xEE01), W(0x0000), "A", "B"}, {}, {}},
      {16, Block(3, {"A", "B"}), {W(0xEE01), W(0x0001), "A", "B"}, {}, {}},
      {17, Block(0), {W(0xEE21), W(0x0000)}, {"12345678901234567890123", "SECOND"},
       Record<stSlipDataReply>([](const stSlipDataReply& r) {
         // 23 characters arrive and 20 are kept, leaving one byte of the slot for the terminator.
         EXPECT_EQ(SLOT_TEXT(r, szData1), "12345678901234567890");
         // The distance between the slots is part of the record layout: 20 characters and a
         // terminator, with no padding.
         EXPECT_EQ(reinterpret_cast<const uint8_t*>(&r.szData2) -
                       reinterpret_cast<const uint8_t*>(&r.szData1), 21);
         EXPECT_EQ(SLOT_TEXT(r, szData2), "SECOND");
       })},
  };
  RunTable(10, cases);
}

TEST_F(CommandGroup10Test, ShortReplyLeavesTheDataAndMissingBlocksRefuse) {
  m_sim.SetDefaultReply(CannedReply({}));
  stTextParams block = Block(0);
  // Filled with 0xEE so that a byte the call writes can be told from one it leaves alone.
  std::vector<uint8_t> record(sizeof(stTextReply), 0xEE);
  EXPECT_EQ(Run(10, 6, &block, record), kLinkOk);
  // The first byte after the common words: a reply without data fields must not blank the text.
  EXPECT_EQ(record[sizeof(stReply)], 0xEE);

  // These cases take something from the block, be it a text or just the number as in case 12, so
  // they refuse before anything is sent.
  for (int32_t iCase : {1, 2, 3, 4, 5, 9, 10, 11, 12, 16}) {
    EXPECT_EQ(Run(10, iCase, static_cast<const stTextParams*>(nullptr), record), kLinkNullData)
        << iCase;
    // The run above did send a request, so this relies on each Run starting with an empty trace.
    EXPECT_TRUE(m_sim.Requests().empty()) << iCase;
  }
  // These cases take nothing from the block and therefore work without one.
  for (int32_t iCase : {6, 7, 8, 13, 14, 15, 17}) {
    EXPECT_EQ(Run(10, iCase, static_cast<const stTextParams*>(nullptr), record), kLinkOk);
    EXPECT_EQ(OnlyRequest().size(), 2u) << iCase << ": code and 0000";
  }
  // The neighbours of the valid range 1 to 17. The result is 0, as after a command that was sent,
  // so only the empty trace shows that nothing happened.
  for (int32_t iCase : {0, 18}) {
    EXPECT_EQ(Run(10, iCase, &block, record), 0);
    EXPECT_TRUE(m_sim.Requests().empty());
  }
}

}  // namespace
}  // namespace norvane::test
