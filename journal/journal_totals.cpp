// The day's other documents as totaliser records, and the Z reduction's totals by non-fiscal
// totaliser and by payment means in their keyed tables.
#include <cstring>

#include "journal/fiscal_journal.h"

namespace norvane {

namespace {

// Turns a null name into an empty string, so the string comparisons below never receive a null
// pointer.
const char* Text(const char* sz) { return sz != nullptr ? sz : ""; }

// Two keyed totals count as the same name when their first 15 characters agree; a difference after
// the 15th does not open a new slot.
constexpr size_t kKeyedNameWidth = 15;

}  // namespace

int CFiscalJournal::iWriteTotaliser(const int32_t (&aiNumbers)[5], const char* szName,
                                    const char* szYYYYMMDD, const char* szHHMMSS) {
  iOpenJournal();
  if (bBeginRecording()) {
    const char* szDenomination = Text(szName);
    // Only the first two characters are compared, so any name that begins with "NC" marks the
    // cancellation.
    if (std::strncmp(szDenomination, "NC", 2) == 0) iMarkCancelled();
    // The day keeps one "RZ" record, brought up to date by every later one.
    int64_t llInPlace = -1;
    if (std::strcmp(szDenomination, "RZ") == 0) {
      // The walk decodes each 'T' record into stTotaliser, the same member the new record is built
      // in, so the search has to finish before the member is filled.
      for (int iTag = iFirstRecord(); iTag != 0; iTag = iNextRecord()) {
        if (iTag == 'T' && std::strncmp(stTotaliser.szName, "RZ", 2) == 0) {
          // After a match the scan position stands just past the record's body. With the tag at
          // 5000 the body starts at 5001, and taking the body size off the position gives 5001
          // again.
          llInPlace = stAreas.iRecordScanPos - static_cast<int64_t>(kJournalTotaliserSize);
          break;
        }
      }
    }
    stJournalTotaliser& totaliser = stTotaliser;
    totaliser = stJournalTotaliser{};
    totaliser.iCoo = aiNumbers[0];
    totaliser.iGnf = aiNumbers[1];
    totaliser.iGrg = aiNumbers[2];
    totaliser.iCdc = aiNumbers[3];
    totaliser.iCrz = aiNumbers[4];
    CopyText(totaliser.szName, sizeof totaliser.szName, szName);
    CopyText(totaliser.szDate, sizeof totaliser.szDate, szYYYYMMDD);
    CopyText(totaliser.szTime, sizeof totaliser.szTime, szHHMMSS);
    uint8_t abRecord[1 + kJournalTotaliserSize] = {'T'};
    EncodeJournalTotaliser(totaliser, abRecord + 1);
    if (llInPlace >= 0) {
      // Only the body is rewritten; the tag before it and the end of the record area stay as they
      // are.
      bWriteAt(static_cast<uint64_t>(llInPlace), abRecord + 1, kJournalTotaliserSize);
    } else if (bThroughCursor(m_bEndUsable)) {
      // The sum is made in 64 bits so that an end beyond the int32_t range is noticed before it is
      // narrowed.
      const int64_t llNewEnd = static_cast<int64_t>(stAreas.iRecordAreaEnd) + sizeof abRecord;
      if (llNewEnd > INT32_MAX) {
        RefuseRecord("totalizador n\xE3o cabe na \xE1rea de registros");
      } else {
        // The record goes in at the old end first, and the header moves the end past it
        // afterwards, so the stored end does not cover bytes still to be written.
        bWriteAt(static_cast<uint64_t>(stAreas.iRecordAreaEnd), abRecord, sizeof abRecord);
        stAreas.iRecordAreaEnd = static_cast<int32_t>(llNewEnd);
        // The header is read again so that WriteHeader changes the area end and puts the other
        // fields back as stored.
        ReadHeader();
        stHeader.iRecordAreaEnd = stAreas.iRecordAreaEnd;
        WriteHeader();
      }
    }
  }
  CloseJournal();
  return 0;
}

// Updates the slot that has the name, or fills the slot where the search stopped. iCursor and
// total are the object's own reading cursor and record, so a call disturbs a listing of the same
// table in progress.
void CFiscalJournal::UpsertKeyedTotal(char cKeyTag, int32_t iTable, int32_t iTableEnd,
                                      int32_t& iCursor, stJournalKeyedTotal& total, int32_t iCrz,
                                      const char* szName, int64_t llValue) {
  iOpenJournal();
  if (bBeginRecording()) {
    int64_t llMatch = -1;
    iCursor = iTable;
    // The search ends at the first slot without the tag and leaves iCursor on it, which makes it
    // the slot for a new name.
    while (iNextKeyedTotal(cKeyTag, iCursor, iTableEnd, total) != 0) {
      if (std::strncmp(total.szName, Text(szName), kKeyedNameWidth) == 0) {
        // The cursor is already past the matching slot; going back by the body size lands just
        // after its tag byte.
        llMatch = iCursor - static_cast<int64_t>(kJournalKeyedTotalSize);
        break;
      }
    }
    total = stJournalKeyedTotal{};
    total.iCrz = iCrz;
    CopyText(total.szName, sizeof total.szName, szName);
    total.llValue = llValue;
    uint8_t abSlot[kJournalKeyedSlotSize] = {static_cast<uint8_t>(cKeyTag)};
    EncodeJournalKeyedTotal(total, abSlot + 1);
    if (llMatch >= 0) {
      bWriteAt(static_cast<uint64_t>(llMatch), abSlot + 1, kJournalKeyedTotalSize);
    } else if (iCursor > iTableEnd - static_cast<int32_t>(kJournalKeyedSlotSize)) {
      // Reached when the cursor has passed the last slot start, so no slot is left for a new name.
      RefuseRecord(cKeyTag == 'E' ? "tabela de totalizadores n\xE3o fiscais cheia"
                                  : "tabela de totais por meio de pagamento cheia");
    } else {
      // Tag and body go out in one write, since the tag is what makes the slot count as used.
      bWriteAt(static_cast<uint64_t>(iCursor), abSlot, sizeof abSlot);
    }
  }
  CloseJournal();
}

void CFiscalJournal::UpsertNonFiscalTotal(int32_t iCrz, const char* szName, int64_t llValue) {
  // The non-fiscal table has no end constant of its own: it stops where the payment-means table
  // begins.
  UpsertKeyedTotal('E', kJournalNonFiscalTableOffset, kJournalPaymentMeansTableOffset,
                   stAreas.iNonFiscalCursor, stNonFiscalTotal, iCrz, szName, llValue);
}

void CFiscalJournal::UpsertPaymentTotal(int32_t iCrz, const char* szName, int64_t llValue) {
  UpsertKeyedTotal('U', kJournalPaymentMeansTableOffset, kJournalRecordAreaOffset,
                   stAreas.iPaymentMeansCursor, stPaymentMeansTotal, iCrz, szName, llValue);
}

}  // namespace norvane
