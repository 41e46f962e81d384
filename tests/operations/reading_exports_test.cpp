// The reading, detail-tape, gross-sale and older display families through the C interface,
// against the printer simulator: their result lines, the rows that write no line at all, and
// the gross sale's firmware-build branch; the merge of a saved reading into a mirror on
// another file system, and the cause line of a merge that fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "norvane.h"
#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Builds the reply of a reading: its lines, then the flag for more as the last field, wherever
// that falls. With no lines the flag is the only field. The list is taken by value, so the
// caller's copy is not extended.
stSimReply Block(std::vector<std::string> lines, const char* szMore) {
  lines.push_back(szMore);
  return Reply(lines);
}

// The log without its CR: a result line may hold line feeds of the reading.
std::string WithoutCr(std::string s) {
  // remove only moves the kept characters forward and returns the new end; erase then cuts off the
  // rest.
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

// Connected and logged-on fixture with the request list and the log already emptied, so the exact
// lists the tests compare hold nothing from the set-up.
class ReadingExportsTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    // Set to a known build, so that no test depends on reading it from the printer; the gross-sale
    // test changes it for its branches.
    App().iFirmwareBuild = 311;
    Connect();
    LogOn();
    NewLogLines();
    Requests();
  }
};

TEST_F(ReadingExportsTest, ReadingResultLineShowsTheReplyWholeOrItsEnds) {
  // Both texts include the line feed that the call adds to a reading line: 199 + 1 gives 200
  // bytes, and 100 + 300 + 99 + 1 gives 500.
  const std::string k200 = std::string(199, 'm') + "\n";
  const std::string k500 = std::string(100, 'a') + std::string(300, 'b') + std::string(99, 'c') + "\n";
  struct stCase {
    std::vector<std::string> lines;  // of the reading
    std::string sResult;             // the "HLO" line
  };
  // An empty reading logs neither text nor length. 200 bytes are still shown whole. Of 500, the
  // line keeps the first 100, which are the a's, and the last 100, which are 99 c's and the line
  // feed, but the length it gives is the full 500.
  const stCase kCases[] = {
      {{}, "HLO {\"0\"}"},
      {{std::string(199, 'm')}, "HLO {\"0\", \"" + k200 + "\", \"200\"}"},
      {{k500.substr(0, 499)},
       "HLO {\"0\", \"" + std::string(100, 'a') +
           "\n.. LOG TRUNCADO. GRAVADO SOMENTE OS 100 PRIMEIROS E OS 100 ULTIMOS BYTES DA "
           "RESPOSTA. ..\n" + std::string(99, 'c') + "\n\", \"500\"}"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.lines.size());
    m_sim.QueueReply(0x0910, 0x0008, Block(c.lines, "N"));
    std::vector<char> reply(600, '#');
    unsigned int uLength = 0;
    // The new part is cut from the whole log by its old size, because the result line contains
    // line feeds and would fall apart in a list of lines.
    std::string sBefore = DayLog();
    ASSERT_EQ(KORVA_FM_Report("1", "5", 8, reply.data(), "", &uLength, 600), 0);
    std::string sNew = WithoutCr(DayLog().substr(sBefore.size()));
    EXPECT_NE(sNew.find("HLI KORVA_RelatorioFiscal_Leitura_MF\n"), std::string::npos) << sNew;
    // The input line has the two limits, the 8, the empty text and the buffer size, but not the
    // two output pointers.
    EXPECT_NE(sNew.find("HLI {\"1\", \"5\", \"8\", \"\", \"600\"}\n"), std::string::npos) << sNew;
    EXPECT_NE(sNew.find(c.sResult + "\n"), std::string::npos) << sNew;
    // The added line feed counts in the length, so 199 characters give 200; an empty reading gets
    // no line feed and gives 0.
    EXPECT_EQ(uLength, c.lines.empty() ? 0u : c.lines[0].size() + 1);
  }
}

TEST_F(ReadingExportsTest, SilentFamiliesAndTheOlderDisplayRowsWriteNoLogLine) {
  // The S comes back as a more flag of 1, and the 3 as the length of xyz.
  m_sim.SetReply(0x0940, 0x0001, Reply({"S", "3", "xyz"}));
  m_sim.SetReply(0x0911, 0x0000, Reply({"7", "8", "9", "2", "ab"}));
  m_sim.SetReply(0x0907, 0x0000, Counters({"000077"}));
  m_sim.SetReply(0x0910, 0x0008, Block({"LEITURA"}, "N"));
  NewLogLines();

  unsigned char abData[16] = {};
  int iLength = 0, iMore = 0;
  EXPECT_EQ(KORVA_EJ_Report("1", "5", 2, 1, "", abData, &iLength, &iMore), 0);
  EXPECT_EQ(iLength, 3);
  EXPECT_EQ(iMore, 1);
  int iFirst = 0, iSecond = 0, iThird = 0;
  unsigned short wLength = 0;
  EXPECT_EQ(KORVA_Get_Binary_Fiscal_Memory_Report("3", &iFirst, &iSecond, &iThird, &wLength,
                                                   abData), 0);
  EXPECT_EQ(iThird, 9);
  // Saves the reading in the LMF folder under the printer's counter, here 000077, where the check
  // below finds it.
  EXPECT_EQ(KORVA_Display_OLD2("1", "5", 4), 0);
  const std::string sLmf = std::string(App().szPrinterFolder) + "LMF\\000077.txt";
  EXPECT_EQ(ReadFileBytes(m_env.Host(sLmf)), "LEITURA\r\n");
  // This mirror names no counter, so no reading goes in; the merge only takes off the EAD line.
  WriteFileBytes(m_env.Host("\\espelho.txt"), "LINHA\r\nEAD123\r\n");
  EXPECT_EQ(KORVA_Display_OLD3("\\espelho.txt"), 0);
  EXPECT_EQ(ReadFileBytes(m_env.Host("\\espelho.txt")), "LINHA\r\n");
  // Neither a call line nor the closing one; the merge's own lines of the files it looked for
  // are the operation's.
  for (const std::string& sLine : NewLogLines()) {
    // rfind from position 0 can match only at the start of the line, so this tests the prefix.
    EXPECT_NE(sLine.rfind("HL", 0), 0u) << sLine;
    EXPECT_NE(sLine.rfind("Exec", 0), 0u) << sLine;
  }
}

// A 56-column mirror line.
std::string Col56(const std::string& s) { return s + std::string(56 - s.size(), ' '); }
// 17 spaces, 22 characters and 17 spaces make up the 56 columns. The same title stands in the
// reading and in the mirror, where it marks the place for the reading's text.
const std::string kReadingTitle = "                 LEITURA MEMORIA FISCAL                 ";

// A mirror on a tmpfs (removable media alike) while the data folder is on the root's file
// system: the merged text replaces it there.
TEST_F(ReadingExportsTest, MergeReplacesAMirrorOnAnotherFileSystem) {
  // mkdtemp writes the real name over the X's, so it needs the string's own writable buffer.
  std::string sOther = "/dev/shm/norvane-merge-XXXXXX";
  if (::mkdtemp(sOther.data()) == nullptr) GTEST_SKIP() << "no /dev/shm on this machine";
  // Used as a scope guard: the pointer holds the address of the local string, and its deleter
  // removes the folder instead of freeing memory. It also runs when a failed ASSERT or a skip
  // leaves the test early.
  const std::unique_ptr<std::string, void (*)(std::string*)> removal(
      &sOther, [](std::string* p) { std::filesystem::remove_all(*p); });
  struct stat other {}, root {};
  ASSERT_EQ(::stat(sOther.c_str(), &other), 0);
  ASSERT_EQ(::stat(m_env.Root().c_str(), &root), 0);
  // A rename cannot cross file systems, and that is the case tested here. With both folders on one
  // device the test would pass without showing anything.
  if (other.st_dev == root.st_dev) GTEST_SKIP() << "/dev/shm is on the root's file system here";

  m_sim.SetReply(0x0907, 0x0000, Counters({"000077"}));
  m_sim.SetReply(0x0910, 0x0008, Block({kReadingTitle + "\nLINHA A"}, "N"));
  // Must run before the merge: it saves the reading as 000077, the number in the mirror's COO
  // line.
  ASSERT_EQ(KORVA_Display_OLD2("1", "5", 4), 0);
  const std::string sMirror = sOther + "/espelho.txt";
  // Col56 needs at most 56 characters, since its subtraction is unsigned. The COO line fills the
  // width exactly: 46 spaces and 10 characters.
  WriteFileBytes(sMirror, Col56("CUPOM") + "\r\n" + Col56(std::string(46, ' ') + "COO:000077") + "\r\n" +
                              kReadingTitle + "\r\n" + Col56("RODAPE") + "\r\nEAD123\r\n");
  NewLogLines();
  EXPECT_EQ(KORVA_Display_OLD3(sMirror.c_str()), 0);
  // The title appears once, the reading's other line follows it, the footer stays after that and
  // the EAD line is gone.
  EXPECT_EQ(ReadFileBytes(sMirror), Col56("CUPOM") + "\r\n" + Col56(std::string(46, ' ') + "COO:000077") +
                                        "\r\n" + kReadingTitle + "\r\nLINHA A\r\n" + Col56("RODAPE") + "\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sOther), {}), 1) << "no work file left";
  for (const std::string& sLine : NewLogLines()) EXPECT_EQ(sLine.find("mesclado"), std::string::npos) << sLine;
}

// A mirror the merge cannot read or replace gives 1, stays as it was, and the log says why.
TEST_F(ReadingExportsTest, MergeThatFailsLogsItsCause) {
  const std::string sFolder = m_env.Host("\\espelhos");
  ASSERT_TRUE(std::filesystem::create_directories(sFolder));
  const std::string sMirror = sFolder + "/espelho.txt";
  const std::string sTarget = sFolder + "/outro.txt";
  // The target of the link case. It lies beside the mirror in all cases and must never change.
  WriteFileBytes(sTarget, "LINHA\r\n");
  struct stCase {
    const char* szWhat;
    // Puts the obstacle at the mirror's name. An ASSERT inside leaves only this function, not the
    // test.
    std::function<void()> make;
    const char* szCause;
  };
  const stCase kCases[] = {
      {"nothing there", [] {}, "nada no nome ou no caminho at\xE9 ele"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(sMirror.c_str(), 0600), 0); },
       "uma pasta, um FIFO ou um dispositivo no nome, n\xE3o um arquivo comum"},
      {"a link to a file", [&] { ASSERT_EQ(::symlink(sTarget.c_str(), sMirror.c_str()), 0); },
       "um link no nome do arquivo"},
      {"a folder", [&] { ASSERT_TRUE(std::filesystem::create_directory(sMirror)); },
       "uma pasta, um FIFO ou um dispositivo no nome, n\xE3o um arquivo comum"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    // Clears what the case before left. On a link it removes the link and not its target, and a
    // missing name is no error.
    std::filesystem::remove(sMirror);
    c.make();
    NewLogLines();
    EXPECT_EQ(KORVA_Display_OLD3(sMirror.c_str()), 1);
    const std::vector<std::string> lines = NewLogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Espelho " + sMirror + " n\xE3o mesclado: " + c.szCause),
              lines.end())
        << ::testing::PrintToString(lines);
    EXPECT_EQ(ReadFileBytes(sTarget), "LINHA\r\n");
    // Only outro.txt is there in the first case, and the untouched obstacle as well in the others;
    // a work file left behind would raise the count. The case is told by the n of its text, so a
    // new case starting with n would also expect 1.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sFolder), {}), c.szWhat[0] == 'n' ? 1 : 2);
  }
}

TEST_F(ReadingExportsTest, DetailTapeByDateAndByCounterLogTheirLines) {
  m_sim.SetReply(0x0943, 0x0011, Reply({"N", "2", "ab"}));
  // An empty block is a success too: length 0 and no more to come.
  m_sim.SetReply(0x0942, 0x0000, Reply({"N", "0", ""}));
  unsigned char abData[16] = {};
  int iLength = 0, iMore = 0;
  EXPECT_EQ(KORVA_EJ_Report_By_CRZ("1", "5", 6, 1, "", abData, &iLength, &iMore), 0);
  EXPECT_EQ(KORVA_Leitura_MFD_Data("01032024", "02032024", 0, 1, "", abData, &iLength, &iMore), 0);
  // The input line holds the first three arguments only, and the result line only the return
  // value, without data, length or more flag.
  EXPECT_EQ(CallLines(),
            (std::vector<std::string>{"HLI KORVA_Leitura_MFD_CRZ", "HLI { \"1\", \"5\", \"6\" }",
                                      "HLO {\"0\"}", "HLI KORVA_Leitura_MFD_Data",
                                      "HLI { \"01032024\", \"02032024\", \"0\" }", "HLO {\"0\"}"}));
}

TEST_F(ReadingExportsTest, GrossSaleFollowsTheFirmwareBuild) {
  std::vector<std::string> totals(21, "0");
  // The second total is the day's value on the older path; the others are zero, so a wrong index
  // shows.
  totals[1] = "00000000099999";
  m_sim.SetReply(0x090C, 0x0000, Reply({"00000000001000", "00000000002000", "x"}));
  m_sim.SetReply(0x0907, 0x0000, Counters({"000100", "001234"}));
  // The line number 1234 matches the second counter, 001234, and its amount 1234,56 comes out as
  // 123456, without the zeros in front that the 090C path gives.
  m_sim.SetReply(0x0910, 0x0008, Block({"1234 15/03/2024        1234,56"}, "N"));
  char szDay[24], szLast[24];

  // The lowest build that gets both values with the single 090C query.
  App().iFirmwareBuild = 244;
  NewLogLines();
  Requests();
  EXPECT_EQ(KORVA_Get_Gross_Sale(szDay, szLast), 0);
  EXPECT_EQ(Requests(), std::vector<std::string>{"090C/0000"});
  EXPECT_EQ(CallLines(), (std::vector<std::string>{
                             "HLI KORVA_Obter_Venda_Bruta",
                             "HLO {\"0\", \"00000000001000\", \"00000000002000\"}"}));

  // Below 244 a failing first query decides the result, even when the second succeeds.
  App().iFirmwareBuild = 243;
  m_sim.SetReply(0x0906, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(KORVA_Obter_Venda_Bruta(szDay, szLast), 1);
  // The second value is still fetched after the first query fails: its counter with 0907, then the
  // reading with 0910.
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0906/0000", "0907/0000", "0910/0008"}));
  EXPECT_EQ(CallLines(), (std::vector<std::string>{"HLI KORVA_Obter_Venda_Bruta",
                                                   "HLO {\"1\", \"\", \"123456\"}"}));
  m_sim.SetReply(0x0906, 0x0000, Reply(totals));
  EXPECT_EQ(KORVA_Obter_Venda_Bruta(szDay, szLast), 0);
  EXPECT_STREQ(szDay, "00000000099999");

  // Drops the lines of the successful call, so the last check sees only the next one.
  CallLines();

  // A build that cannot be read ends the call without its result line.
  App().iFirmwareBuild = -1;
  // With the build at -1 the call has to ask the printer for it, and this reply makes that fail.
  m_sim.SetReply(0x090B, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(KORVA_Obter_Venda_Bruta(szDay, szLast), 1);
  EXPECT_EQ(CallLines(), std::vector<std::string>{"HLI KORVA_Obter_Venda_Bruta"});
}

}  // namespace
}  // namespace norvane::test
