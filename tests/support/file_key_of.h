// The identity a naming record gives a file (device, inode, size, time of last change), read
// from a file the test made; the test fails when it cannot be read.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "writers/writer_output.h"

namespace norvane::test {

inline stFileKey FileKeyOf(const std::string& sHost) {
  stFileKey key;
  EXPECT_TRUE(bFileKeyOf(sHost, key)) << sHost;
  return key;
}

}  // namespace norvane::test
