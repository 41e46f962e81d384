// The SPED block C records of a fiscal-run scenario, in the order the detail-tape parsers send
// them: C400 once; per day each coupon (staged, its items, its cancellation, its C460), then the
// reduction (C405, C410, the partial totalisers, C420 or C425, C490); the month closed at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/fiscal_run_scenario.h"
#include "writers/sped_writer.h"

namespace norvane::test {

struct stSpedItemData {
  std::string sProduct;
  int64_t llQuantity = 0;  // thousandths
  int64_t llCancelledQuantity = 0;
  std::string sUnit;
  int64_t llValue = 0;  // the item's net; 0 for an item cancelled whole
  int64_t llDiscount = 0, llCancelledValue = 0, llSurcharge = 0;
  int32_t iRate = 0;  // from a taxed code "01T1800"; 0 otherwise
  std::string sDescription;
  std::string sTaxCode;
};

struct stSpedCouponData {
  int32_t iCoo = 0;
  int32_t iDay = 0;  // days since 2000-01-01
  int64_t llTotal = 0;
  std::string sBuyerDocument, sBuyerName;
  bool bCancelled = false;
  std::vector<stSpedItemData> items;
};

struct stSpedReductionData {
  int32_t iDay = 0, iCro = 0, iCrz = 0, iCoo = 0;
  int64_t llGrandTotal = 0, llGrossSales = 0;
  std::vector<stSpedTotaliser> totalisers;  // number: the two digits before "T" of a taxed code
  std::vector<stSpedCouponData> coupons;    // they come before their reduction
};

struct stSpedRunData {
  std::string sModel, sSerial;
  int32_t iEcfNumber = 0;
  std::vector<stSpedReductionData> reductions;
};

// Days since 2000-01-01 of a "YYYYMMDD" date.
int32_t SpedDay(const std::string& sYmd);
stSpedRunData SpedRecords(const stFiscalRun& run);
// Sends the records to an open writer, with C425 (and its C420 lines) or with C420, and closes
// the month; the caller closes the writer.
void FeedSped(CSpedWriter& writer, const stSpedRunData& data, bool bC425);

}  // namespace norvane::test
