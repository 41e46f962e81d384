#include "frame/exports/call_lock.h"

namespace norvane {

std::recursive_mutex& ExportCallMutex() {
  // Never destroyed: a caller's own exit handlers or static destructors may still call an
  // export after this library's statics are gone.
  static std::recursive_mutex& mutex = *new std::recursive_mutex;
  return mutex;
}

}  // namespace norvane
