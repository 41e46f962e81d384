#include "frame/clock_routines.h"

#include <cstdio>
#include <cstring>

#include "frame/date_forms.h"
#include "frame/day_numbers.h"
#include "platform/env.h"

namespace norvane {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kDaylightShift = 3600;
constexpr int kDriftWindowSeconds = 300;
constexpr size_t kDateLength = 8;   // DDMMYYYY
constexpr size_t kTimeLength = 6;   // HHMMSS

// The fields as if they were UTC: seconds of the civil calendar, no zone.
int64_t CivilSeconds(const stLocalTime& t) {
  return llDaysFromCivil(t.iYear, t.iMonth, t.iDay) * kSecondsPerDay + t.iHour * 3600 +
         t.iMinute * 60 + t.iSecond;
}

// Reads a wall-clock reading as the zone's standard time and then takes one hour off when
// daylight saving is in force at that moment, so a reading inside the daylight period and one
// just outside it are compared by the time really elapsed between them.
int64_t MomentOf(const stLocalTime& wall) {
  CEnv* pEnv = Env();
  const int64_t llNear = pEnv->MakeLocalTime(wall);
  const stLocalTime near = pEnv->LocalTime(llNear);
  const int64_t llStandardOffset =
      CivilSeconds(near) - llNear - (near.bDaylight ? kDaylightShift : 0);
  int64_t llMoment = CivilSeconds(wall) - llStandardOffset;
  if (pEnv->LocalTime(llMoment).bDaylight) llMoment -= kDaylightShift;
  return llMoment;
}

// A DDMMYYYY text and an HHMMSS text, both exactly of that form and valid.
bool bReadMoment(const char* szDate, const char* szTime, stLocalTime* pWall) {
  int iForm = 0;
  if (std::strlen(szDate) != kDateLength || std::strlen(szTime) != kTimeLength) return false;
  if (iParseDate(szDate, &iForm, &pWall->iDay, &pWall->iMonth, &pWall->iYear) != 0 || iForm != 2) {
    return false;
  }
  return iParseTime(szTime, &iForm, &pWall->iHour, &pWall->iMinute, &pWall->iSecond) == 0 &&
         iForm == 1;
}

}  // namespace

void vCheckClockDrift(char* szDate, size_t nDateSize, char* szTime, size_t nTimeSize,
                      const char* szReference, int iMarginSeconds) {
  if (szDate == nullptr || szTime == nullptr || szReference == nullptr) return;
  if (nDateSize < kDateLength + 1 || nTimeSize < kTimeLength + 1) return;
  if (strnlen(szDate, nDateSize) == nDateSize || strnlen(szTime, nTimeSize) == nTimeSize) return;
  char szRefDate[kDateLength + 1] = {};
  char szRefTime[kTimeLength + 1] = {};
  if (strnlen(szReference, kDateLength + kTimeLength + 1) != kDateLength + kTimeLength) return;
  std::memcpy(szRefDate, szReference, kDateLength);
  std::memcpy(szRefTime, szReference + kDateLength, kTimeLength);
  stLocalTime given, reference;
  if (!bReadMoment(szDate, szTime, &given) || !bReadMoment(szRefDate, szRefTime, &reference)) {
    return;
  }
  // In 64 bits: any margin a caller passes, however extreme, moves the window without overflow.
  const int64_t llWindow = int64_t{kDriftWindowSeconds} - iMarginSeconds;
  int64_t llGiven = MomentOf(given);
  const int64_t llReference = MomentOf(reference);
  if (llReference - llGiven > llWindow) {
    llGiven += iMarginSeconds;
  } else if (llGiven - llReference > llWindow) {
    llGiven -= iMarginSeconds;
  } else {
    return;
  }
  const stLocalTime moved = Env()->LocalTime(llGiven);
  // A margin of centuries has no four-digit year to land on: the reading stays as it was.
  if (moved.iYear < 0 || moved.iYear > 9999) return;
  std::snprintf(szDate, nDateSize, "%02d%02d%04d", moved.iDay, moved.iMonth, moved.iYear);
  std::snprintf(szTime, nTimeSize, "%02d%02d%02d", moved.iHour, moved.iMinute, moved.iSecond);
}

void vWaitTicks(uint32_t dwTicks) {
  CEnv* pEnv = Env();
  const uint32_t dwStart = pEnv->TickCount();
  // Unsigned differences stay right across the counter's wrap.
  for (uint32_t dwPassed = 0; dwPassed < dwTicks; dwPassed = pEnv->TickCount() - dwStart) {
    pEnv->SleepMs(dwTicks - dwPassed);
  }
}

}  // namespace norvane
