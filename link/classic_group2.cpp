// Groups 2 and 4 of the classic command set: the non-fiscal documents (voucher, managerial
// report, credit and debit voucher, lines and bar codes).
#include "link/classic_builder.h"
#include "link/link_api.h"

namespace norvane {

namespace classic {

namespace {

constexpr stCaseRow Same(int32_t iCase, stCaseRow row) {
  row.iCase = iCase;
  return row;
}

constexpr stSlot kText6{Data(1), eSlot::kText, kDataOffset, 0};
constexpr int32_t kNeedsBlock = kLinkNullData;

// 0E16: as 0A04, bit 0 surcharge, bit 1 subtotal, bit 2 amount.
constexpr stCaseRow kDiscount{
    .iCase = 6, .wCode = 0x0E16,
    .words = Words({{1, 0x0000}, {2, 0x0001}, {3, 0x0002}, {4, 0x0003},
                    {5, 0x0004}, {6, 0x0005}, {7, 0x0006}, {8, 0x0007}}, kNoWord),
    .texts = Texts(1),  // amount
    .slots = Slots({kText6})};

int iPrintLines(const stCaseRow& row, const stParamRef& params, stReplyArea& reply);
int iPrintBytes(const stCaseRow& row, const stParamRef& params, stReplyArea& reply);

constexpr stCaseRow kNonFiscalCases[] = {
    // Open a voucher (0000, totaliser) or a managerial report (0004, report number).
    {.iCase = 1, .wCode = 0x0E01,
     .words = Words({{0, 0x0000}, {1, 0x0001}, {2, 0x0002}, {3, 0x0003}, {4, 0x0004}},
                    kNoWord),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1)},
    // A line, and a second command for line 2 when it is not empty.
    {.iCase = 2, .wCode = 0x0E02, .words = Always(0x0000), .pfnCase = iPrintLines},
    // Close.
    {.iCase = 3, .wCode = 0x0E06, .words = Words({{1, 0x0000}}, 0x0001),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0001},
    // Item: totaliser code, value.
    {.iCase = 4, .wCode = 0x0E15, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(2)},
    // Payment: code, amount, text line 1, text line 2.
    {.iCase = 5, .wCode = 0x0E1A, .words = Words({{2, 0x0001}}, 0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = 1, .texts = Texts(4),
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stVoucherPaymentReply, szData1)},
                     {Data(2), eSlot::kText, offsetof(stVoucherPaymentReply, szData2), 0}})},
    kDiscount,
    Same(7, kDiscount),
    // Cancellations: item number (empty for the current item) or "01".
    {.iCase = 8, .wCode = 0x0E18,
     .words = Words({{1, 0x0000}, {2, 0x0001}, {3, 0x0002}, {4, 0x0003},
                     {5, 0x0004}, {6, 0x0008}}, kNoWord),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1)},
    // Payment cancellation: code to cancel, code that replaces it, amount.
    {.iCase = 9, .wCode = 0x0E10, .words = Words({{2, 0x0001}}, 0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(3)},
    // Credit and debit voucher: code, amount, the operation's fourth and fifth texts.
    {.iCase = 10, .wCode = 0x0E30,
     .words = Words({{1, 0x0001}, {2, 0x0002}, {3, 0x0004}, {4, 0x0008}, {5, 0x0010},
                     {6, 0x0011}, {7, 0x0012}, {8, 0x0014}, {9, 0x0018}}, 0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = 1, .texts = Texts(4)},
    // Bar code: raw bytes of a given count.
    {.iCase = 11, .wCode = 0x0E02, .words = Always(0x0000), .pfnCase = iPrintBytes},
    // Subtotal: the block is not read.
    {.iCase = 17, .wCode = 0x0E03, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000, .slots = Slots({kText6})},
    // Fifteen lines.
    {.iCase = 18, .wCode = 0x0E32, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(15)},
    // Document information; further fields are not read.
    {.iCase = 19, .wCode = 0x0E0B, .words = Always(0x0000),
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stVoucherInfoReply, szData1)},
                     {Data(2), eSlot::kAmount, NV_SLOT(stVoucherInfoReply, szData2)},
                     {Data(3), eSlot::kAmount, NV_SLOT(stVoucherInfoReply, szData3)},
                     {Data(4), eSlot::kText, NV_SLOT(stVoucherInfoReply, szData4)},
                     {Data(5), eSlot::kText, NV_SLOT(stVoucherInfoReply, szData5)},
                     {Data(6), eSlot::kText, NV_SLOT(stVoucherInfoReply, szData6)},
                     {Data(7), eSlot::kText, NV_SLOT(stVoucherInfoReply, szData7)},
                     {Data(8), eSlot::kText, NV_SLOT(stVoucherInfoReply, szData8)},
                     {Data(9), eSlot::kText, offsetof(stVoucherInfoReply, szData9), 0}})},
    // Item discount or surcharge: the block holds the amount first, the item number is sent
    // first.
    {.iCase = 20, .wCode = 0x0E17,
     .words = Words({{1, 0x0000}, {2, 0x0001}, {3, 0x0010}, {4, 0x0011}}, kNoWord),
     .texts = TextSlots({2, 1}), .slots = Slots({kText6})},
};

// Line 1; line 2 follows in a command of its own only when the first succeeded and line 2 is
// not empty (a null line 2 counts as empty). The words come from the last reply.
int iPrintLines(const stCaseRow& row, const stParamRef& params, stReplyArea& reply) {
  const stTextParams* pBlock = params.As<stTextParams>();
  if (pBlock == nullptr) return kNeedsBlock;
  CRequest first(row.wCode);
  first.Word(row.words.iDefault);
  first.Text(pBlock->apszText[0]);
  int iResult = first.iSend();
  if (iResult != kLinkOk) return iResult;
  const char* szLine2 = pBlock->apszText[1];
  if (szLine2 != nullptr && szLine2[0] != '\0') {
    CRequest second(row.wCode);
    second.Word(row.words.iDefault);
    second.Text(szLine2);
    iResult = second.iSend();
    if (iResult != kLinkOk) return iResult;
  }
  return iReadRow(row, params, reply, eResultRule::kLastFieldRead);
}

int iPrintBytes(const stCaseRow& row, const stParamRef& params, stReplyArea& reply) {
  const stRawBytesParams* pBlock = params.As<stRawBytesParams>();
  if (pBlock == nullptr) return kNeedsBlock;
  CRequest request(row.wCode);
  request.Word(row.words.iDefault);
  request.Raw(pBlock->pbData, pBlock->iCount);
  int iResult = request.iSend();
  if (iResult != kLinkOk) return iResult;
  return iReadRow(row, params, reply, eResultRule::kLastFieldRead);
}

}  // namespace

}  // namespace classic

int iExecNaoFiscal(int32_t iCase, const stParamRef& params, stReplyArea& reply) {
  return classic::iRunTable(classic::kNonFiscalCases, iCase, params, reply, 0,
                            classic::eResultRule::kLastFieldRead);
}

}  // namespace norvane
