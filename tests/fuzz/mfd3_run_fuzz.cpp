// A detail-tape dump of generation 3 through CMfdReader3::iRun (see mfd_fuzz_support.h for
// what is checked).
#include "fuzz/mfd_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  norvane::fuzz::RunMfdInput(pData, nSize, true);
  return 0;
}
