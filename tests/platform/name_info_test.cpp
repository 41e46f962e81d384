// What stands at a name itself, and a file opened only when it is a regular file: a link is
// never followed, a FIFO is never waited on, and what is read is the object the answer was
// about even when the name changes hands after the open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/fake_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

TEST(NameInfo, ANameIsLookedAtAndOpenedNeverThroughALink) {
  CFakeEnv env;
  const std::string sRoot = env.Root();
  WriteFileBytes(sRoot + "/plain", "plain");
  WriteFileBytes(sRoot + "/linked", "linked");
  ASSERT_EQ(::link((sRoot + "/linked").c_str(), (sRoot + "/second name").c_str()), 0);
  ASSERT_EQ(::symlink((sRoot + "/plain").c_str(), (sRoot + "/symlink").c_str()), 0);
  ASSERT_EQ(::mkfifo((sRoot + "/fifo").c_str(), 0600), 0);
  MakeFolders(sRoot + "/folder");
  const struct {
    const char* szName;
    bool bThere, bRegular, bFolder, bOpened;
    uint64_t qwLinks;
  } cases[] = {
      {"plain", true, true, false, true, 1},     {"linked", true, true, false, true, 2},
      {"symlink", true, false, false, false, 1}, {"fifo", true, false, false, false, 1},
      {"folder", true, false, true, false, 2},   {"missing", false, false, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szName);
    const std::string sPath = sRoot + "/" + c.szName;
    stNameInfo looked, opened;
    EXPECT_EQ(env.LookAtName(sPath, looked), c.bThere);
    EXPECT_EQ(looked.bRegular, c.bRegular);
    EXPECT_EQ(looked.bFolder, c.bFolder);
    EXPECT_EQ(looked.qwLinks, c.qwLinks);
    EXPECT_EQ(looked.bOwn, c.bThere);
    std::unique_ptr<CRawFile> pFile = env.OpenNoFollow(sPath, opened);
    EXPECT_EQ(pFile != nullptr, c.bOpened);
    EXPECT_EQ(opened.qwInode, looked.qwInode) << "what was found, opened or not";
  }
}

TEST(NameInfo, WhatIsReadIsTheObjectOpenedWhateverTheNameHoldsSince) {
  CFakeEnv env;
  const std::string sPath = env.Root() + "/record";
  WriteFileBytes(sPath, "checked");
  stNameInfo info;
  std::unique_ptr<CRawFile> pFile = env.OpenNoFollow(sPath, info);
  ASSERT_NE(pFile, nullptr);
  WriteFileBytes(sPath + ".other", "swapped in");
  ASSERT_EQ(::rename((sPath + ".other").c_str(), sPath.c_str()), 0);
  char ab[16] = {};
  EXPECT_EQ(pFile->Read(ab, sizeof ab), 7);
  EXPECT_EQ(std::string(ab), "checked");
  stNameInfo now;
  ASSERT_TRUE(env.LookAtName(sPath, now));
  EXPECT_NE(now.qwInode, info.qwInode);
}

}  // namespace
}  // namespace norvane::test
