// The detail tape's documents of a fiscal run fed to the Ato COTEPE writer in the order the
// parsers send them: a document's items are staged as registered and then adjusted, its header
// and payments staged at its end, marks and reversals applied while it is pending, and the
// pending documents flushed when the next document begins and when the day's stream ends. A
// cancellation document marks the pending coupon it cancels and names it in the remote-document
// list; a voided change of payment goes to the change-of-payment list. Each Z reduction brings
// its non-fiscal totalisers (E17) and payment means (E18).
#pragma once

#include "support/fiscal_run_scenario.h"
#include "writers/cotepe_writer.h"

namespace norvane::test {

// The header registers and the reductions of a run of type 3: the fiscal memory, then the
// detail tape.
void FeedCotepeRun(CCotepeWriter& w, const stFiscalRun& run);
void FeedCotepeDocuments(CCotepeWriter& w, const stFiscalRun& run);

}  // namespace norvane::test
