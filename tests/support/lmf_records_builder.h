// The sections of a fiscal-run scenario's fiscal-memory reading, filled as the fiscal-memory
// readers fill them from the dump's record files: the header counters, the restarts (layout C:
// the interventions, by CRO), one detail tape a day, the one user with the grand total of its
// reductions, the reductions section and the general data. Records are cleared, then filled.
//
// The reductions section is walked as the readers walk it: newest reduction first, a month total
// when the month changes (range-tested with the day and CRZ of the reduction before) and at the
// user's end, then the user's period total; a reduction counts in the totals only when it lies in
// the range, and the user's heading comes at the first reduction in range (with the section
// title) or, when none is, alone with an empty period total at the end. The range test is the
// caller's: the readers ask the generator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "mirror/mirror_lmf_records.h"
#include "support/fiscal_run_scenario.h"

namespace norvane::test {

// The users list as the sections take it.
struct stLmfUsers {
  stLmfUser aUsers[kLmfUsers];
};

// One call of the reductions section, in the readers' order.
struct stLmfStep {
  enum eKind { kHeader, kReduction, kMonthTotal, kPeriodTotal };
  eKind kind = kHeader;
  int32_t iDay = 0, iCrz = 0;         // reduction and month total: what the range test takes
  int32_t iUser = 0, iContinued = 0;  // heading
  size_t nRecord = 0;                 // index in the list of its kind
};

struct stLmfReading {
  char cLayout = 'A';  // 'A', 'B' for generation code 3, 'C' for code 4
  // Header: the newest reduction's CRZ, the newest restart's CRO, the detail tapes printed;
  // layout C adds the non-fiscal counter, the cancelled coupons and the replacement attempts.
  int32_t iGnf = 0, iCrz = 0, iCro = 0, iCfd = 0, iCancelledCoupons = 0, iSbAttempts = 0;
  int32_t iSimplified = 0;
  std::unique_ptr<stLmfRestarts> restarts;    // layouts A and B
  std::unique_ptr<stLmfRestartsC> restartsC;  // layout C
  std::unique_ptr<stLmfDetailTapes> tapes;
  std::unique_ptr<stLmfUsers> users;  // layouts A and B; layout C has no users section
  std::unique_ptr<stLmfGeneralData> general;
  std::vector<stLmfStep> steps;
  // Layouts A and B, and C.
  std::vector<stLmfReduction> reductions;
  std::vector<stLmfMonthTotal> months;
  std::vector<stLmfPeriodTotal> periods;
  std::vector<stLmfReductionC> reductionsC;
  std::vector<stLmfMonthTotalC> monthsC;
  std::vector<stLmfPeriodTotalC> periodsC;
};

// bInRange(day, CRZ): whether a reduction lies in the reading's range. iSimplified nonzero
// leaves the reduction lines out (headings and totals stay).
stLmfReading LmfReading(const stFiscalRun& run, int32_t iGenerationCode,
                        const std::function<bool(int32_t, int32_t)>& bInRange, int32_t iSimplified = 0);

}  // namespace norvane::test
