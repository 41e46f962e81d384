// The fiscal ticket's opening, the consumer's data and the sale of items (group 1 cases 1,
// 13, 2 and 22), each recorded in the journal while an automatic-file setting is on.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/library_log.h"
#include "frame/text_routines.h"
#include "link/link_api.h"
#include "operations/journal_outcome.h"
#include "operations/output_sizes.h"
#include "operations/reduction_data.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_branches.h"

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

// The journal's record of an item the printer took, with its texts as the printer got them;
// the result of the sale stays 0 whatever the journal does. Only a T or S code's text needs the
// tax-rate table (it carries the rate): when the table cannot be read the item is not recorded
// without its rate, and the journal is told, so that the day is marked and the call's status
// record shows it beside the sale's own words.
void RecordItem(CNorvaneApp& app, const stTextReply& reply, const std::string& sCode,
                const std::string& sDescription, int32_t iQuantity, const std::string& sUnit,
                int64_t llUnitPrice, const std::string& sTaxSent, char cRounding,
                char cQuantityDecimals, char cPriceDecimals) {
  const int32_t iItem = iSlotNumber(reply.szText);
  char szTable[kTaxRateTableSize] = "";
  if (bTaxTextNeedsRate(sTaxSent)) {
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
                    iItem, sTaxSent.c_str(), query.iLinkResult,
                    static_cast<unsigned>(query.iReturnCode));
      app.pJournal->iRecordLost(szWhy);
      return;
    }
  }
  const std::string sTax = JournalTaxText(sTaxSent, szTable);
  app.pJournal->iAddItem(iItem, sCode.c_str(), sDescription.c_str(), iQuantity, sUnit.c_str(),
                         llUnitPrice, sTax.c_str(), cRounding, cQuantityDecimals,
                         cPriceDecimals);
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
  // A quantity or price longer than its field would be cut into another value: refused.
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
  std::string sTax;
  if (int iResult = iTaxCodeToSend(app, szTaxCode, false, sTax)) return iResult;
  const std::string sDescription =
      WithoutControlBytes(ToPrinter(app, Head(szDescription, kDescriptionWidth)));
  std::string sCode = Head(szCode, kCodeWidth);
  sCode.push_back('\0');
  vKeepAlnum(sCode.data());
  sCode = sCode.c_str();
  const std::string sUnit = SaleUnit(szUnit);
  const std::string sSent = bEndMark ? sDescription + kEndMark : sDescription;

  stTextReply reply{};
  const stTextParams params =
      SelectorAndTexts(iItemMode == 1 ? 1 : 2, {sCode.c_str(), sSent.c_str(), sQuantity.c_str(),
                                                 sUnit.c_str(), sPrice.c_str(), sTax.c_str()});
  if (int iResult = iRunJudged(app, 1, 2, params, reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(app)) {
    char szRounds[2] = "";
    char szOther[2] = "";
    app.iGetRoundingMode(szRounds, szOther);
    RecordItem(app, reply, sCode, FromPrinter(app, sDescription), iNumberOf(sQuantity), sUnit,
               llNumberOf(sPrice), sTax, szRounds[0] == 'S' ? 'A' : 'T',
               app.szQuantityDecimals[0], app.szPriceDecimals[0]);
  }
  return 0;
}

}  // namespace

int CNorvaneApp::iAbrirCupom(const char* szConsumerId, const char* szName, const char* szAddress1,
                             const char* szAddress2, int iConsumerMode) {
  if (iConsumerMode != 0) {
    if (int iResult = iDadosConsumidor(szConsumerId, szName, szAddress1, szAddress2, iConsumerMode)) {
      return iResult;
    }
  }
  stReply reply{};
  if (int iResult = iRunJudged(*this, 1, 1, Selector(0), reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this)) {
    // The ticket is open on paper: it is recorded also when a query fails, with what is known.
    char szDate[kDateSize] = "";
    char szTime[kTimeSize] = "";
    if (iGetPrinterDateTime(szDate, szTime) != 0) {
      szDate[0] = '\0';
      LibraryLogLine("Abertura de cupom: data da impressora nao lida");
    }
    char szCounters[kCountersSize] = "";
    if (iReadCountersCheckingDay(*this, szCounters) != 0) {
      LibraryLogLine("Abertura de cupom: contadores nao lidos");
    }
    pJournal->iOpenDocument(iNumberOf(CounterText(szCounters, eCounter::kCOO)),
                            iNumberOf(CounterText(szCounters, eCounter::kCCF)), 0, szDate);
  }
  return 0;
}

int CNorvaneApp::iDadosConsumidor(const char* szConsumerId, const char* szName,
                                  const char* szAddress1, const char* szAddress2,
                                  int iConsumerMode) {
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
  const std::string sUnit = SaleUnit(szUnit);
  stTextReply reply{};
  const stTextParams params = SelectorAndTexts(
      iItemMode == 1 ? 1 : 2,
      {sCode.c_str(), sDescription.c_str(), szQuantity, sUnit.c_str(), szUnitPrice, sTax.c_str(),
       szQuantityDigit, szPriceDigit, iRoundingMode == 2 ? "S" : "N", iLastFlag == 2 ? "S" : "N"});
  if (int iResult = iRunJudged(*this, 1, 22, params, reply, eResultPolicy::kBusyPassedOn)) {
    return iResult;
  }
  if (bJournalOn(*this)) {
    RecordItem(*this, reply, sCode, FromPrinter(*this, sDescription), iNumberOf(szQuantity), sUnit,
               llNumberOf(szUnitPrice), sTax, iRoundingMode == 2 ? 'A' : 'T', szQuantityDigit[0],
               szPriceDigit[0]);
  }
  return 0;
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
