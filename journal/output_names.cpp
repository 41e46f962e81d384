/*
 * Checks the serial, PAF code and day text and joins them into the three kinds of output file
 * name. Each builder runs the shared checks first; a failed one puts its reason, in Portuguese and
 * single-byte characters, into sWhy. sName is touched only after the last check, so a refused call
 * leaves the caller's name as it was.
 */
#include "journal/output_names.h"

#include <cstdio>
#include <cstring>

#include "frame/date_forms.h"

namespace norvane {

namespace {

constexpr size_t kSerialLength = 20;
constexpr size_t kPafCodeLength = 6;

// Compares plain ranges because isalnum follows the locale and could accept accented letters.
bool bIsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// True when the text is exactly n letters and digits.
bool bIsAlnumOfLength(const char* sz, size_t n) {
  // Looks at n + 1 bytes at most, enough to tell a longer text from one of exactly n.
  if (sz == nullptr || strnlen(sz, n + 1) != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!bIsAsciiAlnum(sz[i])) return false;
  }
  return true;
}

bool bSerialUsable(const char* szSerial, std::string& sWhy) {
  if (bIsAlnumOfLength(szSerial, kSerialLength)) return true;
  sWhy = "n\xFAmero de s\xE9rie n\xE3o tem 20 letras ou d\xEDgitos";
  return false;
}

// The day as DDMMYYYY, from a YYYYMMDD text of digits that names a day of the calendar.
bool bDayText(const char* szYYYYMMDD, char (&szDay)[9], int& iDay, int& iMonth, int& iYear,
              std::string& sWhy) {
  bool bDigits = szYYYYMMDD != nullptr && strnlen(szYYYYMMDD, 9) == 8;
  for (int i = 0; bDigits && i < 8; ++i) bDigits = szYYYYMMDD[i] >= '0' && szYYYYMMDD[i] <= '9';
  // The digits are checked beforehand because sscanf's %d would also take signs and leading
  // blanks. "20240315" splits into 2024, 3 and 15.
  if (!bDigits || std::sscanf(szYYYYMMDD, "%4d%2d%2d", &iYear, &iMonth, &iDay) != 3 ||
      iMonth < 1 || iMonth > 12 || iDay < 1 || iDay > iDaysInMonth(iMonth, iYear)) {
    sWhy = "data do dia inv\xE1lida";
    return false;
  }
  // Reorders the text by position: "20240315" becomes "15032024", which with its terminator fills
  // the nine bytes.
  std::snprintf(szDay, sizeof szDay, "%2.2s%2.2s%4.4s", szYYYYMMDD + 6, szYYYYMMDD + 4,
                szYYYYMMDD);
  return true;
}

}  // namespace

char cDayCodeChar(int iValue) {
  if (iValue < 0 || iValue > 35) return 0;
  // 55 is 'A' less 10, so 10 gives 'A', 24 gives 'O' and 35 gives 'Z'.
  return static_cast<char>(iValue <= 9 ? '0' + iValue : iValue + 55);
}

bool bCotepeOutputName(const char* szSerial, const char* szYYYYMMDD, bool bDetailTape,
                       std::string& sName, std::string& sWhy) {
  char szDay[9];
  int iDay = 0, iMonth = 0, iYear = 0;
  if (!bSerialUsable(szSerial, sWhy) || !bDayText(szYYYYMMDD, szDay, iDay, iMonth, iYear, sWhy)) {
    return false;
  }
  // Only the year can lack a character, since day and month are already within range: 2035 gives
  // 'Z', while 2036 is refused.
  const char cYear = cDayCodeChar(iYear % 100);
  if (cYear == 0) {
    // The literal is split because the 'd' after \xF3 is a hex digit and would be read as part of
    // the escape.
    sWhy = "ano sem c\xF3" "digo de uma letra ou d\xEDgito";
    return false;
  }
  sName = "KO0";
  // Index 15 is the 16th character. For 15 March 2024 the extension becomes ".F3O".
  sName.append(szSerial + 15, 5);
  sName += '.';
  sName += cDayCodeChar(iDay);
  sName += cDayCodeChar(iMonth);
  sName += cYear;
  if (bDetailTape) sName += ".TXT";
  return true;
}

bool bPafOutputName(const char* szSerial, const char* szPafCode, const char* szYYYYMMDD,
                    std::string& sName, std::string& sWhy) {
  char szDay[9];
  int iDay = 0, iMonth = 0, iYear = 0;
  if (!bSerialUsable(szSerial, sWhy) || !bDayText(szYYYYMMDD, szDay, iDay, iMonth, iYear, sWhy)) {
    return false;
  }
  if (szPafCode != nullptr && szPafCode[0] != 0) {
    if (!bIsAlnumOfLength(szPafCode, kPafCodeLength)) {
      sWhy = "c\xF3" "digo do PAF-ECF n\xE3o tem 6 letras ou d\xEDgitos";
      return false;
    }
    sName.assign(szPafCode, kPafCodeLength);
    // The PAF code takes the place of the serial's first six characters, so this part is 20
    // characters long either way.
    sName.append(szSerial + 6, kSerialLength - 6);
  } else {
    sName.assign(szSerial, kSerialLength);
  }
  sName += szDay;
  sName += ".txt";
  return true;
}

bool bSintegraOutputName(const char* szYYYYMMDD, std::string& sName, std::string& sWhy) {
  char szDay[9];
  int iDay = 0, iMonth = 0, iYear = 0;
  if (!bDayText(szYYYYMMDD, szDay, iDay, iMonth, iYear, sWhy)) return false;
  sName = std::string("Sintegra_") + szDay + ".txt";
  return true;
}

}  // namespace norvane
