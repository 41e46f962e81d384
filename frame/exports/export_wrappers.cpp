// The exported functions: one extern "C" wrapper per family of the export table, exported
// under every name of the family as aliases of that one function.
#include "norvane.h"  // each alias below is declared against the public declaration

#include <cstdint>
#include <iterator>

#include "frame/export_frame.h"
#include "frame/exports/call_lock.h"
#include "frame/exports/export_calls.h"
#include "frame/return_messages.h"
#include "operations/data_stores.h"
#include "operations/library_utilities.h"
#include "platform/caller_file.h"
#include "writers/cotepe_splitter_seam.h"
// Last: it defines short macro names (T, F) for the table's log lines.
#include "frame/exports/export_macros.h"

// Some families take parameters their operation has no use for (kept for the callers' sake).
#pragma GCC diagnostic ignored "-Wunused-parameter"

using namespace norvane;

#define SECTION(...)
#define NO_ARGS
// The expansion names app, so it works only inside a wrapper body; __VA_OPT__ drops the comma when
// the format stands alone.
#define ARGS(format, ...) app.LogFormatted(format __VA_OPT__(, ) __VA_ARGS__);
#define NO_RESULT
// The result is passed ahead of the listed values, so the format's first conversion must be the
// one for iResult.
#define RESULT(format, ...) app.LogFormatted(format, iResult __VA_OPT__(, ) __VA_ARGS__);
#define RESULT_CALL(statement) statement;
#define NOT_EMPTIED ()
// The trailing comma lets the wrapper append its nullptr: EMPTIED(a, b) ends as {a, b, nullptr},
// giving a count of 3 - 1 = 2, and NOT_EMPTIED as {nullptr}, count 0. The closing null also keeps
// the array from having no elements.
#define EMPTIED(...) (__VA_ARGS__, )
#define OP(expression) (expression)
#define NO_SIZES
#define SIZES(text)

// An alias needs its target defined in this same translation unit under its unmangled name, hence
// extern "C" on both. Taking the type from the wrapper makes the compiler reject a family whose
// parameters differ from the public declaration.
#define NV_ALIAS(wrapper, name) \
  extern "C" __attribute__((visibility("default"), alias(#wrapper))) decltype(wrapper) name;

// The lock comes first, so it is released last and covers the whole call; being recursive, it lets
// the same thread enter another export from within. The lambdas only package the steps: the frame
// decides their order and whether the operation runs. They capture the parameters by reference, so
// a frame must not keep them after it returns.
#define NV_WRAPPER(wrapper, names, logged, frame, params, arguments, result, emptied, operation) \
  extern "C" int wrapper params {                                                                \
    std::lock_guard<std::recursive_mutex> callLock(ExportCallMutex());                           \
    CCallerFileHold callerWay;                                                                   \
    CNorvaneApp& app = App();                                                                    \
    char* const apszEmptied[] = {NV_UNPACK_ emptied nullptr};                                          \
    auto logArguments = [&]() { arguments };                                                     \
    auto runOperation = [&](stCallFlow & flow) -> int {                                          \
      (void)flow;                                                                                \
      return operation;                                                                          \
    };                                                                                           \
    auto logResult = [&](int iResult) {                                                          \
      (void)iResult;                                                                             \
      result                                                                                     \
    };                                                                                           \
    return frame(app, stCall{logged,                                                             \
                             {apszEmptied, std::size(apszEmptied) - 1},                          \
                             logArguments, runOperation, logResult});                            \
  }                                                                                              \
  NV_FOR_EACH_NAME(NV_ALIAS, wrapper, names)

// The prefix keeps the function's own symbol apart from its exported names: (A, B) defines
// NorvaneFamily_A, with A and B as its aliases. The sizes are dropped here.
#define FAMILY(names, logged, frame, params, arguments, result, emptied, operation, sizes)     \
  NV_WRAPPER(NV_CAT(NorvaneFamily_, NV_FIRST(names)), names, logged, frame, params, arguments, \
             result, emptied, operation)

#include "frame/exports/export_table.def"
