// The generation 4 counters and range numbers, and the value texts of its documents.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "mfd/mfd4_conversions.h"
#include "mfd/mfd4_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Checks the generation 4 parser's counter arithmetic and its text conversions. The wrap
// functions, selection bits and encoders are called directly on small tables of values. Counter
// steps and range numbers need a parser that has begun a run, so the fixture runs one over an
// empty dump, and the tests then set counter slots by hand and read the results back.
TEST(Mfd4CountersTest, StepAndReduceWrapAtTheirLimits) {
  struct stCase {
    int32_t iValue;
    int32_t iLimit;
    int32_t iStepped;
  };
  // At or above the limit a step gives 1, not 0, so INT32_MAX also lands on 1; below the limit one
  // is added, even to -1.
  for (stCase c : {stCase{0, 999999, 1}, stCase{999998, 999999, 999999}, stCase{999999, 999999, 1},
                   stCase{9999, 9999, 1}, stCase{INT32_MAX, 999999, 1}, stCase{-1, 999999, 0}}) {
    int32_t i = c.iValue;
    CMfdParser4::StepCounter(i, c.iLimit);
    EXPECT_EQ(i, c.iStepped) << c.iValue;
  }
  struct stReduce {
    int32_t iValue;
    int32_t iReduced;
  };
  // A COO of 0 stored less one is the last COO before the wrap.
  for (stReduce c : {stReduce{-1, 999999}, stReduce{1000000, 0}, stReduce{1234567, 234567}, stReduce{999999, 999999},
                     stReduce{INT32_MIN, 516352}}) {
    int32_t i = c.iValue;
    // The result is the remainder by 1,000,000 brought into 0 to 999,999: INT32_MIN leaves
    // -483,648, and adding 1,000,000 gives 516,352.
    CMfdParser4::ReduceCounter(i);
    EXPECT_EQ(i, c.iReduced) << c.iValue;
  }
}

class Mfd4CounterStepTest : public ::testing::Test {
 protected:
  Mfd4CounterStepTest() { MakeFolders(m_env.Host("\\dumps")); }
  // Each call destroys the parser before it, so a reference from an earlier call must not be used
  // afterwards. The empty dump adds no documents, which leaves the counters at their starting
  // values.
  CMfdParser4& Parser(int iFlag) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), "");
    m_pParser = std::make_unique<CMfdParser4>(&m_fanOut);
    m_pParser->ParseFile("\\dumps\\mfd.bin", iFlag);
    return *m_pParser;
  }

  CFakeEnv m_env;
  // Declared after the environment it points to, so it is destroyed first; the parser likewise
  // goes before the fan-out it holds.
  CScopedEnv m_scope{&m_env};
  IMfdFanOut m_fanOut;
  std::unique_ptr<CMfdParser4> m_pParser;
};

TEST_F(Mfd4CounterStepTest, EachDocumentKindStepsTheCooAndItsOwnCounters) {
  struct stCase {
    int iKind;
    int aiStepped[3];  // slots stepped by one besides the COO (-1: none)
    bool bLastFiscal;
  };
  const stCase kCases[] = {
      {0, {-1, -1, -1}, false},
      {1, {kTotalsCcfBC, -1, -1}, true},
      {2, {kTotalsGnfBC, -1, -1}, true},
      {3, {kTotalsGnfBC, kTotalsGrgBC, -1}, false},
      {4, {kTotalsGnfBC, kTotalsCdcBC, -1}, false},
      {5, {-1, -1, -1}, false},
      {6, {kTotalsCfcBC, -1, -1}, false},
      {7, {kTotalsNfcBC, -1, -1}, true},
      {8, {-1, -1, -1}, true},
      {9, {-1, -1, -1}, false},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.iKind);
    CMfdParser4& parser = Parser(1);
    stMfd4Counters& counters = parser.CounterBlock();
    // Different values in the slots make a step of the wrong slot, or a copy from the wrong one,
    // visible.
    for (int i = 0; i < kMfd4CounterSlots; ++i) counters.ai[i] = 100 + i;
    const stMfd4Counters before = counters;
    parser.StepDocumentCounters(c.iKind);
    stMfd4Counters expected = before;
    expected.ai[kTotalsCooBC] += 1;
    for (int iSlot : c.aiStepped) {
      if (iSlot >= 0) expected.ai[iSlot] += 1;
    }
    // Copied after the COO's own step: a fiscal document records its new COO, not the previous
    // one.
    if (c.bLastFiscal) expected.ai[kTotalsLastFiscalCooBC] = expected.ai[kTotalsCooBC];
    // Comparing the whole block also catches a change to a slot the table does not list.
    EXPECT_EQ(std::memcmp(&expected, &counters, sizeof counters), 0);
  }
}

TEST_F(Mfd4CounterStepTest, TheCooAndTheCdcWrapToOne) {
  CMfdParser4& parser = Parser(1);
  stMfd4Counters& counters = parser.CounterBlock();
  counters.ai[kTotalsCooBC] = 999999;
  parser.StepDocumentCounters(1);
  EXPECT_EQ(counters.ai[kTotalsCooBC], 1);
  EXPECT_EQ(counters.ai[kTotalsLastFiscalCooBC], 1);
  counters.ai[kTotalsCdcBC] = 9999;
  counters.ai[kTotalsGnfBC] = 41;
  parser.StepDocumentCounters(4);
  EXPECT_EQ(counters.ai[kTotalsCdcBC], 1);
  EXPECT_EQ(counters.ai[kTotalsGnfBC], 42);
}

TEST_F(Mfd4CounterStepTest, ARunStartsAtCrzOneAndItsFlagChoosesTheRangeNumber) {
  CMfdParser4& byCrz = Parser(0);
  EXPECT_EQ(byCrz.Counters().ai[kTotalsCrzBC], 1);
  EXPECT_EQ(byCrz.Counters().ai[kTotalsNextCooBC], 1);
  EXPECT_EQ(byCrz.Counters().ai[kTotalsCooBC], 0);
  byCrz.CounterBlock().ai[kTotalsCrzBC] = 15;
  byCrz.CounterBlock().ai[kTotalsCooBC] = 321;
  EXPECT_EQ(byCrz.iRangeNumber(), 15);
  // The CRZ less one, 15 to 14; under flag 1 the same argument changes nothing.
  EXPECT_EQ(byCrz.iRangeNumber(true), 14);  // a reduction's own frame
  CMfdParser4& byCoo = Parser(1);
  byCoo.CounterBlock().ai[kTotalsCrzBC] = 15;
  byCoo.CounterBlock().ai[kTotalsCooBC] = 321;
  EXPECT_EQ(byCoo.iRangeNumber(), 321);
  EXPECT_EQ(byCoo.iRangeNumber(true), 321);
}

TEST(Mfd4CountersTest, EachKindHasItsSelectionBit) {
  // Kinds 1 and 6 share bit 1, so a selection cannot tell them apart. Kinds outside 0 to 8 have no
  // bit.
  const int32_t kBits[] = {8, 1, 64, 16, 32, 2, 1, 128, 4};
  for (int iKind = 0; iKind < 9; ++iKind) EXPECT_EQ(CMfdParser4::iDocumentBit(iKind), kBits[iKind]) << iKind;
  EXPECT_EQ(CMfdParser4::iDocumentBit(9), 0);
  EXPECT_EQ(CMfdParser4::iDocumentBit(-1), 0);
}

TEST(Mfd4ConversionsTest, Base64AndHexTexts) {
  struct stCase {
    std::string sBytes;
    const char* szBase64;
  };
  for (const stCase& c : {stCase{"", ""}, stCase{"f", "Zg=="}, stCase{"fo", "Zm8="}, stCase{"foo", "Zm9v"},
                          stCase{"foobar", "Zm9vYmFy"}, stCase{"\xFF\xFE\xFD", "//79"}}) {
    char sz[16];
    EncodeBase64(sz, reinterpret_cast<const uint8_t*>(c.sBytes.data()), c.sBytes.size());
    EXPECT_STREQ(sz, c.szBase64);
  }
  uint8_t ab[32];
  for (int i = 0; i < 32; ++i) ab[i] = static_cast<uint8_t>(i);
  // 32 bytes make 11 groups of 4 characters, 44 in all, plus the terminator.
  char szValue[45];
  EncodeBase64(szValue, ab, sizeof ab);
  EXPECT_STREQ(szValue, "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");

  // The X shows that the hex digits are appended to the text already there.
  char szHex[16] = "X";
  const uint8_t abHex[] = {0x0A, 0xFF, 0x00, 0x5c};
  FormatHex(szHex, abHex, sizeof abHex);
  EXPECT_STREQ(szHex, "X0AFF005C");

  char szNumber[] = "1.234.56";
  DecimalPointToComma(szNumber);
  EXPECT_STREQ(szNumber, "1,234,56");
}

}  // namespace
}  // namespace norvane::test
