// The simulator's script file: one reply per line.
//
//   # comment
//   <command> <extension> <printer status> <fiscal status> <return code> ["data field" ...]
//   default <printer status> <fiscal status> <return code> ["data field" ...]
//
// Command, extension and the three words are four hexadecimal digits; the extension may be
// "*" for any extension. Data fields are double-quoted texts with the escapes \xHH, \\ and \".
#pragma once

#include <string>

#include "sim/sim_printer.h"

namespace norvane::test {

// Adds the script's replies to the printer; false with "line N: reason" on the first bad line
// (the lines before it are kept).
bool LoadSimScript(const std::string& sText, CSimPrinter& printer, std::string& sError);
bool LoadSimScriptFile(const std::string& sPath, CSimPrinter& printer, std::string& sError);

}  // namespace norvane::test
