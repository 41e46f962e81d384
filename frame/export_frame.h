// The frame of an exported call: "HLI" lines, begin step, operation, end step, "HLO" line and
// the closing lines. Nothing thrown inside may cross the C interface.
#pragma once

#include "frame/norvane_app.h"

#define NORVANE_EXPORT extern "C" __attribute__((visibility("default")))
// Another exported name for the same function (same address).
#define NORVANE_ALIAS(target) __attribute__((visibility("default"), alias(#target)))

namespace norvane {

// A text argument or output as the log shows it: a null pointer logs as empty.
inline const char* LogText(const char* sz) { return sz ? sz : ""; }
// A yes/no flag as the log shows it.
inline char LogFlag(int b) { return b ? 'T' : 'F'; }

// The standard frame. logArgs writes the argument line (or nothing), op runs the operation,
// logResult writes the "HLO" line for the result.
template <class LogArgs, class Op, class LogResult>
int RunStandardCall(CNorvaneApp& app, const char* szCanonicalName, int iBeginFlag, LogArgs logArgs,
                    Op op, LogResult logResult) {
  int iResult = 1;
  try {
    app.validator.ReleaseCopies();
    app.LogCallName(szCanonicalName);
    logArgs();
    iResult = app.iBeginOperation(iBeginFlag);
    if (iResult == 0) {
      iResult = op();
      app.iEndCommand();
    }
    logResult(iResult);
    app.LogOperationEnd(iResult);
  } catch (...) {
    app.LogText("Falha interna");
    iResult = 1;
  }
  return iResult;
}

}  // namespace norvane
