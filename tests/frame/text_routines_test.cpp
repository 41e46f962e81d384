/*
 * Checks the text routines for character classes, in-place filters, bounded copies, conversion to
 * wide text and splitting at a separator. Most tests run a table of inputs and expected results
 * through one loop and print the input or the case name when a row fails. Routines that rewrite
 * their text get a writable copy, so the literals in the tables are never written. Two helpers
 * collect the pieces of a text into a vector, which lets both ways of splitting be compared on the
 * same rows.
 */
#include "frame/text_routines.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

namespace norvane {
namespace NORVANE_UNITY_ID {

TEST(CharacterClasses, EachClassHoldsExactlyItsCodes) {
  // Starts at -1 so that a negative code, as a signed char can give, is tried along with the whole
  // byte range.
  for (int c = -1; c < 256; ++c) {
    const bool bDigit = c >= '0' && c <= '9';
    const bool bUpper = c >= 'A' && c <= 'Z';
    const bool bLower = c >= 'a' && c <= 'z';
    EXPECT_EQ(bIsDigit(c) != 0, bDigit) << c;
    EXPECT_EQ(bIsAlpha(c) != 0, bUpper || bLower) << c;
    EXPECT_EQ(bIsAlnum(c) != 0, bDigit || bUpper || bLower) << c;
    EXPECT_EQ(bIsLower(c) != 0, bLower) << c;
    // Codes 97 to 126 are the lower-case letters plus the four symbols { | } ~, so 127 is already
    // outside.
    EXPECT_EQ(bIsLowerOrSymbol(c) != 0, c >= 97 && c <= 126) << c;
  }
  // The loop accepts any non-zero answer; these lines pin the answer to exactly 1.
  EXPECT_EQ(bIsDigit('7'), 1);
  EXPECT_EQ(bIsLowerOrSymbol('~'), 1);
  // As a signed char 0xE1 is -31, a negative code the loop above doesn't reach.
  EXPECT_EQ(bIsLowerOrSymbol(static_cast<signed char>(0xE1)), 0);
}

// The accented range is one-way: 193 lowers to 225 (plus 32, as for the ASCII letters), but 225
// does not rise back to 193. 192 and 223, just outside 193 to 222, stay as they are.
TEST(CharacterClasses, CaseChangesIncludeTheLatin1CapitalsFrom193) {
  const struct {
    int iIn, iLower, iUpper;
  } kCases[] = {
      {'A', 'a', 'A'}, {'Z', 'z', 'Z'}, {'a', 'a', 'A'}, {'z', 'z', 'Z'}, {'@', '@', '@'},
      {'[', '[', '['}, {'`', '`', '`'}, {'{', '{', '{'}, {192, 192, 192}, {193, 225, 193},
      {199, 231, 199}, {222, 254, 222}, {223, 223, 223}, {225, 225, 225}, {'5', '5', '5'},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(iToLower(c.iIn), c.iLower) << c.iIn;
    EXPECT_EQ(iToUpper(c.iIn), c.iUpper) << c.iIn;
  }
}

using Filter = void (*)(char*);

struct FilterCase {
  const char* szName;
  Filter pFilter;
  const char* szIn;
  const char* szOut;
};

TEST(TextFilters, RewriteTheTextInPlace) {
  // A text of zeros only keeps its last one ("000" gives "0"), while "00,5" loses both because
  // another character follows. The printable filter drops codes below 32 but keeps 0x7F and the
  // accented bytes.
  const FilterCase kCases[] = {
      {"trim right", vTrimRight, "abc \n \n", "abc"},
      {"trim right keeps tabs", vTrimRight, "abc\t ", "abc\t"},
      {"trim right keeps inner", vTrimRight, " a b ", " a b"},
      {"trim right all", vTrimRight, "   ", ""},
      {"trim left", vTrimLeft, "   a b ", "a b "},
      {"trim left none", vTrimLeft, "a", "a"},
      {"trim left all", vTrimLeft, "  ", ""},
      {"zeros", vTrimLeadingZeros, "000120", "120"},
      {"zeros single", vTrimLeadingZeros, "0", "0"},
      {"zeros all", vTrimLeadingZeros, "000", "0"},
      {"zeros inner", vTrimLeadingZeros, "100", "100"},
      {"zeros empty", vTrimLeadingZeros, "", ""},
      {"zeros decimal", vTrimLeadingZeros, "00,5", ",5"},
      {"alnum", vKeepAlnum, "12.345.678/0001-90 Ab\xC7", "12345678000190Ab"},
      {"digits", vKeepDigits, "R$ 1.234,56\xB9", "123456"},
      {"digits none", vKeepDigits, "abc", ""},
      {"printable", vKeepPrintable, "a\tb\r\nc\x1F \x7F\xE7", "abc \x7F\xE7"},
  };
  for (const FilterCase& c : kCases) {
    std::string text = c.szIn;
    c.pFilter(text.data());
    // Compares up to the first zero byte, since the string object still holds its old length after
    // a filter has shortened the text.
    EXPECT_STREQ(text.c_str(), c.szOut) << c.szName;
  }
}

TEST(TextFilters, RemoveCharClosesGapsAndZeroesTheFreedBytes) {
  const struct {
    const char* szIn;
    char cRemove;
    int iLength;
    const char* szOut;
  } kCases[] = {
      {"12.345.678", '.', 10, "12345678"},
      {"12.345.678", '.', 3, "12345.678"},  // only the first three are searched
      {"12.345.678", '.', 0, "12.345.678"},
      {"12.345.678", '.', 99, "12345678"},  // a length past the text stops at its end
      {"...", '.', 3, ""},
      {"abc", 'x', 3, "abc"},
  };
  for (const auto& c : kCases) {
    char acText[16];
    // The fill makes stray writes visible: a zero found later was put there by the copy or the
    // routine, and a lost Z shows a write too far.
    std::memset(acText, 'Z', sizeof acText);
    std::strcpy(acText, c.szIn);
    const size_t nBefore = std::strlen(c.szIn);
    vRemoveChar(acText, c.cRemove, c.iLength);
    EXPECT_STREQ(acText, c.szOut) << c.szIn << " " << c.iLength;
    // For "12.345.678" without its dots the result has 8 characters, so bytes 8, 9 and the old
    // terminator at 10 must all be zero.
    for (size_t i = std::strlen(c.szOut); i <= nBefore; ++i) EXPECT_EQ(acText[i], 0) << i;
    EXPECT_EQ(acText[nBefore + 1], 'Z');  // nothing past the old terminator
  }
}

TEST(TextFilters, DateSeparatorsGoOnlyWhileTheTextIsLongerThanTheLimit) {
  const struct {
    const char* szIn;
    int iLimit;
    const char* szOut;
  } kCases[] = {
      {"15/03/2024", 8, "15032024"},
      {"15.03-2024", 8, "15032024"},
      {"15/03/2024", 10, "15/03/2024"},
      {"15.03.24/x", 9, "150324/x"},  // short enough after the dots: the slash stays
      {"15-03-2024", 0, "15032024"},
  };
  // The length is weighed again between separators: with limit 8, "15.03-2024" is still 9 long
  // without its dot, so the dash goes too.
  for (const auto& c : kCases) {
    std::string text = c.szIn;
    vRemoveDateSeparators(text.data(), c.iLimit, static_cast<int>(text.size()));
    EXPECT_STREQ(text.c_str(), c.szOut) << c.szIn;
  }
}

TEST(TextCopies, CopyIfDestStaysInsideTheDestination) {
  char acDest[6];
  std::memset(acDest, 'x', sizeof acDest);
  vCopyIfDest("abc", acDest, sizeof acDest);
  EXPECT_STREQ(acDest, "abc");
  vCopyIfDest("abcdefgh", acDest, sizeof acDest);
  // Six bytes hold five characters and the terminator, so the longer source is cut after "abcde".
  EXPECT_STREQ(acDest, "abcde");
  vCopyIfDest(nullptr, acDest, sizeof acDest);
  EXPECT_STREQ(acDest, "");
  vCopyIfDest("abc", nullptr, 10);  // no destination: nothing
}

TEST(TextCopies, CopyNAddsNoTerminatorWhenTheSourceIsLonger) {
  char acDest[8];
  std::memset(acDest, 'x', sizeof acDest);
  vCopyNIfDest("abcdef", acDest, sizeof acDest, 3);
  // Compares raw bytes, because a string comparison would run on past the three copied characters,
  // which have no terminator.
  EXPECT_EQ(std::string(acDest, 4), "abcx");
  vCopyNIfDest("ab", acDest, sizeof acDest, 3);
  // The explicit length 4 keeps the zero inside the literal. The source ends before the count, so
  // byte 2 becomes zero and byte 3 keeps its fill.
  EXPECT_EQ(std::string(acDest, 4), std::string("ab\0x", 4));
  std::memset(acDest, 'x', sizeof acDest);
  vCopyNIfDest("abcdefghijkl", acDest, 5, 10);  // the destination's size bounds the count
  EXPECT_EQ(std::string(acDest, 8), "abcdexxx");
  vCopyNIfDest("abc", nullptr, 5, 3);
}

TEST(TextCopies, AllBlankLooksAtTheFirstCountCharacters) {
  const struct {
    const char* szText;
    int iCount;
    bool bBlank;
  } kCases[] = {
      {"", 0, true}, {"abc", 0, true}, {"abc", -3, true}, {"   x", 3, true},
      {"   x", 4, false}, {"  ", 3, false},  // the terminator is no blank
      {"\t", 1, false}, {" ", 1, true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(bIsAllBlank(c.szText, c.iCount), c.bBlank) << '"' << c.szText << "\" " << c.iCount;
  }
  EXPECT_FALSE(bIsAllBlank(nullptr, 1));
}

TEST(TextCopies, WideCopyReadsWindows1252) {
  EXPECT_EQ(pwszToWide(nullptr), nullptr);
  auto pEmpty = pwszToWide("");
  ASSERT_NE(pEmpty, nullptr);
  EXPECT_EQ(pEmpty[0], L'\0');

  std::string all;
  // Zero is left out because it would end the text, so code c lands at index c - 1 and the
  // terminator at 255.
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  auto pWide = pwszToWide(all.c_str());
  ASSERT_NE(pWide, nullptr);
  EXPECT_EQ(pWide[255], L'\0');
  // The system's own converter serves as the independent reference for each byte.
  iconv_t cd = iconv_open("WCHAR_T", "CP1252");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int c = 1; c < 256; ++c) {
    char cIn = static_cast<char>(c);
    wchar_t wOut = 0;
    char* pIn = &cIn;
    char* pOut = reinterpret_cast<char*>(&wOut);
    // iconv moves the pointers and lowers the counts, so they are set afresh for each byte.
    size_t nIn = 1, nOut = sizeof wOut;
    if (iconv(cd, &pIn, &nIn, &pOut, &nOut) == static_cast<size_t>(-1)) {
      EXPECT_EQ(pWide[c - 1], static_cast<wchar_t>(c)) << c;  // unassigned: kept as it is
    } else {
      EXPECT_EQ(pWide[c - 1], wOut) << c;
    }
  }
  iconv_close(cd);
}

// Passes the text only on the first call; the null that follows means "go on", with the position
// kept by the routine itself. The text is cut up in the process.
std::vector<std::string> AllNextTokens(std::string& text, char cSeparator) {
  std::vector<std::string> tokens;
  for (char* p = pszNextToken(text.data(), cSeparator); p != nullptr;
       p = pszNextToken(nullptr, cSeparator)) {
    tokens.emplace_back(p);
  }
  return tokens;
}

// Here the caller owns the position, in pCursor, which must live across all the calls for one
// text.
std::vector<std::string> AllTokenized(std::string& text, char cSeparator) {
  std::vector<std::string> tokens;
  char* pCursor = nullptr;
  for (char* p = pszTokenize(&pCursor, text.data(), cSeparator); p != nullptr;
       p = pszTokenize(&pCursor, nullptr, cSeparator)) {
    tokens.emplace_back(p);
  }
  return tokens;
}

using Tokens = std::vector<std::string>;

TEST(Tokenizers, NextTokenNeverReturnsTheTextAfterTheLastSeparator) {
  const struct {
    const char* szText;
    Tokens next;
    Tokens tokenized;
  } kCases[] = {
      {"a|b|c", {"a", "b"}, {"a", "b", "c"}},
      {"a|b|c|", {"a", "b", "c"}, {"a", "b", "c"}},
      {"a||b|", {"a", "", "b"}, {"a", "", "b"}},
      {"|a", {""}, {"", "a"}},
      {"abc", {}, {"abc"}},
      {"", {}, {}},
      {"||", {"", ""}, {"", ""}},
  };
  for (const auto& c : kCases) {
    std::string text = c.szText;
    EXPECT_EQ(AllNextTokens(text, '|'), c.next) << c.szText;
    // The first pass left zeros in place of the separators, so the text is restored before the
    // second.
    text = c.szText;
    EXPECT_EQ(AllTokenized(text, '|'), c.tokenized) << c.szText;
  }
}

TEST(Tokenizers, NextTokenKeepsReturningNoneAtTheEndAndStartsOverOnANewText) {
  std::string first = "a|b";
  EXPECT_STREQ(pszNextToken(first.data(), '|'), "a");
  EXPECT_EQ(pszNextToken(nullptr, '|'), nullptr);
  EXPECT_EQ(pszNextToken(nullptr, '|'), nullptr);
  std::string second = "x;y;";
  EXPECT_STREQ(pszNextToken(second.data(), ';'), "x");
  EXPECT_STREQ(pszNextToken(nullptr, ';'), "y");
  EXPECT_EQ(pszNextToken(nullptr, ';'), nullptr);
  EXPECT_EQ(first, std::string("a\0b", 3));  // the separator became a zero
}

// Interleaves two texts, which works because each has its own cursor.
TEST(Tokenizers, TwoTokenizedTextsAdvanceIndependently) {
  std::string left = "1,2,3";
  std::string right = "x,y";
  char* pLeft = nullptr;
  char* pRight = nullptr;
  EXPECT_STREQ(pszTokenize(&pLeft, left.data(), ','), "1");
  EXPECT_STREQ(pszTokenize(&pRight, right.data(), ','), "x");
  EXPECT_STREQ(pszTokenize(&pLeft, nullptr, ','), "2");
  EXPECT_STREQ(pszTokenize(&pRight, nullptr, ','), "y");
  EXPECT_STREQ(pszTokenize(&pLeft, nullptr, ','), "3");
  EXPECT_EQ(pszTokenize(&pLeft, nullptr, ','), nullptr);
  EXPECT_EQ(pszTokenize(&pRight, nullptr, ','), nullptr);
}

}  // namespace
}  // namespace norvane
