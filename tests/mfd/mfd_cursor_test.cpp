// The reading window over detail-tape dumps: the template stream across reloads, fields that
// cross the window's end, the short last window, texts, and failing reads.
#include "mfd/mfd_cursor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/env.h"
#include "support/fake_fs.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

constexpr const char* kDump = "/fake/dumps/mfd.bin";

class MfdCursorTest : public ::testing::Test {
 protected:
  CRawFile& Open(const std::string& sData, int iFlags = kOpenRead) {
    m_fs.Write(kDump, sData);
    m_pFile = m_fs.OpenFile(kDump, iFlags);
    EXPECT_NE(m_pFile, nullptr);
    return *m_pFile;
  }

  CFakeFs m_fs;
  std::unique_ptr<CRawFile> m_pFile;
};

std::string Counting16(int iCount) {
  std::string s;
  for (int i = 1; i <= iCount; ++i) {
    s.push_back(static_cast<char>(i & 0xFF));
    s.push_back(static_cast<char>((i >> 8) & 0xFF));
  }
  return s;
}

TEST_F(MfdCursorTest, HundredKilobytesReadBackWholeWithReloadsAtThePrinterPoints) {
  constexpr int kValues = 51200;  // 100 KB of 2-byte values
  CMfdCursor cursor(Open(Counting16(kValues)));
  std::vector<int64_t> bases;
  int iExpected = 1;
  for (;;) {
    int iTemplate = cursor.iNextTemplate();
    if (bases.empty() || bases.back() != cursor.WindowBase()) bases.push_back(cursor.WindowBase());
    if (iTemplate == 0) break;
    ASSERT_EQ(iTemplate, iExpected) << "at file offset " << cursor.FileOffset(cursor.Cursor() - 2);
    ++iExpected;
  }
  EXPECT_EQ(iExpected, kValues + 1);
  // A template read with the cursor above 27,648 moves the base by the cursor: the values at
  // 27,648 still come from the old window, the next window starts right after them.
  EXPECT_EQ(bases, (std::vector<int64_t>{0, 27650, 55300, 82950}));
  EXPECT_EQ(cursor.iLoads(), 4);
  EXPECT_TRUE(cursor.bLastWindow());
  // At the end of the short last window the stream stays at 0.
  EXPECT_EQ(cursor.iNextTemplate(), 0);
  EXPECT_FALSE(cursor.bReadFailed());
}

TEST_F(MfdCursorTest, ShortLastWindowEndsWithTemplateZeroAndNeverPassesTheBuffer) {
  CMfdCursor cursor(Open(std::string(3, '\x01')));  // one template and a stray byte
  EXPECT_EQ(cursor.iNextTemplate(), 0x0101);
  EXPECT_EQ(cursor.iNextTemplate(), 0x0001);  // the stray byte and a zero past the file's end
  EXPECT_EQ(cursor.iNextTemplate(), 0);
  EXPECT_TRUE(cursor.bLastWindow());

  // A cursor moved to the last window's end reads 0 without moving.
  cursor.SetCursor(CMfdCursor::kWindowSize);
  EXPECT_EQ(cursor.iNextTemplate(), 0);
  EXPECT_EQ(cursor.Cursor(), CMfdCursor::kWindowSize);
  cursor.SetCursor(CMfdCursor::kWindowSize - 1);  // one byte left in the buffer
  EXPECT_EQ(cursor.iNextTemplate(), 0);
}

TEST_F(MfdCursorTest, EmptyFileGivesTemplateZero) {
  CMfdCursor cursor(Open(""));
  EXPECT_EQ(cursor.iNextTemplate(), 0);
  EXPECT_TRUE(cursor.bLastWindow());
  EXPECT_FALSE(cursor.bReadFailed());
}

TEST_F(MfdCursorTest, FieldsCrossingTheWindowEndReadTheFileBytes) {
  // Bytes are their offset's low byte, so any misplaced read shows.
  std::string sData(3 * CMfdCursor::kWindowSize, '\0');
  for (size_t i = 0; i < sData.size(); ++i) sData[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  auto byteAt = [&](int64_t llOffset) { return static_cast<uint8_t>(sData[static_cast<size_t>(llOffset)]); };
  CMfdCursor cursor(Open(sData));
  cursor.iNextTemplate();
  constexpr int64_t kEnd = CMfdCursor::kWindowSize;

  struct stCase {
    int64_t llPos;
    int iCount;
  };
  for (stCase c : {stCase{kEnd - 1, 4}, stCase{kEnd - 3, 4}, stCase{kEnd, 2}, stCase{kEnd + 5000, 3}}) {
    uint32_t dwValue = 0;
    EXPECT_EQ(cursor.iGetLeInt(c.llPos, c.iCount, dwValue), 1);
    uint32_t dwExpected = 0;
    for (int i = c.iCount - 1; i >= 0; --i) dwExpected = (dwExpected << 8) | byteAt(c.llPos + i);
    EXPECT_EQ(dwValue, dwExpected) << "at " << c.llPos;
  }
  uint64_t qwValue = 0;
  cursor.GetLeInt64(kEnd - 5, 8, qwValue);
  uint64_t qwExpected = 0;
  for (int i = 7; i >= 0; --i) qwExpected = (qwExpected << 8) | byteAt(kEnd - 5 + i);
  EXPECT_EQ(qwValue, qwExpected);

  // Reading advances the cursor past the field, also across the end.
  cursor.SetCursor(kEnd - 1);
  EXPECT_EQ(cursor.dwReadLe(2), static_cast<uint32_t>(byteAt(kEnd - 1) | (byteAt(kEnd) << 8)));
  EXPECT_EQ(cursor.Cursor(), kEnd + 1);
  // The next template read reloads at the base plus the cursor: the same bytes.
  int iTemplate = cursor.iNextTemplate();
  EXPECT_EQ(cursor.WindowBase(), kEnd + 1);
  EXPECT_EQ(iTemplate, byteAt(kEnd + 1) | (byteAt(kEnd + 2) << 8));
}

TEST_F(MfdCursorTest, FieldsPastTheEndOfTheFileReadAsZeros) {
  CMfdCursor cursor(Open(std::string("\x11\x22\x33", 3)));
  cursor.iNextTemplate();
  uint32_t dwValue = 0xFFFFFFFF;
  cursor.iGetLeInt(1, 4, dwValue);
  EXPECT_EQ(dwValue, 0x3322u);
  cursor.iGetLeInt(CMfdCursor::kWindowSize + 100, 4, dwValue);
  EXPECT_EQ(dwValue, 0u);
  uint64_t qwValue = 1;
  cursor.GetLeInt64(-4, 8, qwValue);  // before the file's start
  EXPECT_EQ(qwValue, 0x0033221100000000u);
}

TEST_F(MfdCursorTest, TextsAreBoundedTerminatedAndSkippedWhole) {
  struct stCase {
    const char* szName;
    std::string sData;
    size_t nDest;
    std::string sKept;
    int64_t llCursorAfter;
  };
  const std::vector<stCase> cases = {
      {"fits", std::string("ABC\0Z", 5), 8, "ABC", 4},
      {"cut to the destination", std::string("ABCDEFG\0Z", 9), 4, "ABC", 8},
      {"empty", std::string("\0Z", 2), 4, "", 1},
      {"no NUL before the file's end", "ABCDEF", 4, "ABC", 7},
      {"one-byte destination", std::string("AB\0", 3), 1, "", 3},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    CMfdCursor cursor(Open(c.sData));
    cursor.iNextTemplate();
    cursor.SetCursor(0);
    char szText[16];
    std::memset(szText, 'x', sizeof szText);
    cursor.nReadText(szText, c.nDest);
    EXPECT_EQ(std::string(szText), c.sKept);
    EXPECT_EQ(cursor.Cursor(), c.llCursorAfter);
  }
}

TEST_F(MfdCursorTest, TextCrossingTheWindowEndIsReadFromTheFile) {
  constexpr int64_t kEnd = CMfdCursor::kWindowSize;
  std::string sData(kEnd + 2000, 'A');
  sData.replace(kEnd - 3, 6, "HELLO!");
  sData[kEnd + 1500] = '\0';
  CMfdCursor cursor(Open(sData));
  cursor.iNextTemplate();
  cursor.SetCursor(kEnd - 3);
  char szText[8];
  EXPECT_EQ(cursor.nReadText(szText, sizeof szText), 1503u);
  EXPECT_STREQ(szText, "HELLO!A");
  EXPECT_EQ(cursor.Cursor(), kEnd + 1501);
}

TEST_F(MfdCursorTest, FailingReadsEndTheDataAndAreTold) {
  CMfdCursor cursor(Open(Counting16(100), kOpenWrite));  // a handle that cannot read
  EXPECT_EQ(cursor.iNextTemplate(), 0);
  EXPECT_TRUE(cursor.bReadFailed());
  char szText[4];
  cursor.nReadText(szText, sizeof szText);
  EXPECT_STREQ(szText, "");
}

TEST_F(MfdCursorTest, RestartReadsFromTheFirstWindowAgain) {
  CMfdCursor cursor(Open(Counting16(20000)));
  while (cursor.WindowBase() == 0) cursor.iNextTemplate();
  cursor.Restart();
  EXPECT_EQ(cursor.iNextTemplate(), 1);
  EXPECT_EQ(cursor.WindowBase(), 0);
  cursor.SetCursor(-5);
  EXPECT_EQ(cursor.Cursor(), 0);
}

}  // namespace
}  // namespace norvane::test
