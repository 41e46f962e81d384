// PAF-ECF file: R01 once and first, R02 to R07 in order and each at least once, or the whole file
// is the no-data notice.
#include "support/regcheck/regcheck_internal.h"

namespace norvane::regcheck {
namespace {

// Checks a PAF-ECF file, which is either exactly the no-data notice or a sequence of registers R01
// to R07. The raw bytes are tested for the notice before any splitting. Otherwise each line is
// matched to its layout and parsed by CheckFixedLine, then checked for register order, for its
// denomination or for its reduction number. Counts gathered on the way show at the end which
// registers are absent.
constexpr std::string_view kNoDataNotice = "N\xE3o existe jornada fiscal no intervalo solicitado.";

const stRegisterLayout* PafLayout(std::string_view sRegister) {
  for (const auto& layout : PafLayouts()) {
    if (sRegister == layout.pszRegister) return &layout;
  }
  return nullptr;
}

}  // namespace

void CheckPaf(std::string_view sBytes, CFindings& findings) {
  stCheckResult& result = findings.Result();
  if (sBytes == kNoDataNotice) {
    result.bNoDataNotice = true;
    return;
  }
  // A text starting with N is taken as a faulty notice and gets one finding, not one for each
  // line.
  if (!sBytes.empty() && sBytes[0] == 'N') {
    findings.Add(1, "", 1, "", "not exactly the no-data notice (no line end after it)");
    return;
  }
  std::vector<stLine> lines = SplitLines(sBytes, findings, false);
  int iLast = 0;
  // Eight slots let the register numbers 1 to 7 serve directly as indexes.
  int aiCount[8] = {};
  int64_t llLastR02Crz = -1, llLastR03Crz = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const stLine& line = lines[i];
    std::string sName(line.sText.substr(0, 3));
    const stRegisterLayout* pLayout = PafLayout(sName);
    if (pLayout == nullptr) {
      findings.Add(line.iNumber, sName, 1, "register", "not a register R01 to R07");
      continue;
    }
    // PafLayout has accepted the name, so its third character is the register's digit: "R04" gives
    // 4.
    int iRegister = sName[2] - '0';
    stRecord record = CheckFixedLine(line, *pLayout, 1, findings);
    ++aiCount[iRegister];
    if (iRegister == 1 && aiCount[1] > 1) {
      findings.Add(line.iNumber, sName, 1, "register", "R01 more than once");
    } else if (i == 0 && iRegister != 1) {
      findings.Add(line.iNumber, sName, 1, "register", "file must begin with R01");
    } else if (iRegister < iLast) {
      findings.Add(line.iNumber, sName, 1, "register",
                   sName + " after R0" + std::to_string(iLast) + ": registers out of order");
    }
    if (iRegister == 6) {
      std::string sDenomination = record.Text("denomination");
      if (sDenomination == "RZ" || sDenomination == "LX" || sDenomination == "MF") {
        findings.Add(line.iNumber, sName, 69, "denomination", "R06 of \"" + sDenomination +
                                                                  "\": those documents have no R06 line");
      }
    }
    // R02 by reduction number, R03 grouped in the same order.
    if ((iRegister == 2 || iRegister == 3) && record.pField("CRZ") && record.pField("CRZ")->bNumeric) {
      int64_t llCrz = record.Value("CRZ");
      int64_t& llLast = iRegister == 2 ? llLastR02Crz : llLastR03Crz;
      // R02 may not repeat a reduction number, while R03 may: 5, 5, 6 passes for R03 but is
      // reported for R02.
      if (llCrz < llLast || (iRegister == 2 && llCrz == llLast)) {
        findings.Add(line.iNumber, sName, 47, "CRZ", sName + " not in reduction-number order");
      }
      llLast = llCrz;
    }
    if (iRegister > iLast) iLast = iRegister;
    result.records.push_back(std::move(record));
  }
  for (int iRegister = 1; iRegister <= 7; ++iRegister) {
    if (aiCount[iRegister] == 0) {
      findings.Add(0, "R0" + std::to_string(iRegister), 0, "", "no line of this register");
    }
  }
}

}  // namespace norvane::regcheck
