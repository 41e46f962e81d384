// The journal's generation (the after-reduction files) works in a run folder inside the journal
// folder: the folders killed generations left there go at the next generation, a live one's
// stays, and so does one holding more than a run's files, whatever the journal's own clean-up of
// its files does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "journal/fiscal_journal.h"
#include "journal/journal_generated_day.h"
#include "platform/env.h"
#include "support/fake_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

TEST(JournalRunFolders, AKilledGenerationsFolderGoesAtTheNextGenerationAndALiveOnesStays) {
  CGeneratedDay day;
  CFakeEnv env;
  CScopedEnv scope(&env);
  // The in-memory day's journal on the host's disk, where runs of other processes can die.
  for (const std::string& sPath : {std::string("\\CF"), std::string("\\CF\\Korva"), std::string("\\CF\\Korva\\Norvane"),
                                   std::string(kDataFolder), std::string(kPrinterFolder), std::string(kTempFolder),
                                   std::string("\\keys")}) {
    Env()->CreateFolder(env.Host(sPath), 0700);
  }
  for (const char* szName : {"temp_ctp.dat", "temp_jornal_info.dat"}) {
    WriteFileBytes(env.Host(kTempFolder + std::string(szName)), day.fs.Read(day.InTemp(szName)));
  }
  WriteFileBytes(env.Host("\\keys\\journal.mask"), TestMask());
  ::chmod(env.Host("\\keys\\journal.mask").c_str(), 0600);
  const std::string sDead = env.Host(kTempFolder + std::string("run_0123456789ab"));
  const std::string sLive = env.Host(kTempFolder + std::string("run_ba9876543210"));
  // Not a run's: nothing the library makes holds a folder.
  const std::string sNested = env.Host(kTempFolder + std::string("run_00000000000a"));
  for (const std::string& sFolder : {sDead, sLive, sNested}) {
    MakeFolders(sFolder);
    ::chmod(sFolder.c_str(), 0700);  // as a run makes it
    WriteFileBytes(sFolder + "/mf01.tmp", "record");
    WriteFileBytes(sFolder + "/out_CTP.txt", "output under way");
  }
  MakeFolders(sNested + "/records");
  WriteFileBytes(sNested + "/records/mf01.tmp", "kept");
  const auto pLive = Env()->TryLockFolder(sLive);
  ASSERT_NE(pLive, nullptr);

  CFakeMfReader reader{{{"1800", 1071}, {"0700", 136}, {"CANC", 789}}};
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  journal.iSnapshotCounters();
  journal.SetMfReader(&reader);
  ASSERT_EQ(0, journal.iGenerateFiles(kMfPath, 1, 1, 1, 0, 0));

  struct stat st;
  EXPECT_NE(::lstat(sDead.c_str(), &st), 0) << "a dead generation's folder goes";
  EXPECT_EQ(ReadFileBytes(sLive + "/out_CTP.txt"), "output under way") << "a live one's stays";
  EXPECT_EQ(ReadFileBytes(sLive + "/mf01.tmp"), "record");
  EXPECT_EQ(ReadFileBytes(sNested + "/records/mf01.tmp"), "kept") << "a folder holding a folder stays whole";
  EXPECT_EQ(ReadFileBytes(sNested + "/mf01.tmp"), "record");
}

}  // namespace
}  // namespace norvane::test
