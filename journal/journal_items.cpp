// The current document's items and payments: appended in their slots, changed in place by
// discounts, surcharges and cancellations.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/library_log.h"
#include "frame/number_routines.h"
#include "journal/fiscal_journal.h"
#include "journal/journal_arithmetic.h"

namespace norvane {

namespace {

// The offset just past the last item slot. A write position that has reached it means the table is
// full.
constexpr int32_t kItemTableEnd =
    kJournalItemTableOffset + kJournalItemSlots * static_cast<int32_t>(kJournalItemSize);
// The same limit for the payments of one document.
constexpr int32_t kDocumentPaymentsEnd =
    kJournalPaymentTableOffset +
    kJournalDocumentPayments * static_cast<int32_t>(kJournalPaymentSize);
// iPow10 stays exact up to 10^9.
constexpr int kMaxRescale = 9;
constexpr char kOutOfRange[] = "valor fora do alcance de 64 bits";

// Lets the checks below treat a null text as an empty one.
const char* Text(const char* sz) { return sz != nullptr ? sz : ""; }

}  // namespace

// Reads the slot into stItem and tells whether it holds an item: a number inside the table and a
// description. Even when it returns false, stItem has been overwritten.
bool CFiscalJournal::bReadRecordedItem(int32_t iItem) {
  ReadItemSlot(iItem);
  return stItem.iNumber >= 1 && stItem.iNumber <= kJournalItemSlots && stItem.szDescription[0] != 0;
}

// Into the slot of the item's own number.
bool CFiscalJournal::bWriteCurrentItem() { return WriteItemSlot(stItem.iNumber); }

// Records an item at the write position. Number 0 stands for an item without one, which takes its
// number from its place in the table and its unit price as total. The return value is 0 even for a
// refused item; the refusal goes through RefuseRecord.
int CFiscalJournal::iAddItem(int32_t iItemNumber, const char* szCode, const char* szDescription,
                             int32_t iQuantity, const char* szUnit, int64_t llUnitPrice,
                             const char* szTax, char cRounding, char cQuantityDecimals,
                             char cPriceDecimals) {
  iOpenJournal();
  // Nothing is recorded unless the journal can take records and the item write position is usable.
  if (bBeginRecording() && bThroughCursor(m_bItemPosUsable)) {
    char szWhy[96] = "";
    // Stays the total of an item numbered 0; for the others bItemNetTotal replaces it.
    int64_t llTotal = llUnitPrice;
    // Checked before any slot is touched, because the number chooses where in the file the item is
    // written.
    if (iItemNumber < 0 || iItemNumber > kJournalItemSlots) {
      std::snprintf(szWhy, sizeof szWhy, "item %d fora da tabela de itens", iItemNumber);
    } else if (stAreas.iItemWritePos >= kItemTableEnd) {
      std::snprintf(szWhy, sizeof szWhy, "tabela de itens cheia");
    } else if (Text(szDescription)[0] == 0) {
      // An item slot without a description is free: the item would end its document there.
      std::snprintf(szWhy, sizeof szWhy, "item sem descri\xE7\xE3o");
    } else if (iItemNumber != 0 && !bItemNetTotal(iQuantity, llUnitPrice, cRounding,
                                                  cQuantityDecimals, cPriceDecimals, llTotal)) {
      std::snprintf(szWhy, sizeof szWhy, "total do item %s", kOutOfRange);
    }
    if (szWhy[0] != 0) {
      RefuseRecord(szWhy);
    } else {
      // Items must follow each other without a gap, so from the second on the item before is
      // looked up. One out of order is still recorded, but the day gets a mark, and iGenerateFiles
      // refuses a marked day.
      if (iItemNumber > 1) {
        ReadItemSlot(0);
        if (stItem.iNumber != iItemNumber - 1) {
          // The day's files are refused for it: said here, where it is found.
          LibraryLogf("Jornada: item %d gravado depois do item %d; dia marcado como inconsistente",
                      iItemNumber, stItem.iNumber);
          // A mark already there is kept, so the first cause found is the one told. It reaches the
          // file with the WriteHeader below.
          if (stHeader.iInconsistent == kMarkNone) stHeader.iInconsistent = kMarkRecordLost;
        }
      }
      stJournalItem& item = stItem;
      item = stJournalItem{};
      // The number comes from the distance to the start of the table: a write position two slots
      // past the start gives 2 + 1 = 3.
      item.iNumber = iItemNumber != 0 ? iItemNumber
                                      : (stAreas.iItemWritePos - kJournalItemTableOffset) /
                                                static_cast<int32_t>(kJournalItemSize) +
                                            1;
      CopyText(item.szCode, sizeof item.szCode, szCode);
      CopyText(item.szDescription, sizeof item.szDescription, szDescription);
      CopyText(item.szUnit, sizeof item.szUnit, szUnit);
      CopyText(item.szTax, sizeof item.szTax, szTax);
      item.iQuantity = iQuantity;
      item.llUnitPrice = llUnitPrice;
      item.llNetTotal = llTotal;
      item.cCancelled = 'N';
      item.cRounding = cRounding;
      item.cQuantityDecimals = cQuantityDecimals;
      item.cPriceDecimals = cPriceDecimals;
      WriteItemSlot(iItemNumber);
      // The position moves only after the slot is written, and the header keeps it for the next
      // call.
      stAreas.iItemWritePos += static_cast<int32_t>(kJournalItemSize);
      stHeader.iItemWritePos = stAreas.iItemWritePos;
      WriteHeader();
    }
  }
  CloseJournal();
  return 0;
}

// A positive amount lowers the net total; zero or less takes the recorded discount back by adding
// it to the net again. An item that is not in the table is refused.
int CFiscalJournal::iItemDiscount(int32_t iItem, int64_t llAmount, char cKind) {
  iOpenJournal();
  if (bBeginRecording()) {
    if (!bReadRecordedItem(iItem)) {
      char szWhy[64];
      std::snprintf(szWhy, sizeof szWhy, "desconto no item %d, que n\xE3o est\xE1 registrado",
                    iItem);
      RefuseRecord(szWhy);
    } else {
      stJournalItem& item = stItem;
      bool bFits;
      if (llAmount <= 0) {
        bFits = bAdd64(item.llNetTotal, item.llDiscount, item.llNetTotal);
        if (bFits) item.llDiscount = 0;
      } else {
        int64_t llDiscount = llAmount;
        // A percentage is in hundredths of a percent of the current net: 1000 on a net of 5000
        // gives 5000 * 1000 / 10000 = 500. If a step does not fit, the slot in the file is not
        // written, so the recorded item keeps its values.
        bFits = (cKind != '%' || bMulDiv64(item.llNetTotal, llAmount, 10000, llDiscount)) &&
                bSub64(item.llNetTotal, llDiscount, item.llNetTotal);
        if (bFits) item.llDiscount = llDiscount;
      }
      if (bFits) {
        bWriteCurrentItem();
      } else {
        RefuseRecord(kOutOfRange);
      }
    }
  }
  CloseJournal();
  return 0;
}

// Works as the discount does with the sign turned, except that cancelling does not erase the
// surcharge: it moves to llCancelledSurcharges, which the day's gross sum counts.
int CFiscalJournal::iItemSurcharge(int32_t iItem, int64_t llAmount, char cKind) {
  iOpenJournal();
  if (bBeginRecording()) {
    if (!bReadRecordedItem(iItem)) {
      char szWhy[64];
      std::snprintf(szWhy, sizeof szWhy, "acr\xE9scimo no item %d, que n\xE3o est\xE1 registrado",
                    iItem);
      RefuseRecord(szWhy);
    } else {
      stJournalItem& item = stItem;
      bool bFits;
      if (llAmount <= 0) {
        // Both results are worked out aside first, so the item takes them together or not at all.
        int64_t llTotal = 0;
        int64_t llCancelled = 0;
        bFits = bSub64(item.llNetTotal, item.llSurcharge, llTotal) &&
                bAdd64(item.llCancelledSurcharges, item.llSurcharge, llCancelled);
        if (bFits) {
          item.llNetTotal = llTotal;
          item.llCancelledSurcharges = llCancelled;
          item.llSurcharge = 0;
        }
      } else {
        int64_t llSurcharge = llAmount;
        // Of the net before the surcharge: 250, that is 2.50%, on 8000 gives 200 and a net of
        // 8200.
        bFits = (cKind != '%' || bMulDiv64(item.llNetTotal, llAmount, 10000, llSurcharge)) &&
                bAdd64(item.llNetTotal, llSurcharge, item.llNetTotal);
        if (bFits) item.llSurcharge = llSurcharge;
      }
      if (bFits) {
        bWriteCurrentItem();
      } else {
        RefuseRecord(kOutOfRange);
      }
    }
  }
  CloseJournal();
  return 0;
}

// Cancels the whole item ('S') or part of it ('P'). iDecimals tells how many decimals iQuantity
// has, which may differ from those the item was recorded with.
int CFiscalJournal::iCancelItem(int32_t iItem, int32_t iQuantity, int32_t iDecimals) {
  iOpenJournal();
  if (bBeginRecording()) {
    char szWhy[80] = "";
    // Bound to the member before the read, so it shows the slot as soon as bReadRecordedItem has
    // loaded it.
    stJournalItem& item = stItem;
    if (!bReadRecordedItem(iItem)) {
      std::snprintf(szWhy, sizeof szWhy, "cancelamento do item %d, que n\xE3o est\xE1 registrado",
                    iItem);
    } else if (iQuantity <= 0 || item.iQuantity == 0) {
      // The whole item; one recorded without a quantity (a non-fiscal item) has no part.
      item.cCancelled = 'S';
    } else {
      // Brings the quantity to the item's own decimals. 1500 with three, for an item with two, has
      // a shift of 1 and becomes 150; 150 with two, for an item with three, becomes 1500. Digits
      // beyond the item's decimals are cut off.
      const int iShift = iDecimals - (item.cQuantityDecimals - '0');
      int64_t llQuantity = iQuantity;
      if (std::abs(iShift) > kMaxRescale) {
        std::snprintf(szWhy, sizeof szWhy, "quantidade cancelada com %d casas decimais a mais",
                      iShift);
      } else if (iShift > 0) {
        llQuantity /= iPow10(iShift);
      } else if (iShift < 0) {
        llQuantity *= iPow10(-iShift);
      }
      int64_t llCancelled = 0;
      int64_t llValue = 0;
      int64_t llTotal = 0;
      // The quantity must fit the 32-bit field and each amount 64 bits. The results wait in local
      // variables, so a refusal leaves the item unchanged.
      if (szWhy[0] == 0 && (llQuantity > INT32_MAX ||
                            !bMulDiv64(llQuantity, item.llNetTotal, item.iQuantity, llCancelled) ||
                            !bAdd64(item.llCancelledValue, llCancelled, llValue) ||
                            !bSub64(item.llNetTotal, llCancelled, llTotal))) {
        std::snprintf(szWhy, sizeof szWhy, "cancelamento parcial %s", kOutOfRange);
      }
      if (szWhy[0] == 0) {
        item.iCancelledQuantity = static_cast<int32_t>(llQuantity);
        item.llCancelledValue = llValue;
        item.llNetTotal = llTotal;
        item.cCancelled = 'P';
      }
    }
    if (szWhy[0] != 0) {
      RefuseRecord(szWhy);
    } else {
      bWriteCurrentItem();
    }
  }
  CloseJournal();
  return 0;
}

// Appends a payment to the current document and moves the write position. As with items, a refusal
// is recorded and the return value is still 0.
int CFiscalJournal::iAddPayment(const char* szName, int64_t llAmount) {
  iOpenJournal();
  if (bBeginRecording() && bThroughCursor(m_bPaymentPosUsable)) {
    // The document's payments have a fixed number of slots; one more would run into whatever
    // follows them in the file.
    if (stAreas.iPaymentWritePos >= kDocumentPaymentsEnd) {
      RefuseRecord("mais de 20 pagamentos no documento");
    } else if (Text(szName)[0] == 0) {
      // The name comes from the printer's table; a slot without one is free and would end the
      // document's list.
      RefuseRecord("forma de pagamento fora da tabela da impressora");
    } else {
      stPayment = stJournalPayment{};
      CopyText(stPayment.szName, sizeof stPayment.szName, szName);
      stPayment.llAmount = llAmount;
      stPayment.cCancelled = 'N';
      WritePaymentSlot();
      stAreas.iPaymentWritePos += static_cast<int32_t>(kJournalPaymentSize);
      stHeader.iPaymentWritePos = stAreas.iPaymentWritePos;
      WriteHeader();
    }
  }
  CloseJournal();
  return 0;
}

// Marks the first payment with this name whose amount covers the cancelled one: 'S' when they are
// equal, 'P' when less is cancelled. With 10000 paid, cancelling 4000 gives 'P'. If none matches,
// nothing is written.
int CFiscalJournal::iCancelPayment(const char* szName, int64_t llAmount) {
  iOpenJournal();
  if (bBeginRecording()) {
    // Compares only as many characters as a slot can hold, so a longer name still finds the
    // payment stored with its beginning.
    const size_t nNameWidth = sizeof stPayment.szName - 1;
    ReadFirstPayment();
    for (bool bSlot = stPayment.szName[0] != 0; bSlot; bSlot = bReadNextPayment()) {
      if (std::strncmp(stPayment.szName, Text(szName), nNameWidth) != 0 ||
          stPayment.llAmount < llAmount) {
        continue;
      }
      // The read position already stands behind the slot just read, so the slot begins one payment
      // size earlier. The record is rewritten there in place, and the write position does not
      // move.
      const int32_t iOffset = stAreas.iPaymentReadPos - static_cast<int32_t>(kJournalPaymentSize);
      stPayment.cCancelled = stPayment.llAmount == llAmount ? 'S' : 'P';
      if (!bAdd64(stPayment.llCancelledAmount, llAmount, stPayment.llCancelledAmount)) {
        RefuseRecord(kOutOfRange);
        break;
      }
      uint8_t ab[kJournalPaymentSize];
      EncodeJournalPayment(stPayment, ab);
      bWriteAt(static_cast<uint64_t>(iOffset), ab, sizeof ab);
      break;
    }
  }
  CloseJournal();
  return 0;
}

// Sums the net of the open document's items and gives the number of the last one. It works on the
// working journal only; on a return of 1 neither output is set.
int CFiscalJournal::iReadOpenItems(int64_t* pllTotal, int32_t* piLastItem) {
  iOpenJournal();
  // Taken before CloseJournal, which ends the open state that the mode describes.
  const bool bRead = m_eMode == eOpenMode::kWorking;
  int64_t llTotal = 0;
  int32_t iLast = 0;
  bool bFits = true;
  if (bRead) {
    ReadHeader();
    stAreas.iItemWritePos = stHeader.iItemWritePos;
    // Ends at the first free slot, which is why an item without a description must never be
    // recorded.
    for (int32_t iSlot = 1; iSlot <= kJournalItemSlots && bReadRecordedItem(iSlot); ++iSlot) {
      iLast = stItem.iNumber;
      // Items cancelled whole are left out of the sum but still count for the last number. Those
      // cancelled in part are in it with their reduced net.
      if (stItem.cCancelled != 'S') bFits = bFits && bAdd64(llTotal, stItem.llNetTotal, llTotal);
    }
  }
  CloseJournal();
  if (!bRead || !bFits) return 1;
  *pllTotal = llTotal;
  *piLastItem = iLast;
  return 0;
}

// Looks an item up by its recorded number, not by its slot. It returns 1 and leaves the output
// alone when there is no such item or the journal is not the working one. The net is given as
// stored, also for an item marked 'S'.
int CFiscalJournal::iReadItemNet(int32_t iItem, int64_t* pllNet) {
  iOpenJournal();
  bool bFound = false;
  if (m_eMode == eOpenMode::kWorking) {
    ReadHeader();
    stAreas.iItemWritePos = stHeader.iItemWritePos;
    for (int32_t iSlot = 1; iSlot <= kJournalItemSlots && bReadRecordedItem(iSlot); ++iSlot) {
      if (stItem.iNumber != iItem) continue;
      *pllNet = stItem.llNetTotal;
      bFound = true;
      break;
    }
  }
  CloseJournal();
  return bFound ? 0 : 1;
}

}  // namespace norvane
