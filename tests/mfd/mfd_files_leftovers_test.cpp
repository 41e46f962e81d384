// A killed mfd_files run leaves its working folder beside the prefix; the library's own sweep of
// the prefix (the one its file runs make first) removes it, as the tool's help says.
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mfd/mfd_files_fixture.h"
#include "support/build_paths.h"
#include "writers/writer_output.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

std::vector<std::string> WorkingFolders(const std::string& sFolder) {
  std::vector<stFolderEntry> entries;
  std::vector<std::string> folders;
  EXPECT_TRUE(Env()->ListFolder(sFolder, entries));
  for (const stFolderEntry& entry : entries) {
    if (entry.bIsFolder && entry.sName.starts_with(kToolRunFolderPrefix)) folders.push_back(entry.sName);
  }
  return folders;
}

TEST_F(MfdFilesTest, TheLibrarysSweepRemovesTheWorkingFolderOfAKilledToolRun) {
  const std::string sFolder = m_env.Root() + "/killed";
  MakeFolders(sFolder);
  CMfdDumpBuilder b(eMfdGeneration::Default);
  WriteFileBytes(sFolder + "/day.bin", FilesDayDump(b));
  // A file may grow to 4 KB (8 blocks of 512 bytes): past it the signal kills the run.
  const std::string sCommand = "cd '" + sFolder + "' && ulimit -f 8; NORVANE_ROOT='" + m_env.Root() + "' '" +
                               BinaryPath("tools/mfd_files") +
                               "' --gen default --dump day.bin --prefix p --outputs all > /dev/null 2>&1";
  const int iStatus = std::system(sCommand.c_str());
  ASSERT_TRUE(WIFSIGNALED(iStatus) || (WIFEXITED(iStatus) && WEXITSTATUS(iStatus) > 128)) << iStatus;
  ASSERT_EQ(WorkingFolders(sFolder).size(), 1u) << "the killed run left its working folder";
  Out::RemoveLeftovers((sFolder + "/p").c_str());
  EXPECT_TRUE(WorkingFolders(sFolder).empty());
}

}  // namespace
}  // namespace norvane::test
