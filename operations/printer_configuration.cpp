// Printer configuration: the line spacing (7/10) and the automatic Z reduction (3/10), both
// also run by the first call's set-up.
#include "operations/operation_support.h"

namespace norvane {

namespace {
constexpr int kRzAutomaticaItem = 12;
}  // namespace

int CNorvaneApp::iConfigEspacoEntreLinhas(const char* szSpacing, int iMode) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szSpacing)) return 1;
  stReply reply{};
  stTextParams params = SelectorAndTexts(iMode == 1 ? 1 : 0, {szSpacing});
  return iRunJudged(*this, 7, 10, params, reply, eResultPolicy::kFailureIsOne);
}

int CNorvaneApp::iConfigReducaoZAutomatica(int iFlag) {
  pSpreadCache->iUpdateAfterCommand();
  stReply reply{};
  const uint8_t bOn = iFlag != 0 ? 1 : 0;
  if (iRunJudged(*this, 3, 10, Selector(bOn), reply, eResultPolicy::kFailureIsOne) != 0) return 1;
  stSettings_.bRZ_Automatica = bOn;
  iSaveSetting(kRzAutomaticaItem);
  return 0;
}

}  // namespace norvane
