// One exported call at a time per process: every exported function holds this lock for its
// whole run, so calls from several threads wait for one another instead of sharing the
// application object, the status record and the log line. The lock is recursive, so an
// export that runs another export (directly or through an operation) does not block itself.
#pragma once

#include <mutex>

namespace norvane {

// The process-wide lock of the exported calls.
std::recursive_mutex& ExportCallMutex();

}  // namespace norvane
