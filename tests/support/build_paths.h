// Where the tests find the source tree and the build folder. Kept out of every other compile
// so a clone in another folder reuses the compiler cache of the first one.
#pragma once

#include <string>

namespace norvane::test {

// The source tree's top folder, and a path below it ("tests/exports/x.golden").
const std::string& SourceDir();
std::string SourcePath(const std::string& sRelative);
// The build folder, and a path below it ("tools/regcheck", "libnorvane.so").
const std::string& BinaryDir();
std::string BinaryPath(const std::string& sRelative);

}  // namespace norvane::test
