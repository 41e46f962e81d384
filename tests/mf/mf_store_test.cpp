// The record store of the three generations over the record files a split of the dump builder's
// scenarios leaves, and over small hand-made files for the ends, the gaps and the damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "frame/log_file.h"
#include "frame/library_log.h"
#include "mf/mf_splitter.h"
#include "mf/mf_store.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/mf_dump_builder.h"
#include "support/recording_mf_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using BGen = test::eMfGeneration;

// Tests that loop over these run all passes in one fake folder, so each pass has to clear or
// overwrite what the one before it left there.
constexpr BGen kGenerations[] = {BGen::Default, BGen::Gen3, BGen::Gen4};

const char* GenName(BGen eGen) {
  return eGen == BGen::Default ? "default" : eGen == BGen::Gen3 ? "generation 3" : "generation 4";
}

// The areas iRead serves in a generation, with the file that holds them.
std::map<int, int> ReadableAreas(BGen eGen) {
  // The value is the zero-based file index, one less than the number in the name: area 29 maps to
  // 5, which is "mf06.tmp". Area 25 is absent because it has no records.
  std::map<int, int> areas = {{23, 0}, {24, 1}, {26, 2}, {27, 3}, {28, 4},
                              {29, 5}, {30, 6}, {31, 7}, {32, 8}};
  // Index 10 appears nowhere in the map: that file, "mf11.tmp", holds a count and is read through
  // iReadMf11Count instead of iRead.
  if (eGen == BGen::Default) areas[33] = 9;
  if (eGen != BGen::Default) areas.insert({{39, 11}, {40, 12}});
  // Generation 4 keeps areas 39 and 40 from the line above and adds these three.
  if (eGen == BGen::Gen4) areas.insert({{47, 13}, {48, 14}, {56, 15}});
  return areas;
}

// Gives every test an empty fake file system with one folder. The stores and splitters name that
// folder "\mf\", while the tests reach the same files through HostFile, so a test can change a
// file behind a store's back.
class MfStoreTest : public ::testing::Test {
 protected:
  MfStoreTest() : m_scope(&m_fs) { m_fs.MakeFolders(Folder()); }

  std::string Folder() const { return m_fs.Root() + "/mf"; }
  std::string HostFile(const std::string& sName) const { return Folder() + "/" + sName; }

  // Returns a store with its folder set but no files opened, so a test can still choose between
  // iOpenFiles and the queries that open the files themselves. The generation must be one of the
  // three, as p is dereferenced right after the choice.
  static std::unique_ptr<CMfStoreBase> Store(BGen eGen) {
    std::unique_ptr<CMfStoreBase> p;
    if (eGen == BGen::Default) p = std::make_unique<CMfStore>();
    if (eGen == BGen::Gen3) p = std::make_unique<CMfStore3>();
    if (eGen == BGen::Gen4) p = std::make_unique<CMfStore4>();
    p->SetFolder("\\mf\\");
    return p;
  }

  // Splits the scenario's dump into the folder; the record files it must leave.
  std::map<std::string, Bytes> Split(const CMfScenario& s) {
    // The dump lies in the same folder as the record files, which lets a test see that deleting
    // the record files spares it.
    m_fs.Write(HostFile("dump.bin"), s.Dump());
    CMfSplitter split;
    CMfSplitter3 split3;
    CMfSplitter4 split4;
    // The three splitters are different classes, so the conditional needs the casts to give its
    // branches one common type.
    CMfSplitterBase& splitter = s.Generation() == BGen::Default ? static_cast<CMfSplitterBase&>(split)
                                : s.Generation() == BGen::Gen3
                                    ? static_cast<CMfSplitterBase&>(split3)
                                    : static_cast<CMfSplitterBase&>(split4);
    // A fatal ASSERT can't be used in a function that returns a value, so a failed split is
    // recorded here and the test goes on.
    EXPECT_EQ(splitter.iSplit("\\mf\\dump.bin", "\\mf\\"), 0);
    // These bytes come from the scenario and not from the disk, so a test that reads through the
    // store checks the splitter's output as well.
    return s.ExpectedFiles();
  }

  // Every record file of the generation, each holding nRecords records of distinct bytes.
  std::map<std::string, Bytes> WriteFiles(BGen eGen, int nRecords) {
    // The returned map keeps the bytes as first written. Tests later cut, extend or empty the
    // files on disk and still compare against these originals.
    std::map<std::string, Bytes> files;
    for (int i = 0; i < MfRecordFiles(eGen); ++i) {
      Bytes bytes;
      const size_t nSize = MfRecordSize(eGen, i);
      // The step of 7 makes neighbouring records differ. In "mf02.tmp" (i = 1, records of 10
      // bytes) the three records begin with the bytes 1, 71 and 141, so reading the wrong one
      // shows.
      for (size_t n = 0; n < nSize * nRecords; ++n) bytes += static_cast<char>(n * 7 + i);
      // Index 10 is the count file, which gets its four bytes whatever nRecords is. With nRecords
      // 0 it is therefore the one file that isn't empty.
      if (i == 10) bytes = MfLe(12345, 4);
      files[MfRecordFileName(i)] = bytes;
      m_fs.Write(HostFile(MfRecordFileName(i)), bytes);
    }
    return files;
  }

  // Declared before m_scope, which is built from its address: members are constructed in this
  // order and destroyed in reverse, so the file system outlives the scope.
  CFakeFs m_fs;
  CScopedEnv m_scope;
};

// Forward walks give every record of every area in file order, then 1 with the cursor past the
// end; area 29 read backwards gives every reduction newest first, then 1.
TEST_F(MfStoreTest, WalksEveryAreaOfASplitDumpInBothDirections) {
  for (BGen eGen : kGenerations) {
    SCOPED_TRACE(GenName(eGen));
    // The pass before leaves its "dump.bin" behind, and the check at the end of this loop expects
    // an exact folder listing.
    for (const std::string& sName : m_fs.Files(Folder())) m_fs.DeleteFile(HostFile(sName));
    const auto files = Split(MfMaximalScenario(eGen));
    auto pStore = Store(eGen);
    ASSERT_EQ(pStore->iOpenFiles(), 0);
    for (const auto& [iArea, iFile] : ReadableAreas(eGen)) {
      SCOPED_TRACE("area " + std::to_string(iArea));
      const Bytes& want = files.at(MfRecordFileName(iFile));
      const size_t nRecord = MfRecordSize(eGen, iFile);
      ASSERT_EQ(pStore->RecordSize(iArea), nRecord);
      ASSERT_EQ(pStore->Count(iArea), static_cast<int32_t>(want.size() / nRecord));
      // The buffer has exactly the record's size, the least iRead accepts.
      std::string buffer(nRecord, '\0');
      Bytes got;
      // The first turn reads with kMfReadFirst and later turns with kMfReadNext, until iRead
      // answers something other than 0. Comparing the joined records with the whole file catches a
      // record skipped, repeated or out of order.
      for (int iMode = kMfReadFirst; pStore->iRead(iArea, iMode, buffer.data(), buffer.size()) == 0;
           iMode = kMfReadNext) {
        got += buffer;
      }
      EXPECT_EQ(got, want);
      // The cursor stays past the end: another next still answers 1.
      EXPECT_EQ(pStore->iRead(iArea, kMfReadNext, buffer.data(), buffer.size()), 1);
    }
    const Bytes& reductions = files.at("mf06.tmp");
    const size_t nReduction = MfRecordSize(eGen, 5);
    // With a single reduction, a backward walk would look the same as a forward one.
    ASSERT_GT(reductions.size(), nReduction);
    std::string buffer(nReduction, '\0');
    Bytes newestFirst;
    for (int iMode = kMfReadLast; pStore->iRead(29, iMode, buffer.data(), buffer.size()) == 0;
         iMode = kMfReadPrevious) {
      // Putting each older record in front restores the file's order, so the result can be
      // compared with the file directly.
      newestFirst.insert(0, buffer);
    }
    EXPECT_EQ(newestFirst, reductions);
    // The cursor is left just below the oldest: a next reads the oldest again.
    ASSERT_EQ(pStore->iRead(29, kMfReadNext, buffer.data(), buffer.size()), 0);
    EXPECT_EQ(buffer, reductions.substr(0, nReduction));
    const Bytes& count = files.at("mf11.tmp");
    // The loop below indexes bytes 0 to 3, so a count of another size has to stop the test here.
    ASSERT_EQ(count.size(), 4u);
    uint32_t uCount = 0;
    // The count is stored with its lowest byte first, so the value is built from byte 3 down: 39
    // 30 00 00 gives 0x3039, which is 12345.
    for (int i = 3; i >= 0; --i) uCount = uCount << 8 | static_cast<uint8_t>(count[i]);
    EXPECT_EQ(pStore->iReadMf11Count(), uCount);
    EXPECT_EQ(pStore->iCloseAndDeleteFiles(), 0);
    EXPECT_EQ(m_fs.Files(Folder()), std::vector<std::string>{"dump.bin"});
  }
}

// Area 28 steps back; the plain reader ignores a previous and reads the same record again.
TEST_F(MfStoreTest, PreviousMovesOnlyTheUsersAndTheReductions) {
  const auto files = WriteFiles(BGen::Gen4, 3);
  auto pStore = Store(BGen::Gen4);
  ASSERT_EQ(pStore->iOpenFiles(), 0);
  // These are the exact record sizes of areas 28 and 24 in generation 4.
  std::string user(96, '\0'), version(10, '\0');
  ASSERT_EQ(pStore->iRead(28, kMfReadLast, user.data(), user.size()), 0);
  ASSERT_EQ(pStore->iRead(28, kMfReadPrevious, user.data(), user.size()), 0);
  // Of three records the last is number 2, and one step back gives number 1, which starts at byte
  // 96.
  EXPECT_EQ(user, files.at("mf05.tmp").substr(96, 96));
  ASSERT_EQ(pStore->iRead(24, kMfReadLast, version.data(), version.size()), 0);
  ASSERT_EQ(pStore->iRead(24, kMfReadPrevious, version.data(), version.size()), 0);
  // Byte 20 is where the last of the three 10-byte records starts, so the previous has not moved
  // the cursor.
  EXPECT_EQ(version, files.at("mf02.tmp").substr(20, 10));
  // A bare mode 7 behaves the same way here: it answers 0 and gives the current record again.
  ASSERT_EQ(pStore->iRead(24, 7, version.data(), version.size()), 0);
  EXPECT_EQ(version, files.at("mf02.tmp").substr(20, 10));

  EXPECT_EQ(pStore->Current(29).size(), 1256u);
  EXPECT_TRUE(pStore->Current(25).empty());
  // The span views the store's own record and is no copy. The test fills it with 'x', and the
  // clearing below must show through this same span, so ClearCurrentRecords has to zero the record
  // in place.
  const std::span<char> identification = pStore->Current(23);
  ASSERT_EQ(identification.size(), 212u);
  std::fill(identification.begin(), identification.end(), 'x');
  pStore->ClearCurrentRecords();
  EXPECT_EQ(std::string(identification.begin(), identification.end()), std::string(212, '\0'));
}

// Reads that must answer 1 and leave the buffer as it was.
TEST_F(MfStoreTest, RefusedReadsLeaveTheBufferAlone) {
  // One read that must be refused, tried against a folder that otherwise holds good files.
  struct stCase {
    BGen eGen;
    int iArea;
    size_t nBuffer;  // 0: the area's record size
    const char* szWhat;
  } const cases[] = {
      {BGen::Default, 25, 300, "area without records"},
      {BGen::Default, 39, 300, "area of a later generation"},
      {BGen::Gen3, 33, 300, "area 33 after the default generation"},
      {BGen::Gen4, 33, 300, "area 33 after the default generation"},
      {BGen::Gen3, 47, 300, "area of generation 4"},
      {BGen::Gen4, 57, 300, "area above the last"},
      {BGen::Gen4, 0, 300, "area 0"},
      {BGen::Gen4, -29, 300, "negative area"},
      {BGen::Default, 23, 211, "buffer one byte short of the record"},
      {BGen::Gen4, 29, 1255, "buffer one byte short of the reduction"},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(std::string(GenName(c.eGen)) + ", " + c.szWhat);
    // Cases of different generations follow each other. Without this, "mf14.tmp" to "mf16.tmp"
    // from a generation 4 case would still be there for the generation 3 case after it.
    for (const std::string& sName : m_fs.Files(Folder())) m_fs.DeleteFile(HostFile(sName));
    // Two records per file make sure that a refusal comes from the area or the buffer size and not
    // from an empty file.
    WriteFiles(c.eGen, 2);
    auto pStore = Store(c.eGen);
    ASSERT_EQ(pStore->iOpenFiles(), 0);
    std::string buffer(c.nBuffer, '#');
    for (int iMode : {kMfReadFirst, kMfReadLast, kMfReadNext, kMfReadPrevious}) {
      EXPECT_EQ(pStore->iRead(c.iArea, iMode, buffer.data(), buffer.size()), 1);
    }
    // Checked after all four modes, so a partial copy made by any of them would show.
    EXPECT_EQ(buffer, std::string(c.nBuffer, '#'));
  }
}

// An empty file has no first or last record; a partial record at the end is never read.
TEST_F(MfStoreTest, EmptyFilesAndPartialTrailingRecords) {
  for (BGen eGen : kGenerations) {
    SCOPED_TRACE(GenName(eGen));
    const auto files = WriteFiles(eGen, 2);
    // "mf03.tmp" is the file of area 26.
    m_fs.Write(HostFile("mf03.tmp"), "");
    m_fs.Write(HostFile("mf06.tmp"), files.at("mf06.tmp") + "tail");
    // 423 bytes are one whole record of 212 and a second that lacks its last byte, so the count
    // must round down to 1.
    m_fs.Write(HostFile("mf01.tmp"), files.at("mf01.tmp").substr(0, 212 + 211));
    auto pStore = Store(eGen);
    ASSERT_EQ(pStore->iOpenFiles(), 0);
    // Larger than the records read here, which iRead allows. The comparisons below therefore look
    // at the record's own length and ignore the rest.
    std::string buffer(1300, '#');
    EXPECT_EQ(pStore->Count(26), 0);
    EXPECT_EQ(pStore->iRead(26, kMfReadFirst, buffer.data(), buffer.size()), 1);
    EXPECT_EQ(pStore->iRead(26, kMfReadLast, buffer.data(), buffer.size()), 1);
    EXPECT_EQ(buffer, std::string(1300, '#'));

    const size_t nReduction = MfRecordSize(eGen, 5);
    EXPECT_EQ(pStore->Count(29), 2);
    ASSERT_EQ(pStore->iRead(29, kMfReadLast, buffer.data(), buffer.size()), 0);
    // The last record has to be found from the number of whole records. Stepping back one record
    // size from the end of the file would start four bytes late because of "tail".
    EXPECT_EQ(buffer.substr(0, nReduction), files.at("mf06.tmp").substr(nReduction));
    // The four bytes left over count as the end of the area, not as a short record.
    EXPECT_EQ(pStore->iRead(29, kMfReadNext, buffer.data(), buffer.size()), 1);

    EXPECT_EQ(pStore->Count(23), 1);
    ASSERT_EQ(pStore->iRead(23, kMfReadLast, buffer.data(), buffer.size()), 0);
    // With one whole record left, the last record is also the first.
    EXPECT_EQ(buffer.substr(0, 212), files.at("mf01.tmp").substr(0, 212));
    EXPECT_EQ(pStore->iRead(23, kMfReadNext, buffer.data(), buffer.size()), 1);
    // Removes this generation's altered files before the next pass writes its own.
    pStore->iCloseAndDeleteFiles();
  }
}

// The default generation needs every file; generations 3 and 4 only "mf01.tmp", the others
// missing being areas without records.
TEST_F(MfStoreTest, MissingFilesByGeneration) {
  std::string buffer(300, '\0');
  {
    WriteFiles(BGen::Default, 2);
    // "mf07.tmp" is in the middle of the list, so files before it have already been opened when
    // the opening fails.
    m_fs.DeleteFile(HostFile("mf07.tmp"));
    auto pStore = Store(BGen::Default);
    EXPECT_EQ(pStore->iOpenFiles(), 1);
    // The files opened before the missing one were closed again.
    EXPECT_EQ(pStore->iRead(23, kMfReadFirst, buffer.data(), buffer.size()), 1);
    EXPECT_EQ(pStore->iRead(24, kMfReadFirst, buffer.data(), buffer.size()), 1);
    EXPECT_EQ(pStore->iReadMf11Count(), 0u);
    // The missing "mf07.tmp" doesn't turn the deletion into a failure.
    EXPECT_EQ(pStore->iDeleteFiles(), 0);
    EXPECT_TRUE(m_fs.Files(Folder()).empty());
  }
  for (BGen eGen : {BGen::Gen3, BGen::Gen4}) {
    SCOPED_TRACE(GenName(eGen));
    const auto files = WriteFiles(eGen, 2);
    m_fs.DeleteFile(HostFile("mf07.tmp"));
    m_fs.DeleteFile(HostFile("mf11.tmp"));
    auto pStore = Store(eGen);
    ASSERT_EQ(pStore->iOpenFiles(), 0);
    EXPECT_EQ(pStore->Count(30), 0);
    EXPECT_EQ(pStore->iRead(30, kMfReadFirst, buffer.data(), buffer.size()), 1);
    EXPECT_EQ(pStore->iRead(30, kMfReadLast, buffer.data(), buffer.size()), 1);
    // Area 31 belongs to the file right after the missing one. It still reads, so a gap doesn't
    // shift the later areas onto other files.
    ASSERT_EQ(pStore->iRead(31, kMfReadLast, buffer.data(), buffer.size()), 0);
    // A missing count file gives 0, the same answer as an empty one or a store whose opening
    // failed.
    EXPECT_EQ(pStore->iReadMf11Count(), 0u);
    pStore->iCloseAndDeleteFiles();
    EXPECT_TRUE(m_fs.Files(Folder()).empty());

    // The same store object is used again after its files were closed and deleted, this time
    // without the one file these generations require.
    WriteFiles(eGen, 2);
    m_fs.DeleteFile(HostFile("mf01.tmp"));
    EXPECT_EQ(pStore->iOpenFiles(), 1);
    // The file of area 24 is on disk, but nothing can be read after a failed opening.
    EXPECT_EQ(pStore->iRead(24, kMfReadFirst, buffer.data(), buffer.size()), 1);
    pStore->iDeleteFiles();
  }
}

// Reads a known count twice, then swaps in an empty "mf11.tmp" between closing and reopening. The
// zero must come from the new file and not from the value read before.
TEST_F(MfStoreTest, CountRecordOfAnEmptyFileIsZero) {
  for (BGen eGen : kGenerations) {
    SCOPED_TRACE(GenName(eGen));
    WriteFiles(eGen, 1);
    auto pStore = Store(eGen);
    ASSERT_EQ(pStore->iOpenFiles(), 0);
    EXPECT_EQ(pStore->iReadMf11Count(), 12345u);
    EXPECT_EQ(pStore->iReadMf11Count(), 12345u);  // read again from the start
    pStore->iCloseFiles();
    m_fs.Write(HostFile("mf11.tmp"), "");
    ASSERT_EQ(pStore->iOpenFiles(), 0);
    EXPECT_EQ(pStore->iReadMf11Count(), 0u);
    pStore->iCloseAndDeleteFiles();
  }
}

// Deleting removes every file of the generation (those never opened too) and nothing else.
TEST_F(MfStoreTest, DeletingLeavesOtherFilesAndSkipsMissingOnes) {
  WriteFiles(BGen::Gen4, 1);
  m_fs.DeleteFile(HostFile("mf09.tmp"));
  m_fs.Write(HostFile("mf17.tmp"), "x");
  m_fs.Write(HostFile("dump.bin"), "x");
  // A generation 3 store works here on a folder of generation 4 files. It removes "mf01.tmp" to
  // "mf13.tmp", and "mf14.tmp" to "mf16.tmp" stay because they aren't part of its own set.
  CMfStore3 store;
  store.SetFolder("\\mf\\");
  EXPECT_EQ(store.iDeleteFiles(), 0);
  EXPECT_EQ(m_fs.Files(Folder()), (std::vector<std::string>{"dump.bin", "mf14.tmp", "mf15.tmp",
                                                             "mf16.tmp", "mf17.tmp"}));
}

// An area-29 file of reductions (day number, CRZ, COO), oldest first, in the generation's layout.
Bytes Reductions(BGen eGen, const std::vector<std::array<uint32_t, 3>>& rows) {
  const size_t nRecord = MfRecordSize(eGen, 5);
  // In the default layout the CRZ follows the two-byte day number at once. The later generations
  // have two more bytes between them, which moves the CRZ to 8 and the COO to 12.
  const size_t nCrz = eGen == BGen::Default ? 6 : 8;
  Bytes bytes;
  for (const auto& row : rows) {
    // The filler is not zero, so a field read at another generation's offset picks up 0xAA bytes
    // and doesn't give the expected number.
    Bytes record(nRecord, '\xAA');
    // The day has two bytes, so -1 is stored as 0xFFFF and the queries must read it as signed.
    record.replace(4, 2, MfLe(row[0], 2));
    record.replace(nCrz, 4, MfLe(row[1], 4));
    record.replace(nCrz + 4, 4, MfLe(row[2], 4));
    bytes += record;
  }
  return bytes;
}

// The three queries over the same reductions, newest first, in every generation's layout.
TEST_F(MfStoreTest, ZReductionQueries) {
  struct stCase {
    const char* szQuery;
    // A day number for "first" and "last", a CRZ for "coo".
    int32_t lArg;
    // The results expected from the four reductions written below. COO 1 with CRZ 0 is the answer
    // when no reduction fits the day, and COO 999999 the one for an absent CRZ.
    uint32_t uCoo, uCrz;
  } const cases[] = {
      {"first", 100, 40, 3},      // a reduction's day gives the one before it
      {"last", 100, 60, 4},       // and the day's own
      {"first", 101, 60, 4},      //
      {"last", 99, 40, 3},        // the day between two reductions
      {"first", 10, 10, 1},       // only the day 0xFFFF (-1) one lies before
      {"first", -1, 1, 0},        // none before
      {"last", -1, 10, 1},        //
      {"last", -2, 1, 0},         //
      {"coo", 3, 40, 0},          // COO of CRZ 3
      {"coo", 5, 999999, 0},      // absent
  };
  for (BGen eGen : kGenerations) {
    // Writes the complete set of files without records, since the default generation opens only
    // when all are there. "mf06.tmp" is then replaced with the reductions.
    WriteFiles(eGen, 0);
    m_fs.Write(HostFile("mf06.tmp"),
               Reductions(eGen, {{0xFFFF, 1, 10}, {50, 2, 20}, {99, 3, 40}, {100, 4, 60}}));
    // The store is left unopened on purpose: each query has to open the files itself.
    auto pStore = Store(eGen);
    for (const stCase& c : cases) {
      SCOPED_TRACE(std::string(GenName(eGen)) + ", " + c.szQuery + " " + std::to_string(c.lArg));
      // Neither number is an expected result, so an output the query failed to set would show.
      uint32_t uCoo = 77, uCrz = 88;
      // "first" takes the newest reduction dated before the day, "last" the newest dated on or
      // before it. For day 100 the first gives the reduction of day 99 (COO 40, CRZ 3) and the
      // second that of day 100 (COO 60, CRZ 4).
      if (c.szQuery[0] == 'f') pStore->FindFirstReducaoZ(c.lArg, uCoo, uCrz);
      if (c.szQuery[0] == 'l') pStore->FindLastReducaoZ(c.lArg, uCoo, uCrz);
      if (c.szQuery[0] == 'c') {
        pStore->iCooOfCrz(static_cast<uint32_t>(c.lArg), uCoo);
        // iCooOfCrz has no CRZ output, so the variable is set to the table's 0 to let both checks
        // below serve all three queries.
        uCrz = 0;
      }
      EXPECT_EQ(uCoo, c.uCoo);
      EXPECT_EQ(uCrz, c.uCrz);
    }
    // The queries close the files they opened and leave them on disk.
    std::string buffer(1300, '\0');
    EXPECT_EQ(pStore->iRead(29, kMfReadFirst, buffer.data(), buffer.size()), 1);
    EXPECT_EQ(m_fs.Read(HostFile("mf06.tmp")).size(), 4 * MfRecordSize(eGen, 5));
    pStore->iDeleteFiles();
  }
}

// Tells two kinds of nothing apart. Files that open but hold no reductions give the default
// answers, while files that can't be opened leave the caller's variables as they were.
TEST_F(MfStoreTest, ZReductionQueriesWithoutReductionsOrFiles) {
  WriteFiles(BGen::Default, 0);
  CMfStore store;
  store.SetFolder("\\mf\\");
  uint32_t uCoo = 77, uCrz = 88;
  store.FindFirstReducaoZ(100, uCoo, uCrz);
  EXPECT_EQ(uCoo, 1u);
  EXPECT_EQ(uCrz, 0u);
  // Set back to the marker values so that the second query can't pass on the first one's results.
  uCoo = 77, uCrz = 88;
  store.FindLastReducaoZ(100, uCoo, uCrz);
  EXPECT_EQ(uCoo, 1u);
  EXPECT_EQ(uCrz, 0u);
  store.iCooOfCrz(1, uCoo);
  EXPECT_EQ(uCoo, 999999u);

  // Without "mf01.tmp" the opening fails in every generation.
  m_fs.DeleteFile(HostFile("mf01.tmp"));
  uCoo = 77, uCrz = 88;
  store.FindFirstReducaoZ(100, uCoo, uCrz);
  store.FindLastReducaoZ(100, uCoo, uCrz);
  store.iCooOfCrz(1, uCoo);
  // All three queries ran since the last reset, so none of them wrote its outputs.
  EXPECT_EQ(uCoo, 77u);
  EXPECT_EQ(uCrz, 88u);
}

// The default store hands the serial of every identification record it reads to its fan-out, at
// most 20 characters of its field; generations 3 and 4 hand nothing.
TEST_F(MfStoreTest, IdentificationReadsHandTheSerialToTheFanOut) {
  // Builds a record whose serial field is the 21 bytes from offset 127. The field is zeroed first,
  // so a shorter serial ends in a terminator, and both replacements keep the length at 212.
  auto identification = [](std::string_view sSerialField) {
    Bytes record(212, 'i');
    record.replace(127, 21, Bytes(21, '\0'));
    record.replace(127, sSerialField.size(), sSerialField);
    return record;
  };
  const std::string sFull(21, 'F');  // no terminator in the field
  for (BGen eGen : kGenerations) {
    SCOPED_TRACE(GenName(eGen));
    WriteFiles(eGen, 0);
    m_fs.Write(HostFile("mf01.tmp"), identification("BE0508756000") + identification(sFull));
    // In checking mode the fan-out stops the process on a serial longer than 20 characters, so the
    // store must cut the full field before it calls.
    CRecordingMfFanOut fanOut(CRecordingMfFanOut::kCheck);
    std::unique_ptr<CMfStoreBase> pStore;
    // Built here and not through Store(), which passes no fan-out.
    if (eGen == BGen::Default) pStore = std::make_unique<CMfStore>(&fanOut);
    if (eGen == BGen::Gen3) pStore = std::make_unique<CMfStore3>(&fanOut);
    if (eGen == BGen::Gen4) pStore = std::make_unique<CMfStore4>(&fanOut);
    pStore->SetFolder("\\mf\\");
    ASSERT_EQ(pStore->iOpenFiles(), 0);
    std::string buffer(212, '\0');
    ASSERT_EQ(pStore->iRead(23, kMfReadFirst, buffer.data(), buffer.size()), 0);
    ASSERT_EQ(pStore->iRead(23, kMfReadNext, buffer.data(), buffer.size()), 0);
    EXPECT_EQ(pStore->iRead(23, kMfReadNext, buffer.data(), buffer.size()), 1);
    if (eGen == BGen::Default) {
      // Two successful reads give two calls in reading order. The third read, past the end, adds
      // none.
      EXPECT_EQ(fanOut.Calls(), (std::vector<std::string>{"SetMfSerialNumber(\"BE0508756000\")",
                                                          "SetMfSerialNumber(\"" + sFull.substr(0, 20) + "\")"}));
      EXPECT_EQ(fanOut.MfSerialNumber(), sFull.substr(0, 20));
    } else {
      EXPECT_TRUE(fanOut.Calls().empty());
    }
    pStore->iCloseAndDeleteFiles();
  }
  // A store without a fan-out reads the same record.
  WriteFiles(BGen::Default, 1);
  CMfStore store;
  store.SetFolder("\\mf\\");
  ASSERT_EQ(store.iOpenFiles(), 0);
  std::string buffer(212, '\0');
  EXPECT_EQ(store.iRead(23, kMfReadFirst, buffer.data(), buffer.size()), 0);
  store.iCloseAndDeleteFiles();
}

// The stamp is the last 19 characters of the path: "_", eight digits, "_", six digits and ".MF". A
// name that is nothing but the stamp is accepted, and February 29 passes for 2024 but not for
// 2023.
TEST(MfStoreFileNameTest, Generation4TakesDateAndTimeOnlyFromANameEndingInAValidStamp) {
  struct stCase {
    const char* szPath;
    const char* szDate;
    const char* szTime;
  } const cases[] = {
      {"\\dumps\\MF_20240131_235959.MF", "20240131", "235959"},
      {"/dumps/X_20240229_000000.MF", "20240229", "000000"},
      {"_20991231_235959.MF", "20991231", "235959"},
      {"\\dumps\\MF-20240131_235959.MF", "", ""},  // no "_" 19 from the end
      // "_" 19 characters before the end, in a folder's name.
      {"/dumps/caixa_principal01/mf.bin", "", ""},
      {"\\dumps\\caixa_principal01\\mf.bin", "", ""},
      {"/dumps/X_20240131_235959.MF/mf.bin", "", ""},
      // Not the library's extension.
      {"/dumps/X_20240131_235959.mf", "", ""},
      {"/dumps/X_20240131_235959.MFD", "", ""},
      {"/dumps/X_20240131_235959.MF ", "", ""},
      // Dates and times that are none.
      {"\\dumps\\MF_2024013X_235959.MF", "", ""},
      {"/dumps/X_2024O131_235959.MF", "", ""},
      {"/dumps/X_20230229_120000.MF", "", ""},
      {"/dumps/X_20241301_120000.MF", "", ""},
      {"/dumps/X_20240100_120000.MF", "", ""},
      {"/dumps/X_19991231_120000.MF", "", ""},
      {"/dumps/X_20240131_240000.MF", "", ""},
      {"/dumps/X_20240131_126000.MF", "", ""},
      {"/dumps/X_20240131_120060.MF", "", ""},
      {"/dumps/X_20240131_23595Z.MF", "", ""},
      {"/dumps/X_20240131_12:00:.MF", "", ""},
      {"/dumps/X_31012024_120000.MF", "", ""},
      {"", "", ""},
  };
  CMfStore4 store;
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szPath);
    // Gives the store a valid stamp first, so a refused path has to clear the old date and time
    // and can't just leave them.
    store.SetFileDateTime("\\dumps\\MF_20200101_010101.MF");
    ASSERT_STREQ(store.FileDate(), "20200101");
    store.SetFileDateTime(c.szPath);
    EXPECT_STREQ(store.FileDate(), c.szDate);
    EXPECT_STREQ(store.FileTime(), c.szTime);
  }
}

// A time of 100 hours or more is logged once per store, however often it comes.
TEST_F(MfStoreTest, DamagedTimeIsLoggedOncePerStore) {
  m_fs.MakeFolders(m_fs.Root() + "/log");
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\log\\"));
  uint8_t bMode = 1;
  SetLibraryLog(&log, &bMode);
  // Reads the day's log file afresh on each call and counts how often the message's phrase occurs
  // in it.
  auto logLines = [&] {
    const std::string sText = m_fs.Read(m_fs.Host(log.DayFilePath()));
    size_t n = 0;
    // The í is matched as the single byte 0xED.
    for (size_t at = sText.find("cortada em seis d\xED" "gitos"); at != std::string::npos;
         at = sText.find("cortada em seis d\xED" "gitos", at + 1)) {
      ++n;
    }
    return n;
  };
  char sz[7];
  CMfStore store;
  store.FormatTimeCompact(359999, sz);  // 99 hours: no line
  EXPECT_EQ(logLines(), 0u);
  // 360000 seconds are exactly 100 hours, the first value whose hours need three digits.
  store.FormatTimeCompact(360000, sz);
  store.FormatTimeCompact(0xFFFFFFFF, sz);
  EXPECT_EQ(logLines(), 1u);
  // A second store logs its own line, so the total rises to 2: the mark for "already logged"
  // belongs to the object and is not shared.
  CMfStore other;
  other.FormatTimeCompact(0xFFFFFFFF, sz);
  EXPECT_EQ(logLines(), 2u);
  // The log and its mode byte are locals of this test, so the library must let go of both before
  // they are destroyed.
  SetLibraryLog(nullptr, nullptr);
}

// Day 0 is 2000-01-01 and negative days lie before it. 2000 is a leap year, so day 59 is February
// 29 and day 366 begins 2001.
TEST(MfStoreTextTest, DatesAndTimes) {
  struct stDate {
    int32_t lDay;
    const char* szText;
  } const dates[] = {{0, "20000101"}, {59, "20000229"}, {36524, "20991231"}, {-1, "19991231"},
                     {366, "20010101"}};
  for (const stDate& d : dates) {
    char sz[9];
    CMfStoreBase::FormatDateCompact(d.lDay, sz);
    EXPECT_STREQ(sz, d.szText) << d.lDay;
  }
  CMfStore store;
  // Hours are not wrapped at 24: 90000 seconds give "250000". From 100 hours on, the text is cut
  // to its first six digits: 360000 seconds would be "1000000" and come out as "100000".
  struct stTime {
    uint32_t uSeconds;
    const char* szText;
  } const times[] = {{0, "000000"},       {3661, "010101"},  {86399, "235959"},
                     {90000, "250000"},   {359999, "995959"}, {360000, "100000"},
                     {0xFFFFFFFF, "119304"}};
  for (const stTime& t : times) {
    // Six digits and the terminator need seven bytes. The eighth is a guard that must still hold
    // '#' afterwards.
    char sz[8];
    std::memset(sz, '#', sizeof sz);
    store.FormatTimeCompact(t.uSeconds, sz);
    EXPECT_STREQ(sz, t.szText) << t.uSeconds;
    EXPECT_EQ(sz[7], '#');
  }
}

// The first reader takes the highest byte first, so 01 02 is 258. The second takes the lowest
// first, so the same two bytes followed by zeros are 513.
TEST(MfStoreTextTest, ByteOrderReaders) {
  const unsigned char be[] = {0x01, 0x02, 0xFF, 0x80, 0x55};
  uint32_t uValue = 9;
  EXPECT_EQ(CMfStoreBase::iGetBeInt(be, 2, uValue), 1);
  EXPECT_EQ(uValue, 258u);
  CMfStoreBase::iGetBeInt(be, 4, uValue);
  EXPECT_EQ(uValue, 0x0102FF80u);
  CMfStoreBase::iGetBeInt(be, 5, uValue);  // more than four bytes are not read
  EXPECT_EQ(uValue, 0x0102FF80u);
  const unsigned char le[] = {0x01, 0x02, 0, 0, 0, 0, 0xFF, 0x80, 0x77};
  uint64_t llValue = 9;
  CMfStoreBase::GetLeInt64(le, 6, llValue);
  EXPECT_EQ(llValue, 513u);
  // Nine bytes are asked for, but the ninth, 0x77, does not reach the 64-bit result.
  CMfStoreBase::GetLeInt64(le, 9, llValue);
  EXPECT_EQ(llValue, 0x80FF000000000201u);
}

// iAddName answers 1 for a new name and 0 for one already in the list, which holds 20 entries of
// at most 20 characters.
TEST(MfStoreNamesTest, NamesAreNewOnceAndAFullListStillReportsNewNames) {
  CMfStore store;
  EXPECT_EQ(store.iAddName("BE0508756000"), 1);
  EXPECT_EQ(store.iAddName("BE0508756000"), 0);
  const std::string sLong(21, 'L');
  EXPECT_EQ(store.iAddName(sLong.c_str()), 1);
  // The list keeps the first 20 characters while the comparison uses the full name. Each call with
  // the 21-character name therefore takes another entry, and the two calls here use up two.
  EXPECT_EQ(store.iAddName(sLong.c_str()), 1);  // never equals its cut copy
  EXPECT_EQ(store.iAddName(sLong.substr(0, 20).c_str()), 0);
  // One entry from the first name and two from the long one make three, and these 17 fill the list
  // to 20.
  for (int i = 0; i < 17; ++i) EXPECT_EQ(store.iAddName(("N" + std::to_string(i)).c_str()), 1);
  // 20 entries in use now.
  EXPECT_EQ(store.iAddName("N0"), 0);
  EXPECT_EQ(store.iAddName("TWENTY-FIRST"), 1);
  // The list was full, so the name was reported as new without being kept and is new again.
  EXPECT_EQ(store.iAddName("TWENTY-FIRST"), 1);
}

}  // namespace
}  // namespace norvane::test
