// Builder dumps with bytes flipped, cut, repeated and spliced between them, through the runs of
// every generation:
// every run ends with a documented status that names the bytes it stopped at, and the closing
// flushes still run. Seeded, so a failure repeats; the fuzz targets go further under `make fuzz`.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_dump_mutation.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd4_dump_builder.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

TEST(MfdRunMutationTest, MutatedBuilderDumpsEndWithADocumentedStatus) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  MakeFolders(env.Host("\\dumps"));
  std::mt19937 random(4711);
  for (eMfdGeneration eGen : {eMfdGeneration::Default, eMfdGeneration::Gen3}) {
    std::vector<Bytes> dumps;
    for (uint32_t dwSeed : {1u, 2u, 3u}) {
      CMfdDumpBuilder b(eGen);
      MfdRandomDump(b, dwSeed, 1);
      dumps.push_back(b.Data());
    }
    for (int i = 0; i < 150; ++i) {
      const Bytes dump = MutateDump(random, dumps[random() % dumps.size()], dumps[random() % dumps.size()]);
      SCOPED_TRACE("generation " + std::to_string(static_cast<int>(eGen)) + ", mutation " + std::to_string(i));
      WriteFileBytes(env.Host("\\dumps\\mfd.bin"), dump);
      CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kCheck,
                                 (eGen == eMfdGeneration::Default ? MfdDefaultGeneration() : MfdGeneration3())
                                     .data.iItemTable);
      stMfdRunStatus status;
      const int iResult = eGen == eMfdGeneration::Default
                              ? CMfdReader::iRun(&fanOut, "\\dumps\\mfd.bin", 1, &status)
                              : CMfdReader3::iRun(&fanOut, "\\dumps\\mfd.bin", 1, &status);
      ASSERT_NE(status.eResult, eMfdRunResult::kNotOpened);
      ASSERT_EQ(iResult == 0, status.eResult == eMfdRunResult::kCompleted);
      if (status.eResult == eMfdRunResult::kUnreadableTemplate) {
        ASSERT_GE(status.llOffset, 0);
        const size_t n = static_cast<size_t>(status.llOffset);
        // A document the data ends inside (its configuration block meets the end) is told by
        // the template 0 it read there.
        const int iBytes = n >= dump.size() ? 0
                                            : static_cast<uint8_t>(dump[n]) |
                                                  (n + 1 < dump.size() ? static_cast<uint8_t>(dump[n + 1]) << 8 : 0);
        ASSERT_EQ(status.wTemplate, iBytes);
      }
      ASSERT_GE(fanOut.Calls().size(), 9u);
      ASSERT_EQ(fanOut.Calls().back(), "PafFlushPayments()");
    }
  }
}

TEST(MfdRunMutationTest, MutatedGeneration4DumpsEndWithADocumentedStatus) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  MakeFolders(env.Host("\\dumps"));
  std::mt19937 random(4712);
  std::vector<Bytes> dumps;
  for (uint32_t dwSeed : {1u, 2u, 3u}) {
    for (char cType : {'4', '3'}) {
      CMfd4DumpBuilder b;
      Mfd4RandomDump(b, dwSeed, 1, cType);
      dumps.push_back(b.Data());
    }
  }
  // A day file with its trailer.
  CMfd4DumpBuilder day;
  day.DayFileHeader('4');
  day.EcfIdentification({8767, 1}).UserIdentification({8767, 2});
  Mfd4RandomDay(day, 4, 8767);
  day.DayTrailer();
  dumps.push_back(day.Data());
  for (int i = 0; i < 300; ++i) {
    const Bytes dump = MutateDump(random, dumps[random() % dumps.size()], dumps[random() % dumps.size()]);
    const uint8_t bFlag = static_cast<uint8_t>(random() % 2);
    SCOPED_TRACE("mutation " + std::to_string(i));
    WriteFileBytes(env.Host("\\dumps\\mfd.bin"), dump);
    CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kCheck, MfdGeneration3().data.iItemTable);
    stMfdRunStatus status;
    const int iResult = CMfdReader4::iRun(&fanOut, "\\dumps\\mfd.bin", bFlag, &status);
    ASSERT_TRUE(status.eResult == eMfdRunResult::kCompleted || status.eResult == eMfdRunResult::kUnreadableTemplate ||
                status.eResult == eMfdRunResult::kDayTrailerMismatch);
    ASSERT_EQ(iResult == 0, status.eResult == eMfdRunResult::kCompleted && !status.bReadFailed);
    if (status.eResult == eMfdRunResult::kUnreadableTemplate) {
      ASSERT_GE(status.llOffset, 0);
      const size_t n = static_cast<size_t>(status.llOffset);
      const int iBytes = (n < dump.size() ? static_cast<uint8_t>(dump[n]) : 0) |
                         (n + 1 < dump.size() ? static_cast<uint8_t>(dump[n + 1]) << 8 : 0);
      ASSERT_EQ(status.wTemplate, iBytes);
    }
    std::vector<std::string> calls = fanOut.Calls();
    if (status.eResult == eMfdRunResult::kDayTrailerMismatch) {
      ASSERT_FALSE(calls.empty());
      ASSERT_EQ(calls.back(), "SetDeleteOnClose()");
    }
    // A day file stopped short of its trailer keeps the stop's status and deletes its outputs too.
    if (!calls.empty() && calls.back() == "SetDeleteOnClose()") {
      ASSERT_NE(status.eResult, eMfdRunResult::kCompleted);
      calls.pop_back();
    }
    // The identification records, then the flushes.
    ASSERT_GE(calls.size(), 12u);
    ASSERT_EQ(calls[calls.size() - 12].rfind("CtpSetEcfIdentification(", 0), 0u);
    ASSERT_EQ(calls[calls.size() - 10], "CtpFlushCouponExt()");
    ASSERT_EQ(calls.back(), "PafFlushPayments()");
  }
}

}  // namespace
}  // namespace norvane::test
