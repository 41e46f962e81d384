// The printer's own figures of a fiscal day, as a Z reduction reads them, that the journal's
// day is held against before any of its files is made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norvane {

struct stPrinterDayFigures {
  struct stPaymentTotal {
    std::string sName;  // the printer's form name, trailing blanks allowed
    int64_t llAmount = 0;
  };
  int32_t iLastCoo = 0;  // the day's last document (the reduction's own COO less one)
  int32_t iCcf = 0;      // the last fiscal coupon's CCF
  int64_t llGross = 0;   // the day's gross sales
  // Fiscal (ICMS and ISSQN together) and non-fiscal totals of the day.
  int64_t llCancellations = 0;
  int64_t llDiscounts = 0;
  int64_t llSurcharges = 0;
  int64_t llNonFiscalCancellations = 0;
  int64_t llNonFiscalDiscounts = 0;
  int64_t llNonFiscalSurcharges = 0;
  // The day's total of each payment form of the printer's table (the change not among them).
  std::vector<stPaymentTotal> payments;
};

// The fiscal coupon the journal holds open (neither closed nor cancelled) when a Z comes: its
// numbers and what it was paid so far, by form.
struct stOpenCoupon {
  int32_t iCoo = 0;
  int32_t iCcf = 0;
  std::vector<stPrinterDayFigures::stPaymentTotal> payments;
};

}  // namespace norvane
