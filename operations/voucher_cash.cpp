// The withdrawal and the change float: each one whole voucher with a single value on its own
// totaliser, guarded by the recovery marker so that a sequence cut short by a power loss is
// cancelled at the next load.
#include <cstring>

#include "frame/library_log.h"
#include "journal/journal_seam.h"
#include "operations/document_settlement.h"
#include "operations/output_sizes.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr size_t kCashAmountWidth = 11;
constexpr int kAmountArgument = 1;
constexpr int kWithdrawalMarker = 2;
constexpr int kChangeFloatMarker = 1;

enum class eCash : uint8_t { kWithdrawal, kChangeFloat };

int iSaleDecimals(CNorvaneApp& app) {
  char szDecimals[kDecimalsSize] = "";
  return app.iObterCasasDecimaisVenda(szDecimals);
}

// The voucher the sequence's opening made, when its reply failed: the printer shows a
// non-fiscal document open under a COO other than the one before it (what stood before tells;
// the printer opens none over an open document). Made, its COO is the sequence's.
eSettled eSettleCashOpening(CNorvaneApp& app, const stDocumentBefore& before) {
  if (app.iCashVoucherCoo != 0) return eSettled::kMade;  // the opening's own settlement knew it
  stPrinterShows shows;
  const stDocumentCommand command{"abertura do comprovante de sangria ou suprimento",
                                  eOpenDocument::kNonFiscal, before.iCoo, before.eOpen};
  const eSettled eOutcome = eSettleDocumentCommand(app, command, shows);
  if (eOutcome == eSettled::kMade) {
    if (!shows.bCounters) return eSettled::kUntold;
    app.iCashVoucherCoo = shows.counters.iCoo;
  }
  return eOutcome;
}

// The sequence cannot know which voucher it opened: nothing is cancelled, and the day is
// marked, since a voucher may be left open with the sequence's value or none.
void CashVoucherUnknown(CNorvaneApp& app) {
  LibraryLogLine("Sangria ou suprimento: o COO do comprovante aberto n\xE3o foi lido da "
                 "impressora; nada cancelado");
  if (bJournalOn(app)) {
    app.pJournal->iRecordLost("sangria ou suprimento interrompido sem o COO do comprovante "
                              "aberto; nada cancelado",
                              kMarkVoucherRecord);
  }
}

int iCashVoucher(CNorvaneApp& app, eCash eKind, const char* szAmount, int iDecimals) {
  // Refused as any argument too long for its field, not by a made-up fiscal status word.
  if (szAmount != nullptr && std::strlen(szAmount) > kCashAmountWidth) {
    return iRefuseArgument(app, kAmountArgument);
  }
  if (eKind == eCash::kWithdrawal) {
    if (int iResult = iSaleDecimals(app)) return iResult;
    if (int iResult = app.iWriteProcessMarker(kWithdrawalMarker, "")) return iResult;
  } else {
    if (int iResult = app.iWriteProcessMarker(kChangeFloatMarker, "")) return iResult;
    if (int iResult = iSaleDecimals(app)) return iResult;
  }
  app.iCashVoucherCoo = 0;
  // The voucher this sequence opens is known by the COO the printer gives it, never by what
  // happens to be open: the caller's own document is not the sequence's to cancel.
  const stDocumentBefore before = DocumentBefore(app, true);
  if (int iResult = app.iAbrirComprovante("", "", "", "", 1, "", "")) {
    // Refused, nothing was opened; untold, the printer's state and COO tell whether it was.
    eSettled eOpened = eSettled::kNotMade;
    if (bOutcomeUntold(app, iResult)) {
      app.iUnreported([&] {
        eOpened = eSettleCashOpening(app, before);
        return 0;
      });
    }
    if (eOpened != eSettled::kMade) {
      if (eOpened == eSettled::kUntold) CashVoucherUnknown(app);
      app.DeleteProcessMarker();
      return iResult;
    }
    // Opened: the marker names it, and the next call cancels it once the printer answers.
    app.RecordCashVoucherCoo(app.iCashVoucherCoo);
    return iResult;
  }
  if (app.iCashVoucherCoo == 0) {
    // The journal off, or its read failed: the voucher open now is the one just opened.
    stTicketCounters counters;
    app.iUnreported([&] {
      if (!bAnswered([&] { return iReadTicketCounters(app, counters); })) return 1;
      app.iCashVoucherCoo = counters.iCoo;
      return 0;
    });
  }
  app.RecordCashVoucherCoo(app.iCashVoucherCoo);
  int iResult = app.iVenderItemNaoFiscal(eKind == eCash::kWithdrawal ? "01" : "02", szAmount,
                                         iDecimals);
  if (iResult == 0) {
    iResult = app.iFecharComprovante(1);
    if (iResult == 0) {
      app.DeleteProcessMarker();
      return 0;
    }
  }
  // The caller reads why the value or the close failed, not how the cancel went. A voucher
  // that was cancelled, or that the printer shows closed, needs no recovery: the marker would
  // cancel a later, legitimate one.
  const int32_t iKept = app.LastStatus().iReturnCode;
  const int iRecovered = app.iRecoverCashVoucher();
  app.SetReturnCode(iKept);
  if (iRecovered == 0) app.DeleteProcessMarker();
  return iResult;
}

}  // namespace

int CNorvaneApp::iRecoverCashVoucher() {
  // Only the voucher whose COO the printer gave the sequence is cancelled: unknown, nothing is.
  if (iCashVoucherCoo == 0) {
    CashVoucherUnknown(*this);
    return 0;
  }
  const eOpenDocument eOpen = eOpenDocumentNow(*this);
  if (eOpen == eOpenDocument::kUnread || eOpen == eOpenDocument::kOther) {
    LibraryLogLine("Recupera\xE7\xE3o de sangria ou suprimento: estado do documento n\xE3o lido; "
                   "nada cancelado por ora");
    return 1;
  }
  if (eOpen != eOpenDocument::kNonFiscal) {
    LibraryLogLine("Recupera\xE7\xE3o de sangria ou suprimento: nenhum comprovante aberto na "
                   "impressora; nada cancelado");
    return 0;
  }
  // Another non-fiscal document open is not the sequence's to cancel.
  stTicketCounters counters;
  if (!bAnswered([&] { return iReadTicketCounters(*this, counters); })) return 1;
  if (counters.iCoo != iCashVoucherCoo) {
    LibraryLogf("Recupera\xE7\xE3o de sangria ou suprimento: o documento aberto (COO %06d) "
                "n\xE3o \xE9 o comprovante %06d; nada cancelado",
                counters.iCoo, iCashVoucherCoo);
    return 0;
  }
  return iCancelarComprovante();
}

int CNorvaneApp::iSangria(const char* szAmount, int iDecimals) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteSangriaFundoTroco(*this, 2, szAmount, iDecimals);
  return iCashVoucher(*this, eCash::kWithdrawal, szAmount, iDecimals);
}

int CNorvaneApp::iFundoTroco(const char* szAmount, int iDecimals) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteSangriaFundoTroco(*this, 1, szAmount, iDecimals);
  return iCashVoucher(*this, eCash::kChangeFloat, szAmount, iDecimals);
}

}  // namespace norvane
