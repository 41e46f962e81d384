// The report totals record: the counters and totals of one X reading, Z reduction or other
// reading-type report (intervention entry and exit, day opening), filled by a detail-tape parser
// and read by the mirror's report body while the record operation runs. One variant per parser
// generation: stReportTotals (default, mirror layout A), stReportTotals3 (generation 3, layout B)
// and stReportTotals4 (generation 4, layout C).
//
// Amounts are cents, rates hundredths of a percent (1800 is 18,00 %), times seconds, dates day
// numbers. A producer clears the whole record before filling it, so every field it does not set
// is zero and every list is packed: a slot's index is not the printer's number (that travels in
// the number fields) and a list ends at its first empty slot. Texts are zero-terminated in their
// slots; a record comes from a dump, so a reader bounds every text by its slot.
#pragma once

#include <cstdint>
#include <type_traits>

namespace norvane {

// Slots of stReportTotals::aiCounters (the first twelve are those of stMirrorCountersA).
enum : int {
  kTotalsCooA = 1,
  kTotalsCrzA = 2,  // the parser's running value less one
  kTotalsCroA = 3,
  kTotalsGnfA = 4,
  kTotalsCdcA = 5,
  kTotalsNfcA = 6,
  kTotalsGrgA = 7,
  kTotalsCcfA = 8,
  kTotalsCfcA = 9,
  kTotalsCfdA = 10,
  kTotalsCerA = 11,
  kTotalsReportCerA = 12,  // 12 to 31: CER of each managerial report of the printer's table
  kTotalsNextCooA = 32,    // COO at which the next movement begins
  kTotalsLastFiscalCooA = 33,
};

// Slots of stReportTotals3::aiCounters and stReportTotals4::aiCounters (the first eleven are
// those of stMirrorCountersBC).
enum : int {
  kTotalsCooBC = 0,
  kTotalsCrzBC = 1,  // the parser's running value less one
  kTotalsCroBC = 2,
  kTotalsGnfBC = 3,
  kTotalsCcfBC = 4,
  kTotalsGrgBC = 5,
  kTotalsCfdBC = 6,
  kTotalsCdcBC = 7,
  kTotalsNfcBC = 8,
  kTotalsCfcBC = 9,
  kTotalsCerBC = 10,
  kTotalsNextCooBC = 31,
  kTotalsLastFiscalCooBC = 32,
  kTotalsCfcGeneralC = 33,  // generation 4 only: general counter of cancelled fiscal coupons
  kTotalsSbAttemptsC = 34,  // generation 4 only: unsuccessful replacements of the basic software
};

// Report totals of the default generation (mirror layout A).
struct stReportTotals {
  int32_t aiCounters[34];
  int32_t iMovementDate;          // Z reduction only: day number of the movement it closes
  int64_t llGrandTotal;
  int64_t llGrossSales;
  int64_t llIcmsCancel;
  int64_t llIcmsDiscount;
  int64_t llIssqnTotal;
  int64_t llIssqnCancel;
  int64_t llIssqnDiscount;
  uint8_t bIssqnDiscountAllowed;  // the printer lets discounts fall on ISSQN items
  uint8_t bIssqnShown;            // the taxpayer's municipal registration (IM) is not empty
  int64_t llNetSales;
  int64_t llIcmsSurcharge;
  int64_t llIssqnSurcharge;
  int32_t aiIcmsRate[18];
  int64_t allIcmsBase[18];
  int64_t allIcmsTax[18];
  int64_t allIcmsUntaxed[3];      // F1, I1, N1
  int32_t aiIssqnRate[18];
  int64_t allIssqnBase[18];
  int64_t allIssqnTax[18];
  int64_t allIssqnUntaxed[3];     // FS1, IS1, NS1
  int32_t aiNonFiscalNumber[20];  // position in the printer's table, from 1
  char aszNonFiscalName[20][16];
  int32_t aiNonFiscalCon[20];
  int64_t allNonFiscalValue[20];
  int64_t llNonFiscalSurcharge;
  int64_t llNonFiscalDiscount;
  int64_t llNonFiscalCancel;
  int32_t aiReportNumber[20];
  char aszReportName[20][16];
  int32_t aiReportCer[20];
  int32_t aiPaymentNumber[20];
  char aszPaymentName[20][16];
  int32_t aiPaymentLinked[20];    // 1: the form accepts a linked credit or debit voucher
  int64_t allPaymentValue[20];
  int64_t llChangeTotal;
  int32_t iCcdNotIssued;
  int32_t iFiscalDocSeconds;
  int32_t iOperatingSeconds;      // at most 359999 (99:59:59)
  int32_t iReductionsLeft;
  char aszMfdSerial[15][32];      // the producer fills only the first
};

// Report totals of generation 3 (mirror layout B): the default fields, with 33 counter slots
// in the generation 3 parser's order.
struct stReportTotals3 {
  int32_t aiCounters[33];
  int32_t iMovementDate;
  int64_t llGrandTotal;
  int64_t llGrossSales;
  int64_t llIcmsCancel;
  int64_t llIcmsDiscount;
  int64_t llIssqnTotal;
  int64_t llIssqnCancel;
  int64_t llIssqnDiscount;
  uint8_t bIssqnDiscountAllowed;
  uint8_t bIssqnShown;
  int64_t llNetSales;
  int64_t llIcmsSurcharge;
  int64_t llIssqnSurcharge;
  int32_t aiIcmsRate[18];
  int64_t allIcmsBase[18];
  int64_t allIcmsTax[18];
  int64_t allIcmsUntaxed[3];
  int32_t aiIssqnRate[18];
  int64_t allIssqnBase[18];
  int64_t allIssqnTax[18];
  int64_t allIssqnUntaxed[3];
  int32_t aiNonFiscalNumber[20];
  char aszNonFiscalName[20][16];
  int32_t aiNonFiscalCon[20];
  int64_t allNonFiscalValue[20];
  int64_t llNonFiscalSurcharge;
  int64_t llNonFiscalDiscount;
  int64_t llNonFiscalCancel;
  int32_t aiReportNumber[20];
  char aszReportName[20][16];
  int32_t aiReportCer[20];
  int32_t aiPaymentNumber[20];
  char aszPaymentName[20][16];
  int32_t aiPaymentLinked[20];
  int64_t allPaymentValue[20];
  int64_t llChangeTotal;
  int32_t iCcdNotIssued;
  int32_t iFiscalDocSeconds;
  int32_t iOperatingSeconds;
  int32_t iReductionsLeft;
  char aszMfdSerial[15][32];
};

// Report totals of generation 4 (mirror layout C).
struct stReportTotals4 {
  int32_t aiCounters[35];
  int32_t iMovementDate;
  int64_t llGrandTotal;
  int64_t llGrossSales;
  int64_t llIcmsCancel;
  int64_t llIcmsDiscount;
  int64_t llIssqnTotal;
  int64_t llIssqnCancel;
  int64_t llIssqnDiscount;
  uint8_t bIssqnDiscountAllowed;  // not read by layout C
  uint8_t bIssqnShown;
  int64_t llNetSales;
  int64_t llIcmsSurcharge;
  int64_t llIssqnSurcharge;
  int32_t aiIcmsRate[60];
  int64_t allIcmsBase[60];
  int64_t allIcmsTax[60];         // not read by layout C, which computes its own
  int64_t allIcmsUntaxed[9];      // F1, I1, N1, F2, I2, N2, F3, I3, N3
  int32_t aiIssqnRate[60];
  int64_t allIssqnBase[60];
  int64_t allIssqnTax[60];        // not read by layout C
  int64_t allIssqnUntaxed[9];     // FS1, IS1, NS1, FS2, IS2, NS2, FS3, IS3, NS3
  int32_t aiNonFiscalNumber[30];
  char aszNonFiscalName[30][16];
  int32_t aiNonFiscalCon[30];
  int64_t allNonFiscalValue[30];
  int64_t llNonFiscalSurcharge;
  int64_t llNonFiscalDiscount;
  int64_t llNonFiscalCancel;
  int32_t aiReportNumber[30];
  char aszReportName[30][32];     // up to 31 characters
  int32_t aiReportCer[30];
  int32_t aiPaymentNumber[20];
  char aszPaymentName[20][16];
  int32_t aiPaymentLinked[20];
  int64_t allPaymentValue[20];
  int64_t llChangeTotal;
  int32_t iCcdNotIssued;
  int32_t iFiscalDocSeconds;
  int32_t iOperatingSeconds;
  int32_t iReductionsLeft;
  char aszMfdSerial[15][32];      // not read by layout C
  int32_t iMfdRemaining;          // free detail-tape capacity, hundredths of a percent
  // Presence of the second and third non-taxed totalisers:
  // I2, F2, N2, IS2, FS2, NS2, I3, F3, N3, IS3, FS3, NS3.
  uint8_t abUntaxedShown[12];
  int64_t allNonFiscalKind[30];   // 0 to 3, as the printer's table gives it
  // An X reading made with an empty currency-symbol setting and bit 6 of its flag byte set.
  uint8_t bNoCurrencySymbol;
  int32_t iIcmsCount;             // ICMS tax totalisers kept
  int32_t iIssqnCount;
  uint8_t bIcmsShown;             // the taxpayer's state registration (IE) is not empty
};

static_assert(std::is_trivially_copyable_v<stReportTotals> &&
              std::is_trivially_copyable_v<stReportTotals3> &&
              std::is_trivially_copyable_v<stReportTotals4> &&
              std::is_standard_layout_v<stReportTotals4>,
              "producers clear the records to zeros and fill them field by field");

}  // namespace norvane
