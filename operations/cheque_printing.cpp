// Cheques in the slip station: the currency names, the two layout tables of a bank, the cheque
// itself and the folder of the layout file.
#include <cstdio>
#include <cstring>

#include "operations/output_sizes.h"
#include "operations/slip_support.h"
#include "operations/ticket_support.h"

namespace norvane {

namespace {

constexpr int kCurrencyNameChars = 20;
constexpr int kPayeeChars = 59;
constexpr int kCityChars = 30;
constexpr int kDateChars = 56;
constexpr int kMessageLineChars = 56;
constexpr size_t kValueChars = 18;  // more digits than a 64-bit value holds are refused
// The last build, itself included, on which the cheque print looks for an open document first;
// from 279 on that test is skipped.
constexpr int kLastDocumentCheckBuild = 278;
constexpr int32_t kDocumentOpen = 0x0102;

// A layout table (10/9 with selector 0, 10/10 with selector 1) after the state query.
int iSendLayoutTable(CNorvaneApp& app, int32_t iCase, int32_t iSelector,
                     const stTextParams& params) {
  int32_t iPrinterStatus = 0;
  int32_t iFiscalStatus = 0;
  if (int iResult = iClearPendingSlip(app, iPrinterStatus, iFiscalStatus)) return iResult;
  // The caller's parameters are const, so the selector is set in a copy.
  stTextParams table = params;
  table.iSelector = iSelector;
  stReply reply{};
  return iRunJudged(app, 10, iCase, table, reply, eResultPolicy::kFailureIsOne);
}

}  // namespace

// Shared by the plain print and the print with a bank layout, so both refuse the same input. The
// numbers are positions in their common argument list; 3 is missing because the decimals are an
// int with nothing to check. Payee, city, date and message may be empty but not null, while bank
// and value need text.
int iCheckChequeArguments(CNorvaneApp& app, const char* szBank, const char* szValue,
                          const char* szPayee, const char* szCity, const char* szDate,
                          const char* szMessage) {
  CArgumentCheck check(app);
  if (!check.bCheck(1, szBank, kCheckNotEmpty) || !check.bCheck(2, szValue, kCheckNotEmpty) ||
      !check.bCheck(4, szPayee, kCheckNotNull) || !check.bCheck(5, szCity, kCheckNotNull) ||
      !check.bCheck(6, szDate, kCheckNotNull) || !check.bCheck(7, szMessage, kCheckNotNull)) {
    return 1;
  }
  // The length counts every character, not just digits. Any 18-digit number fits a signed 64-bit
  // value, while some 19-digit ones do not.
  if (std::strlen(szValue) > kValueChars) return iRefuseArgument(app, 2);
  return 0;
}

// Queries the printer state and, if the slip paper bit is set, cancels the pending cheque. Returns
// 0 when the station is clear, else the result of the step that failed.
int iClearPendingSlip(CNorvaneApp& app, int32_t& iPrinterStatus, int32_t& iFiscalStatus) {
  char szState[kPrinterStateSize] = "";
  if (int iResult = app.iObterEstadoImpressora(szState)) return iResult;
  // Both words are copied before the cancel, so the caller gets the state as it was before the
  // cancel ran.
  iPrinterStatus = app.LastStatus().iPrinterStatus;
  iFiscalStatus = app.LastStatus().iFiscalStatus;
  if ((iPrinterStatus & kSlipPaperBit) != 0) {
    if (int iResult = app.iChequeCancelarImpressao()) return iResult;
  }
  return 0;
}

int CNorvaneApp::iChequeConfigurarMoeda(const char* szSingular, const char* szPlural) {
  if (int iResult = iCheckSlipModel()) return iResult;
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szSingular, kCheckNotEmpty) || !check.bCheck(2, szPlural, kCheckNotEmpty)) {
    return 1;
  }
  char szSingularPage[kCurrencyNameChars + 1];
  char szPluralPage[kCurrencyNameChars + 1];
  CopyToPrinterPage(*this, szSingular, szSingularPage, sizeof szSingularPage);
  CopyToPrinterPage(*this, szPlural, szPluralPage, sizeof szPluralPage);
  stReply reply{};
  return iRunJudged(*this, 10, 4, SelectorAndTexts(0, {szSingularPage, szPluralPage}), reply,
                    eResultPolicy::kFailureIsOne);
}

// Sends the bank and six values as the first layout table. Text 0 holds the bank, so value i goes
// to text i + 1 and is reported as argument i + 2: the first value is text 1 and argument 2.
int CNorvaneApp::iChequeConfigurarParametros1(const char* szBank,
                                              const char* const (&aszValues)[6]) {
  if (int iResult = iCheckSlipModel()) return iResult;
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szBank, kCheckNotEmpty)) return 1;
  stTextParams params;
  params.apszText[0] = szBank;
  for (int i = 0; i < 6; ++i) {
    const char* szValue = aszValues[i];
    // An empty value is accepted here, unlike in the second table, where each value needs text.
    if (!check.bCheck(i + 2, szValue, kCheckNotNull)) return 1;
    params.apszText[i + 1] = szValue;
  }
  return iSendLayoutTable(*this, 9, 0, params);
}

int CNorvaneApp::iChequeConfigurarParametros2(const char* szBank,
                                              const char* const (&aszValues)[9]) {
  if (int iResult = iCheckSlipModel()) return iResult;
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szBank, kCheckNotEmpty)) return 1;
  stTextParams params;
  params.apszText[0] = szBank;
  for (int i = 0; i < 9; ++i) {
    const char* szValue = aszValues[i];
    if (!check.bCheck(i + 2, szValue, kCheckNotEmpty)) return 1;
    params.apszText[i + 1] = szValue;
  }
  return iSendLayoutTable(*this, 10, 1, params);
}

// Refusals that need no printer come first, then the station is cleared, and the texts are
// prepared only once the printer can take a cheque.
int CNorvaneApp::iChequeImprimir(const char* szBank, const char* szValue, int iDecimals,
                                 const char* szPayee, const char* szCity, const char* szDate,
                                 const char* szMessage) {
  if (int iResult = iCheckSlipModel()) return iResult;
  if (iCheckChequeArguments(*this, szBank, szValue, szPayee, szCity, szDate, szMessage) != 0) return 1;
  int32_t iPrinterStatus = 0;
  int32_t iFiscalStatus = 0;
  if (int iResult = iClearPendingSlip(*this, iPrinterStatus, iFiscalStatus)) return iResult;
  // Tests the status read before any cancel, not a fresh one.
  if (bSlipNeedsFixup(iPrinterStatus)) iSlipStatusFixup();
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  // Any of the low four fiscal status bits refuses the cheque on these builds: 0x0012 is refused,
  // 0x0010 passes. The build must be known before this comparison.
  if (iFirmwareBuild <= kLastDocumentCheckBuild && (iFiscalStatus & 0x000F) != 0) {
    SetReturnCode(kDocumentOpen);
    return 1;
  }
  // Read and divided in 64 bits: 16 digits do not fit 32.
  int64_t llValue = llNumberOf(szValue);
  // Three decimals are brought down to two by dropping the last digit without rounding: "12345" is
  // sent as 1234. Any other count leaves the value as it is.
  if (iDecimals == 3) llValue /= 10;
  char szValueText[24];
  std::snprintf(szValueText, sizeof szValueText, "%lld", static_cast<long long>(llValue));

  char szPayeePage[kPayeeChars + 1];
  char szCityPage[kCityChars + 1];
  char szDatePage[kDateChars + 1];
  CopyToPrinterPage(*this, szPayee, szPayeePage, sizeof szPayeePage);
  CopyToPrinterPage(*this, szCity, szCityPage, sizeof szCityPage);
  CopyToPrinterPage(*this, szDate, szDatePage, sizeof szDatePage);
  // Line 1 right-aligns the message's first 56 characters; line 2 takes the next 56.
  char szLine1[kMessageLineChars + 1];
  // A short message is padded on the left: "ABC" becomes 53 blanks and the three letters, and an
  // empty message a line of 56 blanks.
  std::snprintf(szLine1, sizeof szLine1, "%56.56s", szMessage);
  char szLine1Page[kMessageLineChars + 1];
  CopyToPrinterPage(*this, szLine1, szLine1Page, sizeof szLine1Page);
  char szLine2Page[kMessageLineChars + 1] = "";
  if (std::strlen(szMessage) > static_cast<size_t>(kMessageLineChars)) {
    CopyToPrinterPage(*this, szMessage + kMessageLineChars, szLine2Page, sizeof szLine2Page);
  }
  stReply reply{};
  // The order differs from the argument list: an empty text comes first, and the date follows the
  // two message lines.
  return iRunJudged(*this, 10, 2,
                    SelectorAndTexts(0, {"", szBank, szValueText, szPayeePage, szCityPage,
                                         szLine1Page, szLine2Page, szDatePage}),
                    reply, eResultPolicy::kFailureIsOne);
}

int CNorvaneApp::iChequeSetPath(const char* szFolder) {
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szFolder, kCheckNotEmpty)) return 1;
  // The folder is kept as given and the layout file name is later appended directly, so it has to
  // end with its separator: "bank/" gives "bank/poscheque.dat".
  std::snprintf(szChequeFolder, sizeof szChequeFolder, "%s", szFolder);
  return 0;
}

}  // namespace norvane
