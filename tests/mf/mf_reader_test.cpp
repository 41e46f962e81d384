// The reader objects: the split and block count with their precise outcome and offset, the
// reduction of interest, the serial number and model of a dump of either form, and the global
// store's queries end to end over a split of the dump builder.
#include "mf/mf_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mf/mf_store.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using BGen = test::eMfGeneration;

// Gives each test a fake file system with two folders: "/in" for the dumps and "/mf" for the
// record files. Tests reach files through host paths under Root(), while the readers get the same
// places as backslash paths such as "\mf\".
class MfReaderTest : public ::testing::Test {
 protected:
  MfReaderTest() : m_scope(&m_fs) {
    m_fs.MakeFolders(Folder());
    m_fs.MakeFolders(m_fs.Root() + "/in");
  }

  std::string Folder() const { return m_fs.Root() + "/mf"; }
  std::vector<std::string> RecordFiles() const {
    std::vector<std::string> names = m_fs.Files(Folder());
    // Keeps only the names beginning with "mf", so another file in the folder doesn't disturb the
    // counts and emptiness checks made on the record files.
    std::erase_if(names, [](const std::string& s) { return s.rfind("mf", 0) != 0; });
    return names;
  }
  // Writes the dump as "\in\dump.bin".
  const char* Dump(const Bytes& bytes) {
    // The path is the same on each call, so a test has one dump at a time and must finish with it
    // before writing the next. The returned pointer is a literal and stays valid.
    m_fs.Write(m_fs.Root() + "/in/dump.bin", bytes);
    return "\\in\\dump.bin";
  }

  // Must be declared before m_scope, which is built from its address. Members are destroyed in
  // reverse order, so the scope also ends while the file system still exists.
  CFakeFs m_fs;
  CScopedEnv m_scope;
};

std::unique_ptr<CMfReaderBase> Reader(BGen eGen) {
  if (eGen == BGen::Gen3) return std::make_unique<CMfReader3>();
  if (eGen == BGen::Gen4) return std::make_unique<CMfReader4>();
  return std::make_unique<CMfReader>();
}

// The split's result with its outcome and where the whole blocks end, in every generation.
TEST_F(MfReaderTest, SplitKeepsTheOutcomeAndTheEndOfTheWholeBlocks) {
  for (BGen eGen : {BGen::Default, BGen::Gen3, BGen::Gen4}) {
    SCOPED_TRACE(static_cast<int>(eGen));
    // Offsets count from the start of the file. Generations 3 and 4 put a header before the first
    // block, which shifts the expected ends by its size; the default form starts with a block.
    const size_t nHeader = eGen == BGen::Default ? 0 : kMfHeaderBytes;
    auto pReader = Reader(eGen);
    EXPECT_EQ(pReader->LastOutcome(), eMfSplitOutcome::DumpMissing);

    CMfStreamWriter whole(eGen);
    // A block is a 14-byte head and its payload, here 14 + 4 = 18 bytes. The end marker follows,
    // but WholeEnd stops before it.
    whole.Block(24, 0, 0, "\x01\x02\x03\x04").Marker();
    EXPECT_EQ(pReader->iSplit(Dump(whole.Dump()), "\\mf\\"), 0);
    EXPECT_EQ(pReader->LastOutcome(), eMfSplitOutcome::Whole);
    EXPECT_FALSE(pReader->LastWasImage());
    EXPECT_EQ(pReader->WholeEnd(), static_cast<int64_t>(nHeader + 18));

    CMfStreamWriter cut(eGen);
    cut.Block(24, 0, 0, "\x01\x02\x03\x04").Block(24, 0, 0, "\x05\x06\x07\x08").CutLastBlock(16);
    // A damaged tail still gives result 0, as the blocks before it were split. Only LastOutcome
    // tells it from a whole dump, and WholeEnd points to the start of the cut block.
    EXPECT_EQ(pReader->iSplit(Dump(cut.Dump()), "\\mf\\"), 0);
    EXPECT_EQ(pReader->LastOutcome(), eMfSplitOutcome::DamagedTail);
    EXPECT_EQ(pReader->WholeEnd(), static_cast<int64_t>(nHeader + 18));

    // The same reader has just split two dumps. A missing dump must replace the earlier outcome
    // and leave no record files of those splits behind, or a caller would read old records as new.
    EXPECT_EQ(pReader->iSplit("\\in\\absent.bin", "\\mf\\"), 1);
    EXPECT_EQ(pReader->LastOutcome(), eMfSplitOutcome::DumpMissing);
    EXPECT_TRUE(RecordFiles().empty());
  }
  CMfReader reader;
  const CMfImage image(CMfScenario(BGen::Default).Add(stMfVersion{1, 2, 3, 4}));
  EXPECT_EQ(reader.iSplit(Dump(image.Image()), "\\mf\\"), 0);
  EXPECT_TRUE(reader.LastWasImage());
  EXPECT_EQ(reader.LastOutcome(), eMfSplitOutcome::Whole);
}

TEST_F(MfReaderTest, CountBlocksGivesTheCountAndTheEndOfTheWholeBlocks) {
  CMfStreamWriter w(BGen::Gen3);
  // The first block takes 18 bytes and the empty one just its 14-byte head, which gives the
  // expected end of header + 18 + 14. The third is cut, so it adds neither to the count nor to the
  // end.
  w.Block(24, 0, 0, "\x01\x02\x03\x04").Block(26, 0, 0, "").Block(24, 0, 0, "\x05\x06").CutLastBlock(15);
  CMfReader3 reader3;
  EXPECT_EQ(reader3.iCountBlocks(Dump(w.Dump())), 2);
  EXPECT_EQ(reader3.WholeEnd(), static_cast<int64_t>(kMfHeaderBytes + 18 + 14));

  // The default reader counts a generation 4 file from offset 0: its header is no block.
  CMfStreamWriter w4(BGen::Gen4);
  w4.Block(24, 0, 0, "\x01\x02\x03\x04").Marker();
  CMfReader reader;
  EXPECT_EQ(reader.iCountBlocks(Dump(w4.Dump())), 0);
  EXPECT_EQ(reader.WholeEnd(), 0);
  CMfReader4 reader4;
  // One block: the marker ends the count and isn't part of it.
  EXPECT_EQ(reader4.iCountBlocks(Dump(w4.Dump())), 1);
  // A missing file counts 0, the same number as the file without readable blocks above, so the
  // count alone can't tell the two apart.
  EXPECT_EQ(reader.iCountBlocks("\\in\\absent.bin"), 0);
}

TEST(MfReaderRangeTest, ReductionOfInterestIsUnsetUntilGiven) {
  CMfReader reader;
  EXPECT_FALSE(reader.RangeSet());
  // The first argument is the day and the second the CRZ. Giving them also sets the flag that
  // RangeSet reports; a new reader starts with it clear.
  EXPECT_EQ(reader.iSetRange(9000, 42), 0);
  EXPECT_TRUE(reader.RangeSet());
  EXPECT_EQ(reader.RangeDay(), 9000);
  EXPECT_EQ(reader.RangeCrz(), 42);
  EXPECT_FALSE(CMfReader4().RangeSet());
}

// An identification payload with the serial's text at byte 119 and the model's at 141, as the
// printer lays them out: serial, terminator, the MF-additional byte, model.
Bytes Identification(const std::string& sSerial, const std::string& sModel, char cFill = '\0') {
  // The 119 leading bytes put the serial at its offset. Resizing to 140 fills the rest of its
  // 21-byte field with NULs, for KO123 from byte 124 on; the additional byte lands at 140 and the
  // model at 141.
  Bytes payload(119, cFill);
  payload += sSerial;
  payload.resize(140, '\0');
  payload += '\x01';
  return payload + sModel + '\0' + "TYPE" + '\0';
}

TEST_F(MfReaderTest, SerialAndModelOfARecordStream) {
  const std::string s20 = "KO0123456789ABCDEFGH", sModel = "KORVA FS-2100 TH";
  // The table holds the reader to fixed offsets. With 119 bytes and 40 S characters the payload
  // ends at 159, so the serial takes 20 from byte 119 and the model the 18 left from byte 141. A
  // serial shorter than 20 is padded with spaces on the left. The first identification block wins,
  // and a marker or a damaged block before it ends the search with result 1.
  struct stCase {
    const char* szWhat;
    Bytes dump;
    int iResult;
    const char* szSerial;  // null: unchanged
    const char* szModel;
  } const cases[] = {
      {"20-character serial and its model",
       MfBlock(24, 0, 0, "\x01\x02\x03\x04") + MfBlock(23, 1, 2, Identification(s20, sModel)) +
           MfBlock(23, 1, 2, Identification("KO-SECOND", "OTHER")) + MfMarker(BGen::Default),
       0, "KO0123456789ABCDEFGH", "KORVA FS-2100 TH"},
      {"short serial padded on the left", MfBlock(23, 0, 0, Identification("KO123", "M")), 0,
       "               KO123", "M"},
      {"model of 30 characters cut to 20",
       MfBlock(23, 0, 0, Identification(s20, std::string(30, 'm'))), 0, "KO0123456789ABCDEFGH",
       "mmmmmmmmmmmmmmmmmmmm"},
      {"serial field without terminator cut to 20",
       MfBlock(23, 0, 0, Bytes(119, 'x') + std::string(40, 'S')), 0, "SSSSSSSSSSSSSSSSSSSS",
       "SSSSSSSSSSSSSSSSSS"},
      {"payload too short for the model", MfBlock(23, 0, 0, Bytes(119, 'x') + "KO12"), 0,
       "                KO12", ""},
      {"payload ending before the serial", MfBlock(23, 0, 0, Bytes(100, 'x')), 0,
       "                    ", ""},
      {"no identification block", MfBlock(24, 0, 0, "\x01\x02\x03\x04") + MfMarker(BGen::Default),
       1, nullptr, nullptr},
      {"identification after the end marker",
       MfMarker(BGen::Default) + MfBlock(23, 0, 0, Identification(s20, sModel)), 1, nullptr, nullptr},
      {"identification after a damaged block",
       MfRawBlock(24, 0, 0, -4, "\x01\x02\x03\x04") + MfBlock(23, 0, 0, Identification(s20, sModel)),
       1, nullptr, nullptr},
      {"identification cut short", MfBlock(23, 0, 0, Identification(s20, sModel)).substr(0, 150), 1,
       nullptr, nullptr},
      {"three bytes, read as a stream", Bytes("\xFF\xFF\xFF", 3), 1, nullptr, nullptr},
      {"empty file", Bytes(), 1, nullptr, nullptr},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szWhat);
    // The 21 bytes hold 20 characters and the NUL. The starting texts show whether a failed read
    // leaves both buffers untouched, which the cases with null expectations require.
    char szSerial[21] = "unchanged serial", szModel[21] = "unchanged model";
    // The function is static: it reads straight from the dump, with no split before it and no
    // record files.
    EXPECT_EQ(CMfReader::iReadSerial(Dump(c.dump), szSerial, szModel), c.iResult);
    EXPECT_STREQ(szSerial, c.szSerial ? c.szSerial : "unchanged serial");
    EXPECT_STREQ(szModel, c.szModel ? c.szModel : "unchanged model");
  }
  char szSerial[21] = "unchanged serial", szModel[21] = "unchanged model";
  EXPECT_EQ(CMfReader::iReadSerial("\\in\\absent.bin", szSerial, szModel), 1);
  EXPECT_STREQ(szSerial, "unchanged serial");
}

// A chip image: the first identification entry of the directory, its escaped data restored.
TEST_F(MfReaderTest, SerialAndModelOfAChipImage) {
  stMfIdentification ident;
  // Escaped, these bytes shift the serial when left as they are (the data must still fit the
  // entry's 204 bytes once escaped).
  ident.fixed = Bytes(20, '\xFF') + Bytes(10, '\xFE') + Bytes(89, 'f');
  ident.sSerial = "KO0123456789ABCDEFGH";
  ident.sModel = "KORVA \xFE MODEL";
  ident.sType = "ECF-IF";
  ident.sBrand = "KORVA";
  stMfIdentification second = ident;
  // Differs from the first only in the serial, so the check of the serial also proves which of the
  // two entries was taken.
  second.sSerial = "KO-SECOND";
  // Both settings of bOtherWord must restore to the same text.
  for (bool bOtherWord : {false, true}) {
    SCOPED_TRACE(bOtherWord);
    const CMfImage image(CMfScenario(BGen::Default)
                             .Add(stMfVersion{1, 2, 3, 4})
                             .Add(ident)
                             .Add(second),
                         stMfImageOptions{.bCompact = false, .iEscapeEvery = 1, .bOtherWord = bOtherWord});
    // All three entries, the version and the two identifications, must really be escaped.
    // Otherwise the reads below would pass without testing the restoring of data.
    ASSERT_EQ(image.Escaped(), 3u);
    char szSerial[21] = {}, szModel[21] = {};
    EXPECT_EQ(CMfReader::iReadSerial(Dump(image.Image()), szSerial, szModel), 0);
    EXPECT_STREQ(szSerial, "KO0123456789ABCDEFGH");
    EXPECT_STREQ(szModel, "KORVA \xFE MODEL");
  }
  const CMfImage none(CMfScenario(BGen::Default).Add(stMfVersion{1, 2, 3, 4}));
  char szSerial[21] = "unchanged", szModel[21] = "unchanged";
  EXPECT_EQ(CMfReader::iReadSerial(Dump(none.Image()), szSerial, szModel), 1);
  EXPECT_STREQ(szSerial, "unchanged");
  EXPECT_STREQ(szModel, "unchanged");
}

// The download engine's use of the global store: split an incremental dump, point the store at
// the folder, ask the queries, delete the record files.
TEST_F(MfReaderTest, GlobalStoreQueriesAnIncrementalDumpEndToEnd) {
  CMfStore store;
  // The static queries of CMfReader take no store argument and work on this global one. It must be
  // installed before SetIncrementFolder, which gives the folder to whichever store is global.
  SetMfGlobalStoreInstance(&store);
  CMfScenario s(BGen::Default, false);
  // Each row is day, CRZ, COO. The gap between days 9000 and 9003 lets a query ask for a day
  // without a reduction.
  const std::vector<std::array<uint32_t, 3>> reductions = {{8990, 1, 10}, {9000, 2, 25}, {9003, 3, 40}};
  for (const auto& r : reductions) {
    stMfReduction reduction;
    reduction.uCrz = r[1];
    reduction.uCoo = r[2];
    reduction.uCro = 1;
    s.Add(reduction, r[0], 3600);
  }
  s.Marker();
  CMfReader reader;
  ASSERT_EQ(reader.iSplit(Dump(s.Dump()), "\\mf\\"), 0);
  CMfReader::SetIncrementFolder("\\mf\\");
  EXPECT_EQ(&MfGlobalStore(), &store);
  EXPECT_EQ(store.Folder(), "\\mf\\");

  uint32_t uCoo = 0, uCrz = 0;
  // The first query gives the reduction before the range's start: day 9000 has CRZ 2, so the
  // answer is CRZ 1 with COO 10. For 8990 below nothing comes earlier, and the answer is COO 1
  // with CRZ 0.
  CMfReader::FindFirstReducaoZ(9000, uCoo, uCrz);
  EXPECT_EQ(uCoo, 10u);
  EXPECT_EQ(uCrz, 1u);
  // The last query gives the newest reduction up to the day. Day 9002 has none, so the one of day
  // 9000 answers, with CRZ 2 and COO 25.
  CMfReader::FindLastReducaoZ(9002, uCoo, uCrz);
  EXPECT_EQ(uCoo, 25u);
  EXPECT_EQ(uCrz, 2u);
  CMfReader::FindFirstReducaoZ(8990, uCoo, uCrz);
  EXPECT_EQ(uCoo, 1u);
  EXPECT_EQ(uCrz, 0u);
  CMfReader::iCooOfCrz(3, uCoo);
  EXPECT_EQ(uCoo, 40u);
  // CRZ 4 isn't in the dump. The COO then becomes 999999 instead of keeping the 40 of the query
  // before.
  CMfReader::iCooOfCrz(4, uCoo);
  EXPECT_EQ(uCoo, 999999u);
  // The dump holds only reductions, yet all 11 record files of the default generation are there: a
  // split creates the files of absent areas too.
  EXPECT_EQ(RecordFiles().size(), 11u);

  CMfReader::DeleteIncrementFiles();
  EXPECT_TRUE(RecordFiles().empty());
  // The delete must spare the dump itself, which lies in another folder.
  EXPECT_EQ(m_fs.Files(m_fs.Root() + "/in"), std::vector<std::string>{"dump.bin"});
  // With the files gone the queries leave their outputs alone.
  uCoo = 77;
  uCrz = 88;
  CMfReader::FindLastReducaoZ(9002, uCoo, uCrz);
  EXPECT_EQ(uCoo, 77u);
  EXPECT_EQ(uCrz, 88u);
  // The store is a local of this test, so the global pointer must let go of it before the test
  // ends. The next line checks that the accessor then gives another store.
  SetMfGlobalStoreInstance(nullptr);
  EXPECT_NE(&MfGlobalStore(), &store);
}

}  // namespace
}  // namespace norvane::test
