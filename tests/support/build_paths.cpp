/*
 * Turns the two folders fixed at compile time into strings and joins relative paths to them with a
 * slash.
 */
#include "support/build_paths.h"

namespace norvane::test {

const std::string& SourceDir() {
  static const std::string sDir = NORVANE_SOURCE_DIR;
  return sDir;
}

std::string SourcePath(const std::string& sRelative) { return SourceDir() + "/" + sRelative; }

const std::string& BinaryDir() {
  static const std::string sDir = NORVANE_BINARY_DIR;
  return sDir;
}

std::string BinaryPath(const std::string& sRelative) { return BinaryDir() + "/" + sRelative; }

}  // namespace norvane::test
