/*
 * Pins the number helpers: powers of ten, text to 32-bit values, shifting the decimals of a digit
 * string, little-endian bytes and decimal output. The readers saturate at kMin and kMax instead of
 * wrapping, and iAdjustDecimals leaves its output alone when it refuses. The tests are mostly
 * tables, each row giving input, result and, where it matters, how much text was used. The decimal
 * writers are compared directly with snprintf.
 */
#include "frame/number_routines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace norvane {
namespace NORVANE_UNITY_ID {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Numbers, PowersOfTenStayInside32Bits) {
  // Negative powers give 0, the whole part of the fraction; from 10 on the true value no longer
  // fits and kMax stands in.
  const struct {
    int iPower;
    int32_t iValue;
  } kCases[] = {{-1, 0}, {-20, 0}, {0, 1}, {1, 10}, {2, 100}, {5, 100000}, {9, 1000000000},
                {10, kMax}, {40, kMax}};
  for (const auto& c : kCases) EXPECT_EQ(iPow10(c.iPower), c.iValue) << c.iPower;
}

TEST(Numbers, TextToLongReadsAsA32BitLongAndSaturates) {
  const struct {
    const char* szText;
    int iBase;
    int32_t iValue;
    // Characters consumed, leading blanks and sign included: "  -42x" uses 5. When no digit is
    // found it is 0, even if a sign was there.
    size_t nUsed;
  } kCases[] = {
      {"123", 10, 123, 3},
      {"  -42x", 10, -42, 5},
      {"+7", 10, 7, 2},
      {"\t\n 9", 10, 9, 4},
      {"2147483647", 10, kMax, 10},
      {"2147483648", 10, kMax, 10},
      {"99999999999999999999", 10, kMax, 20},
      {"-2147483648", 10, kMin, 11},
      {"-2147483649", 10, kMin, 11},
      {"abc", 10, 0, 0},
      {"", 10, 0, 0},
      {"-", 10, 0, 0},
      {"1A", 16, 26, 2},
      {"ff", 16, 255, 2},
      {"0x1f", 16, 31, 4},
      {"0X1F", 16, 31, 4},
      {"0xg", 16, 0, 1},  // the zero is read, the x is not
      {"7FFFFFFF", 16, kMax, 8},
      {"80000000", 16, kMax, 8},
      {"FFFFFFFF", 16, kMax, 8},
      {"-80000000", 16, kMin, 9},
      {"-FFFFFFFFF", 16, kMin, 10},
      {"0x1f", 10, 0, 1},
      {"101", 2, 5, 3},
      {"z", 36, 35, 1},
      {"12", 1, 0, 0},
      {"12", 37, 0, 0},
  };
  // Hex text is not a bit pattern here: 80000000 and FFFFFFFF both give kMax, and only a minus
  // sign leads to kMin. The digits beyond the limit are still consumed, so the end pointer lands
  // after the whole number. Bases 1 and 37 read nothing.
  for (const auto& c : kCases) {
    const char* pEnd = nullptr;
    EXPECT_EQ(iTextToLong32(c.szText, &pEnd, c.iBase), c.iValue) << c.szText << " base " << c.iBase;
    EXPECT_EQ(static_cast<size_t>(pEnd - c.szText), c.nUsed) << c.szText;
  }
  EXPECT_EQ(iTextToLong32(nullptr, nullptr, 10), 0);
}

TEST(Numbers, HexToIntIsTheBase16Reading) {
  EXPECT_EQ(iHexToInt("0201"), 0x0201);
  EXPECT_EQ(iHexToInt("020a"), 0x020A);
  EXPECT_EQ(iHexToInt("FFFF"), 0xFFFF);
  EXPECT_EQ(iHexToInt("FFFFFFFFFF"), kMax);
  // Text without a hex digit gives 0, the same as a real zero, so a caller cannot tell the two
  // apart.
  EXPECT_EQ(iHexToInt("zz"), 0);
}

TEST(Numbers, AdjustDecimalsAppendsZerosOrCutsWithoutRounding) {
  // The digits carry an implied point: 1234 with 2 decimals is 12.34, and with 3 it becomes 12340.
  // The size must cover the terminator, so that result fits in 6 bytes and is refused with 5.
  const struct {
    const char* szIn;
    int iHas, iWants;
    size_t nOutSize;
    int iResult;
    const char* szOut;
  } kCases[] = {
      {"1234", 2, 3, 16, 0, "12340"},
      {"12345", 3, 2, 16, 0, "1234"},
      {"12349", 3, 2, 16, 0, "1234"},  // no rounding
      {"1234", 2, 2, 16, 0, "1234"},
      {"1234", 0, 3, 16, 0, "1234000"},
      {"1234", 2, 4, 5, 1, "untouched"},  // 123400 and its terminator need 7
      {"1234", 2, 3, 6, 0, "12340"},
      {"1234", 2, 3, 5, 1, "untouched"},
      {"1234", 2, 2, 4, 1, "untouched"},
      {"5", 3, 1, 16, 0, "0"},  // every digit cut: zero
      {"12", 2, 0, 16, 0, "0"},
      {"123", 2, 0, 16, 0, "1"},
      {"", 2, 2, 16, 0, ""},
      {"1234", -1, 2, 16, 1, "untouched"},
      {"1234", 2, -1, 16, 1, "untouched"},
  };
  for (const auto& c : kCases) {
    // Larger than most sizes passed in; the preset text shows whether a refused call wrote
    // anything.
    char szOut[16] = "untouched";
    EXPECT_EQ(iAdjustDecimals(c.szIn, szOut, c.nOutSize, c.iHas, c.iWants), c.iResult)
        << c.szIn << " " << c.iHas << "->" << c.iWants;
    EXPECT_STREQ(szOut, c.szOut) << c.szIn << " " << c.iHas << "->" << c.iWants;
  }
}

TEST(Numbers, AdjustDecimalsWorksInPlace) {
  // Input and output are the same buffer. 1234 grows to 123400, seven bytes with its terminator,
  // then loses three digits to become 123.
  char szText[8] = "1234";
  EXPECT_EQ(iAdjustDecimals(szText, szText, sizeof szText, 0, 2), 0);
  EXPECT_STREQ(szText, "123400");
  EXPECT_EQ(iAdjustDecimals(szText, szText, sizeof szText, 3, 0), 0);
  EXPECT_STREQ(szText, "123");
}

TEST(Numbers, BytesToIntIsLittleEndianAndReadsAtMostFourBytes) {
  // The fifth byte must not change the value. 0x84 sets the top bit, which is why results are
  // compared unsigned.
  const uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x84, 0x55};
  const struct {
    int iCount;
    uint32_t dwValue;
  } kCases[] = {{1, 0x01}, {2, 0x0201}, {3, 0x030201}, {4, 0x84030201u}, {5, 0x84030201u},
                {0, 0}, {-2, 0}};
  for (const auto& c : kCases) {
    // The preset shows that a count of 0 or less still stores a zero.
    uint32_t dwValue = 0xDEADBEEF;
    EXPECT_EQ(iBytesToIntLE(kBytes, c.iCount, &dwValue), 1);
    EXPECT_EQ(dwValue, c.dwValue) << c.iCount;
  }
}


// The record formatting of the detail-tape parsers and the writers relies on these giving
// printf's bytes, signs and the 64-bit ends included.
TEST(Numbers, PutDecimalWritesWhatPrintfWrites) {
  const int64_t kValues[] = {0,      7,         -7,         42,        -42,       999999, 1000000, -1000000,
                             123456, INT32_MAX, INT32_MIN,  INT64_MAX, INT64_MIN, -1,     10,      -10};
  for (int64_t llValue : kValues) {
    for (int iDigits : {1, 2, 4, 6, 18, 20}) {
      char acWant[64], acGot[64];
      // Here the count is a minimum of digits, with the sign extra: -7 at 4 gives -0007.
      std::snprintf(acWant, sizeof acWant, "%.*lld", iDigits, static_cast<long long>(llValue));
      *PutDecimal(acGot, llValue, iDigits) = 0;
      EXPECT_STREQ(acGot, acWant) << llValue << " at " << iDigits << " digits";
      // Here the count is the whole width, sign included: -7 in 4 gives -007.
      std::snprintf(acWant, sizeof acWant, "%0*lld", iDigits, static_cast<long long>(llValue));
      *PutZeroPadded(acGot, llValue, iDigits) = 0;
      EXPECT_STREQ(acGot, acWant) << llValue << " in width " << iDigits;
    }
  }
  // Out-of-range counts are held, so the text never outgrows its bound.
  char acGot[kDecimalTextMax + 1];
  *PutDecimal(acGot, 5, 0) = 0;
  EXPECT_STREQ(acGot, "5");
  // 99 is held to 20 digits. INT64_MIN has 19, so one zero is added, and with the sign the text is
  // 21 characters long, which is kDecimalTextMax without the terminator.
  char* pEnd = PutDecimal(acGot, INT64_MIN, 99);
  EXPECT_EQ(pEnd - acGot, kDecimalTextMax);
  *pEnd = 0;
  EXPECT_STREQ(acGot, "-09223372036854775808");
}

}  // namespace
}  // namespace norvane
