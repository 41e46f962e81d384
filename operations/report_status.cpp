/*
 * Turns a failed report result into 28 when the last recorded status holds both a printing-error
 * return code and one of two printer status bits, so it has to run while that status is still the
 * report's own.
 */
#include "operations/report_status.h"

#include "frame/norvane_app.h"

namespace norvane {

namespace {

constexpr int kBusyResult = 28;
constexpr int32_t kPrinterStatusNeedsRetry = 0x0002 | 0x2000;

bool bIsPrintingError(int32_t iReturnCode) {
  return (iReturnCode >= 0x0001 && iReturnCode <= 0x0003) ||
         (iReturnCode >= 0x0301 && iReturnCode <= 0x0305) || iReturnCode == 0x030D;
}

}  // namespace

int iAdjustReportStatus(CNorvaneApp& app, int iResult) {
  if (!app.bStatusFixups || iResult == 0 || iResult == kBusyResult) return iResult;
  const stLastStatus& status = app.LastStatus();
  if (!bIsPrintingError(status.iReturnCode)) return iResult;
  app.LogText("Printing error detected");
  // Either bit is enough: 0x2000 alone goes on to 28, while 0x0080 alone leaves the result as it
  // came.
  if ((status.iPrinterStatus & kPrinterStatusNeedsRetry) == 0) return iResult;
  app.LogText("Status 0x0002 OR 0X2000 -> need return 28 and clear last command error");
  app.SetCommandStatus(kBusyResult, {});
  return kBusyResult;
}

}  // namespace norvane
