// The chip-image splitter of the three generations: the image's directory walked, each entry's
// data fetched from its place in the image (unescaped where the entry says so) and written as the
// record of its area, the same record files a record stream of the same records gives.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "mf/mf_generation.h"
#include "mf/mf_split_files.h"

namespace norvane {

class CMfImageSplitter {
 public:
  explicit CMfImageSplitter(eMfGeneration eGen) : m_gen(MfGeneration(eGen)) {}

  // 0 when the image was split; 1 when the dump cannot be opened, a record file cannot be
  // created or a write fails, with a log line and none of the generation's record files left.
  int iSplit(std::string_view sDumpPath, std::string_view sFolderPath);

  // Splits an image already in memory into open record files (one per file of the generation).
  // Used by iSplit and by the fuzzing entry point.
  eMfSplitOutcome SplitImage(std::string_view image, class CFileStream* const* files);

  eMfSplitOutcome Outcome() const { return m_eOutcome; }
  int Entries() const { return m_iEntries; }          // directory entries read
  int Records(int iFile) const { return m_records[iFile]; }
  int EntriesCut() const { return m_iCut; }           // data longer than the area's room
  int EntriesBeyond() const { return m_iBeyond; }     // data not wholly inside the file

 private:
  eMfSplitOutcome Split(std::string_view sDumpPath, const std::string& sFolder);

  const stMfGeneration& m_gen;
  eMfSplitOutcome m_eOutcome = eMfSplitOutcome::Whole;
  int m_iEntries = 0;
  int m_iCut = 0;
  int m_iBeyond = 0;
  std::array<int, kMfRecordFiles> m_records{};
};

// Whether a dump is a chip image by its generation's probe: the first four bytes FF FF FF FF or
// 01 02 04 08 (default, generation 3), the byte at offset 107 "6" (generation 4). A dump that
// cannot be opened or is too short for the probe is not one.
bool IsMfChipImage(eMfGeneration eGen, std::string_view sDumpPath);

}  // namespace norvane
