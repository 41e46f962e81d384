// norvane_sim's command line: a wrong one is refused with exit 2, and standard error names
// what was wrong before the usage.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/build_paths.h"
#include "support/fake_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Runs the built simulator through the shell with one bad command line after another, and checks
// its exit status and its standard error. Each run overwrites the same error file, which is read
// once the program has ended.
TEST(SimulatorProgramUsageTest, NamesWhatIsWrongWithTheCommandLine) {
  CFakeEnv scratch;  // only for its temporary root
  const std::string sErrFile = scratch.Root() + "/sim_err.txt";
  struct stCase {
    // Pasted into the command unquoted, so the shell splits it: "a.sim b.sim" arrives as two
    // arguments.
    const char* szArgs;
    const char* szSaid;
  };
  const stCase kCases[] = {
      {"--bogus", "norvane_sim: unknown option --bogus\n"},
      {"--bogus script.sim", "norvane_sim: unknown option --bogus\n"},
      {"--port", "norvane_sim: --port needs a value\n"},
      {"--port 0 script.sim", "norvane_sim: --port 0: a port from 1 to 255\n"},
      {"--gen 5 --write-memory x", "norvane_sim: --gen 5: default, 3 or 4\n"},
      {"a.sim b.sim", "norvane_sim: one script only: b.sim follows a.sim\n"},
      {"", "norvane_sim: no script given\n"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szArgs);
    const std::string sCommand = BinaryPath("tools/norvane_sim") + " " + c.szArgs + " > /dev/null 2> '" + sErrFile + "'";
    const int iStatus = std::system(sCommand.c_str());
    // system returns a wait status, and the exit code in it has meaning only after a normal exit.
    ASSERT_TRUE(WIFEXITED(iStatus));
    EXPECT_EQ(WEXITSTATUS(iStatus), 2);
    const std::string sErr = ReadFileBytes(sErrFile);
    // A match at position 0 means the message comes first.
    EXPECT_EQ(sErr.rfind(c.szSaid, 0), 0u) << sErr;
    EXPECT_NE(sErr.find("usage: norvane_sim"), std::string::npos) << sErr;
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
