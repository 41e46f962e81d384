// A detail-tape dump through the run of its generation into a real file generator with every
// output selected, on the in-memory file layer. The first input byte chooses: bit 0 the
// generation (default, 3), bits 1-2 the range (every day, the reductions 1 to 2, the documents
// 1 to 20, one day), bit 3 the counter the records carry (COO when set), bit 4 the later Ato
// COTEPE layout, bit 5 the Ato COTEPE type 3 instead of 2; the rest is the dump.
// Properties: the status is a documented one and agrees with the run's answer; the outputs
// close complete; every file present passes the checker's reading (its findings are allowed:
// the dump is garbage); the outputs stay (always after a completed run) or go together (always
// after a day trailer that does not match); and no temporary file is left beside them.
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_parser.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/regcheck/regcheck.h"
#include "writers/fiscal_file_generator.h"

namespace {

using namespace norvane;
using namespace norvane::fuzz;
using Out = CFiscalFileGenerator;

constexpr const char* kPrefix = "\\out\\run";
constexpr const char* kDump = "\\dumps\\mfd.bin";

struct stRange {
  int32_t iStart, iEnd, iKind;
};
constexpr stRange kRanges[4] = {{0, 13880, 0}, {1, 2, 1}, {1, 20, 2}, {8829, 8829, 0}};

// The checker's kind of each output; the mirror has none.
constexpr regcheck::eKind kKinds[Out::kOutputs] = {regcheck::eKind::kCotepe, regcheck::eKind::kPaf,
                                                   regcheck::eKind::kCotepe, regcheck::eKind::kXml,
                                                   regcheck::eKind::kSintegra, regcheck::eKind::kSped};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  test::CFakeFs fs;
  for (const char* sz : {"/dumps", "/out", "/tmp"}) fs.MakeFolders(fs.Root() + sz);
  test::CScopedEnv scope(&fs);
  CInput input(pData, nSize);
  const uint8_t bChoice = input.Byte();
  const int iGeneration = (bChoice & 0x40) != 0 ? 4 : (bChoice & 1) != 0 ? 3 : 2;
  const stRange& range = kRanges[(bChoice >> 1) & 3];
  fs.Write(fs.Host(kDump), input.Rest());

  {
    Out g(iGeneration);
    g.iSetRange(range.iStart, range.iEnd, range.iKind);
    g.iSetCotepeType((bChoice & 0x20) != 0 ? 3 : 2);
    g.CtpSetExtendedLayout((bChoice & 0x10) != 0 ? 1 : 0);
    g.iSetMirrorMask(0xFF);
    g.iSetXmlMask(0x8000);
    g.iSetSintegraSpedMask(0x047F);
    g.iSetPafEnabled(1);
    Check(g.iOpenOutputs(kPrefix, "\\tmp\\") == 0, "the outputs open");
    stMfdRunStatus status;
    const uint8_t bFlag = (bChoice & 8) != 0 ? 1 : 0;
    const int iAnswer = iGeneration == 4   ? CMfdReader4::iRun(&g, kDump, bFlag, &status)
                        : iGeneration == 3 ? CMfdReader3::iRun(&g, kDump, bFlag, &status)
                                           : CMfdReader::iRun(&g, kDump, bFlag, &status);
    Check(status.eResult == eMfdRunResult::kCompleted || status.eResult == eMfdRunResult::kUnreadableTemplate ||
              status.eResult == eMfdRunResult::kDayTrailerMismatch || status.eResult == eMfdRunResult::kRangeNotReached,
          "an opened dump gives a documented status");
    Check((iAnswer == 0) == (status.eResult == eMfdRunResult::kCompleted && !status.bReadFailed),
          "the run answers 0 only when it completed");
    Check(g.iCloseOutputs(kPrefix, "", "") == 0, "the outputs close complete");

    // A cached day file's outputs go whole when its trailer does not match where the run ended
    // (also a run that stopped early); otherwise every output is there.
    std::set<std::string> finals;
    int iPresent = 0;
    for (int i = 0; i < Out::kOutputs; ++i) {
      const std::string sName = Out::OutputName(kPrefix, static_cast<Out::eOutput>(i));
      finals.insert(sName.substr(sName.rfind('\\') + 1));
      const std::string sHost = fs.Host(sName);
      if (!fs.Exists(sHost)) continue;
      ++iPresent;
      if (i != Out::kOutMirror) regcheck::CheckBytes(kKinds[i], fs.Read(sHost));
    }
    Check(iPresent == 0 || iPresent == Out::kOutputs, "the outputs stay or go together");
    Check(iPresent == Out::kOutputs || status.eResult != eMfdRunResult::kCompleted, "a completed run keeps its outputs");
    Check(iPresent == 0 || status.eResult != eMfdRunResult::kDayTrailerMismatch,
          "a day trailer that does not match leaves no output");
    for (const std::string& sName : fs.Files(fs.Root() + "/out")) {
      Check(finals.count(sName) == 1, "nothing but the outputs is left beside them");
    }
    Check(fs.Files(fs.Root() + "/tmp").empty(), "no working file is left");
  }
  return 0;
}
