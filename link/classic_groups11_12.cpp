// Groups 11 and 12 of the classic command set: the customer display and the image scanner.
#include <algorithm>
#include <cstring>

#include "link/classic_builder.h"
#include "link/link_api.h"

namespace norvane {

namespace classic {

namespace {

constexpr int32_t kNeedsBlock = kLinkNullData;
constexpr int kTypeText = 8;

// ---- Group 11: the display; every case reads its block ----

constexpr stCaseRow kDisplayCases[] = {
    // Text.
    {.iCase = 1, .wCode = 0xDD02, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1)},
    // Cursor: the selector as the word, 0 to 10.
    {.iCase = 2, .wCode = 0xDD10,
     .words = Words({{0, 0x0000}, {1, 0x0001}, {2, 0x0002}, {3, 0x0003}, {4, 0x0004},
                     {5, 0x0005}, {6, 0x0006}, {7, 0x0007}, {8, 0x0008}, {9, 0x0009},
                     {10, 0x000A}}, 0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(2)},
    // Clear.
    {.iCase = 3, .wCode = 0xDD03, .words = Words({{1, 0x0001}}, 0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock},
    // Configure one value.
    {.iCase = 4, .wCode = 0xDD20, .words = Words({{1, 0x0001}, {2, 0x0002}}, 0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1)},
    // Initialise.
    {.iCase = 5, .wCode = 0xDD40, .words = Words({{1, 0x0001}, {2, 0x0002}, {3, 0x0003}}, 0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock},
};

// ---- Group 12: the scanner; single bytes out, single bytes back ----

struct stScannerCase {
  int32_t iCase;
  uint16_t wCode;
  int iBytes;        // b1 to bn of the block, one field each
  int iEmptyFields;  // empty fields after them
  stSlotList slots;  // read when the reply has more than five fields
  bool bImage;       // 12/2: an image block, its length and a flag
};

constexpr stSlot Byte(int iField, size_t nOffset) { return {iField, eSlot::kChar, nOffset, 1}; }

constexpr stScannerCase kScannerCases[] = {
    // Start: eleven values at their offsets of the 36-byte record.
    {1, 0x0747, 1, 0,
     Slots({Byte(6, 6), Byte(7, 7), Byte(8, 8), Byte(9, 10), Byte(10, 12), Byte(11, 15),
            Byte(12, 18), Byte(13, 21), Byte(14, 24), Byte(15, 28), Byte(16, 32)}),
     false},
    {2, 0x0748, 0, 0, {}, true},
    {3, 0x0749, 0, 0, {}, false},
    {4, 0x074A, 0, 0, {}, false},
    // Pre-scan.
    {5, 0x0746, 0, 0, Slots({Byte(6, 6), Byte(7, 7)}), false},
    // Scan area: set, get.
    {6, 0x0741, 4, 0, {}, false},
    {7, 0x0742, 0, 1, Slots({Byte(6, 6), Byte(7, 7), Byte(8, 8), Byte(9, 9)}), false},
    // Crop: set, get, delete.
    {8, 0x0743, 5, 0, {}, false},
    {9, 0x0744, 1, 0, Slots({Byte(6, 6), Byte(7, 7), Byte(8, 8), Byte(9, 9)}), false},
    {10, 0x0745, 1, 0, {}, false},
};

// The image bytes of field 6 (at most the image slot), their count, and the flag of field 7.
void ReadImage(CReplyReader& reader) {
  uint8_t abField[CSerialLink::kBufferSize];
  int iLength = 0;
  if (reader.iField(Data(1), kTypeText, abField, sizeof abField, &iLength) == kLinkOk) {
    size_t nImage = sizeof stScannerImageReply::abImage;
    if (uint8_t* pImage = reader.At(offsetof(stScannerImageReply, abImage), nImage)) {
      size_t nCopy = std::min(static_cast<size_t>(iLength), nImage);
      std::memcpy(pImage, abField, nCopy);
      int32_t iCopied = static_cast<int32_t>(nCopy);
      size_t nSize = sizeof iCopied;
      uint8_t* pLength = reader.At(offsetof(stScannerImageReply, iLength), nSize);
      if (pLength != nullptr && nSize == sizeof iCopied) std::memcpy(pLength, &iCopied, nSize);
    }
  }
  reader.Slot({Data(2), eSlot::kChar, NV_SLOT(stScannerImageReply, bFlag)});
}

int iRunScanner(const stScannerCase& row, const stParamRef& params, stReplyArea& reply) {
  CRequest request(row.wCode);
  request.Word(0x0000);
  if (row.iBytes > 0) {
    const stByteParams* pBlock = params.As<stByteParams>();
    if (pBlock == nullptr) return kNeedsBlock;
    for (int i = 0; i < row.iBytes; ++i) request.Raw(&pBlock->abByte[i], 1);
  }
  for (int i = 0; i < row.iEmptyFields; ++i) request.Empty();
  int iResult = request.iSend();
  if (iResult != kLinkOk) return iResult;
  CReplyReader reader(reply, eResultRule::kLastFieldRead);
  if (!reader.bRecord()) return kLinkOk;
  reader.Words();
  if (reader.Count() <= Data(0)) return reader.Result();
  if (row.bImage) ReadImage(reader);
  for (int i = 0; i < row.slots.iCount; ++i) reader.Slot(row.slots.aSlots[i]);
  return reader.Result();
}

}  // namespace

}  // namespace classic

int iExecDisplay(int32_t iCase, const stParamRef& params, stReplyArea& reply) {
  return classic::iRunTable(classic::kDisplayCases, iCase, params, reply, 0,
                            classic::eResultRule::kLastFieldRead);
}

int iExecScanner(int32_t iCase, const stParamRef& params, stReplyArea& reply) {
  for (const classic::stScannerCase& row : classic::kScannerCases) {
    if (row.iCase == iCase) return classic::iRunScanner(row, params, reply);
  }
  return 0;
}

}  // namespace norvane
