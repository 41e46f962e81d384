#include "writers/cotepe_splitter_seam.h"

#include "frame/norvane_app.h"

namespace norvane {

namespace {
ICotepeSplitter* g_pSplitter = nullptr;
}  // namespace

ICotepeSplitter& CotepeSplitter() {
  // Until the library-wide splitter is installed (test programs), one that cannot split.
  static ICotepeSplitter fallback;
  return g_pSplitter ? *g_pSplitter : fallback;
}

void SetCotepeSplitterInstance(ICotepeSplitter* pSplitter) { g_pSplitter = pSplitter; }

int iSplitRecorded(CNorvaneApp& app, int iMode, const char* szPath) {
  int iFailure = 0;
  const int iResult = CotepeSplitter().iSplitWithMode(iMode, szPath, &iFailure);
  if (iResult != 0 && iFailure != 0) app.SetStatusAll({.iParamError = iFailure});
  return iResult;
}

}  // namespace norvane
