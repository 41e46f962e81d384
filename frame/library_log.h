// The library log as every subsystem writes to it: one line at the mode of the Log setting.
// Nothing is written while logging is off; a line never makes a call fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace norvane {

class CLogFile;

void LibraryLogLine(const char* szText);
void LibraryLogf(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));

// A line a run may meet once per record (a field it cannot write, a code it prints blank). While
// a tally is open on the thread, each format is written once, when the outermost tally ends,
// with how many times it was met and the dump offset of the first; otherwise it is written at
// once, as LibraryLogf does. A run with the log on must not write, nor pay for, a line a record.
void LibraryLogOddity(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
// Tallies nest on a thread; an end without its begin does nothing.
void BeginLogOddityTally();
void EndLogOddityTally();
// The dump offset of the record a run is reading, named as the first place of an oddity.
void NoteLogOddityPlace(int64_t llOffset);
// How many oddities the open tally on this thread has met so far (0 with none open), and the
// first line of each kind in pLines when given.
int64_t llLogOdditiesTallied(std::vector<std::string>* pLines = nullptr);

class CLogOddityTally {
 public:
  CLogOddityTally() { BeginLogOddityTally(); }
  ~CLogOddityTally() { EndLogOddityTally(); }
  CLogOddityTally(const CLogOddityTally&) = delete;
  CLogOddityTally& operator=(const CLogOddityTally&) = delete;
};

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
