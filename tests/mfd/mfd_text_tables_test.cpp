// The text tables at the end of a generation 3 dump, read into the parser's text list, and the
// short-text references of its text lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/code_page.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Builds one table entry: a two-byte key, the text and a closing NUL. Key 10 with "LONG" takes 2 +
// 4 + 1 = 7 bytes.
Bytes Entry(uint16_t usKey, const std::string& sText) { return MfdLe(usKey, 2) + sText + Bytes(1, '\0'); }

// The end of a file whose table layout is not "3": the long entries, their length, two bytes
// that are not read, the short entries and their length. A length of -1 takes the entries'.
Bytes Tables(const Bytes& sLong, const Bytes& sShort, int64_t llLongLength = -1, int64_t llShortLength = -1) {
  // Any negative argument, not just -1, selects the real size, so a length that is negative on
  // disk is passed as its unsigned bit pattern: 0x80000000u arrives here as a positive 64-bit
  // number and is written as given.
  return sLong + MfdLe(static_cast<uint64_t>(llLongLength < 0 ? sLong.size() : llLongLength), 4) + "\xAA\xBB" +
         sShort + MfdLe(static_cast<uint64_t>(llShortLength < 0 ? sShort.size() : llShortLength), 4);
}

// Each test writes a dump into the fake environment, has m_parser load its tables, and looks keys
// up through the small helpers below. One parser serves a whole test, so a test that goes through
// several dumps clears the text list itself where leftovers would matter.
class MfdTextTablesTest : public ::testing::Test {
 protected:
  MfdTextTablesTest() { MakeFolders(m_env.Host("\\dumps")); }

  // Each call rewrites the same file, so a test works on one dump at a time; the caller owns the
  // returned handle.
  std::unique_ptr<CRawFile> Open(const Bytes& data) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), data);
    return Env()->OpenFile(HostPath("\\dumps\\mfd.bin"), kOpenRead);
  }
  std::string Short(int32_t iKey) {
    char sz[CTextList::kShortText] = {};
    return m_parser.TextList().bFindShort(iKey, sz, sizeof sz) ? sz : "<none>";
  }
  std::string Long(int32_t iKey) {
    char sz[CTextList::kLongText] = {};
    return m_parser.TextList().bFindLong(iKey, sz, sizeof sz) ? sz : "<none>";
  }
  size_t Shorts() { return m_parser.TextList().ShortCount(); }
  size_t Longs() { return m_parser.TextList().LongCount(); }

  CFakeEnv m_env;
  // Declaration order matters: the scope takes m_env's address and m_parser takes m_none's, so
  // both targets are built before their users and destroyed after them.
  CScopedEnv m_scope{&m_env};
  IMfdFanOut m_none;
  CMfdParser3 m_parser{&m_none};
};

TEST_F(MfdTextTablesTest, BothTablesAreReadFromTheEndOfTheFile) {
  // Three entries but two keys: the second entry for key 10 has to lose to the first. 254
  // characters is the longest long text kept whole.
  const Bytes sLong = Entry(10, "LONG TEN") + Entry(11, std::string(254, 'L')) + Entry(10, "SHADOWED");
  const Bytes sShort = Entry(1, std::string(57, 's')) + Entry(2, "NEXT") + Entry(1, "SHADOWED") + Entry(3, "");
  auto pFile = Open("DOCUMENTS" + Tables(sLong, sShort));
  m_parser.LoadTextTables(*pFile);
  // A 57-character text keeps 56, and the entry after it is read where it stands.
  EXPECT_EQ(Short(1), std::string(56, 's'));
  EXPECT_EQ(Short(2), "NEXT");
  // An entry with an empty text counts as present; it must not end the table or read as missing.
  EXPECT_EQ(Short(3), "");
  EXPECT_EQ(Long(10), "LONG TEN");
  EXPECT_EQ(Long(11), std::string(254, 'L'));
  // Four short entries were written, but key 1 stands twice and is held once.
  EXPECT_EQ(Shorts(), 3u);
  EXPECT_EQ(Longs(), 2u);
}

TEST_F(MfdTextTablesTest, ReadingAfterEachConfigurationEventGivesTheSameLookUpsAndEachKeyOnce) {
  auto pFile = Open("DOCUMENTS" + Tables(Entry(10, "LONG") + Entry(12, "TWELVE"), Entry(1, "ONE") + Entry(1, "UNO")));
  // Were entries appended on every load, the third pass would count 3 short and 6 long texts
  // instead of 1 and 2.
  for (int iEvent = 1; iEvent <= 3; ++iEvent) {
    SCOPED_TRACE(iEvent);
    m_parser.LoadTextTables(*pFile);
    EXPECT_EQ(Short(1), "ONE");
    EXPECT_EQ(Long(10), "LONG");
    EXPECT_EQ(Long(12), "TWELVE");
    EXPECT_EQ(Shorts(), 1u);
    EXPECT_EQ(Longs(), 2u);
  }
}

// Counts the bytes read through it.
class CReadCountingFile : public CRawFile {
 public:
  // Holds a reference and does not own the file, so the wrapped file must outlive this object.
  explicit CReadCountingFile(CRawFile& file) : m_file(file) {}
  int64_t Read(void* pData, size_t nSize) override { return Count(m_file.Read(pData, nSize)); }
  int64_t Write(const void* pData, size_t nSize) override { return m_file.Write(pData, nSize); }
  // Positioned reads are counted like sequential ones, so the tally does not depend on which kind
  // the parser uses.
  int64_t ReadAt(void* pData, size_t nSize, uint64_t qwOffset) override {
    return Count(m_file.ReadAt(pData, nSize, qwOffset));
  }
  int64_t WriteAt(const void* pData, size_t nSize, uint64_t qwOffset) override {
    return m_file.WriteAt(pData, nSize, qwOffset);
  }
  int64_t Seek(int64_t llOffset, int iWhence) override { return m_file.Seek(llOffset, iWhence); }
  int64_t Size() override { return m_file.Size(); }
  bool Sync() override { return m_file.Sync(); }
  bool Truncate(uint64_t qwLength) override { return m_file.Truncate(qwLength); }
  bool Close() override { return m_file.Close(); }
  int64_t llRead = 0;

 private:
  // A failed read's negative result is passed on unchanged but left out of the tally, which would
  // otherwise shrink.
  int64_t Count(int64_t llGot) {
    if (llGot > 0) llRead += llGot;
    return llGot;
  }
  CRawFile& m_file;
};

TEST_F(MfdTextTablesTest, ReadingTheSameTablesAgainReadsOnlyTheirLengths) {
  Bytes sLong, sShort;
  for (uint16_t i = 0; i < 500; ++i) {
    sLong += Entry(i, "LONG TEXT " + std::to_string(i));
    sShort += Entry(i, "S" + std::to_string(i));
  }
  auto pFile = Open("DOCUMENTS" + Tables(sLong, sShort));
  CReadCountingFile counting(*pFile);
  m_parser.LoadTextTables(counting);
  // The first load has to read both tables in full and their length fields on top, hence more than
  // the entries alone.
  EXPECT_GT(counting.llRead, static_cast<int64_t>(sLong.size() + sShort.size()));
  for (int iEvent = 0; iEvent < 10; ++iEvent) {
    // The tally restarts for each load, so the 8 bytes expected are those of one load: two fields
    // of 4 bytes.
    counting.llRead = 0;
    m_parser.LoadTextTables(counting);
    EXPECT_EQ(counting.llRead, 8) << iEvent;  // the two length fields
  }
  EXPECT_EQ(Shorts(), 500u);
  EXPECT_EQ(Longs(), 500u);
  EXPECT_EQ(Long(499), "LONG TEXT 499");
  // A cleared list is filled again.
  m_parser.TextList().Clear();
  // The lengths in the file are still the same here, so a parser that skipped the entries on that
  // ground alone would leave the emptied list at 0.
  m_parser.LoadTextTables(counting);
  EXPECT_EQ(Shorts(), 500u);
  EXPECT_EQ(Longs(), 500u);
}

TEST_F(MfdTextTablesTest, AnnouncedTrailerIsSteppedOver) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  b.Raw("DOCUMENTS").TextTables({{10, "LONG"}}, {{1, "ONE"}}, false).Gen3Trailer(false);
  auto pFile = Open(b.Data());
  // Without the announcement the reading meets the trailer's zeros: empty tables.
  for (int32_t iByte : {0, -1}) {
    m_parser.SetTrailerByte(iByte);
    m_parser.LoadTextTables(*pFile);
    EXPECT_EQ(Shorts() + Longs(), 0u) << iByte;
  }
  // The same file now gives its texts: with the trailer announced, the lengths are looked for in
  // front of it rather than in the file's last bytes.
  m_parser.SetTrailerByte(1);
  m_parser.LoadTextTables(*pFile);
  EXPECT_EQ(Short(1), "ONE");
  EXPECT_EQ(Long(10), "LONG");
}

// A whole dump whose printer refused the trailer's request ends with its tables: they are read
// there, as the end rule finds them, not from where the trailer would begin.
TEST_F(MfdTextTablesTest, TablesAtTheEndAreReadWhereTheAnnouncedTrailerIsMissing) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  // The tables take 7 + 4 + 2 + 6 + 4 = 23 bytes behind 500 of filler, so a step back of 404 bytes
  // from the end would land at offset 119, among the D's, and find no tables.
  b.Raw(Bytes(500, 'D')).TextTables({{10, "LONG"}}, {{1, "ONE"}}, false);
  auto pFile = Open(b.Data());
  m_parser.SetTrailerByte(1);
  m_parser.LoadTextTables(*pFile);
  EXPECT_EQ(Short(1), "ONE");
  EXPECT_EQ(Long(10), "LONG");
  EXPECT_EQ(Shorts() + Longs(), 2u);
}

TEST_F(MfdTextTablesTest, LengthsAreHeldToTheFile) {
  const Bytes sLong = Entry(10, "LONG");
  const Bytes sShort = Entry(1, "ONE");
  struct stCase {
    const char* szName;
    Bytes sFile;
    const char* szShort;
    const char* szLong;
  };
  const Bytes sPrefix = "DOCS";
  // Offset of the short table's length field: 4 + 7 + 4 + 2 + 6 = 23. A short length of 23 would
  // start the entries at offset 0; the first case uses 24, one byte before the file.
  const int64_t llWhole = static_cast<int64_t>(sPrefix.size() + sLong.size() + 4 + 2 + sShort.size());
  const stCase kCases[] = {
      // Short entries that would start before the file: no table at all is read.
      {"short table before the file", sPrefix + Tables(sLong, sShort, -1, llWhole + 1), "<none>", "<none>"},
      {"long table before the file", sPrefix + Tables(sLong, sShort, 1000), "ONE", "<none>"},
      // A length of 0 or less is an empty table; the long table's field still lies 6 bytes on.
      {"negative short length", sPrefix + sLong + MfdLe(sLong.size(), 4) + "\xAA\xBB" + MfdLe(0xFFFFFFF0u, 4),
       "<none>", "LONG"},
      {"empty short table", sPrefix + Tables(sLong, ""), "<none>", "LONG"},
      {"negative long length", sPrefix + Tables(sLong, sShort, 0x80000000u), "ONE", "<none>"},
      {"file shorter than a length", "AB", "<none>", "<none>"},
      {"empty file", "", "<none>", "<none>"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    m_parser.TextList().Clear();
    auto pFile = Open(c.sFile);
    m_parser.LoadTextTables(*pFile);
    EXPECT_EQ(Short(1), c.szShort);
    EXPECT_EQ(Long(10), c.szLong);
  }
}

TEST_F(MfdTextTablesTest, EntriesAreReadWithinTheirTable) {
  struct stCase {
    const char* szName;
    Bytes sLong;
    int32_t iKey;
    std::string sText;
  };
  // In the first case the table is 5 bytes long and its length field, 05 00 00 00, follows
  // directly. A reader that ran past the table's end would return "ABC" with a byte 05 behind it.
  const stCase kCases[] = {
      {"text without its NUL ends at the table's end", MfdLe(10, 2) + "ABC", 10, "ABC"},
      {"key cut by the table's end", Entry(10, "X") + "\x0B", 10, "X"},
      {"long text keeps 254 characters", Entry(10, std::string(300, 'x')), 10, std::string(254, 'x')},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    m_parser.TextList().Clear();
    // Bytes that look like entries stand right before and after the table.
    auto pFile = Open(Entry(10, "BEFORE") + Tables(c.sLong, Entry(10, "SHORT")));
    m_parser.LoadTextTables(*pFile);
    // The first entry for a key wins, so a reading that began too early would answer key 10 with
    // "BEFORE".
    EXPECT_EQ(Long(c.iKey), c.sText);
    // Key 10 stands in both tables with different texts: long and short keys are looked up
    // separately.
    EXPECT_EQ(Short(10), "SHORT");
  }
}

// A layout "3" file loads its long table at the header, with or without the trailer of a
// whole dump, and has no short table.
TEST_F(MfdTextTablesTest, LayoutThreeFileLoadsItsLongTableAtTheHeader) {
  for (bool bTrailer : {false, true}) {
    SCOPED_TRACE(bTrailer ? "trailer" : "no trailer");
    CMfdDumpBuilder b(eMfdGeneration::Gen3);
    b.Gen3Header('3').EndErased().TextTables({{10, "LONG"}, {11, "ELEVEN"}}, {{1, "ONE"}}, true);
    if (bTrailer) b.Gen3Trailer(true);
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), b.Data());
    // Nothing calls LoadTextTables here; the run itself has to load the texts.
    EXPECT_EQ(m_parser.ParseFile("\\dumps\\mfd.bin", 1).eResult, eMfdRunResult::kCompleted);
    EXPECT_EQ(Long(10), "LONG");
    EXPECT_EQ(Long(11), "ELEVEN");
    EXPECT_EQ(Longs(), 2u);
    EXPECT_EQ(Shorts(), 0u);
  }
}

TEST_F(MfdTextTablesTest, OtherLayoutsLoadNothingAtTheHeader) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  b.Gen3Header('4').EndErased().TextTables({{10, "LONG"}}, {{1, "ONE"}}, false);
  WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), b.Data());
  EXPECT_EQ(m_parser.ParseFile("\\dumps\\mfd.bin", 1).eResult, eMfdRunResult::kCompleted);
  // The tables do stand in the file, so a count of 0 shows that the run did not read them for this
  // header.
  EXPECT_EQ(Longs() + Shorts(), 0u);
}

// A configuration event may change the texts its documents refer to: the run reads the tables
// again after it.
TEST_F(MfdTextTablesTest, AConfigurationEventInTheStreamLoadsTheTables) {
  CMfdDumpBuilder b(eMfdGeneration::Gen3);
  // Differs from the dump of the test above by the configuration event alone, so that event is
  // what makes the run load the tables.
  b.Gen3Header('4').ConfigurationEvent().EndErased().TextTables({{10, "LONG"}}, {{1, "ONE"}}, false);
  WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), b.Data());
  EXPECT_EQ(m_parser.ParseFile("\\dumps\\mfd.bin", 1).eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(Long(10), "LONG");
  EXPECT_EQ(Short(1), "ONE");
}

std::string Ref(uint16_t usKey) { return MfdShortTextRef(usKey); }

TEST_F(MfdTextTablesTest, ReferencesAreReplacedByTheirShortTexts) {
  m_parser.iSetPages(kCodePagePrinter, kCodePageCaller);
  CTextList& list = m_parser.TextList();
  list.bAddShort(0x0102, "abc");
  list.bAddShort(0x0505, "abc\r");
  // This text itself contains a reference, to a key that does exist: a second scan of inserted
  // text would show up as "AqNOB". Keys in these references have two non-zero bytes, since a zero
  // byte would end the C string early.
  list.bAddShort(0x0808, ("q" + Ref(0x0707)).c_str());
  list.bAddShort(0x0707, "NO");
  list.bAddShort(0x0909, std::string(56, 't').c_str());
  list.bAddShort(0x0A0A, "cr\r\r");
  struct stCase {
    const char* szName;
    std::string sLine;
    std::string sExpanded;
  };
  // Carriage returns are handled twice. "cr\r\r" loses one on insertion and the other because it
  // then ends the line, giving "Xcr"; "abc\r" followed by "Y" keeps its own. In the long case 56 +
  // 56 + 1 = 113 characters are cut to 63.
  const stCase kCases[] = {
      {"inside the line", "X" + Ref(0x0102) + "Y", "XabcY"},
      {"ending the line", "X" + Ref(0x0102), "Xabc"},
      {"carriage return kept inside", "X" + Ref(0x0505) + "Y", "Xabc\rY"},
      {"carriage return dropped at the end", "X" + Ref(0x0505), "Xabc"},
      {"two of them dropped to one, then the end one", "X" + Ref(0x0A0A), "Xcr"},
      {"unknown key loses its three bytes", "A" + Ref(0x6363) + "B", "AB"},
      {"unknown key ending the line", "X\r" + Ref(0x6363), "X"},
      {"inserted text is not scanned again", "A" + Ref(0x0808) + "B", "Aq" + Ref(0x0707) + "B"},
      {"two references", Ref(0x0102) + Ref(0x0102) + "!", "abcabc!"},
      {"reference cut by the line's end", "X\x1E", "X"},
      {"line keeps 63 characters", Ref(0x0909) + Ref(0x0909) + "Z", std::string(63, 't')},
      {"translated from code page 850", "\x87\x80" + Ref(0x0102), "\xE7\xC7" "abc"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    char szLine[CMfdParserCore::kMfdTextLineSize] = {};
    // Strictly less, so at least one zero of the cleared buffer remains behind the copied line as
    // its terminator.
    ASSERT_LT(c.sLine.size(), sizeof szLine);
    std::copy(c.sLine.begin(), c.sLine.end(), szLine);
    m_parser.ExpandTextReferences(szLine, sizeof szLine);
    EXPECT_EQ(std::string(szLine), c.sExpanded);
  }
}

TEST_F(MfdTextTablesTest, ALineWithoutTerminatorStaysInsideItsMember) {
  m_parser.TextList().bAddShort(0x0909, std::string(56, 't').c_str());
  // The 8 extra bytes act as a guard behind the member; the size passed to the call leaves them
  // out.
  char acLine[CMfdParserCore::kMfdTextLineSize + 8];
  std::fill(std::begin(acLine), std::end(acLine), '#');
  std::string sLine = Ref(0x0909);
  std::copy(sLine.begin(), sLine.end(), acLine);
  m_parser.ExpandTextReferences(acLine, CMfdParserCore::kMfdTextLineSize);
  // The 56 characters of the text push the fill to the right, and 7 of it still fit: 56 + 7 = 63.
  // Building the string here relies on the call having written a terminator, as the buffer held
  // none before.
  EXPECT_EQ(std::string(acLine), std::string(56, 't') + std::string(7, '#'));
  for (size_t i = CMfdParserCore::kMfdTextLineSize; i < sizeof acLine; ++i) EXPECT_EQ(acLine[i], '#') << i;
}

}  // namespace
}  // namespace norvane::test
