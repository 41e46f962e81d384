// Group 6 of the classic command set: the queries. Every case reads its data fields only when
// the reply has more than five fields; a slot whose field does not come keeps what it held.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "link/classic_builder.h"
#include "link/link_api.h"

namespace norvane {

namespace classic {

namespace {

constexpr int32_t kNeedsBlock = kLinkNullData;
constexpr int kTypeText = 8;

// Field 6 as text in the rest of the record.
constexpr stSlot kText1{Data(1), eSlot::kText, kDataOffset, 0};

// The digits the library passes on of an amount whose slot is wider: the last document's
// amount, the open ticket's subtotal, the fiscal totals (the grand total's 18) and the totals
// of the tax-rate table.
constexpr int kLastDocumentAmountWidth = 14;
constexpr int kSubtotalWidth = 13;
constexpr int kTotalsWidth = 18;
constexpr int kTaxRateTotalWidth = 17;  // the tax-rate table's total

// ---- Readings of their own ----

// 6/1: rows of code, rate and total; a row starts only at a field below the reply's count.
void ReadTaxRates(const stCaseRow&, const stParamRef&, CReplyReader& reader) {
  int iCount = reader.Count();
  for (int iRow = 0; iRow < kTaxRateRows; ++iRow) {
    int iField = Data(1) + 3 * iRow;
    if (iField >= iCount) break;
    size_t nRow = offsetof(stTaxRatesReply, rows) + static_cast<size_t>(iRow) * sizeof(stTaxRateRow);
    reader.Slot({iField, eSlot::kText, nRow + NV_SLOT(stTaxRateRow, szCode)});
    reader.Slot({iField + 1, eSlot::kText, nRow + NV_SLOT(stTaxRateRow, szRate)});
    reader.Slot({iField + 2, eSlot::kAmount, nRow + NV_SLOT(stTaxRateRow, szTotal), 1,
                 kTaxRateTotalWidth});
  }
}

// 6/14: payment forms have four fields, non-fiscal totalisers three, managerial reports two.
void ReadTableEntry(const stCaseRow&, const stParamRef& params, CReplyReader& reader) {
  int32_t iSelector = SelectorOf(params);
  int iFields = iSelector == 3 ? 2 : iSelector == 2 ? 3 : 4;
  stSlot slot{Data(1), eSlot::kText, NV_RUN(stTableEntryReply, aszField)};
  slot.iCount = iFields;
  reader.Slot(slot);
}

// 6/20: one slot per data field but the reply's last, at most eight.
constexpr stSlot kItemSlots[] = {
    {Data(1), eSlot::kText, NV_SLOT(stItemInfoReply, szData1)},
    {Data(2), eSlot::kText, NV_SLOT(stItemInfoReply, szData2)},
    {Data(3), eSlot::kText, NV_SLOT(stItemInfoReply, szData3)},
    {Data(4), eSlot::kText, NV_SLOT(stItemInfoReply, szData4)},
    {Data(5), eSlot::kText, NV_SLOT(stItemInfoReply, szData5)},
    {Data(6), eSlot::kText, NV_SLOT(stItemInfoReply, szData6)},
    {Data(7), eSlot::kText, NV_SLOT(stItemInfoReply, szData7)},
    {Data(8), eSlot::kText, NV_SLOT(stItemInfoReply, szData8)},
};
void ReadItem(const stCaseRow&, const stParamRef&, CReplyReader& reader) {
  int iFields = std::min(8, reader.Count() - Data(1));
  for (int i = 0; i < iFields; ++i) reader.Slot(kItemSlots[i]);
}

// 6/21: one data field is the data; with two, the length text comes first.
void ReadFirmwareBlock(const stCaseRow&, const stParamRef&, CReplyReader& reader) {
  int iCount = reader.Count();
  if (iCount == Data(1)) {
    reader.Slot({Data(1), eSlot::kText, NV_SLOT(stFirmwareBlockReply, acData)});
  } else if (iCount == Data(2)) {
    reader.Slot({Data(1), eSlot::kText, NV_SLOT(stFirmwareBlockReply, szLength)});
    reader.Slot({Data(2), eSlot::kText, NV_SLOT(stFirmwareBlockReply, acData)});
  }
}

// 6/29: the first three characters of data field 18 of the statistics reply.
void ReadFirmwareBuild(const stCaseRow&, const stParamRef&, CReplyReader& reader) {
  char szWork[CSerialLink::kBufferSize];
  if (reader.iField(Data(18), kTypeText, szWork, sizeof szWork) != kLinkOk) return;
  size_t nSize = sizeof stFirmwareBuildReply::szBuild;
  if (uint8_t* pSlot = reader.At(offsetof(stFirmwareBuildReply, szBuild), nSize)) {
    std::snprintf(reinterpret_cast<char*>(pSlot), nSize, "%3.3s", szWork);
  }
}

// 6/33: data fields 1 to 25, then pairs of code and total, a pair starting only at a field
// below the reply's count.
constexpr stSlotList kDayTotalsFixed = Slots({
    {Data(1), eSlot::kText, NV_SLOT(stDayTotalsReply, szData1)},
    {Data(2), eSlot::kText, NV_SLOT(stDayTotalsReply, szData2)},
    {Data(3), eSlot::kText, NV_SLOT(stDayTotalsReply, szData3)},
    {Data(4), eSlot::kAmount, NV_SLOT(stDayTotalsReply, szData4)},
    {Data(5), eSlot::kAmount, NV_RUN(stDayTotalsReply, aszData5to22)},
    {Data(23), eSlot::kText, NV_SLOT(stDayTotalsReply, szData23)},
    {Data(24), eSlot::kText, NV_SLOT(stDayTotalsReply, szData24)},
    {Data(25), eSlot::kAmount, NV_SLOT(stDayTotalsReply, szData25)},
});
void ReadDayTotals(const stCaseRow&, const stParamRef&, CReplyReader& reader) {
  for (int i = 0; i < kDayTotalsFixed.iCount; ++i) reader.Slot(kDayTotalsFixed.aSlots[i]);
  int iCount = reader.Count();
  for (int iPair = 0; iPair < kDayTotalPairs; ++iPair) {
    int iField = Data(26) + 2 * iPair;
    if (iField >= iCount) break;
    reader.Slot({iField, eSlot::kText,
                 offsetof(stDayTotalsReply, aszCode) + iPair * sizeof stDayTotalsReply::aszCode[0],
                 sizeof stDayTotalsReply::aszCode[0]});
    reader.Slot({iField + 1, eSlot::kAmount,
                 offsetof(stDayTotalsReply, aszTotal) + iPair * sizeof stDayTotalsReply::aszTotal[0],
                 sizeof stDayTotalsReply::aszTotal[0]});
  }
}

void StoreByteCount(CReplyReader& reader, int iLength) {
  size_t nSize = sizeof(int32_t);
  if (uint8_t* pCount = reader.At(offsetof(stMemoryBlockReply, iByteCount), nSize)) {
    if (nSize == sizeof(int32_t)) {
      const int32_t iCount = iLength;
      std::memcpy(pCount, &iCount, sizeof iCount);
    }
  }
}

// 6/34: selector 3 reads nothing; 4 clears the whole record, words included, and keeps data
// field 2; the others keep data field 1 (0xFF throughout when it is empty), then the first
// character of data field 2 and data field 3. The data bytes received go to the byte count.
void ReadMemoryBlock(const stCaseRow&, const stParamRef& params, CReplyReader& reader) {
  int32_t iSelector = SelectorOf(params);
  if (iSelector == 3) return;
  if (iSelector == 4) {
    size_t nSize = 0;
    if (uint8_t* pRecord = reader.At(0, nSize)) std::memset(pRecord, 0, nSize);
    int iLength = 0;
    size_t nArea = sizeof stMemoryBlockReply::acData;
    if (uint8_t* pArea = reader.At(offsetof(stMemoryBlockReply, acData), nArea)) {
      if (reader.iField(Data(2), kTypeText, pArea, nArea, &iLength) != kLinkOk) iLength = 0;
    }
    StoreByteCount(reader, iLength);
    return;
  }
  int iLength = 0;
  size_t nArea = sizeof stMemoryBlockReply::acData;
  if (uint8_t* pArea = reader.At(offsetof(stMemoryBlockReply, acData), nArea)) {
    if (reader.iField(Data(1), kTypeText, pArea, nArea, &iLength) != kLinkOk) {
      iLength = 0;
    } else if (iLength == 0) {
      std::memset(pArea, 0xFF, nArea);
    }
  }
  StoreByteCount(reader, iLength);
  reader.Slot({Data(2), eSlot::kChar, NV_SLOT(stMemoryBlockReply, cData2)});
  reader.Slot({Data(3), eSlot::kText, NV_SLOT(stMemoryBlockReply, szData3)});
}

// 6/37: the log, then the number of bytes kept of it as three digits.
void ReadCommandLog(const stCaseRow&, const stParamRef&, CReplyReader& reader) {
  size_t nLog = sizeof stCommandLogReply::szLog;
  uint8_t* pLog = reader.At(offsetof(stCommandLogReply, szLog), nLog);
  if (pLog == nullptr) return;
  int iLength = 0;
  if (reader.iField(Data(1), kTypeText, pLog, nLog, &iLength) != kLinkOk) return;
  size_t nSize = sizeof stCommandLogReply::szLength;
  if (uint8_t* pSlot = reader.At(offsetof(stCommandLogReply, szLength), nSize)) {
    std::snprintf(reinterpret_cast<char*>(pSlot), nSize, "%03d", iLength);
  }
}

// 6/33 is asked with a letter: "T" the ICMS side (0000), any other the ISS side (0001).
int iDayTotals(const stCaseRow& row, const stParamRef& params, stReplyArea& reply) {
  const stLetterTextParams* pBlock = params.As<stLetterTextParams>();
  if (pBlock == nullptr) return kNeedsBlock;
  CRequest request(row.wCode);
  request.Word(pBlock->cLetter == 'T' ? 0x0000 : 0x0001);
  request.Text(pBlock->pszText);
  int iResult = request.iSend();
  if (iResult != kLinkOk) return iResult;
  return iReadRow(row, params, reply, eResultRule::kLastFieldRead);
}

// ---- The table ----

constexpr stWordMap kSelector2 = Words({{2, 0x0001}}, 0x0000);
constexpr stWordMap kSelector23 = Words({{2, 0x0001}, {3, 0x0002}}, 0x0000);

constexpr stCaseRow kQueryCases[] = {
    // Tax-rate rows.
    {.iCase = 1, .wCode = 0x0542, .words = kSelector2,
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000, .pfnRead = ReadTaxRates},
    // User data.
    {.iCase = 2, .wCode = 0x0507, .words = kSelector2,
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(1), eSlot::kText, NV_RUN(stUserDataReply, aszHeader)},
                     {Data(6), eSlot::kText, NV_SLOT(stUserDataReply, szCnpj)},
                     {Data(7), eSlot::kText, NV_SLOT(stUserDataReply, szIe)},
                     {Data(8), eSlot::kText, NV_SLOT(stUserDataReply, szIm)},
                     {Data(9), eSlot::kText, NV_SLOT(stUserDataReply, szEcfNumber)},
                     {Data(10), eSlot::kText, NV_SLOT(stUserDataReply, szStoreNumber)},
                     {Data(11), eSlot::kText, NV_SLOT(stUserDataReply, szData11)},
                     {Data(12), eSlot::kText, NV_SLOT(stUserDataReply, szUserNumber)}})},
    // The fiscal day.
    {.iCase = 3, .wCode = 0x080A, .words = kSelector2,
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stDayDataReply, szOpeningDate)},
                     {Data(2), eSlot::kText, NV_SLOT(stDayDataReply, szOpeningTime)},
                     {Data(3), eSlot::kText, NV_SLOT(stDayDataReply, szData3)},
                     {Data(4), eSlot::kText, NV_RUN(stDayDataReply, aszData4to10)},
                     {Data(11), eSlot::kFlag8, NV_RUN(stDayDataReply, abFlag11to13)}})},
    {.iCase = 4, .wCode = 0x020A, .words = kSelector2,
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stFirmwareInfoReply, szData1)},
                     {Data(2), eSlot::kText, NV_SLOT(stFirmwareInfoReply, szData2)},
                     {Data(3), eSlot::kText, NV_SLOT(stFirmwareInfoReply, szData3)},
                     {Data(4), eSlot::kText, NV_SLOT(stFirmwareInfoReply, szData4)},
                     {Data(5), eSlot::kText, NV_SLOT(stFirmwareInfoReply, szData5)},
                     {Data(6), eSlot::kText, NV_SLOT(stFirmwareInfoReply, szData6)},
                     {Data(7), eSlot::kText, NV_SLOT(stFirmwareInfoReply, szData7)},
                     {Data(8), eSlot::kText, NV_RUN(stFirmwareInfoReply, aszData8to10)},
                     {Data(11), eSlot::kText, NV_SLOT(stFirmwareInfoReply, szData11)},
                     {Data(12), eSlot::kText, NV_SLOT(stFirmwareInfoReply, szData12)}})},
    // Printer clock.
    {.iCase = 5, .wCode = 0x0502, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stClockReply, szDate)},
                     {Data(2), eSlot::kText, NV_SLOT(stClockReply, szTime)}})},
    // Printer data.
    {.iCase = 6, .wCode = 0x0402, .words = Words({{1, 0x0000}}, 0x0001),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(1), eSlot::kText, NV_RUN(stPrinterDataReply, aszData1to5)},
                     {Data(6), eSlot::kText, NV_SLOT(stPrinterDataReply, szVersion)},
                     {Data(7), eSlot::kText, NV_SLOT(stPrinterDataReply, szData7)},
                     {Data(8), eSlot::kText, NV_SLOT(stPrinterDataReply, szData8)},
                     {Data(9), eSlot::kText, NV_SLOT(stPrinterDataReply, szData9)}})},
    // Operator: the block's text.
    {.iCase = 7, .wCode = 0x0550, .words = Words({{1, 0x0001}}, 0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1)},
    // The block's text only when a block is given.
    {.iCase = 8, .wCode = 0x050D, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000, .texts = Texts(1),
     .slots = Slots({kText1})},
    // Decimal places.
    {.iCase = 9, .wCode = 0x0585, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stDecimalsReply, szQuantity)},
                     {Data(2), eSlot::kText, NV_SLOT(stDecimalsReply, szPrice)}})},
    // Currency symbol; without a block the code alone.
    {.iCase = 10, .wCode = 0x0581, .words = Always(0x0000), .slots = Slots({kText1})},
    // Printer state.
    {.iCase = 11, .wCode = 0x0001, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000},
    // Operating times.
    {.iCase = 12, .wCode = 0x080C, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stOperatingTimesReply, szData1)},
                     {Data(2), eSlot::kText, NV_SLOT(stOperatingTimesReply, szData2)}})},
    {.iCase = 13, .wCode = 0x0901, .words = kSelector23,
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .slots = Slots({kText1})},
    // Table entry: the entry number.
    {.iCase = 14, .wCode = 0x0902, .words = kSelector23,
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1),
     .pfnRead = ReadTableEntry},
    // Fiscal totals.
    {.iCase = 15, .wCode = 0x0906, .words = kSelector2,
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
     .slots = Slots({{Data(1), eSlot::kAmount, NV_RUN(stTotalsReply, aszTotal),
                      kTotalsWidth}})},
    // Counters.
    {.iCase = 16, .wCode = 0x0907, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
     .slots = Slots({{Data(1), eSlot::kText, NV_RUN(stCountersReply, aszCounter)}})},
    // Operator.
    {.iCase = 17, .wCode = 0x0551, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .slots = Slots({kText1})},
    // Grand-total code word.
    {.iCase = 18, .wCode = 0x0561, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .slots = Slots({kText1})},
    // Last item number.
    {.iCase = 19, .wCode = 0x0903, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .slots = Slots({kText1})},
    // Item information: the item number.
    {.iCase = 20, .wCode = 0x0904, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1),
     .pfnRead = ReadItem},
    // Firmware data: the block's text.
    {.iCase = 21, .wCode = 0x0220, .words = kSelector23,
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1),
     .pfnRead = ReadFirmwareBlock},
    {.iCase = 22, .wCode = 0x0909, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
     .slots = Slots({{Data(1), eSlot::kChar, NV_RUN(stStateFlagsReply, acData1to9)},
                     {Data(10), eSlot::kText, NV_SLOT(stStateFlagsReply, szData10)}}),
     .eWhen = eRead::kWhilePresent},
    {.iCase = 23, .wCode = 0x090A, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
     .slots = Slots({{Data(1), eSlot::kText, NV_RUN(stStateDataReply, aszData1to2)},
                     {Data(3), eSlot::kChar, NV_RUN(stStateDataReply, acData3to9)},
                     {Data(10), eSlot::kText, NV_RUN(stStateDataReply, aszData10to11)},
                     {Data(12), eSlot::kChar, NV_RUN(stStateDataReply, acData12to15)},
                     {Data(16), eSlot::kText, NV_SLOT(stStateDataReply, szData16)}}),
     .eWhen = eRead::kWhilePresent},
    // Statistics: data field 9 after 15, 16 not read.
    {.iCase = 24, .wCode = 0x090B, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
     .slots = Slots({{Data(1), eSlot::kText, NV_RUN(stStatisticsReply, aszData1to8)},
                     {Data(10), eSlot::kText, NV_RUN(stStatisticsReply, aszData10to15)},
                     {Data(9), eSlot::kText, NV_SLOT(stStatisticsReply, szData9)},
                     {Data(17), eSlot::kChar, NV_SLOT(stStatisticsReply, cData17)},
                     {Data(18), eSlot::kText, NV_SLOT(stStatisticsReply, szData18)}}),
     .eWhen = eRead::kWhilePresent},
    // Characters per line.
    {.iCase = 25, .wCode = 0x0905, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .slots = Slots({kText1})},
    // Last document.
    {.iCase = 26, .wCode = 0x0908, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stLastDocumentReply, szKind)},
                     {Data(2), eSlot::kText, NV_SLOT(stLastDocumentReply, szDate)},
                     {Data(3), eSlot::kText, NV_SLOT(stLastDocumentReply, szTime)},
                     {Data(4), eSlot::kAmount, NV_SLOT(stLastDocumentReply, szAmount), 1,
                      kLastDocumentAmountWidth}})},
    // Paper cut, daylight saving.
    {.iCase = 27, .wCode = 0x0755, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(1), eSlot::kFlag32, NV_SLOT(stFlagReply, iFlag)}})},
    {.iCase = 28, .wCode = 0x0511, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(1), eSlot::kFlag32, NV_SLOT(stFlagReply, iFlag)}})},
    // Firmware build.
    {.iCase = 29, .wCode = 0x090B, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000, .pfnRead = ReadFirmwareBuild},
    // Printer log block.
    {.iCase = 30, .wCode = 0x0221, .words = Words({{0, 0x0000}, {1, 0x0001}}, kNoWord),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
     .slots = Slots({{Data(2), eSlot::kChar, NV_SLOT(stLogBlockReply, cMore)},
                     {Data(1), eSlot::kText, NV_SLOT(stLogBlockReply, szBlock)}})},
    {.iCase = 31, .wCode = 0x0810, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(1), eSlot::kInt32, NV_SLOT(stIntegerReply, iValue)}})},
    // Gross sale.
    {.iCase = 32, .wCode = 0x090C, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
     .slots = Slots({{Data(1), eSlot::kAmount, NV_SLOT(stGrossSaleReply, szData1)},
                     {Data(2), eSlot::kAmount, NV_SLOT(stGrossSaleReply, szData2)},
                     {Data(3), eSlot::kAmount, NV_SLOT(stGrossSaleReply, szData3), 1,
                      kSubtotalWidth}})},
    // Day totals: a letter and the reduction asked.
    {.iCase = 33, .wCode = 0x090D, .pfnCase = iDayTotals, .pfnRead = ReadDayTotals},
    // Memory data block: the block's text.
    {.iCase = 34, .wCode = 0x090E,
     .words = Words({{1, 0x0000}, {2, 0x0001}, {3, 0x0002}, {4, 0x0003}}, kNoWord),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1),
     .pfnRead = ReadMemoryBlock},
    // DS key: data field 2 only.
    {.iCase = 35, .wCode = 0x0522, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(2), eSlot::kText, NV_SLOT(stDsKeyReply, acBlock)}})},
    // ISS discount; without a block the code alone.
    {.iCase = 36, .wCode = 0x0513, .words = Always(0x0000), .slots = Slots({kText1})},
    // Command log.
    {.iCase = 37, .wCode = 0x0230, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
     .pfnRead = ReadCommandLog},
    // Newer dump support: the fiscal-memory capacity as four digits.
    {.iCase = 38, .wCode = 0x0921, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock, .texts = Texts(1),
     .slots = Slots({kText1})},
    // Rounding flags.
    {.iCase = 39, .wCode = 0x0586, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kRefuse, .iNoBlockWord = kNeedsBlock,
     .slots = Slots({{Data(1), eSlot::kText, NV_SLOT(stRoundingReply, szData1)},
                     {Data(2), eSlot::kText, NV_SLOT(stRoundingReply, szData2)}})},
    // Automatic Z reduction.
    {.iCase = 40, .wCode = 0x0804, .words = Always(0x0000),
     .eWithoutBlock = eNoBlock::kWord, .iNoBlockWord = 0x0000,
     .slots = Slots({{Data(1), eSlot::kFlag32, NV_SLOT(stFlagReply, iFlag)}})},
};

}  // namespace

const stCaseRow* QueryCaseRow(int32_t iCase) {
  for (const stCaseRow& row : kQueryCases) {
    if (row.iCase == iCase) return &row;
  }
  return nullptr;
}

}  // namespace classic

int iExecObter(int32_t iCase, const stParamRef& params, stReplyArea& reply) {
  return classic::iRunTable(classic::kQueryCases, iCase, params, reply, 0,
                            classic::eResultRule::kLastFieldRead);
}

}  // namespace norvane
