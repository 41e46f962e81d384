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

int64_t llMfdFillEnd(CRawFile& file, int64_t llFrom) {
  const int64_t llSize = file.Size();
  if (llFrom < 0 || llSize < 0) return llFrom < 0 ? 0 : llFrom;
  std::vector<uint8_t> abPiece(kPiece);
  bool bMarkerSeen = false;
  int64_t llMarker = -1;  // the "K" of a marker whose "O" is still to come
  for (int64_t llAt = llFrom; llAt < llSize;) {
    const size_t nWant = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(kPiece), llSize - llAt));
    const int64_t llGot = file.ReadAt(abPiece.data(), nWant, static_cast<uint64_t>(llAt));
    if (llGot <= 0) return llMarker >= 0 ? llMarker : llAt;
    for (int64_t i = 0; i < llGot; ++i) {
      const uint8_t b = abPiece[static_cast<size_t>(i)];
      if (llMarker >= 0) {
        if (b != 'O') return llMarker;
        llMarker = -1;
        continue;
      }
      if (b == 0 || b == kErased) continue;
      if (b != 'K' || bMarkerSeen) return llAt + i;
      bMarkerSeen = true;
      llMarker = llAt + i;
    }
    llAt += llGot;
  }
  return llMarker >= 0 ? llMarker : llSize;
}

bool bMfdFillHasEndMark(CRawFile& file, int64_t llFrom, int64_t llTo) {
  if (llFrom < 0 || llTo - llFrom < 2) return false;
  std::vector<uint8_t> abPiece(kPiece);
  uint8_t bBefore = 0;  // the last byte of the previous piece, so no pair is missed between two
  for (int64_t llAt = llFrom; llAt < llTo;) {
    const size_t nWant = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(kPiece), llTo - llAt));
    const int64_t llGot = file.ReadAt(abPiece.data(), nWant, static_cast<uint64_t>(llAt));
    if (llGot <= 0) return false;
    for (int64_t i = 0; i < llGot; ++i) {
      const uint8_t b = abPiece[static_cast<size_t>(i)];
      const bool bPaired = llAt + i > llFrom;
      if (bPaired && ((bBefore == kErased && b == kErased) || (bBefore == 'K' && b == 'O'))) return true;
      bBefore = b;
    }
    llAt += llGot;
  }
  return false;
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
