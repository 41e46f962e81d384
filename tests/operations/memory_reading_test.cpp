// The fiscal-memory reading against the printer simulator: the selectors on the wire, the
// printed reading's journal and cache steps, the returned text in the caller's buffer and in a
// file (build 269's closing lines, the EAD line), and the LMF folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "crypto/crypto_test_support.h"
#include "link/serial_link.h"
#include "support/build_paths.h"
#include "ticket_fixture.h"
#include "support/temp_swap_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A reading block: lines that the command object joins with line feeds, then the more-blocks
// flag ("S" or "N").
stSimReply Block(std::vector<std::string> lines, const char* szMore) {
  // The vector arrives by value, so the flag can go on its end without changing the caller's:
  // Block({"A"}, "S") becomes a reply with the fields "A" and "S".
  lines.push_back(szMore);
  return Reply(lines);
}

// Cuts at each CR LF and also keeps what follows the last one, even when that is empty:
// "A\r\nB\r\n" gives "A", "B" and "". A text that lacks its final line break therefore shows up as
// a different number of pieces.
std::vector<std::string> SplitLines(const std::string& sText) {
  std::vector<std::string> lines;
  size_t nFrom = 0;
  for (size_t nEnd; (nEnd = sText.find("\r\n", nFrom)) != std::string::npos; nFrom = nEnd + 2) {
    lines.push_back(sText.substr(nFrom, nEnd - nFrom));
  }
  lines.push_back(sText.substr(nFrom));
  return lines;
}

// Subfolders are left out, so a test can compare the result with the exact files it expects and
// notice a stray temporary.
std::vector<std::string> FolderNames(const std::string& sHostFolder) {
  std::vector<stFolderEntry> entries;
  Env()->ListFolder(sHostFolder, entries);
  std::vector<std::string> names;
  for (const stFolderEntry& entry : entries) {
    if (!entry.bIsFolder) names.push_back(entry.sName);
  }
  return names;
}

// Spells an expected request through the same RequestName that Requests() uses, so both sides
// compare as text: 0x0910 with 0x0008 gives "0910/0008".
std::string Name(uint16_t wCommand, uint16_t wExtension) {
  stSimRequest request;
  request.wCommand = wCommand;
  request.wExtension = wExtension;
  return RequestName(request);
}

// Puts its own journal in place of the base fixture's recording one, so the journal expectations
// of these tests belong on m_journalCalls, not on m_journal. The cache steps still go to the
// base's m_spreadCache.
class MemoryReadingTest : public COperationsTest {
 protected:
  // The base must run first because it creates the application that the next lines change. Build
  // 311 is set directly, so tests that depend on another build overwrite the field themselves.
  void SetUp() override {
    COperationsTest::SetUp();
    App().pJournal = &m_journalCalls;
    App().iFirmwareBuild = 311;
    Connect();
    // Discards whatever opening the port put in the trace, so a test's first Requests() lists the
    // requests of its own calls.
    Requests();
  }
  std::string FileBytes(const std::string& sPath) { return ReadFileBytes(m_env.Host(sPath)); }
  bool FileExists(const std::string& sPath) { return Env()->Exists(m_env.Host(sPath)); }
  // Answers the queries of build 269's closing lines.
  void ScriptClosingQueries() {
    // Standing replies, which answer as often as they are asked, unlike the queued ones. The
    // closing lines also need the printer data (0402), which the base SetUp has already scripted.
    m_sim.SetReply(0x0551, 0x0000, Reply({"JOAO"}));
    m_sim.SetReply(0x0502, 0x0000, Reply({"15032024", "101112"}));
    std::vector<std::string> user(12, "");
    // The index counts from zero, so these two are the ninth and tenth of the twelve fields; the
    // others stay empty.
    user[8] = "007";
    user[9] = "0012";
    m_sim.SetReply(0x0507, 0x0000, Reply(user));
    std::vector<std::string> totals(21, "0");
    totals[0] = "123456789";
    m_sim.SetReply(0x0906, 0x0000, Reply(totals));
    m_sim.SetReply(0x0561, 0x0000, Reply({"ABCDEFGHIJ"}));
  }

  // The application keeps the address of this member. That holds because the base TearDown
  // destroys the application before the fixture's members go. Tests also rely on Calls() emptying
  // the record as it returns it.
  CTicketJournal m_journalCalls;
};

// ---- Selectors and refusals ----

TEST_F(MemoryReadingTest, ModeBitsChooseTheFirstAndNextBlockSelectors) {
  struct stCase {
    int iKindBits;
    uint16_t wFirst;
    int iNext;  // -1: printed, one request
    bool bDates;
  };
  // Bit 0 picks dates over numbers, bit 1 adds 2 to the selector, and bit 2 asks for a printed
  // reading. A returned reading starts at 8 plus the kind and goes on at 12 plus the kind: kind 3
  // gives 0x000B, then 0x000F. A printed one drops bit 2: kind 5 gives 0x0001.
  const stCase kCases[] = {
      {0, 0x0008, 0x000C, false}, {1, 0x0009, 0x000D, true}, {2, 0x000A, 0x000E, false},
      {3, 0x000B, 0x000F, true},  {4, 0x0000, -1, false},    {5, 0x0001, -1, true},
      {6, 0x0002, -1, false},     {7, 0x0003, -1, true},
  };
  // The request has four parameters, a pair for numbers and a pair for dates, and the unused pair
  // goes out empty. The same "1" and "5" move from the first pair to the second when bit 0 is set.
  const std::vector<std::string> kZRange = {"1", "5", "", ""};
  const std::vector<std::string> kDateRange = {"", "", "1", "5"};
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.iKindBits);
    const bool bPrinted = c.iNext < 0;
    // The flag says that more blocks follow, also for the printed kinds. Those must still send a
    // single request, which shows that they do not act on the flag.
    m_sim.QueueReply(0x0910, c.wFirst, Block({"A"}, "S"));
    std::vector<std::string> expected = {Name(0x0910, c.wFirst)};
    if (!bPrinted) {
      m_sim.QueueReply(0x0910, static_cast<uint16_t>(c.iNext), Block({"B"}, "N"));
      expected.push_back(Name(0x0910, static_cast<uint16_t>(c.iNext)));
    }
    char szReply[64] = "";
    unsigned int uLength = 0;
    ASSERT_EQ(App().iLeituraMF("1", "5", c.iKindBits | 0x08, szReply, "", &uLength,
                               sizeof szReply), 0);
    // This reads the simulator's trace without clearing it, so it has to come before Requests()
    // below, which empties the trace for the next case.
    for (const stSimRequest& request : m_sim.Requests()) {
      EXPECT_EQ(request.Params(), c.bDates ? kDateRange : kZRange);
    }
    EXPECT_EQ(Requests(), expected);
    if (!bPrinted) {
      // Every line ends in a line feed and the more-blocks flag is not part of the text. The
      // length counts the characters without the terminator: "A\nB\n" is 4.
      EXPECT_STREQ(szReply, "A\nB\n");
      EXPECT_EQ(uLength, 4u);
    }
  }
}

TEST_F(MemoryReadingTest, InvalidRangesFailAndAnyOtherCodeOfAPrintedReadingIsKept) {
  struct stCase {
    int iMode;
    uint16_t wWord;
    uint16_t wCode;
    int iResult;
  };
  // The codes 0x0914 and 0x0915 fail both a printed reading (0x04, 0x05) and one returned to a
  // file (0x10, 0x11). The last row is a printed reading with another code, which gives 0 and
  // leaves the code in the status record.
  const stCase kCases[] = {
      {0x04, 0x0000, 0x0914, 1}, {0x05, 0x0001, 0x0915, 1}, {0x10, 0x0008, 0x0914, 1},
      {0x11, 0x0009, 0x0915, 1}, {0x04, 0x0000, 0x0101, 0},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.wCode);
    // The reply carries a text line, so the failures come from the code itself and not from an
    // empty reading.
    m_sim.QueueReply(0x0910, c.wWord, Reply({"LINHA", "N"}, c.wCode));
    unsigned int uLength = 0;
    EXPECT_EQ(App().iLeituraMF("1", "5", c.iMode, nullptr, "\\lmf.txt", &uLength, 0), c.iResult);
    EXPECT_EQ(App().LastStatus().iReturnCode, c.wCode);
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_FALSE(FileExists("\\lmf.txt"));
  }
}

TEST_F(MemoryReadingTest, ArgumentsAreCheckedBeforeAnythingIsSent) {
  char szReply[8];
  unsigned int uLength = 0;
  struct stCase {
    const char* szFirst;
    const char* szSecond;
    int iMode;
    char* szReply;
    const char* szFile;
    unsigned int* puLength;
    int iParamError;
  };
  // The low byte of the expected error is the argument's position and the high byte the check that
  // failed: 0x01 for a null pointer, 0x06 for a text that is null or empty. So 0x0602 is the
  // second argument. A buffer reading (0x08) accepts an empty file name but not a null one
  // (0x0105); a file reading (0x10) refuses the empty one as well (0x0605).
  const stCase kCases[] = {
      {"", "5", 0x08, szReply, "", &uLength, 0x0601},
      {"1", nullptr, 0x08, szReply, "", &uLength, 0x0602},
      {"1", "5", 0x08, szReply, nullptr, &uLength, 0x0105},
      {"1", "5", 0x10, szReply, "", &uLength, 0x0605},
      {"1", "5", 0x08, nullptr, "", &uLength, 0x0104},
      {"1", "5", 0x08, szReply, "", nullptr, 0x0106},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.iParamError);
    EXPECT_EQ(App().iLeituraMF(c.szFirst, c.szSecond, c.iMode, c.szReply, c.szFile, c.puLength,
                               sizeof szReply), 1);
    EXPECT_EQ(App().LastStatus().iParamError, c.iParamError);
  }
  // Checked once after the loop: the trace was emptied in SetUp, so one request from any of the
  // cases would show here.
  EXPECT_TRUE(Requests().empty());
}

// ---- Printed reading ----

class PrintedReadingTest : public MemoryReadingTest, public ::testing::WithParamInterface<int> {};

// With bCAT52 on, a printed reading asks for the counters before and after itself. The journal
// gets the date turned round, "01032026" as 20260301, and the COO "001234" as the number 1234.
TEST_P(PrintedReadingTest, AutomaticFilesWriteTheMfTotaliserAndTheCacheStepsFollowTheBuild) {
  const int iBuild = GetParam();
  App().iFirmwareBuild = iBuild;
  App().stSettings_.bCAT52 = 1;
  m_sim.SetReply(0x0908, 0x0000, Reply({"1", "01032026", "101112", "2483"}));
  m_sim.SetReply(0x0907, 0x0000, Counters({"001234"}));
  ASSERT_EQ(App().iLeituraMF("01032026", "02032026", 0x05, nullptr, "", nullptr, 0), 0);
  // The COO first: a reading whose reply fails is settled by it.
  EXPECT_EQ(Requests(),
            (std::vector<std::string>{"0907/0000", "0910/0001", "0908/0000", "0907/0000"}));
  EXPECT_EQ(m_journalCalls.Calls(), (std::vector<std::string>{
                                        "WriteTotaliser(1234, 0, 0, 0, 0, MF, 20260301, 101112)"}));
  const std::vector<std::string> kBefore300 = {"AfterCommand", "AfterDocument"};
  const std::vector<std::string> kFrom300 = {"AfterDocumentB"};
  // The list holds every cache call since the fixture was built, so this also shows that opening
  // the port made none.
  EXPECT_EQ(m_spreadCache.calls, iBuild >= 300 ? kFrom300 : kBefore300);
}

// The two builds on either side of the limit: 299 still takes the two older steps, 300 the single
// new one.
INSTANTIATE_TEST_SUITE_P(Builds, PrintedReadingTest, ::testing::Values(299, 300));

// A printed reading whose reply was lost: journaled ("MF") when the printer took a new COO for
// it, nothing when it did not.
TEST_F(MemoryReadingTest, APrintedReadingWhoseReplyWasLostIsSettledByTheCoo) {
  struct stCase {
    const char* szCase;
    const char* szCooAfter;
    std::vector<std::string> calls;
  };
  const stCase kCases[] = {
      {"printed", "001234", {"WriteTotaliser(1234, 0, 0, 0, 0, MF, 20260301, 101112)"}},
      {"not printed", "001233", {}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szCase);
    App().stSettings_.bCAT52 = 1;
    m_sim.SetReply(0x0908, 0x0000, Reply({"1", "01032026", "101112", "2483"}));
    // The queued reply answers the question before the reading with COO 1233, and the standing one
    // below answers the question after it. "001234" then means that the printer took a number for
    // the reading, and "001233" that it did not.
    m_sim.QueueReply(0x0907, 0x0000, Counters({"001233"}));
    m_sim.SetReply(0x0907, 0x0000, Counters({c.szCooAfter}));
    // Faults are used up one exchange at a time. This one lets the counters query before the
    // reading through, so that the loss falls on the reading.
    m_sim.QueueFault(eSimFault::kNone, 1);
    // One more than the link's recovery attempts, so the reading runs out of them, while the
    // queries that settle it afterwards are answered again.
    m_sim.QueueFault(eSimFault::kPartialFrame, CSerialLink::kRecoveryAttempts + 1);
    // The call reports 1 in both cases: finding that the reading was printed brings the journal up
    // to date but does not turn the lost reply into a success.
    EXPECT_EQ(App().iLeituraMF("1", "5", 0x04, nullptr, "", nullptr, 0), 1);
    EXPECT_EQ(m_journalCalls.Calls(), c.calls);
  }
}

// The first call fills the date, the time and the COO with good values. The second, whose queries
// are refused, must pass zero and empty texts and not 1234 and 20260301 again. The reading itself
// still returns 0, as the printer did carry it out.
TEST_F(MemoryReadingTest, FailedQueriesHandTheJournalNothingOfAnEarlierCall) {
  App().stSettings_.bCAT52 = 1;
  m_sim.SetReply(0x0908, 0x0000, Reply({"1", "01032026", "101112", "2483"}));
  m_sim.SetReply(0x0907, 0x0000, Counters({"001234"}));
  ASSERT_EQ(App().iLeituraMF("1", "5", 0x04, nullptr, "", nullptr, 0), 0);
  // Called for its side effect: it empties the record, so the last check sees the second call
  // alone.
  m_journalCalls.Calls();
  m_sim.SetReply(0x0908, 0x0000, Reply({}, 0x0A01));
  m_sim.SetReply(0x0907, 0x0000, Reply({}, 0x0A01));
  ASSERT_EQ(App().iLeituraMF("1", "5", 0x04, nullptr, "", nullptr, 0), 0);
  EXPECT_EQ(m_journalCalls.Calls(),
            (std::vector<std::string>{"WriteTotaliser(0, 0, 0, 0, 0, MF, , )"}));
}

// bCAT52 is 0 here, so the counters are asked once, after the reading, and a refusal of that query
// becomes the result. With automatic files on, the same refusal leaves the result at 0.
TEST_F(MemoryReadingTest, WithoutAutomaticFilesTheStatusFixupsReadTheCountersAndPassOnAFailure) {
  App().bStatusFixups = 1;
  m_sim.SetReply(0x0907, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iLeituraMF("1", "5", 0x04, nullptr, "", nullptr, 0), 1);
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0910/0000", "0907/0000"}));
  EXPECT_TRUE(m_journalCalls.Calls().empty());
}

// ---- Returned reading into the caller's buffer ----

TEST_F(MemoryReadingTest, BufferTakesTranslatedBlocksWhileTheyFitWithTheirTerminator) {
  // Queued replies are used up by the call that reads them, so the three blocks are queued anew
  // for the second size.
  auto script = [&] {
    m_sim.QueueReply(0x0910, 0x0009, Block({"L\x87"}, "S"));  // code page 850
    m_sim.QueueReply(0x0910, 0x000D, Block({"L2"}, "S"));
    m_sim.QueueReply(0x0910, 0x000D, Block({"L3"}, "N"));
  };
  script();
  char szReply[12];
  // The array is longer than the size passed to the call, and the filler makes a write beyond that
  // size visible.
  std::memset(szReply, '#', sizeof szReply);
  unsigned int uLength = 0;
  // The first two blocks take 3 characters each, 6 in all. The third would make 9 and needs a
  // tenth byte for the terminator, so with size 9 it is left out whole. The error 0x0707 names the
  // seventh argument, the size, and the printer's own code stays 0.
  EXPECT_EQ(App().iLeituraMF("01032026", "02032026", 0x09, szReply, "x", &uLength, 9), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0707);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0);
  EXPECT_STREQ(szReply, "L\xE7\nL2\n");
  EXPECT_EQ(uLength, 6u);
  EXPECT_EQ(szReply[9], '#') << "nothing past the size";

  script();
  // One byte more is exactly enough: 9 characters and the terminator.
  EXPECT_EQ(App().iLeituraMF("01032026", "02032026", 0x09, szReply, "x", &uLength, 10), 0);
  EXPECT_STREQ(szReply, "L\xE7\nL2\nL3\n");
  EXPECT_EQ(uLength, 9u);
}

// The first reply holds the flag and no line of text, so its code decides the result, and the
// buffer, the length and the file are left alone.
TEST_F(MemoryReadingTest, RefusalWithoutTextLeavesNoFileAndTheBufferUntouched) {
  m_sim.QueueReply(0x0910, 0x0008, Reply({"N"}, 0x0A01));
  char szReply[8] = "old";
  unsigned int uLength = 77;
  EXPECT_EQ(App().iLeituraMF("1", "5", 0x18, szReply, "\\lmf.txt", &uLength, sizeof szReply), 1);
  EXPECT_STREQ(szReply, "old");
  EXPECT_EQ(uLength, 77u);
  EXPECT_FALSE(FileExists("\\lmf.txt"));
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);

  // With text, the code only stays in the status record.
  m_sim.QueueReply(0x0910, 0x0008, Reply({"TEXTO", "N"}, 0x0A01));
  EXPECT_EQ(App().iLeituraMF("1", "5", 0x18, szReply, "\\lmf.txt", &uLength, sizeof szReply), 0);
  // Mode 0x18 fills both outputs from the same block: lines end in a line feed in the buffer and
  // in CR LF in the file.
  EXPECT_STREQ(szReply, "TEXTO\n");
  EXPECT_EQ(FileBytes("\\lmf.txt"), "TEXTO\r\n");
}

// The file exists beforehand with other content. The first block arrives and the second does not,
// so the text received so far must not reach the caller's file.
TEST_F(MemoryReadingTest, LinkFailureOnALaterBlockLeavesTheCallersFileAsItWas) {
  WriteFileBytes(m_env.Host("\\lmf.txt"), "before");
  m_sim.QueueReply(0x0910, 0x0008, Block({"A"}, "S"));
  m_sim.QueueFault(eSimFault::kNone);
  // The count only has to outlast the link's retries; ClearFaults drops what is left, so that
  // later exchanges are not hit.
  m_sim.QueueFault(eSimFault::kSilence, 20);
  unsigned int uLength = 0;
  EXPECT_EQ(App().iLeituraMF("1", "5", 0x10, nullptr, "\\lmf.txt", &uLength, 0), 1);
  m_sim.ClearFaults();
  EXPECT_NE(App().LastStatus().iLinkResult, 0);
  EXPECT_EQ(FileBytes("\\lmf.txt"), "before");
  EXPECT_EQ(FolderNames(m_env.Host("\\")), (std::vector<std::string>{"lmf.txt"}))
      << "no temporary file left";
}

// ---- Returned reading into a file ----

class ReadingFileTest : public MemoryReadingTest, public ::testing::WithParamInterface<int> {};

// The neighbours 268 and 270 show that the closing lines belong to build 269 alone. The blocks
// come in code page 850 and are written as Windows-1252: 0xE0 becomes 0xD3, 0x87 becomes 0xE7 and
// 0xC6 becomes 0xE3.
TEST_P(ReadingFileTest, FileHoldsTheTranslatedBlocksAndBuild269ItsClosingLines) {
  const int iBuild = GetParam();
  App().iFirmwareBuild = iBuild;
  ScriptClosingQueries();
  m_sim.QueueReply(0x0910, 0x0009, Block({"LEITURA MEM\xE0RIA FISCAL", "A\x87\xC6o"}, "S"));
  m_sim.QueueReply(0x0910, 0x000D, Block({"MFD: 000123"}, "S"));
  m_sim.QueueReply(0x0910, 0x000D, Block({"FIM"}, "N"));
  unsigned int uLength = 0;
  ASSERT_EQ(App().iLeituraMF("01032026", "02032026", 0x11, nullptr, "\\lmf.txt", &uLength, 0), 0);
  const std::string kBlocks = "LEITURA MEM\xD3RIA FISCAL\r\nA\xE7\xE3o\r\nMFD: 000123\r\n";
  if (iBuild == 269) {
    std::string sGolden = ReadFileBytes(SourcePath("tests/operations/golden/mf_reading_269.txt"));
    // Without this, a golden file that gives no text would show up as a puzzling difference in the
    // line count.
    ASSERT_FALSE(sGolden.empty());
    std::vector<std::string> expected = SplitLines(sGolden);
    std::vector<std::string> actual = SplitLines(FileBytes("\\lmf.txt"));
    // The sizes must agree before the loop indexes both lists. The loop names the line that
    // differs, and the comparison of the whole bytes after it covers the line ends too.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << i;
    EXPECT_EQ(FileBytes("\\lmf.txt"), sGolden);
    // It stopped at the "MFD:" block: the third was never asked for.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"0910/0009", "0910/000D", "0402/0000",
                                                    "0551/0000", "0502/0000", "0507/0000",
                                                    "0906/0000", "0561/0000"}));
  } else {
    // The other builds take the "MFD:" line as ordinary text and go on until a block carries "N".
    EXPECT_EQ(FileBytes("\\lmf.txt"), kBlocks + "FIM\r\n");
    EXPECT_EQ(Requests(), (std::vector<std::string>{"0910/0009", "0910/000D", "0910/000D"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, ReadingFileTest, ::testing::Values(268, 269, 270));

TEST_F(MemoryReadingTest, Build269BufferReadingAsksTheClosingQueriesButWritesNoClosingLines) {
  App().iFirmwareBuild = 269;
  ScriptClosingQueries();
  m_sim.QueueReply(0x0910, 0x0009, Block({"A"}, "N"));
  char szReply[16];
  unsigned int uLength = 0;
  ASSERT_EQ(App().iLeituraMF("01032026", "02032026", 0x09, szReply, "", &uLength, 16), 0);
  EXPECT_STREQ(szReply, "A\n");
  // The reading is complete this time as well, but one refused closing query fails the whole call,
  // and the file asked for by 0x10 in mode 0x19 is not created.
  m_sim.SetReply(0x0561, 0x0000, Reply({}, 0x0A01));
  m_sim.QueueReply(0x0910, 0x0009, Block({"A"}, "N"));
  EXPECT_EQ(App().iLeituraMF("01032026", "02032026", 0x19, szReply, "\\lmf.txt", &uLength, 16), 1);
  EXPECT_FALSE(FileExists("\\lmf.txt"));
}

TEST_F(MemoryReadingTest, WithEadOnTheFileEndsWithASignatureLineThatChecks) {
  InstallKey(m_env, EadTestKey(), "\\keys\\ead_private.pem");
  App().stSettings_.bEAD = 1;
  m_sim.QueueReply(0x0910, 0x0008, Block({"LINHA 1", "LINHA 2"}, "N"));
  unsigned int uLength = 0;
  ASSERT_EQ(App().iLeituraMF("1", "5", 0x10, nullptr, "\\lmf.txt", &uLength, 0), 0);
  std::string sFile = FileBytes("\\lmf.txt");
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the file: both lines unchanged, then the signature line.
  EXPECT_EQ(sFile.rfind("LINHA 1\r\nLINHA 2\r\nEAD", 0), 0u) << sFile;
  EXPECT_EQ(App().iVerifyFileSignature(1, "\\lmf.txt"), 0);

  // Without a key the reading stays, unsigned.
  App().stSettings_.bEAD = 1;
  // Names a key file that does not exist. The call still returns 0, and the new reading replaces
  // the signed file of the first half completely.
  std::snprintf(App().stSettings_.szEadKeyFile, sizeof App().stSettings_.szEadKeyFile,
                "\\keys\\none.pem");
  m_sim.QueueReply(0x0910, 0x0008, Block({"LINHA 1"}, "N"));
  ASSERT_EQ(App().iLeituraMF("1", "5", 0x10, nullptr, "\\lmf.txt", &uLength, 0), 0);
  EXPECT_EQ(FileBytes("\\lmf.txt"), "LINHA 1\r\n");
}

// The reading is signed through the temporary the call holds: another user who swaps a file of
// theirs in at each opening of the temporary by its name never meets one, and never gets a
// file of theirs signed.
TEST_F(MemoryReadingTest, WithEadTheTemporaryIsSignedThroughTheFileHeldNeverByItsName) {
  InstallKey(m_env, EadTestKey(), "\\keys\\ead_private.pem");
  App().stSettings_.bEAD = 1;
  m_sim.QueueReply(0x0910, 0x0008, Block({"LINHA 1"}, "N"));
  // Declared before the scope that makes it the current environment, so it outlives that scope.
  // The key is installed earlier, through the plain environment.
  CTempSwapEnv swap(m_env);
  CScopedEnv scope(&swap);
  unsigned int uLength = 0;
  ASSERT_EQ(App().iLeituraMF("1", "5", 0x10, nullptr, "\\lmf.txt", &uLength, 0), 0);
  // Zero swaps means that the temporary was not opened by its name at all, so the result does not
  // hang on who would have won a race.
  EXPECT_EQ(swap.Swaps(), 0);
  EXPECT_EQ(FileBytes("\\lmf.txt").rfind("LINHA 1\r\nEAD", 0), 0u);
  EXPECT_EQ(App().iVerifyFileSignature(1, "\\lmf.txt"), 0);
}

// ---- LMF folder ----

TEST_F(MemoryReadingTest, LmfReadingIsNamedAfterTheCooAndTakesOnlyPrintedModes) {
  m_sim.SetReply(0x0907, 0x0000, Counters({"001234"}));
  struct stCase {
    int iMode;
    uint16_t wWord;
  };
  // The modes are those of the printed kinds, yet the words sent are the returned reading's, the
  // mode plus 4: mode 4 sends 0x0008. The text differs per mode because all four write the same
  // file, so a file left from the previous round would fail.
  for (stCase c : {stCase{4, 0x0008}, stCase{5, 0x0009}, stCase{6, 0x000A}, stCase{7, 0x000B}}) {
    SCOPED_TRACE(c.iMode);
    m_sim.QueueReply(0x0910, c.wWord, Block({"MODO " + std::to_string(c.iMode)}, "N"));
    ASSERT_EQ(App().iReadMFToLmfFile("1", "5", c.iMode), 0);
    std::vector<std::string> requests = Requests();
    // back() on an empty list is undefined, so the test stops here first. Only the last request is
    // compared, since the query for the COO that names the file comes before the reading.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), Name(0x0910, c.wWord));
    EXPECT_EQ(FileBytes(std::string(App().szPrinterFolder) + "LMF\\001234.txt"),
              "MODO " + std::to_string(c.iMode) + "\r\n");
  }
  // Modes without bit 2 are refused before anything is sent; 0x0703 points at the third argument,
  // the mode.
  for (int iMode : {0, 1, 2, 3}) {
    EXPECT_EQ(App().iReadMFToLmfFile("1", "5", iMode), 1);
    EXPECT_EQ(App().LastStatus().iParamError, 0x0703);
    EXPECT_TRUE(Requests().empty());
  }
}

}  // namespace
}  // namespace norvane::test
