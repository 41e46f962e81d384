// A dump cut short never reads as whole. A record that needs a byte past the end of the dump's
// data (its template, a field, a text's terminator, a closing field) stops the run at its own
// template, whatever its handler answers and whatever the loop does with that answer; data that
// stop without an end word (zeros, "KO", erased memory) were cut between two records; and a
// generation 4 stream must reach its end ("KO", erased memory, template 1952 or a day file's
// trailer) before the fill behind its data.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "mfd_dump_run_fixture.h"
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
const Bytes kEndPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);

Bytes EadLine() {
  Bytes s = "EAD";
  for (int i = 0; i < 16; ++i) s += "0123456789ABCDEF";
  return s;
}

uint16_t WordAt(const Bytes& s, size_t nAt) {
  if (nAt + 1 >= s.size()) return nAt < s.size() ? static_cast<uint8_t>(s[nAt]) : 0;
  return static_cast<uint16_t>(static_cast<uint8_t>(s[nAt]) | static_cast<uint8_t>(s[nAt + 1]) << 8);
}

class MfdCutDumpTest : public MfdDumpRunFixture {
 protected:

  void ExpectComplete(int iGeneration, const Bytes& dump) {
    const stMfdRunStatus status = Run(iGeneration, dump);
    EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted)
        << "stopped at 0x" << std::hex << status.llOffset << " template 0x" << status.wTemplate;
    EXPECT_EQ(Report(), "");
  }
  // Stopped as an unreadable record at nAt, the template there (or what is left of it) shown.
  void ExpectCutAt(int iGeneration, const Bytes& dump, size_t nAt) {
    const stMfdRunStatus status = Run(iGeneration, dump);
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(status.llOffset, static_cast<int64_t>(nAt));
    EXPECT_EQ(status.wTemplate, WordAt(dump, nAt));
    char szAddress[32];
    std::snprintf(szAddress, sizeof szAddress, "Address:0x%08X\r\n", static_cast<unsigned>(nAt));
    EXPECT_NE(Report().find(szAddress), std::string::npos) << Report();
  }
  // Stopped as an unreadable record at nAt or at a word behind it:
  // a record cut with a tail behind it reads the tail's first bytes by its own layout, and the
  // run stops where what they leave is no tail form.
  void ExpectCutFrom(int iGeneration, const Bytes& dump, size_t nAt) {
    const stMfdRunStatus status = Run(iGeneration, dump);
    EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_GE(status.llOffset, static_cast<int64_t>(nAt));
    EXPECT_NE(Report().find("Derail information"), std::string::npos);
  }

};

// ---- The data end with their generation's end ----

struct stStream {
  Bytes dump;
  size_t nDataEnd = 0;  // behind the last document
};

stStream TwoCoupons4(char cTypeDigit = '2', bool bDayFile = false) {
  CMfd4DumpBuilder b;
  if (bDayFile) {
    b.DayFileHeader(cTypeDigit);
  } else {
    b.Header(cTypeDigit);
  }
  b.EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
  const stMfd4Stamp next = Mfd4RandomCoupon(b, 1, {kDay, 30000});
  Mfd4RandomCoupon(b, 2, {kDay, next.iSeconds + 60});
  return {b.Data(), b.Size()};
}

// The header of the default generation or generation 3 (of the type digit), both identifications
// and a first coupon.
// With bRange the header is a range download's (the library's "MFD000" header, a printer header
// naming COOs 1 to 1, which the documents pass): its data end with "KO" or the end pattern.
void FirstCoupon(CMfdDumpBuilder& b, bool bGen3, char cTypeDigit, bool bRange = false) {
  if (bGen3) {
    b.Gen3Header(cTypeDigit, bRange ? 1 : 0, bRange ? 1 : 0);
  } else {
    b.FileHeader('M', bRange ? 0 : 2, 'D');
  }
  b.EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
  b.BeginCupom({kDay, 30000}).Item({}).EndCupom({kDay, 30100});
}

// Two coupons behind the range header of the default generation or generation 3, or a user
// identification last (whose reader looks a few bytes on for the next document).
stStream TwoCoupons(bool bGen3, bool bUserIdentLast) {
  CMfdDumpBuilder b(bGen3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
  FirstCoupon(b, bGen3, '2');
  b.BeginCupom({kDay, 30200}).Item({}).Item({}).EndCupom({kDay, 30300});
  if (bUserIdentLast) b.UserIdentification({kDay, 30400});
  return {b.Data(), b.Size()};
}

// Generation 4's blocking notice (template 1952) and its block code: the stream's last record.
Bytes BlockingNotice4() {
  CMfd4DumpBuilder b;
  return b.BlockingNotice(0x3A).Data();
}

// The default generation's and generation 3's data end with an end word (zeros, "KO", erased
// memory); a generation 4 stream must reach "KO", erased memory or its blocking notice, which
// the other generations do not know, right behind its data: it has no zero end word, and zeros
// count only as the end pattern without its first word. Data that stop without their end were
// cut, also where an EAD line follows them.
TEST_F(MfdCutDumpTest, DataThatStopWithoutTheirGenerationsEndAreCut) {
  struct stTail {
    const char* szName;
    Bytes tail;
    bool bWhole;     // in the default generation and generation 3
    bool bWholeIn4;
  };
  const stTail kTails[] = {
      {"the data simply stop", Bytes(), false, false},
      {"an EAD line right behind the data", EadLine(), false, false},
      {"a zero word", Bytes(2, '\0'), true, false},
      {"zeros to the end", Bytes(300, '\0'), true, false},
      {"zeros and an EAD line", Bytes(40, '\0') + EadLine(), true, false},
      {"KO", "KO", true, true},
      {"KO and zeros", "KO" + Bytes(300, '\0'), true, true},
      {"zeros, then KO", Bytes(20, '\0') + "KO", true, false},
      {"zeros, then the end pattern", Bytes(20, '\0') + kEndPattern, true, false},
      {"zeros, then the end pattern without its first word", Bytes(20, '\0') + kEndPattern.substr(2), true, false},
      {"erased memory", Bytes(2, '\xFF'), true, true},
      {"the end pattern", kEndPattern, true, true},
      {"the end pattern without its first erased word", kEndPattern.substr(2), true, true},
      {"the end pattern and its zeros", kEndPattern + Bytes(404, '\0'), true, true},
      {"the end pattern and an EAD line", kEndPattern + EadLine(), true, true},
      {"KO and an EAD line", "KO" + EadLine(), true, true},
      {"the blocking notice", BlockingNotice4(), false, true},
      {"the blocking notice and an EAD line", BlockingNotice4() + EadLine(), false, true},
  };
  for (int iGeneration : {2, 3, 4}) {
    for (bool bUserIdentLast : {false, true}) {
      if (iGeneration == 4 && bUserIdentLast) continue;
      for (const stTail& t : kTails) {
        SCOPED_TRACE(std::to_string(iGeneration) + (bUserIdentLast ? ", user identification last: " : ": ") +
                     t.szName);
        const stStream s = iGeneration == 4 ? TwoCoupons4() : TwoCoupons(iGeneration == 3, bUserIdentLast);
        if (iGeneration == 4 ? t.bWholeIn4 : t.bWhole) {
          ExpectComplete(iGeneration, s.dump + t.tail);
        } else if (bUserIdentLast && iGeneration == 2) {
          // Its reader steps a few bytes on when no document follows: past the end of the data.
          const stMfdRunStatus status = Run(iGeneration, s.dump + t.tail);
          EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
          EXPECT_GE(status.llOffset, static_cast<int64_t>(s.nDataEnd));
        } else {
          ExpectCutAt(iGeneration, s.dump + t.tail, s.nDataEnd);
        }
      }
    }
  }
}

TEST_F(MfdCutDumpTest, Generation4StreamEndedByABlockingNoticeOrADayTrailerIsWhole) {
  {
    SCOPED_TRACE("template 1952");
    CMfd4DumpBuilder b;
    b.Header('2').EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
    Mfd4RandomCoupon(b, 1, {kDay, 30000});
    b.BlockingNotice(3);
    ExpectComplete(4, b.Data() + Bytes(100, '\0'));
  }
  {
    SCOPED_TRACE("a day file's trailer");
    CMfd4DumpBuilder b;
    b.DayFileHeader('4').EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
    Mfd4RandomCoupon(b, 1, {kDay, 30000});
    const size_t nDataEnd = b.Size();
    b.EndZeros().DayTrailer();
    ExpectComplete(4, b.Data());
    // Cut before its trailer: the stream reaches the end of the data without one.
    ExpectCutAt(4, b.Data().substr(0, nDataEnd + 2), nDataEnd);
  }
}

// ---- Every generation: a record cut by the end of the data ----

// A dump of one generation: the documents from the start of the last one (nLast) to the end
// marker (nEnd), where the dump's end follows.
struct stLastRecord {
  const char* szName;
  Bytes dump;
  size_t nLast = 0;
  size_t nEnd = 0;
};

using Writer4 = std::function<void(CMfd4DumpBuilder&)>;
using Writer = std::function<void(CMfdDumpBuilder&)>;

// The last record written by last behind what b holds, then "KO".
template <class Builder, class LastWriter>
stLastRecord WithLast(const char* szName, Builder& b, const LastWriter& last) {
  stLastRecord r{szName, {}, b.Size(), 0};
  last(b);
  r.nEnd = b.Size();
  b.EndKO();
  r.dump = b.Data();
  return r;
}

stLastRecord Last4(const char* szName, const Writer4& last, bool bRange = false) {
  CMfd4DumpBuilder b;
  b.Header('2', bRange ? 1 : 0, bRange ? 1 : 0).EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
  Mfd4RandomCoupon(b, 1, {kDay, 30000});
  return WithLast(szName, b, last);
}

stLastRecord Last(const char* szName, bool bGen3, const Writer& last, bool bRange = false) {
  CMfdDumpBuilder b(bGen3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
  FirstCoupon(b, bGen3, bRange ? '2' : '4', bRange);
  return WithLast(szName, b, last);
}

std::vector<stLastRecord> LastRecords(int iGeneration, bool bRange = false) {
  const stMfd4Stamp s4{kDay, 40000}, e4{kDay, 40010};
  if (iGeneration == 4) {
    return {
        Last4("Cupom Fiscal", [](CMfd4DumpBuilder& b) { Mfd4RandomCoupon(b, 7, {kDay, 40000}); }, bRange),
        Last4("Reducao Z", [&](CMfd4DumpBuilder& b) { b.ReductionZ(s4, e4); }, bRange),
        Last4("Leitura X", [&](CMfd4DumpBuilder& b) { b.XReading(s4, e4); }, bRange),
        Last4("Leitura da Memoria Fiscal", [&](CMfd4DumpBuilder& b) { b.FiscalMemoryReading(s4, e4); }, bRange),
        Last4("cancellation", [&](CMfd4DumpBuilder& b) { b.CancelLastCoupon(s4, e4); }, bRange),
        Last4("intervention entry", [&](CMfd4DumpBuilder& b) { b.InterventionEntry(s4, e4); }, bRange),
        Last4("ECF identification", [](CMfd4DumpBuilder& b) { b.EcfIdentification({kDay, 40000}); }, bRange),
        Last4("user identification", [](CMfd4DumpBuilder& b) { b.UserIdentification({kDay, 40000}); }, bRange),
        Last4("configuration event", [](CMfd4DumpBuilder& b) { b.ConfigurationEvent(); }, bRange),
        Last4("power failure", [&](CMfd4DumpBuilder& b) { b.PowerFailure(s4); }, bRange),
    };
  }
  const bool bGen3 = iGeneration == 3;
  const stMfdStamp s{kDay, 40000}, e{kDay, 40010};
  std::vector<stLastRecord> records = {
      Last("Cupom Fiscal", bGen3, [&](CMfdDumpBuilder& b) { b.BeginCupom(s).Item({}).Payment(1, 100).EndCupom(e); }, bRange),
      Last("Reducao Z", bGen3, [&](CMfdDumpBuilder& b) { b.ReducaoZ(s, e); }, bRange),
      Last("Leitura X", bGen3, [&](CMfdDumpBuilder& b) { b.LeituraX(s, e); }, bRange),
      Last("Leitura da Memoria Fiscal", bGen3, [&](CMfdDumpBuilder& b) { b.LeituraMemoriaFiscal(s, e); }, bRange),
      Last("cancellation", bGen3, [&](CMfdDumpBuilder& b) { b.CancelLastCupom(s, e); }, bRange),
      Last("intervention entry", bGen3, [&](CMfdDumpBuilder& b) { b.InterventionEntry(s, e); }, bRange),
      Last("ECF identification", bGen3, [&](CMfdDumpBuilder& b) { b.EcfIdentification(s); }, bRange),
      Last("user identification", bGen3, [&](CMfdDumpBuilder& b) { b.UserIdentification(s); }, bRange),
  };
  if (bGen3) {
    records.push_back(Last("configuration event", true, [](CMfdDumpBuilder& b) { b.ConfigurationEvent(); }, bRange));
    records.push_back(Last("power failure", true, [](CMfdDumpBuilder& b) { b.PowerFailure(kDay, 40000); }, bRange));
  }
  return records;
}

// The last record cut at its first bytes, in its middle and in its closing bytes: the run stops
// at that record's template, whether or not the loop takes its handler's answer. Whole, the
// same dump reads to its end.
TEST_F(MfdCutDumpTest, ARecordCutByTheEndOfTheDataStopsTheRunAtItsStart) {
  for (int iGeneration : {2, 3, 4}) {
    for (const stLastRecord& r : LastRecords(iGeneration)) {
      SCOPED_TRACE(std::to_string(iGeneration) + ": " + r.szName);
      ExpectComplete(iGeneration, r.dump);
      const size_t nLength = r.nEnd - r.nLast;
      ASSERT_GE(nLength, 4u);
      std::vector<size_t> cuts = {1, 2, 3, nLength / 2, nLength - 3, nLength - 2, nLength - 1};
      for (size_t nIn : cuts) {
        SCOPED_TRACE("cut " + std::to_string(nIn) + " of " + std::to_string(nLength) + " bytes in");
        ExpectCutAt(iGeneration, r.dump.substr(0, r.nLast + nIn), r.nLast);
        // Signed, the cut dump stays cut.
        ExpectCutAt(iGeneration, r.dump.substr(0, r.nLast + nIn) + EadLine(), r.nLast);
      }
    }
  }
}

// The tails a range download may carry behind its end word, in the generation's forms, and
// those of a generation 4 dump that names no range (generation 4 has no zero end): a record cut
// short with one behind it must not take its missing bytes from it. Behind a default-generation
// or generation 3 dump that names no range, "KO" and zeros, or erased memory, left behind a
// record that read the tail's first bytes as its own, are a whole dump's end.
std::vector<std::pair<const char*, Bytes>> LegitimateTails(int iGeneration, bool bRange) {
  std::vector<std::pair<const char*, Bytes>> tails = {
      {"KO", "KO"},
      {"KO and the end pattern", "KO" + kEndPattern},
      {"the end pattern", kEndPattern},
      {"the end pattern without its first erased word", kEndPattern.substr(2)},
  };
  if (!bRange) tails.push_back({"erased memory", Bytes(2, '\xFF')});
  if (iGeneration == 4) return tails;
  tails.push_back({"KO and zeros", "KO" + Bytes(300, '\0')});
  tails.push_back({"the end pattern and its zeros", kEndPattern + Bytes(404, '\0')});
  tails.push_back({"KO, the end pattern and its zeros", "KO" + kEndPattern + Bytes(404, '\0')});
  tails.push_back({"the end pattern without its first word and zeros", kEndPattern.substr(2) + Bytes(404, '\0')});
  return tails;
}

// The same cuts with a legitimate tail behind them: the record's fields run into the tail's
// bytes (its marker, its pattern, the zeros behind it), and what they leave of it is no tail
// form, so the record is cut and the run stops, at its template or at the word its layout ends
// on: in a range download of every generation, and in a generation 4 dump that names no range.
TEST_F(MfdCutDumpTest, ARecordCutWithATailBehindItStopsTheRunAtItsStart) {
  for (int iGeneration : {2, 3, 4}) {
    for (const bool bRange : {true, false}) {
      if (!bRange && iGeneration != 4) continue;
      const auto tails = LegitimateTails(iGeneration, bRange);
      for (const stLastRecord& r : LastRecords(iGeneration, bRange)) {
        SCOPED_TRACE(std::to_string(iGeneration) + (bRange ? ", range: " : ": ") + r.szName);
        const size_t nLength = r.nEnd - r.nLast;
        for (const auto& [szTail, tail] : tails) {
          SCOPED_TRACE(szTail);
          ExpectComplete(iGeneration, r.dump.substr(0, r.nEnd) + tail);
          for (size_t nIn : {size_t{1}, nLength / 2, nLength - 1}) {
            SCOPED_TRACE("cut " + std::to_string(nIn) + " of " + std::to_string(nLength) + " bytes in");
            ExpectCutFrom(iGeneration, r.dump.substr(0, r.nLast + nIn) + tail, r.nLast);
          }
        }
      }
    }
  }
}

// Generation 3 text tables behind erased memory: a record cut short in front of them does not
// take its missing bytes from them.
TEST_F(MfdCutDumpTest, ARecordCutInFrontOfTheTextTablesStopsTheRun) {
  CMfdDumpBuilder tables(eMfdGeneration::Gen3);
  tables.EndErased().TextTables({{300, "PRODUTO"}}, {{1, "CURTO"}}, false);
  for (const stLastRecord& r : LastRecords(3)) {
    SCOPED_TRACE(r.szName);
    const size_t nLength = r.nEnd - r.nLast;
    ExpectComplete(3, r.dump.substr(0, r.nEnd) + tables.Data());
    for (size_t nIn : {size_t{1}, nLength / 2, nLength - 1}) {
      SCOPED_TRACE("cut " + std::to_string(nIn) + " of " + std::to_string(nLength) + " bytes in");
      ExpectCutFrom(3, r.dump.substr(0, r.nLast + nIn) + tables.Data(), r.nLast);
    }
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
