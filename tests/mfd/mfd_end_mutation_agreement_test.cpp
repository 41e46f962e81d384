// The end mutation table's rows side by side: tools/mfd_files and the export read each whole dump
// of the table (behind the marker and zeros, and behind the range download's end) whole into the
// same files, and for each dump and damage, the first row the run refuses they both refuse, and
// the first row of each listed form they read whole into the same files; and alike for the field
// table's rows: for each record, last and in the middle, the first row of each reading.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mfd/mfd_end_mutation_table.h"
#include "mfd/mfd_field_mutation_table.h"
#include "mfd/mfd_tool_agreement_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using namespace tool_agreement;  // NOLINT
using namespace end_mutation;    // NOLINT

constexpr size_t kTypeDigitAt = 107;  // of a printer header

class MfdEndMutationAgreementTest : public MfdToolHereTest, public ::testing::WithParamInterface<int> {
 protected:
  // The tool and the export read the dump alike: both whole into the same files, or both refuse
  // it. The export downloads a whole dump (type '4') of generation 3 or 4 again from the printer
  // in place of the caller's file: the tool alone reads such a dump.
  void ExpectAlike(int iGeneration, const Bytes& dump, bool bWhole) {
    const bool bToolOnly = iGeneration != 2 && dump[kTypeDigitAt] == '4';
    if (bToolOnly && bWhole) {
      ExpectToolReadsWhole(iGeneration, dump, "whole");
    } else if (bToolOnly) {
      WriteFile("\\out\\refused.bin", dump);
      std::string sOut;
      EXPECT_EQ(ToolHere(iGeneration, "\\out\\refused.bin", "\\tool\\refused", sOut), 1) << sOut;
    } else if (bWhole) {
      ExpectSameFiles(iGeneration, dump, "whole");
    } else {
      ExpectBothRefuseHere(iGeneration, dump);
    }
  }
};

TEST_P(MfdEndMutationAgreementTest, TheToolAndTheExportReadTheTablesRowsAlike) {
  const int iGeneration = GetParam();
  m_sFirst = m_sLast = "01012024";  // the table's day
  Serve(kPrinters[iGeneration - 2].days());
  const std::vector<stTail> tails = Tails(iGeneration);
  for (eLast last : LastKinds(iGeneration)) {
    // Behind the marker and zeros, and behind the range download's end.
    for (size_t nTail : {size_t{0}, tails.size() - 1}) {
      const stTail& tail = tails[nTail];
      const stBuilt built = Build(iGeneration, last, tail.bRange);
      const Bytes whole = built.data + tail.bytes;
      SCOPED_TRACE(std::string(LastName(last)) + ", " + tail.szName);
      const stRecords wholeRecords = Records(iGeneration, whole);
      ASSERT_EQ(wholeRecords.status.eResult, eMfdRunResult::kCompleted);
      ExpectAlike(iGeneration, whole, true);
      const size_t nRecord = built.data.size() - built.nLast;
      for (eDamage e : kDamages) {
        // The first refused row, and the first row of each listed form.
        std::set<std::string> seen;
        for (size_t nFromEnd = 1; nFromEnd + 2 <= nRecord; ++nFromEnd) {
          const stCase c{iGeneration, last, nTail, e, nFromEnd};
          const Bytes dump = CaseDump(c);
          const stRecords r = Records(iGeneration, dump);
          const bool bWhole = r.status.eResult == eMfdRunResult::kCompleted;
          if (bWhole && r.calls == wholeRecords.calls) continue;
          const char* szListed = bWhole ? ListedForm(c) : nullptr;
          if (!seen.insert(bWhole ? (szListed != nullptr ? szListed : "unlisted") : "refused").second) continue;
          SCOPED_TRACE(CaseName(c));
          ExpectAlike(iGeneration, dump, bWhole);
        }
      }
    }
  }
}

TEST_P(MfdEndMutationAgreementTest, TheToolAndTheExportReadTheFieldTablesRowsAlike) {
  const int iGeneration = GetParam();
  m_sFirst = m_sLast = "01012024";  // the table's day
  Serve(kPrinters[iGeneration - 2].days());
  const Bytes tail = Tails(iGeneration)[0].bytes;
  for (const stFieldShard& shard : FieldShards()) {
    if (shard.iGeneration != iGeneration) continue;
    std::set<Bytes> read;  // each dump once, as the field table reads them
    for (bool bFollowed : FieldPositions(shard)) {
      const stBuilt built = FieldShardDump(shard, bFollowed);
      SCOPED_TRACE(std::string(shard.bItemForms ? "item forms" : LastName(shard.last)) +
                   (shard.bLeading ? " leading" : bFollowed ? " in the middle" : " last"));
      stFieldReadings readings;
      const stRecords whole = Records(iGeneration, built.data + tail);
      ASSERT_EQ(whole.status.eResult, eMfdRunResult::kCompleted);
      readings.whole = whole.calls;
      const stRecords upTo = Records(iGeneration, UpToRecord(built) + tail);
      readings.bUpToRecord = upTo.status.eResult == eMfdRunResult::kCompleted;
      readings.upToRecord = upTo.calls;
      if (bFollowed && bReadPastWhenFailed(shard.last)) {
        const stRecords without = Records(iGeneration, WithoutRecord(built) + tail);
        readings.bWithout = without.status.eResult == eMfdRunResult::kCompleted;
        readings.without = without.calls;
      }
      std::set<std::string> seen;
      for (const stMfdSpan& span : SpansOfRecord(built)) {
        for (size_t nAt = span.llOffset; nAt < span.llOffset + span.llLength; ++nAt) {
          for (eDamage e : kDamages) {
            const Bytes dump = Damaged(built.data, nAt, e) + tail;
            if (!read.insert(dump).second) continue;
            const stRecords r = Records(iGeneration, dump);
            const bool bWhole = r.status.eResult == eMfdRunResult::kCompleted;
            const std::string sOutcome = FieldOutcome(shard, built, bFollowed, nAt, e, bWhole, r.calls, readings);
            if (sOutcome == "same" || !seen.insert(sOutcome).second) continue;
            SCOPED_TRACE(std::string(SpanName(span.eKind)) + ", " + DamageName(e) + " at file offset " +
                         std::to_string(nAt) + ": " + sOutcome);
            ExpectAlike(iGeneration, dump, bWhole);
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Generations, MfdEndMutationAgreementTest, ::testing::Values(2, 3, 4));

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
