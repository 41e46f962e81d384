// The library's version, as the log banners and the version export show it.
#pragma once

namespace norvane {

constexpr int kVersionMajor = 4;
constexpr int kVersionMinor = 6;
constexpr int kVersionPatch = 0;
// "%d.%d.%d" of the three numbers.
constexpr const char kVersionText[] = "4.6.0";

}  // namespace norvane
