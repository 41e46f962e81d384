// Paths stay printer-style inside the library ("\CF\Korva\...", "X:\a") and are
// translated to host paths only at the file-system call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/env.h"

namespace norvane {

// A leading "\" is the root; "X:\" is <root>/X/; every "\" becomes "/"; runs of separators
// collapse; a path beginning with "/" is a host path and is kept as it is. A relative name lands
// under the root. A trailing separator is kept. Below the root, "." and ".." are resolved
// lexically; a path whose ".." would climb above the root is refused: the result is
// kRefusedHostPath, which every file-system call fails on, and the refusal is reported.
std::string TranslatePath(std::string_view sPath, std::string_view sRoot);

// TranslatePath with the current environment's root. A path under the root is refused as one
// above it (kRefusedHostPath, reported to the root reporter) while the environment refuses the
// root or a folder on the way to it (CEnv::CheckUnderRoot).
std::string HostPath(std::string_view sPath);

// What a refused path translates to: a name below a character device, so that opening,
// creating, renaming, deleting or listing it (or anything appended to it) fails with ENOTDIR
// and nothing is ever made outside the root.
inline constexpr std::string_view kRefusedHostPath = "/dev/null/refused/";
bool IsRefusedHostPath(std::string_view sHostPath);

// Called with the path (printer-style) each time one is refused; the library log installs one
// that writes the refusal. Null reports nothing.
using PathRefusalReporter = void (*)(std::string_view sPath);
void SetPathRefusalReporter(PathRefusalReporter pfnReport);

// Called with the folder and the fault each time a path is refused because of its root or a
// folder under it; the library log installs one that writes it. Null reports nothing.
using RootRefusalReporter = void (*)(const std::string& sFolder, eRootFault eFault);
void SetRootRefusalReporter(RootRefusalReporter pfnReport);

// Counts and reports a refusal of the root or of a folder on the way to a path under it (every
// path HostPath refuses so, and the root refused as the last place of the user's locks).
void NoteRootRefusal(const std::string& sFolder, eRootFault eFault);
// How many such refusals this process has met, those inside a CUncountedRefusals aside: a call
// compares it before and after to know whether one was its own.
uint32_t RootRefusalCount();

// While one lives on a thread, a path that thread has refused for its root is reported but not
// counted: a line the log cannot write is not why a call failed.
class CUncountedRefusals {
 public:
  CUncountedRefusals();
  ~CUncountedRefusals();
  CUncountedRefusals(const CUncountedRefusals&) = delete;
  CUncountedRefusals& operator=(const CUncountedRefusals&) = delete;
};

// The data folder the settings name when it is a host path (outside the root, or anywhere given
// as "/..."), empty when none. It is held to the root's rule: HostPath refuses a path under it, as
// one under the root, while CheckUnderFolder refuses it or a folder on the way (reported and
// counted like the root's refusal), and the POSIX environment opens every file under it as the
// library's own and makes its folders 0700.
void SetPrivateDataFolder(const std::string& sHostFolder);
std::string PrivateDataFolder();

// Creates a host folder and every missing parent; true when it exists afterwards.
bool EnsureHostFolder(const std::string& sHostPath);

}  // namespace norvane
