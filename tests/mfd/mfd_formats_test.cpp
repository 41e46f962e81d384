// The detail-tape parsers' small conversions and the two document-code generators.
#include "mfd/mfd_formats.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "mfd/mfd_document_code.h"
#include "support/guarded_buffer.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using FormatFn = void (*)(int32_t, char*);

// Day numbers count from 0 at 01/01/2000, so 59 is 31 January days plus 28 February days, the leap
// day, and 366 is the first day of 2001. Seconds split by 3600 and 60: 43205 is 12 hours and 5
// seconds. Hours are not wrapped at 24. INT32_MIN would print as "-596523:-14:-8" and is cut to
// its first eleven characters.
TEST(MfdFormats, DatesAndTimesOfDayNumbersAndSeconds) {
  struct stCase {
    FormatFn fn;
    int32_t iValue;
    const char* szExpected;
  } const kCases[] = {
      {FormatDate, 0, "01/01/2000"},          {FormatDate, 36524, "31/12/2099"},
      {FormatDate, 59, "29/02/2000"},         {FormatDate, 65535, "06/06/2179"},
      {FormatDateCompact, 366, "20010101"},   {FormatDateCompact, 0, "20000101"},
      {FormatTime, 43205, "12:00:05"},        {FormatTime, 0, "00:00:00"},
      {FormatTime, 86399, "23:59:59"},        {FormatTimeCompact, 43205, "120005"},
      {FormatTime, 86399 + 43200, "35:59:59"},  // a handler's twelve hours added past midnight
      // Odd values keep printf's "%02d" of each part, cut to the area.
      {FormatTime, -1, "00:00:-1"},           {FormatTime, INT32_MIN, "-596523:-14"},
      {FormatDate, -1, "31/12/1999"},         {FormatDateCompact, -1, "19991231"},
  };
  for (const stCase& c : kCases) {
    char szOut[kMfdDateTextSize];
    c.fn(c.iValue, szOut);
    EXPECT_STREQ(szOut, c.szExpected) << c.iValue;
  }
}

TEST(MfdFormats, OddValuesAreCutToTheDocumentedArea) {
  // All four formatters share one contract on out-of-range input: stay inside kMfdDateTextSize and
  // still end the text. Only the bounds are checked here, not the wording of the result.
  for (FormatFn fn : {FormatDate, FormatDateCompact, FormatTime, FormatTimeCompact}) {
    for (int32_t iValue : {INT32_MAX, INT32_MIN, -1}) {
      CGuardedBuffer out(kMfdDateTextSize);
      fn(iValue, out.Data());
      // strnlen returns the full size when it finds no terminator, so a strictly smaller result
      // proves that the cut text was still ended inside the area.
      EXPECT_LT(strnlen(out.Data(), out.Size()), out.Size());
      EXPECT_TRUE(out.bGuardsIntact());
    }
  }
}

TEST(MfdFormats, PowersOfTenNeverZeroNorOverflowing) {
  const struct {
    int n;
    int64_t llExpected;
  } kCases[] = {{0, 1}, {1, 10}, {2, 100}, {18, 1000000000000000000LL}, {19, 1000000000000000000LL},
                {255, 1000000000000000000LL}, {-1, 1}};
  // The exponent is held to 0..18: 10^19 is above the int64_t maximum of about 9.22 * 10^18, so 19
  // and 255 give 10^18, and -1 gives 1. Callers can therefore divide by the result without testing
  // for zero.
  for (const auto& c : kCases) EXPECT_EQ(llPowerOfTen(c.n), c.llExpected) << c.n;
}

// Each of the 18 zero-padded digits selects the letter at its own index in the ten-letter word:
// 123 becomes fifteen P's for the leading zeros, then Q, R, S. A word shorter than ten letters, a
// negative total or one of 19 digits gives eighteen question marks instead.
TEST(MfdFormats, GrandTotalCodedThroughTheWord) {
  const char* szWord = "PQRSTUVWXY";
  const struct {
    int64_t llGt;
    const char* szWord;
    const char* szExpected;
  } kCases[] = {
      {0, szWord, "PPPPPPPPPPPPPPPPPP"},
      {123, szWord, "PPPPPPPPPPPPPPPQRS"},
      {999999999999999999LL, szWord, "YYYYYYYYYYYYYYYYYY"},
      {102030405060708090LL, szWord, "QPRPSPTPUPVPWPXPYP"},
      // Not codable: no character of the word is read.
      {5, "ABC", "??????????????????"},
      {-1, szWord, "??????????????????"},
      {1000000000000000000LL, szWord, "??????????????????"},
      {INT64_MIN, szWord, "??????????????????"},
  };
  for (const auto& c : kCases) {
    CGuardedBuffer out(kMfdCodedGtSize);
    const bool bCoded = FormatCodedGt(c.llGt, c.szWord, out.Data());
    EXPECT_STREQ(out.Data(), c.szExpected) << c.llGt;
    // The return value must agree with the text: false exactly when the area was filled with
    // question marks.
    EXPECT_EQ(bCoded, c.szExpected[0] != '?');
    EXPECT_TRUE(out.bGuardsIntact());
  }
}

// The expected values follow runs of templates. From 575 to 654 the price length cycles 1..4 and
// every fourth template adds one implied unit: 578 gives 4 and 1000, 579 gives 1 and 2000, 654
// gives 4 and 20000. From 655 to 670 a quantity length replaces the implied quantity. 671 to 766
// repeat both runs with price lengths 2..5.
TEST(MfdFormats, ItemTemplatesGiveFieldLengths) {
  const struct {
    int iTemplate, iPrice, iQuantity;
    int64_t llImplied;
  } kCases[] = {
      {575, 1, 0, 1000},  {654, 4, 0, 20000}, {655, 1, 1, 0},     {670, 4, 4, 0},
      {671, 2, 0, 1000},  {750, 5, 0, 20000}, {751, 2, 1, 0},     {766, 5, 4, 0},
      {578, 4, 0, 1000},  {579, 1, 0, 2000},
  };
  for (const auto& c : kCases) {
    // Starting from -1, which no row expects, makes an output that was left unwritten show up as a
    // failure.
    int iPrice = -1, iQuantity = -1;
    int64_t llImplied = -1;
    EXPECT_EQ(MapItemTemplate(c.iTemplate, iPrice, iQuantity, llImplied, 1000), 1);
    EXPECT_EQ(iPrice, c.iPrice) << c.iTemplate;
    EXPECT_EQ(iQuantity, c.iQuantity) << c.iTemplate;
    EXPECT_EQ(llImplied, c.llImplied) << c.iTemplate;
  }
  {
    // Twenty implied units of the largest scale are held at the 64-bit limit.
    int iPrice = 0, iQuantity = 0;
    int64_t llImplied = 0;
    // Template 654 implies 20 units, and 20 * 10^18 does not fit in int64_t, so the product must
    // saturate rather than wrap. Template 575 implies one unit and keeps the exact 10^18.
    MapItemTemplate(654, iPrice, iQuantity, llImplied, llPowerOfTen(18));
    EXPECT_EQ(llImplied, INT64_MAX);
    MapItemTemplate(575, iPrice, iQuantity, llImplied, llPowerOfTen(18));
    EXPECT_EQ(llImplied, llPowerOfTen(18));
  }
  // Templates just outside 575..766 leave all three outputs as they were, yet the call still
  // returns 1. A caller cannot tell from the return value that nothing was mapped, so it must set
  // the outputs beforehand.
  for (int iTemplate : {574, 767, 0}) {
    int iPrice = -7, iQuantity = -8;
    int64_t llImplied = -9;
    EXPECT_EQ(MapItemTemplate(iTemplate, iPrice, iQuantity, llImplied, 1000), 1);
    EXPECT_EQ(iPrice, -7);
    EXPECT_EQ(iQuantity, -8);
    EXPECT_EQ(llImplied, -9);
  }
}

// The results match (template - base) % 6 + 1, a length of 1..6 that starts again every six
// templates: 1741 gives 5 + 1 = 6, 1742 gives 0 + 1 = 1, and 1855 gives 119 % 6 + 1 = 6. For 1729
// the remainder is -1, which makes 0.
TEST(MfdFormats, AmountLengthFormulasAtBothEnds) {
  const struct {
    int (*fn)(int, int&);
    int iTemplate, iExpected;
  } kCases[] = {
      {iIndexFrom1730, 1730, 1}, {iIndexFrom1730, 1735, 6}, {iIndexFrom1736, 1736, 1},
      {iIndexFrom1736, 1741, 6}, {iIndexFrom1736, 1742, 1}, {iIndexFrom1736, 1855, 6},
      {iIndexFrom1867, 1867, 1}, {iIndexFrom1867, 1872, 6},
      {iIndexFrom1730, 1729, 0},  // below the base: the remainder truncates toward zero
  };
  for (const auto& c : kCases) {
    int iOut = -1;
    EXPECT_EQ(c.fn(c.iTemplate, iOut), 1);
    EXPECT_EQ(iOut, c.iExpected) << c.iTemplate;
  }
}

TEST(MfdFormats, EndFlagsAndByteReversal) {
  const struct {
    uint8_t bIn, bOut;
  } kFlags[] = {{0x0C, 0x00}, {0x8D, 0x81}, {0x04, 0x04}, {0x08, 0x08}, {0xFF, 0xF3}};
  // Bits 0x04 and 0x08 are cleared only when both are set: 0x8D becomes 0x81, while 0x04 or 0x08
  // alone stays. The other bits are kept in every row.
  for (const auto& c : kFlags) {
    uint8_t b = c.bIn;
    NormalizeEndFlags(b);
    EXPECT_EQ(b, c.bOut) << int{c.bIn};
  }
  uint8_t ab[5] = {1, 2, 3, 4, 5};
  // Only the first three bytes swap ends; 4 and 5 prove that the count is respected.
  ReverseBytes(ab, 3);
  EXPECT_EQ(std::string(ab, ab + 5), std::string("\3\2\1\4\5"));
  ReverseBytes(ab, kMfdReverseMax + 1);  // refused: longer than any caller's area
  ReverseBytes(ab, -1);
  // Same contents as before the two refused calls, so a length that is too large or negative
  // leaves the bytes alone.
  EXPECT_EQ(std::string(ab, ab + 5), std::string("\3\2\1\4\5"));
}

TEST(MfdFormats, Crc8Maxim) {
  // 0xA1 is the published check value of CRC-8/MAXIM for these nine digits. With length 0 the
  // pointer is not read and the result is the initial value, 0.
  EXPECT_EQ(ucCrc8(reinterpret_cast<const uint8_t*>("123456789"), 9), 0xA1);
  EXPECT_EQ(ucCrc8(nullptr, 0), 0);
  EXPECT_EQ(ucCrc8(reinterpret_cast<const uint8_t*>("\x01"), 1), 0x5E);
}

// ---- Default generation's code ----

std::string DefaultCode(const std::string& sBase) {
  // The generator works in place, so this area holds first the base text and then the code. Base
  // texts longer than 63 characters are cut here.
  char acText[64] = {};
  std::snprintf(acText, sizeof acText, "%s", sBase.c_str());
  BuildDocumentCode(acText, sizeof acText, kMfdCodeAlphabet);
  return acText;
}

bool bInAlphabet(char c, int nFirst) {
  // memchr with an explicit count restricts the match to the leading nFirst characters and, unlike
  // strchr, does not match the terminator for a NUL character.
  return std::memchr(kMfdCodeAlphabet, c, static_cast<size_t>(nFirst)) != nullptr;
}

TEST(MfdDocumentCode, DefaultCodeOfAFourteenDigitCnpj) {
  // 14 CNPJ digits, a 6-digit number, 8 date digits and 6 time digits make 34 digits once the
  // separators are gone. The code adds two characters at positions 34 and 35, hence 36.
  const std::string sBase = "12345678000195000123" "05/03/2024" "09:07:03";
  const std::string sCode = DefaultCode(sBase);
  ASSERT_EQ(sCode.size(), 36u);
  EXPECT_EQ(sCode[34], '2');
  for (int i = 0; i < 34; ++i) EXPECT_TRUE(bInAlphabet(sCode[i], 10)) << i;
  EXPECT_TRUE(bInAlphabet(sCode[35], 16));

  const std::string sSummer = DefaultCode(sBase + "V");
  ASSERT_EQ(sSummer.size(), 36u);
  EXPECT_EQ(sSummer[34], '6');
  // The trailing V changes position 34 from '2' to '6' but not the substituted digits. Position 35
  // is left out of the comparison.
  EXPECT_EQ(sSummer.substr(0, 34), sCode.substr(0, 34));

  // Punctuation of the CNPJ is dropped before the digits are substituted.
  EXPECT_EQ(DefaultCode("12.345.678/0001-95000123" "05/03/2024" "09:07:03"), sCode);

  // One digit changed changes its own position and no other digit.
  for (int iDigit : {0, 13, 19, 33}) {
    std::string sOther = "12345678000195000123" "05032024" "090703";
    // The next digit, with 9 wrapping to 0, is certain to differ from the original. The text has
    // no separators, so iDigit is the same position in the base and in the code.
    sOther[iDigit] = static_cast<char>('0' + (sOther[iDigit] - '0' + 1) % 10);
    const std::string sOtherCode = DefaultCode(sOther);
    for (int i = 0; i < 34; ++i) EXPECT_EQ(sOtherCode[i] != sCode[i], i == iDigit) << iDigit << " at " << i;
  }
}

TEST(MfdDocumentCode, DefaultCodeOfAShortTextEndsWhereTheTextEnded) {
  // The letter is dropped and three digits remain. A text that runs out early gets neither of the
  // two closing characters.
  EXPECT_EQ(DefaultCode("12a3").size(), 3u);
  EXPECT_EQ(DefaultCode("").size(), 0u);
  // Past 48 characters nothing is read.
  EXPECT_EQ(DefaultCode(std::string(48, '1') + "999"), DefaultCode(std::string(48, '1')));
}

// ---- Generation 3's code ----

std::string Base3(const char* szCnpj, int iCoo, const char* szDate) {
  char acBase[108];
  // Fixed columns: the CNPJ right-aligned in 20 characters, padded with spaces or cut, then six
  // digits of iCoo, then the date.
  std::snprintf(acBase, sizeof acBase, "%20.20s%06d%s", szCnpj, iCoo, szDate);
  return acBase;
}

std::string Code3(const std::string& sBase, int64_t llAmount, const char* szSerial, int bNoAmount) {
  char acText[108] = {};
  std::snprintf(acText, sizeof acText, "%s", sBase.c_str());
  BuildDocumentCode3(acText, sizeof acText, llAmount, szSerial, bNoAmount);
  return acText;
}

// The text before its check character, as it was before the case was lowered.
char CheckOf(const std::string& sCode) {
  std::string sBefore = sCode.substr(0, sCode.size() - 1);
  // The check is computed over capitals and the code is lowered afterwards, so the capitals must
  // be restored first. The cast keeps toupper defined for bytes above 127.
  for (char& c : sBefore) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const int iCheck =
      ucCrc8(reinterpret_cast<const uint8_t*>(sBefore.data()), static_cast<uint16_t>(sBefore.size())) % 36;
  // The CRC modulo 36 is the index here: a CRC of 0xA1 is 161, 161 % 36 is 17, and that gives 'h'.
  // Index 21 is a capital L, the one letter not in lower case.
  const char c = "0123456789abcdefghijkLmnopqrstuvwxyz"[iCheck];
  return c;
}

bool bCodeCharacters(const std::string& sCode) {
  for (char c : sCode) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'z') || c == 'L')) return false;
  }
  return true;
}

TEST(MfdDocumentCode, Generation3AmountAndSerialParts) {
  const std::string sBase = Base3("12345678000195", 123, "05/03/2024");
  // Twenty characters, of which the first is not counted in the code. The other nineteen act as a
  // group of thirteen, where trailing zeros may go, and a last group of six.
  const char* szSerial = "XABC1234567891654321";
  const std::string sZ = Code3(sBase, 0, szSerial, 1);
  // 7 key characters, 14 CNPJ digits, day, year, 19 serial characters and the check.
  EXPECT_EQ(sZ.size(), 7u + 14 + 2 + 19 + 1);
  EXPECT_EQ(Code3(sBase, 0, szSerial, 0).size(), sZ.size() + 1);  // "0"
  EXPECT_EQ(Code3(sBase, 12345, szSerial, 0).size(), sZ.size() + 5);
  // A negative amount takes one character more than its digits, for the sign.
  EXPECT_EQ(Code3(sBase, -12345, szSerial, 0).size(), sZ.size() + 6);
  // Zeros ending the serial's first thirteen characters after the first are dropped.
  EXPECT_EQ(Code3(sBase, 0, "XABC1200000000654321", 1).size(), sZ.size() - 8);
  EXPECT_EQ(Code3(sBase, 0, szSerial, 1), sZ);
  // The document number has no part of its own in the code, so a change from 123 to 124 has to
  // show through the other parts.
  EXPECT_NE(Code3(Base3("12345678000195", 124, "05/03/2024"), 0, szSerial, 1), sZ);
  for (const std::string& sCode : {sZ, Code3(sBase, 987654, szSerial, 0)}) {
    EXPECT_TRUE(bCodeCharacters(sCode)) << sCode;
    EXPECT_EQ(sCode.back(), CheckOf(sCode)) << sCode;
  }
}

TEST(MfdDocumentCode, Generation3LongestCodeHasNoCheck) {
  const std::string sBase = Base3("12345678901234567890", 999999, "31/12/2035");
  // Every part is at its longest: 7 key characters, 20 CNPJ digits, 2 for the date, 19 digits and
  // a sign for INT64_MIN, and 19 serial characters with no zeros to drop. That is 68 before any
  // check character.
  const std::string sCode = Code3(sBase, INT64_MIN, "X123456789012345678Z", 0);
  EXPECT_EQ(sCode.size(), static_cast<size_t>(kMfdGen3CodeMax));
  EXPECT_TRUE(bCodeCharacters(sCode)) << sCode;
}

TEST(MfdDocumentCode, Generation3HostileFieldsStayInTheirAreas) {
  struct stCase {
    std::string sBase;
    int64_t llAmount;
    const char* szSerial;
  } const kCases[] = {
      {Base3("12345678000195", 1, "05/03/2024"), -1, "XABC1234567891654321"},
      {Base3("12345678000195", 1, "05/03/2024"), 100, "xabc1234567891654321"},
      {Base3("12345678000195", 1, "01/01/2036"), 100, "XABC1234567891654321"},
      {Base3("12345678000195", 1, "31/12/2099"), INT64_MIN, "\xFF\x80~abcdefghijklmnopq"},
      {"123", 5, ""},
      {"", 5, "X"},
  };
  for (const stCase& c : kCases) {
    // The longest code plus its terminator and nothing more, so one character too many would land
    // on the guard.
    CGuardedBuffer area(kMfdGen3CodeMax + 1);
    std::memcpy(area.Data(), c.sBase.c_str(), c.sBase.size() + 1);
    BuildDocumentCode3(area.Data(), area.Size(), c.llAmount, c.szSerial, 0);
    EXPECT_TRUE(area.bGuardsIntact());
    const std::string sCode(area.Data(), strnlen(area.Data(), area.Size()));
    // ASSERT rather than EXPECT: without a terminator in the area, sCode would not be a real
    // result to examine.
    ASSERT_LT(sCode.size(), area.Size());
    EXPECT_TRUE(bCodeCharacters(sCode)) << sCode;
  }
}

TEST(MfdDocumentCode, SeededRandomBaseTextsNeverLeaveTheArea) {
  // The fixed seed repeats the same 400 rounds on each run, so a failure can be reproduced.
  std::mt19937 random(48);
  // Zero is excluded because the texts are passed on through c_str(), where an embedded NUL would
  // end them early.
  std::uniform_int_distribution<int> byte(1, 255);
  std::uniform_int_distribution<int> length(0, 60);
  for (int iRound = 0; iRound < 400; ++iRound) {
    std::string sBase(static_cast<size_t>(length(random)), ' ');
    // About a third of the characters are digits, so the generators get past their digit filtering
    // as well as meeting arbitrary bytes.
    for (char& c : sBase) c = static_cast<char>(byte(random) % 3 == 0 ? '0' + byte(random) % 10 : byte(random));
    std::string sSerial(static_cast<size_t>(length(random) % 24), ' ');
    for (char& c : sSerial) c = static_cast<char>(byte(random));
    // Amounts of every size, of both signs.
    const uint64_t qwHigh = iRound % 7 ? (iRound % 2 ? ~uint64_t{0} : 0) : uint64_t{random()} << 32;
    // Outside multiples of seven, odd rounds have all high bits set and give small negative
    // amounts, and even rounds give amounts below 2^32. Every seventh round has random high bits,
    // for large amounts of either sign.
    const int64_t llAmount = static_cast<int64_t>(qwHigh | random());

    // The default generator into an area the size of its text.
    CGuardedBuffer text(sBase.size() + 1);
    std::memcpy(text.Data(), sBase.c_str(), sBase.size() + 1);
    BuildDocumentCode(text.Data(), text.Size(), kMfdCodeAlphabet);
    EXPECT_TRUE(text.bGuardsIntact());
    const std::string sFirst(text.Data(), strnlen(text.Data(), text.Size()));
    EXPECT_LE(sFirst.size(), 36u);
    // The tight area may cut the code short, so only the characters that fitted are compared with
    // the result from the 64-byte area.
    EXPECT_EQ(DefaultCode(sBase.substr(0, 63)).substr(0, sFirst.size()), sFirst);

    CGuardedBuffer area(kMfdGen3CodeMax + 1);
    std::snprintf(area.Data(), area.Size(), "%s", sBase.c_str());
    BuildDocumentCode3(area.Data(), area.Size(), llAmount, sSerial.c_str(), iRound % 3 == 0);
    EXPECT_TRUE(area.bGuardsIntact());
    const std::string sCode(area.Data(), strnlen(area.Data(), area.Size()));
    ASSERT_LT(sCode.size(), area.Size());
    EXPECT_TRUE(bCodeCharacters(sCode)) << sCode;
    std::string sAgain = sBase.substr(0, kMfdGen3CodeMax);
    // Code3 repeats the call in a larger, zero-filled area. Equal results show that the code
    // depends neither on the size of the area nor on the bytes after the text.
    EXPECT_EQ(Code3(sAgain, llAmount, sSerial.c_str(), iRound % 3 == 0), sCode);
  }
}

}  // namespace
}  // namespace norvane::test
