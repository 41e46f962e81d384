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

// The data of a generation that is not the dispatch table.
struct stMfdGenerationData {
  stMfdCounterLayout counters;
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
