// The chip-image splitter on hostile images, on the in-memory file layer: the first byte picks
// the generation, the rest is the image. Whatever the bytes, the split ends whole: every record
// file of the generation holds whole records, "mf11.tmp" four bytes, the walk reads no more
// entries than the directory holds, and nothing is written outside the folder.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "mf/mf_generation.h"
#include "mf/mf_image.h"
#include "mf/mf_image_splitter.h"
#include "mf/mf_records.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  using namespace norvane;
  using namespace norvane::fuzz;
  test::CFakeFs fs;
  fs.MakeFolders(fs.Root() + "/in");
  fs.MakeFolders(fs.Root() + "/mf");
  test::CScopedEnv scope(&fs);
  CInput input(pData, nSize);
  const auto eGen = static_cast<eMfGeneration>(input.Byte() % 3);
  fs.Write(fs.Root() + "/in/dump.bin", input.Rest());

  CMfImageSplitter split(eGen);
  const int iResult = split.iSplit("\\in\\dump.bin", "\\mf\\");
  Check(iResult == 0 && split.Outcome() == eMfSplitOutcome::Whole, "an image always splits whole");
  const stMfImageDirectory dir = MfImageDirectory(eGen);
  Check(split.Entries() >= 0 &&
            static_cast<size_t>(split.Entries()) <=
                (dir.nEnd - dir.nStart + kMfImageEntryBytes - 1) / kMfImageEntryBytes,
        "each directory position read once");
  Check(split.EntriesCut() <= split.Entries() && split.EntriesBeyond() <= split.Entries(),
        "the report counts entries read");

  const stMfGeneration& gen = MfGeneration(eGen);
  Check(static_cast<int>(fs.Files(fs.Root() + "/mf").size()) == gen.iFiles,
        "a split makes its generation's files");
  for (int i = 0; i < gen.iFiles; ++i) {
    const std::string s = fs.Read(fs.Root() + "/mf/" + MfFileName(i));
    const size_t nRecord = gen.recordSizes[i];
    if (i == kMfCountFile) continue;
    Check(nRecord == 0 ? s.empty() : s.size() == nRecord * static_cast<size_t>(split.Records(i)),
          "whole records, one per entry of the area");
  }
  Check(fs.Read(fs.Root() + "/mf/mf11.tmp").size() == 4, "the count record is four bytes");
  Check(fs.Files(fs.Root() + "/in") == std::vector<std::string>{"dump.bin"},
        "nothing written beside the image");
  Check(fs.Files(fs.Root()).empty(), "nothing written in the root");
  return 0;
}
