// The fiscal-memory block counters on hostile dumps, on the in-memory file layer: the first byte
// picks the generation, the rest is the dump. The count and the end of the whole blocks stay
// inside the file, a count needs a block head per block, and the counter writes nothing.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "mf/mf_block_reader.h"
#include "mf/mf_generation.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  // A fresh file layer per input: the fake keeps every change of a run in memory.
  test::CFakeFs fs;
  fs.MakeFolders(fs.Root() + "/in");
  test::CScopedEnv scope(&fs);
  CInput input(pData, nSize);
  const auto eGen = static_cast<eMfGeneration>(input.Byte() % 3);
  const std::string sDump = input.Rest();
  fs.Write(fs.Root() + "/in/dump.bin", sDump);
  const int64_t llEvents = fs.Events();

  int64_t llWholeEnd = -1;
  const int iCount = CountMfBlocks(MfGeneration(eGen), "\\in\\dump.bin", &llWholeEnd);
  constexpr int64_t kBlockHead = 14;
  Check(iCount >= 0, "a count is never negative");
  Check(llWholeEnd >= 0 && llWholeEnd <= static_cast<int64_t>(sDump.size()),
        "the whole blocks end inside the file");
  Check(iCount * kBlockHead <= llWholeEnd, "every counted block has its head");
  Check(iCount > 0 || llWholeEnd == 0 || llWholeEnd == kMfDumpHeaderBytes,
        "no blocks, no whole-block end past the header");
  Check(fs.Events() == llEvents, "the counter writes nothing");
  return 0;
}
