/*
 * Turns the payload of one fiscal-memory block into the fixed-size, little-endian record of its
 * temporary file. MfAreaAction maps the area to a file index, and BuildMfRecord zero-fills the
 * record, writes the time and day prefix where the file has one and picks the layout function for
 * that index. The layout functions read the payload strictly in sequence, so a field skipped or
 * read twice shifts what follows. ApplyMfArea moves the running counts on and must come after the
 * block's record is built, since records take the counts from before their own block.
 * BuildMfImageRecord reuses the same builders for chip-image entries and then patches the
 * differences.
 */
#include "mf/mf_records.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "mf/mf_payload.h"

namespace norvane {

namespace {

constexpr uint32_t kAreaCooLimit = 36;
constexpr uint32_t kArea26 = 26, kArea27 = 27, kArea28 = 28;
// Keeps the last six decimal digits of a COO: 1234567 is stored as 234567.
constexpr uint32_t kCooModulus = 1000000;
constexpr size_t kAmountBytes = 6;

// Area and file, one row per recording area; a generation records an area when its record size
// for the file is not 0.
struct stAreaFile {
  uint32_t uArea;
  int iFile;
};
// File index 10 has no row, so MfAreaAction does not return it for an area.
constexpr std::array<stAreaFile, 15> kAreaFiles = {{{23, 0}, {24, 1}, {26, 2}, {27, 3}, {28, 4},
                                                    {29, 5}, {30, 6}, {31, 7}, {32, 8}, {33, 9},
                                                    {39, 11}, {40, 12}, {47, 13}, {48, 14},
                                                    {56, 15}}};

uint8_t* At(std::string& s, size_t nOffset) {
  return reinterpret_cast<uint8_t*>(s.data()) + nOffset;
}

// Stores the low nBytes of the value, lowest byte first, and drops the rest: 258 in four bytes is
// 02 01 00 00. There is no bounds check, so the caller must keep nOffset + nBytes inside the
// record.
void PutLe(std::string& s, size_t nOffset, uint64_t llValue, size_t nBytes) {
  for (size_t i = 0; i < nBytes; ++i) s[nOffset + i] = static_cast<char>(llValue >> (8 * i));
}

// One payload byte, sign-extended, as an i32.
void PutSignExtended(std::string& s, size_t nOffset, uint8_t b) {
  // The step through int8_t makes the sign: 0xFE becomes -2, stored as FE FF FF FF, where a direct
  // widening would store 254.
  PutLe(s, nOffset, static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(b))), 4);
}

// Takes bytes 0 to 5, which is why the fields of prefixed records start at offset 6. The day keeps
// its low 16 bits.
void Prefix(std::string& s, uint32_t uDay, uint32_t uTime) {
  PutLe(s, 0, uTime, 4);
  PutLe(s, 4, uDay & 0xFFFF, 2);
}

// "mf01.tmp": identification.
void Identification(CMfPayload& p, std::string& s) {
  // The copy ends at offset 93 and the next starts at 95, and that one ends at 125 with a text at
  // 127, so bytes 94 and 126 stay zero between the fields.
  p.Copy(At(s, 6), 88);
  p.Copy(At(s, 95), 31);
  p.Text(At(s, 127), 21);
  s[148] = static_cast<char>(p.Byte());
  p.Text(At(s, 149), 21);
  p.Text(At(s, 170), 21);
  p.Text(At(s, 191), 21);
}

// "mf03.tmp": a detail-tape memory put into use.
void MemoryInUse(CMfPayload& p, std::string& s) {
  p.Copy(At(s, 6), 13);
  p.Text(At(s, 19), 21);
}

// "mf04.tmp" (restart) and generation 4's "mf15.tmp" (technical intervention).
void Restart(const stMfGeneration& gen, CMfPayload& p, std::string& s) {
  p.Copy(At(s, 6), gen.eGen == eMfGeneration::Gen4 ? 15 : 4);
}

// "mf05.tmp": user registration.
void User(const stMfGeneration& gen, CMfPayload& p, const stMfSplitCounts& counts,
          std::string& s) {
  p.Text(At(s, 6), 21);
  p.Text(At(s, 27), 21);
  p.Text(At(s, 48), 21);
  if (gen.eGen == eMfGeneration::Gen4) {
    // The calls follow the payload's order, not the record's, hence the jumping offsets. Sorting
    // them by offset would read the wrong bytes into each field.
    p.Text(At(s, 88), 3);
    p.Text(At(s, 91), 4);
    p.Copy(At(s, 69), 10);
    s[95] = static_cast<char>(p.Byte());
    s[79] = static_cast<char>(p.Byte());
  } else {
    p.Copy(At(s, 69), 10);
    s[79] = static_cast<char>(p.Byte());
  }
  PutSignExtended(s, 80, p.Byte());
  // The count does not yet include this block, so the first user registration gets number 1.
  PutLe(s, 84, static_cast<uint32_t>(counts.lArea27 + 1), 4);
}

// The CRZ and the COO of a reduction: the COO is a counted number while the CRZ is below the
// limit, else three bytes taken whole.
void ReductionCounters(CMfPayload& p, const stMfSplitCounts& counts, bool bWideZero,
                       std::string& s, size_t nOffset) {
  const uint32_t uCrz = p.CountedNumber();
  // The comparison is made in 64 bits with sign, so a negative limit from area 36 selects the
  // three-byte form for each CRZ. With the initial limit of 9999, CRZ 9998 is followed by a
  // counted COO and CRZ 9999 by three plain bytes.
  const uint32_t uCoo = static_cast<int64_t>(uCrz) < counts.lCooLimit
                            ? p.CountedNumber(bWideZero)
                            : static_cast<uint32_t>(p.BigEndian(3));
  PutLe(s, nOffset, uCrz, 4);
  PutLe(s, nOffset + 4, uCoo % kCooModulus, 4);
}

// Packed amounts of the set mask bits, in the given bit order, into consecutive 6-byte slots;
// a bit given as -1 is a slot that stays zero.
template <size_t N>
void Totalizers(CMfPayload& p, uint32_t uMask, const std::array<int, N>& order, std::string& s,
                size_t nOffset) {
  for (size_t i = 0; i < N; ++i) {
    // A clear bit has no amount in the payload: nothing is read and its slot stays zero. The slot
    // is the bit's position in the order, not its number. With kReductionOrder and mask 0x1001,
    // the first amount goes to slot 0 and the second, for bit 12, to slot 9, which is 54 bytes on.
    if (order[i] >= 0 && (uMask >> order[i] & 1)) {
      PutLe(s, nOffset + i * kAmountBytes, p.PackedAmount(), kAmountBytes);
    }
  }
}

constexpr std::array<int, 16> kReductionOrder = {0, 1, 2,  3,  4,  5,  6,  7,
                                                 8, 12, 13, 14, 9, 10, 11, 15};
// Thirty slots of 6 bytes from offset 1032 end at 1212, where the area-28 count begins. The -1
// keeps slot 18 empty; removing it would move the later totals one slot down.
constexpr std::array<int, 30> kReductionOrder4 = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                  10, 11, 12, 13, 14, 15, 16, 17, -1, 18,
                                                  19, 20, 24, 25, 26, 21, 22, 23, 28, 29};

// "mf06.tmp" of the default generation and of generation 3 (its fields two bytes further on).
void Reduction(const stMfGeneration& gen, CMfPayload& p, const stMfSplitCounts& counts,
               std::string& s) {
  // Twenty is what the record has room for: codes from 25 to 64 and amounts from 65 to 184, with
  // the mask at 185 (each two further on in generation 3).
  constexpr size_t kMaxRates = 20;
  const size_t o = gen.eGen == eMfGeneration::Gen3 ? 2 : 0;
  ReductionCounters(p, counts, false, s, 6 + o);
  PutLe(s, 14 + o, p.CountedNumber(), 4);
  PutLe(s, 18 + o, p.PackedAmount(), kAmountBytes);
  // The low seven bits count the rate entries and the top bit is a flag that generation 3 alone
  // stores: 0x85 means five entries with the flag set.
  const uint8_t ucEntry = p.Byte();
  if (gen.eGen == eMfGeneration::Gen3 && (ucEntry & 0x80)) PutLe(s, 6, 0xFFFF, 2);
  const size_t k = ucEntry & 0x7F;
  s[24 + o] = static_cast<char>(std::min(k, kMaxRates));
  for (size_t i = 0; i < k; ++i) {
    // Entries past the slots are read all the same, so that what follows lands in its place.
    uint8_t code[2];
    p.Copy(code, 2);
    const uint64_t llAmount = p.PackedAmount();
    if (i >= kMaxRates) continue;
    s[25 + o + 2 * i] = static_cast<char>(code[0]);
    s[26 + o + 2 * i] = static_cast<char>(code[1]);
    PutLe(s, 65 + o + kAmountBytes * i, llAmount, kAmountBytes);
  }
  const uint32_t uMask = static_cast<uint32_t>(p.Byte()) | static_cast<uint32_t>(p.Byte()) << 8;
  PutLe(s, 185 + o, uMask, 2);
  Totalizers(p, uMask, kReductionOrder, s, 187 + o);
  // The reductions before this one: 0 in the first record.
  PutLe(s, 283 + o, static_cast<uint32_t>(counts.lArea28), 4);
}

// "mf06.tmp" of generation 4.
void Reduction4(CMfPayload& p, const stMfSplitCounts& counts, std::string& s) {
  // The arrays leave no gap for another entry: types from 27 with a stride of 2 end at 209, codes
  // of 3 bytes each end at 482, and amounts of 6 bytes end at 1028, where the mask stands.
  // Changing the limit means moving all the offsets after it.
  constexpr size_t kMaxRates = 91;
  ReductionCounters(p, counts, true, s, 8);
  PutLe(s, 16, p.CountedNumber(true), 4);
  // These six numbers come early in the payload but stand near the record's end, so they must be
  // read here, before the amount that goes to offset 20.
  for (size_t i = 0; i < 6; ++i) PutLe(s, 1216 + 4 * i, p.CountedNumber(true), 4);
  PutLe(s, 20, p.PackedAmount(), kAmountBytes);
  const uint8_t ucEntry = p.Byte();
  // Two flags share the byte with the entry count: 0xC3 gives 1 at offset 6, 1 at offset 1240 and
  // three entries.
  PutLe(s, 6, ucEntry >> 7 & 1, 2);
  PutLe(s, 1240, ucEntry >> 6 & 1, 2);
  const size_t k = ucEntry & 0x7F;
  s[26] = static_cast<char>(std::min(k, kMaxRates));
  for (size_t i = 0; i < k; ++i) {
    const uint8_t ucType = p.Byte();
    uint8_t code[2];
    p.Copy(code, 2);
    const uint64_t llAmount = p.PackedAmount();
    // The count can reach 127, so entries 92 to 127 are read to move the cursor but not stored.
    if (i >= kMaxRates) continue;
    s[27 + 2 * i] = static_cast<char>(ucType);
    s[209 + 3 * i] = static_cast<char>(code[0]);
    s[210 + 3 * i] = static_cast<char>(code[1]);
    PutLe(s, 482 + kAmountBytes * i, llAmount, kAmountBytes);
  }
  uint32_t uMask = 0;
  for (int i = 0; i < 4; ++i) uMask |= static_cast<uint32_t>(p.Byte()) << (8 * i);
  PutLe(s, 1028, uMask, 4);
  Totalizers(p, uMask, kReductionOrder4, s, 1032);
  p.Copy(At(s, 1242), 2);
  const uint32_t uPresence = static_cast<uint32_t>(p.Byte()) | static_cast<uint32_t>(p.Byte()) << 8;
  // Spreads the low twelve bits over one byte each, 0 or 1; bits 12 to 15 are dropped.
  for (int i = 0; i < 12; ++i) s[1244 + i] = static_cast<char>(uPresence >> i & 1);
  PutLe(s, 1212, static_cast<uint32_t>(counts.lArea28), 4);
}

// "mf08.tmp": currency symbol.
void Currency(const stMfGeneration& gen, CMfPayload& p, std::string& s) {
  // The flag precedes the text in the payload, so it is read in each generation even though
  // generation 4 alone keeps it.
  const uint8_t ucFlag = p.Byte();
  p.Text(At(s, 6), 5);
  if (gen.eGen == eMfGeneration::Gen4) s[11] = static_cast<char>(ucFlag);
}

// "mf09.tmp": detail-tape memory identification.
void MemoryIdentification(CMfPayload& p, std::string& s) {
  p.Text(At(s, 6), 21);
  s[27] = static_cast<char>(p.Byte());
}

// "mf10.tmp": two counted numbers, their bytes kept as they stand.
void CountedPair(CMfPayload& p, std::string& s) {
  // Each length is taken at the cursor the previous copy left. The length bits stay in the copied
  // bytes: 0x45 0x81 0x02 puts 45 at offset 6 and 81 02 at offset 10, with the rest of each 4-byte
  // slot zero.
  for (size_t nOffset : {6, 10}) p.Copy(At(s, nOffset), p.CountedLength());
}

// "mf16.tmp": counters, payload pieces into 4-byte slots.
void Counters(std::string_view payload, std::string& s) {
  struct stPiece {
    size_t nFrom, nBytes;
  };
  // The pieces cover payload bytes 0 to 32 once each, in record order rather than payload order,
  // and the text follows at byte 33. Twelve slots from offset 6 end at 54, where that text goes.
  constexpr std::array<stPiece, 12> kPieces = {{{4, 2}, {6, 4}, {10, 2}, {0, 4}, {12, 4},
                                                {21, 4}, {27, 2}, {19, 2}, {16, 3}, {31, 2},
                                                {25, 2}, {29, 2}}};
  for (size_t i = 0; i < kPieces.size(); ++i) {
    // A new cursor for each piece, since Skip moves forward from the start and the pieces jump
    // back and forth.
    CMfPayload p(payload);
    p.Skip(kPieces[i].nFrom);
    p.Copy(At(s, 6 + 4 * i), kPieces[i].nBytes);
  }
  CMfPayload p(payload);
  p.Skip(33);
  p.Text(At(s, 54), 19);
}

// "mf06.tmp" of a generation 4 chip image: data of the older layout (default and generation 3
// order and rules) written into the generation 4 record.
void ReductionOlderInto4(CMfPayload& p, const stMfSplitCounts& counts, std::string& s) {
  // The older layout has no entry types and no six extra counters, so offsets 27 to 208 and 1216
  // onward keep the zeros that the caller must have filled in.
  constexpr size_t kMaxRates = 91;
  ReductionCounters(p, counts, false, s, 8);
  PutLe(s, 16, p.CountedNumber(), 4);
  PutLe(s, 20, p.PackedAmount(), kAmountBytes);
  const uint8_t ucEntry = p.Byte();
  // The flag is stored as 0xFFFF here, as generation 3 does, while Reduction4 stores 1.
  if (ucEntry & 0x80) PutLe(s, 6, 0xFFFF, 2);
  const size_t k = ucEntry & 0x7F;
  s[26] = static_cast<char>(std::min(k, kMaxRates));
  for (size_t i = 0; i < k; ++i) {
    uint8_t code[2];
    p.Copy(code, 2);
    const uint64_t llAmount = p.PackedAmount();
    if (i >= kMaxRates) continue;
    s[209 + 3 * i] = static_cast<char>(code[0]);
    s[210 + 3 * i] = static_cast<char>(code[1]);
    PutLe(s, 482 + kAmountBytes * i, llAmount, kAmountBytes);
  }
  const uint32_t uMask = static_cast<uint32_t>(p.Byte()) | static_cast<uint32_t>(p.Byte()) << 8;
  // Two mask bytes only; the upper half of the four-byte field stays zero.
  PutLe(s, 1028, uMask, 2);
  // Bits 0-5 in the first six slots at 1032; 6-8, 12-14, 9-11 and 15 from 1146 on.
  constexpr std::array<int, 29> kOrder = {0,  1,  2,  3,  4,  5,  -1, -1, -1, -1,
                                          -1, -1, -1, -1, -1, -1, -1, -1, -1, 6,
                                          7,  8,  12, 13, 14, 9,  10, 11, 15};
  Totalizers(p, uMask, kOrder, s, 1032);
  PutLe(s, 1212, static_cast<uint32_t>(counts.lArea28), 4);
}

}  // namespace

// A file index comes back with Record alone; for Skip and CooLimit it is -1 and must not be used
// as an index.
eMfAreaAction MfAreaAction(const stMfGeneration& gen, uint32_t uArea, int& iFile) {
  iFile = -1;
  if (uArea == kAreaCooLimit) return eMfAreaAction::CooLimit;
  for (const stAreaFile& row : kAreaFiles) {
    if (row.uArea == uArea && gen.recordSizes[row.iFile] != 0) {
      iFile = row.iFile;
      return eMfAreaAction::Record;
    }
  }
  return eMfAreaAction::Skip;
}

bool BuildMfRecord(const stMfGeneration& gen, int iFile, uint32_t uDay, uint32_t uTime,
                   std::string_view payload, const stMfSplitCounts& counts,
                   std::string& sRecord) {
  // Clears whatever a reused string held, so bytes that no field writes are zero.
  sRecord.assign(gen.recordSizes[iFile], '\0');
  CMfPayload p(payload);
  if (iFile != 12) Prefix(sRecord, uDay, uTime);  // "mf13.tmp" has no prefix
  switch (iFile) {
    case 0: Identification(p, sRecord); break;
    case 1: p.Copy(At(sRecord, 6), 4); break;
    case 2: MemoryInUse(p, sRecord); break;
    case 3: case 14: Restart(gen, p, sRecord); break;
    case 4: User(gen, p, counts, sRecord); break;
    case 5:
      if (gen.eGen == eMfGeneration::Gen4) {
        Reduction4(p, counts, sRecord);
      } else {
        Reduction(gen, p, counts, sRecord);
      }
      break;
    case 6: p.Copy(At(sRecord, 6), 8); break;
    case 7: Currency(gen, p, sRecord); break;
    case 8: MemoryIdentification(p, sRecord); break;
    case 9: CountedPair(p, sRecord); break;
    case 11: PutSignExtended(sRecord, 6, p.Byte()); break;
    case 12: p.Text(At(sRecord, 0), 22); break;
    case 13:
      PutSignExtended(sRecord, 6, p.Byte());
      p.Copy(At(sRecord, 10), 4);
      break;
    case 15: Counters(payload, sRecord); break;
    default: break;
  }
  // Reading exactly up to the end is a whole payload, and bytes left over after the last field are
  // not reported.
  return p.Pos() <= p.Size();
}

void ApplyMfArea(uint32_t uArea, std::string_view payload, stMfSplitCounts& counts) {
  if (uArea == kArea26) {
    ++counts.lArea26;
  } else if (uArea == kArea27) {
    ++counts.lArea27;
  } else if (uArea == kArea28) {
    ++counts.lArea28;
    // The reduction closes its run of area-26 blocks: the sequence 26, 26, 28, 26 leaves lArea26
    // and lArea28 both at 1.
    counts.lArea26 = 0;
  } else if (uArea == kAreaCooLimit) {
    CMfPayload p(payload);
    uint32_t u = 0;
    // Little-endian, unlike the numbers CMfPayload decodes: 0F 27 00 00 is 9999. Bytes missing
    // from a short payload count as zero, so an empty one sets the limit to 0 and later COOs are
    // read as three bytes.
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p.Byte()) << (8 * i);
    counts.lCooLimit = static_cast<int32_t>(u);
  }
}

std::string MfFileName(int iFile) {
  char sz[24];
  std::snprintf(sz, sizeof sz, "mf%02d.tmp", iFile + 1);
  return sz;
}

}  // namespace norvane

namespace norvane {

size_t MfImageDataRoom(const stMfGeneration& gen, uint32_t uArea) {
  switch (uArea) {
    case 23: return 204;
    // The areas copied raw have room for the record less its 6-byte prefix. The subtraction needs
    // a generation that records the area, since a size below 6 would wrap around.
    case 24: return static_cast<size_t>(gen.recordSizes[1]) - 6;
    case 26: return 36;
    case 27: return static_cast<size_t>(gen.recordSizes[3]) - 6;
    case 28: return 81;
    case 29: return 276;
    case 30: return static_cast<size_t>(gen.recordSizes[6]) - 6;
    case 31: return 7;
    case 32: return 23;
    case 33: return 16;
    case 36: return 5;
    case 39: return 7;
    case 40: return 30;
    default: return 0;
  }
}

void BuildMfImageRecord(const stMfGeneration& gen, int iFile, uint32_t uDay, uint32_t uTime,
                        std::string_view data, const stMfSplitCounts& counts,
                        std::string& sRecord) {
  const bool bGen4 = gen.eGen == eMfGeneration::Gen4;
  switch (iFile) {
    case 1: case 3: case 6: {
      // Copied whole from offset 6, never past the record's end.
      sRecord.assign(gen.recordSizes[iFile], '\0');
      Prefix(sRecord, uDay, uTime);
      // Longer data is cut to the room after the prefix, so replace overwrites in place and the
      // record keeps its size; shorter data leaves zeros behind it.
      const std::string_view copied = data.substr(0, sRecord.size() - 6);
      sRecord.replace(6, copied.size(), copied);
      return;
    }
    case 4: {
      // The older user layout in every generation; generation 4 keeps its record size.
      BuildMfRecord(bGen4 ? MfGeneration(eMfGeneration::Default) : gen, iFile, uDay, uTime, data,
                    counts, sRecord);
      // The default builder gave the record its own generation's size, so this brings it to the
      // generation 4 size. Offsets 88 to 95, which User fills for generation 4 alone, stay zero
      // here.
      sRecord.resize(gen.recordSizes[iFile], '\0');
      // Any non-zero byte of the sign-extended flag counts: FF FF FF FF becomes 01 00 00 00.
      if (sRecord[80] || sRecord[81] || sRecord[82] || sRecord[83]) PutLe(sRecord, 80, 1, 4);
      return;
    }
    case 5: {
      if (bGen4) {
        sRecord.assign(gen.recordSizes[iFile], '\0');
        Prefix(sRecord, uDay, uTime);
        CMfPayload p(data);
        ReductionOlderInto4(p, counts, sRecord);
      } else {
        BuildMfRecord(gen, iFile, uDay, uTime, data, counts, sRecord);
      }
      // Overwrites the time that the prefix already holds, and leaves the day at offset 4 alone:
      // 0x12345678 becomes 0x345678.
      PutLe(sRecord, 0, uTime & 0xFFFFFF, 4);
      return;
    }
    default:
      BuildMfRecord(gen, iFile, uDay, uTime, data, counts, sRecord);
      // Undoes the flag that Currency stored for generation 4.
      if (iFile == 7 && bGen4) sRecord[11] = '\0';
      // The stream builder took the byte right after the text's NUL, which for a five-character
      // text is data byte 6. An image has it at the fixed position 21, or counts it as zero when
      // the data is shorter.
      if (iFile == 8) sRecord[27] = static_cast<char>(data.size() > 21 ? data[21] : '\0');
      return;
  }
}

}  // namespace norvane
