// Hand-made sample files typed field by field from the register layouts, never produced by a
// writer. Each line is spelled out with its own widths (L: left-aligned text, R: right-aligned,
// Z: zero-padded number), so a checker table that disagrees with them shows up as a finding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/regcheck/regcheck.h"

namespace norvane::test::samples {

// Gives exactly n characters: short text is filled with blanks, long text loses its end. Later
// columns therefore stay in place whatever the value.
inline std::string L(const std::string& s, size_t n) { return (s + std::string(n, ' ')).substr(0, n); }
inline std::string R(const std::string& s, size_t n) {
  return s.size() >= n ? s.substr(0, n) : std::string(n - s.size(), ' ') + s;
}
// Keeps the last n digits when the number is too long, where L and R keep the first n characters.
// Z(55, 6) gives "000055". The value must not be negative, since the sign would end up behind the
// zeros.
inline std::string Z(int64_t ll, size_t n) {
  std::string s = std::to_string(ll);
  return s.size() >= n ? s.substr(s.size() - n) : std::string(n - s.size(), '0') + s;
}
inline std::string Blanks(size_t n) { return std::string(n, ' '); }

struct stSample {
  regcheck::eKind kind;
  // Without line ends, so lines[i] is line i + 1 of the file. The fault table relies on these
  // positions.
  std::vector<std::string> lines;
  bool bLastLineBare = false;  // XML: no line end after the last line

  std::string Bytes() const {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
      s += lines[i];
      if (!(bLastLineBare && i + 1 == lines.size())) s += "\r\n";
    }
    return s;
  }
  // Index of the first line that begins with the text.
  size_t Find(const std::string& sPrefix) const {
    for (size_t i = 0; i < lines.size(); ++i) {
      // A line shorter than the prefix compares as unequal and does not throw. With no match the
      // result is lines.size(), which callers must not use as an index unchecked.
      if (lines[i].compare(0, sPrefix.size(), sPrefix) == 0) return i;
    }
    return lines.size();
  }
};

// Exactly 20 characters, the full width of the serial field. The SPED sample spells out the serial
// and model again, and the XML sample the CNPJ and IE, so a change here has to be repeated there.
inline const std::string kSerial = "BE091210100011223344";
inline const std::string kModel = "FS700";
inline const std::string kCnpj = "12345678000190";
inline const std::string kIe = "111222333444";

// Ato COTEPE, every register E01 to E21 (E22 in version 2), with an extended E14 in version 2.
inline stSample Cotepe(int iVersion) {
  const size_t c = iVersion == 2 ? 9 : 6;  // counters COO, CCF, GNF, GRG
  // 41 characters, columns 4 to 44 of a line. The blank between serial and model is column 24, the
  // MF letter, which a fault row overwrites.
  const std::string head = L(kSerial, 20) + " " + L(kModel, 20);
  stSample s{regcheck::eKind::kCotepe, {}};
  auto& v = s.lines;
  // Takes just the serial and the blank from head, because here type and brand stand between
  // serial and model. CRZ 12 to 13 and the two dates match the E12 lines below. The line is 166
  // characters in both versions; the layout text at its end is what differs.
  v.push_back("E01" + head.substr(0, 21) + L("ECF-IF", 7) + L("KORVA", 20) + L(kModel, 20) +
              L("01.02.03", 10) + R("20240105", 8) + R("093000", 6) + R("001", 3) + R(kCnpj, 14) + "TDM" +
              Z(12, 6) + Z(13, 6) + "20240110" + "20240211" + "04.06.00" +
              (iVersion == 2 ? "AC1704 02.00.00" : "AC1704 01.00.00"));
  // Accented letters are single Windows-1252 bytes, \xC3 here. In UTF-8 they would take two bytes
  // and move the columns after them.
  v.push_back("E02" + head + L(kCnpj, 14) + L(kIe, 14) + L("MERCADO BOA VISTA LTDA", 40) +
              L("RUA DAS FLORES 100 CENTRO S\xC3O PAULO SP", 120) + L("20240105", 8) + L("093000", 6) +
              L("000001", 6) + L("000000001234567890", 18) + R("01", 2));
  v.push_back("E03" + head + R("01", 2) + R("20240105", 8) + R("093000", 6) + R("1", 14) + R("2", 14) + R("3", 18));
  v.push_back("E04" + head + R("01", 2) + R("20240105", 8) + R("093000", 6) + R(kCnpj, 14) + L(kIe, 14) +
              R("000001", 6) + R("000000000000000000", 18));
  v.push_back("E05" + head + R(kCnpj, 14) + R("20240105", 8) + R("093000", 6) + R("CODEWORD01", 10));
  v.push_back("E06" + head + R(kCnpj, 14) + R("20240105", 8) + R("093000", 6) + L("R$", 4));
  v.push_back("E07" + head + L("01.02.03", 10) + R("20240105", 8));
  v.push_back("E08" + head + R("00000000000000", 14) + L("", 20));
  if (iVersion == 2) {
    // The longer E09 of 79 characters; version 1 has the plain 65, so the two samples cover both
    // forms.
    v.push_back("E09" + head + R("000001", 6) + R("20240105", 8) + R("090000", 6) + "1" + " " + R("0000", 4) +
                R("000000000", 9));
  } else {
    v.push_back("E09" + head + R("000001", 6) + R("20240105", 8) + R("090000", 6) + "1");
  }
  v.push_back("E10" + head + R("000001", 6) + R("20240105", 8) + Z(1, c) + Z(103, c) + R(kCnpj, 14));
  v.push_back("E11" + head + L("000001", 6) + L("000013", 6) + Z(105, c) + Z(7, c) + Z(55, c) + L("000000", 6) +
              L("000000", 6) + Z(2, c) + L("000000", 6) + L("000001", 6) + L("000000001234567890", 18) +
              L("20240211", 8) + L("180000", 6));
  // COO 104 and the time 220000 come back in the RZ line of E16, which records the same reduction.
  v.push_back("E12" + head + R("01", 2) + R("000012", 6) + Z(104, c) + R("000001", 6) + R("20240110", 8) +
              R("20240110", 8) + R("220000", 6) + R("00000000012345", 14) + "N");
  v.push_back("E12" + head + R("01", 2) + R("000013", 6) + Z(105, c) + R("000001", 6) + R("20240211", 8) +
              R("20240211", 8) + R("221500", 6) + R("00000000005000", 14) + " ");
  // The E13 lines name their reduction by CRZ: two totalisers for 12 and one for 13. Values are in
  // cents, so 10000 is 100.00.
  v.push_back("E13" + head + R("01", 2) + R("000012", 6) + L("01T1800", 7) + R("0000000010000", 13));
  v.push_back("E13" + head + R("01", 2) + R("000012", 6) + L("Can-T", 7) + R("0000000000500", 13));
  v.push_back("E13" + head + R("01", 2) + R("000013", 6) + L("F1", 7) + R("0000000005000", 13));
  // The amounts add up: 1500 less a discount of 100 gives 1400 net.
  const std::string e14 = "E14" + head + R("01", 2) + Z(55, c) + Z(101, c) + R("20240110", 8) + Z(1500, 14) +
                          Z(100, 13) + "V" + Z(0, 13) + "V" + Z(1400, 14) + "N" + Z(0, 13) + "D" +
                          L("JO\xC3O DA SILVA", 40) + Z(12345678909LL, 14);
  v.push_back(e14);
  // A cancelled coupon with a surcharge, 800 + 50 = 850. It is the extended form in both versions:
  // 835 characters with two texts in version 1, 885 with the third in version 2.
  v.push_back("E14" + head + R("01", 2) + Z(56, c) + Z(103, c) + R("20240110", 8) + Z(800, 14) + Z(0, 13) + "P" +
              Z(50, 13) + "V" + Z(850, 14) + "S" + Z(0, 13) + "A" + L("", 40) + Z(0, 14) +
              L("PRIMEIRO TEXTO", 560) + L("SEGUNDO TEXTO", 84) + (iVersion == 2 ? L("TERCEIRO", 44) : ""));
  // Quantity has three decimals and price two, as the last two digits say: 2.000 at 7.50 gives
  // 15.00, written 1500.
  v.push_back("E15" + head + L("01", 2) + Z(101, c) + Z(55, c) + L("001", 3) + L("7891234567890", 14) +
              L("ARROZ TIPO 1 5KG", 100) + Z(2000, 7) + L("UN", 3) + Z(750, 8) + Z(0, 8) + Z(0, 8) + Z(1500, 14) +
              L("01T1800", 7) + "N" + Z(0, 7) + Z(0, 13) + Z(0, 13) + "A" + "3" + "2");
  // Partly cancelled: 1.000 at 1.00 is 1.00, of which 0.500 worth 0.50 is cancelled, leaving a net
  // total of 50 cents.
  v.push_back("E15" + head + L("01", 2) + Z(101, c) + Z(55, c) + L("002", 3) + L("10", 14) +
              L("FEIJ\xC3O PRETO", 100) + Z(1000, 7) + L("KG", 3) + Z(100, 8) + Z(0, 8) + Z(0, 8) + Z(50, 14) +
              L("01T1800", 7) + "P" + Z(500, 7) + Z(50, 13) + Z(0, 13) + "T" + "3" + "2");
  v.push_back("E16" + head + L("01", 2) + Z(100, c) + Z(0, c) + Z(0, c) + Z(0, 4) + Z(12, 6) + R("LX", 2) +
              L("20240110", 8) + L("080000", 6));
  v.push_back("E16" + head + L("01", 2) + Z(104, c) + Z(0, c) + Z(0, c) + Z(0, 4) + Z(12, 6) + R("RZ", 2) +
              L("20240110", 8) + L("220000", 6));
  v.push_back("E17" + head + R("01", 2) + R("000012", 6) + L("RECARGA", 15) + R("0000000001000", 13));
  v.push_back("E18" + head + R("01", 2) + R("000012", 6) + L("DINHEIRO", 15) + R("0000000002000", 13));
  v.push_back("E19" + head + R("01", 2) + Z(102, c) + Z(7, c) + R("20240110", 8) + Z(1000, 14) + Z(0, 13) + "V" +
              Z(0, 13) + "V" + Z(1000, 14) + "N" + Z(0, 13) + " " + L("", 40) + Z(0, 14));
  v.push_back("E20" + head + L("01", 2) + Z(102, c) + Z(7, c) + L("001", 3) + L("RECARGA", 15) + Z(1000, 13) +
              Z(0, 13) + Z(0, 13) + Z(1000, 13) + "N" + Z(0, 13));
  v.push_back("E21" + head + R("01", 2) + Z(101, c) + Z(55, c) + Z(0, c) + L("DINHEIRO", 15) + Z(2000, 13) + "N" +
              Z(0, 13));
  v.push_back("E21" + head + R("01", 2) + Z(101, c) + Z(55, c) + Z(0, c) + L("CARTAO", 15) + Z(500, 13) + "P" +
              Z(100, 13));
  // Does not use head, since E22 has no blank between serial and model: 3 + 20 + 20 puts the
  // sequence number at column 44. It must stay the last line, because a fault row takes it with
  // lines.back().
  if (iVersion == 2) v.push_back("E22" + L(kSerial, 20) + L(kModel, 20) + R("0001", 4) + R("20240211", 8));
  return s;
}

// One output of the splitter: E01 names CRZ 12 twice and its date twice; fillers for the
// registers the input lacked, in the splitter's zeros-and-blanks form.
inline stSample CotepeSplit() {
  const std::string head = L(kSerial, 20) + " " + L(kModel, 20);
  stSample s{regcheck::eKind::kCotepe, {}};
  auto& v = s.lines;
  v.push_back("E01" + head.substr(0, 21) + L("ECF-IF", 7) + L("KORVA", 20) + L(kModel, 20) + L("01.02.03", 10) +
              R("20240105", 8) + R("093000", 6) + R("001", 3) + R(kCnpj, 14) + "MFD" + Z(12, 6) + Z(12, 6) +
              "20240110" + "20240110" + "04.06.00" + "AC1704 01.00.00");
  v.push_back("E02" + head + L(kCnpj, 14) + L(kIe, 14) + L("MERCADO BOA VISTA LTDA", 40) + L("RUA DAS FLORES", 120) +
              L("20240105", 8) + L("093000", 6) + L("000001", 6) + L("000000001234567890", 18) + R("01", 2));
  // The filler keeps the 112 characters of a real E04: zeros for the user number, blanks for date
  // and time, zeros for the CNPJ, blanks for the IE, and 24 zeros for the last two fields (6 +
  // 18).
  v.push_back("E04" + head + std::string(2, '0') + Blanks(14) + std::string(14, '0') + Blanks(14) +
              std::string(24, '0'));
  v.push_back("E12" + head + R("01", 2) + R("000012", 6) + Z(104, 6) + R("000001", 6) + R("20240110", 8) +
              R("20240110", 8) + R("220000", 6) + R("00000000012345", 14) + "N");
  v.push_back("E13" + head + std::string(8, '0') + Blanks(7) + std::string(13, '0'));
  v.push_back("E14" + head + R("01", 2) + Z(55, 6) + Z(101, 6) + R("20240110", 8) + Z(1500, 14) + Z(100, 13) + "V" +
              Z(0, 13) + "V" + Z(1400, 14) + "N" + Z(0, 13) + "D" + L("", 40) + Z(0, 14));
  // The 20 zeros cover the user number and three 6-digit counters (2 + 18). The payment means and
  // the reversal mark are blank, the two amounts zeros.
  v.push_back("E21" + head + std::string(20, '0') + Blanks(15) + std::string(13, '0') + " " + std::string(13, '0'));
  return s;
}

inline stSample Paf() {
  // Includes the user number, unlike the head in Cotepe, so the fields after it start at column
  // 47.
  const std::string head = L(kSerial, 20) + " " + L(kModel, 20) + "01";
  stSample s{regcheck::eKind::kPaf, {}};
  auto& v = s.lines;
  // The literal is split after \xC1 because a hex escape takes in as many hex digits as follow,
  // and the C of the next part is one.
  v.push_back("R01" + L(kSerial, 20) + " " + L("ECF-IF", 7) + L("KORVA", 20) + L(kModel, 20) + L("01.02.03", 10) +
              R("20240105", 8) + R("093000", 6) + R("001", 3) + R(kCnpj, 14) + R(kIe, 14) +
              R("98765432000155", 14) + R("ISENTO", 14) + R("12345", 14) + L("SOFTHOUSE SISTEMAS LTDA", 40) +
              L("CAIXA F\xC1" "CIL", 40) + L("2.1.0", 10) + L("0123456789ABCDEF0123456789ABCDEF", 32) +
              "20240110" + "20240211" + L("0109", 4));
  v.push_back("R02" + head + "000012" + "000104" + "000001" + "20240110" + "20240110" + "220000" +
              "00000000012345" + "N");
  // A reduction known just by CRZ and movement date. The other fields are blank at full width,
  // which keeps the line at 101 characters.
  v.push_back("R02" + L(kSerial, 20) + " " + L(kModel, 20) + "  " + "000013" + Blanks(6) + Blanks(6) + "20240211" +
              Blanks(8) + Blanks(6) + Blanks(14) + " ");
  v.push_back("R03" + head + "000012" + L("01T1800", 7) + R("0000000010000", 13));
  v.push_back("R03" + head + "000012" + L("Can-T", 7) + R("0000000000500", 13));
  v.push_back("R04" + head + Z(55, 6) + Z(101, 6) + "20240110" + Z(1500, 14) + Z(100, 13) + "V" + Z(0, 13) + "V" +
              Z(1400, 14) + "N" + Z(0, 13) + "D" + L("JO\xC3O DA SILVA", 40) + "00012345678909");
  // One column longer than the version-1 E15 (268 against 267): rounding and production have a
  // column each, 265 and 266.
  v.push_back("R05" + head + Z(101, 6) + Z(55, 6) + "001" + L("7891234567890", 14) + L("ARROZ TIPO 1 5KG", 100) +
              Z(2000, 7) + L("UN", 3) + Z(750, 8) + Z(0, 8) + Z(0, 8) + Z(1500, 14) + L("01T1800", 7) + "N" +
              Z(0, 7) + Z(0, 13) + Z(0, 13) + "T" + "T" + "3" + "2");
  v.push_back("R05" + head + Z(101, 6) + Z(55, 6) + "002" + L("10", 14) + L("P\xC3O CASEIRO", 100) + Z(1000, 7) +
              L("KG", 3) + Z(100, 8) + Z(0, 8) + Z(0, 8) + Z(50, 14) + L("01T1800", 7) + "P" + Z(500, 7) +
              Z(50, 13) + Z(0, 13) + "T" + "P" + "3" + "2");
  v.push_back("R06" + head + Z(106, 6) + Z(8, 6) + Z(1, 6) + Z(0, 4) + "RG" + L("20240110", 8) + L("150000", 6));
  v.push_back("R07" + head + Z(101, 6) + Z(55, 6) + Z(0, 6) + L("DINHEIRO", 15) + Z(2000, 13) + "N" + Z(0, 13));
  return s;
}

inline const std::string kPafNoData = "N\xE3o existe jornada fiscal no intervalo solicitado.";

inline stSample Sintegra() {
  stSample s{regcheck::eKind::kSintegra, {}};
  auto& v = s.lines;
  v.push_back("10" + Z(12345678000190LL, 14) + L(kIe, 14) + L("MERCADO BOA VISTA LTDA", 35) +
              L("S\xC3O PAULO", 30) + "SP" + Z(1133334444LL, 10) + "20240101" + "20240131" + "331");
  v.push_back("11" + L("RUA DAS FLORES", 34) + Z(100, 5) + L("LOJA 2", 22) + L("CENTRO", 15) + Z(1234567, 8) +
              L("MARIA SOUZA", 28) + Z(1133335555LL, 12));
  v.push_back("60M" + std::string("20240110") + L(kSerial, 20) + "001" + "2D" + Z(100, 6) + Z(104, 6) + Z(12, 6) +
              Z(1, 3) + Z(12345, 16) + Z(1234567890LL, 16) + Blanks(37));
  v.push_back("60A" + std::string("20240110") + L(kSerial, 20) + L("1800", 4) + Z(10000, 12) + Blanks(79));
  v.push_back("60A" + std::string("20240110") + L(kSerial, 20) + L("CANC", 4) + Z(500, 12) + Blanks(79));
  v.push_back("60D" + std::string("20240110") + R(kSerial, 20) + L("10", 14) + Z(2000, 13) + Z(1500, 16) +
              Z(1500, 16) + L("1800", 4) + Z(270, 13) + Blanks(19));
  // Item values agree across the records: 1500 at 18% is a tax of 270, and for the second item 100
  // gives 18.
  v.push_back("60I" + std::string("20240110") + L(kSerial, 20) + "2D" + Z(101, 6) + Z(1, 3) + L("10", 14) +
              Z(2000, 13) + Z(750, 13) + Z(1500, 12) + L("1800", 4) + Z(270, 12) + Blanks(16));
  v.push_back("60I" + std::string("20240110") + L(kSerial, 20) + "2D" + Z(101, 6) + Z(2, 3) + L("2", 14) +
              Z(1000, 13) + Z(100, 13) + Z(100, 12) + L("1800", 4) + Z(18, 12) + Blanks(16));
  v.push_back("60R" + std::string("012024") + L("10", 14) + Z(2000, 13) + Z(1500, 16) + Z(1500, 16) + L("1800", 4) +
              Blanks(54));
  // Code 2 comes after code 10 because the 60R lines of a month are sorted by bytes, not by
  // number.
  v.push_back("60R" + std::string("012024") + L("2", 14) + Z(1000, 13) + Z(100, 16) + Z(100, 16) + L("1800", 4) +
              Blanks(54));
  v.push_back("75" + std::string("20240110") + "20240110" + L("10", 14) + Blanks(8) + L("ARROZ TIPO 1 5KG", 53) +
              L("UN", 6) + Z(0, 5) + Z(1800, 4) + Z(0, 5) + Z(0, 13));
  v.push_back("75" + std::string("20240110") + "20240110" + L("2", 14) + Blanks(8) + L("FEIJ\xC3O PRETO", 53) +
              L("KG", 6) + Z(0, 5) + Z(1800, 4) + Z(0, 5) + Z(0, 13));
  // Counts 8 records of type 60 and 2 of type 75. The 13 under 99 is the number of lines in the
  // file, with records 10, 11 and this one included, so adding a line means changing it.
  v.push_back("90" + Z(12345678000190LL, 14) + L(kIe, 14) + "60" + Z(8, 8) + "75" + Z(2, 8) + "99" + Z(13, 8) +
              Blanks(65) + "1");
  return s;
}

// Fault rows address these lines by index, such as lines[8] for the first C470 and lines[10] for
// the cancelled C460. A record inserted before them makes those rows copy the wrong line.
inline stSample Sped() {
  // Two reductions. The grand total moves on by the gross sales of the second: 12345678,90 + 14,50
  // = 12345693,40. The first C490 sums the items of its rate, 15,00 + 0,50 = 15,50, with tax of
  // 18% = 2,79. Coupon 103 has code 02 and no items, and its fields after the number are empty.
  return {regcheck::eKind::kSped,
          {"|C400|2D|FS700|BE091210100011223344|1|",
           "|C405|10012024|1|12|104|12345678,90|123,45|",
           "|C410|0,50|1,00|",
           "|C420|01T1800|100,00|1||",
           "|C425|10|2,000|UN|15,00|0,75|1,50|",
           "|C425|2|1,000|KG|0,50|0,02|0,05|",
           "|C420|Can-T|5,00|||",
           "|C460|2D|00|101|10012024|14,00|0,70|1,40|12345678909|JO\xC3O DA SILVA|",
           "|C470|10|2,000|0,000|UN|15,00|000|5102|18,00|0,75|1,50|",
           "|C470|2|1,000|0,500|KG|0,50|000|5102|18,00|0,02|0,05|",
           "|C460|2D|02|103|||||||",
           "|C460|2D|00|104|||||||",
           "|C470|7|1,000|0,000|UN|0,00|060|5405|0,00|0,00|0,00|",
           "|C490|000|5102|18,00|15,50|15,50|2,79||",
           "|C490|060|5405|0,00|0,00|0,00|0,00||",
           "|C495|18,00|10|2,000|0,000|UN|15,00|1,00|0,00|0,00|15,00|2,70|0,00|0,00|0,00|",
           "|C495|18,00|2|1,000|0,500|KG|0,50|0,00|0,50|0,00|0,50|0,09|0,00|0,00|0,00|",
           "|C405|11012024|1|13|110|12345693,40|14,50|",
           "|C420|F1|14,50|||",
           "|C490|060|5405|0,00|14,50|0,00|0,00||"}};
}

inline stSample Xml() {
  // The two blanks before dataMovimento are required, and a fault row removes one. In the first
  // coupon 14,50 less 0,50 is 14,00, so 20,00 paid gives 6,00 change; in the second 6,25% of 8,00
  // adds 0,50. The message block appears in the first coupon alone. The closing true sets
  // bLastLineBare, so the file ends right at </mfd>.
  return {regcheck::eKind::kXml,
          {"<mfd>",
           "<cupomFiscal cancelado=\"false\" dataHoraEmissao=\"10/01/2024 10:15:30\" ccf=\"55\" coo=\"101\"  "
           "dataMovimento=\"10/01/2024\" ecf=\"001\" loja=\"0001\">",
           "<estabelecimento razaoSocial=\"SILVA &amp; FILHOS LTDA\" endereco=\"RUA DAS FLORES 100\" "
           "cnpj=\"12345678000190\" ie=\"111222333444\" im=\"12345\"/>",
           "<itens>",
           "<item cancelado=\"false\" seq=\"1\" codigo=\"7891234567890\" descricao=\"ARROZ TIPO 1 5KG\" "
           "quantidade=\"2,000\" unidade=\"UN\" valorUnitario=\"7,500\" tributacao=\"01T1800\" "
           "valorTotal=\"15,000\" valorLiquido=\"15,000\">",
           "<acrescimo tipo=\"$\" valorAcrescimo=\"0,50\" valorAcrescido=\"0,50\"/>",
           "<desconto tipo=\"%\" valorDesconto=\"10,00\" valorDescontado=\"1,50\"/>",
           "</item>",
           "<item cancelado=\"true\" seq=\"2\" codigo=\"10\" descricao=\"FEIJ\xC3O &quot;PRETO&quot;\" "
           "quantidade=\"0,500\" unidade=\"KG\" valorUnitario=\"1,00\" tributacao=\"01T1800\" "
           "valorTotal=\"1,000\" valorLiquido=\"0,500\">",
           "</item>",
           "</itens>",
           "<subTotal valorBruto=\"14,50\" valorLiquido=\"14,00\">",
           "<desconto tipo=\"$\" valorDesconto=\"0,50\" valorDescontado=\"0,50\"/>",
           "</subTotal>",
           "<pagamentos troco=\"6,00\">",
           "<pagamento descricao=\"DINHEIRO\" valor=\"20,00\"/>",
           "</pagamentos>",
           "<mensagemPromocional>",
           "VOLTE SEMPRE",
           "PROMO\xC7\xC3O &lt;CAF\xC9&gt; 2 POR 1",
           "</mensagemPromocional>",
           "</cupomFiscal>",
           "<cupomFiscal cancelado=\"true\" dataHoraEmissao=\"10/01/2024 11:00:00V\" ccf=\"56\" coo=\"103\"  "
           "dataMovimento=\"10/01/2024\" ecf=\"001\" loja=\"0001\">",
           "<estabelecimento razaoSocial=\"SILVA &amp; FILHOS LTDA\" endereco=\"RUA DAS FLORES 100\" "
           "cnpj=\"12345678000190\" ie=\"111222333444\" im=\"12345\"/>",
           "<itens>",
           "<item cancelado=\"false\" seq=\"1\" codigo=\"10\" descricao=\"FEIJ\xC3O PRETO\" quantidade=\"1,000\" "
           "unidade=\"KG\" valorUnitario=\"8,00\" tributacao=\"01T1800\" valorTotal=\"8,000\" "
           "valorLiquido=\"8,000\">",
           "</item>",
           "</itens>",
           "<subTotal valorBruto=\"8,00\" valorLiquido=\"8,50\">",
           "<acrescimo tipo=\"%\" valorAcrescimo=\"6,25\" valorAcrescido=\"0,50\"/>",
           "</subTotal>",
           "<pagamentos troco=\"0,00\">",
           "<pagamento descricao=\"CART\xC3O\" valor=\"8,50\"/>",
           "</pagamentos>",
           "</cupomFiscal>",
           "</mfd>"},
          true};
}

}  // namespace norvane::test::samples
