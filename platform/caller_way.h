// The walk of a name that came from a caller, for the POSIX file layer: every file the library
// opens, makes, renames or removes outside its own folders (the root, a private data folder) is
// reached through the folder this walk found, never by the name again.
#pragma once

#include <string>

#include "platform/env.h"

namespace norvane {

// The folder sHostFolder (an absolute host path) walked one name at a time from "/" by the
// caller rule: a name found in a folder users other than its owner and root may write must be
// this user's or root's, a link on the way is followed only when it is this user's or root's,
// and ".." reaches either a folder the walk came through or one judged as a name of its own
// parent. An O_PATH descriptor the caller owns; -1, with eFault and errno saying why, when
// refused (another user's doing is reported). Inside a CCallerFileHold the folder found is held
// for the scope, and every later walk to it or below it starts from what was found then.
int OpenWayFolder(const std::string& sHostFolder, eCallerFileFault& eFault);

// True when users other than its owner and root may write the folder open at fdFolder (or it
// cannot be told).
bool bOthersMayWriteFolder(int fdFolder);
// True for this process's effective user and root.
bool bUserOrRoot(uint32_t dwOwner);

// Sets errno for eFault and reports the refusal of sHostPath when it is another user's doing.
void RefuseWay(const std::string& sHostPath, eCallerFileFault eFault);

// Called with the path and the cause each time another user's name on the way refuses it; the
// library log installs one that writes it. Null reports nothing.
using WayRefusalReporter = void (*)(const std::string& sHostPath, eCallerFileFault eFault);
void SetWayRefusalReporter(WayRefusalReporter pfnReport);

// Tests: called with each folder name a walk has just entered, judged; null calls nothing.
using WayStepHook = void (*)(const std::string& sName);
void SetWayStepHook(WayStepHook pfnHook);

}  // namespace norvane
