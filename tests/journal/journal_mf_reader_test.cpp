// The fiscal-memory reader the journal's generation runs: the one that is not installed, and
// the fake the generation tests put in its place.
#include <gtest/gtest.h>

#include "journal/fiscal_journal.h"
#include "support/fake_mf_reader.h"
#include "support/recording_generator.h"

namespace norvane::test {
namespace {

TEST(JournalMfReader, UninstalledReaderFailsItsSplitAndRunAndSendsNothing) {
  CFiscalJournal journal;
  CRecordingGenerator generator(2, false);
  EXPECT_EQ(1, journal.MfReader().iSplit("/dump.mf", "/temp/"));
  EXPECT_EQ(0, journal.MfReader().iSetRange(8840, 5));
  EXPECT_EQ(1, journal.MfReader().iRun(generator, "/temp/"));
  EXPECT_TRUE(generator.Calls().empty());

  CFakeMfReader fake;
  journal.SetMfReader(&fake);
  EXPECT_EQ(&fake, &journal.MfReader());
  journal.SetMfReader(nullptr);
  EXPECT_NE(&fake, &journal.MfReader());
  EXPECT_EQ(1, journal.MfReader().iSplit("/dump.mf", "/temp/"));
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
  EXPECT_EQ((std::vector<std::string>{"Sin60A(8840, 5, \"1800\", 1250)",
                                      "Sin60A(8840, 5, \"F\", 300)",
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

}  // namespace
}  // namespace norvane::test
