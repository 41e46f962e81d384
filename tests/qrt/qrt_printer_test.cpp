// Group 6 of the QRT/ECF set against the simulator: drawer, cutter and interruption, and the
// raw command line: what goes on the wire for each line, and the reply text written within the
// caller's destination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/crypto_test_support.h"
#include "link/link_api.h"
#include "qrt_test_support.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Runs the group 6 commands through Run and compares the bytes sent and the reply record with what
// each case expects. For the raw line, RunLine builds the parameters and a fresh record in the
// fixture's members, and Dest and bGuardIntact then read those same members, so they describe the
// latest RunLine. The record points into m_dest, which is why the buffer, the line and the record
// live together in the fixture. A test sets the simulator's answer before RunLine and looks at the
// wire and the destination after it.
class QrtPrinterTest : public CQrtCommandTest {
 protected:
  // Runs the raw line into a destination of nDest bytes (a guard after it) and returns the
  // builder's result.
  int RunLine(const std::string& sLine, size_t nDest = 4097, uint8_t bFirst = 1) {
    // The 16 '#' bytes lie in the same vector, so a write just past nDest changes them and can be
    // checked without leaving the allocation.
    m_dest.assign(nDest + 16, '#');
    // The parameters are built from a pointer into this member, so the characters stay valid after
    // the caller's string is gone.
    m_sLine = sLine;
    m_params = QrtParams({m_sLine.c_str()}, bFirst);
    m_raw = stQrtRawReply{};
    m_raw.pszDest = m_dest.data();
    m_raw.nDestSize = nDest;
    return Run(6, 4, &m_params, &m_raw);
  }
  std::string Dest() const {
    // The length is bounded by the destination's size, so an unterminated reply cannot be read on
    // into the guard.
    return std::string(m_dest.data(), strnlen(m_dest.data(), m_raw.nDestSize));
  }
  bool bGuardIntact() const {
    return std::string(m_dest.begin() + static_cast<long>(m_raw.nDestSize), m_dest.end()) ==
           std::string(16, '#');
  }
  // A raw reply: fields 1 to 9 exactly, field 9 as given.
  static stSimQrtReply RawAnswer(const std::string& sField9, uint16_t wType = 0) {
    stSimQrtReply reply;
    // High byte first: type 2 becomes the bytes 00 02.
    std::string sType{static_cast<char>(wType >> 8), static_cast<char>(wType & 0xFF)};
    // Built by count, since a literal of zero bytes would be taken as an empty C string.
    std::string sZero(2, '\0');
    reply.rawFields = std::vector<std::string>{sZero, sZero, sType, sZero, sZero, "0", "0", "",
                                               sField9};
    return reply;
  }

  std::vector<char> m_dest;
  std::string m_sLine;
  stQrtParams m_params;
  stQrtRawReply m_raw;
};

TEST_F(QrtPrinterTest, DrawerCutterAndInterruptionSendTheirCodeAlone) {
  const std::pair<int32_t, const char*> cases[] = {{1, "06 00"}, {2, "0B 00"}, {3, "19 00"}};
  for (const auto& [iCode, szPayload] : cases) {
    stQrtHead head{};
    // These codes take no fields, so the parameters are null; the cast only gives the null pointer
    // its type.
    EXPECT_EQ(Run(6, iCode, static_cast<const stQrtParams*>(nullptr), &head), kLinkOk);
    EXPECT_EQ(WirePayload(OnlyRequest()), szPayload) << iCode;
  }
}

TEST_F(QrtPrinterTest, RawLineSendsOnlyTheCommandWritten) {
  struct stCase {
    const char* szName;
    std::string sLine;
    int iResult;
    const char* szPayload;  // null: nothing on the wire
  };
  // 3 + 4092 + 1 = 4096 characters; the last case adds one more to pass the limit.
  const std::string sLongest = "0B|" + std::string(4092, 'x') + "|";
  // Each bar closes a field and becomes a 1C byte, and text without a closing bar is left out. The
  // code 1A goes out as 1B 1A.
  const stCase cases[] = {
      {"code and one bar", "0B|", kLinkOk, "0B 00"},
      {"no bar", "0B", kLinkNullData, nullptr},
      {"fields each ended by FS", "1A|99|38|", kLinkOk, "1B 1A 00 39 39 1C 33 38 1C"},
      {"TAB and line feed removed", "1A|9\t9|38|\n", kLinkOk, "1B 1A 00 39 39 1C 33 38 1C"},
      {"null marker", "0A|A[NULL]B|", kLinkOk, "0A 00 41 00 42 1C"},
      {"empty fields", "0B|||", kLinkOk, "0B 00 1C 1C"},
      {"text after the last bar", "0B|12|tail", kLinkOk, "0B 00 31 32 1C"},
      {"two code bytes", "0B0C|", kLinkOk, "0B 0C 00"},
      {"comment ;", ";0B|", kLinkOk, nullptr},
      {"comment /", "/0B|", kLinkOk, nullptr},
      {"comment after a TAB", "\t;0B|", kLinkOk, nullptr},
      {"code not hexadecimal", "ZZ|1|", kLinkBadHexField, nullptr},
      {"code of an odd count", "B|", kLinkBadHexField, nullptr},
      {"no code", "|1|", kLinkBadHexField, nullptr},
      {"line of 4097 characters", sLongest + "x", kLinkOverflow, nullptr},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    m_sim.SetQrtDefaultReply(RawAnswer("OK~"));
    // A comment line also gives kLinkOk, so the result alone does not tell whether something was
    // sent; the payload column does.
    EXPECT_EQ(RunLine(c.sLine), c.iResult);
    if (c.szPayload == nullptr) {
      EXPECT_TRUE(m_sim.Received().empty());
      EXPECT_EQ(m_raw.cMoreBlocks, 0) << "record untouched";
      // The fill byte still in place shows that not even a terminator was written.
      EXPECT_EQ(m_dest[0], '#');
    } else {
      EXPECT_EQ(WirePayload(OnlyRequest()), c.szPayload);
    }
  }
  // The longest line the link takes goes out whole.
  EXPECT_EQ(sLongest.size(), 4096u);
  EXPECT_EQ(RunLine(sLongest), kLinkOk);
  EXPECT_EQ(OnlyRequest().qrtFields, std::vector<std::string>{std::string(4092, 'x')});
}

TEST_F(QrtPrinterTest, RawReplyIsWrittenAsWordsAndField9) {
  struct stCase {
    const char* szName;
    stSimQrtReply answer;
    std::string sDest;
    uint16_t wReturnCode;
  };
  stSimQrtReply refusal = RawAnswer("", 2);
  // Braces give the two bytes 00 03; parentheses would mean zero copies of byte 3, an empty
  // string.
  refusal.rawFields->at(3) = std::string{'\0', 3};
  stSimQrtReply nine = RawAnswer("");
  nine.rawFields->pop_back();
  const stCase cases[] = {
      {"five zero words and OK", RawAnswer("OK"), "0|0|0|0|0|OK", 0},
      {"field 9 stops at a zero byte", RawAnswer(std::string("AB\0CD", 5)), "0|0|0|0|0|AB", 0},
      {"a refusal", refusal, "2|3|0|0|0|", 0x0203},
      {"eight fields: the words alone", nine, "0|0|0|0|0|", 0},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    m_sim.SetQrtReply(0x0B, c.answer);
    // A refusal by the printer is still kLinkOk here: it shows only in the words and in the return
    // code, where type 2 and detail 3 make 0x0203.
    EXPECT_EQ(RunLine("0B|"), kLinkOk);
    EXPECT_EQ(Dest(), c.sDest);
    EXPECT_EQ(m_raw.cMoreBlocks, 'N');
    EXPECT_EQ(m_raw.head.wReturnCode, c.wReturnCode);
    EXPECT_TRUE(bGuardIntact());
  }
}

TEST_F(QrtPrinterTest, RawReplyIsCutAtTheDestinationsCapacity) {
  CCapturedLog log(m_env);
  m_sim.SetQrtReply(0x0B, RawAnswer("0123456789"));
  // Of 16 bytes one is the terminator and ten are "0|0|0|0|0|", which leaves 5 of the 10 bytes of
  // field 9.
  EXPECT_EQ(RunLine("0B|", 16), kLinkOk);
  EXPECT_EQ(Dest(), "0|0|0|0|0|01234");
  EXPECT_TRUE(bGuardIntact());
  EXPECT_NE(log.Text().find("Campo 9 da resposta cortado em 5 dos seus 10 bytes"),
            std::string::npos);
  // Not even the words fit: they are cut too.
  EXPECT_EQ(RunLine("0B|", 4), kLinkOk);
  // Three characters and the terminator fill the four bytes.
  EXPECT_EQ(Dest(), "0|0");
  EXPECT_TRUE(bGuardIntact());
}

TEST_F(QrtPrinterTest, RawLineTakesFurtherBlocksWithoutARequest) {
  m_sim.SetQrtReply(0x1A, RawAnswer("first"));
  m_fake.QueueFurtherBlocks({RawAnswer("second")});
  ASSERT_EQ(RunLine("1A|99|2|"), kLinkOk);
  EXPECT_EQ(Dest(), "0|0|0|0|0|first");
  EXPECT_EQ(m_raw.cMoreBlocks, 'S');
  // With bFirst 0 the queued block is taken. RunLine has reset the destination, so the second text
  // stands alone: one run hands out one block.
  ASSERT_EQ(RunLine("1A|99|2|", 4097, 0), kLinkOk);
  EXPECT_TRUE(m_sim.Received().empty());
  EXPECT_EQ(Dest(), "0|0|0|0|0|second");
  EXPECT_EQ(m_raw.cMoreBlocks, 'N');
}

}  // namespace
}  // namespace norvane::test
