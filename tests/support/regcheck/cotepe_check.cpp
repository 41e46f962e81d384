// Ato COTEPE file: the layout version from E01, every line at that version's widths, and the
// order of the registers.
#include "support/regcheck/regcheck_internal.h"

namespace norvane::regcheck {
namespace {

// Checks an Ato COTEPE file in one pass over its split lines. The layout version is read from E01
// first, because it sets the field widths used for every line. Each known register is then parsed
// by CheckFixedLine and checked for its place in the file, and its record is kept in the shared
// result. Rules on the file as a whole, such as a missing E01 or the split-file limits, come after
// the loop.
constexpr size_t kLayoutColumn = 151;  // columns 152 to 166 of E01, 0-based
constexpr size_t kLayoutWidth = 15;

// The first E01 that is long enough and names a known version decides. Shorter E01 lines are
// passed over, and 0 means that none was found.
int LayoutVersion(const std::vector<stLine>& lines) {
  for (const auto& line : lines) {
    if (line.sText.substr(0, 3) != "E01" || line.sText.size() < kLayoutColumn + kLayoutWidth) continue;
    std::string_view sLayout = line.sText.substr(kLayoutColumn, kLayoutWidth);
    if (sLayout == "AC1704 01.00.00") return 1;
    if (sLayout == "AC1704 02.00.00") return 2;
  }
  return 0;
}

// Gives 0 for anything but an E and two digits; "E12" gives 1 * 10 + 2 = 12. Numbers up to 99 can
// come back, so the caller narrows the range.
int RegisterNumber(std::string_view sText) {
  if (sText.size() < 3 || sText[0] != 'E' || !bAllDigits(sText.substr(1, 2))) return 0;
  return (sText[1] - '0') * 10 + (sText[2] - '0');
}

}  // namespace

void CheckCotepe(const std::vector<stLine>& lines, CFindings& findings) {
  stCheckResult& result = findings.Result();
  int iFound = LayoutVersion(lines);
  result.iLayoutVersion = iFound;
  if (iFound == 0 && !lines.empty()) {
    findings.Add(lines[0].iNumber, "E01", 152, "layout", "no E01 names a known layout version");
  }
  // With no known version the lines are still checked at version-1 widths, while the result keeps
  // 0.
  int iVersion = iFound == 0 ? 1 : iFound;

  int iLastRegister = 0;
  int iE01 = 0, iE02 = 0;
  int64_t llLastE12Crz = -1, llLastE13Crz = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const stLine& line = lines[i];
    int iRegister = RegisterNumber(line.sText);
    std::string sName(line.sText.substr(0, 3));
    const stRegisterLayout* pLayout =
        iRegister >= 1 && iRegister <= 22 ? CotepeLayout(sName, line.sText.size(), iVersion) : nullptr;
    if (pLayout == nullptr) {
      findings.Add(line.iNumber, sName, 1, "register", "not a register E01 to E22");
      // An unknown line leaves no record and does not move the register order.
      continue;
    }
    stRecord record = CheckFixedLine(line, *pLayout, iVersion, findings);

    if (iRegister == 1) {
      if (++iE01 > 1) findings.Add(line.iNumber, sName, 1, "register", "E01 more than once");
      else if (i != 0) findings.Add(line.iNumber, sName, 1, "register", "E01 must be the first line");
    } else if (iRegister == 2) {
      if (++iE02 > 1) findings.Add(line.iNumber, sName, 1, "register", "E02 more than once");
      else if (iLastRegister != 1) findings.Add(line.iNumber, sName, 1, "register", "E02 must follow E01");
    } else if (iRegister < iLastRegister) {
      findings.Add(line.iNumber, sName, 1, "register",
                   sName + " after E" + (iLastRegister < 10 ? "0" : "") +
                       std::to_string(iLastRegister) + ": registers out of order");
    }
    if (i == 0 && iRegister != 1) findings.Add(line.iNumber, sName, 1, "register", "file must begin with E01");
    if (iRegister == 22 && iVersion == 1) {
      findings.Add(line.iNumber, sName, 1, "register", "E22 in a version-1 file");
    }
    // A short line may have lost its CRZ field, and a field that is not a number has no value to
    // compare.
    if (iRegister == 12 && record.pField("CRZ") && record.pField("CRZ")->bNumeric) {
      int64_t llCrz = record.Value("CRZ");
      // E12 must rise strictly, so a repeated CRZ is reported; E13 below accepts repeats. Starting
      // from -1 lets a first CRZ of 0 pass.
      if (llCrz <= llLastE12Crz) findings.Add(line.iNumber, sName, 47, "CRZ", "E12 not in ascending CRZ order");
      llLastE12Crz = llCrz;
    }
    if (iRegister == 13 && record.pField("CRZ") && record.pField("CRZ")->bNumeric) {
      int64_t llCrz = record.Value("CRZ");
      if (llCrz < llLastE13Crz) findings.Add(line.iNumber, sName, 47, "CRZ", "E13 not in CRZ order");
      llLastE13Crz = llCrz;
    }
    // The highest register so far is kept: after E14, both an E05 and a following E06 are
    // reported.
    if (iRegister > iLastRegister) iLastRegister = iRegister;
    result.records.push_back(std::move(record));
  }
  if (iE01 == 0) findings.Add(0, "E01", 0, "", "no E01 line");
  if (iE02 == 0) findings.Add(0, "E02", 0, "", "no E02 line");

  if (findings.Options().bSplitFile && iE01 > 0) {
    const stRecord& e01 = result.First("E01");
    if (e01.Text("first CRZ") != e01.Text("last CRZ")) {
      findings.Add(e01.iLine, "E01", 122, "last CRZ", "a split file's E01 must name one reduction as its first and last CRZ; they differ");
    }
    if (e01.Text("first date") != e01.Text("last date")) {
      findings.Add(e01.iLine, "E01", 136, "last date", "a split file's E01 must name one day as its first and last date; they differ");
    }
  }
}

}  // namespace norvane::regcheck
