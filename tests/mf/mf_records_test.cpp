// The records of the areas with fixed layouts, each built from one payload and compared whole
// with the record typed from its layout. Reductions and user registrations are checked through
// the splitter (mf_splitter_test.cpp), with the running counts they take in.
#include <gtest/gtest.h>

#include "mf/mf_records.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using ::norvane::eMfAreaAction;
using LGen = ::norvane::eMfGeneration;

// The day needs 17 bits on purpose: records keep 16, so 0x12345 is stored as 0x2345.
constexpr uint32_t kDay = 0x12345, kTime = 0x0A0B0C0D;
// The six bytes that open most records: the time in four, then the day in two, both low byte
// first, here 0D 0C 0B 0A 45 23.
const Bytes kPrefix = MfLe(kTime, 4) + MfLe(kDay & 0xFFFF, 2);

Bytes Zeros(size_t n) { return Bytes(n, '\0'); }

// A text in a field of n bytes.
Bytes Field(std::string_view s, size_t n) { return Bytes(s) + Zeros(n - s.size()); }

// One block's payload and the complete record it must become in the given generation. The record
// is typed out by hand rather than computed, so an error in the layout tables can't hide in the
// expectation.
struct stRecordCase {
  const char* szWhat;
  LGen eGen;
  uint32_t uArea;
  Bytes payload;
  Bytes expected;
};

TEST(MfRecords, FixedLayoutsTakeTheirPayloadBytes) {
  const Bytes b88(88, 'a'), b31(31, 'b');
  // Fifteen different characters show how much of a restart each generation keeps: the default
  // form takes four and adds two zeros, generation 3 takes four and adds six zeros, generation 4
  // takes all fifteen.
  const Bytes p15 = "0123456789ABCDE";
  // Records don't just copy the payload. Single bytes that widen to four are taken as signed, so
  // 0xFE becomes 0xFFFFFFFE. The generation 4 user moves the GT word ahead of the two short texts,
  // and its first byte after that word, 0x07, goes to the record's end. The municipal registration
  // is the one case here without the time and day prefix.
  const stRecordCase cases[] = {
      {"identification", LGen::Default, 23,
       b88 + b31 + MfText("SERIAL") + "\x02" + MfText("MODEL") + MfText("TYPE") + MfText("BRAND"),
       kPrefix + b88 + Zeros(1) + b31 + Zeros(1) + Field("SERIAL", 21) + "\x02" +
           Field("MODEL", 21) + Field("TYPE", 21) + Field("BRAND", 21)},
      {"identification, serial cut to its field", LGen::Gen4, 23,
       b88 + b31 + MfText(std::string(30, 'S')) + "\x01" + MfText("M"),
       kPrefix + b88 + Zeros(1) + b31 + Zeros(1) + Field(std::string(20, 'S'), 21) + "\x01" +
           Field("M", 21) + Zeros(42)},
      {"software version", LGen::Gen3, 24, "\x01\x02\x03\x04\x05", kPrefix + "\x01\x02\x03\x04"},
      {"memory in use", LGen::Default, 26, "0123456789ABC" + MfText("CNPJ"),
       kPrefix + "0123456789ABC" + Field("CNPJ", 21)},
      {"restart, default", LGen::Default, 27, p15, kPrefix + "0123" + Zeros(2)},
      {"restart, generation 3", LGen::Gen3, 27, p15, kPrefix + "0123" + Zeros(6)},
      {"restart, generation 4", LGen::Gen4, 27, p15, kPrefix + p15},
      {"restart, short payload", LGen::Gen4, 27, "01", kPrefix + "01" + Zeros(13)},
      {"user, generation 4", LGen::Gen4, 28,
       MfText("CNPJ") + MfText("IE") + MfText("IM") + MfText("UFX") + MfText("ABCD") +
           "GTCODEWORD" + "\x07\x08\xF0",
       kPrefix + Field("CNPJ", 21) + Field("IE", 21) + Field("IM", 21) + "GTCODEWORD" + "\x08" +
           MfLe(0xFFFFFFF0, 4) + MfLe(1, 4) + Field("UF", 3) + Field("ABC", 4) + "\x07"},
      {"GT at a user change", LGen::Default, 30, "12345678X", kPrefix + "12345678"},
      {"currency", LGen::Default, 31, "\x09R$", kPrefix + Field("R$", 5)},
      {"currency, generation 4", LGen::Gen4, 31, "\x09R$", kPrefix + Field("R$", 5) + "\x09"},
      {"memory identification", LGen::Gen3, 32, MfText("MFD9") + "\x80",
       kPrefix + Field("MFD9", 21) + "\x80"},
      {"decimals", LGen::Gen3, 39, "\xFE", kPrefix + MfLe(0xFFFFFFFE, 4)},
      {"municipal registration", LGen::Gen4, 40, MfText("IM-77"), Field("IM-77", 22)},
      {"software replacement", LGen::Gen4, 47, "\x01\x11\x22\x33\x44",
       kPrefix + MfLe(1, 4) + "\x11\x22\x33\x44"},
      {"technical intervention", LGen::Gen4, 48, p15, kPrefix + p15},
  };
  for (const auto& c : cases) {
    const stMfGeneration& gen = MfGeneration(c.eGen);
    int iFile = -1;
    // Gives both the action and the index of the record file, which BuildMfRecord needs to pick
    // its layout. The assertion stops the test before an index left at -1 could be used.
    ASSERT_EQ(MfAreaAction(gen, c.uArea, iFile), eMfAreaAction::Record) << c.szWhat;
    std::string sRecord;
    BuildMfRecord(gen, iFile, kDay, kTime, c.payload, stMfSplitCounts{}, sRecord);
    EXPECT_EQ(sRecord, c.expected) << c.szWhat;
  }
}

TEST(MfRecords, CountersArePiecedIntoFourByteSlots) {
  Bytes payload;
  // Each byte holds its own position plus one, so a piece taken from the wrong offset can't look
  // right by chance.
  for (int i = 0; i < 33; ++i) payload.push_back(static_cast<char>(i + 1));
  payload += MfText("1234567890");
  // Takes n payload bytes from nFrom and fills them up to a four-byte slot. Since the numbers are
  // stored low byte first, zeros added behind them leave the value unchanged.
  auto piece = [&](size_t nFrom, size_t n) { return payload.substr(nFrom, n) + Zeros(4 - n); };
  // Twelve slots give 48 bytes and the text field 19, after the 6-byte prefix. The slots are in
  // the record's order, not the payload's: payload bytes 0 to 3 come fourth.
  const Bytes expected = kPrefix + piece(4, 2) + piece(6, 4) + piece(10, 2) + piece(0, 4) +
                         piece(12, 4) + piece(21, 4) + piece(27, 2) + piece(19, 2) +
                         piece(16, 3) + piece(31, 2) + piece(25, 2) + piece(29, 2) +
                         Field("1234567890", 19);
  const stMfGeneration& gen = MfGeneration(LGen::Gen4);
  int iFile = -1;
  ASSERT_EQ(MfAreaAction(gen, 56, iFile), eMfAreaAction::Record);
  std::string sRecord;
  BuildMfRecord(gen, iFile, kDay, kTime, payload, stMfSplitCounts{}, sRecord);
  EXPECT_EQ(sRecord, expected);
  // A one-byte payload leaves everything after it zero.
  BuildMfRecord(gen, iFile, kDay, kTime, "\x07", stMfSplitCounts{}, sRecord);
  // Payload byte 0 belongs to the fourth slot, so 3 x 4 = 12 zeros precede it, and 35 bytes of
  // slots and 19 of text follow, together 54. Reusing sRecord also shows that the builder replaces
  // its content instead of appending.
  EXPECT_EQ(sRecord, kPrefix + Zeros(12) + "\x07" + Zeros(54));
}

TEST(MfRecords, AreaActionsFollowTheGeneration) {
  struct stCase {
    uint32_t uArea;
    eMfAreaAction eDefault, eGen3, eGen4;
  };
  const auto R = eMfAreaAction::Record, S = eMfAreaAction::Skip, L = eMfAreaAction::CooLimit;
  // Area 33 has records in the default form only, 39 and 40 from generation 3 on, and 47, 48 and
  // 56 in generation 4 alone. Area 36 writes no record but changes how later reductions are read.
  // An unknown number, such as the largest one, is skipped rather than refused.
  const stCase cases[] = {{23, R, R, R}, {25, S, S, S}, {33, R, S, S}, {34, S, S, S},
                          {36, L, L, L}, {39, S, R, R}, {40, S, R, R}, {47, S, S, R},
                          {48, S, S, R}, {56, S, S, R}, {0xFFFFFFFF, S, S, S}};
  for (const auto& c : cases) {
    int iFile = -1;
    EXPECT_EQ(MfAreaAction(MfGeneration(LGen::Default), c.uArea, iFile), c.eDefault) << c.uArea;
    EXPECT_EQ(MfAreaAction(MfGeneration(LGen::Gen3), c.uArea, iFile), c.eGen3) << c.uArea;
    EXPECT_EQ(MfAreaAction(MfGeneration(LGen::Gen4), c.uArea, iFile), c.eGen4) << c.uArea;
  }
}

TEST(MfRecords, CooLimitTakesTheFirstFourBytesOfItsPayload) {
  struct stCase {
    Bytes payload;
    int32_t lLimit;
  };
  // The limit is a signed number, low byte first, with missing bytes taken as zero: 10 27 is
  // 0x2710, or 10000, and four FF bytes give -1. The last payload needs its length spelled out,
  // because a plain literal would end at the first NUL.
  const stCase cases[] = {{"", 0},
                          {"\x05", 5},
                          {"\x10\x27", 10000},
                          {"\xFF\xFF\xFF\xFF\x01", -1},
                          {Bytes("\x01\0\0\0\x09\x09\x09\x09\x09", 9), 1}};
  for (const auto& c : cases) {
    // New counts for each case, so a limit left by the previous payload can't stand in for one
    // that wasn't set.
    stMfSplitCounts counts;
    ApplyMfArea(36, c.payload, counts);
    EXPECT_EQ(counts.lCooLimit, c.lLimit) << c.payload.size();
  }
}

}  // namespace
}  // namespace norvane::test
