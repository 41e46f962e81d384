/*
 * Loads the reachable part of a dump into memory, then walks its fixed-size directory entries and
 * hands each one, decoded, to a callback. The walk does not touch entry data: a caller turns the
 * entry's offset into a file address and unescapes the bytes as separate steps. No state is kept
 * between calls.
 */
#include "mf/mf_image.h"

#include "platform/file_stream.h"

namespace norvane {

namespace {

uint32_t Le(const uint8_t* p, size_t n) {
  uint32_t u = 0;
  for (size_t i = 0; i < n; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return u;
}

}  // namespace

stMfImageDirectory MfImageDirectory(eMfGeneration eGen) {
  return eGen == eMfGeneration::Gen4 ? stMfImageDirectory{380, 49532}
                                     : stMfImageDirectory{272, 49424};
}

stMfImageEntry DecodeMfImageEntry(const uint8_t* pEntry) {
  uint8_t e[kMfImageEntryBytes];
  for (size_t i = 0; i < kMfImageEntryBytes; ++i) e[i] = pEntry[i];
  if (e[1] == kMfImageEscaped) {
    // Flags first, then the flag bits cleared, then the flagged bytes restored: a flag may name
    // byte 4's own neighbours but never bytes 4 and 5 themselves.
    const uint8_t uc4 = e[4], uc5 = e[5];
    // The high nibbles are flags, so they must not leak into the time, whose upper two bytes these
    // are. With byte 4 at 0x83, byte 2 becomes 0xFF and byte 4 becomes 0x03.
    e[4] &= 0x0F;
    e[5] &= 0x0F;
    constexpr int kFlagged4[4] = {2, 3, 6, 7}, kFlagged5[4] = {8, 9, 10, 11};
    for (int i = 0; i < 4; ++i) {
      if (uc4 & (0x80 >> i)) e[kFlagged4[i]] = 0xFF;
      if (uc5 & (0x80 >> i)) e[kFlagged5[i]] = 0xFF;
    }
  }
  stMfImageEntry entry;
  entry.ucType = e[0];
  entry.ucSubtype = e[1];
  entry.uTime = Le(e + 2, 4);
  entry.usDay = static_cast<uint16_t>(Le(e + 6, 2));
  const uint32_t uLocation = Le(e + 8, 4);
  entry.uOffset = uLocation & 0x7FFFF;
  // Bit 19 is dropped: 0x00300010 gives offset 16 and length 3.
  entry.uLength = uLocation >> 20;
  return entry;
}

size_t WalkMfImageDirectory(std::string_view image, eMfGeneration eGen,
                            const std::function<bool(const stMfImageEntry&)>& visit) {
  const stMfImageDirectory dir = MfImageDirectory(eGen);
  size_t nVisited = 0;
  for (size_t nPos = dir.nStart; nPos < dir.nEnd; nPos += kMfImageEntryBytes) {
    if (nPos + kMfImageEntryBytes > image.size()) break;
    const auto* p = reinterpret_cast<const uint8_t*>(image.data()) + nPos;
    if (p[0] == kMfImageEndType) break;
    ++nVisited;
    // The entry that makes the visitor stop is already counted.
    if (!visit(DecodeMfImageEntry(p))) break;
  }
  return nVisited;
}

uint32_t MfImageDataAddress(uint32_t uOffset) {
  uint32_t a = uOffset + 16;
  // Each test sees the address as already shifted: offset 174736 gives 174752, then 174768.
  if (a >= 174752) a += 16;
  if (a >= 349520) a += 16;
  if (a >= 524272) a += 16;
  return a;
}

size_t UnescapeMfImageData(uint8_t* pData, size_t nLength) {
  size_t nOut = 0;
  for (size_t i = 0; i < nLength; ++i) {
    if (pData[i] == 0xFE && i + 1 < nLength && (pData[i + 1] == 0xFE || pData[i + 1] == 0xFD)) {
      pData[nOut++] = pData[i + 1] == 0xFE ? 0xFF : 0xFE;
      // Skipping the pair's second byte keeps it from opening another pair: FE FE FD becomes FF
      // FD.
      ++i;
    } else {
      pData[nOut++] = pData[i];
    }
  }
  return nOut;
}

bool ReadMfImage(CFileStream& dump, std::string& sImage) {
  sImage.resize(kMfImageReach);
  size_t nHave = 0;
  while (nHave < sImage.size()) {
    const size_t n = dump.Read(sImage.data() + nHave, sImage.size() - nHave);
    // Zero means end of file or failure; only Failed() separates them, so a short dump still
    // succeeds with a shorter sImage.
    if (n == 0) break;
    nHave += n;
  }
  sImage.resize(nHave);
  return !dump.Failed();
}

}  // namespace norvane
