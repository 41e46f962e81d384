// The non-fiscal voucher's opening, its values and its subtotal (group 2 cases 1, 4 and 17),
// each recorded in the journal while an automatic-file setting is on.
#include <cinttypes>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/export_frame.h"
#include "frame/library_log.h"
#include "frame/text_routines.h"
#include "journal/journal_arithmetic.h"
#include "link/link_api.h"
#include "operations/document_settlement.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_routes.h"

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

// A value the printer registered, in the journal under its totaliser's name from the printer's
// table (asked once more when it fails). One whose reply failed was registered when the voucher's
// subtotal grew by it since the values journaled, and was not when it did not grow. What the
// printer cannot tell is lost: false, the day marked.
bool bRecordValue(CNorvaneApp& app, const char* szTotaliser, int64_t llValue, bool bUnknown) {
  if (bUnknown) {
    int64_t llJournaled = 0;
    int32_t iLast = 0;
    int64_t llSubtotal = 0;
    int64_t llWith = 0;
    const bool bTold = app.pJournal->iReadOpenItems(&llJournaled, &iLast) == 0 &&
                       bAnswered([&] { return app.iReadVoucherSubtotal(llSubtotal); });
    if (bTold && llSubtotal == llJournaled) {
      LibraryLogf("Jornada: valor de %" PRId64 " n\xE3o registrado pela impressora (subtotal sem "
                  "ele); nada registrado",
                  llValue);
      return true;
    }
    if (!bTold || !bAdd64(llJournaled, llValue, llWith) || llSubtotal != llWith) {
      app.pJournal->iRecordLost("valor de comprovante n\xE3o fiscal sem resposta da impressora; "
                                "n\xE3o se sabe se foi registrado",
                                kMarkVoucherItem);
      return false;
    }
    LibraryLogf("Jornada: valor de %" PRId64 " obtido(a) da impressora depois e registrado(a)",
                llValue);
  }
  char szTable[kNonFiscalTableSize] = "";
  if (!bAnswered([&] { return app.iGetNonFiscalTable(szTable); })) {
    app.pJournal->iRecordLost("valor de comprovante n\xE3o fiscal sem tabela de totalizadores "
                              "lida da impressora; item n\xE3o gravado",
                              kMarkVoucherItem);
    return false;
  }
  const std::string sName = TotaliserName(szTotaliser, szTable);
  app.pJournal->iAddItem(0, "", sName.c_str(), 0, "", llValue, "", 'T', '0', '0');
  return true;
}

// What the journal's record of a voucher's opening takes from the printer: the date and the
// counters, each with whether it was read.
struct stVoucherOpened {
  bool bDate = false;
  char szDate[kDateSize] = "";
  char szTime[kTimeSize] = "";
  bool bCounters = false;
  stTicketCounters counters;
};

// The journal's document of a voucher the printer opened. A date or counters the printer did
// not give are not made up: the document is opened without them and the day marked.
void RecordVoucherOpened(CNorvaneApp& app, const stVoucherOpened& opened) {
  app.pJournal->iOpenDocument(opened.counters.iCoo, 0, opened.counters.iNonFiscal,
                              opened.bDate ? opened.szDate : "");
  if (opened.bCounters) app.iCashVoucherCoo = opened.counters.iCoo;
  if (!opened.bDate || !opened.bCounters) {
    app.pJournal->iRecordLost(opened.bDate ? "COO da abertura de comprovante n\xE3o fiscal n\xE3o "
                                             "lido da impressora"
                                           : "data da abertura de comprovante n\xE3o fiscal n\xE3o "
                                             "lida da impressora",
                              kMarkVoucherOpening);
  }
}

// An opening whose reply failed: journaled when the printer shows the voucher open under a new
// COO (its date the last document's), nothing when it does not, the day marked when it cannot
// tell.
void SettleVoucherOpening(CNorvaneApp& app, const stDocumentBefore& before) {
  stPrinterShows shows;
  const stDocumentCommand command{"abertura de comprovante n\xE3o fiscal",
                                  eOpenDocument::kNonFiscal, before.iCoo, before.eOpen};
  if (eSettleOrMarkDay(app, command, shows,
                       "abertura de comprovante n\xE3o fiscal sem resposta da impressora; n\xE3o "
                       "se sabe se foi aberto") != eSettled::kMade) {
    return;
  }
  stVoucherOpened opened;
  opened.bDate = shows.bLast;
  std::memcpy(opened.szDate, shows.szDate, sizeof opened.szDate);
  std::memcpy(opened.szTime, shows.szTime, sizeof opened.szTime);
  opened.bCounters = shows.bCounters;
  opened.counters = shows.counters;
  RecordVoucherOpened(app, opened);
}

}  // namespace

int CNorvaneApp::iAbrirComprovante(const char* szConsumerId, const char* szName,
                                   const char* szAddress1, const char* szAddress2,
                                   int iConsumerMode, const char* szSixth, const char* szSeventh) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteAbrirComprovante(*this, szConsumerId, szName, szAddress1, szAddress2);
  }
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
  const stDocumentBefore before = DocumentBefore(*this);
  stReply reply{};
  if (int iResult = iRunJudged(*this, 2, 1, SelectorAndTexts(0, {"01"}), reply,
                               eResultPolicy::kBusyPassedOn)) {
    if (bJournalOn(*this) && bActUntold(*this)) SettleVoucherOpening(*this, before);
    return iResult;
  }
  iNonFiscalSubtotal = 0;
  if (bJournalOn(*this)) {
    // The printer opened it: the call's result is 0 whatever the journal could read after.
    iUnreported([&] {
      stVoucherOpened opened;
      opened.bDate = bAnswered([&] { return iGetPrinterDateTime(opened.szDate, opened.szTime); });
      opened.bCounters = bAnswered([&] { return iReadTicketCounters(*this, opened.counters); });
      RecordVoucherOpened(*this, opened);
      return 0;
    });
  }
  return 0;
}

int CNorvaneApp::iVenderItemNaoFiscal(const char* szTotaliser, const char* szValue,
                                      int iDecimals) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteVenderItemNaoFiscal(*this, szTotaliser, szValue, iDecimals);
  }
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
  const int iResult = iRunJudged(*this, 2, 4, SelectorAndTexts(0, {szTotaliser, sValue.c_str()}),
                                 reply, eResultPolicy::kBusyPassedOn);
  const bool bUntold = bOutcomeUntold(*this, iResult);
  if (iResult != 0 && !bUntold) return iResult;
  if (bJournalOn(*this)) {
    iUnreported([&] {
      return bRecordValue(*this, szTotaliser, llNumberOf(sValue), bUntold) ? 0 : 1;
    });
  }
  if (iResult != 0) return iResult;
  StatusFixupCounters(*this);
  return 0;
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
