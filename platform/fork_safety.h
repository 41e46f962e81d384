// What a child of fork() that does not exec inherits from the library, made harmless: the
// descriptors that hold the library's locks, and the mutexes that threads it does not have may
// have held at the fork.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

namespace norvane {

// The descriptors that hold a lock of the library (a prefix, a run folder, a temporary, a
// port). A lock belongs to the open file description, which a child shares: in every child of
// fork() each registered descriptor is made to refer to an empty read-only file instead, so the
// lock ends with the process that took it, and the child's later close of that number closes
// nothing of its own. Forget after the lock is released and before the descriptor is closed.
//
// OpenHeldDescriptor runs fnOpen (an open with O_CLOEXEC: a descriptor, or -1 with errno set)
// and registers what it gives as one step as fork() sees it: a fork in another thread waits
// for both, so no child ever holds the descriptor unregistered. Every lock of the library is
// taken on a descriptor opened so. -1 (errno kept) when fnOpen failed.
int OpenHeldDescriptor(const std::function<int()>& fnOpen);
void ForgetHeldDescriptor(int fd);

// Moments of a lock's taking and of a fork at which a test may step in (fork from another
// thread, say). The hook runs in the thread at that moment; null, the default, runs nothing.
enum class eForkPoint {
  kOpenedUnregistered,  // a lock's descriptor is open, not yet registered; a fork waits
  kRegistered,          // registered, not yet locked
  kLocked,              // locked, its name not yet checked
  kForkWaits,           // fork() in this thread waits for another thread's registration
};
using ForkPointHook = void (*)(eForkPoint ePoint);
void SetForkPointHook(ForkPointHook pfnHook);
void AtForkPoint(eForkPoint ePoint);

// How a mutex of the library meets a fork.
enum class eAtFork {
  // Held for short work only (a table's insert), never while another is taken: fork() waits for
  // it, so the child finds the guarded data whole and the mutex free.
  kHeldAcrossFork,
  // May be held for long (a call into the operating system that can block): fork() does not
  // wait and the child starts with a free mutex; the data it guards must be usable as the fork
  // found it.
  kRenewInChild,
};

// A mutex with static storage duration that a child of fork() finds free. Use it as std::mutex.
// Made while no fork is under way (a fork waits for it), so its first holder never meets one
// half-done.
class CForkSafeMutex {
 public:
  explicit CForkSafeMutex(eAtFork eKind);
  ~CForkSafeMutex();
  CForkSafeMutex(const CForkSafeMutex&) = delete;
  CForkSafeMutex& operator=(const CForkSafeMutex&) = delete;

  void lock() { m_pMutex->lock(); }
  bool try_lock() { return m_pMutex->try_lock(); }
  void unlock() { m_pMutex->unlock(); }

 private:
  friend struct stForkHandlers;

  const eAtFork m_eKind;
  alignas(std::mutex) unsigned char m_abMutex[sizeof(std::mutex)];
  std::mutex* m_pMutex;
};

// The pthread_atfork handlers, installed with the first registration. Prepare waits for every
// registration under way and locks the kHeldAcrossFork mutexes; Parent unlocks exactly what
// that Prepare locked, never a mutex made in between; Child renews every mutex and stands in
// for every registered descriptor. Tests call them without forking.
struct stForkHandlers {
  static void Prepare();
  static void Parent();
  static void Child();
};

}  // namespace norvane
