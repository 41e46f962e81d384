// The detail-tape dump builder against byte tables typed from the format, and its ledger
// against a day worked out by hand.
#include "support/mfd_dump_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "support/build_paths.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Takes ints so that values above 0x7F can be listed without a cast, and builds the string byte by
// byte, so embedded zeros stay in it where a string literal would end at the first one.
Bytes B(std::initializer_list<int> bytes) {
  Bytes s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// Used on both sides of a comparison so that a failure prints readable bytes. Walking the string
// as unsigned char keeps 0xC8 from being sign-extended and printed as FFFFFFC8; the four-byte
// buffer holds exactly two digits, the space and the terminator.
std::string Hex(const Bytes& s) {
  std::string out;
  char buf[4];
  for (unsigned char c : s) { std::snprintf(buf, sizeof buf, "%02X ", c); out += buf; }
  return out;
}

// Reads a 16-bit value low byte first, so the bytes 3F 02 give 575. The caller must make sure that
// off + 1 still lies inside the string.
uint16_t At16(const Bytes& s, size_t off) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[off]) | (static_cast<unsigned char>(s[off + 1]) << 8));
}

// The smallest item the tests build on. Price and quantity keep their defaults, and several tests
// count on these being 1.00 and one unit: they pay such a coupon with exactly 100.
stMfdItem SmallItem() {
  stMfdItem it;
  it.sCode = "1";
  it.sDescription = "X";
  it.sTax = "Ta";
  return it;
}

// --- File forms ---

TEST(MfdDumpBuilderBytes, HeaderFormsPutTheFirstTemplateAtTheirOffset) {
  // The version changes the width of the range fields as well as the digits after the prefix: a
  // COO range takes six digits a side in version 1 and seven in version 2.
  struct stCase { char cPrefix; int iVersion; char cRange; int iFrom, iTo; const char* szBytes; };
  const stCase cases[] = {
      {'M', 0, 'D', 20240102, 20240131, "MFD000DATA2024010220240131"},
      {'S', 1, 'R', 1, 9, "SFD001RZ00010009"},
      {'M', 1, 'C', 1, 9, "MFD001COO000001000009"},
      {'M', 2, 'C', 1, 9, "MFD002COO00000010000009"},
  };
  // The length of each expected header, for example 3 + 3 + 3 + 2 * 6 = 21 for the version 1 COO
  // range. The template written right after the header must be found there, which shows that the
  // header has neither a gap nor an extra byte.
  const size_t offsets[] = {26, 16, 21, 23};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const stCase& c = cases[i];
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.FileHeader(c.cPrefix, c.iVersion, c.cRange, c.iFrom, c.iTo).Template(8);
    EXPECT_EQ(b.Data().substr(0, offsets[i]), c.szBytes) << c.szBytes;
    EXPECT_EQ(At16(b.Data(), offsets[i]), 8) << c.szBytes;
  }
  // The generation 3 header has a fixed length of 108 bytes with the layout digit as its last one,
  // so the first template starts at 108 whatever the layout.
  CMfdDumpBuilder g(eMfdGeneration::Gen3);
  g.Gen3Header('3').Template(8);
  EXPECT_EQ(g.Data().substr(0, 5), "QVVVB");
  EXPECT_EQ(g.Data()[107], '3');
  EXPECT_EQ(At16(g.Data(), 108), 8);
  CMfdDumpBuilder sf(eMfdGeneration::Gen3);
  sf.Gen3CacheHeader('1');
  EXPECT_EQ(sf.Data().substr(0, 2), "SF");
  EXPECT_EQ(sf.Size(), 108u);
  EXPECT_EQ(sf.Data()[107], '1');
}

// The trailer is text of fixed widths: 2 + 18 for GT, 8 + 6 for the counters' label and the COO,
// 78 zeros, 8 for the second label and 14 zeros, 134 in all.
TEST(MfdDumpBuilderBytes, EndMarkersAndDayTrailer) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.EndKO().EndZeros().EndErased();
  EXPECT_EQ(b.Data(), B({'K', 'O', 0, 0, 0xFF, 0xFF}));
  const Bytes trailer = MfdDayTrailer(12345, 123);
  EXPECT_EQ(trailer.size(), 134u);
  EXPECT_EQ(trailer, "GT000000000000012345COUNTERS000123" + std::string(78, '0') + "DATETIME" +
                         std::string(14, '0'));
}

TEST(MfdDumpBuilderBytes, WrongDayTrailerNamesAnotherLastCoo) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.FileHeader('S', 1, 'C', 1, 2);
  b.DayOpening({100, 3600}, {100, 3601});
  const size_t n = b.Size();
  b.DayTrailer(true).DayTrailer(false);
  // The COO digits start 28 bytes into a trailer, after GT with its 18 digits and the eight
  // letters of COUNTERS. The day opening took COO 1, so the matching trailer says 1 and the wrong
  // one 2.
  EXPECT_EQ(b.Data().substr(n + 28, 6), "000001");
  EXPECT_EQ(b.Data().substr(n + 134 + 28, 6), "000002");
}

TEST(MfdDumpBuilderBytes, Gen3TextTablesWithBothTablesShortTextsAndDuplicateKeys) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  const std::string s57(57, 'x');
  // Each entry is its key, low byte first, then the text and a zero byte. The length comes after
  // the entries it counts: 2 + 2 + 1 = 5 for the long table, and (2 + 57 + 1) + (2 + 3 + 1) = 66
  // for the short one. The 57-character text and the second entry under key 2 are written as
  // given; dropping or cutting them is left to the reading side.
  b.TextTables({{0x0101, "AB"}}, {{0x0002, s57}, {0x0002, "DUP"}}, false);
  const Bytes expected = B({0x01, 0x01, 'A', 'B', 0}) + B({5, 0, 0, 0}) + B({0, 0}) +
                         B({0x02, 0x00}) + s57 + B({0}) + B({0x02, 0x00, 'D', 'U', 'P', 0}) +
                         B({66, 0, 0, 0});
  EXPECT_EQ(Hex(b.Data()), Hex(expected));
}

TEST(MfdDumpBuilderBytes, LayoutThreeFileEndsWithLongTableAndItsTrailer) {
  stMfdConfig cfg;
  cfg.ucTrailerByte = 1;
  CMfdDumpBuilder b(eMfdGeneration::Gen3, cfg);
  b.Gen3Header('3').EndErased();
  b.TextTables({{7, "LONG TEXT\r\r"}}, {}, true).Gen3Trailer(true);
  const Bytes& d = b.Data();
  // Header, erased mark, one table entry, its length and the trailer. The entry is 2 bytes of key,
  // 11 of text and the zero byte, 14 together.
  ASSERT_EQ(d.size(), 108u + 2 + 14 + 4 + 674);
  // The table is located from the end of the file: back over the 674 bytes of the trailer, then
  // the four bytes of the length, then as many bytes as that length says.
  const size_t lenAt = d.size() - 674 - 4;
  EXPECT_EQ(d.substr(lenAt, 4), B({14, 0, 0, 0}));
  EXPECT_EQ(d.substr(lenAt - 14, 14), B({7, 0}) + "LONG TEXT\r\r" + B({0}));
}

// --- Encoders ---

TEST(MfdDumpBuilderBytes, NumbersTimesAndCounters) {
  EXPECT_EQ(MfdLe(0x0102030405060708ULL, 8), B({8, 7, 6, 5, 4, 3, 2, 1}));
  // A value wider than the field is cut to its low bytes and not refused, so a caller has to
  // choose a width that holds the value.
  EXPECT_EQ(MfdLe(0x1234, 1), B({0x34}));
  // Day 0 is 1 January 2000. That year is a leap year, so the next 1 January is day 366.
  EXPECT_EQ(MfdDayNumber(2000, 1, 1), 0);
  EXPECT_EQ(MfdDayNumber(2001, 1, 1), 366);
  int y, m, d;
  MfdCivilDate(MfdDayNumber(2099, 12, 31), y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20991231);

  // The seconds of a whole day, up to 86399, do not fit in 16 bits, so the time is kept within the
  // half day and the afternoon goes into bit 7 of the flags. 01:00 and 13:00 therefore give the
  // same two bytes, 3600 = 0x0E10, and differ only in the flag.
  uint8_t flags = 0;
  EXPECT_EQ(MfdShortTime(3600, flags), B({0x10, 0x0E}));
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(MfdShortTime(3600 + 43200, flags), B({0x10, 0x0E}));
  EXPECT_EQ(flags, 0x80);

  // The top two bits of the first byte give the length: 01 for one byte, 10 for two, 11 for three.
  // The other bits and the following bytes hold the value, high byte first, so 0x3F still fits in
  // one byte as 7F while 0x40 needs 80 40.
  const std::pair<uint32_t, Bytes> counters[] = {
      {0, B({0x40})}, {0x3F, B({0x7F})}, {0x40, B({0x80, 0x40})}, {0x0312, B({0x83, 0x12})},
      {0x12345, B({0xC1, 0x23, 0x45})}, {999999, B({0xCF, 0x42, 0x3F})}};
  for (const auto& [v, bytes] : counters) EXPECT_EQ(Hex(MfdWidthCounter(v)), Hex(bytes)) << v;
  // The input is Windows-1252 and the output code page 850, where the same two letters have other
  // codes: C3 becomes C7 and C7 becomes 80.
  EXPECT_EQ(MfdCp850("N\xC3O \xC7"), B({'N', 0xC7, 'O', ' ', 0x80}));
}

TEST(MfdDumpBuilderBytes, ProductCodeEncodings) {
  // Each digit is kept as 15 minus itself, two to a byte with the first digit in the high half: 10
  // gives EF and 98 gives 67. The byte 1B closes the code in each of the three encodings.
  EXPECT_EQ(Hex(Mfd789Code("1032547698")), Hex(B({0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x1B})));
  EXPECT_EQ(Hex(MfdPackedCode("123")), Hex(B({0xED, 0x1C, 0xFC, 0x1B})));
  EXPECT_EQ(Hex(MfdPlainCode("AB1")), Hex(B({'A', 'B', '1', 0x1B})));
  // An item with the prefixed form: flags bits 4 and 3 clear, the code right after the tax bytes.
  CMfdDumpBuilder b(eMfdGeneration::Default);
  stMfdItem it = SmallItem();
  it.eForm = eCodeForm::Packed789;
  // The leading 789 is not stored, since the form itself implies it. The remaining ten digits give
  // the same six bytes as the direct call above.
  it.sCode = "7891032547698";
  b.BeginCupom({0, 0}).Item(it);
  const Bytes& d = b.Data();
  // The coupon's opening takes five bytes and the item's template number two, so the item's flags
  // are at offset 7.
  EXPECT_EQ(Hex(d.substr(7, 10)), Hex(B({0x02, 'a', 0x01, 0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x1B, 'X'})));
}

TEST(MfdDumpBuilderBytes, ItemTemplateByPriceWidthAndQuantityForm) {
  struct stCase { int64_t llPrice, llQuantity; uint16_t usTemplate; Bytes tail; };
  // The template number carries the width of the price and, for a small whole number of units, the
  // quantity too, which then takes no bytes of its own. Three units at a two-byte price give 575 +
  // 2 * 4 + 1 = 584, four templates for each unit count; a quantity of 0.200 cannot be implied and
  // follows the price as C8.
  const stCase cases[] = {
      {5, 1000, 575, B({0x05})},                   // one-byte price, one unit
      {5, 200, 655, B({0x05, 0xC8})},               // one-byte price, one-byte quantity
      {0x1234, 3000, 584, B({0x34, 0x12})},         // two-byte price, three units
      {0x0102030405, 0x01000000, 766, B({5, 4, 3, 2, 1, 0, 0, 0, 1})},  // five and four bytes
      {0x0102030405, 20000, 671 + 19 * 4 + 3, B({5, 4, 3, 2, 1})},      // five bytes, 20 units
  };
  for (const auto& c : cases) {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    stMfdItem it = SmallItem();
    it.llUnitPrice = c.llPrice;
    it.llQuantity = c.llQuantity;
    b.BeginCupom({0, 0});
    const size_t n = b.Size();
    b.Item(it);
    const Bytes d = b.Data().substr(n);
    EXPECT_EQ(At16(d, 0), c.usTemplate) << c.llPrice;
    // Flags, two tax bytes, code with its closing byte, and the zero-terminated description are
    // the same in each case. Only the template number and the tail after these seven bytes depend
    // on price and quantity.
    EXPECT_EQ(Hex(d.substr(2, 7)), Hex(B({0x12, 'a', 0x01, '1', 0x1B, 'X', 0}))) << c.llPrice;
    EXPECT_EQ(Hex(d.substr(9)), Hex(c.tail)) << c.llPrice;
  }
}

TEST(MfdDumpBuilderBytes, TaxCodeBytesOfItems) {
  struct stCase { const char* szTax; Bytes bytes; };  // flags, then the tax bytes
  // The low bits of the flags tell how many tax bytes follow: 0x11 for one, 0x12 for two. With
  // two, the case of the letter separates the taxes: Ta is written as a lower-case a, Sb as an
  // upper-case B.
  const stCase cases[] = {{"F1", B({0x11, 0x21})}, {"N1", B({0x11, 0x23})}, {"FS1", B({0x11, 0x24})},
                          {"IS1", B({0x11, 0x25})}, {"NS1", B({0x11, 0x26})}, {"I1", B({0x11, 0x40})},
                          {"Ta", B({0x12, 'a', 0x01})}, {"Sb", B({0x12, 'B', 0x01})}};
  for (const auto& c : cases) {
    CMfdDumpBuilder b(eMfdGeneration::Default);
    stMfdItem it = SmallItem();
    it.sTax = c.szTax;
    b.BeginCupom({0, 0});
    const size_t n = b.Size();
    b.Item(it);
    EXPECT_EQ(Hex(b.Data().substr(n + 2, c.bytes.size())), Hex(c.bytes)) << c.szTax;
  }
}

TEST(MfdDumpBuilderBytes, UnitsOneLineMarkAndStamps) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.DayOpening({100, 3600}, {100, 3601});
  const size_t n = b.Size();
  stMfdItem it = SmallItem();
  it.sUnit = "UN";
  it.bOneLine = true;
  // Day 102 is two days after the opening on day 100, and 46800 - 43200 leaves 3600 seconds, 10
  // 0E. In the flags 0xC0, 0x80 stands for the afternoon and 0x40 for the day offset.
  b.BeginCupom({102, 46800}).Item(it);
  // Template 1, flags with the afternoon bit and a day offset of 2, 01:00 in the half day.
  EXPECT_EQ(Hex(b.Data().substr(n, 5)), Hex(B({1, 0, 0xC0, 0x10, 0x0E})));
  // The unit is padded on the left to three characters and stands between the tax bytes and the
  // code. Compared with a plain item, bit 7 is also set in the flags, 92 instead of 12, and in the
  // last letter of the description, which makes the X a D8.
  EXPECT_EQ(Hex(b.Data().substr(n + 7, 10)), Hex(B({0x92, 'a', 0x01, ' ', 'U', 'N', '1', 0x1B, 'X' | 0x80, 0})));
  // Beyond the day offsets the stamp carries its date (template 21).
  const size_t m = b.Size();
  b.BeginCupom({110, 100});
  EXPECT_EQ(Hex(b.Data().substr(m)), Hex(B({21, 0, 0x00, 110, 0, 100, 0})));
}

TEST(MfdDumpBuilderBytes, DefaultConfigurationCountersCarryThisDocumentsCoo) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.FileHeader('M', 2, 'D');
  b.DayOpening({100, 3600}, {100, 3601});
  const Bytes& d = b.Data();
  // The counters are found by the first appearance of their sub-template number, low byte first,
  // so a change to the configuration fields written before them must not bring the pair 46 07 in
  // earlier.
  const size_t at = d.find(B({0x46, 0x07}));  // 1862
  ASSERT_NE(at, Bytes::npos);
  // Layout digit, COO 1 (this day opening), no reduction made, CRO 1, then zeros.
  EXPECT_EQ(Hex(d.substr(at + 2, 8)), Hex(B({'1', 0x41, 0x40, 0x41, 0x40, 0x40, 0x40, 0x40})));

  // Layout digit 0: the COO takes three bytes without width bits.
  stMfdConfig cfg;
  cfg.iLayoutDigit = 0;
  CMfdDumpBuilder z(eMfdGeneration::Default, cfg);
  z.FileHeader('M', 2, 'D');
  z.DayOpening({100, 3600}, {100, 3601});
  const size_t at0 = z.Data().find(B({0x46, 0x07}));
  ASSERT_NE(at0, Bytes::npos);
  // Here the three COO bytes run high byte first, 0 0 1 for COO 1. The counters behind it keep
  // their width bits, 40 for no reduction and 41 for CRO 1.
  EXPECT_EQ(Hex(z.Data().substr(at0 + 2, 6)), Hex(B({'0', 0, 0, 1, 0x40, 0x41})));

  // Below header version 2 there is no layout digit.
  CMfdDumpBuilder v1(eMfdGeneration::Default);
  v1.FileHeader('M', 1, 'D');
  v1.DayOpening({100, 3600}, {100, 3601});
  const size_t at1 = v1.Data().find(B({0x46, 0x07}));
  ASSERT_NE(at1, Bytes::npos);
  EXPECT_EQ(Hex(v1.Data().substr(at1 + 2, 2)), Hex(B({0x41, 0x40})));
}

TEST(MfdDumpBuilderBytes, Gen3ConfigurationCountersCarryThePreviousCoo) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  stLedgerCounters k;
  k.iCoo = 0x012345;
  // The builder's CRZ is the number the next reduction will take, one more than the reductions
  // made, which is why 8 is set here and 7 is expected in the block.
  k.iCrz = 8;  // seven reductions made
  k.iGnf = 3;
  b.SetCounters(k);
  b.DayOpening({100, 3600}, {100, 3601});
  const size_t at = b.Data().find(B({0x46, 0x07}));
  ASSERT_NE(at, Bytes::npos);
  // All 26 bytes are fixed-width and low byte first. The COO is the 0x012345 set above, not the
  // one of the day opening that contains the block; the default generation writes its own
  // document's number instead.
  EXPECT_EQ(Hex(b.Data().substr(at + 2, 26)),
            Hex(B({0x45, 0x23, 0x01, 7, 0, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})));
  // The day opening still takes its number, so the builder's counter moves on although the block
  // showed the earlier value.
  EXPECT_EQ(b.Counters().iCoo, 0x012346);
}

TEST(MfdLedger, HeadersStepCountersUpToTheirLimits) {
  struct stCase { eMfdGeneration eGen; int iCoo, iCdc, iCrz; int iWantCoo, iWantCdc, iWantCrz; };
  // Three documents take a COO, so 999998 runs through 999999 and 1 to 2. The CDC goes from 9999
  // to 1 in both generations. The CRZ after 3001 starts again at 1 in the default generation and
  // goes on to 3002 in generation 3.
  const stCase cases[] = {
      {eMfdGeneration::Default, 999998, 9999, 3001, 2, 1, 1},
      {eMfdGeneration::Default, 10, 9998, 3000, 13, 9999, 3001},
      {eMfdGeneration::Gen3, 999998, 9999, 3001, 2, 1, 3002},
  };
  for (const auto& c : cases) {
    CMfdDumpBuilder b(c.eGen);
    stLedgerCounters k;
    k.iCoo = c.iCoo;
    k.iCdc = c.iCdc;
    k.iCrz = c.iCrz;
    b.SetCounters(k);
    // A coupon paid with the linked means, its credit voucher, then the Z.
    stMfdItem it = SmallItem();
    // The coupon has to be paid with means 3, the linked one, or the credit voucher that follows
    // would have no payment to refer to.
    b.BeginCupom({0, 10}).Item(it).Payment(3, 100).EndCupom({0, 11});
    b.CreditVoucher({0, 20}, {0, 21}, 1, 1, {"X"});
    EXPECT_EQ(b.Counters().iCdc, c.iWantCdc);
    b.ReducaoZ({0, 30}, {0, 31});
    EXPECT_EQ(b.Counters().iCoo, c.iWantCoo);
    EXPECT_EQ(b.Counters().iCrz, c.iWantCrz);
  }
}

// Field widths of the generation 3 configuration sub-templates: fixed bytes, then texts.
const std::map<uint16_t, std::pair<int, int>> kGen3Widths = {
    {1722, {3, 20}}, {1725, {1, 0}}, {1726, {5, 20}}, {1728, {0, 20}}, {1861, {10, 0}},
    {1862, {26, 0}}, {1863, {180, 0}}, {1877, {9, 0}}, {1878, {4, 0}}, {1880, {0, 1}},
    {1883, {0, 1}}, {1894, {1, 0}}, {1897, {1, 0}}, {1900, {1, 0}}, {1901, {1, 0}},
    {1919, {108, 0}}, {1920, {120, 0}}, {1921, {160, 0}}, {1922, {40, 0}}, {1947, {1, 0}},
    {1948, {0, 1}}, {1949, {6, 0}}, {2147, {1, 0}}};

TEST(MfdDumpBuilderBytes, Gen3ConfigurationBlockWalksByItsFieldWidths) {
  stMfdConfig cfg;
  cfg.bIssDiscount = true;  // brings 1948 in
  CMfdDumpBuilder b(eMfdGeneration::Gen3, cfg);
  b.ConfigurationEvent(1924);
  const Bytes& d = b.Data();
  ASSERT_EQ(At16(d, 0), 1923);
  size_t pos = 2;
  std::map<uint16_t, int> seen;
  // Each turn reads a sub-template number and steps over its fields. A field with a wrong width
  // puts the next read in the middle of other data, which shows up as an unknown number or as a
  // walk that does not end on the last byte.
  while (pos + 2 <= d.size()) {
    const uint16_t t = At16(d, pos);
    pos += 2;
    if (t == 1924) break;
    // This one has a flag byte between two groups of texts, so it cannot be described as fixed
    // bytes followed by texts and is walked by hand.
    if (t == 1882) {  // four texts, the flag byte, three texts
      for (int i = 0; i < 4; ++i) pos = d.find('\0', pos) + 1;
      pos += 1;
      for (int i = 0; i < 3; ++i) pos = d.find('\0', pos) + 1;
      ++seen[t];
      continue;
    }
    auto it = kGen3Widths.find(t);
    ASSERT_NE(it, kGen3Widths.end()) << "unknown sub-template " << t << " at " << pos - 2;
    pos += static_cast<size_t>(it->second.first);
    for (int i = 0; i < it->second.second; ++i) pos = d.find('\0', pos) + 1;
    ++seen[t];
  }
  // The block must be used up exactly: the closing 1924 is its last field and nothing trails it.
  EXPECT_EQ(pos, d.size());
  // These belong in the block once each. A number that never came up reads as 0 from the map, so a
  // missing block fails here as well as a repeated one.
  for (uint16_t t : {1863, 1919, 1920, 1921, 1922, 1948, 1949, 2147, 1882}) EXPECT_EQ(seen[t], 1) << t;
}

TEST(MfdDumpBuilderBytes, RawInsertionWritesHostileCasesAsGiven) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  // The text goes in without its terminating zero; the raw calls add nothing and check nothing,
  // which is what lets a test build malformed input.
  b.Template(28).Le(255, 1).Raw("NONUL");
  b.BeginCupom({0, 0});
  const size_t n = b.Size();
  // The coupon has no items, yet the cancellation of item 65535 is written with its number in two
  // bytes. The builder does not hold the number against the items sold.
  b.CancelItem(65535, 2);
  EXPECT_EQ(Hex(b.Data().substr(0, 8)), Hex(B({28, 0, 0xFF, 'N', 'O', 'N', 'U', 'L'})));
  EXPECT_EQ(Hex(b.Data().substr(n)), Hex(B({0x84, 0x07, 0xFF, 0xFF})));
  // Replaces bytes already written at an absolute offset, here the first template number: 39 30
  // reads as 0x3039 = 12345.
  b.Override(0, B({0x39, 0x30}));
  EXPECT_EQ(At16(b.Data(), 0), 12345);
}

TEST(MfdDumpBuilderBytes, Gen3ItemsInlineOrByKeyWithTheirReferences) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  b.BeginCupom({0, 0});
  ASSERT_EQ(b.Size(), 9u);  // template, flags, date, long time
  stMfdItem inl = SmallItem();
  inl.llUnitPrice = 123;
  // The same item twice, once inline and once by key. The inline form marks itself with the key FF
  // FF and carries its text block; the keyed form writes only the key and the price and leaves the
  // block to the table.
  stMfdItem key = inl;
  key.iKey = 0x0203;
  b.Item(inl).Item(key).ItemAdjustment(false, false, 100).CancelItemPart(1, 500);
  const Bytes expected =
      B({0x3F, 0x02, 0xFF, 0xFF, 0x12, 'a', 0x01, '1', 0x1B, 'X', 0, 123}) +  // 575, inline block
      B({0x3F, 0x02, 0x03, 0x02, 123}) +                                       // 575, key, price
      B({0xC2, 0x06, 0x00, 100, 0x72, 0x07, 2, 'a', 0}) +                      // 1730, then 1906
      B({0x5D, 0x07, 0x10, 1, 0xF4, 0x01, 0x60, 0x07, 0, 0, 0, 123});          // 1885, then 1888
  EXPECT_EQ(Hex(b.Data().substr(9)), Hex(expected));
  const size_t n = b.Size();
  b.KeyedTextTables(true);
  // The table entry is the key followed by the same seven bytes the inline item carried, 9 in all,
  // which is the length written after it. The inline item adds no entry.
  EXPECT_EQ(Hex(b.Data().substr(n)), Hex(B({0x03, 0x02, 0x12, 'a', 0x01, '1', 0x1B, 'X', 0, 9, 0, 0, 0})));
}

TEST(MfdLedger, Gen3RoundsNetValuesToEvenWhenAsked) {
  stMfdConfig cfg;
  cfg.bRounding = true;
  CMfdDumpBuilder b(eMfdGeneration::Gen3, cfg);
  // Half a cent goes to the even cent: 1.845 gives 1.84 and 1.905 gives 1.90, while 1.875
  // gives 1.88.
  const std::pair<int64_t, int64_t> cases[] = {{123, 184}, {125, 188}, {124, 186}, {127, 190}};
  b.BeginCupom({0, 0});
  for (auto [price, net] : cases) {
    stMfdItem it = SmallItem();
    it.llUnitPrice = price;
    it.llQuantity = 1500;
    b.Item(it);
  }
  b.EndCupom({0, 10});
  const auto& items = b.Ledger().documents.back().items;
  ASSERT_EQ(items.size(), std::size(cases));
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].llNet, cases[i].second) << cases[i].first;
}

// --- Ledger ---

// A short day worked out by hand: ICMS rate Ta 18.00 %, ISSQN rate Sb 5.00 %, discounts on
// ISSQN off. Coupon 1: 2 x 10.00 (Ta), 5.00 (Sb), 3.00 (Ta) cancelled by number, a value
// discount of 1.00 and a 10.00 % discount, paid 25.00 (change 3.00). Coupon 2: 1.00 (Ta) paid
// with the linked means and cancelled. Voucher: 10.00 on totalizer 3 paid 15.00 (change 5.00).
// Reversal of 10.00 from means 1 to 2. Then the X and the Z.
struct stDayExpect {
  // One expectation per generation. The day's bytes come from the same calls, and only the ICMS
  // discount, the total of rate Ta and the net sales differ, because the two generations treat the
  // value discount differently.
  eMfdGeneration eGen;
  int64_t llDt, llTa, llNet;
};

class MfdLedgerDay : public ::testing::TestWithParam<stDayExpect> {};

TEST_P(MfdLedgerDay, HandComputedCountersAndTotals) {
  const stDayExpect& x = GetParam();
  stMfdConfig cfg;
  cfg.rates = {{'a', 1800}, {'B', 500}};
  CMfdDumpBuilder b(x.eGen, cfg);
  const int day = 9000;
  b.DayOpening({day, 28800}, {day, 28801});
  b.BeginCupom({day, 29000});
  stMfdItem a = SmallItem();
  a.llUnitPrice = 1000; a.llQuantity = 2000;
  stMfdItem s = SmallItem();
  s.sTax = "Sb"; s.llUnitPrice = 500;
  stMfdItem c = SmallItem();
  c.llUnitPrice = 300;
  b.Item(a).Item(s).Item(c).CancelItem(3, 1);
  b.SubtotalAdjustment(false, false, 100).SubtotalAdjustment(false, true, 1000);
  // 20.00 + 5.00 less the 1.00, then less 10 % of the 20.00 sold at Ta: with discounts on ISSQN
  // off the percentage leaves the 5.00 out. That is 25.00 - 1.00 - 2.00 = 22.00 in both
  // generations.
  EXPECT_EQ(b.Subtotal(), 2200);
  b.Payment(1, 2500).EndCupom({day, 29010});
  stMfdItem one = SmallItem();
  one.llUnitPrice = 100;
  // Paying first and cancelling afterwards shows that the payment is taken back: means 3 must end
  // at zero while the 1.00 stays in the gross sales and joins the cancellations.
  b.BeginCupom({day, 29100}).Item(one).Payment(3, 100).CancelCupom().EndCupom({day, 29110});
  b.BeginNaoFiscal({day, 29200}).NfItem(3, 1000).Payment(1, 1500).EndNaoFiscal({day, 29210});
  b.PaymentReversal({day, 29300}, {day, 29310}, 1, 2, 1000);
  b.LeituraX({day, 29400}, {day, 29410});
  b.ReducaoZ({day, 29500}, {day, 29510});

  const stMfdLedger& l = b.Ledger();
  ASSERT_EQ(l.documents.size(), 7u);
  const int kinds[] = {kDocAbertura, kDocCupom, kDocCupom, kDocNaoFiscal, kDocCancelamento, kDocLeituraX, kDocReducaoZ};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(l.documents[i].iKind, kinds[i]) << i;
    // Each document takes one COO, the cancelled coupon and the payment reversal included, so the
    // seven of them are numbered 1 to 7 without a gap.
    EXPECT_EQ(l.documents[i].counters.iCoo, static_cast<int>(i) + 1) << i;
  }
  EXPECT_EQ(l.documents[1].counters.iCcf, 1);
  EXPECT_EQ(l.documents[2].counters.iCcf, 2);
  EXPECT_TRUE(l.documents[2].bCancelled);
  EXPECT_EQ(l.documents[1].llTotal, 2200);
  EXPECT_EQ(l.documents[1].llChange, 300);
  EXPECT_EQ(l.documents[1].rateDiscountShares[0], x.llDt);  // all of it on Ta
  EXPECT_EQ(l.documents[1].rateDiscountShares[1], 0);
  EXPECT_TRUE(l.documents[1].items[2].bCancelled);
  EXPECT_EQ(l.documents[3].counters.iGnf, 1);
  EXPECT_EQ(l.documents[4].counters.iGnf, 2);
  EXPECT_EQ(l.documents[4].counters.iNcn, 0);

  ASSERT_EQ(l.readings.size(), 2u);
  // No sale or payment lies between the X and the Z, so both must show the same totals. The Z
  // therefore has to record them before it clears the day.
  for (const auto& r : l.readings) {
    const stLedgerTotals& t = r.totals;
    // 20.00 + 5.00 + 3.00 + 1.00. Cancelled items and coupons stay in GT and in the gross sales;
    // CanT takes them out again with 3.00 + 1.00, and the net is what remains after the discounts
    // and the ISSQN.
    EXPECT_EQ(t.llGt, 2900);
    EXPECT_EQ(t.llGross, 2900);
    EXPECT_EQ(t.llCanT, 400);
    EXPECT_EQ(t.llCanS, 0);
    EXPECT_EQ(t.llDt, x.llDt);
    EXPECT_EQ(t.llDs, 0);
    EXPECT_EQ(t.llIss, 500);
    EXPECT_EQ(t.llNet, x.llNet);
    EXPECT_EQ(t.running[0], x.llTa);
    EXPECT_EQ(t.running[1], 500);
    EXPECT_EQ(t.rateCodes[1], "Sb");
    // The means hold what was handed over, not what was kept: 25.00 + 15.00 less the 10.00 moved
    // to means 2. The change, 3.00 + 5.00, is counted apart in llChange.
    EXPECT_EQ(t.means[0], 3000);
    EXPECT_EQ(t.means[1], 1000);
    EXPECT_EQ(t.means[2], 0);
    EXPECT_EQ(t.totalizers[2], 1000);
    EXPECT_EQ(t.totalizerUses[2], 1);
    EXPECT_EQ(t.llChange, 800);
    EXPECT_EQ(t.counters.iCfc, 1);
  }
  EXPECT_EQ(l.readings[0].iKind, kDocLeituraX);
  // A reading gives the number of reductions made, 0 at the X and 1 at the Z that makes the first,
  // whereas the builder's counter already points at the next one.
  EXPECT_EQ(l.readings[0].iReduction, 0);
  EXPECT_EQ(l.readings[1].iKind, kDocReducaoZ);
  EXPECT_EQ(l.readings[1].iReduction, 1);
  EXPECT_EQ(l.readings[1].totals.counters.iCoo, 7);
  // After the Z: the next day's first COO, and the day totals cleared.
  EXPECT_EQ(b.Counters().iFirstCoo, 8);
  EXPECT_EQ(b.Counters().iCrz, 2);
  EXPECT_EQ(b.Counters().iCfc, 0);
  EXPECT_EQ(b.Totals().llGross, 0);
  // GT is the one amount checked here that outlives the reduction; the gross sales start again
  // from zero.
  EXPECT_EQ(b.Totals().llGt, 2900);
}

// The value discount with discounts on ISSQN off: the default generation spreads it over the
// ICMS rates; generation 3 books nothing when the ICMS bases differ from the subtotal given.
INSTANTIATE_TEST_SUITE_P(Generations, MfdLedgerDay,
                         ::testing::Values(stDayExpect{eMfdGeneration::Default, 300, 1700, 1700},
                                           stDayExpect{eMfdGeneration::Gen3, 200, 1800, 1800}));

TEST(MfdLedger, ItemAdjustmentsAndPartialCancellation) {
  stMfdConfig cfg;
  cfg.rates = {{'a', 1800}, {'B', 500}};
  CMfdDumpBuilder b(eMfdGeneration::Default, cfg);
  b.DayOpening({10, 100}, {10, 101});
  stMfdItem a = SmallItem();
  a.llUnitPrice = 1999;
  stMfdItem s = SmallItem();
  s.sTax = "Sb"; s.llUnitPrice = 199; s.llQuantity = 1500;  // 298.5 truncated to 298
  b.BeginCupom({10, 200}).Item(a).ItemAdjustment(false, true, 1000);  // 199 off
  b.Item(s).ItemAdjustment(true, false, 2).CancelItemPart(2, 500);    // 0.5 x 1.99 = 99
  b.Payment(1, 5000).EndCupom({10, 300});
  const stLedgerDocument& d = b.Ledger().documents.back();
  // 10 % of 19.99 is 1.999, cut to 1.99. Values are truncated and not rounded here, as with the
  // 298.5 and the 99.5 of the second item.
  EXPECT_EQ(d.items[0].llDiscount, 199);
  EXPECT_EQ(d.items[0].llNet, 1800);
  EXPECT_EQ(d.items[1].llNet, 298 + 2 - 99);
  EXPECT_EQ(d.items[1].llQuantity, 1000);
  EXPECT_EQ(d.llTotal, 1800 + 201);
  const stLedgerTotals& t = b.Totals();
  EXPECT_EQ(t.llDt, 199);
  EXPECT_EQ(t.llAs, 2 - 2);  // the partial cancellation takes the item's surcharge out of AS
  EXPECT_EQ(t.llCanS, 99);
  EXPECT_EQ(t.llIss, 298 + 2 - 99);
  // A surcharge raises GT, but neither the discount nor the partial cancellation lowers it: 19.99
  // + 2.98 + 0.02.
  EXPECT_EQ(t.llGt, 1999 + 298 + 2);
  EXPECT_EQ(t.llChange, 5000 - 2001);
}

TEST(MfdLedger, SubtotalAdjustmentsSpreadOverTheItemsOfEachRate) {
  // Rates Ta, Tb (ICMS) and Sc (ISSQN), discounts on ISSQN off.
  struct stSale { const char* szTax; int64_t llPrice; };
  struct stCase {
    const char* szName;
    eMfdGeneration eGen;
    std::vector<stSale> sales;
    bool bSurcharge;
    int64_t llValue;
    std::vector<int64_t> shares;  // each item's apportioned amount
  };
  // The shares must add up to the adjustment to the cent. With 333, 333 and 334 each share of 100
  // is cut to 33, and the cent left over goes to the first item. With 999 over two equal rates
  // each half of 499.5 counts as 500, one cent too many, which the first rate gives back.
  const stCase cases[] = {
      {"surcharge: first item takes the rest", eMfdGeneration::Default, {{"Ta", 600}, {"Ta", 400}}, true, 100, {67, 33}},
      {"discount: rest in item order", eMfdGeneration::Default, {{"Ta", 333}, {"Ta", 333}, {"Ta", 334}}, false, 100, {34, 33, 33}},
      {"discount over two rates", eMfdGeneration::Default, {{"Ta", 600}, {"Tb", 400}}, false, 100, {60, 40}},
      {"one cent back to the first item's rate", eMfdGeneration::Default, {{"Ta", 500}, {"Tb", 500}}, false, 999, {499, 500}},
      {"ISSQN item left out", eMfdGeneration::Default, {{"Ta", 1000}, {"Sc", 500}}, false, 100, {100, 0}},
      {"generation 3 with ISSQN: nothing", eMfdGeneration::Gen3, {{"Ta", 1000}, {"Sc", 500}}, false, 100, {0, 0}},
      {"generation 3 ICMS only", eMfdGeneration::Gen3, {{"Ta", 600}, {"Ta", 400}}, true, 100, {67, 33}},
  };
  for (const stCase& c : cases) {
    CMfdDumpBuilder b(c.eGen);
    b.BeginCupom({0, 0});
    for (const stSale& sale : c.sales) {
      stMfdItem it = SmallItem();
      it.sTax = sale.szTax;
      it.llUnitPrice = sale.llPrice;
      b.Item(it);
    }
    b.SubtotalAdjustment(c.bSurcharge, false, c.llValue).EndCupom({0, 1});
    const auto& items = b.Ledger().documents.back().items;
    ASSERT_EQ(items.size(), c.shares.size()) << c.szName;
    for (size_t i = 0; i < items.size(); ++i) {
      const stLedgerItem& it = items[i];
      const int64_t llShare = c.bSurcharge ? it.llApportionedSurcharge : it.llApportionedDiscount;
      EXPECT_EQ(llShare, c.shares[i]) << c.szName << " item " << i + 1;
      // The default generation marks each item once an adjustment is made, even an ISSQN item
      // whose share is zero. Generation 3 marks them only when it apportioned something, which a
      // first share other than zero tells in these cases.
      EXPECT_EQ(it.bWorkingValueSet, c.eGen == eMfdGeneration::Default || c.shares[0] != 0) << c.szName;
      if (it.bWorkingValueSet) {
        // The share is applied to the working value alone; the item's net value stays as it was
        // sold.
        EXPECT_EQ(it.llWorkingValue, it.llNet + (c.bSurcharge ? llShare : -llShare)) << c.szName;
      }
    }
  }

  // A cancelled subtotal adjustment clears every item's working-value mark.
  CMfdDumpBuilder b(eMfdGeneration::Default);
  stMfdItem it = SmallItem();
  it.llUnitPrice = 1000;
  b.BeginCupom({0, 0}).Item(it).SubtotalAdjustment(false, false, 100);
  b.CancelSubtotalAdjustment(false).EndCupom({0, 1});
  EXPECT_FALSE(b.Ledger().documents.back().items.at(0).bWorkingValueSet);
}

TEST(MfdLedger, CancellationDocumentsTakeTheLastDocumentBack) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.DayOpening({10, 100}, {10, 101});
  stMfdItem a = SmallItem();
  a.llUnitPrice = 1100;
  // The value discount of 1.00 leaves the rate a base of 10.00 and a discount of 1.00.
  b.BeginCupom({10, 200}).Item(a).SubtotalAdjustment(false, false, 100).Payment(1, 1000).EndCupom({10, 210});
  EXPECT_EQ(b.Totals().llDt, 100);
  EXPECT_EQ(b.Totals().running[0], 1000);
  EXPECT_EQ(b.Totals().llChange, 0);
  b.CancelLastCupom({10, 300}, {10, 310});
  EXPECT_EQ(b.Totals().running[0], 0);
  EXPECT_EQ(b.Totals().llDt, 0);
  // The cancellation counts the full 11.00 sold, not the 10.00 paid. Since it already covers the
  // discounted part, the 1.00 has to leave DT again, or it would be deducted twice.
  EXPECT_EQ(b.Totals().llCanT, 1100);
  EXPECT_EQ(b.Totals().means[0], 0);
  EXPECT_EQ(b.Counters().iCfc, 1);
  EXPECT_TRUE(b.Ledger().documents[1].bCancelled);

  // Voucher slots of 10.00 and 5.00 share a discount of 1.00 as 0.67 and 0.33.
  b.BeginNaoFiscal({10, 400}).NfItem(3, 1000).NfItem(2, 500).SubtotalAdjustment(false, false, 100);
  // The discount is booked on the totalizers as soon as it is made, before any payment: 10.00 -
  // 0.67 and 5.00 - 0.33.
  EXPECT_EQ(b.Totals().totalizers[2], 933);
  EXPECT_EQ(b.Totals().totalizers[1], 467);
  b.Payment(1, 1400).EndNaoFiscal({10, 410});
  EXPECT_EQ(b.Totals().llNfDiscounts, 100);
  b.CancelLastNaoFiscal({10, 500}, {10, 510});
  EXPECT_EQ(b.Totals().totalizers[2], 0);
  EXPECT_EQ(b.Totals().totalizers[1], 0);
  // As for the coupon, the cancellation takes the slots' full 10.00 + 5.00 and the discount goes
  // back to zero.
  EXPECT_EQ(b.Totals().llNfCancellations, 1500);
  EXPECT_EQ(b.Totals().llNfDiscounts, 0);
  EXPECT_EQ(b.Totals().means[0], 0);
  EXPECT_EQ(b.Counters().iNcn, 1);
  // Day opening, coupon, its cancellation, voucher, its cancellation: a cancellation is a document
  // with a COO of its own.
  EXPECT_EQ(b.Counters().iCoo, 5);
}

TEST(MfdLedger, PaymentReversalRewritesTheLinkedPayments) {
  // Means 3 and 4 carry the linked-voucher mark, 1 and 2 do not.
  stMfdConfig cfg;
  cfg.means = {"Dinheiro", "Cheque", "Cartao Credito", "Cartao Debito"};
  cfg.meansLinked = {false, false, true, true};
  struct stCase {
    const char* szName;
    std::vector<stLedgerPayment> paid;
    int iFrom, iTo;
    int64_t llAmount;
    std::vector<std::pair<int, int64_t>> linked;  // (means, amount) after the reversal
  };
  // An entry is rewritten only when its amount is the amount moved. Moving 400 out of an entry of
  // 1000 changes nothing, and -1 stands for all that was paid on the source: 300 + 400 = 700
  // matches neither entry. A move to unlinked means empties the entry to zeros but keeps its
  // place, so later entries keep their positions. A linked target with no linked source adds an
  // entry.
  const stCase cases[] = {
      {"both linked", {{3, 1000}, {4, 500}}, 3, 4, 1000, {{4, 1000}, {4, 500}}},
      {"target linked", {{1, 1000}}, 1, 3, 1000, {{3, 1000}}},
      {"source linked", {{3, 1000}, {1, 200}}, 3, 1, 1000, {{0, 0}}},
      {"source linked, another amount", {{3, 1000}}, 3, 1, 400, {{3, 1000}}},
      {"whole amount of the source", {{3, 700}}, 3, 4, -1, {{4, 700}}},
      {"whole amount of two entries", {{3, 300}, {3, 400}}, 3, 4, -1, {{3, 300}, {3, 400}}},
      {"neither linked", {{1, 1000}}, 1, 2, 1000, {}},
  };
  for (const stCase& c : cases) {
    CMfdDumpBuilder b(eMfdGeneration::Default, cfg);
    stMfdItem it = SmallItem();
    it.llUnitPrice = 1000;
    b.BeginCupom({0, 0}).Item(it);
    for (const auto& p : c.paid) b.Payment(p.iMeans, p.llAmount);
    b.EndCupom({0, 1}).PaymentReversal({0, 2}, {0, 3}, c.iFrom, c.iTo, c.llAmount);
    std::vector<std::pair<int, int64_t>> linked;
    // The list holds only payments on means with the linked mark, so in the third case the 200
    // paid on means 1 does not appear.
    for (const auto& p : b.LastLinkedPayments()) linked.emplace_back(p.iMeans, p.llAmount);
    EXPECT_EQ(linked, c.linked) << c.szName;
    // A voucher for an entry taken out of the linked means books no voucher of any means.
    b.CreditVoucher({0, 4}, {0, 5}, 1, 1, {"VIA"});
    const auto& d = b.Ledger().documents.back();
    if (!c.linked.empty()) {
      ASSERT_EQ(d.payments.size(), 1u) << c.szName;
      // The voucher takes its means from the rewritten entry, not from the coupon as it was paid.
      // An emptied entry gives means 0.
      EXPECT_EQ(d.payments[0].iMeans, c.linked[0].first) << c.szName;
    }
  }
}

TEST(MfdLedger, DefaultGenerationSkipsAVoucherThatDoesNotFollowTheLastOne) {
  // Vouchers (and a reversal) by start time; the default generation reads one only when it is
  // later than the newest read, generation 3 reads them all.
  struct stVoucher { int iSeconds; bool bReversal; bool bSkippedDefault; };
  const stVoucher vouchers[] = {
      {100, false, false}, {100, false, true},  // the same instant again
      {50, false, true},                        // earlier
      {101, false, false}, {101, true, true},   // a reversal at the same instant
      {102, true, false},
  };
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    CMfdDumpBuilder b(eGen);
    stMfdItem it = SmallItem();
    b.BeginCupom({0, 0}).Item(it).Payment(3, 100).EndCupom({0, 1});
    int iCoo = b.Counters().iCoo, iCdc = b.Counters().iCdc;
    for (const stVoucher& v : vouchers) {
      if (v.bReversal) b.CreditVoucherReversal({0, v.iSeconds}, {0, v.iSeconds}, 1, 1);
      else b.CreditVoucher({0, v.iSeconds}, {0, v.iSeconds}, 1, 1, {"VIA"});
      const bool bSkipped = eGen == eMfdGeneration::Default && v.bSkippedDefault;
      const stLedgerDocument& d = b.Ledger().documents.back();
      EXPECT_EQ(d.bSkipped, bSkipped) << v.iSeconds << (eGen == eMfdGeneration::Gen3 ? " gen3" : "");
      // A skipped voucher stays in the ledger's list but takes neither a COO nor a CDC, so the
      // next one read continues from the last one read. A reversal that is read steps both
      // counters like a voucher. Of the six, the default generation reads three.
      if (!bSkipped) { ++iCoo; ++iCdc; }
      EXPECT_EQ(d.counters.iCoo, iCoo) << v.iSeconds;
      EXPECT_EQ(b.Counters().iCdc, iCdc) << v.iSeconds;
    }
  }
}

TEST(MfdLedger, Gen3NewVoucherForTheSamePaymentPrintsTheKeptLinesAgain) {
  for (eMfdGeneration eGen : {eMfdGeneration::Gen3, eMfdGeneration::Default}) {
    const bool g3 = eGen == eMfdGeneration::Gen3;
    CMfdDumpBuilder b(eGen);
    stMfdItem it = SmallItem();
    it.llUnitPrice = 500;
    b.BeginCupom({0, 0}).Item(it).Payment(3, 500).EndCupom({0, 1});
    b.CreditVoucher({0, 10}, {0, 11}, 1, 1, {"A", "B"});
    const int iCoo = b.Counters().iCoo, iCdc = b.Counters().iCdc;
    const size_t n = b.Size();
    b.CreditVoucherAgain({0, 20}, {0, 21}, 1, 1, {"C"});
    if (g3) {
      EXPECT_EQ(static_cast<int>(b.Data()[n + 9]), 2);  // the voucher kind after the head
    }
    const stLedgerDocument& d = b.Ledger().documents.back();
    using Lines = std::vector<std::string>;
    // Generation 3 prints the lines of the earlier voucher ahead of the new ones, and these
    // collect: a third printing has A, B, C and D. The default generation treats each as a voucher
    // with its own lines only.
    EXPECT_EQ(d.textLines, g3 ? Lines({"A", "B", "C"}) : Lines({"C"}));
    ASSERT_EQ(d.payments.size(), 1u);
    // The repeated voucher refers to the same payment of the coupon, with its means and amount,
    // although it takes a new COO and a new CDC.
    EXPECT_EQ(d.payments[0].iMeans, 3);
    EXPECT_EQ(d.payments[0].llAmount, 500);
    EXPECT_EQ(d.counters.iCoo, iCoo + 1);
    EXPECT_EQ(b.Counters().iCdc, iCdc + 1);
    b.CreditVoucherAgain({0, 30}, {0, 31}, 1, 1, {"D"});
    EXPECT_EQ(b.Ledger().documents.back().textLines, g3 ? Lines({"A", "B", "C", "D"}) : Lines({"D"}));
    // A reversal and a new coupon start the kept lines afresh.
    b.CreditVoucherReversal({0, 40}, {0, 41}, 1, 1).CreditVoucherAgain({0, 50}, {0, 51}, 1, 1, {"E"});
    EXPECT_EQ(b.Ledger().documents.back().textLines, Lines({"E"}));
    b.BeginCupom({0, 60}).Item(it).Payment(3, 500).EndCupom({0, 61});
    b.CreditVoucherAgain({0, 70}, {0, 71}, 1, 1, {"F"});
    EXPECT_EQ(b.Ledger().documents.back().textLines, Lines({"F"}));
  }
}

TEST(MfdLedger, Gen3ItemDecimalsAndRepetitions) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);  // quantity decimals 3, price decimals 2
  stMfdItem it = SmallItem();
  it.llUnitPrice = 1234;   // 1.234 with three price decimals
  it.llQuantity = 2000;    // two units
  it.iDecimalsByte = 3;    // quantity and price decimals 3
  b.BeginCupom({0, 0});
  const size_t n = b.Size();
  b.Item(it).RepeatItem();
  // The item itself takes 13 bytes: template 2, key 2, text block 7 and price 2, with the two
  // units implied by the template. The decimals follow the item as a template of their own, and
  // the repetition after them.
  EXPECT_EQ(Hex(b.Data().substr(n + 13)), Hex(B({0x9B, 0x07, 3, 0x97, 0x07, 0})));  // 1947 3, 1943
  b.EndCupom({0, 1});
  const auto& items = b.Ledger().documents.back().items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].llNet, 246);  // 2 x 1.234 = 2.468
  EXPECT_EQ(items[0].iPriceDecimals, 3);
  // The repetition copies price and quantity as numbers but not the item's decimals, so 1234 now
  // means 12.34, and two units come to 24.68 instead of 2.46.
  EXPECT_EQ(items[1].llNet, 2468);  // the configuration's two price decimals again
  EXPECT_EQ(b.Totals().llGross, 246 + 2468);
  EXPECT_EQ(items[0].llQuantity, 2000);
  EXPECT_EQ(items[1].llQuantity, 2000);  // the repetition copies the record
}

TEST(MfdLedger, Gen3KeepsQuantitiesInThousandths) {
  // Price 1.00; the ledger's quantity is in thousandths whatever the decimals written, while
  // the net value follows the quantity as written.
  struct stCase { int iConfigDecimals; int64_t llWritten; int iDecimalsByte; int64_t llStored, llNet; };
  // With two decimals configured, 150 means 1.50 and is stored as 1500. A decimals byte after the
  // item changes how the quantity is written but not how much it is: two units stay 2000
  // thousandths and 1.50 stays 1500, and the net value stays the same.
  const stCase cases[] = {
      {3, 1500, -1, 1500, 150},
      {2, 150, -1, 1500, 150},   // 1.50 in a quantity field
      {2, 200, -1, 2000, 200},   // two units, implied
      {3, 2000, 0, 2000, 200},   // implied two units, then two decimals: 200
      {2, 150, 1, 1500, 150},    // then three decimals: 1500
  };
  for (const stCase& c : cases) {
    stMfdConfig cfg;
    cfg.iQuantityDecimals = c.iConfigDecimals;
    CMfdDumpBuilder b(eMfdGeneration::Gen3, cfg);
    stMfdItem it = SmallItem();
    it.llQuantity = c.llWritten;
    it.iDecimalsByte = c.iDecimalsByte;
    b.BeginCupom({0, 0}).Item(it).EndCupom({0, 1});
    const stLedgerItem& li = b.Ledger().documents.back().items.at(0);
    EXPECT_EQ(li.llQuantity, c.llStored) << c.iConfigDecimals << " " << c.llWritten << " " << c.iDecimalsByte;
    EXPECT_EQ(li.llNet, c.llNet) << c.iConfigDecimals << " " << c.llWritten << " " << c.iDecimalsByte;
  }

  // A partial cancellation of 0.50 written in two decimals takes 500 thousandths off.
  stMfdConfig cfg;
  cfg.iQuantityDecimals = 2;
  CMfdDumpBuilder b(eMfdGeneration::Gen3, cfg);
  stMfdItem it = SmallItem();
  it.llQuantity = 150;
  b.BeginCupom({0, 0}).Item(it);
  const size_t n = b.Size();
  b.CancelItemPart(1, 50).EndCupom({0, 1});
  EXPECT_EQ(Hex(b.Data().substr(n, 5)), Hex(B({0x5C, 0x07, 0x00, 1, 50})));  // 1884, two decimals
  const stLedgerItem& li = b.Ledger().documents.back().items.at(0);
  // 1.50 less 0.50 leaves one unit. The part cancelled has to be brought to thousandths before it
  // is subtracted, or 1500 - 50 would leave 1450.
  EXPECT_EQ(li.llQuantity, 1000);
  EXPECT_EQ(li.llNet, 100);
}

TEST(MfdLedger, Gen3TextLinesExpandTheirShortTextReferences) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  b.AddShortText(0x0102, "abc");
  b.AddShortText(0x0102, "DUP");              // a later duplicate key is never found
  b.AddShortText(0x0203, "AB\r\r");          // read back with a single carriage return
  // One character more than is read back: the expected text has 56, so the last one is dropped.
  b.AddShortText(0x0304, std::string(57, 's'));
  b.AddShortText(0x0405, "x" + MfdShortTextRef(0x0102));
  b.AddShortText(0x0506, "END\r");
  // A key below 0x0100 has a zero as its second byte, and a text line ends at its first zero. The
  // reference still resolves, but whatever is written after it on the line is not read. The other
  // keys have two non-zero bytes to stay clear of this.
  b.AddShortText(3, "three");
  const Bytes abc = MfdShortTextRef(0x0102);
  struct stCase { std::string sWritten, sRead; };
  const stCase cases[] = {
      {"X" + abc + "Y", "XabcY"},
      {"X" + abc, "Xabc"},
      {"X" + MfdShortTextRef(0x0506) + "Y", "XEND\rY"},
      {"X" + MfdShortTextRef(0x0506), "XEND"},       // the reference ends the line
      {MfdShortTextRef(0x0203) + "-", "AB\r-"},
      {MfdShortTextRef(0x0304), std::string(56, 's')},
      {"A" + MfdShortTextRef(0x0999) + "B", "AB"},   // unknown key: the reference goes
      {MfdShortTextRef(0x0405) + "Z", "x" + abc + "Z"},  // an inserted text is not scanned
      {abc + abc, "abcabc"},
      {"Q" + MfdShortTextRef(3), "Qthree"},         // the key's zero byte ends the line
      {"Q" + MfdShortTextRef(3) + "lost", "Qthree"},
      {"\xC7" + abc, "\xC7" "abc"},               // Windows-1252 around the reference
  };
  b.BeginCupom({0, 0});
  const size_t n = b.Size();
  for (const stCase& c : cases) b.TextLine(c.sWritten);
  b.EndCupom({0, 1});
  // In the file the line keeps the reference, the byte 1E and the key with its low byte first.
  // Only the ledger holds the expanded text, since that is what a reader should obtain.
  EXPECT_EQ(Hex(b.Data().substr(n, 8)), Hex(B({0xC9, 0x07, 'X', 0x1E, 0x02, 0x01, 'Y', 0})));
  const auto& lines = b.Ledger().documents.back().textLines;
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(Hex(lines[i]), Hex(cases[i].sRead)) << i;

  // No short table in a layout "3" file, nor before a configuration event has loaded the
  // tables of another layout: the reference is only removed. The default generation has no
  // references.
  struct stFile { eMfdGeneration eGen; char cLayout; const char* szRead; };
  // A null expectation means that the line comes back exactly as written, with the bytes of the
  // reference still in it; that is the default generation, which also gets no header here.
  const stFile files[] = {{eMfdGeneration::Gen3, '3', "XY"},
                          {eMfdGeneration::Gen3, '4', "XY"},
                          {eMfdGeneration::Default, 0, nullptr}};
  for (const stFile& f : files) {
    CMfdDumpBuilder g(f.eGen);
    if (f.cLayout != 0) g.Gen3Header(f.cLayout);
    g.AddShortText(0x0102, "abc");
    g.Gerencial({0, 0}, {0, 1}, 1, {"X" + abc + "Y"});
    EXPECT_EQ(g.Ledger().documents.back().textLines.at(0), f.szRead ? f.szRead : "X" + abc + "Y") << f.cLayout;
  }
}

TEST(MfdDumpBuilderBytes, Gen3FileOfAnotherLayoutLoadsItsTablesBeforeTheFirstSale) {
  for (char cLayout : {'4', '3'}) {
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    b.Gen3Header(cLayout);
    stMfdItem it = SmallItem();
    it.iKey = 5;
    b.BeginCupom({0, 0});
    // The builder puts the configuration event in by itself, right after the 108-byte header and
    // ahead of the coupon's own template. A layout 3 file gets none, so there the coupon starts at
    // 108.
    EXPECT_EQ(At16(b.Data(), 108) == 1923, cLayout != '3') << cLayout;
    b.Item(it).Payment(1, 100).EndCupom({0, 1});
    const size_t before = b.Size();
    b.BeginCupom({0, 2});
    EXPECT_EQ(At16(b.Data(), before), 1) << "one configuration event per file";
  }
}

TEST(MfdSeededDump, CacheDayFileEndsWithTheTrailerOfItsLastDocument) {
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.FileHeader('S', 1, 'C', 1, 99);
  MfdRandomDay(b, 11, 9000);
  // The end mark has to be written before the trailer, because the trailer takes the last 134
  // bytes of the file and the two zeros are expected just ahead of it.
  b.EndZeros().DayTrailer(true);
  const Bytes& d = b.Data();
  ASSERT_GT(d.size(), 136u);
  const Bytes trailer = d.substr(d.size() - 134);
  EXPECT_EQ(d.substr(d.size() - 136, 2), B({0, 0}));
  char gt[32], coo[16];
  std::snprintf(gt, sizeof gt, "%018lld", static_cast<long long>(b.Ledger().readings.back().totals.llGt));
  std::snprintf(coo, sizeof coo, "%06d", b.Ledger().documents.back().counters.iCoo);
  // The trailer repeats amounts the ledger holds: GT from the last reading and the COO of the last
  // document, at the offsets left by the label and the 18 digits, 2 + 18 = 20.
  EXPECT_EQ(trailer.substr(0, 20), std::string("GT") + gt);
  EXPECT_EQ(trailer.substr(20, 14), std::string("COUNTERS") + coo);
  EXPECT_EQ(trailer.substr(112, 8), "DATETIME");
}

// --- Seeded days ---

// Sales net of cancellations and discounts equal the ICMS rates' totals; the ISSQN total equals
// the ISSQN rates' totals; and every document with a header takes the next COO.
void ExpectCoherentLedger(const stMfdLedger& l) {
  for (const auto& r : l.readings) {
    int64_t llIcms = 0, llIss = 0;
    for (int i = 0; i < 26; ++i) {
      const std::string& c = r.totals.rateCodes[i];
      // Unused places have an empty code; they are passed over before the first character is
      // looked at.
      if (c.empty()) continue;
      // A code counts as ICMS if it starts with T or has a digit second, as Ta and F1 do. The
      // others, such as Sb and FS1, are ISSQN. Exempt and untaxed sales are part of the net, so
      // they must fall on the ICMS side.
      const bool bIss = c[0] != 'T' && !(c.size() > 1 && c[1] >= '0' && c[1] <= '9');
      (bIss ? llIss : llIcms) += r.totals.running[i];
    }
    EXPECT_EQ(r.totals.llNet, llIcms);
    EXPECT_EQ(r.totals.llIss, llIss);
  }
  int iLast = -1;
  for (const auto& d : l.documents) {
    // These two kinds take no COO of their own, so they are left out of the sequence, and iLast
    // stays at the document before them.
    if (d.iKind == kDocEcfId || d.iKind == kDocUserId) continue;
    if (iLast >= 0) {
      // After 999999 the expression gives 999999 % 999999 + 1 = 1, the same turn of the counter
      // the builder makes. The first document only sets the starting point.
      EXPECT_EQ(d.counters.iCoo, iLast % 999999 + 1) << "kind " << d.iKind;
    }
    iLast = d.counters.iCoo;
  }
}

TEST(MfdSeededDump, SameSeedSameBytesAndACoherentLedger) {
  for (auto eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    CMfdDumpBuilder one(eGen), two(eGen), other(eGen);
    MfdRandomDump(one, 42, 3);
    MfdRandomDump(two, 42, 3);
    MfdRandomDump(other, 43, 3);
    EXPECT_EQ(one.Data(), two.Data());
    // A different seed must give different bytes; without this check a generator that ignored its
    // seed would pass.
    EXPECT_NE(one.Data(), other.Data());
    EXPECT_EQ(one.Ledger().readings.back().iKind, kDocReducaoZ);
    int iZ = 0;
    for (const auto& r : one.Ledger().readings) iZ += r.iKind == kDocReducaoZ;
    // Each of the three days closes with one reduction, whatever X readings the seed puts in
    // between.
    EXPECT_EQ(iZ, 3);
    ExpectCoherentLedger(one.Ledger());
  }
}

TEST(MfdSeededDump, ManyRandomDaysKeepTheLedgerCoherent) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    for (auto eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
      CMfdDumpBuilder b(eGen);
      MfdRandomDump(b, seed, 2);
      ExpectCoherentLedger(b.Ledger());
    }
  }
}

TEST(MfdSeededDump, StreamingIntoAFileWritesTheSameBytes) {
  const std::string path = (std::filesystem::temp_directory_path() / "mfd_builder_stream_test.bin").string();
  CMfdDumpBuilder mem(eMfdGeneration::Default), file(eMfdGeneration::Default, path);
  MfdRandomDump(mem, 7, 2);
  MfdRandomDump(file, 7, 2);
  // The file is complete only once Finish has succeeded, so it has to come before the file is read
  // back.
  ASSERT_TRUE(file.Finish());
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), mem.Data());
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace norvane::test

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error, so callers have to check the size themselves.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(MfdSynthTool, OneSeedGivesByteIdenticalDumpsAndWritesTheSeedCorpora) {
  const std::filesystem::path tool = std::filesystem::path(BinaryPath("tools/mfd_synth"));
  ASSERT_TRUE(std::filesystem::exists(tool));
  // A folder of its own: checkouts running this test side by side must not share one.
  std::string sTemplate = (std::filesystem::temp_directory_path() / "mfd_synth_tool_test.XXXXXX").string();
  // mkdtemp writes the generated name over the six X characters in place, so it needs a writable
  // string, and the path can be taken from that string only after the call.
  ASSERT_NE(::mkdtemp(sTemplate.data()), nullptr);
  const std::filesystem::path dir = sTemplate;
  for (const char* gen : {"default", "3"}) {
    for (const char* name : {"a.bin", "b.bin"}) {
      const std::string cmd = tool.string() + " --gen " + gen + " --seed 9 --days 2 --out " +
                              (dir / name).string() + " > /dev/null";
      ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    const std::string a = ReadAll(dir / "a.bin");
    // Without a lower limit on the size, two files that were empty or could not be read would
    // compare equal below.
    EXPECT_GT(a.size(), 200u);
    EXPECT_EQ(a, ReadAll(dir / "b.bin")) << gen;
    CMfdDumpBuilder mem(std::string(gen) == "3" ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
    MfdRandomDump(mem, 9, 2);
    // The tool must write what the library writes for the same generation, seed and number of
    // days, so a dump made on the command line can be rebuilt inside a test from these three
    // values.
    EXPECT_EQ(a, mem.Data()) << gen;
  }
  const std::string cmd = tool.string() + " --seeds " + (dir / "seeds").string() + " > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // Only the presence of these files is checked, not their content, and the tool may write others
  // beside them. Renaming one in the tool has to be followed here.
  for (const char* name : {"d_cupom_items.bin", "g3_cupom_items.bin", "d_sf_day.bin", "g3_tables_layout3_trailer.bin",
                           "g3_config_event_block.bin", "d_day.bin", "g3_day.bin", "tables_layout4_trailer.bin",
                           "patch_config_exit_block.bin"}) {
    EXPECT_TRUE(std::filesystem::exists(dir / "seeds" / name)) << name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace norvane::test
