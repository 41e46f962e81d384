// The voucher's discounts and surcharges (group 2 cases 6, 7 and 20), its payments (case 5) and
// the cancellation of an item, a discount or a surcharge (case 8), each mirrored in the journal
// while an automatic-file setting is on.
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "frame/library_log.h"
#include "frame/number_routines.h"
#include "journal/journal_arithmetic.h"
#include "frame/text_formats.h"
#include "link/link_api.h"
#include "operations/document_settlement.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_branches.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int kPercentDecimals = 2;  // a percentage comes with two decimals already
// Builds below this get the payment line split by iSplitLongText first; build 244 itself and later
// ones take it whole.
constexpr int kSplitBelowBuild = 244;
constexpr size_t kPaymentLineWidth = 40;
constexpr int32_t kPaymentSelector = 1;
constexpr int32_t kCancelItemSelector = 5;
// The surcharge's selector is this one plus 1, so discount gives 3 and surcharge 4.
constexpr int32_t kCancelSubtotalDiscount = 3;

// Item adjustments reach the journal in one of three kinds: '%' for a percentage, '$' for a value,
// and 'x' with amount -1 to undo an earlier one. Callers whose command names no item pass iItem 0.
void ItemAdjustment(CNorvaneApp& app, int32_t iItem, int64_t llAmount, char cKind, int bDiscount) {
  if (bDiscount) {
    app.pJournal->iItemDiscount(iItem, llAmount, cKind);
  } else {
    app.pJournal->iItemSurcharge(iItem, llAmount, cKind);
  }
}

// The subtotal's kinds are other letters than the item's: 'P' for a percentage and 'V' for a
// value, though 'x' with -1 still undoes. The two sets must not be mixed when a call is added.
void SubtotalAdjustment(CNorvaneApp& app, int64_t llAmount, char cKind, int bDiscount) {
  if (bDiscount) {
    app.pJournal->iSubtotalDiscount(llAmount, cKind);
  } else {
    app.pJournal->iSubtotalSurcharge(llAmount, cKind);
  }
}

// A payment's text line: taken (at most 40 characters) only when it begins with a number
// above 0; empty otherwise.
std::string PaymentLine(const char* szLine) {
  // The null test has to come first, since both the number parse and strnlen read the text. A null
  // line, or one that begins with 0, gives an empty line and does not refuse the payment.
  if (szLine == nullptr || iTextToLong32(szLine, nullptr, 10) <= 0) return {};
  return std::string(szLine, strnlen(szLine, kPaymentLineWidth));
}

// The line as the printer takes it: split below build 244, in the printer's code page.
std::string PrinterLine(CNorvaneApp& app, const std::string& sLine) {
  // The buffer is 81 bytes and starts zeroed, so the copied text ends in a null without one being
  // written. The copy has no bound of its own: it relies on PaymentLine having cut the line to 40,
  // and the other 40 bytes are room for the split to lengthen it.
  char szLine[kPaymentLineWidth * 2 + 1] = "";
  std::memcpy(szLine, sLine.data(), sLine.size());
  // The build is read from the object, not asked of the printer here, so the caller runs
  // iKnowFirmwareBuild beforehand, as iPagamentoNaoFiscal does.
  if (app.iFirmwareBuild < kSplitBelowBuild) iSplitLongText(szLine, sizeof szLine);
  char szOut[sizeof szLine] = "";
  CopyToPrinterPage(app, szLine, szOut, sizeof szOut);
  return szOut;
}

// A payment that ended the voucher: its cancellation in the journal ("CN"). 0, or 28.
int iRecordEndedVoucher(CNorvaneApp& app) {
  char szDate[kDateSize] = "";
  char szTime[kTimeSize] = "";
  // Date and counters are read before the journal is changed, so a busy link at either of them
  // leaves the voucher unmarked.
  if (app.iObterDataHoraUltimoDocumento(szDate, szTime) == kLinkBusy) return kLinkBusy;
  stTicketCounters counters;
  if (iReadTicketCounters(app, counters) == kLinkBusy) return kLinkBusy;
  app.pJournal->iMarkCancelled();
  char szInfo[kLastDocumentSize] = "";
  if (app.iObterInformacaoUltimoDocumento(szInfo) == kLinkBusy) return kLinkBusy;
  const int32_t aiNumbers[5] = {counters.iCoo, counters.iNonFiscal, 0, 0, 0};
  app.pJournal->iWriteTotaliser(aiNumbers, "CN", szDate, szTime);
  return 0;
}

// What a voucher's step does to what the printer shows: moves its subtotal down (-1) or up
// (+1), or (0) adds llPaid to what was paid of it.
struct stVoucherStep {
  // The Portuguese name of the step, placed before "de comprovante" in the log lines and in the
  // day's mark, so it has to read well there.
  const char* szWhat;
  int iMoves = 0;
  int64_t llPaid = 0;
  int32_t iItem = 0;  // an item cancelled: one of total 0 leaves the subtotal where it was
};

// Whether the step whose reply failed was made, from the voucher the printer shows against the
// journal's: the same, not made; moved the step's way, made. False while it does not tell.
bool bVoucherStepTold(CNorvaneApp& app, const stVoucherStep& step, bool& bMade) {
  // bMade counts only when this gives true; some paths set it and still answer false.
  int64_t llSubtotal = 0;
  int64_t llPaid = 0;
  if (!bOpenDocumentFigures(app, "05", llSubtotal, llPaid)) return false;
  // A payment is told by its exact sum. With 1000 in the journal and a payment of 500, a printer
  // showing 1000 means not made and 1500 means made, while 1200 fits neither and stays untold. A
  // sum that bAdd64 cannot form is untold too.
  if (step.iMoves == 0) {
    int64_t llJournaled = 0;
    int64_t llWith = 0;
    if (app.pJournal->iReadPaymentsTotal(&llJournaled) != 0) return false;
    bMade = llPaid != llJournaled;
    return llPaid == llJournaled || (bAdd64(llJournaled, step.llPaid, llWith) && llPaid == llWith);
  }
  int64_t llJournaled = 0;
  int32_t iLast = 0;
  // The open items are the second source for the journal's subtotal, tried only when the
  // document's net cannot be read; with neither there is nothing to compare.
  if (app.pJournal->iReadDocumentNet(&llJournaled) != 0 &&
      app.pJournal->iReadOpenItems(&llJournaled, &iLast) != 0) {
    return false;
  }
  if (llSubtotal == llJournaled) {
    int64_t llItemNet = 0;
    // Equal subtotals normally prove that the step was not made. An item whose net is 0 would
    // leave them equal even when cancelled, so for such an item, or one whose net cannot be read,
    // the answer stays open.
    if (step.iItem != 0 &&
        (app.pJournal->iReadItemNet(step.iItem, &llItemNet) != 0 || llItemNet == 0)) {
      return false;
    }
    bMade = false;
    return true;
  }
  bMade = true;
  // Only the direction is compared, not the amount. With 5000 in the journal, a discount (-1) is
  // confirmed by 4500 on the printer, while 5300 moved the wrong way and tells nothing.
  return (llSubtotal < llJournaled ? -1 : 1) == step.iMoves;
}

// A voucher's step whose reply failed after it went out (busy past the limit, or lost): settled
// from what the printer shows, journaled (record) when made; the day is marked when the printer
// does not tell. A return code is the printer's refusal: nothing to settle. Gives iResult.
int iVoucherStepFailed(CNorvaneApp& app, int iResult, const stVoucherStep& step,
                       const std::function<void()>& record) {
  // The caller gets iResult back on every path, even when the step proves to have been made:
  // settling corrects the journal, not the call's result. With the journal off there is nothing to
  // correct.
  if (!bJournalOn(app) || !bOutcomeUntold(app, iResult)) return iResult;
  bool bMade = false;
  const bool bTold = app.iUnreported([&] { return bVoucherStepTold(app, step, bMade) ? 0 : 1; }) == 0;
  if (!bTold) {
    // Accented letters are written as single-byte escapes. A hex escape runs on through any
    // following hex digit, so an accent before a letter from a to f needs the literal split after
    // it.
    const std::string sWhy = std::string(step.szWhat) + " de comprovante n\xE3o fiscal sem resposta "
                             "da impressora; n\xE3o se sabe se foi feito";
    // The journal's own result is dropped, so a mark that fails does not change what the caller
    // sees.
    app.iUnreported([&] { return app.pJournal->iRecordLost(sWhy.c_str(), kMarkVoucherItem); });
    return iResult;
  }
  if (bMade) {
    record();
    LibraryLogf("Jornada: %s de comprovante n\xE3o fiscal sem resposta; feito pela impressora e "
                "registrado", step.szWhat);
  } else {
    LibraryLogf("Jornada: %s de comprovante n\xE3o fiscal sem resposta; n\xE3o feito pela "
                "impressora, nada registrado", step.szWhat);
  }
  return iResult;
}

// One cancellation command (2/8): 0 once carried out, else 28 or 1 (settled, or the day marked,
// when the printer may have made it).
int iCancelCommand(CNorvaneApp& app, int32_t iSelector, const char* szField,
                   const stVoucherStep& step, const std::function<void()>& record) {
  // record is called, if at all, before this returns and is never stored, so callers may capture
  // their locals by reference. Both the direct and the settled path call it only with the journal
  // on.
  stReply reply{};
  const int iResult = iRunJudged(app, 2, 8, SelectorAndTexts(iSelector, {szField}), reply,
                                 eResultPolicy::kBusyPassedOn);
  if (iResult != 0) return iVoucherStepFailed(app, iResult, step, record);
  if (bJournalOn(app)) record();
  return 0;
}

}  // namespace

int CNorvaneApp::iDescontoAcrescimoItemNaoFiscal(const char* szAmount, int iDecimals,
                                                 int bDiscount, int bPercent) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteDescontoAcrescimoItem(*this, nullptr, szAmount, iDecimals, bDiscount,
                                            bPercent);
  }
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szAmount, kCheckNotEmpty)) return 1;
  std::string sAmount;
  // The number passed along is the position of iDecimals among the method's arguments: 2 here, 3
  // where an item or a payment comes before the amount.
  if (!bAmountInCents(*this, szAmount, iDecimals, 2, sAmount)) return 1;
  // Selectors for case 6: percentage discount 1, percentage surcharge 2, value discount 5, value
  // surcharge 6. The value selectors differ from those of case 20, so the two expressions cannot
  // be shared.
  const int32_t iSelector = bDiscount ? (bPercent ? 1 : 5) : (bPercent ? 2 : 6);
  stTextReply reply{};
  const auto record = [&] {
    ItemAdjustment(*this, 0, llNumberOf(sAmount), bPercent ? '%' : '$', bDiscount);
  };
  if (int iResult = iRunJudged(*this, 2, 6, SelectorAndTexts(iSelector, {sAmount.c_str()}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    return iVoucherStepFailed(*this, iResult,
                              {"desconto ou acr\xE9scimo no item", bDiscount ? -1 : 1}, record);
  }
  if (bJournalOn(*this)) record();
  return 0;
}

int CNorvaneApp::iDescontoAcrescimoItemNaoFiscalEX(const char* szItem, const char* szAmount,
                                                   int iDecimals, int bDiscount, int bPercent) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteDescontoAcrescimoItem(*this, szItem, szAmount, iDecimals, bDiscount,
                                            bPercent);
  }
  CArgumentCheck check(*this);
  // The amount is checked before the item, so when both are empty it is argument 2 that fails.
  if (!check.bCheck(2, szAmount, kCheckNotEmpty) || !check.bCheck(1, szItem, kCheckNotEmpty)) {
    return 1;
  }
  std::string sAmount;
  // For a percentage the caller's iDecimals is ignored and two decimals are used; it applies to
  // values only.
  if (!bAmountInCents(*this, szAmount, bPercent ? kPercentDecimals : iDecimals, 3, sAmount)) {
    return 1;
  }
  // Case 20 uses 3 and 4 for values, where case 6 uses 5 and 6.
  const int32_t iSelector = bDiscount ? (bPercent ? 1 : 3) : (bPercent ? 2 : 4);
  stTextReply reply{};
  // The block holds the amount first; the command sends the item number first.
  const stTextParams params = SelectorAndTexts(iSelector, {sAmount.c_str(), szItem});
  const auto record = [&] {
    ItemAdjustment(*this, iNumberOf(szItem), llNumberOf(sAmount), bPercent ? '%' : '$',
                   bDiscount);
  };
  if (int iResult = iRunJudged(*this, 2, 20, params, reply, eResultPolicy::kBusyPassedOn)) {
    return iVoucherStepFailed(*this, iResult,
                              {"desconto ou acr\xE9scimo no item", bDiscount ? -1 : 1}, record);
  }
  if (bJournalOn(*this)) record();
  StatusFixupCounters(*this);
  return 0;
}

int CNorvaneApp::iDescontoAcrescimoSubtotalNaoFiscal(const char* szAmount, int iDecimals,
                                                     int bDiscount, int bPercent) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteDescontoAcrescimoSubtotal(*this, szAmount, iDecimals, bDiscount, bPercent);
  }
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szAmount, kCheckNotEmpty)) return 1;
  std::string sAmount;
  if (!bAmountInCents(*this, szAmount, iDecimals, 2, sAmount)) return 1;
  int64_t llSubtotal = 0;
  // The journal needs the subtotal as it stood before the adjustment, so it is read before the
  // command moves it. With the journal off neither the build nor the subtotal is asked for.
  if (bJournalOn(*this)) {
    if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
    // Only a busy link ends the call here, whereas iPagamentoNaoFiscal gives up on any failed read
    // of the subtotal.
    if (iReadVoucherSubtotal(llSubtotal) == kLinkBusy) return kLinkBusy;
  }
  const int32_t iSelector = bDiscount ? (bPercent ? 3 : 7) : (bPercent ? 4 : 8);
  stTextReply reply{};
  const auto record = [&] {
    // The earlier subtotal is set first, then the adjustment is recorded against it.
    pJournal->iSetDocSubtotal(llSubtotal);
    SubtotalAdjustment(*this, llNumberOf(sAmount), bPercent ? 'P' : 'V', bDiscount);
  };
  if (int iResult = iRunJudged(*this, 2, 7, SelectorAndTexts(iSelector, {sAmount.c_str()}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    return iVoucherStepFailed(*this, iResult,
                              {"desconto ou acr\xE9scimo no subtotal", bDiscount ? -1 : 1},
                              record);
  }
  // The reply to a successful command carries the new subtotal, kept until the voucher is closed
  // or cancelled, which sets it back to 0. A failed command leaves the former value.
  iNonFiscalSubtotal = llSlotNumber(reply.szText);
  if (bJournalOn(*this)) record();
  return 0;
}

int CNorvaneApp::iPagamentoNaoFiscal(const char* szPayment, const char* szAmount, int iDecimals,
                                     const char* szLine1, const char* szLine2) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iClassicPayment(*this, szPayment, szAmount, iDecimals, szLine1);
  }
  const std::string sLine1 = PaymentLine(szLine1);
  const std::string sLine2 = PaymentLine(szLine2);
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szPayment, kCheckNotEmpty) || !check.bCheck(2, szAmount, kCheckNotEmpty)) {
    return 1;
  }
  std::string sAmount;
  if (!bAmountInCents(*this, szAmount, iDecimals, 3, sAmount)) return 1;
  // Needed with the journal on or off, because PrinterLine chooses by build whether to split.
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  const std::string sPrinted1 = PrinterLine(*this, sLine1);
  const std::string sPrinted2 = PrinterLine(*this, sLine2);
  int64_t llSubtotal = 0;
  if (bJournalOn(*this)) {
    if (int iResult = iReadVoucherSubtotal(llSubtotal)) return iResult;
  }
  std::string sCode;
  // The code is resolved before anything is sent, so a payment that cannot be resolved leaves the
  // voucher as it was.
  if (int iResult = iPaymentCode(*this, szPayment, sCode)) return iResult;
  stVoucherPaymentReply reply{};
  const stTextParams params = SelectorAndTexts(
      kPaymentSelector, {sCode.c_str(), sAmount.c_str(), sPrinted1.c_str(), sPrinted2.c_str()});
  if (int iResult = iRunJudged(*this, 2, 5, params, reply, eResultPolicy::kBusyPassedOn)) {
    const auto record = [&] {
      pJournal->iSetDocSubtotal(llSubtotal);
      char szTable[kPaymentTableSize];
      // Reached only once the printer is known to hold the payment, so an unread table of names
      // marks the day rather than letting the payment go missing unnoticed.
      if (iGetPaymentTable(szTable) == 0) {
        pJournal->iAddPayment(PaymentName(sCode, szTable).c_str(), llNumberOf(sAmount));
      } else {
        pJournal->iRecordLost("meio de pagamento de comprovante n\xE3o fiscal n\xE3o lido da "
                              "impressora",
                              kMarkVoucherItem);
      }
    };
    return iVoucherStepFailed(*this, iResult, {"pagamento", 0, llNumberOf(sAmount)}, record);
  }
  if (bJournalOn(*this)) {
    pJournal->iSetDocSubtotal(llSubtotal);
    // The reply's own state decides what is journaled: anything but 0 means the voucher is still
    // open and the payment is added, while 0 means the payment ended it and its cancellation is
    // recorded instead.
    if (iDocumentState(reply.words) != 0) {
      char szTable[kPaymentTableSize];
      if (iGetPaymentTable(szTable) == 0) {
        pJournal->iAddPayment(PaymentName(sCode, szTable).c_str(), llNumberOf(sAmount));
      }
    } else if (int iResult = iRecordEndedVoucher(*this)) {
      return iResult;
    }
  }
  // The payment may have ended the voucher, so a document state checked earlier no longer holds.
  bDocStateChecked = 0;
  return 0;
}

int CNorvaneApp::iCancelarItemNaoFiscal(const char* szItem) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteCancelarItem(*this, szItem);
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szItem, kCheckNotEmpty)) return 1;
  const int32_t iItem = iNumberOf(szItem);
  // Cancelling an item lowers the subtotal, hence -1. The item number goes along so that settling
  // can recognise an item worth 0.
  return iCancelCommand(*this, kCancelItemSelector, szItem,
                        {"cancelamento de item", -1, 0, iItem},
                        [&] { pJournal->iCancelItem(iItem, 0, 0); });
}

int CNorvaneApp::iCancelarDescontoAcrescimoItemNaoFiscal(int bDiscount) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteCancelarDescontoAcrescimoItem(*this, nullptr, bDiscount);
  }
  // Undoing reverses the sign of the original step: a cancelled discount raises the subtotal (+1),
  // a cancelled surcharge lowers it (-1).
  return iCancelCommand(*this, bDiscount ? 1 : 2, "",
                        {"cancelamento de desconto ou acr\xE9scimo no item", bDiscount ? 1 : -1},
                        [&] { ItemAdjustment(*this, 0, -1, 'x', bDiscount); });
}

int CNorvaneApp::iCancelarDescontoAcrescimoItemNaoFiscalEX(const char* szItem, int bDiscount) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteCancelarDescontoAcrescimoItem(*this, szItem, bDiscount);
  }
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szItem)) return 1;
  return iCancelCommand(*this, bDiscount ? 1 : 2, szItem,
                        {"cancelamento de desconto ou acr\xE9scimo no item", bDiscount ? 1 : -1},
                        [&] { ItemAdjustment(*this, iNumberOf(szItem), -1, 'x', bDiscount); });
}

int CNorvaneApp::iCancelarDescontoAcrescimoSubtotalNaoFiscal(int bDiscount) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteCancelarDescontoAcrescimoSubtotal(*this, bDiscount);
  const int32_t iSelector = bDiscount ? kCancelSubtotalDiscount : kCancelSubtotalDiscount + 1;
  return iCancelCommand(*this, iSelector, "01",
                        {"cancelamento de desconto ou acr\xE9scimo no subtotal", bDiscount ? 1 : -1},
                        [&] {
                          // The journal is touched only when iBuildPrinterPath gives 0; the call's
                          // result does not depend on it.
                          if (iBuildPrinterPath() == 0) SubtotalAdjustment(*this, -1, 'x', bDiscount);
                        });
}

}  // namespace norvane
