/*
 * Checks the conversion between DDMMYYYY texts and signed day counts in which 1 January 2000 is
 * day 0, then the date and time forms. Most day tests go both ways, from text to number and back
 * to the same text. Malformed input is treated differently by the two groups: the day routines
 * roll it over, while iConvertDate and iParseTime answer 1.
 */
#include "frame/day_numbers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/date_forms.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

// 29 February 2000 is day 59 (31 + 28), and 1 January 2004 is 1461 (4 * 365 + 1). Dates before
// 2000 count downwards from -1.
TEST(DayNumbers, CountFromTheFirstOfJanuary2000) {
  const struct {
    const char* szDate;
    int32_t iDay;
  } kCases[] = {
      {"01012000", 0},     {"29022000", 59},     {"01032000", 60},     {"31122000", 365},
      {"01012001", 366},   {"28022001", 424},    {"01032001", 425},    {"01012004", 1461},
      {"19012038", 13898}, {"20012038", 13899},  {"01012100", 36525},  {"31121999", -1},
      {"01011999", -365},  {"01011900", -36524},  // 1900 was not a leap year
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(iDateToDayNumber(c.szDate), c.iDay) << c.szDate;
    char szBack[9];
    vDayNumberToDate(c.iDay, szBack, sizeof szBack);
    EXPECT_STREQ(szBack, c.szDate) << c.iDay;
  }
}

TEST(DayNumbers, EveryDayOf2000To2099ComesAndGoesUnchanged) {
  int32_t iExpected = 0;
  for (int iYear = 2000; iYear <= 2099; ++iYear) {
    for (int iMonth = 1; iMonth <= 12; ++iMonth) {
      // iExpected advances once per day and is never reset, so it is a plain count, independent of
      // the routine's own arithmetic.
      for (int iDay = 1; iDay <= iDaysInMonth(iMonth, iYear); ++iDay, ++iExpected) {
        char szDate[32];
        std::snprintf(szDate, sizeof szDate, "%02d%02d%04d", iDay, iMonth, iYear);
        ASSERT_EQ(iDateToDayNumber(szDate), iExpected) << szDate;
        char szBack[9];
        vDayNumberToDate(iExpected, szBack, sizeof szBack);
        ASSERT_STREQ(szBack, szDate) << iExpected;
      }
    }
  }
  // 100 years of 365 days plus 25 leap days.
  EXPECT_EQ(iExpected, 36525);
}

TEST(DayNumbers, UncheckedFieldsRollOverInsteadOfReadingOutside) {
  const struct {
    const char* szDate;
    const char* szSameDay;
  } kCases[] = {
      {"32012000", "01022000"},  // day past the month's end
      {"00032000", "29022000"},  // day 0 is the day before
      {"01132000", "01012001"},  // month 13
      {"01002000", "01121999"},  // month 0
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(iDateToDayNumber(c.szDate), iDateToDayNumber(c.szSameDay)) << c.szDate;
  }
  // A short text reads only what it has: day 1 of month 1 of year 0.
  EXPECT_EQ(iDateToDayNumber("0101"), iDateToDayNumber("01010000"));
  EXPECT_EQ(iDateToDayNumber(""), iDateToDayNumber("00000000"));
}

TEST(DayNumbers, DateTextStaysInsideItsBuffer) {
  char acOut[6];
  std::memset(acOut, 'x', sizeof acOut);
  // The size passed is 5, one less than the array, so the sixth byte shows any write past the
  // limit. Day 366 is 01012001, cut to four digits and the terminator.
  vDayNumberToDate(366, acOut, 5);
  EXPECT_STREQ(acOut, "0101");
  EXPECT_EQ(acOut[5], 'x');
}

// The date and time forms these routines rely on, with the examples they are known by.
TEST(DateForms, ConvertAndCheckTheCallersForms) {
  // Forms 1 to 4 give DDMMYY, DDMMYYYY, DD/MM/YY and DD/MM/YYYY; 5 is refused. A two-digit year
  // falls in the 2000s, so 98 becomes 2098. A refused date leaves the output empty.
  const struct {
    const char* szIn;
    int iForm;
    int iResult;
    const char* szOut;
  } kDates[] = {
      {"150398", 4, 0, "15/03/2098"}, {"31/12/1999", 1, 0, "311299"},
      {"15032024", 2, 0, "15032024"}, {"15/03/24", 2, 0, "15032024"},
      {"29022024", 3, 0, "29/02/24"}, {"29022023", 1, 1, ""},
      {"300224", 2, 1, ""},           {"30022024", 1, 1, ""},
      {"30/02/24", 2, 1, ""},         {"30/02/2024", 1, 1, ""},
      {"15032024", 5, 1, ""},         {"15-03-2024", 2, 1, ""},
  };
  for (const auto& c : kDates) {
    char szOut[16] = "";
    EXPECT_EQ(iConvertDate(c.szIn, c.iForm, szOut, sizeof szOut), c.iResult) << c.szIn;
    EXPECT_STREQ(szOut, c.szOut) << c.szIn;
  }
  const struct {
    const char* szIn;
    int iResult;
  } kTimes[] = {{"00:00:00", 0}, {"235959", 0}, {"23:60:00", 1}, {"240000", 1}, {"2359", 1}};
  for (const auto& c : kTimes) {
    int iForm = 0;
    EXPECT_EQ(iParseTime(c.szIn, &iForm), c.iResult) << c.szIn;
  }
}

}  // namespace
}  // namespace norvane
