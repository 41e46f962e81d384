/*
 * Checks how a path in the caller's spelling becomes a host path under a root, and what becomes of
 * one whose ".." steps climb above it. The tables feed TranslatePath the fixed root "/r" and
 * compare strings. The last test goes through HostPath with a fake environment in scope and hands
 * the refused result to the calls that make folders and files. The refusal reporter is shared
 * state, so the test that installs it also removes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/paths.h"
#include "support/fake_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

struct PathCase {
  const char* szIn;
  const char* szOut;
};

TEST(PathTranslation, OriginalPathsLandUnderTheRoot) {
  const PathCase cases[] = {
      {"\\CF\\Korva\\Norvane\\DataFiles\\", "/r/CF/Korva/Norvane/DataFiles/"},
      {"\\Norvane.xml", "/r/Norvane.xml"},
      {"X:\\a", "/r/X/a"},
      {"c:\\dir\\f.txt", "/r/c/dir/f.txt"},
      {"\\CF\\\\Korva\\\\\\x", "/r/CF/Korva/x"},
      {"/tmp/host/file", "/tmp/host/file"},
      {"//tmp//host", "/tmp/host"},
      {"relative.txt", "/r/relative.txt"},
      {".\\x", "/r/x"},
      {"", "/r/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranslatePath(c.szIn, "/r"), c.szOut) << c.szIn;
  }
}

TEST(PathTranslation, DotsBelowTheRootResolveWithoutLeavingIt) {
  // A drive letter counts as a folder level: in "C:\..\x" the ".." takes back "C" and leaves
  // "/r/x", while a second ".." would climb out.
  const PathCase cases[] = {
      {"\\CF\\Korva\\..\\x.txt", "/r/CF/x.txt"},
      {"\\CF\\.\\Korva\\.\\", "/r/CF/Korva/"},
      {"\\CF\\Korva\\..", "/r/CF/"},
      {"\\CF\\..\\", "/r/"},
      {"\\CF\\..", "/r/"},
      {"C:\\..\\x", "/r/x"},
      {"C:\\dir\\..\\..\\CF\\y", "/r/CF/y"},
      {"a\\..\\b", "/r/b"},
      {".\\.\\x", "/r/x"},
      {"\\CF\\a..b\\...\\", "/r/CF/a..b/.../"},
      {"\\CF/Korva\\../x", "/r/CF/x"},
      // A host path is the caller's own: kept as given.
      {"/tmp/a/../b", "/tmp/a/../b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranslatePath(c.szIn, "/r"), c.szOut) << c.szIn;
  }
}

std::vector<std::string> g_refusedPathsSeen;
// The reporter is a plain function pointer and can capture nothing, hence the global list; the
// view is copied into a string of its own.
void RecordRefusedPath(std::string_view sPath) { g_refusedPathsSeen.emplace_back(sPath); }

TEST(PathTranslation, PathsClimbingAboveTheRootAreRefusedAndReported) {
  g_refusedPathsSeen.clear();
  SetPathRefusalReporter(&RecordRefusedPath);
  // Depth is judged at each step, not at the end: "\CF\Korva\..\..\..\CF\x" is refused although it
  // comes back down into CF.
  const char* const refused[] = {
      "\\..\\x",
      "\\CF\\..\\..\\..\\..\\tmp\\x\\",
      "..\\x",
      "..",
      "C:\\..\\..\\x",
      "\\CF\\Korva\\..\\..\\..\\CF\\x",
      ".\\..\\etc\\passwd",
      "\\CF/../../x",
  };
  for (const char* szPath : refused) {
    std::string sHost = TranslatePath(szPath, "/r");
    EXPECT_TRUE(IsRefusedHostPath(sHost)) << szPath << " -> " << sHost;
    // Whatever a caller appends stays below the unusable name.
    EXPECT_TRUE(IsRefusedHostPath(sHost + ".partial")) << szPath;
  }
  // One report for each refused path, in order; asking IsRefusedHostPath adds none.
  EXPECT_EQ(g_refusedPathsSeen, std::vector<std::string>(std::begin(refused), std::end(refused)));
  g_refusedPathsSeen.clear();
  EXPECT_FALSE(IsRefusedHostPath(TranslatePath("\\CF\\Korva\\..\\x", "/r")));
  EXPECT_TRUE(g_refusedPathsSeen.empty()) << "a path inside the root was reported";
  SetPathRefusalReporter(nullptr);
}

TEST(PathTranslation, RefusedPathCreatesNothingAnywhere) {
  test::CFakeEnv env;
  test::CScopedEnv scope(&env);
  const std::string sOutside = env.Root() + "_outside";
  const std::string sRootName = env.Root().substr(env.Root().find_last_of('/') + 1);
  // From the root's parent back out to a sibling of the root.
  const std::string sClimb = "\\..\\" + sRootName + "_outside\\sub\\";
  std::string sHost = HostPath(sClimb);
  ASSERT_TRUE(IsRefusedHostPath(sHost));
  // The refused name is used as if the caller had not checked it, and each call must fail by
  // itself.
  EXPECT_FALSE(EnsureHostFolder(sHost));
  EXPECT_EQ(env.CreateFolder(sHost), eCreateFolder::kFailed);
  EXPECT_EQ(env.OpenFile(sHost + "x.txt", kOpenWrite | kOpenCreate), nullptr);
  EXPECT_FALSE(env.Exists(sOutside));
}

}  // namespace
}  // namespace norvane
