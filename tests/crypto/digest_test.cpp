/*
 * Tests the MD5 and SHA-1 code against the openssl program, published digests and itself, through
 * its memory, file, prefix, stream and chunked entry points. The SHA-1 here departs from the
 * standard for messages of 55 bytes modulo 64, so those lengths are expected to differ from
 * openssl and are pinned by fixed digests instead. The two block compression forms are tested
 * beneath that padding: StandardSha1Hex pads by the standard itself and passes whole blocks to one
 * form.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "crypto/file_digests.h"
#include "crypto/md5.h"
#include "crypto/sha1.h"
#include "crypto/sha1_blocks.h"
#include "crypto_test_support.h"
#include "platform/file_stream.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::Hex;
using test::OpenSslDigest;

// Repeatable test bytes. The product alone would repeat every 256 bytes; mixing in i >> 8 makes
// the stretches differ, so a block skipped or read twice changes the digest.
std::string Pattern(size_t nSize) {
  std::string s(nSize, '\0');
  for (size_t i = 0; i < nSize; ++i) s[i] = static_cast<char>((i * 131 + 7) ^ (i >> 8));
  return s;
}

std::string Md5Hex(const std::string& s) {
  uint8_t ab[kMd5Size];
  vMd5OfMemory(s.data(), s.size(), ab);
  return Hex(ab, sizeof ab);
}

std::string Sha1Hex(const std::string& s) {
  uint8_t ab[kSha1Size];
  vSha1OfMemory(s.data(), s.size(), ab);
  return Hex(ab, sizeof ab);
}

class DigestFiles : public ::testing::Test {
 protected:
  // Returns the host path, which the openssl program needs; the library is given the name under
  // the fake root instead.
  std::string Write(const std::string& sName, const std::string& sData) {
    std::string sHost = env.Host(sName);
    test::WriteFileBytes(sHost, sData);
    return sHost;
  }
  // Declared before scoped, which takes its address, so it is built first and destroyed last.
  test::CFakeEnv env;
  test::CScopedEnv scoped{&env};
};

// Lengths 55 modulo 64 are where this library's SHA-1 padding parts from FIPS 180-1.
bool bSha1PaddingDiffers(size_t nSize) { return nSize % 64 == 55; }

TEST_F(DigestFiles, MatchOpenSslForEveryLengthAroundTheBlockBoundaries) {
  // Lengths 0 to 199 pass the block ends at 64, 128 and 192 and include 55, 119 and 183, the three
  // where the SHA-1 padding differs.
  constexpr size_t kLengths = 200;
  std::vector<std::string> files;
  for (size_t nSize = 0; nSize < kLengths; ++nSize) {
    files.push_back(Write("len" + std::to_string(nSize), Pattern(nSize)));
  }
  auto md5 = test::OpenSslDigests("md5", files);
  auto sha1 = test::OpenSslDigests("sha1", files);
  for (size_t nSize = 0; nSize < kLengths; ++nSize) {
    std::string sData = Pattern(nSize);
    EXPECT_EQ(Md5Hex(sData), md5[nSize]) << nSize;
    if (bSha1PaddingDiffers(nSize)) {
      // Demands a difference, so a change of the padding to the standard's form fails here instead
      // of silently altering digests.
      EXPECT_NE(Sha1Hex(sData), sha1[nSize]) << nSize;
    } else {
      EXPECT_EQ(Sha1Hex(sData), sha1[nSize]) << nSize;
    }
  }
}

TEST_F(DigestFiles, FileDigestsMatchOpenSslForTheNamedSizes) {
  const size_t sizes[] = {0, 3, 55, 64, 119, 1024 * 1024};
  for (size_t nSize : sizes) {
    std::string sData = Pattern(nSize);
    std::string sHost = Write("\\data\\f" + std::to_string(nSize) + ".bin", sData);
    std::string sPath = "\\data\\f" + std::to_string(nSize) + ".bin";
    // Zeroed first, because a file that cannot be opened leaves the output as it was and the
    // comparison must then fail on known bytes.
    uint8_t abMd5[kMd5Size] = {};
    vMd5OfFile(sPath.c_str(), abMd5);
    EXPECT_EQ(Hex(abMd5, sizeof abMd5), OpenSslDigest("md5", sHost)) << nSize;
    uint8_t abSha1[kSha1Size] = {};
    vSha1OfFile(sPath.c_str(), abSha1);
    // The file digest must equal the memory digest at every size, 55 and 119 included; openssl is
    // asked only where the two paddings agree.
    EXPECT_EQ(Hex(abSha1, sizeof abSha1), Sha1Hex(sData)) << nSize;
    if (!bSha1PaddingDiffers(nSize)) {
      EXPECT_EQ(Hex(abSha1, sizeof abSha1), OpenSslDigest("sha1", sHost)) << nSize;
    }
  }
}

// Worked out from the padding rule: the message, 0x80, eight zero bytes, then a block of 56
// zero bytes and the 64-bit bit count, through the FIPS 180-1 compression.
TEST(Sha1Padding, CountTakesABlockOfItsOwnAt55Modulo64) {
  struct stCase {
    std::string sData;
    const char* szDigest;
  };
  std::string sCounting;
  for (int i = 0; i < 55; ++i) sCounting += static_cast<char>(i);
  // 119 is 64 + 55, so the second case shows that the rule also holds after a full block. The
  // third has varied bytes, starting with a zero byte, so position in the block matters.
  const stCase cases[] = {
      {std::string(55, 'a'), "95E1BD51A218FC017DC138E5B214C6240D0C8CCB"},
      {std::string(119, 'a'), "4F081F9EA429E05BDCCE9372F6E5973EAC42C06B"},
      {sCounting, "70C5CE5F0398ED0EF9D069E83AD8BC7117630535"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sha1Hex(c.sData), c.szDigest) << c.sData.size();
}

TEST(Digests, KnownValuesOfTheStandards) {
  EXPECT_EQ(Md5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(Sha1Hex("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(Sha1Hex(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
}

// ---- The two forms of the SHA-1 compression ----

using Sha1Blocks = void (*)(uint32_t adwState[5], const uint8_t* pbBlocks, size_t nBlocks);

// One compression routine with its name for failure messages. bUsable must be checked before
// pBlocks is called, since the processor may lack the instructions.
struct stSha1Form {
  const char* szName;
  Sha1Blocks pBlocks;
  bool bUsable;
};

std::vector<stSha1Form> Sha1Forms() {
  return {{"portable", Sha1BlocksPortable, true},
          {"SHA extensions", Sha1BlocksShaExtensions, bSha1ShaExtensionsUsable()}};
}

// FIPS 180-1 digest of a message through one form, the message's blocks in one call.
std::string StandardSha1Hex(Sha1Blocks pBlocks, const std::string& sMessage) {
  // The marker byte, zeros up to 56 modulo 64 and the eight count bytes end on a block boundary.
  // For "abc" that is 3 + 1 + 52 + 8 = 64 bytes, one block; a 56-byte message already has 57 with
  // the marker and runs on to two blocks.
  std::string sPadded = sMessage + '\x80';
  while (sPadded.size() % 64 != 56) sPadded += '\0';
  const uint64_t qwBits = static_cast<uint64_t>(sMessage.size()) * 8;
  // The bit count goes in with its most significant byte first.
  for (int i = 7; i >= 0; --i) sPadded += static_cast<char>(qwBits >> (8 * i));
  uint32_t adwState[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
  pBlocks(adwState, reinterpret_cast<const uint8_t*>(sPadded.data()), sPadded.size() / 64);
  uint8_t abDigest[kSha1Size];
  // Each state word is written high byte first: digest byte 5 comes from word 1 shifted right by
  // 16.
  for (int i = 0; i < 20; ++i) abDigest[i] = static_cast<uint8_t>(adwState[i / 4] >> (24 - 8 * (i % 4)));
  return Hex(abDigest, sizeof abDigest);
}

TEST(Sha1Forms, EachFormGivesTheStandardsDigests) {
  struct stCase {
    std::string sMessage;
    const char* szDigest;
  };
  const stCase cases[] = {
      {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
      {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
      {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
  };
  for (const stSha1Form& form : Sha1Forms()) {
    SCOPED_TRACE(form.szName);
    // Without the processor's support only the portable form is checked, and the test still
    // passes.
    if (!form.bUsable) continue;
    for (const auto& c : cases) {
      EXPECT_EQ(StandardSha1Hex(form.pBlocks, c.sMessage), c.szDigest) << c.sMessage.size();
    }
  }
}

// From any state, over any run of blocks, the two forms agree word for word.
TEST(Sha1Forms, TheFormsAgreeFromAnyStateOverAnyRunOfBlocks) {
  if (!bSha1ShaExtensionsUsable()) GTEST_SKIP() << "this processor has no SHA extensions";
  uint32_t dwSeed = 20240315;
  // Steps the seed and returns it, wrapping at 32 bits. The fixed start makes the blocks the same
  // in every run.
  auto next = [&] { return dwSeed = dwSeed * 1664525u + 1013904223u; };
  for (size_t nBlocks : {1u, 2u, 3u, 17u, 64u}) {
    std::string sBlocks(nBlocks * 64, '\0');
    // Takes the top byte, as the low bits of such a generator repeat after short periods.
    for (char& c : sBlocks) c = static_cast<char>(next() >> 24);
    uint32_t adwPortable[5], adwExtensions[5];
    // One value goes to both arrays, so the forms start from the same state.
    for (int i = 0; i < 5; ++i) adwPortable[i] = adwExtensions[i] = next();
    const auto* pb = reinterpret_cast<const uint8_t*>(sBlocks.data());
    Sha1BlocksPortable(adwPortable, pb, nBlocks);
    Sha1BlocksShaExtensions(adwExtensions, pb, nBlocks);
    EXPECT_EQ(std::vector<uint32_t>(adwPortable, adwPortable + 5),
              std::vector<uint32_t>(adwExtensions, adwExtensions + 5))
        << nBlocks;
  }
}

TEST(Digests, ChunkedUpdatesEqualOneUpdate) {
  std::string sData = Pattern(5000);
  // Sizes just under, at and just over a block exercise the carrying of partial blocks between
  // updates; 1000 gives 15 whole blocks and 40 bytes over in a single call.
  const size_t chunks[] = {1, 7, 55, 63, 64, 65, 1000};
  for (size_t nChunk : chunks) {
    stMd5Context md5;
    stSha1Context sha1;
    vMd5Init(md5);
    vSha1Init(sha1);
    for (size_t i = 0; i < sData.size(); i += nChunk) {
      // The last piece may be shorter: chunks of 7 cover 4998 bytes and leave 2.
      size_t n = std::min(nChunk, sData.size() - i);
      vMd5Update(md5, sData.data() + i, n);
      vSha1Update(sha1, sData.data() + i, n);
    }
    uint8_t abMd5[kMd5Size], abSha1[kSha1Size];
    vMd5Final(md5, abMd5);
    vSha1Final(sha1, abSha1);
    EXPECT_EQ(Hex(abMd5, sizeof abMd5), Md5Hex(sData)) << nChunk;
    EXPECT_EQ(Hex(abSha1, sizeof abSha1), Sha1Hex(sData)) << nChunk;
  }
}

// 512 MiB and 3 bytes: the bit count passes 32 bits. Values from the openssl program.
TEST(Digests, BitCountsPass32Bits) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
  GTEST_SKIP() << "half a gigabyte is too slow without optimisation; the optimised build runs it";
#endif
  // 536870915 * 8 is 2^32 + 24 bits, so a count kept in 32 bits would come out as 24 and give
  // another digest.
  constexpr size_t kTotal = 536870915;
  std::string sZeros(1024 * 1024, '\0');
  stMd5Context md5;
  stSha1Context sha1;
  vMd5Init(md5);
  vSha1Init(sha1);
  // Feeds the same zero buffer 512 times and then its first 3 bytes, so the message never has to
  // be held in memory.
  for (size_t nDone = 0; nDone < kTotal;) {
    size_t n = std::min(sZeros.size(), kTotal - nDone);
    vMd5Update(md5, sZeros.data(), n);
    vSha1Update(sha1, sZeros.data(), n);
    nDone += n;
  }
  uint8_t abMd5[kMd5Size], abSha1[kSha1Size];
  vMd5Final(md5, abMd5);
  vSha1Final(sha1, abSha1);
  EXPECT_EQ(Hex(abMd5, sizeof abMd5), "F477DD2300FFB741B990C4EAC208D915");
  EXPECT_EQ(Hex(abSha1, sizeof abSha1), "B28134B042220C2B14020C385AFCE20377858CF2");
}

TEST_F(DigestFiles, MissingFileOrNullStreamLeavesTheOutput) {
  uint8_t abMd5[kMd5Size], abSha1[kSha1Size];
  // A fill that is neither zero nor a digest shows whether any call wrote to the output.
  std::memset(abMd5, 0xA5, sizeof abMd5);
  std::memset(abSha1, 0xA5, sizeof abSha1);
  vMd5OfFile("\\missing.txt", abMd5);
  vMd5OfFilePrefix("\\missing.txt", abMd5, 10);
  vSha1OfFile("\\missing.txt", abSha1);
  vSha1OfStream(nullptr, abSha1);
  vMd5OfFile(nullptr, abMd5);
  for (uint8_t b : abMd5) EXPECT_EQ(b, 0xA5);
  for (uint8_t b : abSha1) EXPECT_EQ(b, 0xA5);
}

TEST_F(DigestFiles, PrefixCoversTheCountOrTheWholeFile) {
  std::string sData = Pattern(70000);
  Write("\\p.bin", sData);
  struct stCase {
    uint64_t qwCount;
    size_t nExpected;
  };
  // A count of 0 gives the digest of the empty message, and counts past the end, up to the largest
  // 64-bit value, stop at the file's 70000 bytes. 65537 lies one byte past 64 KiB.
  const stCase cases[] = {{0, 0}, {1, 1}, {16, 16}, {17, 17}, {65537, 65537},
                          {70000, 70000}, {70001, 70000}, {UINT64_MAX, 70000}};
  for (const auto& c : cases) {
    uint8_t ab[kMd5Size];
    vMd5OfFilePrefix("\\p.bin", ab, c.qwCount);
    EXPECT_EQ(Hex(ab, sizeof ab), Md5Hex(sData.substr(0, c.nExpected))) << c.qwCount;
  }
}

TEST_F(DigestFiles, StreamDigestStartsAtTheFirstByteAndEndsAtTheEnd) {
  std::string sData = Pattern(40000);
  Write("\\s.bin", sData);
  CFileStream stream;
  ASSERT_TRUE(stream.Open("\\s.bin", "r+b"));
  // Moves off the start first, so the digest matches only if the function goes back to byte 0
  // itself. Afterwards the position is left at the end of the file.
  ASSERT_TRUE(stream.Seek(1234, SEEK_SET));
  uint8_t ab[kSha1Size];
  vSha1OfStream(&stream, ab);
  EXPECT_EQ(Hex(ab, sizeof ab), Sha1Hex(sData));
  EXPECT_EQ(stream.Tell(), 40000);
}

}  // namespace
}  // namespace norvane
