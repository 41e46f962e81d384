// One exported call at a time per process: every exported function holds this lock for its
// whole run, so calls from several threads wait for one another instead of sharing the
// application object, the status record and the log line. The lock is recursive, so an
// export that runs another export (directly or through an operation) does not block itself.
// In a child of fork() the lock starts free, whatever call another thread of the parent had
// open: the child's first call does not wait for a thread it does not have.
#pragma once

#include <mutex>

namespace norvane {

// The process-wide lock of the exported calls.
std::recursive_mutex& ExportCallMutex();

}  // namespace norvane
