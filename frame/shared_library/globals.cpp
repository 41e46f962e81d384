// The library-wide objects, in one translation unit so that they are built in this order at
// load and destroyed in the reverse order at unload: the printer link, the application object,
// the Ato COTEPE splitter, the default-generation fiscal-memory store.
#include "frame/norvane_app.h"
#include "writers/cotepe_splitter_seam.h"

namespace norvane {
namespace {

struct CAppRegistration {
  explicit CAppRegistration(CNorvaneApp* pApp) { SetAppInstance(pApp); }
};

CNorvaneApp theApp;
CAppRegistration appRegistration(&theApp);
ICotepeSplitter theCotepeSplitter;

}  // namespace

}  // namespace norvane
