// What every QRT/ECF command builder shares: the row of a command (code byte, option byte,
// field kinds, reply form), the request laid out on the printer link with every field checked,
// the reply head decoded and mapped to the classic words, and the reads of the command's own
// reply fields, each bounded by the record given to the command object. A group is a table of
// rows run by one runner; what the columns cannot say goes into a small function of the row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "link/classic_builder.h"
#include "link/command.h"
#include "qrt/qrt_records.h"

namespace norvane::qrt {

// Reply fields of the set.
inline constexpr int kFieldReplyType = 3;
inline constexpr int kFieldStateFlags = 7;
inline constexpr int kFieldBlock = 9;
inline constexpr int kFirstTextField = 10;
// A reply with more fields than this carries the command's own fields.
inline constexpr int kHeadFields = 9;

enum class eField : uint8_t {
  kText,    // zero-terminated text, sent byte for byte
  kNumber,  // decimal digits prepared with vIntToText (empty for a value below 0)
  kSized,   // iLength bytes, zeros included
  kHex,     // pairs of hexadecimal digits, one byte each (iLength digits, or up to the zero)
};

enum class eReply : uint8_t {
  kHeadOnly,  // the head
  kSlots,     // the head, then one text slot per field from 10 on
  kJoined,    // fields 10 to the last, joined by "|", into the data area of the full form
  kBlock,     // block reply: the block field into the data area, its length, more blocks
  kRawBlock,  // the raw block of 8/8: field 9 whatever the count, 0xFF without data
};

struct stFieldList {
  static constexpr int kMax = stQrtParams::kMaxFields;
  eField aKind[kMax] = {};
  int iCount = 0;
};
constexpr stFieldList Fields(std::initializer_list<eField> kinds) {
  stFieldList list;
  for (eField kind : kinds) list.aKind[list.iCount++] = kind;
  return list;
}

// Capacities of consecutive text slots after the head, terminator included.
struct stSlotSizes {
  static constexpr int kMax = 16;
  size_t anSize[kMax] = {};
  int iCount = 0;
};
constexpr stSlotSizes SlotSizes(std::initializer_list<size_t> sizes) {
  stSlotSizes list;
  for (size_t n : sizes) list.anSize[list.iCount++] = n;
  return list;
}

struct stRow;
using PfnCase = int (*)(const stRow& row, const stParamRef& params, stReplyArea& reply);
using PfnRead = int (*)(const stRow& row, const stParamRef& params, classic::CReplyReader& reader);

struct stRow {
  int32_t iCode = 0;     // the command's code within its group
  uint8_t bCode = 0;     // the code byte on the wire
  uint8_t bOption = 0;   // the option byte
  stFieldList fields = {};
  eReply eForm = eReply::kHeadOnly;
  stSlotSizes slots = {};            // eReply::kSlots
  int iBlockField = kFieldBlock;     // eReply::kBlock: the field copied into the data area
  bool bRecordRequired = false;      // no record: 14 and nothing sent
  PfnRead pfnRead = nullptr;  // the row's own reading of its fields, in place of eForm's
  PfnCase pfnCase = nullptr;  // the row's own builder, for what the columns cannot say
};

// A code range of a group: a code outside it is not run (iOutside, nothing sent).
struct stCodeRange {
  int32_t iFirst;
  int32_t iLast;
  int iOutside;
};

// The executor of a group: iOutside for a code outside the range; the row of the code; 1,
// nothing sent, for a code in the range whose builder the table does not have.
int iRunGroup(const stCodeRange& range, std::span<const stRow> rows, int32_t iCode,
              const stParamRef& params, stReplyArea& reply);
// One row as its columns say (or its own function).
int iRunRow(const stRow& row, const stParamRef& params, stReplyArea& reply);

// Whether the area holds at least the head; a smaller record counts as none.
inline bool bHasHead(const stReplyArea& reply) {
  return reply.pRecord != nullptr && reply.nSize >= sizeof(stQrtHead);
}

// ---- Steps a row's own function may take ----

// Lays out code, option and the row's fields from params (stQrtParams) and runs the
// transaction. A field the link refuses (9, 10, 14), or a missing parameter record, is the
// result and nothing is sent. Else the transaction's result, else the exchange's outcome.
int iSend(const stRow& row, const stParamRef& params);
// The same with the fields given here.
int iSendFields(uint8_t bCode, uint8_t bOption, std::span<const eField> kinds,
                std::span<const stQrtField> fields);
// Block commands: a nonzero first-request flag sends the command, 0 takes the next block of
// the same answer from the link. The outcome.
int iSendOrNextBlock(const stRow& row, const stParamRef& params, bool bFirstRequest);
// Fields 3 to 7 of the reply as the five raw words. 0, or the failure of a field the head
// cannot do without (missing, or a binary word shorter than two bytes); a field 6 or 7 that is
// not decimal reads as 0 and is no failure.
int iReadRawWords(uint16_t awWord[5]);
// The head into the record and the three classic words mapped from it.
int iReadHead(stReplyArea& reply);
// Field iField into nCapacity bytes at pDest: cut to fit (and logged) without a terminator
// when bTerminate is false. *pnLength gets the bytes copied, *pnField the field's own length.
int iReadBytes(classic::CReplyReader& reader, int iField, uint8_t* pDest, size_t nCapacity,
               bool bTerminate, size_t* pnLength, size_t* pnField = nullptr);
// Fields 10 to the last joined by "|" into the data area of the full form. With bHexWords each
// field is read as a decimal 16-bit number and written as four hexadecimal digits ("0000" for
// a field that is not decimal). The outcome of the last field read.
int iReadJoined(classic::CReplyReader& reader, bool bHexWords);
// The row's text slots from field 10 on, each cut to its size; the outcome of the last read.
int iReadSlots(const stRow& row, classic::CReplyReader& reader);
// 1/5 and 2/10: the row's slots (fields 10 to 12), then the further fields four at a time
// into the four lists of stQrtClosingReply. The outcome of the last read.
int iReadClosingLists(const stRow& row, const stParamRef& params, classic::CReplyReader& reader);
// Logs a reply field cut to the room it had.
void LogFieldCut(int iField, size_t nField, size_t nKept);
// The first-request flag of the record; false without one.
bool bFirstRequestOf(const stParamRef& params);

}  // namespace norvane::qrt
