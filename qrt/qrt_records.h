// Reply and parameter records of the newer command set (QRT/ECF), in natural layout. Every
// reply record begins with the eight-word head: five words read from the reply and the three
// classic words mapped from them. The per-command records add text slots (fields 10 and on,
// each cut to its slot and zero-terminated); the full form adds the data area of the block
// commands and of the information query.
#pragma once

#include <cstddef>
#include <cstdint>

#include "link/classic_params.h"

namespace norvane {

struct stQrtHead {
  uint16_t wReplyType = 0;   // field 3
  uint16_t wDetail = 0;      // field 4
  uint16_t wThirdWord = 0;   // field 5: kept, never interpreted
  uint16_t wFourthWord = 0;  // field 6: high byte of the return code of reply type 16
  uint16_t wStateFlags = 0;  // field 7
  // The classic words, mapped from the five above.
  uint16_t wPrinterStatus = 0;
  uint16_t wFiscalStatus = 0;
  uint16_t wReturnCode = 0;
};
static_assert(sizeof(stQrtHead) == 16);

inline constexpr size_t kQrtDataSize = 36863;
inline constexpr char kQrtMoreBlocks = 'S';
inline constexpr char kQrtLastBlock = 'N';

// The full form: block commands and the information query.
struct stQrtReply {
  stQrtHead head;
  uint8_t abData[kQrtDataSize] = {};
  char cMoreBlocks = 0;      // 'S' while a further block waits, 'N' after the last
  int32_t iDataLength = 0;  // bytes of the last block in abData
};
static_assert(offsetof(stQrtReply, cMoreBlocks) == 16 + kQrtDataSize);
static_assert(offsetof(stQrtReply, iDataLength) == 16 + kQrtDataSize + 1);

// 8/6, the version of the command set: fields 10 and 11.
struct stQrtVersionReply {
  stQrtHead head;
  char szVersion[5] = {};
  char szBuild[3] = {};
};

// Per-command replies of groups 1, 2 and 3: the head, then one text slot per reply field from
// 10 on, each cut to its size and zero-terminated.
// 1/1, 2/4, 2/8 and 2/12 (2/3 fills the first three slots).
struct stQrtDocumentReply {
  stQrtHead head;
  char szField10[10] = {};
  char szField11[16] = {};
  char szField12[15] = {};
  char szField13[21] = {};
};
// 1/2 and 1/14.
struct stQrtItemReply {
  stQrtHead head;
  char szField10[4] = {};
  char szField11[9] = {};
  char szField12[14] = {};
};
// 1/3, 1/4, 1/9 and 1/10 (one slot); 1/7, 1/8 and 1/12 (two).
struct stQrtAmountReply {
  stQrtHead head;
  char szField10[14] = {};
  char szField11[14] = {};
};
// 1/5 and 2/10: three slots, then four lists of the reply's further fields taken four at a
// time, each entry followed by "|".
struct stQrtClosingReply {
  stQrtHead head;
  char szField10[10] = {};
  char szField11[16] = {};
  char szField12[15] = {};
  char szList1[41] = {};
  char szList2[41] = {};
  char szList3[261] = {};
  char szList4[41] = {};
};
static_assert(offsetof(stQrtClosingReply, szList4) + 41 == 441);
// 2/1 (seven slots) and 2/5 (the first six).
struct stQrtVoucherReply {
  stQrtHead head;
  char szField10[10] = {};
  char szField11[16] = {};
  char szField12[15] = {};
  char szField13[21] = {};
  char szField14[3] = {};
  char szField15[3] = {};
  char szField16[3] = {};
};
// 2/9.
struct stQrtNonFiscalItemReply {
  stQrtHead head;
  char szField10[4] = {};
  char szField11[14] = {};
};
// 2/11.
struct stQrtPaymentCancelReply {
  stQrtHead head;
  char szField10[10] = {};
  char szField11[16] = {};
  char szField12[15] = {};
  char szField13[21] = {};
  char szField14[41] = {};
  char szField15[41] = {};
  char szField16[261] = {};
  char szField17[41] = {};
};
static_assert(sizeof(stQrtPaymentCancelReply) == 462);
// 3/2.
struct stQrtReductionReply {
  stQrtHead head;
  char szField10[9] = {};
};

// The raw command line 6/4: the caller's destination text and its capacity (terminator
// included), the head, and the more-blocks character. The destination receives the five raw
// words as "%d|" each, then the bytes of reply field 9, cut to fit.
struct stQrtRawReply {
  char* pszDest = nullptr;
  size_t nDestSize = 0;
  stQrtHead head;
  char cMoreBlocks = 0;
};

// The compact download variant: the five raw words only, a smaller data area and a 32-bit flag.
inline constexpr size_t kQrtCompactDataSize = 5120;
struct stQrtCompactReply {
  uint16_t awWord[5] = {};  // fields 3 to 7
  uint8_t abData[kQrtCompactDataSize] = {};
  int32_t iDataLength = 0;
  int32_t iMoreBlocks = 0;  // 1 while a further block waits
};

// The pieces of a text cut at a separator (iSplitArgs).
struct stQrtSplitTable {
  static constexpr int kSlots = 101;
  static constexpr size_t kSlotSize = 33;  // 32 characters and the terminator
  char aszPiece[kSlots][kSlotSize] = {};
  int32_t iCount = 0;
};

// One request field: a zero-terminated text, or iLength bytes that may hold zeros (the kinds
// sent with an explicit length). Every field a command sends must be set: an empty field is
// an empty text, never a null pointer.
struct stQrtField {
  const char* pszText = nullptr;
  int32_t iLength = 0;
};

// The parameter record of a QRT/ECF command: its fields in payload order and, for the block
// commands, the first-request flag (nonzero sends the command, 0 takes the next block of the
// same answer).
struct stQrtParams {
  static constexpr eParamKind kKind = eParamKind::kQrtFields;
  static constexpr int kMaxFields = 32;
  uint8_t bFirstRequest = 0;
  stQrtField aField[kMaxFields] = {};
};

// The compact download variant's record: a 32-bit flag and the range kind, start and end.
struct stQrtCompactParams {
  static constexpr eParamKind kKind = eParamKind::kQrtCompact;
  int32_t iFirstRequest = 0;
  const char* pszKind = nullptr;
  const char* pszStart = nullptr;
  const char* pszEnd = nullptr;
};

}  // namespace norvane
