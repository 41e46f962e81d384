#include "support/fat_mount.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/fake_env.h"

namespace norvane::test {

namespace {

// 8 MiB of 512-byte sectors in 1 KiB clusters: some 8150 clusters, which the kernel takes for
// FAT16 (from 4085 on).
constexpr uint32_t kSector = 512;
constexpr uint32_t kSectors = 16384;
constexpr uint32_t kSectorsPerCluster = 2;
constexpr uint32_t kReserved = 1;
constexpr uint32_t kFats = 2;
constexpr uint32_t kRootEntries = 512;
constexpr uint32_t kFatSectors = 32;

void Put16(std::string& s, size_t n, uint32_t v) {
  s[n] = static_cast<char>(v & 0xFF);
  s[n + 1] = static_cast<char>((v >> 8) & 0xFF);
}

std::string FatImage() {
  std::string image(size_t{kSectors} * kSector, '\0');
  image.replace(0, 11, "\xEB\x3C\x90MSWIN4.1");
  Put16(image, 11, kSector);
  image[13] = static_cast<char>(kSectorsPerCluster);
  Put16(image, 14, kReserved);
  image[16] = static_cast<char>(kFats);
  Put16(image, 17, kRootEntries);
  Put16(image, 19, kSectors);
  image[21] = static_cast<char>(0xF8);  // a fixed disk
  Put16(image, 22, kFatSectors);
  Put16(image, 24, 32);  // sectors per track
  Put16(image, 26, 2);   // heads
  image[36] = static_cast<char>(0x80);
  image[38] = 0x29;      // the extended boot signature: a volume id, label and type follow
  image.replace(39, 4, "\x12\x34\x56\x78");
  image.replace(43, 19, "NORVANETEST" "FAT16   ");
  image[510] = static_cast<char>(0x55);
  image[511] = static_cast<char>(0xAA);
  // Each FAT begins with the media byte and the end-of-chain mark of the two reserved entries.
  for (uint32_t i = 0; i < kFats; ++i) image.replace((kReserved + i * kFatSectors) * kSector, 4, "\xF8\xFF\xFF\xFF");
  return image;
}

}  // namespace

bool CFatMount::bMount(const std::string& sImage, const std::string& sFolder, std::string& sWhy) {
  if (::geteuid() != 0) {
    sWhy = "mounting a FAT image needs root";
    return false;
  }
  WriteFileBytes(sImage, FatImage());
  const std::string sErr = sImage + ".err";
  const std::string sUser = std::to_string(::geteuid()) + ",gid=" + std::to_string(::getegid());
  const std::string sCommand = "mount -t vfat -o loop,uid=" + sUser + ",umask=022 '" + sImage + "' '" + sFolder +
                               "' > '" + sErr + "' 2>&1";
  if (std::system(sCommand.c_str()) != 0) {
    sWhy = "no vfat loop mount here (a container, or a kernel without vfat): " + ReadFileBytes(sErr);
    return false;
  }
  m_sFolder = sFolder;
  return true;
}

void CFatMount::Unmount() {
  if (m_sFolder.empty()) return;
  const std::string sCommand = "umount '" + m_sFolder + "'";
  // Lazily when something still holds it open: the image goes with the test's root either way.
  if (std::system(sCommand.c_str()) != 0 && std::system(("umount -l '" + m_sFolder + "'").c_str()) != 0) {
    ADD_FAILURE() << "the FAT image stays mounted at " << m_sFolder;
  }
  m_sFolder.clear();
}

}  // namespace norvane::test
