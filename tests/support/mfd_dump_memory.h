// A printer's whole detail-tape memory of generation 3 or 4, as the whole dump fetches it block
// by block: the 108-byte header (type digit 4, 7 or 8) and a detail-tape stream cut into blocks
// of a firmware build's size, each with its position, areas not written, jumps to a new
// position, and the 404-byte trailer that carries "MFDBIN" where the same-dump test reads it.
// Written from the dump format alone (no library header).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace norvane::test {

using Bytes = std::string;

enum class eMfdMemoryGeneration { Gen3, Gen4 };

constexpr size_t kMfdMemoryTrailerBytes = 404;
constexpr size_t kMfdMemoryMarkerOffset = 124;  // "MFDBIN": 280 bytes before the dump's end

// 528 bytes below build 280, 1056 from 280 to 299, 4224 from 300.
size_t MfdMemoryBlockSize(int iBuild);
// The 108-byte header: the generation's signature, the serial number at 19, the type digit last.
Bytes MfdMemoryHeader(eMfdMemoryGeneration eGen, std::string_view sSerial, char cTypeDigit);
Bytes MfdMemoryTrailer(std::string_view sSerial);

struct stMfdMemoryBlock {
  uint32_t uPosition = 0;
  Bytes data;                 // the block's size, zeros when not written
  bool bWritten = true;
  bool bNewPosition = false;  // the printer answers it with a new position
};

struct stMfdMemoryOptions {
  std::string sSerial = "KO000000000000000001";
  char cTypeDigit = 0;           // 0: 4 for generation 3, 7 for generation 4
  std::set<size_t> unwritten;    // indices of blocks not written (inserted there)
  std::map<size_t, uint32_t> newPositions;  // index -> the position it jumps to
};

struct stMfdMemoryImage {
  int iBuild = 300;
  size_t nBlockSize = 4224;
  std::vector<stMfdMemoryBlock> blocks;
  Bytes trailer;
  // The file a whole dump of this memory writes: for builds from 280 each block behind its
  // position word (0 for a block not written), then the trailer.
  Bytes WholeDump() const;
};

// Header and stream cut into the build's blocks (the last one padded with zeros); positions
// count the blocks from 0, and go on from a new position after a jump.
stMfdMemoryImage MfdMemoryImage(eMfdMemoryGeneration eGen, int iBuild, std::string_view stream,
                                const stMfdMemoryOptions& options = {});

}  // namespace norvane::test
