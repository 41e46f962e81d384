/*
 * Checks the frame that wraps an exported call: the begin step, the lines written to the day log,
 * the elapsed time, the status words and the state right after loading. The fixture loads the
 * library in a fake environment with a fixed clock and clears bFirstCommand, and the log tests
 * then choose a mode, run a fake operation through RunStandardCall and compare the day log line by
 * line. Tests that need the state exactly as loading leaves it are plain TESTs with a CAppFixture
 * of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/export_frame.h"
#include "support/app_fixture.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::CAppFixture;
using test::ReadFileBytes;

// A wrapped operation as every export family runs it.
int CallFakeOperation(CNorvaneApp& app, const char* szArg, int iResult, uint32_t dwTakesMs,
                      test::CFakeEnv& env) {
  return RunStandardCall(
      app, "KORVA_Fake_Operacao", 1, [&] { app.LogFormatted("HLI {\"%s\"}", LogText(szArg)); },
      [&] {
        // The fake clock moves while the operation runs, so the result and Exec lines carry a
        // later time than the HLI lines: 1234 ms from 09:05:07 gives 09:05:08 and "1.234 seg".
        env.Advance(dwTakesMs);
        return iResult;
      },
      [&](int r) { app.LogFormatted("HLO {\"%d\"}", r); });
}

// Splits at CR LF. An unterminated tail gets a visible mark, so a log whose last line lacks its
// line end can't compare equal; empty input gives no lines.
std::vector<std::string> Lines(const std::string& sBytes) {
  std::vector<std::string> lines;
  size_t nPos = 0;
  while (nPos < sBytes.size()) {
    size_t nEnd = sBytes.find("\r\n", nPos);
    if (nEnd == std::string::npos) {
      lines.push_back(sBytes.substr(nPos) + "<no CR LF>");
      break;
    }
    lines.push_back(sBytes.substr(nPos, nEnd - nPos));
    nPos = nEnd + 2;
  }
  return lines;
}

class CallFrameTest : public ::testing::Test {
 protected:
  CallFrameTest() {
    fx_.Env().SetLocalTime(2024, 3, 13, 9, 5, 7);
    app_ = &fx_.Load();
    app_->bFirstCommand = 0;  // as after the first call's printer set-up, tested elsewhere
  }
  // Switches the log on in a mode without the banner, so only the frame's lines follow.
  void LogMode(int iMode) { ASSERT_EQ(app_->iSetupLog("Logs", iMode * 1000, true, "x"), 0); }
  // Drops the five-line heading of a new day log, recognised by its fourth line, so that tests see
  // just what the calls wrote. The size test comes first because lines[3] must exist.
  std::vector<std::string> Body() {
    std::vector<std::string> lines = Lines(fx_.DayLog());
    if (lines.size() >= 5 && lines[3].rfind("Arquivo criado em", 0) == 0) {
      lines.erase(lines.begin(), lines.begin() + 5);
    }
    return lines;
  }
  CAppFixture fx_;
  CNorvaneApp* app_;
};

TEST_F(CallFrameTest, ModeOneLogsEveryLineOfTheCall) {
  LogMode(1);
  EXPECT_EQ(CallFakeOperation(*app_, "abc", 0, 1234, fx_.Env()), 0);
  EXPECT_EQ(Body(), (std::vector<std::string>{
                        "09:05:07  HLI KORVA_Fake_Operacao",
                        "09:05:07  HLI {\"abc\"}",
                        "09:05:08  HLO {\"0\"}",
                        "09:05:08  Exec: 1.234 seg",
                    }));
}

TEST_F(CallFrameTest, ModeTwoKeepsTheLinesOfFailedCallsOnly) {
  LogMode(2);
  EXPECT_EQ(CallFakeOperation(*app_, "ok", 0, 5, fx_.Env()), 0);
  EXPECT_EQ(fx_.DayLog(), "");
  // The null argument also shows up as empty text in the HLI line.
  EXPECT_EQ(CallFakeOperation(*app_, nullptr, 1, 5, fx_.Env()), 1);
  EXPECT_EQ(Lines(fx_.DayLog()), (std::vector<std::string>{
                                     "09:05:07  HLI KORVA_Fake_Operacao",
                                     "09:05:07  HLI {\"\"}",
                                     "09:05:07  HLO {\"1\"}",
                                     "09:05:07  Exec: 0.005 seg",
                                 }));
  // The temporary log must be gone once the call has ended.
  EXPECT_FALSE(fx_.Env().Exists(fx_.Env().Host("\\CF\\Logs\\temp.txt")));
}

TEST_F(CallFrameTest, SbBlockIsLoggedOnceAndKeptInModeTwo) {
  LogMode(2);
  std::snprintf(app_->szSBVersion, sizeof app_->szSBVersion, "%s", "01.02.03");
  CallFakeOperation(*app_, "a", 0, 0, fx_.Env());
  CallFakeOperation(*app_, "b", 0, 0, fx_.Env());
  // "SB 01.02.03" has 11 characters, so 39 spaces pad it to the 50 of the rule.
  std::string sSb = "09:05:07  SB 01.02.03" + std::string(39, ' ');
  std::string sRule = "09:05:07  " + std::string(50, '-');
  // The successful calls' own lines were dropped; the block stays, once.
  EXPECT_EQ(Lines(fx_.DayLog()), (std::vector<std::string>{sRule, sSb, sRule}));
}

TEST_F(CallFrameTest, ElapsedTimeSpansAWrapOfTheTickCounter) {
  LogMode(1);
  // The counter wraps after 296 ms of the 1000, leaving it at 704; the unsigned 32-bit difference
  // is still 1000.
  fx_.Env().SetTick(4294967000u);
  CallFakeOperation(*app_, "w", 0, 1000, fx_.Env());
  EXPECT_EQ(fx_.Env().TickCount(), 704u);
  EXPECT_EQ(Body().back(), "09:05:08  Exec: 1.000 seg");
}

TEST_F(CallFrameTest, LongArgumentLineIsCutToTheLineBuffer) {
  LogMode(1);
  std::string sHuge(20000, 'x');
  CallFakeOperation(*app_, sHuge.c_str(), 0, 0, fx_.Env());
  std::vector<std::string> body = Body();
  ASSERT_GE(body.size(), 2u);
  // The limit covers the text after the 10-character time prefix, less one place for the
  // terminator.
  EXPECT_EQ(body[1].size(), 10 + kLogLineSize - 1);
}

TEST_F(CallFrameTest, PrinterFreeBeginStepNeedsNoPort) {
  app_->bPerCommandPort = 1;  // a full begin step would try to reopen the port
  EXPECT_EQ(app_->iBeginOperation(0), 0);
  EXPECT_EQ(app_->iBeginOperation(1), 1);
}

// Doesn't use CallFrameTest, whose constructor clears bFirstCommand and would skip the set-up
// under test.
TEST(BeginStep, FirstCallWithoutAPrinterFailsAndStaysPendingKeepingTheReturnCode) {
  CAppFixture fx;
  CNorvaneApp& app = fx.Load();
  app.SetStatusAll({.iReturnCode = 0x0A15});
  // CAT52 is on after load, so the first call needs the printer's folders, which it cannot read.
  EXPECT_NE(app.iBeginOperation(1), 0);
  // Both flags stay set after the failure, so the set-up still counts as outstanding.
  EXPECT_EQ(app.bFirstCommand, 1);
  EXPECT_EQ(app.bJournalPathsPending, 1);
  EXPECT_EQ(app.LastStatus().iReturnCode, 0x0A15);
}

TEST_F(CallFrameTest, LoadLogsBannerAndUnloadLogsGoodbye) {
  app_->LogText("before unload");  // logging is off after a plain load
  EXPECT_EQ(fx_.DayLog(), "");
  LogMode(1);
  fx_.Unload();
  // Body reads the log through fx_, not app_, so it can follow the unload.
  std::vector<std::string> lines = Body();
  std::string sEq = "09:05:07  " + std::string(61, '=');
  EXPECT_EQ(lines, (std::vector<std::string>{sEq, "09:05:07  DLL descarregada com sucesso.", sEq}));
}

TEST(StatusRecord, CommandStatusClearsTheReplyWordsOnALinkError) {
  CAppFixture fx;
  CNorvaneApp& app = fx.Load();
  app.SetStatusAll({.iParamError = 257});
  app.SetCommandStatus(0, {.wPrinterStatus = 0x1234, .wFiscalStatus = 0x0001, .wReturnCode = 0x0201});
  EXPECT_EQ(app.LastStatus().iParamError, 0);
  EXPECT_EQ(app.LastStatus().iPrinterStatus, 0x1234);
  EXPECT_EQ(app.LastStatus().iFiscalStatus, 0x0001);
  EXPECT_EQ(app.LastStatus().iReturnCode, 0x0201);
  // The words passed in are nonzero on purpose: the zeros read back prove that link result 5
  // discarded them.
  app.SetCommandStatus(5, {.wPrinterStatus = 0xFFFF, .wFiscalStatus = 0xFFFF, .wReturnCode = 7});
  int32_t l, p, f, r;
  app.GetStatus(l, p, f, r);
  EXPECT_EQ(l, 5);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(r, 0);
  app.SetStatusWords({.iLinkResult = 0, .iPrinterStatus = 9, .iFiscalStatus = 8});
  // Replaces the return code alone; the 9 and 8 set just before must survive.
  app.SetReturnCode(0x0A15);
  EXPECT_EQ(app.LastStatus().iPrinterStatus, 9);
  EXPECT_EQ(app.LastStatus().iFiscalStatus, 8);
  EXPECT_EQ(app.LastStatus().iReturnCode, 0x0A15);
}

TEST(LoadSequence, FreshLibraryMakesCat52FilesOnlyAndCreatesTheDataFolder) {
  CAppFixture fx;
  CNorvaneApp& app = fx.Load();
  EXPECT_EQ(app.stSettings_.bCAT52, 1);
  EXPECT_EQ(app.stSettings_.bPAFECF, 0);
  EXPECT_EQ(app.stSettings_.bSINTEGRA, 0);
  EXPECT_EQ(app.stSettings_.bRJ_SSER_16, 0);
  EXPECT_STREQ(app.stSettings_.szPath, "\\CF\\Korva\\Norvane\\DataFiles\\");
  // Nothing but Load has run, so the folder must come from loading itself.
  EXPECT_TRUE(fx.Env().IsFolder(fx.Env().Host("\\CF\\Korva\\Norvane\\DataFiles\\")));
  EXPECT_EQ(app.iFirmwareBuild, -1);
  EXPECT_STREQ(app.szPrinterModel, "#");
  EXPECT_STREQ(app.szQuantityDecimals, "3");
  EXPECT_STREQ(app.szPriceDecimals, "2");
  EXPECT_EQ(app.bFirstCommand, 1);
  EXPECT_EQ(app.codePage.FromPage(), 1);
  EXPECT_EQ(app.codePage.ToPage(), 3);
}

TEST(LoadSequence, WindowRepaintGoesToThePlatformHookOnlyWithAHandle) {
  CAppFixture fx;
  CNorvaneApp& app = fx.Load();
  app.RefreshWindow();
  app.SetWindowHandle(0x1234);
  app.RefreshWindow();
  // One entry for two refreshes: the call made before a handle was set never reached the hook.
  EXPECT_EQ(fx.Env().Repainted(), (std::vector<uintptr_t>{0x1234}));
}

}  // namespace
}  // namespace norvane
