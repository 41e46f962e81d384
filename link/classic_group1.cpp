// Group 1 of the classic command set: the fiscal ticket and the cash drawer.
#include <cstring>

#include "link/classic_builder.h"
#include "link/link_api.h"

namespace norvane {

namespace classic {

namespace {

// The same row under another case number.
constexpr stCaseRow Same(int32_t iCase, stCaseRow row) {
  row.iCase = iCase;
  return row;
}

// Field 6 as text in the rest of the record.
constexpr stSlot kText6{Data(1), eSlot::kText, kDataOffset, 0};

// 0A04: bit 0 surcharge, bit 1 subtotal, bit 2 amount.
constexpr stCaseRow kDiscount{
    .iCase = 5, .wCode = 0x0A04,
    .words = Words({{1, 0x0000}, {2, 0x0001}, {3, 0x0002}, {4, 0x0003},
                    {5, 0x0004}, {6, 0x0005}, {7, 0x0006}, {8, 0x0007}}, kNoWord),
    .texts = Texts(1),  // amount
    .slots = Slots({kText6})};

// 0A18: cancellations (item discount, item surcharge, subtotal discount and surcharge, item,
// ticket). Without a block there is nothing to cancel.
constexpr stCaseRow kCancel{
    .iCase = 7, .wCode = 0x0A18,
    .words = Words({{1, 0x0000}, {2, 0x0001}, {3, 0x0002}, {4, 0x0003},
                    {5, 0x0004}, {6, 0x0008}}, kNoWord),
    .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kLinkNullData,
    .texts = Texts(1),  // item number or "01"
    .slots = Slots({{Data(1), eSlot::kWord, NV_SLOT(stCancelReply, wNumber)}})};

int iMessageLines(const stCaseRow& row, const stParamRef& params, stReplyArea& reply);

constexpr stCaseRow kFiscalCases[] = {
    // Open: the block is not read.
    {.iCase = 1, .wCode = 0x0A01, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000, .iEmptyFields = 2},
    // Item: code, description, quantity, unit, unit price, tax code.
    {.iCase = 2, .wCode = 0x0A02, .words = Words({{2, 0x0001}}, 0x0000),
     .eWithoutBlock = eNoBlock::kWordAndEmpty, .iNoBlockWord = 0x0000,
     .texts = Texts(6), .slots = Slots({kText6})},
    // Payment: code, amount, text line 1, text line 2.
    {.iCase = 3, .wCode = 0x0A05, .words = Words({{2, 0x0001}}, 0x0000),
     .eWithoutBlock = eNoBlock::kWordAndEmpty, .iNoBlockWord = 0x0000, .texts = Texts(4)},
    // Close.
    {.iCase = 4, .wCode = 0x0A06,
     .words = Words({{0, 0x0000}, {4, 0x0004}, {5, 0x0005}, {12, 0x000C}, {13, 0x000D}},
                    0x0001),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0001,
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stCloseTicketReply, szData1)},
                     {Data(2), eSlot::kText, NV_SLOT(stCloseTicketReply, szData2)},
                     {Data(3), eSlot::kText, offsetof(stCloseTicketReply, szData3), 0}})},
    kDiscount,
    Same(6, kDiscount),
    kCancel,
    Same(8, kCancel),
    Same(9, kCancel),
    Same(10, kCancel),
    {.iCase = 11, .wCode = 0x0A0C, .words = Words({{2, 0x0000}}, 0x0002),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0002,
     .slots = Slots({{Data(1), eSlot::kText, NV_RUN(stTicketTextsReply, aszData)}})},
    // Totalise.
    {.iCase = 12, .wCode = 0x0A03, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000, .slots = Slots({kText6})},
    // Consumer: identification, name, address line 1, address line 2.
    {.iCase = 13, .wCode = 0x0A20,
     .words = Words({{1, 0x0000}, {2, 0x0001}, {3, 0x0002}}, kNoWord), .texts = Texts(4)},
    Same(14, kCancel),
    // Drawer.
    {.iCase = 15, .wCode = 0x0707, .words = Words({{1, 0x0000}}, 0x0001)},
    // Message lines.
    {.iCase = 16, .wCode = 0x0A22, .words = Always(0x0000), .pfnCase = iMessageLines},
    // Partial item cancellation: item number, quantity.
    {.iCase = 17, .wCode = 0x0A15, .words = Always(0x0000), .texts = Texts(2)},
    // Drawer state.
    {.iCase = 18, .wCode = 0x0708, .words = Always(0x0000),
     .slots = Slots({{Data(1), eSlot::kFlag32, NV_SLOT(stFlagReply, iFlag)}})},
    // Ticket information.
    {.iCase = 19, .wCode = 0x0A0A, .words = Always(0x0000),
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stTicketInfoReply, szData1)},
                     {Data(2), eSlot::kAmount, NV_SLOT(stTicketInfoReply, szData2)},
                     {Data(3), eSlot::kAmount, NV_SLOT(stTicketInfoReply, szData3)},
                     {Data(4), eSlot::kText, NV_SLOT(stTicketInfoReply, szData4)},
                     {Data(5), eSlot::kText, NV_SLOT(stTicketInfoReply, szData5)},
                     {Data(6), eSlot::kText, NV_SLOT(stTicketInfoReply, szData6)},
                     {Data(7), eSlot::kText, NV_SLOT(stTicketInfoReply, szData7)},
                     {Data(8), eSlot::kText, NV_SLOT(stTicketInfoReply, szData8)},
                     {Data(9), eSlot::kText, NV_SLOT(stTicketInfoReply, szData9)},
                     {Data(10), eSlot::kText, NV_SLOT(stTicketInfoReply, szData10)},
                     {Data(11), eSlot::kText, offsetof(stTicketInfoReply, szData11), 0}})},
    // Application message: text line 1, text line 2.
    {.iCase = 20, .wCode = 0x0A23, .words = Always(0x0000), .texts = Texts(2)},
    // Item discount or surcharge: the block holds the amount first, the item number is sent
    // first.
    {.iCase = 21, .wCode = 0x0A07,
     .words = Words({{1, 0x0000}, {2, 0x0001}, {3, 0x0010}, {4, 0x0011}}, kNoWord),
     .texts = TextSlots({2, 1}), .slots = Slots({kText6})},
    // Item with decimals: code, description, quantity, unit, unit price, tax code, quantity
    // decimals digit, price decimals digit, rounding flag, last flag.
    {.iCase = 22, .wCode = 0x0A12, .words = Words({{2, 0x0001}}, 0x0000),
     .eWithoutBlock = eNoBlock::kWordAndEmpty, .iNoBlockWord = 0x0000,
     .texts = Texts(10), .slots = Slots({kText6})},
};

// The eight message lines, each at most 150 characters of its 151-byte slot.
int iMessageLines(const stCaseRow& row, const stParamRef& params, stReplyArea& reply) {
  CRequest request(row.wCode);
  if (const stMessageLinesParams* pBlock = params.As<stMessageLinesParams>()) {
    if (pBlock->paszLines == nullptr) return kLinkNullData;
    request.Word(row.words.iDefault);
    for (int i = 0; i < kMessageLines; ++i) {
      const char* szLine = pBlock->paszLines[i];
      request.Raw(szLine, static_cast<int>(strnlen(szLine, kMessageLineSize - 1)));
    }
  }
  int iResult = request.iSend();
  if (iResult != kLinkOk) return iResult;
  return iReadRow(row, params, reply, eResultRule::kLastFieldRead);
}

}  // namespace

}  // namespace classic

int iExecFiscal(int32_t iCase, const stParamRef& params, stReplyArea& reply) {
  return classic::iRunTable(classic::kFiscalCases, iCase, params, reply, 0,
                            classic::eResultRule::kLastFieldRead);
}

}  // namespace norvane
