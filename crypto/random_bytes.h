// Pseudo-random bytes from a generator private to the library, seeded from the operating
// system. The process's rand() is neither used nor reseeded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// SHA-1 of a secret seed and a block counter, twenty bytes per block.
class CRandomGenerator {
 public:
  CRandomGenerator() = default;
  ~CRandomGenerator();
  CRandomGenerator(const CRandomGenerator&) = delete;
  CRandomGenerator& operator=(const CRandomGenerator&) = delete;

  // Takes a new seed from the environment's random source. When that fails the seed comes
  // from the clocks instead, the failure is logged and false is returned.
  bool bSeed();
  bool IsSeeded() const { return m_bSeeded; }
  // Seeds first when no seed from the random source is held yet, or when it was taken in
  // another process (a child of fork() would otherwise give its parent's bytes again).
  void Fill(uint8_t* pbOut, size_t nCount);

 private:
  static constexpr size_t kSeedSize = 32;
  uint8_t m_abSeed[kSeedSize] = {};
  uint64_t m_qwCounter = 0;
  bool m_bSeeded = false;
  int m_iSeededIn = 0;  // the process that took the seed
};

// Fills nCount bytes from the library's generator (thread-safe; a child of fork() has a free
// generator of its own, whatever a thread of the parent was doing with it).
void vRandomBytes(void* pBuffer, size_t nCount);

}  // namespace norvane
