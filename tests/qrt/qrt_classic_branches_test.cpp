// The classic exports on a printer that speaks the QRT/ECF set: each reaches its QRT/ECF
// operation with the arguments the classic call gives, as the simulator's trace shows.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "norvane.h"
#include "qrt_classic_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr uint8_t kSellCode = 0x02, kPayCode = 0x04, kCloseCode = 0x05, kCcdCode = 0x08;

using Commands_t = std::vector<stSentCommand>;
using Queries_t = std::vector<std::vector<std::string>>;

class QrtClassicBranchesTest : public CQrtClassicTest {
 protected:
  void SetUp() override {
    CQrtClassicTest::SetUp();
    // The first call's printer checks and the firmware build are classic reads, done before.
    App().bFirstCommand = 0;
    App().iFirmwareBuild = 300;
    Give("5/0", "01|T|18.00|0|02|S|05.00|0");
    Give("14/0", "1|Dinheiro|0|2|Cartao|1");
  }
  // Leaves the operation class in the command object as an operation of that class does.
  void RunWithClass(int32_t iClass) {
    stQrtParams params;
    params.aField[0].pszText = "1";
    params.aField[1].pszText = "1";
    App().command.SetGroup(8);
    App().command.SetCode(1);
    App().command.SetParams(&params);
    App().command.SetReply(nullptr);
    App().command.iExecuteQrt(iClass);
    App().command.SetParams(nullptr);
    m_sim.ClearTrace();
  }
  // The commands of one code since the last call (the exports' classic pre-steps aside).
  Commands_t CommandsOf(uint8_t bCode) {
    Commands_t commands;
    for (const stSentCommand& command : Commands()) {
      if (command.bCode == bCode) commands.push_back(command);
    }
    return commands;
  }
  // The information queries of one type since the last clear.
  Queries_t QueriesOf(const std::string& sType) {
    Queries_t queries;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.bQrtCode == kInformationCode && request.qrtFields[0] == sType) {
        queries.push_back(request.qrtFields);
      }
    }
    return queries;
  }
};

TEST_F(QrtClassicBranchesTest, SaleSendsTheRatesCode) {
  EXPECT_EQ(KORVA_Vender_Item("7", "CAFE", "1500", 3, "", "1299", 2, "T1800", 1), 0);
  EXPECT_EQ(QueriesOf("5"), (Queries_t{{"5", "0"}}));
  EXPECT_EQ(CommandsOf(kSellCode),
            (Commands_t{{kSellCode, {"007", "CAFE", "T01", "UN", "1500", "3", "1299", "2", "T"}}}));
  // A rate the printer does not have is refused before anything is sold.
  EXPECT_EQ(KORVA_Vender_Item("7", "CAFE", "1", 0, "UN", "100", 2, "T2500", 1), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0708);
  EXPECT_TRUE(CommandsOf(kSellCode).empty());
}

TEST_F(QrtClassicBranchesTest, PaymentByNameEntersTheTableAndAVoucherTakesIt) {
  ASSERT_EQ(App().iPtableInit(45), 0);
  EXPECT_EQ(KORVA_Fiscal_Pagamento("CARTAO", "1050", 2, "Visa", ""), 0);
  EXPECT_EQ(CommandsOf(kPayCode), (Commands_t{{kPayCode, {"2", "1050", "1", "Visa", "1"}}}));
  stPaymentTableFile table = Table();
  ASSERT_EQ(table.iCount, 1);
  EXPECT_EQ(table.aEntry[0].iForm, 2);
  EXPECT_EQ(table.aEntry[0].iAmount, 1050);
  EXPECT_EQ(table.aEntry[0].bTaken, 0);

  // The voucher for that form and amount sends the payment's number and takes the entry.
  EXPECT_EQ(KORVA_NaoFiscal_Abrir_CCD("Cartao", "1050", 2, "3"), 0);
  const int32_t iNumber = Table().aEntry[0].iPosition;
  EXPECT_EQ(iNumber, 1);
  EXPECT_EQ(CommandsOf(kCcdCode),
            (Commands_t{{kCcdCode, {std::to_string(iNumber), "2", "3", "1", "", "", ""}}}));
  EXPECT_EQ(Table().aEntry[0].bTaken, 1);
  // A second voucher finds no free entry: number 0.
  EXPECT_EQ(KORVA_NaoFiscal_Abrir_CCD("02", "1050", 2, "1"), 0);
  EXPECT_EQ(CommandsOf(kCcdCode), (Commands_t{{kCcdCode, {"0", "2", "1", "1", "", "", ""}}}));
  // The next instalment sends the kept voucher again.
  EXPECT_EQ(KORVA_NaoFiscal_Nova_Parcela_CCD(), 0);
  EXPECT_EQ(Commands(), (Commands_t{{kCcdCode, {"0", "2", "1", "2", "", "", ""}}}));
  // A form the printer does not know is refused.
  EXPECT_EQ(KORVA_Fiscal_Pagamento("Cheque", "100", 2, "", ""), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0701);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(QrtClassicBranchesTest, PrinterStateTranslatesTheReturnCode) {
  // The printer's three words, which the query hands out as hexadecimal digits.
  m_answers["99/02"] = Answer({"1", "49152", "783"});
  // After a Z reduction (class 15) 0x030F is the classic paper-out code.
  RunWithClass(15);
  char szStatus[21];
  EXPECT_EQ(KORVA_Obter_Estado_Impressora(szStatus), 0);
  EXPECT_STREQ(szStatus, "000000000001c0000304");
  EXPECT_EQ(QueriesOf("99"), (Queries_t{{"99", "02"}}));
  // After any other operation it stays.
  RunWithClass(0);
  EXPECT_EQ(KORVA_Obter_Estado_Impressora(szStatus), 0);
  EXPECT_STREQ(szStatus, "000000000001c000030f");
}

TEST_F(QrtClassicBranchesTest, TableQueriesHandOutTheirAdaptersText) {
  Give("99/36", "1|Dinheiro|150|0|0");
  Give("13/0", "01|Vendas");
  Give("2/0", "01|3");
  Give("12/0", "");
  Give("3/0", "");
  Give("6/01", "");
  Give("11/0", "01|T|18.00");
  Give("99/31", "T01|1800|500");
  struct stCase {
    const char* szName;
    size_t nSize;
    std::function<int(char*)> query;
    std::function<int(char*)> adapter;
  };
  const stCase cases[] = {
      {"tax rates", 1266, KORVA_Obter_Tabela_Aliquotas,
       [this](char* sz) { return App().iQrtTabelaAliquotas(sz); }},
      {"ticket rates", 533,
       [](char* sz) {
         char szIcms[18], szIss[18];
         return KORVA_Obter_Tabela_Aliquotas_Cupom(sz, szIcms, szIss);
       },
       [this](char* sz) { return App().iQrtTabelaAliquotasCupom(sz, nullptr, nullptr); }},
      {"payments", 881, KORVA_Obter_Tabela_Pagamentos,
       [this](char* sz) { return App().iQrtTabelaPagamentos(sz); }},
      {"non-fiscal", 681, KORVA_Obter_Tabela_NaoFiscais,
       [this](char* sz) { return App().iQrtTabelaNaoFiscais(sz); }},
      {"reports", 421, KORVA_Obter_Tabela_Relatorios_Gerenciais,
       [this](char* sz) { return App().iQrtTabelaRelatorios(sz); }},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    // Empty texts: some exports log the buffer as handed in.
    std::vector<char> classic(c.nSize, '\0'), adapter(c.nSize, '\0');
    EXPECT_EQ(c.query(classic.data()), 0);
    EXPECT_EQ(c.adapter(adapter.data()), 0);
    EXPECT_GT(std::strlen(classic.data()), 0u);
    EXPECT_STREQ(classic.data(), adapter.data());
  }
  EXPECT_TRUE(Commands().empty());
}

TEST_F(QrtClassicBranchesTest, MessageBecomesTheNextClosingMessage) {
  EXPECT_EQ(KORVA_Fiscal_Imprimir_Mensagem("Obrigado", "Volte sempre", "", "", "", "", "", ""), 0);
  EXPECT_EQ(std::string(App().szPendingMessage), "Obrigado\nVolte sempre");
  EXPECT_EQ(App().iPendingMessageLength, 21);
  EXPECT_TRUE(m_sim.Requests().empty());
  EXPECT_EQ(App().iQrtFecharCupom(0, 0, "", 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr),
            0);
  EXPECT_EQ(Commands(), (Commands_t{{kCloseCode, {"0", "0", "Obrigado\nVolte sempre"}}}));
  EXPECT_EQ(App().iPendingMessageLength, 0);
  EXPECT_EQ(App().szPendingMessage[0], '\0');
}

TEST_F(QrtClassicBranchesTest, MessageAddsTheStateProgrammeLine) {
  Give("9/0", "15122026|103000");
  Give("15/08", "12.345.678/0001-90");
  Give("99/22", "12345");
  App().stSettings_.bMG_MinasLegal = 1;
  EXPECT_EQ(KORVA_Fiscal_Imprimir_Mensagem("Obrigado", "", "", "", "", "", "", ""), 0);
  const std::string sExpected = "Obrigado\nMINAS LEGAL: 1234567815122026123";
  EXPECT_EQ(std::string(App().szPendingMessage), sExpected);
  EXPECT_EQ(App().iPendingMessageLength, static_cast<int32_t>(sExpected.size()));
  // A refused query leaves the lines alone.
  Refuse("99/22");
  EXPECT_EQ(KORVA_Fiscal_Imprimir_Mensagem("Obrigado", "", "", "", "", "", "", ""), 0);
  EXPECT_EQ(std::string(App().szPendingMessage), "Obrigado");
  EXPECT_EQ(App().iPendingMessageLength, 8);
}

TEST_F(QrtClassicBranchesTest, RawLineAndLogoOperationsSendTheirCommands) {
  std::vector<char> reply(8192, '\0');
  EXPECT_EQ(KORVA_Send_From_FileEX("0B|", reply.data()), 0);
  EXPECT_EQ(Commands(), (Commands_t{{0x0B, {}}}));
  EXPECT_EQ(KORVA_Config_Logotipo("0A1b", 4, "12"), 0);
  EXPECT_EQ(KORVA_Config_Habilita_Logotipo(1), 0);
  EXPECT_EQ(KORVA_Config_Habilita_LogotipoEX(0), 0);
  Queries_t logo;
  for (const auto& q : Queries()) {
    if (q[0] == "99" && q.size() == 2 && q[1].size() > 2) logo.push_back(q);
  }
  EXPECT_EQ(logo, (Queries_t{{"99", std::string("41&\x12\x0A\x1B", 6)},
                             {"99", std::string("42&\x01\x01", 5)},
                             {"99", std::string("42&\x00\x01", 5)}}));
}

}  // namespace
}  // namespace norvane::test
