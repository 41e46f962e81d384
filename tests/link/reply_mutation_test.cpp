// Printer replies are outside input: mutated replies must end with a link code, never with a
// read past the reply buffer or past a caller's output.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>

#include "link/frame_protocol.h"
#include "link/link_api.h"
#include "sim/link_harness.h"
#include "sim/sim_printer.h"
#include "support/fake_serial.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Drives the link library through 1500 exchanges over a fake serial port that answers with damaged
// replies. Each round encodes a good reply for the sequence the library will use next, damages it
// here, lets SendClassic read it, then fetches the fields in four types into buffers of exact
// size. The generator has a fixed seed and is shared by all rounds, so a failing round can be
// reached again only by running those before it.
std::string Mutate(std::string sReply, std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  int iEdits = std::uniform_int_distribution<int>(1, 4)(random);
  // An earlier edit may have emptied the reply, and size() - 1 would then wrap around.
  for (int i = 0; i < iEdits && !sReply.empty(); ++i) {
    size_t nAt = std::uniform_int_distribution<size_t>(0, sReply.size() - 1)(random);
    // Control bytes of the protocol are the interesting ones.
    static const char kControl[] = {0x02, 0x03, 0x06, 0x15, 0x1B, 0x1C, static_cast<char>(0x80)};
    char c = random() % 2 ? kControl[random() % sizeof kControl] : static_cast<char>(byte(random));
    switch (random() % 4) {
      case 0: sReply[nAt] = c; break;
      case 1: sReply.insert(nAt, 1, c); break;
      case 2: sReply.erase(nAt, 1); break;
      // Cuts the reply at nAt, which drops at least one byte, and all of them when nAt is 0.
      default: sReply.resize(nAt); break;
    }
  }
  return sReply;
}

TEST(ReplyMutationTest, MutatedRepliesEndWithALinkCode) {
  ResetPrinterLink();
  CSerialTestEnv env;
  CScopedEnv scoped(&env);
  CFakeSerialPort port;
  env.AddFakePort(1, port);
  stPortParams params = PortParams(1);
  ASSERT_EQ(iLinkOpen(&params), kLinkOk);
  SetLinkCommTimeout(1, 0, 0, 1, 0);

  stSimReply reply;
  // The status holds a separator byte and an ETX, and a data field ends in an escape byte, so even
  // the undamaged reply is full of escapes for the edits to break.
  reply.wPrinterStatus = 0x1C03;
  reply.data = {"0042", "text\x1B", "", "99"};
  std::mt19937 random(20240313);
  std::set<int> seen;
  const std::set<int> kReadCodes = {kLinkOk,  kLinkTimeout, kLinkOverflow,    kLinkWriteTimeout,
                                    kLinkNak, kLinkBusy,    kLinkBadChecksum, kLinkWrongSequence};
  for (int iRound = 0; iRound < 1500; ++iRound) {
    // Must match the sequence SendClassic is about to use, going from the last value back to the
    // first; otherwise even an undamaged reply would not belong to its request.
    auto bSequence = static_cast<uint8_t>(
        CurrentSequenceByte() == kLastSequence ? kFirstSequence : CurrentSequenceByte() + 1);
    std::string sGood =
        "\x06" + CSimPrinter::BusyFrame() + CSimPrinter::EncodeReply(bSequence, reply);
    std::string sAnswer = Mutate(sGood, random);
    port.printer = [&sAnswer](const uint8_t* pData, size_t, uint32_t, std::string& sOut) {
      // A request starts with ACK and a plea to repeat is a NAK, so a retry gets the same damaged
      // bytes again.
      if (pData[0] == kAck || pData[0] == kNak) sOut = sAnswer;
    };
    int iResult = SendClassic(0x0001, 0x0000);
    ASSERT_TRUE(kReadCodes.count(iResult)) << "round " << iRound << " gave " << iResult;
    seen.insert(iResult);
    ASSERT_LT(PrinterLink().ReplyLength(), CSerialLink::kBufferSize);
    int iFields = iLinkCountReplyFields();
    // Fields count from 1, so the loop also asks for one number below the range and one above it.
    for (int iField = 0; iField <= iFields + 1; ++iField) {
      for (int iType : {0, 2, 4, 8}) {
        // Exactly as large as asked, so a write past it is caught.
        size_t nCapacity = iType == 8 ? 5 : iType == 4 ? 4 : iType == 2 ? 2 : 1;
        auto pOut = std::make_unique<uint8_t[]>(nCapacity);
        // Starts at -1 so that the check below proves the length is set even when the read fails.
        int iLength = -1;
        int iRead = iLinkGetReplyField(pOut.get(), &iLength, iField, iType, nCapacity);
        ASSERT_TRUE(iRead == kLinkOk || iRead == kLinkFieldNumber || iRead == kLinkFieldMissing ||
                    iRead == kLinkFieldType)
            << iRead;
        ASSERT_GE(iLength, 0);
        ASSERT_LE(static_cast<size_t>(iLength), nCapacity);
      }
    }
  }
  // The mutations reach the ways a read ends, not only one of them.
  for (int iCode : {kLinkOk, kLinkTimeout, kLinkWriteTimeout, kLinkBadChecksum, kLinkBusy}) {
    EXPECT_TRUE(seen.count(iCode)) << iCode;
  }
  // Resets the process-wide link while the port and environment, both local to this test, still
  // exist.
  ResetPrinterLink();
}

}  // namespace
}  // namespace norvane::test
