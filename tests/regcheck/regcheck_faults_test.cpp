// Seeded faults: each one change to a good sample, reported at its line, register and field.
#include <gtest/gtest.h>

#include <functional>

#include "regcheck/regcheck_samples.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;
using samples::stSample;

// Overwrites text from a 1-based column without changing the line length, so the fault is one of
// content: Put(s, 60, "A") changes index 59. The text must end within the line, because
// std::string::replace would otherwise make the line longer.
void Put(std::string& sLine, int iColumn, const std::string& sText) {
  sLine.replace(static_cast<size_t>(iColumn - 1), sText.size(), sText);
}

// Line, register and field are compared exactly, the rule by substring. iLine counts from 1, and 0
// stands for a finding that belongs to no line. An empty register or field must be empty in the
// finding too; it does not mean "ignore".
struct stFault {
  const char* pszName;
  std::function<stSample()> make;
  std::function<std::string(const stSample&)> bytes;  // null: the sample's lines joined
  int iLine;
  const char* pszRegister;
  const char* pszField;
  const char* pszRule;  // a part of the rule's text
};

// Works on a copy and changes the first line that begins with the prefix. Find gives lines.size()
// when no line does, and at() then throws, so a mistyped prefix cannot pass as an unedited sample.
stSample Edit(stSample s, const std::string& sPrefix, const std::function<void(std::string&)>& edit) {
  edit(s.lines.at(s.Find(sPrefix)));
  return s;
}

const std::vector<stFault>& Faults() {
  static const std::vector<stFault> s_faults = {
      {"line one character short", [] { return Edit(samples::Cotepe(2), "E14", [](std::string& s) { s.pop_back(); }); },
       nullptr, 17, "E14", "", "196 characters, layout has 197"},
      {"line one character long", [] { return Edit(samples::Cotepe(2), "E15", [](std::string& s) { s += "0"; }); },
       nullptr, 19, "E15", "", "274 characters, layout has 273"},
      {"letter in a number field",
       [] { return Edit(samples::Cotepe(2), "E14", [](std::string& s) { Put(s, 60, "A"); }); }, nullptr, 17,
       "E14", "COO", "not all digits"},
      {"date 20240231", [] { return Edit(samples::Cotepe(2), "E12", [](std::string& s) { Put(s, 68, "20240231"); }); },
       nullptr, 12, "E12", "movement date", "not a valid date"},
      {"time 256000", [] { return Edit(samples::Cotepe(1), "E12", [](std::string& s) { Put(s, 81, "256000"); }); },
       nullptr, 12, "E12", "emission time", "not a valid time"},
      {"bare LF", [] { return samples::Cotepe(2); },
       [](const stSample& s) {
         std::string b = s.Bytes();
         b.erase(b.find("\r\nE04"), 1);
         return b;
       },
       3, "", "", "bare LF"},
      {"E13 before E12",
       [] {
         stSample s = samples::Cotepe(2);
         std::swap(s.lines[12], s.lines[13]);  // second E12 and first E13
         return s;
       },
       nullptr, 14, "E12", "register", "out of order"},
      {"E01 twice",
       [] {
         stSample s = samples::Cotepe(2);
         s.lines.insert(s.lines.begin() + 2, s.lines[0]);
         return s;
       },
       nullptr, 3, "E01", "register", "E01 more than once"},
      {"letter in the MF-additional column",
       [] { return Edit(samples::Cotepe(1), "E05", [](std::string& s) { Put(s, 24, "A"); }); }, nullptr, 5, "E05",
       "MF letter", "MF-additional column not blank"},
      {"E22 in a version-1 file",
       [] {
         stSample s = samples::Cotepe(1);
         s.lines.push_back(samples::Cotepe(2).lines.back());
         return s;
       },
       nullptr, 29, "E22", "register", "E22 in a version-1 file"},
      {"E12 CRZ not ascending",
       [] { return Edit(samples::Cotepe(2), "E12", [](std::string& s) { Put(s, 47, "000014"); }); }, nullptr, 13,
       "E12", "CRZ", "ascending CRZ"},
      {"PAF register with no line",
       [] {
         stSample s = samples::Paf();
         s.lines.erase(s.lines.begin() + static_cast<long>(s.Find("R06")));
         return s;
       },
       nullptr, 0, "R06", "", "no line of this register"},
      {"R06 of RZ", [] { return Edit(samples::Paf(), "R06", [](std::string& s) { Put(s, 69, "RZ"); }); }, nullptr, 9,
       "R06", "denomination", "no R06 line"},
      {"R02 out of reduction-number order",
       [] {
         stSample s = samples::Paf();
         std::swap(s.lines[1], s.lines[2]);
         return s;
       },
       nullptr, 3, "R02", "CRZ", "reduction-number order"},
      {"PAF letter column", [] { return Edit(samples::Paf(), "R07", [](std::string& s) { Put(s, 24, "1"); }); },
       nullptr, 10, "R07", "MF letter", "letter not blank or A to Z"},
      {"PAF notice with a line end", [] { return samples::Paf(); },
       [](const stSample&) { return samples::kPafNoData + "\r\n"; }, 1, "", "", "no-data notice"},
      {"125-character Sintegra record",
       [] { return Edit(samples::Sintegra(), "60A", [](std::string& s) { s.pop_back(); }); }, nullptr, 4, "60A", "",
       "125 characters, layout has 126"},
      {"record 90 counts disagree",
       [] { return Edit(samples::Sintegra(), "90", [](std::string& s) { Put(s, 33, "00000009"); }); }, nullptr, 13,
       "90", "count 60", "says 9, the file has 8"},
      {"60A of 0",
       [] { return Edit(samples::Sintegra(), "60A", [](std::string& s) { Put(s, 36, "000000000000"); }); }, nullptr,
       4, "60A", "value", "60A of value 0"},
      {"60R out of byte order",
       [] {
         stSample s = samples::Sintegra();
         std::swap(s.lines[8], s.lines[9]);
         return s;
       },
       nullptr, 10, "60R", "code", "ascending byte order"},
      {"60R months out of order",
       [] { return Edit(samples::Sintegra(), "60R", [](std::string& s) { Put(s, 4, "122099"); }); }, nullptr, 10,
       "60R", "month", "months not in ascending order"},
      {"Sintegra 60M after 60R",
       [] {
         stSample s = samples::Sintegra();
         s.lines.insert(s.lines.begin() + 10, s.lines[2]);
         return s;
       },
       nullptr, 11, "60M", "register", "out of order"},
      {"SPED amount 1,5",
       [] { return Edit(samples::Sped(), "|C405|", [](std::string& s) { s.replace(s.find("123,45"), 6, "1,5"); }); },
       nullptr, 2, "C405", "gross sales", "amount not -?digits,dd"},
      {"SPED amount -1,-50",
       [] { return Edit(samples::Sped(), "|C410|", [](std::string& s) { s.replace(s.find("0,50"), 4, "-1,-50"); }); },
       nullptr, 3, "C410", "PIS", "amount not -?digits,dd"},
      {"SPED field too many", [] { return Edit(samples::Sped(), "|C410|", [](std::string& s) { s += "0,00|"; }); },
       nullptr, 3, "C410", "", "3 fields, the register has 2"},
      {"SPED date 31022024",
       [] { return Edit(samples::Sped(), "|C405|", [](std::string& s) { s.replace(6, 8, "31022024"); }); }, nullptr,
       2, "C405", "date", "not a valid date"},
      {"C460 before C400",
       [] {
         stSample s = samples::Sped();
         s.lines.insert(s.lines.begin(), s.lines[10]);
         return s;
       },
       nullptr, 1, "C460", "register", "C460 before C400"},
      {"C470 after C490",
       [] {
         stSample s = samples::Sped();
         s.lines.insert(s.lines.begin() + 15, s.lines[8]);
         return s;
       },
       nullptr, 16, "C470", "register", "outside a reduction"},
      {"C470 of a cancelled coupon",
       [] {
         stSample s = samples::Sped();
         // Index 11 is right behind coupon 103, the cancelled one, so the inserted item falls
         // under it.
         s.lines.insert(s.lines.begin() + 11, s.lines[8]);
         return s;
       },
       nullptr, 12, "C470", "register", "cancelled coupon"},
      {"XML raw ampersand",
       [] {
         return Edit(samples::Xml(), "<estabelecimento", [](std::string& s) { s.replace(s.find("&amp;"), 5, "&"); });
       },
       nullptr, 3, "estabelecimento", "razaoSocial", "raw '&'"},
      {"XML missing attribute",
       [] { return Edit(samples::Xml(), "<cupomFiscal", [](std::string& s) { s.replace(s.find(" ccf=\"55\""), 9, ""); }); },
       nullptr, 2, "cupomFiscal", "ccf", "missing attribute"},
      {"XML attributes out of order",
       [] {
         // The blank in the prefix keeps "<pagamentos" from matching. Both attributes stay present
         // and well formed, and the field reported is descricao, which should have come first.
         return Edit(samples::Xml(), "<pagamento ", [](std::string& s) {
           s = "<pagamento valor=\"20,00\" descricao=\"DINHEIRO\"/>";
         });
       },
       nullptr, 16, "pagamento", "descricao", "out of order"},
      {"XML one blank before dataMovimento",
       [] { return Edit(samples::Xml(), "<cupomFiscal", [](std::string& s) { s.replace(s.find("  data"), 2, " "); }); },
       nullptr, 2, "cupomFiscal", "", "2 blank(s) expected"},
      {"XML line feed after </mfd>", [] { return samples::Xml(); },
       [](const stSample& s) { return s.Bytes() + "\r\n"; }, 36, "mfd", "", "after </mfd>"},
      {"XML cancelado not a boolean",
       [] { return Edit(samples::Xml(), "<item ", [](std::string& s) { s.replace(s.find("false"), 5, "no"); }); },
       nullptr, 5, "item", "cancelado", "not \"true\" or \"false\""},
      {"XML element out of place",
       [] {
         stSample s = samples::Xml();
         std::swap(s.lines[11], s.lines[14]);  // pagamentos where subTotal belongs
         return s;
       },
       nullptr, 12, "pagamentos", "", "<subTotal> expected here"},
      {"zero byte in a text field",
       [] { return Edit(samples::Cotepe(1), "E02", [](std::string& s) { s[80] = '\0'; }); }, nullptr, 2, "", "",
       "zero byte"},
      {"byte undefined in Windows-1252",
       [] { return Edit(samples::Paf(), "R05", [](std::string& s) { s[80] = '\x81'; }); }, nullptr, 7, "", "",
       "byte 0x81 undefined"},
  };
  return s_faults;
}

// A row passes when at least one finding matches it. Further findings are accepted, since one
// change can break several rules. EXPECT lets the remaining rows run after a failure.
TEST(RegcheckFaults, EachSeededFaultIsFoundWhereItIs) {
  for (const auto& fault : Faults()) {
    stSample sample = fault.make();
    std::string sBytes = fault.bytes ? fault.bytes(sample) : sample.Bytes();
    regcheck::stOptions options;
    options.sFileName = "sample";
    regcheck::stCheckResult result = regcheck::CheckBytes(sample.kind, sBytes, options);
    bool bFound = false;
    for (const auto& finding : result.findings) {
      bFound = bFound || (finding.iLine == fault.iLine && finding.sRegister == fault.pszRegister &&
                          finding.sField == fault.pszField && finding.sRule.find(fault.pszRule) != std::string::npos);
    }
    EXPECT_TRUE(bFound) << fault.pszName << ": want line " << fault.iLine << " " << fault.pszRegister << " ("
                        << fault.pszField << ") " << fault.pszRule << "\ngot:\n" << result.FindingsText();
  }
}

// Garbage is findings, never a crash: every prefix of a good file, random bytes, single-byte
// mutations, a huge line.
TEST(RegcheckFaults, GarbageGivesFindingsNotACrash) {
  const samples::stSample all[] = {samples::Cotepe(2), samples::Paf(), samples::Sintegra(), samples::Sped(),
                                   samples::Xml()};
  // The fixed seed makes a failure repeatable. The generator runs on from sample to sample, so the
  // formats get different noise.
  uint32_t uSeed = 12345;
  for (const auto& sample : all) {
    std::string sBytes = sample.Bytes();
    // Cuts at 0, 97, 194 bytes and so on, below the full length. The results are dropped because
    // returning at all is what is tested.
    for (size_t n = 0; n < sBytes.size(); n += 97) {
      (void)regcheck::CheckBytes(sample.kind, std::string_view(sBytes).substr(0, n));
    }
    std::string sNoise(3000, '\0');
    for (char& c : sNoise) {
      uSeed = uSeed * 1103515245u + 12345u;
      c = static_cast<char>(uSeed >> 16);
    }
    EXPECT_FALSE(regcheck::CheckBytes(sample.kind, sNoise).bClean());
    // Single-byte mutations anywhere: each is read to the end (the sanitizer build watches).
    for (int i = 0; i < 300; ++i) {
      // Starts again from the good file, so mutations do not pile up. The new byte can equal the
      // old one and leave the file good, which is why no finding is demanded.
      std::string sMutated = sBytes;
      uSeed = uSeed * 1103515245u + 12345u;
      size_t nAt = (uSeed >> 8) % sMutated.size();
      static const char kBytes[] = {'\0', '\r', '\n', '<', '&', '"', '|', ' ', '9', 'E', '\x81', '\xFF'};
      sMutated[nAt] = kBytes[(uSeed >> 4) % sizeof kBytes];
      (void)regcheck::CheckBytes(sample.kind, sMutated);
      (void)regcheck::CompareBytes(sample.kind, sMutated, sBytes);
    }
    // Keeps the first three characters, such as E01 or |C4, so the line begins like its format
    // before 10000 nines overrun the width.
    regcheck::stCheckResult longLine =
        regcheck::CheckBytes(sample.kind, sample.lines[0].substr(0, 3) + std::string(10000, '9') + "\r\n");
    EXPECT_FALSE(longLine.bClean());
  }
  // A file with no lines must not pass as one with no faults.
  EXPECT_FALSE(regcheck::CheckBytes(eKind::kCotepe, "").bClean());
}

}  // namespace
}  // namespace norvane::test
