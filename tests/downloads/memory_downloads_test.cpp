// The download engine against the simulated memory: the estimate that chooses a whole dump or
// a range download by build, port and used size; the ranges that never estimate; the
// identification of each memory after its download; and what the job holds after success.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "support/mf_dump_builder.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The day shared by the date-range jobs, the tape documents and the second fiscal reduction, so
// that a range of 02032024 to 02032024 finds them. Day numbers start with 0 on 1 January 2000,
// which makes this one 8827.
const int kMar2 = MfdDayNumber(2024, 3, 2);

// Sets up both sides of a download: the simulated printer with its two memories, and a job in the
// state in which iDownloadMemories expects it. The two memories are filled independently, and the
// build decides which of them supplies the document count, so a test that relies on the estimate
// passes the same count to TapeOfCount and FiscalMemoryOfCount.
class MemoryDownloadsTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
  }
  // A printer of this build whose detail-tape state answers the used size.
  void PrinterWithTape(const std::string& sBuild, const std::string& sModel, int iUsed) {
    Printer(sBuild, sModel);
    // The counters set here come back in job.szCounters after a successful run: 000321 followed by
    // 000007 makes its first twelve characters.
    stSimPrinterState state;
    state.sBuild = sBuild;
    state.sModel = sModel;
    state.iTapeUsed = iUsed;
    state.counters[0] = "000321";
    state.counters[1] = "000007";
    m_memory.SetState(state);
  }
  // A job for the detail tape of 2 March as preparation leaves it.
  stMfMfdJob TapeJob(int iRangeType = 0, const char* szStart = "02032024",
                     const char* szEnd = "02032024") {
    stMfMfdJob job;
    job.bMFD = 1;
    job.iRangeType = iRangeType;
    std::snprintf(job.szStart, sizeof job.szStart, "%s", szStart);
    std::snprintf(job.szEnd, sizeof job.szEnd, "%s", szEnd);
    // A date range gets kMar2 whatever text is passed, so type 0 callers keep the default szStart
    // and szEnd. For the other range types the numbers come from the text.
    job.iStart = iRangeType == 0 ? kMar2 : std::atoi(szStart);
    job.iEnd = iRangeType == 0 ? kMar2 : std::atoi(szEnd);
    std::snprintf(job.szBuild, sizeof job.szBuild, "%s", m_sBuild.c_str());
    std::snprintf(job.szMfdPath, sizeof job.szMfdPath, "\\out\\mfd.bin");
    return job;
  }
  // Two documents of 2 March whose COOs lie iCount apart, with an identification in front.
  void TapeOfCount(int iCount) {
    // The preamble holds the identification that is looked for after a range download. A memory
    // filled without it ends the run with 0xB09.
    CMfdDumpBuilder b(eMfdGeneration::Default);
    b.EcfIdentification({kMar2, 100});
    stSimRangeMemory memory;
    memory.sPreamble = b.Data();
    memory.documents = {{1, 1, kMar2, "first"}, {1 + iCount, 1, kMar2, "last"}};
    m_memory.SetRangeMemory(memory);
  }
  // Reductions on 1 and 2 March at COO 1 and 1 + iCount, for the builds below 300.
  void FiscalMemoryOfCount(int iCount) {
    CMfScenario mf(eMfGeneration::Default, false);
    // The day is kMar2 + uCrz - 2, so CRZ 1 falls on the day before the job's range and CRZ 2 on
    // the day itself. The COOs 1 and 1 + iCount keep the same distance as in TapeOfCount.
    for (uint32_t uCrz = 1; uCrz <= 2; ++uCrz) {
      stMfReduction reduction;
      reduction.uCrz = uCrz;
      reduction.uCoo = uCrz == 1 ? 1 : 1 + static_cast<uint32_t>(iCount);
      reduction.uCro = 1;
      reduction.iCooWidth = 3;
      mf.Add(reduction, static_cast<uint32_t>(kMar2) + uCrz - 2, 72000);
    }
    mf.Marker();
    m_memory.SetFiscalMemory(SimFiscalMemory(MfPrinterMemory(mf)));
  }
  // Each case starts from an empty incremental fiscal memory.
  void ForgetIncrement() {
    // The file lies in the library's own temporary folder and stays there between iterations of a
    // loop, where records of an earlier count could be taken for the current one.
    stKorvaPaths paths{};
    ASSERT_EQ(App().iGetPaths(&paths), 0);
    Env()->DeleteFile(m_env.Host(std::string(paths.szTempFilesKorvaPrinterPath) + "temp_mf_inc.bin"));
  }
  // Requests are texts of a command, a slash and parameters. "0911" therefore matches that command
  // with any parameters, while "0943/0001" also fixes how the parameters begin.
  bool Sent(const std::vector<std::string>& requests, const std::string& sPrefix) {
    return std::any_of(requests.begin(), requests.end(),
                       [&](const std::string& s) { return s.compare(0, sPrefix.size(), sPrefix) == 0; });
  }
  // TapeJob copies this build into the job, but PrinterWithTape does not update it. A test that
  // changes the build sets both, otherwise the job and the simulated printer disagree.
  std::string m_sBuild = "300";
};

TEST_F(MemoryDownloadsTest, TheEstimateChoosesWholeOrRange) {
  struct stCase {
    const char* szBuild;
    int bPortFlag;
    int iUsed;
    int iCount;
    bool bWhole;
  };
  // The rows come in pairs one document apart, around the point where the range time reaches the
  // next whole second. With port 0 and 11266 used, 2199 x 60 / 6000 is 21.99 and stays a range,
  // while 2200 gives 22 and becomes a whole dump. For build 300 on a numbered port, 586 gives
  // 21.975 and 587 gives 22.01.
  const stCase kCases[] = {
      // Port number 0, whatever the build: range count x 60 / 6000.
      {"300", 0, 11266, 2199, false},  {"300", 0, 11266, 2200, true},
      {"300", 0, 262144, 10899, false}, {"300", 0, 262144, 10900, true},
      {"299", 0, 262144, 10899, false}, {"299", 0, 262144, 10900, true},
      {"300", 0, 524288, 20099, false}, {"300", 0, 524288, 20100, true},
      // A numbered port from build 300: count x 60 / 1600 against 1,222 s for the whole.
      {"300", 1, 11266, 586, false},   {"300", 1, 11266, 587, true},
      {"300", 1, 262144, 16239, false}, {"300", 1, 262144, 16240, true},
      {"300", 1, 524288, 32613, false}, {"300", 1, 524288, 32614, true},
      // Below 300: count x 60 / 1000 against 900 s, the count from the fiscal memory.
      {"299", 1, 11266, 899, false},   {"299", 1, 11266, 900, true},
      {"299", 1, 262144, 30449, false}, {"299", 1, 262144, 30450, true},
      {"299", 1, 524288, 61349, false}, {"299", 1, 524288, 61350, true},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.szBuild << " port flag " << c.bPortFlag << " used "
                                      << c.iUsed << " count " << c.iCount);
    m_sBuild = c.szBuild;
    PrinterWithTape(c.szBuild, "RQ-P59 RIDI", c.iUsed);
    TapeOfCount(c.iCount);
    FiscalMemoryOfCount(c.iCount);
    ForgetIncrement();
    // The table's port column takes effect here: 0 stands for the rows of port number 0, 1 for
    // those of a numbered port.
    App().bPortEverOpened = c.bPortFlag;
    stMfMfdJob job = TapeJob();
    // Empties the request log, so that the exact counts below cover this run alone.
    Requests();
    Runs().iDownloadMemories(job, nullptr, nullptr);
    const std::vector<std::string> requests = Requests();
    EXPECT_EQ(Sent(requests, "090E"), c.bWhole);
    EXPECT_EQ(job.bWholeMFD, c.bWhole ? 1 : 0);
    EXPECT_EQ(Sent(requests, "0911"), std::string(c.szBuild) == "299") << "the incremental memory";
    // Build 300 counts documents on the tape itself, which costs one extra block read whichever
    // way the choice goes. Build 299 counts in the fiscal memory and sends no such request.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "0942/0031"),
              std::string(c.szBuild) == "300" ? 1 : 0)
        << "the estimate's first block";
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "0942/0011"), c.bWhole ? 0 : 1)
        << "the download's";
  }
}

TEST_F(MemoryDownloadsTest, RangesThatNeverEstimate) {
  // A CRZ range below 300 keeps what preparation chose.
  m_sBuild = "299";
  // A count of 100000 lies above every threshold of the estimate table, so an estimate would turn
  // the job with bWholeMFD 0 into a whole dump. That the flag survives shows that none was made.
  PrinterWithTape("299", "RQ-P59 RIDI", 524288);
  TapeOfCount(100000);
  FiscalMemoryOfCount(100000);
  for (uint8_t bWhole : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(bWhole);
    stMfMfdJob job = TapeJob(1, "1", "1");
    job.bWholeMFD = bWhole;
    Requests();
    Runs().iDownloadMemories(job, nullptr, nullptr);
    const std::vector<std::string> requests = Requests();
    EXPECT_FALSE(Sent(requests, "0911"));
    EXPECT_EQ(Sent(requests, "090E"), bWhole == 1);
    EXPECT_EQ(Sent(requests, "0943/0001"), bWhole == 0);
  }

  // A range-only job reads by range whatever the estimate would say.
  m_sBuild = "300";
  PrinterWithTape("300", "RQ-P59 RIDI", 11266);
  TapeOfCount(100000);
  stMfMfdJob job = TapeJob();
  // The two flags contradict each other on purpose: bRangeOnly wins, and the run also resets
  // bWholeMFD to 0 in the job.
  job.bRangeOnly = 1;
  job.bWholeMFD = 1;
  Requests();
  ASSERT_EQ(Runs().iDownloadMemories(job, nullptr, nullptr), 0)
      << App().LastStatus().iParamError;
  EXPECT_EQ(job.bWholeMFD, 0);
  const std::vector<std::string> requests = Requests();
  EXPECT_FALSE(Sent(requests, "090E"));
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "0942/0011"), 1);
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "0942/0031"), 0) << "no estimate";
}

TEST_F(MemoryDownloadsTest, EachMemoryIsIdentifiedAfterItsDownload) {
  PrinterWithTape("300", "RQ-P59 RIDI", 0);
  App().bPortEverOpened = 1;
  // A fiscal memory without its identification record.
  CMfScenario bare(eMfGeneration::Default, false);
  bare.Add(stMfVersion{0, 1, 0, 5}, 10, 20).Marker();
  m_memory.SetFiscalMemory(SimFiscalMemory(MfPrinterMemory(bare)));
  stMfMfdJob mfJob;
  mfJob.bMF = 1;
  mfJob.iNewMfDump = 1;
  std::snprintf(mfJob.szBuild, sizeof mfJob.szBuild, "300");
  std::snprintf(mfJob.szMfPath, sizeof mfJob.szMfPath, "\\out\\mf.bin");
  EXPECT_EQ(Runs().iDownloadMemories(mfJob, nullptr, nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0xB08);

  // A range dump without the identification the probe reads.
  stSimRangeMemory memory;
  // The length 3 is given explicitly because the text contains a zero byte, at which a plain C
  // string would end.
  memory.documents = {{1, 1, kMar2, std::string("\x01\x00x", 3)}};
  m_memory.SetRangeMemory(memory);
  stMfMfdJob tapeJob = TapeJob();
  // A range-only job skips the estimate, which leaves the identification after the download as the
  // step under test.
  tapeJob.bRangeOnly = 1;
  EXPECT_EQ(Runs().iDownloadMemories(tapeJob, nullptr, nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0xB09);
}

TEST_F(MemoryDownloadsTest, AfterSuccessTheJobHoldsBothIdentificationsCountersAndGrandTotal) {
  PrinterWithTape("300", "RQ-P59 RIDI", 0);
  stMfIdentification id;
  id.sSerial = "KO000000000000000001";
  id.sModel = "RQ-P59 RIDI";
  CMfScenario mf(eMfGeneration::Default, false);
  mf.Add(stMfVersion{0, 1, 0, 5}, 10, 20).Add(id, 11, 30).Marker();
  m_memory.SetFiscalMemory(SimFiscalMemory(MfPrinterMemory(mf)));
  TapeOfCount(3);

  stMfMfdJob job = TapeJob();
  job.bMF = 1;
  job.iNewMfDump = 1;
  job.bRangeOnly = 1;
  std::snprintf(job.szMfPath, sizeof job.szMfPath, "\\out\\mf.bin");
  ASSERT_EQ(Runs().iDownloadMemories(job, nullptr, nullptr), 0);
  EXPECT_EQ(job.stMfIdent.iKind, kDumpFiscalMemory);
  EXPECT_EQ(job.stMfIdent.iGeneration, 2);
  EXPECT_EQ(job.stMfdIdent.iKind, kDumpRange);
  EXPECT_STREQ(job.stMfdIdent.szSerial, "KO000000000000000001");
  EXPECT_EQ(std::string(job.szCounters, 12), "000321000007");
  EXPECT_STREQ(job.szGT, "000000000000012345");
  const stLocalTime now = m_env.Now();
  char szNow[32];
  std::snprintf(szNow, sizeof szNow, "%02d%02d%04d%02d%02d%02d", now.iDay, now.iMonth, now.iYear,
                now.iHour, now.iMinute, now.iSecond);
  EXPECT_STREQ(job.szDateTime, szNow);
  EXPECT_TRUE(Exists("\\out\\mf.bin"));
  EXPECT_TRUE(Exists("\\out\\mfd.bin"));

  // The fiscal memory alone: no detail-tape request, the counters and grand total still read.
  stMfMfdJob mfOnly = job;
  mfOnly.bMFD = 0;
  // The copied job still holds the grand total of the first run. Clearing it makes the final
  // comparison prove that the value was read again.
  std::memset(mfOnly.szGT, 0, sizeof mfOnly.szGT);
  Requests();
  ASSERT_EQ(Runs().iDownloadMemories(mfOnly, nullptr, nullptr), 0);
  const std::vector<std::string> requests = Requests();
  // The prefix "094" covers the commands 0941, 0942 and 0943 at once.
  EXPECT_FALSE(Sent(requests, "094"));
  EXPECT_FALSE(Sent(requests, "090E"));
  EXPECT_TRUE(Sent(requests, "0907"));
  EXPECT_STREQ(mfOnly.szGT, "000000000000012345");
}

TEST_F(MemoryDownloadsTest, ACooRangeTakesItsDateFromTheLastDocumentOrTheOverride) {
  PrinterWithTape("300", "RQ-P59 RIDI", 0);
  TapeOfCount(3);
  for (int iNewDump : {1, 0}) {
    SCOPED_TRACE(iNewDump);
    stSimPrinterState state;
    state.iNewDumpAnswer = iNewDump;
    state.sLastDocumentDate = "02032024";
    m_memory.SetState(state);
    // The answer about new dump support is kept after it has been read, so the second pass would
    // otherwise go on with the answer of the first.
    App().cNewDumpSupport.MarkUnread();
    stMfMfdJob job = TapeJob(2, "1", "4");
    job.bRangeOnly = 1;
    Requests();
    // The override date is passed just where the printer answers 0. It differs from the date of
    // the last document, so the request shows which source was used.
    ASSERT_EQ(Runs().iDownloadMemories(job, nullptr, iNewDump == 1 ? nullptr : "05032024"), 0);
    std::vector<stSimRequest> readings;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == 0x0941) readings.push_back(request);
    }
    ASSERT_FALSE(readings.empty());
    // The date travels as the third parameter of the first 0941 request.
    EXPECT_EQ(readings.front().Params().at(2), iNewDump == 1 ? "02032024" : "05032024");
  }
}

}  // namespace
}  // namespace norvane::test
