// The tail of a dump begins where its last record's own layout ends. The last record of every
// kind, in every generation, whose time and counters hold bytes that look like fill or an end
// word (00, FF, "K", "O") reads whole behind every tail form the dump may carry, into the same
// records whatever the tail; tools/mfd_files and KORVA_Obter_Dados_Arquivos_MF_MFD read such
// dumps into the same files (but for a whole detail-tape dump of generation 3 or 4, which the
// export downloads again from the printer in place of reading the caller's file). Damage at the
// end (a cut, a stretch lost across the last record and the tail's first bytes, or around a
// text table's start) never reads whole with records other than the undamaged dump's.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "mfd/mfd_tool_agreement_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using namespace tool_agreement;

const Bytes kPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);
const Bytes kPatternZeros(404, '\0');
constexpr size_t kPatternFirstWord = 2;
constexpr int kHalfDay = 43200;

enum class eKind { kCoupon, kDayOpening, kVoucher, kReport, kX, kZ };
struct stKind {
  eKind e;
  const char* szName;
  bool bValues;  // closes with the reading values behind its time
};
const stKind kKinds[] = {
    {eKind::kCoupon, "coupon", false},  {eKind::kDayOpening, "day opening", true},
    {eKind::kVoucher, "voucher", false}, {eKind::kReport, "report", false},
    {eKind::kX, "X reading", true},      {eKind::kZ, "Z reduction", true},
};

// The last record's closing time and counters.
struct stLast {
  int iSeconds = 40000;
  uint32_t uOperating = 3600, uEmitting = 600;
  uint16_t usNotIssued = 0, usReductionsLeft = 2000, usMemoryLeft = 9000;
  int iOpened = -1;          // the opening's time; -1: five seconds before the closing
  int iClosedDaysLater = 0;  // the closing's day past the opening's
};

std::string Describe(const stLast& f) {
  char sz[160];
  std::snprintf(sz, sizeof sz, "time %d, operating %u, issuing %u, not issued %u, reductions left %u, memory left %u",
                f.iSeconds, f.uOperating, f.uEmitting, f.usNotIssued, f.usReductionsLeft, f.usMemoryLeft);
  return sz;
}

// A small dump of the generation (2: default) whose last record is of the kind: the printer's
// identification, then that record alone. A range dump carries the header of a range download
// (the library's "MFD000" text header; a printer header of type '2' naming COOs 1 to 1, which
// its documents pass), else a header that names no range; with cTables '3' (generations 3 and
// 4) the dump ends with its text tables behind sEnd. nLast: where the last record begins.
struct stDump {
  Bytes data;
  size_t nLast = 0;
};

stDump LastRecordDump(int iGeneration, eKind kind, const stLast& f, bool bRange) {
  const int iDay = kFirstDay;
  const int iStart = f.iOpened >= 0 ? f.iOpened : std::max(0, f.iSeconds - 5);
  const int iEndDay = iDay + f.iClosedDaysLater;
  stDump d;
  if (iGeneration == 4) {
    CMfd4DumpBuilder b;
    b.Header(bRange ? '2' : '4', bRange ? 1 : 0, bRange ? 1 : 0);
    b.EcfIdentification({iDay, 100}).UserIdentification({iDay, 110});
    b.SetMovementDay(iDay);
    b.ConfigurationEvent();
    d.nLast = b.Size();
    stMfd4ReadingValues v;
    v.uOperating = f.uOperating;
    v.uEmitting = f.uEmitting;
    v.usNotIssued = f.usNotIssued;
    v.usReductionsLeft = f.usReductionsLeft;
    v.usMemoryLeft = f.usMemoryLeft;
    switch (kind) {
      case eKind::kCoupon:
        b.BeginCupom({iDay, iStart}).Item(Mfd4Sold("3003", 1000, 400, 'a')).Payment(1, 400).EndCupom({iEndDay, f.iSeconds});
        break;
      case eKind::kDayOpening:
        b.DayOpening({iDay, iStart}).Item(Mfd4Sold("1001", 1000, 250, 'a')).Payment(1, 250);
        b.EndCupom({iEndDay, f.iSeconds}, 0, false, v);
        break;
      case eKind::kVoucher:
        b.BeginVoucher({iDay, iStart}).VoucherItem(1, 500).VoucherPayment(1, 500).EndVoucher({iEndDay, f.iSeconds});
        break;
      case eKind::kReport: {
        stMfd4Gerencial report;
        report.lines.push_back({1993, 1, "LINHA DO RELATORIO", ""});
        b.Gerencial({iDay, iStart}, {iEndDay, f.iSeconds}, report);
        break;
      }
      case eKind::kX: b.XReading({iDay, iStart}, {iEndDay, f.iSeconds}, v); break;
      case eKind::kZ: b.ReductionZ({iDay, iStart}, {iEndDay, f.iSeconds}, v); break;
    }
    d.data = b.Data();
    return d;
  }
  CMfdDumpBuilder b(iGeneration == 3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
  if (iGeneration == 3) {
    b.Gen3Header(bRange ? '2' : '4', bRange ? 1 : 0, bRange ? 1 : 0);
  } else {
    b.FileHeader('M', bRange ? 0 : 2, 'D', 4032024, 4032024);
  }
  b.EcfIdentification({iDay, 100}).UserIdentification({iDay, 110});
  d.nLast = b.Size();
  stReadingValues v;
  v.uOperating = f.uOperating;
  v.uEmitting = f.uEmitting;
  v.usNotIssued = f.usNotIssued;
  v.usReductionsLeft = f.usReductionsLeft;
  stMfdItem item;
  item.sDescription = "PRODUTO";
  switch (kind) {
    case eKind::kCoupon: b.BeginCupom({iDay, iStart}).Item(item).Payment(1, 100).EndCupom({iEndDay, f.iSeconds}); break;
    case eKind::kDayOpening: b.DayOpening({iDay, iStart}, {iEndDay, f.iSeconds}, v); break;
    case eKind::kVoucher: b.BeginNaoFiscal({iDay, iStart}).NfItem(1, 500).Payment(1, 500).EndNaoFiscal({iEndDay, f.iSeconds}); break;
    case eKind::kReport: b.Gerencial({iDay, iStart}, {iEndDay, f.iSeconds}, 1, {"LINHA DO RELATORIO"}); break;
    case eKind::kX: b.LeituraX({iDay, iStart}, {iEndDay, f.iSeconds}, v); break;
    case eKind::kZ: b.ReducaoZ({iDay, iStart}, {iEndDay, f.iSeconds}, v); break;
  }
  d.data = b.Data();
  return d;
}

// A tail form behind the data, for the generations of iGenerations (a set of 2, 3, 4).
struct stTail {
  const char* szName;
  bool bRange;  // the end of a range download: behind a range header only
  Bytes bytes;
  std::vector<int> generations;
};
const std::vector<stTail>& Tails() {
  static const std::vector<stTail> kTails = {
      {"the end pattern and its zeros", true, kPattern + kPatternZeros, {2, 3, 4}},
      {"the end pattern", true, kPattern, {2, 3, 4}},
      {"the end pattern without its first word, and zeros", true, kPattern.substr(kPatternFirstWord) + kPatternZeros,
       {2, 3}},
      {"the end pattern without its first word", true, kPattern.substr(kPatternFirstWord), {4}},
      {"the end pattern and an EAD line", true, kPattern + EadLine(), {2, 3, 4}},
      {"KO", false, Bytes("KO"), {2, 3, 4}},
      {"KO and zeros", false, Bytes("KO") + Bytes(64, '\0'), {2, 3, 4}},
      {"KO and erased memory", false, Bytes("KO") + Bytes(64, '\xFF'), {2, 3, 4}},
      {"KO, the end pattern and its zeros", false, Bytes("KO") + kPattern + kPatternZeros, {2, 3, 4}},
      {"erased memory", false, Bytes(64, '\xFF'), {2, 3, 4}},
      {"erased memory and an EAD line", false, Bytes(2, '\xFF') + EadLine(), {2, 3, 4}},
      {"zeros", false, Bytes(64, '\0'), {2, 3}},
      {"the zero word", false, Bytes(2, '\0'), {2, 3}},
  };
  return kTails;
}

// Every time of day whose stored bytes are only 00, FF, "K" and "O": generations 3 and 4 store
// four bytes of seconds, the default generation two bytes of the half day.
std::vector<int> FillLikeTimes(int iGeneration) {
  static const uint8_t kBytes[] = {0x00, 0xFF, 'K', 'O'};
  std::vector<int> times;
  for (uint8_t b0 : kBytes) {
    for (uint8_t b1 : kBytes) {
      const int iValue = b0 | b1 << 8;
      if (iGeneration == 2) {
        if (iValue >= kHalfDay) continue;
        times.push_back(iValue);
        times.push_back(iValue + kHalfDay);
      } else {
        times.push_back(iValue);  // the high bytes of a time of day are 00
      }
    }
  }
  return times;
}

// Every value of n bytes whose bytes are only 00, FF, "K" and "O".
std::vector<uint32_t> FillLikeValues(int iBytes) {
  static const uint8_t kBytes[] = {0x00, 0xFF, 'K', 'O'};
  std::vector<uint32_t> values = {0};
  for (int i = 0; i < iBytes; ++i) {
    std::vector<uint32_t> next;
    for (uint32_t v : values) {
      for (uint8_t b : kBytes) next.push_back(v | static_cast<uint32_t>(b) << (8 * i));
    }
    values = next;
  }
  return values;
}

// The last records the sweep writes for a kind: its time set to every fill-like time, and, for a
// kind with reading values, each counter set to every value whose two low bytes are fill-like
// (the bytes next to the record's end or to its time; the others as a printer writes them).
std::vector<stLast> FillLikeRecords(int iGeneration, const stKind& kind) {
  std::vector<stLast> records;
  for (int iSeconds : FillLikeTimes(iGeneration)) {
    stLast f;
    f.iSeconds = iSeconds;
    records.push_back(f);
  }
  if (!kind.bValues) return records;
  for (uint32_t v : FillLikeValues(2)) {
    stLast f;
    f.uOperating = v;
    records.push_back(f);
    f = {};
    f.uEmitting = v;
    records.push_back(f);
  }
  for (uint32_t v : FillLikeValues(2)) {
    stLast f;
    f.usNotIssued = static_cast<uint16_t>(v);
    records.push_back(f);
    f = {};
    f.usReductionsLeft = static_cast<uint16_t>(v);
    records.push_back(f);
    if (iGeneration == 4) {
      f = {};
      f.usMemoryLeft = static_cast<uint16_t>(v);
      records.push_back(f);
    }
  }
  return records;
}

// The stretches a dump that names no range may lose at the end of its last record and still
// hold the bytes of a whole dump: the record's closing date (generation 3: two bytes) or its
// closing flags (the default generation, whose bits 5 and 6 count the days past the movement
// day) and time taken from the "KO" and the zeros behind it, a closing some days later at a time
// of day, as a document left open over days closes; zeros end the data in these generations.
// Offsets from the record's end; the stretch lost is [iFrom, iTo).
struct stSameBytes {
  int iGeneration;
  eKind kind;
  int iFrom, iTo;
};
const stSameBytes kSameBytes[] = {
    {2, eKind::kCoupon, -3, 0},  {2, eKind::kCoupon, -3, 1},  {2, eKind::kVoucher, -3, 0},
    {2, eKind::kVoucher, -3, 1}, {2, eKind::kReport, -3, 0},  {2, eKind::kReport, -3, 1},
    {3, eKind::kCoupon, -7, 0},  {3, eKind::kCoupon, -6, 0},  {3, eKind::kCoupon, -6, 1},
    {3, eKind::kVoucher, -6, 0}, {3, eKind::kVoucher, -5, 0}, {3, eKind::kVoucher, -5, 1},
    {3, eKind::kReport, -6, 0},  {3, eKind::kReport, -5, 0},  {3, eKind::kReport, -5, 1},
};
const Bytes kKoAndZeros = Bytes("KO") + Bytes(64, '\0');

// Behind "KO" and the end pattern any stretch lost from within the last record's closing
// fields (the bytes behind its end template: flags, date, time, a coupon's extra byte) leaves a
// closing a printer could write, taken from those words (a time of 18:12:15 from FF FF 00 00,
// a date years on from "O" and FF), and fill behind it. How many there are for the kinds that
// close with their time: the default generation's flags and short time, generation 3's and 4's
// flags, date and time.
// A default-generation Z reduction's closing fields (flags, its four values, its short time) any
// fill behind it may supply: the reduction may set the printer's clock, so its closing is not
// held to its opening, and zeros make a closing at 00:00:00.
constexpr size_t kDefaultZClosingBytes = 15;
const Bytes kKoAndPattern = Bytes("KO") + kPattern + kPatternZeros;
size_t ClosingBytes(int iGeneration, eKind kind) {
  if (kind != eKind::kCoupon && kind != eKind::kVoucher && kind != eKind::kReport) return 0;
  if (iGeneration == 2) return 3;
  return kind == eKind::kCoupon ? 8 : 7;
}

class MfdLastRecordTest : public MfdToolHereTest {
 protected:
  // Damage: the dump with bytes [nFrom, nTo) lost either is refused or reads whole into the
  // records of the undamaged dump.
  void ExpectNoOtherRecords(int iGeneration, const Bytes& dump, size_t nFrom, size_t nTo,
                            const std::vector<std::string>& whole) {
    Bytes damaged = dump;
    damaged.erase(nFrom, nTo - nFrom);
    const stRecords r = Records(iGeneration, damaged);
    if (r.status.eResult == eMfdRunResult::kCompleted && !r.status.bReadFailed) {
      EXPECT_EQ(r.calls, whole) << "bytes " << nFrom << " to " << nTo << " lost read whole with other records";
    }
  }

  // Damage where a dump that names no range ends, in the generation: behind each tail form such
  // a dump may end with ("KO", alone or with fill, erased memory, zeros), the last record of
  // every kind cut within its last 16 bytes or the tail's first 8, or losing a stretch of up to
  // 12 bytes from there, is refused or reads the undamaged dump's records, but for the stretches
  // of kSameBytes behind "KO" and zeros, which read whole as the dump they equal, those within
  // the closing fields behind "KO" and the end pattern, and those within a default-generation
  // Z's closing fields.
  void ExpectNoCutReadsWholeBehindAKnownEnd(int iGeneration) {
    constexpr size_t kInRecord = 16, kInTail = 8, kLostMax = 12;
    for (const stTail& t : Tails()) {
      if (t.bRange || std::find(t.generations.begin(), t.generations.end(), iGeneration) == t.generations.end()) {
        continue;
      }
      for (const stKind& kind : kKinds) {
        SCOPED_TRACE(std::string(kind.szName) + ", behind " + t.szName);
        const stDump d = LastRecordDump(iGeneration, kind.e, {}, false);
        const Bytes dump = d.data + t.bytes;
        const stRecords whole = Records(iGeneration, dump);
        ASSERT_EQ(whole.status.eResult, eMfdRunResult::kCompleted);
        const size_t nTail = d.data.size();
        const size_t nFirst = nTail - std::min(kInRecord, nTail - d.nLast);
        const size_t nLast = std::min(dump.size(), nTail + kInTail);
        // Cut: the file stops there.
        for (size_t n = nFirst + 1; n < nLast; ++n) ExpectNoOtherRecords(iGeneration, dump, n, dump.size(), whole.calls);
        for (size_t nFrom = nFirst; nFrom < nLast; ++nFrom) {
          for (size_t nTo = std::max(nFrom + 1, nTail); nTo <= std::min(dump.size(), nFrom + kLostMax); ++nTo) {
            const int iFrom = static_cast<int>(nFrom) - static_cast<int>(nTail);
            const int iTo = static_cast<int>(nTo) - static_cast<int>(nTail);
            const bool bSame = t.bytes == kKoAndZeros &&
                               std::any_of(std::begin(kSameBytes), std::end(kSameBytes), [&](const stSameBytes& c) {
                                 return c.iGeneration == iGeneration && c.kind == kind.e && c.iFrom == iFrom &&
                                        c.iTo == iTo;
                               });
            if (t.bytes == kKoAndPattern && nFrom + ClosingBytes(iGeneration, kind.e) >= nTail) continue;
            if (iGeneration == 2 && kind.e == eKind::kZ && nFrom + kDefaultZClosingBytes >= nTail) continue;
            if (!bSame) {
              ExpectNoOtherRecords(iGeneration, dump, nFrom, nTo, whole.calls);
              continue;
            }
            // The list is exact: each of its stretches still reads whole, as the dump it equals.
            Bytes damaged = dump;
            damaged.erase(nFrom, nTo - nFrom);
            const stRecords r = Records(iGeneration, damaged);
            EXPECT_EQ(r.status.eResult, eMfdRunResult::kCompleted) << "bytes " << iFrom << " to " << iTo;
            EXPECT_NE(r.calls, whole.calls) << "bytes " << iFrom << " to " << iTo;
          }
        }
      }
    }
  }
};

// Every last record of every kind whose time or counter bytes look like fill or an end word, in
// each generation, reads whole behind the tail forms of its dump, into the same records whatever
// the tail: each record behind one range download's tail and one tail of a dump that names no
// range, taken in turn, so that every tail meets every kind.
TEST_F(MfdLastRecordTest, ALastRecordWhoseBytesLookLikeFillReadsWholeBehindEveryTail) {
  for (int iGeneration : {2, 3, 4}) {
    std::vector<const stTail*> rangeTails, plainTails;
    for (const stTail& t : Tails()) {
      if (std::find(t.generations.begin(), t.generations.end(), iGeneration) == t.generations.end()) continue;
      (t.bRange ? rangeTails : plainTails).push_back(&t);
    }
    for (const stKind& kind : kKinds) {
      SCOPED_TRACE(std::to_string(iGeneration) + ", " + kind.szName);
      const std::vector<stLast> records = FillLikeRecords(iGeneration, kind);
      for (size_t i = 0; i < records.size(); ++i) {
        const stLast& f = records[i];
        for (const bool bRange : {true, false}) {
          const std::vector<const stTail*>& tails = bRange ? rangeTails : plainTails;
          const Bytes data = LastRecordDump(iGeneration, kind.e, f, bRange).data;
          // The first record behind every tail, into the same records; the others behind one.
          std::vector<std::string> calls;
          for (size_t n = 0; n < (i == 0 ? tails.size() : 1); ++n) {
            const stTail& t = *tails[(i + n) % tails.size()];
            const stRecords r = Records(iGeneration, data + t.bytes);
            ASSERT_EQ(r.status.eResult, eMfdRunResult::kCompleted)
                << Describe(f) << ", behind " << t.szName << ": stopped at " << r.status.llOffset;
            if (calls.empty()) calls = r.calls;
            ASSERT_EQ(r.calls, calls) << Describe(f) << ", behind " << t.szName;
          }
        }
      }
    }
  }
}

// The forms of the issue side by side: the export and tools/mfd_files read each whole into the
// same files (the tool alone a whole detail-tape dump of generation 3 or 4, the one behind "KO":
// the export downloads such a tape again from the printer). Last coupons closed at 00:01:19,
// 00:04:15, 05:38:19 and 18:09:19 (generations 3 and 4) and 05:38:19 and 17:38:19 (the default
// generation); a generation 4 day opening closed at 05:37:04 or 18:12:15 (every second between
// them and 05:41:19 or 18:08:00 reads whole in the run); and a Z whose time issuing is 79 or
// 255 s with 0 or 255 reductions left. One record of each other kind, with a fill-like time,
// reads whole by both as well.
TEST_F(MfdLastRecordTest, TheIssuesLastRecordsReadWholeByBothIntoTheSameFiles) {
  m_sLast = kFirst;
  struct stCase {
    int iGeneration;
    eKind kind;
    stLast f;
  };
  auto at = [](int iSeconds) {
    stLast f;
    f.iSeconds = iSeconds;
    return f;
  };
  auto z = [](uint32_t uEmitting, uint16_t usLeft) {
    stLast f;
    f.uEmitting = uEmitting;
    f.usReductionsLeft = usLeft;
    return f;
  };
  std::vector<stCase> cases;
  for (int iGeneration : {3, 4}) {
    for (int iSeconds : {79, 255, 20299, 65359}) cases.push_back({iGeneration, eKind::kCoupon, at(iSeconds)});
    for (uint32_t uEmitting : {79u, 255u}) {
      for (uint16_t usLeft : {0, 255}) cases.push_back({iGeneration, eKind::kZ, z(uEmitting, usLeft)});
    }
  }
  for (int iSeconds : {20299, 63499}) cases.push_back({2, eKind::kCoupon, at(iSeconds)});
  for (int iSeconds : {20224, 65535}) cases.push_back({4, eKind::kDayOpening, at(iSeconds)});
  for (int iGeneration : {2, 3, 4}) {
    for (eKind kind : {eKind::kDayOpening, eKind::kVoucher, eKind::kReport, eKind::kX, eKind::kZ}) {
      cases.push_back({iGeneration, kind, at(iGeneration == 2 ? 20299 : 255)});
    }
  }
  int iServed = 0;
  for (const stCase& c : cases) {
    // The export reads the dump beside the printer of its generation.
    if (c.iGeneration != iServed) {
      Serve(kPrinters[c.iGeneration - 2].days());
      iServed = c.iGeneration;
    }
    for (const bool bRange : {true, false}) {
      SCOPED_TRACE(std::to_string(c.iGeneration) + ", " + kKinds[static_cast<int>(c.kind)].szName + ", " +
                   Describe(c.f) + (bRange ? ", the end pattern" : ", KO"));
      const stDump d = LastRecordDump(c.iGeneration, c.kind, c.f, bRange);
      const Bytes dump = d.data + (bRange ? kPattern : Bytes("KO"));
      if (bRange || c.iGeneration == 2) {
        ExpectSameFiles(c.iGeneration, dump, "same");
      } else {
        ExpectToolReadsWhole(c.iGeneration, dump, "whole");
      }
    }
  }
  for (int iFrom : {20224, 65280}) {
    for (int iSeconds = iFrom; iSeconds < iFrom + 256; ++iSeconds) {
      const stDump d = LastRecordDump(4, eKind::kDayOpening, at(iSeconds), true);
      EXPECT_EQ(Records(4, d.data + kPattern).status.eResult, eMfdRunResult::kCompleted) << iSeconds;
    }
  }
  EXPECT_FALSE(Exists("\\out\\dump_mfd.txt"));
}

// The last document's closing is one a printer writes or the dump was cut: a closing before the
// document's opening, or past the day, stops the run at the end word, in every generation; a
// closing the next day at an earlier hour reads whole, and so does a Z reduction closed before
// its opening (the reduction may set the printer's clock back, as leaving daylight saving does).
TEST_F(MfdLastRecordTest, ALastClosingNoPrinterWritesEndsTheDataAsCut) {
  struct stCase {
    eKind kind;
    int iOpened, iClosed, iDaysLater;
    bool bWhole;
  };
  const stCase kCases[] = {
      {eKind::kCoupon, 40000, 39999, 0, false}, {eKind::kVoucher, 40000, 30000, 0, false},
      {eKind::kReport, 40000, 0, 0, false},     {eKind::kX, 40000, 39000, 0, false},
      {eKind::kDayOpening, 40000, 100, 0, false}, {eKind::kCoupon, 86000, 100, 1, true},
      {eKind::kCoupon, 40000, 40000, 0, true},  {eKind::kZ, 40000, 36400, 0, true},
  };
  for (int iGeneration : {2, 3, 4}) {
    for (const stCase& c : kCases) {
      SCOPED_TRACE(std::to_string(iGeneration) + ", " + kKinds[static_cast<int>(c.kind)].szName + " opened at " +
                   std::to_string(c.iOpened) + ", closed at " + std::to_string(c.iClosed));
      stLast f;
      f.iOpened = c.iOpened;
      f.iSeconds = c.iClosed;
      f.iClosedDaysLater = c.iDaysLater;
      const stDump d = LastRecordDump(iGeneration, c.kind, f, false);
      const stRecords r = Records(iGeneration, d.data + Bytes("KO") + Bytes(64, '\0'));
      if (c.bWhole) {
        EXPECT_EQ(r.status.eResult, eMfdRunResult::kCompleted);
      } else {
        EXPECT_EQ(r.status.eResult, eMfdRunResult::kUnreadableTemplate);
        EXPECT_EQ(r.status.llOffset, static_cast<int64_t>(d.data.size())) << "stopped at the end word";
      }
    }
  }
  // Generations 3 and 4 keep the closing's seconds in four bytes: a day's count or more is none.
  for (int iGeneration : {3, 4}) {
    stLast f;
    f.iOpened = 40000;
    f.iSeconds = 86400;
    const stDump d = LastRecordDump(iGeneration, eKind::kCoupon, f, false);
    EXPECT_EQ(Records(iGeneration, d.data + Bytes("KO")).status.eResult, eMfdRunResult::kUnreadableTemplate)
        << iGeneration;
  }
}

// A range download (its end pattern, with zeros or an EAD line behind it) of every generation,
// whose last record is a coupon, a day opening or a Z: a cut in that record's last 10 bytes or
// in the tail's first bytes, and a stretch of up to 12 bytes lost across them, is refused or
// reads the undamaged dump's records. Two
// forms are the range download's own end and read whole with other records: the last record
// without its last two bytes, or its last byte with the pattern's first, leave the pattern
// without its first word behind a record that reads FF FF or FF as its own.
TEST_F(MfdLastRecordTest, DamageAtTheEndOfARangeDumpNeverReadsWholeWithOtherRecords) {
  constexpr size_t kTailBytes = 14;  // the pattern and a word of what follows it
  constexpr size_t kAcross = 10;     // how far into the last record a lost stretch may begin
  constexpr size_t kLostMax = 12;    // the longest stretch lost
  for (int iGeneration : {2, 3, 4}) {
    for (const stKind& kind : kKinds) {
      // The coupon, the day opening (generation 4's closes with 14 bytes behind its time) and
      // the Z (its counters behind its time) stand for the others, which close with a time.
      if (kind.e != eKind::kCoupon && kind.e != eKind::kDayOpening && kind.e != eKind::kZ) continue;
      for (const Bytes& sTail : {kPattern + kPatternZeros, kPattern + EadLine()}) {
        SCOPED_TRACE(std::to_string(iGeneration) + ", " + kind.szName + (sTail.size() > 300 ? ", zeros" : ", EAD line"));
        stLast f;
        f.iSeconds = iGeneration == 2 ? 20299 : 70000;
        const stDump d = LastRecordDump(iGeneration, kind.e, f, true);
        const Bytes dump = d.data + sTail;
        const stRecords whole = Records(iGeneration, dump);
        ASSERT_EQ(whole.status.eResult, eMfdRunResult::kCompleted);
        const size_t nTail = d.data.size();
        // Cut: the file stops inside the last record or the tail's first bytes.
        for (size_t n = nTail - std::min(kAcross, nTail - d.nLast) + 1; n < nTail + kTailBytes; ++n) {
          ExpectNoOtherRecords(iGeneration, dump, n, dump.size(), whole.calls);
        }
        // Lost stretches across the record's end and within the tail's first bytes.
        for (size_t nFrom = nTail - std::min(kAcross, nTail - d.nLast); nFrom < nTail + kTailBytes; ++nFrom) {
          for (size_t nTo = std::max(nFrom + 1, nTail); nTo <= std::min(nTail + kTailBytes, nFrom + kLostMax); ++nTo) {
            // The pattern without its first word: the download's own end.
            if (nTo == nTail + kPatternFirstWord - (nTail - nFrom) && nFrom < nTail && nTail - nFrom <= 1) continue;
            if (nFrom + kPatternFirstWord == nTail && nTo == nTail) continue;
            ExpectNoOtherRecords(iGeneration, dump, nFrom, nTo, whole.calls);
          }
        }
        // The record alone without its last bytes, before the whole tail.
        for (size_t nLost = 1; nLost < std::min<size_t>(kAcross, nTail - d.nLast); ++nLost) {
          if (nLost == kPatternFirstWord) continue;  // the pattern's first word read as its own
          ExpectNoOtherRecords(iGeneration, dump, nTail - nLost, nTail, whole.calls);
        }
      }
    }
  }
}

TEST_F(MfdLastRecordTest, DamageAtAKnownEndNeverReadsWholeWithOtherRecordsDefault) {
  ExpectNoCutReadsWholeBehindAKnownEnd(2);
}
TEST_F(MfdLastRecordTest, DamageAtAKnownEndNeverReadsWholeWithOtherRecordsGeneration3) {
  ExpectNoCutReadsWholeBehindAKnownEnd(3);
}
TEST_F(MfdLastRecordTest, DamageAtAKnownEndNeverReadsWholeWithOtherRecordsGeneration4) {
  ExpectNoCutReadsWholeBehindAKnownEnd(4);
}

// The forms of the issue refused side by side, by the export and the tool alike: an EAD-signed
// range download of the default generation and generation 3 whose last Z lost 5 to 8 bytes with
// the first 3 to 6 bytes of the end pattern (the pattern's second word read as the Z's own, its
// time and reductions left wrong); a generation 4 type '3' dump with FF FF put in front of its
// "KO" (the "KO" read as the first table entry, the keyed item without text or tax).
TEST_F(MfdLastRecordTest, TheIssuesDamagedEndsAreRefusedByBoth) {
  m_sLast = kFirst;
  for (int iGeneration : {2, 3}) {
    Serve(kPrinters[iGeneration - 2].days());
    stLast f;
    f.iSeconds = 70001;  // 19:26:41
    const stDump d = LastRecordDump(iGeneration, eKind::kZ, f, true);
    const Bytes dump = d.data + kPattern + EadLine();
    ExpectSameFiles(iGeneration, dump, "ead" + std::to_string(iGeneration));
    for (size_t nZ = 5; nZ <= 8; ++nZ) {
      for (size_t nPattern = 3; nPattern <= 6; ++nPattern) {
        SCOPED_TRACE(std::to_string(iGeneration) + ": " + std::to_string(nZ) + " bytes of the Z and " +
                     std::to_string(nPattern) + " of the pattern lost");
        Bytes lost = dump;
        lost.erase(d.data.size() - nZ, nZ + nPattern);
        EXPECT_NE(Records(iGeneration, lost).status.eResult, eMfdRunResult::kCompleted);
        if (nZ == 5 && nPattern == 3) ExpectBothRefuseHere(iGeneration, lost);
      }
    }
  }
  {
    SCOPED_TRACE("generation 4, type '3', FF FF before its KO");
    Serve(kPrinters[2].days());
    const stTables4Day d = Tables4Day(Bytes("KO"));
    ExpectSameFiles(4, d.dump, "tables4");
    Bytes damaged = d.dump;
    damaged.insert(d.nEnd, "\xFF\xFF", 2);
    EXPECT_NE(Records(4, damaged).status.eResult, eMfdRunResult::kCompleted);
    ExpectBothRefuseHere(4, damaged);
  }
}

// Each text table's start: a generation 3 dump of type '3' (the long table) or '2' (both
// tables) behind "KO", erased memory or the zero word, and a generation 4 dump of type '3'
// behind "KO" or erased memory. No stretch lost around the end word and the table's first bytes
// reads whole with other records; the long table that lost two bytes of its first entry (its
// counted start on the end word) and the one behind the zero word that lost one are refused.
TEST_F(MfdLastRecordTest, DamageAtATableStartNeverReadsWholeWithOtherRecords) {
  for (const Bytes& sEnd : {Bytes("KO"), Bytes("\xFF\xFF"), Bytes(2, '\0')}) {
    for (const char cLayout : {'3', '2'}) {
      SCOPED_TRACE(std::string("generation 3, type '") + cLayout + "', end word of " + std::to_string(sEnd[0] & 0xFF));
      stKeyedDay d = KeyedDay3(kFirstDay, 2, cLayout, false);
      d.dump.replace(d.nEndWord, 2, sEnd);
      const stRecords whole = Records(3, d.dump);
      ASSERT_EQ(whole.status.eResult, eMfdRunResult::kCompleted);
      const size_t nTable = d.nEndWord + 2;
      for (size_t nFrom = d.nEndWord - 2; nFrom < nTable + 4; ++nFrom) {
        for (size_t nTo = nFrom + 1; nTo <= nTable + 6; ++nTo) ExpectNoOtherRecords(3, d.dump, nFrom, nTo, whole.calls);
      }
      Bytes lost = d.dump;
      lost.erase(nTable, sEnd[0] == 0 ? 1 : 2);
      EXPECT_NE(Records(3, lost).status.eResult, eMfdRunResult::kCompleted);
    }
  }
  for (const Bytes& sEnd : {Bytes("KO"), Bytes("\xFF\xFF")}) {
    SCOPED_TRACE("generation 4, end word of " + std::to_string(sEnd[0] & 0xFF));
    const stTables4Day d = Tables4Day(sEnd);
    const Bytes& dump = d.dump;
    const size_t nEnd = d.nEnd;
    const stRecords whole = Records(4, dump);
    ASSERT_EQ(whole.status.eResult, eMfdRunResult::kCompleted);
    for (size_t nFrom = nEnd - 2; nFrom < nEnd + 8; ++nFrom) {
      for (size_t nTo = nFrom + 1; nTo <= nEnd + 10; ++nTo) ExpectNoOtherRecords(4, dump, nFrom, nTo, whole.calls);
    }
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
