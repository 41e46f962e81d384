// The classic information queries over the QRT/ECF set: one row per case, in case order. Most
// rows send the QRT/ECF information query (1A) with two fixed sub-codes; the QRT/ECF answer's
// fields (10 and on) take the places of the classic query's values in the order listed. A row
// marked with the classic reading reads the same field numbers as the classic query (from 6
// on) through the classic row itself. Every place is that of the classic record, written
// through the classic reader, never past the record's size.
#include "qrt/qrt_exec_informacoes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "frame/number_routines.h"
#include "link/classic_builder.h"
#include "link/link_api.h"
#include "qrt/qrt_builder.h"
#include "qrt/qrt_status.h"

namespace norvane {

namespace {

using classic::CReplyReader;
using classic::eSlot;
using classic::Slots;
using classic::stSlot;
using classic::stSlotList;

constexpr int kTypeText = 8;
constexpr int kRawWords = 5;
constexpr uint8_t kNoDataByte = 0xFF;

// When the data fields are copied.
enum class eCopy : uint8_t {
  kMoreThanNine,  // the reply has more than nine fields
  kMoreThanFive,  // more than five
  kAlways,        // whatever the count: the reading itself takes what is present
};

// The caller's text, sent last and without a separator after it.
enum class eText : uint8_t {
  kNone,
  kAlways,     // the block's text (a null text refuses the request)
  kWithBlock,  // the same, only when a block is given
};

struct stInfoRow;
using PfnOption = const char* (*)(const stParamRef& params);
using PfnRead = void (*)(const stParamRef& params, CReplyReader& reader);
using PfnCase = int (*)(const stInfoRow& row, const stParamRef& params, stReplyArea& reply);

struct stInfoRow {
  int32_t iCase = 0;
  const char* szCode = "1A";  // hexadecimal digits: the QRT/ECF code, or a classic command
  bool bCodeSeparator = false;
  PfnOption pfnOption = nullptr;  // hexadecimal digits of the option; null or none: no option
  bool bOptionSeparator = false;
  const char* aszFixed[3] = {};  // fixed parameters, each followed by a separator
  const char* szSecondForSelector2 = nullptr;  // in place of the second for selector 2
  eText eCallerText = eText::kNone;
  bool bLetterBlock = false;  // the block is stLetterTextParams, not stTextParams
  bool bNeedsBlock = false;   // without its block: 14, nothing sent
  bool bHead = true;          // the three words mapped from the reply head
  eCopy eWhen = eCopy::kMoreThanNine;
  stSlotList slots = {};         // QRT/ECF field numbers into the classic record's places
  bool bClassicReading = false;  // the classic row's reading, on the same field numbers
  PfnRead pfnRead = nullptr;     // the case's own reading, in place of slots
  PfnCase pfnCase = nullptr;     // the case's own steps (the block downloads)
};

// ---- Options ----

const char* Option00(const stParamRef&) { return "00"; }
const char* OptionSelector2(const stParamRef& params) {
  return classic::SelectorOf(params) == 2 ? "0001" : "0000";
}
const char* OptionSelector23(const stParamRef& params) {
  int32_t iSelector = classic::SelectorOf(params);
  return iSelector == 2 ? "0001" : iSelector == 3 ? "0002" : "0000";
}
// Without a block the request goes on with the fixed parameters right after the code.
const char* Option00WithBlock(const stParamRef& params) {
  return params.As<stTextParams>() != nullptr ? "00" : nullptr;
}
const char* OptionPrinterData(const stParamRef& params) {
  const stTextParams* pBlock = params.As<stTextParams>();
  if (pBlock == nullptr || pBlock->iSelector == 1 || pBlock->iSelector == 2) return "00";
  return nullptr;
}
const char* OptionOperator(const stParamRef& params) {
  return classic::SelectorOf(params) == 1 ? "0001" : "0000";
}
const char* OptionLogBlock(const stParamRef& params) {
  int32_t iSelector = classic::SelectorOf(params);
  return iSelector == 0 ? "0000" : iSelector == 1 ? "0001" : nullptr;
}
const char* OptionDayTotals(const stParamRef& params) {
  const stLetterTextParams* pBlock = params.As<stLetterTextParams>();
  return pBlock != nullptr && pBlock->cLetter == 'T' ? "0000" : "0001";
}

// ---- Request ----

bool bHasBlock(const stInfoRow& row, const stParamRef& params) {
  return row.bLetterBlock ? params.As<stLetterTextParams>() != nullptr
                          : params.As<stTextParams>() != nullptr;
}

const char* BlockText(const stInfoRow& row, const stParamRef& params) {
  if (row.bLetterBlock) {
    const stLetterTextParams* pBlock = params.As<stLetterTextParams>();
    return pBlock != nullptr ? pBlock->pszText : nullptr;
  }
  const stTextParams* pBlock = params.As<stTextParams>();
  return pBlock != nullptr ? pBlock->apszText[0] : nullptr;
}

int iAdd(const char* sz, int iType, bool bSeparator) {
  return iLinkAddField(sz, static_cast<int>(std::strlen(sz)), iType, bSeparator ? 1 : 0);
}

int iTransact() {
  int iResult = iLinkTransact();
  if (iResult != kLinkOk) return iResult;
  return iLinkGetLastError();
}

// Lays out the row's request and runs the transaction. A field the link refuses is the
// result, and nothing goes out.
int iSendRequest(const stInfoRow& row, const stParamRef& params) {
  const char* szText = nullptr;
  bool bText = row.eCallerText == eText::kAlways ||
               (row.eCallerText == eText::kWithBlock && bHasBlock(row, params));
  if (bText) {
    szText = BlockText(row, params);
    if (szText == nullptr) return kLinkNullData;
  }
  const char* szOption = row.pfnOption != nullptr ? row.pfnOption(params) : nullptr;
  LinkResetCommand();
  int iResult = iAdd(row.szCode, kFieldHex, row.bCodeSeparator);
  if (iResult == kLinkOk && szOption != nullptr) {
    iResult = iAdd(szOption, kFieldHex, row.bOptionSeparator);
  }
  for (int i = 0; i < 3 && iResult == kLinkOk && row.aszFixed[i] != nullptr; ++i) {
    const char* szFixed = row.aszFixed[i];
    if (i == 1 && row.szSecondForSelector2 != nullptr && classic::SelectorOf(params) == 2) {
      szFixed = row.szSecondForSelector2;
    }
    iResult = iAdd(szFixed, kFieldRaw, true);
  }
  if (iResult == kLinkOk && szText != nullptr) iResult = iAdd(szText, kFieldRaw, false);
  if (iResult != kLinkOk) {
    LinkResetCommand();
    return iResult;
  }
  return iTransact();
}

// The next block of the current answer, without a request.
int iNextBlock() {
  int iNext = iLinkReceiveNextBlock();
  if (iNext != kLinkOk) return iNext;
  return iLinkGetLastError();
}

// ---- Reply ----

template <class T>
void Put(CReplyReader& reader, size_t nOffset, const T& value) {
  size_t nSize = sizeof value;
  uint8_t* p = reader.At(nOffset, nSize);
  if (p != nullptr && nSize == sizeof value) std::memcpy(p, &value, sizeof value);
}

// nLength bytes into the place at nOffset of nSize bytes, cut to what it and the record hold
// (logged as a cut of field iField), and a zero after them when there is room. The bytes
// written, the zero left out. bTerminated keeps the last byte of the place for the zero.
size_t PutBytes(CReplyReader& reader, size_t nOffset, size_t nSize, const uint8_t* pData,
                size_t nLength, int iField, bool bTerminated) {
  uint8_t* pPlace = reader.At(nOffset, nSize);
  if (pPlace == nullptr) return 0;
  size_t nRoom = bTerminated ? nSize - 1 : nSize;
  size_t nCopy = std::min(nLength, nRoom);
  if (nCopy < nLength) qrt::LogFieldCut(iField, nLength, nCopy);
  if (nCopy > 0) std::memcpy(pPlace, pData, nCopy);
  if (nCopy < nSize) pPlace[nCopy] = 0;
  return nCopy;
}

void PutText(CReplyReader& reader, size_t nOffset, size_t nSize, const char* szText) {
  size_t n = nSize;
  uint8_t* pPlace = reader.At(nOffset, n);
  if (pPlace != nullptr) std::snprintf(reinterpret_cast<char*>(pPlace), n, "%s", szText);
}

// Reply fields 3 to 7 mapped into the record's three words. 0, or the failure of a head field
// the words cannot do without.
int iWordsFromHead(CReplyReader& reader) {
  uint16_t awWord[kRawWords] = {};
  int iFailure = qrt::iReadRawWords(awWord);
  stQrtHead head;
  head.wReplyType = awWord[0];
  head.wDetail = awWord[1];
  head.wThirdWord = awWord[2];
  head.wFourthWord = awWord[3];
  head.wStateFlags = awWord[4];
  QrtMapHead(head);
  stReply words;
  words.wPrinterStatus = head.wPrinterStatus;
  words.wFiscalStatus = head.wFiscalStatus;
  words.wReturnCode = head.wReturnCode;
  Put(reader, 0, words);
  return iFailure;
}

void ClearWords(stReplyArea& reply) {
  if (reply.bPresent()) std::memset(reply.pRecord, 0, sizeof(stReply));
}

// Field iField into a work buffer: its length, or -1 when it cannot be read.
int iReadField(CReplyReader& reader, int iField, uint8_t (&abField)[CSerialLink::kBufferSize]) {
  int iLength = 0;
  if (reader.iField(iField, kTypeText, abField, sizeof abField, &iLength) != kLinkOk) return -1;
  return iLength;
}

// ---- Readings of their own ----

// 5: the clock text's first 8 characters are the date, the next 6 the time; what follows
// them (the daylight-saving letter) has no place.
void ReadClock(const stParamRef&, CReplyReader& reader) {
  constexpr size_t kDate = 8, kTime = 6;
  uint8_t abField[CSerialLink::kBufferSize];
  int iLength = iReadField(reader, 10, abField);
  if (iLength < 0) return;
  size_t nLength = static_cast<size_t>(iLength);
  size_t nDate = std::min(nLength, kDate);
  size_t nTime = std::min(nLength - nDate, kTime);
  PutBytes(reader, offsetof(stClockReply, szDate), sizeof stClockReply::szDate, abField, nDate,
           10, true);
  PutBytes(reader, offsetof(stClockReply, szTime), sizeof stClockReply::szTime,
           abField + nDate, nTime, 10, true);
}

// 20: fields 6 to the reply's last, eight at most, into the eight places of the item.
constexpr stSlot kItemSlots[] = {
    {6, eSlot::kText, NV_SLOT(stItemInfoReply, szData1)},
    {7, eSlot::kText, NV_SLOT(stItemInfoReply, szData2)},
    {8, eSlot::kText, NV_SLOT(stItemInfoReply, szData3)},
    {9, eSlot::kText, NV_SLOT(stItemInfoReply, szData4)},
    {10, eSlot::kText, NV_SLOT(stItemInfoReply, szData5)},
    {11, eSlot::kText, NV_SLOT(stItemInfoReply, szData6)},
    {12, eSlot::kText, NV_SLOT(stItemInfoReply, szData7)},
    {13, eSlot::kText, NV_SLOT(stItemInfoReply, szData8)},
};
void ReadItem(const stParamRef&, CReplyReader& reader) {
  int iPresent = reader.Count() - kItemSlots[0].iField + 1;
  int iSlots = std::min(static_cast<int>(std::size(kItemSlots)), iPresent);
  for (int i = 0; i < iSlots; ++i) reader.Slot(kItemSlots[i]);
}

// 28: daylight saving is on only for a 15-character clock text whose 15th character is "V".
void ReadDaylightSaving(const stParamRef&, CReplyReader& reader) {
  constexpr int kClockWithFlag = 15;
  uint8_t abField[CSerialLink::kBufferSize];
  int iLength = iReadField(reader, 10, abField);
  if (iLength < 0) return;
  int32_t iFlag = iLength == kClockWithFlag && abField[kClockWithFlag - 1] == 'V' ? 1 : 0;
  Put(reader, offsetof(stFlagReply, iFlag), iFlag);
}

// 29: the first three characters of field 27.
void ReadFirmwareBuild(const stParamRef&, CReplyReader& reader) {
  uint8_t abField[CSerialLink::kBufferSize];
  if (iReadField(reader, 27, abField) < 0) return;
  size_t nSize = sizeof stFirmwareBuildReply::szBuild;
  if (uint8_t* pPlace = reader.At(offsetof(stFirmwareBuildReply, szBuild), nSize)) {
    std::snprintf(reinterpret_cast<char*>(pPlace), nSize, "%3.3s",
                  reinterpret_cast<const char*>(abField));
  }
}

// 37: the log, then the number of its bytes kept as three digits.
void ReadCommandLog(const stParamRef&, CReplyReader& reader) {
  uint8_t abField[CSerialLink::kBufferSize];
  int iLength = iReadField(reader, 10, abField);
  if (iLength < 0) return;
  size_t nKept = PutBytes(reader, offsetof(stCommandLogReply, szLog),
                          sizeof stCommandLogReply::szLog, abField,
                          static_cast<size_t>(iLength), 10, true);
  char szLength[8];
  std::snprintf(szLength, sizeof szLength, "%03d", static_cast<int>(nKept));
  PutText(reader, offsetof(stCommandLogReply, szLength), sizeof stCommandLogReply::szLength,
          szLength);
}

// 40: the flag is 0 whatever the printer answers (the printer's flag is not passed on, on purpose).
void ReadAutomaticReduction(const stParamRef&, CReplyReader& reader) {
  Put(reader, offsetof(stFlagReply, iFlag), int32_t{0});
}

// ---- The block downloads ----

constexpr char kFileInfoMarker[] = "<InformacoesSobreArquivo>";
constexpr size_t kFileInfoMarkerLength = sizeof kFileInfoMarker - 1;
constexpr uint16_t kNotFileInfo = 0x0211;
constexpr int32_t kLastBlockPosition = 999999;

int32_t NumberOf(const char* szText) {
  return szText != nullptr ? iTextToLong32(szText, nullptr, 10) : 0;
}

// 21: selector 1 with a text reading 0 asks for the first block, selector 1 with another text
// and selector 3 take the next, selector 2 ends the download; any other reads the last reply.
int iFirmwareBlock(const stInfoRow& row, const stParamRef& params, stReplyArea& reply) {
  const stTextParams* pBlock = params.As<stTextParams>();
  if (pBlock == nullptr) return kLinkNullData;
  const int32_t iSelector = pBlock->iSelector;
  if (iSelector == 2) {
    ClearWords(reply);
    return kLinkOk;
  }
  int iOutcome = kLinkOk;
  if (iSelector == 1) {
    if (pBlock->apszText[0] == nullptr) return kLinkNullData;
    iOutcome = NumberOf(pBlock->apszText[0]) == 0 ? iSendRequest(row, params) : iNextBlock();
  } else if (iSelector == 3) {
    iOutcome = iNextBlock();
  } else {
    iOutcome = iLinkGetLastError();
  }
  if (iOutcome != kLinkOk || !reply.bPresent()) return iOutcome;

  CReplyReader reader(reply, classic::eResultRule::kLinkOnly);
  int iHead = iWordsFromHead(reader);
  if (iHead != kLinkOk) return iHead;
  bool bFileInfo = false;
  if (reader.Count() > qrt::kHeadFields) {
    uint8_t abField[CSerialLink::kBufferSize];
    int iLength = iReadField(reader, qrt::kFieldBlock, abField);
    size_t nData = iLength > 0 ? static_cast<size_t>(iLength) - 1 : 0;  // the last byte is not data
    bFileInfo = nData >= kFileInfoMarkerLength &&
                std::memcmp(abField, kFileInfoMarker, kFileInfoMarkerLength) == 0;
    size_t nCopied = PutBytes(reader, offsetof(stFirmwareBlockReply, acData),
                              sizeof stFirmwareBlockReply::acData, abField, nData,
                              qrt::kFieldBlock, false);
    char szLength[16];
    std::snprintf(szLength, sizeof szLength, "%zu", nCopied);
    PutText(reader, offsetof(stFirmwareBlockReply, szLength),
            sizeof stFirmwareBlockReply::szLength, szLength);
  }
  if (iSelector == 3 && !bFileInfo) {
    Put(reader, offsetof(stReply, wReturnCode), kNotFileInfo);
  }
  return kLinkOk;
}

// 34: selector 1 asks for the first block, 2 and 4 take the next, 3 ends the download; any
// other reads the last reply.
int iMemoryBlock(const stInfoRow& row, const stParamRef& params, stReplyArea& reply) {
  const stTextParams* pBlock = params.As<stTextParams>();
  if (pBlock == nullptr) return kLinkNullData;
  const int32_t iSelector = pBlock->iSelector;
  if (iSelector == 3) {
    ClearWords(reply);
    return kLinkOk;
  }
  int iOutcome = kLinkOk;
  if (iSelector == 1) {
    iOutcome = iSendRequest(row, params);
  } else if (iSelector == 2 || iSelector == 4) {
    iOutcome = iNextBlock();
  } else {
    iOutcome = iLinkGetLastError();
  }
  if (iOutcome != kLinkOk || !reply.bPresent()) return iOutcome;

  CReplyReader reader(reply, classic::eResultRule::kLinkOnly);
  int iHead = iWordsFromHead(reader);
  if (iHead != kLinkOk) return iHead;
  Put(reader, offsetof(stMemoryBlockReply, cData2),
      bLinkHasMoreBlocks() ? kQrtMoreBlocks : kQrtLastBlock);
  uint8_t abField[CSerialLink::kBufferSize];
  int iLength = iReadField(reader, qrt::kFieldBlock, abField);
  size_t nCopied = 0;
  if (iLength <= 0) {
    size_t nArea = sizeof stMemoryBlockReply::acData;
    if (uint8_t* pArea = reader.At(offsetof(stMemoryBlockReply, acData), nArea)) {
      std::memset(pArea, kNoDataByte, nArea);
    }
  } else {
    nCopied = PutBytes(reader, offsetof(stMemoryBlockReply, acData),
                       sizeof stMemoryBlockReply::acData, abField,
                       static_cast<size_t>(iLength) - 1, qrt::kFieldBlock, false);
  }
  Put(reader, offsetof(stMemoryBlockReply, iByteCount), static_cast<int32_t>(nCopied));
  if (NumberOf(pBlock->apszText[0]) != kLastBlockPosition) {
    PutText(reader, offsetof(stMemoryBlockReply, szData3), sizeof stMemoryBlockReply::szData3,
            "0");
  }
  return kLinkOk;
}

// ---- The table ----

// Field 10 as text in the rest of the record.
constexpr stSlot kRest10{10, eSlot::kText, classic::kDataOffset, 0};
constexpr size_t kTotalSize = sizeof stTotalsReply::aszTotal[0];

constexpr stInfoRow kInfoCases[] = {
    // Tax-rate rows: fields 6 to 8, 9 to 11 and on, while a row begins below the count.
    {.iCase = 1, .pfnOption = OptionSelector2, .eWhen = eCopy::kAlways,
     .bClassicReading = true},
    // User data.
    {.iCase = 2, .pfnOption = Option00, .aszFixed = {"99", "15"},
     .slots = Slots({{10, eSlot::kText, NV_RUN(stUserDataReply, aszHeader)},
                     {15, eSlot::kText, NV_SLOT(stUserDataReply, szCnpj)},
                     {16, eSlot::kText, NV_SLOT(stUserDataReply, szIe)},
                     {17, eSlot::kText, NV_SLOT(stUserDataReply, szIm)},
                     {18, eSlot::kText, NV_SLOT(stUserDataReply, szEcfNumber)},
                     {19, eSlot::kText, NV_SLOT(stUserDataReply, szStoreNumber)},
                     {20, eSlot::kText, NV_SLOT(stUserDataReply, szData11)},
                     {21, eSlot::kText, NV_SLOT(stUserDataReply, szUserNumber)}})},
    // The fiscal day; three "S"/"N" flags.
    {.iCase = 3, .pfnOption = Option00, .aszFixed = {"99", "21"},
     .slots = Slots({{10, eSlot::kText, NV_SLOT(stDayDataReply, szOpeningDate)},
                     {11, eSlot::kText, NV_SLOT(stDayDataReply, szOpeningTime)},
                     {12, eSlot::kText, NV_SLOT(stDayDataReply, szData3)},
                     {13, eSlot::kText, NV_RUN(stDayDataReply, aszData4to10)},
                     {20, eSlot::kFlag8, NV_RUN(stDayDataReply, abFlag11to13)}})},
    {.iCase = 4, .pfnOption = OptionSelector2, .aszFixed = {"99", "12"},
     .bClassicReading = true},
    // Printer clock.
    {.iCase = 5, .pfnOption = Option00, .aszFixed = {"9", "00"}, .pfnRead = ReadClock},
    // Printer data.
    {.iCase = 6, .pfnOption = OptionPrinterData, .aszFixed = {"99", "01"},
     .slots = Slots({{10, eSlot::kText, NV_RUN(stPrinterDataReply, aszData1to5)},
                     {15, eSlot::kText, NV_SLOT(stPrinterDataReply, szVersion)},
                     {16, eSlot::kText, NV_SLOT(stPrinterDataReply, szData7)},
                     {17, eSlot::kText, NV_SLOT(stPrinterDataReply, szData8)},
                     {18, eSlot::kText, NV_SLOT(stPrinterDataReply, szData9)}})},
    // Operator setting: the classic command, the three words only.
    {.iCase = 7, .szCode = "0550", .bCodeSeparator = true, .pfnOption = OptionOperator,
     .bOptionSeparator = true, .eCallerText = eText::kAlways, .bNeedsBlock = true},
    {.iCase = 8, .pfnOption = Option00, .eCallerText = eText::kWithBlock,
     .bClassicReading = true},
    // Decimal places: quantity from field 22, price from 21.
    {.iCase = 9, .pfnOption = Option00, .aszFixed = {"15", "00"},
     .slots = Slots({{22, eSlot::kText, NV_SLOT(stDecimalsReply, szQuantity)},
                     {21, eSlot::kText, NV_SLOT(stDecimalsReply, szPrice)}})},
    // Currency symbol.
    {.iCase = 10, .pfnOption = Option00WithBlock, .aszFixed = {"15", "11"},
     .slots = Slots({kRest10})},
    // Printer state: fields 10 to 12 are the three words themselves.
    {.iCase = 11, .pfnOption = Option00, .aszFixed = {"16", "04"}, .bHead = false,
     .eWhen = eCopy::kAlways,
     .slots = Slots({{10, eSlot::kWord, NV_SLOT(stReply, wPrinterStatus)},
                     {11, eSlot::kWord, NV_SLOT(stReply, wFiscalStatus)},
                     {12, eSlot::kWord, NV_SLOT(stReply, wReturnCode)}})},
    {.iCase = 12, .pfnOption = Option00, .aszFixed = {"10", "01"}, .bNeedsBlock = true,
     .slots = Slots({{10, eSlot::kText, NV_SLOT(stOperatingTimesReply, szData1)},
                     {11, eSlot::kText, NV_SLOT(stOperatingTimesReply, szData2)}})},
    {.iCase = 13, .pfnOption = OptionSelector23, .bNeedsBlock = true, .bClassicReading = true},
    // Table entry: the entry number.
    {.iCase = 14, .pfnOption = OptionSelector23, .bOptionSeparator = true,
     .eCallerText = eText::kAlways, .bNeedsBlock = true, .bClassicReading = true},
    // Fiscal totals: field 12 has no place.
    {.iCase = 15, .pfnOption = Option00, .aszFixed = {"99", "06"}, .szSecondForSelector2 = "07",
     .bNeedsBlock = true,
     .slots = Slots({{10, eSlot::kText, offsetof(stTotalsReply, aszTotal), kTotalSize, 2},
                     {13, eSlot::kText, offsetof(stTotalsReply, aszTotal) + 2 * kTotalSize,
                      kTotalSize, 19}})},
    // Counters.
    {.iCase = 16, .pfnOption = Option00, .aszFixed = {"99", "08"}, .bNeedsBlock = true,
     .slots = Slots({{10, eSlot::kText, NV_RUN(stCountersReply, aszCounter)}})},
    // Operator, grand-total code word, last item number.
    {.iCase = 17, .pfnOption = Option00, .aszFixed = {"99", "17"}, .bNeedsBlock = true,
     .slots = Slots({kRest10})},
    {.iCase = 18, .pfnOption = Option00, .aszFixed = {"99", "18"}, .bNeedsBlock = true,
     .slots = Slots({kRest10})},
    {.iCase = 19, .pfnOption = Option00, .aszFixed = {"99", "03"}, .bNeedsBlock = true,
     .slots = Slots({kRest10})},
    // Item information: the classic command with the item number.
    {.iCase = 20, .szCode = "0904", .bCodeSeparator = true, .pfnOption = Option00,
     .bOptionSeparator = true, .eCallerText = eText::kAlways, .bNeedsBlock = true,
     .eWhen = eCopy::kAlways, .pfnRead = ReadItem},
    // Firmware data block.
    {.iCase = 21, .szCode = "66", .pfnOption = Option00, .pfnCase = iFirmwareBlock},
    {.iCase = 22, .pfnOption = Option00, .aszFixed = {"99", "10"}, .bNeedsBlock = true,
     .slots = Slots({{10, eSlot::kChar, NV_RUN(stStateFlagsReply, acData1to9)},
                     {19, eSlot::kText, NV_SLOT(stStateFlagsReply, szData10)}})},
    {.iCase = 23, .pfnOption = Option00, .aszFixed = {"99", "11"}, .bNeedsBlock = true,
     .slots = Slots({{10, eSlot::kText, NV_RUN(stStateDataReply, aszData1to2)},
                     {12, eSlot::kChar, NV_RUN(stStateDataReply, acData3to9)},
                     {19, eSlot::kText, NV_RUN(stStateDataReply, aszData10to11)},
                     {21, eSlot::kChar, NV_RUN(stStateDataReply, acData12to15)},
                     {25, eSlot::kText, NV_SLOT(stStateDataReply, szData16)}})},
    // Printed lines: field 25 has no place.
    {.iCase = 24, .pfnOption = Option00, .aszFixed = {"99", "12"}, .bNeedsBlock = true,
     .slots = Slots({{10, eSlot::kText, NV_RUN(stStatisticsReply, aszData1to8)},
                     {18, eSlot::kText, NV_SLOT(stStatisticsReply, szData9)},
                     {19, eSlot::kText, NV_RUN(stStatisticsReply, aszData10to15)},
                     {26, eSlot::kChar, NV_SLOT(stStatisticsReply, cData17)},
                     {27, eSlot::kText, NV_SLOT(stStatisticsReply, szData18)}})},
    // Characters per line.
    {.iCase = 25, .pfnOption = Option00, .aszFixed = {"99", "05"}, .bNeedsBlock = true,
     .slots = Slots({kRest10})},
    // Last document.
    {.iCase = 26, .pfnOption = Option00, .aszFixed = {"99", "09"}, .bNeedsBlock = true,
     .eWhen = eCopy::kAlways,
     .slots = Slots({{10, eSlot::kText, NV_SLOT(stLastDocumentReply, szKind)},
                     {11, eSlot::kText, NV_SLOT(stLastDocumentReply, szDate)},
                     {12, eSlot::kText, NV_SLOT(stLastDocumentReply, szTime)},
                     {13, eSlot::kText, NV_SLOT(stLastDocumentReply, szAmount)}})},
    // Paper cut.
    {.iCase = 27, .pfnOption = Option00WithBlock, .aszFixed = {"99", "20"},
     .slots = Slots({{10, eSlot::kFlag32, NV_SLOT(stFlagReply, iFlag)}})},
    // Daylight saving, from the clock text.
    {.iCase = 28, .pfnOption = Option00, .aszFixed = {"9", "00"},
     .pfnRead = ReadDaylightSaving},
    // Firmware build.
    {.iCase = 29, .pfnOption = Option00, .aszFixed = {"99", "12"},
     .pfnRead = ReadFirmwareBuild},
    // Printer log block: the classic command.
    {.iCase = 30, .szCode = "0221", .bCodeSeparator = true, .pfnOption = OptionLogBlock,
     .bNeedsBlock = true, .bClassicReading = true},
    {.iCase = 31, .pfnOption = Option00, .aszFixed = {"99", "01"}, .bClassicReading = true},
    // Gross sale.
    {.iCase = 32, .pfnOption = Option00, .aszFixed = {"99", "13"}, .bNeedsBlock = true,
     .slots = Slots({{10, eSlot::kText, NV_SLOT(stGrossSaleReply, szData1)},
                     {11, eSlot::kText, NV_SLOT(stGrossSaleReply, szData2)},
                     {12, eSlot::kText, NV_SLOT(stGrossSaleReply, szData3)}})},
    // Day totals: a letter and the reduction asked.
    {.iCase = 33, .pfnOption = OptionDayTotals, .bOptionSeparator = true,
     .eCallerText = eText::kAlways, .bLetterBlock = true, .bNeedsBlock = true,
     .eWhen = eCopy::kMoreThanFive, .bClassicReading = true},
    // Detail-tape block.
    {.iCase = 34, .szCode = "68", .pfnOption = Option00, .aszFixed = {"4", "", ""},
     .pfnCase = iMemoryBlock},
    // DS key.
    {.iCase = 35, .pfnOption = Option00, .aszFixed = {"20", "03"},
     .slots = Slots({{10, eSlot::kText, NV_SLOT(stDsKeyReply, acBlock)}})},
    // ISS discount.
    {.iCase = 36, .pfnOption = Option00WithBlock, .aszFixed = {"99", "16"},
     .slots = Slots({kRest10})},
    // Command log.
    {.iCase = 37, .pfnOption = Option00, .aszFixed = {"99", "14"}, .bNeedsBlock = true,
     .pfnRead = ReadCommandLog},
    {.iCase = 38, .pfnOption = Option00, .eCallerText = eText::kAlways, .bNeedsBlock = true,
     .bClassicReading = true},
    // Rounding flags.
    {.iCase = 39, .pfnOption = Option00, .aszFixed = {"99", "01"}, .bNeedsBlock = true,
     .bClassicReading = true},
    // Automatic Z reduction.
    {.iCase = 40, .pfnOption = Option00, .aszFixed = {"99", "00"},
     .pfnRead = ReadAutomaticReduction},
};
static_assert(std::size(kInfoCases) == 40);

// The classic query's own reading of the same field numbers.
void ReadAsClassic(int32_t iCase, const stParamRef& params, CReplyReader& reader) {
  const classic::stCaseRow* pRow = classic::QueryCaseRow(iCase);
  if (pRow == nullptr) return;
  if (pRow->pfnRead != nullptr) {
    pRow->pfnRead(*pRow, params, reader);
  } else {
    reader.Slots(pRow->slots, classic::eRead::kAlways);
  }
}

int iRunInfoRow(const stInfoRow& row, const stParamRef& params, stReplyArea& reply) {
  if (row.pfnCase != nullptr) return row.pfnCase(row, params, reply);
  if (row.bNeedsBlock && !bHasBlock(row, params)) return kLinkNullData;
  int iResult = iSendRequest(row, params);
  if (iResult != kLinkOk || !reply.bPresent()) return iResult;

  // The field reads do not change the result.
  CReplyReader reader(reply, classic::eResultRule::kLinkOnly);
  reader.LogCuts();
  if (row.bHead) {
    int iHead = iWordsFromHead(reader);
    if (iHead != kLinkOk) return iHead;
  }
  int iCount = reader.Count();
  if (row.eWhen == eCopy::kMoreThanNine && iCount <= qrt::kHeadFields) return kLinkOk;
  if (row.eWhen == eCopy::kMoreThanFive && iCount <= 5) return kLinkOk;
  if (row.bClassicReading) {
    ReadAsClassic(row.iCase, params, reader);
  } else if (row.pfnRead != nullptr) {
    row.pfnRead(params, reader);
  } else {
    reader.Slots(row.slots, classic::eRead::kAlways);
  }
  return kLinkOk;
}

}  // namespace

int iQrtExecInformacoes(int32_t iCase, const stParamRef& params, stReplyArea& reply) {
  for (const stInfoRow& row : kInfoCases) {
    if (row.iCase == iCase) return iRunInfoRow(row, params, reply);
  }
  return kLinkOk;
}

}  // namespace norvane
