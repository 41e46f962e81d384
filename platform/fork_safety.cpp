#include "platform/fork_safety.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstring>
#include <new>

namespace norvane {

namespace {

// Far more than a run ever holds at once (a prefix, a run folder, a temporary per output); a
// descriptor beyond it is refused rather than left for a child to keep.
constexpr int kHeldSlots = 1024;
// The library's mutexes with static storage.
constexpr int kMutexSlots = 32;

// Each slot holds a descriptor plus one; 0 is free. Lock-free, so the child handler reads it
// without a lock.
std::atomic<int> g_aiHeld[kHeldSlots];
std::atomic<CForkSafeMutex*> g_apMutexes[kMutexSlots];

// Held for an open and its registration, for a mutex's registration, and by a fork from its
// Prepare to its Parent or Child: a fork sees a descriptor either not yet open or registered.
// Recursive, so a fork handler of the program that calls the library (and so makes a mutex)
// between Prepare and Parent does not wait for itself. Constant-initialised: usable while the
// library's globals are being made.
pthread_mutex_t g_registry = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

// What the last Prepare locked, for its Parent to unlock; under g_registry.
CForkSafeMutex* g_apPrepared[kMutexSlots];
int g_nPrepared = 0;

std::atomic<ForkPointHook> g_pfnForkPoint{nullptr};

void InstallHandlers() {
  static const bool bInstalled = [] {
    pthread_atfork(&stForkHandlers::Prepare, &stForkHandlers::Parent, &stForkHandlers::Child);
    return true;
  }();
  (void)bInstalled;
}

// pthread_atfork takes the C library's own lock, which a fork holds while it runs Prepare: the
// handlers are installed before g_registry is ever taken, never under it.
class CRegistryHold {
 public:
  CRegistryHold() {
    InstallHandlers();
    pthread_mutex_lock(&g_registry);
  }
  ~CRegistryHold() { pthread_mutex_unlock(&g_registry); }
  CRegistryHold(const CRegistryHold&) = delete;
  CRegistryHold& operator=(const CRegistryHold&) = delete;
};

bool bEnter(int fd) {
  for (auto& slot : g_aiHeld) {
    int iFree = 0;
    if (slot.compare_exchange_strong(iFree, fd + 1)) return true;
  }
  return false;
}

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

void stForkHandlers::Prepare() {
  if (pthread_mutex_trylock(&g_registry) != 0) {
    AtForkPoint(eForkPoint::kForkWaits);
    pthread_mutex_lock(&g_registry);
  }
  g_nPrepared = 0;
  for (auto& slot : g_apMutexes) {
    CForkSafeMutex* p = slot.load();
    if (p != nullptr && p->m_eKind == eAtFork::kHeldAcrossFork) {
      p->m_pMutex->lock();
      g_apPrepared[g_nPrepared++] = p;
    }
  }
}

void stForkHandlers::Parent() {
  for (int i = g_nPrepared - 1; i >= 0; --i) g_apPrepared[i]->m_pMutex->unlock();
  g_nPrepared = 0;
  pthread_mutex_unlock(&g_registry);
}

// Only the forking thread runs here, and only calls a signal handler may make.
void stForkHandlers::Child() {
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
  g_nPrepared = 0;
  // Taken in Prepare by this thread, whose id is another one in the child: made afresh, as an
  // unlock by the new id would be refused.
  const pthread_mutex_t fresh = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
  std::memcpy(&g_registry, &fresh, sizeof fresh);
}

int OpenHeldDescriptor(const std::function<int()>& fnOpen) {
  CRegistryHold hold;
  int fd = fnOpen();
  if (fd < 0) return -1;
  AtForkPoint(eForkPoint::kOpenedUnregistered);
  if (!bEnter(fd)) {
    ::close(fd);
    errno = EMFILE;
    return -1;
  }
  return fd;
}

void ForgetHeldDescriptor(int fd) {
  if (fd < 0) return;
  for (auto& slot : g_aiHeld) {
    int iHeld = fd + 1;
    if (slot.compare_exchange_strong(iHeld, 0)) return;
  }
}

void SetForkPointHook(ForkPointHook pfnHook) { g_pfnForkPoint.store(pfnHook); }

void AtForkPoint(eForkPoint ePoint) {
  if (ForkPointHook pfn = g_pfnForkPoint.load()) pfn(ePoint);
}

CForkSafeMutex::CForkSafeMutex(eAtFork eKind) : m_eKind(eKind), m_pMutex(new (m_abMutex) std::mutex) {
  CRegistryHold hold;
  for (auto& slot : g_apMutexes) {
    CForkSafeMutex* pFree = nullptr;
    if (slot.compare_exchange_strong(pFree, this)) return;
  }
}

CForkSafeMutex::~CForkSafeMutex() {
  CRegistryHold hold;
  for (auto& slot : g_apMutexes) {
    CForkSafeMutex* pThis = this;
    if (slot.compare_exchange_strong(pThis, nullptr)) break;
  }
}

}  // namespace norvane
