// Reply records of the classic commands. Every record begins with the three words of the
// reply (stReply); the data slots follow, packed, in the order the builders fill them. A text
// slot receives its field cut to the slot, zero-terminated. "Data field n" is reply field n + 5.
//
// A builder writes only inside the record it is given (pointer and size): a slot that lies
// beyond a smaller record is not written. Where a builder fills a slot with "the rest of the
// record", a larger record simply takes a longer text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/status.h"
#include "frame/text_formats.h"

namespace norvane {

// The three words of every reply: printer status word (reply field 1), fiscal status word
// (field 2) and the command's return code (field 4), 0 when the command was carried out.
using stReply = stReplyWords;

inline constexpr uint16_t kReturnInvalidFrame = 0x0201;

#pragma pack(push, 1)

// ---- Shapes several groups share ----

// One text, data field 1, in the rest of the record (for example 1/2, 1/12, 2/17, 6/17,
// 7/1, 10/6: the item number, a total, the operator, the new table entry, MICR characters).
struct stTextReply {
  stReply words;
  char szText[256];
};

// A 32-bit flag: 1 when data field 1 begins with "S" (1/18 drawer, 6/27, 6/28, 6/40).
struct stFlagReply {
  stReply words;
  int32_t iFlag;
};

// ---- Group 1 ----

// 1/4 (0A06), closing the ticket.
struct stCloseTicketReply {
  stReply words;
  char szData1[16];
  char szData2[32];
  char szData3[64];  // the rest of the record
};

// 1/7 to 1/10 and 1/14 (0A18), cancellations: data field 1 as a number.
struct stCancelReply {
  stReply words;
  uint16_t wNumber;
};

// 1/11 (0A0C): data fields 1 to 5.
struct stTicketTextsReply {
  stReply words;
  char aszData[5][24];
};

// 1/19 (0A0A), the open fiscal ticket: data fields 1 to 11 (meaning with the document state).
struct stTicketInfoReply {
  stReply words;
  char szData1[8];
  char szData2[14];  // the subtotal
  char szData3[14];
  char szData4[5];
  char szData5[5];
  char szData6[5];
  char szData7[8];
  char szData8[4];
  char szData9[4];
  char szData10[4];
  char szData11[4];  // the rest of the record
};

// ---- Groups 2 and 4 ----

// 2/5 (0E1A), non-fiscal payment.
struct stVoucherPaymentReply {
  stReply words;
  char szData1[32];
  char szData2[64];  // the rest of the record
};

// 2/19 (0E0B), the open non-fiscal document: data fields 1 to 9.
struct stVoucherInfoReply {
  stReply words;
  char szData1[8];
  char szData2[14];
  char szData3[14];
  char szData4[5];
  char szData5[5];
  char szData6[5];
  char szData7[4];
  char szData8[4];
  char szData9[4];  // the rest of the record
};

// ---- Group 3 ----

// 3/1 (0802), X reading returned in blocks. Each reply's lines are appended to szText.
struct stReportReply {
  stReply words;
  char szData1[5];
  char szText[10240];
  int32_t iMoreBlocks;
};
static_assert(sizeof(stReportReply) == 10255);

// 3/3 (0910), fiscal-memory reading returned in blocks; lines appended to szText.
struct stMemoryReadingReply {
  stReply words;
  char szText[36863];
  int32_t iMoreBlocks;
};
static_assert(sizeof(stMemoryReadingReply) == 36873);

// 3/4 (0911), binary fiscal-memory record. wLength is what the printer declares; abData holds
// only the bytes that came, so a reader bounds the length by sizeof abData.
struct stBinaryMemoryReply {
  stReply words;
  uint16_t wFirst;
  int32_t iThird;
  uint16_t wSecond;
  uint8_t abSpare[2];
  uint16_t wLength;
  uint8_t abData[36863];
};
static_assert(sizeof(stBinaryMemoryReply) == 36881);

// 3/5, 3/6, 3/8, 3/9 (0940 to 0943), one detail-tape block. wLength as for stBinaryMemoryReply.
template <size_t nData>
struct stDetailTapeReplyOf {
  stReply words;
  int32_t iMoreBlocks;
  uint16_t wLength;
  uint8_t abSpare[2];
  uint8_t abData[nData];
};
using stDetailTapeReply = stDetailTapeReplyOf<36863>;    // 3/5, 3/9
using stDetailTapeDayReply = stDetailTapeReplyOf<4513>;  // 3/6, 3/8
static_assert(sizeof(stDetailTapeReply) == 36877);
static_assert(sizeof(stDetailTapeDayReply) == 4527);

// ---- Group 6 ----

// 6/1 (0542), tax-rate rows; they end at the first empty code.
inline constexpr int kTaxRateRows = 49;
struct stTaxRatesReply {
  stReply words;
  stTaxRateRow rows[kTaxRateRows];
};

// 6/2 (0507), user data.
struct stUserDataReply {
  stReply words;
  char aszHeader[5][64];  // data fields 1 to 4: header lines; 5 not used
  char szCnpj[32];        // 6
  char szIe[21];          // 7
  char szIm[21];          // 8
  char szEcfNumber[8];    // 9
  char szStoreNumber[8];  // 10
  char szData11[16];
  char szUserNumber[2];   // 12
};
static_assert(sizeof(stUserDataReply) == 434);

// 6/3 (080A), the fiscal day.
struct stDayDataReply {
  stReply words;
  char szOpeningDate[16];  // data field 1, DDMMYYYY
  char szOpeningTime[8];   // 2, HHMMSS
  char szData3[16];
  char aszData4to10[7][8];
  uint8_t abFlag11to13[3];  // 1 when the field begins with "S"
};

// 6/4 (020A), firmware information (sent by no operation).
struct stFirmwareInfoReply {
  stReply words;
  char szData1[36863];
  char szData2[8];
  char szData3[4];
  char szData4[4];
  char szData5[8];
  char szData6[4];
  char szData7[36863];
  char aszData8to10[3][16];
  char szData11[4];
  char szData12[64];
};

// 6/5 (0502), the printer clock.
struct stClockReply {
  stReply words;
  char szDate[16];  // DDMMYYYY
  char szTime[16];  // HHMMSS
};

// 6/6 (0402), printer data.
struct stPrinterDataReply {
  stReply words;
  char aszData1to5[5][24];  // 1 the serial number, 4 the model name
  char szVersion[16];       // 6, the firmware version text
  char szData7[8];
  char szData8[8];
  char szData9[16];
};
static_assert(sizeof(stPrinterDataReply) == 174);

// 6/9 (0585), decimal places.
struct stDecimalsReply {
  stReply words;
  char szQuantity[4];
  char szPrice[4];
};

// 6/12 (080C), operating times.
struct stOperatingTimesReply {
  stReply words;
  char szData1[16];
  char szData2[16];
};

// 6/14 (0902), one table entry: four fields of a payment form, three of a non-fiscal
// totaliser, two of a managerial report.
struct stTableEntryReply {
  stReply words;
  char aszField[4][24];
};

// 6/15 (0906), fiscal totals.
struct stTotalsReply {
  stReply words;
  char aszTotal[21][24];  // data fields 1 to 21
};
static_assert(sizeof(stTotalsReply) == 510);

// 6/16 (0907), the fourteen counters.
struct stCountersReply {
  stReply words;
  char aszCounter[14][8];
};
static_assert(sizeof(stCountersReply) == 118);

// 6/20 (0904), one item.
struct stItemInfoReply {
  stReply words;
  char szData1[32];
  char szData2[16];
  char szData3[8];
  char szData4[16];
  char szData5[8];
  char szData6[16];
  char szData7[16];
  char szData8[16];
};

// 6/21 (0220), firmware data: with two data fields the length text comes first.
struct stFirmwareBlockReply {
  stReply words;
  char acData[36863];
  char szLength[16];
};
static_assert(sizeof(stFirmwareBlockReply) == 36885);

// 6/22 (0909), sent by no operation.
struct stStateFlagsReply {
  stReply words;
  char acData1to9[9];
  char szData10[64];
};

// 6/23 (090A), sent by no operation.
struct stStateDataReply {
  stReply words;
  char aszData1to2[2][4];
  char acData3to9[7];
  char aszData10to11[2][4];
  char acData12to15[4];
  char szData16[64];
};

// 6/24 (090B), printer statistics. Data field 9 lies after 15; 16 is not read.
struct stStatisticsReply {
  stReply words;
  char aszData1to8[8][16];
  char aszData10to15[6][16];
  char szData9[16];
  char cData17;
  char szData18[16];  // the firmware build
};

// 6/26 (0908), the last document.
struct stLastDocumentReply {
  stReply words;
  char szKind[4];
  char szDate[16];  // DDMMYYYY
  char szTime[16];  // HHMMSS
  char szAmount[32];
};

// 6/29 (090B), the firmware build: three characters.
struct stFirmwareBuildReply {
  stReply words;
  char szBuild[4];
};

// 6/30 (0221), one block of the printer log.
struct stLogBlockReply {
  stReply words;
  char cMore;  // first character of data field 2: "S" when more blocks follow
  char szBlock[1025];
};

// 6/31 (0810).
struct stIntegerReply {
  stReply words;
  int32_t iValue;
};

// 6/32 (090C), gross sale.
struct stGrossSaleReply {
  stReply words;
  char szData1[15];
  char szData2[15];
  char szData3[16];
};

// 6/33 (090D), day totals of one reduction.
inline constexpr int kDayTotalPairs = 18;
struct stDayTotalsReply {
  stReply words;
  char szData1[5];
  char szData2[7];
  char szData3[7];
  char szData4[15];
  char aszData5to22[18][14];
  char szData23[9];
  char szData24[7];
  char szData25[18];
  char aszCode[kDayTotalPairs][5];
  char aszTotal[kDayTotalPairs][14];
};
static_assert(sizeof(stDayTotalsReply) == 668);

// 6/34 (090E), a memory data block: the data, the position text (seven characters), the
// continuation character and the number of data bytes received.
struct stMemoryBlockReply {
  stReply words;
  char acData[36863];
  char szData3[8];
  char cData2;
  int32_t iByteCount;
};

// 6/35 (0522), the DS-key block (528 bytes) in data field 2.
struct stDsKeyReply {
  stReply words;
  char acBlock[530];
};

// 6/37 (0230), the command log and its length as three digits.
struct stCommandLogReply {
  stReply words;
  char szLog[271];
  char szLength[4];
};

// 6/39 (0586), rounding flags.
struct stRoundingReply {
  stReply words;
  char szData1[2];
  char szData2[2];
};

// ---- Group 7 ----

// 7/7 (0511): 1 when data field 1 begins with "S".
struct stFlagByteReply {
  stReply words;
  uint8_t bFlag;
};

// 7/22 (0521), DS-key setting.
struct stDsKeySetReply {
  stReply words;
  char szData1[33];
  char szData2[21];
  char szData3[21];
  char szData4[11];
  char szData5[9];
};

// 7/25 (0505), fiscalization confirmed.
struct stFiscalizeReply {
  stReply words;
  char szData1[33];
  char szData2[21];
  char szData3[21];
  char szData4[11];
  char szData5[9];
  char szData6[9];
};

// ---- Group 10 ----

// 10/17 (EE21): data field 1 at the start of the data area, data field 2 21 bytes on.
struct stSlipDataReply {
  stReply words;
  char szData1[21];
  char szData2[64];
};

// ---- Group 12 ----

// 12/1, 12/5, 12/7, 12/9: single bytes at fixed offsets of a 36-byte record (12/1: offsets
// 6, 7, 8, 10, 12, 15, 18, 21, 24, 28, 32; the others from offset 6 on).
struct stScannerReply {
  stReply words;
  uint8_t abData[30];
};
static_assert(sizeof(stScannerReply) == 36);

// 12/2: one image block.
inline constexpr size_t kScannerImageMax = 2048;
struct stScannerImageReply {
  stReply words;
  uint8_t abImage[kScannerImageMax];
  int32_t iLength;
  uint8_t bFlag;
};
static_assert(sizeof(stScannerImageReply) == 2059);

#pragma pack(pop)

// ---- Group 13 ----

// 13/4: the reply's data fields are appended to the caller's text, each followed by "|" (an
// empty field as one blank). The text never grows past nCapacity bytes with its terminator;
// the exported functions document kCommandLineReplyMax.
inline constexpr size_t kCommandLineReplyMax = 8192;
struct stCommandLineReply {
  stReply words;
  char* pszText = nullptr;
  size_t nCapacity = 0;
};

}  // namespace norvane
