// The one rule for a name the caller gives to read as the user's data or to write into in place:
// another user's file is refused in a folder that users other than its owner and root may write
// (sticky or not), and taken, as any readable regular file, in a folder only its owner may write.
// The other user is a real second uid where the tests run as root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/caller_file.h"
#include "support/fake_env.h"
#include "support/other_user.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::MakeSharedFolder;
using test::WriteFileBytes;

class CallerFileTest : public ::testing::Test {
 protected:
  CallerFileTest() : m_scope(&m_env) {}
  // A file in a folder of the mode given, the second user's when bOthers.
  std::string FileIn(const char* szFolder, unsigned uFolderMode, bool bOthers) {
    const std::string sFile = MakeSharedFolder(m_outside.Root(), szFolder, uFolderMode) + "/dump.bin";
    WriteFileBytes(sFile, "the dump");
    ::chmod(sFile.c_str(), 0666);
    if (bOthers) {
      EXPECT_EQ(::chown(sFile.c_str(), test::kOtherUser, test::kOtherGroup), 0);
    }
    return sFile;
  }
  test::CFakeEnv m_env;
  test::CScopedEnv m_scope;
  test::CFakeEnv m_outside;  // holds the folders, outside the root (where every file is the user's own)
};

TEST_F(CallerFileTest, AnotherUsersFileIsRefusedWhereOthersMayWriteTheFolder) {
  if (!test::bOtherUserPlayable()) GTEST_SKIP() << "the file must be another user's";
  struct stCase {
    const char* szFolder;
    unsigned uMode;
    bool bOthers;
    eCallerFileFault eExpected;
  } const cases[] = {
      {"sticky", 01777, true, eCallerFileFault::kOthersFileInShared},
      {"group", 0770, true, eCallerFileFault::kOthersFileInShared},
      {"setgid", 02770, true, eCallerFileFault::kOthersFileInShared},
      {"world", 0777, true, eCallerFileFault::kOthersFileInShared},
      {"own", 0755, true, eCallerFileFault::kNone},
      {"own-sticky", 01777, false, eCallerFileFault::kNone},
      {"own-group", 0770, false, eCallerFileFault::kNone},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szFolder);
    const std::string sFile = FileIn(c.szFolder, c.uMode, c.bOthers);
    EXPECT_EQ(eCheckCallerFile(sFile), c.eExpected);
    for (const int iFlags : {int{kOpenRead}, kOpenRead | kOpenWrite}) {
      eCallerFileFault eFault = eCallerFileFault::kNotOpened;
      const bool bOpened = OpenCallerFile(sFile, iFlags, eFault) != nullptr;
      EXPECT_EQ(bOpened, c.eExpected == eCallerFileFault::kNone) << iFlags;
      EXPECT_EQ(eFault, c.eExpected) << iFlags;
    }
  }
}

TEST_F(CallerFileTest, ALinkOrAFifoIsNotOpenedAsTheCallersFile) {
  const std::string sFolder = MakeSharedFolder(m_outside.Root(), "own", 0755);
  WriteFileBytes(sFolder + "/real.bin", "bytes");
  ASSERT_EQ(::symlink((sFolder + "/real.bin").c_str(), (sFolder + "/link.bin").c_str()), 0);
  ASSERT_EQ(::mkfifo((sFolder + "/fifo.bin").c_str(), 0600), 0);
  for (const char* szName : {"/link.bin", "/fifo.bin", "/missing.bin"}) {
    EXPECT_EQ(eCheckCallerFile(sFolder + szName), eCallerFileFault::kNotOpened) << szName;
  }
  EXPECT_EQ(eCheckCallerFile(sFolder + "/real.bin"), eCallerFileFault::kNone);
}


// A run reads its caller's file by name after judging it: inside a hold, that read reaches the
// file judged, though a member of a group folder put a file of another user at the name since;
// a write, a name not judged and a read after the hold reach what stands at the name.
TEST_F(CallerFileTest, AHeldFileIsWhatTheRunReadsByItsName) {
  const std::string sFile = FileIn("group", 0770, false);
  const std::string sFolder = sFile.substr(0, sFile.rfind('/'));
  auto read = [](const std::string& sPath, int iFlags) {
    std::unique_ptr<CRawFile> pFile = Env()->OpenFile(sPath, iFlags);
    if (!pFile) return std::string("(not opened)");
    std::string s(64, '\0');
    const int64_t n = pFile->ReadAt(s.data(), s.size(), 0);
    s.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return s;
  };
  {
    CCallerFileHold hold;
    ASSERT_EQ(eCheckCallerFile(sFile), eCallerFileFault::kNone);
    WriteFileBytes(sFolder + "/forged.bin", "a forged dump");
    if (test::bOtherUserPlayable()) {
      EXPECT_EQ(::chown((sFolder + "/forged.bin").c_str(), test::kOtherUser, test::kOtherGroup), 0);
    }
    ASSERT_EQ(std::rename((sFolder + "/forged.bin").c_str(), sFile.c_str()), 0);
    EXPECT_EQ(read(sFile, kOpenRead), "the dump");
    EXPECT_EQ(read(sFile, kOpenRead), "the dump") << "each read starts at the file's start";
    EXPECT_EQ(read(sFile, kOpenRead | kOpenWrite), "a forged dump");
    WriteFileBytes(sFolder + "/other.bin", "not judged");
    EXPECT_EQ(read(sFolder + "/other.bin", kOpenRead), "not judged");
  }
  EXPECT_EQ(read(sFile, kOpenRead), "a forged dump");
  // Judged outside a hold, nothing is held.
  EXPECT_EQ(eCheckCallerFile(sFolder + "/other.bin"), eCallerFileFault::kNone);
  WriteFileBytes(sFolder + "/new.bin", "replaced");
  ASSERT_EQ(std::rename((sFolder + "/new.bin").c_str(), (sFolder + "/other.bin").c_str()), 0);
  EXPECT_EQ(read(sFolder + "/other.bin", kOpenRead), "replaced");
}

}  // namespace NORVANE_UNITY_ID
}  // namespace norvane
