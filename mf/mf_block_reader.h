// The one reader of record-stream dump blocks (area, day, time, i16 length, payload), shared by
// the splitters, the block counters and the serial search. It frames blocks only; what an area
// means is the caller's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mf/mf_generation.h"
#include "platform/file_stream.h"

namespace norvane {

// How much of a block's head was read whole: a damaged block still shows its area and length
// when they were there, so that the counter can judge them.
enum class eMfBlockHead { None, Area, Whole };

struct stMfBlock {
  eMfBlockHead eHead = eMfBlockHead::None;
  int iLength = 0;  // the i16 length field, once the head was read whole
  uint32_t uArea = 0;
  uint32_t uDay = 0;   // days since 2000-01-01
  uint32_t uTime = 0;  // seconds since midnight
  std::string_view payload;  // valid until the next read
};

enum class eMfBlockRead {
  Block,    // a whole block
  Marker,   // the end marker where a block would begin
  End,      // the end of the file where a block would begin
  Damaged,  // a block cut short by the end of the file, or a negative length
};

class CMfBlockReader {
 public:
  // Reads the blocks of an open dump; Start() places it at the first block.
  CMfBlockReader(CFileStream& dump, const stMfGeneration& gen) : m_dump(dump), m_gen(gen) {}

  // Skips the generation's 108-byte header when the dump begins with its signature, else reads
  // from offset 0 (a headerless incremental file). False when the header itself is cut short.
  bool Start();
  // Whether Start() found the header: the printer's dumps that carry it end with the marker.
  bool HadHeader() const { return m_bHeader; }
  eMfBlockRead Next(stMfBlock& block);
  // Offset where the last whole block ends (where the next block would begin).
  int64_t WholeEnd() const { return m_llWholeEnd; }

 private:
  CFileStream& m_dump;
  const stMfGeneration& m_gen;
  std::string m_sPayload;  // grows to the largest payload read, at most 32,767 bytes
  int64_t m_llWholeEnd = 0;
  bool m_bHeader = false;
};

// Counts the whole blocks of a dump by the generation's counter rules: an area outside 23 to 42,
// area 25, area 33 outside the default generation, a length above 512 or a negative one makes
// the dump invalid (0). A last block cut short is not counted; *pWholeEnd (when given) receives
// the offset where the counted blocks end, 0 for an invalid or unreadable dump.
int CountMfBlocks(const stMfGeneration& gen, std::string_view sDumpPath,
                  int64_t* pWholeEnd = nullptr);

}  // namespace norvane
