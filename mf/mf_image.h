// The layout of a fiscal-memory chip image: the 13-byte directory entries (escaped ones
// restored), the walk of the directory, the data address of an entry and the unescaping of its
// data. Shared by the chip-image splitter and the serial search of the record store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "mf/mf_generation.h"

namespace norvane {

class CFileStream;

constexpr size_t kMfImageEntryBytes = 13;
constexpr uint8_t kMfImageEndType = 0xFF;
constexpr uint8_t kMfImageEscaped = 2;  // subtype of an escaped entry
constexpr uint32_t kMfImageMaxLength = 4095;

struct stMfImageDirectory {
  size_t nStart, nEnd;  // no entry is read at or after nEnd
};

stMfImageDirectory MfImageDirectory(eMfGeneration eGen);

struct stMfImageEntry {
  uint8_t ucType = 0;
  uint8_t ucSubtype = 0;
  uint32_t uTime = 0;
  uint16_t usDay = 0;
  uint32_t uOffset = 0;  // location bits 0 to 18
  uint32_t uLength = 0;  // location bits 20 to 31
  bool Escaped() const { return ucSubtype == kMfImageEscaped; }
};

// Decodes one directory entry, restoring the bytes an escaped entry flags as 0xFF.
stMfImageEntry DecodeMfImageEntry(const uint8_t* pEntry);

// Visits each entry of the directory in order until an entry of type 0xFF, an entry cut by the
// end of the image, or the directory end; each position once, so no image can make it loop.
// The visitor returns false to stop early. Returns the number of entries visited.
size_t WalkMfImageDirectory(std::string_view image, eMfGeneration eGen,
                            const std::function<bool(const stMfImageEntry&)>& visit);

// The file offset of an entry's data from its 19-bit location offset.
uint32_t MfImageDataAddress(uint32_t uOffset);

// Unescapes data in place: FE FE is one FF, FE FD one FE, scanning once from the first byte. A
// lone FE (last byte, or followed by another value) stays as it is. Returns the new length.
size_t UnescapeMfImageData(uint8_t* pData, size_t nLength);

// The furthest byte of an image any entry can reach: the highest data address plus the longest
// length. Bytes beyond it are never read.
constexpr size_t kMfImageReach = 524351 + kMfImageMaxLength + 1;

// Reads the part of an open dump an image can reach into sImage; false when the read fails.
bool ReadMfImage(CFileStream& dump, std::string& sImage);

}  // namespace norvane
