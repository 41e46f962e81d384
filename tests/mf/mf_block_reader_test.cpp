// The block reader's framing and the block counters of each generation, on dumps written by the
// builder into the in-memory file layer.
#include <gtest/gtest.h>

#include "mf/mf_block_reader.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using BGen = test::eMfGeneration;  // the builder's names of the generations

// The cast goes by number alone, so the builder's enumeration and the product's must give each
// generation the same value. If the two drifted apart, a dump written for one generation would be
// read with another's format.
const stMfGeneration& Gen(BGen e) { return MfGeneration(static_cast<::norvane::eMfGeneration>(e)); }

// The low byte is the first one in the file: 3C 49 6E 66 are the characters '<', 'I', 'n', 'f',
// which read as a little-endian number give 0x666E493C.
constexpr uint32_t kInfAsArea = 0x666E493C;  // "<Inf" read as a little-endian area

class MfBlockReaderTest : public ::testing::Test {
 protected:
  MfBlockReaderTest() : m_scope(&m_fs) { m_fs.MakeFolders(m_fs.Root() + "/mf"); }

  // Writes the dump and returns its printer-style path (\dir\file under the root).
  std::string Put(const Bytes& dump) {
    // The name is fixed, so each call replaces the dump before it. A test holds one dump at a time
    // and must finish reading it before putting the next.
    m_fs.Write(m_fs.Root() + "/mf/dump.bin", dump);
    return "\\mf\\dump.bin";
  }

  struct stRead {
    std::vector<eMfBlockRead> reads;
    std::vector<uint32_t> areas;
    std::vector<std::string> payloads;
    int64_t llWholeEnd = 0;
  };
  // Reads until the first result that is not a block and records that result too, so reads has one
  // entry more than areas and payloads, and its last entry says how the stream ended. The same
  // block object is filled again by each Next, which is why area and payload are stored away
  // inside the loop.
  stRead ReadAll(BGen eGen, const Bytes& dump) {
    stRead r;
    CFileStream file;
    EXPECT_TRUE(file.Open(Put(dump), "rb"));
    CMfBlockReader reader(file, Gen(eGen));
    EXPECT_TRUE(reader.Start());
    stMfBlock block;
    for (;;) {
      const eMfBlockRead e = reader.Next(block);
      r.reads.push_back(e);
      if (e != eMfBlockRead::Block) break;
      r.areas.push_back(block.uArea);
      r.payloads.emplace_back(block.payload);
    }
    r.llWholeEnd = reader.WholeEnd();
    return r;
  }

  CFakeFs m_fs;
  // Declared after m_fs because it is built from that object's address; members are destroyed in
  // reverse, so the scope also ends while the file layer still exists.
  CScopedEnv m_scope;
};

TEST_F(MfBlockReaderTest, ReadsBlocksUpToTheGenerationsMarkerAndNothingAfter) {
  for (auto eGen : {BGen::Default, BGen::Gen3,
                    BGen::Gen4}) {
    CMfStreamWriter w(eGen);
    // The block of area 24 behind the marker is the bait: a reader that ran past the marker would
    // add 24 to the areas and a third Block to the results.
    w.Block(23, 9000, 3600, "abc").Block(29, 9001, 0, "").Marker().Raw(MfBlock(24, 0, 0, "x"));
    const stRead r = ReadAll(eGen, w.Dump());
    EXPECT_EQ(r.reads, (std::vector{eMfBlockRead::Block, eMfBlockRead::Block,
                                    eMfBlockRead::Marker}));
    EXPECT_EQ(r.areas, (std::vector<uint32_t>{23, 29}));
    EXPECT_EQ(r.payloads, (std::vector<std::string>{"abc", ""}));
    const int64_t llStart = eGen == BGen::Default ? 0 : 108;
    // A block is a 14-byte head plus its payload, so "abc" takes 17 bytes and the empty one 14.
    // The end is 31 without a header and 139 behind the 108-byte one; the marker's own four bytes
    // are not counted.
    EXPECT_EQ(r.llWholeEnd, llStart + 17 + 14);
  }
}

TEST_F(MfBlockReaderTest, OtherGenerationsMarkerIsAnArea) {
  // "<Inf" ends only a generation 4 stream; elsewhere it is an unknown area read as a block.
  CMfStreamWriter w(BGen::Default);
  w.Block(23, 0, 0, "a").Raw(MfBlock(kInfAsArea, 0, 0, ""));
  const stRead r = ReadAll(BGen::Default, w.Dump());
  EXPECT_EQ(r.reads.back(), eMfBlockRead::End);
  EXPECT_EQ(r.areas.size(), 2u);
}

TEST_F(MfBlockReaderTest, DamagedTailKeepsTheWholeBlocksBeforeIt) {
  const Bytes good = MfBlock(24, 1, 2, "abcd");
  const Bytes next = MfBlock(26, 3, 4, "0123456789");
  struct stCase {
    const char* szWhat;
    Bytes tail;
  };
  // The next block is 24 bytes long, 14 of head and 10 of payload, and the cuts fall inside each
  // part: 3 and 4 bytes stop in or right after the area, 13 is one short of the head, 20 leaves
  // six payload bytes. The negative lengths have a complete head, so there it is the length itself
  // that must be refused. In each case the end stays at 18, behind the good block.
  const stCase cases[] = {
      {"three trailing bytes", next.substr(0, 3)},
      {"area only", next.substr(0, 4)},
      {"head cut", next.substr(0, 13)},
      {"payload cut", next.substr(0, 20)},
      {"negative length", MfRawBlock(26, 0, 0, -2, "0123456789")},
      {"length of -32768", MfRawBlock(26, 0, 0, INT16_MIN, "")},
  };
  for (const auto& c : cases) {
    const stRead r = ReadAll(BGen::Default, good + c.tail);
    EXPECT_EQ(r.reads, (std::vector{eMfBlockRead::Block, eMfBlockRead::Damaged})) << c.szWhat;
    EXPECT_EQ(r.llWholeEnd, static_cast<int64_t>(good.size())) << c.szWhat;
  }
}

TEST_F(MfBlockReaderTest, LongPayloadIsReadWholeBoundedByTheFile) {
  // A generation 4 reduction can pass 1,024 bytes; the largest i16 length is still read whole.
  const Bytes big(32767, 'z');
  const stRead r = ReadAll(BGen::Gen4, CMfStreamWriter(BGen::Gen4).Block(29, 0, 0, big).Dump());
  ASSERT_EQ(r.payloads.size(), 1u);
  EXPECT_EQ(r.payloads[0], big);
  EXPECT_EQ(r.reads.back(), eMfBlockRead::End);
}

TEST_F(MfBlockReaderTest, HeaderIsSkippedOnlyBehindTheGenerationsSignature) {
  // A headerless generation 3 file (the incremental download's) is read from offset 0.
  const Bytes blocks = MfBlock(23, 0, 0, "a") + MfBlock(24, 0, 0, "b");
  EXPECT_EQ(ReadAll(BGen::Gen3, blocks).areas, (std::vector<uint32_t>{23, 24}));
  EXPECT_EQ(ReadAll(BGen::Gen3, MfHeader(BGen::Gen3) + blocks).areas,
            (std::vector<uint32_t>{23, 24}));
  // Another generation's signature is no header: its bytes are read as a block ("ZEB-" as the
  // area, a length of two blanks that runs past the file).
  const stRead other = ReadAll(BGen::Gen3, MfHeader(BGen::Gen4) + blocks);
  EXPECT_EQ(other.reads, (std::vector{eMfBlockRead::Damaged}));
  EXPECT_EQ(other.llWholeEnd, 0);
  // A cut header is refused.
  CFileStream file;
  // Fifty bytes are enough to show the signature but not the 108 of a full header, so Start has to
  // fail instead of falling back to offset 0 as it does for a file without a signature.
  ASSERT_TRUE(file.Open(Put(MfHeader(BGen::Gen4).substr(0, 50)), "rb"));
  CMfBlockReader reader(file, Gen(BGen::Gen4));
  EXPECT_FALSE(reader.Start());
}

struct stCountCase {
  const char* szWhat;
  BGen eGen;
  Bytes dump;
  int iCount;
  int64_t llWholeEnd;
};

TEST_F(MfBlockReaderTest, CounterChecksFramingAndAreasOfItsGeneration) {
  const Bytes b23 = MfBlock(23, 0, 0, "abc");  // 17 bytes
  const Bytes b42 = MfBlock(42, 0, 0, std::string(512, 'x'));
  const Bytes b33 = MfBlock(33, 0, 0, "");
  const Bytes h3 = MfHeader(BGen::Gen3), h4 = MfHeader(BGen::Gen4);
  // The counter is stricter than the reader. A wrong area or a length outside 0 to 512 makes the
  // whole answer 0, even with good blocks in front, while a last block that is merely cut short is
  // left out and the others stand: 17 + 17 + 10 bytes give 2 blocks ending at 34. If the cut block
  // still shows a bad area or length, the answer is 0 again. The first case ends at 17 + 17 + 526
  // = 560, and the block after the marker is not counted.
  const stCountCase cases[] = {
      {"three blocks and the marker", BGen::Default, b23 + b23 + b42 + "KOMM" + b23, 3,
       34 + 526},
      {"marker first", BGen::Default, "KOMM", 0, 0},
      {"empty file", BGen::Default, "", 0, 0},
      {"first block of area 25", BGen::Default, MfBlock(25, 0, 0, "") + b23, 0, 0},
      {"area 22", BGen::Default, b23 + MfBlock(22, 0, 0, ""), 0, 0},
      {"area 43", BGen::Default, b23 + MfBlock(43, 0, 0, ""), 0, 0},
      {"length 513", BGen::Default, b23 + MfBlock(24, 0, 0, std::string(513, 'x')), 0, 0},
      {"negative length", BGen::Default, b23 + MfRawBlock(24, 0, 0, -1, ""), 0, 0},
      {"area 33 counted by default", BGen::Default, b33 + b23, 2, 31},
      {"area 33 invalid in generation 3", BGen::Gen3, h3 + b23 + b33 + "KOMM", 0, 0},
      {"generation 3 behind its header", BGen::Gen3, h3 + b23 + b23 + "KOMM", 2, 108 + 34},
      {"headerless generation 3 from offset 0", BGen::Gen3, b23 + b23 + b23, 3, 51},
      {"last block cut short", BGen::Default, b23 + b23 + b23.substr(0, 10), 2, 34},
      {"cut block with a bad area", BGen::Default, b23 + MfBlock(25, 0, 0, "ab").substr(0, 6), 0,
       0},
      {"cut block with a bad length", BGen::Default,
       b23 + MfRawBlock(24, 0, 0, 600, "ab"), 0, 0},
      {"generation 4 ends at its own marker", BGen::Gen4, h4 + b23 + "<Inf" + "garbage", 1,
       108 + 17},
  };
  for (const auto& c : cases) {
    // Starting from -1 shows that the counter writes the end itself, also where the expected value
    // is 0.
    int64_t llEnd = -1;
    EXPECT_EQ(CountMfBlocks(Gen(c.eGen), Put(c.dump), &llEnd), c.iCount) << c.szWhat;
    EXPECT_EQ(llEnd, c.llWholeEnd) << c.szWhat;
  }
}

TEST_F(MfBlockReaderTest, CounterAnswersZeroForAMissingDump) {
  int64_t llEnd = -1;
  EXPECT_EQ(CountMfBlocks(Gen(BGen::Default), "\\mf\\none.bin", &llEnd), 0);
  EXPECT_EQ(llEnd, 0);
}

}  // namespace
}  // namespace norvane::test
