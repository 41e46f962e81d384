// Date and time texts as callers give them: DDMMYY, DDMMYYYY, DD/MM/YY, DD/MM/YYYY and
// HHMMSS, HH:MM:SS.
#pragma once

#include <cstddef>

namespace norvane {

bool bIsLeapYear(int iYear);
int iDaysInMonth(int iMonth, int iYear);

// Recognises a date by its form; 0 with *piForm set (1 to 4) when valid, else 1.
int iParseDate(const char* szText, int* piForm, int* piDay = nullptr, int* piMonth = nullptr,
               int* piYear = nullptr);
// Rewrites a valid date in the wanted form (1 to 4) into szOut (nOutSize bytes); 0 when done,
// 1 for a missing or invalid date, another form, or an output too small.
int iConvertDate(const char* szText, int iWantedForm, char* szOut, size_t nOutSize);
// Recognises a time: form 1 HHMMSS or 2 HH:MM:SS; 0 when valid, else 1.
int iParseTime(const char* szText, int* piForm, int* piHour = nullptr, int* piMinute = nullptr,
               int* piSecond = nullptr);
// Rewrites a valid time in the wanted form (1 or 2) into szOut; 0 when done, else 1.
int iConvertTime(const char* szText, int iWantedForm, char* szOut, size_t nOutSize);

}  // namespace norvane
