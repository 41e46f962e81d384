// The dump builder's encoders and stream writer against byte tables typed from the format: the
// splitters are proven with these bytes, so the bytes themselves are checked here first.
#include <gtest/gtest.h>

#include "support/mf_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Takes ints so that values above 0x7F can be listed without a narrowing error, and appends byte
// by byte so that zeros are kept, where a plain string literal would stop at the first one.
Bytes Hex(std::initializer_list<int> bytes) {
  Bytes s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

struct stCountedCase {
  uint32_t uValue;
  int iBytes;
  Bytes expected;
};

TEST(MfDumpBuilder, CountedNumberCarriesItsWidthInTheTopBits) {
  // The top two bits of the first byte hold the width and the rest is the number, high byte first.
  // 0x1234 in two bytes is 0x12 with 0x80 set, giving 92 34; 0x012345 in three is 0x01 with 0xC0
  // set, giving C1 23 45. Width 0 writes no byte at all and can stand for nothing but zero.
  const stCountedCase cases[] = {
      {0, 0, Hex({})},
      {0, 1, Hex({0x40})},
      {0x3F, 1, Hex({0x7F})},
      {0x1234, 2, Hex({0x92, 0x34})},
      {0x3FFF, 2, Hex({0xBF, 0xFF})},
      {0x012345, 3, Hex({0xC1, 0x23, 0x45})},
      {0x3FFFFF, 3, Hex({0xFF, 0xFF, 0xFF})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MfCountedNumber(c.uValue, c.iBytes), c.expected) << c.uValue << "/" << c.iBytes;
  }
  // The wide form is three bytes as well, but its top two bits stay clear. That leaves 22 bits,
  // hence the refusal of 0x400000 in the next test.
  EXPECT_EQ(MfCountedNumberWide(0x012345), Hex({0x01, 0x23, 0x45}));
  EXPECT_EQ(MfCountedNumberWide(0), Hex({0, 0, 0}));
}

TEST(MfDumpBuilder, CountedNumberRefusesWhatItsWidthCannotHold) {
  // Each value is the first its width cannot hold: width 0 has no room for a 1, width 1 has six
  // bits and ends at 0x3F, width 3 ends at 0x3FFFFF. A width of 4 does not fit the two width bits.
  EXPECT_THROW(MfCountedNumber(1, 0), std::invalid_argument);
  EXPECT_THROW(MfCountedNumber(0x40, 1), std::invalid_argument);
  EXPECT_THROW(MfCountedNumber(0x400000, 3), std::invalid_argument);
  EXPECT_THROW(MfCountedNumber(0, 4), std::invalid_argument);
  EXPECT_THROW(MfCountedNumberWide(0x400000), std::invalid_argument);
}

struct stPackedCase {
  uint64_t llCents;
  int iBytes;
  Bytes expected;
};

TEST(MfDumpBuilder, PackedAmountCarriesItsLengthInTheFirstByte) {
  // The first byte's top bits select the length: 0x00 for one byte, 0x20 for three, 0x40 for four,
  // 0x60 for five and 0x80 for six, which leave 5, 21, 29, 37 and 47 bits for the amount. There is
  // no two-byte form, so 32, one more than a single byte holds, already becomes 20 00 20. A
  // requested length of 0 picks the shortest that fits.
  const stPackedCase cases[] = {
      {0, 1, Hex({0x00})},
      {31, 1, Hex({0x1F})},
      {0x1FFFFF, 3, Hex({0x3F, 0xFF, 0xFF})},
      {1, 3, Hex({0x20, 0x00, 0x01})},
      {0x01020304, 4, Hex({0x41, 0x02, 0x03, 0x04})},
      {0x1F00000001, 5, Hex({0x7F, 0x00, 0x00, 0x00, 0x01})},
      {0x7FFF00000001, 6, Hex({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01})},
      {5, 6, Hex({0x80, 0, 0, 0, 0, 0x05})},
      // The smallest length that holds the amount.
      {31, 0, Hex({0x1F})},
      {32, 0, Hex({0x20, 0x00, 0x20})},
      {0x200000, 0, Hex({0x40, 0x20, 0x00, 0x00})},
      {0x20000000, 0, Hex({0x60, 0x20, 0x00, 0x00, 0x00})},
      {0x2000000000, 0, Hex({0x80, 0x20, 0x00, 0x00, 0x00, 0x00})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MfPackedAmount(c.llCents, c.iBytes), c.expected) << c.llCents << "/" << c.iBytes;
  }
  EXPECT_THROW(MfPackedAmount(32, 1), std::invalid_argument);
  EXPECT_THROW(MfPackedAmount(1, 2), std::invalid_argument);
  EXPECT_THROW(MfPackedAmount(uint64_t{1} << 47, 6), std::invalid_argument);
  EXPECT_THROW(MfPackedAmount(uint64_t{1} << 47), std::invalid_argument);
}

TEST(MfDumpBuilder, TaxCodeMarksServiceRatesInBit7) {
  // The rate is in hundredths of a percent, high byte first: 1800 is 0x0708 and 500 is 0x01F4,
  // which turns into 81 F4 with the service bit set. Fourteen bits remain for the rate, so 0x4000
  // is refused.
  EXPECT_EQ(MfTaxCode(false, 1800), Hex({0x07, 0x08}));
  EXPECT_EQ(MfTaxCode(true, 500), Hex({0x81, 0xF4}));
  EXPECT_EQ(MfTaxCode(true, 0x3FFF), Hex({0xBF, 0xFF}));
  EXPECT_THROW(MfTaxCode(false, 0x4000), std::invalid_argument);
}

TEST(MfDumpBuilder, BlockIsAreaDayTimeLengthLittleEndianThenPayload) {
  EXPECT_EQ(MfBlock(29, 0x01020304, 0x0A0B0C0D, "xyz"),
            Hex({29, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 3, 0}) + "xyz");
  // The raw form writes the length it is told, whatever the payload holds: -1 becomes FF FF before
  // a single byte, and 513 becomes 01 02 before none. The reader's tests build their damaged
  // blocks this way.
  EXPECT_EQ(MfRawBlock(23, 0, 0, -1, "a"),
            Hex({23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}) + "a");
  EXPECT_EQ(MfRawBlock(23, 0, 0, 513, "").substr(12), Hex({0x01, 0x02}));
}

TEST(MfDumpBuilder, HeaderHoldsSignatureSerialAndTypeDigit) {
  // The serial starts at offset 19 and is filled up with blanks, and the type digit is the last of
  // the 108 bytes. The default generation has no header to build, so asking for one throws.
  const Bytes h3 = MfHeader(eMfGeneration::Gen3, "SERIAL", '2');
  ASSERT_EQ(h3.size(), 108u);
  EXPECT_EQ(h3.substr(0, 5), "QVVVB");
  EXPECT_EQ(h3.substr(19, 7), "SERIAL ");
  EXPECT_EQ(h3[107], '2');
  const Bytes h4 = MfHeader(eMfGeneration::Gen4, "X", '6');
  EXPECT_EQ(h4.substr(0, 5), "ZEB-B");
  EXPECT_EQ(h4[107], '6');
  EXPECT_THROW(MfHeader(eMfGeneration::Default), std::invalid_argument);
  EXPECT_THROW(MfHeader(eMfGeneration::Gen3, std::string(21, 'S')), std::invalid_argument);
}

TEST(MfDumpBuilder, StreamWriterLaysOutHeaderBlocksAndMarkerOfEachGeneration) {
  struct stCase {
    eMfGeneration eGen;
    bool bHeader;
    size_t nBlocksAt;
    const char* szMarker;
  };
  const stCase cases[] = {{eMfGeneration::Default, true, 0, "KOMM"},
                          {eMfGeneration::Gen3, true, 108, "KOMM"},
                          {eMfGeneration::Gen3, false, 0, "KOMM"},
                          {eMfGeneration::Gen4, true, 108, "<Inf"}};
  for (const auto& c : cases) {
    CMfStreamWriter w(c.eGen, c.bHeader);
    w.Block(24, 1, 2, "abcd").Block(25, 3, 4, "").Marker();
    const Bytes& d = w.Dump();
    // The two blocks take 14 + 4 and 14 + 0 bytes and the marker four, so the stream is 36 bytes
    // long without a header and 144 with one.
    ASSERT_EQ(d.size(), c.nBlocksAt + 18 + 14 + 4);
    EXPECT_EQ(d.substr(c.nBlocksAt, 18), MfBlock(24, 1, 2, "abcd"));
    EXPECT_EQ(d.substr(c.nBlocksAt + 18, 14), MfBlock(25, 3, 4, ""));
    EXPECT_EQ(d.substr(d.size() - 4), c.szMarker);
    EXPECT_EQ(w.Blocks(), 2u);
  }
}

TEST(MfDumpBuilder, CutLastBlockLeavesAFragmentAndRefusesAWholeKeep) {
  CMfStreamWriter w(eMfGeneration::Default);
  w.Block(24, 1, 2, "abcd").Block(26, 0, 0, "0123456789");
  // Keeping 16 of the block's 24 bytes leaves the full head and two bytes of payload. The fragment
  // stays in the dump but no longer counts as a block.
  w.CutLastBlock(16);
  EXPECT_EQ(w.Dump(), MfBlock(24, 1, 2, "abcd") + MfBlock(26, 0, 0, "0123456789").substr(0, 16));
  EXPECT_EQ(w.Blocks(), 1u);
  EXPECT_THROW(w.CutLastBlock(1), std::invalid_argument);  // already cut
  CMfStreamWriter m(eMfGeneration::Default);
  m.Block(24, 0, 0, "ab").Marker();
  EXPECT_THROW(m.CutLastBlock(3), std::invalid_argument);  // the marker follows it
}

TEST(MfDumpBuilder, Generation4ReductionPayloadIsWrittenInReadingOrder) {
  stMfReduction r;
  r.iCrzWidth = 0;  // nothing; the COO's three-byte form follows with its top bits clear
  r.uCoo = 0x012345;
  r.iCooWidth = 0;
  r.uCro = 5;
  r.numbers = {1, 0, 0, 0, 0, 0x3FFFFF};
  r.numberWidths = {1, 0, 1, 1, 1, 3};
  r.llGross = 7;
  r.bFlag = true;
  r.rates = {stMfRate{'T', true, 1800, 9, 0}};
  r.uMask = (1u << 21) | (1u << 24) | (1u << 27);  // bit 27 has no totalizer
  r.totals[21] = 21;
  r.totals[24] = 24;
  r.uMovementDay = 0x2345;
  r.uPresence = 0x0801;
  // In order: no byte for the CRZ, the COO in the wide form 01 23 45, the CRO as 45, then the six
  // numbers, where the one of width 0 takes three zero bytes. Next come the gross as 07, the flag
  // and the count of rates together in 81, and the rate as 'T', 87 08 and 09. The mask is the
  // little-endian 00 00 20 09, and the totals follow from the highest bit down, 24 before 21.
  // Movement day and presence close it, low byte first.
  EXPECT_EQ(MfPayload(eMfGeneration::Gen4, r),
            Hex({0x01, 0x23, 0x45, 0x45, 0x41, 0x00, 0x00, 0x00, 0x40, 0x40, 0x40, 0xFF, 0xFF, 0xFF,
                 0x07, 0x81, 'T', 0x87, 0x08, 0x09, 0x00, 0x00, 0x20, 0x09, 24, 21, 0x45, 0x23,
                 0x01, 0x08}));
  // Above the COO limit the COO goes as three whole bytes; after a CRZ of width 0 their top
  // bits must be clear, since the reader finds the CRZ's width in them.
  r.uCoo = 0xFFFFFF;
  EXPECT_THROW(MfPayload(eMfGeneration::Gen4, r, true), std::invalid_argument);
  r.iCrzWidth = 1;
  EXPECT_EQ(MfPayload(eMfGeneration::Gen4, r, true).substr(0, 4), Hex({0x40, 0xFF, 0xFF, 0xFF}));
}

TEST(MfDumpBuilder, PayloadWriterRefusesWhatNoReaderCouldFrame) {
  // Width 0 is seen in the next byte's top bits: a counted number of width 1 cannot follow.
  EXPECT_THROW(MfPayload(eMfGeneration::Default, stMfArea33{0, 0, 5, 1}), std::invalid_argument);
  EXPECT_EQ(MfPayload(eMfGeneration::Default, stMfArea33{0, 0, 0, 0}), "");
  stMfReduction r;
  r.iCroWidth = 0;
  // 2,097,152 is one too many for the three-byte amount, so it is packed as 40 20 00 00. The top
  // bits of 0x40 look like a counted number of width 1, and a reader would take that byte for the
  // CRO left out before it.
  r.llGross = 1u << 21;  // four bytes, first byte 0x40
  EXPECT_THROW(MfPayload(eMfGeneration::Gen3, r), std::invalid_argument);
  // The default and generation 3 restarts have room for a two-byte CRO only.
  EXPECT_THROW(MfPayload(eMfGeneration::Default, stMfRestart{false, 0, 0, 0x10000}),
               std::invalid_argument);
}

TEST(MfDumpBuilder, ExpectedFilesTakeTheCountsAndLimitOfTheirPlace) {
  stMfReduction r;
  r.uCrz = 7;
  r.uCoo = 0x3ABCDE;
  r.iCooWidth = 3;
  CMfScenario s(eMfGeneration::Default);
  s.Add(stMfRestart{false, 1, 0, 0x0102}, 5, 6).Add(stMfTapeInUse{})
      .Add(stMfUser{"CNPJ", "IE", "IM", "", "", "GTWORD", 0, 0x32, 0xFF}).Add(stMfTapeInUse{})
      .Add(r).Add(stMfCooLimit{Hex({7})}).Add(r).Marker().Add(stMfTapeInUse{});
  // Ledger entries are numbered in the order added and the marker takes none: 4 is the reduction
  // before the COO limit, 6 the one after it, and 7 the block behind the marker.
  EXPECT_FALSE(s.Ledger()[4].bWholeCoo);
  EXPECT_TRUE(s.Ledger()[6].bWholeCoo);
  EXPECT_FALSE(s.Ledger()[7].bRead);  // after the marker
  const std::map<std::string, Bytes> f = s.ExpectedFiles();
  EXPECT_EQ(f.size(), 11u);
  // A record file puts the time before the day, the reverse of a block's head: time 6 in four
  // bytes, day 5 in two, the two flag bytes, then the CRO widened to four bytes.
  EXPECT_EQ(f.at("mf04.tmp"), Hex({6, 0, 0, 0, 5, 0, 1, 0, 0x02, 0x01, 0, 0}));
  const Bytes& user = f.at("mf05.tmp");
  ASSERT_EQ(user.size(), 88u);
  // The field starts behind the six-byte time and day. The explicit length keeps the closing zero
  // in the expected text, which a Bytes built from the bare literal would drop.
  EXPECT_EQ(user.substr(6, 5), Bytes("CNPJ\0", 5));
  EXPECT_EQ(user.substr(69, 10), Bytes("GTWORD\0\0\0\0", 10));
  EXPECT_EQ(user.substr(79, 9), Hex({0x32, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}));
  const Bytes& z = f.at("mf06.tmp");
  ASSERT_EQ(z.size(), 2 * 287u);
  // The first of the two reductions lies before the limit, so its COO is kept modulo 1,000,000:
  // 0x3ABCDE is 3,849,438 and the record holds 849,438.
  EXPECT_EQ(z.substr(10, 4), MfLe(0x3ABCDE % 1000000, 4));
  EXPECT_EQ(z.substr(283, 4), MfLe(1, 4));  // the user number
  EXPECT_EQ(f.at("mf11.tmp"), MfLe(1, 4));  // one area-26 block after the user
  EXPECT_EQ(f.at("mf10.tmp"), "");
}

}  // namespace
}  // namespace norvane::test
