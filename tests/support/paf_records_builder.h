// The PAF-ECF records made from a fiscal-run scenario: the identification the PAF-ECF writer
// takes (with the user's IE) and the software house and program.
#pragma once

#include "support/fiscal_run_scenario.h"
#include "writers/paf_writer.h"

namespace norvane::test {

stPafIdentRecord PafIdentRecord(const stFiscalRun& run);
stPafDeveloperRecord PafDeveloperRecord(const stFiscalRun& run);

}  // namespace norvane::test
