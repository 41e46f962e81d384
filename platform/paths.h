// Paths stay in the original's form inside the library ("\CF\Korva\...", "X:\a") and are
// translated to host paths only at the file-system call.
#pragma once

#include <string>
#include <string_view>

namespace norvane {

// A leading "\" is the root; "X:\" is <root>/X/; every "\" becomes "/"; runs of separators
// collapse; a path beginning with "/" is a host path and is kept. A relative name lands under
// the root. A trailing separator is kept.
std::string TranslatePath(std::string_view sPath, std::string_view sRoot);

// TranslatePath with the current environment's root.
std::string HostPath(std::string_view sPath);

// Creates a host folder and every missing parent; true when it exists afterwards.
bool EnsureHostFolder(const std::string& sHostPath);

}  // namespace norvane
