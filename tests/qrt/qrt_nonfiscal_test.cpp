// Group 2 of the QRT/ECF set against the simulator: every command's request as the printer
// receives it (the explicit-length line and printer data included) and the replies read into
// each command's slots within their sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/link_api.h"
#include "qrt_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using QrtNonFiscalTest = CQrtCommandTest;

// At this level the fields are sent as they are given, with no checks on their values and no
// lookup of payments; those belong to the operations built on these commands.
TEST_F(QrtNonFiscalTest, RequestsOfTheNonFiscalDocuments) {
  struct stCase {
    int32_t iCode;
    stQrtParams params;
    uint8_t bCode;
    std::vector<std::string> fields;
  };
  stQrtParams line = QrtParams({});
  // The explicit length decides what is sent, not the terminating zero, so "Linh" goes out.
  line.aField[0] = {"Linha 1234", 4};  // 10 characters, 4 sent
  // The literal is split because a hex escape takes every hex digit that follows: "\x1CB" would be
  // read as one escape. The data are the five bytes 41 00 1B 1C 42.
  static const char kData[] = "A\0\x1B\x1C" "B";
  stQrtParams data = QrtParams({});
  data.aField[0] = {kData, 5};
  stQrtParams closing = QrtParams({"1"});
  // The line end stays CR LF here; turning it into a single LF is the work of the voucher close
  // operation.
  closing.aField[1] = {"Volte\r\n", 7};
  // The command numbers do not map one to one to the codes sent: 2 and 13 both go out as 0x09.
  const stCase cases[] = {
      {1, QrtParams({"1", "2", "3", "1", "123", "Ana", "Rua"}), 0x08,
       {"1", "2", "3", "1", "123", "Ana", "Rua"}},
      {2, line, 0x09, {"Linh"}},
      {3, QrtParams({"0"}), 0x0A, {"0"}},
      {4, QrtParams({"2"}), 0x0C, {"2"}},
      {5, QrtParams({"7", "123", "Ana", "Rua"}), 0x0D, {"7", "123", "Ana", "Rua"}},
      {6, QrtParams({}), 0x0E, {}},
      {7, QrtParams({}), 0x0F, {}},
      {8, QrtParams({"", "", ""}), 0x10, {"", "", ""}},
      {9, QrtParams({"3", "1000"}), 0x11, {"3", "1000"}},
      {10, closing, 0x12, {"1", "Volte\r\n"}},
      {11, QrtParams({"1", "2", "500", "0", "x"}), 0x13, {"1", "2", "500", "0", "x"}},
      {12, QrtParams({"2", "2500", "troco"}), 0x17, {"2", "2500", "troco"}},
      {13, data, 0x09, {std::string(kData, 5)}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE("command 2/" + std::to_string(c.iCode));
    // One record serves all thirteen commands. Its eight slots take 446 bytes after the head, more
    // than the 441 of the whole closing reply, so none can write past it.
    stQrtPaymentCancelReply reply{};
    // The two opens, 4 and 8, run with class 10, the others with 0.
    EXPECT_EQ(Run(2, c.iCode, &c.params, &reply, c.iCode == 4 || c.iCode == 8 ? 10 : 0),
              kLinkOk);
    stSimRequest request = OnlyRequest();
    EXPECT_EQ(request.bQrtCode, c.bCode);
    EXPECT_EQ(request.bQrtOption, 0x00);
    EXPECT_EQ(request.qrtFields, c.fields);
    EXPECT_EQ(request.sUnterminated, "");
  }
  // The printer data on the wire: the zero byte as it is, 1B and 1C escaped.
  stQrtHead head{};
  ASSERT_EQ(Run(2, 13, &data, &head), kLinkOk);
  // After the code 09 and the option 00, five data bytes become seven, as 1B and 1C each get a 1B
  // in front. The last 1C is not escaped: it ends the field.
  EXPECT_EQ(WirePayload(OnlyRequest()), "09 00 41 00 1B 1B 1B 1C 42 1C");
  // A length below 0 is refused by the link: nothing goes out.
  line.aField[0].iLength = -1;
  // A negative length gives the same link result as data that are too long.
  EXPECT_EQ(Run(2, 2, &line, &head), kLinkOverflow);
  EXPECT_TRUE(m_sim.Received().empty());
}

TEST_F(QrtNonFiscalTest, SlotRepliesAreReadIntoTheirSizes) {
  struct stCase {
    int32_t iCode;
    size_t nRecord;
    std::vector<size_t> slots;
    std::vector<std::string> texts;
    std::vector<std::string> expected;
  };
  // Each text is exactly one byte shorter than its slot in command 11, so it fills the slot up to
  // the terminating zero without being cut.
  const std::vector<std::string> kEight = {
      "123456789", "ABCDEFGHIJKLMNO", "20261214235901", "01234567890123456789",
      std::string(40, 'a'), std::string(40, 'b'), std::string(260, 'c'), std::string(40, 'd')};
  // Commands may share a record and fill only part of it: 5 fills six slots of the voucher record
  // where 1 fills seven, and 3 fills three of the document record where 12 fills four.
  const stCase cases[] = {
      {1, sizeof(stQrtVoucherReply), {10, 16, 15, 21, 3, 3, 3},
       {"123456789", "ABCDEFGHIJKLMNO", "20261214235901", "01234567890123456789", "01", "02",
        "03"},
       {"123456789", "ABCDEFGHIJKLMNO", "20261214235901", "01234567890123456789", "01", "02",
        "03"}},
      // Cut to the three-byte slots.
      {1, sizeof(stQrtVoucherReply), {10, 16, 15, 21, 3, 3, 3},
       {"1", "2", "3", "4", "5678", "9", "ABC"}, {"1", "2", "3", "4", "56", "9", "AB"}},
      {3, sizeof(stQrtDocumentReply), {10, 16, 15}, {"1", "2", "3"}, {"1", "2", "3"}},
      {5, sizeof(stQrtVoucherReply), {10, 16, 15, 21, 3, 3}, {"1", "2", "3", "4", "5", "6"},
       {"1", "2", "3", "4", "5", "6"}},
      {9, sizeof(stQrtNonFiscalItemReply), {4, 14}, {"003", "1000"}, {"003", "1000"}},
      {11, sizeof(stQrtPaymentCancelReply), {10, 16, 15, 21, 41, 41, 261, 41}, kEight, kEight},
      {12, sizeof(stQrtDocumentReply), {10, 16, 15, 21}, {"a", "b", "c", "d"},
       {"a", "b", "c", "d"}},
  };
  stQrtParams params = QrtParams({"1", "1", "1", "1", "1", "1", "1"});
  for (const stCase& c : cases) {
    SCOPED_TRACE("command 2/" + std::to_string(c.iCode) + " " + c.texts[0]);
    stSimQrtReply answer;
    answer.texts = c.texts;
    m_sim.SetQrtDefaultReply(answer);
    // The 0xEE filling makes a write beyond the record's size visible in the guard check at the
    // end.
    stGuardedRecord record(c.nRecord, 0xEE);
    EXPECT_EQ(RunRecord(2, c.iCode, &params, record.Data(), c.nRecord), kLinkOk);
    // The slots follow the head without gaps, so each offset is the sum of the sizes before it:
    // for command 1 they start 0, 10, 26, 41, 62, 65 and 68 bytes after the head.
    size_t nOffset = sizeof(stQrtHead);
    for (size_t i = 0; i < c.slots.size(); ++i) {
      EXPECT_EQ(record.Text(nOffset), c.expected[i]) << "slot " << i;
      nOffset += c.slots[i];
    }
    // Not an equality, since a command that fills only part of its record ends before the record
    // does.
    EXPECT_LE(nOffset, c.nRecord);
    EXPECT_TRUE(record.bGuardIntact(0xEE));
  }
}

TEST_F(QrtNonFiscalTest, ClosingTheVoucherFillsTheLists) {
  stSimQrtReply answer;
  // Three document texts, then one group of four per payment: 01, T1, 1500, F and 02, T2, 250, N.
  answer.texts = {"000124", "CCF", "20261214", "01", "T1", "1500", "F", "02", "T2", "250", "N"};
  m_sim.SetQrtReply(0x12, answer);
  stQrtParams params = QrtParams({"1"});
  params.aField[1] = {"Obrigado", 8};
  stGuardedRecord record(441, 0xEE);
  EXPECT_EQ(RunRecord(2, 10, &params, record.Data(), 441), kLinkOk);
  EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szField10)), "000124");
  // The first list takes the first value of each group, the second list the second, and so on,
  // with a bar after the last value too. The values stay as the printer sent them; payment
  // positions are not translated here.
  EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szList1)), "01|02|");
  EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szList2)), "T1|T2|");
  EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szList3)), "1500|250|");
  EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szList4)), "F|N|");
  EXPECT_TRUE(record.bGuardIntact(0xEE));
}

}  // namespace
}  // namespace norvane::test
