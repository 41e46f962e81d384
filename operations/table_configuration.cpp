// The printer's programmable tables changed: a tax rate (7/1), a payment form (7/2, also in the
// first free row), a managerial report (7/3) and a non-fiscal totaliser (7/4) added, and the
// four deleted (7/14 to 7/17). Every change the printer accepted makes the library's cached
// copy of that table be read again at its next lookup.
#include <string>
#include <string_view>

#include "frame/text_routines.h"
#include "operations/configuration_support.h"
#include "operations/ticket_sizes.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr size_t kTableNameSize = 41;  // names go out cut to 40 characters
constexpr size_t kPaymentRowLength = 44;
constexpr size_t kPaymentCodeWidth = 2;
constexpr size_t kPaymentNameWidth = 15;
constexpr int kPaymentRows = 20;
constexpr uint16_t kPaymentTableFull = 0x050C;

// The steps every addition shares once its arguments are checked and its name prepared: the
// cache step before, the command, its outcome recorded and judged (a link error as it is),
// and the cache step after a success.
template <class R>
int iAddEntry(CNorvaneApp& app, int32_t iCase, const stTextParams& params, R& reply) {
  CacheStepBefore(app);
  int iResult = iRunJudged(app, 7, iCase, params, reply, eResultPolicy::kLinkErrorAsIs);
  if (iResult == 0) CacheStepAfter(app);
  return iResult;
}

// A deletion: the text goes out as given, uncut and untranslated.
int iDelete(CNorvaneApp& app, int32_t iCase, const char* szText) {
  CArgumentCheck check(app);
  if (!check.bCheck(1, szText, kCheckNotNull)) return 1;
  stReply reply{};
  return iRunJudged(app, 7, iCase, SelectorAndTexts(0, {szText}), reply,
                    eResultPolicy::kFailureIsOne);
}

}  // namespace

int CNorvaneApp::iConfigAliquota(const char* szRate, int bIss) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteConfigAliquota(*this, szRate, bIss);
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szRate, kCheckNotNull)) return 1;
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  stTextReply reply{};
  // Selector 2 is a service-tax (ISS) rate, 1 a goods-tax (ICMS) rate.
  const stTextParams params = SelectorAndTexts(bIss != 0 ? 2 : 1, {szRate});
  CacheStepBefore(*this);
  int iResult = iRunJudged(*this, 7, 1, params, reply, eResultPolicy::kLinkErrorAsIs);
  // Whatever the outcome: a rate may have been taken before the reply was lost.
  szTaxRateTable.MarkUnread();
  if (iResult == 0) CacheStepAfter(*this);
  return iResult;
}

int CNorvaneApp::iConfigFormaPagamento(int bFlag, const char* szCode, const char* szName) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteConfigFormaPagamento(*this, bFlag, szCode, szName);
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szCode, kCheckNotNull) || !check.bCheck(2, szName, kCheckNotNull)) {
    return 1;
  }
  // No build refresh here: an unknown build takes the steps of the builds below 300.
  char szPrinterName[kTableNameSize];
  CopyToPrinterPage(*this, szName, szPrinterName, sizeof szPrinterName);
  stReply reply{};
  int iResult =
      iAddEntry(*this, 2, SelectorAndTexts(bFlag != 0 ? 1 : 0, {szCode, szPrinterName}), reply);
  if (iResult == 0) szPaymentTable.MarkUnread();
  return iResult;
}

int CNorvaneApp::iConfigFormaPagamentoEX(int bFlag, const char* szName) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteConfigFormaPagamento(*this, bFlag, nullptr, szName);
  char szTable[kPaymentTableSize] = "";
  if (int iResult = iObterTabelaPagamentos(szTable)) return iResult;
  const std::string_view table(szTable);
  // Only the rows the printer answered: a row missing from the text has no code to reuse.
  for (int iRow = 0; iRow < kPaymentRows; ++iRow) {
    const size_t nRow = static_cast<size_t>(iRow) * kPaymentRowLength;
    if (nRow + kPaymentCodeWidth + kPaymentNameWidth > table.size()) break;
    char szRowName[kPaymentNameWidth + 1];
    COutputText(szRowName, sizeof szRowName)
        .Cut(table.substr(nRow + kPaymentCodeWidth, kPaymentNameWidth), kPaymentNameWidth);
    vTrimRight(szRowName);
    if (szRowName[0] != '\0') continue;
    const std::string sCode(table.substr(nRow, kPaymentCodeWidth));
    return iConfigFormaPagamento(bFlag, sCode.c_str(), szName);
  }
  SetReturnCode(kPaymentTableFull);
  return 1;
}

int CNorvaneApp::iConfigRelatorioGerencial(const char* szName) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteConfigRelatorioGerencial(*this, szName);
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szName, kCheckNotNull)) return 1;
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  char szPrinterName[kTableNameSize];
  CopyToPrinterPage(*this, szName, szPrinterName, sizeof szPrinterName);
  stTextReply reply{};
  return iAddEntry(*this, 3, SelectorAndTexts(0, {szPrinterName}), reply);
}

int CNorvaneApp::iConfigTotalizadorNaoFiscal(const char* szName, int* piNumber) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteConfigTotalizadorNaoFiscal(*this, szName, piNumber);
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szName, kCheckNotNull) || !check.bPresent(2, piNumber)) return 1;
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  char szPrinterName[kTableNameSize];
  CopyToPrinterPage(*this, szName, szPrinterName, sizeof szPrinterName);
  stTextReply reply{};
  CacheStepBefore(*this);
  int iResult = iRunJudged(*this, 7, 4, SelectorAndTexts(0, {szPrinterName}), reply,
                           eResultPolicy::kLinkErrorAsIs);
  if (iResult != 0) return iResult;
  *piNumber = iSlotNumber(reply.szText);
  // The new totaliser's name must be found by the next lookup.
  szNonFiscalTable.MarkUnread();
  CacheStepAfter(*this);
  return 0;
}

int CNorvaneApp::iDeleteVat(const char* szRate) {
  int iResult = iDelete(*this, 14, szRate);
  if (iResult == 0) szTaxRateTable.MarkUnread();
  return iResult;
}

int CNorvaneApp::iDeleteManagerReport(const char* szReport) {
  return iDelete(*this, 15, szReport);
}

int CNorvaneApp::iDeletePayment(const char* szPaymentForm) {
  int iResult = iDelete(*this, 16, szPaymentForm);
  if (iResult == 0) szPaymentTable.MarkUnread();
  return iResult;
}

int CNorvaneApp::iDeleteNonFiscal(const char* szTotaliser) {
  int iResult = iDelete(*this, 17, szTotaliser);
  if (iResult == 0) szNonFiscalTable.MarkUnread();
  return iResult;
}

}  // namespace norvane
