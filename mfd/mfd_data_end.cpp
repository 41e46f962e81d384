/*
 * Scans forward from a zero word, piece by piece, to find where the fill stops, then judges from
 * that offset whether the word ends the data. It does when the fill runs to the end of the file or
 * reaches one of the given part offsets. Nothing is kept between calls.
 */
#include "mfd/mfd_data_end.h"

#include <algorithm>

#include "platform/env.h"

namespace norvane {

namespace {

constexpr size_t kPiece = 64 * 1024;
constexpr uint8_t kErased = 0xFF;

}  // namespace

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
      // A pending "K" outlives its piece, so a pair split over two reads still counts; without its
      // "O", the K's own offset is where data begin.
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

bool bMfdZeroWordEndsData(CRawFile& file, int64_t llZero, const std::vector<int64_t>& partsAt) {
  const int64_t llSize = file.Size();
  if (llSize < 0) return false;
  if (llZero < 0 || llZero >= llSize) return true;
  const int64_t llFillEnd = llMfdFillEnd(file, llZero);
  if (llFillEnd >= llSize) return true;
  // With fill from 100 to 119 the fill end is 120: a part at 120 matches, one at 130 does not.
  return std::any_of(partsAt.begin(), partsAt.end(),
                     [&](int64_t llPart) { return llPart >= 0 && llPart <= llFillEnd; });
}

}  // namespace norvane
