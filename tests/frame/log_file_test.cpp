/*
 * Checks CLogFile, which writes timed lines to one file per day of the month, and FormatHexDump,
 * which lays out frames for it. Mode 1 writes to the day file, mode 2 to temp.txt, which KeepTemp
 * adds to the day file and DiscardTemp deletes, and mode 0 writes nothing. The log has to be
 * opened on a folder first; lines given to a closed log are dropped without an error. The fixture
 * sets the clock, so day changes are made by setting it again.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frame/log_file.h"
#include "support/fake_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

using test::CFakeEnv;
using test::CScopedEnv;
using test::ReadFileBytes;
using test::WriteFileBytes;

// The ruler line of the header; its length also enters the offset worked out in the midnight test.
const std::string kEq(61, '=');

class LogFileTest : public ::testing::Test {
 protected:
  LogFileTest() : scope_(&env_) {
    env_.SetLocalTime(2024, 3, 13, 9, 5, 7);
    test::MakeFolders(env_.Host("\\CF\\Logs\\"));
  }
  std::string Day(int iDay) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "\\CF\\Logs\\kolog_%02d.txt", iDay);
    return env_.Host(sz);
  }
  // Declared before scope_, which is built from its address and so must be destroyed first.
  CFakeEnv env_;
  CScopedEnv scope_;
};

// The header is written once, when the day file is created by its first line. Each line starts
// with the time and two spaces.
TEST_F(LogFileTest, NewDayFileStartsWithTheHeaderAndLinesCarryTheTime) {
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\CF\\Logs\\"));
  log.iWriteLine("HLI KORVA_X", 1);
  EXPECT_EQ(ReadFileBytes(Day(13)),
            kEq + "\r\nLog Ativado - Biblioteca Norvane.dll ver 4.6.0\r\n" + kEq +
                "\r\nArquivo criado em 13/03/2024 \r\n" + kEq + "\r\n09:05:07  HLI KORVA_X\r\n");
}

TEST_F(LogFileTest, OpeningDeletesEveryOtherDaysFileAndKeepsToday) {
  for (int iDay = 1; iDay <= 31; ++iDay) WriteFileBytes(Day(iDay), "old");
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\CF\\Logs\\"));
  for (int iDay = 1; iDay <= 31; ++iDay) {
    EXPECT_EQ(env_.Exists(Day(iDay)), iDay == 13) << iDay;
  }
  // Today's file is kept as it was: opening neither empties it nor adds a header.
  EXPECT_EQ(ReadFileBytes(Day(13)), "old");
}

TEST_F(LogFileTest, WriteAfterMidnightStartsTheNextDayFile) {
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\CF\\Logs\\"));
  log.iWriteLine("before", 1);
  // The day is looked at on each write, not only at opening. The first line after midnight removes
  // the old file and starts the new one with its own header.
  env_.SetLocalTime(2024, 3, 14, 0, 0, 1);
  log.iWriteLine("after", 1);
  EXPECT_FALSE(env_.Exists(Day(13)));
  std::string sNew = ReadFileBytes(Day(14));
  // The creation line comes after a ruler (61 + 2), the 48 characters of the title line with its
  // line end, and a second ruler (61 + 2), so at offset 174.
  EXPECT_EQ(sNew.find("Arquivo criado em 14/03/2024 \r\n"), kEq.size() + 2 + 48 + kEq.size() + 2);
  EXPECT_NE(sNew.find("00:00:01  after\r\n"), std::string::npos);
}

TEST_F(LogFileTest, UnwritableFolderTurnsLoggingOff) {
  WriteFileBytes(env_.Host("\\CF\\blocked"), "a file, not a folder");
  CLogFile log;
  EXPECT_FALSE(log.bOpen("\\CF\\blocked\\sub\\"));
  EXPECT_FALSE(log.IsOpen());
  // The result is 0 even though the line is dropped, so a failed log does not look like an error
  // to the caller.
  EXPECT_EQ(log.iWriteLine("dropped", 1), 0);
}

TEST_F(LogFileTest, ModeZeroAndClosedLogWriteNothing) {
  CLogFile closed;
  closed.iWriteLine("x", 1);
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\CF\\Logs\\"));
  log.iWriteLine("x", 0);
  // Opening alone creates no day file either; the first line written does.
  EXPECT_FALSE(env_.Exists(Day(13)));
}

TEST_F(LogFileTest, TemporaryFileHasNoHeaderAndIsKeptOrDropped) {
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\CF\\Logs\\"));
  log.iWriteLine("first", 2);
  EXPECT_EQ(ReadFileBytes(env_.Host("\\CF\\Logs\\temp.txt")), "09:05:07  first\r\n");
  log.DiscardTemp();
  EXPECT_FALSE(env_.Exists(env_.Host("\\CF\\Logs\\temp.txt")));
  log.iWriteLine("second", 2);
  log.KeepTemp();
  // The day file did not exist: the kept lines arrive without a header.
  EXPECT_EQ(ReadFileBytes(Day(13)), "09:05:07  second\r\n");
  EXPECT_FALSE(env_.Exists(env_.Host("\\CF\\Logs\\temp.txt")));
}

// "temp" as part of the folder's name is enough to leave out the header, even for a day file
// written with mode 1.
TEST_F(LogFileTest, FolderNamedTempGivesDayFilesWithoutHeader) {
  test::MakeFolders(env_.Host("\\CF\\mytemp\\"));
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\CF\\mytemp\\"));
  log.iWriteLine("line", 1);
  EXPECT_EQ(ReadFileBytes(env_.Host("\\CF\\mytemp\\kolog_13.txt")), "09:05:07  line\r\n");
}

// The log holds what callers pass (customers' names, documents): owner-only, whatever the
// umask, in a folder that is owner-only too, also one that was open before.
TEST_F(LogFileTest, DayAndTemporaryFilesAndTheirFolderAreTheOwnersAlone) {
  // With the umask at 0 nothing is taken off the modes, so owner-only files can only come from the
  // log's own choice.
  const mode_t oldMask = umask(0);
  chmod(env_.Host("\\CF\\Logs").c_str(), 0755);
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\CF\\Logs\\"));
  log.iWriteLine("HLI {\"123.456.789-09\",\"MARIA DA SILVA\"}", 1);
  log.iWriteLine("kept", 2);
  unsigned uTempMode = 0;
  // The mode has to be read now, because KeepTemp removes the file.
  EXPECT_TRUE(env_.GetPermissions(env_.Host("\\CF\\Logs\\temp.txt"), uTempMode));
  log.KeepTemp();
  env_.SetLocalTime(2024, 3, 14, 0, 0, 1);
  // On the new day only a mode 2 line is written, so KeepTemp is what creates the day file, a
  // different route from a direct write.
  log.iWriteLine("next day", 2);
  log.KeepTemp();
  umask(oldMask);
  unsigned uFolderMode = 0;
  unsigned uNextDayMode = 0;
  EXPECT_TRUE(env_.GetPermissions(env_.Host("\\CF\\Logs"), uFolderMode));
  EXPECT_TRUE(env_.GetPermissions(Day(14), uNextDayMode));
  EXPECT_EQ(uFolderMode & 0777, 0700u);
  EXPECT_EQ(uTempMode & 0777, 0600u);
  EXPECT_EQ(uNextDayMode & 0777, 0600u) << "a day file the kept lines created";
  EXPECT_NE(ReadFileBytes(Day(14)).find("next day"), std::string::npos);
}

TEST_F(LogFileTest, DayFileWrittenDirectlyIsTheOwnersAlone) {
  const mode_t oldMask = umask(0);
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\CF\\Logs\\"));
  log.iWriteLine("line", 1);
  umask(oldMask);
  unsigned uMode = 0;
  ASSERT_TRUE(env_.GetPermissions(Day(13), uMode));
  EXPECT_EQ(uMode & 0777, 0600u);
}

// Whatever stands at the day file's or the temporary file's name in place of the log's own file
// (a FIFO, a link, another user's file open to all) takes no line and never holds the call up;
// what a link leads to stays as it was.
TEST_F(LogFileTest, ANameThatIsNotTheLogsOwnFileTakesNoLineAndNeverBlocks) {
  // Giving a file to another user needs root, so that case is passed over for anyone else.
  const bool bRoot = ::geteuid() == 0;
  const std::string sTarget = env_.Root() + "/elsewhere.txt";
  struct stCase {
    const char* szName;
    std::function<void(const std::string&)> plant;
    bool bNeedsRoot;
  };
  const std::vector<stCase> cases = {
      {"a FIFO", [](const std::string& s) { ASSERT_EQ(::mkfifo(s.c_str(), 0666), 0); }, false},
      {"a link", [&](const std::string& s) { ASSERT_EQ(::symlink(sTarget.c_str(), s.c_str()), 0); }, false},
      {"another user's file",
       [](const std::string& s) {
         WriteFileBytes(s, "theirs");
         ASSERT_EQ(::chmod(s.c_str(), 0666), 0);
         ASSERT_EQ(::chown(s.c_str(), 65534, 65534), 0);
       },
       true},
  };
  for (const stCase& c : cases) {
    for (const std::string& sPlanted : {Day(13), env_.Host("\\CF\\Logs\\temp.txt")}) {
      SCOPED_TRACE(std::string(c.szName) + " at " + sPlanted);
      if (c.bNeedsRoot && !bRoot) continue;
      // The folder is rebuilt for each of the combinations, so nothing planted or logged earlier
      // remains.
      std::filesystem::remove_all(env_.Host("\\CF\\Logs"));
      test::MakeFolders(env_.Host("\\CF\\Logs"));
      WriteFileBytes(sTarget, "target");
      c.plant(sPlanted);
      // Opening a FIFO for writing waits until a reader appears. The guard turns such a wait into
      // a result of -1 instead of hanging the whole run.
      const int iResult = test::RunGuarded([&] {
        CLogFile log;
        log.bOpen("\\CF\\Logs\\");
        log.iWriteLine("HLI {\"123.456.789-09\"}", 1);
        log.iWriteLine("kept", 2);
        log.KeepTemp();
        return 0;
      });
      EXPECT_EQ(iResult, 0) << "-1: the log blocked";
      EXPECT_EQ(ReadFileBytes(sTarget), "target");
      // Contents are read back only for the regular file; reading a FIFO without a writer would
      // block the test itself.
      if (c.bNeedsRoot) {
        EXPECT_EQ(ReadFileBytes(sPlanted), "theirs");
      }
      struct stat st;
      EXPECT_EQ(::lstat(sPlanted.c_str(), &st), 0) << "left where it stands";
    }
  }
}

// 17 bytes fill one row of 16 and start a second. The offset is decimal (016), the unprintable
// 0x02 shows as a dot, and the 15 missing bytes are padded with three spaces each so that the
// characters line up.
TEST(HexDump, RowsOffsetsPaddingAndCharacters) {
  uint8_t frame[17];
  for (int i = 0; i < 17; ++i) frame[i] = static_cast<uint8_t>(0x41 + i);
  frame[1] = 0x02;
  std::string sDump = FormatHexDump("LLO", frame, 17);
  EXPECT_EQ(sDump,
            "LLO\n\t000: 41 02 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50  A.CDEFGHIJKLMNOP"
            "\n\t016: 51 " + std::string(15 * 3, ' ') + " Q");
}

// A frame of 8 bytes is shown as it is. With 9 a 0x02 is put in front, so ten bytes appear and the
// padding covers six. The first eight of them are unprintable, which gives eight dots before "00".
TEST(HexDump, ReadFramesShowTheConsumedStartByteOnlyAbove8Bytes) {
  const uint8_t eight[8] = {0x82, 0, 1, 0x1C, 0, 0, 3, 0x30};
  EXPECT_EQ(FormatHexDump("LLI", eight, 8).substr(0, 12), "LLI\n\t000: 82");
  const uint8_t nine[9] = {0x82, 0, 1, 0x1C, 0, 0, 3, 0x30, 0x30};
  std::string sDump = FormatHexDump("LLI", nine, 9);
  EXPECT_EQ(sDump, "LLI\n\t000: 02 82 00 01 1C 00 00 03 30 30 " + std::string(6 * 3, ' ') +
                       " ........00");
}

}  // namespace
}  // namespace norvane
