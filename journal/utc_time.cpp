/*
 * Splits Unix seconds into a day number, dated by vCivilFromDays, and a time of day.
 */
#include "journal/utc_time.h"

#include "frame/day_numbers.h"

namespace norvane {

stUtcTime UtcTimeOf(int64_t llUnixSeconds) {
  constexpr int64_t kDaySeconds = 86400;
  int64_t llDays = llUnixSeconds / kDaySeconds;
  int64_t llRest = llUnixSeconds % kDaySeconds;
  // Division truncates toward zero: -1 gives day 0, rest -1, corrected to day -1, 23:59:59.
  if (llRest < 0) {
    llRest += kDaySeconds;
    --llDays;
  }
  stUtcTime time{};
  vCivilFromDays(llDays, &time.llYear, &time.iMonth, &time.iDay);
  time.iHour = static_cast<int>(llRest / 3600);
  time.iMinute = static_cast<int>(llRest / 60 % 60);
  time.iSecond = static_cast<int>(llRest % 60);
  return time;
}

}  // namespace norvane
