// tools/mfd_files built into the end mutation program, which runs it in its own process beside
// the export.
#define NORVANE_MFD_FILES_NO_MAIN
#include "tools/mfd_files.cpp"
#undef NORVANE_MFD_FILES_NO_MAIN
