// A detail-tape dump of generation 4 through CMfdReader4::iRun (see mfd_fuzz_support.h for
// what is checked).
#include "fuzz/mfd_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  norvane::fuzz::RunMfdInput(pData, nSize, norvane::fuzz::eMfdFuzzGeneration::kGeneration4);
  return 0;
}
