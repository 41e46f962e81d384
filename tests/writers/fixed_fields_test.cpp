/*
 * Checks that FormLine lays values into fixed columns and keeps the line's width when a value is
 * too long, negative or not given. A layout table gives each field its name, width and form, and
 * FormLine takes the values in the same order, with a flag for the later, wider counters. In the
 * tests that read the log, CWriterDisk is set up before the line is formed so that it captures the
 * entry. The remaining tests cover reading digits from text and printing day numbers as dates.
 */
#include "writers/fixed_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

// The widths are 3 + 6 + 1 + 4 + 6 + 1 = 21; the later form widens the COO from 6 to 9 digits,
// which makes 24.
const stFixedField kSample[] = {
    {"register", 3, eFieldForm::kFixed},  {"serial", 6, eFieldForm::kLeft},
    {"MF letter", 1, eFieldForm::kBlank}, {"user", 4, eFieldForm::kRight},
    {"COO", kCounterWidth, eFieldForm::kNumber}, {"flag", 1, eFieldForm::kChar},
};

TEST(FixedFields, EveryFormKeepsItsWidth) {
  struct {
    const char* szSerial;
    const char* szUser;
    stFieldValue coo;
    char cFlag;
    bool bLater;
    const char* szLine;
  } cases[] = {
      {"AB", "7", int64_t{123}, 'S', false, "X01AB        7000123S"},
      {"AB", "7", int64_t{123}, 'S', true, "X01AB        7000000123S"},
      {"ABCDEFGH", "123456", "42xyz", 0, false, "X01ABCDEF 1234000042 "},  // cut; text read as digits
      {"A\nB", "", "x42", 'N', false, "X01A B        000000N"},  // line break to blank, no digit is 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormLine(kSample, {"X01", c.szSerial, "Q", c.szUser, c.coo, Chr(c.cFlag)}, c.bLater),
              c.szLine)
        << c.szSerial;
  }
  EXPECT_EQ(iLineLength(kSample, false), 21);
  EXPECT_EQ(iLineLength(kSample, true), 24);
}

TEST(FixedFields, NumbersThatDoNotFitKeepTheColumnsAndAreLogged) {
  test::CWriterDisk disk;
  struct {
    int64_t llValue;
    bool bLater;
    const char* szCoo;
    const char* szLog;
  } cases[] = {
      {1234567, false, "234567", "X01 COO: valor 1234567 com mais de 6 d\xEDgitos"},
      {-5, true, "000000000", "X01 COO: valor negativo -5 gravado como zeros"},
      {INT64_MAX, true, "854775807", "X01 COO: valor 9223372036854775807 com mais de 9 d\xEDgitos"},
  };
  for (const auto& c : cases) {
    std::string sLine = FormLine(kSample, {"X01", "", "", "", c.llValue, Chr('N')}, c.bLater);
    EXPECT_EQ(sLine.size(), static_cast<size_t>(iLineLength(kSample, c.bLater)));
    // The COO starts at offset 14, after 3 + 6 + 1 + 4 characters. A number too long keeps its
    // last digits: 1234567 becomes 234567.
    EXPECT_EQ(sLine.substr(14, c.bLater ? 9 : 6), c.szCoo);
    EXPECT_EQ(disk.LogLines(c.szLog), 1) << disk.LogText();
  }
}

TEST(FixedFields, ANumberFieldWiderThanAnyValueIsZerosInFront) {
  const stFixedField kWide[] = {{"register", 3, eFieldForm::kFixed}, {"total", 40, eFieldForm::kNumber}};
  EXPECT_EQ(FormLine(kWide, {"X02", INT64_MAX}, false), "X02" + std::string(21, '0') + "9223372036854775807");
  EXPECT_EQ(FormLine(kWide, {"X02", int64_t{0}}, false), "X02" + std::string(40, '0'));
}

TEST(FixedFields, AValueCountThatDiffersFromTheLayoutIsLoggedAndLeavesBlanks) {
  test::CWriterDisk disk;
  // Two values for six fields: the other four stay blank, the COO too, which gets no zeros, and
  // the line keeps its 21 columns.
  std::string sLine = FormLine(kSample, {"X01", "AB"}, false);
  EXPECT_EQ(sLine, "X01AB                ");
  EXPECT_EQ(disk.LogLines("X01: 2 valores para 6 campos"), 1);
}

TEST(FixedFields, DigitTextsSaturateAndStopAtTheFirstOtherCharacter) {
  // A text that starts with a blank or a sign reads as 0, and one past INT64_MAX stays at that
  // limit instead of wrapping round.
  struct {
    const char* szText;
    int64_t llValue;
  } cases[] = {
      {"", 0},
      {" 12", 0},
      {"-12", 0},
      {"000123", 123},
      {"12a3", 12},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", INT64_MAX},
      {"99999999999999999999999", INT64_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(llDigitsToInt64(c.szText), c.llValue) << c.szText;
}

TEST(FixedFields, DatesOfDayNumbers) {
  struct {
    int32_t iDay;
    const char* szYmd;
    const char* szDmy;
  } cases[] = {
      {0, "20000101", "01012000"},
      {59, "20000229", "29022000"},   // leap day of a century leap year
      {8796, "20240131", "31012024"},
      {36524, "20991231", "31122099"},
      {36525, "21000101", "01012100"},
      {-1, "19991231", "31121999"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateYmd(c.iDay), c.szYmd) << c.iDay;
    EXPECT_EQ(DateDmy(c.iDay), c.szDmy) << c.iDay;
  }
  // Even the largest day number yields eight characters, so a date column keeps its width.
  EXPECT_EQ(DateYmd(INT32_MAX).size(), 8u);
}

}  // namespace
}  // namespace norvane
