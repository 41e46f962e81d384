#include "operations/data_stores.h"

#include <cstdio>
#include <cstring>

#include "frame/norvane_app.h"
#include "frame/number_routines.h"
#include "frame/text_routines.h"

namespace norvane {

namespace {

struct stFieldSlot {
  int iOffset;  // in the block
  int iWidth;   // the longest text kept; a terminator follows
};

// szSintegraConfig, by argument number 1 to 11: the block holds the state before the postal
// code, while the arguments give the postal code first.
constexpr stFieldSlot kSintegraSlots[kSintegraFieldCount] = {
    {0, 35},    // 1 company name
    {36, 34},   // 2 street
    {71, 5},    // 3 number
    {77, 22},   // 4 complement
    {100, 15},  // 5 district
    {116, 30},  // 6 municipality
    {150, 8},   // 7 postal code
    {147, 2},   // 8 state
    {159, 10},  // 9 fax
    {170, 12},  // 10 telephone
    {183, 28},  // 11 contact name
};

constexpr stFieldSlot kPafSlots[kPafFieldCount] = {
    {0, 14}, {15, 14}, {30, 14}, {45, 40}, {86, 40}, {127, 10}, {138, 32}, {171, 4},
};

constexpr int kSpedDigitsTaken = 5;

stSpedConfig g_spedConfig;

void PutField(char* pBlock, const stFieldSlot& slot, const char* szText) {
  std::snprintf(pBlock + slot.iOffset, static_cast<size_t>(slot.iWidth) + 1, "%s", szText);
}

bool IsEmpty(const char* sz) { return sz[0] == '\0'; }

// Records class 1 for the first null text among n; true when one was found.
template <size_t N>
bool bMissing(CNorvaneApp& app, const char* const (&aszTexts)[N]) {
  app.validator.Clear();
  for (size_t i = 0; i < N; ++i) {
    const char* szText = aszTexts[i];
    if (app.validator.iCheck(static_cast<int>(i) + 1, szText, 0, kCheckNotNull, 0) != 0) {
      app.SetStatusAll({.iParamError = app.validator.iErrorCode()});
      return true;
    }
  }
  return false;
}

int32_t iDigitsOfFirstFive(const char* szText) {
  char szDigits[kSpedDigitsTaken + 1] = "";
  std::snprintf(szDigits, sizeof szDigits, "%s", szText);
  vKeepDigits(szDigits);
  return iTextToLong32(szDigits, nullptr, 10);
}

}  // namespace

const stSpedConfig& SpedConfig() { return g_spedConfig; }
void ResetSpedConfig() { g_spedConfig = stSpedConfig{}; }

int iStoreSintegraData(CNorvaneApp& app, const char* const (&aszFields)[kSintegraFieldCount]) {
  if (bMissing(app, aszFields)) return kStoreArgumentMissing;
  int iOutcome = 1;
  if (!IsEmpty(aszFields[0]) && !IsEmpty(aszFields[5]) && !IsEmpty(aszFields[7])) {
    std::memset(app.szSintegraConfig, 0, sizeof app.szSintegraConfig);
    for (int i = 0; i < kSintegraFieldCount; ++i) {
      PutField(app.szSintegraConfig, kSintegraSlots[i], aszFields[i]);
    }
    iOutcome = 0;
  }
  // The journal keeps its own copy for its Sintegra file, whatever the outcome.
  app.pJournal->iSetSintegraData(aszFields);
  return iOutcome;
}

const char* pszSintegraField(const CNorvaneApp& app, int iArgument) {
  if (iArgument < 1 || iArgument > kSintegraFieldCount) return "";
  return app.szSintegraConfig + kSintegraSlots[iArgument - 1].iOffset;
}

int iStoreSpedData(CNorvaneApp& app, const char* szValue1, const char* szValue2,
                   const char* szValue3, const char* szValue4, const char* szState) {
  const char* const aszTexts[] = {szValue1, szValue2, szValue3, szValue4, szState};
  if (bMissing(app, aszTexts)) return 1;
  g_spedConfig.iValue1 = iTextToLong32(szValue1, nullptr, 10);
  g_spedConfig.iValue2 = iDigitsOfFirstFive(szValue2);
  g_spedConfig.iValue3 = iDigitsOfFirstFive(szValue3);
  g_spedConfig.iValue4 = iTextToLong32(szValue4, nullptr, 10);
  std::snprintf(g_spedConfig.szState, sizeof g_spedConfig.szState, "%s", szState);
  return 0;
}

int iConfigDadosPAFECF(CNorvaneApp& app, const char* const (&aszFields)[kPafFieldCount]) {
  if (bMissing(app, aszFields)) return 1;
  std::memset(app.szPafDeveloperData, 0, sizeof app.szPafDeveloperData);
  for (int i = 0; i < kPafFieldCount; ++i) {
    PutField(app.szPafDeveloperData, kPafSlots[i], aszFields[i]);
  }
  if (app.stSettings_.bPAFECF && app.iBuildPrinterPath() == 0) {
    app.pJournal->iSetPafData(aszFields);
  }
  return 0;
}

const char* pszPafField(const CNorvaneApp& app, int iArgument) {
  if (iArgument < 1 || iArgument > kPafFieldCount) return "";
  return app.szPafDeveloperData + kPafSlots[iArgument - 1].iOffset;
}

}  // namespace norvane
