// A detail tape the printer splits over three files takes the three names as one set: none is
// named before all three are whole, a name that cannot be given (a folder, a link) refuses the
// three before any is named, and a rename that fails in the moment of naming leaves whole files
// at every name without removing an earlier one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/env.h"
#include "qrt/qrt_download_fixture.h"
#include "support/forwarding_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr uint8_t kTapeCode = 0x68;
const std::vector<std::string> kTapeNames = {"tape_0.MFD", "tape_1.MFD", "tape_2.MFD"};

// The host file layer whose n-th rename onto a name of the tape fails, nothing renamed.
class CRefusedRenameEnv : public CForwardingEnv {
 public:
  CRefusedRenameEnv(CEnv& inner, std::vector<std::string> names, int iRefused)
      : CForwardingEnv(inner), m_names(std::move(names)), m_iRefused(iRefused) {}
  bool RenameFile(const std::string& sFrom, const std::string& sTo) override {
    for (const std::string& sName : m_names) {
      if (sTo == sName && ++m_iSeen == m_iRefused) return false;
    }
    return Inner().RenameFile(sFrom, sTo);
  }

 private:
  std::vector<std::string> m_names;
  int m_iRefused;
  int m_iSeen = 0;
};

class SplitTapeNamingTest : public CQrtDownloadTest {
 protected:
  void SetUp() override {
    CQrtDownloadTest::SetUp();
    Reductions({"01032024", "03032024"});
    // One block that marks a large memory: the first file takes it, the other two stay empty.
    m_sim.SetQrtReply(kTapeCode, DataBlock("head8"));
    for (size_t i = 0; i < kTapeNames.size(); ++i) {
      WriteFileBytes(m_env.Host(Path(kTapeNames[i])), "earlier " + std::to_string(i));
    }
  }
  int Download() { return App().iQrtObterBinarioMFD(2, "1", "2", Path("tape.bin").c_str()); }
  // What the download folder holds: a file's bytes, or what else stands at its name.
  std::map<std::string, std::string> Folder() {
    std::map<std::string, std::string> files;
    for (const std::string& sName : Files()) {
      const std::string sHost = m_env.Host(Path(sName));
      stNameInfo info;
      Env()->LookAtName(sHost, info);
      files[sName] = info.bRegular ? ReadFileBytes(sHost) : info.bFolder ? "<folder>" : "<link>";
    }
    return files;
  }
};

TEST_F(SplitTapeNamingTest, TheThreeFilesTakeTheirNamesTogether) {
  ASSERT_EQ(Download(), 0);
  EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"tape_0.MFD", "head8"}, {"tape_1.MFD", ""}, {"tape_2.MFD", ""}}));
}

TEST_F(SplitTapeNamingTest, AFolderOrALinkAtAnyNameRefusesTheThreeBeforeAnyIsNamed) {
  const std::string sVictim = m_env.Host("\\victim.bin");
  for (const std::string& sBlocked : kTapeNames) {
    for (const bool bLink : {false, true}) {
      SCOPED_TRACE(sBlocked + (bLink ? ", a link" : ", a folder"));
      WriteFileBytes(sVictim, "the victim's own");
      for (size_t i = 0; i < kTapeNames.size(); ++i) {
        const std::string sHost = m_env.Host(Path(kTapeNames[i]));
        std::filesystem::remove_all(sHost);
        if (kTapeNames[i] != sBlocked) {
          WriteFileBytes(sHost, "earlier " + std::to_string(i));
        } else if (bLink) {
          ASSERT_EQ(::symlink(sVictim.c_str(), sHost.c_str()), 0);
        } else {
          MakeFolders(sHost + "/inside");
        }
      }
      const std::map<std::string, std::string> before = Folder();
      EXPECT_EQ(Download(), 1);
      EXPECT_EQ(Status().iParamError, 0x0804);
      EXPECT_EQ(Folder(), before) << "every earlier file as it was, no temporary left";
      EXPECT_EQ(ReadFileBytes(sVictim), "the victim's own");
    }
  }
}

// A rename refused in the moment of naming (the second or the third): every name still holds a
// whole file, the new one or the earlier one, and none of the earlier files is removed.
TEST_F(SplitTapeNamingTest, ARenameThatFailsInTheMomentOfNamingLosesNoFile) {
  std::vector<std::string> hosts;
  for (const std::string& sName : kTapeNames) hosts.push_back(m_env.Host(Path(sName)));
  const std::vector<std::string> kNew = {"head8", "", ""};
  for (const int iRefused : {2, 3}) {
    SCOPED_TRACE("rename " + std::to_string(iRefused) + " refused");
    for (size_t i = 0; i < hosts.size(); ++i) WriteFileBytes(hosts[i], "earlier " + std::to_string(i));
    int iResult = 0;
    {
      CRefusedRenameEnv refusing(m_env, hosts, iRefused);
      CScopedEnv scope(&refusing);
      iResult = Download();
    }
    EXPECT_EQ(iResult, 1);
    EXPECT_EQ(Status().iParamError, 0x0804);
    const std::map<std::string, std::string> found = Folder();
    EXPECT_EQ(found.size(), kTapeNames.size()) << "no temporary left, no name emptied";
    for (size_t i = 0; i < kTapeNames.size(); ++i) {
      const auto it = found.find(kTapeNames[i]);
      ASSERT_NE(it, found.end()) << kTapeNames[i];
      EXPECT_TRUE(it->second == kNew[i] || it->second == "earlier " + std::to_string(i))
          << kTapeNames[i] << " holds " << it->second;
    }
  }
}

}  // namespace
}  // namespace norvane::test
