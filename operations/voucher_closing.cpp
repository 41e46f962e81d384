// The close of a non-fiscal document and the cancellations of the open or last voucher (group 2
// cases 3 and 8), each recorded in the journal while an automatic-file setting is on, after
// which the segmented detail-tape cache catches up.
#include <cstdio>
#include <cstring>

#include "frame/library_log.h"
#include "journal/journal_seam.h"
#include "link/link_api.h"
#include "operations/document_settlement.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int32_t kCloseWithFlag = 2;
constexpr int32_t kCloseWithoutFlag = 1;
constexpr int32_t kCancelVoucher = 6;

// The last document's date, time and information, for the journal: 0, or 28.
struct stLastDocument {
  char szDate[kDateSize] = "";
  char szTime[kTimeSize] = "";
  char szInfo[kLastDocumentSize] = "";
  bool bType(const char* szType) const { return std::strncmp(szInfo, szType, 2) == 0; }
};

void WriteTotaliser(CNorvaneApp& app, const stTicketCounters& counters, int32_t iFirst,
                    int32_t iSecond, const char* szName, const stLastDocument& last) {
  const int32_t aiNumbers[5] = {counters.iCoo, counters.iNonFiscal, iFirst, iSecond, 0};
  app.pJournal->iWriteTotaliser(aiNumbers, szName, last.szDate, last.szTime);
}


// The journal's record of the document the printer just closed: its total (a voucher's, read
// before the close; bSubtotal false when not read) and the totaliser record of its kind, with
// the counters and the date the printer then answers. Nothing is guessed: what cannot be read
// costs the record and marks the day.
void RecordClosedDocument(CNorvaneApp& app, bool bSubtotal, int64_t llSubtotal) {
  app.iUnreported([&] {
    stLastDocument last;
    stTicketCounters counters;
    const bool bRead =
        bAnswered([&] { return app.iObterDataHoraUltimoDocumento(last.szDate, last.szTime); }) &&
        bAnswered([&] { return app.iObterInformacaoUltimoDocumento(last.szInfo); }) &&
        bAnswered([&] { return iReadTicketCounters(app, counters); });
    if (!bRead) {
      app.pJournal->iRecordLost("documento n\xE3o fiscal fechado sem data, tipo ou contadores "
                                "lidos da impressora; registro n\xE3o gravado",
                                kMarkVoucherRecord);
      return 1;
    }
    if (last.bType("24")) {
      if (!bSubtotal) {
        app.pJournal->iRecordLost("comprovante n\xE3o fiscal fechado sem subtotal lido da "
                                  "impressora; total n\xE3o gravado",
                                  kMarkVoucherRecord);
      } else {
        app.pJournal->iSetDocFinalValue(llSubtotal);
        app.pJournal->iSetDocSubtotal(llSubtotal);
      }
    }
    if (last.bType("27") || last.bType("28")) {
      // A voucher whose instalment was recorded is one document: recorded once.
      if (counters.iCoo == app.iInstalmentJournaledCoo) return 0;
      WriteTotaliser(app, counters, 0, counters.iFifth, "CC", last);
    } else if (last.bType("29")) {
      WriteTotaliser(app, counters, counters.iSeventh, 0, "RG", last);
    } else {
      WriteTotaliser(app, counters, 0, 0, "CN", last);
    }
    return 0;
  });
}

// A close whose reply failed: closed when a document was open before it (eOpenBefore; kUnread
// when not known) and the printer shows none open now.
void SettleDocumentClose(CNorvaneApp& app, bool bSubtotal, int64_t llSubtotal,
                         eOpenDocument eOpenBefore) {
  stPrinterShows shows;
  const stDocumentCommand command{"fechamento de documento n\xE3o fiscal", eOpenDocument::kNone,
                                  0, eOpenBefore};
  if (eSettleOrMarkDay(app, command, shows,
                       "fechamento de documento n\xE3o fiscal sem resposta da impressora; n\xE3o "
                       "se sabe se foi fechado",
                       kMarkVoucherRecord) == eSettled::kMade) {
    RecordClosedDocument(app, bSubtotal, llSubtotal);
  }
}

// The printer cancelled the voucher of COO iCoo (the one open, else the last): the journal marks
// it cancelled, with its subtotal when read, only when that voucher is its document. Any other
// document the journal holds is not touched, and the cancellation it lacks marks the day. True
// when marked.
bool bMarkVoucherCancelled(CNorvaneApp& app, int32_t iCoo, bool bSubtotal, int64_t llSubtotal) {
  if (iCoo == 0 || app.pJournal->iMarkCancelledDocument(iCoo, false) != 0) {
    char szWhy[160];
    std::snprintf(szWhy, sizeof szWhy,
                  "comprovante n\xE3o fiscal cancelado pela impressora (COO %06d) n\xE3o \xE9 o "
                  "documento da jornada; nada marcado",
                  iCoo);
    app.pJournal->iRecordLost(szWhy, kMarkVoucherRecord);
    return false;
  }
  if (bSubtotal) {
    app.pJournal->iSetDocSubtotal(llSubtotal);
    app.pJournal->iSetDocFinalValue(llSubtotal);
  }
  return true;
}

// The journal's record of a voucher cancellation the printer made: the voucher marked, then
// the cancellation's totaliser with the date, counters and kind the printer then answers.
void RecordVoucherCancelled(CNorvaneApp& app, int32_t iCoo, bool bSubtotal, int64_t llSubtotal) {
  if (!bMarkVoucherCancelled(app, iCoo, bSubtotal, llSubtotal)) return;
  app.iUnreported([&] {
    stLastDocument last;
    stTicketCounters counters;
    const bool bRead =
        bAnswered([&] { return app.iObterDataHoraUltimoDocumento(last.szDate, last.szTime); }) &&
        bAnswered([&] { return iReadTicketCounters(app, counters); }) &&
        bAnswered([&] { return app.iObterInformacaoUltimoDocumento(last.szInfo); });
    if (!bRead) {
      return app.pJournal->iRecordLost("documento n\xE3o fiscal cancelado sem data, contadores ou "
                                       "tipo lidos da impressora; registro n\xE3o gravado",
                                       kMarkVoucherRecord);
    }
    WriteTotaliser(app, counters, 0, 0, last.bType("24") ? "CN" : "NC", last);
    return 0;
  });
}

}  // namespace

int CNorvaneApp::iFecharComprovante(int bFlag) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteFecharComprovante(*this, bFlag);
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  if (bAutoAppMessage) {
    if (iMensagemAplicacao(szAutoAppMessage1, szAutoAppMessage2) == kLinkBusy) return kLinkBusy;
  }
  int64_t llSubtotal = 0;
  bool bSubtotal = false;
  // What was open before the close, from the subtotal's replies: a close of nothing is
  // refused, whatever the printer shows after it.
  eOpenDocument eOpenBefore = eOpenDocument::kUnread;
  if (bJournalOn(*this)) {
    const uint32_t dwRuns = command.RunCount();
    int iRead = iReadVoucherSubtotal(llSubtotal);
    if (iRead != 0 && iRead != kLinkBusy) iRead = iReadVoucherSubtotal(llSubtotal);
    if (iRead == kLinkBusy) return kLinkBusy;
    bSubtotal = iRead == 0;
    if (command.RunCount() != dwRuns) eOpenBefore = eOpenDocumentInLastReply(*this);
  }
  stReply reply{};
  const int iResult = iRunJudged(
      *this, 2, 3, Selector(bFlag != 0 ? kCloseWithFlag : kCloseWithoutFlag), reply,
      eResultPolicy::kBusyPassedOn);
  if (iResult != 0 && bJournalOn(*this) && bActUntold(*this)) {
    SettleDocumentClose(*this, bSubtotal, llSubtotal, eOpenBefore);
  }
  if (iResult != 0) return iResult;
  iNonFiscalSubtotal = 0;
  // The printer closed it: the call's result is 0 whatever the journal could read after.
  if (bJournalOn(*this)) RecordClosedDocument(*this, bSubtotal, llSubtotal);
  UpdateSpreadCacheAfterDocument(*this);
  return 0;
}

int CNorvaneApp::iCancelarComprovante() {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteCancelarDocumento(*this, qrt::eQrtCancel::kComprovante);
  }
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  int64_t llSubtotal = 0;
  const bool bSubtotalRead = bJournalOn(*this) && iReadVoucherSubtotal(llSubtotal) == 0;
  // The voucher cancelled is the one open, else the last one: the document of the COO before.
  const int32_t iCoo = iCooBeforeDocument(*this);
  const eOpenDocument eOpenBefore =
      bJournalOn(*this) ? eOpenDocumentNow(*this) : eOpenDocument::kUnread;
  stReply reply{};
  if (int iResult = iRunJudged(*this, 2, 8, SelectorAndTexts(kCancelVoucher, {"01"}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    if (bJournalOn(*this) && bActUntold(*this)) {
      // An open voucher cancelled leaves none open; the last one's cancellation prints anew.
      stPrinterShows shows;
      const stDocumentCommand command{
          "cancelamento de comprovante n\xE3o fiscal",
          eOpenBefore == eOpenDocument::kNonFiscal ? eOpenDocument::kNone : eOpenDocument::kUnread,
          iCoo, eOpenBefore};
      if (eSettleOrMarkDay(*this, command, shows,
                           "cancelamento de comprovante n\xE3o fiscal sem resposta da "
                           "impressora; n\xE3o se sabe se foi feito") == eSettled::kMade) {
        RecordVoucherCancelled(*this, iCoo, bSubtotalRead, llSubtotal);
      }
    }
    return iResult;
  }
  iNonFiscalSubtotal = 0;
  // The printer cancelled it: the call's result is 0 whatever the journal could read after.
  if (bJournalOn(*this)) RecordVoucherCancelled(*this, iCoo, bSubtotalRead, llSubtotal);
  UpdateSpreadCacheAfterDocument(*this);
  return 0;
}

int CNorvaneApp::iCancelarComprovanteEX() {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteCancelarDocumento(*this, qrt::eQrtCancel::kComprovanteEX);
  }
  const auto iOneOrBusy = [](int iResult) { return iResult == kLinkBusy ? kLinkBusy : 1; };
  stTicketCounters counters;
  if (int iResult = iReadTicketCounters(*this, counters)) return iOneOrBusy(iResult);
  char szState[kDocumentStateSize] = "";
  if (int iResult = iObterEstadoCupom(szState)) return iOneOrBusy(iResult);
  stLastDocument last;
  if (std::strncmp(szState, "00", 2) == 0) {
    if (int iResult = iObterInformacaoUltimoDocumento(last.szInfo)) return iOneOrBusy(iResult);
    if (last.bType("28")) return iCancelarComprovante();
    if (!last.bType("24") && !last.bType("27")) {
      SetReturnCode(kLastTicketNotCancelled);
      return 1;
    }
  }
  int32_t iCoo = counters.iCoo;
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  int64_t llSubtotal = 0;
  const bool bSubtotalRead = bJournalOn(*this) && iReadVoucherSubtotal(llSubtotal) == 0;

  int iLink = kLinkOk;
  stReply reply{};
  for (int iPass = 0;; ++iPass) {
    reply = {};
    iLink = iRunCommand(*this, 2, 8, SelectorAndTexts(kCancelVoucher, {"01"}), reply);
    if (iLink != kLinkOk || reply.wReturnCode != kVoucherCancelNeeded) break;
    if (iPass + 1 >= kVoucherCancelPasses) {
      LibraryLogLine("Cancelamento de comprovante: CCDs demais a cancelar");
      return 1;
    }
    char szCoo[16];
    std::snprintf(szCoo, sizeof szCoo, "%06d", iCoo);
    if (iCancelarCcd("", "", 0, "", szCoo) == kLinkBusy) return kLinkBusy;
    const int iClosed = iFecharComprovante(1);
    --iCoo;
    if (iClosed != 0) return iClosed == kLinkBusy ? kLinkBusy : 1;
  }
  if (int iResult = iJudge(eResultPolicy::kBusyPassedOn, iLink, reply)) {
    if (bJournalOn(*this) && bActUntold(*this)) {
      // The open voucher cancelled leaves none open; the last one's cancellation prints anew.
      const eOpenDocument eOpenBefore =
          std::strncmp(szState, "05", 2) == 0 ? eOpenDocument::kNonFiscal : eOpenDocument::kNone;
      stPrinterShows shows;
      const stDocumentCommand command{
          "cancelamento de comprovante n\xE3o fiscal",
          eOpenBefore == eOpenDocument::kNonFiscal ? eOpenDocument::kNone : eOpenDocument::kUnread,
          counters.iCoo, eOpenBefore};
      if (eSettleOrMarkDay(*this, command, shows,
                           "cancelamento de comprovante n\xE3o fiscal sem resposta da "
                           "impressora; n\xE3o se sabe se foi feito") == eSettled::kMade) {
        RecordVoucherCancelled(*this, iCoo, bSubtotalRead, llSubtotal);
      }
    }
    return iResult;
  }
  iNonFiscalSubtotal = 0;
  if (bJournalOn(*this) && bMarkVoucherCancelled(*this, iCoo, bSubtotalRead, llSubtotal)) {
    iObterDataHoraUltimoDocumento(last.szDate, last.szTime);
    counters.iCoo = iCoo;
    WriteTotaliser(*this, counters, 0, 0, last.bType("24") ? "CN" : "NC", last);
  }
  UpdateSpreadCacheAfterDocument(*this);
  return 0;
}

}  // namespace norvane
