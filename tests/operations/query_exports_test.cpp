// The query families of the printed lines, memory states, day data, operator, logs, items,
// last document, paper cut, rounding flags and change total through the C interface: outputs
// and log lines; the event log the end step writes; and the rounding flags the sale keeps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/link_api.h"
#include "link/serial_link.h"
#include "norvane.h"
#include "ticket_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Puts known replies in the simulator before log-on, so a query can be checked by comparing its
// text with the fields below. A test that needs another reply sets it again for the same command
// and then makes its call.
class QueryExportsTest : public CTicketTest {
 protected:
  void SetUp() override {
    CTicketTest::SetUp();
    // One reply serves many families, and each picks its field by position. The values follow the
    // positions, so a wrong index shows in the output: the third field gives 000000003, and the
    // eleventh and twelfth, 120 and 5, give 000000120000000005.
    m_sim.SetReply(0x090B, 0x0000,
                   Reply({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "120", "5", "13", "14",
                          "15", "16", "K", "311"}));
    // The four date and time texts pass through as they are, the six numbers are padded to six
    // digits, and the S, N, S at the end comes out as 101.
    m_sim.SetReply(0x080A, 0x0000, Reply({"01032026", "080000", "20032026", "123456", "1", "2",
                                          "3", "4", "5", "6", "S", "N", "S"}));
    m_sim.SetReply(0x0905, 0x0000, Reply({"48"}));
    // 0x87 is the c with cedilla in the DOS code pages and 0xE7 the same letter in Latin-1, so the
    // expected name also checks the conversion.
    m_sim.SetReply(0x0551, 0x0000, Reply({"OPERADOR \x87"}));
    m_sim.SetReply(0x0903, 0x0000, Reply({"12"}));
    m_sim.SetReply(0x0908, 0x0000, Reply({"1", "01032026", "101112", "2483"}));
    m_sim.SetReply(0x0230, 0x0000, Reply({"LOG"}));
    m_sim.SetReply(0x0001, 0x0000, Reply({}, 0, 0, kTicketOpen));
    m_sim.SetReply(0x0A0A, 0x0000,
                   Reply({"45", "1234", "99", "1", "2", "3", "4", "5", "6", "7", "1"}));
    // The item text has fixed widths: the code right-aligned in 14, the quantity as 8 digits, the
    // unit in 3 and the amounts as 12 digits each. The final x must not appear in it.
    m_sim.SetReply(0x0904, 0x0000,
                   Reply({"789", "1000", "UN", "1299", "TA", "1299", "0", "1299", "x"}));
    m_sim.SetReply(0x0755, 0x0000, Reply({"S"}));
    std::vector<std::string> totals(21, "0");
    // Index 14 is the field the change total comes from; the other twenty stay "0", so reading a
    // neighbour would give zero.
    totals[14] = "00000000000150";
    m_sim.SetReply(0x0906, 0x0000, Reply(totals));
    LogOn();
    // Drops the lines written so far, so that a test sees only those of its own calls.
    NewLogLines();
  }
};

TEST_F(QueryExportsTest, EachFamilyGivesItsOutputsAndLogsThem) {
  char sz1[300];
  char sz2[300];
  int iState = 0;
  // Fits an export with one output buffer to the table's call type. The function pointer is
  // captured by value because the parameter is gone when the call runs; sz1 is captured by
  // reference and outlives the table.
  auto one = [&](int (*pfn)(char*)) {
    return [&sz1, pfn] { return pfn(sz1); };
  };
  struct stCase {
    // The name expected in the log, which need not be the export called: KORVA_Get_EJ_Stats logs
    // as KORVA_Obter_Estado_MFD.
    const char* szName;
    std::function<int()> call;
    std::vector<std::string> lines;  // after "HLI <name>"
  };
  const std::vector<stCase> kCases = {
      {"KORVA_Obter_Linhas_Impressas", one(KORVA_Obter_Linhas_Impressas),
       {"HLO {\"0\", \"000000001\"}"}},
      {"KORVA_Obter_Linhas_Impressas_RG", one(KORVA_Get_MR_Lines_Printed),
       {"HLO {\"0\", \"000000003\"}"}},
      {"KORVA_Obter_Linhas_Impressas_CCD", one(KORVA_Obter_Linhas_Impressas_CCD),
       {"HLO {\"0\", \"000000004\"}"}},
      {"KORVA_Obter_Linhas_Impressas_Vendas", one(KORVA_ObterLinhasImpressasVendas),
       {"HLO {\"0\", \"000000002\"}"}},
      {"KORVA_Obter_Linhas_Impressas_Pagamentos", one(KORVA_Obter_Linhas_Impressas_Pagamentos),
       {"HLO {\"0\", \"000000005\"}"}},
      {"KORVA_Obter_Total_Itens_Vendidos", one(KORVA_Obter_Total_Itens_Vendidos),
       {"HLO {\"0\", \"000000008\"}"}},
      {"KORVA_Obter_Estado_Memoria_Fiscal", one(KORVA_Obter_Estado_Memoria_Fiscal),
       {"HLO {\"0\", \"000000120000000005\"}"}},
      {"KORVA_Obter_Estado_MFD", one(KORVA_Get_EJ_Stats), {"HLO {\"0\", \"000000014000000015\"}"}},
      {"KORVA_Obter_Total_Leituras_X_Impressas", one(KORVA_ObterTotalLeitXImpressas),
       {"HLO {\"0\", \"000000009\"}"}},
      {"KORVA_Obter_Estado_Microchaves", one(KORVA_Obter_Estado_Microchaves),
       {"HLO {\"0\", \"K\"}"}},
      {"KORVA_Obter_Dados_Jornada", one(KORVA_Obter_Dados_Jornada),
       {"HLO {\"0\", \"0103202608000020032026123456000001000002000003000004000005000006101\"}"}},
      {"KORVA_Obter_Caracteres_Linha", one(KORVA_Obter_Caracteres_Linha),
       {"HLO {\"0\", \"048\"}"}},
      {"KORVA_Obter_Operador", one(KORVA_Obter_Operador), {"HLO {\"0\", \"OPERADOR \xE7\"}"}},
      {"KORVA_Obter_Numero_Ultimo_Item", one(KORVA_Obter_Numero_Ultimo_Item),
       {"HLO {\"0\", \"012\"}"}},
      {"KORVA_Obter_Informacao_Ultimo_Documento", one(KORVA_ObterInfoUltimoDoc),
       {"HLO {\"0\", \"010103202610111200000000002483\"}"}},
      {"KORVA_Obter_Log_Comandos", [&] { return KORVA_Obter_Log_Comandos(sz1, sz2); },
       {"HLO {\"0\", \"LOG\", \"003\"}"}},
      {"KORVA_Obter_Informacao_Item", [&] { return KORVA_Obter_Informacao_Item("1", sz1); },
       {"HLI {\"1\"}",
        "HLO {\"0\", \"           78900001000 UN000000001299TA000000001299000000000000"
        "000000001299\"}"}},
      {"KORVA_Obter_Estado_Corte_Papel", [&] { return KORVA_Obter_Estado_Corte_Papel(&iState); },
       {"HLO {\"0\", \"T\"}"}},
      {"KORVA_Obter_Arredonda_Trunca_Fabricacao",
       [&] { return KORVA_ObterArredondaTruncaFab(sz1, sz2); }, {"HLO {\"0\", \"S\", \"N\"}"}},
      // 14 digits into 13: a zero in front goes, never the last digit (150 is not 15).
      {"KORVA_Obter_Total_Troco", one(KORVA_Get_Total_Change),
       {"HLO {\"0\", \"0000000000150\"}"}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    // Emptied for each case, so an export that writes nothing cannot pass with the text of the
    // case before.
    sz1[0] = '\0';
    sz2[0] = '\0';
    EXPECT_EQ(c.call(), 0);
    std::vector<std::string> expected = {std::string("HLI ") + c.szName};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    // Compares the whole list, so an extra or missing call line fails as well as a wrong one.
    EXPECT_EQ(CallLines(), expected);
  }
  // The caller gets the number 1 where the log line shows T.
  EXPECT_EQ(iState, 1);
}

TEST_F(QueryExportsTest, FamiliesWithoutABeginStepFailAtTheLinkInThePerCommandMode) {
  // Sets the mode in which the port is opened for a command and not held; the link is therefore
  // still closed on return.
  ASSERT_EQ(KORVA_Serial_Abrir_Fechar_Porta_CMD(9600, 1), 0);
  ASSERT_EQ(iLinkGetState(), kLinkClosed);
  Requests();
  NewLogLines();
  char szState[2] = "";
  char szLog[271] = "";
  // Room for three digits and the terminator, as in the 003 that goes with LOG above.
  char szSize[4] = "";
  EXPECT_EQ(KORVA_Obter_Estado_Microchaves(szState), 1);
  EXPECT_EQ(App().LastStatus().iLinkResult, kLinkNotOpen);
  EXPECT_EQ(KORVA_Obter_Log_Comandos(szLog, szSize), 1);
  EXPECT_EQ(App().LastStatus().iLinkResult, kLinkNotOpen);
  // The failing calls still write both lines, with the return value 1 and the outputs empty.
  EXPECT_EQ(CallLines(), (std::vector<std::string>{
                             "HLI KORVA_Obter_Estado_Microchaves", "HLO {\"1\", \"\"}",
                             "HLI KORVA_Obter_Log_Comandos", "HLO {\"1\", \"\", \"\"}"}));
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(iLinkGetState(), kLinkClosed) << "the port was never opened";
  // A family with a begin step opens it for its command.
  char szCount[10] = "";
  EXPECT_EQ(KORVA_Obter_Linhas_Impressas(szCount), 0);
  // The earlier check emptied the request list, so this one request belongs to the call above.
  EXPECT_EQ(Requests(), std::vector<std::string>{"090B/0000"});
}

TEST_F(QueryExportsTest, PaperCutWithoutAPointerReturnsOneAndLogsF) {
  EXPECT_EQ(KORVA_Obter_Estado_Corte_Papel(nullptr), 1);
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_Obter_Estado_Corte_Papel",
                                                   "HLO {\"1\", \"F\"}"}));
  // The pointer is checked before anything is sent.
  EXPECT_TRUE(Requests().empty());
}

TEST_F(QueryExportsTest, EventLogTakesThePrinterLogAndKeepsTheFailedCallsStatus) {
  // The two replies carry different codes and status words, so the checks at the end can tell
  // whose values were kept.
  m_sim.SetReply(0x090B, 0x0000, Reply({}, 0x0A01, 0xFFFF, 0xFFFF));
  m_sim.SetReply(0x0230, 0x0000, Reply({"0A02 ERRO 0A05"}, 0, 0x0001, 0x0002));
  char szCount[10] = "";
  EXPECT_EQ(KORVA_Obter_Linhas_Impressas(szCount), 1);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"090B/0000", "0230/0000"}));
  // The size is the length of the printer's text: 0A02 ERRO 0A05 has 14 characters. The literal
  // time needs the fixed clock of the fixture.
  EXPECT_EQ(ReadFileBytes(m_env.Host("\\CF\\Korva\\Norvane\\DataFiles\\LogEvent.txt")),
            "Log de Eventos: 2024/03/13 - 09:05:07\r\nTamanho: 014\r\n0A02 ERRO 0A05\r\n");
  const stLastStatus& status = App().LastStatus();
  EXPECT_EQ(status.iPrinterStatus, 0xFFFF);
  EXPECT_EQ(status.iFiscalStatus, 0xFFFF);
  EXPECT_EQ(status.iReturnCode, 0x0A01);
  // The exchange itself worked; the failure is the printer's return code.
  EXPECT_EQ(status.iLinkResult, 0);
}

TEST_F(QueryExportsTest, RoundingFlagsOfAPrinterWithoutTheQueryAreNo) {
  m_sim.SetReply(0x0586, 0x0000, Reply({}, 0x0202, 0x0001));
  // Starts as neither S nor N, so the N below must have been written by the call.
  char szRounds[2] = "x";
  char szOther[2] = "x";
  EXPECT_EQ(KORVA_Obter_Arredonda_Trunca_Fabricacao(szRounds, szOther), 0);
  EXPECT_STREQ(szRounds, "N");
  EXPECT_STREQ(szOther, "N");
  // The refusal's return code is cleared because the call counts as a success, while the printer
  // status of that reply stays.
  EXPECT_EQ(App().LastStatus().iReturnCode, 0);
  EXPECT_EQ(App().LastStatus().iPrinterStatus, 0x0001);
  EXPECT_EQ(CallLines().back(), "HLO {\"0\", \"N\", \"N\"}");
  // The export asks every time; the sale's cache is not involved.
  EXPECT_EQ(KORVA_Obter_Arredonda_Trunca_Fabricacao(szRounds, szOther), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>(2, "0586/0000"));
  EXPECT_EQ(App().bRoundingRead, 0);
}

TEST_F(QueryExportsTest, RoundingFlagsAreKeptForTheSaleOnlyOnceThePrinterAnswered) {
  App().stSettings_.bCAT52 = 1;
  App().bJournalPathsPending = 0;
  auto sell = [&] { return App().iVenderItem("1", "ITEM", "1", 3, "UN", "100", 2, "TA", 1); };
  TicketOpenOnThePrinter(false);
  // A read that fails fixes nothing: the item waits, and the next sale asks again before it is
  // sent and records the first item as the printer rounds it.
  m_sim.QueueReply(0x0586, 0x0000, Reply({}, 0x0A01));
  // The sale reports success although the flags could not be read.
  EXPECT_EQ(sell(), 0);
  EXPECT_EQ(App().bRoundingRead, 0);
  Requests();
  EXPECT_EQ(sell(), 0);
  // The flags are asked first and the item goes last, as 0A02. The requests of the first sale were
  // dropped above and do not count here.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0586/0000", "0542/0000", "0906/0000", "0A02/0000"}));
  EXPECT_EQ(sell(), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"0A02/0000"}) << "kept for the load";
  std::vector<std::string> calls = m_ticketJournal.Calls();
  // Three sales and three records: the item that waited is neither lost nor written twice.
  ASSERT_EQ(calls.size(), 3u);
  // The A goes with the flag S, and 3 and 2 are the numbers sell passes. The first record matters
  // most, since its own sale had no flags to use.
  EXPECT_NE(calls[0].find(", A, 3, 2)"), std::string::npos) << calls[0];
  EXPECT_NE(calls[1].find(", A, 3, 2)"), std::string::npos) << calls[1];
  EXPECT_NE(calls[2].find(", A, 3, 2)"), std::string::npos) << calls[2];
  // The cached form hands the kept flags out without asking.
  char szRounds[2] = "";
  char szOther[2] = "";
  EXPECT_EQ(App().iGetRoundingMode(szRounds, szOther), 0);
  EXPECT_STREQ(szRounds, "S");
  EXPECT_STREQ(szOther, "N");
  EXPECT_TRUE(Requests().empty());
}

}  // namespace
}  // namespace norvane::test
