// The day's files are named each on its own: a name that cannot take its file (a folder, a
// link, a FIFO, another user's file) costs that file alone, what stands there is left as it
// is, and the generation log says which files were made and why the other was not. A power cut
// at any step leaves at each name a whole file, the earlier one or the new one; a later
// generation never brings an earlier file back, and the next good one leaves its whole set and
// nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_generated_day.h"
#include "support/forwarding_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr char kTxtName[] = "KO012345.F3O.TXT";
using Signer = std::function<int(const std::string&)>;

// Each line names the journal's day, 15 March 2024.
std::string MadeLine(const char* szKind, const std::string& sName) {
  return std::string("Arquivo ") + szKind + " gerado. Dia 15/03/2024: " + sName + "\r\n";
}
std::string NotMadeLine(const char* szKind, const std::string& sWhy) {
  return std::string("Arquivo ") + szKind + " n\xE3o gerado. Dia 15/03/2024: " + sWhy + "\r\n";
}

// A generation by a journal object of its own, pointed at the day's folders as a caller points
// it; flags A, B, C, D as iGenerateFiles takes them.
int Generate(CFakeMfReader& reader, const char* szFlags, int bRotate, const Signer& signer = {}) {
  CFiscalJournal journal;
  CJournalDisk::Point(journal);
  journal.iSnapshotCounters();
  journal.SetMfReader(&reader);
  journal.SetDetailTapeSigner(signer);
  return journal.iGenerateFiles(kMfPath, szFlags[0] - '0', szFlags[1] - '0', szFlags[2] - '0',
                                szFlags[3] - '0', bRotate);
}

// What the data folder holds besides the printer's folder, folders marked with a trailing "/".
std::vector<std::string> Entries(const std::string& sHostFolder) {
  std::vector<stFolderEntry> entries;
  Env()->ListFolder(sHostFolder, entries);
  std::vector<std::string> names;
  for (const stFolderEntry& entry : entries) {
    if (entry.sName + "\\" != std::string(kPrinterFolder).substr(sizeof kDataFolder - 1)) {
      names.push_back(entry.sName + (entry.bIsFolder ? "/" : ""));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The journal folder holds the journal's own files and nothing of a generation. A killed
// generation's own folder is removed by the next one where the file layer removes folders of
// dead runs; the in-memory one keeps them (bKilledBefore).
void ExpectJournalFolderClean(const std::string& sHostTemp, bool bKilledBefore = false) {
  for (const std::string& sName : Entries(sHostTemp)) {
    EXPECT_TRUE(sName == "temp_ctp.dat" || sName == "temp_jornal_info.dat" || sName == "temp_ctp.rbk" ||
                sName == "temp_ctp.lck" || (bKilledBefore && sName.starts_with("run_") && sName.ends_with("/")))
        << sName;
  }
}

// Appends a line standing for the signature, through the file layer, as the signer does.
int FakeSign(const std::string& sHost) {
  auto pFile = Env()->OpenFile(sHost, kOpenRead | kOpenWrite);
  if (!pFile) return 1;
  static const std::string kLine = "EAD0123456789ABCDEF\r\n";
  const int64_t llSize = pFile->Size();
  return llSize >= 0 && pFile->WriteAt(kLine.data(), kLine.size(), static_cast<uint64_t>(llSize)) ==
                            static_cast<int64_t>(kLine.size())
             ? 0
             : 1;
}

TEST(JournalDayFiles, AFolderAtTheSintegraNameCostsOnlyTheSintegraFileAndTheLogSaysSo) {
  CGeneratedDay day;
  const auto pStart = day.fs.Snapshot();
  ASSERT_EQ(0, Generate(day.reader, "1110", 0));
  const std::string sCtp = day.Output(kCtpName);
  const std::string sPaf = day.Output(kPafName);
  const std::string sSin = day.Output(kSinName);
  day.fs.Restore(pStart);

  day.fs.Write(day.OutputHost(kCtpName), "earlier Ato COTEPE");
  day.fs.MakeFolders(day.OutputHost(kSinName));
  const std::string sJournal = day.Journal();
  EXPECT_EQ(1, Generate(day.reader, "1110", 1));
  EXPECT_EQ(sCtp, day.Output(kCtpName));
  EXPECT_EQ(sPaf, day.Output(kPafName));
  EXPECT_TRUE(day.fs.IsFolder(day.OutputHost(kSinName)));
  EXPECT_EQ(MadeLine("Ato COTEPE", kCtpName) + MadeLine("PAF-ECF", kPafName) +
                NotMadeLine("Sintegra", "Nome Sintegra_15032024.txt ocupado por uma pasta"),
            day.InfoLog());
  EXPECT_EQ(1, day.LogLines("Jornada: arquivo Sintegra n\xE3o gerado. Nome Sintegra_15032024.txt ocupado por "
                            "uma pasta"));
  EXPECT_EQ(1, day.LogLines(std::string("Jornada: arquivo PAF-ECF gerado: ") + kDataFolder + "\\" + kPafName));
  // Not every file is made: the day stays in the journal for a later generation.
  EXPECT_EQ(sJournal, day.Journal());
  EXPECT_EQ((std::vector<std::string>{kCtpName, kPafName, std::string(kSinName) + "/"}),
            Entries(day.fs.Host(kDataFolder)));
  ExpectJournalFolderClean(day.fs.Host(kTempFolder));

  // The folder gone, the next generation makes the whole set and rotates the day.
  ASSERT_TRUE(day.fs.DeleteFolder(day.OutputHost(kSinName)));
  const std::string sLogBefore = day.InfoLog();
  ASSERT_EQ(0, Generate(day.reader, "1110", 1));
  EXPECT_EQ(sSin, day.Output(kSinName));
  EXPECT_EQ(day.InfoLog().substr(sLogBefore.size()).rfind("ARQUIVO COTEPE GERADO COM SUCESSO\r\n", 0), 0u);
  EXPECT_FALSE(day.fs.Exists(day.InTemp("temp_ctp.dat")));
}

// Each name part refused costs the files that carry it: a serial that cannot name a file the
// Ato COTEPE and PAF-ECF files, a PAF code the PAF-ECF file; the Sintegra name carries neither.
TEST(JournalDayFiles, ARefusedNamePartCostsTheFilesThatCarryIt) {
  constexpr char kSerialWhy[] = "Nome recusado: n\xFAmero de s\xE9rie n\xE3o tem 20 letras ou d\xEDgitos";
  constexpr char kCodeWhy[] = "Nome recusado: c\xF3" "digo do PAF-ECF n\xE3o tem 6 letras ou d\xEDgitos";
  struct {
    const char* szSerial;
    const char* szPafCode;
    std::string sLog;
  } cases[] = {
      {"KV0123456789000../45", "",
       NotMadeLine("Ato COTEPE", kSerialWhy) + NotMadeLine("PAF-ECF", kSerialWhy) + MadeLine("Sintegra", kSinName)},
      {"/KV01234567890001234", "",
       NotMadeLine("Ato COTEPE", kSerialWhy) + NotMadeLine("PAF-ECF", kSerialWhy) + MadeLine("Sintegra", kSinName)},
      {kDaySerial, "../AB1",
       MadeLine("Ato COTEPE", kCtpName) + NotMadeLine("PAF-ECF", kCodeWhy) + MadeLine("Sintegra", kSinName)},
      {kDaySerial, "AB/123",
       MadeLine("Ato COTEPE", kCtpName) + NotMadeLine("PAF-ECF", kCodeWhy) + MadeLine("Sintegra", kSinName)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.szSerial) + " " + c.szPafCode);
    CGeneratedDay day(c.szSerial);
    day.journal.iSetPafCode(c.szPafCode);
    const std::string sJournal = day.Journal();
    EXPECT_EQ(1, day.journal.iGenerateFiles(kMfPath, 1, 1, 1, 0, 1));
    EXPECT_EQ(c.sLog, day.InfoLog());
    std::vector<std::string> made = {kSinName};
    if (std::string(c.szSerial) == kDaySerial) made.insert(made.begin(), kCtpName);
    EXPECT_EQ(made, Entries(day.fs.Host(kDataFolder)));
    EXPECT_EQ(sJournal, day.Journal());
    ExpectJournalFolderClean(day.fs.Host(kTempFolder));
  }
}

// The host's file system: what stands at the Sintegra name is looked at, never followed, and
// left as it was; another user's file is seen through a view of the file layer that shows the
// name as another user's (a test does not run as two users).
class COtherUsersName : public CForwardingEnv {
 public:
  COtherUsersName(CEnv& inner, std::string sHost) : CForwardingEnv(inner), m_sHost(std::move(sHost)) {}
  bool LookAtName(const std::string& sPath, stNameInfo& info) override {
    const bool b = Inner().LookAtName(sPath, info);
    if (sPath == m_sHost) info.bOwn = false;
    return b;
  }
  bool IsOwnPlainFile(const std::string& sPath) override {
    return sPath != m_sHost && Inner().IsOwnPlainFile(sPath);
  }

 private:
  std::string m_sHost;
};

TEST(JournalDayFiles, ALinkAFifoOrAnotherUsersFileAtANameIsLeftAndCostsOnlyThatFile) {
  CGeneratedDay day;
  ASSERT_EQ(0, Generate(day.reader, "1110", 0));
  const std::string sCtp = day.Output(kCtpName);
  const std::string sPaf = day.Output(kPafName);
  enum eBlocker { kLink, kFifo, kOtherUsers };
  struct {
    eBlocker eKind;
    const char* szWhy;
  } cases[] = {
      {kLink, "Nome Sintegra_15032024.txt ocupado por um link ou arquivo especial"},
      {kFifo, "Nome Sintegra_15032024.txt ocupado por um link ou arquivo especial"},
      {kOtherUsers, "Nome Sintegra_15032024.txt ocupado por arquivo de outro usu\xE1rio"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhy);
    CHostJournalDay host(day);
    const std::string sName = host.env.Host(std::string(kDataFolder) + kSinName);
    const std::string sVictim = host.env.Host("\\victim.txt");
    WriteFileBytes(sVictim, "a file the link leads to");
    switch (c.eKind) {
      case kLink:
        ASSERT_EQ(::symlink(sVictim.c_str(), sName.c_str()), 0);
        break;
      case kFifo:
        ASSERT_EQ(::mkfifo(sName.c_str(), 0600), 0);
        break;
      case kOtherUsers:
        WriteFileBytes(sName, "another user's Sintegra file");
        break;
    }
    COtherUsersName view(host.env, c.eKind == kOtherUsers ? sName : std::string());
    CScopedEnv scope(&view);
    CFakeMfReader reader{{{"1800", 1071}, {"0700", 136}, {"CANC", 789}}};
    EXPECT_EQ(1, Generate(reader, "1110", 0));
    EXPECT_EQ(sCtp, host.Output(kCtpName));
    EXPECT_EQ(sPaf, host.Output(kPafName));
    struct stat st;
    ASSERT_EQ(::lstat(sName.c_str(), &st), 0);
    EXPECT_EQ(c.eKind == kLink, S_ISLNK(st.st_mode));
    EXPECT_EQ(c.eKind == kFifo, S_ISFIFO(st.st_mode));
    if (c.eKind == kOtherUsers) {
      EXPECT_EQ("another user's Sintegra file", ReadFileBytes(sName));
    }
    EXPECT_EQ("a file the link leads to", ReadFileBytes(sVictim));
    EXPECT_EQ(MadeLine("Ato COTEPE", kCtpName) + MadeLine("PAF-ECF", kPafName) + NotMadeLine("Sintegra", c.szWhy),
              ReadFileBytes(host.env.Host(std::string(kPrinterFolder) + "temp_ctp.log")));
    EXPECT_EQ((std::vector<std::string>{kCtpName, kPafName, kSinName}), Entries(host.env.Host(kDataFolder)));
  }
}

// A power cut after every change of a generation's naming (and now and then while it writes its
// outputs), found as the disk keeps only what was synced or with the last write torn: each name
// holds the earlier file or the new one, whole. The user then moves one file away and a
// generation fails to write: nothing comes back under that name. The next good generation
// leaves exactly its set, and nothing of the killed one.
void ExpectEveryCutLeavesWholeFiles(const char* szFlags, const std::vector<std::string>& names,
                                    const Signer& signer) {
  CGeneratedDay day;
  for (const std::string& sName : names) day.fs.Write(day.OutputHost(sName), "earlier " + sName);
  const auto pStart = day.fs.Snapshot();
  const int64_t llBase = day.fs.Events();
  ASSERT_EQ(0, Generate(day.reader, szFlags, 0, signer));
  const int64_t llChanges = day.fs.Events() - llBase;
  std::map<std::string, std::string> fresh;
  for (const std::string& sName : names) fresh[sName] = day.Output(sName);
  if (signer) {
    EXPECT_NE(fresh[names[0]].find("EAD0123456789ABCDEF\r\n"), std::string::npos);
  }
  const std::string sTrace = day.fs.EventTrace();
  const std::string sHostData = day.fs.Host(kDataFolder);
  const std::string sMoved = day.fs.Host("\\moved away");
  auto line = [&](int64_t k) {
    const size_t nLine = sTrace.find(std::to_string(llBase + k) + ": ");
    return sTrace.substr(nLine, sTrace.find('\n', nLine) - nLine);
  };
  // Every change from the first temporary beside a final name on; before it the outputs are
  // written in the generation's own folder, where a cut now and then stands for the rest.
  int64_t llNaming = 1;
  while (llNaming <= llChanges && line(llNaming).find("create " + sHostData + names[0] + ".") == std::string::npos) {
    ++llNaming;
  }
  ASSERT_LE(llNaming, llChanges);
  for (int64_t k = 1; k <= llChanges; ++k) {
    if (k < llNaming && k % 16 != 1) continue;
    for (ePowerCut eVariant : {ePowerCut::kSyncedOnly, ePowerCut::kTornLastWrite}) {
      SCOPED_TRACE("cut after " + line(k) +
                   (eVariant == ePowerCut::kSyncedOnly ? ", synced only" : ", torn last write"));
      day.fs.Restore(pStart);
      day.fs.CutPowerAfter(llBase + k);
      Generate(day.reader, szFlags, 0, signer);
      ASSERT_TRUE(day.fs.PowerIsCut());
      day.fs.Restart(eVariant, 1);
      for (const std::string& sName : names) {
        const std::string sFound = day.Output(sName);
        EXPECT_TRUE(sFound == "earlier " + sName || sFound == fresh[sName]) << sName << ": " << sFound;
      }

      if (eVariant == ePowerCut::kSyncedOnly) {
        std::map<std::string, std::string> kept;
        for (const std::string& sName : names) kept[sName] = day.Output(sName);
        ASSERT_TRUE(day.fs.RenameFile(day.OutputHost(names[0]), sMoved));
        day.fs.FailCreateIn(sHostData);
        EXPECT_EQ(1, Generate(day.reader, szFlags, 0, signer));
        day.fs.FailCreateIn("");
        EXPECT_FALSE(day.bHasOutput(names[0]));
        for (size_t i = 1; i < names.size(); ++i) EXPECT_EQ(kept[names[i]], day.Output(names[i])) << names[i];
      }

      ASSERT_EQ(0, Generate(day.reader, szFlags, 0, signer));
      std::vector<std::string> expected = names;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(expected, Entries(sHostData));
      for (const std::string& sName : names) EXPECT_EQ(fresh[sName], day.Output(sName)) << sName;
      ExpectJournalFolderClean(day.fs.Host(kTempFolder), true);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(JournalDayFiles, APowerCutAtAnyStepLeavesWholeFilesAndTheNextGenerationItsSet) {
  {
    SCOPED_TRACE("the Ato COTEPE, PAF-ECF and Sintegra files");
    ExpectEveryCutLeavesWholeFiles("1110", {kCtpName, kPafName, kSinName}, {});
  }
  {
    SCOPED_TRACE("the detail tape's file, signed");
    ExpectEveryCutLeavesWholeFiles("0001", {kTxtName}, FakeSign);
  }
}

}  // namespace
}  // namespace norvane::test
