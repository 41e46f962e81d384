// Printer settings read as one flag each: paper cut (6/27), daylight saving (6/28) and
// automatic Z reduction (6/40). The builders store 1 when the printer's answer begins with "S".
#include "operations/operation_support.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

int iReadSettingFlag(CNorvaneApp& app, int32_t iCase, int* piState) {
  // A missing output ends the query before anything is sent, and records nothing.
  if (piState == nullptr) return 1;
  stFlagReply reply{};
  int iResult = iRunJudged(app, 6, iCase, Selector(0), reply, eResultPolicy::kFailureIsOne);
  if (iResult != 0) return iResult;
  *piState = reply.iFlag;
  return 0;
}

}  // namespace

int CNorvaneApp::iObterEstadoCortePapel(int* piState) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterEstadoCortePapel(*this, piState);
  return iReadSettingFlag(*this, 27, piState);
}

int CNorvaneApp::iObterEstadoHorarioVerao(int* piState) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteObterEstadoHorarioVerao(*this, piState);
  return iReadSettingFlag(*this, 28, piState);
}

int CNorvaneApp::iObterEstadoReducaoZAutomatica(int* piState) {
  return iReadSettingFlag(*this, 40, piState);
}

}  // namespace norvane
