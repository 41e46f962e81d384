// A download into a folder the user shares with another local user: the "already downloaded"
// shortcut of both detail-tape downloads takes only the user's own regular file, never one the
// other user put at the name (a forged copy of the user's earlier dump's header and trailer), a
// link or a FIFO, and a dump is 0600 while it is written. The other user is a real second uid
// where the tests run as root.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "downloads/downloads_fixture.h"
#include "support/forwarding_env.h"
#include "support/other_user.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class SharedFolderDownloadsTest : public DownloadsTest {
 protected:
  std::string Shared(const char* szName, unsigned uMode) { return MakeSharedFolder(m_outside.Root(), szName, uMode); }
  CFakeEnv m_outside;  // holds the shared folders, outside the root
};

// The shortcut reads the destination without following a link or waiting on a FIFO, and only
// when it is the user's own regular file: a forged copy the other user put there, a link to the
// user's own matching dump and a FIFO are each "not downloaded", at once.
TEST_F(SharedFolderDownloadsTest, TheAlreadyDownloadedCheckTakesOnlyTheUsersOwnRegularFile) {
  const std::string kHeader = MfdMemoryHeader(eMfdMemoryGeneration::Gen3, "KO030000000000000123", '4');
  const std::string sDump = kHeader + MfdMemoryTrailer("KO030000000000000123");
  const unsigned char* pbBlock = reinterpret_cast<const unsigned char*>(kHeader.data());
  const std::string sShared = Shared("sticky", 01777);
  const std::string sOwn = sShared + "/own.bin";
  WriteFileBytes(sOwn, sDump);
  EXPECT_EQ(Runs().bSameDumpHeader(sOwn.c_str(), pbBlock), 1) << "the user's own dump";

  const std::string sLink = sShared + "/link.bin";
  ASSERT_EQ(::symlink(sOwn.c_str(), sLink.c_str()), 0);
  EXPECT_EQ(Runs().bSameDumpHeader(sLink.c_str(), pbBlock), 0) << "a link, even to the user's own dump";

  const std::string sFifo = sShared + "/fifo.bin";
  ASSERT_EQ(::mkfifo(sFifo.c_str(), 0666), 0);
  EXPECT_EQ(RunGuarded([&] { return Runs().bSameDumpHeader(sFifo.c_str(), pbBlock) == 0 ? 0 : 1; }), 0);

  if (bOtherUserPlayable()) {
    ASSERT_TRUE(bAsOtherUser(sShared, [&](const std::string& sIn) {
      const int fd = ::open((sIn + "forged.bin").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      const bool bOk = fd >= 0 && ::write(fd, sDump.data(), sDump.size()) == static_cast<ssize_t>(sDump.size());
      if (fd >= 0) ::close(fd);
      return bOk;
    }));
    EXPECT_EQ(Runs().bSameDumpHeader((sShared + "/forged.bin").c_str(), pbBlock), 0) << "the other user's copy";
  }
}

// The other user puts a forged copy of the user's earlier dump at the destination of a whole
// download in a sticky folder at the moment the library probes the name for "already
// downloaded": the copy is not the user's, so the memory is downloaded again; the name, which
// now holds another user's file, refuses the naming with the destination's code, and the forged
// file is never called the user's dump.
TEST_F(SharedFolderDownloadsTest, AForgedDumpAtTheDestinationIsNeverTakenForTheUsersDownload) {
  if (!bOtherUserPlayable()) GTEST_SKIP() << "the forged file is another user's";
  Printer("300", "RQ-P59 DIDOZ");
  m_memory.SetTapeMemory(SimTapeMemory(MfdMemoryImage(eMfdMemoryGeneration::Gen3, 300,
                                                      std::string(3 * MfdMemoryBlockSize(300), 'A'),
                                                      MemoryOptions({}, {}))));
  const std::string sShared = Shared("sticky", 01777);
  const std::string sDest = sShared + "/tape.bin";
  ASSERT_EQ(Runs().iObterArquivoBinarioMFD(sDest.c_str(), nullptr), 0);
  const std::string sDump = ReadFileBytes(sDest);
  ASSERT_FALSE(sDump.empty());
  ASSERT_EQ(std::remove(sDest.c_str()), 0);
  // The probe of the name is the moment the other user plants the copy.
  struct CPlantAtProbe : CForwardingEnv {
    using CForwardingEnv::CForwardingEnv;
    std::string sShared, sDest, sDump;
    bool bPlanted = false;
    std::unique_ptr<CRawFile> OpenNoFollow(const std::string& sPath, stNameInfo& info) override {
      if (sPath == sDest && !bPlanted) {
        bPlanted = bAsOtherUser(sShared, [&](const std::string& sIn) {
          const int fd = ::open((sIn + "tape.bin").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
          const bool bOk = fd >= 0 && ::write(fd, sDump.data(), sDump.size()) == static_cast<ssize_t>(sDump.size());
          if (fd >= 0) ::close(fd);
          return bOk;
        });
      }
      return Inner().OpenNoFollow(sPath, info);
    }
  } plant(m_env);
  plant.sShared = sShared;
  plant.sDest = sDest;
  plant.sDump = sDump;
  CScopedEnv scope(&plant);
  m_sim.ClearTrace();
  EXPECT_EQ(Runs().iObterArquivoBinarioMFD(sDest.c_str(), nullptr), 1);
  ASSERT_TRUE(plant.bPlanted);
  size_t nTapeRequests = 0;
  for (const stSimRequest& request : m_sim.Requests()) nTapeRequests += request.wCommand == 0x090E ? 1 : 0;
  EXPECT_GT(nTapeRequests, 2u) << "downloaded again";
  EXPECT_EQ(App().LastStatus().iParamError, 0x0801);
  struct stat st {};
  ASSERT_EQ(::lstat(sDest.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kOtherUser) << "left as it was, never named the user's";
  EXPECT_EQ(ReadFileBytes(sDest), sDump);
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
