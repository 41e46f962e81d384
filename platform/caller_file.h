// A name the caller gives the library to read as the user's data, to sign or to rename (a dump,
// an Ato COTEPE file to split, a mirror to merge, a report to sign, a file to rename) is the
// user's only when the whole way to it is: it is resolved once, in the library's own spelling
// (HostPath), one name at a time through descriptors (CEnv::OpenCallerName), and the call uses
// only what that walk found. Where another user may write a folder on the way, only the user's
// or root's names are taken there; a link on the way is followed only when it is the user's or
// root's; a link, a FIFO, a device, a folder or nothing at the final name is refused. In a
// folder only its owner and root may write, reached so, a regular file the user may read is
// taken.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/env.h"

namespace norvane {

// Opens the caller's file at sHostPath, a host path in the library's own spelling (kOpenRead,
// with kOpenWrite to write in place; never blocking) by that walk. Null, with eFault saying why,
// when it is refused; ppFolder, when given, gets the folder of the final name, held (a rename).
std::unique_ptr<CRawFile> OpenCallerFile(const std::string& sHostPath, int iFlags, eCallerFileFault& eFault,
                                         std::unique_ptr<CCallerFolder>* ppFolder = nullptr);
// The same walk for a name a run then reads by its own means (the name as HostPath spells it);
// kNone when it is taken. A run calls it inside a CCallerFileHold, so that those reads reach the
// file the walk found and nothing else: a run refuses the name on any other answer.
eCallerFileFault eCheckCallerFile(const std::string& sHostPath);

// For as long as it lives, on its thread: the caller's files eCheckCallerFile takes are held, and
// an open of one of those names to read (spelled as HostPath spells it) reaches the file the walk
// found through its descriptor, never what stands at the name or on the way to it since; and
// every folder a walk found is held, so each later use of a name in it goes through the folder
// found then. Every exported call runs inside one. Scopes nest.
class CCallerFileHold {
 public:
  CCallerFileHold();
  ~CCallerFileHold();
  CCallerFileHold(const CCallerFileHold&) = delete;
  CCallerFileHold& operator=(const CCallerFileHold&) = delete;

  // Holds pFile, the caller's file judged at sHostPath (OpenCallerFile), in this scope.
  void Keep(const std::string& sHostPath, std::unique_ptr<CRawFile> pFile);
  // The held file at sHostPath opened again to read, bHeld telling whether one is held there;
  // null where none is, or where it cannot be opened again (the name is then not read at all).
  static std::unique_ptr<CRawFile> ReopenHeld(const std::string& sHostPath, bool& bHeld);

  // Folders a walk found (OpenWayFolder), held for the scope by their host path: the descriptor
  // held at sHostFolder or at the nearest folder above it (sHeld gets that folder's path), -1
  // where none is. The descriptor stays the scope's.
  static int HeldFolder(const std::string& sHostFolder, std::string& sHeld);
  // Holds a duplicate of fdFolder at sHostFolder in the innermost scope; nothing outside one.
  static void KeepFolder(const std::string& sHostFolder, int fdFolder);
  // Lets go every folder held at sHostPath or below it (the library removed or renamed it).
  static void ForgetFolders(const std::string& sHostPath);

 private:
  CCallerFileHold* m_pOuter;
  std::map<std::string, std::unique_ptr<CRawFile>> m_files;
  std::map<std::string, int> m_folders;
};

// Why, in the log's words.
const char* CallerFileFaultText(eCallerFileFault eFault);

}  // namespace norvane
