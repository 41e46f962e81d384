// The regulatory names of the day's files and their moves from the journal folder into the
// output folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "journal/fiscal_journal.h"
#include "journal/journal_test_support.h"
#include "journal/output_names.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Checks how the three output names are built from serial, PAF code and day, which parts are
// refused, and how the rename methods use those names. The first two tests call the name functions
// directly, with no disk. The others use COutputDisk, whose journal header supplies serial and day
// and whose journal folder holds one output of each kind. A rename succeeds with 0 and moves its
// file, or returns 1 and leaves the output folder as it was.
constexpr char kSerial[] = "BE091234567890012345";

// The COTEPE name is KO0, the serial's last five characters, then one character each for day,
// month and year since 2000, counting 0 to 9 and then A to Z: 15 March 2024 gives F, 3, O. The PAF
// name puts the six-character code in place of the serial's first six and appends the day as
// DDMMYYYY. Without a code, empty or null, the serial stays whole.
TEST(JournalOutputNames, NamesAreFormedFromTheSerialThePafCodeAndTheDay) {
  struct {
    const char* szSerial;
    const char* szPafCode;
    const char* szDate;
    const char* szCotepe;
    const char* szCotepeTxt;
    const char* szPaf;
    const char* szSintegra;
  } cases[] = {
      {kSerial, "ABC123", "20240315", "KO012345.F3O", "KO012345.F3O.TXT",
       "ABC1233456789001234515032024.txt", "Sintegra_15032024.txt"},
      {kSerial, "", "20240315", "KO012345.F3O", "KO012345.F3O.TXT",
       "BE09123456789001234515032024.txt", "Sintegra_15032024.txt"},
      // The last day with a code of its own for every part, and the first of the century.
      {"abcdefghijklmnopqrst", "x1y2z3", "20351231", "KO0pqrst.VCZ", "KO0pqrst.VCZ.TXT",
       "x1y2z3ghijklmnopqrst31122035.txt", "Sintegra_31122035.txt"},
      {kSerial, nullptr, "20000109", "KO012345.910", "KO012345.910.TXT",
       "BE09123456789001234509012000.txt", "Sintegra_09012000.txt"},
  };
  for (const auto& c : cases) {
    std::string sName, sWhy;
    ASSERT_TRUE(bCotepeOutputName(c.szSerial, c.szDate, false, sName, sWhy)) << sWhy;
    EXPECT_EQ(c.szCotepe, sName);
    ASSERT_TRUE(bCotepeOutputName(c.szSerial, c.szDate, true, sName, sWhy)) << sWhy;
    EXPECT_EQ(c.szCotepeTxt, sName);
    ASSERT_TRUE(bPafOutputName(c.szSerial, c.szPafCode, c.szDate, sName, sWhy)) << sWhy;
    EXPECT_EQ(c.szPaf, sName);
    ASSERT_TRUE(bSintegraOutputName(c.szDate, sName, sWhy)) << sWhy;
    EXPECT_EQ(c.szSintegra, sName);
  }
}

// Each name is refused only for the parts it uses: COTEPE for serial and day, PAF for serial, code
// and day, Sintegra for the day alone. The serials with a bad character are still 20 long, so it
// is the character that refuses them. From 2036 the year has no letter left after Z, yet the PAF
// name still works because it writes the year in full.
TEST(JournalOutputNames, APartThatIsNotLettersAndDigitsOrNoDayIsRefused) {
  struct {
    const char* szSerial;
    const char* szPafCode;
    const char* szDate;
    bool bCotepe, bPaf, bSintegra;  // accepted
  } cases[] = {
      {"BE0912345678900../12", "", "20240315", false, false, true},
      {"BE09123456789001/345", "", "20240315", false, false, true},
      {"BE09123456789\xC7" "012345", "", "20240315", false, false, true},
      {"BE0912345678901234", "", "20240315", false, false, true},       // 18 characters
      {"BE0912345678900123456", "", "20240315", false, false, true},    // 21 characters
      {kSerial, "../ABC", "20240315", true, false, true},
      {kSerial, "AB/123", "20240315", true, false, true},
      {kSerial, "ABC12", "20240315", true, false, true},
      {kSerial, "ABC\xE9" "12", "20240315", true, false, true},
      // The year 2036 would give "[" (and later years "\" and beyond).
      {kSerial, "", "20360101", false, true, true},
      {kSerial, "", "20690101", false, true, true},
      {kSerial, "", "", false, false, false},
      {kSerial, "", "2024031", false, false, false},
      {kSerial, "", "20240230", false, false, false},
      {kSerial, "", "2024/315", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.szSerial) + " " + c.szPafCode + " " + c.szDate);
    // One reason per call, so that a refusal of one name cannot pass for a reason given by
    // another.
    std::string sName, asWhy[3];
    EXPECT_EQ(c.bCotepe, bCotepeOutputName(c.szSerial, c.szDate, true, sName, asWhy[0]));
    EXPECT_EQ(c.bPaf, bPafOutputName(c.szSerial, c.szPafCode, c.szDate, sName, asWhy[1]));
    EXPECT_EQ(c.bSintegra, bSintegraOutputName(c.szDate, sName, asWhy[2]));
    // A refusal says why.
    EXPECT_EQ(c.bCotepe, asWhy[0].empty());
    EXPECT_EQ(c.bPaf, asWhy[1].empty());
    EXPECT_EQ(c.bSintegra, asWhy[2].empty());
  }
}

// A journal of 15 March 2024 whose generator outputs lie in the journal folder.
class COutputDisk : public CJournalDisk {
 public:
  // The header is read before serial and day are set, so that writing it back keeps its other
  // fields. Each output's text is "new" plus its suffix, which lets a test tell which file arrived
  // under a name.
  explicit COutputDisk(const char* szSerial = kSerial) {
    CaptureLog();
    Point(journal);
    journal.ReadHeader();
    std::snprintf(journal.stHeader.szSerial, sizeof journal.stHeader.szSerial, "%s", szSerial);
    std::strcpy(journal.stHeader.szDayDate, "20240315");
    journal.WriteHeader();
    journal.BuildOutputPrefix(szPrefix, sizeof szPrefix);
    for (const char* szSuffix : {"_CTP.txt", "_PAF.txt", "_SIN.txt"}) {
      fs.Write(fs.Host(std::string(szPrefix) + szSuffix), std::string("new") + szSuffix);
    }
  }
  // Host path of a file in the output folder, given its bare name.
  std::string InOutput(const std::string& sName) const { return fs.Host(kDataFolder + sName); }

  CFiscalJournal journal;
  char szPrefix[kPathTextSize] = {};
};

TEST(JournalOutputFiles, OutputsMoveIntoTheOutputFolderReplacingEarlierFilesAndNamesAreKept) {
  COutputDisk disk;
  // The folders as the journal keeps them: the frame's text with a backslash appended.
  EXPECT_EQ(std::string(kTempFolder) + "\\temp_mfd_ind_docs", disk.szPrefix);
  // A buffer too small gets the prefix cut to fit: seven characters and the terminator in eight
  // bytes.
  char szShort[8];
  disk.journal.BuildOutputPrefix(szShort, sizeof szShort);
  EXPECT_STREQ("\\CF\\Kor", szShort);
  disk.fs.Write(disk.InOutput("KO012345.F3O.TXT"), "earlier");
  // Needed before the PAF rename, which takes the code from the journal and not as an argument.
  disk.journal.iSetPafCode("ABC123");

  EXPECT_EQ(0, disk.journal.iRenameCotepeFile(disk.szPrefix, 1));
  EXPECT_EQ(0, disk.journal.iRenamePafFile(disk.szPrefix));
  EXPECT_EQ(0, disk.journal.iRenameSintegraFile(disk.szPrefix));

  EXPECT_EQ("new_CTP.txt", disk.fs.Read(disk.InOutput("KO012345.F3O.TXT")));
  EXPECT_EQ("new_PAF.txt", disk.fs.Read(disk.InOutput("ABC1233456789001234515032024.txt")));
  EXPECT_EQ("new_SIN.txt", disk.fs.Read(disk.InOutput("Sintegra_15032024.txt")));
  // The kept path has a backslash more than InOutput puts before the name, but both lead to the
  // same file.
  EXPECT_EQ(std::string(kDataFolder) + "\\KO012345.F3O.TXT", disk.journal.szFinalCotepeFile());
  EXPECT_EQ(std::string(kDataFolder) + "\\ABC1233456789001234515032024.txt",
            disk.journal.szFinalPafName);
  // The outputs are moved, not copied: nothing with their prefix stays behind.
  for (const std::string& sName : disk.fs.Files(disk.fs.Host(kTempFolder))) {
    EXPECT_EQ(std::string::npos, sName.find("temp_mfd_ind_docs")) << sName;
  }
}

TEST(JournalOutputFiles, AMissingOutputOrAFailedRenameLeavesTheEarlierFileAndNoName) {
  COutputDisk disk;
  disk.fs.Write(disk.InOutput("KO012345.F3O"), "earlier");
  // Fails one rename only, so the same call can succeed further down. The output must survive the
  // failure for that.
  disk.fs.FailNextRename();
  EXPECT_EQ(1, disk.journal.iRenameCotepeFile(disk.szPrefix, 0));
  EXPECT_EQ("earlier", disk.fs.Read(disk.InOutput("KO012345.F3O")));
  EXPECT_STREQ("", disk.journal.szFinalCotepeFile());

  // Moved now; a second move finds no output, keeps the file and clears the name.
  EXPECT_EQ(0, disk.journal.iRenameCotepeFile(disk.szPrefix, 0));
  EXPECT_EQ(1, disk.journal.iRenameCotepeFile(disk.szPrefix, 0));
  EXPECT_EQ("new_CTP.txt", disk.fs.Read(disk.InOutput("KO012345.F3O")));
  EXPECT_STREQ("", disk.journal.szFinalCotepeFile());
  EXPECT_EQ(1, disk.LogLines("Jornada: arquivo Ato COTEPE n\xE3o gerado. Arquivo tempor\xE1rio n\xE3o "
                             "renomeado para KO012345.F3O"));
  EXPECT_EQ(1, disk.LogLines("temp_mfd_ind_docs_CTP.txt do gerador ausente"));
  // Neither failure left a temporary beside the name.
  EXPECT_EQ((std::vector<std::string>{"KO012345.F3O"}), disk.fs.Files(disk.fs.Host(kDataFolder)));
}

// Every bad serial here has 20 characters and every bad code six, so the length check alone would
// let them through.
TEST(JournalOutputFiles, ARefusedNamePartMovesNothingAnywhere) {
  struct {
    const char* szSerial;
    const char* szPafCode;
  } cases[] = {{"../../../../etc/x123", ""}, {"BE09123456789/012345", ""},
               {kSerial, "../x/."}, {kSerial, "/ABCDE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.szSerial) + " " + c.szPafCode);
    COutputDisk disk(c.szSerial);
    disk.journal.iSetPafCode(c.szPafCode);
    // Kept in the order output, printer and journal folder, which the indexes below rely on.
    const std::vector<std::string> before[] = {disk.fs.Files(disk.fs.Host(kDataFolder)),
                                               disk.fs.Files(disk.fs.Host(kPrinterFolder)),
                                               disk.fs.Files(disk.fs.Host(kTempFolder))};
    const bool bSerialBad = std::strcmp(c.szSerial, kSerial) != 0;
    // The COTEPE name does not use the PAF code, so with a good serial that file still moves and
    // only the PAF file is refused.
    EXPECT_EQ(bSerialBad ? 1 : 0, disk.journal.iRenameCotepeFile(disk.szPrefix, 1));
    EXPECT_EQ(1, disk.journal.iRenamePafFile(disk.szPrefix));
    EXPECT_STREQ("", disk.journal.szFinalPafName);
    EXPECT_EQ(before[1], disk.fs.Files(disk.fs.Host(kPrinterFolder)));
    // A refused output stays where the generator left it, with its text unchanged.
    EXPECT_EQ("new_PAF.txt", disk.fs.Read(disk.fs.Host(std::string(disk.szPrefix) + "_PAF.txt")));
    // With a good serial the COTEPE move changes both folders, so they can be compared only when
    // the serial is bad.
    if (bSerialBad) {
      EXPECT_EQ(before[0], disk.fs.Files(disk.fs.Host(kDataFolder)));
      EXPECT_EQ(before[2], disk.fs.Files(disk.fs.Host(kTempFolder)));
    }
    // One line per refused name: both names for a bad serial, the PAF name alone for a bad code.
    EXPECT_EQ(bSerialBad ? 2 : 1, disk.LogLines("n\xE3o gerado. Nome recusado: "));
  }
}

}  // namespace
}  // namespace norvane::test
