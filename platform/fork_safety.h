// What a child of fork() that does not exec inherits from the library, made harmless: the
// descriptors that hold the library's locks, and the mutexes that threads it does not have may
// have held at the fork.
#pragma once

#include <atomic>
#include <mutex>

namespace norvane {

// The descriptors that hold a lock of the library (a prefix, a run folder, a temporary, a
// port). A lock belongs to the open file description, which a child shares: in every child of
// fork() each registered descriptor is made to refer to an empty read-only file instead, so the
// lock ends with the process that took it, and the child's later close of that number closes
// nothing of its own. Register before the lock is taken and forget after it is released and
// before the descriptor is closed: a fork in between then leaves no lock in the child.
void RegisterHeldDescriptor(int fd);
void ForgetHeldDescriptor(int fd);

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
class CForkSafeMutex {
 public:
  explicit CForkSafeMutex(eAtFork eKind);
  ~CForkSafeMutex();
  CForkSafeMutex(const CForkSafeMutex&) = delete;
  CForkSafeMutex& operator=(const CForkSafeMutex&) = delete;

  void lock() { m_pMutex->lock(); }
  void unlock() { m_pMutex->unlock(); }

 private:
  friend struct stForkHandlers;

  const eAtFork m_eKind;
  alignas(std::mutex) unsigned char m_abMutex[sizeof(std::mutex)];
  std::mutex* m_pMutex;
};

}  // namespace norvane
