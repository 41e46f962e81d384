// The conversion of a date range into COO and CRZ numbers for the builds that cannot read by
// date: a simulated incremental fiscal memory gives the reductions, the detail tape's day
// openings tell whether a day lies in the range, and the record files go afterwards.
#include <algorithm>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "mf/mf_reader.h"
#include "support/mf_dump_builder.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

const int kMar1 = MfdDayNumber(2024, 3, 1);

// A day opening: its template and the day number behind it (build below 300).
std::string Opening(int iDay) { return std::string("\x08\x00", 2) + MfdLe(static_cast<uint64_t>(iDay), 2) + "open"; }

// Reductions 1 to 3 on 1, 2 and 3 March at COO 10, 20 and 30.
void AddMarchReductions(CMfScenario& mf) {
  for (uint32_t uCrz = 1; uCrz <= 3; ++uCrz) {
    stMfReduction reduction;
    reduction.uCrz = uCrz;
    reduction.uCoo = uCrz * 10;
    reduction.uCro = 1;
    mf.Add(reduction, static_cast<uint32_t>(kMar1) + uCrz - 1, 72000);
  }
}

class DateConversionTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    Printer("292", "RQ-P59 RIDI");
    CMfScenario mf(eMfGeneration::Default, false);
    AddMarchReductions(mf);
    mf.Marker();
    m_memory.SetFiscalMemory(SimFiscalMemory(MfPrinterMemory(mf)));
    // The detail tape: days of ten documents, a day opening first and the reduction last; the
    // fourth day opens on 5 March.
    stSimRangeMemory tape;
    const int aiDays[4] = {kMar1, kMar1 + 1, kMar1 + 2, kMar1 + 4};
    for (int iDayIndex = 0; iDayIndex < 4; ++iDayIndex) {
      for (int i = 1; i <= 10; ++i) {
        const int iCoo = iDayIndex * 10 + i;
        tape.documents.push_back({iCoo, iDayIndex + 1, aiDays[iDayIndex],
                                  i == 1 ? Opening(aiDays[iDayIndex]) : std::string("\x01\x00doc", 5)});
      }
    }
    m_memory.SetRangeMemory(tape);
  }
  // The record files the split leaves in the printer's temporary folder.
  std::vector<std::string> RecordFiles() {
    stKorvaPaths paths{};
    EXPECT_EQ(App().iGetPaths(&paths), 0);
    std::vector<std::string> names;
    std::vector<stFolderEntry> entries;
    Env()->ListFolder(m_env.Host(paths.szTempFilesKorvaPrinterPath), entries);
    for (const stFolderEntry& entry : entries) {
      const std::string& name = entry.sName;
      if (name == "temp_mf_inc.bin") m_bIncrementSeen = true;
      if (name.size() == 8 && name.compare(0, 2, "mf") == 0 && name.compare(4, 4, ".tmp") == 0) {
        names.push_back(name);
      }
    }
    return names;
  }
  bool m_bIncrementSeen = false;
};

TEST_F(DateConversionTest, RangesBeforeInsideAndAfterTheReductions) {
  struct stCase {
    const char* szStart;
    const char* szEnd;
    const char* szFirstCoo;
    const char* szLastCoo;
    const char* szFirstCrz;
    const char* szLastCrz;
  };
  const stCase kCases[] = {
      {"28022024", "01032024", "1", "10", "1", "1"},
      {"02032024", "03032024", "11", "30", "2", "3"},
      {"02032024", "02032024", "11", "20", "2", "2"},
      {"05032024", "06032024", "31", "999999", "4", "4"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string(c.szStart) + "-" + c.szEnd);
    char szStart[16], szEnd[16], szFirstCrz[16] = "", szLastCrz[16] = "";
    std::snprintf(szStart, sizeof szStart, "%s", c.szStart);
    std::snprintf(szEnd, sizeof szEnd, "%s", c.szEnd);
    ASSERT_EQ(Runs().iConvertDateRangeToCoo(szStart, szEnd, szFirstCrz, szLastCrz), 0);
    EXPECT_STREQ(szStart, c.szFirstCoo);
    EXPECT_STREQ(szEnd, c.szLastCoo);
    EXPECT_STREQ(szFirstCrz, c.szFirstCrz);
    EXPECT_STREQ(szLastCrz, c.szLastCrz);
    EXPECT_TRUE(RecordFiles().empty());
    EXPECT_TRUE(m_bIncrementSeen) << "the incremental dump stays beside them";
  }
}

TEST_F(DateConversionTest, AFirstCooAboveTheLastFailsAndLeavesNoRecordFile) {
  char szStart[16] = "04032024", szEnd[16] = "02032024", szFirstCrz[16], szLastCrz[16];
  EXPECT_EQ(Runs().iConvertDateRangeToCoo(szStart, szEnd, szFirstCrz, szLastCrz), 1);
  EXPECT_TRUE(RecordFiles().empty());
}

TEST_F(DateConversionTest, ADateDownloadOnBuild292ReadsTheConvertedCoos) {
  ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
  ASSERT_EQ(Runs().iDownloadMFDRange("02032024", "02032024", "D", "", "\\out\\r.bin", "\\tmp\\",
                                     nullptr),
            0);
  std::string sExpected = "MFD000COO000011000020" + Opening(kMar1 + 1);
  for (int i = 2; i <= 10; ++i) sExpected += std::string("\x01\x00doc", 5);
  sExpected += std::string("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12) + std::string(404, '\0');
  EXPECT_EQ(FileBytes("\\out\\r.bin"), sExpected);
  std::vector<std::string> readings;
  for (const std::string& name : Requests()) {
    if (name.compare(0, 3, "094") == 0) readings.push_back(name);
  }
  ASSERT_FALSE(readings.empty());
  EXPECT_EQ(std::count(readings.begin(), readings.end(), "0942/0011"), 0) << "no reading by date";
}

TEST_F(DateConversionTest, RepeatedConversionsKeepTheIncrementalMemoryEqualToTheMemorysBlocks) {
  // An identified memory (a version and an identification first) with an area-0xFF record
  // before the reductions: the kept fiscal memory never repeats a record.
  CMfScenario mf(eMfGeneration::Default, false);
  stMfIdentification id;
  id.sSerial = "KO030000000000000123";
  id.sModel = "RQ-P59 RIDI";
  mf.Add(stMfVersion{0, 1, 0, 5}, static_cast<uint32_t>(kMar1) - 1, 100)
      .Add(id, static_cast<uint32_t>(kMar1) - 1, 101);
  AddMarchReductions(mf);
  const std::string sBlocks = mf.Dump();
  stSimFiscalMemory memory = SimFiscalMemory(MfPrinterMemory(mf));
  memory.records.insert(memory.records.begin() + 2, stSimMfRecord{0xFF, 1, 2, "skipped"});
  m_memory.SetFiscalMemory(memory);
  stKorvaPaths paths{};
  ASSERT_EQ(App().iGetPaths(&paths), 0);
  const std::string sIncrement = std::string(paths.szTempFilesKorvaPrinterPath) + "temp_mf_inc.bin";
  for (int iRun = 1; iRun <= 3; ++iRun) {
    SCOPED_TRACE(iRun);
    char szStart[16] = "02032024", szEnd[16] = "03032024", szFirstCrz[16] = "", szLastCrz[16] = "";
    ASSERT_EQ(Runs().iConvertDateRangeToCoo(szStart, szEnd, szFirstCrz, szLastCrz), 0);
    EXPECT_EQ(FileBytes(sIncrement), sBlocks);
    EXPECT_STREQ(szStart, "11");
    EXPECT_STREQ(szEnd, "30");
    EXPECT_STREQ(szLastCrz, "3");
  }
}

}  // namespace
}  // namespace norvane::test
