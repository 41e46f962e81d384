// The Ato COTEPE splitter on the in-memory disk: hand-made inputs whose routing is known line by
// line, files written by the Ato COTEPE writer read back through the checker, and the failures.
#include "writers/cotepe_splitter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/cotepe_documents_feed.h"
#include "support/fiscal_run_scenario.h"
#include "support/regcheck/regcheck.h"
#include "support/regulatory_records_builder.h"
#include "writers/cotepe_split_lines.h"
#include "writers/cotepe_writer.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using namespace test::split_lines;

// A malformed register line of nLen characters, zeros after "Enn", with text put in by
// position.
struct CLine {
  // The line without its CR LF, which Join adds.
  std::string s;
  // nLen counts the whole line, "Enn" included, and must be at least 3: nLen - 3 is unsigned and
  // would wrap.
  CLine(int iType, size_t nLen) {
    char sz[8];
    std::snprintf(sz, sizeof sz, "E%02d", iType);
    s = sz + std::string(nLen - 3, '0');
  }
  // iFrom counts from 1, as the layout's columns do. The text replaces as many characters as it
  // has, so the length stays the same as long as it ends within the line: Put(47, "12AB56")
  // overwrites characters 47 to 52. Returning the object lets a case take .s straight after.
  CLine& Put(size_t iFrom, const std::string& sText) {
    s.replace(iFrom - 1, sText.size(), sText);
    return *this;
  }
};

// The register types of a file's lines ("AD" for the signature).
std::vector<std::string> Types(const std::string& sFile) {
  // Skips the first letter of each line and keeps the next two characters, so "E14" gives "14". A
  // file ending in CR LF yields no extra empty entry, because nPos then equals the size.
  std::vector<std::string> types;
  size_t nPos = 0;
  while (nPos < sFile.size()) {
    size_t nEnd = sFile.find("\r\n", nPos);
    // A last line without CR LF, such as a signature, still counts; nPos then moves past the end
    // and stops the loop.
    if (nEnd == std::string::npos) nEnd = sFile.size();
    types.push_back(sFile.substr(nPos + 1, 2));
    nPos = nEnd + 2;
  }
  return types;
}
// Appends both ends of the range to a copy of v: Range({"01", "02"}, 5, 7) gives 01, 02, 05, 06,
// 07. With a range of fillers it states that each of those types occurs exactly once and in order.
std::vector<std::string> Range(std::vector<std::string> v, int iFrom, int iTo) {
  for (int i = iFrom; i <= iTo; ++i) {
    char sz[4];
    std::snprintf(sz, sizeof sz, "%02d", i);
    v.push_back(sz);
  }
  return v;
}

// GoogleTest builds this fixture anew for each test, so files, log and naming mode do not carry
// over from one test to the next. Tests write an input to the disk, run the splitter and read the
// pieces back by the same backslash paths, which Host turns into the disk's own.
class CotepeSplitterTest : public ::testing::Test {
 protected:
  std::string Host(const std::string& s) const { return disk.fs.Host(s); }
  std::string Read(const std::string& s) const { return disk.fs.Read(Host(s)); }
  std::vector<std::string> OutFiles() const { return disk.fs.Files(Host("\\out")); }
  test::CWriterDisk disk;
  CCotepeSplitter splitter;
};

// Document lines go to the first reduction whose closing COO is not below theirs. With closings at
// 100, 200 and 300, COO 50 and COO 100 go to reduction 12, 150 to 13, and 250 and 260 to 14. E13,
// E17 and E18 carry a CRZ and go by that, wherever they stand in the input.
TEST_F(CotepeSplitterTest, ReductionsGetTheirOwnDocumentsFillersAndARewrittenE01) {
  // E13 and E17 name reduction 13, E18 names 12 although it comes after 14's documents.
  const std::string e12 = E12(12, 100, "20240110"), e12b = E12(13, 200, "20240111"),
                    e12c = E12(14, 300, "20240112"), e13 = ByCrz(13, 13), e17 = ByCrz(17, 13),
                    e18 = ByCrz(18, 12), e14Before = E14(50), e14In13 = E14(150),
                    e14After = E14(350), e16Z = E16(100, "RZ"), e16In14 = E16(250, "LX"),
                    e19 = ByCoo(19, 260);
  const std::string sInput =
      Join({E01("TDM", 1), E02(), E04(), e12, e12b, e12c, e13, e14Before, e14In13, e14After, e16Z,
            e16In14, e17, e18, e19});
  ASSERT_EQ(Findings(sInput, false), "");
  disk.fs.Write(Host("\\out\\ABC_CTP.txt"), sInput + "EAD0123456789");
  ASSERT_EQ(splitter.iSplit("\\out\\ABC_CTP.txt"), 0) << disk.LogText();
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"ABC_CTP._0012.txt", "ABC_CTP._0013.txt",
                                                  "ABC_CTP._0014.txt", "ABC_CTP.txt"}));

  struct {
    const char* szName;
    int iCrz;
    const char* szDate;
    std::vector<std::string> lines;  // beyond E01, E02 and E04, in order
  } expected[] = {
      {"\\out\\ABC_CTP._0012.txt", 12, "20240110", {e12, e14Before, e16Z, e18}},
      {"\\out\\ABC_CTP._0013.txt", 13, "20240111", {e12b, e13, e14In13, e17}},
      {"\\out\\ABC_CTP._0014.txt", 14, "20240112", {e12c, e16In14, e19}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.szName);
    std::string sFile = Read(e.szName);
    EXPECT_EQ(Findings(sFile, true), "");
    // Each type from 05 to 21 appears once, as a real line or as a filler. In the piece of
    // reduction 12 the E12, E14, E16 and E18 are real and the other thirteen are fillers.
    EXPECT_EQ(Types(sFile), Range({"01", "02", "04"}, 5, 21));
    char szCrz[8];
    std::snprintf(szCrz, sizeof szCrz, "%06d", e.iCrz);
    std::string sE01 = E01("TDM", 1);
    // Counting from 0, the E01 holds its first and last CRZ at 115 to 126 and its first and last
    // date at 127 to 142. A piece covers one reduction, so both CRZ fields get the same number and
    // both dates the same day; the rest must come through unchanged.
    std::string sExpectedE01 = sE01.substr(0, 115) + szCrz + szCrz + e.szDate + e.szDate +
                               sE01.substr(143, 25) + "\r\n";
    EXPECT_EQ(sFile.substr(0, sExpectedE01.size()), sExpectedE01);
    size_t nPos = 0;
    for (const auto& l : e.lines) {
      // Each search starts at the previous match, so the lines must also stand in this order. The
      // CR LF on both sides rules out a match inside a longer line, and one missing line makes the
      // later searches fail too.
      nPos = sFile.find("\r\n" + l + "\r\n", nPos);
      EXPECT_NE(nPos, std::string::npos) << l.substr(0, 3);
    }
    // COO 350 comes after the last closing, 300, so this coupon belongs to no reduction: it is
    // left out and the split still succeeds.
    EXPECT_EQ(sFile.find(e14After), std::string::npos);
    EXPECT_EQ(sFile.find("EAD"), std::string::npos);
    EXPECT_EQ(sFile.substr(sFile.size() - 2), "\r\n");
  }
  // From E16 to E19: an E17 and an E18 filler, "Enn", the E02's characters 4 to 44 and the
  // type's zeros and blanks.
  const std::string sTail = std::string(8, '0') + std::string(15, ' ') + std::string(13, '0');
  EXPECT_NE(Read("\\out\\ABC_CTP._0014.txt")
                .find("\r\n" + e16In14 + "\r\nE17" + Head() + sTail + "\r\nE18" + Head() + sTail +
                      "\r\n" + e19 + "\r\n"),
            std::string::npos);
  // Nothing but the outputs and the input is left behind.
  EXPECT_EQ(disk.fs.Files(Host("\\out")).size(), 4u);
}

TEST_F(CotepeSplitterTest, Version2ReadsItsOwnColumnsAndEndsWithTheE22Lines) {
  // COO 1234567 has seven digits, too many for the six columns of version 1, so reading the
  // version-2 file by the wrong widths would misplace it. It lies below the closing COO 1234570
  // and belongs to reduction 3.
  const std::string e22 = E22(), e15 = ByCoo(15, 1234567, 2);
  disk.fs.Write(Host("\\out\\v2.txt"),
                Join({E01("TDM", 2), E02(), E12(3, 1234570, "20300102", 2),
                      E14(1234560, "20300102", 2), e22, e15}));
  ASSERT_EQ(splitter.iSplit("\\out\\v2.txt"), 0) << disk.LogText();
  std::string sFile = Read("\\out\\v2._0003.txt");
  EXPECT_EQ(Findings(sFile, true), "");
  // The input has no E04 and none is filled in. The E22 stood before the E15 in the input but must
  // come last here.
  EXPECT_EQ(Types(sFile), Range({"01", "02"}, 5, 22));
  EXPECT_NE(sFile.find(e15), std::string::npos);
  EXPECT_EQ(sFile.substr(sFile.size() - e22.size() - 2), e22 + "\r\n");
  // Version-2 filler lengths: E16 of 3 + 41 + 55 characters.
  size_t nE16 = sFile.find("\r\nE16");
  ASSERT_NE(nE16, std::string::npos);
  // nE16 points at the CR before the line, so two characters are skipped in the search and taken
  // off the length. With version-1 counters, three columns narrower in each of three fields, the
  // filler would be 90 characters long.
  EXPECT_EQ(sFile.find("\r\n", nE16 + 2) - nE16 - 2, 99u);
}

// This input has no E12, so the E16 lines marked RZ supply both the CRZ and the closing COO.
// Coupon 5 and closing 20 make piece 7, reading 25 and closing 30 make piece 8, and closing 40
// stands alone in piece 9.
TEST_F(CotepeSplitterTest, ADetailTapeFileIsCutByItsZReductionDocuments) {
  // Reduction 7 closes at COO 20, 8 at 30, 9 at 40: dates from a coupon, an X reading, none.
  const std::string e14 = E14(5, "20240301"), e16Z7 = E16(20, "RZ", 7),
                    e16X = E16(25, "LX", 0, "20240302"), e16Z8 = E16(30, "RZ", 8),
                    e16Z9 = E16(40, "RZ", 9);
  const std::string sInput = Join({E01("MFD", 1), E02(), e14, e16Z7, e16X, e16Z8, e16Z9});
  ASSERT_EQ(Findings(sInput, false), "");
  disk.fs.Write(Host("\\out\\tape.txt"), sInput);
  ASSERT_EQ(splitter.iSplit("\\out\\tape.txt"), 0) << disk.LogText();
  struct {
    const char* szName;
    std::string sDates;
    std::vector<std::string> lines;  // beyond E01 and E02, in order
    std::vector<std::string> types;
  } expected[] = {
      {"\\out\\tape._0007.txt", "2024030120240301", {e14, e16Z7},
       Range({"01", "02", "14"}, 15, 21)},
      {"\\out\\tape._0008.txt", "2024030220240302", {e16X, e16Z8},
       Range({"01", "02", "15", "16", "16"}, 17, 21)},
      {"\\out\\tape._0009.txt", std::string(16, ' '), {e16Z9},
       Range({"01", "02", "15", "16"}, 17, 21)},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.szName);
    std::string sFile = Read(e.szName);
    EXPECT_EQ(Findings(sFile, true), "");
    // Both date fields of the E01. The RZ lines carry the default date 20240101, yet it must not
    // appear: piece 7 takes its coupon's date, piece 8 that of the LX reading, and piece 9, with
    // only an RZ line, gets sixteen blanks.
    EXPECT_EQ(sFile.substr(127, 16), e.sDates);
    // Unlike the pieces cut by E12, these get no fillers for types 04 to 13, nor for a missing
    // E14: piece 8 goes from 02 straight to 15. It has two 16 entries, the reading and the
    // closing.
    EXPECT_EQ(Types(sFile), e.types);
    size_t nPos = 0;
    for (const auto& l : e.lines) {
      nPos = sFile.find("\r\n" + l + "\r\n", nPos);
      EXPECT_NE(nPos, std::string::npos) << l.substr(0, 3);
    }
  }
}

// All four reductions share serial and date and differ in CRZ, which does not enter the mode-1
// name. The first takes the plain name and the next ones _01, _02 and _03, the last of them coming
// from the second input.
TEST_F(CotepeSplitterTest, ModeOneNamesCarryARepeatCountAcrossSplits) {
  disk.fs.Write(Host("\\out\\a.txt"),
                Join({E01("TDM", 1), E02(), E12(1, 10, "20351231"), E12(2, 20, "20351231"),
                      E12(3, 30, "20351231")}));
  disk.fs.Write(Host("\\out\\b.txt"), Join({E01("TDM", 1), E02(), E12(4, 40, "20351231")}));
  splitter.SetNamingMode(1);
  ASSERT_EQ(splitter.iSplit("\\out\\a.txt"), 0) << disk.LogText();
  ASSERT_EQ(splitter.iSplit("\\out\\b.txt"), 0) << disk.LogText();
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"KO0ABCDE.VCZ", "KO0ABCDE.VCZ_01",
                                                  "KO0ABCDE.VCZ_02", "KO0ABCDE.VCZ_03", "a.txt",
                                                  "b.txt"}));
  for (const char* szName :
       {"KO0ABCDE.VCZ", "KO0ABCDE.VCZ_01", "KO0ABCDE.VCZ_02", "KO0ABCDE.VCZ_03"}) {
    EXPECT_EQ(Findings(Read(std::string("\\out\\") + szName), true), "") << szName;
  }
  // The fourth name holds reduction 4, twice six digits in the E01, so the second split added a
  // file and did not write over one of the first three.
  EXPECT_EQ(Read("\\out\\KO0ABCDE.VCZ_03").substr(115, 12), "000004000004");
}

// The piece's name keeps the input's name up to and including its dot, then adds the four-digit
// CRZ and ".txt": "x_CTP.txt" gives "x_CTP._0012.txt". A name without a dot, "w", gives
// "w_0012.txt".
TEST_F(CotepeSplitterTest, OutputsLandBesideTheInputWhateverItsSeparators) {
  const std::string sInput = Join({E01("TDM", 1), E02(), E12(12, 10, "20240101")});
  disk.fs.MakeFolders(Host("\\data\\sub"));
  struct {
    const char* szPath;
    const char* szOutput;
  } cases[] = {
      {"x_CTP.txt", "\\x_CTP._0012.txt"},
      {".\\y_CTP.txt", "\\y_CTP._0012.txt"},
      {"\\data\\sub\\z_CTP.txt", "\\data\\sub\\z_CTP._0012.txt"},
      {"/data/w", "/data/w_0012.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szPath);
    // An entry starting with a slash stands for the disk's own path to \data\w, known only at run
    // time, so input, argument and expected output are each replaced by a Host path.
    std::string sHostInput = c.szPath[0] == '/' ? Host("\\data\\w") : Host(c.szPath);
    disk.fs.Write(sHostInput, sInput);
    std::string sPath = c.szPath[0] == '/' ? Host("\\data\\w") : c.szPath;
    ASSERT_EQ(splitter.iSplit(sPath.c_str()), 0) << disk.LogText();
    std::string sOut = c.szOutput[0] == '/' ? Host("\\data\\w_0012.txt") : Host(c.szOutput);
    EXPECT_EQ(Findings(disk.fs.Read(sOut), true), "");
  }
}

// Every failure: result 1, a log line, no working file, no split file under its final name.
TEST_F(CotepeSplitterTest, MalformedOrRefusedInputsFailCleanly) {
  // Most bad inputs begin with this valid version-1 header, so the refusal must come from the
  // lines after it.
  const std::string sHead = E01("TDM", 1) + "\r\n" + E02() + "\r\n";
  struct {
    const char* szWhat;
    int iMode;
    std::string sInput;
    const char* szLog;
  } cases[] = {
      {"fiscal-memory file, mode 0", 0, Join({E01("MF ", 1), E02()}), "mem\xF3ria fiscal"},
      {"fiscal-memory file, mode 1", 1, Join({E01("MF ", 1), E02()}), "mem\xF3ria fiscal"},
      {"detail-tape file, mode 1", 1, Join({E01("MFD", 1), E02()}), "modo de nomea\xE7\xE3o 0"},
      {"type 0", 0, sHead + Join({E12(1, 5, "20240101"), CLine(0, 50).s}), "tipo de registro"},
      {"type 23", 0, sHead + Join({CLine(23, 50).s}), "tipo de registro"},
      {"a slash in the serial, mode 1", 1, sHead + Join({E12(1, 5, "20240101", 1, "KV0102030405123AB/DE")}),
       "n\xFAmero de s\xE9rie"},
      {"a 2036 date, mode 1", 1, sHead + Join({E12(1, 5, "20360101")}), "n\xE3o pode ser escrita"},
      {"CRZ 5000", 0, sHead + Join({E12(5000, 5, "20240101")}), "acima de 4999"},
      {"E17 naming CRZ 5000", 0, sHead + Join({E12(1, 5, "20240101"), ByCrz(17, 5000)}),
       "acima de 4999"},
      {"E05 after an E12", 0, sHead + Join({E12(1, 5, "20240101"), CLine(5, 80).s}),
       "depois do cabe\xE7" "alho"},
      {"a 1500-character line", 0, sHead + Join({E12(1, 5, "20240101"), CLine(15, 1500).s}),
       "com mais de"},
      {"letters where the COO lies", 0,
       sHead + Join({E12(1, 5, "20240101"), CLine(15, 80).Put(47, "12AB56").s}), "sem n\xFAmero onde"},
      {"a repeated E12", 0, sHead + Join({E12(1, 5, "20240101"), E12(1, 6, "20240101")}),
       "repete o E12"},
  };
  // A path too long, an input that is not there, a folder that does not exist.
  std::string sLong = "\\out\\" + std::string(1019, 'a');
  // The five characters of the folder and 1019 letters make a path of 1024.
  EXPECT_EQ(splitter.iSplit(sLong.c_str()), 1);
  EXPECT_EQ(splitter.iSplit("\\out\\missing.txt"), 1);
  EXPECT_EQ(splitter.iSplit("\\nowhere\\in.txt"), 1);
  EXPECT_EQ(disk.LogLines("longo demais"), 1);
  // The missing input and the missing folder both end in this message, hence two lines.
  EXPECT_EQ(disk.LogLines("entrada n\xE3o aberta"), 2);
  // Some cases sit right at a limit: CRZ 5000 against the highest allowed 4999, and the first day
  // of 2036, where the mode-1 test above still gets names for the last day of 2035. The letters
  // put at characters 47 to 52 cover the E15's COO in version 1. A new disk and splitter for each
  // case make the count of one log line belong to that case alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    test::CWriterDisk own;
    CCotepeSplitter s;
    own.fs.Write(own.fs.Host("\\out\\in.txt"), c.sInput);
    s.SetNamingMode(c.iMode);
    EXPECT_EQ(s.iSplit("\\out\\in.txt"), 1);
    EXPECT_EQ(own.LogLines(c.szLog), 1) << own.LogText();
    EXPECT_EQ(own.fs.Files(own.fs.Host("\\out")), std::vector<std::string>{"in.txt"});
  }
}

// A write, a read or the creation of a file failing anywhere in the split (the output folder
// refusing new files from the first working file on, or from any later one), in a version-2 file
// and in a detail-tape file with its pre-scan and date search: 1 with a log line, the input as it
// was, every working file gone and only whole split files left. Once the fault lies past every
// file the split touches, the split succeeds with the same files as without it.
TEST_F(CotepeSplitterTest, AFaultAnywhereLeavesTheInputNoWorkingFileAndNoPartialOutput) {
  const std::string inputs[] = {
      Join({E01("TDM", 2), E02(), E12(1, 10, "20240101", 2), E12(2, 20, "20240102", 2),
            E14(15, "20240102", 2), E22()}),
      Join({E01("MFD", 1), E02(), E14(5, "20240301"), E16(20, "RZ", 1),
            E16(25, "LX", 0, "20240302"), E16(30, "RZ", 2)}),
  };
  enum class eFault { kWrite, kRead, kCreate };
  for (const std::string& sInput : inputs) {
    // The files of a split without faults, each passing the checker.
    std::map<std::string, std::string> good;
    {
      // The block ends this disk and splitter before any with a fault is made; only the copies in
      // good outlive it.
      test::CWriterDisk own;
      CCotepeSplitter s;
      own.fs.Write(own.fs.Host("\\out\\in.txt"), sInput);
      ASSERT_EQ(s.iSplit("\\out\\in.txt"), 0) << own.LogText();
      for (const auto& sName : own.fs.Files(own.fs.Host("\\out"))) {
        good[sName] = own.fs.Read(own.fs.Host("\\out\\" + sName));
        if (sName != "in.txt") {
          EXPECT_EQ(Findings(good[sName], true), "") << sName;
        }
      }
      // The input and two pieces: both inputs hold two reductions.
      ASSERT_EQ(good.size(), 3u);
    }
    for (eFault fault : {eFault::kWrite, eFault::kRead, eFault::kCreate}) {
      // Each round lets the fault strike one step later, until the split finishes without meeting
      // it. Creation starts at 0, so that the very first new file is refused; writes and reads
      // start at 1.
      for (int iAfter = fault == eFault::kCreate ? 0 : 1;; ++iAfter) {
        // Characters 112 to 114 of the E01, counted from 0, hold the file's type, so the trace
        // tells the TDM input from the MFD one.
        SCOPED_TRACE(sInput.substr(112, 3) + " fault " + std::to_string(static_cast<int>(fault)) +
                     " after " + std::to_string(iAfter));
        test::CWriterDisk own;
        CCotepeSplitter s;
        own.fs.Write(own.fs.Host("\\out\\in.txt"), sInput);
        if (fault == eFault::kWrite) own.fs.FailWriteAfter(iAfter);
        if (fault == eFault::kRead) own.fs.FailReadAfter(iAfter);
        // The split's working folder is made in the output folder, its files inside it.
        if (fault == eFault::kCreate) own.fs.FailCreateUnder(own.fs.Host("\\out"), iAfter);
        int iResult = s.iSplit("\\out\\in.txt");
        // A write or read fault that is still pending never struck. The creation fault is not
        // asked about; a successful split is taken as the sign that it lay past the last new file.
        bool bNotHit = (fault == eFault::kWrite && own.fs.WriteFailurePending()) ||
                       (fault == eFault::kRead && own.fs.ReadFailurePending()) ||
                       (fault == eFault::kCreate && iResult == 0);
        std::map<std::string, std::string> found;
        for (const auto& sName : own.fs.Files(own.fs.Host("\\out"))) {
          found[sName] = own.fs.Read(own.fs.Host("\\out\\" + sName));
        }
        // Indexing the map adds an empty entry when the input is gone, so a lost input also shows
        // up as a difference here.
        EXPECT_EQ(found["in.txt"], sInput);
        if (bNotHit) {
          EXPECT_EQ(iResult, 0) << own.LogText();
          EXPECT_EQ(found, good);
          // Header, E22, two split files and their two filled forms at least.
          EXPECT_GT(iAfter, fault == eFault::kCreate ? 5 : 3);
          break;
        }
        EXPECT_EQ(iResult, 1);
        EXPECT_GE(own.LogLines("Divis\xE3o do Ato COTEPE: "), 1) << own.LogText();
        if (fault == eFault::kCreate) {
          EXPECT_EQ(own.LogLines(" n\xE3o criado em \\out\\"), 1) << own.LogText();
        }
        // With the first creation refused nothing can have been finished, so the input stands
        // alone.
        if (fault == eFault::kCreate && iAfter == 0) {
          EXPECT_EQ(found.size(), 1u);
        }
        // A piece finished before the fault may stay, but only under a name the clean split also
        // gives and with the same bytes. A cut-off piece or a leftover working file fails one of
        // the two checks.
        for (const auto& [sName, sBytes] : found) {
          ASSERT_EQ(good.count(sName), 1u) << sName;
          EXPECT_EQ(sBytes, good[sName]) << sName;
        }
        // Bounds the loop, which otherwise ends only when a split escapes its fault.
        if (iAfter > 200) {
          ADD_FAILURE() << "the fault never stops the split";
          break;
        }
      }
    }
  }
}

// Both threads use the same splitter object at once, one with the stored naming mode and one
// passing its own, so a split must not keep its progress where the other could disturb it.
TEST_F(CotepeSplitterTest, TwoThousandReductionsAndTwoThreadsAtOnce) {
  std::vector<std::string> lines = {E01("TDM", 1), E02()};
  for (int i = 1; i <= 2000; ++i) lines.push_back(E12(i, i * 10, "20240101"));
  for (int i = 2000; i >= 1; --i) lines.push_back(E14(i * 10 - 5));  // every file reopened
  disk.fs.Write(Host("\\out\\big.txt"), Join(lines));
  disk.fs.Write(Host("\\out\\small.txt"), Join({E01("TDM", 1), E02(), E12(7, 70, "20240101")}));
  // -1 is not a result the splitter gives, so a call that never ran would show. The threads write
  // these through references; they are read only after both joins.
  int iBig = -1, iSmall = -1;
  std::thread a([&] { iBig = splitter.iSplit("\\out\\big.txt"); });
  std::thread b([&] { iSmall = splitter.iSplitWithMode(0, "\\out\\small.txt"); });
  a.join();
  b.join();
  EXPECT_EQ(iBig, 0);
  EXPECT_EQ(iSmall, 0);
  // Two inputs, 2000 pieces of the big one and one piece of the small one make 2003 files.
  EXPECT_EQ(OutFiles().size(), 2002u + 1u);
  std::string s1999 = Read("\\out\\big._1999.txt");
  // COO 19985 lies between the closings 19980 and 19990, so it belongs to reduction 1999.
  EXPECT_NE(s1999.find(E14(19985)), std::string::npos);
  EXPECT_EQ(Findings(s1999, true), "");
  EXPECT_EQ(Types(s1999), Range({"01", "02"}, 5, 21));
  EXPECT_EQ(Read("\\out\\small._0007.txt").substr(115, 6), "000007");
}

// The writer's canonical day in mode 2 and in mode 4 (with its CRZ-0 placeholders) splits into
// files the checker passes, each holding its reduction's documents.
TEST_F(CotepeSplitterTest, TheWritersCanonicalDaySplitsIntoCheckedFiles) {
  const test::stFiscalRun run = test::CanonicalDay();
  // Only the second capacity gets an E22, written before the documents; the count at the end of
  // the loop expects the piece to carry it too.
  for (int32_t iCapacity : {3000, 3650}) {
    SCOPED_TRACE(iCapacity);
    test::CWriterDisk own;
    CCotepeWriter w(iCapacity);
    w.Reset(0, 0, 0);
    w.Open("\\out\\run_CTP.txt", "\\tmp\\");
    test::FeedCotepeRun(w, run);
    if (iCapacity == 3650) {
      w.WriteE22(run.ecf.sSerial.c_str(), run.ecf.sModel.c_str(), "0001",
                 run.ecf.sInstallationDate.c_str());
    }
    test::FeedCotepeDocuments(w, run);
    w.EmitE01("", "");
    w.EmitE02();
    w.EmitE12();
    w.EmitE13();
    w.FillMissingRegisters('T');
    w.Close();
    // Asked after Close, so that a failure in closing the file counts as well.
    ASSERT_FALSE(w.Status().bFailed()) << w.Status().FirstFailure();
    CCotepeSplitter s;
    ASSERT_EQ(s.iSplit("\\out\\run_CTP.txt"), 0) << own.LogText();
    auto whole = regcheck::CheckBytes(regcheck::eKind::kCotepe,
                                      own.fs.Read(own.fs.Host("\\out\\run_CTP.txt")));
    regcheck::stOptions options;
    options.bSplitFile = true;
    char szName[64];
    std::snprintf(szName, sizeof szName, "\\out\\run_CTP._%04d.txt", run.days[0].iCrz);
    auto part = regcheck::CheckBytes(regcheck::eKind::kCotepe,
                                     own.fs.Read(own.fs.Host(szName)), options);
    EXPECT_TRUE(part.bClean()) << part.FindingsText();
    EXPECT_EQ(part.First("E01").Value("first CRZ"), run.days[0].iCrz);
    // Every line of the whole file that names the reduction or one of its documents is in the
    // part; placeholders with CRZ or COO zero belong to no reduction.
    const std::string sWhole = own.fs.Read(own.fs.Host("\\out\\run_CTP.txt"));
    const std::string sPart = own.fs.Read(own.fs.Host(szName));
    // The whole file's layout version decides how the keys below are cut: counters are 9 wide in
    // version 2 and 6 otherwise.
    const bool b2 = whole.iLayoutVersion == 2;
    int iCompared = 0;
    for (size_t nPos = 0, nEnd = 0; nPos < sWhole.size(); nPos = nEnd + 2) {
      nEnd = sWhole.find("\r\n", nPos);
      if (nEnd == std::string::npos) nEnd = sWhole.size();
      std::string sLine = sWhole.substr(nPos, nEnd - nPos);
      // atoi gives 0 for the letters of a signature line, which then gets no key and is skipped,
      // as are the header types below 12.
      int iType = std::atoi(sLine.substr(1, 2).c_str());
      std::string sKey;
      // Three characters of type, 41 of serial and model and two more put the first number at
      // offset 46. For these four types it is the CRZ, six digits wide in both versions.
      if (iType == 12 || iType == 13 || iType == 17 || iType == 18) sKey = sLine.substr(46, 6);
      // In an E14 another counter comes before the COO, so the COO starts one counter later: 46 +
      // 6 = 52, or 46 + 9 = 55 in version 2.
      if (iType == 14) sKey = b2 ? sLine.substr(55, 9) : sLine.substr(52, 6);
      if (iType == 15 || iType == 16 || iType >= 19) sKey = sLine.substr(46, b2 ? 9 : 6);
      if (sKey.empty() || sKey.find_first_not_of('0') == std::string::npos) continue;
      // An E22 has no COO; what was cut from it as a key is other text. Its copies are checked by
      // count after the loop.
      if (iType == 22) continue;
      ++iCompared;
      EXPECT_NE(sPart.find("\r\n" + sLine + "\r\n"), std::string::npos) << sLine.substr(0, 60);
    }
    // Guards against a loop that skipped every line and so checked nothing.
    EXPECT_GT(iCompared, 10);
    EXPECT_EQ(part.Count("E22"), whole.Count("E22"));
  }
}


// Changed bytes, lines cut short, repeated or dropped: 0 or 1, never a working file left.
TEST_F(CotepeSplitterTest, MutatedInputsEndWithZeroOrOneAndNoWorkingFile) {
  const std::vector<std::string> base = {
      E01("TDM", 2),    E02(),
      E04(),            E12(12, 100, "20240110", 2),
      E12(13, 200, "20240111", 2), ByCrz(13, 13),
      E14(50, "20240110", 2),      ByCoo(15, 150, 2),
      E16(100, "RZ", 0, "20240110", 2), ByCrz(17, 14),
      E22(),            "EAD0123"};
  const std::vector<std::string> tape = {E01("MFD", 1), E02(), E14(5), E16(20, "RZ", 7),
                                         E16(25, "LX", 0), E16(30, "RZ", 8)};
  // The fixed seed makes each run go through the same 300 inputs, so the round number in the trace
  // is enough to repeat a failure.
  uint32_t dwSeed = 12345;
  auto next = [&](uint32_t n) {
    dwSeed = dwSeed * 1103515245u + 12345u;
    // The low eight bits are dropped because in a generator of this kind they repeat after a short
    // cycle. n must not be 0, as it is the divisor.
    return (dwSeed >> 8) % n;
  };
  for (int iRound = 0; iRound < 300; ++iRound) {
    // Every third round starts from the detail tape, which is cut by its E16 lines, the others
    // from the version-2 file with E12 lines.
    std::vector<std::string> lines = iRound % 3 == 0 ? tape : base;
    for (int iChange = 0, n = 1 + static_cast<int>(next(4)); iChange < n; ++iChange) {
      size_t i = next(static_cast<uint32_t>(lines.size()));
      switch (next(4)) {
        case 0:
          // An empty line has no byte to change, and its size would make next divide by zero.
          if (!lines[i].empty()) {
            lines[i][next(static_cast<uint32_t>(lines[i].size()))] =
                static_cast<char>(next(256));
          }
          break;
        // The + 1 lets the new length run from 0 to the full length, so a line may be emptied or
        // left as it was.
        case 1: lines[i].resize(next(static_cast<uint32_t>(lines[i].size() + 1))); break;
        // The copy goes in directly before the original, which gives two equal lines in a row, for
        // instance a repeated E12.
        case 2: lines.insert(lines.begin() + static_cast<long>(i), lines[i]); break;
        default: lines.erase(lines.begin() + static_cast<long>(i)); break;
      }
      // Keeps the list from becoming empty, since its size is the divisor when the next line is
      // picked.
      if (lines.empty()) lines.push_back("E01");
    }
    SCOPED_TRACE(iRound);
    test::CWriterDisk own;
    CCotepeSplitter s;
    // Either naming mode may come up, so some tape rounds ask for mode 1, which is refused for
    // that kind of file.
    s.SetNamingMode(static_cast<int>(next(2)));
    own.fs.Write(own.fs.Host("\\out\\in.txt"), Join(lines));
    int iResult = s.iSplit("\\out\\in.txt");
    EXPECT_TRUE(iResult == 0 || iResult == 1);
    for (const auto& sName : own.fs.Files(own.fs.Host("\\out"))) {
      // rfind with position 0 matches only at the start, so this rejects names that begin with the
      // prefix.
      EXPECT_NE(sName.rfind(".ctp_split_", 0), 0u) << sName;
    }
    // Nor the split's working folder, whatever the outcome.
    std::vector<stFolderEntry> entries;
    ASSERT_TRUE(own.fs.ListFolder(own.fs.Host("\\out"), entries));
    for (const stFolderEntry& entry : entries) EXPECT_FALSE(entry.bIsFolder) << entry.sName;
  }
}


// A disk whose renames fail: the split fails, and no working file nor split file is left.
class CRenameFailingFs : public test::CFakeFs {
 public:
  // Everything but the rename works as on the ordinary fake disk, so the split gets as far as
  // giving a finished file its final name and has to clean up from there.
  bool RenameFile(const std::string&, const std::string&) override { return false; }
};

TEST(CotepeSplitterRename, ARenameFailingLeavesNoWorkingFileAndNoSplitFile) {
  CRenameFailingFs fs;
  // fs is declared before the scope that points to it and so outlives it. The splitter comes after
  // both and works on the failing disk.
  test::CScopedEnv scope(&fs);
  fs.MakeFolders(fs.Host("\\out"));
  fs.Write(fs.Host("\\out\\in.txt"), Join({E01("TDM", 1), E02(), E12(1, 10, "20240101")}));
  CCotepeSplitter splitter;
  EXPECT_EQ(splitter.iSplit("\\out\\in.txt"), 1);
  EXPECT_EQ(fs.Files(fs.Host("\\out")), std::vector<std::string>{"in.txt"});
}

}  // namespace
}  // namespace norvane
