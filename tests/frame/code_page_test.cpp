/*
 * Checks CCodePage's byte-for-byte map between the caller's page and the printer's, in both
 * directions. Expected bytes come from short literal tables and from glibc's iconv, with CP1252
 * standing for the caller's page and CP850 for the printer's. Convert wraps the in-place iConvert
 * so that whole strings can be compared, while ConvertByte is used where a failure should name one
 * byte. A fresh CCodePage converts towards the printer; a test reaches the other direction by
 * iSwapDirection or by giving both ids to iSetPages.
 */
#include "frame/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <optional>
#include <string>

namespace norvane {
namespace NORVANE_UNITY_ID {

// One byte through glibc's converter; nothing when the target page lacks the character.
std::optional<uint8_t> IconvByte(const char* szFrom, const char* szTo, uint8_t bIn) {
  // iconv_open takes the target page first, the reverse of this function's parameter order.
  iconv_t cd = iconv_open(szTo, szFrom);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char cIn = static_cast<char>(bIn);
  char acOut[8] = {};
  char* pIn = &cIn;
  char* pOut = acOut;
  size_t nIn = 1, nOut = sizeof acOut;
  size_t r = iconv(cd, &pIn, &nIn, &pOut, &nOut);
  iconv_close(cd);
  // A character missing in the target makes iconv return -1. The size test also refuses anything
  // but one output byte: nOut starts at 8 and must end at 7.
  if (r == static_cast<size_t>(-1) || sizeof acOut - nOut != 1) return std::nullopt;
  return static_cast<uint8_t>(acOut[0]);
}

// Letters of ISO 8859-1.
bool IsLatin1Letter(int c) {
  // 0xAA, 0xB5 and 0xBA are the ordinal signs and the micro sign, which lie below the accented
  // block. 0xD7 and 0xF7 are the multiplication and division signs inside it. That leaves 117
  // letters.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xAA || c == 0xB5 ||
         c == 0xBA || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

// The text is taken by value because iConvert overwrites its argument; the caller's string stays
// as it was.
std::string Convert(const CCodePage& page, std::string text) {
  page.iConvert(text.data());
  return text;
}

TEST(CodePage, StartsFromTheCallersPageToThePrinters) {
  CCodePage page;
  EXPECT_EQ(page.FromPage(), kCodePageCaller);
  EXPECT_EQ(page.ToPage(), kCodePagePrinter);
  // The output holds 0xC7, which is itself a byte with a mapping (to 0x80). It must stay 0xC7, so
  // each byte is looked up once and a result is not converted again.
  EXPECT_EQ(Convert(page, "A\xC7\xC3O"), "A\x80\xC7O");
  const struct {
    uint8_t bIn, bOut;
  } kCases[] = {{0xC7, 0x80}, {0xE7, 0x87}, {0xE3, 0xC6}, {0xF5, 0xE4}, {0xAD, 0x20},
                {0x80, 0x20}, {0x9F, 0x20}, {0xA0, 0x20}, {0xA6, 0x7C}, {0x7F, 0x7F}};
  // The cast to int makes a failure print the byte's number instead of a raw character.
  for (const auto& c : kCases) EXPECT_EQ(page.ConvertByte(c.bIn), c.bOut) << int(c.bIn);
}

TEST(CodePage, PrinterTextBackToTheCallersPage) {
  CCodePage page;
  page.iSwapDirection();
  EXPECT_EQ(Convert(page, "\xF0"), " ");  // soft hyphen has no counterpart
  // The pairs of the previous test read backwards, for example 0x80 to 0xC7 and 0xE4 to 0xF5.
  EXPECT_EQ(Convert(page, "\x80\xC7\xC6\xE4"), "\xC7\xC3\xE3\xF5");
  // Box drawing comes back as plus signs, hyphens or the broken bar's byte.
  EXPECT_EQ(Convert(page, "\xC9\xCD\xBB\xBA\xB0\xDD"), "+-+\x7F\x7F\x7F");
}

TEST(CodePage, AsciiTextIsUnchangedBothWays) {
  std::string ascii;
  for (int c = 0x20; c <= 0x7E; ++c) ascii += static_cast<char>(c);
  CCodePage page;
  EXPECT_EQ(Convert(page, ascii), ascii);
  page.iSwapDirection();
  EXPECT_EQ(Convert(page, ascii), ascii);
}

// A byte mapped to zero would cut a C string short, so strlen must still give 255 after the
// conversion. Zero itself is left out of the input because it ends the text. The second pass runs
// in the swapped direction.
TEST(CodePage, NoByteBecomesZeroAndTheLengthNeverChanges) {
  std::string all;
  for (int c = 1; c <= 255; ++c) all += static_cast<char>(c);
  CCodePage page;
  for (int iDirection = 0; iDirection < 2; ++iDirection) {
    std::string text = all;
    EXPECT_EQ(page.iConvert(text.data()), 255);
    EXPECT_EQ(std::strlen(text.c_str()), 255u);
    page.iSwapDirection();
  }
}

TEST(CodePage, SwappingTwiceRestoresDirectionAndMap) {
  CCodePage page;
  uint8_t abBefore[256];
  for (int i = 0; i < 256; ++i) abBefore[i] = page.ConvertByte(static_cast<uint8_t>(i));
  EXPECT_EQ(page.iSwapDirection(), 255);
  EXPECT_EQ(page.FromPage(), kCodePagePrinter);
  // 0x80 gives a space before the swap and 0xC7 after it, so exchanging the page ids without
  // rebuilding the map would fail here.
  EXPECT_NE(page.ConvertByte(0x80), abBefore[0x80]);
  page.iSwapDirection();
  EXPECT_EQ(page.FromPage(), kCodePageCaller);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(page.ConvertByte(static_cast<uint8_t>(i)), abBefore[i]);
}

// The return value is 255 here too, as after a good swap, so only the converted bytes show which
// table is in use. Mapping the printer's table onto itself is not an identity: where two bytes
// carry the same character the lower one wins, so 0x9F becomes 0x96 and 0xBB becomes 0x2B, while
// 0x80 stays.
TEST(CodePage, UnknownPageIdKeepsThePreviousTable) {
  CCodePage page;
  EXPECT_EQ(page.iSetPages(kCodePagePrinter, 7), 255);
  // Printer page to the table that stayed (the printer's): the lowest byte of each character.
  EXPECT_EQ(page.ConvertByte(0x9F), 0x96);  // the florin stands for u with circumflex
  EXPECT_EQ(page.ConvertByte(0xBB), 0x2B);
  EXPECT_EQ(page.ConvertByte(0x80), 0x80);
}

TEST(CodePage, LettersMatchIconvBothWays) {
  CCodePage toPrinter;
  CCodePage toCaller;
  toCaller.iSetPages(kCodePagePrinter, kCodePageCaller);
  int iChecked = 0;
  for (int b = 1; b < 256; ++b) {
    if (IsLatin1Letter(b)) {
      auto expected = IconvByte("CP1252", "CP850", static_cast<uint8_t>(b));
      ASSERT_TRUE(expected.has_value()) << b;
      EXPECT_EQ(toPrinter.ConvertByte(static_cast<uint8_t>(b)), *expected) << "caller byte " << b;
      ++iChecked;
    }
    // Decoding through ISO-8859-1 decides whether a printer byte is a letter at all: 0x80 gives
    // 0xC7 and is checked, while a box-drawing byte gives nothing and is passed over.
    auto latin1 = IconvByte("CP850", "ISO-8859-1", static_cast<uint8_t>(b));
    if (latin1 && IsLatin1Letter(*latin1)) {
      auto expected = IconvByte("CP850", "CP1252", static_cast<uint8_t>(b));
      ASSERT_TRUE(expected.has_value()) << b;
      EXPECT_EQ(toCaller.ConvertByte(static_cast<uint8_t>(b)), *expected) << "printer byte " << b;
      ++iChecked;
    }
  }
  // Guards against a loop that passes because it compared nothing. The 117 letters checked in both
  // directions make 234.
  EXPECT_GT(iChecked, 2 * 100);
}

TEST(CodePage, EveryOtherByteMatchesIconvOrItsStatedStandIn) {
  CCodePage toPrinter;
  for (int b = 1; b < 256; ++b) {
    uint8_t bExpected = 0;
    // From here to 0xAF the map departs from iconv. CP850 does have a soft hyphen (0xF0) and a
    // no-break space (0xFF), yet a plain space is expected for both.
    if ((b >= 0x80 && b <= 0xA0) || b == 0xAD) {
      bExpected = 0x20;
    } else if (b == 0xA6) {
      bExpected = 0x7C;
    } else if (b == 0xAF) {
      bExpected = 0xDF;  // the upper half block stands for the macron and comes first
    } else {
      auto converted = IconvByte("CP1252", "CP850", static_cast<uint8_t>(b));
      ASSERT_TRUE(converted.has_value()) << b;
      bExpected = *converted;
    }
    EXPECT_EQ(toPrinter.ConvertByte(static_cast<uint8_t>(b)), bExpected) << "caller byte " << b;
  }

  // Printer bytes Latin-1 lacks, as the caller's page shows them.
  struct {
    uint8_t bPrinter, bCaller;
  } const kStandIns[] = {
      {0x9F, 0xFB}, {0xB0, 0x7F}, {0xB1, 0x7F}, {0xB2, 0x7F}, {0xB3, 0x7F}, {0xB4, 0x7F},
      {0xB9, 0x7F}, {0xBA, 0x7F}, {0xCC, 0x7F}, {0xDB, 0x7F}, {0xFE, 0x7F}, {0xBB, 0x2B},
      {0xBC, 0x2B}, {0xBF, 0x2B}, {0xC0, 0x2B}, {0xC3, 0x2B}, {0xC5, 0x2B}, {0xC8, 0x2B},
      {0xC9, 0x2B}, {0xCE, 0x2B}, {0xD9, 0x2B}, {0xDA, 0x2B}, {0xC1, 0x2D}, {0xC2, 0x2D},
      {0xC4, 0x2D}, {0xCA, 0x2D}, {0xCB, 0x2D}, {0xCD, 0x2D}, {0xD5, 0x69}, {0xDC, 0x5F},
      {0xDF, 0xAF}, {0xF2, 0x3D},
  };
  CCodePage toCaller;
  toCaller.iSetPages(kCodePagePrinter, kCodePageCaller);
  for (int b = 1; b < 256; ++b) {
    uint8_t bExpected = 0;
    bool bStandIn = false;
    for (const auto& s : kStandIns) {
      if (s.bPrinter == b) {
        bExpected = s.bCaller;
        bStandIn = true;
      }
    }
    // A printer byte without a row in the table must have a CP1252 counterpart, otherwise the
    // assertion below stops the test.
    if (!bStandIn) {
      auto converted = IconvByte("CP850", "CP1252", static_cast<uint8_t>(b));
      ASSERT_TRUE(converted.has_value()) << b;
      bExpected = *converted;
      // The overrides act on the converted byte, not on the printer's: 0xDD arrives as 0xA6 and
      // becomes 0x7F, 0xF0 arrives as 0xAD and 0xFF as 0xA0, and both become a space.
      if (bExpected == 0xA6) bExpected = 0x7F;                      // broken bar
      if (bExpected == 0xAD || bExpected == 0xA0) bExpected = 0x20;  // soft hyphen, no-break space
    }
    EXPECT_EQ(toCaller.ConvertByte(static_cast<uint8_t>(b)), bExpected) << "printer byte " << b;
  }
}

TEST(CodePage, ConvertCopyLeavesTheSourceAndStaysInsideTheDestination) {
  CCodePage page;
  const char* szSource = "A\xC7\xC3O";
  char acDest[4] = {'x', 'x', 'x', 'x'};
  // Four characters and a terminator need five bytes. With four, three characters are converted,
  // the terminator takes the last place, and the result is the count written, not the source's
  // length.
  EXPECT_EQ(page.iConvertCopy(szSource, acDest, sizeof acDest), 3);
  EXPECT_STREQ(acDest, "A\x80\xC7");
  EXPECT_STREQ(szSource, "A\xC7\xC3O");
  // A null source still writes the terminator, so the text of the previous call does not remain in
  // the buffer.
  EXPECT_EQ(page.iConvertCopy(nullptr, acDest, sizeof acDest), 0);
  EXPECT_STREQ(acDest, "");
}

}  // namespace
}  // namespace norvane
