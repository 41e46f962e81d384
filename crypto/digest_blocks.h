// The 64-byte block buffering that MD5 and SHA-1 share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace norvane {

// Adds bytes to a context with adwState, qwBits, abBlock[64] and dwUsed, handing each full
// block to ProcessBlock(adwState, block).
template <typename Context, typename Process>
void FeedDigestBlocks(Context& context, const void* pData, size_t nSize, Process ProcessBlock) {
  const uint8_t* pb = static_cast<const uint8_t*>(pData);
  context.qwBits += static_cast<uint64_t>(nSize) * 8;
  while (nSize > 0) {
    if (context.dwUsed == 0 && nSize >= sizeof context.abBlock) {
      ProcessBlock(context.adwState, pb);
      pb += sizeof context.abBlock;
      nSize -= sizeof context.abBlock;
      continue;
    }
    size_t nTake = sizeof context.abBlock - context.dwUsed;
    if (nTake > nSize) nTake = nSize;
    std::memcpy(context.abBlock + context.dwUsed, pb, nTake);
    context.dwUsed += static_cast<uint32_t>(nTake);
    pb += nTake;
    nSize -= nTake;
    if (context.dwUsed == sizeof context.abBlock) {
      ProcessBlock(context.adwState, context.abBlock);
      context.dwUsed = 0;
    }
  }
}

}  // namespace norvane
