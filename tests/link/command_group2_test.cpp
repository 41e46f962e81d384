// Groups 2 and 4 (non-fiscal documents) against the printer simulator.
#include <gtest/gtest.h>

#include "command_test_support.h"
#include "link/command.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Runs the non-fiscal cases against the simulated printer and compares the request fields that
// went out, the result code and the slots filled in the caller's record. The regular cases are
// rows of a table that RunTable works through. Separate tests take what a row cannot hold: one
// call that sends two requests, raw bytes with a count, and a null block. Replies and faults have
// to be placed in m_sim before Run; the requests are read back after it.
class CommandGroup2Test : public CCommandTest {};

TEST_F(CommandGroup2Test, EveryCaseSendsItsFieldsAndFillsItsSlots) {
  // The lambda keeps the pointer, not the characters, so the rows pass literals, which outlive the
  // table.
  auto text = [](const char* szExpected) {
    return Record<stTextReply>(
        [=](const stTextReply& r) { EXPECT_EQ(SLOT_TEXT(r, szText), szExpected); });
  };
  // Nine characters more than szData1 keeps: case 5 must return the first 31 and still put TROCO
  // in the next slot.
  const std::string k40(40, 'Z');
  const char* const kLines[15] = {"l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8",
                                  "l9", "l10", "l11", "l12", "l13", "l14", "l15"};
  stTextParams fifteen = Block(0);
  for (int i = 0; i < 15; ++i) fifteen.apszText[i] = kLines[i];
  std::vector<std::string> fifteenFields = {W(0x0E32), W(0x0000)};
  for (const char* sz : kLines) fifteenFields.push_back(sz);

  // A row holds the case, its block, the request expected, the data fields answered and a check of
  // the record. The selector is mapped, not copied: in case 3 selector 1 sends 0x0000 and 0 sends
  // 0x0001. A selector with no word, such as 5 in case 1 or 0 in case 7, leaves the field out, so
  // the text follows the command word at once; case 10 falls back to 0x0000 for 0 and 10.
  const std::vector<stCaseCheck> cases = {
      {1, Block(0, {"01"}), {W(0x0E01), W(0x0000), "01"}, {}, {}},
      {1, Block(4, {"03"}), {W(0x0E01), W(0x0004), "03"}, {}, {}},
      {1, Block(5, {"03"}), {W(0x0E01), "03"}, {}, {}},
      {2, Block(0, {"LINE", ""}), {W(0x0E02), W(0x0000), "LINE"}, {}, {}},
      {3, Block(1), {W(0x0E06), W(0x0000)}, {}, {}},
      {3, Block(0), {W(0x0E06), W(0x0001)}, {}, {}},
      {4, Block(0, {"02", "1000"}), {W(0x0E15), W(0x0000), "02", "1000"}, {}, {}},
      {5, Block(1, {"01", "1000", "L1", "L2"}), {W(0x0E1A), W(0x0000), "01", "1000", "L1", "L2"},
       {k40, "TROCO"},
       Record<stVoucherPaymentReply>([&](const stVoucherPaymentReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szData1), k40.substr(0, 31));
         EXPECT_EQ(SLOT_TEXT(r, szData2), "TROCO");
       })},
      {5, Block(2, {"01", "1000", "", ""}), {W(0x0E1A), W(0x0001), "01", "1000", "", ""}, {}, {}},
      {6, Block(1, {"150"}), {W(0x0E16), W(0x0000), "150"}, {"148"}, text("148")},
      {7, Block(8, {"150"}), {W(0x0E16), W(0x0007), "150"}, {"9"}, text("9")},
      {7, Block(0, {"150"}), {W(0x0E16), "150"}, {}, {}},
      {8, Block(1, {""}), {W(0x0E18), W(0x0000), ""}, {}, {}},
      {8, Block(6, {"01"}), {W(0x0E18), W(0x0008), "01"}, {}, {}},
      {8, Block(5, {"2"}), {W(0x0E18), W(0x0004), "2"}, {}, {}},
      {9, Block(2, {"01", "02", "500"}), {W(0x0E10), W(0x0001), "01", "02", "500"}, {}, {}},
      {10, Block(5, {"01", "100", "C4", "C5"}), {W(0x0E30), W(0x0010), "01", "100", "C4", "C5"},
       {}, {}},
      {10, Block(9, {"", "", "", ""}), {W(0x0E30), W(0x0018), "", "", "", ""}, {}, {}},
      {10, Block(0, {"01", "100", "", ""}), {W(0x0E30), W(0x0000), "01", "100", "", ""}, {}, {}},
      {10, Block(10, {"01", "100", "", ""}), {W(0x0E30), W(0x0000), "01", "100", "", ""}, {}, {}},
      {17, Block(9), {W(0x0E03), W(0x0000)}, {"0000000001234"}, text("0000000001234")},
      {18, fifteen, fifteenFields, {}, {}},
      {19, Block(0), {W(0x0E0B), W(0x0000)},
       {"000123456", "2", "3", "4", "5", "6", "77777", "8", "9", "10"},
       Record<stVoucherInfoReply>([](const stVoucherInfoReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szData1), "0001234");
         EXPECT_EQ(SLOT_TEXT(r, szData6), "6");
         EXPECT_EQ(SLOT_TEXT(r, szData7), "777");
         EXPECT_EQ(SLOT_TEXT(r, szData9), "9") << "data field 10 is not read";
       })},
      // The block holds the amount first; the item number goes out first.
      {20, Block(4, {"250", "002"}), {W(0x0E17), W(0x0011), "002", "250"}, {"1"}, text("1")},
  };
  RunTable(2, cases);
}

// The request matches the group 2 row for case 1 with selector 4, so both group numbers lead to
// the same handling.
TEST_F(CommandGroup2Test, Group4IsTheSameExecutor) {
  stTextParams block = Block(4, {"03"});
  std::vector<uint8_t> record(sizeof(stReply));
  EXPECT_EQ(Run(4, 1, &block, record), kLinkOk);
  EXPECT_EQ(OnlyRequest(), (std::vector<std::string>{W(0x0E01), W(0x0004), "03"}));
}

TEST_F(CommandGroup2Test, SecondLineGoesOutOnlyWhenTheFirstSucceededAndItIsNotEmpty) {
  // Its words differ from the canned ones, which shows whose reply the record ends up with.
  stSimReply second = CannedReply({});
  second.wReturnCode = 0x0000;
  second.wPrinterStatus = 0x0002;
  m_sim.QueueReply(0x0E02, 0x0000, CannedReply({}));
  m_sim.QueueReply(0x0E02, 0x0000, second);
  stTextParams block = Block(0, {"FIRST", "SECOND"});
  std::vector<uint8_t> record(sizeof(stReply), 0xEE);
  EXPECT_EQ(Run(2, 2, &block, record), kLinkOk);
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Params(), std::vector<std::string>{"FIRST"});
  EXPECT_EQ(requests[1].Params(), std::vector<std::string>{"SECOND"});
  stReply words;
  std::memcpy(&words, record.data(), sizeof words);
  EXPECT_EQ(words.wPrinterStatus, 0x0002) << "the words of the last reply";

  // A first line the printer never answers ends the case.
  m_sim.QueueFault(eSimFault::kSilence, 6);
  EXPECT_EQ(Run(2, 2, &block, record), kLinkTimeout);
  // The number of attempts is left open; what matters is that SECOND is in none of them.
  for (const stSimRequest& r : m_sim.Requests()) {
    EXPECT_EQ(r.Params(), std::vector<std::string>{"FIRST"});
  }
  // A null second line counts as empty.
  m_sim.ClearFaults();
  block.apszText[1] = nullptr;
  EXPECT_EQ(Run(2, 2, &block, record), kLinkOk);
  EXPECT_EQ(m_sim.Requests().size(), 1u);
}

TEST_F(CommandGroup2Test, BarCodeBytesGoOutWithTheirCountZerosIncluded) {
  // The count sets the end: the zero at index 1 goes out, the one at index 4 stays behind because
  // iCount is 4.
  const uint8_t abCode[] = {'A', 0x00, 0x1B, 'B', 0x00};
  stRawBytesParams block;
  block.pbData = abCode;
  block.iCount = 4;
  std::vector<uint8_t> record(sizeof(stReply));
  EXPECT_EQ(Run(2, 11, &block, record), kLinkOk);
  // The literal is split because a hex escape would take the following B as another digit; the
  // length 4 keeps the embedded zero.
  EXPECT_EQ(OnlyRequest(),
            (std::vector<std::string>{W(0x0E02), W(0x0000), std::string("A\0\x1B" "B", 4)}));

  // pbData is still valid here, so the negative count alone causes the refusal; the next block has
  // a good count and no data.
  block.iCount = -1;
  EXPECT_EQ(Run(2, 11, &block, record), kLinkNullData);
  block.pbData = nullptr;
  block.iCount = 2;
  EXPECT_EQ(Run(2, 11, &block, record), kLinkNullData);
  EXPECT_TRUE(m_sim.Requests().empty());
}

TEST_F(CommandGroup2Test, WithoutBlockEachCaseSendsWhatItsRowSays) {
  struct stCase {
    int32_t iCase;
    int iResult;
    std::vector<std::string> request;  // empty: nothing sent
  };
  // Without a block, cases 5 and 10 return 1 rather than kLinkNullData, and neither sends. Case 3
  // sends 0x0001, as for selector 0, while 6, 7, 19 and 20 send an empty second field. Cases 12
  // and 21 return 0 and send nothing.
  const stCase cases[] = {
      {4, kLinkNullData, {}}, {9, kLinkNullData, {}}, {5, 1, {}},   {10, 1, {}},
      {1, kLinkNullData, {}}, {2, kLinkNullData, {}}, {8, kLinkNullData, {}},
      {11, kLinkNullData, {}}, {18, kLinkNullData, {}},
      {6, 0, {W(0x0E16), ""}}, {7, 0, {W(0x0E16), ""}}, {19, 0, {W(0x0E0B), ""}},
      {20, 0, {W(0x0E17), ""}}, {3, 0, {W(0x0E06), W(0x0001)}}, {17, 0, {W(0x0E03), W(0x0000)}},
      {12, 0, {}}, {21, 0, {}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.iCase);
    std::vector<uint8_t> record(sizeof(stReply));
    // Run takes several kinds of block, so a null pointer has to carry its type.
    EXPECT_EQ(Run(2, c.iCase, static_cast<const stTextParams*>(nullptr), record), c.iResult);
    std::vector<stSimRequest> requests = m_sim.Requests();
    if (c.request.empty()) {
      EXPECT_TRUE(requests.empty());
    } else {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].fields, c.request) << ShowFields(requests[0].fields);
    }
  }
}

}  // namespace
}  // namespace norvane::test
