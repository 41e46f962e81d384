// The frames of the exported calls. Every exported function is a thin wrapper that hands its
// lines, its operation and its outputs to one frame kind; each kind is written once here and
// in frame/exports/frames.cpp. Nothing thrown inside may cross the C interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "frame/norvane_app.h"

namespace norvane {

// ---- How arguments and outputs show in the log ----

// A text argument or output: a null pointer logs as empty.
inline const char* LogText(const char* sz) { return sz ? sz : ""; }
// An output the call may leave as the caller gave it (documented as at least nSize bytes, so
// perhaps unterminated): its text up to a zero byte within those bytes.
inline std::string LogTextWithin(const char* sz, size_t nSize) {
  return sz != nullptr ? std::string(sz, strnlen(sz, nSize)) : std::string();
}
// A yes/no flag: T or F.
inline char LogFlag(int b) { return b ? 'T' : 'F'; }
// A flag the operation writes through a pointer: T when it holds non-zero, F also for null.
inline char LogFlagAt(const int* pi) { return pi != nullptr && *pi != 0 ? 'T' : 'F'; }
// An int the operation writes through a pointer; null logs as 0.
inline int LogIntAt(const int* pi) { return pi != nullptr ? *pi : 0; }

// ---- How the newer command set's text arguments reach their operations ----

// A number written as text: leading blanks, an optional sign, the digits up to the first other
// character, saturating at the 32-bit (or, for amounts, 64-bit) limits; 0 for a text without
// digits and for null.
int32_t ArgumentNumber(const char* sz);
int64_t ArgumentAmount(const char* sz);
// The bytes before the terminator, 0 for null.
int32_t ArgumentLength(const char* sz);

// A secret (key material, an enable text) is logged by its length only.
struct stSecretLength {
  char sz[40];
};
inline stSecretLength LogSecret(const char* szSecret) {
  stSecretLength text;
  std::snprintf(text.sz, sizeof text.sz, "(%zu caracteres)",
                szSecret != nullptr ? std::strlen(szSecret) : static_cast<size_t>(0));
  return text;
}

// ---- What an operation may change in its frame ----

struct stCallFlow {
  bool bNoResultLine = false;      // this path writes no "HLO" line
  bool bNoClosing = false;         // nor the closing lines
  bool bClosingBeforeEnd = false;  // the closing lines come before the end step
  bool bReturnOverride = false;    // the call returns iReturned, whatever the result logged
  int iReturned = 0;
  char szTrace[1024] = "";         // the trace line of the Z frame
};

// A non-owning reference to a callable, valid for the duration of one call.
template <class Signature>
class CFunctionRef;

template <class R, class... A>
class CFunctionRef<R(A...)> {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, CFunctionRef>)
  CFunctionRef(F&& f)  // NOLINT: implicit on purpose, lambdas pass straight in
      : m_pObject(const_cast<void*>(static_cast<const void*>(&f))),
        m_pfnCall([](void* pObject, A... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(pObject))(std::forward<A>(args)...);
        }) {}
  R operator()(A... args) const { return m_pfnCall(m_pObject, std::forward<A>(args)...); }

 private:
  void* m_pObject;
  R (*m_pfnCall)(void*, A...);
};

// One call as the wrapper hands it to its frame.
struct stCall {
  const char* szName;                     // the logged name, after "HLI "
  std::span<char* const> outputs;         // emptied before the first log line
  CFunctionRef<void()> logArguments;      // the argument line, or nothing
  CFunctionRef<int(stCallFlow&)> operation;
  CFunctionRef<void(int)> logResult;      // the "HLO" line for a result
};

// ---- The frame kinds ----
// Unless a kind says otherwise: clear the previous call's parameter error, empty the outputs,
// log the name and the argument line, run the begin step with 1 (a non-zero value is the
// result), the operation and the end step, log the cause of a failure (LogFailureCause) and
// the "HLO" line, then the closing lines (LogOperationEnd).

int StandardFrame(CNorvaneApp& app, const stCall& call);
// Begin step with 0: no port and no printer set-up.
int PrinterFreeFrame(CNorvaneApp& app, const stCall& call);
// The same for a call that needs nothing under the root: a refused root met on the way (the
// begin step's save of the EAD setting) is not recorded as its failure.
int RootFreeFrame(CNorvaneApp& app, const stCall& call);
// Begin step with 0 and no end step.
int PrinterFreeNoEndFrame(CNorvaneApp& app, const stCall& call);
// The standard frame whose result, also a begin failure, passes through the report-status
// adjustment before the "HLO" line.
int ReportFrame(CNorvaneApp& app, const stCall& call);
// The Z reduction: after the operation its trace text is logged as one line; the result is
// adjusted as in the report frame. The pause form waits 500 ms after the closing lines.
int ZFrame(CNorvaneApp& app, const stCall& call);
int ZPauseFrame(CNorvaneApp& app, const stCall& call);
// The fiscal-memory reading: the "HLO" line is formatted from the operation's own result (a
// begin failure logs "HLO {\"%d\"}"), written after the end step and the adjustment.
int ReadingFrame(CNorvaneApp& app, const stCall& call);
// Queries that log "buffer {...}" with their one output: as handed in, before the name line
// (the output emptied after it); or emptied, after the name line.
int BufferLineFirstFrame(CNorvaneApp& app, const stCall& call);
int BufferLineAfterFrame(CNorvaneApp& app, const stCall& call);
// The status query that also answers the message of the return code it read (outputs 3 and
// 4), after the end step, whatever the result.
int StatusMessageFrame(CNorvaneApp& app, const stCall& call);
// The standard frame of the status query: as this one and the one above report the status
// record, they keep the previous call's parameter error, which every other frame clears at
// its start. With no port open (and no per-command reopening) it runs as the no-begin frame.
int StatusFrame(CNorvaneApp& app, const stCall& call);
// The standard frame that, in log mode 2, keeps or drops the call's lines after the "HLO"
// line.
int ReprintFrame(CNorvaneApp& app, const stCall& call);
// No begin and no end step; the start tick is stamped as the begin step would.
int NoBeginFrame(CNorvaneApp& app, const stCall& call);
// No begin and no end step, and no closing lines.
int NoBeginNoClosingFrame(CNorvaneApp& app, const stCall& call);
// Name line, operation, "HLO {}", closing lines given the log mode as result; the start tick
// is stamped as the begin step would.
int WindowFrame(CNorvaneApp& app, const stCall& call);
// Begin, operation, end; no log line at all.
int SilentFrame(CNorvaneApp& app, const stCall& call);
// Begin first (a failure returns at once, nothing logged); then the lines, the operation,
// "HLO", the closing lines, and the end step last.
int LateBeginFrame(CNorvaneApp& app, const stCall& call);
// As the late-begin frame with the printer-free begin step (flag 0).
int LatePrinterFreeFrame(CNorvaneApp& app, const stCall& call);
// Lines, begin (a failure returns at once, without "HLO"), operation, "HLO", end step; no
// closing lines.
int DeleteFrame(CNorvaneApp& app, const stCall& call);
// The port of the open-and-close-per-command mode reopened in place of the begin step; the
// start tick is stamped as the begin step would.
int ReopenFrame(CNorvaneApp& app, const stCall& call);
// The operation alone: no line, no begin, no end; the previous call's parameter error stays.
int DirectFrame(CNorvaneApp& app, const stCall& call);
// The printer link's frame log off around begin, operation and end; silent.
int LinkLogOffSilentFrame(CNorvaneApp& app, const stCall& call);
// As above with the name, argument and "HLO" lines; no closing lines.
int LinkLogOffFrame(CNorvaneApp& app, const stCall& call);
// The newer command set (QRT/ECF): lines and begin as the standard frame; while the printer is
// driven with the classic set the result is 1 and the operation does not run (the port of the
// open-and-close-per-command mode is closed again, without the event-log check); else the
// operation and the end step. Outputs are never emptied.
int QrtEcfFrame(CNorvaneApp& app, const stCall& call);

// The standard frame for a lone operation (iBeginFlag 0 for a printer-free one).
template <class LogArgs, class Op, class LogResult>
int RunStandardCall(CNorvaneApp& app, const char* szCanonicalName, int iBeginFlag, LogArgs logArgs,
                    Op op, LogResult logResult) {
  auto operation = [&](stCallFlow&) { return op(); };
  stCall call{szCanonicalName, {}, logArgs, operation, logResult};
  return iBeginFlag != 0 ? StandardFrame(app, call) : PrinterFreeFrame(app, call);
}

}  // namespace norvane
