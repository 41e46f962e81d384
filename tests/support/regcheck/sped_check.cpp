// SPED block C file: "|REG|f1|...|fn|" lines, the field count and form of each register, and
// the nesting of the registers: C400 once and first; C405 opens a reduction that C490 closes;
// C410, C420, C425 and the coupons C460 with their items C470 inside it; C495 in month groups
// between reductions.
#include "support/regcheck/regcheck_internal.h"

namespace norvane::regcheck {
namespace {

// Each value stands for one case in SpedRule. The switch there has no default, so a form added
// here without its own case reaches the final return and passes any text.
enum class eSped { kText, kFixed2D, kInt, kSituation, kDate, kAmount, kQuantity, kRate, kCst, kCfop, kEmpty };

struct stSpedField {
  const char* pszName;
  eSped form;
  // Matters only when the field is empty: an optional field that holds text is still checked
  // against its form.
  bool bOptional = false;  // may be empty
};

struct stSpedLayout {
  const char* pszRegister;
  std::vector<stSpedField> fields;
};

// The fields stand in the order of the line, because CheckSped pairs them with the line by index;
// the register name itself is not in the list. The table is static, so the pointers CheckSped
// takes into it stay good.
const std::vector<stSpedLayout>& SpedLayouts() {
  using S = eSped;
  static const std::vector<stSpedLayout> s_layouts = {
      {"C400", {{"model code", S::kFixed2D}, {"ECF model", S::kText}, {"ECF serial", S::kText},
                {"ECF number", S::kInt}}},
      {"C405", {{"date", S::kDate}, {"CRO", S::kInt}, {"CRZ", S::kInt}, {"COO", S::kInt},
                {"grand total", S::kAmount}, {"gross sales", S::kAmount}}},
      {"C410", {{"PIS", S::kAmount}, {"COFINS", S::kAmount}}},
      {"C420", {{"totaliser", S::kText}, {"value", S::kAmount}, {"number", S::kInt, true},
                {"description", S::kText, true}}},
      {"C425", {{"code", S::kText}, {"quantity", S::kQuantity}, {"unit", S::kText, true},
                {"value", S::kAmount}, {"PIS", S::kAmount}, {"COFINS", S::kAmount}}},
      // Fields 4 to 9 are all empty in the short form (a cancelled coupon or a total of 0).
      {"C460", {{"model code", S::kFixed2D}, {"situation", S::kSituation}, {"COO", S::kInt},
                {"date", S::kDate, true}, {"total", S::kAmount, true}, {"PIS", S::kAmount, true},
                {"COFINS", S::kAmount, true}, {"buyer document", S::kText, true},
                {"buyer name", S::kText, true}}},
      {"C470", {{"code", S::kText}, {"quantity", S::kQuantity}, {"cancelled quantity", S::kQuantity},
                {"unit", S::kText, true}, {"value", S::kAmount}, {"CST", S::kCst}, {"CFOP", S::kCfop},
                {"rate", S::kRate}, {"PIS", S::kAmount}, {"COFINS", S::kAmount}}},
      {"C490", {{"CST", S::kCst}, {"CFOP", S::kCfop}, {"rate", S::kRate}, {"value", S::kAmount},
                {"ICMS base", S::kAmount}, {"ICMS", S::kAmount}, {"observation", S::kEmpty, true}}},
      {"C495", {{"rate", S::kRate}, {"code", S::kText}, {"quantity", S::kQuantity},
                {"cancelled quantity", S::kQuantity}, {"unit", S::kText, true}, {"value", S::kAmount},
                {"discount", S::kAmount}, {"cancelled value", S::kAmount}, {"surcharge", S::kAmount},
                {"ICMS base", S::kAmount}, {"ICMS", S::kAmount}, {"exempt value", S::kAmount},
                {"non-taxed value", S::kAmount}, {"substitution value", S::kAmount}}},
  };
  return s_layouts;
}

// digits, a comma and exactly iDecimals digits, with an optional leading minus when bSigned.
bool bDecimal(std::string_view s, int iDecimals, bool bSigned) {
  if (bSigned && !s.empty() && s[0] == '-') s.remove_prefix(1);
  // With iDecimals 2, "12,50" has its comma at index 2 and 5 - 2 - 1 = 2 characters after it. Only
  // the first comma is looked for, so a second one falls into the decimals and fails the digit
  // test.
  size_t nComma = s.find(',');
  if (nComma == std::string_view::npos) return false;
  return bAllDigits(s.substr(0, nComma)) && s.size() - nComma - 1 == static_cast<size_t>(iDecimals) &&
         bAllDigits(s.substr(nComma + 1));
}

// Returns "" when the text fits the form, otherwise the wording of the finding. CheckSped calls it
// only for fields that hold text and judges the empty ones itself, so a kEmpty field that gets
// here is already at fault.
std::string SpedRule(eSped form, std::string_view s) {
  switch (form) {
    case eSped::kText: return "";
    case eSped::kFixed2D: return s == "2D" ? "" : "model code not \"2D\"";
    case eSped::kInt: return bAllDigits(s) ? "" : "not a whole number";
    case eSped::kSituation: return s.size() == 2 && bAllDigits(s) ? "" : "situation not two digits";
    case eSped::kDate: {
      if (s.size() != 8 || !bAllDigits(s)) return "date not DDMMYYYY";
      // The test above leaves exactly eight digits, so stoi has a number to read and cannot
      // overflow. "05032024" gives year 2024, month 3, day 5.
      auto Num = [&](size_t n, size_t w) { return std::stoi(std::string(s.substr(n, w))); };
      return bValidYmd(Num(4, 4), Num(2, 2), Num(0, 2)) ? "" : "not a valid date DDMMYYYY";
    }
    case eSped::kAmount: return bDecimal(s, 2, true) ? "" : "amount not -?digits,dd";
    case eSped::kQuantity: return bDecimal(s, 3, true) ? "" : "quantity not -?digits,ddd";
    case eSped::kRate: return bDecimal(s, 2, false) ? "" : "rate not digits,dd";
    case eSped::kCst: return s.size() == 3 && bAllDigits(s) ? "" : "CST not three digits";
    case eSped::kCfop: return s.size() == 4 && bAllDigits(s) ? "" : "CFOP not four digits";
    case eSped::kEmpty: return s.empty() ? "" : "must be empty";
  }
  return "";
}

// What the last structural register left behind: nothing yet, C400 read, a reduction opened by
// C405, its C490 lines, or the C495 group. The registers inside a reduction leave the state alone.
enum class eState { kStart, kTop, kReduction, kClosing, kMonth };

}  // namespace

// Checks each line's fields first, then its place after the registers before it. A line that is
// not closed by bars or has an unknown register gets one finding and is skipped: it gives no
// record and changes neither the state nor sPrevious, so the nesting is judged as if it were
// absent.
void CheckSped(const std::vector<stLine>& lines, CFindings& findings) {
  stCheckResult& result = findings.Result();
  eState state = eState::kStart;
  std::string sPrevious;
  std::string sCouponSituation;
  for (const auto& line : lines) {
    std::string_view sText = line.sText;
    // The split below relies on this test: with a closing bar every find hits a bar, and with two
    // characters there is at least one part, so parts[0] exists.
    if (sText.size() < 2 || sText.front() != '|' || sText.back() != '|') {
      findings.Add(line.iNumber, "", 1, "", "line not of the form |REG|...|");
      continue;
    }
    std::vector<std::pair<std::string_view, int>> parts;  // text, first column
    // "|C400|2D|" gives "C400" at column 2 and "2D" at column 7; the position after the last bar
    // is 9, the size of the line, so no empty part is added at the end.
    size_t nPos = 1;
    while (nPos < sText.size()) {
      size_t nBar = sText.find('|', nPos);
      parts.push_back({sText.substr(nPos, nBar - nPos), static_cast<int>(nPos) + 1});
      nPos = nBar + 1;
    }
    std::string sName(parts[0].first);
    const stSpedLayout* pLayout = nullptr;
    for (const auto& layout : SpedLayouts()) {
      if (sName == layout.pszRegister) pLayout = &layout;
    }
    if (pLayout == nullptr) {
      findings.Add(line.iNumber, sName, 2, "register", "not a register C400 to C495");
      continue;
    }
    stRecord record;
    record.sRegister = sName;
    record.iLine = line.iNumber;
    record.sLine = std::string(sText);
    size_t nFields = parts.size() - 1;
    // A wrong count does not stop the check. The loop below goes as far as both the line and the
    // layout reach, so the record may hold fewer fields than its register has.
    if (nFields != pLayout->fields.size()) {
      findings.Add(line.iNumber, sName, parts.back().second, "",
                   std::to_string(nFields) + " fields, the register has " +
                       std::to_string(pLayout->fields.size()));
    }
    // parts[0] is the register, so parts[4] is field 4, the date. An empty date alone selects the
    // short form; the count test keeps the index inside the line.
    bool bShortC460 = sName == "C460" && nFields >= 4 && parts[4].first.empty();
    for (size_t i = 0; i < pLayout->fields.size() && i + 1 < parts.size(); ++i) {
      const stSpedField& layout = pLayout->fields[i];
      auto [sField, iColumn] = parts[i + 1];
      stField field;
      field.sName = layout.pszName;
      field.sText = std::string(sField);
      field.iColumn = iColumn;
      field.bNumeric = !sField.empty() && bReadNumber(sField, &field.llValue);
      std::string sRule;
      if (bShortC460 && i >= 3) {
        if (!sField.empty()) sRule = "short C460: fields 4 to 9 must be empty";
      } else if (sField.empty()) {
        // In the long C460 the date, total, PIS and COFINS (i from 3 to 6) are required although
        // the table marks them optional for the short form. Only the two buyer fields may then
        // stay empty.
        if (!layout.bOptional || (sName == "C460" && i < 7)) sRule = "empty";
      } else {
        sRule = SpedRule(layout.form, sField);
      }
      if (!sRule.empty()) findings.Add(line.iNumber, sName, iColumn, layout.pszName, sRule);
      record.fields.push_back(std::move(field));
    }

    // Nesting.
    std::string sRule;
    if (sName == "C400") {
      if (state != eState::kStart) sRule = "C400 more than once or not first";
      // The state moves on even after a finding, here and in the branches below, so that one
      // misplaced register does not draw a finding on each one after it.
      state = eState::kTop;
    } else if (state == eState::kStart) {
      sRule = sName + " before C400";
    } else if (sName == "C405") {
      if (state == eState::kReduction) sRule = "C405 inside an open reduction (no C490 before it)";
      state = eState::kReduction;
    } else if (sName == "C490") {
      // The first C490 already closes the reduction, and kClosing lets more of them follow, one
      // for each line of the summary. A C460 after any of them is outside.
      if (state != eState::kReduction && state != eState::kClosing) sRule = "C490 outside a reduction";
      state = eState::kClosing;
    } else if (sName == "C495") {
      if (state == eState::kReduction) sRule = "C495 inside an open reduction";
      state = eState::kMonth;
    } else {
      if (state != eState::kReduction) sRule = sName + " outside a reduction (C405 to C490)";
      // These tests run from the general to the particular, and the first that fails hides the
      // rest, so a line gets at most one nesting finding.
      if (sRule.empty() && sName == "C425" && sPrevious != "C420" && sPrevious != "C425") {
        sRule = "C425 not after C420 or C425";
      }
      if (sRule.empty() && sName == "C470" && sPrevious != "C460" && sPrevious != "C470") {
        sRule = "C470 not after C460 or C470";
      }
      // A cancelled coupon's items are dropped.
      if (sRule.empty() && sName == "C470" && sCouponSituation == "02") sRule = "C470 of a cancelled coupon";
    }
    // Set after the tests above and kept until the next C460, so every C470 in between is judged
    // by the situation of its own coupon.
    if (sName == "C460") sCouponSituation = record.Text("situation");
    if (!sRule.empty()) findings.Add(line.iNumber, sName, 2, "register", sRule);
    sPrevious = sName;
    result.records.push_back(std::move(record));
  }
  if (state == eState::kReduction) findings.Add(0, "C405", 0, "", "last reduction not closed by C490");
}

}  // namespace norvane::regcheck
