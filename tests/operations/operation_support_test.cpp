// The pieces every operation is made of: the bounded writer of caller outputs, the result
// policies, the reads of reply slots, the argument checks and the cached printer facts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "operations/operation_support.h"
#include "operations/printer_cache.h"
#include "support/app_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

TEST(OutputText, NeverWritesPastTheDocumentedSizeAndAlwaysTerminates) {
  char szOut[12];
  std::memset(szOut, 'X', sizeof szOut);
  // Size 8 leaves room for 7 characters. The two pieces make "  abc" and "de  ", 9 in all, so the
  // two trailing blanks are lost. That alone is enough for bCut().
  COutputText out(szOut, 8);
  out.Right("abc", 5).Left("de", 4);
  EXPECT_STREQ(szOut, "  abcde");
  EXPECT_TRUE(out.bCut());
  EXPECT_EQ(szOut[8], 'X') << "a byte past the documented size was written";
  // A null buffer is accepted: writing to it does nothing but mark the output as cut.
  COutputText nothing(nullptr, 8);
  nothing.Add("%s", "anything");
  EXPECT_TRUE(nothing.bCut());
}

TEST(OutputText, PiecesTakeThePrintfWidthsTheOperationsName) {
  struct stCase {
    const char* szWhat;
    // Lambdas without captures convert to this plain function pointer, so each row can carry its
    // own call.
    void (*write)(COutputText&);
    const char* szExpected;
  };
  // Right both pads and cuts to its width, Left pads but lets a longer text through, and Cut
  // shortens without padding. Number fills with zeros and drops high-order digits, so 1234567 in 6
  // places becomes 234567 and a negative value becomes zeros.
  const stCase kCases[] = {
      {"%20.20s pads on the left", [](COutputText& o) { o.Right("ABC", 6); }, "   ABC"},
      {"%3.3s cuts", [](COutputText& o) { o.Right("ABCDE", 3); }, "ABC"},
      {"%-40s pads on the right and does not cut", [](COutputText& o) { o.Left("ABCDE", 3); },
       "ABCDE"},
      {"%.20s cuts without padding", [](COutputText& o) { o.Cut("AB", 5).Cut("CDEFG", 2); },
       "ABCD"},
      {"%06d", [](COutputText& o) { o.Number(42, 6); }, "000042"},
      {"too wide keeps the low-order digits", [](COutputText& o) { o.Number(1234567, 6); },
       "234567"},
      {"negative in an unsigned field is zeros", [](COutputText& o) { o.Number(-5, 4); },
       "0000"},
      {"%013I64d of a 64-bit amount", [](COutputText& o) { o.Number(123456789012LL, 13); },
       "0123456789012"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    char szOut[64];
    COutputText out(szOut, sizeof szOut);
    c.write(out);
    EXPECT_STREQ(szOut, c.szExpected);
  }
}

TEST(ResultPolicy, EachPolicyTurnsTheOutcomeIntoItsResult) {
  struct stCase {
    eResultPolicy ePolicy;
    int iLink;
    uint16_t wReturnCode;
    int iExpected;
  };
  // The policies differ in what they let through. Link result 28 becomes 1 under kFailureIsOne and
  // kLinkFailureOnly but stays 28 under the other two; 6 stays 6 only under kLinkErrorAsIs. A
  // printer code gives 1 except under kLinkFailureOnly, which ignores it.
  const stCase kCases[] = {
      {eResultPolicy::kFailureIsOne, 0, 0, 0},     {eResultPolicy::kFailureIsOne, 0, 0x0304, 1},
      {eResultPolicy::kFailureIsOne, 28, 0, 1},    {eResultPolicy::kFailureIsOne, 6, 0, 1},
      {eResultPolicy::kBusyPassedOn, 28, 0, 28},   {eResultPolicy::kBusyPassedOn, 6, 0, 1},
      {eResultPolicy::kBusyPassedOn, 0, 0x0101, 1}, {eResultPolicy::kLinkErrorAsIs, 6, 0, 6},
      {eResultPolicy::kLinkErrorAsIs, 28, 0, 28},  {eResultPolicy::kLinkErrorAsIs, 0, 0x0A01, 1},
      {eResultPolicy::kLinkFailureOnly, 0, 0x0001, 0}, {eResultPolicy::kLinkFailureOnly, 28, 0, 1},
      {eResultPolicy::kLinkFailureOnly, 6, 0x0A01, 1},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.iLink) + " " + std::to_string(c.wReturnCode));
    EXPECT_EQ(iJudge(c.ePolicy, c.iLink, {.wReturnCode = c.wReturnCode}), c.iExpected);
  }
}

// Leading blanks are skipped and reading stops at the first character that is not a digit, so "7A"
// is 7 and "AB" is 0. Values out of range stop at the limit of the type instead of wrapping.
TEST(ReplySlots, NumbersReadAsTheOriginalReadThemAndSaturate) {
  EXPECT_EQ(iNumberOf("  0042"), 42);
  EXPECT_EQ(iNumberOf("7A"), 7);
  EXPECT_EQ(iNumberOf("AB"), 0);
  EXPECT_EQ(iNumberOf("-12"), -12);
  EXPECT_EQ(iNumberOf("99999999999"), INT32_MAX);
  EXPECT_EQ(iNumberOf("-99999999999"), INT32_MIN);
  EXPECT_EQ(llNumberOf("123456789012345678"), 123456789012345678LL);
  EXPECT_EQ(llNumberOf("99999999999999999999"), INT64_MAX);
  // A slot whose terminator was lost is read only to its end.
  char acSlot[4] = {'1', '2', '3', '4'};
  EXPECT_EQ(SlotText(acSlot), "1234");
  EXPECT_EQ(iSlotNumber(acSlot), 1234);
  // A start past the end gives an empty text, and a length that is too long is shortened: from
  // position 4 of "abcdef" two characters remain of the nine asked for.
  EXPECT_EQ(Piece("abc", 5, 2), "");
  EXPECT_EQ(Piece("abcdef", 4, 9), "ef");
}

TEST(ArgumentCheck, TheFirstMissingArgumentIsRecordedAndTheRestFail) {
  CAppFixture fx;
  CNorvaneApp& app = fx.Load();
  // Puts old values in the status so that the zeros checked below prove that a failed check clears
  // them.
  app.SetStatusAll({.iLinkResult = 9, .iReturnCode = 0x0304});
  char szOut[4];
  CArgumentCheck check(app);
  EXPECT_TRUE(check.bPresent(1, szOut));
  EXPECT_FALSE(check.bPresent(2, nullptr));
  EXPECT_FALSE(check.bPresent(3, szOut)) << "a check after a failure fails";
  EXPECT_TRUE(check.bFailed());
  // The low byte is the number of the argument that failed first. The third check fails too, but
  // does not turn this into 0x0103.
  EXPECT_EQ(app.LastStatus().iParamError, 0x0102);
  EXPECT_EQ(app.LastStatus().iLinkResult, 0);
  EXPECT_EQ(app.LastStatus().iReturnCode, 0);
  const char* szEmpty = "";
  // A new checker starts without the failure of the one before, so its own first check is
  // recorded.
  CArgumentCheck texts(app);
  EXPECT_FALSE(texts.bCheck(1, szEmpty, kCheckNotEmpty));
  EXPECT_EQ(app.LastStatus().iParamError, 0x0601);
}

// An unread cache shows "#" as its text, so the text cannot tell whether a value was read; bRead()
// has to be asked. Size 8 includes the terminator, which leaves 7 characters of "0123456789".
TEST(PrinterCache, TheReadStateIsExplicitEvenForATextBeginningWithHash) {
  CPrinterCache<8> cache;
  EXPECT_FALSE(cache.bRead());
  EXPECT_STREQ(cache.Text(), "#");
  cache.Store("#12");
  EXPECT_TRUE(cache.bRead());
  EXPECT_STREQ(cache.Text(), "#12");
  cache.Store("0123456789");
  EXPECT_STREQ(cache.Text(), "0123456") << "cut to the cache's size";
  cache.MarkUnread();
  EXPECT_FALSE(cache.bRead());
  EXPECT_STREQ(cache.Text(), "#");
}

}  // namespace
}  // namespace norvane::test
