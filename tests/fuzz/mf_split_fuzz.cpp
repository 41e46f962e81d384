// The fiscal-memory splitters on hostile dumps, on the in-memory file layer: the first byte picks
// the generation, the rest is the dump. Whatever the bytes, the split ends with one documented
// outcome; after a result of 0 every record file holds whole records and "mf11.tmp" four bytes;
// after a result of 1 no record file is left; nothing is written outside the folder.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "mf/mf_generation.h"
#include "mf/mf_records.h"
#include "mf/mf_splitter.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  // A fresh file layer per input: the fake keeps every change of a run in memory.
  test::CFakeFs fs;
  fs.MakeFolders(fs.Root() + "/in");
  fs.MakeFolders(fs.Root() + "/mf");
  test::CScopedEnv scope(&fs);
  CInput input(pData, nSize);
  const auto eGen = static_cast<eMfGeneration>(input.Byte() % 3);
  fs.Write(fs.Root() + "/in/dump.bin", input.Rest());

  int iResult = 0;
  eMfSplitOutcome eOutcome;
  if (eGen == eMfGeneration::Default) {
    CMfSplitter split;
    iResult = split.iSplit("\\in\\dump.bin", "\\mf\\x");
    eOutcome = split.Outcome();
  } else if (eGen == eMfGeneration::Gen3) {
    CMfSplitter3 split;
    iResult = split.iSplit("\\in\\dump.bin", "\\mf\\");
    eOutcome = split.Outcome();
  } else {
    CMfSplitter4 split;
    iResult = split.iSplit("\\in\\dump.bin", "\\mf\\");
    eOutcome = split.Outcome();
  }
  const bool bDone = eOutcome == eMfSplitOutcome::Whole ||
                     eOutcome == eMfSplitOutcome::DamagedTail ||
                     eOutcome == eMfSplitOutcome::NoEndMarker;
  Check(eOutcome != eMfSplitOutcome::NoEndMarker || eGen != eMfGeneration::Default,
        "a default dump may end without its marker");
  Check(bDone || eOutcome == eMfSplitOutcome::TooLarge, "only a dump's own outcomes occur");
  Check(iResult == (bDone ? 0 : 1), "the result follows the outcome");

  const stMfGeneration& gen = MfGeneration(eGen);
  const std::vector<std::string> names = fs.Files(fs.Root() + "/mf");
  if (iResult == 1) {
    Check(names.empty(), "a failed split leaves no record file");
  } else {
    Check(static_cast<int>(names.size()) == gen.iFiles, "a split makes its generation's files");
    for (int i = 0; i < gen.iFiles; ++i) {
      const std::string s = fs.Read(fs.Root() + "/mf/" + MfFileName(i));
      const size_t nRecord = gen.recordSizes[i];
      Check(nRecord == 0 ? s.empty() : s.size() % nRecord == 0, "whole records only");
    }
    Check(fs.Read(fs.Root() + "/mf/mf11.tmp").size() == 4, "the count record is four bytes");
  }
  Check(fs.Files(fs.Root() + "/in") == std::vector<std::string>{"dump.bin"},
        "nothing written beside the dump");
  Check(fs.Files(fs.Root()).empty(), "nothing written in the root");
  return 0;
}
