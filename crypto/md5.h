// MD5 (RFC 1321). The bit count is 64-bit, so messages of 512 MiB and more digest right.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

constexpr size_t kMd5Size = 16;

struct stMd5Context {
  uint32_t adwState[4];
  uint64_t qwBits;  // bits hashed so far
  uint8_t abBlock[64];
  uint32_t dwUsed;  // bytes waiting in abBlock
};

void vMd5Init(stMd5Context& context);
void vMd5Update(stMd5Context& context, const void* pData, size_t nSize);
// Writes the digest (the state words, least significant byte first) and clears the context.
void vMd5Final(stMd5Context& context, uint8_t abDigest[kMd5Size]);

void vMd5OfMemory(const void* pData, size_t nSize, uint8_t abDigest[kMd5Size]);

}  // namespace norvane
