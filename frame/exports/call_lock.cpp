#include "frame/exports/call_lock.h"

#include <pthread.h>

#include <new>

namespace norvane {

namespace {

alignas(std::recursive_mutex) unsigned char g_abCallMutex[sizeof(std::recursive_mutex)];
std::recursive_mutex* g_pCallMutex = nullptr;

// A child of fork() has only the thread that forked: a call another thread had open in the
// parent never ends there, so the child starts with a lock of its own, free.
void FreshLockInChild() {
  if (g_pCallMutex != nullptr) g_pCallMutex = new (g_abCallMutex) std::recursive_mutex;
}

}  // namespace

std::recursive_mutex& ExportCallMutex() {
  // Never destroyed: a caller's own exit handlers or static destructors may still call an
  // export after this library's statics are gone. Built in static storage rather than on the
  // heap, so unloading the library leaves nothing behind (the fork handler goes with it).
  static std::recursive_mutex& mutex = []() -> std::recursive_mutex& {
    g_pCallMutex = new (g_abCallMutex) std::recursive_mutex;
    pthread_atfork(nullptr, nullptr, &FreshLockInChild);
    return *g_pCallMutex;
  }();
  return mutex;
}

}  // namespace norvane
