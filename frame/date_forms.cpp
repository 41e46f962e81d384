/*
 * Turns fixed-width date and time texts into numbers and back, telling the forms apart by length
 * and by where the separators stand. The converters parse their input first, so the calendar and
 * clock checks in the parsers guard rewriting as well as reading. Results are built in a local
 * buffer and copied out last, so a refused call leaves the output as it was.
 */
#include "frame/date_forms.h"

#include <cstdio>
#include <cstring>

namespace norvane {

namespace {

bool AllDigits(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
  }
  return true;
}

// Makes no check of its own: callers run AllDigits over the same characters first, and at most
// four digits come in, so the int cannot overflow.
int Number(const char* p, size_t n) {
  int v = 0;
  for (size_t i = 0; i < n; ++i) v = v * 10 + (p[i] - '0');
  return v;
}

}  // namespace

bool bIsLeapYear(int iYear) { return (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0; }

int iDaysInMonth(int iMonth, int iYear) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month out of range gives 0 days, and the check also keeps the table index within 0 to 11.
  if (iMonth < 1 || iMonth > 12) return 0;
  if (iMonth == 2 && bIsLeapYear(iYear)) return 29;
  return kDays[iMonth - 1];
}

int iParseDate(const char* szText, int* piForm, int* piDay, int* piMonth, int* piYear) {
  if (szText == nullptr) return 1;
  size_t n = std::strlen(szText);
  int iForm = 0, iDay = 0, iMonth = 0, iYear = 0;
  if (n == 6 && AllDigits(szText, 6)) {
    iForm = 1;
    iDay = Number(szText, 2);
    iMonth = Number(szText + 2, 2);
    // Two-digit years land in 2000 to 2099: 311299 is 31 December 2099.
    iYear = 2000 + Number(szText + 4, 2);
  } else if (n == 8 && AllDigits(szText, 8)) {
    iForm = 2;
    iDay = Number(szText, 2);
    iMonth = Number(szText + 2, 2);
    iYear = Number(szText + 4, 4);
  } else if ((n == 8 || n == 10) && szText[2] == '/' && szText[5] == '/' &&
             AllDigits(szText, 2) && AllDigits(szText + 3, 2) && AllDigits(szText + 6, n - 6)) {
    iForm = n == 8 ? 3 : 4;
    iDay = Number(szText, 2);
    iMonth = Number(szText + 3, 2);
    iYear = n == 8 ? 2000 + Number(szText + 6, 2) : Number(szText + 6, 4);
  } else {
    return 1;
  }
  // Digits alone may still name no real day: 29022023 stops here because February 2023 has 28
  // days. The outputs are written only after this check, so a failure leaves them untouched.
  if (iMonth < 1 || iMonth > 12 || iYear <= 0 || iDay < 1 || iDay > iDaysInMonth(iMonth, iYear)) {
    return 1;
  }
  if (piForm) *piForm = iForm;
  if (piDay) *piDay = iDay;
  if (piMonth) *piMonth = iMonth;
  if (piYear) *piYear = iYear;
  return 0;
}

int iConvertDate(const char* szText, int iWantedForm, char* szOut, size_t nOutSize) {
  int iForm = 0, iDay = 0, iMonth = 0, iYear = 0;
  if (iWantedForm < 1 || iWantedForm > 4 || szOut == nullptr) return 1;
  if (iParseDate(szText, &iForm, &iDay, &iMonth, &iYear) != 0) return 1;
  char szResult[16];
  switch (iWantedForm) {
    // The short forms keep the last two year digits: 25/12/2023 becomes 251223.
    case 1: std::snprintf(szResult, sizeof szResult, "%02d%02d%02d", iDay, iMonth, iYear % 100); break;
    case 2: std::snprintf(szResult, sizeof szResult, "%02d%02d%04d", iDay, iMonth, iYear % 10000); break;
    case 3: std::snprintf(szResult, sizeof szResult, "%02d/%02d/%02d", iDay, iMonth, iYear % 100); break;
    default: std::snprintf(szResult, sizeof szResult, "%02d/%02d/%04d", iDay, iMonth, iYear % 10000); break;
  }
  if (iForm == iWantedForm) std::snprintf(szResult, sizeof szResult, "%s", szText);
  if (std::strlen(szResult) + 1 > nOutSize) return 1;
  // szResult is complete by now, so szOut may be the very buffer the input came in.
  std::memmove(szOut, szResult, std::strlen(szResult) + 1);
  return 0;
}

int iParseTime(const char* szText, int* piForm, int* piHour, int* piMinute, int* piSecond) {
  if (szText == nullptr) return 1;
  size_t n = std::strlen(szText);
  int iForm = 0, iHour = 0, iMinute = 0, iSecond = 0;
  if (n == 6 && AllDigits(szText, 6)) {
    iForm = 1;
    iHour = Number(szText, 2);
    iMinute = Number(szText + 2, 2);
    iSecond = Number(szText + 4, 2);
  } else if (n == 8 && szText[2] == ':' && szText[5] == ':' && AllDigits(szText, 2) &&
             AllDigits(szText + 3, 2) && AllDigits(szText + 6, 2)) {
    iForm = 2;
    iHour = Number(szText, 2);
    iMinute = Number(szText + 3, 2);
    iSecond = Number(szText + 6, 2);
  } else {
    return 1;
  }
  // Only upper limits are needed, as digits without a sign cannot give a negative number; 235959
  // passes, a second of 60 does not.
  if (iHour > 23 || iMinute > 59 || iSecond > 59) return 1;
  if (piForm) *piForm = iForm;
  if (piHour) *piHour = iHour;
  if (piMinute) *piMinute = iMinute;
  if (piSecond) *piSecond = iSecond;
  return 0;
}

int iConvertTime(const char* szText, int iWantedForm, char* szOut, size_t nOutSize) {
  int iForm = 0, iHour = 0, iMinute = 0, iSecond = 0;
  if ((iWantedForm != 1 && iWantedForm != 2) || szOut == nullptr) return 1;
  if (iParseTime(szText, &iForm, &iHour, &iMinute, &iSecond) != 0) return 1;
  char szResult[16];
  if (iWantedForm == 1) std::snprintf(szResult, sizeof szResult, "%02d%02d%02d", iHour, iMinute, iSecond);
  else std::snprintf(szResult, sizeof szResult, "%02d:%02d:%02d", iHour, iMinute, iSecond);
  // The terminator counts: 123456 in form 2 becomes 12:34:56 and needs 9 bytes.
  if (std::strlen(szResult) + 1 > nOutSize) return 1;
  std::memmove(szOut, szResult, std::strlen(szResult) + 1);
  return 0;
}

}  // namespace norvane
