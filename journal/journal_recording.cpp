// What every recording operation does first inside its transaction: make sure the journal can
// be written, read the header and check the cursors it will write through; and the one way a
// record that cannot be kept is refused. A refused record costs the day its files as a failed
// write does, so the call's status record shows it the same way.
#include <cstring>
#include <iterator>

#include "frame/library_log.h"
#include "journal/fiscal_journal.h"

namespace norvane {

bool CFiscalJournal::bRecordable() {
  if (m_eMode == eOpenMode::kWorking) return true;
  if (szJournalPath[0] == 0) return false;  // not pointed anywhere yet
  if (!bIsWorkingJournal()) {
    if (!m_bSavedLogged) {
      m_bSavedLogged = true;
      LibraryLogf("Jornada: %s \xE9 uma jornada guardada; nada \xE9 gravado nela", szJournalPath);
    }
    return false;
  }
  // The working journal could not be opened: what this operation would have written is lost,
  // which the close records as a failed write.
  m_bWritesLost = true;
  return false;
}

bool CFiscalJournal::bBeginRecording() {
  if (!bRecordable()) return false;
  ReadHeader();
  CheckCursors(true);
  return true;
}

void CFiscalJournal::CheckCursors(bool bMark) {
  stAreas.iRecordAreaEnd = stHeader.iRecordAreaEnd;
  stAreas.iItemWritePos = stHeader.iItemWritePos;
  stAreas.iPaymentWritePos = stHeader.iPaymentWritePos;
  m_bEndUsable = m_bItemPosUsable = m_bPaymentPosUsable = true;
  if (m_eMode == eOpenMode::kNone) return;

  const int64_t llSize = static_cast<int64_t>(qwJournalSize());
  m_bEndUsable = bRecordAreaEndInside(stHeader.iRecordAreaEnd, llSize);
  const int64_t llItem = static_cast<int64_t>(stHeader.iItemWritePos) - kJournalItemTableOffset;
  m_bItemPosUsable = llItem >= 0 && llItem % kJournalItemSize == 0 &&
                     llItem / static_cast<int64_t>(kJournalItemSize) <= kJournalItemSlots;
  const int64_t llPayment =
      static_cast<int64_t>(stHeader.iPaymentWritePos) - kJournalPaymentTableOffset;
  m_bPaymentPosUsable =
      llPayment >= 0 && llPayment % kJournalPaymentSize == 0 &&
      llPayment / static_cast<int64_t>(kJournalPaymentSize) <= kJournalPaymentSlots;
  if (m_bEndUsable && m_bItemPosUsable && m_bPaymentPosUsable) return;

  if (m_sCursorLogged != szJournalPath) {
    m_sCursorLogged = szJournalPath;
    LibraryLogf(
        "Jornada: cursores inv\xE1lidos em %s (fim %d, item %d, pagamento %d); nada "
        "\xE9 gravado atrav\xE9s deles e o dia fica inconsistente",
        szJournalPath, stHeader.iRecordAreaEnd, stHeader.iItemWritePos, stHeader.iPaymentWritePos);
  }
  if (bMark && m_eMode == eOpenMode::kWorking) MarkDay(kMarkRecordLost);
}

const char* JournalMarkCause(int32_t iMark) {
  static const char* const kCauses[] = {
      "",
      "registro da jornada recusado ou perdido",
      "abertura de cupom sem resposta da impressora",
      "data de cupom n\xE3o lida da impressora",
      "COO e CCF de cupom n\xE3o lidos da impressora",
      "venda de item sem resposta da impressora",
      "arredondamento de item n\xE3o lido da impressora",
      "pagamento sem resposta da impressora",
      "meio de pagamento n\xE3o lido da impressora",
      "subtotal de cupom n\xE3o lido da impressora",
      "fechamento de cupom sem resposta da impressora",
      "cancelamento de cupom sem resposta da impressora",
      "contadores da abertura do dia n\xE3o lidos da impressora",
      "jornada n\xE3o confere com a impressora na Redu\xE7\xE3o Z",
      "desconto, acr\xE9scimo ou cancelamento no cupom sem resposta da impressora",
      "cupom cancelado sem estado ou subtotal lido da impressora",
      "valor de comprovante n\xE3o fiscal sem resposta ou sem totalizador lido da impressora",
      "fechamento de comprovante n\xE3o fiscal sem resposta ou sem dados lidos da impressora",
      "jornada n\xE3o se sustenta por si na Redu\xE7\xE3o Z",
      "data do \xFAltimo documento n\xE3o lida da impressora na abertura do dia",
      "data ou contadores da Leitura X n\xE3o lidos da impressora",
      "data ou contadores da abertura de comprovante n\xE3o fiscal n\xE3o lidos da impressora",
      "documento sem resposta que a impressora n\xE3o diz se fez",
      "registro devido \xE0 jornada deixado sem acerto na Redu\xE7\xE3o Z",
  };
  if (iMark < 0 || static_cast<size_t>(iMark) >= std::size(kCauses)) return kCauses[kMarkRecordLost];
  return kCauses[iMark];
}

void CFiscalJournal::MarkDay(int32_t iMark) {
  if (stHeader.iInconsistent != kMarkNone) return;
  stHeader.iInconsistent = iMark;
  WriteHeader();
}

int CFiscalJournal::iRecordLost(const char* szWhy, int32_t iMark) {
  iOpenJournal();
  if (bBeginRecording()) {
    RefuseRecord(szWhy, iMark);
  } else {
    // Not recordable now: the close counts the lost write, or the journal is a saved one.
    LibraryLogf("Jornada: %s; nada gravado em %s", szWhy, szJournalPath);
  }
  CloseJournal();
  return 0;
}

void CFiscalJournal::RefuseRecord(const char* szWhy, int32_t iMark) {
  LibraryLogf("Jornada: %s; nada gravado em %s e dia marcado como inconsistente", szWhy,
              szJournalPath);
  ReadHeader();
  MarkDay(iMark);
  ++m_iWriteFailures;
}

}  // namespace norvane
