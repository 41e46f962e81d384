// The printer's own settings: clock (7/5), daylight saving (7/8), spacing between documents
// (7/9), the user's data (7/12), the logo (7/13) and its switch (7/21), the ISS discount (7/18),
// the paper cut (7/19), the serial speed (7/20) and the operator (6/17, 6/7).
#include <cstring>
#include <string_view>

#include "frame/date_forms.h"
#include "frame/text_routines.h"
#include "operations/configuration_support.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_routes.h"

namespace norvane {

namespace {

constexpr int kHorariodeVeraoItem = 2;
// The clock's forms: DDMMYY and DDMMYYYY, HHMMSS; and the classes of their refusals.
constexpr int kDateShort = 1;
constexpr int kDateLong = 2;
constexpr int kTimeDigits = 1;
constexpr int kDateClass = 2;
constexpr int kTimeClass = 3;
constexpr int kMissingSpeed = 0x0601;
constexpr size_t kOperatorSize = 21;  // the name goes out cut to 20 characters
constexpr size_t kUserTextSize = 57;  // up to 56 characters
constexpr int kWideUserTexts = 56;    // generation 3
constexpr int kNarrowUserTexts = 40;
constexpr int kWideGeneration = 3;

struct stSpeedOption {
  const char* szSpeed;
  int32_t iOption;
};

// The speed texts the printer takes, with the option (and extension word) of each.
constexpr stSpeedOption kSpeedOptions[] = {
    {"9600", 2}, {"19200", 1}, {"38400", 0}, {"57600", 3}, {"115200", 4},
};

// Logo switch selectors: off, on below build 300, on from build 300, and the EX form's other
// mode from build 300.
constexpr int32_t kLogoOff = 0;
constexpr int32_t kLogoOnBefore300 = 1;
constexpr int32_t kLogoOn = 3;
constexpr int32_t kLogoOtherMode = 5;

int iSendSelector(CNorvaneApp& app, int32_t iCase, int32_t iSelector) {
  stReply reply{};
  return iRunJudged(app, 7, iCase, Selector(iSelector), reply, eResultPolicy::kFailureIsOne);
}

}  // namespace

int CNorvaneApp::iAjustarRelogio(const char* szDate, const char* szTime, int iFlag) {
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szDate, kCheckNotNull) || !check.bCheck(2, szTime, kCheckNotNull)) {
    return 1;
  }
  // An impossible date or time is refused before the printer sees it; a real one goes out as
  // the caller wrote it (DDMMYY or DDMMYYYY, HHMMSS).
  int iDateForm = 0;
  if (iParseDate(szDate, &iDateForm) != 0 || (iDateForm != kDateShort && iDateForm != kDateLong)) {
    SetStatusAll({.iParamError = kDateClass * 256 + 1});
    return 1;
  }
  int iTimeForm = 0;
  if (iParseTime(szTime, &iTimeForm) != 0 || iTimeForm != kTimeDigits) {
    SetStatusAll({.iParamError = kTimeClass * 256 + 2});
    return 1;
  }
  stReply reply{};
  return iRunJudged(*this, 7, 5, SelectorAndTexts(iFlag != 0 ? 1 : 0, {szDate, szTime}), reply,
                    eResultPolicy::kFailureIsOne);
}

int CNorvaneApp::iConfigHorarioVerao() {
  if (iIsQrtProtocol() != 0) return qrt::iRouteConfigHorarioVerao(*this);
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  if (iSendSelector(*this, 8, 0) != 0) return 1;
  CacheStepAfter(*this);
  int iOn = 0;
  // The change stands even when its new state cannot be read; the setting then stays.
  if (iObterEstadoHorarioVerao(&iOn) != 0) return 0;
  stSettings_.iHorariodeVerao = iOn != 0 ? 1 : 0;
  iSaveSetting(kHorariodeVeraoItem);
  return 0;
}

int CNorvaneApp::iConfigEspacoEntreDocumentos(const char* szLines) {
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szLines, kCheckNotNull)) return 1;
  stReply reply{};
  return iRunJudged(*this, 7, 9, SelectorAndTexts(0, {szLines}), reply,
                    eResultPolicy::kFailureIsOne);
}

int CNorvaneApp::iConfigurarUsuario(const char* const (&aszTexts)[7]) {
  CArgumentCheck check(*this);
  const char* apszTexts[7];
  for (int i = 0; i < 7; ++i) {
    apszTexts[i] = aszTexts[i];
    if (!check.bCheck(i + 1, apszTexts[i], kCheckNotNull)) return 1;
  }
  const int iWidth = iGetModelGeneration() == kWideGeneration ? kWideUserTexts : kNarrowUserTexts;
  char aszHeader[4][kUserTextSize];
  for (int i = 0; i < 4; ++i) {
    CopyToPrinterPage(*this, apszTexts[i], aszHeader[i], static_cast<size_t>(iWidth) + 1);
  }
  stReply reply{};
  const stTextParams params = SelectorAndTexts(
      0, {aszHeader[0], aszHeader[1], aszHeader[2], aszHeader[3], apszTexts[4], apszTexts[5],
          apszTexts[6]});
  return iRunJudged(*this, 7, 12, params, reply, eResultPolicy::kFailureIsOne);
}

int CNorvaneApp::iConfigLogotipo(const char* szLogo, int iCount, const char* szText) {
  if (iIsQrtProtocol() != 0) return iQrtConfigLogotipo(szLogo, iCount, szText);
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szLogo, kCheckNotNull) || !check.bCheck(3, szText, kCheckNotNull)) {
    return 1;
  }
  // A count the picture cannot fill, or a picture that is no bytes, is refused.
  if (iCount < 0 || iCount % 2 != 0 ||
      strnlen(szLogo, static_cast<size_t>(iCount)) < static_cast<size_t>(iCount)) {
    return iRefuseArgument(*this, 2);
  }
  if (!bHexPairs(szLogo, static_cast<size_t>(iCount))) return iRefuseArgument(*this, 1);
  stLogoParams params;
  params.pszHex = szLogo;
  params.iHexCount = iCount;
  params.pszText = szText;
  stReply reply{};
  return iRunJudged(*this, 7, 13, params, reply, eResultPolicy::kFailureIsOne);
}

int CNorvaneApp::iConfigHabilitaLogotipo(int bOn) {
  if (iIsQrtProtocol() != 0) return iQrtHabilitaLogotipo(bOn != 0 ? 1 : 0);
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  int32_t iSelector = kLogoOff;
  if (bOn != 0) iSelector = iFirmwareBuild >= kLaterCacheBuild ? kLogoOn : kLogoOnBefore300;
  return iSendSelector(*this, 21, iSelector);
}

int CNorvaneApp::iConfigHabilitaLogotipoEX(int iMode) {
  if (iIsQrtProtocol() != 0) return iQrtHabilitaLogotipo(iMode);
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  int32_t iSelector = kLogoOff;
  if (iMode != 0 && iFirmwareBuild >= kLaterCacheBuild) {
    iSelector = iMode == 1 ? kLogoOn : kLogoOtherMode;
  } else if (iMode != 0) {
    iSelector = kLogoOnBefore300;
  }
  return iSendSelector(*this, 21, iSelector);
}

int CNorvaneApp::iConfigOperador(const char* szName, int bCompare) {
  if (iIsQrtProtocol() != 0) return iQrtConfigOperador(szName);
  CArgumentCheck check(*this);
  if (!check.bCheck(1, szName, kCheckNotNull)) return 1;
  if (int iResult = iKnowFirmwareBuild(*this)) return iResult;
  CacheStepBefore(*this);
  char szOperator[kOperatorSize];
  CopyToPrinterPage(*this, szName, szOperator, sizeof szOperator);
  vTrimRight(szOperator);
  vTrimLeft(szOperator);
  if (bCompare != 0) {
    stTextReply current{};
    if (iRunJudged(*this, 6, 17, Selector(0), current, eResultPolicy::kFailureIsOne) != 0) {
      return 1;
    }
    if (SlotText(current.szText) == std::string_view(szOperator)) return 0;
  }
  stReply reply{};
  if (iRunJudged(*this, 6, 7, SelectorAndTexts(0, {szOperator}), reply,
                 eResultPolicy::kFailureIsOne) != 0) {
    return 1;
  }
  CacheStepAfter(*this);
  return 0;
}

int CNorvaneApp::iConfigurarDescontoISS(int iMode) { return iSendSelector(*this, 18, iMode == 1 ? 1 : 0); }

int CNorvaneApp::iConfigSerialImpressora(const char* szSpeed) {
  if (szSpeed == nullptr) {
    SetStatusAll({.iParamError = kMissingSpeed});
    return 1;
  }
  for (const stSpeedOption& row : kSpeedOptions) {
    if (std::strcmp(szSpeed, row.szSpeed) == 0) return iSendSelector(*this, 20, row.iOption);
  }
  // Refused without a parameter error: the status keeps the previous call's values.
  return 1;
}

int CNorvaneApp::iConfigCortePapel(int bOn) {
  if (iIsQrtProtocol() != 0) return qrt::iRouteConfigCortePapel(*this, bOn);
  return iSendSelector(*this, 19, bOn != 0 ? 1 : 0);
}

}  // namespace norvane
