// The record-stream splitters of the three printer generations: a dump read block by block,
// each block's record appended to the temporary file of its area ("mf01.tmp" ...), the area-26
// count into "mf11.tmp". One implementation, driven by the generation table.
#pragma once

#include <cstdint>
#include <string_view>

#include "mf/mf_generation.h"
#include "mf/mf_split_files.h"

namespace norvane {

class CMfSplitterBase {
 public:
  // 0 for a whole split, a damaged tail or a dump without its end marker, 1 otherwise; a failed
  // split leaves none of the generation's record files in the folder.
  int iSplit(std::string_view sDumpPath, std::string_view sFolderPath);
  // Whole blocks of the dump by the generation's counter rules; 0 for an invalid dump.
  int iCountBlocks(std::string_view sDumpPath);

  eMfSplitOutcome Outcome() const { return m_eOutcome; }
  // Whether the last split found a chip image and handed it to the chip-image splitter.
  bool WasImage() const { return m_bImage; }
  // Where the whole blocks end after a damaged tail (or after a count).
  int64_t DamagedOffset() const { return m_llWholeEnd; }

  static constexpr int kMaxBlocks = 65536;

 protected:
  explicit CMfSplitterBase(eMfGeneration eGen) : m_gen(MfGeneration(eGen)) {}

 private:
  eMfSplitOutcome Split(std::string_view sDumpPath, const std::string& sFolder);

  const stMfGeneration& m_gen;
  eMfSplitOutcome m_eOutcome = eMfSplitOutcome::Whole;
  int64_t m_llWholeEnd = 0;
  bool m_bImage = false;
};

class CMfSplitter : public CMfSplitterBase {
 public:
  CMfSplitter() : CMfSplitterBase(eMfGeneration::Default) {}
};

class CMfSplitter3 : public CMfSplitterBase {
 public:
  CMfSplitter3() : CMfSplitterBase(eMfGeneration::Gen3) {}
};

class CMfSplitter4 : public CMfSplitterBase {
 public:
  CMfSplitter4() : CMfSplitterBase(eMfGeneration::Gen4) {}
};

}  // namespace norvane
