// The field mutation table: a dump of each generation loses one or two bytes, is cut, or takes
// FF FF or two zeros at every byte of its identification records, its counter blocks, generation
// 4's cancellation data block and configuration record, and its items' heads (flags, tax code,
// unit, code), each found from the builder's ledger of what it wrote, with the record last in the
// dump and in the middle of one. Each result is refused, reads the whole dump's records call for
// call, or is a form the design notes list. Each case is one run over a file rewritten in place.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "mfd/mfd_dump_file_fixture.h"
#include "mfd/mfd_end_mutation_table.h"
#include "mfd/mfd_field_mutation_table.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using namespace end_mutation;  // NOLINT

std::string FieldShardName(const ::testing::TestParamInfo<stFieldShard>& info) {
  std::string s = "Generation" + std::to_string(info.param.iGeneration) + "_";
  for (const char* p = info.param.bItemForms ? "item forms" : LastName(info.param.last); *p != 0; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) s += *p;
  }
  return info.param.bLeading ? s + "_leading" : s;
}

class MfdFieldMutationTest : public MfdDumpFileTest, public ::testing::WithParamInterface<stFieldShard> {};

int WordAt(const Bytes& data, size_t nAt) {
  return static_cast<uint8_t>(data[nAt]) | static_cast<uint8_t>(data[nAt + 1]) << 8;
}

// The ranges the table walks are where the builders write them: each kind in some shard's record,
// each where its record's template or its own puts it, an item's head ending with its code's end.
TEST(MfdFieldMutationCoverageTest, EachGenerationsTableWalksEveryKindOfRange) {
  for (int iGeneration : {2, 3, 4}) {
    std::set<eMfdSpan> walked;
    for (const stFieldShard& s : FieldShards()) {
      if (s.iGeneration != iGeneration) continue;
      const stBuilt built = FieldShardDump(s, FieldPositions(s).front());
      for (const stMfdSpan& span : SpansOfRecord(built)) {
        walked.insert(span.eKind);
        SCOPED_TRACE(std::string(SpanName(span.eKind)) + " at " + std::to_string(span.llOffset));
        ASSERT_GE(span.llLength, 1u);
        ASSERT_LE(span.llOffset + span.llLength, built.data.size());
        switch (span.eKind) {
          case eMfdSpan::kEcfIdentification: EXPECT_EQ(WordAt(built.data, span.llOffset - 2), 12); break;
          case eMfdSpan::kUserIdentification: EXPECT_EQ(WordAt(built.data, span.llOffset - 2), 13); break;
          case eMfdSpan::kConfigurationRecord: EXPECT_EQ(WordAt(built.data, span.llOffset - 2), 1923); break;
          case eMfdSpan::kCounters: EXPECT_EQ(WordAt(built.data, span.llOffset), 1862); break;
          case eMfdSpan::kCancellationBlock:
            EXPECT_EQ(WordAt(built.data, span.llOffset), 1955);
            EXPECT_EQ(span.llLength, 30u);
            break;
          case eMfdSpan::kItemHead: EXPECT_EQ(built.data[span.llOffset + span.llLength - 1], '\x1B'); break;
        }
      }
    }
    std::set<eMfdSpan> expected = {eMfdSpan::kEcfIdentification, eMfdSpan::kUserIdentification,
                                   eMfdSpan::kCounters, eMfdSpan::kItemHead};
    if (iGeneration == 4) {
      expected.insert(eMfdSpan::kCancellationBlock);
      expected.insert(eMfdSpan::kConfigurationRecord);
    }
    EXPECT_EQ(walked, expected) << "generation " << iGeneration;
  }
}

// Every damage at every byte of the record's ranges, the record last and in the middle, behind the
// marker and zeros: refused, the whole dump's records (a cut: those of the dump up to the record's
// end), a failed record read past (in the middle: the records of the dump without it), or a listed
// form. A damage inside a run of equal bytes
// makes the dump one at the run's other places makes: each dump is read once.
TEST_P(MfdFieldMutationTest, EveryDamageOfARangeIsRefusedReadsTheSameOrIsListed) {
  const stFieldShard shard = GetParam();
  const Bytes tail = Tails(shard.iGeneration)[0].bytes;
  std::set<Bytes> read;
  for (bool bFollowed : FieldPositions(shard)) {
    const stBuilt built = FieldShardDump(shard, bFollowed);
    const std::vector<stMfdSpan> spans = SpansOfRecord(built);
    ASSERT_FALSE(spans.empty());
    stFieldReadings readings;
    const stFileRun whole = RunFile(shard.iGeneration, built.data + tail);
    EXPECT_TRUE(whole.bWhole()) << LastName(shard.last) << (bFollowed ? ", followed" : "");
    if (!whole.bWhole()) continue;
    readings.whole = whole.calls;
    const stFileRun upTo = RunFile(shard.iGeneration, UpToRecord(built) + tail);
    readings.bUpToRecord = upTo.bWhole();
    readings.upToRecord = upTo.calls;
    if (bFollowed && bReadPastWhenFailed(shard.last)) {
      const stFileRun without = RunFile(shard.iGeneration, WithoutRecord(built) + tail);
      readings.bWithout = without.bWhole();
      readings.without = without.calls;
    }
    for (const stMfdSpan& span : spans) {
      for (size_t nAt = span.llOffset; nAt < span.llOffset + span.llLength; ++nAt) {
        for (eDamage e : kDamages) {
          const Bytes dump = Damaged(built.data, nAt, e) + tail;
          if (!read.insert(dump).second) continue;
          const stFileRun r = RunFile(shard.iGeneration, dump);
          if (FieldOutcome(shard, built, bFollowed, nAt, e, r.bWhole(), r.calls, readings) != "unlisted") {
            continue;
          }
          ADD_FAILURE() << "reads whole with other records: generation " << shard.iGeneration << ", "
                        << LastName(shard.last) << (shard.bLeading ? " leading" : bFollowed ? " in the middle" : " last") << ", "
                        << SpanName(span.eKind) << ", " << DamageName(e) << " at its byte " << nAt - span.llOffset
                        << " (file offset " << nAt << ")";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Records, MfdFieldMutationTest, ::testing::ValuesIn(FieldShards()), FieldShardName);

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
