// What a fiscal-ticket sale must leave in the journal, and the check that it did: for the sale
// tests that run the fiscal-ticket operations (through the seam or the exported functions)
// with an automatic-file setting on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norvane {
class CNorvaneApp;
}

namespace norvane::test {

struct stSaleItem {
  int32_t iNumber = 0;
  std::string sCode;
  std::string sDescription;
  int32_t iQuantity = 0;
  std::string sUnit;
  int64_t llUnitPrice = 0;
  std::string sTax;
  char cRounding = 'A';
  char cQuantityDecimals = '3';
  char cPriceDecimals = '2';
  int64_t llDiscount = 0;
  int64_t llSurcharge = 0;
  int64_t llNetTotal = 0;
  char cCancelled = 'N';
};

struct stSalePayment {
  std::string sName;
  int64_t llAmount = 0;
  char cCancelled = 'N';
  int64_t llCancelledAmount = 0;
};

struct stSale {
  int32_t iCoo = 0;
  int32_t iCcf = 0;
  std::string sDate;  // YYYYMMDD
  int64_t llSubtotal = 0;
  int64_t llNetTotal = 0;
  char cCancelled = 'N';
  std::string sBuyerName;  // as the flush keeps it: empty when it is not this coupon's
  std::string sBuyerId;    // 14 digits
  std::vector<stSaleItem> items;
  std::vector<stSalePayment> payments;
};

// Expects (gtest) the sale in the journal file at sJournalHost, as the generation reads it:
// the last fiscal coupon with the sale's COO in the record area, the document still open
// counting as flushed, followed by exactly the sale's items and payments, field by field.
// The file is only read.
void ExpectSaleInJournal(const std::string& sJournalHost, const stSale& sale);

// The host path of the working journal that the frame points the application's journal at
// (the printer's "Temp\" folder); "" when the printer's folders cannot be made.
std::string AppJournalHost(CNorvaneApp& app);

}  // namespace norvane::test
