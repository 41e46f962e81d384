// The rename that never replaces: on the POSIX file system and on the in-memory fake alike, an
// existing destination makes it fail with both files as they were.
#include <gtest/gtest.h>

#include <string>

#include "support/fake_env.h"
#include "support/fake_fs.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Writes a file through the environment under test.
void Put(CEnv& env, const std::string& sPath, const std::string& sData) {
  std::unique_ptr<CRawFile> pFile = env.OpenFile(sPath, kOpenWrite | kOpenCreate | kOpenTruncate);
  ASSERT_NE(pFile, nullptr) << sPath;
  ASSERT_EQ(pFile->Write(sData.data(), sData.size()), static_cast<int64_t>(sData.size()));
  pFile->Close();
}

std::string Get(CEnv& env, const std::string& sPath) {
  std::unique_ptr<CRawFile> pFile = env.OpenFile(sPath, kOpenRead);
  if (pFile == nullptr) return "(missing)";
  std::string sData(static_cast<size_t>(pFile->Size()), '\0');
  pFile->Read(sData.data(), sData.size());
  return sData;
}

void CheckNoReplaceRename(CEnv& env) {
  const std::string sRoot = env.Root();
  Put(env, sRoot + "/a.txt", "first");
  Put(env, sRoot + "/b.txt", "second");

  EXPECT_FALSE(env.RenameFileNoReplace(sRoot + "/a.txt", sRoot + "/b.txt"));
  EXPECT_EQ(Get(env, sRoot + "/a.txt"), "first");
  EXPECT_EQ(Get(env, sRoot + "/b.txt"), "second");

  EXPECT_TRUE(env.RenameFileNoReplace(sRoot + "/a.txt", sRoot + "/c.txt"));
  EXPECT_EQ(Get(env, sRoot + "/a.txt"), "(missing)");
  EXPECT_EQ(Get(env, sRoot + "/c.txt"), "first");

  EXPECT_FALSE(env.RenameFileNoReplace(sRoot + "/missing.txt", sRoot + "/d.txt"));
  EXPECT_FALSE(env.Exists(sRoot + "/d.txt"));
  // The replacing rename still replaces.
  EXPECT_TRUE(env.RenameFile(sRoot + "/c.txt", sRoot + "/b.txt"));
  EXPECT_EQ(Get(env, sRoot + "/b.txt"), "first");
}

TEST(RenameNoReplace, PosixFileSystemKeepsAnExistingDestination) {
  CFakeEnv env;
  CheckNoReplaceRename(env);
}

TEST(RenameNoReplace, InMemoryFakeKeepsAnExistingDestination) {
  CFakeFs fs;
  fs.MakeFolders(fs.Root());
  CheckNoReplaceRename(fs);
}

}  // namespace
}  // namespace norvane::test
