// Scenarios and line capture shared by the report body tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mirror/mirror_report_body.h"
#include "mirror/mirror_test_blocks.h"
#include "support/report_totals_builder.h"

namespace norvane::test {

using Lines = std::vector<std::string>;

// Day 8836 is 11/03/2024.
constexpr int32_t kMovementDay = 8836;

// An X reading of a day with sales: ICMS at 18 % and 7 %, ISSQN at 5 %, a non-fiscal entry and
// a withdrawal with an unused position between them, one report, a plain and a linked payment.
inline stReportScenario ReadingScenario() {
  stReportScenario s;
  s.iCoo = 1234;
  s.iCrz = 13;
  s.iCro = 2;
  s.iGnf = 45;
  s.iCdc = 3;
  s.iNfc = 1;
  s.iGrg = 7;
  s.iCcf = 1100;
  s.iCfc = 4;
  s.iCfd = 5;
  s.iCfcGeneral = 2;
  s.iSbAttempts = 1;
  s.llGrandTotal = 12345678;
  s.llGrossSales = 250000;
  s.llIcmsCancel = 1500;
  s.llIcmsDiscount = 500;
  s.llIssqnTotal = 10000;
  s.llIssqnDiscount = 200;
  s.llIcmsSurcharge = 300;
  s.bIssqnDiscountAllowed = true;
  s.sIe = "111.222.333.444";
  s.sIm = "12345";
  s.taxTable = {{'T', 1800, 150000}, {'T', 700, 12450}, {'S', 500, 10000}};
  s.allIcmsUntaxed[0] = 2000;
  s.allIcmsUntaxed[2] = 300;
  s.allIssqnUntaxed[1] = 150;
  s.nonFiscal = {{"SANGRIA", 3, 5000, 0}, {}, {"SUPRIMENTO", 2, 10000, 1}};
  s.reports = {{"GERAL", 5}};
  s.payments = {{"DINHEIRO", 0, 200000}, {"CARTAO", 0, 37800, 0, true}};
  s.llChangeTotal = 1000;
  s.iFiscalDocSeconds = 3725;
  s.iOperatingSeconds = 45296;
  s.iReductionsLeft = 1500;
  s.sMfdSerial = "KV0123456789012345";
  s.iMfdRemaining = 8530;
  return s;
}

// A Z reduction of a day without sales: every day total 0, the tables still named.
inline stReportScenario ReductionWithoutMovementScenario() {
  stReportScenario s;
  s.bReduction = true;
  s.iMovementDate = kMovementDay;
  s.iCoo = 1300;
  s.iCrz = 14;
  s.iCro = 2;
  s.iGnf = 46;
  s.iCdc = 3;
  s.iNfc = 1;
  s.iGrg = 7;
  s.iCcf = 1100;
  s.iCfc = 4;
  s.iCfd = 5;
  s.iCfcGeneral = 2;
  s.iSbAttempts = 1;
  s.bIssqnDiscountAllowed = true;
  s.sIe = "111.222.333.444";
  s.sIm = "12345";
  s.taxTable = {{'T', 1800, 0}, {'S', 500, 0}};
  s.nonFiscal = {{"SANGRIA", 0, 0, 0}, {"SUPRIMENTO", 0, 0, 1}};
  s.reports = {{"GERAL", 0}};
  s.payments = {{"DINHEIRO", 0, 0}};
  s.iReductionsLeft = 1499;
  s.sMfdSerial = "KV0123456789012345";
  s.iMfdRemaining = 8530;
  return s;
}

// The lines a rendering leaves in a fresh writer's buffer.
template <typename tRender>
Lines Rendered(tRender render) {
  CMirrorWriter mirror;
  render(mirror);
  return BufferedLines(mirror);
}

inline Lines ReadingA(const stReportTotals& t) {
  return Rendered([&](CMirrorWriter& m) { RenderReadingA(m, t); });
}
inline Lines ReadingB(const stReportTotals3& t) {
  return Rendered([&](CMirrorWriter& m) { RenderReadingB(m, t); });
}
inline Lines ReadingC(const stReportTotals4& t) {
  return Rendered([&](CMirrorWriter& m) { RenderReadingC(m, t); });
}
inline Lines ReductionA(const stReportTotals& t) {
  return Rendered([&](CMirrorWriter& m) { RenderReductionA(m, t); });
}
inline Lines ReductionB(const stReportTotals3& t) {
  return Rendered([&](CMirrorWriter& m) { RenderReductionB(m, t); });
}
inline Lines ReductionC(const stReportTotals4& t) {
  return Rendered([&](CMirrorWriter& m) { RenderReductionC(m, t); });
}

// The first line that begins with sPrefix, or "(none)".
inline std::string LineStarting(const Lines& lines, std::string_view sPrefix) {
  for (const std::string& sLine : lines) {
    if (sLine.compare(0, sPrefix.size(), sPrefix) == 0) return sLine;
  }
  return "(none)";
}

inline bool bHasLineStarting(const Lines& lines, std::string_view sPrefix) {
  return LineStarting(lines, sPrefix) != "(none)";
}

// The lines after the first that begins with sFrom, up to the first that begins with sTo.
inline Lines LinesBetween(const Lines& lines, std::string_view sFrom, std::string_view sTo) {
  Lines out;
  bool bIn = false;
  for (const std::string& sLine : lines) {
    if (bIn && sLine.compare(0, sTo.size(), sTo) == 0) break;
    if (bIn) out.push_back(sLine);
    if (!bIn && sLine.compare(0, sFrom.size(), sFrom) == 0) bIn = true;
  }
  return out;
}

// A label and its value ending in column iWidth.
inline std::string Labelled(const std::string& sLabel, const std::string& sValue, int iWidth) {
  return sLabel + std::string(static_cast<size_t>(iWidth) - sLabel.size() - sValue.size(), ' ') +
         sValue;
}

inline std::string Mask(int iWidth) {
  return std::string(static_cast<size_t>(iWidth) - 3, '*') + ",**";
}

}  // namespace norvane::test
