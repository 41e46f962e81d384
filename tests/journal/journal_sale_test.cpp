// A fiscal-ticket sale recorded through the journal seam in the order the fiscal-ticket
// operations call it, and the sale check that the end-to-end sale tests use: it finds the
// sale while the coupon is still open and after it was flushed, and it notices a wrong value.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "frame/norvane_app.h"
#include "journal/fiscal_journal.h"
#include "journal/journal_test_support.h"
#include "support/app_fixture.h"
#include "support/journal_sale_check.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

stSaleItem Item(int32_t iNumber, const char* szCode, const char* szDescription, int32_t iQuantity,
                int64_t llPrice, const char* szTax, int64_t llNetTotal) {
  stSaleItem item;
  item.iNumber = iNumber;
  item.sCode = szCode;
  item.sDescription = szDescription;
  item.iQuantity = iQuantity;
  item.sUnit = "UN";
  item.llUnitPrice = llPrice;
  item.sTax = szTax;
  item.llNetTotal = llNetTotal;
  return item;
}

const stSale& Sale() {
  static const stSale sale = [] {
    stSale s;
    s.iCoo = 45;
    s.iCcf = 31;
    s.sDate = "20240313";
    s.llSubtotal = 2283;
    s.llNetTotal = 2483;
    s.sBuyerName = "JOSE DA SILVA";
    s.sBuyerId = "00012345678909";
    s.items = {Item(1, "001", "CAFE 500G", 1000, 1299, "01T1800", 1235),
               Item(2, "002", "ACUCAR 1KG", 2500, 459, "II", 1048),
               Item(3, "003", "SAL 1KG", 1000, 199, "FF", 199)};
    s.items[0].llDiscount = 64;
    s.items[1].llDiscount = 100;
    s.items[2].cCancelled = 'S';
    s.payments = {{"DINHEIRO       ", 2000}, {"CARTAO         ", 483}};
    return s;
  }();
  return sale;
}

// The calls of the fiscal-ticket operations for that sale, with an automatic-file setting on.
void RecordSale(IFiscalJournal& journal) {
  journal.iOpenDocument(45, 31, 0, "20240313");
  journal.iSetConsumer("JOSE DA SILVA", "123.456.789-09", 45, 2);
  journal.iAddItem(1, "001", "CAFE 500G", 1000, "UN", 1299, "01T1800", 'A', '3', '2');
  journal.iAddItem(2, "002", "ACUCAR 1KG", 2500, "UN", 459, "II", 'A', '3', '2');
  journal.iItemDiscount(0, 100, '$');
  journal.iItemDiscount(1, 500, '%');
  journal.iAddItem(3, "003", "SAL 1KG", 1000, "UN", 199, "FF", 'A', '3', '2');
  journal.iCancelItem(3, 0, 0);
  journal.iSetDocSubtotal(2283);
  journal.iSubtotalSurcharge(200, 'V');
  journal.iSetDocSubtotal(2483);
  journal.iAddPayment("DINHEIRO       ", 2000);
  journal.iSetConsumer(nullptr, nullptr, 0, 4);
  journal.iSetDocSubtotal(2483);
  journal.iAddPayment("CARTAO         ", 483);
  journal.iSetDocFinalValue(2483);
  journal.iCheckDocIdentity(45, 31, 0);
}

std::string g_sJournalHost;

TEST(JournalSale, TheSaleIsFoundWhileOpenAndAfterItWasFlushed) {
  CJournalDisk disk;
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  RecordSale(journal);
  const std::string sJournal = disk.InTemp("temp_ctp.dat");
  ExpectSaleInJournal(sJournal, Sale());
  EXPECT_EQ(HeaderOf(disk.Journal()).iInconsistent, 0);
  journal.iOpenDocument(46, 32, 0, "20240313");
  ExpectSaleInJournal(sJournal, Sale());
}

TEST(JournalSale, TheCheckNoticesAWrongValue) {
  CJournalDisk disk;
  {
    CFiscalJournal journal;
    CJournalDisk::Point(journal);
    RecordSale(journal);
  }
  g_sJournalHost = disk.InTemp("temp_ctp.dat");
  static stSale wrongTotal;
  wrongTotal = Sale();
  wrongTotal.items[1].llNetTotal = 1047;
  EXPECT_NONFATAL_FAILURE(ExpectSaleInJournal(g_sJournalHost, wrongTotal), "1047");
  static stSale missingPayment;
  missingPayment = Sale();
  missingPayment.payments.pop_back();
  EXPECT_FATAL_FAILURE(ExpectSaleInJournal(g_sJournalHost, missingPayment), "payments.size()");
  static stSale otherCoupon;
  otherCoupon = Sale();
  otherCoupon.iCoo = 44;
  EXPECT_FATAL_FAILURE(ExpectSaleInJournal(g_sJournalHost, otherCoupon), "no fiscal coupon");
}

// The application's journal is the journal file: the frame points it at the printer's folders
// and what the printer operations record through the seam lands in it.
class CSerialOnlyApp : public CNorvaneApp {
 public:
  int iObterNumeroSerie(char* szSerial) override {
    std::snprintf(szSerial, 21, "%s", "KV0123456789");
    return 0;
  }
};

TEST(JournalSale, TheApplicationsJournalKeepsWhatThePrinterOperationsRecord) {
  CAppFixture fixture;
  fixture.Env().SetLocalTime(2024, 3, 13, 9, 5, 7);
  CNorvaneApp& app = fixture.LoadAs<CSerialOnlyApp>();
  app.stSettings_.bCAT52 = 1;
  ASSERT_EQ(app.iPointJournalAtPrinterFolders(), 0);
  RecordSale(*app.pJournal);
  const std::string sJournal = AppJournalHost(app);
  ASSERT_EQ(sJournal, fixture.Env().Host(
                          "\\CF\\Korva\\Norvane\\DataFiles\\KV0123456789\\Temp\\temp_ctp.dat"));
  ExpectSaleInJournal(sJournal, Sale());
  // A new load finds it where the last one left it.
  fixture.Unload();
  CNorvaneApp& next = fixture.LoadAs<CSerialOnlyApp>();
  next.stSettings_.bCAT52 = 1;
  ASSERT_EQ(next.iPointJournalAtPrinterFolders(), 0);
  next.pJournal->iOpenDocument(46, 32, 0, "20240313");
  ExpectSaleInJournal(sJournal, Sale());
}

}  // namespace
}  // namespace norvane::test
