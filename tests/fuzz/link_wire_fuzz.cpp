// The printer's answer as raw wire bytes: whatever arrives, the exchange ends with a link code
// and every reply field read stays inside its output.
#include "fuzz/link_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane::fuzz;
  TransactAgainst(std::string(reinterpret_cast<const char*>(pData), nSize));
  ReadEveryField();
  return 0;
}
