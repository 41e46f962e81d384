#include "mfd/mfd_dump_tail.h"

#include <algorithm>
#include <cstring>

#include "crypto/ead_signature.h"
#include "platform/env.h"

namespace norvane {

namespace {

constexpr size_t kPiece = 64 * 1024;
constexpr uint8_t kErased = 0xFF;
constexpr char kEadLetters[] = "EAD";
constexpr size_t kEadLetterCount = 3;

// Where the day trailer's markers stand in it.
struct stTrailerMarker {
  size_t nAt;
  const char* szText;
};
constexpr stTrailerMarker kDayTrailerMarkers[] = {{0, "GT"}, {20, "COUNTERS"}, {112, "DATETIME"}};

bool bHexDigit(uint8_t b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'F') || (b >= 'a' && b <= 'f');
}

}  // namespace

int64_t llMfdDumpEnd(CRawFile& file) {
  const int64_t llSize = file.Size();
  if (llSize < static_cast<int64_t>(kEadLineSize)) return llSize;
  uint8_t abLine[kEadLineSize];
  const int64_t llLine = llSize - static_cast<int64_t>(kEadLineSize);
  if (file.ReadAt(abLine, sizeof abLine, static_cast<uint64_t>(llLine)) != static_cast<int64_t>(sizeof abLine)) {
    return llSize;
  }
  if (std::memcmp(abLine, kEadLetters, kEadLetterCount) != 0) return llSize;
  for (size_t i = kEadLetterCount; i < sizeof abLine; ++i) {
    if (!bHexDigit(abLine[i])) return llSize;
  }
  return llLine;
}

int64_t llMfdDayTrailerAt(CRawFile& file) {
  const int64_t llAt = file.Size() - kMfdDayTrailerSize;
  if (llAt < 0) return -1;
  uint8_t abTrailer[kMfdDayTrailerSize];
  const int64_t llGot = file.ReadAt(abTrailer, sizeof abTrailer, static_cast<uint64_t>(llAt));
  if (llGot != static_cast<int64_t>(sizeof abTrailer)) return -1;
  for (const stTrailerMarker& marker : kDayTrailerMarkers) {
    if (std::memcmp(abTrailer + marker.nAt, marker.szText, std::strlen(marker.szText)) != 0) return -1;
  }
  return llAt;
}

namespace {

// The file's bytes a piece at a time, read again only when a position leaves the piece. A byte
// that cannot be read answers -1.
class CPieceReader {
 public:
  explicit CPieceReader(CRawFile& file) : m_file(file), m_abPiece(kPiece) {}

  // bBackward: the piece is read to end at llAt, else to begin there.
  int iAt(int64_t llAt, bool bBackward) {
    if (llAt < 0) return -1;
    if (llAt < m_llBase || llAt >= m_llBase + m_llGot) {
      m_llBase = bBackward ? std::max<int64_t>(0, llAt + 1 - static_cast<int64_t>(kPiece)) : llAt;
      m_llGot = m_file.ReadAt(m_abPiece.data(), kPiece, static_cast<uint64_t>(m_llBase));
      if (m_llGot <= 0 || llAt >= m_llBase + m_llGot) {
        m_llGot = 0;
        return -1;
      }
    }
    return m_abPiece[static_cast<size_t>(llAt - m_llBase)];
  }

 private:
  CRawFile& m_file;
  std::vector<uint8_t> m_abPiece;
  int64_t m_llBase = 0;
  int64_t m_llGot = 0;
};

constexpr int64_t kPatternHalf = 4;  // the zeros on each side of the pattern's second FF FF

bool bZerosAt(CPieceReader& bytes, int64_t llAt, int64_t llCount) {
  for (int64_t i = 0; i < llCount; ++i) {
    if (bytes.iAt(llAt + i, false) != 0) return false;
  }
  return true;
}

// A record's last field is a 4-byte time, whose bytes may look like fill.
constexpr int64_t kOwnTimeBytes = 4;

// True when FF FF 00 00 at llAt may be the last record's own time (65,535 s, 18:12:15): it does not
// begin the end pattern, and behind it (and the few zeros of the record's own fields that may
// follow its time) stands a mark of the tail ("KO", erased memory or the end pattern, the end
// pattern without its first word), or only the zero word before a part or the dump's end.
// Erased memory followed by zeros and then such a mark is no end the printer or the library writes.
bool bOwnTimeAt(CPieceReader& bytes, int64_t llAt, int64_t llPartsAt) {
  if (llAt + kOwnTimeBytes > llPartsAt || !bZerosAt(bytes, llAt + 2, 2)) return false;
  if (llAt + 2 + kPatternHalf + 2 <= llPartsAt && bZerosAt(bytes, llAt + 2, kPatternHalf) &&
      bytes.iAt(llAt + 2 + kPatternHalf, false) == kErased && bytes.iAt(llAt + 3 + kPatternHalf, false) == kErased) {
    return false;  // the end pattern itself
  }
  for (int64_t llMark = llAt + kOwnTimeBytes; llMark <= llAt + 2 * kOwnTimeBytes; ++llMark) {
    if (llMark > llAt + kOwnTimeBytes && bytes.iAt(llMark - 1, false) != 0) return false;
    const int b0 = bytes.iAt(llMark, false), b1 = bytes.iAt(llMark + 1, false);
    if ((b0 == 'K' && b1 == 'O') || (b0 == kErased && b1 == kErased)) return true;
    if (llPartsAt - llMark <= 2) return bZerosAt(bytes, llMark, llPartsAt - llMark);
    if (llMark + kPatternHalf + 2 <= llPartsAt && bZerosAt(bytes, llMark, kPatternHalf) &&
        bytes.iAt(llMark + kPatternHalf, false) == kErased && bytes.iAt(llMark + kPatternHalf + 1, false) == kErased) {
      return true;
    }
  }
  return false;
}

}  // namespace

int64_t llMfdFillEnd(CRawFile& file, int64_t llFrom) {
  const int64_t llSize = file.Size();
  if (llFrom < 0 || llSize < 0) return llFrom < 0 ? 0 : llFrom;
  CPieceReader bytes(file);
  bool bMarkerSeen = false;
  int iBefore = -1;
  for (int64_t llAt = llFrom; llAt < llSize; ++llAt) {
    const int b = bytes.iAt(llAt, false);
    if (b == 0) {
      iBefore = b;
      continue;
    }
    // Erased memory comes in words: an FF with no FF beside it is what is left of a word (of the
    // end pattern, say) a damaged copy lost the other byte of.
    if (b == kErased && (iBefore == kErased || bytes.iAt(llAt + 1, false) == kErased)) {
      iBefore = b;
      continue;
    }
    if (b != 'K' || bMarkerSeen || bytes.iAt(llAt + 1, false) != 'O') return llAt;
    bMarkerSeen = true;
    iBefore = 'O';
    ++llAt;
  }
  return llSize;
}

int64_t llMfdTailStart(CRawFile& file, int64_t llPartsAt) {
  if (llPartsAt <= 0) return std::max<int64_t>(llPartsAt, 0);
  CPieceReader bytes(file);
  // Back over the fill to where it begins.
  int64_t llFill = llPartsAt;
  bool bMarker = false;
  while (llFill > 0) {
    const int b = bytes.iAt(llFill - 1, true);
    if (b == 0 || b == kErased) {
      --llFill;
    } else if (b == 'O' && !bMarker && bytes.iAt(llFill - 2, true) == 'K') {
      bMarker = true;
      llFill -= 2;
    } else {
      break;
    }
  }
  int64_t llBound = llPartsAt;
  // "KO" that lost its "K": the "O" before the fill is damage, though it may be the record's own
  // time (an "O" and zeros).
  if (llFill > 0 && bytes.iAt(llFill - 1, true) == 'O' && bytes.iAt(llFill - 2, true) != 'K') {
    llBound = std::min(llBound, llFill - 1 + kOwnTimeBytes);
  }
  // Forward to its first mark.
  for (int64_t llAt = llFill; llAt < llBound; ++llAt) {
    const int b = bytes.iAt(llAt, false);
    if (b == 'K') return llAt;
    if (b != kErased) continue;
    if (llAt + 1 >= llPartsAt || bytes.iAt(llAt + 1, false) != kErased) {
      // A lone FF is damage, not fill (what is left of a word of the end pattern or of erased
      // memory); it may still be a byte of the record's own time.
      llBound = std::min(llBound, llAt + kOwnTimeBytes);
      continue;
    }
    // The pattern's second FF FF with no first one before it: its four zeros begin the tail.
    const bool bSecondHalf = llAt - kPatternHalf >= llFill && llAt + 2 + kPatternHalf <= llPartsAt &&
                             bZerosAt(bytes, llAt - kPatternHalf, kPatternHalf) &&
                             bZerosAt(bytes, llAt + 2, kPatternHalf) &&
                             !(bytes.iAt(llAt + 2 + kPatternHalf, false) == kErased &&
                               bytes.iAt(llAt + 3 + kPatternHalf, false) == kErased);
    if (bSecondHalf) return std::min(llBound, llAt - kPatternHalf);
    if (bOwnTimeAt(bytes, llAt, llPartsAt)) {
      llAt += kOwnTimeBytes - 1;
      continue;
    }
    return llAt;
  }
  return llBound;
}

int64_t llMfdRecordBound(CRawFile& file, const std::vector<int64_t>& partsAt) {
  const int64_t llDumpEnd = llMfdDumpEnd(file);
  int64_t llBound = llMfdTailStart(file, llDumpEnd);
  for (int64_t llPart : partsAt) {
    if (llPart >= 0 && llPart < llDumpEnd) llBound = std::min(llBound, llMfdTailStart(file, llPart));
  }
  return llBound;
}

bool bMfdPatternTailAt(CRawFile& file, int64_t llAt) {
  static constexpr uint8_t kTail[] = {0, 0, 0, 0, kErased, kErased, 0, 0, 0, 0};
  uint8_t ab[sizeof kTail] = {};
  if (llAt < 0 || file.ReadAt(ab, sizeof ab, static_cast<uint64_t>(llAt)) != static_cast<int64_t>(sizeof ab)) {
    return false;
  }
  return std::memcmp(ab, kTail, sizeof ab) == 0;
}

bool bMfdDataEndsAt(CRawFile& file, int64_t llWord, const std::vector<int64_t>& partsAt, bool bPartNeeded) {
  const int64_t llSize = file.Size();
  if (llSize < 0) return false;
  const int64_t llDumpEnd = llMfdDumpEnd(file);
  if (llWord < 0) return true;
  if (llWord >= llDumpEnd) return !bPartNeeded;
  const int64_t llFillEnd = llMfdFillEnd(file, llWord);
  if (llFillEnd >= llDumpEnd && !bPartNeeded) return true;
  // A part measured from the file's end that would begin before the word is no tail of it: its
  // place then lies over the data the word stands in.
  return std::any_of(partsAt.begin(), partsAt.end(),
                     [&](int64_t llPart) { return llPart >= llWord && llPart <= llFillEnd; });
}

}  // namespace norvane
