// The printer operations that the recovery marker and the ticket cancellation call, whose
// modules are not built yet. Each stands in here, in one place, until its module
// lands; they fail with 1 as an unconnected printer would.
#include "frame/norvane_app.h"

namespace norvane {

int CNorvaneApp::iImprimirLinhaEX(const char*) { return 1; }
int CNorvaneApp::iCancelarCcd(const char*, const char*, int, const char*, const char*) { return 1; }

}  // namespace norvane
