// The basic-software version, date and time from the fiscal-memory reading, against the printer
// simulator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A reading block as the printer sends it: lines that the command object joins with line feeds.
stSimReply Block(std::vector<std::string> lines, const char* szMore) {
  lines.push_back(szMore);
  return Reply(lines);
}

const std::string kSection = "SOFTWARE B\xB5SICO:";
// The version 8 characters at 29 before the end, the date at 20, 17 and 14, the time at 9, 6, 3.
const std::string kVersionLine = "01.02.03 15/03/2024 10:20:30";

class BasicSoftwareTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    Connect();
    Requests();
  }
};

TEST_F(BasicSoftwareTest, FoundInALaterBlockAndReadOncePerLoad) {
  m_sim.QueueReply(0x0910, 0x0008, Block({"LEITURA DA MEMORIA FISCAL", "CNPJ"}, "S"));
  m_sim.QueueReply(0x0910, 0x000C, Block({kSection, kVersionLine}, "S"));
  char szVersion[9], szDate[9], szTime[7];
  ASSERT_EQ(App().iObterVersaoSWBasico(szVersion, szDate, szTime), 0);
  EXPECT_STREQ(szVersion, "01.02.03");
  EXPECT_STREQ(szDate, "15032024");
  EXPECT_STREQ(szTime, "102030");
  EXPECT_EQ(Requests(), (std::vector<std::string>{"0910/0008", "0910/000C"}));
  ASSERT_EQ(App().iObterVersaoSWBasico(szVersion, szDate, szTime), 0);
  EXPECT_TRUE(Requests().empty()) << "kept for the rest of the load";
}

TEST_F(BasicSoftwareTest, ABlockEndingInVCountsFromOneCharacterEarlier) {
  m_sim.QueueReply(0x0910, 0x0008, Block({kSection, kVersionLine + "V"}, "S"));
  char szVersion[9], szDate[9], szTime[7];
  ASSERT_EQ(App().iObterVersaoSWBasico(szVersion, szDate, szTime), 0);
  EXPECT_STREQ(szVersion, "01.02.03");
  EXPECT_STREQ(szTime, "102030");
}

TEST_F(BasicSoftwareTest, ReadingWithoutTheSectionOrRefusedFailsAndAsksAgainNextTime) {
  m_sim.QueueReply(0x0910, 0x0008, Block({"LEITURA"}, "N"));
  char szVersion[9] = "x", szDate[9] = "x", szTime[7] = "x";
  EXPECT_EQ(App().iObterVersaoSWBasico(szVersion, szDate, szTime), 1);
  EXPECT_STREQ(szVersion, "x") << "outputs untouched";
  EXPECT_FALSE(App().szSoftwareVersion.bRead());
  m_sim.QueueReply(0x0910, 0x0008, Reply({}, 0x0A01));
  EXPECT_EQ(App().iObterVersaoSWBasico(szVersion, szDate, szTime), 1);
  EXPECT_EQ(App().LastStatus().iReturnCode, 0x0A01);
  EXPECT_EQ(App().iObterVersaoSWBasico(nullptr, szDate, szTime), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0101);
}

}  // namespace
}  // namespace norvane::test
