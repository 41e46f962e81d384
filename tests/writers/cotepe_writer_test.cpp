// The Ato COTEPE writer's object, temporary files and assembly.
#include "writers/cotepe_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writers/writer_output.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

const char kOut[] = "\\out\\run_CTP.txt";
// The failure messages below show the temporary files as this folder followed by a numbered name,
// such as \tmp\ctp_tmp_15.tmp for the lines of E15.
const char kTemp[] = "\\tmp\\";

// A line of the register's length with a COO and a payment at the columns the mode-4 pass
// reads (columns from 1).
std::string Line(int iRegister, int iLength, int iCooColumn, const char* szCoo) {
  char szName[8];
  snprintf(szName, sizeof szName, "E%02d", iRegister);
  std::string s = szName + std::string(iLength - 3, '.');
  // Column 56 is index 55, so the COO fills indexes 55 to 63. szCoo must have exactly 9
  // characters: replace() inserts the whole string, and another length would shift every later
  // column.
  s.replace(iCooColumn - 1, 9, szCoo);
  return s;
}
// The means take columns 74 to 88, the value 89 to 101, the mark 102 and the reversed value 103 to
// 115. szMeans15 and szValue13 must have exactly 15 and 13 characters to keep those places.
std::string E21(const char* szCoo, const char* szMeans15, const char* szValue13) {
  std::string s = Line(21, 115, 47, szCoo);
  s.replace(73, 15, szMeans15);
  s.replace(88, 13, szValue13);
  s.replace(101, 14, "N0000000000000");
  return s;
}

struct stRun {
  std::string sFile;
  std::vector<std::string> tempLeft;
};

class CotepeWriterTest : public ::testing::Test {
 protected:
  // Closes the writer and gives back the file, its lines without CR LF, and what is left in
  // the temporary folder.
  stRun Finish(CCotepeWriter& w) {
    // Close comes first because the output is assembled and given its name there.
    w.Close();
    return {disk.fs.Read(disk.fs.Host(kOut)), disk.fs.Files(disk.fs.Host("\\tmp"))};
  }
  static std::vector<std::string> Lines(const std::string& sFile) {
    std::vector<std::string> lines;
    size_t nStart = 0;
    // After each CR LF nStart moves past it, so at the end it equals the file's size only if the
    // last line was closed too. For "a\r\nb" it stops at 3 while the size is 4, and the check
    // fails.
    for (size_t n; (n = sFile.find("\r\n", nStart)) != std::string::npos; nStart = n + 2) {
      lines.push_back(sFile.substr(nStart, n - nStart));
    }
    EXPECT_EQ(nStart, sFile.size()) << "a line without CR LF";
    return lines;
  }
  test::CWriterDisk disk;
};

// The capacity must match exactly to select modes 2 to 4: 3651 falls back to mode 1 although it is
// just above 3650.
TEST_F(CotepeWriterTest, ModeComesFromTheCapacity) {
  struct {
    int32_t iCapacity;
    int32_t iMode;
  } cases[] = {{3000, 2}, {3500, 3}, {3650, 4}, {2000, 1}, {0, 1}, {3651, 1}};
  for (const auto& c : cases) EXPECT_EQ(CCotepeWriter(c.iCapacity).iMode(), c.iMode) << c.iCapacity;
}

TEST_F(CotepeWriterTest, LinesAreGroupedByRegisterInTheirOrderAndTheTemporaryFilesGo) {
  for (int32_t iCapacity : {3000, 3650}) {
    CCotepeWriter w(iCapacity);
    w.Reset(0, 0, 0);
    w.Open(kOut, kTemp);
    // Open creates all the temporary files at once, before any line is written.
    EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\tmp")).size(), 24u);
    // The lines arrive out of register order on purpose. The file must sort them by register yet
    // keep "E21 a" before "E21 b", the order in which they came.
    w.WriteLine("E22 a\n", 22);
    w.WriteLine("E21 a\n", 21);
    w.WriteLine("E03 a\n", 3);
    w.WriteLine("E21 b\n", 21);
    w.WriteLine("E01\n", 1);
    // Registers 0, 23 and 32 are not accepted. Their lines are dropped without counting as a
    // failure, as the status check below shows.
    w.WriteLine("never\n", 0);
    w.WriteLine("never\n", 23);
    w.WriteLine("never\n", 32);
    stRun run = Finish(w);
    std::string sExpected = "E01\r\nE03 a\r\nE21 a\r\nE21 b\r\n";
    if (iCapacity == 3650) sExpected += "E22 a\r\n";
    EXPECT_EQ(run.sFile, sExpected) << iCapacity;
    EXPECT_TRUE(run.tempLeft.empty()) << iCapacity;
    EXPECT_FALSE(w.Status().bFailed());
  }
}

TEST_F(CotepeWriterTest, Mode4MarksTheLinesOfCancelledDocumentsAndVoidedPayments) {
  CCotepeWriter w(3650);
  w.Reset(0, 0, 0);
  w.Open(kOut, kTemp);
  w.AddRemoteDoc(101);
  // The kept text is "CARTAO CREDITO " with its final space, which equals the 15-character field
  // of the second E21 below. COO and means must both match, so the DINHEIRO payment of COO 102
  // stays unmarked.
  w.AddChangePaymentVoid(102, "CARTAO CREDITO VISAS");  // 20 characters: 15 are kept
  w.WriteLine(Line(14, 197, 56, "000000101") + "\n", 14);
  w.WriteLine(Line(14, 197, 56, "000000102") + "\n", 14);
  w.WriteLine(Line(15, 242, 47, "000000101") + "\n", 15);
  w.WriteLine(Line(19, 150, 47, "000000101") + "\n", 19);
  w.WriteLine(Line(20, 150, 47, "000000101") + "\n", 20);
  w.WriteLine(E21("000000101", "DINHEIRO       ", "0000000001500") + "\n", 21);
  w.WriteLine(E21("000000102", "CARTAO CREDITO ", "0000000002500") + "\n", 21);
  w.WriteLine(E21("000000102", "DINHEIRO       ", "0000000000700") + "\n", 21);
  std::vector<std::string> lines = Lines(Finish(w).sFile);
  ASSERT_EQ(lines.size(), 8u);
  // The indexes count from 0, so index 128 is column 129. Line() fills unused columns with dots,
  // so a '.' there means the writer left that column alone.
  EXPECT_EQ(lines[0][128], 'S');  // E14 of COO 101
  EXPECT_EQ(lines[1][128], '.');  // E14 of COO 102: not in the remote list
  EXPECT_EQ(lines[2][236], 'S');  // E15
  EXPECT_EQ(lines[3][128], 'S');  // E19
  EXPECT_EQ(lines[4][134], 'S');  // E20
  // The reversed value is copied from the payment's own value field, 1500 here, and replaces the
  // zeros written by E21().
  EXPECT_EQ(lines[5].substr(101), "S0000000001500");  // E21 of a remote document
  EXPECT_EQ(lines[6].substr(101), "S0000000002500");  // the voided payment
  EXPECT_EQ(lines[7].substr(101), "N0000000000000");  // another payment of that COO
  EXPECT_EQ(lines[3].size(), 150u);
}

TEST_F(CotepeWriterTest, Modes1To3IgnoreBothListsAndWriteNoE22EvenInTheLaterLayout) {
  for (int32_t iCapacity : {100, 3000, 3500}) {
    CCotepeWriter w(iCapacity);
    w.Reset(0, 0, 0);
    w.SetExtendedLayout(1);
    w.Open(kOut, kTemp);
    w.AddRemoteDoc(101);
    w.AddChangePaymentVoid(101, "DINHEIRO");
    std::string sE14 = Line(14, 197, 56, "000000101");
    std::string sE21 = E21("000000101", "DINHEIRO       ", "0000000001500");
    w.WriteLine(sE14 + "\n", 14);
    w.WriteLine(sE21 + "\n", 21);
    w.WriteLine("E22\n", 22);
    // Comparing the whole file shows that no mark was set, although COO 101 is in both lists, and
    // that the E22 line was left out.
    EXPECT_EQ(Finish(w).sFile, sE14 + "\r\n" + sE21 + "\r\n") << iCapacity;
  }
}

TEST_F(CotepeWriterTest, AnOverlongTemporaryLineIsCopiedUnchangedAndLogged) {
  CCotepeWriter w(3650);
  w.Reset(0, 0, 0);
  w.Open(kOut, kTemp);
  w.AddRemoteDoc(101);
  // COO 101 is in the remote list, so a line of normal length would get its mark. This one must
  // come out byte for byte the same, with one log entry to tell of it.
  std::string sLong = Line(14, 900, 56, "000000101");
  w.WriteLine(sLong + "\n", 14);
  EXPECT_EQ(Finish(w).sFile, sLong + "\r\n");
  EXPECT_EQ(disk.LogLines("Linha E14 de 900 caracteres copiada sem altera\xE7\xE3o"), 1);
}

TEST_F(CotepeWriterTest, FailuresAreKeptAndNoPartialFileGetsTheOutputName) {
  enum class eFault { kNoTempFolder, kNoOutputFolder, kTempWriteHalfWay, kOutputWrite, kRename,
                      kPathTooLong };
  // Each text is only the start of the expected message. The literals are split after \xED because
  // the letters "da" are hexadecimal digits and would otherwise be read as part of the escape.
  struct {
    eFault fault;
    const char* szFailure;
  } cases[] = {
      {eFault::kNoTempFolder, "Arquivo tempor\xE1rio n\xE3o criado: \\missing\\ctp_tmp_01.tmp"},
      {eFault::kNoOutputFolder, "Arquivo de sa\xED" "da n\xE3o criado (pasta inexistente): \\missing\\run_CTP.txt"},
      {eFault::kTempWriteHalfWay, "Falha de grava\xE7\xE3o: \\tmp\\ctp_tmp_15.tmp"},
      {eFault::kOutputWrite, "Falha de grava\xE7\xE3o (disco cheio): \\out\\run_CTP.txt"},
      {eFault::kRename, "Falha ao renomear (erro de entrada e sa\xED" "da): \\out\\run_CTP.txt"},
      {eFault::kPathTooLong, "Caminho com mais de 1023 caracteres recusado:"},
  };
  std::string sLine = Line(15, 242, 47, "000000101") + "\n";
  // The number of the rename event of a run without faults: the runs are alike to that point.
  int64_t llRename = 0;
  {
    test::CWriterDisk dry;
    // The output takes its mode (an event of its own) just before its rename, which is the step cut.
    dry.fs.Write(dry.fs.Host(kOut), "previous\r\n", kOutputPerms);
    CCotepeWriter w(3650);
    w.Reset(0, 0, 0);
    w.Open(kOut, kTemp);
    for (int i = 0; i < 1000; ++i) w.WriteLine(sLine, 15);
    w.Close();
    std::string sTrace = dry.fs.EventTrace();
    size_t nRename = sTrace.find(": rename ");
    ASSERT_NE(nRename, std::string::npos);
    // Goes back from the rename to the start of its trace line, where stoll reads the number up to
    // the colon: "57: rename" gives 57.
    llRename = std::stoll(sTrace.substr(sTrace.rfind('\n', nRename) + 1));
  }
  for (const auto& c : cases) {
    test::CWriterDisk run;
    run.fs.Write(run.fs.Host(kOut), "previous\r\n", kOutputPerms);
    std::string sOut = c.fault == eFault::kNoOutputFolder ? "\\missing\\run_CTP.txt" : kOut;
    std::string sTemp = c.fault == eFault::kNoTempFolder ? "\\missing\\" : kTemp;
    // The folder's 5 characters and the 1020 that follow make 1025, above the limit of 1023.
    if (c.fault == eFault::kPathTooLong) sOut = "\\out\\" + std::string(1020, 'x');
    // The step before the rename is the last to succeed. The number fits only while this run
    // repeats the calls of the dry run above, so a change to one must be made to the other.
    if (c.fault == eFault::kRename) run.fs.CutPowerAfter(llRename - 1);
    {
      CCotepeWriter w(3650);
      w.Reset(0, 0, 0);
      w.Open(sOut.c_str(), sTemp.c_str());
      // Set after Open, so that the temporary files already exist and the fault falls on the
      // writing of lines.
      if (c.fault == eFault::kTempWriteHalfWay) run.fs.FailWriteAfter(2);
      for (int i = 0; i < 1000; ++i) w.WriteLine(sLine, 15);  // several buffers' worth
      // The first write of the output, after the last flush of the temporary file.
      if (c.fault == eFault::kOutputWrite) run.fs.FailWriteAfter(2);
      w.Close();
      EXPECT_TRUE(w.Status().bFailed()) << c.szFailure;
      // rfind() with position 0 tests whether the message starts with the expected text.
      EXPECT_EQ(w.Status().FirstFailure().rfind(c.szFailure, 0), 0u) << w.Status().FirstFailure();
      if (c.fault != eFault::kRename) {
        EXPECT_GE(run.LogLines(c.szFailure), 1) << run.LogText();
      }
    }
    // The earlier output must survive a failed run, which holds because the new file takes that
    // name only by the final rename.
    EXPECT_EQ(run.fs.Read(run.fs.Host(kOut)), "previous\r\n") << c.szFailure;
    if (c.fault != eFault::kRename) {  // with the power gone nothing can be deleted
      EXPECT_TRUE(run.fs.Files(run.fs.Host("\\tmp")).empty()) << c.szFailure;
      EXPECT_EQ(run.fs.Files(run.fs.Host("\\out")), std::vector<std::string>{"run_CTP.txt"});
    }
  }
}

// The inner block ends the writer's life without a Close, so its destructor has to delete the
// temporary files, and no output may appear.
TEST_F(CotepeWriterTest, AWriterDestroyedBeforeCloseLeavesNoFile) {
  {
    CCotepeWriter w(3000);
    w.Reset(0, 0, 0);
    w.Open(kOut, kTemp);
    w.WriteLine("E03\n", 3);
  }
  EXPECT_TRUE(disk.fs.Files(disk.fs.Host("\\tmp")).empty());
  EXPECT_FALSE(disk.fs.Exists(disk.fs.Host(kOut)));
}

}  // namespace
}  // namespace norvane
