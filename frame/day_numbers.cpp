#include "frame/day_numbers.h"

#include <cstdio>
#include <cstring>

#include "frame/number_routines.h"

namespace norvane {

namespace {

constexpr int64_t kDaysTo2000 = 10957;  // 1970-01-01 to 2000-01-01

// Floor division, also for negative numerators.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The number in characters [nFrom, nFrom + nCount) of the text, read as a C text-to-long
// reads it (leading blanks, a sign, digits up to the first other character); characters past the terminator are not touched.
int32_t FieldNumber(const char* szText, size_t nFrom, size_t nCount) {
  char szField[8] = {};
  size_t nLength = strnlen(szText, nFrom + nCount);
  if (nLength > nFrom) std::memcpy(szField, szText + nFrom, nLength - nFrom);
  return iTextToLong32(szField, nullptr, 10);
}

}  // namespace

int64_t llDaysFromCivil(int64_t llYear, int iMonth, int iDay) {
  // Years start in March, so the leap day is the last day of the year.
  const int64_t y = llYear - (iMonth <= 2 ? 1 : 0);
  const int64_t llEra = FloorDiv(y, 400);
  const int64_t llYearOfEra = y - llEra * 400;
  const int64_t llDayOfYear = (153 * (iMonth + (iMonth > 2 ? -3 : 9)) + 2) / 5 + iDay - 1;
  const int64_t llDayOfEra =
      llYearOfEra * 365 + llYearOfEra / 4 - llYearOfEra / 100 + llDayOfYear;
  return llEra * 146097 + llDayOfEra - 719468;
}

void vCivilFromDays(int64_t llDays, int64_t* pllYear, int* piMonth, int* piDay) {
  const int64_t z = llDays + 719468;
  const int64_t llEra = FloorDiv(z, 146097);
  const int64_t llDayOfEra = z - llEra * 146097;
  const int64_t llYearOfEra =
      (llDayOfEra - llDayOfEra / 1460 + llDayOfEra / 36524 - llDayOfEra / 146096) / 365;
  const int64_t llDayOfYear = llDayOfEra - (365 * llYearOfEra + llYearOfEra / 4 - llYearOfEra / 100);
  const int64_t llMonthFromMarch = (5 * llDayOfYear + 2) / 153;
  const int iDay = static_cast<int>(llDayOfYear - (153 * llMonthFromMarch + 2) / 5 + 1);
  const int iMonth = static_cast<int>(llMonthFromMarch < 10 ? llMonthFromMarch + 3 : llMonthFromMarch - 9);
  if (pllYear != nullptr) *pllYear = llYearOfEra + llEra * 400 + (iMonth <= 2 ? 1 : 0);
  if (piMonth != nullptr) *piMonth = iMonth;
  if (piDay != nullptr) *piDay = iDay;
}

int32_t iDateToDayNumber(const char* szDate) {
  if (szDate == nullptr) return 0;
  const int64_t llDay = FieldNumber(szDate, 0, 2);
  const int64_t llMonth = FieldNumber(szDate, 2, 2);
  int64_t llYear = FieldNumber(szDate, 4, 4);
  // A month outside 1 to 12 belongs to a neighbouring year.
  llYear += FloorDiv(llMonth - 1, 12);
  const int iMonth = static_cast<int>(llMonth - 1 - FloorDiv(llMonth - 1, 12) * 12 + 1);
  const int64_t llNumber = llDaysFromCivil(llYear, iMonth, 1) + llDay - 1 - kDaysTo2000;
  return static_cast<int32_t>(llNumber);
}

void vDayNumberToDate(int32_t iDayNumber, char* szOut, size_t nOutSize) {
  if (szOut == nullptr || nOutSize == 0) return;
  int64_t llYear = 0;
  int iMonth = 0, iDay = 0;
  vCivilFromDays(kDaysTo2000 + iDayNumber, &llYear, &iMonth, &iDay);
  std::snprintf(szOut, nOutSize, "%02d%02d%04lld", iDay, iMonth, static_cast<long long>(llYear));
}

}  // namespace norvane
