/*
 * Switches the log on or adds a caller's line to it, going straight to the application object with
 * no frame around the call.
 */
#include "frame/export_frame.h"

using namespace norvane;

NORVANE_EXPORT int KORVA_Log(const char* szFolder, int iMode) {
  try {
    return App().iSetupLog(szFolder, iMode, true, "Norvane.dll");
  } catch (...) {
    // An exception must not cross the C boundary, so it becomes result 1.
    return 1;
  }
}
NORVANE_EXPORT int KORVA_Sys_Log(const char*, int) NORVANE_ALIAS(KORVA_Log);

NORVANE_EXPORT int KORVA_OCX_Log(const char* szFolder, int iMode) {
  try {
    return App().iSetupLog(szFolder, iMode, false, "Norvane.ocx");
  } catch (...) {
    return 1;
  }
}

NORVANE_EXPORT int KORVA_Log_Line(const char* szLine) {
  App().LogText(szLine);
  return 0;
}
NORVANE_EXPORT int KORVA_LogLine(const char*) NORVANE_ALIAS(KORVA_Log_Line);
