// The report of an unreadable template, byte for byte from a fixed clock, and its limits.
#include "mfd/mfd_dump_report.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mfd/mfd_cursor.h"
#include "platform/env.h"
#include "support/fake_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

class MfdDumpReportTest : public ::testing::Test {
 protected:
  MfdDumpReportTest() { m_env.SetLocalTime(2024, 3, 5, 9, 7, 3); }

  // A dump whose byte at offset i is i's low byte, so every shown byte tells its place.
  CMfdCursor& OpenDump(size_t nSize) {
    std::string sData(nSize, '\0');
    for (size_t i = 0; i < nSize; ++i) sData[i] = static_cast<char>(i & 0xFF);
    MakeFolders(m_env.Host("\\dumps"));
    WriteFileBytes(m_env.Host("\\dumps\\mfd.bin"), sData);
    m_pFile = Env()->OpenFile(m_env.Host("\\dumps\\mfd.bin"), kOpenRead);
    m_pCursor = std::make_unique<CMfdCursor>(*m_pFile);
    return *m_pCursor;
  }
  std::string Report() { return ReadFileBytes(m_env.Host("\\dumps\\dump_mfd.txt")); }

  CFakeEnv m_env;
  CScopedEnv m_scope{&m_env};
  std::unique_ptr<CRawFile> m_pFile;
  std::unique_ptr<CMfdCursor> m_pCursor;
};

TEST(MfdDumpFolderTest, CutsAfterTheLastSeparatorOfEitherKind) {
  EXPECT_EQ(MfdDumpFolder("\\Temp\\dumps\\mfd.bin"), "\\Temp\\dumps\\");
  EXPECT_EQ(MfdDumpFolder("/a\\b/c\\mfd.bin"), "/a\\b/c\\");
  EXPECT_EQ(MfdDumpFolder("\\a/b\\c/mfd.bin"), "\\a/b\\c/");
  EXPECT_EQ(MfdDumpFolder("mfd.bin"), "");
  EXPECT_EQ(MfdDumpFolder(""), "");
}

TEST_F(MfdDumpReportTest, NearTheFileEndShowsTheZeroFillOfTheLastWindow) {
  CMfdCursor& cursor = OpenDump(40);
  for (int i = 0; i < 11; ++i) cursor.iNextTemplate();  // cursor 22
  CMfdDumpReport report(MfdDumpFolder("\\dumps\\mfd.bin"));
  ASSERT_TRUE(report.WriteDumpReport(cursor, 20, 0x1514));
  const std::string sZeros = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \r\n";
  EXPECT_EQ(Report(),
            "Derail information\r\n"
            "Date/Time:Tue Mar  5 09:07:03 2024\r\n"
            "Address:0x00000014\r\n"
            "Template:0x1514\r\n"
            "Dump:\r\n"
            "0x00000000   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \r\n"
            "0x00000010   10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F \r\n"
            "0x00000020   20 21 22 23 24 25 26 27 00 00 00 00 00 00 00 00 \r\n"
            "0x00000030   " + sZeros + "0x00000040   " + sZeros + "0x00000050   " + sZeros +
            "0x00000060   " + sZeros + "\r\n\r\n\r\n");
}

TEST_F(MfdDumpReportTest, MidWindowShowsFiftySixBytesBeforeAndFileOffsets) {
  CMfdCursor& cursor = OpenDump(40000);
  while (cursor.WindowBase() == 0) cursor.iNextTemplate();  // second window, base 27,650
  ASSERT_EQ(cursor.WindowBase(), 27650);
  CMfdDumpReport report("\\dumps\\");
  ASSERT_TRUE(report.WriteDumpReport(cursor, 100, 0xABCD));
  const std::string sText = Report();
  // 27,650 + 100 = 0x6C66; the dump starts 56 bytes before, at 0x6C2E.
  EXPECT_NE(sText.find("Address:0x00006C66\r\nTemplate:0xABCD\r\nDump:\r\n"
                       "0x00006C2E   2E 2F 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D \r\n"),
            std::string::npos)
      << sText;
  EXPECT_NE(sText.find("0x00006C8E   8E 8F 90 91 92 93 94 95 96 97 98 99 9A 9B 9C 9D \r\n\r\n\r\n\r\n"),
            std::string::npos)
      << sText;
}

TEST_F(MfdDumpReportTest, AtCursorZeroTheDumpStartsAtTheWindowStart) {
  CMfdCursor& cursor = OpenDump(40000);
  while (cursor.WindowBase() == 0) cursor.iNextTemplate();
  cursor.Skip(-2);  // the step back over the first template of the window
  ASSERT_EQ(cursor.Cursor(), 0);
  CMfdDumpReport report("\\dumps\\");
  ASSERT_TRUE(report.WriteDumpReport(cursor, cursor.Cursor(), 0x0302));
  const std::string sText = Report();
  EXPECT_NE(sText.find("Address:0x00006C02\r\nTemplate:0x0302\r\nDump:\r\n"
                       "0x00006C02   02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 \r\n"),
            std::string::npos)
      << sText;
  // 112 bytes: seven full lines.
  size_t nLines = 0;
  for (size_t n = sText.find("\r\n0x"); n != std::string::npos; n = sText.find("\r\n0x", n + 1)) ++nLines;
  EXPECT_EQ(nLines, 7u);
}

TEST_F(MfdDumpReportTest, TheWholeFormShowsTheBytesPastTheWindowFromTheFile) {
  // The file runs 32 bytes past the first window; the stretch of a template 20 bytes before the
  // window's end reaches past both.
  CMfdCursor& cursor = OpenDump(CMfdCursor::kWindowSize + 32);
  cursor.iNextTemplate();
  const int64_t llAt = CMfdCursor::kWindowSize - 20;  // 0x77EC
  CMfdDumpReport report("\\dumps\\");
  ASSERT_TRUE(report.WriteDumpReportWhole(cursor, llAt, 0xEDEC));
  const std::string sText = Report();
  EXPECT_NE(sText.find("Address:0x000077EC\r\nTemplate:0xEDEC\r\nDump:\r\n"
                       "0x000077B4   B4 B5 B6 B7 B8 B9 BA BB BC BD BE BF C0 C1 C2 C3 \r\n"),
            std::string::npos)
      << sText;
  // Window end 0x7800, file end 0x7820: file bytes, then zeros.
  EXPECT_NE(sText.find("0x000077F4   F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF 00 01 02 03 \r\n"
                       "0x00007804   04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 \r\n"
                       "0x00007814   14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 00 00 00 00 \r\n\r\n\r\n\r\n"),
            std::string::npos)
      << sText;
}

TEST_F(MfdDumpReportTest, ReportsAppendAndStopAtSixtyFour) {
  CMfdCursor& cursor = OpenDump(100);
  cursor.iNextTemplate();
  CMfdDumpReport report("\\dumps\\");
  ASSERT_TRUE(report.WriteDumpReport(cursor, 0, 1));
  const std::string sOne = Report();
  for (int i = 1; i < CMfdDumpReport::kMaxReports; ++i) ASSERT_TRUE(report.WriteDumpReport(cursor, 0, 1));
  EXPECT_EQ(report.iUnwritten(), 0);
  EXPECT_FALSE(report.WriteDumpReport(cursor, 0, 1));
  EXPECT_FALSE(report.WriteDumpReport(cursor, 0, 1));
  EXPECT_EQ(report.iUnwritten(), 2);
  EXPECT_EQ(Report().size(), sOne.size() * CMfdDumpReport::kMaxReports);
}

TEST_F(MfdDumpReportTest, AFolderThatCannotTakeTheReportChangesNothing) {
  CMfdCursor& cursor = OpenDump(100);
  cursor.iNextTemplate();
  CMfdDumpReport report("\\missing\\folder\\");
  EXPECT_FALSE(report.WriteDumpReport(cursor, 0, 1));
  EXPECT_EQ(report.iUnwritten(), 0);
  EXPECT_FALSE(Env()->Exists(m_env.Host("\\missing")));
}

// The report holds excerpts of the caller's dump: a new one is 0600 whatever the umask, one of
// the user's that others may read is made 0600 before it takes more, and whatever another user
// or a link put at its name beside the dump (in a shared folder) takes nothing, never blocks the
// run, and is logged once.
TEST_F(MfdDumpReportTest, OnlyThisUsersOwnReportWithOneNameTakesTheExcerpts) {
  CMfdCursor& cursor = OpenDump(100);
  cursor.iNextTemplate();
  {
    const mode_t uOld = ::umask(0);
    CMfdDumpReport report("\\dumps\\");
    const bool bWritten = report.WriteDumpReport(cursor, 0, 1);
    ::umask(uOld);
    ASSERT_TRUE(bWritten);
    struct stat st;
    ASSERT_EQ(::lstat(m_env.Host("\\dumps\\dump_mfd.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }
  {
    // One of the user's that others may read (made by hand, or by an older build) is narrowed
    // before it takes more, and keeps what it held.
    const std::string sHost = m_env.Host("\\dumps\\dump_mfd.txt");
    ASSERT_EQ(::chmod(sHost.c_str(), 0644), 0);
    const std::string sBefore = Report();
    CMfdDumpReport report("\\dumps\\");
    ASSERT_TRUE(report.WriteDumpReport(cursor, 0, 1));
    struct stat st;
    ASSERT_EQ(::lstat(sHost.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const std::string sAfter = Report();
    EXPECT_EQ(sAfter.substr(0, sBefore.size()), sBefore);
    EXPECT_EQ(sAfter.size(), sBefore.size() * 2) << "one more block of the same size";
  }
  const bool bRoot = ::geteuid() == 0;
  const std::string sReport = m_env.Host("\\dumps\\dump_mfd.txt");
  const std::string sElsewhere = m_env.Root() + "/elsewhere.txt";
  struct stCase {
    const char* szName;
    std::function<void()> plant;
    std::string sLeft;  // what the planted name holds afterwards
    bool bNeedsRoot;
  };
  const std::vector<stCase> cases = {
      {"another user's file open to all",
       [&] {
         WriteFileBytes(sReport, "theirs");
         ASSERT_EQ(::chmod(sReport.c_str(), 0666), 0);
         ASSERT_EQ(::chown(sReport.c_str(), 65534, 65534), 0);
       },
       "theirs", true},
      {"a link to a file of this user's", [&] { ASSERT_EQ(::symlink(sElsewhere.c_str(), sReport.c_str()), 0); },
       "mine", false},
      {"a second name of a file of this user's", [&] { ASSERT_EQ(::link(sElsewhere.c_str(), sReport.c_str()), 0); },
       "mine", false},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(sReport.c_str(), 0666), 0); }, "", false},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    if (c.bNeedsRoot && !bRoot) continue;
    std::filesystem::remove(sReport);
    WriteFileBytes(sElsewhere, "mine");
    c.plant();
    MakeFolders(m_env.Host("\\CF"));
    CLogFile log;
    uint8_t bMode = 1;
    ASSERT_TRUE(log.bOpen("\\CF\\"));
    SetLibraryLog(&log, &bMode);
    const int iResult = RunGuarded([&] {
      CMfdDumpReport report("\\dumps\\");
      const bool bFirst = report.WriteDumpReport(cursor, 0, 1);
      const bool bSecond = report.WriteDumpReport(cursor, 0, 1);
      return bFirst || bSecond ? 1 : 0;
    });
    SetLibraryLog(nullptr, nullptr);
    EXPECT_EQ(iResult, 0) << "1: written, -1: it blocked";
    EXPECT_EQ(ReadFileBytes(sElsewhere), "mine");
    if (c.sLeft != "") {
      EXPECT_EQ(ReadFileBytes(sReport), c.sLeft);
    }
    const std::string sLog = ReadFileBytes(m_env.Host("\\CF\\kolog_05.txt"));
    const std::string sLine = "\\dumps\\dump_mfd.txt n\xE3o gravado";
    const size_t nFirst = sLog.find(sLine);
    EXPECT_NE(nFirst, std::string::npos) << sLog;
    EXPECT_EQ(sLog.find(sLine, nFirst + 1), std::string::npos) << "once a run";
    std::filesystem::remove(m_env.Host("\\CF\\kolog_05.txt"));
  }
}

}  // namespace
}  // namespace norvane::test
