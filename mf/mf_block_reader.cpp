/*
 * Turns a dump file into a sequence of framed blocks, and counts them under the stricter rules of
 * a generation. Start() must come first, as it settles whether the file opens with a header;
 * Next() then reads on from wherever the stream stands, so nothing else may move it between calls.
 * The calls share one payload buffer, and the end offset moves only past whole blocks.
 * CountMfBlocks() runs that loop and lets a single unacceptable block void the whole count.
 */
#include "mf/mf_block_reader.h"

#include <cstdio>

namespace norvane {

namespace {

constexpr size_t kBlockHead = 10;  // day, time, length after the area
constexpr int kMaxCountedLength = 512;
constexpr uint32_t kFirstCountedArea = 23, kLastCountedArea = 42, kArea25 = 25, kArea33 = 33;

uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

// sSignature must not be longer than kMfDumpHeaderBytes, since it is read into a buffer of that
// size. Without a match the bytes already read belong to the first block, hence the rewind.
bool CMfBlockReader::Start() {
  m_llWholeEnd = 0;
  m_bHeader = false;
  if (m_gen.sSignature.empty()) return m_dump.Seek(0, SEEK_SET);
  char head[kMfDumpHeaderBytes];
  const size_t nSignature = m_gen.sSignature.size();
  const size_t n = m_dump.Read(head, nSignature);
  if (n == nSignature && std::string_view(head, n) == m_gen.sSignature) {
    if (m_dump.Read(head + n, kMfDumpHeaderBytes - n) != kMfDumpHeaderBytes - n) return false;
    m_llWholeEnd = kMfDumpHeaderBytes;
    m_bHeader = true;
    return true;
  }
  return m_dump.Seek(0, SEEK_SET);
}

eMfBlockRead CMfBlockReader::Next(stMfBlock& block) {
  block = stMfBlock{};
  unsigned char area[4];
  const size_t nArea = m_dump.Read(area, sizeof area);
  if (nArea == 0) return eMfBlockRead::End;
  if (nArea < sizeof area) return eMfBlockRead::Damaged;
  block.eHead = eMfBlockHead::Area;
  block.uArea = Le32(area);
  // The marker takes the place of an area, so it is tested before ten more bytes are asked for; at
  // the end of a file that read would report damage instead.
  if (block.uArea == m_gen.uMarker) return eMfBlockRead::Marker;
  unsigned char head[kBlockHead];
  if (m_dump.Read(head, sizeof head) != sizeof head) return eMfBlockRead::Damaged;
  block.eHead = eMfBlockHead::Whole;
  block.uDay = Le32(head);
  block.uTime = Le32(head + 4);
  block.iLength = static_cast<int16_t>(head[8] | head[9] << 8);
  if (block.iLength < 0) return eMfBlockRead::Damaged;
  const size_t nLength = static_cast<size_t>(block.iLength);
  // The buffer never shrinks: after a 500-byte payload a 20-byte one leaves 480 old bytes behind
  // it, so the view must carry nLength.
  if (m_sPayload.size() < nLength) m_sPayload.resize(nLength);
  if (m_dump.Read(m_sPayload.data(), nLength) != nLength) return eMfBlockRead::Damaged;
  block.payload = std::string_view(m_sPayload.data(), nLength);
  m_llWholeEnd += static_cast<int64_t>(sizeof area + sizeof head + nLength);
  return eMfBlockRead::Block;
}

int CountMfBlocks(const stMfGeneration& gen, std::string_view sDumpPath, int64_t* pWholeEnd) {
  if (pWholeEnd != nullptr) *pWholeEnd = 0;
  CFileStream dump;
  if (!dump.Open(sDumpPath, "rb")) return 0;
  CMfBlockReader reader(dump, gen);
  if (!reader.Start()) return 0;
  int iCount = 0;
  stMfBlock block;
  for (;;) {
    const eMfBlockRead eRead = reader.Next(block);
    if (eRead == eMfBlockRead::Marker || eRead == eMfBlockRead::End) break;
    // What was read of a block is judged even when the rest of it is cut short.
    if (block.eHead != eMfBlockHead::None &&
        (block.uArea < kFirstCountedArea || block.uArea > kLastCountedArea ||
         block.uArea == kArea25 || (block.uArea == kArea33 && !gen.bCountArea33))) {
      return 0;
    }
    if (block.eHead == eMfBlockHead::Whole &&
        (block.iLength < 0 || block.iLength > kMaxCountedLength)) {
      return 0;
    }
    if (eRead != eMfBlockRead::Block) break;  // a last block cut short is not counted
    ++iCount;
  }
  if (pWholeEnd != nullptr) *pWholeEnd = reader.WholeEnd();
  return iCount;
}

}  // namespace norvane
