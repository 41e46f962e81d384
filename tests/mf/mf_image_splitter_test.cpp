// The chip-image splitter: the image layout (entries, escaping, the address mapping), the hand-off
// from the record-stream splitters, the image's differences from a stream of the same records,
// hostile images and the failing file layer.
#include "mf/mf_image_splitter.h"

#include <gtest/gtest.h>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mf/mf_image.h"
#include "mf/mf_splitter.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using BGen = test::eMfGeneration;

// Turns the test builder's generation into the library's own enum, for tests that construct the
// image splitter directly. A value other than Default and Gen3 falls through to Gen4, so a new
// generation needs its own branch here.
norvane::eMfGeneration Lib(BGen e) {
  return e == BGen::Default ? norvane::eMfGeneration::Default
         : e == BGen::Gen3  ? norvane::eMfGeneration::Gen3
                            : norvane::eMfGeneration::Gen4;
}

// Reads nBytes as a little-endian number: 4D 00 gives 77. at() throws when the file is shorter
// than expected, so a short record fails the test instead of being read past its end. nBytes must
// not exceed 8, or the shift leaves the 64-bit range.
uint64_t Le(const std::string& s, size_t nOffset, size_t nBytes) {
  uint64_t ll = 0;
  for (size_t i = 0; i < nBytes; ++i) {
    ll |= static_cast<uint64_t>(static_cast<uint8_t>(s.at(nOffset + i))) << (8 * i);
  }
  return ll;
}

TEST(MfImageLayout, UnescapingAddressesAndEscapedEntries) {
  struct stUnescape {
    Bytes in, out;
  };
  // The rule in these cases: FE FE becomes FF, FE FD becomes FE, and an FE before another byte
  // stays. In the first case five bytes shrink to FF 41 FE.
  for (const stUnescape& c :
       {stUnescape{"\xFE\xFE\x41\xFE\xFD", "\xFF\x41\xFE"},
        stUnescape{"\xFE\xFE\xFE", "\xFF\xFE"},  // a lone FE at the end stays
        stUnescape{"\xFE\x41\xFE", "\xFE\x41\xFE"},
        stUnescape{"\xFE\xFD\xFD", "\xFE\xFD"},  // a produced FE not read again
        stUnescape{"", ""}}) {
    Bytes s = c.in;
    // Unescaping works in place and returns the new length, so the leftover tail must be cut off
    // before comparing.
    s.resize(UnescapeMfImageData(reinterpret_cast<uint8_t*>(s.data()), s.size()));
    EXPECT_EQ(s, c.out);
    EXPECT_EQ(MfEscapeImageData(c.out).size() >= c.out.size(), true);
  }
  struct stAddress {
    uint32_t uOffset, uAddress;
  };
  // The pairs sit on both sides of each jump in the mapping. The distance from offset to address
  // is 16 up to 174735, 32 from 174736, 48 from 349488 and 64 from 524224.
  for (const stAddress& c :
       {stAddress{0, 16}, stAddress{174735, 174751}, stAddress{174736, 174768},
        stAddress{349487, 349519}, stAddress{349488, 349536}, stAddress{524223, 524271},
        stAddress{524224, 524288}, stAddress{0x7FFFF, 0x7FFFF + 64}}) {
    // The library and the builder are both held to the same constants, so an error common to the
    // two mappings cannot hide in the other tests, which place data through the builder's.
    EXPECT_EQ(MfImageDataAddress(c.uOffset), c.uAddress) << c.uOffset;
    EXPECT_EQ(MfImageAddress(c.uOffset), c.uAddress) << c.uOffset;  // the builder's own mapping
  }
  // An escaped entry whose day is 0xFFFF: byte 4 bits 5 and 4 set, bytes 6 and 7 written as 0.
  const Bytes day = MfEscapedImageEntry(29, 3600, 0xFFFF, 0x12345, 100);
  EXPECT_EQ(static_cast<uint8_t>(day[4]) & 0xF0, 0x30);
  EXPECT_EQ(day.substr(6, 2), Bytes(2, '\0'));
  stMfImageEntry e = DecodeMfImageEntry(reinterpret_cast<const uint8_t*>(day.data()));
  EXPECT_EQ(e.usDay, 0xFFFF);
  EXPECT_EQ(e.uTime, 3600u);
  EXPECT_EQ(e.uOffset, 0x12345u);
  EXPECT_EQ(e.uLength, 100u);
  // Every flag set: time bytes 0-1, the day and the whole location restored to FF; bit 19 of the
  // location is no part of the offset.
  const Bytes all("\x1D\x02\x00\x00\xF5\xF0\x00\x00\x00\x00\x00\x00\xFF", 13);
  e = DecodeMfImageEntry(reinterpret_cast<const uint8_t*>(all.data()));
  // The 5 in the low half of byte 4 survives as bits 16 to 19 of the time, above the two restored
  // FF bytes: 0x5FFFF. The high halves of bytes 4 and 5 are flags and do not enter the value.
  EXPECT_EQ(e.uTime, 0x0005FFFFu);
  EXPECT_EQ(e.usDay, 0xFFFF);
  // The restored location is FFFFFFFF: its low 19 bits are the offset, 0x7FFFF, and its top 12
  // bits the length, 4095.
  EXPECT_EQ(e.uOffset, 0x7FFFFu);
  EXPECT_EQ(e.uLength, 4095u);
  // Subtype other than 2: the same bytes read as they stand.
  Bytes plain = all;
  // Without the escaping subtype the flag bytes are plain time bytes: 00 00 F5 F0 read
  // little-endian is 0xF0F50000, and the zero location gives length 0.
  plain[1] = 1;
  e = DecodeMfImageEntry(reinterpret_cast<const uint8_t*>(plain.data()));
  EXPECT_EQ(e.uTime, 0xF0F50000u);
  EXPECT_EQ(e.uLength, 0u);
}

// Gives each test a fake file system with \mf and \log folders and a library log that writes into
// it. A test splits a dump placed at \mf\dump.bin, then checks the record files beside it, the
// splitter's report and the log text.
class MfImageSplitterTest : public ::testing::Test {
 protected:
  MfImageSplitterTest() : m_scope(&m_fs) {
    m_fs.MakeFolders(m_fs.Root() + "/mf");
    m_fs.MakeFolders(m_fs.Root() + "/log");
    m_log.bOpen("\\log\\");
    SetLibraryLog(&m_log, &m_ucMode);
  }
  // The library holds pointers to m_log and m_ucMode, so they are withdrawn here, before the
  // members themselves are destroyed.
  ~MfImageSplitterTest() override { SetLibraryLog(nullptr, nullptr); }

  // Splits through the generation's record-stream splitter, as the readers do.
  int Split(BGen eGen, const Bytes& dump) {
    m_fs.Write(m_fs.Root() + "/mf/dump.bin", dump);
    // The chosen splitter stays in m_pSplit so that the test can ask it for WasImage and Outcome
    // afterwards. The pointer is null until the first Split, and SplitImage does not set it.
    switch (eGen) {
      case BGen::Default:
        m_pSplit = &m_split;
        break;
      case BGen::Gen3:
        m_pSplit = &m_split3;
        break;
      case BGen::Gen4:
        m_pSplit = &m_split4;
        break;
    }
    return m_pSplit->iSplit("\\mf\\dump.bin", "\\mf\\");
  }
  // Splits with the image splitter itself, for its report.
  int SplitImage(const Bytes& image, CMfImageSplitter& split) {
    // The caller owns the splitter and fixes its generation when constructing it; its counters are
    // read after the call.
    m_fs.Write(m_fs.Root() + "/mf/dump.bin", image);
    return split.iSplit("\\mf\\dump.bin", "\\mf\\");
  }
  std::string File(const std::string& sName) const {
    return m_fs.Read(m_fs.Root() + "/mf/" + sName);
  }
  // Lists what stands in \mf apart from the dump itself. Tests compare the result with names in
  // index order, so the order of the listing matters.
  std::vector<std::string> RecordFiles() const {
    std::vector<std::string> names;
    for (const std::string& s : m_fs.Files(m_fs.Root() + "/mf")) {
      if (s != "dump.bin") names.push_back(s);
    }
    return names;
  }
  // Removes the dump as well as the record files, so that output of one generation or case cannot
  // pass for that of the next. The log lies in another folder and keeps growing through a test.
  void Clear() {
    for (const std::string& s : m_fs.Files(m_fs.Root() + "/mf")) {
      m_fs.DeleteFile(m_fs.Root() + "/mf/" + s);
    }
  }
  std::string LogText() const { return m_fs.Read(m_fs.Host(m_log.DayFilePath())); }

  // m_scope is built from the address of m_fs, so m_fs has to be declared first; it is then also
  // destroyed last.
  CFakeFs m_fs;
  CScopedEnv m_scope;
  CLogFile m_log;
  uint8_t m_ucMode = 1;
  CMfSplitter m_split;
  CMfSplitter3 m_split3;
  CMfSplitter4 m_split4;
  CMfSplitterBase* m_pSplit = nullptr;
};

constexpr BGen kGenerations[] = {BGen::Default, BGen::Gen3, BGen::Gen4};

// An image with the given entries at the directory's start and the given data at their places.
Bytes ImageWith(BGen eGen, const std::vector<Bytes>& entries, size_t nBytes = 60000) {
  // The entries are packed back to back over a blank image. What follows them stays blank and acts
  // as the end mark, so callers need not write one.
  Bytes image = MfBlankImage(eGen, nBytes);
  size_t nPos = MfImageDirectoryStart(eGen);
  for (const Bytes& e : entries) {
    image.replace(nPos, e.size(), e);
    nPos += e.size();
  }
  return image;
}

void Place(Bytes& image, uint32_t uOffset, const Bytes& data) {
  // The offset is mapped to its file address first: offset 50000 lands at byte 50016. Data that
  // fits overwrites in place; data running over the end lengthens the image, and a start past the
  // end throws.
  image.replace(MfImageAddress(uOffset), data.size(), data);
}

TEST_F(MfImageSplitterTest, FirstEntryEndMarkGivesEmptyFilesAndACountOfZero) {
  for (BGen eGen : kGenerations) {
    Clear();
    // Generation 4 has a file of this name and must replace the stale text, while the other
    // generations must not touch it.
    m_fs.Write(m_fs.Root() + "/mf/mf16.tmp", "stale counters of another dump");
    ASSERT_EQ(Split(eGen, MfBlankImage(eGen, 50000)), 0);
    EXPECT_TRUE(m_pSplit->WasImage());
    EXPECT_EQ(m_pSplit->Outcome(), eMfSplitOutcome::Whole);
    const int iFiles = MfRecordFiles(eGen);
    std::vector<std::string> want;
    for (int i = 0; i < iFiles; ++i) want.push_back(MfRecordFileName(i));
    if (eGen != BGen::Gen4) want.push_back("mf16.tmp");  // not of the generation: left alone
    EXPECT_EQ(RecordFiles(), want);
    for (int i = 0; i < iFiles; ++i) {
      // Index 10 is mf11.tmp, which holds a four-byte count instead of records, so even an empty
      // split leaves four zero bytes there.
      EXPECT_EQ(File(MfRecordFileName(i)), i == 10 ? Bytes(4, '\0') : "") << MfRecordFileName(i);
    }
  }
}

TEST_F(MfImageSplitterTest, ProbeOfEachGeneration) {
  struct stCase {
    const char* szWhat;
    BGen eGen;
    Bytes dump;
    bool bImage;
  };
  Bytes gen4Image = MfBlankImage(BGen::Gen4, 50000);
  gen4Image.replace(0, 4, "QQQQ");  // the first bytes are not looked at
  // A generation 4 stream beginning FF FF FF FF: a skipped block of area 0xFFFFFFFF first.
  CMfStreamWriter gen4Stream(BGen::Gen4, false);
  // The area number itself supplies the four FF bytes. The area 30 block after it carries 77,
  // which the end of the test looks for to show that the dump really was split as a stream.
  gen4Stream.Block(0xFFFFFFFF, 0, 0, Bytes(100, '\0')).Block(30, 1, 2, MfLe(77, 8)).Marker();
  // Bytes 0 to 106 remain, so the probe has no byte 107 to look at and must fall back to the
  // stream.
  Bytes short4 = MfBlankImage(BGen::Gen4, 108).substr(0, 107);  // no byte 107
  const stCase kCases[] = {
      {"generation 4, byte 107 \"6\"", BGen::Gen4, gen4Image, true},
      {"generation 4, FF FF FF FF without the byte", BGen::Gen4, gen4Stream.Dump(), false},
      {"generation 4, 107 bytes", BGen::Gen4, short4, false},
      {"default, 01 02 04 08", BGen::Default, MfBlankImage(BGen::Default, 50000, true), true},
      {"generation 3, FF FF FF FF", BGen::Gen3, MfBlankImage(BGen::Gen3, 50000), true},
      {"default, three bytes FF", BGen::Default, Bytes(3, '\xFF'), false},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    Clear();
    // The result is 0 whether or not the dump is an image, since a dump that fails the probe is
    // still split as a stream; only WasImage tells the two apart.
    EXPECT_EQ(Split(c.eGen, c.dump), 0);
    EXPECT_EQ(m_pSplit->WasImage(), c.bImage);
  }
  EXPECT_EQ(File("mf07.tmp").size(), 0u);  // the last: a default stream of one cut block
  Clear();
  Split(BGen::Gen4, gen4Stream.Dump());
  // A record of mf07.tmp has 14 bytes: four of time, two of day, then the eight-byte value at
  // offset 6.
  EXPECT_EQ(Le(File("mf07.tmp"), 6, 8), 77u);
}

TEST_F(MfImageSplitterTest, CooLimitDataIsNotUnescaped) {
  // Escaped area-36 data FE FD 00 00: as it stands the limit is 65,022 and the reduction of CRZ
  // 300 below reads its COO as a counted number; unescaped it would be 254 and the COO whole.
  const Bytes reduction = MfCountedNumber(300, 2) + "\xFF\xFF\xFF" + MfCountedNumber(1, 1) +
                          MfPackedAmount(5) + Bytes(3, '\0');
  // The limit's entry stands before the reduction's, because the limit decides how the reduction's
  // COO is read.
  Bytes image = ImageWith(BGen::Default, {MfEscapedImageEntry(36, 0, 0, 50000, 4),
                                          MfImageEntry(29, 0, 7, 1, 50100, reduction.size())});
  // The length is given because the literal holds zero bytes, which would otherwise end it. Read
  // as they stand, FE FD 00 00 make 0xFDFE, that is 65,022.
  Place(image, 50000, Bytes("\xFE\xFD\0\0", 4));
  Place(image, 50100, reduction);
  ASSERT_EQ(Split(BGen::Default, image), 0);
  // As a counted number, FF FF FF keeps its low 22 bits, 4,194,303, which leaves 194,303 after the
  // modulo. Read whole, it would start from 16,777,215.
  EXPECT_EQ(Le(File("mf06.tmp"), 10, 4), 0x3FFFFFu % 1000000);
}

TEST_F(MfImageSplitterTest, DataBeyondTheFileGivesAZeroRecordAndALogLine) {
  Bytes image = ImageWith(BGen::Gen3, {MfImageEntry(30, 0, 100, 9000, 40000, 8),
                                       MfImageEntry(30, 0, 200, 9001, 59990, 8)});
  Place(image, 40000, MfLe(123456, 8));
  // Offset 59990 has address 60006, so the file now ends at 60009 and five of the entry's eight
  // bytes are missing.
  image.resize(MfImageAddress(59990) + 3);  // three bytes of the second's data left
  Place(image, 59990, "\x01\x02\x03");
  CMfImageSplitter split(norvane::eMfGeneration::Gen3);
  ASSERT_EQ(SplitImage(image, split), 0);
  EXPECT_EQ(split.Entries(), 2);
  EXPECT_EQ(split.EntriesBeyond(), 1);
  const std::string s = File("mf07.tmp");
  ASSERT_EQ(s.size(), 28u);
  EXPECT_EQ(Le(s, 6, 8), 123456u);
  // The record keeps its full size: the three bytes present are copied and the rest is zero, so
  // the records after it would stay aligned.
  EXPECT_EQ(s.substr(14), MfLe(200, 4) + MfLe(9001, 2) + Bytes("\x01\x02\x03\0\0\0\0\0", 8));
  EXPECT_NE(LogText().find("1 entradas com dados al\xE9m do fim do arquivo"), std::string::npos);
  // Wholly past the file: zeros.
  image = ImageWith(BGen::Gen3, {MfImageEntry(30, 0, 5, 6, 0x7FFFF, 8)});
  // The offset's address is 524,351, far past the 60,000 bytes of this image, yet the entry still
  // yields a record with its time and day.
  ASSERT_EQ(SplitImage(image, split), 0);
  EXPECT_EQ(File("mf07.tmp"), MfLe(5, 4) + MfLe(6, 2) + Bytes(8, '\0'));
}

TEST_F(MfImageSplitterTest, DirectoryWithoutEndMarkStopsAtItsEnd) {
  for (BGen eGen : {BGen::Default, BGen::Gen4}) {
    Clear();
    // Rounds up, so an entry that starts before the directory's end counts even if it runs over
    // it: 27 bytes hold three starts, at 0, 13 and 26.
    const size_t nSlots =
        (MfImageDirectoryEnd(eGen) - MfImageDirectoryStart(eGen) + kMfImageEntry - 1) /
        kMfImageEntry;
    // The five surplus entries lie beyond the directory's end. A walk that missed the end would
    // count them and write their records too.
    std::vector<Bytes> entries(nSlots + 5, MfImageEntry(26, 0, 0, 0, 100, 0));
    CMfImageSplitter split(Lib(eGen));
    ASSERT_EQ(SplitImage(ImageWith(eGen, entries), split), 0);
    EXPECT_EQ(split.Entries(), static_cast<int>(nSlots));
    // Each entry has length 0 and still gives a full 40-byte record, and mf11.tmp counts them.
    EXPECT_EQ(File("mf03.tmp").size(), nSlots * 40);
    EXPECT_EQ(File("mf11.tmp"), MfLe(nSlots, 4));
  }
}

TEST_F(MfImageSplitterTest, ImageDiffersFromItsStreamOnlyWhereItMust) {
  for (BGen eGen : {BGen::Default, BGen::Gen3}) {
    SCOPED_TRACE(eGen == BGen::Default ? "default" : "generation 3");
    stMfUser user;
    user.sCnpj = "12345678000199";
    user.gtWord = "0123456789";
    user.ucDecimals = 0x23;
    user.ucFlag = 0xFE;  // -2 in the stream, 1 in the image
    stMfReduction reduction;
    reduction.uCrz = 4;
    reduction.uCoo = 40;
    reduction.uCro = 1;
    reduction.llGross = 500;
    reduction.uMask = 1;
    reduction.totals[0] = 500;
    CMfScenario s(eGen);
    s.Add(stMfVersion{1, 2, 3, 4}, 9000, 10)
        .Add(stMfRestart{false, 1, 0, 300}, 9000, 11)
        .Add(user, 9000, 12)
        .Add(reduction, 9000, 0x07000010)  // the image keeps the low 24 bits of its time
        .Add(stMfGt{987654321}, 9000, 14)
        .Add(stMfTapeIdentification{"SHORT", 0x40}, 9000, 15)  // offset 27: data byte 21, zero
        .Add(stMfTapeInUse{1, 0, 2, 3, "X"}, 9000, 16)
        .Marker();
    ASSERT_EQ(Split(eGen, s.Dump()), 0);
    // The stream's files are kept in memory because the image split that follows writes to the
    // same names.
    std::map<std::string, std::string> stream;
    for (int i = 0; i < MfRecordFiles(eGen); ++i)
      stream[MfRecordFileName(i)] = File(MfRecordFileName(i));
    ASSERT_EQ(Split(eGen, CMfImage(s).Image()), 0);
    ASSERT_TRUE(m_pSplit->WasImage());
    for (const auto& [sName, want] : stream) {
      std::string got = File(sName);
      // Equal sizes are required first, since the loop below indexes both strings by the length of
      // one.
      ASSERT_EQ(got.size(), want.size()) << sName;
      std::string sDiffers;
      for (size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want[i]) sDiffers += sName + "@" + std::to_string(i) + " ";
      }
      // The flag differs in all four bytes, FE FF FF FF against 01 00 00 00. The time 0x07000010
      // loses only its top byte, at offset 3. Offset 27 of mf09.tmp is data byte 21 after the six
      // bytes of time and day.
      const std::string sWant = sName == "mf05.tmp"
                                    ? "mf05.tmp@80 mf05.tmp@81 mf05.tmp@82 mf05.tmp@83 "
                                : sName == "mf06.tmp" ? "mf06.tmp@3 "
                                : sName == "mf09.tmp" ? "mf09.tmp@27 "
                                                      : "";
      EXPECT_EQ(sDiffers, sWant);
    }
    EXPECT_EQ(Le(File("mf05.tmp"), 80, 4), 1u);
    EXPECT_EQ(Le(File("mf06.tmp"), 0, 4), 0x10u);
  }
  // Data longer than the stream's fields: the image copies it whole, up to the record's end.
  Bytes image = ImageWith(
      BGen::Gen3, {MfImageEntry(27, 0, 1, 2, 50000, 12), MfImageEntry(24, 0, 1, 2, 50000, 6)});
  Place(image, 50000, "ABCDEFGHIJKL");
  CMfImageSplitter split(norvane::eMfGeneration::Gen3);
  ASSERT_EQ(SplitImage(image, split), 0);
  EXPECT_EQ(File("mf04.tmp").substr(6), "ABCDEFGHIJ");
  EXPECT_EQ(File("mf02.tmp").substr(6), "ABCD");
  EXPECT_EQ(split.EntriesCut(), 2);
  EXPECT_NE(LogText().find("2 entradas maiores que seu espa\xE7o, cortadas"), std::string::npos);
}

TEST_F(MfImageSplitterTest, HostileImagesEndWithWholeRecords) {
  struct stCase {
    const char* szWhat;
    // The image is built per generation, because the directory starts at a place that depends on
    // it.
    std::function<Bytes(BGen)> make;
    int iEntries;  // entries the walk reads
  };
  const std::vector<stCase> kCases = {
      {"length 4,095 for every area",
       [](BGen e) {
         // Areas 23 to 56 give the 34 entries. The data ends at byte 49,111, inside the 60,000, so
         // this case strains only the record sizes.
         std::vector<Bytes> entries;
         for (uint8_t a = 23; a <= 56; ++a)
           entries.push_back(MfImageEntry(a, 0, 1, 1, 45000, 4095));
         return ImageWith(e, entries);
       },
       34},
      {"escaped, length 4,095 for every area, data all FE",
       [](BGen e) {
         std::vector<Bytes> entries;
         for (uint8_t a = 23; a <= 56; ++a)
           entries.push_back(MfEscapedImageEntry(a, 1, 1, 45000, 4095));
         Bytes image = ImageWith(e, entries);
         // The length is odd, so by the unescaping rule the data makes 2,047 pairs, each an FF,
         // and one FE left alone at the end.
         Place(image, 45000, Bytes(4095, '\xFE'));
         return image;
       },
       34},
      {"offsets into the directory and the header",
       [](BGen e) {
         std::vector<Bytes> entries;
         for (uint8_t a = 23; a <= 40; ++a)
           entries.push_back(MfImageEntry(a, 2, 1, 1, a * 13, 300));
         return ImageWith(e, entries);
       },
       18},
      {"offsets past the file",
       [](BGen e) {
         // Besides lying past the file, each offset plus 500 passes 0x7FFFF, the largest offset an
         // entry can hold.
         std::vector<Bytes> entries;
         for (uint8_t a = 23; a <= 40; ++a)
           entries.push_back(MfImageEntry(a, 0, 1, 1, 0x7FF00 + a, 500));
         return ImageWith(e, entries);
       },
       18},
      {"escaped data ending in a lone FE",
       [](BGen e) {
         Bytes image = ImageWith(
             e, {MfEscapedImageEntry(29, 1, 1, 50000, 3), MfEscapedImageEntry(23, 1, 1, 50000, 1)});
         // The first entry's length ends exactly on the FE, so the byte after it must not be taken
         // as its partner. The second entry reads only the first 41.
         Place(image, 50000, "\x41\x41\xFE");
         return image;
       },
       2},
      {"every entry escaped with every flag set",
       [](BGen e) {
         // The flags restore the location to FF bytes, so every entry asks for 4,095 bytes at
         // offset 0x7FFFF, past the file. Byte 0 is replaced by each area in turn.
         const Bytes all("\x17\x02\x00\x00\xFF\xFF\x00\x00\x00\x00\x00\x00\x00", 13);
         std::vector<Bytes> entries;
         for (uint8_t a = 23; a <= 56; ++a) {
           Bytes entry = all;
           entry[0] = static_cast<char>(a);
           entries.push_back(entry);
         }
         return ImageWith(e, entries);
       },
       34},
      {"a directory entry cut by the end of the file",
       [](BGen e) {
         Bytes image =
             ImageWith(e, {MfImageEntry(30, 0, 1, 1, 100, 8), MfImageEntry(24, 0, 1, 1, 100, 4)});
         // Leaves the first 13-byte entry whole and seven bytes of the second, which must be
         // neither decoded nor counted.
         image.resize(MfImageDirectoryStart(e) + 13 + 7);
         return image;
       },
       1},
  };
  for (BGen eGen : kGenerations) {
    for (const stCase& c : kCases) {
      SCOPED_TRACE(std::string(c.szWhat) + ", generation " +
                   std::to_string(static_cast<int>(eGen)));
      Clear();
      CMfImageSplitter split(Lib(eGen));
      ASSERT_EQ(SplitImage(c.make(eGen), split), 0);
      EXPECT_EQ(split.Outcome(), eMfSplitOutcome::Whole);
      EXPECT_EQ(split.Entries(), c.iEntries);
      for (int i = 0; i < MfRecordFiles(eGen); ++i) {
        // Index 10 is the four-byte count. A size of 0 means the generation keeps no records under
        // that index, and its file must be empty.
        const size_t nSize = i == 10 ? 4 : MfRecordSize(eGen, i);
        const std::string s = File(MfRecordFileName(i));
        if (nSize == 0) {
          EXPECT_EQ(s, "") << MfRecordFileName(i);
        } else {
          EXPECT_EQ(s.size() % nSize, 0u) << MfRecordFileName(i);
          if (i != 10) {
            // The splitter's own count has to agree with what reached the file.
            EXPECT_EQ(static_cast<int>(s.size() / nSize), split.Records(i));
          }
        }
      }
    }
  }
}

TEST_F(MfImageSplitterTest, FailingFileLayerGivesOneAndNoRecordFile) {
  const Bytes image = CMfImage(CMfScenario(BGen::Gen4).Add(stMfGt{5}).Add(stMfVersion{})).Image();
  // A record file that cannot be created (a folder stands in its name).
  m_fs.MakeFolders(m_fs.Root() + "/mf/mf05.tmp");
  EXPECT_EQ(Split(BGen::Gen4, image), 1);
  EXPECT_TRUE(m_pSplit->WasImage());
  EXPECT_EQ(m_pSplit->Outcome(), eMfSplitOutcome::NotCreatable);
  // The folder must go before the listing, and the next split needs the name free so that it fails
  // on a write and not on creation again.
  m_fs.DeleteFolder(m_fs.Root() + "/mf/mf05.tmp");
  // Record files created before the failure must be gone too, so no partial set remains.
  EXPECT_EQ(RecordFiles(), std::vector<std::string>{});
  EXPECT_NE(LogText().find("arquivos de registros n\xE3o criados"), std::string::npos);
  // A write failing.
  m_fs.Write(m_fs.Root() + "/mf/dump.bin", image);
  m_fs.FailWriteAfter(1);
  EXPECT_EQ(m_split4.iSplit("\\mf\\dump.bin", "\\mf\\"), 1);
  EXPECT_EQ(m_split4.Outcome(), eMfSplitOutcome::WriteFailed);
  EXPECT_EQ(RecordFiles(), std::vector<std::string>{});
  // A dump that cannot be read.
  CMfImageSplitter split(norvane::eMfGeneration::Default);
  // Record files of an earlier split must disappear even when the new dump cannot be read, or they
  // would pass for its result.
  m_fs.Write(m_fs.Root() + "/mf/mf01.tmp", "stale");
  EXPECT_EQ(split.iSplit("\\mf\\none.bin", "\\mf\\"), 1);
  EXPECT_EQ(split.Outcome(), eMfSplitOutcome::DumpMissing);
  EXPECT_EQ(RecordFiles(), std::vector<std::string>{});
  EXPECT_NE(LogText().find("MF: separa\xE7\xE3o da imagem \\mf\\none.bin: dump ausente"), std::string::npos);
}

TEST(MfImageBuilder, FullImagesCrossEveryThresholdAndEscapeAThird) {
  CMfScenario s(BGen::Gen3);
  // Multiples of 255 bring FF and FE bytes into the values, the two that escaping is about: 255 is
  // FF and 510 is 01 FE.
  for (int i = 0; i < 60; ++i) s.Add(stMfGt{static_cast<uint64_t>(i) * 0xFF}, 9000, 60 + i);
  const CMfImage image(s);
  EXPECT_EQ(image.Image().size(), kMfImageFullBytes);
  // Every third of the 60 records is escaped, which makes 20.
  EXPECT_EQ(image.Escaped(), 20u);
  // These are the first offsets after each jump of the address mapping. Data has to start exactly
  // on each one, with other data before it, or the tests using full images would not exercise the
  // jumps.
  for (uint32_t uThreshold : {174736u, 349488u, 524224u}) {
    const auto& o = image.Offsets();
    EXPECT_NE(std::find(o.begin(), o.end(), uThreshold), o.end()) << uThreshold;
    EXPECT_TRUE(std::any_of(o.begin(), o.end(), [&](uint32_t u) { return u < uThreshold; }));
  }
  const CMfImage compact(s, stMfImageOptions{true, 3, false});
  // Sixty entries of 13 bytes take 780 bytes, so the bound proves that the compact form leaves out
  // the unused space of a full image.
  EXPECT_LT(compact.Image().size(), 2000u);
  EXPECT_EQ(compact.Ledger().size(), 60u);
}

}  // namespace
}  // namespace norvane::test
