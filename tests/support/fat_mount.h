// A real FAT medium for the tests that must see what the kernel's vfat shows (the mount's mode
// on every file, no second names): a small FAT16 image made here, loop-mounted over a folder of
// the test as this user's. Only root can mount, and only a kernel with vfat: elsewhere (a
// container, a user's run) bMount fails with the reason, for the test to skip on.
#pragma once

#include <string>

namespace norvane::test {

class CFatMount {
 public:
  CFatMount() = default;
  ~CFatMount() { Unmount(); }
  CFatMount(const CFatMount&) = delete;
  CFatMount& operator=(const CFatMount&) = delete;

  // Makes the image sImage and mounts it over the empty folder sFolder; false with sWhy set when
  // it cannot.
  bool bMount(const std::string& sImage, const std::string& sFolder, std::string& sWhy);
  void Unmount();

 private:
  std::string m_sFolder;
};

}  // namespace norvane::test
