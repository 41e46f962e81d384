/*
 * Hashes files and streams in pieces of 16 KiB, so memory use does not grow with the file. Files
 * go through bFeedFile, which takes the digest's update function as a parameter and so serves MD5
 * and SHA-1 alike; a stream is rewound and read in a loop of its own. The caller's buffer is
 * written by the final step alone.
 */
#include "crypto/file_digests.h"

#include <cstdio>
#include <memory>

#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

namespace {

constexpr size_t kChunkSize = 16 * 1024;

// Feeds the first qwCount bytes of the file to the digest; false on a read error.
template <typename Context, typename Update>
bool bFeedFile(CRawFile& file, uint64_t qwCount, Context& context, Update update) {
  uint8_t abChunk[kChunkSize];
  uint64_t qwOffset = 0;
  while (qwOffset < qwCount) {
    size_t nWant = kChunkSize;
    // The last piece is cut to what is left: for a qwCount of 20000 the reads ask for 16384 and
    // then 3616 bytes.
    if (qwCount - qwOffset < nWant) nWant = static_cast<size_t>(qwCount - qwOffset);
    int64_t n = file.ReadAt(abChunk, nWant, qwOffset);
    if (n < 0) return false;
    // Reaching the end before qwCount is no error, which is what lets UINT64_MAX stand for the
    // whole file.
    if (n == 0) break;
    update(context, abChunk, static_cast<size_t>(n));
    qwOffset += static_cast<uint64_t>(n);
  }
  return true;
}

std::unique_ptr<CRawFile> OpenForReading(const char* szPath) {
  if (szPath == nullptr) return nullptr;
  return Env()->OpenFile(HostPath(szPath), kOpenRead);
}

}  // namespace

bool bMd5OfOpenFile(CRawFile& file, uint64_t qwCount, uint8_t abDigest[kMd5Size]) {
  stMd5Context context;
  vMd5Init(context);
  if (!bFeedFile(file, qwCount, context, vMd5Update)) return false;
  vMd5Final(context, abDigest);
  return true;
}

void vMd5OfFile(const char* szPath, uint8_t abDigest[kMd5Size]) {
  vMd5OfFilePrefix(szPath, abDigest, UINT64_MAX);
}

void vMd5OfFilePrefix(const char* szPath, uint8_t abDigest[kMd5Size], uint64_t qwCount) {
  auto pFile = OpenForReading(szPath);
  if (pFile) bMd5OfOpenFile(*pFile, qwCount, abDigest);
}

void vSha1OfFile(const char* szPath, uint8_t abDigest[kSha1Size]) {
  auto pFile = OpenForReading(szPath);
  if (!pFile) return;
  stSha1Context context;
  vSha1Init(context);
  if (bFeedFile(*pFile, UINT64_MAX, context, vSha1Update)) vSha1Final(context, abDigest);
}

void vSha1OfStream(CFileStream* pStream, uint8_t abDigest[kSha1Size]) {
  if (pStream == nullptr || !pStream->IsOpen() || !pStream->Seek(0, SEEK_SET)) return;
  stSha1Context context;
  vSha1Init(context);
  uint8_t abChunk[kChunkSize];
  size_t n;
  while ((n = pStream->Read(abChunk, sizeof abChunk)) > 0) vSha1Update(context, abChunk, n);
  vSha1Final(context, abDigest);
}

}  // namespace norvane
