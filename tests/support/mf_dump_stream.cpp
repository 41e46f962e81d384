// Encoders and stream writer of the fiscal-memory dump builder. Every width and bit here is
// typed from the dump format.
#include <algorithm>

#include "support/mf_dump_builder.h"

namespace norvane::test {

namespace {

// Builds fiscal-memory dumps as byte strings. The encoders turn one value each into a field,
// MfRawBlock puts such fields in front of a payload, and CMfStreamWriter appends the blocks behind
// an optional file header. Range checks go through Require, which throws std::invalid_argument.
// The writer remembers where its latest block begins and ends, so that a cut applies only while
// that block is still the tail of the dump.
void Require(bool bOk, const char* szWhat) {
  if (!bOk) throw std::invalid_argument(szWhat);
}

}  // namespace

Bytes MfLe(uint64_t llValue, int iBytes) {
  Bytes s;
  for (int i = 0; i < iBytes; ++i) s.push_back(static_cast<char>((llValue >> (8 * i)) & 0xFF));
  return s;
}

Bytes MfBe(uint64_t llValue, int iBytes) {
  Bytes s = MfLe(llValue, iBytes);
  std::reverse(s.begin(), s.end());
  return s;
}

Bytes MfCountedNumber(uint32_t uValue, int iBytes) {
  Require(iBytes >= 0 && iBytes <= 3, "counted number width");
  if (iBytes == 0) {
    Require(uValue == 0, "a counted number of width 0 is 0");
    return {};
  }
  // The top two bits of the first byte hold the width, which leaves 6, 14 or 22 bits for the
  // value. In two bytes 300 is 01 2C and becomes 81 2C.
  Require(uValue < (1u << (8 * iBytes - 2)), "counted number too large for its width");
  Bytes s = MfBe(uValue, iBytes);
  s[0] = static_cast<char>(static_cast<uint8_t>(s[0]) | (iBytes << 6));
  return s;
}

Bytes MfCountedNumberWide(uint32_t uValue) {
  // The limit keeps the top two bits clear, so the three bytes carry no width tag, unlike
  // MfCountedNumber with width 3.
  Require(uValue < (1u << 22), "wide counted number too large");
  return MfBe(uValue, 3);
}

Bytes MfPackedAmount(uint64_t llCents, int iBytes) {
  if (iBytes == 0) {
    // Width 0 picks the shortest length that fits; there is no 2-byte form. 31 cents take one
    // byte, 32 already take three.
    for (int i : {1, 3, 4, 5, 6}) {
      const int iBits = i == 6 ? 47 : 8 * i - 3;
      if (llCents < (uint64_t{1} << iBits)) return MfPackedAmount(llCents, i);
    }
    Require(false, "packed amount too large");
  }
  if (iBytes == 6) {
    Require(llCents < (uint64_t{1} << 47), "packed amount too large for 6 bytes");
    Bytes s = MfBe(llCents, 6);
    s[0] = static_cast<char>(static_cast<uint8_t>(s[0]) | 0x80);
    return s;
  }
  Require(iBytes == 1 || (iBytes >= 3 && iBytes <= 5), "packed amount length");
  Require(llCents < (uint64_t{1} << (8 * iBytes - 3)), "packed amount too large for its length");
  // Lengths 1, 3, 4 and 5 become 0 to 3 in bits 5 and 6, with bit 7 clear because it marks the
  // 6-byte form. 100 cents in three bytes are 20 00 64.
  const int m = iBytes == 1 ? 0 : iBytes - 2;
  Bytes s = MfBe(llCents, iBytes);
  s[0] = static_cast<char>(static_cast<uint8_t>(s[0]) | (m << 5));
  return s;
}

Bytes MfTaxCode(bool bService, int iHundredths) {
  Require(iHundredths >= 0 && iHundredths < (1 << 14), "tax rate");
  Bytes s = MfBe(static_cast<uint64_t>(iHundredths), 2);
  if (bService) s[0] = static_cast<char>(static_cast<uint8_t>(s[0]) | 0x80);
  return s;
}

Bytes MfText(std::string_view sText) {
  Bytes s(sText);
  s.push_back('\0');
  return s;
}

Bytes MfMarker(eMfGeneration eGen) { return eGen == eMfGeneration::Gen4 ? "<Inf" : "KOMM"; }

Bytes MfHeader(eMfGeneration eGen, std::string_view sSerial, char cTypeDigit) {
  Require(eGen != eMfGeneration::Default, "the default generation has no header");
  Require(sSerial.size() <= kMfDumpSerialBytes, "serial number too long");
  Bytes s(kMfHeaderBytes, ' ');
  s.replace(0, 5, eGen == eMfGeneration::Gen3 ? "QVVVB" : "ZEB-B");
  // Equal-length replacements keep the header at kMfHeaderBytes; a short serial stays padded with
  // spaces.
  s.replace(kMfDumpSerialOffset, sSerial.size(), sSerial);
  s[kMfDumpTypeOffset] = cTypeDigit;
  return s;
}

Bytes MfRawBlock(uint32_t uArea, uint32_t uDay, uint32_t uTime, int16_t sLength,
                 std::string_view payload) {
  // The length is written as given, so a test can make it disagree with the payload.
  Bytes s = MfLe(uArea, 4) + MfLe(uDay, 4) + MfLe(uTime, 4) +
            MfLe(static_cast<uint16_t>(sLength), 2);
  s.append(payload);
  return s;
}

Bytes MfBlock(uint32_t uArea, uint32_t uDay, uint32_t uTime, std::string_view payload) {
  Require(payload.size() <= INT16_MAX, "payload too long for a block");
  return MfRawBlock(uArea, uDay, uTime, static_cast<int16_t>(payload.size()), payload);
}

CMfStreamWriter::CMfStreamWriter(eMfGeneration eGen, bool bHeader) : m_eGen(eGen) {
  if (bHeader && eGen != eMfGeneration::Default) m_sDump = MfHeader(eGen);
}

CMfStreamWriter& CMfStreamWriter::Header(std::string_view sSerial, char cTypeDigit) {
  Require(m_sDump.size() >= kMfHeaderBytes && m_eGen != eMfGeneration::Default,
          "no header to replace");
  // Old and new header have the same size, so the stored block offsets stay valid.
  m_sDump.replace(0, kMfHeaderBytes, MfHeader(m_eGen, sSerial, cTypeDigit));
  return *this;
}

CMfStreamWriter& CMfStreamWriter::Block(uint32_t uArea, uint32_t uDay, uint32_t uTime,
                                        std::string_view payload) {
  m_nLastBlock = m_sDump.size();
  m_sDump += MfBlock(uArea, uDay, uTime, payload);
  m_nLastBlockEnd = m_sDump.size();
  ++m_nBlocks;
  return *this;
}

CMfStreamWriter& CMfStreamWriter::Raw(std::string_view bytes) {
  m_sDump.append(bytes);
  return *this;
}

CMfStreamWriter& CMfStreamWriter::CutLastBlock(size_t nKeep) {
  // Bytes added by Raw after the block move the end of the dump and make this fail. nKeep counts
  // from the block's first header byte, so 0 removes the block entirely.
  Require(m_nLastBlock != std::string::npos && m_nLastBlockEnd == m_sDump.size() &&
              m_nLastBlock + nKeep < m_sDump.size(),
          "no block at the end to cut, or the cut keeps it whole");
  m_sDump.resize(m_nLastBlock + nKeep);
  --m_nBlocks;
  // Blocks a second cut until Block has run again.
  m_nLastBlock = std::string::npos;
  return *this;
}

}  // namespace norvane::test
