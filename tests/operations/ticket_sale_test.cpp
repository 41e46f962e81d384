// A whole fiscal ticket sold through the exported functions against the printer simulator:
// the exact requests the printer receives, the journal calls the operations make, and what
// the application's own journal keeps of the sale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "norvane.h"
#include "support/journal_sale_check.h"
#include "ticket_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class TicketSaleTest : public CTicketTest {
 protected:
  // The printer's answers that follow the sale: item numbers, the open ticket's subtotals
  // before the surcharge and before each payment, and the close's final value.
  void ScriptSale() {
    m_sim.QueueReply(0x0A20, 0x0001, Reply({}));
    for (const char* szItem : {"1", "2", "3"}) {
      m_sim.QueueReply(0x0A02, 0x0000, Reply({szItem}, 0, 0, kTicketOpen));
    }
    m_sim.QueueReply(0x090C, 0x0000, Reply({"0", "0", "2283"}));
    m_sim.SetReply(0x090C, 0x0000, Reply({"0", "0", "2483"}));
    m_sim.SetReply(0x0A05, 0x0000, Reply({}, 0, 0, kTicketOpen));
    m_sim.SetReplyAnyExtension(0x0A06, Reply({"45", "2483", "0"}));
  }

  // The sale: a buyer (CPF, mode 2), an item with a digit tax code and a 3-decimal quantity, one with a
  // letter tax code, a discount in percent on the last item and one in value on item 1, an
  // item sold and cancelled, a surcharge on the subtotal, a payment by code and one by name,
  // messages with a bar-code tag, the close.
  void Sell() {
    EXPECT_EQ(KORVA_Fiscal_Abrir_Cupom("123.456.789-09", "JOSE DA SILVA", "RUA A, 1", "CENTRO", 2), 0);
    EXPECT_EQ(KORVA_Fiscal_Vender_Item("001", "CAFE 500G", "1", 0, "UN", "1299", 2, "1800", 1), 0);
    EXPECT_EQ(KORVA_Vender_Item("002", "ACUCAR 1KG", "2500", 3, "KG", "459", 2, "TB", 1), 0);
    EXPECT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Item("1000", 2, 1, 1), 0);
    EXPECT_EQ(KORVA_Fiscal_Desconto_Acrescimo_ItemEX("1", "50", 2, 1, 0), 0);
    EXPECT_EQ(KORVA_Fiscal_Vender_Item("003", "SAL 1KG", "1000", 3, "UN", "199", 2, "FF", 1), 0);
    EXPECT_EQ(KORVA_Fiscal_Cancelar_Item("3"), 0);
    EXPECT_EQ(KORVA_Fiscal_Desconto_Acrescimo_Subtotal("200", 2, 0, 0), 0);
    EXPECT_EQ(KORVA_Fiscal_Pagamento("01", "2000", 2, "", ""), 0);
    EXPECT_EQ(KORVA_Fiscal_Pagamento("CARTAO", "483", 2, "PARCELA 1", ""), 0);
    EXPECT_EQ(KORVA_Fiscal_Imprimir_Mensagem("OBRIGADO", "<ean13>7891234567895</ean13>", "", "", "",
                                             "", "", ""),
              0);
    EXPECT_EQ(KORVA_Fiscal_Fechar_Cupom(1, 0), 0);
  }
};

// The parameter fields of the requests with this command code, one text per request, the
// fields joined by "|".
std::vector<std::string> ParamsOf(const std::vector<stSimRequest>& sent, uint16_t wCommand) {
  std::vector<std::string> out;
  for (const stSimRequest& request : sent) {
    if (request.wCommand != wCommand) continue;
    std::string sJoined;
    for (const std::string& sField : request.Params()) sJoined += (sJoined.empty() ? "" : "|") + sField;
    out.push_back(sJoined);
  }
  return out;
}

TEST_F(TicketSaleTest, AWholeTicketSendsExactlyItsCommandsAndRecordsEachStep) {
  App().stSettings_.bCAT52 = 1;
  App().bJournalPathsPending = 0;  // the journal's folders have tests of their own
  ScriptSale();
  Requests();
  Sell();
  const std::vector<stSimRequest> sent = m_sim.Requests();
  std::vector<std::string> expected = {
      "0A20/0001", "0907/0000",                            // buyer, then the counters
      "0907/0000", "0A01/0000", "0502/0000", "0907/0000",  // counters, open, clock, counters
      "0585/0000", "0542/0000", "0906/0000", "0A02/0000",  // decimals, tax table, item 1
      "0586/0000",                                         // rounding, asked once
      "0A02/0000", "0A04/0000", "0A07/0010",               // item 2 and its discounts
      "0A02/0000", "0A18/0004", "0402/0000",               // item 3 cancelled; its folder
      "090C/0000", "0A04/0007",                            // subtotal, surcharge
      "090B/0000", "0522/0000", "090C/0000", "0A05/0000",  // build, subtotal, payment 1
  };
  expected.insert(expected.end(), 20, "0902/0000");        // the payment forms, read once
  for (const char* sz : {"090C/0000", "0A05/0000", "0A22/0000", "0A06/0001", "0907/0000"}) {
    expected.push_back(sz);
  }
  EXPECT_EQ(Requests(), expected);

  EXPECT_EQ(ParamsOf(sent, 0x0A20),
            std::vector<std::string>{"123.456.789-09|JOSE DA SILVA|RUA A, 1|CENTRO"});
  EXPECT_EQ(ParamsOf(sent, 0x0A02),
            (std::vector<std::string>{"001|CAFE 500G|1000|UN|1299|TA",
                                      "002|ACUCAR 1KG|2500|KG|459|TB",
                                      "003|SAL 1KG|1000|UN|199|F"}));
  EXPECT_EQ(ParamsOf(sent, 0x0A04), (std::vector<std::string>{"1000", "200"}));
  EXPECT_EQ(ParamsOf(sent, 0x0A07), std::vector<std::string>{"1|50"});
  EXPECT_EQ(ParamsOf(sent, 0x0A18), std::vector<std::string>{"3"});
  EXPECT_EQ(ParamsOf(sent, 0x0A05), (std::vector<std::string>{"01|2000||", "02|483|PARCELA 1|"}));
  EXPECT_EQ(ParamsOf(sent, 0x0A22),
            std::vector<std::string>{"OBRIGADO|\x1B\x80\x02\x96\x02\x02" "17891234567895||||||"});

  EXPECT_EQ(m_ticketJournal.Calls(),
            (std::vector<std::string>{
                "SetConsumer2(JOSE DA SILVA, 123.456.789-09, 45, 2)",
                "OpenDocument(45, 31, 0, 20240313)",
                "AddItem(1, 001, CAFE 500G, 1000, UN, 1299, 01T1800, A, 3, 2)",
                "AddItem(2, 002, ACUCAR 1KG, 2500, KG, 459, 02T0700, A, 3, 2)",
                "ItemDiscount(0, 1000, %)",
                "ItemDiscount(1, 50, $)",
                "AddItem(3, 003, SAL 1KG, 1000, UN, 199, F1 , A, 3, 2)",
                "CancelItem(3, 0, 0)",
                "SetDocSubtotal(2283)",
                "SubtotalSurcharge(200, V)",
                // The payments' subtotals come after the surcharge: not the coupon's.
                "AddPayment(DINHEIRO       , 2000)",
                "AddPayment(CARTAO         , 483)",
                "SetDocFinalValue(2483)",
                "CheckDocIdentity(45, 31, 0)",
            }));
  EXPECT_EQ(m_spreadCache.calls, std::vector<std::string>{"AfterDocumentB"});
}

TEST_F(TicketSaleTest, JournalCallsThatFailNeverTurnTheSaleIntoAFailure) {
  App().stSettings_.bCAT52 = 1;
  App().bJournalPathsPending = 0;
  m_ticketJournal.iAnswer = 1;
  ScriptSale();
  Sell();
  EXPECT_EQ(m_ticketJournal.Calls().size(), 14u);
}

TEST_F(TicketSaleTest, WithoutAutomaticFilesTheSaleAsksNothingForTheJournal) {
  ScriptSale();
  Requests();
  Sell();
  std::vector<std::string> expected = {"0A20/0001", "0A01/0000", "0585/0000", "0542/0000",
                                       "0906/0000", "0A02/0000", "0A02/0000", "0A04/0000",
                                       "0A07/0010", "0A02/0000", "0A18/0004", "0A04/0007",
                                       "090B/0000", "0522/0000", "0A05/0000"};
  expected.insert(expected.end(), 20, "0902/0000");  // the payment by name
  for (const char* sz : {"0A05/0000", "0A22/0000", "0A06/0001"}) expected.push_back(sz);
  EXPECT_EQ(Requests(), expected);
  EXPECT_TRUE(m_ticketJournal.Calls().empty());
}

// The same sale with the application's own journal and the CAT52 setting on: the journal
// file keeps the document, its items with the totals it computed and its payments.
TEST_F(TicketSaleTest, TheApplicationsJournalKeepsTheSale) {
  ReloadWithOwnJournal();
  App().stSettings_.bCAT52 = 1;
  ScriptSale();
  Sell();
  stSale sale;
  sale.iCoo = 45;
  sale.iCcf = 31;
  sale.sDate = "20240313";
  sale.llSubtotal = 2283;  // the first subtotal is kept
  sale.llNetTotal = 2483;
  sale.sBuyerName = "JOSE DA SILVA";
  sale.sBuyerId = "00012345678909";
  const auto item = [](int32_t iNumber, const char* szCode, const char* szDescription,
                       int32_t iQuantity, const char* szUnit, int64_t llPrice, const char* szTax) {
    stSaleItem one;
    one.iNumber = iNumber;
    one.sCode = szCode;
    one.sDescription = szDescription;
    one.iQuantity = iQuantity;
    one.sUnit = szUnit;
    one.llUnitPrice = llPrice;
    one.sTax = szTax;
    return one;
  };
  sale.items = {item(1, "001", "CAFE 500G", 1000, "UN", 1299, "01T1800"),
                item(2, "002", "ACUCAR 1KG", 2500, "KG", 459, "02T0700"),
                item(3, "003", "SAL 1KG", 1000, "UN", 199, "F1 ")};
  sale.items[0].llDiscount = 50;
  sale.items[0].llNetTotal = 1249;
  sale.items[1].llDiscount = 114;  // 10 % of 11.48
  sale.items[1].llNetTotal = 1034;
  sale.items[2].llNetTotal = 199;
  sale.items[2].cCancelled = 'S';
  sale.payments = {{"DINHEIRO       ", 2000}, {"CARTAO         ", 483}};
  ExpectSaleInJournal(AppJournalHost(App()), sale);
}

// Each item is one transaction of the application's journal, whose flushes are the record, the
// journal and the tag.
TEST_F(TicketSaleTest, EachItemOfALongSaleCostsTheJournalThreeFlushes) {
  ReloadWithOwnJournal();
  App().stSettings_.bCAT52 = 1;
  constexpr int kItems = 22;
  m_sim.QueueReply(0x0A20, 0x0001, Reply({}));
  for (int i = 1; i <= kItems; ++i) {
    m_sim.QueueReply(0x0A02, 0x0000, Reply({std::to_string(i)}, 0, 0, kTicketOpen));
  }
  ASSERT_EQ(KORVA_Fiscal_Abrir_Cupom("", "", "", "", 1), 0);
  for (int i = 1; i <= kItems; ++i) {
    const int64_t llBefore = m_env.Flushes();
    ASSERT_EQ(KORVA_Fiscal_Vender_Item("001", "CAFE 500G", "1", 0, "UN", "1299", 2, "1800", 1), 0);
    EXPECT_EQ(m_env.Flushes() - llBefore, 3) << "item " << i;
  }
}

}  // namespace
}  // namespace norvane::test
