#include "writers/cotepe_splitter_seam.h"

#include <cstring>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "platform/caller_file.h"
#include "platform/paths.h"
#include "writers/cotepe_splitter.h"

namespace norvane {

namespace {
ICotepeSplitter* g_pSplitter = nullptr;
constexpr int32_t kCotepeFileRefused = 0x0B01;  // the file to split, refused
}  // namespace

ICotepeSplitter& CotepeSplitter() {
  // Until the library-wide splitter is installed (test programs), one that cannot split.
  static ICotepeSplitter fallback;
  return g_pSplitter ? *g_pSplitter : fallback;
}

void SetCotepeSplitterInstance(ICotepeSplitter* pSplitter) { g_pSplitter = pSplitter; }

int iSplitRecorded(CNorvaneApp& app, int iMode, const char* szPath) {
  // The split reads only the file the walk of its name found (held here), never what stands at
  // the name by then. A name too long for the split is refused by the split itself, with its own
  // cause, before it reads anything.
  const bool bJudged = szPath != nullptr && std::strlen(szPath) <= CCotepeSplitter::kMaxPath;
  CCallerFileHold hold;
  if (const eCallerFileFault eFault = bJudged ? eCheckCallerFile(HostPath(szPath)) : eCallerFileFault::kNone;
      eFault != eCallerFileFault::kNone) {
    LibraryLogf("Ato COTEPE n\xE3o separado: %s: %s", CallerFileFaultText(eFault), szPath);
    app.SetStatusAll({.iParamError = kCotepeFileRefused});
    return 1;
  }
  int iFailure = 0;
  const int iResult = CotepeSplitter().iSplitWithMode(iMode, szPath, &iFailure);
  if (iResult != 0 && iFailure != 0) app.SetStatusAll({.iParamError = iFailure});
  return iResult;
}

}  // namespace norvane
