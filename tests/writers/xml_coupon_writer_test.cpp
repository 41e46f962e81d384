/*
 * Feeds hand-made records to the coupon writer and compares the file it leaves with exact text,
 * with the independent checker's reading and with a parse by pugixml. Most tests pass through
 * Produce, which opens a writer on a fresh in-memory disk, lets a lambda send the records,
 * finishes and returns the result code, the bytes and the check. Nothing is under the final name
 * until iFinish, so the file is read after it. The last tests drive the disk themselves to see
 * what a failed open, a lost temporary or a failed write leaves behind.
 */
#include "writers/xml_coupon_writer.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "mirror/mirror_items.h"
#include "support/regcheck/regcheck.h"
#include "writers/regulatory_records.h"
#include "writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using regcheck::stCheckResult;

constexpr const char* kOut = "\\out\\run_.xml";
// Days counted from 2000-01-01 as day 0: 8766 days lead to 2024-01-01, and 30 more to the 31st.
constexpr int32_t kDay = 8796;  // 2024-01-31
// Seconds since midnight, 32940, which the writer prints as 09:05:00.
constexpr int32_t kNineFive = 9 * 3600 + 5 * 60;

// Records as the detail-tape parsers hand them: blocks cleared, then filled, texts cut to slots.
class CRecords {
 public:
  // Keeps a reference, so the writer must outlive this object; a temporary CRecords is enough for
  // a single record.
  explicit CRecords(CXmlCouponWriter& writer) : m_writer(writer) {}

  void Header(int32_t iCoo, int32_t iCcf, int32_t iDaylight = 0, const char* szCompany = "MERCADO BOM PRECO LTDA",
              int32_t iType = kMirrorDocCoupon) {
    stMirrorDocIdA id;
    // Slots that are not filled below stay all zero and so read as empty texts.
    std::memset(&id, 0, sizeof id);
    SetSlot(id.szCompanyLine[0], szCompany);
    SetSlot(id.szCompanyLine[1], "FILIAL CENTRO");
    // The third line is the one written as the address. The second, "FILIAL CENTRO", does not
    // appear in the expected document.
    SetSlot(id.szCompanyLine[2], "RUA DAS FLORES 100");
    // The blanks here and in the next two are deliberate: the file must show "12.345.678/0001-95",
    // "123456789" and "9876", without the outer or the inner ones.
    SetSlot(id.szCnpj, "12.345.678/0001-95 ");
    SetSlot(id.szIe, "123 456 789");
    SetSlot(id.szIm, " 9876");
    SetSlot(id.szEcfNumber, "001");
    SetSlot(id.szStoreNumber, "0002");
    stMirrorConsumer consumer;
    std::memset(&consumer, 0, sizeof consumer);
    stMirrorCountersA counters;
    std::memset(&counters, 0, sizeof counters);
    counters.iCoo = iCoo;
    counters.iCcf = iCcf;
    m_writer.OnDocHeader(iType, id, consumer, counters, kDay, kNineFive, iDaylight, "CUPOM FISCAL");
  }

  // The second company line stays empty, and the time is fixed at 3600 seconds with daylight time
  // on, so the coupon must read 01:00:00V.
  void HeaderB(int32_t iCoo, int32_t iCcf) {
    stMirrorDocIdB id;
    std::memset(&id, 0, sizeof id);
    SetSlot(id.szCompanyLine[0], "EMPRESA B");
    SetSlot(id.szCompanyLine[2], "AVENIDA B");
    SetSlot(id.szCnpj, "11222333000181");
    SetSlot(id.szEcfNumber, "002");
    stMirrorConsumer consumer;
    std::memset(&consumer, 0, sizeof consumer);
    stMirrorCountersBC counters;
    std::memset(&counters, 0, sizeof counters);
    counters.iCoo = iCoo;
    counters.iCcf = iCcf;
    m_writer.OnDocHeaderB(kMirrorDocCoupon, id, consumer, counters, kDay, 3600, 1, "");
  }

  // The defaults describe one unit at 3,50: a quantity of 1000 with three decimals is 1,000, a
  // price of 350 with two decimals is 3,50, and the total is 350 cents. Tests override just what
  // they examine.
  void Item(int32_t iCoo, int32_t iItem, const char* szDescription = "ARROZ", int64_t llTotal = 350,
            const char* szUnit = "UN", int64_t llQuantity = 1000, int32_t iQuantityDecimals = 3,
            int64_t llPrice = 350, int32_t iPriceDecimals = 2, bool bLayoutB = false) {
    stMirrorItem item{};
    item.iItem = iItem;
    item.szCode = "7891000100103";
    item.szDescription = szDescription;
    item.llQuantity = llQuantity;
    item.iQuantityDecimals = iQuantityDecimals;
    item.szUnit = szUnit;
    item.llPrice = llPrice;
    item.iPriceDecimals = iPriceDecimals;
    // Seven characters go in, and the file is expected to show the first six, "01T180".
    item.szTaxCode = "01T1800";
    item.llTotal = llTotal;
    if (bLayoutB) {
      m_writer.OnItemB(iCoo, item);
    } else {
      m_writer.OnItem(iCoo, item);
    }
  }

  // A whole cancellation needs the item number alone, hence the zero defaults. A partial one gives
  // the quantity taken back, with its own count of decimals, and its value in cents.
  void Cancel(int32_t iCoo, int32_t iItem, bool bPartial, int64_t llQuantity = 0, int32_t iQuantityDecimals = 3,
              int64_t llValue = 0) {
    stMirrorItemCancel cancel{};
    cancel.iItem = iItem;
    cancel.iPartial = bPartial ? 1 : 0;
    // Empty texts, not null, since a value-initialized record would leave these pointers null.
    cancel.szCode = "";
    cancel.szUnit = "";
    cancel.szTaxCode = "";
    cancel.llQuantity = llQuantity;
    cancel.iQuantityDecimals = iQuantityDecimals;
    cancel.llValue = llValue;
    m_writer.OnItemCancel(iCoo, cancel);
  }

  void Promo(int32_t iCoo, std::vector<const char*> lines) {
    // Missing lines become null pointers, so the array below can read all its entries even when
    // the caller gives one. A longer list is cut.
    lines.resize(kCouponPromoLines, nullptr);
    const char* const aszLines[kCouponPromoLines] = {lines[0], lines[1], lines[2], lines[3],
                                                     lines[4], lines[5], lines[6], lines[7]};
    m_writer.OnPromoMessage(iCoo, aszLines);
  }

 private:
  CXmlCouponWriter& m_writer;
};

struct stRun {
  std::string sFile;
  stCheckResult check;
  // Starts at a value that is neither the 0 of success nor the 1 of failure, so a result never set
  // cannot pass for either.
  int32_t iResult = -1;
};

// The disk is read after iFinish, as the document takes its final name there. If the finish fails,
// sFile is whatever that name held before.
stRun Finish(test::CWriterDisk& disk, CXmlCouponWriter& writer) {
  stRun run;
  run.iResult = writer.iFinish();
  run.sFile = disk.fs.Read(disk.fs.Host(kOut));
  run.check = regcheck::CheckBytes(regcheck::eKind::kXml, run.sFile);
  return run;
}

using Feed = std::function<void(CRecords&, CXmlCouponWriter&)>;

stRun Produce(const Feed& feed) {
  // The disk comes first so that it outlives the writer, which has a file open on it. A new one
  // for each call keeps cases from seeing each other's files and log.
  test::CWriterDisk disk;
  CXmlCouponWriter writer;
  // EXPECT and not ASSERT, because a fatal assertion cannot return from a function that has a
  // result.
  EXPECT_EQ(writer.Open(kOut), 0);
  CRecords records(writer);
  feed(records, writer);
  return Finish(disk, writer);
}

// The records arrive in another order than the document shows them: the adjustments follow both
// items, and the change precedes the payments. The writer has to gather the whole coupon before it
// writes.
TEST(XmlCouponWriter, WritesTheDocumentTagByTag) {
  stRun run = Produce([](CRecords& r, CXmlCouponWriter& w) {
    r.Header(101, 56, 1);
    r.Item(101, 1, "ARROZ TIPO 1", 1500, "UN", 2000, 3, 750);
    r.Item(101, 2, "FEIJAO", 800, "KG", 100, 2, 800);  // hundredths of a kilogram
    // Percentages are in hundredths, so 1000 is 10,00 %. With the surcharge of the next line the
    // item's net is 15,00 - 1,50 + 0,20 = 13,70, written "13,700".
    w.OnItemDiscount(101, 1, 1000, 150);
    w.OnItemSurcharge(101, 1, 0, 20);
    w.OnSubtotal(101, 1, 2150);
    // The net of the coupon moves with each adjustment: 21,50 - 1,00 + 0,50 = 21,00, while the
    // gross value stays at 21,50.
    w.OnSubtotalDiscount(101, 1, 0, 0, 100);
    w.OnSubtotalSurcharge(101, 1, 500, 50);
    w.OnChange(101, 1, 50);
    w.OnPayment(101, 1, "DINHEIRO", "", "", 2000);
    // The two extra texts must not show up in the payment's element.
    w.OnPayment(101, 1, "CARTAO", "x", "y", 150);
    // The empty line and the null one are passed over, so the file has two lines with no gap
    // between them.
    r.Promo(101, {"VOLTE SEMPRE", "", nullptr, "CAFE 2 POR 1"});
  });
  EXPECT_EQ(run.iResult, 0);
  // Compared byte for byte, which fixes details a parser would overlook: the two blanks before
  // dataMovimento, the surcharge ahead of the discount, an item without adjustments still closed
  // by its own tag, and no line end after the root.
  EXPECT_EQ(run.sFile,
            "<mfd>\r\n"
            "<cupomFiscal cancelado=\"false\" dataHoraEmissao=\"31/01/2024 09:05:00V\" ccf=\"56\" coo=\"101\""
            "  dataMovimento=\"31/01/2024\" ecf=\"001\" loja=\"0002\">\r\n"
            "<estabelecimento razaoSocial=\"MERCADO BOM PRECO LTDA\" endereco=\"RUA DAS FLORES 100\""
            " cnpj=\"12.345.678/0001-95\" ie=\"123456789\" im=\"9876\"/>\r\n"
            "<itens>\r\n"
            "<item cancelado=\"false\" seq=\"1\" codigo=\"7891000100103\" descricao=\"ARROZ TIPO 1\""
            " quantidade=\"2,000\" unidade=\"UN\" valorUnitario=\"7,500\" tributacao=\"01T180\""
            " valorTotal=\"15,000\" valorLiquido=\"13,700\">\r\n"
            "<acrescimo tipo=\"$\" valorAcrescimo=\"0,20\" valorAcrescido=\"0,20\"/>\r\n"
            "<desconto tipo=\"%\" valorDesconto=\"10,00\" valorDescontado=\"1,50\"/>\r\n"
            "</item>\r\n"
            "<item cancelado=\"false\" seq=\"2\" codigo=\"7891000100103\" descricao=\"FEIJAO\""
            " quantidade=\"1,000\" unidade=\"KG\" valorUnitario=\"8,000\" tributacao=\"01T180\""
            " valorTotal=\"8,000\" valorLiquido=\"8,000\">\r\n"
            "</item>\r\n"
            "</itens>\r\n"
            "<subTotal valorBruto=\"21,50\" valorLiquido=\"21,00\">\r\n"
            "<acrescimo tipo=\"%\" valorAcrescimo=\"5,00\" valorAcrescido=\"0,50\"/>\r\n"
            "<desconto tipo=\"$\" valorDesconto=\"1,00\" valorDescontado=\"1,00\"/>\r\n"
            "</subTotal>\r\n"
            "<pagamentos troco=\"0,50\">\r\n"
            "<pagamento descricao=\"DINHEIRO\" valor=\"20,00\"/>\r\n"
            "<pagamento descricao=\"CARTAO\" valor=\"1,50\"/>\r\n"
            "</pagamentos>\r\n"
            "<mensagemPromocional>\r\n"
            "VOLTE SEMPRE\r\n"
            "CAFE 2 POR 1\r\n"
            "</mensagemPromocional>\r\n"
            "</cupomFiscal>\r\n"
            "</mfd>");
  EXPECT_TRUE(run.check.bClean()) << run.check.FindingsText();
}

// Collects one attribute over the whole file in document order, across coupons. A missing or extra
// element therefore shows as a difference in length.
std::vector<std::string> Values(const stCheckResult& check, const char* szElement, const char* szAttribute) {
  std::vector<std::string> values;
  for (const auto* pRecord : check.Records(szElement)) values.push_back(pRecord->Text(szAttribute));
  return values;
}

using Strings = std::vector<std::string>;

// The name is printed on a failure, feed sends the records of one run, and expect looks at the
// finished result. What holds for all cases is checked once in the loop below.
struct stCase {
  const char* szName;
  Feed feed;
  std::function<void(const stRun&)> expect;
};

TEST(XmlCouponWriter, RecordRulesAsATable) {
  // Must live as long as the table, as one case captures it by reference and passes its characters
  // to the writer.
  const std::string sLong(240, 'D');
  const stCase kCases[] = {
      {"items 1, 2 and 4 write items 1 and 2",
       [](CRecords& r, CXmlCouponWriter&) {
         r.Header(100, 55);
         r.Item(100, 1);
         r.Item(100, 2);
         r.Item(100, 4);
       },
       [](const stRun& run) { EXPECT_EQ(Values(run.check, "item", "seq"), (Strings{"1", "2"})); }},
      {"a second subtotal is ignored while the first is not zero",
       [](CRecords& r, CXmlCouponWriter& w) {
         r.Header(100, 55);
         // The total would also set the gross value, but 300 is already there, so 999 has no
         // effect.
         w.OnSubtotal(100, 1, 300);
         w.OnTotal(100, 1, 999);
       },
       [](const stRun& run) { EXPECT_EQ(Values(run.check, "subTotal", "valorBruto"), (Strings{"3,00"})); }},
      {"a zero subtotal lets a later one in, which empties the adjustments and the change",
       [](CRecords& r, CXmlCouponWriter& w) {
         r.Header(100, 55);
         w.OnSubtotalB(100, 1, 0);
         // The net goes to -0,40 here and returns to 0 with the cancellation of 40. The second
         // discount lowers it to -0,40 again and the surcharge brings it back to 0, so the later
         // total of 5,00 is let in and must start without either adjustment or the change of 0,10.
         w.OnSubtotalDiscount(100, 1, 0, 0, 40);
         w.OnSubtotalSurchargeCancel(100, 1, 0);
         w.OnChange(100, 1, 10);
         w.OnSubtotalDiscountCancel(100, 1, 40);  // net back to 0, the discount gone
         w.OnSubtotalDiscount(100, 1, 0, 0, 40);
         w.OnSubtotalSurcharge(100, 1, 0, 40);  // net 0 again, with both adjustments
         w.OnTotalB(100, 1, 500);
       },
       [](const stRun& run) {
         EXPECT_EQ(Values(run.check, "subTotal", "valorLiquido"), (Strings{"5,00"}));
         EXPECT_EQ(run.check.Count("desconto") + run.check.Count("acrescimo"), 0u);
         EXPECT_EQ(Values(run.check, "pagamentos", "troco"), (Strings{"0,00"}));
       }},
      {"two coupons of one COO: both written, the second with the first's data",
       [](CRecords& r, CXmlCouponWriter& w) {
         r.Header(100, 55);
         // From here on the COO fits two coupons. The company, subtotal, change and message show
         // up in both, the first one's company being replaced by the new name; the item is written
         // once and each coupon keeps its own CCF.
         r.Header(100, 56, 0, "OUTRA EMPRESA");
         w.OnSubtotal(100, 1, 700);
         w.OnChange(100, 1, 30);
         r.Promo(100, {"PRIMEIRA"});
         r.Item(100, 1);
       },
       [](const stRun& run) {
         EXPECT_EQ(Values(run.check, "cupomFiscal", "ccf"), (Strings{"55", "56"}));
         EXPECT_EQ(Values(run.check, "estabelecimento", "razaoSocial"), (Strings{"OUTRA EMPRESA", "OUTRA EMPRESA"}));
         EXPECT_EQ(Values(run.check, "subTotal", "valorBruto"), (Strings{"7,00", "7,00"}));
         EXPECT_EQ(Values(run.check, "pagamentos", "troco"), (Strings{"0,30", "0,30"}));
         EXPECT_EQ(run.check.Count("mensagemPromocional"), 2u);
         EXPECT_EQ(run.check.Count("item"), 1u);
         EXPECT_EQ(run.check.Count("itens"), 2u);
       }},
      {"a coupon without items or subtotal writes empty items and 0,00 values",
       [](CRecords& r, CXmlCouponWriter&) { r.Header(100, 55); },
       [](const stRun& run) {
         EXPECT_EQ(run.check.Count("item"), 0u);
         EXPECT_NE(run.sFile.find("<itens>\r\n</itens>\r\n"), std::string::npos);
         EXPECT_EQ(Values(run.check, "subTotal", "valorBruto"), (Strings{"0,00"}));
         EXPECT_EQ(Values(run.check, "subTotal", "valorLiquido"), (Strings{"0,00"}));
         EXPECT_EQ(Values(run.check, "pagamentos", "troco"), (Strings{"0,00"}));
         EXPECT_EQ(run.check.Count("mensagemPromocional"), 0u);
       }},
      {"a run without coupons writes the root alone; other document types add none",
       [](CRecords& r, CXmlCouponWriter&) {
         r.Header(100, 55, 0, "X", kMirrorDocVoucher);
         r.Header(101, 55, 0, "X", kMirrorDocReduction);
         // The voucher with this COO made no coupon, so the item has nowhere to go and is dropped.
         r.Item(100, 1);
       },
       [](const stRun& run) { EXPECT_EQ(run.sFile, "<mfd>\r\n</mfd>"); }},
      {"a 240-character description keeps 233, a four-letter unit three, a final DEL is a blank",
       [&sLong](CRecords& r, CXmlCouponWriter&) {
         r.Header(100, 55);
         r.Item(100, 1, sLong.c_str(), 100, "UNID");
         r.Item(100, 2, "LEITE\x7F", 100, "L");
       },
       [](const stRun& run) {
         EXPECT_EQ(Values(run.check, "item", "descricao"), (Strings{std::string(233, 'D'), "LEITE "}));
         EXPECT_EQ(Values(run.check, "item", "unidade"), (Strings{"UNI", "L"}));
       }},
      {"unit prices: thousandths, and in layout B cents or thousandths by their decimals",
       [](CRecords& r, CXmlCouponWriter&) {
         r.Header(100, 55);
         // The price is brought to thousandths: 350 with two decimals becomes 3500, while 3499
         // with three stays as it is. Layout B leaves 350 in cents and prints "3,50".
         r.Item(100, 1, "A", 350, "UN", 1000, 3, 350, 2);
         r.Item(100, 2, "B", 350, "UN", 1000, 3, 3499, 3);
         r.Item(100, 3, "C", 350, "UN", 1000, 3, 350, 2, true);
         r.Item(100, 4, "D", 350, "UN", 1000, 3, 3499, 3, true);
       },
       [](const stRun& run) {
         EXPECT_EQ(Values(run.check, "item", "valorUnitario"), (Strings{"3,500", "3,499", "3,50", "3,499"}));
       }},
      {"a percentage and a value discount",
       [](CRecords& r, CXmlCouponWriter& w) {
         r.Header(100, 55);
         r.Item(100, 1, "A", 1500);
         r.Item(100, 2, "B", 1500);
         // The two give the same amount and the same net of 13,50; just the type and the first
         // figure tell them apart.
         w.OnItemDiscount(100, 1, 1000, 150);
         w.OnItemDiscount(100, 2, 0, 150);
       },
       [](const stRun& run) {
         EXPECT_EQ(Values(run.check, "desconto", "tipo"), (Strings{"%", "$"}));
         EXPECT_EQ(Values(run.check, "desconto", "valorDesconto"), (Strings{"10,00", "1,50"}));
         EXPECT_EQ(Values(run.check, "desconto", "valorDescontado"), (Strings{"1,50", "1,50"}));
         EXPECT_EQ(Values(run.check, "item", "valorLiquido"), (Strings{"13,500", "13,500"}));
       }},
      {"a partial cancellation lowers quantity and net; a whole one keeps them; a cancelled surcharge goes",
       [](CRecords& r, CXmlCouponWriter& w) {
         r.Header(100, 55);
         r.Item(100, 1, "A", 1200, "UN", 3000);
         r.Item(100, 2, "B", 500, "KG", 50, 2);
         r.Item(100, 3, "C", 800);
         // The quantity was in thousandths and the cancellation is in hundredths, so they must be
         // brought to one scale: 3,000 - 1,00 leaves 2,000. The net falls from 12,00 to 8,00.
         r.Cancel(100, 1, true, 100, 2, 400);  // one unit in hundredths
         // Marks the item but leaves 0,500 and 5,000 standing; the 50 hundredths of the quantity
         // are still written with three decimals.
         r.Cancel(100, 2, false);
         w.OnItemSurcharge(100, 3, 0, 50);
         w.OnItemSurchargeCancel(100, 3, 50);
         w.OnItemDiscount(100, 3, 0, 10);
         w.OnItemDiscountCancel(100, 3, 10);
       },
       [](const stRun& run) {
         EXPECT_EQ(Values(run.check, "item", "cancelado"), (Strings{"true", "true", "false"}));
         EXPECT_EQ(Values(run.check, "item", "quantidade"), (Strings{"2,000", "0,500", "1,000"}));
         EXPECT_EQ(Values(run.check, "item", "valorLiquido"), (Strings{"8,000", "5,000", "8,000"}));
         EXPECT_EQ(run.check.Count("acrescimo") + run.check.Count("desconto"), 0u);
       }},
      {"a coupon named by a cancellation is written whole and marked",
       [](CRecords& r, CXmlCouponWriter& w) {
         r.Header(100, 55);
         r.Item(100, 1);
         w.OnPayment(100, 1, "DINHEIRO", "", "", 350);
         r.Header(101, 56);
         r.Header(102, 57);
         // The coupon is found by its COO although two others have begun since, and the one
         // between them stays unmarked.
         w.OnCouponCancellation(100, 55, 350, 0, 0);
         w.OnCouponCancelled(102);
         // No coupon has this COO, so the call must change nothing and not fail the run.
         w.OnCouponCancelled(555);
       },
       [](const stRun& run) {
         EXPECT_EQ(Values(run.check, "cupomFiscal", "cancelado"), (Strings{"true", "false", "true"}));
         EXPECT_EQ(run.check.Count("item"), 1u);
         EXPECT_EQ(run.check.Count("pagamento"), 1u);
       }},
      {"layout B header: its blocks, blanks removed from the registrations, daylight time",
       [](CRecords& r, CXmlCouponWriter&) { r.HeaderB(300, 9); },
       [](const stRun& run) {
         const auto& coupon = run.check.First("cupomFiscal");
         EXPECT_EQ(coupon.Text("dataHoraEmissao"), "31/01/2024 01:00:00V");
         EXPECT_EQ(coupon.Text("ecf"), "002");
         EXPECT_EQ(coupon.Text("loja"), "");
         const auto& company = run.check.First("estabelecimento");
         EXPECT_EQ(company.Text("razaoSocial"), "EMPRESA B");
         EXPECT_EQ(company.Text("endereco"), "AVENIDA B");
         EXPECT_EQ(company.Text("cnpj"), "11222333000181");
       }},
      {"negative amounts carry one sign",
       [](CRecords& r, CXmlCouponWriter& w) {
         r.Header(100, 55);
         r.Item(100, 1, "A", 1);
         // 0,01 less 0,02. The whole part is zero, so the sign has to be written separately or it
         // would be lost.
         w.OnItemDiscount(100, 1, 0, 2);  // net -0,010 after a discount larger than the item
         w.OnSubtotal(100, 1, 100);
         // 1,00 less 2,50 gives -1,50, where a sign taken from both the quotient and the remainder
         // would print twice.
         w.OnSubtotalDiscount(100, 1, 0, 0, 250);
       },
       [](const stRun& run) {
         EXPECT_EQ(Values(run.check, "item", "valorLiquido"), (Strings{"-0,010"}));
         EXPECT_EQ(Values(run.check, "subTotal", "valorLiquido"), (Strings{"-1,50"}));
       }},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    stRun run = Produce(c.feed);
    EXPECT_EQ(run.iResult, 0);
    EXPECT_TRUE(run.check.bClean()) << run.check.FindingsText();
    c.expect(run);
  }
}

// Texts that would close an attribute or an element are read back through a real parser. They must
// return unchanged as plain text, with no attribute or coupon added by them.
TEST(XmlCouponWriter, MarkupInTextsIsEscapedAndPaymentsAreNumberedPerCoupon) {
  const char* const kCompany = "A & B \"IRMAOS\" <LTDA>";
  // Written raw, this would end descricao and mark the item as cancelled.
  const char* const kDescription = "SABAO\" cancelado=\"true";
  const char* const kPromo = "</cupomFiscal><cupomFiscal & \"x\"";
  stRun run = Produce([&](CRecords& r, CXmlCouponWriter& w) {
    r.Header(100, 55, 0, kCompany);
    r.Item(100, 1, kDescription);
    w.OnPayment(100, 1, "DINHEIRO", "", "", 100);
    w.OnPayment(555, 1, "CHEQUE", "", "", 100);  // no such coupon: uses no number
    w.OnPayment(100, 1, "CARTAO", "", "", 200);
    r.Promo(100, {kPromo});
  });
  ASSERT_EQ(run.iResult, 0);
  EXPECT_TRUE(run.check.bClean()) << run.check.FindingsText();

  pugi::xml_document doc;
  // The encoding is passed because the document carries no declaration, and the parser would
  // otherwise have to detect it.
  ASSERT_TRUE(doc.load_buffer(run.sFile.data(), run.sFile.size(), pugi::parse_default, pugi::encoding_latin1));
  pugi::xml_node mfd = doc.child("mfd");
  ASSERT_EQ(std::distance(mfd.children().begin(), mfd.children().end()), 1);
  pugi::xml_node coupon = mfd.child("cupomFiscal");
  EXPECT_STREQ(coupon.attribute("cancelado").value(), "false");
  // The seven are cancelado, dataHoraEmissao, ccf, coo, dataMovimento, ecf and loja; one more
  // would mean that a text had broken out of its quotes.
  EXPECT_EQ(std::distance(coupon.attributes_begin(), coupon.attributes_end()), 7);
  EXPECT_STREQ(coupon.child("estabelecimento").attribute("razaoSocial").value(), kCompany);
  pugi::xml_node item = coupon.child("itens").child("item");
  EXPECT_STREQ(item.attribute("descricao").value(), kDescription);
  EXPECT_STREQ(item.attribute("cancelado").value(), "false");
  EXPECT_EQ(std::distance(item.attributes_begin(), item.attributes_end()), 10);
  std::string sPromo = coupon.child("mensagemPromocional").child_value();
  // The lines are written with CR LF, which the parser's default options turn into a single line
  // feed.
  EXPECT_EQ(sPromo, std::string("\n") + kPromo + "\n");
  std::vector<std::string> payments;
  for (pugi::xml_node p : coupon.child("pagamentos").children("pagamento")) {
    payments.push_back(p.attribute("descricao").value());
  }
  EXPECT_EQ(payments, (Strings{"DINHEIRO", "CARTAO"}));
}

TEST(XmlCouponWriter, ControlBytesTheTabAndAnInnerDelBecomeBlanksAndTheFileIsClean) {
  stRun run = Produce([](CRecords& r, CXmlCouponWriter& w) {
    r.Header(100, 55);
    // Each of these bytes becomes one blank, so the CR and the final control byte leave two at the
    // end.
    r.Item(100, 1, "TAB\tAND\nLINE\r\x01");
    // The literal is split because the B would otherwise be read as a further digit of the
    // hexadecimal escape.
    r.Item(100, 2, "A\x7F" "B");
    r.Promo(100, {"NEW\nLINE"});
    stMirrorItem bare{};  // every text null
    bare.iItem = 3;
    w.OnItem(100, bare);
    // Null texts are written as empty attributes, and 5 cents as "0,05".
    w.OnPayment(100, 1, nullptr, nullptr, nullptr, 5);
  });
  ASSERT_EQ(run.iResult, 0);
  EXPECT_NE(run.sFile.find("descricao=\"TAB AND LINE  \""), std::string::npos);
  EXPECT_NE(run.sFile.find("seq=\"3\" codigo=\"\" descricao=\"\""), std::string::npos);
  EXPECT_NE(run.sFile.find("<pagamento descricao=\"\" valor=\"0,05\"/>"), std::string::npos);
  EXPECT_NE(run.sFile.find("descricao=\"A B\""), std::string::npos);
  EXPECT_NE(run.sFile.find("\r\nNEW LINE\r\n"), std::string::npos);
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_buffer(run.sFile.data(), run.sFile.size(), pugi::parse_default, pugi::encoding_latin1));
  auto check = regcheck::CheckBytes(regcheck::eKind::kXml, run.sFile);
  EXPECT_TRUE(check.bClean()) << check.FindingsText();
}

TEST(XmlCouponWriter, AnOpenThatFailedFailsTheFinishAtOnce) {
  test::CWriterDisk disk;
  CXmlCouponWriter writer;
  EXPECT_EQ(writer.Open("\\missing\\run_.xml"), 1);
  // A second failure on the same writer. Just one of the two opens logs the "de ser criado"
  // message counted below.
  EXPECT_EQ(writer.Open(""), 1);
  CRecords(writer).Header(100, 55);  // records are still collected
  EXPECT_EQ(writer.Coupons().iCount(), 1);
  // The clock of the in-memory disk shows whether the finish waited: an equal reading before and
  // after means it did not.
  int64_t llBefore = disk.fs.MonotonicMs();
  EXPECT_EQ(writer.iFinish(), 1);
  EXPECT_EQ(disk.fs.MonotonicMs(), llBefore);  // no retry
  EXPECT_EQ(disk.LogLines("de ser criado"), 1);
  EXPECT_EQ(disk.LogLines("Arquivo XML dos cupons n\xE3o gravado:"), 1);
  EXPECT_FALSE(disk.fs.Exists(disk.fs.Host("\\missing")));
}

// The temporary is held open from the open to the finish and never opened again by name: one
// removed or replaced meanwhile fails the finish at once, and the earlier file stays.
TEST(XmlCouponWriter, ATemporaryRemovedOrReplacedBeforeTheFinishFailsItAndKeepsTheEarlierFile) {
  for (bool bReplaced : {false, true}) {
    SCOPED_TRACE(bReplaced ? "replaced" : "removed");
    test::CWriterDisk disk;
    // Stands for the output of an earlier run, which must survive a finish that fails.
    disk.fs.Write(disk.fs.Host(kOut), "old run\r\n");
    CXmlCouponWriter writer;
    ASSERT_EQ(writer.Open(kOut), 0);
    // The temporary file: beside the output, under a tag of its own.
    Strings created = disk.fs.Files(disk.fs.Host("\\out"));
    // The final name belongs to the earlier run, so what remains is the temporary.
    created.erase(std::remove(created.begin(), created.end(), "run_.xml"), created.end());
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].rfind("run_.xml.", 0), 0u) << created[0];
    // Between the output's name and ".partial" stands a tag of twelve characters. Its text is not
    // checked, just its length.
    EXPECT_EQ(created[0].size(), std::string("run_.xml.").size() + 12 + std::string(".partial").size()) << created[0];
    EXPECT_EQ(created[0].substr(created[0].size() - 8), ".partial");
    CRecords(writer).Header(100, 55);
    const std::string sTemp = disk.fs.Host("\\out\\" + created[0]);
    // Removed by name while the writer still has it open. In the second round another file takes
    // the name, so a finish that merely looked for the name would accept the wrong content.
    ASSERT_TRUE(disk.fs.DeleteFile(sTemp));
    if (bReplaced) disk.fs.Write(sTemp, "planted");
    int64_t llBefore = disk.fs.MonotonicMs();
    EXPECT_EQ(writer.iFinish(), 1);
    EXPECT_EQ(disk.fs.MonotonicMs(), llBefore);  // nothing waited for
    EXPECT_EQ(disk.LogLines("sumiu ou foi trocado"), 1);
    EXPECT_EQ(disk.fs.Read(disk.fs.Host(kOut)), "old run\r\n");
    EXPECT_EQ(disk.fs.Exists(sTemp), bReplaced);  // a file not of this run is left alone
    EXPECT_EQ(writer.iFinish(), 1);  // finished once: a second finish fails at once
  }
}

TEST(XmlCouponWriter, TheFinalNameHoldsNothingUntilTheDocumentIsWhole) {
  // Every write of the finish fails in turn, until the document is long enough to need none.
  bool bWhole = false;
  // The limit keeps a writer that never completes from looping forever; the check after the loop
  // makes sure it ended with a whole file and not by reaching 100.
  for (int iFailAt = 1; iFailAt < 100 && !bWhole; ++iFailAt) {
    SCOPED_TRACE(iFailAt);
    test::CWriterDisk disk;
    disk.fs.Write(disk.fs.Host(kOut), "old run\r\n");
    CXmlCouponWriter writer;
    ASSERT_EQ(writer.Open(kOut), 0);
    EXPECT_EQ(disk.fs.Read(disk.fs.Host(kOut)), "old run\r\n");  // an earlier file stays until the finish
    CRecords records(writer);
    records.Header(100, 55);
    // Many long items enlarge the document, so that a failure can also fall in the middle of it
    // and not just at its start.
    for (int32_t i = 1; i <= 200; ++i) records.Item(100, i, "PRODUTO DE DESCRICAO LONGA PARA ENCHER O ARQUIVO");
    // Armed after the open and the records, so that the count covers the writes of the finish and
    // nothing earlier.
    disk.fs.FailWriteAfter(iFailAt);
    int32_t iResult = writer.iFinish();
    // Still pending means that the finish made too few writes to reach the failing one, so this
    // round is the successful one and ends the loop.
    if (disk.fs.WriteFailurePending()) {
      // No write was left to fail: the file is whole.
      bWhole = true;
      EXPECT_EQ(iResult, 0);
      auto check = regcheck::CheckBytes(regcheck::eKind::kXml, disk.fs.Read(disk.fs.Host(kOut)));
      EXPECT_TRUE(check.bClean()) << check.FindingsText();
      EXPECT_EQ(check.Count("item"), 200u);
      EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), (Strings{"run_.xml"}));
    } else {
      EXPECT_EQ(iResult, 1);
      // A failed finish removes its temporary as well, so the folder holds the earlier file and
      // nothing half written.
      EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), (Strings{"run_.xml"}));
      EXPECT_EQ(disk.fs.Read(disk.fs.Host(kOut)), "old run\r\n");
      EXPECT_EQ(disk.LogLines("n\xE3o gravado inteiro"), 1);
    }
  }
  EXPECT_TRUE(bWhole);
}

}  // namespace
}  // namespace norvane
