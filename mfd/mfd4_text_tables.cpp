// The keyed text tables at the end of a generation 4 dump, the information block that may follow
// them, and the short-text references of record texts. Every position taken from the file is
// checked against it, and an entry is read only inside its table.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "mfd/mfd_dump_tail.h"
#include "platform/env.h"

namespace norvane {

namespace {

constexpr std::string_view kInfoTag = "<InformacoesSobreArquivo>";
constexpr std::string_view kInfoEndTag = "</InformacoesSobreArquivo>";
// What may follow the block's end tag: line ends, blanks and fill.
constexpr std::string_view kAfterInfoBlock("\r\n \t\0\xFF", 6);
constexpr int32_t kInfoSearch = 1500;  // the block begins within the file's last 1,500 bytes
constexpr int32_t kInfoStep = 10;
constexpr int64_t kLengthField = 4;
// Without a short table the long table's length lies this far before the end of the data: the
// short length, the separator and its own 4 bytes.
constexpr int64_t kLongFieldWithoutShort = 10;
// The long table's length lies this far before the short table's first entry.
constexpr int64_t kLongFieldBeforeShort = 6;
constexpr size_t kShortReadMax = 59;  // characters a short entry is read with
constexpr size_t kShortKeep = 56;
constexpr size_t kLongReadMax = 254;
constexpr int64_t kEntryOverhead = 3;  // the key and the terminator: the fillers are not counted
constexpr int64_t kScanPiece = 4096;

// Reads nSize bytes at llAt whole; false when any of them lies outside the file or fails.
bool bReadExactly(CRawFile& file, int64_t llAt, void* pData, size_t nSize) {
  if (llAt < 0) return false;
  auto* p = static_cast<uint8_t*>(pData);
  size_t nDone = 0;
  while (nDone < nSize) {
    const int64_t llGot = file.ReadAt(p + nDone, nSize - nDone, static_cast<uint64_t>(llAt) + nDone);
    if (llGot <= 0) return false;
    nDone += static_cast<size_t>(llGot);
  }
  return true;
}

bool bReadLength(CRawFile& file, int64_t llAt, int32_t& iLength) {
  uint8_t ab[kLengthField];
  if (!bReadExactly(file, llAt, ab, sizeof ab)) return false;
  iLength = static_cast<int32_t>(static_cast<uint32_t>(ab[0]) | static_cast<uint32_t>(ab[1]) << 8 |
                                 static_cast<uint32_t>(ab[2]) << 16 | static_cast<uint32_t>(ab[3]) << 24);
  return true;
}

// The first position q <= llFrom at which the file holds FF FF, scanning back; -1 when the
// scan reaches the start of the file without one.
int64_t llScanBackForSeparator(CRawFile& file, int64_t llFrom) {
  std::vector<uint8_t> abPiece(static_cast<size_t>(kScanPiece) + 1);
  int64_t llEnd = llFrom + 2;  // the piece covers [llStart, llEnd)
  while (llEnd >= 2) {
    const int64_t llStart = std::max<int64_t>(0, llEnd - kScanPiece - 1);
    const size_t nBytes = static_cast<size_t>(llEnd - llStart);
    if (!bReadExactly(file, llStart, abPiece.data(), nBytes)) return -1;
    for (int64_t q = llEnd - 2; q >= llStart; --q) {
      const size_t i = static_cast<size_t>(q - llStart);
      if (abPiece[i] == 0xFF && abPiece[i + 1] == 0xFF) return q;
    }
    llEnd = llStart + 1;  // the pieces overlap by one byte, so no pair is missed between them
    if (llStart == 0) break;
  }
  return -1;
}

// The entries of the table of llCount counted bytes from llStart; none is read at or past
// llEnd. Calls add(key, text) for each whole entry; an entry cut by the table's end ends the walk.
template <typename tAdd>
void WalkTable(CRawFile& file, int64_t llStart, int64_t llEnd, int64_t llCount, size_t nReadMax, size_t nKeep,
               tAdd&& add) {
  if (llStart < 0 || llStart >= llEnd) return;
  std::vector<uint8_t> abTable(static_cast<size_t>(llEnd - llStart));
  if (!bReadExactly(file, llStart, abTable.data(), abTable.size())) return;
  const size_t nTable = abTable.size();
  std::vector<char> acText(nReadMax + 1);
  size_t nAt = 0;
  int64_t llConsumed = 0;
  while (llConsumed < llCount) {
    if (nAt + 2 > nTable) return;
    const int32_t iKey = abTable[nAt] | (abTable[nAt + 1] << 8);
    size_t nText = nAt + 2;
    if (nText + 2 <= nTable && abTable[nText] == 0xFF && abTable[nText + 1] == 0xFF) nText += 4;
    if (nText >= nTable) return;
    const size_t nRoom = std::min(nReadMax, nTable - nText);
    const void* pNul = std::memchr(abTable.data() + nText, 0, nRoom);
    size_t nLength = pNul ? static_cast<size_t>(static_cast<const uint8_t*>(pNul) - (abTable.data() + nText)) : nRoom;
    // A text without its terminator inside the table is not taken; one longer than the read
    // allows ends where the read ends, and the next entry starts one byte behind it.
    if (pNul == nullptr && nRoom < nReadMax) return;
    std::memcpy(acText.data(), abTable.data() + nText, nLength);
    acText[std::min(nLength, nKeep)] = '\0';
    add(iKey, acText.data());
    nAt = nText + nLength + 1;
    llConsumed += static_cast<int64_t>(nLength) + kEntryOverhead;
  }
}

constexpr int64_t kFiller = 4;
// 65,536 keys of the longest text with their fillers fit in half of this.
constexpr int64_t kTablesMax = 32 * 1024 * 1024;
constexpr int64_t kNotWhole = -1;

// The entry at nAt of the nTable bytes at pTable, with or without its filler and its text
// terminated within nReadMax characters: where the next one starts and what it counts. False
// when the bytes end first, and for three zero bytes (key 0 and no text): zeros over a table
// read so, entry after entry, up to its real end.
bool bEntryAt(const uint8_t* pTable, size_t nTable, size_t nAt, size_t nReadMax, size_t& nNext, int64_t& llCounted) {
  if (nAt + 2 > nTable) return false;
  size_t nText = nAt + 2;
  if (nText + 2 <= nTable && pTable[nText] == 0xFF && pTable[nText + 1] == 0xFF) nText += kFiller;
  if (nText >= nTable) return false;
  const void* pNul = std::memchr(pTable + nText, 0, std::min(nReadMax + 1, nTable - nText));
  if (pNul == nullptr) return false;
  const size_t nLength = static_cast<size_t>(static_cast<const uint8_t*>(pNul) - (pTable + nText));
  if (nLength == 0 && nText == nAt + 2 && pTable[nAt] == 0 && pTable[nAt + 1] == 0) return false;
  nNext = nText + nLength + 1;
  llCounted = static_cast<int64_t>(nLength) + kEntryOverhead;
  return true;
}

// The bytes the entries from each position count up to the table's end, when they end exactly
// there. Walks from different starts meet at the first entry they share (a filler's start
// meets its entry's next one), so each position is walked once however many starts are tried.
class CTableCounts {
 public:
  CTableCounts(const uint8_t* pTable, size_t nTable, size_t nReadMax)
      : m_pTable(pTable), m_nTable(nTable), m_nReadMax(nReadMax) {
    m_known.emplace(nTable, 0);
  }

  // kNotWhole when the entries from nAt do not end exactly at the table's end.
  int64_t llCountFrom(size_t nAt) {
    std::vector<std::pair<size_t, int64_t>> walked;  // each entry's position and count
    int64_t llRest = kNotWhole;
    for (size_t n = nAt;;) {
      const auto it = m_known.find(n);
      if (it != m_known.end()) {
        llRest = it->second;
        break;
      }
      size_t nNext = 0;
      int64_t llCounted = 0;
      if (n > m_nTable || !bEntryAt(m_pTable, m_nTable, n, m_nReadMax, nNext, llCounted)) {
        m_known.emplace(n, kNotWhole);
        break;
      }
      walked.emplace_back(n, llCounted);
      n = nNext;
    }
    for (auto it = walked.rbegin(); it != walked.rend(); ++it) {
      if (llRest != kNotWhole) llRest += it->second;
      m_known.emplace(it->first, llRest);
    }
    return llRest;
  }

 private:
  const uint8_t* m_pTable;
  size_t m_nTable;
  size_t m_nReadMax;
  std::unordered_map<size_t, int64_t> m_known;
};

// The possible first bytes of the whole table of llCount counted bytes that ends at llEnd, the
// earliest first: each behind an FF FF pair, from where the count alone puts the start back to
// where the most fillers the count allows would put it. The table's true start is the earliest;
// a filler of the first entry gives a second start, four bytes behind it, whose entries count
// the same. Every pair is tried, so any number of fillers is found.
std::vector<int64_t> WholeTableStarts(CRawFile& file, int64_t llEnd, int64_t llCount, size_t nReadMax) {
  std::vector<int64_t> starts;
  const int64_t llCounted = llEnd - llCount;
  if (llCount <= 0 || llCounted < 0) return starts;
  // An entry counts at least its key and terminator, and carries at most one filler.
  const int64_t llLowest = std::max<int64_t>(0, llCounted - 2 - kFiller * (llCount / kEntryOverhead));
  if (llEnd - llLowest > kTablesMax) return starts;
  std::vector<uint8_t> abBytes(static_cast<size_t>(llEnd - llLowest));
  if (!bReadExactly(file, llLowest, abBytes.data(), abBytes.size())) return starts;
  CTableCounts counts(abBytes.data(), abBytes.size(), nReadMax);
  for (int64_t q = llLowest; q <= std::min(llCounted, llEnd - 2); ++q) {
    const size_t i = static_cast<size_t>(q - llLowest);
    if (abBytes[i] != 0xFF || abBytes[i + 1] != 0xFF) continue;
    if (counts.llCountFrom(i + 2) == llCount) starts.push_back(q + 2);
  }
  return starts;
}

// The start the count gives a damaged table: behind the first FF FF pair at or before it.
int64_t llScannedStart(CRawFile& file, int64_t llCounted) {
  if (llCounted < 0) return -1;
  const int64_t llSeparator = llScanBackForSeparator(file, llCounted);
  return llSeparator < 0 ? -1 : llSeparator + 2;
}

// Where a table lies: its first entry (-1: none to read), its length field, its count, and
// whether its entries end exactly at the field.
struct stTableAt {
  int64_t llStart = -1;
  int64_t llField = -1;
  int32_t iCount = 0;
  bool bWhole = false;
  size_t nStarts = 0;  // the whole starts found
};

struct stTablesAt {
  stTableAt shortTable, longTable;
  bool bWhole() const { return shortTable.bWhole && longTable.bWhole; }
};

// The long table whose length field is at llField. A damaged one (no whole start) is read from
// where the count and the scan back put it, as far as its entries go.
stTableAt LongTableAt(CRawFile& file, int64_t llField) {
  stTableAt t;
  t.llField = llField;
  if (!bReadLength(file, llField, t.iCount)) return t;
  if (t.iCount <= 0) {
    t.bWhole = t.iCount == 0;  // no long entries; a negative count is no length field's
    return t;
  }
  const std::vector<int64_t> starts = WholeTableStarts(file, llField, t.iCount, kLongReadMax);
  t.bWhole = !starts.empty();
  t.nStarts = starts.size();
  t.llStart = t.bWhole ? starts.front() : llScannedStart(file, llField - t.iCount);
  return t;
}

// Both tables of the data that end at llEnd. The short table's start is the earliest behind
// which a whole long table ends; tables that are not whole are read as the count and the scan
// back put them.
stTablesAt LocateTextTables(CRawFile& file, int64_t llEnd) {
  stTablesAt at;
  stTableAt& s = at.shortTable;
  s.llField = llEnd - kLengthField;
  if (!bReadLength(file, s.llField, s.iCount)) return at;
  if (s.iCount <= 0) {
    s.bWhole = s.iCount == 0;  // no short entries; a negative count is no length field's
    at.longTable = LongTableAt(file, llEnd - kLongFieldWithoutShort);
    return at;
  }
  if (s.llField - s.iCount < 0) return at;  // neither table
  const std::vector<int64_t> starts = WholeTableStarts(file, s.llField, s.iCount, kShortReadMax);
  for (int64_t llStart : starts) {
    at.longTable = LongTableAt(file, llStart - kLongFieldBeforeShort);
    if (at.longTable.bWhole) {
      s.llStart = llStart;
      s.bWhole = true;
      return at;
    }
  }
  s.bWhole = !starts.empty();
  s.llStart = s.bWhole ? starts.front() : llScannedStart(file, s.llField - s.iCount);
  at.longTable = s.llStart < 0 ? stTableAt{} : LongTableAt(file, s.llStart - kLongFieldBeforeShort);
  return at;
}

}  // namespace

int64_t CMfdParser4::llTextTablesStart(CRawFile& file, int64_t llEnd) {
  const stTablesAt at = LocateTextTables(file, llEnd);
  if (!at.bWhole()) return -1;
  // Without long entries the tables begin at its length field, else at the pair before it.
  return at.longTable.iCount <= 0 ? at.longTable.llField : at.longTable.llStart - 2;
}

bool CMfdParser4::bTablesLeadAt(CRawFile& file, int64_t llWord) {
  bool bInfoBlock = false;
  const int64_t llEnd = llTextTablesEnd(file, &bInfoBlock);
  if (bInfoBlock && !bInfoBlockWhole(file, llEnd)) return false;
  const stTablesAt at = LocateTextTables(file, llEnd);
  if (!at.bWhole() || at.longTable.iCount <= 0 || at.longTable.llStart - 2 != llWord) return false;
  if (at.longTable.nStarts == 1) return true;
  // A filler in the first entry gives a second start. Keyed "KO", that entry is byte for byte
  // an erased word put in front of the end marker (the table's FF FF and first key read as the
  // filler): only the marker's key is left uncertain.
  uint8_t abKey[2];
  return bReadExactly(file, at.longTable.llStart, abKey, sizeof abKey) && std::memcmp(abKey, "KO", sizeof abKey) != 0;
}

bool CMfdParser4::bMarkerOpensTables(CRawFile& file, int64_t llWord) {
  uint8_t abWord[2];
  if (!bReadExactly(file, llWord, abWord, sizeof abWord) || abWord[0] != 0xFF || abWord[1] != 0xFF) return false;
  const stTableAt at = LocateTextTables(file, llTextTablesEnd(file)).longTable;
  uint8_t abEntry[4];
  return at.bWhole && at.iCount > 0 && at.nStarts > 1 && bReadExactly(file, at.llStart, abEntry, sizeof abEntry) &&
         std::memcmp(abEntry, "KO\xFF\xFF", sizeof abEntry) == 0;
}

bool CMfdParser4::bLongTextsInDump() {
  // The list alone says nothing: the reader takes whatever a damaged table's count points at.
  if (m_pFile == nullptr) return false;
  if (m_iLongTextsInDump < 0) {
    const stTableAt at = LocateTextTables(*m_pFile, llTextTablesEnd(*m_pFile)).longTable;
    m_iLongTextsInDump = at.bWhole && at.iCount > 0 ? 1 : 0;
  }
  return m_iLongTextsInDump == 1;
}

bool CMfdParser4::bFindInfoBlock(CRawFile* pFile, int32_t* piDistance) {
  if (pFile == nullptr) return false;
  int32_t iDistance = -1;
  const int64_t llSize = pFile->Size();
  const int32_t iTail = static_cast<int32_t>(std::clamp<int64_t>(llSize, 0, kInfoSearch));
  std::vector<uint8_t> abTail(static_cast<size_t>(iTail));
  if (iTail > 0 && bReadExactly(*pFile, llSize - iTail, abTail.data(), abTail.size())) {
    const std::string_view sTail(reinterpret_cast<const char*>(abTail.data()), abTail.size());
    for (int32_t iFirst = kInfoSearch; iFirst > kInfoSearch - kInfoStep && iDistance < 0; --iFirst) {
      for (int32_t d = iFirst; d > 0; d -= kInfoStep) {
        if (d > iTail) continue;  // before the start of the file
        std::string_view sCandidate = sTail.substr(static_cast<size_t>(iTail - d));
        sCandidate = sCandidate.substr(0, sCandidate.find('\0'));
        if (sCandidate.find(kInfoTag) != std::string_view::npos) {
          iDistance = d;
          break;
        }
      }
    }
  }
  if (piDistance) *piDistance = iDistance;
  return iDistance >= 0;
}

bool CMfdParser4::bInfoBlockWhole(CRawFile& file, int64_t llStart) {
  const int64_t llEnd = llMfdDumpEnd(file);
  if (llStart < 0 || llEnd - llStart < static_cast<int64_t>(kInfoTag.size() + kInfoEndTag.size()) ||
      llEnd - llStart > kInfoSearch) {
    return false;
  }
  std::string sBlock(static_cast<size_t>(llEnd - llStart), '\0');
  if (!bReadExactly(file, llStart, sBlock.data(), sBlock.size())) return false;
  const size_t nLast = sBlock.find_last_not_of(kAfterInfoBlock);
  return nLast != std::string::npos && nLast + 1 >= kInfoTag.size() + kInfoEndTag.size() &&
         sBlock.compare(nLast + 1 - kInfoEndTag.size(), kInfoEndTag.size(), kInfoEndTag) == 0;
}

void CMfdParser4::LoadTextTables() {
  if (m_pFile == nullptr || m_bTablesRead) return;
  m_bTablesRead = true;
  LoadTextTables(*m_pFile);
}

int64_t CMfdParser4::llTextTablesEnd(CRawFile& file, bool* pbInfoBlock) {
  int32_t iDistance = -1;
  const bool bInfoBlock = bFindInfoBlock(&file, &iDistance);
  if (pbInfoBlock) *pbInfoBlock = bInfoBlock;
  return bInfoBlock ? file.Size() - iDistance : llMfdDumpEnd(file);
}

void CMfdParser4::LoadTextTables(CRawFile& file) {
  const stTablesAt at = LocateTextTables(file, llTextTablesEnd(file));
  if (at.shortTable.llStart >= 0) {
    WalkTable(file, at.shortTable.llStart, at.shortTable.llField, at.shortTable.iCount, kShortReadMax, kShortKeep,
              [&](int32_t iKey, const char* szText) { m_texts.bAddShort(iKey, szText); });
  }
  if (at.longTable.llStart >= 0) {
    WalkTable(file, at.longTable.llStart, at.longTable.llField, at.longTable.iCount, kLongReadMax, kLongReadMax,
              [&](int32_t iKey, const char* szText) { m_texts.bAddLong(iKey, szText); });
  }
}

void CMfdParser4::ExpandTextReferences(char* szText, size_t nTextSize) {
  if (szText == nullptr || nTextSize == 0) return;
  ExpandShortReferences(m_texts, szText, nTextSize, nTextSize, true);
  iConvert(szText);
}

}  // namespace norvane
