/*
 * Builds the byte image of a printer's detail-tape memory for tests and turns it into the bytes of
 * a dump file. MfdMemoryImage puts the header in front of the stream, cuts the two as one run of
 * bytes into blocks of the build's size, and places unwritten blocks and position jumps by block
 * index. The trailer stays apart from the blocks; WholeDump appends it last, unpadded and without
 * a position word.
 */
#include "support/mfd_dump_memory.h"

namespace norvane::test {

size_t MfdMemoryBlockSize(int iBuild) {
  if (iBuild < 280) return 528;
  if (iBuild < 300) return 1056;
  return 4224;
}

Bytes MfdMemoryHeader(eMfdMemoryGeneration eGen, std::string_view sSerial, char cTypeDigit) {
  Bytes s(108, ' ');
  s.replace(0, 5, eGen == eMfdMemoryGeneration::Gen3 ? "QVVVB" : "ZEB-B");
  s.replace(5, 8, "01.00.05");
  // As many blanks are replaced as characters come in, at most 20, so the header keeps its 108
  // bytes.
  s.replace(19, std::min<size_t>(sSerial.size(), 20), sSerial.substr(0, 20));
  s.replace(69, 14, "00000010000099");
  s[107] = cTypeDigit;
  return s;
}

Bytes MfdMemoryTrailer(std::string_view sSerial) {
  Bytes s(kMfdMemoryTrailerBytes, ' ');
  s.replace(0, std::min<size_t>(sSerial.size(), 20), sSerial.substr(0, 20));
  s.replace(kMfdMemoryMarkerOffset, 6, "MFDBIN");
  for (size_t i = 200; i < kMfdMemoryTrailerBytes; ++i) s[i] = static_cast<char>(i & 0xFF);
  return s;
}

stMfdMemoryImage MfdMemoryImage(eMfdMemoryGeneration eGen, int iBuild, std::string_view stream,
                                const stMfdMemoryOptions& options) {
  stMfdMemoryImage image;
  image.iBuild = iBuild;
  image.nBlockSize = MfdMemoryBlockSize(iBuild);
  const char cDigit =
      options.cTypeDigit != 0 ? options.cTypeDigit : (eGen == eMfdMemoryGeneration::Gen3 ? '4' : '7');
  Bytes content = MfdMemoryHeader(eGen, options.sSerial, cDigit);
  content.append(stream);
  uint32_t uPosition = 0;
  size_t nAt = 0;
  // An unwritten block uses up an index and a position but no content, so the loop runs on past
  // the content's end while the next index is in the unwritten set.
  for (size_t nIndex = 0; nAt < content.size() || options.unwritten.count(nIndex) != 0; ++nIndex) {
    stMfdMemoryBlock block;
    if (auto it = options.newPositions.find(nIndex); it != options.newPositions.end()) {
      uPosition = it->second;
      block.bNewPosition = true;
    }
    block.uPosition = uPosition++;
    if (options.unwritten.count(nIndex) != 0) {
      block.bWritten = false;
      // Only the mark is dropped: a jump requested at this index has already moved uPosition for
      // the blocks that follow.
      block.bNewPosition = false;
      block.data.assign(image.nBlockSize, '\0');
    } else {
      block.data = content.substr(nAt, image.nBlockSize);
      block.data.resize(image.nBlockSize, '\0');
      nAt += image.nBlockSize;
    }
    image.blocks.push_back(std::move(block));
  }
  image.trailer = MfdMemoryTrailer(options.sSerial);
  return image;
}

Bytes stMfdMemoryImage::WholeDump() const {
  Bytes s;
  for (const stMfdMemoryBlock& block : blocks) {
    if (iBuild >= 280) {
      const uint32_t u = block.bWritten ? block.uPosition : 0;
      for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
    s.append(block.bWritten ? block.data : Bytes(nBlockSize, '\0'));
  }
  s.append(trailer);
  return s;
}

}  // namespace norvane::test
