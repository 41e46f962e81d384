// Groups 3 and 9 (reports, readings and reset) against the printer simulator.
#include <gtest/gtest.h>

#include "command_test_support.h"
#include "link/command.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Checks which request words each selector of the reports, readings and reset produces, and how
// the answers are unpacked into text areas, binary areas with a length, and a flag for further
// blocks. The regular cases run as table rows. The other tests deal with text that builds up in
// the caller's record over several calls, and with answers too long or too short for that record.
// Because case 1 appends, its area must hold a terminated string before the first call.
class CommandGroup3Test : public CCommandTest {};

// The length is given because the first byte is zero and would otherwise end the string; a copy
// that stops at a zero byte would fail the checks that use it.
const std::string kBinary("\x00\x01\x1B\xFF", 4);

TEST_F(CommandGroup3Test, EveryCaseSendsItsFieldsAndFillsItsSlots) {
  // Shared by cases 5, 8 and 9. The data is compared over the length of sData, so bytes of the
  // area after it are not examined.
  auto detailTape = [](int32_t iMore, uint16_t wLength, std::string sData) {
    return Record<stDetailTapeReply>([=](const stDetailTapeReply& r) {
      // The unary plus yields a copy, so EXPECT_EQ does not bind a reference to the member, which
      // would be a problem if the record is packed.
      EXPECT_EQ(+r.iMoreBlocks, iMore);
      EXPECT_EQ(+r.wLength, wLength);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.abData), sData.size()), sData);
    });
  };
  // Case 3 places its two texts by selector: 1, 4 and 21 fill the first pair of fields, 0 and 13
  // the second, and the other pair goes out empty. An unmapped selector there (16, 22, -1) sends
  // one empty field and no texts, while cases 4, 5, 6 and 8 leave the word out and still send the
  // texts. Case 2 turns 7 into 0x0000.
  const std::vector<stCaseCheck> cases = {
      {1, Block(0), {W(0x0802), W(0x0000)}, {}, {}},
      {1, Block(1), {W(0x0802), W(0x0001)}, {"ABCDEFG", "S", "line one", "", "line two"},
       Record<stReportReply>([](const stReportReply& r) {
         // Data field 1 is cut to four characters, field 2 is the flag (S gives 1, N gives 0), and
         // each later field becomes a line with a newline, so the empty one still leaves a blank
         // line.
         EXPECT_EQ(SLOT_TEXT(r, szData1), "ABCD");
         EXPECT_EQ(+r.iMoreBlocks, 1);
         EXPECT_EQ(SLOT_TEXT(r, szText), "line one\n\nline two\n");
       })},
      {1, Block(3), {W(0x0802), W(0x0003)}, {"X", "N", std::string(600, 'L')},
       Record<stReportReply>([](const stReportReply& r) {
         EXPECT_EQ(+r.iMoreBlocks, 0);
         EXPECT_EQ(SLOT_TEXT(r, szText), std::string(511, 'L') + "\n") << "a line keeps 511";
       })},
      {1, Block(2), {W(0x0802), ""}, {}, {}},
      {2, Block(3, {"01012026", "120000"}), {W(0x0801), W(0x0003), "01012026", "120000"}, {"0042"},
       Record<stTextReply>([](const stTextReply& r) { EXPECT_EQ(SLOT_TEXT(r, szText), "0042"); })},
      {2, Block(7, {"", ""}), {W(0x0801), W(0x0000), "", ""}, {}, {}},
      {3, Block(0, {"01012026", "31012026"}), {W(0x0910), W(0x0001), "", "", "01012026", "31012026"},
       {}, {}},
      {3, Block(1, {"1", "5"}), {W(0x0910), W(0x0000), "1", "5", "", ""}, {}, {}},
      {3, Block(4, {"1", "5"}), {W(0x0910), W(0x0008), "1", "5", "", ""},
       {"line a", std::string(1100, 'b'), "S"},
       Record<stMemoryReadingReply>([](const stMemoryReadingReply& r) {
         // Here the flag is the last field and the lines come before it. A line keeps 1024
         // characters, twice the room of case 1, so 76 of the 1100 are dropped.
         EXPECT_EQ(SLOT_TEXT(r, szText), "line a\n" + std::string(1024, 'b') + "\n");
         EXPECT_EQ(+r.iMoreBlocks, 1);
       })},
      {3, Block(13, {"a", "b"}), {W(0x0910), W(0x001D), "", "", "a", "b"}, {}, {}},
      {3, Block(21, {"a", "b"}), {W(0x0910), W(0x001E), "a", "b", "", ""}, {}, {}},
      {3, Block(16, {"a", "b"}), {W(0x0910), ""}, {}, {}},
      {3, Block(22, {"a", "b"}), {W(0x0910), ""}, {}, {}},
      {3, Block(-1, {"a", "b"}), {W(0x0910), ""}, {}, {}},
      {4, Block(0, {"REC"}), {W(0x0911), W(0x0000), "REC"}, {"513", "2", "70000", "4", kBinary},
       Record<stBinaryMemoryReply>([](const stBinaryMemoryReply& r) {
         // Selector 0 reads three numbers, then the length, then the bytes. 70000 would not fit in
         // 16 bits.
         EXPECT_EQ(+r.wFirst, 513);
         EXPECT_EQ(+r.wSecond, 2);
         EXPECT_EQ(+r.iThird, 70000);
         EXPECT_EQ(+r.wLength, 4);
         EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.abData), 4), kBinary);
       })},
      {4, Block(2, {"REC"}), {W(0x0911), W(0x0002), "REC"}, {"3", "abc"},
       Record<stBinaryMemoryReply>([](const stBinaryMemoryReply& r) {
         EXPECT_EQ(+r.wLength, 3);
         EXPECT_EQ(+r.wFirst, 0) << "the numbers are not read";
         EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.abData), 3), "abc");
       })},
      {4, Block(1, {"REC"}), {W(0x0911), W(0x0001), "REC"}, {"3", "abc"},
       Record<stBinaryMemoryReply>([](const stBinaryMemoryReply& r) {
         // The answer is the same as for selector 2, but selector 1 takes no data from it, so the
         // numbers keep the zeros the record started with.
         EXPECT_EQ(+r.wFirst, 0);
         EXPECT_EQ(+r.wLength, 0);
       })},
      {4, Block(3, {"X"}), {W(0x0911), "X"}, {}, {}},
      {5, Block(10, {"1", "2"}), {W(0x0940), W(0x0011), "1", "2"}, {"S", "4", kBinary},
       detailTape(1, 4, kBinary)},
      {5, Block(7, {"a", "b"}), {W(0x0940), "a", "b"}, {"N", "1", "z"}, detailTape(0, 1, "z")},
      {6, Block(8, {"01012026", "02012026"}), {W(0x0942), W(0x0031), "01012026", "02012026"},
       {"S", "2", "xy"},
       Record<stDetailTapeDayReply>([](const stDetailTapeDayReply& r) {
         EXPECT_EQ(+r.iMoreBlocks, 1);
         EXPECT_EQ(+r.wLength, 2);
         EXPECT_EQ(r.abData[0], 'x');
       })},
      {6, Block(10, {"a", "b"}), {W(0x0942), W(0x0021), "a", "b"}, {}, {}},
      {6, Block(2, {"a", "b"}), {W(0x0942), "a", "b"}, {}, {}},
      {7, Block(0), {W(0x0805), W(0x0000)}, {}, {}},
      {8, Block(12, {"0001", "0009"}), {W(0x0943), W(0x0013), "0001", "0009"}, {"N", "0", ""},
       detailTape(0, 0, "")},
      {8, Block(11, {"a", "b"}), {W(0x0943), "a", "b"}, {}, {}},
      {9, Block(2, {"a", "b", "c"}), {W(0x0941), W(0x0002), "a", "b", "c"}, {"S", "1", "q"},
       detailTape(1, 1, "q")},
      {10, Block(1), {W(0x0803), W(0x0001)}, {}, {}},
      {10, Block(5), {W(0x0803), ""}, {}, {}},
  };
  // The 0x00 replaces the usual 0xEE filling: appended text needs an area that starts as an empty
  // string, and the rows above expect 0 in numbers that are not read.
  RunTable(3, cases, 0x00);
}

TEST_F(CommandGroup3Test, SimplifiedFirstBlocksRewriteTheirLines) {
  m_sim.SetDefaultReply(CannedReply({"LEITURA X", "xx SIMPLIFICADA yy", "other", "N"}));
  // The whole line around the word is replaced, so xx and yy vanish, and an extra newline follows.
  // The closing N is the flag and does not appear in the text.
  const std::string kRewritten =
      "LEITURA X\n                     SIMPLIFICADA                       \n\nother\n";
  const std::string kPlain = "LEITURA X\nxx SIMPLIFICADA yy\nother\n";
  const std::pair<int32_t, std::string> cases[] = {
      {8, kRewritten}, {10, kRewritten}, {18, kRewritten}, {20, kRewritten},
      {9, kPlain},     {0, kPlain},      {4, kPlain},
  };
  for (const auto& [iSelector, sExpected] : cases) {
    SCOPED_TRACE(iSelector);
    stTextParams block = Block(iSelector, {"1", "2"});
    // A new zeroed record for each selector keeps the text of the previous one out of the
    // comparison.
    std::vector<uint8_t> record(sizeof(stMemoryReadingReply), 0);
    EXPECT_EQ(Run(3, 3, &block, record), kLinkOk);
    const auto& r = *reinterpret_cast<const stMemoryReadingReply*>(record.data());
    EXPECT_EQ(SLOT_TEXT(r, szText), sExpected);
  }
}

TEST_F(CommandGroup3Test, MemoryReadingOfSixFieldsTakesFieldSixAsTheFlag) {
  // Five fields come before the data, so this single one is field six. It is also the last, hence
  // the flag, and no line is left for the text.
  m_sim.SetDefaultReply(CannedReply({"S"}));
  stTextParams block = Block(4, {"1", "2"});
  std::vector<uint8_t> record(sizeof(stMemoryReadingReply), 0);
  EXPECT_EQ(Run(3, 3, &block, record), kLinkOk);
  const auto& r = *reinterpret_cast<const stMemoryReadingReply*>(record.data());
  EXPECT_EQ(SLOT_TEXT(r, szText), "");
  EXPECT_EQ(+r.iMoreBlocks, 1);
}

TEST_F(CommandGroup3Test, BlocksAppendToTheAreaAndNeverPassIt) {
  // Blocks accumulate in the report area; what does not fit is cut and the result says so.
  m_sim.SetDefaultReply(CannedReply({"X", "S", "0123456789"}));
  stTextParams block = Block(1);
  std::vector<uint8_t> record(sizeof(stReportReply), 0);
  // A view of the record's bytes, so it shows the effect of each later Run.
  auto& r = *reinterpret_cast<stReportReply*>(record.data());
  EXPECT_EQ(Run(3, 1, &block, record), kLinkOk);
  EXPECT_EQ(Run(3, 1, &block, record), kLinkOk);
  EXPECT_EQ(SLOT_TEXT(r, szText), "0123456789\n0123456789\n");
  // Leaves room for four characters and the terminator. Of the eleven to be appended, ten digits
  // and a newline, 0123 fits and the rest is lost, yet the flag is still set.
  std::memset(r.szText, 'a', sizeof r.szText - 5);
  r.szText[sizeof r.szText - 5] = '\0';
  EXPECT_EQ(Run(3, 1, &block, record), kLinkOverflow);
  EXPECT_EQ(SLOT_TEXT(r, szText), std::string(sizeof r.szText - 5, 'a') + "0123");
  EXPECT_EQ(+r.iMoreBlocks, 1);

  // Lines a simplified reading lengthens cannot pass the memory-reading area either.
  std::vector<std::string> lines(900, "LEITURA");
  lines.push_back("S");
  m_sim.SetDefaultReply(CannedReply(lines));
  block = Block(8, {"01012026", "02012026"});
  std::vector<uint8_t> reading(sizeof(stMemoryReadingReply), 0);
  EXPECT_EQ(Run(3, 3, &block, reading), kLinkOverflow);
  const auto& m = *reinterpret_cast<const stMemoryReadingReply*>(reading.data());
  // strnlen is bounded by the area, so a missing terminator would show as the full size instead of
  // one less.
  EXPECT_EQ(strnlen(m.szText, sizeof m.szText), sizeof m.szText - 1);
  EXPECT_EQ(+m.iMoreBlocks, 1);
}

TEST_F(CommandGroup3Test, DataLongerThanItsAreaIsCutAndSaysSo) {
  m_sim.SetDefaultReply(CannedReply({"S", "5000", std::string(5000, 'd')}));
  stTextParams block = Block(1, {"01012026", "02012026"});
  std::vector<uint8_t> record(sizeof(stDetailTapeDayReply), 0);
  EXPECT_EQ(Run(3, 6, &block, record), kLinkOverflow);
  const auto& r = *reinterpret_cast<const stDetailTapeDayReply*>(record.data());
  // After kLinkOverflow the length can exceed the area, so code that reads abData has to stop at
  // the smaller of the two.
  EXPECT_EQ(+r.wLength, 5000) << "as the printer declares it";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.abData), sizeof r.abData),
            std::string(sizeof r.abData, 'd'));
}

TEST_F(CommandGroup3Test, MissingFieldsLeaveTheResultAndClearTheFlag) {
  m_sim.SetDefaultReply(CannedReply({}));
  stTextParams block = Block(1, {"a", "b"});
  // The 0xEE filling tells the two slots apart: the flag is written as 0, while the length keeps
  // its two filling bytes.
  std::vector<uint8_t> record(sizeof(stDetailTapeReply), 0xEE);
  EXPECT_EQ(Run(3, 5, &block, record), kLinkOk);
  const auto& r = *reinterpret_cast<const stDetailTapeReply*>(record.data());
  EXPECT_EQ(+r.iMoreBlocks, 0) << "no field, no further block";
  EXPECT_EQ(+r.wLength, 0xEEEE);

  // In case 1 the flag is the second data field, so with one field it is missing: it is cleared
  // and the result stays kLinkOk.
  m_sim.SetDefaultReply(CannedReply({"X"}));
  std::vector<uint8_t> report(sizeof(stReportReply), 0xEE);
  block = Block(1);
  EXPECT_EQ(Run(3, 1, &block, report), kLinkOk);
  EXPECT_EQ(+reinterpret_cast<const stReportReply*>(report.data())->iMoreBlocks, 0);
}

TEST_F(CommandGroup3Test, WithoutBlockEachCaseSendsWhatItsRowSays) {
  struct stCase {
    int32_t iGroup;
    int32_t iCase;
    int iResult;
    std::vector<std::string> request;  // empty: nothing sent
  };
  // The defaults differ: cases 1 and 10 send 0x0000, 3 and 7 an empty field. Numbers outside the
  // group's cases return 0 in group 3 but 1 in group 9; nothing is sent in either.
  const stCase cases[] = {
      {3, 1, 0, {W(0x0802), W(0x0000)}}, {3, 3, 0, {W(0x0910), ""}},
      {3, 7, 0, {W(0x0805), ""}},        {3, 10, 0, {W(0x0803), W(0x0000)}},
      {3, 2, kLinkNullData, {}},         {3, 4, kLinkNullData, {}},
      {3, 5, kLinkNullData, {}},         {3, 6, kLinkNullData, {}},
      {3, 8, kLinkNullData, {}},         {3, 9, kLinkNullData, {}},
      {3, 0, 0, {}},                     {3, 11, 0, {}},
      {9, 1, kLinkNullData, {}},         {9, 2, 1, {}},
      {9, 0, 1, {}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.iGroup) + "/" + std::to_string(c.iCase));
    std::vector<uint8_t> record(sizeof(stReply));
    EXPECT_EQ(Run(c.iGroup, c.iCase, static_cast<const stTextParams*>(nullptr), record),
              c.iResult);
    std::vector<stSimRequest> requests = m_sim.Requests();
    if (c.request.empty()) {
      EXPECT_TRUE(requests.empty());
    } else {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].fields, c.request) << ShowFields(requests[0].fields);
    }
  }
}

TEST_F(CommandGroup3Test, ResetSendsItsCodeAndReadsTheWords) {
  // Selector 5 does not reach the request, which carries 0x0000, although a null block is refused
  // for this case.
  const std::vector<stCaseCheck> cases = {
      {1, Block(5), {W(0x0210), W(0x0000)}, {"ignored"}, {}},
  };
  RunTable(9, cases);
}

}  // namespace
}  // namespace norvane::test
