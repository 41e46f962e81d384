// SHA-1 blocks on the x86 SHA extensions: four rounds an instruction, the message schedule in
// four registers. Compiled for those instructions function by function, so the rest of the
// library keeps the baseline instruction set; called only after the processor was asked.
#include "crypto/sha1_blocks.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

#include <utility>

#define NORVANE_SHA_TARGET __attribute__((target("sha,ssse3,sse4.1")))

namespace norvane {

namespace {

struct stShaRegisters {
  __m128i abcd;
  __m128i e[2];    // the E input of even and odd groups
  __m128i msg[4];  // message words of four groups, ring
};

// Group g: rounds 4g to 4g+3. The schedule for group g+3 starts here (sha1msg1), the one for
// g+2 takes its exclusive or, and the one for g+1 is finished (sha1msg2).
template <int g>
NORVANE_SHA_TARGET inline void Group(stShaRegisters& r, const uint8_t* pbBlock, __m128i byteOrder) {
  constexpr int kCur = g & 3;
  constexpr int kE = g & 1;
  if constexpr (g < 4) {
    r.msg[kCur] = _mm_shuffle_epi8(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(pbBlock + 16 * g)), byteOrder);
  }
  if constexpr (g == 0) {
    r.e[0] = _mm_add_epi32(r.e[0], r.msg[0]);
  } else {
    r.e[kE] = _mm_sha1nexte_epu32(r.e[kE], r.msg[kCur]);
  }
  r.e[kE ^ 1] = r.abcd;
  if constexpr (g >= 3 && g <= 18) {
    r.msg[(g + 1) & 3] = _mm_sha1msg2_epu32(r.msg[(g + 1) & 3], r.msg[kCur]);
  }
  r.abcd = _mm_sha1rnds4_epu32(r.abcd, r.e[kE], g / 5);
  if constexpr (g >= 1 && g <= 16) {
    r.msg[(g + 3) & 3] = _mm_sha1msg1_epu32(r.msg[(g + 3) & 3], r.msg[kCur]);
  }
  if constexpr (g >= 2 && g <= 17) {
    r.msg[(g + 2) & 3] = _mm_xor_si128(r.msg[(g + 2) & 3], r.msg[kCur]);
  }
}

template <int... g>
NORVANE_SHA_TARGET inline void AllGroups(stShaRegisters& r, const uint8_t* pbBlock,
                                         __m128i byteOrder, std::integer_sequence<int, g...>) {
  (Group<g>(r, pbBlock, byteOrder), ...);
}

}  // namespace

bool bSha1ShaExtensionsUsable() {
  static const bool s_bUsable = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool bSsse3 = (c & bit_SSSE3) != 0;
    const bool bSse41 = (c & bit_SSE4_1) != 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return bSsse3 && bSse41 && (b & bit_SHA) != 0;
  }();
  return s_bUsable;
}

NORVANE_SHA_TARGET void Sha1BlocksShaExtensions(uint32_t adwState[5], const uint8_t* pbBlocks,
                                                size_t nBlocks) {
  // Big-endian words, and the word order the instructions keep (A in the top lane).
  const __m128i byteOrder = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  stShaRegisters r;
  r.abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(adwState)), 0x1B);
  r.e[0] = _mm_set_epi32(static_cast<int>(adwState[4]), 0, 0, 0);
  for (; nBlocks > 0; --nBlocks, pbBlocks += 64) {
    const __m128i abcdBefore = r.abcd;
    const __m128i eBefore = r.e[0];
    AllGroups(r, pbBlocks, byteOrder, std::make_integer_sequence<int, 20>{});
    // Group 19 was odd: e[0] holds the state before its four rounds, whose A rotated is E.
    r.e[0] = _mm_sha1nexte_epu32(r.e[0], eBefore);
    r.abcd = _mm_add_epi32(r.abcd, abcdBefore);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(adwState), _mm_shuffle_epi32(r.abcd, 0x1B));
  adwState[4] = static_cast<uint32_t>(_mm_extract_epi32(r.e[0], 3));
}

}  // namespace norvane

#else

namespace norvane {

bool bSha1ShaExtensionsUsable() { return false; }
void Sha1BlocksShaExtensions(uint32_t adwState[5], const uint8_t* pbBlocks, size_t nBlocks) {
  Sha1BlocksPortable(adwState, pbBlocks, nBlocks);
}

}  // namespace norvane

#endif
