// The generation 4 dump builder against the format: each record's bytes worked out by hand from
// the record layouts, and the ledger's offsets, lengths and counters against the bytes written.
#include "support/mfd4_dump_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/fake_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A config whose texts are short enough to spell out.
stMfd4Config SmallConfig() {
  // The numbers are picked so that a swapped byte order or swapped neighbours would show:
  // 0x01020304 must come out as 04030201, and the price and quantity decimals differ. The empty
  // sIm and sText5 must still leave their single terminator in a record.
  stMfd4Config c;
  c.sVersionText = "V1";
  c.cVersionChar = 'A';
  c.sSerial = "S1";
  c.sModel = "M";
  c.sBrand = "B";
  c.sType = "T";
  c.version = {1, 2, 3};
  c.install = {10, 0x01020304};
  c.sCnpj = "12";
  c.sIe = "3";
  c.sIm = "";
  c.sText4 = "X";
  c.sText5 = "";
  c.sGtWord = "AB";
  c.iPriceDecimals = 3;
  c.iQuantityDecimals = 2;
  c.usUserNumber = 0x0102;
  return c;
}

// The header is 108 bytes, and the type character is its last byte, at offset 107. It is written
// as given, so even 'x' passes through. The two numbers are padded with zeros to seven digits, 12
// giving 0000012. TextTablesType turns true for '3' alone among the types tried here.
TEST(Mfd4DumpBuilderTest, HeaderFieldsStandAtTheirOffsetsWithAnyTypeDigit) {
  for (char cType : {'0', '2', '3', '4', '7', '8', 'x'}) {
    SCOPED_TRACE(cType);
    CMfd4DumpBuilder b;
    b.Header(cType, 12, 345);
    const Bytes& s = b.Data();
    ASSERT_EQ(s.size(), 108u);
    EXPECT_EQ(s.substr(0, 5), "ZEB-B");
    EXPECT_EQ(s.substr(19, 20), "KO000000000000000004");
    EXPECT_EQ(s.substr(39, 19), "RQ-N550G           ");
    EXPECT_EQ(s.substr(69, 7), "0000012");
    EXPECT_EQ(s.substr(76, 7), "0000345");
    EXPECT_EQ(s[107], cType);
    EXPECT_EQ(b.TextTablesType(), cType == '3');
  }
  // The day file's header differs in its first letters but keeps the length and the place of the
  // type character, so '3' marks text tables here too.
  CMfd4DumpBuilder sf;
  sf.DayFileHeader('3');
  ASSERT_EQ(sf.Data().size(), 108u);
  EXPECT_EQ(sf.Data().substr(0, 2), "SF");
  EXPECT_EQ(sf.Data()[107], '3');
  EXPECT_TRUE(sf.TextTablesType());
}

TEST(Mfd4DumpBuilderTest, IdentificationRecordsByteForByte) {
  // Numbers stand low byte first: template 12 is 0C00 and the day 0x1234 is 3412. Texts end in a
  // zero byte, which is why the literals with zeros inside are given an explicit length; without
  // it Bytes would stop at the first zero.
  CMfd4DumpBuilder b(SmallConfig());
  b.EcfIdentification({0x1234, 0x00ABCDEF});
  EXPECT_EQ(MfdHexText(b.Data()), MfdHexText(MfdHex("0C00 3412 EFCDAB00") + "V1" + Bytes(1, '\0') + "A" + Bytes("S1\0M\0B\0T\0", 9) +
                                 MfdHex("010203 0A00 04030201")));
  CMfd4DumpBuilder u(SmallConfig());
  // The literal is cut into pieces because "\0" followed by the digit 3 would be read as one octal
  // escape. The twelve bytes are six texts, two of them empty; then come price decimals 3,
  // quantity decimals 2 and the user number 0x0102 as 0201.
  u.UserIdentification({0x0203, 0x0A});
  EXPECT_EQ(MfdHexText(u.Data()), MfdHexText(MfdHex("0D00 0302 0A000000") + Bytes("12\0" "3\0" "\0" "X\0" "\0" "AB\0", 12) +
                                 MfdHex("03 02 0201")));
  // The user identification also sets the builder's movement day from its own date; later records
  // take the day from there.
  EXPECT_EQ(u.MovementDay(), 0x0203);
}

// One sub-template of the block: its bytes after the template.
struct stSubCase {
  const char* szName;
  uint16_t usSub;
  // Changes the builder between its header and the sub-template under test; null when the
  // builder's defaults are what the case expects.
  std::function<void(CMfd4DumpBuilder&)> setup;
  // Without the two template bytes, which the loop checks on their own. An empty body means that
  // the template stands alone.
  Bytes body;
  // Passed on to SubTemplate. The two 1882 cases show its effect: the options are written between
  // documents and left out inside one.
  bool bBetweenDocuments = false;
  // The header's type character. With '3' the sub-templates 1920, 1921, 1922 and 1966 write their
  // template and no amounts or counts.
  char cType = '4';
};

TEST(Mfd4DumpBuilderTest, ConfigurationSubTemplatesByteForByte) {
  const Bytes z6(6, '\0');
  const stSubCase kCases[] = {
      {"1722 links entries 1 and 19", 1722,
       [](CMfd4DumpBuilder& b) {
         // Links run from the top bit down, starting with entry 1: entry 1 is bit 0x80 of the
         // first byte, and entry 19, eighteen places on, is 0x20 of the third. Two names are set,
         // so eighteen lone terminators fill the list up to twenty.
         auto& c = b.Config();
         c.means = {"Dinheiro", "Cheque"};
         c.meansLinked.assign(20, false);
         c.meansLinked[1] = c.meansLinked[19] = true;
       },
       MfdHex("80 00 20") + Bytes("Dinheiro\0Cheque\0", 16) + Bytes(18, '\0')},
      {"1725 document flag", 1725, [](CMfd4DumpBuilder& b) { b.Config().ucDocFlag = 1; }, MfdHex("01")},
      {"1726 kinds two bits each, totalizer 0 at the top", 1726,
       [](CMfd4DumpBuilder& b) {
         // Kinds 2, 1, 3, 0 are the bit pairs 10 01 11 00, which make 9C. Kinds 4 to 7 give 00,
         // and kind 8 opens the third byte as 01, so 40. The names after "A" are 29 empty ones,
         // thirty in all.
         auto& c = b.Config();
         c.totalizers = {"A"};
         c.totalizerKinds = {2, 1, 3, 0, 0, 0, 0, 0, 1};
       },
       MfdHex("9C 00 40 00 00 00 00 00") + Bytes("A\0", 2) + Bytes(29, '\0')},
      {"1728 thirty names", 1728, [](CMfd4DumpBuilder& b) { b.Config().reports = {"R"}; },
       Bytes("R\0", 2) + Bytes(29, '\0')},
      {"1861 grand total in its two parts", 1861,
       [](CMfd4DumpBuilder& b) { b.Totals().llGt = 100000000000005LL; }, MfdHex("0100 0500000000000000")},
      {"1862 counters: the carrying document's COO and the reductions made", 1862,
       [](CMfd4DumpBuilder& b) {
         // The first two values are not copied as set: COO 999 is written as 1000 (E80300) and CRZ
         // 5 as 4. The others go out unchanged. COO, CRZ, GNF, CCF and GRG take three bytes, CRO
         // and the remaining counters two.
         stMfd4LedgerCounters k;
         k.iCoo = 999;
         k.iCrz = 5;
         k.iCro = 2;
         k.iGnf = 0x030201;
         k.iCcf = 7;
         k.iGrg = 8;
         k.iCfCancellations = 9;
         k.iCfd = 10;
         k.iCdc = 11;
         k.iNcn = 12;
         k.iCfc = 13;
         k.iFailedSwaps = 14;
         b.SetCounters(k);
       },
       MfdHex("E80300 040000 0200 010203 070000 080000 0900 0A0000 0B00 0C00 0D00 0E00")},
      {"1863 symbols a, A and an empty entry, then sixty rates", 1863,
       [](CMfd4DumpBuilder& b) { b.Config().rates = {{'a', 1800}, {'A', 0x0102}, {0, 0}, {'~', 1}}; },
       Bytes("aA\0~", 4) + Bytes(56, '\0') + MfdHex("0807 0201 0000 0100") + Bytes(112, '\0')},
      {"1877 version and installation", 1877, nullptr, MfdHex("01 00 01 3E22 A08C0000")},
      {"1878 a text in a four-byte field", 1878, [](CMfd4DumpBuilder& b) { b.Config().sDocOption = "ABCD"; },
       Bytes("ABC\0", 4)},
      {"1880 the version text with its character", 1880, nullptr, Bytes("01.00.01A\0", 10)},
      {"1882 owner inside a document", 1882,
       [](CMfd4DumpBuilder& b) {
         // The options are set here on purpose although the expected bytes lack them: inside a
         // document the discount flag is followed directly by the ECF number, the store number and
         // the third owner text.
         auto& c = b.Config();
         c.owner = {"N", "", "", "", "5"};
         c.bIssDiscount = true;
         c.sEcfNumber = "2";
         c.sStoreNumber = "3";
         c.sOwnerText3 = "4";
         c.options[0] = c.options[11] = true;
       },
       Bytes("N\0\0\0\0" "5\0", 7) + MfdHex("01") + Bytes("2\0" "3\0" "4\0", 6)},
      {"1882 owner between documents carries the options", 1882,
       [](CMfd4DumpBuilder& b) {
         // Of the fourteen bytes behind the five owner texts, the last twelve are the options, one
         // byte each. Options 0 and 11 therefore show as 01 at the third and the last place. The
         // same options in 1964 are packed as bits, six to a byte.
         auto& c = b.Config();
         c.owner = {"N", "", "", "", ""};
         c.sEcfNumber = "2";
         c.sStoreNumber = "";
         c.sOwnerText3 = "";
         c.options[0] = c.options[11] = true;
       },
       Bytes("N\0\0\0\0\0", 6) + MfdHex("00 00 01 00 00 00 00 00 00 00 00 00 00 01") + Bytes("2\0\0\0", 4), true},
      {"1883 operator in code page 850", 1883, [](CMfd4DumpBuilder& b) { b.Config().sOperator = "Jo\xE3o"; },
       Bytes("Jo\xC6o\0", 5)},
      {"1894 additional memory", 1894, [](CMfd4DumpBuilder& b) { b.Config().ucMfAdditional = 2; }, MfdHex("02")},
      {"1897 skipped byte", 1897, [](CMfd4DumpBuilder& b) { b.Config().uc1897 = 9; }, MfdHex("09")},
      {"1900 memory near full", 1900, [](CMfd4DumpBuilder& b) { b.Config().ucMemory = 2; }, MfdHex("02")},
      {"1901 header option", 1901, [](CMfd4DumpBuilder& b) { b.Config().ucHeaderOption = 5; }, MfdHex("05")},
      {"1919 thirty day accumulators of six bytes", 1919,
       [](CMfd4DumpBuilder& b) {
         // Six bytes, lowest first, so 0x010203040506 reads 060504030201. Setting the first and
         // the last entry pins down both the width and the count of thirty.
         b.Totals().day[0] = 0x010203040506LL;
         b.Totals().day[29] = 1;
       },
       MfdHex("060504030201") + Bytes(28 * 6, '\0') + MfdHex("010000000000")},
      {"1920 means amounts", 1920, [](CMfd4DumpBuilder& b) { b.Totals().means[19] = 2; },
       Bytes(19 * 6, '\0') + MfdHex("020000000000")},
      {"1920 without amounts in a type '3' dump", 1920, nullptr, "", false, '3'},
      {"1921 counts then amounts", 1921,
       [](CMfd4DumpBuilder& b) {
         // All thirty counts of two bytes come first, then all thirty amounts of six. They are not
         // interleaved, so the amount of totalizer 0 starts 60 bytes into the body.
         b.Totals().totalizerCounts[0] = 3;
         b.Totals().totalizers[0] = 4;
       },
       MfdHex("0300") + Bytes(58, '\0') + MfdHex("040000000000") + Bytes(29 * 6, '\0')},
      {"1921 without amounts in a type '3' dump", 1921, nullptr, "", false, '3'},
      {"1922 report counts", 1922, [](CMfd4DumpBuilder& b) { b.Totals().reportCounts[1] = 0x0102; },
       MfdHex("0000 0201") + Bytes(56, '\0')},
      {"1922 without counts in a type '3' dump", 1922, nullptr, "", false, '3'},
      {"1947 decimals and rounding", 1947,
       [](CMfd4DumpBuilder& b) {
         // Each of the three settings has one bit: three decimals or rounding sets it, two
         // decimals or truncation leaves it clear. All three together give 07, and the next case,
         // with none of them, gives 00.
         b.Config().iQuantityDecimals = 3;
         b.Config().iPriceDecimals = 3;
         b.Config().bRounding = true;
       },
       MfdHex("07")},
      {"1947 two decimals, truncation", 1947, [](CMfd4DumpBuilder& b) { b.Config().iQuantityDecimals = 2; },
       MfdHex("00")},
      {"1948 IM", 1948, [](CMfd4DumpBuilder& b) { b.Config().sIm = "77"; }, Bytes("77\0", 3)},
      {"1949 movement day", 1949, [](CMfd4DumpBuilder& b) { b.SetMovementDay(0x2241); }, MfdHex("4122 00000000")},
      {"1951 separated text", 1951, [](CMfd4DumpBuilder& b) { b.Config().sSeparatedText = "SEP"; },
       Bytes("SEP\0", 4)},
      {"1956 thirty-two bytes", 1956, [](CMfd4DumpBuilder& b) { for (int i = 0; i < 32; ++i) b.Config().docValue[i] = static_cast<uint8_t>(i); },
       MfdHex("000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F")},
      {"1964 options 0 to 5 low, 6 to 11 high", 1964,
       [](CMfd4DumpBuilder& b) { b.Config().options = {true, false, false, false, false, true, true, false, false, false, false, true}; },
       MfdHex("21 21")},
      {"1965 failed replacements", 1965, [](CMfd4DumpBuilder& b) { b.Config().usFailedSwaps = 0x0304; }, MfdHex("0403")},
      {"1966 sixty rate totals", 1966, [](CMfd4DumpBuilder& b) { b.Totals().rates[59] = 0xFF; },
       Bytes(59 * 6, '\0') + MfdHex("FF0000000000")},
      {"1966 without totals in a type '3' dump", 1966, nullptr, "", false, '3'},
      {"1967 user texts", 1967, nullptr, Bytes("11.222.333/0001-81\0" "123456789\0\0\0\0", 32)},
      {"2147 skipped byte", 2147, [](CMfd4DumpBuilder& b) { b.Config().uc2147 = 1; }, MfdHex("01")},
  };
  for (const stSubCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CMfd4DumpBuilder b;
    // The header has to come before SubTemplate, because its type character decides whether
    // amounts are written. The offset is taken after the setup, so that only the sub-template's
    // own bytes are compared.
    b.Header(c.cType);
    if (c.setup) c.setup(b);
    const size_t nAt = b.Data().size();
    b.SubTemplate(c.usSub, c.bBetweenDocuments);
    const Bytes written = b.Data().substr(nAt);
    ASSERT_GE(written.size(), 2u);
    // The casts matter: where char is signed, a byte from 0x80 up would widen to a negative number
    // and spoil the combined value.
    EXPECT_EQ(static_cast<uint8_t>(written[0]) | static_cast<uint8_t>(written[1]) << 8, c.usSub);
    EXPECT_EQ(MfdHexText(written.substr(2)), MfdHexText(c.body));
  }
  // A grand total beyond 64 bits, as its parts.
  CMfd4DumpBuilder b;
  // This call takes the two parts as they are, behind template 1861 (4507). In the 1861 case above
  // the builder does the split itself, at 10^14: 100000000000005 becomes the parts 1 and 5.
  b.GrandTotalParts(0xFFFF, 0xFFFFFFFFFFFFFFFFULL);
  EXPECT_EQ(MfdHexText(b.Data()), MfdHexText(MfdHex("4507 FFFF FFFFFFFFFFFFFFFF")));
}

TEST(Mfd4DumpBuilderTest, ABlockWritesEverySubTemplateOnceInItsOrder) {
  CMfd4DumpBuilder b;
  b.Header();
  b.Config().sOperator = "OP";
  // The block follows the order of this list, not the numbers: 1901 (6D07) is written before 1883
  // (5B07). ConfigurationBlock adds no opening or closing template; those come from the records
  // that carry a block.
  b.Config().subTemplates = {1901, 1883};
  b.ConfigurationBlock();
  EXPECT_EQ(MfdHexText(b.Data().substr(108)), MfdHexText(MfdHex("6D07 00 5B07") + Bytes("OP\0", 3)));
  // The default block: every sub-template but 1948, each once.
  CMfd4DumpBuilder d;
  // The size together with a count of one for each of the 29 numbers below rules out duplicates
  // and extra entries alike.
  const std::vector<uint16_t>& subs = d.Config().subTemplates;
  EXPECT_EQ(subs.size(), 29u);
  for (uint16_t us : {1722, 1725, 1726, 1728, 1861, 1862, 1863, 1877, 1878, 1880, 1882, 1883, 1894, 1897, 1900,
                      1901, 1919, 1920, 1921, 1922, 1947, 1949, 1951, 1956, 1964, 1965, 1966, 1967, 2147}) {
    EXPECT_EQ(std::count(subs.begin(), subs.end(), us), 1) << us;
  }
}

TEST(Mfd4DumpBuilderTest, InterventionReportsAndConfigurationRecordsByteForByte) {
  stMfd4Config c = SmallConfig();
  // A block of one three-byte sub-template keeps the reports short enough to write out in full:
  // each is 35 bytes and a configuration record 7, which gives the offsets 35, 70, 77 and 84
  // behind the header.
  c.subTemplates = {1901};
  c.ucHeaderOption = 7;
  CMfd4DumpBuilder b(c);
  b.Header();
  stMfd4LedgerCounters k;
  k.iCoo = 41;
  b.SetCounters(k);
  // The last two arguments are the byte behind the opening template (42) and the byte behind the
  // closing one (02). The operating value 400000 is 0x061A80, hence 801A0600.
  b.InterventionEntry({0x0102, 0x03}, {0x0102, 0x04}, {400000, 0x0A, 1, 2, 3}, 0x42, 0x02);
  EXPECT_EQ(MfdHexText(b.Data().substr(108)),
            MfdHexText(MfdHex("0A00 42 0201 03000000 6D07 07 8604 02 0201 04000000 801A0600 0A000000 0100 0200 0300")));
  // With the values left out, the builder's defaults are written: 3600, 600, 0, 2000 and 9000.
  // Both extra bytes are then zero.
  b.InterventionExit({0x0102, 5}, {0x0102, 6});
  EXPECT_EQ(MfdHexText(b.Data().substr(108 + 35)),
            MfdHexText(MfdHex("0B00 00 0201 05000000 6D07 07 8704 00 0201 06000000 100E0000 58020000 0000 D007 2823")));
  b.ConfigurationEvent();
  EXPECT_EQ(MfdHexText(b.Data().substr(108 + 70)), MfdHexText(MfdHex("8307 6D07 07 8407")));
  // The argument replaces the closing template 1924 (8407) by 1150 (7E04); the opening template
  // 1923 and the block stay as they were.
  b.ConfigurationEvent(1150);
  EXPECT_EQ(MfdHexText(b.Data().substr(108 + 70 + 7)), MfdHexText(MfdHex("8307 6D07 07 7E04")));
  // A report whose block ends at another end template.
  b.InterventionExit({0x0102, 5}, {0x0102, 6}, {}, 0, 0, 1924);
  // The closing template stands 12 bytes into the report: 9 bytes of opening template, byte, day
  // and seconds, then the 3 bytes of the block.
  EXPECT_EQ(MfdHexText(b.Data().substr(108 + 84 + 12, 2)), MfdHexText(MfdHex("8407")));
  const auto& r = b.Ledger().records;
  ASSERT_EQ(r.size(), 5u);
  // Numbering goes on from the COO of 41 set above, so the first report is 42.
  EXPECT_EQ(r[0].iCoo, 42);
  EXPECT_EQ(r[1].iCoo, 43);
  EXPECT_EQ(r[2].iCoo, 44);  // a configuration record takes a COO of its own
  EXPECT_EQ(r[3].iCoo, 45);
}

TEST(Mfd4DumpBuilderTest, TheCountersABlockCarriesLeadTheReaderToTheDocumentsOwn) {
  // A block carries the COO of the document that carries it and the reductions made; the
  // document then steps its own. At the top of the COO the block carries 1 (six digits), and a
  // configuration record goes on from the reduced value.
  struct stCase {
    int iCoo;
    bool bConfigEvent;
    int iBlockCoo;
    int iRecordCoo;
  };
  // At 999999 the two kinds of record part ways: the block carries 1 in both, but the ledger gives
  // the report 1 and the configuration record 1000000.
  for (stCase t : {stCase{0, false, 1, 1}, stCase{999, false, 1000, 1000}, stCase{999999, false, 1, 1},
                   stCase{999, true, 1000, 1000}, stCase{999999, true, 1, 1000000}}) {
    SCOPED_TRACE(t.iCoo);
    stMfd4Config c;
    c.subTemplates = {1862};
    CMfd4DumpBuilder b(c);
    stMfd4LedgerCounters k;
    k.iCoo = t.iCoo;
    k.iCrz = 15;
    k.iLastFiscalCoo = 3;
    b.SetCounters(k);
    if (t.bConfigEvent) b.ConfigurationEvent();
    else b.InterventionExit({1, 1}, {1, 2});
    const Bytes& s = b.Data();
    // No header is written here, so offsets count from zero. A configuration record has two
    // templates of two bytes before the counters. A report has its own template, then seven bytes
    // of byte, day and seconds, then the template of 1862.
    const size_t nAt = t.bConfigEvent ? 4 : 2 + 7 + 2;  // behind 1862's template
    EXPECT_EQ(static_cast<uint8_t>(s[nAt]) | static_cast<uint8_t>(s[nAt + 1]) << 8 | static_cast<uint8_t>(s[nAt + 2]) << 16,
              t.iBlockCoo);
    EXPECT_EQ(static_cast<uint8_t>(s[nAt + 3]), 14);  // CRZ 15: fourteen reductions made
    ASSERT_EQ(b.Ledger().records.size(), 1u);
    EXPECT_EQ(b.Ledger().records[0].iCoo, t.iRecordCoo);
    // The ledger keeps the CRZ as it was set, 15, while the block beside it carries 14.
    EXPECT_EQ(b.Ledger().records[0].iCrz, 15);
    EXPECT_EQ(b.Ledger().records[0].counters.iLastFiscalCoo, 0);  // what the reader clears
  }
}

TEST(Mfd4DumpBuilderTest, InterventionTitlesAndTheRestartCounter) {
  for (char cType : {'4', '3'}) {
    SCOPED_TRACE(cType);
    CMfd4DumpBuilder b;
    b.Header(cType);
    // The first entry after a user identification gets no title and the one after it does. An exit
    // is titled even directly after a user identification, and it uses up the mark, so the last
    // entry is titled again.
    b.UserIdentification({100, 1}).InterventionEntry({100, 2}, {100, 3}).InterventionEntry({100, 4}, {100, 5});
    b.InterventionExit({100, 6}, {100, 7}).UserIdentification({100, 8}).InterventionExit({100, 9}, {100, 10});
    b.InterventionEntry({100, 11}, {100, 12});
    const auto& r = b.Ledger().records;
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[1].sTitle, "");
    EXPECT_EQ(r[2].sTitle, "ENTRADA DE INTERVEN\xC7\xC3O");
    // The literal is split because a hex escape takes every hex digit that follows: "\xCDDA" would
    // be read as a single character.
    EXPECT_EQ(r[3].sTitle, "SA\xCD" "DA DE INTERVEN\xC7\xC3O");
    EXPECT_EQ(r[5].sTitle, "SA\xCD" "DA DE INTERVEN\xC7\xC3O");
    EXPECT_EQ(r[6].sTitle, "ENTRADA DE INTERVEN\xC7\xC3O");  // the exit cleared the mark
    // In a type '3' dump the restart counter has reached 3 at this third entry; in type '4' it
    // stays at 0.
    EXPECT_EQ(r[6].counters.iCro, cType == '3' ? 3 : 0);
    EXPECT_EQ(r[6].iKind, kKind4Reading);
    // Two user identifications took no COO, so the fifth report has number 5.
    EXPECT_EQ(r[6].iCoo, 5);
  }
}

TEST(Mfd4DumpBuilderTest, EventsAndEndsByteForByte) {
  struct stCase {
    const char* szName;
    std::function<void(CMfd4DumpBuilder&)> write;
    Bytes bytes;
  };
  // The second argument of PowerFailure chooses what precedes the data: 0 a single template, 1 the
  // template twice, 2 the template, a two-byte 1 and the template again. The record is thus 9, 11
  // or 13 bytes long. A hardware code shorter than four characters is filled up with zero bytes.
  const stCase kCases[] = {
      {"power failure", [](CMfd4DumpBuilder& b) { b.PowerFailure({0x0201, 0x0403}, 0, 9); },
       MfdHex("6E07 0102 03040000 09")},
      {"power failure behind a repeated template",
       [](CMfd4DumpBuilder& b) { b.PowerFailure({0x0201, 0x0403}, 1); }, MfdHex("6E07 6E07 0102 03040000 00")},
      {"power failure behind the value 1 and the template",
       [](CMfd4DumpBuilder& b) { b.PowerFailure({0x0201, 0x0403}, 2); }, MfdHex("6E07 0100 6E07 0102 03040000 00")},
      {"hardware block", [](CMfd4DumpBuilder& b) { b.HardwareBlock(1, 0xDEADBEEF, "ERRO", 7); },
       MfdHex("6F07 01000000 EFBEADDE") + "ERRO" + MfdHex("07000000")},
      {"hardware block with a short code", [](CMfd4DumpBuilder& b) { b.HardwareBlock(0, 0, "E1", 0); },
       MfdHex("6F07 00000000 00000000") + Bytes("E1\0\0", 4) + MfdHex("00000000")},
      {"recovery", [](CMfd4DumpBuilder& b) { b.Recovery(0); }, MfdHex("7007 00")},
      {"blocking notice", [](CMfd4DumpBuilder& b) { b.BlockingNotice(7); }, MfdHex("A007 07")},
      {"KO", [](CMfd4DumpBuilder& b) { b.EndKO(); }, "KO"},
      {"erased memory", [](CMfd4DumpBuilder& b) { b.EndErased(); }, MfdHex("FFFF")},
      {"zeros", [](CMfd4DumpBuilder& b) { b.EndZeros(); }, MfdHex("0000")},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CMfd4DumpBuilder b;
    c.write(b);
    EXPECT_EQ(MfdHexText(b.Data()), MfdHexText(c.bytes));
  }
}

TEST(Mfd4DumpBuilderTest, DayTrailerCarriesTheGrandTotalAndTheCoo) {
  CMfd4DumpBuilder b;
  stMfd4LedgerCounters k;
  k.iCoo = 1234;
  k.iCrz = 7;
  b.SetCounters(k);
  b.Totals().llGt = 123456789;
  b.DayTrailer();
  const Bytes& s = b.Data();
  ASSERT_EQ(s.size(), 134u);
  EXPECT_EQ(s.substr(0, 20), "GT000000000123456789");
  EXPECT_EQ(s.substr(20, 20), "COUNTERS001234000007");
  // The trailer has fixed places: "GT" with 18 digits, then "COUNTERS" at 20 with six digits of
  // COO and six of CRZ, and "DATETIME" at 112.
  EXPECT_EQ(s.substr(112, 8), "DATETIME");
  CMfd4DumpBuilder w;
  w.SetCounters(k);
  // With false the COO is printed one higher, 1235 for a counter of 1234; offset 28 is the first
  // digit behind "COUNTERS".
  w.DayTrailer(false);
  EXPECT_EQ(w.Data().substr(28, 6), "001235");
}

TEST(Mfd4DumpBuilderTest, TextTablesLayOutTheirEntriesCountsAndFillers) {
  CMfd4DumpBuilder b;
  // Two bytes in front keep the ledger's offsets from passing by chance when they are counted from
  // the table instead of from the start of the data.
  b.Raw("..");
  // The true in the last entry puts the four filler bytes FF FF 00 00 between its number and its
  // text.
  b.TextTables({{0x0102, "LONG"}}, {{5, "XYZ"}, {6, "AB", true}}).InfoBlock("");
  EXPECT_EQ(MfdHexText(b.Data()),
            MfdHexText(Bytes("..\xFF\xFF\x02\x01LONG\0", 11) + MfdHex("07000000 FFFF") + Bytes("\x05\0XYZ\0", 6) +
                 Bytes("\x06\0\xFF\xFF\0\0" "AB\0", 9) + MfdHex("0B000000") +
                 "<InformacoesSobreArquivo></InformacoesSobreArquivo>"));
  // The tables part of the ledger is optional and is filled by TextTables, so it may be
  // dereferenced only after that call.
  const stMfd4TablesLedger& t = *b.Ledger().tables;
  EXPECT_EQ(t.llLongMarker, 2u);
  EXPECT_EQ(t.llLongStart, 4u);
  EXPECT_EQ(t.llLongLengthAt, 11u);
  // Two bytes of number, four letters and the terminator make 7. The length follows the entries,
  // at 4 + 7 = 11.
  EXPECT_EQ(t.iLongLength, 7);
  EXPECT_EQ(t.llSeparator, 15u);
  EXPECT_EQ(t.llShortStart, 17u);
  EXPECT_EQ(t.llShortLengthAt, 32u);
  // The short entries occupy 15 bytes, from 17 to 32, but the length says 11: 6 for the first
  // entry and 5 for the second.
  EXPECT_EQ(t.iShortLength, 11);  // the filler does not count
  EXPECT_EQ(t.llInfoBlock, 36u);

  // Hostile forms: no pair before the long table, lengths as given.
  stMfd4TableForm form;
  form.bLongMarker = false;
  form.longLength = -5;
  form.shortLength = 0x7FFFFFFF;
  CMfd4DumpBuilder h;
  // The separator between the tables is still written without the leading pair, and an empty short
  // table leaves just its length. The given lengths replace the real ones: -5 appears as FBFFFFFF
  // although the long table holds 4 bytes.
  h.TextTables({{1, "A"}}, {}, form);
  EXPECT_EQ(MfdHexText(h.Data()), MfdHexText(Bytes("\x01\0A\0", 4) + MfdHex("FBFFFFFF FFFF FFFFFF7F")));
}

TEST(Mfd4DumpBuilderTest, TheLedgerPlacesEveryRecordWhereItsBytesAre) {
  CMfd4DumpBuilder b;
  b.Header('4');
  b.EcfIdentification({8767, 100}).UserIdentification({8767, 110}).ConfigurationEvent();
  b.PowerFailure({8767, 200}, 2).HardwareBlock(1, 2, "ABCD", 3).Recovery(1);
  b.InterventionEntry({8767, 300}, {8767, 301}).InterventionExit({8767, 400}, {8767, 401});
  // Fills the space with event records so that the next one starts exactly at 27650. The checks
  // below rely on that, so a failure ends the test here.
  ASSERT_TRUE(b.EventsTo(27650, {8767, 500}));
  const uint64_t llAt = b.Size();
  b.BlockingNotice(7);
  EXPECT_EQ(llAt, 27650u);
  const auto& r = b.Ledger().records;
  uint64_t llNext = 108;
  for (const stMfd4LedgerRecord& rec : r) {
    SCOPED_TRACE(rec.llOffset);
    // Each record must start where the one before it ended, beginning right behind the 108-byte
    // header. A power failure with a repeated template therefore has to count its leading bytes in
    // its length, and its offset points at the first template.
    ASSERT_EQ(rec.llOffset, llNext);
    const Bytes& s = b.Data();
    EXPECT_EQ(static_cast<uint8_t>(s[rec.llOffset]) | static_cast<uint8_t>(s[rec.llOffset + 1]) << 8, rec.iTemplate);
    llNext = rec.llOffset + rec.llLength;
  }
  EXPECT_EQ(llNext, b.Size());
  EXPECT_EQ(r.back().iTemplate, 1952);
  EXPECT_EQ(r.back().llOffset, 27650u);
  EXPECT_EQ(r.back().ucByte, 7);
  // The documents by COO: the configuration record and the two reports took one each.
  EXPECT_EQ(r[2].iTemplate, 1923);
  EXPECT_EQ(r[2].iCoo, 1);
  EXPECT_EQ(r[6].iCoo, 2);
  EXPECT_EQ(r[7].iCoo, 3);
  EXPECT_EQ(r[7].iCrz, 1);
  EXPECT_EQ(r[7].iMovementDay, 8767);
  EXPECT_EQ(r[7].start.iSeconds, 400);
  EXPECT_EQ(r[7].end.iSeconds, 401);
  EXPECT_EQ(r[4].sCode, "ABCD");
}

TEST(Mfd4DumpBuilderTest, TheScenarioOfRecordsBetweenDocumentsInItsLedger) {
  CMfd4DumpBuilder b;
  b.Header();
  Mfd4RecordsBetweenDocuments(b, 8767);
  struct stRow {
    int iTemplate, iCoo;
    const char* szTitle;
  };
  // Configuration records and reports take the next COO; the identifications and events repeat the
  // current one. The first entry is untitled although a configuration record stands between it and
  // the user identification, so that record does not use up the mark.
  const stRow kRows[] = {{12, 0, ""},  {13, 0, ""}, {1923, 1, ""}, {10, 2, ""}, {10, 3, "ENTRADA DE INTERVEN\xC7\xC3O"},
                         {11, 4, "SA\xCD" "DA DE INTERVEN\xC7\xC3O"}, {1923, 5, ""}, {1902, 5, ""}, {1902, 5, ""},
                         {1902, 5, ""}, {1903, 5, ""}, {1904, 5, ""}, {1904, 5, ""}};
  const auto& r = b.Ledger().records;
  ASSERT_EQ(r.size(), std::size(kRows));
  for (size_t i = 0; i < r.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r[i].iTemplate, kRows[i].iTemplate);
    EXPECT_EQ(r[i].iCoo, kRows[i].iCoo);
    EXPECT_EQ(r[i].sTitle, kRows[i].szTitle);
    EXPECT_EQ(r[i].iMovementDay, i == 0 ? 0 : 8767);  // the user identification gives it
  }
  EXPECT_EQ(r[3].values.uOperating, 400000u);
  EXPECT_EQ(r[6].llLength, r[2].llLength);  // the same block, another end template
}

TEST(Mfd4DumpBuilderTest, EventsFillEveryGapButTheFewTooSmall) {
  for (int iGap = 0; iGap < 40; ++iGap) {
    SCOPED_TRACE(iGap);
    CMfd4DumpBuilder b;
    b.Header();
    // Multiples of 3 can be filled with three-byte events. A remainder of 2 needs one power
    // failure of 11 bytes and a remainder of 1 needs one of 13, so the gaps 1, 2, 4, 5, 7, 8 and
    // 10 cannot be filled.
    const bool bFits = iGap % 3 == 0 || (iGap % 3 == 2 && iGap >= 11) || (iGap % 3 == 1 && iGap >= 13);
    EXPECT_EQ(b.EventsTo(108 + iGap), bFits);
    // When the gap cannot be filled, EventsTo returns false before writing anything, so the caller
    // can still choose another way to fill it.
    EXPECT_EQ(b.Size(), bFits ? 108u + iGap : 108u);
  }
  CMfd4DumpBuilder b;
  b.Header();
  // A target that already lies behind the end is refused as well.
  EXPECT_FALSE(b.EventsTo(100));
  b.PadTo(200, 'x');
  EXPECT_EQ(b.Data().substr(108), Bytes(92, 'x'));
  // Padding to a position before the end leaves the data alone; it does not cut it off.
  b.PadTo(150);
  EXPECT_EQ(b.Size(), 200u);
  b.Override(108, "ab");
  // Override replaces bytes in place. The "14" in front of them is the end of the untouched
  // header, whose last byte is the default type '4'.
  EXPECT_EQ(b.Data().substr(106, 4), "14ab");
}

TEST(Mfd4DumpBuilderTest, SeededDumpsRepeatAndStreamTheSameBytesIntoAFile) {
  for (char cType : {'4', '3'}) {
    SCOPED_TRACE(cType);
    CMfd4DumpBuilder a, c;
    // The content depends on the arguments alone: seed 7 in two fresh builders gives equal bytes,
    // and seed 8 gives different ones.
    Mfd4RandomDump(a, 7, 3, cType);
    Mfd4RandomDump(c, 7, 3, cType);
    EXPECT_EQ(a.Data(), c.Data());
    CMfd4DumpBuilder d;
    Mfd4RandomDump(d, 8, 3, cType);
    EXPECT_NE(a.Data(), d.Data());
    EXPECT_EQ(a.Ledger().tables.has_value(), cType == '3');
    const std::string sPath = ::testing::TempDir() + "mfd4_builder_stream.bin";
    // A builder made with a path writes to that file. Finish has to succeed before the file is
    // read back and compared with the dump built in memory from the same seed.
    CMfd4DumpBuilder f(sPath);
    Mfd4RandomDump(f, 7, 3, cType);
    ASSERT_TRUE(f.Finish());
    EXPECT_EQ(ReadFileBytes(sPath), a.Data());
    std::remove(sPath.c_str());
  }
}

}  // namespace
}  // namespace norvane::test
