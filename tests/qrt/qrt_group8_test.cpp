// Group 8 of the QRT/ECF set against the simulator: the requests as the printer receives them,
// the information query's joined answer, the block downloads through the block fake, the raw
// block and the compact download variant.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "crypto/crypto_test_support.h"
#include "link/link_api.h"
#include "qrt_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Runs the commands of group 8 against the simulated printer and checks both directions: the bytes
// that went out and what the reply record holds afterwards. A test plants an answer under a
// command's wire code, runs the command with its parameter record and reads the request back from
// the simulator. Records can be prefilled with 0xEE, so a byte that still holds it shows that the
// command did not write there. Further blocks of an answer come from the block fake: the first
// block follows a request, later ones are taken with the first-request flag at 0 and send nothing.
class QrtGroup8Test : public CQrtCommandTest {
 protected:
  std::unique_ptr<stQrtReply> Full(uint8_t bFill = 0) {
    auto reply = std::make_unique<stQrtReply>();
    std::memset(static_cast<void*>(reply.get()), bFill, sizeof *reply);
    return reply;
  }
  // A block answer: field 9 carries sData (and the extra byte), bTexts adds a field 10 so the
  // reply has more than nine fields.
  static stSimQrtReply Block(const std::string& sData, bool bText = true) {
    stSimQrtReply reply;
    reply.data = sData;
    // Leaving texts empty ends the reply at field 9. The plain download then stores nothing, while
    // the raw block and the compact download still take the data.
    if (bText) reply.texts = {"0"};
    return reply;
  }
  // Goes by the stored length, not by a terminator, so zero bytes in a block survive. Use it only
  // after a command has set iDataLength: in a record still filled with 0xEE the length is
  // meaningless.
  static std::string Data(const stQrtReply& reply) {
    return std::string(reinterpret_cast<const char*>(reply.abData),
                       static_cast<size_t>(reply.iDataLength));
  }
};

TEST_F(QrtGroup8Test, InformationQueryFrameOnTheWire) {
  stQrtParams params = QrtParams({"99", "02"});
  auto reply = Full();
  EXPECT_EQ(Run(8, 1, &params, reply.get()), kLinkOk);
  std::string sReceived = m_sim.Received();
  // 02 opens the frame and 03 ends its body. The 1B before code 1A is an escape, which code 67 in
  // the next test goes without. The last four bytes are the digits 01C8, the sum of the bytes from
  // 02 through 03 (456 in decimal); the leading 06 is not counted.
  EXPECT_EQ(HexBytes(sReceived.substr(0, 17)),
            "06 02 82 1B 1A 00 39 39 1C 30 32 1C 03 30 31 43 38");
  EXPECT_EQ(sReceived.size(), 17u);
}

TEST_F(QrtGroup8Test, RequestsOfTheGroup) {
  struct stCase {
    int32_t iCode;
    stQrtParams params;
    uint8_t bCode, bOption;
    std::vector<std::string> fields;
  };
  // iCode is the number within the group and bCode the byte on the wire. They do not run in step:
  // 5 goes out as 0x69 but 6 as 0x93.
  const stCase cases[] = {
      {1, QrtParams({"1", "1"}), 0x1A, 0x00, {"1", "1"}},
      {2, QrtParams({}), 0x66, 0x00, {}},
      {3, QrtParams({"C", "1", "25"}), 0x67, 0x00, {"C", "1", "25"}},
      {4, QrtParams({"D", "010120", "020120"}), 0x68, 0x00, {"D", "010120", "020120"}},
      {5, QrtParams({"C", "1", "2"}), 0x69, 0x00, {"C", "1", "2"}},
      {6, QrtParams({"1"}), 0x93, 0x00, {"1"}},
      {7, QrtParams({"C", "7", "9"}), 0x96, 0x00, {"C", "7", "9"}},
      {8, QrtParams({}), 0xFF, 0x06, {}},
      // Every field empty: code, option, one separator per field.
      {3, QrtParams({"", "", ""}), 0x67, 0x00, {"", "", ""}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.iCode));
    auto reply = Full();
    EXPECT_EQ(Run(8, c.iCode, &c.params, reply.get()), kLinkOk);
    stSimRequest request = OnlyRequest();
    EXPECT_EQ(request.bQrtCode, c.bCode);
    EXPECT_EQ(request.bQrtOption, c.bOption);
    EXPECT_EQ(request.qrtFields, c.fields);
    // The last field is closed by a separator too, so nothing may be left over behind it.
    EXPECT_EQ(request.sUnterminated, "");
  }
  // The all-empty request byte for byte: 67 00 1C 1C 1C between sequence byte and ETX.
  std::string sFrame = m_sim.Requests().back().sFrame;
  // Relies on the all-empty case being last in the table. The cut drops 02 and the sequence byte
  // in front, 03 and the four checksum digits behind: a frame of 12 bytes leaves 5.
  EXPECT_EQ(HexBytes(sFrame.substr(2, sFrame.size() - 7)), "67 00 1C 1C 1C");
  // Without a reply record every command but 8/8 is still sent; only the result comes back.
  for (const stCase& c : cases) {
    if (c.iCode == 8) continue;
    EXPECT_EQ(RunRecord(8, c.iCode, &c.params, nullptr, 0), kLinkOk) << c.iCode;
    EXPECT_EQ(OnlyRequest().bQrtCode, c.bCode);
  }
}

TEST_F(QrtGroup8Test, InformationQueryJoinsItsFields) {
  struct stCase {
    const char* szName;
    const char* szType;
    const char* szIndex;
    std::vector<std::string> texts;
    std::string sData;
    int iResult = 0;
  };
  // For type 99 the leading digits of the index decide: 02 and 2&5 both read as 2 and turn each
  // decimal text into four hexadecimal digits, 255 becoming 00ff, while 21 stays text. A field
  // that is not decimal becomes 0000 and makes the result kLinkFieldType, but the joined answer is
  // written all the same.
  const stCase cases[] = {
      {"exactly ten fields", "1", "1", {"ABC"}, "ABC"},
      {"empty fields keep their bars", "3", "7", {"a", "", "b"}, "a||b"},
      {"99/2 as hexadecimal words", "99", "2", {"255", "4096"}, "00ff|1000"},
      {"99/02 counts as 2", "99", "02", {"255", "4096"}, "00ff|1000"},
      {"index 2&5 counts as 2", "99", "2&5", {"1"}, "0001"},
      {"99/2 last field not decimal", "99", "2", {"255", "12a"}, "00ff|0000", kLinkFieldType},
      {"99/21 is text", "99", "21", {"255", "12a"}, "255|12a"},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    stSimQrtReply answer;
    answer.texts = c.texts;
    m_sim.SetQrtReply(0x1A, answer);
    stQrtParams params = QrtParams({c.szType, c.szIndex});
    auto reply = Full();
    EXPECT_EQ(Run(8, 1, &params, reply.get()), c.iResult);
    EXPECT_EQ(DataText(*reply), c.sData);
  }
  // Nine fields: the head is decoded and nothing else is written.
  stSimQrtReply nine;
  nine.wReplyType = 2;
  nine.wDetail = 3;
  m_sim.SetQrtReply(0x1A, nine);
  stQrtParams params = QrtParams({"1", "1"});
  auto reply = Full(0xEE);
  EXPECT_EQ(Run(8, 1, &params, reply.get()), kLinkOk);
  // The reply type forms the high byte and the detail the low one: 2 and 3 give 0x0203.
  EXPECT_EQ(reply->head.wReturnCode, 0x0203);
  EXPECT_EQ(reply->abData[0], 0xEE);
  EXPECT_EQ(reply->cMoreBlocks, static_cast<char>(0xEE));
}

TEST_F(QrtGroup8Test, VersionSlotsAreCutToTheirSize) {
  CCapturedLog log(m_env);
  stSimQrtReply answer;
  answer.texts = {"01.02.03", "7"};
  m_sim.SetQrtReply(0x93, answer);
  stQrtParams params = QrtParams({"1"});
  // A record followed by a guard: nothing is written past its size.
  struct {
    stQrtVersionReply reply{};
    char szGuard[8] = "guard";
  } record;
  EXPECT_EQ(Run(8, 6, &params, &record.reply), kLinkOk);
  EXPECT_STREQ(record.reply.szVersion, "01.0");
  EXPECT_STREQ(record.reply.szBuild, "7");
  EXPECT_STREQ(record.szGuard, "guard");
  EXPECT_NE(log.Text().find("Campo 10 da resposta cortado em 4 dos seus 8 bytes"),
            std::string::npos);
  // Ten fields where the command reads eleven: 11, the first slot filled.
  answer.texts = {"1.0"};
  m_sim.SetQrtReply(0x93, answer);
  // The first field is stored before the missing one is noticed, so a failed call can leave a
  // partly filled record.
  EXPECT_EQ(Run(8, 6, &params, &record.reply), kLinkFieldNumber);
  EXPECT_STREQ(record.reply.szVersion, "1.0");
}

TEST_F(QrtGroup8Test, BlockDownloadStoresTheDataWithoutItsLastByte) {
  std::string s99(99, 'x');
  s99[0] = '\x1C';  // escaped on the wire, data here
  m_sim.SetQrtReply(0x68, Block(s99));
  stQrtParams params = QrtParams({"C", "1", "2"});
  auto reply = Full(0xEE);
  EXPECT_EQ(Run(8, 4, &params, reply.get()), kLinkOk);
  EXPECT_EQ(reply->iDataLength, 99);
  EXPECT_EQ(Data(*reply), s99);
  // Index 99 lies just behind the data and held 0xEE before the call. The 0 shows that the extra
  // byte of field 9 was not stored there and that the command clears this position.
  EXPECT_EQ(reply->abData[99], 0);
  EXPECT_EQ(reply->cMoreBlocks, 'N');

  // Nine fields: the data, its length and the more-blocks character stay as they were.
  m_sim.SetQrtReply(0x68, Block("abc", false));
  reply = Full();
  // Had the block been stored, these two would have become 'N' and 3.
  reply->cMoreBlocks = 'S';
  reply->iDataLength = 7;
  EXPECT_EQ(Run(8, 4, &params, reply.get()), kLinkOk);
  EXPECT_EQ(reply->cMoreBlocks, 'S');
  EXPECT_EQ(reply->iDataLength, 7);
  EXPECT_EQ(reply->abData[0], 0);
}

TEST_F(QrtGroup8Test, BlocksOfOneAnswerComeThroughTheTransport) {
  m_sim.SetQrtReply(0x67, Block("one"));
  m_fake.QueueFurtherBlocks({Block("two"), Block("three")});
  stQrtParams params = QrtParams({"C", "1", "9"});
  auto reply = Full();
  std::vector<std::string> blocks;
  std::string sMore;
  ASSERT_EQ(Run(8, 3, &params, reply.get()), kLinkOk);
  // Run starts each call with an empty request trace, so the counts have to be added up across the
  // calls.
  size_t nRequests = m_sim.Requests().size();
  for (;;) {
    blocks.push_back(Data(*reply));
    sMore += reply->cMoreBlocks;
    // The count ends the loop if the answer never reports its last block; the comparison of the
    // lists then fails.
    if (reply->cMoreBlocks != 'S' || blocks.size() > 5) break;
    params.bFirstRequest = 0;
    ASSERT_EQ(Run(8, 3, &params, reply.get()), kLinkOk);
    nRequests += m_sim.Requests().size();
  }
  EXPECT_EQ(blocks, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(sMore, "SSN");
  EXPECT_EQ(nRequests, 1u) << "the further blocks come without a request";
}

TEST_F(QrtGroup8Test, ANewRequestDropsTheBlocksOfAnUnfinishedAnswer) {
  m_sim.SetQrtReply(0x67, Block("one"));
  m_fake.QueueFurtherBlocks({Block("two")});
  stQrtParams params = QrtParams({"C", "1", "9"});
  auto reply = Full();
  ASSERT_EQ(Run(8, 3, &params, reply.get()), kLinkOk);
  EXPECT_EQ(reply->cMoreBlocks, 'S');

  // Another command before the answer was taken whole.
  stQrtParams version = QrtParams({"1"});
  stQrtVersionReply versionReply{};
  ASSERT_EQ(Run(8, 6, &version, &versionReply), kLinkOk);
  EXPECT_EQ(m_fake.Dropped(), 1);

  params.bFirstRequest = 0;
  reply = Full(0xEE);
  // Asking for a further block once the queue is dropped ends in kLinkTimeout. The command does
  // not fall back to sending its request again.
  EXPECT_EQ(Run(8, 3, &params, reply.get()), kLinkTimeout);
  EXPECT_TRUE(m_sim.Received().empty());
  EXPECT_EQ(reply->abData[0], 0xEE) << "the leftover block is never read";
  EXPECT_EQ(m_fake.Delivered(), 0);
}

TEST_F(QrtGroup8Test, RawBlock) {
  stQrtParams params = QrtParams({});
  // An empty field 9: the whole data area 0xFF, length 0; only the classic words are written.
  stSimQrtReply empty;
  // With this type the high byte of the return code comes from the fourth word, not from the type:
  // 0x09 and 0x07 give 0x0907. State flag 0x0080 becomes printer status 0x0001 and fiscal status
  // 0xC000.
  empty.wReplyType = 16;
  empty.wFourthWord = 0x09;
  empty.wDetail = 0x07;
  empty.wStateFlags = 0x0080;
  m_sim.SetQrtReply(0xFF, empty);
  auto reply = Full();
  reply->head.wReplyType = 0x1111;
  reply->iDataLength = 5;
  EXPECT_EQ(Run(8, 8, &params, reply.get()), kLinkOk);
  EXPECT_EQ(reply->head.wReplyType, 0x1111) << "raw words untouched";
  EXPECT_EQ(reply->head.wReturnCode, 0x0907);
  EXPECT_EQ(reply->head.wPrinterStatus, 0x0001);
  EXPECT_EQ(reply->head.wFiscalStatus, 0xC000);
  EXPECT_EQ(reply->iDataLength, 0);
  EXPECT_EQ(reply->cMoreBlocks, 'N');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply->abData), kQrtDataSize),
            std::string(kQrtDataSize, '\xFF'));

  // Field 9 with data, nine fields: read whatever the count.
  m_sim.SetQrtReply(0xFF, Block("\x01\x02", false));
  reply = Full(0xEE);
  EXPECT_EQ(Run(8, 8, &params, reply.get()), kLinkOk);
  EXPECT_EQ(Data(*reply), "\x01\x02");
  EXPECT_EQ(reply->abData[2], 0);

  // Without a record: 14 and nothing sent.
  EXPECT_EQ(RunRecord(8, 8, &params, nullptr, 0), kLinkNullData);
  EXPECT_TRUE(m_sim.Received().empty());
}

TEST_F(QrtGroup8Test, CompactDownloadCutsItsBlockToItsArea) {
  CCapturedLog log(m_env);
  std::string sBig(6000, 'b');
  stSimQrtReply answer = Block(sBig, false);
  answer.wReplyType = 3;
  answer.wStateFlags = 9;
  m_sim.SetQrtReply(0x67, answer);
  m_fake.QueueFurtherBlocks({Block("tail", false)});
  stQrtCompactParams params;
  params.iFirstRequest = 1;
  params.pszKind = "C";
  params.pszStart = "1";
  params.pszEnd = "2";
  auto reply = std::make_unique<stQrtCompactReply>();
  // This command is called directly and not through Run, so the test has to clear the trace
  // itself.
  m_sim.ClearTrace();
  stReplyArea area{reply.get(), sizeof *reply, false};
  EXPECT_EQ(iQrtExecCompactDownload(1, stParamRef(&params), area), kLinkOk);
  stSimRequest request = OnlyRequest();
  EXPECT_EQ(request.bQrtCode, 0x67);
  EXPECT_EQ(request.qrtFields, (std::vector<std::string>{"C", "1", "2"}));
  EXPECT_EQ(reply->awWord[0], 3);
  EXPECT_EQ(reply->awWord[4], 9);
  // Of the 6000 bytes the record holds 5120 and the other 880 are lost, yet the call returns
  // kLinkOk; the log line reports the cut.
  EXPECT_EQ(reply->iDataLength, static_cast<int32_t>(kQrtCompactDataSize));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply->abData), kQrtCompactDataSize),
            sBig.substr(0, kQrtCompactDataSize));
  // This record marks further blocks with 1 or 0, not with 'S' or 'N'.
  EXPECT_EQ(reply->iMoreBlocks, 1);
  EXPECT_NE(log.Text().find("Campo 9 da resposta cortado em 5120 dos seus 6000 bytes"),
            std::string::npos);

  params.iFirstRequest = 0;
  m_sim.ClearTrace();
  EXPECT_EQ(iQrtExecCompactDownload(1, stParamRef(&params), area), kLinkOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply->abData), 4), "tail");
  EXPECT_EQ(reply->iDataLength, 4);
  EXPECT_EQ(reply->iMoreBlocks, 0);
  EXPECT_TRUE(m_sim.Received().empty());

  // Any other code sends nothing.
  params.iFirstRequest = 1;
  // The flag is back at 1 so that a request would be due. The result is kLinkOk although nothing
  // was done, so it does not prove that a command went out.
  EXPECT_EQ(iQrtExecCompactDownload(2, stParamRef(&params), area), kLinkOk);
  EXPECT_TRUE(m_sim.Received().empty());
}

}  // namespace
}  // namespace norvane::test
