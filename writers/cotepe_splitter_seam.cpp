#include "writers/cotepe_splitter_seam.h"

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

}  // namespace norvane
