/*
 * Checks fixed-width and truncated text formatting by comparing whole output strings. Each test
 * builds its own input and output buffers, passes them to a formatter with the buffer size, and
 * compares the text left behind, so the tests share no state and can run in any order. The return
 * codes differ in sense: the VAT table formatter gives 0 when everything was written, while the
 * text splitter gives 1 when it inserted a blank. Small or prefilled buffers show where writing
 * stops and when a buffer is left alone.
 */
#include "frame/text_formats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace norvane {
namespace NORVANE_UNITY_ID {

// The zeroed struct and the copy limit of one less than the field size keep each field terminated,
// because strncpy adds no terminator when the source fills the limit. Longer arguments are cut
// silently.
stTaxRateRow Row(const char* szCode, const char* szRate, const char* szTotal) {
  stTaxRateRow row{};
  std::strncpy(row.szCode, szCode, sizeof row.szCode - 1);
  std::strncpy(row.szRate, szRate, sizeof row.szRate - 1);
  std::strncpy(row.szTotal, szTotal, sizeof row.szTotal - 1);
  return row;
}

// A row is 2 characters of code, 4 of rate and 17 of total, 23 in all. Codes are cut or padded on
// the left, so T18 becomes T1 and F becomes " F"; numbers are filled with zeros, so 500 becomes
// 0500 and an empty total 17 zeros. T9 never appears because the empty code before it ends the
// table.
TEST(VatTable, OneRowOf23CharactersPerTaxRateUpToTheFirstEmptyCode) {
  const stTaxRateRow rows[] = {
      Row("T1", "1800", "12345"),
      Row("S2", "500", "0"),
      Row("TA", "0700", "99999999999999999"),
      Row("T18", "7", ""),
      Row("F", "0", "1"),
      Row("", "1200", "5"),
      Row("T9", "1200", "5"),
  };
  char szOut[256];
  EXPECT_EQ(iFormatVatTable(rows, 7, szOut, sizeof szOut, 0, 0), 0);
  EXPECT_EQ(std::string(szOut),
            "T1180000000000000012345"
            "S2050000000000000000000"
            "TA070099999999999999999"
            "T1000700000000000000000"
            " F000000000000000000001");
}

TEST(VatTable, FieldsKeepTheirWidthWhateverTheValue) {
  // Every field is filled to its last byte with no terminator, so the formatter has to stop at the
  // field size. The rate saturates at 2147483647, whose last four digits give 3647.
  stTaxRateRow unterminated;
  std::memset(unterminated.szCode, 'T', sizeof unterminated.szCode);
  std::memset(unterminated.szRate, '1', sizeof unterminated.szRate);
  std::memset(unterminated.szTotal, '9', sizeof unterminated.szTotal);
  const stTaxRateRow rows[] = {
      Row("T1", "18000", "12345678901234567890"),  // low-order digits kept
      Row("T2", "-5", "1"),                         // a negative rate is written as zeros
      unterminated,
  };
  char szOut[256];
  EXPECT_EQ(iFormatVatTable(rows, 3, szOut, sizeof szOut, 0, 0), 0);
  EXPECT_EQ(std::string(szOut),
            "T1800045678901234567890"
            "T2000000000000000000001"
            "TT364799999999999999999");  // 32 ones read as a saturated 32-bit number
}

TEST(VatTable, WritesOnlyWholeRowsThatFit) {
  const stTaxRateRow rows[] = {Row("T1", "1800", "1"), Row("T2", "1200", "2")};
  // One row needs 24 bytes with its terminator and two need 47. A size of 46 therefore keeps the
  // first row whole, drops the second and returns 1. The x in the last byte shows that nothing is
  // written past the stated size.
  char szOut[47];
  std::memset(szOut, 'x', sizeof szOut);
  EXPECT_EQ(iFormatVatTable(rows, 2, szOut, 46, 0, 0), 1);
  EXPECT_STREQ(szOut, "T1180000000000000000001");
  EXPECT_EQ(szOut[46], 'x');
  EXPECT_EQ(iFormatVatTable(rows, 2, szOut, 47, 0, 0), 0);
  EXPECT_STREQ(szOut, "T1180000000000000000001T2120000000000000000002");
  char szWide[48];
  EXPECT_EQ(iFormatVatTable(rows, 2, szWide, sizeof szWide, 0, 0), 0);
  EXPECT_EQ(std::strlen(szWide), 46u);
  // The refused layout also empties the buffer, which still held two rows from the call before.
  EXPECT_EQ(iFormatVatTable(rows, 2, szWide, sizeof szWide, 1, 0), 1);  // only layout 0
  EXPECT_STREQ(szWide, "");
  EXPECT_EQ(iFormatVatTable(nullptr, 0, szWide, sizeof szWide, 0, 0), 0);
  EXPECT_STREQ(szWide, "");
}

TEST(TaxIndex, LetterAndAlphabetPositionOfTheSecondCharacter) {
  const struct {
    const char* szCode;
    const char* szIndex;
  } kCases[] = {
      {"F", "F1"},   {"f", "f1"},   {"FS", "FS1"}, {"fs", "fs1"}, {"IS", "IS1"},
      {"NS", "NS1"}, {"FX", "F1"},  {"I", "I1"},   {"N1", "N1"},  {"TB", "T2"},
      {"tb", "T2"},  {"SA", "S1"},  {"TZ", "T26"}, {"sz", "S26"}, {"T1", "unchanged"},
      {"T", "unchanged"}, {"", "unchanged"}, {"T\xC1", "unchanged"},
  };
  for (const auto& c : kCases) {
    // The prefilled word shows whether the function wrote at all: T or S without an ASCII letter
    // after it, as in T1, leaves the buffer untouched. With a letter, B gives 2 and Z gives 26.
    char szOut[16] = "unchanged";
    vFormatTaxIndex(c.szCode, szOut, sizeof szOut);
    EXPECT_STREQ(szOut, c.szIndex) << c.szCode;
  }
  // Four bytes hold three characters and the terminator. The code's own third character survives
  // here, not a 1 placed straight after FS.
  char szSmall[4];
  vFormatTaxIndex("FSXXXXX", szSmall, sizeof szSmall);
  EXPECT_STREQ(szSmall, "FSX");
}

TEST(StateProgrammeLines, SmsLineTakesItsPiecesByPosition) {
  // The 25 dots put CUPOMMAN at offset 25, from which eight characters are taken. The date is
  // reordered to day, month and two-digit year, 20240315 becoming 150324; then come the first six
  // characters of the next argument and the first three of the last.
  const std::string sUserData = std::string(25, '.') + "CUPOMMANXYZ";
  char szOut[80];
  vFormatSmsLine(szOut, sizeof szOut, sUserData.c_str(), "20240315", "001234000099", "007xyz");
  EXPECT_STREQ(szOut, "ENVIE SMS P/ 6789: CUPOMMAN150324001234007");

  // Short texts give what they have, never what lies past their end.
  vFormatSmsLine(szOut, sizeof szOut, "short", "202403", "12", "");
  // The six-character date has no day, so only month 03 and year 24 appear, followed by the 12.
  EXPECT_STREQ(szOut, "ENVIE SMS P/ 6789: 0324" "12");
  vFormatSmsLine(szOut, sizeof szOut, nullptr, nullptr, nullptr, nullptr);
  EXPECT_STREQ(szOut, "ENVIE SMS P/ 6789: ");
  char szSmall[10];
  vFormatSmsLine(szSmall, sizeof szSmall, sUserData.c_str(), "20240315", "001234", "007");
  EXPECT_STREQ(szSmall, "ENVIE SMS");
}

TEST(StateProgrammeLines, MinasLegalLineCompactsTheCnpjOfACopy) {
  const char kCnpj[] = "12.345.678/0001-90 LOJA";
  char szOut[80];
  vFormatMinasLegalLine(szOut, sizeof szOut, "000000012345", "20240315", kCnpj);
  EXPECT_STREQ(szOut, "MINAS LEGAL: 12345678000190 15032024 000000012345");
  EXPECT_STREQ(kCnpj, "12.345.678/0001-90 LOJA");
  // With only a year given, the day and month are left out, while the separating blanks stay.
  vFormatMinasLegalLine(szOut, sizeof szOut, "1", "2024", "12.3");
  EXPECT_STREQ(szOut, "MINAS LEGAL: 123 2024 1");
  // The fixed prefix is 13 characters long, so 14 bytes hold exactly that and the terminator.
  char szSmall[14];
  vFormatMinasLegalLine(szSmall, sizeof szSmall, "1", "20240315", kCnpj);
  EXPECT_STREQ(szSmall, "MINAS LEGAL: ");
}

// A blank goes in when more than 30 characters without a digit follow a number that has a
// non-blank character somewhere before it. Trailing blanks are not counted, and a new digit
// restarts the count: two runs of 20 around a 9 do not add up to 41.
TEST(SplitLongText, InsertsABlankAfterTheNumberBeforeALongRun) {
  const std::string k31(31, 'A');
  const std::string k30(30, 'A');
  // The \xC7 literals are split from the digits after them because a hex escape would otherwise
  // swallow those digits. In the last case 6 + 31 + 23 characters make exactly 60, so the nines
  // start just outside the part examined and do not restart the count.
  const struct {
    const char* szName;
    std::string sIn;
    int iResult;
    std::string sOut;
  } kCases[] = {
      {"short", "ABC 123DEF", 0, "ABC 123DEF"},
      {"31 after", "X12345" + k31, 1, "X12345 " + k31},
      {"30 after", "X12345" + k30, 0, "X12345" + k30},
      {"trailing blanks do not count", "X12345" + k30 + "   ", 0, "X12345" + k30 + "   "},
      {"trailing blanks kept", "X12345" + k31 + "  ", 1, "X12345 " + k31 + "  "},
      {"inner blanks count", "X12345" + std::string(15, 'A') + " " + std::string(15, 'A'), 1,
       "X12345 " + std::string(15, 'A') + " " + std::string(15, 'A')},
      {"blank after the number", "X12345 " + k31, 0, "X12345 " + k31},
      {"number at the start", "12345" + k31, 0, "12345" + k31},
      {"only blanks before", "  12345" + k31, 0, "  12345" + k31},
      {"blank between", "AB 12345" + k31, 1, "AB 12345 " + k31},
      {"Latin-1 letter before", "\xC7" "12345" + k31, 1, "\xC7" "12345 " + k31},
      {"last qualifying number", "A1B2" + k31, 1, "A1B2 " + k31},
      {"digit inside the run resets", "X1" + std::string(20, 'A') + "9" + std::string(20, 'A'), 0,
       "X1" + std::string(20, 'A') + "9" + std::string(20, 'A')},
      {"only the first 60 are looked at", "X12345" + k31 + std::string(23, 'B') + "9999999999", 1,
       "X12345 " + k31 + std::string(23, 'B') + "9999999999"},
  };
  for (const auto& c : kCases) {
    // The zero fill supplies the terminator that memcpy does not copy, and leaves room for the
    // inserted blank.
    char szText[128] = {};
    std::memcpy(szText, c.sIn.data(), c.sIn.size());
    EXPECT_EQ(iSplitLongText(szText, sizeof szText), c.iResult) << c.szName;
    EXPECT_EQ(std::string(szText), c.sOut) << c.szName;
  }
}

TEST(SplitLongText, NeedsRoomForTheBlank) {
  std::string sText = "X12345" + std::string(31, 'A');
  // The text has 37 characters, so 38 bytes hold it with its terminator but leave no space for a
  // blank, and it must come back unchanged. One more byte makes the same call succeed.
  std::vector<char> buffer(sText.begin(), sText.end());
  buffer.push_back(0);
  EXPECT_EQ(iSplitLongText(buffer.data(), buffer.size()), 0);
  EXPECT_EQ(std::string(buffer.data()), sText);
  buffer.push_back(0);
  EXPECT_EQ(iSplitLongText(buffer.data(), buffer.size()), 1);
  EXPECT_EQ(std::string(buffer.data()), "X12345 " + std::string(31, 'A'));
  // Input with no terminator inside the given size returns 0, as does a null pointer.
  char acUnterminated[40];
  std::memset(acUnterminated, 'A', sizeof acUnterminated);
  EXPECT_EQ(iSplitLongText(acUnterminated, sizeof acUnterminated), 0);
  EXPECT_EQ(iSplitLongText(nullptr, 10), 0);
}

}  // namespace
}  // namespace norvane
