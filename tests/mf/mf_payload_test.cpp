// The payload decoders against the builder's encoders, and the cursor's bounds.
#include <gtest/gtest.h>

#include <cstring>

#include "mf/mf_payload.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

TEST(MfPayload, CountedNumbersDecodeWhatTheBuilderEncodes) {
  struct stCase {
    uint32_t uValue;
    int iBytes;
  };
  // The top two bits of the first byte give the width and its low six bits start the value, high
  // byte first. One byte thus reaches 0x3F, two 0x3FFF and three 0x3FFFFF, the upper limits tried
  // here.
  const stCase cases[] = {{0, 0}, {0, 1}, {0x3F, 1}, {0x1234, 2}, {0x3FFF, 2}, {0x3FFFFF, 3}};
  for (const auto& c : cases) {
    const Bytes b = MfCountedNumber(c.uValue, c.iBytes) + "\x05";  // width 0 leaves it unread
    CMfPayload p(b);
    EXPECT_EQ(p.CountedNumber(), c.uValue) << c.uValue;
    EXPECT_EQ(p.Pos(), static_cast<size_t>(c.iBytes)) << "width 0 takes no bytes";
  }
  // Generation 4's reduction reads width 0 as three bytes.
  const Bytes wide = MfCountedNumberWide(0x012345);
  CMfPayload p(wide);
  EXPECT_EQ(p.CountedNumber(true), 0x012345u);
  EXPECT_EQ(p.Pos(), 3u);
}

TEST(MfPayload, PackedAmountsDecodeEveryLength) {
  // The pairs straddle the limits of 5, 21, 29 and 37 bits, which are five bits plus 0, 2, 3 and 4
  // whole bytes, so a wrong length at a step shows in the value or in the cursor.
  const uint64_t values[] = {0, 31, 32, 0x1FFFFF, 0x200000, 0x1FFFFFFF, 0x20000000,
                             0x1FFFFFFFFF, 0x2000000000, 0x7FFFFFFFFFFF};
  for (uint64_t ll : values) {
    const Bytes b = MfPackedAmount(ll);
    CMfPayload p(b);
    EXPECT_EQ(p.PackedAmount(), ll);
    EXPECT_EQ(p.Pos(), b.size());
  }
  const Bytes six = MfPackedAmount(5, 6);
  CMfPayload p(six);
  EXPECT_EQ(p.PackedAmount(), 5u);
}

TEST(MfPayload, ReadsPastTheEndAsZero) {
  // 0xC1 is binary 11 000001: width 3, top value bits 0x01. With 0x02 next and the missing third
  // byte read as 0, the number is 0x010200. The length is passed explicitly so that the view holds
  // exactly two bytes.
  CMfPayload p(std::string_view("\xC1\x02", 2));  // a 3-byte counted number cut after 2
  EXPECT_EQ(p.CountedNumber(), 0x010200u);
  EXPECT_EQ(p.Byte(), 0);
  EXPECT_EQ(p.PackedAmount(), 0u);
  CMfPayload empty("");
  EXPECT_EQ(empty.CountedNumber(true), 0u);
  // Filled with nines so that the comparison proves Copy writes zeros for bytes the payload lacks,
  // rather than leaving the buffer alone.
  uint8_t buf[4] = {9, 9, 9, 9};
  empty.Copy(buf, 4);
  EXPECT_EQ(std::memcmp(buf, "\0\0\0\0", 4), 0);
}

TEST(MfPayload, TextIsCutToItsFieldAndTheNextStartsAfterItsNul) {
  struct stCase {
    const char* szWhat;
    Bytes payload;
    size_t nField;
    std::string field;  // without the NUL padding
    // The cursor's place afterwards depends on the text in the payload, not on the field: seven
    // characters and a NUL move it to 8 though the field of 5 keeps four.
    size_t nNext;
  };
  const stCase cases[] = {
      {"fits", MfText("ABC") + "x", 5, "ABC", 4},
      {"exactly field less one", MfText("ABCD") + "x", 5, "ABCD", 5},
      {"cut, next after its own NUL", MfText("ABCDEFG") + "x", 5, "ABCD", 8},
      {"no NUL runs to the end", "ABCDEFG", 5, "ABCD", 7},
      {"empty payload", "", 5, "", 0},
  };
  for (const auto& c : cases) {
    CMfPayload p(c.payload);
    uint8_t field[8];
    // Filling all eight bytes with 0x55 makes the NUL padding visible and turns the byte right
    // after the 5-byte field into a guard.
    std::memset(field, 0x55, sizeof field);
    p.Text(field, c.nField);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field)), c.field) << c.szWhat;
    for (size_t i = c.field.size(); i < c.nField; ++i) EXPECT_EQ(field[i], 0) << c.szWhat;
    EXPECT_EQ(field[c.nField], 0x55) << c.szWhat << ": wrote past the field";
    EXPECT_EQ(p.Pos(), c.nNext) << c.szWhat;
  }
  // A text started past the end stays empty and the cursor does not move back.
  CMfPayload p("ab");
  p.Skip(5);
  uint8_t field[3];
  p.Text(field, 3);
  EXPECT_EQ(field[0], 0);
  EXPECT_EQ(p.Pos(), 5u);
}

}  // namespace
}  // namespace norvane::test
