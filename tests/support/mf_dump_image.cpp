// Chip images of the three generations: directory entries, escaped entries and data, the data
// address mapping, and a scenario's records written as an image (full or compact).
#include <algorithm>

#include "support/mf_dump_builder.h"

namespace norvane::test {

namespace {

constexpr uint32_t kMaxOffset = 0x7FFFF;  // 19 bits
// Twelve bits: an entry's location word keeps the length in bits 20 to 31, above the offset, and
// bit 19 stays clear.
constexpr uint32_t kMaxLength = 4095;
constexpr uint8_t kEscapedSubtype = 2;
// The first location offsets past each threshold of the address mapping.
constexpr uint32_t kThresholdOffsets[3] = {174736, 349488, 524224};

// The records as an image of the generation carries them: generation 4's users and reductions
// in the older layout, so without the fields only generation 4 has.
MfRecord ForImage(eMfGeneration eGen, const MfRecord& record) {
  if (eGen != eMfGeneration::Gen4) return record;
  if (const auto* p = std::get_if<stMfUser>(&record)) {
    stMfUser u = *p;
    u.sText4.clear();
    u.sText5.clear();
    u.ucExtra = 0;
    return u;
  }
  if (const auto* p = std::get_if<stMfReduction>(&record)) {
    stMfReduction r = *p;
    // Width 0 is generation 4's three-byte form, the CRZ excepted: three bytes hold the value.
    if (r.iCrzWidth == 0) r.iCrzWidth = 1;
    // Width 0 takes no bytes in the older layout, so COO and CRO get the full three. The CRZ
    // before them may not stay at 0 either: a counted COO of width 3 begins with its top bits set,
    // and CPayload::Done would throw.
    if (r.iCooWidth == 0) r.iCooWidth = 3;
    if (r.iCroWidth == 0) r.iCroWidth = 3;
    r.uMask &= 0xFFFF;
    for (stMfRate& rate : r.rates) rate.ucType = 0;
    r.numbers = {};
    r.uMovementDay = 0;
    r.uPresence = 0;
    return r;
  }
  return record;
}

// Has to name the same record types as ForImage: a record stripped there is written here in the
// older layout, which for users and reductions is the same in the default generation and
// generation 3.
eMfGeneration PayloadGeneration(eMfGeneration eGen, const MfRecord& record) {
  const bool bOlder =
      std::holds_alternative<stMfUser>(record) || std::holds_alternative<stMfReduction>(record);
  return eGen == eMfGeneration::Gen4 && bOlder ? eMfGeneration::Default : eGen;
}

}  // namespace

size_t MfImageDirectoryStart(eMfGeneration eGen) {
  return eGen == eMfGeneration::Gen4 ? 380 : 272;
}

size_t MfImageDirectoryEnd(eMfGeneration eGen) {
  return eGen == eMfGeneration::Gen4 ? 49532 : 49424;
}

// Each threshold is tested on the address already shifted by the ones before, so the order of the
// lines matters. Offset 174735 gives 174751, but 174736 gives 174752 and then 174768, so the
// sixteen addresses from 174752 on are never returned.
uint32_t MfImageAddress(uint32_t uOffset) {
  uint32_t a = uOffset + 16;
  if (a >= 174752) a += 16;
  if (a >= 349520) a += 16;
  if (a >= 524272) a += 16;
  return a;
}

// The mapping adds at most 64, so the search starts 64 below and climbs to the smallest offset
// whose address is not below the one asked for. An address inside a gap moves up: 174760 yields
// offset 174736, which lies at 174768.
uint32_t MfImageOffsetFor(size_t nAddress) {
  uint32_t o = nAddress > 64 ? static_cast<uint32_t>(nAddress - 64) : 0;
  while (MfImageAddress(o) < nAddress) ++o;
  if (o > kMaxOffset) throw std::invalid_argument("no location offset reaches the address");
  return o;
}

// Offset and length share one little-endian word: offset 0x12345 with length 10 makes 0x00A12345,
// stored as 45 23 A1 00.
Bytes MfImageEntry(uint8_t ucType, uint8_t ucSubtype, uint32_t uTime, uint16_t usDay,
                   uint32_t uOffset, uint32_t uLength) {
  if (uOffset > kMaxOffset || uLength > kMaxLength) throw std::invalid_argument("location");
  return Bytes{static_cast<char>(ucType), static_cast<char>(ucSubtype)} + MfLe(uTime, 4) +
         MfLe(usDay, 2) + MfLe(uOffset | uLength << 20, 4) + Bytes(1, '\xFF');
}

// The top four bits of bytes 4 and 5, part of the time, become flags, one for each byte that was
// 0xFF and is stored as 0. A day of 0x00FF makes byte 6 0xFF: it turns to 0 and byte 4 gains 0x20.
// Times within a day stay below 0x20000 and leave those bits free.
Bytes MfEscapedImageEntry(uint8_t ucType, uint32_t uTime, uint16_t usDay, uint32_t uOffset,
                          uint32_t uLength) {
  if (uTime & 0xF0F00000) throw std::invalid_argument("time bits taken by the flags");
  Bytes e = MfImageEntry(ucType, kEscapedSubtype, uTime, usDay, uOffset, uLength);
  constexpr int kFlagged4[4] = {2, 3, 6, 7}, kFlagged5[4] = {8, 9, 10, 11};
  for (int i = 0; i < 4; ++i) {
    if (static_cast<uint8_t>(e[kFlagged4[i]]) == 0xFF) {
      e[kFlagged4[i]] = 0;
      e[4] = static_cast<char>(e[4] | (0x80 >> i));
    }
    if (static_cast<uint8_t>(e[kFlagged5[i]]) == 0xFF) {
      e[kFlagged5[i]] = 0;
      e[5] = static_cast<char>(e[5] | (0x80 >> i));
    }
  }
  return e;
}

// Leaves no 0xFF in the result and stays reversible, because 0xFE itself is escaped too: 41 FF FE
// becomes 41 FE FE FE FD. The result can be up to twice as long.
Bytes MfEscapeImageData(std::string_view data) {
  Bytes s;
  for (char c : data) {
    const auto uc = static_cast<uint8_t>(c);
    if (uc == 0xFF) {
      s += "\xFE\xFE";
    } else if (uc == 0xFE) {
      s += "\xFE\xFD";
    } else {
      s += c;
    }
  }
  return s;
}

// The most bytes an entry of the area may take, 0 standing for no limit of its own. The
// constructor leaves out longer entries, area 36 excepted.
size_t MfImageRoom(eMfGeneration eGen, uint32_t uArea) {
  switch (uArea) {
    case 23: return 204;
    case 24: return 4;
    case 26: return 36;
    case 27: return eGen == eMfGeneration::Default ? 6 : eGen == eMfGeneration::Gen3 ? 10 : 15;
    case 28: return 81;
    case 29: return 276;
    case 30: return 8;
    case 31: return 7;
    case 32: return 23;
    case 33: return eGen == eMfGeneration::Default ? 16 : 0;
    case 36: return 5;
    case 39: case 40: return eGen == eMfGeneration::Default ? 0 : uArea == 39 ? 7 : 30;
    default: return 0;
  }
}

Bytes MfBlankImage(eMfGeneration eGen, size_t nBytes, bool bOtherWord) {
  Bytes s(nBytes, '\xFF');
  const Bytes head = eGen == eMfGeneration::Gen4 ? MfHeader(eGen, "BE050875600000012345", '6')
                     : bOtherWord                ? Bytes("\x01\x02\x04\x08", 4)
                                                 : Bytes("\xFF\xFF\xFF\xFF", 4);
  if (head.size() > nBytes) throw std::invalid_argument("image shorter than its head");
  s.replace(0, head.size(), head);
  return s;
}

// Works in three passes: choose and encode the records, give each an offset, then write. The image
// cannot be created earlier, since its size depends on where the last data ends.
CMfImage::CMfImage(const CMfScenario& scenario, const stMfImageOptions& options)
    : m_eGen(scenario.Generation()) {
  struct stPiece {
    stMfLedgerEntry entry;
    Bytes data;  // as stored (escaped where the entry is)
    bool bEscaped;
  };
  std::vector<stPiece> pieces;
  int64_t llCooLimit = 9999;  // along the records kept, which may leave out an area-36 block
  for (const stMfLedgerEntry& read : scenario.Ledger()) {
    if (!read.bRead) continue;
    stMfLedgerEntry entry = read;
    entry.record = ForImage(m_eGen, read.record);
    const uint32_t uArea = MfArea(entry.record);
    if (uArea == 0xFF || uArea > 0xFF) continue;  // no directory type holds it
    if (const auto* p = std::get_if<stMfReduction>(&entry.record)) {
      // Decided anew against the limits this image keeps: under a limit of 500, CRZ 499 has a
      // counted COO and CRZ 500 a whole one. It must precede the payload, whose bytes depend on
      // it.
      entry.bWholeCoo = !entry.bEmpty && static_cast<int64_t>(p->uCrz) >= llCooLimit;
    }
    const Bytes data = entry.bEmpty ? Bytes()
                                    : MfPayload(PayloadGeneration(m_eGen, entry.record),
                                                entry.record, entry.bWholeCoo);
    const size_t nRoom = MfImageRoom(m_eGen, uArea);
    // An area-36 entry longer than its room is kept: the limit is in its first four bytes.
    if (data.size() > kMaxLength || (nRoom != 0 && data.size() > nRoom && uArea != 36)) continue;
    const size_t n = pieces.size();
    const Bytes escaped = uArea == 36 ? data : MfEscapeImageData(data);
    // Counts kept pieces only, so a step of 3 escapes pieces 0, 3 and 6. An entry whose data would
    // outgrow its room stays plain: eight bytes of area 30 with one 0xFF among them would need
    // nine.
    const bool bEscape = options.iEscapeEvery > 0 && n % options.iEscapeEvery == 0 &&
                         (entry.uTime & 0xF0F00000) == 0 &&
                         (nRoom == 0 || escaped.size() <= nRoom) && escaped.size() <= kMaxLength;
    if (const auto* p = std::get_if<stMfCooLimit>(&entry.record); p && !entry.bEmpty) {
      uint32_t u = 0;
      for (size_t j = 0; j < std::min<size_t>(4, p->payload.size()); ++j) {
        u |= static_cast<uint32_t>(static_cast<uint8_t>(p->payload[j])) << (8 * j);
      }
      // Fewer than four bytes are extended with zeros, and the sign counts: FF FF FF FF is -1,
      // which makes every COO whole until the next limit.
      llCooLimit = static_cast<int32_t>(u);
    } else if (uArea == 36) {
      llCooLimit = 0;
    }
    pieces.push_back({entry, bEscape ? escaped : data, bEscape});
  }
  const size_t nStart = MfImageDirectoryStart(m_eGen), nEnd = MfImageDirectoryEnd(m_eGen);
  const size_t nSlots = (nEnd - nStart + kMfImageEntry - 1) / kMfImageEntry;
  if (pieces.size() > nSlots) throw std::invalid_argument("more entries than the directory holds");

  // Where the data goes: compact, right after the end mark; full, spread over the chip so that
  // entries fall on both sides of every threshold, one beginning right at each.
  size_t nData = options.bCompact ? nStart + (pieces.size() + 1) * kMfImageEntry : nEnd;
  size_t nStride = 0;
  if (!options.bCompact && !pieces.empty()) {
    nStride = (kMfImageFullBytes - 600 - nEnd) / pieces.size();
  }
  std::vector<size_t> addresses;
  uint32_t uLastOffset = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    size_t nTarget = std::max(nData, nEnd + i * nStride);
    if (options.bCompact) nTarget = nData;
    // The last entry past the last threshold, so that every threshold lies between two entries.
    if (!options.bCompact && i + 1 == pieces.size() && i > 0) {
      nTarget = std::max(nTarget, static_cast<size_t>(MfImageAddress(kThresholdOffsets[2])));
    }
    uint32_t o = MfImageOffsetFor(nTarget);
    for (uint32_t uThreshold : kThresholdOffsets) {
      // Pulls an offset that jumps a threshold back onto it, unless earlier data still reaches
      // past that address: after an entry at 170000, offset 176000 becomes 174736.
      if (!options.bCompact && uLastOffset < uThreshold && o > uThreshold &&
          MfImageAddress(uThreshold) >= nData) {
        o = uThreshold;
      }
    }
    uLastOffset = o;
    m_offsets.push_back(o);
    addresses.push_back(MfImageAddress(o));
    nData = addresses.back() + pieces[i].data.size();
  }
  m_sImage = MfBlankImage(m_eGen, options.bCompact ? nData : std::max(nData, kMfImageFullBytes),
                          options.bOtherWord);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const stPiece& piece = pieces[i];
    const uint8_t ucType = static_cast<uint8_t>(MfArea(piece.entry.record));
    const uint32_t uLength = static_cast<uint32_t>(piece.data.size());
    const Bytes e = piece.bEscaped
                        ? MfEscapedImageEntry(ucType, piece.entry.uTime, piece.entry.uDay & 0xFFFF,
                                              m_offsets[i], uLength)
                        : MfImageEntry(ucType, 0, piece.entry.uTime, piece.entry.uDay & 0xFFFF,
                                       m_offsets[i], uLength);
    m_sImage.replace(nStart + i * kMfImageEntry, kMfImageEntry, e);
    m_sImage.replace(addresses[i], piece.data.size(), piece.data);
    m_nEscaped += piece.bEscaped;
    m_ledger.push_back(piece.entry);
  }
}

}  // namespace norvane::test
