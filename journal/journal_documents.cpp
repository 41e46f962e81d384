// The current document: opening and flushing it, its buyers, subtotal, net total, subtotal
// discount and surcharge, cancellation and the identity check against the printer's counters.
#include <cstdio>
#include <cstring>

#include "frame/library_log.h"
#include "frame/text_routines.h"
#include "journal/fiscal_journal.h"
#include "journal/journal_arithmetic.h"

namespace norvane {

namespace {

constexpr char kNoBuyerId[] = "00000000000000";
constexpr size_t kBuyerIdDigits = 14;
// Characters of a CPF or CNPJ text that are looked at.
constexpr size_t kBuyerNumberCut = 20;
// The current buyer's name keeps its terminator inside its 40 bytes.
constexpr size_t kBuyerNameField = 40;

// The CPF or CNPJ as 14 digits, from the digits of the text's first 20 characters; a number
// that needs more than 14 digits does not fit the field and is not kept.
void FormatBuyerId(char (&szId)[16], const char* szNumber) {
  CopyText(szId, sizeof szId, kNoBuyerId);
  if (szNumber == nullptr) return;
  char szDigits[kBuyerNumberCut + 1];
  CopyText(szDigits, sizeof szDigits, szNumber);
  vKeepDigits(szDigits);
  const char* pc = szDigits;
  while (*pc == '0') ++pc;
  const size_t n = std::strlen(pc);
  if (n > kBuyerIdDigits) {
    LibraryLogf("Jornada: CPF/CNPJ do comprador com mais de %zu d\xEDgitos; gravado como %s",
                kBuyerIdDigits, kNoBuyerId);
    return;
  }
  std::memcpy(szId + kBuyerIdDigits - n, pc, n);
}

void ClearBuyer(stJournalDocument& document) {
  std::memset(document.szBuyerName, 0, sizeof document.szBuyerName);
  CopyText(document.szBuyerId, sizeof document.szBuyerId, kNoBuyerId);
  document.iBuyerCoo = 0;
  document.iBuyerMode = 1;
}

// A cleared document whose current buyer is the given document's pending buyer.
stJournalDocument WithPendingAsBuyer(const stJournalDocument& document) {
  stJournalDocument next{};
  CopyText(next.szBuyerName, kBuyerNameField, document.szPendingName);
  CopyText(next.szBuyerId, sizeof next.szBuyerId, document.szPendingId);
  next.iBuyerCoo = document.iPendingCoo;
  next.iBuyerMode = document.iPendingMode;
  return next;
}

}  // namespace

// ---- Opening and flushing ----

bool CFiscalJournal::bFlushCurrent() {
  std::string sRecords;
  if (!bComposeFlush(sRecords)) {
    // No document open: the pending buyer is the next document's buyer (memory only). Items or
    // payments left without a document (opened without its COO, which never came) would join
    // the next one: they go, and the day is marked.
    uint8_t bItem = 0;
    uint8_t bPayment = 0;
    bReadAt(kJournalItemTableOffset + kJournalItemDescriptionOffset, &bItem, 1);
    bReadAt(kJournalPaymentTableOffset, &bPayment, 1);
    if (bItem != 0 || bPayment != 0) {
      RefuseRecord("itens ou pagamentos de um documento sem COO", kMarkTicketNumbers);
      ClearDocumentTables();
      WriteHeader();
    }
    stDocument = WithPendingAsBuyer(stDocument);
    return true;
  }
  // A fiscal coupon whose date never came cannot go into a file as one.
  if (stDocument.iCcf != 0 && stDocument.szDate[0] == 0) {
    RefuseRecord("cupom fiscal sem data", kMarkTicketDate);
  }
  if (!bThroughCursor(m_bEndUsable)) return false;
  const int64_t llNewEnd =
      static_cast<int64_t>(stAreas.iRecordAreaEnd) + static_cast<int64_t>(sRecords.size());
  if (llNewEnd > INT32_MAX) {
    RefuseRecord("documento n\xE3o cabe na \xE1rea de registros");
    return false;
  }
  // bComposeFlush left the document as it was read in the image.
  const stJournalDocument flushed = stDocument;
  bWriteAt(static_cast<uint64_t>(stAreas.iRecordAreaEnd), sRecords.data(), sRecords.size());
  stDocument = WithPendingAsBuyer(flushed);
  WriteDocument();

  stAreas.iRecordAreaEnd = static_cast<int32_t>(llNewEnd);
  stHeader.iRecordAreaEnd = stAreas.iRecordAreaEnd;
  ClearDocumentTables();
  WriteHeader();
  return true;
}

void CFiscalJournal::ClearDocumentTables() {
  static const uint8_t kZeros[kJournalItemSize] = {};
  for (int32_t iSlot = 0; iSlot < kJournalItemSlots; ++iSlot) {
    const uint64_t qwOffset =
        kJournalItemTableOffset + static_cast<uint64_t>(iSlot) * kJournalItemSize;
    uint8_t bFirst = 0;
    bReadAt(qwOffset + kJournalItemDescriptionOffset, &bFirst, 1);
    if (bFirst == 0) break;
    bWriteAt(qwOffset, kZeros, kJournalItemSize);
  }
  for (int32_t iSlot = 0; iSlot < kJournalDocumentPayments; ++iSlot) {
    const uint64_t qwOffset =
        kJournalPaymentTableOffset + static_cast<uint64_t>(iSlot) * kJournalPaymentSize;
    uint8_t bFirst = 0;
    bReadAt(qwOffset, &bFirst, 1);
    if (bFirst == 0) break;
    bWriteAt(qwOffset, kZeros, kJournalPaymentSize);
  }
  stAreas.iItemWritePos = kJournalItemTableOffset;
  stAreas.iPaymentWritePos = kJournalPaymentTableOffset;
  stHeader.iItemWritePos = stAreas.iItemWritePos;
  stHeader.iPaymentWritePos = stAreas.iPaymentWritePos;
  m_bItemPosUsable = m_bPaymentPosUsable = true;
}

int CFiscalJournal::iFlushDocument() {
  iOpenJournal();
  if (m_eMode == eOpenMode::kReadOnly) {
    m_bFlushedSaved = true;
  } else if (bBeginRecording()) {
    bFlushCurrent();
  }
  CloseJournal();
  return 0;
}

int CFiscalJournal::iOpenDocument(int32_t iCoo, int32_t iCcf, int32_t iGnf,
                                  const char* szYYYYMMDD) {
  iOpenJournal();
  if (bBeginRecording() && bFlushCurrent()) {
    const stJournalDocument kept = stDocument;
    stDocument = stJournalDocument{};
    stDocument.iCoo = iCoo;
    stDocument.iCcf = iCcf;
    stDocument.iGnf = iGnf;
    stDocument.cCancelled = 'N';
    stDocument.cDiscountKind = ' ';
    stDocument.cSurchargeKind = ' ';
    stDocument.cOrder = ' ';
    CopyText(stDocument.szDate, sizeof stDocument.szDate, szYYYYMMDD);
    std::memcpy(stDocument.szBuyerName, kept.szBuyerName, sizeof kept.szBuyerName);
    std::memcpy(stDocument.szBuyerId, kept.szBuyerId, sizeof kept.szBuyerId);
    stDocument.iBuyerCoo = kept.iBuyerCoo;
    stDocument.iBuyerMode = kept.iBuyerMode;
    WriteDocument();
  }
  CloseJournal();
  return 0;
}

// ---- Values of the document ----

int CFiscalJournal::iSetDocSubtotal(int64_t llAmount) {
  iOpenJournal();
  if (bBeginRecording()) {
    ReadDocument();
    if (stDocument.llSubtotal == 0) {
      stDocument.llSubtotal = llAmount;
      WriteDocument();
    }
  }
  CloseJournal();
  return 0;
}

int CFiscalJournal::iSetDocFinalValue(int64_t llAmount) {
  iOpenJournal();
  if (bBeginRecording()) {
    ReadDocument();
    if (stDocument.llNetTotal == 0) {
      stDocument.llNetTotal = llAmount;
      WriteDocument();
    }
  }
  CloseJournal();
  return 0;
}

int CFiscalJournal::iSetConsumer(const char* szName, const char* szNumber, int32_t iCoo,
                                 int32_t iMode) {
  iOpenJournal();
  if (bBeginRecording()) {
    ReadDocument();
    if (iMode != 1 && iMode != 4) {
      CopyText(stDocument.szBuyerName, kBuyerNameField, szName);
      FormatBuyerId(stDocument.szBuyerId, szNumber);
      stDocument.iBuyerCoo = iCoo;
      stDocument.iBuyerMode = iMode;
      WriteDocument();
    } else if (iMode == 1 || stDocument.iBuyerMode == 3) {
      ClearBuyer(stDocument);
      WriteDocument();
    }
  }
  CloseJournal();
  return 0;
}

int CFiscalJournal::iSetConsumer2(const char* szName, const char* szNumber, int32_t iCoo,
                                  int32_t iMode) {
  iOpenJournal();
  if (bBeginRecording()) {
    ReadDocument();
    if (iMode == 1) {
      std::memset(stDocument.szPendingName, 0, sizeof stDocument.szPendingName);
      CopyText(stDocument.szPendingId, sizeof stDocument.szPendingId, kNoBuyerId);
      stDocument.iPendingCoo = 0;
      stDocument.iPendingMode = 1;
    } else {
      CopyText(stDocument.szPendingName, sizeof stDocument.szPendingName, szName);
      FormatBuyerId(stDocument.szPendingId, szNumber);
      stDocument.iPendingCoo = iCoo;
      stDocument.iPendingMode = iMode;
    }
    WriteDocument();
  }
  CloseJournal();
  return 0;
}

namespace {

// The adjustment a cancellation leaves keeps the value it was given: one given after the
// cancelled one was of a subtotal that the cancelled one had moved, so a percentage becomes
// that value. The order then names the adjustment left, which a new one is given after.
// False, the document untouched, when a figure does not fit 64 bits.
bool bCancelSubtotalAdjustment(stJournalDocument& document, bool bSurcharge) {
  stJournalDocument doc = document;
  stSubtotalAdjustments values;
  if (!bSubtotalAdjustments(doc, values)) return false;
  const char cCancelled = bSurcharge ? 'A' : 'D';
  int64_t& llOther = bSurcharge ? doc.llDiscount : doc.llSurcharge;
  char& cOtherKind = bSurcharge ? doc.cDiscountKind : doc.cSurchargeKind;
  if (doc.cOrder == cCancelled && llOther > 0 && cOtherKind == 'P') {
    llOther = bSurcharge ? values.llDiscount : values.llSurcharge;
    cOtherKind = llOther > 0 ? 'V' : ' ';
  }
  if (bSurcharge) {
    if (!bAdd64(doc.llCancelledSurcharges, values.llSurcharge, doc.llCancelledSurcharges)) {
      return false;
    }
    doc.llSurcharge = 0;
    doc.cSurchargeKind = ' ';
  } else {
    doc.llDiscount = 0;
    doc.cDiscountKind = ' ';
  }
  if (doc.cOrder == cCancelled) doc.cOrder = llOther > 0 ? (bSurcharge ? 'D' : 'A') : ' ';
  document = doc;
  return true;
}

}  // namespace

int CFiscalJournal::iSubtotalDiscount(int64_t llAmount, char cKind) {
  iOpenJournal();
  if (bBeginRecording()) {
    ReadDocument();
    stJournalDocument& doc = stDocument;
    bool bFits = true;
    if (llAmount <= 0) {
      bFits = bCancelSubtotalAdjustment(doc, false);
    } else {
      doc.llDiscount = llAmount;
      doc.cDiscountKind = cKind;
      if (doc.cOrder == ' ') doc.cOrder = 'D';
    }
    if (bFits) {
      WriteDocument();
    } else {
      RefuseRecord("desconto cancelado fora do alcance de 64 bits");
    }
  }
  CloseJournal();
  return 0;
}

int CFiscalJournal::iSubtotalSurcharge(int64_t llAmount, char cKind) {
  iOpenJournal();
  if (bBeginRecording()) {
    ReadDocument();
    stJournalDocument& doc = stDocument;
    bool bFits = true;
    if (llAmount <= 0) {
      // The surcharge is cancelled: its value, on the base the printer gave it on, joins the
      // document's cancelled surcharges.
      bFits = bCancelSubtotalAdjustment(doc, true);
    } else {
      doc.llSurcharge = llAmount;
      doc.cSurchargeKind = cKind;
      if (doc.cOrder == ' ') doc.cOrder = 'A';
    }
    if (bFits) {
      WriteDocument();
    } else {
      RefuseRecord("acr\xE9scimo cancelado fora do alcance de 64 bits");
    }
  }
  CloseJournal();
  return 0;
}

int CFiscalJournal::iMarkCancelled() {
  iOpenJournal();
  if (bBeginRecording()) {
    ReadDocument();
    stDocument.cCancelled = 'S';
    WriteDocument();
  }
  CloseJournal();
  return 0;
}

int CFiscalJournal::iMarkCancelledDocument(int32_t iCoo, bool bFiscal) {
  iOpenJournal();
  // A journal that records nothing has nothing to tell apart.
  int iResult = 0;
  if (bBeginRecording()) {
    ReadDocument();
    if (stDocument.iCoo == iCoo && (stDocument.iCcf != 0) == bFiscal) {
      stDocument.cCancelled = 'S';
      WriteDocument();
    } else {
      iResult = 1;
    }
  }
  CloseJournal();
  return iResult;
}

int CFiscalJournal::iCheckDocIdentity(int32_t iCoo, int32_t iCcf, int32_t iGnf) {
  iOpenJournal();
  if (bBeginRecording()) {
    ReadDocument();
    const bool bMatches =
        stDocument.iCoo == iCoo && (iCcf != 0 ? stDocument.iCcf == iCcf : stDocument.iGnf == iGnf);
    if (!bMatches) MarkDay(kMarkRecordLost);
  }
  CloseJournal();
  return 0;
}

// ---- Values settled after the opening ----

int CFiscalJournal::iSetDocNumbers(int32_t iCoo, int32_t iCcf) {
  iOpenJournal();
  if (bBeginRecording()) {
    ReadDocument();
    stDocument.iCoo = iCoo;
    stDocument.iCcf = iCcf;
    WriteDocument();
  }
  CloseJournal();
  return 0;
}

int CFiscalJournal::iSetDocDate(const char* szYYYYMMDD) {
  iOpenJournal();
  if (bBeginRecording()) {
    ReadDocument();
    CopyText(stDocument.szDate, sizeof stDocument.szDate, szYYYYMMDD);
    WriteDocument();
  }
  CloseJournal();
  return 0;
}

int CFiscalJournal::iReadPaymentsTotal(int64_t* pllTotal) {
  iOpenJournal();
  const bool bRead = m_eMode == eOpenMode::kWorking;
  int64_t llTotal = 0;
  bool bFits = true;
  if (bRead) {
    ReadFirstPayment();
    for (int32_t i = 0; stPayment.szName[0] != 0 && i < kJournalDocumentPayments; ++i) {
      bFits = bFits && bAdd64(llTotal, stPayment.llAmount, llTotal) &&
              bSub64(llTotal, stPayment.llCancelledAmount, llTotal);
      if (!bReadNextPayment()) break;
    }
  }
  CloseJournal();
  if (!bRead || !bFits) return 1;
  *pllTotal = llTotal;
  return 0;
}

int CFiscalJournal::iReadDocumentNet(int64_t* pllNet) {
  iOpenJournal();
  const bool bRead = m_eMode == eOpenMode::kWorking;
  int64_t llNet = 0;
  bool bKnown = false;
  if (bRead) {
    ReadDocument();
    const stJournalDocument& d = stDocument;
    bKnown = d.llSubtotal > 0 && bDocumentNetTotal(d, llNet);
  }
  CloseJournal();
  if (!bKnown) return 1;
  *pllNet = llNet;
  return 0;
}

}  // namespace norvane
