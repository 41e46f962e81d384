// Groups 3 and 9 of the classic command set: reports, readings and the printer reset. The
// reading blocks are appended to the text areas of their records; a block that does not fit
// is cut and the command's result says so (9).
#include <cstring>
#include <string_view>

#include "frame/library_log.h"
#include "link/classic_builder.h"
#include "link/link_api.h"

namespace norvane {

namespace classic {

namespace {

// Rows marked kRefuse put this result code in iNoBlockWord, the same field that kWord rows fill
// with a command word, so what the number means depends on eWithoutBlock.
constexpr int32_t kNeedsBlock = kLinkNullData;
constexpr int kTypeText = 8;
// Longest line of a report block and of a memory-reading block.
constexpr size_t kReportLineMax = 511;
// Both limits count characters without the terminator, so the buffers that use them are declared
// one byte larger.
constexpr size_t kReadingLineMax = 1024;

// The row comes in by value, so the template is untouched. Only case, code and words are replaced;
// the missing-block rule, texts, slots and read condition carry over, and a change to the template
// reaches each row built from it.
constexpr stCaseRow Same(int32_t iCase, uint16_t wCode, stWordMap words, stCaseRow row) {
  row.iCase = iCase;
  row.wCode = wCode;
  row.words = words;
  return row;
}

// A zero-terminated text area of a record that blocks are appended to, never past its end.
class CTextArea {
 public:
  // Text already in the area is kept and appending goes on after it, so a reading fetched in
  // several blocks can grow in one record. Ten bytes holding "abc" give capacity 9, the last byte
  // being held for the terminator, and length 3. A null area gets capacity and length 0.
  CTextArea(uint8_t* pArea, size_t nSize) : m_pArea(reinterpret_cast<char*>(pArea)) {
    m_nCapacity = pArea != nullptr && nSize > 0 ? nSize - 1 : 0;
    m_nLength = pArea != nullptr ? strnlen(m_pArea, nSize) : 0;
    // With no terminator inside the area, strnlen returns nSize, one above the capacity. Without
    // this clamp the unsigned subtraction in Append would wrap around to a huge free space.
    if (m_nLength > m_nCapacity) m_nLength = m_nCapacity;
  }

  // Copies what fits and marks the area full when anything is left over. With capacity 9 and
  // length 7, "abcd" stores "ab" and sets the flag; later text then finds no room. On a null area,
  // any text that is not empty sets the flag too, so the caller reports an overflow instead of a
  // silent loss.
  void Append(std::string_view sText) {
    size_t nCopy = std::min(sText.size(), m_nCapacity - m_nLength);
    if (nCopy < sText.size()) m_bFull = true;
    if (m_pArea == nullptr || nCopy == 0) return;
    std::memcpy(m_pArea + m_nLength, sText.data(), nCopy);
    m_nLength += nCopy;
    m_pArea[m_nLength] = '\0';
  }
  bool bFull() const { return m_bFull; }
  // Adds the terminator's byte back, so the log message gives the size of the area and not the
  // usable length.
  size_t Capacity() const { return m_nCapacity + 1; }

 private:
  char* m_pArea;
  size_t m_nCapacity = 0;
  size_t m_nLength = 0;
  bool m_bFull = false;
};

// The result of a reading whose area ran full: the block is there only in part.
int iAreaResult(const CTextArea& area) {
  if (!area.bFull()) return kLinkOk;
  LibraryLogf("Bloco da leitura cortado: a \xE1rea de texto de %zu bytes est\xE1 cheia",
              area.Capacity());
  return kLinkOverflow;
}

// Field iField as text of at most nMax characters.
std::string_view ReadLine(CReplyReader& reader, int iField, char* szLine, size_t nMax) {
  int iLength = 0;
  if (reader.iField(iField, kTypeText, szLine, nMax + 1, &iLength) != kLinkOk) return {};
  return std::string_view(szLine, static_cast<size_t>(iLength));
}

// ---- 3/1, 0802: the X reading ----

int iReport(const stCaseRow& row, const stParamRef& params, stReplyArea& reply) {
  CRequest request(row.wCode);
  iLayOutRow(row, params, request);
  int iResult = request.iSend();
  if (iResult != kLinkOk) return iResult;
  CReplyReader reader(reply, eResultRule::kLinkOnly);
  // Without a record the command has still been sent and succeeded; only the storing of the reply
  // is skipped.
  if (!reader.bRecord()) return kLinkOk;
  reader.Words();
  int iCount = reader.Count();
  // A reply without data fields leaves the flag and the text area as they were.
  if (iCount < Data(1)) return kLinkOk;
  reader.Slot({Data(1), eSlot::kText, NV_SLOT(stReportReply, szData1)});
  reader.Slot({Data(2), eSlot::kMoreBlocks, NV_SLOT(stReportReply, iMoreBlocks)});
  size_t nArea = sizeof stReportReply::szText;
  CTextArea area(reader.At(offsetof(stReportReply, szText), nArea), nArea);
  char szLine[kReportLineMax + 1];
  // Lines start at data field 3 and include the last field, because the more-blocks flag came
  // earlier, in data field 2. The memory reading below has its flag at the end and stops one field
  // sooner.
  for (int iField = Data(3); iField <= iCount; ++iField) {
    area.Append(ReadLine(reader, iField, szLine, kReportLineMax));
    area.Append("\n");
  }
  return iAreaResult(area);
}

// ---- 3/3, 0910: the fiscal-memory reading ----

enum class eRange : uint8_t { kZCounter, kDate };

// Ties the caller's selector to the command word and to the pair of range fields that its two
// texts fill.
struct stReadingKind {
  int32_t iSelector;
  uint16_t wWord;
  eRange eKind;
  bool bSimplifiedRewrite;  // the first block of a simplified reading returned in blocks
};

// In each row the word is odd for a date range and even for a Z-counter range. Selectors are
// unique; one that is not listed is sent like 16 and 17.
constexpr stReadingKind kReadingKinds[] = {
    {0, 0x0001, eRange::kDate, false},     {1, 0x0000, eRange::kZCounter, false},
    {2, 0x0009, eRange::kDate, false},     {3, 0x000D, eRange::kDate, false},
    {4, 0x0008, eRange::kZCounter, false}, {5, 0x000C, eRange::kZCounter, false},
    {6, 0x0003, eRange::kDate, false},     {7, 0x0002, eRange::kZCounter, false},
    {8, 0x000B, eRange::kDate, true},      {9, 0x000F, eRange::kDate, false},
    {10, 0x000A, eRange::kZCounter, true}, {11, 0x000E, eRange::kZCounter, false},
    {12, 0x0019, eRange::kDate, false},    {13, 0x001D, eRange::kDate, false},
    {14, 0x0018, eRange::kZCounter, false}, {15, 0x001C, eRange::kZCounter, false},
    // 16 and 17 send the code alone.
    {18, 0x001B, eRange::kDate, true},     {19, 0x001F, eRange::kDate, false},
    {20, 0x001A, eRange::kZCounter, true}, {21, 0x001E, eRange::kZCounter, false},
};

// The leading line break ends the heading appended just before it, so this text stands on a line
// of its own.
constexpr std::string_view kSimplifiedLine =
    "\n                     SIMPLIFICADA                       ";

bool bContains(std::string_view sLine, std::string_view sWord) {
  return sLine.find(sWord) != std::string_view::npos;
}

// A missing block or an unlisted selector is not refused: pKind stays null and the command goes
// out without word or range. Otherwise pKind is set only when pBlock is not null, which is why the
// texts can be read below without another test.
int iMemoryReading(const stCaseRow& row, const stParamRef& params, stReplyArea& reply) {
  const stTextParams* pBlock = params.As<stTextParams>();
  const stReadingKind* pKind = nullptr;
  for (const stReadingKind& kind : kReadingKinds) {
    if (pBlock != nullptr && kind.iSelector == pBlock->iSelector) pKind = &kind;
  }
  CRequest request(row.wCode);
  if (pKind != nullptr) {
    request.Word(pKind->wWord);
    if (pKind->eKind == eRange::kZCounter) {
      request.Text(pBlock->apszText[0]);
      request.Text(pBlock->apszText[1]);
      // The command has four range fields, Z counters first and dates after. The unused pair is
      // sent empty to keep the positions: selector 0 sends 0x0001, two empty fields, then both
      // texts.
      request.Empty();
      request.Empty();
    } else {
      request.Empty();
      request.Empty();
      request.Text(pBlock->apszText[0]);
      request.Text(pBlock->apszText[1]);
    }
  }
  int iResult = request.iSend();
  if (iResult != kLinkOk) return iResult;
  CReplyReader reader(reply, eResultRule::kLinkOnly);
  if (!reader.bRecord()) return kLinkOk;
  reader.Words();
  int iCount = reader.Count();
  size_t nArea = sizeof stMemoryReadingReply::szText;
  CTextArea area(reader.At(offsetof(stMemoryReadingReply, szText), nArea), nArea);
  bool bRewrite = pKind != nullptr && pKind->bSimplifiedRewrite;
  char szLine[kReadingLineMax + 1];
  // The last field is the more-blocks flag, read after the loop, so it must not be appended as
  // text.
  for (int iField = Data(1); iField < iCount; ++iField) {
    std::string_view sLine = ReadLine(reader, iField, szLine, kReadingLineMax);
    // This test comes first, so a line with both words is blanked and not taken for a heading. The
    // blanked line still gets its line break; the word itself is put back right under the line
    // containing "LEITURA".
    if (bRewrite && bContains(sLine, "SIMPLIFICADA")) {
      sLine = {};
    } else if (bRewrite && bContains(sLine, "LEITURA")) {
      area.Append(sLine);
      sLine = kSimplifiedLine;
    }
    area.Append(sLine);
    area.Append("\n");
  }
  // The flag is stored even when the text was cut, so the caller can get kLinkOverflow together
  // with a valid flag.
  reader.Slot({iCount, eSlot::kMoreBlocks, NV_SLOT(stMemoryReadingReply, iMoreBlocks)});
  return iAreaResult(area);
}

// ---- 3/4, 0911: the binary fiscal-memory reading ----

constexpr stSlotList kBinaryRecord = Slots({
    {Data(1), eSlot::kWord, NV_SLOT(stBinaryMemoryReply, wFirst)},
    {Data(2), eSlot::kWord, NV_SLOT(stBinaryMemoryReply, wSecond)},
    {Data(3), eSlot::kInt32, NV_SLOT(stBinaryMemoryReply, iThird)},
    {Data(4), eSlot::kWord, NV_SLOT(stBinaryMemoryReply, wLength)},
    {Data(5), eSlot::kBytes, offsetof(stBinaryMemoryReply, abData), 0},
});
// The shorter reply to selector 2 has no leading words or integer; its length and bytes go to the
// same members as those of selector 0.
constexpr stSlotList kBinaryClose = Slots({
    {Data(1), eSlot::kWord, NV_SLOT(stBinaryMemoryReply, wLength)},
    {Data(2), eSlot::kBytes, offsetof(stBinaryMemoryReply, abData), 0},
});

int iBinaryMemory(const stCaseRow& row, const stParamRef& params, stReplyArea& reply) {
  CRequest request(row.wCode);
  int iRefusal = iLayOutRow(row, params, request);
  // The row refuses a missing block, so returning here keeps the command from being sent without
  // one.
  if (iRefusal != kLinkOk) return iRefusal;
  int iResult = request.iSend();
  if (iResult != kLinkOk) return iResult;
  CReplyReader reader(reply, eResultRule::kLinkOnly);
  if (!reader.bRecord()) return kLinkOk;
  reader.Words();
  int32_t iSelector = SelectorOf(params);
  // The reply layout follows the selector that was sent. Selector 1 matches neither list, so only
  // the reply's words are read for it.
  if (iSelector == 0) reader.Slots(kBinaryRecord, eRead::kAlways);
  if (iSelector == 2) reader.Slots(kBinaryClose, eRead::kAlways);
  return reader.Result();
}

// ---- The table ----

// A detail-tape block: more-blocks flag, data length, data; read whatever the count.
constexpr stSlotList kDetailTapeBlock = Slots({
    {Data(1), eSlot::kMoreBlocks, NV_SLOT(stDetailTapeReply, iMoreBlocks)},
    {Data(2), eSlot::kWord, NV_SLOT(stDetailTapeReply, wLength)},
    {Data(3), eSlot::kBytes, offsetof(stDetailTapeReply, abData), 0},
});

// Serves as case 5 itself and as the template for cases 6 and 8, which also send two texts. Case 9
// sends three and is therefore written out in full.
constexpr stCaseRow kDetailTape{
    .iCase = 5, .wCode = 0x0940,
    .words = Words({{0, 0x0000}, {1, 0x0001}, {2, 0x0002}, {3, 0x0003},
                    {10, 0x0011}, {11, 0x0012}, {12, 0x0013}}, kNoWord),
    .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
    .texts = Texts(2),  // first value, second value
    .slots = kDetailTapeBlock, .eWhen = eRead::kAlways};

// Rows with pfnCase name one of the functions above for their exchange. Case 3 has no word map and
// no missing-block rule because iMemoryReading settles both itself.
constexpr stCaseRow kReportCases[] = {
    // X reading.
    {.iCase = 1, .wCode = 0x0802,
     .words = Words({{0, 0x0000}, {1, 0x0001}, {3, 0x0003}}, kNoWord),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000, .pfnCase = iReport},
    // Z reduction: date, time.
    {.iCase = 2, .wCode = 0x0801,
     .words = Words({{0, 0x0000}, {1, 0x0001}, {2, 0x0002}, {3, 0x0003}, {4, 0x0004},
                     {5, 0x0005}}, 0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(2),
     .slots = Slots({{Data(1), eSlot::kText, kDataOffset, 0}})},
    // Fiscal-memory reading: words and range fields by selector.
    {.iCase = 3, .wCode = 0x0910, .pfnCase = iMemoryReading},
    // Binary fiscal-memory reading: the record name.
    {.iCase = 4, .wCode = 0x0911,
     .words = Words({{0, 0x0000}, {1, 0x0001}, {2, 0x0002}}, kNoWord),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1),
     .pfnCase = iBinaryMemory},
    // Detail-tape readings: 0940 by values, 0942 by dates, 0943 by Z counters, 0941 by three
    // values.
    kDetailTape,
    Same(6, 0x0942,
         Words({{0, 0x0000}, {1, 0x0001}, {3, 0x0003}, {4, 0x0011}, {5, 0x0013},
                {8, 0x0031}, {9, 0x0033}, {10, 0x0021}, {12, 0x0023}}, kNoWord),
         kDetailTape),
    // Day opening.
    {.iCase = 7, .wCode = 0x0805, .words = Always(0x0000)},
    Same(8, 0x0943,
         Words({{0, 0x0000}, {1, 0x0001}, {3, 0x0003}, {10, 0x0011}, {12, 0x0013}}, kNoWord),
         kDetailTape),
    {.iCase = 9, .wCode = 0x0941,
     .words = Words({{0, 0x0000}, {1, 0x0001}, {2, 0x0002}, {3, 0x0003}}, kNoWord),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(3),
     .slots = kDetailTapeBlock, .eWhen = eRead::kAlways},
    // Automatic Z reduction switch.
    {.iCase = 10, .wCode = 0x0803, .words = Words({{0, 0x0000}, {1, 0x0001}}, kNoWord),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000},
};

// Reset: the block (one value) is not read, only its presence matters.
constexpr stCaseRow kResetCases[] = {
    {.iCase = 1, .wCode = 0x0210, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock},
};

}  // namespace

}  // namespace classic

// Uses the same result rule, kLinkOnly, that the functions above give their own readers, so
// table-driven and hand-written cases follow one rule.
int iExecRelatorio(int32_t iCase, const stParamRef& params, stReplyArea& reply) {
  return classic::iRunTable(classic::kReportCases, iCase, params, reply, 0,
                            classic::eResultRule::kLinkOnly);
}

// The single row maps every selector to word 0x0000, so the block's content has no influence on
// the command.
int iExecReset(int32_t iCase, const stParamRef& params, stReplyArea& reply) {
  return classic::iRunTable(classic::kResetCases, iCase, params, reply, 1,
                            classic::eResultRule::kLinkOnly);
}

}  // namespace norvane
