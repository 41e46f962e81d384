// Well-formed reply frames with hostile fields: the three status words and the data fields
// come from the input (fields split at 0xFF). A frame that fits is accepted, and each data
// field reads back as a text exactly as sent, cut to its output.
#include <algorithm>
#include <vector>

#include "fuzz/link_fuzz_support.h"
#include "sim/sim_printer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  CInput input(pData, nSize);
  test::stSimReply reply;
  reply.wPrinterStatus = input.Word();
  reply.wFiscalStatus = input.Word();
  reply.wReturnCode = input.Word();
  const uint8_t bBusyFrames = input.Byte() % 2;
  while (!input.bEmpty()) reply.data.push_back(input.Piece('\xFF'));

  // The exchange starts from a reset link: its request carries the sequence byte after the first.
  const uint8_t bSequence = kFirstSequence + 1;
  std::string sAnswer = "\x06";
  if (bBusyFrames != 0) sAnswer += test::CSimPrinter::BusyFrame();
  const std::string sFrame = test::CSimPrinter::EncodeReply(bSequence, reply);
  sAnswer += sFrame;
  const int iResult = TransactAgainst(sAnswer);
  ReadEveryField();
  if (sFrame.size() + 1 >= CSerialLink::kBufferSize) return 0;  // too long for the link
  Check(iResult == kLinkOk, "a well-formed reply that fits is accepted");
  for (size_t i = 0; i < reply.data.size(); ++i) {
    const std::string& sField = reply.data[i];
    for (size_t nCapacity : {size_t{1}, size_t{3}, sField.size() + 1}) {
      CGuardedBuffer out(nCapacity);
      int iLength = -1;
      int iRead = iLinkGetReplyField(out.Data(), &iLength, static_cast<int>(6 + i), 8, nCapacity);
      Check(iRead == kLinkOk, "every data field of a good reply is there");
      const size_t nExpected = std::min(sField.size(), nCapacity - 1);
      Check(static_cast<size_t>(iLength) == nExpected &&
                std::equal(sField.begin(), sField.begin() + nExpected, out.Data()),
            "a data field reads back as sent");
      Check(out.bGuardsIntact(), "a field read stays inside its output");
    }
  }
  return 0;
}
