// A killed mfd_files run leaves its working folder beside the prefix; the library's own sweep of
// the prefix (the one its file runs make first) removes it, as the tool's help says.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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


// The sweep of a prefix removes only a working folder a dead run provably made (this user's,
// 0700, holding only the writers' working files): a folder of the user's that another user,
// sharing the folder, renamed to such a name, and a 0777 one holding what another user put in
// it, stay whole, each with a log line naming it and the rule it fails.
TEST_F(MfdFilesTest, TheSweepLeavesAFolderOfTheWorkingNameThatIsNotProvablyADeadRunsOwn) {
  const std::string sFolder = m_env.Root() + "/group";
  MakeFolders(sFolder);
  const std::string sRenamed = sFolder + "/" + kToolRunFolderPrefix + "0123456789ab";
  const std::string sOpen = sFolder + "/" + kToolRunFolderPrefix + "ba9876543210";
  const std::string sDead = sFolder + "/" + kToolRunFolderPrefix + "aaaaaaaaaaaa";
  // The user's reports, which another user could not delete, renamed by that user.
  MakeFolders(sFolder + "/reports");
  WriteFileBytes(sFolder + "/reports/q1.txt", "the user's first quarter");
  ASSERT_EQ(::chmod((sFolder + "/reports").c_str(), 0755), 0);
  ASSERT_EQ(::rename((sFolder + "/reports").c_str(), sRenamed.c_str()), 0);
  // The user's folder of that name, 0777, holding another user's file of a working file's name.
  MakeFolders(sOpen);
  WriteFileBytes(sOpen + "/ctp_tmp_01.tmp", "theirs");
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown((sOpen + "/ctp_tmp_01.tmp").c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(::chmod(sOpen.c_str(), 0777), 0);
  // A dead run's own.
  MakeFolders(sDead);
  WriteFileBytes(sDead + "/ctp_tmp_01.tmp", "working");
  WriteFileBytes(sDead + "/paf_tmp_07.tmp", "working");
  ASSERT_EQ(::chmod(sDead.c_str(), 0700), 0);

  Out::RemoveLeftovers((sFolder + "/p").c_str());
  EXPECT_EQ(ReadFileBytes(sRenamed + "/q1.txt"), "the user's first quarter");
  EXPECT_EQ(ReadFileBytes(sOpen + "/ctp_tmp_01.tmp"), "theirs");
  EXPECT_EQ(WorkingFolders(sFolder).size(), 2u);
  struct stat st;
  EXPECT_NE(::lstat(sDead.c_str(), &st), 0) << "the dead run's own folder went";
  const std::string sLog = LogText();
  EXPECT_NE(sLog.find("Mantido como est\xE1, por n\xE3o ser com certeza de uma execu\xE7\xE3o interrompida: " + sRenamed + " (modo 0755, com acesso de grupo ou outros)"),
            std::string::npos)
      << sLog;
  EXPECT_NE(sLog.find("Mantido como est\xE1, por n\xE3o ser com certeza de uma execu\xE7\xE3o interrompida: " + sOpen + " (modo 0777, com acesso de grupo ou outros)"),
            std::string::npos)
      << sLog;
  EXPECT_NE(sLog.find("Pastas de trabalho de execu\xE7\xF5" "es interrompidas do mfd_files removidas: 1 em " + sFolder), std::string::npos)
      << sLog;

  // The tool's own working folder at 0700 is no longer a place another user could have written.
  ASSERT_EQ(::chmod(sOpen.c_str(), 0700), 0);
  Out::RemoveLeftovers((sFolder + "/p").c_str());
  if (::geteuid() == 0) {
    EXPECT_EQ(ReadFileBytes(sOpen + "/ctp_tmp_01.tmp"), "theirs") << "another user's file in it keeps it";
    EXPECT_NE(LogText().find(sOpen + " (cont\xE9m ctp_tmp_01.tmp, arquivo de outro usu\xE1rio)"), std::string::npos);
  } else {
    EXPECT_NE(::lstat(sOpen.c_str(), &st), 0) << "the user's own working files only";
  }
}

}  // namespace
}  // namespace norvane::test
