// Each frame kind, run around a recording operation: which lines it writes in which order,
// whether it runs the begin and end steps, and what a failing begin step does to it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/export_frame.h"
#include "frame/exports/export_calls.h"
#include "link/link_api.h"
#include "operations/report_status.h"
#include "support/fake_env.h"
#include "support/qrt_block_fake.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::CFakeEnv;
using test::CScopedEnv;
using test::ReadFileBytes;

// Stands in for the printer port: in the open-and-close-per-command mode the begin step opens
// it and the end step closes it, so the two counts show which steps ran.
class CPortCountingApp : public CNorvaneApp {
 public:
  // The attempt is counted before the answer is given, so a begin step whose open fails still
  // shows one open. Any nonzero iOpenResult makes the begin step fail.
  int iOpenPort(int, int, const char*, int, int) override {
    ++iOpens;
    return iOpenResult;
  }
  int iClosePort() override {
    ++iCloses;
    return 0;
  }
  // The event-log check of the end step reads the printer's command log.
  int iObterLogComandos(char*, char*) override {
    // The answer 1 reports a failed read, so the two output pointers stay untouched; the tests
    // look only at the count.
    ++iEventLogReads;
    return 1;
  }
  int iOpens = 0;
  int iCloses = 0;
  int iOpenResult = 0;
  int iEventLogReads = 0;
};

// Holds one application object with the log on and the per-command port mode set, under a fake
// clock and file system. A test hands a frame an operation, then compares the returned value, the
// new log lines and the port counts.
class FrameTest : public ::testing::Test {
 protected:
  FrameTest() : m_scope(&m_env) {
    // The clock stands still until a test advances it, so elapsed times are exact and the day
    // log's name stays that of day 13.
    m_env.SetLocalTime(2024, 3, 13, 9, 5, 7);
    m_pApp = std::make_unique<CPortCountingApp>();
    SetAppInstance(m_pApp.get());
    App().bFirstCommand = 0;  // past the first call's printer set-up
    App().bPerCommandPort = 1;
    EXPECT_EQ(App().iSetupLog("Logs", 1000, true, "x"), 0);
  }
  ~FrameTest() override {
    // The object is destroyed while it is still the registered instance and while the fake
    // environment is installed; the members that hold that environment go only after this body
    // ends.
    m_pApp.reset();
    SetAppInstance(nullptr);
  }
  CPortCountingApp& App() { return *m_pApp; }

  std::string DayLog() {
    char szName[32];
    // The name follows the fake clock's day: on the 13th the file is kolog_13.txt.
    std::snprintf(szName, sizeof szName, "kolog_%02d.txt", m_env.Now().iDay);
    return ReadFileBytes(m_env.Host(std::string("\\CF\\Logs\\") + szName));
  }
  // The day log's lines since the last call, without their time prefix.
  std::vector<std::string> NewLines() {
    std::string sAll = DayLog();
    // m_nSeen is a byte offset into the whole file. The minimum keeps substr from throwing should
    // the log be shorter than at the last read; the result is then empty.
    std::string sNew = sAll.substr(std::min(m_nSeen, sAll.size()));
    m_nSeen = sAll.size();
    std::vector<std::string> lines;
    size_t nPos = 0;
    while (nPos < sNew.size()) {
      size_t nEnd = sNew.find("\r\n", nPos);
      // A last piece without CR LF still counts as a line; nPos then lands past the end and the
      // loop stops.
      if (nEnd == std::string::npos) nEnd = sNew.size();
      std::string sLine = sNew.substr(nPos, nEnd - nPos);
      // The prefix is eight characters of time and two spaces, so "09:05:07  HLI KORVA_Teste"
      // becomes "HLI KORVA_Teste". A line without colons at positions 2 and 5 is kept whole.
      if (sLine.size() >= 10 && sLine[2] == ':' && sLine[5] == ':') sLine = sLine.substr(10);
      // The elapsed time is cut off so that the expected lists hold for a call of any length; the
      // test of the times reads DayLog() itself.
      if (sLine.rfind("Exec: ", 0) == 0) sLine = "Exec";
      // The lines about the log being switched on or its file created come from the set-up, not
      // from a frame, and would upset the exact comparisons.
      if (sLine.rfind("Log Ativado", 0) != 0 && sLine.find("=====") == std::string::npos &&
          sLine.rfind("Arquivo criado", 0) != 0) {
        lines.push_back(sLine);
      }
      nPos = nEnd + 2;
    }
    return lines;
  }

  // Runs a frame around an operation that records that it ran and returns iResult.
  int Run(int (*pfnFrame)(CNorvaneApp&, const stCall&), int iResult, char* pszOutput = nullptr) {
    // Drops what was logged before, so the caller's next NewLines() gives the lines of this run
    // alone.
    NewLines();
    bRan = false;
    // All four entries point at the same buffer, so a frame that works on a certain output
    // position finds it whichever position that is.
    char* apszOutputs[] = {pszOutput, pszOutput, pszOutput, pszOutput};
    auto logArguments = [&] { App().LogFormatted("HLI {\"%s\"}", "a"); };
    auto operation = [&](stCallFlow& flow) {
      bRan = true;
      // Filled on each run, though only the Z row of the table expects it as a log line; in the
      // other rows it must not show up.
      std::snprintf(flow.szTrace, sizeof flow.szTrace, "trace");
      return iResult;
    };
    auto logResult = [&](int r) { App().LogFormatted("HLO {\"%d\"}", r); };
    // Without a buffer the frame gets a count of zero, so the null entries of the array are not
    // offered as outputs.
    size_t nOutputs = pszOutput != nullptr ? 4 : 0;
    return pfnFrame(App(), stCall{"KORVA_Teste", {apszOutputs, nOutputs}, logArguments, operation,
                                  logResult});
  }

  // Must stay declared above m_scope: the scope is built from its address and has to be destroyed
  // first.
  CFakeEnv m_env;
  CScopedEnv m_scope;
  std::unique_ptr<CPortCountingApp> m_pApp;
  size_t m_nSeen = 0;
  bool bRan = false;
};

using Lines = std::vector<std::string>;

// One row per frame kind, used by both table tests. A kind with iOpens 0 never asks for the port,
// so its failedBegin repeats its normal lines.
struct stFrameCase {
  const char* szName;
  int (*pfnFrame)(CNorvaneApp&, const stCall&);
  Lines lines;        // with a begin step that succeeds and an operation returning 0
  int iOpens;         // the full begin step ran
  int iCloses;        // the end step ran
  Lines failedBegin;  // when the port cannot be reopened (frames with a full begin step)
};

// kAll and kFailed must stay above kFrameCases: objects in one source file are initialised in
// order of definition, and the table copies these two.
const Lines kAll = {"HLI KORVA_Teste", "HLI {\"a\"}", "HLO {\"0\"}", "Exec"};
// The result line shows 1, the value of the failed begin step, since the operation that would have
// returned 0 did not run.
const Lines kFailed = {"HLI KORVA_Teste", "HLI {\"a\"}", "HLO {\"1\"}", "Exec"};

// The rows differ in telling ways. The buffer kinds log an empty text because these runs pass no
// output; Window writes a result line without a number; after a failed begin LateBegin leaves no
// line at all, while Delete leaves its argument lines without a result line.
const stFrameCase kFrameCases[] = {
    {"Standard", StandardFrame, kAll, 1, 1, kFailed},
    {"PrinterFree", PrinterFreeFrame, kAll, 0, 1, kAll},
    {"RootFree", RootFreeFrame, kAll, 0, 1, kAll},
    {"PrinterFreeNoEnd", PrinterFreeNoEndFrame, kAll, 0, 0, kAll},
    {"Report", ReportFrame, kAll, 1, 1, kFailed},
    {"Z",
     ZFrame,
     {"HLI KORVA_Teste", "HLI {\"a\"}", "trace", "HLO {\"0\"}", "Exec"},
     1,
     1,
     kFailed},
    {"Reading", ReadingFrame, kAll, 1, 1, kFailed},
    {"BufferLineFirst",
     BufferLineFirstFrame,
     {"buffer {\"\"}", "HLI KORVA_Teste", "HLI {\"a\"}", "HLO {\"0\"}", "Exec"},
     1,
     1,
     {"buffer {\"\"}", "HLI KORVA_Teste", "HLI {\"a\"}", "HLO {\"1\"}", "Exec"}},
    {"BufferLineAfter",
     BufferLineAfterFrame,
     {"HLI KORVA_Teste", "buffer {\"\"}", "HLI {\"a\"}", "HLO {\"0\"}", "Exec"},
     1,
     1,
     {"HLI KORVA_Teste", "buffer {\"\"}", "HLI {\"a\"}", "HLO {\"1\"}", "Exec"}},
    {"StatusMessage", StatusMessageFrame, kAll, 1, 1, kFailed},
    {"Reprint", ReprintFrame, kAll, 1, 1, kFailed},
    {"NoBegin", NoBeginFrame, kAll, 0, 0, kAll},
    {"NoBeginNoClosing",
     NoBeginNoClosingFrame,
     {"HLI KORVA_Teste", "HLI {\"a\"}", "HLO {\"0\"}"},
     0,
     0,
     {"HLI KORVA_Teste", "HLI {\"a\"}", "HLO {\"0\"}"}},
    {"Window", WindowFrame, {"HLI KORVA_Teste", "HLI {\"a\"}", "HLO {}", "Exec"}, 0, 0,
     {"HLI KORVA_Teste", "HLI {\"a\"}", "HLO {}", "Exec"}},
    {"Silent", SilentFrame, {}, 1, 1, {}},
    {"LateBegin", LateBeginFrame, kAll, 1, 1, {}},
    {"LatePrinterFree", LatePrinterFreeFrame, kAll, 0, 1, kAll},
    {"Delete",
     DeleteFrame,
     {"HLI KORVA_Teste", "HLI {\"a\"}", "HLO {\"0\"}"},
     1,
     1,
     {"HLI KORVA_Teste", "HLI {\"a\"}"}},
    {"Reopen", ReopenFrame, kAll, 1, 1, kFailed},
    {"Direct", DirectFrame, {}, 0, 0, {}},
    {"LinkLogOffSilent", LinkLogOffSilentFrame, {}, 1, 1, {}},
    {"LinkLogOff",
     LinkLogOffFrame,
     {"HLI KORVA_Teste", "HLI {\"a\"}", "HLO {\"0\"}"},
     1,
     1,
     {"HLI KORVA_Teste", "HLI {\"a\"}", "HLO {\"1\"}"}},
};

TEST_F(FrameTest, EachKindWritesItsLinesAndRunsItsSteps) {
  for (const stFrameCase& frameCase : kFrameCases) {
    SCOPED_TRACE(frameCase.szName);
    // The rows share one application object, so the counts start again at zero for each; otherwise
    // the opens of earlier rows would add up.
    App().iOpens = App().iCloses = 0;
    App().iOpenResult = 0;
    EXPECT_EQ(Run(frameCase.pfnFrame, 0), 0);
    EXPECT_TRUE(bRan);
    EXPECT_EQ(NewLines(), frameCase.lines);
    EXPECT_EQ(App().iOpens, frameCase.iOpens);
    EXPECT_EQ(App().iCloses, frameCase.iCloses);
  }
}

TEST_F(FrameTest, AFailingBeginStepEndsTheCallAsEachKindSays) {
  for (const stFrameCase& frameCase : kFrameCases) {
    SCOPED_TRACE(frameCase.szName);
    App().iOpens = App().iCloses = 0;
    App().iOpenResult = 1;
    // A row that opened the port once in the success case is one that can fail here. For the
    // others iOpenResult is never asked for, so their operation must run and its 0 must come back.
    const bool bFullBegin = frameCase.iOpens == 1;
    int iResult = Run(frameCase.pfnFrame, 0);
    EXPECT_EQ(NewLines(), frameCase.failedBegin);
    if (bFullBegin) {
      EXPECT_EQ(iResult, 1);
      EXPECT_FALSE(bRan) << "the operation ran after a failed begin step";
      // The port did not open, so there is nothing for an end step to close.
      EXPECT_EQ(App().iCloses, 0) << "the end step ran after a failed begin step";
    } else {
      EXPECT_EQ(iResult, 0);
      EXPECT_TRUE(bRan);
    }
  }
}

TEST_F(FrameTest, OutputsAreEmptiedBeforeTheFirstLine) {
  // The old text must be gone after the call although the operation writes nothing to the buffer,
  // so it was the frame that emptied it.
  char szOutput[16] = "stale";
  Run(StandardFrame, 0, szOutput);
  EXPECT_STREQ(szOutput, "");
  // The buffer-first kind logs the buffer as handed in, then empties it.
  std::snprintf(szOutput, sizeof szOutput, "antes");
  Run(BufferLineFirstFrame, 0, szOutput);
  // The text handed in shows up in the log, which proves the order: had the frame emptied the
  // buffer first, this line would read buffer {""}.
  EXPECT_EQ(NewLines().front(), "buffer {\"antes\"}");
  EXPECT_STREQ(szOutput, "");
}

TEST_F(FrameTest, StatusMessageFrameAnswersTheMessageOfTheReturnCodeRead) {
  char szBuffers[4][64] = {};
  char* apszOutputs[] = {szBuffers[0], szBuffers[1], szBuffers[2], szBuffers[3]};
  auto noLine = [] {};
  auto noResult = [](int) {};
  // The operation fills only the third output, the return code; the text in the fourth is the
  // frame's own work, looked up from that code once the operation is done.
  auto readsReturnCode = [&](stCallFlow&) {
    std::snprintf(szBuffers[2], sizeof szBuffers[2], "0000");
    return 0;
  };
  StatusMessageFrame(App(), stCall{"KORVA_Teste", {apszOutputs, 4}, noLine, readsReturnCode,
                                   noResult});
  EXPECT_STREQ(szBuffers[3], "Resultado sem erro");
  App().iOpenResult = 1;  // no status read: the empty code has no message
  StatusMessageFrame(App(), stCall{"KORVA_Teste", {apszOutputs, 4}, noLine, readsReturnCode,
                                   noResult});
  // The third buffer held "0000" from the call before. It is empty now because the frame cleared
  // it and the operation did not run, and the empty code gets the table's fallback message.
  EXPECT_STREQ(szBuffers[2], "");
  EXPECT_STREQ(szBuffers[3], "Erro nao existente na tabela.");
}

TEST_F(FrameTest, OperationCanDropItsResultLineOrItsClosingLinesOrItsReturnedValue) {
  auto noLine = [] {};
  auto logResult = [&](int r) { App().LogFormatted("HLO {\"%d\"}", r); };
  // Runs one operation in a StandardFrame and gives back its result with the lines it wrote. The
  // arguments log nothing here, so the "HLI {...}" line is missing from the expected lists.
  auto call = [&](auto operation) {
    NewLines();
    int iResult = StandardFrame(App(), stCall{"KORVA_Teste", {}, noLine, operation, logResult});
    return std::make_pair(iResult, NewLines());
  };
  auto silentFailure = [](stCallFlow& flow) {
    // Both flags together leave only the entry line in the log; the returned 1 still reaches the
    // caller.
    flow.bNoResultLine = flow.bNoClosing = true;
    return 1;
  };
  EXPECT_EQ(call(silentFailure), std::make_pair(1, Lines{"HLI KORVA_Teste"}));
  auto closingFirst = [](stCallFlow& flow) {
    flow.bNoResultLine = flow.bClosingBeforeEnd = true;
    return 28;
  };
  App().iCloses = 0;
  EXPECT_EQ(call(closingFirst), std::make_pair(28, Lines{"HLI KORVA_Teste", "Exec"}));
  // Writing the closing lines early does not replace the end step: the port is still closed, and
  // just once.
  EXPECT_EQ(App().iCloses, 1);
  auto outcomeOnlyLogged = [](stCallFlow& flow) {
    // The log and the caller get different values: the result line shows the operation's 1, the
    // caller receives iReturned, 0.
    flow.bReturnOverride = true;
    flow.iReturned = 0;
    return 1;
  };
  EXPECT_EQ(call(outcomeOnlyLogged),
            std::make_pair(0, Lines{"HLI KORVA_Teste", "HLO {\"1\"}", "Exec"}));
}

TEST_F(FrameTest, NothingThrownLeavesTheFrame) {
  auto noLine = [] {};
  auto noResult = [](int) {};
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // does not fit an operation returning int.
  auto throws = [](stCallFlow&) -> int { throw std::runtime_error("x"); };
  EXPECT_EQ(StandardFrame(App(), stCall{"KORVA_Teste", {}, noLine, throws, noResult}), 1);
  // DirectFrame writes no lines and runs no begin or end step, yet it too must turn the exception
  // into the result 1.
  EXPECT_EQ(DirectFrame(App(), stCall{"KORVA_Teste", {}, noLine, throws, noResult}), 1);
}

TEST_F(FrameTest, DetailTapeTransfersTurnTheFrameLogOffAroundTheirOperation) {
  auto noLine = [] {};
  auto noResult = [](int) {};
  // Starts at -1, a value the test does not expect, so an operation that never ran cannot pass for
  // a level of 0.
  int iLevelDuring = -1;
  auto readsLevel = [&](stCallFlow&) {
    iLevelDuring = PrinterLink().LogLevel();
    return 0;
  };
  App().bPerCommandPort = 0;
  SetLinkLog(nullptr, 2);  // whatever it was before, it follows the Log setting afterwards
  LinkLogOffFrame(App(), stCall{"KORVA_Teste", {}, noLine, readsLevel, noResult});
  EXPECT_EQ(iLevelDuring, 0);
  // The level after the call comes from the application's log mode, not from the 2 set just
  // before, so the frame does not save and restore the old level.
  EXPECT_EQ(PrinterLink().LogLevel(), App().LogMode());
  SetLinkLog(nullptr, 2);
  iLevelDuring = -1;
  LinkLogOffSilentFrame(App(), stCall{"KORVA_Teste", {}, noLine, readsLevel, noResult});
  EXPECT_EQ(iLevelDuring, 0);
  EXPECT_EQ(PrinterLink().LogLevel(), App().LogMode());
}

TEST_F(FrameTest, ZPauseFrameWaitsHalfASecondAfterItsClosingLines) {
  int64_t llBefore = m_env.SleptMs();
  Run(ZFrame, 0);
  // ZFrame is the control: the same call without the pause adds nothing to the sleep count. The
  // sleep is only counted by the fake environment, so the 500 ms cost no real time.
  EXPECT_EQ(m_env.SleptMs(), llBefore);
  Run(ZPauseFrame, 0);
  EXPECT_EQ(m_env.SleptMs(), llBefore + 500);
}

TEST_F(FrameTest, FramesWithoutABeginStepTimeTheirOwnCall) {
  App().bPerCommandPort = 0;
  Run(StandardFrame, 0);  // stamps the start
  // Puts two seconds between the stamp of the first call and the next frame. A frame that reused
  // that stamp would log 2.250 where 0.250 is expected.
  m_env.Advance(2000);
  auto noLine = [] {};
  auto noResult = [](int) {};
  auto takes250 = [&](stCallFlow&) {
    m_env.Advance(250);
    return 0;
  };
  // Long after the last start, each says only its own time.
  NoBeginFrame(App(), stCall{"KORVA_Teste", {}, noLine, takes250, noResult});
  std::string sLog = DayLog();
  size_t nLast = sLog.rfind("Exec: ");
  ASSERT_NE(nLast, std::string::npos);
  // The 15 characters are the length of "Exec: 0.250 seg"; the rest of the log after them is left
  // out of the comparison.
  EXPECT_EQ(sLog.compare(nLast, 15, "Exec: 0.250 seg"), 0) << sLog.substr(nLast, 20);
  m_env.Advance(3000);
  auto takes125 = [&](stCallFlow&) {
    m_env.Advance(125);
    return 0;
  };
  WindowFrame(App(), stCall{"KORVA_Teste", {}, noLine, takes125, noResult});
  sLog = DayLog();
  nLast = sLog.rfind("Exec: ");
  ASSERT_NE(nLast, std::string::npos);
  EXPECT_EQ(sLog.compare(nLast, 15, "Exec: 0.125 seg"), 0) << sLog.substr(nLast, 20);
}

TEST_F(FrameTest, ReportFramesTurnAPrintingErrorIntoBusyWhileFixUpsAreOn) {
  auto noLine = [] {};
  auto logResult = [&](int r) { App().LogFormatted("HLO {\"%d\"}", r); };
  auto paperOut = [&](stCallFlow&) {
    // The status is set inside the operation, as a real command would do it, and set anew on each
    // call because the adjustment clears the return code.
    App().SetCommandStatus(0, {.wPrinterStatus = 0x0002, .wFiscalStatus = 0, .wReturnCode = 0x0302});
    return 1;
  };
  NewLines();
  // With the fix-ups off the same status leaves the operation's 1 as it is.
  EXPECT_EQ(ReportFrame(App(), stCall{"KORVA_Teste", {}, noLine, paperOut, logResult}), 1);
  NewLines();
  App().bStatusFixups = 1;
  EXPECT_EQ(ReportFrame(App(), stCall{"KORVA_Teste", {}, noLine, paperOut, logResult}), 28);
  EXPECT_EQ(NewLines(), (Lines{"HLI KORVA_Teste", "Printing error detected",
                               "Status 0x0002 OR 0X2000 -> need return 28 and clear last command "
                               "error",
                               "HLO {\"28\"}", "Exec"}));
  // The adjustment changes the stored status as well as the returned value: the link result
  // becomes 28 and the return code 0, so a later status query agrees with the answer of the call.
  EXPECT_EQ(App().LastStatus().iLinkResult, 28);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0);
  // The reading frame's line keeps the operation's own result; the call returns the adjusted.
  EXPECT_EQ(ReadingFrame(App(), stCall{"KORVA_Teste", {}, noLine, paperOut, logResult}), 28);
  // Index 3 is the result line, after the entry line and the two lines of the adjustment.
  EXPECT_EQ(NewLines()[3], "HLO {\"1\"}");
}

struct stAdjustCase {
  uint8_t bFixups;
  int iResult;
  uint16_t wPrinterStatus;
  uint16_t wReturnCode;
  int iExpected;
};

TEST_F(FrameTest, ReportStatusAdjustmentTable) {
  // A result becomes 28 only when the fix-ups are on, it is 1, the return code is one of the
  // printing errors and the printer status has bit 0x0002 or 0x2000. The rows that keep their
  // result each break one of these conditions.
  const stAdjustCase kCases[] = {
      {0, 1, 0x0002, 0x0302, 1},  // fix-ups off
      {1, 0, 0x0002, 0x0302, 0},  {1, 28, 0x0002, 0x0302, 28},
      {1, 1, 0x2000, 0x0001, 28}, {1, 1, 0x2000, 0x0003, 28},
      {1, 1, 0x0002, 0x0305, 28}, {1, 1, 0x0002, 0x030D, 28},
      {1, 1, 0x0002, 0x0306, 1},  // not a printing error
      {1, 1, 0x0001, 0x0302, 1},  // printing error without the printer bits
  };
  for (const stAdjustCase& adjust : kCases) {
    SCOPED_TRACE(adjust.wReturnCode);
    App().bStatusFixups = adjust.bFixups;
    // Set again for each row, since a row that was adjusted has cleared the return code.
    App().SetCommandStatus(0, {.wPrinterStatus = adjust.wPrinterStatus, .wFiscalStatus = 0,
                               .wReturnCode = adjust.wReturnCode});
    EXPECT_EQ(iAdjustReportStatus(App(), adjust.iResult), adjust.iExpected);
  }
}

TEST_F(FrameTest, ReadingResultLineFollowsModeAndReplyLength) {
  std::string sReply(500, 'x');
  // The reply is 100 times "a", 300 times "x" and 100 times "z", so a wrong cut at either end
  // would let an "x" into the logged line.
  for (int i = 0; i < 100; ++i) sReply[i] = 'a';
  for (int i = 400; i < 500; ++i) sReply[i] = 'z';
  unsigned int uLength = 0;
  NewLines();
  // A length of zero leaves the reply out, so the line is just HLO {"0"}.
  LogReadingResult(App(), 0, 0x09, sReply.c_str(), &uLength, 600);
  uLength = 500;
  LogReadingResult(App(), 0, 0x11, sReply.c_str(), &uLength, 600);  // not to the buffer
  uLength = 3;
  LogReadingResult(App(), 0, 0x09, "abc", &uLength, 600);
  uLength = 500;
  LogReadingResult(App(), 1, 0x09, sReply.c_str(), &uLength, 600);
  // Null for both the reply and its length must be tolerated; the test asks no more of this call
  // than that it returns.
  LogReadingResult(App(), 1, 0x09, nullptr, nullptr, 0);
  // The log is a text file: the line feeds inside the line are written as CR LF.
  std::string sTruncated = "HLO {\"1\", \"" + std::string(100, 'a') +
                           "\r\n.. LOG TRUNCADO. GRAVADO SOMENTE OS 100 PRIMEIROS E OS 100 ULTIMOS "
                           "BYTES DA RESPOSTA. ..\r\n" +
                           std::string(100, 'z') + "\", \"500\"}";
  std::string sLog = DayLog();
  EXPECT_NE(sLog.find("HLO {\"0\"}\r\n"), std::string::npos);
  EXPECT_NE(sLog.find("HLO {\"0\", \"abc\", \"3\"}"), std::string::npos);
  EXPECT_NE(sLog.find(sTruncated), std::string::npos);
  // A length beyond the caller's buffer never reads past it.
  uLength = 100000;
  // The buffer is "short" with its terminator, 6 bytes, while the length claims 100000. The length
  // makes the line a truncated one, but the text shown before the notice stops at the buffer's
  // end.
  LogReadingResult(App(), 0, 0x08, "short", &uLength, 6);
  sLog = DayLog();
  EXPECT_NE(sLog.find("short\r\n.. LOG TRUNCADO"), std::string::npos);
  // A buffer of no size shows nothing of it, whatever length was reported.
  uLength = 7;
  LogReadingResult(App(), 0, 0x08, "unread", &uLength, 0);
  sLog = DayLog();
  // The reported length 7 is still logged, beside an empty text.
  EXPECT_NE(sLog.find("HLO {\"0\", \"\", \"7\"}"), std::string::npos);
  EXPECT_EQ(sLog.find("unread"), std::string::npos);
}

// The newer command set's frame: whether the operation and the end step run depends on the
// protocol test, and the port the per-command mode opened is closed again either way.
struct stQrtFrameCase {
  // iResult tells who answered: 7 is the operation's own value, 1 comes from the frame when the
  // begin step fails or the newer set is not selected.
  const char* szName;
  bool bQrtSelected;      // a transport of the newer set is installed
  int iPerCommandPort;
  int iOpenResult;        // what the begin step's port open answers
  int iResult;
  bool bRan;
  int iOpens, iCloses, iEventLogReads;
  const char* szResultLine;
};

TEST_F(FrameTest, NewerSetFrameRunsItsOperationOnlyWhenThatSetIsSelected) {
  const stQrtFrameCase kCases[] = {
      {"classic, per command", false, 1, 0, 1, false, 1, 1, 0, "HLO {\"1\"}"},
      {"classic", false, 0, 0, 1, false, 0, 0, 0, "HLO {\"1\"}"},
      {"selected, per command", true, 1, 0, 7, true, 1, 1, 1, "HLO {\"7\"}"},
      {"selected", true, 0, 0, 7, true, 0, 0, 1, "HLO {\"7\"}"},
      {"begin fails", false, 1, 1, 1, false, 1, 0, 0, "HLO {\"1\"}"},
      {"begin fails, selected", true, 1, 1, 1, false, 1, 0, 0, "HLO {\"1\"}"},
  };
  test::CQrtBlockFake transport;
  // The printer set-up done and the journal pointed at its folders: begin sends nothing.
  App().iPrinterFamily = 1;
  // Left pending, this would have the begin step talk to the printer and disturb the counts.
  App().bJournalPathsPending = 0;
  for (const stQrtFrameCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    // Installed for this row only and removed at the end of the loop body; null stands for the
    // classic set.
    test::CScopedQrtTransport installed(c.bQrtSelected ? &transport : nullptr);
    App().bPerCommandPort = c.iPerCommandPort;
    App().iOpenResult = c.iOpenResult;
    App().iOpens = App().iCloses = App().iEventLogReads = 0;
    // Both status words 0xFFFF: the end step, when it runs, reads the printer's command log.
    const stStatusValues kMarked{.iParamError = 0x0703, .iLinkResult = 0, .iPrinterStatus = 0xFFFF,
                               .iFiscalStatus = 0xFFFF, .iReturnCode = 0x0101};
    App().SetStatusAll(kMarked);
    char szOutput[16] = "stale";
    EXPECT_EQ(Run(QrtEcfFrame, 7, szOutput), c.iResult);
    EXPECT_EQ(bRan, c.bRan);
    Lines expected{"HLI KORVA_Teste", "HLI {\"a\"}", c.szResultLine, "Exec"};
    // The port opened and yet the operation did not run: that is the refusal. A failed begin step
    // also skips the operation, but without this extra line, which sits between the arguments and
    // the result.
    if (c.iOpenResult == 0 && !c.bRan) {
      // Refused before any request: the log says why.
      expected.insert(expected.begin() + 2,
                      "Funcao do conjunto de comandos QRT/ECF recusada: a impressora usa o "
                      "conjunto classico; nada enviado");
    }
    EXPECT_EQ(NewLines(), expected);
    EXPECT_EQ(App().iOpens, c.iOpens);
    // In the refused per-command row this is 1 although the operation never ran, so the port is
    // not left open; after a failed open it is 0.
    EXPECT_EQ(App().iCloses, c.iCloses);
    // The command log is read only in the rows where the operation ran, so a refused call sends
    // the printer nothing.
    EXPECT_EQ(App().iEventLogReads, c.iEventLogReads);
    EXPECT_STREQ(szOutput, "stale") << "the frame empties no output";
    if (c.iOpenResult == 0 && !c.bRan) {
      const stLastStatus& s = App().LastStatus();
      // Only the parameter error changes, from 0x0703 to 0; the other four values are those marked
      // before the call.
      EXPECT_EQ((std::vector<int32_t>{s.iParamError, s.iLinkResult, s.iPrinterStatus,
                                      s.iFiscalStatus, s.iReturnCode}),
                (std::vector<int32_t>{0, 0, 0xFFFF, 0xFFFF, 0x0101}))
          << "the frame writes no status of its own; the previous call's parameter error goes";
    }
  }
}

TEST_F(FrameTest, NewerSetArgumentsReadAsTheirNumbersAndLengths) {
  struct stNumberCase {
    const char* szText;
    int32_t iNumber;
    int64_t llAmount;
  };
  // Leading blanks and a sign are accepted and reading stops at the first other character, so "
  // -42x7" gives -42. Text without digits, empty text and null give 0. Too large a value is
  // clamped to the type: 99999999999 fits the 64-bit amount but becomes INT32_MAX as a number.
  const stNumberCase kCases[] = {
      {"1000", 1000, 1000},
      {"  -42x7", -42, -42},
      {"+15", 15, 15},
      {"abc", 0, 0},
      {"", 0, 0},
      {nullptr, 0, 0},
      {"99999999999", INT32_MAX, 99999999999LL},
      {"-99999999999", INT32_MIN, -99999999999LL},
      {"99999999999999999999", INT32_MAX, INT64_MAX},
  };
  for (const stNumberCase& c : kCases) {
    SCOPED_TRACE(c.szText ? c.szText : "(null)");
    EXPECT_EQ(ArgumentNumber(c.szText), c.iNumber);
    EXPECT_EQ(ArgumentAmount(c.szText), c.llAmount);
  }
  EXPECT_EQ(ArgumentLength("Obrigado"), 8);
  EXPECT_EQ(ArgumentLength(""), 0);
  // Null counts as length 0, the same as an empty text.
  EXPECT_EQ(ArgumentLength(nullptr), 0);
}

}  // namespace
}  // namespace norvane
