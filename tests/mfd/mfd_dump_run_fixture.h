// A detail-tape dump of any generation run through its parser, with the report the run left
// beside it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {

class MfdDumpRunFixture : public ::testing::Test {
 protected:
  MfdDumpRunFixture() {
    m_env.SetLocalTime(2024, 3, 5, 9, 7, 3);
    MakeFolders(m_env.Host("\\dumps"));
  }

  // iGeneration: 2 (default), 3 or 4; the records go to pFanOut when given.
  stMfdRunStatus Run(int iGeneration, const Bytes& dump, CRecordingMfdFanOut* pFanOut = nullptr) {
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), dump);
    m_env.DeleteFile(m_env.Host("\\dumps\\dump_mfd.txt"));
    CRecordingMfdFanOut none;
    CRecordingMfdFanOut* pTo = pFanOut != nullptr ? pFanOut : &none;
    stMfdRunStatus status;
    const int iResult = iGeneration == 4   ? CMfdReader4::iRun(pTo, "\\dumps\\mfd.bin", 1, &status)
                        : iGeneration == 3 ? CMfdReader3::iRun(pTo, "\\dumps\\mfd.bin", 1, &status)
                                           : CMfdReader::iRun(pTo, "\\dumps\\mfd.bin", 1, &status);
    EXPECT_EQ(iResult, status.eResult == eMfdRunResult::kCompleted ? 0 : 1);
    return status;
  }
  std::string Report() { return ReadFileBytes(m_env.Host("\\dumps\\dump_mfd.txt")); }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
};

}  // namespace norvane::test
