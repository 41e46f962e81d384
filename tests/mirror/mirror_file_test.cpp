/*
 * Runs CMirrorWriter against a fake environment and checks what reaches the disk. Appended lines
 * collect in a memory buffer, flushes move them to a temporary file, and a final FlushMirror(true)
 * gives that file its real name. The fixture maps backslash paths to host paths through m_env, and
 * CMirrorTestLog or test::CWriterDisk supplies a log in which messages can be counted. Where a
 * fault is injected, the final flush is expected to return false and bMirrorComplete() to stay
 * false.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mirror/mirror_writer.h"
#include "support/fake_env.h"
#include "writers/writer_test_support.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::CFakeEnv;
using test::CScopedEnv;

constexpr const char* kPath = "\\CF\\Mirror\\RUN_ESP.txt";
// Accented letters are single bytes written as hex escapes, so the text is 57 bytes, the same as
// the longest line the writer keeps.
constexpr const char* kNoMovement =
    "-----N\xE3o existe movimento para o per\xEDodo solicitado.-----";

// The library log written to a day file under the fake root while a test runs.
class CMirrorTestLog {
 public:
  explicit CMirrorTestLog(CFakeEnv& env) : m_env(env) {
    // The folder is made before bOpen, and the library then receives the addresses of two members,
    // so this object has to stay alive and in place while code under test logs.
    test::MakeFolders(env.Host("\\log\\"));
    m_log.bOpen("\\log\\");
    SetLibraryLog(&m_log, &m_bMode);
  }
  // Runs before m_log and m_bMode are destroyed, so the library is not left holding pointers to
  // dead members.
  ~CMirrorTestLog() { SetLibraryLog(nullptr, nullptr); }
  // A copy's destructor would clear the library log while the first object still relies on it.
  CMirrorTestLog(const CMirrorTestLog&) = delete;
  CMirrorTestLog& operator=(const CMirrorTestLog&) = delete;

  // Reads the day file afresh on each call and counts occurrences, not lines: two hits in one line
  // count as two. The search resumes one byte after the last hit, so overlapping hits count too.
  int Count(const std::string& sText) const {
    std::string sLog = test::ReadFileBytes(m_env.Host(m_log.DayFilePath()));
    int iCount = 0;
    for (size_t n = sLog.find(sText); n != std::string::npos; n = sLog.find(sText, n + 1)) {
      ++iCount;
    }
    return iCount;
  }

 private:
  CFakeEnv& m_env;
  CLogFile m_log;
  uint8_t m_bMode = 1;
};

class MirrorFileTest : public ::testing::Test {
 protected:
  MirrorFileTest() : m_scoped(&m_env) {
    m_sFolder = m_env.Host("\\CF\\Mirror");
    test::MakeFolders(m_sFolder);
    m_sFinal = m_env.Host(kPath);
  }

  // The folder of the file becomes a regular file, so nothing under it can be opened.
  void TakeFolderAway() {
    std::filesystem::remove_all(m_sFolder);
    test::WriteFileBytes(m_sFolder, "not a folder");
  }
  void BringFolderBack() {
    // The regular file has to go first, because it occupies the name the folder needs. What the
    // folder held before is not restored.
    std::filesystem::remove(m_sFolder);
    test::MakeFolders(m_sFolder);
  }

  // m_scoped takes the address of m_env, so m_env is declared first: it is built before m_scoped
  // and destroyed after it.
  CFakeEnv m_env;
  CScopedEnv m_scoped;
  std::string m_sFolder;
  std::string m_sFinal;
};

TEST_F(MirrorFileTest, RunWithoutLinesLeavesOnlyTheNoMovementText) {
  CMirrorWriter mirror;
  ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
  EXPECT_STREQ(mirror.MirrorPath(), kPath);
  EXPECT_TRUE(std::filesystem::exists(mirror.MirrorTempHostPath()));
  EXPECT_FALSE(std::filesystem::exists(m_sFinal));  // under its temporary name until the end

  EXPECT_TRUE(mirror.FlushMirror(true));
  // The text stands alone, with no line ending after it, hence exactly 57 bytes.
  EXPECT_EQ(test::ReadFileBytes(m_sFinal), kNoMovement);
  EXPECT_EQ(test::ReadFileBytes(m_sFinal).size(), 57u);
  EXPECT_FALSE(std::filesystem::exists(mirror.MirrorTempHostPath()));
  EXPECT_TRUE(mirror.bMirrorComplete());
}

// A line takes its length plus one line feed in the buffer. 341 lines of 56 bytes make 341 * 57 =
// 19437; a last line of 18 brings that to 19456, where the next append still just buffers, and one
// of 19 brings it to 19457, where the next append writes the buffer out first.
TEST_F(MirrorFileTest, AppendFlushesFirstOnlyPastTheThreshold) {
  struct stCase {
    size_t nLastLine;  // brings the buffer to 19456 or 19457 bytes
    bool bFlushes;
  } cases[] = {{18, false}, {19, true}};
  for (const stCase& c : cases) {
    CMirrorWriter mirror;
    ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
    const std::string sLine(56, 'x');
    for (int i = 0; i < 341; ++i) mirror.AppendLine(sLine.c_str());
    mirror.AppendLine(std::string(c.nLastLine, 'y').c_str());
    ASSERT_EQ(mirror.MirrorLength(), 19437u + c.nLastLine + 1);

    mirror.AppendLine("next");
    std::string sFile = test::ReadFileBytes(mirror.MirrorTempHostPath());
    if (c.bFlushes) {
      EXPECT_EQ(mirror.MirrorLength(), 5u);
      // 342 lines were written, the 341 equal ones and the last, and each grew by one carriage
      // return.
      EXPECT_EQ(sFile.size(), 19457u + 342u);  // every line feed became CR LF
      EXPECT_EQ(std::string(mirror.MirrorText()), "next\n");
    } else {
      EXPECT_EQ(mirror.MirrorLength(), 19456u + 5u);
      EXPECT_EQ(sFile, "");
    }
  }
}

// Lengths run from 0 to 57, so empty lines and full ones are both covered. The 1500 lines come to
// 44050 buffered bytes, more than twice the 19456 threshold, so the file is put together from
// several flushes and a fault at a seam would show in the comparison.
TEST_F(MirrorFileTest, EveryLineOfTheFileEndsInCrLf) {
  CMirrorWriter mirror;
  ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
  std::string sExpected;
  for (int i = 0; i < 1500; ++i) {
    std::string sLine(static_cast<size_t>(i % 58), static_cast<char>('a' + i % 26));
    mirror.AppendLine(sLine.c_str());
    sExpected += sLine.substr(0, 57) + "\r\n";
  }
  ASSERT_TRUE(mirror.FlushMirror(true));
  std::string sFile = test::ReadFileBytes(m_sFinal);
  EXPECT_EQ(sFile, sExpected);
  for (size_t i = 0; i < sFile.size(); ++i) {
    if (sFile[i] == '\n') {
      ASSERT_TRUE(i > 0 && sFile[i - 1] == '\r') << i;
    }
    if (sFile[i] == '\r') {
      ASSERT_TRUE(i + 1 < sFile.size() && sFile[i + 1] == '\n') << i;
    }
  }
  EXPECT_TRUE(mirror.bMirrorComplete());
}

TEST_F(MirrorFileTest, LinesAreCutTo57BytesWithoutReadingFurther) {
  CMirrorWriter mirror;
  ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
  std::vector<char> unterminated(57, 'u');  // no terminator: the line ends with its buffer
  mirror.AppendLine(unterminated.data());
  mirror.AppendLine(std::string(300, 'v').c_str());
  // A null line is written as an empty one, which is the last CR LF in the expected text.
  mirror.AppendLine(nullptr);
  ASSERT_TRUE(mirror.FlushMirror(true));
  EXPECT_EQ(test::ReadFileBytes(m_sFinal),
            std::string(57, 'u') + "\r\n" + std::string(57, 'v') + "\r\n\r\n");
}

// The temporary is held open: whatever happens to its name or its folder, the run never opens it
// again by name, and a mirror whose file is not what the run wrote is never named.
TEST_F(MirrorFileTest, TemporaryRemovedOrReplacedMidRunFailsTheMirrorAndKeepsTheEarlierFile) {
  enum class eFault { kRemoved, kReplaced, kFolderTakenAway };
  for (eFault fault : {eFault::kRemoved, eFault::kReplaced, eFault::kFolderTakenAway}) {
    SCOPED_TRACE(static_cast<int>(fault));
    CMirrorTestLog log(m_env);
    // The log lives under the same fake root in each round, so counts are taken beforehand and
    // only the difference is checked.
    const int iVanished = log.Count("sumiu ou foi trocado");
    const int iNotMade = log.Count("n\xE3o gerado; um arquivo anterior com esse nome fica");
    test::WriteFileBytes(m_sFinal, "an earlier run's mirror");
    CMirrorWriter mirror;
    ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
    const std::string sTemp = mirror.MirrorTempHostPath();
    mirror.AppendLine("first");
    // Puts "first" into the temporary file before the fault, so the run already has written
    // content to lose.
    ASSERT_TRUE(mirror.FlushMirror());
    switch (fault) {
      case eFault::kRemoved: std::filesystem::remove(sTemp); break;
      case eFault::kReplaced:
        std::filesystem::remove(sTemp);
        test::WriteFileBytes(sTemp, "planted\r\n");
        break;
      case eFault::kFolderTakenAway: TakeFolderAway(); break;
    }
    mirror.AppendLine("second");
    EXPECT_FALSE(mirror.FlushMirror(true));
    EXPECT_FALSE(mirror.bMirrorComplete());
    EXPECT_EQ(m_env.Sleeps(), 0);  // nothing is waited for: the file is never opened again
    // Taking the folder away also deleted the earlier mirror, so its content can be checked only
    // in the other two cases.
    if (fault == eFault::kFolderTakenAway) {
      BringFolderBack();
    } else {
      EXPECT_EQ(test::ReadFileBytes(m_sFinal), "an earlier run's mirror");
    }
    if (fault == eFault::kReplaced) {
      EXPECT_EQ(test::ReadFileBytes(sTemp), "planted\r\n");  // not ours: left
    }
    EXPECT_EQ(log.Count("sumiu ou foi trocado") - iVanished, 1);
    EXPECT_EQ(log.Count("n\xE3o gerado; um arquivo anterior com esse nome fica") - iNotMade, 1);
  }
}

// A flush that fails on a full disk loses the run's mirror: it is never named, whatever later
// flushes manage, and the earlier mirror stays as it was.
TEST_F(MirrorFileTest, FailedFlushOnAFullDiskNamesNoMirrorAndKeepsTheEarlierOne) {
  for (int iWrite = 1; iWrite <= 3; ++iWrite) {
    SCOPED_TRACE(iWrite);
    test::CWriterDisk disk;
    disk.fs.Write(disk.fs.Host("\\out\\RUN_ESP.txt"), "earlier\r\n");
    CMirrorWriter mirror;
    ASSERT_EQ(mirror.iCreateMirrorFile("\\out\\RUN_ESP.txt"), 0);
    // Armed after the file is created, so the failure falls on the mirror's content and not on its
    // creation.
    disk.fs.FailWriteAfter(iWrite);
    const std::string sLine(56, 'x');
    for (int i = 0; i < 2000; ++i) mirror.AppendLine(sLine.c_str());
    EXPECT_FALSE(mirror.FlushMirror(true));
    EXPECT_FALSE(mirror.bMirrorComplete());
    EXPECT_EQ(disk.fs.Read(disk.fs.Host("\\out\\RUN_ESP.txt")), "earlier\r\n");
    // The temporary file is gone as well: the earlier mirror is the one name left in the folder.
    EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), std::vector<std::string>{"RUN_ESP.txt"});
    EXPECT_EQ(disk.LogLines("com falha de grava\xE7\xE3o; a execu\xE7\xE3o n\xE3o d\xE1 espelho"), 1);
  }
}

// A missing folder, a null path and an empty path each return 1 and leave MirrorPath() empty. The
// 400 lines make 22800 bytes, past the flush threshold, so appending with no file behind it is
// exercised too.
TEST_F(MirrorFileTest, FileThatCouldNotBeCreatedFailsAtOnce) {
  CMirrorWriter mirror;
  EXPECT_EQ(mirror.iCreateMirrorFile("\\CF\\Missing\\RUN_ESP.txt"), 1);
  EXPECT_EQ(mirror.iCreateMirrorFile(nullptr), 1);
  EXPECT_EQ(mirror.iCreateMirrorFile(""), 1);
  EXPECT_STREQ(mirror.MirrorPath(), "");
  const std::string sLine(56, 'x');
  for (int i = 0; i < 400; ++i) mirror.AppendLine(sLine.c_str());
  EXPECT_FALSE(mirror.FlushMirror(true));
  EXPECT_EQ(m_env.Sleeps(), 0);
  EXPECT_FALSE(mirror.bMirrorComplete());
  EXPECT_FALSE(std::filesystem::exists(m_env.Host("\\CF\\Missing")));
}

// After the failed write the buffer has nowhere to go, so it fills and further lines are counted
// as dropped. Fewer than 1000 of the 100000 lines escape that count, and each message is logged
// once, not once per line.
TEST_F(MirrorFileTest, HundredThousandLinesAfterAFailedWriteStayBoundedAndReportIncomplete) {
  test::CWriterDisk disk;
  CMirrorWriter mirror;
  ASSERT_EQ(mirror.iCreateMirrorFile("\\out\\RUN_ESP.txt"), 0);
  disk.fs.FailWriteAfter(1);
  const int64_t llStart = disk.fs.MonotonicMs();
  const std::string sLine(56, 'x');
  uint32_t uMost = 0;
  for (int i = 0; i < 100000; ++i) {
    mirror.AppendLine(sLine.c_str());
    // Sampled after each append, because the length at the end would not reveal an earlier peak.
    uMost = std::max(uMost, mirror.MirrorLength());
  }
  EXPECT_LT(uMost, CMirrorWriter::kMirrorTextSize);
  EXPECT_FALSE(mirror.FlushMirror(true));
  EXPECT_EQ(disk.fs.MonotonicMs(), llStart);  // nothing waited for
  EXPECT_GT(mirror.DroppedLines(), 99000u);
  EXPECT_FALSE(mirror.bMirrorComplete());
  EXPECT_EQ(disk.LogLines("com falha de grava\xE7\xE3o; a execu\xE7\xE3o n\xE3o d\xE1 espelho"), 1);
  EXPECT_EQ(disk.LogLines("linhas que n\xE3o couberam na mem\xF3ria"), 1);
  EXPECT_EQ(disk.LogLines("n\xE3o gerado; um arquivo anterior com esse nome fica"), 1);
  EXPECT_EQ(disk.fs.Files(disk.fs.Host("\\out")), std::vector<std::string>{});
}

TEST_F(MirrorFileTest, FailedLastRenameRemovesTheTemporaryFile) {
  CMirrorWriter mirror;
  ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
  const std::string sTemp = mirror.MirrorTempHostPath();
  mirror.AppendLine("one line");
  // Something that cannot be replaced by a file stands where the mirror should go.
  test::WriteFileBytes(m_sFinal + "/inside.txt", "x");
  // The file written inside made a non-empty folder of the final name, and a regular file cannot
  // be renamed over that.
  EXPECT_FALSE(mirror.FlushMirror(true));
  EXPECT_FALSE(std::filesystem::exists(sTemp));
  EXPECT_EQ(test::ReadFileBytes(m_sFinal + "/inside.txt"), "x");
  EXPECT_FALSE(mirror.bMirrorComplete());
  mirror.AppendLine("too late");
  // A line that comes after the final flush is counted as dropped, not buffered for a later one.
  EXPECT_EQ(mirror.DroppedLines(), 1u);
}

TEST_F(MirrorFileTest, EarlierRunsMirrorStaysUntilTheNewOneIsComplete) {
  test::WriteFileBytes(m_sFinal, "an earlier run's mirror");
  CMirrorWriter mirror;
  ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
  EXPECT_EQ(test::ReadFileBytes(m_sFinal), "an earlier run's mirror");
  mirror.AppendLine("new");
  // A flush without the argument writes to the temporary file alone; replacing the earlier mirror
  // waits for FlushMirror(true).
  ASSERT_TRUE(mirror.FlushMirror());
  EXPECT_EQ(test::ReadFileBytes(m_sFinal), "an earlier run's mirror");
  ASSERT_TRUE(mirror.FlushMirror(true));
  EXPECT_EQ(test::ReadFileBytes(m_sFinal), "new\r\n");
}

TEST_F(MirrorFileTest, FreeingTheBufferDropsWhatIsStillBuffered) {
  CMirrorWriter mirror;
  ASSERT_EQ(mirror.iCreateMirrorFile(kPath), 0);
  mirror.AppendLine("lost");
  mirror.AppendLine("lost too");
  mirror.FreeMirrorBuffer();
  EXPECT_EQ(mirror.MirrorLength(), 0u);
  EXPECT_STREQ(mirror.MirrorText(), "");
  // Both buffered lines count as dropped, and that is what separates this run from one that never
  // had a line and would get the no-movement text.
  EXPECT_EQ(mirror.DroppedLines(), 2u);
  // Lines were rendered and lost: no mirror, and no no-movement text passed off as one.
  EXPECT_FALSE(mirror.FlushMirror(true));
  EXPECT_FALSE(std::filesystem::exists(m_sFinal));
  EXPECT_FALSE(mirror.bMirrorComplete());
}

}  // namespace
}  // namespace norvane
