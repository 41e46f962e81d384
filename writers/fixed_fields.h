// Fixed-width fields of the regulatory files. A register is a table of fields (name, width,
// form), one row per column in column order, and a line is formed from the table and one value
// per row. Widths never move a column: texts are cut to their field, a number too wide keeps
// its low-order digits and a negative number is written as zeros, both logged with register,
// field and value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace norvane {

enum class eFieldForm {
  kFixed,   // the value's text as it is (the register name, a version), cut to the width
  kLeft,    // text, left-aligned and padded with blanks on the right
  kRight,   // text, right-aligned and padded with blanks on the left
  kNumber,  // decimal number padded with zeros; a text value is read by llDigitsToInt64
  kChar,    // one character; none gives a blank
  kBlank,   // blanks whatever the value (the MF-additional letter)
};

// Width of a counter that is 6 wide in the earlier layout and 9 in the later one.
inline constexpr int kCounterWidth = -1;

struct stFixedField {
  const char* szName;
  int iWidth;  // or kCounterWidth
  eFieldForm eForm;
};

// One value of a line: a text or a number.
struct stFieldValue {
  stFieldValue(std::string_view sValue) : sText(sValue) {}  // NOLINT: values read as a table
  stFieldValue(const char* szValue) : sText(szValue ? szValue : "") {}  // NOLINT
  stFieldValue(const std::string& sValue) : sText(sValue) {}  // NOLINT
  stFieldValue(int64_t llNumber) : llValue(llNumber), bNumber(true) {}  // NOLINT
  stFieldValue(int32_t iNumber) : llValue(iNumber), bNumber(true) {}  // NOLINT

  std::string_view sText;
  int64_t llValue = 0;
  bool bNumber = false;
};

// A single character as a value; zero is none.
inline stFieldValue Chr(const char& c) { return stFieldValue(std::string_view(&c, c ? 1 : 0)); }

// The width of a field in the layout chosen.
int iFieldWidth(const stFixedField& field, bool bLaterLayout);
// The length of a line of the layout.
int iLineLength(std::span<const stFixedField> layout, bool bLaterLayout);

// Forms one line (without its line end) of a register: one value per field, in order. The
// register's name for the log lines is the first field's value. A count of values that differs
// from the layout's is a writer fault: logged, and the missing fields are left blank.
std::string FormLine(std::span<const stFixedField> layout, std::initializer_list<stFieldValue> values,
                     bool bLaterLayout);

// Field forms, for the writers that form a line piece by piece. Each appends exactly iWidth
// characters; a line feed or carriage return inside a text becomes a blank.
void AppendText(std::string& sLine, std::string_view sText, int iWidth, bool bRight);
// szRegister and szField name the log line when the number does not fit.
void AppendNumber(std::string& sLine, int64_t llValue, int iWidth, const char* szRegister,
                  const char* szField);
void AppendChar(std::string& sLine, char c);

// The decimal value of the leading digits of a text (no blanks, no sign: a text that does not
// begin with a digit is 0), saturating at INT64_MAX.
int64_t llDigitsToInt64(std::string_view sText);

// A day number (days from 2000-01-01) as "YYYYMMDD" or "DDMMYYYY"; a year past 9999 keeps its
// last four digits so the field keeps its width.
std::string DateYmd(int32_t iDayNumber);
std::string DateDmy(int32_t iDayNumber);

}  // namespace norvane
