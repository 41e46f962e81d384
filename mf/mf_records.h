// The records of the temporary fiscal-memory files "mf01.tmp" to "mf16.tmp", one builder per
// area, laid out by generation. Shared by the record-stream splitters and the chip-image splitter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mf/mf_generation.h"

namespace norvane {

constexpr int32_t kMfInitialCooLimit = 9999;

// The running state of one split that the records take in.
struct stMfSplitCounts {
  int32_t lArea26 = 0;  // area-26 blocks since the last area-28 block
  int32_t lArea27 = 0;
  int32_t lArea28 = 0;
  int32_t lCooLimit = kMfInitialCooLimit;
};

// What a block of an area does in a generation.
enum class eMfAreaAction { Skip, Record, CooLimit };

// The action of an area and, for a record, the index of its file (0 for "mf01.tmp").
eMfAreaAction MfAreaAction(const stMfGeneration& gen, uint32_t uArea, int& iFile);

// Builds the record of a block of a recording area into sRecord (sized to the file's record in
// the generation). The counts are those that hold at this block, before it is applied. False
// when the fields read ran past the payload's end (read as zeros there): a payload cut short.
bool BuildMfRecord(const stMfGeneration& gen, int iFile, uint32_t uDay, uint32_t uTime,
                   std::string_view payload, const stMfSplitCounts& counts,
                   std::string& sRecord);

// Applies a block of an area to the running counts (areas 26, 27, 28 and 36).
void ApplyMfArea(uint32_t uArea, std::string_view payload, stMfSplitCounts& counts);

// The bytes of an entry's data a chip image holds room for, by area (0 for an area without one).
size_t MfImageDataRoom(const stMfGeneration& gen, uint32_t uArea);

// Builds the record of a chip-image entry from its (unescaped) data: the stream record with the
// image's differences (raw copies into "mf02.tmp", "mf04.tmp" and "mf07.tmp", the user flag of
// "mf05.tmp" as 0 or 1, "mf09.tmp" offset 27 from data byte 21, the reduction's time cut to 24
// bits, and generation 4's records filled from data of the older layout).
void BuildMfImageRecord(const stMfGeneration& gen, int iFile, uint32_t uDay, uint32_t uTime,
                        std::string_view data, const stMfSplitCounts& counts,
                        std::string& sRecord);

// The file name of record file iFile: "mf01.tmp" ...
std::string MfFileName(int iFile);

}  // namespace norvane
