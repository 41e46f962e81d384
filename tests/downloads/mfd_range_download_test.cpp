// The detail-tape download by range against the simulated memory: each generation and mode with
// the file's header and blocks byte for byte, the erased block starts, the end pattern and its
// zeros, the empty date range, the configuration date of generation 3, the progress, the
// failures that leave no file, and the printer's own readings by date on both sides of build
// 285.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// The length is given because the pattern holds NUL bytes; built from the literal alone, the
// string would stop after the first two bytes.
const std::string kEndPattern("\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0", 12);
const std::string kZeros(404, '\0');
const int kDay1 = MfdDayNumber(2024, 3, 1);

// The preamble stays apart from the documents because it belongs to no day, CRZ or COO: whatever
// range a test selects, the expected file has the whole preamble first and then only the selected
// documents.
struct stTape {
  std::string sPreamble;
  std::vector<stSimTapeDocument> documents;
};

// Three days written by the dump builder, each a day opening, two coupons and a Z reduction;
// every document with the ledger's COO, CRZ and day and the bytes written for it. The ECF
// identification in front is the preamble the printer sends before the documents. The CRZ of
// a document is the reduction that closes its day.
stTape BuilderTape(eMfdGeneration eGen) {
  // The builder only appends to one growing buffer, so a document's bytes are found as the part
  // added since the previous cut, which nAt marks.
  CMfdDumpBuilder b(eGen);
  stTape tape;
  b.EcfIdentification({kDay1, 100});
  tape.sPreamble = b.Data();
  size_t nAt = b.Data().size();
  // Call this once after each finished document. It pairs the ledger's last entry with the bytes
  // since nAt, so a skipped call would merge two documents into one entry and lose the first one's
  // COO.
  auto take = [&]() {
    const stLedgerDocument& doc = b.Ledger().documents.back();
    tape.documents.push_back({doc.counters.iCoo, doc.iStartDay - kDay1 + 1, doc.iStartDay,
                              b.Data().substr(nAt)});
    nAt = b.Data().size();
  };
  // Each day gives four documents, so indexes 0 to 3 are day 1, 4 to 7 day 2 and 8 to 11 day 3.
  // The COO cases below rely on this when they take documents 4 and 11 as the ends of days 2 and
  // 3.
  for (int i = 0; i < 3; ++i) {
    const int iDay = kDay1 + i;
    b.DayOpening({iDay, 28800}, {iDay, 28801});
    take();
    for (int c = 0; c < 2; ++c) {
      b.BeginCupom({iDay, 30000 + c * 100}).Item({}).Payment(1, 500).EndCupom({iDay, 30050 + c * 100});
      take();
    }
    b.ReducaoZ({iDay, 70000}, {iDay, 70001});
    take();
  }
  return tape;
}

// Generation 4 documents by hand: a two-byte template, the COO and filler.
stTape HandTape() {
  stTape tape;
  tape.sPreamble = "IDENT4";
  // The COO runs on across the days, three documents to a day: day 1 holds COO 1 to 3, day 2 holds
  // 4 to 6 and day 3 holds 7 to 9.
  int iCoo = 1;
  for (int i = 0; i < 3; ++i) {
    for (int d = 0; d < 3; ++d, ++iCoo) {
      tape.documents.push_back({iCoo, i + 1, kDay1 + i,
                                std::string("\x01\x00", 2) + std::to_string(iCoo) + std::string(150, 'g')});
    }
  }
  return tape;
}

// The printer's 108-byte header of a range.
std::string PrinterHeader(int iGeneration, int iFirstCoo, int iLastCoo) {
  std::string s(108, '0');
  s.replace(0, 5, iGeneration == 4 ? "ZEB-B" : "QVVVB");
  s.replace(19, 20, "KO000000000000000001");
  char sz[32];
  // Seven digits for each COO fill exactly the 14 characters replaced below, which keeps the
  // header at 108 bytes. COO 4 to 9 gives "00000040000009".
  std::snprintf(sz, sizeof sz, "%07d%07d", iFirstCoo, iLastCoo);
  s.replace(69, 14, sz);
  s[107] = '2';
  return s;
}

std::string Concat(const std::vector<const stSimTapeDocument*>& docs) {
  std::string s;
  for (const stSimTapeDocument* doc : docs) s += doc->bytes;
  return s;
}

// Loads a tape into the simulated memory and keeps a copy of it, so that a test can build the
// expected file from the same documents the printer served. Choose the printer and load the memory
// before downloading; the result goes to one fixed output path, which a test may fill beforehand
// to see whether a download touches it.
class RangeDownloadTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    ASSERT_TRUE(EnsureHostFolder(m_env.Host("\\out")));
  }
  // With nBlockBytes left at 0 the tests count one reading per document; a positive value cuts the
  // stream into blocks of that size, whatever the document boundaries.
  void Memory(const stTape& tape, int iGeneration, size_t nBlockBytes = 0) {
    stSimRangeMemory memory;
    memory.iGeneration = iGeneration;
    memory.sPreamble = tape.sPreamble;
    memory.documents = tape.documents;
    memory.nBlockBytes = nBlockBytes;
    m_memory.SetRangeMemory(memory);
    // Days returns pointers into this copy, so loading another tape makes earlier results invalid;
    // fetch the documents again after each call.
    m_tape = tape;
  }
  // Both bounds are day numbers and both are included, so passing the same day twice selects that
  // one day.
  std::vector<const stSimTapeDocument*> Days(int iFrom, int iTo) const {
    std::vector<const stSimTapeDocument*> docs;
    for (const stSimTapeDocument& doc : m_tape.documents) {
      if (doc.iDay >= iFrom && doc.iDay <= iTo) docs.push_back(&doc);
    }
    return docs;
  }
  int Download(const char* szStart, const char* szEnd, const char* szMode, const char* szDate = "",
               char* szProgress = nullptr) {
    return Runs().iDownloadMFDRange(szStart, szEnd, szMode, szDate, "\\out\\range.bin", "\\tmp\\",
                                    szProgress);
  }
  std::string Output() { return FileBytes("\\out\\range.bin"); }
  // The detail-tape reading requests since the last call.
  std::vector<std::string> Readings() {
    // Reading the requests also starts a new span for the next call, so a test that needs both the
    // full list and the readings must filter one fetched list itself.
    std::vector<std::string> names;
    for (const std::string& name : Requests()) {
      if (name.compare(0, 3, "094") == 0) names.push_back(name);
    }
    return names;
  }

  stTape m_tape;
};

// Three generations by three modes, all selecting days 2 and 3, so one expected set of documents
// serves the date, CRZ and COO cases of a tape.
TEST_F(RangeDownloadTest, EachGenerationAndModeWritesTheHeaderAndTheBlocks) {
  const stTape kDefault = BuilderTape(eMfdGeneration::Default);
  const stTape kGen3 = BuilderTape(eMfdGeneration::Gen3);
  const stTape kGen4 = HandTape();
  struct stCase {
    const char* szModel;
    int iGeneration;
    const stTape* pTape;
    const char* szMode;
    std::string sStart, sEnd;
    // A null pointer means the text header is composed from the first and last COO, which are
    // known only once the tape is built. The empty string marks generations 3 and 4, whose header
    // is the printer's 108 bytes.
    const char* szHeader;  // the text header (default generation)
    const char* szFirst;   // the first request
    const char* szNext;
  };
  // Days 2 and 3 of the memory, by date, CRZ and COO.
  const std::vector<stCase> kCases = {
      {"RQ-P59 RIDI", 2, &kDefault, "D", "02032024", "03032024", "MFD000DATA0203202403032024",
       "0942/0011", "0942/0013"},
      {"RQ-P59 RIDI", 2, &kDefault, "Z", "2", "3", "MFD000RZ00020003", "0943/0001", "0943/0003"},
      {"RQ-P59 RIDI", 2, &kDefault, "X", std::to_string(kDefault.documents[4].iCoo),
       std::to_string(kDefault.documents[11].iCoo), nullptr, "0940/0001", "0940/0003"},
      {"RQ-P59 DIDOZ", 3, &kGen3, "D", "02032024", "03032024", "", "0942/0031", "0942/0033"},
      {"RQ-P59 DIDOZ", 3, &kGen3, "Z", "2", "3", "", "0943/0011", "0943/0013"},
      {"RQ-P59 DIDOZ", 3, &kGen3, "X", std::to_string(kGen3.documents[4].iCoo),
       std::to_string(kGen3.documents[11].iCoo), "", "0940/0001", "0940/0003"},
      {"RQ-N550G", 4, &kGen4, "D", "02032024", "03032024", "", "0942/0031", "0942/0033"},
      {"RQ-N550G", 4, &kGen4, "Z", "2", "3", "", "0943/0011", "0943/0013"},
      {"RQ-N550G", 4, &kGen4, "X", "4", "9", "", "0940/0001", "0940/0003"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::string(c.szModel) + " mode " + c.szMode);
    Printer("300", c.szModel);
    Memory(*c.pTape, c.iGeneration);
    ASSERT_EQ(Download(c.sStart.c_str(), c.sEnd.c_str(), c.szMode), 0);
    const std::vector<const stSimTapeDocument*> docs = Days(kDay1 + 1, kDay1 + 2);
    // Two days of four built documents make 8, two days of three handmade ones make 6. The check
    // also guards front() and back() below against an empty selection.
    ASSERT_EQ(docs.size(), c.iGeneration == 4 ? 6u : 8u);
    std::string sHeader;
    if (c.iGeneration != 2) {
      sHeader = PrinterHeader(c.iGeneration, docs.front()->iCoo, docs.back()->iCoo);
    } else if (c.szHeader != nullptr) {
      sHeader = c.szHeader;
    } else {
      char sz[32];
      std::snprintf(sz, sizeof sz, "MFD000COO%06d%06d", docs.front()->iCoo, docs.back()->iCoo);
      sHeader = sz;
    }
    const std::string sZeros = c.iGeneration == 4 ? "" : kZeros;
    EXPECT_EQ(Output(), sHeader + c.pTape->sPreamble + Concat(docs) + kEndPattern + sZeros);
    // The preamble and the end pattern cost no request of their own: 8 documents take one first
    // request, seven following ones and the closing one, 9 in all.
    std::vector<std::string> expected = {c.szFirst};
    expected.insert(expected.end(), docs.size() - 1, c.szNext);
    expected.push_back("0940/0001");  // the closing request
    EXPECT_EQ(Readings(), expected);
  }
}

TEST_F(RangeDownloadTest, BlocksCutToTheReadingSizeAndErasedStartsDropped) {
  Printer("300", "RQ-P59 DIDOZ");
  const stTape tape = BuilderTape(eMfdGeneration::Gen3);
  // Blocks of 100 bytes make single documents span several readings, so the faults on blocks 2 and
  // 5 fall inside the stream and the output must still join without a gap or an extra byte.
  Memory(tape, 3, 100);
  m_memory.FailReadingBlock(2, {.bErasedStart = true});
  m_memory.FailReadingBlock(5, {.bErasedStart = true});
  char szProgress[kProgressSize] = "";
  ASSERT_EQ(Download("2", "2", "Z", "", szProgress), 0);
  const std::vector<const stSimTapeDocument*> docs = Days(kDay1 + 1, kDay1 + 1);
  const std::string sStream =
      PrinterHeader(3, docs.front()->iCoo, docs.back()->iCoo) + tape.sPreamble + Concat(docs);
  EXPECT_EQ(Output(), sStream + kEndPattern + kZeros);
  // Every block but the erased ones steps the progress: count x 9500 / (last - first).
  const std::vector<std::string> readings = Readings();
  // The closing request brings no block and comes off here. The formula below then takes off the
  // two erased blocks and one more that is not counted. With a COO span of 3, two counted blocks
  // would show 6333, and four would give 12666, cut to 9999.
  const int iBlocks = static_cast<int>(readings.size()) - 1;
  const int iSpan = docs.back()->iCoo - docs.front()->iCoo;
  EXPECT_EQ(std::string(szProgress), std::to_string(std::min((iBlocks - 1 - 2) * 9500 / iSpan, 9999)));
}

TEST_F(RangeDownloadTest, EndPatternZerosOnlyWithEadOffAndBelowGeneration4) {
  // The default tape serves all three generations here, because only the tail of the file is
  // checked.
  const stTape tape = BuilderTape(eMfdGeneration::Default);
  struct stCase {
    const char* szModel;
    int iGeneration;
    bool bEad;
    bool bZeros;
  };
  for (const stCase& c : {stCase{"RQ-P59 RIDI", 2, false, true}, stCase{"RQ-P59 RIDI", 2, true, false},
                          stCase{"RQ-P59 DIDOZ", 3, true, false}, stCase{"RQ-N550G", 4, false, false}}) {
    SCOPED_TRACE(std::string(c.szModel) + (c.bEad ? " EAD on" : " EAD off"));
    Printer("300", c.szModel);
    // Set in both directions on each pass, so that EAD switched on for one case does not carry
    // over to the next.
    App().stSettings_.bEAD = c.bEad ? 1 : 0;
    Memory(tape, c.iGeneration);
    ASSERT_EQ(Download("1", "3", "Z"), 0);
    const std::string sOut = Output();
    // 416 is the 12-byte pattern plus the 404 zeros. A shorter file would make the unsigned
    // subtractions below wrap and substr throw.
    ASSERT_GE(sOut.size(), 416u);
    EXPECT_EQ(sOut.substr(sOut.size() - 404) == kZeros, c.bZeros);
    // The pattern sits 416 bytes from the end when zeros follow it and in the last 12 bytes when
    // none do.
    EXPECT_EQ(sOut.substr(sOut.size() - (c.bZeros ? 416 : 12), 12), kEndPattern);
  }
}

TEST_F(RangeDownloadTest, AnEmptyDateRangeGivesTheHeaderAlone) {
  Printer("300", "RQ-P59 RIDI");
  // Both status codes must be taken as an empty range, not as a reading failure: the call still
  // returns 1, but the header is written, whereas a failed reading leaves the output path
  // untouched.
  for (uint16_t wCode : {uint16_t{0x0915}, uint16_t{0x0703}}) {
    SCOPED_TRACE(wCode);
    stSimRangeMemory memory;
    memory.documents = BuilderTape(eMfdGeneration::Default).documents;
    memory.wEmptyRange = wCode;
    m_memory.SetRangeMemory(memory);
    EXPECT_EQ(Download("01012030", "02012030", "D"), 1);
    EXPECT_EQ(App().LastStatus().iReturnCode, wCode);
    EXPECT_EQ(Output(), "MFD000DATA0101203002012030");
    EXPECT_EQ(Readings(), std::vector<std::string>{"0942/0011"}) << "no closing request";
  }
}

// The range is asked by CRZ, so a header added by the download would read MFD000RZ00010001. The
// expected file has a COO header instead, once, which shows that it came with the printer's first
// block.
TEST_F(RangeDownloadTest, AFirstBlockThatBeginsWithMfdGetsNoTextHeader) {
  Printer("300", "RQ-P59 RIDI");
  const stTape tape = BuilderTape(eMfdGeneration::Default);
  stSimRangeMemory memory;
  memory.sPreamble = tape.sPreamble;
  memory.documents = tape.documents;
  memory.bTextHeader = true;
  m_memory.SetRangeMemory(memory);
  // The memory is filled by hand to set bTextHeader, so the tape copy that Days searches has to be
  // set here as well.
  m_tape = tape;
  ASSERT_EQ(Download("1", "1", "Z"), 0);
  const std::vector<const stSimTapeDocument*> docs = Days(kDay1, kDay1);
  char sz[32];
  std::snprintf(sz, sizeof sz, "MFD000COO%06d%06d", docs.front()->iCoo, docs.back()->iCoo);
  EXPECT_EQ(Output(), sz + tape.sPreamble + Concat(docs) + kEndPattern + kZeros);
}

TEST_F(RangeDownloadTest, Generation3BlocksReadByDateCarryTheRaisedConfigurationDate) {
  Printer("300", "RQ-P59 DIDOZ");
  // A configuration event whose movement date is the day before the range.
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  b.DayOpening({kDay1, 28800}, {kDay1, 28801});
  // The opening's bytes are kept first so that the event's own bytes can be cut out behind them,
  // with offsets counted from the event's start.
  const std::string sOpening = b.Data();
  b.ConfigurationEvent();
  const std::string sEvent = b.Data().substr(sOpening.size());
  // The movement date is the two bytes after the last little-endian 1949 in the event. If the
  // search found nothing, the sum would wrap to 1, and the check below would stop the test before
  // a wrong offset is patched.
  const size_t nDateAt = sEvent.rfind(MfdLe(1949, 2)) + 2;
  ASSERT_EQ(sEvent.substr(nDateAt, 2), MfdLe(static_cast<uint64_t>(kDay1), 2));
  stSimRangeMemory memory;
  memory.iGeneration = 3;
  // The memory files both documents under 2 March while their bytes carry 1 March. The range
  // therefore finds them by the filed day, and only the event's date is expected to change; the
  // opening keeps its bytes.
  memory.documents = {{1, 1, kDay1 + 1, sOpening}, {2, 1, kDay1 + 1, sEvent}};
  m_memory.SetRangeMemory(memory);

  ASSERT_EQ(Download("02032024", "02032024", "D"), 0);
  std::string sRaised = sEvent;
  sRaised.replace(nDateAt, 2, MfdLe(static_cast<uint64_t>(kDay1 + 1), 2));
  EXPECT_EQ(Output(), PrinterHeader(3, 1, 2) + sOpening + sRaised + kEndPattern + kZeros);

  // Read by COO without a date text, the block comes as it is.
  ASSERT_EQ(Download("1", "2", "X"), 0);
  EXPECT_EQ(Output(), PrinterHeader(3, 1, 2) + sOpening + sEvent + kEndPattern + kZeros);
  // With the date text, it is raised to that date.
  ASSERT_EQ(Download("1", "2", "X", "03032024"), 0);
  // The same two bytes are patched again, now to 3 March, the date text passed with the COO range.
  sRaised.replace(nDateAt, 2, MfdLe(static_cast<uint64_t>(kDay1 + 2), 2));
  EXPECT_EQ(Output(), PrinterHeader(3, 1, 2) + sOpening + sRaised + kEndPattern + kZeros);
}

TEST_F(RangeDownloadTest, AFailureClosesTheReadingKeepsItsStatusAndLeavesNoFile) {
  Printer("300", "RQ-P59 RIDI");
  Memory(BuilderTape(eMfdGeneration::Default), 2);
  // An earlier file at the output path shows that a failure neither overwrites nor deletes what
  // was there.
  WriteFile("\\out\\range.bin", "earlier");
  m_memory.FailReadingBlock(5, {.wReturnCode = 0x1234});
  EXPECT_EQ(Download("1", "12", "X"), 1);
  EXPECT_EQ(FileBytes("\\out\\range.bin"), "earlier");
  const std::vector<std::string> requests = Requests();
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(requests.end() - 2, requests.end()),
            (std::vector<std::string>{"0907/0000", "0940/0001"}));
  // Filtered from the list already fetched, since a second fetch would return only newer requests.
  // The fault on block 5 gives one first request and four following ones, then the closing
  // request.
  const std::vector<std::string> readings = [&] {
    std::vector<std::string> names;
    for (const std::string& name : requests) {
      if (name.compare(0, 3, "094") == 0) names.push_back(name);
    }
    return names;
  }();
  EXPECT_EQ(readings, (std::vector<std::string>{"0940/0001", "0940/0003", "0940/0003", "0940/0003",
                                                "0940/0003", "0940/0001"}));
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x1234) << "restored after the closing request";

  // Ten empty replies in a row fail the same way; nine do not.
  m_memory.ClearFaults();
  m_memory.FailReadingBlock(3, {.iEmptyBefore = 10});
  EXPECT_EQ(Download("1", "12", "X"), 1);
  EXPECT_EQ(FileBytes("\\out\\range.bin"), "earlier");
  m_memory.ClearFaults();
  // Two runs of nine make 18 empty replies in one download, which still succeeds: the limit
  // applies to replies in a row, and a block with data starts the count again.
  m_memory.FailReadingBlock(3, {.iEmptyBefore = 9});
  m_memory.FailReadingBlock(6, {.iEmptyBefore = 9});
  EXPECT_EQ(Download("1", "12", "X"), 0);
  EXPECT_EQ(Output().substr(0, 21), "MFD000COO000001000012");
}

TEST_F(RangeDownloadTest, ModeTOnGeneration4WritesThePrinterHeaderAndNoClosingRequest) {
  Printer("300", "RQ-N550G");
  // EAD is on here, yet the file keeps the printer header and the end pattern, with no zeros after
  // it.
  App().stSettings_.bEAD = 1;
  Memory(HandTape(), 4);
  ASSERT_EQ(Download("2", "5", "T"), 0);
  std::vector<const stSimTapeDocument*> docs;
  // Chosen by COO and not by day, because COO 2 to 5 begins inside day 1 and ends inside day 2.
  // These four documents account for the four readings expected below.
  for (const stSimTapeDocument& doc : m_tape.documents) {
    if (doc.iCoo >= 2 && doc.iCoo <= 5) docs.push_back(&doc);
  }
  EXPECT_EQ(Output(), PrinterHeader(4, 2, 5) + m_tape.sPreamble + Concat(docs) + kEndPattern);
  EXPECT_EQ(Readings(), (std::vector<std::string>{"0940/0011", "0940/0013", "0940/0013", "0940/0013"}));
}

// Calls the reading function directly, without the download around it, so there is no header, no
// zeros and no closing request: only the blocks as the printer sends them.
TEST_F(RangeDownloadTest, ReadingsByDateTakeTheirWordsByBuild) {
  for (const char* szBuild : {"284", "285"}) {
    SCOPED_TRACE(szBuild);
    Printer(szBuild, "RQ-P59 RIDI");
    Memory(BuilderTape(eMfdGeneration::Default), 2);
    std::vector<unsigned char> block(36864);
    int iLength = 0, iMore = 0;
    ASSERT_EQ(App().iLeituraMFDData("02032024", "02032024", 2, 1, "x", block.data(), &iLength, &iMore), 0);
    EXPECT_EQ(App().LastStatus().iReturnCode, 0);
    EXPECT_EQ(iMore, 1);
    std::string sRead(block.begin(), block.begin() + iLength);
    // The fourth argument is 1 for the first reading and 0 for those that continue it. The loop
    // goes on until iMore is no longer 1, and each block is appended by its own iLength because
    // the buffer is reused.
    while (iMore == 1) {
      ASSERT_EQ(App().iLeituraMFDData("02032024", "02032024", 2, 0, "x", block.data(), &iLength, &iMore), 0);
      sRead.append(block.begin(), block.begin() + iLength);
    }
    EXPECT_EQ(sRead, m_tape.sPreamble + Concat(Days(kDay1 + 1, kDay1 + 1)) + kEndPattern);
    const std::string sWords = std::string(szBuild) == "284" ? "0001" : "0011";
    const std::string sNext = std::string(szBuild) == "284" ? "0003" : "0013";
    const std::vector<std::string> readings = Readings();
    // One reading for each of the day's four documents; the preamble and the end pattern arrive
    // within them.
    ASSERT_EQ(readings.size(), 4u);
    EXPECT_EQ(readings.front(), "0942/" + sWords);
    EXPECT_EQ(readings.back(), "0942/" + sNext);
  }
}

TEST(RangeProgressTest, CountsBlocksAgainstTheRangeNeverAbove9999NorBackwards) {
  struct stCase {
    int32_t iFirst, iLast;
    int iSteps;
    const char* szShown;
  };
  // The value is blocks x 9500 / (last - first): for 10 to 14, one block gives 9500 / 4 = 2375,
  // four give 9500, and five would give 11875, cut to 9999. A range of zero or negative length
  // shows 0, and so does a span so large that the division rounds down to nothing.
  const stCase kCases[] = {
      {10, 14, 1, "2375"}, {10, 14, 4, "9500"}, {10, 14, 5, "9999"}, {10, 14, 40, "9999"},
      {7, 7, 3, "0"},      {14, 10, 2, "0"},    {0, 2000000000, 3, "0"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.iSteps);
    CRangeProgress progress;
    progress.Init(c.iFirst, c.iLast);
    // Starting from "x" proves that a progress of 0 is really written and the text not just left
    // alone.
    char szText[kProgressSize] = "x";
    int iLast = 0;
    for (int i = 0; i < c.iSteps; ++i) {
      progress.Step(szText);
      // Checked after each step, since the final text alone would not show a value that had
      // dropped on the way.
      EXPECT_GE(std::atoi(szText), iLast);
      iLast = std::atoi(szText);
    }
    EXPECT_STREQ(szText, c.szShown);
    progress.Step(nullptr);
    EXPECT_EQ(progress.Blocks(), c.iSteps) << "a null text counts nothing";
  }
}

}  // namespace
}  // namespace norvane::test
