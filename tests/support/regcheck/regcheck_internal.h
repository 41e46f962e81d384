// Pieces shared by the format checkers: the line splitter with the whole-file rules, the finding
// sink, the fixed-width field forms and the checks of one fixed-width line against its layout.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/regcheck/regcheck.h"

namespace norvane::regcheck {

// Lines longer than this are a finding and are checked only up to it.
inline constexpr size_t kMaxLineBytes = 4096;

struct stLine {
  int iNumber = 0;
  std::string_view sText;  // without its line end
};

class CFindings {
 public:
  CFindings(stCheckResult& result, const stOptions& options) : m_result(result), m_options(options) {}
  void Add(int iLine, std::string_view sRegister, int iColumn, std::string_view sField,
           std::string sRule);
  stCheckResult& Result() { return m_result; }
  const stOptions& Options() const { return m_options; }

 private:
  stCheckResult& m_result;
  const stOptions& m_options;
};

// Splits the file into lines and applies the whole-file rules: CR LF line ends (a bare LF or CR
// is a finding), an optional EAD line last without a line end (verified when a key is given),
// zero and control bytes, over-long lines. bLastLineBare: the last line has no line end on
// purpose (XML "</mfd>"); otherwise a last line without one is a finding.
std::vector<stLine> SplitLines(std::string_view sBytes, CFindings& findings, bool bLastLineBare);

// Verifies an EAD line (259 bytes) over the content before it with the openssl program.
// Returns "" when it verifies, else why not.
std::string VerifyEad(std::string_view sContent, std::string_view sEadLine,
                      const std::string& sKeyPem);

// Field forms of the fixed-width registers.
enum class eForm {
  kFixed,       // exactly the text of pszArg
  kFixedOneOf,  // one of the texts in pszArg separated by '|'
  kText,        // any printable bytes
  kDigitsText,  // digits, blank-padded on either side, or all blanks
  kNumber,      // digits only (zero-padded number)
  kChar,        // one character of the set pszArg
  kMfBlank,     // the MF-additional column: always a blank
  kLetter,      // blank or A to Z
  kDateYmd,     // YYYYMMDD, a valid date; or the placeholders (blanks, 00000000)
  kMonthYear,   // MMYYYY
  kTime,        // hhmmss, a valid time; or the placeholders (blanks, 000000)
  kBlank,       // blanks only
};

// Width kCounterWidth stands for a counter that is 6 wide in layout version 1 and 9 in version 2.
inline constexpr int kCounterWidth = -1;

struct stFieldLayout {
  const char* pszName;
  int iWidth;
  eForm form;
  const char* pszArg = nullptr;
};

struct stRegisterLayout {
  const char* pszRegister;
  std::vector<stFieldLayout> fields;
};

// Width of a field in a layout version.
inline int FieldWidth(const stFieldLayout& field, int iVersion) {
  return field.iWidth == kCounterWidth ? (iVersion == 2 ? 9 : 6) : field.iWidth;
}
int LineLength(const stRegisterLayout& layout, int iVersion);

// Checks one line against a layout: its length, then every field's form. The record keeps every
// field that fits inside the line.
stRecord CheckFixedLine(const stLine& line, const stRegisterLayout& layout, int iVersion,
                        CFindings& findings);

// Numeric reading of a field text: digits with blank padding and an optional leading minus; a
// decimal comma is skipped ("12,50" gives 1250). False when it holds anything else or no digit.
bool bReadNumber(std::string_view sText, int64_t* pllValue);
bool bValidYmd(int iYear, int iMonth, int iDay);
bool bAllDigits(std::string_view s);
bool bAllBlank(std::string_view s);

// Layout tables.
const stRegisterLayout* CotepeLayout(std::string_view sRegister, size_t nLength, int iVersion);
const std::vector<stRegisterLayout>& PafLayouts();
const std::vector<stRegisterLayout>& SintegraLayouts();

// The format checkers, on lines already split.
void CheckCotepe(const std::vector<stLine>& lines, CFindings& findings);
void CheckPaf(std::string_view sBytes, CFindings& findings);
void CheckSintegra(const std::vector<stLine>& lines, CFindings& findings);
void CheckSped(const std::vector<stLine>& lines, CFindings& findings);
void CheckXml(std::string_view sBytes, const std::vector<stLine>& lines, CFindings& findings);

}  // namespace norvane::regcheck
