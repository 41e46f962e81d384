// The classic operations' QRT/ECF branches: the classic arguments turned into the QRT/ECF
// operation's, and the classic outputs written from the information answers.
#include "qrt/qrt_classic_routes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/library_log.h"
#include "frame/text_routines.h"
#include "operations/operation_support.h"
#include "operations/output_sizes.h"
#include "operations/ticket_sizes.h"
#include "operations/ticket_support.h"
#include "qrt/qrt_classic_branches.h"
#include "qrt/qrt_classic_records.h"
#include "qrt/qrt_route_support.h"
#include "writers/writer_output.h"

namespace norvane::qrt {

namespace {

// Carries out the classic operations on a printer that speaks the QRT/ECF set. Action routes check
// and convert the classic arguments and pass them to QRT/ECF calls, while query routes ask for an
// answer split at '|' and write its pieces into the classic fixed-width output. Several actions
// must ask the printer first because the next call depends on the answer: the document state
// before a cancel, the row count before a new table entry, the current clock state before the
// daylight switch. What has to outlast a call is kept in the app, such as the pending message, the
// automatic message lines and the decimals of quantity and price.
constexpr size_t kAnswerRoom = 4096;

}  // namespace

namespace route {

int iAsk(CNorvaneApp& app, int32_t iType, const char* szIndex, std::string& sAnswer) {
  // One byte more than the answer room, zeroed; the strnlen below stays inside the buffer even if
  // the answer fills it. sAnswer changes only when the query succeeds.
  std::vector<char> buffer(kAnswerRoom + 1, '\0');
  if (int iResult = app.iQrtObterDados(iType, szIndex, buffer.data(), buffer.size())) {
    return iResult;
  }
  sAnswer.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
  return 0;
}

std::vector<std::string> Pieces(std::string_view answer) {
  std::vector<std::string> pieces;
  // An empty answer yields no pieces, not one empty piece, which lets iAskLayout tell it from a
  // real answer.
  if (answer.empty()) return pieces;
  size_t nPos = 0;
  while (true) {
    const size_t nBar = answer.find('|', nPos);
    // A bar at the end adds an empty last piece: "a|b|" gives "a", "b" and "". Code that counts
    // pieces has to allow for it.
    pieces.emplace_back(answer.substr(nPos, nBar == std::string_view::npos ? nBar : nBar - nPos));
    if (nBar == std::string_view::npos) break;
    nPos = nBar + 1;
  }
  return pieces;
}

int iAskPieces(CNorvaneApp& app, int32_t iType, const char* szIndex,
               std::vector<std::string>& pieces) {
  std::string sAnswer;
  if (int iResult = iAsk(app, iType, szIndex, sAnswer)) return iResult;
  // Replaces what the vector held, so views taken from it earlier by PieceAt are dead after this;
  // on a failed query the old pieces stay.
  pieces = Pieces(sAnswer);
  return 0;
}

std::string_view PieceAt(const std::vector<std::string>& pieces, size_t nIndex) {
  // A piece past the end reads as empty text, so callers can name a fixed position without
  // checking the count. The view points into the vector and must not outlive it.
  return nIndex < pieces.size() ? std::string_view(pieces[nIndex]) : std::string_view();
}

int iAskLayout(CNorvaneApp& app, int32_t iType, const char* szIndex, size_t nNeeded,
               std::vector<std::string>& pieces) {
  if (int iResult = iAskPieces(app, iType, szIndex, pieces)) return iResult;
  // nNeeded is a minimum: extra pieces, such as the empty one after a closing bar, are accepted.
  if (pieces.size() >= nNeeded) return 0;
  // Blanks or zeros in place of what the printer did not give would read as its figures.
  LibraryLogf("Resposta %d/%s com %zu campos, %zu esperados: n\xE3o lida", iType, szIndex,
              pieces.size(), nNeeded);
  // The query itself succeeded, so the failure has to be recorded here for the caller to find a
  // status that matches the returned 1.
  app.SetCommandStatus(kLinkOverflow, {});
  return 1;
}

}  // namespace route

using route::iAsk;
using route::iAskLayout;
using route::iAskPieces;
using route::iQuery;
using route::PieceAt;
using route::Pieces;

namespace {

constexpr size_t kConsumerAddressWidth = 79;
constexpr size_t kAppMessageLineWidth = 42;
constexpr int32_t kCashForm = 1;
constexpr int kMaxLines = 15;
constexpr int kDayDataTexts = 4, kDayDataNumbers = 6, kDayDataFlags = 3;
constexpr int kClicheLines = 3;
constexpr int kItemCodeWidth = 14;
constexpr size_t kRzDataSize = 1168;
constexpr int kDayTotalAmounts = 18;
constexpr size_t kDayTotalPairs = 18;  // the room the classic output keeps for them
// Eight date characters, six time characters and the closing letter.
constexpr size_t kDaylightClockChars = 15;
constexpr int kDaylightSettingItem = 2;
constexpr int32_t kFileClass = 8;

// A number argument (item, totaliser, report): digits alone, else argument iArg refused.
bool bNumberArgument(CNorvaneApp& app, int iArg, const char* szText, size_t nWidth,
                     uint32_t& uValue) {
  CArgumentCheck check(app);
  if (!check.bCheck(iArg, szText, kCheckNotEmpty)) return false;
  if (bDigitsValue(szText, nWidth, uValue)) return true;
  // The refusal is recorded here, so callers only return 1 and must not refuse the argument again.
  iRefuseArgument(app, iArg);
  return false;
}

// An amount argument in cents as a 64-bit value; false with the argument refused.
bool bCents(CNorvaneApp& app, int iArg, const char* szAmount, int iDecimals, int64_t& llCents) {
  CArgumentCheck check(app);
  if (!check.bCheck(iArg, szAmount, kCheckNotEmpty)) return false;
  std::string sAmount;
  // bAmountInCents gets the argument's number, so callers must pass the position the amount has in
  // their own classic call, not always the same one.
  if (!bAmountInCents(app, szAmount, iDecimals, iArg, sAmount)) return false;
  llCents = llNumberOf(sAmount);
  return true;
}

// The address line the QRT/ECF documents take: the first line, then the second after a blank.
std::string Address(const char* szAddress1, const char* szAddress2) {
  // The first line must not be null; the callers test it before they come here.
  std::string sAddress(szAddress1, strnlen(szAddress1, kConsumerAddressWidth));
  // A null or blank second line adds nothing, not even the separating blank.
  if (szAddress2 != nullptr &&
      !bIsAllBlank(szAddress2, static_cast<int>(std::strlen(szAddress2)))) {
    sAddress += ' ';
    sAddress.append(szAddress2, strnlen(szAddress2, kConsumerAddressWidth));
  }
  // Both lines and the blank share one width: lines of 50 and 40 characters make 91, cut to 79,
  // which leaves 28 characters of the second.
  if (sAddress.size() > kConsumerAddressWidth) sAddress.resize(kConsumerAddressWidth);
  return sAddress;
}

// What each cancel takes, as its classic operation does: an open fiscal ticket or an open
// non-fiscal document, and the kinds of the last document (those of the last-document query)
// it cancels when none is open; an EX form whose last document is a credit voucher's
// cancellation runs the plain cancel. Anything else is refused with the classic code.
constexpr int32_t kLastTicket = 1;
constexpr int32_t kLastVoucher = 24;
constexpr int32_t kLastCreditVoucher = 27;
constexpr int32_t kLastCreditVoucherCancelled = 28;
constexpr uint16_t kNoLastTicket = 0x0A13;
constexpr uint16_t kNoLastVoucher = 0x0E0A;
constexpr int32_t kNoKind = -1;

// One row for each way to cancel: what may be open, what may have been last, and the code to set
// when neither fits. iRouteCancelarDocumento holds the steps, so a change in what a cancel accepts
// belongs in the table.
struct stCancelRule {
  eQrtCancel eCancel;
  // True accepts an open fiscal ticket alone; false accepts whatever other document is open.
  bool bTicket;
  // Set when a document of the other sort is open.
  uint16_t wOpenRefused;
  int32_t aiLastKinds[2];  // kNoKind: none
  bool bPlainForCancelled;
  // Set when nothing is open and the last document is of a kind not listed.
  uint16_t wLastRefused;
};

// The first row is also what CancelRule falls back on, so the plain ticket cancel should stay at
// the top.
constexpr stCancelRule kCancelRules[] = {
    {eQrtCancel::kCupom, true, kNoLastTicket, {kLastTicket, kNoKind}, false, kNoLastTicket},
    {eQrtCancel::kCupomEX, true, kNoLastTicket, {kLastTicket, kLastCreditVoucher}, true,
     kLastTicketNotCancelled},
    {eQrtCancel::kComprovante, false, kNoLastVoucher, {kLastVoucher, kNoKind}, false,
     kNoLastVoucher},
    {eQrtCancel::kComprovanteEX, false, kNoLastVoucher, {kLastVoucher, kLastCreditVoucher}, true,
     kLastTicketNotCancelled},
};

const stCancelRule& CancelRule(eQrtCancel eCancel) {
  for (const stCancelRule& rule : kCancelRules) {
    if (rule.eCancel == eCancel) return rule;
  }
  return kCancelRules[0];
}

// The COO of the last document: the first of the counters (99/"08").
int iLastCoo(CNorvaneApp& app, uint32_t& uCoo) {
  std::vector<std::string> pieces;
  if (int iResult = iAskPieces(app, 99, "08", pieces)) return iResult;
  // A negative number is raised to 0 first; the cast alone would turn -1 into 4294967295.
  uCoo = static_cast<uint32_t>(std::max<int32_t>(0, iNumberOf(PieceAt(pieces, 0))));
  return 0;
}

// The rows an information table (type, index "0") holds.
int iRowsOf(CNorvaneApp& app, int32_t iType, size_t nPerRow, uint32_t& uRows) {
  std::vector<std::string> pieces;
  if (int iResult = iAskPieces(app, iType, "0", pieces)) return iResult;
  // The division drops an incomplete row, and with it the empty piece a closing bar leaves: 7
  // pieces at 3 per row make 2 rows.
  uRows = static_cast<uint32_t>(pieces.size() / nPerRow);
  return 0;
}

// The counter of the last reduction: type 1, index "04", from its third character.
int iLastReductionCounter(CNorvaneApp& app, std::string& sCounter) {
  std::string sAnswer;
  if (int iResult = iAsk(app, 1, "04", sAnswer)) return iResult;
  // The closing bar would otherwise become part of the counter: "xx0123|" has to give "0123". The
  // counter stays text, as the reduction query takes it.
  if (!sAnswer.empty() && sAnswer.back() == '|') sAnswer.pop_back();
  sCounter = std::string(Piece(sAnswer, 2, sAnswer.size()));
  return 0;
}

}  // namespace

// A failed query comes back as -1, so callers test for a negative value before they compare with
// the document states or write the number out.
int32_t iQrtDocumentState(CNorvaneApp& app) {
  std::vector<std::string> pieces;
  if (iAskPieces(app, 16, "05", pieces) != 0) return -1;
  return iNumberOf(PieceAt(pieces, 0));
}

// ---- Fiscal ticket ----

int iRouteAbrirCupom(CNorvaneApp& app, const char* szConsumerId, const char* szName,
                     const char* szAddress1, const char* szAddress2) {
  // A null first line means no address at all: the second line is then ignored even if it is
  // given.
  if (szAddress1 == nullptr) {
    return app.iQrtAbrirCupom(szConsumerId, szName, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  const std::string sAddress = Address(szAddress1, szAddress2);
  return app.iQrtAbrirCupom(szConsumerId, szName, sAddress.c_str(), nullptr, nullptr, nullptr,
                            nullptr);
}

int iRouteFecharCupom(CNorvaneApp& app, int bFirst, int bSecond) {
  // With no message pending, eight empty lines are sent through iClassicMessage just to have the
  // Cupom Mania or Minas Legal line built. A message already pending is left alone, so its text is
  // not replaced. The result is not looked at, so a failure there does not hold up the close.
  if (app.iPendingMessageLength == 0 &&
      (app.stSettings_.bRJ_CupomMania != 0 || app.stSettings_.bMG_MinasLegal != 0)) {
    const char* const aszEmpty[kMessageLines] = {"", "", "", "", "", "", "", ""};
    iClassicMessage(app, aszEmpty);
  }
  return app.iQrtFecharCupom(bFirst != 0 ? 1 : 0, bSecond != 0 ? 1 : 0, "", 0, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr);
}

int iRouteFecharCupomEX(CNorvaneApp& app, char* szTotalPaid) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szTotalPaid)) return 1;
  std::vector<std::string> pieces;
  if (iAskPieces(app, 99, "22", pieces) != 0) {
    // The caller gets a readable "0" even when the subtotal query fails; the returned 1 tells it
    // from a real total of zero.
    COutputText(szTotalPaid, kTotalPaidSize).Add("0");
    return 1;
  }
  const int64_t llSubtotal = llNumberOf(PieceAt(pieces, 0));
  // The total is written before the payment, so a failure here ends the route with nothing paid.
  // If the payment or the close fails later, the caller already has the amount.
  if (int iResult = iPutAmount(app, PieceAt(pieces, 0), szTotalPaid, kTotalPaidSize)) {
    return iResult;
  }
  // The whole subtotal is paid in one go under form 1, so the ticket can be closed right after.
  if (int iResult = app.iQrtPagamento(kCashForm, llSubtotal, 1, "", 1, nullptr)) return iResult;
  return iRouteFecharCupom(app, 1, 0);
}

int iRouteCancelarDocumento(CNorvaneApp& app, eQrtCancel eCancel) {
  const stCancelRule& rule = CancelRule(eCancel);
  // An open document decides first; the last document is looked at only when none is open.
  const int32_t iState = iQrtDocumentState(app);
  if (iState < 0) return 1;
  if (iState != kQrtNoDocument) {
    // Both sides are truth values, so this refuses an open fiscal ticket under a voucher rule and
    // any other open document under a ticket rule.
    if ((iState == kQrtFiscalTicket) != rule.bTicket) {
      app.SetReturnCode(rule.wOpenRefused);
      return 1;
    }
    return app.iQrtCancelaCupomFiscalNaoFiscal();
  }
  std::vector<std::string> last;
  // At least one piece is demanded, so that an empty answer fails instead of being read as a
  // document kind.
  if (iAskLayout(app, 99, "09", 1, last) != 0) return 1;
  const int32_t iLastKind = iNumberOf(PieceAt(last, 0));
  // The plain rules have this flag off, so the call repeats once at most. It asks for the state
  // and last kind again; if the kind is still 28, no plain rule lists it and the cancel ends with
  // the plain rule's code, not kLastTicketNotCancelled.
  if (rule.bPlainForCancelled && iLastKind == kLastCreditVoucherCancelled) {
    return iRouteCancelarDocumento(app, rule.bTicket ? eQrtCancel::kCupom
                                                     : eQrtCancel::kComprovante);
  }
  if (std::find(std::begin(rule.aiLastKinds), std::end(rule.aiLastKinds), iLastKind) ==
      std::end(rule.aiLastKinds)) {
    app.SetReturnCode(rule.wLastRefused);
    return 1;
  }
  // This cancel needs the document's number, unlike the one for an open document above.
  uint32_t uCoo = 0;
  if (iLastCoo(app, uCoo) != 0) return 1;
  return app.iQrtCancelarCupom(uCoo);
}

int iRouteCancelarItem(CNorvaneApp& app, const char* szItem) {
  uint32_t uItem = 0;
  if (!bNumberArgument(app, 1, szItem, 3, uItem)) return 1;
  return app.iQrtCancelarItem(uItem, nullptr);
}

int iRouteCancelarItemParcial(CNorvaneApp& app, const char* szItem, const char* szQuantity,
                              int iQuantityDecimals) {
  uint32_t uItem = 0;
  if (!bNumberArgument(app, 1, szItem, 3, uItem)) return 1;
  CArgumentCheck check(app);
  if (!check.bCheck(2, szQuantity, kCheckNotEmpty)) return 1;
  // The printer takes the quantity in thousandths.
  std::string sQuantity;
  uint32_t uQuantity = 0;
  // "15" with 1 decimal, that is 1.5, becomes "1500". The 7-digit limit applies to the rescaled
  // text, so a quantity can be refused because of the zeros added to it.
  if (iRescale(szQuantity, iQuantityDecimals, 3, sQuantity) != 0 ||
      !bDigitsValue(sQuantity.c_str(), 7, uQuantity)) {
    return iRefuseArgument(app, 2);
  }
  return app.iQrtCancelaItemParcial(uItem, uQuantity, nullptr, nullptr);
}

int iRouteDescontoAcrescimoItem(CNorvaneApp& app, const char* szItem, const char* szAmount,
                                int iDecimals, int bDiscount, int bPercent) {
  // Without an item the amount is the first argument of the classic call, so a refusal has to name
  // 1 instead of 2.
  const int iShift = szItem != nullptr ? 1 : 0;
  uint32_t uItem = 0;
  if (szItem != nullptr && !bNumberArgument(app, 1, szItem, 3, uItem)) return 1;
  int64_t llAmount = 0;
  if (!bCents(app, 1 + iShift, szAmount, iDecimals, llAmount)) return 1;
  // The QRT/ECF flags run opposite to the classic ones: 0 is a discount and 1 a surcharge, 0 a
  // percentage and 1 a value. A percentage goes through bCents as well and so is carried in
  // hundredths. uItem stays 0 when no item was given.
  return app.iQrtDescontoAcrescimoItem(bDiscount != 0 ? 0 : 1, bPercent != 0 ? 0 : 1, llAmount,
                                       uItem, nullptr, nullptr);
}

int iRouteCancelarDescontoAcrescimoItem(CNorvaneApp& app, const char* szItem, int bDiscount) {
  uint32_t uItem = 0;
  // Null means no item and sends 0; an empty text is not the same and is refused.
  if (szItem != nullptr && !bNumberArgument(app, 1, szItem, 3, uItem)) return 1;
  return app.iQrtCancelaDescontoAcrescimoItem(bDiscount != 0 ? 0 : 1, uItem, nullptr, nullptr);
}

int iRouteDescontoAcrescimoSubtotal(CNorvaneApp& app, const char* szAmount, int iDecimals,
                                    int bDiscount, int bPercent) {
  int64_t llAmount = 0;
  if (!bCents(app, 1, szAmount, iDecimals, llAmount)) return 1;
  // Same reversed flags as for an item: a classic discount by percentage, 1 and 1, is sent as 0
  // and 0.
  return app.iQrtDescontoAcrescimoSubtotal(bDiscount != 0 ? 0 : 1, bPercent != 0 ? 0 : 1, llAmount,
                                           nullptr);
}

int iRouteCancelarDescontoAcrescimoSubtotal(CNorvaneApp& app, int bDiscount) {
  return app.iQrtCancelaDescontoAcrescimoSubtotal(bDiscount != 0 ? 0 : 1, nullptr);
}

// ---- Non-fiscal documents ----

int iRouteAbrirComprovante(CNorvaneApp& app, const char* szConsumerId, const char* szName,
                           const char* szAddress1, const char* szAddress2) {
  // As with the fiscal ticket, a null first line drops the address and the second line with it.
  if (szAddress1 == nullptr) {
    return app.iQrtAbrirComprovante(szConsumerId, szName, nullptr, nullptr, nullptr, nullptr,
                                    nullptr);
  }
  const std::string sAddress = Address(szAddress1, szAddress2);
  return app.iQrtAbrirComprovante(szConsumerId, szName, sAddress.c_str(), nullptr, nullptr, nullptr,
                                  nullptr);
}

int iRouteVenderItemNaoFiscal(CNorvaneApp& app, const char* szTotaliser, const char* szValue,
                              int iDecimals) {
  uint32_t uTotaliser = 0;
  // The totaliser is checked before the value, so when both are wrong the refusal names argument
  // 1.
  if (!bNumberArgument(app, 1, szTotaliser, 2, uTotaliser)) return 1;
  int64_t llAmount = 0;
  if (!bCents(app, 2, szValue, iDecimals, llAmount)) return 1;
  return app.iQrtVenderItemNaoFiscal(uTotaliser, llAmount, nullptr, nullptr);
}

int iRouteFecharComprovante(CNorvaneApp& app, int bFlag) {
  const int32_t iState = iQrtDocumentState(app);
  if (iState < 0) return 1;
  const uint32_t uSelector = bFlag != 0 ? 1 : 0;
  // The two closes are separate QRT/ECF calls, so the state has to be known first. Every state but
  // an open voucher goes to the second call, even when nothing is open, and its result is then the
  // caller's answer.
  if (iState == kQrtNonFiscalVoucher) {
    return app.iQrtFecharComprovante(uSelector, "", 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
  }
  return app.iQrtFecharCcdRg(uSelector, nullptr, nullptr, nullptr);
}

int iRouteAbrirRelatorioGerencial(CNorvaneApp& app, const char* szReport) {
  uint32_t uReport = 0;
  if (!bNumberArgument(app, 1, szReport, 2, uReport)) return 1;
  return app.iQrtAbrirRelatorioGerencial(uReport, nullptr, nullptr, nullptr, nullptr);
}

int iRouteCancelarCcd(CNorvaneApp& app) {
  // Takes the number of whatever document came last; its kind is not checked here, so it is for
  // the printer call to accept or refuse it.
  uint32_t uCoo = 0;
  if (iLastCoo(app, uCoo) != 0) return 1;
  return app.iQrtCancelarCcd(uCoo, "", "", "", nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr);
}

int iRouteCancelarPagamento(CNorvaneApp& app, const char* szCancelled, const char* szReplacing,
                            const char* szAmount, int iDecimals) {
  uint32_t uFrom = 0, uTo = 0;
  int64_t llAmount = 0;
  CArgumentCheck check(app);
  // All three arguments are tested before either form is resolved, so a bad amount costs no
  // look-up by name.
  if (!check.bCheck(1, szCancelled, kCheckNotEmpty) ||
      !check.bCheck(2, szReplacing, kCheckNotEmpty) ||
      !bCents(app, 3, szAmount, iDecimals, llAmount)) {
    return 1;
  }
  if (int iResult = iPaymentFormCode(app, 1, szCancelled, uFrom)) return iResult;
  // Argument number 2 lets a refusal name the replacing form, not the cancelled one.
  if (int iResult = iPaymentFormCode(app, 2, szReplacing, uTo)) return iResult;
  return app.iQrtCancelarPagamento(uFrom, uTo, llAmount, 1, "", nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
}

int iRouteSangriaFundoTroco(CNorvaneApp& app, uint32_t uKind, const char* szAmount, int iDecimals) {
  int64_t llAmount = 0;
  if (!bCents(app, 1, szAmount, iDecimals, llAmount)) return 1;
  // uKind goes through as given; this route does not check its range.
  return app.iQrtSangriaFundoTroco(uKind, llAmount, "", nullptr, nullptr, nullptr, nullptr);
}

int iRouteImprimirLinha(CNorvaneApp& app, const char* szLine, int bConverted) {
  CArgumentCheck check(app);
  if (!check.bCheck(1, szLine, kCheckNotNull)) return 1;
  std::string sLine(szLine);
  // Nonzero bConverted sends the bytes as they came. The length is taken after the conversion, so
  // it matches the text really sent.
  if (bConverted == 0) {
    std::string sOut(sLine.size() + 1, '\0');
    CopyToPrinterPage(app, sLine.c_str(), sOut.data(), sOut.size());
    sLine = sOut.c_str();
  }
  return app.iQrtImprimirLinha(sLine.c_str(), static_cast<int32_t>(sLine.size()));
}

int iRouteImprimir15Linhas(CNorvaneApp& app, const char* const (&aszLines)[15], int bConverted) {
  int iLast = -1;
  for (int i = 0; i < kMaxLines; ++i) {
    if (aszLines[i] != nullptr && aszLines[i][0] != '\0') iLast = i;
  }
  std::string sText;
  for (int i = 0; i <= iLast; ++i) {
    if (i > 0) sText += '\n';
    if (aszLines[i] != nullptr) sText += aszLines[i];
  }
  return iRouteImprimirLinha(app, sText.c_str(), bConverted);
}

int iRouteImprimirBytes(CNorvaneApp& app, const uint8_t* pbData, int iCount) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, pbData)) return 1;
  // A count of zero passes. The count goes on with the data, so zero bytes inside it do not
  // shorten it here.
  if (iCount < 0) return iRefuseArgument(app, 2);
  return app.iQrtImprimirLinha(reinterpret_cast<const char*>(pbData), iCount);
}

// ---- Reports and printer functions ----

int iRouteLeituraMF(CNorvaneApp& app, const char* szFirst, const char* szSecond, int iMode,
                    char* szReply, unsigned int* puLength, int iReplySize) {
  constexpr int kDates = 0x01, kSimplified = 0x02, kPrinted = 0x04, kToBuffer = 0x08;
  constexpr int kToFile = 0x10;
  CArgumentCheck check(app);
  if (!check.bCheck(1, szFirst, kCheckNotEmpty) || !check.bCheck(2, szSecond, kCheckNotEmpty)) {
    return 1;
  }
  // The printed bit outranks the others. Mode 0x0B, for example, has dates, simplified and buffer
  // set: range 1, form 1, reading into the buffer; adding 0x04 prints it instead.
  const bool bPrinted = (iMode & kPrinted) != 0;
  const uint32_t uRange = (iMode & kDates) != 0 ? 1 : 0;
  const uint32_t uForm = (iMode & kSimplified) != 0 ? 1 : 0;
  // Leaves before the reply arguments are checked, so a printed reading may come with a null
  // buffer and length.
  if (bPrinted) return app.iQrtLeituraMF(0, uRange, uForm, szFirst, szSecond, nullptr);
  // The reading to a file has no QRT/ECF form: the reading comes back into the buffer only.
  if ((iMode & kToFile) != 0 || (iMode & kToBuffer) == 0) return iRefuseArgument(app, 3);
  if (!check.bPresent(4, szReply) || !check.bPresent(6, puLength)) return 1;
  if (iReplySize <= 0) return iRefuseArgument(app, 7);
  // The length set next is measured in the buffer whether or not the reading succeeded, so callers
  // must go by the result. The measure stops at iReplySize if no zero is found.
  const int iResult = app.iQrtLeituraMF(1, uRange, uForm, szFirst, szSecond, szReply,
                                        static_cast<size_t>(iReplySize));
  *puLength = static_cast<unsigned int>(strnlen(szReply, static_cast<size_t>(iReplySize)));
  return iResult;
}

int iRouteSalvarLeituraX(CNorvaneApp& app, const char* szFile) {
  CArgumentCheck check(app);
  if (!check.bCheck(1, szFile, kCheckNotEmpty)) return 1;
  std::vector<char> reading(CNorvaneApp::kQrtReadingTextSize, '\0');
  if (int iResult = app.iQrtLeituraX(1, reading.data(), reading.size())) return iResult;
  // Room for one output byte per byte read, plus the zero. The resize after the conversion takes
  // the zeros off again, so none of them reach the file.
  std::string sText(strnlen(reading.data(), reading.size()) + 1, '\0');
  CopyFromPrinterPage(app, std::string_view(reading.data()), sText.data(), sText.size());
  sText.resize(std::strlen(sText.c_str()));
  CWriterStatus status;
  CWriterOutput file(status);
  // Each step runs only if the one before it succeeded; a failure in any of the three ends in the
  // log line with the first failure.
  if (file.Open(szFile) && file.Write(sText) && file.Commit()) return 0;
  LibraryLogf("Leitura X n\xE3o gravada em %s: %s", szFile, status.FirstFailure().c_str());
  // The class goes in the high byte and the detail in the low one: 8 * 256 + 1 is 2049, or 0x0801.
  app.SetStatusAll({.iParamError = kFileClass * 256 + 1});
  return 1;
}

int iRouteReducaoZ(CNorvaneApp& app, const char* szDate, const char* szTime, char cDaylight,
                   char* szNumber) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szDate) || !check.bPresent(2, szTime) || !check.bPresent(3, szNumber)) {
    return 1;
  }
  // The day's state before the reduction: a printer that does not answer it is not asked for one.
  std::string sState;
  // Only the success of the query counts; the state text itself is not used.
  if (iAsk(app, 1, "05", sState) != 0) return 1;
  // Any letter but E means 0; none is refused.
  const uint32_t uDaylight = cDaylight == 'E' || cDaylight == 'e' ? 1 : 0;
  return app.iQrtReducaoZ(szDate, szTime, uDaylight, szNumber);
}

// ---- Configuration ----

int iRouteConfigAliquota(CNorvaneApp& app, const char* szRate, int bIss) {
  uint32_t uRate = 0;
  if (!bNumberArgument(app, 1, szRate, 4, uRate)) return 1;
  uint32_t uRows = 0;
  if (int iResult = iRowsOf(app, 11, 3, uRows)) return iResult;
  // The new rate goes in the row after the last one in use: 5 rows of three pieces give number 6.
  // The count is read anew on each call, since a number kept from earlier could be taken by then.
  return app.iQrtConfigAliquota(uRows + 1, bIss != 0 ? "S" : "T", uRate);
}

int iRouteConfigFormaPagamento(CNorvaneApp& app, int bFlag, const char* szCode,
                               const char* szName) {
  uint32_t uIndex = 0;
  // A given code is used as it stands, even if that row is in use. Without one the row count comes
  // back in uIndex, and the final branch moves it to the next row; it is reached only when the
  // count succeeded.
  if (szCode != nullptr) {
    if (!bNumberArgument(app, 2, szCode, 2, uIndex)) return 1;
  } else if (int iResult = iRowsOf(app, 14, 3, uIndex)) {
    return iResult;
  } else {
    ++uIndex;
  }
  return app.iQrtConfigFormaPagamento(uIndex, szName, bFlag != 0 ? 1 : 0);
}

int iRouteConfigRelatorioGerencial(CNorvaneApp& app, const char* szName) {
  uint32_t uRows = 0;
  // This table has two pieces per row, not three; a wrong row size would give a wrong next number.
  if (int iResult = iRowsOf(app, 13, 2, uRows)) return iResult;
  return app.iQrtConfigRelatorioGerencial(uRows + 1, szName);
}

int iRouteConfigTotalizadorNaoFiscal(CNorvaneApp& app, const char* szName, int* piNumber) {
  uint32_t uRows = 0;
  if (int iResult = iRowsOf(app, 12, 2, uRows)) return iResult;
  const int iResult = app.iQrtConfigTotalizadorNaoFiscal(uRows + 1, szName, "E");
  // The number is handed out only once the printer has accepted the name; on failure the caller's
  // variable keeps its value.
  if (iResult == 0) PutState(piNumber, static_cast<int32_t>(uRows + 1));
  return iResult;
}

int iRouteConfigHorarioVerao(CNorvaneApp& app) {
  int iOn = 0;
  // The operation is a switch, so it needs the present state: on sends 0, off sends 1. If the
  // state cannot be read, nothing is changed.
  if (int iResult = iRouteObterEstadoHorarioVerao(app, &iOn)) return iResult;
  if (int iResult = app.iQrtConfigHorarioVerao(iOn != 0 ? 0 : 1)) return iResult;
  // The change stands even when its new state cannot be read; the setting then stays.
  if (iRouteObterEstadoHorarioVerao(app, &iOn) != 0) return 0;
  // Takes the state read back from the printer, not the one asked for, so the saved setting
  // follows what the printer really did.
  app.stSettings_.iHorariodeVerao = iOn != 0 ? 1 : 0;
  app.iSaveSetting(kDaylightSettingItem);
  return 0;
}

int iRouteDadosConsumidor(CNorvaneApp& app, const char* szConsumerId, const char* szName,
                          const char* szAddress1, const char* szAddress2) {
  // Null again stands for no address, and the second line is not looked at.
  if (szAddress1 == nullptr) {
    return app.iQrtConfigDadosConsumidorRodape(szConsumerId, szName, nullptr);
  }
  const std::string sAddress = Address(szAddress1, szAddress2);
  return app.iQrtConfigDadosConsumidorRodape(szConsumerId, szName, sAddress.c_str());
}

int iRouteMensagemAplicacao(CNorvaneApp& app, const char* szLine1, const char* szLine2) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szLine1) || !check.bPresent(2, szLine2)) return 1;
  // The second line starts where the printer's line of 42 characters ends.
  char szMessage[2 * kAppMessageLineWidth + 1];
  // The first line is padded and cut to exactly 42: "OLA" gets 39 blanks before the second line
  // begins. The buffer holds 84 characters and the zero.
  std::snprintf(szMessage, sizeof szMessage, "%-42.42s%.42s", szLine1, szLine2);
  std::string sMessage(szMessage);
  // Without a second line the padding has no use, so the first line is sent alone, at most 42
  // characters of it.
  if (szLine2[0] == '\0') sMessage = std::string(szLine1, strnlen(szLine1, kAppMessageLineWidth));
  return app.iQrtConfigMensagemAplicacao(sMessage.c_str());
}

int iRouteMensagemAplicacaoAuto(CNorvaneApp& app, const char* szLine1, const char* szLine2) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szLine1) || !check.bPresent(2, szLine2)) return 1;
  // Both lines must be empty to turn the message off; one alone is enough to turn it on.
  if (szLine1[0] == '\0' && szLine2[0] == '\0') {
    // The printer keeps its message until it is given another: an empty one turns it off.
    app.bAutoAppMessage = 0;
    return app.iQrtConfigMensagemAplicacao("");
  }
  // Flag and lines are stored before the sending, so they stay set even if the printer refuses the
  // message.
  app.bAutoAppMessage = 1;
  std::snprintf(app.szAutoAppMessage1, sizeof app.szAutoAppMessage1, "%-42.42s", szLine1);
  std::snprintf(app.szAutoAppMessage2, sizeof app.szAutoAppMessage2, "%-42.42s", szLine2);
  // The stored second line is padded with blanks, so it never looks empty to the route called
  // here, and the first line goes out with its padding too.
  return iRouteMensagemAplicacao(app, app.szAutoAppMessage1, app.szAutoAppMessage2);
}

int iRouteConfigCortePapel(CNorvaneApp& app, int bOn) {
  // The call wants room for an answer, but nothing in it is used; the result alone goes back.
  char szAnswer[kAnswerRoom] = "";
  return app.iQrtObterDadosPar(34, bOn != 0 ? 1 : 0, szAnswer, sizeof szAnswer);
}

int iRouteAvancarPapel(CNorvaneApp& app, int iLines) {
  char szAnswer[kAnswerRoom] = "";
  // The line count is passed on as given, without a range check here.
  return app.iQrtObterDadosPar(35, iLines, szAnswer, sizeof szAnswer);
}

// ---- Queries in the classic layouts ----

int iRouteObterHoraRelogio(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 9, "0", 0, [&](const std::vector<std::string>& pieces) {
    const std::string_view clock = PieceAt(pieces, 0);
    // Takes eight and six characters by position, so the letter that may follow while daylight
    // saving is on is left out.
    COutputText(szOut, kDateTimeSize).Right(Piece(clock, 0, 8), 8).Right(Piece(clock, 8, 6), 6);
  });
}

int iRouteObterDataHoraJornada(CNorvaneApp& app, char* szOut) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  std::vector<std::string> pieces;
  if (int iResult = iAskPieces(app, 1, "4", pieces)) return iResult;
  // The open day is the one the next reduction closes; its opening is piece 3 of its date query.
  const int32_t iNext = iNumberOf(Piece(PieceAt(pieces, 0), 2, 16)) + 1;
  const std::string sIndex = std::to_string(iNext);
  if (int iResult = iAskPieces(app, 17, sIndex.c_str(), pieces)) return iResult;
  const std::string_view opening = PieceAt(pieces, 2);
  COutputText(szOut, kDateTimeSize).Right(Piece(opening, 0, 8), 8).Right(Piece(opening, 8, 6), 6);
  return 0;
}

int iRouteObterDadosJornada(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 99, "21", 0, [&](const std::vector<std::string>& pieces) {
    COutputText out(szOut, kDayDataSize);
    // Texts take 8 + 6 + 8 + 6 = 28 characters, six numbers of 6 take 36 and three flags 3: 67 in
    // all.
    const int aiWidth[kDayDataTexts] = {8, 6, 8, 6};
    for (int i = 0; i < kDayDataTexts; ++i) out.Right(PieceAt(pieces, i), aiWidth[i]);
    for (int i = 0; i < kDayDataNumbers; ++i) {
      out.Number(iNumberOf(PieceAt(pieces, kDayDataTexts + i)), 6);
    }
    for (int i = 0; i < kDayDataFlags; ++i) {
      // The flags sit behind the four texts and six numbers, at pieces 10 to 12. A missing flag
      // counts as off.
      const std::string_view flag = PieceAt(pieces, kDayDataTexts + kDayDataNumbers + i);
      out.Add("%c", !flag.empty() && flag[0] == 'S' ? '1' : '0');
    }
  });
}

int iRouteObterGT(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 4, "01", 0, [&](const std::vector<std::string>& pieces) {
    COutputText(szOut, kGrandTotalSize).Number(llNumberOf(PieceAt(pieces, 0)), 18);
  });
}

int iRouteObterTotalBruto(CNorvaneApp& app, char* szOut) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  std::vector<std::string> pieces;
  if (int iResult = iAskPieces(app, 4, "02", pieces)) return iResult;
  const int64_t llTotal = llNumberOf(PieceAt(pieces, 0));
  // A total of more than 17 digits is reported as an error, not cut, and szOut is left as it was.
  if (!bAmountFits(llTotal, 17)) return iAmountTooWide(app, llTotal, 17);
  COutputText(szOut, kTotal17Size).Number(llTotal, 17);
  return 0;
}

int iRouteObterTotalTroco(CNorvaneApp& app, char* szOut) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  std::vector<std::string> pieces;
  if (int iResult = iAskPieces(app, 7, "21", pieces)) return iResult;
  return iPutAmount(app, PieceAt(pieces, 0), szOut, kChangeTotalSize);
}

int iRouteObterDadosUsuario(CNorvaneApp& app, char* szOut) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  const char* const aszIndex[] = {"08", "09", "10"};
  const int aiWidth[] = {18, 15, 15};
  std::string asText[3];
  // All three answers are fetched before anything is written, so a failed query leaves szOut
  // untouched. The text is copied because the pieces are gone after each round.
  for (int i = 0; i < 3; ++i) {
    std::vector<std::string> pieces;
    if (int iResult = iAskPieces(app, 15, aszIndex[i], pieces)) return iResult;
    asText[i] = PieceAt(pieces, 0);
  }
  COutputText out(szOut, kUserDataSize);
  for (int i = 0; i < 3; ++i) out.Right(asText[i], aiWidth[i]);
  return 0;
}

int iRouteObterClicheUsuario(CNorvaneApp& app, char* szOut, int iWidth) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  const char* const aszIndex[kClicheLines] = {"15", "16", "17"};
  std::string asLine[kClicheLines];
  for (int i = 0; i < kClicheLines; ++i) {
    std::vector<std::string> pieces;
    if (int iResult = iAskPieces(app, 15, aszIndex[i], pieces)) return iResult;
    // iWidth is the caller's and is cast to an unsigned size, so it must not be negative. Three
    // lines of that width stand side by side in the output, with nothing between them.
    asLine[i] = Piece(PieceAt(pieces, 0), 0, static_cast<size_t>(iWidth));
  }
  COutputText out(szOut, kClicheSize);
  for (const std::string& sLine : asLine) out.Left(sLine, iWidth);
  return 0;
}

int iRouteObterSimboloMoeda(CNorvaneApp& app, char* szOut) {
  return iQuery(app, szOut, 15, "11", 0, [&](const std::vector<std::string>& pieces) {
    COutputText(szOut, kCurrencySymbolSize).Right(PieceAt(pieces, 0), 4);
  });
}

int iRouteObterCasasDecimais(CNorvaneApp& app, char* szOut) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  std::vector<std::string> quantity, price;
  if (int iResult = iAskPieces(app, 15, "12", quantity)) return iResult;
  // Both answers are in hand before either text in the app is replaced, so a failure cannot leave
  // a new quantity setting beside an old price setting.
  if (int iResult = iAskPieces(app, 15, "13", price)) return iResult;
  // Every later sale uses the printer's answer.
  COutputText(app.szQuantityDecimals, sizeof app.szQuantityDecimals).Cut(PieceAt(quantity, 0), 3);
  COutputText(app.szPriceDecimals, sizeof app.szPriceDecimals).Cut(PieceAt(price, 0), 3);
  COutputText(szOut, kDecimalsSize)
      .Number(iNumberOf(PieceAt(quantity, 0)), 3)
      .Number(iNumberOf(PieceAt(price, 0)), 3);
  return 0;
}

int iRouteObterEstadoCupom(CNorvaneApp& app, char* szOut) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  const int32_t iState = iQrtDocumentState(app);
  // Stops the -1 of a failed query from being written as a state.
  if (iState < 0) return 1;
  COutputText(szOut, kDocumentStateSize).Number(iState, 2);
  return 0;
}

int iRouteObterEstadoHorarioVerao(CNorvaneApp& app, int* piState) {
  std::vector<std::string> pieces;
  if (int iResult = iAskPieces(app, 9, "0", pieces)) return iResult;
  // The clock text ends in "V" while daylight saving is on.
  const std::string_view clock = PieceAt(pieces, 0);
  // Length and letter must both match: a clock text of 14 characters means off, and so does a "V"
  // at the end of a text of another length.
  PutState(piState, clock.size() == kDaylightClockChars && clock.back() == 'V' ? 1 : 0);
  return 0;
}

int iRouteObterInformacaoItem(CNorvaneApp& app, const char* szItem, char* szOut) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szItem) || !check.bPresent(2, szOut)) return 1;
  char szAnswer[kAnswerRoom] = "";
  if (int iResult = app.iQrtObterDadosPar(32, iNumberOf(szItem), szAnswer, sizeof szAnswer)) {
    return iResult;
  }
  // Pieces the answer lacks read as empty text, so a short answer is still laid out in full and
  // not refused.
  const std::vector<std::string> pieces = Pieces(szAnswer);
  // The eight widths add up to 75 characters: 14 + 8 + 3 + 12 + 2 + 12 + 12 + 12.
  COutputText(szOut, kItemInfoSize)
      .Right(PieceAt(pieces, 0), kItemCodeWidth)
      .Number(iNumberOf(PieceAt(pieces, 1)), 8)
      .Right(PieceAt(pieces, 2), 3)
      .Number(llNumberOf(PieceAt(pieces, 3)), 12)
      .Right(PieceAt(pieces, 4), 2)
      .Number(llNumberOf(PieceAt(pieces, 5)), 12)
      .Number(llNumberOf(PieceAt(pieces, 6)), 12)
      .Number(llNumberOf(PieceAt(pieces, 7)), 12);
  return 0;
}

int iRouteObterTotalJornada(CNorvaneApp& app, const char* szReduction, char* szOut) {
  CArgumentCheck check(app);
  if (!check.bCheck(2, szReduction, kCheckNotEmpty, 4) || !check.bPresent(3, szOut)) return 1;
  // The record takes more than five kilobytes, hence the heap. make_unique zeroes it, so a field
  // the query does not fill reads as empty text.
  auto pData = std::make_unique<stQrtDadosRZ>();
  if (int iResult = app.iQrtDadosReducaoZ(szReduction, *pData)) return iResult;
  const stQrtDadosRZ& d = *pData;
  COutputText out(szOut, kDayTotalsSize);
  out.Number(iNumberOf(szReduction), 4)
      .Number(iNumberOf(SlotText(d.szField14)), 6)
      .Number(iNumberOf(SlotText(d.szField15)), 6)
      .Number(llNumberOf(SlotText(d.szField13)), 14);
  // The day's amounts: the eleven totals of the reduction's sixth group, the closing values of
  // the non-fiscal and totaliser groups and the F, I and N sums.
  const std::string_view aAmounts[kDayTotalAmounts] = {
      SlotText(d.szField29), SlotText(d.szField30), SlotText(d.szField31), SlotText(d.szField32),
      SlotText(d.szField33), SlotText(d.szField34), SlotText(d.szField35), SlotText(d.szField36),
      SlotText(d.szField37), SlotText(d.szField38), SlotText(d.szField39), SlotText(d.szField41),
      SlotText(d.szField42), SlotText(d.szField43), SlotText(d.szField44), SlotText(d.szField49),
      SlotText(d.szField50), SlotText(d.szField51)};
  // The array's order is the output's order, so a field added or moved there shifts everything
  // behind it. It passes over field 40, which is a count. Eighteen amounts of 13 digits take 234
  // characters.
  for (std::string_view amount : aAmounts) out.Number(llNumberOf(amount), 13);
  out.Right(SlotText(d.szDate), 8)
      .Right(SlotText(d.szTime), 6)
      .Number(llNumberOf(SlotText(d.szField27)), 17);
  // The pairs are the totalisers of the seventh and eighth groups, whose codes are numbers.
  const size_t nPairs = std::min<size_t>(
      kDayTotalPairs, static_cast<size_t>(std::clamp<int32_t>(d.iTotaliserCount, 0, 38)));
  // The count is limited to the record's 38 entries and then to 18 pairs: 25 totalisers write 18,
  // a negative count writes none. Each pair takes 4 + 13 = 17 characters, 306 at most.
  for (size_t i = 0; i < nPairs; ++i) {
    out.Number(iNumberOf(SlotText(d.aTotalisers[i].szCode)), 4)
        .Number(llNumberOf(SlotText(d.aTotalisers[i].szValue2)), 13);
  }
  return 0;
}

int iRouteObterDadosUltimaRZ(CNorvaneApp& app, char* szOut) {
  CArgumentCheck check(app);
  if (!check.bPresent(1, szOut)) return 1;
  std::string sCounter;
  // The data is asked for by reduction number, so the last counter has to be read first.
  if (int iResult = iLastReductionCounter(app, sCounter)) return iResult;
  auto pData = std::make_unique<stQrtDadosRZ>();
  if (int iResult = app.iQrtDadosReducaoZ(sCounter.c_str(), *pData)) return iResult;
  const stQrtDadosRZ& d = *pData;
  // The record's head and scalar fields at their widths, in the record's order.
  COutputText out(szOut, kRzDataSize);
  const auto field = [&out](std::string_view text, size_t nSize) {
    // The array size counts the terminator, so the width is one less: a char[18] field is written
    // at 17. Changing an array's size in the record therefore changes this layout.
    out.Right(text, static_cast<int>(nSize - 1));
  };
  // Five head texts open the output with 29 characters; szDateSource is not among them.
  field(SlotText(d.szHead1), sizeof d.szHead1);
  field(SlotText(d.szHead2), sizeof d.szHead2);
  field(SlotText(d.szHead3), sizeof d.szHead3);
  field(SlotText(d.szDate), sizeof d.szDate);
  field(SlotText(d.szTime), sizeof d.szTime);
// Text and size come from the same member, and sizeof must see the array itself: applied to a
// pointer, it would give the pointer's size.
#define NORVANE_RZ_FIELD(n) field(SlotText(d.szField##n), sizeof d.szField##n)
  NORVANE_RZ_FIELD(11);
  NORVANE_RZ_FIELD(12);
  NORVANE_RZ_FIELD(13);
  NORVANE_RZ_FIELD(14);
  NORVANE_RZ_FIELD(15);
  NORVANE_RZ_FIELD(16);
  NORVANE_RZ_FIELD(17);
  NORVANE_RZ_FIELD(18);
  NORVANE_RZ_FIELD(19);
  NORVANE_RZ_FIELD(20);
  NORVANE_RZ_FIELD(21);
  NORVANE_RZ_FIELD(22);
  NORVANE_RZ_FIELD(23);
  NORVANE_RZ_FIELD(24);
  NORVANE_RZ_FIELD(25);
  NORVANE_RZ_FIELD(26);
  NORVANE_RZ_FIELD(27);
  NORVANE_RZ_FIELD(28);
  NORVANE_RZ_FIELD(29);
  NORVANE_RZ_FIELD(30);
  NORVANE_RZ_FIELD(31);
  NORVANE_RZ_FIELD(32);
  NORVANE_RZ_FIELD(33);
  NORVANE_RZ_FIELD(34);
  NORVANE_RZ_FIELD(35);
  NORVANE_RZ_FIELD(36);
  NORVANE_RZ_FIELD(37);
  NORVANE_RZ_FIELD(38);
  NORVANE_RZ_FIELD(39);
  // Number 40 is passed over because it is an integer, not a text. With the lists left out as
  // well, the output comes to 556 characters.
  NORVANE_RZ_FIELD(41);
  NORVANE_RZ_FIELD(42);
  NORVANE_RZ_FIELD(43);
  NORVANE_RZ_FIELD(44);
  NORVANE_RZ_FIELD(45);
  NORVANE_RZ_FIELD(46);
  NORVANE_RZ_FIELD(47);
  NORVANE_RZ_FIELD(48);
  NORVANE_RZ_FIELD(49);
  NORVANE_RZ_FIELD(50);
  NORVANE_RZ_FIELD(51);
  NORVANE_RZ_FIELD(52);
  NORVANE_RZ_FIELD(53);
  NORVANE_RZ_FIELD(54);
#undef NORVANE_RZ_FIELD
  return 0;
}

}  // namespace norvane::qrt
