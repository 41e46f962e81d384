/*
 * Answers the version query through the standard call runner; a null buffer gives 1 without
 * calling the operation, and the result is still logged.
 */
#include "frame/export_frame.h"

using namespace norvane;

NORVANE_EXPORT int KORVA_Obter_Versao_DLL(char* szVersion) {
  CNorvaneApp& app = App();
  return RunStandardCall(
      app, "KORVA_Obter_Versao_DLL", 0, [] {},
      [&] { return szVersion ? app.iObterVersaoDLL(szVersion) : 1; },
      [&](int iResult) { app.LogFormatted("HLO {\"%d\", \"%s\"}", iResult, LogText(szVersion)); });
}
NORVANE_EXPORT int KORVA_Get_DLL_Version(char*) NORVANE_ALIAS(KORVA_Obter_Versao_DLL);
