/*
 * Computes MD5 over data that may arrive in pieces. A context goes through vMd5Init, any number of
 * vMd5Update calls and one vMd5Final; between calls it carries the four state words, the bit count
 * and the fill of the unfinished block. ProcessBlock mixes one 64-byte block into the state. The
 * final step wipes the context, so it needs vMd5Init again before another use.
 */
#include "crypto/md5.h"

#include <cstring>

#include "crypto/digest_blocks.h"
#include "crypto/secure_memory.h"

namespace norvane {

namespace {

// Shift amounts per round, four per round repeated four times.
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Message word used by each step.
constexpr uint8_t kWordOrder[64] = {
    0, 1, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
    1, 6, 11, 0,  5,  10, 15, 4,  9,  14, 3,  8,  13, 2,  7,  12,
    5, 8, 11, 14, 1,  4,  7,  10, 13, 0,  3,  6,  9,  12, 15, 2,
    0, 7, 14, 5,  12, 3,  10, 1,  8,  15, 6,  13, 4,  11, 2,  9,
};

// n must lie between 1 and 31, because shifting a 32-bit word by 32 is undefined; the amounts in
// kShifts run from 4 to 23.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// One step with the four words named in rotation, so that nothing moves between steps.
#define NORVANE_MD5_STEP(a, b, c, d, f, i) \
  a = b + RotateLeft(a + (f) + kSines[i] + adwWords[kWordOrder[i]], kShifts[(i) / 16][(i) % 4])

// The four steps write a, d, c and b in turn, after which each name is back in its first role, so
// a loop can repeat the group with i raised by 4.
#define NORVANE_MD5_FOUR(f, i)                        \
  NORVANE_MD5_STEP(a, b, c, d, f(b, c, d), (i));     \
  NORVANE_MD5_STEP(d, a, b, c, f(a, b, c), (i) + 1); \
  NORVANE_MD5_STEP(c, d, a, b, f(d, a, b), (i) + 2); \
  NORVANE_MD5_STEP(b, c, d, a, f(c, d, a), (i) + 3)

// Takes the bit of y where x has a 1 and that of z where it has a 0, with one operation less than
// (x & y) | (~x & z).
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
// The same choice with z selecting: x where z has a 1, else y.
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return y ^ (z & (x ^ y)); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

void ProcessBlock(uint32_t adwState[4], const uint8_t* pbBlock) {
  uint32_t adwWords[16];
  for (int i = 0; i < 16; ++i) {
    // Building the word from single bytes makes the result independent of the machine's byte order
    // and of pbBlock's alignment: 01 02 03 04 becomes 0x04030201.
    adwWords[i] = static_cast<uint32_t>(pbBlock[4 * i]) |
                  static_cast<uint32_t>(pbBlock[4 * i + 1]) << 8 |
                  static_cast<uint32_t>(pbBlock[4 * i + 2]) << 16 |
                  static_cast<uint32_t>(pbBlock[4 * i + 3]) << 24;
  }
  uint32_t a = adwState[0], b = adwState[1], c = adwState[2], d = adwState[3];
  for (int i = 0; i < 16; i += 4) {
    NORVANE_MD5_FOUR(F, i);
  }
  for (int i = 16; i < 32; i += 4) {
    NORVANE_MD5_FOUR(G, i);
  }
  for (int i = 32; i < 48; i += 4) {
    NORVANE_MD5_FOUR(H, i);
  }
  for (int i = 48; i < 64; i += 4) {
    NORVANE_MD5_FOUR(I, i);
  }
  adwState[0] += a;
  adwState[1] += b;
  adwState[2] += c;
  adwState[3] += d;
}

#undef NORVANE_MD5_FOUR
#undef NORVANE_MD5_STEP

}  // namespace

void vMd5Init(stMd5Context& context) {
  context.adwState[0] = 0x67452301;
  context.adwState[1] = 0xefcdab89;
  context.adwState[2] = 0x98badcfe;
  context.adwState[3] = 0x10325476;
  context.qwBits = 0;
  context.dwUsed = 0;
}

void vMd5Update(stMd5Context& context, const void* pData, size_t nSize) {
  FeedDigestBlocks(context, pData, nSize, ProcessBlock);
}

void vMd5Final(stMd5Context& context, uint8_t abDigest[kMd5Size]) {
  // Taken before the padding is fed, since the count must be that of the message alone.
  uint64_t qwBits = context.qwBits;
  uint8_t abTail[72] = {0x80};
  // Pad to 56 bytes modulo 64, then the bit count, least significant byte first.
  size_t nPad = context.dwUsed < 56 ? 56 - context.dwUsed : 120 - context.dwUsed;
  uint8_t abCount[8];
  for (int i = 0; i < 8; ++i) abCount[i] = static_cast<uint8_t>(qwBits >> (8 * i));
  // With 3 bytes waiting nPad is 53, with 60 it is 60, which runs into a second block. It lies
  // between 1 and 64, so the 0x80 byte is always included and abTail is long enough.
  vMd5Update(context, abTail, nPad);
  vMd5Update(context, abCount, sizeof abCount);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) abDigest[4 * i + j] = static_cast<uint8_t>(context.adwState[i] >> (8 * j));
  }
  SecureWipe(&context, sizeof context);
}

void vMd5OfMemory(const void* pData, size_t nSize, uint8_t abDigest[kMd5Size]) {
  stMd5Context context;
  vMd5Init(context);
  vMd5Update(context, pData, nSize);
  vMd5Final(context, abDigest);
}

}  // namespace norvane
