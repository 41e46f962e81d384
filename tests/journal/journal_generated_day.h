// Recorded days ready for their generation, shared by the generation tests: where the files land
// and what the logs say, and the landed day script with a fake fiscal-memory reader installed.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_day_script.h"
#include "journal/journal_test_support.h"
#include "support/fake_env.h"
#include "support/fake_mf_reader.h"
#include "support/journal_day_builder.h"
#include "support/regcheck/regcheck.h"

namespace norvane::test {

inline constexpr char kDaySerial[] = "KV012345678900012345";
inline constexpr char kMfPath[] = "\\CF\\Korva\\Norvane\\DataFiles\\mf.bin";
inline constexpr char kCtpName[] = "KO012345.F3O";
inline constexpr char kPafName[] = "KV01234567890001234515032024.txt";
inline constexpr char kSinName[] = "Sintegra_15032024.txt";

// A journal disk whose day is generated: where the files land and what the logs say.
class CDayOnDisk : public CJournalDisk {
 public:
  std::string OutputHost(const std::string& sName) const { return fs.Host(kDataFolder + sName); }
  std::string Output(const std::string& sName) const { return fs.Read(OutputHost(sName)); }
  bool bHasOutput(const std::string& sName) { return fs.Exists(OutputHost(sName)); }
  std::string InfoLog() const { return fs.Read(InPrinter("temp_ctp.log")); }
  std::string OutputLog() const { return Output("temp_ctp.log"); }
  // Nothing of the generator or of a fiscal-memory split is left in the journal folder.
  void ExpectNoTemporaryFile() const {
    for (const std::string& sName : fs.Files(fs.Host(kTempFolder))) {
      EXPECT_TRUE(sName == "temp_ctp.dat" || sName == "temp_jornal_info.dat" ||
                  sName == "temp_ctp.rbk" || sName == "temp_ctp.lck")
          << sName;
    }
  }
  std::vector<std::string> AllFiles() const {
    std::vector<std::string> all;
    for (const char* szFolder : {kDataFolder, kPrinterFolder, kTempFolder}) {
      for (const std::string& s : fs.Files(fs.Host(szFolder))) all.push_back(szFolder + s);
    }
    return all;
  }
};

// The landed day script recorded, with a serial of the printer's 20 characters, the counter
// copy taken from the header and the fake fiscal-memory reader installed.
class CGeneratedDay : public CDayOnDisk {
 public:
  explicit CGeneratedDay(const char* szSerial = kDaySerial) {
    CaptureLog();
    CJournalDayBuilder day(fs, InTemp("temp_ctp.dat"), CJournalDisk::Point);
    AddFiscalDay(day);
    day.Record();
    Point(journal);
    journal.ReadHeader();
    std::snprintf(journal.stHeader.szSerial, sizeof journal.stHeader.szSerial, "%s", szSerial);
    journal.WriteHeader();
    journal.iSnapshotCounters();
    journal.SetMfReader(&reader);
  }

  CFakeMfReader reader{{{"1800", 1071}, {"0700", 136}, {"CANC", 789}}};
  CFiscalJournal journal;
};

// A journal folder on the host's disk, made from the in-memory day: the same journal, tag and
// mask, so that the same generation runs on it.
class CHostJournalDay {
 public:
  explicit CHostJournalDay(const CGeneratedDay& day) {
    // The folders one by one: CreateFolder makes one level.
    for (const std::string& sPath : {std::string("\\CF"), std::string("\\CF\\Korva"),
                                     std::string("\\CF\\Korva\\Norvane"), std::string(kDataFolder),
                                     std::string(kPrinterFolder), std::string(kTempFolder), std::string("\\keys")}) {
      Env()->CreateFolder(env.Host(sPath), 0700);
    }
    for (const char* szName : {"temp_ctp.dat", "temp_jornal_info.dat"}) {
      WriteFileBytes(InTemp(szName), day.fs.Read(day.InTemp(szName)));
    }
    WriteFileBytes(env.Host("\\keys\\journal.mask"), TestMask());
    ::chmod(env.Host("\\keys\\journal.mask").c_str(), 0600);
  }
  std::string InTemp(const std::string& sName) const { return env.Host(kTempFolder + sName); }
  std::string Output(const std::string& sName) const { return ReadFileBytes(env.Host(kDataFolder + sName)); }
  // What stands in the journal folder, by name, with whether it is a folder.
  std::map<std::string, bool> TempNames() const {
    std::map<std::string, bool> names;
    std::vector<stFolderEntry> entries;
    Env()->ListFolder(env.Host(kTempFolder), entries);
    for (const stFolderEntry& entry : entries) names[entry.sName] = entry.bIsFolder;
    return names;
  }

  CFakeEnv env;

 private:
  CScopedEnv m_scope{&env};
};

inline std::vector<std::string> Texts(const regcheck::stCheckResult& result, const char* szRegister,
                                      const char* szField) {
  std::vector<std::string> texts;
  for (const regcheck::stRecord* p : result.Records(szRegister))
    texts.push_back(p->Trimmed(szField));
  return texts;
}

}  // namespace norvane::test
