// Group 7 of the classic command set: configuration. Without a parameter block a case sends
// an empty request, unless its row says otherwise.
#include <cstring>

#include "link/classic_builder.h"
#include "link/link_api.h"

namespace norvane {

namespace classic {

namespace {

constexpr int32_t kNeedsBlock = kLinkNullData;

constexpr stSlot kText1{Data(1), eSlot::kText, kDataOffset, 0};
// "option not 0: 0001, 0: 0000".
constexpr stWordMap kOption = Words({{0, 0x0000}}, 0x0001);

// One text, as the configuration commands that take a name or a value send it.
constexpr stCaseRow OneText(int32_t iCase, uint16_t wCode) {
  return {.iCase = iCase, .wCode = wCode, .words = Always(0x0000),
          .eWithoutBlock = eNoBlock::kNothing, .texts = Texts(1)};
}

// Payment form: only the lowest bit of the selector counts.
int32_t PaymentFormWord(int32_t iSelector) { return (iSelector & 1) != 0 ? 0x0001 : 0x0000; }

// Logo: the hexadecimal digits (never more than the text holds), then the text.
int iLogo(const stCaseRow& row, const stParamRef& params, stReplyArea& reply) {
  const stLogoParams* pBlock = params.As<stLogoParams>();
  CRequest request(row.wCode);
  CRequest emptyRequest;
  if (pBlock == nullptr) {
    int iResult = emptyRequest.iSend();
    if (iResult != kLinkOk) return iResult;
    return iReadRow(row, params, reply, eResultRule::kLastFieldRead);
  }
  request.Word(row.words.iDefault);
  int iCount = 0;
  if (pBlock->pszHex != nullptr && pBlock->iHexCount > 0) {
    iCount = static_cast<int>(strnlen(pBlock->pszHex, static_cast<size_t>(pBlock->iHexCount)));
  }
  request.Hex(pBlock->pszHex, iCount);
  request.Text(pBlock->pszText);
  int iResult = request.iSend();
  if (iResult != kLinkOk) return iResult;
  return iReadRow(row, params, reply, eResultRule::kLastFieldRead);
}

// DS key: the key text as a hexadecimal field of its own length, kept out of the frame dump.
int iDsKey(const stCaseRow& row, const stParamRef& params, stReplyArea& reply) {
  const stTextParams* pBlock = params.As<stTextParams>();
  if (pBlock == nullptr) return kNeedsBlock;
  const char* szKey = pBlock->apszText[0];
  if (szKey == nullptr) return kLinkNullData;
  CRequest request(row.wCode);
  request.Word(row.words.iDefault);
  request.Hex(szKey, static_cast<int>(std::strlen(szKey)), true);
  int iResult = request.iSend();
  if (iResult != kLinkOk) return iResult;
  return iReadRow(row, params, reply, eResultRule::kLastFieldRead);
}

constexpr stCaseRow kConfigCases[] = {
    // Tax rate (selector 2: ISS).
    {.iCase = 1, .wCode = 0x0540, .words = Words({{2, 0x0001}}, 0x0000),
     .eWithoutBlock = eNoBlock::kNothing, .texts = Texts(1), .slots = Slots({kText1})},
    // Payment form: code, name.
    {.iCase = 2, .wCode = 0x050C, .eWithoutBlock = eNoBlock::kNothing, .texts = Texts(2),
     .pfnWord = PaymentFormWord},
    // Managerial report: name.
    {.iCase = 3, .wCode = 0x0570, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kNothing, .texts = Texts(1), .slots = Slots({kText1})},
    // Non-fiscal totaliser: name; the reply holds the new totaliser's number.
    {.iCase = 4, .wCode = 0x0572,
     .words = Words({{2, 0x0001}, {3, 0x0002}, {4, 0x0003}}, 0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = 1, .texts = Texts(1),
     .slots = Slots({kText1})},
    // Clock: date, time.
    {.iCase = 5, .wCode = 0x0501, .words = kOption, .eWithoutBlock = eNoBlock::kNothing,
     .texts = Texts(2)},
    // Currency symbol.
    {.iCase = 6, .wCode = 0x0580, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1)},
    {.iCase = 7, .wCode = 0x0511, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
     .slots = Slots({{Data(1), eSlot::kFlag8, NV_SLOT(stFlagByteReply, bFlag)}})},
    // Daylight saving.
    {.iCase = 8, .wCode = 0x0510, .words = Always(0x0000), .eWithoutBlock = eNoBlock::kNothing},
    // Spacing between documents.
    OneText(9, 0x0752),
    // Line spacing.
    {.iCase = 10, .wCode = 0x0750, .words = kOption, .eWithoutBlock = eNoBlock::kNothing,
     .texts = Texts(1)},
    // Fiscalization: six texts; the selector is not read.
    {.iCase = 11, .wCode = 0x0503, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kNothing, .texts = Texts(6)},
    // User: seven texts.
    {.iCase = 12, .wCode = 0x0504, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kNothing, .texts = Texts(7)},
    // Logo: hexadecimal digits of a given count, then a text.
    {.iCase = 13, .wCode = 0x0520, .words = Always(0x0000), .pfnCase = iLogo},
    // Deletions: tax rate, managerial report, payment form, non-fiscal totaliser.
    OneText(14, 0x0541),
    OneText(15, 0x0574),
    OneText(16, 0x050E),
    OneText(17, 0x0576),
    // ISS discount.
    {.iCase = 18, .wCode = 0x0512, .words = Words({{1, 0x0001}}, 0x0000),
     .eWithoutBlock = eNoBlock::kNothing},
    // Paper cut.
    {.iCase = 19, .wCode = 0x0754, .words = kOption, .eWithoutBlock = eNoBlock::kNothing},
    // Printer serial speed: the selector taken as unsigned, so negative ones give 0002.
    {.iCase = 20, .wCode = 0x000A,
     .words = Words({{0, 0x0000}, {1, 0x0001}, {2, 0x0002}, {3, 0x0003}, {4, 0x0004}},
                    0x0002),
     .eWithoutBlock = eNoBlock::kNothing},
    // Logo switch.
    {.iCase = 21, .wCode = 0x0591, .words = Words({{1, 0x0001}, {3, 0x0003}, {5, 0x0005}}, 0x0000),
     .eWithoutBlock = eNoBlock::kNothing},
    // DS key.
    {.iCase = 22, .wCode = 0x0521, .words = Always(0x0000),
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stDsKeySetReply, szData1)},
                     {Data(2), eSlot::kText, NV_SLOT(stDsKeySetReply, szData2)},
                     {Data(3), eSlot::kText, NV_SLOT(stDsKeySetReply, szData3)},
                     {Data(4), eSlot::kText, NV_SLOT(stDsKeySetReply, szData4)},
                     {Data(5), eSlot::kText, NV_SLOT(stDsKeySetReply, szData5)}}),
     .pfnCase = iDsKey},
    // DS key enabling: the enable text is a secret.
    {.iCase = 23, .wCode = 0x0525, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1),
     .bSecretTexts = true},
    // New detail-tape memory.
    {.iCase = 24, .wCode = 0x0412, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000},
    // Fiscalization confirmed.
    {.iCase = 25, .wCode = 0x0505, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stFiscalizeReply, szData1)},
                     {Data(2), eSlot::kText, NV_SLOT(stFiscalizeReply, szData2)},
                     {Data(3), eSlot::kText, NV_SLOT(stFiscalizeReply, szData3)},
                     {Data(4), eSlot::kText, NV_SLOT(stFiscalizeReply, szData4)},
                     {Data(5), eSlot::kText, NV_SLOT(stFiscalizeReply, szData5)},
                     {Data(6), eSlot::kText, NV_SLOT(stFiscalizeReply, szData6)}})},
    // Fiscalization enabling (its text a secret), municipal registration.
    {.iCase = 26, .wCode = 0x0506, .words = Always(0x0000), .eWithoutBlock = eNoBlock::kNothing,
     .texts = Texts(1), .bSecretTexts = true},
    OneText(27, 0x050A),
    // Decimal places: quantity, unit price.
    {.iCase = 28, .wCode = 0x0508, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kNothing, .texts = Texts(2)},
    // Rounding: the block's second text (its third slot after the selector); the first
    // text is not read.
    {.iCase = 29, .wCode = 0x0509, .words = kOption, .eWithoutBlock = eNoBlock::kNothing,
     .texts = TextSlots({2})},
};

}  // namespace

}  // namespace classic

int iExecConfig(int32_t iCase, const stParamRef& params, stReplyArea& reply) {
  return classic::iRunTable(classic::kConfigCases, iCase, params, reply, 0,
                            classic::eResultRule::kLastFieldRead);
}

}  // namespace norvane
