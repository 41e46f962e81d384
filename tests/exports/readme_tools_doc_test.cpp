// The README's tools "in the build only" are each built by `make demo`: every one it names is
// among the demo's programs (the build's demo_programs.txt, the list the target is made of).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/build_paths.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

std::string ReadText(const std::string& sPath) {
  std::ifstream file(sPath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ReadmeTools, EveryToolInTheBuildIsBuiltByMakeDemo) {
  const std::string sReadme = ReadText(SourcePath("README.md"));
  const std::string kOpen = "In the build only (`build/release/tools/`, each built by `make demo`";
  const size_t nBegin = sReadme.find(kOpen);
  ASSERT_NE(nBegin, std::string::npos) << "no such paragraph in README.md";
  const std::string sParagraph = sReadme.substr(nBegin, sReadme.find("\n\n", nBegin) - nBegin);

  std::set<std::string> demo;
  std::istringstream list(ReadText(BinaryPath("demo_programs.txt")));
  for (std::string sName; std::getline(list, sName, ';');) {
    demo.insert(sName.substr(0, sName.find_last_not_of("\r\n") + 1));
  }
  ASSERT_FALSE(demo.empty()) << BinaryPath("demo_programs.txt");

  // The tools are the programs of tools/: each name in backquotes that is one of them.
  std::set<std::string> named;
  static const std::regex kName("`([a-z_]+)`");
  for (std::sregex_iterator it(sParagraph.begin(), sParagraph.end(), kName), end; it != end; ++it) {
    const std::string sName = (*it)[1].str();
    if (std::filesystem::exists(SourcePath("tools/" + sName + ".cpp"))) named.insert(sName);
  }
  EXPECT_EQ(named, (std::set<std::string>{"regcheck", "mfd_synth", "mf_synth", "mfd_files"})) << sParagraph;
  for (const std::string& sName : named) EXPECT_EQ(demo.count(sName), 1u) << sName << " is not built by make demo";
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
