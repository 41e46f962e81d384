#include <cstdio>

#include "frame/norvane_app.h"
#include "frame/version.h"

namespace norvane {

int CNorvaneApp::iObterVersaoDLL(char* szVersion) {
  std::snprintf(szVersion, 6, "%d.%d.%d", kVersionMajor, kVersionMinor, kVersionPatch);
  return 0;
}

}  // namespace norvane
