// Clearing of memory that held key material, done so that the compiler cannot drop it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace norvane {

void SecureWipe(void* pData, size_t nSize);

// A byte buffer of fixed size that is cleared before its memory is given back.
class CWipedBuffer {
 public:
  explicit CWipedBuffer(size_t nSize) : m_ab(nSize) {}
  ~CWipedBuffer() { SecureWipe(m_ab.data(), m_ab.size()); }
  CWipedBuffer(const CWipedBuffer&) = delete;
  CWipedBuffer& operator=(const CWipedBuffer&) = delete;

  uint8_t* Data() { return m_ab.data(); }
  const uint8_t* Data() const { return m_ab.data(); }
  size_t Size() const { return m_ab.size(); }

 private:
  std::vector<uint8_t> m_ab;
};

}  // namespace norvane
