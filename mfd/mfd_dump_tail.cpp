#include "mfd/mfd_dump_tail.h"

#include <algorithm>
#include <cstring>

#include "crypto/ead_signature.h"
#include "mfd/mfd_coupon.h"
#include "mfd/mfd_cursor.h"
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

constexpr uint8_t kEndPattern[] = {kErased, kErased, 0, 0, 0, 0, kErased, kErased, 0, 0, 0, 0};
constexpr int64_t kPatternSize = sizeof kEndPattern;
constexpr int64_t kWord = 2;

// True when the n bytes at llAt, all before llTo, are those of p.
bool bBytesAt(CPieceReader& bytes, int64_t llAt, const uint8_t* p, int64_t n, int64_t llTo) {
  if (llAt + n > llTo) return false;
  for (int64_t i = 0; i < n; ++i) {
    if (bytes.iAt(llAt + i, false) != p[i]) return false;
  }
  return true;
}

// True when every byte from llAt up to llTo is b.
bool bAllAre(CPieceReader& bytes, int64_t llAt, int64_t llTo, int b) {
  for (int64_t ll = llAt; ll < llTo; ++ll) {
    if (bytes.iAt(ll, false) != b) return false;
  }
  return true;
}

// True when the bytes from llAt up to llTo are zeros and erased words, with one "KO" among them
// when bMarker. Erased memory comes in words: an FF with no FF beside it is what is left of a
// word (of the end pattern, say) a damaged copy lost the other byte of. A byte that cannot be
// read counts as data.
bool bFill(CPieceReader& bytes, int64_t llAt, int64_t llTo, bool bMarker) {
  int iBefore = -1;
  for (int64_t ll = llAt; ll < llTo; ++ll) {
    const int b = bytes.iAt(ll, false);
    if (b == 0) {
      iBefore = b;
      continue;
    }
    if (b == kErased && (iBefore == kErased || (ll + 1 < llTo && bytes.iAt(ll + 1, false) == kErased))) {
      iBefore = b;
      continue;
    }
    if (b != 'K' || !bMarker || ll + 1 >= llTo || bytes.iAt(ll + 1, false) != 'O') return false;
    bMarker = false;
    iBefore = 'O';
    ++ll;
  }
  return true;
}

}  // namespace

bool bMfdTailFormAt(CRawFile& file, int64_t llAt, int64_t llTo, const stMfdTailForms& forms) {
  if (llAt < 0 || llTo - llAt < kWord) return false;
  CPieceReader bytes(file);
  // The end pattern, whole or as the range download leaves it when its block began with FF FF.
  for (const int64_t llSkip : {int64_t{0}, kWord}) {
    if (bBytesAt(bytes, llAt, kEndPattern + llSkip, kPatternSize - llSkip, llTo)) {
      const int64_t llBehind = llAt + kPatternSize - llSkip;
      return forms.bRangeDump ? bAllAre(bytes, llBehind, llTo, 0) : bFill(bytes, llBehind, llTo, false);
    }
  }
  const int b0 = bytes.iAt(llAt, false), b1 = bytes.iAt(llAt + 1, false);
  if (b0 == 'K' && b1 == 'O') return bFill(bytes, llAt + kWord, llTo, false);
  // A range download's erased word begins its end pattern, and zeros follow the pattern only.
  if (forms.bRangeDump) return false;
  // Nothing writes the marker behind erased memory: an erased word in front of "KO" was put there.
  if (b0 == kErased && b1 == kErased) return bFill(bytes, llAt + kWord, llTo, false);
  return b0 == 0 && b1 == 0 && forms.bZeroWord && bFill(bytes, llAt + kWord, llTo, true);
}

bool bMfdTableStartsOnFill(CRawFile& file, int64_t llWord, int64_t llStart) {
  if (llWord < 0 || llStart < llWord + kWord) return false;
  if ((llStart - llWord) % kWord != 0) return true;
  CPieceReader bytes(file);
  const int b0 = bytes.iAt(llStart, false), b1 = bytes.iAt(llStart + 1, false);
  if (b0 == kErased && b1 == kErased) return true;  // FFFF is no entry's key
  if (b0 != 0 || b1 != 0) return false;
  // Key 0 is a key like any other, and its entry carries a text: an item's block, whose flags,
  // tax code and code end (0x1B) hold bytes below a blank. A start on a zero word of the fill
  // reads as its text the true first key's bytes (a control byte, or none at all): a text that
  // reads whole as an item's block is the entry; otherwise an empty text, or one with a byte
  // below a blank, puts the start on the fill.
  constexpr int64_t kTextMax = 254;
  constexpr int kBlank = 0x20;
  uint8_t abText[kTextMax + 1];
  size_t nText = 0;
  bool bControl = false;
  for (int64_t ll = llStart + kWord; ll <= llStart + kWord + kTextMax; ++ll) {
    const int b = bytes.iAt(ll, false);
    if (b < 0) return true;  // past the file: no text ends here
    if (b == 0) {
      if (nText == 0) return true;
      return bControl && !bMfdItemBlockReads(abText, nText);
    }
    abText[nText++] = static_cast<uint8_t>(b);
    bControl = bControl || b < kBlank;
  }
  return true;
}

bool bMfdFillTo(CRawFile& file, int64_t llAt, int64_t llTo) {
  if (llAt < 0 || llTo < llAt) return false;
  CPieceReader bytes(file);
  return bFill(bytes, llAt, llTo, true);
}

int64_t llMfdRecordBound(CRawFile& file, const std::vector<int64_t>& partsAt) {
  const int64_t llDumpEnd = llMfdDumpEnd(file);
  int64_t llBound = llDumpEnd;
  for (int64_t llPart : partsAt) {
    if (llPart >= 0 && llPart < llDumpEnd) llBound = std::min(llBound, llPart);
  }
  return llBound;
}

bool bMfdPassedFillWord(CMfdCursor& cursor) {
  if (cursor.Cursor() < kWord) return false;
  const uint8_t b = cursor.bByteAt(cursor.Cursor() - 1);
  return b == 0x00 || b == kErased || b == 'K' || b == 'O';
}

bool bMfdPatternTailAt(CRawFile& file, int64_t llAt) {
  uint8_t ab[kPatternSize - kWord] = {};
  if (llAt < 0 || file.ReadAt(ab, sizeof ab, static_cast<uint64_t>(llAt)) != static_cast<int64_t>(sizeof ab)) {
    return false;
  }
  return std::memcmp(ab, kEndPattern + kWord, sizeof ab) == 0;
}

bool bMfdDataEndsAt(CRawFile& file, int64_t llWord, const std::vector<int64_t>& partsAt, bool bPartNeeded,
                    const stMfdTailForms& forms) {
  const int64_t llSize = file.Size();
  if (llSize < 0) return false;
  const int64_t llDumpEnd = llMfdDumpEnd(file);
  if (llWord < 0) return true;
  if (llWord >= llDumpEnd) return !bPartNeeded;
  if (!bPartNeeded && bMfdTailFormAt(file, llWord, llDumpEnd, forms)) return true;
  // A part measured from the file's end that would begin at or before the word is no tail of
  // it: its place then lies over the data, or over the word itself.
  return std::any_of(partsAt.begin(), partsAt.end(), [&](int64_t llPart) {
    return llPart > llWord && llPart <= llDumpEnd && bMfdTailFormAt(file, llWord, llPart, forms);
  });
}

bool bMfdEndStampSound(int32_t iStartDay, int32_t iStartSeconds, int32_t iEndDay, int32_t iEndSeconds,
                       bool bOrdered) {
  constexpr int32_t kDay = 86400;
  // Both stamps are times of day: one past the day's end was read from bytes that are no stamp.
  if (iEndSeconds < 0 || iEndSeconds >= kDay || iStartSeconds < 0 || iStartSeconds >= kDay) return false;
  return !bOrdered || iEndDay > iStartDay || (iEndDay == iStartDay && iEndSeconds >= iStartSeconds);
}

}  // namespace norvane
