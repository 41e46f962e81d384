/*
 * Keeps blocks of bytes outside memory, addressed by sequence number, and packs runs of zero
 * bytes. Blocks are appended to one file in order of writing, while a second file holds fixed-size
 * entries, so the entry of number n is found by multiplication alone. A write stores the block
 * first and its place second, and a read goes the other way, checking the place before trusting
 * it. The packing functions stand apart: the spill stores whatever bytes it is given.
 */
#include "writers/coupon_spill.h"

#include <cstring>

namespace norvane {

namespace {

// A place: the block's offset and length, and the length again as a check that the entry was
// written (a hole in the table reads as zeros).
struct stPlace {
  // Two 4-byte fields after an 8-byte one make 16 bytes without padding, so sequence number 4 has
  // its entry at byte 64.
  int64_t llOffset;
  uint32_t dwLength;
  uint32_t dwCheck;
};
// Must not be zero: an all-zero entry would then pass the check as an empty block.
constexpr uint32_t kCheckMask = 0xA5C3E1F0u;
constexpr size_t kMaxBlock = 512u << 20;

// Runs are counted in two bytes: pairs (literal count, literal bytes, zero count).
constexpr size_t kMaxRun = 0xFFFF;

void PutCount(std::string& s, size_t n) {
  s.push_back(static_cast<char>(n & 0xFF));
  s.push_back(static_cast<char>(n >> 8));
}

// Needs nPos no greater than s.size(), since the subtraction is unsigned. Low byte first, as
// PutCount writes it: 34 12 gives 0x1234.
bool bGetCount(std::string_view s, size_t& nPos, size_t& n) {
  if (s.size() - nPos < 2) return false;
  n = static_cast<uint8_t>(s[nPos]) | (static_cast<size_t>(static_cast<uint8_t>(s[nPos + 1])) << 8);
  nPos += 2;
  return true;
}

std::unique_ptr<CRawFile> CreateRemoved(const std::string& sPath) {
  CEnv* pEnv = Env();
  // A new file only: deleting a name found taken would remove what is not ours.
  auto pFile = pEnv->OpenFile(sPath, kOpenRead | kOpenWrite | kOpenCreate | kOpenExclusive, 0600);
  // The open handle keeps the file usable once its name is gone. If the name cannot be removed,
  // the file is closed, removal is tried again and no file is returned.
  if (pFile != nullptr && !pEnv->DeleteFile(sPath)) {
    pFile->Close();
    pEnv->DeleteFile(sPath);
    return nullptr;
  }
  return pFile;
}

}  // namespace

bool CCouponSpill::bOpen(const std::string& sHostBase) {
  Close();
  m_pBlocks = CreateRemoved(sHostBase + ".coupons");
  m_pPlaces = m_pBlocks != nullptr ? CreateRemoved(sHostBase + ".places") : nullptr;
  if (m_pPlaces == nullptr) {
    Close();
    return false;
  }
  return true;
}

bool CCouponSpill::bWrite(int32_t iSeq, std::string_view sBlock) {
  if (!IsOpen() || iSeq < 0 || sBlock.size() > kMaxBlock) return false;
  if (m_pBlocks->WriteAt(sBlock.data(), sBlock.size(), static_cast<uint64_t>(m_llEnd)) !=
      static_cast<int64_t>(sBlock.size())) {
    return false;
  }
  stPlace place{m_llEnd, static_cast<uint32_t>(sBlock.size()), static_cast<uint32_t>(sBlock.size()) ^ kCheckMask};
  if (m_pPlaces->WriteAt(&place, sizeof place, static_cast<uint64_t>(iSeq) * sizeof place) !=
      static_cast<int64_t>(sizeof place)) {
    return false;
  }
  // Moves on only after both writes succeed, so a failed block's space is reused. A replaced
  // block's old bytes stay in the file, no longer pointed to.
  m_llEnd += static_cast<int64_t>(sBlock.size());
  return true;
}

bool CCouponSpill::bRead(int32_t iSeq, std::string& sBlock) {
  if (!IsOpen() || iSeq < 0) return false;
  stPlace place{};
  if (m_pPlaces->ReadAt(&place, sizeof place, static_cast<uint64_t>(iSeq) * sizeof place) !=
      static_cast<int64_t>(sizeof place)) {
    return false;
  }
  // An entry must also lie wholly within the bytes written so far; an empty block passes, with a
  // length of 0 and a check equal to the mask.
  if ((place.dwLength ^ kCheckMask) != place.dwCheck || place.dwLength > kMaxBlock || place.llOffset < 0 ||
      place.llOffset + static_cast<int64_t>(place.dwLength) > m_llEnd) {
    return false;
  }
  sBlock.resize(place.dwLength);
  return m_pBlocks->ReadAt(sBlock.data(), sBlock.size(), static_cast<uint64_t>(place.llOffset)) ==
         static_cast<int64_t>(sBlock.size());
}

void CCouponSpill::Close() {
  if (m_pBlocks != nullptr) m_pBlocks->Close();
  if (m_pPlaces != nullptr) m_pPlaces->Close();
  m_pBlocks.reset();
  m_pPlaces.reset();
  m_llEnd = 0;
}

std::string ZeroRunPack(std::string_view sRaw) {
  std::string s;
  size_t i = 0;
  // Each round takes at least one byte, so the loop ends. A B 0 0 0 becomes 02 00 A B 03 00; 70000
  // non-zero bytes become 65535 literals, a zero count of 0, then 4465 literals.
  while (i < sRaw.size()) {
    size_t nLiteral = 0;
    while (i + nLiteral < sRaw.size() && sRaw[i + nLiteral] != '\0' && nLiteral < kMaxRun) ++nLiteral;
    PutCount(s, nLiteral);
    s.append(sRaw.data() + i, nLiteral);
    i += nLiteral;
    size_t nZeros = 0;
    while (i + nZeros < sRaw.size() && sRaw[i + nZeros] == '\0' && nZeros < kMaxRun) ++nZeros;
    PutCount(s, nZeros);
    i += nZeros;
  }
  return s;
}

bool bZeroRunUnpack(std::string_view sPacked, size_t nRaw, std::string& sRaw) {
  sRaw.clear();
  sRaw.reserve(nRaw);
  size_t nPos = 0;
  while (nPos < sPacked.size()) {
    size_t nLiteral = 0, nZeros = 0;
    // Both limits are tested before appending, so a damaged count can neither read past sPacked
    // nor grow sRaw beyond nRaw.
    if (!bGetCount(sPacked, nPos, nLiteral) || sPacked.size() - nPos < nLiteral) return false;
    if (sRaw.size() + nLiteral > nRaw) return false;
    sRaw.append(sPacked.data() + nPos, nLiteral);
    nPos += nLiteral;
    if (!bGetCount(sPacked, nPos, nZeros) || sRaw.size() + nZeros > nRaw) return false;
    sRaw.append(nZeros, '\0');
  }
  return sRaw.size() == nRaw;
}

}  // namespace norvane
