// The withdrawal and the change float: each one whole voucher with a single value on its own
// totaliser, guarded by the recovery marker so that a sequence cut short by a power loss is
// cancelled at the next load.
#include <cstring>

#include "operations/output_sizes.h"
#include "operations/ticket_support.h"

namespace norvane {

namespace {

constexpr size_t kCashAmountWidth = 11;
constexpr int kAmountArgument = 1;
constexpr int kWithdrawalMarker = 2;
constexpr int kChangeFloatMarker = 1;

enum class eCash : uint8_t { kWithdrawal, kChangeFloat };

int iSaleDecimals(CNorvaneApp& app) {
  char szDecimals[kDecimalsSize] = "";
  return app.iObterCasasDecimaisVenda(szDecimals);
}

int iCashVoucher(CNorvaneApp& app, eCash eKind, const char* szAmount, int iDecimals) {
  // Refused as any argument too long for its field, not by a made-up fiscal status word.
  if (szAmount != nullptr && std::strlen(szAmount) > kCashAmountWidth) {
    return iRefuseArgument(app, kAmountArgument);
  }
  if (eKind == eCash::kWithdrawal) {
    if (int iResult = iSaleDecimals(app)) return iResult;
    if (int iResult = app.iWriteProcessMarker(kWithdrawalMarker, "")) return iResult;
  } else {
    if (int iResult = app.iWriteProcessMarker(kChangeFloatMarker, "")) return iResult;
    if (int iResult = iSaleDecimals(app)) return iResult;
  }
  if (int iResult = app.iAbrirComprovante("", "", "", "", 1, "", "")) return iResult;
  int iResult = app.iVenderItemNaoFiscal(eKind == eCash::kWithdrawal ? "01" : "02", szAmount,
                                         iDecimals);
  if (iResult == 0) {
    iResult = app.iFecharComprovante(1);
    if (iResult == 0) {
      app.DeleteProcessMarker();
      return 0;
    }
  }
  // The caller reads why the value or the close failed, not how the cancel went. A voucher
  // that was cancelled needs no recovery: the marker would cancel a later, legitimate one.
  const int32_t iKept = app.LastStatus().iReturnCode;
  const int iCancelled = app.iCancelarComprovante();
  app.SetReturnCode(iKept);
  if (iCancelled == 0) app.DeleteProcessMarker();
  return iResult;
}

}  // namespace

int CNorvaneApp::iSangria(const char* szAmount, int iDecimals) {
  return iCashVoucher(*this, eCash::kWithdrawal, szAmount, iDecimals);
}

int CNorvaneApp::iFundoTroco(const char* szAmount, int iDecimals) {
  return iCashVoucher(*this, eCash::kChangeFloat, szAmount, iDecimals);
}

}  // namespace norvane
