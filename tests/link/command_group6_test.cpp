// Group 6 (queries) against the printer simulator.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "command_test_support.h"
#include "link/command.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Checks the queries: a case sends a command word, usually a selector word and sometimes a text,
// then spreads the printer's data fields over the slots of its own reply record. Table rows cover
// the regular layouts. Other tests cover repeating rows and pairs, amounts that must not lose
// digits, the memory block whose layout follows the selector, null blocks and short replies. Many
// records start out filled with 0xEE, so a slot that still shows 0xEE was not written. The reply
// must be set in m_sim before Run, and OnlyRequest then returns what was sent.
class CommandGroup6Test : public CCommandTest {};

// Data fields "f1" to "fn".
std::vector<std::string> Fields(int n) {
  std::vector<std::string> fields;
  // Counting starts at 1 so that the text names the field's position: index 16 holds f17.
  for (int i = 1; i <= n; ++i) fields.push_back("f" + std::to_string(i));
  return fields;
}

// Views the bytes in place without a copy, so a later Run or fill on the same vector shows through
// the reference. The vector must hold at least sizeof(R) bytes and must not be resized while the
// reference is in use; nothing here checks either.
template <class R>
const R& As(const std::vector<uint8_t>& record) {
  return *reinterpret_cast<const R*>(record.data());
}

const std::string k40(40, 'Z');

TEST_F(CommandGroup6Test, EveryCaseSendsItsFieldsAndFillsItsSlots) {
  auto text = [](const char* szExpected) {
    return Record<stTextReply>(
        [=](const stTextReply& r) { EXPECT_EQ(SLOT_TEXT(r, szText), szExpected); });
  };
  // The slot holds a number, not the printer's letter: S is expected as 1 and N as 0.
  auto flag = [](int32_t iExpected) {
    return Record<stFlagReply>([=](const stFlagReply& r) { EXPECT_EQ(+r.iFlag, iExpected); });
  };
  // Cases 24 and 29 send the same command word. Case 29 takes data field 18 alone, at index 17
  // here, and keeps three characters, so 3100123 gives 310.
  std::vector<std::string> statistics = Fields(18);
  statistics[17] = "3100123";
  // Control bytes throughout: the block has to come back byte for byte, with a zero after it at
  // index 528.
  const std::string kKey(528, '\x1C');

  // Two selector mappings occur. Cases 1, 2, 3, 6, 13, 14, 15, 21 and 32 send the selector less
  // one, so 1 gives 0x0000 and 2 gives 0x0001. Cases 7 and 30 send it as it is, and case 30 sends
  // an empty field for 2. The remaining rows use selector 0 and send 0x0000.
  const std::vector<stCaseCheck> cases = {
      {1, Block(1), {W(0x0542), W(0x0000)}, {"T1", "1800", "10000", "S2", "0500", "250", "", "", ""},
       Record<stTaxRatesReply>([](const stTaxRatesReply& r) {
         // The data comes in threes: code, rate, total. The third code is empty; it is stored as
         // an empty string and reading stops there, which leaves row 3 with its filling.
         EXPECT_EQ(SLOT_TEXT(r, rows[0].szCode), "T1");
         EXPECT_EQ(SLOT_TEXT(r, rows[0].szRate), "1800");
         EXPECT_EQ(SLOT_TEXT(r, rows[0].szTotal), "10000");
         EXPECT_EQ(SLOT_TEXT(r, rows[1].szCode), "S2");
         EXPECT_EQ(SLOT_TEXT(r, rows[1].szTotal), "250");
         EXPECT_EQ(SLOT_TEXT(r, rows[2].szCode), "") << "the rows end at an empty code";
         EXPECT_EQ(static_cast<uint8_t>(r.rows[3].szCode[0]), 0xEE);
       })},
      {1, Block(2), {W(0x0542), W(0x0001)}, {}, {}},
      {2, Block(1), {W(0x0507), W(0x0000)},
       {"H1", "H2", "H3", "H4", "H5", k40, "IE", "IM", "001", "0002", "x11", "12"},
       Record<stUserDataReply>([](const stUserDataReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, aszHeader[0]), "H1");
         EXPECT_EQ(SLOT_TEXT(r, aszHeader[3]), "H4");
         EXPECT_EQ(SLOT_TEXT(r, szCnpj), k40.substr(0, 31));
         EXPECT_EQ(SLOT_TEXT(r, szIe), "IE");
         EXPECT_EQ(SLOT_TEXT(r, szIm), "IM");
         EXPECT_EQ(SLOT_TEXT(r, szEcfNumber), "001");
         EXPECT_EQ(SLOT_TEXT(r, szStoreNumber), "0002");
         // This is data field 12 cut to one character; x11 before it would have given x.
         EXPECT_EQ(SLOT_TEXT(r, szUserNumber), "1");
       })},
      {2, Block(2), {W(0x0507), W(0x0001)}, {}, {}},
      {3, Block(2), {W(0x080A), W(0x0001)},
       {"01012026", "080000", "d3", "4", "5", "6", "7", "8", "9", "10", "S", "N", "S"},
       Record<stDayDataReply>([](const stDayDataReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szOpeningDate), "01012026");
         EXPECT_EQ(SLOT_TEXT(r, szOpeningTime), "080000");
         EXPECT_EQ(SLOT_TEXT(r, aszData4to10[0]), "4");
         EXPECT_EQ(SLOT_TEXT(r, aszData4to10[6]), "10");
         // The letters S, N, S are stored as the numbers 1, 0, 1.
         EXPECT_EQ(r.abFlag11to13[0], 1);
         EXPECT_EQ(r.abFlag11to13[1], 0);
         EXPECT_EQ(r.abFlag11to13[2], 1);
       })},
      {4, Block(0), {W(0x020A), W(0x0000)}, Fields(12),
       Record<stFirmwareInfoReply>([](const stFirmwareInfoReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szData1), "f1");
         EXPECT_EQ(SLOT_TEXT(r, szData3), "f3");
         EXPECT_EQ(SLOT_TEXT(r, szData7), "f7");
         // In an array named for a range of fields the index is the field number less the first
         // one: field 10 of 8 to 10 is at 2.
         EXPECT_EQ(SLOT_TEXT(r, aszData8to10[2]), "f10");
         EXPECT_EQ(SLOT_TEXT(r, szData12), "f12");
       })},
      {5, Block(0), {W(0x0502), W(0x0000)}, {"31122025", "235959"},
       Record<stClockReply>([](const stClockReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szDate), "31122025");
         EXPECT_EQ(SLOT_TEXT(r, szTime), "235959");
       })},
      {6, Block(1), {W(0x0402), W(0x0000)},
       {"SERIAL", "f2", "f3", "MODEL", "f5", "01.00.00", "f7", "f8", "f9"},
       Record<stPrinterDataReply>([](const stPrinterDataReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, aszData1to5[0]), "SERIAL");
         EXPECT_EQ(SLOT_TEXT(r, aszData1to5[3]), "MODEL");
         EXPECT_EQ(SLOT_TEXT(r, szVersion), "01.00.00");
         EXPECT_EQ(SLOT_TEXT(r, szData9), "f9");
       })},
      {6, Block(2), {W(0x0402), W(0x0001)}, {}, {}},
      {7, Block(1, {"OPERADOR"}), {W(0x0550), W(0x0001), "OPERADOR"}, {}, {}},
      {7, Block(0, {"X"}), {W(0x0550), W(0x0000), "X"}, {}, {}},
      {8, Block(0, {"Q"}), {W(0x050D), W(0x0000), "Q"}, {"answer"}, text("answer")},
      {9, Block(0), {W(0x0585), W(0x0000)}, {"2", "12345"},
       Record<stDecimalsReply>([](const stDecimalsReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szQuantity), "2");
         // The price slot keeps three characters, so 12345 loses its last two.
         EXPECT_EQ(SLOT_TEXT(r, szPrice), "123");
       })},
      {10, Block(0), {W(0x0581), W(0x0000)}, {"R$"}, text("R$")},
      {11, Block(0), {W(0x0001), W(0x0000)}, {}, {}},
      {12, Block(0), {W(0x080C), W(0x0000)}, {"100:00:00", "20:00:00"},
       Record<stOperatingTimesReply>([](const stOperatingTimesReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szData1), "100:00:00");
         EXPECT_EQ(SLOT_TEXT(r, szData2), "20:00:00");
       })},
      {13, Block(3), {W(0x0901), W(0x0002)}, {"x"}, text("x")},
      {13, Block(2), {W(0x0901), W(0x0001)}, {}, {}},
      {14, Block(1, {"1"}), {W(0x0902), W(0x0000), "1"}, Fields(4),
       Record<stTableEntryReply>([](const stTableEntryReply& r) {
         // The printer answers four fields in all three rows of this case; the selector decides
         // how many are read. Selector 1 takes all four, 2 takes three and 3 takes two, and the
         // slots after those keep 0xEE.
         EXPECT_EQ(SLOT_TEXT(r, aszField[0]), "f1");
         EXPECT_EQ(SLOT_TEXT(r, aszField[3]), "f4");
       })},
      {14, Block(2, {"3"}), {W(0x0902), W(0x0001), "3"}, Fields(4),
       Record<stTableEntryReply>([](const stTableEntryReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, aszField[2]), "f3");
         EXPECT_EQ(static_cast<uint8_t>(r.aszField[3][0]), 0xEE);
       })},
      {14, Block(3, {"20"}), {W(0x0902), W(0x0002), "20"}, Fields(4),
       Record<stTableEntryReply>([](const stTableEntryReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, aszField[1]), "f2");
         EXPECT_EQ(static_cast<uint8_t>(r.aszField[2][0]), 0xEE) << "a report has two fields";
       })},
      {15, Block(2), {W(0x0906), W(0x0001)}, Fields(21),
       Record<stTotalsReply>([](const stTotalsReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, aszTotal[0]), "f1");
         EXPECT_EQ(SLOT_TEXT(r, aszTotal[20]), "f21");
       })},
      {15, Block(1), {W(0x0906), W(0x0000)}, {}, {}},
      {16, Block(0), {W(0x0907), W(0x0000)},
       {"000123", "0045", "123456789", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14"},
       Record<stCountersReply>([](const stCountersReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, aszCounter[0]), "000123");
         // A counter keeps seven characters, so 123456789 loses its last two.
         EXPECT_EQ(SLOT_TEXT(r, aszCounter[2]), "1234567");
         EXPECT_EQ(SLOT_TEXT(r, aszCounter[13]), "14");
       })},
      {17, Block(0), {W(0x0551), W(0x0000)}, {"OP"}, text("OP")},
      {18, Block(0), {W(0x0561), W(0x0000)}, {"ABCDEFGHIJ"}, text("ABCDEFGHIJ")},
      {19, Block(0), {W(0x0903), W(0x0000)}, {"007"}, text("007")},
      // Eight data fields: the last is not read.
      {20, Block(0, {"001"}), {W(0x0904), W(0x0000), "001"}, Fields(8),
       Record<stItemInfoReply>([](const stItemInfoReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szData1), "f1");
         EXPECT_EQ(SLOT_TEXT(r, szData7), "f7");
         EXPECT_EQ(static_cast<uint8_t>(r.szData8[0]), 0xEE);
       })},
      {20, Block(0, {"002"}), {W(0x0904), W(0x0000), "002"}, Fields(9),
       Record<stItemInfoReply>([](const stItemInfoReply& r) {
         // One field more makes the difference: with nine data fields the eighth is stored, with
         // eight it is not.
         EXPECT_EQ(SLOT_TEXT(r, szData8), "f8");
       })},
      {21, Block(1, {"REQ"}), {W(0x0220), W(0x0000), "REQ"}, {"DATA"},
       Record<stFirmwareBlockReply>([](const stFirmwareBlockReply& r) {
         // The number of data fields sets the layout of this case. One is the data itself, two are
         // the length and then the data, and three store nothing at all.
         EXPECT_EQ(SLOT_TEXT(r, acData), "DATA");
         EXPECT_EQ(static_cast<uint8_t>(r.szLength[0]), 0xEE);
       })},
      {21, Block(2, {"0"}), {W(0x0220), W(0x0001), "0"}, {"1024", "DATA"},
       Record<stFirmwareBlockReply>([](const stFirmwareBlockReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szLength), "1024");
         EXPECT_EQ(SLOT_TEXT(r, acData), "DATA");
       })},
      {21, Block(3, {"0"}), {W(0x0220), W(0x0002), "0"}, Fields(3),
       Record<stFirmwareBlockReply>([](const stFirmwareBlockReply& r) {
         EXPECT_EQ(static_cast<uint8_t>(r.acData[0]), 0xEE) << "three data fields: nothing";
         EXPECT_EQ(static_cast<uint8_t>(r.szLength[0]), 0xEE);
       })},
      {22, Block(0), {W(0x0909), W(0x0000)}, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "ten"},
       Record<stStateFlagsReply>([](const stStateFlagsReply& r) {
         // One character is kept per field, and the nine are compared by count, not as a
         // terminated string.
         EXPECT_EQ(std::string(r.acData1to9, 9), "abcdefghi");
         EXPECT_EQ(SLOT_TEXT(r, szData10), "ten");
       })},
      {22, Block(0), {W(0x0909), W(0x0000)}, {"a", "b"},
       Record<stStateFlagsReply>([](const stStateFlagsReply& r) {
         EXPECT_EQ(r.acData1to9[1], 'b');
         EXPECT_EQ(static_cast<uint8_t>(r.acData1to9[2]), 0xEE) << "only the fields present";
       })},
      {23, Block(0), {W(0x090A), W(0x0000)},
       {"12345", "2", "c", "d", "e", "f", "g", "h", "i", "10", "11", "l", "m", "n", "o", "sixteen"},
       Record<stStateDataReply>([](const stStateDataReply& r) {
         // The two text slots here keep three characters each, while fields 3 to 9 and 12 to 15
         // are single characters again.
         EXPECT_EQ(SLOT_TEXT(r, aszData1to2[0]), "123");
         EXPECT_EQ(std::string(r.acData3to9, 7), "cdefghi");
         EXPECT_EQ(SLOT_TEXT(r, aszData10to11[1]), "11");
         EXPECT_EQ(std::string(r.acData12to15, 4), "lmno");
         EXPECT_EQ(SLOT_TEXT(r, szData16), "sixteen");
       })},
      {24, Block(0), {W(0x090B), W(0x0000)}, Fields(18),
       Record<stStatisticsReply>([](const stStatisticsReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, aszData1to8[7]), "f8");
         EXPECT_EQ(SLOT_TEXT(r, aszData10to15[0]), "f10");
         EXPECT_EQ(SLOT_TEXT(r, aszData10to15[5]), "f15");
         EXPECT_EQ(SLOT_TEXT(r, szData9), "f9") << "data field 9 after 15";
         // A slot of one character: f17 leaves its f.
         EXPECT_EQ(r.cData17, 'f');
         EXPECT_EQ(SLOT_TEXT(r, szData18), "f18");
       })},
      {25, Block(0), {W(0x0905), W(0x0000)}, {"48"}, text("48")},
      {26, Block(0), {W(0x0908), W(0x0000)}, {"01", "01032026", "101010", "00000000001000"},
       Record<stLastDocumentReply>([](const stLastDocumentReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szKind), "01");
         EXPECT_EQ(SLOT_TEXT(r, szDate), "01032026");
         EXPECT_EQ(SLOT_TEXT(r, szTime), "101010");
         EXPECT_EQ(SLOT_TEXT(r, szAmount), "00000000001000");
       })},
      {27, Block(0), {W(0x0755), W(0x0000)}, {"S"}, flag(1)},
      {28, Block(0), {W(0x0511), W(0x0000)}, {"N"}, flag(0)},
      {29, Block(0), {W(0x090B), W(0x0000)}, statistics,
       Record<stFirmwareBuildReply>([](const stFirmwareBuildReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szBuild), "310");
       })},
      {30, Block(1), {W(0x0221), W(0x0001)}, {"BLOCK", "S"},
       Record<stLogBlockReply>([](const stLogBlockReply& r) {
         // The printer sends the block first and the letter second. Unlike the flag slots, cMore
         // keeps the letter itself.
         EXPECT_EQ(r.cMore, 'S');
         EXPECT_EQ(SLOT_TEXT(r, szBlock), "BLOCK");
       })},
      {30, Block(0), {W(0x0221), W(0x0000)}, {}, {}},
      {30, Block(2), {W(0x0221), ""}, {}, {}},
      {31, Block(0), {W(0x0810), W(0x0000)}, {"123456"},
       Record<stIntegerReply>([](const stIntegerReply& r) { EXPECT_EQ(+r.iValue, 123456); })},
      {32, Block(1), {W(0x090C), W(0x0000)}, {"00000000012345", "00000000054321", "777"},
       Record<stGrossSaleReply>([](const stGrossSaleReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szData1), "00000000012345");
         EXPECT_EQ(SLOT_TEXT(r, szData3), "777");
       })},
      {35, Block(0), {W(0x0522), W(0x0000)}, {"ignored", kKey},
       Record<stDsKeyReply>([&](const stDsKeyReply& r) {
         // The key is the second data field; the first is skipped.
         EXPECT_EQ(std::string(r.acBlock, 528), kKey);
         EXPECT_EQ(r.acBlock[528], 0);
       })},
      {36, Block(0), {W(0x0513), W(0x0000)}, {"S"}, text("S")},
      {37, Block(0), {W(0x0230), W(0x0000)}, {std::string(300, 'L')},
       Record<stCommandLogReply>([](const stCommandLogReply& r) {
         // Of 300 characters 270 are kept, and szLength counts those, not what was sent. It is
         // text of three digits, so LOG gives 003 in the next row.
         EXPECT_EQ(SLOT_TEXT(r, szLog), std::string(270, 'L'));
         EXPECT_EQ(SLOT_TEXT(r, szLength), "270") << "the bytes kept";
       })},
      {37, Block(0), {W(0x0230), W(0x0000)}, {"LOG"},
       Record<stCommandLogReply>([](const stCommandLogReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szLength), "003");
       })},
      {38, Block(0, {"3000"}), {W(0x0921), W(0x0000), "3000"}, {"1"}, text("1")},
      {39, Block(0), {W(0x0586), W(0x0000)}, {"S", "N"},
       Record<stRoundingReply>([](const stRoundingReply& r) {
         EXPECT_EQ(SLOT_TEXT(r, szData1), "S");
         EXPECT_EQ(SLOT_TEXT(r, szData2), "N");
       })},
      {40, Block(0), {W(0x0804), W(0x0000)}, {"S"}, flag(1)},
  };
  RunTable(6, cases);
}

// With five fields before the data, the second row's code is field 9. Five data fields make 10 in
// all: 9 is below 10, so the row starts, stores code and rate, and fails on the missing total.
// Four data fields make 9: 9 is not below 9, so the row never starts and the result is kLinkOk.
TEST_F(CommandGroup6Test, TaxRateRowsStartOnlyBelowTheFieldCount) {
  struct stCase {
    std::vector<std::string> data;
    int iResult;
    std::string sSecondCode, sSecondRate;
  };
  // 10 reply fields: the second row has its code and its rate but no total.
  const stCase cases[] = {
      {{"T1", "1800", "100", "T2", "0700"}, kLinkFieldNumber, "T2", "0700"},
      {{"T1", "1800", "100", "T2"}, kLinkOk, "\xEE", "\xEE"},
  };
  for (const stCase& c : cases) {
    m_sim.SetDefaultReply(CannedReply(c.data));
    stTextParams block = Block(1);
    std::vector<uint8_t> record(sizeof(stTaxRatesReply), 0xEE);
    EXPECT_EQ(Run(6, 1, &block, record), c.iResult);
    const auto& r = As<stTaxRatesReply>(record);
    EXPECT_EQ(SLOT_TEXT(r, rows[0].szTotal), "100");
    // Compares as many bytes as are expected. For the row that never starts that is the single
    // byte 0xEE, the untouched filling.
    EXPECT_EQ(std::string(r.rows[1].szCode, c.sSecondCode.size()), c.sSecondCode);
    EXPECT_EQ(std::string(r.rows[1].szRate, c.sSecondRate.size()), c.sSecondRate);
    EXPECT_EQ(static_cast<uint8_t>(r.rows[1].szTotal[0]), 0xEE);
  }

  // More rows than the record holds: the 49 rows are filled and nothing beyond.
  std::vector<std::string> data;
  // Sixty complete rows against room for 49, so the last one stored has index 48.
  for (int i = 0; i < 60; ++i) {
    data.insert(data.end(), {"T" + std::to_string(i), "1", std::to_string(i)});
  }
  m_sim.SetDefaultReply(CannedReply(data));
  stTextParams block = Block(1);
  std::vector<uint8_t> record(sizeof(stTaxRatesReply), 0);
  // The eleven surplus rows are dropped without an error, unlike a row that breaks off in the
  // middle.
  EXPECT_EQ(Run(6, 1, &block, record), kLinkOk);
  EXPECT_EQ(SLOT_TEXT(As<stTaxRatesReply>(record), rows[48].szCode), "T48");
}

TEST_F(CommandGroup6Test, DayTotalsAskByLetterAndReadPairsBelowTheCount) {
  // The case of the letter counts: T gives 0x0000, while t shares 0x0001 with S.
  const std::pair<char, uint16_t> letters[] = {{'T', 0x0000}, {'t', 0x0001}, {'S', 0x0001}};
  // Twenty-five fixed fields come first, then pairs of code and total. The five added make two
  // pairs and one field left over, which must not start a third pair or turn the result into an
  // error.
  std::vector<std::string> data = Fields(25);
  data.insert(data.end(), {"T01", "1000", "T02", "2000", "lone"});
  m_sim.SetDefaultReply(CannedReply(data));
  for (auto [cLetter, wWord] : letters) {
    SCOPED_TRACE(cLetter);
    stLetterTextParams block;
    block.cLetter = cLetter;
    block.pszText = "0042";
    std::vector<uint8_t> record(sizeof(stDayTotalsReply), 0xEE);
    EXPECT_EQ(Run(6, 33, &block, record), kLinkOk);
    EXPECT_EQ(OnlyRequest(), (std::vector<std::string>{W(0x090D), W(wWord), "0042"}));
    const auto& r = As<stDayTotalsReply>(record);
    EXPECT_EQ(SLOT_TEXT(r, szData1), "f1");
    EXPECT_EQ(SLOT_TEXT(r, aszData5to22[0]), "f5");
    EXPECT_EQ(SLOT_TEXT(r, aszData5to22[17]), "f22");
    EXPECT_EQ(SLOT_TEXT(r, szData25), "f25");
    EXPECT_EQ(SLOT_TEXT(r, aszCode[1]), "T02");
    EXPECT_EQ(SLOT_TEXT(r, aszTotal[1]), "2000");
    EXPECT_EQ(static_cast<uint8_t>(r.aszCode[2][0]), 0xEE) << "a lone last field starts no pair";
  }
  std::vector<uint8_t> record(sizeof(stDayTotalsReply));
  EXPECT_EQ(Run(6, 33, static_cast<const stLetterTextParams*>(nullptr), record), kLinkNullData);
  // A block of the wrong kind is treated like a null one: the same result, and nothing is sent.
  stTextParams wrongKind = Block(1, {"0042"});
  EXPECT_EQ(Run(6, 33, &wrongKind, record), kLinkNullData);
  EXPECT_TRUE(m_sim.Requests().empty());
}

// An amount field longer than its slot, or than the digits the library passes on, loses only
// its leading zeros; one whose digits still do not fit empties its slot and leaves the reply
// unread (9), never cut to its first digits.
TEST_F(CommandGroup6Test, AnAmountIsNeverCutItsLeadingZerosAside) {
  struct stCase {
    const char* szWhat;
    int32_t iCase;
    std::vector<std::string> reply;
    int iResult;
    // Reads the slot under test out of the record. Each entry brings its own reader because the
    // cases fill different record types.
    std::function<std::string(const std::vector<uint8_t>&)> slot;
    const char* szSlot;
  };
  const auto lastAmount = [](const std::vector<uint8_t>& record) {
    return std::string(SLOT_TEXT(As<stLastDocumentReply>(record), szAmount));
  };
  const auto subtotal = [](const std::vector<uint8_t>& record) {
    return std::string(SLOT_TEXT(As<stGrossSaleReply>(record), szData3));
  };
  const auto dayTotal = [](const std::vector<uint8_t>& record) {
    return std::string(SLOT_TEXT(As<stDayTotalsReply>(record), aszTotal[0]));
  };
  std::vector<std::string> dayTotals = Fields(25);
  // The last document's amount has 14 digits: 0000000000012345 loses two zeros and fits, while
  // 123456789012345 has 15 that count, so the slot is emptied. The subtotal has 13, so three of
  // its ten leading zeros may not all go: 15 digits lose two, and 14 that count are refused.
  const stCase kCases[] = {
      {"last document, 16 digits with zeros in front", 26,
       {"01", "01032026", "101010", "0000000000012345"}, kLinkOk, lastAmount, "00000000012345"},
      {"last document, 15 digits that count", 26,
       {"01", "01032026", "101010", "123456789012345"}, kLinkOverflow, lastAmount, ""},
      {"subtotal of the gross sale, 15 digits with zeros in front", 32,
       {"0", "0", "000000000012345"}, kLinkOk, subtotal, "0000000012345"},
      {"subtotal of the gross sale, 14 digits that count", 32, {"0", "0", "12345678901234"},
       kLinkOverflow, subtotal, ""},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    m_sim.SetDefaultReply(CannedReply(c.reply));
    // The record has to match the case, since Run writes the layout of that case into it.
    std::vector<uint8_t> record(c.iCase == 26 ? sizeof(stLastDocumentReply) : sizeof(stGrossSaleReply),
                                0xEE);
    // Case 32 counts its selectors from 1, case 26 uses 0.
    stTextParams block = Block(c.iCase == 32 ? 1 : 0);
    EXPECT_EQ(Run(6, c.iCase, &block, record), c.iResult);
    EXPECT_EQ(c.slot(record), c.szSlot);
  }
  // A day total of a pair: 13 digits.
  for (const char* szTotal : {"0000012345678901", "12345678901234"}) {
    SCOPED_TRACE(szTotal);
    std::vector<std::string> data = dayTotals;
    data.insert(data.end(), {"T01", szTotal});
    m_sim.SetDefaultReply(CannedReply(data));
    stLetterTextParams block;
    block.cLetter = 'T';
    block.pszText = "0042";
    std::vector<uint8_t> record(sizeof(stDayTotalsReply), 0xEE);
    // The leading zero marks the total that can be shortened: 0000012345678901 loses three zeros
    // to become 13 digits, whereas 12345678901234 has 14 that count.
    const bool bFits = szTotal[0] == '0';
    EXPECT_EQ(Run(6, 33, &block, record), bFits ? kLinkOk : kLinkOverflow);
    EXPECT_EQ(dayTotal(record), bFits ? "0012345678901" : "");
  }
}

TEST_F(CommandGroup6Test, MemoryBlockReadsBySelector) {
  m_sim.SetDefaultReply(CannedReply({"", "SN", "1234567890"}));
  stTextParams block = Block(1, {"X"});
  std::vector<uint8_t> record(sizeof(stMemoryBlockReply), 0);
  EXPECT_EQ(Run(6, 34, &block, record), kLinkOk);
  EXPECT_EQ(OnlyRequest(), (std::vector<std::string>{W(0x090E), W(0x0000), "X"}));
  // Stays bound to the same bytes for the whole test, which is why the record is refilled with
  // std::fill below and not replaced.
  const auto& r = As<stMemoryBlockReply>(record);
  EXPECT_EQ(std::string(r.acData, sizeof r.acData), std::string(sizeof r.acData, '\xFF'))
      << "an empty data field fills the area with 0xFF";
  EXPECT_EQ(r.cData2, 'S');
  EXPECT_EQ(SLOT_TEXT(r, szData3), "1234567") << "a position of seven characters is kept whole";
  EXPECT_EQ(int32_t{r.iByteCount}, 0);

  // Binary data: every byte counts, zero bytes included.
  m_sim.SetDefaultReply(CannedReply({std::string("a\0b\xFF", 4), "N", "0000042"}));
  std::fill(record.begin(), record.end(), 0xEE);
  EXPECT_EQ(Run(6, 34, &block, record), kLinkOk);
  // The count is what tells the reader where binary data ends, since a zero byte is part of it.
  EXPECT_EQ(int32_t{r.iByteCount}, 4);
  EXPECT_EQ(std::string(r.acData, 4), std::string("a\0b\xFF", 4));
  EXPECT_EQ(SLOT_TEXT(r, szData3), "0000042");

  m_sim.SetDefaultReply(CannedReply({"DATA1", "DATA2"}));
  block = Block(4, {"X"});
  std::fill(record.begin(), record.end(), 0xEE);
  EXPECT_EQ(Run(6, 34, &block, record), kLinkOk);
  EXPECT_EQ(OnlyRequest(), (std::vector<std::string>{W(0x090E), W(0x0003), "X"}));
  // Selector 4 takes the second data field and clears the record first. The words are not filled
  // in again, so they read 0 although the reply carried others.
  EXPECT_EQ(r.words.wPrinterStatus, 0);
  EXPECT_EQ(r.words.wFiscalStatus, 0);
  EXPECT_EQ(r.words.wReturnCode, 0);
  EXPECT_EQ(SLOT_TEXT(r, acData), "DATA2");
  EXPECT_EQ(int32_t{r.iByteCount}, 5);
  EXPECT_EQ(r.cData2, 0) << "the whole record was cleared";

  block = Block(3, {""});
  std::fill(record.begin(), record.end(), 0xEE);
  EXPECT_EQ(Run(6, 34, &block, record), kLinkOk);
  // Selector 3 stores the words alone: the same reply leaves the data area with its filling.
  EXPECT_EQ(r.words.wPrinterStatus, kTestPrinterStatus);
  EXPECT_EQ(static_cast<uint8_t>(r.acData[0]), 0xEE);

  // Selector 9 has no word, so the text follows the command word directly. The reply still holds
  // two data fields and the read of a third fails.
  block = Block(9, {"Y"});
  EXPECT_EQ(Run(6, 34, &block, record), kLinkFieldNumber) << "no data field 3 in the reply";
  EXPECT_EQ(OnlyRequest(), (std::vector<std::string>{W(0x090E), "Y"}));
}

TEST_F(CommandGroup6Test, WithoutBlockEachCaseSendsWhatItsRowSays) {
  // Several of these, such as 12 and 16, send no text in the table above, yet they refuse a null
  // block all the same.
  const int32_t needBlock[] = {7, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                               25, 26, 30, 32, 33, 34, 37, 38, 39};
  for (int32_t iCase : needBlock) {
    std::vector<uint8_t> record(sizeof(stReply));
    EXPECT_EQ(Run(6, iCase, static_cast<const stTextParams*>(nullptr), record), kLinkNullData)
        << iCase;
    EXPECT_TRUE(m_sim.Requests().empty()) << iCase;
  }
  // These cases fall back to a default: 0x0000 for the second field, except 10 and 36, which send
  // it empty.
  const std::pair<int32_t, std::vector<std::string>> sent[] = {
      {1, {W(0x0542), W(0x0000)}},  {2, {W(0x0507), W(0x0000)}},  {3, {W(0x080A), W(0x0000)}},
      {4, {W(0x020A), W(0x0000)}},  {5, {W(0x0502), W(0x0000)}},  {6, {W(0x0402), W(0x0000)}},
      {8, {W(0x050D), W(0x0000)}},  {9, {W(0x0585), W(0x0000)}},  {10, {W(0x0581), ""}},
      {11, {W(0x0001), W(0x0000)}}, {27, {W(0x0755), W(0x0000)}}, {28, {W(0x0511), W(0x0000)}},
      {29, {W(0x090B), W(0x0000)}}, {31, {W(0x0810), W(0x0000)}}, {35, {W(0x0522), W(0x0000)}},
      {36, {W(0x0513), ""}},        {40, {W(0x0804), W(0x0000)}},
  };
  for (const auto& [iCase, fields] : sent) {
    std::vector<uint8_t> record(sizeof(stReply));
    EXPECT_EQ(Run(6, iCase, static_cast<const stTextParams*>(nullptr), record), kLinkOk) << iCase;
    EXPECT_EQ(OnlyRequest(), fields) << iCase;
  }
  // Numbers outside 1 to 40, a negative one included, return 0 and send nothing.
  for (int32_t iCase : {0, 41, -3}) {
    std::vector<uint8_t> record(sizeof(stReply));
    EXPECT_EQ(Run(6, iCase, static_cast<const stTextParams*>(nullptr), record), 0);
    EXPECT_TRUE(m_sim.Requests().empty());
  }
}

TEST_F(CommandGroup6Test, FiveFieldRepliesFillOnlyTheWords) {
  // A reply without any data field is a valid answer, so the result is kLinkOk even though none of
  // the counters is filled.
  m_sim.SetDefaultReply(CannedReply({}));
  stTextParams block = Block(0);
  std::vector<uint8_t> record(sizeof(stCountersReply), 0xEE);
  EXPECT_EQ(Run(6, 16, &block, record), kLinkOk);
  const auto& r = As<stCountersReply>(record);
  EXPECT_EQ(r.words.wReturnCode, kTestReturnCode);
  EXPECT_EQ(static_cast<uint8_t>(r.aszCounter[0][0]), 0xEE);

  // Fewer data fields than the case reads: the slots present are filled, the result is the
  // error of the last read.
  m_sim.SetDefaultReply(CannedReply({"1", "2"}));
  // The record is used again as it is: the first Run left the counters at 0xEE, so index 2 still
  // shows whether a third one was written.
  EXPECT_EQ(Run(6, 16, &block, record), kLinkFieldNumber);
  EXPECT_EQ(SLOT_TEXT(r, aszCounter[1]), "2");
  EXPECT_EQ(static_cast<uint8_t>(r.aszCounter[2][0]), 0xEE);
}

}  // namespace
}  // namespace norvane::test
