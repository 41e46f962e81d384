// The application object on the simulator in QRT/ECF mode: the operations fixture with the
// printer answering the newer set through the block fake, and helpers for the 8/1 replies.
#pragma once

#include <string>
#include <vector>

#include "operations/operations_fixture.h"
#include "qrt/qrt_records.h"
#include "support/qrt_block_fake.h"

namespace norvane::test {

constexpr uint8_t kInformationCode = 0x1A;

// An information answer: its fields 10 and on.
inline stSimQrtReply Answer(std::vector<std::string> texts) {
  stSimQrtReply reply;
  reply.texts = std::move(texts);
  return reply;
}

// A refusal ("invalid command", return code 0x0202).
inline stSimQrtReply Refusal() {
  stSimQrtReply reply;
  reply.wReplyType = 1;
  reply.wDetail = 7;
  return reply;
}

class CQrtAppTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    m_sim.SetQrtMode(true);
    ASSERT_EQ(OpenPrinter(), kLinkOk);
    m_sim.ClearTrace();
  }
  // The type and index of every information query since the last call.
  std::vector<std::vector<std::string>> Queries() {
    std::vector<std::vector<std::string>> queries;
    for (const stSimRequest& request : m_sim.Requests()) {
      EXPECT_EQ(request.bQrtCode, kInformationCode);
      queries.push_back(request.qrtFields);
    }
    m_sim.ClearTrace();
    return queries;
  }

  CQrtBlockFake m_fake;
  CScopedQrtTransport m_installed{&m_fake};
};

}  // namespace norvane::test
