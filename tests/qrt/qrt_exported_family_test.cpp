// The exported functions of the newer command set with that set selected (a transport of the
// set installed, the simulator answering it): each converts its texts and runs its operation,
// the commands go out as the caller wrote them, and the end step follows the operation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/link_api.h"
#include "norvane.h"
#include "qrt_operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr uint8_t kPayCode = 0x04, kCloseCode = 0x05, kCancelCode = 0x07, kDrawerCode = 0x06;
constexpr uint8_t kXReadingCode = 0x14, kMemoryReadingCode = 0x16, kVersionCode = 0x93;

class QrtExportedFamilyTest : public CQrtOperationsTest {
 protected:
  void SetUp() override {
    CQrtOperationsTest::SetUp();
    App().iPrinterFamily = 1;  // the printer set-up done: begin sends nothing
    LogOn();
    NewLogLines();
  }
};

TEST_F(QrtExportedFamilyTest, PaymentSendsItsFieldsAndHandsOutWhatThePrinterAnswers) {
  m_sim.SetQrtReply(kPayCode, Answer({"7,50"}));
  char szOut[14] = "keep";
  EXPECT_EQ(KORVA_QRT_ECF_Fiscal_Pagamento("1", "1000", "1", "Dinheiro", "1", szOut), 0);
  EXPECT_STREQ(szOut, "7,50");
  EXPECT_EQ(Commands(),
            (std::vector<stSentCommand>{{kPayCode, {"1", "1000", "1", "Dinheiro", "1"}}}));
  EXPECT_EQ(CallLines(),
            (std::vector<std::string>{"HLI KORVA_QRT_ECF_Fiscal_Pagamento",
                                      "HLI {\"1\", \"1000\", \"1\", \"Dinheiro\", \"1\"}",
                                      "HLO {\"0\", \"7,50\"}"}));

  // The EX form and the aliases send the same, with no output and the canonical name.
  EXPECT_EQ(KORVA_VQD_Fiscal_PagamentoEX("1", "1000", "1", "Dinheiro", "1"), 0);
  EXPECT_EQ(Commands(),
            (std::vector<stSentCommand>{{kPayCode, {"1", "1000", "1", "Dinheiro", "1"}}}));
  EXPECT_EQ(CallLines(), (std::vector<std::string>{
                             "HLI KORVA_QRT_ECF_Fiscal_PagamentoEX",
                             "HLI {\"1\", \"1000\", \"1\", \"Dinheiro\", \"1\"}", "HLO {\"0\"}"}));
}

TEST_F(QrtExportedFamilyTest, ReadingsPassTheirFixedArguments) {
  m_sim.SetQrtReply(kXReadingCode, Answer({std::string("X") + stSimQrtReply::kExtraByte}));
  m_sim.SetQrtReply(kMemoryReadingCode, Answer({std::string("MF") + stSimQrtReply::kExtraByte}));
  EXPECT_EQ(KORVA_QRT_ECF_RelatorioFiscal_LeituraX(), 0);
  EXPECT_EQ(KORVA_QRT_ECF_RelatorioFiscal_Leitura_MFEX("2", "1", "01122026", "15122026"), 0);
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{
                            {kXReadingCode, {"0"}},
                            {kMemoryReadingCode, {"0", "2", "1", "01122026", "15122026"}}}));
  // The EX form of the X reading hands the text out in mode 1.
  std::vector<char> reading(CNorvaneApp::kQrtReadingTextSize, 'u');
  EXPECT_EQ(KORVAQRTECFRelatorioFiscalLXEX("1", reading.data()), 0);
  EXPECT_STREQ(reading.data(), "X");
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kXReadingCode, {"1"}}}));
}

TEST_F(QrtExportedFamilyTest, NumbersAreReadFromTheirTexts) {
  struct stCase {
    const char* szDocument;
    const char* szSent;
  };
  const stCase kCases[] = {
      {"abc", "0"}, {nullptr, "0"}, {"", "0"}, {"  42abc", "42"}, {"+7", "7"}, {"000123", "123"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szDocument ? c.szDocument : "(null)");
    EXPECT_EQ(KORVA_QRT_ECF_Fiscal_Cancelar_Cupom(c.szDocument), 0);
    EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kCancelCode, {c.szSent}}}));
  }
  // Amounts are read in 64 bits: ten billion cents is no 32-bit number.
  EXPECT_EQ(KORVA_QRT_ECF_Fiscal_PagamentoEX("2", "10000000000", "1", "Cartao", "1"), 0);
  EXPECT_EQ(Commands(),
            (std::vector<stSentCommand>{{kPayCode, {"2", "10000000000", "1", "Cartao", "1"}}}));
}

TEST_F(QrtExportedFamilyTest, CommandSetVersionHandsOutBothTexts) {
  m_sim.SetQrtReply(kVersionCode, Answer({"0107", "03"}));
  char szVersion[5] = "", szBuild[3] = "";
  EXPECT_EQ(KORVA_QRT_ECF_Obter_Versao_Comandos("12x", szVersion, szBuild), 0);
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kVersionCode, {"12"}}}));
  EXPECT_EQ(CallLines(),
            (std::vector<std::string>{"HLI KORVA_QRT_ECF_Obter_Versao_Comandos", "HLI {\"12x\"}",
                                      "HLO {\"0\", \"0107\", \"03\"}"}));
}

TEST_F(QrtExportedFamilyTest, ClosingPassesTheLengthOfItsMessage) {
  // A length of 0 would take the pending message instead of the caller's.
  SetPending("Pendente");
  EXPECT_EQ(KORVA_QRT_ECF_Fiscal_Fechar_CupomEX("1", "0", "Volte sempre"), 0);
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kCloseCode, {"1", "0", "Volte sempre"}}}));
  SetPending("Pendente");
  EXPECT_EQ(KORVA_QRT_ECF_Fiscal_Fechar_CupomEX("1", "0", ""), 0);
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kCloseCode, {"1", "0", "Pendente"}}}));
}

// Replies of 12 to 16 fields: the close succeeds, hands out what the reply holds and sends the
// pending message once; only a whole group of four fills the lists.
TEST_F(QrtExportedFamilyTest, ClosingWithTwelveToSixteenFieldsSucceeds) {
  struct stCase {
    std::vector<std::string> groupFields;
    std::string asList[4];
  };
  const stCase kCases[] = {
      {{}, {"", "", "", ""}},
      {{"1"}, {"", "", "", ""}},
      {{"1", "01"}, {"", "", "", ""}},
      {{"1", "01", "7,50"}, {"", "", "", ""}},
      {{"1", "01", "7,50", "A"}, {"1|", "01|", "7,50|", "A|"}},
  };
  App().stSettings_.bTrocaTabelaPgto = 0;  // the first list as the printer gave it
  for (const stCase& c : kCases) {
    SCOPED_TRACE(9 + 3 + c.groupFields.size());
    std::vector<std::string> texts = {"000124", "140126103000", "CCF000045"};
    texts.insert(texts.end(), c.groupFields.begin(), c.groupFields.end());
    m_sim.SetQrtReply(kCloseCode, Answer(texts));
    SetPending("Pendente");
    char szDocument[10] = "keep", szOut5[16] = "keep", szOut6[15] = "keep";
    char szPayments[41] = "keep", szList8[41] = "keep", szList9[261] = "keep",
         szList10[41] = "keep";
    EXPECT_EQ(KORVA_QRT_ECF_Fiscal_Fechar_Cupom("1", "0", "", szDocument, szOut5, szOut6,
                                                szPayments, szList8, szList9, szList10),
              0);
    EXPECT_EQ(Status(), kPlainSuccess);
    EXPECT_STREQ(szDocument, "000124");
    EXPECT_STREQ(szOut5, "140126103000");
    EXPECT_STREQ(szOut6, "CCF000045");
    EXPECT_EQ(szPayments, c.asList[0]);
    EXPECT_EQ(szList8, c.asList[1]);
    EXPECT_EQ(szList9, c.asList[2]);
    EXPECT_EQ(szList10, c.asList[3]);
    EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kCloseCode, {"1", "0", "Pendente"}}}));
    // The printer closed the ticket: the pending message went with it and is not sent again.
    EXPECT_EQ(App().iPendingMessageLength, 0);
    EXPECT_EQ(KORVA_QRT_ECF_Fiscal_Fechar_CupomEX("1", "0", ""), 0);
    EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kCloseCode, {"1", "0", ""}}}));
  }
}

TEST_F(QrtExportedFamilyTest, NullTextsMeetTheOperationsOwnChecks) {
  char szOut[14] = "keep";
  EXPECT_EQ(KORVA_QRT_ECF_Fiscal_Pagamento("1", "1000", "1", nullptr, "1", szOut), 1);
  EXPECT_TRUE(m_sim.Requests().empty());
  EXPECT_EQ(Status(), (stStatusSeen{0, 0x0104, 0, 0, 0}));
  EXPECT_STREQ(szOut, "keep");
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_QRT_ECF_Fiscal_Pagamento",
                                                   "HLI {\"1\", \"1000\", \"1\", \"\", \"1\"}",
                                                   "HLO {\"1\", \"keep\"}"}));
}

TEST_F(QrtExportedFamilyTest, PerCommandPortIsClosedAgainAfterTheCommand) {
  App().bPerCommandPort = 1;
  App().iSavedPort = kSimPort;
  App().iSavedSpeed = 9600;
  ASSERT_EQ(App().iClosePort(), 0);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(iLinkGetState(), 0) << "closed before the call";
    EXPECT_EQ(KORVA_QRT_ECF_Impressora_Abrir_Gaveta(), 0);
    EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kDrawerCode, {}}}));
    EXPECT_EQ(iLinkGetState(), 0) << "the end step closed it";
  }
}

}  // namespace
}  // namespace norvane::test
