// One fixed-width line against its layout: length, then every field's form.
#include <cstdio>

#include "support/regcheck/regcheck_internal.h"

namespace norvane::regcheck {

// Cuts one fixed-width line into named fields and checks the form of each. CheckFixedLine compares
// the line's length with the sum of the layout's widths, then walks the fields by column, reads a
// numeric value where there is one and asks FormRule which rule the text breaks. Broken rules go
// to the findings and the fields go into the returned record, so callers can go on to rules
// between lines. The small predicates before it serve both steps.
bool bAllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// An empty text counts as blank, whereas bAllDigits refuses an empty text.
bool bAllBlank(std::string_view s) {
  for (char c : s) {
    if (c != ' ') return false;
  }
  return true;
}

// Day 29 of February needs a leap year: 2000 has one because it divides by 400, 1900 does not.
bool bValidYmd(int iYear, int iMonth, int iDay) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (iYear < 1900 || iMonth < 1 || iMonth > 12 || iDay < 1) return false;
  bool bLeap = (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0;
  int iLast = kDays[iMonth - 1] + (iMonth == 2 && bLeap ? 1 : 0);
  return iDay <= iLast;
}

// Accepts blanks on either side, a leading minus and commas after the first digit: " 1,234" gives
// 1234 and "-12,50" gives -1250. Blank text or a blank between digits returns false and leaves the
// output untouched.
bool bReadNumber(std::string_view sText, int64_t* pllValue) {
  size_t i = 0;
  while (i < sText.size() && sText[i] == ' ') ++i;
  bool bNegative = false;
  if (i < sText.size() && sText[i] == '-') {
    bNegative = true;
    ++i;
  }
  int64_t llValue = 0;
  int iDigits = 0;
  for (; i < sText.size() && sText[i] != ' '; ++i) {
    char c = sText[i];
    if (c == ',' && iDigits > 0) continue;
    if (c < '0' || c > '9') return false;
    // Eighteen digits always fit in 64 bits. Later digits are counted but not added, which keeps
    // the multiplication from overflowing.
    if (iDigits < 18) llValue = llValue * 10 + (c - '0');
    ++iDigits;
  }
  while (i < sText.size() && sText[i] == ' ') ++i;
  if (i != sText.size() || iDigits == 0) return false;
  *pllValue = bNegative ? -llValue : llValue;
  return true;
}

// The length depends on the version because FieldWidth may give a field another width in another
// version.
int LineLength(const stRegisterLayout& layout, int iVersion) {
  int iLength = 0;
  for (const auto& field : layout.fields) iLength += FieldWidth(field, iVersion);
  return iLength;
}

namespace {

// The caller must already know that both characters exist and are digits.
int Two(std::string_view s, size_t nAt) { return (s[nAt] - '0') * 10 + (s[nAt + 1] - '0'); }

// The rule a field's text breaks, or "" when it keeps its form.
std::string FormRule(const stFieldLayout& field, std::string_view sText) {
  switch (field.form) {
    case eForm::kFixed:
      return sText == field.pszArg ? "" : std::string("not the fixed text \"") + field.pszArg + "\"";
    case eForm::kFixedOneOf: {
      std::string_view sAll = field.pszArg;
      size_t nPos = 0;
      // The alternatives are separated by bars. The "<=" lets an empty last one be tried: for "A|"
      // the second round starts at 2, the size, and compares an empty text.
      while (nPos <= sAll.size()) {
        size_t nBar = sAll.find('|', nPos);
        if (nBar == std::string_view::npos) nBar = sAll.size();
        if (sAll.substr(nPos, nBar - nPos) == sText) return "";
        nPos = nBar + 1;
      }
      return std::string("not one of \"") + field.pszArg + "\"";
    }
    case eForm::kText:
      return "";  // control bytes are found per line
    case eForm::kDigitsText: {
      size_t nFirst = sText.find_first_not_of(' ');
      // A field of blanks alone passes; otherwise the blanks around the digits are dropped and a
      // blank between them fails.
      if (nFirst == std::string_view::npos) return "";
      size_t nLast = sText.find_last_not_of(' ');
      return bAllDigits(sText.substr(nFirst, nLast - nFirst + 1)) ? "" : "not digits";
    }
    case eForm::kNumber:
      return bAllDigits(sText) ? "" : "not all digits";
    case eForm::kChar:
      return std::string_view(field.pszArg).find(sText[0]) != std::string_view::npos
                 ? ""
                 : std::string("not one of the characters \"") + field.pszArg + "\"";
    case eForm::kMfBlank:
      return sText == " " ? "" : "MF-additional column not blank";
    case eForm::kLetter:
      return sText[0] == ' ' || (sText[0] >= 'A' && sText[0] <= 'Z') ? "" : "letter not blank or A to Z";
    case eForm::kDateYmd:
      // Blanks and zeros stand for a date that is not there, so they pass before the digit and
      // calendar checks.
      if (bAllBlank(sText) || sText == "00000000") return "";
      if (!bAllDigits(sText)) return "date not digits";
      // "20240229" splits into 20 * 100 + 24 = 2024, month 2 and day 29, which is valid in a leap
      // year.
      return bValidYmd(Two(sText, 0) * 100 + Two(sText, 2), Two(sText, 4), Two(sText, 6))
                 ? ""
                 : "not a valid date YYYYMMDD";
    case eForm::kMonthYear:
      if (!bAllDigits(sText)) return "month not digits";
      return Two(sText, 0) >= 1 && Two(sText, 0) <= 12 ? "" : "not a valid month MMYYYY";
    case eForm::kTime:
      if (bAllBlank(sText) || sText == "000000") return "";
      // The digit check must come first, since Two does plain arithmetic on whatever characters it
      // gets.
      if (!bAllDigits(sText)) return "time not digits";
      return Two(sText, 0) < 24 && Two(sText, 2) < 60 && Two(sText, 4) < 60
                 ? ""
                 : "not a valid time hhmmss";
    case eForm::kBlank:
      return bAllBlank(sText) ? "" : "filler not blank";
  }
  return "";
}

}  // namespace

stRecord CheckFixedLine(const stLine& line, const stRegisterLayout& layout, int iVersion,
                        CFindings& findings) {
  stRecord record;
  record.sRegister = layout.pszRegister;
  record.iLine = line.iNumber;
  record.sLine = std::string(line.sText);
  int iLength = LineLength(layout, iVersion);
  // A wrong length is one finding, placed one column past the end of the line; the fields that fit
  // are still checked.
  if (static_cast<int>(line.sText.size()) != iLength) {
    findings.Add(line.iNumber, layout.pszRegister, static_cast<int>(line.sText.size()) + 1, "",
                 "line of " + std::to_string(line.sText.size()) + " characters, layout has " +
                     std::to_string(iLength));
  }
  size_t nColumn = 0;
  for (const auto& field : layout.fields) {
    size_t nWidth = static_cast<size_t>(FieldWidth(field, iVersion));
    // The first field that does not fit ends the walk, so a short line gives a record with fewer
    // fields. Callers must expect pField to return null.
    if (nColumn + nWidth > line.sText.size()) break;
    std::string_view sText = line.sText.substr(nColumn, nWidth);
    stField out;
    out.sName = field.pszName;
    out.sText = std::string(sText);
    out.iColumn = static_cast<int>(nColumn) + 1;
    // Whether the text reads as a number is separate from its form: "  12" is numeric yet breaks
    // kNumber, which wants digits in every column.
    out.bNumeric = bReadNumber(sText, &out.llValue);
    std::string sRule = FormRule(field, sText);
    if (!sRule.empty()) findings.Add(line.iNumber, layout.pszRegister, out.iColumn, out.sName, sRule);
    record.fields.push_back(std::move(out));
    nColumn += nWidth;
  }
  return record;
}

}  // namespace norvane::regcheck
