// What tells the three printer generations' record-stream dumps apart: header, end marker,
// the areas the block counter accepts, and the record files each generation writes. The
// splitters and the counters are one implementation driven by this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace norvane {

enum class eMfGeneration { Default, Gen3, Gen4 };

constexpr size_t kMfDumpHeaderBytes = 108;
constexpr int kMfRecordFiles = 16;  // "mf01.tmp" to "mf16.tmp"
constexpr int kMfCountFile = 10;    // index of "mf11.tmp", the count record

struct stMfGeneration {
  eMfGeneration eGen;
  std::string_view sSignature;  // header signature; empty: the generation's dumps have none
  uint32_t uMarker;             // end marker, as the little-endian area value it stands in for
  int iFiles;                   // record files "mf01.tmp" .. created by a split
  bool bCountArea33;            // the block counter accepts area 33
  // Record size of each file "mf01.tmp" .. "mf16.tmp"; 0 where the generation writes none.
  std::array<uint16_t, kMfRecordFiles> recordSizes;
};

constexpr uint32_t MfMarkerValue(std::string_view s) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

// "mf10.tmp" is created but stays empty in generations 3 and 4.
inline constexpr std::array<stMfGeneration, 3> kMfGenerations = {{
    {eMfGeneration::Default, "", MfMarkerValue("KOMM"), 11, true,
     {212, 10, 40, 12, 88, 287, 14, 11, 28, 14, 4, 0, 0, 0, 0, 0}},
    {eMfGeneration::Gen3, "QVVVB", MfMarkerValue("KOMM"), 13, false,
     {212, 10, 40, 16, 88, 289, 14, 11, 28, 0, 4, 10, 22, 0, 0, 0}},
    {eMfGeneration::Gen4, "ZEB-B", MfMarkerValue("<Inf"), 16, false,
     {212, 10, 40, 21, 96, 1256, 14, 12, 28, 0, 4, 10, 22, 14, 21, 73}},
}};

inline const stMfGeneration& MfGeneration(eMfGeneration eGen) {
  return kMfGenerations[static_cast<size_t>(eGen)];
}

}  // namespace norvane
