#include <cstdio>

#include "frame/norvane_app.h"
#include "frame/version.h"

namespace norvane {

// The export's buffer is documented as 6 bytes: a longer version would be cut.
static_assert(sizeof kVersionText <= 6, "the version no longer fits the version export's buffer");

int CNorvaneApp::iObterVersaoDLL(char* szVersion) {
  std::snprintf(szVersion, 6, "%d.%d.%d", kVersionMajor, kVersionMinor, kVersionPatch);
  return 0;
}

}  // namespace norvane
