// The library log as every subsystem writes to it: one line at the mode of the Log setting.
// Nothing is written while logging is off; a line never makes a call fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace norvane {

class CLogFile;

void LibraryLogLine(const char* szText);
void LibraryLogf(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));

// The application object points these at its own log and mode. A path refused for its root is
// logged there and, the first time in the process, told on standard error in one line
// ("norvane: Pasta <folder> recusada: <why>; ...").
void SetLibraryLog(CLogFile* pLog, const uint8_t* pbMode);
// A text from outside (a setting, a name) as one log line can hold it: control bytes and DEL
// shown as \xHH, so a line break or a terminal's escape code in it cannot forge or hide a line.
std::string ControlBytesShown(const std::string& sText);
// Tests: the next refused root is told on standard error again, as in a new process.
void ForgetRootNotice();

}  // namespace norvane
