// The journal's own working files on the host's file system: a new journal written under a
// name no one can guess and renamed into place, the generation's outputs and record files in a
// folder of the generation's own (0700) until they move; links planted at the names these once
// had are neither followed nor taken over, and what another run left there is not adopted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_generated_day.h"
#include "support/fake_env.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The names the journal's working files had in the journal folder.
const std::vector<std::string> kJournalOldNames = {
    "temp_ctp.dat.tmp", "temp_jornal_info.dat.tmp", "temp_mfd_ind_docs_CTP.txt", "temp_mfd_ind_docs_PAF.txt",
    "temp_mfd_ind_docs_SIN.txt"};

TEST(JournalPrivateFiles, PlantedLinksAtTheOldNamesAreNeitherFollowedNorAdoptedByTheGeneration) {
  CGeneratedDay day;
  ASSERT_EQ(0, day.journal.iGenerateFiles(kMfPath, 1, 1, 1, 0, 0)) << day.LogText();
  const std::map<std::string, std::string> expected = {{kCtpName, day.Output(kCtpName)},
                                                       {kPafName, day.Output(kPafName)},
                                                       {kSinName, day.Output(kSinName)}};
  CHostJournalDay host(day);
  const std::string sVictim = host.env.Host("\\victim.txt");
  WriteFileBytes(sVictim, "another user's file");
  ::chmod(sVictim.c_str(), 0640);
  for (const std::string& sName : kJournalOldNames) {
    ASSERT_EQ(::symlink(sVictim.c_str(), host.InTemp(sName).c_str()), 0) << sName;
  }
  // A folder a generation might take for its own, planted as a link to the output folder.
  ASSERT_EQ(::symlink(host.env.Host(kDataFolder).c_str(), host.InTemp("run_000000000000").c_str()), 0);

  CFakeMfReader reader{{{"1800", 1071}, {"0700", 136}, {"CANC", 789}}};
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  journal.iSnapshotCounters();
  journal.SetMfReader(&reader);
  ASSERT_EQ(0, journal.iGenerateFiles(kMfPath, 1, 1, 1, 0, 0));
  for (const auto& [sName, sBytes] : expected) EXPECT_EQ(host.Output(sName), sBytes) << sName;
  EXPECT_EQ(ReadFileBytes(sVictim), "another user's file");
  struct stat st;
  ASSERT_EQ(::stat(sVictim.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // The outputs' old names were never the generation's: their links stand as planted. The old
  // fixed temporary names are a cut run's leftovers to the journal, which removes them (a link,
  // not what it points to).
  for (const std::string& sName : kJournalOldNames) {
    const bool bLeftover = sName.ends_with(".tmp");
    EXPECT_EQ(::lstat(host.InTemp(sName).c_str(), &st) == 0, !bLeftover) << sName;
    if (!bLeftover) {
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << sName;
    }
  }
  // The generation's folder went with everything in it; the planted one stands.
  for (const auto& [sName, bFolder] : host.TempNames()) {
    EXPECT_TRUE(sName == "temp_ctp.dat" || sName == "temp_jornal_info.dat" || sName == "temp_ctp.rbk" ||
                sName == "temp_ctp.lck" || sName == "run_000000000000" ||
                (sName.starts_with("temp_mfd_ind_docs_") && !bFolder))
        << sName;
  }
  EXPECT_EQ(reader.Calls().size(), 3u);
  const std::string sSplit = reader.Calls().front();
  const std::string sFolderPrefix = std::string("split(\"") + kMfPath + "\", \"" + kTempFolder + "\\run_";
  EXPECT_EQ(sSplit.rfind(sFolderPrefix, 0), 0u) << sSplit << ": the record files in the generation's folder";
}

// A new journal is made under a private name and renamed into place: links at the old fixed
// name, and a file another run left under a name of the new kind, are not taken for it.
TEST(JournalPrivateFiles, ANewJournalIsWrittenUnderAPrivateNameAndLeftoversGo) {
  const std::string sNewJournal = NewJournalBytes();
  CFakeEnv env;
  CScopedEnv scope(&env);
  for (const std::string& sPath : {std::string("\\CF"), std::string("\\CF\\Korva"), std::string("\\CF\\Korva\\Norvane"),
                                   std::string(kDataFolder), std::string(kPrinterFolder), std::string(kTempFolder),
                                   std::string("\\keys")}) {
    Env()->CreateFolder(env.Host(sPath), 0700);
  }
  WriteFileBytes(env.Host("\\keys\\journal.mask"), TestMask());
  ::chmod(env.Host("\\keys\\journal.mask").c_str(), 0600);
  const std::string sVictim = env.Host("\\victim.txt");
  WriteFileBytes(sVictim, "another user's file");
  ASSERT_EQ(::symlink(sVictim.c_str(), env.Host(std::string(kTempFolder) + "temp_ctp.dat.tmp").c_str()), 0);
  ASSERT_EQ(::symlink(sVictim.c_str(), env.Host(std::string(kTempFolder) + "temp_jornal_info.dat.tmp").c_str()), 0);
  // A cut run's copy under the new kind of name, and a name that only looks like one.
  WriteFileBytes(env.Host(std::string(kTempFolder) + "temp_ctp.dat.0123456789ab.tmp"), "cut run");
  WriteFileBytes(env.Host(std::string(kTempFolder) + "temp_ctp.dat.notours.tmp"), "kept");

  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  const std::string sJournal = env.Host(std::string(kTempFolder) + "temp_ctp.dat");
  struct stat st;
  ASSERT_EQ(::lstat(sJournal.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFileBytes(sJournal), sNewJournal);
  EXPECT_EQ(ReadFileBytes(sVictim), "another user's file");
  std::vector<std::string> names;
  std::vector<stFolderEntry> entries;
  ASSERT_TRUE(Env()->ListFolder(env.Host(kTempFolder), entries));
  for (const stFolderEntry& entry : entries) names.push_back(entry.sName);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"temp_ctp.dat", "temp_ctp.dat.notours.tmp", "temp_ctp.lck",
                                             "temp_ctp.rbk", "temp_jornal_info.dat"}));
}

}  // namespace
}  // namespace norvane::test
