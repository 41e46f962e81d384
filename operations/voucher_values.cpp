// The non-fiscal voucher's opening, its values and its subtotal (group 2 cases 1, 4 and 17),
// each recorded in the journal while an automatic-file setting is on.
#include <cinttypes>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/export_frame.h"
#include "frame/text_routines.h"
#include "link/link_api.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"

namespace norvane {

namespace {

constexpr int kAmountDecimals = 2;
constexpr size_t kValueWidth = 15;
constexpr int kPrinterSubtotalFromBuild = 244;
constexpr size_t kTableRowLength = 34;
constexpr size_t kTableNameWidth = 15;
constexpr size_t kItemValueFrom = 39;  // after the item's code, number, unit and tax code
constexpr size_t kItemValueWidth = 12;

// The name of the non-fiscal totaliser whose entry begins with the code as two digits; empty
// when none does.
std::string TotaliserName(std::string_view code, std::string_view table) {
  char szCode[16];
  std::snprintf(szCode, sizeof szCode, "%02d", iNumberOf(code));
  const std::string_view wanted(szCode, 2);
  for (size_t nRow = 0; nRow + 2 <= table.size() && table[nRow] != '\0';
       nRow += kTableRowLength) {
    if (table.substr(nRow, 2) == wanted) return std::string(Piece(table, nRow + 2, kTableNameWidth));
  }
  return {};
}

}  // namespace

int CNorvaneApp::iAbrirComprovante(const char* szConsumerId, const char* szName,
                                   const char* szAddress1, const char* szAddress2,
                                   int iConsumerMode, const char* szSixth, const char* szSeventh) {
  CArgumentCheck check(*this);
  if (!check.bPresent(6, szSixth) || !check.bPresent(7, szSeventh)) return 1;
  if (iConsumerMode != 0) {
    const int iResult =
        iDadosConsumidor(szConsumerId, szName, szAddress1, szAddress2, iConsumerMode);
    if (iResult != 0) return iResult == kLinkBusy ? kLinkBusy : 1;
  }
  // The sale decimals are asked for the printer's sake; only a link failure counts.
  stDecimalsReply decimals{};
  const int iLink = iRunCommand(*this, 6, 9, Selector(0), decimals, eRecord::kLeave);
  if (iLink == kLinkBusy) return kLinkBusy;
  if (iLink != kLinkOk) {
    SetCommandStatus(iLink, decimals.words);
    return 1;
  }
  // What the last ticket still owes the journal is settled before this document is opened.
  SettleTicketJournal(*this, eSettleAt::kTicketOver);
  stReply reply{};
  if (int iResult = iRunJudged(*this, 2, 1, SelectorAndTexts(0, {"01"}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  iNonFiscalSubtotal = 0;
  if (bJournalOn(*this)) {
    char szDate[kDateSize] = "";
    char szTime[kTimeSize] = "";
    if (iGetPrinterDateTime(szDate, szTime) == kLinkBusy) return kLinkBusy;
    stTicketCounters counters;
    if (iReadTicketCounters(*this, counters) == kLinkBusy) return kLinkBusy;
    pJournal->iOpenDocument(counters.iCoo, 0, counters.iNonFiscal, szDate);
  }
  return 0;
}

int CNorvaneApp::iVenderItemNaoFiscal(const char* szTotaliser, const char* szValue,
                                      int iDecimals) {
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szTotaliser, kCheckNotEmpty) || !check.bCheck(2, szValue, kCheckNotEmpty)) {
    return 1;
  }
  // A longer value would be cut into another one.
  if (std::strlen(szValue) > kValueWidth) return iRefuseArgument(*this, 2);
  std::string sValue = szValue;
  vTrimLeadingZeros(sValue.data());
  sValue = sValue.c_str();
  if (iRescale(sValue.c_str(), iDecimals, kAmountDecimals, sValue) != 0) {
    return iRefuseArgument(*this, 3);
  }
  stReply reply{};
  if (int iResult = iRunJudged(*this, 2, 4, SelectorAndTexts(0, {szTotaliser, sValue.c_str()}),
                               reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this)) {
    char szTable[kNonFiscalTableSize] = "";
    if (iGetNonFiscalTable(szTable) == 0) {
      const std::string sName = TotaliserName(szTotaliser, szTable);
      pJournal->iAddItem(0, "", sName.c_str(), 0, "", llNumberOf(sValue), "", 'T', '0', '0');
    }
  }
  return iStatusFixupCounters(*this);
}

int CNorvaneApp::iObterSubTotalNaoFiscal(char* szOut) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  stTextReply reply{};
  const int iResult = iRunJudged(*this, 2, 17, Selector(0), reply, eResultPolicy::kBusyPassedOn);
  if (iResult == kLinkBusy) return kLinkBusy;
  if (iResult != 0) {
    COutputText(szOut, kSubtotalSize).Add("0");
    return 1;
  }
  return iPutAmount(*this, SlotText(reply.szText), szOut, kSubtotalSize);
}

int CNorvaneApp::iObterSubTotalNaoFiscalSoma(char* szOut) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szOut)) return 1;
  if (iNonFiscalSubtotal != 0) {
    COutputText(szOut, kSubtotalSize).Add("%" PRId64, iNonFiscalSubtotal);
    return 0;
  }
  char szLast[kLastItemSize] = "";
  if (int iResult = iObterNumeroUltimoItem(szLast)) return iResult;
  int64_t llSum = 0;
  for (int32_t iItem = iNumberOf(szLast); iItem >= 1; --iItem) {
    char szItem[16];
    std::snprintf(szItem, sizeof szItem, "%d", iItem);
    char szInfo[kItemInfoSize] = "";
    if (int iResult = iObterInformacaoItem(szItem, szInfo)) return iResult;
    llSum += llNumberOf(Piece(szInfo, kItemValueFrom, kItemValueWidth));
  }
  COutputText(szOut, kSubtotalSize).Add("%" PRId64, llSum);
  return 0;
}

int CNorvaneApp::iReadVoucherSubtotal(int64_t& llSubtotal) {
  llSubtotal = 0;
  char szSubtotal[kSubtotalSize] = "";
  const int iResult = iFirmwareBuild >= kPrinterSubtotalFromBuild
                          ? iObterSubTotalNaoFiscal(szSubtotal)
                          : iObterSubTotalNaoFiscalSoma(szSubtotal);
  if (iResult == 0) llSubtotal = llNumberOf(szSubtotal);
  return iResult;
}

int CNorvaneApp::iObterSubTotalNaoFiscalCall(stCallFlow& flow, char* szSubTotal) {
  if (int iResult = iKnowFirmwareBuild(*this)) {
    flow.bNoResultLine = true;
    flow.bNoClosing = true;
    return iResult;
  }
  return iFirmwareBuild >= kPrinterSubtotalFromBuild ? iObterSubTotalNaoFiscal(szSubTotal)
                                                     : iObterSubTotalNaoFiscalSoma(szSubTotal);
}

}  // namespace norvane
