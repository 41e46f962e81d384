// Where the data may end behind the records that mark the printer's own life and its readings:
// a power failure between documents, an intervention entry or exit, a printed fiscal-memory
// reading. Each is read whole when its fields are ones a printer writes; a time of day past its
// last second, or an end word not the record's own, was read from bytes that are not the
// record's, and the data cannot end behind it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_dump_file_fixture.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr int kDay = 8766;  // 2024-01-01
constexpr int kLastSecond = 86399;

using stRun = stFileRun;

// How often a record the reader sent begins with szName.
int iCount(const std::vector<std::string>& calls, const std::string& sName) {
  int i = 0;
  for (const std::string& s : calls) i += s.compare(0, sName.size() + 1, sName + "(") == 0 ? 1 : 0;
  return i;
}

stMfdItem Product(int64_t llPrice) {
  stMfdItem item;
  item.sTax = "Ta";
  item.llUnitPrice = llPrice;
  item.sDescription = "PRODUTO";
  return item;
}

// A dump of the default generation (2) or generation 3 up to its last record: the printer's
// identification and a coupon, then what add writes.
template <typename tAdd>
Bytes Dump(int iGeneration, tAdd add) {
  CMfdDumpBuilder b(iGeneration == 3 ? eMfdGeneration::Gen3 : eMfdGeneration::Default);
  if (iGeneration == 3) {
    b.Gen3Header('4');
  } else {
    b.FileHeader('M', 2, 'D', 4032024, 4032024);
  }
  b.EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
  b.BeginCupom({kDay, 30000}).Item(Product(1000)).Payment(1, 1000).EndCupom({kDay, 30050});
  add(b);
  return b.Data();
}

template <typename tAdd>
Bytes Dump4(tAdd add) {
  CMfd4DumpBuilder b;
  b.Header('4').EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
  b.SetMovementDay(kDay);
  b.ConfigurationEvent();
  b.BeginCupom({kDay, 30000}).Item(Mfd4Sold("1001", 1000, 1000, 'a')).Payment(1, 1000).EndCupom({kDay, 30050});
  add(b);
  return b.Data();
}

// The marker and the fill a generation's dump ends with.
Bytes Tail(int iGeneration) { return Bytes("KO") + Bytes(64, iGeneration == 4 ? '\xFF' : '\0'); }

// The last occurrence of the word w in data, at or after nFrom; npos when there is none.
size_t LastWordAt(const Bytes& data, uint16_t w, size_t nFrom) {
  for (size_t i = data.size() - 1; i-- > nFrom;) {
    if (static_cast<uint8_t>(data[i]) == (w & 0xFF) && static_cast<uint8_t>(data[i + 1]) == (w >> 8)) return i;
  }
  return Bytes::npos;
}

void PutWord(Bytes& data, size_t nAt, uint16_t w) {
  data[nAt] = static_cast<char>(w & 0xFF);
  data[nAt + 1] = static_cast<char>(w >> 8);
}

class MfdEventEndTest : public MfdDumpFileTest {
 protected:
  stRun Run(int iGeneration, const Bytes& dump) { return RunFile(iGeneration, dump); }
};

// A power failure between documents (generations 3 and 4) ends the data when its time is one of
// the day's; past the last second it is no time a printer writes.
TEST_F(MfdEventEndTest, APowerFailureEndsTheDataOnlyWithATimeOfDay) {
  struct stCase {
    uint32_t uSeconds;
    bool bWhole;
  };
  const stCase kCases[] = {{0, true}, {kLastSecond, true}, {kLastSecond + 1, false}, {0x00FFFFFF, false},
                           {0xFFFFFFFF, false}};
  for (int iGeneration : {3, 4}) {
    for (const stCase& c : kCases) {
      SCOPED_TRACE("generation " + std::to_string(iGeneration) + ", time " + std::to_string(c.uSeconds));
      const auto iSeconds = static_cast<int>(c.uSeconds);
      const Bytes data = iGeneration == 3 ? Dump(3, [&](CMfdDumpBuilder& b) { b.PowerFailure(kDay, iSeconds); })
                                          : Dump4([&](CMfd4DumpBuilder& b) { b.PowerFailure({kDay, iSeconds}); });
      const stRun run = Run(iGeneration, data + Tail(iGeneration));
      EXPECT_EQ(run.bWhole(), c.bWhole);
      // Whole or not, the event was read and sent.
      EXPECT_EQ(iCount(run.calls, "MirrorPowerFail"), 1);
    }
  }
}

// In the middle of the data the loop reads past such a power failure: the records behind it are
// read, and a dump whose last record is sound ends whole.
TEST_F(MfdEventEndTest, APowerFailurePastTheDayInTheMiddleIsReadPast) {
  for (int iGeneration : {3, 4}) {
    SCOPED_TRACE("generation " + std::to_string(iGeneration));
    const Bytes data =
        iGeneration == 3
            ? Dump(3,
                   [](CMfdDumpBuilder& b) {
                     b.PowerFailure(kDay, kLastSecond + 1);
                     b.BeginCupom({kDay, 31000}).Item(Product(500)).Payment(1, 500).EndCupom({kDay, 31050});
                   })
            : Dump4([](CMfd4DumpBuilder& b) {
                b.PowerFailure({kDay, kLastSecond + 1});
                b.BeginCupom({kDay, 31000}).Item(Mfd4Sold("1002", 1000, 500, 'a')).Payment(1, 500).EndCupom(
                    {kDay, 31050});
              });
    const stRun run = Run(iGeneration, data + Tail(iGeneration));
    EXPECT_TRUE(run.bWhole());
    EXPECT_EQ(iCount(run.calls, "MirrorPowerFail"), 1);
    EXPECT_EQ(iCount(run.calls, "MirrorDocFooter"), 2);  // both coupons
  }
}

// A printed fiscal-memory reading opens at a time of day, in every generation; its closing is a
// day later, so that only the opening's time decides. The default generation's longest opening
// is a half-day count of 65,535 in the afternoon.
TEST_F(MfdEventEndTest, AFiscalMemoryReadingEndsTheDataOnlyOpenedAtATimeOfDay) {
  struct stCase {
    int iSeconds;
    bool bWhole;
  };
  const stCase kCases[] = {{0, true}, {kLastSecond, true}, {kLastSecond + 1, false}, {43200 + 65535, false}};
  for (int iGeneration : {2, 3, 4}) {
    for (const stCase& c : kCases) {
      SCOPED_TRACE("generation " + std::to_string(iGeneration) + ", opened at " + std::to_string(c.iSeconds));
      const Bytes data =
          iGeneration == 4
              ? Dump4([&](CMfd4DumpBuilder& b) { b.FiscalMemoryReading({kDay, c.iSeconds}, {kDay + 1, 100}); })
              : Dump(iGeneration, [&](CMfdDumpBuilder& b) {
                  b.LeituraMemoriaFiscal({kDay, c.iSeconds, true}, {kDay + 1, 100});
                });
      const stRun run = Run(iGeneration, data + Tail(iGeneration));
      EXPECT_EQ(run.bWhole(), c.bWhole);
      EXPECT_EQ(iCount(run.calls, "MirrorDocFooter"), 2);  // the coupon's and the reading's
    }
  }
}

// A fiscal-memory reading of the default generation or generation 3 whose end word is another
// document's (the X reading's, 1153) lost its end: the data cannot end behind it.
TEST_F(MfdEventEndTest, AFiscalMemoryReadingEndsByItsOwnEndTemplate) {
  for (int iGeneration : {2, 3}) {
    SCOPED_TRACE("generation " + std::to_string(iGeneration));
    size_t nLast = 0;
    Bytes data = Dump(iGeneration, [&](CMfdDumpBuilder& b) {
      nLast = b.Size();
      b.LeituraMemoriaFiscal({kDay, 60000}, {kDay, 60001});
    });
    EXPECT_TRUE(Run(iGeneration, data + Tail(iGeneration)).bWhole());
    const size_t nEnd = LastWordAt(data, 1152, nLast);
    ASSERT_NE(nEnd, Bytes::npos);
    PutWord(data, nEnd, 1153);
    const stRun run = Run(iGeneration, data + Tail(iGeneration));
    EXPECT_FALSE(run.bWhole());
    EXPECT_EQ(iCount(run.calls, "MirrorDocFooter"), 1);  // the coupon's only
  }
}

// The intervention entry (10, and 30 with its date in the default generation) and exit (11) end by
// their own end template, with or without its date, as the day opening does: another document's
// end word cut into that place is refused at the data's end, where any word used to be taken as
// the end without a date.
TEST_F(MfdEventEndTest, AnInterventionEndsByItsOwnEndTemplate) {
  struct stCase {
    int iGeneration;
    bool bExit;
    bool bStartDated;  // template 30
    bool bEndDated;    // end template 1168 + N
  };
  const stCase kCases[] = {
      {2, false, false, false}, {2, false, true, false}, {2, false, false, true}, {2, true, false, false},
      {2, true, false, true},   {3, false, false, false}, {3, true, false, false},
  };
  for (const stCase& c : kCases) {
    const int iDocument = c.bExit ? 11 : 10;
    const auto wOwnEnd = static_cast<uint16_t>((c.bEndDated ? 1168 : 1148) + iDocument);
    SCOPED_TRACE("generation " + std::to_string(c.iGeneration) + ", end template " + std::to_string(wOwnEnd) +
                 (c.bStartDated ? ", dated start" : ""));
    size_t nLast = 0;
    Bytes data = Dump(c.iGeneration, [&](CMfdDumpBuilder& b) {
      nLast = b.Size();
      const stMfdStamp start{kDay, 60000, c.bStartDated}, end{kDay, 60001, c.bEndDated};
      if (c.bExit) {
        b.InterventionExit(start, end);
      } else {
        b.InterventionEntry(start, end);
      }
    });
    ASSERT_EQ(static_cast<uint8_t>(data[nLast]), c.bStartDated ? 30 : iDocument);
    const stRun whole = Run(c.iGeneration, data + Tail(c.iGeneration));
    EXPECT_TRUE(whole.bWhole());
    EXPECT_EQ(iCount(whole.calls, "MirrorReading"), 1);
    const size_t nEnd = LastWordAt(data, wOwnEnd, nLast);
    ASSERT_NE(nEnd, Bytes::npos);
    for (const uint16_t wOther : {uint16_t{1153}, uint16_t{1156}, static_cast<uint16_t>(wOwnEnd ^ 1)}) {
      SCOPED_TRACE("end word " + std::to_string(wOther));
      Bytes damaged = data;
      PutWord(damaged, nEnd, wOther);
      const stRun run = Run(c.iGeneration, damaged + Tail(c.iGeneration));
      EXPECT_FALSE(run.bWhole());
      EXPECT_EQ(iCount(run.calls, "MirrorReading"), 0);
    }
  }
}

// An exit whose end word is not its own stops the run there, also in the middle of the data, as
// a day opening does; the records before it are kept.
TEST_F(MfdEventEndTest, AnExitWithAnotherEndWordStopsTheRunAtIt) {
  for (int iGeneration : {2, 3}) {
    SCOPED_TRACE("generation " + std::to_string(iGeneration));
    size_t nLast = 0;
    Bytes data = Dump(iGeneration, [&](CMfdDumpBuilder& b) {
      nLast = b.Size();
      b.InterventionExit({kDay, 60000}, {kDay, 60001});
      b.BeginCupom({kDay, 61000}).Item(Product(500)).Payment(1, 500).EndCupom({kDay, 61050});
    });
    const size_t nEnd = LastWordAt(data, 1159, nLast);
    ASSERT_NE(nEnd, Bytes::npos);
    PutWord(data, nEnd, 1153);
    const stRun run = Run(iGeneration, data + Tail(iGeneration));
    EXPECT_EQ(run.status.eResult, eMfdRunResult::kUnreadableTemplate);
    EXPECT_EQ(run.status.llOffset, static_cast<int64_t>(nEnd));
    EXPECT_EQ(iCount(run.calls, "MirrorDocFooter"), 1);  // the first coupon's only
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
