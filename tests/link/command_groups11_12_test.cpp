// Groups 11 (customer display) and 12 (image scanner) against the printer simulator.
#include <gtest/gtest.h>

#include "command_test_support.h"
#include "link/command.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Checks the display cases of group 11 and the scanner cases of group 12, from parameter block to
// request fields and from reply fields to record. Display cases take a number and texts, while
// scanner cases take single bytes and store reply fields at fixed record offsets. The image case
// has its own record with a length, a byte buffer and a flag. Case numbers outside each group and
// missing blocks are tested too, including that nothing is sent for them in the scanner group.
class CommandGroups11And12Test : public CCommandTest {};

TEST_F(CommandGroups11And12Test, DisplayCasesSendTheirFields) {
  // A number outside the range a case accepts is sent as 0x0000 and not refused: case 2 passes 10
  // on as 0x000A but turns 11 into zero, and case 5 passes 3 but not 4. Empty texts still go out
  // as empty fields, so the text after one keeps its position.
  const std::vector<stCaseCheck> cases = {
      {1, Block(0, {"HELLO"}), {W(0xDD02), W(0x0000), "HELLO"}, {}, {}},
      {2, Block(10, {"12", "3"}), {W(0xDD10), W(0x000A), "12", "3"}, {}, {}},
      {2, Block(3, {"", "12"}), {W(0xDD10), W(0x0003), "", "12"}, {}, {}},
      {2, Block(11, {"", ""}), {W(0xDD10), W(0x0000), "", ""}, {}, {}},
      {3, Block(1), {W(0xDD03), W(0x0001)}, {}, {}},
      {3, Block(2), {W(0xDD03), W(0x0000)}, {}, {}},
      {4, Block(2, {"16"}), {W(0xDD20), W(0x0002), "16"}, {}, {}},
      {4, Block(3, {"1"}), {W(0xDD20), W(0x0000), "1"}, {}, {}},
      {5, Block(3), {W(0xDD40), W(0x0003)}, {}, {}},
      {5, Block(4), {W(0xDD40), W(0x0000)}, {}, {}},
  };
  RunTable(11, cases);

  std::vector<uint8_t> record(sizeof(stReply));
  stTextParams block = Block(0, {"x"});
  for (int32_t iCase : {0, 6}) {
    // An unknown case also returns 0, so the result alone does not show whether a request went
    // out; the request list has to be checked as well.
    EXPECT_EQ(Run(11, iCase, &block, record), 0);
    EXPECT_TRUE(m_sim.Requests().empty());
  }
  EXPECT_EQ(Run(11, 1, static_cast<const stTextParams*>(nullptr), record), kLinkNullData);
}

TEST_F(CommandGroups11And12Test, ScannerCasesSendSingleBytesAndReadSingleBytes) {
  stByteParams block;
  // Cases take a prefix of these bytes: 1, 9 and 10 send the first, 6 sends four and 8 sends all
  // five. Case 7 sends one empty field instead.
  const uint8_t abBytes[] = {0x2C, 0x01, 0x1B, 0x03, 0xFF};
  std::copy(std::begin(abBytes), std::end(abBytes), block.abByte);
  std::vector<std::string> eleven;
  for (char c = 'a'; c < 'a' + 11; ++c) eleven.push_back(std::string(1, c));

  struct stCase {
    int32_t iCase;
    std::vector<std::string> request;
    std::vector<std::string> reply;
    std::vector<std::pair<size_t, uint8_t>> bytes;  // record offset, byte
  };
  // Reply bytes start at offset 6, and each case has its own layout. The fourth field of case 1
  // goes to offset 10 and leaves 9 at zero, while the fourth of case 7 goes to 9. Case 7 gets five
  // fields, but the fifth must not appear at offset 10.
  const stCase cases[] = {
      {1, {W(0x0747), W(0x0000), "\x2C"}, eleven,
       {{6, 'a'}, {7, 'b'}, {8, 'c'}, {9, 0}, {10, 'd'}, {11, 0}, {12, 'e'}, {15, 'f'},
        {18, 'g'}, {21, 'h'}, {24, 'i'}, {28, 'j'}, {32, 'k'}, {35, 0}}},
      {3, {W(0x0749), W(0x0000)}, {}, {}},
      {4, {W(0x074A), W(0x0000)}, {}, {}},
      {5, {W(0x0746), W(0x0000)}, {"\x90", "\x20"}, {{6, 0x90}, {7, 0x20}, {8, 0}}},
      {6, {W(0x0741), W(0x0000), "\x2C", "\x01", "\x1B", "\x03"}, {}, {}},
      {7, {W(0x0742), W(0x0000), ""}, {"1", "2", "3", "4", "5"},
       {{6, '1'}, {7, '2'}, {8, '3'}, {9, '4'}, {10, 0}}},
      {8, {W(0x0743), W(0x0000), "\x2C", "\x01", "\x1B", "\x03", "\xFF"}, {}, {}},
      {9, {W(0x0744), W(0x0000), "\x2C"}, {"w", "x", "y", "z"},
       {{6, 'w'}, {7, 'x'}, {8, 'y'}, {9, 'z'}}},
      {10, {W(0x0745), W(0x0000), "\x2C"}, {}, {}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.iCase);
    m_sim.SetDefaultReply(CannedReply(c.reply));
    std::vector<uint8_t> record(sizeof(stScannerReply), 0);
    EXPECT_EQ(Run(12, c.iCase, &block, record), kLinkOk);
    std::vector<std::string> fields = OnlyRequest();
    EXPECT_EQ(fields, c.request) << ShowFields(fields);
    const auto& r = *reinterpret_cast<const stScannerReply*>(record.data());
    EXPECT_EQ(r.words.wPrinterStatus, kTestPrinterStatus);
    EXPECT_EQ(r.words.wReturnCode, kTestReturnCode);
    for (auto [nOffset, bExpected] : c.bytes) {
      // Raw offsets are compared instead of members, so a change in the record's layout or padding
      // fails here even if the member names stay the same.
      EXPECT_EQ(record[nOffset], bExpected) << "offset " << nOffset;
    }
  }
}

TEST_F(CommandGroups11And12Test, ImageBlockIsCutTo2048BytesWithItsLengthAndFlag) {
  struct stCase {
    size_t nImage;
    int32_t iLength;
  };
  // One size below the limit, one exactly on it and one above: of 3000 bytes the first 2048 are
  // kept, and the length reports the bytes stored, not those received.
  for (stCase c : {stCase{100, 100}, stCase{2048, 2048}, stCase{3000, 2048}}) {
    SCOPED_TRACE(c.nImage);
    std::string sImage(c.nImage, 'i');
    // A control byte at the front must come back unchanged as image data.
    sImage[0] = '\x1C';
    m_sim.SetDefaultReply(CannedReply({sImage, "\x01"}));
    stByteParams block;
    std::vector<uint8_t> record(sizeof(stScannerImageReply), 0xEE);
    EXPECT_EQ(Run(12, 2, &block, record), kLinkOk);
    EXPECT_EQ(OnlyRequest(), (std::vector<std::string>{W(0x0748), W(0x0000)}));
    const auto& r = *reinterpret_cast<const stScannerImageReply*>(record.data());
    // The unary plus passes a copy of the value. EXPECT_EQ takes its arguments by reference, which
    // a packed member cannot be bound to.
    EXPECT_EQ(+r.iLength, c.iLength);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.abImage), c.iLength),
              sImage.substr(0, c.iLength));
    // The flag comes from the field after the image, so it must be right even when the image
    // before it was cut.
    EXPECT_EQ(r.bFlag, 1);
  }
}

TEST_F(CommandGroups11And12Test, ScannerCasesWithBytesNeedTheirBlock) {
  std::vector<uint8_t> record(sizeof(stScannerReply));
  for (int32_t iCase : {1, 6, 8, 9, 10}) {
    EXPECT_EQ(Run(12, iCase, static_cast<const stByteParams*>(nullptr), record), kLinkNullData);
    stTextParams wrongKind = Block(0);
    // A block of another kind counts as no block at all: the result is the same and nothing is
    // sent.
    EXPECT_EQ(Run(12, iCase, &wrongKind, record), kLinkNullData);
    EXPECT_TRUE(m_sim.Requests().empty()) << iCase;
  }
  // Case 3 sends only its two words and takes nothing from a block, so a null one is accepted.
  EXPECT_EQ(Run(12, 3, static_cast<const stByteParams*>(nullptr), record), kLinkOk);
  for (int32_t iCase : {0, 11}) {
    EXPECT_EQ(Run(12, iCase, static_cast<const stByteParams*>(nullptr), record), 0);
    EXPECT_TRUE(m_sim.Requests().empty());
  }
}

}  // namespace
}  // namespace norvane::test
