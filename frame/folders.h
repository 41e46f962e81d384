// The working folders: the data folder, its "Temp\" folder, the printer's folder named by its
// serial number, and that folder's "Temp\" folder. Paths are printer-style paths.
#pragma once

#include <cstddef>

namespace norvane {

constexpr size_t kPathTextSize = 1025;

struct stKorvaPaths {
  char szKorvaPath[kPathTextSize];                 // the Path setting
  char szTempFilesKorvaPath[kPathTextSize];        // data folder + "Temp\"
  char szKorvaPrinterPath[kPathTextSize];          // data folder + serial + "\"
  char szTempFilesKorvaPrinterPath[kPathTextSize]; // printer folder + "Temp\"
};

constexpr const char kDefaultDataFolder[] = "\\CF\\Korva\\Norvane\\DataFiles\\";

// Creates the folder and its missing parents; 0 when it exists afterwards, 1 when the text is
// empty or a level cannot be made.
int iCreatePath(const char* szFolder);

}  // namespace norvane
