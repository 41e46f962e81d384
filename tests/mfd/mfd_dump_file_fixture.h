// A fixture that runs a generation's detail-tape reader over a dump written, in place, to one
// file of a fake environment: each run is a parse, not a file made anew.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/mfd_dump_builder.h"
#include "support/recording_mfd_fan_out.h"

namespace norvane::test {

// How a run ended, and the records it sent.
struct stFileRun {
  stMfdRunStatus status;
  std::vector<std::string> calls;
  bool bWhole() const { return status.eResult == eMfdRunResult::kCompleted; }
};

class MfdDumpFileTest : public ::testing::Test {
 protected:

  void SetUp() override {
    MakeFolders(m_env.Host("\\dumps"));
    m_fd = ::open(m_env.Host("\\dumps\\mfd.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(m_fd, 0);
  }
  void TearDown() override {
    if (m_fd >= 0) ::close(m_fd);
  }

  // iGeneration: 2 the default generation, 3 or 4.
  stFileRun RunFile(int iGeneration, const Bytes& dump) {
    EXPECT_EQ(::ftruncate(m_fd, 0), 0);
    EXPECT_EQ(::pwrite(m_fd, dump.data(), dump.size(), 0), static_cast<ssize_t>(dump.size()));
    CRecordingMfdFanOut fanOut(CRecordingMfdFanOut::kRecord,
                               (iGeneration == 2 ? MfdDefaultGeneration() : MfdGeneration3()).data.iItemTable);
    stFileRun run;
    if (iGeneration == 2) {
      CMfdReader::iRun(&fanOut, "\\dumps\\mfd.bin", 1, &run.status);
    } else if (iGeneration == 3) {
      CMfdReader3::iRun(&fanOut, "\\dumps\\mfd.bin", 1, &run.status);
    } else {
      CMfdReader4::iRun(&fanOut, "\\dumps\\mfd.bin", 1, &run.status);
    }
    run.calls = fanOut.Calls();
    return run;
  }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  int m_fd = -1;
};

}  // namespace norvane::test
