// What a detail-tape parser keeps between templates and what differs in it by printer
// generation: the counter block and where each counter stands in it, the company texts with
// their defaults, and the name tables of the configuration with their day amounts.
#pragma once

#include <cstdint>

namespace norvane {

// The counters of the block, by meaning; their positions differ by generation.
enum class eMfdCounter : int {
  kLayoutDigit,  // default generation only
  kCoo,
  kCrz,
  kCro,
  kGnf,
  kCdc,
  kNcn,
  kGrg,
  kCcf,
  kCfc,
  kCfd,
  kCurrentCer,
  kReportCer,    // the first of the 20 per-report CERs (default generation only)
  kFirstCoo,     // COO of the movement's first document
  kLastDocumentCoo,
  kCount,
};

constexpr int kMfdCounterSlots = 34;
constexpr int kMfdReportCers = 20;

// The counter block: the default generation uses all 34 slots, generation 3 the first 33.
struct stMfdCounters {
  int32_t ai[kMfdCounterSlots];
};

// Where each counter stands in a generation's block (0-based), -1 where the generation keeps
// none.
struct stMfdCounterLayout {
  int iSlots;
  int aiPosition[static_cast<int>(eMfdCounter::kCount)];
};

constexpr int kMfdCompanyLines = 4;
constexpr int kMfdCompanyLineSlot = 57;  // the widest generation's; the default one keeps 47
constexpr int kMfdIdTextSlot = 48;
constexpr int kMfdOperatorMax = 21;

// The taxpayer's lines and the other texts of the configuration's company sub-template.
struct stMfdCompanyTexts {
  char aszLine[kMfdCompanyLines][kMfdCompanyLineSlot];
  char szEcfNumber[kMfdIdTextSlot];
  char aszFurther[2][kMfdIdTextSlot];  // the default generation keeps one
  char szOperator[kMfdIdTextSlot];     // at most 21 characters kept
};

constexpr int kMfdPaymentMeans = 20;
constexpr int kMfdNonFiscalTotalisers = 20;
constexpr int kMfdReports = 20;
constexpr int kMfdNameSlot = 32;

struct stMfdPaymentMeans {
  char szName[kMfdNameSlot];
  uint8_t bLinked;  // accepts a linked credit or debit voucher, printed "(V)"
  int64_t llAmount;
};

struct stMfdNonFiscalTotaliser {
  char szName[kMfdNameSlot];
  int32_t iKind;  // two bits of the configuration
  int32_t iCount;
  int64_t llAmount;
};

struct stMfdReportName {
  char szName[kMfdNameSlot];
  int32_t iCount;
};

// The configuration's name tables.
struct stMfdNameTables {
  stMfdPaymentMeans aPayment[kMfdPaymentMeans];
  stMfdNonFiscalTotaliser aNonFiscal[kMfdNonFiscalTotalisers];
  stMfdReportName aReport[kMfdReports];
};

// The printer's and the user's identification (templates 12 and 13) as the footers, the codes,
// the report records and the closing identification records read them. Texts are cut to their
// slots as they are read.
constexpr int kMfdIdentSlot = 32;
constexpr int kMfdMfdSerialSlot = 41;  // a text of up to 39 characters and its letter
constexpr int kMfdUserTextSlot = 32;
constexpr int kMfdGtWordSlot = 16;
constexpr int kMfdUserNumberSlot = 7;  // "%6.6d"
struct stMfdIdentification {
  char szModel[kMfdIdentSlot];
  char szBrand[kMfdIdentSlot];
  char szEcfType[kMfdIdentSlot];
  char szSerial[kMfdIdentSlot];     // the ECF serial number, 20 characters
  char szMfdSerial[kMfdMfdSerialSlot];  // the detail-tape memory's serial number
  uint8_t abVersion[3];
  char szCnpj[kMfdUserTextSlot];
  char szIe[kMfdUserTextSlot];
  char szIm[kMfdUserTextSlot];
  char szGtWord[kMfdGtWordSlot];    // the coding word of the grand total, ten characters
  int64_t llGrandTotal;
  int32_t iIdentDay, iIdentSeconds;              // template 12
  int32_t iInstallDay, iInstallSeconds;          // of the software version
  uint8_t bAdditionalMf;                         // the additional fiscal memory's letter
  int32_t iUserDay, iUserSeconds;                // template 13
  int32_t iQuantityDecimals, iPriceDecimals;
  char szUserNumber[kMfdUserNumberSlot];         // default generation: six digits or empty
  int32_t iUserNumber;                           // generation 3
};

// Values of the configuration block that only generation 3 carries.
struct stMfdSetup {
  int32_t iConfigured;        // sub-template 1901, carried by the document headers
  int32_t iItemCalculation;   // bit 2 of 1947
  int32_t iTrailerByte;       // 2147: nonzero announces the trailer of a whole dump
};

constexpr int kMfdConsumerLines = 4;
constexpr int kMfdConsumerLineSlot = 60;

// What the document handlers leave for the header and the footer of the current document.
struct stMfdDocumentState {
  char aszConsumer[kMfdConsumerLines][kMfdConsumerLineSlot];  // CNPJ or CPF, name, two addresses
  uint8_t bConsumerInHeader;  // generation 3: 1 when the consumer belongs to the header
  uint8_t bDaylight;          // 1 while summer time is on
  uint8_t bLogo;              // 1 while the user's logo is printed (the programming reports toggle it)
  uint8_t bMemoryNotice;
  int64_t llCouponTotal;      // generation 3 codes: the coupon's and the voucher's totals
  int64_t llVoucherTotal;
};

// ---- The day's accounts ----

constexpr int kMfdTaxRates = 26;
constexpr int kMfdProgrammedRates = 20;  // entries 20 to 25 are F1, I1, N1, FS1, IS1, NS1
constexpr int kMfdTaxCodeSlot = 4;

// One tax rate: its code ("T" or "S" and a letter, or a non-taxed code), its rate in hundredths
// of a percent and what the movement and the current document booked on it, in cents.
struct stTaxRateEntry {
  char szCode[kMfdTaxCodeSlot];
  int32_t iRate;
  int64_t llTotal;              // the movement's taxable amount
  int64_t llDocumentBase;
  int64_t llDocumentDiscounts;
  int64_t llDocumentSurcharges;
  int64_t llDiscountToSpread;   // apportionment working values
  int64_t llSurchargeToSpread;
  int64_t llSubtotalSurchargeShare;
  int64_t llSubtotalDiscountShare;
};

// An item discount or surcharge staged on a rate until it is booked.
struct stStagedAdjustment {
  int64_t llDiscount;
  int64_t llSurcharge;
};

// The day totals, by meaning; their positions differ by generation.
enum class eMfdDayTotal : int {
  kGrossSales,
  kIcmsCancel,     // Can-T
  kIcmsDiscount,   // DT
  kIssqnTotal,
  kIssqnCancel,    // Can-S
  kIssqnDiscount,  // DS
  kNetSales,
  kIcmsSurcharge,  // AT
  kIssqnSurcharge, // AS
  kNonFiscalCancel,
  kNonFiscalSurcharge,
  kNonFiscalDiscount,
  kChange,
  kConfiguredF1,   // generation 3: the configuration's totals of the non-taxed codes
  kConfiguredI1,
  kConfiguredN1,
  kConfiguredFS1,
  kConfiguredIS1,
  kConfiguredNS1,
  kCount,
};

constexpr int kMfdDayTotalSlots = 19;

struct stMfdDayTotalLayout {
  int iSlots;
  int aiPosition[static_cast<int>(eMfdDayTotal::kCount)];  // -1 where the generation keeps none
};

constexpr int kMfdLegendTexts = 18;
constexpr int kMfdLegendTextSlot = 10;

struct stMfdAccounts {
  stTaxRateEntry aTax[kMfdTaxRates];
  stStagedAdjustment aStaged[kMfdTaxRates];
  int64_t allDay[kMfdDayTotalSlots];
  // The current coupon's tax legend: "code=rr,rr%" texts and which rates it holds.
  char aszLegend[kMfdLegendTexts][kMfdLegendTextSlot];
  int32_t iLegendCount;
  uint8_t abInLegend[kMfdTaxRates];
  uint8_t bIssqnDiscountAllowed;  // discounts may fall on ISSQN rates
  int64_t llPriceScale;           // 10 to the price decimals of the user's configuration
};

// The data of a generation that is not the dispatch table.
struct stMfdGenerationData {
  stMfdCounterLayout counters;
  bool bGeneration3;
  int iNearFullCrz;      // a CRZ above it makes the memory notice say the memory is nearly full
  stMfdDayTotalLayout dayTotals;
  int iItemTable;        // entries of the coupon's item table
  int iCompanyLineSize;  // bytes of a company line with its terminator
  int iFurtherTexts;     // further identification texts of the company sub-template
  // Names the loop gives the first entries of the tables (null: left as they are).
  const char* szPaymentMeans1;
  const char* szNonFiscal1;
  const char* szNonFiscal2;
  const char* szReport1;
};

}  // namespace norvane
