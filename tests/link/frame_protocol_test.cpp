// The frame protocol against the printer simulator on a pseudo-terminal, on the fake clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "link/frame_protocol.h"
#include "link/link_api.h"
#include "sim/link_harness.h"
#include "support/fake_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Fixture for the tests that run the link against the simulated printer. It opens no port itself:
// each test calls OpenPrinter, so a test can first set what must hold before the open, such as the
// frame log or the only speed the printer answers at. Faults and replies are queued on m_sim
// before the command they are meant for, and the test then compares the result, the bytes received
// and the time slept on the fake clock.
class FrameProtocolTest : public CSimulatedPrinterTest {};

// What the printer received, one letter per reception: F a request frame, B a frame with a
// wrong checksum, N a lone NAK.
std::string Traffic(const std::vector<stSimRequest>& trace) {
  std::string s;
  for (const stSimRequest& r : trace) {
    // Whatever is neither a whole frame nor a lone NAK becomes B, so a kind of reception added to
    // eSimReception would also show as B until it gets its own letter here.
    s += r.eKind == eSimReception::kFrame ? 'F' : r.eKind == eSimReception::kLoneNak ? 'N' : 'B';
  }
  return s;
}

TEST_F(FrameProtocolTest, Command0001IsExactlyTheWireExample) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  // ACK, STX, sequence byte, command, FS, extension, ETX, then the checksum as four hexadecimal
  // digits in ASCII. The checksum adds the bytes from STX through ETX and leaves the ACK out: 02 +
  // 82 + 00 + 01 + 1C + 00 + 00 + 03 = A4, sent as "00A4".
  EXPECT_EQ(HexBytes(m_sim.Received()), "06 02 82 00 01 1C 00 00 03 30 30 41 34");
  EXPECT_EQ(iLinkGetState(), kLinkIdle);
  EXPECT_EQ(PrinterLink().RequestLength(), 0u) << "the transaction empties the request";
}

TEST_F(FrameProtocolTest, SequenceByteRuns0x82To0xFFThenWrapsTo0x81) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  // 127 requests use each value from 0x81 to 0xFF once. The first takes 0x82, so index 125 takes
  // 0x82 + 125 = 0xFF and index 126 wraps to 0x81.
  for (int i = 0; i < 127; ++i) ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkOk) << i;
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 127u);
  EXPECT_EQ(requests[0].bSequence, 0x82);
  EXPECT_EQ(requests[124].bSequence, 0xFE);
  EXPECT_EQ(requests[125].bSequence, 0xFF);
  EXPECT_EQ(requests[126].bSequence, 0x81);
  // 0x80 is the sequence byte the printer's busy frames carry, so a request that used it could not
  // be told from them by its reply.
  for (const stSimRequest& r : requests) EXPECT_NE(r.bSequence, 0x80);
}

TEST_F(FrameProtocolTest, ResendAfterAReplyToAnotherSequenceByteKeepsTheByte) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  // One fault spoils only the first reply. The trace then holds the first command twice and the
  // second command once, which makes three requests.
  m_sim.QueueFault(eSimFault::kWrongSequence);
  ASSERT_EQ(SendClassic(0x0A01, 0x0000, {"ABC"}), kLinkOk);
  ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 3u);
  // The whole frame is compared, so a resend that took a new sequence byte, and with it a new
  // checksum, would fail here.
  EXPECT_EQ(requests[0].sFrame, requests[1].sFrame) << "the same request, byte for byte";
  EXPECT_EQ(requests[1].bSequence, 0x82);
  EXPECT_EQ(requests[2].bSequence, 0x83) << "the next request takes the next byte";
}

TEST_F(FrameProtocolTest, ResendsAfterWrongSequenceStopAfterThree) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  // Ten faults are more than the link can use up, so it is the link's own resend limit that ends
  // the exchange and not a good reply.
  m_sim.QueueFault(eSimFault::kWrongSequence, 10);
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkWrongSequence);
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 4u) << "the request and three resends";
  for (const stSimRequest& r : requests) EXPECT_EQ(r.bSequence, 0x82);
  EXPECT_EQ(iLinkGetState(), kLinkIdle);
}

TEST_F(FrameProtocolTest, FieldBytesThatNeedItAreEscapedOnTheWire) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  // The literal is split because a hexadecimal escape takes every hexadecimal digit that follows:
  // written in one piece, "\x1BB" would be read as one escape.
  std::string sField = "A\x1B" "B";
  ASSERT_EQ(SendClassic(0x0E1A, 0x0000, {sField}), kLinkOk);
  std::string sWire = m_sim.Received();
  // ACK STX seq, code 0E 1A (escaped), FS, 00 00, FS, 41 1B 42 (escaped), ETX.
  EXPECT_EQ(HexBytes(sWire.substr(0, 14)), "06 02 82 0E 1B 1A 1C 00 00 1C 41 1B 1B 42");
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The command code is escaped like any other field: its low byte 1A travels as 1B 1A, and the
  // printer must still read 0E1A.
  EXPECT_EQ(requests[0].wCommand, 0x0E1A);
  EXPECT_EQ(requests[0].Params(), std::vector<std::string>{sField});
}

TEST_F(FrameProtocolTest, EveryControlByteRoundTripsAndOthersGoAsTheyAre) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  // These eight values each get a 1B in front on the wire. The nine in sPlain travel unchanged,
  // among them NUL, NAK (15) and bytes above 7F. The lengths are passed explicitly because sPlain
  // starts with a NUL, which would otherwise end the string at once.
  const std::string sEscaped("\x02\x03\x1A\x1B\x1C\x1D\x1E\x1F", 8);
  const std::string sPlain("\x00\x01\x04\x15\x19\x20\x7F\x80\xFF", 9);
  ASSERT_EQ(SendClassic(0x0001, 0x0000, {sEscaped, sPlain}), kLinkOk);
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Params(), (std::vector<std::string>{sEscaped, sPlain}));
  // Frame: STX seq 00 01 FS 00 00 FS, 16 bytes for the escaped field, FS, 9 plain bytes, ETX.
  EXPECT_EQ(requests[0].sFrame.size(), 2u + 6u + 16u + 1u + 9u + 1u + 4u);
}

TEST_F(FrameProtocolTest, ReplyFieldsAreUnescapedAndAnEscapedByteEndsNoField) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  stSimReply reply;
  // The three words contain FS, STX, ETX, 1B, 1A and 1D on purpose, so the fixed fields in front
  // of the data need unescaping too. A bare 1C taken as a separator would shift every field number
  // after it.
  reply.wPrinterStatus = 0x1C02;
  reply.wFiscalStatus = 0x031B;
  reply.wReturnCode = 0x1A1D;
  reply.data = {"\x1B", "X"};
  m_sim.SetReply(0x0001, 0x0000, reply);
  ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  // The data field 1B goes out as 1B 1B, and the FS after it ends the field.
  EXPECT_NE(HexBytes(m_sim.Sent()).find("1B 1B 1C 58 03"), std::string::npos);
  // Five fixed fields come before the data, so the two data strings are fields 6 and 7.
  EXPECT_EQ(iLinkCountReplyFields(), 7);
  EXPECT_EQ(ReplyText(6), "\x1B");
  EXPECT_EQ(ReplyText(7), "X");
  for (auto [iField, wExpected] : {std::pair{1, 0x1C02}, {2, 0x031B}, {4, 0x1A1D}}) {
    uint16_t wValue = 0;
    int iLength = 0;
    EXPECT_EQ(iLinkGetReplyField(&wValue, &iLength, iField, 2, sizeof wValue), kLinkOk);
    EXPECT_EQ(wValue, wExpected) << "field " << iField;
    EXPECT_EQ(iLength, 2);
  }
}

TEST(FrameRequestTest, FieldsUpTo4096SourceBytesAreAccepted) {
  ResetPrinterLink();
  std::string sBig(4000, 'A');
  ASSERT_EQ(iLinkAddField(sBig.data(), 4000, kFieldRaw, 1), kLinkOk);
  // The separator takes a byte in the buffer but does not count toward the 4096 source bytes: 4000
  // + 96 is accepted below although the buffer already holds 4001 bytes.
  size_t nBefore = PrinterLink().RequestLength();
  // 4000 + 97 = 4097, one byte over the limit. The same string cut to 96 bytes then fits exactly,
  // which shows that the refused call left the running total at 4000.
  std::string sRest(97, 'B');
  EXPECT_EQ(iLinkAddField(sRest.data(), 97, kFieldRaw, 0), kLinkOverflow);
  EXPECT_EQ(PrinterLink().RequestLength(), nBefore) << "nothing of that field is added";
  EXPECT_EQ(iLinkAddField(sRest.data(), 96, kFieldRaw, 0), kLinkOk) << "4096 in all";
  EXPECT_EQ(iLinkAddField("C", 1, kFieldRaw, 0), kLinkOverflow);
  ResetPrinterLink();
}

TEST(FrameRequestTest, BadHexadecimalFieldLeavesTheRequestAsItWas) {
  struct stCase {
    std::string sField;
    int iExpected;
  };
  // A wrong digit is tried in each half of a pair, then a trailing blank in a field of even
  // length, which only the digit check can catch, then an odd length. The accepted case mixes
  // upper and lower case.
  const stCase cases[] = {
      {"0G", kLinkBadHexField}, {"G0", kLinkBadHexField}, {"0A0 ", kLinkBadHexField},
      {"012", kLinkBadHexField}, {"0a1B", kLinkOk},
  };
  for (const stCase& c : cases) {
    ResetPrinterLink();
    ASSERT_EQ(iLinkAddField("0001", 4, kFieldHex, 1), kLinkOk);
    std::string sBefore(reinterpret_cast<const char*>(PrinterLink().RequestData()),
                        PrinterLink().RequestLength());
    EXPECT_EQ(iLinkAddField(c.sField.data(), static_cast<int>(c.sField.size()), kFieldHex, 1),
              c.iExpected)
        << c.sField;
    std::string sAfter(reinterpret_cast<const char*>(PrinterLink().RequestData()),
                       PrinterLink().RequestLength());
    if (c.iExpected != kLinkOk) {
      EXPECT_EQ(HexBytes(sAfter), HexBytes(sBefore)) << c.sField;
    } else {
      // The digits become bytes first and are escaped afterwards: "0a1B" gives 0A and 1B, and the
      // 1B is doubled. The escape therefore applies to the decoded value and not to the text
      // passed in.
      EXPECT_EQ(HexBytes(sAfter), "00 01 1C 0A 1B 1B 1C") << c.sField;
    }
  }
  ResetPrinterLink();
}

TEST(FrameRequestTest, NullDataAndUnknownTypesAreRefused) {
  ResetPrinterLink();
  EXPECT_EQ(iLinkAddField(nullptr, 2, kFieldRaw, 0), kLinkNullData);
  EXPECT_EQ(iLinkAddField("AB", 2, 3, 0), kLinkFieldType);
  EXPECT_EQ(iLinkAddField("AB", -1, kFieldRaw, 0), kLinkOverflow);
  // The data is two characters long, so both bad lengths must be refused before a byte is read.
  // The largest int also must not overflow when it is added to the running total.
  EXPECT_EQ(iLinkAddField("AB", INT32_MAX, kFieldRaw, 0), kLinkOverflow);
  EXPECT_EQ(PrinterLink().RequestLength(), 0u);
  ResetPrinterLink();
}

TEST(FrameRequestTest, RefusedFieldsDoNotCountTowardTheTotal) {
  struct stRefused {
    const char* szName;
    std::string sField;
    int iType;
    int iExpected;
  };
  // Each refused field is so long that, were it counted, the 4096 bytes added next would pass the
  // limit: 3999 + 4096 is already 8095. The refusals also ask for a separator, and the length
  // check after the good field shows that none was left behind.
  const stRefused refused[] = {
      {"bad hexadecimal", std::string(4000, 'G'), kFieldHex, kLinkBadHexField},
      {"odd hexadecimal", std::string(3999, '0'), kFieldHex, kLinkBadHexField},
      {"unknown type", std::string(4000, 'A'), 3, kLinkFieldType},
  };
  for (const stRefused& r : refused) {
    ResetPrinterLink();
    EXPECT_EQ(iLinkAddField(r.sField.data(), static_cast<int>(r.sField.size()), r.iType, 1),
              r.iExpected)
        << r.szName;
    std::string sGood(4096, 'A');
    EXPECT_EQ(iLinkAddField(sGood.data(), 4096, kFieldRaw, 0), kLinkOk) << r.szName;
    EXPECT_EQ(PrinterLink().RequestLength(), 4096u) << r.szName;
  }
  ResetPrinterLink();
}

TEST(FrameRequestTest, EncodedFieldThatWouldPassTheBufferIsRefusedWhole) {
  ResetPrinterLink();
  // 4096 escape bytes encode to 8192; the separator would be the 8193rd.
  std::string sEscapes(4096, '\x1B');
  EXPECT_EQ(iLinkAddField(sEscapes.data(), 4096, kFieldRaw, 1), kLinkOverflow);
  EXPECT_EQ(PrinterLink().RequestLength(), 0u);
  EXPECT_EQ(iLinkAddField(sEscapes.data(), 4096, kFieldRaw, 0), kLinkOk)
      << "the refused field's length is not counted";
  // Without the separator the same field fills the buffer to its last byte, so the limit is 8192
  // encoded bytes inclusive, apart from the 4096 limit on source bytes.
  EXPECT_EQ(PrinterLink().RequestLength(), 8192u);
  ResetPrinterLink();
}

TEST_F(FrameProtocolTest, FrameMustFitTheBufferWithItsChecksum) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  // 8185 payload bytes make a frame of exactly 8192 bytes (ACK in front makes 8193 on the line).
  std::string sFits(4092, '\x1B');
  sFits += 'A';
  LinkResetCommand();
  ASSERT_EQ(iLinkAddField(sFits.data(), static_cast<int>(sFits.size()), kFieldRaw, 0), kLinkOk);
  ASSERT_EQ(PrinterLink().RequestLength(), 8185u);
  ASSERT_EQ(iLinkTransact(), kLinkOk);
  EXPECT_EQ(iLinkGetLastError(), kLinkOk);
  EXPECT_EQ(m_sim.Received().size(), 8193u);

  // 2 * 4093 = 8186 payload bytes would make a frame of 8193, one too many. The request buffer
  // still takes the field, so the overflow shows only when the frame is built.
  std::string sTooLong(4093, '\x1B');
  LinkResetCommand();
  ASSERT_EQ(iLinkAddField(sTooLong.data(), static_cast<int>(sTooLong.size()), kFieldRaw, 0),
            kLinkOk);
  // The transaction call itself returns kLinkOk here. The result of the exchange has to be read
  // from iLinkGetLastError, so a caller that looks only at the return value would miss the
  // overflow.
  ASSERT_EQ(iLinkTransact(), kLinkOk);
  EXPECT_EQ(iLinkGetLastError(), kLinkOverflow);
  EXPECT_EQ(m_sim.Received().size(), 8193u) << "nothing more was written";
}

TEST_F(FrameProtocolTest, TransactionOnAClosedPortWritesNothing) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  // Three NAKs make the command fail with kLinkNak, which gives the last link error a value that
  // the refused call on the closed port could be seen to overwrite.
  m_sim.QueueFault(eSimFault::kNak, 3);
  ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkNak);
  ASSERT_EQ(iLinkClose(), kLinkOk);
  m_sim.ClearTrace();
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkNotOpen);
  EXPECT_EQ(iLinkGetLastError(), kLinkNak) << "the last link error keeps its value";
  EXPECT_EQ(iLinkGetState(), kLinkClosed);
  EXPECT_EQ(m_sim.Received(), "");
}

struct stFaultCase {
  // Also becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters and digits, as GoogleTest requires of parameter names.
  const char* szName;
  std::function<void(CSimPrinter&)> faults;
  int iLimitEnable;  // with limit 3 (command 0001) set to 2
  int iExpected;
  // The expected receptions in the letters of Traffic, resends and recovery NAKs included.
  const char* szTraffic;
};

class FaultTableTest : public CSimulatedPrinterTest,
                       public ::testing::WithParamInterface<stFaultCase> {};

TEST_P(FaultTableTest, FaultGivesItsResultAndTraffic) {
  const stFaultCase& c = GetParam();
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  // The arguments are the switch for the limits, then limits 1 to 4. Command 0001 is held to limit
  // 3, so only the 2 matters here, and only in the rows that switch the limits on.
  SetLinkCommTimeout(static_cast<uint8_t>(c.iLimitEnable), 0, 0, 2, 0);
  stSimReply reply;
  reply.data = {"DONE"};
  m_sim.SetReply(0x0001, 0x0000, reply);
  c.faults(m_sim);
  EXPECT_EQ(SendClassic(0x0001, 0x0000), c.iExpected);
  std::vector<stSimRequest> trace = m_sim.Trace();
  EXPECT_EQ(Traffic(trace), c.szTraffic);
  for (const stSimRequest& r : trace) {
    if (r.eKind == eSimReception::kFrame) {
      // However often the frame goes out within one command, it keeps the sequence byte it started
      // with. A lone NAK has none, so it is skipped.
      EXPECT_EQ(r.bSequence, 0x82);
    }
  }
  if (c.iExpected == kLinkOk) {
    EXPECT_EQ(ReplyText(6), "DONE");
  }
  // A failed command must leave the link ready for the next one, just as a successful one does.
  EXPECT_EQ(iLinkGetState(), kLinkIdle);
}

// One queued fault is used up by each reception, frame or NAK. Silence or a NAK in answer to the
// frame makes the link send the whole frame again, up to three times in all; after three silent
// tries it sends up to three lone NAKs. A reply that arrives damaged is asked for again with a NAK
// alone, at most three times, so the printer does not get the request twice. A limit of 2 lets two
// busy frames pass and gives up on the third.
const stFaultCase kFaultCases[] = {
    {"NoFault", [](CSimPrinter&) {}, 0, kLinkOk, "F"},
    {"SilentPrinter", [](CSimPrinter& s) { s.QueueFault(eSimFault::kSilence, 6); }, 0,
     kLinkTimeout, "FFFNNN"},
    {"SilentOnce", [](CSimPrinter& s) { s.QueueFault(eSimFault::kSilence); }, 0, kLinkOk, "FF"},
    {"NakEveryTime", [](CSimPrinter& s) { s.QueueFault(eSimFault::kNak, 3); }, 0, kLinkNak,
     "FFF"},
    {"NakTwice", [](CSimPrinter& s) { s.QueueFault(eSimFault::kNak, 2); }, 0, kLinkOk, "FFF"},
    {"BadChecksumOnce", [](CSimPrinter& s) { s.QueueFault(eSimFault::kBadChecksum); }, 0,
     kLinkOk, "FN"},
    {"BadChecksumEveryTime", [](CSimPrinter& s) { s.QueueFault(eSimFault::kBadChecksum, 4); }, 0,
     kLinkBadChecksum, "FNNN"},
    {"WrongSequenceOnce", [](CSimPrinter& s) { s.QueueFault(eSimFault::kWrongSequence); }, 0,
     kLinkOk, "FF"},
    {"Garbage", [](CSimPrinter& s) { s.QueueFault(eSimFault::kGarbage, 4); }, 0,
     kLinkWriteTimeout, "FNNN"},
    {"GarbageOnce", [](CSimPrinter& s) { s.QueueFault(eSimFault::kGarbage); }, 0, kLinkOk, "FN"},
    {"PartialFrame", [](CSimPrinter& s) { s.QueueFault(eSimFault::kPartialFrame); }, 0, kLinkOk,
     "FN"},
    {"PartialFrameEveryTime", [](CSimPrinter& s) { s.QueueFault(eSimFault::kPartialFrame, 4); },
     0, kLinkTimeout, "FNNN"},
    {"RecoveryNakAnsweredNak",
     [](CSimPrinter& s) {
       // The first fault meets the request frame and the second meets the recovery NAK the link
       // sends for the broken reply. A NAK in answer to a NAK ends the command at once, without
       // another try.
       s.QueueFault(eSimFault::kPartialFrame);
       s.QueueFault(eSimFault::kNak);
     },
     0, kLinkNak, "FN"},
    {"ThreeBusyFramesLimitTwo", [](CSimPrinter& s) { s.QueueBusyFrames(3); }, 1, kLinkBusy, "F"},
    {"TwoBusyFramesLimitTwo", [](CSimPrinter& s) { s.QueueBusyFrames(2); }, 1, kLinkOk, "F"},
    {"ThreeBusyFramesLimitsOff", [](CSimPrinter& s) { s.QueueBusyFrames(3); }, 0, kLinkOk, "F"},
    {"ManyBusyFramesLimitsOff", [](CSimPrinter& s) { s.QueueBusyFrames(40); }, 0, kLinkOk, "F"},
};

INSTANTIATE_TEST_SUITE_P(Faults, FaultTableTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST_F(FrameProtocolTest, SilentPrinterCostsSixByteWaitsOfTheFakeClock) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  m_sim.QueueFault(eSimFault::kSilence, 6);
  int64_t llBefore = m_env.SleptMs();
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkTimeout);
  // Three frames and three recovery NAKs each wait one byte wait of 2500 ms in vain: 15000 ms in
  // all.
  EXPECT_EQ(m_env.SleptMs() - llBefore, 6 * 2500);
  // The three recovery NAKs go out alone, without an ACK in front.
  std::string sWire = m_sim.Received();
  ASSERT_GE(sWire.size(), 3u);
  EXPECT_EQ(HexBytes(sWire.substr(sWire.size() - 3)), "15 15 15");
  // Each of the three frames is 12 bytes with an ACK in front, so 13, and the three NAKs add one
  // byte each: 42.
  EXPECT_EQ(sWire.size(), 3 * 13u + 3u);
}

TEST_F(FrameProtocolTest, GarbageIsDrainedForTwoSecondsOfTheFakeClock) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  m_sim.QueueFault(eSimFault::kGarbage, 4);
  int64_t llBefore = m_env.SleptMs();
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkWriteTimeout);
  int64_t llSlept = m_env.SleptMs() - llBefore;
  // The request and the three NAKs each bring garbage that is drained for 2000 ms, 8000 ms
  // together. One byte wait that ran out would add 2500 ms, hence the upper bound of 10500.
  EXPECT_GE(llSlept, 4 * 2000);
  EXPECT_LT(llSlept, 4 * 2000 + 2500) << "no byte wait ran out";
}

TEST_F(FrameProtocolTest, BusyLimitFollowsTheCommandCode) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  struct stCase {
    uint16_t wCommand;
    int iBusyFrames;
    int iExpected;
  };
  // limit 1 = 9, limit 2 = 1, limit 3 = 0, limit 4 = 2.
  const stCase cases[] = {
      {0x0001, 1, kLinkBusy}, {0x0E1A, 1, kLinkBusy}, {0x0910, 1, kLinkOk},
      {0x0910, 2, kLinkBusy}, {0x0A02, 2, kLinkOk},   {0x0A02, 3, kLinkBusy},
      {0x0602, 5, kLinkOk},
  };
  for (const stCase& c : cases) {
    ASSERT_EQ(iLinkClose(), kLinkOk);  // the close drops what a refused reply left behind
    ASSERT_EQ(OpenPrinter(), kLinkOk);
    SetLinkCommTimeout(1, 9, 1, 0, 2);
    m_sim.QueueBusyFrames(c.iBusyFrames);
    EXPECT_EQ(SendClassic(c.wCommand, 0x0000), c.iExpected)
        << std::hex << c.wCommand << " with " << c.iBusyFrames << " busy frames";
  }
}

TEST_F(FrameProtocolTest, OneShotLimitAppliesToTheNextLimitedCommandOnly) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  // Limit 1 is the one the one-shot puts in place of a command's own limit. With limit 3 at 0, a
  // single busy frame tells whether the one-shot was in force for 0001.
  SetLinkCommTimeout(1, /*limit 1*/ 1, 0, /*limit 3*/ 0, 0);
  ArmLinkCommTimeoutOnce();
  // A command without a limit leaves an armed one-shot alone when it succeeds.
  m_sim.QueueBusyFrames(3);
  ASSERT_EQ(SendClassic(0x0602, 0x0000), kLinkOk);
  m_sim.QueueBusyFrames(1);
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk) << "limit 1 allows one busy frame";
  EXPECT_FALSE(PrinterLink().BusyLimits().bOnceArmed);
  m_sim.QueueBusyFrames(1);
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkBusy) << "limit 3 again";
}

TEST_F(FrameProtocolTest, OneShotSurvivesTheFailedReadsOfTheCommandThatTookIt) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  SetLinkCommTimeout(1, 1, 0, 0, 0);
  ArmLinkCommTimeoutOnce();
  // The one-shot belongs to the command and not to one read. If the refused first try used it up,
  // the second would fall back to limit 3, which is 0, and the one busy frame would end it with
  // kLinkBusy.
  m_sim.QueueFault(eSimFault::kNak);  // first try refused
  m_sim.QueueBusyFrames(1);           // second try: one busy frame
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  EXPECT_EQ(Traffic(m_sim.Trace()), "FF");
}

TEST_F(FrameProtocolTest, FailedCommandWithoutLimitDropsAnArmedOneShot) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  SetLinkCommTimeout(1, 1, 0, 0, 0);
  ArmLinkCommTimeoutOnce();
  m_sim.QueueFault(eSimFault::kNak, 3);
  // Command 0602 has no limit of its own to replace, yet its failure clears the one-shot. After a
  // success the one-shot stays armed, as the test of the next limited command shows.
  ASSERT_EQ(SendClassic(0x0602, 0x0000), kLinkNak);
  EXPECT_FALSE(PrinterLink().BusyLimits().bOnceArmed);
  m_sim.QueueBusyFrames(1);
  // With the one-shot gone, limit 3 (0) applies again and one busy frame is too many.
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkBusy);
}

// The request 0001 with extension 0000 under sequence byte bSequence, as the wire carries it.
std::string Frame0001(uint8_t bSequence) {
  char szChecksum[8];
  // 0x22 is the sum of the fixed bytes 02, 01, 1C and 03; the zero bytes add nothing. With
  // sequence byte 0x82 this gives 0xA4, printed as "00A4".
  std::snprintf(szChecksum, sizeof szChecksum, "%04X", 0x22 + bSequence);
  // The middle part is built with an explicit length because it starts with a NUL, which would
  // otherwise cut it to nothing.
  std::string sFrame = std::string("\x06\x02") + static_cast<char>(bSequence) +
                       std::string("\x00\x01\x1C\x00\x00\x03", 6) + szChecksum;
  return HexBytes(sFrame);
}

// The reply to a request the link gives up on ("ABANDONADA") and the reply to the 0001 after it
// ("PROPRIA").
void QueueAbandonedAndOwn(CSimPrinter& sim, uint16_t wCommand, uint16_t wExtension) {
  stSimReply given;
  given.data = {"ABANDONADA"};
  stSimReply own;
  own.data = {"PROPRIA"};
  // The order matters when the abandoned command is itself 0001 with extension 0000: both replies
  // then wait under the same key, and the first one queued must go to the request that is given
  // up.
  sim.QueueReply(wCommand, wExtension, given);
  sim.QueueReply(0x0001, 0x0000, own);
}

// A command the busy limit ended leaves the rest of the printer's answer (busy frames, its late
// reply) on the line; once the printer answers normally again, the next command gets its own
// reply from its one frame.
TEST_F(FrameProtocolTest, CommandAfterABusyLimitedOneGetsItsOwnReply) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  SetLinkCommTimeout(1, 2, 2, 2, 2);
  // Both counts are above the limit of 2, so the first command ends with kLinkBusy either way.
  // They differ in how much is left on the line for the second command to get past: many busy
  // frames or almost none.
  for (int iBusyFrames : {20, 3}) {
    SCOPED_TRACE(iBusyFrames);
    QueueAbandonedAndOwn(m_sim, 0x0001, 0x0000);
    m_sim.QueueBusyFrames(iBusyFrames);
    m_sim.ClearTrace();
    // The byte the next frame should carry. Adding 1 is enough here because the few requests of
    // the test stay far below 0xFF, where the sequence wraps.
    const uint8_t bFirst = static_cast<uint8_t>(CurrentSequenceByte() + 1);
    EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkBusy);
    EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
    EXPECT_EQ(ReplyText(6), "PROPRIA");
    m_sim.Settle();
    EXPECT_EQ(HexBytes(m_sim.Received()),
              Frame0001(bFirst) + " " + Frame0001(static_cast<uint8_t>(bFirst + 1)));
    // The stored reply starts with its sequence byte, the STX having been consumed, so byte 0
    // tells which request the reply answers.
    EXPECT_EQ(PrinterLink().ReplyData()[0], bFirst + 1) << "the reply to the second frame";
  }
}

// A printer that goes on sending busy frames, then its reply, after the link gave up on a
// request with 28: the next request is sent only once that reply has come, and reads only its
// own frames, whatever its own limit.
TEST_F(FrameProtocolTest, RequestAfterABusyLimitedOneReadsOnlyItsOwnFrames) {
  for (int iNextLimit : {1, 2}) {
    SCOPED_TRACE(iNextLimit);
    ASSERT_EQ(OpenPrinter(), kLinkOk);
    SetLinkCommTimeout(1, 9, /*0910*/ 2, /*0001*/ iNextLimit, 9);
    QueueAbandonedAndOwn(m_sim, 0x0910, 0x0008);
    // With limit 2 the link gives up on the third of the five busy frames, so two more and the
    // late reply are still to come. Added to the next request's own busy frame they would make
    // three, over both limits tried here, so they must not be counted against it.
    m_sim.QueueLateBusyFrames(5);
    m_sim.QueueBusyFrames(1);  // the next request's own answer: one busy frame, its reply
    m_sim.ClearTrace();
    const uint8_t bFirst = static_cast<uint8_t>(CurrentSequenceByte() + 1);
    EXPECT_EQ(SendClassic(0x0910, 0x0008, {"1", "5"}), kLinkBusy);
    EXPECT_TRUE(PrinterLink().LateAnswerDue());
    const int64_t llSlept = m_env.SleptMs();
    EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
    EXPECT_EQ(ReplyText(6), "PROPRIA");
    EXPECT_EQ(PrinterLink().ReplyData()[0], bFirst + 1);
    EXPECT_EQ(m_env.SleptMs(), llSlept) << "the late reply ends the wait: no byte wait ran out";
    EXPECT_FALSE(PrinterLink().LateAnswerDue());
    EXPECT_EQ(m_sim.LateFramesOwed(), 0u);
    m_sim.Settle();
    const std::vector<stSimRequest> requests = m_sim.Requests();
    ASSERT_EQ(requests.size(), 2u) << "each request once";
    EXPECT_EQ(requests[0].wCommand, 0x0910);
    EXPECT_EQ(requests[0].bSequence, bFirst);
    EXPECT_EQ(requests[1].wCommand, 0x0001);
    EXPECT_EQ(requests[1].bSequence, bFirst + 1) << "the next sequence byte, as ever";
    ASSERT_EQ(iLinkClose(), kLinkOk);
  }
}

// The late reply may never reach the link (the port closed meanwhile drops it): a byte wait of
// silence then says the printer is done.
TEST_F(FrameProtocolTest, LateAnswerLostWithTheClosedPortCostsOneByteWait) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  SetLinkCommTimeout(1, 0, 0, 0, 0);
  m_sim.QueueBusyFrames(3);  // all on the line at once: dropped with the port
  ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkBusy);
  ASSERT_EQ(iLinkClose(), kLinkOk);
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  // Whether an answer is still due is remembered across close and reopen. Otherwise the command
  // below would be sent at once to a printer that may still be at work on the previous one.
  EXPECT_TRUE(PrinterLink().LateAnswerDue()) << "the printer goes on whatever the port does";
  m_sim.ClearTrace();
  const int64_t llSlept = m_env.SleptMs();
  EXPECT_EQ(SendClassic(0x0602, 0x0000), kLinkOk);
  // Nothing arrives any more, so a single byte wait of silence is the whole cost before the
  // request goes out.
  EXPECT_EQ(m_env.SleptMs() - llSlept, CSerialLink::kByteWaitMs);
  EXPECT_EQ(m_sim.Requests().size(), 1u);
  EXPECT_FALSE(PrinterLink().LateAnswerDue());
}

// A printer still at work when the wait's bound has passed gets nothing: the call gives 28
// again without a frame (and takes no sequence byte); a later call sends once it is done.
TEST_F(FrameProtocolTest, PrinterStillBusyPastTheBoundIsSentNothing) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  SetLinkCommTimeout(1, 0, 0, 0, 0);
  constexpr uint32_t kGapMs = 1000;
  m_sim.SetLateFrameGapMs(kGapMs);
  // One frame a second for the whole bound and ten more, so the printer is sure to be still
  // sending when the wait gives up.
  const int iFrames = static_cast<int>(CSerialLink::kLateAnswerWaitMs / kGapMs) + 10;
  m_sim.QueueLateBusyFrames(iFrames);
  const uint8_t bFirst = static_cast<uint8_t>(CurrentSequenceByte() + 1);
  ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkBusy);
  m_sim.ClearTrace();
  const int64_t llStart = m_env.MonotonicMs();
  // 0602 has no busy limit, so this kLinkBusy can come only from the wait for the previous answer.
  EXPECT_EQ(SendClassic(0x0602, 0x0000), kLinkBusy);
  EXPECT_GE(m_env.MonotonicMs() - llStart, static_cast<int64_t>(CSerialLink::kLateAnswerWaitMs));
  EXPECT_LT(m_env.MonotonicMs() - llStart,
            static_cast<int64_t>(CSerialLink::kLateAnswerWaitMs + 2 * kGapMs));
  // The upper bound above leaves two gaps of slack because the wait can notice that its time is
  // over only when a frame comes in.
  m_sim.Settle();
  EXPECT_EQ(m_sim.Received(), "") << "nothing is sent to a printer still at work";
  EXPECT_TRUE(PrinterLink().LateAnswerDue());
  EXPECT_GT(m_sim.LateFramesOwed(), 0u);

  // This call waits out the frames still owed and then sends. Its sequence byte follows the
  // abandoned one directly.
  EXPECT_EQ(SendClassic(0x0602, 0x0000), kLinkOk);
  EXPECT_EQ(m_sim.LateFramesOwed(), 0u);
  const std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].wCommand, 0x0602);
  EXPECT_EQ(requests[0].bSequence, bFirst + 1);
}

// The link's waits with the library log on, to read what they say.
class FrameProtocolLogTest : public FrameProtocolTest {
 protected:
  void SetUp() override {
    FrameProtocolTest::SetUp();
    // Without an open log, the checks that a line is absent would pass for the wrong reason.
    ASSERT_TRUE(m_log.bOpen());
  }
  std::string LogText() { return m_log.Text(); }

  // Built from the base fixture's m_env, which C++ constructs before this member and destroys
  // after it, so the log never outlives its environment.
  CTestLibraryLog m_log{m_env};
};

// A reply no limit counts (the limits off, a command outside their table, or a limit too high
// to be reached) still ends: the frame that comes ten minutes after the request gives 28, logged
// with the time and the frames, and the next request first lets the printer finish; one frame
// earlier the reply is taken.
TEST_F(FrameProtocolLogTest, BusyAnswersEndAfterTenMinutesWhateverTheLimits) {
  constexpr uint32_t kGapMs = 2000;  // within a byte wait
  // The first busy frame comes at once and the others 2000 ms apart, so frame n arrives at (n - 1)
  // * 2000 ms. Frame 301 is the first to arrive at 600000 ms: 600000 / 2000 + 1.
  constexpr int kFramesToGiveUp = static_cast<int>(CSerialLink::kBusyAnswerMaxMs / kGapMs) + 1;
  struct stCase {
    const char* szName;
    uint16_t wCommand;
    std::function<void()> limits;
  };
  const stCase kCases[] = {
      {"limits off", 0x0001, [] { SetLinkCommTimeout(0, 0, 0, 0, 0); }},
      {"a command outside the table", 0x0402, [] { SetLinkCommTimeout(1, 0, 0, 0, 0); }},
      {"a limit too high to be reached", 0x0001,
       [] { SetLinkCommTimeout(1, 0, 0, INT32_MAX, 0); }},
  };
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    for (const int iFrames : {kFramesToGiveUp - 1, kFramesToGiveUp}) {
      SCOPED_TRACE(iFrames);
      // Set again for every run, because the previous run may have ended with another command.
      c.limits();
      m_sim.SetLateFrameGapMs(kGapMs);
      stSimReply reply;
      reply.data = {"PRONTO"};
      reply.eFault = eSimFault::kLateBusyFrames;
      reply.iBusyFrames = iFrames;
      m_sim.QueueReply(c.wCommand, 0x0000, reply);
      // The log grows over all the runs, so only the text added from here on is searched.
      const size_t nLogBefore = LogText().size();
      const int64_t llStart = m_env.MonotonicMs();
      const bool bGivenUp = iFrames == kFramesToGiveUp;
      EXPECT_EQ(SendClassic(c.wCommand, 0x0000), bGivenUp ? kLinkBusy : kLinkOk);
      const std::string sLog = LogText().substr(nLogBefore);
      // The accented letter is written as a single byte, as the log stores it. The blank after it
      // ends the hexadecimal escape, which would otherwise take in the digits.
      const std::string sLine = "Impressora ocupada h\xE1 600000 ms (" +
                                std::to_string(kFramesToGiveUp) +
                                " quadros de espera): resposta abandonada (resultado do link 28)";
      // Checked in both directions: the line must be there when the reply is given up and absent
      // when it is taken.
      EXPECT_EQ(sLog.find(sLine) != std::string::npos, bGivenUp) << sLog;
      EXPECT_EQ(PrinterLink().LateAnswerDue(), bGivenUp);
      if (!bGivenUp) {
        EXPECT_EQ(ReplyText(6), "PRONTO");
        // With 300 busy frames the reply itself comes one gap after the last of them, at 300 *
        // 2000 = 600000 ms. It is still taken: at that moment another busy frame ends the command
        // but a reply does not.
        EXPECT_EQ(m_env.MonotonicMs() - llStart, static_cast<int64_t>(iFrames) * kGapMs);
        continue;
      }
      EXPECT_EQ(m_env.MonotonicMs() - llStart, static_cast<int64_t>(CSerialLink::kBusyAnswerMaxMs));
      // The next request reads the late reply first, then gets its own.
      m_sim.ClearTrace();
      EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
      EXPECT_FALSE(PrinterLink().LateAnswerDue());
      ASSERT_EQ(m_sim.Requests().size(), 1u);
      EXPECT_EQ(m_sim.Requests()[0].wCommand, 0x0001);
    }
  }
}

// The wait for a late answer says how long it really waited: the silent byte wait included.
TEST_F(FrameProtocolLogTest, LateAnswerWaitLogsTheTimeItWaited) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  SetLinkCommTimeout(1, 0, 0, 0, 0);
  m_sim.QueueBusyFrames(3);  // all on the line at once: dropped with the port
  // The log line names the sequence byte of the command that was given up and not that of the one
  // now waiting to be sent, so it is worked out before the first command.
  const uint8_t bGivenUp = static_cast<uint8_t>(CurrentSequenceByte() + 1);
  ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkBusy);
  ASSERT_EQ(iLinkClose(), kLinkOk);
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  const size_t nLogBefore = LogText().size();
  ASSERT_EQ(SendClassic(0x0602, 0x0000), kLinkOk);
  char szLine[128];
  std::snprintf(szLine, sizeof szLine,
                "Comando anterior (sequ\xEAncia 0x%02X): linha em sil\xEAncio ap\xF3s %u ms, sem a "
                "resposta atrasada",
                bGivenUp, CSerialLink::kByteWaitMs);
  EXPECT_NE(LogText().find(szLine, nLogBefore), std::string::npos) << LogText().substr(nLogBefore);
}

// One reply with fields of many shapes is fetched in SetUp, and the tests only read it back. After
// the five fixed fields the data are numbered from 6: "0042" is 6, "12a" 7, the empty one 8,
// "4294967297" 9, "text" 10 and "99999" 11.
class ReplyFieldTest : public CSimulatedPrinterTest {
 protected:
  void SetUp() override {
    CSimulatedPrinterTest::SetUp();
    stSimReply reply;
    reply.wPrinterStatus = 0x8001;
    reply.wFiscalStatus = 0x0007;
    reply.sField3 = "\x07";
    reply.data = {"0042", "12a", "", "4294967297", "text", "99999"};
    m_sim.SetReply(0x0001, 0x0000, reply);
    ASSERT_EQ(OpenPrinter(), kLinkOk);
    ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  }
};

TEST_F(ReplyFieldTest, FieldsConvertByType) {
  struct stCase {
    int iField;
    int iType;
    size_t nCapacity;
    int iExpected;
    int iLength;
    int64_t llValue;  // read as the type's width
  };
  // The status words, fields 1 and 2, are read as binary with the high byte first, so a one-byte
  // read of 0x8001 gives 0x80. The data fields are read as decimal text, an empty one as 0, and a
  // value too large keeps its low bits: 99999 becomes 34463 in 16 bits. Field 13 lies past the
  // last field, 11.
  const stCase cases[] = {
      {0, 2, 2, kLinkFieldNumber, 0, 0},
      {13, 2, 2, kLinkFieldNumber, 0, 0},
      {1, 2, 2, kLinkOk, 2, 0x8001},
      {2, 2, 2, kLinkOk, 2, 0x0007},
      {1, 0, 1, kLinkOk, 1, 0x80},
      {1, 1, 1, kLinkOk, 1, 0x80},
      {3, 2, 2, kLinkFieldType, 0, 0},  // one byte where two are needed
      {6, 2, 2, kLinkOk, 2, 42},
      {6, 4, 4, kLinkOk, 4, 42},
      {6, 7, 4, kLinkOk, 4, 42},
      {7, 2, 2, kLinkFieldType, 0, 0},  // not a digit
      {7, 5, 4, kLinkFieldType, 0, 0},
      {8, 2, 2, kLinkOk, 2, 0},         // empty field
      {9, 6, 4, kLinkOk, 4, 1},         // 4294967297 wraps to its low 32 bits
      {11, 2, 2, kLinkOk, 2, 99999 & 0xFFFF},
      {6, 3, 4, kLinkFieldType, 0, 0},  // unknown type
      {6, 2, 1, kLinkFieldType, 0, 0},  // output too small
      {6, 4, 2, kLinkFieldType, 0, 0},
  };
  for (const stCase& c : cases) {
    // The fill makes a write past the value visible, because every byte behind it must still be
    // 0xEE.
    uint8_t abOut[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // Starts at a value no call returns, so the check also shows that a refused read sets the
    // length to 0 and does not leave it alone.
    int iLength = -1;
    EXPECT_EQ(iLinkGetReplyField(abOut, &iLength, c.iField, c.iType, c.nCapacity), c.iExpected)
        << "field " << c.iField << " type " << c.iType;
    EXPECT_EQ(iLength, c.iLength) << "field " << c.iField << " type " << c.iType;
    if (c.iExpected != kLinkOk) continue;
    int64_t llValue = 0;
    if (c.iLength == 1) llValue = abOut[0];
    if (c.iLength == 2) {
      uint16_t w;
      // Copied because abOut is a plain byte array with no alignment promised for wider types. The
      // unsigned word keeps 0x8001 positive when it is widened.
      std::memcpy(&w, abOut, 2);
      llValue = w;
    }
    if (c.iLength == 4) {
      int32_t i;
      std::memcpy(&i, abOut, 4);
      llValue = i;
    }
    EXPECT_EQ(llValue, c.llValue) << "field " << c.iField << " type " << c.iType;
    for (int i = c.iLength; i < 8; ++i) EXPECT_EQ(abOut[i], 0xEE) << "written past the value";
  }
}

TEST_F(ReplyFieldTest, TextFieldIsCutToTheDestination) {
  char szOut[8];
  std::memset(szOut, 'Z', sizeof szOut);
  int iLength = 0;
  // A capacity of 3 leaves room for two characters and the terminator. The length returned does
  // not count the terminator.
  EXPECT_EQ(iLinkGetReplyField(szOut, &iLength, 10, 8, 3), kLinkOk);
  EXPECT_EQ(iLength, 2);
  EXPECT_STREQ(szOut, "te");
  EXPECT_EQ(szOut[3], 'Z') << "nothing past the capacity";
  EXPECT_EQ(iLinkGetReplyField(szOut, &iLength, 10, 8, sizeof szOut), kLinkOk);
  EXPECT_STREQ(szOut, "text");
  EXPECT_EQ(iLength, 4);
  // A capacity of 0 has no room even for the terminator, so the read is refused instead of
  // returning an empty text.
  EXPECT_EQ(iLinkGetReplyField(szOut, &iLength, 10, 8, 0), kLinkFieldType);
  EXPECT_EQ(iLinkGetReplyField(nullptr, &iLength, 10, 8, 8), kLinkNullData);
  EXPECT_EQ(iLinkCountReplyFields(), 11);
}

TEST_F(FrameProtocolTest, ReplyAndPortSurviveCloseAndReopen) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  ASSERT_EQ(iLinkClose(), kLinkOk);
  // A second close is refused, and so is a second open below; neither disturbs the state, as the
  // command after them still goes through.
  EXPECT_EQ(iLinkClose(), kLinkNotOpen);
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  EXPECT_EQ(OpenPrinter(), kLinkAlreadyOpen);
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  EXPECT_EQ(m_sim.Requests().size(), 2u);
}

TEST_F(FrameProtocolTest, PseudoTerminalWithoutModemLinesPassesTheLineCheck) {
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  // A pseudo-terminal has no modem control lines to read, and the check must not take that for a
  // line fault.
  EXPECT_EQ(iLinkCheckLine(), kLinkOk);
}

TEST_F(FrameProtocolTest, DestroyedLinkClosesItsPort) {
  {
    // A second link object takes the port that the shared link wants. The shared link's open fails
    // until the block ends and the destructor releases the port.
    CSerialLink link;
    ASSERT_EQ(link.iOpen(PortParams(kSimPort)), kLinkOk);
    EXPECT_EQ(OpenPrinter(), kLinkOpenFailed) << "the port is not shared";
  }
  EXPECT_EQ(OpenPrinter(), kLinkOk) << "a destroyed link left the port free";
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
}

TEST_F(FrameProtocolTest, FrameLogShowsEveryFrameWrittenAndRead) {
  MakeFolders(m_env.Host("\\LOG\\"));
  SetLinkLog("\\LOG\\", 1);
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  m_sim.QueueBusyFrames(1);
  ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  std::string sLog = ReadFileBytes(m_env.Host("\\LOG\\kolog_13.txt"));
  EXPECT_NE(sLog.find("  Trying Connect COM01 - BAUD:9600 bps\r\n"), std::string::npos) << sLog;
  EXPECT_NE(sLog.find("  LLO\r\n\t000: 06 02 82 00 01 1C 00 00 03 30 30 41 34 "), std::string::npos)
      << sLog;
  // The busy frame as it was stored, behind the printer's ACK.
  EXPECT_NE(sLog.find("  LLI\r\n\t000: 06 02 80 03 30 30 38 35 " + std::string(8 * 3, ' ') +
                      " ....0085\r\n"),
            std::string::npos)
      << sLog;
  // The accepted reply, with the STX the link consumed shown in front.
  EXPECT_NE(sLog.find("  LLI\r\n\t000: 02 82 00 00 1C 00 00 1C 00 00 1C 00 00 1C 00 00 "),
            std::string::npos)
      << sLog;

  PrinterLink().Log().Close();
  // Removed so that the empty read below can only mean that nothing was written at level 0.
  std::remove(m_env.Host("\\LOG\\kolog_13.txt").c_str());
  SetLinkLog("\\LOG\\", 0);
  ASSERT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  EXPECT_EQ(ReadFileBytes(m_env.Host("\\LOG\\kolog_13.txt")), "") << "level 0 writes nothing";
}

TEST_F(FrameProtocolTest, ASecretFieldShowsItsLengthInEveryDumpOfItsFrame) {
  MakeFolders(m_env.Host("\\LOG\\"));
  SetLinkLog("\\LOG\\", 1);
  ASSERT_EQ(OpenPrinter(), kLinkOk);
  m_sim.QueueFault(eSimFault::kWrongSequence);  // the frame goes out twice
  LinkResetCommand();
  iLinkAddField("0521", 4, kFieldHex, 1);
  iLinkAddField("0000", 4, kFieldHex, 1);
  // The log gives the length as passed in, 6 hexadecimal digits, and not the 3 bytes they stand
  // for or the 5 bytes they take on the wire.
  iLinkAddField("1B02AA", 6, kFieldHex | kFieldSecret, 1);  // two of its bytes escaped
  iLinkAddField("ok", 2, kFieldRaw, 0);
  ASSERT_EQ(iLinkTransact(), kLinkOk);
  ASSERT_EQ(iLinkGetLastError(), kLinkOk);
  std::vector<stSimRequest> requests = m_sim.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // Only the log hides the field: the printer gets the real bytes, on the resend too.
  EXPECT_EQ(requests[1].Params(), (std::vector<std::string>{"\x1B\x02\xAA", "ok"}));

  const std::string sLog = ReadFileBytes(m_env.Host("\\LOG\\kolog_13.txt"));
  auto count = [&](const std::string& sText) {
    size_t n = 0;
    // The search goes on one character after each match, so overlapping matches count as well.
    for (size_t i = sLog.find(sText); i != std::string::npos; i = sLog.find(sText, i + 1)) ++n;
    return n;
  };
  // "(6 caracteres)" between the separators, the next field as it is, the checksum hidden.
  EXPECT_EQ(count("05 21 1C 00 00 1C 28 36 20 63 61 72 61"), 2u) << sLog;
  EXPECT_EQ(count("63 74 65 72 65 73 29 1C 6F 6B 03 3F 3F 3F 3F"), 2u) << sLog;
  // The escaped form of the field would contain 1B 1B, so its absence shows that the encoded bytes
  // did not reach the log either.
  EXPECT_EQ(count("1B 1B"), 0u) << sLog;
  EXPECT_EQ(count("AA "), 0u) << sLog;
  SetLinkLog("\\LOG\\", 0);
}

TEST_F(FrameProtocolTest, AnswersOnlyAtItsSpeed) {
  m_sim.SetOnlySpeed(115200);
  ASSERT_EQ(OpenPrinter(9600), kLinkOk);
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkTimeout);
  // Bytes sent at the wrong speed do not count as a reception at all, not even as a damaged frame,
  // so the link sees only silence and times out.
  EXPECT_TRUE(m_sim.Trace().empty());
  ASSERT_EQ(iLinkClose(), kLinkOk);
  ASSERT_EQ(OpenPrinter(115200), kLinkOk);
  EXPECT_EQ(SendClassic(0x0001, 0x0000), kLinkOk);
  ASSERT_EQ(m_sim.Requests().size(), 1u);
  EXPECT_EQ(m_sim.Requests()[0].dwBaud, 115200u);
}

}  // namespace
}  // namespace norvane::test
