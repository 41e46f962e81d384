// Replays files through a fuzz target without a fuzzer: `fuzz_replay <target> <folder or file>...`
// runs every file of every folder (or file) named, in name order. Fails when nothing was
// replayed, so a target without inputs does not pass unseen.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/replay_targets.h"

int main(int argc, char** argv) {
  const stFuzzTarget* pTarget = nullptr;
  for (size_t i = 0; argc > 1 && i < kFuzzTargetCount; ++i) {
    if (std::string(kFuzzTargets[i].szName) == argv[1]) pTarget = &kFuzzTargets[i];
  }
  if (pTarget == nullptr) {
    std::fprintf(stderr, "usage: fuzz_replay <target> <folder or file>...; targets:");
    for (size_t i = 0; i < kFuzzTargetCount; ++i) std::fprintf(stderr, " %s", kFuzzTargets[i].szName);
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::vector<std::filesystem::path> files;
  for (int i = 2; i < argc; ++i) {
    std::filesystem::path path = argv[i];
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else if (std::filesystem::is_regular_file(path)) {
      files.push_back(path);
    }
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    std::printf("%s\n", file.c_str());
    std::fflush(stdout);
    pTarget->pfnTestOneInput(data.data(), data.size());
  }
  std::printf("%zu inputs replayed\n", files.size());
  return files.empty() ? 1 : 0;
}
