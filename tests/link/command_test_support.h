// What the command-object tests share: a simulated printer on an open port, a command object,
// and a table row that runs one case and states the request the printer must receive and the
// record slots its canned reply must fill.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "link/command.h"
#include "sim/link_harness.h"

namespace norvane::test {

// A two-byte word as the printer receives it.
inline std::string W(uint16_t w) {
  return std::string{static_cast<char>(w >> 8), static_cast<char>(w & 0xFF)};
}

// Fields as blank-separated hexadecimal bytes, "|" between fields, for failure messages.
inline std::string ShowFields(const std::vector<std::string>& fields) {
  std::string s;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) s += " | ";
    s += fields[i].empty() ? "(empty)" : HexBytes(fields[i]);
  }
  return s;
}

// The words every canned reply carries, so that each case shows that it read them.
constexpr uint16_t kTestPrinterStatus = 0x1234;
constexpr uint16_t kTestFiscalStatus = 0x0501;
constexpr uint16_t kTestReturnCode = 0x0A0B;

inline stSimReply CannedReply(const std::vector<std::string>& data) {
  stSimReply reply;
  reply.wPrinterStatus = kTestPrinterStatus;
  reply.wFiscalStatus = kTestFiscalStatus;
  reply.wReturnCode = kTestReturnCode;
  reply.data = data;
  return reply;
}

// The record a case fills and what must be in it afterwards.
struct stRecordCheck {
  size_t nSize = sizeof(stReply);
  std::function<void(const uint8_t*)> check;
};

template <class R, class F>
stRecordCheck Record(F check) {
  return {sizeof(R), [check](const uint8_t* p) { check(*reinterpret_cast<const R*>(p)); }};
}

inline std::string Text(const char* sz, size_t nSize) { return std::string(sz, strnlen(sz, nSize)); }
#define SLOT_TEXT(r, m) ::norvane::test::Text((r).m, sizeof((r).m))

// One case of a group: the block, the fields the printer must receive, the data fields of the
// canned reply and the record check.
struct stCaseCheck {
  int32_t iCase = 0;
  stTextParams block;
  std::vector<std::string> request;
  std::vector<std::string> reply;
  stRecordCheck record;
  int iResult = 0;
};

inline stTextParams Block(int32_t iSelector, std::initializer_list<const char*> texts = {}) {
  stTextParams block;
  block.iSelector = iSelector;
  int i = 0;
  for (const char* sz : texts) block.apszText[i++] = sz;
  return block;
}

class CCommandTest : public CSimulatedPrinterTest {
 protected:
  void SetUp() override {
    CSimulatedPrinterTest::SetUp();
    ASSERT_EQ(OpenPrinter(), kLinkOk);
  }

  // Runs the command and returns its result.
  template <class P>
  int Run(int32_t iGroup, int32_t iCase, const P* pParams, std::vector<uint8_t>& record) {
    m_sim.ClearTrace();
    m_command.SetGroup(iGroup);
    m_command.SetCode(iCase);
    m_command.SetParams(pParams);
    m_command.SetReply(record.empty() ? nullptr : record.data(), record.size());
    return m_command.iExecute();
  }

  // The fields of the only request received since the last Run.
  std::vector<std::string> OnlyRequest() {
    std::vector<stSimRequest> requests = m_sim.Requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? std::vector<std::string>{} : requests.back().fields;
  }

  // Runs every row of a group's table against the simulator; each record starts filled with
  // bFill (zeros where a case appends to what the record holds).
  void RunTable(int32_t iGroup, const std::vector<stCaseCheck>& cases, uint8_t bFill = 0xEE) {
    for (const stCaseCheck& c : cases) {
      SCOPED_TRACE("group " + std::to_string(iGroup) + " case " + std::to_string(c.iCase));
      m_sim.SetDefaultReply(CannedReply(c.reply));
      std::vector<uint8_t> record(c.record.nSize, bFill);
      EXPECT_EQ(Run(iGroup, c.iCase, &c.block, record), c.iResult);
      std::vector<std::string> fields = OnlyRequest();
      EXPECT_EQ(fields, c.request) << "received " << ShowFields(fields) << "\nexpected "
                                   << ShowFields(c.request);
      stReply words;
      std::memcpy(&words, record.data(), sizeof words);
      EXPECT_EQ(words.wPrinterStatus, kTestPrinterStatus);
      EXPECT_EQ(words.wFiscalStatus, kTestFiscalStatus);
      EXPECT_EQ(words.wReturnCode, kTestReturnCode);
      if (c.record.check) c.record.check(record.data());
    }
  }

  CCommand m_command;
};

}  // namespace norvane::test
