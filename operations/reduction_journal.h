// What the collection before a Z reduction has for the journal: the non-fiscal and payment
// totals and the "RZ" totaliser, kept until the printer has accepted the reduction, so that a
// refused reduction leaves nothing in the journal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norvane {

class CNorvaneApp;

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
};

// Hands the kept records to the journal in the collection's order.
void WriteReductionJournal(CNorvaneApp& app, const stReductionJournal& records);

}  // namespace norvane
