// The dump builder's encoders and stream writer against byte tables typed from the format: the
// splitters are proven with these bytes, so the bytes themselves are checked here first.
#include <gtest/gtest.h>

#include "support/mf_dump_builder.h"

namespace norvane::test {
namespace {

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
  EXPECT_EQ(MfCountedNumberWide(0x012345), Hex({0x01, 0x23, 0x45}));
  EXPECT_EQ(MfCountedNumberWide(0), Hex({0, 0, 0}));
}

TEST(MfDumpBuilder, CountedNumberRefusesWhatItsWidthCannotHold) {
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
  EXPECT_EQ(MfTaxCode(false, 1800), Hex({0x07, 0x08}));
  EXPECT_EQ(MfTaxCode(true, 500), Hex({0x81, 0xF4}));
  EXPECT_EQ(MfTaxCode(true, 0x3FFF), Hex({0xBF, 0xFF}));
  EXPECT_THROW(MfTaxCode(false, 0x4000), std::invalid_argument);
}

TEST(MfDumpBuilder, BlockIsAreaDayTimeLengthLittleEndianThenPayload) {
  EXPECT_EQ(MfBlock(29, 0x01020304, 0x0A0B0C0D, "xyz"),
            Hex({29, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 0x0D, 0x0C, 0x0B, 0x0A, 3, 0}) + "xyz");
  EXPECT_EQ(MfRawBlock(23, 0, 0, -1, "a"),
            Hex({23, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}) + "a");
  EXPECT_EQ(MfRawBlock(23, 0, 0, 513, "").substr(12), Hex({0x01, 0x02}));
}

TEST(MfDumpBuilder, HeaderHoldsSignatureSerialAndTypeDigit) {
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
  w.CutLastBlock(16);
  EXPECT_EQ(w.Dump(), MfBlock(24, 1, 2, "abcd") + MfBlock(26, 0, 0, "0123456789").substr(0, 16));
  EXPECT_EQ(w.Blocks(), 1u);
  EXPECT_THROW(w.CutLastBlock(1), std::invalid_argument);  // already cut
  CMfStreamWriter m(eMfGeneration::Default);
  m.Block(24, 0, 0, "ab").Marker();
  EXPECT_THROW(m.CutLastBlock(3), std::invalid_argument);  // the marker follows it
}

}  // namespace
}  // namespace norvane::test
