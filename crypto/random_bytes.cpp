/*
 * Produces pseudo-random bytes by hashing a 32-byte seed followed by a running counter.
 * vRandomBytes sends its callers through one static generator under a lock; Fill seeds itself on
 * demand through bSeed, then emits SHA-1 blocks. The class does no locking of its own, so a
 * generator shared between threads outside vRandomBytes needs its caller's lock.
 */
#include "crypto/random_bytes.h"

#include <unistd.h>

#include <cstring>
#include <mutex>

#include "crypto/secure_memory.h"
#include "crypto/sha1.h"
#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/fork_safety.h"

namespace norvane {

CRandomGenerator::~CRandomGenerator() { SecureWipe(m_abSeed, sizeof m_abSeed); }

bool CRandomGenerator::bSeed() {
  CEnv* pEnv = Env();
  m_iSeededIn = static_cast<int>(getpid());
  m_bSeeded = pEnv->RandomBytes(m_abSeed, sizeof m_abSeed);
  if (!m_bSeeded) {
    // Still unpredictable enough for padding; the next call tries the random source again.
    int64_t allClocks[4] = {pEnv->WallClockMs(), pEnv->MonotonicMs(),
                            static_cast<int64_t>(pEnv->TickCount()), static_cast<int64_t>(getpid())};
    uint8_t abMix[kSha1Size];
    vSha1OfMemory(allClocks, sizeof allClocks, abMix);
    // XORed in, so whatever the seed already held still counts; the 20 hash bytes alter the first
    // 20 of the 32.
    for (size_t i = 0; i < sizeof abMix; ++i) m_abSeed[i] ^= abMix[i];
    LibraryLogLine("Gerador aleat\xF3rio: fonte do sistema indispon\xEDvel, semente tirada do rel\xF3gio");
  }
  return m_bSeeded;
}

void CRandomGenerator::Fill(uint8_t* pbOut, size_t nCount) {
  if (nCount == 0) return;
  if (!m_bSeeded || m_iSeededIn != static_cast<int>(getpid())) bSeed();
  uint8_t abInput[kSeedSize + 8];
  std::memcpy(abInput, m_abSeed, kSeedSize);
  uint8_t abBlock[kSha1Size];
  // A request for 50 bytes takes three blocks, 20 + 20 + 10. The last block's other 10 bytes are
  // dropped and the counter has moved by three, so the next call starts on a fresh block.
  while (nCount > 0) {
    for (int i = 0; i < 8; ++i) abInput[kSeedSize + i] = static_cast<uint8_t>(m_qwCounter >> (8 * i));
    ++m_qwCounter;
    vSha1OfMemory(abInput, sizeof abInput, abBlock);
    size_t nTake = nCount < sizeof abBlock ? nCount : sizeof abBlock;
    std::memcpy(pbOut, abBlock, nTake);
    pbOut += nTake;
    nCount -= nTake;
  }
  SecureWipe(abInput, sizeof abInput);
  SecureWipe(abBlock, sizeof abBlock);
}

void vRandomBytes(void* pBuffer, size_t nCount) {
  if (pBuffer == nullptr) return;
  // Held while the seed is read from the operating system, which can block: a fork does not wait for it.
  static CForkSafeMutex s_mutex(eAtFork::kRenewInChild);
  static CRandomGenerator s_generator;
  std::lock_guard<CForkSafeMutex> lock(s_mutex);
  s_generator.Fill(static_cast<uint8_t*>(pBuffer), nCount);
}

}  // namespace norvane
