// The printer operations that the frame, the folders, the recovery marker and the event log
// call, whose modules are not built yet. Each stands in here, in one place, until its module lands;
// the printer operations fail with 1 as an unconnected printer would.
#include "frame/folders.h"
#include "frame/norvane_app.h"

namespace norvane {


int CNorvaneApp::iOpenPort(int, int, const char*, int, int) { return 1; }
int CNorvaneApp::iClosePort() { return 0; }
int CNorvaneApp::iGetPrinterFamily() { return 1; }
int CNorvaneApp::iConfigEspacoEntreLinhas(const char*, int) { return 1; }
int CNorvaneApp::iObterEstadoReducaoZAutomatica(int*) { return 1; }
int CNorvaneApp::iConfigReducaoZAutomatica(int) { return 1; }
int CNorvaneApp::iCancelarComprovante() { return 1; }
int CNorvaneApp::iObterNumeroSerie(char*) { return 1; }
int CNorvaneApp::iObterLogComandos(std::string&, std::string&) { return 1; }
int CNorvaneApp::iImprimirLinhaEX(const char*) { return 1; }

}  // namespace norvane
