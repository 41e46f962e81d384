// A caller's buffer of exactly the size a function documents, filled with a non-zero byte so
// that it holds no terminator. Under AddressSanitizer the buffer is its own heap block, so a
// read or a write past it is caught at once; in other builds guard bytes follow it, and a
// write past it shows as a changed guard.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

namespace norvane::test {

#if defined(__SANITIZE_ADDRESS__)
#define NV_GUARDED_BY_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NV_GUARDED_BY_SANITIZER 1
#endif
#endif

class CGuardedBuffer {
 public:
#ifdef NV_GUARDED_BY_SANITIZER
  static constexpr size_t kGuard = 0;
#else
  static constexpr size_t kGuard = 16;
#endif
  static constexpr char kFill = 'u';
  // A byte no log line or output of the library holds: seen in one, it was read past a buffer.
  static constexpr char kGuardByte = '\xA5';

  // bHoldsText: the buffer starts with an empty text, for the outputs documented as holding
  // one when the call begins.
  explicit CGuardedBuffer(size_t nSize, bool bHoldsText = false)
      : m_nSize(nSize), m_pBlock(new char[nSize + kGuard]) {
    std::memset(m_pBlock.get(), kFill, nSize);
    std::memset(m_pBlock.get() + nSize, kGuardByte, kGuard);
    if (bHoldsText && nSize > 0) m_pBlock[0] = '\0';
  }
  char* Data() { return m_pBlock.get(); }
  size_t Size() const { return m_nSize; }
  bool bGuardsIntact() const {
    for (size_t i = m_nSize; i < m_nSize + kGuard; ++i) {
      if (m_pBlock[i] != kGuardByte) return false;
    }
    return true;
  }

 private:
  size_t m_nSize;
  std::unique_ptr<char[]> m_pBlock;
};

}  // namespace norvane::test
