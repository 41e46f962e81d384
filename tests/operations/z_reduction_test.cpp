// The Z reduction against the simulated printer: the clock synchronisation in UTC and in a
// daylight-saving zone, the option bits and the daylight-saving setting, the record handed to
// the after-reduction run and the journal records held back until the printer accepted the
// reduction, a busy counters read after it (the reduction stands), and the reset sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fiscal_day_fixture.h"
#include "link/link_api.h"
#include "operations/output_sizes.h"
#include "operations/reduction_journal.h"
#include "sim/link_harness.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class ZReductionTest : public CFiscalDayTest {
 protected:
  int32_t StoredDaylightSaving() {
    stSettings stored;
    App().LoadSettings(stored);
    return stored.iHorariodeVerao;
  }
  int iReduce(const char* szDate, const char* szTime, char cDaylight = 'x') {
    m_sTrace.clear();
    std::memset(m_szNumber, '#', sizeof m_szNumber);
    m_szNumber[sizeof m_szNumber - 1] = '\0';
    return App().iReducaoZ(szDate, szTime, cDaylight, m_szNumber, m_sTrace);
  }
  std::vector<std::string> ReductionRecords() {
    std::vector<std::string> records;
    for (const std::string& sCall : m_journal.calls) {
      if (sCall.rfind("Upsert", 0) == 0 || sCall.rfind("WriteTotaliser", 0) == 0) {
        records.push_back(sCall);
      }
    }
    return records;
  }
  std::string m_sTrace;
  char m_szNumber[5];
};

TEST_F(ZReductionTest, AnEmptyDateAndTimeTakeThePrinterClockThroughTheLocalCalendar) {
  struct stCase {
    const char* szName;
    const char* szZone;
    int aiNow[6];         // the machine's clock, local
    const char* szClock;  // the printer's, DDMMYYYYHHMMSS
    const char* szDate;   // sent
    const char* szTime;
    const char* szTrace;
    bool bPause;
  };
  const stCase kCases[] = {
      {"printer 3 s behind", kZoneUtc, {2024, 3, 13, 9, 5, 7}, "13032024090504", "13032024",
       "090509", "PcT 1710320707\t\tRtcT 1710320704\t\tNewRtcT 1710320709", false},
      {"printer 3 s ahead", kZoneUtc, {2024, 3, 13, 9, 5, 7}, "13032024090510", "13032024",
       "090510", "PcT 1710320707\t\tRtcT 1710320710\t\tNewRtcT 1710320710", true},
      {"daylight time in force", kZoneDaylight, {2024, 7, 10, 9, 5, 7}, "10072024090504",
       "10072024", "080509",
       "PcT 1720595107\t\tisdst_deactivated\t\tRtcT 1720591504\t\tNewRtcT 1720591509", false},
      {"standard time of the same zone", kZoneDaylight, {2024, 1, 10, 9, 5, 7},
       "10012024090504", "10012024", "090509",
       "PcT 1704873907\t\tRtcT 1704873904\t\tNewRtcT 1704873909", false},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    CScopedTimeZone zone(c.szZone);
    m_env.SetLocalTime(c.aiNow[0], c.aiNow[1], c.aiNow[2], c.aiNow[3], c.aiNow[4], c.aiNow[5]);
    m_sim.SetReply(0x0502, 0x0000,
                   Reply({std::string(c.szClock, 8), std::string(c.szClock + 8, 6)}));
    m_sim.ClearTrace();
    const int64_t llSlept = m_env.SleptMs();
    EXPECT_EQ(iReduce("", ""), 0);
    EXPECT_EQ(m_sTrace, c.szTrace);
    const stSimRequest sent = LastSent(0x0801);
    EXPECT_EQ(sent.wExtension, 0x0001) << "bit 0: both texts given and filled";
    EXPECT_EQ(sent.Params(), (std::vector<std::string>{c.szDate, c.szTime}));
    if (c.bPause) {
      EXPECT_GE(m_env.SleptMs() - llSlept, 5000);
    } else {
      EXPECT_LT(m_env.SleptMs() - llSlept, 5000);
    }
    EXPECT_STREQ(m_szNumber, "0045");
  }
}

TEST_F(ZReductionTest, OptionBitsFollowTheCallersTextsAndTheDaylightLetter) {
  struct stCase {
    const char* szDate;
    const char* szTime;
    char cDaylight;
    uint16_t wExtension;
    int32_t iStored;
  };
  const stCase kCases[] = {
      {nullptr, nullptr, 'x', 0x0000, 2},     // null pointers: no bit 0, whatever the clock
      {"13032024", "090507", 'x', 0x0001, 2},
      {"13032024", "090507", 'E', 0x0003, 1},
      {"13032024", "090507", 'e', 0x0003, 1},
      {nullptr, nullptr, 'S', 0x0004, 0},
      {"13032024", "090507", 's', 0x0005, 0},
      {"", "", '\0', 0x0001, 2},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string(1, c.cDaylight) + (c.szDate ? c.szDate : "null"));
    m_sim.ClearTrace();
    EXPECT_EQ(iReduce(c.szDate, c.szTime, c.cDaylight), 0);
    EXPECT_EQ(LastSent(0x0801).wExtension, c.wExtension);
    EXPECT_EQ(App().stSettings_.iHorariodeVerao, c.iStored);
    EXPECT_EQ(StoredDaylightSaving(), c.iStored) << "saved on every reduction";
  }
  // Null pointers still get the printer's time (the trace shows the synchronisation).
  EXPECT_EQ(iReduce(nullptr, nullptr), 0);
  EXPECT_EQ(LastSent(0x0801).Params(), (std::vector<std::string>{"13032024", "090509"}));
  EXPECT_NE(m_sTrace.find("NewRtcT"), std::string::npos);
}

TEST_F(ZReductionTest, ACallersDateAndTimeAreMovedOnlyByTheDriftCheck) {
  // The printer 10 minutes ahead: the caller's moment moves 5 s later; no synchronisation.
  m_sim.SetReply(0x0502, 0x0000, Reply({"13032024", "091507"}));
  EXPECT_EQ(iReduce("13032024", "090507"), 0);
  EXPECT_EQ(LastSent(0x0801).Params(), (std::vector<std::string>{"13032024", "090512"}));
  EXPECT_EQ(m_sTrace, "");
  // An unreadable clock leaves them as given.
  m_sim.SetReply(0x0502, 0x0000, Reply({}, 0x0101));
  EXPECT_EQ(iReduce("13032024", "090507"), 0);
  EXPECT_EQ(LastSent(0x0801).Params(), (std::vector<std::string>{"13032024", "090507"}));
}

TEST_F(ZReductionTest, BadArgumentsAreRefusedBeforeAnythingIsSent) {
  struct stCase {
    const char* szDate;
    const char* szTime;
    bool bNumber;
    int32_t iParamError;
  };
  for (const stCase& c : {stCase{"32132024", "090507", true, 0x0201},
                          stCase{"13032024", "250000", true, 0x0302},
                          stCase{"13032024", "090507", false, 0x0103}}) {
    SCOPED_TRACE(c.iParamError);
    std::string sTrace;
    EXPECT_EQ(App().iReducaoZ(c.szDate, c.szTime, 'x', c.bNumber ? m_szNumber : nullptr, sTrace),
              1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
    EXPECT_TRUE(Requests().empty());
  }
}

TEST_F(ZReductionTest, TheRecordIsCollectedAroundTheReductionAndHandedOverWhole) {
  App().stSettings_.bCAT52 = 1;
  EXPECT_EQ(iReduce("13032024", "090507"), 0);
  ASSERT_EQ(m_memoryRuns.generated.size(), 1u);
  const stReductionData& record = m_memoryRuns.generated[0];
  const char* const kCounters[kRecordCounters] = {"000124", "000046", "000007", "000003",
                                                   "000002", "000001", "000009", "000088",
                                                   "000001", "000120", "000004"};
  for (int i = 0; i < kRecordCounters; ++i) EXPECT_STREQ(record.aszCounters[i], kCounters[i]) << i;
  EXPECT_STREQ(record.szDayDate, "12032024");
  EXPECT_STREQ(record.szDayNumber, "000001");
  EXPECT_STREQ(record.szReductionDate, "13032024");
  EXPECT_STREQ(record.szReductionTime, "093000");
  EXPECT_STREQ(record.szGrandTotal, "000000000987654321");
  EXPECT_STREQ(record.aszCancellations[0], "00000000000000031");
  EXPECT_STREQ(record.aszCancellations[1], "00000000000000062");
  EXPECT_STREQ(record.aszCancellations[2], "00000000000000112");
  EXPECT_STREQ(record.aszDiscounts[0], "00000000000000041");
  EXPECT_STREQ(record.aszSurcharges[0], "00000000000000091");

  // Two rates before the six fixed totalisers: count 2, entries 9 to 24 blank.
  EXPECT_EQ(record.iTaxCount, 2);
  const char* const kCodes[8] = {"T1800", "T0700", "F    ", "I    ",
                                 "N    ", "FS   ", "IS   ", "NS   "};
  for (int i = 0; i < 8; ++i) EXPECT_STREQ(record.aTaxes[i].szCode, kCodes[i]) << i;
  EXPECT_STREQ(record.aTaxes[0].szValue, "00000000000010000");
  EXPECT_STREQ(record.aTaxes[2].szValue, "00000000000001500");
  for (int i = 8; i < kReductionTaxEntries; ++i) {
    EXPECT_STREQ(record.aTaxes[i].szCode, "     ") << i;
    EXPECT_STREQ(record.aTaxes[i].szValue, "00000000000000000") << i;
  }
  // The entry whose name begins with a blank stays empty.
  EXPECT_EQ(record.aNonFiscal[0].iUsed, 1);
  EXPECT_STREQ(record.aNonFiscal[0].szName, "LUZ            ");
  EXPECT_STREQ(record.aNonFiscal[0].szValue, "0000000000250");
  EXPECT_STREQ(record.aNonFiscal[0].szCount, "0012");
  for (int i = 1; i < kReductionNonFiscalEntries; ++i) {
    EXPECT_EQ(record.aNonFiscal[i].iUsed, 0) << i;
    EXPECT_STREQ(record.aNonFiscal[i].szName, "               ") << i;
    EXPECT_STREQ(record.aNonFiscal[i].szCount, "0000") << i;
  }

  EXPECT_EQ(ReductionRecords(),
            (std::vector<std::string>{
                "UpsertNonFiscalTotal 46|LUZ            |250",
                "UpsertPaymentTotal 46|DINHEIRO       |1500",
                "UpsertPaymentTotal 46|TROCO          |500",
                "WriteTotaliser RZ|124|0|0|0|46|20240313|090504",
            }));
  // The record's line, read back by the last-reduction query.
  std::string sLine = ReadFileBytes(m_env.Host(std::string(App().szPrinterFolder) +
                                               "LReductionData.dat"));
  ASSERT_GE(sLine.size(), kReductionLineSize);
  EXPECT_EQ(sLine.substr(kReductionCounterOffset, 6), "000046");
  EXPECT_EQ(m_memoryRuns.calls, (std::vector<std::string>{"GenerateFilesAfterReducaoZ"}));
}

TEST_F(ZReductionTest, TheTaxWalkKeepsTwentyFourEntriesAndCountsAtMostEighteen) {
  std::vector<std::string> rows;
  for (int i = 0; i < 20; ++i) {
    rows.insert(rows.end(), {i % 2 == 0 ? "TA" : "SB", std::to_string(1000 + i), "7"});
  }
  m_sim.SetReply(0x0542, 0x0000, Reply(rows));
  stReductionData record{};
  stReductionJournal journal;
  ASSERT_EQ(App().iCollectPreReductionData(record, journal), 0);
  EXPECT_EQ(record.iTaxCount, 18);
  EXPECT_STREQ(record.aTaxes[0].szCode, "T1000");
  EXPECT_STREQ(record.aTaxes[1].szCode, "S1001");
  EXPECT_STREQ(record.aTaxes[19].szCode, "S1019");
  EXPECT_STREQ(record.aTaxes[20].szCode, "F    ");
  EXPECT_STREQ(record.aTaxes[23].szCode, "FS   ") << "the walk ends with the record";
  // The line the record becomes still holds every field at its place.
  const std::string sLine = ReductionDataLine(record, "KV01000001");
  EXPECT_EQ(sLine.size(), kReductionLineSize);
}

TEST_F(ZReductionTest, ARefusedReductionLeavesTheJournalAndTheRunsUntouched) {
  App().stSettings_.bCAT52 = 1;
  m_sim.SetReply(0x0801, 0x0001, Reply({}, 0x0A01));
  EXPECT_EQ(iReduce("13032024", "090507"), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
  EXPECT_TRUE(ReductionRecords().empty());
  EXPECT_TRUE(m_memoryRuns.calls.empty());
  std::vector<std::string> requests = Requests();
  EXPECT_EQ(requests.back(), "0801/0001") << "nothing after the refusal";
  // A link failure of the command is 1 as well.
  EXPECT_EQ(iReduce("13032024", "090507"), 1);
  requests = Requests();
  const int iThrough = iRequestsThrough(requests, "0801/0001");
  m_sim.SetReply(0x0801, 0x0001, Reply({}));
  m_sim.QueueFault(eSimFault::kNone, iThrough - 1);
  m_sim.QueueFault(eSimFault::kSilence, 10);
  EXPECT_EQ(iReduce("13032024", "090507"), 1);
  EXPECT_NE(App().LastStatus().iLinkResult, 0);
  m_sim.ClearFaults();
  EXPECT_TRUE(ReductionRecords().empty());
}

// The printer made the reduction: the call returns 0 with the reduction's number from the
// counters read before it, and the busy read after it is the status record's, with 0x0800.
TEST_F(ZReductionTest, BusyCountersAfterTheReductionStillReturnTheReductionAndItsNumber) {
  App().stSettings_.bCAT52 = 1;
  // Where the counters read after the reduction falls, from a run that goes through (the
  // second: the first also reads the serial number for the printer folder).
  EXPECT_EQ(iReduce("13032024", "090507"), 0);
  Requests();
  EXPECT_EQ(iReduce("13032024", "090507"), 0);
  const int iThrough = iRequestsThrough(Requests(), "0801/0001");
  ASSERT_GT(iThrough, 0);
  m_journal.calls.clear();
  m_memoryRuns.calls.clear();
  m_memoryRuns.generated.clear();
  const std::string sRecordFile =
      m_env.Host(std::string(App().szPrinterFolder) + "LReductionData.dat");
  WriteFileBytes(sRecordFile, "old");

  // Limit 1 is 2 busy frames, the counters' own limit 100: only the one-shot limit gives up.
  SetLinkCommTimeout(1, 2, 100, 100, 100);
  m_sim.QueueFault(eSimFault::kNone, iThrough);
  m_sim.QueueBusyFrames(5);
  EXPECT_EQ(iReduce("13032024", "090507"), 0);
  PrinterLink().ResetBusyLimits();
  EXPECT_EQ(App().LastStatus().iLinkResult, 28) << "the counters' failure, beside the cause";
  EXPECT_EQ(App().LastStatus().iParamError, 0x0800);
  EXPECT_STREQ(m_szNumber, "0046") << "the counter before the reduction, plus one";
  // The record's counters were read before the reduction; its date and grand total after it:
  // the record and the day's files are still made.
  EXPECT_EQ(m_memoryRuns.calls.size(), 1u);
  EXPECT_NE(ReadFileBytes(sRecordFile), "old");
  EXPECT_EQ(ReductionRecords().size(), 4u) << "the printer did reduce: the journal hears of it";
}

TEST_F(ZReductionTest, ResetSequenceSwitchesTheLogoAroundTheResetAndPollsTheCounters) {
  LogOn();
  NewLogLines();
  App().stSettings_.bEfetuaReset = 1;
  App().stSettings_.iResetCount = 3;
  m_sim.QueueReply(0x0907, 0x0000, Counters({"123", "45"}));  // the collection
  m_sim.QueueReply(0x0907, 0x0000, Reply({}, 0x0101));         // after the reset: not yet
  m_sim.QueueReply(0x0907, 0x0000, Reply({}, 0x0101));
  EXPECT_EQ(iReduce("13032024", "090507"), 0);
  std::vector<std::string> requests = Requests();
  const int iFrom = iRequestsThrough(requests, "080A/0000");
  ASSERT_GT(iFrom, 0);
  EXPECT_EQ(std::vector<std::string>(requests.begin() + iFrom, requests.begin() + iFrom + 8),
            (std::vector<std::string>{"080A/0000", "0591/0000", "0210/0000", "0907/0000",
                                      "0907/0000", "0907/0000", "0591/0005", "0801/0001"}))
      << "the collection's day data, then the sequence";
  std::vector<std::string> lines;
  for (const std::string& sLine : NewLogLines()) {
    if (sLine.find("logotipo") != std::string::npos || sLine.find("reset") != std::string::npos) {
      lines.push_back(sLine);
    }
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Desabilitando o logotipo do ECF.",
                                              "Enviando comando de reset da impressora.",
                                              "Habilitando o logotipo do ECF."}));

  // The second day-data flag set, or no reset count: no sequence, or no logo switched off.
  m_sim.SetReply(0x080A, 0x0000,
                 Reply({"12032024", "080000", "x", "000045", "1", "2", "3", "4", "5", "6", "N",
                        "S", "N"}));
  EXPECT_EQ(iReduce("13032024", "090507"), 0);
  requests = Requests();
  EXPECT_EQ(iRequestsThrough(requests, "0210/0000"), -1);
  m_sim.SetReply(0x080A, 0x0000,
                 Reply({"12032024", "080000", "x", "000045", "1", "2", "3", "4", "5", "6", "N",
                        "N", "N"}));
  App().stSettings_.iResetCount = 0;
  EXPECT_EQ(iReduce("13032024", "090507"), 0);
  requests = Requests();
  const int iReset = iRequestsThrough(requests, "0210/0000");
  ASSERT_GT(iReset, 0);
  EXPECT_EQ(requests[iReset - 2], "080A/0000") << "no logo switched off before the reset";
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "0591/0000"), 1)
      << "the logo set back with the count, 0";
}


TEST_F(ZReductionTest, TheResetPollGivesUpAfterFiftySecondsOfSilence) {
  App().stSettings_.bEfetuaReset = 1;
  EXPECT_EQ(iReduce("13032024", "090507"), 0);
  Requests();
  EXPECT_EQ(iReduce("13032024", "090507"), 0);
  const int iThrough = iRequestsThrough(Requests(), "0210/0000");
  ASSERT_GT(iThrough, 0);
  // From the first poll on, the printer is silent.
  m_sim.QueueFault(eSimFault::kNone, iThrough);
  m_sim.QueueFault(eSimFault::kSilence, 2000);
  LogOn();
  NewLogLines();
  EXPECT_EQ(iReduce("13032024", "090507"), 1) << "the printer stays silent for the reduction";
  m_sim.ClearFaults();
  const std::string sLog = DayLog();
  const size_t nReset = sLog.find("Enviando comando de reset da impressora.");
  const size_t nBack = sLog.find("Habilitando o logotipo do ECF.");
  ASSERT_NE(nReset, std::string::npos);
  ASSERT_NE(nBack, std::string::npos);
  // The log's time stamps (HH:MM:SS at the start of each line) follow the fake clock.
  auto SecondsAt = [&](size_t nAt) {
    size_t nLine = sLog.rfind("\r\n", nAt);
    nLine = nLine == std::string::npos ? 0 : nLine + 2;
    return std::stoi(sLog.substr(nLine, 2)) * 3600 + std::stoi(sLog.substr(nLine + 3, 2)) * 60 +
           std::stoi(sLog.substr(nLine + 6, 2));
  };
  const int iPolled = SecondsAt(nBack) - SecondsAt(nReset);
  // What one unanswered counters read takes: the poll stops at the first check past 50 s.
  const int64_t llBefore = m_env.MonotonicMs();
  m_sim.QueueFault(eSimFault::kSilence, 2000);
  char szCounters[kCountersSize];
  EXPECT_NE(App().iObterContadores(szCounters), 0);
  m_sim.ClearFaults();
  const int64_t llOneRead = m_env.MonotonicMs() - llBefore;
  ASSERT_GT(llOneRead, 0);
  EXPECT_GE(iPolled, 50);
  EXPECT_LE(iPolled * 1000LL, 50000 + llOneRead + 1000);
}

}  // namespace
}  // namespace norvane::test
