// The non-fiscal documents on a printer driven with the QRT/ECF set: the credit and debit
// voucher with its further instalments, copies, reprint and cancellation; the managerial report;
// the non-fiscal voucher with its items, payment cancellation and close; withdrawal and change
// float; free lines and the printed QR code. The voucher open keeps what the next instalment
// sends again, and translates the application's payment number through "ptable.bin".
#include <cstring>
#include <limits>
#include <string>

#include "frame/norvane_app.h"
#include "frame/text_routines.h"
#include "qrt/qrt_operation_pattern.h"

namespace norvane {

namespace {

constexpr int32_t kGroupNonFiscal = 2;
// These are the iCode values of kNaoFiscalRows, not the command bytes: kOpenCcd is 1 and its row
// sends 0x08. Renumbering a row means renumbering it here.
enum : int32_t {
  kOpenCcd = 1,
  kPrintLine = 2,
  kCloseCcdReport = 3,
  kOpenReport = 4,
  kCancelCcd = 5,
  kCcdCopy = 6,
  kCcdReprint = 7,
  kOpenVoucher = 8,
  kVoucherItem = 9,
  kCloseVoucher = 10,
  kCancelPayment = 11,
  kCashMovement = 12,
  kQrCode = 13,
};

// The arguments compared with these limits are unsigned, so a negative number handed in by a
// caller arrives as a very large one and fails the same upper limit.
constexpr uint32_t kMaxTwoDigits = 99;
constexpr uint32_t kMaxSelector = 1;
constexpr uint32_t kMaxReport = 30;
constexpr uint32_t kMaxNumber = 999999999;
constexpr uint32_t kMaxCancelForm = 20;
constexpr uint32_t kMaxCashKind = 2;

// Output widths.
constexpr size_t kDocumentChars = 9, kOut15 = 15, kOut14 = 14, kOut20 = 20, kOut2 = 2;
constexpr size_t kItemChars = 3, kAmountChars = 13, kListChars = 40, kLongListChars = 260;

// The QR code's printer data: escape, "@", the symbol's command, the data length low and high,
// the three parameters, then the data.
constexpr uint8_t kQrPrefix[] = {0x1B, 0x40, 0xB1};
// Three prefix bytes, two length bytes and three parameter bytes: 3 + 2 + 3 = 8. It only sizes the
// reservation; the block's content does not depend on it.
constexpr size_t kQrHeader = 8;

// The slots shared by the document replies: fields 10 to 13.
template <class R>
void CopyDocumentOutputs(const R& reply, char* szDocument, char* szOut11, char* szOut12,
                         char* szOut13) {
  // The template lets the document, voucher and payment cancellation records share these copies,
  // since each names its fields 10 to 13 alike.
  qrt::CopyOutput(reply.szField10, szDocument, kDocumentChars);
  qrt::CopyOutput(reply.szField11, szOut11, kOut15);
  qrt::CopyOutput(reply.szField12, szOut12, kOut14);
  qrt::CopyOutput(reply.szField13, szOut13, kOut20);
}

}  // namespace

// Opens the voucher in four steps: check the arguments, translate the payment number if the
// setting asks for it, keep the seven values for iQrtNovaParcelaCcd, then send them. The output
// names count the method's arguments, not the reply's fields, so szOut9 receives field 11 and
// szOut12 receives field 14.
int CNorvaneApp::iQrtAbrirCcd(uint32_t uPaymentNumber, uint32_t uForm, uint32_t uInstalments,
                              uint32_t uInstalment, const char* szConsumerId,
                              const char* szConsumerName, const char* szConsumerAddress,
                              char* szDocument, char* szOut9, char* szOut10, char* szOut11,
                              char* szOut12, char* szOut13, char* szOut14) {
  stCcdInstalment& data = stCcdInstalmentData;
  qrt::COperationChecks check(*this);
  // The limits are the sizes of the kept copies less one for the terminator. A text that passes is
  // therefore kept whole, and the next instalment sends the same text as this call.
  if (!check.bPresent(5, szConsumerId) || !check.bPresent(6, szConsumerName) ||
      !check.bPresent(7, szConsumerAddress) ||
      !check.bFits(5, szConsumerId, sizeof data.szConsumerId - 1) ||
      !check.bFits(6, szConsumerName, sizeof data.szConsumerName - 1) ||
      !check.bFits(7, szConsumerAddress, sizeof data.szConsumerAddress - 1)) {
    return 1;
  }
  // Checked before anything is kept, so a refused number leaves the data of the previous voucher
  // as it was.
  if (!qrt::bWithin(uPaymentNumber, kMaxTwoDigits) || !qrt::bWithin(uForm, kMaxTwoDigits) ||
      !qrt::bWithin(uInstalments, kMaxTwoDigits) || !qrt::bWithin(uInstalment, kMaxTwoDigits)) {
    return 1;
  }
  int32_t iPaymentNumber = static_cast<int32_t>(uPaymentNumber);
  if (stSettings_.bTrocaTabelaPgto == 1) {
    // The application's sequence number; the printer takes the position.
    int32_t iPosition = 0;
    // A number without a position in the table does not stop the voucher: it is sent as position
    // 0.
    if (iPtableSequenceToPosition(iPaymentNumber, &iPosition) != 0) iPosition = 0;
    iPaymentNumber = iPosition;
  }
  // Kept before sending, whatever the outcome: the next instalment sends it again.
  data.iPaymentNumber = iPaymentNumber;
  data.iPaymentForm = static_cast<int32_t>(uForm);
  data.iInstalments = static_cast<int32_t>(uInstalments);
  data.iInstalment = static_cast<int32_t>(uInstalment);
  vCopyIfDest(szConsumerId, data.szConsumerId, sizeof data.szConsumerId);
  vCopyIfDest(szConsumerName, data.szConsumerName, sizeof data.szConsumerName);
  vCopyIfDest(szConsumerAddress, data.szConsumerAddress, sizeof data.szConsumerAddress);
  qrt::CRequestFields fields;
  // The order is that of the fields in row 1 of the group's table: four numbers, then three texts.
  fields.Number(iPaymentNumber).Number(uForm).Number(uInstalments).Number(uInstalment);
  fields.Text(szConsumerId).Text(szConsumerName).Text(szConsumerAddress);
  stQrtVoucherReply reply{};
  // On failure the caller's output buffers are not written, while the kept values stay.
  if (qrt::iRunOperation(*this, kGroupNonFiscal, kOpenCcd, fields, reply) != 0) return 1;
  CopyDocumentOutputs(reply, szDocument, szOut9, szOut10, szOut11);
  qrt::CopyOutput(reply.szField14, szOut12, kOut2);
  qrt::CopyOutput(reply.szField15, szOut13, kOut2);
  qrt::CopyOutput(reply.szField16, szOut14, kOut2);
  return 0;
}

// Sends the open command again with the values kept by iQrtAbrirCcd, so that call must come first.
// After a voucher opened as instalment 1 of 3, the next two calls send 2 and 3. A failed call uses
// up a number as well.
int CNorvaneApp::iQrtNovaParcelaCcd() {
  stCcdInstalment& data = stCcdInstalmentData;
  // Raised before sending, whatever the outcome.
  if (data.iInstalment < std::numeric_limits<int32_t>::max()) ++data.iInstalment;
  qrt::CRequestFields fields;
  fields.Number(data.iPaymentNumber).Number(data.iPaymentForm).Number(data.iInstalments);
  fields.Number(data.iInstalment);
  fields.Text(data.szConsumerId).Text(data.szConsumerName).Text(data.szConsumerAddress);
  // The record is there to receive the reply; its fields are dropped, and the caller learns only
  // the result.
  stQrtVoucherReply reply{};
  return qrt::iRunOperation(*this, kGroupNonFiscal, kOpenCcd, fields, reply);
}

int CNorvaneApp::iQrtImprimirLinha(const char* szText, int32_t iLength) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(1, szText)) return 1;
  qrt::CRequestFields fields;
  // The length is passed on as the caller gave it; the text is not measured here.
  fields.Sized(szText, iLength);
  stQrtHead head{};
  return qrt::iRunOperation(*this, kGroupNonFiscal, kPrintLine, fields, head);
}

int CNorvaneApp::iQrtFecharCcdRg(uint32_t uSelector, char* szDocument, char* szOut3,
                                 char* szOut4) {
  if (!qrt::bWithin(uSelector, kMaxSelector)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uSelector);
  stQrtDocumentReply reply{};
  if (qrt::iRunOperation(*this, kGroupNonFiscal, kCloseCcdReport, fields, reply) != 0) return 1;
  // The row for this close has slots for fields 10 to 12 only, so field 13 has no output to go to.
  CopyDocumentOutputs(reply, szDocument, szOut3, szOut4, nullptr);
  return 0;
}

int CNorvaneApp::iQrtAbrirRelatorioGerencial(uint32_t uReport, char* szDocument, char* szOut3,
                                             char* szOut4, char* szOut5) {
  if (!qrt::bWithin(uReport, kMaxReport)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uReport);
  stQrtDocumentReply reply{};
  // This open and iQrtAbrirComprovante name an operation class; the other operations here leave it
  // at its default.
  if (qrt::iRunOperation(*this, kGroupNonFiscal, kOpenReport, fields, reply,
                         qrt::kClassDocumentOpen) != 0) {
    return 1;
  }
  CopyDocumentOutputs(reply, szDocument, szOut3, szOut4, szOut5);
  return 0;
}

int CNorvaneApp::iQrtCancelarCcd(uint32_t uNumber, const char* szConsumerId,
                                 const char* szConsumerName, const char* szConsumerAddress,
                                 char* szDocument, char* szOut6, char* szOut7, char* szOut8,
                                 char* szOut9, char* szOut10) {
  // Arguments 2 to 4 are reported as 1 to 3, as the application has always seen them.
  qrt::COperationChecks check(*this);
  if (!check.bPresent(1, szConsumerId) || !check.bPresent(2, szConsumerName) ||
      !check.bPresent(3, szConsumerAddress)) {
    return 1;
  }
  // Tested after the texts, so when both are wrong the missing text is what gets reported.
  if (!qrt::bWithin(uNumber, kMaxNumber)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uNumber).Text(szConsumerId).Text(szConsumerName).Text(szConsumerAddress);
  // The same record as the open, but this command's row has six slots, so field 16 is not read
  // back.
  stQrtVoucherReply reply{};
  if (qrt::iRunOperation(*this, kGroupNonFiscal, kCancelCcd, fields, reply) != 0) return 1;
  CopyDocumentOutputs(reply, szDocument, szOut6, szOut7, szOut8);
  qrt::CopyOutput(reply.szField14, szOut9, kOut2);
  qrt::CopyOutput(reply.szField15, szOut10, kOut2);
  return 0;
}

// Copy and reprint take no arguments and send no field; they differ only in the code, and only the
// reply head comes back.
int CNorvaneApp::iQrtNovaViaCcd() {
  qrt::CRequestFields fields;
  stQrtHead head{};
  return qrt::iRunOperation(*this, kGroupNonFiscal, kCcdCopy, fields, head);
}

int CNorvaneApp::iQrtReimprimirCcd() {
  qrt::CRequestFields fields;
  stQrtHead head{};
  return qrt::iRunOperation(*this, kGroupNonFiscal, kCcdReprint, fields, head);
}

int CNorvaneApp::iQrtAbrirComprovante(const char* szConsumerId, const char* szConsumerName,
                                      const char* szConsumerAddress, char* szDocument,
                                      char* szOut5, char* szOut6, char* szOut7) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(1, szConsumerId) || !check.bPresent(2, szConsumerName) ||
      !check.bPresent(3, szConsumerAddress)) {
    return 1;
  }
  qrt::CRequestFields fields;
  fields.Text(szConsumerId).Text(szConsumerName).Text(szConsumerAddress);
  stQrtDocumentReply reply{};
  if (qrt::iRunOperation(*this, kGroupNonFiscal, kOpenVoucher, fields, reply,
                         qrt::kClassDocumentOpen) != 0) {
    return 1;
  }
  // Field 10 serves twice: as the caller's document text, and as the number given to iPtableInit
  // below. That is done only after a successful open, so a refused voucher does not touch the
  // payment table.
  CopyDocumentOutputs(reply, szDocument, szOut5, szOut6, szOut7);
  // The table's own failures are logged there; the voucher is open either way.
  iPtableInit(iSlotNumber(reply.szField10));
  return 0;
}

int CNorvaneApp::iQrtVenderItemNaoFiscal(uint32_t uTotaliser, int64_t llAmount, char* szItem,
                                         char* szOut4) {
  if (!qrt::bWithin(uTotaliser, kMaxTwoDigits) || !qrt::bAmountWithin(llAmount)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uTotaliser).Number(llAmount);
  // The item reply has a record of its own, with two slots in place of the usual four, so
  // CopyDocumentOutputs does not apply.
  stQrtNonFiscalItemReply reply{};
  if (qrt::iRunOperation(*this, kGroupNonFiscal, kVoucherItem, fields, reply) != 0) return 1;
  qrt::CopyOutput(reply.szField10, szItem, kItemChars);
  qrt::CopyOutput(reply.szField11, szOut4, kAmountChars);
  return 0;
}

int CNorvaneApp::iQrtFecharComprovante(uint32_t uSelector, const char* szMessage,
                                       int32_t iMessageLength, char* szDocument, char* szOut5,
                                       char* szOut6, char* szPayments, char* szList2,
                                       char* szList3, char* szList4) {
  qrt::COperationChecks check(*this);
  // Presence is tested before the length, and both are reported as argument 2, the position of the
  // message in the call.
  if (!check.bPresent(2, szMessage) ||
      !check.bCountFits(2, iMessageLength, qrt::kClosingMessageMax)) {
    return 1;
  }
  if (!qrt::bWithin(uSelector, kMaxSelector)) return 1;
  qrt::stClosingMessage message;
  // Must run before the fields are built: the command carries message.acText with message.iLength,
  // not the caller's text and length.
  qrt::PrepareClosingMessage(*this, szMessage, iMessageLength, message);
  qrt::CRequestFields fields;
  fields.Number(uSelector).Sized(message.acText, message.iLength);
  stQrtClosingReply reply{};
  if (qrt::iRunOperation(*this, kGroupNonFiscal, kCloseVoucher, fields, reply) != 0) return 1;
  // The seven outputs are matched by position, so their order in the braces must stay that of
  // FinishClosing's own list.
  qrt::FinishClosing(*this, reply,
                     {szDocument, szOut5, szOut6, szPayments, szList2, szList3, szList4});
  return 0;
}

int CNorvaneApp::iQrtCancelarPagamento(uint32_t uFormFrom, uint32_t uFormTo, int64_t llAmount,
                                       uint32_t uNumber, const char* szText, char* szDocument,
                                       char* szOut7, char* szOut8, char* szOut9, char* szOut10,
                                       char* szOut11, char* szOut12, char* szOut13) {
  // The text, argument 5, is reported as 2, as the application has always seen it.
  qrt::COperationChecks check(*this);
  if (!check.bPresent(2, szText)) return 1;
  // Both payment forms have the limit 20, narrower than the 99 that iQrtAbrirCcd allows for its
  // form.
  if (!qrt::bWithin(uFormFrom, kMaxCancelForm) || !qrt::bWithin(uFormTo, kMaxCancelForm) ||
      !qrt::bAmountWithin(llAmount) || !qrt::bWithin(uNumber, kMaxTwoDigits)) {
    return 1;
  }
  qrt::CRequestFields fields;
  fields.Number(uFormFrom).Number(uFormTo).Number(llAmount).Number(uNumber).Text(szText);
  stQrtPaymentCancelReply reply{};
  if (qrt::iRunOperation(*this, kGroupNonFiscal, kCancelPayment, fields, reply) != 0) return 1;
  CopyDocumentOutputs(reply, szDocument, szOut7, szOut8, szOut9);
  qrt::CopyOutput(reply.szField14, szOut10, kListChars);
  qrt::CopyOutput(reply.szField15, szOut11, kListChars);
  // Field 16 is the long one, with 260 characters against 40 for its neighbours, so the caller's
  // szOut12 needs a larger buffer than the outputs around it.
  qrt::CopyOutput(reply.szField16, szOut12, kLongListChars);
  qrt::CopyOutput(reply.szField17, szOut13, kListChars);
  return 0;
}

int CNorvaneApp::iQrtSangriaFundoTroco(uint32_t uKind, int64_t llAmount, const char* szText,
                                       char* szDocument, char* szOut5, char* szOut6,
                                       char* szOut7) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(3, szText)) return 1;
  // The kind and the amount are tested after the text, and a value out of range ends the call with
  // nothing sent.
  if (!qrt::bWithin(uKind, kMaxCashKind) || !qrt::bAmountWithin(llAmount)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uKind).Number(llAmount).Text(szText);
  stQrtDocumentReply reply{};
  if (qrt::iRunOperation(*this, kGroupNonFiscal, kCashMovement, fields, reply) != 0) return 1;
  CopyDocumentOutputs(reply, szDocument, szOut5, szOut6, szOut7);
  return 0;
}

// Builds one binary block and sends it through the printer data command, whose row has a single
// sized field. The printer therefore receives the symbol's command bytes as data, not as separate
// fields.
int CNorvaneApp::iQrtImprimeQRCode(const char* szParam1, const char* szParam2,
                                   const char* szParam3, const char* szData) {
  qrt::COperationChecks check(*this);
  if (!check.bPresent(1, szParam1) || !check.bPresent(2, szParam2) ||
      !check.bPresent(3, szParam3) || !check.bPresent(4, szData)) {
    return 1;
  }
  const size_t nData = std::strlen(szData);
  std::string sBlock(kQrPrefix, kQrPrefix + sizeof kQrPrefix);
  sBlock.reserve(kQrHeader + nData);
  // The length goes low byte first and counts the data alone, without the eight bytes before it:
  // 300 bytes give 44, then 1, as 1 * 256 + 44 = 300.
  sBlock += static_cast<char>(nData % 256);
  sBlock += static_cast<char>((nData / 256) % 256);
  for (const char* szParam : {szParam1, szParam2, szParam3}) {
    // Each parameter text becomes one byte holding its number, not its characters: "6" is sent as
    // the byte 6. Only the low eight bits are kept, so "260" gives 4.
    sBlock += static_cast<char>(iNumberOf(szParam) & 0xFF);
  }
  sBlock.append(szData, nData);
  // A block beyond what the link carries in one command is refused there (link result 9).
  const int32_t iLength = sBlock.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())
                              ? -1
                              : static_cast<int32_t>(sBlock.size());
  qrt::CRequestFields fields;
  // Sent with its length because the block can hold zero bytes: with data shorter than 256 bytes
  // the high length byte is 0, and a text field would end there. A size beyond int32_t goes in as
  // -1, so the cast cannot turn it into a plausible smaller length.
  fields.Sized(sBlock.data(), iLength);
  stQrtHead head{};
  return qrt::iRunOperation(*this, kGroupNonFiscal, kQrCode, fields, head);
}

}  // namespace norvane
