// A run's record-by-record oddities reach the log once a kind, with how many times they were met
// and the dump offset of the first, when the run's outermost tally ends.
#include <gtest/gtest.h>

#include <string>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "support/fake_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::CFakeEnv;
using test::CScopedEnv;
using test::ReadFileBytes;

class LibraryLogOddityTest : public ::testing::Test {
 protected:
  LibraryLogOddityTest() : m_scope(&m_env) {
    m_env.SetLocalTime(2024, 3, 13, 9, 5, 7);
    test::MakeFolders(m_env.Host("\\log\\"));
    EXPECT_TRUE(m_log.bOpen("\\log\\"));
    SetLibraryLog(&m_log, &m_bMode);
  }
  ~LibraryLogOddityTest() override { SetLibraryLog(nullptr, nullptr); }

  std::string Log() const { return ReadFileBytes(m_env.Host(m_log.DayFilePath())); }
  static size_t Count(const std::string& sText, const std::string& sWhat) {
    size_t n = 0;
    for (size_t nAt = sText.find(sWhat); nAt != std::string::npos; nAt = sText.find(sWhat, nAt + 1)) ++n;
    return n;
  }

  CFakeEnv m_env;
  CScopedEnv m_scope;
  CLogFile m_log;
  uint8_t m_bMode = 1;
};

void Letter(unsigned uCode) { LibraryLogOddity("letra %u em branco", uCode); }
void Item(int iItem) { LibraryLogOddity("item %d sem taxa", iItem); }

TEST_F(LibraryLogOddityTest, EachKindIsWrittenOnceWithItsCountAndFirstPlaceWhenTheOutermostTallyEnds) {
  {
    CLogOddityTally run;
    {
      CLogOddityTally inner;  // a reader's run inside a generator's
      for (int i = 0; i < 1000; ++i) {
        NoteLogOddityPlace(0x100 + i);
        Letter(32 + static_cast<unsigned>(i % 2));
        if (i >= 500) Item(i);
      }
    }
    EXPECT_EQ(Count(Log(), "letra"), 0u) << "the inner tally's end writes nothing";
    NoteLogOddityPlace(0x9000);
    LibraryLogOddity("uma vez %d", 7);
  }
  const std::string sLog = Log();
  EXPECT_EQ(Count(sLog, "letra"), 1u) << sLog;
  EXPECT_NE(sLog.find("letra 32 em branco (1000 vezes nesta execu\xE7\xE3o; a primeira na posi\xE7\xE3o 0x00000100)"),
            std::string::npos)
      << sLog;
  EXPECT_NE(sLog.find("item 500 sem taxa (500 vezes nesta execu\xE7\xE3o; a primeira na posi\xE7\xE3o 0x000002F4)"),
            std::string::npos)
      << sLog;
  EXPECT_NE(sLog.find("uma vez 7 (posi\xE7\xE3o 0x00009000)"), std::string::npos) << sLog;
  // A new run counts afresh.
  {
    CLogOddityTally run;
    Letter(40);
  }
  EXPECT_NE(Log().find("letra 40 em branco\r\n"), std::string::npos) << Log();
}

TEST_F(LibraryLogOddityTest, WithoutATallyEachLineIsWrittenAtOnceAndWithTheLogOffNothingIsKept) {
  Letter(33);
  Letter(34);
  EXPECT_EQ(Count(Log(), "em branco"), 2u);
  m_bMode = 0;
  {
    CLogOddityTally run;
    Item(1);
    m_bMode = 1;  // switched on before the run ends: what met the log off was never counted
  }
  EXPECT_EQ(Count(Log(), "sem taxa"), 0u);
  EndLogOddityTally();  // an end without its begin does nothing
  Item(2);
  EXPECT_EQ(Count(Log(), "item 2 sem taxa"), 1u);
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane
