/*
 * Computes the SHA-1 of an open file chunk by chunk, so memory use does not grow with the file's
 * size.
 */
#include "journal/journal_digest.h"

#include "platform/env.h"

namespace norvane {

bool IJournalDigest::bDigestFile(CRawFile& file, uint8_t abDigest[kSha1Size]) {
  constexpr size_t kChunkSize = 64 * 1024;
  static thread_local uint8_t s_abChunk[kChunkSize];
  stSha1Context context;
  vSha1Init(context);
  uint64_t qwOffset = 0;
  for (;;) {
    int64_t n = file.ReadAt(s_abChunk, kChunkSize, qwOffset);
    // On a read error abDigest has not been written.
    if (n < 0) return false;
    if (n == 0) break;
    vSha1Update(context, s_abChunk, static_cast<size_t>(n));
    qwOffset += static_cast<uint64_t>(n);
  }
  vSha1Final(context, abDigest);
  return true;
}

}  // namespace norvane
