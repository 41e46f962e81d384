// The credit or debit voucher (group 2 case 10: opening, cancel, new instalment, new copy,
// reprint), the managerial report's opening (case 1) and the cancellation of a payment
// (case 9), with the month-end check the report's export runs first.
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "frame/date_forms.h"
#include "frame/export_frame.h"
#include "journal/journal_seam.h"
#include "link/link_api.h"
#include "operations/document_settlement.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_branches.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int kPaperControlFromBuild = 301;
constexpr int kCommandUpdateBelowBuild = 300;
constexpr int kMonthEndCheckBelowBuild = 244;
constexpr int32_t kMonthEndFrom = 235700;  // HHMMSS: the printer is about to change day
constexpr uint16_t kInvalidForState = 0x0101;
constexpr uint16_t kNoNewInstalment = 0x0E0E;  // "Nao foi possivel imprimir nova parcela"
constexpr uint16_t kNoNewCopy = 0x0E0C;        // "Nao foi possivel imprimir nova via"
constexpr uint16_t kNoReprint = 0x0E0D;        // "Nao foi possivel realizar reimpressao"
constexpr int32_t kReportSelector = 4;
constexpr int32_t kPaymentCancelSelector = 2;

// The selectors of one credit or debit voucher command: plain, and with paper control.
struct stCcdSelectors {
  int32_t iPlain;
  int32_t iPaperControl;
};
constexpr stCcdSelectors kOpen{0, 5};
constexpr stCcdSelectors kCancel{1, 6};
constexpr stCcdSelectors kCopy{2, 7};
constexpr stCcdSelectors kReprint{3, 8};
constexpr stCcdSelectors kInstalment{4, 9};

// The paper-control words: from build 301 (an unknown build does not count), with the status
// fix-ups off and paper control on. The build is not read for this.
int32_t iCcdSelector(const CNorvaneApp& app, stCcdSelectors selectors) {
  const bool bPaperControl = app.iFirmwareBuild >= kPaperControlFromBuild &&
                             !app.bStatusFixups && app.bPaperControl;
  return bPaperControl ? selectors.iPaperControl : selectors.iPlain;
}

int iCcdCommand(CNorvaneApp& app, stCcdSelectors selectors, const char* szCode,
                const char* szAmount, const char* szFourth, const char* szFifth) {
  stReply reply{};
  return iRunJudged(app, 2, 10,
                    SelectorAndTexts(iCcdSelector(app, selectors),
                                     {szCode, szAmount, szFourth, szFifth}),
                    reply, eResultPolicy::kBusyPassedOn);
}

// A new credit or debit voucher: the recovery marker has nothing left to guard and the run of
// blank lines starts over.
void StartNewDocument(CNorvaneApp& app) {
  if (app.iProcessState != 0) app.DeleteProcessMarker();
  app.iBlankLineRun = 0;
}

// The journal's record of a new instalment the printer printed, with its date and counters.
void RecordInstalment(CNorvaneApp& app, const stPrinterShows& printed) {
  if (!printed.bLast || !printed.bCounters) {
    app.pJournal->iRecordLost("nova parcela de comprovante de cr\xE9" "dito ou d\xE9" "bito sem "
                              "data ou contadores lidos da impressora; registro n\xE3o gravado",
                              kMarkVoucherRecord);
    return;
  }
  const int32_t aiNumbers[5] = {printed.counters.iCoo, printed.counters.iNonFiscal, 0,
                                printed.counters.iFifth, 0};
  app.pJournal->iWriteTotaliser(aiNumbers, "CC", printed.szDate, printed.szTime);
  app.iInstalmentJournaledCoo = printed.counters.iCoo;
}

// A new instalment whose reply failed: journaled when the printer took a new COO for it, the day
// marked when it cannot tell.
void SettleInstalment(CNorvaneApp& app, int32_t iCooBefore) {
  stPrinterShows shows;
  const stDocumentCommand command{"nova parcela de comprovante de cr\xE9" "dito ou d\xE9" "bito",
                                  eOpenDocument::kUnread, iCooBefore};
  if (eSettleOrMarkDay(app, command, shows,
                       "nova parcela de comprovante de cr\xE9" "dito ou d\xE9" "bito sem resposta "
                       "da impressora; n\xE3o se sabe se foi impressa") == eSettled::kMade) {
    RecordInstalment(app, shows);
  }
}

// New instalment, copy or reprint: refused with iRefusal, nothing sent, unless the last
// document is of one of the accepted types.
int iCcdFollowUp(CNorvaneApp& app, stCcdSelectors selectors,
                 std::initializer_list<const char*> accepted, uint16_t iRefusal,
                 bool bJournaled) {
  if (int iResult = iKnowFirmwareBuild(app)) return iResult;
  char szInfo[kLastDocumentSize] = "";
  if (int iResult = app.iObterInformacaoUltimoDocumento(szInfo)) return iResult;
  bool bAccepted = false;
  for (const char* szType : accepted) bAccepted |= std::strncmp(szInfo, szType, 2) == 0;
  if (!bAccepted) {
    app.SetReturnCode(iRefusal);
    return 1;
  }
  const bool bJournal = bJournaled && bJournalOn(app);
  const int32_t iCooBefore = bJournal ? iCooBeforeDocument(app) : 0;
  if (int iResult = iCcdCommand(app, selectors, "", "", "", "")) {
    if (bJournal && bActUntold(app)) SettleInstalment(app, iCooBefore);
    return iResult;
  }
  // The printer printed it: the call's result is 0 whatever the journal could read after.
  if (bJournal) {
    app.iUnreported([&] {
      stPrinterShows printed;
      printed.bLast = bAnswered(
          [&] { return app.iObterDataHoraUltimoDocumento(printed.szDate, printed.szTime); });
      printed.bCounters = bAnswered([&] { return iReadTicketCounters(app, printed.counters); });
      RecordInstalment(app, printed);
      return 0;
    });
  }
  UpdateSpreadCacheAfterDocument(app);
  return 0;
}

}  // namespace

int CNorvaneApp::iAbrirCcd(const char* szPayment, const char* szAmount, int iDecimals,
                           const char* szFourth, const char* szFifth) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iClassicOpenCcd(*this, szPayment, szAmount, iDecimals, szFourth);
  }
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szPayment, kCheckNotEmpty) || !check.bCheck(2, szAmount, kCheckNotEmpty) ||
      !check.bPresent(4, szFourth) || !check.bPresent(5, szFifth)) {
    return 1;
  }
  std::string sAmount;
  if (!bAmountInCents(*this, szAmount, iDecimals, 3, sAmount)) return 1;
  StartNewDocument(*this);
  std::string sCode;
  if (int iResult = iPaymentCode(*this, szPayment, sCode)) return iResult;
  return iCcdCommand(*this, kOpen, sCode.c_str(), sAmount.c_str(), szFourth, szFifth);
}

int CNorvaneApp::iCancelarCcd(const char* szPayment, const char* szAmount, int iDecimals,
                              const char* szFourth, const char* szFifth) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteCancelarCcd(*this);
  std::string sCode;
  std::string sAmount;
  if (szPayment != nullptr && szPayment[0] != '\0' && szAmount != nullptr &&
      szAmount[0] != '\0') {
    if (!bAmountInCents(*this, szAmount, iDecimals, 3, sAmount)) return 1;
    if (int iResult = iPaymentCode(*this, szPayment, sCode)) return iResult;
  }
  // Made or not, the cancel's document is recorded at its close, which the printer's state
  // settles.
  return iCcdCommand(*this, kCancel, sCode.c_str(), sAmount.c_str(),
                     szFourth != nullptr ? szFourth : "", szFifth != nullptr ? szFifth : "");
}

int CNorvaneApp::iNovaParcelaCcd() {
  if (iIsQrtProtocol() != 0) return iQrtNovaParcelaCcd();
  return iCcdFollowUp(*this, kInstalment, {"27"}, kNoNewInstalment, true);
}

int CNorvaneApp::iNovaViaCcd() {
  if (iIsQrtProtocol() != 0) return iQrtNovaViaCcd();
  return iCcdFollowUp(*this, kCopy, {"27", "28"}, kNoNewCopy, false);
}

int CNorvaneApp::iReimprimirCcd() {
  if (iIsQrtProtocol() != 0) return iQrtReimprimirCcd();
  return iCcdFollowUp(*this, kReprint, {"27", "28"}, kNoReprint, false);
}

int CNorvaneApp::iAbrirRelatorioGerencial(const char* szReport) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteAbrirRelatorioGerencial(*this, szReport);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szReport)) return 1;
  StartNewDocument(*this);
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  if (iFirmwareBuild < kCommandUpdateBelowBuild) pSpreadCache->iUpdateAfterCommand();
  stReply reply{};
  return iRunJudged(*this, 2, 1, SelectorAndTexts(kReportSelector, {szReport}), reply,
                    eResultPolicy::kBusyPassedOn);
}

int CNorvaneApp::iAbrirRelatorioGerencialCall(stCallFlow& flow, const char* szReport) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteAbrirRelatorioGerencial(*this, szReport);
  if (int iResult = iKnowFirmwareBuild(*this)) {
    flow.bNoResultLine = true;
    flow.bNoClosing = true;
    return iResult;
  }
  if (iFirmwareBuild < kMonthEndCheckBelowBuild) {
    // Below build 244 a report opened in the last minutes of a month would straddle the
    // printer's change of month: it is not opened, and the caller reads why.
    char szClock[kDateTimeSize] = "";
    if (int iResult = iObterHoraRelogio(szClock)) {
      flow.bNoResultLine = true;
      flow.bNoClosing = true;
      return iResult;
    }
    const std::string_view clock(szClock);
    const int32_t iDay = iNumberOf(Piece(clock, 0, 2));
    const int32_t iMonth = iNumberOf(Piece(clock, 2, 2));
    const int32_t iYear = iNumberOf(Piece(clock, 4, 4));
    const int32_t iTime = iNumberOf(Piece(clock, 8, 6));
    if (iDay >= 1 && iDay == iDaysInMonth(iMonth, iYear) && iTime >= kMonthEndFrom) {
      SetReturnCode(kInvalidForState);
      return 0;
    }
  }
  return iAbrirRelatorioGerencial(szReport);
}

int CNorvaneApp::iCancelarPagamento(const char* szCancelled, const char* szReplacing,
                                    const char* szAmount, int iDecimals) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteCancelarPagamento(*this, szCancelled, szReplacing, szAmount, iDecimals);
  }
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szCancelled, kCheckNotEmpty) ||
      !check.bCheck(2, szReplacing, kCheckNotEmpty) || !check.bCheck(3, szAmount, kCheckNotEmpty)) {
    return 1;
  }
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  std::string sAmount;
  if (!bAmountInCents(*this, szAmount, iDecimals, 4, sAmount)) return 1;
  std::string sCancelledCode;
  if (int iResult = iPaymentCode(*this, szCancelled, sCancelledCode)) return iResult;
  std::string sReplacingCode;
  if (int iResult = iPaymentCode(*this, szReplacing, sReplacingCode)) return iResult;
  stReply reply{};
  const stTextParams params = SelectorAndTexts(
      kPaymentCancelSelector, {sCancelledCode.c_str(), sReplacingCode.c_str(), sAmount.c_str()});
  if (int iResult = iRunJudged(*this, 2, 9, params, reply, eResultPolicy::kBusyPassedOn)) {
    // The printer may have moved the amount between the forms: nothing it answers tells.
    if (bJournalOn(*this) && bOutcomeUntold(*this, iResult)) {
      pJournal->iRecordLost("cancelamento de pagamento sem resposta da impressora; n\xE3o se sabe "
                            "se foi feito",
                            kMarkVoucherRecord);
    }
    return iResult;
  }
  if (bJournalOn(*this)) {
    char szDate[kDateSize] = "";
    char szTime[kTimeSize] = "";
    char szTable[kPaymentTableSize] = "";
    stTicketCounters counters;
    if (iObterDataHoraUltimoDocumento(szDate, szTime) == 0 && iGetPaymentTable(szTable) == 0 &&
        iReadTicketCounters(*this, counters) == 0) {
      const int64_t llAmount = llNumberOf(sAmount);
      pJournal->iCancelPayment(PaymentName(sCancelledCode, szTable).c_str(), llAmount);
      pJournal->iAddPayment(PaymentName(sReplacingCode, szTable).c_str(), llAmount);
      const int32_t aiNumbers[5] = {counters.iCoo, counters.iNonFiscal, 0, 0, 0};
      pJournal->iWriteTotaliser(aiNumbers, "CN", szDate, szTime);
    }
  }
  UpdateSpreadCacheAfterDocument(*this);
  return 0;
}

}  // namespace norvane
