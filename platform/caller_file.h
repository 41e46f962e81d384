// A name the caller gives the library to read as the user's data or to write into in place (a
// dump, an Ato COTEPE file to split, a mirror to merge, a report to sign). In a folder that users
// other than its owner and root may write (its group or others, sticky or not; a POSIX ACL shows
// in the group bits) another user may put a file of theirs at the name at any moment, so there
// only the user's own file is taken. In a folder only its owner and root may write, a regular
// file the user may read is taken.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/env.h"

namespace norvane {

enum class eCallerFileFault {
  kNone,
  kNotOpened,           // nothing there, no access, or not a regular file (a link, a FIFO)
  kOthersFileInShared,  // another user's file in a folder others than its owner and root may write
};

// Opens the caller's file sHostPath (kOpenRead, with kOpenWrite to write in place; never through
// a link to write, never blocking) and judges the file opened, never a name looked at before.
// Null, with eFault saying why, when it is refused.
std::unique_ptr<CRawFile> OpenCallerFile(const std::string& sHostPath, int iFlags, eCallerFileFault& eFault);
// The same judgement of a name a run reads later by its own means; kNone when it is taken.
// Inside a CCallerFileHold the file judged is the one those later reads reach.
eCallerFileFault eCheckCallerFile(const std::string& sHostPath);

// For as long as it lives, on its thread: the caller's files eCheckCallerFile takes are held, and
// an open of one of those names to read reaches the file judged, never one another user put at
// the name since (in a folder whose members may remove what others own). Scopes nest.
class CCallerFileHold {
 public:
  CCallerFileHold();
  ~CCallerFileHold();
  CCallerFileHold(const CCallerFileHold&) = delete;
  CCallerFileHold& operator=(const CCallerFileHold&) = delete;

  // Holds pFile, the caller's file judged at sHostPath (OpenCallerFile), in this scope.
  void Keep(const std::string& sHostPath, std::unique_ptr<CRawFile> pFile);
  // The held file at sHostPath opened again to read, or null where none is held there (or it
  // cannot be opened again: the name is then read as it stands).
  static std::unique_ptr<CRawFile> ReopenHeld(const std::string& sHostPath);

 private:
  CCallerFileHold* m_pOuter;
  std::map<std::string, std::unique_ptr<CRawFile>> m_files;
};

// Why, in the log's words.
const char* CallerFileFaultText(eCallerFileFault eFault);

}  // namespace norvane
