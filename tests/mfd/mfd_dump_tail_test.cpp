// The end of a dump's data, in every generation. Erased memory (0xFFFF) and "KO" end the data
// like the zero word: only where nothing but the tails a dump may carry follows them (zeros,
// erased memory, the range dump's end pattern, the text tables, the information block, a
// whole dump's trailer, a day file's trailer, a signed dump's EAD line). With documents behind
// them the run stops at that word, like at an unknown template, with what it read before.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "mfd_dump_run_fixture.h"
#include "mfd_keyed_day.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr int kDay = 8800;
const Bytes kErasedWord("\xFF\xFF", 2);
const Bytes kMarkerKO("KO", 2);
const Bytes kZeroWord(2, '\0');
// The range dump's end pattern, and the zero bytes the download writes behind it.
const Bytes kEndPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);
const Bytes kPatternZeros(404, '\0');

// A signed file's last line: EAD and 256 hexadecimal digits.
Bytes EadLine(char cLast = 'F') {
  Bytes s = "EAD";
  for (int i = 0; i < 16; ++i) s += "0123456789ABCDEF";
  s.back() = cLast;
  return s;
}

// The 2-byte little-endian word at nAt.
uint16_t WordAt(const Bytes& s, size_t nAt) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[nAt]) | static_cast<uint8_t>(s[nAt + 1]) << 8);
}

struct stRun {
  stMfdRunStatus status;
  size_t nCoupons = 0;     // coupons that reached the fan-out
  size_t nReductions = 0;  // their "RZ" records
};

class MfdDumpTailTest : public MfdDumpRunFixture {
 protected:
  stRun RunCounting(int iGeneration, const Bytes& dump) {
    CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kRecord, iGeneration == 2 ? 1000 : 1001);
    stRun run;
    run.status = Run(iGeneration, dump, &fanOut);
    for (const std::string& sCall : fanOut.Calls()) {
      run.nCoupons += sCall.rfind("CtpStageCoupon", 0) == 0 ? 1 : 0;
      run.nReductions += sCall.rfind("CtpOtherDocument", 0) == 0 && sCall.find("\"RZ\"") != std::string::npos;
    }
    return run;
  }

  void ExpectComplete(int iGeneration, const Bytes& dump, size_t nCoupons) {
    const stRun run = RunCounting(iGeneration, dump);
    EXPECT_EQ(run.status.eResult, eMfdRunResult::kCompleted)
        << std::hex << run.status.llOffset << " template " << run.status.wTemplate;
    EXPECT_EQ(run.nCoupons, nCoupons);
    EXPECT_EQ(Report(), "");
  }
  void ExpectStopped(int iGeneration, const Bytes& dump, size_t nAt, uint16_t wTemplate, size_t nCoupons) {
    const stRun run = RunCounting(iGeneration, dump);
    EXPECT_EQ(run.status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(run.status.llOffset, static_cast<int64_t>(nAt));
    EXPECT_EQ(run.status.wTemplate, wTemplate);
    EXPECT_EQ(run.nCoupons, nCoupons) << "what was read before the stop reaches the outputs";
    char szAddress[64];
    std::snprintf(szAddress, sizeof szAddress, "Address:0x%08X\r\nTemplate:0x%04X\r\n", static_cast<unsigned>(nAt),
                  wTemplate);
    EXPECT_NE(Report().find(szAddress), std::string::npos) << Report();
  }
  // Stopped at the record from nFrom on or at a word behind it: a record cut with a tail behind
  // it reads the tail's first bytes by its own layout, and what they leave is no tail form.
  void ExpectStoppedFrom(int iGeneration, const Bytes& dump, size_t nFrom) {
    const stRun run = RunCounting(iGeneration, dump);
    EXPECT_EQ(run.status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_GE(run.status.llOffset, static_cast<int64_t>(nFrom));
    EXPECT_LT(run.status.llOffset, static_cast<int64_t>(dump.size()));
    EXPECT_NE(Report().find("Derail information"), std::string::npos);
  }
};

// A dump of three coupons behind the generation's range header (a default-generation "MF"
// header, a generation 3 or 4 printer header of the type digit), and where the second begins.
// With bRange the header is a range download's (the library's "MFD000" header, a printer header
// naming COOs 1 to 1, which the coupons pass): its end is the end pattern.
struct stThreeCoupons {
  Bytes dump;
  size_t nSecond = 0;
  std::vector<stMfd4TextEntry> itemTexts;  // generation 4: the entries of the items written by key
};

stThreeCoupons ThreeCoupons(int iGeneration, char cTypeDigit = '2', bool bRange = false) {
  stThreeCoupons d;
  if (iGeneration == 4) {
    CMfd4DumpBuilder b;
    b.Header(cTypeDigit, bRange ? 1 : 0, bRange ? 1 : 0).EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
    stMfd4Stamp next = Mfd4RandomCoupon(b, 1, {kDay, 30000});
    d.nSecond = b.Size();
    next = Mfd4RandomCoupon(b, 2, {kDay, next.iSeconds + 60});
    Mfd4RandomCoupon(b, 3, {kDay, next.iSeconds + 60});
    d.dump = b.Data();
    d.itemTexts = b.ItemTexts();
    return d;
  }
  CMfdDumpBuilder b(iGeneration == 3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
  if (iGeneration == 3) {
    b.Gen3Header(cTypeDigit, bRange ? 1 : 0, bRange ? 1 : 0);
  } else {
    b.FileHeader('M', bRange ? 0 : 2, 'D');
  }
  b.EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
  b.BeginCupom({kDay, 30000}).Item({}).EndCupom({kDay, 30100});
  d.nSecond = b.Size();
  b.BeginCupom({kDay, 30200}).Item({}).Item({}).EndCupom({kDay, 30300});
  b.BeginCupom({kDay, 30400}).Item({}).Item({}).Item({}).EndCupom({kDay, 30500});
  d.dump = b.Data();
  return d;
}

// Erased memory or "KO" where the second coupon begins, with the rest of the dump behind it:
// the run stops there, keeping the first coupon.
TEST_F(MfdDumpTailTest, ErasedMemoryOrKOWithDocumentsBehindStopsTheRun) {
  struct stCase {
    const char* szName;
    Bytes word;       // written over the second coupon's first bytes
    uint16_t wShown;  // the template the report names
  };
  const stCase kCases[] = {
      {"FF FF over the template", kErasedWord, 0xFFFF},
      {"KO over the template", kMarkerKO, 0x4F4B},
      {"64 bytes of erased memory", Bytes(64, '\xFF'), 0xFFFF},
  };
  for (int iGeneration : {2, 3, 4}) {
    const stThreeCoupons d = ThreeCoupons(iGeneration);
    for (const stCase& c : kCases) {
      SCOPED_TRACE(std::to_string(iGeneration) + ": " + c.szName);
      ASSERT_LT(d.nSecond + c.word.size() + 16, d.dump.size());
      Bytes cut = d.dump;
      cut.replace(d.nSecond, c.word.size(), c.word);
      ExpectStopped(iGeneration, cut, d.nSecond, c.wShown, 1);
      // The same word behind the last coupon, with nothing after it, ends the data.
      ExpectComplete(iGeneration, d.dump + c.word, 3);
    }
  }
}

// Every tail a dump may carry behind erased memory or "KO" keeps the run complete; a byte of
// data in it stops the run at the word.
TEST_F(MfdDumpTailTest, LegitimateTailsBehindErasedMemoryOrKOKeepTheRunComplete) {
  struct stTail {
    const char* szName;
    int iGeneration;
    char cTypeDigit;
    std::function<Bytes(const stThreeCoupons& d)> tail;  // what follows the three coupons
    size_t nDataAt;  // where in the tail a stray byte of data stops the run (npos: not tried)
  };
  constexpr size_t npos = Bytes::npos;
  auto gen3Tables = [](bool bLongOnly, bool bTrailer) {
    return [=](const stThreeCoupons&) {
      CMfdDumpBuilder b(eMfdGeneration::Gen3);
      b.TextTables({{100, "TEXTO LONGO"}}, {{1, "CURTO"}}, bLongOnly);
      if (bTrailer) b.Gen3Trailer(bLongOnly);
      return b.Data();
    };
  };
  auto gen4Tables = [](bool bLead, bool bInfo) {
    // The items written by key find their texts in the long table.
    return [=](const stThreeCoupons& d) {
      CMfd4DumpBuilder b;
      const Bytes sHeader = b.Header('3').Data();
      stMfd4TableForm form;
      form.bLongMarker = bLead;
      std::vector<stMfd4TextEntry> longTable = {{100, "TEXTO LONGO"}, {101, "OUTRO", true}};
      longTable.insert(longTable.end(), d.itemTexts.begin(), d.itemTexts.end());
      b.TextTables(longTable, {{1, "CURTO", true}}, form);
      if (bInfo) b.InfoBlock();
      return b.Data().substr(sHeader.size());
    };
  };
  const stTail kTails[] = {
      {"end pattern and its zeros", 2, '2', [](const stThreeCoupons&) { return kEndPattern + kPatternZeros; }, 20},
      {"end pattern alone", 2, '2', [](const stThreeCoupons&) { return kEndPattern; }, npos},
      {"KO and zeros", 2, '2', [](const stThreeCoupons&) { return kMarkerKO + Bytes(100, '\0'); }, 40},
      {"KO and erased memory", 2, '2', [](const stThreeCoupons&) { return kMarkerKO + Bytes(100, '\xFF'); }, 40},
      {"end pattern and its zeros", 3, '2', [](const stThreeCoupons&) { return kEndPattern + kPatternZeros; }, 300},
      {"erased memory to the end", 3, '2', [](const stThreeCoupons&) { return Bytes(200, '\xFF'); }, 100},
      {"KO and the text tables", 3, '2',
       [&](const stThreeCoupons& d) { return kMarkerKO + Bytes(30, '\xFF') + gen3Tables(false, false)(d); }, 10},
      {"erased memory and the text tables", 3, '2',
       [&](const stThreeCoupons& d) { return kErasedWord + gen3Tables(false, false)(d); }, npos},
      {"layout 3: KO, the long table and the trailer", 3, '3',
       [&](const stThreeCoupons& d) { return kMarkerKO + gen3Tables(true, true)(d); }, npos},
      {"end pattern", 4, '2', [](const stThreeCoupons&) { return kEndPattern; }, 8},
      {"end pattern and zeros", 4, '2', [](const stThreeCoupons&) { return kEndPattern + kPatternZeros; }, 200},
      {"the long table's FF FF lead right behind the stream", 4, '3', gen4Tables(true, false), npos},
      {"erased memory, the tables and the information block", 4, '3',
       [&](const stThreeCoupons& d) { return kErasedWord + Bytes(40, '\xFF') + gen4Tables(true, true)(d); }, 20},
      {"KO, the tables and the information block", 4, '3',
       [&](const stThreeCoupons& d) { return kMarkerKO + gen4Tables(true, true)(d); }, npos},
  };
  for (const stTail& t : kTails) {
    SCOPED_TRACE(std::to_string(t.iGeneration) + ": " + t.szName);
    const stThreeCoupons d = ThreeCoupons(t.iGeneration, t.cTypeDigit);
    const Bytes tail = t.tail(d);
    ExpectComplete(t.iGeneration, d.dump + tail, 3);
    if (t.nDataAt == npos) continue;
    ASSERT_LT(t.nDataAt, tail.size());
    Bytes stray = d.dump + tail;
    stray[d.dump.size() + t.nDataAt] = 0x01;
    ExpectStopped(t.iGeneration, stray, d.dump.size(), WordAt(tail, 0), 3);
  }
}

// A signed dump ends with the EAD line behind its data's end: after a zero word (except in
// generation 4), "KO" or the end pattern. Data that run right into the line were cut. A line that
// is no EAD line is data.
TEST_F(MfdDumpTailTest, SignedDumpsAreReadWhole) {
  struct stCase {
    const char* szName;
    Bytes end;  // between the last document and the EAD line
    bool bWhole;      // in the default generation and generation 3
    bool bWholeIn4;   // "KO" or erased memory: a generation 4 stream must reach one
  };
  const stCase kCases[] = {
      {"a zero word", kZeroWord, true, false},
      {"a zero word and zeros", kZeroWord + Bytes(50, '\0'), true, false},
      {"KO", kMarkerKO, true, true},
      {"the end pattern and its zeros", kEndPattern + kPatternZeros, true, true},
      {"nothing", Bytes(), false, false},
  };
  for (int iGeneration : {2, 3, 4}) {
    const stThreeCoupons d = ThreeCoupons(iGeneration);
    for (const stCase& c : kCases) {
      SCOPED_TRACE(std::to_string(iGeneration) + ": " + c.szName);
      const Bytes signedDump = d.dump + c.end + EadLine();
      if (iGeneration == 4 ? c.bWholeIn4 : c.bWhole) {
        ExpectComplete(iGeneration, signedDump, 3);
      } else {
        ExpectStopped(iGeneration, signedDump, d.dump.size(), WordAt(signedDump, d.dump.size()), 3);
      }
      // A cut dump stays cut when signed.
      Bytes cut = d.dump;
      cut.replace(d.nSecond, 2, kZeroWord);
      ExpectStopped(iGeneration, cut + c.end + EadLine(), d.nSecond, 0, 1);
      // A line with a digit that is no hexadecimal one is no EAD line: data behind the end.
      if (c.end.empty()) continue;
      const Bytes bad = d.dump + c.end + EadLine('G');
      ExpectStopped(iGeneration, bad, d.dump.size(), WordAt(c.end, 0), 3);
    }
  }
}


// ---- Generation 3: the parts measured from the file's end ----

// "KO" or a zero word where the last coupon begins, that coupon and the Z behind it: the whole
// dump's trailer a type '3' dump (or a dump whose configuration announced it) may carry would
// begin before that word, inside the last 674 (or 404) bytes, yet no trailer is there. The run
// stops at the word with the coupons before it.
TEST_F(MfdDumpTailTest, Generation3EndWordBeforeWhereATrailerWouldBeginStopsTheRun) {
  struct stCase {
    const char* szName;
    int iCoupons;
    char cLayout;
    bool bTrailer;
    bool bZ;
    Bytes word;
    size_t nTrailer;  // the size of the trailer the end rule measures
  };
  const stCase kCases[] = {
      {"type '3', eight coupons, KO", 8, '3', false, true, kMarkerKO, 674},
      {"type '3', eight coupons, a zero word", 8, '3', false, true, kZeroWord, 674},
      {"type '3', thirty coupons, KO", 30, '3', false, true, kMarkerKO, 674},
      {"type '4', trailer announced, KO", 8, '4', true, false, kMarkerKO, 404},
      {"type '4', trailer announced, a zero word", 8, '4', true, false, kZeroWord, 404},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    const stKeyedDay d = KeyedDay3(kDay, c.iCoupons, c.cLayout, c.bTrailer, c.bZ);
    ASSERT_GT(d.nLastCoupon + c.nTrailer, d.dump.size()) << "the last coupon lies inside the trailer's bytes";
    ASSERT_GT(d.dump.size(), c.nTrailer + 108) << "the trailer's bytes would begin behind the header";
    ExpectComplete(3, d.dump, static_cast<size_t>(c.iCoupons));
    Bytes cut = d.dump;
    cut.replace(d.nLastCoupon, 2, c.word);
    ExpectStopped(3, cut, d.nLastCoupon, WordAt(c.word, 0), static_cast<size_t>(c.iCoupons - 1));
  }
}

// A generation 3 dump cut anywhere inside its text tables or its trailer, or one with bytes
// behind its tables that it never carries (the information block of generation 4), has no
// whole tables: the run stops at the end word before them. Where its items name their texts by
// key, the first of them already lacks its texts: the run stops at its coupon.
TEST_F(MfdDumpTailTest, Generation3TablesOrTrailerCutShortStopTheRunAtTheEndWord) {
  struct stCase {
    const char* szName;
    char cLayout;
    bool bTrailer;
  };
  const stCase kCases[] = {
      {"both tables", '4', false},
      {"type '3': the long table", '3', false},
      {"both tables and the trailer", '4', true},
      {"type '3': the long table and the trailer", '3', true},
  };
  for (const stCase& c : kCases) {
    for (bool bKeyed : {false, true}) {
      SCOPED_TRACE(std::string(c.szName) + (bKeyed ? ", items by key" : ", items inline"));
      stKeyedDay d = KeyedDay3(kDay, 3, c.cLayout, c.bTrailer, true, bKeyed);
      if (c.bTrailer) {
        CMfdDumpBuilder trailer(eMfdGeneration::Gen3);
        d.dump += trailer.Gen3Trailer(c.cLayout == '3').Data();
      }
      ExpectComplete(3, d.dump, 3);
      // The end word and its tables' first bytes stay; every cut behind them up to the last
      // byte but the trailer's first: a whole dump whose printer refused the trailer's request
      // ends with its tables.
      const size_t nTables = d.nEndWord + 2;
      const size_t nTrailer = d.dump.size() - (c.bTrailer ? (c.cLayout == '3' ? 674 : 404) : 0);
      ExpectComplete(3, d.dump.substr(0, nTrailer), 3);
      auto expectCut = [&](const Bytes& cut) {
        if (bKeyed) {
          ExpectStopped(3, cut, d.nFirstCoupon, 1, 0);
        } else {
          ExpectStopped(3, cut, d.nEndWord, 0xFFFF, 3);
        }
      };
      std::vector<size_t> sizes;
      for (size_t nSize = nTables + 1; nSize < d.dump.size(); ++nSize) {
        if (nSize != nTrailer) sizes.push_back(nSize);
      }
      // Where the items name their texts the end rule is not reached: a few cuts tell it.
      if (bKeyed) sizes = {sizes.front(), sizes[sizes.size() / 2], sizes.back()};
      const bool bFailedBefore = HasFailure();
      for (size_t nSize : sizes) {
        SCOPED_TRACE("cut to " + std::to_string(nSize) + " of " + std::to_string(d.dump.size()) + " bytes");
        expectCut(d.dump.substr(0, nSize));
        if (HasFailure() && !bFailedBefore) break;  // one cut's report is enough
      }
      CMfd4DumpBuilder info;
      expectCut(d.dump + info.InfoBlock().Data());
    }
  }
}


// The same of a generation 4 dump of type '3': cut anywhere inside its text tables or the
// information block behind them, it stops at the erased word that ends its stream.
TEST_F(MfdDumpTailTest, Generation4TablesOrInformationBlockCutShortStopTheRunAtTheEndWord) {
  CMfd4DumpBuilder b;
  b.Header('3').EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
  for (int i = 0; i < 3; ++i) {
    b.BeginCupom({kDay, 30000 + 100 * i}).Item(Mfd4Sold(std::to_string(i + 1).c_str(), 1000, 100 + i));
    b.Payment(1, 100 + i).EndCupom({kDay, 30050 + 100 * i});
  }
  const size_t nData = b.Size();
  b.EndErased().TextTables({{100, "TEXTO LONGO"}, {101, "OUTRO", true}}, {{1, "CURTO", true}, {2, "C2"}});
  const size_t nInfo = b.Size();
  b.InfoBlock();
  const Bytes dump = b.Data();
  ExpectComplete(4, dump, 3);
  ExpectComplete(4, dump.substr(0, nInfo), 3);
  // From the first byte of the tables that is no fill (erased memory ends the stream, and the
  // long table's lead is erased memory too).
  const size_t nFirst = dump.find_first_not_of(Bytes("\xFF\0", 2), nData);
  ASSERT_LT(nFirst, nInfo);
  const bool bFailedBefore = HasFailure();
  for (size_t nSize = nFirst + 1; nSize < dump.size(); ++nSize) {
    if (nSize == nInfo) continue;  // the tables whole, no information block
    SCOPED_TRACE("cut to " + std::to_string(nSize) + " of " + std::to_string(dump.size()) + " bytes");
    ExpectStopped(4, dump.substr(0, nSize), nData, 0xFFFF, 3);
    if (HasFailure() && !bFailedBefore) break;  // one cut's report is enough
  }
}

// ---- Ends that hide a cut: a zeroed stretch, lost tables, a stray blocking notice ----

// "KO" and a stretch of zeros put where a generation 3 day's coupon begins, its last coupons,
// its Z and its real end behind them: where a whole dump's trailer would begin (674 bytes before
// the end for a type '3' dump, 404 once a configuration announced it) the zeros read as tables
// without entries, yet what stands from there to the end is no trailer but the rest of the day.
// The run stops at the "KO" with the coupons before it; the day without the zeros reads whole.
TEST_F(MfdDumpTailTest, AZeroedStretchBehindAnEndWordNeverMakesTheLastDocumentsATrailer) {
  struct stCase {
    const char* szName;
    char cLayout;
    bool bTrailerAnnounced;
    size_t nTrailer;
    int iCoupons;
    bool bZ;  // the Z of a type '4' day carries its totals: too long for the 404 bytes
  };
  const stCase kCases[] = {
      {"type '3'", '3', false, 674, 12, true},
      {"type '4', the trailer announced", '4', true, 404, 6, false},
  };
  for (const stCase& c : kCases) {
    for (bool bKeyed : {true, false}) {
      SCOPED_TRACE(std::string(c.szName) + (bKeyed ? ", items by key" : ", items inline"));
      const stKeyedDay d = KeyedDay3(kDay, c.iCoupons, c.cLayout, c.bTrailerAnnounced, c.bZ, bKeyed);
      ExpectComplete(3, d.dump, static_cast<size_t>(c.iCoupons));
      // The first coupon from which the rest of the day fits where the trailer would stand.
      size_t nCoupon = 0;
      while (nCoupon < d.couponAt.size() && d.dump.size() - d.couponAt[nCoupon] > c.nTrailer - 4) ++nCoupon;
      ASSERT_LT(nCoupon, d.couponAt.size()) << d.dump.size() - d.couponAt.back();
      ASSERT_GT(nCoupon, 0u);
      const size_t nAt = d.couponAt[nCoupon];
      // Enough zeros that the trailer's place and the tables' length fields before it lie in them.
      const size_t nZeros = c.nTrailer + 20 - (d.dump.size() - nAt);
      const Bytes zeroed = d.dump.substr(0, nAt) + "KO" + Bytes(nZeros, '\0') + d.dump.substr(nAt);
      ASSERT_EQ(zeroed.substr(zeroed.size() - c.nTrailer - 10, 10), Bytes(10, '\0'));
      // A type '4' dump's tables stand before its trailer: with the zeros where the trailer would
      // begin, the tables read from there hold none of the keys, and the first item named by key
      // stops the run there, before the "KO".
      if (bKeyed && c.cLayout == '4') {
        const stRun run = RunCounting(3, zeroed);
        EXPECT_EQ(run.status.eResult, eMfdRunResult::kUnreadableTemplate);
        EXPECT_LE(run.status.llOffset, static_cast<int64_t>(nAt));
        continue;
      }
      ExpectStopped(3, zeroed, nAt, 0x4F4B, nCoupon);
    }
  }
}

// A whole generation 3 dump whose text tables hold no entry (its items carry their texts inline)
// ends with those empty tables and the whole dump's trailer: a type '2' dump whose configuration
// announced the trailer (10 zero bytes of tables, 404 bytes of trailer), behind "KO", erased
// memory or the end pattern and its zeros, and a type '3' dump (an empty long table, 674 bytes).
// Each reads whole; its last coupon cut in the middle, with the same ending behind it, stops the
// run at that coupon or at the word its layout ends on.
TEST_F(MfdDumpTailTest, AWholeGeneration3DumpWithEmptyTablesAndItsTrailerReadsWhole) {
  struct stForm {
    const char* szName;
    char cLayout;
    Bytes end;
  };
  const stForm kForms[] = {
      {"type '2', KO", '2', kMarkerKO},
      {"type '2', erased memory", '2', kErasedWord},
      {"type '2', the end pattern and its zeros", '2', kEndPattern + kPatternZeros},
      {"type '3', KO", '3', kMarkerKO},
      {"type '3', erased memory", '3', kErasedWord},
  };
  for (const stForm& f : kForms) {
    SCOPED_TRACE(f.szName);
    stMfdConfig config;
    config.ucTrailerByte = 1;
    CMfdDumpBuilder b(eMfdGeneration::Gen3, config);
    b.Gen3Header(f.cLayout).EcfIdentification({kDay, 100}).UserIdentification({kDay, 110}).ConfigurationEvent();
    size_t nLast = 0;
    for (int i = 0; i < 3; ++i) {
      stMfdItem item;
      item.sDescription = "PRODUTO " + std::to_string(i);
      nLast = b.Size();
      b.BeginCupom({kDay, 30000 + 100 * i}).Item(item).Payment(1, 100).EndCupom({kDay, 30050 + 100 * i});
    }
    const Bytes data = b.Data();
    CMfdDumpBuilder tail(eMfdGeneration::Gen3, config);
    tail.Raw(f.end).TextTables({}, {}, f.cLayout == '3').Gen3Trailer(f.cLayout == '3');
    ASSERT_EQ(tail.Size(), f.end.size() + (f.cLayout == '3' ? 4 + 674 : 10 + 404));
    // The trailer as the builder writes it (the end pattern and zeros), and with the mark the
    // printer's own carries 280 bytes before the end.
    Bytes marked = tail.Data();
    marked.replace(marked.size() - 280, 6, "MFDBIN");
    for (const Bytes& end : {tail.Data(), marked}) {
      ExpectComplete(3, data + end, 3);
      const Bytes cut = data.substr(0, nLast + (data.size() - nLast) / 2) + end;
      ExpectStoppedFrom(3, cut, nLast);
    }
  }
}

// A whole type '3' day whose tail a crash of the file system zeroed: 702 zero bytes written at
// offsets over its last 2 KiB, over documents, the end word and the tables. A run that completes
// has every coupon and the Z; any other stops. Only zeros that reach the end of the file, where
// no item needs a text, read as the whole dump of the documents before them.
TEST_F(MfdDumpTailTest, AZeroedTailNeverCompletesWithDocumentsMissing) {
  constexpr size_t kStretch = 702;
  for (bool bKeyed : {true, false}) {
    SCOPED_TRACE(bKeyed ? "items by key" : "items inline");
    const stKeyedDay d = KeyedDay3(kDay, 30, '3', false, true, bKeyed);
    ASSERT_GT(d.dump.size(), 2048u + 108u);
    for (size_t nAt = d.dump.size() - 2048; nAt < d.dump.size(); nAt += 29) {
      SCOPED_TRACE("zeros from " + std::to_string(nAt));
      Bytes zeroed = d.dump;
      zeroed.replace(nAt, kStretch, std::min(kStretch, d.dump.size() - nAt), '\0');
      const stRun run = RunCounting(3, zeroed);
      if (run.status.eResult != eMfdRunResult::kCompleted) {
        EXPECT_EQ(run.status.eResult, eMfdRunResult::kUnreadableTemplate);
        continue;
      }
      // Zeros up to the end of the file read as the zero word, fill and the length field of a
      // table without entries: a shorter whole dump, where no item needs a text.
      if (!bKeyed && nAt + kStretch >= d.dump.size()) continue;
      EXPECT_EQ(run.nCoupons, 30u);
      EXPECT_EQ(run.nReductions, 1u);
    }
  }
}

// Three coupons of generation 3 or 4 whose items carry their texts inline, in a dump of type
// '3' (its stream ends with its text tables), up to the end of the last coupon.
Bytes InlineCouponsOfType3(int iGeneration) {
  if (iGeneration == 4) {
    CMfd4DumpBuilder b;
    b.Header('3').EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
    for (int i = 0; i < 3; ++i) {
      b.BeginCupom({kDay, 30000 + 100 * i}).Item(Mfd4Sold(std::to_string(i + 1).c_str(), 1000, 100 + i));
      b.Payment(1, 100 + i).EndCupom({kDay, 30050 + 100 * i});
    }
    return b.Data();
  }
  const stKeyedDay d = KeyedDay3(kDay, 3, '3', false, false, false);
  return d.dump.substr(0, d.nEndWord);
}

// A dump of type '3' carries its text tables behind its stream: an end word with nothing of them
// behind it (not even their length fields) was cut before them, in generations 3 and 4; the
// same end with the tables' length fields behind it (tables without entries) ends the data.
TEST_F(MfdDumpTailTest, ATypeThreeDumpCutRightBehindItsEndWordStopsTheRun) {
  struct stEnd {
    const char* szName;
    Bytes end;
    bool bWhole;
  };
  for (int iGeneration : {3, 4}) {
    const Bytes noTexts = iGeneration == 3 ? Bytes(4, '\0') : Bytes(4, '\0') + "\xFF\xFF" + Bytes(4, '\0');
    const stEnd kEnds[] = {
        {"KO", kMarkerKO, false},
        {"erased memory", kErasedWord, false},
        {"KO and an EAD line", kMarkerKO + EadLine(), false},
        {"KO and tables without entries", kMarkerKO + noTexts, true},
        {"erased memory and tables without entries", kErasedWord + noTexts, true},
        {"KO, tables without entries and an EAD line", kMarkerKO + noTexts + EadLine(), true},
    };
    const Bytes stream = InlineCouponsOfType3(iGeneration);
    for (const stEnd& e : kEnds) {
      SCOPED_TRACE(std::to_string(iGeneration) + ": " + e.szName);
      if (e.bWhole) {
        ExpectComplete(iGeneration, stream + e.end, 3);
      } else {
        ExpectStopped(iGeneration, stream + e.end, stream.size(), WordAt(e.end, 0), 3);
      }
    }
  }
}

// An item that names its text by key in a dump without text tables (any type, any generation)
// lost its code, description and tax with them: the run stops at its coupon, with what came
// before, never sending an item without tax. With the tables the same items read whole.
TEST_F(MfdDumpTailTest, AnItemByKeyInADumpWithoutTextTablesStopsTheRunAtItsCoupon) {
  struct stCase {
    const char* szName;
    int iGeneration;
    std::function<Bytes(bool bTables, size_t& nSecond)> dump;  // nSecond: the keyed coupon
  };
  // A range dump of generation 3 ends as the download writes it: the end pattern and its zeros,
  // no tables behind them (the design notes: such a dump holds no item named by key).
  auto gen3 = [](char cLayout, bool bEndPattern = false) {
    return [cLayout, bEndPattern](bool bTables, size_t& nSecond) {
      CMfdDumpBuilder b(eMfdGeneration::Gen3);
      b.Gen3Header(cLayout).EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
      if (cLayout != '3') b.ConfigurationEvent();
      b.BeginCupom({kDay, 30000}).Item({}).EndCupom({kDay, 30100});
      nSecond = b.Size();
      stMfdItem keyed;
      keyed.iKey = 300;
      b.BeginCupom({kDay, 30200}).Item(keyed).EndCupom({kDay, 30300});
      if (bEndPattern && !bTables) return b.Data() + kEndPattern + kPatternZeros;
      b.EndErased();
      if (bTables) b.KeyedTextTables(cLayout == '3');
      return b.Data();
    };
  };
  auto gen4 = [](bool bTables, size_t& nSecond) {
    CMfd4DumpBuilder b;
    b.Header(bTables ? '3' : '2').EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
    b.BeginCupom({kDay, 30000}).Item(Mfd4Sold("1", 1000, 100)).Payment(1, 100).EndCupom({kDay, 30050});
    nSecond = b.Size();
    stMfd4Item keyed = Mfd4Sold("2", 1000, 200);
    keyed.iKey = 1000;
    b.BeginCupom({kDay, 30100}).Item(keyed).Payment(1, 200).EndCupom({kDay, 30150});
    b.EndErased();
    if (bTables) b.TextTables(b.ItemTexts(), {});
    return b.Data();
  };
  const stCase kCases[] = {
      {"generation 3, a range dump", 3, gen3('2')},
      {"generation 3, a range dump with the end pattern and its zeros", 3, gen3('2', true)},
      {"generation 3, type '3'", 3, gen3('3')},
      {"generation 4", 4, gen4},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    size_t nSecond = 0;
    ExpectComplete(c.iGeneration, c.dump(true, nSecond), 2);
    const Bytes cut = c.dump(false, nSecond);
    if (c.iGeneration == 3 && cut[107] == '3') {
      // Its end word has no tables behind it either: the item is met first.
      ExpectStopped(c.iGeneration, cut + Bytes(4, '\0'), nSecond, 1, 1);
    }
    ExpectStopped(c.iGeneration, cut, nSecond, 1, 1);
  }
}

// Generation 4's blocking notice ends the stream as the other ends do: only where fill or a tail
// the dump carries follows its code byte. A Z behind it, or the rest of the day behind a word
// that reads as the notice, was cut off by it: the run stops at the notice.
TEST_F(MfdDumpTailTest, Generation4BlockingNoticeWithDocumentsBehindStopsTheRun) {
  const stThreeCoupons d = ThreeCoupons(4);
  CMfd4DumpBuilder notice;
  const Bytes sNotice = notice.BlockingNotice(0x3A).Data();
  CMfd4DumpBuilder z;
  const Bytes sZ = z.ReductionZ({kDay, 40000}, {kDay, 40010}).Data();
  struct stCase {
    const char* szName;
    Bytes dump;
    bool bWhole;
  };
  Bytes overSecond = d.dump;
  overSecond.replace(d.nSecond, 2, "\xA0\x07", 2);  // a word damaged into the notice's template
  const stCase kCases[] = {
      {"the notice last", d.dump + sNotice, true},
      {"the notice, zeros", d.dump + sNotice + Bytes(100, '\0'), true},
      {"the notice, the end pattern and its zeros", d.dump + sNotice + kEndPattern + kPatternZeros, true},
      {"the notice, KO", d.dump + sNotice + kMarkerKO, true},
      {"the notice, an EAD line", d.dump + sNotice + EadLine(), true},
      {"the notice, a Z", d.dump + sNotice + sZ, false},
      {"the notice, a Z and its end", d.dump + sNotice + sZ + kMarkerKO, false},
      {"the notice's template over the second coupon's", overSecond, false},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    const size_t nNotice = c.dump == overSecond ? d.nSecond : d.dump.size();
    if (c.bWhole) {
      ExpectComplete(4, c.dump, 3);
    } else {
      ExpectStopped(4, c.dump, nNotice, 1952, nNotice == d.nSecond ? 1 : 3);
    }
  }
}


// What no end holds is damage behind an end word, not fill: a lone FF (erased memory and the end
// pattern come in words) or an "O" without its "K" among the zeros behind erased memory stops
// the run at the erased word, in every generation, with the three coupons read.
TEST_F(MfdDumpTailTest, ALoneFFOrAnOWithoutItsKBehindTheEndWordStopsTheRun) {
  const struct {
    const char* szName;
    Bytes sBehind;
  } kCases[] = {
      {"a lone FF", Bytes(6, '\0') + "\xFF" + Bytes(6, '\0')},
      {"an O without its K", Bytes(6, '\0') + "O" + Bytes(6, '\0')},
      {"a lone FF at the end", Bytes(6, '\0') + "\xFF"},
  };
  for (int iGeneration : {2, 3, 4}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::to_string(iGeneration) + ": " + c.szName);
      const stThreeCoupons d = ThreeCoupons(iGeneration);
      ExpectStopped(iGeneration, d.dump + kErasedWord + c.sBehind, d.dump.size(), 0xFFFF, 3);
    }
  }
}

// The builder's three coupons behind a range download's header with the range download's end
// behind them (the end pattern, and in the default generation and generation 3 its zeros), or
// "KO" and that end: a stretch lost across the data's end (the last coupon's last 5 to 20 bytes
// with the pattern's first 1 to 7 bytes, or with the "K") never reads whole, in every
// generation; with nothing lost it does.
TEST_F(MfdDumpTailTest, AStretchLostAcrossTheDataEndNeverReadsWhole) {
  for (int iGeneration : {2, 3, 4}) {
    SCOPED_TRACE(iGeneration);
    const stThreeCoupons d = ThreeCoupons(iGeneration, '2', true);
    const Bytes sEnd = iGeneration == 4 ? kEndPattern : kEndPattern + kPatternZeros;
    ExpectComplete(iGeneration, d.dump + sEnd, 3);
    ExpectComplete(iGeneration, d.dump + kMarkerKO + sEnd, 3);
    std::vector<std::pair<std::string, Bytes>> rests = {{"KO without its K", "O" + sEnd}};
    for (size_t m = 1; m <= 7; ++m) rests.emplace_back("the pattern without its first " + std::to_string(m), sEnd.substr(m));
    for (const auto& [sName, sRest] : rests) {
      for (size_t nLost : {5, 9, 13, 20}) {
        const Bytes dump = d.dump.substr(0, d.dump.size() - nLost) + sRest;
        EXPECT_NE(RunCounting(iGeneration, dump).status.eResult, eMfdRunResult::kCompleted)
            << nLost << " bytes lost, then " << sName;
      }
    }
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
