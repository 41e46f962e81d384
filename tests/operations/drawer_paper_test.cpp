// The cash drawer, the paper and the command lines of a command file, against the simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "norvane.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Scripts the simulated printer's replies, runs the drawer, paper and command-line calls through
// the exported functions or App(), and checks the result, the stored status and the requests that
// went out. SetUp clears the trace after connecting, so a test sees its own requests first.
// Requests() empties the trace as it reads it, so a second list in a test holds just what came
// after the first; m_sim.Requests() leaves the trace in place and needs ClearTrace().
class DrawerPaperTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
    m_sim.ClearTrace();
  }
};

struct stDrawerCase {
  const char* szModel;
  const char* szBuild;
  uint8_t bNoPause;
  bool bPause;
};

TEST_F(DrawerPaperTest, DrawerPausesOnlyForTheOldBuildsOfTheOneModel) {
  // Each row after the first changes what makes the first one pause: build 300 is the first
  // without the pause, the setting turns it off, a model name with one more letter does not match,
  // and a low build of another model does not count.
  const stDrawerCase cases[] = {
      {"RQ-K4200 RIDI", "299", 0, true},
      {"RQ-K4200 RIDI", "300", 0, false},
      {"RQ-K4200 RIDI", "299", 1, false},
      {"RQ-K4200 RIDIX", "299", 0, false},
      {"RQ-P59 KX", "120", 0, false},
  };
  for (const stDrawerCase& c : cases) {
    SCOPED_TRACE(std::string(c.szModel) + " build " + c.szBuild);
    m_env.Advance(11000);  // past the reply cache
    // Minus one means the build is not known. Without this and the two MarkUnread() calls, a row
    // would be judged by the build and model read for the row before it.
    App().iFirmwareBuild = -1;
    App().szFirmwareBuild.MarkUnread();
    App().szPrinterModel.MarkUnread();
    App().stSettings_.bDesabilitaSleepGaveta = c.bNoPause;
    m_sim.SetReply(0x0402, 0x0000, PrinterData("KV01000001", c.szModel));
    m_sim.SetReply(0x090B, 0x0000, FirmwareBuild(c.szBuild));
    // SleptMs() is a running total, so the pause is the difference across the call.
    int64_t llSlept = m_env.SleptMs();
    EXPECT_EQ(KORVA_Gaveta_Abrir('x'), 0);
    int64_t llPaused = m_env.SleptMs() - llSlept;
    if (c.bPause) {
      EXPECT_GE(llPaused, 3000);
    } else {
      EXPECT_LT(llPaused, 3000);
    }
    std::vector<std::string> requests = Requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[0], "0707/0000");
    EXPECT_EQ(requests[1], "0707/0001");
    EXPECT_NE(std::find(requests.begin(), requests.end(), "090B/0000"), requests.end())
        << "the build is read when not known";
  }
}

TEST_F(DrawerPaperTest, DrawerJudgesOnlyTheSecondCommand) {
  // With a known build there is nothing to ask after the drawer commands, so the request list is
  // exactly the two of them. The refusal of the first, 0x0A01, shows neither in the result nor in
  // the status, because the second command's answer decides both.
  App().iFirmwareBuild = 310;
  m_sim.QueueReply(0x0707, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iAbrirGaveta(), 0);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0707/0000", "0707/0001"}));

  // The build is made unknown again so that a build request would appear if the failing call went
  // on to decide about the pause.
  App().iFirmwareBuild = -1;
  m_sim.QueueReply(0x0707, 0x0001, Reply({}, 0x0A02));
  int64_t llSlept = m_env.SleptMs();
  EXPECT_EQ(KORVA_Impressora_Abrir_Gaveta(), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A02);
  EXPECT_EQ(m_env.SleptMs(), llSlept);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0707/0000", "0707/0001"}))
      << "no build or model read after a failing drawer";
}

TEST_F(DrawerPaperTest, DrawerWithAnUnreadableModelDoesNotPause) {
  // Build 299 is old enough to pause, so the outcome hangs on the model. Its read is refused,
  // which neither pauses the call nor makes the opened drawer a failure.
  m_sim.SetReply(0x090B, 0x0000, FirmwareBuild("299"));
  m_sim.SetReply(0x0402, 0x0000, Reply({}, 0x0A01));
  App().szPrinterModel.MarkUnread();
  int64_t llSlept = m_env.SleptMs();
  EXPECT_EQ(App().iAbrirGaveta(), 0);
  EXPECT_LT(m_env.SleptMs() - llSlept, 3000);
  std::vector<std::string> requests = Requests();
  ASSERT_GE(requests.size(), 3u);
  // The build is asked for before the model.
  EXPECT_EQ(requests[2], "090B/0000");
  EXPECT_EQ(requests.back(), "0402/0000");
}

TEST_F(DrawerPaperTest, DrawerStateReadsTheOpenFlag) {
  // Seven is neither of the two states, so a value that was not written can be told from one that
  // was.
  int iOpen = 7;
  m_sim.SetReply(0x0708, 0x0000, Reply({"S"}));
  EXPECT_EQ(KORVA_Gaveta_Obter_Estado(&iOpen), 0);
  EXPECT_EQ(iOpen, 1);
  m_sim.SetReply(0x0708, 0x0000, Reply({"N"}));
  EXPECT_EQ(App().iObterEstadoGaveta(&iOpen), 0);
  EXPECT_EQ(iOpen, 0);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0708/0000", "0708/0000"}));
  // The reply carries both an "S" and an error code. The code wins: the call gives 1 and the
  // caller's variable keeps its 7.
  m_sim.SetReply(0x0708, 0x0000, Reply({"S"}, 0x0A01));
  iOpen = 7;
  EXPECT_EQ(App().iObterEstadoGaveta(&iOpen), 1);
  EXPECT_EQ(iOpen, 7);
  EXPECT_EQ(App().iObterEstadoGaveta(nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  // Two calls were made since the last list but one request is seen: the null pointer is refused
  // before anything is sent.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0708/0000"}));
}

TEST_F(DrawerPaperTest, FeedSendsTheCountModuloOneHundred) {
  const struct {
    int iLines;
    // The count is taken as unsigned before the modulo: -1 becomes 4294967295, which leaves 95,
    // while 250 leaves 50.
    const char* szSent;
  } cases[] = {{250, "50"}, {100, "0"}, {-1, "95"}, {7, "7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iLines);
    EXPECT_EQ(KORVA_Impressora_Avancar_Papel(c.iLines), 0);
    std::vector<stSimRequest> requests = m_sim.Requests();
    m_sim.ClearTrace();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(RequestName(requests[0]), "0701/0000");
    EXPECT_EQ(requests[0].Params(), std::vector<std::string>{c.szSent});
  }
  EXPECT_EQ(KORVA_Impressora_Cortar_Papel(), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0702/0000"});
}

TEST_F(DrawerPaperTest, CutAndFeedPassABusyPrinterOnAndGiveOneOtherwise) {
  m_sim.QueueBusyFrames(50);
  // The lowered limits make the link give up while the 50 queued busy frames still last, which
  // yields 28. Limits and leftover frames are both reset afterwards, or the next call would meet
  // them.
  SetLinkCommTimeout(1, 2, 2, 2, 2);
  EXPECT_EQ(App().iImpressoraCortarPapel(), 28);
  PrinterLink().ResetBusyLimits();
  m_sim.ClearFaults();
  m_sim.QueueBusyFrames(50);
  SetLinkCommTimeout(1, 2, 2, 2, 2);
  EXPECT_EQ(App().iImpressoraAvancarPapel(3), 28);
  PrinterLink().ResetBusyLimits();
  m_sim.ClearFaults();
  // A refusal by the printer, unlike a busy one, comes back as 1 with its code in the status.
  m_sim.SetReply(0x0702, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iImpressoraCortarPapel(), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
}

// ---- Command lines ----

TEST_F(DrawerPaperTest, CommandLinesGoAsTextOrAsHexadecimalBytes) {
  EXPECT_EQ(KORVA_Send_From_File("0911|0001|AB|7"), 0);
  // In the binary form the fields after the two codes are pairs of hexadecimal digits: 4142
  // becomes the bytes 0x41 0x42, which is "AB".
  EXPECT_EQ(KORVA_Send_From_File_Bin("0911|0002|4142|00ff"), 0);
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(RequestName(requests[0]), "0911/0001");
  EXPECT_EQ(requests[0].Params(), (std::vector<std::string>{"AB", "7"}));
  EXPECT_EQ(RequestName(requests[1]), "0911/0002");
  // The explicit length of 2 is needed because the first byte is zero and would end a plain
  // literal. The check also proves that a zero byte inside a field gets through.
  EXPECT_EQ(requests[1].Params(), (std::vector<std::string>{"AB", std::string("\x00\xff", 2)}));
  m_sim.ClearTrace();
  m_sim.SetReply(0x0911, 0x0001, Reply({}, 0x0A01));
  EXPECT_EQ(App().iSendFromFile("0911|0001|AB"), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
}

TEST_F(DrawerPaperTest, CommentLinesSendNothingAndLinesWithoutSeparatorFail) {
  // Old errors are planted so that the zeros below prove that a comment line clears the status,
  // not just that it leaves it alone.
  App().SetStatusAll({.iParamError = 0x0203, .iReturnCode = 0x0A01});
  EXPECT_EQ(App().iSendFromFile("; a comment"), 0);
  EXPECT_EQ(App().LastStatus().iLinkResult, 0);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0);
  char szReply[kCommandLineReplyMax] = "";
  EXPECT_EQ(App().iSendFromFileEX("/ another", szReply), 0);
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(App().iSendFromFile("0911"), 1);
  // The text form reports a line without separator as link result 14, where the binary form
  // reports a refused argument.
  EXPECT_EQ(App().LastStatus().iLinkResult, 14);
  EXPECT_TRUE(Requests().empty());
}

// The binary form refuses a line it cannot send as the caller's argument, with a line saying
// why, before the port is used: also with the port closed. Lines beginning with "/" or ";"
// are its comments; "#" is none.
TEST_F(DrawerPaperTest, BinaryLinesThatCannotBeSentAreRefusedAsTheFirstArgument) {
  LogOn();
  // The 57 added separators make 57 empty items after the two codes, well over the 20 allowed. The
  // table keeps a pointer into this string, so it must outlive both passes.
  const std::string sTooMany = "0911|0002" + std::string(19 * 3, '|');
  struct stCase {
    const char* szWhat;
    const char* szLine;
    // The low byte is the number of the argument and the high byte the class of the error, so
    // 0x0601 is class 6 on argument 1.
    int32_t iParamError;
    const char* szWhy;  // the cause line; null: the generic line alone
  } kCases[] = {
      {"null", nullptr, 0x0101, nullptr},
      {"empty", "", 0x0601, nullptr},
      {"tabs and line feeds alone", "\t\n", 0x0701, "sem o separador"},
      {"a # comment", "# comentario", 0x0701, "sem o separador"},
      {"a # comment with a separator", "# a|b", 0x0701, "digitos hexadecimais"},
      {"no separator", "0911", 0x0701, "sem o separador"},
      {"a bad hexadecimal digit", "0911|0002|4G", 0x0701, "digitos hexadecimais"},
      {"an odd number of digits", "0911|0002|414", 0x0701, "digitos hexadecimais"},
      {"a code of three digits", "091|0002|41", 0x0701, "digitos hexadecimais"},
      {"more than 20 items", sTooMany.c_str(), 0x0701, "itens demais"},
  };
  // The open pass must come first, since the port stays closed until Connect() below.
  for (bool bOpen : {true, false}) {
    if (!bOpen) App().iClosePort();
    for (const stCase& c : kCases) {
      SCOPED_TRACE(std::string(c.szWhat) + (bOpen ? ", port open" : ", port closed"));
      // Link result 3 is also what a closed port gives, so the planted 3 must be gone for the
      // refusal to count as one of the argument.
      App().SetStatusAll({.iLinkResult = 3, .iReturnCode = 0x0A01});
      // Drops the lines logged so far, so that the search below cannot find those of the row
      // before.
      NewLogLines();
      EXPECT_EQ(KORVA_Send_From_File_Bin(c.szLine), 1);
      const stLastStatus& status = App().LastStatus();
      EXPECT_EQ(status.iParamError, c.iParamError);
      EXPECT_EQ(status.iLinkResult, 0) << "not a link failure";
      EXPECT_EQ(status.iReturnCode, 0);
      EXPECT_TRUE(Requests().empty());
      const std::vector<std::string> lines = NewLogLines();
      const auto has = [&](const std::string& sText) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& sLine) {
          return sLine.find(sText) != std::string::npos;
        });
      };
      char szGeneric[64];
      std::snprintf(szGeneric, sizeof szGeneric, "codigo 0x%04X", c.iParamError);
      EXPECT_TRUE(has(std::string("Parametro recusado: argumento 1, classe ")) && has(szGeneric));
      if (c.szWhy != nullptr) {
        EXPECT_TRUE(has(std::string("Linha de comando recusada: ")) && has(c.szWhy));
      }
    }
  }
  Connect();
  m_sim.ClearTrace();
  // The comment forms send nothing and succeed; a good line still goes.
  for (const char* szComment : {"; comentario", "/ comentario", "\t;0911"}) {
    SCOPED_TRACE(szComment);
    // The last of the three texts shows that a leading tab does not hide the comment sign.
    EXPECT_EQ(KORVA_Send_From_File_Bin(szComment), 0);
    EXPECT_EQ(App().LastStatus().iParamError, 0);
  }
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(KORVA_Send_From_File_Bin("0911|0002|4142"), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0911/0002"});
}

TEST_F(DrawerPaperTest, ReplyLineTranslatesACopyOfTheLineAndTheReplyBack) {
  // 0xE7 is c-cedilla in the caller's page and 0x87 in the printer's.
  m_sim.SetReply(0x0911, 0x0003, Reply({"\x87", "", "9"}));
  const char szLine[] = "0911|0003|\xE7";
  // The reply is appended to what the buffer holds, so it must start as a valid string. Here "x|"
  // is followed by the fields, each closed by a separator, with the empty one written as a blank.
  char szReply[kCommandLineReplyMax] = "x|";
  EXPECT_EQ(KORVA_Send_From_FileEX(szLine, szReply), 0);
  EXPECT_STREQ(szLine, "0911|0003|\xE7");
  EXPECT_STREQ(szReply, "x|\xE7| |9|");
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Params(), std::vector<std::string>{"\x87"});
  EXPECT_EQ(App().codePage.FromPage(), 1) << "the translator's direction is put back";
  EXPECT_EQ(App().iSendFromFileEX(szLine, nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0102);
}

TEST_F(DrawerPaperTest, StatusLineHoldsTheFiveWordsInHexadecimal) {
  m_sim.SetReply(0x0911, 0x0004, Reply({"ok"}, 0, 0x1234, 0xAB0C));
  // Five words of four digits and the ending zero make 21 characters.
  char szStatus[21] = {};
  char szReply[kCommandLineReplyMax] = "";
  EXPECT_EQ(KORVA_Send_From_FileEXX("0911|0004", szStatus, szReply), 0);
  // The link result is the second word, the two state words of the reply are the third and fourth,
  // and the return code is the last.
  EXPECT_STREQ(szStatus, "000000001234ab0c0000");
  EXPECT_STREQ(szReply, "ok|");

  m_sim.SetReply(0x0911, 0x0004, Reply({"no"}, 0x0A01, 0x0001, 0x0002));
  // Emptied by hand because the next reply would otherwise be added after "ok|".
  szReply[0] = '\0';
  EXPECT_EQ(App().iSendFromFileEXX("0911|0004", szStatus, szReply), 1);
  EXPECT_STREQ(szStatus, "00000000000100020a01");

  // Twenty silent answers outlast the link's attempts, so the call ends with a link error.
  m_sim.QueueFault(eSimFault::kSilence, 20);
  EXPECT_EQ(App().iSendFromFileEXX("0911|0004", szStatus, szReply), 1);
  m_sim.ClearFaults();
  char szLink[9];
  std::snprintf(szLink, sizeof szLink, "0000%04x", App().LastStatus().iLinkResult);
  EXPECT_NE(App().LastStatus().iLinkResult, 0);
  EXPECT_EQ(std::string(szStatus, 8), szLink);
  // The words after the link result are zero, not the 0001, 0002 and 0a01 left by the call before.
  EXPECT_STREQ(szStatus + 8, "000000000000");

  EXPECT_EQ(App().iSendFromFileEXX("0911|0004", nullptr, szReply), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0102);
  EXPECT_EQ(App().iSendFromFileEXX("0911|0004", szStatus, nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0103);
}

TEST_F(DrawerPaperTest, CommandLineExportsFailAtTheLinkWithThePortClosed) {
  App().iClosePort();
  m_sim.ClearTrace();
  char szStatus[21] = {};
  char szReply[kCommandLineReplyMax] = "";
  EXPECT_EQ(KORVA_Send_From_File("0911|0001"), 1);
  EXPECT_EQ(App().LastStatus().iLinkResult, 3);
  // This line is well formed, so it passes the argument checks and fails at the link.
  EXPECT_EQ(KORVA_Send_From_File_Bin("0911|0001"), 1);
  EXPECT_EQ(App().LastStatus().iLinkResult, 3);
  EXPECT_EQ(KORVA_Send_From_FileEX("0911|0001", szReply), 1);
  EXPECT_EQ(App().LastStatus().iLinkResult, 3);
  EXPECT_EQ(KORVA_Send_From_FileEXX("0911|0001", szStatus, szReply), 1);
  EXPECT_STREQ(szStatus, "00000003000000000000");
  EXPECT_TRUE(Requests().empty());
}

}  // namespace
}  // namespace norvane::test
