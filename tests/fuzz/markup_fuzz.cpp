// Markup and bar-code tags on hostile texts: the rewritten text is never longer than the
// text, always terminated, and nothing is written past the buffer; a bar-code command never
// passes its output.
#include <algorithm>

#include "frame/markup.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  CInput input(pData, nSize);
  const uint8_t bFlag = input.Byte();
  const int iSymbology = input.Byte();
  const int iHeight = input.Byte();
  const int iWidth = input.Byte();
  const int iPosition = input.Byte() % 4;
  const int iFont = input.Byte() % 3;
  const size_t nOutSize = input.Byte();
  std::string sText = input.Rest();

  // The text as a caller hands it: terminated, in a buffer of its own size or a larger one.
  const size_t nTextLength = strnlen(sText.c_str(), std::min(sText.size(), kMarkupWorkSize));
  for (size_t nBuffer : {nTextLength + 1, nTextLength + 1 + (bFlag & 0x0F)}) {
    CGuardedBuffer text(nBuffer);
    std::memcpy(text.Data(), sText.data(), nTextLength);
    text.Data()[nTextLength] = '\0';
    const int iLength = iApplyTextTags(text.Data(), nBuffer, bFlag & 1);
    Check(text.bGuardsIntact(), "tags never write past the buffer");
    Check(iLength >= 0 && static_cast<size_t>(iLength) <= nTextLength,
          "the rewritten text is never longer");
    Check(text.Data()[iLength] == '\0', "the rewritten text is terminated");
  }

  CGuardedBuffer command(nOutSize);
  int iLength = -1;
  const std::string sData = sText.c_str();
  const int iReturned = iBuildBarcodeCommand(iSymbology, iHeight, iWidth, iPosition, iFont,
                                             sData.c_str(), command.Data(), nOutSize, &iLength,
                                             bFlag >> 7);
  Check(command.bGuardsIntact(), "a bar-code command never passes its output");
  Check(iReturned == iLength && iReturned >= 0 && static_cast<size_t>(iReturned) <= nOutSize,
        "the command's length fits its output");
  return 0;
}
