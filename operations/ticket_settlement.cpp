// The values the journal owes the ticket in progress, asked again and journaled once the
// printer answers (see ticket_settlement.h).
#include "operations/ticket_settlement.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "journal/journal_arithmetic.h"
#include "operations/document_settlement.h"
#include "operations/journal_outcome.h"
#include "operations/output_sizes.h"
#include "operations/reduction_data.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_owed_text.h"
#include "operations/ticket_support.h"
#include "platform/env.h"

namespace norvane {

namespace {

constexpr size_t kLastKindWidth = 2;
// The last document's kind of a fiscal ticket, and of a ticket's cancellation.
constexpr char kLastTicketKind[] = "01";
// A date asked after the opening is the opening's only when the printer's clock is past
// midnight by more than the time since the opening, with this much to spare.
constexpr uint64_t kClockMarginMs = 60 * 1000;
constexpr int64_t kDayMs = 24 * 3600 * 1000;

void LogOwed(const char* szWhat) {
  LibraryLogf("Jornada: %s n\xE3o obtido(a) da impressora; perguntado(a) de novo adiante", szWhat);
}
void LogSettled(const char* szWhat) {
  LibraryLogf("Jornada: %s obtido(a) da impressora depois e registrado(a)", szWhat);
}
void Lost(CNorvaneApp& app, int32_t iMark, const std::string& sWhy) {
  app.pJournal->iRecordLost(sWhy.c_str(), iMark);
}

std::string ItemName(const stOwedItem& item) {
  return "item \"" + item.sDescription + "\"";
}
std::string PaymentText(const stOwedPayment& payment) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "pagamento %s de %" PRId64, payment.sCode.c_str(), payment.llAmount);
  return sz;
}

// ---- Each owed value: true once settled (journaled, or known not done), false while the
// printer does not tell ----

bool bSettleDate(CNorvaneApp& app, const stTicketOwed& owed) {
  char szDate[kDateSize] = "";
  char szTime[kTimeSize] = "";
  if (app.iGetPrinterDateTime(szDate, szTime) != 0 || std::strlen(szDate) != 8 ||
      std::strlen(szTime) < 6) {
    return false;
  }
  const std::string_view time(szTime);
  const uint64_t qwSinceMidnightMs =
      (static_cast<uint64_t>(iNumberOf(time.substr(0, 2))) * 3600 +
       static_cast<uint64_t>(iNumberOf(time.substr(2, 2))) * 60 +
       static_cast<uint64_t>(iNumberOf(time.substr(4, 2)))) * 1000;
  const uint32_t dwSinceOpening = Env()->TickCount() - owed.dwOpenedTick;
  if (qwSinceMidnightMs < dwSinceOpening + kClockMarginMs) return false;  // another date then?
  app.pJournal->iSetDocDate(szDate);
  LogSettled("data do cupom");
  return true;
}

bool bSettleNumbers(CNorvaneApp& app) {
  stTicketCounters counters;
  if (iReadTicketCounters(app, counters) != 0) return false;
  app.pJournal->iSetDocNumbers(counters.iCoo, counters.iCcf);
  LogSettled("COO e CCF do cupom");
  return true;
}

bool bSettleSubtotal(CNorvaneApp& app) {
  char szSubtotal[kSubtotalSize] = "";
  // A ticket no longer open answers 0.
  if (app.iObterSubTotal(szSubtotal) != 0 || llAmountOf(szSubtotal) <= 0) return false;
  int64_t llBefore = 0;
  if (!bAdd64(llAmountOf(szSubtotal), app.ticketOwed.llSubtotalShift, llBefore) || llBefore <= 0) {
    return false;
  }
  app.pJournal->iSetDocSubtotal(llBefore);
  LogSettled("subtotal do cupom");
  return true;
}

// The printer's subtotal now as the journal holds the ticket: the coupon's net once it holds
// its subtotal, else its items' net totals.
bool bJournalSubtotal(CNorvaneApp& app, int64_t& llSubtotal) {
  if (app.pJournal->iReadDocumentNet(&llSubtotal) == 0) return true;
  int32_t iLast = 0;
  return app.pJournal->iReadOpenItems(&llSubtotal, &iLast) == 0;
}

// A step that gave 28: only within the ticket does the subtotal tell (see stOwedStep).
bool bSettleStep(CNorvaneApp& app, const stOwedStep& step, eSettleAt eAt) {
  if (eAt != eSettleAt::kInTicket) return false;
  char szSubtotal[kSubtotalSize] = "";
  if (app.iObterSubTotal(szSubtotal) != 0) return false;
  const int64_t llNow = llAmountOf(szSubtotal);
  if (llNow == step.llBefore) {
    int64_t llItemNet = 0;
    const int32_t iItem = step.iCancelledItem();
    if (iItem != 0 && (app.pJournal->iReadItemNet(iItem, &llItemNet) != 0 || llItemNet == 0)) {
      return false;  // an item of total 0: the printer does not tell
    }
    LibraryLogf("Jornada: %s n\xE3o feito pela impressora (subtotal sem ele); nada registrado",
                step.sWhat.c_str());
    return true;
  }
  if ((llNow < step.llBefore ? -1 : 1) != step.iMoves) return false;
  RecordStep(app, step.record, step.llBefore);
  LogSettled(step.sWhat.c_str());
  return true;
}

// The item's rounding from the printer's mode, when it was not known.
bool bKnowRounding(CNorvaneApp& app, stOwedItem& item) {
  if (item.cRounding != 0) return true;
  char szRounds[2] = "";
  char szOther[2] = "";
  if (app.iGetRoundingMode(szRounds, szOther) != 0) return false;
  item.cRounding = szRounds[0] == 'S' ? 'A' : 'T';
  return true;
}

// A sale whose reply failed was made when the printer's subtotal grew by the item's total since
// the items journaled; it was not when it did not grow. An item of total 0 cannot move the
// subtotal: the printer's last item number tells instead. Anything else leaves it unsettled.
bool bSettleSale(CNorvaneApp& app, stOwedItem& item, bool& bSold) {
  int64_t llJournaled = 0;
  int32_t iLast = 0;
  int64_t llItem = 0;
  if (app.pJournal->iReadOpenItems(&llJournaled, &iLast) != 0 ||
      !bItemNetTotal(item.iQuantity, item.llUnitPrice, item.cRounding, item.cQuantityDecimals,
                     item.cPriceDecimals, llItem)) {
    return false;
  }
  if (llItem == 0) {
    char szLastItem[kLastItemSize] = "";
    if (!bAnswered([&] { return app.iObterNumeroUltimoItem(szLastItem); })) return false;
    const int32_t iPrinterLast = iNumberOf(szLastItem);
    if (iPrinterLast != iLast && iPrinterLast != iLast + 1) return false;
    bSold = iPrinterLast == iLast + 1;
    if (bSold) item.iNumber = iPrinterLast;
    return true;
  }
  char szSubtotal[kSubtotalSize] = "";
  if (app.iObterSubTotal(szSubtotal) != 0) return false;
  const int64_t llSubtotal = llAmountOf(szSubtotal);
  int64_t llWith = 0;
  if (llSubtotal == llJournaled) {
    bSold = false;
    return true;
  }
  if (!bAdd64(llJournaled, llItem, llWith) || llSubtotal != llWith) return false;
  bSold = true;
  item.iNumber = iLast + 1;
  return true;
}

bool bSettleItem(CNorvaneApp& app, stOwedItem& item, eSettleAt eAt) {
  if (!bKnowRounding(app, item)) return false;
  if (item.bSaleUnknown) {
    bool bSold = false;
    if (eAt != eSettleAt::kInTicket || !bSettleSale(app, item, bSold)) return false;
    item.bSaleUnknown = false;
    if (!bSold) {
      LibraryLogf("Jornada: %s n\xE3o vendido pela impressora (subtotal sem ele); nada registrado",
                  ItemName(item).c_str());
      return true;
    }
  }
  RecordSoldItem(app, item);
  LogSettled(ItemName(item).c_str());
  return true;
}

// False while the payment table is not read; a code the table read lacks is the journal's to
// refuse.
bool bRecordPayment(CNorvaneApp& app, const stOwedPayment& payment) {
  char szTable[kPaymentTableSize] = "";
  if (app.iGetPaymentTable(szTable) != 0) return false;
  app.pJournal->iAddPayment(PaymentName(payment.sCode, szTable).c_str(), payment.llAmount);
  return true;
}

// A payment whose reply failed, while its ticket is open: the ticket's paid total (its state)
// against the payments journaled tells it: the same, not made; more by its amount, made.
// False while the printer does not tell.
bool bSettlePaymentMade(CNorvaneApp& app, const stOwedPayment& payment, bool& bMade) {
  int64_t llJournaled = 0;
  if (app.pJournal->iReadPaymentsTotal(&llJournaled) != 0) return false;
  int64_t llSubtotal = 0;
  int64_t llPaid = 0;
  if (!bOpenDocumentFigures(app, "01", llSubtotal, llPaid)) return false;
  int64_t llWith = 0;
  if (llPaid == llJournaled) {
    bMade = false;
    return true;
  }
  if (!bAdd64(llJournaled, payment.llAmount, llWith) || llPaid != llWith) return false;
  bMade = true;
  return true;
}

// The payment owed, settled within its ticket: true once journaled or known not made.
bool bSettleOwedPayment(CNorvaneApp& app, const stOwedPayment& payment) {
  bool bMade = false;
  if (!bSettlePaymentMade(app, payment, bMade)) return false;
  if (!bMade) {
    LibraryLogf("Jornada: %s n\xE3o feito pela impressora (pago do cupom sem ele); nada registrado",
                PaymentText(payment).c_str());
    return true;
  }
  stOwedPayment made = payment;
  made.bPaymentUnknown = false;
  RecordPaymentMade(app, made);
  LogSettled(PaymentText(payment).c_str());
  return true;
}

bool bSettlePaymentName(CNorvaneApp& app, const stOwedPayment& payment) {
  if (!bRecordPayment(app, payment)) return false;
  LogSettled(PaymentText(payment).c_str());
  return true;
}

// The close that gave 28: the printer's state tells whether the ticket is still open, and the
// last document's kind that it was this ticket that closed. No reply of the printer states
// the net total then: it is what the journal holds of the coupon as the printer gave it (its
// subtotal, discount and surcharge), or lost.
bool bSettleClose(CNorvaneApp& app) {
  // The ticket before the close is the journal's own open coupon: with none, nothing was
  // there to close.
  stOpenCoupon coupon;
  const eOpenDocument eBefore =
      app.pJournal->bOpenCoupon(coupon) ? eOpenDocument::kTicket : eOpenDocument::kNone;
  stPrinterShows shows;
  const stDocumentCommand command{"fechamento do cupom", eOpenDocument::kNone, 0, eBefore};
  const eSettled eOutcome = eSettleDocumentCommand(app, command, shows);
  if (eOutcome == eSettled::kNotMade) return true;
  if (eOutcome == eSettled::kUntold || !shows.bLast ||
      std::strncmp(shows.szKind, "01", kLastKindWidth) != 0) {
    return false;
  }
  int64_t llNet = 0;
  const bool bNet = app.pJournal->iReadDocumentNet(&llNet) == 0;
  if (bNet) {
    app.pJournal->iSetDocFinalValue(llNet);
    LogSettled("fechamento do cupom");
  } else {
    Lost(app, kMarkClose,
         "cupom fechado sem resposta da impressora e sem subtotal na jornada; total l\xEDquido "
         "desconhecido");
  }
  SettleAfterClose(app, bNet, llNet, shows.bCounters, shows.counters.iCoo, shows.counters.iCcf);
  if (shows.bCounters) {
    app.pJournal->iCheckDocIdentity(shows.counters.iCoo, shows.counters.iCcf, 0);
  }
  return true;
}

// The cancellation whose reply failed: a ticket that was open is cancelled once no ticket is
// open. The last ticket, closed, is cancelled by a document of its own: a new COO whose last
// document is a ticket's; the printer refuses it when the last document before it was no
// ticket.
bool bSettleCancel(CNorvaneApp& app, const stOwedCancel& cancel) {
  if (!cancel.bStateRead) return false;
  stPrinterShows shows;
  eSettled eOutcome = eSettled::kUntold;
  if (cancel.bTicketOpen) {
    const stDocumentCommand command{"cancelamento do cupom", eOpenDocument::kNone};
    eOutcome = eSettleDocumentCommand(app, command, shows);
  } else if (cancel.szLastKind[0] != '\0' &&
             std::strncmp(cancel.szLastKind, kLastTicketKind, kLastKindWidth) != 0) {
    LibraryLogLine("Jornada: cancelamento do \xFAltimo cupom sem resposta; o \xFAltimo documento "
                   "n\xE3o era cupom, n\xE3o feito pela impressora");
    eOutcome = eSettled::kNotMade;
  } else {
    const stDocumentCommand command{"cancelamento do \xFAltimo cupom", eOpenDocument::kUnread,
                                    cancel.iCooBefore, eOpenDocument::kNone};
    eOutcome = eSettleDocumentCommand(app, command, shows);
    // A COO taken by anything but the ticket's cancellation is no answer to it.
    if (eOutcome == eSettled::kMade &&
        (!shows.bLast || std::strncmp(shows.szKind, kLastTicketKind, kLastKindWidth) != 0)) {
      eOutcome = eSettled::kUntold;
    }
  }
  if (eOutcome == eSettled::kUntold) return false;
  if (eOutcome == eSettled::kMade) {
    RecordTicketCancelled(app, cancel);
    LogSettled("cancelamento do cupom");
  }
  return true;
}

bool bSettleOpening(CNorvaneApp& app) {
  stPrinterShows shows;
  const stDocumentBefore& before = app.ticketOwed.openingBefore;
  const stDocumentCommand command{"abertura do cupom", eOpenDocument::kTicket, before.iCoo,
                                  before.eOpen};
  const eSettled eOutcome = eSettleDocumentCommand(app, command, shows);
  if (eOutcome == eSettled::kUntold) return false;
  app.ticketOwed.bOpening = false;
  if (eOutcome == eSettled::kMade) {
    LogSettled("abertura do cupom");
    RecordTicketOpened(app);
  }
  return true;
}

bool bOn(const CNorvaneApp& app) { return bJournalOn(app) && app.pJournal != nullptr; }

// What an earlier run left owed in the journal, read once a run and added to what this run owes.
void ReadKeptOwed(CNorvaneApp& app) {
  stTicketOwed& owed = app.ticketOwed;
  if (owed.bKeptRead) return;
  std::string sKept;
  if (!app.pJournal->bReadOwed(sKept)) return;  // no journal to read yet: read when there is
  owed.bKeptRead = true;
  owed.sKept = std::move(sKept);
  if (owed.sKept.empty()) return;
  if (!bReadOwedText(owed.sKept, owed)) {
    // Written again (as nothing, or as this run owes) at the next keep.
    owed.sKept = "?";
    Lost(app, kMarkRecordLost,
         "temp_ctp.dev n\xE3o \xE9 de registros devidos \xE0 impressora; o que devia est\xE1 perdido");
    return;
  }
  LibraryLogLine("Jornada: registros devidos \xE0 impressora deixados por uma execu\xE7\xE3o anterior; "
                 "perguntados de novo");
  if (owed.bDate) {
    // The time since the opening on this run's tick; none that makes sense leaves the date
    // untold.
    const int64_t llNow = Env()->WallClockMs();
    const int64_t llSince = llNow - owed.llOpenedWallMs;
    const bool bSane = owed.llOpenedWallMs > 0 && llSince >= 0 && llSince < kDayMs;
    owed.dwOpenedTick = Env()->TickCount() - static_cast<uint32_t>(bSane ? llSince : kDayMs);
  }
}

}  // namespace

// The item with its texts as the printer got them; the sale's result stays the printer's
// whatever the journal does. Only a T or S code's text needs the tax-rate table (it carries the
// rate): when the table cannot be read the item is not recorded without its rate, and the
// journal is told, so that the day is marked and the call's status record shows it beside the
// sale's own words.
void RecordItem(CNorvaneApp& app, const stOwedItem& item) {
  char szTable[kTaxRateTableSize] = "";
  if (bTaxTextNeedsRate(item.sTaxSent)) {
    stLastStatus query{};
    const int iTable = app.iUnreported([&] {
      const int iResult = app.iGetTaxRateTable(szTable);
      query = app.LastStatus();
      return iResult;
    });
    if (iTable != 0) {
      char szWhy[160];
      std::snprintf(szWhy, sizeof szWhy,
                    "item %d vendido sem registro: tabela de al\xEDquotas n\xE3o lida para %s "
                    "(enlace %d, retorno %04X)",
                    item.iNumber, item.sTaxSent.c_str(), query.iLinkResult,
                    static_cast<unsigned>(query.iReturnCode));
      app.pJournal->iRecordLost(szWhy, kMarkRecordLost);
      return;
    }
  }
  const std::string sTax = JournalTaxText(item.sTaxSent, szTable);
  app.pJournal->iAddItem(item.iNumber, item.sCode.c_str(), item.sDescription.c_str(),
                         item.iQuantity, item.sUnit.c_str(), item.llUnitPrice, sTax.c_str(),
                         item.cRounding, item.cQuantityDecimals, item.cPriceDecimals);
}

void RecordTicketCancelled(CNorvaneApp& app, const stOwedCancel& cancel) {
  if (cancel.bSubtotalRead) {
    app.pJournal->iSetDocSubtotal(cancel.llSubtotal);
    app.pJournal->iSetDocFinalValue(cancel.llSubtotal);
    if (cancel.bCountersRead) app.pJournal->iCheckDocIdentity(cancel.iCoo, cancel.iCcf, 0);
  }
  app.pJournal->iMarkCancelled();
  if (cancel.bTicketOpen) app.pJournal->iSetConsumer("", "", 0, 4);
  // The last ticket, closed, has its total; an open one's is its subtotal, which the printer
  // does not answer once it is cancelled.
  if (!cancel.bStateRead) {
    Lost(app, kMarkCancelledTotal,
         "cupom cancelado sem estado lido da impressora; n\xE3o se sabe se era o aberto nem seu "
         "total");
  } else if (cancel.bTicketOpen && !cancel.bSubtotalRead) {
    Lost(app, kMarkCancelledTotal, "cupom aberto cancelado sem subtotal lido da impressora");
  }
}

void ReadCancelValues(CNorvaneApp& app, stOwedCancel& values, bool bReadCounters) {
  int iState = -1;
  values.bStateRead = bAnswered([&] { return (iState = iDocumentStateNow(app)) < 0 ? 1 : 0; });
  values.bTicketOpen = iState == 1;
  if (!values.bStateRead) return;
  if (!values.bTicketOpen) {
    // The last ticket's cancel: what its settlement needs, read before it (the counters the
    // caller read, when it did).
    stTicketCounters counters;
    if (!bReadCounters) {
      values.iCooBefore = values.iCoo;
    } else if (bAnswered([&] { return iReadTicketCounters(app, counters); })) {
      values.iCooBefore = counters.iCoo;
    }
    char szInfo[kLastDocumentSize] = "";
    if (bAnswered([&] { return app.iObterInformacaoUltimoDocumento(szInfo); })) {
      std::memcpy(values.szLastKind, szInfo, kLastKindWidth);
      values.szLastKind[kLastKindWidth] = '\0';
    }
    return;
  }
  char szSubtotal[kSubtotalSize] = "";
  values.bSubtotalRead = bAnswered([&] { return app.iObterSubTotal(szSubtotal); });
  if (!values.bSubtotalRead) return;
  values.llSubtotal = llAmountOf(szSubtotal);
  if (bReadCounters) {
    stTicketCounters counters;
    if (iReadTicketCounters(app, counters) != 0) return;
    values.iCoo = counters.iCoo;
    values.iCcf = counters.iCcf;
  }
  values.bCountersRead = true;
}

void RecordTicketOpened(CNorvaneApp& app) {
  stTicketOwed& owed = app.ticketOwed;
  owed.bSubtotalAdjusted = false;
  const uint32_t dwOpened = Env()->TickCount();
  char szDate[kDateSize] = "";
  char szTime[kTimeSize] = "";
  if (app.iGetPrinterDateTime(szDate, szTime) != 0) {
    szDate[0] = '\0';
    owed.bDate = true;
    owed.dwOpenedTick = dwOpened;
    owed.llOpenedWallMs = Env()->WallClockMs();
    LogOwed("data do cupom aberto");
  }
  char szCounters[kCountersSize] = "";
  if (iReadCountersCheckingDay(app, szCounters) != 0) {
    owed.bNumbers = true;
    LogOwed("COO e CCF do cupom aberto");
  }
  app.pJournal->iOpenDocument(iNumberOf(CounterText(szCounters, eCounter::kCOO)),
                              iNumberOf(CounterText(szCounters, eCounter::kCCF)), 0, szDate);
  KeepOwedInJournal(app);
}

void SettleTicketJournal(CNorvaneApp& app, eSettleAt eAt) {
  if (!bOn(app)) return;
  app.iUnreported([&] {
    ReadKeptOwed(app);
    return 0;
  });
  if (!app.ticketOwed.bAny()) {
    KeepOwedInJournal(app);
    return;
  }
  app.iUnreported([&] {
    stTicketOwed& owed = app.ticketOwed;
    // What a step here owes anew waits for the next call, as it would at its own.
    const bool bOpening = owed.bOpening;
    if (bOpening && !bSettleOpening(app)) {
      owed.bOpening = false;
      Lost(app, kMarkTicketOpening,
           "abertura de cupom sem resposta da impressora; n\xE3o se sabe se o cupom foi aberto");
    }
    if (!bOpening && owed.bDate) {
      owed.bDate = false;
      if (!bSettleDate(app, owed)) Lost(app, kMarkTicketDate, "data do cupom n\xE3o lida da impressora");
    }
    if (!bOpening && owed.bNumbers) {
      owed.bNumbers = false;
      if (eAt != eSettleAt::kInTicket || !bSettleNumbers(app)) {
        Lost(app, kMarkTicketNumbers, "COO e CCF do cupom n\xE3o lidos da impressora");
      }
    }
    std::vector<stOwedItem> items;
    items.swap(owed.items);
    for (stOwedItem& item : items) {
      if (bSettleItem(app, item, eAt)) continue;
      const bool bRounding = item.cRounding == 0;
      Lost(app, bRounding ? kMarkRounding : kMarkItem,
           bRounding ? "arredondamento do " + ItemName(item) + " n\xE3o lido da impressora"
                     : "venda do " + ItemName(item) +
                           " sem resposta da impressora; n\xE3o se sabe se foi registrada");
    }
    std::vector<stOwedStep> steps;
    steps.swap(owed.steps);
    for (const stOwedStep& step : steps) {
      if (bSettleStep(app, step, eAt)) continue;
      Lost(app, kMarkAdjustment,
           step.sWhat + " sem resposta da impressora; n\xE3o se sabe se foi feito");
    }
    if (owed.bSubtotal) {
      owed.bSubtotal = false;
      if (eAt != eSettleAt::kInTicket || !bSettleSubtotal(app)) {
        Lost(app, kMarkSubtotal, "subtotal do cupom n\xE3o lido da impressora");
      }
      owed.llSubtotalShift = 0;
    }
    std::vector<stOwedPayment> payments;
    payments.swap(owed.payments);
    for (const stOwedPayment& payment : payments) {
      if (payment.bPaymentUnknown) {
        // Within the ticket its paid total tells; once it is over, only the close does.
        if (eAt == eSettleAt::kInTicket) {
          if (bSettleOwedPayment(app, payment)) continue;
          owed.payments.push_back(payment);
        } else {
          Lost(app, kMarkPayment,
               PaymentText(payment) + " sem resposta da impressora; n\xE3o se sabe se foi registrado");
        }
      } else if (!bSettlePaymentName(app, payment)) {
        Lost(app, kMarkPaymentName,
             "meio de pagamento do " + PaymentText(payment) + " n\xE3o lido da impressora");
      }
    }
    if (owed.bClose) {
      owed.bClose = false;
      if (!bSettleClose(app)) {
        Lost(app, kMarkClose,
             "fechamento de cupom sem resposta da impressora; n\xE3o se sabe se foi fechado");
      }
    }
    if (owed.cancel.bOwed) {
      const stOwedCancel cancel = std::exchange(owed.cancel, stOwedCancel{});
      if (!bSettleCancel(app, cancel)) {
        Lost(app, kMarkCancel,
             "cancelamento de cupom sem resposta da impressora; n\xE3o se sabe se foi feito");
      }
    }
    return 0;
  });
  KeepOwedInJournal(app);
}

void SettleTicketJournalAtReduction(CNorvaneApp& app) {
  if (!bOn(app)) return;
  bool bInTicket = false;
  app.iUnreported([&] {
    ReadKeptOwed(app);
    // The printer still holds the ticket open: its subtotal, counters and item number still
    // tell (every ticket's opening settles the last one's first, so what is owed is its).
    bInTicket = app.ticketOwed.bAny() && eOpenDocumentNow(app) == eOpenDocument::kTicket;
    return 0;
  });
  if (bInTicket) SettleTicketJournal(app, eSettleAt::kInTicket);
  SettleTicketJournal(app, eSettleAt::kTicketOver);
}

void KeepOwedInJournal(CNorvaneApp& app) {
  if (!bOn(app)) return;
  stTicketOwed& owed = app.ticketOwed;
  app.iUnreported([&] {
    ReadKeptOwed(app);
    return 0;
  });
  // Nothing is written over what an earlier run left before it is read.
  if (!owed.bKeptRead) return;
  std::string sText = OwedText(owed);
  if (sText == owed.sKept) return;
  if (app.pJournal->iWriteOwed(sText) == 0) owed.sKept = std::move(sText);
}

void OweTicketOpening(CNorvaneApp& app, const stDocumentBefore& before) {
  if (!bOn(app)) return;
  app.ticketOwed.bOpening = true;
  app.ticketOwed.openingBefore = before;
  LogOwed("resultado da abertura do cupom");
  app.iUnreported([&] { return bSettleOpening(app) ? 0 : 1; });
  KeepOwedInJournal(app);
}

void OweSubtotal(CNorvaneApp& app) {
  if (!bOn(app)) return;
  app.ticketOwed.bSubtotal = true;
  LogOwed("subtotal do cupom");
  KeepOwedInJournal(app);
}

void OweSale(CNorvaneApp& app, stOwedItem item) {
  if (!bOn(app)) return;
  item.bSaleUnknown = true;
  LogOwed(("resultado da venda do " + ItemName(item)).c_str());
  app.iUnreported([&] {
    if (bSettleItem(app, item, eSettleAt::kInTicket)) return 0;
    app.ticketOwed.items.push_back(std::move(item));
    return 1;
  });
  KeepOwedInJournal(app);
}

void OweSubtotalBeforeAdjustment(CNorvaneApp& app, bool bByValue, int64_t llShift) {
  if (!bOn(app)) return;
  if (!bByValue) {
    app.iUnreported([&] {
      Lost(app, kMarkSubtotal,
           "subtotal do cupom antes do desconto ou acr\xE9scimo percentual n\xE3o lido da "
           "impressora");
      return 0;
    });
    return;
  }
  stTicketOwed& owed = app.ticketOwed;
  owed.bSubtotal = true;
  owed.llSubtotalShift = llShift;
  LogOwed("subtotal do cupom antes do desconto ou acr\xE9scimo");
  app.iUnreported([&] {
    if (!bSettleSubtotal(app)) return 1;
    owed.bSubtotal = false;
    owed.llSubtotalShift = 0;
    return 0;
  });
  KeepOwedInJournal(app);
}

void OweStep(CNorvaneApp& app, const char* szWhat, int iMoves, bool bBeforeRead, int64_t llBefore,
             const stStepRecord& record) {
  if (!bOn(app)) return;
  stOwedStep step{.sWhat = szWhat, .llBefore = llBefore, .iMoves = iMoves, .record = record};
  LogOwed(("resultado do " + step.sWhat).c_str());
  app.iUnreported([&] {
    if (!bBeforeRead && !bJournalSubtotal(app, step.llBefore)) {
      Lost(app, kMarkAdjustment,
           step.sWhat + " sem resposta da impressora; a jornada n\xE3o diz o subtotal antes dele");
      return 1;
    }
    if (bSettleStep(app, step, eSettleAt::kInTicket)) return 0;
    app.ticketOwed.steps.push_back(std::move(step));
    return 1;
  });
  KeepOwedInJournal(app);
}

void OwePayment(CNorvaneApp& app, stOwedPayment payment) {
  if (!bOn(app)) return;
  payment.bPaymentUnknown = true;
  LogOwed(("resultado do " + PaymentText(payment)).c_str());
  app.iUnreported([&] {
    if (bSettleOwedPayment(app, payment)) return 0;
    app.ticketOwed.payments.push_back(std::move(payment));
    return 1;
  });
  KeepOwedInJournal(app);
}

void OweClose(CNorvaneApp& app) {
  if (!bOn(app)) return;
  LogOwed("resultado do fechamento do cupom");
  app.iUnreported([&] {
    if (bSettleClose(app)) return 0;
    app.ticketOwed.bClose = true;
    return 1;
  });
  KeepOwedInJournal(app);
}

void OweCancel(CNorvaneApp& app, const stOwedCancel& cancel) {
  if (!bOn(app)) return;
  LogOwed("resultado do cancelamento do cupom");
  app.iUnreported([&] {
    if (bSettleCancel(app, cancel)) return 0;
    app.ticketOwed.cancel = cancel;
    app.ticketOwed.cancel.bOwed = true;
    return 1;
  });
  KeepOwedInJournal(app);
}

void RecordSoldItem(CNorvaneApp& app, const stOwedItem& item) {
  if (item.cRounding == 0) {
    LogOwed(("arredondamento do " + ItemName(item)).c_str());
    app.ticketOwed.items.push_back(item);
    KeepOwedInJournal(app);
    return;
  }
  RecordItem(app, item);
}

void RecordPaymentMade(CNorvaneApp& app, const stOwedPayment& payment) {
  const bool bRecorded = app.iUnreported([&] { return bRecordPayment(app, payment) ? 0 : 1; }) == 0;
  if (bRecorded) return;
  LogOwed(("meio de pagamento do " + PaymentText(payment)).c_str());
  stOwedPayment owed = payment;
  owed.bPaymentUnknown = false;
  app.ticketOwed.payments.push_back(owed);
  KeepOwedInJournal(app);
}

void SettleAfterClose(CNorvaneApp& app, bool bNet, int64_t llNetTotal, bool bCounters,
                      int32_t iCoo, int32_t iCcf) {
  if (!bOn(app)) return;
  stTicketOwed& owed = app.ticketOwed;
  if (owed.bNumbers && bCounters) {
    owed.bNumbers = false;
    app.pJournal->iSetDocNumbers(iCoo, iCcf);
    LogSettled("COO e CCF do cupom");
  }
  // A payment that gave 28 was needed for the close when those journaled fall short of the net
  // total; with them enough, the close cannot tell.
  std::vector<stOwedPayment> payments;
  payments.swap(owed.payments);
  for (const stOwedPayment& payment : payments) {
    if (!payment.bPaymentUnknown) {
      owed.payments.push_back(payment);
      continue;
    }
    int64_t llPaid = 0;
    const bool bShort =
        bNet && app.pJournal->iReadPaymentsTotal(&llPaid) == 0 && llPaid < llNetTotal;
    if (bShort) {
      RecordPaymentMade(app, payment);
    } else {
      Lost(app, kMarkPayment,
           PaymentText(payment) + " sem resposta da impressora; o fechamento n\xE3o diz se foi registrado");
    }
  }
  // The ticket is over: what it still owes is asked once more, and settled or lost now.
  SettleTicketJournal(app, eSettleAt::kTicketOver);
}

}  // namespace norvane
