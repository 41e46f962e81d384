// The keyed text tables at the end of a generation 4 dump, the information block that may follow
// them, and the short-text references of record texts. Every position taken from the file is
// checked against it, and an entry is read only inside its table.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "mfd/mfd4_parser.h"
#include "platform/env.h"

namespace norvane {

namespace {

constexpr std::string_view kInfoTag = "<InformacoesSobreArquivo>";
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

// Tables need not be parsed this way more than a few times per run: a table whose fillers put
// more FF FF pairs than this between its counted and its true start is not recognised.
constexpr int kStartTries = 64;
constexpr int64_t kFiller = 4;
// 65,536 keys of the longest text with their fillers fit in half of this.
constexpr int64_t kTablesMax = 32 * 1024 * 1024;

// True when the entries from the first byte of abTable on, each with or without its filler and
// every text terminated within nReadMax characters, count exactly llCount and end exactly at
// the table's end.
bool bEntriesWhole(const uint8_t* pTable, size_t nTable, int64_t llCount, size_t nReadMax) {
  size_t nAt = 0;
  int64_t llConsumed = 0;
  while (llConsumed < llCount) {
    if (nAt + 2 > nTable) return false;
    size_t nText = nAt + 2;
    if (nText + 2 <= nTable && pTable[nText] == 0xFF && pTable[nText + 1] == 0xFF) nText += kFiller;
    if (nText >= nTable) return false;
    const void* pNul = std::memchr(pTable + nText, 0, std::min(nReadMax + 1, nTable - nText));
    if (pNul == nullptr) return false;
    const size_t nLength = static_cast<size_t>(static_cast<const uint8_t*>(pNul) - (pTable + nText));
    nAt = nText + nLength + 1;
    llConsumed += static_cast<int64_t>(nLength) + kEntryOverhead;
  }
  return llConsumed == llCount && nAt == nTable;
}

// The possible first bytes of the whole table of llCount counted bytes that ends at llEnd: each
// behind an FF FF pair, scanning back from where the count alone puts the start, the earliest
// first. A filler's own FF FF pair can give a second start whose entries count the same.
std::vector<int64_t> WholeTableStarts(CRawFile& file, int64_t llEnd, int64_t llCount, size_t nReadMax) {
  std::vector<int64_t> starts;
  const int64_t llCounted = llEnd - llCount;
  if (llCount <= 0 || llCounted < 0) return starts;
  // An entry counts at least its key and terminator, and carries at most one filler.
  const int64_t llLowest = std::max<int64_t>(0, llCounted - 2 - kFiller * (llCount / kEntryOverhead));
  if (llEnd - llLowest > kTablesMax) return starts;
  std::vector<uint8_t> abBytes(static_cast<size_t>(llEnd - llLowest));
  if (!bReadExactly(file, llLowest, abBytes.data(), abBytes.size())) return starts;
  int iTries = 0;
  for (int64_t q = std::min(llCounted, llEnd - 2); q >= llLowest && iTries < kStartTries; --q) {
    const size_t i = static_cast<size_t>(q - llLowest);
    if (abBytes[i] != 0xFF || abBytes[i + 1] != 0xFF) continue;
    ++iTries;
    const size_t nStart = i + 2;
    if (bEntriesWhole(abBytes.data() + nStart, abBytes.size() - nStart, llCount, nReadMax)) starts.push_back(q + 2);
  }
  std::reverse(starts.begin(), starts.end());
  return starts;
}

// Where the long table whose length field is at llField begins, with the FF FF pair before it;
// -1 when it is not whole.
int64_t llLongTableStart(CRawFile& file, int64_t llField) {
  int32_t iLong = 0;
  if (!bReadLength(file, llField, iLong)) return -1;
  if (iLong <= 0) return llField;  // no long entries: the tables begin at its length field
  const std::vector<int64_t> starts = WholeTableStarts(file, llField, iLong, kLongReadMax);
  return starts.empty() ? -1 : starts.front() - 2;
}

}  // namespace

int64_t CMfdParser4::llTextTablesStart(CRawFile& file, int64_t llEnd) {
  int32_t iShort = 0;
  if (!bReadLength(file, llEnd - kLengthField, iShort)) return -1;
  if (iShort <= 0) return llLongTableStart(file, llEnd - kLongFieldWithoutShort);
  // The short table's start is the one behind which a whole long table ends.
  for (int64_t llShortStart : WholeTableStarts(file, llEnd - kLengthField, iShort, kShortReadMax)) {
    const int64_t llStart = llLongTableStart(file, llShortStart - kLongFieldBeforeShort);
    if (llStart >= 0) return llStart;
  }
  return -1;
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

void CMfdParser4::LoadTextTables() {
  if (m_pFile == nullptr || m_bTablesRead) return;
  m_bTablesRead = true;
  LoadTextTables(*m_pFile);
}

void CMfdParser4::LoadTextTables(CRawFile& file) {
  int64_t llEnd = file.Size();
  int32_t iDistance = -1;
  if (bFindInfoBlock(&file, &iDistance)) llEnd -= iDistance;
  const int64_t llShortField = llEnd - kLengthField;
  int32_t iShort = 0;
  if (!bReadLength(file, llShortField, iShort)) return;
  int64_t llLongField = llEnd - kLongFieldWithoutShort;
  if (iShort > 0) {
    const int64_t llCounted = llShortField - iShort;
    if (llCounted < 0) return;
    const int64_t llSeparator = llScanBackForSeparator(file, llCounted);
    if (llSeparator < 0) return;
    const int64_t llStart = llSeparator + 2;
    WalkTable(file, llStart, llShortField, iShort, kShortReadMax, kShortKeep,
              [&](int32_t iKey, const char* szText) { m_texts.bAddShort(iKey, szText); });
    llLongField = llStart - kLongFieldBeforeShort;
  }
  int32_t iLong = 0;
  if (!bReadLength(file, llLongField, iLong) || iLong <= 0) return;
  const int64_t llCounted = llLongField - iLong;
  if (llCounted < 0) return;
  const int64_t llSeparator = llScanBackForSeparator(file, llCounted);
  if (llSeparator < 0) return;
  WalkTable(file, llSeparator + 2, llLongField, iLong, kLongReadMax, kLongReadMax,
            [&](int32_t iKey, const char* szText) { m_texts.bAddLong(iKey, szText); });
}

void CMfdParser4::ExpandTextReferences(char* szText, size_t nTextSize) {
  if (szText == nullptr || nTextSize == 0) return;
  ExpandShortReferences(m_texts, szText, nTextSize, nTextSize, true);
  iConvert(szText);
}

}  // namespace norvane
