// The close of a non-fiscal document and the cancellations of the open or last voucher (group 2
// cases 3 and 8), each recorded in the journal while an automatic-file setting is on, after
// which the segmented detail-tape cache catches up.
#include <cstdio>
#include <cstring>

#include "frame/library_log.h"
#include "link/link_api.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"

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

}  // namespace

int CNorvaneApp::iFecharComprovante(int bFlag) {
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  if (bAutoAppMessage) {
    if (iMensagemAplicacao(szAutoAppMessage1, szAutoAppMessage2) == kLinkBusy) return kLinkBusy;
  }
  int64_t llSubtotal = 0;
  if (bJournalOn(*this)) {
    if (iReadVoucherSubtotal(llSubtotal) == kLinkBusy) return kLinkBusy;
  }
  stReply reply{};
  if (int iResult = iRunJudged(*this, 2, 3, Selector(bFlag != 0 ? kCloseWithFlag : kCloseWithoutFlag),
                               reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  iNonFiscalSubtotal = 0;
  if (bJournalOn(*this)) {
    stLastDocument last;
    if (iObterDataHoraUltimoDocumento(last.szDate, last.szTime) == kLinkBusy) return kLinkBusy;
    if (iObterInformacaoUltimoDocumento(last.szInfo) == kLinkBusy) return kLinkBusy;
    if (last.bType("24")) {
      pJournal->iSetDocFinalValue(llSubtotal);
      pJournal->iSetDocSubtotal(llSubtotal);
    }
    stTicketCounters counters;
    if (iReadTicketCounters(*this, counters) == kLinkBusy) return kLinkBusy;
    if (last.bType("27") || last.bType("28")) {
      WriteTotaliser(*this, counters, 0, counters.iFifth, "CC", last);
    } else if (last.bType("29")) {
      WriteTotaliser(*this, counters, counters.iSeventh, 0, "RG", last);
    } else {
      WriteTotaliser(*this, counters, 0, 0, "CN", last);
    }
  }
  UpdateSpreadCacheAfterDocument(*this);
  return 0;
}

int CNorvaneApp::iCancelarComprovante() {
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  int64_t llSubtotal = 0;
  const bool bSubtotalRead = bJournalOn(*this) && iReadVoucherSubtotal(llSubtotal) == 0;
  stReply reply{};
  if (int iResult = iRunJudged(*this, 2, 8, SelectorAndTexts(kCancelVoucher, {"01"}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  iNonFiscalSubtotal = 0;
  if (bJournalOn(*this)) {
    stLastDocument last;
    if (iObterDataHoraUltimoDocumento(last.szDate, last.szTime) == kLinkBusy) return kLinkBusy;
    stTicketCounters counters;
    if (iReadTicketCounters(*this, counters) == kLinkBusy) return kLinkBusy;
    pJournal->iMarkCancelled();
    if (bSubtotalRead) {
      pJournal->iSetDocSubtotal(llSubtotal);
      pJournal->iSetDocFinalValue(llSubtotal);
    }
    if (iObterInformacaoUltimoDocumento(last.szInfo) == kLinkBusy) return kLinkBusy;
    WriteTotaliser(*this, counters, 0, 0, last.bType("24") ? "CN" : "NC", last);
  }
  UpdateSpreadCacheAfterDocument(*this);
  return 0;
}

int CNorvaneApp::iCancelarComprovanteEX() {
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
  if (int iResult = iJudge(eResultPolicy::kBusyPassedOn, iLink, reply)) return iResult;
  iNonFiscalSubtotal = 0;
  if (bJournalOn(*this)) {
    iObterDataHoraUltimoDocumento(last.szDate, last.szTime);
    pJournal->iMarkCancelled();
    if (bSubtotalRead) {
      pJournal->iSetDocSubtotal(llSubtotal);
      pJournal->iSetDocFinalValue(llSubtotal);
    }
    counters.iCoo = iCoo;
    WriteTotaliser(*this, counters, 0, 0, last.bType("24") ? "CN" : "NC", last);
  }
  UpdateSpreadCacheAfterDocument(*this);
  return 0;
}

}  // namespace norvane
