// Discounts and surcharges on an item or on the subtotal, their cancellation, the
// cancellation of an item wholly or in part and of the open or last ticket (group 1 cases 5,
// 6, 21, 7 to 10, 14 and 17), each mirrored in the journal while an automatic-file setting
// is on.
#include <cstring>
#include <string>

#include "frame/library_log.h"
#include "link/link_api.h"
#include "operations/document_settlement.h"
#include "operations/journal_outcome.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_settlement.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int kAmountDecimals = 2;
// Selectors of the cancel command (1/10). The surcharge's cancel is this value plus one, so the
// subtotal takes 3 for a discount and 4 for a surcharge, while 1 and 2 are the same pair for an
// item.
constexpr int32_t kCancelSubtotalDiscount = 3;
constexpr int32_t kCancelTicket = 6;
constexpr int32_t kCancelItem = 5;

// What the subtotal does when a step is made: -1 it goes down, +1 up.
constexpr int kLowers = -1;
constexpr int kRaises = 1;

void RecordItemAdjustment(CNorvaneApp& app, int32_t iItem, int64_t llAmount, char cKind,
                          bool bDiscount) {
  if (bDiscount) {
    app.pJournal->iItemDiscount(iItem, llAmount, cKind);
  } else {
    app.pJournal->iItemSurcharge(iItem, llAmount, cKind);
  }
}

void RecordSubtotalAdjustment(CNorvaneApp& app, int64_t llAmount, char cKind, bool bDiscount) {
  if (bDiscount) {
    app.pJournal->iSubtotalDiscount(llAmount, cKind);
  } else {
    app.pJournal->iSubtotalSurcharge(llAmount, cKind);
  }
}

// The journal's side of a step the printer made (iResult 0: recorded with the subtotal before
// it, llBefore) or left untold (busy past the limit, or its reply lost: owed until the
// subtotal tells).
void JournalStep(CNorvaneApp& app, bool bUntold, const char* szWhat, int iMoves, bool bBeforeRead,
                 int64_t llBefore, const stStepRecord& record) {
  if (!bJournalOn(app)) return;
  // iMoves, bBeforeRead and szWhat matter only for an owed step, which has to be recognised later
  // from how the subtotal moved. A step known to be made needs just its record and the subtotal
  // before it.
  if (bUntold) {
    OweStep(app, szWhat, iMoves, bBeforeRead, llBefore, record);
  } else {
    RecordStep(app, record, llBefore);
  }
}

// The cancellation in the journal; what the ticket still owes is settled now or lost, the
// ticket being over.
void RecordCancelled(CNorvaneApp& app, const stOwedCancel& values) {
  // The cancellation is written before the owed steps are settled, and kTicketOver tells the
  // settling that no later call on this ticket will get another chance.
  RecordTicketCancelled(app, values);
  SettleTicketJournal(app, eSettleAt::kTicketOver);
}

// After a ticket cancellation: the fix-up counters, the build and the cache update. The
// printer cancelled it: what cannot be read here leaves the call's result 0.
int iAfterTicketCancel(CNorvaneApp& app) {
  StatusFixupCounters(app);
  // Taken before the build query below, so that RecordQueryAfterAct is handed the status as the
  // cancellation left it and not as a failed query left it.
  const stLastStatus act = app.LastStatus();
  if (iKnowFirmwareBuild(app) != 0) {
    RecordQueryAfterAct(app, act,
                        "Vers\xE3o do firmware (cache da fita detalhe n\xE3o atualizado)");
    return 0;
  }
  UpdateSpreadCacheAfterDocument(app);
  return 0;
}

// The amount rescaled to two decimals; 1 (refused as argument iArg) when it cannot be.
bool bAmount(CNorvaneApp& app, const char* szAmount, int iDecimals, int iArg, std::string& sOut) {
  // An amount of 125 with one decimal (12.5) becomes 1250, in hundredths. The callers pass as iArg
  // the position of their decimals argument, not of the amount: 2 where the amount comes first, 3
  // where an item precedes it.
  if (iRescale(szAmount, iDecimals, kAmountDecimals, sOut) == 0) return true;
  iRefuseArgument(app, iArg);
  return false;
}

}  // namespace

// JournalStep calls this above its definition, so the declaration comes from a header and must
// change together with this signature. It writes without testing bJournalOn; JournalStep has done
// so before calling it.
void RecordStep(CNorvaneApp& app, const stStepRecord& step, int64_t llBefore) {
  switch (step.eWhat) {
    case eStepRecord::kItemAdjustment:
      RecordItemAdjustment(app, step.iItem, step.llAmount, step.cKind, step.bDiscount);
      return;
    case eStepRecord::kSubtotalAdjustment:
      // Set for a cancelled adjustment too, since both come here as kSubtotalAdjustment.
      app.ticketOwed.bSubtotalAdjusted = true;
      // The journal's subtotal has to be put right before the adjustment is written, because the
      // adjustment applies to the subtotal as it stood before the step.
      if (step.bSetSubtotal) app.pJournal->iSetDocSubtotal(llBefore);
      RecordSubtotalAdjustment(app, step.llAmount, step.cKind, step.bDiscount);
      return;
    case eStepRecord::kCancelItem:
      // A whole item goes to the journal with quantity 0 and 0 decimals. When iBuildPrinterPath
      // fails, nothing is written for this step and the caller is not told.
      if (app.iBuildPrinterPath() == 0) app.pJournal->iCancelItem(step.iItem, 0, 0);
      return;
    case eStepRecord::kCancelItemPart:
      app.pJournal->iCancelItem(step.iItem, step.iQuantity, step.iDecimals);
      return;
  }
}

// The adjustments and item cancellations below share this order: check the arguments, settle what
// the journal is owed, send the command, then record the step or owe it. Arguments are refused
// before anything is sent, so a refusal leaves both printer and journal as they were.
int CNorvaneApp::iDescontoAcrescimoItem(const char* szAmount, int iDecimals, int bDiscount,
                                        int bPercent) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteDescontoAcrescimoItem(*this, nullptr, szAmount, iDecimals, bDiscount,
                                            bPercent);
  }
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szAmount, kCheckNotEmpty)) return 1;
  std::string sAmount;
  if (!bAmount(*this, szAmount, iDecimals, 2, sAmount)) return 1;
  // Case 5 takes 1 for a percentage discount, 5 for a discount in money, 2 for a percentage
  // surcharge and 6 for a surcharge in money. The other adjustment commands number the same four
  // choices differently, so the expressions can't be shared.
  const int32_t iSelector = bDiscount ? (bPercent ? 1 : 5) : (bPercent ? 2 : 6);
  // Comes before the new command: a step still owed from an earlier call is looked at while the
  // printer's subtotal does not yet include this one.
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stTextReply reply{};
  const int iResult = iRunJudged(*this, 1, 5, SelectorAndTexts(iSelector, {sAmount.c_str()}),
                                 reply, eResultPolicy::kBusyPassedOn);
  const bool bUntold = bOutcomeUntold(*this, iResult);
  // Only a failure whose outcome is known leaves here without a trace in the journal. An untold
  // one goes on, because the printer may have made the adjustment.
  if (iResult != 0 && !bUntold) return iResult;
  const int64_t llAmount = llNumberOf(sAmount);
  const stStepRecord record{.eWhat = eStepRecord::kItemAdjustment, .llAmount = llAmount,
                            .cKind = bPercent ? '%' : '$', .bDiscount = bDiscount != 0};
  JournalStep(*this, bUntold, bDiscount ? "desconto no item" : "acr\xE9scimo no item",
              bDiscount ? kLowers : kRaises, false, 0, record);
  // An untold step has been owed by now, yet the caller still gets the error. The counters are
  // fixed up only after a confirmed success.
  if (iResult != 0) return iResult;
  StatusFixupCounters(*this);
  return 0;
}

int CNorvaneApp::iDescontoAcrescimoItemEX(const char* szItem, const char* szAmount, int iDecimals,
                                          int bDiscount, int bPercent) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteDescontoAcrescimoItem(*this, szItem, szAmount, iDecimals, bDiscount,
                                            bPercent);
  }
  CArgumentCheck check(*this);
  // The amount is checked first, so when both texts are bad the item is never looked at.
  if (!check.bCheck(2, szAmount, kCheckNotEmpty) || !check.bCheck(1, szItem, kCheckNotEmpty)) {
    return 1;
  }
  // A percentage comes with two decimals already.
  std::string sAmount;
  // For a percentage the caller's iDecimals is ignored: 1000 is taken as 10.00 whatever it says.
  if (!bAmount(*this, szAmount, bPercent ? kAmountDecimals : iDecimals, 3, sAmount)) return 1;
  // Case 21 numbers its choices 1 and 3 for a discount (percentage, money) and 2 and 4 for a
  // surcharge, where case 5 uses 5 and 6 for money.
  const int32_t iSelector = bDiscount ? (bPercent ? 1 : 3) : (bPercent ? 2 : 4);
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stTextReply reply{};
  // The printer takes the amount first and the item second, the reverse of this method's
  // arguments.
  const stTextParams params = SelectorAndTexts(iSelector, {sAmount.c_str(), szItem});
  const int iResult = iRunJudged(*this, 1, 21, params, reply, eResultPolicy::kBusyPassedOn);
  const bool bUntold = bOutcomeUntold(*this, iResult);
  if (iResult != 0 && !bUntold) return iResult;
  const int32_t iItem = iNumberOf(szItem);
  const int64_t llAmount = llNumberOf(sAmount);
  const stStepRecord record{.eWhat = eStepRecord::kItemAdjustment, .iItem = iItem,
                            .llAmount = llAmount, .cKind = bPercent ? '%' : '$',
                            .bDiscount = bDiscount != 0};
  JournalStep(*this, bUntold, bDiscount ? "desconto no item" : "acr\xE9scimo no item",
              bDiscount ? kLowers : kRaises, false, 0, record);
  if (iResult != 0) return iResult;
  StatusFixupCounters(*this);
  return 0;
}

int CNorvaneApp::iDescontoAcrescimoSubtotal(const char* szAmount, int iDecimals, int bDiscount,
                                            int bPercent) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteDescontoAcrescimoSubtotal(*this, szAmount, iDecimals, bDiscount, bPercent);
  }
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szAmount, kCheckNotEmpty)) return 1;
  std::string sAmount;
  if (!bAmount(*this, szAmount, iDecimals, 2, sAmount)) return 1;
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  int64_t llSubtotal = 0;
  bool bSubtotal = false;
  // Only the journal needs the subtotal before the adjustment, so the extra query is spared when
  // the journal is off.
  if (bJournalOn(*this)) {
    char szSubtotal[kSubtotalSize] = "";
    const int iRead = iObterSubTotal(szSubtotal);
    // Busy ends the call here, before the adjustment is sent, so nothing has to be owed. Any other
    // read failure lets the adjustment go ahead with bSubtotal false, and the subtotal is worked
    // out afterwards.
    if (iRead == kLinkBusy) return kLinkBusy;
    bSubtotal = iRead == 0;
    if (bSubtotal) llSubtotal = llAmountOf(szSubtotal);
  }
  // Case 6 uses 3 and 7 for a discount (percentage, money) and 4 and 8 for a surcharge.
  const int32_t iSelector = bDiscount ? (bPercent ? 3 : 7) : (bPercent ? 4 : 8);
  stTextReply reply{};
  const int iResult = iRunJudged(*this, 1, 6, SelectorAndTexts(iSelector, {sAmount.c_str()}),
                                 reply, eResultPolicy::kBusyPassedOn);
  const bool bUntold = bOutcomeUntold(*this, iResult);
  if (iResult != 0 && !bUntold) return iResult;
  const int64_t llAmount = llNumberOf(sAmount);
  // The journal's subtotal entries mark percentage and money with P and V, where the item entries
  // use % and $.
  const char cKind = bPercent ? 'P' : 'V';
  // The subtotal before it: as read, else (a 28) the one the journal held, which the printer's
  // subtotal then confirms.
  const stStepRecord record{.eWhat = eStepRecord::kSubtotalAdjustment, .llAmount = llAmount,
                            .cKind = cKind, .bDiscount = bDiscount != 0,
                            .bSetSubtotal = bSubtotal || bUntold};
  JournalStep(*this, bUntold, bDiscount ? "desconto no subtotal" : "acr\xE9scimo no subtotal",
              bDiscount ? kLowers : kRaises, bSubtotal, llSubtotal, record);
  // Made, and not read before it: the subtotal is asked now, less what this adjustment moved.
  if (bJournalOn(*this) && iResult == 0 && !bSubtotal) {
    // The sign undoes the adjustment: after a discount of 500 the subtotal reads 9500 and adding
    // 500 gives back 10000; after a surcharge of 500 it reads 10500 and the -500 does the same.
    // With a percentage llAmount is a rate and not money, which the first flag tells.
    OweSubtotalBeforeAdjustment(*this, !bPercent, bDiscount ? llAmount : -llAmount);
  }
  if (iResult != 0) return iResult;
  StatusFixupCounters(*this);
  return 0;
}

int CNorvaneApp::iCancelarDescontoAcrescimoItemEX(const char* szItem, int bDiscount) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteCancelarDescontoAcrescimoItem(*this, szItem, bDiscount);
  }
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szItem)) return 1;
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stCancelReply reply{};
  const int iResult = iRunJudged(*this, 1, 10, SelectorAndTexts(bDiscount ? 1 : 2, {szItem}),
                                 reply, eResultPolicy::kBusyPassedOn);
  const bool bUntold = bOutcomeUntold(*this, iResult);
  if (iResult != 0 && !bUntold) return iResult;
  const int32_t iItem = iNumberOf(szItem);
  // An amount of -1 with kind 'x' marks the entry as a cancellation; the same journal calls serve
  // for making an adjustment and for undoing it.
  const stStepRecord record{.eWhat = eStepRecord::kItemAdjustment, .iItem = iItem,
                            .llAmount = -1, .cKind = 'x', .bDiscount = bDiscount != 0};
  JournalStep(*this, bUntold,
              bDiscount ? "cancelamento de desconto no item"
                        : "cancelamento de acr\xE9scimo no item",
              bDiscount ? kRaises : kLowers, false, 0, record);
  // Either 0 or the untold error, as known failures have already returned.
  return iResult;
}

int CNorvaneApp::iCancelarDescontoAcrescimoItem(int bDiscount) {
  // Tested here as well as in the EX method, because the QRT route is given a null item in this
  // form.
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteCancelarDescontoAcrescimoItem(*this, nullptr, bDiscount);
  }
  return iCancelarDescontoAcrescimoItemEX("", bDiscount);
}

int CNorvaneApp::iCancelarAcrescimoDescontoSubtotal(int bDiscount) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteCancelarDescontoAcrescimoSubtotal(*this, bDiscount);
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stCancelReply reply{};
  const int32_t iSelector = bDiscount ? kCancelSubtotalDiscount : kCancelSubtotalDiscount + 1;
  const int iResult = iRunJudged(*this, 1, 10, SelectorAndTexts(iSelector, {"01"}), reply,
                                 eResultPolicy::kBusyPassedOn);
  const bool bUntold = bOutcomeUntold(*this, iResult);
  if (iResult != 0 && !bUntold) return iResult;
  const stStepRecord record{.eWhat = eStepRecord::kSubtotalAdjustment, .llAmount = -1,
                            .cKind = 'x', .bDiscount = bDiscount != 0};
  // No subtotal is read beforehand, so an owed step carries bBeforeRead false and has only its
  // direction to go by.
  JournalStep(*this, bUntold,
              bDiscount ? "cancelamento de desconto no subtotal"
                        : "cancelamento de acr\xE9scimo no subtotal",
              bDiscount ? kRaises : kLowers, false, 0, record);
  return iResult;
}

int CNorvaneApp::iCancelarItem(const char* szItem) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteCancelarItem(*this, szItem);
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szItem)) return 1;
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stCancelReply reply{};
  const int iResult = iRunJudged(*this, 1, 10, SelectorAndTexts(kCancelItem, {szItem}), reply,
                                 eResultPolicy::kBusyPassedOn);
  const bool bUntold = bOutcomeUntold(*this, iResult);
  if (iResult != 0 && !bUntold) return iResult;
  const int32_t iItem = iNumberOf(szItem);
  const stStepRecord record{.eWhat = eStepRecord::kCancelItem, .iItem = iItem};
  // An untold cancellation is expected to show as a lower subtotal. Once it is recorded,
  // RecordStep still writes it only if the printer's path can be built.
  JournalStep(*this, bUntold, "cancelamento de item", kLowers, false, 0, record);
  if (iResult != 0) return iResult;
  StatusFixupCounters(*this);
  return 0;
}

int CNorvaneApp::iCancelarItemParcial(const char* szItem, const char* szQuantity,
                                      int iQuantityDecimals) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteCancelarItemParcial(*this, szItem, szQuantity, iQuantityDecimals);
  }
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szItem) || !check.bCheck(2, szQuantity, kCheckNotEmpty)) return 1;
  std::string sQuantity;
  // The printer gets the quantity in the number of decimals held in szQuantityDecimals, whatever
  // number the caller used. A failed rescale is refused as argument 3, the decimals.
  if (iRescale(szQuantity, iQuantityDecimals, iNumberOf(szQuantityDecimals), sQuantity) != 0) {
    return iRefuseArgument(*this, 3);
  }
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stReply reply{};
  const int iResult = iRunJudged(*this, 1, 17, SelectorAndTexts(0, {szItem, sQuantity.c_str()}),
                                 reply, eResultPolicy::kBusyPassedOn);
  const bool bUntold = bOutcomeUntold(*this, iResult);
  if (iResult != 0 && !bUntold) return iResult;
  const int32_t iItem = iNumberOf(szItem);
  // The journal gets the caller's own digits and decimals, not the rescaled text: "15" with one
  // decimal is recorded as 15 and 1. The two must stay paired; taking the number from sQuantity
  // would need the other decimals as well.
  const int32_t iQuantity = iNumberOf(szQuantity);
  const stStepRecord record{.eWhat = eStepRecord::kCancelItemPart, .iItem = iItem,
                            .iQuantity = iQuantity, .iDecimals = iQuantityDecimals};
  JournalStep(*this, bUntold, "cancelamento parcial de item", kLowers, false, 0, record);
  return iResult;
}

int CNorvaneApp::iCancelarCupom() {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteCancelarDocumento(*this, qrt::eQrtCancel::kCupom);
  }
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stOwedCancel values;
  // Read before the command, since both the journal entry and an owed cancellation describe the
  // ticket as it was before it was cancelled.
  if (bJournalOn(*this)) ReadCancelValues(*this, values, true);
  stCancelReply reply{};
  if (int iResult = iRunJudged(*this, 1, 10, SelectorAndTexts(kCancelTicket, {"01"}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    // Busy past the limit, the printer may still have cancelled it: its state tells.
    if (bOutcomeUntold(*this, iResult)) OweCancel(*this, values);
    return iResult;
  }
  if (bJournalOn(*this)) RecordCancelled(*this, values);
  return iAfterTicketCancel(*this);
}

// Cancels the open or the last ticket, first cancelling the credit vouchers that stand in its way.
// The state and last document decide whether to go on; then the ticket's cancel is sent again
// after each voucher until the printer gives another answer.
int CNorvaneApp::iCancelarCupomEX() {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteCancelarDocumento(*this, qrt::eQrtCancel::kCupomEX);
  }
  stTicketCounters counters;
  // The counters come first because the COO read here is where the voucher loop starts. Of the
  // failures in these opening queries only busy keeps its own code; the others become 1.
  if (int iResult = iReadTicketCounters(*this, counters)) return iResult == kLinkBusy ? kLinkBusy : 1;
  char szState[kDocumentStateSize] = "";
  if (int iResult = iObterEstadoCupom(szState)) return iResult == kLinkBusy ? kLinkBusy : 1;
  // The last document matters only when the state begins with "00". A last document "28" is left
  // to iCancelarCupom, "01" and "27" go on below, and anything else is refused with
  // kLastTicketNotCancelled without a cancel being sent.
  if (std::strncmp(szState, "00", 2) == 0) {
    char szLast[kLastDocumentSize] = "";
    if (int iResult = iObterInformacaoUltimoDocumento(szLast)) {
      return iResult == kLinkBusy ? kLinkBusy : 1;
    }
    if (std::strncmp(szLast, "28", 2) == 0) return iCancelarCupom();
    if (std::strncmp(szLast, "01", 2) != 0 && std::strncmp(szLast, "27", 2) != 0) {
      SetReturnCode(kLastTicketNotCancelled);
      return 1;
    }
  }
  int32_t iCoo = counters.iCoo;
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stOwedCancel values;
  values.iCoo = counters.iCoo;
  values.iCcf = counters.iCcf;
  if (bJournalOn(*this)) ReadCancelValues(*this, values, false);

  int iLink = kLinkOk;
  stCancelReply reply{};
  for (int iPass = 0;; ++iPass) {
    reply = {};
    // Run without judging, because kVoucherCancelNeeded is an expected answer that must lead to
    // another pass. The last reply is judged after the loop, under the same policy as the other
    // cancellations.
    iLink = iRunCommand(*this, 1, 10, SelectorAndTexts(kCancelTicket, {"01"}), reply);
    if (iLink != kLinkOk || reply.words.wReturnCode != kVoucherCancelNeeded) break;
    // Tested after the command, so at most kVoucherCancelPasses ticket cancels are sent, with one
    // voucher fewer cancelled between them. This also bounds the loop, which has no condition of
    // its own.
    if (iPass + 1 >= kVoucherCancelPasses) {
      LibraryLogLine("Cancelamento de cupom: CCDs demais a cancelar");
      return 1;
    }
    char szCoo[16];
    std::snprintf(szCoo, sizeof szCoo, "%06d", iCoo);
    // Each voucher needs both steps, its cancellation and the closing of the receipt, before the
    // ticket is tried again. If either fails the call ends with that result, and vouchers
    // cancelled in earlier passes stay cancelled.
    if (int iResult = iCancelarCcd("", "", 0, "", szCoo)) return iResult;
    const int iClosed = iFecharComprovante(1);
    // The next document to try is the one numbered just before. Starting from COO 120, the first
    // pass cancels voucher 000120 and the second 000119.
    --iCoo;
    if (iClosed != 0) return iClosed;
    // The credit voucher's cancel took COOs: the last ticket's cancel is judged from here.
    if (bJournalOn(*this) && values.bStateRead && !values.bTicketOpen) {
      stTicketCounters now;
      values.iCooBefore = iReadTicketCounters(*this, now) == 0 ? now.iCoo : 0;
      values.szLastKind[0] = '\0';
    }
  }
  // What the loop counted down to is the ticket's own COO: with 120 at the start and two vouchers
  // cancelled, the ticket is recorded as 118. It must be set before the values are owed or
  // recorded below.
  values.iCoo = iCoo;
  if (int iResult = iJudge(eResultPolicy::kBusyPassedOn, iLink, reply.words)) {
    if (bOutcomeUntold(*this, iResult)) OweCancel(*this, values);
    return iResult;
  }
  if (bJournalOn(*this)) RecordCancelled(*this, values);
  return iAfterTicketCancel(*this);
}

}  // namespace norvane
