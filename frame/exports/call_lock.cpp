#include "frame/exports/call_lock.h"

#include <new>

namespace norvane {

std::recursive_mutex& ExportCallMutex() {
  // Never destroyed: a caller's own exit handlers or static destructors may still call an
  // export after this library's statics are gone. Built in static storage rather than on the
  // heap, so unloading the library leaves nothing behind.
  alignas(std::recursive_mutex) static unsigned char abStorage[sizeof(std::recursive_mutex)];
  static std::recursive_mutex& mutex = *new (abStorage) std::recursive_mutex;
  return mutex;
}

}  // namespace norvane
