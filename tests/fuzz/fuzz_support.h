// What the fuzz targets share: one test environment for the whole run, the input cut into
// pieces, and caller buffers of an exact size (support/guarded_buffer.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/fake_serial.h"
#include "support/guarded_buffer.h"

namespace norvane::fuzz {

// A property the target checks has failed: say which and stop, so the fuzzer keeps the input.
[[noreturn]] inline void Fail(const char* szWhat) {
  std::fprintf(stderr, "property failed: %s\n", szWhat);
  std::abort();
}
inline void Check(bool bHolds, const char* szWhat) {
  if (!bHolds) Fail(szWhat);
}

// The environment of the whole run: a temporary root with fake clocks and a fake COM1, made
// at the first input and installed for every later one.
struct stFuzzWorld {
  test::CSerialTestEnv env;
  test::CFakeSerialPort port;
  stFuzzWorld() {
    SetEnv(&env);
    env.AddFakePort(1, port);
  }
};
inline stFuzzWorld& World() {
  // Never destroyed, so the environment outlives every object that may use it at exit; only
  // its folder goes then.
  static stFuzzWorld* pWorld = [] {
    auto* p = new stFuzzWorld;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(World().env.Root(), ec);
    });
    return p;
  }();
  return *pWorld;
}

// Reads the input front to back; past its end every read gives zeros or nothing.
class CInput {
 public:
  CInput(const uint8_t* pData, size_t nSize) : m_pData(pData), m_nSize(nSize) {}
  uint8_t Byte() { return m_nPos < m_nSize ? m_pData[m_nPos++] : 0; }
  uint16_t Word() {
    const uint8_t bHigh = Byte();
    return static_cast<uint16_t>(bHigh << 8 | Byte());
  }
  // The bytes up to the next occurrence of cEnd (dropped) or the end.
  std::string Piece(char cEnd) {
    std::string s;
    while (m_nPos < m_nSize && m_pData[m_nPos] != static_cast<uint8_t>(cEnd)) {
      s += static_cast<char>(m_pData[m_nPos++]);
    }
    if (m_nPos < m_nSize) ++m_nPos;
    return s;
  }
  std::string Rest() {
    if (m_nPos >= m_nSize) return {};
    std::string s(reinterpret_cast<const char*>(m_pData + m_nPos), m_nSize - m_nPos);
    m_nPos = m_nSize;
    return s;
  }
  bool bEmpty() const { return m_nPos >= m_nSize; }

 private:
  const uint8_t* m_pData;
  size_t m_nSize;
  size_t m_nPos = 0;
};

using test::CGuardedBuffer;

}  // namespace norvane::fuzz
