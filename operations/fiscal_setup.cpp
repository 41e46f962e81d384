// The printer's installation and regulatory settings: fiscalization (7/11), its confirmation
// (7/25) and enabling (7/26), the DS key (7/22) and its enabling (7/23), the currency symbol
// (7/6), a new detail-tape memory (7/24), the municipal registration (7/27), the decimal places
// (7/28) and the rounding mode (7/29). The DS key and the two enable texts go out as secrets:
// the link's frame dump shows their length only.
#include <cstring>

#include "operations/configuration_support.h"
#include "operations/output_sizes.h"
#include "operations/ticket_support.h"

namespace norvane {

namespace {

constexpr int kThirdGeneration = 3;
// The widths of the outputs ("%32.32s", "%20.20s", ...), each one less than its size.
constexpr int kOutWidths[6] = {32, 20, 20, 10, 8, 8};

int iSendTexts(CNorvaneApp& app, int32_t iCase, int32_t iSelector,
               std::initializer_list<const char*> texts) {
  stReply reply{};
  return iRunJudged(app, 7, iCase, SelectorAndTexts(iSelector, texts), reply,
                    eResultPolicy::kFailureIsOne);
}

// One text argument checked, then sent alone.
int iSendOneText(CNorvaneApp& app, int32_t iCase, const char* szText) {
  CArgumentCheck check(app);
  if (!check.bCheck(1, szText, kCheckNotNull)) return 1;
  return iSendTexts(app, iCase, 0, {szText});
}

int iFiscalizeWith(CNorvaneApp& app, const char* const (&aszTexts)[6], bool bAskGeneration) {
  CArgumentCheck check(app);
  const char* apszTexts[6];
  for (int i = 0; i < 6; ++i) {
    apszTexts[i] = aszTexts[i];
    if (!check.bCheck(i + 1, apszTexts[i], kCheckNotNull)) return 1;
  }
  // The command carries no extension word the selector could choose: the same request
  // goes out for every generation.
  int32_t iSelector = 0;
  if (bAskGeneration) iSelector = app.iGetModelGeneration() == kThirdGeneration ? 1 : 0;
  return iSendTexts(app, 11, iSelector,
                    {apszTexts[0], apszTexts[1], apszTexts[2], apszTexts[3], apszTexts[4],
                     apszTexts[5]});
}

bool bHexKey(const char* szKey) { return bHexPairs(szKey, std::strlen(szKey)); }

// Outputs 1 to N of the reply's data fields, each right-aligned and cut to its width.
template <size_t N>
void WriteOutputs(char* const (&apszOut)[N], const char* const (&apszField)[N]) {
  for (size_t i = 0; i < N; ++i) {
    COutputText(apszOut[i], kFiscalizeOutSizes[i]).Right(apszField[i], kOutWidths[i]);
  }
}

template <size_t N>
bool bOutputsPresent(CArgumentCheck& check, char* const (&apszOut)[N], int iFirstArg) {
  for (size_t i = 0; i < N; ++i) {
    if (!check.bPresent(iFirstArg + static_cast<int>(i), apszOut[i])) return false;
  }
  return true;
}

}  // namespace

int CNorvaneApp::iFiscalize(const char* const (&aszTexts)[6]) {
  return iFiscalizeWith(*this, aszTexts, false);
}

int CNorvaneApp::iFiscalizeEX(const char* const (&aszTexts)[6]) {
  return iFiscalizeWith(*this, aszTexts, true);
}

int CNorvaneApp::iConfirmFiscalize() {
  stFiscalizeReply reply{};
  return iRunJudged(*this, 7, 25, Selector(0), reply, eResultPolicy::kFailureIsOne);
}

int CNorvaneApp::iConfirmFiscalizeEX(char* const (&apszOut)[6]) {
  CArgumentCheck check(*this);
  if (!bOutputsPresent(check, apszOut, 1)) return 1;
  stFiscalizeReply reply{};
  if (iRunJudged(*this, 7, 25, Selector(0), reply, eResultPolicy::kFailureIsOne) != 0) return 1;
  WriteOutputs(apszOut, {reply.szData1, reply.szData2, reply.szData3, reply.szData4,
                         reply.szData5, reply.szData6});
  return 0;
}

int CNorvaneApp::iEnableFiscalize(const char* szText) { return iSendOneText(*this, 26, szText); }

int CNorvaneApp::iSetDSKey(const char* szKey) {
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szKey, kCheckNotNull)) return 1;
  if (!bHexKey(szKey)) return iRefuseArgument(*this, 1);
  stDsKeySetReply reply{};
  return iRunJudged(*this, 7, 22, SelectorAndTexts(0, {szKey}), reply,
                    eResultPolicy::kFailureIsOne);
}

int CNorvaneApp::iSetDSKeyEX(const char* szKey, char* const (&apszOut)[5]) {
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szKey, kCheckNotNull) || !bOutputsPresent(check, apszOut, 2)) return 1;
  if (!bHexKey(szKey)) return iRefuseArgument(*this, 1);
  stDsKeySetReply reply{};
  if (iRunJudged(*this, 7, 22, SelectorAndTexts(0, {szKey}), reply,
                 eResultPolicy::kFailureIsOne) != 0) {
    return 1;
  }
  // Only a generation 3 printer answers the key's data; the others leave the outputs alone.
  if (iGetModelGeneration() != kThirdGeneration || reply.szData1[0] == '\0') return 0;
  WriteOutputs(apszOut, {reply.szData1, reply.szData2, reply.szData3, reply.szData4,
                         reply.szData5});
  return 0;
}

int CNorvaneApp::iEnableDSKey(const char* szText) { return iSendOneText(*this, 23, szText); }

int CNorvaneApp::iSetCurrencySymbol(const char* szSymbol) {
  return iSendOneText(*this, 6, szSymbol);
}

int CNorvaneApp::iSetNewMFD() {
  stReply reply{};
  return iRunJudged(*this, 7, 24, Selector(0), reply, eResultPolicy::kFailureIsOne);
}

int CNorvaneApp::iConfigIM(const char* szRegistration) {
  return iSendOneText(*this, 27, szRegistration);
}

int CNorvaneApp::iConfigDecimalPlaces(const char* szQuantityDecimals,
                                      const char* szPriceDecimals) {
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szQuantityDecimals, kCheckNotNull) ||
      !check.bCheck(2, szPriceDecimals, kCheckNotNull)) {
    return 1;
  }
  if (int iResult = iSendTexts(*this, 28, 0, {szQuantityDecimals, szPriceDecimals})) {
    return iResult;
  }
  // The sales scale their amounts to the printer's places: read them again at the next one.
  bDecimalsKnown = 0;
  return 0;
}

int CNorvaneApp::iConfigRoundTruncManufact(const char* szMode, const char* szText) {
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szMode, kCheckNotNull) || !check.bCheck(2, szText, kCheckNotNull)) {
    return 1;
  }
  // "T" truncates (selector 0); any other first character rounds (1). Only the second text
  // goes out.
  if (int iResult = iSendTexts(*this, 29, szMode[0] == 'T' ? 0 : 1, {szMode, szText})) {
    return iResult;
  }
  // The journal records each item's rounding mode: read it again at the next item.
  bRoundingRead = 0;
  return 0;
}

}  // namespace norvane
