// Reading a fiscal-memory block's payload: a cursor that stays inside the payload (bytes past its
// end read as zero) and the payload encodings (counted numbers, packed amounts, texts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace norvane {

class CMfPayload {
 public:
  explicit CMfPayload(std::string_view payload) : m_payload(payload) {}

  uint8_t Byte();  // the next byte; 0 past the end
  uint8_t Peek() const { return At(m_nPos); }
  void Skip(size_t n) { m_nPos += n; }
  size_t Pos() const { return m_nPos; }
  size_t Size() const { return m_payload.size(); }
  // Copies n bytes to pDest (zeros past the end) and moves past them.
  void Copy(uint8_t* pDest, size_t n);
  // n bytes, big-endian (n at most 8).
  uint64_t BigEndian(size_t n);
  // Counted number: the top two bits of the first byte give its length n (0 to 3), the rest a
  // big-endian value; n = 0 is the value 0 and takes no bytes, unless bWideZero (generation 4's
  // reduction), where it reads as three bytes.
  uint32_t CountedNumber(bool bWideZero = false);
  // Length in bytes of the counted number at the cursor (0 to 3).
  size_t CountedLength() const { return Peek() >> 6; }
  // Packed amount: 1, 3, 4, 5 or 6 bytes, big-endian, the length in the first byte's top bits.
  uint64_t PackedAmount();
  // A text into a field of nField bytes (cut to nField - 1, NUL-terminated, rest zero); the
  // cursor moves past the text's NUL, or to the end when it has none.
  void Text(uint8_t* pDest, size_t nField);

 private:
  uint8_t At(size_t n) const {
    return n < m_payload.size() ? static_cast<uint8_t>(m_payload[n]) : 0;
  }

  std::string_view m_payload;
  size_t m_nPos = 0;
};

}  // namespace norvane
