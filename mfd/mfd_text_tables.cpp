// The text tables at the end of a generation 3 detail-tape file and the short-text references
// of its text lines. Every read stays inside the file and inside the table being read.
#include <algorithm>
#include <cstring>
#include <vector>

#include "mfd/mfd_dump_tail.h"
#include "mfd/mfd_parser.h"
#include "platform/env.h"

namespace norvane {

namespace {

constexpr int64_t kTrailer = kMfdDumpTrailer;
constexpr int64_t kTrailerLongOnly = kMfdDumpTrailerLongOnly;
constexpr int64_t kLengthField = 4;
// The long table's length field lies this far before the first short entry (its 4 bytes and
// 2 bytes that are not read).
constexpr int64_t kLongFieldBeforeShort = 6;
constexpr size_t kEntryOverhead = 3;       // the 2-byte key and the NUL
constexpr size_t kShortTextMax = 57;       // characters a short entry is read with
constexpr size_t kLongTextMax = 254;
constexpr size_t kChunk = 64 * 1024;

// A table's bytes, read from the file a chunk at a time as the walk moves on.
class CTableBytes {
 public:
  CTableBytes(CRawFile& file, int64_t llStart, int64_t llEnd)
      : m_file(file), m_llEnd(llEnd), m_llBufStart(llStart), m_abBuf(kChunk) {}

  // The bytes from llPos on, at most nWanted of them and none past the table's end; nAvail
  // says how many there are.
  const uint8_t* At(int64_t llPos, size_t nWanted, size_t& nAvail) {
    nAvail = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(nWanted), m_llEnd - llPos));
    if (llPos < m_llBufStart || llPos + static_cast<int64_t>(nAvail) > m_llBufStart + static_cast<int64_t>(m_nBuf)) {
      Fill(llPos);
    }
    nAvail = std::min(nAvail, static_cast<size_t>(m_llBufStart + static_cast<int64_t>(m_nBuf) - llPos));
    return m_abBuf.data() + (llPos - m_llBufStart);
  }

 private:
  void Fill(int64_t llPos) {
    m_llBufStart = llPos;
    m_nBuf = 0;
    const size_t nWant = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(kChunk), m_llEnd - llPos));
    while (m_nBuf < nWant) {
      const int64_t llGot = m_file.ReadAt(m_abBuf.data() + m_nBuf, nWant - m_nBuf,
                                          static_cast<uint64_t>(llPos) + m_nBuf);
      if (llGot <= 0) break;  // an error or the end: what is missing counts as past the table
      m_nBuf += static_cast<size_t>(llGot);
    }
  }

  CRawFile& m_file;
  int64_t m_llEnd;
  int64_t m_llBufStart;
  size_t m_nBuf = 0;
  std::vector<uint8_t> m_abBuf;
};

// Walks the entries of the table of llLength bytes that ends at llEnd: a 2-byte key, a text of
// at most nTextMax characters up to its NUL, the next entry text length + 3 bytes on. A text
// without its NUL ends at the table's end. Calls add(key, text, length) for each entry; true
// when the entries end exactly at llEnd, every text with its NUL, and none is three zero bytes
// (key 0 and no text: zeros over a table read so, entry after entry, up to its real end).
template <typename tAdd>
bool bWalkTable(CRawFile& file, int64_t llEnd, int64_t llLength, size_t nTextMax, tAdd&& add) {
  const int64_t llStart = llEnd - llLength;
  CTableBytes bytes(file, llStart, llEnd);
  int64_t llConsumed = 0;
  bool bWhole = true;
  while (llConsumed < llLength) {
    size_t nAvail = 0;
    const uint8_t* p = bytes.At(llStart + llConsumed, 2 + nTextMax + 1, nAvail);
    if (nAvail < 2) {
      bWhole = false;  // a key cut by the table's end
      break;
    }
    const int32_t iKey = p[0] | (p[1] << 8);
    const size_t nRoom = std::min(nAvail - 2, nTextMax);
    const void* pNul = std::memchr(p + 2, 0, nRoom);
    const size_t nText = pNul ? static_cast<size_t>(static_cast<const uint8_t*>(pNul) - (p + 2)) : nRoom;
    if (pNul == nullptr && !(nAvail > 2 + nText && p[2 + nText] == 0)) bWhole = false;
    if (iKey == 0 && nText == 0) bWhole = false;
    add(iKey, reinterpret_cast<const char*>(p + 2), nText);
    llConsumed += static_cast<int64_t>(nText + kEntryOverhead);
  }
  return bWhole && llConsumed == llLength;
}

// The signed 32-bit length field at llAt; false when it cannot be read whole.
bool bReadLength(CRawFile& file, int64_t llAt, int32_t& iLength) {
  if (llAt < 0) return false;
  uint8_t ab[kLengthField] = {};
  size_t nDone = 0;
  while (nDone < sizeof ab) {
    const int64_t llGot = file.ReadAt(ab + nDone, sizeof ab - nDone, static_cast<uint64_t>(llAt) + nDone);
    if (llGot <= 0) return false;
    nDone += static_cast<size_t>(llGot);
  }
  iLength = static_cast<int32_t>(static_cast<uint32_t>(ab[0]) | static_cast<uint32_t>(ab[1]) << 8 |
                                 static_cast<uint32_t>(ab[2]) << 16 | static_cast<uint32_t>(ab[3]) << 24);
  return true;
}

// True when an end mark of the data ("KO", or erased memory's FF FF) stands in the fill (zeros
// and erased memory) that runs up to llAt.
bool bBehindEndMark(CRawFile& file, int64_t llAt) {
  constexpr int64_t kLookBack = 4096;
  const int64_t llFrom = std::max<int64_t>(0, llAt - kLookBack);
  std::vector<uint8_t> ab(static_cast<size_t>(std::max<int64_t>(llAt - llFrom, 0)));
  if (ab.empty() || file.ReadAt(ab.data(), ab.size(), static_cast<uint64_t>(llFrom)) != static_cast<int64_t>(ab.size())) {
    return false;
  }
  size_t n = ab.size();
  bool bErased = false;
  while (n > 0 && (ab[n - 1] == 0 || ab[n - 1] == 0xFF)) {
    bErased = bErased || (n >= 2 && ab[n - 1] == 0xFF && ab[n - 2] == 0xFF);
    --n;
  }
  return bErased || (n >= 2 && ab[n - 2] == 'K' && ab[n - 1] == 'O');
}

// A long table whose length field is at llField and whose entries end exactly at it.
bool bWholeLongTable(CRawFile& file, int64_t llField) {
  int32_t iLength = 0;
  if (!bReadLength(file, llField, iLength) || iLength <= 0 || llField - iLength < 0) return false;
  return bWalkTable(file, llField, iLength, kLongTextMax, [](int32_t, const char*, size_t) {});
}

}  // namespace

void CMfdParserCore::LoadTextTables() {
  if (m_pFile != nullptr) LoadTextTables(*m_pFile);
}

void CMfdParserCore::LoadTextTables(CRawFile& file) {
  // Measured from the end the end rule takes too: before a signed dump's EAD line.
  const int64_t llEnd = llTablesDumpEnd(file);
  if (llEnd < 0) return;
  int64_t llTablesEnd = llEnd;
  if (iTrailerByte() > 0) {
    // Before the announced trailer; a whole dump whose printer refused the trailer's request
    // ends with its tables, where the end rule finds them too.
    const int64_t llTrailer = llEnd - (m_bTableLayout ? kTrailerLongOnly : kTrailer);
    if (TextTablesAt(file, llTrailer).llStart >= 0 || !TextTablesAt(file, llEnd).bEntries()) llTablesEnd = llTrailer;
  }
  ReadTextTables(file, llTablesEnd - kLengthField);
}

void CMfdParserCore::LoadTextTablesAtHeader() {
  if (m_pFile == nullptr) return;
  CRawFile& file = *m_pFile;
  const int64_t llSize = llTablesDumpEnd(file);
  if (llSize < 0) return;
  // No configuration has announced a trailer yet: the table that ends exactly at the last four
  // bytes, else the one a trailer would leave, else the last four bytes as they are.
  const int64_t llPlain = llSize - kLengthField;
  const int64_t llAfterTrailer = llSize - kTrailerLongOnly - kLengthField;
  int64_t llField = llPlain;
  if (!bWholeLongTable(file, llPlain) && bWholeLongTable(file, llAfterTrailer)) llField = llAfterTrailer;
  ReadTextTables(file, llField);
}

stMfdTablePart CMfdParserCore::TextTablesAt(CRawFile& file, int64_t llEnd) {
  auto none = [](int32_t, const char*, size_t) {};
  stMfdTablePart part;
  int64_t llField = llEnd - kLengthField;
  if (llField < 0) return part;
  // A negative length is no table's: the bytes read are not a length field.
  if (!m_bTableLayout) {
    int32_t iShort = 0;
    if (!bReadLength(file, llField, iShort) || iShort < 0) return part;
    if (iShort > 0 && (llField - iShort < 0 || !bWalkTable(file, llField, iShort, kShortTextMax, none))) return part;
    llField -= iShort + kLongFieldBeforeShort;
    part.iShort = iShort;
  }
  int32_t iLong = 0;
  if (!bReadLength(file, llField, iLong) || iLong < 0) return part;
  if (iLong > 0 && !bWholeLongTable(file, llField)) return part;
  // Without long entries the tables begin at its length field.
  part.llStart = llField - iLong;
  part.iLong = iLong;
  return part;
}

int64_t CMfdParserCore::llTextTablesStart(CRawFile& file, int64_t llEnd) { return TextTablesAt(file, llEnd).llStart; }

int64_t CMfdParserCore::llTablesBeforeTrailer(CRawFile& file, int64_t llTrailer) {
  // Tables without an entry are legitimate, but they are also what zeros read as: in a zeroed
  // stretch behind an end word, or inside a document's amounts, they would make whatever stands
  // from there to the end (the last documents, the real end word and tables) a trailer. Empty,
  // they count only right behind the end mark of the data ("KO", erased memory, the end pattern
  // and its zeros), and where no tables with entries end at the dump's end.
  const stMfdTablePart part = TextTablesAt(file, llTrailer);
  if (part.llStart < 0) return -1;
  if (part.bEntries()) return part.llStart;
  const bool bBehindMark = bBehindEndMark(file, part.llStart);
  return bBehindMark && !TextTablesAt(file, llTablesDumpEnd(file)).bEntries() ? part.llStart : -1;
}

bool CMfdParserCore::bTablesStartOnFill(CRawFile& file, int64_t llWord, int64_t llStart) {
  // Tables without long entries begin at their length field, whose zeros are no fill.
  const int64_t llEnd = llTablesDumpEnd(file);
  for (int64_t llTrailer : {int64_t{0}, kTrailer, kTrailerLongOnly}) {
    const stMfdTablePart part = TextTablesAt(file, llEnd - llTrailer);
    if (part.llStart == llStart && part.iLong > 0) return bMfdTableStartsOnFill(file, llWord, llStart);
  }
  return false;
}

bool CMfdParserCore::bLongTextsInDump() {
  // The list alone says nothing: the reader takes whatever stands where the tables should end.
  if (m_pFile == nullptr) return false;
  CRawFile& file = *m_pFile;
  if (file.Size() != m_llLongTextsFileSize) {
    m_llLongTextsFileSize = file.Size();
    // Wherever a dump's tables may end: at its end, or before either trailer.
    const int64_t llEnd = llTablesDumpEnd(file);
    m_bLongTextsInDump = false;
    for (int64_t llTrailer : {int64_t{0}, kTrailer, kTrailerLongOnly}) {
      m_bLongTextsInDump = m_bLongTextsInDump || TextTablesAt(file, llEnd - llTrailer).iLong > 0;
    }
  }
  return m_bLongTextsInDump;
}

int64_t CMfdParserCore::llTablesDumpEnd(CRawFile& file) {
  const int64_t llSize = file.Size();
  if (&file != m_pEndFile || llSize != m_llEndFileSize) {
    m_pEndFile = &file;
    m_llEndFileSize = llSize;
    m_llEndOfFile = llMfdDumpEnd(file);
  }
  return m_llEndOfFile;
}

bool CMfdParserCore::bTableAlreadyRead(CRawFile& file, int64_t llField, bool bLong) {
  const int64_t llSize = file.Size();
  if (&file != m_pTablesFile || llSize != m_llTablesFileSize || m_texts.Clears() != m_dwTablesClears) {
    m_pTablesFile = &file;
    m_llTablesFileSize = llSize;
    m_dwTablesClears = m_texts.Clears();
    m_tablesRead.clear();
  }
  const int64_t llMark = llField * 2 + (bLong ? 1 : 0);
  if (std::find(m_tablesRead.begin(), m_tablesRead.end(), llMark) != m_tablesRead.end()) return true;
  m_tablesRead.push_back(llMark);
  return false;
}

void CMfdParserCore::ReadTextTables(CRawFile& file, int64_t llField) {
  if (llField < 0) return;
  char acText[kLongTextMax + 1];
  if (!m_bTableLayout) {
    int32_t iShort = 0;
    if (!bReadLength(file, llField, iShort)) return;
    if (iShort > 0) {
      if (llField - iShort < 0) return;  // before the start of the file: no more tables
      if (!bTableAlreadyRead(file, llField, false)) {
        bWalkTable(file, llField, iShort, kShortTextMax, [&](int32_t iKey, const char* pText, size_t nText) {
          // A 57-character text keeps 56, as the list's node does.
          std::memcpy(acText, pText, nText);
          acText[nText] = '\0';
          m_texts.bAddShort(iKey, acText);
        });
      }
    }
    // An empty (or negative) length moves nothing but the fixed bytes.
    llField -= std::max<int32_t>(iShort, 0) + kLongFieldBeforeShort;
    if (llField < 0) return;
  }
  int32_t iLong = 0;
  if (!bReadLength(file, llField, iLong) || iLong <= 0 || llField - iLong < 0) return;
  if (bTableAlreadyRead(file, llField, true)) return;
  bWalkTable(file, llField, iLong, kLongTextMax, [&](int32_t iKey, const char* pText, size_t nText) {
    std::memcpy(acText, pText, nText);
    acText[nText] = '\0';
    m_texts.bAddLong(iKey, acText);
  });
}

void CMfdParserCore::ExpandTextReferences(char* szLine, size_t nLineSize) {
  if (szLine == nullptr || nLineSize == 0) return;
  ExpandShortReferences(m_texts, szLine, nLineSize, kMfdTextLineSize);
  iConvert(szLine);
}

}  // namespace norvane
