// The fiscal ticket on a printer driven with the QRT/ECF set: open, sell, cancel, pay, close,
// the discounts and surcharges with their cancellations, the CF-e open and the detailed sale.
// The open starts "ptable.bin", each payment is entered into it, and the close reads it to hand
// out payment numbers in the application's numbering.
#include <cstring>
#include <iterator>

#include "frame/norvane_app.h"
#include "frame/text_routines.h"
#include "qrt/qrt_operation_pattern.h"

namespace norvane {

namespace {

// Together with the codes below, this number selects a row of the fiscal command table, so a code
// must equal that row's iCode.
constexpr int32_t kGroupFiscal = 1;
enum : int32_t {
  kOpen = 1,
  kSell = 2,
  kCancelItem = 3,
  kPay = 4,
  kClose = 5,
  kCancelTicket = 6,
  kItemAdjust = 7,
  kCancelItemAdjust = 8,
  kSubtotalAdjust = 9,
  kCancelSubtotalAdjust = 10,
  kCancelLastDocument = 11,
  kCancelItemPart = 12,
  kOpenCfe = 13,
  kSellDetailed = 14,
};

// Bounds of the numeric arguments.
constexpr uint32_t kMaxSelector = 1;
// The close accepts one selector value more than the discounts and surcharges do, hence a bound of
// its own.
constexpr uint32_t kMaxClosingSelector = 2;
constexpr uint32_t kMaxItem = 999;
constexpr uint32_t kMaxQuantity = 9999999;
constexpr uint32_t kMaxQuantityDecimals = 7;
constexpr uint32_t kMaxUnitPrice = 99999999;
constexpr uint32_t kMaxPriceDecimals = 8;
constexpr uint32_t kMaxPaymentNumber = 99;
constexpr uint32_t kMaxDocument = 999999999;

// The consumer's fields of the open: characters, punctuation included for the id.
constexpr size_t kConsumerIdChars = 20, kConsumerNameChars = 30, kConsumerAddressChars = 79;

// Output widths.
constexpr size_t kDocumentChars = 9, kOut15 = 15, kOut14 = 14, kOut20 = 20;
// These widths limit what is copied to the caller, apart from the size of the reply's own slots.
constexpr size_t kItemChars = 3, kOut8 = 8, kAmountChars = 13;

// A consumer text as the open sends it: empty when it holds nothing but blanks.
template <size_t N>
void ConsumerField(const char* szText, char (&acField)[N]) {
  // The scan stops at N - 1 characters, so it stays within the length the field can hold. A blank
  // text returns early and leaves the field as it came, which is why the caller must pass a zeroed
  // array.
  if (bIsAllBlank(szText, static_cast<int>(strnlen(szText, N - 1)))) return;
  vCopyIfDest(szText, acField, N);
}

// The sale's checks shared by 1/2 and 1/14: the four texts, then the numbers after the caller
// has checked the rest of its texts.
bool bSaleTextsPresent(qrt::COperationChecks& check, const char* szCode,
                       const char* szDescription, const char* szTaxIndex, const char* szUnit) {
  // The numbers 1 to 4 are the argument positions reported for a missing text, so both sales must
  // keep these four first. The chain stops at the first one missing.
  return check.bPresent(1, szCode) && check.bPresent(2, szDescription) &&
         check.bPresent(3, szTaxIndex) && check.bPresent(4, szUnit);
}
// Each number has its own bound, so a large quantity does not narrow the decimals allowed. The
// check takes no COperationChecks, unlike the one for the texts.
bool bSaleNumbersWithin(uint32_t uQuantity, uint32_t uQuantityDecimals, uint32_t uUnitPrice,
                        uint32_t uPriceDecimals) {
  return qrt::bWithin(uQuantity, kMaxQuantity) &&
         qrt::bWithin(uQuantityDecimals, kMaxQuantityDecimals) &&
         qrt::bWithin(uUnitPrice, kMaxUnitPrice) && qrt::bWithin(uPriceDecimals, kMaxPriceDecimals);
}

}  // namespace

// Returns 1 when an argument is refused or the command fails, and 0 once the printer has opened
// the ticket. The outputs are written only in the second case.
int CNorvaneApp::iQrtAbrirCupom(const char* szConsumerId, const char* szConsumerName,
                                const char* szConsumerAddress, char* szDocument, char* szOut5,
                                char* szOut6, char* szOut7) {
  // Presence is tested for the three texts before any length, so bFits is not reached with a
  // missing text.
  qrt::COperationChecks check(*this);
  if (!check.bPresent(1, szConsumerId) || !check.bPresent(2, szConsumerName) ||
      !check.bPresent(3, szConsumerAddress) ||
      !check.bFits(1, szConsumerId, kConsumerIdChars) ||
      !check.bFits(2, szConsumerName, kConsumerNameChars) ||
      !check.bFits(3, szConsumerAddress, kConsumerAddressChars)) {
    return 1;
  }
  // One byte more than the permitted characters keeps room for the terminator, and the zeroed
  // arrays make a blank argument go out as an empty text.
  char szId[kConsumerIdChars + 1] = {};
  char szName[kConsumerNameChars + 1] = {};
  char szAddress[kConsumerAddressChars + 1] = {};
  ConsumerField(szConsumerId, szId);
  // The punctuation goes after the length check, so the limit of 20 counts it: "12.345-6/7" uses
  // 10 characters and is sent as "1234567".
  for (char c : {'.', '-', '/'}) vRemoveChar(szId, c, static_cast<int>(sizeof szId));
  ConsumerField(szConsumerName, szName);
  ConsumerField(szConsumerAddress, szAddress);
  qrt::CRequestFields fields;
  fields.Text(szId).Text(szName).Text(szAddress);
  stQrtDocumentReply reply{};
  if (qrt::iRunOperation(*this, kGroupFiscal, kOpen, fields, reply) != 0) return 1;
  // The payment table is started from the reply's own document field, not from the caller's copy,
  // so it does not depend on the output buffer.
  qrt::CopyOutput(reply.szField10, szDocument, kDocumentChars);
  qrt::CopyOutput(reply.szField11, szOut5, kOut15);
  qrt::CopyOutput(reply.szField12, szOut6, kOut14);
  qrt::CopyOutput(reply.szField13, szOut7, kOut20);
  // The table's own failures are logged there; the ticket is open either way.
  iPtableInit(iSlotNumber(reply.szField10));
  return 0;
}

// Checks, request and reply follow the order of the arguments: nine fields go out, and the item
// number and two further texts come back. Nothing is sent until the texts and the numbers have
// passed.
int CNorvaneApp::iQrtVenderItem(const char* szCode, const char* szDescription,
                                const char* szTaxIndex, const char* szUnit, uint32_t uQuantity,
                                uint32_t uQuantityDecimals, uint32_t uUnitPrice,
                                uint32_t uPriceDecimals, const char* szRounding, char* szItem,
                                char* szOut11, char* szOut12) {
  qrt::COperationChecks check(*this);
  // The rounding text is argument 9, since the four numbers take positions 5 to 8; a missing text
  // is reported before a number out of bounds.
  if (!bSaleTextsPresent(check, szCode, szDescription, szTaxIndex, szUnit) ||
      !check.bPresent(9, szRounding)) {
    return 1;
  }
  if (!bSaleNumbersWithin(uQuantity, uQuantityDecimals, uUnitPrice, uPriceDecimals)) return 1;
  qrt::CRequestFields fields;
  fields.Text(szCode).Text(szDescription).Text(szTaxIndex).Text(szUnit);
  fields.Number(uQuantity).Number(uQuantityDecimals).Number(uUnitPrice).Number(uPriceDecimals);
  fields.Text(szRounding);
  stQrtItemReply reply{};
  if (qrt::iRunOperation(*this, kGroupFiscal, kSell, fields, reply) != 0) return 1;
  qrt::CopyOutput(reply.szField10, szItem, kItemChars);
  qrt::CopyOutput(reply.szField11, szOut11, kOut8);
  qrt::CopyOutput(reply.szField12, szOut12, kAmountChars);
  return 0;
}

// Has no text argument to check, so a refused item number returns 1 without a COperationChecks
// object.
int CNorvaneApp::iQrtCancelarItem(uint32_t uItem, char* szOut) {
  if (!qrt::bWithin(uItem, kMaxItem)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uItem);
  stQrtAmountReply reply{};
  if (qrt::iRunOperation(*this, kGroupFiscal, kCancelItem, fields, reply) != 0) return 1;
  qrt::CopyOutput(reply.szField10, szOut, kAmountChars);
  return 0;
}

int CNorvaneApp::iQrtPagamento(uint32_t uForm, int64_t llAmount, uint32_t uNumber3,
                               const char* szDescription, uint32_t uNumber5, char* szOut) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(4, szDescription)) return 1;
  // The form and the two other numbers share the bound of 99, while the amount is 64 bits wide and
  // has a check of its own.
  if (!qrt::bWithin(uForm, kMaxPaymentNumber) || !qrt::bAmountWithin(llAmount) ||
      !qrt::bWithin(uNumber3, kMaxPaymentNumber) || !qrt::bWithin(uNumber5, kMaxPaymentNumber)) {
    return 1;
  }
  qrt::CRequestFields fields;
  fields.Number(uForm).Number(llAmount).Number(uNumber3).Text(szDescription).Number(uNumber5);
  stQrtAmountReply reply{};
  // A payment the printer refuses returns here, before the table is touched, so the table gets no
  // entry for it and the close will not count it.
  if (qrt::iRunOperation(*this, kGroupFiscal, kPay, fields, reply) != 0) return 1;
  qrt::CopyOutput(reply.szField10, szOut, kAmountChars);
  // The table's own failures are logged there; the payment is made either way.
  iPtableAddPayment(static_cast<int32_t>(uForm), llAmount);
  return 0;
}

// Sends two selectors and the closing message, then leaves the outputs to FinishClosing, which
// gets the whole reply because the payments and lists need more than a copy of single fields.
int CNorvaneApp::iQrtFecharCupom(uint32_t uSelector1, uint32_t uSelector2,
                                 const char* szMessage, int32_t iMessageLength,
                                 char* szDocument, char* szOut6, char* szOut7, char* szPayments,
                                 char* szList2, char* szList3, char* szList4) {
  qrt::COperationChecks check(*this);
  // The caller states the message length, so it is checked against the maximum before
  // PrepareClosingMessage reads the text.
  if (!check.bPresent(3, szMessage) ||
      !check.bCountFits(3, iMessageLength, qrt::kClosingMessageMax)) {
    return 1;
  }
  if (!qrt::bWithin(uSelector1, kMaxClosingSelector) ||
      !qrt::bWithin(uSelector2, kMaxClosingSelector)) {
    return 1;
  }
  qrt::stClosingMessage message;
  qrt::PrepareClosingMessage(*this, szMessage, iMessageLength, message);
  qrt::CRequestFields fields;
  // The prepared text goes out with the prepared length. iMessageLength describes the caller's
  // text and may no longer fit after the preparation, so it must not be used here.
  fields.Number(uSelector1).Number(uSelector2).Sized(message.acText, message.iLength);
  stQrtClosingReply reply{};
  if (qrt::iRunOperation(*this, kGroupFiscal, kClose, fields, reply) != 0) return 1;
  // Runs only after the printer has closed the ticket. The outputs are passed by position, so
  // their order must match the structure FinishClosing takes.
  qrt::FinishClosing(*this, reply,
                     {szDocument, szOut6, szOut7, szPayments, szList2, szList3, szList4});
  return 0;
}

int CNorvaneApp::iQrtCancelarCupom(uint32_t uDocument) {
  if (!qrt::bWithin(uDocument, kMaxDocument)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uDocument);
  // No field is read back, so the bare head is enough as the reply, and the result of
  // iRunOperation is returned unchanged instead of being reduced to 1.
  stQrtHead head{};
  return qrt::iRunOperation(*this, kGroupFiscal, kCancelTicket, fields, head);
}

int CNorvaneApp::iQrtDescontoAcrescimoItem(uint32_t uSelector1, uint32_t uSelector2,
                                           int64_t llAmount, uint32_t uItem, char* szOut5,
                                           char* szOut6) {
  // The selectors are checked against 1 here, not against the 2 that the close allows. The tests
  // follow the argument order, and the first failure ends them before a request is built.
  if (!qrt::bWithin(uSelector1, kMaxSelector) || !qrt::bWithin(uSelector2, kMaxSelector) ||
      !qrt::bAmountWithin(llAmount) || !qrt::bWithin(uItem, kMaxItem)) {
    return 1;
  }
  qrt::CRequestFields fields;
  fields.Number(uSelector1).Number(uSelector2).Number(llAmount).Number(uItem);
  stQrtAmountReply reply{};
  if (qrt::iRunOperation(*this, kGroupFiscal, kItemAdjust, fields, reply) != 0) return 1;
  // This command's row lists two amount slots, so both fields of the reply are handed out.
  qrt::CopyOutput(reply.szField10, szOut5, kAmountChars);
  qrt::CopyOutput(reply.szField11, szOut6, kAmountChars);
  return 0;
}

// Names the adjustment by selector and item alone; unlike the operation that makes it, this one
// takes no amount and no second selector.
int CNorvaneApp::iQrtCancelaDescontoAcrescimoItem(uint32_t uSelector, uint32_t uItem,
                                                  char* szOut3, char* szOut4) {
  if (!qrt::bWithin(uSelector, kMaxSelector) || !qrt::bWithin(uItem, kMaxItem)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uSelector).Number(uItem);
  stQrtAmountReply reply{};
  if (qrt::iRunOperation(*this, kGroupFiscal, kCancelItemAdjust, fields, reply) != 0) return 1;
  qrt::CopyOutput(reply.szField10, szOut3, kAmountChars);
  qrt::CopyOutput(reply.szField11, szOut4, kAmountChars);
  return 0;
}

// Works on the subtotal, so no item number is sent, and one amount comes back where the item's
// version returns two.
int CNorvaneApp::iQrtDescontoAcrescimoSubtotal(uint32_t uSelector1, uint32_t uSelector2,
                                               int64_t llAmount, char* szOut) {
  if (!qrt::bWithin(uSelector1, kMaxSelector) || !qrt::bWithin(uSelector2, kMaxSelector) ||
      !qrt::bAmountWithin(llAmount)) {
    return 1;
  }
  qrt::CRequestFields fields;
  fields.Number(uSelector1).Number(uSelector2).Number(llAmount);
  stQrtAmountReply reply{};
  if (qrt::iRunOperation(*this, kGroupFiscal, kSubtotalAdjust, fields, reply) != 0) return 1;
  qrt::CopyOutput(reply.szField10, szOut, kAmountChars);
  return 0;
}

// The selector is the only field sent, and the amount that comes back is the only output.
int CNorvaneApp::iQrtCancelaDescontoAcrescimoSubtotal(uint32_t uSelector, char* szOut) {
  if (!qrt::bWithin(uSelector, kMaxSelector)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uSelector);
  stQrtAmountReply reply{};
  if (qrt::iRunOperation(*this, kGroupFiscal, kCancelSubtotalAdjust, fields, reply) != 0) {
    return 1;
  }
  qrt::CopyOutput(reply.szField10, szOut, kAmountChars);
  return 0;
}

int CNorvaneApp::iQrtCancelaCupomFiscalNaoFiscal() {
  // The command takes no arguments, so the request stays empty, but iRunOperation still needs the
  // object.
  qrt::CRequestFields fields;
  stQrtHead head{};
  return qrt::iRunOperation(*this, kGroupFiscal, kCancelLastDocument, fields, head);
}

int CNorvaneApp::iQrtCancelaItemParcial(uint32_t uItem, uint32_t uQuantity, char* szOut3,
                                        char* szOut4) {
  // The quantity has the same bound as in a sale, and no decimals are passed with it, so the
  // request holds two whole numbers.
  if (!qrt::bWithin(uItem, kMaxItem) || !qrt::bWithin(uQuantity, kMaxQuantity)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uItem).Number(uQuantity);
  stQrtAmountReply reply{};
  if (qrt::iRunOperation(*this, kGroupFiscal, kCancelItemPart, fields, reply) != 0) return 1;
  qrt::CopyOutput(reply.szField10, szOut3, kAmountChars);
  qrt::CopyOutput(reply.szField11, szOut4, kAmountChars);
  return 0;
}

int CNorvaneApp::iQrtAbrirCupomCFE(const char* szArg1, const char* szArg2, const char* szArg3,
                                   const char* szArg4, const char* szArg5, const char* szArg6,
                                   const char* szArg7, const char* szArg8, const char* szArg9,
                                   const char* szArg10) {
  const char* apszArg[] = {szArg1, szArg2, szArg3, szArg4, szArg5,
                           szArg6, szArg7, szArg8, szArg9, szArg10};
  qrt::COperationChecks check(*this);
  qrt::CRequestFields fields;
  // Fields are added while the arguments are still being checked. That is harmless because a
  // missing one returns before iRunOperation, so a half-filled request is dropped. Positions are
  // reported from 1, hence i + 1.
  for (int i = 0; i < static_cast<int>(std::size(apszArg)); ++i) {
    if (!check.bPresent(i + 1, apszArg[i])) return 1;
    fields.Text(apszArg[i]);
  }
  stQrtHead head{};
  return qrt::iRunOperation(*this, kGroupFiscal, kOpenCfe, fields, head);
}

int CNorvaneApp::iQrtVenderItemDetalhado(
    const char* szCode, const char* szDescription, const char* szTaxIndex, const char* szUnit,
    uint32_t uQuantity, uint32_t uQuantityDecimals, uint32_t uUnitPrice, uint32_t uPriceDecimals,
    const char* szArg9, const char* szArg10, const char* szArg11, const char* szArg12,
    const char* szArg13, const char* szArg14, const char* szArg15, const char* szArg16,
    const char* szArg17, const char* szArg18, const char* szArg19, const char* szArg20,
    const char* szArg21, char* szItem, char* szOut23, char* szOut24) {
  // The thirteen texts after the numbers are handled as one list, whose order is the order in
  // which they are sent.
  const char* apszTail[] = {szArg9,  szArg10, szArg11, szArg12, szArg13, szArg14, szArg15,
                            szArg16, szArg17, szArg18, szArg19, szArg20, szArg21};
  // The list's first text is argument 9 of the call, so index 0 is reported as 9 and index 12 as
  // 21.
  constexpr int kFirstTail = 9;
  qrt::COperationChecks check(*this);
  if (!bSaleTextsPresent(check, szCode, szDescription, szTaxIndex, szUnit)) return 1;
  for (int i = 0; i < static_cast<int>(std::size(apszTail)); ++i) {
    if (!check.bPresent(kFirstTail + i, apszTail[i])) return 1;
  }
  // The numbers are checked after the tail, so with both a missing text and a number out of
  // bounds, the missing text is what gets reported.
  if (!bSaleNumbersWithin(uQuantity, uQuantityDecimals, uUnitPrice, uPriceDecimals)) return 1;
  qrt::CRequestFields fields;
  fields.Text(szCode).Text(szDescription).Text(szTaxIndex).Text(szUnit);
  fields.Number(uQuantity).Number(uQuantityDecimals).Number(uUnitPrice).Number(uPriceDecimals);
  for (const char* szText : apszTail) fields.Text(szText);
  // The same reply type as the plain sale is used, because both rows share the item slots; a
  // change to stQrtItemReply affects the two operations alike.
  stQrtItemReply reply{};
  if (qrt::iRunOperation(*this, kGroupFiscal, kSellDetailed, fields, reply) != 0) return 1;
  qrt::CopyOutput(reply.szField10, szItem, kItemChars);
  qrt::CopyOutput(reply.szField11, szOut23, kOut8);
  qrt::CopyOutput(reply.szField12, szOut24, kAmountChars);
  return 0;
}

}  // namespace norvane
