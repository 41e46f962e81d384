// Every family called once through its first exported name, with harmless arguments and then
// with every pointer null, and no printer: no crash, and each family that logs starts its call
// with "HLI" and its logged name.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "exports/export_table_rows.h"
#include "support/app_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr size_t kLargeBuffer = 1100000;  // above the largest documented output (1 MiB)

// The arguments of one call: empty texts, zeros and large zeroed outputs, or nulls. The
// outputs come from buffers kept for the whole sweep and zeroed again for each call, which
// costs far less than mapping fresh ones.
class CHarmlessArguments {
 public:
  explicit CHarmlessArguments(bool bNulls) : m_bNulls(bNulls) {}

  template <class T>
  T Make() {
    if constexpr (std::is_same_v<T, int>) {
      return 0;
    } else if constexpr (std::is_same_v<T, const char*>) {
      return m_bNulls ? nullptr : "";
    } else if constexpr (std::is_same_v<T, void*>) {
      return nullptr;
    } else {
      static_assert(std::is_pointer_v<T>);
      if (m_bNulls) return nullptr;
      std::deque<std::vector<char>>& pool = Pool();
      if (m_nUsed == pool.size()) pool.emplace_back(kLargeBuffer, '\0');
      std::vector<char>& buffer = pool[m_nUsed++];
      std::memset(buffer.data(), 0, buffer.size());
      return reinterpret_cast<T>(buffer.data());
    }
  }

 private:
  static std::deque<std::vector<char>>& Pool() {
    static std::deque<std::vector<char>> pool;
    return pool;
  }

  bool m_bNulls;
  size_t m_nUsed = 0;
};

template <class... A>
int CallHarmlessly(int (*pfnExport)(A...), bool bNulls) {
  CHarmlessArguments arguments(bNulls);
  return pfnExport(arguments.Make<A>()...);
}

struct stSweepRow {
  const char* szNames;
  const char* szLogged;
  const char* szFrame;
  int (*pfnCall)(bool bNulls);
};

#define NV_FIRST_(first, ...) first
#define NV_FIRST(list) NV_FIRST_ list
#define SECTION(...)
#define FAMILY(names, logged, frame, params, arguments, result, emptied, operation, sizes) \
  stSweepRow{#names, logged, #frame,                                                      \
             [](bool bNulls) { return CallHarmlessly(&NV_FIRST(names), bNulls); }},

const stSweepRow kSweep[] = {
#include "frame/exports/export_table.def"
};

#undef SECTION
#undef FAMILY

class SweepTest : public ::testing::Test {
 protected:
  SweepTest() {
    m_fx.Env().SetLocalTime(2024, 3, 13, 9, 5, 7);
    m_pApp = &m_fx.Load();
  }
  void LogOn() { ASSERT_EQ(m_pApp->iSetupLog("Logs", 1000, true, "x"), 0); }

  // The lines the call added to the day log, without their time prefix.
  std::vector<std::string> LinesSince(size_t nBefore) {
    std::string sLog = m_fx.DayLog();
    std::vector<std::string> lines;
    size_t nPos = std::min(nBefore, sLog.size());
    while (nPos < sLog.size()) {
      size_t nEnd = sLog.find("\r\n", nPos);
      if (nEnd == std::string::npos) nEnd = sLog.size();
      lines.push_back(sLog.substr(nPos + 10, nEnd - nPos - 10));
      nPos = nEnd + 2;
    }
    return lines;
  }

  void Sweep(bool bNulls) {
    for (const stSweepRow& row : kSweep) {
      SCOPED_TRACE(row.szNames);
      LogOn();
      size_t nBefore = m_fx.DayLog().size();
      row.pfnCall(bNulls);
      std::vector<std::string> lines = LinesSince(nBefore);
      std::string sFrame = row.szFrame;
      if (row.szLogged[0] != '\0' && (sFrame.rfind("Late", 0) != 0 || m_pApp->bFirstCommand == 0)) {
        ASSERT_FALSE(lines.empty()) << "nothing logged";
        size_t nName = sFrame == "BufferLineFirstFrame" ? 1 : 0;
        ASSERT_GT(lines.size(), nName);
        EXPECT_EQ(lines[nName], std::string("HLI ") + row.szLogged);
      } else if (!bFrameLogsName(sFrame)) {
        // The frame writes nothing; an operation may still log why it failed.
        for (const std::string& sLine : lines) {
          EXPECT_NE(sLine.rfind("HLI ", 0), 0u) << sLine;
          EXPECT_NE(sLine.rfind("HLO ", 0), 0u) << sLine;
        }
      }
    }
  }

  CAppFixture m_fx;
  CNorvaneApp* m_pApp;
};

TEST_F(SweepTest, EveryFamilyTakesHarmlessArgumentsWithoutAPrinter) {
  m_pApp->bFirstCommand = 0;  // past the printer set-up, so that every begin step passes
  Sweep(false);
}

TEST_F(SweepTest, EveryFamilyTakesNullPointersWithoutAPrinter) {
  m_pApp->bFirstCommand = 0;
  Sweep(true);
}

TEST_F(SweepTest, EveryFamilySurvivesTheFirstCallFailingItsPrinterSetUp) {
  // CAT52 is on after load and no printer answers its serial number: every full begin fails.
  Sweep(false);
  Sweep(true);
}

}  // namespace
}  // namespace norvane::test
