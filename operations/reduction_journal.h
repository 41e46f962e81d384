// What the collection before a Z reduction has for the journal: the non-fiscal and payment
// totals and the "RZ" totaliser, kept until the printer has accepted the reduction, so that a
// refused reduction leaves nothing in the journal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norvane {

class CNorvaneApp;
struct stReductionData;

struct stReductionJournal {
  struct stTotal {
    std::string sName;
    int64_t llAmount = 0;
  };
  int32_t iReduction = 0;              // the reduction's number (the stored counter 2)
  std::vector<stTotal> nonFiscal;      // UpsertNonFiscalTotal, in table order
  std::vector<stTotal> payments;       // UpsertPaymentTotal, "TROCO" last
  bool bTotaliser = false;             // the "RZ" totaliser, written last
  int32_t aiNumbers[5] = {};
  std::string sDate;                   // YYYYMMDD
  std::string sTime;                   // HHMMSS
  int64_t llGrossSale = 0;             // the day's gross sale, before the reduction
  // What the collection before the reduction could not read, each the first query that
  // failed ("" when nothing failed): of the record (LReductionData.dat), of the day's files
  // (the journal's keyed totals, lost once the printer zeroes them), and the counters, which
  // the read after the reduction gives again.
  std::string sRecordMissing;
  std::string sFilesMissing;
  bool bCountersMissing = false;
  // The clock did not answer before the reduction: the "RZ" totaliser waits for it after.
  bool bClockMissing = false;
};

// The clock read after the reduction when it failed before it: the "RZ" totaliser then takes
// it; when it fails again the day's files are missing it.
void ReadClockAfterReduction(CNorvaneApp& app, stReductionJournal& journal);

// The counters read after the reduction in place of those that failed before it: the
// reduction's own COO and CRZ as they now stand, the others as they were. The journal's
// records take the reduction's number from them.
void FillCountersAfterReduction(std::string_view sCounters, stReductionData& record,
                                stReductionJournal& journal);

// The journal's day held against the printer's figures the reduction read (the record and the
// collection's payment totals and gross sale): "" when it agrees, else the first disagreement,
// the day then marked so that no file is made of it (reduction_reconcile.cpp).
std::string DayDisagreement(CNorvaneApp& app, const stReductionData& record,
                            const stReductionJournal& journal);

// The payment table as the Z holds the day against it (payment_tables.cpp): 0 with its rows;
// 1 with sWhy when an entry could not be read. An entry the printer answers as not programmed
// is no form; any other refusal is a query that failed, never a form the table lacks.
int iPaymentTableForDay(CNorvaneApp& app, std::string& sTable, std::string& sWhy);

// Hands the kept records to the journal in the collection's order.
void WriteReductionJournal(CNorvaneApp& app, const stReductionJournal& records);

}  // namespace norvane
