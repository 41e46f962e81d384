// The frame kinds of the exported calls, each written once.
#include "frame/export_frame.h"

#include "frame/clock_routines.h"
#include "frame/exports/export_calls.h"
#include "frame/return_messages.h"
#include "link/command.h"
#include "operations/operation_support.h"
#include "operations/report_status.h"
#include "platform/env.h"

namespace norvane {

namespace {

constexpr uint32_t kZPauseMs = 500;
constexpr size_t kStatusMessageSize = kErrorMessageSize;
constexpr char kClassicSetRefusal[] =
    "Funcao do conjunto de comandos QRT/ECF recusada: a impressora usa o conjunto classico; "
    "nada enviado";

// Whether a frame's call reports the status record, and so keeps the previous call's values;
// and whether a refused root it met is its own failure (kOwn) or not (kOwnRootFree).
enum class eRecordAtStart : uint8_t { kOwn, kOwnRootFree, kKeepPrevious };

// Every frame runs inside this: the validator's copies of the previous call are released, the
// call's record is started (and ended with the root's refusal, when it met one), and nothing
// thrown leaves the library.
template <class Body>
int Guarded(CNorvaneApp& app, Body body, eRecordAtStart eStart = eRecordAtStart::kOwn) {
  try {
    app.validator.ReleaseCopies();
    app.StartCallRecord(eStart == eRecordAtStart::kKeepPrevious);
    const int iResult = body();
    if (eStart == eRecordAtStart::kOwn) app.RecordRootRefusal(iResult);
    return iResult;
  } catch (...) {
    try {
      app.LogText("Falha interna");
    } catch (...) {
    }
    return 1;
  }
}

// The operation, after which the call's cause of failure is taken.
int RunOperation(CNorvaneApp& app, const stCall& call, stCallFlow& flow) {
  const int iResult = call.operation(flow);
  app.NoteOperationEnd();
  return iResult;
}

void EmptyOutputs(const stCall& call) {
  for (char* pszOutput : call.outputs) {
    if (pszOutput != nullptr) pszOutput[0] = '\0';
  }
}

void LogNameAndArguments(CNorvaneApp& app, const stCall& call) {
  app.LogCallName(call.szName);
  call.logArguments();
}

int Returned(const stCallFlow& flow, int iResult) {
  return flow.bReturnOverride ? flow.iReturned : iResult;
}

// The tail shared by the frames that end with the end step, the "HLO" line and the closing
// lines, honouring what the operation asked of its frame.
int EndResultAndClosing(CNorvaneApp& app, const stCall& call, const stCallFlow& flow,
                        int iResult, bool bRanOperation) {
  if (bRanOperation && flow.bClosingBeforeEnd) {
    app.LogFailureCause(iResult);
    if (!flow.bNoResultLine) call.logResult(iResult);
    if (!flow.bNoClosing) app.LogOperationEnd(iResult);
    app.iEndCommand();
    return Returned(flow, iResult);
  }
  if (bRanOperation) app.iEndCommand();
  app.LogFailureCause(iResult);
  if (!flow.bNoResultLine) call.logResult(iResult);
  if (!flow.bNoClosing) app.LogOperationEnd(iResult);
  return Returned(flow, iResult);
}

// Name, arguments, begin with iBeginFlag, operation, end, "HLO", closing lines.
int BeginOperationEnd(CNorvaneApp& app, const stCall& call, int iBeginFlag) {
  EmptyOutputs(call);
  LogNameAndArguments(app, call);
  stCallFlow flow;
  int iResult = app.iBeginOperation(iBeginFlag);
  if (iResult != 0) return EndResultAndClosing(app, call, flow, iResult, false);
  iResult = RunOperation(app, call, flow);
  return EndResultAndClosing(app, call, flow, iResult, true);
}

// The report-status adjustment of the report, Z and reading frames.
int Adjusted(CNorvaneApp& app, int iResult) { return iAdjustReportStatus(app, iResult); }

int ZFrameBody(CNorvaneApp& app, const stCall& call, bool bPause) {
  EmptyOutputs(call);
  LogNameAndArguments(app, call);
  stCallFlow flow;
  int iResult = app.iBeginOperation(1);
  if (iResult == 0) {
    iResult = RunOperation(app, call, flow);
    app.LogText(flow.szTrace);
    app.iEndCommand();
  }
  iResult = Adjusted(app, iResult);
  app.LogFailureCause(iResult);
  call.logResult(iResult);
  app.LogOperationEnd(iResult);
  if (bPause) vWaitTicks(kZPauseMs);
  return iResult;
}

int NoBeginBody(CNorvaneApp& app, const stCall& call, bool bClosing) {
  EmptyOutputs(call);
  LogNameAndArguments(app, call);
  // No begin step stamps the start here: without this "Exec:" would count from the previous
  // call's start, or from the machine's start on a first call.
  app.dwBeginTick = Env()->TickCount();
  stCallFlow flow;
  int iResult = RunOperation(app, call, flow);
  app.LogFailureCause(iResult);
  if (!flow.bNoResultLine) call.logResult(iResult);
  if (bClosing && !flow.bNoClosing) app.LogOperationEnd(iResult);
  return Returned(flow, iResult);
}

int LateBeginBody(CNorvaneApp& app, const stCall& call, int iBeginFlag) {
  int iResult = app.iBeginOperation(iBeginFlag);
  if (iResult != 0) return iResult;
  EmptyOutputs(call);
  LogNameAndArguments(app, call);
  stCallFlow flow;
  iResult = RunOperation(app, call, flow);
  app.LogFailureCause(iResult);
  if (!flow.bNoResultLine) call.logResult(iResult);
  if (!flow.bNoClosing) app.LogOperationEnd(iResult);
  app.iEndCommand();
  return Returned(flow, iResult);
}

// The begin step of the two state queries: what its set-up asks the printer (the serial
// number, the family) is not what they report, so the record comes out as it went in, the
// previous call's parameter error and return code included, whether the step failed or not.
int iStatusBeginStep(CNorvaneApp& app) {
  const stLastStatus kept = app.LastStatus();
  const int iResult = app.iBeginOperation(1);
  // The cause line names what the step met, not the record put back.
  if (iResult != 0) app.NoteOperationEnd();
  app.RestoreStatus(kept);
  return iResult;
}

// The frame log's level follows the Log setting again; its folder stays as it was.
void RestoreLinkLog(CNorvaneApp& app) { app.SetLinkLogFolder(nullptr, app.LogMode()); }

}  // namespace

int32_t ArgumentNumber(const char* sz) { return sz != nullptr ? iNumberOf(sz) : 0; }

int64_t ArgumentAmount(const char* sz) { return sz != nullptr ? llNumberOf(sz) : 0; }

int32_t ArgumentLength(const char* sz) {
  if (sz == nullptr) return 0;
  const size_t nLength = std::strlen(sz);
  return nLength > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(nLength);
}

int StandardFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] { return BeginOperationEnd(app, call, 1); });
}

int PrinterFreeFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] { return BeginOperationEnd(app, call, 0); });
}

int RootFreeFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] { return BeginOperationEnd(app, call, 0); },
                 eRecordAtStart::kOwnRootFree);
}

int PrinterFreeNoEndFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    EmptyOutputs(call);
    LogNameAndArguments(app, call);
    stCallFlow flow;
    int iResult = app.iBeginOperation(0);
    if (iResult == 0) iResult = RunOperation(app, call, flow);
    app.LogFailureCause(iResult);
    if (!flow.bNoResultLine) call.logResult(iResult);
    if (!flow.bNoClosing) app.LogOperationEnd(iResult);
    return Returned(flow, iResult);
  });
}

int ReportFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    EmptyOutputs(call);
    LogNameAndArguments(app, call);
    stCallFlow flow;
    int iResult = app.iBeginOperation(1);
    if (iResult == 0) {
      iResult = RunOperation(app, call, flow);
      app.iEndCommand();
    }
    iResult = Adjusted(app, iResult);
    app.LogFailureCause(iResult);
    call.logResult(iResult);
    app.LogOperationEnd(iResult);
    return iResult;
  });
}

int ZFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] { return ZFrameBody(app, call, false); });
}

int ZPauseFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] { return ZFrameBody(app, call, true); });
}

int ReadingFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    EmptyOutputs(call);
    LogNameAndArguments(app, call);
    stCallFlow flow;
    int iResult = app.iBeginOperation(1);
    if (iResult != 0) {
      iResult = Adjusted(app, iResult);
      app.LogFailureCause(iResult);
      app.LogFormatted("HLO {\"%d\"}", iResult);
      app.LogOperationEnd(iResult);
      return iResult;
    }
    const int iOperationResult = RunOperation(app, call, flow);
    app.iEndCommand();
    iResult = Adjusted(app, iOperationResult);
    app.LogFailureCause(iResult);
    // The line shows the operation's own result, written after the end step (which changes
    // neither the result nor the outputs the line shows).
    call.logResult(iOperationResult);
    app.LogOperationEnd(iResult);
    return iResult;
  });
}

int BufferLineFirstFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    const char* szBuffer = call.outputs.empty() ? nullptr : call.outputs[0];
    app.LogFormatted("buffer {\"%s\"}", LogText(szBuffer));
    return BeginOperationEnd(app, call, 1);
  });
}

int BufferLineAfterFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    EmptyOutputs(call);
    app.LogCallName(call.szName);
    const char* szBuffer = call.outputs.empty() ? nullptr : call.outputs[0];
    app.LogFormatted("buffer {\"%s\"}", LogText(szBuffer));
    call.logArguments();
    stCallFlow flow;
    int iResult = app.iBeginOperation(1);
    if (iResult != 0) return EndResultAndClosing(app, call, flow, iResult, false);
    iResult = RunOperation(app, call, flow);
    return EndResultAndClosing(app, call, flow, iResult, true);
  });
}

int StatusMessageFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    EmptyOutputs(call);
    LogNameAndArguments(app, call);
    stCallFlow flow;
    int iResult = 0;
    if (bStateQueryReachesPrinter(app)) {
      iResult = iStatusBeginStep(app);
    } else {
      // Without a port the begin step's set-up could only fail; the query finds no port.
      app.dwBeginTick = Env()->TickCount();
    }
    if (iResult == 0) {
      iResult = RunOperation(app, call, flow);
      app.iEndCommand();
    }
    // Outputs 3 and 4: the return code as read, and its message.
    if (call.outputs.size() >= 4 && call.outputs[3] != nullptr) {
      iGetErrorMessage(LogText(call.outputs[2]), call.outputs[3], kStatusMessageSize);
    }
    app.LogFailureCause(iResult);
    call.logResult(iResult);
    app.LogOperationEnd(iResult);
    return iResult;
  }, eRecordAtStart::kKeepPrevious);
}

int StatusFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    // Without a port the begin step's set-up could only fail, and would write over the very
    // record the caller asks for.
    if (!bStateQueryReachesPrinter(app)) return NoBeginBody(app, call, true);
    EmptyOutputs(call);
    LogNameAndArguments(app, call);
    stCallFlow flow;
    int iResult = iStatusBeginStep(app);
    if (iResult != 0) return EndResultAndClosing(app, call, flow, iResult, false);
    iResult = RunOperation(app, call, flow);
    return EndResultAndClosing(app, call, flow, iResult, true);
  }, eRecordAtStart::kKeepPrevious);
}

int ReprintFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    EmptyOutputs(call);
    LogNameAndArguments(app, call);
    stCallFlow flow;
    int iResult = app.iBeginOperation(1);
    if (iResult == 0) {
      iResult = RunOperation(app, call, flow);
      app.iEndCommand();
    }
    app.LogFailureCause(iResult);
    call.logResult(iResult);
    if (app.LogMode() == 2) {
      if (iResult != 0) app.log.KeepTemp();
      else app.log.DiscardTemp();
    }
    app.LogOperationEnd(iResult);
    return iResult;
  });
}

int NoBeginFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] { return NoBeginBody(app, call, true); });
}

int NoBeginNoClosingFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] { return NoBeginBody(app, call, false); });
}

int WindowFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    LogNameAndArguments(app, call);
    // The call's own time: no begin step stamps it here.
    app.dwBeginTick = Env()->TickCount();
    stCallFlow flow;
    int iResult = RunOperation(app, call, flow);
    app.LogFailureCause(iResult);
    app.LogText("HLO {}");
    // Given the log mode, the closing lines keep these lines in mode 2 whatever the result.
    app.LogOperationEnd(app.LogMode());
    return iResult;
  });
}

int SilentFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    EmptyOutputs(call);
    int iResult = app.iBeginOperation(1);
    if (iResult != 0) return iResult;
    stCallFlow flow;
    iResult = RunOperation(app, call, flow);
    app.iEndCommand();
    return Returned(flow, iResult);
  });
}

int LateBeginFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] { return LateBeginBody(app, call, 1); });
}

int LatePrinterFreeFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] { return LateBeginBody(app, call, 0); });
}

int DeleteFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    EmptyOutputs(call);
    LogNameAndArguments(app, call);
    int iResult = app.iBeginOperation(1);
    if (iResult != 0) {
      app.LogFailureCause(iResult);
      return iResult;
    }
    stCallFlow flow;
    iResult = RunOperation(app, call, flow);
    app.LogFailureCause(iResult);
    if (!flow.bNoResultLine) call.logResult(iResult);
    app.iEndCommand();
    return Returned(flow, iResult);
  });
}

int ReopenFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    EmptyOutputs(call);
    LogNameAndArguments(app, call);
    // The call's own time: no begin step stamps it here.
    app.dwBeginTick = Env()->TickCount();
    stCallFlow flow;
    int iResult = app.iReopenPortForCommand();
    if (iResult != 0) return EndResultAndClosing(app, call, flow, iResult, false);
    iResult = RunOperation(app, call, flow);
    return EndResultAndClosing(app, call, flow, iResult, true);
  });
}

int DirectFrame(CNorvaneApp& app, const stCall& call) {
  // The log line, the message of a code and the like run between a failure and the status
  // query: they leave the record as they found it.
  return Guarded(app, [&] {
    stCallFlow flow;
    return Returned(flow, RunOperation(app, call, flow));
  }, eRecordAtStart::kKeepPrevious);
}

int LinkLogOffSilentFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    EmptyOutputs(call);
    app.SetLinkLogFolder(nullptr, 0);
    stCallFlow flow;
    int iResult = app.iBeginOperation(1);
    if (iResult == 0) {
      iResult = RunOperation(app, call, flow);
      app.iEndCommand();
    }
    RestoreLinkLog(app);
    return Returned(flow, iResult);
  });
}

int LinkLogOffFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    EmptyOutputs(call);
    LogNameAndArguments(app, call);
    app.SetLinkLogFolder(nullptr, 0);
    stCallFlow flow;
    int iResult = app.iBeginOperation(1);
    if (iResult == 0) {
      iResult = RunOperation(app, call, flow);
      app.iEndCommand();
    }
    RestoreLinkLog(app);
    app.LogFailureCause(iResult);
    call.logResult(iResult);
    return Returned(flow, iResult);
  });
}

int QrtEcfFrame(CNorvaneApp& app, const stCall& call) {
  return Guarded(app, [&] {
    LogNameAndArguments(app, call);
    int iResult = app.iBeginOperation(1);
    if (iResult == 0) {
      if (iIsClassicProtocol() != 0) {
        app.LogText(kClassicSetRefusal);
        iResult = 1;
        if (app.bPerCommandPort) app.iClosePort();
      } else {
        stCallFlow flow;
        iResult = RunOperation(app, call, flow);
        app.iEndCommand();
      }
    }
    app.LogFailureCause(iResult);
    call.logResult(iResult);
    app.LogOperationEnd(iResult);
    return iResult;
  });
}

}  // namespace norvane
