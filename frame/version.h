// The library's version, as the log banners and the version export show it. The build reads
// the three numbers below for the shared library's SONAME, norvane.pc and the packages: change
// the version here and nowhere else.
#pragma once

#define NORVANE_VERSION_MAJOR 4
#define NORVANE_VERSION_MINOR 6
#define NORVANE_VERSION_PATCH 0

#define NORVANE_VERSION_TEXT_(n) #n
#define NORVANE_VERSION_TEXT(n) NORVANE_VERSION_TEXT_(n)

namespace norvane {

constexpr int kVersionMajor = NORVANE_VERSION_MAJOR;
constexpr int kVersionMinor = NORVANE_VERSION_MINOR;
constexpr int kVersionPatch = NORVANE_VERSION_PATCH;
// "%d.%d.%d" of the three numbers.
constexpr const char kVersionText[] = NORVANE_VERSION_TEXT(NORVANE_VERSION_MAJOR) "." NORVANE_VERSION_TEXT(
    NORVANE_VERSION_MINOR) "." NORVANE_VERSION_TEXT(NORVANE_VERSION_PATCH);

}  // namespace norvane
