// The renaming of an Ato COTEPE file: the two name forms from the printer's serial number and
// clock, the file's own folder, and every refusal leaving the files as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "operations_fixture.h"
#include "support/caller_ways.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class CotepeRenameTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    m_sim.SetReply(0x0402, 0x0000, PrinterData("KV0123456789", "RQ-P59 KX"));
    Connect();
  }
  void Clock(const std::string& sDate, const std::string& sTime) {
    m_sim.SetReply(0x0502, 0x0000, Reply({sDate, sTime}));
  }
  // Writes a file given in the library's path form.
  void Make(const std::string& sPath, const std::string& sData = "ato") {
    const std::string sHost = m_env.Host(sPath);
    MakeFolders(sHost.substr(0, sHost.find_last_of('/')));
    WriteFileBytes(sHost, sData);
  }
  std::string Read(const std::string& sPath) { return ReadFileBytes(m_env.Host(sPath)); }
  bool bExists(const std::string& sPath) { return m_env.Exists(m_env.Host(sPath)); }
};

TEST_F(CotepeRenameTest, TheNewNameFollowsTheFormInTheFilesOwnFolder) {
  struct stCase {
    const char* szFile;
    int iKind;
    int iForm;
    const char* szDate;
    const char* szExpected;
  };
  const stCase kCases[] = {
      {"\\CF\\out\\a.txt", 2, 0, "25122026", "\\CF\\out\\MFD456789_20261225_101500.txt"},
      {"\\CF\\out\\b.txt", 1, 0, "25122026", "\\CF\\out\\MF456789_20261225_101500.txt"},
      {"\\CF\\out\\c.txt", 3, 0, "25122026", "\\CF\\out\\TDM456789_20261225_101500.txt"},
      {"CF/slash/d.txt", 4, 0, "25122026", "CF/slash/456789_20261225_101500.txt"},
      {"bare.txt", 2, 1, "25122026", "KO056789.PCQ"},
      {"\\CF\\out\\e.txt", 2, 1, "05032026", "\\CF\\out\\KO056789.53Q"},
      {"\\CF\\out\\f.txt", 2, 1, "31102035", "\\CF\\out\\KO056789.VAZ"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szFile);
    Clock(c.szDate, "101500");
    Make(c.szFile, c.szFile);
    EXPECT_EQ(App().iConfigRenomeiaAtoCotepe(c.szFile, c.iKind, c.iForm), 0);
    EXPECT_FALSE(bExists(c.szFile));
    EXPECT_EQ(Read(c.szExpected), c.szFile);
  }
  EXPECT_EQ(Requests().back(), "0502/0000") << "the clock read at each call";
}

TEST_F(CotepeRenameTest, ARefusedRenamingLeavesEveryFileAsItWas) {
  Clock("25122026", "101500");
  Make("\\CF\\out\\g.txt", "mine");
  EXPECT_EQ(App().iConfigRenomeiaAtoCotepe("\\CF\\out\\g.txt", 2, 2), 1) << "form 2";
  Make("\\CF\\out\\MFD456789_20261225_101500.txt", "theirs");
  EXPECT_EQ(App().iConfigRenomeiaAtoCotepe("\\CF\\out\\g.txt", 2, 0), 1) << "existing target";
  EXPECT_EQ(Read("\\CF\\out\\MFD456789_20261225_101500.txt"), "theirs");
  Clock("01012036", "101500");
  EXPECT_EQ(App().iConfigRenomeiaAtoCotepe("\\CF\\out\\g.txt", 2, 1), 1)
      << "2036 has no letter in form 1";
  EXPECT_EQ(App().iConfigRenomeiaAtoCotepe("\\CF\\out\\missing.txt", 2, 0), 1);
  EXPECT_EQ(Read("\\CF\\out\\g.txt"), "mine");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(m_env.Host("\\CF\\out"))) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"MFD456789_20261225_101500.txt", "g.txt"}));

  // A clock or printer data that cannot be read, or a serial that is no letters and digits.
  m_sim.SetReply(0x0502, 0x0000, Reply({}, 0x0A01));
  EXPECT_EQ(App().iConfigRenomeiaAtoCotepe("\\CF\\out\\g.txt", 2, 0), 1);
  Clock("25122026", "1015");
  EXPECT_EQ(App().iConfigRenomeiaAtoCotepe("\\CF\\out\\g.txt", 2, 0), 1) << "a short time";
  Clock("25122026", "101500");
  m_env.Advance(60000);  // past the reuse of the printer data
  m_sim.SetReply(0x0402, 0x0000, PrinterData("KV01234/6789", "RQ-P59 KX"));
  EXPECT_EQ(App().iConfigRenomeiaAtoCotepe("\\CF\\out\\g.txt", 2, 0), 1);
  EXPECT_EQ(Read("\\CF\\out\\g.txt"), "mine");
}

// The name given is the file the rename walks to, whole: another user's link at the name, their
// folder or link in place of the user's subfolder, the user's own link at the name and a name
// missing when it is walked (another user's file put there right after) are refused with the
// file's cause (0x0801) and nothing gets the regulatory name; the user's file in the user's
// folder, in a group folder and behind the user's own link to a folder is renamed.
TEST_F(CotepeRenameTest, OnlyTheUsersFileFoundByTheWholeWayGetsTheRegulatoryName) {
  Clock("25122026", "101500");
  const char* szRegulatory = "MFD456789_20261225_101500.txt";
  CFakeEnv outside;
  int iTag = 0;
  auto folderOf = [](const std::string& sName) { return sName.substr(0, sName.rfind('/') + 1); };
  for (const stCallerWayCase& way : CallerWays()) {
    SCOPED_TRACE(way.szName);
    const std::string sName = MakeCallerWay(way.eWay, outside.Root(), std::to_string(++iTag).c_str(), "in_CTP.txt",
                                            "the user's Ato COTEPE", "the other user's Ato COTEPE");
    App().SetStatusAll({});
    EXPECT_EQ(App().iConfigRenomeiaAtoCotepe(sName.c_str(), 2, 0), way.bTaken ? 0 : 1);
    EXPECT_EQ(App().LastStatus().iParamError, way.bTaken ? 0 : 0x0801);
    const std::string sRenamed = folderOf(sName) + szRegulatory;
    EXPECT_EQ(ReadFileBytes(sRenamed), way.bTaken ? "the user's Ato COTEPE" : "");
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(sName)), !way.bTaken);
  }
  const std::string sMissing = outside.Root() + "/late/in_CTP.txt";
  MakeFolders(outside.Root() + "/late");
  CPlantAfterWalkEnv plant(m_env, sMissing, "the other user's Ato COTEPE");
  {
    CScopedEnv scope(&plant);
    EXPECT_EQ(App().iConfigRenomeiaAtoCotepe(sMissing.c_str(), 2, 0), 1);
  }
  EXPECT_EQ(plant.iPlanted(), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0x0801);
  EXPECT_FALSE(std::filesystem::exists(outside.Root() + "/late/" + szRegulatory));
}

}  // namespace
}  // namespace norvane::test
