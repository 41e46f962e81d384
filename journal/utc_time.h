// The UTC calendar time of a count of seconds since 1970, for the time names of set-aside and
// undated journals.
#pragma once

#include <cstdint>

namespace norvane {

struct stUtcTime {
  int64_t llYear;
  int iMonth;
  int iDay;
  int iHour;
  int iMinute;
  int iSecond;
};

stUtcTime UtcTimeOf(int64_t llUnixSeconds);

}  // namespace norvane
