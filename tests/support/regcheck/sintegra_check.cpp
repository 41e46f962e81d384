// Sintegra file: records of 126 characters in the order 10, 11, per day 60M, 60A, 60D, 60I, then
// 60R (month by month, each month in byte order of the product code), 75 and 90 (records missing
// as a selection allows), and the counts of record 90.
#include "support/regcheck/regcheck_internal.h"

namespace norvane::regcheck {
namespace {

struct stKind {
  const char* pszRegister;
  int iRank;
};
// Ranks 2 to 5 repeat once per day.
const stKind kKinds[] = {{"10", 0},  {"11", 1},  {"60M", 2}, {"60A", 3}, {"60D", 4},
                         {"60I", 5}, {"60R", 6}, {"75", 7},  {"90", 8}};

const stRegisterLayout* SintegraLayout(std::string_view sRegister) {
  for (const auto& layout : SintegraLayouts()) {
    if (sRegister == layout.pszRegister) return &layout;
  }
  return nullptr;
}

std::string RegisterOf(std::string_view sText) {
  if (sText.size() >= 3 && sText.substr(0, 2) == "60") return std::string(sText.substr(0, 3));
  return std::string(sText.substr(0, 2));
}

}  // namespace

void CheckSintegra(const std::vector<stLine>& lines, CFindings& findings) {
  stCheckResult& result = findings.Result();
  bool bAny60M = false;
  for (const auto& line : lines) bAny60M = bAny60M || line.sText.substr(0, 3) == "60M";

  int iLastRank = -1;
  int64_t llCount60 = 0, llCount75 = 0;
  std::string sLastMonth, sLastProduct;
  bool bAny60R = false;
  for (const auto& line : lines) {
    std::string sName = RegisterOf(line.sText);
    const stRegisterLayout* pLayout = SintegraLayout(sName);
    if (pLayout == nullptr) {
      findings.Add(line.iNumber, sName, 1, "register", "not a Sintegra record");
      continue;
    }
    int iRank = 0;
    for (const auto& kind : kKinds) {
      if (sName == kind.pszRegister) iRank = kind.iRank;
    }
    stRecord record = CheckFixedLine(line, *pLayout, 1, findings);
    if (iRank < iLastRank) {
      // A new day starts again at 60M, or at its first record when the selection left 60M out.
      bool bNewDay = iRank >= 2 && iRank <= 5 && iLastRank <= 5 && (iRank == 2 || !bAny60M);
      if (!bNewDay) findings.Add(line.iNumber, sName, 1, "register", "record " + sName + " out of order");
    } else if (iRank == iLastRank && (iRank <= 1 || iRank == 8)) {
      findings.Add(line.iNumber, sName, 1, "register", "record " + sName + " more than once");
    }
    if (sName == "60A" && record.pField("value") && record.pField("value")->bNumeric &&
        record.Value("value") == 0) {
      findings.Add(line.iNumber, sName, 36, "value", "60A of value 0");
    }
    if (sName == "60R") {
      // Month by month (MMYYYY read as YYYYMM), each month's products in byte order of the code.
      std::string sMonth = record.Text("month");
      if (sMonth.size() == 6) sMonth = sMonth.substr(2, 4) + sMonth.substr(0, 2);
      std::string sProduct = record.Text("code");
      if (bAny60R && sMonth < sLastMonth) {
        findings.Add(line.iNumber, sName, 4, "month", "60R months not in ascending order");
      } else if (bAny60R && sMonth == sLastMonth && sProduct <= sLastProduct) {
        findings.Add(line.iNumber, sName, 10, "code", "60R not in ascending byte order of product code in its month");
      }
      bAny60R = true;
      sLastMonth = sMonth;
      sLastProduct = sProduct;
    }
    if (iRank >= 2 && iRank <= 6) ++llCount60;
    if (iRank == 7) ++llCount75;
    if (sName == "90" && record.fields.size() == pLayout->fields.size()) {
      struct {
        const char* pszField;
        int iColumn;
        int64_t llExpected;
      } counts[] = {{"count 60", 33, llCount60},
                    {"count 75", 43, llCount75},
                    {"count 99", 53, llCount60 + llCount75 + 3}};
      for (const auto& count : counts) {
        if (record.pField(count.pszField)->bNumeric && record.Value(count.pszField) != count.llExpected) {
          findings.Add(line.iNumber, sName, count.iColumn, count.pszField,
                       "says " + std::to_string(record.Value(count.pszField)) + ", the file has " +
                           std::to_string(count.llExpected));
        }
      }
    }
    if (iRank >= iLastRank || iRank >= 2) iLastRank = iRank;
    result.records.push_back(std::move(record));
  }
}

}  // namespace norvane::regcheck
