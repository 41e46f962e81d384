// Whole generation 4 builder dumps through the parser, checked against the builder's ledger: each
// reading's frame, title, range number and report totals, each event's values, the day files'
// trailers; and seeded dumps of every record between documents read to their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "mfd4_fixture.h"
#include "support/call_recorder.h"
#include "support/mfd4_dump_builder.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

// Writes whole dumps with the dump builder, runs them through the parser and holds the outcome
// against the ledger, totals and counters the builder kept while writing. The outcome is seen as
// the text of the calls the recording fan-out received, with the blocks those calls refer to, and
// as the parser's own counters and accounts. Ledger records and calls are paired by position, so
// both must be in dump order. A test that goes on building after a dump it wants to check must
// first copy the expected values.
constexpr int kDay = 8767;
// 99:59:59 in seconds: 99 * 3600 + 59 * 60 + 59.
constexpr uint32_t kOperatingMax = 359999;

// Keeps the ledger's order, so index i stands for the i-th call of that kind. The pointers lead
// into the ledger's records, so nothing may be added to it while they are in use.
std::vector<const stMfd4LedgerRecord*> RecordsOf(const stMfd4Ledger& ledger, int iTemplate) {
  std::vector<const stMfd4LedgerRecord*> out;
  for (const stMfd4LedgerRecord& r : ledger.records) {
    if (r.iTemplate == iTemplate) out.push_back(&r);
  }
  return out;
}

class Mfd4LedgerTest : public Mfd4Fixture {};

TEST_F(Mfd4LedgerTest, EveryRecordBetweenDocumentsMatchesItsLedgerLine) {
  CMfd4DumpBuilder b;
  b.Header('4');
  Mfd4RecordsBetweenDocuments(b, kDay);
  b.EndKO();
  // Templates 10 and 11 are collected in one pass to keep their order in the dump; joining two
  // RecordsOf lists would group them by template and could pair records with the wrong calls.
  const std::vector<const stMfd4LedgerRecord*> readings = [&] {
    std::vector<const stMfd4LedgerRecord*> v;
    for (const stMfd4LedgerRecord& r : b.Ledger().records) {
      if (r.iTemplate == 10 || r.iTemplate == 11) v.push_back(&r);
    }
    return v;
  }();
  ASSERT_EQ(readings.size(), 3u);

  for (int iFlag : {1, 0}) {
    SCOPED_TRACE(iFlag);
    ASSERT_EQ(Run(b.Data(), iFlag).eResult, eMfdRunResult::kCompleted) << Report();
    const Calls headers = CallsOf("MirrorDocHeader");
    const Calls footers = CallsOf("MirrorDocFooter");
    const Calls totals = CallsOf("MirrorReading");
    ASSERT_EQ(headers.size(), readings.size());
    ASSERT_EQ(footers.size(), readings.size());
    ASSERT_EQ(totals.size(), readings.size());
    for (size_t i = 0; i < readings.size(); ++i) {
      SCOPED_TRACE(i);
      const stMfd4LedgerRecord& r = *readings[i];
      // The run's flag picks the number the mirror calls carry: the COO for 1, the CRZ for 0.
      const int iNumber = iFlag ? r.iCoo : r.iCrz;
      const std::string sAt = "(" + std::to_string(r.iMovementDay) + ", " + std::to_string(iNumber) + ", 8, 0, ";
      EXPECT_EQ(headers[i].rfind("MirrorDocHeader" + sAt, 0), 0u) << headers[i];
      // The commas on both sides keep a value such as 100 from matching inside 1100.
      EXPECT_NE(headers[i].find(", " + std::to_string(r.start.iDay) + ", " + std::to_string(r.start.iSeconds) + ", "),
                std::string::npos)
          << headers[i];
      // Cuts out the last argument: the search finds the last comma before a quote, and + 2 steps
      // over comma and space, so the quotes and the closing parenthesis are compared too.
      EXPECT_EQ(headers[i].substr(headers[i].rfind(", \"") + 2), CallQuoted(r.sTitle) + ")");
      EXPECT_NE(footers[i].find(", " + std::to_string(r.end.iDay) + ", " + std::to_string(r.end.iSeconds) + ", "),
                std::string::npos)
          << footers[i];
      // The 2 counts the block references in the call from zero, not its arguments.
      const auto& counters = m_fanOut->Block<stMirrorCountersBC>(BlockAt(headers[i], 2));
      EXPECT_EQ(counters.iCoo, r.counters.iCoo);
      EXPECT_EQ(counters.iCrz, r.counters.iCrz);
      EXPECT_EQ(counters.iGnf, r.counters.iGnf);
      EXPECT_EQ(counters.iCcf, r.counters.iCcf);
      const auto& t = m_fanOut->Block<stReportTotals4>(BlockAt(totals[i], 0));
      // The block shows the CRZ as it stood before this reading: for a reading with CRZ 5 it must
      // hold 4.
      EXPECT_EQ(t.aiCounters[kTotalsCrzBC], r.iCrz - 1);
      EXPECT_EQ(t.aiCounters[kTotalsCroBC], r.counters.iCro);
      EXPECT_EQ(static_cast<uint32_t>(t.iOperatingSeconds), std::min(r.values.uOperating, kOperatingMax));
      EXPECT_EQ(static_cast<uint32_t>(t.iFiscalDocSeconds), r.values.uEmitting);
      EXPECT_EQ(t.iCcdNotIssued, r.values.usNotIssued);
      EXPECT_EQ(t.iReductionsLeft, r.values.usReductionsLeft);
      EXPECT_EQ(t.iMfdRemaining, r.values.usMemoryLeft);
      // Each reading is held against the builder's final grand total, which works only while no
      // record after a reading changes it.
      EXPECT_EQ(t.llGrandTotal, b.Totals().llGt);
    }
    // E16 "LX" of each, with the CRZ itself.
    const Calls e16 = CallsOf("CtpOtherDocument");
    ASSERT_EQ(e16.size(), readings.size());
    for (size_t i = 0; i < readings.size(); ++i) {
      EXPECT_EQ(e16[i].rfind("CtpOtherDocument(" + std::to_string(readings[i]->iMovementDay) + ", " +
                                 std::to_string(readings[i]->iCrz) + ", ",
                             0),
                0u)
          << e16[i];
    }

    const auto failures = RecordsOf(b.Ledger(), 1902);
    const Calls powerFails = CallsOf("MirrorPowerFail");
    ASSERT_EQ(powerFails.size(), failures.size());
    for (size_t i = 0; i < failures.size(); ++i) {
      EXPECT_NE(powerFails[i].find(", 0, " + std::to_string(failures[i]->start.iDay) + ", " +
                                   std::to_string(failures[i]->start.iSeconds) + ")"),
                std::string::npos)
          << powerFails[i];
    }
    const auto blocks = RecordsOf(b.Ledger(), 1903);
    const Calls blockCalls = CallsOf("MirrorHardwareBlockC");
    ASSERT_EQ(blockCalls.size(), blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_NE(blockCalls[i].find(", 0, " + std::to_string(blocks[i]->uCause) + ", " +
                                   std::to_string(blocks[i]->uValue) + ", " + CallQuoted(blocks[i]->sCode) + ", " +
                                   std::to_string(blocks[i]->uStatus) + ")"),
                std::string::npos)
          << blockCalls[i];
    }
    const auto recoveries = RecordsOf(b.Ledger(), 1904);
    const Calls recoveryCalls = CallsOf("MirrorRecovery");
    ASSERT_EQ(recoveryCalls.size(), recoveries.size());
    for (size_t i = 0; i < recoveries.size(); ++i) {
      // The sense is turned round: a ledger byte of 0 is recorded as 1, and any other value as 0.
      EXPECT_NE(recoveryCalls[i].find(std::string(", 0, ") + (recoveries[i]->ucByte == 0 ? "1" : "0") + ")"),
                std::string::npos)
          << recoveryCalls[i];
    }
    // Two configuration records between documents and one block in each reading: a C400 each.
    EXPECT_EQ(CallsOf("SpedC400").size(), RecordsOf(b.Ledger(), 1923).size() + readings.size());
    EXPECT_EQ(m_pParser->Counters().ai[kTotalsCooBC], b.Counters().iCoo);
  }
}

TEST_F(Mfd4LedgerTest, SeededDumpsAreReadToTheirEnd) {
  // Twelve seeds with two header types give 24 dumps; the trace names seed and type, enough to
  // rebuild the one that fails.
  for (uint64_t llSeed = 1; llSeed <= 12; ++llSeed) {
    for (char cType : {'4', '3'}) {
      SCOPED_TRACE(std::to_string(llSeed) + " " + cType);
      CMfd4DumpBuilder b;
      Mfd4RandomDump(b, llSeed, 3, cType);
      // Odd seeds run with flag 1 and even ones with flag 0, so both numberings are covered.
      ASSERT_EQ(Run(b.Data(), static_cast<int>(llSeed % 2)).eResult, eMfdRunResult::kCompleted) << Report();
      size_t nReadings = 0;
      for (const stMfd4LedgerRecord& r : b.Ledger().records) {
        // Each record adds 1 or 0. Template 5, the X reading, counts here as well, because it too
        // sends MirrorReading.
        nReadings += r.iTemplate == 5 || r.iTemplate == 10 || r.iTemplate == 11;
      }
      EXPECT_EQ(CallsOf("MirrorReading").size(), nReadings);
      EXPECT_EQ(m_pParser->Counters().ai[kTotalsCooBC], b.Counters().iCoo);
      EXPECT_EQ(m_pParser->Accounts().llGrandTotal, b.Totals().llGt);
      EXPECT_EQ(m_pParser->bTextTables(), cType == '3');
    }
  }
}

// Coupons of items and payments over two days, with a configuration record between them and at
// the end: what the parser books equals what the builder's ledger booked, rate by rate.
TEST_F(Mfd4LedgerTest, CouponDaysBookWhatTheLedgerBooks) {
  stMfd4Config config;
  config.rates = {{'a', 1800}, {'b', 1200}, {'C', 500}, {'d', 700}};
  CMfd4DumpBuilder b(config);
  b.Header('4');
  b.EcfIdentification({kDay, 1}).UserIdentification({kDay, 2});
  for (int iDay = kDay; iDay < kDay + 2; ++iDay) {
    b.SetMovementDay(iDay);
    b.ConfigurationEvent();
    b.DayOpening({iDay, 100}).Item(Mfd4Item("1", "PAO", 2000, 250)).Payment(1, 600).EndCupom({iDay, 110});
    for (int i = 0; i < 3; ++i) {
      b.BeginCupom({iDay, 200 + 100 * i});
      stMfd4Item rounded = Mfd4Item("7891234567890", "LEITE", 1500, 333, eMfd4Code::k789);
      rounded.iDecimalsByte = 5;
      rounded.cRate = 'b';
      b.Item(rounded).RepeatItem();
      stMfd4Item service = Mfd4Item("125", "SERVICO", 1000, 990 + i, eMfd4Code::kPacked);
      service.cRate = 'C';
      b.Item(service);
      for (int iByte : {0xA0, 0xC3, 0xE4}) {
        stMfd4Item fixed = Mfd4Item("F", "FIXO", 3000, 120);
        fixed.iFixedByte = iByte;
        b.Item(fixed);
      }
      b.Customer({"12345678909", "CLIENTE", "", ""}).FreeText("OBRIGADO");
      // The two payments add up to the subtotal plus 37 * i, so the three coupons are overpaid by
      // 0, 37 and 74 and there is change to book. The subtotal is read after the last item, so it
      // covers them all.
      b.Payment(2, 1000).Payment(3, b.Coupon().llSubtotal - 1000 + 37 * i).EndCupom({iDay, 250 + 100 * i});
    }
  }
  // Without a configuration record after the coupons the parser's totals are its own bookings;
  // with one, they are reloaded from what the builder wrote.
  struct stState {
    Bytes dump;
    std::array<stMfd4TaxEntry, kMfd4TaxEntries> rates;
    stMfd4Totals totals;
    int iCoo;
  };
  std::vector<stState> states;
  // The end mark is added to a copy of the data, so the builder can go on with its next record.
  // Rates, totals and counter are saved here too, before the builder writes more.
  states.push_back({b.Data() + "KO", b.TaxTable(), b.Totals(), b.Counters().iCoo});
  b.ConfigurationEvent().EndKO();
  states.push_back({b.Data(), b.TaxTable(), b.Totals(), b.Counters().iCoo});
  for (const stState& st : states) {
    SCOPED_TRACE(st.dump.size());
    ASSERT_EQ(Run(st.dump).eResult, eMfdRunResult::kCompleted) << Report();
    const stMfd4Accounts& a = m_pParser->Accounts();
    EXPECT_EQ(a.llGrandTotal, st.totals.llGt);
    for (size_t e = 0; e < kMfd4TaxEntries; ++e) {
      EXPECT_EQ(a.aTax[e].llDayTotal, st.rates[e].llDayTotal) << e;
      EXPECT_EQ(std::string(a.aTax[e].szSymbol), st.rates[e].sSymbol) << e;
    }
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(a.allDay[i], st.totals.day[i]) << i;
    EXPECT_EQ(a.allDay[29], st.totals.day[29]);
    for (size_t i = 0; i < kMfd4PaymentMeans; ++i) EXPECT_EQ(a.aPayment[i].llAmount, st.totals.means[i]) << i;
    EXPECT_EQ(m_pParser->Counters().ai[kTotalsCooBC], st.iCoo);
  }
}

TEST_F(Mfd4LedgerTest, ABuilderDayFileIsKeptOnlyWithItsOwnTrailer) {
  for (bool bRight : {true, false}) {
    SCOPED_TRACE(bRight);
    CMfd4DumpBuilder b;
    b.DayFileHeader('4');
    b.EcfIdentification({kDay, 1}).UserIdentification({kDay, 2});
    Mfd4RandomDay(b, 4, kDay);
    // Both passes write the same day from seed 4; only the trailer differs, so a different result
    // can come from nothing else.
    b.DayTrailer(bRight);
    const stMfdRunStatus status = Run(b.Data());
    EXPECT_EQ(status.eResult, bRight ? eMfdRunResult::kCompleted : eMfdRunResult::kDayTrailerMismatch) << Report();
    EXPECT_EQ(AllCalls().front(), "SuspendOutput()");
    // One comparison covers both ways: with a wrong trailer SetDeleteOnClose must be the last
    // call, and with the right one it must not be. The trailer follows the day's records, so the
    // decision can fall only at the end.
    EXPECT_EQ(AllCalls().back() == "SetDeleteOnClose()", !bRight);
  }
}

}  // namespace
}  // namespace norvane::test::mfd4
