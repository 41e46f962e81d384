/*
 * Reads a journal file back and compares one coupon with the sale a test expects.
 * ExpectSaleInJournal points a journal object at the file and flushes the open document, then
 * FindCoupon walks the records and returns the matching coupon with its items and payments for the
 * field checks. AppJournalHost works out the path of the application's own journal for such a
 * check.
 */
#include "support/journal_sale_check.h"

#include <gtest/gtest.h>

#include "frame/folders.h"
#include "frame/norvane_app.h"
#include "journal/fiscal_journal.h"
#include "journal/journal_listing.h"
#include "platform/paths.h"

namespace norvane::test {

namespace {

struct stFound {
  bool bFound = false;
  stJournalDocument document{};
  std::vector<stJournalItem> items;
  std::vector<stJournalPayment> payments;
};

// The last fiscal coupon of that COO with the item and payment records that follow it.
stFound FindCoupon(CFiscalJournal& journal, int32_t iCoo) {
  stFound found;
  // The coupon being read gathers here and moves to found once it is complete, so when a COO
  // occurs twice the later coupon replaces the earlier one whole, with its items and payments.
  stFound current;
  bool bInCoupon = false;
  journal.iOpenJournal();
  for (int iTag = journal.iFirstRecord(); iTag != 0; iTag = journal.iNextRecord()) {
    // A record of any of these tags starts a new document and so ends the coupon before it. Only
    // an 'M' with the wanted COO opens a match; items and payments under other documents are
    // passed over.
    if (iTag == 'M' || iTag == 'S' || iTag == 'T') {
      if (bInCoupon) found = current;
      bInCoupon = iTag == 'M' && journal.stDocument.iCoo == iCoo;
      current = stFound{};
      current.bFound = true;
      current.document = journal.stDocument;
    } else if (bInCoupon && iTag == 'A') {
      current.items.push_back(journal.stItem);
    } else if (bInCoupon && iTag == 'L') {
      current.payments.push_back(journal.stPayment);
    }
  }
  // A coupon at the end of the file has no following document to complete it.
  if (bInCoupon) found = current;
  journal.CloseJournal();
  return found;
}

}  // namespace

void ExpectSaleInJournal(const std::string& sJournalHost, const stSale& sale) {
  SCOPED_TRACE("journal " + sJournalHost + ", coupon COO " + std::to_string(sale.iCoo));
  CFiscalJournal journal;
  char szSerial[21];
  journal.iSetJournalPath(sJournalHost.c_str(), szSerial);
  // Must come after the path is set and before the search, so that a document still open is
  // counted.
  journal.iFlushDocument();
  const stFound found = FindCoupon(journal, sale.iCoo);
  // A failed ASSERT leaves this function but not the calling test. The later ones on the counts
  // keep the loops from indexing past the records found.
  ASSERT_TRUE(found.bFound) << "no fiscal coupon with this COO";

  const stJournalDocument& d = found.document;
  EXPECT_EQ(d.iCcf, sale.iCcf);
  EXPECT_EQ(d.iGnf, 0);
  // The expected side is a std::string, so the character arrays are compared as text and not as
  // pointers.
  EXPECT_EQ(d.szDate, sale.sDate);
  EXPECT_EQ(d.llSubtotal, sale.llSubtotal);
  EXPECT_EQ(d.llNetTotal, sale.llNetTotal);
  EXPECT_EQ(d.cCancelled, sale.cCancelled);
  EXPECT_EQ(d.szBuyerName, sale.sBuyerName);
  // A sale without a buyer document expects fourteen zeros, not empty text.
  EXPECT_EQ(d.szBuyerId, sale.sBuyerId.empty() ? "00000000000000" : sale.sBuyerId);

  ASSERT_EQ(found.items.size(), sale.items.size());
  for (size_t i = 0; i < sale.items.size(); ++i) {
    const stJournalItem& item = found.items[i];
    const stSaleItem& want = sale.items[i];
    SCOPED_TRACE("item " + std::to_string(i + 1) + ": " + DescribeItem('A', item));
    EXPECT_EQ(item.iNumber, want.iNumber);
    EXPECT_EQ(item.szCode, want.sCode);
    EXPECT_EQ(item.szDescription, want.sDescription);
    EXPECT_EQ(item.iQuantity, want.iQuantity);
    EXPECT_EQ(item.szUnit, want.sUnit);
    EXPECT_EQ(item.llUnitPrice, want.llUnitPrice);
    EXPECT_EQ(item.szTax, want.sTax);
    EXPECT_EQ(item.cRounding, want.cRounding);
    EXPECT_EQ(item.cQuantityDecimals, want.cQuantityDecimals);
    EXPECT_EQ(item.cPriceDecimals, want.cPriceDecimals);
    EXPECT_EQ(item.llDiscount, want.llDiscount);
    EXPECT_EQ(item.llSurcharge, want.llSurcharge);
    EXPECT_EQ(item.llNetTotal, want.llNetTotal);
    EXPECT_EQ(item.cCancelled, want.cCancelled);
  }
  ASSERT_EQ(found.payments.size(), sale.payments.size());
  for (size_t i = 0; i < sale.payments.size(); ++i) {
    const stJournalPayment& payment = found.payments[i];
    const stSalePayment& want = sale.payments[i];
    SCOPED_TRACE("payment " + std::to_string(i + 1) + ": " + DescribePayment(payment));
    EXPECT_EQ(payment.szName, want.sName);
    EXPECT_EQ(payment.llAmount, want.llAmount);
    EXPECT_EQ(payment.cCancelled, want.cCancelled);
    EXPECT_EQ(payment.llCancelledAmount, want.llCancelledAmount);
  }
}

std::string AppJournalHost(CNorvaneApp& app) {
  stKorvaPaths paths{};
  if (app.iGetPaths(&paths) != 0) return "";
  // The two parts are joined without a separator, so the folder path has to end in one.
  return HostPath(std::string(paths.szTempFilesKorvaPrinterPath) + kJournalFileName);
}

}  // namespace norvane::test
