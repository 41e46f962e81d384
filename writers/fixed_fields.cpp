/*
 * Builds lines of fixed-width text: FormLine walks a table of fields and a list of values side by
 * side and hands each pair to the Append function for the field's form. The pieces go onto one
 * growing string, so a field lands in its column because the fields before it filled their widths.
 * iFieldWidth settles the width for the chosen layout, and iLineLength sums by the same rule.
 * Dates are formed apart, as text, and no state is kept between calls.
 */
#include "writers/fixed_fields.h"

#include <cinttypes>

#include "frame/day_numbers.h"
#include "frame/library_log.h"
#include "frame/number_routines.h"

namespace norvane {
namespace {

constexpr int kEarlierCounterWidth = 6;
constexpr int kLaterCounterWidth = 9;

// Days from 1970-01-01 to 2000-01-01, where the day numbers start.
int64_t llDayZero() { return llDaysFromCivil(2000, 1, 1); }

// The sum is made in int64_t, so no day number overflows it: 0 gives 2000-01-01, 31 gives
// 2000-02-01 and -1 gives 1999-12-31.
std::string FormDate(int32_t iDayNumber, bool bYearFirst) {
  int64_t llYear = 0;
  int iMonth = 0, iDay = 0;
  vCivilFromDays(llDayZero() + iDayNumber, &llYear, &iMonth, &iDay);
  // A year below zero becomes 0000, since a minus sign would not fit the four digits; 12005
  // becomes 2005.
  int iYear = llYear < 0 ? 0 : static_cast<int>(llYear % 10000);
  // "%04d%02d%02d" or "%02d%02d%04d", by hand: a date goes into nearly every line.
  char acDate[3 * kDecimalTextMax];
  char* p = acDate;
  if (bYearFirst) {
    p = PutZeroPadded(PutZeroPadded(PutZeroPadded(p, iYear, 4), iMonth, 2), iDay, 2);
  } else {
    p = PutZeroPadded(PutZeroPadded(PutZeroPadded(p, iDay, 2), iMonth, 2), iYear, 4);
  }
  return std::string(acDate, p);
}

}  // namespace

int iFieldWidth(const stFixedField& field, bool bLaterLayout) {
  if (field.iWidth != kCounterWidth) return field.iWidth;
  return bLaterLayout ? kLaterCounterWidth : kEarlierCounterWidth;
}

int iLineLength(std::span<const stFixedField> layout, bool bLaterLayout) {
  int iLength = 0;
  for (const stFixedField& field : layout) iLength += iFieldWidth(field, bLaterLayout);
  return iLength;
}

void AppendText(std::string& sLine, std::string_view sText, int iWidth, bool bRight) {
  if (iWidth <= 0) return;
  // The cut comes before the padding is counted: size_t is unsigned, so a longer text would make
  // nPad wrap to a huge count.
  if (sText.size() > static_cast<size_t>(iWidth)) sText = sText.substr(0, iWidth);
  size_t nPad = iWidth - sText.size();
  if (bRight) sLine.append(nPad, ' ');
  for (char c : sText) sLine.push_back(c == '\n' || c == '\r' ? ' ' : c);
  if (!bRight) sLine.append(nPad, ' ');
}

void AppendNumber(std::string& sLine, int64_t llValue, int iWidth, const char* szRegister,
                  const char* szField) {
  if (iWidth <= 0) return;
  if (llValue < 0) {
    LibraryLogOddity("%s %s: valor negativo %" PRId64 " gravado como zeros", szRegister, szField, llValue);
    sLine.append(iWidth, '0');
    return;
  }
  char acDigits[kDecimalTextMax];
  // Negative values have left already, so the text is digits alone and its length can be compared
  // with the width.
  const int iLength = static_cast<int>(PutDecimal(acDigits, llValue) - acDigits);
  if (iLength > iWidth) {
    LibraryLogOddity("%s %s: valor %" PRId64 " com mais de %d d\xEDgitos, mantidos os \xFAltimos d\xEDgitos", szRegister,
                szField, llValue, iWidth);
    // Skips the first iLength - iWidth digits: 1234567 in a width of 6 gives 234567.
    sLine.append(acDigits + iLength - iWidth, iWidth);
    return;
  }
  sLine.append(iWidth - iLength, '0');
  sLine.append(acDigits, iLength);
}

void AppendChar(std::string& sLine, char c) { sLine.push_back(c == 0 || c == '\n' || c == '\r' ? ' ' : c); }

int64_t llDigitsToInt64(std::string_view sText) {
  int64_t llValue = 0;
  for (char c : sText) {
    if (c < '0' || c > '9') break;
    int iDigit = c - '0';
    // Tested before multiplying because signed overflow is undefined: after 922337203685477580 a 7
    // still fits, while an 8 returns INT64_MAX.
    if (llValue > (INT64_MAX - iDigit) / 10) return INT64_MAX;
    llValue = llValue * 10 + iDigit;
  }
  return llValue;
}

std::string FormLine(std::span<const stFixedField> layout, std::initializer_list<stFieldValue> values,
                     bool bLaterLayout) {
  std::string sLine;
  sLine.reserve(iLineLength(layout, bLaterLayout));
  // Copied into a std::string because the log calls need a zero-terminated name, which a
  // string_view does not promise.
  std::string sRegister = layout.empty() || values.size() == 0 || values.begin()->bNumber
                              ? std::string("?")
                              : std::string(values.begin()->sText);
  if (values.size() != layout.size()) {
    LibraryLogOddity("%s: %zu valores para %zu campos", sRegister.c_str(), values.size(), layout.size());
  }
  const stFieldValue* pValue = values.begin();
  for (const stFixedField& field : layout) {
    int iWidth = iFieldWidth(field, bLaterLayout);
    if (pValue == values.end()) {
      sLine.append(iWidth, ' ');
      continue;
    }
    // Every field uses up a value, kBlank included, so blank columns need an entry in the list
    // too. Surplus values are never read.
    const stFieldValue& value = *pValue++;
    // Declared outside the if because sText views it until the field is appended.
    std::string sNumberText;
    std::string_view sText = value.sText;
    if (value.bNumber && field.eForm != eFieldForm::kNumber) {
      sNumberText = std::to_string(value.llValue);
      sText = sNumberText;
    }
    switch (field.eForm) {
      case eFieldForm::kFixed:
      case eFieldForm::kLeft:
        AppendText(sLine, sText, iWidth, false);
        break;
      case eFieldForm::kRight:
        AppendText(sLine, sText, iWidth, true);
        break;
      case eFieldForm::kNumber:
        AppendNumber(sLine, value.bNumber ? value.llValue : llDigitsToInt64(value.sText), iWidth,
                     sRegister.c_str(), field.szName);
        break;
      case eFieldForm::kChar:
        if (iWidth < 1) break;
        AppendChar(sLine, sText.empty() ? 0 : sText[0]);
        sLine.append(iWidth - 1, ' ');
        break;
      case eFieldForm::kBlank:
        sLine.append(iWidth, ' ');
        break;
    }
  }
  return sLine;
}

std::string DateYmd(int32_t iDayNumber) { return FormDate(iDayNumber, true); }
std::string DateDmy(int32_t iDayNumber) { return FormDate(iDayNumber, false); }

}  // namespace norvane
