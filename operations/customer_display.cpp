// The customer display attached to the printer: text, cursor, clear, three values and
// initialisation. The texts go as they are, without code-page translation.
#include <cstdio>
#include <cstring>

#include "operations/operation_support.h"
#include "operations/ticket_support.h"

namespace norvane {

namespace {

constexpr int32_t kTextCase = 1;
constexpr int32_t kCursorCase = 2;
constexpr int32_t kClearCase = 3;
constexpr int32_t kValueCase = 4;
constexpr int32_t kInitialiseCase = 5;
constexpr int kCursorNumberMax = 7;  // characters of a cursor number's text
constexpr uint32_t kDisplayValueMax = 16;

int iDisplayCommand(CNorvaneApp& app, int32_t iCase, const stTextParams& params) {
  stReply reply{};
  return iRunJudged(app, 11, iCase, params, reply, eResultPolicy::kFailureIsOne);
}

// The cursor number's decimal text, empty for 0; false when it needs more than seven
// characters (a cut number would place the cursor elsewhere).
bool bCursorText(int iNumber, char (&szText)[kCursorNumberMax + 1]) {
  szText[0] = '\0';
  if (iNumber == 0) return true;
  char szFull[16];
  int iLength = std::snprintf(szFull, sizeof szFull, "%d", iNumber);
  if (iLength > kCursorNumberMax) return false;
  std::memcpy(szText, szFull, static_cast<size_t>(iLength) + 1);
  return true;
}

}  // namespace

int CNorvaneApp::iDisplayEnviarTexto(const char* szText) {
  CArgumentCheck check(*this);
  if (!check.bPresent(1, szText)) return 1;
  return iDisplayCommand(*this, kTextCase, SelectorAndTexts(0, {szText}));
}

int CNorvaneApp::iDisplayCursor(int iPosition, int iFirst, int iSecond) {
  char szFirst[kCursorNumberMax + 1];
  char szSecond[kCursorNumberMax + 1];
  if (!bCursorText(iFirst, szFirst)) return iRefuseArgument(*this, 2);
  if (!bCursorText(iSecond, szSecond)) return iRefuseArgument(*this, 3);
  return iDisplayCommand(*this, kCursorCase, SelectorAndTexts(iPosition, {szFirst, szSecond}));
}

int CNorvaneApp::iDisplayApagarTexto(int iMode) {
  return iDisplayCommand(*this, kClearCase, Selector(iMode));
}

int CNorvaneApp::iDisplayConfigurar(int iValue0, int iValue1, int iValue2) {
  // Taken without sign: a negative value counts as above 16 and is skipped.
  const uint32_t adwValues[] = {static_cast<uint32_t>(iValue0), static_cast<uint32_t>(iValue1),
                                static_cast<uint32_t>(iValue2)};
  for (int32_t i = 0; i < 3; ++i) {
    if (adwValues[i] > kDisplayValueMax) continue;
    char szValue[4];
    std::snprintf(szValue, sizeof szValue, "%u", adwValues[i]);
    if (iDisplayCommand(*this, kValueCase, SelectorAndTexts(i, {szValue})) != 0) return 1;
  }
  return 0;
}

int CNorvaneApp::iDisplayInicializar(int iMode) {
  return iDisplayCommand(*this, kInitialiseCase, Selector(iMode));
}

}  // namespace norvane
