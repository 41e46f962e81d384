// A day of the fiscal-run scenario recorded into a journal through the recording operations, with
// the arguments and in the order the printer operations use them, so that the journal's files can
// be read back against the same scenario the writers are proven with:
// - AddScenarioDay: the day opening (date, header, expected Z counter), the PAF-ECF developer
//   block, every document as the ticket, voucher and report operations record it (a coupon's
//   items with their adjustments and cancellations, its subtotal adjustments in their order, its
//   payments and reversals, its close; a cancellation document marks the coupon before it; a
//   voucher closes with its "CN" totaliser; "LX", "RG" and the like as totalisers), and the Z
//   reduction's keyed totals and "RZ";
// - PrepareScenarioGeneration: what the next day opening stores in the journal object before it
//   generates (the reduction's totals, the counters, the PAF code, the basic software's and the
//   user's dates, the ISS-discount flag, the printer family) and the Sintegra company data.
// The printer prints a cancellation document of its own, which the journal does not record; a
// coupon cancelled later must be the journal's current document (the one just closed) when its
// cancellation comes, as the journal can mark only that one. A change of payment means (a voided
// payment) is not recorded here. Either throws std::invalid_argument.
#pragma once

#include <cstddef>
#include <string>

#include "journal/fiscal_journal.h"
#include "support/fiscal_run_scenario.h"
#include "support/journal_day_builder.h"

namespace norvane::test {

void AddScenarioDay(CJournalDayBuilder& day, const stFiscalRun& run, size_t nDay);
void PrepareScenarioGeneration(CFiscalJournal& journal, const stFiscalRun& run, size_t nDay,
                               const std::string& sPafCode = "");

// The tax text the sale operations record for a scenario's code: "01T1800" as it is, "F1" as
// "F1 ", "IS1" as "IS1 ".
std::string JournalTaxOf(const std::string& sTaxCode);

}  // namespace norvane::test
