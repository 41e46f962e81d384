// A whole generation run of a fiscal-run scenario driven through a file generator's record
// operations in the order the fiscal-memory readers, the detail-tape parsers and the memory run
// send them. The feeders' own tests compare what they send with what this sends (through the
// recording generator), and the generator's tests read the files it makes back through the
// checker.
//
// The fiscal memory: user number, identification ("MF"), E04, E06, E07, E09, per reduction E10,
// its record and totalisers and the period, E22 for generation 4, E11 for the others; then the
// period is reset for the detail tape, and the fiscal-memory reading's sections follow. The
// detail tape: identification ("MFD", then "RZ "), the
// Sintegra company and records 10 and 11, C400; per day the documents in printed order (coupons
// with their items, adjustments, cancellations and payments, vouchers with their items, the
// other documents), a coupon cancelled by a later cancellation with its remote-document entry, a
// voided change of payment, and at the Z reduction E17 and E18, the reduction slot and the
// period, 60M and 60A, the SPED reduction registers and the day close (60D, 60I, a new 60I). The
// taxpayer comes last, as the memory run gives it. Each document's mirror and XML records
// (support/run_feeder_mirror.h) come after its other records.
#pragma once

#include <functional>
#include <string>

#include "support/fiscal_run_scenario.h"
#include "writers/fiscal_file_generator.h"

namespace norvane::test {

struct stRunFeedOptions {
  bool bFiscalMemory = true;
  bool bDetailTape = true;
  bool bMirrorXml = true;     // the reading's sections and the documents' mirror and XML records
  std::string sState = "SP";  // the state given to SpedSetConfig; "BA" asks for C495
  // Called before the detail tape's first day and after each day with its index (for the
  // benchmark's timing).
  std::function<void()> daysStart;
  std::function<void(size_t)> dayFed;
};

// What the memory run sets before the outputs are opened: the Ato COTEPE layout and summary
// flags and the PAF-ECF developer.
void FeedRunConfiguration(CFiscalFileGenerator& g, const stFiscalRun& run, bool bLaterLayout);
// Everything between iOpenOutputs and iCloseOutputs.
void FeedRun(CFiscalFileGenerator& g, const stFiscalRun& run, const stRunFeedOptions& options = {});
// The day number of a "YYYYMMDD" date.
int32_t RunDayNumber(const std::string& sYmd);

}  // namespace norvane::test
