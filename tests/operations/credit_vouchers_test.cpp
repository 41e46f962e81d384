// The credit or debit voucher, the managerial report and the payment cancellation against the
// printer simulator: the paper-control words, the follow-ups refused after another document,
// what the journal records, and the report export's month-end check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "norvane.h"
#include "voucher_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Drives the credit voucher, managerial report and payment cancel operations, and compares what
// they return with the words that reached the simulator and the calls seen by the journal and
// cache doubles. The firmware build and a few switches on App() decide the extension after the
// slash in a word such as 0E30/0010, so tests set them before the call. Requests() hands out what
// was sent since it was last read, which lets whole lists be compared. Between two openings the
// tests close the open document, so that neither it nor its requests reach the next step.
const char* const kMarker = "\\CF\\Korva\\Norvane\\DataFiles\\KV01000001\\process.txt";

class CreditVoucherTest : public VoucherTest {};

// The 0x0010 in the extension needs three things at once: build 301 or later, bStatusFixups zero
// and bPaperControl set. The amount travels in hundredths, so "15" with 0 decimals is sent as
// "1500".
TEST_F(CreditVoucherTest, OpeningSendsCodeAmountAndTextsOnThePaperControlWordFromBuild301) {
  struct stCase {
    int iBuild;
    uint8_t bStatusFixups;
    uint8_t bPaperControl;
    const char* szWord;
  };
  // Only the second row meets all the conditions; each other row breaks one. With -1 as the build
  // the plain word goes out, and no command asks the printer for its build.
  const stCase kCases[] = {
      {300, 0, 1, "0E30/0000"}, {301, 0, 1, "0E30/0010"}, {301, 1, 1, "0E30/0000"},
      {301, 0, 0, "0E30/0000"}, {-1, 0, 1, "0E30/0000"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.iBuild);
    App().iFirmwareBuild = c.iBuild;
    App().bStatusFixups = c.bStatusFixups;
    App().bPaperControl = c.bPaperControl;
    EXPECT_EQ(App().iAbrirCcd("2", "15", 0, "", "0"), 0);
    EXPECT_EQ(LastParams(0x0E30), (std::vector<std::string>{"2", "1500", "", "0"}));
    EXPECT_EQ(Requests(), std::vector<std::string>{c.szWord}) << "the build is not read for it";
    EXPECT_TRUE(m_ticketJournal.Calls().empty()) << "nothing recorded at the opening";
    CloseTheOpenDocument();
  }
}

// The low byte of the error is the argument's position, counted from 1: the null fourth text gives
// 0x0104, the empty amount in third place 0x0603. An empty text is no error for the opening, only
// a null one.
TEST_F(CreditVoucherTest, OpeningRefusalsSendNothing) {
  struct stCase {
    const char* szName;
    std::function<int()> call;
    int32_t iParamError;
  };
  auto& app = App();
  const stCase kCases[] = {
      {"payment", [&] { return app.iAbrirCcd("", "15", 0, "", "0"); }, 0x0601},
      {"amount", [&] { return app.iAbrirCcd("1", nullptr, 0, "", "0"); }, 0x0602},
      {"fourth text", [&] { return app.iAbrirCcd("1", "15", 0, nullptr, "0"); }, 0x0104},
      {"fifth text", [&] { return app.iAbrirCcd("1", "15", 0, "", nullptr); }, 0x0105},
      {"report number", [&] { return app.iAbrirRelatorioGerencial(nullptr); }, 0x0101},
      {"payment to cancel", [&] { return app.iCancelarPagamento("", "2", "100", 2); }, 0x0601},
      {"replacing payment", [&] { return app.iCancelarPagamento("1", nullptr, "100", 2); },
       0x0602},
      {"amount of the payment", [&] { return app.iCancelarPagamento("1", "2", "", 2); }, 0x0603},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    EXPECT_EQ(c.call(), 1);
    EXPECT_EQ(app.LastStatus().iParamError, c.iParamError);
  }
  EXPECT_TRUE(Requests().empty());
}

TEST_F(CreditVoucherTest, TheCancelSendsAbsentTextsEmptyAndLooksUpAPaymentByName) {
  auto ExpectNothingFollows = [this] {
    EXPECT_TRUE(m_spreadCache.calls.empty()) << "the cache does not follow a cancel";
    EXPECT_TRUE(m_ticketJournal.Calls().empty());
  };
  // Without a payment the amount is dropped as well: "15" is given, yet the second field goes out
  // empty. The extension 0x0011 joins the cancel's 0x0001 with the paper control's 0x0010.
  EXPECT_EQ(App().iCancelarCcd(nullptr, "15", 0, nullptr, nullptr), 0);
  EXPECT_EQ(LastParams(0x0E30), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(Requests(), std::vector<std::string>{"0E30/0011"});
  ExpectNothingFollows();
  CloseTheOpenDocument();  // each cancel prints a document of its own
  EXPECT_EQ(App().iCancelarCcd("CARTAO", "15", 0, "A", "000045"), 0);
  EXPECT_EQ(LastParams(0x0E30), (std::vector<std::string>{"02", "1500", "A", "000045"}));
  ExpectNothingFollows();
  CloseTheOpenDocument();
  App().iFirmwareBuild = 300;
  EXPECT_EQ(App().iCancelarCcd("", "", 0, "", ""), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0E30/0001"});
  ExpectNothingFollows();
}

// A follow-up first asks for the last document's type with 0908 and goes on only if the type suits
// it: 27 for an instalment, 27 or 28 for a copy or a reprint. A refusal sends no 0E30 and puts the
// follow-up's own code in iReturnCode, although the printer reported no error.
TEST_F(CreditVoucherTest, FollowUpsAfterAnotherDocumentAreRefusedWithNothingSent) {
  struct stCase {
    const char* szName;
    std::function<int()> call;
    std::vector<const char*> accepted;
    int32_t iRefusal;
    const char* szWord;
    const char* szPaperWord;
  };
  auto& app = App();
  const stCase kCases[] = {
      {"instalment", [&] { return app.iNovaParcelaCcd(); }, {"27"}, 0x0E0E, "0008", "0018"},
      {"copy", [&] { return app.iNovaViaCcd(); }, {"27", "28"}, 0x0E0C, "0002", "0012"},
      {"reprint", [&] { return app.iReimprimirCcd(); }, {"27", "28"}, 0x0E0D, "0004", "0014"},
  };
  // With bCAT52 zero the accepted calls send just 0908 and 0E30 and the journal stays empty, which
  // keeps the expected lists the same for all three follow-ups.
  App().stSettings_.bCAT52 = 0;
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    for (const char* szOther : {"24", "29", "01", "28"}) {
      // Type 28 is refused for an instalment but accepted for the other two, so it is skipped
      // there. The texts are compared as strings because comparing the pointers would compare
      // addresses.
      if (std::find_if(c.accepted.begin(), c.accepted.end(), [&](const char* sz) {
            return std::string(sz) == szOther;
          }) != c.accepted.end()) {
        continue;
      }
      LastDocument(szOther);
      EXPECT_EQ(c.call(), 1);
      EXPECT_EQ(app.LastStatus().iReturnCode, c.iRefusal);
      EXPECT_EQ(Requests(), std::vector<std::string>{"0908/0000"});
    }
    for (const char* szType : c.accepted) {
      // The two builds lie on either side of the paper-control limit: a copy is 0E30/0002 at 300
      // and 0E30/0012 at 301.
      for (int iBuild : {300, 301}) {
        app.iFirmwareBuild = iBuild;
        LastDocument(szType);
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(LastParams(0x0E30), (std::vector<std::string>{"", "", "", ""}));
        EXPECT_EQ(Requests(),
                  (std::vector<std::string>{"0908/0000", std::string("0E30/") +
                                                             (iBuild == 301 ? c.szPaperWord
                                                                            : c.szWord)}));
        EXPECT_TRUE(m_ticketJournal.Calls().empty());
        CloseTheOpenDocument();
      }
    }
  }
  EXPECT_TRUE(m_ticketJournal.Calls().empty());
}

// The pair 0908 and 0907 is asked before the instalment and again after it, and one CC line is
// then recorded. Its fourth number is 3, where the CN line of a payment cancel has 0.
TEST_F(CreditVoucherTest, ANewInstalmentRecordsCCWithTheFifthCounter) {
  LastDocument("27");
  App().iFirmwareBuild = 299;
  EXPECT_EQ(App().iNovaParcelaCcd(), 0);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0908/0000", "0907/0000", "0E30/0008",
                                                  "0908/0000", "0907/0000"}));
  EXPECT_EQ(m_ticketJournal.Calls(),
            std::vector<std::string>{"WriteTotaliser(45, 12, 0, 3, 0, CC, 20240313, 090507)"});
  EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{"AfterDocument"});
  // The printer's 0x0E0F differs from 0x0E0E, the code for a wrong last document, so the result
  // shows that the command was sent and refused by the printer. Nothing may be recorded then.
  m_sim.SetReply(0x0E30, 0x0008, Reply({}, 0x0E0F));
  EXPECT_EQ(App().iNovaParcelaCcd(), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0E0F);
  EXPECT_TRUE(m_ticketJournal.Calls().empty());
}

TEST_F(CreditVoucherTest, OpeningAReportOrACreditVoucherEndsTheMarkerAndTheBlankRun) {
  // The marker and the run of 7 are set up first, since otherwise the checks that the opening
  // removes them would pass without it doing anything.
  ASSERT_EQ(App().iWriteProcessMarker(2, ""), 0);
  App().iBlankLineRun = 7;
  EXPECT_EQ(App().iAbrirRelatorioGerencial("03"), 0);
  EXPECT_FALSE(std::filesystem::exists(m_env.Host(kMarker)));
  EXPECT_EQ(App().iProcessState, 0);
  EXPECT_EQ(App().iBlankLineRun, 0);
  EXPECT_EQ(LastParams(0x0E01), std::vector<std::string>{"03"});
  Requests();
  EXPECT_TRUE(m_spreadCache.calls.empty()) << "from build 300 on the cache is not updated";
  CloseTheOpenDocument();

  // Build 299 is the last one whose report opening updates the cache. The voucher opened first
  // shows that the same build alone does not cause the update.
  App().iFirmwareBuild = 299;
  ASSERT_EQ(App().iWriteProcessMarker(1, ""), 0);
  App().iBlankLineRun = 7;
  EXPECT_EQ(App().iAbrirCcd("1", "100", 2, "", "0"), 0);
  EXPECT_FALSE(std::filesystem::exists(m_env.Host(kMarker)));
  EXPECT_EQ(App().iBlankLineRun, 0);
  EXPECT_TRUE(m_spreadCache.calls.empty()) << "the credit voucher's opening leaves the cache";
  CloseTheOpenDocument();
  EXPECT_EQ(App().iAbrirRelatorioGerencial("01"), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0E01/0004"});
  EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{"AfterCommand"});
}

// Names are turned into codes through the payment table, read with twenty 0902 requests: DINHEIRO
// becomes 01 and CARTAO 02. The journal gets the names instead, padded with blanks to 15
// characters, and is written after the printer has accepted the cancel.
TEST_F(CreditVoucherTest, APaymentCancelSendsBothCodesAndRecordsTheExchange) {
  EXPECT_EQ(App().iCancelarPagamento("DINHEIRO", "CARTAO", "1250", 2), 0);
  EXPECT_EQ(LastParams(0x0E10), (std::vector<std::string>{"01", "02", "1250"}));
  std::vector<std::string> expected(20, "0902/0000");  // the payment table, read once
  expected.push_back("0E10/0001");
  expected.insert(expected.end(), {"0908/0000", "0907/0000"});
  EXPECT_EQ(Requests(), expected);
  EXPECT_EQ(m_ticketJournal.Calls(),
            (std::vector<std::string>{"CancelPayment(DINHEIRO       , 1250)",
                                      "AddPayment(CARTAO         , 1250)",
                                      "WriteTotaliser(45, 12, 0, 0, 0, CN, 20240313, 090507)"}));
  EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{"AfterDocumentB"});

  // A journal query that fails leaves the journal alone; the cancel stands.
  m_sim.SetReply(0x0908, 0x0000, Reply({}, 0x0101));
  // Codes given as digits are sent as typed, "1" and not "01", while "5" with 0 decimals still
  // becomes "500".
  EXPECT_EQ(App().iCancelarPagamento("1", "2", "5", 0), 0);
  EXPECT_EQ(LastParams(0x0E10), (std::vector<std::string>{"1", "2", "500"}));
  EXPECT_TRUE(m_ticketJournal.Calls().empty());
}

// Turns the call log on and drops the lines written so far, so that CallLines() shows only the
// export under test. bCAT52 is zero to keep the journal out of it.
class ReportExportTest : public VoucherTest {
 protected:
  void SetUp() override {
    VoucherTest::SetUp();
    App().stSettings_.bCAT52 = 0;
    LogOn();
    NewLogLines();
  }
  void Clock(const std::string& sDate, const std::string& sTime) {
    m_sim.SetReply(0x0502, 0x0000, Reply({sDate, sTime}));
  }
};

// Below build 244 the opening is refused from 23:57:00 on the last day of the month. The day comes
// from the calendar: 28 February is refused in 2025 but accepted in 2024, a leap year. A refusal
// shows only as 0x0101 in the return code, because the export still returns 0 and logs "0".
TEST_F(ReportExportTest, BelowBuild244AReportIsNotOpenedInTheLastMinutesOfAMonth) {
  struct stCase {
    int iBuild;
    const char* szDate;
    const char* szTime;
    bool bOpened;
  };
  const stCase kCases[] = {
      {243, "31012025", "235700", false}, {243, "31012025", "235659", true},
      {243, "30012025", "235900", true},  {244, "31012025", "235900", true},
      {243, "29022024", "235800", false}, {243, "28022024", "235800", true},
      {243, "28022025", "235800", false}, {243, "30042025", "235959", false},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string(c.szDate) + " " + c.szTime);
    App().iFirmwareBuild = c.iBuild;
    Clock(c.szDate, c.szTime);
    // Cleared for each case, so that a 0x0101 left by the case before cannot pass for this one's
    // refusal.
    App().SetReturnCode(0);
    EXPECT_EQ(KORVA_NFiscalAbrirRelatGerenc("02"), 0);
    const std::vector<std::string> sent = Requests();
    // The opening word is searched for, not the whole list compared, because the clock query 0502
    // may stand beside it.
    const bool bOpened = std::find(sent.begin(), sent.end(), "0E01/0004") != sent.end();
    EXPECT_EQ(bOpened, c.bOpened);
    EXPECT_EQ(App().LastStatus().iReturnCode, c.bOpened ? 0 : 0x0101);
    EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_NaoFiscal_Abrir_Relatorio_Gerencial",
                                                     "HLI {\"02\"}", "HLO {\"0\"}"}));
    // Only an opened report leaves a document to close. The log lines up to then are dropped, or
    // they would appear in the next case's CallLines().
    if (bOpened) {
      CloseTheOpenDocument();
      NewLogLines();
    }
  }
}

// An unreadable clock is not taken as a safe time: the report is not opened and the export returns
// 1. This export has another name than the one above but logs the same one.
TEST_F(ReportExportTest, AClockThatCannotBeReadEndsTheCallWithoutResultLine) {
  App().iFirmwareBuild = 243;
  m_sim.SetReply(0x0502, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(KORVA_NonFiscal_Open_Manager_Report("02"), 1);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0502/0000"});
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_NaoFiscal_Abrir_Relatorio_Gerencial",
                                                   "HLI {\"02\"}"}));
}

}  // namespace
}  // namespace norvane::test
