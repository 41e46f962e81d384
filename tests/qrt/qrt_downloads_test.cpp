// The block downloads of the QRT/ECF set against the simulator and the block fake: dates turned
// into reduction counters, blocks written in order and whole or not at all, the large detail
// tape split over three files, the checks, the X reading in place of the XML download, and the
// frame log around the detail tape.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "crypto/crypto_test_support.h"
#include "qrt/qrt_downloads.h"
#include "qrt_download_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// One code serves twice in a test: it selects the scripted reply in SetQrtReply and is the code
// expected in the list of sent commands.
constexpr uint8_t kSbCode = 0x66, kMfCode = 0x67, kTapeCode = 0x68, kTdmCode = 0x69;
constexpr uint8_t kXmlCode = 0x96, kXReadingCode = 0x14, kVersionCode = 0x93;

using RangedDownload = int (CNorvaneApp::*)(uint32_t, const char*, const char*, const char*);
// The four downloads share one signature (kind, start, end, path), so a case table can hold any of
// them and Run can call it. iQrtObterBinarioSB takes a path alone and is called directly.
constexpr RangedDownload kMf = &CNorvaneApp::iQrtObterBinarioMF;
constexpr RangedDownload kTape = &CNorvaneApp::iQrtObterBinarioMFD;
constexpr RangedDownload kTdm = &CNorvaneApp::iQrtObterBinarioTDM;
constexpr RangedDownload kXml = &CNorvaneApp::iQrtObterXMLCupomFiscal;

// What a refused block records: the link all right, the refusal's words.
constexpr stStatusSeen kRefused = {0, 0, 0, 0xC000, 0x0202};

// The split limits in force for one test.
class CScopedSplitLimits {
 public:
  // The member initializer copies the limits before the body overwrites them. TapeSplitLimits()
  // hands out a reference to shared state, so the assignment reaches the download code itself.
  // There are two limits for three files: the last file has none.
  CScopedSplitLimits(int64_t llFirst, int64_t llSecond) : m_saved(qrt::TapeSplitLimits()) {
    qrt::TapeSplitLimits() = {llFirst, llSecond};
  }
  // Restoring in the destructor also covers a test that returns early from a failed ASSERT, so
  // small limits don't leak into the tests that follow.
  ~CScopedSplitLimits() { qrt::TapeSplitLimits() = m_saved; }

 private:
  qrt::stTapeSplitLimits m_saved;
};

// Starts each test with the same three dated reductions, which the date conversions are worked out
// against. Tests that need others overwrite single answers or clear them.
class QrtDownloadsTest : public CQrtDownloadTest {
 protected:
  // The base goes first: it makes the download folder and installs the handler that answers from
  // the map filled here. The position in the list gives the counter, so 03032024 is reduction 2,
  // and type 1 index "4" answers 3.
  void SetUp() override {
    CQrtDownloadTest::SetUp();
    // Three reductions, on the 1st, 3rd and 5th of March.
    Reductions({"01032024", "03032024", "05032024"});
  }
  // Puts the name inside the download folder, where Bytes and Files look for it. The temporary
  // string from Path lives until the whole call expression ends, so its c_str() stays valid
  // throughout the download.
  int Run(RangedDownload pfn, uint32_t uKind, const char* szStart, const char* szEnd,
          const std::string& sName) {
    return (App().*pfn)(uKind, szStart, szEnd, Path(sName).c_str());
  }
};

// Covers how each end of a date range becomes a counter. For the 2nd to the 4th, the end is
// reduction 2 (the 3rd) in every download, while the start is 2 for the tape and 1 for the two
// memories. A start later than the last reduction gives 0 and 0 instead of falling back to
// reduction 3.
TEST_F(QrtDownloadsTest, DatesAreSentAsTheirReductionCounters) {
  struct stCase {
    const char* szName;
    RangedDownload pfn;
    uint8_t bCode;
    uint32_t uKind;
    const char* szStart;
    const char* szEnd;
    std::vector<std::string> fields;
  };
  // The expected fields are kind, first counter, last counter. Kind 1 (dates) goes out as kind 2
  // (counters) once converted. Kind 2 from the caller is passed through as it stands: 7 to 9 is
  // sent although only three reductions are scripted.
  const stCase kCases[] = {
      // The tape: the earliest reduction on or after the start; the fiscal memory and the TDM
      // memory: the last one on or before it.
      {"tape, 2nd to 4th", kTape, kTapeCode, 1, "02032024", "04032024", {"2", "2", "2"}},
      {"fiscal memory, 2nd to 4th", kMf, kMfCode, 1, "02032024", "04032024", {"2", "1", "2"}},
      {"TDM, 2nd to 4th", kTdm, kTdmCode, 1, "02032024", "04032024", {"2", "1", "2"}},
      {"fiscal memory, after the last", kMf, kMfCode, 1, "06032024", "07032024", {"2", "0", "0"}},
      {"tape, after the last", kTape, kTapeCode, 1, "06032024", "07032024", {"2", "0", "0"}},
      {"fiscal memory, one day", kMf, kMfCode, 1, "03032024", "03032024", {"2", "2", "2"}},
      {"tape, one day", kTape, kTapeCode, 1, "03032024", "03032024", {"2", "2", "2"}},
      // Every reduction from the 1st on: the scan reaches reduction 1 and goes on from it.
      {"tape, from the 1st", kTape, kTapeCode, 1, "01032024", "04032024", {"2", "1", "2"}},
      // No reduction after the start: the last one.
      {"fiscal memory, 5th to 6th", kMf, kMfCode, 1, "05032024", "06032024", {"2", "3", "3"}},
      {"fiscal memory, counters as given", kMf, kMfCode, 2, "7", "9", {"2", "7", "9"}},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    m_sim.SetQrtReply(c.bCode, DataBlock("block"));
    ASSERT_EQ(Run(c.pfn, c.uKind, c.szStart, c.szEnd, "range.bin"), 0);
    // The date lookups that came before the download don't show in this list; AllRequests, used at
    // the end of the test, includes them.
    EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{c.bCode, c.fields}}));
    EXPECT_EQ(Bytes("range.bin"), "block");
  }
  // A printer without reductions yet: an empty range, no reduction asked for.
  ClearAnswers();
  // Scripts the last counter as 0 and no dates. The answers had to be cleared first, because this
  // call replaces only the last counter and would leave the dates of reductions 1 to 3 in place.
  Reductions({});
  ASSERT_EQ(Run(kTape, 1, "01032024", "04032024", "range.bin"), 0);
  EXPECT_EQ(AllRequests(), (std::vector<stSentCommand>{{kInformationCode, {"1", "4"}},
                                                     {kTapeCode, {"2", "0", "0"}}}));
}

// The third piece, 03032024120000, starts with the date 03032024, which the tape uses in place of
// 01012000. Reduction 2 is then the earliest on or after the 2nd. Taken as it reads, 01012000
// would lie before the start and the tape would begin at reduction 3.
TEST_F(QrtDownloadsTest, TapeReductionDatedFirstOfJanuary2000TakesTheNextPiecesDate) {
  SetAnswer("17", "2", Answer({"0002", "01012000", "03032024120000"}));
  m_sim.SetQrtReply(kTapeCode, DataBlock("t"));
  ASSERT_EQ(Run(kTape, 1, "02032024", "04032024", "t.bin"), 0);
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kTapeCode, {"2", "2", "2"}}}));
  // The fiscal memory takes the date as it reads.
  m_sim.SetQrtReply(kMfCode, DataBlock("m"));
  ASSERT_EQ(Run(kMf, 1, "02032024", "04032024", "m.bin"), 0);
  // The start is 2 here, not the 1 of the table above: read as 01012000, reduction 2 lies before
  // the 2nd of March and is the last one that does.
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kMfCode, {"2", "2", "2"}}}));
}

// The conversion runs before the destination is made and before the download command goes out, so
// a failure in it leaves neither a command nor a file behind.
TEST_F(QrtDownloadsTest, ConversionEndsAtTheFirstQueryThatFails) {
  struct stCase {
    const char* szName;
    RangedDownload pfn;
    std::string sType, sIndex;
    std::optional<stSimQrtReply> answer;  // none: refused
  };
  // The last two cases are answered, not refused: "3103" stands where an eight-digit date belongs,
  // and "x" where the last counter belongs.
  const stCase kCases[] = {
      {"tape, date of reduction 2 refused", kTape, "17", "2", std::nullopt},
      {"fiscal memory, date of reduction 2 refused", kMf, "17", "2", std::nullopt},
      {"TDM, last reduction refused", kTdm, "1", "4", std::nullopt},
      {"fiscal memory, date unreadable", kMf, "17", "2", Answer({"0002", "3103"})},
      {"tape, counter unreadable", kTape, "1", "4", Answer({"4", "x"})},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    // Scripted anew in every round, since ClearAnswers at the end of the loop drops these answers
    // along with the refusal. Within a round a refusal outranks the answer set here, because the
    // handler looks at refusals first.
    Reductions({"01032024", "03032024", "05032024"});
    if (c.answer) {
      SetAnswer(c.sType, c.sIndex, *c.answer);
    } else {
      Refuse(c.sType, c.sIndex);
    }
    // All three downloads have a reply ready, so one sent by mistake would succeed and show up in
    // the checks below.
    m_sim.SetQrtReply(kMfCode, DataBlock("m"));
    m_sim.SetQrtReply(kTapeCode, DataBlock("t"));
    m_sim.SetQrtReply(kTdmCode, DataBlock("d"));
    EXPECT_EQ(Run(c.pfn, 1, "02032024", "04032024", "x.bin"), 1);
    EXPECT_TRUE(Commands().empty()) << "nothing downloaded";
    EXPECT_TRUE(Files().empty());
    ClearAnswers();
  }
}

TEST_F(QrtDownloadsTest, BlocksAreWrittenInOrderAsTheyArrive) {
  // The explicit length 6 keeps the bytes from the embedded zero on; without it the string would
  // end at "one". The control bytes and the 0xFF must reach the file unchanged.
  const std::string sFirst("one\0\x1C\x1B", 6), sSecond("two\xFF"), sThird("three");
  m_sim.SetQrtReply(kSbCode, DataBlock(sFirst));
  // The first block is the simulator's reply to the command, and only the later ones come from the
  // fake. That is why Delivered() is 2 for a file of three blocks.
  m_blocks.QueueFurtherBlocks({DataBlock(sSecond), DataBlock(sThird)});
  ASSERT_EQ(App().iQrtObterBinarioSB(Path("sb.bin").c_str()), 0);
  EXPECT_EQ(Bytes("sb.bin"), sFirst + sSecond + sThird);
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kSbCode, {}}}));
  EXPECT_EQ(m_blocks.Delivered(), 2);
  EXPECT_EQ(Status(), kPlainSuccess);
  EXPECT_EQ(Files(), (std::set<std::string>{"sb.bin"}));

  // A block without its data field is a reply cut short, not the last block: taken as the
  // end it would leave the file short of the blocks still announced. The XML download's state
  // query takes the first answer.
  stSimQrtReply bare;
  bare.rawFields = CSimPrinter::QrtReplyFields(DataBlock("lost"));
  // Keeps fields 1 to 8, which cuts off the data in field 9 and everything after it.
  bare.rawFields->resize(8);
  m_sim.SetQrtReply(kXmlCode, DataBlock("xml"));
  // An empty entry uses up the state query's turn, so that the next entry belongs to the download
  // itself.
  m_blocks.QueueFurtherBlocks({});
  m_blocks.QueueFurtherBlocks({bare, DataBlock("never")});
  EXPECT_EQ(Run(kXml, 0, "", "", "c.xml"), 1);
  EXPECT_EQ(Status().iLinkResult, kLinkFieldMissing);
  // The count runs on from the first download: two blocks there and the bare one here make 3.
  // Reading on to "never" would make it 4.
  EXPECT_EQ(m_blocks.Delivered(), 3) << "the bare block, not the one after it";
  EXPECT_EQ(Files(), (std::set<std::string>{"sb.bin"})) << "no c.xml";
}

// The second block is refused in each download, after data has already arrived. Files() lists
// temporary files too, so an empty set means the partial data is gone and not just kept under
// another name.
TEST_F(QrtDownloadsTest, RefusalMidwayLeavesNothingUnderTheFinalName) {
  struct stCase {
    const char* szName;
    uint8_t bCode;
    std::function<int(const char*)> run;
  };
  // Further blocks answer the requests in order: the XML download's state query comes first.
  const stCase kCases[] = {
      {"software basic", kSbCode, [&](const char* sz) { return App().iQrtObterBinarioSB(sz); }},
      {"fiscal memory", kMfCode,
       [&](const char* sz) { return App().iQrtObterBinarioMF(2, "1", "2", sz); }},
      {"tape", kTapeCode,
       [&](const char* sz) { return App().iQrtObterBinarioMFD(2, "1", "2", sz); }},
      {"tape split", kTapeCode,
       [&](const char* sz) { return App().iQrtObterBinarioMFD(2, "1", "2", sz); }},
      {"TDM", kTdmCode,
       [&](const char* sz) { return App().iQrtObterBinarioTDM(2, "1", "2", sz); }},
      {"XML", kXmlCode,
       [&](const char* sz) { return App().iQrtObterXMLCupomFiscal(2, "1", "2", sz); }},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    const bool bSplit = std::string(c.szName) == "tape split";
    // The tape download picks the split by the last byte of its first block, so "first8" takes the
    // three-file path and "first" the single-file one.
    m_sim.SetQrtReply(c.bCode, DataBlock(bSplit ? "first8" : "first"));
    if (c.bCode == kXmlCode) m_blocks.QueueFurtherBlocks({});
    m_blocks.QueueFurtherBlocks({Refusal(), DataBlock("third")});
    EXPECT_EQ(c.run(Path("f.bin").c_str()), 1);
    EXPECT_EQ(Status(), kRefused);
    EXPECT_TRUE(Files().empty());
    // Called to empty the trace, so that the next case starts without this one's requests.
    Commands();
  }
  // An earlier file under the name stays as it was.
  WriteFileBytes(m_env.Host(Path("f.bin")), "earlier");
  m_sim.SetQrtReply(kSbCode, DataBlock("first"));
  m_blocks.QueueFurtherBlocks({Refusal()});
  EXPECT_EQ(App().iQrtObterBinarioSB(Path("f.bin").c_str()), 1);
  EXPECT_EQ(Files(), (std::set<std::string>{"f.bin"}));
  EXPECT_EQ(Bytes("f.bin"), "earlier");
}

TEST_F(QrtDownloadsTest, FileThatCannotBeCreatedGivesOne) {
  CCapturedLog log(m_env);
  m_sim.SetQrtReply(kSbCode, DataBlock("sb"));
  EXPECT_EQ(App().iQrtObterBinarioSB("\\missing\\sb.bin"), 1);
  EXPECT_TRUE(Commands().empty()) << "the file is made before the first request";
  // The low byte is the position of the path among the arguments: 1 for iQrtObterBinarioSB here, 4
  // for the tape below, which gives 0x0804.
  EXPECT_EQ(Status(), (stStatusSeen{0, 0x0801, 0, 0, 0})) << "the destination named";
  m_sim.SetQrtReply(kTapeCode, DataBlock("tape"));
  EXPECT_EQ(App().iQrtObterBinarioMFD(2, "1", "2", "\\missing\\t.bin"), 1);
  EXPECT_EQ(Status(), (stStatusSeen{0, 0x0804, 0, 0, 0}));
  // The log shows the path in host form, with the caller's backslashes turned into slashes.
  EXPECT_NE(log.Text().find("missing/t.bin"), std::string::npos);
}

// The last byte of the first block alone decides, whatever the size. The three names replace the
// last four characters of the caller's path, so "tape.bin" gives "tape_0.MFD". Files that receive
// no block are still created, empty.
TEST_F(QrtDownloadsTest, TapeWhoseFirstBlockEndsIn8GoesToThreeFiles) {
  m_sim.SetQrtReply(kTapeCode, DataBlock("head8"));
  m_blocks.QueueFurtherBlocks({DataBlock("rest9")});
  ASSERT_EQ(Run(kTape, 2, "1", "3", "tape.bin"), 0);
  EXPECT_EQ(Files(), (std::set<std::string>{"tape_0.MFD", "tape_1.MFD", "tape_2.MFD"}));
  EXPECT_EQ(Bytes("tape_0.MFD"), "head8rest9");
  EXPECT_EQ(Bytes("tape_1.MFD"), "");
  EXPECT_EQ(Bytes("tape_2.MFD"), "");

  // Another last byte: the caller's file, whatever the later blocks end in.
  m_sim.SetQrtReply(kTapeCode, DataBlock("head9"));
  m_blocks.QueueFurtherBlocks({DataBlock("rest8")});
  ASSERT_EQ(Run(kTape, 2, "1", "3", "one.bin"), 0);
  EXPECT_EQ(Bytes("one.bin"), "head9rest8");
}

// The size already in the file is compared with its limit before a block is written, so a file may
// end above its limit but no block is cut. "CCCCCC" brings the second file to 6, above its limit
// of 3, so "DD" opens the third.
TEST_F(QrtDownloadsTest, SplitMovesWholeBlocksOnOnceAFilePassesItsLimit) {
  CScopedSplitLimits limits(5, 3);
  m_sim.SetQrtReply(kTapeCode, DataBlock("AAAA8"));
  m_blocks.QueueFurtherBlocks(
      {DataBlock("BBB"), DataBlock("CCCCCC"), DataBlock("DD"), DataBlock("EEEE")});
  ASSERT_EQ(Run(kTape, 4, "", "", "big.bin"), 0);
  // 5 is not above 5: "BBB" still goes to the first file; 8 is.
  EXPECT_EQ(Bytes("big_0.MFD"), "AAAA8BBB");
  EXPECT_EQ(Bytes("big_1.MFD"), "CCCCCC");
  EXPECT_EQ(Bytes("big_2.MFD"), "DDEEEE") << "the third file takes the rest";
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kTapeCode, {"4", "", ""}}}))
      << "kind 4 is the tape's whole memory";
}

TEST_F(QrtDownloadsTest, SplitFilesGoIntoPlaceAllOrNone) {
  // The second file cannot take its name: a folder that is not empty holds it.
  MakeFolders(m_env.Host(Path("tape_1.MFD\\inside")));
  m_sim.SetQrtReply(kTapeCode, DataBlock("head8"));
  EXPECT_EQ(Run(kTape, 2, "1", "3", "tape.bin"), 1);
  // The one name left is the folder that blocked the second file. The first file had to be removed
  // again, and no temporary file remains.
  EXPECT_EQ(Files(), (std::set<std::string>{"tape_1.MFD"})) << "the first file taken back";
}

TEST_F(QrtDownloadsTest, SplitNeedsAPathOfFourCharacters) {
  CCapturedLog log(m_env);
  // The block ends in 8 so that the split is chosen. Its names drop the last four characters of
  // the path, and "abc" has only three.
  m_sim.SetQrtReply(kTapeCode, DataBlock("x8"));
  EXPECT_EQ(App().iQrtObterBinarioMFD(2, "1", "2", "abc"), 1);
  EXPECT_FALSE(Env()->Exists(m_env.Host("abc")));
  // This is the name an empty stem would give. The path lies outside the download folder, so
  // Files() would not show it.
  EXPECT_FALSE(Env()->Exists(m_env.Host("_0.MFD")));
  EXPECT_NE(log.Text().find("caminho curto demais"), std::string::npos);
}

// Where a code is expected, its low byte is the position of the rejected argument: a null end is
// 0x0103. The kind and version cases expect 0 instead. Kind 4 is stopped for the fiscal memory and
// the TDM but is valid for the tape, which stops at 5; version 1000 is just past the accepted 999.
TEST_F(QrtDownloadsTest, ChecksStopTheCallBeforeAnythingIsSent) {
  const std::string sPath = Path("c.bin");
  const char* szPath = sPath.c_str();
  char szKeep[8] = "keep";
  ExpectStopped(
      {
          {"no path", [&] { return App().iQrtObterBinarioSB(nullptr); }, 0x0101},
          {"an empty path", [&] { return App().iQrtObterBinarioSB(""); }, 0x0601},
          {"no start", [&] { return App().iQrtObterBinarioMF(2, nullptr, "2", szPath); }, 0x0102},
          {"no end", [&] { return App().iQrtObterBinarioMFD(2, "1", nullptr, szPath); }, 0x0103},
          {"XML without end", [&] { return App().iQrtObterXMLCupomFiscal(2, "1", nullptr, szPath); },
           0x0103},
          {"TDM without path", [&] { return App().iQrtObterBinarioTDM(2, "1", "2", nullptr); },
           0x0104},
          {"fiscal memory kind 4", [&] { return App().iQrtObterBinarioMF(4, "1", "2", szPath); }, 0},
          {"TDM kind 4", [&] { return App().iQrtObterBinarioTDM(4, "1", "2", szPath); }, 0},
          {"tape kind 5", [&] { return App().iQrtObterBinarioMFD(5, "1", "2", szPath); }, 0},
          {"version 1000",
           [&] { return App().iQrtObterVersaoComandos(1000, szKeep, szKeep); }, 0},
      },
      szKeep);
  // The XML download asks the document state first.
  MarkStatus();
  EXPECT_EQ(App().iQrtObterXMLCupomFiscal(4, "1", "2", szPath), 1);
  EXPECT_TRUE(Commands().empty());
  // A kind that is out of range leaves the parameter error as MarkStatus set it; only the return
  // value tells the caller.
  EXPECT_EQ(Status().iParamError, Marked().iParamError);
  EXPECT_TRUE(Files().empty());
}

TEST_F(QrtDownloadsTest, XmlDownloadPrintsAnXReadingInTheDocumentStates10To13) {
  struct stCase {
    const char* szState;  // null: the query refused
    bool bReading;
  };
  // 9 and 14 are the neighbours just outside the range. A refused state query doesn't stop the
  // call: the download goes ahead as in a state outside 10 to 13.
  const stCase kCases[] = {{"9", false}, {"10", true}, {"11", true},
                           {"13", true}, {"14", false}, {nullptr, false}};
  m_sim.SetQrtReply(kXReadingCode, Answer({"x~"}));
  m_sim.SetQrtReply(kXmlCode, DataBlock("<xml/>"));
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szState != nullptr ? c.szState : "refused");
    if (c.szState != nullptr) {
      SetAnswer("16", "5", Answer({c.szState}));
    } else {
      // The answer "14" from the round before is still in the map, but the handler checks refusals
      // first. This case must stay last, as the refusal would also hide any state scripted after
      // it.
      Refuse("16", "5");
    }
    ASSERT_EQ(Run(kXml, 3, "000010", "000020", "c.xml"), 0);
    if (c.bReading) {
      EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kXReadingCode, {"0"}}}));
      EXPECT_TRUE(Files().empty());
    } else {
      EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kXmlCode, {"3", "000010", "000020"}}}));
      EXPECT_EQ(Bytes("c.xml"), "<xml/>");
      // Removed so that a later round's check for an empty folder, or for a new file, isn't met by
      // this one.
      Env()->DeleteFile(m_env.Host(Path("c.xml")));
    }
  }
  // The reading's result is the call's.
  ClearAnswers();
  // Needs the ClearAnswers before it: the refusal left by the last case would otherwise win over
  // this answer and the call would download instead of printing the reading.
  SetAnswer("16", "5", Answer({"12"}));
  m_sim.SetQrtReply(kXReadingCode, Refusal());
  EXPECT_EQ(Run(kXml, 3, "000010", "000020", "c.xml"), 1);
  EXPECT_EQ(Status(), kRefused);
}

// The level put back is the one in the settings, not the one in force before the call. The
// settings say 2 and SetLinkLog sets 5, so the 2 found afterwards can only come from the settings.
TEST_F(QrtDownloadsTest, TapeDownloadKeepsTheFrameLogOffAndPutsItBack) {
  App().stSettings_.cLog = 2;
  struct stCase {
    const char* szName;
    stSimQrtReply second;
    int iResult;
  };
  const stCase kCases[] = {{"success", DataBlock("b"), 0}, {"failure", Refusal(), 1}};
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    SetLinkLog(nullptr, 5);
    m_sim.SetQrtReply(kTapeCode, DataBlock("a"));
    m_blocks.QueueFurtherBlocks({DataBlock("b"), c.second});
    EXPECT_EQ(Run(kTape, 2, "1", "3", "log.bin"), c.iResult);
    // The first 0 is noted by the simulator's handler at the tape command, the other two by the
    // block fake. The fake notes the level before it delivers, so the refused block counts as
    // well.
    EXPECT_EQ(Levels(), (std::vector<int>{0, 0, 0})) << "the request and both further blocks";
    EXPECT_EQ(PrinterLink().LogLevel(), 2);
  }
}

TEST_F(QrtDownloadsTest, VersionQueryHandsOutItsTwoSlots) {
  m_sim.SetQrtReply(kVersionCode, Answer({"0107", "03"}));
  // Sized for exactly four and two characters plus the terminator.
  char szVersion[5] = "", szBuild[3] = "";
  ASSERT_EQ(App().iQrtObterVersaoComandos(12, szVersion, szBuild), 0);
  EXPECT_STREQ(szVersion, "0107");
  EXPECT_STREQ(szBuild, "03");
  EXPECT_EQ(Commands(), (std::vector<stSentCommand>{{kVersionCode, {"12"}}}));
  // 999 is the highest version accepted; 1000 is stopped before sending.
  EXPECT_EQ(App().iQrtObterVersaoComandos(999, nullptr, nullptr), 0) << "either output may be null";

  m_sim.SetQrtReply(kVersionCode, Refusal());
  char szKept[5] = "keep";
  EXPECT_EQ(App().iQrtObterVersaoComandos(0, szKept, nullptr), 1);
  // A refused query leaves the caller's buffer untouched instead of clearing it.
  EXPECT_STREQ(szKept, "keep");
  EXPECT_EQ(Status(), kRefused);
}

}  // namespace
}  // namespace norvane::test
