// Number fields, line ends of the closing message, and the bar-separated splitter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qrt/qrt_text.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

// The hex form is padded to at least four digits but not cut to four: 42 gives 002a and 0x12345
// gives 12345.
TEST(QrtTextTest, NumberFieldsLeaveANegativeValueEmpty) {
  struct stCase {
    int32_t iValue;
    const char* szText;
    const char* szHex;
  };
  const stCase cases[] = {
      {0, "0", "0000"},
      {42, "42", "002a"},
      {65535, "65535", "ffff"},
      {0x12345, "74565", "12345"},
      {INT32_MAX, "2147483647", "7fffffff"},
      {-1, "", ""},
      {INT32_MIN, "", ""},
  };
  for (const stCase& c : cases) {
    // Starts zeroed because a negative value writes nothing, and the buffer must then read as an
    // empty string.
    char szText[16] = {};
    vIntToText(c.iValue, szText);
    EXPECT_STREQ(szText, c.szText) << c.iValue;
    char szHex[16];
    // Filled with x to tell cleared bytes from untouched ones; the zero in the last byte keeps the
    // string comparison inside the buffer.
    std::memset(szHex, 'x', sizeof szHex);
    szHex[sizeof szHex - 1] = 0;
    vIntToHex4(c.iValue, szHex);
    if (c.iValue < 0) {
      EXPECT_EQ(std::string(szHex, 4), std::string(4, '\0')) << "cleared";
      EXPECT_EQ(szHex[4], 'x') << "nothing past the first four bytes";
    } else {
      EXPECT_STREQ(szHex, c.szHex) << c.iValue;
    }
  }
  // A negative value leaves what the destination held.
  char szKept[8] = "7";
  vIntToText(-5, szKept);
  EXPECT_STREQ(szKept, "7");
  // The destination's size bounds the digits.
  char szSmall[4] = {};
  // Four bytes hold three digits and the terminator, so the leading digits of 123456 survive and
  // the rest is dropped.
  vIntToText(123456, szSmall, sizeof szSmall);
  EXPECT_STREQ(szSmall, "123");
}

// Works in place: either order of CR and LF counts as a pair, and each pair frees one byte, which
// is zeroed at the end. CR LF CR becomes LF CR 00, the lone CR staying as it is.
TEST(QrtTextTest, CollapseCrLfTurnsEachPairIntoOneLineFeed) {
  struct stCase {
    std::string sIn;
    int iLength;  // -1: the whole text
    std::string sOut;
    int iPairs;
  };
  const stCase cases[] = {
      {"a\r\nb", -1, std::string("a\nb\0", 4), 1},
      {"a\n\rb", -1, std::string("a\nb\0", 4), 1},
      {"\r\n\r\n", -1, std::string("\n\n\0\0", 4), 2},
      {"\r\n\r", -1, std::string("\n\r\0", 3), 1},
      {"a\r\rb\n\n", -1, "a\r\rb\n\n", 0},
      {"ab\r\n", 3, "ab\r\n", 0},  // the pair straddles the length
      {"", -1, "", 0},
  };
  for (const stCase& c : cases) {
    std::string s = c.sIn;
    int iLength = c.iLength < 0 ? static_cast<int>(s.size()) : c.iLength;
    EXPECT_EQ(iCollapseCrLf(s.data(), iLength), c.iPairs);
    // Compares the whole string, not just the part within iLength, so the zeroed tail and the
    // bytes past the length are checked too.
    EXPECT_EQ(s, c.sOut);
  }
  EXPECT_EQ(iCollapseCrLf(nullptr, 5), 0);
}

TEST(QrtTextTest, SplitArgsSkipsEmptyPiecesAndRefusesWhatDoesNotFit) {
  stQrtSplitTable table;
  ASSERT_EQ(iSplitArgs("a||b", '|', &table), 0);
  EXPECT_EQ(table.iCount, 2);
  EXPECT_STREQ(table.aszPiece[0], "a");
  EXPECT_STREQ(table.aszPiece[1], "b");
  ASSERT_EQ(iSplitArgs("||", '|', &table), 0);
  EXPECT_EQ(table.iCount, 0);

  // 32 characters is the longest piece accepted; reading it back as a C string also shows that its
  // terminator fits.
  std::string s32(32, 'x');
  ASSERT_EQ(iSplitArgs(("|" + s32 + "|y").c_str(), '|', &table), 0);
  EXPECT_EQ(table.iCount, 2);
  EXPECT_EQ(std::string(table.aszPiece[0]), s32);

  // Exactly 101 pieces fit. The separator after the last one does not count as a further piece.
  std::string s101;
  for (int i = 0; i < 101; ++i) s101 += "p|";
  ASSERT_EQ(iSplitArgs(s101.c_str(), '|', &table), 0);
  EXPECT_EQ(table.iCount, 101);

  // Refused: the output keeps what it held.
  stQrtSplitTable kept;
  kept.iCount = 77;
  std::strcpy(kept.aszPiece[0], "old");
  // One input has a 33-character piece, the other a 102nd piece. Both begin with valid pieces, so
  // a splitter that filled the output as it went would overwrite "old" before refusing.
  for (const std::string& sBad : {"a|" + std::string(33, 'x'), s101 + "q"}) {
    EXPECT_EQ(iSplitArgs(sBad.c_str(), '|', &kept), 1);
    EXPECT_EQ(kept.iCount, 77);
    EXPECT_STREQ(kept.aszPiece[0], "old");
  }
  EXPECT_EQ(iSplitArgs(nullptr, '|', &kept), 1);
  EXPECT_EQ(iSplitArgs("a", '|', nullptr), 1);
}

// A marker must match in full: "[NUL]L]x" passes through unchanged, and in "[[NULL]" the first
// bracket is kept as text while the rest becomes one zero byte.
TEST(QrtTextTest, NullMarkersBecomeZeroBytes) {
  struct stCase {
    const char* szSource;
    std::string sOut;
  };
  const stCase cases[] = {
      {"A[NULL]B", std::string("A\0B", 3)},
      {"[NULL]", std::string(1, '\0')},
      {"[NULL][NULL]]", std::string("\0\0]", 3)},
      {"abc", "abc"},
      {"", ""},
      {"[NULL", "[NULL"},
      {"[NUL]L]x", "[NUL]L]x"},
      {"[[NULL]", std::string("[\0", 2)},
  };
  for (const stCase& c : cases) {
    char abOut[16];
    std::memset(abOut, 'x', sizeof abOut);
    int iLength = iStripNullMarkers(c.szSource, abOut, sizeof abOut);
    // The returned length bounds the comparison, since the output may contain zero bytes and
    // cannot be read as a C string.
    EXPECT_EQ(std::string(abOut, static_cast<size_t>(iLength)), c.sOut) << c.szSource;
  }
  // A destination of the field's size takes a marker-free field whole, and nothing past it.
  char abOut[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(iStripNullMarkers("abc", abOut, 3), 3);
  EXPECT_EQ(abOut[3], 'x');
  // When the text is longer than the destination, the result is the number of bytes written, 3,
  // not the source length 6. No terminator is added, so the fourth byte stays x.
  EXPECT_EQ(iStripNullMarkers("abcdef", abOut, 3), 3);
  EXPECT_EQ(std::string(abOut, 4), "abcx");
}

}  // namespace
}  // namespace norvane
