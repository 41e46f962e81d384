// The result the report exports pass on after a fiscal report.
#pragma once

namespace norvane {

class CNorvaneApp;

// While the status fix-ups are on, a printing error with the printer reporting paper or
// mechanism trouble becomes 28 (busy), recorded as that link result; any other result passes.
int iAdjustReportStatus(CNorvaneApp& app, int iResult);

}  // namespace norvane
