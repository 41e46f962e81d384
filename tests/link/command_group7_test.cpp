// Group 7 (configuration) against the printer simulator.
#include <gtest/gtest.h>

#include "command_test_support.h"
#include "link/command.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Checks group 7 of the command interface by comparing what the simulator receives, the result
// code and the reply record with fixed expectations. A table pairs case numbers and parameter
// blocks with the request fields they must give, the data fields of the reply and an optional
// check on the filled record. Separate tests take the counted hexadecimal digits of case 13, calls
// with a null block, and a reply that carries no data fields. All of them go through the fixture's
// simulator, so expectations are written as separate fields and not as one raw byte string.
class CommandGroup7Test : public CCommandTest {};

TEST_F(CommandGroup7Test, EveryCaseSendsItsFieldsAndFillsItsSlots) {
  // The inner lambda copies only the pointer, so the expected text has to outlive the table. The
  // string literals passed below do.
  auto text = [](const char* szExpected) {
    return Record<stTextReply>(
        [=](const stTextReply& r) { EXPECT_EQ(SLOT_TEXT(r, szText), szExpected); });
  };
  // Longer than the 32 characters that szData1 is expected to keep. The check for case 22 captures
  // this string by reference, so it must stay alive until RunTable has returned.
  const std::string k40(40, 'K');
  // Where the block's number matters, each case maps it to the second word by its own rule. Case 1
  // sends 2 as 0x0001 and 1 as 0x0000; case 4 sends 3 as 0x0002; case 20 sends 4 unchanged but
  // turns 9 and -1 into 0x0002; case 21 turns 2 into 0x0000. Case 11 ignores its 9 and sends
  // 0x0000.
  const std::vector<stCaseCheck> cases = {
      {1, Block(2, {"0500"}), {W(0x0540), W(0x0001), "0500"}, {"03"}, text("03")},
      {1, Block(1, {"1800"}), {W(0x0540), W(0x0000), "1800"}, {}, {}},
      {2, Block(3, {"05", "CHEQUE"}), {W(0x050C), W(0x0001), "05", "CHEQUE"}, {}, {}},
      {2, Block(2, {"05", "CHEQUE"}), {W(0x050C), W(0x0000), "05", "CHEQUE"}, {}, {}},
      {2, Block(-1, {"05", "CHEQUE"}), {W(0x050C), W(0x0001), "05", "CHEQUE"}, {}, {}},
      {3, Block(0, {"RELAT"}), {W(0x0570), W(0x0000), "RELAT"}, {"04"}, text("04")},
      {4, Block(3, {"TOT"}), {W(0x0572), W(0x0002), "TOT"}, {"07"}, text("07")},
      {4, Block(4, {"TOT"}), {W(0x0572), W(0x0003), "TOT"}, {}, {}},
      {4, Block(0, {"TOT"}), {W(0x0572), W(0x0000), "TOT"}, {}, {}},
      {5, Block(1, {"01012026", "120000"}), {W(0x0501), W(0x0001), "01012026", "120000"}, {}, {}},
      {5, Block(0, {"01012026", "120000"}), {W(0x0501), W(0x0000), "01012026", "120000"}, {}, {}},
      {5, Block(-5, {"a", "b"}), {W(0x0501), W(0x0001), "a", "b"}, {}, {}},
      {6, Block(0, {"R$"}), {W(0x0580), W(0x0000), "R$"}, {}, {}},
      {7, Block(0), {W(0x0511), W(0x0000)}, {"S"},
       Record<stFlagByteReply>([](const stFlagByteReply& r) { EXPECT_EQ(r.bFlag, 1); })},
      {7, Block(0), {W(0x0511), W(0x0000)}, {"n"},
       Record<stFlagByteReply>([](const stFlagByteReply& r) { EXPECT_EQ(r.bFlag, 0); })},
      {8, Block(0), {W(0x0510), W(0x0000)}, {}, {}},
      {9, Block(0, {"5"}), {W(0x0752), W(0x0000), "5"}, {}, {}},
      {10, Block(1, {"30"}), {W(0x0750), W(0x0001), "30"}, {}, {}},
      {10, Block(0, {"30"}), {W(0x0750), W(0x0000), "30"}, {}, {}},
      {11, Block(9, {"1", "2", "3", "4", "5", "6"}),
       {W(0x0503), W(0x0000), "1", "2", "3", "4", "5", "6"}, {}, {}},
      {12, Block(0, {"1", "2", "3", "4", "5", "6", "7"}),
       {W(0x0504), W(0x0000), "1", "2", "3", "4", "5", "6", "7"}, {}, {}},
      {14, Block(0, {"T01"}), {W(0x0541), W(0x0000), "T01"}, {}, {}},
      {15, Block(0, {"REL"}), {W(0x0574), W(0x0000), "REL"}, {}, {}},
      {16, Block(0, {"PAG"}), {W(0x050E), W(0x0000), "PAG"}, {}, {}},
      {17, Block(0, {"NF"}), {W(0x0576), W(0x0000), "NF"}, {}, {}},
      {18, Block(1), {W(0x0512), W(0x0001)}, {}, {}},
      {18, Block(2), {W(0x0512), W(0x0000)}, {}, {}},
      {19, Block(5), {W(0x0754), W(0x0001)}, {}, {}},
      {19, Block(0), {W(0x0754), W(0x0000)}, {}, {}},
      {20, Block(4), {W(0x000A), W(0x0004)}, {}, {}},
      {20, Block(0), {W(0x000A), W(0x0000)}, {}, {}},
      {20, Block(9), {W(0x000A), W(0x0002)}, {}, {}},
      {20, Block(-1), {W(0x000A), W(0x0002)}, {}, {}},
      {21, Block(5), {W(0x0591), W(0x0005)}, {}, {}},
      {21, Block(3), {W(0x0591), W(0x0003)}, {}, {}},
      {21, Block(2), {W(0x0591), W(0x0000)}, {}, {}},
      {22, Block(0, {"0A1bFF"}), {W(0x0521), W(0x0000), "\x0A\x1B\xFF"},
       {k40, "f2", "f3", "1234567890123", "f5"},
       Record<stDsKeySetReply>([&](const stDsKeySetReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szData1), k40.substr(0, 32));
         EXPECT_EQ(SLOT_TEXT(r, szData2), "f2");
         // Thirteen characters arrive and ten are kept. The next field must still land in its own
         // slot, so cutting one field does not shift those after it.
         EXPECT_EQ(SLOT_TEXT(r, szData4), "1234567890");
         EXPECT_EQ(SLOT_TEXT(r, szData5), "f5");
       })},
      {23, Block(0, {"KEY"}), {W(0x0525), W(0x0000), "KEY"}, {}, {}},
      {24, Block(0), {W(0x0412), W(0x0000)}, {}, {}},
      {25, Block(0), {W(0x0505), W(0x0000)}, {"f1", "f2", "f3", "f4", "f5", "123456789012"},
       Record<stFiscalizeReply>([](const stFiscalizeReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szData1), "f1");
         // The twelve characters of the sixth field are cut to eight.
         EXPECT_EQ(SLOT_TEXT(r, szData6), "12345678");
       })},
      {26, Block(0, {"ARG"}), {W(0x0506), W(0x0000), "ARG"}, {}, {}},
      {27, Block(0, {"IM123"}), {W(0x050A), W(0x0000), "IM123"}, {}, {}},
      {28, Block(0, {"3", "2"}), {W(0x0508), W(0x0000), "3", "2"}, {}, {}},
      // The block's second text goes out; its first is not read.
      {29, Block(0, {nullptr, "ARG2"}), {W(0x0509), W(0x0000), "ARG2"}, {}, {}},
      {29, Block(1, {"T", "ARG2"}), {W(0x0509), W(0x0001), "ARG2"}, {}, {}},
  };
  RunTable(7, cases);
}

TEST_F(CommandGroup7Test, LogoSendsItsDigitsAsBytesNeverPastTheText) {
  struct stCase {
    const char* szHex;
    int32_t iCount;
    std::vector<std::string> request;
  };
  // The count is in digits, two to a byte, and the text's own length limits it: 4 of "0A1B2C"
  // gives two bytes, and 10 with only four digits present also gives two. A zero or negative count
  // still sends an empty field, which keeps "TEXT" in fourth place; a dropped field moves it to
  // third.
  const stCase cases[] = {
      {"0A1B2C", 4, {W(0x0520), W(0x0000), "\x0A\x1B", "TEXT"}},
      {"0A1B", 10, {W(0x0520), W(0x0000), "\x0A\x1B", "TEXT"}},
      // Not whole pairs, or not digits: the link leaves the field out with its separator.
      {"0A1B", 3, {W(0x0520), W(0x0000), "TEXT"}},
      {"0G", 2, {W(0x0520), W(0x0000), "TEXT"}},
      {"0A", 0, {W(0x0520), W(0x0000), "", "TEXT"}},
      {"0A", -4, {W(0x0520), W(0x0000), "", "TEXT"}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(std::string(c.szHex) + " " + std::to_string(c.iCount));
    stLogoParams block;
    block.pszHex = c.szHex;
    block.iHexCount = c.iCount;
    block.pszText = "TEXT";
    std::vector<uint8_t> record(sizeof(stReply));
    // Digits that cannot be converted are no error here: the request goes out without that field
    // and the result stays kLinkOk.
    EXPECT_EQ(Run(7, 13, &block, record), kLinkOk);
    std::vector<std::string> fields = OnlyRequest();
    EXPECT_EQ(fields, c.request) << ShowFields(fields);
  }
}

TEST_F(CommandGroup7Test, WithoutBlockEachCaseSendsWhatItsRowSays) {
  struct stCase {
    int32_t iCase;
    int iResult;
    std::vector<std::string> request;  // empty: nothing sent
  };
  // Three outcomes must be told apart: refused with kLinkNullData, nothing sent but a plain 1 or 0
  // returned, and a request that does go out. An expected {""} is one empty field and means a
  // request was sent, whereas {} means none was.
  const stCase cases[] = {
      {6, kLinkNullData, {}},  {7, kLinkNullData, {}},  {22, kLinkNullData, {}},
      {23, kLinkNullData, {}}, {4, 1, {}},              {30, 0, {}},
      {0, 0, {}},              {24, 0, {W(0x0412), W(0x0000)}},
      {25, 0, {W(0x0505), W(0x0000)}},
      // The others send a request without any field.
      {1, 0, {""}}, {2, 0, {""}}, {5, 0, {""}}, {8, 0, {""}}, {11, 0, {""}}, {13, 0, {""}},
      {20, 0, {""}}, {29, 0, {""}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.iCase);
    std::vector<uint8_t> record(sizeof(stReply));
    // A bare nullptr has no block type, so the cast supplies one.
    EXPECT_EQ(Run(7, c.iCase, static_cast<const stTextParams*>(nullptr), record), c.iResult);
    std::vector<stSimRequest> requests = m_sim.Requests();
    if (c.request.empty()) {
      EXPECT_TRUE(requests.empty());
    } else {
      // A count of one in every sending row relies on requests from earlier rows no longer being
      // in the list.
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].fields, c.request) << ShowFields(requests[0].fields);
    }
  }
}

TEST_F(CommandGroup7Test, FiveFieldReplyReadsNoDataField) {
  m_sim.SetDefaultReply(CannedReply({}));
  stTextParams block = Block(0);
  // The 0xEE fill makes an untouched slot visible; a zero fill would look the same as an empty
  // text written there.
  std::vector<uint8_t> record(sizeof(stFiscalizeReply), 0xEE);
  EXPECT_EQ(Run(7, 25, &block, record), kLinkOk) << "the result of reading field 4";
  // The cast to uint8_t is needed because plain char may be signed, and 0xEE would then compare as
  // -18.
  EXPECT_EQ(static_cast<uint8_t>(reinterpret_cast<const stFiscalizeReply*>(record.data())->szData1[0]),
            0xEE);
}

}  // namespace
}  // namespace norvane::test
