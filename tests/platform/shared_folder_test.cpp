// The file layer in folders the user shares with another local user: a FIFO at any name is
// refused at once, a working file goes only while its name is still the file held, and a data
// folder given as a host path is held to the root's rule. The other user is a real second uid
// where the tests run as root.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "support/fake_env.h"
#include "support/other_user.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::bAsOtherUser;
using test::bOtherUserPlayable;
using test::MakeSharedFolder;
using test::ReadFileBytes;
using test::WriteFileBytes;

int ModeOf(const std::string& sHost) {
  struct stat st {};
  return ::lstat(sHost.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

class SharedFolderTest : public ::testing::Test {
 protected:
  SharedFolderTest() : m_scope(&m_env) {}
  ~SharedFolderTest() override { SetPrivateDataFolder(std::string()); }
  test::CFakeEnv m_env;
  test::CScopedEnv m_scope;
  test::CFakeEnv m_outside;  // holds the shared folders, outside the root
};

// Whatever is asked of a FIFO, a device or a folder at a name (reading a caller's dump or
// input, appending, writing) fails at once, never waits for a writer or a reader.
TEST_F(SharedFolderTest, AFifoOrADeviceAtAnyNameIsRefusedAtOnce) {
  const std::string sShared = MakeSharedFolder(m_outside.Root(), "sticky", 01777);
  const std::string sFifo = sShared + "/dump.bin";
  ASSERT_EQ(::mkfifo(sFifo.c_str(), 0666), 0);
  for (const char* szDevice : {sFifo.c_str(), "/dev/zero", "/dev/null"}) {
    SCOPED_TRACE(szDevice);
    for (const int iFlags : {int{kOpenRead}, kOpenRead | kOpenWrite, kOpenWrite | kOpenAppend | kOpenCreate}) {
      const int iResult = test::RunGuarded([&] {
        return Env()->OpenFile(szDevice, iFlags) ? 1 : 0;
      });
      EXPECT_EQ(iResult, 0) << iFlags;
    }
    CFileStream stream;
    EXPECT_FALSE(stream.OpenHost(szDevice, "rb"));
  }
  // A caller's regular file is read as before; a link at its name is not followed.
  WriteFileBytes(sShared + "/real.bin", "bytes");
  ASSERT_EQ(::symlink((sShared + "/real.bin").c_str(), (sShared + "/link.bin").c_str()), 0);
  std::string sRead;
  EXPECT_TRUE(ReadWholeFile(sShared + "/real.bin", sRead));
  EXPECT_EQ(sRead, "bytes");
  EXPECT_FALSE(ReadWholeFile(sShared + "/link.bin", sRead));
}

// A writer's working file beside an output (Sintegra's 60I_temp, SPED's pending and held
// lines) goes only while its name is still the file the writer holds: in a group folder the
// other user moves it away and puts a link to the user's file, or a file of theirs, at its
// name; both stay, as does the moved file, which the user alone may read. In place, it goes.
TEST_F(SharedFolderTest, AWorkingFileGoesOnlyWhileItsNameIsTheFileHeld) {
  const std::string sSecret = m_env.Host("\\home\\secret.txt");
  WriteFileBytes(sSecret, "the user's secret");
  for (const unsigned uMode : {0770u, 02770u}) {
    const std::string sShared = MakeSharedFolder(m_outside.Root(), uMode == 0770u ? "group" : "setgid", uMode);
    for (const char* szPlant : {"link", "file"}) {
      SCOPED_TRACE(std::to_string(uMode) + " " + szPlant);
      CFileStream work;
      std::string sWork;
      ASSERT_TRUE(bOpenUniqueSibling(work, sShared + "/out.txt", "60I_temp.txt", "w+t", sWork));
      EXPECT_EQ(ModeOf(sWork), 0600);
      ASSERT_TRUE(work.Puts("the user's lines\n"));
      const std::string sName = sWork.substr(sWork.rfind('/') + 1);
      std::remove((sShared + "/moved").c_str());
      ASSERT_TRUE(bAsOtherUser(sShared, [&](const std::string& sIn) {
        if (std::rename((sIn + sName).c_str(), (sIn + "moved").c_str()) != 0) return false;
        if (std::string(szPlant) == "link") return ::symlink(sSecret.c_str(), (sIn + sName).c_str()) == 0;
        const int fd = ::open((sIn + sName).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
      }));
      RemoveHeldWorkingFile(work, sWork);
      EXPECT_TRUE(sWork.empty());
      struct stat st {};
      ASSERT_EQ(::lstat((sShared + "/" + sName).c_str(), &st), 0) << "what was put there stays";
      EXPECT_EQ(S_ISLNK(st.st_mode), std::string(szPlant) == "link");
      EXPECT_EQ(ReadFileBytes(sSecret), "the user's secret");
      EXPECT_EQ(ModeOf(sShared + "/moved"), 0600);
      std::remove((sShared + "/" + sName).c_str());
    }
    CFileStream work;
    std::string sWork;
    ASSERT_TRUE(bOpenUniqueSibling(work, sShared + "/out.txt", ".tmp", "w+t", sWork));
    const std::string sHeld = sWork;
    RemoveHeldWorkingFile(work, sWork);
    EXPECT_EQ(ModeOf(sHeld), -1) << "in place, it goes";
  }
}

// A data folder given as a host path is the library's own as the root is: the user's, no one
// else may write it or a folder on its way (sticky folders above it aside). One another user
// made first in a sticky folder, or one others may write, is refused, as is every path under it,
// reported and counted as the root's refusal; folders the library makes there are 0700, and
// another user's file at one of its names is never opened.
TEST_F(SharedFolderTest, ADataFolderOutsideTheRootIsHeldToTheRootsRule) {
  const std::string sShared = MakeSharedFolder(m_outside.Root(), "sticky", 01777);
  // The user's own data folder: made 0700 and used.
  const std::string sData = sShared + "/data";
  SetPrivateDataFolder(sData + "/");
  ASSERT_TRUE(EnsureHostFolder(HostPath(sData + "/KV01/Temp/")));
  EXPECT_EQ(ModeOf(sData), 0700);
  EXPECT_EQ(ModeOf(sData + "/KV01"), 0700);
  EXPECT_EQ(ModeOf(sData + "/KV01/Temp"), 0700);
  EXPECT_EQ(HostPath(sData + "/KV01/Temp/journal.dat"), sData + "/KV01/Temp/journal.dat");
  // A file of another name elsewhere stays the caller's.
  EXPECT_EQ(HostPath(sShared + "/out.txt"), sShared + "/out.txt");
  if (bOtherUserPlayable()) {
    // Another user's file at a name of the library's is never opened there.
    WriteFileBytes(sData + "/KV01/log.txt", "theirs");
    ASSERT_EQ(::chown((sData + "/KV01/log.txt").c_str(), test::kOtherUser, test::kOtherGroup), 0);
    EXPECT_FALSE(Env()->OpenFile(sData + "/KV01/log.txt", kOpenRead));
  }

  // A folder on the way others may write: refused, counted.
  ASSERT_EQ(::chmod((sData + "/KV01").c_str(), 0777), 0);
  uint32_t dwBefore = RootRefusalCount();
  EXPECT_TRUE(IsRefusedHostPath(HostPath(sData + "/KV01/Temp/journal.dat")));
  EXPECT_GT(RootRefusalCount(), dwBefore);
  ASSERT_EQ(::chmod((sData + "/KV01").c_str(), 0700), 0);

  if (!bOtherUserPlayable()) return;
  // Made first by the other user in the sticky folder, with their Temp open to all.
  const std::string sTaken = sShared + "/taken";
  ASSERT_TRUE(bAsOtherUser(sShared, [&](const std::string& sIn) {
    return ::mkdir((sIn + "taken").c_str(), 0777) == 0 && ::chmod((sIn + "taken").c_str(), 0777) == 0 &&
           ::mkdir((sIn + "taken/KV01").c_str(), 0777) == 0 && ::chmod((sIn + "taken/KV01").c_str(), 0777) == 0;
  }));
  SetPrivateDataFolder(sTaken);
  dwBefore = RootRefusalCount();
  EXPECT_TRUE(IsRefusedHostPath(HostPath(sTaken + "/KV01/journal.dat")));
  EXPECT_TRUE(IsRefusedHostPath(HostPath(sTaken + "/")));
  EXPECT_GT(RootRefusalCount(), dwBefore);
  EXPECT_FALSE(EnsureHostFolder(HostPath(sTaken + "/KV01/Temp/")));
  EXPECT_EQ(ModeOf(sTaken + "/KV01/Temp"), -1) << "nothing made in it";
}

// The umask the final mode of a new file takes is read without changing it.
TEST_F(SharedFolderTest, TheCreationMaskIsReadAsItIs) {
  for (const mode_t uMask : {022, 077, 002}) {
    const mode_t uOld = ::umask(uMask);
    EXPECT_EQ(Env()->CreationMask(), static_cast<unsigned>(uMask));
    EXPECT_EQ(::umask(uOld), uMask) << "left as it was";
  }
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane
