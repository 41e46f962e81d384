// The information query as the operations use it, against the simulator in QRT/ECF mode: the
// fields sent, the answer the caller gets, the rate-table rebuild, the status it records, and
// the translation of return codes after a printer-state query.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "qrt_app_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Runs information queries through the application object and checks the fields sent, the text
// handed out and the status left behind. A test plants an answer under the information code, makes
// the call, then compares the queries the simulator saw and the last status. The plain query
// leaves the return code and parameter error alone when the link or the printer fails, while the
// pair form records the full status. Answers of types 5 and 11 are rebuilt row by row before the
// caller gets them. The derived fixture further down tests the translation of a recorded return
// code, which for one operation class makes a query of its own.
class QrtInformationTest : public CQrtAppTest {
 protected:
  // Type 5 data area: an ICMS row and an ISS row with index "02".
  static stSimQrtReply Rates() {
    return Answer({"01", "T", "18.00", "0000000001234", "02", "S", "05.00", "0000000000500"});
  }
};

TEST_F(QrtInformationTest, AnswerJoinedWithoutTrailingBar) {
  m_sim.SetQrtReply(kInformationCode, Answer({"A", "B", ""}));
  char szOut[64];
  // The filler leaves no zero byte in the buffer, so the comparison holds only if the call ends
  // its text itself.
  std::memset(szOut, '#', sizeof szOut);
  EXPECT_EQ(App().iQrtObterDados(15, "04", szOut), 0);
  EXPECT_STREQ(szOut, "A|B");
  EXPECT_EQ(Queries(), (std::vector<std::vector<std::string>>{{"15", "04"}}));
}

TEST_F(QrtInformationTest, AnswerReachesTheCallerInItsCodePage) {
  m_sim.SetQrtReply(kInformationCode, Answer({"a\x87o"}));
  char szOut[16] = {};
  ASSERT_EQ(App().iQrtObterDados(9, "0", szOut), 0);
  // Both bytes are the c with cedilla: 0x87 in DOS code pages such as 850, 0xE7 in Windows-1252.
  EXPECT_STREQ(szOut, "a\xE7o");
  // The translator is turned back: the next conversion goes to the printer's page again.
  char szText[] = "\xE7";
  App().codePage.iConvert(szText);
  EXPECT_EQ(static_cast<uint8_t>(szText[0]), 0x87);
}

TEST_F(QrtInformationTest, StatusWordsQueryKeepsTheOperationClass) {
  struct stCase {
    int32_t iType;
    const char* szIndex;
    int32_t iClassAfter;
  };
  // Type and index both count: only type 99 with an index that reads as 2 leaves the class at 15.
  // Index 21, or 02 under type 1, sets it to 0.
  const stCase cases[] = {{99, "02", 15}, {99, "2", 15}, {99, "21", 0}, {1, "02", 0}};
  for (const stCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.iType) + " " + c.szIndex);
    stQrtParams params;
    params.aField[0].pszText = "1";
    params.aField[1].pszText = "1";
    App().command.SetGroup(8);
    App().command.SetCode(1);
    App().command.SetParams(&params);
    App().command.SetReply(nullptr);
    App().command.iExecuteQrt(15);
    // params ends with this pass of the loop, so the command must not go on holding its address.
    App().command.SetParams(nullptr);
    char szOut[64];
    EXPECT_EQ(App().iQrtObterDados(c.iType, c.szIndex, szOut), 0);
    EXPECT_EQ(App().command.QrtOperand(), c.iClassAfter);
  }
}

TEST_F(QrtInformationTest, RefusedArgumentsSendNothing) {
  struct stCase {
    const char* szName;
    int32_t iType;
    std::string sIndex;
    bool bBuffer;
    int32_t iParamError;
  };
  const stCase cases[] = {
      {"no answer buffer", 1, "01", false, 0x0101},
      {"type 100", 100, "01", true, 0x0701},
      {"type -1", -1, "01", true, 0x0701},
      {"index of 129 characters", 1, std::string(129, '1'), true, 0x0702},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    // Both values have to come out as 0: a refused argument also clears the link result and return
    // code of the call before.
    App().SetStatusAll({.iLinkResult = 5, .iReturnCode = 0x0202});
    char szOut[8] = "keep";
    EXPECT_EQ(App().iQrtObterDados(c.iType, c.sIndex.c_str(), c.bBuffer ? szOut : nullptr), 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
    EXPECT_EQ(App().LastStatus().iLinkResult, 0);
    EXPECT_EQ(App().LastStatus().iReturnCode, 0);
    EXPECT_STREQ(szOut, "keep");
    EXPECT_TRUE(m_sim.Requests().empty());
  }
  char szOut[8];
  EXPECT_EQ(App().iQrtObterDadosPar(30, 15, nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  // The two numbers are joined into one index text, as in 30&15, so a refused pair is reported
  // with the index error 0x0702 and not with the type error 0x0701.
  EXPECT_EQ(App().iQrtObterDadosPar(-2000000000, -2000000000, szOut), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0702);
  EXPECT_TRUE(m_sim.Requests().empty());
}

TEST_F(QrtInformationTest, FailuresLeaveTheAnswerAndTheReturnCode) {
  // A link failure and a printer refusal: the buffer stays, and so do the return code and
  // the parameter error; the link result and the status words are recorded.
  App().SetStatusAll({.iParamError = 0x0305, .iReturnCode = 0x0101});
  // Several silences are queued so that repeated attempts would go unanswered too; ClearFaults
  // below removes any left over.
  m_sim.QueueFault(eSimFault::kSilence, 10);
  char szOut[8] = "keep";
  EXPECT_EQ(App().iQrtObterDados(1, "01", szOut), 1);
  EXPECT_STREQ(szOut, "keep");
  EXPECT_NE(App().LastStatus().iLinkResult, 0);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0101);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0305);

  m_sim.ClearFaults();
  stSimQrtReply refusal = Refusal();
  refusal.wStateFlags = 0x00A0;
  m_sim.SetQrtReply(kInformationCode, refusal);
  EXPECT_EQ(App().iQrtObterDados(1, "01", szOut), 1);
  EXPECT_STREQ(szOut, "keep");
  // The printer did answer, so a refusal counts as a good link even though the call returns 1.
  EXPECT_EQ(App().LastStatus().iLinkResult, 0);
  EXPECT_EQ(App().LastStatus().iFiscalStatus, 0xC000);
  EXPECT_EQ(App().LastStatus().iPrinterStatus, 0x1001);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0101);

  // The pair form records the full status.
  EXPECT_EQ(App().iQrtObterDadosPar(30, 15, szOut), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0202);
  EXPECT_EQ(App().LastStatus().iParamError, 0);
}

TEST_F(QrtInformationTest, PairQueryKeepsTheTrailingBar) {
  m_sim.SetQrtReply(kInformationCode, Answer({"A", "B", ""}));
  App().SetStatusAll({.iParamError = 0x0305, .iReturnCode = 0x0101});
  char szOut[16];
  EXPECT_EQ(App().iQrtObterDadosPar(30, 15, szOut), 0);
  EXPECT_STREQ(szOut, "A|B|");
  EXPECT_EQ(Queries(), (std::vector<std::vector<std::string>>{{"99", "30&15"}}));
  EXPECT_EQ(App().LastStatus().iParamError, 0);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0);
}

TEST_F(QrtInformationTest, AnswerLongerThanTheBufferIsCut) {
  LogOn();
  NewLogLines();
  m_sim.SetQrtReply(kInformationCode, Answer({"ABCDEFGH", "IJ"}));
  char szOut[8];
  // ABCDEFGH|IJ has 11 characters, and the buffer of 8 keeps 7 of them and the terminator. The
  // call still returns 0, so the caller learns of the cut from the log line.
  EXPECT_EQ(App().iQrtObterDados(15, "05", szOut, sizeof szOut), 0);
  EXPECT_STREQ(szOut, "ABCDEFG");
  std::vector<std::string> lines = NewLogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Resposta de 11 caracteres cortada em 7"),
            lines.end());
}

TEST_F(QrtInformationTest, RateTablesRebuilt) {
  struct stCase {
    const char* szName;
    int32_t iType;
    const char* szIndex;
    std::vector<std::string> texts;
    const char* szAnswer;  // "keep": the buffer is not written
  };
  const std::vector<std::string> rates = Rates().texts;
  // A row is four pieces for type 5 and three for type 11. Rows marked S or s get 30 added to
  // their index before the filter compares it, so the row the printer sends as 02 is asked for as
  // 32. The comparison is by text, which is why 2 does not find 02. Empty pieces vanish instead of
  // holding their place, and pieces are cut to 2, 1, 5 and 15 characters in type 5.
  const stCase cases[] = {
      {"every row, ISS index moved by 30", 5, "0", rates,
       "01|T|18.00|0000000001234|32|S|05.00|0000000000500"},
      {"a non-numeric index reads as every row", 5, "", rates,
       "01|T|18.00|0000000001234|32|S|05.00|0000000000500"},
      {"the ISS row alone", 5, "32", rates, "32|S|05.00|0000000000500"},
      {"the ICMS row compared as text", 5, "01", rates, "01|T|18.00|0000000001234"},
      {"no row equals 2", 5, "2", rates, "keep"},
      {"the last equal row wins", 5, "01",
       {"01", "T", "18.00", "1", "01", "T", "07.00", "2"}, "01|T|07.00|2"},
      {"runs of bars count as one", 11, "0", {"01", "", "T", "1800", "", "02", "s", "0500"},
       "01|T|1800|32|s|0500"},
      {"an incomplete last row is dropped", 11, "0", {"01", "T", "1800", "02", "S", "0500", "03"},
       "01|T|1800|32|S|0500"},
      {"a longer piece is cut to its field", 5, "0", {"001", "TT", "18.000", "1234567890123456"},
       "00|T|18.00|123456789012345"},
      {"no row at all", 11, "0", {"01", "T"}, "keep"},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    m_sim.SetQrtReply(kInformationCode, Answer(c.texts));
    char szOut[128] = "keep";
    // The result is 0 even when no row is left to hand out, so a caller has to preset its buffer
    // to notice that case.
    EXPECT_EQ(App().iQrtObterDados(c.iType, c.szIndex, szOut), 0);
    EXPECT_STREQ(szOut, c.szAnswer);
    // The printer is asked for the whole table.
    EXPECT_EQ(Queries(), (std::vector<std::vector<std::string>>{{std::to_string(c.iType), "0"}}));
  }
}

TEST_F(QrtInformationTest, RateTableLimitsAreLogged) {
  LogOn();
  NewLogLines();
  // 61 rows of type 11 keep 60.
  std::vector<std::string> texts;
  for (int i = 1; i <= 61; ++i) {
    texts.insert(texts.end(), {std::to_string(i % 30 + 10), "T", "1"});
  }
  m_sim.SetQrtReply(kInformationCode, Answer(texts));
  std::vector<char> out(4096, 0);
  EXPECT_EQ(App().iQrtObterDados(11, "0", out.data(), out.size()), 0);
  std::string sAnswer(out.data());
  // 60 rows of three pieces are 180 pieces with 179 bars between them. At 7 characters a row the
  // text stays far below 1024, so the row limit alone is at work.
  EXPECT_EQ(std::count(sAnswer.begin(), sAnswer.end(), '|'), 60 * 3 - 1);
  std::vector<std::string> lines = NewLogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Tabela de aliquotas com 61 linhas: usadas 60"),
            lines.end());

  // 60 full rows of type 5 (27 characters each) pass 1024: rows from the 38th are not written.
  texts.clear();
  for (int i = 0; i < 60; ++i) {
    texts.insert(texts.end(), {"10", "T", "18.00", "000000000001234"});
  }
  m_sim.SetQrtReply(kInformationCode, Answer(texts));
  EXPECT_EQ(App().iQrtObterDados(5, "0", out.data(), out.size()), 0);
  sAnswer = out.data();
  // Each row takes 26 characters and a bar. 37 rows make 37 * 27 - 1 = 998 characters; a 38th
  // would make 1025, one above the limit.
  EXPECT_EQ(sAnswer.size(), 37u * 27 - 1);
  lines = NewLogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Linha 38 da tabela de aliquotas descartada: resposta acima de 1024"),
            lines.end());
}

class QrtTranslationTest : public QrtInformationTest {
 protected:
  // The day data: thirteen pieces, the twelfth the given flag.
  static stSimQrtReply DayData(const std::string& sFlag) {
    return Answer({"14122026", "080000", "14122026", "080000", "1", "2", "3", "4", "5", "6", "0",
                   sFlag, "0"});
  }
  // The translation works on the return code held in the application's status, so the code is
  // planted there first and read back from there.
  int32_t Translate(int32_t iCode, int32_t iClass) {
    App().SetReturnCode(iCode);
    App().TranslateQrtReturnCode(iClass);
    return App().LastStatus().iReturnCode;
  }
};

TEST_F(QrtTranslationTest, PaperOutAfterReadingsAndReductions) {
  for (int32_t iClass : {14, 15, 16}) EXPECT_EQ(Translate(0x030F, iClass), 0x0304) << iClass;
  // Class 10 asks the printer nothing here, so its day-data query depends on the return code as
  // well as on the class.
  for (int32_t iClass : {10, 0, 13, 17}) EXPECT_EQ(Translate(0x030F, iClass), 0x030F) << iClass;
  EXPECT_EQ(Translate(0x0101, 14), 0x0101);
  EXPECT_TRUE(m_sim.Requests().empty());
}

TEST_F(QrtTranslationTest, DayMustCloseReadFromTheDayData) {
  struct stCase {
    const char* szFlag;
    int32_t iExpected;
  };
  const stCase cases[] = {{"1", 0x0804}, {"S", 0x0804}, {"0", 0x0101}, {"N", 0x0101}};
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szFlag);
    m_sim.SetQrtReply(kInformationCode, DayData(c.szFlag));
    EXPECT_EQ(Translate(0x0101, 10), c.iExpected);
    EXPECT_EQ(Queries(), (std::vector<std::vector<std::string>>{{"99", "21"}}));
  }
  // The day-data query refused, or an answer too short to hold the flag: the code stays.
  m_sim.SetQrtReply(kInformationCode, Refusal());
  // The refused query has a return code of its own, which must not replace the one being
  // translated.
  EXPECT_EQ(Translate(0x0101, 10), 0x0101);
  m_sim.SetQrtReply(kInformationCode, Answer({"1", "1", "1"}));
  EXPECT_EQ(Translate(0x0101, 10), 0x0101);
  // Another class asks nothing.
  m_sim.ClearTrace();
  // The trace was cleared because the queries made above would still be in it.
  EXPECT_EQ(Translate(0x0101, 11), 0x0101);
  EXPECT_TRUE(m_sim.Requests().empty());
}

}  // namespace
}  // namespace norvane::test
