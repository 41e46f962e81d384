// The outcome of the last call, and the arguments of its setters. The setters take their
// values through named fields so that no call site can swap two status words.
#pragma once

#include <cstdint>

namespace norvane {

struct stLastStatus {
  int32_t iLinkResult = 0;
  int32_t iParamError = 0;     // class x 256 + argument number
  int32_t iFiscalStatus = 0;   // second word of the last reply
  int32_t iPrinterStatus = 0;  // first word of the last reply
  int32_t iReturnCode = 0;     // third word: the printer's return code
};

// The parameter error of a call that needed the root folder, or a folder on the way to a file
// under it, and found it refused: a class of its own, since no argument is at fault.
constexpr int32_t kParamRootRefused = 0x0D00;

// The three words of a reply.
struct stReplyWords {
  uint16_t wPrinterStatus = 0;
  uint16_t wFiscalStatus = 0;
  uint16_t wReturnCode = 0;
};

// Every value at once (SetStatusAll).
struct stStatusValues {
  int32_t iParamError = 0;
  int32_t iLinkResult = 0;
  int32_t iPrinterStatus = 0;
  int32_t iFiscalStatus = 0;
  int32_t iReturnCode = 0;
};

// The link result with the two status words (SetStatusWords).
struct stStatusWords {
  int32_t iLinkResult = 0;
  int32_t iPrinterStatus = 0;
  int32_t iFiscalStatus = 0;
};

}  // namespace norvane
