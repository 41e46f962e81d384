// Clock, day, currency and decimals; counters, the printer state with its fix-ups, the grand
// total and the state of the open document, against the printer simulator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "norvane.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Fixture with a connection and logging off; the one test that compares log lines switches it on.
// State() replaces the standing reply, so it holds for each state query until the next call.
class ClockStatusTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
  }
  // The printer-state reply (0001).
  void State(uint16_t wPrinterStatus, uint16_t wFiscalStatus, uint16_t wReturnCode = 0) {
    m_sim.SetReply(0x0001, 0x0000, Reply({}, wReturnCode, wPrinterStatus, wFiscalStatus));
  }
};

// The plain call joins date and time as received, day first. The call for the files turns the date
// round, so 31122025 becomes 20251231, and leaves the time alone.
TEST_F(ClockStatusTest, ClockComesAsTheDigitsCameAndReorderedForTheFiles) {
  m_sim.SetReply(0x0502, 0x0000, Reply({"31122025", "235959"}));
  // Eight digits of date, six of time and the terminator.
  char szClock[15] = "";
  EXPECT_EQ(KORVA_Obter_Hora_Relogio(szClock), 0);
  EXPECT_STREQ(szClock, "31122025235959");
  char szDate[9];
  char szTime[7];
  EXPECT_EQ(App().iGetPrinterDateTime(szDate, szTime), 0);
  EXPECT_STREQ(szDate, "20251231");
  EXPECT_STREQ(szTime, "235959");
  // The first two of the thirteen fields are used, and the rest must not reach the buffer.
  m_sim.SetReply(0x080A, 0x0000, Reply({"01032026", "080000", "x", "1", "2", "3", "4", "5", "6",
                                        "7", "S", "N", "S"}));
  EXPECT_EQ(KORVA_Obter_Data_Hora_Jornada(szClock), 0);
  EXPECT_STREQ(szClock, "01032026080000");
}

// Each number is padded to three digits for the caller, so 2 and 3 give "002003", while the kept
// copies stay as the printer sent them. The second call is answered from those copies.
TEST_F(ClockStatusTest, DecimalsAreKeptForTheSaleAndAskedOncePerLoad) {
  m_sim.SetReply(0x0585, 0x0000, Reply({"2", "3"}));
  char szDecimals[7];
  EXPECT_EQ(App().iObterCasasDecimaisVenda(szDecimals), 0);
  EXPECT_STREQ(szDecimals, "002003");
  EXPECT_STREQ(App().szQuantityDecimals, "2");
  EXPECT_STREQ(App().szPriceDecimals, "3");
  Requests();
  // Clears the first answer, so that the second one is proven to be written again.
  std::memset(szDecimals, 0, sizeof szDecimals);
  EXPECT_EQ(App().iObterCasasDecimaisVenda(szDecimals), 0);
  EXPECT_STREQ(szDecimals, "002003");
  EXPECT_TRUE(Requests().empty()) << "a second request sends nothing";
}

TEST_F(ClockStatusTest, SmallQueriesCutToTheirWidthsAndLeaveOutputsOnAFailure) {
  // Both replies are one or more characters longer than their buffers allow: the symbol is cut to
  // four and the ISS flag to one, each leaving room for the terminator.
  m_sim.SetReply(0x0581, 0x0000, Reply({"R$ABC"}));
  m_sim.SetReply(0x0513, 0x0000, Reply({"Xyz"}));
  char szSymbol[5];
  EXPECT_EQ(App().iObterSimboloMoeda(szSymbol), 0);
  EXPECT_STREQ(szSymbol, "R$AB");
  char szIss[2];
  EXPECT_EQ(App().iObterDescontoIss(szIss), 0);
  EXPECT_STREQ(szIss, "X");

  // The refused reply still carries fields. They must reach neither the caller's buffer nor the
  // kept values, so the return code has to be checked before anything is copied.
  m_sim.SetReply(0x0585, 0x0000, Reply({"0", "0"}, 0x0A01));
  char szDecimals[7] = "keep";
  EXPECT_EQ(App().iObterCasasDecimais(szDecimals), 1);
  EXPECT_STREQ(szDecimals, "keep");
  // The "3" was held before the call; the refused reply offered "0".
  EXPECT_STREQ(App().szQuantityDecimals, "3") << "the load values stay";
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
}

TEST_F(ClockStatusTest, CountersAreFourteenFieldsOfSixDigits) {
  // Short numbers are padded with zeros on the left, so "45" becomes "000045". A number that is
  // too long keeps its last six digits: "1234567" ends as "234567". Fourteen fields of six make 84
  // characters, hence the buffer of 85.
  m_sim.SetReply(0x0907, 0x0000,
                 Counters({"123", "45", "6", "0", "1", "2", "3", "8", "9", "10", "11", "12", "13",
                           "1234567"}));
  char szCounters[85] = "";
  EXPECT_EQ(KORVA_Obter_Contadores(szCounters), 0);
  EXPECT_STREQ(szCounters,
               "000123000045000006000000000001000002000003000008000009000010000011000012000013"
               "234567");
  m_sim.SetReply(0x0907, 0x0000, Reply({}, 0x0101));
  EXPECT_EQ(App().iObterContadores(szCounters), 1);
}

// The state text is five groups of four lower-case hex digits. The printer word, the fiscal word
// and the return code are the last three, so 8041, 0A01 and the kept 0304 end up as
// "80410a010304".
TEST_F(ClockStatusTest, PrinterStateShowsTheFiveValuesAndTheKeptReturnCode) {
  // A command refused with 0304, then the state: its return code stays beside fresh words.
  m_sim.SetReply(0x0907, 0x0000, Reply({}, 0x0304));
  char szCounters[85] = "";
  App().iObterContadores(szCounters);
  State(0x8041, 0x0A01);
  char szState[21];
  EXPECT_EQ(KORVA_Obter_Estado_Impressora(szState), 0);
  EXPECT_STREQ(szState, "0000000080410a010304");

  char szPrinterBits[17];
  char szFiscalBits[17];
  char szReturnCode[5];
  char szMessage[61];
  State(0x8001, 0x0002);
  // Empties the status record, because the 0304 kept from above would otherwise be reported again
  // in place of 0000.
  App().SetStatusAll({});
  EXPECT_EQ(KORVA_Obter_Estado_ImpressoraEX(szPrinterBits, szFiscalBits, szReturnCode, szMessage),
            0);
  // The highest bit comes first: 8001 has its ones at both ends.
  EXPECT_STREQ(szPrinterBits, "1000000000000001");
  EXPECT_STREQ(szFiscalBits, "0000000000000010");
  EXPECT_STREQ(szReturnCode, "0000");
  EXPECT_STREQ(szMessage, "Resultado sem erro");
}

// With the switch off the kept code is reported as it is. With it on, 0304 becomes 0306 when the
// printer word has 0040 or 0020, and stays 0304 when it has neither. A kept 0A01 gives way to the
// state query's 0102 when the printer word is 0002, but stays in the case with 0101.
TEST_F(ClockStatusTest, StatusFixUpsRewriteTheReportedErrorOnlyWhileSwitchedOn) {
  struct stCase {
    bool bFixups;
    uint16_t wKeptReturnCode;  // of the command before the state query
    uint16_t wPrinterStatus;
    uint16_t wStateReturnCode;
    const char* szState;
    std::vector<std::string> logged;
  };
  const stCase kCases[] = {
      {false, 0x0304, 0x0040, 0, "0000000000400000" "0304", {}},
      {true, 0x0304, 0x0040, 0, "0000000000400000" "0306",
       {"Printing error detected", "Status 0x0060 -> need to convert command error to 0x0306"}},
      {true, 0x0304, 0x0020, 0, "0000000000200000" "0306",
       {"Printing error detected", "Status 0x0060 -> need to convert command error to 0x0306"}},
      {true, 0x0304, 0x0000, 0, "0000000000000000" "0304", {"Printing error detected"}},
      {true, 0x0A01, 0x0000, 0x0101, "0000000000000000" "0a01",
       {"Error, invalid sequence detected"}},
      {true, 0x0A01, 0x0002, 0x0102, "0000000000020000" "0102",
       {"Error, invalid sequence detected", "Status 0x0002 -> need to refresh command error"}},
  };
  LogOn();
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string(c.szState));
    App().bStatusFixups = c.bFixups ? 1 : 0;
    // Writes the kept code straight into the record, which stands in for a command that the
    // printer refused.
    App().SetStatusAll({.iReturnCode = c.wKeptReturnCode});
    State(c.wPrinterStatus, 0, c.wStateReturnCode);
    NewLogLines();
    char szState[21];
    EXPECT_EQ(App().iObterEstadoImpressora(szState), 0);
    EXPECT_STREQ(szState, c.szState);
    std::vector<std::string> logged;
    for (const std::string& sLine : NewLogLines()) {
      // Frame dumps and connection attempts are left out, so that the comparison covers the lines
      // of the rewriting alone.
      if (sLine.rfind("LL", 0) != 0 && sLine.rfind("Trying", 0) != 0) logged.push_back(sLine);
    }
    EXPECT_EQ(logged, c.logged);
  }
}

// An unanswered query changes neither the caller's buffer nor any part of the record. Even the
// link result stays 0, so the caller learns of the failure from the return value.
TEST_F(ClockStatusTest, AStateQueryWithoutAnAnswerLeavesTheStatusRecord) {
  App().SetStatusAll({.iParamError = 0x0203, .iReturnCode = 0x0A01});
  // Twenty silent answers are queued so that repeated attempts of the same query meet silence too.
  m_sim.QueueFault(eSimFault::kSilence, 20);
  char szState[21] = "keep";
  EXPECT_EQ(App().iObterEstadoImpressora(szState), 1);
  EXPECT_STREQ(szState, "keep");
  EXPECT_EQ(App().LastStatus().iParamError, 0x0203);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
  EXPECT_EQ(App().LastStatus().iLinkResult, 0);
  // Removes the silent answers that were not used up, before the fixture is taken down.
  m_sim.ClearFaults();
}

TEST_F(ClockStatusTest, GrandTotalIsEighteenDigits) {
  // The reply has 21 totals and the first is the one returned, padded to eighteen digits.
  std::vector<std::string> totals(21, "0");
  totals[0] = "123";
  m_sim.SetReply(0x0906, 0x0000, Reply(totals));
  char szTotal[19];
  EXPECT_EQ(KORVA_Obter_GT(szTotal), 0);
  EXPECT_STREQ(szTotal, "000000000000000123");
  EXPECT_EQ(Requests().back(), "0906/0000") << "selector 1 sends the extension word 0000";
}

// The low four bits are compared as one value: 0012 counts as 2, while 0005 matches neither 1 nor
// 4 and gives "00". Values 1 and 8 fetch the document's details with one more request; the others
// end after the state query.
TEST_F(ClockStatusTest, DocumentStateByTheLowBitsOfTheFiscalStatusWord) {
  m_sim.SetReply(0x0A0A, 0x0000, Reply({"123", "4550", "1000", "3", "2", "1", "9", "8", "7", "6",
                                        "1"}, 0x0A01));
  // This reply has nine fields, two fewer than the ticket's. The two missing places are filled
  // with "00", so both texts have the same 56 characters and the same columns.
  m_sim.SetReply(0x0E0B, 0x0000, Reply({"77", "990", "1", "4", "5", "6", "7", "8", "9"}));
  struct stCase {
    uint16_t wFiscalStatus;
    std::string sState;
    std::vector<std::string> requests;
  };
  const stCase kCases[] = {
      {0x0001,
       "01" "000123" "0000000004550" "0000000001000" "0003" "0002" "0001" "09" "08" "07" "06"
       "01",
       {"0001/0000", "0A0A/0000"}},
      {0x0008,
       "05" "000077" "0000000000990" "0000000000001" "0004" "0005" "0006" "00" "00" "07" "08"
       "09",
       {"0001/0000", "0E0B/0000"}},
      {0x0012, "02", {"0001/0000"}},
      {0x0004, "04", {"0001/0000"}},
      {0x0005, "00", {"0001/0000"}},
      {0x0000, "00", {"0001/0000"}},
      {0x00F7, "00", {"0001/0000"}},
  };
  App().iFirmwareBuild = 311;
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.sState);
    State(0, c.wFiscalStatus);
    Requests();
    char szState[57] = "";
    EXPECT_EQ(KORVA_Obter_Estado_Cupom(szState), 0);
    EXPECT_EQ(std::string(szState), c.sState);
    EXPECT_EQ(Requests(), c.requests);
  }
  // The ticket information's own return code is not examined: 0 is recorded.
  State(0, 0x0001);
  char szState[57] = "";
  EXPECT_EQ(App().iObterEstadoCupom(szState), 0);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0);
}

TEST_F(ClockStatusTest, SlipStationBusyEndsTheDocumentStateOnFirmwareBuildsBelow269) {
  struct stCase {
    int32_t iBuild;
    int iResult;
  };
  // The check applies from build 244 and no longer at 269, so 243 and 269 are the neighbours that
  // pass. The printer word is recorded in either outcome.
  for (stCase c : {stCase{250, 1}, stCase{244, 1}, stCase{269, 0}, stCase{243, 0}}) {
    SCOPED_TRACE(c.iBuild);
    App().iFirmwareBuild = c.iBuild;
    State(0x0200, 0x0000);
    char szState[57] = "";
    EXPECT_EQ(App().iObterEstadoCupom(szState), c.iResult);
    EXPECT_EQ(App().LastStatus().iReturnCode, c.iResult == 1 ? 0x0102 : 0);
    EXPECT_EQ(App().LastStatus().iPrinterStatus, 0x0200);
  }
}

}  // namespace
}  // namespace norvane::test
