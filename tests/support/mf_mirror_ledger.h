// The fiscal-memory reading worked out from a dump builder's ledger, written from the reading's
// rules and sharing nothing with the feeders: the sections other than the reductions as their
// records, and the reductions section (every reduction in range, not simplified) as the calls
// it must make, in order.
#pragma once

#include <cstdint>
#include <functional>

#include "mirror/mirror_lmf_records.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {

struct stLedgerSections {
  int32_t lGnf = 0, lCrz = 0, lCro = 0, lCfd = 0, lCancelled = 0, lAttempts = 0;
  stLmfRestarts restarts{};
  stLmfRestartsC interventions{};
  stLmfDetailTapes tapes{};
  stLmfUser users[kLmfUsers] = {};
  stLmfGeneralData general{};
};

stLedgerSections LedgerSections(const CMfScenario& s);

// The reductions section of a reading whose range takes every reduction, in the record types of
// the layout (stLmfReduction, stLmfMonthTotal, stLmfPeriodTotal or their C forms).
template <class Reduction, class Month, class Period>
struct stLedgerReductionCalls {
  std::function<void(int32_t iUser, int32_t iContinued)> header;
  std::function<void(int32_t iDay, int32_t iCrz, const Reduction&)> line;
  std::function<void(int32_t iDay, int32_t iCrz, Month&)> month;
  std::function<void(Period&)> period;
};

void LedgerReductions(const CMfScenario& s,
                      const stLedgerReductionCalls<stLmfReduction, stLmfMonthTotal, stLmfPeriodTotal>& calls);
void LedgerReductions(const CMfScenario& s,
                      const stLedgerReductionCalls<stLmfReductionC, stLmfMonthTotalC, stLmfPeriodTotalC>& calls);

}  // namespace norvane::test
