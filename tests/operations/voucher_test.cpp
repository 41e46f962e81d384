// The non-fiscal voucher against the printer simulator: its opening, values and subtotals, and
// the close and cancellation of a non-fiscal document with what the journal records of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "norvane.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "voucher_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Runs the voucher calls, first directly and then through the exported names, and compares the
// commands the simulated printer received, the calls the journal got and, in some tests, the cache
// updates and log lines. The amounts and numbers in the journal come mostly from the fixture's set
// replies (COO 45, non-fiscal number 12, subtotal 1250), not from what a test sells. Requests()
// and Calls() empty what they return, so every check covers the steps since the last one. The
// printer also remembers its open document, so a test opens, closes or places one there as its
// next step needs.
TEST_F(VoucherTest, OpeningAsksTheDecimalsOpensOnTotaliser01AndStartsTheJournalDocument) {
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(LastParams(0x0E01), std::vector<std::string>{"01"});
  // The COO before the opening tells an opening whose reply fails whether it was made.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0585/0000", "0907/0000", "0E01/0000",
                                                  "0502/0000", "0907/0000"}));
  EXPECT_EQ(m_ticketJournal.Calls(),
            std::vector<std::string>{"OpenDocument(45, 0, 12, 20240313)"});
  // The printer opens nothing over an open voucher, so the second opening needs the first one
  // gone.
  CloseTheOpenDocument();

  EXPECT_EQ(Open(1), 0) << "a consumer mode sends the consumer's data first";
  EXPECT_EQ(Requests().front(), "0A20/0000");
}

TEST_F(VoucherTest, OpeningRefusals) {
  // The low byte of the error is the position of the absent argument, 7 here and 6 below, and the
  // check comes before any command. Empty texts in the same places are taken, as Open() shows.
  EXPECT_EQ(App().iAbrirComprovante("", "", "", "", 0, "", nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0107);
  EXPECT_EQ(App().iAbrirComprovante("", "", "", "", 0, nullptr, ""), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0106);
  EXPECT_TRUE(Requests().empty());

  // The decimals' return code does not matter; the voucher's own does.
  m_sim.SetReply(0x0585, 0x0000, Reply({"3", "2"}, 0x0101));
  m_sim.SetReply(0x0E01, 0x0000, Reply({}, 0x0E05));
  EXPECT_EQ(Open(), 1);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0585/0000", "0907/0000", "0E01/0000"}));
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0E05);
  EXPECT_TRUE(m_ticketJournal.Calls().empty()) << "a refused command leaves the journal alone";
}

TEST_F(VoucherTest, AValueIsSentWithoutLeadingZerosInTwoDecimalsAndRecordedUnderItsName) {
  CarryOutOnThePrinter({{0x0E01, 0x0000, {"02"}}});  // the printer takes a value in a voucher alone
  struct stCase {
    const char* szTotaliser;
    const char* szValue;
    int iDecimals;
    const char* szSent;
    const char* szJournal;
  };
  // Leading zeros go and the amount is brought to two decimals: 0001250 with 2 decimals is sent as
  // 1250, and 7 with none as 700. The totaliser is sent as the caller wrote it, "2" staying "2",
  // yet it still finds the second table entry. The journal takes the name padded to 15 characters,
  // or an empty one for 09, whose entry the printer refuses; the value is sent all the same.
  const stCase kCases[] = {
      {"01", "0001250", 2, "1250", "AddItem(0, , SANGRIA        , 0, , 1250, , T, 0, 0)"},
      {"2", "7", 0, "700", "AddItem(0, , SUPRIMENTO     , 0, , 700, , T, 0, 0)"},
      {"09", "123456789012345", 2, "123456789012345", "AddItem(0, , , 0, , 123456789012345, , T, 0, 0)"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szValue);
    EXPECT_EQ(App().iVenderItemNaoFiscal(c.szTotaliser, c.szValue, c.iDecimals), 0);
    EXPECT_EQ(LastParams(0x0E15), (std::vector<std::string>{c.szTotaliser, c.szSent}));
    EXPECT_EQ(m_ticketJournal.Calls(), std::vector<std::string>{c.szJournal});
  }
}

TEST_F(VoucherTest, AValueThatCannotBeTakenIsRefusedWithNothingSent) {
  struct stCase {
    const char* szTotaliser;
    const char* szValue;
    int32_t iParamError;
  };
  // Class 6 marks an argument absent or empty and class 7 one too long, with the argument's
  // position in the low byte. Sixteen digits are one more than the longest value taken in the test
  // above.
  const stCase kCases[] = {
      {nullptr, "100", 0x0601}, {"", "100", 0x0601}, {"01", nullptr, 0x0602},
      {"01", "", 0x0602},       {"01", "1234567890123456", 0x0702},
  };
  for (const stCase& c : kCases) {
    EXPECT_EQ(App().iVenderItemNaoFiscal(c.szTotaliser, c.szValue, 2), 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
  }
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(m_ticketJournal.Calls().empty());
}

TEST_F(VoucherTest, ThePrinterSubtotalAnswersFieldSixOrZero) {
  char szOut[kSubtotalSize] = "";
  EXPECT_EQ(App().iObterSubTotalNaoFiscal(szOut), 0);
  EXPECT_STREQ(szOut, "1250");
  // The buffer still holds 1250 from the call before, so the "0" shows that a refusal overwrites
  // it and a caller is not left with an old amount.
  m_sim.SetReply(0x0E03, 0x0000, Reply({"1250"}, 0x0E01));
  EXPECT_EQ(App().iObterSubTotalNaoFiscal(szOut), 1);
  EXPECT_STREQ(szOut, "0");
  // A subtotal wider than the thirteen digits: its zeros in front go, its digits never.
  m_sim.SetReply(0x0E03, 0x0000, Reply({"00000000001250"}));
  // Fourteen characters lose one zero to fit thirteen, no more: the other nine stay in front of
  // 1250. Fourteen digits with no zero to drop cannot fit, so the call below fails with link
  // result 9 rather than cutting the amount.
  EXPECT_EQ(App().iObterSubTotalNaoFiscal(szOut), 0);
  EXPECT_STREQ(szOut, "0000000001250");
  m_sim.SetReply(0x0E03, 0x0000, Reply({"12345678901234"}));
  EXPECT_EQ(App().iObterSubTotalNaoFiscal(szOut), 1);
  EXPECT_EQ(App().LastStatus().iLinkResult, 9);
  EXPECT_EQ(App().iObterSubTotalNaoFiscal(nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
  EXPECT_EQ(App().iObterSubTotalNaoFiscalSoma(nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
}

TEST_F(VoucherTest, BelowBuild244TheSubtotalIsTheSumOfTheItemsAndBelongsToTheVoucher) {
  App().iFirmwareBuild = 243;
  m_sim.SetReply(0x0001, 0x0000, Reply({}, 0, 0, kVoucherOpen));
  m_sim.SetReply(0x0E0B, 0x0000, Reply({"45", "100", "0", "1", "0", "0", "1", "2", "3"}, 0, 0,
                                       kVoucherOpen));
  // The last item's number, where the count down starts: items 3, 2 and 1 are asked for, and the
  // queued replies are used up in that order.
  m_sim.SetReply(0x0903, 0x0000, Reply({"3"}));
  // The sum is 3000000250, above the 2147483647 a signed 32-bit number can hold, so a narrower
  // total would show here.
  for (const char* szValue : {"2000000000", "250", "1000000000"}) {
    m_sim.QueueReply(0x0904, 0x0000,
                     Reply({"", "0", "", "0", "", szValue, "0", szValue, "x"}, 0, 0, kVoucherOpen));
  }
  // A kept subtotal that is not zero is answered in place of the sum, so the opening has to clear
  // this one; otherwise the new voucher would report 777.
  App().iNonFiscalSubtotal = 777;  // left by the last voucher's subtotal adjustment
  EXPECT_EQ(Open(), 0);
  Requests();
  char szOut[kSubtotalSize] = "";
  EXPECT_EQ(App().iObterSubTotalNaoFiscalSoma(szOut), 0);
  EXPECT_STREQ(szOut, "3000000250") << "summed in 64 bits, the new voucher's own items";
  EXPECT_EQ(LastParams(0x0904), std::vector<std::string>{"1"}) << "from the last item down";
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0903/0000", "0001/0000", "0E0B/0000",
                                                  "0904/0000", "0904/0000", "0904/0000"}));

  // With a subtotal kept, it is returned as it is and the printer is not asked.
  App().iNonFiscalSubtotal = 4321;
  EXPECT_EQ(App().iObterSubTotalNaoFiscalSoma(szOut), 0);
  EXPECT_STREQ(szOut, "4321");
  EXPECT_TRUE(Requests().empty());
}

TEST_F(VoucherTest, TheCloseRecordsTheTotaliserOfTheLastDocumentType) {
  struct stCase {
    const char* szType;
    std::vector<std::string> calls;
  };
  // Type 24 records the document's values and a CN line; 27 and 28 record CC with the fifth
  // counter, 3; 29 records RG with the seventh, 9. Type 1 also gets CN but without the document's
  // values. The date 13032024 is turned round to 20240313.
  const stCase kCases[] = {
      {"24",
       {"SetDocFinalValue(1250)", "SetDocSubtotal(1250)",
        "WriteTotaliser(45, 12, 0, 0, 0, CN, 20240313, 090507)"}},
      {"27", {"WriteTotaliser(45, 12, 0, 3, 0, CC, 20240313, 090507)"}},
      {"28", {"WriteTotaliser(45, 12, 0, 3, 0, CC, 20240313, 090507)"}},
      {"29", {"WriteTotaliser(45, 12, 9, 0, 0, RG, 20240313, 090507)"}},
      {"1", {"WriteTotaliser(45, 12, 0, 0, 0, CN, 20240313, 090507)"}},
  };
  // The printer closes the document each time (one of that type is open there each time).
  m_sim.SetReplyAnyExtension(0x0E06, Reply({}));
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szType);
    LastDocument(c.szType);
    EXPECT_EQ(App().iFecharComprovante(1), 0);
    // The command list is the same for every type: the type is learnt from 0908, after the close,
    // so the subtotal is read beforehand even where it is then not recorded.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"0E03/0000", "0E06/0001", "0908/0000",
                                                    "0908/0000", "0907/0000"}));
    EXPECT_EQ(m_ticketJournal.Calls(), c.calls);
  }
}

TEST_F(VoucherTest, TheCloseFlagChoosesTheWordAndTheBuildTheCacheUpdate) {
  // With this off, the close is a single command, with no subtotal, last-document or counter query
  // around it.
  App().stSettings_.bCAT52 = 0;
  struct stCase {
    int iBuild;
    int bFlag;
    const char* szClose;
    const char* szUpdate;
  };
  // The flag sets the second half of the command name and the build picks the update: 299 still
  // gets AfterDocument, 300 is the first to get AfterDocumentB. The two vary together here but do
  // not depend on each other.
  const stCase kCases[] = {{299, 0, "0E06/0000", "AfterDocument"},
                           {300, 1, "0E06/0001", "AfterDocumentB"}};
  // The printer closes the document each time (one is open there each time).
  m_sim.SetReplyAnyExtension(0x0E06, Reply({}));
  for (const stCase& c : kCases) {
    App().iFirmwareBuild = c.iBuild;
    m_spreadCache.calls.clear();
    EXPECT_EQ(App().iFecharComprovante(c.bFlag), 0);
    EXPECT_EQ(Requests(), std::vector<std::string>{c.szClose});
    EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{c.szUpdate});
  }
  // A refused close leaves the document as it was, so the cache must not be told of one.
  m_sim.SetReply(0x0E06, 0x0001, Reply({}, 0x0E03));
  m_spreadCache.calls.clear();
  EXPECT_EQ(App().iFecharComprovante(1), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0E03);
  EXPECT_TRUE(m_spreadCache.calls.empty());
}

TEST_F(VoucherTest, TheCancelSends01OnWord0008AndRecordsCNOrNC) {
  struct stCase {
    const char* szType;
    const char* szTotaliser;
  };
  // A voucher (24) is recorded under CN and a report (29) under NC, where the close used RG for
  // the report.
  for (const stCase& c : {stCase{"24", "CN"}, stCase{"29", "NC"}}) {
    SCOPED_TRACE(c.szType);
    LastDocument(c.szType);
    // The document the last-document query names: a voucher closed, or a report left open.
    if (std::string(c.szType) == "24") {
      VoucherClosedOnThePrinter();
    } else {
      ReportOpenOnThePrinter();
    }
    // Left by an adjustment on the voucher being cancelled. An accepted cancel must clear it, or
    // the sum below build 244 would answer 55 for a later voucher.
    App().iNonFiscalSubtotal = 55;
    EXPECT_EQ(App().iCancelarComprovante(), 0);
    EXPECT_EQ(LastParams(0x0E18), std::vector<std::string>{"01"});
    // The COO and the document state before it name the voucher cancelled (the one open, else
    // the last), which alone the journal marks.
    EXPECT_EQ(Requests(),
              (std::vector<std::string>{"0E03/0000", "0907/0000", "0001/0000", "0E18/0008",
                                        "0908/0000", "0907/0000", "0908/0000"}));
    EXPECT_EQ(m_ticketJournal.Calls(),
              (std::vector<std::string>{
                  "MarkCancelledDocument(45, voucher)", "SetDocSubtotal(1250)", "SetDocFinalValue(1250)",
                  std::string("WriteTotaliser(45, 12, 0, 0, 0, ") + c.szTotaliser +
                      ", 20240313, 090507)"}));
    EXPECT_EQ(App().iNonFiscalSubtotal, 0);
  }
  EXPECT_EQ(m_spreadCache.calls, (std::vector<std::string>{"AfterDocumentB", "AfterDocumentB"}));

  // An unread subtotal leaves the document's values out; a refusal leaves the journal alone.
  m_sim.SetReply(0x0E03, 0x0000, Reply({}, 0x0E01));
  VoucherClosedOnThePrinter();
  EXPECT_EQ(App().iCancelarComprovante(), 0);
  EXPECT_EQ(m_ticketJournal.Calls().size(), 2u);
  m_sim.SetReply(0x0E18, 0x0008, Reply({}, 0x0E07));
  EXPECT_EQ(App().iCancelarComprovante(), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0E07);
  EXPECT_TRUE(m_ticketJournal.Calls().empty());
}

class VoucherExportsTest : public VoucherTest {
 protected:
  void SetUp() override {
    VoucherTest::SetUp();
    // The log is switched on after the fixture's own calls and then read past, so CallLines()
    // starts with the test's first export.
    LogOn();
    NewLogLines();
  }
};

TEST_F(VoucherExportsTest, AVoucherIssuedThroughTheExportsUnderTheirAliases) {
  // The opening sends its 0585 query even with this set, as the expected list shows.
  App().bDecimalsKnown = 1;
  // Set to agree with the sale below, where 25 with no decimals is recorded as 2500.
  m_sim.SetReply(0x0E03, 0x0000, Reply({"2500"}));
  char szSubtotal[25] = "x";
  EXPECT_EQ(KORVA_NFiscalAbrirComprovante("", "", "", "", 0), 0);
  EXPECT_EQ(KORVA_NonFiscal_Sell_Item("02", "25", 0), 0);
  EXPECT_EQ(KORVA_NonFiscal_Subtotal(szSubtotal), 0);
  EXPECT_STREQ(szSubtotal, "2500");
  EXPECT_EQ(KORVA_NFiscalFecharComprovante(1), 0);
  std::vector<std::string> expected = {"0585/0000", "0907/0000", "0E01/0000", "0502/0000", "0907/0000",
                                       "0E15/0000"};
  // The first sale reads all twenty entries to find the name for the journal, though the printer
  // gives names for the first two only.
  expected.insert(expected.end(), 20, "0902/0001");  // the totaliser table, read once
  // The first 0E03 answers the subtotal export and the second is the close's own reading before
  // 0E06.
  expected.insert(expected.end(), {"0E03/0000", "0E03/0000", "0E06/0001", "0908/0000",
                                   "0908/0000", "0907/0000"});
  EXPECT_EQ(Requests(), expected);
  EXPECT_EQ(m_ticketJournal.Calls(),
            (std::vector<std::string>{"OpenDocument(45, 0, 12, 20240313)",
                                      "AddItem(0, , SUPRIMENTO     , 0, , 2500, , T, 0, 0)",
                                      "SetDocFinalValue(2500)", "SetDocSubtotal(2500)",
                                      "WriteTotaliser(45, 12, 0, 0, 0, CN, 20240313, 090507)"}));
  // Whichever alias is called, the log has the KORVA_NaoFiscal name. The subtotal has no input
  // line because its one argument is an output, shown beside the result; the close flag 1 is
  // logged as T.
  EXPECT_EQ(CallLines(),
            (std::vector<std::string>{
                "HLI KORVA_NaoFiscal_Abrir_Comprovante", "HLI {\"\", \"\", \"\", \"\", \"0\"}",
                "HLO {\"0\"}", "HLI KORVA_NaoFiscal_Vender_Item", "HLI {\"02\", \"25\", \"0\"}",
                "HLO {\"0\"}", "HLI KORVA_NaoFiscal_Obter_SubTotal", "HLO {\"0\", \"2500\"}",
                "HLI KORVA_NaoFiscal_Fechar_Comprovante", "HLI {\"T\"}", "HLO {\"0\"}"}));
}

TEST_F(VoucherExportsTest, TheSubtotalExportFollowsTheFirmwareBuild) {
  // Different from the 1250 the printer answers, so the result tells which source was used: below
  // build 244 this kept value, from 244 on the 0E03 query, the one command sent by both calls.
  App().iNonFiscalSubtotal = 990;
  char szSubtotal[25] = "x";
  App().iFirmwareBuild = 243;
  EXPECT_EQ(KORVA_NaoFiscal_Obter_SubTotal(szSubtotal), 0);
  EXPECT_STREQ(szSubtotal, "990");
  App().iFirmwareBuild = 244;
  EXPECT_EQ(KORVA_NaoFiscal_Obter_SubTotal(szSubtotal), 0);
  EXPECT_STREQ(szSubtotal, "1250");
  EXPECT_EQ(Requests(), std::vector<std::string>{"0E03/0000"});
  CallLines();
  // A build that cannot be read ends the call with no HLO line.
  App().iFirmwareBuild = -1;
  // With the build unknown the export asks for it first; this refusal leaves it with no way to
  // choose a source, so it returns 1.
  m_sim.SetReply(0x090B, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(KORVA_NaoFiscal_Obter_SubTotal(szSubtotal), 1);
  EXPECT_EQ(CallLines(), std::vector<std::string>{"HLI KORVA_NaoFiscal_Obter_SubTotal"});
}

TEST_F(VoucherExportsTest, AWithdrawalAndAChangeFloatThroughTheExports) {
  App().bDecimalsKnown = 1;
  App().stSettings_.bCAT52 = 0;
  EXPECT_EQ(KORVA_NonFiscal_Pick_Up("500", 2), 0);
  // Twelve characters are one too many for the amount. The call is logged like any other but sends
  // nothing, so the commands below all belong to the withdrawal.
  EXPECT_EQ(KORVA_NaoFiscal_Fundo_Troco("123456789012", 2), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0701);
  // The serial number names the folder of the marker.
  // The counters before and after the opening name the voucher the sequence opened.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0402/0000", "0907/0000", "0A20/0000",
                                                  "0585/0000", "0E01/0000", "0907/0000",
                                                  "0E15/0000", "0E06/0001"}));
  EXPECT_EQ(CallLines(), (std::vector<std::string>{
                             "HLI KORVA_NaoFiscal_Sangria", "HLI {\"500\", \"2\"}",
                             "HLO {\"0\"}", "HLI KORVA_NaoFiscal_Fundo_Troco",
                             "HLI {\"123456789012\", \"2\"}", "HLO {\"1\"}"}));
}

TEST_F(VoucherExportsTest, AVoucherACreditVoucherAndAReportThroughTheExports) {
  App().bDecimalsKnown = 1;
  m_sim.SetReply(0x0E1A, 0x0000, Reply({}, 0, 0, kVoucherOpen));
  // The voucher: a value, a discount on it, a payment by name and the close.
  EXPECT_EQ(KORVA_NonFiscal_Open_Ticket("", "", "", "", 0), 0);
  EXPECT_EQ(KORVA_NaoFiscal_Vender_Item("01", "1000", 2), 0);
  EXPECT_EQ(KORVA_NFiscalDescAcreItem("100", 2, 1, 0), 0);
  EXPECT_EQ(KORVA_NonFiscal_Payment_Process("DINHEIRO", "900", 2, "", ""), 0);
  EXPECT_EQ(KORVA_NonFiscal_Close_Ticket(1), 0);
  std::vector<std::string> expected = {"0585/0000", "0907/0000", "0E01/0000", "0502/0000", "0907/0000",
                                       "0E15/0000"};
  expected.insert(expected.end(), 20, "0902/0001");  // the totaliser table
  expected.insert(expected.end(), {"0E16/0004", "0E03/0000"});
  // The payment is given by name, so its table is read to find the entry that DINHEIRO stands for.
  expected.insert(expected.end(), 20, "0902/0000");  // the payment table
  expected.insert(expected.end(), {"0E1A/0000", "0E03/0000", "0E06/0001", "0908/0000",
                                   "0908/0000", "0907/0000"});
  EXPECT_EQ(Requests(), expected);
  // The subtotals of 1250 are the set 0E03 reply, not 1000 less the discount of 100.
  EXPECT_EQ(m_ticketJournal.Calls(),
            (std::vector<std::string>{"OpenDocument(45, 0, 12, 20240313)",
                                      "AddItem(0, , SANGRIA        , 0, , 1000, , T, 0, 0)",
                                      "ItemDiscount(0, 100, $)", "SetDocSubtotal(1250)",
                                      "AddPayment(DINHEIRO       , 900)", "SetDocFinalValue(1250)",
                                      "SetDocSubtotal(1250)",
                                      "WriteTotaliser(45, 12, 0, 0, 0, CN, 20240313, 090507)"}));

  // The credit voucher: opened with "0" as its fifth text and closed, then an instalment of it,
  // printed whole (nothing is left to close).
  LastDocument("27");
  EXPECT_EQ(KORVA_NonFiscal_Open_Credit_Debit_Ticket("CARTAO", "900", 2, "X"), 0);
  // CARTAO is the second payment entry, so it is sent as 02. The list below has no 0902, since the
  // table read for the voucher's payment still serves.
  EXPECT_EQ(LastParams(0x0E30), (std::vector<std::string>{"02", "900", "X", "0"}));
  EXPECT_EQ(KORVA_NonFiscal_Close_Credit_Debit_Ticket(1), 0);
  EXPECT_EQ(KORVA_NaoFiscal_Nova_Parcela_CCD(), 0);
  // The opening is the first command alone, the close the next five. The instalment takes the
  // other five, asking for the last document and the counters both before and after its 0E30/0018.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0E30/0010", "0E03/0000", "0E06/0001",
                                                  "0908/0000", "0908/0000", "0907/0000",
                                                  "0908/0000", "0907/0000", "0E30/0018",
                                                  "0908/0000", "0907/0000"}));
  const std::string sCredit = "WriteTotaliser(45, 12, 0, 3, 0, CC, 20240313, 090507)";
  EXPECT_EQ(m_ticketJournal.Calls(), (std::vector<std::string>{sCredit, sCredit}))
      << "the close and the instalment";

  // The report: a line, the close; then a voucher cancel, which the printer refuses with the
  // report last and no voucher open or last (0E0A): nothing is recorded of it.
  LastDocument("29");
  EXPECT_EQ(KORVA_NFiscalAbrirRelatGerenc("01"), 0);
  EXPECT_EQ(KORVA_NonFiscal_Print_Line("LINHA"), 0);
  EXPECT_EQ(KORVA_NFiscalFecharRelatGerenc(1), 0);
  EXPECT_EQ(KORVA_NonFiscal_Void_Ticket(), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0E0A);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0E01/0004", "0E02/0000", "0E03/0000",
                                                  "0E06/0001", "0908/0000", "0908/0000",
                                                  "0907/0000", "0E03/0000", "0907/0000",
                                                  "0001/0000", "0E18/0008"}));
  EXPECT_EQ(m_ticketJournal.Calls(),
            (std::vector<std::string>{"WriteTotaliser(45, 12, 9, 0, 0, RG, 20240313, 090507)"}));
  const std::vector<std::string> lines = CallLines();
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
            (std::vector<std::string>{"HLI KORVA_NaoFiscal_Abrir_Comprovante",
                                      "HLI {\"\", \"\", \"\", \"\", \"0\"}", "HLO {\"0\"}"}));
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"HLI KORVA_NaoFiscal_Cancelar_Comprovante", "HLO {\"1\"}"}));
  // Five calls for the voucher, three for the credit voucher and three for the report; the refused
  // cancel is logged with 1 and is not counted.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "HLO {\"0\"}"), 11) << "one per call taken";
}

TEST_F(VoucherExportsTest, TheLastItemIsCancelledAsItem0) {
  // The sale is placed on the printer directly, so there is an item to cancel while the journal
  // and the trace start empty.
  CarryOutOnThePrinter({{0x0E01, 0x0000, {"02"}}, {0x0E15, 0x0000, {"02", "1250"}}});
  EXPECT_EQ(KORVA_NFiscalCancUltimoItem(), 0);
  // Zero stands for the last item, both in the command and in the journal. The word 0004 sets this
  // apart from the cancel of a whole voucher, which is the same 0E18 with 0008.
  EXPECT_EQ(LastParams(0x0E18), std::vector<std::string>{"0"});
  EXPECT_EQ(Requests(), std::vector<std::string>{"0E18/0004"});
  EXPECT_EQ(m_ticketJournal.Calls(), std::vector<std::string>{"CancelItem(0, 0, 0)"});
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_NaoFiscal_Cancelar_Ultimo_Item",
                                                   "HLO {\"0\"}"}));
}

TEST_F(VoucherExportsTest, ASilentPrinterEndsTheSubtotalWithoutResultLineAndClosesThePort) {
  App().iClosePort();
  // With the port opened for each command, the call uses the saved port and speed below and has to
  // close the port again itself, even when no answer comes.
  App().bPerCommandPort = 1;
  App().iSavedPort = kSimPort;
  App().iSavedSpeed = 9600;
  // An unknown build makes the export ask the printer before anything else, so the silence meets
  // it at its first step.
  App().iFirmwareBuild = -1;
  m_sim.QueueFault(eSimFault::kSilence, 20);
  char szSubtotal[25] = "x";
  EXPECT_EQ(KORVA_NonFiscal_Subtotal(szSubtotal), 1);
  m_sim.ClearFaults();
  // The buffer started as "x", so it was emptied; a refused subtotal query gives "0" instead.
  EXPECT_STREQ(szSubtotal, "");
  EXPECT_EQ(CallLines(), std::vector<std::string>{"HLI KORVA_NaoFiscal_Obter_SubTotal"});
  EXPECT_EQ(App().iClosePort(), 3) << "the end step closed it";
}

}  // namespace
}  // namespace norvane::test
