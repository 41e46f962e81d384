// Hand-made Ato COTEPE inputs for the splitter's tests: registers typed field by field at their
// layout widths (counters 6 wide in layout version 1, 9 in version 2), so that an input passes the
// checker and any finding in a split file is the splitter's.
#pragma once

#include <string>
#include <vector>

#include "regcheck/regcheck_samples.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test::split_lines {

using samples::L;
using samples::Z;

inline const char kSerial[] = "KV0102030405123ABCDE";  // characters 16 to 20: "ABCDE"
inline const char kCnpj[] = "12345678000190";

inline size_t Counter(int iVersion) { return iVersion == 2 ? 9 : 6; }
// Serial, the blank of the additional memory and model: characters 4 to 44.
inline std::string Head(const std::string& sSerial = kSerial) {
  return L(sSerial, 20) + " " + L("MODEL-X", 20);
}

inline std::string E01(const char* szType, int iVersion) {
  return "E01" + L(kSerial, 20) + " " + L("ECF-IF", 7) + L("KORVA", 20) + L("MODEL-X", 20) +
         L("01.02.03", 10) + "20240105" + "093000" + "001" + kCnpj + szType + Z(1, 6) + Z(99, 6) +
         "20240101" + "20241231" + "04.06.00" +
         (iVersion == 2 ? "AC1704 02.00.00" : "AC1704 01.00.00");
}
inline std::string E02() {
  return "E02" + Head() + kCnpj + L("111222333444", 14) + L("MERCADO BOA VISTA LTDA", 40) +
         L("RUA DAS FLORES 100", 120) + "20240105" + "093000" + "000001" +
         Z(1234567890, 18) + "01";
}
inline std::string E04() {
  return "E04" + Head() + "01" + "20240105" + "093000" + kCnpj + L("111222333444", 14) +
         "000001" + Z(1234567890, 18);
}
inline std::string E12(int iCrz, int iCoo, const char* szDate, int iVersion = 1,
                       const std::string& sSerial = kSerial) {
  return "E12" + Head(sSerial) + "01" + Z(iCrz, 6) + Z(iCoo, Counter(iVersion)) + "000001" +
         szDate + szDate + "220000" + Z(12345, 14) + "N";
}
// E13, E17 or E18 of a CRZ.
inline std::string ByCrz(int iType, int iCrz) {
  if (iType == 13) return "E13" + Head() + "01" + Z(iCrz, 6) + L("01T1800", 7) + Z(10000, 13);
  return (iType == 17 ? "E17" : "E18") + Head() + "01" + Z(iCrz, 6) +
         L(iType == 17 ? "RECARGA" : "DINHEIRO", 15) + Z(1000, 13);
}
inline std::string E14(int iCoo, const char* szDate = "20240101", int iVersion = 1) {
  const size_t c = Counter(iVersion);
  return "E14" + Head() + "01" + Z(iCoo % 1000, c) + Z(iCoo, c) + szDate + Z(1500, 14) +
         Z(100, 13) + "V" + Z(0, 13) + "V" + Z(1400, 14) + "N" + Z(0, 13) + "D" + L("", 40) +
         Z(0, 14);
}
// E15, E19, E20 or E21 of a COO.
inline std::string ByCoo(int iType, int iCoo, int iVersion = 1) {
  const size_t c = Counter(iVersion);
  switch (iType) {
    case 15:
      return "E15" + Head() + "01" + Z(iCoo, c) + Z(1, c) + "001" + L("7891234567890", 14) +
             L("ARROZ TIPO 1 5KG", 100) + Z(2000, 7) + L("UN", 3) + Z(750, 8) + Z(0, 8) +
             Z(0, 8) + Z(1500, 14) + L("01T1800", 7) + "N" + Z(0, 7) + Z(0, 13) + Z(0, 13) +
             "A" + "3" + "2";
    case 19:
      return "E19" + Head() + "01" + Z(iCoo, c) + Z(7, c) + "20240110" + Z(1000, 14) +
             Z(0, 13) + "V" + Z(0, 13) + "V" + Z(1000, 14) + "N" + Z(0, 13) + " " + L("", 40) +
             Z(0, 14);
    case 20:
      return "E20" + Head() + "01" + Z(iCoo, c) + Z(7, c) + "001" + L("RECARGA", 15) +
             Z(1000, 13) + Z(0, 13) + Z(0, 13) + Z(1000, 13) + "N" + Z(0, 13);
    default:
      return "E21" + Head() + "01" + Z(iCoo, c) + Z(1, c) + Z(0, c) + L("DINHEIRO", 15) +
             Z(2000, 13) + "N" + Z(0, 13);
  }
}
inline std::string E16(int iCoo, const char* szKind, int iCrz = 0,
                       const char* szDate = "20240101", int iVersion = 1) {
  const size_t c = Counter(iVersion);
  return "E16" + Head() + "01" + Z(iCoo, c) + Z(0, c) + Z(0, c) + Z(0, 4) + Z(iCrz, 6) + szKind +
         szDate + "080000";
}
inline std::string E22() { return "E22" + L(kSerial, 20) + L("MODEL-X", 20) + "0001" + "20240211"; }

// The lines, each ended by CR LF.
inline std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// The checker's findings on an input (whole file) or on one split file; "" when it keeps every
// rule.
inline std::string Findings(const std::string& sBytes, bool bSplitFile) {
  regcheck::stOptions options;
  options.bSplitFile = bSplitFile;
  return regcheck::CheckBytes(regcheck::eKind::kCotepe, sBytes, options).FindingsText();
}

}  // namespace norvane::test::split_lines
