/*
 * Computes SHA-1 incrementally: a context gathers bytes until a 64-byte block is full, and a block
 * routine folds each block into the five state words. vSha1Update uses the buffer only for the
 * ragged ends of the input and passes the whole blocks between them straight to the routine
 * Blocks() picked. A context must go through vSha1Init, then updates, then vSha1Final, which pads
 * by way of vSha1Update and leaves the context wiped.
 */
#include "crypto/sha1.h"

#include <algorithm>
#include <cstring>

#include "crypto/digest_blocks.h"
#include "crypto/sha1_blocks.h"
#include "crypto/secure_memory.h"

namespace norvane {

namespace {

// n must be 1 to 31: a shift by 32, which n = 0 would cause, is undefined for a 32-bit word.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// One step with the five words named in rotation, so that nothing moves between steps.
#define NORVANE_SHA1_STEP(a, b, c, d, e, f, k, i)           \
  e += RotateLeft(a, 5) + (f) + (k) + Word<(i)>(adwWords); \
  b = RotateLeft(b, 30)

// The names rotate by one place a step, so after five steps each is back in its own role and the
// next group can start from a again.
#define NORVANE_SHA1_FIVE(f, k, i)                          \
  NORVANE_SHA1_STEP(a, b, c, d, e, f(b, c, d), k, (i));     \
  NORVANE_SHA1_STEP(e, a, b, c, d, f(a, b, c), k, (i) + 1); \
  NORVANE_SHA1_STEP(d, e, a, b, c, f(e, a, b), k, (i) + 2); \
  NORVANE_SHA1_STEP(c, d, e, a, b, f(d, e, a), k, (i) + 3); \
  NORVANE_SHA1_STEP(b, c, d, e, a, f(c, d, e), k, (i) + 4)

// Takes y's bit where x is 1 and z's where x is 0: x = 1100, y = 1010, z = 0110 gives 1010.
inline uint32_t Choose(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
inline uint32_t Parity(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t Majority(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (z & (x | y)); }

// Word i of the schedule, kept in a ring of sixteen; i is a constant, so every index is one.
template <int i>
inline uint32_t Word(uint32_t adwWords[16]) {
  if constexpr (i < 16) {
    return adwWords[i];
  } else {
    // The indices stand for words i-3, i-8, i-14 and i-16. For i = 16 they are slots 13, 8, 2 and
    // 0, and slot 0 is overwritten. Since each call changes the ring, a word must be asked for
    // once and in rising order.
    uint32_t& dw = adwWords[i & 15];
    dw = RotateLeft(adwWords[(i + 13) & 15] ^ adwWords[(i + 8) & 15] ^ adwWords[(i + 2) & 15] ^ dw, 1);
    return dw;
  }
}

void ProcessBlock(uint32_t adwState[5], const uint8_t* pbBlock) {
  uint32_t adwWords[16];
  for (int i = 0; i < 16; ++i) {
    adwWords[i] = static_cast<uint32_t>(pbBlock[4 * i]) << 24 |
                  static_cast<uint32_t>(pbBlock[4 * i + 1]) << 16 |
                  static_cast<uint32_t>(pbBlock[4 * i + 2]) << 8 |
                  static_cast<uint32_t>(pbBlock[4 * i + 3]);
  }
  uint32_t a = adwState[0], b = adwState[1], c = adwState[2], d = adwState[3], e = adwState[4];
  NORVANE_SHA1_FIVE(Choose, 0x5a827999, 0);
  NORVANE_SHA1_FIVE(Choose, 0x5a827999, 5);
  NORVANE_SHA1_FIVE(Choose, 0x5a827999, 10);
  NORVANE_SHA1_FIVE(Choose, 0x5a827999, 15);
  NORVANE_SHA1_FIVE(Parity, 0x6ed9eba1, 20);
  NORVANE_SHA1_FIVE(Parity, 0x6ed9eba1, 25);
  NORVANE_SHA1_FIVE(Parity, 0x6ed9eba1, 30);
  NORVANE_SHA1_FIVE(Parity, 0x6ed9eba1, 35);
  NORVANE_SHA1_FIVE(Majority, 0x8f1bbcdc, 40);
  NORVANE_SHA1_FIVE(Majority, 0x8f1bbcdc, 45);
  NORVANE_SHA1_FIVE(Majority, 0x8f1bbcdc, 50);
  NORVANE_SHA1_FIVE(Majority, 0x8f1bbcdc, 55);
  NORVANE_SHA1_FIVE(Parity, 0xca62c1d6, 60);
  NORVANE_SHA1_FIVE(Parity, 0xca62c1d6, 65);
  NORVANE_SHA1_FIVE(Parity, 0xca62c1d6, 70);
  NORVANE_SHA1_FIVE(Parity, 0xca62c1d6, 75);
  // The block's result is added to the state it started from, which is why the rounds work on
  // copies.
  adwState[0] += a;
  adwState[1] += b;
  adwState[2] += c;
  adwState[3] += d;
  adwState[4] += e;
}

#undef NORVANE_SHA1_FIVE
#undef NORVANE_SHA1_STEP

using BlocksFunction = void (*)(uint32_t adwState[5], const uint8_t* pbBlocks, size_t nBlocks);

// Chosen once: the processor's SHA instructions where it has them.
BlocksFunction Blocks() {
  // A function-local static, so the processor is asked on the first call and concurrent first
  // calls are safe.
  static const BlocksFunction s_blocks =
      bSha1ShaExtensionsUsable() ? Sha1BlocksShaExtensions : Sha1BlocksPortable;
  return s_blocks;
}

void OneBlock(uint32_t adwState[5], const uint8_t* pbBlock) { Blocks()(adwState, pbBlock, 1); }

}  // namespace

void Sha1BlocksPortable(uint32_t adwState[5], const uint8_t* pbBlocks, size_t nBlocks) {
  for (; nBlocks > 0; --nBlocks, pbBlocks += 64) ProcessBlock(adwState, pbBlocks);
}

void vSha1Init(stSha1Context& context) {
  context.adwState[0] = 0x67452301;
  context.adwState[1] = 0xefcdab89;
  context.adwState[2] = 0x98badcfe;
  context.adwState[3] = 0x10325476;
  context.adwState[4] = 0xc3d2e1f0;
  context.qwBits = 0;
  context.dwUsed = 0;
}

void vSha1Update(stSha1Context& context, const void* pData, size_t nSize) {
  const uint8_t* pb = static_cast<const uint8_t*>(pData);
  if (context.dwUsed != 0) {
    // Tops up a part-filled block first. With 60 bytes waiting and 200 arriving, 4 complete the
    // block, 192 go through as three blocks and 4 are left to wait. Input too short to fill the
    // block is used up here, leaving nothing for the steps below.
    const size_t nFill = std::min<size_t>(nSize, sizeof context.abBlock - context.dwUsed);
    FeedDigestBlocks(context, pb, nFill, OneBlock);
    pb += nFill;
    nSize -= nFill;
  }
  // Whole blocks straight from the caller's bytes, all in one call.
  const size_t nBlocks = nSize / sizeof context.abBlock;
  if (nBlocks > 0) {
    Blocks()(context.adwState, pb, nBlocks);
    context.qwBits += static_cast<uint64_t>(nBlocks) * sizeof context.abBlock * 8;
    pb += nBlocks * sizeof context.abBlock;
    nSize -= nBlocks * sizeof context.abBlock;
  }
  FeedDigestBlocks(context, pb, nSize, OneBlock);
}

void vSha1Final(stSha1Context& context, uint8_t abDigest[kSha1Size]) {
  // Copied before the padding goes through vSha1Update, so that the padding is not counted as
  // message.
  uint64_t qwBits = context.qwBits;
  uint8_t abTail[72] = {0x80};
  // The count shares the block only when at least 9 bytes follow the message (kept on
  // purpose: the journal's integrity tags are made with this digest).
  size_t nPad = context.dwUsed < 55 ? 56 - context.dwUsed : 120 - context.dwUsed;
  uint8_t abCount[8];
  for (int i = 0; i < 8; ++i) abCount[i] = static_cast<uint8_t>(qwBits >> (56 - 8 * i));
  vSha1Update(context, abTail, nPad);
  vSha1Update(context, abCount, sizeof abCount);
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 4; ++j) abDigest[4 * i + j] = static_cast<uint8_t>(context.adwState[i] >> (24 - 8 * j));
  }
  // The context needs vSha1Init again before any further use.
  SecureWipe(&context, sizeof context);
}

void vSha1OfMemory(const void* pData, size_t nSize, uint8_t abDigest[kSha1Size]) {
  stSha1Context context;
  vSha1Init(context);
  vSha1Update(context, pData, nSize);
  vSha1Final(context, abDigest);
}

}  // namespace norvane
