// The readers of the journal: the record area walked record by record, the current
// document's payment slots, the keyed-total tables, and the records that a flush of the
// current document appends (which the walk of a saved journal shows in place of a flush).
#include <algorithm>
#include <cstring>

#include "journal/fiscal_journal.h"

namespace norvane {

namespace {

constexpr char kNoBuyerId[] = "00000000000000";
// The walk reads the file's part of the record area this much at a time.
constexpr int64_t kWalkWindowSize = 64 * 1024;
// One past the last payment slot; bReadNextPayment checks its position against it.
constexpr int32_t kPaymentTableEnd =
    kJournalPaymentTableOffset + kJournalPaymentSlots * static_cast<int32_t>(kJournalPaymentSize);

}  // namespace

// ---- The flush's records ----

bool CFiscalJournal::bComposeFlush(std::string& sRecords) {
  // The result is the document record, then its items, then its payments, each behind a tag byte.
  // It is empty, with false returned, when the current document has no COO. ReadDocument refreshes
  // stDocument on the way.
  sRecords.clear();
  ReadDocument();
  if (stDocument.iCoo == 0) return false;
  // The buyer is blanked in a copy, so stDocument keeps what was read.
  stJournalDocument record = stDocument;
  // A CCF other than 0 makes the document fiscal, which selects the tags: 'M' with 'A' items,
  // otherwise 'S' with 'P' items.
  const bool bFiscal = record.iCcf != 0;
  // A buyer given for another document, none, or (mode 3) kept off a non-fiscal document.
  if (record.iBuyerCoo != record.iCoo || record.iBuyerMode == 1 ||
      (!bFiscal && record.iBuyerMode == 3)) {
    std::memset(record.szBuyerName, 0, sizeof record.szBuyerName);
    CopyText(record.szBuyerId, sizeof record.szBuyerId, kNoBuyerId);
  }
  uint8_t abDocument[kJournalDocumentSize];
  EncodeJournalDocument(record, abDocument);
  sRecords += bFiscal ? 'M' : 'S';
  sRecords.append(reinterpret_cast<const char*>(abDocument), sizeof abDocument);

  const char cItemTag = bFiscal ? 'A' : 'P';
  // Items fill the table from slot 0 without gaps, so the first slot with an empty description, or
  // one that cannot be read, ends the list. The bytes are appended as stored, without decoding.
  for (int32_t iSlot = 0; iSlot < kJournalItemSlots; ++iSlot) {
    uint8_t ab[kJournalItemSize];
    if (!bReadAt(kJournalItemTableOffset + static_cast<uint64_t>(iSlot) * kJournalItemSize, ab,
                 sizeof ab) ||
        ab[kJournalItemDescriptionOffset] == 0) {
      break;
    }
    sRecords += cItemTag;
    sRecords.append(reinterpret_cast<const char*>(ab), sizeof ab);
  }
  // The payments follow the same rule, with the first byte of the slot deciding whether it is
  // used.
  for (int32_t iSlot = 0; iSlot < kJournalDocumentPayments; ++iSlot) {
    uint8_t ab[kJournalPaymentSize];
    if (!bReadAt(kJournalPaymentTableOffset + static_cast<uint64_t>(iSlot) * kJournalPaymentSize,
                 ab, sizeof ab) ||
        ab[0] == 0) {
      break;
    }
    sRecords += 'L';
    sRecords.append(reinterpret_cast<const char*>(ab), sizeof ab);
  }
  return true;
}

// ---- Record area ----

bool CFiscalJournal::bReadView(int64_t llOffset, void* pData, size_t nSize) {
  // Offsets run on from the file into the composed tail: below m_llWalkLimit they are file
  // positions, from there on positions in m_sWalkTail. With a limit of 5000 and a tail of 300
  // bytes, offset 5000 is the tail's first byte and a read may end at 5300 at most.
  const int64_t llEnd = llOffset + static_cast<int64_t>(nSize);
  if (llEnd <= m_llWalkLimit) {
    // Through a window of the file's part: a walk reads every record, two reads each.
    const int64_t llWindowEnd = m_llWindowStart + static_cast<int64_t>(m_sWindow.size());
    if (m_llWindowStart < 0 || llOffset < m_llWindowStart || llEnd > llWindowEnd) {
      // The window is 64 KiB or whatever remains before the limit, and at least the size asked
      // for. With 10000 bytes left before the limit, 10000 are read.
      const size_t nWindow = static_cast<size_t>(
          std::max<int64_t>(static_cast<int64_t>(nSize),
                            std::min<int64_t>(kWalkWindowSize, m_llWalkLimit - llOffset)));
      m_sWindow.resize(nWindow);
      m_llWindowStart = llOffset;
      if (!bReadAt(static_cast<uint64_t>(llOffset), m_sWindow.data(), nWindow)) {
        // Size and start of the window are already set at this point; without the drop, the next
        // call would take the unfilled buffer for file contents.
        DropWalkWindow();
        return false;
      }
    }
    std::memcpy(pData, m_sWindow.data() + (llOffset - m_llWindowStart), nSize);
    return true;
  }
  // A range that begins in the file's part and ends in the tail is refused, as is one that ends
  // past the tail.
  if (llOffset < m_llWalkLimit ||
      llEnd - m_llWalkLimit > static_cast<int64_t>(m_sWalkTail.size())) {
    return false;
  }
  std::memcpy(pData, m_sWalkTail.data() + (llOffset - m_llWalkLimit), nSize);
  return true;
}

// Starts a walk and returns its first record's tag. It sets the limit, tail and position that
// iNextRecord relies on, so it has to come first.
int CFiscalJournal::iFirstRecord() {
  iOpenJournal();
  ReadHeader();
  stAreas.iRecordAreaEnd = stHeader.iRecordAreaEnd;
  stAreas.iRecordScanPos = kJournalRecordAreaOffset;
  // The window may hold bytes from an earlier walk that have been overwritten since.
  DropWalkWindow();
  m_sWalkTail.clear();
  m_llWalkLimit = kJournalRecordAreaOffset;
  if (m_eMode != eOpenMode::kNone) {
    const int64_t llSize = static_cast<int64_t>(qwJournalSize());
    const int64_t llEnd = stHeader.iRecordAreaEnd;
    // The header's end is cut to the file size and then raised to at least the start of the area.
    // A header end of 9000 in a file of 8000 bytes gives 8000; an end before the area gives an
    // empty walk.
    m_llWalkLimit = std::max<int64_t>(kJournalRecordAreaOffset, std::min(llEnd, llSize));
    // A saved journal keeps its current document: the walk ends with it as a flush at the
    // record-area end would have written it.
    if (m_eMode == eOpenMode::kReadOnly && m_bFlushedSaved &&
        bRecordAreaEndInside(llEnd, llSize)) {
      bComposeFlush(m_sWalkTail);
    }
  }
  int iTag = iNextRecord();
  CloseJournal();
  return iTag;
}

// Returns the tag of the record at the scan position, with its contents decoded into the member
// for that tag, or 0 when there is none. A later record of the same kind overwrites that member,
// so callers must use or copy it before going on.
int CFiscalJournal::iNextRecord() {
  iOpenJournal();
  int iTag = 0;
  const int64_t llPos = stAreas.iRecordScanPos;
  // A record lies wholly in the file's part or wholly in the flushed document's.
  const int64_t llPartEnd = llPos < m_llWalkLimit
                                ? m_llWalkLimit
                                : m_llWalkLimit + static_cast<int64_t>(m_sWalkTail.size());
  uint8_t bTag = 0;
  if (m_eMode != eOpenMode::kNone && llPos >= kJournalRecordAreaOffset && llPos < llPartEnd &&
      bReadView(llPos, &bTag, 1) && bTag != 0) {
    const size_t nBody = JournalRecordBodySize(bTag);
    uint8_t abBody[kJournalDocumentSize];
    // A tag without a body size is stepped over as a single byte and still returned; cTag and the
    // decoded members keep their earlier values.
    if (nBody == 0) {
      stAreas.iRecordScanPos = static_cast<int32_t>(llPos + 1);
      iTag = bTag;
    } else if (llPos + 1 + static_cast<int64_t>(nBody) <= llPartEnd &&
               bReadView(llPos + 1, abBody, nBody)) {
      switch (bTag) {
        case 'M':
        case 'S':
          DecodeJournalDocument(abBody, stDocument);
          break;
        case 'A':
        case 'P':
          DecodeJournalItem(abBody, stItem);
          break;
        case 'L':
          DecodeJournalPayment(abBody, stPayment);
          break;
        case 'T':
          DecodeJournalTotaliser(abBody, stTotaliser);
          break;
        case 'E':
          DecodeJournalKeyedTotal(abBody, stNonFiscalTotal);
          break;
        case 'U':
          DecodeJournalKeyedTotal(abBody, stPaymentMeansTotal);
          break;
      }
      cTag = static_cast<char>(bTag);
      // The position moves only once the whole body has been read. A record cut short by the end
      // of its part yields 0 and leaves the position on its tag.
      stAreas.iRecordScanPos = static_cast<int32_t>(llPos + 1 + static_cast<int64_t>(nBody));
      iTag = bTag;
    }
  }
  CloseJournal();
  return iTag;
}

// ---- Payment slots ----

void CFiscalJournal::ReadFirstPayment() {
  stAreas.iPaymentReadPos = kJournalPaymentTableOffset;
  bReadNextPayment();
}

bool CFiscalJournal::bReadNextPayment() {
  // Cleared first, so the end of the table or a failed read leaves an empty payment instead of the
  // previous one.
  stPayment = stJournalPayment{};
  const int32_t iPos = stAreas.iPaymentReadPos;
  if (iPos < kJournalPaymentTableOffset ||
      iPos > kPaymentTableEnd - static_cast<int32_t>(kJournalPaymentSize)) {
    return false;
  }
  iOpenJournal();
  uint8_t ab[kJournalPaymentSize];
  if (bReadAt(static_cast<uint64_t>(iPos), ab, sizeof ab)) DecodeJournalPayment(ab, stPayment);
  CloseJournal();
  // The position advances even past an empty or unreadable slot, so a caller that ignores the
  // result still reaches the end of the table.
  stAreas.iPaymentReadPos = iPos + static_cast<int32_t>(kJournalPaymentSize);
  return stPayment.szName[0] != 0;
}

// ---- Keyed-total tables ----

int CFiscalJournal::iNextKeyedTotal(char cKeyTag, int32_t& iCursor, int32_t iTableEnd,
                                    stJournalKeyedTotal& total) {
  // The table's start is worked out backwards from its end, kJournalKeyedSlots slots earlier. A
  // cursor outside that range, or with less than a whole slot left, yields 0.
  if (iCursor < iTableEnd - kJournalKeyedSlots * static_cast<int32_t>(kJournalKeyedSlotSize) ||
      iCursor > iTableEnd - static_cast<int32_t>(kJournalKeyedSlotSize)) {
    return 0;
  }
  iOpenJournal();
  int iTag = 0;
  uint8_t ab[kJournalKeyedSlotSize];
  // A slot with another first byte ends the listing, and the cursor stays on it. UpsertKeyedTotal
  // depends on this to find where a new total goes.
  if (bReadAt(static_cast<uint64_t>(iCursor), ab, sizeof ab) && ab[0] == cKeyTag) {
    DecodeJournalKeyedTotal(ab + 1, total);
    iCursor += static_cast<int32_t>(kJournalKeyedSlotSize);
    iTag = cKeyTag;
  }
  CloseJournal();
  return iTag;
}

int CFiscalJournal::iFirstNonFiscalTotal() {
  stAreas.iNonFiscalCursor = kJournalNonFiscalTableOffset;
  return iNextNonFiscalTotal();
}

// UpsertNonFiscalTotal moves the same cursor, so an update made between two calls changes which
// total comes next.
int CFiscalJournal::iNextNonFiscalTotal() {
  return iNextKeyedTotal('E', stAreas.iNonFiscalCursor, kJournalPaymentMeansTableOffset,
                         stNonFiscalTotal);
}

int CFiscalJournal::iFirstPaymentTotal() {
  stAreas.iPaymentMeansCursor = kJournalPaymentMeansTableOffset;
  return iNextPaymentTotal();
}

// Shares its cursor and record with UpsertPaymentTotal; restart from iFirstPaymentTotal after an
// update.
int CFiscalJournal::iNextPaymentTotal() {
  return iNextKeyedTotal('U', stAreas.iPaymentMeansCursor, kJournalRecordAreaOffset,
                         stPaymentMeansTotal);
}

}  // namespace norvane
