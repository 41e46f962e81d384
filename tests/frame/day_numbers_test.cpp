#include "frame/day_numbers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/date_forms.h"

namespace norvane {
namespace {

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
  vDayNumberToDate(366, acOut, 5);
  EXPECT_STREQ(acOut, "0101");
  EXPECT_EQ(acOut[5], 'x');
}

}  // namespace
}  // namespace norvane
