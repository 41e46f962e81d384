// Day numbers counted from 2000-01-01 (day 0), on the civil calendar: no time zone, no
// 32-bit seconds, so every date of 2000 to 2099 and beyond comes and goes unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvane {

// The day number of a DDMMYYYY text. Not validated: years before 2000 give negative
// numbers, a month outside 1 to 12 rolls into the neighbouring years, a day beyond the
// month's length runs on into the next month.
int32_t iDateToDayNumber(const char* szDate);

// Writes "%02d%02d%04d" (day, month, year) of 2000-01-01 plus iDayNumber days into szOut,
// cut to nOutSize; the inverse of iDateToDayNumber. szOut needs 9 bytes.
void vDayNumberToDate(int32_t iDayNumber, char* szOut, size_t nOutSize);

// Days from 1970-01-01 to a civil date, and back (month 1 to 12).
int64_t llDaysFromCivil(int64_t llYear, int iMonth, int iDay);
void vCivilFromDays(int64_t llDays, int64_t* pllYear, int* piMonth, int* piDay);

}  // namespace norvane
