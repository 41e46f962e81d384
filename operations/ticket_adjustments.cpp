// Discounts and surcharges on an item or on the subtotal, their cancellation, the
// cancellation of an item wholly or in part and of the open or last ticket (group 1 cases 5,
// 6, 21, 7 to 10, 14 and 17), each mirrored in the journal while an automatic-file setting
// is on.
#include <cstring>
#include <string>

#include "frame/library_log.h"
#include "link/link_api.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_settlement.h"
#include "operations/ticket_support.h"

namespace norvane {

namespace {

constexpr int kAmountDecimals = 2;
constexpr int32_t kCancelSubtotalDiscount = 3;
constexpr int32_t kCancelTicket = 6;
constexpr int32_t kCancelItem = 5;

// The counters after the work while the status fix-ups are on: 0, or the query's failure.
int iFixupCounters(CNorvaneApp& app) {
  if (!app.bStatusFixups) return 0;
  char szCounters[kCountersSize] = "";
  return app.iObterContadores(szCounters);
}

// The state and, for an open ticket, the subtotal; the counters when bReadCounters. The
// journal values are usable when all of these were read.
void ReadCancelJournal(CNorvaneApp& app, stOwedCancel& values, bool bReadCounters) {
  char szState[kPrinterStateSize] = "";
  if (app.iObterEstadoImpressora(szState) != 0 || szState[15] != '1') return;
  values.bTicketOpen = true;
  char szSubtotal[kSubtotalSize] = "";
  if (app.iObterSubTotal(szSubtotal) != 0) return;
  values.llSubtotal = llAmountOf(szSubtotal);
  if (bReadCounters) {
    stTicketCounters counters;
    if (iReadTicketCounters(app, counters) != 0) return;
    values.iCoo = counters.iCoo;
    values.iCcf = counters.iCcf;
  }
  values.bUsable = true;
}

// The cancellation in the journal; what the ticket still owes is settled now or lost, the
// ticket being over.
void RecordCancelled(CNorvaneApp& app, const stOwedCancel& values) {
  RecordTicketCancelled(app, values);
  SettleTicketJournal(app, eSettleAt::kTicketOver);
}

// After a ticket cancellation: the fix-up counters, the build and the cache update.
int iAfterTicketCancel(CNorvaneApp& app) {
  if (int iResult = iFixupCounters(app)) return iResult;
  if (int iResult = iKnowFirmwareBuild(app)) return iResult;
  if (app.iFirmwareBuild >= 300) {
    app.pSpreadCache->iUpdateAfterDocumentB();
  } else {
    app.pSpreadCache->iUpdateAfterDocument();
  }
  return 0;
}

// The amount rescaled to two decimals; 1 (refused as argument iArg) when it cannot be.
bool bAmount(CNorvaneApp& app, const char* szAmount, int iDecimals, int iArg, std::string& sOut) {
  if (iRescale(szAmount, iDecimals, kAmountDecimals, sOut) == 0) return true;
  iRefuseArgument(app, iArg);
  return false;
}

}  // namespace

int CNorvaneApp::iDescontoAcrescimoItem(const char* szAmount, int iDecimals, int bDiscount,
                                        int bPercent) {
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szAmount, kCheckNotEmpty)) return 1;
  std::string sAmount;
  if (!bAmount(*this, szAmount, iDecimals, 2, sAmount)) return 1;
  const int32_t iSelector = bDiscount ? (bPercent ? 1 : 5) : (bPercent ? 2 : 6);
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stTextReply reply{};
  if (int iResult = iRunJudged(*this, 1, 5, SelectorAndTexts(iSelector, {sAmount.c_str()}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this)) {
    const char cKind = bPercent ? '%' : '$';
    if (bDiscount) {
      pJournal->iItemDiscount(0, llNumberOf(sAmount), cKind);
    } else {
      pJournal->iItemSurcharge(0, llNumberOf(sAmount), cKind);
    }
  }
  return iFixupCounters(*this);
}

int CNorvaneApp::iDescontoAcrescimoItemEX(const char* szItem, const char* szAmount, int iDecimals,
                                          int bDiscount, int bPercent) {
  CArgumentCheck check(*this);
  if (!check.bCheck(2, szAmount, kCheckNotEmpty) || !check.bCheck(1, szItem, kCheckNotEmpty)) {
    return 1;
  }
  // A percentage comes with two decimals already.
  std::string sAmount;
  if (!bAmount(*this, szAmount, bPercent ? kAmountDecimals : iDecimals, 3, sAmount)) return 1;
  const int32_t iSelector = bDiscount ? (bPercent ? 1 : 3) : (bPercent ? 2 : 4);
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stTextReply reply{};
  const stTextParams params = SelectorAndTexts(iSelector, {sAmount.c_str(), szItem});
  if (int iResult = iRunJudged(*this, 1, 21, params, reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this)) {
    const char cKind = bPercent ? '%' : '$';
    if (bDiscount) {
      pJournal->iItemDiscount(iNumberOf(szItem), llNumberOf(sAmount), cKind);
    } else {
      pJournal->iItemSurcharge(iNumberOf(szItem), llNumberOf(sAmount), cKind);
    }
  }
  return iFixupCounters(*this);
}

int CNorvaneApp::iDescontoAcrescimoSubtotal(const char* szAmount, int iDecimals, int bDiscount,
                                            int bPercent) {
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szAmount, kCheckNotEmpty)) return 1;
  std::string sAmount;
  if (!bAmount(*this, szAmount, iDecimals, 2, sAmount)) return 1;
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  int64_t llSubtotal = 0;
  if (bJournalOn(*this)) {
    char szSubtotal[kSubtotalSize] = "";
    const int iRead = iObterSubTotal(szSubtotal);
    if (iRead == kLinkBusy) return kLinkBusy;
    if (iRead == 0) llSubtotal = llAmountOf(szSubtotal);
  }
  const int32_t iSelector = bDiscount ? (bPercent ? 3 : 7) : (bPercent ? 4 : 8);
  stTextReply reply{};
  if (int iResult = iRunJudged(*this, 1, 6, SelectorAndTexts(iSelector, {sAmount.c_str()}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this)) {
    pJournal->iSetDocSubtotal(llSubtotal);
    const char cKind = bPercent ? 'P' : 'V';
    if (bDiscount) {
      pJournal->iSubtotalDiscount(llNumberOf(sAmount), cKind);
    } else {
      pJournal->iSubtotalSurcharge(llNumberOf(sAmount), cKind);
    }
  }
  return iFixupCounters(*this);
}

int CNorvaneApp::iCancelarDescontoAcrescimoItemEX(const char* szItem, int bDiscount) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szItem)) return 1;
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stCancelReply reply{};
  if (int iResult = iRunJudged(*this, 1, 10, SelectorAndTexts(bDiscount ? 1 : 2, {szItem}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this)) {
    if (bDiscount) {
      pJournal->iItemDiscount(iNumberOf(szItem), -1, 'x');
    } else {
      pJournal->iItemSurcharge(iNumberOf(szItem), -1, 'x');
    }
  }
  return 0;
}

int CNorvaneApp::iCancelarDescontoAcrescimoItem(int bDiscount) {
  return iCancelarDescontoAcrescimoItemEX("", bDiscount);
}

int CNorvaneApp::iCancelarAcrescimoDescontoSubtotal(int bDiscount) {
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stCancelReply reply{};
  const int32_t iSelector = bDiscount ? kCancelSubtotalDiscount : kCancelSubtotalDiscount + 1;
  if (int iResult = iRunJudged(*this, 1, 10, SelectorAndTexts(iSelector, {"01"}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this)) {
    if (bDiscount) {
      pJournal->iSubtotalDiscount(-1, 'x');
    } else {
      pJournal->iSubtotalSurcharge(-1, 'x');
    }
  }
  return 0;
}

int CNorvaneApp::iCancelarItem(const char* szItem) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szItem)) return 1;
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stCancelReply reply{};
  if (int iResult = iRunJudged(*this, 1, 10, SelectorAndTexts(kCancelItem, {szItem}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this) && iBuildPrinterPath() == 0) {
    pJournal->iCancelItem(iNumberOf(szItem), 0, 0);
  }
  return iFixupCounters(*this);
}

int CNorvaneApp::iCancelarItemParcial(const char* szItem, const char* szQuantity,
                                      int iQuantityDecimals) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szItem) || !check.bCheck(2, szQuantity, kCheckNotEmpty)) return 1;
  std::string sQuantity;
  if (iRescale(szQuantity, iQuantityDecimals, iNumberOf(szQuantityDecimals), sQuantity) != 0) {
    return iRefuseArgument(*this, 3);
  }
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stReply reply{};
  if (int iResult = iRunJudged(*this, 1, 17, SelectorAndTexts(0, {szItem, sQuantity.c_str()}),
                               reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this)) {
    pJournal->iCancelItem(iNumberOf(szItem), iNumberOf(szQuantity), iQuantityDecimals);
  }
  return 0;
}

int CNorvaneApp::iCancelarCupom() {
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stOwedCancel values;
  if (bJournalOn(*this)) ReadCancelJournal(*this, values, true);
  stCancelReply reply{};
  if (int iResult = iRunJudged(*this, 1, 10, SelectorAndTexts(kCancelTicket, {"01"}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    // Busy past the limit, the printer may still have cancelled it: its state tells.
    if (iResult == kLinkBusy) OweCancel(*this, values);
    return iResult;
  }
  if (bJournalOn(*this)) RecordCancelled(*this, values);
  return iAfterTicketCancel(*this);
}

int CNorvaneApp::iCancelarCupomEX() {
  stTicketCounters counters;
  if (int iResult = iReadTicketCounters(*this, counters)) return iResult == kLinkBusy ? kLinkBusy : 1;
  char szState[kDocumentStateSize] = "";
  if (int iResult = iObterEstadoCupom(szState)) return iResult == kLinkBusy ? kLinkBusy : 1;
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
  if (bJournalOn(*this)) ReadCancelJournal(*this, values, false);

  int iLink = kLinkOk;
  stCancelReply reply{};
  for (int iPass = 0;; ++iPass) {
    reply = {};
    iLink = iRunCommand(*this, 1, 10, SelectorAndTexts(kCancelTicket, {"01"}), reply);
    if (iLink != kLinkOk || reply.words.wReturnCode != kVoucherCancelNeeded) break;
    if (iPass + 1 >= kVoucherCancelPasses) {
      LibraryLogLine("Cancelamento de cupom: CCDs demais a cancelar");
      return 1;
    }
    char szCoo[16];
    std::snprintf(szCoo, sizeof szCoo, "%06d", iCoo);
    if (int iResult = iCancelarCcd("", "", 0, "", szCoo)) return iResult;
    const int iClosed = iFecharComprovante(1);
    --iCoo;
    if (iClosed != 0) return iClosed;
  }
  values.iCoo = iCoo;
  if (int iResult = iJudge(eResultPolicy::kBusyPassedOn, iLink, reply.words)) {
    if (iResult == kLinkBusy) OweCancel(*this, values);
    return iResult;
  }
  if (bJournalOn(*this)) RecordCancelled(*this, values);
  return iAfterTicketCancel(*this);
}

}  // namespace norvane
