// What another local user who can read or write a folder the user writes outputs into gets of
// them: nothing. A temporary is the user's alone from its first byte and takes its mode (and,
// in a setgid folder, the earlier file's group) only just before its rename; a temporary
// swapped at the moment of its rename is caught after it, never named the user's output. The
// other user is a real second uid where the tests run as root.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "support/fake_env.h"
#include "support/flush_counting_file.h"
#include "support/forwarding_env.h"
#include "support/other_user.h"
#include "writers/cotepe_split_lines.h"
#include "writers/cotepe_splitter.h"
#include "writers/writer_output.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

struct stSharedKind {
  const char* szName;
  unsigned uMode;
};
// A sticky folder open to all, the user's own folder others may read, and two folders the user
// shares with the other user's group, without the sticky bit (the second setgid).
constexpr stSharedKind kSharedKinds[] = {
    {"sticky", 01777}, {"own", 0755}, {"group", 0770}, {"setgid", 02770}};

struct stNameState {
  bool bThere = false;
  unsigned uMode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
};
stNameState StateOf(const std::string& sHost) {
  struct stat st {};
  if (::lstat(sHost.c_str(), &st) != 0) return {};
  return {true, static_cast<unsigned>(st.st_mode & 07777), st.st_uid, st.st_gid};
}

// The last part of a host path.
std::string NameOf(const std::string& sHost) { return sHost.substr(sHost.rfind('/') + 1); }

// True when the other user cannot open sName (in the shared folder) for reading at all.
bool bOtherUserCannotRead(const std::string& sShared, const std::string& sName) {
  return bAsOtherUser(sShared, [&](const std::string& sIn) {
    const int fd = ::open((sIn + sName).c_str(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    return fd < 0 && errno == EACCES;
  });
}

class SharedFolderOutputsTest : public ::testing::Test {
 protected:
  SharedFolderOutputsTest() : m_scope(&m_env), m_uOldMask(::umask(022)) {}
  ~SharedFolderOutputsTest() override { ::umask(m_uOldMask); }

  CFakeEnv m_env;
  CScopedEnv m_scope;
  // Holds the shared folders, outside the root (where no folder others may write is used).
  CFakeEnv m_outside;
  mode_t m_uOldMask;
};

// While an output is written, its temporary is 0600 in every kind of folder: the other user
// cannot open it to keep a descriptor and read the new file afterwards. It takes its mode just
// before its name: a new name 0644 less the umask, an earlier 0600 file's 0600.
TEST_F(SharedFolderOutputsTest, ATemporaryIsTheUsersAloneFromItsFirstByteAndTakesItsModeAtItsName) {
  for (const stSharedKind& kind : kSharedKinds) {
    SCOPED_TRACE(kind.szName);
    const std::string sShared = MakeSharedFolder(m_outside.Root(), kind.szName, kind.uMode);
    ASSERT_FALSE(sShared.empty());
    for (const int iEarlier : {-1, 0600}) {
      SCOPED_TRACE(iEarlier);
      const std::string sFinal = sShared + "/report.txt";
      std::remove(sFinal.c_str());
      if (iEarlier >= 0) {
        WriteFileBytes(sFinal, "the user's earlier secret");
        ASSERT_EQ(::chmod(sFinal.c_str(), static_cast<mode_t>(iEarlier)), 0);
      }
      CWriterStatus status;
      CWriterOutput output(status);
      ASSERT_TRUE(output.Open(sFinal));
      ASSERT_TRUE(output.Write("the user's new secret\n"));
      ASSERT_TRUE(output.Flush());
      const std::string sTemp = output.TempHostPath();
      EXPECT_EQ(StateOf(sTemp).uMode, 0600u);
      if (bOtherUserPlayable()) {
        EXPECT_TRUE(bOtherUserCannotRead(sShared, NameOf(sTemp)));
      }
      ASSERT_TRUE(output.Commit()) << status.FirstFailure();
      EXPECT_EQ(ReadFileBytes(sFinal), "the user's new secret\r\n");
      EXPECT_EQ(StateOf(sFinal).uMode, iEarlier < 0 ? 0644u : 0600u);
      if (iEarlier >= 0 && bOtherUserPlayable()) {
        EXPECT_TRUE(bOtherUserCannotRead(sShared, "report.txt"));
      }
    }
  }
}

// A whole file the library writes at once (settings, keys, tables) is 0600 while written too,
// and takes the mode asked only once whole.
TEST_F(SharedFolderOutputsTest, AFileReplacedAtOnceIsTheUsersAloneUntilWhole) {
  const std::string sShared = MakeSharedFolder(m_outside.Root(), "sticky", 01777);
  const std::string sFinal = sShared + "/table.dat";
  struct CWatch : CForwardingEnv {
    using CForwardingEnv::CForwardingEnv;
    std::string sShared;
    int iTempMode = -1;
    bool bOtherRead = false;
    std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
      std::unique_ptr<CRawFile> pFile = Inner().OpenFile(sPath, iFlags, uMode);
      if (pFile && (iFlags & kOpenCreate) != 0) {
        iTempMode = static_cast<int>(StateOf(sPath).uMode);
        bOtherRead = bOtherUserPlayable() && !bOtherUserCannotRead(sShared, NameOf(sPath));
      }
      return pFile;
    }
  } watch(m_env);
  watch.sShared = sShared;
  CScopedEnv scope(&watch);
  ASSERT_TRUE(ReplaceFileAtomically(sFinal, "whole", 0640));
  EXPECT_EQ(watch.iTempMode, 0600);
  EXPECT_FALSE(watch.bOtherRead);
  EXPECT_EQ(ReadFileBytes(sFinal), "whole");
  EXPECT_EQ(StateOf(sFinal).uMode, 0640u);
}

// In a setgid folder a new file takes the folder's group: a replacement takes the earlier file's
// group instead, so the folder's group (the other user's) reads nothing it could not read
// before; where the user cannot give that group, the file keeps no group bits.
TEST_F(SharedFolderOutputsTest, AReplacementInASetgidFolderKeepsTheEarlierGroupOrLetsNoGroupIn) {
  if (!bOtherUserPlayable()) GTEST_SKIP() << "a folder of another group needs a second user";
  const std::string sShared = MakeSharedFolder(m_outside.Root(), "setgid", 02770);
  const std::string sFinal = sShared + "/report.txt";
  // A file layer on which the user may give no group (not a member of it).
  struct CNoGroupEnv : CForwardingEnv {
    using CForwardingEnv::CForwardingEnv;
    int64_t llFlushes = 0;
    std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
      struct CNoGroupFile : CFlushCountingFile {
        using CFlushCountingFile::CFlushCountingFile;
        bool SetGroup(uint32_t) override { return false; }
      };
      std::unique_ptr<CRawFile> pFile = Inner().OpenFile(sPath, iFlags, uMode);
      if (!pFile) return nullptr;
      return std::make_unique<CNoGroupFile>(std::move(pFile), llFlushes);
    }
  } noGroup(m_env);
  struct stCase {
    const char* szWhat;
    CEnv* pEnv;
    unsigned uNamed;
  };
  for (const stCase& c : {stCase{"the group given", &m_env, 0640u}, stCase{"no group given", &noGroup, 0600u}}) {
    SCOPED_TRACE(c.szWhat);
    CScopedEnv scope(c.pEnv);
    WriteFileBytes(sFinal, "the user's earlier report");
    ASSERT_EQ(::chown(sFinal.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(sFinal.c_str(), 0640), 0);
    CWriterStatus status;
    CWriterOutput output(status);
    ASSERT_TRUE(output.Open(sFinal));
    ASSERT_TRUE(output.Write("the user's new report\n"));
    EXPECT_EQ(StateOf(output.TempHostPath()).gid, kOtherGroup) << "the folder's group, while 0600";
    ASSERT_TRUE(output.Commit()) << status.FirstFailure();
    const stNameState named = StateOf(sFinal);
    EXPECT_EQ(named.uMode, c.uNamed);
    if (c.uNamed == 0640u) {
      EXPECT_EQ(named.gid, 0u);
    }
    EXPECT_TRUE(bOtherUserCannotRead(sShared, "report.txt"));
  }
}

// The other user swaps the finished temporary of a 0600 output, between its last check and its
// rename, for a file or a FIFO of theirs: in a group folder the rename then moves their object to
// the final name. The name is compared with the file held after the rename: the run fails with
// the cause, and their object does not keep the user's name; the user's file they moved away has
// the output's mode, 0600, and stays unreadable to them. In a sticky folder they cannot swap.
TEST_F(SharedFolderOutputsTest, ATemporarySwappedAtItsRenameIsAFailedNamingNeverTheUsersOutput) {
  if (!bOtherUserPlayable()) GTEST_SKIP() << "the swap is another user's";
  struct CSwapAtRename : CForwardingEnv {
    using CForwardingEnv::CForwardingEnv;
    std::string sShared;
    bool bFifo = false;
    bool bSwapped = false;
    bool RenameFile(const std::string& sFrom, const std::string& sTo) override {
      if (sFrom.ends_with(kOutputTempSuffix)) {
        const std::string sName = NameOf(sFrom);
        bSwapped = bAsOtherUser(sShared, [&](const std::string& sIn) {
          if (std::rename((sIn + sName).c_str(), (sIn + "taken").c_str()) != 0) return false;
          if (bFifo) return ::mkfifo((sIn + sName).c_str(), 0666) == 0;
          const int fd = ::open((sIn + sName).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
          const bool bOk = fd >= 0 && ::write(fd, "theirs", 6) == 6;
          if (fd >= 0) ::close(fd);
          return bOk;
        });
      }
      return Inner().RenameFile(sFrom, sTo);
    }
  } swap(m_env);
  CScopedEnv scope(&swap);
  for (const stSharedKind& kind : kSharedKinds) {
    if (kind.uMode == 0755) continue;  // the other user writes nothing there
    for (const bool bFifo : {false, true}) {
      SCOPED_TRACE(std::string(kind.szName) + (bFifo ? ", a FIFO" : ", a file"));
      const std::string sShared = MakeSharedFolder(m_outside.Root(), kind.szName, kind.uMode);
      const std::string sFinal = sShared + "/report.txt";
      WriteFileBytes(sFinal, "the user's earlier report");
      ASSERT_EQ(::chmod(sFinal.c_str(), 0600), 0);
      std::remove((sShared + "/taken").c_str());
      swap.sShared = sShared;
      swap.bFifo = bFifo;
      CWriterStatus status;
      CWriterOutput output(status);
      ASSERT_TRUE(output.Open(sFinal));
      ASSERT_TRUE(output.Write("the user's new report\n"));
      const bool bNamed = output.Commit();
      if (kind.uMode == 01777) {
        EXPECT_FALSE(swap.bSwapped) << "no one renames another's file in a sticky folder";
        EXPECT_TRUE(bNamed) << status.FirstFailure();
        EXPECT_EQ(ReadFileBytes(sFinal), "the user's new report\r\n");
        EXPECT_EQ(StateOf(sFinal).uMode, 0600u);
        continue;
      }
      ASSERT_TRUE(swap.bSwapped);
      EXPECT_FALSE(bNamed);
      EXPECT_EQ(status.FirstFailure(),
                std::string("Falha ao renomear (o tempor\xE1rio foi trocado antes de receber o nome: ") +
                    (bFifo ? "um link ou outra coisa que n\xE3o \xE9 arquivo no nome final, removido"
                           : "arquivo de outro usu\xE1rio no nome final, removido") +
                    "): " + sFinal);
      EXPECT_FALSE(StateOf(sFinal).bThere) << "nothing of theirs bears the user's name";
      const stNameState taken = StateOf(sShared + "/taken");
      EXPECT_EQ(taken.uMode, 0600u) << "the user's file, moved away, still the user's alone";
      EXPECT_TRUE(bOtherUserCannotRead(sShared, "taken"));
    }
  }
}

// In a group folder the other user renames the split's live working folder away, puts a folder of
// theirs (0777) at its name and, in it, a link to the user's secret, a FIFO or a file of their
// own at each working file's name, just as the pieces are being filled. The split reaches its
// working files only through the folder it holds: every piece holds the input's lines and
// nothing of what was planted, nothing blocks, and what the other user put there stays theirs.
TEST_F(SharedFolderOutputsTest, TheSplitReadsItsWorkingFilesOnlyThroughTheFolderItHolds) {
  using namespace split_lines;
  if (!bOtherUserPlayable()) GTEST_SKIP() << "the swap is another user's";
  const std::string sSecret = m_env.Host("\\home\\secret.txt");
  WriteFileBytes(sSecret, "E12 the user's secret\r\n");
  ASSERT_EQ(::chmod(sSecret.c_str(), 0600), 0);
  // At the first piece's temporary, the other user takes the working folder's name.
  struct CSwapWorkFolder : CForwardingEnv {
    using CForwardingEnv::CForwardingEnv;
    std::string sShared, sSecret, sPlant;
    bool bSwapped = false;
    std::unique_ptr<CRawFile> OpenFile(const std::string& sPath, int iFlags, unsigned uMode = 0644) override {
      if (!bSwapped && (iFlags & kOpenCreate) != 0 && sPath.ends_with(kOutputTempSuffix)) {
        bSwapped = true;
        std::string sWork;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(sShared)) {
          if (entry.path().filename().string().starts_with(".ctp_split_")) sWork = entry.path().filename();
        }
        for (const auto& entry : std::filesystem::directory_iterator(sShared + "/" + sWork)) {
          names.push_back(entry.path().filename());
        }
        bSwapped = !sWork.empty() && !names.empty() && bAsOtherUser(sShared, [&](const std::string& sIn) {
          if (std::rename((sIn + sWork).c_str(), (sIn + "stolen").c_str()) != 0 ||
              ::mkdir((sIn + sWork).c_str(), 0777) != 0 || ::chmod((sIn + sWork).c_str(), 0777) != 0) {
            return false;
          }
          for (const std::string& sName : names) {
            const std::string sAt = sIn + sWork + "/" + sName;
            const bool bOk = sPlant == "link"   ? ::symlink(sSecret.c_str(), sAt.c_str()) == 0
                             : sPlant == "fifo" ? ::mkfifo(sAt.c_str(), 0666) == 0
                                                : ::close(::open(sAt.c_str(), O_WRONLY | O_CREAT, 0666)) == 0;
            if (!bOk) return false;
          }
          return true;
        });
      }
      return Inner().OpenFile(sPath, iFlags, uMode);
    }
  } swap(m_env);
  CScopedEnv scope(&swap);
  for (const unsigned uMode : {0770u, 02770u}) {
    for (const char* szPlant : {"link", "fifo", "file"}) {
      SCOPED_TRACE(std::to_string(uMode) + " " + szPlant);
      const std::string sShared = MakeSharedFolder(m_outside.Root(), uMode == 0770u ? "group" : "setgid", uMode);
      std::filesystem::remove_all(sShared + "/stolen");
      for (const auto& entry : std::filesystem::directory_iterator(sShared)) {
        if (entry.path().filename().string().starts_with(".ctp_split_")) std::filesystem::remove_all(entry.path());
      }
      WriteFileBytes(sShared + "/in.txt", Join({E01("TDM", 1), E02(), E12(1, 10, "20240101"), E12(2, 20, "20240102"),
                                                E12(3, 30, "20240103")}));
      swap.sShared = sShared;
      swap.sSecret = sSecret;
      swap.sPlant = szPlant;
      swap.bSwapped = false;
      int iFailure = -1;
      const int iResult = RunGuarded([&] {
        CCotepeSplitter splitter;
        return splitter.iSplitWithMode(0, (sShared + "/in.txt").c_str(), &iFailure) == 0 && swap.bSwapped ? 0 : 1;
      });
      ASSERT_EQ(iResult, 0) << "split refused, blocked or not attacked";
      for (int iCrz = 1; iCrz <= 3; ++iCrz) {
        const std::string sPiece = ReadFileBytes(sShared + "/in._000" + std::to_string(iCrz) + ".txt");
        EXPECT_EQ(sPiece.find("secret"), std::string::npos) << iCrz;
        EXPECT_NE(sPiece.find(E12(iCrz, iCrz * 10, iCrz == 1 ? "20240101" : iCrz == 2 ? "20240102" : "20240103")),
                  std::string::npos)
            << iCrz;
      }
      EXPECT_EQ(ReadFileBytes(sSecret), "E12 the user's secret\r\n");
    }
  }
}

// A FIFO or a device at the split's input is refused at once as an input it cannot read.
TEST_F(SharedFolderOutputsTest, AFifoAtTheSplitsInputIsRefusedAtOnce) {
  const std::string sShared = MakeSharedFolder(m_outside.Root(), "sticky", 01777);
  ASSERT_EQ(::mkfifo((sShared + "/in.txt").c_str(), 0666), 0);
  const int iResult = RunGuarded([&] {
    CCotepeSplitter splitter;
    int iFailure = 0;
    return splitter.iSplitWithMode(0, (sShared + "/in.txt").c_str(), &iFailure) == 1 &&
                   iFailure == kSplitInputRefused
               ? 0
               : 1;
  });
  EXPECT_EQ(iResult, 0);
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane::test
