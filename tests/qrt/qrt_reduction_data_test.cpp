// The data of one Z reduction from a synthetic thirteen-group answer of the reduction query and
// the reduction-date query laid over it, against the simulator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qrt_classic_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The reduction answer group by group; Data() joins them as the printer's data area.
struct stReductionAnswer {
  std::vector<std::string> group1 = {"H1", "H2", "3", "F12"};
  // Starts with its count, then goes column by column: A1 A2, a b, t1 t2. Entry 2 is therefore A2,
  // b, t2.
  std::vector<std::string> group2 = {"2", "A1", "A2", "a", "b", "t1", "t2"};
  // One entry of three columns, then a closing value after the counted ones, which goes to
  // szField41.
  std::vector<std::string> group3 = {"1", "NF1", "11", "x1", "G3C"};
  // A count of 0 is followed at once by the closing value, so a reader that skips empty groups
  // would lose its place here.
  std::vector<std::string> group4 = {"0", "G4C"};
  std::vector<std::string> group5 = {"1", "B1", "b1"};
  std::vector<std::string> group6;
  // The first column joins a letter and a code: T1800 is letter T and code 1800.
  std::vector<std::string> group7 = {"1", "T1800", "p1", "p2", "G7C"};
  std::vector<std::string> group8 = {"1", "S0500", "q1", "q2", "G8C"};
  // This piece shows in szField11 only when the date query does not replace it.
  std::vector<std::string> group9 = {"N9"};
  std::vector<std::string> group10 = {"3", "F1", "F2", "I1", "100", "50", "7"};
  std::vector<std::string> group11 = {"1", "N1", "9"};
  std::vector<std::string> group12 = {"c1", "c2", "c3", "c4", "c5"};
  std::vector<std::string> group13 = {"15122026", "235900", "V"};

  stReductionAnswer() {
    // The numbered values show which position of the group each record field was read from.
    for (int i = 1; i <= 26; ++i) group6.push_back("v" + std::to_string(i));
  }
  std::string Data() const {
    std::string s;
    // Groups carry no marks of their own in the data: where one starts follows from the counts and
    // lengths of those before it, so this order has to be kept.
    for (const auto* pGroup : {&group1, &group2, &group3, &group4, &group5, &group6, &group7,
                               &group8, &group9, &group10, &group11, &group12, &group13}) {
      // Bars stand between pieces, with none at the end. The first piece must not be empty, since
      // the bar is left out while s is still empty.
      for (const std::string& sPiece : *pGroup) s += (s.empty() ? "" : "|") + sPiece;
    }
    return s;
  }
};

class QrtReductionDataTest : public CQrtClassicTest {
 protected:
  int Run(stQrtDadosRZ& data) {
    // Starting from a fresh record, a field that is expected empty is one that no answer filled.
    data = stQrtDadosRZ{};
    return App().iQrtDadosReducaoZ("15", data);
  }
};

TEST_F(QrtReductionDataTest, GroupsLandInTheirFields) {
  // The key is the query's two fields joined by a slash: "99/30&15" is the query {"99", "30&15"}.
  Give("99/30&15", stReductionAnswer().Data());
  Give("17/15", "x|16122026|16122026010203|y");
  stQrtDadosRZ data;
  EXPECT_EQ(Run(data), 0);
  // The order matters: the date query is laid over what the reduction query gave.
  EXPECT_EQ(Queries(), (std::vector<std::vector<std::string>>{{"99", "30&15"}, {"17", "15"}}));
  EXPECT_STREQ(data.szHead1, "H1");
  EXPECT_STREQ(data.szHead3, "3");
  EXPECT_STREQ(data.szField12, "F12");
  EXPECT_STREQ(data.aListA[1].szFirst, "A2");
  EXPECT_STREQ(data.aListA[1].szSecond, "b");
  EXPECT_STREQ(data.aListA[1].szThird, "t2");
  // The count was 2, so the third entry stays empty.
  EXPECT_STREQ(data.aListA[2].szFirst, "");
  // The kind "E" is not in the answer: the operation sets it for an entry it fills, and the next
  // entry has none.
  EXPECT_STREQ(data.aNonFiscal[0].szKind, "E");
  EXPECT_STREQ(data.aNonFiscal[0].szFirst, "NF1");
  EXPECT_STREQ(data.aNonFiscal[0].szSecondA, "11");
  EXPECT_STREQ(data.aNonFiscal[0].szSecondB, "x1");
  EXPECT_STREQ(data.aNonFiscal[1].szKind, "");
  EXPECT_STREQ(data.szField41, "G3C");
  // Group 4 with count 0 reads its closing value; group 5 starts after it.
  EXPECT_STREQ(data.szField42, "G4C");
  EXPECT_STREQ(data.aListB[0].szFirst, "B1");
  EXPECT_STREQ(data.aListB[0].szSecond, "b1");
  // Group 6 in its order of fields; value 17 gives way to group 8's closing value.
  EXPECT_STREQ(data.szField13, "v1");
  EXPECT_STREQ(data.szField16, "v2");
  EXPECT_STREQ(data.szField14, "v4");
  EXPECT_STREQ(data.szField30, "v18");
  EXPECT_STREQ(data.szField31, "v25");
  EXPECT_STREQ(data.szField39, "v26");
  EXPECT_STREQ(data.szField18, "");
  EXPECT_STREQ(data.szField44, "G8C");
  EXPECT_STREQ(data.aTotalisers[0].szLetter, "T");
  EXPECT_STREQ(data.aTotalisers[0].szCode, "1800");
  EXPECT_STREQ(data.aTotalisers[0].szValue1, "p1");
  EXPECT_STREQ(data.aTotalisers[0].szValue2, "p2");
  // Group 8 continues the list of group 7, so S0500 is entry 1.
  EXPECT_STREQ(data.aTotalisers[1].szCode, "0500");
  EXPECT_STREQ(data.szField43, "G7C");
  // Counts the entries of groups 7 and 8 only, although groups 10 and 11 fill entries 2 to 5 of
  // the same list.
  EXPECT_EQ(data.iTotaliserCount, 2);
  // Group 10 after groups 7 and 8, summed by letter; group 11 after it.
  EXPECT_STREQ(data.aTotalisers[2].szCode, "F1");
  EXPECT_STREQ(data.aTotalisers[4].szValue2, "7");
  EXPECT_STREQ(data.szField49, "150");
  EXPECT_STREQ(data.szField50, "7");
  // The third sum has no code in this answer and is written as "0", not left empty.
  EXPECT_STREQ(data.szField51, "0");
  EXPECT_STREQ(data.aTotalisers[5].szCode, "N1");
  EXPECT_STREQ(data.szField54, "9");
  EXPECT_STREQ(data.szField23, "c1");
  EXPECT_STREQ(data.szField48, "c5");
  // The date query: piece 2 into field 11, piece 3 over the date and time of a "V" reduction.
  EXPECT_STREQ(data.szField11, "16122026");
  // The 14 characters split into eight for the date and six for the time, in place of the 15122026
  // and 235900 of group 13.
  EXPECT_STREQ(data.szDate, "16122026");
  EXPECT_STREQ(data.szTime, "010203");
  EXPECT_STREQ(data.szDateSource, "V");
}

TEST_F(QrtReductionDataTest, ALargeCountKeepsTheLaterGroupsInPlace) {
  stReductionAnswer answer;
  // With a count of 40 the group has 120 more pieces. Whatever the record can hold, all of them
  // must be stepped over, or group 3 would start in the middle of a column and szField41 would not
  // be G3C.
  answer.group2 = {"40"};
  for (const char* szColumn : {"f", "s", "t"}) {
    for (int i = 1; i <= 40; ++i) answer.group2.push_back(szColumn + std::to_string(i));
  }
  Give("99/30&15", answer.Data());
  Give("17/15", "x|16122026|y");
  stQrtDadosRZ data;
  EXPECT_EQ(Run(data), 0);
  EXPECT_STREQ(data.aListA[29].szFirst, "f30");
  EXPECT_STREQ(data.aListA[29].szThird, "t30");
  EXPECT_STREQ(data.aListA[0].szSecond, "s");  // one byte of room
  EXPECT_STREQ(data.szField41, "G3C");
  EXPECT_STREQ(data.szField49, "150");
  // No bar follows the third piece of the date answer, so group 13's own date stays although its
  // flag is "V".
  EXPECT_STREQ(data.szDate, "15122026");
  EXPECT_STREQ(data.szField11, "16122026");
}

TEST_F(QrtReductionDataTest, DateQueryOverlay) {
  struct stCase {
    const char* szName;
    const char* szFlag;
    const char* szDateAnswer;  // nullptr: refused
    int iResult;
    const char* szField11;
    const char* szDate;
    const char* szTime;
  };
  // Date and time are replaced only with the flag "V" and a bar after the third piece; each case
  // lacks one of these or the whole answer. Field 11 needs neither, so it changes in the first
  // two.
  const stCase cases[] = {
      {"three pieces without a last bar", "V", "x|16122026|16122026010203", 0, "16122026",
       "15122026", "235900"},
      {"a flag other than V", "R", "x|16122026|16122026010203|y", 0, "16122026", "15122026",
       "235900"},
      {"refused date query", "V", nullptr, 1, "N9", "15122026", "235900"},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    stReductionAnswer answer;
    answer.group13[2] = c.szFlag;
    Give("99/30&15", answer.Data());
    if (c.szDateAnswer != nullptr) {
      Give("17/15", c.szDateAnswer);
    } else {
      Refuse("17/15");
    }
    stQrtDadosRZ data;
    EXPECT_EQ(Run(data), c.iResult);
    EXPECT_STREQ(data.szField11, c.szField11);
    EXPECT_STREQ(data.szDate, c.szDate);
    EXPECT_STREQ(data.szTime, c.szTime);
    // The data of the reduction query stands in each case, even where the date query's refusal
    // makes the result 1.
    EXPECT_STREQ(data.szField49, "150");
  }
}

TEST_F(QrtReductionDataTest, RefusedReductionQueryWithAnAnsweredDateQuery) {
  Refuse("99/30&15");
  Give("17/15", "x|16122026|16122026010203|y");
  stQrtDadosRZ data;
  // The result follows the date query, the later of the two: 0 here, although the reduction query
  // was refused.
  EXPECT_EQ(Run(data), 0);
  EXPECT_STREQ(data.szField11, "16122026");
  EXPECT_STREQ(data.szHead1, "");
  EXPECT_STREQ(data.szDate, "");  // no "V" flag from the reduction query
}

TEST_F(QrtReductionDataTest, AnAnswerThatEndsEarlyLeavesTheRestEmpty) {
  stReductionAnswer answer;
  // The data ends inside the second column of group 2: "a" reaches entry 0 and entry 1 has nothing
  // to take.
  Give("99/30&15", "H1|H2|3|F12|2|A1|A2|a");
  Give("17/15", "x|16122026");
  stQrtDadosRZ data;
  EXPECT_EQ(Run(data), 0);
  EXPECT_STREQ(data.aListA[1].szFirst, "A2");
  EXPECT_STREQ(data.aListA[0].szSecond, "a");
  EXPECT_STREQ(data.aListA[1].szSecond, "");
  EXPECT_STREQ(data.szField41, "");
  // Counts that never arrived act as 0.
  EXPECT_EQ(data.iTotaliserCount, 0);
}

}  // namespace
}  // namespace norvane::test
