// The fiscal-memory reader the journal's generation runs: the seam's reader of nothing, the fake
// the generation tests put in its place, and the journal's own reader of the default generation
// on a real dump.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_generated_day.h"
#include "support/fake_mf_reader.h"
#include "support/mf_dump_builder.h"
#include "support/recording_generator.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using regcheck::eKind;

TEST(JournalMfReader, TheSeamsReaderOfNothingFailsItsSplitAndRunAndSendsNothing) {
  IMfRegulatoryReader nothing;
  CRecordingGenerator generator(2, false);
  EXPECT_EQ(1, nothing.iSplit("/dump.mf", "/temp/"));
  EXPECT_EQ(0, nothing.iSetRange(8840, 5));
  EXPECT_EQ(1, nothing.iRun(generator, "/temp/"));
  EXPECT_TRUE(generator.Calls().empty());

  CFiscalJournal journal;
  IMfRegulatoryReader* pOwn = &journal.MfReader();
  EXPECT_NE(nullptr, dynamic_cast<CMfRegulatoryReader*>(pOwn));
  CFakeMfReader fake;
  journal.SetMfReader(&fake);
  EXPECT_EQ(&fake, &journal.MfReader());
  journal.SetMfReader(nullptr);
  EXPECT_EQ(pOwn, &journal.MfReader());
}

TEST(JournalMfReader, FakeRecordsItsCallsAndSendsItsTotalsDatedWithTheRange) {
  CFakeMfReader fake({{"1800", 1250}, {"F", 300}, {"CANC", 0}});
  CRecordingGenerator generator(2, false);
  EXPECT_EQ(0, fake.iSplit("/mf/dump.mf", "/temp/"));
  EXPECT_EQ(0, fake.iSetRange(8840, 5));
  EXPECT_EQ(0, fake.iRun(generator, "/temp/"));
  EXPECT_EQ((std::vector<std::string>{"split(\"/mf/dump.mf\", \"/temp/\")", "range(8840, 5)",
                                      "run(\"/temp/\")"}),
            fake.Calls());
  EXPECT_EQ(
      (std::vector<std::string>{"Sin60A(8840, 5, \"1800\", 1250)", "Sin60A(8840, 5, \"F\", 300)",
                                "Sin60A(8840, 5, \"CANC\", 0)"}),
      generator.Calls());

  // A run that fails, or one without a range, sends nothing.
  CFakeMfReader failing({{"1800", 1250}});
  failing.SetRunResult(1);
  CRecordingGenerator second(2, false);
  failing.iSetRange(8840, 5);
  EXPECT_EQ(1, failing.iRun(second, "/temp/"));
  CFakeMfReader unranged({{"1800", 1250}});
  EXPECT_EQ(0, unranged.iRun(second, "/temp/"));
  EXPECT_TRUE(second.Calls().empty());
}

constexpr uint32_t kMarch15 = 8840;  // 2024-03-15, days from 2000-01-01

stMfRate Rate(bool bService, int iHundredths, uint64_t llAmount) {
  stMfRate r;
  r.bService = bService;
  r.iHundredths = iHundredths;
  r.llAmount = llAmount;
  return r;
}

// The printer's fiscal memory up to the day's Z reduction (CRZ 43) and the one before it.
Bytes FiscalMemoryOfTheDay() {
  CMfScenario s(eMfGeneration::Default);
  stMfIdentification id;
  id.sSerial = kDaySerial;
  id.sModel = "KV-9000";
  id.sType = "ECF-IF";
  id.sBrand = "KORVA";
  stMfUser user;
  user.sCnpj = "12.345.678/0001-95";
  user.sIe = "123456789";
  user.gtWord = "ABCDEFGHIJ";
  s.Add(id, kMarch15 - 400, 3600).Add(user, kMarch15 - 400, 7200);
  for (uint32_t uCrz : {42u, 43u}) {
    stMfReduction r;
    r.uCrz = uCrz;
    r.uCoo = uCrz == 42 ? 119 : 127;
    r.iCooWidth = 2;
    r.uCro = 3;
    r.llGross = uCrz == 42 ? 5000 : 24169;
    r.rates = {Rate(false, 1800, uCrz == 42 ? 900 : 1071), Rate(false, 700, uCrz == 42 ? 50 : 136),
               Rate(true, 500, uCrz == 42 ? 10 : 0)};
    s.Add(r, uCrz == 42 ? kMarch15 - 1 : kMarch15, 79200);
  }
  return s.Marker().Dump();
}

// The journal's own reader splits the day's dump into the journal folder and sends the 60A
// records of the day's reduction alone, dated with the day; no record file is left behind.
TEST(JournalMfReader, TheJournalsOwnReaderSendsThe60aRecordsOfTheDaysReductionFromARealDump) {
  CGeneratedDay day;
  day.journal.SetMfReader(nullptr);
  day.fs.Write(day.fs.Host(kMfPath), FiscalMemoryOfTheDay());
  ASSERT_EQ(0, day.journal.iGenerateFiles(kMfPath, 1, 1, 1, 0, 0)) << day.LogText();

  const auto sin = regcheck::CheckBytes(eKind::kSintegra, day.Output(kSinName));
  EXPECT_TRUE(sin.bClean()) << sin.FindingsText();
  std::vector<std::pair<std::string, int64_t>> records;
  for (const regcheck::stRecord* p : sin.Records("60A")) {
    EXPECT_EQ("20240315", p->Text("date"));
    records.emplace_back(p->Trimmed("tax code"), p->Value("value"));
  }
  EXPECT_EQ((std::vector<std::pair<std::string, int64_t>>{{"1800", 1071}, {"0700", 136}}), records);
  const auto ctp = regcheck::CheckBytes(eKind::kCotepe, day.Output(kCtpName));
  EXPECT_TRUE(ctp.bClean()) << ctp.FindingsText();
  const auto paf = regcheck::CheckBytes(eKind::kPaf, day.Output(kPafName));
  EXPECT_TRUE(paf.bClean()) << paf.FindingsText();
  EXPECT_EQ(0, day.LogLines("sem registros 60A"));
  day.ExpectNoTemporaryFile();
}

}  // namespace
}  // namespace norvane::test
