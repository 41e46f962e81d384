// What the generation 4 parser knows of the printer while it walks a dump: the ECF and user
// identification, the tables the configuration block fills (payment means, non-fiscal
// totalisers, management reports, tax rates), the day accumulators and the grand total. Texts
// are translated to Windows-1252 where they are read and always terminated in their slots.
#pragma once

#include <cstdint>

#include "mfd/mfd_formats.h"

namespace norvane {

// Template 12 and the version sub-templates.
struct stMfd4Ident {
  char szEcfSerial[32];  // printed as "FAB"
  uint8_t cMfAdditional;  // number of the additional fiscal memory, 0 for none
  char szModel[32];
  char szBrand[32];
  char szEcfType[32];
  char szSoftwareVersion[32];
  uint8_t abVersion[3];
  int32_t iSwInstallDay;
  int32_t iSwInstallSeconds;
};

// Template 13 and the user sub-templates.
struct stMfd4User {
  int32_t iUserRegDay;
  int32_t iUserRegSeconds;
  char szUserCnpj[32];
  char szUserIe[32];
  char szUserIm[32];
  char szUserText4[3];
  char szUserText5[3];
  char szGtCodingWord[16];  // the letters of the digits 0 to 9 in the coded grand total
  int32_t iPriceDecimals;
  int32_t iQtyDecimals;
  int32_t iUserNumber;
  int32_t bRounding;  // 1 rounding, 0 truncation
};

constexpr int kMfd4PaymentMeans = 20;
constexpr int kMfd4NonFiscalTotalizers = 30;
constexpr int kMfd4Reports = 30;
constexpr int kMfd4TaxRates = 79;
constexpr int kMfd4ProgrammableRates = 60;
constexpr int kMfd4FixedRateFirst = 60;  // "F1" ... "NS3" in entries 60 to 77; 78 stays empty
constexpr int kMfd4FixedRates = 18;
constexpr int kMfd4Options = 12;

struct stMfd4PaymentMeans {
  char szName[32];
  uint8_t bLinked;  // the means accepts a linked credit or debit voucher
  int64_t llAmount;
};

struct stMfd4NonFiscalTotalizer {
  char szName[32];
  int32_t iKind;  // 0 to 3: 1 money coming in, 2 money going out
  int32_t iCount;
  int64_t llAmount;
};

struct stMfd4Report {
  char szName[32];
  int32_t iCount;
};

// The four digits a rate has in the files' tax codes (as in the other generations).
inline int32_t iMfd4RateCode(int32_t iRate) { return iMfdRateCode(iRate); }

struct stMfd4TaxRate {
  char szSymbol[4];  // "T" or "S" and the rate's character, or a fixed totaliser; empty: no rate
  int32_t iRate;     // hundredths of a percent
  int64_t llDayTotal;
  int64_t llDocTotal;
  int64_t llDocDiscounts;
  int64_t llDocSurcharges;
  int64_t llDocSubtotalDiscount;
  int64_t llDocSubtotalSurcharge;
  int64_t llKeptSubtotalSurcharge;
  int64_t llKeptSubtotalDiscount;
};

// The day accumulators, in the order the configuration snapshot (1919) loads them.
enum : int {
  kMfd4DayGrossSales = 0,
  kMfd4DayIcmsCancellations = 1,
  kMfd4DayIcmsDiscounts = 2,
  kMfd4DayIcmsSurcharges = 3,
  kMfd4DayIssNetSales = 4,
  kMfd4DayIssCancellations = 5,
  kMfd4DayIssDiscounts = 6,
  kMfd4DayIssSurcharges = 7,
  kMfd4DayNonFiscalCancellations = 8,
  kMfd4DayNonFiscalDiscounts = 9,
  kMfd4DayNonFiscalSurcharges = 10,
  kMfd4DayFixedFirst = 11,  // F1, F2, F3, I1, I2, I3, N1, N2, N3, FS1 ... NS3
  kMfd4DayChange = 29,
  kMfd4DayAccumulators = 30,
};

struct stMfd4Accounts {
  stMfd4PaymentMeans aPayment[kMfd4PaymentMeans];
  stMfd4NonFiscalTotalizer aNonFiscal[kMfd4NonFiscalTotalizers];
  stMfd4Report aReport[kMfd4Reports];
  stMfd4TaxRate aTax[kMfd4TaxRates];
  // The shares of an item-level apportionment not yet applied, per tax entry.
  int64_t allPendingDiscount[kMfd4TaxRates];
  int64_t allPendingSurcharge[kMfd4TaxRates];
  int64_t allDay[kMfd4DayAccumulators];
  int64_t llDayNetSales;               // written by the report totals only
  uint8_t abDayOptions[kMfd4Options];  // the second copy of the option flags
  int64_t llGrandTotal;                // cents, held at the 64-bit limits
};

}  // namespace norvane
