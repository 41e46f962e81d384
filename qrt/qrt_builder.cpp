/*
 * Runs printer commands described by table rows: a row gives the command's code, the kinds of its
 * fields and the form of its reply. iRunGroup finds the row for a code and iRunRow carries it out,
 * sending the request or fetching the next block, then reading the head words and the remaining
 * fields into the caller's record. The link calls take no handle and work on the link's own
 * current command and reply, so a reply has to be read before another request is made. Fields too
 * long for their place are cut to fit and logged.
 */
#include "qrt/qrt_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frame/library_log.h"
#include "link/link_api.h"
#include "qrt/qrt_status.h"

namespace norvane::qrt {

namespace {

// Reply field conversions of the link.
constexpr int kTypeWord = 2;
constexpr int kTypeText = 8;

constexpr int kFieldFourthWord = 6;
constexpr int kRawWords = 5;
constexpr char kJoinBar = '|';
constexpr uint8_t kNoDataByte = 0xFF;

// Writes a value at an offset of the record when the record holds all of it.
template <class T>
void Put(classic::CReplyReader& reader, size_t nOffset, const T& value) {
  // At may lower nSize to what the record still holds; the comparison afterwards keeps a value
  // from being written in part.
  size_t nSize = sizeof value;
  uint8_t* p = reader.At(nOffset, nSize);
  if (p != nullptr && nSize == sizeof value) std::memcpy(p, &value, sizeof value);
}

// Only the five words as received are set here. The status and return code fields are filled by
// QrtMapHead, which the callers run next.
stQrtHead HeadOf(const uint16_t awWord[kRawWords]) {
  stQrtHead head;
  head.wReplyType = awWord[0];
  head.wDetail = awWord[1];
  head.wThirdWord = awWord[2];
  head.wFourthWord = awWord[3];
  head.wStateFlags = awWord[4];
  return head;
}

char MoreBlocksChar() { return bLinkHasMoreBlocks() ? kQrtMoreBlocks : kQrtLastBlock; }

// The block field into the data area of the full form, its last byte dropped; the length and
// the more-blocks character with it. Reads through a reader whose outcome is not counted.
void ReadBlock(stReplyArea& reply, int iField) {
  classic::CReplyReader reader(reply, classic::eResultRule::kLinkOnly);
  size_t nArea = kQrtDataSize;
  uint8_t* pArea = reader.At(offsetof(stQrtReply, abData), nArea);
  uint8_t abField[CSerialLink::kBufferSize];
  int iLength = 0;
  // A field that cannot be read counts as empty: the length becomes 0 and the record still gets
  // its more-blocks character.
  if (reader.iField(iField, kTypeText, abField, sizeof abField, &iLength) != kLinkOk) iLength = 0;
  size_t nLength = static_cast<size_t>(iLength);
  // With room for all of it, a field of 100 bytes gives 99 bytes of data, a zero at abData[99] and
  // a stored length of 99.
  if (nLength > 0) --nLength;  // the printer's last byte is not data
  size_t nCopy = pArea != nullptr ? std::min(nLength, nArea) : 0;
  if (nCopy < nLength) LogFieldCut(iField, nLength, nCopy);
  if (nCopy > 0) std::memcpy(pArea, abField, nCopy);
  if (pArea != nullptr && nCopy < nArea) pArea[nCopy] = 0;  // in place of the dropped byte
  Put(reader, offsetof(stQrtReply, iDataLength), static_cast<int32_t>(nCopy));
  Put(reader, offsetof(stQrtReply, cMoreBlocks), MoreBlocksChar());
}

// 8/8: the three classic words only, the more-blocks character at once, then field 9
// whatever the count; no data fills the whole area with 0xFF.
int iReadRawBlock(stReplyArea& reply) {
  uint16_t awWord[kRawWords] = {};
  // A word that fails does not stop the block. The outcome is kept and returned at the end, after
  // the data area has been filled.
  int iHead = iReadRawWords(awWord);
  stQrtHead work = HeadOf(awWord);
  QrtMapHead(work);
  classic::CReplyReader reader(reply, classic::eResultRule::kLinkOnly);
  Put(reader, offsetof(stQrtHead, wPrinterStatus), work.wPrinterStatus);
  Put(reader, offsetof(stQrtHead, wFiscalStatus), work.wFiscalStatus);
  Put(reader, offsetof(stQrtHead, wReturnCode), work.wReturnCode);
  Put(reader, offsetof(stQrtReply, cMoreBlocks), MoreBlocksChar());

  size_t nArea = kQrtDataSize;
  uint8_t* pArea = reader.At(offsetof(stQrtReply, abData), nArea);
  uint8_t abField[CSerialLink::kBufferSize];
  int iLength = 0;
  if (reader.iField(kFieldBlock, kTypeText, abField, sizeof abField, &iLength) != kLinkOk) {
    iLength = 0;
  }
  size_t nCopy = 0;
  // A field of one byte is not the same as no data: only its last byte is dropped, so the area
  // gets a zero at its start and no 0xFF fill. Both cases store a length of 0.
  if (iLength > 0) {
    size_t nLength = static_cast<size_t>(iLength) - 1;
    nCopy = pArea != nullptr ? std::min(nLength, nArea) : 0;
    if (nCopy < nLength) LogFieldCut(kFieldBlock, nLength, nCopy);
    if (nCopy > 0) std::memcpy(pArea, abField, nCopy);
    if (pArea != nullptr && nCopy < nArea) pArea[nCopy] = 0;  // in place of the dropped byte
  } else if (pArea != nullptr) {
    std::memset(pArea, kNoDataByte, nArea);
  }
  Put(reader, offsetof(stQrtReply, iDataLength), static_cast<int32_t>(nCopy));
  return iHead;
}

}  // namespace

void LogFieldCut(int iField, size_t nField, size_t nKept) {
  LibraryLogf("Campo %d da resposta cortado em %zu dos seus %zu bytes", iField, nKept, nField);
}

// Slots follow the head back to back, one for each text field in reply order. A record that ends
// early ends the reading without an error of its own, and a slot cut by the record's end takes
// what fits.
int iReadSlots(const stRow& row, classic::CReplyReader& reader) {
  size_t nOffset = sizeof(stQrtHead);
  for (int i = 0; i < row.slots.iCount; ++i) {
    size_t nSize = row.slots.anSize[i];
    uint8_t* pSlot = reader.At(nOffset, nSize);
    if (pSlot == nullptr) break;
    size_t nLength = 0;
    iReadBytes(reader, kFirstTextField + i, pSlot, nSize, true, &nLength);
    // Advances by the declared size, not by nSize, which At may have lowered, nor by the bytes
    // copied. With slots of 5 and 10 bytes the second starts 5 bytes after the first even when the
    // first field holds 2.
    nOffset += row.slots.anSize[i];
  }
  return reader.Result();
}

// The closing commands' lists: entry widths and where each list lies in stQrtClosingReply.
constexpr int kFirstListField = 13;
// Also the number of fields in a group: each group of the reply carries one entry for each list.
constexpr int kLists = 4;
// Widths without bar or terminator. iReadClosingLists reads entries into 16-byte buffers with one
// byte added for the terminator, so a width here must not go above 15.
constexpr size_t kEntryWidth[kLists] = {3, 3, 14, 3};
constexpr size_t kListOffset[kLists] = {
    offsetof(stQrtClosingReply, szList1), offsetof(stQrtClosingReply, szList2),
    offsetof(stQrtClosingReply, szList3), offsetof(stQrtClosingReply, szList4)};
constexpr size_t kListSize[kLists] = {
    sizeof(stQrtClosingReply::szList1), sizeof(stQrtClosingReply::szList2),
    sizeof(stQrtClosingReply::szList3), sizeof(stQrtClosingReply::szList4)};

int iReadClosingLists(const stRow& row, const stParamRef&, classic::CReplyReader& reader) {
  iReadSlots(row, reader);
  uint8_t* apList[kLists] = {};
  size_t anRoom[kLists] = {};  // bytes for entries and bars, the terminator left out
  size_t anUsed[kLists] = {};
  for (int i = 0; i < kLists; ++i) {
    size_t nSize = kListSize[i];
    apList[i] = reader.At(kListOffset[i], nSize);
    // A list that lies outside the caller's record stays null and is skipped from here on; the
    // others are still filled.
    if (apList[i] == nullptr || nSize == 0) {
      apList[i] = nullptr;
      continue;
    }
    // Emptied in advance, so a reply without groups leaves an empty string and not old bytes.
    apList[i][0] = 0;
    anRoom[i] = nSize - 1;
  }
  // The lists start at field 13, so 12 fields come before them. A count of 16 gives (16 - 12) / 4
  // = 1 group, 19 still gives 1, 20 gives 2, and 15 gives none.
  int iCount = reader.Count();
  // Only whole groups count: the fields after the last whole group are not read, so a reply
  // that ends inside a group still closes the ticket without a missing-field failure.
  int iGroups = iCount >= kFirstListField - 1 + kLists ? (iCount - (kFirstListField - 1)) / kLists
                                                       : 0;
  bool bFull = false;
  for (int k = 0; k < iGroups; ++k) {
    uint8_t aabEntry[kLists][16];
    size_t anEntry[kLists] = {};
    for (int i = 0; i < kLists; ++i) {
      iReadBytes(reader, kFirstListField + kLists * k + i, aabEntry[i], kEntryWidth[i] + 1, true,
                 &anEntry[i]);
    }
    // Groups that no longer fit are still read, only not stored, so the reader has gone through
    // every whole group before its result is asked for.
    if (bFull) continue;
    bool bFits = true;
    for (int i = 0; i < kLists; ++i) {
      // The extra 1 is the entry's bar. A list of 9 bytes has room for 8, which is two entries of
      // 3 with their bars; a third would need 12.
      if (apList[i] != nullptr && anUsed[i] + anEntry[i] + 1 > anRoom[i]) bFits = false;
    }
    if (!bFits) {
      // The lists stay aligned entry by entry: the group goes into none of them.
      LibraryLogf("Listas do fechamento cheias: grupos da resposta a partir do %d deixados de fora",
                  k + 1);
      // Stays set even if a later, shorter group would fit, so that the lists hold the reply's
      // first groups without a gap.
      bFull = true;
      continue;
    }
    for (int i = 0; i < kLists; ++i) {
      if (apList[i] == nullptr) continue;
      std::memcpy(apList[i] + anUsed[i], aabEntry[i], anEntry[i]);
      anUsed[i] += anEntry[i];
      // Each entry is followed by a bar, the last one included, as in "01|02|". The terminator is
      // renewed after each entry and overwritten by the next.
      apList[i][anUsed[i]++] = static_cast<uint8_t>(kJoinBar);
      apList[i][anUsed[i]] = 0;
    }
  }
  return reader.Result();
}

// ---- Request ----

int iSendFields(uint8_t bCode, uint8_t bOption, std::span<const eField> kinds,
                std::span<const stQrtField> fields) {
  // Only too few fields are refused. iSend passes the record's whole field array, and entries
  // beyond the row's kinds are ignored.
  if (fields.size() < kinds.size()) return kLinkNullData;
  char szByte[4];
  // The link gathers a command field by field, so anything left from an earlier one has to go
  // before the first field is added.
  LinkResetCommand();
  auto refuse = [](int iCode) {
    // Nothing of a refused request may go out with the next one.
    LinkResetCommand();
    return iCode;
  };
  std::snprintf(szByte, sizeof szByte, "%02X", bCode);
  int iAdd = iLinkAddField(szByte, 2, kFieldHex, 0);
  if (iAdd != kLinkOk) return refuse(iAdd);
  std::snprintf(szByte, sizeof szByte, "%02X", bOption);
  iAdd = iLinkAddField(szByte, 2, kFieldHex, 0);
  if (iAdd != kLinkOk) return refuse(iAdd);
  for (size_t i = 0; i < kinds.size(); ++i) {
    const stQrtField& field = fields[i];
    if (field.pszText == nullptr) return refuse(kLinkNullData);
    switch (kinds[i]) {
      case eField::kText:
      case eField::kNumber:
        iAdd = iLinkAddField(field.pszText, static_cast<int>(std::strlen(field.pszText)),
                             kFieldRaw, 1);
        break;
      // The length comes from the caller and no terminator is looked for, so such a field may
      // contain zero bytes.
      case eField::kSized:
        iAdd = iLinkAddField(field.pszText, field.iLength, kFieldRaw, 1);
        break;
      case eField::kHex: {
        // A positive length takes precedence; with 0 or less, the digits are counted up to the
        // terminator.
        int iDigits = field.iLength > 0 ? field.iLength
                                        : static_cast<int>(std::strlen(field.pszText));
        iAdd = iLinkAddField(field.pszText, iDigits, kFieldHex, 1);
        break;
      }
    }
    if (iAdd != kLinkOk) return refuse(iAdd);
  }
  int iResult = iLinkTransact();
  if (iResult != kLinkOk) return iResult;
  // A successful exchange does not settle the result: the link's last error is asked for and
  // returned in its place.
  return iLinkGetLastError();
}

int iSend(const stRow& row, const stParamRef& params) {
  const stQrtParams* pParams = params.As<stQrtParams>();
  std::span<const eField> kinds(row.fields.aKind, static_cast<size_t>(row.fields.iCount));
  // A row without fields can be sent with no parameter record at all; a row that needs fields
  // cannot.
  if (pParams == nullptr) {
    if (!kinds.empty()) return kLinkNullData;
    return iSendFields(row.bCode, row.bOption, kinds, {});
  }
  return iSendFields(row.bCode, row.bOption, kinds, pParams->aField);
}

// A missing record also gives false, which would read as a continuation. That is why iRunRow
// refuses block commands without a record before asking.
bool bFirstRequestOf(const stParamRef& params) {
  const stQrtParams* pParams = params.As<stQrtParams>();
  return pParams != nullptr && pParams->bFirstRequest != 0;
}

int iSendOrNextBlock(const stRow& row, const stParamRef& params, bool bFirstRequest) {
  // A continuation sends nothing from the row or its parameters; it only asks the link for the
  // next block of the reply under way.
  if (bFirstRequest) return iSend(row, params);
  int iNext = iLinkReceiveNextBlock();
  if (iNext != kLinkOk) return iNext;
  return iLinkGetLastError();
}

// ---- Reply ----

int iReadRawWords(uint16_t awWord[5]) {
  // Keeps the first failure but reads on, so all five words are set, the unreadable ones to 0.
  int iFailure = kLinkOk;
  for (int i = 0; i < kRawWords; ++i) {
    int iField = kFieldReplyType + i;
    uint16_t wValue = 0;
    int iLength = 0;
    int iOutcome = iLinkGetReplyField(&wValue, &iLength, iField, kTypeWord, sizeof wValue);
    if (iOutcome != kLinkOk) {
      wValue = 0;
      // Words 4 and 5 of decimal digits read as 0 when they hold anything else.
      bool bDecimalWord = iField >= kFieldFourthWord && iOutcome == kLinkFieldType;
      if (!bDecimalWord && iFailure == kLinkOk) iFailure = iOutcome;
    }
    awWord[i] = wValue;
  }
  return iFailure;
}

int iReadHead(stReplyArea& reply) {
  if (!bHasHead(reply)) return kLinkOk;
  stQrtHead head;
  // The caller's head is loaded first, so members that are neither received nor set by QrtMapHead
  // keep their values. Copying in and out with memcpy also makes no demand on the record's
  // alignment.
  std::memcpy(&head, reply.pRecord, sizeof head);
  uint16_t awWord[kRawWords] = {};
  int iFailure = iReadRawWords(awWord);
  stQrtHead read = HeadOf(awWord);
  // Taken over one by one: assigning the whole head would replace the caller's other members with
  // defaults.
  head.wReplyType = read.wReplyType;
  head.wDetail = read.wDetail;
  head.wThirdWord = read.wThirdWord;
  head.wFourthWord = read.wFourthWord;
  head.wStateFlags = read.wStateFlags;
  QrtMapHead(head);
  std::memcpy(reply.pRecord, &head, sizeof head);
  return iFailure;
}

// Copies a field and reports two lengths: pnLength the bytes kept, pnField the bytes received, so
// a caller can tell that a field was cut. With a capacity of 4 and a terminator, a field of 5
// bytes keeps 3 and reports 3 and 5. A failed read counts as an empty field.
int iReadBytes(classic::CReplyReader& reader, int iField, uint8_t* pDest, size_t nCapacity,
               bool bTerminate, size_t* pnLength, size_t* pnField) {
  uint8_t abField[CSerialLink::kBufferSize];
  int iLength = 0;
  int iOutcome = reader.iField(iField, kTypeText, abField, sizeof abField, &iLength);
  size_t nField = iOutcome == kLinkOk ? static_cast<size_t>(iLength) : 0;
  // The test for 0 matters because the size is unsigned: 0 - 1 would wrap to a huge room.
  size_t nRoom = bTerminate ? (nCapacity > 0 ? nCapacity - 1 : 0) : nCapacity;
  size_t nCopy = std::min(nField, nRoom);
  if (nCopy < nField) LogFieldCut(iField, nField, nCopy);
  if (nCopy > 0) std::memcpy(pDest, abField, nCopy);
  if (bTerminate && nCapacity > 0) pDest[nCopy] = 0;
  if (pnLength != nullptr) *pnLength = nCopy;
  if (pnField != nullptr) *pnField = nField;
  return iOutcome;
}

// Joins the text fields into the data area with bars between them. With bHexWords each field is
// read as a word and written as four hex digits, so the words 0x1F and 2 become "001f|0002".
int iReadJoined(classic::CReplyReader& reader, bool bHexWords) {
  size_t nArea = kQrtDataSize;
  uint8_t* pArea = reader.At(offsetof(stQrtReply, abData), nArea);
  if (pArea == nullptr) return reader.Result();
  // One byte stays for the terminator.
  size_t nRoom = nArea - 1;
  size_t nUsed = 0;
  size_t nWanted = 0;
  auto append = [&](const void* pData, size_t nSize) {
    // nWanted counts what the fields ask for and nUsed what was stored. nUsed never passes nRoom,
    // so the subtraction cannot wrap, and comparing the two at the end gives one log line however
    // many fields were cut.
    nWanted += nSize;
    size_t nCopy = std::min(nSize, nRoom - nUsed);
    std::memcpy(pArea + nUsed, pData, nCopy);
    nUsed += nCopy;
  };
  int iCount = reader.Count();
  uint8_t abField[CSerialLink::kBufferSize];
  for (int iField = kFirstTextField; iField <= iCount; ++iField) {
    if (bHexWords) {
      uint16_t wValue = 0;
      if (reader.iField(iField, kTypeWord, &wValue, sizeof wValue) != kLinkOk) wValue = 0;
      char szHex[8];
      std::snprintf(szHex, sizeof szHex, "%04x", wValue);
      append(szHex, 4);
    } else {
      int iLength = 0;
      if (reader.iField(iField, kTypeText, abField, sizeof abField, &iLength) != kLinkOk) {
        iLength = 0;
      }
      append(abField, static_cast<size_t>(iLength));
    }
    // Written even after a field that could not be read, so the later fields keep their place in
    // the joined text.
    if (iField < iCount) append(&kJoinBar, 1);
  }
  pArea[nUsed] = 0;
  if (nUsed < nWanted) {
    LibraryLogf("Campos da resposta cortados aos %zu bytes da \xE1rea de dados", nRoom);
  }
  return reader.Result();
}

// ---- Rows ----

int iRunRow(const stRow& row, const stParamRef& params, stReplyArea& reply) {
  // A row with its own function is handed over whole, before any check on the record and before
  // anything is sent.
  if (row.pfnCase != nullptr) return row.pfnCase(row, params, reply);
  if (row.bRecordRequired && !bHasHead(reply)) return kLinkNullData;
  int iResult = kLinkOk;
  if (row.eForm == eReply::kBlock || row.eForm == eReply::kRawBlock) {
    // Without its record a block command cannot tell a first request from a continuation.
    if (params.As<stQrtParams>() == nullptr) return kLinkNullData;
    iResult = iSendOrNextBlock(row, params, bFirstRequestOf(params));
  } else {
    iResult = iSend(row, params);
  }
  // Without room for a head in the record the reply is not read, and the result of the exchange
  // stands.
  if (iResult != kLinkOk || !bHasHead(reply)) return iResult;
  if (row.eForm == eReply::kRawBlock) return iReadRawBlock(reply);

  int iHead = iReadHead(reply);
  if (iHead != kLinkOk) return iHead;
  classic::CReplyReader reader(reply, classic::eResultRule::kLastFieldRead);
  // A reply with nothing after its head is a success. The rest of the record is then left as the
  // caller had it, and the row's own reader is not called.
  if (reader.Count() <= kHeadFields) return kLinkOk;
  // The row's own reader, such as iReadClosingLists, takes the place of the reading by form below.
  if (row.pfnRead != nullptr) return row.pfnRead(row, params, reader);
  switch (row.eForm) {
    case eReply::kHeadOnly:
    case eReply::kRawBlock:
      return kLinkOk;
    case eReply::kSlots:
      return iReadSlots(row, reader);
    case eReply::kJoined:
      return iReadJoined(reader, false);
    case eReply::kBlock:
      // The data read does not change the result.
      ReadBlock(reply, row.iBlockField);
      return kLinkOk;
  }
  return kLinkOk;
}

int iRunGroup(const stCodeRange& range, std::span<const stRow> rows, int32_t iCode,
              const stParamRef& params, stReplyArea& reply) {
  // A code outside the range gives the range's own result, while a code inside it that has no row
  // gives 1. If a code appears twice, the first row is used.
  if (iCode < range.iFirst || iCode > range.iLast) return range.iOutside;
  for (const stRow& row : rows) {
    if (row.iCode == iCode) return iRunRow(row, params, reply);
  }
  return 1;
}

}  // namespace norvane::qrt
