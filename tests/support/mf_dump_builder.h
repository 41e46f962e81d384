// Synthetic fiscal-memory (MF) record-stream dumps of the three printer generations: the payload
// encodings, the blocks, the header and the end markers, written byte by byte. The fiscal-memory
// splitters are proven against these dumps, so this code is written from the format alone and
// shares nothing with them (it includes no header of mf/).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace norvane::test {

using Bytes = std::string;  // raw dump bytes

enum class eMfGeneration { Default, Gen3, Gen4 };

// --- Encoders (each returns the encoded bytes; a value that does not fit throws) ---
Bytes MfLe(uint64_t llValue, int iBytes);
Bytes MfBe(uint64_t llValue, int iBytes);
// Counted number of iBytes bytes (0 to 3): the top two bits of the first byte hold iBytes, the
// rest a big-endian value. Width 0 writes nothing and stands for the value 0.
Bytes MfCountedNumber(uint32_t uValue, int iBytes);
// Generation 4's form of a counted number of width 0 where the reduction reads it as three
// bytes: three bytes, big-endian, top two bits clear.
Bytes MfCountedNumberWide(uint32_t uValue);
// Packed amount of 1, 3, 4, 5 or 6 bytes; iBytes 0 picks the smallest length that holds it.
Bytes MfPackedAmount(uint64_t llCents, int iBytes = 0);
// Tax-rate code: bit 7 of the first byte marks a service (ISSQN) rate, the rest of the two bytes
// the rate in hundredths of a percent, big-endian.
Bytes MfTaxCode(bool bService, int iHundredths);
// NUL-terminated text.
Bytes MfText(std::string_view sText);

// --- Stream ---
constexpr size_t kMfHeaderBytes = 108;
constexpr size_t kMfBlockHead = 14;  // area, day, time, length
constexpr int kMfDumpSerialOffset = 19, kMfDumpSerialBytes = 20, kMfDumpTypeOffset = 107;

// The end marker of the generation's stream: "KOMM", or "<Inf" in generation 4.
Bytes MfMarker(eMfGeneration eGen);
// The 108-byte dump header of generations 3 and 4: the signature, the serial number in its
// 20-byte field, the type digit in the last byte, blanks elsewhere.
Bytes MfHeader(eMfGeneration eGen, std::string_view sSerial = "BE050875600000012345",
               char cTypeDigit = '1');
// One block; its length field is the payload's size.
Bytes MfBlock(uint32_t uArea, uint32_t uDay, uint32_t uTime, std::string_view payload);
// One block whose length field is given apart from the payload (hostile cases).
Bytes MfRawBlock(uint32_t uArea, uint32_t uDay, uint32_t uTime, int16_t sLength,
                 std::string_view payload);

// Writes one dump: the header (generations 3 and 4, unless left out), blocks, then the end.
class CMfStreamWriter {
 public:
  explicit CMfStreamWriter(eMfGeneration eGen, bool bHeader = true);
  CMfStreamWriter& Header(std::string_view sSerial, char cTypeDigit);  // replaces the default
  CMfStreamWriter& Block(uint32_t uArea, uint32_t uDay, uint32_t uTime, std::string_view payload);
  CMfStreamWriter& Raw(std::string_view bytes);
  // The last block written so far, cut to its first nKeep bytes.
  CMfStreamWriter& CutLastBlock(size_t nKeep);
  CMfStreamWriter& Marker() { return Raw(MfMarker(m_eGen)); }
  size_t Blocks() const { return m_nBlocks; }
  const Bytes& Dump() const { return m_sDump; }

 private:
  eMfGeneration m_eGen;
  Bytes m_sDump;
  size_t m_nLastBlock = std::string::npos;  // offset of the last block
  size_t m_nLastBlockEnd = 0;
  size_t m_nBlocks = 0;
};

}  // namespace norvane::test
