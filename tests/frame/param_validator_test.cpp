#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/param_validator.h"
#include "platform/run_folder.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/forwarding_env.h"
#include "writers/writer_output.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

struct ValidatorCase {
  const char* szName;
  int iArg;
  const char* szText;  // null: a null pointer
  unsigned uFlags;
  int iResult;
  int iErrorCode;
  const char* szNormalised;  // what the operation sees afterwards (null: unchanged pointer)
};

TEST(ParamValidator, ChecksInFlagOrderAndNormalisesDatesAndTimes) {
  const ValidatorCase cases[] = {
      {"null with 0x01", 1, nullptr, 0x01, 1, 257, nullptr},
      {"null with 0x20", 1, nullptr, 0x20, 1, 1537, nullptr},
      {"empty with 0x20", 2, "", 0x20, 1, 6 * 256 + 2, nullptr},
      {"empty date allowed", 3, "", 0x08, 0, 0, nullptr},
      {"six-digit date grows", 3, "150398", 0x08, 0, 0, "15032098"},
      {"31 February 2098", 3, "310298", 0x08, 1, 515, nullptr},
      {"slashed date", 1, "29/02/2024", 0x03, 0, 0, "29022024"},
      {"29 February 2100", 1, "29022100", 0x02, 1, 513, nullptr},
      {"null date", 4, nullptr, 0x02, 1, 516, nullptr},
      {"time with colons", 2, "23:59:59", 0x04, 0, 0, "235959"},
      {"hour 24", 2, "240000", 0x04, 1, 3 * 256 + 2, nullptr},
      {"empty time allowed", 2, "", 0x10, 0, 0, nullptr},
      {"time already normal", 2, "120000", 0x10, 0, 0, nullptr},
      {"not null passes, then empty fails", 5, "", 0x21, 1, 6 * 256 + 5, nullptr},
  };
  for (const auto& c : cases) {
    CParamValidator validator;
    validator.Clear();
    const char* psz = c.szText;
    EXPECT_EQ(validator.iCheck(c.iArg, psz, 0, c.uFlags, 255), c.iResult) << c.szName;
    EXPECT_EQ(validator.iErrorCode(), c.iErrorCode) << c.szName;
    if (c.szNormalised) {
      EXPECT_STREQ(psz, c.szNormalised) << c.szName;
      EXPECT_NE(psz, c.szText) << c.szName << ": the caller's text must not be rewritten";
    } else {
      EXPECT_EQ(psz, c.szText) << c.szName;
    }
  }
}

TEST(ParamValidator, LongTextPassesBecauseTheMaximumIsNotTested) {
  CParamValidator validator;
  std::string sLong(300, 'a');
  const char* psz = sLong.c_str();
  EXPECT_EQ(validator.iCheck(1, psz, 0, 0x21, 255), 0);
}

// A file name is judged by looking at it: nothing there or this user's regular file passes, in a
// folder that takes a new file; anything else is refused at once (class 8), a FIFO or a link to
// one never opened (each case runs in a child an alarm ends, so a check that blocked fails). The
// name is never created and nothing is left beside it; what stood there stays as it was. The
// names stand outside the root, as in a folder the caller shares with other users.
TEST(ParamValidator, AFileNameIsJudgedWithoutOpeningOrCreatingIt) {
  test::CFakeEnv env;
  test::CScopedEnv scope(&env);
  char szShared[] = "/tmp/norvane-shared-XXXXXX";
  ASSERT_NE(::mkdtemp(szShared), nullptr);
  const std::string sOut = szShared;
  test::WriteFileBytes(sOut + "/own.txt", "the user's own");
  test::WriteFileBytes(sOut + "/blocker", "a file where a folder should be");
  struct stCase {
    const char* szWhat;
    std::function<void(const std::string&)> plant;  // at the name
    std::string sName;
    int iResult;
  };
  const auto fifo = [](const std::string& s) { ASSERT_EQ(::mkfifo(s.c_str(), 0600), 0); };
  const stCase kCases[] = {
      {"nothing there", nullptr, sOut + "/p_ESP.txt", 0},
      {"this user's file", [](const std::string& s) { test::WriteFileBytes(s, "earlier"); }, sOut + "/p_ESP.txt", 0},
      {"a FIFO", fifo, sOut + "/p_ESP.txt", 1},
      {"a link to a FIFO",
       [&](const std::string& s) {
         fifo(sOut + "/pipe");
         ASSERT_EQ(::symlink((sOut + "/pipe").c_str(), s.c_str()), 0);
       },
       sOut + "/mf.bin", 1},
      {"a link to this user's file",
       [&](const std::string& s) { ASSERT_EQ(::symlink((sOut + "/own.txt").c_str(), s.c_str()), 0); },
       sOut + "/mf.bin", 1},
      {"a link to a device", [](const std::string& s) { ASSERT_EQ(::symlink("/dev/zero", s.c_str()), 0); },
       sOut + "/mf.bin", 1},
      {"a dangling link", [](const std::string& s) { ASSERT_EQ(::symlink("/nonexistent/x", s.c_str()), 0); },
       sOut + "/mfd.bin", 1},
      {"a folder", [](const std::string& s) { ASSERT_EQ(::mkdir(s.c_str(), 0700), 0); }, sOut + "/mfd.bin", 1},
      {"a missing folder", nullptr, sOut + "/none/mf.bin", 1},
      {"a file on the way", nullptr, sOut + "/blocker/mf.bin", 1},
      {"an empty name", nullptr, "", 1},
  };
  const std::vector<std::string> kKept = {"blocker", "own.txt"};
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    const std::string& sHost = c.sName;
    if (c.plant) c.plant(sHost);
    struct stat before {};
    const bool bStood = !sHost.empty() && ::lstat(sHost.c_str(), &before) == 0;
    std::vector<stFolderEntry> beforeEntries;
    env.ListFolder(sOut, beforeEntries);
    const int iChild = test::RunGuarded([&] {
      CParamValidator validator;
      const char* psz = c.sName.c_str();
      const int iResult = validator.iCheck(3, psz, 0, 0x40, 255);
      return iResult == 0 ? (validator.iErrorCode() == 0 ? 0 : 2) : (validator.iErrorCode() == 8 * 256 + 3 ? 1 : 3);
    });
    EXPECT_EQ(iChild, c.iResult) << "-1: the check blocked";
    struct stat after {};
    if (bStood) {
      ASSERT_EQ(::lstat(sHost.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode, before.st_mode);
    } else if (!sHost.empty()) {
      EXPECT_NE(::lstat(sHost.c_str(), &after), 0) << "the name is never created";
    }
    std::vector<stFolderEntry> afterEntries;
    env.ListFolder(sOut, afterEntries);
    EXPECT_EQ(afterEntries.size(), beforeEntries.size()) << "nothing left beside it";
    EXPECT_EQ(test::ReadFileBytes(sOut + "/own.txt"), "the user's own");
    for (const stFolderEntry& entry : afterEntries) {
      if (std::find(kKept.begin(), kKept.end(), entry.sName) != kKept.end()) continue;
      const std::string sEntry = sOut + "/" + entry.sName;
      if (entry.bIsFolder) {
        ::rmdir(sEntry.c_str());
      } else {
        std::remove(sEntry.c_str());
      }
    }
  }
  std::remove((sOut + "/own.txt").c_str());
  std::remove((sOut + "/blocker").c_str());
  ::rmdir(sOut.c_str());
}

// The cause a refusal is logged with: a missing folder, a read-only file system and a full disk
// each their own.
class CCreateFailsEnv : public test::CForwardingEnv {
 public:
  CCreateFailsEnv(CEnv& inner, int iError) : CForwardingEnv(inner), m_iError(iError) {}
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
    if ((iFlags & kOpenCreate) != 0) {
      errno = m_iError;
      return nullptr;
    }
    return CForwardingEnv::OpenFile(sPath, iFlags, uMode);
  }

 private:
  int m_iError;
};

// The file layer with one name shown as another user's file.
class COtherUsersFileEnv : public test::CForwardingEnv {
 public:
  COtherUsersFileEnv(CEnv& inner, std::string sHost) : CForwardingEnv(inner), m_sHost(std::move(sHost)) {}
  bool LookAtName(const std::string& sPath, stNameInfo& info) override {
    const bool bFound = Inner().LookAtName(sPath, info);
    if (sPath == m_sHost) info.bOwn = false;
    return bFound;
  }

 private:
  std::string m_sHost;
};

TEST(ParamValidator, EachRefusalOfAnOutputNameHasItsCause) {
  test::CFakeEnv fake;
  test::MakeFolders(fake.Host("\\out"));
  const struct {
    int iError;  // of a file created in the folder; 0: none
    const char* szName;
    int iFault;
    const char* szCause;
  } kCases[] = {
      {0, "\\none\\mf.bin", ENOENT, "pasta inexistente"},
      {EROFS, "\\out\\mf.bin", EROFS, "sistema de arquivos somente leitura"},
      {ENOSPC, "\\out\\mf.bin", ENOSPC, "disco cheio"},
      {EACCES, "\\out\\mf.bin", EACCES, "sem permiss\xE3o para criar arquivos na pasta"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.szCause);
    CCreateFailsEnv failing(fake, c.iError);
    test::CScopedEnv scope(c.iError != 0 ? static_cast<CEnv*>(&failing) : &fake);
    const int iFault = iCheckOutputName(fake.Host(c.szName));
    EXPECT_EQ(iFault, c.iFault);
    EXPECT_EQ(OutputNameCause(iFault), c.szCause);
  }
  test::CScopedEnv scope(&fake);
  ASSERT_EQ(::mkfifo(fake.Host("\\out\\p_ESP.txt").c_str(), 0600), 0);
  EXPECT_EQ(iCheckOutputName(fake.Host("\\out\\p_ESP.txt")), kOutputNameTaken);
  EXPECT_NE(OutputNameCause(kOutputNameTaken).find("FIFO"), std::string::npos);
  // Another user's regular file, as the file layer shows one where no second user exists.
  test::WriteFileBytes(fake.Host("\\out\\mf.bin"), "theirs");
  COtherUsersFileEnv others(fake, fake.Host("\\out\\mf.bin"));
  test::CScopedEnv otherScope(&others);
  EXPECT_EQ(iCheckOutputName(fake.Host("\\out\\mf.bin")), kOutputNameTaken);
  EXPECT_EQ(test::ReadFileBytes(fake.Host("\\out\\mf.bin")), "theirs");
}

// A kill at any step of the check leaves no file under the final name (at most a temporary of
// the output's naming, which the next run of that name removes).
TEST(ParamValidator, AKillAtAnyStepOfTheCheckLeavesTheFinalNameFree) {
  const std::string sName = "\\out\\p_ESP.txt";
  int64_t llSteps = 0;
  {
    test::CFakeFs fs;
    fs.MakeFolders(fs.Host("\\out"));
    test::CScopedEnv scope(&fs);
    const int64_t llFrom = fs.Events();
    CParamValidator validator;
    const char* psz = sName.c_str();
    ASSERT_EQ(validator.iCheck(1, psz, 0, 0x40, 255), 0);
    llSteps = fs.Events() - llFrom;
    EXPECT_EQ(fs.Files(fs.Host("\\out")), std::vector<std::string>{});
    EXPECT_EQ(fs.EventTrace().find("create " + fs.Host(sName) + "\n"), std::string::npos) << fs.EventTrace();
  }
  ASSERT_GT(llSteps, 0);
  for (int64_t llCut = 0; llCut <= llSteps; ++llCut) {
    SCOPED_TRACE("killed after step " + std::to_string(llCut));
    test::CFakeFs fs;
    fs.MakeFolders(fs.Host("\\out"));
    test::CScopedEnv scope(&fs);
    fs.CutPowerAfter(fs.Events() + llCut);
    CParamValidator validator;
    const char* psz = sName.c_str();
    validator.iCheck(1, psz, 0, 0x40, 255);
    fs.Restart(test::ePowerCut::kTornLastWrite, 1);
    EXPECT_FALSE(fs.Exists(fs.Host(sName)));
    RemoveDeadSiblings(fs.Host(sName), kOutputTempSuffix);
    EXPECT_EQ(fs.Files(fs.Host("\\out")), std::vector<std::string>{}) << "a temporary left goes with the next run";
  }
}

// Where the file cannot be read (a write-only output, say), the check never opens it and never
// removes it: an earlier output under that name stays byte for byte.
class CUnreadableEnv : public test::CForwardingEnv {
 public:
  CUnreadableEnv(CEnv& inner, std::string sUnreadable)
      : CForwardingEnv(inner), m_sUnreadable(std::move(sUnreadable)) {}
  std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
    if (sPath == m_sUnreadable && (iFlags & kOpenWrite) == 0) return nullptr;
    return CForwardingEnv::OpenFile(sPath, iFlags, uMode);
  }

 private:
  std::string m_sUnreadable;
};

TEST(ParamValidator, AnExistingFileTheCheckCannotReadStays) {
  test::CFakeEnv fake;
  CUnreadableEnv env(fake, fake.Host("\\earlier_CTP.txt"));
  test::CScopedEnv scope(&env);
  test::WriteFileBytes(fake.Host("\\earlier_CTP.txt"), "earlier output");
  CParamValidator validator;
  const char* psz = "\\earlier_CTP.txt";
  EXPECT_EQ(validator.iCheck(7, psz, 0, 0x40, 255), 0);
  EXPECT_EQ(test::ReadFileBytes(fake.Host("\\earlier_CTP.txt")), "earlier output");
}

}  // namespace
}  // namespace norvane
