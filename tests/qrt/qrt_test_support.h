// What the QRT/ECF tests share: the simulator in QRT/ECF mode on an open port, the block fake
// selecting the set, a command object, and parameter records built from texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "link/command.h"
#include "qrt/qrt_command.h"
#include "qrt/qrt_records.h"
#include "sim/link_harness.h"
#include "support/qrt_block_fake.h"

namespace norvane::test {

inline stQrtParams QrtParams(std::initializer_list<const char*> texts, uint8_t bFirst = 1) {
  stQrtParams params;
  params.bFirstRequest = bFirst;
  int i = 0;
  for (const char* sz : texts) params.aField[i++].pszText = sz;
  return params;
}

class CQrtCommandTest : public CSimulatedPrinterTest {
 protected:
  void SetUp() override {
    CSimulatedPrinterTest::SetUp();
    m_sim.SetQrtMode(true);
    ASSERT_EQ(OpenPrinter(), kLinkOk);
  }

  // Runs the command with the operand and returns its result; the trace starts empty.
  template <class P>
  int RunRecord(int32_t iGroup, int32_t iCode, const P* pParams, void* pRecord, size_t nSize,
                int32_t iOperand = 0) {
    m_sim.ClearTrace();
    m_command.SetGroup(iGroup);
    m_command.SetCode(iCode);
    m_command.SetParams(pParams);
    m_command.SetReply(pRecord, nSize);
    return m_command.iExecuteQrt(iOperand);
  }
  template <class P, class R>
  int Run(int32_t iGroup, int32_t iCode, const P* pParams, R* pRecord, int32_t iOperand = 0) {
    return RunRecord(iGroup, iCode, pParams, pRecord, sizeof(R), iOperand);
  }

  // The only request received since the last Run.
  stSimRequest OnlyRequest() {
    std::vector<stSimRequest> requests = m_sim.Requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? stSimRequest{} : requests.back();
  }

  // The payload of a request as the wire carries it (escapes included): the bytes between the
  // sequence byte and the end byte.
  static std::string WirePayload(const stSimRequest& request) {
    const std::string& s = request.sFrame;
    return s.size() < 7 ? std::string() : HexBytes(s.substr(2, s.size() - 7));
  }

  CQrtBlockFake m_fake;
  CScopedQrtTransport m_installed{&m_fake};
  CCommand m_command;
};

// A record of nSize bytes followed by a guard, filled with bFill: a test reads the slots at their
// offsets and checks that nothing was written past nSize.
struct stGuardedRecord {
  static constexpr size_t kGuard = 16;
  std::vector<uint8_t> bytes;
  size_t nSize;
  explicit stGuardedRecord(size_t n, uint8_t bFill = 0) : bytes(n + kGuard, bFill), nSize(n) {}
  void* Data() { return bytes.data(); }
  std::string Text(size_t nOffset) const {
    const char* p = reinterpret_cast<const char*>(bytes.data() + nOffset);
    return std::string(p, strnlen(p, nSize - nOffset));
  }
  bool bGuardIntact(uint8_t bFill = 0) const {
    for (size_t i = nSize; i < bytes.size(); ++i) {
      if (bytes[i] != bFill) return false;
    }
    return true;
  }
};

inline std::string DataText(const stQrtReply& reply) {
  return std::string(reinterpret_cast<const char*>(reply.abData),
                     strnlen(reinterpret_cast<const char*>(reply.abData), kQrtDataSize));
}

}  // namespace norvane::test
