// Steps of the load sequence and of the call frame whose modules are not built yet: the
// settings store, the printer folders, the recovery marker, the event log and the printer
// operations the begin step runs. Each stands in here, in one place, until its module lands;
// the printer operations fail with 1 as an unconnected printer would.
#include "frame/folders.h"
#include "frame/norvane_app.h"

namespace norvane {

void CNorvaneApp::LoadSettings(stSettings&) {}
void CNorvaneApp::LogSettings() {}
int CNorvaneApp::iSaveSetting(int) { return 0; }
int CNorvaneApp::iGetPaths(stKorvaPaths*) { return 1; }
int CNorvaneApp::iReadProcessState() { return 0; }
int CNorvaneApp::iReplayProcessMarker() { return 1; }
void CNorvaneApp::DeleteProcessMarker() { iProcessState = 0; }
int CNorvaneApp::iCheckEventLog() { return 0; }
void CNorvaneApp::SetLinkLogFolder(const char*, uint8_t) {}

int CNorvaneApp::iOpenPort(int, int, const char*, int, int) { return 1; }
int CNorvaneApp::iClosePort() { return 0; }
int CNorvaneApp::iGetPrinterFamily() { return 1; }
int CNorvaneApp::iConfigEspacoEntreLinhas(const char*, int) { return 1; }
int CNorvaneApp::iObterEstadoReducaoZAutomatica(int*) { return 1; }
int CNorvaneApp::iConfigReducaoZAutomatica(int) { return 1; }
int CNorvaneApp::iCancelarComprovante() { return 1; }

}  // namespace norvane
