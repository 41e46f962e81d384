// The link targets' common steps: a printer on the fake COM1 that answers the first bytes
// the link writes with the bytes given, one classic command through the link, and every field
// of the reply read with every conversion into outputs of the exact size asked.
#pragma once

#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "link/frame_protocol.h"
#include "link/link_api.h"
#include "sim/link_harness.h"

namespace norvane::fuzz {

// Sends command 0001 to a printer whose whole answer is sAnswer; returns the link's result.
inline int TransactAgainst(const std::string& sAnswer) {
  stFuzzWorld& world = World();
  test::ResetPrinterLink();
  world.port.sInput.clear();
  world.port.sOutput.clear();
  bool bAnswered = false;
  world.port.printer = [&](const uint8_t*, size_t, uint32_t, std::string& sOut) {
    if (!bAnswered) sOut = sAnswer;
    bAnswered = true;
  };
  stPortParams params = test::PortParams(1);
  Check(iLinkOpen(&params) == kLinkOk, "the fake port opens");
  // Busy frames end the exchange after one, so an input of busy frames cannot hold it.
  SetLinkCommTimeout(1, 1, 1, 1, 1);
  int iResult = test::SendClassic(0x0001, 0x0000);
  static const std::set<int> kReadCodes = {
      kLinkOk,  kLinkTimeout, kLinkOverflow,    kLinkWriteTimeout, kLinkNak,
      kLinkBusy, kLinkBadChecksum, kLinkWrongSequence, kLinkReadFailed, kLinkWaitAbnormal};
  Check(kReadCodes.count(iResult) == 1, "the exchange ends with a link code");
  Check(PrinterLink().ReplyLength() < CSerialLink::kBufferSize, "the reply fits its buffer");
  world.port.printer = nullptr;
  return iResult;
}

// Reads every field (and the one past the last) with every conversion into outputs of the
// exact size each conversion asks, and checks nothing is written past them and every text is
// terminated inside its output.
inline void ReadEveryField() {
  const int iFields = iLinkCountReplyFields();
  Check(iFields >= 0 && iFields <= static_cast<int>(CSerialLink::kBufferSize),
        "the field count is bounded");
  for (int iField = 0; iField <= iFields + 1; ++iField) {
    for (int iType : {0, 1, 2, 4, 5, 6, 7, 8, 9}) {
      for (size_t nCapacity : {size_t{1}, size_t{2}, size_t{4}, size_t{9}}) {
        CGuardedBuffer out(nCapacity);
        int iLength = -1;
        int iRead = iLinkGetReplyField(out.Data(), &iLength, iField, iType, nCapacity);
        Check(out.bGuardsIntact(), "a field read stays inside its output");
        if (iRead != kLinkOk) continue;
        Check(iLength >= 0 && static_cast<size_t>(iLength) <= nCapacity,
              "the length read fits the output");
        if (iType == 8) {
          Check(static_cast<size_t>(iLength) < nCapacity && out.Data()[iLength] == '\0',
                "a text read is terminated inside its output");
        }
      }
    }
  }
}

}  // namespace norvane::fuzz
