/*
 * Turns a rollback record into a flat string of bytes and back, and tells from those bytes how far
 * its transaction got. Both directions use the same layout: a fixed head, the segments, the new
 * digest and a SHA-1 checksum over all of it. The parser accepts a record only when the checksum
 * matches, and then looks for the commit mark behind it. A change to the layout has to be made in
 * both functions.
 */
#include "journal/rollback_record.h"

#include <cstring>

namespace norvane {

namespace {

constexpr char kMagic[] = "NVJRBK02";
constexpr size_t kMagicSize = sizeof kMagic - 1;
// Magic, flags, length, digest and segment count.
constexpr size_t kFixedSize = kMagicSize + 1 + 8 + kSha1Size + 4;
constexpr size_t kSegmentHeadSize = 8 + 4;

// Writes the lowest byte first whatever the machine's own order: 0x0102 in two bytes becomes 02
// 01.
void AppendLe(std::string& s, uint64_t qw, int iBytes) {
  for (int i = 0; i < iBytes; ++i) s += static_cast<char>(qw >> (8 * i));
}

uint64_t LoadLe(const std::string& s, size_t nPos, int iBytes) {
  uint64_t qw = 0;
  // The cast matters where char is signed: a byte of 0x80 or more would otherwise set the high
  // bits of the result.
  for (int i = iBytes - 1; i >= 0; --i) qw = qw << 8 | static_cast<uint8_t>(s[nPos + i]);
  return qw;
}

}  // namespace

std::string EncodeRollbackRecord(const stRollbackRecord& record) {
  std::string s(kMagic, kMagicSize);
  s += static_cast<char>(record.bTagged ? 1 : 0);
  AppendLe(s, record.qwLength, 8);
  s.append(reinterpret_cast<const char*>(record.abDigest), kSha1Size);
  AppendLe(s, record.segments.size(), 4);
  for (const auto& segment : record.segments) {
    AppendLe(s, segment.qwOffset, 8);
    AppendLe(s, segment.sBytes.size(), 4);
    s += segment.sBytes;
  }
  s.append(reinterpret_cast<const char*>(record.abNewDigest), kSha1Size);
  uint8_t abChecksum[kSha1Size];
  // Computed last, so that it also covers the new digest.
  vSha1OfMemory(s.data(), s.size(), abChecksum);
  s.append(reinterpret_cast<const char*>(abChecksum), kSha1Size);
  return s;
}

eRollbackState ParseRollbackRecord(const std::string& sBytes, stRollbackRecord& record) {
  record = stRollbackRecord{};
  if (sBytes.size() < kFixedSize + kSha1Size || sBytes.compare(0, kMagicSize, kMagic) != 0) {
    return eRollbackState::kInvalid;
  }
  size_t nPos = kMagicSize;
  record.bTagged = sBytes[nPos] == 1;
  record.qwLength = LoadLe(sBytes, nPos + 1, 8);
  std::memcpy(record.abDigest, sBytes.data() + nPos + 9, kSha1Size);
  uint64_t qwCount = LoadLe(sBytes, nPos + 9 + kSha1Size, 4);
  nPos = kFixedSize;
  // The count is not yet verified, but each pass needs 12 more bytes, so an inflated count runs
  // out of data and ends as invalid.
  for (uint64_t i = 0; i < qwCount; ++i) {
    if (sBytes.size() - nPos < kSegmentHeadSize) return eRollbackState::kInvalid;
    stRollbackSegment segment;
    segment.qwOffset = LoadLe(sBytes, nPos, 8);
    uint64_t qwSize = LoadLe(sBytes, nPos + 8, 4);
    nPos += kSegmentHeadSize;
    // Compares with the bytes that remain; nPos never exceeds the size, so the subtraction cannot
    // wrap.
    if (sBytes.size() - nPos < qwSize) return eRollbackState::kInvalid;
    segment.sBytes = sBytes.substr(nPos, qwSize);
    nPos += qwSize;
    record.segments.push_back(std::move(segment));
  }
  if (sBytes.size() - nPos < 2 * kSha1Size) return eRollbackState::kInvalid;
  std::memcpy(record.abNewDigest, sBytes.data() + nPos, kSha1Size);
  nPos += kSha1Size;
  uint8_t abChecksum[kSha1Size];
  vSha1OfMemory(sBytes.data(), nPos, abChecksum);
  // By now record is already filled, so after kInvalid its contents mean nothing to the caller.
  if (std::memcmp(abChecksum, sBytes.data() + nPos, kSha1Size) != 0) {
    return eRollbackState::kInvalid;
  }
  nPos += kSha1Size;
  // Only the whole mark, and nothing after it, commits.
  if (sBytes.size() == nPos + kRollbackCommitMarkSize &&
      sBytes.compare(nPos, kRollbackCommitMarkSize, kRollbackCommitMark) == 0) {
    return eRollbackState::kCommitted;
  }
  // A mark cut short, say 5 of its 8 bytes, also ends here.
  return eRollbackState::kPending;
}

}  // namespace norvane
