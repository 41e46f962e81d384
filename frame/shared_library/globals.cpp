// The library-wide objects, in one translation unit so that they are built in this order at
// load and destroyed in the reverse order at unload: the printer link, the application object,
// the Ato COTEPE splitter, the default-generation fiscal-memory store.
#include "frame/norvane_app.h"
#include "link/link_api.h"
#include "mf/mf_reader.h"
#include "mf/mf_store.h"
#include "writers/cotepe_splitter.h"

namespace norvane {
namespace {

// The printer link is built on first use: using it here builds it before the application
// object, so it is destroyed after it.
struct CPrinterLinkFirst {
  CPrinterLinkFirst() { PrinterLink(); }
};

struct CAppRegistration {
  explicit CAppRegistration(CNorvaneApp* pApp) { SetAppInstance(pApp); }
};

CPrinterLinkFirst printerLinkFirst;
CNorvaneApp theApp;
CAppRegistration appRegistration(&theApp);
CCotepeSplitter theCotepeSplitter;

struct CSplitterRegistration {
  explicit CSplitterRegistration(ICotepeSplitter* pSplitter) {
    SetCotepeSplitterInstance(pSplitter);
  }
  ~CSplitterRegistration() { SetCotepeSplitterInstance(nullptr); }
};
CSplitterRegistration splitterRegistration(&theCotepeSplitter);

// The incremental dumps' store: no fan-out, its folder kept between calls.
CMfStore theMfStore;

struct CMfStoreRegistration {
  explicit CMfStoreRegistration(CMfStore* pStore) { SetMfGlobalStoreInstance(pStore); }
  ~CMfStoreRegistration() { SetMfGlobalStoreInstance(nullptr); }
};
CMfStoreRegistration mfStoreRegistration(&theMfStore);

}  // namespace

}  // namespace norvane
