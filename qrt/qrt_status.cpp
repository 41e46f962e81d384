/*
 * Turns the head of a reply into the classic fiscal status, printer status and return code words.
 * QrtMapHead runs the three mappings on one head; they write words that none of them reads, so
 * mapping a head twice changes nothing. vStatusWordsToBytes starts from the classic words, so the
 * head must be mapped first.
 */
#include "qrt/qrt_status.h"

namespace norvane {

namespace {

struct stBitRow {
  uint16_t wIn;
  uint16_t wOut;
};

constexpr uint16_t kFiscalBase = 0xC000;
constexpr uint16_t kStateLowBits = 0x0003;
constexpr stBitRow kFiscalBits[] = {{0x0008, 0x1000}, {0x0010, 0x0080}};
constexpr stBitRow kPrinterBits[] = {{0x0020, 0x1000}, {0x0040, 0x2000}, {0x0080, 0x0001}};
constexpr uint16_t kReplyTypePaper = 12;
constexpr uint16_t kPrinterPaperBit = 0x0002;

constexpr uint16_t kUnknown = 0xFFFF;
constexpr uint16_t kAnyDetail = 0xFFFF;
constexpr uint16_t kReplyTypeClassic = 16;  // the classic code split into fourth word and detail

struct stReturnRow {
  uint16_t wReplyType;
  uint16_t wDetail;  // kAnyDetail: every detail
  uint16_t wReturnCode;
};

// First matching row; a type without a row, or a detail its rows do not list, is unknown.
constexpr stReturnRow kReturnCodes[] = {
    {0, kAnyDetail, 0x0000},  // no error
    {1, kAnyDetail, 0x0202},  // invalid command
    {2, 1, 0x0209},           // invalid binary field
    {2, 2, 0x0204},           // fields missing
    {2, 3, 0x0203},           // too many fields
    {3, kAnyDetail, 0x0901},  // value too large
    {15, 1, 0x0201},          // invalid frame
    {15, 2, 0x0218},
};

}  // namespace

// The base bits are set whatever the flags hold, the two lowest flag bits pass unchanged and the
// table moves two others: flags 0x0019 give 0xD081.
void vQrtFiscalStatus(uint16_t* pwDest, const stQrtHead& head) {
  if (pwDest == nullptr) return;
  uint16_t w = kFiscalBase | (head.wStateFlags & kStateLowBits);
  for (const stBitRow& row : kFiscalBits) {
    if (head.wStateFlags & row.wIn) w |= row.wOut;
  }
  *pwDest = w;
}

void vQrtPrinterStatus(uint16_t* pwDest, const stQrtHead& head) {
  if (pwDest == nullptr) return;
  uint16_t w = 0;
  for (const stBitRow& row : kPrinterBits) {
    if (head.wStateFlags & row.wIn) w |= row.wOut;
  }
  // This bit depends on the reply type, not on the flags: flags 0x0020 with type 12 give 0x1002.
  if (head.wReplyType == kReplyTypePaper) w |= kPrinterPaperBit;
  *pwDest = w;
}

void vQrtReturnCode(uint16_t* pwDest, const stQrtHead& head) {
  if (pwDest == nullptr) return;
  uint16_t w = kUnknown;
  // Fourth word 0x02 with detail 0x03 gives 0x0203; the cast keeps 16 bits, so a higher byte of
  // the fourth word is lost. Other types use the table, where type 2 with detail 4 finds no row
  // and stays 0xFFFF.
  if (head.wReplyType == kReplyTypeClassic) {
    w = static_cast<uint16_t>(head.wFourthWord << 8 | head.wDetail);
  } else {
    for (const stReturnRow& row : kReturnCodes) {
      if (row.wReplyType == head.wReplyType &&
          (row.wDetail == kAnyDetail || row.wDetail == head.wDetail)) {
        w = row.wReturnCode;
        break;
      }
    }
  }
  *pwDest = w;
}

void QrtMapHead(stQrtHead& head) {
  vQrtFiscalStatus(&head.wFiscalStatus, head);
  vQrtPrinterStatus(&head.wPrinterStatus, head);
  vQrtReturnCode(&head.wReturnCode, head);
}

// Several conditions can share a bit, so the bytes cannot be turned back into the words. Status
// 0x4000 with return code 0x0203 gives 0x11 and 0x01. Either destination may be null.
void vStatusWordsToBytes(uint16_t wStatus, uint16_t wReturnCode, uint16_t /*wSecond*/,
                         uint8_t* pbFirst, uint8_t* pbSecond) {
  uint8_t bFirst = 0;
  uint8_t bSecond = 0;
  if (wStatus & 0x4000) bFirst |= 0x10;
  if (wStatus & (0x0001 | 0x0004)) bFirst |= 0x40;
  if (wStatus & (0x0002 | 0x0008)) bFirst |= 0x80;
  if (wReturnCode != 0) {
    bSecond |= 0x01;
    if (wReturnCode == 0x0203 || wReturnCode == 0x0204) bFirst |= 0x01;
    if (wReturnCode >= 0x0205 && wReturnCode <= 0x0211) bSecond |= 0x80;
    if (wReturnCode == 0x0520 || wReturnCode == 0x0521 || wReturnCode == 0x090F ||
        wReturnCode == 0x0910) {
      bSecond |= 0x10;
    }
    if (wReturnCode == 0x0803) bSecond |= 0x40;
    if (wReturnCode == 0x0A12) bSecond |= 0x04;
  }
  if (pbFirst != nullptr) *pbFirst = bFirst;
  if (pbSecond != nullptr) *pbSecond = bSecond;
}

}  // namespace norvane
