// The record-stream splitters of the three generations on dumps written by the builder, on the
// in-memory file layer and on its failing form.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mf/mf_records.h"
#include "mf/mf_splitter.h"
#include "platform/run_folder.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using BGen = test::eMfGeneration;

// Puts the first byte lowest: bytes 2C 01 give 0x2C | 0x01 << 8 = 300. The cast to uint8_t keeps a
// byte of 0x80 or more from being sign-extended over the bits above it. at() throws when a record
// is shorter than expected, so a short file fails its test instead of being read past its end.
// nBytes must not exceed 8, the width of the result.
uint64_t Le(const std::string& s, size_t nOffset, size_t nBytes) {
  uint64_t ll = 0;
  for (size_t i = 0; i < nBytes; ++i) {
    ll |= static_cast<uint64_t>(static_cast<uint8_t>(s.at(nOffset + i))) << (8 * i);
  }
  return ll;
}

// Gives each test an empty in-memory folder for the dump and its record files, and a log to search
// for messages. The library log gets pointers to members of this fixture, so the destructor takes
// them back before those members go.
class MfSplitterTest : public ::testing::Test {
 protected:
  MfSplitterTest() : m_scope(&m_fs) {
    m_fs.MakeFolders(m_fs.Root() + "/mf");
    m_fs.MakeFolders(m_fs.Root() + "/log");
    m_log.bOpen("\\log\\");
    SetLibraryLog(&m_log, &m_ucMode);
  }
  ~MfSplitterTest() override { SetLibraryLog(nullptr, nullptr); }

  // Writes the dump into the folder that also receives the record files by default, which is why
  // RecordFiles() has to leave it out. Each generation has its own splitter object, kept for the
  // whole test, so repeated calls also check that a splitter can be used again after a success or
  // a failure.
  int Split(BGen eGen, const Bytes& dump, const std::string& sFolder = "\\mf\\") {
    m_fs.Write(m_fs.Root() + "/mf/dump.bin", dump);
    switch (eGen) {
      case BGen::Default: m_iResult = m_split.iSplit("\\mf\\dump.bin", sFolder); break;
      case BGen::Gen3: m_iResult = m_split3.iSplit("\\mf\\dump.bin", sFolder); break;
      case BGen::Gen4: m_iResult = m_split4.iSplit("\\mf\\dump.bin", sFolder); break;
    }
    return m_iResult;
  }
  // Reads the splitter of the generation named, so it must be given the same one as the Split()
  // before it. Another one would report the state of a splitter that did not run.
  eMfSplitOutcome Outcome(BGen eGen) const {
    return eGen == BGen::Default ? m_split.Outcome()
           : eGen == BGen::Gen3  ? m_split3.Outcome()
                                 : m_split4.Outcome();
  }
  std::string File(const char* szName) const { return m_fs.Read(m_fs.Root() + "/mf/" + szName); }
  // The record files in the folder (the dump left out).
  std::vector<std::string> RecordFiles() const {
    // The tests compare this list with Names() element by element, so the order of the names
    // counts as well as the set.
    std::vector<std::string> names;
    for (const std::string& s : m_fs.Files(m_fs.Root() + "/mf")) {
      if (s != "dump.bin") names.push_back(s);
    }
    return names;
  }
  std::string LogText() const { return m_fs.Read(m_fs.Host(m_log.DayFilePath())); }

  // m_fs stands before m_scope because the scope is built from its address. Members are destroyed
  // in reverse order, so the file layer outlives the scope and the log declared after it.
  CFakeFs m_fs;
  CScopedEnv m_scope;
  CLogFile m_log;
  uint8_t m_ucMode = 1;
  CMfSplitter m_split;
  CMfSplitter3 m_split3;
  CMfSplitter4 m_split4;
  // Starts at a value that is neither the 0 of a split done nor the 1 of a failed one.
  int m_iResult = -1;
};

// The zero in front of one-digit numbers makes alphabetical order the numerical one: mf09.tmp,
// then mf10.tmp.
std::vector<std::string> Names(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back((i < 10 ? "mf0" : "mf") + std::to_string(i) + ".tmp");
  return v;
}

TEST_F(MfSplitterTest, HeaderAndMarkerOnlyGiveEmptyFilesAndACountOfZero) {
  struct stCase {
    BGen eGen;
    int iFiles;
  };
  // The number of files depends on the generation and not on the content: all of them are created
  // even when no block fills them.
  for (const auto& c :
       {stCase{BGen::Default, 11}, stCase{BGen::Gen3, 13}, stCase{BGen::Gen4, 16}}) {
    ASSERT_EQ(Split(c.eGen, CMfStreamWriter(c.eGen).Marker().Dump()), 0);
    EXPECT_EQ(Outcome(c.eGen), eMfSplitOutcome::Whole);
    EXPECT_EQ(RecordFiles(), Names(c.iFiles));
    for (const std::string& s : Names(c.iFiles)) {
      // mf11.tmp holds a four-byte count and no records, so with no blocks it is four zero bytes
      // while the others are empty.
      EXPECT_EQ(File(s.c_str()), s == "mf11.tmp" ? std::string(4, '\0') : "") << s;
    }
    // Clears the names of the largest set, whatever this generation made, so the next round cannot
    // pass on files left by this one.
    for (const std::string& s : Names(16)) m_fs.DeleteFile(m_fs.Root() + "/mf/" + s);
  }
}

TEST_F(MfSplitterTest, CooLimitChangesOnlyTheReductionsAfterIt) {
  // Two reductions of CRZ 5 whose COO bytes are FF FF FF; the area-36 block between them lowers
  // the limit to 3, so the second takes those three bytes whole.
  const Bytes reduction = MfCountedNumber(5, 1) + "\xFF\xFF\xFF" + MfCountedNumber(7, 1) +
                          MfPackedAmount(1000) + Bytes(1, '\0') + Bytes(2, '\0');
  CMfStreamWriter w(BGen::Default);
  w.Block(29, 9000, 100, reduction).Block(36, 0, 0, MfLe(3, 4)).Block(29, 9001, 200, reduction)
      .Marker();
  ASSERT_EQ(Split(BGen::Default, w.Dump()), 0);
  const std::string s = File("mf06.tmp");
  ASSERT_EQ(s.size(), 2 * 287u);
  // The first reads FF FF FF as a counted number of three bytes: 0x3FFFFF.
  EXPECT_EQ(Le(s, 10, 4), 0x3FFFFFu % 1000000);
  // With the limit at 3 the same bytes are a plain 24-bit number, 16777215, kept modulo 1000000 as
  // 777215. The first record has 4194303 and keeps 194303.
  EXPECT_EQ(Le(s, 287 + 10, 4), 0xFFFFFFu % 1000000);
  // CRZ stands before the COO bytes and CRO and the amount after them. Finding the same values in
  // both records shows that either reading used up exactly three bytes; one byte more or less
  // would shift all that follows.
  for (size_t o : {size_t{0}, size_t{287}}) {
    EXPECT_EQ(Le(s, o + 6, 4), 5u);
    EXPECT_EQ(Le(s, o + 14, 4), 7u);
    EXPECT_EQ(Le(s, o + 18, 6), 1000u);
  }
  // The six-byte head of a record holds the third argument of Block() first, in four bytes, then
  // the second in two bytes.
  EXPECT_EQ(Le(s, 0, 4), 100u);
  EXPECT_EQ(Le(s, 4, 2), 9000u);
}

TEST_F(MfSplitterTest, DefaultReductionPlacesRatesAndTotalizersInTheirSlots) {
  // Mask bits 0, 9, 12 and 15: bit 12 is read before bit 9 and lands before it.
  const Bytes payload = MfCountedNumber(12, 1) + MfCountedNumber(345, 2) + MfCountedNumber(0, 0) +
                        MfPackedAmount(99999) + Bytes(1, '\x02') + MfTaxCode(false, 1800) +
                        MfPackedAmount(500) + MfTaxCode(true, 500) + MfPackedAmount(70) +
                        MfLe(0x9201, 2) + MfPackedAmount(1) + MfPackedAmount(12) +
                        MfPackedAmount(9) + MfPackedAmount(15);
  CMfStreamWriter w(BGen::Default);
  // The area-28 block registers a user even with an empty payload. It has to precede the
  // reduction, whose last field takes the count of users at that moment.
  w.Block(28, 0, 0, "").Block(29, 0, 0, payload).Marker();
  ASSERT_EQ(Split(BGen::Default, w.Dump()), 0);
  const std::string s = File("mf06.tmp");
  ASSERT_EQ(s.size(), 287u);
  EXPECT_EQ(Le(s, 6, 4), 12u);
  EXPECT_EQ(Le(s, 10, 4), 345u);
  EXPECT_EQ(Le(s, 14, 4), 0u);  // CRO of width 0
  EXPECT_EQ(Le(s, 18, 6), 99999u);
  EXPECT_EQ(Le(s, 24, 1), 2u);
  // The payload has code and amount in turn, while the record keeps two separate arrays: entry i
  // has its code at 25 + 2i and its amount at 65 + 6i. The arrays have room for 20 entries each,
  // (65 - 25) / 2 and (185 - 65) / 6.
  EXPECT_EQ(s.substr(25, 4), MfTaxCode(false, 1800) + MfTaxCode(true, 500));
  EXPECT_EQ(Le(s, 65, 6), 500u);
  EXPECT_EQ(Le(s, 71, 6), 70u);
  EXPECT_EQ(Le(s, 185, 2), 0x9201u);
  EXPECT_EQ(Le(s, 187, 6), 1u);            // bit 0
  // A totalizer's slot is not always its bit number: the amount of bit 12 lands in slot 9 and that
  // of bit 9 in slot 12, following the order in which they are read. Bits 0 and 15 keep their own
  // slots, 187 + 15 * 6 being 277.
  EXPECT_EQ(Le(s, 187 + 9 * 6, 6), 12u);   // bit 12
  EXPECT_EQ(Le(s, 187 + 12 * 6, 6), 9u);   // bit 9
  EXPECT_EQ(Le(s, 277, 6), 15u);           // bit 15
  EXPECT_EQ(Le(s, 283, 4), 1u);            // the user registered before it
}

// The byte 0x81 before the entries carries two things: bit 7 is the flag and the low seven bits
// are the number of entries, here 1. The flag takes two bytes after the head, so the fields behind
// it lie two bytes further than in the default record, and its size is 289 instead of 287.
TEST_F(MfSplitterTest, Generation3ReductionKeepsItsFlagAndShiftsByTwo) {
  const Bytes payload = MfCountedNumber(3, 1) + MfCountedNumber(4, 1) + MfCountedNumber(5, 1) +
                        MfPackedAmount(6) + Bytes(1, '\x81') + MfTaxCode(false, 700) +
                        MfPackedAmount(8) + MfLe(0x8000, 2) + MfPackedAmount(9);
  ASSERT_EQ(Split(BGen::Gen3, CMfStreamWriter(BGen::Gen3).Block(29, 0, 0, payload).Dump()), 0);
  const std::string s = File("mf06.tmp");
  ASSERT_EQ(s.size(), 289u);
  // A set flag is stored as FFFF in this generation, whereas generation 4 stores 1.
  EXPECT_EQ(Le(s, 6, 2), 0xFFFFu);
  EXPECT_EQ(Le(s, 8, 4), 3u);
  EXPECT_EQ(Le(s, 12, 4), 4u);
  EXPECT_EQ(Le(s, 16, 4), 5u);
  EXPECT_EQ(Le(s, 26, 1), 1u);
  EXPECT_EQ(s.substr(27, 2), MfTaxCode(false, 700));
  EXPECT_EQ(Le(s, 67, 6), 8u);
  EXPECT_EQ(Le(s, 279, 6), 9u);
  // No area-28 block came before, so the count of users is zero.
  EXPECT_EQ(Le(s, 285, 4), 0u);
}

// The totalizer mask is four bytes wide here and bit 24 is read before bit 21, so the payload
// lists their amounts in that order. After the totalizers come a two-byte number and a mask of
// twelve presence bits.
TEST_F(MfSplitterTest, Generation4ReductionReadsWideZerosFlagsAndPresence) {
  // CRZ of width 0; COO, CRO and numbers 4 to 9 in the three-byte form of width 0.
  Bytes payload = MfCountedNumber(0, 0) + MfCountedNumberWide(123456) + MfCountedNumberWide(77);
  for (uint32_t u = 4; u <= 9; ++u) payload += MfCountedNumberWide(u);
  payload += MfPackedAmount(5000) + Bytes(1, '\x81') + "T" + MfTaxCode(true, 200) +
             MfPackedAmount(40) + MfLe((1u << 17) | (1u << 18) | (1u << 21) | (1u << 24) |
                                           (1u << 28) | (1u << 29), 4) +
             MfPackedAmount(17) + MfPackedAmount(18) + MfPackedAmount(24) + MfPackedAmount(21) +
             MfPackedAmount(28) + MfPackedAmount(29) + MfLe(9100, 2) + MfLe(0x0801, 2);
  ASSERT_EQ(Split(BGen::Gen4, CMfStreamWriter(BGen::Gen4).Block(29, 0, 0, payload).Dump()), 0);
  const std::string s = File("mf06.tmp");
  ASSERT_EQ(s.size(), 1256u);
  EXPECT_EQ(Le(s, 6, 2), 1u);     // flag 1
  EXPECT_EQ(Le(s, 1240, 2), 0u);  // flag 2
  EXPECT_EQ(Le(s, 8, 4), 0u);
  EXPECT_EQ(Le(s, 12, 4), 123456u);
  EXPECT_EQ(Le(s, 16, 4), 77u);
  // Numbers 4 to 9 follow CRO directly in the payload but are stored near the end of the record,
  // four bytes each from 1216 to 1239, just before flag 2.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Le(s, 1216 + 4 * i, 4), 4 + i);
  EXPECT_EQ(Le(s, 20, 6), 5000u);
  EXPECT_EQ(Le(s, 26, 1), 1u);
  // Each entry is spread over three arrays: the letter with a NUL from 27, the tax code with a
  // zero byte from 209, the amount from 482. The distances leave room for 91 entries: 182 / 2 and
  // 273 / 3.
  EXPECT_EQ(s.substr(27, 2), Bytes("T\0", 2));
  EXPECT_EQ(s.substr(209, 3), MfTaxCode(true, 200) + Bytes(1, '\0'));
  EXPECT_EQ(Le(s, 482, 6), 40u);
  EXPECT_EQ(Le(s, 1032 + 17 * 6, 6), 17u);
  EXPECT_EQ(Le(s, 1032 + 18 * 6, 6), 0u);  // the nineteenth slot stays zero
  // From bit 18 on the slots part from the bit numbers because slot 18 is skipped: bit 18 goes to
  // slot 19 (1032 + 19 * 6 = 1146), bit 24 to slot 22 and bit 21 to slot 25. Bits 28 and 29 are
  // back at slots 28 and 29.
  EXPECT_EQ(Le(s, 1146, 6), 18u);
  EXPECT_EQ(Le(s, 1164, 6), 24u);
  EXPECT_EQ(Le(s, 1182, 6), 21u);
  EXPECT_EQ(Le(s, 1200, 6), 28u);
  EXPECT_EQ(Le(s, 1206, 6), 29u);
  EXPECT_EQ(Le(s, 1242, 2), 9100u);
  // The mask 0x0801 has bits 0 and 11 set, and each of its twelve bits becomes one byte of 0 or 1,
  // so the first and the last byte are 1.
  EXPECT_EQ(s.substr(1244, 12), Bytes("\1\0\0\0\0\0\0\0\0\0\0\1", 12));
}

TEST_F(MfSplitterTest, Generation4EntryByteBit6IsFlag2AndPartOfK) {
  // Bit 6 is both flag 2 and a bit of k: 0xC0 is 64 entries with both flags set.
  Bytes payload = MfCountedNumber(1, 1) + MfCountedNumber(2, 1);
  // Seven zeros complete the nine numbers a generation 4 reduction begins with: CRO and numbers 4
  // to 9.
  for (int i = 0; i < 7; ++i) payload += MfCountedNumber(0, 1);
  payload += MfPackedAmount(0) + Bytes(1, '\xC0');
  for (int i = 0; i < 64; ++i) payload += "t" + MfTaxCode(false, i) + MfPackedAmount(i);
  payload += MfLe(1, 4) + MfPackedAmount(77);
  ASSERT_EQ(Split(BGen::Gen4, CMfStreamWriter(BGen::Gen4).Block(29, 0, 0, payload).Dump()), 0);
  const std::string s = File("mf06.tmp");
  ASSERT_EQ(s.size(), 1256u);
  EXPECT_EQ(Le(s, 6, 2), 1u);
  EXPECT_EQ(Le(s, 1240, 2), 1u);
  EXPECT_EQ(Le(s, 26, 1), 64u);
  // The last entry, index 63, has its code at 209 + 189 and its amount at 482 + 378. Finding both
  // there shows that bit 6 was counted as part of the number of entries and not masked out as a
  // flag.
  EXPECT_EQ(s.substr(209 + 3 * 63, 3), MfTaxCode(false, 63) + Bytes(1, '\0'));
  EXPECT_EQ(Le(s, 482 + 6 * 63, 6), 63u);
  // The totalizer comes after the entries, so 77 is found here only if exactly 64 of them were
  // consumed. The payload ends with it; the fields that would follow are absent and the record
  // still has its full size.
  EXPECT_EQ(Le(s, 1032, 6), 77u);
}

TEST_F(MfSplitterTest, RunningCountsReachTheirRecords) {
  // 26, 27, 26, 28 (resets the area-26 count), 27, 28, 26, 29: "mf11.tmp" counts the one area-26
  // block after the last registration; the second user sees two restarts.
  const Bytes user = MfText("12345678000199") + MfText("IE") + MfText("IM") + "GTCODEWORD" +
                     "\x32\xFF";
  CMfStreamWriter w(BGen::Default);
  w.Block(26, 0, 0, "").Block(27, 0, 0, "").Block(26, 0, 0, "").Block(28, 0, 0, user)
      .Block(27, 0, 0, "").Block(28, 0, 0, user).Block(26, 0, 0, "").Block(29, 0, 0, "");
  ASSERT_EQ(Split(BGen::Default, w.Dump()), 0);
  EXPECT_EQ(Outcome(BGen::Default), eMfSplitOutcome::Whole);
  // Without the reset by area 28 the count would be 3, one for each area-26 block in the stream.
  EXPECT_EQ(File("mf11.tmp"), MfLe(1, 4));
  const std::string u = File("mf05.tmp");
  ASSERT_EQ(u.size(), 2 * 88u);
  // The texts vary in length in the payload and end in a NUL, but in the record each has a fixed
  // field of 21 bytes, from 6, 27 and 48. The comparison takes in the terminator.
  EXPECT_EQ(u.substr(6, 15), Bytes("12345678000199\0", 15));
  EXPECT_EQ(u.substr(27, 3), Bytes("IE\0", 3));
  EXPECT_EQ(u.substr(48, 3), Bytes("IM\0", 3));
  EXPECT_EQ(u.substr(69, 10), "GTCODEWORD");
  EXPECT_EQ(Le(u, 79, 1), 0x32u);
  EXPECT_EQ(Le(u, 80, 4), 0xFFFFFFFFu);  // sign-extended
  // The first user comes after one area-27 block and gets 2, the second comes after two and gets
  // 3.
  EXPECT_EQ(Le(u, 84, 4), 2u);
  EXPECT_EQ(Le(u, 88 + 84, 4), 3u);
  EXPECT_EQ(Le(File("mf06.tmp"), 283, 4), 2u);
  EXPECT_EQ(File("mf03.tmp").size(), 3 * 40u);
  EXPECT_EQ(File("mf04.tmp").size(), 2 * 12u);
}

// The same blocks go to all three generations, so the differences in file size come from the areas
// each of them records. The default generation makes no mf12, mf13 or mf16 at all; the zeros
// expected there rest on the file layer reading a missing name as empty.
TEST_F(MfSplitterTest, AreasRecordedDependOnTheGeneration) {
  struct stCase {
    BGen eGen;
    size_t n10, n12, n13, n16;
  };
  for (const auto& c : {stCase{BGen::Default, 14, 0, 0, 0}, stCase{BGen::Gen3, 0, 10, 22, 0},
                        stCase{BGen::Gen4, 0, 10, 22, 73}}) {
    CMfStreamWriter w(c.eGen);
    w.Block(33, 0, 0, MfCountedNumber(5, 2) + MfCountedNumber(6, 1)).Block(39, 0, 0, "\x03")
        .Block(40, 0, 0, MfText("IM123")).Block(56, 0, 0, "").Block(25, 0, 0, "x").Marker();
    ASSERT_EQ(Split(c.eGen, w.Dump()), 0);
    EXPECT_EQ(File("mf10.tmp").size(), c.n10);
    EXPECT_EQ(File("mf12.tmp").size(), c.n12);
    EXPECT_EQ(File("mf13.tmp").size(), c.n13);
    EXPECT_EQ(File("mf16.tmp").size(), c.n16);
    for (const std::string& s : Names(16)) m_fs.DeleteFile(m_fs.Root() + "/mf/" + s);
  }
  // The default area-33 record keeps the counted numbers' bytes as they stand.
  const Bytes pair = MfCountedNumber(5, 2) + MfCountedNumber(6, 1);
  Split(BGen::Default, CMfStreamWriter(BGen::Default).Block(33, 0, 0, pair).Dump());
  // Each number has a field of four bytes filled up with zeros: two bytes and two zeros, then one
  // byte and three zeros. With the six-byte head that makes the 14 bytes expected above.
  EXPECT_EQ(File("mf10.tmp").substr(6), MfCountedNumber(5, 2) + Bytes(2, '\0') +
                                            MfCountedNumber(6, 1) + Bytes(3, '\0'));
}

TEST_F(MfSplitterTest, DamagedTailKeepsTheRecordsBeforeIt) {
  CMfStreamWriter w(BGen::Gen3);
  w.Block(24, 0, 0, "\x01\x02\x03\x04").Block(24, 0, 0, "\x05\x06\x07\x08").CutLastBlock(16);
  ASSERT_EQ(Split(BGen::Gen3, w.Dump()), 0);
  EXPECT_EQ(Outcome(BGen::Gen3), eMfSplitOutcome::DamagedTail);
  // The offset is where the damaged block begins, not where the data runs out: 108 bytes of header
  // and one whole block of 18 bytes give 126.
  EXPECT_EQ(m_split3.DamagedOffset(), 108 + 18);
  EXPECT_EQ(File("mf02.tmp").substr(6), "\x01\x02\x03\x04");
  EXPECT_EQ(File("mf11.tmp"), MfLe(0, 4));
  // The accented letters are the single bytes E7 and E3, so the log is searched in a one-byte
  // encoding; UTF-8 text would not match.
  EXPECT_NE(LogText().find("final danificado na posi\xE7\xE3o 126"), std::string::npos) << LogText();
}

TEST_F(MfSplitterTest, ADumpWithTheHeaderCutBetweenTwoBlocksLacksItsEndMarker) {
  // Three blocks; the dump cut at each boundary (at 0, the header alone) and its whole twin.
  // Only the dumps with the header carry a marker by their form: a default dump, or a headerless
  // one (the incremental file), cut there cannot be told from a whole one.
  struct stCase {
    const char* szWhat;
    BGen eGen;
    bool bHeader;
    eMfSplitOutcome eCut;
  };
  const stCase kCases[] = {
      {"generation 3", BGen::Gen3, true, eMfSplitOutcome::NoEndMarker},
      {"generation 4", BGen::Gen4, true, eMfSplitOutcome::NoEndMarker},
      {"default", BGen::Default, false, eMfSplitOutcome::Whole},
      {"generation 3 headerless", BGen::Gen3, false, eMfSplitOutcome::Whole},
      {"generation 4 headerless", BGen::Gen4, false, eMfSplitOutcome::Whole},
  };
  for (const stCase& c : kCases) {
    CMfStreamWriter w(c.eGen, c.bHeader);
    const size_t nHead = w.Dump().size();
    // Each entry is the length of the dump after that many blocks, so the index is also the number
    // of blocks kept. Without a header the first entry is 0 and the dump may be wholly empty.
    std::vector<size_t> boundaries = {nHead};
    for (const char* sz : {"\x01\x02\x03\x04", "\x05\x06\x07\x08", "\x09\x0A\x0B\x0C"}) {
      w.Block(24, 9000, 60, sz);
      boundaries.push_back(w.Dump().size());
    }
    const Bytes blocks = w.Dump();
    for (size_t iKept = 0; iKept < boundaries.size(); ++iKept) {
      const std::string sWhat = std::string(c.szWhat) + ", " + std::to_string(iKept) + " blocks";
      for (bool bMarker : {true, false}) {
        // The marker is added by hand because the writer's stream has none: it can then be put
        // behind any of the cuts.
        const Bytes dump = blocks.substr(0, boundaries[iKept]) + (bMarker ? MfMarker(c.eGen) : "");
        ASSERT_EQ(Split(c.eGen, dump), 0) << sWhat;
        EXPECT_EQ(Outcome(c.eGen), bMarker ? eMfSplitOutcome::Whole : c.eCut)
            << sWhat << (bMarker ? ", marker" : ", no marker");
        // A record is the six-byte head and four bytes of payload. A missing end marker changes
        // the outcome but costs no record and leaves the result at 0.
        EXPECT_EQ(File("mf02.tmp").size(), 10 * iKept) << sWhat << ": the records before it stand";
      }
    }
  }
  const Bytes cut = MfHeader(BGen::Gen4) + MfBlock(24, 0, 0, "abcd");
  ASSERT_EQ(Split(BGen::Gen4, cut), 0);
  // With no end marker the offset reported is the end of the dump, here 108 + 18 = 126, the place
  // where the marker was looked for.
  EXPECT_EQ(m_split4.DamagedOffset(), static_cast<int64_t>(cut.size()));
  EXPECT_NE(LogText().find("sem marca de fim na posi\xE7\xE3o 126"), std::string::npos) << LogText();
}

TEST_F(MfSplitterTest, FolderEndingInASeparatorAndAFileInItAreTheSameFolder) {
  const Bytes dump = CMfStreamWriter(BGen::Default).Block(24, 1, 2, "abcd").Dump();
  // What follows the last separator is dropped, be it a backslash or a slash. It need not exist:
  // x.txt and y are never written.
  for (const char* szFolder : {"\\mf\\", "\\mf\\dump.bin", "/fake/mf/x.txt", "\\mf/y"}) {
    ASSERT_EQ(Split(BGen::Default, dump, szFolder), 0) << szFolder;
    EXPECT_EQ(RecordFiles(), Names(11)) << szFolder;
    EXPECT_EQ(File("mf02.tmp").size(), 10u) << szFolder;
    for (const std::string& s : Names(11)) m_fs.DeleteFile(m_fs.Root() + "/mf/" + s);
  }
}

// Each failure returns 1 and is told apart by Outcome(). The old files are written first so that
// an empty folder afterwards proves they were removed, and a later reader cannot take the records
// of an earlier dump for those of this one.
TEST_F(MfSplitterTest, FailedSplitLeavesNoRecordFileNotEvenStaleOnes) {
  const Bytes dump = CMfStreamWriter(BGen::Gen4).Block(24, 0, 0, "abcd").Marker().Dump();
  auto stale = [&] {
    for (const std::string& s : Names(16)) m_fs.Write(m_fs.Root() + "/mf/" + s, "old");
  };
  // A missing dump.
  stale();
  EXPECT_EQ(m_split4.iSplit("\\mf\\none.bin", "\\mf\\"), 1);
  EXPECT_EQ(m_split4.Outcome(), eMfSplitOutcome::DumpMissing);
  EXPECT_EQ(RecordFiles(), std::vector<std::string>{});
  EXPECT_NE(LogText().find("dump ausente ou ileg\xEDvel"), std::string::npos);
  // A record file that cannot be created (a folder stands in its name), for each file.
  for (const std::string& s : Names(16)) {
    stale();
    m_fs.DeleteFile(m_fs.Root() + "/mf/" + s);
    m_fs.MakeFolders(m_fs.Root() + "/mf/" + s);
    EXPECT_EQ(Split(BGen::Gen4, dump), 1) << s;
    EXPECT_EQ(m_split4.Outcome(), eMfSplitOutcome::NotCreatable) << s;
    // Removes the blocking folder so that stale() can write a file under that name in the next
    // round.
    m_fs.DeleteFolder(m_fs.Root() + "/mf/" + s);
    EXPECT_EQ(RecordFiles(), std::vector<std::string>{}) << s;
  }
  // A write failing half-way through.
  stale();
  m_fs.FailWriteAfter(3);
  EXPECT_EQ(Split(BGen::Gen4, dump), 1);
  EXPECT_EQ(m_split4.Outcome(), eMfSplitOutcome::WriteFailed);
  EXPECT_EQ(RecordFiles(), std::vector<std::string>{});
  EXPECT_NE(LogText().find("falha de escrita"), std::string::npos);
}

// The limit itself is allowed: kMaxBlocks blocks still split, and one more is refused. The first
// split leaves its files in the folder, so the refusal also has to clear those.
TEST_F(MfSplitterTest, MoreBlocksThanAnyDumpHoldsIsTooLarge) {
  CMfStreamWriter w(BGen::Default);
  for (int i = 0; i < CMfSplitter::kMaxBlocks; ++i) w.Block(25, 0, 0, "");
  ASSERT_EQ(Split(BGen::Default, w.Dump()), 0);
  w.Block(25, 0, 0, "");
  EXPECT_EQ(Split(BGen::Default, w.Dump()), 1);
  EXPECT_EQ(Outcome(BGen::Default), eMfSplitOutcome::TooLarge);
  EXPECT_EQ(RecordFiles(), std::vector<std::string>{});
}

// Damage to the framing of the blocks gives DamagedTail, while a payload that is short, too long
// or unterminated inside a sound block leaves the dump Whole. In both cases the result is 0 and
// the files must hold whole records.
TEST_F(MfSplitterTest, HostileDumpsEndWithTheirOutcomeAndWholeRecords) {
  struct stCase {
    const char* szWhat;
    BGen eGen;
    Bytes dump;
    eMfSplitOutcome eOutcome;
  };
  const Bytes b24 = MfBlock(24, 0, 0, "abcd");
  Bytes k127 = MfCountedNumber(1, 1) + MfCountedNumber(2, 1) + MfCountedNumber(3, 1) +
               MfPackedAmount(4) + Bytes(1, '\x7F');  // 127 entries announced, none there
  // The cases built from bare blocks have no header and therefore need no end marker to count as
  // Whole, generation 4 included.
  std::vector<stCase> cases = {
      {"negative length", BGen::Default, b24 + MfRawBlock(29, 0, 0, -300, "x"),
       eMfSplitOutcome::DamagedTail},
      {"length past the file", BGen::Gen3, b24 + MfRawBlock(29, 0, 0, 30000, "x"),
       eMfSplitOutcome::DamagedTail},
      {"k = 127 in a short payload", BGen::Default, MfBlock(29, 0, 0, k127),
       eMfSplitOutcome::Whole},
      {"k = 127, generation 4", BGen::Gen4, MfBlock(29, 0, 0, k127), eMfSplitOutcome::Whole},
      {"text of 300 characters", BGen::Default, MfBlock(32, 0, 0, MfText(Bytes(300, 'T'))),
       eMfSplitOutcome::Whole},
      {"text without NUL", BGen::Gen4, MfBlock(28, 0, 0, Bytes(50, 'T')),
       eMfSplitOutcome::Whole},
      {"area-36 payload of 9 bytes", BGen::Default, MfBlock(36, 0, 0, Bytes(9, '\x01')),
       eMfSplitOutcome::Whole},
      {"garbage after the header", BGen::Gen4, MfHeader(BGen::Gen4) + Bytes(40, '\xEE'),
       eMfSplitOutcome::DamagedTail},
      {"three trailing bytes", BGen::Gen3, MfHeader(BGen::Gen3) + b24 + "KOM",
       eMfSplitOutcome::DamagedTail},
  };
  // A one-byte payload for every area of every generation.
  for (BGen eGen : {BGen::Default, BGen::Gen3, BGen::Gen4}) {
    CMfStreamWriter w(eGen);
    for (uint32_t a : {23, 24, 26, 27, 28, 29, 30, 31, 32, 33, 36, 39, 40, 47, 48, 56}) {
      w.Block(a, 0, 0, "\xFF");
    }
    // These dumps are meant to be Whole; with a header, generations 3 and 4 would otherwise end as
    // NoEndMarker.
    w.Marker();
    cases.push_back({"one-byte payloads", eGen, w.Dump(), eMfSplitOutcome::Whole});
  }
  for (const auto& c : cases) {
    ASSERT_EQ(Split(c.eGen, c.dump), 0) << c.szWhat;
    EXPECT_EQ(Outcome(c.eGen), c.eOutcome) << c.szWhat;
    // The cast goes by number, so the test's enumeration and the library's must give their
    // generations the same values.
    const stMfGeneration& gen = MfGeneration(static_cast<::norvane::eMfGeneration>(c.eGen));
    for (int i = 0; i < gen.iFiles; ++i) {
      const std::string s = File(MfFileName(i).c_str());
      // A size of 0 stands for a file that gets no records. It is tested apart because the
      // remainder below would divide by zero.
      if (gen.recordSizes[i] == 0) {
        EXPECT_TRUE(s.empty()) << c.szWhat;
      } else {
        EXPECT_EQ(s.size() % gen.recordSizes[i], 0u) << c.szWhat << " " << MfFileName(i);
      }
    }
    // The remainder test also passes for an empty file, so this asks in addition that the count
    // was written, even after a damaged tail.
    EXPECT_EQ(File("mf11.tmp").size(), 4u) << c.szWhat;
  }
}

// The record files are working files of the run: made new in the folder the run holds, the
// user's alone (0600) whatever the umask gives other files.
TEST(MfSplitWorkingFiles, RecordFilesAreMadeNewAndTheRunsAlone) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  MakeFolders(env.Host("\\T"));
  CRunFolder folder;
  ASSERT_TRUE(folder.bCreate("\\T\\", "run_"));
  WriteFileBytes(env.Host("\\dump.bin"), CMfStreamWriter(BGen::Default).Marker().Dump());
  CMfSplitter split;
  ASSERT_EQ(split.iSplit("\\dump.bin", folder.Path()), 0);
  int iFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.HostFolder())) {
    struct stat st {};
    // lstat() does not follow a symbolic link, so a link in place of a file would show its own
    // mode. The mask 07777 takes in the set-user, set-group and sticky bits along with the
    // permissions.
    ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << entry.path();
    ++iFiles;
  }
  // Also keeps the test from passing on an empty folder, where the loop would check nothing.
  EXPECT_EQ(iFiles, 11);
}

}  // namespace
}  // namespace norvane::test
