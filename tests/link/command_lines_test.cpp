// Group 13 (paper and the command lines of the send-from-file functions) against the printer
// simulator.
#include <gtest/gtest.h>

#include "command_test_support.h"
#include "link/command.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Checks group 13: two paper cases, and cases 3 and 4, which turn a text line such as 0911|0001|0
// into a request. A line is split at its separators into code, extension and data items, and a
// faulty one must be refused with nothing sent. Case 3 reads back only the status words, while
// case 4 also appends the reply fields to a text buffer owned by the caller. The remaining tests
// cover the limits of that buffer, the caller's line staying unchanged and an exchange that fails.
class CommandLinesTest : public CCommandTest {
 protected:
  // Sends a line through case 3 (status words) and returns the result.
  int SendLine(const std::string& sLine, int32_t iMode = 0, int32_t iCase = 3) {
    stCommandLineParams block;
    block.iMode = iMode;
    // The block only borrows the string's buffer, which stays valid because sLine outlives the
    // call to Run.
    block.pszLine = sLine.c_str();
    std::vector<uint8_t> record(sizeof(stReply));
    return Run(13, iCase, &block, record);
  }
};

TEST_F(CommandLinesTest, PaperCasesSendTheirFields) {
  const std::vector<stCaseCheck> cases = {
      {1, Block(0, {"50"}), {W(0x0701), W(0x0000), "50"}, {}, {}},
      {2, Block(0), {W(0x0702), W(0x0000)}, {}, {}},
  };
  RunTable(13, cases);
  std::vector<uint8_t> record(sizeof(stReply));
  EXPECT_EQ(Run(13, 1, static_cast<const stTextParams*>(nullptr), record), kLinkNullData);
  EXPECT_EQ(Run(13, 2, static_cast<const stTextParams*>(nullptr), record), kLinkOk);
  stTextParams block = Block(0);
  for (int32_t iCase : {0, 5}) {
    // Unknown cases of this group return 1.
    EXPECT_EQ(Run(13, iCase, &block, record), 1) << iCase;
    EXPECT_TRUE(m_sim.Requests().empty());
  }
}

TEST_F(CommandLinesTest, LinesAreCheckedWholeBeforeAnythingIsSent) {
  // The code and the extension count as items, so 2 plus 18 makes the twenty that case 3 accepts,
  // and 2 plus 30 below makes the thirty-two of case 4. One more "|x" on either must give
  // kLinkOverflow.
  std::string s20 = "0911|0001";
  for (int i = 0; i < 18; ++i) s20 += "|x";
  std::string s32 = "0911|0001";
  for (int i = 0; i < 30; ++i) s32 += "|x";
  struct stCase {
    const char* szWhat;
    std::string sLine;
    int32_t iMode;
    int32_t iCase;
    int iResult;
    std::vector<std::string> request;  // empty: nothing sent
    size_t nFields = 0;                // else the number of fields received
  };
  // Code and extension need exactly four hexadecimal digits each, whatever the mode. The mode
  // affects the data items: with 0 they go out as text, so 0G passes, while with 1 or 2 they must
  // be whole pairs of digits. Tabs are removed before the comment mark is looked for, so a tab
  // followed by ; is still a comment. A comment returns 0 like a good line, but sends nothing. The
  // overlong line has 10 + 4090 = 4100 characters and only three items, so its length alone causes
  // the overflow.
  const stCase cases[] = {
      {"a good line", "0911|0001|0", 0, 3, 0, {W(0x0911), W(0x0001), "0"}},
      {"code and extension only", "0911|0001", 0, 3, 0, {W(0x0911), W(0x0001)}},
      {"two adjacent separators", "0A02|0000||X", 0, 3, 0, {W(0x0A02), W(0x0000), "", "X"}},
      {"a separator at the end", "0A02|0000|A|", 0, 3, 0, {W(0x0A02), W(0x0000), "A", ""}},
      {"lower-case digits", "0a1b|00ff", 0, 3, 0, {W(0x0A1B), W(0x00FF)}},
      {"tabs and line feeds removed", "09\t11|00\n01|A\tB\n", 0, 3, 0,
       {W(0x0911), W(0x0001), "AB"}},
      {"text data are not hexadecimal", "0911|0001|0G", 0, 3, 0, {W(0x0911), W(0x0001), "0G"}},
      {"hexadecimal data", "0911|0001|0A1b|", 1, 3, 0, {W(0x0911), W(0x0001), "\x0A\x1B", ""}},
      {"twenty items", s20, 0, 3, 0, {}, 20},
      {"thirty-two items for the reply text", s32, 0, 4, 0, {}, 32},
      {"comment ;", ";0911|0001", 0, 3, 0, {}},
      {"comment /", "/0911|0001", 0, 4, 0, {}},
      {"comment after a tab", "\t;x", 0, 3, 0, {}},
      {"no separator", "0911", 0, 3, kLinkNullData, {}},
      {"empty line", "", 0, 4, kLinkNullData, {}},
      {"code not hexadecimal", "09G1|0001|0", 0, 3, kLinkBadHexField, {}},
      {"code of two digits", "09|0001", 0, 3, kLinkBadHexField, {}},
      {"extension of three digits", "0911|001|0", 0, 4, kLinkBadHexField, {}},
      {"empty extension", "0911||0", 0, 3, kLinkBadHexField, {}},
      {"hexadecimal data not a digit", "0911|0001|0G", 1, 3, kLinkBadHexField, {}},
      {"hexadecimal data odd", "0911|0001|ABC", 2, 4, kLinkBadHexField, {}},
      {"twenty-one items", s20 + "|x", 0, 3, kLinkOverflow, {}},
      {"thirty-three items", s32 + "|x", 0, 4, kLinkOverflow, {}},
      {"longer than 4096", "0911|0001|" + std::string(4090, 'x'), 0, 4, kLinkOverflow, {}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szWhat);
    EXPECT_EQ(SendLine(c.sLine, c.iMode, c.iCase), c.iResult);
    std::vector<stSimRequest> requests = m_sim.Requests();
    // This test has to come first: rows that give a field count leave the request list empty, and
    // the next branch would take them for lines that send nothing.
    if (c.nFields > 0) {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].fields.size(), c.nFields);
    } else if (c.request.empty()) {
      EXPECT_TRUE(requests.empty());
    } else {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].fields, c.request) << ShowFields(requests[0].fields);
    }
  }
}

TEST_F(CommandLinesTest, TheCallersLineIsNeverChanged) {
  // A writable array with a tab and a line feed, both of which are dropped from what is sent;
  // removing them in place would show in the comparison below.
  char szLine[] = "09\t11|0001|A\n";
  stCommandLineParams block;
  block.pszLine = szLine;
  std::vector<uint8_t> record(sizeof(stReply));
  EXPECT_EQ(Run(13, 3, &block, record), kLinkOk);
  EXPECT_STREQ(szLine, "09\t11|0001|A\n");
}

TEST_F(CommandLinesTest, ReplyFieldsAreAppendedWithSeparatorsAndABlankForAnEmptyOne) {
  m_sim.SetDefaultReply(CannedReply({"a", "", "c"}));
  struct stCase {
    size_t nCapacity;
    std::string sExpected;
  };
  // The terminator counts towards the capacity. "PREa| |c|" has nine characters and just fits in
  // 10; with 8, the seven of "PREa| |" and the terminator leave no room for the last field; with
  // 4, "PRE" already fills the buffer. Running out of room is not an error, and the result stays
  // kLinkOk.
  const stCase cases[] = {
      {kCommandLineReplyMax, "PREa| |c|"},
      {10, "PREa| |c|"},
      {8, "PREa| |"},
      {4, "PRE"},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.nCapacity);
    std::vector<char> text(c.nCapacity + 4, '#');  // the bytes past the capacity must stay
    // New text goes after what the buffer already holds, so it must contain a terminated string
    // before the call.
    std::strcpy(text.data(), "PRE");
    stCommandLineReply reply;
    reply.pszText = text.data();
    reply.nCapacity = c.nCapacity;
    stCommandLineParams block;
    block.pszLine = "0911|0001|0";
    EXPECT_EQ(m_command.iExecute(13, 4, &block, &reply), kLinkOk);
    EXPECT_EQ(std::string(text.data()), c.sExpected);
    EXPECT_EQ(std::string(text.end() - 4, text.end()), "####");
    EXPECT_EQ(reply.words.wPrinterStatus, kTestPrinterStatus);
    EXPECT_EQ(reply.words.wReturnCode, kTestReturnCode);
  }

  // A text with no terminator within its capacity is not touched.
  char acFull[4] = {'A', 'B', 'C', 'D'};
  stCommandLineReply reply;
  reply.pszText = acFull;
  // All four bytes are letters, so no end of text is found within the capacity and there is no
  // place to append. The exchange itself still succeeds.
  reply.nCapacity = sizeof acFull;
  stCommandLineParams block;
  block.pszLine = "0911|0001|0";
  EXPECT_EQ(m_command.iExecute(13, 4, &block, &reply), kLinkOk);
  EXPECT_EQ(std::string(acFull, 4), "ABCD");

  // Case 3 reads the words only.
  std::vector<char> text(64, 0);
  reply.pszText = text.data();
  reply.nCapacity = text.size();
  EXPECT_EQ(m_command.iExecute(13, 3, &block, &reply), kLinkOk);
  // The buffer is supplied and has room, yet case 3 leaves it empty although the reply carries
  // data fields.
  EXPECT_EQ(text[0], 0);
  EXPECT_EQ(reply.words.wReturnCode, kTestReturnCode);
}

TEST_F(CommandLinesTest, FailedExchangeReadsNothing) {
  m_sim.QueueFault(eSimFault::kNak, 3);
  std::vector<char> text(16, 0);
  stCommandLineReply reply;
  // A marker value: if it is still there afterwards, the failed exchange did not write the status
  // words.
  reply.words.wReturnCode = 0x7777;
  reply.pszText = text.data();
  reply.nCapacity = text.size();
  stCommandLineParams block;
  block.pszLine = "0911|0001|0";
  // The queued NAK faults make the exchange fail, and the caller gets kLinkNak as the result.
  EXPECT_EQ(m_command.iExecute(13, 4, &block, &reply), kLinkNak);
  EXPECT_EQ(reply.words.wReturnCode, 0x7777);
  EXPECT_EQ(text[0], 0);
}

}  // namespace
}  // namespace norvane::test
