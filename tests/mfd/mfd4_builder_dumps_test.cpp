// The generation 4 parser on the builder's dumps: the headers and their type digit, the ends of
// the stream, the text tables by key, every record between documents read to its end, the
// counters a document steps, the COO a range dump's header starts a mid-day reading from, and
// the Ato COTEPE period each day opening tracks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd4_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Calls = std::vector<std::string>;

// The identification and closing records every run ends with, by name.
const Calls kClosing = {"CtpSetEcfIdentification", "CtpSetTaxpayer",  "CtpFlushCouponExt", "CtpFlushItems",
                        "CtpFlushVoucher",         "CtpFlushVoucherItems", "CtpFlushPayments", "SpedC460",
                        "PafSetEcfIdentification", "PafFlushCoupon",  "PafFlushItems",     "PafFlushPayments"};

Calls Names(const Calls& calls) {
  Calls out;
  for (const std::string& sCall : calls) out.push_back(sCall.substr(0, sCall.find('(')));
  return out;
}

constexpr stMfd4Stamp kStamp{8767, 3600};

class Mfd4BuilderDumpsTest : public ::testing::Test {
 protected:
  Mfd4BuilderDumpsTest() { MakeFolders(m_env.Host("\\dumps")); }

  stMfdRunStatus Run(const Bytes& dump, int iFlag = 1) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    m_env.DeleteFile(m_env.Host("\\dumps\\dump_mfd.txt"));
    m_fanOut = CRecordingMfdFanOut();
    m_pParser = std::make_unique<CMfdParser4>(&m_fanOut);
    return m_pParser->ParseFile("\\dumps\\mfd.bin", iFlag);
  }
  std::string Report() { return ReadFileBytes(m_env.Host("\\dumps\\dump_mfd.txt")); }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  CRecordingMfdFanOut m_fanOut;
  std::unique_ptr<CMfdParser4> m_pParser;
};

// Every header type with every end the stream may reach completes; zeros or the end of the
// file without an end ("KO", erased memory) right behind the data is a cut stream, stopped where
// the data end (generation 4 has no zero end word: zeros before erased memory, or before the FF
// FF of a type '3' dump's tables, are no end), still with the closing records.
TEST_F(Mfd4BuilderDumpsTest, EveryHeaderTypeAndEveryEndCompletesWithoutAReport) {
  struct stEnd {
    const char* szName;
    void (*write)(CMfd4DumpBuilder&);
    bool bEnded;
    bool bEndedBeforeTables;  // in a type '3' dump, whose tables begin with FF FF
  };
  const stEnd kEnds[] = {
      {"KO", [](CMfd4DumpBuilder& b) { b.EndKO().Raw(Bytes(40, '\0')); }, true, true},
      {"erased memory", [](CMfd4DumpBuilder& b) { b.EndErased().Raw(Bytes(40, '\xFF')); }, true, true},
      {"zeros", [](CMfd4DumpBuilder& b) { b.EndZeros().Raw(Bytes(40, '\0')); }, false, false},
      {"zeros then erased memory", [](CMfd4DumpBuilder& b) { b.EndZeros().EndErased(); }, false, false},
      {"data that stops", [](CMfd4DumpBuilder&) {}, false, true}};
  for (char cType : {'0', '2', '3', '4', '7', '8'}) {
    for (const stEnd& e : kEnds) {
      SCOPED_TRACE(std::string(1, cType) + " " + e.szName);
      CMfd4DumpBuilder b;
      b.Header(cType);
      e.write(b);
      if (cType == '3') b.EndErased().TextTables({{100, "LONGO"}}, {{1, "CURTO"}});
      const stMfdRunStatus status = Run(b.Data());
      EXPECT_EQ(Names(m_fanOut.Calls()), kClosing);
      EXPECT_EQ(m_pParser->bTextTables(), cType == '3');
      if (cType == '3' ? e.bEndedBeforeTables : e.bEnded) {
        EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
        EXPECT_EQ(Report(), "");
      } else {
        EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
        EXPECT_EQ(status.llOffset, kMfd4HeaderSize);
        EXPECT_EQ(status.wTemplate, 0);
      }
    }
  }
}

TEST_F(Mfd4BuilderDumpsTest, TheTextTablesAreFoundByTheirKeys) {
  struct stCase {
    const char* szName;
    std::vector<stMfd4TextEntry> longTable, shortTable;
    bool bInfoBlock;
  };
  const std::string s58(58, 'Q');
  const stCase kCases[] = {
      {"three short, two long, information block",
       {{100, "PRIMEIRO TEXTO LONGO"}, {101, std::string(200, 'L')}},
       {{1, "UM"}, {2, "DOIS"}, {5, "XYZ"}},
       true},
      {"the same without the block",
       {{100, "PRIMEIRO TEXTO LONGO"}, {101, std::string(200, 'L')}},
       {{1, "UM"}, {2, "DOIS"}, {5, "XYZ"}},
       false},
      // The backward scan from the counted start meets the first FF FF it finds: a filler must
      // stand further from the table's true start than four bytes per filler.
      {"fillers behind later keys",
       {{100, "PRIMEIRO LONGO"}, {101, "B", true}},
       {{1, "PRIMEIRO TEXTO CURTO"}, {2, "DOIS", true}, {3, "TRES", true}},
       true},
      {"no short table", {{100, "SO LONGO"}}, {}, true},
      {"no long table", {}, {{7, "SO CURTO"}}, false},
      {"a short text of 58 characters and one behind it", {}, {{1, s58}, {2, "DEPOIS"}}, false},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CMfd4DumpBuilder b;
    b.Header('3').EndKO().TextTables(c.longTable, c.shortTable);
    if (c.bInfoBlock) b.InfoBlock();
    ASSERT_EQ(Run(b.Data()).eResult, eMfdRunResult::kCompleted);
    CTextList& texts = m_pParser->TextList();
    char sz[300];
    for (const stMfd4TextEntry& e : c.shortTable) {
      ASSERT_TRUE(texts.bFindShort(e.usKey, sz, sizeof sz)) << e.usKey;
      EXPECT_EQ(std::string(sz), e.sText.substr(0, 56));
    }
    for (const stMfd4TextEntry& e : c.longTable) {
      ASSERT_TRUE(texts.bFindLong(e.usKey, sz, sizeof sz)) << e.usKey;
      EXPECT_EQ(std::string(sz), e.sText);
    }
  }
}

TEST_F(Mfd4BuilderDumpsTest, HostileTablesLoadNothingOutsideThem) {
  struct stCase {
    const char* szName;
    stMfd4TableForm form;
  };
  stMfd4TableForm beyond, negative, noPair;
  beyond.shortLength = 0x7FFFFFF0;
  negative.shortLength = 0;
  negative.longLength = 0x7FFFFF00;  // its table would start before the file
  noPair.bLongMarker = false;
  noPair.shortLength = 0;
  for (const stCase& c : {stCase{"a short length beyond the file", beyond},
                          stCase{"a long table starting before the file", negative}, stCase{"no FF FF before the long table", noPair}}) {
    SCOPED_TRACE(c.szName);
    CMfd4DumpBuilder b;
    // No FF FF anywhere before the tables: the stream ends with "KO". No whole table stands
    // behind it, so what does is data the marker cut off.
    b.Header('3').EndKO().TextTables({{100, "LONGO"}}, {{1, "CURTO"}}, c.form);
    const stMfdRunStatus status = Run(b.Data());
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, kMfd4HeaderSize);
    char sz[300];
    EXPECT_FALSE(m_pParser->TextList().bFindLong(100, sz, sizeof sz));
    EXPECT_FALSE(m_pParser->TextList().bFindShort(1, sz, sizeof sz));
  }
}

// The records the builder writes, one at a time behind a header: a run reads each to its end.
TEST_F(Mfd4BuilderDumpsTest, EveryRecordBetweenDocumentsIsReadToItsEnd) {
  struct stCase {
    const char* szName;
    void (*write)(CMfd4DumpBuilder&);
  };
  const stCase kCases[] = {
      {"ECF identification", [](CMfd4DumpBuilder& b) { b.EcfIdentification(kStamp); }},
      {"user identification", [](CMfd4DumpBuilder& b) { b.UserIdentification(kStamp); }},
      {"configuration record", [](CMfd4DumpBuilder& b) { b.ConfigurationEvent(); }},
      {"intervention entry", [](CMfd4DumpBuilder& b) { b.InterventionEntry(kStamp, kStamp); }},
      {"intervention exit", [](CMfd4DumpBuilder& b) { b.InterventionExit(kStamp, kStamp); }},
      {"power failure", [](CMfd4DumpBuilder& b) { b.PowerFailure(kStamp, 2); }},
      {"hardware block", [](CMfd4DumpBuilder& b) { b.HardwareBlock(1, 2, "ERRO", 3); }},
      {"recovery", [](CMfd4DumpBuilder& b) { b.Recovery(0); }},
      {"blocking notice", [](CMfd4DumpBuilder& b) { b.BlockingNotice(7); }},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CMfd4DumpBuilder b;
    b.Header();
    c.write(b);
    b.EndKO();
    ASSERT_EQ(b.Ledger().records.size(), 1u);
    const stMfdRunStatus status = Run(b.Data());
    EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted) << Report();
    EXPECT_EQ(Report(), "");
    ASSERT_GE(m_fanOut.Calls().size(), kClosing.size());
    EXPECT_EQ(m_fanOut.Calls().back(), "PafFlushPayments()");
  }
}

TEST_F(Mfd4BuilderDumpsTest, TheBuilderStepsTheCountersAsTheParserDoes) {
  CMfdParser4 parser(&m_fanOut);
  int32_t* ai = parser.CounterBlock().ai;
  stMfd4LedgerCounters k;
  k.iCoo = ai[kTotalsCooBC] = 999997;
  k.iCdc = ai[kTotalsCdcBC] = 9998;
  k.iGnf = ai[kTotalsGnfBC] = 999998;
  k.iCcf = ai[kTotalsCcfBC] = 999999;
  k.iGrg = ai[kTotalsGrgBC] = 5;
  k.iNcn = ai[kTotalsNfcBC] = 999999;
  k.iCfc = ai[kTotalsCfcBC] = 999999;
  CMfd4DumpBuilder b;
  b.SetCounters(k);
  for (int iRound = 0; iRound < 3; ++iRound) {
    for (int iKind = -1; iKind <= 9; ++iKind) {
      SCOPED_TRACE(std::to_string(iRound) + " kind " + std::to_string(iKind));
      b.StepDocumentCounters(iKind);
      parser.StepDocumentCounters(iKind);
      const stMfd4LedgerCounters& c = b.Counters();
      EXPECT_EQ(c.iCoo, ai[kTotalsCooBC]);
      EXPECT_EQ(c.iGnf, ai[kTotalsGnfBC]);
      EXPECT_EQ(c.iCcf, ai[kTotalsCcfBC]);
      EXPECT_EQ(c.iGrg, ai[kTotalsGrgBC]);
      EXPECT_EQ(c.iCdc, ai[kTotalsCdcBC]);
      EXPECT_EQ(c.iNcn, ai[kTotalsNfcBC]);
      EXPECT_EQ(c.iCfc, ai[kTotalsCfcBC]);
      EXPECT_EQ(c.iLastFiscalCoo, ai[kTotalsLastFiscalCooBC]);
    }
  }
}

// The numbers (second argument) of the calls named sName, in order.
std::vector<int> Numbers(const Calls& calls, const std::string& sName) {
  std::vector<int> numbers;
  for (const std::string& sCall : calls) {
    if (sCall.rfind(sName + "(", 0) != 0) continue;
    numbers.push_back(std::atoi(sCall.c_str() + sCall.find(", ") + 2));
  }
  return numbers;
}

stMfd4Item SoldItem(int iCode) {
  stMfd4Item item = Mfd4Item(std::to_string(iCode), "PRODUTO", 1000, 100 + iCode);
  item.cRate = 'a';
  return item;
}

TEST_F(Mfd4BuilderDumpsTest, ARangeDumpHeaderNumbersAReadingThatBeginsMidDay) {
  // A day read by COO from its second coupon on: no configuration block before the Z, so only
  // the header of a range dump (type digit 2, first and last COO of seven digits) can tell the
  // first document's COO.
  CMfd4DumpBuilder day;
  stMfd4LedgerCounters start;
  start.iCoo = 4998;
  start.iCrz = 7;
  day.SetCounters(start);
  const int d = 8800;
  day.SetMovementDay(d);
  day.ConfigurationEvent();
  day.DayOpening({d, 28800}).Item(SoldItem(1)).Payment(1, 101).EndCupom({d, 28810});
  size_t nMidDay = 0;
  for (int c = 2; c <= 3; ++c) {
    if (c == 3) nMidDay = day.Data().size();
    day.BeginCupom({d, 30000 + c * 100}).Item(SoldItem(c)).Payment(1, 100 + c).EndCupom({d, 30050 + c * 100});
  }
  day.ReductionZ({d, 70000}, {d, 70001});
  day.EndKO();
  std::vector<int> all;
  for (const stMfd4LedgerRecord& r : day.Ledger().records) {
    if (r.iTemplate >= 1 && r.iTemplate <= 13) all.push_back(r.iCoo);
  }
  ASSERT_EQ(all, (std::vector<int>{5000, 5001, 5002, 5003}));
  const std::vector<int> fromMidDay = {5002, 5003};
  // Counted from the defaults, as before, until the Z's own counters set them again.
  const std::vector<int> fromDefaults = {1, 5003};

  struct stCase {
    const char* szName;
    char cType;
    std::string sFirst, sLast;  // the header's COO fields, as their bytes
    size_t nFrom;               // where the records start in the day
    std::vector<int> expected;
    // The documents stop short of the header's last COO: the dump is refused as short of its
    // range, its documents numbered as read. Documents past it lose nothing.
    bool bShortOfRange = false;
  };
  const stCase kCases[] = {
      {"range dump", '2', "0005002", "0005003", nMidDay, fromMidDay},
      {"a first COO of seven digits wraps at the COO's modulus", '2', "2005002", "2005003", nMidDay, fromMidDay},
      {"whole dump: its header numbers nothing", '4', "0005002", "0005003", nMidDay, fromDefaults},
      {"whole dump of a later kind", '8', "0005002", "0005003", nMidDay, fromDefaults},
      {"first COO not digits", '2', "000500-", "0005003", nMidDay, fromDefaults},
      {"last COO not digits", '2', "0005002", "       ", nMidDay, fromDefaults},
      {"first COO above the last: a range across the wrap", '2', "0999999", "0000001", nMidDay, {999999, 5003}},
      {"COO 0 wraps to the first COO, the documents past its last", '2', "0000000", "0000009", nMidDay, fromDefaults},
      {"the last COO beyond the documents", '2', "0005002", "0005004", nMidDay, fromMidDay, true},
      // The configuration record holds the counters whatever the header says.
      {"configuration record after the header, the documents past its range", '2', "0000777", "0000999", 0, all},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CMfd4DumpBuilder head;
    head.Header(c.cType);
    Bytes dump = head.Data();
    ASSERT_EQ(dump.size(), static_cast<size_t>(kMfd4HeaderSize));
    dump.replace(69, 7, c.sFirst);
    dump.replace(76, 7, c.sLast);
    dump += day.Data().substr(c.nFrom);
    ASSERT_EQ(Run(dump).eResult, c.bShortOfRange ? eMfdRunResult::kRangeNotReached : eMfdRunResult::kCompleted)
        << Report();
    EXPECT_EQ(Numbers(m_fanOut.Calls(), "MirrorDocHeader"), c.expected);
  }

  // A day file of the cache carries the day from its opening: its header seeds nothing.
  Bytes file = Mfd4HeaderBytes("SF", "", "", 5002, 5003, '2');
  file += day.Data().substr(nMidDay);
  Run(file);
  EXPECT_EQ(Numbers(m_fanOut.Calls(), "MirrorDocHeader"), fromDefaults);
}

TEST_F(Mfd4BuilderDumpsTest, EachDayOpeningTracksTheAtoCotepePeriodWithItsMovementDate) {
  // A run that reads no fiscal memory dates its Ato COTEPE file by the days the tape holds.
  CMfd4DumpBuilder b;
  b.Header('2');
  stMfd4LedgerCounters start;
  start.iCoo = 40;
  start.iCrz = 4;
  b.SetCounters(start);
  for (int d : {8800, 8801}) {
    b.SetMovementDay(d);
    b.ConfigurationEvent();
    b.DayOpening({d, 28800}).Item(SoldItem(1)).Payment(1, 101).EndCupom({d, 28810});
    b.ReductionZ({d, 70000}, {d, 70001});
  }
  b.EndKO();
  for (int iFlag : {0, 1}) {
    SCOPED_TRACE(iFlag);
    ASSERT_EQ(Run(b.Data(), iFlag).eResult, eMfdRunResult::kCompleted) << Report();
    Calls track;
    for (const std::string& sCall : m_fanOut.Calls()) {
      if (sCall.rfind("CtpTrackPeriod(", 0) == 0) track.push_back(sCall);
    }
    // Day 8800 is 2024-02-04; the CRZ is the reduction each day belongs to, whatever the flag.
    EXPECT_EQ(track, (Calls{"CtpTrackPeriod(8800, \"20240204\", 4)", "CtpTrackPeriod(8801, \"20240205\", 5)"}));
  }
}

}  // namespace
}  // namespace norvane::test
