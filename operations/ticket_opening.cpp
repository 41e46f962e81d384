// The fiscal ticket's opening, the consumer's data and the sale of items (group 1 cases 1,
// 13, 2 and 22), each recorded in the journal while an automatic-file setting is on.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/library_log.h"
#include "frame/text_routines.h"
#include "link/link_api.h"
#include "operations/document_settlement.h"
#include "operations/journal_outcome.h"
#include "operations/output_sizes.h"
#include "operations/reduction_data.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_settlement.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_branches.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr size_t kQuantityWidth = 7;
constexpr size_t kPriceWidth = 8;
constexpr size_t kDescriptionWidth = 255;
constexpr size_t kCodeWidth = 20;
constexpr size_t kUnitWidth = 3;
constexpr size_t kEndMarkedWidth = 232;
constexpr char kEndMark = 0x7F;

// The consumer's fields: identification, name and the two address lines, with their widths.
constexpr size_t kConsumerWidths[4] = {20, 30, 40, 39};

// A copy of at most nWidth characters of a caller's text.
std::string Head(const char* szText, size_t nWidth) {
  return std::string(szText, strnlen(szText, nWidth));
}

// The copy translated to the printer's code page.
std::string ToPrinter(CNorvaneApp& app, const std::string& sText) {
  std::string sOut(sText.size() + 1, '\0');
  CopyToPrinterPage(app, sText.c_str(), sOut.data(), sOut.size());
  sOut.resize(std::strlen(sOut.c_str()));
  return sOut;
}

// The copy translated back from the printer's code page: the text as the printer registered it.
std::string FromPrinter(CNorvaneApp& app, const std::string& sText) {
  std::string sOut(sText.size() + 1, '\0');
  CopyFromPrinterPage(app, sText, sOut.data(), sOut.size());
  sOut.resize(std::strlen(sOut.c_str()));
  return sOut;
}

// A sale's text without control bytes and DEL: the journal records what the printer got, and
// a day's files carry neither.
std::string WithoutControlBytes(std::string sText) {
  sText.push_back('\0');
  vKeepPrintable(sText.data());
  vRemoveChar(sText.data(), kEndMark, static_cast<int>(sText.size()));
  return sText.c_str();
}

// The unit as the sale sends it: at most three characters without control bytes and blanks,
// "UN" when none.
std::string SaleUnit(const char* szUnit) {
  std::string sUnit = WithoutControlBytes(Head(szUnit, kUnitWidth));
  sUnit.push_back('\0');
  vRemoveChar(sUnit.data(), ' ', static_cast<int>(kUnitWidth));
  sUnit = sUnit.c_str();
  return sUnit.empty() ? "UN" : sUnit;
}

// The six argument checks both sales make.
bool bSaleArguments(CNorvaneApp& app, const char* szCode, const char* szDescription,
                    const char* szQuantity, const char* szUnit, const char* szUnitPrice,
                    const char* szTaxCode) {
  CArgumentCheck check(app);
  return check.bCheck(1, szCode, kCheckNotNull) && check.bCheck(2, szDescription, kCheckNotNull) &&
         check.bCheck(3, szQuantity, kCheckNotEmpty) && check.bCheck(5, szUnit, kCheckNotNull) &&
         check.bCheck(6, szUnitPrice, kCheckNotEmpty) && check.bCheck(8, szTaxCode, kCheckNotNull);
}

// The sale of Vender_Item, and of Vender_ItemEX with its end mark (bEndMark: the description
// already cut for it), which goes after the description is cleaned: it is the printer's mark,
// not part of the text the printer registers.
int iSellItem(CNorvaneApp& app, const char* szCode, const char* szDescription,
              const char* szQuantity, int iQuantityDecimals, const char* szUnit,
              const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode, int iItemMode,
              bool bEndMark) {
  if (iIsQrtProtocol() != 0) {
    const std::string sMarked =
        std::string(szDescription) + (bEndMark ? std::string(1, kEndMark) : std::string());
    return qrt::iClassicSale(app, szCode, sMarked.c_str(), szQuantity, iQuantityDecimals, szUnit,
                             szUnitPrice, iPriceDecimals, szTaxCode);
  }
  if (!bSaleArguments(app, szCode, szDescription, szQuantity, szUnit, szUnitPrice, szTaxCode)) {
    return 1;
  }
  // A quantity or price longer than its field would be cut into another value: refused, also
  // when it grows past its field in the printer's decimals.
  if (std::strlen(szQuantity) > kQuantityWidth) return iRefuseArgument(app, 3);
  if (std::strlen(szUnitPrice) > kPriceWidth) return iRefuseArgument(app, 6);
  std::string sQuantity = szQuantity;
  std::string sPrice = szUnitPrice;
  vTrimLeadingZeros(sQuantity.data());
  vTrimLeadingZeros(sPrice.data());
  if (iRescale(sQuantity.c_str(), iQuantityDecimals, iNumberOf(app.szQuantityDecimals),
               sQuantity) != 0) {
    return iRefuseArgument(app, 4);
  }
  if (iRescale(sPrice.c_str(), iPriceDecimals, iNumberOf(app.szPriceDecimals), sPrice) != 0) {
    return iRefuseArgument(app, 7);
  }
  if (std::strlen(sQuantity.c_str()) > kQuantityWidth) return iRefuseArgument(app, 3);
  if (std::strlen(sPrice.c_str()) > kPriceWidth) return iRefuseArgument(app, 6);
  const std::string sDescription =
      WithoutControlBytes(ToPrinter(app, Head(szDescription, kDescriptionWidth)));
  // Nothing would be left to print: the printer would take an item without a description.
  if (sDescription.empty() && szDescription[0] != '\0') return iRefuseArgument(app, 2);
  std::string sTax;
  if (int iResult = iTaxCodeToSend(app, szTaxCode, false, sTax)) return iResult;
  std::string sCode = Head(szCode, kCodeWidth);
  sCode.push_back('\0');
  vKeepAlnum(sCode.data());
  sCode = sCode.c_str();
  const std::string sUnit = SaleUnit(szUnit);
  const std::string sSent = bEndMark ? sDescription + kEndMark : sDescription;

  SettleTicketJournal(app, eSettleAt::kInTicket);
  stTextReply reply{};
  const stTextParams params =
      SelectorAndTexts(iItemMode == 1 ? 1 : 2, {sCode.c_str(), sSent.c_str(), sQuantity.c_str(),
                                                 sUnit.c_str(), sPrice.c_str(), sTax.c_str()});
  const int iResult = iRunJudged(app, 1, 2, params, reply, eResultPolicy::kBusyPassedOn);
  const bool bUntold = bOutcomeUntold(app, iResult);
  if (iResult != 0 && !bUntold) return iResult;
  if (bJournalOn(app)) {
    stOwedItem item;
    item.iNumber = iSlotNumber(reply.szText);
    item.sCode = sCode;
    item.sDescription = FromPrinter(app, sDescription);
    item.iQuantity = iNumberOf(sQuantity);
    item.sUnit = sUnit;
    item.llUnitPrice = llNumberOf(sPrice);
    item.sTaxSent = sTax;
    item.cQuantityDecimals = app.szQuantityDecimals[0];
    item.cPriceDecimals = app.szPriceDecimals[0];
    char szRounds[2] = "";
    char szOther[2] = "";
    // The item follows the printer's rounding: unknown while its query fails.
    if (app.iUnreported([&] { return app.iGetRoundingMode(szRounds, szOther); }) == 0) {
      item.cRounding = szRounds[0] == 'S' ? 'A' : 'T';
    }
    if (bUntold) {
      OweSale(app, item);
    } else {
      RecordSoldItem(app, item);
    }
  }
  return iResult;
}

}  // namespace

int CNorvaneApp::iAbrirCupom(const char* szConsumerId, const char* szName, const char* szAddress1,
                             const char* szAddress2, int iConsumerMode) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteAbrirCupom(*this, szConsumerId, szName, szAddress1, szAddress2);
  }
  if (iConsumerMode != 0) {
    if (int iResult = iDadosConsumidor(szConsumerId, szName, szAddress1, szAddress2, iConsumerMode)) {
      return iResult;
    }
  }
  // What the previous ticket still owes is settled before anything of this one.
  SettleTicketJournal(*this, eSettleAt::kTicketOver);
  // What stood before tells an opening made from one refused: the printer opens no ticket over
  // an open document, and a ticket it opens takes a new COO.
  const stDocumentBefore before = DocumentBefore(*this);
  stReply reply{};
  if (int iResult = iRunJudged(*this, 1, 1, Selector(0), reply, eResultPolicy::kBusyPassedOn)) {
    // Busy past the limit or its reply lost, the printer may still have opened it: its state
    // and COO tell.
    if (bOutcomeUntold(*this, iResult)) OweTicketOpening(*this, before);
    return iResult;
  }
  // The ticket is open on paper: it is recorded also when a query fails, and what the query
  // should have given is asked again later in the ticket.
  if (bJournalOn(*this)) RecordTicketOpened(*this);
  return 0;
}

int CNorvaneApp::iDadosConsumidor(const char* szConsumerId, const char* szName,
                                  const char* szAddress1, const char* szAddress2,
                                  int iConsumerMode) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iRouteDadosConsumidor(*this, szConsumerId, szName, szAddress1, szAddress2);
  }
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szConsumerId) || !check.bPresent(2, szName) ||
      !check.bPresent(3, szAddress1) || !check.bPresent(4, szAddress2)) {
    return 1;
  }
  if (iConsumerMode < 1 || iConsumerMode > 3) return 1;
  const char* aszGiven[4] = {szConsumerId, szName, szAddress1, szAddress2};
  std::string asField[4];
  for (int i = 0; i < 4; ++i) {
    std::string sCopy = ToPrinter(*this, Head(aszGiven[i], kConsumerWidths[i]));
    sCopy.push_back('\0');
    vTrimRight(sCopy.data());
    asField[i] = sCopy.c_str();
  }
  stReply reply{};
  const stTextParams params =
      SelectorAndTexts(iConsumerMode, {asField[0].c_str(), asField[1].c_str(), asField[2].c_str(),
                                       asField[3].c_str()});
  if (int iResult = iRunJudged(*this, 1, 13, params, reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this)) {
    // A buyer given before the day's first ticket belongs to the new day.
    char szCounters[kCountersSize] = "";
    if (iReadCountersCheckingDay(*this, szCounters) == kLinkBusy) return kLinkBusy;
    const int32_t iCoo = iNumberOf(CounterText(szCounters, eCounter::kCOO));
    const int iState = iDocumentState(reply);
    if (iState == 1 || iState == 8) {
      pJournal->iSetConsumer(asField[1].c_str(), asField[0].c_str(), iCoo, iConsumerMode);
    } else {
      pJournal->iSetConsumer2(asField[1].c_str(), asField[0].c_str(), iCoo + 1, iConsumerMode);
    }
  }
  return 0;
}

int CNorvaneApp::iVenderItem(const char* szCode, const char* szDescription,
                             const char* szQuantity, int iQuantityDecimals, const char* szUnit,
                             const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode,
                             int iItemMode) {
  return iSellItem(*this, szCode, szDescription, szQuantity, iQuantityDecimals, szUnit,
                   szUnitPrice, iPriceDecimals, szTaxCode, iItemMode, false);
}

int CNorvaneApp::iVenderItemAD(const char* szCode, const char* szDescription,
                               const char* szQuantity, int iQuantityDecimals, const char* szUnit,
                               const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode,
                               int iItemMode, int iRoundingMode, int iLastFlag) {
  if (iIsQrtProtocol() != 0) {
    return qrt::iClassicSale(*this, szCode, szDescription, szQuantity, iQuantityDecimals, szUnit,
                             szUnitPrice, iPriceDecimals, szTaxCode);
  }
  if (!bSaleArguments(*this, szCode, szDescription, szQuantity, szUnit, szUnitPrice, szTaxCode)) {
    return 1;
  }
  if (iPrinterFamily == 0) iGetPrinterFamily(&iPrinterFamily);
  if (iPrinterFamily == 2) {
    return iVenderItemEX(szCode, szDescription, szQuantity, iQuantityDecimals, szUnit,
                         szUnitPrice, iPriceDecimals, szTaxCode, iItemMode, iLastFlag != 0);
  }
  std::string sTax;
  if (int iResult = iTaxCodeToSend(*this, szTaxCode, true, sTax)) return iResult;
  char szQuantityDigit[16];
  char szPriceDigit[16];
  std::snprintf(szQuantityDigit, sizeof szQuantityDigit, "%1.1d", iQuantityDecimals);
  std::snprintf(szPriceDigit, sizeof szPriceDigit, "%1.1d", iPriceDecimals);
  const std::string sCode = WithoutControlBytes(szCode);
  const std::string sDescription =
      WithoutControlBytes(ToPrinter(*this, Head(szDescription, kDescriptionWidth)));
  if (sDescription.empty() && szDescription[0] != '\0') return iRefuseArgument(*this, 2);
  const std::string sUnit = SaleUnit(szUnit);
  SettleTicketJournal(*this, eSettleAt::kInTicket);
  stTextReply reply{};
  const stTextParams params = SelectorAndTexts(
      iItemMode == 1 ? 1 : 2,
      {sCode.c_str(), sDescription.c_str(), szQuantity, sUnit.c_str(), szUnitPrice, sTax.c_str(),
       szQuantityDigit, szPriceDigit, iRoundingMode == 2 ? "S" : "N", iLastFlag == 2 ? "S" : "N"});
  const int iResult = iRunJudged(*this, 1, 22, params, reply, eResultPolicy::kBusyPassedOn);
  const bool bUntold = bOutcomeUntold(*this, iResult);
  if (iResult != 0 && !bUntold) return iResult;
  if (bJournalOn(*this)) {
    stOwedItem item;
    item.iNumber = iSlotNumber(reply.szText);
    item.sCode = sCode;
    item.sDescription = FromPrinter(*this, sDescription);
    item.iQuantity = iNumberOf(szQuantity);
    item.sUnit = sUnit;
    item.llUnitPrice = llNumberOf(szUnitPrice);
    item.sTaxSent = sTax;
    item.cRounding = iRoundingMode == 2 ? 'A' : 'T';
    item.cQuantityDecimals = szQuantityDigit[0];
    item.cPriceDecimals = szPriceDigit[0];
    if (bUntold) {
      OweSale(*this, item);
    } else {
      RecordSoldItem(*this, item);
    }
  }
  return iResult;
}

int CNorvaneApp::iVenderItemEX(const char* szCode, const char* szDescription,
                               const char* szQuantity, int iQuantityDecimals, const char* szUnit,
                               const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode,
                               int iItemMode, int bEndMark) {
  CArgumentCheck check(*this);
  if (!check.bPresent(2, szDescription)) return 1;
  if (!bEndMark) {
    return iVenderItem(szCode, szDescription, szQuantity, iQuantityDecimals, szUnit, szUnitPrice,
                       iPriceDecimals, szTaxCode, iItemMode);
  }
  return iSellItem(*this, szCode, Head(szDescription, kEndMarkedWidth).c_str(), szQuantity,
                   iQuantityDecimals, szUnit, szUnitPrice, iPriceDecimals, szTaxCode, iItemMode,
                   true);
}

}  // namespace norvane
