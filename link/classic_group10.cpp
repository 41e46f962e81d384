// Group 10 of the classic command set: the slip station (authentication, cheques,
// endorsement, MICR and CMC7 reading). Slot n of a block is its text apszText[n - 1]; a case
// that reads its block refuses with 14 when it has none.
#include <cstring>

#include "link/classic_builder.h"
#include "link/link_api.h"

namespace norvane {

namespace classic {

namespace {

constexpr int32_t kNeedsBlock = kLinkNullData;

// "selector not 0: <word>; 0: 0000".
constexpr stWordMap NonZero(int32_t iWord) { return Words({{0, 0x0000}}, iWord); }

// A case without fields or reply data: the block, if any, is not read.
constexpr stCaseRow Plain(int32_t iCase, uint16_t wCode) {
  return {.iCase = iCase, .wCode = wCode, .words = Always(0x0000),
          .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000};
}

// A case that sends block texts after 0000.
constexpr stCaseRow WithTexts(int32_t iCase, uint16_t wCode, stTextList texts) {
  return {.iCase = iCase, .wCode = wCode, .words = Always(0x0000),
          .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = texts};
}

// Authentication: a reprint (selector 1) sends two empty fields, a print slots 1 and 2.
int iAuthenticate(const stCaseRow& row, const stParamRef& params, stReplyArea& reply) {
  const stTextParams* pBlock = params.As<stTextParams>();
  if (pBlock == nullptr) return kNeedsBlock;
  CRequest request(row.wCode);
  request.Word(row.words.Select(pBlock->iSelector));
  if (pBlock->iSelector == 1) {
    request.Empty();
    request.Empty();
  } else {
    request.Text(pBlock->apszText[0]);
    request.Text(pBlock->apszText[1]);
  }
  int iResult = request.iSend();
  if (iResult != kLinkOk) return iResult;
  return iReadRow(row, params, reply, eResultRule::kLastFieldRead);
}

// Authentication bitmap: slot 1 as hexadecimal digits (left out, with its separator, when they
// are not whole pairs of digits), then slot 2.
int iBitmap(const stCaseRow& row, const stParamRef& params, stReplyArea& reply) {
  const stTextParams* pBlock = params.As<stTextParams>();
  if (pBlock == nullptr) return kNeedsBlock;
  const char* szBitmap = pBlock->apszText[0];
  if (szBitmap == nullptr) return kLinkNullData;
  CRequest request(row.wCode);
  request.Word(row.words.Select(pBlock->iSelector));
  request.Hex(szBitmap, static_cast<int>(std::strlen(szBitmap)));
  request.Text(pBlock->apszText[1]);
  int iResult = request.iSend();
  if (iResult != kLinkOk) return iResult;
  return iReadRow(row, params, reply, eResultRule::kLastFieldRead);
}

constexpr stCaseRow kSlipCases[] = {
    {.iCase = 1, .wCode = 0xEE11, .words = Words({{1, 0x0001}}, 0x0000),
     .pfnCase = iAuthenticate},
    // Cheque: bank, value, payee, city, message lines 1 and 2, date (slot 1 is not read).
    WithTexts(2, 0xEE10, TextSlots({2, 3, 4, 5, 6, 7, 8})),
    {.iCase = 3, .wCode = 0xEE1C, .words = Words({{1, 0x0001}}, 0x0000), .pfnCase = iBitmap},
    // Currency name in the singular and in the plural.
    WithTexts(4, 0xEE20, Texts(2)),
    // MICR: start, read, end.
    WithTexts(5, 0x0721, Texts(3)),
    {.iCase = 6, .wCode = 0x0724, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(1), eSlot::kText, kDataOffset, 0}})},
    Plain(7, 0x0725),
    Plain(8, 0x0722),
    // First layout table: bank and six values.
    WithTexts(9, 0xEE18, Texts(7)),
    // Second layout table: bank and nine values.
    {.iCase = 10, .wCode = 0xEE1A, .words = Words({{1, 0x0001}}, 0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(10)},
    // Endorsement line: slot 2 only.
    {.iCase = 11, .wCode = 0xEE02, .words = NonZero(0x0800),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
     .texts = TextSlots({2})},
    // Endorsement eject (1) or expel (0).
    {.iCase = 12, .wCode = 0xEE06, .words = NonZero(0x0001),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock},
    Plain(13, 0xEE08),
    Plain(14, 0xEE12),
    Plain(15, 0x0705),
    // Endorsement station.
    {.iCase = 16, .wCode = 0xEE01, .words = NonZero(0x0001),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(2)},
    {.iCase = 17, .wCode = 0xEE21, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stSlipDataReply, szData1)},
                     {Data(2), eSlot::kText, NV_SLOT(stSlipDataReply, szData2)}})},
};

}  // namespace

}  // namespace classic

int iExecCheque(int32_t iCase, const stParamRef& params, stReplyArea& reply) {
  return classic::iRunTable(classic::kSlipCases, iCase, params, reply, 0,
                            classic::eResultRule::kLastFieldRead);
}

}  // namespace norvane
