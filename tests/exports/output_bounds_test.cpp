// Every family of the export table called with each output exactly its documented minimum
// size and unterminated, with no printer and with a printer that refuses every command:
// nothing past an output is written (guard bytes) or read (the sanitizer build, and the log,
// which would show the guard bytes).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "exports/export_arguments.h"
#include "exports/fake_line_app_fixture.h"
#include "frame/norvane_app.h"
#include "sim/link_harness.h"
#include "sim/sim_printer.h"
#include "support/fake_serial.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class OutputBoundsTest : public FakeLineAppTest {
 protected:
  std::string DayLog() {
    char szName[32];
    std::snprintf(szName, sizeof szName, "kolog_%02d.txt", m_env.Now().iDay);
    return ReadFileBytes(m_env.Host(std::string("\\CF\\Logs\\") + szName));
  }

  // Calls every family once; bPrinter reopens the port before each, as a family may close it.
  void CallEveryFamily(bool bPrinter) {
    for (const stExportFamily& family : ExportFamilies()) {
      SCOPED_TRACE(family.szNames);
      ASSERT_EQ(m_pApp->iSetupLog("Logs", 1000, true, "x"), 0);
      if (bPrinter) m_pApp->iOpenPort(1, 9600, "n", 8, 1);
      const size_t nLogBefore = DayLog().size();
      CExportArguments arguments(family.szParams, family.szSizes, [] { return 0; },
                                 [] { return std::string(); });
      family.pfnCall(arguments);
      EXPECT_TRUE(arguments.Undocumented().empty()) << "an output without a documented size";
      EXPECT_TRUE(arguments.bGuardsIntact()) << "written past an output";
      const std::string sLog = DayLog();
      const std::string sNew = sLog.substr(std::min(nLogBefore, sLog.size()));
      EXPECT_EQ(sNew.find(CGuardedBuffer::kGuardByte), std::string::npos)
          << "read past an output:\n"
          << sNew;
    }
  }
};

TEST_F(OutputBoundsTest, NoFamilyReadsOrWritesPastItsOutputsWithoutAPrinter) {
  CallEveryFamily(false);
}

TEST_F(OutputBoundsTest, NoFamilyReadsOrWritesPastItsOutputsWhenThePrinterRefuses) {
  stSimReply refusal;
  refusal.wReturnCode = 0x0A01;
  m_printer.SetDefaultReply(refusal);
  CallEveryFamily(true);
}

TEST(DocumentedSizes, TheTableSizeTextsReadAsSizes) {
  auto sizes = DocumentedSizes(
      "szVersion, szDate: at least 9 bytes each; szTime: at least 7 bytes; szReply: iReplySize "
      "bytes; szState: at least 57 bytes, holding a text");
  EXPECT_EQ(sizes["szVersion"].nBytes, 9u);
  EXPECT_EQ(sizes["szDate"].nBytes, 9u);
  EXPECT_EQ(sizes["szTime"].nBytes, 7u);
  EXPECT_EQ(sizes["szReply"].sSizeArgument, "iReplySize");
  EXPECT_TRUE(sizes["szState"].bHoldsText);
  EXPECT_FALSE(sizes["szTime"].bHoldsText);
  auto each = DocumentedSizes("szA: at least 3 bytes; szB: at least 9 bytes; each holding a text");
  EXPECT_TRUE(each["szA"].bHoldsText);
  EXPECT_TRUE(each["szB"].bHoldsText);
  EXPECT_EQ(ParameterNames("(const char* szA, unsigned int* puB, int iC)"),
            (std::vector<std::string>{"szA", "puB", "iC"}));
  EXPECT_EQ(ParameterNames("(void)"), (std::vector<std::string>{"void"}));
}

}  // namespace
}  // namespace norvane::test
