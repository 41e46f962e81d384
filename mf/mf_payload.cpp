/*
 * Decodes a block's fields in sequence through one cursor, which may run past the payload's end,
 * so that Pos() above Size() tells a caller that fields were missing.
 */
#include "mf/mf_payload.h"

#include <algorithm>
#include <cstring>

namespace norvane {

uint8_t CMfPayload::Byte() { return At(m_nPos++); }

void CMfPayload::Copy(uint8_t* pDest, size_t n) {
  for (size_t i = 0; i < n; ++i) pDest[i] = Byte();
}

uint64_t CMfPayload::BigEndian(size_t n) {
  uint64_t ll = 0;
  for (size_t i = 0; i < n; ++i) ll = ll << 8 | Byte();
  return ll;
}

uint32_t CMfPayload::CountedNumber(bool bWideZero) {
  size_t n = CountedLength();
  if (n == 0) {
    if (!bWideZero) return 0;
    n = 3;
  }
  const uint64_t ll = BigEndian(n);
  // The mask clears the two length bits: 0x81 0x02 has n = 2, and 0x8102 & 0x3FFF is 258.
  return static_cast<uint32_t>(ll & ((uint64_t{1} << (8 * n - 2)) - 1));
}

uint64_t CMfPayload::PackedAmount() {
  const uint8_t b = Peek();
  if (b & 0x80) return BigEndian(6) & ((uint64_t{1} << 47) - 1);
  const size_t m = b >> 5;
  const size_t n = m == 0 ? 1 : m + 2;
  // m = 1, 2, 3 give 3, 4, 5 bytes: 0x21 0x00 0x05 is 0x010005, or 65541.
  return BigEndian(n) & ((uint64_t{1} << (8 * n - 3)) - 1);
}

void CMfPayload::Text(uint8_t* pDest, size_t nField) {
  std::memset(pDest, 0, nField);
  const size_t nStart = std::min(m_nPos, m_payload.size());
  const size_t nNul = m_payload.find('\0', nStart);
  const size_t nEnd = nNul == std::string_view::npos ? m_payload.size() : nNul;
  const size_t nTake = std::min(nEnd - nStart, nField - 1);
  std::memcpy(pDest, m_payload.data() + nStart, nTake);
  // A cursor already past the end stays there, which keeps the overrun visible.
  m_nPos = nNul == std::string_view::npos ? std::max(m_nPos, m_payload.size()) : nNul + 1;
}

}  // namespace norvane
