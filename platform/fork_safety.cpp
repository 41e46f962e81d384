#include "platform/fork_safety.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <new>

namespace norvane {

namespace {

// Far more than a run ever holds at once (a prefix, a run folder, a temporary per output); a
// descriptor beyond it keeps its lock in a child, as every descriptor did before.
constexpr int kHeldSlots = 1024;
// The library's mutexes with static storage.
constexpr int kMutexSlots = 32;

// Each slot holds a descriptor plus one; 0 is free. Lock-free, so a fork in the middle of a
// registration leaves the child a table it can read.
std::atomic<int> g_aiHeld[kHeldSlots];
std::atomic<CForkSafeMutex*> g_apMutexes[kMutexSlots];

void InstallHandlers();

// An empty read-only file whose descriptor stands in for a lock's in the child: reads end at
// once, writes fail, and closing it later closes nothing else.
int StandInDescriptor() {
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) return fd;
  int aiPipe[2];
  if (::pipe2(aiPipe, O_CLOEXEC) != 0) return -1;
  ::close(aiPipe[1]);
  return aiPipe[0];
}

}  // namespace

struct stForkHandlers {
  static void Prepare() {
    for (auto& slot : g_apMutexes) {
      CForkSafeMutex* p = slot.load();
      if (p != nullptr && p->m_eKind == eAtFork::kHeldAcrossFork) p->m_pMutex->lock();
    }
  }
  static void Parent() {
    for (int i = kMutexSlots - 1; i >= 0; --i) {
      CForkSafeMutex* p = g_apMutexes[i].load();
      if (p != nullptr && p->m_eKind == eAtFork::kHeldAcrossFork) p->m_pMutex->unlock();
    }
  }
  // Only the forking thread runs here, and only calls a signal handler may make.
  static void Child() {
    for (auto& slot : g_apMutexes) {
      CForkSafeMutex* p = slot.load();
      if (p == nullptr) continue;
      // The old one may be held by a thread the child does not have: it is left as it is,
      // never unlocked or destroyed, and a free one takes its place.
      p->m_pMutex = new (p->m_abMutex) std::mutex;
    }
    int fdStandIn = -1;
    for (auto& slot : g_aiHeld) {
      const int iHeld = slot.load();
      if (iHeld == 0) continue;
      if (fdStandIn < 0) fdStandIn = StandInDescriptor();
      // The number stays taken, now by the stand-in: the lock's description is the parent's alone.
      if (fdStandIn < 0 || ::dup3(fdStandIn, iHeld - 1, O_CLOEXEC) < 0) ::close(iHeld - 1);
    }
    if (fdStandIn >= 0) ::close(fdStandIn);
  }
};

namespace {

void InstallHandlers() {
  static const bool bInstalled = [] {
    pthread_atfork(&stForkHandlers::Prepare, &stForkHandlers::Parent, &stForkHandlers::Child);
    return true;
  }();
  (void)bInstalled;
}

}  // namespace

void RegisterHeldDescriptor(int fd) {
  if (fd < 0) return;
  InstallHandlers();
  for (auto& slot : g_aiHeld) {
    int iFree = 0;
    if (slot.compare_exchange_strong(iFree, fd + 1)) return;
  }
}

void ForgetHeldDescriptor(int fd) {
  if (fd < 0) return;
  for (auto& slot : g_aiHeld) {
    int iHeld = fd + 1;
    if (slot.compare_exchange_strong(iHeld, 0)) return;
  }
}

CForkSafeMutex::CForkSafeMutex(eAtFork eKind) : m_eKind(eKind), m_pMutex(new (m_abMutex) std::mutex) {
  InstallHandlers();
  for (auto& slot : g_apMutexes) {
    CForkSafeMutex* pFree = nullptr;
    if (slot.compare_exchange_strong(pFree, this)) return;
  }
}

CForkSafeMutex::~CForkSafeMutex() {
  for (auto& slot : g_apMutexes) {
    CForkSafeMutex* pThis = this;
    if (slot.compare_exchange_strong(pThis, nullptr)) break;
  }
}

}  // namespace norvane
