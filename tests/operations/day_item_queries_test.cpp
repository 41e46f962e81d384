// The queries of the day, the operator, the printer's logs, the items and the last document,
// the paper-cut state, the newer-dump capability and the day's gross sale and change total,
// against the printer simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "link/link_api.h"
#include "link/serial_link.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The fiscal status word with document state 1 (a fiscal ticket) and 8 (a non-fiscal one).
constexpr uint16_t kTicketOpen = 0x0001;
constexpr uint16_t kVoucherOpen = 0x0008;

// Gives each test an open connection and an empty request list; without the last step the
// connection's own requests would stand in front of the expected ones.
class DayItemQueriesTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
    Requests();
  }
  // Ends a busy exchange: the busy frames not read yet go with the port.
  void AfterBusy() {
    PrinterLink().ResetBusyLimits();
    App().iClosePort();
    Connect();
    // Connecting again sends requests too, which must not show up in the test's next list.
    Requests();
  }
  // Queues more busy answers than the call will wait for, with the link's limits set low, so that
  // the operation gives up and returns 28. Follow it with AfterBusy, or the frames left over would
  // meet the next exchange.
  void QueueBusy() {
    m_sim.QueueBusyFrames(50);
    SetLinkCommTimeout(1, 2, 2, 2, 2);
  }
  // The printer state with this document state, and the open fiscal ticket whose last
  // state field is sLast (1/19 data field 11); both replies carry the printer status given.
  void DocumentOpen(uint16_t wFiscalStatus, const std::string& sLast,
                    uint16_t wPrinterStatus = 0) {
    m_sim.SetReply(0x0001, 0x0000, Reply({}, 0, wPrinterStatus, wFiscalStatus));
    m_sim.SetReply(0x0A0A, 0x0000,
                   Reply({"45", "1234", "99", "1", "2", "3", "4", "5", "6", "7", sLast}, 0,
                         wPrinterStatus, wFiscalStatus));
    // The third reply carries the same two status words, so the document state does not depend on
    // which of these queries is asked.
    m_sim.SetReply(0x0E0B, 0x0000, Reply({"45", "100", "0", "1", "0", "0", "1", "2", "3"}, 0,
                                         wPrinterStatus, wFiscalStatus));
  }
};

// The output has fixed columns, 67 characters in all: date 8, time 6, a text of 8 and one of 6
// filled with blanks on the left, six numbers of 6 digits and three flags. A number that is too
// long keeps its last digits, so 1234567 becomes 234567. A flag is 1 only for a capital S; "X" and
// "s" give 0.
TEST_F(DayItemQueriesTest, DayDataWritesTextsNumbersAndTheThreeFlags) {
  struct stCase {
    std::vector<std::string> flags;
    const char* szFlags;
  };
  const stCase kCases[] = {{{"S", "X", "S"}, "101"}, {{"N", "S", "s"}, "010"}};
  for (const stCase& c : kCases) {
    std::vector<std::string> data = {"01032026", "080000", "ABC", "12", "1", "22", "333",
                                     "4444", "55555", "1234567"};
    data.insert(data.end(), c.flags.begin(), c.flags.end());
    m_sim.SetReply(0x080A, 0x0000, Reply(data));
    char szOut[68] = "";
    EXPECT_EQ(App().iObterDadosJornada(szOut), 0);
    EXPECT_EQ(std::string(szOut),
              std::string("01032026080000     ABC    12000001000022000333004444055555234567") +
                  c.szFlags);
  }
  EXPECT_EQ(Requests(), std::vector<std::string>(2, "080A/0000"));
}

// Both queries fill with zeros to three digits, 7 becoming 007. A busy printer comes back as 28,
// apart from the plain failure 1, and neither of them touches the output.
TEST_F(DayItemQueriesTest, SmallNumbersComeAsThreeDigitsAndTheLastItemPassesBusyOn) {
  m_sim.SetReply(0x0905, 0x0000, Reply({"48"}));
  m_sim.SetReply(0x0903, 0x0000, Reply({"7"}));
  char szOut[4] = "";
  EXPECT_EQ(App().iObterCaracteresLinha(szOut), 0);
  EXPECT_STREQ(szOut, "048");
  EXPECT_EQ(App().iObterNumeroUltimoItem(szOut), 0);
  EXPECT_STREQ(szOut, "007");
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0905/0000", "0903/0000"}));

  QueueBusy();
  EXPECT_EQ(App().iObterNumeroUltimoItem(szOut), 28);
  AfterBusy();
  m_sim.SetReply(0x0905, 0x0000, Reply({"40"}, 0x0A01));
  EXPECT_EQ(App().iObterCaracteresLinha(szOut), 1);
  EXPECT_STREQ(szOut, "007") << "failures leave the output";
}

// The name is translated from code page 850 before it is cut. Twenty of its 25 characters end just
// after "SAURO ", so the blank at the end stays.
TEST_F(DayItemQueriesTest, OperatorIsTranslatedFromThePrinterPageThenCutToTwenty) {
  // 25 characters; 0x87 is the c-cedilla of code page 850, 0xE7 in Windows-1252.
  m_sim.SetReply(0x0551, 0x0000, Reply({"JO\x87O DA SILVA SAURO PERES"}));
  char szOut[21] = "";
  EXPECT_EQ(App().iObterOperador(szOut), 0);
  EXPECT_STREQ(szOut, "JO\xE7O DA SILVA SAURO ");
  // The query needs the translator to work from the printer's page to Windows. Texts sent to the
  // printer need the opposite direction, and would be garbled if the query left it turned round.
  char szToPrinter[4] = "";
  App().codePage.iConvertCopy("\xE7", szToPrinter, sizeof szToPrinter);
  EXPECT_STREQ(szToPrinter, "\x87") << "the translator's direction is back as it was";
}

// The second output is the length of the text in three digits: "CMD 0A01 OK" has 11 characters,
// giving 011. The first needs room for 270 characters and the closing null.
TEST_F(DayItemQueriesTest, CommandLogCopiesTheTextAndItsThreeDigits) {
  m_sim.SetReply(0x0230, 0x0000, Reply({"CMD 0A01 OK"}));
  char szLog[271] = "";
  char szSize[4] = "";
  EXPECT_EQ(App().iObterLogComandos(szLog, szSize), 0);
  EXPECT_STREQ(szLog, "CMD 0A01 OK");
  EXPECT_STREQ(szSize, "011");
  // A log longer than its slot keeps the slot's 270 characters.
  m_sim.SetReply(0x0230, 0x0000, Reply({std::string(300, 'L')}));
  EXPECT_EQ(App().iObterLogComandos(szLog, szSize), 0);
  EXPECT_EQ(std::string(szLog), std::string(270, 'L'));
  EXPECT_EQ(std::strlen(szSize), 3u);
  EXPECT_EQ(Requests(), std::vector<std::string>(2, "0230/0000"));

  EXPECT_EQ(App().iObterLogComandos(nullptr, szSize), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  m_sim.SetReply(0x0230, 0x0000, Reply({"X"}, 0x0A01));
  EXPECT_EQ(App().iObterLogComandos(szLog, szSize), 1);
  EXPECT_EQ(std::string(szLog), std::string(270, 'L'));
}

// Selector 0 asks with extension 0001, and the other values tried, 1 and 7, with 0000. The
// answer's second field becomes the number: "S" is 1 and "N" is 0.
TEST_F(DayItemQueriesTest, LogBlockMapsItsSelectorAndCopiesTheWholeBlock) {
  struct stCase {
    int32_t iSelector;
    const char* szRequest;
    const char* szMore;
    int iMore;
  };
  const stCase kCases[] = {
      {0, "0221/0001", "S", 1}, {1, "0221/0000", "N", 0}, {7, "0221/0000", "S", 1}};
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.iSelector);
    // Answers whatever the extension is, so a wrong mapping shows up in the request list and not
    // as a missing reply.
    m_sim.SetReplyAnyExtension(0x0221, Reply({"BLOCK", c.szMore}));
    char acBlock[1024];
    // Filled with x first, so that a byte the call leaves unwritten is noticed. All 1024 bytes
    // must be overwritten, with zeros after the text, and the caller's buffer has to be that
    // large.
    std::memset(acBlock, 'x', sizeof acBlock);
    int iMore = -1;
    EXPECT_EQ(App().iObterBlocoLog(acBlock, c.iSelector, &iMore), 0);
    // The length is given because a string built from the literal alone would stop before the
    // null.
    EXPECT_EQ(std::string(acBlock, 6), std::string("BLOCK\0", 6));
    EXPECT_EQ(std::string(acBlock + 6, sizeof acBlock - 6), std::string(sizeof acBlock - 6, '\0'))
        << "the block is copied whole";
    EXPECT_EQ(iMore, c.iMore);
    EXPECT_EQ(Requests(), std::vector<std::string>{c.szRequest});
  }
  m_sim.SetReplyAnyExtension(0x0221, Reply({}, 0x0A01));
  int iMore = 5;
  EXPECT_EQ(App().iObterBlocoLog(nullptr, 0, &iMore), 1);
  EXPECT_EQ(iMore, 5);
}

// Both queries read the same 0908 reply, but only the first turns the date round, from 01032026 to
// 20260301. The time 90507 gets its leading zero in both. The information is 30 characters: type
// 2, date 8, time 6 and a last number of 14.
TEST_F(DayItemQueriesTest, LastDocumentDateBecomesYearFirstWhileTheInformationKeepsItsForm) {
  m_sim.SetReply(0x0908, 0x0000, Reply({"1", "01032026", "90507", "12345"}));
  char szDate[9] = "";
  char szTime[7] = "";
  EXPECT_EQ(App().iObterDataHoraUltimoDocumento(szDate, szTime), 0);
  EXPECT_STREQ(szDate, "20260301");
  EXPECT_STREQ(szTime, "090507");
  char szInfo[31] = "";
  EXPECT_EQ(App().iObterInformacaoUltimoDocumento(szInfo), 0);
  EXPECT_STREQ(szInfo, "010103202609050700000000012345");
  EXPECT_EQ(std::string(szInfo).substr(2, 8), "01032026");
  EXPECT_EQ(Requests(), std::vector<std::string>(2, "0908/0000"));

  EXPECT_EQ(App().iObterDataHoraUltimoDocumento(szDate, nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0102);
  QueueBusy();
  EXPECT_EQ(App().iObterDataHoraUltimoDocumento(szDate, szTime), 28);
  AfterBusy();
  EXPECT_STREQ(szDate, "20260301");
}

// The first call asks for the printer state (0001) and the open ticket (0A0A) before the item
// (0904). Later calls in the same document send 0904 alone, until a payment, which may change the
// ticket's state, makes the check due again.
TEST_F(DayItemQueriesTest, ItemInformationChecksTheOpenDocumentOncePerDocument) {
  App().iFirmwareBuild = 311;
  DocumentOpen(kTicketOpen, "1");
  TicketOpenOnThePrinter();
  m_sim.SetReply(0x0904, 0x0000,
                 Reply({"7891234567890", "1500", "UN", "1299", "TA", "19485", "0", "19485",
                        "not read"}));
  // 75 characters and the null: code 14 with blanks in front, quantity 8, unit 3, a value of 12,
  // two letters and three more values of 12. The reply's ninth field is not used.
  char szOut[76] = "";
  EXPECT_EQ(App().iObterInformacaoItem("1", szOut), 0);
  EXPECT_STREQ(szOut, " 789123456789000001500 UN000000001299TA000000019485000000000000"
                      "000000019485");
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0001/0000", "0A0A/0000", "0904/0000"}));
  EXPECT_EQ(App().iObterInformacaoItem("2", szOut), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0904/0000"}) << "checked once per document";
  EXPECT_EQ(App().iPagamento("01", "100", 2, "", ""), 0);
  Requests();
  EXPECT_EQ(App().iObterInformacaoItem("2", szOut), 0);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0001/0000", "0A0A/0000", "0904/0000"}))
      << "a payment makes it check again";
}

TEST_F(DayItemQueriesTest, ItemInformationRefusesADocumentThatTakesNoItemQuery) {
  struct stCase {
    const char* szName;
    uint16_t wFiscalStatus;
    const char* szLast;  // the ticket's last state field
    int iResult;
  };
  const stCase kCases[] = {
      {"ticket on its last state 01", kTicketOpen, "1", 0},
      {"ticket on another state", kTicketOpen, "2", 1},
      {"non-fiscal document", kVoucherOpen, "0", 0},
      {"no document", 0x0000, "0", 1},
  };
  // The item reply is ready in every case, so a refusal can only come from the check of the
  // document.
  m_sim.SetReply(0x0904, 0x0000, Reply({"1", "1", "1", "1", "1", "1", "1", "1", "x"}));
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    // An accepted case leaves the document marked as checked, and the next case would then skip
    // the check it is there to try.
    App().bDocStateChecked = 0;
    DocumentOpen(c.wFiscalStatus, c.szLast, 0x0040);
    char szOut[76] = "as given";
    EXPECT_EQ(App().iObterInformacaoItem("1", szOut), c.iResult);
    const std::vector<std::string> sent = Requests();
    if (c.iResult == 0) {
      EXPECT_EQ(sent.back(), "0904/0000");
      continue;
    }
    EXPECT_STREQ(szOut, "as given");
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "0904/0000"), sent.end());
    // The library sets 0x0101 itself, as the simulated replies carry no error. It is a return code
    // and not a parameter error, since the arguments were fine.
    EXPECT_EQ(App().LastStatus().iReturnCode, 0x0101);
    EXPECT_EQ(App().LastStatus().iPrinterStatus, 0x0040) << "the state query's words stay";
    EXPECT_EQ(App().LastStatus().iParamError, 0);
    // A refused check is not remembered, so the next call asks the printer again.
    EXPECT_EQ(App().bDocStateChecked, 0);
  }
  // The last case left the document unchecked, yet no request goes out: the arguments are tested
  // before the state is asked.
  EXPECT_EQ(App().iObterInformacaoItem(nullptr, nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  EXPECT_EQ(App().iObterInformacaoItem("1", nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0102);
  EXPECT_TRUE(Requests().empty());
}

TEST_F(DayItemQueriesTest, PaperCutIsOneOnlyForAnS) {
  for (const auto& [szAnswer, iState] : {std::pair{"S", 1}, std::pair{"N", 0}}) {
    m_sim.SetReply(0x0755, 0x0000, Reply({szAnswer}));
    int iOut = -1;
    EXPECT_EQ(App().iObterEstadoCortePapel(&iOut), 0);
    EXPECT_EQ(iOut, iState);
  }
  EXPECT_EQ(Requests(), std::vector<std::string>(2, "0755/0000"));
  // The 7 is there to be found again: a null output returns 1 without changing the status, unlike
  // the null arguments of the item query, which record an error.
  App().SetStatusAll({.iLinkResult = 7});
  EXPECT_EQ(App().iObterEstadoCortePapel(nullptr), 1);
  EXPECT_EQ(App().LastStatus().iLinkResult, 7) << "nothing recorded";
  EXPECT_TRUE(Requests().empty());
}

// The request's field is the fiscal memory capacity as text, 3650 becoming "3650". The answer is
// kept in cNewDumpSupport, so the second call sends nothing.
TEST_F(DayItemQueriesTest, NewerDumpIsDecidedOncePerLoadFromBuild297) {
  App().iFiscalMemoryCapacity = 3650;
  m_sim.SetReply(0x0921, 0x0000, Reply({"1"}));
  int iOut = -1;
  App().iFirmwareBuild = 297;
  EXPECT_EQ(App().iHasNewDumpSupport(&iOut), 0);
  EXPECT_EQ(iOut, 1);
  const std::vector<stSimRequest> sent = m_sim.Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(RequestName(sent[0]), "0921/0000");
  EXPECT_EQ(sent[0].Params(), std::vector<std::string>{"3650"});
  Requests();
  EXPECT_EQ(App().iHasNewDumpSupport(&iOut), 0);
  EXPECT_EQ(iOut, 1);
  EXPECT_TRUE(Requests().empty()) << "asked once per load";
  // Below 297 the answer is 0 without a command, whatever was decided before.
  App().iFirmwareBuild = 296;
  EXPECT_EQ(App().iHasNewDumpSupport(&iOut), 0);
  EXPECT_EQ(iOut, 0);
  EXPECT_TRUE(Requests().empty());
  // The lower build also overwrites the kept answer, which was positive a moment ago.
  EXPECT_STREQ(App().cNewDumpSupport.Text(), "F");
}

// A silent printer has given no answer, so the call fails, the output stays at -1 and a later call
// can ask again. A refusal such as 0x0A01 does count as an answer: the call succeeds with 0 and
// "F" is kept.
TEST_F(DayItemQueriesTest, NewerDumpRefusedIsAbsentAndALinkFailureLeavesItUndecided) {
  App().iFirmwareBuild = 310;
  App().iFiscalMemoryCapacity = 3000;
  m_sim.QueueFault(eSimFault::kSilence, 20);
  int iOut = -1;
  EXPECT_EQ(App().iHasNewDumpSupport(&iOut), 1);
  EXPECT_EQ(iOut, -1);
  EXPECT_FALSE(App().cNewDumpSupport.bRead());
  // Silences not used up by the failed call would otherwise hit the next exchange.
  m_sim.ClearFaults();
  Requests();
  m_sim.SetReply(0x0921, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iHasNewDumpSupport(&iOut), 0);
  EXPECT_EQ(iOut, 0);
  EXPECT_STREQ(App().cNewDumpSupport.Text(), "F");
  EXPECT_EQ(Requests(), std::vector<std::string>{"0921/0000"});

  // The capability query alone: the input must be a text that is not empty.
  char szAnswer[12] = "";
  // The cast gives both entries the type const char*; a bare nullptr beside a text would leave the
  // list without a common type.
  for (const char* szInput : {static_cast<const char*>(nullptr), ""}) {
    EXPECT_EQ(App().iQueryDumpSupport(szAnswer, szInput), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0601);
  }
  EXPECT_TRUE(Requests().empty());
  m_sim.SetReply(0x0921, 0x0000, Reply({"2"}));
  EXPECT_EQ(App().iQueryDumpSupport(szAnswer, "3000"), 0);
  // This query hands the printer's text back as it came, "2" included, and leaves its meaning to
  // the caller.
  EXPECT_STREQ(szAnswer, "2");
}

// Each query reads the 21 day totals afresh and takes one field, index 1 for the gross sale and 14
// for the change. The change has room for 13 digits: 0000123456789012 has 16, so three leading
// zeros go and one stays.
TEST_F(DayItemQueriesTest, DayGrossSaleAndChangeTotalComeFromTheDayTotals) {
  std::vector<std::string> totals(21, "0");
  totals[1] = "000000123456";
  totals[14] = "0000123456789012";
  m_sim.SetReply(0x0906, 0x0000, Reply(totals));
  char szGross[24] = "";
  char szChange[14] = "";
  EXPECT_EQ(App().iObterVendaBruta(szGross), 0);
  EXPECT_STREQ(szGross, "000000123456");
  EXPECT_EQ(App().iObterTotalTroco(szChange), 0);
  EXPECT_STREQ(szChange, "0123456789012") << "only zeros in front are dropped to fit";
  EXPECT_EQ(Requests(), std::vector<std::string>(2, "0906/0000"));
  // Seventeen digits that count do not fit the thirteen: never cut to their first thirteen.
  totals[14] = "12345678901234567";
  m_sim.SetReply(0x0906, 0x0000, Reply(totals));
  std::strcpy(szChange, "as given");
  EXPECT_EQ(App().iObterTotalTroco(szChange), 1);
  // The number that does not fit is reported as link result 9, and the output is left as it was.
  EXPECT_EQ(App().LastStatus().iLinkResult, 9);
  EXPECT_STREQ(szChange, "as given");
  Requests();
  m_sim.SetReply(0x0906, 0x0000, Reply(totals, 0x0A01));
  std::strcpy(szChange, "as given");
  EXPECT_EQ(App().iObterTotalTroco(szChange), 1);
  EXPECT_STREQ(szChange, "as given");
}

}  // namespace
}  // namespace norvane::test
