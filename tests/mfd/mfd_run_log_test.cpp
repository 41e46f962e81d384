// A detail-tape run that meets the same oddity in every document logs it once, with how many
// times it met it and the offset of the first document's record, never a line a record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mfd/mfd_parser.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr int kDay = 8766;

TEST(MfdRunLogTest, AnOddityEveryCouponMeetsIsLoggedOnceWithItsCountAndFirstPlace) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  MakeFolders(env.Host("\\log\\"));
  MakeFolders(env.Host("\\dumps\\"));
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\log\\"));
  const uint8_t bMode = 1;
  SetLibraryLog(&log, &bMode);
  CMfdDumpBuilder b(eMfdGeneration::Default);
  b.FileHeader('M', 2, 'D', 4032024, 4032024);
  b.EcfIdentification({kDay, 100}).UserIdentification({kDay, 110});
  constexpr int kCoupons = 200;
  size_t nFirst = 0;
  for (int i = 0; i < kCoupons; ++i) {
    if (i == 0) nFirst = b.Size();
    stMfdItem item;
    item.sTax = "Td";  // a rate code no programmed entry carries
    item.llUnitPrice = 100;
    item.sDescription = "PRODUTO";
    b.BeginCupom({kDay, 30000 + 10 * i}).Item(item).Payment(1, 100).EndCupom({kDay, 30005 + 10 * i});
  }
  b.EndKO();
  WriteFileBytes(env.Host("\\dumps\\mfd.bin"), b.Data());
  CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kCount, MfdDefaultGeneration().data.iItemTable);
  stMfdRunStatus status;
  CMfdReader::iRun(&fanOut, "\\dumps\\mfd.bin", 1, &status);
  SetLibraryLog(nullptr, nullptr);
  ASSERT_EQ(status.eResult, eMfdRunResult::kCompleted);
  const std::string sLog = ReadFileBytes(env.Host(log.DayFilePath()));
  const std::string kWhat = "sem al\xEDquota conhecida";
  const size_t nAt = sLog.find(kWhat);
  ASSERT_NE(nAt, std::string::npos) << sLog;
  EXPECT_EQ(sLog.find(kWhat, nAt + 1), std::string::npos) << "one line a run";
  char szTail[128];
  std::snprintf(szTail, sizeof szTail, " (%d vezes nesta execu\xE7\xE3o; a primeira na posi\xE7\xE3o 0x%08X)", kCoupons,
                static_cast<unsigned>(nFirst));
  EXPECT_EQ(sLog.compare(nAt + kWhat.size(), std::strlen(szTail), szTail), 0) << sLog;
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
