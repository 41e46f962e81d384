// The voucher's discounts and surcharges (group 2 cases 6, 7 and 20), its payments (case 5) and
// the cancellation of an item, a discount or a surcharge (case 8), each mirrored in the journal
// while an automatic-file setting is on.
#include <cstring>
#include <string>

#include "frame/number_routines.h"
#include "frame/text_formats.h"
#include "link/link_api.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_branches.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int kPercentDecimals = 2;  // a percentage comes with two decimals already
constexpr int kSplitBelowBuild = 244;
constexpr size_t kPaymentLineWidth = 40;
constexpr int32_t kPaymentSelector = 1;
constexpr int32_t kCancelItemSelector = 5;
constexpr int32_t kCancelSubtotalDiscount = 3;

void ItemAdjustment(CNorvaneApp& app, int32_t iItem, int64_t llAmount, char cKind, int bDiscount) {
  if (bDiscount) {
    app.pJournal->iItemDiscount(iItem, llAmount, cKind);
  } else {
    app.pJournal->iItemSurcharge(iItem, llAmount, cKind);
  }
}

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
  if (szLine == nullptr || iTextToLong32(szLine, nullptr, 10) <= 0) return {};
  return std::string(szLine, strnlen(szLine, kPaymentLineWidth));
}

// The line as the printer takes it: split below build 244, in the printer's code page.
std::string PrinterLine(CNorvaneApp& app, const std::string& sLine) {
  char szLine[kPaymentLineWidth * 2 + 1] = "";
  std::memcpy(szLine, sLine.data(), sLine.size());
  if (app.iFirmwareBuild < kSplitBelowBuild) iSplitLongText(szLine, sizeof szLine);
  char szOut[sizeof szLine] = "";
  CopyToPrinterPage(app, szLine, szOut, sizeof szOut);
  return szOut;
}

// A payment that ended the voucher: its cancellation in the journal ("CN"). 0, or 28.
int iRecordEndedVoucher(CNorvaneApp& app) {
  char szDate[kDateSize] = "";
  char szTime[kTimeSize] = "";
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

// One cancellation command (2/8): 0 once carried out, else 28 or 1.
int iCancelCommand(CNorvaneApp& app, int32_t iSelector, const char* szField) {
  stReply reply{};
  return iRunJudged(app, 2, 8, SelectorAndTexts(iSelector, {szField}), reply,
                    eResultPolicy::kBusyPassedOn);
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
  if (!bAmountInCents(*this, szAmount, iDecimals, 2, sAmount)) return 1;
  const int32_t iSelector = bDiscount ? (bPercent ? 1 : 5) : (bPercent ? 2 : 6);
  stTextReply reply{};
  if (int iResult = iRunJudged(*this, 2, 6, SelectorAndTexts(iSelector, {sAmount.c_str()}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this)) {
    ItemAdjustment(*this, 0, llNumberOf(sAmount), bPercent ? '%' : '$', bDiscount);
  }
  return 0;
}

int CNorvaneApp::iDescontoAcrescimoItemNaoFiscalEX(const char* szItem, const char* szAmount,
                                                   int iDecimals, int bDiscount, int bPercent) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteDescontoAcrescimoItem(*this, szItem, szAmount, iDecimals, bDiscount,
                                            bPercent);
  }
  CArgumentCheck check(*this);
  if (!check.bCheck(2, szAmount, kCheckNotEmpty) || !check.bCheck(1, szItem, kCheckNotEmpty)) {
    return 1;
  }
  std::string sAmount;
  if (!bAmountInCents(*this, szAmount, bPercent ? kPercentDecimals : iDecimals, 3, sAmount)) {
    return 1;
  }
  const int32_t iSelector = bDiscount ? (bPercent ? 1 : 3) : (bPercent ? 2 : 4);
  stTextReply reply{};
  // The block holds the amount first; the command sends the item number first.
  const stTextParams params = SelectorAndTexts(iSelector, {sAmount.c_str(), szItem});
  if (int iResult = iRunJudged(*this, 2, 20, params, reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this)) {
    ItemAdjustment(*this, iNumberOf(szItem), llNumberOf(sAmount), bPercent ? '%' : '$',
                   bDiscount);
  }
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
  if (bJournalOn(*this)) {
    if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
    if (iReadVoucherSubtotal(llSubtotal) == kLinkBusy) return kLinkBusy;
  }
  const int32_t iSelector = bDiscount ? (bPercent ? 3 : 7) : (bPercent ? 4 : 8);
  stTextReply reply{};
  if (int iResult = iRunJudged(*this, 2, 7, SelectorAndTexts(iSelector, {sAmount.c_str()}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  iNonFiscalSubtotal = llSlotNumber(reply.szText);
  if (bJournalOn(*this)) {
    pJournal->iSetDocSubtotal(llSubtotal);
    SubtotalAdjustment(*this, llNumberOf(sAmount), bPercent ? 'P' : 'V', bDiscount);
  }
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
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  const std::string sPrinted1 = PrinterLine(*this, sLine1);
  const std::string sPrinted2 = PrinterLine(*this, sLine2);
  int64_t llSubtotal = 0;
  if (bJournalOn(*this)) {
    if (int iResult = iReadVoucherSubtotal(llSubtotal)) return iResult;
  }
  std::string sCode;
  if (int iResult = iPaymentCode(*this, szPayment, sCode)) return iResult;
  stVoucherPaymentReply reply{};
  const stTextParams params = SelectorAndTexts(
      kPaymentSelector, {sCode.c_str(), sAmount.c_str(), sPrinted1.c_str(), sPrinted2.c_str()});
  if (int iResult = iRunJudged(*this, 2, 5, params, reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this)) {
    pJournal->iSetDocSubtotal(llSubtotal);
    if (iDocumentState(reply.words) != 0) {
      char szTable[kPaymentTableSize];
      if (iGetPaymentTable(szTable) == 0) {
        pJournal->iAddPayment(PaymentName(sCode, szTable).c_str(), llNumberOf(sAmount));
      }
    } else if (int iResult = iRecordEndedVoucher(*this)) {
      return iResult;
    }
  }
  bDocStateChecked = 0;
  return 0;
}

int CNorvaneApp::iCancelarItemNaoFiscal(const char* szItem) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteCancelarItem(*this, szItem);
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szItem, kCheckNotEmpty)) return 1;
  if (int iResult = iCancelCommand(*this, kCancelItemSelector, szItem)) return iResult;
  if (bJournalOn(*this)) pJournal->iCancelItem(iNumberOf(szItem), 0, 0);
  return 0;
}

int CNorvaneApp::iCancelarDescontoAcrescimoItemNaoFiscal(int bDiscount) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteCancelarDescontoAcrescimoItem(*this, nullptr, bDiscount);
  }
  if (int iResult = iCancelCommand(*this, bDiscount ? 1 : 2, "")) return iResult;
  if (bJournalOn(*this)) ItemAdjustment(*this, 0, -1, 'x', bDiscount);
  return 0;
}

int CNorvaneApp::iCancelarDescontoAcrescimoItemNaoFiscalEX(const char* szItem, int bDiscount) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteCancelarDescontoAcrescimoItem(*this, szItem, bDiscount);
  }
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szItem)) return 1;
  if (int iResult = iCancelCommand(*this, bDiscount ? 1 : 2, szItem)) return iResult;
  if (bJournalOn(*this)) ItemAdjustment(*this, iNumberOf(szItem), -1, 'x', bDiscount);
  return 0;
}

int CNorvaneApp::iCancelarDescontoAcrescimoSubtotalNaoFiscal(int bDiscount) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteCancelarDescontoAcrescimoSubtotal(*this, bDiscount);
  const int32_t iSelector = bDiscount ? kCancelSubtotalDiscount : kCancelSubtotalDiscount + 1;
  if (int iResult = iCancelCommand(*this, iSelector, "01")) return iResult;
  if (bJournalOn(*this) && iBuildPrinterPath() == 0) SubtotalAdjustment(*this, -1, 'x', bDiscount);
  return 0;
}

}  // namespace norvane
