// Groups 1 and 3 of the QRT/ECF set against the simulator: every command's request as the
// printer receives it, the replies read into each command's slots within their sizes, the lists
// of the closing command, and the readings that answer in blocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "crypto/crypto_test_support.h"
#include "link/link_api.h"
#include "qrt/qrt_text.h"
#include "qrt_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using QrtTicketTest = CQrtCommandTest;

// One row of the request table: command iGroup/iCode, run with params, must reach the printer with
// command byte bCode and exactly these fields. The params point at text owned elsewhere, so that
// text has to outlive the table.
struct stRequestCase {
  int32_t iGroup, iCode;
  stQrtParams params;
  uint8_t bCode;
  std::vector<std::string> fields;
};

TEST_F(QrtTicketTest, RequestsOfTheFiscalTicketAndTheReports) {
  static const char kMessage[] = "Obrigado\0\r\nvolte";  // any byte, a zero included
  stQrtParams closing = QrtParams({"2", "0"});
  // The length is counted by hand, 8 + 1 + 2 + 5 = 16, without the literal's own terminator. It
  // has to be given because the text holds a zero byte, at which a string length would stop after
  // 8; change it together with kMessage.
  closing.aField[2] = {kMessage, 16};
  std::vector<std::string> items9 = {"789", "Cafe", "T01", "UN", "1000", "3", "250", "2", "A"};
  std::vector<std::string> detailed(21);
  // Every field gets a different text, f1 to f21, so a swapped, dropped or repeated field shows up
  // in the comparison.
  for (size_t i = 0; i < detailed.size(); ++i) detailed[i] = "f" + std::to_string(i + 1);
  stQrtParams detailedParams;
  for (size_t i = 0; i < detailed.size(); ++i) {
    // Only the pointer is stored: detailed must not be resized or changed until the last Run that
    // uses these params. The same holds for cfe and items9 below.
    detailedParams.aField[i].pszText = detailed[i].c_str();
  }
  std::vector<std::string> cfe = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  stQrtParams cfeParams;
  for (size_t i = 0; i < cfe.size(); ++i) cfeParams.aField[i].pszText = cfe[i].c_str();
  stQrtParams itemParams;
  for (size_t i = 0; i < items9.size(); ++i) itemParams.aField[i].pszText = items9[i].c_str();

  // The command byte cannot be worked out from the command number: 1/5 is 0x05, but 1/6 is 0x07
  // and 1/7 jumps to 0x1B. Each row therefore spells it out.
  const stRequestCase cases[] = {
      {1, 1, QrtParams({"12345678909", "Ana", "Rua 1"}), 0x01, {"12345678909", "Ana", "Rua 1"}},
      {1, 2, itemParams, 0x02, items9},
      {1, 3, QrtParams({"4"}), 0x03, {"4"}},
      {1, 4, QrtParams({"1", "1500", "0", "Dinheiro", "0"}), 0x04,
       {"1", "1500", "0", "Dinheiro", "0"}},
      {1, 5, closing, 0x05, {"2", "0", std::string(kMessage, 16)}},
      {1, 6, QrtParams({"123"}), 0x07, {"123"}},
      {1, 7, QrtParams({"0", "1", "50", "3"}), 0x1B, {"0", "1", "50", "3"}},
      {1, 8, QrtParams({"1", "3"}), 0x1C, {"1", "3"}},
      {1, 9, QrtParams({"0", "0", "100"}), 0x1D, {"0", "0", "100"}},
      {1, 10, QrtParams({"1"}), 0x1E, {"1"}},
      {1, 11, QrtParams({}), 0x1F, {}},
      {1, 12, QrtParams({"2", "500"}), 0x97, {"2", "500"}},
      {1, 13, cfeParams, 0x9C, cfe},
      {1, 14, detailedParams, 0x9D, detailed},
      {3, 1, QrtParams({"1"}), 0x14, {"1"}},
      {3, 2, QrtParams({"141226", "235900", "0"}), 0x15, {"141226", "235900", "0"}},
      {3, 3, QrtParams({"0", "1", "0", "010126", "311226"}), 0x16,
       {"0", "1", "0", "010126", "311226"}},
      {3, 4, QrtParams({"000123"}), 0x23, {"000123"}},
      {3, 5, QrtParams({"2", "1", "9"}), 0x64, {"2", "1", "9"}},
  };
  for (const stRequestCase& c : cases) {
    SCOPED_TRACE("command " + std::to_string(c.iGroup) + "/" + std::to_string(c.iCode));
    // make_unique value-initialises a new reply for each row, so nothing carries over from the
    // command before.
    auto reply = std::make_unique<stQrtReply>();
    EXPECT_EQ(Run(c.iGroup, c.iCode, &c.params, reply.get()), kLinkOk);
    stSimRequest request = OnlyRequest();
    EXPECT_EQ(request.bQrtCode, c.bCode);
    EXPECT_EQ(request.bQrtOption, 0x00);
    // Whole vectors are compared, so a surplus trailing field fails as well as a missing one, and
    // the closing text must arrive with all 16 bytes, its zero included.
    EXPECT_EQ(request.qrtFields, c.fields);
    EXPECT_EQ(request.sUnterminated, "");
  }

  // 1/11 has no field: its code is escaped on the wire.
  stQrtParams none = QrtParams({});
  stQrtHead head{};
  ASSERT_EQ(Run(1, 11, &none, &head), kLinkOk);
  // 1B is the escape in front of the code 1F, and 00 is the option byte. With no fields nothing
  // follows, not even a 1C.
  EXPECT_EQ(WirePayload(OnlyRequest()), "1B 1F 00");
  // A negative number prepared for 1/3 travels as one empty field (the code 03 is escaped).
  char szItem[12] = {};
  // Twelve bytes hold the longest 32-bit number, "-2147483648", which is 11 characters plus the
  // terminator.
  vIntToText(-5, szItem);
  stQrtParams negative = QrtParams({szItem});
  ASSERT_EQ(Run(1, 3, &negative, &head), kLinkOk);
  // The closing 1C is what tells one empty field from no field at all: without it this payload
  // would end at the option byte, as that of 1/11 does.
  EXPECT_EQ(WirePayload(OnlyRequest()), "1B 03 00 1C");
}

// For each row the simulator is given the reply fields, the command fills a guarded record, and
// the slots are then read back at offsets added up from their capacities.
TEST_F(QrtTicketTest, SlotRepliesAreReadIntoTheirSizes) {
  CCapturedLog log(m_env);
  struct stCase {
    int32_t iGroup, iCode;
    size_t nRecord;
    std::vector<size_t> slots;  // capacities, terminator included
    std::vector<std::string> texts;
    std::vector<std::string> expected;
  };
  // A slot of n bytes keeps n - 1 characters: "1234567890XX" in the slot of 10 becomes
  // "123456789", and thirty z in the slot of 21 become twenty. The 3/2 row sends two fields for a
  // single slot, and the second must leave no trace past the record.
  const stCase cases[] = {
      {1, 1, sizeof(stQrtDocumentReply), {10, 16, 15, 21},
       {"123456789", "ABCDEFGHIJKLMNO", "20261214235901", "01234567890123456789"},
       {"123456789", "ABCDEFGHIJKLMNO", "20261214235901", "01234567890123456789"}},
      // Longer fields are cut to their slots.
      {1, 1, sizeof(stQrtDocumentReply), {10, 16, 15, 21},
       {"1234567890XX", "ABCDEFGHIJKLMNOPQ", "x", std::string(30, 'z')},
       {"123456789", "ABCDEFGHIJKLMNO", "x", std::string(20, 'z')}},
      {1, 2, sizeof(stQrtItemReply), {4, 9, 14}, {"007", "12345678", "1234567890123"},
       {"007", "12345678", "1234567890123"}},
      {1, 4, sizeof(stQrtAmountReply), {14}, {"0000000001500"}, {"0000000001500"}},
      {1, 7, sizeof(stQrtAmountReply), {14, 14}, {"50", "1450"}, {"50", "1450"}},
      {1, 14, sizeof(stQrtItemReply), {4, 9, 14}, {"8", "9", "10"}, {"8", "9", "10"}},
      {3, 2, sizeof(stQrtReductionReply), {9}, {"14122026", "extra"}, {"14122026"}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE("command " + std::to_string(c.iGroup) + "/" + std::to_string(c.iCode) + " " +
                 c.texts[0]);
    stSimQrtReply answer;
    answer.texts = c.texts;
    answer.wReplyType = 0;
    answer.wStateFlags = 160;
    m_sim.SetQrtDefaultReply(answer);
    // Twenty-one fields are as many as 1/14 takes in the request test, so one parameter set serves
    // every row; the request itself is not checked here.
    stQrtParams params = QrtParams({"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1",
                                    "1", "1", "1", "1", "1", "1", "1", "1"});
    // The 0xEE given here is the same value passed to bGuardIntact after the call; the two must
    // stay equal.
    stGuardedRecord record(c.nRecord, 0xEE);
    EXPECT_EQ(RunRecord(c.iGroup, c.iCode, &params, record.Data(), c.nRecord), kLinkOk);
    // The slots follow the head without gaps, so each offset is the sum of the capacities before
    // it: in the 1/1 rows the third slot starts 10 + 16 = 26 bytes after the head.
    size_t nOffset = sizeof(stQrtHead);
    for (size_t i = 0; i < c.slots.size(); ++i) {
      EXPECT_EQ(record.Text(nOffset), c.expected[i]) << "slot " << i;
      nOffset += c.slots[i];
    }
    // At most, not equal: 1/4 and 1/7 share stQrtAmountReply, but the 1/4 row lists only one slot
    // of 14 where 1/7 lists two.
    EXPECT_LE(nOffset, c.nRecord);
    EXPECT_TRUE(record.bGuardIntact(0xEE));
    stQrtHead head;
    // The record is raw bytes, so the head is copied out instead of being read through a cast
    // pointer, which would depend on alignment.
    std::memcpy(&head, record.Data(), sizeof head);
    // 0x00A0 is the 160 put into the answer above.
    EXPECT_EQ(head.wStateFlags, 0x00A0);
    EXPECT_EQ(head.wReturnCode, 0x0000);
  }
  // The message comes from the second row: reply fields are numbered from 10, and the first one
  // there has 12 bytes of which 9 fit.
  EXPECT_NE(log.Text().find("Campo 10 da resposta cortado em 9 dos seus 12 bytes"),
            std::string::npos);
  // The item reply where the command reads three fields and the reply has two: 11.
  stSimQrtReply shortAnswer;
  shortAnswer.texts = {"1", "2"};
  m_sim.SetQrtReply(0x02, shortAnswer);
  stQrtParams params = QrtParams({"", "", "", "", "", "", "", "", ""});
  stQrtItemReply item{};
  EXPECT_EQ(Run(1, 2, &params, &item), kLinkFieldNumber);
  // The fields that did arrive are stored although the command returns an error: "1" is field 10,
  // "2" is field 11, and only field 12 is absent.
  EXPECT_STREQ(item.szField11, "2");
}

// A closing reply: the three slots, then the groups of four fields.
stSimQrtReply ClosingAnswer(const std::vector<std::string>& groupFields) {
  stSimQrtReply answer;
  answer.texts = {"000123", "CCF", "20261214"};
  answer.texts.insert(answer.texts.end(), groupFields.begin(), groupFields.end());
  return answer;
}

// The reply is turned on its side: the first field of every group goes to list 1, the second to
// list 2 and so on, each entry followed by "|".
TEST_F(QrtTicketTest, ClosingListsTakeTheReplyFourFieldsAtATime) {
  struct stCase {
    const char* szName;
    std::vector<std::string> groupFields;
    std::string asList[4];
    int iResult = kLinkOk;
  };
  // The names give the number of the last field, counted from 10, so "twelve fields" is the three
  // slots alone and "sixteen" adds one group. Nineteen leaves three fields over, which are
  // dropped. In the twenty row an empty second field still writes its "|", giving "T1||", so entry
  // n of each list belongs to group n.
  const stCase cases[] = {
      {"twelve fields", {}, {"", "", "", ""}},
      // Up to fifteen fields there is no whole group: nothing is read past field 12.
      {"thirteen fields", {"01"}, {"", "", "", ""}},
      {"fourteen fields", {"01", "T1"}, {"", "", "", ""}},
      {"fifteen fields", {"01", "T1", "1500"}, {"", "", "", ""}},
      {"sixteen fields", {"01", "T1", "1500", "F"}, {"01|", "T1|", "1500|", "F|"}},
      {"nineteen fields",
       {"01", "T1", "1500", "F", "02", "T2", "700"}, {"01|", "T1|", "1500|", "F|"}},
      {"twenty fields",
       {"01", "T1", "1500", "F", "02", "", "12345678901234", "N"},
       {"01|02|", "T1||", "1500|12345678901234|", "F|N|"}},
      {"entries cut to their widths",
       {"ABCDE", "T1", "123456789012345678", "FFFF"}, {"ABC|", "T1|", "12345678901234|", "FFF|"}},
  };
  stQrtParams params = QrtParams({"1", "0"});
  params.aField[2] = {"Volte sempre", 12};
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    m_sim.SetQrtReply(0x05, ClosingAnswer(c.groupFields));
    stGuardedRecord record(441, 0xEE);
    // No row sets iResult, so an unfinished group is expected to end in kLinkOk, not in an error.
    EXPECT_EQ(RunRecord(1, 5, &params, record.Data(), 441), c.iResult);
    EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szField10)), "000123");
    EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szField11)), "CCF");
    EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szField12)), "20261214");
    EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szList1)), c.asList[0]);
    EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szList2)), c.asList[1]);
    EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szList3)), c.asList[2]);
    EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szList4)), c.asList[3]);
    EXPECT_TRUE(record.bGuardIntact(0xEE));
  }
}

TEST_F(QrtTicketTest, ClosingListsStopWhenFullAndLeaveAnUnfinishedGroupUnread) {
  CCapturedLog log(m_env);
  // Eleven whole groups where a 41-byte list holds ten entries of three characters, then a
  // group the reply ends inside: it is no group, so nothing is read for it.
  std::vector<std::string> groupFields;
  std::string sTen;
  // The entries E10 to E20 take four characters with their "|", so ten fill 40 bytes and the
  // terminator the 41st. The eleventh, E20, is sent but left out of the expected text.
  for (int k = 0; k < 11; ++k) {
    std::string sEntry = "E" + std::to_string(10 + k);
    groupFields.insert(groupFields.end(), {sEntry, "T", "1", "F"});
    if (k < 10) sTen += sEntry + "|";
  }
  groupFields.insert(groupFields.end(), {"X", "Y"});
  m_sim.SetQrtReply(0x05, ClosingAnswer(groupFields));
  stQrtParams params = QrtParams({"1", "0"});
  params.aField[2] = {"", 0};
  stGuardedRecord record(sizeof(stQrtClosingReply), 0xEE);
  EXPECT_EQ(RunRecord(1, 5, &params, record.Data(), record.nSize), kLinkOk);
  EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szList1)), sTen);
  EXPECT_EQ(sTen.size(), 40u);
  // The lists stay aligned: every list holds the same ten groups.
  EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szList2)), "T|T|T|T|T|T|T|T|T|T|");
  EXPECT_EQ(record.Text(offsetof(stQrtClosingReply, szList3)), "1|1|1|1|1|1|1|1|1|1|");
  EXPECT_TRUE(record.bGuardIntact(0xEE));
  std::string sLog = log.Text();
  EXPECT_NE(sLog.find("Listas do fechamento cheias: grupos da resposta a partir do 11 deixados de "
                      "fora"),
            std::string::npos);
  // First and last occurrence being the same place proves a single message; the check before it
  // rules out that both searches found nothing.
  EXPECT_EQ(sLog.find("Listas do fechamento cheias"), sLog.rfind("Listas do fechamento cheias"))
      << "logged once";
}

TEST_F(QrtTicketTest, ReadingsAnswerInBlocksOfField10) {
  auto block = [](const std::string& sText) {
    stSimQrtReply reply;
    reply.texts = {sText};
    return reply;
  };
  // Each block's field 10 less the printer's last byte.
  m_sim.SetQrtReply(0x14, block("one~"));
  m_fake.QueueFurtherBlocks({block("two~"), block("three~")});
  stQrtParams params = QrtParams({"1"});
  auto reply = std::make_unique<stQrtReply>();
  std::vector<std::string> texts;
  std::string sMore;
  // The operand 14 is given with the first call only. Later calls pass -1, and the check on
  // QrtOperand after the loop shows that this leaves 14 in place.
  ASSERT_EQ(Run(3, 1, &params, reply.get(), 14), kLinkOk);
  size_t nRequests = m_sim.Requests().size();
  for (;;) {
    texts.emplace_back(reinterpret_cast<const char*>(reply->abData),
                       static_cast<size_t>(reply->iDataLength));
    sMore += reply->cMoreBlocks;
    // 'S' means another block follows and 'N' ends the reading. The size limit stops the loop
    // after six blocks should the flag never change.
    if (reply->cMoreBlocks != 'S' || texts.size() > 5) break;
    // Clearing the flag makes the next Run continue the same reading instead of starting it anew.
    params.bFirstRequest = 0;
    ASSERT_EQ(Run(3, 1, &params, reply.get(), -1), kLinkOk);
    nRequests += m_sim.Requests().size();
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(sMore, "SSN");
  // One request for three blocks: the first Run adds 1 and the two later ones must add 0.
  EXPECT_EQ(nRequests, 1u);
  EXPECT_EQ(m_command.QrtOperand(), 14);

  // The fiscal-memory reading whose first block reports no further one ends after one exchange.
  m_sim.SetQrtReply(0x16, block("MF~"));
  stQrtParams memory = QrtParams({"0", "1", "0", "1", "5"});
  reply = std::make_unique<stQrtReply>();
  ASSERT_EQ(Run(3, 3, &memory, reply.get(), 16), kLinkOk);
  EXPECT_EQ(DataText(*reply), "MF");
  // "MF~" is three bytes, less the last one.
  EXPECT_EQ(reply->iDataLength, 2);
  EXPECT_EQ(reply->cMoreBlocks, 'N');
}

}  // namespace
}  // namespace norvane::test
