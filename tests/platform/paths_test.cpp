#include <gtest/gtest.h>

#include "platform/paths.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

struct PathCase {
  const char* szIn;
  const char* szOut;
};

TEST(PathTranslation, OriginalPathsLandUnderTheRoot) {
  const PathCase cases[] = {
      {"\\CF\\Korva\\Norvane\\DataFiles\\", "/r/CF/Korva/Norvane/DataFiles/"},
      {"\\Norvane.xml", "/r/Norvane.xml"},
      {"X:\\a", "/r/X/a"},
      {"c:\\dir\\f.txt", "/r/c/dir/f.txt"},
      {"\\CF\\\\Korva\\\\\\x", "/r/CF/Korva/x"},
      {"/tmp/host/file", "/tmp/host/file"},
      {"//tmp//host", "/tmp/host"},
      {"relative.txt", "/r/relative.txt"},
      {".\\x", "/r/x"},
      {"", "/r/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranslatePath(c.szIn, "/r"), c.szOut) << c.szIn;
  }
}

}  // namespace
}  // namespace norvane
