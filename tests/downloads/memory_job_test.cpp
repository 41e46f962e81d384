// The preparation of a memory run's job: the outputs turned into memories, the range checks and
// their parameter errors, the conversion of "everything", the output-file check and the caller's
// dump files with their rules; and the day trailer of a cache day file.
#include <cstring>
#include <string>

#include "downloads/downloads_fixture.h"
#include "support/mf_dump_builder.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Starts each test with a known printer, its build already read and an empty request log, so that
// any request seen later was sent by the preparation itself. Job fills in what a caller supplies,
// the range as text and the output kinds, and leaves out what iPrepareMFMFDJob has to derive: the
// range numbers, the memories needed, the build and the date.
class MemoryJobTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    Printer("300", "RQ-P59 KX");
    // The build is read once per load: the preparations below then send nothing.
    char szBuild[4];
    int iCapability = 0;
    ASSERT_EQ(App().iGetFirmwareBuild(szBuild, &iCapability), 0);
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
    Requests();
  }
  // The default prefix points into the folder created by SetUp, so the check of the output file
  // passes unless a case names another folder.
  static stMfMfdJob Job(int iRangeType, const char* szStart, const char* szEnd, int iCtp = 0,
                        int iEsp = 0, int iSin = 0, const char* szPrefix = "\\out\\run") {
    stMfMfdJob job;
    job.iRangeType = iRangeType;
    std::snprintf(job.szStart, sizeof job.szStart, "%s", szStart);
    std::snprintf(job.szEnd, sizeof job.szEnd, "%s", szEnd);
    std::snprintf(job.szPrefix, sizeof job.szPrefix, "%s", szPrefix);
    job.iCtpKind = iCtp;
    job.iEspKind = iEsp;
    job.iSinKind = iSin;
    return job;
  }
};

TEST_F(MemoryJobTest, PreparationTable) {
  struct stCase {
    const char* szName;
    stMfMfdJob job;
    int iResult;
    int iParamError;
  };
  // The rows mark the limits of each range type. Dates run from 2000 to 01012038 inclusive. A CRZ
  // range may be 0 to 0 but may not end at 10000, while a COO range may end at 999999 but not at
  // 0. Errors in the start and the end have separate codes, such as 0x201 and 0x202 for dates or
  // 0xC01 and 0xC02 for numbers, and a reversed range gives 0x700.
  const stCase kCases[] = {
      {"Ato COTEPE with a COO range", Job(2, "1", "10", 1), 1, 0x903},
      {"Ato COTEPE kind 6", Job(0, "01012024", "02012024", 6), 1, 0x805},
      {"Ato COTEPE kind 7", Job(0, "01012024", "02012024", 7), 1, 0x805},
      {"Ato COTEPE kind 4 in a download run", Job(0, "01012024", "02012024", 4), 1, 0xB08},
      {"Sintegra with a CRZ range", Job(1, "1", "2", 0, 0, 1), 1, 0x903},
      {"Sintegra with a COO range", Job(2, "1", "2", 0, 0, 1), 1, 0x903},
      {"empty start", Job(0, "", "02012024", 0, 1), 1, 0x601},
      {"empty end", Job(1, "1", "", 0, 1), 1, 0x602},
      {"dates ending on 01012038", Job(0, "01012024", "01012038", 0, 1), 0, 0},
      {"dates ending on 02012038", Job(0, "01012024", "02012038", 0, 1), 1, 0x202},
      {"a start before 2000", Job(0, "31121999", "02012024", 0, 1), 1, 0x201},
      {"end before start", Job(0, "02012024", "01012024", 0, 1), 1, 0x700},
      {"a start that is no date", Job(0, "32012024", "02012024", 0, 1), 1, 0x201},
      {"an end with separators", Job(0, "01012024", "1/1/2025", 0, 1), 1, 0x202},
      {"CRZ range 0 to 0", Job(1, "0", "0", 0, 1), 0, 0},
      {"CRZ end 10000", Job(1, "1", "10000", 0, 1), 1, 0xC02},
      {"CRZ end before start", Job(1, "5", "4", 0, 1), 1, 0x700},
      {"CRZ start with a letter", Job(1, "1a", "4", 0, 1), 1, 0xC01},
      {"COO range 0 to 0", Job(2, "0", "0", 0, 1), 1, 0xC02},
      {"COO end 1000000", Job(2, "1", "1000000", 0, 1), 1, 0xC02},
      {"COO range 1 to 999999", Job(2, "1", "999999", 0, 1), 0, 0},
      {"range type 5", Job(5, "1", "2", 0, 1), 1, 0x803},
      {"range type -1", Job(-1, "1", "2", 0, 1), 1, 0x803},
      {"output prefix in a folder that cannot be written",
       Job(0, "01012024", "02012024", 0, 1, 0, "\\missing\\run"), 1, 0x807},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    // Clears the status left by the previous row. The rows that succeed expect 0 and would
    // otherwise see the old error.
    App().SetStatusAll({});
    // Preparation rewrites the job, so it works on a copy of the constant row.
    stMfMfdJob job = c.job;
    EXPECT_EQ(Runs().iPrepareMFMFDJob(job), c.iResult);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
    EXPECT_TRUE(Requests().empty());
  }
  EXPECT_FALSE(Exists("\\out\\run_ESP.txt")) << "a file created for the check is deleted again";
}

TEST_F(MemoryJobTest, OutputsBecomeMemoriesAndTheRangeNumbers) {
  stMfMfdJob job = Job(0, "01012024", "31012024", 13, 1, 1);
  ASSERT_EQ(Runs().iPrepareMFMFDJob(job), 0);
  EXPECT_EQ(job.bPAF, 1);
  EXPECT_EQ(job.bMF, 1);
  EXPECT_EQ(job.bMFD, 1);
  EXPECT_EQ(job.iCtpKind, 5) << "13 is PAF-ECF plus type 5";
  // Days are counted from 1 January 2000 as 0: 24 years of 365 days plus 6 leap days make 8766,
  // and 31 January lies 30 days later.
  EXPECT_EQ(job.iStart, 8766);
  EXPECT_EQ(job.iEnd, 8796);
  EXPECT_STREQ(job.szBuild, "300");
  EXPECT_EQ(job.iNewMfDump, 1);
  // Until a download or a day file supplies real values, the counters and the grand total hold
  // zeros at their full widths of 84 and 18 characters.
  EXPECT_EQ(std::string(job.szCounters), std::string(84, '0'));
  EXPECT_EQ(std::string(job.szGT), std::string(18, '0'));
  const stLocalTime now = m_env.Now();
  char szNow[32];
  std::snprintf(szNow, sizeof szNow, "%02d%02d%04d%02d%02d%02d", now.iDay, now.iMonth, now.iYear,
                now.iHour, now.iMinute, now.iSecond);
  EXPECT_STREQ(job.szDateTime, szNow);

  struct stKind {
    int iCtp, iEsp;
    uint8_t bMF, bMFD;
  };
  // Kind 1 needs the fiscal memory, kind 2 the detail tape, and kinds 3 and 5 need both. An ESP
  // output without a CTP kind needs just the tape. The CRZ range "1" to "3" becomes the numbers 1
  // and 3 without any day conversion.
  for (const stKind& k : {stKind{1, 0, 1, 0}, stKind{2, 0, 0, 1}, stKind{3, 0, 1, 1},
                          stKind{5, 0, 1, 1}, stKind{0, 1, 0, 1}}) {
    SCOPED_TRACE(k.iCtp);
    stMfMfdJob one = Job(1, "1", "3", k.iCtp, k.iEsp);
    ASSERT_EQ(Runs().iPrepareMFMFDJob(one), 0);
    EXPECT_EQ(one.bMF, k.bMF);
    EXPECT_EQ(one.bMFD, k.bMFD);
    EXPECT_EQ(one.bPAF, 0);
    EXPECT_EQ(one.iStart, 1);
    EXPECT_EQ(one.iEnd, 3);
  }

  // Range type 3 takes empty limits and becomes a date range over the whole permitted span, with a
  // whole dump chosen. The end is day 13880: 38 x 365 plus 10 leap days.
  stMfMfdJob whole = Job(3, "", "", 0, 1);
  ASSERT_EQ(Runs().iPrepareMFMFDJob(whole), 0);
  EXPECT_EQ(whole.iRangeType, 0);
  EXPECT_STREQ(whole.szStart, "01012000");
  EXPECT_STREQ(whole.szEnd, "01012038");
  EXPECT_EQ(whole.iStart, 0);
  EXPECT_EQ(whole.iEnd, 13880);
  EXPECT_EQ(whole.bWholeMFD, 1);
}

TEST_F(MemoryJobTest, AFailingBuildQueryEndsThePreparation) {
  // SetUp has already read the build, so the printer is set up again before the query is made to
  // fail.
  Printer("300", "RQ-P59 KX");
  m_memory.Install(m_sim);
  // Command 0x090B gets a failing return code. For other commands the handler gives no reply of
  // its own.
  m_sim.SetHandler([](const stSimRequest& request) -> std::optional<stSimReply> {
    if (request.wCommand == 0x090B) return Reply({}, 0x0101);
    return std::nullopt;
  });
  stMfMfdJob job = Job(0, "01012024", "02012024", 0, 1);
  EXPECT_EQ(Runs().iPrepareMFMFDJob(job), 1);
  // The printer's own code arrives in iReturnCode, whereas the range and file errors of the other
  // tests are reported in iParamError.
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0101);
}

// ---- Caller files ----

std::string FiscalMemoryDump(const std::string& sSerial, const std::string& sModel) {
  // The layout is the same for any model. What sets a generation 2 dump apart from a generation 4
  // one in the caller-file cases is the model name in the identification, RQ-P59 RIDI or RQ-N550G.
  stMfIdentification id;
  id.sSerial = sSerial;
  id.sModel = sModel;
  CMfScenario scenario(eMfGeneration::Default);
  scenario.Add(stMfVersion{0, 1, 0, 5}, 10, 20).Add(id, 11, 30).Marker();
  return scenario.Dump();
}

// Lays out a header of 108 characters: the signature at 0 to 4, the serial number at 19 to 38 and
// the type digit at 107. The signature must have 5 characters and the serial number 20, because a
// replacement of another length would shift the fields behind it.
std::string RangeHeader(const char* szSignature, const std::string& sSerial) {
  std::string s(108, '0');
  s.replace(0, 5, szSignature);
  s.replace(19, 20, sSerial);
  s[107] = '2';
  return s + std::string(40, '\x01');
}

// A default-generation range dump whose identification names the serial number.
std::string DefaultRangeDump(const std::string& sSerial) {
  stMfdConfig config;
  config.sSerial = sSerial;
  CMfdDumpBuilder b(eMfdGeneration::Default, config);
  b.FileHeader('M', 0, 'C', 1, 2).EcfIdentification({8766, 100}).EndKO();
  return b.Data();
}

TEST_F(MemoryJobTest, CallerFilesEachRule) {
  const std::string kSerial = "KO000000000000000001";
  const std::string kOther = "KO000000000000000002";
  WriteFile("\\in\\mf2.bin", FiscalMemoryDump(kSerial, "RQ-P59 RIDI"));
  WriteFile("\\in\\mf4.bin", FiscalMemoryDump(kSerial, "RQ-N550G"));
  WriteFile("\\in\\range2.bin", DefaultRangeDump(kSerial));
  WriteFile("\\in\\range2other.bin", DefaultRangeDump(kOther));
  WriteFile("\\in\\range3.bin", RangeHeader("QVVVB", kSerial));
  WriteFile("\\in\\range4.bin", RangeHeader("ZEB-B", kSerial));
  // Digit 107 is changed from 2 to make the other dump types: 3 is accepted without a fiscal
  // memory but refused with one, and 4 marks a whole dump.
  WriteFile("\\in\\type3.bin", std::string(RangeHeader("QVVVB", kSerial)).replace(107, 1, "3"));
  WriteFile("\\in\\whole.bin", std::string(RangeHeader("QVVVB", kSerial)).replace(107, 1, "4"));
  // The trailer carries the grand total, a counter and the date and time, which the last part of
  // this test expects to find in the job.
  WriteFile("\\in\\day.bin",
            "SFD" + std::string(200, 'x') +
                MfdDayTrailer(123456, 77, "", "14032024183000"));
  WriteFile("\\in\\badday.bin", "SFD" + std::string(200, 'x'));

  struct stCase {
    const char* szName;
    const char* szMf;   // empty: the fiscal memory not wanted
    const char* szMfd;  // empty: the detail tape not wanted
    int iParamError;
  };
  // With both files given, the serial numbers must match and the generations must fit together.
  // The refusals share the code 0xB08, so the case name is what tells them apart in a failure.
  const stCase kCases[] = {
      {"fiscal memory that is a range dump", "\\in\\range2.bin", "", 0xB08},
      {"fiscal memory missing", "\\in\\none.bin", "", 0xB08},
      {"detail tape missing", "", "\\in\\none.bin", 0xB08},
      {"detail tape that is a fiscal-memory dump", "", "\\in\\mf2.bin", 0xB08},
      {"range of another serial number", "\\in\\mf2.bin", "\\in\\range2other.bin", 0xB08},
      {"generation 3 range with a generation 2 fiscal memory", "\\in\\mf2.bin",
       "\\in\\range3.bin", 0xB08},
      {"generation 2 range with a generation 4 fiscal memory", "\\in\\mf4.bin",
       "\\in\\range2.bin", 0xB08},
      {"type digit 3 with the fiscal memory", "\\in\\mf2.bin", "\\in\\type3.bin", 0xB08},
      {"day file without its trailer", "", "\\in\\badday.bin", 0xB08},
      {"generation 2 range with its fiscal memory", "\\in\\mf2.bin", "\\in\\range2.bin", 0},
      {"generation 4 range with a generation 4 fiscal memory", "\\in\\mf4.bin",
       "\\in\\range4.bin", 0},
      {"type digit 3 alone", "", "\\in\\type3.bin", 0},
      {"whole dump", "", "\\in\\whole.bin", 0},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    App().SetStatusAll({});
    stMfMfdJob job = Job(0, "01012024", "02012024");
    job.bCallerFiles = 1;
    // An empty path in the table means that this memory is not wanted. The flags are set by hand
    // because these jobs name no output from which they could be derived.
    job.bMF = c.szMf[0] != '\0';
    job.bMFD = c.szMfd[0] != '\0';
    std::snprintf(job.szMfPath, sizeof job.szMfPath, "%s", c.szMf);
    std::snprintf(job.szMfdPath, sizeof job.szMfdPath, "%s", c.szMfd);
    EXPECT_EQ(Runs().iPrepareMFMFDJob(job), c.iParamError == 0 ? 0 : 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
    // The type digit in the file decides this flag: of these files, just the one with digit 4 sets
    // it.
    EXPECT_EQ(job.bWholeMFD, std::string(c.szMfd) == "\\in\\whole.bin" ? 1 : 0);
  }
  EXPECT_TRUE(Requests().empty()) << "a run on caller files asks the printer nothing";

  // Here the ESP output makes the tape wanted. The values come from the trailer instead of the
  // usual zeros: 123456 is padded to 18 digits, and 77 becomes 000077 at the front of the 84
  // counter characters.
  stMfMfdJob day = Job(0, "01012024", "02012024", 0, 1);
  day.bCallerFiles = 1;
  std::snprintf(day.szMfdPath, sizeof day.szMfdPath, "\\in\\day.bin");
  ASSERT_EQ(Runs().iPrepareMFMFDJob(day), 0);
  EXPECT_STREQ(day.szGT, "000000000000123456");
  EXPECT_EQ(std::string(day.szCounters, 6), "000077");
  EXPECT_EQ(std::strlen(day.szCounters), 84u);
  EXPECT_STREQ(day.szDateTime, "14032024183000");
}

}  // namespace
}  // namespace norvane::test
