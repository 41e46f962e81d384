// The simulator's QRT/ECF mode, fed bytes directly: how it reads a request and what it answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/sim_printer.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A request frame as the library sends it: ACK, STX, sequence, payload (escaped), ETX, sum.
std::string RequestFrame(uint8_t bSequence, const std::string& sEscapedPayload) {
  // ACK stays out of sFrame because the sum runs from STX through ETX. Sequence 0x82 with payload
  // 93 00 gives 02 82 93 00 03, and the checksum is taken over those five bytes.
  std::string sFrame = std::string{0x02, static_cast<char>(bSequence)} + sEscapedPayload + '\x03';
  return '\x06' + sFrame + CSimPrinter::Checksum(sFrame);
}

// Returns only what this one call put into sAnswer, so two requests fed in turn give two separate
// answers to compare.
std::string Feed(CSimPrinter& printer, const std::string& sBytes) {
  std::string sAnswer;
  printer.Feed(reinterpret_cast<const uint8_t*>(sBytes.data()), sBytes.size(), 9600, sAnswer);
  return sAnswer;
}

// The first two unescaped bytes are code and option; after them 0x1C closes a field and 0x1B makes
// the next byte plain data. So 93 00 61 1B 1C 62 1C reads as code 93, option 00 and the single
// field 61 1C 62.
TEST(QrtSimulatorTest, ReadsCodeOptionAndFieldsEachEndedBySeparator) {
  struct stCase {
    const char* szName;
    std::string sPayload;  // escaped, as on the wire
    uint8_t bCode, bOption;
    std::vector<std::string> fields;
    // Bytes after the last separator land here instead of in fields: "a", 0x1C, "b" gives the
    // field "a" and the rest "b".
    std::string sUnterminated;
  };
  // Payloads hold zero bytes, so each string needs its explicit length. The literals are split
  // after a hex escape because following characters such as 99 would otherwise be read as more hex
  // digits.
  const stCase cases[] = {
      {"escaped code, no field", std::string("\x1B\x1F\x00", 3), 0x1F, 0x00, {}, ""},
      {"two fields", std::string("\x1B\x1A\x00" "99\x1C" "02\x1C", 9), 0x1A, 0x00, {"99", "02"}, ""},
      {"empty fields", std::string("\x67\x00\x1C\x1C\x1C", 5), 0x67, 0x00, {"", "", ""}, ""},
      {"escaped separator stays in its field", std::string("\x93\x00" "a\x1B\x1C" "b\x1C", 7),
       0x93, 0x00, {"a\x1C" "b"}, ""},
      {"option 06", std::string("\xFF\x06", 2), 0xFF, 0x06, {}, ""},
      {"field without its separator", std::string("\x93\x00" "a\x1C" "b", 5), 0x93, 0x00,
       {"a"}, "b"},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    // A new printer for each case keeps earlier requests out of the count checked below.
    CSimPrinter printer;
    printer.SetQrtMode(true);
    Feed(printer, RequestFrame(0x82, c.sPayload));
    std::vector<stSimRequest> requests = printer.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].bQrt);
    EXPECT_EQ(requests[0].bQrtCode, c.bCode);
    EXPECT_EQ(requests[0].bQrtOption, c.bOption);
    EXPECT_EQ(requests[0].qrtFields, c.fields);
    EXPECT_EQ(requests[0].sUnterminated, c.sUnterminated);
  }
}

TEST(QrtSimulatorTest, AnswersTheScriptedReplyOfTheCode) {
  CSimPrinter printer;
  printer.SetQrtMode(true);
  stSimQrtReply reply;
  reply.wReplyType = 16;
  reply.wDetail = 0x0102;
  reply.wThirdWord = 0xA1B2;
  reply.wFourthWord = 9;
  reply.wStateFlags = 160;
  reply.data = std::string("\x01\x1C", 2);
  reply.texts = {"v1", ""};
  printer.SetQrtReply(0x93, reply);
  stSimQrtReply queued;
  queued.wReplyType = 1;
  // The standing reply is set first and the queued one second, yet the queued one must answer
  // first and be used once; the second request then falls back to the standing reply.
  printer.QueueQrtReply(0x93, queued);

  // Fields 1 and 2 zero words, 3 to 5 words, 6 and 7 decimal, 8 empty, 9 the data and one
  // extra byte, then the texts.
  std::vector<std::string> expected{std::string(2, '\0'), std::string(2, '\0'),
                                    std::string("\x00\x10", 2), "\x01\x02", "\xA1\xB2", "9",
                                    "160", "", std::string("\x01\x1C~", 3), "v1", ""};
  // The option byte is appended separately because a zero inside the literal would end the string
  // there.
  std::string sPayload = "\x93";
  sPayload += '\0';
  std::string sFirst = Feed(printer, RequestFrame(0x82, sPayload));
  std::string sSecond = Feed(printer, RequestFrame(0x83, sPayload));
  stSimQrtReply expectedQueued;
  expectedQueued.wReplyType = 1;
  EXPECT_EQ(sFirst, '\x06' + CSimPrinter::EncodeQrtReply(0x82, expectedQueued)) << "queued first";
  // The expected fields are spelled out by hand, so this comparison also tests EncodeQrtReply's
  // layout. Words go high byte first: 16 becomes 00 10.
  EXPECT_EQ(sSecond, '\x06' + CSimPrinter::EncodeFrame(0x83, expected));
  // Another code gets the default: nine fields, field 9 empty.
  std::string sOther = Feed(printer, RequestFrame(0x84, std::string("\x66\x00", 2)));
  EXPECT_EQ(sOther, '\x06' + CSimPrinter::EncodeFrame(
                                 0x84, {std::string(2, '\0'), std::string(2, '\0'),
                                        std::string(2, '\0'), std::string(2, '\0'),
                                        std::string(2, '\0'), "0", "0", "", ""}));
}

}  // namespace
}  // namespace norvane::test
