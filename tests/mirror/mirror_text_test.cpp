/*
 * Pins down the text helpers behind the mirror lines by calling them with tables of inputs and
 * exact expected strings. Where a helper writes into a buffer, the tests often pass a size smaller
 * than the real array and fill the array with 'Z' first, so a byte written past that size shows.
 * Accented letters are single bytes, so one byte is one column. One test depends on shared state:
 * it attaches a log file to the library, overflows counters, detaches the log and then reads the
 * file back.
 */
#include "mirror/mirror_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mirror/mirror_writer.h"
#include "support/fake_env.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

// Width 56 picks CenterText, any other value CenterTextC, which centres on 57 columns. The 'Z'
// bytes make a gap left between text and fills visible in the returned string.
std::string Centre(const char* szText, int iWidth, const char* szFill) {
  char szOut[128];
  std::memset(szOut, 'Z', sizeof szOut);
  if (iWidth == 56) {
    CMirrorWriter::CenterText(szText, szOut, sizeof szOut, szFill);
  } else {
    CMirrorWriter::CenterTextC(szText, szOut, sizeof szOut, szFill);
  }
  return szOut;
}

// On both widths the left fill is (56 - length) / 2 rounded down and the right side takes the
// rest. For "ABC" that is 53 / 2 = 26 on the left, then 27 on the right for 56 columns or 28 for
// 57. The 57 and 58 byte texts come back uncut, even on 56 columns.
TEST(MirrorCentring, PlacesTheTextAndItsFills) {
  const std::string s57(57, 'x');
  const std::string s58(58, 'y');
  struct stCase {
    const char* szText;
    int iWidth;
    const char* szFill;
    std::string sExpected;
  } cases[] = {
      {"ABC", 56, "-", std::string(26, '-') + "ABC" + std::string(27, '-')},
      {"", 57, "-", std::string(57, '-')},
      {"AB", 56, "*", std::string(27, '*') + "AB" + std::string(27, '*')},
      // On 57 columns an even text gets one fill more on the right, an odd text two more.
      {"AB", 57, "*", std::string(27, '*') + "AB" + std::string(28, '*')},
      {"ABC", 57, "*", std::string(26, '*') + "ABC" + std::string(28, '*')},
      {s57.c_str(), 57, "-", s57},
      {s58.c_str(), 57, "-", s58},
      {s57.c_str(), 56, "-", s57},
      // Only the first character of the fill text counts; an empty or absent one gives blanks.
      {"X", 56, "=+", std::string(27, '=') + "X" + std::string(28, '=')},
      {"ABC", 56, "", std::string(26, ' ') + "ABC" + std::string(27, ' ')},
      {"ABC", 57, nullptr, std::string(26, ' ') + "ABC" + std::string(28, ' ')},
      {"N\xC3O", 56, "", std::string(26, ' ') + "N\xC3O" + std::string(27, ' ')},
  };
  for (const stCase& c : cases) {
    EXPECT_EQ(Centre(c.szText, c.iWidth, c.szFill), c.sExpected) << c.szText << " on " << c.iWidth;
  }
}

TEST(MirrorCentring, NeverWritesPastTheOutputBuffer) {
  const std::string sLong(300, 'L');
  char acOut[60];
  std::memset(acOut, 'Z', sizeof acOut);
  // Size 58 leaves room for 57 characters and the terminator at index 57, so indexes 58 and 59
  // must still hold 'Z'.
  CMirrorWriter::CenterTextC(sLong.c_str(), acOut, 58, "-");
  EXPECT_EQ(std::string(acOut), std::string(57, 'L'));
  EXPECT_EQ(acOut[58], 'Z');
  EXPECT_EQ(acOut[59], 'Z');

  char acSmall[8];
  std::memset(acSmall, 'Z', sizeof acSmall);
  // "ABC" would get 26 dashes on its left, but size 5 holds four characters and the terminator, so
  // the cut falls inside the fill and the text is not reached.
  CMirrorWriter::CenterText("ABC", acSmall, 5, "-");
  EXPECT_EQ(std::string(acSmall), "----");
  EXPECT_EQ(acSmall[5], 'Z');
}

// Day 0 is 01/01/2000 and earlier days are negative. Days outside the years 0001 to 9999 give a
// zero date instead of a wrapped one. For the century case, 36525 days lead to 01/01/2100 and 59
// more to 1 March, since that February has 28 days.
TEST(MirrorDates, RenderCivilDatesOfDayNumbers) {
  struct stCase {
    int32_t iDay;
    const char* szExpected;
  } cases[] = {
      {0, "01/01/2000"},
      {59, "29/02/2000"},
      {13898, "19/01/2038"},  // where 32-bit seconds end
      {13899, "20/01/2038"},
      {36584, "01/03/2100"},  // 2100 is no leap year
      {-1, "31/12/1999"},
      {-730119, "01/01/0001"},
      {-730120, "00/00/0000"},
      {2921939, "31/12/9999"},
      {2921940, "00/00/0000"},
      {INT32_MAX, "00/00/0000"},
      {INT32_MIN, "00/00/0000"},
  };
  for (const stCase& c : cases) {
    char szDate[11];
    CMirrorWriter::FormatDate(c.iDay, szDate, sizeof szDate);
    EXPECT_STREQ(szDate, c.szExpected) << c.iDay;
  }
}

// The sign is dropped and the hours are taken modulo 100. INT32_MIN is 2147483648 seconds without
// its sign, or 596523 hours, 14 minutes and 8 seconds, which prints as 23:14:08.
TEST(MirrorTimes, RenderSecondsOfTheDay) {
  struct stCase {
    int32_t iSeconds;
    const char* szExpected;
  } cases[] = {
      {0, "00:00:00"},
      {86399, "23:59:59"},
      {45296, "12:34:56"},
      {359999, "99:59:59"},
      {360000, "00:00:00"},  // each part keeps two digits
      {-3661, "01:01:01"},
      {INT32_MIN, "23:14:08"},
  };
  for (const stCase& c : cases) {
    char szTime[9];
    CMirrorWriter::FormatTime(c.iSeconds, szTime, sizeof szTime);
    EXPECT_STREQ(szTime, c.szExpected) << c.iSeconds;
  }
}

TEST(MirrorFills, FillCharsMakesARuleOneShorterThanItsSize) {
  char acBuffer[64];
  std::memset(acBuffer, 'Z', sizeof acBuffer);
  FillChars(acBuffer, '-', 58);
  EXPECT_EQ(std::string(acBuffer), std::string(57, '-'));
  EXPECT_EQ(acBuffer[58], 'Z');

  // Size 57 puts the terminator at index 56, where the first rule had its last dash, so nothing of
  // the longer rule trails the shorter one.
  FillChars(acBuffer, '#', 57);
  EXPECT_EQ(std::string(acBuffer), std::string(56, '#'));
  EXPECT_EQ(acBuffer[57], '\0');  // the rest of the earlier rule was zeroed

  FillChars(acBuffer, '-', 1);
  EXPECT_EQ(std::string(acBuffer), "");
  // The buffer is refilled because the call with size 1 stored a terminator at index 0; sizes of
  // zero and below must write nothing at all.
  std::memset(acBuffer, 'Z', sizeof acBuffer);
  FillChars(acBuffer, '-', 0);
  FillChars(acBuffer, '-', -5);
  EXPECT_EQ(acBuffer[0], 'Z');
}

TEST(MirrorFills, PadWithBlanksStaysInsideItsBuffer) {
  struct stCase {
    const char* szText;
    size_t nBuffer;
    int iWidth;
    std::string sExpected;
  } cases[] = {
      {"AB", 16, 5, "AB   "},
      {"ABCDEF", 16, 4, "ABCDEF"},  // already wider: unchanged
      {"ABCD", 16, 4, "ABCD"},
      {"", 16, 3, "   "},
      {"AB", 16, 0, "AB"},
      {"AB", 16, -3, "AB"},
      {"AB", 6, 20, "AB   "},  // cut to the buffer, terminated
  };
  for (const stCase& c : cases) {
    char acBuffer[24];
    std::memset(acBuffer, 'Z', sizeof acBuffer);
    // The terminator is copied too, as the padding starts from the end of the existing text.
    std::memcpy(acBuffer, c.szText, std::strlen(c.szText) + 1);
    PadWithBlanks(acBuffer, c.nBuffer, c.iWidth);
    EXPECT_EQ(std::string(acBuffer), c.sExpected) << c.szText << " to " << c.iWidth;
    // The byte just behind the stated size must be untouched. Each nBuffer in the table has to
    // stay below 24 for this read to be inside the array.
    EXPECT_EQ(acBuffer[c.nBuffer], 'Z');
  }
}

// 12345000 / 10000 is 1234.5 and stays at the even 1234, while 12355000 / 10000 is 1235.5 and goes
// to 1236. INT64_MAX leaves a remainder of 5807 and rounds up, a case where adding half the
// divisor before dividing would overflow. A zero or negative divisor gives 0.
TEST(MirrorRounding, RoundsOnTheFirstDroppedDigitHalfToEven) {
  struct stCase {
    int64_t llValue;
    int64_t llDivisor;
    int64_t llExpected;
  } cases[] = {
      {12345000, 10000, 1234},  // exact half, even quotient stays
      {12355000, 10000, 1236},  // exact half, odd quotient goes up
      {12345001, 10000, 1235},  // past the half
      {12346000, 10000, 1235},
      {12344999, 10000, 1234},
      {-12346000, 10000, -1234},  // negative values are truncated
      {-12355000, 10000, -1235},
      {0, 10000, 0},
      {15, 10, 2},
      {25, 10, 2},
      {INT64_MAX, 10000, INT64_MAX / 10000 + 1},
      {INT64_MIN, 10000, INT64_MIN / 10000},
      {12345, 1, 12345},  // nothing dropped to round on
      {12345, 0, 0},
      {12345, -10, 0},
  };
  for (const stCase& c : cases) {
    EXPECT_EQ(llRoundedDivide(c.llValue, c.llDivisor), c.llExpected)
        << c.llValue << " / " << c.llDivisor;
  }
}

// The value is reduced by the modulus, loses its sign and is padded with zeros to the digits asked
// for. INT32_MIN modulo 10000 leaves 3648. With nine digits and modulus 1000000 the first three
// are therefore zeros.
TEST(MirrorNumberTexts, CountersKeepTheirWidth) {
  struct stCase {
    int64_t llValue;
    int iDigits;
    int64_t llModulus;
    const char* szExpected;
  } cases[] = {
      {1234, 6, 1000000, "001234"},
      {1234, 9, 1000000, "000001234"},
      {1234567, 9, 1000000, "000234567"},  // nine digits keep six of the counter
      {1234567, 6, 1000000, "234567"},
      {-56, 6, 1000000, "000056"},
      {12345, 4, 10000, "2345"},
      {INT32_MIN, 4, 10000, "3648"},
      {INT64_MIN, 9, 1000000, "000775808"},
      {7, 2, 0, "07"},  // no modulus: that of the digits
  };
  for (const stCase& c : cases) {
    EXPECT_EQ(MirrorCounterText(c.llValue, c.iDigits, c.llModulus), c.szExpected) << c.llValue;
  }
}

// A run's counters past their digits (a long dump's CRO past 9999, say) are logged once a run,
// with their count, never a line a document.
TEST(MirrorNumberTexts, CountersCutToTheirDigitsLogOneLineARun) {
  using test::MakeFolders;
  using test::ReadFileBytes;
  test::CFakeEnv env;
  test::CScopedEnv scope(&env);
  MakeFolders(env.Host("\\log\\"));
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\log\\"));
  const uint8_t bMode = 1;
  // The log and bMode are passed by address, so both are declared outside the inner block and live
  // until the log is detached below.
  SetLibraryLog(&log, &bMode);
  constexpr int kCounters = 300;
  {
    // The block ends the tally while the log is still attached, so a line written at the end of
    // the run has somewhere to go.
    CLogOddityTally tally;
    // The values 10000 to 10299 have five digits and are cut to four, which makes 300 cuts.
    for (int i = 0; i < kCounters; ++i) EXPECT_EQ(MirrorCounterText(10000 + i, 4, 0).size(), 4u);
  }
  SetLibraryLog(nullptr, nullptr);
  const std::string sLog = ReadFileBytes(env.Host(log.DayFilePath()));
  const std::string kWhat = "reduzido aos \xFAltimos d\xEDgitos (300 vezes nesta execu\xE7\xE3o";
  const size_t nAt = sLog.find(kWhat);
  EXPECT_NE(nAt, std::string::npos) << sLog;
  // The second search uses only the start of the message, so a further line with a different count
  // would fail the test as well.
  EXPECT_EQ(sLog.find("reduzido aos", nAt + 1), std::string::npos) << sLog;
}

// Amounts are in hundredths, and percentages in hundredths of a percent. The second percentage
// argument is the least number of whole digits: 700 with 2 gives "07,00%".
TEST(MirrorNumberTexts, AmountsPercentagesAndMasks) {
  EXPECT_EQ(MirrorAmountText(1234), "12,34");
  EXPECT_EQ(MirrorAmountText(5), "0,05");
  EXPECT_EQ(MirrorAmountText(0), "0,00");
  EXPECT_EQ(MirrorAmountText(-150), "-1,50");  // one sign, never "-1,-50"
  EXPECT_EQ(MirrorAmountText(INT64_MIN), "-92233720368547758,08");

  EXPECT_EQ(MirrorPercentText(1000, 1), "10,00%");
  EXPECT_EQ(MirrorPercentText(500, 1), "5,00%");
  EXPECT_EQ(MirrorPercentText(700, 2), "07,00%");
  EXPECT_EQ(MirrorPercentText(-1250, 1), "-12,50%");

  // The width includes the three characters ",**", so 13 gives ten stars before them. Widths of 3
  // and below keep just those three, and 99 is capped at 28 stars.
  EXPECT_EQ(MirrorMaskText(13), "**********,**");
  EXPECT_EQ(MirrorMaskText(19), "****************,**");
  EXPECT_EQ(MirrorMaskText(3), ",**");
  EXPECT_EQ(MirrorMaskText(1), ",**");
  EXPECT_EQ(MirrorMaskText(99), std::string(28, '*') + ",**");

  EXPECT_EQ(MirrorMarkChar('\0'), ' ');
  EXPECT_EQ(MirrorMarkChar('A'), 'A');
}

TEST(MirrorLineBuilder, KeepsTheFirstBytesAndCountsFillsAsTheFormatsWould) {
  char acLine[10];
  std::memset(acLine, 'Z', sizeof acLine);
  CMirrorLine line(acLine, 8);
  // Size 8 stores seven characters, the five letters and two blanks. Length still counts the text
  // that did not fit: 5 + 2 + 5 = 12.
  line.Text("ABCDE").Blanks(2).Text("FGHIJ");
  EXPECT_STREQ(line.Line(), "ABCDE  ");
  EXPECT_EQ(line.Length(), 12);
  line.PadTo(10).RightAt("X", 12);  // nothing to add: both are behind the line already
  EXPECT_EQ(line.Length(), 13);
  EXPECT_EQ(acLine[8], 'Z');

  CMirrorLine other(acLine, 8);
  // RightAt ends its text at the given column: "AB" takes two columns and "CD" two, so two blanks
  // go between them to reach 6. Negative and zero counts add nothing.
  other.Text("AB").RightAt("CD", 6).Blanks(-4).Fill('-', 0);
  EXPECT_STREQ(other.Line(), "AB  CD");
  EXPECT_EQ(other.Length(), 6);
}

// A slot's last byte is kept for the terminator, so five unterminated bytes read as four
// characters. The limit of ArgumentText counts characters instead, so 4 gives all of "ABCD", and a
// null pointer reads as empty.
TEST(MirrorSlots, AreReadToTheirTerminatorOrTheirEnd) {
  char acSlot[5] = {'A', 'B', 'C', 'D', 'E'};  // no terminator
  EXPECT_EQ(SlotText(acSlot), "ABCD");
  char acShort[5] = {'A', '\0', 'C', 'D', 'E'};
  EXPECT_EQ(SlotText(acShort), "A");
  EXPECT_EQ(ArgumentText(nullptr, 10), "");
  EXPECT_EQ(ArgumentText("ABCDEF", 4), "ABCD");
}

}  // namespace
}  // namespace norvane
