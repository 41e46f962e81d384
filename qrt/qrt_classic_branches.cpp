// The QRT/ECF branches of the classic sale, payment, credit or debit voucher, printer state and
// message operations.
#include "qrt/qrt_classic_branches.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/library_log.h"
#include "frame/markup.h"
#include "frame/text_routines.h"
#include "link/classic_params.h"
#include "operations/operation_support.h"
#include "operations/ticket_support.h"

namespace norvane::qrt {

namespace {

// Turns the classic arguments into the integers, codes and printer-page texts that the QRT/ECF
// calls take. The sale, payment and voucher branches check for missing texts first, convert next
// and make the printer call last, and a refused argument or failed look-up ends them early with a
// nonzero result. The printer-state branch runs the other way, from the printer's answer to the
// status kept in the app. The message branch prints nothing itself: it leaves its text and length
// in the app's pending message, which must be set before the close that uses it.
constexpr size_t kItemCodeDigits = 3;
constexpr size_t kDescriptionWidth = 233;
constexpr size_t kUnitWidth = 3;
constexpr size_t kPaymentDescriptionWidth = 84;
constexpr size_t kTaxCodeSize = 4;
constexpr size_t kFormCodeSize = 3;

// A caller's text, at most nWidth characters, in the printer's code page.
std::string ToPrinterPage(CNorvaneApp& app, const char* szText, size_t nWidth) {
  // strnlen stops at nWidth, so a longer text is cut before the conversion and the caller's buffer
  // is not read further.
  std::string sCopy(szText, strnlen(szText, nWidth));
  std::string sOut(sCopy.size() + 1, '\0');
  CopyToPrinterPage(app, sCopy.c_str(), sOut.data(), sOut.size());
  // The buffer holds one byte more than the text; rebuilding from c_str() drops the zeros after
  // the converted text.
  return std::string(sOut.c_str());
}

}  // namespace

bool bDigitsValue(const char* szText, size_t nWidth, uint32_t& uValue) {
  if (szText == nullptr) return false;
  // Looking one character past nWidth tells a long text from one that fits: with nWidth 2, "123"
  // measures 3 and is refused instead of being read as 12.
  const std::string_view text(szText, strnlen(szText, nWidth + 1));
  if (text.empty() || text.size() > nWidth) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // The widths passed in these routes reach 8 digits at most, so 99999999 still fits 32 bits; a
  // width of 10 or more could overflow. uValue keeps its old value when the text is refused.
  uValue = static_cast<uint32_t>(std::strtoul(std::string(text).c_str(), nullptr, 10));
  return true;
}

int iPaymentFormCode(CNorvaneApp& app, int iArg, const char* szPayment, uint32_t& uForm) {
  char szCode[kFormCodeSize] = "";
  const std::string_view given(szPayment, strnlen(szPayment, kFormCodeSize));
  // One or two characters are copied as a code, so "07" gives form 7; three or more are looked up
  // as a name. The copy is at most two bytes, which leaves the zero from the initialiser in place.
  if (given.size() < kFormCodeSize) {
    std::memcpy(szCode, given.data(), given.size());
  } else if (int iResult = app.iQrtFindPagamento(szPayment, szCode)) {
    return iResult;
  }
  // Catches a short text that is no number, such as "ab", an empty one, and a look-up that
  // succeeded but left no code.
  if (!bDigitsValue(szCode, 2, uForm)) {
    LibraryLogf("Forma de pagamento desconhecida: %.15s", szPayment);
    return iRefuseArgument(app, iArg);
  }
  return 0;
}

int iClassicSale(CNorvaneApp& app, const char* szCode, const char* szDescription,
                 const char* szQuantity, int iQuantityDecimals, const char* szUnit,
                 const char* szUnitPrice, int iPriceDecimals, const char* szTaxCode) {
  CArgumentCheck check(app);
  if (!check.bCheck(1, szCode, kCheckNotNull) || !check.bCheck(2, szDescription, kCheckNotNull) ||
      !check.bCheck(3, szQuantity, kCheckNotEmpty) || !check.bCheck(5, szUnit, kCheckNotNull) ||
      !check.bCheck(6, szUnitPrice, kCheckNotEmpty) || !check.bCheck(8, szTaxCode, kCheckNotNull)) {
    return 1;
  }
  uint32_t uQuantity = 0, uPrice = 0;
  // Numbers and decimals travel separately and unscaled: "1500" with 3 decimals goes on as the
  // pair 1500 and 3.
  if (!bDigitsValue(szQuantity, 7, uQuantity)) return iRefuseArgument(app, 3);
  if (iQuantityDecimals < 0 || iQuantityDecimals > 7) return iRefuseArgument(app, 4);
  if (!bDigitsValue(szUnitPrice, 8, uPrice)) return iRefuseArgument(app, 6);
  if (iPriceDecimals < 0 || iPriceDecimals > 8) return iRefuseArgument(app, 7);
  char szTax[kTaxCodeSize] = "";
  if (int iResult = app.iQrtFindAliquota(szTaxCode, szTax)) return iResult;
  // The look-up can return 0 without having found a code, so the empty result needs its own
  // refusal.
  if (szTax[0] == '\0') {
    LibraryLogf("Aliquota %.8s fora da tabela da impressora", szTaxCode);
    return iRefuseArgument(app, 8);
  }
  std::string sCode(szCode, strnlen(szCode, 20));
  // Short codes get zeros in front: "7" becomes "007" and an empty code "000". Codes over 20
  // characters were already cut.
  if (sCode.size() < kItemCodeDigits) sCode.insert(0, kItemCodeDigits - sCode.size(), '0');
  std::string sDescription = ToPrinterPage(app, szDescription, kDescriptionWidth);
  // The tags are applied in the string's own buffer, terminator included; the assignment after it
  // brings the string's length back to the first zero.
  iApplyTextTags(sDescription.data(), sDescription.size() + 1, 0);
  sDescription = sDescription.c_str();
  std::string sUnit(szUnit, strnlen(szUnit, kUnitWidth));
  // Blanks go after the cut to three characters, so " KG" gives "KG", and a unit of blanks alone
  // falls back to "UN".
  std::erase(sUnit, ' ');
  if (sUnit.empty()) sUnit = "UN";
  return app.iQrtVenderItem(sCode.c_str(), sDescription.c_str(), szTax, sUnit.c_str(), uQuantity,
                            static_cast<uint32_t>(iQuantityDecimals), uPrice,
                            static_cast<uint32_t>(iPriceDecimals), "T", nullptr, nullptr, nullptr);
}

int iClassicPayment(CNorvaneApp& app, const char* szPayment, const char* szAmount, int iDecimals,
                    const char* szLine1) {
  CArgumentCheck check(app);
  if (!check.bCheck(1, szPayment, kCheckNotEmpty) || !check.bCheck(2, szAmount, kCheckNotEmpty) ||
      !check.bPresent(4, szLine1)) {
    return 1;
  }
  std::string sAmount;
  if (!bAmountInCents(app, szAmount, iDecimals, 3, sAmount)) return 1;
  uint32_t uForm = 0;
  // Resolved after the amount, so a bad amount ends the call before a payment name is looked up.
  if (int iResult = iPaymentFormCode(app, 1, szPayment, uForm)) return iResult;
  const std::string sDescription = ToPrinterPage(app, szLine1, kPaymentDescriptionWidth);
  return app.iQrtPagamento(uForm, llNumberOf(sAmount), 1, sDescription.c_str(), 1, nullptr);
}

int iClassicOpenCcd(CNorvaneApp& app, const char* szPayment, const char* szAmount, int iDecimals,
                    const char* szInstalments) {
  CArgumentCheck check(app);
  if (!check.bCheck(1, szPayment, kCheckNotEmpty) || !check.bCheck(2, szAmount, kCheckNotEmpty) ||
      !check.bPresent(4, szInstalments)) {
    return 1;
  }
  std::string sAmount;
  if (!bAmountInCents(app, szAmount, iDecimals, 3, sAmount)) return 1;
  uint32_t uInstalments = 0;
  // An empty text is refused here too: the instalments need one or two digits, "03" giving 3.
  if (!bDigitsValue(szInstalments, 2, uInstalments)) return iRefuseArgument(app, 4);
  uint32_t uForm = 0;
  if (int iResult = iPaymentFormCode(app, 1, szPayment, uForm)) return iResult;
  const int32_t iForm = static_cast<int32_t>(uForm);
  int32_t iNumber = 0;
  // A payment missing from the table does not stop the voucher: the number is set back to 0,
  // whatever the call left in it, and the opening goes ahead.
  if (app.iPtableTakePayment(iForm, llNumberOf(sAmount), &iNumber,
                             app.stSettings_.bTrocaTabelaPgto) != 0) {
    iNumber = 0;
  }
  return app.iQrtAbrirCcd(static_cast<uint32_t>(iNumber), static_cast<uint32_t>(iForm),
                          uInstalments, 1, "", "", "", nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr);
}

int iClassicPrinterState(CNorvaneApp& app) {
  char szWords[64] = "";
  if (app.iQrtObterDados(99, "02", szWords, sizeof szWords) != 0) return 1;
  // Printer status, fiscal status and return code, four hexadecimal digits each.
  int32_t aiWord[3] = {};
  char* pCursor = nullptr;
  char* pPiece = pszTokenize(&pCursor, szWords, '|');
  // Words the answer lacks stay 0. Four hexadecimal digits at most are read from each piece:
  // "0001|0020|0A13" gives 1, 32 and 2579.
  for (int i = 0; i < 3 && pPiece != nullptr; ++i, pPiece = pszTokenize(&pCursor, nullptr, '|')) {
    aiWord[i] = static_cast<int32_t>(
        std::strtoul(std::string(pPiece, strnlen(pPiece, 4)).c_str(), nullptr, 16));
  }
  app.SetStatusWords({.iLinkResult = 0, .iPrinterStatus = aiWord[0], .iFiscalStatus = aiWord[1]});
  app.SetReturnCode(aiWord[2]);
  // The translation is not handed the code, so the raw one must have been recorded before it.
  app.TranslateQrtReturnCode(app.command.QrtOperand());
  return 0;
}

int iClassicMessage(CNorvaneApp& app, const char* const (&aszLines)[8]) {
  CArgumentCheck check(app);
  for (int i = 0; i < kMessageLines; ++i) {
    if (!check.bPresent(i + 1, aszLines[i])) return 1;
  }
  char aszPrepared[kMessageLines][kMessageLineSize] = {};
  int iLast = -1;
  for (int i = 0; i < kMessageLines; ++i) {
    // The buffers start zeroed and the last byte is left out of the copy, so a line that is too
    // long is cut but still terminated.
    std::memcpy(aszPrepared[i], aszLines[i], strnlen(aszLines[i], kMessageLineSize - 1));
    app.codePage.iConvert(aszPrepared[i]);
    iApplyTextTags(aszPrepared[i], kMessageLineSize, 0);
    // Judged after conversion and tags, so a line these leave empty does not count as given. Empty
    // lines in between are kept: "A", "" and "C" become "A", two line feeds and "C", 4 characters.
    if (aszPrepared[i][0] != '\0') iLast = i;
  }
  // The lines up to the last one given, each after a line feed but the first.
  std::memset(app.szPendingMessage, 0, sizeof app.szPendingMessage);
  std::string sMessage;
  for (int i = 0; i <= iLast; ++i) {
    if (i > 0) sMessage += '\n';
    sMessage += aszPrepared[i];
  }
  std::memcpy(app.szPendingMessage, sMessage.data(), sMessage.size());
  app.iPendingMessageLength = static_cast<int32_t>(sMessage.size());
  const bool bMania = app.stSettings_.bRJ_CupomMania != 0;
  // When both settings are on, Cupom Mania wins and the Minas Legal line is not asked for.
  if (!bMania && app.stSettings_.bMG_MinasLegal == 0) return 0;
  // The line feed stays only when the line follows it.
  const size_t nMark = sMessage.size();
  // Without room for the line feed and a zero behind it, the message stays as it is and gets no
  // extra line.
  if (nMark + 1 >= sizeof app.szPendingMessage) return 0;
  app.szPendingMessage[nMark] = '\n';
  const int iAdded =
      bMania ? app.iQrtMensagemCupomMania(app.szPendingMessage, sizeof app.szPendingMessage)
             : app.iQrtMensagemMinasLegal(app.szPendingMessage, sizeof app.szPendingMessage);
  if (iAdded == 0) {
    app.szPendingMessage[nMark] = '\0';
    return 0;
  }
  // The length so far covers the caller's lines alone; the 1 is the line feed. Ten characters and
  // an added line of 20 give 31.
  app.iPendingMessageLength += 1 + iAdded;
  return 0;
}

}  // namespace norvane::qrt
