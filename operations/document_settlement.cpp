// A document command whose reply failed, settled from what the printer shows (see
// document_settlement.h).
#include "operations/document_settlement.h"

#include <cstring>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "frame/text_routines.h"
#include "link/command.h"
#include "link/link_api.h"
#include "link/serial_link.h"
#include "operations/reduction_data.h"

namespace norvane {

namespace {

constexpr size_t kKindWidth = 2;
constexpr int32_t kDocumentStateBits = 0x000F;

eOpenDocument eFromState(int iState) {
  switch (iState) {
    case -1: return eOpenDocument::kUnread;
    case 1: return eOpenDocument::kTicket;
    case 2:
    case 3:
    case 4: return eOpenDocument::kOther;
    case 8: return eOpenDocument::kNonFiscal;
    default: return eOpenDocument::kNone;
  }
}

stPrinterShows AskPrinter(CNorvaneApp& app) {
  stPrinterShows shows;
  shows.eOpen = eOpenDocumentNow(app);
  shows.bCounters = bAnswered([&] { return iReadTicketCounters(app, shows.counters); });
  char szInfo[kLastDocumentSize] = "";
  shows.bLast =
      bAnswered([&] { return app.iObterInformacaoUltimoDocumento(szInfo); }) &&
      bAnswered([&] { return app.iObterDataHoraUltimoDocumento(shows.szDate, shows.szTime); });
  if (shows.bLast) std::memcpy(shows.szKind, szInfo, kKindWidth);
  return shows;
}

bool bOpening(eOpenDocument eLeaves) {
  return eLeaves == eOpenDocument::kTicket || eLeaves == eOpenDocument::kNonFiscal;
}

eSettled eJudge(const stDocumentCommand& command, const stPrinterShows& shows) {
  // What stood before decides first: an opening over an open document, or a close or cancel of
  // the open document when none was open, is refused by the printer whatever it shows now.
  if (bOpening(command.eLeaves) && command.eOpenBefore != eOpenDocument::kUnread &&
      command.eOpenBefore != eOpenDocument::kNone) {
    return eSettled::kNotMade;
  }
  if (command.eLeaves == eOpenDocument::kNone && command.eOpenBefore == eOpenDocument::kNone) {
    return eSettled::kNotMade;
  }
  if (command.eLeaves != eOpenDocument::kUnread) {
    if (shows.eOpen == eOpenDocument::kUnread || shows.eOpen == eOpenDocument::kOther) {
      return eSettled::kUntold;
    }
    if (shows.eOpen != command.eLeaves) return eSettled::kNotMade;
    // A document open now is the one the command opened only when it took a new COO: the
    // printer opens none over an open one, but the one open before would show the same.
    if (command.eLeaves == eOpenDocument::kNone || command.iCooBefore == 0) {
      return eSettled::kMade;
    }
  }
  if (command.iCooBefore == 0 || !shows.bCounters) return eSettled::kUntold;
  return bCooMoved(command.iCooBefore, shows.counters.iCoo) ? eSettled::kMade
                                                            : eSettled::kNotMade;
}

}  // namespace

eOpenDocument eOpenDocumentNow(CNorvaneApp& app) {
  int iState = -1;
  bAnswered([&] { return (iState = iDocumentStateNow(app)) < 0 ? 1 : 0; });
  return eFromState(iState);
}

bool bActUntold(CNorvaneApp& app) {
  return app.LastStatus().iLinkResult != kLinkOk && PrinterLink().bRequestSent();
}

bool bOutcomeUntold(CNorvaneApp& app, int iResult) {
  return iResult == kLinkBusy || (iResult != 0 && bActUntold(app));
}

eOpenDocument eOpenDocumentInLastReply(CNorvaneApp& app) {
  const stLastStatus& last = app.LastStatus();
  if (iIsQrtProtocol() != 0 || last.iLinkResult != kLinkOk) return eOpenDocument::kUnread;
  return eFromState(last.iFiscalStatus & kDocumentStateBits);
}

stDocumentBefore DocumentBefore(CNorvaneApp& app, bool bAlways) {
  stDocumentBefore before;
  if (!bAlways && !bJournalOn(app)) return before;
  char szCounters[kCountersSize] = "";
  app.iUnreported([&] {
    if (!bAnswered([&] { return app.iObterContadores(szCounters); })) return 1;
    before.eOpen = eOpenDocumentInLastReply(app);
    before.iCoo = iNumberOf(CounterText(szCounters, eCounter::kCOO));
    return 0;
  });
  return before;
}

int32_t iCooBeforeDocument(CNorvaneApp& app) { return DocumentBefore(app).iCoo; }

bool bCooMoved(int32_t iBefore, int32_t iNow) { return iNow != iBefore; }

eSettled eSettleDocumentCommand(CNorvaneApp& app, const stDocumentCommand& command,
                                stPrinterShows& shows) {
  // The queries are the settlement's: the call's status record stays the command's.
  app.iUnreported([&] {
    shows = AskPrinter(app);
    return 0;
  });
  const eSettled eOutcome = eJudge(command, shows);
  switch (eOutcome) {
    case eSettled::kMade:
      LibraryLogf("Jornada: %s sem resposta; feito(a) pela impressora (COO %06d)",
                  command.szWhat, shows.bCounters ? shows.counters.iCoo : 0);
      break;
    case eSettled::kNotMade:
      LibraryLogf("Jornada: %s sem resposta; n\xE3o feito(a) pela impressora, nada registrado",
                  command.szWhat);
      break;
    case eSettled::kUntold:
      LibraryLogf("Jornada: %s sem resposta; a impressora n\xE3o diz se foi feito(a)",
                  command.szWhat);
      break;
  }
  return eOutcome;
}

eSettled eSettleOrMarkDay(CNorvaneApp& app, const stDocumentCommand& command,
                          stPrinterShows& shows, const char* szWhy, int32_t iMark) {
  const eSettled eOutcome = eSettleDocumentCommand(app, command, shows);
  if (eOutcome == eSettled::kUntold) app.pJournal->iRecordLost(szWhy, iMark);
  return eOutcome;
}

}  // namespace norvane
