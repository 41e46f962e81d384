// Two figures taken from the text of a fiscal-memory reading, against the printer simulator:
// the user's registration from the users section, and the last reduction's gross sale of
// firmware older than build 244 (newer builds answer it themselves).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The flag goes last, after the text lines: "S" announces that another block can be asked for, "N"
// that this one is the last. The vector is taken by value, so the caller's lines stay as they
// were.
stSimReply Block(std::vector<std::string> lines, const char* szMore) {
  lines.push_back(szMore);
  return Reply(lines);
}

// One block line with texts at the given positions (of the block's text), dots elsewhere.
std::string LineWith(size_t nLength, std::vector<std::pair<size_t, std::string>> pieces) {
  std::string s(nLength, '.');
  // Each piece must fit inside nLength: a start past the end throws, and a text running over the
  // end would lengthen the line and spoil the tests that depend on its size.
  for (const auto& [nAt, sText] : pieces) s.replace(nAt, sText.size(), sText);
  return s;
}

const std::string kUsers = "USU\xB5RIOS";                  // code page 850
// The literal is split after \xE5 because a hex escape swallows every hex digit that follows, and
// the E of "ES" is one.
const std::string kReductions = "REDU\x80\xE5" "ES DI\xB5RIAS";

class UsersGrossSaleTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    App().iFirmwareBuild = 311;
    Connect();
    // Reading the log also empties it, so the requests made while connecting do not show up in the
    // tests' exact lists.
    Requests();
  }
};

TEST_F(UsersGrossSaleTest, UsersSectionGivesTheLastUserLineBeforeTheReductions) {
  // The fields keep their distance from the start of the user line: 16 to the user, 37 to the
  // date, 48 to the time. From 57 that gives 73, 94 and 105; from 1 it gives 17, 38 and 49.
  m_sim.QueueReply(0x0910, 0x0008, Block({"CABECALHO"}, "S"));
  // The section's block: the first user line at 57 (user at 73, date at 94, time at 105).
  m_sim.QueueReply(0x0910, 0x000C,
                   Block({LineWith(120, {{0, kUsers}, {73, "003"}, {94, "01/02/2020"},
                                         {105, "10:20:30"}})},
                         "S"));
  // A following block: from position 1 (user at 17, date at 38, time at 49).
  m_sim.QueueReply(0x0910, 0x000C,
                   Block({LineWith(60, {{17, "004"}, {38, "03/04/2021"}, {49, "11:22:33"}})},
                         "S"));
  // This block still says "S", yet no fifth request is expected: the reductions heading ends the
  // search, and user 004 from the block before it is the result.
  m_sim.QueueReply(0x0910, 0x000C, Block({kReductions}, "S"));
  char szDate[9] = "", szTime[7] = "", szUser[7] = "";
  ASSERT_EQ(App().iLerMemoriaFiscalUsuarios(szDate, szTime, szUser), 0);
  // The three digits are padded with zeros to six, while date and time lose their separators.
  EXPECT_STREQ(szUser, "000004");
  EXPECT_STREQ(szDate, "03042021");
  EXPECT_STREQ(szTime, "112233");
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0910/0008", "0910/000C", "0910/000C",
                                                  "0910/000C"}));
}

TEST_F(UsersGrossSaleTest, UsersSectionFailsOnShortBlocksEndsAndRefusals) {
  struct stCase {
    const char* szWhat;
    std::vector<stSimReply> blocks;  // 0008 first, then 000C
  };
  // The time takes positions 105 to 112, so cutting this line to 111 characters leaves "10:20:"
  // without its seconds.
  const std::string kSection = LineWith(120, {{0, kUsers}, {73, "003"}, {94, "01/02/2020"},
                                              {105, "10:20:30"}});
  const stCase kCases[] = {
      {"section block too short", {Block({kUsers + " 003"}, "S")}},
      {"a user line cut at the time", {Block({kSection.substr(0, 111)}, "S")}},
      {"a following block too short", {Block({kSection}, "S"), Block({"X"}, "S")}},
      {"no section before the last block", {Block({"A"}, "S"), Block({kUsers}, "N")}},
      {"refused", {Reply({}, 0x0A01)}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    for (size_t i = 0; i < c.blocks.size(); ++i) {
      m_sim.QueueReply(0x0910, i == 0 ? 0x0008 : 0x000C, c.blocks[i]);
    }
    char szDate[9] = "", szTime[7] = "", szUser[7] = "";
    EXPECT_EQ(App().iLerMemoriaFiscalUsuarios(szDate, szTime, szUser), 1);
    // One request per block shows that reading stops at the block that fails and that no queued
    // reply is left over for the next case.
    EXPECT_EQ(Requests().size(), c.blocks.size());
  }
}

// ---- Gross sale ----

TEST_F(UsersGrossSaleTest, GrossSaleFromBuild244IsThePrintersSecondFigure) {
  // 244 is the lowest build that takes this path; the single request shows that no memory reading
  // is made.
  App().iFirmwareBuild = 244;
  m_sim.SetReply(0x090C, 0x0000, Reply({"00000000001000", "00000000002000", "x"}));
  char szOut[24] = "";
  ASSERT_EQ(App().iObterVendaBrutaMemoria(szOut), 0);
  EXPECT_STREQ(szOut, "00000000002000");
  EXPECT_EQ(Requests(), std::vector<std::string>{"090C/0000"});
}

TEST_F(UsersGrossSaleTest, GrossSaleBelowBuild244ComesFromTheReductionsLine) {
  App().iFirmwareBuild = 243;
  struct stCase {
    const char* szCounter;
    const char* szSearched;
    std::vector<std::string> lines;
    int iResult;
    const char* szOut;
  };
  // The line is found by its counter and the amount loses padding and comma, so "1234,56" becomes
  // "123456". The last two cases fail because no line has the counter, or because the line that
  // has it is too short.
  const stCase kCases[] = {
      {"001234", "1234", {"0012 01/03/2024          99,99", "1234 15/03/2024        1234,56"}, 0,
       "123456"},
      {"12", "12", {"12 15/03/2024 123456789012,34"}, 0, "12345678901234"},
      {"001234", "1234", {"0012 01/03/2024          99,99"}, 1, ""},
      {"001234", "1234", {"1234    1,00"}, 1, ""},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szOut);
    m_sim.SetReply(0x0907, 0x0000, Counters({"000100", c.szCounter}));
    m_sim.QueueReply(0x0910, 0x0008, Block(c.lines, "N"));
    // The old text shows that a failed call empties the output instead of leaving it untouched.
    char szOut[24] = "old";
    EXPECT_EQ(App().iObterVendaBrutaMemoria(szOut), c.iResult);
    EXPECT_STREQ(szOut, c.szOut);
    // Copied before the next line's Requests() empties the log, since the parameters are checked
    // afterwards.
    std::vector<stSimRequest> requests = m_sim.Requests();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"0907/0000", "0910/0008"}));
    ASSERT_EQ(requests.size(), 2u);
    // The counter goes out without leading zeros as both ends of the range, so "001234" asks for
    // reductions 1234 to 1234.
    EXPECT_EQ(requests[1].Params(),
              (std::vector<std::string>{c.szSearched, c.szSearched, "", ""}));
  }
}

}  // namespace
}  // namespace norvane::test
