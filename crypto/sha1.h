// SHA-1 (FIPS 180-1) with this library's own final padding: when the 0x80 byte leaves exactly
// 8 bytes of the last block free, the count goes into one more block of its own. Digests
// therefore differ from FIPS 180-1 for messages whose length is 55 modulo 64, and only there.
// The bit count is 64-bit, so messages of 512 MiB and more digest right.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

constexpr size_t kSha1Size = 20;

struct stSha1Context {
  uint32_t adwState[5];
  uint64_t qwBits;  // bits hashed so far
  uint8_t abBlock[64];
  uint32_t dwUsed;  // bytes waiting in abBlock
};

void vSha1Init(stSha1Context& context);
void vSha1Update(stSha1Context& context, const void* pData, size_t nSize);
// Writes the digest (the state words, most significant byte first) and clears the context.
void vSha1Final(stSha1Context& context, uint8_t abDigest[kSha1Size]);

void vSha1OfMemory(const void* pData, size_t nSize, uint8_t abDigest[kSha1Size]);

}  // namespace norvane
