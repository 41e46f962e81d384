// A scenario and its ledger, and the record files a split must make of it, computed from the
// ledger: the builder's own copy of the record layouts (offsets typed from the layout tables),
// the running counts and the COO limit. It never decodes a payload: every field comes from the
// logical record.
#include <algorithm>

#include "support/mf_dump_builder.h"

namespace norvane::test {

namespace {

// In force until the first area 36 block is read: a reduction with CRZ 9998 then has its COO
// written in its own width, one with CRZ 9999 as three whole bytes.
constexpr int32_t kInitialCooLimit = 9999;
// The one file without records: FileOf gives this index for no area, and its four bytes are a
// count written once all entries are read.
constexpr int kCountFile = 10;  // "mf11.tmp"

// Sizes by file index. Slots past iFiles are zero through the initialization, and a zero below
// iFiles marks a file that gets no records.
struct stSizes {
  int iFiles;
  std::array<size_t, 16> sizes;
};

const stSizes& Sizes(eMfGeneration eGen) {
  static const stSizes kDefault = {11, {212, 10, 40, 12, 88, 287, 14, 11, 28, 14, 4}};
  static const stSizes kGen3 = {13, {212, 10, 40, 16, 88, 289, 14, 11, 28, 0, 4, 10, 22}};
  static const stSizes kGen4 = {16, {212, 10, 40, 21, 96, 1256, 14, 12, 28, 0, 4, 10, 22, 14, 21, 73}};
  return eGen == eMfGeneration::Default ? kDefault : eGen == eMfGeneration::Gen3 ? kGen3 : kGen4;
}

// The file of an area in a generation ("mf01.tmp" is 0), or -1: no record.
int FileOf(eMfGeneration eGen, uint32_t uArea) {
  // Area 36 falls to the default on purpose: it only moves the COO limit. Areas known to later
  // generations only give -1 in the earlier ones, so their blocks are passed over.
  switch (uArea) {
    case 23: return 0;
    case 24: return 1;
    case 26: return 2;
    case 27: return 3;
    case 28: return 4;
    case 29: return 5;
    case 30: return 6;
    case 31: return 7;
    case 32: return 8;
    case 33: return eGen == eMfGeneration::Default ? 9 : -1;
    case 39: return eGen == eMfGeneration::Default ? -1 : 11;
    case 40: return eGen == eMfGeneration::Default ? -1 : 12;
    case 47: return eGen == eMfGeneration::Gen4 ? 13 : -1;
    case 48: return eGen == eMfGeneration::Gen4 ? 14 : -1;
    case 56: return eGen == eMfGeneration::Gen4 ? 15 : -1;
    default: return -1;
  }
}

// Bytes 10 27 (hex) give 10000. A shorter payload leaves the high bytes zero, so an empty one sets
// the limit to 0 and every later reduction has a CRZ at or above it. A set top bit gives a
// negative limit, with the same effect.
int32_t LimitOf(const stMfCooLimit& r) {
  uint32_t u = 0;
  for (size_t i = 0; i < std::min<size_t>(4, r.payload.size()); ++i) {
    u |= static_cast<uint32_t>(static_cast<uint8_t>(r.payload[i])) << (8 * i);
  }
  return static_cast<int32_t>(u);
}

// Running counts over the entries before the one being written: tapes in use since the last user,
// then restarts and users since the start.
struct stCounts {
  int32_t lArea26 = 0, lArea27 = 0, lArea28 = 0;
  int32_t lCooLimit = kInitialCooLimit;
};

// A record under construction: fields put at their offsets.
class CRecord {
 public:
  // Starts all zero, so a field that a record maker leaves out reads as 0 or as an empty text.
  explicit CRecord(size_t nSize) : m_s(nSize, '\0') {}
  void Le(size_t nOffset, uint64_t llValue, int iBytes) { Put(nOffset, MfLe(llValue, iBytes)); }
  void Put(size_t nOffset, std::string_view bytes) {
    // Keeps the record at its fixed size: a wrong offset fails here instead of lengthening the
    // record and shifting those after it in the file.
    if (nOffset + bytes.size() > m_s.size()) throw std::logic_error("field past the record");
    m_s.replace(nOffset, bytes.size(), bytes);
  }
  // A text field: the text cut to the field less one byte, then zeros.
  void Text(size_t nOffset, size_t nField, std::string_view sText) {
    Put(nOffset, sText.substr(0, nField - 1));
  }
  // Six bytes, time before day, the reverse of their order in a block's head. The day is masked
  // because MfLe throws on a value that does not fit.
  void Prefix(uint32_t uTime, uint32_t uDay) {
    Le(0, uTime, 4);
    Le(4, uDay & 0xFFFF, 2);
  }
  const Bytes& Get() const { return m_s; }

 private:
  Bytes m_s;
};

// 0x80 becomes 0xFFFFFF80. The step through uint32_t keeps the upper half of the 64-bit result
// clear, so that it still fits a four-byte field.
uint64_t SignExtended(uint8_t uc) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(uc))); }

// Offset of the totalizer of a mask bit in the reduction record, or 0: the bit has no slot.
size_t TotalOffset(eMfGeneration eGen, int iBit) {
  // The slots do not follow bit order: bits 24 to 26 (from 1164) lie before bits 21 to 23 (from
  // 1182). Bits 27, 30 and 31 have none. Zero can mean "no slot" because offset 0 belongs to the
  // time.
  if (eGen == eMfGeneration::Gen4) {
    if (iBit <= 17) return 1032 + 6 * iBit;
    if (iBit <= 20) return 1146 + 6 * (iBit - 18);
    if (iBit <= 23) return 1182 + 6 * (iBit - 21);
    if (iBit <= 26) return 1164 + 6 * (iBit - 24);
    if (iBit == 28) return 1200;
    if (iBit == 29) return 1206;
    return 0;
  }
  // The flag word of generation 3 moves everything after it by two bytes. Here too bits 12 to 14
  // come before bits 9 to 11, and bit 15 takes the last slot.
  const size_t nBase = eGen == eMfGeneration::Gen3 ? 189 : 187;
  if (iBit <= 5) return nBase + 6 * iBit;
  if (iBit <= 8) return nBase + 36 + 6 * (iBit - 6);
  if (iBit <= 11) return nBase + 72 + 6 * (iBit - 9);
  if (iBit <= 14) return nBase + 54 + 6 * (iBit - 12);
  return nBase + 90;
}

// Visitor that turns one ledger entry into the bytes of its record. It holds references to the
// entry and the counts, so it must be used while both live and before the counts take in this
// entry.
struct stRecordMaker {
  eMfGeneration eGen;
  const stMfLedgerEntry& entry;
  const stCounts& counts;
  size_t nSize;
  bool bImage = false;

  CRecord Start() const {
    CRecord r(nSize);
    r.Prefix(entry.uTime, entry.uDay);
    return r;
  }

  Bytes operator()(const stMfIdentification& v) const {
    CRecord r = Start();
    // Padding to 119 bytes lets both cuts below be taken whatever was given. The subtraction is
    // unsigned, so fixed may hold at most 119 bytes.
    const Bytes fixed = v.fixed + Bytes(119 - v.fixed.size(), '\0');
    // The 119 bytes go in two pieces, 88 and 31, leaving bytes 94 and 126 of the record zero.
    r.Put(6, fixed.substr(0, 88));
    r.Put(95, fixed.substr(88, 31));
    r.Text(127, 21, v.sSerial);
    r.Le(148, v.ucAdditional, 1);
    r.Text(149, 21, v.sModel);
    r.Text(170, 21, v.sType);
    r.Text(191, 21, v.sBrand);
    return r.Get();
  }
  Bytes operator()(const stMfVersion& v) const {
    CRecord r = Start();
    r.Le(6, v.ucFlag, 1);
    r.Le(7, v.ucMajor, 1);
    r.Le(8, v.ucMinor, 1);
    r.Le(9, v.ucBuild, 1);
    return r.Get();
  }
  Bytes operator()(const stMfTapeInUse& v) const {
    CRecord r = Start();
    r.Le(6, v.uCfd, 4);
    r.Le(10, v.ucFlag, 1);
    r.Le(11, v.uFirstCoo, 4);
    r.Le(15, v.uLastCoo, 4);
    r.Text(19, 21, v.sCnpj);
    return r.Get();
  }
  Bytes operator()(const stMfRestart& v) const {
    CRecord r = Start();
    r.Le(6, v.ucFlag, 1);
    r.Le(7, v.ucDataLoss, 1);
    if (eGen != eMfGeneration::Gen4) {
      // Only two bytes of the CRO are in these payloads, though the field has four: 0x12345 is
      // expected as 0x2345. Generation 3's record is four bytes longer than the default one, and
      // those bytes stay zero.
      r.Le(8, v.uCro & 0xFFFF, 4);
      return r.Get();
    }
    // Areas 27 and 48 share this layout and go to different files.
    r.Le(8, v.uCro, 4);
    r.Le(12, v.uCoo, 4);
    r.Le(16, v.uCrz, 4);
    r.Le(20, static_cast<uint8_t>(v.cType), 1);
    return r.Get();
  }
  Bytes operator()(const stMfUser& v) const {
    if (bImage) {
      // The older layout in every generation; the flag as 0 or 1.
      stMfUser older = v;
      older.sText4.clear();
      older.sText5.clear();
      older.ucExtra = 0;
      // The inner maker has bImage false, so this does not recurse. It keeps nSize, so a
      // generation 4 record is still 96 bytes long, with bytes 88 to 95 zero.
      Bytes s = stRecordMaker{eMfGeneration::Default, entry, counts, nSize}(older);
      s.replace(80, 4, MfLe(v.ucFlag != 0 ? 1 : 0, 4));
      return s;
    }
    CRecord r = Start();
    r.Text(6, 21, v.sCnpj);
    r.Text(27, 21, v.sIe);
    r.Text(48, 21, v.sIm);
    r.Put(69, v.gtWord);
    r.Le(79, v.ucDecimals, 1);
    r.Le(80, SignExtended(v.ucFlag), 4);
    // One more than the area 27 blocks read before this user: after two restarts it is 3. Area 48
    // blocks do not count.
    r.Le(84, static_cast<uint32_t>(counts.lArea27 + 1), 4);
    if (eGen == eMfGeneration::Gen4) {
      r.Text(88, 3, v.sText4);
      r.Text(91, 4, v.sText5);
      r.Le(95, v.ucExtra, 1);
    }
    return r.Get();
  }
  Bytes operator()(const stMfReduction& v) const {
    Bytes s = bImage && eGen == eMfGeneration::Gen4 ? OlderReductionIn4(v) : Reduction(v);
    // Replaces the time already written by the prefix. All four bytes are rewritten, so the top
    // one becomes zero.
    if (bImage) s.replace(0, 4, MfLe(entry.uTime & 0xFFFFFF, 4));
    return s;
  }
  // Generation 4's reduction record filled from data of the older layout.
  Bytes OlderReductionIn4(const stMfReduction& v) const {
    // What the older layout does not carry stays zero: the type bytes of the rates, numbers 4 to
    // 9, the movement day, the presence bytes and flag 2.
    CRecord r = Start();
    // 91 entries fill the tables exactly: codes from 209 in steps of 3 end at 482, amounts from
    // 482 in steps of 6 end at 1028, where the mask begins.
    const size_t k = std::min<size_t>(v.rates.size(), 91);
    // The flag is all ones here, as in generation 3, while generation 4's own reduction stores 1.
    r.Le(6, v.bFlag ? 0xFFFF : 0, 2);
    r.Le(8, v.uCrz, 4);
    r.Le(12, v.uCoo % 1000000, 4);
    r.Le(16, v.uCro, 4);
    r.Le(20, v.llGross, 6);
    r.Le(26, k, 1);
    for (size_t i = 0; i < k; ++i) {
      r.Put(209 + 3 * i, MfTaxCode(v.rates[i].bService, v.rates[i].iHundredths));
      r.Le(482 + 6 * i, v.rates[i].llAmount, 6);
    }
    r.Le(1028, v.uMask & 0xFFFF, 2);
    for (int iBit = 0; iBit < 16; ++iBit) {
      if (!(v.uMask & (1u << iBit))) continue;
      // The 16-bit mask is numbered differently from the 32-bit one, so the totals move to
      // generation 4's slots: bits 6 to 14 land where its bits 18 to 26 do, and bit 15 where its
      // bit 28 does.
      const size_t nOffset = iBit <= 5    ? 1032 + 6 * iBit
                             : iBit <= 8  ? 1146 + 6 * (iBit - 6)
                             : iBit <= 11 ? 1182 + 6 * (iBit - 9)
                             : iBit <= 14 ? 1164 + 6 * (iBit - 12)
                                          : 1200;
      r.Le(nOffset, v.totals[iBit], 6);
    }
    r.Le(1212, static_cast<uint32_t>(counts.lArea28), 4);
    return r.Get();
  }
  Bytes Reduction(const stMfReduction& v) const {
    CRecord r = Start();
    const bool b4 = eGen == eMfGeneration::Gen4;
    // Generations 3 and 4 have a two-byte flag at offset 6, which moves the fields after it.
    const size_t nShift = eGen == eMfGeneration::Default ? 0 : 2;
    const size_t nMax = b4 ? 91 : 20;
    const size_t k = v.rates.size();
    if (eGen == eMfGeneration::Gen3) r.Le(6, v.bFlag ? 0xFFFF : 0, 2);
    if (b4) {
      r.Le(6, v.bFlag ? 1 : 0, 2);
      // The entry count shares its byte with flag 2, so 64 to 127 rates set the flag: 70 is 0x46
      // and gives 1, 20 is 0x14 and gives 0.
      r.Le(1240, (k & 0x40) ? 1 : 0, 2);
    }
    r.Le(6 + nShift, v.uCrz, 4);
    // Only the last six digits are kept: 1234567 becomes 234567.
    r.Le(10 + nShift, v.uCoo % 1000000, 4);
    r.Le(14 + nShift, v.uCro, 4);
    r.Le(18 + nShift, v.llGross, 6);
    // The stored count is cut to the table's room, so 25 rates in the default generation are
    // recorded as 20 and the last five are dropped.
    r.Le(24 + nShift, std::min(k, nMax), 1);
    for (size_t i = 0; i < std::min(k, nMax); ++i) {
      const stMfRate& rate = v.rates[i];
      const Bytes code = MfTaxCode(rate.bService, rate.iHundredths);
      if (b4) {
        r.Le(27 + 2 * i, rate.ucType, 1);
        // The code has two bytes in a three-byte slot, and the third stays zero.
        r.Put(209 + 3 * i, code);
        r.Le(482 + 6 * i, rate.llAmount, 6);
      } else {
        r.Put(25 + nShift + 2 * i, code);
        r.Le(65 + nShift + 6 * i, rate.llAmount, 6);
      }
    }
    // The mask is stored whole, including bits whose total has no slot and is left out below.
    r.Le(b4 ? 1028 : 185 + nShift, v.uMask, b4 ? 4 : 2);
    for (int iBit = 0; iBit < (b4 ? 32 : 16); ++iBit) {
      const size_t nOffset = TotalOffset(eGen, iBit);
      if ((v.uMask & (1u << iBit)) && nOffset != 0) r.Le(nOffset, v.totals[iBit], 6);
    }
    // Users read so far, which is the number, counted from 1, of the user this reduction belongs
    // to; 0 when none came before it.
    r.Le(b4 ? 1212 : 283 + nShift, static_cast<uint32_t>(counts.lArea28), 4);
    if (b4) {
      for (size_t i = 0; i < v.numbers.size(); ++i) r.Le(1216 + 4 * i, v.numbers[i], 4);
      r.Le(1242, v.uMovementDay, 2);
      // Each presence bit becomes a byte of its own, 0 or 1. Twelve of them end the record at
      // 1256; bits 12 to 15 are dropped.
      for (int iBit = 0; iBit < 12; ++iBit) r.Le(1244 + iBit, (v.uPresence >> iBit) & 1, 1);
    }
    return r.Get();
  }
  Bytes operator()(const stMfGt& v) const {
    CRecord r = Start();
    r.Le(6, v.llGt, 8);
    return r.Get();
  }
  Bytes operator()(const stMfCurrency& v) const {
    CRecord r = Start();
    r.Text(6, 5, v.sSymbol);
    // Only generation 4's record has a byte at 11; in the others the record ends with the symbol.
    if (eGen == eMfGeneration::Gen4 && !bImage) r.Le(11, v.ucFlag, 1);
    return r.Get();
  }
  Bytes operator()(const stMfTapeIdentification& v) const {
    CRecord r = Start();
    r.Text(6, 21, v.sSerial);
    if (bImage) {
      // Data byte 21, whatever the length of the text.
      const Bytes data = entry.bEmpty ? Bytes() : MfPayload(eGen, v);
      r.Le(27, data.size() > 21 ? static_cast<uint8_t>(data[21]) : 0, 1);
    } else {
      r.Le(27, v.ucState, 1);
    }
    return r.Get();
  }
  Bytes operator()(const stMfArea33& v) const {
    CRecord r = Start();
    // The counted numbers are kept in encoded form, width bits included, each at the start of a
    // four-byte slot: 5 in one byte gives 0x45 and three zeros.
    r.Put(6, MfCountedNumber(v.uFirst, v.iFirstWidth));
    r.Put(10, MfCountedNumber(v.uSecond, v.iSecondWidth));
    return r.Get();
  }
  Bytes operator()(const stMfDecimals& v) const {
    CRecord r = Start();
    r.Le(6, SignExtended(v.ucBits), 4);
    return r.Get();
  }
  Bytes operator()(const stMfMunicipal& v) const {
    CRecord r(nSize);  // no prefix
    r.Text(0, 22, v.sIm);
    return r.Get();
  }
  Bytes operator()(const stMfReplaceAttempt& v) const {
    CRecord r = Start();
    r.Le(6, SignExtended(v.ucFlag), 4);
    r.Le(10, v.uCro, 4);
    return r.Get();
  }
  Bytes operator()(const stMfCounters& v) const {
    CRecord r = Start();
    // The record's order is not the order of the struct's members, so each number must be matched
    // by name.
    r.Le(6, v.uCro, 4);
    r.Le(10, v.uCoo, 4);
    r.Le(14, v.uCrz, 4);
    r.Le(18, v.uGnf, 4);
    r.Le(22, v.uCcf, 4);
    r.Le(26, v.uGrg, 4);
    r.Le(30, v.uPiece27, 4);
    r.Le(34, v.uPiece19, 4);
    r.Le(38, v.uCfd, 4);
    r.Le(42, v.uAttempts, 4);
    r.Le(46, v.uPiece25, 4);
    r.Le(50, v.uCancelled, 4);
    r.Text(54, 19, v.sGt);
    return r.Get();
  }
  // std::visit needs an overload for every kind, but FileOf gives -1 for these areas, so reaching
  // one means the area table and the visitor disagree.
  Bytes operator()(const stMfCooLimit&) const { throw std::logic_error("area 36 has no record"); }
  Bytes operator()(const stMfOther&) const { throw std::logic_error("no record"); }
};

// The same kind of record with every field zero: what an empty payload stands for.
MfRecord Zeroed(const MfRecord& record) {
  return std::visit(
      [](const auto& v) -> MfRecord {
        using T = std::decay_t<decltype(v)>;
        T zero{};
        // These two members decide the block's area, so they must outlive the zeroing.
        if constexpr (std::is_same_v<T, stMfRestart>) zero.bTechnical = v.bTechnical;
        if constexpr (std::is_same_v<T, stMfOther>) zero.uArea = v.uArea;
        if constexpr (std::is_same_v<T, stMfReduction>) {
          zero.iCrzWidth = zero.iCooWidth = zero.iCroWidth = 0;
          zero.numberWidths = {};
        }
        // The default width of 1 would put 0x40 in the record, as its width bits are stored; width
        // 0 leaves the slot zero.
        if constexpr (std::is_same_v<T, stMfArea33>) zero.iFirstWidth = zero.iSecondWidth = 0;
        return zero;
      },
      record);
}

}  // namespace

std::string MfRecordFileName(int iFile) {
  const int n = iFile + 1;
  return std::string("mf") + static_cast<char>('0' + n / 10 % 10) + static_cast<char>('0' + n % 10) +
         ".tmp";
}

int MfRecordFiles(eMfGeneration eGen) { return Sizes(eGen).iFiles; }

// An index past the generation's files but below 16 gives 0; beyond that, at() throws.
size_t MfRecordSize(eMfGeneration eGen, int iFile) { return Sizes(eGen).sizes.at(iFile); }

std::map<std::string, Bytes> CMfScenario::ExpectedFiles() const {
  return MfExpectedFiles(m_eGen, m_ledger, false);
}

std::map<std::string, Bytes> MfExpectedFiles(eMfGeneration eGen,
                                             const std::vector<stMfLedgerEntry>& entries,
                                             bool bImage) {
  std::map<std::string, Bytes> files;
  // Creates each name with no bytes, so a file without records is still in the result, empty.
  for (int i = 0; i < MfRecordFiles(eGen); ++i) files[MfRecordFileName(i)];
  stCounts counts;
  for (const stMfLedgerEntry& entry : entries) {
    if (!entry.bRead) continue;
    const uint32_t uArea = MfArea(entry.record);
    // An empty area 36 block is zeroed too, and so sets the limit to 0.
    const MfRecord record = entry.bEmpty ? Zeroed(entry.record) : entry.record;
    int iFile = FileOf(eGen, uArea);
    if (bImage && iFile >= 13) iFile = -1;  // generation 4's areas 47, 48 and 56
    if (iFile >= 0) {
      files[MfRecordFileName(iFile)] += std::visit(
          stRecordMaker{eGen, entry, counts, MfRecordSize(eGen, iFile), bImage}, record);
    }
    // Counting comes after the record is made, so a user does not count itself. A user also starts
    // the tape count again: areas 26, 26, 28, 26 leave 1.
    switch (uArea) {
      case 26: ++counts.lArea26; break;
      case 27: ++counts.lArea27; break;
      case 28:
        ++counts.lArea28;
        counts.lArea26 = 0;
        break;
      case 36: counts.lCooLimit = LimitOf(std::get<stMfCooLimit>(record)); break;
      default: break;
    }
  }
  // Assigned, not appended: the file is four bytes even when there are no entries.
  files[MfRecordFileName(kCountFile)] = MfLe(static_cast<uint32_t>(counts.lArea26), 4);
  return files;
}

// --- The scenario ---

CMfScenario::CMfScenario(eMfGeneration eGen, bool bHeader)
    : m_eGen(eGen), m_bHeader(eGen != eMfGeneration::Default && bHeader), m_writer(eGen, bHeader),
      m_lCooLimit(kInitialCooLimit),
      m_nReadEnd(m_writer.Dump().size()) {}

CMfScenario& CMfScenario::Append(const MfRecord& record, uint32_t uDay, uint32_t uTime,
                                 bool bEmpty) {
  // The offset is the dump's size before the block is written, so the entry must be built before
  // the writer is called.
  stMfLedgerEntry entry{record, uDay, uTime, bEmpty, false, !m_bEnded, m_writer.Dump().size()};
  // The conditional yields a temporary copy in both cases. Binding it to a reference keeps it
  // alive to the end of the function, so the pointers taken into it stay valid.
  const MfRecord& read = bEmpty ? Zeroed(record) : record;
  if (const auto* p = std::get_if<stMfReduction>(&read)) {
    // Compared in 64 bits, so a CRZ above the int32_t range does not turn negative.
    entry.bWholeCoo = static_cast<int64_t>(p->uCrz) >= m_lCooLimit;
    // An empty payload's COO reads as zero either way.
    if (bEmpty) entry.bWholeCoo = false;
  }
  m_writer.Block(MfArea(record), uDay, uTime,
                 bEmpty ? Bytes() : MfPayload(m_eGen, record, entry.bWholeCoo));
  // Blocks after the end still enter the dump and the ledger, but move neither the limit nor the
  // end of reading.
  if (!m_bEnded) {
    if (const auto* p = std::get_if<stMfCooLimit>(&read)) m_lCooLimit = LimitOf(*p);
    m_nReadEnd = m_writer.Dump().size();
  }
  m_ledger.push_back(std::move(entry));
  return *this;
}

CMfScenario& CMfScenario::Add(const MfRecord& record, uint32_t uDay, uint32_t uTime) {
  return Append(record, uDay, uTime, false);
}

CMfScenario& CMfScenario::AddEmpty(const MfRecord& record, uint32_t uDay, uint32_t uTime) {
  return Append(record, uDay, uTime, true);
}

CMfScenario& CMfScenario::Marker() {
  m_writer.Marker();
  // The end of reading stays where the last block read ended, before the marker.
  m_bEnded = true;
  return *this;
}

CMfScenario& CMfScenario::Raw(std::string_view bytes) {
  m_writer.Raw(bytes);
  m_bEnded = true;  // what follows bytes outside a block is not known to be read
  return *this;
}

CMfScenario& CMfScenario::CutLastBlock(size_t nKeep) {
  // A marker, raw bytes or an earlier cut all end the reading, so a cut is possible once and only
  // directly after a block.
  if (m_ledger.empty() || m_bEnded || nKeep == 0) {
    throw std::invalid_argument("no block read to cut, or nothing of it kept");
  }
  m_writer.CutLastBlock(nKeep);
  m_ledger.pop_back();
  m_bEnded = true;
  m_bCut = true;
  // Only nKeep bytes of the block remain at the dump's end: with 205 bytes and nKeep 5, it began
  // at 200.
  m_nReadEnd = m_writer.Dump().size() - nKeep;  // where the cut block began
  return *this;
}

}  // namespace norvane::test
