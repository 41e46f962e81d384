// The ten queries over the printer's statistics (090B): the data fields each one writes, and
// how a refusal, a busy printer, a missing output and a number too wide come out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "link/link_api.h"
#include "link/serial_link.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Query = int (CNorvaneApp::*)(char*);

// One row of the query table: a label for the failure trace, the member function to call, and the
// exact text it must write.
struct stQuery {
  const char* szName;
  Query pfnQuery;
  const char* szExpected;  // over the statistics reply of the fixture below
};

// Counts come out as nine digits padded with zeros, so field 8 holding "8" gives "000000008". The
// fiscal memory and detail tape rows join two such numbers: fields 11 and 12, 120 and 5, give
// "000000120" followed by "000000005". The microswitches row is field 17 as it stands, without
// padding.
const stQuery kQueries[] = {
    {"lines", &CNorvaneApp::iObterLinhasImpressas, "000000001"},
    {"sale lines", &CNorvaneApp::iObterLinhasImpressasVendas, "000000002"},
    {"report lines", &CNorvaneApp::iObterLinhasImpressasRG, "000000003"},
    {"voucher lines", &CNorvaneApp::iObterLinhasImpressasCCD, "000000004"},
    {"payment lines", &CNorvaneApp::iObterLinhasImpressasPagamentos, "000000005"},
    {"items sold", &CNorvaneApp::iObterTotalItensVendidos, "000000008"},
    {"X readings", &CNorvaneApp::iObterTotalLeiturasXImpressas, "000000009"},
    {"fiscal memory", &CNorvaneApp::iObterEstadoMemoriaFiscal, "000000120000000005"},
    {"detail tape", &CNorvaneApp::iObterEstadoMFD, "000000014000000015"},
    {"microswitches", &CNorvaneApp::iObterEstadoMicrochaves, "K"},
};

class PrintedLinesTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
    m_sim.SetReply(0x090B, 0x0000, Statistics());
    // Reading the list also empties it, which is why the loops below can expect a single entry per
    // query. Whatever was sent before the test starts is dropped here.
    Requests();
  }
  // Data fields 1 to 18, each a different value; 11 and 12 the fiscal memory's 120 and 5.
  static stSimReply Statistics(uint16_t wReturnCode = 0) {
    return Reply({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "120", "5", "13", "14", "15",
                  "16", "K", "311"},
                 wReturnCode);
  }
  // The parentheses around App().*pfnQuery are required, since a call binds tighter than the .*
  // operator.
  int Run(Query pfnQuery, char* szOut) { return (App().*pfnQuery)(szOut); }
};

TEST_F(PrintedLinesTest, EachQueryWritesItsOwnFieldsOfOneStatisticsReply) {
  for (const stQuery& query : kQueries) {
    SCOPED_TRACE(query.szName);
    // Room for the longest answer, two numbers of nine digits, and the terminator.
    char szOut[19] = "";
    EXPECT_EQ(Run(query.pfnQuery, szOut), 0);
    EXPECT_STREQ(szOut, query.szExpected);
    EXPECT_EQ(Requests(), std::vector<std::string>{"090B/0000"});
  }
}

TEST_F(PrintedLinesTest, ARefusalOrABusyPrinterLeavesTheOutputAndGivesOne) {
  // The refusal still carries all its data fields, so an untouched output shows that the return
  // code decides, not a lack of data.
  m_sim.SetReply(0x090B, 0x0000, Statistics(0x0A01));
  for (const stQuery& query : kQueries) {
    SCOPED_TRACE(query.szName);
    char szOut[19] = "as given";
    EXPECT_EQ(Run(query.pfnQuery, szOut), 1);
    EXPECT_STREQ(szOut, "as given");
    EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
  }
  // The accepted reply is put back so that only the busy frames can make the next calls fail.
  m_sim.SetReply(0x090B, 0x0000, Statistics());
  for (Query pfnQuery :
       {&CNorvaneApp::iObterLinhasImpressas, &CNorvaneApp::iObterEstadoMicrochaves}) {
    // The limits set next must run out before these 50 frames do, or the query would reach the
    // good reply and return 0.
    m_sim.QueueBusyFrames(50);
    SetLinkCommTimeout(1, 2, 2, 2, 2);
    char szOut[19] = "as given";
    EXPECT_EQ(Run(pfnQuery, szOut), 1) << "a busy printer is a failure here, not 28";
    EXPECT_EQ(App().LastStatus().iLinkResult, kLinkBusy);
    EXPECT_STREQ(szOut, "as given");
    // The short limits belong to the link, so they are reset before the next Connect.
    PrinterLink().ResetBusyLimits();
    App().iClosePort();  // the busy frames not read yet go with the port
    Connect();
  }
}

TEST_F(PrintedLinesTest, AMissingOutputIsRefusedBeforeAnythingIsSent) {
  for (const stQuery& query : kQueries) {
    SCOPED_TRACE(query.szName);
    EXPECT_EQ(Run(query.pfnQuery, nullptr), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  }
  EXPECT_TRUE(Requests().empty());
}

TEST_F(PrintedLinesTest, ACountTooWideKeepsItsLastNineDigitsAndIsLogged) {
  LogOn();
  NewLogLines();
  // Ten digits for a field of nine: the leading 1 is dropped and the call still returns 0, leaving
  // the log line as the sign of the loss.
  m_sim.SetReply(0x090B, 0x0000, Reply({"1234567890"}));
  // Exactly nine digits and the terminator, so the tenth digit has no room here.
  char szOut[10] = "";
  EXPECT_EQ(App().iObterLinhasImpressas(szOut), 0);
  EXPECT_STREQ(szOut, "234567890");
  const std::vector<std::string> lines = NewLogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Valor maior que o campo de 9 digitos: 1234567890"),
            lines.end());
}

}  // namespace
}  // namespace norvane::test
